// Run-time classes of the standard entities. As for the database classes, they register on first use
// of any of them (and when the library loads), so they exist before any database is read.
#include <mutex>

#include "../rx/RxInternal.h"
#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbBlockReference.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "EntCommon.h"

#define KITENT_DEFINE_MEMBERS(ClassName, ParentClass, DoCreate, DxfName)                             \
  OdRxClass* ClassName::g_pDesc = nullptr;                                                          \
  OdRxClass* ClassName::desc() {                                                                    \
    if (!g_pDesc) kitent::ensureClasses();                                                          \
    return g_pDesc;                                                                                 \
  }                                                                                                 \
  OdRxClass* ClassName::isA() const { return desc(); }                                              \
  OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const {                             \
    return ::odQueryXImpl<ClassName, ParentClass>(this, protocolClass);                             \
  }                                                                                                 \
  ODRX_DEFINE_PSEUDOCONSTRUCTOR(ClassName, DoCreate)                                                \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, ClassName::pseudoConstructor, OdDb::kDHL_CURRENT, \
                           OdDb::kMRelease0, 0, OdString(DxfName), OdString(u"ObjectDBX Classes"), 0)

#define KITENT_CLASSES(X)                                        \
  X(OdDbCurve, OdDbEntity, EMPTY_CONSTR, u"")                    \
  X(OdDbLine, OdDbCurve, NEWOBJ_CONSTR, u"LINE")                 \
  X(OdDbCircle, OdDbCurve, NEWOBJ_CONSTR, u"CIRCLE")             \
  X(OdDbArc, OdDbCurve, NEWOBJ_CONSTR, u"ARC")                   \
  X(OdDbEllipse, OdDbCurve, NEWOBJ_CONSTR, u"ELLIPSE")           \
  X(OdDbPolyline, OdDbCurve, NEWOBJ_CONSTR, u"LWPOLYLINE")       \
  X(OdDbSpline, OdDbCurve, NEWOBJ_CONSTR, u"SPLINE")             \
  X(OdDbRay, OdDbCurve, NEWOBJ_CONSTR, u"RAY")                   \
  X(OdDbXline, OdDbCurve, NEWOBJ_CONSTR, u"XLINE")               \
  X(OdDb2dPolyline, OdDbCurve, NEWOBJ_CONSTR, u"POLYLINE")       \
  X(OdDb3dPolyline, OdDbCurve, NEWOBJ_CONSTR, u"POLYLINE")       \
  X(OdDbVertex, OdDbEntity, EMPTY_CONSTR, u"")                   \
  X(OdDb2dVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")          \
  X(OdDb3dPolylineVertex, OdDbVertex, NEWOBJ_CONSTR, u"VERTEX")  \
  X(OdDbPoint, OdDbEntity, NEWOBJ_CONSTR, u"POINT")              \
  X(OdDbSolid, OdDbEntity, NEWOBJ_CONSTR, u"SOLID")              \
  X(OdDbText, OdDbEntity, NEWOBJ_CONSTR, u"TEXT")                \
  X(OdDbMText, OdDbEntity, NEWOBJ_CONSTR, u"MTEXT")              \
  X(OdDbBlockReference, OdDbEntity, NEWOBJ_CONSTR, u"INSERT")    \
  X(OdDbHatch, OdDbEntity, NEWOBJ_CONSTR, u"HATCH")              \

#define KITENT_DEFINE(ClassName, Parent, Constr, Dxf) KITENT_DEFINE_MEMBERS(ClassName, Parent, Constr, Dxf)
KITENT_CLASSES(KITENT_DEFINE)

namespace {
std::recursive_mutex g_lock;
bool g_registering = false;
bool g_registered = false;

struct Unregister {
  ~Unregister() {
    if (!g_registered) return;
#define KITENT_COLLECT(ClassName, Parent, Constr, Dxf) &ClassName::rxUninit,
    void (*uninit[])() = {KITENT_CLASSES(KITENT_COLLECT)};
#undef KITENT_COLLECT
    for (std::size_t i = sizeof(uninit) / sizeof(uninit[0]); i-- > 0;) {
      try {
        uninit[i]();
      } catch (...) {
      }
    }
  }
};
}  // namespace

void kitent::ensureClasses() {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  if (g_registered || g_registering) return;
  if (!OdRxObject::desc() || !OdDbEntity::desc()) return;  // a later call registers
  g_registering = true;
#define KITENT_INIT(ClassName, Parent, Constr, Dxf) \
  if (!ClassName::g_pDesc) ClassName::rxInit();
  KITENT_CLASSES(KITENT_INIT)
#undef KITENT_INIT
  g_registering = false;
  g_registered = true;
  static Unregister unregisterAtExit;
}

namespace {
struct AtLoad {
  AtLoad() {
    try {
      kitrx::ensureRuntimeClasses();
      kitent::ensureClasses();
    } catch (...) {
    }
  }
} g_atLoad;
}  // namespace
