// The model-space layout: one view per viewport record, the active one with a thick border, the
// lineweight table of each view, background and palette, and viewports found by screen point.
#include <algorithm>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "GsBase.h"
#include "OrvaCommon.h"
#include "OvGsDrawingSurface.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "RxVariant.h"
#include "ui/gdi.h"
#include "ui/user.h"

namespace {
// Pixels per unit of the display scale of each standard lineweight, in ascending order.
constexpr double kLineweightFactors[24] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 8, 10, 10, 12, 14, 16, 18, 20, 20, 24, 26, 28, 30, 30};

}  // namespace

// The contrast colour of the background, entry 7 of the border palette.
ODCOLORREF OvGsModelSpaceLayout::borderColor() { return odgsColorRef(borderPalette()[7]); }

// Builds one byte per standard lineweight, rounded to the nearest whole number by the added 0.5.
// At scale 0.3, factor 14 gives 4.7 and is stored as 4, while factor 16 gives 5.3 and is stored as
// 5. At scale 10, factor 30 gives 300.5 and is held at 255.
OdArray<OdUInt8> OvGsModelSpaceLayout::lineweightTable(double scale) {
  OdArray<OdUInt8> table;
  table.reserve(24);
  for (double k : kLineweightFactors) {
    // Past 255 a byte would wrap and the heaviest lines would show thin.
    const double pixels = std::clamp(k * scale + 0.5, 0.0, 255.0);
    table.append(OdUInt8(pixels));
  }
  return table;
}

// Both entry points share makeViewportView; this one also puts the model space block into the new
// view, the next one leaves the view without it.
OdGsViewPtr OvGsModelSpaceLayout::addViewportView(OdDbObject* viewport) { return makeViewportView(viewport, true); }
OdGsViewPtr OvGsModelSpaceLayout::insertViewportView(OdDbObject* viewport) { return makeViewportView(viewport, false); }

// Creates a view for a viewport record, adds it to the device, copies the record's settings, makes
// it active and ties it to the record through a reactor. Null comes back for an object of another
// class, a missing device or any exception on the way, so callers must test the result.
OdGsViewPtr OvGsModelSpaceLayout::makeViewportView(OdDbObject* viewport, bool addModelSpace) {
  OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport).get();
  if (!record) return OdGsViewPtr();
  try {
    OdGsLayoutHelperPtr helper = m_layoutDevice;
    if (helper.isNull()) return OdGsViewPtr();
    if (!helper->layoutId().isNull()) OdDbLayoutPtr layout = helper->layoutId().safeOpenObject();
    OdGiContextForDbDatabasePtr context = helper->userGiContext();  // another class is the class error
    OdDbDatabase* db = context->getDatabase();

    OdGsClientViewInfo info;
    // Both numbers come from the view count before the new view is added: the first view gets 2
    // and 1, the fourth gets 5 and 4.
    info.viewportId = OdUInt32(helper->numViews() + 2);
    info.acadWindowId = helper->numViews() + 1;
    // This stored id is the way back from view to record; setupViews and viewportAtPoint read it
    // again.
    info.viewportObjectId = record->objectId().stub();

    bool lineweights = false;
    OdArray<OdUInt8> table;
    // When plotting, or without a database, the table stays empty and the flag false, which leads
    // to the zero-scale branch further down.
    if (!context->isPlotGeneration() && db) {
      lineweights = db->getLWDISPLAY();
      table = lineweightTable(db->getLWDISPSCALE());
    }

    OdGsViewPtr view = helper->createView(&info, false);
    if (view.isNull()) return OdGsViewPtr();
    helper->addView(view.get());
    OdRxDictionaryPtr props = helper->properties();
    if (!props.isNull() && props->has(OdString(u"WindowHWND"))) {
      OdRxVariantPtr handle = OdRxVariant::cast(props->getAt(OdString(u"WindowHWND")).get());
      // The window handle is kept in the device properties as a 64-bit integer, wide enough for a
      // pointer. Without a usable value the resize is skipped.
      HWND window = handle.isNull() ? nullptr : reinterpret_cast<HWND>(intptr_t(handle->getInt64()));
      RECT r{};
      // Bottom is passed as the lower y and top as the upper one, because window y runs downwards:
      // an 800 by 600 client area gives x 0 to 800 and y 600 to 0.
      if (window && GetClientRect(window, &r)) helper->onSize(OdGsDCRect(r.left, r.right, r.bottom, r.top));
    }
    // The throw goes no further than the catch below, which turns it into a null result.
    if (!ovgsCopyViewportView(view.get(), record))
      throw OdError_NotThatKindOfClass(record->isA(), OdDbViewportTableRecord::desc());
    if (addModelSpace && db) {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      view->add(space.get(), helper->gsModel());
    }
    // The view must already be on the device here, since the device is asked to activate it.
    setActiveView(view.get());
    // The count passed must match the table length, as the call gets only a bare pointer.
    if (lineweights) view->setLineweightEnum(24, table.asArrayPtr());
    else view->setLineweightToDcScale(0.0);
    OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(record);
    if (!data.isNull()) data->setGsView(record, nullptr);
    addViewportReactor(
        static_cast<OvGsViewportReactor*>(createModelViewportReactor(this, view.get(), record, helper.get()).get()));
    return view;
  } catch (...) {
    return OdGsViewPtr();
  }
}

