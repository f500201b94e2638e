// Plot configurations, layouts and their collections, reached through the document object, with a
// validator that records what reaches it over a host extension of two devices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AutoDoc.h"
#include "AutoLayouts.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettingsValidator.h"
#include "OvHostInterfaces.h"
#include "RxObjectImpl.h"
#include "auto_test_support.h"
#include "entity_fixture.h"
#include "index_variants.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

// Checks the automation objects of layouts and page setups by calling their COM methods and
// comparing results, error codes and the calls that reach the validator. Layouts::SetUp installs
// Services as the host services and attaches Devices to the validator class; a scale or a plot
// window then passes through Recording, which logs it, to the stock validator, which decides.
// Device, media and style sheet names come from Devices. TearDown undoes these steps in reverse
// order, because services and extension are registered for the whole process.
typedef OdDbPlotSettingsValidatorPE::psvPaperInfo Paper;
// Builds one paper record from its lookup name, its display name and its size. Fields not set here
// keep what the constructor of psvPaperInfo gives them.
Paper paper(const char16_t* canonical, const char16_t* locale, double w, double h) {
  Paper p;
  p.canonicalName = canonical;
  p.localeName = locale;
  p.w = w;
  p.h = h;
  p.units = 1;
  return p;
}

// The plotting environment the tests see: one device of its own, two papers and two style sheets.
// Expected lists, the display name of the A3 paper and its width of 297 are taken from these
// values, so a change here needs the same change in the tests.
class Devices : public OdDbPlotSettingsValidatorPE {
public:
  OdResult getDeviceList(OdArray<OdString>& list) override {
    list.append(OdString(u"Office"));
    return eOk;
  }
  OdResult getMediaList(const OdString& device, psvPaperInfoArray& list) override {
    // iCompare ignores case, so "office" finds the device as well. Another name gets
    // eInvalidInput, and the list stays as it came.
    if (device.iCompare(u"Office") != 0) return eInvalidInput;
    list.append(paper(u"ISO_A4", u"ISO A4 (210 x 297 mm)", 210, 297));
    list.append(paper(u"ISO_A3", u"ISO A3 (297 x 420 mm)", 297, 420));
    return eOk;
  }
  OdResult getDefaultMedia(const OdString&, OdString& media) override {
    // This is the media a configuration has once its device is set and no media was chosen: after
    // put_ConfigName the tests read back ISO_A4.
    media = u"ISO_A4";
    return eOk;
  }
  OdResult getClosestMediaName(const OdString&, double, double, int, bool, OdString&) override {
    return eNotImplementedYet;
  }
  OdResult getPlotStyleSheetList(OdArray<OdString>& list) override {
    list.append(OdString(u"mono.ctb"));
    list.append(OdString(u"acad.stb"));
    return eOk;
  }
};

// The kit's validator, with the values that reach it written down.
class Recording : public OdDbPlotSettingsValidator {
public:
  // The setters log first and forward afterwards, so a value the base class refuses is in calls
  // too. The base class's result is returned unchanged and becomes the error the COM caller sees.
  OdResult setStdScaleType(OdDbPlotSettings* ps, int type) override {
    calls.push_back("scale " + std::to_string(type));
    return OdDbPlotSettingsValidator::setStdScaleType(ps, type);
  }
  OdResult setCustomPrintScale(OdDbPlotSettings* ps, double n, double d) override {
    calls.push_back("custom " + std::to_string(int(n)) + "/" + std::to_string(int(d)));
    return OdDbPlotSettingsValidator::setCustomPrintScale(ps, n, d);
  }
  OdResult setPlotWindowArea(OdDbPlotSettings* ps, double a, double b, double c, double d) override {
    calls.push_back("window " + std::to_string(int(a)) + " " + std::to_string(int(b)) + " " + std::to_string(int(c)) +
                    " " + std::to_string(int(d)));
    return OdDbPlotSettingsValidator::setPlotWindowArea(ps, a, b, c, d);
  }
  OdResult plotDeviceList(OdArray<OdString>& names) override {
    // With noDevices set the call succeeds and adds no names, which is how a test gets an empty
    // device list without an error.
    return noDevices ? eOk : OdDbPlotSettingsValidator::plotDeviceList(names);
  }
  std::vector<std::string> calls;
  bool noDevices = false;
};

// Host services that differ from the base in the validator they hand out. The pointer leads to a
// member, so it is good for as long as the fixture's m_services exists.
class Services : public OdDbHostAppServices {
public:
  OdDbPlotSettingsValidator* plotSettingsValidator() override { return &validator; }
  // Held by value: an OdStaticRxObject is not deleted through its reference count, so the owner's
  // lifetime decides.
  OdStaticRxObject<Recording> validator;
};

