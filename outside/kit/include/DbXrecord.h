// Xrecords: objects that hold a result-buffer chain, usually kept in dictionaries.
#pragma once

#include "DbObject.h"
#include "DbResBuf.h"

class ORVA_KIT_API OdDbXrecord : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbXrecord);

public:
  OdDbXrecord();
  ~OdDbXrecord() override;

  // A copy of the stored chain (null when empty).
  OdResBufPtr rbChain(OdDbDatabase* database = nullptr) const;
  // Stores a copy of the chain.
  OdResult setFromRbChain(const OdResBuf* chain, OdDbDatabase* database = nullptr);
  // Stores the chain itself: for a chain made to be stored, which its maker no longer touches.
  void adoptRbChain(OdResBufPtr chain);
  OdDb::DuplicateRecordCloning mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdDb::DuplicateRecordCloning style);
  bool isXlateReferences() const { return m_xlateReferences; }
  void setXlateReferences(bool translate);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdResBufPtr m_chain;
  OdDb::DuplicateRecordCloning m_mergeStyle = OdDb::kDrcIgnore;
  bool m_xlateReferences = true;
};
typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
