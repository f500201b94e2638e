// The automation server: its type library, start-up and entry points, the application object with its
// events, and the value objects with the library object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <cstdio>
#include <cstdlib>

#include "AutoApp.h"
#include "host_app_fixture.h"
#include "AutoPreferencesFiles.h"
#include "sds.h"
#include "HostScript.h"
#include "AutoValues.h"
#include "AutoWindows.h"
#include "ui/user.h"
#include "OvApp.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

// The application object as the host keeps it, for the members that answer Application.
class Automation : public ::testing::Test {
protected:
  // Leaves the object with two references: the one from creation, which m_app owns, and a second
  // for the host's slot m_pAutoApp. TearDown gives back both, so a change here needs its match
  // there.
  void SetUp() override {
    m_app = CreateOrvaAutoApplication();
    ASSERT_NE(m_app, nullptr);
    // Init belongs to the class and not to the interface, hence the cast. It runs before the
    // object goes into the host's slot, so whoever finds it there finds it initialised.
    static_cast<CAutoApp*>(m_app)->Init(orvaApp());
    m_app->AddRef();
    orvaApp()->m_pAutoApp = m_app;
  }
  void TearDown() override {
    // The host's reference goes first, while the fixture's own still keeps the object alive for
    // the last Release.
    com::release(orvaApp()->m_pAutoApp);
    m_app->Release();
  }
  // The caller owns the returned reference and must release it. EXPECT is used because a gtest
  // ASSERT cannot stand in a function that returns a value; a failure is recorded and the test
  // goes on.
  IOrvaLibrary* library() {
    IOrvaLibrary* lib = nullptr;
    EXPECT_EQ(m_app->get_Library(&lib), S_OK);
    return lib;
  }
  // Reads the type library out of the server DLL itself, through the path of the module already
  // loaded in this process, so the test sees the library that belongs to the running code.
  // GetModuleHandleW adds no reference to the module, so only the returned library has to be
  // released.
  ITypeLib* typeLib() {
    char16_t path[260];
    HMODULE module = GetModuleHandleW(u"OrvaAuto.dll");
    EXPECT_NE(module, nullptr);
    GetModuleFileNameW(module, path, 260);
    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadTypeLib(path, &lib), S_OK);
    return lib;
  }
  IOrvaApplication* m_app = nullptr;
};