// Fixture that adds the recording validator, the devices and a document automation object to
// EntityFixture. The base SetUp runs first, since Init needs m_doc, and the base TearDown runs
// last.
class Layouts : public EntityFixture {
protected:
  void SetUp() override {
    EntityFixture::SetUp();
    // The services in force are kept before they are replaced. TearDown puts them back, so later
    // tests in the same process do not get a validator whose fixture is gone.
    m_before = oddbHostAppServices();
    odInitialize(nullptr, &m_services);
    // The extension is attached to the class description and not to one validator, so it stays in
    // force until delX. It has to come off while m_devices still exists.
    OdDbPlotSettingsValidator::desc()->addX(OdDbPlotSettingsValidatorPE::desc(), &m_devices);
    // CreateInstance hands out an object with a reference count of zero. The AddRef that follows
    // makes the fixture an owner, and the Release in TearDown balances it.
    ATL::CComObject<CAutoDoc>::CreateInstance(&m_auto);
    m_auto->AddRef();
    m_auto->Init(m_doc);
    m_doc->m_pAutoDoc = m_auto;
  }
  void TearDown() override {
    // The document's link is cleared before the Release, so it does not point at an object that
    // the Release may destroy.
    m_doc->m_pAutoDoc = nullptr;
    m_auto->Release();
    OdDbPlotSettingsValidator::desc()->delX(OdDbPlotSettingsValidatorPE::desc());
    odInitialize(nullptr, m_before);
    EntityFixture::TearDown();
  }
  // A template because layouts, configurations and blocks are read through different interfaces
  // that share the get_Name signature.
  template <class I>
  static std::u16string nameOf(I* item) {
    Bstr name;
    item->get_Name(&name);
    return name.str();
  }
  // Copies a one-dimensional array of BSTRs into a vector. A variant of another type gives an
  // empty vector too, so a test that must tell an empty array from no array looks at vt itself.
  static std::vector<std::u16string> strings(const VARIANT& v) {
    std::vector<std::u16string> out;
    if (v.vt != (VT_ARRAY | VT_BSTR)) return out;
    // The start values 0 and -1 describe an empty range. An empty array likewise has an upper
    // bound one below its lower bound, so the loop runs zero times in both cases.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(v.parray, 1, &lo);
    SafeArrayGetUBound(v.parray, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
      BSTR s = nullptr;
      // SafeArrayGetElement returns a copy that the caller owns, hence the SysFreeString below.
      // The length is taken from the BSTR, which may contain null characters.
      SafeArrayGetElement(v.parray, &i, &s);
      out.emplace_back(s, SysStringLen(s));
      SysFreeString(s);
    }
    return out;
  }
  // A named page setup of the drawing, through the collection.
  void addSetup(const char16_t* name, IOrvaPlotConfiguration** out) {
    Ref<IOrvaPlotConfigurations> setups;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
    ASSERT_EQ(setups->Add(Bstr(name), out), S_OK);
  }
  // Counts the host log entries with command 4177 and argument 0; each match adds 1, since && is
  // evaluated before +=. The log is not cleared here, so tests take the count beforehand and check
  // the difference.
  static int notices() {
    int n = 0;
    for (const auto& r : ovhost::hostCommandLog()) n += r.command == 4177 && r.argument == 0;
    return n;
  }

  OdStaticRxObject<Devices> m_devices;
  OdStaticRxObject<Services> m_services;
  // The services that were in force before SetUp, borrowed and not owned.
  OdDbHostAppServices* m_before = nullptr;
  // Owned through the one reference taken in SetUp.
  ATL::CComObject<CAutoDoc>* m_auto = nullptr;
};

// ---- plot configuration -------------------------------------------------------------------------------

TEST_F(Layouts, DirectFlagsOnlyMinusOneIsTrue) {
  Ref<IOrvaPlotConfiguration> pc;
  addSetup(u"A", &pc);
  // Pairs of member pointers let one loop body test each property in the same way; the name tells
  // in a failure message which one it was.
  struct {
    HRESULT (STDMETHODCALLTYPE IOrvaPlotConfiguration::*put)(VARIANT_BOOL);
    HRESULT (STDMETHODCALLTYPE IOrvaPlotConfiguration::*get)(VARIANT_BOOL*);
    const char* name;
  } flags[] = {{&IOrvaPlotConfiguration::put_PlotViewportBorders, &IOrvaPlotConfiguration::get_PlotViewportBorders, "borders"},
               {&IOrvaPlotConfiguration::put_PlotHidden, &IOrvaPlotConfiguration::get_PlotHidden, "hidden"},
               {&IOrvaPlotConfiguration::put_ScaleLineweights, &IOrvaPlotConfiguration::get_ScaleLineweights, "scale"},
               {&IOrvaPlotConfiguration::put_CenterPlot, &IOrvaPlotConfiguration::get_CenterPlot, "centred"},
               {&IOrvaPlotConfiguration::put_UseStandardScale, &IOrvaPlotConfiguration::get_UseStandardScale, "standard"}};
  for (const auto& f : flags) {
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a getter that returns S_OK without
    // writing does not pass.
    VARIANT_BOOL b = 7;
    ASSERT_EQ((pc.p->*f.put)(VARIANT_TRUE), S_OK) << f.name;
    ASSERT_EQ((pc.p->*f.get)(&b), S_OK);
    EXPECT_EQ(b, VARIANT_TRUE) << f.name;
    // 1 counts as true in C++ but is not VARIANT_TRUE. The flag was just switched on with -1, so
    // reading VARIANT_FALSE afterwards shows that the put was accepted and stored false.
    ASSERT_EQ((pc.p->*f.put)(1), S_OK);
    (pc.p->*f.get)(&b);
    EXPECT_EQ(b, VARIANT_FALSE) << f.name;
    EXPECT_EQ((pc.p->*f.get)(nullptr), E_POINTER) << f.name;
  }
  // Lineweights leave viewports-first; the two plot-style properties are one flag.
  VARIANT_BOOL first = 0, b = 0;
  // The value is read and not assumed, so the comparison after the lineweights change holds for
  // either default.
  pc->get_PlotViewportsFirst(&first);
  ASSERT_EQ(pc->put_PlotWithLineweights(VARIANT_TRUE), S_OK);
  pc->get_PlotWithLineweights(&b);
  EXPECT_EQ(b, VARIANT_TRUE);
  pc->get_PlotViewportsFirst(&b);
  EXPECT_EQ(b, first);
  // Written through one property and read through the other, then the same the other way round
  // with false. Two separate fields would fail one of the checks.
  pc->put_ShowPlotStyles(VARIANT_TRUE);
  pc->get_PlotWithPlotStyles(&b);
  EXPECT_EQ(b, VARIANT_TRUE);
  pc->put_PlotWithPlotStyles(VARIANT_FALSE);
  pc->get_ShowPlotStyles(&b);
  EXPECT_EQ(b, VARIANT_FALSE);
}

