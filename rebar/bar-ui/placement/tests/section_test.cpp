// The placement in a section under the scripted user: through UmistVPrurezu of the library (the record,
// the pick loop, the remembered settings) and in the test's own process, where a probe reads the dialog and
// its preview while the window is up.
#include <cmath>
#include <cstdlib>
#include <string>

#include "GlUmObr.h"
#include "SectionPlacementParams.h"
#include "Umisteni.h"
#include "placement_fixture.h"

CBarApp& BarApp()
{
    static CBarApp app;
    return app;
}

using namespace placement_tests;

namespace {

constexpr double kPi = 3.141592653589793;
double degrees(double radians) { return radians * 180 / kPi; }

// What the dialog showed as it was ended by OK or Cancel.
struct Seen {
    double shownAngle = -1, arrowAngle = -1;
    bool cutEnabled = false, viewEnabled = false, okEnabled = false;
    std::u16string title, ratio, angle;
    int angleEntries = 0;
    double width = 0, height = 0;
};

class Probe : public CUmisteni {
public:
    using CUmisteni::CUmisteni;
    Seen seen;
    const char16_t* extraLayer = nullptr;  // put first into the layer list and chosen as OK is pressed

protected:
    void look()
    {
        seen.shownAngle = preview.displayAngle();
        seen.arrowAngle = preview.arrow ? preview.arrow->getAngle() : -1;
        seen.cutEnabled = GetDlgItem(1088)->IsWindowEnabled();
        seen.viewEnabled = GetDlgItem(1006)->IsWindowEnabled();
        seen.okEnabled = GetDlgItem(IDOK)->IsWindowEnabled();
        CString text;
        GetWindowText(text);
        seen.title = text.str();
        GetDlgItem(1065)->GetWindowText(text);
        seen.ratio = text.str();
        seen.angle = angleText.str();
        seen.angleEntries = angleCombo.GetCount();
        seen.width = preview.width;
        seen.height = preview.height;
    }
    void OnOK() override
    {
        look();
        if (extraLayer) {
            layerCombo.InsertString(0, extraLayer);
            layerCombo.SetCurSel(0);
        }
        CUmisteni::OnOK();
    }
    void OnCancel() override
    {
        look();
        CUmisteni::OnCancel();
    }
};

int anchor = 0;
OdDbObjectId someSection() { return OdDbObjectId(reinterpret_cast<OdDbStub*>(&anchor)); }

class Section : public PlacementFixture {
protected:
    SectionPlacementParams fresh() const
    {
        SectionPlacementParams record;
        record.mainWindow = parent;
        record.marks[0] = 3;
        record.markCount = 1;
        return record;
    }
    int32_t place(SectionPlacementParams& record)
    {
        return call<int32_t (*)(SectionPlacementParams*)>(library, "UmistVPrurezu")(&record);
    }
    // The dialog in this process with the script, as the export's first showing; its end code.
    INT_PTR probe(Probe& dialog, SectionPlacementParams& record, const char16_t* actions)
    {
        script(actions);
        dialog.setRecord(&record);
        return dialog.DoModal();
    }
    bool shown(const char16_t* text)
    {
        for (const std::u16string& message : messages())
            if (message == text) return true;
        return false;
    }
};

TEST_F(Section, TypedAngleTakesOffWholeTurnsAndTheListKeepsSixEntries)
{
    for (const auto& [typed, expected] : {std::pair{u"725", 5.0}, std::pair{u"-370", -10.0}}) {
        SectionPlacementParams record = fresh();
        script((u"type 1090 \"" + std::u16string(typed) + u"\"; key 1090 enter; click 1099").c_str());
        EXPECT_EQ(place(record), 2);
        EXPECT_NEAR(degrees(record.angle), expected, 1e-9);
    }
    SectionPlacementParams record = fresh();
    Probe dialog(CWnd::FromHandle(parent));
    probe(dialog, record,
          u"type 1090 \"725\"; key 1090 enter; type 1090 \"-370\"; key 1090 enter; type 1090 \"45\"; key 1090 enter; "
          u"cancel");
    EXPECT_EQ(dialog.seen.angle, u"45.0");
    EXPECT_EQ(dialog.seen.angleEntries, 6);
}

TEST_F(Section, RatioNotAboveZeroIsRefusedAndZoomOffGivesOne)
{
    storeDword(u"Zvetsit", 1);
    storeDouble(u"Pomer", 2.5);
    SectionPlacementParams record = fresh();
    script(u"answer ok; type 1065 \"0\"; key 1065 enter; click 1066; click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_TRUE(shown(u"msg 5120"));
    double ratio = 0;
    ASSERT_TRUE(storedDouble(u"Pomer", ratio));
    EXPECT_EQ(ratio, 1.0);
    EXPECT_EQ(storedDword(u"Zvetsit"), 0);

    Probe dialog(CWnd::FromHandle(parent));
    probe(dialog, record, u"type 1065 \"3\"; key 1065 enter; cancel");
    EXPECT_EQ(dialog.seen.ratio, u"3.00");
}

// Without remembered settings (as without the registry library) the ratio is 1.00 and everything lies on
// one line: the preview still gets a view of some size.
TEST_F(Section, NothingRememberedAndFlatGeometryStillGiveAView)
{
    call<void (*)(int32_t, uint8_t, const char16_t*)>(plugin, "SectionCb_Set")(4, 0, nullptr);
    SectionPlacementParams record = fresh();
    Probe dialog(CWnd::FromHandle(parent));
    dialog.reopened = true;
    probe(dialog, record, u"cancel");
    EXPECT_EQ(dialog.seen.ratio, u"1.00");
    EXPECT_GT(dialog.seen.width, 0.0);
    EXPECT_GT(dialog.seen.height, 0.0);
    EXPECT_TRUE(std::isfinite(dialog.seen.width) && std::isfinite(dialog.seen.height));
}

TEST_F(Section, EmptyMarkListEndsWith5551)
{
    call<void (*)(const char16_t*)>(plugin, "BarUi_SetBarNumbers")(u"");
    SectionPlacementParams record = fresh();
    EXPECT_EQ(place(record), -1);
    EXPECT_EQ(record.marks[0], 0);
    EXPECT_EQ(record.markCount, 0);
    EXPECT_TRUE(shown(u"msg 5551"));
}

TEST_F(Section, MarksTheListLacksAreReplacedByItsFirstEntry)
{
    SectionPlacementParams record = fresh();
    record.marks[0] = 8;  // not planar: the list leaves it out
    record.planarOnly = 1;
    script(u"click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.marks[0], 3);
    EXPECT_EQ(record.markCount, 1);
}

// More than five marks from a bar selection or from the remembered count: five are taken, and nothing
// past the record's marks is written.
TEST_F(Section, AtMostFiveMarks)
{
    call<void (*)(const char16_t*)>(plugin, "BarUi_SetBarNumbers")(u"1,2,3,4,5;9");
    call<void (*)(int32_t, uint8_t, const char16_t*)>(plugin, "SectionCb_Set")(0, 0, u"1,2,3,4,5,6");
    SectionPlacementParams record = fresh();
    script(u"expect 134 { click 1079 }\nexpect 134 { click 1099 }");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.markCount, 5);
    EXPECT_EQ(record.marks[4], 5);
    EXPECT_EQ(record.pointGroups, 2);

    storeDword(u"PocPol", 7);
    for (int i = 0; i < 7; ++i) storeDword(win::format(u"Polozka%d", i).c_str(), uint32_t(i + 1));
    record = fresh();
    record.markCount = 0;
    script(u"click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.markCount, 5);
    EXPECT_EQ(record.marks[0], 1);
    EXPECT_EQ(record.pointGroups, 2);
}

TEST_F(Section, CancelAfterAPickKeepsTheMarksAndStoresNoSettings)
{
    SectionPlacementParams record = fresh();
    script(u"expect 134 { select 1191 \"5,1\"; click 1079 }\nexpect 134 { cancel }");
    EXPECT_EQ(place(record), 0);
    EXPECT_EQ(record.markCount, 2);
    EXPECT_EQ(record.marks[0], 5);
    EXPECT_EQ(record.marks[1], 1);
    EXPECT_EQ(storedDword(u"PocPol"), -1);
    EXPECT_EQ(pluginLog("SECTION SelectBar").size(), 1u);
    EXPECT_EQ(pluginLog("SECTION SetBarInsertPoint 5").size(), 1u);  // kept with the bar for the next showing
}

TEST_F(Section, EnterInTheMarkCutAndLayerCombosDoesNotClose)
{
    SectionPlacementParams record = fresh();
    script(u"key 1191 enter; key 1088 enter; key 1085 enter; click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(Section, CutAndOkFollowTheSectionAndThePlacedBars)
{
    call<void (*)(const char16_t*)>(formwork, "Formwork_SetElement")(u"Wall 1");
    const struct {
        const char* name;
        bool section, placed;
        bool cut, ok;
        const char16_t* title;
    } cases[] = {
        {"3D", false, false, true, false, u"Placement in section 3D Wall 1"},
        {"into a cut view", true, false, false, false, u"Placement in section 2D Wall 1"},
        {"bars placed", false, true, false, true, u"Placement in section 3D Wall 1"},
    };
    for (const auto& c : cases) {
        SectionPlacementParams record = fresh();
        if (c.section) record.sectionId = someSection();
        record.barsPlaced = c.placed;
        Probe dialog(CWnd::FromHandle(parent));
        EXPECT_EQ(probe(dialog, record, u"cancel"), IDCANCEL) << c.name;
        EXPECT_EQ(dialog.seen.cutEnabled, c.cut) << c.name;
        EXPECT_EQ(dialog.seen.viewEnabled, c.cut) << c.name;
        EXPECT_EQ(dialog.seen.okEnabled, c.ok) << c.name;
        EXPECT_EQ(dialog.seen.title, c.title) << c.name;
    }
}

TEST_F(Section, RecordAndSettingsAfterOkAndInsert)
{
    SectionPlacementParams record = fresh();
    record.barsPlaced = 1;
    script(u"select 1085 1; check 1285 1; check 1070 1; type 1090 \"90\"; key 1090 enter; ok");
    EXPECT_EQ(place(record), 1);
    EXPECT_EQ(std::u16string(record.layerName), u"Set A");
    EXPECT_EQ(record.mirrorFlags, 1);
    EXPECT_EQ(record.pointGroups, 3);
    EXPECT_NEAR(record.angle, kPi / 2, 1e-12);
    EXPECT_EQ(record.insertPoint[0], 50.0);  // the bar's first point, its group chosen by the bar box
    EXPECT_EQ(record.insertPoint[1], 50.0);
    EXPECT_TRUE(pluginLog("SECTION SetBarCut").empty());  // the cut stays once bars were placed
    double angle = 0;
    ASSERT_TRUE(storedDouble(u"Angle", angle));
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    EXPECT_EQ(storedDword(u"NaPrutu"), 1);
    EXPECT_EQ(storedDword(u"NaBedneni"), 1);
    EXPECT_EQ(storedDword(u"Zrcadlit1"), 1);
    EXPECT_EQ(storedDword(u"Zrcadlit2"), 0);
    EXPECT_EQ(storedDword(u"PocPol"), 1);
    EXPECT_EQ(storedDword(u"Polozka0"), 3);

    // Insert in 3D makes the chosen cut current and keeps it with the bar; the next call remembers.
    record = fresh();
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR, 1);
    script(u"select 1088 1; snapshot placement_in_section; click 1099");
    EXPECT_EQ(place(record), 2);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(pluginLog("SECTION SetCurrentView"), std::vector<std::string>{"SECTION SetCurrentView -1 Cut B 1"});
    EXPECT_EQ(pluginLog("SECTION SetBarCut"), std::vector<std::string>{"SECTION SetBarCut 3 Cut B"});
    EXPECT_EQ(record.mirrorFlags, 1);
    EXPECT_EQ(std::string(record.layerName, record.layerName + 5), std::string("Set A"));
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "placement_in_section.png"));
}

// Delete on the open layer list has the layer manager delete that layer; a refusal ends the exchange.
TEST_F(Section, DeleteOnTheOpenLayerList)
{
    HMODULE layers = GetModuleHandleW(u"PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr);
    auto reset = call<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset");
    reset(1, 1);
    SectionPlacementParams record = fresh();
    script(u"drop 1085; key 1085 delete; click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(std::u16string(record.layerName), u"Set B2");
    const std::u16string log = call<const char16_t* (*)()>(layers, "LayerKit_Log")();
    EXPECT_NE(log.find(u"DeleteUser Set A 0 2"), std::u16string::npos) << win::utf16ToUtf8(log);

    reset(-1, 1);
    record = fresh();
    script(u"drop 1085; key 1085 delete; click 1099");
    EXPECT_EQ(place(record), -1);
    reset(1, 1);
}

TEST_F(Section, LayerNameOverFortyNineCharactersIsCut)
{
    const std::u16string name = u"L" + std::u16string(59, u'x');
    SectionPlacementParams record = fresh();
    record.barsPlaced = 1;
    Probe dialog(CWnd::FromHandle(parent));
    dialog.extraLayer = name.c_str();
    EXPECT_EQ(probe(dialog, record, u"ok"), IDOK);
    EXPECT_EQ(std::u16string(record.layerName), name.substr(0, 49));
    EXPECT_EQ(record.marks[0], 3);  // the field after the name is intact
}

// The settings are read once per exchange: a mirror switched off before a pick stays off when the dialog
// comes back. The view settings answer OK, so the cut is chosen again (the element's current one); the
// layer groups dialog is asked with 2, 0, 1. (The mark pick through the item manager's window runs on the
// main road, over the real window and plug-in.)
TEST_F(Section, PicksKeepTheExchangesState)
{
    storeDword(u"Zrcadlit1", 1);
    SectionPlacementParams record = fresh();
    script(u"expect 134 { check 1285 0; click 1006 }\nexpect 134 { click 1194 }\nexpect 134 { click 1099 }");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.mirrorFlags, 0);
    EXPECT_EQ(record.marks[0], 3);
    // The layer pick keeps the cut chosen again with the bar, and Insert sets it once more.
    EXPECT_EQ(pluginLog("SECTION SetBarCut"),
              (std::vector<std::string>{"SECTION SetBarCut 3 Cut B", "SECTION SetBarCut 3 Cut B"}));
    HMODULE layers = GetModuleHandleW(u"PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr);
    const std::u16string layerLog = call<const char16_t* (*)()>(layers, "LayerKit_Log")();
    EXPECT_NE(layerLog.find(u"ParamsGroup 2 0 1;"), std::u16string::npos) << win::utf16ToUtf8(layerLog);
}

// The angle pick without the base plug-in's angle input, while the typed angle is negative: the pick ends
// at once and the angle stays.
TEST_F(Section, AnglePickWithoutInputKeepsTheAngle)
{
    SectionPlacementParams record = fresh();
    script(u"expect 134 { type 1090 \"-10\"; key 1090 enter; click 1294 }\nexpect 134 { click 1099 }");
    EXPECT_EQ(place(record), 2);
    EXPECT_NEAR(degrees(record.angle), -10.0, 1e-9);
    EXPECT_FALSE(shown(u"msg 5150"));
    EXPECT_EQ(pluginLog("SECTION SetCurrentView").size(), 2u);  // the pick's cut, then Insert's
}

TEST_F(Section, GeometryThatFailsOrThrowsEndsWith5156)
{
    for (int32_t geometry : {2, 3}) {
        call<void (*)(int32_t, uint8_t, const char16_t*)>(plugin, "SectionCb_Set")(geometry, 0, nullptr);
        win::msgBoxClear();
        SectionPlacementParams record = fresh();
        Probe dialog(CWnd::FromHandle(parent));
        EXPECT_EQ(probe(dialog, record, u""), -1) << geometry;
        EXPECT_TRUE(shown(u"msg 5156")) << geometry;
        EXPECT_EQ(GlUmObr::loading(), nullptr) << geometry;
        record = fresh();
        EXPECT_EQ(place(record), -1) << geometry;
    }
}

class Preview : public Section {};

TEST_F(Preview, ArrowOfThirtyDegreesUnderTheMirrors)
{
    storeDouble(u"Angle", 30 * kPi / 180);
    const struct {
        const char16_t* actions;
        bool reversed;
        double shown;
    } cases[] = {
        {u"cancel", false, 30},
        {u"check 1285 1; cancel", false, 150},
        {u"check 1286 1; cancel", false, 330},
        {u"check 1285 1; check 1286 1; cancel", false, 210},
        {u"check 1285 1; check 1285 0; cancel", false, 30},
        {u"cancel", true, 150},
        {u"check 1285 1; cancel", true, 30},
        {u"check 1285 1; check 1285 0; cancel", true, 150},
    };
    for (const auto& c : cases) {
        call<void (*)(int32_t, uint8_t, const char16_t*)>(plugin, "SectionCb_Set")(0, c.reversed, nullptr);
        SectionPlacementParams record = fresh();
        record.sectionId = someSection();
        Probe dialog(CWnd::FromHandle(parent));
        probe(dialog, record, c.actions);
        EXPECT_NEAR(degrees(dialog.seen.shownAngle), c.shown, 1e-9) << win::utf16ToUtf8(c.actions) << c.reversed;
        EXPECT_NEAR(degrees(dialog.seen.arrowAngle), c.shown, 1e-9) << win::utf16ToUtf8(c.actions) << c.reversed;
    }
}

// With both groups offered the formwork's first corner is chosen; a click on the bar's second point takes
// the bar group, a click beside every symbol changes nothing.
TEST_F(Preview, AClickPicksThePointAndItsGroup)
{
    storeDword(u"NaPrutu", 1);
    SectionPlacementParams record = fresh();
    script(u"drag 1000 253 281 253 281; drag 1000 3 3 3 3; click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.insertPoint[0], 350.0);
    EXPECT_EQ(record.insertPoint[1], 50.0);
    EXPECT_EQ(pluginLog("SECTION SetBarInsertPoint 3").back(), "SECTION SetBarInsertPoint 3 1 0 0");

    record = fresh();
    script(u"drag 1000 3 3 3 3; click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.insertPoint[0], 350.0);  // the stored selection: still the bar's second point
    record = fresh();
    const double formwork[3] = {0, 0, 1};
    call<void (*)(int32_t, const double*)>(plugin, "SetBarInsertPoint")(3, formwork);
    script(u"click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.insertPoint[0], 0.0);
    EXPECT_EQ(record.insertPoint[1], 0.0);
}

TEST_F(Preview, StaleBarIndexPicksTheFirstPoint)
{
    const double stale[3] = {7, 0, 0};
    call<void (*)(int32_t, const double*)>(plugin, "SetBarInsertPoint")(3, stale);
    storeDword(u"NaPrutu", 1);
    storeDword(u"NaBedneni", 0);
    SectionPlacementParams record = fresh();
    script(u"click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.pointGroups, 1);
    EXPECT_EQ(record.insertPoint[0], 50.0);
    EXPECT_EQ(record.insertPoint[1], 50.0);
    EXPECT_EQ(pluginLog("SECTION SetBarInsertPoint 3").back(), "SECTION SetBarInsertPoint 3 0 0 0");
}

TEST_F(Preview, NoPickableFormworkForcesTheBarGroup)
{
    call<void (*)(int32_t, uint8_t, const char16_t*)>(plugin, "SectionCb_Set")(1, 0, nullptr);
    storeDword(u"NaPrutu", 0);
    storeDword(u"NaBedneni", 1);
    SectionPlacementParams record = fresh();
    script(u"click 1099");
    EXPECT_EQ(place(record), 2);
    EXPECT_EQ(record.pointGroups, 3);
    EXPECT_EQ(record.insertPoint[0], 50.0);
    EXPECT_EQ(storedDword(u"NaPrutu"), 1);
}

}  // namespace