// Pins the binary contract of the type library: how many types of each kind, how many functions
// per interface, and the member ids. Clients bound early carry these ids in their own code, so a
// member inserted in the middle of an interface would shift the automatic ids behind it and break
// them.
TEST_F(Automation, TypeLibraryKindsAndMemberIds) {
  ITypeLib* lib = typeLib();
  ASSERT_NE(lib, nullptr);
  // 245 types: 52 enumerations, 97 duals, 1 custom interface, 2 dispinterfaces, 93 coclasses.
  int enums = 0, duals = 0, custom = 0, dispinterfaces = 0, coclasses = 0;
  // Each comparison adds 0 or 1. The five expected counts, 52 + 97 + 1 + 2 + 93, make up the 245
  // types, so no type falls outside the five kinds.
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfo(i, &info), S_OK);
    TYPEATTR* a = nullptr;
    info->GetTypeAttr(&a);
    enums += a->typekind == TKIND_ENUM;
    // A dual interface appears as TKIND_DISPATCH just like a pure dispinterface; the dual flag
    // alone tells them apart, which is why this line and the next test the same kind with opposite
    // flags.
    duals += a->typekind == TKIND_DISPATCH && (a->wTypeFlags & TYPEFLAG_FDUAL);
    dispinterfaces += a->typekind == TKIND_DISPATCH && !(a->wTypeFlags & TYPEFLAG_FDUAL);
    custom += a->typekind == TKIND_INTERFACE;
    coclasses += a->typekind == TKIND_COCLASS;
    // The attributes belong to the type info, so they go back before the type info itself is
    // released.
    info->ReleaseTypeAttr(a);
    info->Release();
  }
  EXPECT_EQ(lib->GetTypeInfoCount(), 245u);
  EXPECT_EQ(enums, 52);
  EXPECT_EQ(duals, 97);
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(dispinterfaces, 2);
  EXPECT_EQ(coclasses, 93);
  // Own-member counts of the implemented duals.
  const struct {
    const GUID* iid;
    int members;
  } counts[] = {{&IID_IOrvaApplication, 48}, {&IID_IOrvaPoint, 9},   {&IID_IOrvaPoints, 8},
                {&IID_IOrvaVector, 8},       {&IID_IOrvaMatrix, 4},  {&IID_IOrvaLibrary, 31},
                {&IID_IOrvaWindow, 14},      {&IID_IOrvaWindows, 8}, {&IID_IOrvaWorkspace, 5},
                {&IID_IOrvaApplicationPreferences, 29}, {&IID_IOrvaPreferencesFiles, 34},
                {&DIID__OrvaWorkspaceEvents, 22},
                {&IID_IOrvaLightWeightPolyline, 17}, {&IID_IOrvaMText, 19}, {&IID_IOrvaPointEntity, 6},
                {&IID_IOrvaPolyline, 19}, {&IID_IOrvaPolyfaceMesh, 4}, {&IID_IOrvaPolygonMesh, 16},
                {&IID_IOrvaPViewport, 34}, {&IID_IOrvaText, 26}, {&IID_IOrvaSpline, 30},
                {&IID_IOrvaRay, 5}, {&IID_IOrvaSolid, 6}, {&IID_IOrvaTrace, 6},
                {&IID_IOrvaRegion, 11}, {&IID_IOrvaShape, 16}, {&IID_IOrvaTolerance, 12},
                {&IID_IOrvaExternalReference, 18},
                {&IID_IOrvaDimension, 65}, {&IID_IOrvaDim3PointAngular, 50}, {&IID_IOrvaDimAngular, 48},
                {&IID_IOrvaDimAligned, 88}, {&IID_IOrvaDimRotated, 84}, {&IID_IOrvaDimDiametric, 78},
                {&IID_IOrvaDimRadial, 72}, {&IID_IOrvaDimOrdinate, 46}, {&IID_IOrvaTableItem, 2},
                {&IID_IOrvaDimensionStyle, 110}, {&IID_IOrvaDimensionStyles, 6},
                {&IID_IOrvaEntities, 52}, {&IID_IOrvaBlock, 16}, {&IID_IOrvaAttributeDef, 42},
                {&IID_IOrvaAttribute, 38}, {&IID_IOrvaAttributes, 5}, {&IID_IOrvaBlockInsert, 17},
                {&IID_IOrvaPlotConfiguration, 51}, {&IID_IOrvaLayout, 3}, {&IID_IOrvaLayouts, 6},
                {&IID_IOrvaPlotConfigurations, 6}, {&IID_IOrvaDictionary, 12}, {&IID_IOrvaXRecord, 6},
                {&IID_IOrvaDictionaries, 6}, {&IID_IOrvaGroups, 6}, {&IID_IOrvaGroup, 16}};
  // cFuncs counts functions, not properties: a property with a get and a put counts twice. The
  // table must follow whenever a member is added to one of these interfaces.
  for (const auto& c : counts) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(*c.iid, &info), S_OK);
    TYPEATTR* a = nullptr;
    info->GetTypeAttr(&a);
    EXPECT_EQ(a->cFuncs, c.members) << win::utf16ToUtf8(com::guidText(*c.iid));
    info->ReleaseTypeAttr(a);
    info->Release();
  }
  ITypeInfo* app = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IOrvaApplication, &app), S_OK);
  // These are automatic ids: the low word is the member's position from 0 and the digit before it
  // the depth of inheritance, 2 for an interface directly below IDispatch. Name at 0x6002000D is
  // thus position 13, and ZoomAll at 0x2F is position 47, the last of the 48 functions counted
  // above.
  const struct {
    const char16_t* name;
    DISPID id;
  } ids[] = {{u"ActiveDocument", 0x60020000}, {u"Library", 0x6002000C}, {u"Name", 0x6002000D},
             {u"Visible", 0x60020018},        {u"ZoomAll", 0x6002002F}};
  for (const auto& i : ids) {
    // The call takes an array of non-const names though it only reads them; one variable with a
    // count of 1 serves as that array.
    LPOLESTR n = const_cast<LPOLESTR>(i.name);
    MEMBERID m = 0;
    ASSERT_EQ(app->GetIDsOfNames(&n, 1, &m), S_OK);
    EXPECT_EQ(m, i.id) << win::utf16ToUtf8(i.name);
  }
  // The ActiveDocument put, declared among the last members, shares the get's id.
  FUNCDESC* put = nullptr;
  // The index is the function's position among the interface's members, counted from 0, and is not
  // its id. Moving members around the put means changing this 42.
  ASSERT_EQ(app->GetFuncDesc(42, &put), S_OK);
  // As get and put answer to one id, the invocation kind is what separates them in a call to
  // Invoke.
  EXPECT_EQ(put->invkind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(put->memid, 0x60020000);
  app->ReleaseFuncDesc(put);
  app->Release();
  ITypeInfo* points = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IOrvaPoints, &points), S_OK);
  // Id 0 marks the default member, which lets a client index the collection without naming Item,
  // and -4 is the id under which a for-each loop asks for the enumerator. Both are fixed by
  // automation itself, unlike the automatic ids above.
  for (const auto& [name, id] : {std::pair{u"Item", 0}, std::pair{u"_NewEnum", -4}}) {
    LPOLESTR n = const_cast<LPOLESTR>(name);
    // Starts at a value that is neither of the two expected ids, so a lookup that leaves it alone
    // cannot pass for Item's 0.
    MEMBERID m = 1;
    points->GetIDsOfNames(&n, 1, &m);
    EXPECT_EQ(m, id);
  }
  points->Release();
  // Member ids one level further down per base: the dimension kinds below IOrvaDimension, the style
  // below the table item.
  const struct {
    // Depth shows in the ids: IOrvaTableItem gives 0x6003, IOrvaDimensionStyle below it 0x6004,
    // and the dimension kinds 0x6005. Item is not the default member everywhere: in IOrvaLayouts
    // or IOrvaGroups it has id 0, but in IOrvaPlotConfigurations, IOrvaDictionary and IOrvaGroup
    // it has an ordinary id, so those cannot be indexed through id 0.
    const GUID* iid;
    const char16_t* name;
    DISPID id;
  } deeper[] = {{&IID_IOrvaDimension, u"ArrowheadSize", 0x60040000},
                {&IID_IOrvaDimension, u"Measurement", 0x60040006},
                {&IID_IOrvaDimension, u"VerticalTextPosition", 0x6004003F},
                {&IID_IOrvaDimAligned, u"Arrowhead1Type", 0x60050022},
                {&IID_IOrvaDimAligned, u"TextPrecision", 0x60050056},
                {&IID_IOrvaDimAngular, u"TextPrecision", 0x6005002E},
                {&IID_IOrvaDimDiametric, u"LeaderLength", 0x6005003A},
                {&IID_IOrvaDimRadial, u"LeaderLength", 0x60050034},
                {&IID_IOrvaDimOrdinate, u"SuppressZeroFeet", 0x6005002C},
                {&IID_IOrvaTableItem, u"Name", 0x60030000},
                {&IID_IOrvaDimensionStyle, u"DimAsz", 0x6004000C},
                {&IID_IOrvaDimensionStyle, u"DimTxSty", 0x6004006C},
                {&IID_IOrvaDimensionStyles, u"Item", 0},
                {&IID_IOrvaEntities, u"Add3DFace", 0x60020005},
                {&IID_IOrvaEntities, u"InsertBlock", 0x60020033},
                {&IID_IOrvaBlock, u"Layout", 0x6003000F},
                {&IID_IOrvaAttributeDef, u"VerticalAlignment", 0x60040028},
                {&IID_IOrvaAttribute, u"VerticalAlignment", 0x60040024},
                {&IID_IOrvaAttributes, u"Item", 0},
                {&IID_IOrvaPlotConfigurations, u"Item", 0x60020005},
                {&IID_IOrvaPlotConfiguration, u"ModelType", 0x60030032},
                {&IID_IOrvaLayout, u"TabOrder", 0x60040001},
                {&IID_IOrvaLayouts, u"Item", 0},
                {&IID_IOrvaDictionary, u"Item", 0x60030008},
                {&IID_IOrvaDictionaries, u"Item", 0},
                {&IID_IOrvaXRecord, u"TranslateIDs", 0x60030004},
                {&IID_IOrvaGroups, u"Item", 0},
                {&IID_IOrvaGroup, u"Item", 0x60030002},
                {&IID_IOrvaGroup, u"color", 0x6003000F},
                {&IID_IOrvaDimensionStyles, u"_NewEnum", -4}};
  for (const auto& d : deeper) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(*d.iid, &info), S_OK);
    LPOLESTR n = const_cast<LPOLESTR>(d.name);
    MEMBERID m = 1;
    EXPECT_EQ(info->GetIDsOfNames(&n, 1, &m), S_OK) << win::utf16ToUtf8(d.name);
    EXPECT_EQ(m, d.id) << win::utf16ToUtf8(d.name);
    info->Release();
  }
  ITypeInfo* events = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(DIID__OrvaWorkspaceEvents, &events), S_OK);
  LPOLESTR quit = const_cast<LPOLESTR>(u"BeginQuit");
  MEMBERID qid = 0;
  events->GetIDsOfNames(&quit, 1, &qid);
  // Event ids are not positions: the interface has 22 members, yet this one has id 23. Sinks
  // receive the bare number in Invoke, so it must stay as it is.
  EXPECT_EQ(qid, 23);
  events->Release();
  lib->Release();
}

