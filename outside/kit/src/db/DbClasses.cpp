// Run-time classes of the drawing database. They register themselves the first time one of them is
// asked for its class (desc), so they exist before any database, also for modules that derive from them,
// and whatever order the kit library's static objects start in.
#include <mutex>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFiler.h"
#include "DbIdMapping.h"
#include "DbInternal.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"

#define KITDB_DEFINE_MEMBERS(ClassName, ParentClass, DoCreate, DxfName)                              \
  OdRxClass* ClassName::g_pDesc = nullptr;                                                          \
  OdRxClass* ClassName::desc() {                                                                    \
    if (!g_pDesc) kitdb::ensureClasses();                                                           \
    return g_pDesc;                                                                                 \
  }                                                                                                 \
  OdRxClass* ClassName::isA() const { return desc(); }                                              \
  OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const {                             \
    return ::odQueryXImpl<ClassName, ParentClass>(this, protocolClass);                             \
  }                                                                                                 \
  ODRX_DEFINE_PSEUDOCONSTRUCTOR(ClassName, DoCreate)                                                \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, ClassName::pseudoConstructor, OdDb::kDHL_CURRENT, \
                           OdDb::kMRelease0, 0, OdString(DxfName), OdString(u"ObjectDBX Classes"), 0)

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
  X(OdRxEventReactor, OdRxObject, EMPTY_CONSTR, u"")                               \
  X(OdRxEvent, OdRxObject, EMPTY_CONSTR, u"")                                      \
  X(OdDbIdMappingIter, OdRxObject, EMPTY_CONSTR, u"")                              \
  X(OdDbIdMapping, OdRxObject, DB_CONSTR, u"")                                     \
  X(OdDbObject, OdGiDrawable, EMPTY_CONSTR, u"")                                     \
  X(OdDbEntity, OdDbObject, EMPTY_CONSTR, u"")                                     \
  X(OdDbDatabase, OdRxObject, DB_DATABASE_CONSTR, u"")                             \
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
  X(OdDbXrecord, OdDbObject, DB_CONSTR, u"XRECORD")

#define KITDB_DEFINE(ClassName, Parent, Constr, Dxf) KITDB_DEFINE_MEMBERS(ClassName, Parent, Constr, Dxf)
KITDB_CLASSES(KITDB_DEFINE)

namespace {
std::recursive_mutex g_lock;
bool g_registering = false;
bool g_registered = false;

struct Unregister {
  ~Unregister() {
    if (!g_registered) return;
    // Children first; errors at process end are of no use to anyone.
#define KITDB_COLLECT(ClassName, Parent, Constr, Dxf) &ClassName::rxUninit,
    void (*uninit[])() = {KITDB_CLASSES(KITDB_COLLECT)};
#undef KITDB_COLLECT
    for (std::size_t i = sizeof(uninit) / sizeof(uninit[0]); i-- > 0;) {
      try {
        uninit[i]();
      } catch (...) {
      }
    }
  }
};
}  // namespace

void kitdb::ensureClasses() {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  if (g_registered || g_registering) return;
  if (!OdRxObject::desc()) return;  // the run time is not up yet; a later call registers
  g_registering = true;
#define KITDB_INIT(ClassName, Parent, Constr, Dxf) \
  if (!ClassName::g_pDesc) ClassName::rxInit();
  KITDB_CLASSES(KITDB_INIT)
#undef KITDB_INIT
  g_registering = false;
  g_registered = true;
  static Unregister unregisterAtExit;
}
