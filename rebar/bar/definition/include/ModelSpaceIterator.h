// Walks the entities of the working drawing's model space, erased ones skipped. Without a working
// drawing or model space the walker is not valid: done at once, and no id to give.
#pragma once

#include "DbBlockTableRecord.h"
#include "PvReoBarApi.h"
#include "YlTzEntity.h"

class PVREOBAR_API ModelSpaceIterator {
public:
  ModelSpaceIterator();
  ~ModelSpaceIterator();
  ModelSpaceIterator(const ModelSpaceIterator&) = delete;
  ModelSpaceIterator& operator=(const ModelSpaceIterator&) = delete;

  bool done() const;
  // 16 when not valid or at the end; with step the walker moves on after taking the id.
  Orva::ErrorStatus getObjectId(OdDbObjectId& id, bool step);
  void step();
  void release();

  bool valid = false;
  OdDbBlockTableRecordPtr modelSpace;
  OdDbObjectIteratorPtr iterator;
};