// Walks through the interfaces that a client or the COM runtime asks of the application object at
// start-up, then the entry points of the DLL. Every successful QueryInterface adds a reference
// that is given back before the test ends, or TearDown would not hold the last one.
TEST_F(Automation, StartUpFactoryAndConnections) {
  // Two creations, two objects, each with one reference.
  IOrvaApplication* other = CreateOrvaAutoApplication();
  ASSERT_NE(other, m_app);
  // A count of 0 shows that creation kept no reference elsewhere: the caller is the sole owner.
  EXPECT_EQ(other->Release(), 0u);
  VARIANT_BOOL visible = 0;
  ASSERT_EQ(m_app->get_Visible(&visible), S_OK);
  EXPECT_EQ(visible, 1);  // not the automation True until a put

  IClassFactory* factory = nullptr;
  // The application object is its own class factory, and CreateInstance makes nothing new: it
  // answers the same object with one more reference, which the caller releases.
  ASSERT_EQ(m_app->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  void* got = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOrvaApplication, &got), S_OK);
  EXPECT_EQ(got, m_app);
  static_cast<IUnknown*>(got)->Release();
  IUnknown* identity = nullptr;
  // COM demands that a query for IUnknown give the same pointer each time, so this pointer can
  // stand for the object's identity in the comparison below.
  m_app->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  ASSERT_EQ(factory->CreateInstance(identity, IID_IUnknown, &got), S_OK);  // the outer object is ignored
  EXPECT_EQ(got, identity);
  static_cast<IUnknown*>(got)->Release();
  // With an outer object COM lets a creator ask for IUnknown only; a request for another interface
  // is refused.
  EXPECT_EQ(factory->CreateInstance(identity, IID_IDispatch, &got), CLASS_E_NOAGGREGATION);
  // Before the call got still held the pointer already released above. The refusal clears it, so a
  // caller that releases whatever it finds does not release that object twice.
  EXPECT_EQ(got, nullptr);
  identity->Release();
  factory->Release();

  IExternalConnection* ext = nullptr;
  ASSERT_EQ(m_app->QueryInterface(IID_IExternalConnection, reinterpret_cast<void**>(&ext)), S_OK);
  // Only strong connections are counted. The weak one answers 1 but leaves the count at 0, so the
  // two strong ones answer 1 and 2, their releases 1 and 0, and releasing the weak one still
  // answers 0.
  EXPECT_EQ(ext->AddConnection(EXTCONN_WEAK, 0), 1u);
  EXPECT_EQ(ext->AddConnection(EXTCONN_STRONG, 0), 1u);
  EXPECT_EQ(ext->AddConnection(EXTCONN_STRONG, 0), 2u);
  // S_FALSE means that the DLL must stay loaded: the application object is alive and connected,
  // and unloading would take the code of its methods away.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(ext->ReleaseConnection(EXTCONN_STRONG, 0, TRUE), 1u);
  EXPECT_EQ(ext->ReleaseConnection(EXTCONN_STRONG, 0, TRUE), 0u);
  EXPECT_EQ(ext->ReleaseConnection(EXTCONN_WEAK, 0, TRUE), 0u);
  ext->Release();

  ISupportErrorInfo* sei = nullptr;
  ASSERT_EQ(m_app->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)), S_OK);
  // S_OK tells a client that a failure from this interface may come with an error object worth
  // fetching; for IDispatch the object makes no such promise.
  EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_IOrvaApplication), S_OK);
  EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  sei->Release();
  IProvideClassInfo2* pci = nullptr;
  ASSERT_EQ(m_app->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&pci)), S_OK);
  GUID g{};
  // This is how a client that holds nothing but the object learns which events interface its sink
  // has to implement.
  EXPECT_EQ(pci->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g), S_OK);
  EXPECT_EQ(g, DIID__OrvaWorkspaceEvents);
  // An unknown kind of id is refused, and g, which held the events id from the call before, is set
  // to the null id and not left with a stale answer.
  EXPECT_EQ(pci->GetGUID(2, &g), E_INVALIDARG);
  EXPECT_EQ(g, IID_NULL);
  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(pci->GetClassInfo(&coclass), S_OK);
  coclass->Release();
  pci->Release();

  // A marker that is never dereferenced: with 0 the call succeeds and leaves the out parameter
  // untouched, while with 1, as in RegistrationByTheServerIsUndone, a library comes back that the
  // caller must release.
  ITypeLib* untouched = reinterpret_cast<ITypeLib*>(0x1234);
  EXPECT_EQ(RegisterAutomation(0, &untouched), S_OK);
  EXPECT_EQ(untouched, reinterpret_cast<ITypeLib*>(0x1234));
  void* classObject = nullptr;
  // The class object cannot be had through the DLL's usual entry point; the tests get the
  // application from CreateOrvaAutoApplication instead.
  EXPECT_EQ(DllGetClassObject(CLSID_Application, IID_IClassFactory, &classObject), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(DllGetClassObject(CLSID_Application, IID_IClassFactory, nullptr), E_POINTER);
}

// A sink of the workspace events that counts what it receives.
class Sink final : public IDispatch {
public:
  // With false the sink answers as a plain IDispatch and denies the events interface, which is
  // what Advise has to refuse.
  explicit Sink(bool events) : m_events(events) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || (m_events && iid == DIID__OrvaWorkspaceEvents)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  // The count only records. Sinks live on the stack, so Release never deletes, and a count back at
  // 1 proves that the server returned what it took.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Notes each event as its id, a blank and the text, so a command event with id 12 and the string
  // SETVAR becomes "12 SETVAR". Anything but a single string argument leaves the text empty. The
  // text is copied because the arguments belong to the caller and are gone after the call.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    std::u16string text;
    if (p && p->cArgs == 1 && p->rgvarg[0].vt == VT_BSTR) text = com::text(p->rgvarg[0].bstrVal);
    heard.push_back(std::to_string(id) + " " + win::utf16ToUtf8(text));
    return S_OK;
  }
  ULONG refs = 1;
  // Kept in order of arrival; SinkHearsCommands relies on the first and the last entry.
  std::vector<std::string> heard;
  bool m_events;
};

// Follows cookies through their life. A cookie is the slot's index plus 1, a freed slot is handed
// out again, and the connection point holds one reference on a sink from Advise to Unadvise.
TEST_F(Automation, EventSubscriptions) {
  IConnectionPointContainer* cpc = nullptr;
  ASSERT_EQ(m_app->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
  IConnectionPoint* cp = nullptr;
  EXPECT_EQ(cpc->FindConnectionPoint(IID_IOrvaDocument, &cp), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp, nullptr);
  ASSERT_EQ(cpc->FindConnectionPoint(DIID__OrvaWorkspaceEvents, &cp), S_OK);
  IID iid{};
  cp->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, DIID__OrvaWorkspaceEvents);
  // Five sinks fill the slots past their first size; the sixth is kept for the slot that is freed
  // in between.
  Sink sinks[6] = {Sink(true), Sink(true), Sink(true), Sink(true), Sink(true), Sink(true)};
  uint32_t cookies[5] = {};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(cp->Advise(&sinks[i], &cookies[i]), S_OK);
    EXPECT_EQ(cookies[i], uint32_t(i + 1));  // the fifth grows the slots from 4 to 8
  }
  // GetSize counts slots and not sinks: five sinks stand in eight slots, so code that walks the
  // list has to expect empty ones.
  EXPECT_EQ(static_cast<CAutoApp*>(m_app)->eventSinks().GetSize(), 8u);
  ASSERT_EQ(cp->Unadvise(2), S_OK);
  EXPECT_EQ(sinks[1].refs, 1u);
  uint32_t again = 0;
  ASSERT_EQ(cp->Advise(&sinks[5], &again), S_OK);
  // Slot 1 was freed by Unadvise(2), and the next Advise takes it with the same cookie. A cookie
  // is therefore good only until its own Unadvise; used later, it may name another client's sink.
  EXPECT_EQ(again, 2u);
  // 0 is never a cookie, 9 lies past the eight slots, and the second 3 meets a slot already empty.
  // All three answer the same error and change nothing.
  EXPECT_EQ(cp->Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp->Unadvise(9), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp->Unadvise(3), S_OK);
  EXPECT_EQ(cp->Unadvise(3), CONNECT_E_NOCONNECTION);
  Sink plain(false);
  // Preset to a value that could be a cookie, to show that a refused Advise sets it to 0.
  uint32_t refused = 7;
  EXPECT_EQ(cp->Advise(&plain, &refused), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(refused, 0u);
  IEnumConnections* e = nullptr;
  ASSERT_EQ(cp->EnumConnections(&e), S_OK);
  CONNECTDATA cd[8];
  ULONG n = 0;
  // Eight are asked for and four are live, with cookies 1, 2, 4 and 5; the empty slots are left
  // out, and S_FALSE says that fewer came than were asked for.
  EXPECT_EQ(e->Next(8, cd, &n), S_FALSE);
  EXPECT_EQ(n, 4u);
  // Each entry carries a reference of its own, which the receiver has to release.
  for (ULONG i = 0; i < n; ++i) cd[i].pUnk->Release();
  e->Release();
  // The sinks are about to leave the stack. One still connected would leave the connection point
  // with a pointer to a dead object.
  for (uint32_t c : {1u, 2u, 4u, 5u}) cp->Unadvise(c);
  for (const Sink& s : sinks) EXPECT_EQ(s.refs, 1u);
  cp->Release();
  cpc->Release();
}

