// The traits of what a drawable draws: colour, layer, line type, fill, line weight, selection marker...
// OdGiDrawableTraits is what setAttributes receives; OdGiSubEntityTraits is what a drawing context hands
// out through subEntityTraits(), changed by the drawable between its primitives.
#pragma once

#include "CmTransparency.h"
#include "DbCmColor.h"
#include "DbEnums.h"
#include "Gi.h"
#include "GiMapper.h"
#include "RxObject.h"

class ORVA_KIT_API OdGiDrawableTraits : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiDrawableTraits);

public:
  ~OdGiDrawableTraits() override;

protected:
  OdGiDrawableTraits();
};

class ORVA_KIT_API OdGiSubEntityTraits : public OdGiDrawableTraits {
  ODRX_DECLARE_MEMBERS(OdGiSubEntityTraits);

public:
  ~OdGiSubEntityTraits() override;

  // An index colour: 1..255, 0 by block, 256 by layer.
  virtual void setColor(OdUInt16 color) = 0;
  virtual void setTrueColor(const OdCmEntityColor& color) = 0;
  virtual void setLayer(OdDbStub* layerId) = 0;
  virtual void setLineType(OdDbStub* lineTypeId) = 0;
  virtual void setSelectionMarker(OdGsMarker marker) = 0;
  virtual void setFillType(OdGiFillType fillType) = 0;
  virtual void setLineWeight(OdDb::LineWeight lineWeight) = 0;
  virtual void setLineTypeScale(double lineTypeScale = 1.0) = 0;
  virtual void setThickness(double thickness) = 0;
  virtual void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId = nullptr);
  // Material, texture mapping and transparency: traits that do not keep them ignore them.
  virtual void setMaterial(OdDbStub* materialId);
  virtual void setMapper(const OdGiMapper* mapper);
  virtual void setTransparency(const OdCmTransparency& transparency);

  virtual OdUInt16 color() const = 0;
  virtual OdCmEntityColor trueColor() const = 0;
  virtual OdDbStub* layer() const = 0;
  virtual OdDbStub* lineType() const = 0;
  virtual OdGiFillType fillType() const = 0;
  virtual OdDb::LineWeight lineWeight() const = 0;
  virtual double lineTypeScale() const = 0;
  virtual double thickness() const = 0;
  virtual OdDb::PlotStyleNameType plotStyleNameType() const;
  virtual OdDbStub* plotStyleNameId() const;
  // Null, null and by layer unless the traits keep them.
  virtual OdDbStub* material() const;
  virtual const OdGiMapper* mapper() const;
  virtual OdCmTransparency transparency() const;

protected:
  OdGiSubEntityTraits();
};
typedef OdSmartPtr<OdGiSubEntityTraits> OdGiSubEntityTraitsPtr;
