// The process's plot manager with its properties, pens and registry members, on the host with one
// drawing: what reaches the record, what reaches the current layout, and the device members.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "AutoPlotManager.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "../entities/EntityUtil.h"
#include "OrvaView.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvPlHostAppServices.h"
#include "auto_test_support.h"
#include "host_app_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

// The manager stores its record as the process ends, after every test's folder is gone: it gets a
// registry of its own, removed once that last write is done (the handler is registered before the
// manager exists, so it runs after the manager's destructor).
class ExitRegistry : public ::testing::Environment {
public:
  void SetUp() override {
    // This must come before atexit: the first call constructs the static path inside dir(), and
    // objects constructed before a handler is registered are destroyed after it has run. The other
    // way round, the handler would use a path that is already gone. The process id keeps parallel
    // runs apart.
    dir() = std::filesystem::temp_directory_path() / ("orva-plotmanager-exit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir());
    std::atexit([] {
      // The overload with an error code does not throw; an exception leaving an exit handler would
      // terminate the process.
      std::error_code ec;
      std::filesystem::remove_all(dir(), ec);
    });
  }
  // An environment is torn down after the last test, so from here on the registry lies in the
  // folder that the exit handler removes, ready for the manager's final write.
  void TearDown() override { win::registrySetPath((dir() / "registry.db").string()); }
  static std::filesystem::path& dir() {
    static std::filesystem::path path;
    return path;
  }
};
// Registered during static initialisation, before the tests are started; the framework takes
// ownership of the object and deletes it.
const auto* const g_exitRegistry = ::testing::AddGlobalTestEnvironment(new ExitRegistry);

class PlotManagerTest : public HostAppTest {
protected:
  PlotManagerTest() : HostAppTest("orva-plotmanager-", true, true) {}
  void SetUp() override {
    HostAppTest::SetUp();
    manager = autoPlotManagerPtr();
    ASSERT_NE(manager, nullptr);
    // Every test starts from a new record and the manager's defaults.
    *manager->record() = PlotCfg();
    manager->put_UseSettingsFromLayout(VARIANT_TRUE);
    // A zeroed VARIANT is VT_EMPTY, which clears the list of layouts that an earlier test may have
    // left.
    manager->SetLayoutsToPlot(VARIANT{});
    ASSERT_EQ(manager->get_PlotProperties(&properties), S_OK);
  }
  void TearDown() override {
    // SetUp may have stopped at an assertion before the properties were fetched, and TearDown runs
    // even then, hence the check. The reference obtained there is given back before the base class
    // takes the application down.
    if (properties) properties->Release();
    properties = nullptr;
    HostAppTest::TearDown();
  }
  PlotCfg& record() { return *manager->record(); }
  // The current layout of the drawing as the kit holds it.
  static OdDbLayoutPtr kitLayout() {
    COrvaDoc* doc = CastToOrvaDoc(curDoc());
    if (!doc) return OdDbLayoutPtr();
    OdDbDatabase* db = doc->database();
    // The layouts are brought into being first, because the lookup goes from the active block to
    // the layout it names. Tests call this anew for each check, so they see what the drawing holds
    // at that moment.
    if (OdDbLayoutManager* layouts = db->appServices()->layoutManager()) layouts->ensureLayouts(db);
    OdDbBlockTableRecordPtr block = db->getActiveLayoutBTRId().openObject();
    return OdDbLayout::cast(block->getLayoutId().openObject());
  }
  void giveDeviceSettings() {
    DEVMODEW d = {};
    // Twenty bytes are the ten characters of "Office PDF"; the zeroed structure supplies the
    // terminator. dmFields stays 0, so the settings declare no orientation yet, which the device
    // member test relies on.
    std::memcpy(d.dmDeviceName, u"Office PDF", 20);
    d.dmSize = sizeof(DEVMODEW);
    ASSERT_TRUE(manager->setDevMode(&d, u"Office PDF"));
  }

  PlotManager* manager = nullptr;
  IOrvaPlotProperties* properties = nullptr;
};

}  // namespace