TEST_F(Layouts, NamesDevicesAndWhatReachesTheValidator) {
  Ref<IOrvaPlotConfiguration> pc;
  addSetup(u"Setup", &pc);
  EXPECT_EQ(nameOf(pc.p), u"Setup");
  // The device is given in lower case and is read back below in the listed spelling, "Office". It
  // must be set before the media, because media names belong to a device.
  ASSERT_EQ(pc->put_ConfigName(Bstr(u"office")), S_OK);
  ASSERT_EQ(pc->put_Name(Bstr(u"Renamed")), S_OK);
  EXPECT_EQ(nameOf(pc.p), u"Renamed");
  Bstr device, media, locale;
  pc->get_ConfigName(&device);
  EXPECT_EQ(device.str(), u"Office");  // the name does not touch the device
  pc->get_CanonicalMediaName(&media);
  EXPECT_EQ(media.str(), u"ISO_A4");
  // Only the canonical name is put; the display name read next is the one Devices pairs with
  // ISO_A3.
  ASSERT_EQ(pc->put_CanonicalMediaName(Bstr(u"ISO_A3")), S_OK);
  ASSERT_EQ(pc->GetLocaleMediaName(&locale), S_OK);
  EXPECT_EQ(locale.str(), u"ISO A3 (297 x 420 mm)");
  // A device the validator refuses is reported, nothing changed.
  EXPECT_EQ(pc->put_ConfigName(Bstr(u"Nobody")), E_INVALIDARG);
  Bstr still;
  pc->get_ConfigName(&still);
  EXPECT_EQ(still.str(), u"Office");

  Recording& v = m_services.validator;
  // Drops whatever was logged so far, so that the comparison below covers exactly the calls that
  // follow.
  v.calls.clear();
  OvPlotScale scale = vovToFit;
  ASSERT_EQ(pc->put_StandardScale(vov1_1), S_OK);
  ASSERT_EQ(pc->put_StandardScale(OvPlotScale(40)), E_INVALIDARG);
  pc->get_StandardScale(&scale);
  EXPECT_EQ(scale, vov1_1);  // 40 reached the validator, which refused it
  EXPECT_EQ(pc->SetCustomScale(1, 0), E_INVALIDARG);
  Ref<IOrvaPoint> ll, ur;
  // The first corner has a z of 7 and the second lies to its left and below it. The validator gets
  // "10 20 -5 2": z is dropped, and the corners are neither sorted nor refused.
  ll.p = point(10, 20, 7);
  ur.p = point(-5, 2);
  ASSERT_EQ(pc->SetWindowToPlot(ll, ur), S_OK);
  // Four calls, four entries, in order, including the two that were refused. The standard scale
  // vov1_1 arrives as 16.
  EXPECT_EQ(v.calls, (std::vector<std::string>{"scale 16", "scale 40", "custom 1/0", "window 10 20 -5 2"}));
  // A null corner is turned away before the validator is asked, so the log stays at four entries.
  EXPECT_EQ(pc->SetWindowToPlot(ll, nullptr), E_POINTER);
  EXPECT_EQ(v.calls.size(), 4u);

  // Corners back as given, z 0; a null corner hands out nothing.
  Ref<IOrvaPoint> a, b;
  ASSERT_EQ(pc->GetWindowToPlot(&a, &b), S_OK);
  EXPECT_EQ(coords(a), OdGePoint3d(10, 20, 0));
  EXPECT_EQ(coords(b), OdGePoint3d(-5, 2, 0));
  // 1 is a marker that is not the address of an object. Finding it unchanged shows that the first
  // corner is not handed out when the pointer for the second is null; otherwise the caller would
  // get a reference along with an error.
  IOrvaPoint* none = reinterpret_cast<IOrvaPoint*>(1);
  EXPECT_EQ(pc->GetWindowToPlot(&none, nullptr), E_POINTER);
  EXPECT_EQ(none, reinterpret_cast<IOrvaPoint*>(1));
  double w = 0, h = 0, n = 0, d = 0;
  // The size follows the media chosen above: ISO_A3 is 297 wide in Devices.
  pc->GetPaperSize(&w, &h);
  EXPECT_EQ(w, 297);
  pc->GetCustomScale(&n, &d);
  EXPECT_EQ(n, 1);  // (1, 0) refused by the validator
  EXPECT_EQ(pc->GetPaperSize(&w, nullptr), E_POINTER);

  // The lists: devices (and the validator's "None"), style sheets, the device's media.
  Var devices, sheets, medias;
  ASSERT_EQ(pc->GetPlotDeviceNames(&devices.v), S_OK);
  EXPECT_EQ(strings(devices.v), (std::vector<std::u16string>{u"None", u"Office"}));
  ASSERT_EQ(pc->GetPlotStyleTableNames(&sheets.v), S_OK);
  EXPECT_EQ(strings(sheets.v), (std::vector<std::u16string>{u"mono.ctb", u"acad.stb"}));
  ASSERT_EQ(pc->GetCanonicalMediaNames(&medias.v), S_OK);
  EXPECT_EQ(strings(medias.v), (std::vector<std::u16string>{u"ISO_A4", u"ISO_A3"}));
  v.noDevices = true;
  Var empty;
  ASSERT_EQ(pc->GetPlotDeviceNames(&empty.v), S_OK);
  // No devices is a success with a string array of zero elements and not VT_EMPTY, so a client can
  // loop over the result without a special case.
  EXPECT_EQ(empty.v.vt, VT_ARRAY | VT_BSTR);
  EXPECT_EQ(empty.v.parray->rgsabound[0].cElements, 0u);
  EXPECT_EQ(pc->GetPlotDeviceNames(nullptr), E_POINTER);
  EXPECT_EQ(pc->RefreshPlotDeviceInfo(), S_OK);
}

