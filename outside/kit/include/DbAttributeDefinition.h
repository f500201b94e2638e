// OdDbAttributeDefinition: the template of an attribute in a block definition (ATTDEF): a text that
// shows its tag, with a prompt, a default value (the text), a field length and four mode flags.
// OdDbAttribute (DbAttribute.h) is the value an insert carries for it.
#pragma once

#include "DbText.h"

class ORVA_KIT_API OdDbAttributeDefinition : public OdDbText {
  ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);

public:
  OdDbAttributeDefinition();
  ~OdDbAttributeDefinition() override;

  OdString prompt() const;
  void setPrompt(const OdString& prompt);
  OdString tag() const;
  void setTag(const OdString& tag);
  bool isInvisible() const;
  void setInvisible(bool invisible);
  bool isConstant() const;
  void setConstant(bool constant);
  bool isVerifiable() const;
  void setVerifiable(bool verify);
  bool isPreset() const;
  void setPreset(bool preset);
  OdUInt16 fieldLength() const;
  void setFieldLength(OdUInt16 length);

  // In a layout block the tag is shown; inside another block only a constant definition draws (its value).
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Group 70 of the format.
  enum Flags { kInvisible = 1, kConstant = 2, kVerifiable = 4, kPreset = 8 };

private:
  void setFlag(OdInt16 flag, bool on);

  OdString m_prompt, m_tag;
  OdInt16 m_flags = 0;
  OdUInt16 m_fieldLength = 0;
};
typedef OdSmartPtr<OdDbAttributeDefinition> OdDbAttributeDefinitionPtr;
