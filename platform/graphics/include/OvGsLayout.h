// The graphics object of one drawing layout shown in one drawing surface: the device that draws into the
// surface's window, the kit's layout device over it (one view per viewport), the Gi context of the
// drawing and the settings the host switches. Model space is OvGsModelSpaceLayout, a sheet
// OvGsPaperSpaceLayout. Its symbols are visible for the graphics system's host module; callers reach a
// layout through its surface.
#pragma once

#include <mutex>
#include <vector>

#include "DbGsManager.h"
#include "Ge/GeExtents3d.h"
#include "OvGiContextForDbDatabase.h"
#include "OvGsClasses.h"
#include "OvGsSurfaceReactors.h"
#include "OvGsUcsIcon.h"
#include "OvGsViewportReactor.h"
#include "RxObjectImpl.h"

class OvGsDrawingSurface;
class OdDbBlockTableRecord;
class OdDbEntity;
class OdDbObject;
class OdDbViewport;

class OVGS_API OvGsLayout : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvGsLayout);

public:
  // Kind codes of the drawing operations.
  enum Kind { kHighlighted = 2, kPlain = 4, kErase = 5, kDragged = 6 };

  OvGsLayout();
  ~OvGsLayout() override;

  // The layout current in the surface's database, added at the front of the surface's layouts; null
  // when it cannot be set up.
  static OdSmartPtr<OvGsLayout> createForSurface(OvGsDrawingSurface* surface);
  // The layout of that layout object (the model or the current paper space), added at the back; null for
  // any other block.
  static OdSmartPtr<OvGsLayout> createForLayout(const OdDbObjectId& layoutId, OvGsDrawingSurface* surface);

  virtual void drawEntity(OdDbObject* object, bool inActiveView);
  virtual void drawPath(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>& ids, bool inActiveView);
  virtual void drawDrawables(const OvArray<OdGiDrawable*>* drawables, int kind, bool inActiveView);
  virtual void drawDrawable(OdGiDrawable* drawable, int kind, bool inActiveView);
  virtual void showMarkerIcon(const OvGsMarkerData* marker, bool erase);
  virtual void drawTransientLine(const OdGePoint3d& from, const OdGePoint3d& to, int colorIndex, bool highlight);
  virtual void drawTransientArc(int colorIndex, const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                double startAngle, double endAngle, bool highlight);
  virtual void updateBackground();
  virtual OdDbObjectId layoutId();
  virtual void refresh(const OdGsDCRect* rect, bool notify, unsigned updateType);
  virtual void refreshAsync(const OdGsDCRect* rect, bool notify);
  virtual void resize(const OdGsDCRect& rect);
  virtual bool deviceOperation1(OdIntPtr value);
  virtual void fillBackground();
  virtual void setClearScreen(bool clear);
  virtual bool onResize();
  virtual bool regenAll();
  virtual bool redrawView(OdGsView* view);
  virtual bool redrawViewArea(OdGsView* view);
  virtual OdGsViewPtr addViewportView(OdDbObject* viewport);
  virtual void eraseView(OdGsView* view);
  virtual OdDbObjectId viewportAtPoint(const OdGePoint2d& screenPoint);
  virtual bool viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids);
  virtual void setActiveView(OdGsView* view);
  virtual bool makeViewportActive(const OdDbObjectId& viewportId);
  virtual bool setActiveViewportById(const OdDbObjectId& viewportId);
  virtual bool setActiveViewportAtPoint(const OdGePoint2d& screenPoint);
  virtual OdDbObjectId activeViewportId();
  virtual unsigned storedValue();
  virtual OdArray<OdDbObjectId> viewportIds();
  virtual OdArray<OdGsView*> views();
  virtual void updateViewportBorders();
  virtual void loadPlotStyleTable(OdGiContextForDbDatabase* context, OdRxObject* plotSettings, bool force);
  virtual OdGsViewPtr overallView();
  virtual OdGsViewPtr activeView();
  virtual ODCOLORREF backgroundColor();
  // The UCS icon of the views (a sheet's overall view and first viewport view too, unless currentViewOnly).
  virtual void updateUcsIcon(bool currentViewOnly);
  virtual int spaceKind();
  virtual bool setupViews();
  virtual OdGsViewPtr viewOfViewport(int viewportNumber);
  virtual OdString deviceString(unsigned first, unsigned second);
  virtual OdIntPtr deviceOperation2();
  virtual bool deviceOperation3();
  virtual void deviceOperation4(OdIntPtr first, OdIntPtr second);
  virtual void deviceOperation5();
  virtual void setDebugInfo(unsigned info);
  virtual void deviceOperation6(OdIntPtr value);
  // A drawable over the drawing: in the view given, else in the active view only (activeOnly) or in every
  // view; through the views' model unless direct. Registered once; autoRemove: taken by the next sweep.
  virtual void addTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr mode, OdGsView* view, bool activeOnly, bool direct,
                                    int autoRemove);
  virtual void addTemporaryDrawableToViews(OdGiDrawable* drawable, OdIntPtr mode, bool activeOnly, int autoRemove);
  virtual void removeTemporaryDrawable(OdGiDrawable* drawable, OdGsView* view);
  virtual void removeTemporaryDrawableEverywhere(OdGiDrawable* drawable);
  virtual void removeAutoTemporaryDrawables();
  virtual void showTemporaryDrawable(OdGiDrawable* drawable, OdIntPtr mode, OdGsView* view, bool activeOnly, bool direct);
  virtual void showTemporaryDrawableInViews(OdGiDrawable* drawable, OdIntPtr mode, bool activeOnly);
  virtual void eraseFromTemporaryView(const OvArray<OdGiDrawable*>* drawables, OdGsView* view);
  virtual void eraseFromTemporaryViews(const OvArray<OdGiDrawable*>* drawables);
  virtual OdIntPtr addBackgroundDrawable(OdGiDrawable* drawable, OdGsModel* model, OdGsView* view);
  virtual OdIntPtr removeBackgroundDrawable(OdGiDrawable* drawable, OdGsView* view);
  virtual OdIntPtr notifyDrawableModified(OdGiDrawable* drawable);
  virtual void highlightTemporaryDrawable(OdDbEntity* entity, bool highlight);
  virtual OdIntPtr openTemporaryView(OdGiDrawable* drawable);
  virtual void closeTemporaryView();
  // Reads the processor clock after the caches were made.
  virtual long createBlockTableCaches(OdGsView* view, OdDbDatabase* database);
  virtual OdIntPtr deviceOperation7();
  virtual OdIntPtr deviceOperation8();
  virtual void deviceOperation9(double value);
  virtual OdIntPtr syncPalette();
  virtual bool createViewportReactors();
  virtual bool drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen);
  virtual OdGsViewPtr insertViewportView(OdDbObject* viewport);
  virtual void passPathToDevice(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>& ids,
                                bool inActiveView);
  virtual void passEntitiesToDevice(const OvArray<OdGiDrawable*>* drawables, int kind, bool inActiveView);
  virtual void passEntityToDevice(OdGiDrawable* drawable, int kind, bool inActiveView);

  // Set-up and tear-down of the device side.
  void createDevice(int spaceCode);
  void cacheDevicePropertyIds();
  bool setupLayoutViews(const OdDbObjectId* layoutId);
  void releaseDevice();
  // The device selects the named configuration (0 or 1 from the device: success).
  bool selectConfiguration(const OdString& name, unsigned value);
  // GSPRIMARY's configuration (else "ORVA") and DISPDEBUGINFO, when the host's variables are there.
  void applyHostSettings();

  bool isActiveLayout();
  bool isActiveAndReady();
  // The kit's light palette on a background with any component of 128 or more, else the dark one
  // (0x00RRGGBB entries).
  const OdUInt32* borderPalette();
  OdString layoutName();
  OdGsView* viewForViewport(const OdDbObjectId& viewportId);
  OvGsView* deviceViewOf(const OdGsView* view);
  // World extents to the active view's device rectangle, each corner clamped to the 32-bit range.
  OdGsDCRect extentsToDeviceRect(const OdGeExtents3d& extents);
  void reloadPlotStyleTable();

  // Device properties the host switches.
  void setSoftwareHLR(bool on);
  bool softwareHLR();
  void setDiscardBackFaces(bool on);
  bool discardBackFaces();
  OdInt64 offscreenDC();
  OdIntPtr setInJig(bool inJig);

  OvGsDrawingSurface* surface() const { return m_surface; }
  OdGsLayoutHelper* layoutDevice() const { return m_layoutDevice.get(); }
  OvGsDevice* device() const { return m_device.get(); }
  OdGiContextForDbDatabase* giContext() const { return m_giContext.get(); }
  const OdString& configurationName() const { return m_configurationName; }
  int configurationValue() const { return m_configurationValue; }
  int previousConfigurationValue() const { return m_previousConfigurationValue; }
  // The ids of "WindowHWND", "WindowHDC", "DrawDragging", "DrawSelection" (-1: absent).
  const OdInt32* propertyIds() const { return m_propertyIds; }
  void setStoredValue(OdInt32 value) { m_storedValue = value; }
  // Appends a viewport reactor (none for null).
  void addViewportReactor(OvGsViewportReactor* reactor);
  const OdArray<OvGsViewportReactorPtr>& viewportReactors() const { return m_viewportReactors; }
  OvGsLayoutReactor* layoutReactor() const { return m_layoutReactor.get(); }

  struct TemporaryEntry {
    OdGiDrawablePtr drawable;
    OdGsViewPtr view;
    bool activeOnly = false, overallOnly = false, inModel = false;
    OdInt32 mode = 0;
  };
  // A copy of the registry (taken under the lock).
  std::vector<TemporaryEntry> temporaryDrawables() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_temporaryDrawables;
  }

