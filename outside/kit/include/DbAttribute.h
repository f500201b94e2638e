// OdDbAttribute: the value of one attribute definition that a block reference carries (ATTRIB), a text
// owned by the reference (OdDbBlockReference::appendAttribute) that moves with it.
#pragma once

#include "DbAttributeDefinition.h"
#include "Ge/GeMatrix3d.h"

class ORVA_KIT_API OdDbAttribute : public OdDbText {
  ODRX_DECLARE_MEMBERS(OdDbAttribute);

public:
  OdDbAttribute();
  ~OdDbAttribute() override;

  OdString tag() const;
  void setTag(const OdString& tag);
  bool isInvisible() const;
  void setInvisible(bool invisible);
  bool isConstant() const;
  bool isVerifiable() const;
  bool isPreset() const;
  OdUInt16 fieldLength() const;
  void setFieldLength(OdUInt16 length);

  // Text, tag, flags, field length and entity properties from the definition, placed by the block
  // reference's transform (OdDbBlockReference::blockTransform).
  void setAttributeFromBlock(const OdDbAttributeDefinition* definition, const OdGeMatrix3d& blockTransform);

  // An invisible attribute draws nothing.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdString m_tag;
  OdInt16 m_flags = 0;  // OdDbAttributeDefinition::Flags
  OdUInt16 m_fieldLength = 0;
};
typedef OdSmartPtr<OdDbAttribute> OdDbAttributePtr;
