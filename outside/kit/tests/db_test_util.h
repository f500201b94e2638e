// Small database classes and recorders shared by the database tests.
#pragma once

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbEvent.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"

// What the reactors and hooks saw, in order.
std::vector<std::string>& dbLog();
std::string narrow(const OdString& text);

// An entity with a point and a link to another object (a soft pointer).
class DbTestEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DbTestEntity);

public:
  OdGePoint3d point() const { assertReadEnabled(); return m_point; }
  void setPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_point = p; }
  OdDbObjectId link() const { assertReadEnabled(); return m_link; }
  void setLink(const OdDbObjectId& id) { assertWriteEnabled(); m_link = id; }
  // A block it shows (a hard pointer, as a block reference has).
  OdDbObjectId block() const { assertReadEnabled(); return m_block; }
  void setBlock(const OdDbObjectId& id) { assertWriteEnabled(); m_block = id; }

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;

  static bool s_refuseErase;
  static bool s_logHooks;

private:
  OdGePoint3d m_point;
  OdDbObjectId m_link;
  OdDbObjectId m_block;
};
typedef OdSmartPtr<DbTestEntity> DbTestEntityPtr;

// An object that logs what it hears as a persistent reactor.
class DbTestWatcher : public OdDbObject {
  ODRX_DECLARE_MEMBERS(DbTestWatcher);

public:
  void modified(const OdDbObject* object) override;
  void erased(const OdDbObject* object, bool erasing) override;
  void openedForModify(const OdDbObject* object) override;
  // What opening itself for write answered while it was open for notify.
  static OdResult s_selfOpenResult;
};

class DbTestObjectReactor : public OdDbObjectReactor {
public:
  void modified(const OdDbObject*) override { dbLog().push_back("transient:modified"); }
  void erased(const OdDbObject*, bool erasing) override {
    dbLog().push_back(erasing ? "transient:erased" : "transient:unerased");
  }
  void openedForModify(const OdDbObject*) override { dbLog().push_back("transient:openedForModify"); }
  void objectClosed(const OdDbObjectId&) override { dbLog().push_back("transient:objectClosed"); }
  void copied(const OdDbObject*, const OdDbObject*) override { dbLog().push_back("transient:copied"); }
  void unappended(const OdDbObject*) override { dbLog().push_back("transient:unappended"); }
};

class DbTestDatabaseReactor : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* o) override { log("db:objectAppended", o); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* o) override { log("db:objectUnAppended", o); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* o) override { log("db:objectReAppended", o); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* o) override { log("db:objectOpenedForModify", o); }
  void objectModified(const OdDbDatabase*, const OdDbObject* o) override { log("db:objectModified", o); }
  void objectErased(const OdDbDatabase*, const OdDbObject* o, bool erased) override {
    log(erased ? "db:objectErased" : "db:objectUnerased", o);
  }
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
    dbLog().push_back("db:willChange " + narrow(name));
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
    dbLog().push_back("db:changed " + narrow(name));
  }
  // Only test entities are logged, so table and dictionary changes do not clutter the sequences.
  void log(const char* what, const OdDbObject* o) {
    if (o->isKindOf(DbTestEntity::desc())) dbLog().push_back(what);
  }
};

class DbTestEventReactor : public OdRxEventReactor {
public:
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override { dbLog().push_back("beginDeepClone"); }
  void beginDeepCloneXlation(OdDbIdMapping&) override { dbLog().push_back("beginDeepCloneXlation"); }
  void abortDeepClone(OdDbIdMapping&) override { dbLog().push_back("abortDeepClone"); }
  void endDeepClone(OdDbIdMapping&) override { dbLog().push_back("endDeepClone"); }
  void beginWblock(OdDbDatabase*, OdDbDatabase*) override { dbLog().push_back("beginWblock"); }
  void endWblock(OdDbDatabase*) override { dbLog().push_back("endWblock"); }
  void beginInsert(OdDbDatabase*, const OdString&, OdDbDatabase*) override { dbLog().push_back("beginInsert"); }
  void otherInsert(OdDbDatabase*, OdDbIdMapping&, OdDbDatabase*) override { dbLog().push_back("otherInsert"); }
  void endInsert(OdDbDatabase*) override { dbLog().push_back("endInsert"); }
};

// Registers the test classes once.
void registerDbTestClasses();
// A new entity in the model space of db, at p; closed.
OdDbObjectId addTestEntity(OdDbDatabase* db, const OdGePoint3d& p);
