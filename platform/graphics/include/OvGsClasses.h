// The exported abstract Gs classes a graphics device module implements (its module, class factory,
// manager, devices, views and models), the Gs reactor host modules derive from, the drawing surface's
// interface and the configuration interface. Each carries the kit's run-time class members.
#pragma once

#include "DbObjectId.h"
#include "Gs.h"
#include "IOrvaDraw.h"
#include "OvGs.h"

class OvGsDrawingSurface;
class OvGsLayout;
class OdDbDatabase;
class OdGsSelectionReactor;

class OVGS_API OvGsView : public OdGsView {
  ODRX_DECLARE_MEMBERS(OvGsView);

public:
  OvGsView();
  ~OvGsView() override;
  // The argument converted without a check: the caller guarantees the type.
  static OvGsView* safeCast(OdGsView* view) { return static_cast<OvGsView*>(view); }

  void setAlternateLinetypeScaleMultiplier(double multiplier) override;
  // Pixels one drawing unit covers: the screen's width (height) over the field's, times the share of the
  // device the view's normalized viewport takes. The point and the flag are not used.
  void getNumPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixels, bool includePerspective = true) const override;

  // Own operations, in slot order.
  virtual void viewOperation1() = 0;
  virtual void viewOperation2() = 0;
  virtual void selectAtPoint(const OdGePoint2d& point, OdGsSelectionReactor* reactor) = 0;
  virtual void selectByWindow(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight, OvGs::SelectionMethod method,
                              OdGsSelectionReactor* reactor) = 0;
  virtual void viewOperation5() = 0;
  virtual void selectByCircle(const OdGePoint2d& center, double radius, OvGs::SelectionMethod method,
                              OdGsSelectionReactor* reactor) = 0;
  virtual void selectByFence(const OdArray<OdGePoint2d>& points, OdGsSelectionReactor* reactor) = 0;
  virtual void selectByPolygon(const OdArray<OdGePoint2d>& points, OvGs::SelectionMethod method,
                               OdGsSelectionReactor* reactor) = 0;
  virtual void setIsOverallView(bool overall) = 0;
  virtual void viewOperation10() = 0;
  virtual void viewOperation11() = 0;
  virtual void viewOperation12() = 0;
  virtual void asyncSelect(const OdGsDCPoint* points, int numPoints, OdGsSelectionReactor* reactor, unsigned flags,
                           unsigned pickBox, bool& done, OdGsView::SelectionMode mode);
  // Draws a block's entities into the view (regen: drawn anew); false when the view cannot.
  virtual bool drawBlock(OdDbStub* blockId, bool regen) = 0;
  virtual void addBackgroundDrawable(OdGiDrawable* drawable, OdGsModel* model);
  virtual void removeBackgroundDrawable(OdGiDrawable* drawable);
};
typedef OdSmartPtr<OvGsView> OvGsViewPtr;

class OVGS_API OvGsDevice : public OdGsDevice {
  ODRX_DECLARE_MEMBERS(OvGsDevice);

public:
  OvGsDevice();
  ~OvGsDevice() override;
  static OvGsDevice* safeCast(OdGsDevice* device) { return static_cast<OvGsDevice*>(device); }

  // The device context the device draws into; none here.
  virtual HDC getDrawDC();
  // Selection information of a device that keeps it: nothing here.
  virtual void ResetSelectedSubentities();
  virtual void AddSelectionInformation(const OdGiPathNode* path);
  virtual int GetSelectedSubentities(OdArray<OdDbObjectId>& ids);
  virtual void SetMinDepth(double depth);
  virtual void SetMinDepthEnabled(bool enabled);
  virtual double GetMinDepth();