protected:
  enum PropertySlot { kWindowHWND, kWindowHDC, kDrawDragging, kDrawSelection };

  // The palette the views draw in: the border palette with entry 0 the background.
  void givePalette();
  // A device property by name, written only where the dictionary has it.
  void setProperty(const char16_t* name, bool value);
  bool boolProperty(const char16_t* name);
  void setDrawFlags(int kind);
  // Detaches and drops the first reactor of the view.
  void removeViewportReactor(OdGsView* view);
  // Under the lock.
  TemporaryEntry* findTemporary(OdGiDrawable* drawable);
  void showInView(OdGiDrawable* drawable, OdGsView* view, bool direct);
  // Shows without registering; true when only the sheet's overall view took it.
  bool showTemporary(OdGiDrawable* drawable, OdGsView* view, bool activeOnly, bool direct);
  // The reactor of the device's views, registered with the module.
  void registerDeviceReactor();
  // The reactor of the layout object, attached to it.
  void attachLayoutReactor();
  OdGsView* activeViewOrNull(bool inActiveView);

  OvGsDrawingSurface* m_surface = nullptr;
  OdInt32 m_storedValue = 0;
  OdGsLayoutHelperPtr m_layoutDevice;
  OdArray<OvGsViewportReactorPtr> m_viewportReactors;
  OvGsDevicePtr m_device;
  OdInt32 m_propertyIds[4] = {-1, -1, -1, -1};
  OvGsDeviceReactorPtr m_deviceReactor;
  OvGsLayoutReactorPtr m_layoutReactor;
  OdRxObjectPtr m_factoryObject;
  OvGsModulePtr m_module;
  OdString m_configurationName;
  OdInt32 m_configurationValue = 0, m_previousConfigurationValue = 0;
  OdGsViewPtr m_temporaryView, m_savedActiveView;
  OvGiContextForDbDatabasePtr m_giContext;
  std::vector<OdGiDrawablePtr> m_autoRemoveDrawables;
  std::vector<TemporaryEntry> m_temporaryDrawables;
  // Guards the temporary drawables.
  std::mutex m_lock;
};
typedef OdSmartPtr<OvGsLayout> OvGsLayoutPtr;

