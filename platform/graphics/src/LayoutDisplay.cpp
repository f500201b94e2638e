// The layout's display operations: drawing entities and lists by kind, transient lines and arcs, marker
// glyphs, refresh, resize, regeneration, the device properties the host switches, and view queries.
#include <cmath>
#include <ctime>
#include <limits>

#include "DbArc.h"
#include "DbBlockBegin.h"
#include "DbCmColor.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbAbstractViewportData.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurface.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "RxSystemServices.h"
#include "RxVariant.h"
#include "DbBlockTableRecord.h"
#include "OdStreamBuf.h"

namespace {
// Draws entities, lists and transient shapes on a layout's device, and refreshes, resizes and
// queries its views. drawDrawable reports persistent drawables to the views' model, while
// transient ones go to the device between setting and clearing its drag and selection flags;
// erasing a transient forgets it, invalidates its area and refreshes. m_layoutDevice holds the
// views and m_device does the direct drawing. Drawing and refreshing also require the layout to be
// the surface's active one. The last part loads plot style tables into the drawing context and
// forwards switches to device properties.
constexpr int32_t kRtNorm = 5100;

// Block markers of a block definition draw nothing of their own.
bool drawsNothing(const OdGiDrawable* d) {
  return !d || OdDbBlockBegin::cast(d).get() || OdDbBlockEnd::cast(d).get();
}

bool isEmpty(const OdGsDCRect& r) { return r.m_max.x == r.m_min.x && r.m_max.y == r.m_min.y; }

// A device coordinate truncated towards zero, kept inside the 32-bit range (the conversion of a value
// outside it is undefined).
long toDevice(double v) {
  constexpr double lo = double(std::numeric_limits<int32_t>::min()), hi = double(std::numeric_limits<int32_t>::max());
  // Tested first, since a NaN fails both range comparisons and would reach the cast. Otherwise
  // 12.9 becomes 12, -12.9 becomes -12 and 3e10 stops at 2147483647.
  if (std::isnan(v)) return 0;
  if (v <= lo) return long(std::numeric_limits<int32_t>::min());
  if (v >= hi) return long(std::numeric_limits<int32_t>::max());
  return long(int32_t(v));
}

// An entity made for one draw and never put into the database.
void colorEntity(OdDbEntity* e, OdInt16 index) {
  OdCmColor c;
  c.setColorIndex(index);
  e->setColor(c, true);
}
}  // namespace

// False also covers no device, no such property and a value that is not a variant, so it cannot
// show whether the device has the property.
bool OvGsLayout::boolProperty(const char16_t* name) {
  OdRxDictionaryPtr props = m_device.isNull() ? OdRxDictionaryPtr() : m_device->properties();
  if (props.isNull() || !props->has(OdString(name))) return false;
  OdRxVariantPtr v = OdRxVariant::cast(props->getAt(OdString(name)).get());
  return !v.isNull() && v->getBool();
}

// Drops the value silently when the device does not list the property, so callers may set optional
// properties without asking first.
void OvGsLayout::setProperty(const char16_t* name, bool value) {
  OdRxDictionaryPtr props = m_device.isNull() ? OdRxDictionaryPtr() : m_device->properties();
  if (props.isNull() || !props->has(OdString(name))) return;
  OdRxVariantPtr v = OdRxVariant::create();
  v->setBool(value);
  props->putAt(OdString(name), v.get());
}

// DrawDragging while the host drags (or kind 6), DrawSelection for kind 2; -1 ids are left alone.
void OvGsLayout::setDrawFlags(int kind) {
  // Both flags stay set on the device until drawDrawable or drawDrawables clears them after the
  // draw.
  IOrvaGlobalVariablesInternal* globals = OvGsSystemManagerImpl::object()->globalVarService();
  // In a standalone host DrawDragging is on for every kind; elsewhere only kDragged turns it on.
  if (m_propertyIds[kDrawDragging] != -1)
    setProperty(u"DrawDragging", (globals && globals->isStandalone()) || kind == kDragged);
  if (m_propertyIds[kDrawSelection] != -1) setProperty(u"DrawSelection", kind == kHighlighted);
}

OdGsView* OvGsLayout::activeViewOrNull(bool inActiveView) {
  return inActiveView && !m_layoutDevice.isNull() ? m_layoutDevice->activeView() : nullptr;
}

// ---------------------------------------------------------------- drawing

