// The drawing surface of one drawing window: its window and device context, the database shown, its
// graphics layouts (the active one in front) and the checks round every display operation: a bound
// surface, an active layout, and a ready flag that refuses re-entry.
#pragma once

#include <ctime>
#include <list>

#include "OvGsDrawingSurface.h"
#include "OvGsLayout.h"
#include "OvGsSurfaceReactors.h"

// Implements the surface by keeping a list of layouts and working on the one at its front, which
// active() returns. attach supplies the window and the database, and the create functions of
// OvGsLayout add layouts; until both have happened guardVA and guardRVA refuse. The surface
// interface and the host's drawing service share these layouts and the one ready flag. Reactors on
// the database, its transactions, the commands and the layout manager are held beside them, and
// the changes of a transaction are gathered in the transacted object stack.
class OVGS_API OvGsDrawingSurfaceImpl : public OvGsDrawingSurface {
  ODRX_DECLARE_MEMBERS(OvGsDrawingSurfaceImpl);

public:
  OvGsDrawingSurfaceImpl();
  ~OvGsDrawingSurfaceImpl() override;

  void drawEntity(OdDbEntity* entity, bool highlight) override;
  void refresh(const OdGsDCRect* rect, bool notify, unsigned updateType) override;
  void refreshAsync(const OdGsDCRect* rect, bool notify) override;
  void resize(const OdGsDCRect& clientRect) override;
  void setClearScreen(bool clear) override;
  bool redrawView(OdGsView* view) override;
  bool redrawViewArea(OdGsView* view) override;
  bool onResize() override;
  bool regenAll() override;
  void deviceOperation1(OdIntPtr value) override;
  void fillBackground() override;
  bool setActiveViewportById(const OdDbObjectId& viewportId) override;
  bool setActiveViewportAtPoint(const OdGePoint2d& screenPoint) override;
  OdDbObjectId activeViewportId() override;
  bool makeViewportActive(const OdDbObjectId& viewportId) override;
  OdGsViewPtr activeView() override;
  OdGsViewPtr viewOfViewport(int viewportNumber) override;
  OdGsView* viewForViewport(const OdDbObjectId& viewportId) override;
  // Writes the same flag that NotReady clears and sets, so a host that sets it to true inside such
  // a scope opens the surface to re-entry.
  void setReady(bool ready) override { m_ready = ready; }
  bool isReady() override { return m_ready; }
  OdDbObjectId viewportAtPoint(const OdGePoint2d& screenPoint) override;
  bool viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) override;
  unsigned storedValue() override;
  OdGsDCRect windowRect() override { return m_windowRect; }
  bool isCurrentLayoutName(const OdString& name) override;
  bool isActiveLayoutName(const OdString& name) override;
  void addLayout(OvGsLayoutPtr& layout, bool atFront) override;
  OdString activeLayoutName() override;
  OvGsLayoutPtr activeLayout() override;
  OdDbObjectId layoutId() override;
  OdDbDatabase* database() override { return m_database; }
  HWND window() override { return m_window; }
  HDC deviceContext() override { return m_deviceContext; }
  // All three handles are needed. A surface fresh from its constructor has none of them and is not
  // valid; losing the database alone is enough to make it invalid again.
  bool isValid() override { return m_database && m_window && m_deviceContext; }
  bool isActiveSurface() override;
  void setSoftwareHLR(bool on) override;
  bool softwareHLR() override;
  void setDiscardBackFaces(bool on) override;
  bool discardBackFaces() override;
  bool selectConfiguration(const OdString& name, unsigned value) override;
  void getConfiguration(OdString& name, unsigned& value) override;
  unsigned previousConfigurationValue() override;
  OdInt64 offscreenDC() override;
  OdString deviceString(unsigned first, unsigned second) override;
  OdIntPtr deviceOperation2() override;
  // A constant answer, whatever the state of the surface or its layout.
  bool updatesImmediately() override { return false; }
  void deviceOperation4(OdIntPtr first, OdIntPtr second) override;
  void deviceOperation5() override;
  // Stored unchecked, zero and negative values included. The unit is frames per second, so 10
  // stands for a tenth of a second per frame.
  void setFrameRate(double framesPerSecond) override { m_frameRate = framesPerSecond; }
  bool isFrameTimeExceeded() override;
  OdIntPtr deviceOperation7() override;
  OdIntPtr deviceOperation8() override;
  void deviceOperation9(double value) override;
  // A flag, not a count: three requests before a flush leave the same single true as one.
  void setRefreshPending() override { m_refreshPending = true; }
  // Not part of the interface, so asking needs a pointer to this class.
  bool isRefreshPending() const { return m_refreshPending; }
  void flushPendingRefresh() override;
  void setDebugInfo(unsigned info) override;
  void deviceOperation6(OdIntPtr value) override;
  // A drawable added with autoRemove is also taken out by removeAutoTemporaryDrawables; others
  // stay until they are removed by name of the drawable.
  void addTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr mode, OdGsView* view, bool activeOnly, bool direct,
                            int autoRemove) override;
  void addTemporaryDrawableToViews(OdGiDrawable* drawable, OdIntPtr mode, bool activeOnly, int autoRemove) override;
  void removeTemporaryDrawable(OdGiDrawable* drawable, OdGsView* view) override;
  void removeTemporaryDrawableEverywhere(OdGiDrawable* drawable) override;
  void removeAutoTemporaryDrawables() override;
  // The layout's operation of the same name calls its third argument activeOnly, not show; check
  // the meaning before passing a value on.
  void showTemporaryDrawableInViews(OdGiDrawable* drawable, OdIntPtr value, bool show) override;
  void eraseFromTemporaryView(const OvArray<OdGiDrawable*>* drawables, OdGsView* view) override;
  void eraseFromTemporaryViews(const OvArray<OdGiDrawable*>* drawables) override;
  OdIntPtr notifyDrawableModified(OdGiDrawable* drawable) override;
  void highlightTemporaryDrawable(OdDbEntity* entity, bool highlight) override;
  OdIntPtr addBackgroundDrawable(OdGiDrawable* drawable, OdGsModel* model, OdGsView* view) override;
  OdIntPtr removeBackgroundDrawable(OdGiDrawable* drawable, OdGsView* view) override;
  OvGsView* deviceViewOf(const OdGsView* view) override;
  OdIntPtr openTemporaryView(OdGiDrawable* drawable) override;
  void closeTemporaryView() override;
  void drawWithRegenAbort(void* request, OdInt32 number, OvGsRegenAbortContext* context, OvGsRegenAbortTarget* target,
                          OdInt32 value, OdUInt8 flag) override;
  OdIntPtr setInJig(bool inJig) override;
  OdIntPtr syncPalette() override;
  void passValuesToUnderlyingDevice(OdIntPtr first, OdIntPtr second, OdIntPtr third) override;
  void passPairToUnderlyingDevice(OdIntPtr first, OdIntPtr second) override;
  void close() override;
  OdGsViewPtr overallView() override;
  void updateVirtualScreen(OdGsView* view, bool force) override;
  bool isExtentsVisible(const OdGeExtents3d& extents) override;
  bool redrawAllLayouts() override;
  bool drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen) override;
  // Compares identity, not content: two surfaces on the same window and database are still
  // different, and null is never the same.
  bool isSame(const OvGsDrawingSurface* surface) override { return surface == this; }
  OvGsLayoutPtr layoutOfView(const OdGsView* view) override;

  // The host's drawing service.
  void drawPath(const OvArray<OdGiDrawable*>* drawables, OvArray<OdDbObjectId> ids, bool highlight) override;
  // The kind takes the codes of OvGsLayout::Kind, for example 2 for highlighted and 5 for erase.
  void drawDrawables(const OvArray<OdGiDrawable*>* drawables, int kind, bool update) override;
  void drawDrawable(OdGiDrawable* drawable, int kind, bool update) override;
  void drawTransientLine(const OdGePoint3d& from, const OdGePoint3d& to, int colorIndex, bool highlight) override;
  void drawTransientArc(int colorIndex, const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                        double startAngle, double endAngle, bool highlight) override;
  // The flag reads show here but erase in OvGsLayout::showMarkerIcon, which is the opposite sense.
  void showMarkerIcon(const OvGsMarkerData* marker, bool show) override;

  // Binds the surface to its window and database (nothing when it is bound already).
  void attach(HWND window, OdDbDatabase* database);
  // The result is a counted reference, so the layout found survives being taken out of the list
  // while the caller holds it.
  OvGsLayoutPtr findLayout(const OdString& name);
  void activateLayout(const OdString& name);
  // Takes the layout of that name (any case) out of the list; never the model space's.
  OvGsLayoutPtr takeLayout(const OdString& name);
  OvGsLayoutPtr layoutOfViewport(OdDbObject* object);
  void updateBackgrounds();
  // Takes every entry of the layout out of the list (a layout that failed to be built).
  void removeLayout(OvGsLayout* layout);
  // The live list, not a copy. Taking out a layout while walking it invalidates the iterator that
  // stands on that entry, so step on first or copy the list.
  const std::list<OvGsLayoutPtr>& layouts() const { return m_layouts; }
  OvGsLayoutManagerReactor* layoutManagerReactor() const { return m_layoutManagerReactor.get(); }
  // The database said goodbye: a surface that was never closed lets go of it and of its reactors on it.
  void forgetDatabase(const OdDbDatabase* database);
  // The changes of the transaction now ending (null outside one); the surface owns it.
  OvGsTransactedObjectStack* transactedObjectStack() const { return m_transactedObjectStack; }
  // Only overwrites the pointer. An earlier stack is not deleted here, so whoever replaces or
  // clears it must have dealt with the old one.
  void setTransactedObjectStack(OvGsTransactedObjectStack* stack) { m_transactedObjectStack = stack; }
  OvGsDatabaseReactor* databaseReactor() const { return m_databaseReactor.get(); }
  OvGsDbTransactionReactor* transactionReactor() const { return m_transactionReactor.get(); }
  OvGsCommandReactor* commandReactor() const { return m_commandReactor.get(); }

