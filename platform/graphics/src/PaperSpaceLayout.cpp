// The paper-space layout: a sheet's overall view and its viewport views, the colour behind the paper,
// the viewport borders, the active view, viewports found by screen point, their reactors, the UCS icon of
// the kind the active view wants, and drawing requests passed to the device with the right view.
#include <cstdlib>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "GsBase.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurface.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"

namespace {
// The system variable manager's reads count as successful only when they return this code, and
// each caller here has a fallback value for any other result.
constexpr int32_t kRtNorm = 5100;
// Sheet colour used when the system variables cannot be read or do not ask for a colour of their
// own.
const ODCOLORREF kSheetGrey = ODRGB(173, 174, 173);

// Unpacks the stored integer through OdCmColor, which turns it into red, green and blue whatever
// way the colour is encoded in it.
ODCOLORREF colorRefOf(int32_t value) {
  OdCmColor color;
  color.setColor(OdUInt32(value));
  return ODRGB(color.red(), color.green(), color.blue());
}

// The viewport a view shows (its client view information names it).
OdDbObjectId viewportOf(const OdGsView* view) {
  // The view fills the information block with a raw object stub, and the id is built from it. A
  // view that names no viewport gives a null id, so callers either test for null or open with
  // safeOpenObject, which throws on it.
  OdGsClientViewInfo info;
  view->clientViewInfo(info);
  return OdDbObjectId(info.viewportObjectId);
}
}  // namespace

OvGsPaperSpaceLayout::~OvGsPaperSpaceLayout() {
  m_firstViewportView.release();
  m_ucsIcon.release();
}

// ---------------------------------------------------------------- paper views

OdGsPaperLayoutHelper* OvGsPaperSpaceLayout::paperHelper() {
  // The result is a bare pointer: the smart pointer made by the cast is gone on return, and
  // m_layoutDevice alone keeps the helper alive. Null comes back when there is no device or when
  // the device is not a paper layout helper, so callers test it first.
  return m_layoutDevice.isNull() ? nullptr : OdGsPaperLayoutHelper::cast(m_layoutDevice.get()).get();
}

OdGsViewPtr OvGsPaperSpaceLayout::overallView() {
  OdGsPaperLayoutHelper* helper = paperHelper();
  return helper ? OdGsViewPtr(helper->overallView()) : OdGsViewPtr();
}

// The overall view stands for the paper itself, so any other active view means that the user works
// inside a viewport. With no helper and no active view both sides are null and the answer is
// false.
bool OvGsPaperSpaceLayout::isModelSpaceViewportActive() { return activeView().get() != overallView().get(); }

// Searches once and then answers from m_firstViewportView. The search starts only when the helper
// has more views than addViewportView has counted: with 2 counted views, a helper holding 3 is
// searched and one holding 2 is not. The overall view is passed over, and the first remaining view
// whose viewport has number 1 is kept. A view without a readable viewport makes safeOpenObject
// throw, so callers that must not fail wrap the call.
OdGsView* OvGsPaperSpaceLayout::firstViewportView() {
  OdGsPaperLayoutHelper* helper = paperHelper();
  if (m_firstViewportView.isNull() && helper && helper->numViews() > m_viewportViewCount) {
    OdGsView* overall = helper->overallView();
    for (int i = 0; i < helper->numViews(); ++i) {
      OdGsView* view = helper->viewAt(i);
      if (view == overall) continue;
      OdDbViewportPtr viewport = viewportOf(view).safeOpenObject();  // another class is the class error
      if (viewport->number() != 1) continue;
      m_firstViewportView = view;
      break;
    }
  }
  return m_firstViewportView.get();
}

bool OvGsPaperSpaceLayout::isFirstViewportView(OdGsView* view) {
  return view != overallView().get() && view == firstViewportView();
}

// Paper views are the overall view and the view of viewport number 1. Border drawing and hit
// testing leave both out, because neither is a viewport that the user picks on the sheet.
bool OvGsPaperSpaceLayout::isPaperView(OdGsView* view) {
  return view == overallView().get() || view == firstViewportView();
}

// ---------------------------------------------------------------- paper colour

ODCOLORREF OvGsPaperSpaceLayout::sheetBackground() {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  int32_t paper = 1, color = 0;
  // The chosen colour counts only when PSPACEPAPER was read and is 0. The tests stop at the first
  // failure, so PSPACEPCOLOR is not even read while the paper is shown, and the grey is returned.
  if (vars && vars->getInt(u"PSPACEPAPER", paper) == kRtNorm && paper == 0 &&
      vars->getInt(u"PSPACEPCOLOR", color) == kRtNorm)
    return colorRefOf(color);
  return kSheetGrey;
}