class OVGS_API OvGsModelSpaceLayout : public OdRxObjectImpl<OvGsLayout> {
public:
  void updateBackground() override;
  OdGsViewPtr addViewportView(OdDbObject* viewport) override;
  OdDbObjectId viewportAtPoint(const OdGePoint2d& screenPoint) override;
  bool viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) override;
  void setActiveView(OdGsView* view) override;
  unsigned storedValue() override { return 0; }
  void updateViewportBorders() override;
  int spaceKind() override { return 1; }
  bool setupViews() override;
  OdGsViewPtr insertViewportView(OdDbObject* viewport) override;

  // Pixel widths of the 24 standard lineweights at a display scale: k·s rounded, at most 255.
  static OdArray<OdUInt8> lineweightTable(double scale);

private:
  OdGsViewPtr makeViewportView(OdDbObject* viewport, bool addModelSpace);
  ODCOLORREF borderColor();
};

// A sheet: the overall view of the paper with what is drawn on it, and one view per viewport entity onto
// model space; the viewport views get their borders, reactors and UCS icons. The view of viewport 1, when
// it is not the overall view, counts as paper: no border, no reactor, never found at a point.
class OVGS_API OvGsPaperSpaceLayout : public OdRxObjectImpl<OvGsLayout> {
public:
  ~OvGsPaperSpaceLayout() override;

