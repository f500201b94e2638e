// The application object of the automation server (coclass Application): the root of the object model,
// its workspace events, and what the host reaches of it.
#pragma once

#include "OrvaAuto.h"
#include "Orvalis.h"

// Declares one COM object that serves as the automation root, as its own class factory and as the
// source of workspace events. The host creates it and binds it through Init; clients then reach
// documents, windows, preferences and commands through IOrvaApplication, early bound or through
// IDispatch. Event sinks that clients connect gather in the connection point's array, which the
// host walks through eventSinks to raise events. The free function at the end gives other
// automation objects the same root.
class COrvaApp;

// The single-thread model counts references without interlocked operations, so calls have to stay
// on the apartment's thread. The class info base names both the coclass and its default event
// interface, which is how script hosts find the events to connect to.
class ORVA_AUTO_API CAutoApp : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                               public IExternalConnection,
                               public IClassFactory,
                               public ATL::CComCoClass<CAutoApp, &ORVA_AUTOMATION::CLSID_Application>,
                               public ISupportErrorInfo,
                               public ATL::IProvideClassInfo2Impl<&ORVA_AUTOMATION::CLSID_Application,
                                                                  &ORVA_AUTOMATION::DIID__OrvaWorkspaceEvents>,
                               public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaApplication>,
                               public ATL::IConnectionPointContainerImpl<CAutoApp>,
                               public ATL::IConnectionPointImpl<CAutoApp, &ORVA_AUTOMATION::DIID__OrvaWorkspaceEvents> {
public:
  CAutoApp();
  virtual ~CAutoApp();
  // A copy would duplicate the reference count, the connected sinks and the raw library pointer
  // without any AddRef, so copying is ruled out.
  CAutoApp(const CAutoApp&) = delete;
  CAutoApp& operator=(const CAutoApp&) = delete;

  // ATL answers IUnknown from the first entry, so that one must stay a plain interface entry. An
  // interface added to the bases is invisible to QueryInterface until it is listed here too.
  BEGIN_COM_MAP(CAutoApp)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaApplication)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IExternalConnection)
  COM_INTERFACE_ENTRY(IClassFactory)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaApplication)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CAutoApp)
  CONNECTION_POINT_ENTRY(ORVA_AUTOMATION::DIID__OrvaWorkspaceEvents)
  END_CONNECTION_POINT_MAP()
  IConnectionPoint* _CPFor(const IID&) { return connectionPoint(); }

  // Binds the object to the host's application; S_OK.
  HRESULT Init(COrvaApp* app);
  // ATL calls this after the constructor, once the object can take part in reference counting; a
  // failure code makes the creator discard the object.
  HRESULT FinalConstruct();
  // ATL calls this when the last reference is gone but before the destructor of this class runs,
  // so the members are still intact here.
  void FinalRelease();
  // The sinks of the workspace events, for the host that raises them (slots may be empty).
  const ATL::CComDynamicUnkArray& eventSinks() const { return m_vec; }

  // IExternalConnection
  uint32_t STDMETHODCALLTYPE AddConnection(uint32_t kind, uint32_t reserved) override;
  uint32_t STDMETHODCALLTYPE ReleaseConnection(uint32_t kind, uint32_t reserved, BOOL lastReleaseCloses) override;
  // IClassFactory: every client gets this one object.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  // By the COM contract, each call with TRUE is to be balanced by one with FALSE.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;
  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

  // IOrvaApplication
  HRESULT STDMETHODCALLTYPE get_ActiveDocument(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  // As with every COM getter that returns an interface, the caller owns the returned reference and
  // must release it.
  HRESULT STDMETHODCALLTYPE get_ActiveWindow(ORVA_AUTOMATION::IOrvaWindow** pVal) override;
  // The returned string belongs to the caller, who frees it with SysFreeString; a string passed to
  // a put remains the caller's.
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_DefaultFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_DefaultFilePath(BSTR Path) override;
  HRESULT STDMETHODCALLTYPE get_Documents(ORVA_AUTOMATION::IOrvaDocuments** pVal) override;
  HRESULT STDMETHODCALLTYPE get_FullName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Height(int32_t* pVal) override;
  // Position and size have one put each, so a client that sets all four makes four separate calls.
  HRESULT STDMETHODCALLTYPE put_Height(int32_t Height) override;
  HRESULT STDMETHODCALLTYPE get_LocaleID(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Left(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Left(int32_t Left) override;
  HRESULT STDMETHODCALLTYPE get_Library(ORVA_AUTOMATION::IOrvaLibrary** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_PlotManager(ORVA_AUTOMATION::IOrvaPlotManager** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Preferences(ORVA_AUTOMATION::IOrvaApplicationPreferences** pVal) override;
  HRESULT STDMETHODCALLTYPE get_StatusBar(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_StatusBar(BSTR Text) override;
  HRESULT STDMETHODCALLTYPE get_Top(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Top(int32_t Top) override;
  // Typed as plain IDispatch, so a client has to bind late or query for a more specific interface.
  HRESULT STDMETHODCALLTYPE get_VBE(IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Version(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Visible) override;
  HRESULT STDMETHODCALLTYPE get_Width(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Width(int32_t Width) override;
  HRESULT STDMETHODCALLTYPE get_Windows(ORVA_AUTOMATION::IOrvaWindows** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Workspace(ORVA_AUTOMATION::IOrvaWorkspace** pVal) override;
  // The variant is passed by value but its contents remain the caller's; keeping it beyond the
  // call takes a VariantCopy.
  HRESULT STDMETHODCALLTYPE DefineFunction(BSTR FunctionName, VARIANT FunctionPointer) override;
  HRESULT STDMETHODCALLTYPE UndefineFunction(BSTR FunctionName) override;
  HRESULT STDMETHODCALLTYPE Help(BSTR HelpFile, BSTR HelpTopic, int32_t HelpCommand) override;
  HRESULT STDMETHODCALLTYPE Quit() override;
  HRESULT STDMETHODCALLTYPE ListSDS(VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE LoadSDS(BSTR Name) override;
  HRESULT STDMETHODCALLTYPE UnloadSDS(BSTR Name) override;
  HRESULT STDMETHODCALLTYPE LoadLISP(BSTR Name) override;
  HRESULT STDMETHODCALLTYPE RunCommand(BSTR Command) override;
  HRESULT STDMETHODCALLTYPE RunScript(BSTR ScriptName) override;
  HRESULT STDMETHODCALLTYPE GetInterfaceObject(BSTR ProgID, IDispatch** pVal) override;
  // Automation's true is -1, not 1: Basic's Not is bitwise, so Not -1 is 0, but Not 1 is -2, which
  // still counts as true.
  HRESULT STDMETHODCALLTYPE IsFunctionLoaded(BSTR Name, VARIANT_BOOL* pVal) override;
  // Declared apart from its getter without harm: an override takes its slot from IOrvaApplication,
  // whatever the order here.
  HRESULT STDMETHODCALLTYPE put_ActiveDocument(ORVA_AUTOMATION::IOrvaDocument* Document) override;
  HRESULT STDMETHODCALLTYPE ZoomExtents() override;
  HRESULT STDMETHODCALLTYPE ZoomWindow(ORVA_AUTOMATION::IOrvaPoint* pLowerLeft,
                                       ORVA_AUTOMATION::IOrvaPoint* pUpperRight) override;
  HRESULT STDMETHODCALLTYPE ZoomCenter(ORVA_AUTOMATION::IOrvaPoint* pCenter, double Magnify) override;
  HRESULT STDMETHODCALLTYPE ZoomPickWimdow() override;
  HRESULT STDMETHODCALLTYPE ZoomAll() override;

private:
  HRESULT moveMainWindow(int which, int32_t value);
  HRESULT readMainRect(int which, int32_t* pVal);

  VARIANT_BOOL m_visible = 1;
  // A raw pointer: nothing releases it automatically, so any reference kept in it needs an
  // explicit Release.
  ORVA_AUTOMATION::IOrvaLibrary* m_library = nullptr;
  // Null from construction on, so code that can run before Init has to allow for that.
  COrvaApp* m_app = nullptr;
  int32_t m_strongConnections = 0;
};

// The application object every automation object answers as its Application: the one the host keeps,
// queried for IOrvaApplication (E_FAIL when the host keeps none).
ORVA_AUTO_API HRESULT autoGetApplication(ORVA_AUTOMATION::IOrvaApplication** pVal);