TEST_F(Layouts, SettingsWithoutDrawingAndCopies) {
  // Settings in no drawing have no validator to ask; their own fields still answer.
  ATL::CComObject<CAutoPlotConfiguration>* loose = nullptr;
  // Made directly and not through the collection. Init with a null object pointer succeeds and
  // gives the wrapper settings that belong to no drawing.
  ATL::CComObject<CAutoPlotConfiguration>::CreateInstance(&loose);
  loose->AddRef();
  ASSERT_EQ(loose->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(loose->put_StandardScale(vov1_2), E_FAIL);
  EXPECT_EQ(loose->put_PlotHidden(VARIANT_TRUE), S_OK);
  Var list;
  EXPECT_EQ(loose->GetPlotDeviceNames(&list.v), E_FAIL);
  // The failed call leaves the variant empty, unlike an empty device list, which comes back as an
  // array.
  EXPECT_EQ(list.v.vt, VT_EMPTY);
  // Only plot settings are taken.
  EXPECT_EQ(loose->Init(m_doc, nullptr, OdDbDictionary::createObject()), E_INVALIDARG);

  Ref<IOrvaPlotConfiguration> setup;
  addSetup(u"A3 mono", &setup);
  // Device, media and borders flag are the marks by which the copies below are recognised.
  setup->put_ConfigName(Bstr(u"Office"));
  setup->put_CanonicalMediaName(Bstr(u"ISO_A3"));
  setup->put_PlotViewportBorders(VARIANT_TRUE);
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  Ref<IOrvaLayout> sheet;
  // text() lends the string out without copying it. The temporary Bstr lives until the end of the
  // whole expression, which covers the call to Item.
  ASSERT_EQ(layouts->Item(text(Bstr(u"Layout1")), &sheet), S_OK);
  // CopyFrom takes the plot settings but not the identity: the media becomes ISO_A3, while the
  // sheet is still called Layout1 and is still no model layout.
  ASSERT_EQ(sheet->CopyFrom(setup), S_OK);
  EXPECT_EQ(nameOf(sheet.p), u"Layout1");
  Bstr media;
  sheet->get_CanonicalMediaName(&media);
  EXPECT_EQ(media.str(), u"ISO_A3");
  VARIANT_BOOL model = 0;
  sheet->get_ModelType(&model);
  EXPECT_EQ(model, VARIANT_FALSE);
  // A layout is a source too; a client's own object or none is not.
  EXPECT_EQ(loose->CopyFrom(sheet), S_OK);
  VARIANT_BOOL borders = 0;
  loose->get_PlotViewportBorders(&borders);
  EXPECT_EQ(borders, VARIANT_TRUE);
  EXPECT_EQ(sheet->CopyFrom(nullptr), E_POINTER);
  // The COM object outlives the settings it stood for. As a source it is therefore E_INVALIDARG
  // after the Delete, whereas a null source is E_POINTER.
  ASSERT_EQ(setup->Delete(), S_OK);
  EXPECT_EQ(sheet->CopyFrom(setup), E_INVALIDARG);
  loose->Release();
}

// ---- layouts ------------------------------------------------------------------------------------------

TEST_F(Layouts, LayoutNameBlockAndTabs) {
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  Ref<IOrvaLayout> sheet;
  ASSERT_EQ(layouts->Item(text(Bstr(u"Layout1")), &sheet), S_OK);
  // The layout's own name, whichever interface asks.
  ASSERT_EQ(sheet->put_Name(Bstr(u"Plan")), S_OK);
  Ref<IOrvaPlotConfiguration> asSettings;
  ASSERT_EQ(sheet->QueryInterface(ORVA_UUIDOF(IOrvaPlotConfiguration), reinterpret_cast<void**>(&asSettings)), S_OK);
  EXPECT_EQ(nameOf(asSettings.p), u"Plan");
  EXPECT_EQ(nameOf(sheet.p), u"Plan");

  // The block's parent is the layout's (the collection): its own layout, asked back, says so.
  Ref<IOrvaBlock> block;
  ASSERT_EQ(sheet->get_Block(&block), S_OK);
  Bstr blockName;
  block->get_Name(&blockName);
  EXPECT_EQ(blockName.str(), u"*Paper_Space");
  Ref<IOrvaLayout> back;
  ASSERT_EQ(block->get_Layout(&back), S_OK);
  Ref<IDispatch> collection, layoutParent, backParent;
  // The parents come back as IDispatch, so the collection is asked for the same interface.
  // Pointers to different interfaces of one object need not be equal.
  layouts->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&collection));
  sheet->get_Parent(&layoutParent);
  back->get_Parent(&backParent);
  EXPECT_EQ(layoutParent.p, collection.p);
  EXPECT_EQ(backParent.p, collection.p);
  // Tab orders are taken as they come.
  for (int32_t order : {-3, 0, 1}) {
    // Neither a negative number nor one already taken is refused: 0 is the tab of the model
    // layout.
    EXPECT_EQ(sheet->put_TabOrder(order), S_OK);
    // 9 is not among the orders tried, so a getter that writes nothing is noticed.
    int32_t back = 9;
    sheet->get_TabOrder(&back);
    EXPECT_EQ(back, order);
  }
  // A layout never bound to a block has none.
  ATL::CComObject<CAutoLayout>* bare = nullptr;
  ATL::CComObject<CAutoLayout>::CreateInstance(&bare);
  bare->AddRef();
  ASSERT_EQ(bare->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  IOrvaBlock* none = nullptr;
  EXPECT_EQ(bare->get_Block(&none), E_FAIL);
  EXPECT_EQ(none, nullptr);
  // OdDbPlotSettings is the base class of OdDbLayout. The layout wrapper needs the derived class
  // and refuses plain settings, which a plot configuration would accept.
  EXPECT_EQ(bare->Init(m_doc, nullptr, OdDbPlotSettings::createObject()), E_INVALIDARG);
  bare->Release();
}