  void drawEntity(OdDbObject* object, bool inActiveView) override;
  void updateBackground() override;
  bool redrawView(OdGsView* view) override;
  bool redrawViewArea(OdGsView* view) override;
  OdGsViewPtr addViewportView(OdDbObject* viewport) override;
  OdDbObjectId viewportAtPoint(const OdGePoint2d& screenPoint) override;
  bool viewportsAtPoint(const OdGePoint2d& screenPoint, OdArray<OdDbObjectId>& ids) override;
  void setActiveView(OdGsView* view) override;
  void updateViewportBorders() override;
  OdGsViewPtr overallView() override;
  ODCOLORREF backgroundColor() override;
  void updateUcsIcon(bool currentViewOnly) override;
  int spaceKind() override { return 0; }
  bool setupViews() override;
  OdGsViewPtr viewOfViewport(int viewportNumber) override;
  bool createViewportReactors() override;
  bool drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen) override;
  OdGsViewPtr insertViewportView(OdDbObject* viewport) override { return addViewportView(viewport); }
  void passPathToDevice(const OvArray<OdGiDrawable*>* drawables, const OvArray<OdDbObjectId>& ids,
                        bool inActiveView) override;
  void passEntitiesToDevice(const OvArray<OdGiDrawable*>* drawables, int kind, bool inActiveView) override;
  void passEntityToDevice(OdGiDrawable* drawable, int kind, bool inActiveView) override;
  virtual void refreshRect(const OdGsDCRect* rect);
  virtual void passDrawableToViews(OdGiDrawable* drawable, int kind, const OdArray<OdGsView*>& views);

  // The colour behind the sheet: grey (173, 174, 173), or PSPACEPCOLOR's when PSPACEPAPER is 0.
  ODCOLORREF sheetBackground();
  OdGiDrawable* ucsIcon() const { return m_ucsIcon.get(); }
  int viewportViewCount() const { return m_viewportViewCount; }
  bool isPaperView(OdGsView* view);

private:
  OdGsPaperLayoutHelper* paperHelper();
  bool isModelSpaceViewportActive();
  OdGsView* firstViewportView();
  bool isFirstViewportView(OdGsView* view);
  // The view the device draws into: the overall view for all views while a viewport is active.
  OdGsView* forwardingView(bool currentViewOnly);
  ODCOLORREF borderColorOf(const OdDbViewport* viewport);

  OdSmartPtr<OvGsUcsIcon> m_ucsIcon;
  OdGsViewPtr m_firstViewportView;
  OdInt32 m_viewportViewCount = 0;
};
