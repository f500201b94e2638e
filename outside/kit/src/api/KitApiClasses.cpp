// The kit's interface classes that other modules implement (ciphers, password caches, object contexts,
// modeler geometry) and the mesh class: their run-time classes, all without constructor.
#include <mutex>

#include "../rx/RxClassGroup.h"
#include "Db3dSolid.h"
#include "DbDate.h"
#include "DbObjectContext.h"
#include "DbSubDMesh.h"
#include "ModelerGeometry.h"
#include "ModelerGeometryImpl.h"
#include "OdCrypt.h"

#include "KitApiMembers.inc"

namespace kitapi {
// Declared ahead of the member definitions because KITAPI_DEFINE passes it by name for each class;
// its body has to wait for the lock and the class group further down.
void ensureClasses();
}

// Within the list a parent stands before its children, as in OdDbObjectContext,
// OdDbAnnotationScale, OdDbAnnotationScaleView. Keep that order when adding a row, since
// newOdRxClass throws for a class whose parent is not registered.
#define KITAPI_CLASSES(X)                              \
  X(OdCrypt, OdRxObject)                               \
  X(OdPwdIterator, OdRxObject)                         \
  X(OdPwdCache, OdRxObject)                            \
  X(OdDbObjectContext, OdRxObject)                     \
  X(OdDbAnnotationScale, OdDbObjectContext)            \
  X(OdDbAnnotationScaleView, OdDbAnnotationScale)      \
  X(OdModelerGeometry, OdRxObject)                     \
  X(OdModelerGeometryCreator, OdRxObject)              \
  X(OdModelerGeometryNRImpl, OdModelerGeometry)        \
  X(OdModelerGeometryCreatorImpl, OdModelerGeometryCreator) \
  X(OdDbSubDMesh, OdDbEntity)

#define KITAPI_DEFINE(ClassName, Parent)                                                                  \
  KIT_DEFINE_GROUP_MEMBERS(ClassName, Parent, kitapi::ensureClasses, EMPTY_CONSTR, 0, 0, OdString::kEmpty, \
                           OdString::kEmpty)
KITAPI_CLASSES(KITAPI_DEFINE)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITAPI_CLASSES);
}  // namespace

void kitapi::ensureClasses() {
  // The condition names the two parents that the list itself does not supply; both need a
  // descriptor before this group can be registered.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbEntity::desc(); })) {
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
// Defined last so that the lock and the group above are initialised before it.
kitrx::RegisterAtLoad g_atLoad(&kitapi::ensureClasses);
}  // namespace
