// The manager's reactions to display variables: the will-change notice keeps the old value, the changed
// notice compares and updates only what the variable touches (the grid of the active view, that view,
// the surface, the active layout or the host's background colour).
#include <cmath>

#include "DbLayout.h"
#include "DbViewport.h"
#include "OrvaCommon.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsGridManager.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "OvHostInterfaces.h"

namespace {

// Kinds of a cached old value (its result-buffer type).
constexpr int kReal = 5001, kPoint2d = 5002, kShort = 5003, kPoint3d = 5009, kLong = 5010, kObjectId = 330;

// The comparison ignores case, so a notice for "ucs" takes the same branch as one for "UCS".
bool is(const OdString& name, const char16_t* handled) { return name.iCompare(handled) == 0; }

// The fold over || stops at the first match and works for one or more names of the same literal
// type.
template <class... Names>
bool isAny(const OdString& name, Names... names) {
  return (is(name, names) || ...);
}

// Reads of the active surface's drawing: whatever the place holds, as the host left it.
struct Reader {
  // May be null when the host offers no variable manager; each read below then returns its local's
  // starting value.
  IOrvaSysvarManager* vars;
  const OdDbDatabase* db;
  int32_t integer(const char16_t* name) const {
    // Starting from 0 gives a defined result when there is no manager or the read leaves the value
    // alone, because the return code is not looked at.
    int32_t v = 0;
    if (vars) vars->getInt(name, v, db);
    return v;
  }
  double real(const char16_t* name) const {
    double v = 0;
    if (vars) vars->getReal(name, v, db);
    return v;
  }
  // Lifts the point to z = 0 so that it can be cached and compared as a 3D point. Both sides of a
  // later comparison come through here, so only x and y decide.
  OdGePoint3d point2d(const char16_t* name) const {
    OdGePoint2d v;
    if (vars) vars->getPoint2d(name, v, db);
    return OdGePoint3d(v.x, v.y, 0);
  }
  OdGePoint3d point3d(const char16_t* name) const {
    OdGePoint3d v;
    if (vars) vars->getPoint3d(name, v, db);
    return v;
  }
  OdGeVector3d vector(const char16_t* name) const {
    OdGeVector3d v;
    if (vars) vars->getVector3d(name, v, db);
    return v;
  }
  OdDbObjectId id(const char16_t* name) const {
    OdDbObjectId v;
    if (vars) vars->getObjectId(name, v, db);
    return v;
  }
};

// Undoes the packing done in sysVarWillChange, where a direction is cached as the point kOrigin +
// vector.
OdGeVector3d asVector(const OdGePoint3d& p) { return p.asVector(); }

// A relative difference of two reals: against the new value, or the old one's size when the new is nil.
bool realsDiffer(double before, double now) {
  // The size test comes first because the new value is the divisor, and a real such as SNAPANG or
  // ELEVATION can well be 0.
  const double difference = std::fabs(now) > 1e-11 ? std::fabs(before / now - 1) : std::fabs(before);
  return difference > 1e-11;
}

}  // namespace