void OvGsLayout::drawEntity(OdDbObject* object, bool inActiveView) {
  if (!object || !isActiveLayout() || m_device.isNull()) return;
  // An object with an id is given straight to the device; one without goes through drawDrawable,
  // which sets the drag and selection flags around the draw.
  if (!object->objectId().isNull()) m_device->drawDrawableInView(object, activeViewOrNull(inActiveView), kPlain);
  else drawDrawable(object, kPlain, inActiveView);
}

void OvGsLayout::drawPath(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>& ids, bool inActiveView) {
  if (!isActiveLayout() || !drawables || drawables->isEmpty()) return;
  passPathToDevice(drawables, OvArray<OdDbObjectId>(ids), inActiveView);
}

// Three cases in order: a persistent drawable is reported as modified, a transient one to erase is
// forgotten and its area refreshed, and other transients are drawn under the flags for their kind.
// Block markers, null drawables and inactive layouts draw nothing.
void OvGsLayout::drawDrawable(OdGiDrawable* drawable, int kind, bool inActiveView) {
  if (!isActiveLayout() || drawsNothing(drawable) || m_device.isNull()) return;
  OdDbEntity* entity = OdDbEntity::cast(drawable).get();
  if (entity && drawable->isPersistent()) {
    OdDbLayoutPtr layout = layoutId().safeOpenObject();
    // An entity that belongs to another block is not shown by this layout.
    if (layout->getBlockTableRecordId() != entity->blockId()) return;
  }
  if (drawable->isPersistent()) {
    // The views' model draws the drawable anew; the kind is not used.
    if (OdGsModel* model = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->gsModel()) model->onModified(drawable, nullptr);
    return;
  }
  if (kind == kErase) {
    try {
      // Forgotten first, so that the refresh below no longer draws it.
      m_device->forgetDrawable(drawable);
      OdGeExtents3d extents;
      // A drawable that is no entity gets eInvalidExtents, the same result as an entity without
      // extents, and so the whole device is refreshed. Any other error skips the refresh.
      const OdResult result = entity ? entity->getGeomExtents(extents) : eInvalidExtents;
      if (result == eOk) {
        // extentsToDeviceRect throws when there is no active view; the handler below then ends the
        // erase without a refresh.
        OdGsDCRect rect = extentsToDeviceRect(extents);
        m_device->invalidate(rect);
        refresh(&rect, true, 0);
      } else if (result == eInvalidExtents) {
        m_device->invalidate();
        refresh(nullptr, true, 0);
      }
    } catch (...) {
    }
    return;
  }
  if (m_device->properties().isNull()) return;
  setDrawFlags(kind);
  passEntityToDevice(drawable, kind, inActiveView);
  // The flags live on the device, so they are cleared to keep the next draw from being taken for a
  // drag or a selection.
  setProperty(u"DrawDragging", false);
  setProperty(u"DrawSelection", false);
}

