// Run-time classes of the graphics interface and the defaults of its interfaces. The classes register
// on first use of any of them (OdDbObject's parent is OdGiDrawable) and when the library loads.
#include <mutex>

#include "../rx/RxClassGroup.h"
#include "GiInternal.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"

// Hands kitgi::ensureClasses to the members made for a class, so touching one class registers the
// whole group and not that class alone.
#define KITGI_DEFINE_MEMBERS(ClassName, ParentClass)                                           \
  KIT_DEFINE_GROUP_MEMBERS(ClassName, ParentClass, kitgi::ensureClasses, EMPTY_CONSTR, 0, 0,  \
                           OdString::kEmpty, OdString::kEmpty)

// Parents before children.
#define KITGI_CLASSES(X)                         \
  X(OdGiDrawable, OdRxObject)                    \
  X(OdGiDrawableTraits, OdRxObject)              \
  X(OdGiSubEntityTraits, OdGiDrawableTraits)     \
  X(OdGiPolyline, OdRxObject)                    \
  X(OdGiGeometry, OdRxObject)                    \
  X(OdGiWorldGeometry, OdGiGeometry)             \
  X(OdGiViewportGeometry, OdGiGeometry)          \
  X(OdGiViewport, OdRxObject)                    \
  X(OdGiContext, OdRxObject)                     \
  X(OdGiCommonDraw, OdRxObject)                  \
  X(OdGiWorldDraw, OdGiCommonDraw)               \
  X(OdGiViewportDraw, OdGiCommonDraw)

// First expansion of the table, giving every row its run-time members. The group below expands the
// same table, so a new class needs one row, placed after its parent's, and the members and the
// registration cannot drift apart.
KITGI_CLASSES(KITGI_DEFINE_MEMBERS)

namespace {
// Recursive, so a thread that already holds it can come back into ensureClasses while the group is
// registering; a plain mutex must not be locked twice by one thread.
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITGI_CLASSES);
}  // namespace

// Can run many times and from several threads: on first use of a class and again at load.
// OdRxObject::desc() is the test for a running run time because OdRxObject is the root parent in
// the table, and children cannot be registered before it exists.
void kitgi::ensureClasses() {
  // Until the run time is up a later call registers.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() != nullptr; })) {
    // A function-local static is built once, when control first gets here, so the clean-up at exit
    // is set up only after a registration that succeeded.
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
// Must stay below g_lock and g_classes: objects of one source file are initialised in the order
// they are defined, and the function passed here uses both.
kitrx::RegisterAtLoad g_atLoad(&kitgi::ensureClasses);
}  // namespace

// ---- OdGiDrawable
OdGiDrawable::OdGiDrawable() = default;
OdGiDrawable::~OdGiDrawable() = default;
OdUInt32 OdGiDrawable::regenSupportFlags() const { return kNoRegenSupport; }
bool OdGiDrawable::isPersistent() const { return false; }
// Goes with isPersistent: by default a drawable is in no database, so it has no id to give. A
// class that overrides one should override the other.
OdDbStub* OdGiDrawable::id() const { return nullptr; }
// The node is dropped and gsNode goes on returning null, so a drawable that is to keep its node
// has to override both.
void OdGiDrawable::setGsNode(OdGsCache*) {}
OdGsCache* OdGiDrawable::gsNode() const { return nullptr; }
OdUInt32 OdGiDrawable::subSetAttributes(OdGiDrawableTraits*) const { return kDrawableNone; }

// ---- traits
OdGiDrawableTraits::OdGiDrawableTraits() = default;
OdGiDrawableTraits::~OdGiDrawableTraits() = default;
OdGiSubEntityTraits::OdGiSubEntityTraits() = default;
OdGiSubEntityTraits::~OdGiSubEntityTraits() = default;
void OdGiSubEntityTraits::setPlotStyleName(OdDb::PlotStyleNameType, OdDbStub*) {}
OdDb::PlotStyleNameType OdGiSubEntityTraits::plotStyleNameType() const { return OdDb::kPlotStyleNameByLayer; }
OdDbStub* OdGiSubEntityTraits::plotStyleNameId() const { return nullptr; }
void OdGiSubEntityTraits::setMaterial(OdDbStub*) {}
void OdGiSubEntityTraits::setMapper(const OdGiMapper*) {}
// Traits that do not override this and transparency() drop the value and report a
// default-constructed one.
void OdGiSubEntityTraits::setTransparency(const OdCmTransparency&) {}
OdDbStub* OdGiSubEntityTraits::material() const { return nullptr; }
const OdGiMapper* OdGiSubEntityTraits::mapper() const { return nullptr; }
OdCmTransparency OdGiSubEntityTraits::transparency() const { return OdCmTransparency(); }

// ---- geometry
OdGiPolyline::OdGiPolyline() = default;
OdGiPolyline::~OdGiPolyline() = default;
OdRxObjectPtr OdGiPolyline::getDbPolyline() const { return OdRxObjectPtr(); }
OdGiGeometry::OdGiGeometry() = default;
OdGiGeometry::~OdGiGeometry() = default;
OdGiWorldGeometry::OdGiWorldGeometry() = default;
OdGiWorldGeometry::~OdGiWorldGeometry() = default;
void OdGiWorldGeometry::setExtents(const OdGePoint3d*) {}
OdGiViewportGeometry::OdGiViewportGeometry() = default;
OdGiViewportGeometry::~OdGiViewportGeometry() = default;
void OdGiViewportGeometry::polylineEye(OdUInt32, const OdGePoint3d*) {}
void OdGiViewportGeometry::polygonEye(OdUInt32, const OdGePoint3d*) {}
void OdGiViewportGeometry::polylineDc(OdUInt32, const OdGePoint3d*) {}
void OdGiViewportGeometry::polygonDc(OdUInt32, const OdGePoint3d*) {}

// ---- viewport and context
OdGiViewport::OdGiViewport() = default;
OdGiViewport::~OdGiViewport() = default;
OdGiContext::OdGiContext() = default;
OdGiContext::~OdGiContext() = default;
// The default context has no database behind it: ids open to a null pointer and getStubByID finds
// nothing.
OdGiDrawablePtr OdGiContext::openDrawable(OdDbStub*) { return OdGiDrawablePtr(); }
bool OdGiContext::isPlotGeneration() const { return false; }
bool OdGiContext::regenAbort() const { return false; }
OdDbStub* OdGiContext::getStubByID(OdUInt64) const { return nullptr; }
void OdGiContext::textExtentsBox(const OdGiTextStyle& textStyle, const OdChar* text, int length, OdUInt32 flags,
                                 OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* endPos) {
  // Same measuring routine that OdGiFastExtCalc::text calls when it has no context, so the default
  // context and no context give equal boxes.
  odgiTextExtents(textStyle, text, length, flags, minPoint, maxPoint, endPos);
}

// ---- drawing contexts
OdGiCommonDraw::OdGiCommonDraw() = default;
OdGiCommonDraw::~OdGiCommonDraw() = default;
OdGiWorldDraw::OdGiWorldDraw() = default;
OdGiWorldDraw::~OdGiWorldDraw() = default;
OdGiViewportDraw::OdGiViewportDraw() = default;
OdGiViewportDraw::~OdGiViewportDraw() = default;
OdUInt32 OdGiViewportDraw::sequenceNumber() const { return 0; }
// Knows just the viewport being drawn; ids of other viewports are reported as not valid.
bool OdGiViewportDraw::isValidId(const OdUInt32 viewportId) const { return viewportId == viewport().viewportId(); }
OdDbStub* OdGiViewportDraw::viewportObjectId() const { return nullptr; }