TEST_F(Automation, ApplicationMembers) {
  BSTR a = nullptr, b = nullptr;
  ASSERT_EQ(m_app->get_Name(&a), S_OK);
  ASSERT_EQ(m_app->get_Name(&b), S_OK);
  EXPECT_EQ(com::text(a), u"Orvalis");
  // Both strings are alive at once, so different pointers show that each call allocates anew and
  // that the caller frees each result.
  EXPECT_NE(a, b);
  SysFreeString(a), SysFreeString(b);
  EXPECT_EQ(m_app->get_Name(nullptr), E_POINTER);
  // Help accepts 3, 4 and 261 (0 is 3).
  BSTR file = SysAllocString(u"orva.chm");
  EXPECT_EQ(m_app->Help(file, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(m_app->Help(file, nullptr, 0), S_OK);
  EXPECT_EQ(m_app->Help(file, nullptr, 261), S_OK);
  SysFreeString(file);
  int32_t locale = 0;
  unsetenv("ORVA_SYSTEM_LANGID");
  ASSERT_EQ(m_app->get_LocaleID(&locale), S_OK);
  EXPECT_EQ(locale, 9);
  setenv("ORVA_SYSTEM_LANGID", "0x0405", 1);
  // Only the primary language is answered: 0x0405 without its sublanguage bits, 0x0400, is 5. The
  // variable is read at each call, so the change takes effect without a new application object. It
  // is unset again so that later tests in the process see the default.
  m_app->get_LocaleID(&locale);
  EXPECT_EQ(locale, 5);
  unsetenv("ORVA_SYSTEM_LANGID");
  // One library object.
  IOrvaLibrary* l1 = library();
  IOrvaLibrary* l2 = library();
  // Both requests give one object but two references, hence the two releases.
  EXPECT_EQ(l1, l2);
  l1->Release(), l2->Release();
  // A macro is an object, never a number taken for a code address.
  BSTR name = SysAllocString(u"MYMACRO");
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 0x401000;
  EXPECT_EQ(m_app->DefineFunction(name, number), E_INVALIDARG);
  SysFreeString(name);
  // A script name with a quote or a line break is refused; with blanks it is quoted.
  for (const char16_t* bad : {u"a\"b.scr", u"a\nb.scr"}) {
    BSTR s = SysAllocString(bad);
    EXPECT_EQ(m_app->RunScript(s), E_INVALIDARG);
    SysFreeString(s);
  }
  // A missing script name counts as a bad argument, whereas the missing centre point below is
  // answered with E_POINTER.
  EXPECT_EQ(m_app->RunScript(nullptr), E_INVALIDARG);
  IOrvaPoint* center = nullptr;
  IOrvaLibrary* lib = library();
  lib->CreatePoint(0, 0, 0, &center);
  // The second argument has to be greater than zero; with a valid 2 the null point is what gets
  // reported.
  EXPECT_EQ(m_app->ZoomCenter(center, 0), E_INVALIDARG);
  EXPECT_EQ(m_app->ZoomCenter(center, -2), E_INVALIDARG);
  EXPECT_EQ(m_app->ZoomCenter(nullptr, 2), E_POINTER);
  center->Release();
  lib->Release();
  EXPECT_EQ(m_app->put_Left(-1), E_INVALIDARG);
  IOrvaApplication* parent = nullptr;
  ASSERT_EQ(m_app->get_Parent(&parent), S_OK);
  // The application is the top of the object tree and names itself as its parent, with a reference
  // added for the caller.
  EXPECT_EQ(parent, m_app);
  parent->Release();
}

// Registers into a registry file of its own, looks for the entries in an export, unregisters and
// looks again. The redirection must come before RegisterAutomation, or the entries would land in
// whatever registry was set before; the process id in the directory name keeps parallel runs
// apart.
TEST_F(Automation, RegistrationByTheServerIsUndone) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva_auto_reg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  win::registrySetPath((dir / "registry.db").string());
  // Sends the registration to the current user's classes, which is the branch exported below.
  setenv("ORVA_ATL_PERUSER", "1", 1);
  ITypeLib* lib = nullptr;
  ASSERT_EQ(RegisterAutomation(1, &lib), S_OK);
  ASSERT_NE(lib, nullptr);
  lib->Release();
  std::u16string text;
  win::regExportText(u"HKEY_CURRENT_USER\\Software\\Classes", text);
  const std::string libid = win::utf16ToUtf8(com::guidText(LIBID_Orvalis));
  EXPECT_NE(win::utf16ToUtf8(text).find("TypeLib\\" + libid + "\\1.0\\409\\win32]"), std::string::npos);
  EXPECT_NE(win::utf16ToUtf8(text).find("@=\"Orvalis 7 Object Library\""), std::string::npos);
  EXPECT_EQ(UnregisterAutomation(), S_OK);
  // Emptied so that the searches below cannot hit text from the first export.
  text.clear();
  win::regExportText(u"HKEY_CURRENT_USER\\Software\\Classes", text);
  EXPECT_EQ(win::utf16ToUtf8(text).find(libid), std::string::npos);
  // Interfaces are registered under keys of their own, so they are looked up apart from the
  // library's id.
  EXPECT_EQ(win::utf16ToUtf8(text).find(win::utf16ToUtf8(com::guidText(IID_IOrvaApplication))), std::string::npos);
  unsetenv("ORVA_ATL_PERUSER");
  std::filesystem::remove_all(dir);
}

// Objects made in this program dispatch through the server's type library too.
class ServerLibrary : public ATL::CAtlModule {
public:
  // ATL code in this program reaches its type library through the global module pointer. That
  // pointer is set last, once the library is loaded.
  ServerLibrary() {
    char16_t path[260];
    GetModuleFileNameW(GetModuleHandleW(u"OrvaAuto.dll"), path, 260);
    LoadTypeLib(path, &m_typeLib);
    ATL::_pAtlModule = this;
  }
  // Without this the global pointer would go on naming a module object that no longer exists.
  ~ServerLibrary() override { ATL::_pAtlModule = nullptr; }
};

// Uses plain static windows in place of drawing frames: the collection works from window handles,
// so no document is needed.
TEST_F(Automation, WindowsByHandle) {
  // Declared first and so destroyed last, after the objects that dispatch through it.
  ServerLibrary module;
  HWND mdi = CreateWindowExW(0, u"Static", u"client", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  HWND f1 = CreateWindowExW(0, u"Static", u"Drawing1.dwg", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, mdi, nullptr,
                            nullptr, nullptr);
  HWND f2 = CreateWindowExW(0, u"Static", u"Drawing2.dwg", WS_CHILD, 10, 10, 300, 200, mdi, nullptr, nullptr, nullptr);
  ATL::CComObject<CAutoWindows>* windows = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoWindows>::CreateInstance(&windows), S_OK);
  // ATL's CreateInstance returns an object with a count of 0. This AddRef makes the test its
  // owner, and the Release near the end destroys it.
  windows->AddRef();
  windows->fill({f1, f2});
  int32_t count = 0;
  windows->get_Count(&count);
  EXPECT_EQ(count, 2);
  // Asks for one window and checks the answer's code; a window handed out belongs to the caller.
  // The index may be a number, a text or an object, and each kind is treated in its own way below.
  auto item = [&](VARIANT index, HRESULT expected) {
    IOrvaWindow* w = nullptr;
    EXPECT_EQ(windows->Item(index, &w), expected);
    return w;
  };
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = 1.0;  // a number counts from 0
  IOrvaWindow* second = item(v, S_OK);
  BSTR caption = nullptr;
  ASSERT_EQ(second->get_Caption(&caption), S_OK);
  EXPECT_EQ(com::text(caption), u"Drawing2.dwg");
  SysFreeString(caption);
  v.vt = VT_I4;
  // The numbers run from 0 to 1 for two windows, so the count itself is the first index refused.
  v.lVal = 2;
  item(v, E_INVALIDARG);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"0");
  item(v, E_FAIL);  // a text, even of digits
  // Frees the string and resets the type, so the variant can be filled by hand again.
  VariantClear(&v);
  v.vt = VT_DISPATCH;
  // A null object still gives a window, one bound to nothing: members that need a real window
  // answer E_FAIL, while get_Document succeeds with null.
  v.pdispVal = nullptr;
  IOrvaWindow* unbound = item(v, S_OK);
  EXPECT_EQ(unbound->get_Caption(&caption), E_FAIL);
  // Preset to something other than null, to show that the call itself writes the null.
  IOrvaDocument* doc = reinterpret_cast<IOrvaDocument*>(1);
  EXPECT_EQ(unbound->get_Document(&doc), S_OK);
  EXPECT_EQ(doc, nullptr);
  unbound->Release();
  EXPECT_EQ(second->Scroll(vovScrollNoneX, vovScrollNoneY), S_OK);
  int32_t l, t, w, h;
  ASSERT_EQ(second->GetWindowRect(&l, &t, &w, &h), S_OK);
  // Setting back what was read must not move the window. It would if one call used screen
  // coordinates and the other the parent's, since this child stands at 10, 10 in its parent.
  EXPECT_EQ(second->SetWindowRect(l, t, w, h), S_OK);
  int32_t l2, t2, w2, h2;
  second->GetWindowRect(&l2, &t2, &w2, &h2);
  EXPECT_EQ(l2, l);
  EXPECT_EQ(t2, t);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);
  // The enumerator's clone goes on from the second window.
  IUnknown* unk = nullptr;
  windows->get__NewEnum(&unk);
  IEnumVARIANT* e = nullptr;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
  unk->Release();
  VARIANT got;
  ULONG n = 0;
  ASSERT_EQ(e->Next(1, &got, &n), S_OK);
  {
    // Releases the first window before the variant is used again, as Next only writes over it. The
    // enumerator now stands at index 1, and the clone starts from there.
    VariantClear(&got);
    IEnumVARIANT* clone = nullptr;
    e->Clone(&clone);
    EXPECT_EQ(clone->Next(1, &got, &n), S_OK);
    IOrvaWindow* w2nd = nullptr;
    got.pdispVal->QueryInterface(IID_IOrvaWindow, reinterpret_cast<void**>(&w2nd));
    int32_t handle = 0;
    w2nd->get_WindowHandle32(&handle);
    // The handle is given as a 32-bit number, so the expected value is cut to the low 32 bits in
    // the same way.
    EXPECT_EQ(handle, int32_t(uint32_t(reinterpret_cast<uintptr_t>(f2))));
    w2nd->Release();
    VariantClear(&got);
    clone->Release();
  }
  e->Release();
  // A frame that closed answers E_FAIL instead of reaching a window that is gone.
  DestroyWindow(f2);
  // The window object outlives the frame and still holds its handle, so its members have to check
  // the handle on each call and not just once when the object is made.
  EXPECT_EQ(second->get_Caption(&caption), E_FAIL);
  EXPECT_EQ(second->Scroll(vovScrollLeft, vovScrollNoneY), E_FAIL);
  second->Release();
  // Works too when one of the frames, f2, is already gone, and leaves the collection empty.
  windows->CloseAll();
  windows->get_Count(&count);
  EXPECT_EQ(count, 0);
  windows->Release();
  // Destroying the parent destroys the children that are left as well.
  DestroyWindow(mdi);
}

