// OdDbMaterial: a render material of the drawing (MATERIAL, kept in the named objects dictionary under
// "ACAD_MATERIAL"): its name, the diffuse colour and map, opacity, reflectivity and refraction.
#pragma once

#include "DbObject.h"
#include "GiMaterial.h"

class ORVA_KIT_API OdDbMaterial : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbMaterial);

public:
  OdDbMaterial();
  ~OdDbMaterial() override;

  OdString name() const;
  void setName(const OdString& name);
  OdString description() const;
  void setDescription(const OdString& description);

  void diffuse(OdGiMaterialColor& color, OdGiMaterialMap& map) const;
  void setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMap& map);
  // A fraction: 1.0 opaque.
  void opacity(double& percentage, OdGiMaterialMap& map) const;
  void setOpacity(double percentage, const OdGiMaterialMap& map);
  // A fraction: 0 reflects nothing.
  double reflectivity() const;
  void setReflectivity(double value);
  // The index of refraction (1.0 for air).
  void refraction(double& index, OdGiMaterialMap& map) const;
  void setRefraction(double index, const OdGiMaterialMap& map);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Everything filed, in one record: readers fill a copy and assign it when the whole record was read.
  struct Fields {
    OdString name, description;
    OdGiMaterialColor diffuseColor;
    OdGiMaterialMap diffuseMap;
    double opacity = 1.0;
    OdGiMaterialMap opacityMap;
    double reflectivity = 0.0;
    double refraction = 1.0;
    OdGiMaterialMap refractionMap;
  };

private:
  Fields m_fields;
};
typedef OdSmartPtr<OdDbMaterial> OdDbMaterialPtr;