ODCOLORREF OvGsPaperSpaceLayout::backgroundColor() {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  int32_t value = 255;
  // The default is set again after a failed read, since the call may have written to value before
  // failing.
  if (!vars || vars->getInt(u"PSPACEPCOLOR", value) != kRtNorm) value = 255;
  OdCmColor color;
  color.setColor(OdUInt32(value));
  const OdInt16 index = color.colorIndex();
  // Only colours whose index lies in 1 to 255 are turned into RGB. An index such as 0 or 256 names
  // no palette entry of its own and gives 0, which is black.
  if (index < 1 || index > 255) return 0;
  return ODRGB(color.red(), color.green(), color.blue());
}

// The palette is synchronised even without a layout device. After that, two colours are set
// separately: the device takes sheetBackground, which depends on PSPACEPAPER, while the drawing
// context takes PSPACEPCOLOR whenever it can be read. With PSPACEPAPER at 1 the device is
// therefore grey, and the context still gets the chosen colour.
void OvGsPaperSpaceLayout::updateBackground() {
  syncPalette();
  if (m_layoutDevice.isNull()) return;
  m_layoutDevice->setBackgroundColor(sheetBackground());
  ODCOLORREF palette = kSheetGrey;
  if (IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr()) {
    int32_t value = 0;
    if (vars->getInt(u"PSPACEPCOLOR", value) == kRtNorm) palette = colorRefOf(value);
  }
  if (!m_giContext.isNull()) m_giContext->setPaletteBackground(palette);
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  // What the views have already drawn was made against the old background, so each view of the
  // underlying device is marked for redrawing.
  if (OdGsDevice* under = m_layoutDevice->underlyingDevice())
    for (int i = 0; i < under->numViews(); ++i) under->viewAt(i)->invalidate();
}

// ---------------------------------------------------------------- views and reactors

bool OvGsPaperSpaceLayout::setupViews() {
  // Opening a viewport can throw. The catch turns that into false, so the caller learns of the
  // failure by the result and not by an exception. Settings made before the throw stay in place.
  try {
    OdGsPaperLayoutHelper* helper = paperHelper();
    if (!helper) return false;
    helper->setBackgroundColor(sheetBackground());
    syncPalette();
    OdGsView* overall = helper->overallView();
    // The flag goes to this system's own view behind the helper's view. The device is told
    // separately which view is the overall one.
    if (OvGsView* own = deviceViewOf(overall)) own->setIsOverallView(true);
    if (!m_device.isNull()) m_device->setOverallView(overall);
    for (int i = 0; i < helper->numViews(); ++i) {
      OdGsView* view = helper->viewAt(i);
      const OdDbObjectId id = viewportOf(view);
      if (id.isNull()) continue;  // a sheet without viewport entities shows its paper alone
      OdDbViewportPtr viewport = id.safeOpenObject(OdDb::kForWrite);
      // Only the viewport of the overall view is changed below. The others have merely been opened
      // for writing, which throws if an id cannot be opened as a viewport.
      if (view != overall) continue;
      viewport->setUcsIconVisible();
      viewport->setUcsIconAtCorner();
      OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(viewport.get());
      // Clears the view recorded for the overall viewport. redrawView asks for this record and,
      // when it gets none, updates the overall view directly.
      if (!data.isNull()) data->setGsView(viewport.get(), nullptr);
    }
    return createViewportReactors();
  } catch (...) {
    return false;
  }
}

// Gives each view with a viewport one reactor, except the view of viewport number 1. It can be
// called again after views were added: a viewport whose id is already in m_viewportReactors is
// skipped, so no viewport is followed twice by this route. The overall view is not skipped.
bool OvGsPaperSpaceLayout::createViewportReactors() {
  try {
    OdGsPaperLayoutHelper* helper = paperHelper();
    if (!helper) return false;
    for (int i = 0; i < helper->numViews(); ++i) {
      OdGsView* view = helper->viewAt(i);
      if (!view) continue;
      const OdDbObjectId id = viewportOf(view);
      if (id.isNull()) continue;
      OdDbViewportPtr viewport = id.safeOpenObject(OdDb::kForWrite);
      if (isFirstViewportView(view)) continue;
      bool followed = false;
      for (const OvGsViewportReactorPtr& r : m_viewportReactors) followed = followed || r->viewportId() == id;
      if (followed) continue;
      addViewportReactor(static_cast<OvGsViewportReactor*>(
          createPaperViewportReactor(this, view, viewport.get(), helper).get()));
    }
    return true;
  } catch (...) {
    return false;
  }
}

