// The graphics system manager: one per process. It keeps the host's service bundle, the registry of
// drawing surfaces, the Gs reactors host modules attach, the loaded device modules and the grid manager,
// and the display settings the host stores here. It is the host's draw service too.
#pragma once

#include <list>
#include <map>
#include <utility>
#include <vector>

#include "DbResBuf.h"
#include "OrvaInterfaces.h"
#include "OvGsClasses.h"
#include "OvGsDrawingSurface.h"

class OvGsGridManager;
class OvGsGraphicsSelector;
class OvGsRegVarReactor;
class IOrvaInterfaces;

// A process the host runs beside the graphics system; told when it leaves the manager's list.
class OvGsProcess {
public:
  virtual void removedFromSystem() = 0;

protected:
  ~OvGsProcess() = default;
};

// A manager of graphics the host may ask for; this library makes one, the display manager.
class OVGS_API OvGsGraphicManager : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvGsGraphicManager);

public:
  OvGsGraphicManager();
  ~OvGsGraphicManager() override;
  virtual OdRxObjectPtr graphicOperation1();
  virtual OdRxObjectPtr graphicOperation2();

  int value = -1;
  std::vector<OdRxObjectPtr> first, second, third;
};
typedef OdSmartPtr<OvGsGraphicManager> OvGsGraphicManagerPtr;

class OVGS_API OvGsSystemManager {
public:
  OvGsSystemManager() = default;
  OvGsSystemManager(const OvGsSystemManager&) {}
  OvGsSystemManager& operator=(const OvGsSystemManager&) { return *this; }
  virtual ~OvGsSystemManager() = default;
  virtual void setSystemInfo(const OvGsSystemInfo& info) = 0;
  virtual OvGsSystemInfo* getSystemInfo() = 0;
  virtual void setCurrDisplayMode(OvGs::DisplayMode mode) = 0;
  virtual OvGs::DisplayMode currDisplayMode() = 0;
  virtual void setGraphicsType(OvGs::GraphicsType type) = 0;
  virtual OvGs::GraphicsType graphicsType() = 0;
  virtual void setAutomaticUpdate(bool on) = 0;
  virtual bool automaticUpdate() = 0;
  virtual void updateDisplay(OdDbDatabase* database) = 0;
  virtual OvGsGraphicsSelector* getGraphicsSelector() = 0;
  virtual IOrvaRegVarPollEnv* getRegVarReactor() = 0;
  virtual OdSmartPtr<OvGsModule> getGraphicsDeviceModule() = 0;
  virtual int addReactor(OvGsReactor* reactor) = 0;
  virtual int removeReactor(OvGsReactor* reactor) = 0;
  virtual OvGsReactorPtr getReactor(int index) = 0;
  virtual void removeAllReactors() = 0;
  virtual int numOfReactors() = 0;
  virtual void setCurrentPalette(unsigned long* palette) = 0;
  virtual unsigned long* currentPalette() = 0;
  virtual unsigned long getGsThreadId() = 0;
  virtual void addLayeredHWND(HWND layered, HWND owner) = 0;
  virtual HWND removeLayeredHWND(HWND owner) = 0;
  virtual void setGridVisibility(OvGsView* view, bool visible) = 0;
};

class OVGS_API OvGsSystemManagerImpl : public OvGsSystemManager, public IOrvaDrawService {
public:
  // The one manager, made on the first call.
  static OvGsSystemManagerImpl* object();
  // Whether the manager exists (without making it).
  static bool exists();
  // Ends the manager (the graphic system's shut-down): see the destructor.
  static void destroy();
  static OvGsSystemManagerImpl* safeCast(OvGsSystemManager* manager) { return static_cast<OvGsSystemManagerImpl*>(manager); }
  static OvGsSystemManagerImpl* m_pSystemManagerImpl;

  void setSystemInfo(const OvGsSystemInfo& info) override;
  OvGsSystemInfo* getSystemInfo() override;
  void setCurrDisplayMode(OvGs::DisplayMode mode) override;
  OvGs::DisplayMode currDisplayMode() override;
  void setGraphicsType(OvGs::GraphicsType type) override;
  OvGs::GraphicsType graphicsType() override;
  void setAutomaticUpdate(bool on) override;
  bool automaticUpdate() override;
  void updateDisplay(OdDbDatabase* database) override;
  OvGsGraphicsSelector* getGraphicsSelector() override;
  IOrvaRegVarPollEnv* getRegVarReactor() override;
  OdSmartPtr<OvGsModule> getGraphicsDeviceModule() override;
  int addReactor(OvGsReactor* reactor) override;
  int removeReactor(OvGsReactor* reactor) override;
  OvGsReactorPtr getReactor(int index) override;
  void removeAllReactors() override;
  int numOfReactors() override;
  void setCurrentPalette(unsigned long* palette) override;
  unsigned long* currentPalette() override;
  unsigned long getGsThreadId() override;
  void addLayeredHWND(HWND layered, HWND owner) override;
  HWND removeLayeredHWND(HWND owner) override;
  void setGridVisibility(OvGsView* view, bool visible) override;
  IOrvaDraw* getOrvaDraw() override;
  virtual OvGsReactorPtr removeReactor(int index);
  virtual void sysVarWillChange(const OdDbDatabase* database, const OdString& name);
  virtual void sysVarChanged(const OdDbDatabase* database, const OdString& name);
  virtual void setGsThreadId(unsigned long id);