// First half of a pair: it stores the old value under the variable's name, and sysVarChanged takes
// it out again to compare. A null database marks a notice that comes from OvGsRegVarReactor. The
// buffer type chosen here must suit the getter used there, for example kShort with getInt16.
void OvGsSystemManagerImpl::sysVarWillChange(const OdDbDatabase* db, const OdString& name) {
  OvGsDrawingSurface* surface = activeDrawingSurface();
  if (!surface) return;
  // Reads go to the active surface's database even when the notice carries none.
  const Reader read{sysVarMgr(), surface->database()};
  if (!db) {
    // With a change already in progress nothing is cached, and a changed notice that finds no old
    // value refreshes the surfaces without comparing.
    if (isAny(name, u"BKGCOLOR", u"PSPACEPCOLOR") && !m_bChangeInProgress)
      addCachedState(name, OdResBuf::newRb(kLong, OdInt32(read.integer(name.c_str()))));
    return;
  }
  // Variables of a drawing that is not on the active surface have no effect on the display.
  if (db != surface->database()) return;
  // An exception from a read or from caching ends here and does not reach the sender of the
  // notice; entries added before it stay cached.
  try {
    // Covers the variables that matter only while the surface redraws by itself. The changed half
    // uses the same test without the progress flag.
    const bool autoReady = m_automaticUpdate && surface->isReady() && !m_bChangeInProgress;
    const bool grid = m_gridManager != nullptr;
    if (is(name, u"UCS")) {
      // A change of the whole UCS stands for its three variables.
      addCachedState(OdString(u"UCSORG"), OdResBuf::newRb(kPoint3d, read.point3d(u"UCSORG")));
      // A direction travels as a point: the X axis (1, 0, 0) is stored as the point (1, 0, 0), and
      // asVector turns it back.
      addCachedState(OdString(u"UCSXDIR"), OdResBuf::newRb(kPoint3d, OdGePoint3d::kOrigin + read.vector(u"UCSXDIR")));
      addCachedState(OdString(u"UCSYDIR"), OdResBuf::newRb(kPoint3d, OdGePoint3d::kOrigin + read.vector(u"UCSYDIR")));
      // Raised after the three entries are stored. While it is up, autoReady is false, so single
      // notices for UCSORG, UCSXDIR and UCSYDIR add no second entries under the same names.
      m_bChangeInProgress = true;
    } else if (is(name, u"UCSORG")) {
      if (autoReady) addCachedState(name, OdResBuf::newRb(kPoint3d, read.point3d(u"UCSORG")));
    } else if (isAny(name, u"VIEWDIR", u"UCSXDIR", u"UCSYDIR")) {
      if (autoReady) addCachedState(name, OdResBuf::newRb(kPoint3d, OdGePoint3d::kOrigin + read.vector(name.c_str())));
    } else if (is(name, u"TILEMODE")) {
      // Narrowed to 16 bits to match the getInt16 that reads it back, then widened for newRb.
      if (!m_bChangeInProgress) addCachedState(name, OdResBuf::newRb(kShort, OdInt32(OdInt16(read.integer(u"TILEMODE")))));
    } else if (is(name, u"CTAB")) {
      if (!m_bChangeInProgress) {
        addCachedState(name, OdResBuf::newRb(kObjectId, read.id(u"CTAB")));
        // Keeps TILEMODE and CVPORT notices that arrive before CTAB's changed notice from caching
        // anything. Their changed halves then find no old value and return before they switch a
        // layout or activate a view.
        m_bChangeInProgress = true;
      }
    } else if (is(name, u"CVPORT")) {
      // The old viewport is taken from the surface, not from the variable, since the changed half
      // compares object ids and asks the surface for the new one too.
      if (!m_bChangeInProgress) addCachedState(name, OdResBuf::newRb(kObjectId, surface->activeViewportId()));
    } else if (is(name, u"GRIDMODE")) {
      // Without a grid manager there is nothing to update, so no old value is kept and the changed
      // half returns early. The other grid variables follow the same rule.
      if (grid) addCachedState(name, OdResBuf::newRb(kShort, OdInt32(OdInt16(read.integer(u"GRIDMODE")))));
    } else if (is(name, u"GRIDUNIT")) {
      if (grid) addCachedState(name, OdResBuf::newRb(kPoint2d, read.point2d(u"GRIDUNIT")));
    } else if (isAny(name, u"SNAPANG", u"ELEVATION")) {
      if (grid) addCachedState(name, OdResBuf::newRb(kReal, read.real(name.c_str())));
    } else if (is(name, u"LIMMIN")) {
      if (grid) addCachedState(name, OdResBuf::newRb(kPoint2d, read.point2d(u"LIMMIN")));
      // The LIMMAX branch below tests this flag, so clearing it here lets a LIMMAX notice that
      // follows store its old value.
      m_bChangeInProgress = false;
    } else if (is(name, u"LIMMAX")) {
      if (grid && !m_bChangeInProgress) addCachedState(name, OdResBuf::newRb(kPoint2d, read.point2d(u"LIMMAX")));
    }
  } catch (...) {
  }
}

void OvGsSystemManagerImpl::refreshEveryDrawingSurface() {
  // Loops over a copy, so a surface that is added or removed during a refresh cannot invalidate
  // the iteration.
  for (OvGsDrawingSurface* each : std::vector<OvGsDrawingSurface*>(m_surfaces)) {
    // Backgrounds are brought up to date before the refresh that draws them; a surface of another
    // class is just refreshed.
    if (OvGsDrawingSurfaceImpl* impl = dynamic_cast<OvGsDrawingSurfaceImpl*>(each)) impl->updateBackgrounds();
    each->refresh(nullptr, true, 0);
  }
}