OdGsViewPtr OvGsPaperSpaceLayout::addViewportView(OdDbObject* object) {
  OdDbViewport* viewport = OdDbViewport::cast(object).get();
  if (!viewport) return OdGsViewPtr();
  try {
    OdGsPaperLayoutHelper* helper = paperHelper();
    if (!helper) return OdGsViewPtr();
    // Taken before the new view is added, because adding it may change the active view, and both
    // the test for model space and the old border need the earlier state.
    OdGsViewPtr oldActive = activeView();
    OdGsView* overall = helper->overallView();
    const bool msActive = oldActive.get() != overall;
    OdGsViewPtr view = helper->addViewportView(viewport);
    // With the paper active before the call, the paper is made active again, even when no view was
    // created.
    if (!msActive) helper->makeViewActive(overall);
    if (view.isNull()) return OdGsViewPtr();
    // firstViewportView compares this count with the helper's number of views, so it has to follow
    // the views added here.
    ++m_viewportViewCount;
    view->setViewportBorderVisibility(true);
    // Border width 2 marks an inactive viewport and 5 the active one, the same pair that
    // setActiveView and updateViewportBorders use.
    int width = 2;
    if (helper->activeView() == view.get() && msActive) {
      width = 5;
      // The new view has taken over from another viewport. The layout must record the new active
      // viewport, and the old view's border is thinned to 2 while its colour is kept. If the
      // layout cannot be opened, the count is taken back and a null view is returned.
      if (oldActive.get() != view.get()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(layoutId().openObject(OdDb::kForWrite));
        if (layout.isNull()) {
          --m_viewportViewCount;
          return OdGsViewPtr();
        }
        layout->setActiveViewportId(viewport->objectId());
        if (!oldActive.isNull()) {
          ODCOLORREF color = 0;
          int oldWidth = 0;
          oldActive->getViewportBorderProperties(color, oldWidth);
          if (oldWidth != 2) oldActive->setViewportBorderProperties(color, 2);
        }
      }
    }
    view->setViewportBorderProperties(borderColorOf(viewport), width);
    addViewportReactor(static_cast<OvGsViewportReactor*>(
        createPaperViewportReactor(this, view.get(), viewport, helper).get()));
    return view;
  } catch (...) {
    return OdGsViewPtr();
  }
}

// A viewport's border colour: the palette entry of its colour index; by layer, its layer's index; by
// block (or a layer that cannot be read), entry 7.
ODCOLORREF OvGsPaperSpaceLayout::borderColorOf(const OdDbViewport* viewport) {
  const OdUInt32* palette = borderPalette();
  int index = viewport->colorIndex();
  // Index 256 means by layer. The absolute value makes a negative layer index usable: a layer with
  // -3 gives entry 3. In the return below, whatever falls outside 1 to 255 takes entry 7, so 0 (by
  // block) gives 7 and the palette is not read out of range.
  if (index == 256) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(viewport->layerId().openObject());
    index = layer.isNull() ? 7 : std::abs(int(layer->colorIndex()));
  }
  return odgsColorRef(palette[index >= 1 && index <= 255 ? index : 7]);
}

// Switches the active view and keeps borders and reactors in step. Nothing happens if the view is
// already active. The reactors hear of the old view while it is still active and of the new one
// only once the switch has succeeded; if makeViewActive throws, no viewMadeActive is sent.
void OvGsPaperSpaceLayout::setActiveView(OdGsView* view) {
  OdGsPaperLayoutHelper* helper = paperHelper();
  if (!helper) return;
  OdGsView* current = helper->activeView();
  if (current == view) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  if (current)
    for (int i = 0; i < manager->numOfReactors(); ++i) manager->getReactor(i)->viewWillBeInactive(current);
  // Both borders take palette entry 7 here, whereas updateViewportBorders gives each viewport its
  // own colour.
  const ODCOLORREF c = odgsColorRef(borderPalette()[7]);
  OdGsView* overall = helper->overallView();
  if (current && current != overall) {
    current->setViewportBorderVisibility(false);
    current->setViewportBorderProperties(c, 2);
  }
  try {
    helper->makeViewActive(view);
  } catch (...) {
    return;
  }
  // The overall view has no border to show, so making the paper active only hides the border of
  // the viewport that was left.
  if (view && view != overall) {
    view->setViewportBorderVisibility(true);
    view->setViewportBorderProperties(c, 5);
  }
  for (int i = 0; i < manager->numOfReactors(); ++i) manager->getReactor(i)->viewMadeActive(view);
}