// ---- values

void coords(IOrvaPoint* p, double& x, double& y, double& z) { p->get_x(&x), p->get_y(&y), p->get_z(&z); }

// A collection keeps coordinate triples and point objects side by side. The objects are views of
// places in it, which explains most of what follows: an insertion moves triples past the objects,
// and a point can live on without its collection.
TEST_F(Automation, PointCollections) {
  IOrvaLibrary* lib = library();
  IOrvaPoints* pts = nullptr;
  ASSERT_EQ(lib->CreatePoints(&pts), S_OK);
  IOrvaPoint* a = nullptr;
  ASSERT_EQ(pts->Add(0, 0, 0, 0, &a), S_OK);
  IOrvaPoint* item = nullptr;
  pts->Item(0, &item);
  EXPECT_EQ(item, a);
  item->Release();
  IOrvaPoint* b = nullptr;
  IOrvaPoint* c = nullptr;
  // Index 0 means append and not insert in front: after these calls the order is 0, 1, 2, held by
  // a, b and c.
  pts->Add(1, 1, 1, 0, &b), pts->Add(2, 2, 2, 0, &c);
  // Inserting at 1: the triples move towards the end, the objects stay; the point at 1 comes back.
  IOrvaPoint* added = nullptr;
  // Before the call a, b and c read 0, 1 and 2; after it they read 0, 9 and 1, and a new fourth
  // object reads 2. A caller that kept c therefore sees its coordinates change.
  ASSERT_EQ(pts->Add(9, 9, 9, 1, &added), S_OK);
  EXPECT_EQ(added, b);
  added->Release();
  const double expected[4] = {0, 9, 1, 2};
  for (int i = 0; i < 4; ++i) {
    IOrvaPoint* p = nullptr;
    ASSERT_EQ(pts->Item(i, &p), S_OK);
    double x, y, z;
    coords(p, x, y, z);
    EXPECT_EQ(x, expected[i]);
    IOrvaPoint* const objects[3] = {a, b, c};
    // The fourth object was made inside the collection, so there is no earlier pointer to compare
    // it with.
    if (i < 3) {
      EXPECT_EQ(p, objects[i]);
    }
    p->Release();
  }
  int32_t count = 0;
  pts->get_Count(&count);
  // The count is 4 here, so an insertion at 5 would leave a gap and is refused; Item takes 0 to 3.
  EXPECT_EQ(pts->Add(5, 5, 5, count + 1, &added), E_INVALIDARG);
  EXPECT_EQ(pts->Item(-1, &item), E_INVALIDARG);
  EXPECT_EQ(pts->Item(count, &item), E_INVALIDARG);
  // Changing a point from Item changes the collection's.
  pts->Item(0, &item);
  item->put_x(7);
  item->Release();
  pts->Item(0, &item);
  double x = 0;
  item->get_x(&x);
  EXPECT_EQ(x, 7);
  item->Release();
  // Enumeration: Next past the end, Skip beyond the count, Clone where it stands.
  IUnknown* unk = nullptr;
  ASSERT_EQ(pts->get__NewEnum(&unk), S_OK);
  IEnumVARIANT* e = nullptr;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
  unk->Release();
  VARIANT got[8];
  ULONG n = 0;
  EXPECT_EQ(e->Next(1, got, &n), S_OK);
  VariantClear(&got[0]);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  // One of four points is already taken, so the clone delivers the remaining three and says
  // S_FALSE because eight were asked for. Each variant holds a reference on its point and has to
  // be cleared.
  EXPECT_EQ(clone->Next(8, got, &n), S_FALSE);
  EXPECT_EQ(n, 3u);
  for (ULONG i = 0; i < n; ++i) VariantClear(&got[i]);
  // The clone's progress did not move the original, which still stands at 1. Skipping past the end
  // stops at the end, so the next call delivers nothing.
  EXPECT_EQ(e->Skip(9), S_FALSE);
  EXPECT_EQ(e->Next(1, got, &n), S_FALSE);
  EXPECT_EQ(n, 0u);
  clone->Release();
  e->Release();
  // Remove hands over the collection's reference.
  IOrvaPoint* removed = nullptr;
  ASSERT_EQ(pts->Remove(0, &removed), S_OK);
  EXPECT_EQ(removed, a);
  removed->Release();
  // A point outlives its collection: its PointsCollection is nothing then.
  IOrvaPoints* owner = nullptr;
  // The point only refers back to its collection and does not keep it alive; the caller gets a
  // reference of its own and must release it.
  ASSERT_EQ(c->get_PointsCollection(&owner), S_OK);
  EXPECT_EQ(owner, pts);
  owner->Release();
  // This was the last reference, so the collection goes while a, b and c are still held. From here
  // on c answers success with null and not a pointer to the dead collection.
  pts->Release();
  ASSERT_EQ(c->get_PointsCollection(&owner), S_OK);
  EXPECT_EQ(owner, nullptr);
  a->Release(), b->Release(), c->Release();
  lib->Release();
}