// Brings the surface to the drawing's current layout: returns if that layout is already active,
// activates it by name if the surface knows it, and otherwise creates it first.
void OvGsSystemManagerImpl::switchToActiveLayout(OvGsDrawingSurface* surface) {
  const OdDbObjectId layoutId = getActiveLayout();
  if (layoutId.isNull()) return;
  OvGsLayoutPtr active = surface->activeLayout();
  if (!active.isNull() && active->layoutId() == layoutId) return;
  OvGsDrawingSurfaceImpl* impl = dynamic_cast<OvGsDrawingSurfaceImpl*>(surface);
  if (!impl) return;
  OdDbLayoutPtr layout = layoutId.safeOpenObject();  // another class is the class error
  const OdString name = layout->getLayoutName();
  if (!impl->findLayout(name).isNull()) {
    impl->activateLayout(name);
  } else {
    // Raised only around the creation. The catch lowers it before rethrowing, so a failed creation
    // cannot leave the manager in the creating state.
    m_bCreatingLayout = true;
    OvGsLayoutPtr made;
    try {
      made = OvGsLayout::createForLayout(layoutId, surface);
    } catch (...) {
      m_bCreatingLayout = false;
      throw;
    }
    m_bCreatingLayout = false;
    if (!made.isNull()) impl->activateLayout(name);
  }
  if (m_automaticUpdate && surface->isReady()) {
    // A rectangle with equal corners, such as (0,0)-(0,0), causes no refresh; (0,0)-(800,600) is
    // passed on; one whose right edge lies left of its left edge is replaced by null.
    OdGsDCRect rect = surface->windowRect();
    if (rect.m_min.x != rect.m_max.x || rect.m_min.y != rect.m_max.y)
      surface->refresh(rect.m_max.x < rect.m_min.x ? nullptr : &rect, true, 0);
  }
}