  void setIOrvaInterfaces(IOrvaInterfaces* interfaces);
  IOrvaInterfaces* getIOrvaInterfaces() const;
  IOrvaDocInternal* activeDoc();
  IOrvaViewInternal* activeView();
  IOrvaServicesManager* getOrvaServicesManager();
  IOrvaSysvarManager* sysVarMgr();
  IOrvaGlobalVariablesInternal* globalVarService();
  IOrvaMultiDeviceManager* multiDeviceManager();
  IOrvaReactorServices* reactorServices();

  // Surfaces register themselves (a raw registry: the host holds each surface).
  void addDrawingSurface(OvGsDrawingSurface* surface);
  bool removeDrawingSurface(OvGsDrawingSurface* surface);
  OvGsDrawingSurface* activeDrawingSurface();
  OvGsDrawingSurface* getDrawingSurfaceByGsView(OdGsView* view);
  const std::vector<OvGsDrawingSurface*>& drawingSurfaces() const { return m_surfaces; }
  OvGs::SpaceType activeSpace();

  void addProcess(OvGsProcess* process);
  void removeProcess(OvGsProcess* process);

  OvGsGraphicManagerPtr getOrvaDisplayManager();
  int numOfGraphicManagers() const;
  // Null for an index not below numOfGraphicManagers (the list stays empty here).
  OvGsGraphicManagerPtr getGraphicManager(int index);
  OvGsGridManager* gridManager() const;

  // The device module: ORVABASEGS chooses the files tried; loaded once, cached until the manager ends.
  OdSmartPtr<OdGsModule> getDeviceModule(const OdString& fileName);
  bool useGsModel();

  // Old values between a will-change and a changed notice.
  void addCachedState(const OdString& name, OdSmartPtr<OdResBuf> value);
  OdSmartPtr<OdResBuf> getCachedState(const OdString& name, bool remove);

  bool m_bCreatingLayout = false;
  bool m_bChangeInProgress = false;

private:
  OvGsSystemManagerImpl();
  OvGsSystemManagerImpl(const OvGsSystemManagerImpl&);
  ~OvGsSystemManagerImpl() override;
  OdDbObjectId getActiveLayout();
  // Each registered surface's backgrounds and a refresh, in registration order.
  void refreshEveryDrawingSurface();
  // The surface shows the drawing's current layout, built when it has none of that name.
  void switchToActiveLayout(OvGsDrawingSurface* surface);

  std::list<std::pair<OdString, OdSmartPtr<OdResBuf>>> m_cachedStates;
  std::vector<OvGsDrawingSurface*> m_surfaces;
  IOrvaInterfaces* m_interfaces = nullptr;
  std::vector<OvGsGraphicManagerPtr> m_graphicManagers;
  OdArray<OvGsReactorPtr> m_reactors;
  OvGsGridManager* m_gridManager = nullptr;
  OvGsGraphicManagerPtr m_displayManager;
  OvGsGraphicsSelector* m_selector = nullptr;
  OvGsSystemInfo* m_systemInfo = nullptr;
  OvGs::DisplayMode m_displayMode = OvGs::kDisplayNormal;
  OvGs::GraphicsType m_graphicsType = OvGs::kGraphicsDefault;
  std::vector<OvGsProcess*> m_processes;
  unsigned long* m_palette = nullptr;
  std::vector<OdSmartPtr<OdGsModule>> m_modules;
  bool m_automaticUpdate = true;
  OvGsRegVarReactor* m_regVarReactor = nullptr;
  unsigned long m_gsThreadId = 0;
  std::map<HWND, HWND> m_layered;
};

// The manager's answer to the host's registry-variable listeners.
class OVGS_API OvGsRegVarReactor : public IOrvaRegVarPollEnv {
public:
  void varWillChange(const char16_t* name) override;
  void varChanged(const char16_t* name) override;
  bool isPolling() override;
};