// Checks results that can be worked out by hand, together with the inputs that have no sensible
// result: a vector with no direction, a matrix that cannot be inverted, an array of the wrong
// length or type.
TEST_F(Automation, LibraryArithmetic) {
  IOrvaLibrary* lib = library();
  IOrvaVector *v = nullptr, *u = nullptr, *w = nullptr;
  ASSERT_EQ(lib->CreateVector(3, 4, 0, 0, 0, 0, &v), S_OK);
  double d = 0;
  lib->VectorLength(v, &d);
  EXPECT_EQ(d, 5);
  ASSERT_EQ(lib->VectorUnitize(v, &u), S_OK);
  u->get_x(&d);
  EXPECT_DOUBLE_EQ(d, 0.6);
  u->Release();
  IOrvaVector* zero = nullptr;
  // Too short to have a usable direction: a length of 1e-12 is treated as zero and refused, so no
  // division by a tiny number takes place.
  lib->CreateVector(1e-12, 0, 0, 0, 0, 0, &zero);
  EXPECT_EQ(lib->VectorUnitize(zero, &u), E_FAIL);
  zero->Release();
  IOrvaVector *a = nullptr, *b = nullptr;
  lib->CreateVector(1, 2, 3, 0, 0, 0, &a), lib->CreateVector(4, 6, 8, 0, 0, 0, &b);
  ASSERT_EQ(lib->SubtractVectors(a, b, &w), S_OK);  // the second minus the first
  w->get_x(&d);
  EXPECT_EQ(d, 3);
  w->Release();
  EXPECT_EQ(lib->AddVectors(a, nullptr, &w), E_INVALIDARG);
  a->Release(), b->Release(), v->Release();
  IOrvaMatrix* m = nullptr;
  // A factor of 0 on one axis would flatten that axis and give a matrix without an inverse, so it
  // is refused at creation.
  EXPECT_EQ(lib->CreateScaleMatrix(2, 0, 1, &m), E_INVALIDARG);
  ASSERT_EQ(lib->CreateMirrorMatrix(1, 0, 0, &m), S_OK);  // 1 is not True
  // A mirrored x axis would show -1 here; the 1 is that of the identity.
  m->GetValue(0, 0, &d);
  EXPECT_EQ(d, 1);
  // Rows and columns run from 0 to 3.
  EXPECT_EQ(m->GetValue(4, 0, &d), E_INVALIDARG);
  m->Release();
  IOrvaMatrix *t1 = nullptr, *t2 = nullptr, *both = nullptr;
  lib->CreateTranslationMatrix(1, 2, 3, &t1), lib->CreateTranslationMatrix(10, 20, 30, &t2);
  // The shifts add up to 11, 22 and 33, so the point 1, 1, 1 lands on 12, 23, 34. Translations can
  // be swapped freely, so this case says nothing about the order in which ComposeMatrix applies
  // its arguments.
  ASSERT_EQ(lib->ComposeMatrix(t1, t2, &both), S_OK);
  IOrvaPoint *p = nullptr, *q = nullptr;
  lib->CreatePoint(1, 1, 1, &p);
  ASSERT_EQ(lib->ApplyMatrix(both, p, &q), S_OK);
  double x, y, z;
  coords(q, x, y, z);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 23);
  EXPECT_EQ(z, 34);
  q->Release();
  IOrvaMatrix* inverse = nullptr;
  ASSERT_EQ(lib->InvertMatrix(both, &inverse), S_OK);
  // Translations stand in the last column: row 0, column 3 holds the x shift, and the inverse has
  // -11 there.
  inverse->GetValue(0, 3, &d);
  EXPECT_EQ(d, -11);
  inverse->Release();
  IOrvaMatrix* singular = nullptr;
  lib->CreateIdentityMatrix(&singular);
  // A zero on the identity's diagonal makes the determinant 0.
  singular->SetValue(1, 1, 0);
  EXPECT_EQ(lib->InvertMatrix(singular, &inverse), E_INVALIDARG);
  singular->Release();
  t1->Release(), t2->Release(), both->Release();
  // A quarter turn about z.
  IOrvaPoint *axis = nullptr, *x1 = nullptr;
  lib->CreatePoint(0, 0, 1, &axis);
  IOrvaMatrix* rot = nullptr;
  ASSERT_EQ(lib->CreateRotationMatrix(M_PI / 2, axis, nullptr, &rot), S_OK);
  lib->CreatePoint(1, 0, 0, &x1);
  lib->ApplyMatrix(rot, x1, &q);
  coords(q, x, y, z);
  // Compared with a tolerance, as M_PI / 2 is not exactly a quarter turn in doubles. The x axis
  // turns to the y axis, so a positive angle runs anticlockwise seen from positive z.
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  q->Release(), rot->Release();
  // The same point given twice leaves no direction for an axis.
  EXPECT_EQ(lib->CreateRotationMatrix(1, axis, axis, &rot), E_INVALIDARG);
  axis->Release(), x1->Release(), p->Release();
  // Arrays.
  VARIANT arr;
  VariantInit(&arr);
  arr.vt = VT_ARRAY | VT_R8;
  // VARIANT_FALSE means two coordinates per point, so seven doubles leave one over and are
  // refused, while the six below give three points.
  arr.parray = SafeArrayCreateVector(VT_R8, 0, 7);
  IOrvaPoints* pts = nullptr;
  EXPECT_EQ(lib->ConvertArrayToPoints(arr, VARIANT_FALSE, &pts), E_INVALIDARG);
  // Six elements with a lower bound of 0; the count comes first in this structure.
  SAFEARRAYBOUND six{6, 0};
  SafeArrayRedim(arr.parray, &six);
  ASSERT_EQ(lib->ConvertArrayToPoints(arr, VARIANT_FALSE, &pts), S_OK);
  int32_t count = 0;
  pts->get_Count(&count);
  EXPECT_EQ(count, 3);
  pts->Release();
  // Even with three coordinates a single point cannot use up six elements, and a surplus is
  // refused, not dropped.
  EXPECT_EQ(lib->ConvertArrayToPoint(arr, VARIANT_TRUE, &p), E_INVALIDARG);
  VariantClear(&arr);
  arr.vt = VT_ARRAY | VT_I4;
  // Six is a valid length, so the element type is the reason for the refusal: integers are not
  // converted.
  arr.parray = SafeArrayCreateVector(VT_I4, 0, 6);
  EXPECT_EQ(lib->ConvertArrayToPoints(arr, VARIANT_FALSE, &pts), E_INVALIDARG);
  VariantClear(&arr);
  // Named doubles, holding other elements: each double would be read out of (or written past) its place.
  for (const VARTYPE held : {VT_I2, VT_VARIANT}) {
    arr.vt = VT_ARRAY | VT_R8;
    // Three elements would fit one point with z, so neither call can refuse because of the length.
    // Checking the variant's type tag is not enough; the array's own element type has to be asked.
    arr.parray = SafeArrayCreateVector(held, 0, 3);
    EXPECT_EQ(lib->ConvertArrayToPoint(arr, VARIANT_TRUE, &p), E_INVALIDARG) << held;
    EXPECT_EQ(lib->ConvertArrayToPoints(arr, VARIANT_TRUE, &pts), E_INVALIDARG) << held;
    // The tag is made to match the array again before the variant frees it.
    arr.vt = VT_ARRAY | held;
    VariantClear(&arr);
  }
  lib->Release();
}

// The host in this process with the application object published as Orva.exe publishes it.
class HostAutomation : public HostAppTest {
protected:
  HostAutomation() : HostAppTest("orva-auto-host-", false, false) {}
};

