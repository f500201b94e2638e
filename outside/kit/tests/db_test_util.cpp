/*
 * Backs the database tests with an entity and a watcher whose hooks and notifications append short
 * strings to one shared log, which tests clear and then compare in order. The static flags act on
 * every test entity at once, so a test that sets one must reset it. Classes must be registered
 * before an object is created; addTestEntity does this itself.
 */
#include "db_test_util.h"

#include "Ge/GeMatrix3d.h"

ODRX_CONS_DEFINE_MEMBERS(DbTestEntity, OdDbEntity, DBOBJECT_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(DbTestWatcher, OdDbObject, DBOBJECT_CONSTR)

bool DbTestEntity::s_refuseErase = false;
bool DbTestEntity::s_logHooks = false;

std::vector<std::string>& dbLog() {
  static std::vector<std::string> log;
  return log;
}

std::string narrow(const OdString& text) { return std::string(OdAnsiString(text).c_str()); }

OdResult DbTestEntity::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // These reads must match the writes in dwgOutFields in order and type.
  m_point = filer->rdPoint3d();
  m_link = filer->rdSoftPointerId();
  m_block = filer->rdHardPointerId();
  return eOk;
}

void DbTestEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  filer->wrPoint3d(m_point);
  filer->wrSoftPointerId(m_link);
  filer->wrHardPointerId(m_block);
}

void DbTestEntity::subClose() {
  if (s_logHooks) dbLog().push_back("subClose");
  OdDbEntity::subClose();
}

OdResult DbTestEntity::subErase(bool erasing) {
  if (s_logHooks) dbLog().push_back(isUndoing() ? "subErase(undoing)" : "subErase");
  // Checked after logging and before the base call, so a refused erase is logged but never reaches
  // OdDbEntity.
  if (s_refuseErase) return eChangeRefused;
  return OdDbEntity::subErase(erasing);
}

OdResult DbTestEntity::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_point.transformBy(xform);
  return eOk;
}

OdResult DbTestWatcher::s_selfOpenResult = eOk;

void DbTestWatcher::modified(const OdDbObject*) {
  assertNotifyEnabled();
  OdDbObjectPtr self;
  s_selfOpenResult = objectId().openObject(self, OdDb::kForWrite);
  dbLog().push_back("persistent:modified");
}
void DbTestWatcher::erased(const OdDbObject*, bool erasing) {
  dbLog().push_back(erasing ? "persistent:erased" : "persistent:unerased");
}
void DbTestWatcher::openedForModify(const OdDbObject*) { dbLog().push_back("persistent:openedForModify"); }

void registerDbTestClasses() {
  // The initializer of a local static runs once, so repeated calls register nothing twice.
  static bool done = [] {
    DbTestEntity::rxInit();
    DbTestWatcher::rxInit();
    return true;
  }();
  (void)done;
}

OdDbObjectId addTestEntity(OdDbDatabase* db, const OdGePoint3d& p) {
  registerDbTestClasses();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  DbTestEntityPtr e = DbTestEntity::createObject();
  e->setDatabaseDefaults(db);
  e->setPoint(p);
  // Both smart pointers go out of scope on return, which closes the entity and the model space.
  return ms->appendOdDbEntity(e);
}