void OvGsPaperSpaceLayout::updateViewportBorders() {
  OdGsPaperLayoutHelper* helper = paperHelper();
  // A single view can only be the paper, which has no borders to bring up to date.
  if (!helper || helper->numViews() < 2) return;
  OdGsView* active = helper->activeView();
  for (int i = 0; i < helper->numViews(); ++i) {
    OdGsView* view = helper->viewAt(i);
    OdDbViewportPtr viewport = viewportOf(view).safeOpenObject();  // another class is the class error
    const ODCOLORREF color = borderColorOf(viewport.get());
    // Tested before the active view, so that the paper gets no border even when it is the active
    // view.
    if (isPaperView(view)) {
      view->setViewportBorderVisibility(false);
    } else if (view == active) {
      view->setViewportBorderVisibility(true);
      view->setViewportBorderProperties(color, 5);
    } else {
      view->setViewportBorderVisibility(false);
      view->setViewportBorderProperties(color, 2);
    }
  }
}

// ---------------------------------------------------------------- points and numbers

OdDbObjectId OvGsPaperSpaceLayout::viewportAtPoint(const OdGePoint2d& screenPoint) {
  try {
    OdGsPaperLayoutHelper* helper = paperHelper();
    if (!helper) return OdDbObjectId();
    // Runs from the last view to the first, so where viewports overlap the later one wins: if
    // views 2 and 3 both contain the point, the viewport of view 3 is returned. Any exception ends
    // in a null id, just as a miss does.
    for (int i = helper->numViews() - 1; i >= 0; --i) {
      OdGsView* view = helper->viewAt(i);
      if (isPaperView(view) || !view->pointInViewport(screenPoint)) continue;
      return viewportOf(view);
    }
  } catch (...) {
  }
  return OdDbObjectId();
}

// Collects every viewport under the point, in view order and thus opposite to the search in
// viewportAtPoint. The ids are appended without clearing the array, and the result tells whether
// it holds anything, so pass an empty array to learn about this point alone.
bool OvGsPaperSpaceLayout::viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) {
  try {
    if (OdGsPaperLayoutHelper* helper = paperHelper())
      for (int i = 0; i < helper->numViews(); ++i) {
        OdGsView* view = helper->viewAt(i);
        if (isPaperView(view) || !view->pointInViewport(screenPoint)) continue;
        ids.append(viewportOf(view));
      }
    return !ids.isEmpty();
  } catch (...) {
    return false;
  }
}

// Searches the reactors, not the helper's views, so a viewport that no reactor follows is not
// found and gives a null view.
OdGsViewPtr OvGsPaperSpaceLayout::viewOfViewport(int viewportNumber) {
  for (const OvGsViewportReactorPtr& reactor : m_viewportReactors) {
    OdDbViewportPtr viewport = reactor->viewportId().safeOpenObject();  // another class is the class error
    if (viewport->number() == viewportNumber) return OdGsViewPtr(reactor->view());
  }
  return OdGsViewPtr();
}

// ---------------------------------------------------------------- UCS icon

void OvGsPaperSpaceLayout::updateUcsIcon(bool currentViewOnly) {
  if (isModelSpaceViewportActive()) {
    // An icon is replaced only when there is none or when it is of the kind for the other space;
    // otherwise the same object serves call after call.
    if (m_ucsIcon.isNull() || m_ucsIcon->iconKind() == 1) m_ucsIcon = OvGsModelSpaceUcsIcon::createObject().get();
    // With a viewport active, a request for all views sends the icon to the overall view and the
    // first viewport's view and ends there. Other requests go on to the common drawing call at the
    // end.
    if (!currentViewOnly) {
      OdArray<OdGsView*> views;
      if (OdGsView* overall = overallView().get()) views.append(overall);
      if (OdGsView* first = firstViewportView()) views.append(first);
      passDrawableToViews(m_ucsIcon.get(), kPlain, views);
      return;
    }
  } else if (m_ucsIcon.isNull() || m_ucsIcon->iconKind() == 0) {
    m_ucsIcon = OvGsPaperSpaceUcsIcon::createObject().get();
  }
  drawDrawable(m_ucsIcon.get(), kPlain, true);
}

// ---------------------------------------------------------------- redraw

void OvGsPaperSpaceLayout::refreshRect(const OdGsDCRect* rect) {
  if (!isActiveLayout()) return;
  // A second reference keeps the device alive during the refresh, should m_layoutDevice be
  // replaced meanwhile.
  OdGsLayoutHelperPtr hold = m_layoutDevice;
  refresh(rect, true, 0);
  updateUcsIcon(false);
}