TEST_F(Layouts, CollectionOrderLookupsAndAdd) {
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  const int before = notices();
  Ref<IOrvaLayout> added;
  ASSERT_EQ(layouts->Add(Bstr(u"A sheet"), &added), S_OK);
  EXPECT_EQ(notices(), before + 1);
  // Written at once through Add's object.
  EXPECT_EQ(added->put_TabOrder(7), S_OK);
  // Read back further down through a second object from Item, which shows that the value went into
  // the drawing and not just into this wrapper.
  EXPECT_EQ(added->put_PlotViewportBorders(VARIANT_TRUE), S_OK);
  Ref<IOrvaLayout> dup;
  // Names are compared without regard to case, so "a SHEET" collides with "A sheet".
  EXPECT_EQ(layouts->Add(Bstr(u"a SHEET"), &dup), E_INVALIDARG);
  EXPECT_EQ(notices(), before + 2);  // told also of the refused one

  int32_t count = 0;
  ASSERT_EQ(layouts->get_Count(&count), S_OK);
  // Model, Layout1 and "A sheet"; the refused duplicate left nothing behind.
  ASSERT_EQ(count, 3);
  // Alphabetical, not in tab order (Model 0, Layout1 1, "A sheet" 7).
  std::vector<std::u16string> names;
  std::vector<int32_t> tabs;
  Ref<IUnknown> unknown;
  ASSERT_EQ(layouts->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  VARIANT item;
  ULONG got = 0;
  // Next hands over one item, and the variant owns a reference to it. QueryInterface takes its own
  // reference, so VariantClear can drop the variant's at the end of each round.
  while (walk->Next(1, &item, &got) == S_OK && got == 1) {
    Ref<IOrvaLayout> l;
    item.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaLayout), reinterpret_cast<void**>(&l));
    names.push_back(nameOf(l.p));
    int32_t t = 0;
    l->get_TabOrder(&t);
    tabs.push_back(t);
    VariantClear(&item);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A sheet", u"Layout1", u"Model"}));
  EXPECT_EQ(tabs, (std::vector<int32_t>{7, 1, 0}));
  VARIANT_BOOL borders = 0;
  Ref<IOrvaLayout> again;
  // Position 0 is "A sheet", the first in alphabetical order, although its tab order of 7 is the
  // highest.
  ASSERT_EQ(layouts->Item(i4(0), &again), S_OK);
  again->get_PlotViewportBorders(&borders);
  EXPECT_EQ(borders, VARIANT_TRUE);

  // count is 3, so position 3 is the first one past the end, and 2 is the last valid one. It is
  // accepted as a double as well.
  struct {
    VARIANT index;
    HRESULT result;
  } cases[] = {{i4(count), E_INVALIDARG}, {i4(-1), E_INVALIDARG}, {r8(2.0), S_OK}};
  for (auto& c : cases) {
    Ref<IOrvaLayout> l;
    EXPECT_EQ(layouts->Item(c.index, &l), c.result);
  }
  Ref<IOrvaLayout> missing;
  // An unknown name is E_FAIL, while a position out of range is E_INVALIDARG.
  EXPECT_EQ(layouts->Item(text(Bstr(u"Nowhere")), &missing), E_FAIL);
  EXPECT_EQ(missing.p, nullptr);
  EXPECT_EQ(layouts->Add(Bstr(u"X"), nullptr), E_POINTER);
}

// Delete and Name change the drawing's layouts as LAYOUT does: the model layout and the last sheet stay, the
// model layout keeps its name, no two layouts share one; a sheet deleted takes its block along.
TEST_F(Layouts, DeleteAndRenameKeepTheModelAndTheLastSheet) {
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  // EXPECT and not ASSERT, because a failed ASSERT returns without a value and so cannot be used
  // in a lambda that returns one.
  auto item = [&](const char16_t* name) {
    Ref<IOrvaLayout> l;
    EXPECT_EQ(layouts->Item(text(Bstr(name)), &l), S_OK);
    return l;
  };
  auto count = [&] {
    int32_t n = 0;
    layouts->get_Count(&n);
    return n;
  };
  Ref<IOrvaLayout> model = item(u"Model"), sheet = item(u"Layout1");
  // Each change is a closure over the objects above and runs when the loop calls it, not when the
  // table is built.
  const struct {
    const char* what;
    std::function<HRESULT()> change;
    HRESULT want;
  } refused[] = {
      {"delete the model layout", [&] { return model->Delete(); }, E_FAIL},
      {"delete the last sheet", [&] { return sheet->Delete(); }, E_FAIL},
      {"rename the model layout", [&] { return model->put_Name(Bstr(u"Plan")); }, E_INVALIDARG},
      {"rename a sheet as the model", [&] { return sheet->put_Name(Bstr(u"model")); }, E_INVALIDARG},
      {"rename a sheet to nothing", [&] { return sheet->put_Name(Bstr(u"")); }, E_INVALIDARG},
  };
  // The whole state is checked after each refusal and not just the error code. A delete given up
  // halfway could keep the layout in the list and still have erased its block.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.change(), c.want);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(nameOf(model.p), u"Model");
    EXPECT_EQ(nameOf(sheet.p), u"Layout1");
    EXPECT_FALSE(m_db->getModelSpaceId().isErased());
  }
  Ref<IOrvaLayout> added;
  ASSERT_EQ(layouts->Add(Bstr(u"Sheet2"), &added), S_OK);
  // Both ids are taken while the sheet exists. An id can still be asked isErased after the delete,
  // when the name no longer leads to the layout.
  const OdDbObjectId layoutId = oddbHostAppServices()->layoutManager()->findLayoutNamed(m_db, OdString(u"Sheet2"));
  ASSERT_FALSE(layoutId.isNull());
  const OdDbObjectId blockId = OdDbLayoutPtr(layoutId.safeOpenObject())->getBlockTableRecordId();
  // Three calls follow: a refused rename, an accepted one and the delete. The refused one gives a
  // notice too, hence before + 3.
  const int before = notices();
  EXPECT_EQ(added->put_Name(Bstr(u"Layout1")), E_INVALIDARG);
  ASSERT_EQ(added->put_Name(Bstr(u"Elevation")), S_OK);
  ASSERT_EQ(added->Delete(), S_OK);
  EXPECT_EQ(notices(), before + 3);
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(blockId.isErased());
}