// The list form of drawDrawable, without its branch for persistent drawables: the filtered list
// goes to the device whatever it holds. Erasing merges the extents into one rectangle to
// invalidate, then refreshes everything.
void OvGsLayout::drawDrawables(const OvArray<OdGiDrawable*>* drawables, int kind, bool inActiveView) {
  if (!isActiveLayout() || !drawables || m_device.isNull()) return;
  OvArray<OdGiDrawable*> list;
  for (OdGiDrawable* d : *drawables)
    if (!drawsNothing(d)) list.append(d);
  if (list.isEmpty()) return;
  if (kind == kErase) {
    try {
      // Starts inverted so that the first extents added replace it: adding (0, 0, 0) to (5, 5, 0)
      // gives just that box.
      OdGeExtents3d all(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
      for (OdGiDrawable* d : list) {
        OdGeExtents3d e;
        if (OdDbEntity* entity = OdDbEntity::cast(d).get())
          if (entity->getGeomExtents(e) == eOk) all.addExt(e);
        m_device->forgetDrawable(d);
      }
      m_device->invalidate(extentsToDeviceRect(all));
    } catch (...) {
    }
    // Outside the try, so the refresh runs even if the extents could not be turned into device
    // coordinates.
    refresh(nullptr, true, 0);
    return;
  }
  setDrawFlags(kind);
  passEntitiesToDevice(&list, kind, inActiveView);
  setProperty(u"DrawDragging", false);
  setProperty(u"DrawSelection", false);
}

void OvGsLayout::showMarkerIcon(const OvGsMarkerData* marker, bool erase) {
  if (!isActiveLayout() || !marker || !m_surface) return;
  OvGsGeometryMarkerIconPtr icon = OvGsGeometryMarkerIcon::createObject();
  icon->setPosition(marker->position);
  static_cast<IOrvaDraw*>(m_surface)->drawDrawable(icon.get(), erase ? kErase : kPlain, false);
}

// The points are in the user coordinate system and are moved to world coordinates first. The line
// never enters the database, so drawDrawable treats it as transient.
void OvGsLayout::drawTransientLine(const OdGePoint3d& from, const OdGePoint3d& to, int colorIndex, bool highlight) {
  if (!isActiveLayout()) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  IOrvaServicesManager* services = manager->getOrvaServicesManager();
  if (!services) return;
  const OdGeMatrix3d toWorld = services->ucsToWorld();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(toWorld * from);
  line->setEndPoint(toWorld * to);
  if (colorIndex == -1) {
    OdCmColor current;
    // 7 stands when CECOLOR cannot be read or lies outside 0 to 257; a stored 300 therefore draws
    // in colour 7.
    current.setColorIndex(7);
    int32_t value = 0;
    if (IOrvaSysvarManager* vars = manager->sysVarMgr())
      if (vars->getInt(u"CECOLOR", value) == kRtNorm && value >= 0 && value <= 257) current.setColorIndex(OdInt16(value));
    line->setColor(current, true);
  } else {
    colorEntity(line.get(), OdInt16(colorIndex));
  }
  drawDrawable(line.get(), highlight ? kHighlighted : kDragged, false);
}

void OvGsLayout::drawTransientArc(int colorIndex, const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                  double startAngle, double endAngle, bool highlight) {
  if (!isActiveLayout()) return;
  IOrvaServicesManager* services = OvGsSystemManagerImpl::object()->getOrvaServicesManager();
  if (!services) return;
  const OdGeMatrix3d toWorld = services->ucsToWorld();
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(toWorld * center);
  // As a vector the normal takes only the rotation and scale of the matrix, not its translation;
  // normal() brings it back to unit length. The radius and angles are used as given.
  arc->setNormal((toWorld * normal).normal());
  arc->setRadius(radius);
  arc->setStartAngle(startAngle);
  arc->setEndAngle(endAngle);
  colorEntity(arc.get(), OdInt16(colorIndex));
  drawDrawable(arc.get(), highlight ? kHighlighted : kDragged, false);
}

void OvGsLayout::passPathToDevice(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>&, bool) {
  // The device draws a path by its drawables, each in its views.
  if (!m_device.isNull() && drawables) m_device->drawListDirect(drawables, kPlain);
}
void OvGsLayout::passEntitiesToDevice(const OvArray<OdGiDrawable*>* drawables, int kind, bool) {
  // The active-view flag has no effect on a list; only the single-drawable form below looks at it.
  if (!m_device.isNull()) m_device->drawListDirect(drawables, kind);
}
void OvGsLayout::passEntityToDevice(OdGiDrawable* drawable, int kind, bool inActiveView) {
  if (m_device.isNull()) return;
  if (OdGsView* view = activeViewOrNull(inActiveView)) m_device->drawDrawableInView(drawable, view, kind);
  else m_device->drawDirect(drawable, kind);
}

// ---------------------------------------------------------------- refresh, size, regeneration

void OvGsLayout::refresh(const OdGsDCRect* rect, bool notify, unsigned) {
  if (!isActiveLayout() || m_device.isNull() || m_layoutDevice.isNull()) return;
  try {
    if (rect) m_layoutDevice->invalidate(*rect);
    else m_layoutDevice->invalidate();
    if (notify) m_device->resetDevice();
    createViewportReactors();
    // The kit filters by a list of views; every update type here asks for all of them.
    const int before = m_layoutDevice->numViews();
    m_layoutDevice->update(const_cast<OdGsDCRect*>(rect));
    // Views the update made for viewport entities added since get their reactors at once, as in
    // refreshAsync, so that the layout finds them.
    if (m_layoutDevice->numViews() > before) createViewportReactors();
  } catch (const OdError&) {
  }
}

// Unlike refresh, it makes no viewport reactors unless the update adds views.
void OvGsLayout::refreshAsync(const OdGsDCRect* rect, bool notify) {
  if (!isActiveLayout() || m_device.isNull() || m_layoutDevice.isNull()) return;
  try {
    if (rect) m_layoutDevice->invalidate(*rect);
    else m_layoutDevice->invalidate();
    if (notify) m_device->resetDevice();
    const int before = m_layoutDevice->numViews();
    m_layoutDevice->updateAsync(const_cast<OdGsDCRect*>(rect));
    if (m_layoutDevice->numViews() > before) {
      createViewportReactors();
      // The second update takes in the views the first one made, now that createViewportReactors
      // has run for them.
      m_layoutDevice->updateAsync(const_cast<OdGsDCRect*>(rect));
    }
  } catch (const OdError&) {
  }
}

void OvGsLayout::resize(const OdGsDCRect& rect) {
  // The bare device is resized only when there is no layout helper around it.
  if (!m_layoutDevice.isNull()) m_layoutDevice->onSize(rect);
  else if (!m_device.isNull()) m_device->onSize(rect);
}

bool OvGsLayout::deviceOperation1(OdIntPtr) { return false; }

void OvGsLayout::fillBackground() {
  if (!isActiveLayout() || !m_surface || m_device.isNull()) return;
  const OdGsDCRect rect = m_surface->windowRect();
  if (!isEmpty(rect)) m_device->fillRect(rect, m_device->getBackgroundColor());
}

void OvGsLayout::setClearScreen(bool clear) {
  if (!isActiveLayout() || m_device.isNull() || m_device->properties().isNull()) return;
  setProperty(u"ClearScreen", clear);
  refresh(nullptr, true, 0);
}

// Handles a window size change. True means the layout was active and has its helper, even when the
// window rectangle is empty and nothing was resized or updated.
bool OvGsLayout::onResize() {
  if (!isActiveLayout() || m_layoutDevice.isNull()) return false;
  // A resize comes from the window: a layout object gone wrong must not end it.
  try {
    reloadPlotStyleTable();
  } catch (const OdError&) {
  }
  const OdGsDCRect rect = m_surface ? m_surface->windowRect() : OdGsDCRect();
  // An empty rectangle is not passed on, so the helper keeps its last size.
  if (!isEmpty(rect)) m_layoutDevice->onSize(rect);
  for (int i = 0; i < m_layoutDevice->numViews(); ++i)
    if (OdGsView* v = m_layoutDevice->viewAt(i)) v->invalidate();
  // The cached background is renewed before syncPalette here and in regenAll, redrawView and
  // redrawViewArea; keep that order when changing them.
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  syncPalette();
  if (!isEmpty(rect)) {
    m_layoutDevice->invalidate(rect);
    m_layoutDevice->update(nullptr);
  }
  return true;
}

// Invalidates nothing itself: it renews the palette and leaves it to the update to draw what needs
// drawing.
bool OvGsLayout::regenAll() {
  if (!isActiveLayout() || m_layoutDevice.isNull()) return false;
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  syncPalette();
  m_layoutDevice->update(nullptr);
  return true;
}

// The kit's views keep no viewport geometry apart from their drawing: invalidating the view drops it.
bool OvGsLayout::redrawView(OdGsView* view) {
  if (!isActiveLayout() || m_layoutDevice.isNull()) return false;
  // Null means the active view. If there is none, the palette is still renewed and the result is
  // true.
  if (!view) view = m_layoutDevice->activeView();
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  syncPalette();
  if (!view) return true;
  view->invalidate();
  m_layoutDevice->updateFiltered(&view, 1, nullptr);
  return true;
}

// Unlike redrawView, it does not invalidate the view first, and a null view is refused instead of
// standing for the active one.
bool OvGsLayout::redrawViewArea(OdGsView* view) {
  if (!isActiveLayout() || m_layoutDevice.isNull() || !view) return false;
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  syncPalette();
  m_layoutDevice->updateFiltered(&view, 1, nullptr);
  return true;
}

void OvGsLayout::eraseView(OdGsView* view) {
  if (!view || m_layoutDevice.isNull()) return;
  OdGsView* active = m_layoutDevice->activeView();
  if (view == active) {
    // Holds the view so that its pointer is still valid for removeViewportReactor after eraseView
    // lets go of it.
    OdGsViewPtr keep(view);
    m_layoutDevice->eraseView(view);
    // The last view keeps its reactor and leaves no active view.
    if (m_layoutDevice->numViews() > 0) {
      removeViewportReactor(view);
      m_layoutDevice->makeViewActive(m_layoutDevice->viewAt(0));
    } else {
      m_layoutDevice->makeViewActive(nullptr);
    }
  } else {
    // Holds the active view, which may be null, so that it can be made active again if erasing the
    // other view changed it.
    OdGsViewPtr keep(active);
    removeViewportReactor(view);
    m_layoutDevice->eraseView(view);
    m_layoutDevice->makeViewActive(keep.get());
  }
}

// ---------------------------------------------------------------- viewports and views

bool OvGsLayout::setActiveViewportById(const OdDbObjectId& viewportId) {
  if (m_layoutDevice.isNull()) return false;
  for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
    OdGsView* v = m_layoutDevice->viewAt(i);
    OdGsClientViewInfo info;
    v->clientViewInfo(info);
    // The first view showing this viewport is made active; without a match the active view stays
    // as it was and the result is false.
    if (info.viewportObjectId != viewportId.stub()) continue;
    m_layoutDevice->makeViewActive(v);
    return true;
  }
  return false;
}

