/*
 * Walks the entities of the working database's model space, passing over erased ones. The
 * constructor opens the block table record and makes the iterator; if either step fails, valid
 * stays false and done() is true at once, so a loop simply does not run.
 */
#include "ModelSpaceIterator.h"

#include "DbDatabase.h"
#include "OdError.h"
#include "DefinitionInternal.h"

ModelSpaceIterator::ModelSpaceIterator() {
  OdDbDatabase* db = bardef::workingDatabase();
  if (!db) return;
  try {
    modelSpace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  } catch (const OdError&) {
    modelSpace.release();
  }
  if (modelSpace.isNull()) return;
  iterator = modelSpace->newIterator(true, true);
  valid = !iterator.isNull();
}

ModelSpaceIterator::~ModelSpaceIterator() {
  release();
  iterator.release();
  modelSpace.release();
}

bool ModelSpaceIterator::done() const { return !valid || iterator->done(); }

// Returns 16 at the end and leaves id unchanged.
Orva::ErrorStatus ModelSpaceIterator::getObjectId(OdDbObjectId& id, bool stepOn) {
  if (done()) return 16;
  id = iterator->objectId();
  if (stepOn) iterator->step(true, true);
  return 0;
}

void ModelSpaceIterator::start() {
  if (valid) iterator->start(true, true);
}

// A failed opening still returns 0 with a null entity, so the caller must test the pointer.
Orva::ErrorStatus ModelSpaceIterator::getEntity(OdDbEntityPtr& entity, int32_t openMode, bool openErased,
                                                bool stepAfter) {
  if (done()) return 16;
  try {
    entity = iterator->entity(static_cast<OdDb::OpenMode>(openMode), openErased);
  } catch (const OdError&) {
    entity.release();
  }
  if (stepAfter) iterator->step(true, true);
  return 0;
}

void ModelSpaceIterator::step() {
  if (!done()) iterator->step(true, true);
}

// After this the walk counts as done, and start() cannot revive it.
void ModelSpaceIterator::release() {
  if (!valid) return;
  iterator.release();
  valid = false;
}
