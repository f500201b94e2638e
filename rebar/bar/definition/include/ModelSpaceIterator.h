// Walks the entities of the working drawing's model space, erased ones skipped. Without a working
// drawing or model space the walker is not valid: done at once, and no id to give.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "PvReoBarApi.h"
#include "YlTzEntity.h"

class PVREOBAR_API ModelSpaceIterator {
public:
  ModelSpaceIterator();
  ~ModelSpaceIterator();
  ModelSpaceIterator(const ModelSpaceIterator&) = delete;
  ModelSpaceIterator& operator=(const ModelSpaceIterator&) = delete;

  bool done() const;
  // Back to the first entity, erased ones skipped; nothing when not valid.
  void start();
  // The entity at the walker, opened in the mode (null when the kit cannot open it, still 0); 16 when not
  // valid or at the end, the pointer then untouched. With stepAfter the walker moves on in either case.
  Orva::ErrorStatus getEntity(OdDbEntityPtr& entity, int32_t openMode, bool openErased, bool stepAfter);
  // 16 when not valid or at the end; with step the walker moves on after taking the id.
  Orva::ErrorStatus getObjectId(OdDbObjectId& id, bool step);
  void step();
  void release();

  bool valid = false;
  OdDbBlockTableRecordPtr modelSpace;
  OdDbObjectIteratorPtr iterator;
};