bool OvGsLayout::setActiveViewportAtPoint(const OdGePoint2d& screenPoint) {
  if (m_layoutDevice.isNull()) return false;
  for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
    OdGsView* v = m_layoutDevice->viewAt(i);
    // Where viewports overlap, the one with the lowest view index wins.
    if (!v->pointInViewport(screenPoint)) continue;
    m_layoutDevice->makeViewActive(v);
    return true;
  }
  return false;
}

// The layout object keeps no active viewport of its own here: the active view's viewport is it.
OdDbObjectId OvGsLayout::activeViewportId() {
  // A missing helper or active view gives a null id, but a layout that cannot be opened throws to
  // the caller.
  if (m_layoutDevice.isNull()) return OdDbObjectId();
  OdDbLayoutPtr layout = m_layoutDevice->layoutId().safeOpenObject();
  OdGsView* view = m_layoutDevice->activeView();
  if (!view) return OdDbObjectId();
  OdGsClientViewInfo info;
  view->clientViewInfo(info);
  return OdDbObjectId(info.viewportObjectId);
}

// One id per view, in the order of views(), so an index fits both lists while the views stay the
// same. A view without a viewport adds a null id.
OdArray<OdDbObjectId> OvGsLayout::viewportIds() {
  OdArray<OdDbObjectId> ids;
  if (m_layoutDevice.isNull()) return ids;
  for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
    OdGsClientViewInfo info;
    m_layoutDevice->viewAt(i)->clientViewInfo(info);
    ids.append(OdDbObjectId(info.viewportObjectId));
  }
  return ids;
}