TEST_F(Layouts, CurrentLayoutFromDocumentSpacesAndBlocks) {
  Ref<IOrvaLayout> active, fromModel, fromPaper;
  ASSERT_EQ(m_auto->get_ActiveLayout(&active), S_OK);
  EXPECT_EQ(nameOf(active.p), u"Model");
  ASSERT_EQ(m_ms->get_Layout(&fromModel), S_OK);
  ASSERT_EQ(m_ps->get_Layout(&fromPaper), S_OK);
  EXPECT_EQ(nameOf(fromModel.p), u"Model");
  EXPECT_EQ(nameOf(fromPaper.p), u"Model");  // the current one, whichever space asks
  // Switching TILEMODE off makes the paper layout current. The model space object then answers
  // Layout1, so the answer does not depend on the space that is asked.
  m_db->setTILEMODE(false);
  Ref<IOrvaLayout> paper;
  ASSERT_EQ(m_ms->get_Layout(&paper), S_OK);
  EXPECT_EQ(nameOf(paper.p), u"Layout1");

  // A block of a layout answers it, one of none E_FAIL.
  Ref<IOrvaBlocks> blocks;
  ASSERT_EQ(m_auto->get_Blocks(&blocks), S_OK);
  Ref<IOrvaBlock> space, plain;
  ASSERT_EQ(blocks->Item(text(Bstr(u"*Paper_Space")), &space), S_OK);
  Ref<IOrvaLayout> ofBlock;
  ASSERT_EQ(space->get_Layout(&ofBlock), S_OK);
  EXPECT_EQ(nameOf(ofBlock.p), u"Layout1");
  // "Door" is an ordinary block that is bound to no layout. A null insertion point is accepted for
  // it.
  ASSERT_EQ(blocks->Add(nullptr, Bstr(u"Door"), &plain), S_OK);
  Ref<IOrvaLayout> noLayout;
  EXPECT_EQ(plain->get_Layout(&noLayout), E_FAIL);
  EXPECT_EQ(m_auto->put_ActiveLayout(nullptr), E_POINTER);
}

// ---- plot configurations --------------------------------------------------------------------------------

TEST_F(Layouts, PlotConfigurationsPositionsNamesAndEnumeration) {
  Ref<IOrvaPlotConfigurations> setups;
  ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
  // -1 keeps a call that writes nothing from passing as an empty collection.
  int32_t count = -1;
  ASSERT_EQ(setups->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  // Added out of order on purpose of the checks below: positions and enumeration follow the sorted
  // names, so 0 is "2", 1 is "A" and 2 is "B".
  for (const char16_t* n : {u"B", u"2", u"A"}) {
    Ref<IOrvaPlotConfiguration> made;
    ASSERT_EQ(setups->Add(Bstr(n), &made), S_OK);
  }
  setups->get_Count(&count);
  EXPECT_EQ(count, 3);
  struct {
    VARIANT index;
    HRESULT result;
    const char16_t* name;
  } cases[] = {{i4(0), S_OK, u"2"},         {text(Bstr(u"2")), S_OK, u"2"}, {r8(1.0), S_OK, u"A"},
               {i4(3), E_INVALIDARG, u""}, {i4(-1), E_INVALIDARG, u""},   {text(Bstr(u"C")), E_FAIL, u""}};
  // text() borrows its string, and the temporaries in the table end with its declaration. These
  // two live through the loop, so entries 1 and 5 are pointed at them before they are used.
  Bstr keep(u"2"), missing(u"C");
  cases[1].index = text(keep);
  cases[5].index = text(missing);
  for (auto& c : cases) {
    Ref<IOrvaPlotConfiguration> pc;
    EXPECT_EQ(setups->Item(c.index, &pc), c.result);
    if (c.result == S_OK) {
      EXPECT_EQ(nameOf(pc.p), c.name);
    }
  }

  // Next(1) hands out each in order, then S_FALSE; a clone after two goes on with the third.
  Ref<IUnknown> unknown;
  ASSERT_EQ(setups->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  std::vector<std::u16string> seen;
  VARIANT item;
  ULONG got = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(walk->Next(1, &item, &got), S_OK);
    Ref<IOrvaPlotConfiguration> pc;
    item.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPlotConfiguration), reinterpret_cast<void**>(&pc));
    seen.push_back(nameOf(pc.p));
    VariantClear(&item);
  }
  Ref<IEnumVARIANT> clone;
  // The original has handed out "2" and "A", and the clone takes over that position, so its first
  // item is "B".
  ASSERT_EQ(walk->Clone(&clone), S_OK);
  ASSERT_EQ(clone->Next(1, &item, &got), S_OK);
  Ref<IOrvaPlotConfiguration> third;
  item.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPlotConfiguration), reinterpret_cast<void**>(&third));
  VariantClear(&item);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"2", u"A"}));
  EXPECT_EQ(nameOf(third.p), u"B");
  EXPECT_EQ(clone->Next(1, &item, &got), S_FALSE);
  EXPECT_EQ(got, 0u);

  // Item is no default member here.
  DISPPARAMS none{};
  // Dispatch id 0 is DISPID_VALUE, the default member. Method and property get are asked for
  // together, because script clients call a default member with both flags.
  Var result;
  EXPECT_NE(setups->Invoke(0, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result.v, nullptr, nullptr),
            S_OK);
  // An entry that is no plot settings is refused by its binding.
  OdDbDictionaryPtr dict = m_db->getPlotSettingsDictionaryId().safeOpenObject(OdDb::kForWrite);
  // "0 odd" sorts before "2", so the foreign entry takes position 0, the one Item is asked for
  // below.
  dict->setAt(u"0 odd", OdDbDictionary::createObject());
  // Ends the write access before Item opens the dictionary.
  dict.release();
  Ref<IOrvaPlotConfiguration> odd;
  EXPECT_EQ(setups->Item(i4(0), &odd), E_INVALIDARG);
}

