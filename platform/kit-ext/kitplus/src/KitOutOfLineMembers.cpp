// Members the kit declares in its headers and defines in its own library, defined once more here so that
// this library exports its own copy: the interface classes' constructors and destructors (the same source
// as the kit's), the typed result-buffer constructors, the result-buffer errors, and the destructors of
// the entity classes.
#include <dlfcn.h>

#include "Db3dSolid.h"
#include "DbCurve.h"
#include "DbDate.h"
#include "DbObjectContext.h"
#include "DbResBuf.h"
#include "DbSubDMesh.h"
#include "DbSurface.h"
#include "ModelerGeometry.h"
#include "OdCrypt.h"

#include "KitApiMembers.inc"

// ---- result buffers: the setter follows the value's type, whatever the type code says; a setter that
// throws releases the new buffer on its way out.

OdResBufPtr OdResBuf::newRb(int restype, const OdString& value) {
  OdResBufPtr rb = newRb(restype);
  rb->setString(value);
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, OdInt32 value) {
  OdResBufPtr rb = newRb(restype);
  rb->setInt32(value);
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, double value) {
  OdResBufPtr rb = newRb(restype);
  rb->setDouble(value);
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint3d& value) {
  OdResBufPtr rb = newRb(restype);
  rb->setPoint3d(value);
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, const OdDbObjectId& value) {
  OdResBufPtr rb = newRb(restype);
  rb->setObjectId(value);
  return rb;
}

// ---- errors

OdError_InvalidResBuf::OdError_InvalidResBuf() : OdError(eInvalidResBuf) {}
OdError_XdataSizeExceeded::OdError_XdataSizeExceeded() : OdError_InvalidResBuf() {}

// ---- entity destructors
// The entities keep state of types private to the kit, so their destruction cannot be compiled here: each
// destructor of this library is the kit's own, reached through the kit library's handle (a call by name
// would come back here).

namespace {

void* kitOwn(const char* name) {
  static void* const kit = dlopen("libOrvaKit.so", RTLD_NOW | RTLD_NOLOAD);
  void* fn = kit ? dlsym(kit, name) : nullptr;
  if (!fn) throw OdError(eNotImplementedYet);
  return fn;
}

}  // namespace

#define KIT_DESTRUCTOR(fn, mangled)                                                \
  void fn(void* self) __asm__(mangled);                                            \
  void fn(void* self) {                                                            \
    static void (*const own)(void*) = reinterpret_cast<void (*)(void*)>(kitOwn(mangled)); \
    own(self);                                                                     \
  }
#define KIT_DESTRUCTORS(T, M)                      \
  KIT_DESTRUCTOR(T##D0, "_ZN" M "D0Ev")            \
  KIT_DESTRUCTOR(T##D1, "_ZN" M "D1Ev")            \
  KIT_DESTRUCTOR(T##D2, "_ZN" M "D2Ev")

KIT_DESTRUCTORS(OdDbEntity, "10OdDbEntity")
KIT_DESTRUCTORS(OdDbCurve, "9OdDbCurve")
KIT_DESTRUCTORS(OdDbRegion, "10OdDbRegion")
KIT_DESTRUCTORS(OdDb3dSolid, "11OdDb3dSolid")
KIT_DESTRUCTORS(OdDbSurface, "11OdDbSurface")
KIT_DESTRUCTORS(OdDbNurbSurface, "15OdDbNurbSurface")