// The plain pointers hold no reference, so the list must not outlive a change of views.
OdArray<OdGsView*> OvGsLayout::views() {
  OdArray<OdGsView*> all;
  if (!m_layoutDevice.isNull())
    for (int i = 0; i < m_layoutDevice->numViews(); ++i) all.append(m_layoutDevice->viewAt(i));
  return all;
}

// Looks through the viewport reactors first, which needs no object to be opened. Failing that, the
// object must be a viewport entity or a viewport table record, whose view comes from its
// OdDbAbstractViewportData.
OdGsView* OvGsLayout::viewForViewport(const OdDbObjectId& viewportId) {
  if (viewportId.isNull()) return nullptr;
  for (const OvGsViewportReactorPtr& r : m_viewportReactors)
    if (r->viewportId() == viewportId && r->view()) return r->view();
  OdDbObjectPtr object = viewportId.openObject();
  if (object.isNull() || (!OdDbViewport::cast(object.get()).get() && !OdDbViewportTableRecord::cast(object.get()).get()))
    return nullptr;
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(object.get());
  return data.isNull() ? nullptr : data->gsView(object.get());
}

// Maps a view of the layout helper to the device's own view. The result is null when the
// underlying device is not an OvGsDevice.
OvGsView* OvGsLayout::deviceViewOf(const OdGsView* view) {
  if (m_layoutDevice.isNull() || !view) return nullptr;
  OvGsDevice* under = dynamic_cast<OvGsDevice*>(m_layoutDevice->underlyingDevice());
  return under ? under->viewOf(view) : nullptr;
}