// A page setup is found by its key: a rename takes the key along, and a name another setup has (in any
// case) or none is E_INVALIDARG with both as they were. A case change of its own name is a rename.
TEST_F(Layouts, PageSetupRenamesTakeTheKeyAlongAndRefuseAnotherSetupsName) {
  Ref<IOrvaPlotConfigurations> setups;
  ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
  const struct {
    const char16_t* to;
    HRESULT want;
    const char16_t* found;  // the key the renamed setup is found under afterwards
  } cases[] = {
      {u"Column C2", S_OK, u"Column C2"}, {u"sheet a1", S_OK, u"sheet a1"}, {u"Sheet A1", S_OK, u"Sheet A1"},
      {u"Sheet B1", E_INVALIDARG, u"Sheet A1"}, {u"SHEET B1", E_INVALIDARG, u"Sheet A1"},
      {u"", E_INVALIDARG, u"Sheet A1"},
  };
  for (const auto& c : cases) {
    const std::string what = win::utf16ToUtf8(c.to);
    // Each case starts from the same two setups, so what the round before left is erased first.
    // The id is null if the drawing has no such dictionary.
    if (const OdDbObjectId all = m_db->getPlotSettingsDictionaryId(); !all.isNull()) {
      // The ids are collected first and erased afterwards, so the iterator does not walk a
      // dictionary that changes under it.
      OdDbObjectIdArray made;
      for (OdDbDictionaryIteratorPtr it = OdDbDictionaryPtr(all.safeOpenObject())->newIterator(); !it->done(); it->next())
        made.append(it->objectId());
      for (const OdDbObjectId& id : made) id.safeOpenObject(OdDb::kForWrite)->erase();
    }
    Ref<IOrvaPlotConfiguration> a, b, found, old;
    addSetup(u"Sheet A1", &a);
    addSetup(u"Sheet B1", &b);
    Ref<IOrvaPlotConfiguration> held;  // as Item hands it out: open for write
    ASSERT_EQ(setups->Item(text(Bstr(u"Sheet A1")), &held), S_OK);
    EXPECT_EQ(held->put_Name(Bstr(c.to)), c.want) << what;
    EXPECT_EQ(setups->Item(text(Bstr(c.found)), &found), S_OK) << what;
    if (found.p) EXPECT_EQ(nameOf(found.p), c.found) << what;
    EXPECT_EQ(nameOf(held.p), c.found) << what;
    // A lookup ignores case, so "Sheet A1" still finds a setup now called "sheet a1". The old key
    // can be missing only after a real change of name, as with "Column C2".
    if (std::u16string(c.found) != u"Sheet A1" && std::u16string(c.found) != u"sheet a1")
      EXPECT_EQ(setups->Item(text(Bstr(u"Sheet A1")), &old), E_FAIL) << what;
    int32_t count = 0;
    setups->get_Count(&count);
    // Still two: a rename moves the entry and leaves no second one under the old key.
    EXPECT_EQ(count, 2) << what;
    Ref<IOrvaPlotConfiguration> other;
    ASSERT_EQ(setups->Item(text(Bstr(u"Sheet B1")), &other), S_OK) << what;
    EXPECT_EQ(nameOf(other.p), u"Sheet B1") << what;
  }
}