TEST_F(PlotManagerTest, OneManagerWhateverClientsRelease) {
  IOrvaPlotManager* first = nullptr;
  IOrvaPlotManager* second = nullptr;
  ASSERT_EQ(m_app->get_PlotManager(&first), S_OK);
  ASSERT_EQ(m_app->get_PlotManager(&second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, static_cast<IOrvaPlotManager*>(manager));
  EXPECT_EQ(m_app->get_PlotManager(nullptr), E_POINTER);
  // Both references go back, yet the manager must live on with its settings. The calls after this
  // reach it through the fixture's own pointer and through a fresh request.
  first->Release();
  second->Release();
  VARIANT_BOOL use = 0;
  EXPECT_EQ(manager->get_UseSettingsFromLayout(&use), S_OK);
  EXPECT_EQ(use, VARIANT_TRUE);
  IOrvaPlotManager* again = nullptr;
  ASSERT_EQ(m_app->get_PlotManager(&again), S_OK);
  Ref<IOrvaPlotRegManager> reg;
  ASSERT_EQ(again->QueryInterface(ORVA_UUIDOF(IOrvaPlotRegManager), reinterpret_cast<void**>(&reg)), S_OK);
  again->Release();
}

TEST_F(PlotManagerTest, PropertiesObjectsShareTheRecord) {
  // One properties object is cached by the manager and handed out on each request, while the
  // registry variant makes a new one each time. They are different objects over one record, so a
  // pen width put through one is read through another.
  Ref<IOrvaPlotProperties> cached, fromReg, fromReg2;
  ASSERT_EQ(manager->get_PlotProperties(&cached), S_OK);
  EXPECT_EQ(cached.p, properties);
  ASSERT_EQ(manager->get_RegPlotProperties(&fromReg), S_OK);
  ASSERT_EQ(manager->get_RegPlotProperties(&fromReg2), S_OK);
  EXPECT_NE(fromReg.p, fromReg2.p);
  EXPECT_NE(fromReg.p, cached.p);
  EXPECT_EQ(fromReg->put_PenWidth(0.5f), S_OK);
  float width = 0;
  EXPECT_EQ(cached->get_PenWidth(&width), S_OK);
  EXPECT_EQ(width, 0.5f);
  EXPECT_EQ(cached->put_OriginX(7.5), S_OK);
  double x = 0;
  EXPECT_EQ(fromReg2->get_OriginX(&x), S_OK);
  EXPECT_EQ(x, 7.5);
  // The pens and a pen edit the same record.
  Ref<IOrvaPlotterPens> pens;
  ASSERT_EQ(fromReg->get_Pens(&pens), S_OK);
  Ref<IOrvaPlotterPen> pen;
  VARIANT index;
  index.vt = VT_I4;
  // The pen is an editor of the record's table, not a copy of an entry: the weight put through it
  // is found in the record straight away.
  index.lVal = 12;
  ASSERT_EQ(pens->get_Item(index, &pen), S_OK);
  EXPECT_EQ(pen->put_Weight(0.7), S_OK);
  EXPECT_EQ(record().pens()[12].weight, 0.7);
}

TEST_F(PlotManagerTest, LayoutModeNeedsADrawing) {
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  ASSERT_EQ(curDoc(), nullptr);
  // In layout mode a setter needs the current layout and, without a drawing, fails before it
  // touches the record. The checks that the view, the window and the scale are unchanged guard
  // that order; a record written first would disagree with the failure reported.
  EXPECT_EQ(manager->put_View(Bstr(u"Front")), E_FAIL);
  EXPECT_EQ(std::u16string(record().m_view), u"");
  EXPECT_EQ(manager->SetWindow(1, 2, 3, 4), E_FAIL);
  EXPECT_EQ(record().m_windowToY, 0.0);
  EXPECT_EQ(properties->put_StandardScale(vov1_100), E_FAIL);
  EXPECT_EQ(record().m_standardScale, 0);
  ASSERT_EQ(manager->put_UseSettingsFromLayout(VARIANT_FALSE), S_OK);
  EXPECT_EQ(manager->put_View(Bstr(u"Front")), S_OK);
  EXPECT_EQ(std::u16string(record().m_view), u"Front");
  EXPECT_EQ(manager->SetWindow(1, 2, 3, 4), S_OK);
  double a = 0, b = 0, c = 0, d = 0;
  // One null target refuses the whole call, so a caller never has to deal with a window that was
  // filled in part.
  EXPECT_EQ(manager->GetWindow(&a, &b, &c, nullptr), E_INVALIDARG);
  ASSERT_EQ(manager->GetWindow(&a, &b, &c, &d), S_OK);
  // The four coordinates 1, 2, 3 and 4 add up to 10, which checks them in one go.
  EXPECT_EQ(a + b + c + d, 10.0);
  // Outside layout mode a standard scale leaves the custom ratio as it was.
  ASSERT_EQ(properties->put_StandardScale(vov1_100), S_OK);
  EXPECT_EQ(record().m_standardScale, 26);
  EXPECT_EQ(record().m_customDenominator, 1.0);
}

TEST_F(PlotManagerTest, LayoutModeReachesTheCurrentLayout) {
  // Makes sure there is a layout for the settings to reach; otherwise the checks below would read
  // through a null pointer.
  ASSERT_FALSE(kitLayout().isNull());
  ASSERT_EQ(properties->put_UseLWeight(VARIANT_TRUE), S_OK);
  ASSERT_EQ(properties->put_ScaleLWeight(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(kitLayout()->printLineweights());
  EXPECT_TRUE(kitLayout()->scaleLineweights());
  EXPECT_EQ(record().m_useLineweights, 1);
  // In layout mode a standard scale also fills in the ratio, here 1 and 100 for index 26. Outside
  // it just the index changes, as the test without a drawing shows. A custom scale then turns the
  // use flag off and stores its own numbers.
  ASSERT_EQ(properties->put_StandardScale(vov1_100), S_OK);
  EXPECT_EQ(record().m_standardScale, 26);
  EXPECT_EQ(record().m_useStandardScale, 1);
  EXPECT_EQ(record().m_customNumerator, 1.0);
  EXPECT_EQ(record().m_customDenominator, 100.0);
  ASSERT_EQ(properties->SetCustomScale(2, 3), S_OK);
  EXPECT_EQ(record().m_useStandardScale, 0);
  EXPECT_EQ(record().m_customDenominator, 3.0);

  // Off: the record changes, the layout does not.
  ASSERT_EQ(manager->put_UseSettingsFromLayout(VARIANT_FALSE), S_OK);
  ASSERT_EQ(properties->put_UseLWeight(VARIANT_FALSE), S_OK);
  ASSERT_EQ(properties->put_Units(vovMillimeters), S_OK);
  EXPECT_EQ(record().units(), 1);
  EXPECT_EQ(record().m_useLineweights, 0);
  // The layout still has the value put while the mode was on, although the record now says 0, so
  // from here on the two differ on purpose.
  EXPECT_TRUE(kitLayout()->printLineweights());
  // A properties object made for the registry keeps its own layout mode.
  Ref<IOrvaPlotProperties> fromReg;
  // Turning the mode off at the manager reached the cached properties object but does not reach
  // this new one, which starts with its own mode on. Its put therefore changes the layout again
  // even though the manager's mode is off.
  ASSERT_EQ(manager->get_RegPlotProperties(&fromReg), S_OK);
  ASSERT_EQ(fromReg->put_UseLWeight(VARIANT_FALSE), S_OK);
  EXPECT_FALSE(kitLayout()->printLineweights());
}

TEST_F(PlotManagerTest, ActivePlotSettingsTakeTheCurrentLayout) {
  ASSERT_EQ(properties->put_UseLWeight(VARIANT_TRUE), S_OK);
  // The active settings are compared with the layout by flag and by name. Later, with the drawing
  // closed, the same call still returns S_OK, so its status does not tell a client whether a
  // layout was there.
  ASSERT_EQ(manager->SetActivePlotSettingsToCurrentLayout(), S_OK);
  OrvaPlotInternalServices* internal = ovplHostAppServices()->orvaInternalServices();
  ASSERT_FALSE(internal->activePlotSettings().isNull());
  EXPECT_TRUE(internal->activePlotSettings()->printLineweights());
  EXPECT_EQ(internal->activePlotSettings()->getPlotSettingsName(), kitLayout()->getPlotSettingsName());
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  EXPECT_EQ(manager->SetActivePlotSettingsToCurrentLayout(), S_OK);
}

TEST_F(PlotManagerTest, RecordMembers) {
  VARIANT_BOOL flag = 0;
  ASSERT_EQ(manager->put_HideLines(1), S_OK);
  EXPECT_EQ(std::u16string(record().m_hide), u"_Y");
  ASSERT_EQ(manager->get_HideLines(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(manager->put_HideLines(0), S_OK);
  EXPECT_EQ(std::u16string(record().m_hide), u"_N");
  ASSERT_EQ(manager->put_OnlyWindowArea(1), S_OK);  // only True sets
  EXPECT_EQ(record().m_onlyWindowArea, 0);
  ASSERT_EQ(manager->put_Header(Bstr(std::u16string(120, u'h'))), S_OK);
  Bstr header;
  ASSERT_EQ(manager->get_Header(&header), S_OK);
  EXPECT_EQ(header.str(), std::u16string(99, u'h'));
  EXPECT_EQ(manager->get_Footer(nullptr), E_POINTER);
  ASSERT_EQ(manager->put_Area(Window), S_OK);
  // Starts at a value other than the one expected, so the check fails if the getter leaves it
  // alone.
  PrintArea area = CurrentView;
  ASSERT_EQ(manager->get_Area(&area), S_OK);
  EXPECT_EQ(area, Window);
  EXPECT_EQ(manager->get_QuietErrorMode(&flag), E_NOTIMPL);
  // The null check comes before the answer that the member is not implemented, so a client passing
  // null sees E_POINTER on these members too.
  EXPECT_EQ(manager->get_QuietErrorMode(nullptr), E_POINTER);
  EXPECT_EQ(manager->put_BatchPlotProgress(VARIANT_TRUE), E_NOTIMPL);
  EXPECT_EQ(manager->StartBatchMode(3), E_NOTIMPL);
  int32_t extra = 0;
  ASSERT_EQ(manager->get_ExtraSetting(&extra), S_OK);
  EXPECT_EQ(extra, -1);
  EXPECT_EQ(manager->ImportPlotProperties(Bstr(u"x.pcp")), S_OK);
}

TEST_F(PlotManagerTest, DeviceMembersNeedDeviceSettings) {
  record() = PlotCfg();
  // The block was allocated as an array of bytes and must be released as one. Clearing the pointer
  // afterwards matters because the record owns it and would otherwise release it a second time.
  delete[] reinterpret_cast<uint8_t*>(record().m_devMode);
  record().m_devMode = nullptr;
  Orientation o = Portrait;
  int32_t copies = 0;
  double length = 0, width = 0;
  Bstr printer;
  int16_t code = 0;
  // Without device settings each of these members answers E_FAIL, getters and setters alike; a
  // setter does not create settings of its own. They have to be supplied through setDevMode first.
  EXPECT_EQ(manager->put_PaperOrientation(Landscape), E_FAIL);
  EXPECT_EQ(manager->get_PaperOrientation(&o), E_FAIL);
  EXPECT_EQ(manager->put_NumberOfCopies(2), E_FAIL);
  EXPECT_EQ(manager->get_NumberOfCopies(&copies), E_FAIL);
  EXPECT_EQ(manager->SetPaperSize(1, 2), E_FAIL);
  EXPECT_EQ(manager->GetPaperSize(&length, &width), E_FAIL);
  EXPECT_EQ(manager->get_Printer(&printer), E_FAIL);
  EXPECT_EQ(manager->put_Printer(Bstr(u"P")), E_FAIL);
  EXPECT_EQ(manager->put_PaperSizeCode(9), E_FAIL);

  giveDeviceSettings();
  EXPECT_EQ(manager->get_PaperOrientation(&o), E_FAIL);  // no orientation in the settings yet
  EXPECT_EQ(manager->put_PaperOrientation(Orientation(2)), E_INVALIDARG);
  ASSERT_EQ(manager->put_PaperOrientation(Landscape), S_OK);
  EXPECT_EQ(manager->devMode()->dmOrientation, DMORIENT_LANDSCAPE);
  ASSERT_EQ(manager->get_PaperOrientation(&o), S_OK);
  EXPECT_EQ(o, Landscape);
  EXPECT_EQ(manager->put_NumberOfCopies(0), E_INVALIDARG);
  ASSERT_EQ(manager->put_NumberOfCopies(3), S_OK);
  ASSERT_EQ(manager->get_NumberOfCopies(&copies), S_OK);
  EXPECT_EQ(copies, 3);
  // The answer is E_NOTIMPL, yet the size is stored: the getter returns 2970 and 2100, the values
  // given with their fractions cut off rather than rounded (2970.9 does not become 2971). A client
  // must not take this status to mean that nothing changed.
  EXPECT_EQ(manager->SetPaperSize(2970.9, 2100.2), E_NOTIMPL);
  ASSERT_EQ(manager->GetPaperSize(&length, &width), S_OK);
  EXPECT_EQ(length, 2970);
  EXPECT_EQ(width, 2100);
  EXPECT_EQ(manager->GetPaperSize(nullptr, &width), E_POINTER);
  ASSERT_EQ(manager->put_PaperSizeCode(9), S_OK);
  ASSERT_EQ(manager->get_PaperSizeCode(&code), S_OK);
  EXPECT_EQ(code, 9);
  const std::u16string name = u"A printer with a name of more than thirty-two characters";
  ASSERT_EQ(manager->put_Printer(Bstr(name)), S_OK);
  // The device name in the settings takes the first 30 characters, while the record keeps the full
  // name. get_Printer prefers the record's name and falls back on the shortened one when that is
  // empty, as the last lines check.
  EXPECT_EQ(std::u16string(manager->devMode()->dmDeviceName), name.substr(0, 30));
  ASSERT_EQ(manager->get_Printer(&printer), S_OK);
  EXPECT_EQ(printer.str(), name);
  record().m_printerName = OvString();
  Bstr device;
  ASSERT_EQ(manager->get_Printer(&device), S_OK);
  EXPECT_EQ(device.str(), name.substr(0, 30));
}

TEST_F(PlotManagerTest, LayoutsToPlotFromAVariant) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"Layout1");
  ASSERT_EQ(manager->SetLayoutsToPlot(v), S_OK);
  EXPECT_EQ(manager->layoutsToPlot(), std::vector<std::u16string>{u"Layout1"});
  VariantClear(&v);

  // Three elements counted from 1, as some clients build their arrays, so a reader that assumes a
  // lower bound of 0 would miss "C" and ask for an element that is not there.
  SAFEARRAYBOUND bound = {3, 1};
  SAFEARRAY* names = SafeArrayCreate(VT_BSTR, 1, &bound);
  const char16_t* texts[] = {u"A", u"B", u"C"};
  for (LONG i = 1; i <= 3; ++i) {
    BSTR s = SysAllocString(texts[i - 1]);
    // The array takes a copy of the text, so the local one is freed at once; clearing the variant
    // later frees the array together with its copies.
    SafeArrayPutElement(names, &i, s);
    SysFreeString(s);
  }
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = names;
  ASSERT_EQ(manager->SetLayoutsToPlot(v), S_OK);
  EXPECT_EQ(manager->layoutsToPlot(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
  VariantClear(&v);

  v.vt = VT_I4;
  v.lVal = 2;
  // A refused argument also empties the list that the previous call had set. A client that ignores
  // the error goes on with no layouts, not with the old ones.
  EXPECT_EQ(manager->SetLayoutsToPlot(v), E_INVALIDARG);
  EXPECT_TRUE(manager->layoutsToPlot().empty());
  // An array of texts with two dimensions is refused even though its element type is right.
  SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = SafeArrayCreate(VT_BSTR, 2, square);
  EXPECT_EQ(manager->SetLayoutsToPlot(v), E_INVALIDARG);
  VariantClear(&v);
  // Named texts, holding shorts: each would be taken for a pointer to a text.
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = SafeArrayCreateVector(VT_I2, 0, 2);
  EXPECT_EQ(manager->SetLayoutsToPlot(v), E_INVALIDARG);
  EXPECT_TRUE(manager->layoutsToPlot().empty());
  // The tag is set back to the true element type before the clear, so that the variant describes
  // the array it really holds.
  v.vt = VT_ARRAY | VT_I2;
  VariantClear(&v);
  v.vt = VT_EMPTY;
  EXPECT_EQ(manager->SetLayoutsToPlot(v), S_OK);
  EXPECT_TRUE(manager->layoutsToPlot().empty());
}

TEST_F(PlotManagerTest, PensByIndex) {
  Ref<IOrvaPlotterPens> pens;
  ASSERT_EQ(properties->get_Pens(&pens), S_OK);
  int32_t count = 0;
  ASSERT_EQ(pens->get_Count(&count), S_OK);
  EXPECT_EQ(count, 256);
  // Pens 3 and 0 get numbers that no default pen has at those places, so the number read tells
  // which pen an index really reached.
  record().pens()[3].penNumber = 33;
  record().pens()[0].penNumber = 44;
  // The index is cut to 16 bits: 65539 is 65536 + 3 and reaches pen 3. The text and the
  // floating-point index are not converted and end at pen 0, hence 44. 256 and -1 still give a pen
  // object; it is that pen's members that answer E_INVALIDARG, for reading and writing alike, and
  // the number stays at 0.
  struct Case {
    VARTYPE vt;
    int32_t value;
    HRESULT hr;
    int16_t number;
  } cases[] = {
      {VT_I4, 3, S_OK, 33},   {VT_I4, 65539, S_OK, 33}, {VT_I2, 3, S_OK, 33},         {VT_BSTR, 3, S_OK, 44},
      {VT_R8, 3, S_OK, 44},   {VT_I4, 255, S_OK, 255},  {VT_I4, 256, E_INVALIDARG, 0}, {VT_I2, -1, E_INVALIDARG, 0},
  };
  for (const Case& c : cases) {
    VARIANT index;
    VariantInit(&index);
    index.vt = c.vt;
    if (c.vt == VT_I4) index.lVal = c.value;
    if (c.vt == VT_I2) index.iVal = int16_t(c.value);
    if (c.vt == VT_R8) index.dblVal = c.value;
    if (c.vt == VT_BSTR) index.bstrVal = SysAllocString(u"3");
    Ref<IOrvaPlotterPen> pen;
    ASSERT_EQ(pens->get_Item(index, &pen), S_OK);
    VariantClear(&index);
    int16_t number = 0;
    EXPECT_EQ(pen->get_Number(&number), c.hr) << c.vt << " " << c.value;
    EXPECT_EQ(number, c.number) << c.vt << " " << c.value;
    EXPECT_EQ(pen->put_Weight(1.0), c.hr) << c.vt << " " << c.value;
  }
  // Numbers and linetypes travel as 16-bit values widened with their sign.
  VARIANT five;
  five.vt = VT_I4;
  five.lVal = 5;
  Ref<IOrvaPlotterPen> pen;
  ASSERT_EQ(pens->get_Item(five, &pen), S_OK);
  ASSERT_EQ(pen->put_Linetype(-2), S_OK);
  EXPECT_EQ(record().pens()[5].lineType, -2);
  // 0x10007 does not fit the 16-bit number a client gets; its low half, 7, is what comes out. The
  // linetype shows the other direction, where -2 stays -2 in the wider field and does not turn
  // into 65534.
  record().pens()[5].penNumber = 0x10007;
  int16_t number = 0;
  ASSERT_EQ(pen->get_Number(&number), S_OK);
  EXPECT_EQ(number, 7);
}

TEST_F(PlotManagerTest, PropertiesWithoutARecordFail) {
  // Created on its own, the object has no record until a manager gives it one. Its members must
  // then fail instead of reaching through a null pointer, and a null target is reported ahead of
  // the missing record. The caller holds the one reference and releases it at the end.
  PlotProperties* bare = CreatePlotProperties();
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->layoutMode());
  float width = 0;
  Ref<IOrvaPlotterPens> pens;
  EXPECT_EQ(bare->get_PenWidth(nullptr), E_POINTER);
  EXPECT_EQ(bare->get_PenWidth(&width), E_FAIL);
  EXPECT_EQ(bare->put_StandardScale(vov1_1), E_FAIL);
  EXPECT_EQ(bare->get_Pens(&pens), E_FAIL);
  EXPECT_EQ(bare->SetCustomScale(1, 2), E_FAIL);
  EXPECT_FALSE(bare->InternalSetCustomScale(1, 2));
  bare->Release();
}

TEST_F(PlotManagerTest, RegistryMembersStoreAndReadTheRecord) {
  record().m_rotate = 2;
  Ref<IOrvaPlotRegManager> reg;
  ASSERT_EQ(static_cast<IOrvaPlotManager*>(manager)->QueryInterface(ORVA_UUIDOF(IOrvaPlotRegManager),
                                                                    reinterpret_cast<void**>(&reg)),
            S_OK);
  ASSERT_EQ(reg->ExportRegPlotProperties(), S_OK);
  // Changed after the export, so the 2 found after the import can come from the registry alone.
  record().m_rotate = 0;
  ASSERT_EQ(reg->ImportRegPlotProperties(), S_OK);
  EXPECT_EQ(record().m_rotate, 2);
  const std::u16string pcp = win::utf8ToUtf16((m_dir / "out.pcp").string());
  EXPECT_EQ(manager->ExportPlotProperties(Bstr(pcp)), S_OK);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "out.pcp"));
  EXPECT_EQ(manager->ExportPlotProperties(nullptr), S_OK);  // the status is not looked at
}

// Clients reach the members by name; the members are numbered from 1 in their order.
TEST_F(PlotManagerTest, MembersByNameAndNumber) {
  // Scripts may bind to these numbers, so inserting a member in the middle of an interface would
  // shift those behind it and break such callers. The samples lie at the start, the middle and the
  // end of the manager's members to catch a shift.
  struct Case {
    IDispatch* object;
    const char16_t* name;
    DISPID id;
  } cases[] = {
      {static_cast<IOrvaPlotManager*>(manager), u"PlotProperties", 1},
      {static_cast<IOrvaPlotManager*>(manager), u"SetWindow", 14},
      {static_cast<IOrvaPlotManager*>(manager), u"SetActivePlotSettingsToCurrentLayout", 26},
      {properties, u"StandardScale", 2},
      {properties, u"UseStandardScale", 16},
  };
  for (const Case& c : cases) {
    LPOLESTR n = const_cast<LPOLESTR>(c.name);
    DISPID id = 0;
    ASSERT_EQ(c.object->GetIDsOfNames(IID_NULL, &n, 1, 1033, &id), S_OK) << win::utf16ToUtf8(c.name);
    EXPECT_EQ(id, c.id) << win::utf16ToUtf8(c.name);
  }
  // A put by dispatch: StandardScale 26 in layout mode.
  DISPID put = DISPID_PROPERTYPUT;
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = 26;
  DISPPARAMS params = {&value, &put, 1, 1};
  ASSERT_EQ(properties->Invoke(2, IID_NULL, 1033, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  // The denominator changes with a standard scale just in layout mode, so 100 shows that the
  // dispatched put took the same path as a direct call.
  EXPECT_EQ(record().m_customDenominator, 100.0);
}

namespace {

// The three plots go through the current document's view to whatever plots it; without a document there
// is no view. Plot to file refuses an empty name and a plot while the main window plots; the list of
// layouts is handed over, and emptied by the preview and the plot to file.
struct PlotCall {
  // Holds copies of what the view passed on, together with the plotting state at that moment,
  // since the manager may empty its list as soon as the plotter returns.
  std::vector<std::u16string> layouts;
  bool fromLayout;
  int mode;
  std::u16string file;
  int32_t state;
};
std::vector<PlotCall> g_calls;
bool g_answer = true;
const char16_t* g_reason = nullptr;  // what a failed plot says (null: a file that cannot be written)
// When set, the recording plotter asks this manager for a plot to file from inside a running one;
// the result and its reason are kept for the test to look at afterwards.
PlotManager* g_nested = nullptr;
HRESULT g_nestedResult = S_OK;
std::u16string g_nestedReason;

// The description of the thread's error information; empty when there is none.
std::u16string errorText() {
  Ref<IErrorInfo> info;
  // GetErrorInfo hands the object over and clears it for the thread, so a second call without a
  // new failure in between returns an empty text. Each reason can be read once.
  if (GetErrorInfo(0, &info.p) != S_OK || !info.p) return std::u16string();
  Bstr why;
  info->GetDescription(&why);
  return why.str();
}

bool recordingPlotter(OvApDocument* doc, const std::vector<std::u16string>& layouts, bool fromLayout, int mode,
                      const std::u16string& file, std::u16string& failure) {
  // Recorded before the nested request, so the list keeps the order in which plots began. A nested
  // plot that got through would add an entry of its own and upset the count.
  g_calls.push_back({layouts, fromLayout, mode, file, ovMainWindowPlottingState()});
  if (g_nested) {
    g_nestedResult = g_nested->PlotToFile(Bstr(u"inner.pdf"));
    // Read at once, because the outer plot sets or clears the same thread's error information when
    // it finishes.
    g_nestedReason = errorText();
  }
  // A null reason gives the standard sentence with the file name, whereas an empty one leaves the
  // failure without a text. The two cases are kept apart so that a test can try a plotter that
  // fails without saying why.
  if (!g_answer) failure = g_reason ? g_reason : u"The plot file " + file + u" cannot be written there. Nothing was plotted.";
  return doc && g_answer;
}

TEST_F(PlotManagerTest, PlotsGoThroughTheActiveView) {
  ovhost::setViewPlotter(recordingPlotter);
  g_calls.clear();
  // Returns nothing because the assertion inside it needs a void function. A failed assertion
  // leaves this lambda but not the test around it.
  auto setLayouts = [&](std::initializer_list<const char16_t*> names) {
    SAFEARRAYBOUND bound = {ULONG(names.size()), 0};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
    LONG i = 0;
    for (const char16_t* n : names) {
      BSTR b = SysAllocString(n);
      SafeArrayPutElement(array, &i, b);
      SysFreeString(b);
      ++i;
    }
    VARIANT v;
    v.vt = VT_ARRAY | VT_BSTR;
    v.parray = array;
    ASSERT_EQ(manager->SetLayoutsToPlot(v), S_OK);
    VariantClear(&v);
  };
  setLayouts({u"Layout1", u"Model"});
  EXPECT_EQ(manager->PlotToDevice(), S_OK);
  EXPECT_EQ(manager->layoutsToPlot().size(), 2u) << "a plot to the device keeps the list";
  // Refused before the view is asked: no call is recorded for it, and the two layouts are still
  // there for the next plot.
  EXPECT_EQ(manager->PlotToFile(Bstr(u"")), E_INVALIDARG);
  manager->put_UseSettingsFromLayout(VARIANT_FALSE);
  EXPECT_EQ(manager->PlotToFile(Bstr(u"sheet.pdf")), S_OK);
  EXPECT_TRUE(manager->layoutsToPlot().empty());
  g_answer = false;
  // Clears what earlier calls left, so the description read below must stem from the failed plot.
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(manager->PlotToFile(Bstr(u"sheet.pdf")), E_FAIL) << "a plot that failed";
  // The reason goes to the client as the error information of the plot manager.
  Ref<ISupportErrorInfo> supports;
  // Error information may be left over from some other object, so a client first asks here whether
  // this interface reports errors that way before it believes the text.
  ASSERT_EQ(static_cast<IOrvaPlotManager*>(manager)->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&supports.p)),
            S_OK);
  EXPECT_EQ(supports->InterfaceSupportsErrorInfo(ORVA_UUIDOF(IOrvaPlotManager)), S_OK);
  {
    Ref<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, &info.p), S_OK);
    Bstr why;
    ASSERT_EQ(info->GetDescription(&why), S_OK);
    EXPECT_EQ(why.str(), u"The plot file sheet.pdf cannot be written there. Nothing was plotted.");
  }
  g_answer = true;
  setLayouts({u"Layout1"});
  EXPECT_EQ(manager->Preview(), S_OK);
  EXPECT_TRUE(manager->layoutsToPlot().empty());
  // A plot to file asked while the view plots is refused.
  g_nested = manager;
  // The outer plot succeeds while the one asked from within is refused without reaching the
  // plotter. The state must be back at 0 afterwards, or later plots to file would be refused as
  // well.
  EXPECT_EQ(manager->PlotToDevice(), S_OK);
  g_nested = nullptr;
  EXPECT_EQ(g_nestedResult, E_FAIL);
  EXPECT_EQ(ovMainWindowPlottingState(), 0);
  // The five are the device plot, the two plots to file, the preview and the outer device plot;
  // the empty name and the nested plot are missing. The modes seen are 0 for the device, 1 for the
  // preview and 2 for a file. The failed plot to file got an empty list because the successful one
  // before it had cleared it.
  ASSERT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(g_calls[0].layouts, (std::vector<std::u16string>{u"Layout1", u"Model"}));
  EXPECT_TRUE(g_calls[0].fromLayout);
  EXPECT_EQ(g_calls[0].mode, 0);
  EXPECT_EQ(g_calls[0].state, 1);
  EXPECT_EQ(g_calls[1].mode, 2);
  EXPECT_EQ(g_calls[1].file, u"sheet.pdf");
  EXPECT_FALSE(g_calls[1].fromLayout);
  EXPECT_EQ(g_calls[1].layouts.size(), 2u);
  EXPECT_TRUE(g_calls[2].layouts.empty());
  EXPECT_EQ(g_calls[3].mode, 1);
  EXPECT_EQ(g_calls[3].layouts, std::vector<std::u16string>{u"Layout1"});

  // No document, no view.
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  EXPECT_EQ(manager->PlotToDevice(), E_FAIL);
  EXPECT_EQ(manager->Preview(), E_FAIL);
  EXPECT_EQ(manager->PlotToFile(Bstr(u"sheet.pdf")), E_FAIL);
  EXPECT_EQ(g_calls.size(), 5u);
  // The plotter is held by the host and not by this test, so it is taken out again for the tests
  // that follow.
  ovhost::setViewPlotter(nullptr);
}

// Every failure of a plot member is the thread's error information with a reason of its own, whatever an
// earlier call left there; a success leaves none. A plot to the device shows no message box, so one that
// did not plot fails with its reason too (and keeps the list of layouts).
TEST_F(PlotManagerTest, EveryPlotFailureGivesItsOwnReason) {
  ovhost::setViewPlotter(recordingPlotter);
  // Failures and successes alternate on purpose: a success right after a failure shows that the
  // old reason is cleared, not merely unread. A plotter that gives no text still yields the
  // general sentence, so a client never meets a failure with an empty description.
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<HRESULT()> call;
    HRESULT result;
    std::u16string reason;
  } cases[] = {
      {"a device plot that failed", [] { g_answer = false, g_reason = u"The printer refused the page. Nothing was plotted."; },
       [&] { return manager->PlotToDevice(); }, E_FAIL, u"The printer refused the page. Nothing was plotted."},
      {"a device plot", [] {}, [&] { return manager->PlotToDevice(); }, S_OK, u""},
      {"a plot to file that failed saying nothing", [] { g_answer = false, g_reason = u""; },
       [&] { return manager->PlotToFile(Bstr(u"sheet.pdf")); }, E_FAIL, u"Nothing was plotted."},
      {"a plot to file", [] {}, [&] { return manager->PlotToFile(Bstr(u"sheet.pdf")); }, S_OK, u""},
      {"a plot to no file", [] {}, [&] { return manager->PlotToFile(Bstr(u"")); }, E_INVALIDARG,
       u"No plot file is named. Nothing was plotted."},
      {"no plot module", [] { ovhost::setViewPlotter(nullptr); }, [&] { return manager->PlotToDevice(); }, E_FAIL,
       u"No plot module is loaded (OrvaHostPlot.orx). Nothing was plotted."},
  };
  for (Case& c : cases) {
    // The answer, the reason and the plotter go back to normal before each case, and the case's
    // own preparation runs last. Otherwise the failure set up by one row, or the plotter removed
    // by the last, would leak into others.
    g_answer = true;
    g_reason = nullptr;
    ovhost::setViewPlotter(recordingPlotter);
    c.before();
    // Plants a foreign reason just before the call. A failure has to replace it and a success has
    // to remove it; a member that left it alone would report this text.
    autoent::setErrorInfo(ORVA_UUIDOF(IOrvaPlotManager), u"An older reason.");
    EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(errorText(), c.reason) << c.what;
  }
  g_answer = true;
  g_reason = nullptr;
  ovhost::setViewPlotter(recordingPlotter);
  // A plot to file asked while the view plots.
  g_nested = manager;
  g_nestedReason.clear();
  autoent::setErrorInfo(ORVA_UUIDOF(IOrvaPlotManager), u"An older reason.");
  EXPECT_EQ(manager->PlotToDevice(), S_OK);
  g_nested = nullptr;
  EXPECT_EQ(g_nestedResult, E_FAIL);
  EXPECT_EQ(g_nestedReason, u"A plot is running. Nothing was plotted.");
  // No document, no view.
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  for (const auto& call : std::vector<std::function<HRESULT()>>{[&] { return manager->PlotToDevice(); },
                                                                [&] { return manager->Preview(); },
                                                                [&] { return manager->PlotToFile(Bstr(u"a.pdf")); }}) {
    // Planted anew in each round, because reading the reason at the end of the previous one has
    // already emptied it.
    autoent::setErrorInfo(ORVA_UUIDOF(IOrvaPlotManager), u"An older reason.");
    EXPECT_EQ(call(), E_FAIL);
    EXPECT_EQ(errorText(), u"No drawing is open. Nothing was plotted.");
  }
  ovhost::setViewPlotter(nullptr);
}

}  // namespace

