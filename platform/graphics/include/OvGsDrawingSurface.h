// The drawing surface of one drawing window: the interface the host's core calls (the implementation
// holds the window, its device context, the database shown and the window's graphics layouts). Its
// second face is the host's drawing service.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint2d.h"
#include "OvGsClasses.h"
#include "win/types.h"

// Declares the calls by which a window's drawing is refreshed, regenerated, hit-tested and
// overlaid with temporary drawables. They are pure virtual, so callers never touch the state
// behind them. Layouts come in through addLayout, and viewports are addressed by object id,
// number, screen point or view, with several calls turning one of these into another.
// drawWithRegenAbort joins the surface with two host objects: a target that draws, and a context
// that carries the abort hook and the Gi context and reports whether the drawing completed.
class OvGsLayout;
class OdDbDatabase;
class OdDbEntity;
class OdDbBlockTableRecord;
typedef OdSmartPtr<OvGsLayout> OvGsLayoutPtr;

class OdGiContext;

// The two objects the host hands drawWithRegenAbort: the context its drawing runs in, and what draws.
class OvGsRegenAbortContext {
public:
  // The hook the drawing calls to stop a regeneration, with the caller's on flag and two settings.
  virtual void setRegenAbortHook(bool on, int first, int second, void (*hook)(bool abort)) = 0;
  // Takes a raw pointer, so the Gi context has to stay alive for as long as the drawing may use
  // it.
  virtual void setGiContext(OdGiContext* context) = 0;
  // Whether the drawing ran to its end; when not, the context's own closing follows.
  virtual bool completed() = 0;
  // Belongs to the case where completed() answers false; a drawing that ran to its end does not
  // need it.
  virtual void closeAborted() = 0;

protected:
  // Protected and not virtual: a context cannot be deleted through this interface, so its lifetime
  // stays with the code that made it.
  ~OvGsRegenAbortContext() = default;
};

class OvGsRegenAbortTarget {
public:
  // The parameters are those of drawWithRegenAbort, in the same order but without the target
  // itself.
  virtual void draw(void* request, OdInt32 number, OvGsRegenAbortContext* context, OdInt32 value, OdUInt8 flag) = 0;

protected:
  // As with the context, the target cannot be deleted through this interface.
  ~OvGsRegenAbortTarget() = default;
};

// With two polymorphic bases, the IOrvaDraw part lies at another address than the OdRxObject part.
// Convert between them with typed casts, never through void*. The order of the virtual functions
// fixes their slots, so inserting or moving one breaks callers built against the earlier order.
class OVGS_API OvGsDrawingSurface : public OdRxObject, public IOrvaDraw {
  ODRX_DECLARE_MEMBERS(OvGsDrawingSurface);

public:
  OvGsDrawingSurface();
  ~OvGsDrawingSurface() override;