TEST_F(Layouts, PlotSettingsDictionaryMadeWhenMissing) {
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  // The dictionary is erased and its key removed as well, so no entry is left that leads to an
  // erased object.
  named->getAt(u"ACAD_PLOTSETTINGS").safeOpenObject(OdDb::kForWrite)->erase();
  named->remove(u"ACAD_PLOTSETTINGS");
  named.release();
  Ref<IOrvaPlotConfigurations> setups;
  ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
  // A drawing without the dictionary counts 0 setups and gives no error, and the first Add can
  // still store one: 0 becomes 1.
  int32_t count = -1;
  ASSERT_EQ(setups->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  Ref<IOrvaPlotConfiguration> made;
  ASSERT_EQ(setups->Add(Bstr(u"New"), &made), S_OK);
  setups->get_Count(&count);
  EXPECT_EQ(count, 1);
}

// A value the validator refuses is not stored and the caller is told: E_INVALIDARG, every setting as it was,
// for a page setup and for a layout alike. A layout plotted with a zero scale or a window of no number has no
// page to fit.
TEST_F(Layouts, RefusedPlotValuesAreReportedAndStoreNothing) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  Ref<IOrvaPlotConfiguration> setup;
  addSetup(u"Checked", &setup);
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  Ref<IOrvaLayout> sheet;
  ASSERT_EQ(layouts->Item(text(Bstr(u"Layout1")), &sheet), S_OK);
  // The same interface for the layout as for the page setup, so that one loop can run the table on
  // both.
  Ref<IOrvaPlotConfiguration> sheetSettings;
  ASSERT_EQ(sheet->QueryInterface(ORVA_UUIDOF(IOrvaPlotConfiguration), reinterpret_cast<void**>(&sheetSettings)), S_OK);
  // Returns a closure that makes the points when it is called. The inner lambda copies the
  // coordinates, since the parameters are gone by the time the table runs.
  auto corners = [&](double x0, double y0, double x1, double y1) {
    return [=](IOrvaPlotConfiguration* pc) {
      Ref<IOrvaPoint> ll, ur;
      ll.p = point(x0, y0);
      ur.p = point(x1, y1);
      return pc->SetWindowToPlot(ll, ur);
    };
  };
  const struct {
    const char* what;
    std::function<HRESULT(IOrvaPlotConfiguration*)> put;
  } cases[] = {
      {"a custom scale of a zero unit", [](IOrvaPlotConfiguration* pc) { return pc->SetCustomScale(1, 0); }},
      {"a custom scale of a negative unit", [](IOrvaPlotConfiguration* pc) { return pc->SetCustomScale(1, -4); }},
      {"a custom scale of an infinite unit", [&](IOrvaPlotConfiguration* pc) { return pc->SetCustomScale(inf, 1); }},
      {"a custom scale of NaN", [&](IOrvaPlotConfiguration* pc) { return pc->SetCustomScale(1, nan); }},
      {"a window with an infinite corner", corners(0, 0, inf, 10)},
      {"a window with a NaN corner", corners(nan, 0, 10, 10)},
      {"rotation 17", [](IOrvaPlotConfiguration* pc) { return pc->put_PlotRotation(OvPlotRotation(17)); }},
      {"rotation -1", [](IOrvaPlotConfiguration* pc) { return pc->put_PlotRotation(OvPlotRotation(-1)); }},
      {"standard scale 40", [](IOrvaPlotConfiguration* pc) { return pc->put_StandardScale(OvPlotScale(40)); }},
      {"a device not listed", [](IOrvaPlotConfiguration* pc) { return pc->put_ConfigName(Bstr(u"Nobody")); }},
  };
  // Flattens the settings into numbers, so that one vector comparison covers them all.
  auto state = [](IOrvaPlotConfiguration* pc) {
    double n = 0, d = 0;
    pc->GetCustomScale(&n, &d);
    Ref<IOrvaPoint> a, b;
    pc->GetWindowToPlot(&a, &b);
    OvPlotRotation rotation = vov0degrees;
    pc->get_PlotRotation(&rotation);
    OvPlotScale scale = vovToFit;
    pc->get_StandardScale(&scale);
    Bstr device;
    pc->get_ConfigName(&device);
    const OdGePoint3d lo = coords(a), hi = coords(b);
    return std::vector<double>{n, d, lo.x, lo.y, hi.x, hi.y, double(rotation), double(scale),
                               double(device.str().size())};
  };
  for (IOrvaPlotConfiguration* pc : {setup.p, sheetSettings.p}) {
    ASSERT_EQ(pc->put_ConfigName(Bstr(u"Office")), S_OK);
    ASSERT_EQ(pc->SetCustomScale(1, 50), S_OK);
    ASSERT_EQ(corners(1, 2, 30, 40)(pc), S_OK);
    ASSERT_EQ(pc->put_PlotRotation(vov90degrees), S_OK);
    ASSERT_EQ(pc->put_StandardScale(vov1_100), S_OK);
    // Read back from the object and not written out from the values above, so the check does not
    // rest on how custom and standard scale affect each other.
    const std::vector<double> was = state(pc);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pc == setup.p ? "page setup: " : "layout: ") + c.what);
      EXPECT_EQ(c.put(pc), E_INVALIDARG);
      // NaN is not equal to itself, so a NaN that had been stored would make this comparison fail.
      EXPECT_EQ(state(pc), was);
    }
  }
}

// A change of a layout or a page setup is an edit of the drawing: a script that makes it and closes is asked
// to save. A change refused leaves the drawing unmodified.
TEST_F(Layouts, ChangesOfLayoutsAndPageSetupsModifyTheDrawing) {
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  Ref<IOrvaLayout> sheet, extra;
  ASSERT_EQ(layouts->Item(text(Bstr(u"Layout1")), &sheet), S_OK);
  // A second sheet to delete. With Layout1 alone, the delete would be refused because the last
  // sheet has to stay.
  ASSERT_EQ(layouts->Add(Bstr(u"Extra"), &extra), S_OK);
  Ref<IOrvaPlotConfiguration> setup, from;
  addSetup(u"Setup", &setup);
  addSetup(u"From", &from);
  // The cases run from top to bottom on the same objects, so a later one finds the names and
  // settings that earlier ones left.
  const struct {
    const char* what;
    std::function<HRESULT()> change;
    HRESULT want;
  } cases[] = {
      {"rename a layout", [&] { return sheet->put_Name(Bstr(u"Plan")); }, S_OK},
      {"number a layout's tab", [&] { return sheet->put_TabOrder(4); }, S_OK},
      {"a layout's hidden-lines flag", [&] { return sheet->put_PlotHidden(VARIANT_TRUE); }, S_OK},
      {"a layout's custom scale", [&] { return sheet->SetCustomScale(1, 20); }, S_OK},
      {"a layout's rotation", [&] { return sheet->put_PlotRotation(vov180degrees); }, S_OK},
      {"rename a page setup", [&] { return setup->put_Name(Bstr(u"Renamed")); }, S_OK},
      {"a page setup's lineweights", [&] { return setup->put_PlotWithLineweights(VARIANT_TRUE); }, S_OK},
      {"a page setup's device", [&] { return setup->put_ConfigName(Bstr(u"Office")); }, S_OK},
      {"a page setup copied", [&] { return setup->CopyFrom(from); }, S_OK},
      {"delete a layout", [&] { return extra->Delete(); }, S_OK},
      {"rename a layout to a name in use", [&] { return sheet->put_Name(Bstr(u"Model")); }, E_INVALIDARG},
      {"a zero custom scale", [&] { return setup->SetCustomScale(1, 0); }, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the preparation or the case before has set, so IsModified speaks for this one
    // change.
    m_doc->SetModifiedFlag(false);
    EXPECT_EQ(c.change(), c.want);
    // The expected flag follows from the expected result: a change that succeeds must set it, and
    // a refused one must leave it false.
    EXPECT_EQ(m_doc->IsModified(), c.want == S_OK);
  }
}

}  // namespace