  // Own operations, in slot order (kind codes: 2 highlighted, 4 plain, 5 erase the drawable's area,
  // 6 dragged).
  virtual void drawDrawableInView(OdGiDrawable* drawable, OdGsView* view, int kind) = 0;
  virtual void drawDrawableInViews(OdGiDrawable* drawable, int kind) = 0;
  virtual void drawPathDirect(const OdGiPathNode* path, int kind) = 0;
  virtual void drawListDirect(const OvArray<OdGiDrawable*>* drawables, int kind) = 0;
  virtual void drawDirect(OdGiDrawable* drawable, int kind) = 0;
  virtual void forgetDrawable(OdGiDrawable* drawable) = 0;
  virtual void fillRect(const OdGsDCRect& rect, ODCOLORREF color) = 0;
  virtual void deviceOperation8() = 0;
  // 1 model space, 2 paper space.
  virtual void setSpaceKind(int spaceKind) = 0;
  virtual void deviceOperation10() = 0;
  // 0 selected, 1 already selected, 2 unknown; the index and description of the configuration.
  virtual int selectDeviceConfiguration(const OdString& name, unsigned& index, OdString& description) = 0;
  // The device's own view of a kit view (null: none).
  virtual OvGsView* viewOf(const OdGsView* view) = 0;
  virtual void deviceOperation13() = 0;
  virtual void deviceOperation14() = 0;
  virtual void deviceOperation15() = 0;
  virtual void deviceOperation16() = 0;
  virtual void deviceOperation17() = 0;
  virtual void deviceOperation18() = 0;
  virtual void deviceOperation19() = 0;
  virtual void addToTemporaryView(OdGiDrawable* drawable, OdGsView* view) = 0;
  virtual void eraseFromTemporaryView(const OvArray<OdGiDrawable*>* drawables, OdGsView* view);
  virtual void removeFromTemporaryView(OdGiDrawable* drawable, OdGsView* view) = 0;
  virtual void deviceOperation23() = 0;
  virtual void setOverallView(OdGsView* view) = 0;
  virtual void setDebugInfo(unsigned info) = 0;
  virtual void deviceOperation26() = 0;
  virtual void createBlockTableCaches(OdDbDatabase* database);
  virtual void deviceOperation28() = 0;
  virtual void deviceOperation29() = 0;
  virtual void deviceOperation30() = 0;
  virtual void resetDevice() = 0;
  virtual void deviceMadeActive();
};
typedef OdSmartPtr<OvGsDevice> OvGsDevicePtr;

class OVGS_API OvGsModel : public OdGsModel {
  ODRX_DECLARE_MEMBERS(OvGsModel);

public:
  ~OvGsModel() override;
  // Runs the function where the model's graphics run; here at once.
  virtual void executeInGsContext(void (*function)(void*), void* data);

protected:
  OvGsModel();
};
typedef OdSmartPtr<OvGsModel> OvGsModelPtr;

class OVGS_API OvGsManager : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvGsManager);

public:
  OvGsManager();
  ~OvGsManager() override;
  virtual OdRxObjectPtr managerOperation1() = 0;
  virtual OdRxObjectPtr managerOperation2() = 0;
  virtual OdRxObjectPtr managerOperation3() = 0;
  // Called with false: the object a layout keeps.
  virtual OdRxObjectPtr factoryObject(bool shared) = 0;
  virtual OdRxObjectPtr managerOperation5() = 0;
};
typedef OdSmartPtr<OvGsManager> OvGsManagerPtr;

class OVGS_API OvGsClassFactory : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvGsClassFactory);

public:
  OvGsClassFactory();
  ~OvGsClassFactory() override;
  virtual OdRxObjectPtr factoryOperation1() = 0;
  virtual OdSmartPtr<OvGsManager> createManager() = 0;
  virtual OdRxObjectPtr factoryOperation3() = 0;
  virtual OdRxObjectPtr factoryOperation4() = 0;
};
typedef OdSmartPtr<OvGsClassFactory> OvGsClassFactoryPtr;

class OVGS_API OvGsModule : public OdGsModule {
  ODRX_DECLARE_MEMBERS(OvGsModule);

public:
  OvGsModule();
  ~OvGsModule() override;
  virtual OdSmartPtr<OvGsClassFactory> classFactory() = 0;
  // The module is about to be unloaded.
  virtual void aboutToBeUnloaded() = 0;
};
typedef OdSmartPtr<OvGsModule> OvGsModulePtr;