// Orva.exe: a plot to a file in a folder that is not there, and a plot to the device of a layout that is
// not there, fail with their reasons as the error information, and no message box waits for the client;
// PLOT, typed, still shows its box.
TEST(PlotManagerProgram, APlotToAFileThatCannotBeWrittenFailsWithItsReason) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-plotmanager-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "printers.txt") << "printer=Office PDF\ndriver=Orva PDF\nport=FILE:\noutput=pdf\ndefault=1\n"
                                         "paper=9,2100,2970,A4\n";
  // The folder "missing" is deliberately never created, and the end of the test checks that the
  // failed plot did not create it either.
  const std::string bad = (dir / "missing" / "sheet.pdf").string();
  const std::string reason = "The plot file " + bad + " cannot be written: its folder " + (dir / "missing").string() +
                             " does not exist. Nothing was plotted.";
  // The failed device plot keeps its list of layouts, so the script empties it before the block
  // ends; otherwise "Nope" would still be set when PLOT is typed. The lines after the block answer
  // PLOT's questions, again ending in the file that cannot be written, and QUIT lets the program
  // finish by itself.
  std::ofstream(dir / "plot.scr") << "LINE\n10,10\n90,40\n\n"
                                     "!auto\npm = App.PlotManager\npm.Area = 4\npm.SetWindow(0, 0, 100, 50)\n"
                                     "pm.SetActivePlotSettingsToCurrentLayout\npm.PlotToFile(\"" << bad << "\")\n"
                                     "pm.SetLayoutsToPlot(\"Nope\")\npm.PlotToDevice\npm.SetLayoutsToPlot(empty)\n!end\n"
                                     "PLOT\n\nOffice PDF\nA4\nL\nN\nE\nF\nY\n.\n1\nY\n" << bad << "\nN\nQUIT\n";
  const std::string log = (dir / "host.log").string();
  // The variables give the program a printer list, a registry and a log of its own in the test
  // folder, so it neither sees nor changes those of the test process. Its error stream is dropped,
  // since the checks read the standard output and the log.
  const std::string cmd = "ORVA_PRINTERS=" + (dir / "printers.txt").string() + " ORVA_REGISTRY=" +
                          (dir / "registry.db").string() + " ORVA_HOST_LOG=" + log + " " ORVA_BIN_DIR
                          "/Orva.exe /nologo /ld OrvaHostPlot.orx /b " + (dir / "plot.scr").string() + " 2>/dev/null";
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  // 0x80004005 is E_FAIL as the script prints it. The full sentence with both paths is compared,
  // so a general failure text would not pass.
  EXPECT_NE(out.find("= error 0x80004005: " + reason + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("pm.PlotToDevice = error 0x80004005: No layout Nope. Nothing was plotted.\n"), std::string::npos) << out;
  std::ifstream in(log);
  const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // PLOT's first question marks the place in the log where the typed command starts; what stands
  // before it belongs to the automation block.
  const size_t plot = told.find("Enter a layout name");
  ASSERT_NE(plot, std::string::npos) << told;
  // The first message box in the whole log must also be the first one after PLOT began. Were there
  // none at all, both searches would fail alike and agree, so the next check asks for the box
  // itself.
  EXPECT_EQ(told.find("message box"), told.find("message box", plot)) << told;  // none before PLOT
  EXPECT_NE(told.find("\"Failed to start the print job.\"", plot), std::string::npos) << told;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // After a failure the folder stays, with its script, log and registry, so that the run can be
  // examined.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// Orva.exe: a script's automation block sets the plot settings with layout mode on and makes them the
// active ones; the layout holds them, and the record is in the registry once the program has ended.
TEST(PlotManagerProgram, SettingsReachTheLayoutAndTheRegistry) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-plotmanager-exe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "printers.txt") << "printer=Office PDF\ndriver=Orva PDF\nport=FILE:\noutput=pdf\ndefault=1\n"
                                         "paper=9,2100,2970,A4\n";
  const std::string pdf = (dir / "sheet.pdf").string();
  // The settings go in through the manager and are read back through the layout object, a
  // different route, so the four printed values show that they really arrived in the drawing. Area
  // 4 comes back as PlotType 4, and Units 1 as PaperUnits 1.
  std::ofstream(dir / "plot.scr") << "LINE\n10,10\n90,40\n\n"
                                     "!auto\npm = App.PlotManager\npm.Area = 4\npm.SetWindow(0, 0, 100, 50)\n"
                                     "pp = pm.PlotProperties\npp.StandardScale = 26\npp.Units = 1\n"
                                     "pp.UseLWeight = True\npm.SetActivePlotSettingsToCurrentLayout\n"
                                     "lay = App.ActiveDocument.ActiveLayout\n? lay.StandardScale\n"
                                     "? lay.PlotWithLineweights\n? lay.PlotType\n? lay.PaperUnits\n"
                                     "pm.PlotToFile(\"" << pdf << "\")\n!end\nQUIT\n";
  const std::string cmd = "ORVA_PRINTERS=" + (dir / "printers.txt").string() + " ORVA_REGISTRY=" +
                          (dir / "registry.db").string() + " " ORVA_BIN_DIR
                          "/Orva.exe /nologo /ld OrvaHostPlot.orx /b " + (dir / "plot.scr").string();
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // pclose waits for the program to end. That matters for the registry checks below, as the record
  // is stored when the program goes down.
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("lay.StandardScale = 26\nlay.PlotWithLineweights = True\nlay.PlotType = 4\nlay.PaperUnits = 1\n"),
            std::string::npos)
      << out;
  // The plot to file went through the plot module: a page pdfinfo reads.
  EXPECT_NE(out.find("Plotted layout "), std::string::npos) << out;
  // The error stream is joined to the output so that a complaint from pdfinfo, or the shell's
  // message that it is not installed, appears in the failure text.
  std::FILE* info = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r");
  ASSERT_NE(info, nullptr);
  std::string pages;
  while (std::fgets(buf, sizeof buf, info)) pages += buf;
  EXPECT_EQ(pclose(info), 0) << pages;
  const size_t count = pages.find("Pages:");
  ASSERT_NE(count, std::string::npos) << pages;
  // Skips the six characters of "Pages:"; atoi passes over the blanks that follow and stops behind
  // the number.
  EXPECT_EQ(std::atoi(pages.c_str() + count + 6), 1) << pages;

  // The registry path is a setting of the whole process. The old one is remembered here and put
  // back before the folder is removed, so that no later access goes to a deleted file.
  const std::string before = win::registryPath();
  win::registrySetPath((dir / "registry.db").string());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, PlotCfg::registryKeyPath().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  auto text = [&](const char16_t* name) {
    char16_t value[256] = {};
    // Holding back two bytes leaves the last character of the zeroed array untouched, so the text
    // ends even if the stored value lacks a terminator: 512 - 2 = 510 bytes, or 255 characters. A
    // missing name simply yields an empty text and fails the comparison.
    DWORD size = sizeof(value) - 2;
    RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    return std::u16string(value);
  };
  // The script gave index 26 and the registry holds its ratio, which again shows that layout mode
  // filled in the denominator. Units 1 is stored as "_M", and the window's right edge with six
  // decimals.
  EXPECT_EQ(text(u"Scale"), u"1.000000=100.000000");
  EXPECT_EQ(text(u"Units"), u"_M");
  EXPECT_EQ(text(u"PrintArea"), u"4");
  EXPECT_EQ(text(u"ToX"), u"100.000000");
  EXPECT_EQ(text(u"PrinterName"), u"Office PDF");
  RegCloseKey(key);
  win::registrySetPath(before);
  std::filesystem::remove_all(dir);
}