// Second half of the pair. Looking up the old value also removes it, so an entry serves one
// notice. Except for the two colours, a missing old value means the change is not acted on.
void OvGsSystemManagerImpl::sysVarChanged(const OdDbDatabase* db, const OdString& name) {
  OvGsDrawingSurface* surface = activeDrawingSurface();
  if (!surface) return;
  const Reader read{sysVarMgr(), surface->database()};
  if (!db) {
    if (!isAny(name, u"BKGCOLOR", u"PSPACEPCOLOR")) return;
    // Removed from the cache even if the values turn out equal, so it cannot be taken for the old
    // value of a later change.
    OdResBufPtr old = getCachedState(name, true);
    if (old.isNull()) return refreshEveryDrawingSurface();
    m_bChangeInProgress = false;
    if (read.integer(name.c_str()) == old->getInt32()) return;
    refreshEveryDrawingSurface();
    if (m_automaticUpdate && surface->isReady())
      if (IOrvaViewInternal* view = activeView()) view->redraw(true);
    return;
  }
  if (db != surface->database()) return;
  try {
    const bool autoReady = m_automaticUpdate && surface->isReady();
    OvGsGridManager* grid = m_gridManager;
    // For changes of UCS or view direction, which affect the whole surface; the grid is optional
    // here and is renewed before the surface is drawn.
    auto refreshGridAndSurface = [&] {
      if (grid) grid->refreshGrid(surface->activeView().get());
      surface->refresh(nullptr, true, 0);
    };
    // For changes that touch only the grid of the active view. It uses the grid manager unchecked,
    // so a caller must test grid first, as the three uses below do.
    auto refreshGridAndView = [&] {
      OdGsViewPtr view = surface->activeView();
      grid->refreshGrid(view.get());
      surface->redrawViewArea(view.get());
    };
    if (is(name, u"UCS")) {
      // All three entries are taken out before the null test, so an incomplete set does not remain
      // in the cache.
      OdResBufPtr origin = getCachedState(OdString(u"UCSORG"), true), x = getCachedState(OdString(u"UCSXDIR"), true),
                  y = getCachedState(OdString(u"UCSYDIR"), true);
      if (origin.isNull() || x.isNull() || y.isNull()) return;
      // The axes are compared by direction alone: (1, 0, 0) and (2, 0, 0) count as the same axis.
      // Only the origin is compared as a position.
      const bool same = read.point3d(u"UCSORG").isEqualTo(origin->getPoint3d()) &&
                        read.vector(u"UCSXDIR").isCodirectionalTo(asVector(x->getPoint3d())) &&
                        read.vector(u"UCSYDIR").isCodirectionalTo(asVector(y->getPoint3d()));
      if (!same) refreshGridAndSurface();
      m_bChangeInProgress = false;
    } else if (is(name, u"UCSORG")) {
      // Checked before the lookup because the will-change half stores this name only under
      // automatic update with a ready surface.
      if (!autoReady) return;
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      if (!read.point3d(u"UCSORG").isEqualTo(old->getPoint3d())) refreshGridAndSurface();
      m_bChangeInProgress = false;
    } else if (isAny(name, u"VIEWDIR", u"UCSXDIR", u"UCSYDIR")) {
      if (!autoReady) return;
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      if (!read.vector(name.c_str()).isCodirectionalTo(asVector(old->getPoint3d()))) refreshGridAndSurface();
      m_bChangeInProgress = false;
    } else if (is(name, u"TILEMODE")) {
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      const int32_t now = read.integer(u"TILEMODE");
      // Lowered before the comparison, so the early return for an unchanged value leaves it down
      // as well.
      m_bChangeInProgress = false;
      if (now == old->getInt16()) return;
      switchToActiveLayout(surface);
      if (IOrvaViewInternal* view = activeView()) view->layoutSwitched();
    } else if (is(name, u"CTAB")) {
      // Only the presence of an old value counts; its id is not compared, because
      // switchToActiveLayout itself returns when the current layout is already active.
      if (getCachedState(name, true).isNull()) return;
      m_bChangeInProgress = false;
      switchToActiveLayout(surface);
    } else if (is(name, u"CVPORT")) {
      // These commands go out before the cache is consulted, so the host gets them even when no
      // old viewport was stored.
      if (IOrvaIOManager* io = m_interfaces ? m_interfaces->getIOManagerInterface() : nullptr) {
        io->executeHostCommand(5322, 0);
        io->executeHostCommand(4232, 0);
      }
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      m_bChangeInProgress = false;
      const int32_t tilemode = read.integer(u"TILEMODE");
      const OdDbObjectId now = surface->activeViewportId();
      if (now == old->getObjectId()) return;
      OvGsLayoutPtr layout = surface->activeLayout();
      OdGsView* view = layout.isNull() ? nullptr : layout->viewForViewport(now);
      // A viewport without a view in the active layout leaves the active view as it was.
      if (!view) return;
      // TILEMODE 0 means a paper space layout is current; only then is the number of the new
      // viewport stored with the layout.
      if (tilemode == 0) {
        OdDbViewportPtr viewport = now.safeOpenObject();
        layout->setStoredValue(viewport->number());
      }
      // Set before the refresh, so the layout is drawn with the new view already active.
      layout->setActiveView(view);
      if (autoReady) layout->refresh(nullptr, true, 0);
    } else if (is(name, u"GRIDMODE")) {
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      m_bChangeInProgress = false;
      const int32_t now = read.integer(u"GRIDMODE");
      if (now == old->getInt16() || !grid) return;
      OdGsViewPtr view = surface->activeView();
      // Turning the mode from 1 to 0 removes the grid from the active view, and 0 to 1 adds it;
      // the redraw below then shows either result.
      if (now == 0) grid->removeGrid(view.get());
      else grid->addGrid(view.get());
      surface->redrawViewArea(view.get());
    } else if (is(name, u"GRIDUNIT")) {
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      m_bChangeInProgress = false;
      if (!read.point2d(u"GRIDUNIT").isEqualTo(old->getPoint3d()) && grid) refreshGridAndView();
    } else if (isAny(name, u"SNAPANG", u"ELEVATION")) {
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      m_bChangeInProgress = false;
      if (realsDiffer(old->getDouble(), read.real(name.c_str())) && grid) refreshGridAndView();
    } else if (isAny(name, u"LIMMIN", u"LIMMAX")) {
      if (!autoReady) return;
      OdResBufPtr old = getCachedState(name, true);
      if (old.isNull()) return;
      if (!read.point2d(name.c_str()).isEqualTo(old->getPoint3d()) && grid) refreshGridAndView();
      m_bChangeInProgress = false;
    } else if (isAny(name, u"BKGCOLOR", u"PSPACEPCOLOR")) {
      // With a database given, a colour change only updates the shared cached background colour;
      // no old value is looked up and no surface is refreshed.
      OrvaSharedGlobals::updateCachedBkgColor(nullptr);
    }
  } catch (...) {
  }
}