// Told of the life of drawing surfaces, layouts and views; every notice does nothing unless overridden.
class OVGS_API OvGsReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvGsReactor);

public:
  OvGsReactor();
  ~OvGsReactor() override;
  virtual void drawingSurfaceCreated(OvGsDrawingSurface* surface);
  virtual void drawingSurfaceInvalidated(OvGsDrawingSurface* surface);
  virtual void drawingSurfaceWillBeDestroyed(OvGsDrawingSurface* surface);
  virtual void viewWillBeInactive(const OdGsView* view);
  virtual void viewMadeActive(const OdGsView* view);
  virtual void layoutWillBeInactive(const OdString& layoutName);
  virtual void layoutMadeActive(const OdString& layoutName);
  virtual void viewWillUpdate(const OdGsView* view);
  virtual void viewUpdated(const OdGsView* view);
  virtual void viewMatrixChanged(const OdGsView* view);
  virtual void viewWillBeDestroyed(const OdGsView* view);
  virtual void gsToBeUnloaded();
};
typedef OdSmartPtr<OvGsReactor> OvGsReactorPtr;

// The host's configuration of the graphics system: sixty operations the library neither implements nor
// calls.
class OVGS_API OvGsConfig {
public:
  OvGsConfig();
  OvGsConfig(const OvGsConfig&);
  OvGsConfig& operator=(const OvGsConfig&);
  virtual ~OvGsConfig();
#define OVGS_CONFIG_OP(n) virtual void configOperation##n() = 0;
  OVGS_CONFIG_OP(1) OVGS_CONFIG_OP(2) OVGS_CONFIG_OP(3) OVGS_CONFIG_OP(4) OVGS_CONFIG_OP(5) OVGS_CONFIG_OP(6)
  OVGS_CONFIG_OP(7) OVGS_CONFIG_OP(8) OVGS_CONFIG_OP(9) OVGS_CONFIG_OP(10) OVGS_CONFIG_OP(11) OVGS_CONFIG_OP(12)
  OVGS_CONFIG_OP(13) OVGS_CONFIG_OP(14) OVGS_CONFIG_OP(15) OVGS_CONFIG_OP(16) OVGS_CONFIG_OP(17) OVGS_CONFIG_OP(18)
  OVGS_CONFIG_OP(19) OVGS_CONFIG_OP(20) OVGS_CONFIG_OP(21) OVGS_CONFIG_OP(22) OVGS_CONFIG_OP(23) OVGS_CONFIG_OP(24)
  OVGS_CONFIG_OP(25) OVGS_CONFIG_OP(26) OVGS_CONFIG_OP(27) OVGS_CONFIG_OP(28) OVGS_CONFIG_OP(29) OVGS_CONFIG_OP(30)
  OVGS_CONFIG_OP(31) OVGS_CONFIG_OP(32) OVGS_CONFIG_OP(33) OVGS_CONFIG_OP(34) OVGS_CONFIG_OP(35) OVGS_CONFIG_OP(36)
  OVGS_CONFIG_OP(37) OVGS_CONFIG_OP(38) OVGS_CONFIG_OP(39) OVGS_CONFIG_OP(40) OVGS_CONFIG_OP(41) OVGS_CONFIG_OP(42)
  OVGS_CONFIG_OP(43) OVGS_CONFIG_OP(44) OVGS_CONFIG_OP(45) OVGS_CONFIG_OP(46) OVGS_CONFIG_OP(47) OVGS_CONFIG_OP(48)
  OVGS_CONFIG_OP(49) OVGS_CONFIG_OP(50) OVGS_CONFIG_OP(51) OVGS_CONFIG_OP(52) OVGS_CONFIG_OP(53) OVGS_CONFIG_OP(54)
  OVGS_CONFIG_OP(55) OVGS_CONFIG_OP(56) OVGS_CONFIG_OP(57) OVGS_CONFIG_OP(58) OVGS_CONFIG_OP(59) OVGS_CONFIG_OP(60)
#undef OVGS_CONFIG_OP
};