// A null view means the active one. The view is invalidated first, so that the refresh of its
// rectangle draws it anew. False means that nothing was done: the layout is not active, or it has
// no device or no view.
bool OvGsPaperSpaceLayout::redrawView(OdGsView* view) {
  if (!isActiveLayout() || m_layoutDevice.isNull()) return false;
  OdGsViewPtr target = view ? OdGsViewPtr(view) : activeView();
  if (target.isNull()) return false;
  OdGsDCRect rect;
  target->getViewport(rect);
  if (target.get() == overallView().get()) {
    OdDbLayoutPtr layout = layoutId().safeOpenObject();
    OdDbViewportPtr overall = layout->overallVportId().safeOpenObject();
    OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(overall.get());
    // The overall viewport may have a view recorded other than the target. If so, that view is
    // invalidated and the target's rectangle refreshed, with the icon. Without one, the target
    // alone is updated through the filter, and refreshRect with its icon update is not called.
    OdGsView* shown = data.isNull() ? nullptr : data->gsView(overall.get());
    if (shown) {
      shown->invalidate();
      refreshRect(&rect);
    } else {
      target->invalidate();
      OdGsView* one = target.get();
      m_layoutDevice->updateFiltered(&one, 1, nullptr);
    }
    return true;
  }
  target->invalidate();
  refreshRect(&rect);
  return true;
}

// Refreshes the rectangle of the view like redrawView but without invalidating the view first, so
// no redraw of its contents is asked for.
bool OvGsPaperSpaceLayout::redrawViewArea(OdGsView* view) {
  if (!isActiveLayout() || m_layoutDevice.isNull()) return false;
  OdGsViewPtr target = view ? OdGsViewPtr(view) : activeView();
  if (target.isNull()) return false;
  OdGsDCRect rect;
  target->getViewport(rect);
  refreshRect(&rect);
  return true;
}

// ---------------------------------------------------------------- device forwarding

void OvGsPaperSpaceLayout::drawEntity(OdDbObject*, bool) {}

// The device of this system draws into one view at a time: a drawing for every view of a sheet with a
// model-space viewport active goes to the overall view, else to the active view.
OdGsView* OvGsPaperSpaceLayout::forwardingView(bool currentViewOnly) {
  if (!currentViewOnly && isModelSpaceViewportActive()) return overallView().get();
  return activeView().get();
}

void OvGsPaperSpaceLayout::passEntityToDevice(OdGiDrawable* drawable, int kind, bool currentViewOnly) {
  if (!isActiveLayout() || m_device.isNull() || !drawable) return;
  if (OdGsView* view = forwardingView(currentViewOnly)) m_device->drawDrawableInView(drawable, view, kind);
}

void OvGsPaperSpaceLayout::passEntitiesToDevice(const OvArray<OdGiDrawable*>* drawables, int kind,
                                                bool currentViewOnly) {
  if (!isActiveLayout() || m_device.isNull() || !drawables) return;
  // The view is chosen once for the whole list, so all its drawables land in the same view.
  OdGsView* view = forwardingView(currentViewOnly);
  if (!view) return;
  for (OdGiDrawable* drawable : *drawables) m_device->drawDrawableInView(drawable, view, kind);
}

// The ids are not used: the path's drawables are drawn as plain ones.
void OvGsPaperSpaceLayout::passPathToDevice(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>&,
                                            bool currentViewOnly) {
  passEntitiesToDevice(drawables, kPlain, currentViewOnly);
}

void OvGsPaperSpaceLayout::passDrawableToViews(OdGiDrawable* drawable, int kind, const OdArray<OdGsView*>& views) {
  if (!isActiveLayout() || m_device.isNull() || !drawable) return;
  for (OdGsView* view : views) m_device->drawDrawableInView(drawable, view, kind);
}

bool OvGsPaperSpaceLayout::drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen) {
  // With the paper active the base class draws the given block. With a viewport active the block
  // argument is not used, and the model space of the context's database is drawn in its place.
  if (!isModelSpaceViewportActive()) return OvGsLayout::drawBlockInActiveView(block, regen);
  OdGsView* active = activeView().get();
  if (!active || m_giContext.isNull() || !m_giContext->getDatabase()) return false;
  OvGsView* view = deviceViewOf(active);
  return view && view->drawBlock(m_giContext->getDatabase()->getModelSpaceId().stub(), regen);
}
