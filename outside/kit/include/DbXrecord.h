// Xrecords: objects that hold a result-buffer chain, usually kept in dictionaries.
#pragma once

#include "DbObject.h"
#include "DbResBuf.h"

class OdDbXrecordIterator;
typedef OdSmartPtr<OdDbXrecordIterator> OdDbXrecordIteratorPtr;

class ORVA_KIT_API OdDbXrecord : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbXrecord);

public:
  OdDbXrecord();
  ~OdDbXrecord() override;

  // A copy of the stored chain (null when empty).
  OdResBufPtr rbChain(OdDbDatabase* database = nullptr) const;
  // Walks the stored items in place, for a look without a copy of the chain.
  OdDbXrecordIteratorPtr newIterator(OdDbDatabase* database = nullptr) const;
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

// An xrecord's items, walked from the first; valid while the xrecord stays open and unchanged.
class ORVA_KIT_API OdDbXrecordIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbXrecordIterator);

public:
  void start();
  bool done() const;
  bool next();
  int curRestype() const;
  // A copy of the current item alone.
  OdResBufPtr getCurResbuf(OdDbDatabase* database = nullptr) const;

private:
  friend class OdDbXrecord;
  OdResBufPtr m_first, m_current;
};