// Turns world extents into a device rectangle by the active view's matrix. Throws eNotApplicable
// without an active view, so callers need a handler, as both erase branches have.
OdGsDCRect OvGsLayout::extentsToDeviceRect(const OdGeExtents3d& extents) {
  OdGsView* view = m_layoutDevice.isNull() ? nullptr : m_layoutDevice->activeView();
  if (!view) throw OdError(eNotApplicable);
  OdGeExtents3d e = extents;
  e.transformBy(view->worldToDeviceMatrix());
  return OdGsDCRect(toDevice(e.minPoint().x), toDevice(e.maxPoint().x), toDevice(e.minPoint().y),
                    toDevice(e.maxPoint().y));
}

// ---------------------------------------------------------------- plot styles

namespace {

// The file of a style sheet: the host's plot-style folder (the first of its folders) and the name's last
// component only, so a name a drawing carries cannot reach a file outside the folder.
OdString styleSheetPath(const OdString& styleSheet) {
  IOrvaInterfaces* interfaces = OvGsSystemManagerImpl::object()->getIOrvaInterfaces();
  IOrvaMainInternal* main = interfaces ? interfaces->getMainInternalInterface() : nullptr;
  IOrvaFilePreferences* prefs = main ? main->filePreferences() : nullptr;
  std::u16string folder = prefs && prefs->printStylePath() ? prefs->printStylePath() : u"";
  // A list such as C:\a;C:\b keeps C:\a; without a semicolon find gives npos and the whole text
  // stays.
  folder = folder.substr(0, folder.find(u';'));
  std::u16string name(styleSheet.c_str());
  // Both slashes and the colon cut: sub\plain.ctb and C:plain.ctb both become plain.ctb.
  if (size_t cut = name.find_last_of(u"\\/:"); cut != std::u16string::npos) name = name.substr(cut + 1);
  // A name ending in a separator is empty by now. The empty result tells the callers there is no
  // sheet to load.
  if (name.empty() || name == u"." || name == u"..") return OdString();
  return OdString((folder + u"\\" + name).c_str());
}

OdStreamBufPtr openStyleSheet(const OdString& path) {
  return odrxSystemServices()->createFile(path, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
}

// The host's text for a style sheet that is not there, then the command line's own text again.
void reportMissingStyleSheet(const OdString& path) {
  IOrvaInterfaces* interfaces = OvGsSystemManagerImpl::object()->getIOrvaInterfaces();
  IOrvaIOManager* io = interfaces ? interfaces->getIOManagerInterface() : nullptr;
  if (!io) return;
  std::u16string format;
  PvPrompts::getPrompt(format, 34646, u"ORVARES", 0, true, u"Plot style table %s not found.");
  const size_t at = format.find(u"%s");
  // The placeholder is replaced by hand, so a host text without %s is printed unchanged and other
  // percent signs have no effect.
  const std::u16string text = at == std::u16string::npos ? format : format.replace(at, 2, path.c_str());
  io->printMessage((text + u"\n").c_str());
  std::u16string commandLine;
  IOrvaSysvarManager* vars = interfaces->getSysvarManagerInterface();
  if (vars && vars->getString(u"CMDLNTEXT", commandLine) == kRtNorm) io->printMessage((commandLine + u" ").c_str());
}

}  // namespace

// Gives the context the style sheet named by the plot settings, or by the active layout when none
// are passed. A context that already has plot styles is left alone unless force is set.
void OvGsLayout::loadPlotStyleTable(OdGiContextForDbDatabase* context, OdRxObject* plotSettings, bool force) {
  OdDbDatabase* db = m_surface ? m_surface->database() : nullptr;
  if (!context || !db || (context->plotStyleType() != OdGiContextForDbDatabase::kPsNone && !force)) return;
  OdDbPlotSettingsPtr settings;
  OdDbObjectPtr keep;
  if (plotSettings) {
    settings = OdDbPlotSettings::cast(plotSettings);
  } else {
    OdDbBlockTableRecordPtr block = db->getActiveLayoutBTRId().safeOpenObject();
    keep = block->getLayoutId().safeOpenObject();
    settings = OdDbLayout::cast(keep.get());
  }
  if (settings.isNull()) return;
  // While plotting, the plot flag decides; on screen, showPlotStyles does.
  if (!(context->isPlotGeneration() ? (settings->plotFlags() & OdDbPlotSettings::kPlotPlotStyles) != 0
                                    : settings->showPlotStyles()))
    return;
  const OdString sheet = settings->getCurrentStyleSheet();
  if (sheet.isEmpty()) return;
  const OdString path = styleSheetPath(sheet);
  if (path.isEmpty()) return;
  try {
    OdStreamBufPtr stream = openStyleSheet(path);
    context->loadPlotStyleTable(stream.get());
  } catch (const OdError& e) {
    // Only a file that cannot be opened is reported. Other errors are dropped, and the context
    // keeps the styles it had.
    if (e.code() == eCantOpenFile) reportMissingStyleSheet(path);
  }
}

// Loads the layout's sheet again on a resize whatever the context holds, without the plot-style
// test that stops loadPlotStyleTable.
void OvGsLayout::reloadPlotStyleTable() {
  if (IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr()) {
    int32_t tilemode = 1;
    // Only a readable, non-zero TILEMODE, which means model space, returns here.
    if (vars->getInt(u"TILEMODE", tilemode) == kRtNorm && tilemode != 0) return;
  }
  if (m_layoutDevice.isNull() || m_giContext.isNull()) return;
  OdDbObjectPtr object = m_layoutDevice->layoutId().safeOpenObject();
  OdDbLayoutPtr layout = object;  // another class is the class error
  if (!m_surface || !m_surface->database()) return;
  const OdString sheet = layout->getCurrentStyleSheet();
  const OdString path = sheet.isEmpty() ? OdString() : styleSheetPath(sheet);
  if (!layout->showPlotStyles() || path.isEmpty()) {
    // A null stream clears the table, so styles turned off in the layout disappear from the
    // context too.
    m_giContext->loadPlotStyleTable(nullptr);
    return;
  }
  // If the file cannot be read, the present table stays and nothing is printed.
  if (!odrxSystemServices()->accessFile(path, Oda::kFileRead)) return;
  try {
    OdStreamBufPtr stream = openStyleSheet(path);
    m_giContext->loadPlotStyleTable(stream.get());
  } catch (const OdError&) {
  }
}

// ---------------------------------------------------------------- device forwarders and properties

// The device interface has no operations of these roles: their answers without a device stand.
OdString OvGsLayout::deviceString(unsigned, unsigned) { return OdString(); }
OdIntPtr OvGsLayout::deviceOperation2() { return 0; }
bool OvGsLayout::deviceOperation3() { return true; }
void OvGsLayout::deviceOperation4(OdIntPtr, OdIntPtr) {}
void OvGsLayout::deviceOperation5() {}
void OvGsLayout::deviceOperation6(OdIntPtr) {}
OdIntPtr OvGsLayout::deviceOperation7() { return 0; }
OdIntPtr OvGsLayout::deviceOperation8() { return 0; }
void OvGsLayout::deviceOperation9(double) {}
void OvGsLayout::setDebugInfo(unsigned info) {
  if (!m_device.isNull()) m_device->setDebugInfo(info);
}

long OvGsLayout::createBlockTableCaches(OdGsView*, OdDbDatabase* database) {
  if (!m_device.isNull()) m_device->createBlockTableCaches(database);
  // The result is the clock() value at the end of the call, not a status; the view is not used.
  return long(clock());
}

// On a device without this property the call has no effect and softwareHLR answers false.
void OvGsLayout::setSoftwareHLR(bool on) { setProperty(u"EnableSoftwareHLR", on); }
bool OvGsLayout::softwareHLR() { return boolProperty(u"EnableSoftwareHLR"); }
void OvGsLayout::setDiscardBackFaces(bool on) { setProperty(u"DiscardBackFaces", on); }
bool OvGsLayout::discardBackFaces() { return boolProperty(u"DiscardBackFaces"); }
// 0 stands for no device, no such property, a value that is not a variant, and a stored zero
// alike.
OdInt64 OvGsLayout::offscreenDC() {
  OdRxDictionaryPtr props = m_device.isNull() ? OdRxDictionaryPtr() : m_device->properties();
  if (props.isNull() || !props->has(OdString(u"OffscreenHDC"))) return 0;
  OdRxVariantPtr v = OdRxVariant::cast(props->getAt(OdString(u"OffscreenHDC")).get());
  return v.isNull() ? 0 : v->getInt64();
}
// The result is 0 whether or not the device has the property.
OdIntPtr OvGsLayout::setInJig(bool inJig) {
  setProperty(u"InJig", inJig);
  return 0;
}
