// Underlay definitions: the DWF, DGN or PDF file (and the sheet, model or page in it) that underlay
// references show, kept in a dictionary per format under the named objects dictionary ("ACAD_DWFDEFINITIONS",
// "ACAD_DGNDEFINITIONS", "ACAD_PDFDEFINITIONS"). The kit reads none of these files: loading checks that the
// file is there.
#pragma once

#include "DbObject.h"

class ORVA_KIT_API OdDbUnderlayDefinition : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbUnderlayDefinition);

public:
  OdDbUnderlayDefinition();
  ~OdDbUnderlayDefinition() override;

  // The named objects dictionary's key of the definitions of that class; empty for another class.
  static OdString dictionaryKey(const OdRxClass* underlayDefinitionType);

  OdString getSourceFileName() const;
  // The name only; the definition is unloaded until loaded again.
  void setSourceFileName(const OdString& file);
  OdString getItemName() const;
  void setItemName(const OdString& item);
  // eOk once the file is found (the password is accepted and not kept); eCantOpenFile leaves it unloaded.
  OdResult load(const OdString& password);
  void unload();
  // Not filed: a drawing opens with its underlays unloaded.
  bool isLoaded() const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdString m_file;
  OdString m_item;
  bool m_loaded = false;
};
typedef OdSmartPtr<OdDbUnderlayDefinition> OdDbUnderlayDefinitionPtr;

class ORVA_KIT_API OdDbDwfDefinition : public OdDbUnderlayDefinition {
  ODRX_DECLARE_MEMBERS(OdDbDwfDefinition);

public:
  OdDbDwfDefinition();
  ~OdDbDwfDefinition() override;
};
typedef OdSmartPtr<OdDbDwfDefinition> OdDbDwfDefinitionPtr;

class ORVA_KIT_API OdDbDgnDefinition : public OdDbUnderlayDefinition {
  ODRX_DECLARE_MEMBERS(OdDbDgnDefinition);

public:
  OdDbDgnDefinition();
  ~OdDbDgnDefinition() override;
};
typedef OdSmartPtr<OdDbDgnDefinition> OdDbDgnDefinitionPtr;

class ORVA_KIT_API OdDbPdfDefinition : public OdDbUnderlayDefinition {
  ODRX_DECLARE_MEMBERS(OdDbPdfDefinition);

public:
  OdDbPdfDefinition();
  ~OdDbPdfDefinition() override;
};
typedef OdSmartPtr<OdDbPdfDefinition> OdDbPdfDefinitionPtr;