// Runs a block of script against the published application. A line with ? prints the expression,
// an equals sign and its value; an error is printed in the value's place and the block goes on
// with the next line.
TEST_F(HostAutomation, ScriptBlockReachesTheApplication) {
  // CreateVector gets two of its arguments and the rest are filled in, which gives a length of 5.
  // The four numbers, taken in pairs, become the points 1, 2 and 3, 4, so the loop prints 2 and 4.
  const std::string out = run(
      u"!auto\n"
      u"? App.Name\n"
      u"? App.Version\n"
      u"? App.Visible\n"
      u"App.Visible = True\n"
      u"? App.Visible\n"
      u"lib = App.Library\n"
      u"v = lib.CreateVector(3, 4)\n"
      u"? lib.VectorLength(v)\n"
      u"? lib.ConvertPointToArray(lib.CreatePoint(1, 2.5), False)\n"
      u"pts = lib.ConvertArrayToPoints([1, 2, 3, 4], False)\n"
      u"for p in pts\n"
      u"? p.y\n"
      u"next\n"
      u"? App.Help(\"a.chm\", \"\", 1)\n"
      u"? App.Nothing\n"
      u"? App.Windows.Count\n"
      u"? [\"a\", 0.1, True]\n"
      u"? i2[0, 8]\n"
      u"? obj[v, lib.CreatePoint(1, 2)]\n"
      u"? obj[v, 1]\n"
      u"!end\n");
  // Visible prints as 1 at first because the start value is not the automation True; after the put
  // it prints as True. The object list with a 1 in it fails as a whole.
  const char* expected =
      "App.Name = \"Orvalis\"\n"
      "App.Version = \"7.0.0\"\n"
      "App.Visible = 1\n"
      "App.Visible = True\n"
      "lib.VectorLength(v) = 5\n"
      "lib.ConvertPointToArray(lib.CreatePoint(1, 2.5), False) = [1, 2.5]\n"
      "p.y = 2\n"
      "p.y = 4\n"
      "? App.Help(\"a.chm\", \"\", 1) = error 0x80070057: The parameter is incorrect.\n"
      "? App.Nothing = error 0x80020006: Unknown name.\n"
      "App.Windows.Count = 0\n"
      "[\"a\", 0.1, True] = [\"a\", 0.1, True]\n"
      "i2[0, 8] = [0, 8]\n"
      "obj[v, lib.CreatePoint(1, 2)] = [<object>, <object>]\n"
      "? obj[v, 1] = error 0x80020005: Type mismatch.\n";
  // Searched for as one piece, so a missing line, a changed order or other output in between fails
  // the test.
  EXPECT_NE(out.find(expected), std::string::npos) << out;
}

// Whole numbers print with their digits; others as the shorter of the lowest %g precision and the plain
// decimal form that reads back.
TEST_F(HostAutomation, NumbersPrintShortest) {
  // For 50 the lowest precision that reads back would give 5e+01, but a whole number keeps its
  // digits. For 1e-5 the form 1e-05 has five characters against seven for 0.00001 and wins.
  const std::string out = run(u"!auto\n? [50, 420, 0.1, 1e-20, 2.5, 1.5e11, 1e21, -0.0005, 1e-5, 100, 1e2, -7]\n!end\n");
  EXPECT_NE(out.find("= [50, 420, 0.1, 1e-20, 2.5, 150000000000, 1e+21, -0.0005, 1e-05, 100, 100, -7]\n"),
            std::string::npos)
      << out;
}

TEST_F(HostAutomation, SinkHearsCommands) {
  IConnectionPointContainer* cpc = nullptr;
  m_app->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc));
  IConnectionPoint* cp = nullptr;
  ASSERT_EQ(cpc->FindConnectionPoint(DIID__OrvaWorkspaceEvents, &cp), S_OK);
  Sink sink(true);
  uint32_t cookie = 0;
  // Connected before the command runs, and disconnected before the sink leaves the stack.
  ASSERT_EQ(cp->Advise(&sink, &cookie), S_OK);
  run(u"SETVAR\nUSERI1\n3\n");
  cp->Unadvise(cookie);
  cp->Release();
  cpc->Release();
  // Guards front and back below, which must not be called on an empty list.
  ASSERT_GE(sink.heard.size(), 2u);
  // Event 12 comes first and event 13 last, both with the command's name; what the command fires
  // in between is left open.
  EXPECT_EQ(sink.heard.front(), "12 SETVAR");
  EXPECT_EQ(sink.heard.back(), "13 SETVAR");
}

