// Run-time classes of the drawing database. They register themselves the first time one of them is
// asked for its class (desc), so they exist before any database, also for modules that derive from them,
// and whatever order the kit library's static objects start in.
#include <mutex>

#include "DbBaseDatabasePE.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFiler.h"
#include "DbIdMapping.h"
#include "DbInternal.h"
#include "DbTransactionReactor.h"
#include "DbPlaceHolder.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"
#include "../rx/RxClassGroup.h"

#define DB_CONSTR(ClassName) (OdRxObjectPtr(new ClassName, kOdRxObjAttach))
#define IMPL_CONSTR(ClassName) (OdRxObjectPtr(OdRxObjectImpl<ClassName>::createObject()))
#define DB_DATABASE_CONSTR(ClassName) (OdRxObjectPtr(OdDbDatabase::create(true)))

#define KITDB_CLASSES(X)                                                           \
  X(OdResBuf, OdRxObject, IMPL_CONSTR, u"")                                        \
  X(OdDbFiler, OdRxObject, EMPTY_CONSTR, u"")                                      \
  X(OdDbDwgFiler, OdDbFiler, EMPTY_CONSTR, u"")                                    \
  X(OdDbDxfFiler, OdDbFiler, EMPTY_CONSTR, u"")                                    \
  X(OdDbMemoryFiler, OdDbDwgFiler, IMPL_CONSTR, u"")                               \
  X(OdDbDeepCloneFiler, OdDbMemoryFiler, IMPL_CONSTR, u"")                         \
  X(OdDbObjectReactor, OdRxObject, EMPTY_CONSTR, u"")                              \
  X(OdDbDatabaseReactor, OdRxObject, EMPTY_CONSTR, u"")                            \
  X(OdDbTransactionReactor, OdRxObject, EMPTY_CONSTR, u"")                         \
  X(OdRxEventReactor, OdRxObject, EMPTY_CONSTR, u"")                               \
  X(OdRxEvent, OdRxObject, EMPTY_CONSTR, u"")                                      \
  X(OdDbIdMappingIter, OdRxObject, EMPTY_CONSTR, u"")                              \
  X(OdDbXrecordIterator, OdRxObject, EMPTY_CONSTR, u"")                            \
  X(OdDbIdMapping, OdRxObject, DB_CONSTR, u"")                                     \
  X(OdDbObject, OdGiDrawable, EMPTY_CONSTR, u"")                                     \
  X(OdDbEntity, OdDbObject, EMPTY_CONSTR, u"")                                     \
  X(OdDbDatabase, OdRxObject, DB_DATABASE_CONSTR, u"")                             \
  X(OdDbBaseDatabasePE, OdRxObject, EMPTY_CONSTR, u"")                             \
  X(OdDbSymbolTableRecord, OdDbObject, EMPTY_CONSTR, u"")                          \
  X(OdDbSymbolTable, OdDbObject, EMPTY_CONSTR, u"")                                \
  X(OdDbSymbolTableIterator, OdRxObject, EMPTY_CONSTR, u"")                        \
  X(OdDbObjectIterator, OdRxObject, EMPTY_CONSTR, u"")                             \
  X(OdDbDictionaryIterator, OdRxObject, EMPTY_CONSTR, u"")                         \
  X(OdDbLayerTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"LAYER")              \
  X(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"LTYPE")           \
  X(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"STYLE")          \
  X(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord, EMPTY_CONSTR, u"")         \
  X(OdDbViewTableRecord, OdDbAbstractViewTableRecord, DB_CONSTR, u"VIEW")          \
  X(OdDbViewportTableRecord, OdDbAbstractViewTableRecord, DB_CONSTR, u"VPORT")     \
  X(OdDbUCSTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"UCS")                  \
  X(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"DIMSTYLE")        \
  X(OdDbRegAppTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"APPID")             \
  X(OdDbBlockTableRecord, OdDbSymbolTableRecord, DB_CONSTR, u"BLOCK_RECORD")       \
  X(OdDbBlockTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                          \
  X(OdDbLayerTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                          \
  X(OdDbLinetypeTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                       \
  X(OdDbTextStyleTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                      \
  X(OdDbViewTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                           \
  X(OdDbViewportTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                       \
  X(OdDbUCSTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                            \
  X(OdDbDimStyleTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                       \
  X(OdDbRegAppTable, OdDbSymbolTable, DB_CONSTR, u"TABLE")                         \
  X(OdDbDictionary, OdDbObject, DB_CONSTR, u"DICTIONARY")                          \
  X(OdDbXrecord, OdDbObject, DB_CONSTR, u"XRECORD")                                \
  X(OdDbDictionaryWithDefault, OdDbDictionary, DB_CONSTR, u"ACDBDICTIONARYWDFLT")  \
  X(OdDbPlaceHolder, OdDbObject, DB_CONSTR, u"ACDBPLACEHOLDER")

#define KITDB_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitdb::ensureClasses, Constr, Dxf)
KITDB_CLASSES(KITDB_DEFINE)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITDB_CLASSES);

// The drawing context a database hands out: texts are measured by the kit's font table.
class DatabaseGiContext : public OdGiContext {
public:
  OdDbDatabase* database() const override { return db; }
  OdDbDatabase* db = nullptr;
};

class DatabasePE : public OdDbBaseDatabasePE {};
}  // namespace

OdDbBaseDatabasePE::OdDbBaseDatabasePE() = default;
OdDbBaseDatabasePE::~OdDbBaseDatabasePE() = default;

OdGiContextPtr OdDbBaseDatabasePE::createGiContext(OdRxObject* database) const {
  OdSmartPtr<OdDbDatabase> db = OdDbDatabase::cast(database);
  if (db.isNull()) return OdGiContextPtr();
  auto context = OdRxObjectImpl<DatabaseGiContext>::createObject();
  context->db = db.get();
  return OdGiContextPtr(context.get());
}

void kitdb::ensureClasses() {
  // Until the run time is up a later call registers.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() != nullptr; })) {
    // Made before the unregistering below, so it outlives the class that holds it.
    static OdStaticRxObject<DatabasePE> databasePE;
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
    OdDbDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), &databasePE);
  }
}