private:
  // Clears the ready flag for its scope and sets it again on every way out.
  class NotReady;
  // For operations that may run while another is in progress: it ignores the ready flag. With a
  // bound surface and one layout, it is true inside a NotReady scope where guardRVA is false.
  bool guardVA() { return isValid() && !m_layouts.empty(); }
  // For operations that must not be re-entered, such as a refresh set off by a message during a
  // refresh.
  bool guardRVA() { return m_ready && guardVA(); }
  // Does not add a reference: code that may change the list while using the layout should hold an
  // OvGsLayoutPtr instead. Null when there is no layout, so check it or pass a guard first.
  OvGsLayout* active() { return m_layouts.empty() ? nullptr : m_layouts.front().get(); }
  // Only declared here, so a source file that uses it needs the definition in reach.
  template <class Refresh>
  void timedRefresh(Refresh refresh);
  // A call through a pointer to a virtual member still reaches the override: given
  // &OvGsLayout::setupViews, a sheet runs OvGsPaperSpaceLayout::setupViews.
  bool regenerate(bool (OvGsLayout::*operation)());

  HWND m_window = nullptr;
  HDC m_deviceContext = nullptr;
  // Not counted, so it does not keep the database alive; forgetDatabase covers a database that
  // goes before the surface is closed.
  OdDbDatabase* m_database = nullptr;
  OvGsDatabaseReactorPtr m_databaseReactor;
  OvGsDbTransactionReactorPtr m_transactionReactor;
  // Front is active: with A, B in the list, putting C in front makes active() return C. Each
  // layout points back to its surface without a count, which avoids a cycle but means that a
  // layout held elsewhere must not use its surface after the surface is gone. Layouts still listed
  // at destruction go before the database and transaction reactors, which are declared earlier.
  std::list<OvGsLayoutPtr> m_layouts;
  OvGsTransactedObjectStack* m_transactedObjectStack = nullptr;
  // Starts true, yet guardRVA still refuses until the surface is bound and has a layout.
  bool m_ready = true;
  // Empty until a real size is known, so windowRect can return a rectangle of zero width and
  // height.
  OdGsDCRect m_windowRect = OdGsDCRect(0, 0, 0, 0);
  OvGsCommandReactorPtr m_commandReactor;
  OvGsLayoutManagerReactorPtr m_layoutManagerReactor;
  OdInt32 m_refreshStartTime = 0;
  double m_frameRate = 0.0;
  bool m_cachesCreated = false;
  bool m_refreshPending = false;
};
typedef OdSmartPtr<OvGsDrawingSurfaceImpl> OvGsDrawingSurfaceImplPtr;