// The preferences object is a view of the host's system variables. The test therefore writes on
// one side and reads on the other, and after a refusal it checks that the variable has kept its
// value.
TEST_F(HostAutomation, PreferencesKeepTheirVariables) {
  IOrvaApplicationPreferences* prefs = nullptr;
  ASSERT_EQ(m_app->get_Preferences(&prefs), S_OK);
  IOrvaApplicationPreferences* other = nullptr;
  m_app->get_Preferences(&other);
  EXPECT_NE(prefs, other);  // a new object on every request
  other->Release();
  // Reads the integer member of the result, so it fits only variables that hold a short integer.
  auto shortVar = [](const char16_t* name) {
    sds_resbuf rb{};
    sds_getvar(name, &rb);
    return rb.resval.rint;
  };
  // restype tells sds_setvar which member of resval holds the value, so it has to agree with the
  // member filled in.
  auto setShort = [](const char16_t* name, int16_t v) {
    sds_resbuf rb{};
    rb.restype = 5003;
    rb.resval.rint = v;
    sds_setvar(name, &rb);
  };
  // Flags: only the automation True sets them.
  EXPECT_EQ(prefs->put_DisplayScrollBars(1), S_OK);
  EXPECT_EQ(shortVar(u"WNDLSCRL"), 0);
  EXPECT_EQ(prefs->put_DisplayScrollBars(VARIANT_TRUE), S_OK);
  EXPECT_EQ(shortVar(u"WNDLSCRL"), 1);
  setShort(u"WNDLMAIN", 1);
  // Starts as True, so the False below must have been written by the call.
  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(prefs->get_MaxOrvalisWindow(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  // Docked lines are the command window's height in steps of 22.
  sds_resbuf pt{};
  pt.restype = 5009;
  pt.resval.rpoint[0] = 400, pt.resval.rpoint[1] = 87;
  // A height of 87 holds three whole steps of 22, which make 66; the remaining 21 are not counted.
  sds_setvar(u"WNDSCMD", &pt);
  int32_t lines = 0;
  ASSERT_EQ(prefs->get_DockedVisibleLines(&lines), S_OK);
  EXPECT_EQ(lines, 3);
  ASSERT_EQ(prefs->put_DockedVisibleLines(5), S_OK);
  sds_getvar(u"WNDSCMD", &pt);
  // The put writes the whole point: five lines give a height of 110, and the width of 400 set
  // before becomes 0.
  EXPECT_EQ(pt.resval.rpoint[0], 0);
  EXPECT_EQ(pt.resval.rpoint[1], 110);
  // Refused before anything is written, so the variable still has its 10; the next call shows that
  // 1 is accepted.
  EXPECT_EQ(prefs->put_AutoSaveInterval(0), E_INVALIDARG);
  EXPECT_EQ(shortVar(u"SAVETIME"), 10);
  EXPECT_EQ(prefs->put_AutoSaveInterval(1), S_OK);
  EXPECT_EQ(shortVar(u"SAVETIME"), 1);
  int32_t colour = 0;
  ASSERT_EQ(prefs->put_GraphicsWinBackgrndColor(7), S_OK);
  ASSERT_EQ(prefs->get_GraphicsWinBackgrndColor(&colour), S_OK);
  EXPECT_EQ(colour, 7);
  // Indices the kit refuses, also one whose low 16 bits are 7: refused, the colour kept.
  for (int32_t refused : {258, -1, 65543}) {
    HRESULT hr = S_OK;
    // An exception must not leave a COM method, as callers know only the result code, so the
    // refusal has to arrive as an HRESULT.
    EXPECT_NO_THROW(hr = prefs->put_GraphicsWinBackgrndColor(refused)) << refused;
    EXPECT_EQ(hr, E_INVALIDARG) << refused;
    ASSERT_EQ(prefs->get_GraphicsWinBackgrndColor(&colour), S_OK);
    EXPECT_EQ(colour, 7) << refused;
  }
  BSTR empty = SysAllocString(u"");
  EXPECT_EQ(prefs->put_LogFileName(empty), E_INVALIDARG);
  SysFreeString(empty);
  BSTR name = nullptr;
  ASSERT_EQ(prefs->get_LogFileName(&name), S_OK);
  // The refused empty name has left the earlier file name in place.
  EXPECT_EQ(com::text(name), u"orva.log");
  SysFreeString(name);
  EXPECT_EQ(prefs->put_LogFileOn(VARIANT_TRUE), S_OK);
  EXPECT_EQ(shortVar(u"LOGFILEMODE"), 1);
  prefs->Release();
  // The same round trips from a script.
  const std::string out = run(
      u"!auto\np = App.Preferences\np.CursorSize = 25\n? p.CursorSize\np.AltFontFile = \"romans\"\n? p.AltFontFile\n!end\n");
  // Assignments print nothing, so the two printed values follow each other directly.
  EXPECT_NE(out.find("p.CursorSize = 25\np.AltFontFile = \"romans\"\n"), std::string::npos) << out;
}

// Paths reach two places, the host's search path and the system variable. The test checks that a
// put keeps them in step and that a refused one changes neither the path nor the number of
// commits.
TEST_F(HostAutomation, FileLocations) {
  IOrvaApplicationPreferences* prefs = nullptr;
  ASSERT_EQ(m_app->get_Preferences(&prefs), S_OK);
  IOrvaPreferencesFiles* files = nullptr;
  ASSERT_EQ(prefs->get_Files(&files), S_OK);
  // sds_getvar allocates the string for the caller, so it is copied and then freed; a null string
  // becomes an empty one.
  auto text = [](const char16_t* name) {
    sds_resbuf rb{};
    sds_getvar(name, &rb);
    std::u16string t = rb.resval.rstring ? rb.resval.rstring : u"";
    std::free(rb.resval.rstring);
    return t;
  };
  const struct {
    const char16_t* given;
    const char16_t* written;
  } temps[] = {{u"C:\\tmp;D:\\other", u"C:\\tmp"}, {u";C:\\tmp", u";C:\\tmp"}, {u"C:\\one", u"C:\\one"}};
  for (const auto& t : temps) {
    // The temporary path is a single directory: what follows the first semicolon is cut off, so
    // C:\tmp;D:\other becomes C:\tmp. A semicolon at the very start does not cut, as nothing would
    // be left.
    BSTR b = SysAllocString(t.given);
    EXPECT_EQ(files->put_TempFilePath(b), S_OK);
    SysFreeString(b);
    EXPECT_EQ(text(u"SAVEFILEPATH"), t.written);
  }
  const int32_t commits = orvaApp()->searchPathCommits();
  BSTR hatch = SysAllocString(u"C:\\patterns");
  ASSERT_EQ(files->put_HatchPatternPath(hatch), S_OK);
  SysFreeString(hatch);
  EXPECT_EQ(orvaApp()->searchPath(OvSearchPath::HatchPatterns), u"C:\\patterns");
  EXPECT_EQ(text(u"HATCHPAT"), u"C:\\patterns");
  // Exactly one commit for each accepted put.
  EXPECT_EQ(orvaApp()->searchPathCommits(), commits + 1);
  BSTR empty = SysAllocString(u"");
  EXPECT_EQ(files->put_HatchPatternPath(empty), E_INVALIDARG);
  SysFreeString(empty);
  EXPECT_EQ(orvaApp()->searchPath(OvSearchPath::HatchPatterns), u"C:\\patterns");
  EXPECT_EQ(orvaApp()->searchPathCommits(), commits + 1);
  IOrvaApplicationPreferences *p1 = nullptr, *p2 = nullptr;
  ASSERT_EQ(files->get_Parent(&p1), S_OK);
  ASSERT_EQ(files->get_Parent(&p2), S_OK);
  // Parents are made on request like the preferences object itself, so pointers cannot tell
  // whether two of them stand for the same preferences.
  EXPECT_NE(p1, p2);
  EXPECT_NE(p1, prefs);
  p1->Release(), p2->Release();
  files->Release();
  prefs->Release();
}

// Orva.exe itself publishes the application to its script's automation blocks.
TEST(Program, AutomationBlockInOrvaExe) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-exe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir / "auto.scr").c_str(), "w");
    std::fputs("!auto\n? App.Name\nlib = App.Library\n? lib.VectorDotProduct(lib.CreateVector(1, 2, 3), "
               "lib.CreateVector(4, 5, 6))\n!end\n", f);
    // Closed before the program starts, so that the whole script is on disk when it is read.
    std::fclose(f);
  }
  // The variable in front of the command applies to the started program alone and gives it a
  // registry file in the test's own directory.
  const std::string cmd = "ORVA_REGISTRY=" + (dir / "registry.db").string() + " " ORVA_BIN_DIR "/Orva.exe /nologo /b " +
                          (dir / "auto.scr").string();
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // Waits for the program to end and checks its exit status; the output was read to its end before
  // that.
  EXPECT_EQ(pclose(p), 0);
  EXPECT_NE(out.find("App.Name = \"Orvalis\""), std::string::npos) << out;
  // 1*4 + 2*5 + 3*6 = 32.
  EXPECT_NE(out.find(" = 32\n"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace

// docs/automation-enumerations.md lists every constant the type library declares with its value, and an
// automation block knows them by name.
TEST_F(HostAutomation, EnumerationsAreDocumentedAndKnownByName) {
  // Compares the type library with the document in one direction: each constant declared must be
  // listed. Adding an enumeration or a constant therefore means adding it to the document too.
  std::ifstream in(ORVA_SOURCE_DIR "/docs/automation-enumerations.md");
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(doc.empty());
  ITypeInfo* info = nullptr;
  ASSERT_EQ(m_app->GetTypeInfo(0, 0, &info), S_OK);
  ITypeLib* lib = nullptr;
  UINT at = 0;
  // The library is reached through the application's own type info, and its index there is not
  // needed. It has a reference of its own, so the type info can go at once.
  ASSERT_EQ(info->GetTypeLib(&lib, &at), S_OK);
  info->Release();
  int enums = 0, constants = 0;
  for (UINT t = 0; t < lib->GetTypeInfoCount(); ++t) {
    TYPEKIND kind{};
    ITypeInfo* e = nullptr;
    // The kind is asked for first, so a type info is opened only for an enumeration and the types
    // skipped leave nothing to release.
    if (lib->GetTypeInfoType(t, &kind) != S_OK || kind != TKIND_ENUM || lib->GetTypeInfo(t, &e) != S_OK) continue;
    ++enums;
    BSTR enumName = nullptr;
    // The id -1 asks for the name of the type itself and not of a member.
    e->GetDocumentation(-1, &enumName, nullptr, nullptr, nullptr);
    EXPECT_NE(doc.find("## `" + win::utf16ToUtf8(com::text(enumName)) + "`"), std::string::npos);
    SysFreeString(enumName);
    MEMBERID id = 0;
    VARIANT value;
    VariantInit(&value);
    // The index restarts for each enumeration and the loop ends at the first one past its last
    // constant, while constants goes on counting across all of them.
    for (UINT i = 0; e->GetVarDesc(i, &id, &value) == S_OK; ++i, ++constants) {
      BSTR name = nullptr;
      ASSERT_EQ(e->GetDocumentation(id, &name, nullptr, nullptr, nullptr), S_OK);
      // The form the document has to use: the name in backquotes, a blank and the decimal value,
      // as in `vovSelectionSetAll` 11.
      const std::string entry = "`" + win::utf16ToUtf8(com::text(name)) + "` " + std::to_string(value.lVal);
      EXPECT_NE(doc.find(entry), std::string::npos) << entry;
      SysFreeString(name);
    }
    e->Release();
  }
  lib->Release();
  EXPECT_EQ(enums, 52);
  EXPECT_GT(constants, 200);
  // A script may assign to the name of a constant, and from then on its own value is found: vovRed
  // prints as 5 because the line before set it. An unknown name is reported by name and does not
  // end the block.
  const std::string out = run(
      u"!auto\n? vovSelectionSetAll\n? vovSelectionSetInsideWindow\nvovRed = 5\n? vovRed\n? vovNoSuch\n!end\n");
  EXPECT_NE(out.find("vovSelectionSetAll = 11\nvovSelectionSetInsideWindow = 8\nvovRed = 5\n"
                     "? vovNoSuch = error 0x80020006: Unknown name: vovNoSuch\n"),
            std::string::npos)
      << out;
}
