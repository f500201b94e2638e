#include "ModelSpaceIterator.h"

#include "DbDatabase.h"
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

Orva::ErrorStatus ModelSpaceIterator::getObjectId(OdDbObjectId& id, bool stepOn) {
  if (done()) return 16;
  id = iterator->objectId();
  if (stepOn) iterator->step(true, true);
  return 0;
}

void ModelSpaceIterator::step() {
  if (!done()) iterator->step(true, true);
}

void ModelSpaceIterator::release() {
  if (!valid) return;
  iterator.release();
  valid = false;
}