  virtual void drawEntity(OdDbEntity* entity, bool highlight) = 0;
  virtual void refresh(const OdGsDCRect* rect, bool notify, unsigned updateType) = 0;
  virtual void refreshAsync(const OdGsDCRect* rect, bool notify) = 0;
  virtual void resize(const OdGsDCRect& clientRect) = 0;
  virtual void setClearScreen(bool clear) = 0;
  virtual bool redrawView(OdGsView* view) = 0;
  virtual bool redrawViewArea(OdGsView* view) = 0;
  virtual bool onResize() = 0;
  virtual bool regenAll() = 0;
  // The numbers of the deviceOperation functions are neither slot order (6 comes after 9) nor the
  // numbers of OvGsDevice: deviceOperation8 there returns nothing, here an OdIntPtr.
  virtual void deviceOperation1(OdIntPtr value) = 0;
  virtual void fillBackground() = 0;
  virtual bool setActiveViewportById(const OdDbObjectId& viewportId) = 0;
  virtual bool setActiveViewportAtPoint(const OdGePoint2d& screenPoint) = 0;
  virtual OdDbObjectId activeViewportId() = 0;
  virtual bool makeViewportActive(const OdDbObjectId& viewportId) = 0;
  virtual OdGsViewPtr activeView() = 0;
  virtual OdGsViewPtr viewOfViewport(int viewportNumber) = 0;
  // Returns a plain pointer, unlike activeView and viewOfViewport, so the result does not keep the
  // view alive.
  virtual OdGsView* viewForViewport(const OdDbObjectId& viewportId) = 0;
  virtual void setReady(bool ready) = 0;
  virtual bool isReady() = 0;
  virtual OdDbObjectId viewportAtPoint(const OdGePoint2d& screenPoint) = 0;
  virtual bool viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) = 0;
  virtual unsigned storedValue() = 0;
  virtual OdGsDCRect windowRect() = 0;
  virtual bool isCurrentLayoutName(const OdString& name) = 0;
  virtual bool isActiveLayoutName(const OdString& name) = 0;
  // The non-const reference needs a named smart pointer; a temporary does not bind to it.
  virtual void addLayout(OvGsLayoutPtr& layout, bool atFront) = 0;
  virtual OdString activeLayoutName() = 0;
  virtual OvGsLayoutPtr activeLayout() = 0;
  virtual OdDbObjectId layoutId() = 0;
  virtual OdDbDatabase* database() = 0;
  virtual HWND window() = 0;
  virtual HDC deviceContext() = 0;
  virtual bool isValid() = 0;
  virtual bool isActiveSurface() = 0;
  virtual void setSoftwareHLR(bool on) = 0;
  virtual bool softwareHLR() = 0;
  virtual void setDiscardBackFaces(bool on) = 0;
  virtual bool discardBackFaces() = 0;
  // At the device, codes 0 (selected) and 1 (already selected) both count as success, and 2 means
  // the name is unknown.
  virtual bool selectConfiguration(const OdString& name, unsigned value) = 0;
  virtual void getConfiguration(OdString& name, unsigned& value) = 0;
  virtual unsigned previousConfigurationValue() = 0;
  virtual OdInt64 offscreenDC() = 0;
  virtual OdString deviceString(unsigned first, unsigned second) = 0;
  virtual OdIntPtr deviceOperation2() = 0;
  virtual bool updatesImmediately() = 0;
  virtual void deviceOperation4(OdIntPtr first, OdIntPtr second) = 0;
  virtual void deviceOperation5() = 0;
  virtual void setFrameRate(double framesPerSecond) = 0;
  virtual bool isFrameTimeExceeded() = 0;
  virtual OdIntPtr deviceOperation7() = 0;
  virtual OdIntPtr deviceOperation8() = 0;
  virtual void deviceOperation9(double value) = 0;
  virtual void setRefreshPending() = 0;
  virtual void flushPendingRefresh() = 0;
  virtual void setDebugInfo(unsigned info) = 0;
  virtual void deviceOperation6(OdIntPtr value) = 0;
  // The implementation names these parameters mode, activeOnly, direct and autoRemove. The last
  // one is therefore not one of the drawing kind codes 2, 4, 5 and 6.
  virtual void addTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr value, OdGsView* view, bool first, bool second,
                                    int kind) = 0;
  // Here flag is activeOnly and kind is autoRemove in the implementation.
  virtual void addTemporaryDrawableToViews(OdGiDrawable* drawable, OdIntPtr value, bool flag, int kind) = 0;
  virtual void removeTemporaryDrawable(OdGiDrawable* drawable, OdGsView* view) = 0;
  virtual void removeTemporaryDrawableEverywhere(OdGiDrawable* drawable) = 0;
  virtual void removeAutoTemporaryDrawables() = 0;
  virtual void showTemporaryDrawableInViews(OdGiDrawable* drawable, OdIntPtr value, bool show) = 0;
  virtual void eraseFromTemporaryView(const OvArray<OdGiDrawable*>* drawables, OdGsView* view) = 0;
  virtual void eraseFromTemporaryViews(const OvArray<OdGiDrawable*>* drawables) = 0;
  virtual OdIntPtr notifyDrawableModified(OdGiDrawable* drawable) = 0;
  virtual void highlightTemporaryDrawable(OdDbEntity* entity, bool highlight) = 0;
  virtual OdIntPtr addBackgroundDrawable(OdGiDrawable* drawable, OdGsModel* model, OdGsView* view) = 0;
  virtual OdIntPtr removeBackgroundDrawable(OdGiDrawable* drawable, OdGsView* view) = 0;
  virtual OvGsView* deviceViewOf(const OdGsView* view) = 0;
  virtual OdIntPtr openTemporaryView(OdGiDrawable* drawable) = 0;
  virtual void closeTemporaryView() = 0;
  virtual void drawWithRegenAbort(void* request, OdInt32 number, OvGsRegenAbortContext* context,
                                  OvGsRegenAbortTarget* target, OdInt32 value, OdUInt8 flag) = 0;
  virtual OdIntPtr setInJig(bool inJig) = 0;
  virtual OdIntPtr syncPalette() = 0;
  virtual void passValuesToUnderlyingDevice(OdIntPtr first, OdIntPtr second, OdIntPtr third) = 0;
  virtual void passPairToUnderlyingDevice(OdIntPtr first, OdIntPtr second) = 0;
  virtual void close() = 0;
  virtual OdGsViewPtr overallView() = 0;
  virtual void updateVirtualScreen(OdGsView* view, bool force) = 0;
  virtual bool isExtentsVisible(const OdGeExtents3d& extents) = 0;
  virtual bool redrawAllLayouts() = 0;
  virtual bool drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen) = 0;
  virtual bool isSame(const OvGsDrawingSurface* surface) = 0;
  virtual OvGsLayoutPtr layoutOfView(const OdGsView* view) = 0;
};
typedef OdSmartPtr<OvGsDrawingSurface> OvGsDrawingSurfacePtr;