// Links views already on the device to their records, as makeViewportView does for a new one. The
// first record that fails to open ends the loop with false; views before it keep their reactors.
bool OvGsModelSpaceLayout::setupViews() {
  try {
    m_layoutDevice->setBackgroundColor(backgroundColor());
    for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
      OdGsClientViewInfo info;
      m_layoutDevice->viewAt(i)->clientViewInfo(info);
      OdDbViewportTableRecordPtr record = OdDbObjectId(info.viewportObjectId).safeOpenObject(OdDb::kForWrite);
      OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(record.get());
      if (!data.isNull()) data->setGsView(record.get(), nullptr);
      addViewportReactor(static_cast<OvGsViewportReactor*>(
          createModelViewportReactor(this, m_layoutDevice->viewAt(i), record.get(), m_layoutDevice.get()).get()));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Switches the active view in a fixed order: reactors hear of the old view while it is still
// active, then the device switches, then reactors hear of the new one. Asking for the current view
// does nothing, so no reactor is told twice.
void OvGsModelSpaceLayout::setActiveView(OdGsView* view) {
  if (!view || m_layoutDevice.isNull()) return;
  OdGsView* current = m_layoutDevice->activeView();
  if (current == view) return;
  const ODCOLORREF c = borderColor();
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  const int reactors = manager->numOfReactors();
  if (current) {
    for (int i = 0; i < reactors; ++i) manager->getReactor(i)->viewWillBeInactive(current);
    // The old view's border becomes thin, so the view has to be drawn again.
    current->invalidate();
    current->setViewportBorderVisibility(true);
    current->setViewportBorderProperties(c, 2);
  }
  try {
    m_layoutDevice->makeViewActive(view);
  } catch (...) {
    // Without a successful switch, the new view gets no thick border and viewMadeActive is not
    // sent.
    return;
  }
  view->setViewportBorderVisibility(true);
  view->setViewportBorderProperties(c, 5);
  // The count is read anew, so reactors registered during the switch are told too.
  for (int i = 0; i < manager->numOfReactors(); ++i) manager->getReactor(i)->viewMadeActive(view);
}

// Reapplies the widths used by setActiveView without switching or notifying. With four views, one
// gets width 5 and three get 2; a single view is left as it is.
void OvGsModelSpaceLayout::updateViewportBorders() {
  if (m_layoutDevice.isNull() || m_layoutDevice->numViews() <= 1) return;
  const ODCOLORREF c = borderColor();
  OdGsView* active = m_layoutDevice->activeView();
  for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
    OdGsView* v = m_layoutDevice->viewAt(i);
    v->setViewportBorderVisibility(true);
    v->setViewportBorderProperties(c, v == active ? 5 : 2);
  }
}

void OvGsModelSpaceLayout::updateBackground() {
  if (m_layoutDevice.isNull()) return;
  givePalette();
  const ODCOLORREF background = backgroundColor();
  m_layoutDevice->setBackgroundColor(background);
  if (!m_giContext.isNull()) m_giContext->setPaletteBackground(background);
  OrvaSharedGlobals::updateCachedBkgColor(nullptr);
  // The views of the wrapped device are invalidated, so that they are redrawn on the new
  // background.
  if (OdGsDevice* under = m_layoutDevice->underlyingDevice())
    for (int i = 0; i < under->numViews(); ++i) under->viewAt(i)->invalidate();
  syncPalette();
}

// The first view in device order that contains the point wins. No hit, no device and an exception
// all give a null id.
OdDbObjectId OvGsModelSpaceLayout::viewportAtPoint(const OdGePoint2d& screenPoint) {
  try {
    if (m_layoutDevice.isNull()) return OdDbObjectId();
    for (int i = 0; i < m_layoutDevice->numViews(); ++i) {
      OdGsView* v = m_layoutDevice->viewAt(i);
      if (!v->pointInViewport(screenPoint)) continue;
      OdGsClientViewInfo info;
      v->clientViewInfo(info);
      return OdDbObjectId(info.viewportObjectId);
    }
  } catch (...) {
  }
  return OdDbObjectId();
}

// Appends at most one id and does not clear the array; on false the array is unchanged.
bool OvGsModelSpaceLayout::viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) {
  const OdDbObjectId id = viewportAtPoint(screenPoint);
  if (!id.isValid()) return false;
  ids.append(id);
  return true;
}
