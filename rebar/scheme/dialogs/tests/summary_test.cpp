// The scheme settings dialog on the library's templates 101 and 125, driven by the scripted user over the
// tests' base plug-in (numbers formatted with the decimals asked for, inputs answered from a queue), the
// description dialog tests' layer manager and the catalogue tests' text database: its start by the command
// record, its reactions, what each loader shows and each storer takes back, and the loop the exports run
// around it (the picks, the placement drags, the mask dialogs and the registry after each confirmation).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "SummaryDlg.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "scratch_registry.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr int32_t kInputOk = 5100;

// The diameters the common controls library lists, as it lists them.
std::vector<std::u16string> g_diameters;
uint8_t FillDiameters(CComboBox* combo)
{
    for (const std::u16string& d : g_diameters) combo->AddString(d.c_str());
    return 1;
}
// The construction line drags: each answer in turn (1 picked, 0 given up), the angle and point logged.
std::deque<int32_t> g_drags;
std::vector<double> g_dragAngles;
int32_t Drag(double angle, const char16_t*, double point[3])
{
    g_dragAngles.push_back(angle);
    if (g_drags.empty()) return 0;
    const int32_t answer = g_drags.front();
    g_drags.pop_front();
    point[0] = 10.0 * static_cast<double>(g_dragAngles.size());
    point[1] = 5.0;
    point[2] = 0.0;
    return answer;
}

class SummaryDialog : public SchemeDialogFixture<summaryDlg> {
protected:
    void SetUp() override
    {
        prepare("scheme-summary");
        setLayers(5, u"SCHEME_A|SCHEME_B");
        app.FillComboAllDiameter = reinterpret_cast<void*>(&FillDiameters);
        app.dragXline = reinterpret_cast<void*>(&Drag);
        g_diameters = {u"16", u"8", u"32"};
        g_drags.clear();
        g_dragAngles.clear();
    }
    // The dialog made on the template; `prepare` loads it and sets its flags before it is shown modeless.
    template <typename Prepare>
    void open(UINT templateId, Prepare prepare)
    {
        auto made = std::make_unique<summaryDlg>(&layers, &units, &data, &settings, &lines, templateId, nullptr);
        made->setCaptions(u"From elements", u"From layers", u"From cut views");
        prepare(*made);
        show(std::move(made), templateId);
    }
    void openNew() { open(summaryDlg::kNewTemplate, [](summaryDlg& d) { d.load(); }); }
    std::u16string caption() const
    {
        CString t;
        dialog->GetWindowText(t);
        return t.GetString();
    }
    std::vector<std::u16string> entries(int id) const
    {
        auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
        std::vector<std::u16string> list;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString e;
            combo->GetLBText(i, e);
            list.emplace_back(e.GetString());
        }
        return list;
    }

    SchemeData data;
    SchemeSettings settings;
    SchemeLineSettings lines;
};

// A new scheme opens by its command record: a layer selection (or a record that does not offer the cut
// views) takes the bars from the layers instead and disables the cut views; Parallel needs the cut views
// and clears TwoDir; without TwoDir the secondary direction is disabled. The caption is BarsFrom's, the
// scheme layer the key word's first.
TEST_F(SummaryDialog, NewSchemeStartsByItsRecord)
{
    const struct {
        bool selLayer;
        int32_t limit, barsFrom, parallel;
        bool twoDir;
        int shownFrom;
        bool cutViews, parallelBox;
        int shownParallel, shownTwoDir;
        bool twoDirBox, secondary;
    } cases[] = {
        {true, 0, 2, 0, false, 1, false, false, 0, 0, true, false},
        {false, 2, 2, 1, true, 1, false, false, 0, 1, true, true},
        {false, 0, 2, 1, true, 2, true, true, 1, 0, false, false},
        {false, 0, 0, 1, true, 0, true, false, 0, 1, true, true},
    };
    const char16_t* captions[] = {u"From elements", u"From layers", u"From cut views"};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        data = SchemeData();
        data.SelLayer = c.selLayer;
        data.BarsFromLimit = c.limit;
        data.BarsFrom = c.barsFrom;
        data.Parallel = c.parallel;
        data.TwoDir = c.twoDir;
        openNew();
        EXPECT_EQ(dialog->barsFrom, c.shownFrom);
        EXPECT_EQ(checked(1000 + c.shownFrom), BST_CHECKED);
        EXPECT_EQ(enabled(1002), c.cutViews);
        EXPECT_EQ(enabled(1098), c.parallelBox);
        EXPECT_EQ(checked(1098), c.shownParallel);
        EXPECT_EQ(checked(1012), c.shownTwoDir);
        EXPECT_EQ(enabled(1012), c.twoDirBox);
        EXPECT_EQ(enabled(1052), c.secondary);
        EXPECT_EQ(enabled(1013), c.secondary);
        EXPECT_EQ(caption(), captions[c.shownFrom]);
        EXPECT_EQ(dialog->schemeLayer, u"SCHEME_A");
        EXPECT_EQ(text(1010), u"270.000");
        EXPECT_EQ(text(1052), u"45.000");
        dialog->DestroyWindow();
    }
}

// BarsFrom 0 or 1 clears Parallel and disables it; Parallel clears TwoDir and disables it with the
// secondary direction; the cut views enable Parallel again.
TEST_F(SummaryDialog, ChoicesClearWhatTheyExclude)
{
    data.BarsFrom = 2;
    data.TwoDir = true;
    openNew();
    ASSERT_TRUE(enabled(1052));
    run(u"check 1098 1");
    EXPECT_EQ(dialog->parallel, 1);
    EXPECT_EQ(checked(1012), BST_UNCHECKED);
    EXPECT_FALSE(enabled(1012));
    EXPECT_FALSE(enabled(1052));
    run(u"click 1000");
    EXPECT_EQ(dialog->barsFrom, 0);
    EXPECT_EQ(checked(1098), BST_UNCHECKED);
    EXPECT_FALSE(enabled(1098));
    EXPECT_TRUE(enabled(1012));
    EXPECT_EQ(caption(), u"From elements");
    run(u"check 1012 1");
    EXPECT_TRUE(enabled(1052));
    run(u"click 1002");
    EXPECT_TRUE(enabled(1098));
    EXPECT_EQ(caption(), u"From cut views");
    // The arcs: the masks follow the description type; without arcs all four are off.
    run(u"check 1032 1; click 1187");
    EXPECT_FALSE(enabled(1090));
    EXPECT_TRUE(enabled(1188));
    run(u"click 1186");
    EXPECT_TRUE(enabled(1090));
    EXPECT_FALSE(enabled(1188));
    run(u"check 1032 0");
    for (int id : {1186, 1187, 1090, 1188}) EXPECT_FALSE(enabled(id)) << id;
    // The angle type: the axis angle with type 0, the extreme angle with type 1, neither with 2.
    run(u"click 1024");
    EXPECT_FALSE(enabled(1029));
    EXPECT_TRUE(enabled(1030));
    run(u"click 1025");
    EXPECT_FALSE(enabled(1029));
    EXPECT_FALSE(enabled(1030));
    run(u"check 1031 1");
    EXPECT_TRUE(enabled(1203));
}

// The minimum diameter list sorted, "0.0" first and every entry with one decimal; an empty list stays empty.
TEST_F(SummaryDialog, DiameterList)
{
    openNew();
    EXPECT_EQ(entries(1016), (std::vector<std::u16string>{u"0.0", u"8.0", u"16.0", u"32.0"}));
    EXPECT_EQ(text(1016), u"32.0");
    dialog->DestroyWindow();
    g_diameters.clear();
    openNew();
    EXPECT_TRUE(entries(1016).empty());
}

// What the store takes: the spatial angles in whole degrees, the minimum diameter in metres, the directions
// in radians, the placement points; "SummaryParam" and "SchemeParam" read back as written.
TEST_F(SummaryDialog, NewSchemeStored)
{
    openNew();
    run(u"type 1036 \"45.7\"; type 1037 \"12.2\"; type 1016 \"32.0\"; type 1010 \"90\"; check 1012 1; "
        u"type 1052 \"30\"; click 1022; click 1024");
    dialog->UpdateData(TRUE);
    dialog->primaryPoint[0] = 7.0;
    dialog->store(registry);
    EXPECT_DOUBLE_EQ(settings.SpatAxis, 45.0 * kDegree);
    EXPECT_DOUBLE_EQ(settings.SpatPlane, 12.0 * kDegree);
    EXPECT_DOUBLE_EQ(settings.MinDiam, 0.032);
    EXPECT_DOUBLE_EQ(data.PrimDir, kPi / 2);
    EXPECT_DOUBLE_EQ(data.SecDir, kPi / 6);
    EXPECT_TRUE(data.TwoDir);
    EXPECT_EQ(settings.AngType, 1);
    EXPECT_TRUE(settings.DrawDiam);
    EXPECT_EQ(data.PrimPoint[0], 7.0);
    EXPECT_EQ(std::u16string(settings.SchemeLayer), u"SCHEME_A");
    SchemeData readData;
    SchemeSettings readSettings;
    SchemeLineSettings readLines;
    TZDataItemingBar readItems;
    ReadSchemeRegistry(registry, 0, readData, readSettings, readLines, readItems);
    EXPECT_DOUBLE_EQ(readData.PrimDir, kPi / 2);
    EXPECT_TRUE(readData.TwoDir);
    EXPECT_DOUBLE_EQ(readSettings.SpatAxis, 45.0 * kDegree);
    EXPECT_DOUBLE_EQ(readSettings.MinDiam, 0.032);
    EXPECT_EQ(readSettings.AngType, 1);
}

// The parameters form has two angle radios: AngType 2 is the second, 0 and 1 the first, and back; any
// other type leaves the radio as it was. Its store keeps the record's scheme layer when the layer
// controls are not shown (it has no layer to give), takes the combo's when they are.
TEST_F(SummaryDialog, ParametersForm)
{
    const struct {
        int32_t type;
        int radio;
        int32_t stored;
    } cases[] = {{2, 1024, 2}, {1, 1023, 0}, {0, 1023, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        settings.AngType = c.type;
        CopySchemeText(settings.SchemeLayer, u"KEPT_LAYER");
        open(summaryDlg::kParametersTemplate, [](summaryDlg& d) { d.load(); });
        EXPECT_EQ(checked(c.radio), BST_CHECKED);
        EXPECT_FALSE(visible(1005));
        EXPECT_FALSE(visible(1004));
        EXPECT_FALSE(visible(1108));
        EXPECT_EQ(enabled(1029), c.type != 2);
        dialog->UpdateData(TRUE);
        dialog->store(registry);
        EXPECT_EQ(settings.AngType, c.stored);
        EXPECT_EQ(std::u16string(settings.SchemeLayer), u"KEPT_LAYER");
        dialog->DestroyWindow();
    }
    settings.AngType = 7;
    open(summaryDlg::kParametersTemplate, [](summaryDlg& d) { d.angleType = 1, d.load(); });
    EXPECT_EQ(checked(1024), BST_CHECKED);
    dialog->DestroyWindow();

    // With the layer controls: the layer chosen in the combo is stored.
    open(summaryDlg::kParametersTemplate, [](summaryDlg& d) {
        d.load();
        d.showLayerControls = true;
        d.layerListChanged = true;
    });
    EXPECT_TRUE(visible(1005));
    EXPECT_EQ(dialog->schemeLayer, u"SCHEME_A");
    run(u"select 1005 1");
    dialog->UpdateData(TRUE);
    dialog->store(registry);
    EXPECT_EQ(std::u16string(settings.SchemeLayer), u"SCHEME_B");
}

// The edit of several schemes: a field whose bit is set is shown undetermined (empty, three-state,
// no radio) and, left so, keeps each scheme's own value with its bit set; a field filled in clears its bit
// and becomes the value. A shared 270 degrees is shown in full.
TEST_F(SummaryDialog, SeveralSchemesEdited)
{
    settings.AngAxis = 270.0 * kDegree;
    settings.SpatAxis = 0.5;
    settings.MinDiam = 0.02;
    settings.DiffFlags = SchemeSettings::kDiffSpatAxis | SchemeSettings::kDiffMinDiam |
                         SchemeSettings::kDiffDescArc | SchemeSettings::kDiffDrawDiam |
                         SchemeSettings::kDiffRingDimType | SchemeSettings::kDiffSchemeLayer;
    open(summaryDlg::kParametersTemplate, [](summaryDlg& d) {
        d.severalEdited = true;
        d.showLayerControls = true;
        d.loadEdited();
    });
    EXPECT_EQ(text(1029), u"270.000");
    EXPECT_EQ(text(1036), u"");
    EXPECT_EQ(text(1016), u"");
    EXPECT_EQ(checked(1032), BST_INDETERMINATE);
    EXPECT_EQ(checked(1021), BST_UNCHECKED);
    EXPECT_EQ(checked(1022), BST_UNCHECKED);
    EXPECT_FALSE(enabled(1190));
    EXPECT_TRUE(visible(1108));
    EXPECT_EQ(dialog->schemeLayer, u"");
    run(u"type 1037 \"60\"");
    dialog->UpdateData(TRUE);
    dialog->storeEdited();
    EXPECT_DOUBLE_EQ(settings.SpatAxis, 0.5);
    EXPECT_DOUBLE_EQ(settings.MinDiam, 0.02);
    EXPECT_DOUBLE_EQ(settings.SpatPlane, 60.0 * kDegree);
    EXPECT_DOUBLE_EQ(settings.AngAxis, 270.0 * kDegree);
    const uint32_t kept = SchemeSettings::kDiffSpatAxis | SchemeSettings::kDiffMinDiam |
                          SchemeSettings::kDiffDescArc | SchemeSettings::kDiffDrawDiam |
                          SchemeSettings::kDiffRingDimType | SchemeSettings::kDiffSchemeLayer;
    EXPECT_EQ(settings.DiffFlags, kept);
    EXPECT_EQ(std::u16string(settings.SchemeLayer), std::u16string(SchemeSettings().SchemeLayer));
}

// The loop of a new scheme: a secondary direction outside the first quadrant is asked again, a cancelled
// pick keeps the field and TwoDir; OK drags the row (and the second row with TwoDir) and a drag given up
// answers 2 with the settings stored all the same.
TEST_F(SummaryDialog, NewSchemeLoop)
{
    const struct {
        std::vector<std::pair<int32_t, double>> picks;
        std::deque<int32_t> drags;
        int32_t code;
        double secondary;
        size_t dragged;
    } cases[] = {
        {{{kInputOk, 91.0 * kDegree}, {kInputOk, 90.0 * kDegree}}, {1, 1}, 1, 90.0, 2},
        {{}, {1, 0}, 2, 45.0, 2},
        {{{kInputOk, 20.0 * kDegree}}, {0}, 2, 20.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        scratch.close();
        ASSERT_TRUE(scratch.open("scheme-summary"));
        base<void (*)()>("SchemeBase_Clear")();
        for (const auto& [code, value] : c.picks) answer(code, value);
        g_drags = c.drags;
        g_dragAngles.clear();
        data = SchemeData();
        data.TwoDir = true;
        summaryDlg loop(&layers, &units, &data, &settings, &lines, summaryDlg::kNewTemplate, nullptr);
        loop.load();
        ASSERT_TRUE(ui::script::load(u"expect 101 { click 1013 }; expect 101 { ok }"));
        EXPECT_EQ(RunSummaryDialog(loop, SummaryCall::kNew, units, layers, registry, nullptr), c.code);
        EXPECT_TRUE(data.TwoDir);
        EXPECT_NEAR(data.SecDir, c.secondary * kDegree, 1e-9);
        ASSERT_EQ(g_dragAngles.size(), c.dragged);
        EXPECT_NEAR(g_dragAngles[0], 2 * kPi, 1e-9) << "the row runs across the primary direction";
        EXPECT_EQ(data.PrimPoint[0], 10.0);
        SchemeData stored;
        stored.TwoDir = false;
        SchemeSettings s;
        SchemeLineSettings l;
        TZDataItemingBar items;
        ReadSchemeRegistry(registry, 0, stored, s, l, items);
        EXPECT_TRUE(stored.TwoDir) << "stored whatever the drag gave";
        EXPECT_NEAR(stored.SecDir, c.secondary * kDegree, 1e-9);
    }
}

// The mask buttons in the loop: a confirmed mask is the record's and "SchemeParam"'s at once; in the edit
// of several schemes differing masks show empty, and an empty result keeps each scheme's own.
TEST_F(SummaryDialog, MasksInTheLoop)
{
    summaryDlg fresh(&layers, &units, &data, &settings, &lines, summaryDlg::kNewTemplate, nullptr);
    fresh.load();
    ASSERT_TRUE(ui::script::load(u"expect 101 { click 1032; click 1186; click 1090 }; "
                                 u"expect 118 { type 1087 \"r&R1\"; ok }; expect 101 { cancel }"));
    EXPECT_EQ(RunSummaryDialog(fresh, SummaryCall::kNew, units, layers, registry, nullptr), 2);
    EXPECT_EQ(std::u16string(settings.RadMask), u"r&R1");
    SchemeData d;
    SchemeSettings stored;
    SchemeLineSettings l;
    TZDataItemingBar items;
    ReadSchemeRegistry(registry, 0, d, stored, l, items);
    EXPECT_EQ(std::u16string(stored.RadMask), u"r&R1");

    SchemeSettings edited;
    edited.DescArc = true;
    edited.ArcDescType = 1;
    CopySchemeText(edited.DiamMask, u"own");
    edited.DiffFlags = SchemeSettings::kDiffDiamMask;
    summaryDlg edit(&layers, &units, &data, &edited, &lines, summaryDlg::kParametersTemplate, nullptr);
    edit.severalEdited = true;
    edit.loadEdited();
    ASSERT_TRUE(ui::script::load(u"expect 125 { click 1188 }; expect 118 { ok }; expect 125 { ok }"));
    EXPECT_EQ(RunSummaryDialog(edit, SummaryCall::kEdit, units, layers, registry, nullptr), 1);
    EXPECT_EQ(std::u16string(edited.DiamMask), u"own");
    EXPECT_NE(edited.DiffFlags & SchemeSettings::kDiffDiamMask, 0u);
}

// Both templates show the library's thick and thin line next to the bend diameter choice: each picture
// static holds a bitmap of its own, the thick line darker than the thin one.
TEST_F(SummaryDialog, LinePicturesOfBothTemplates)
{
    for (UINT templateId : {summaryDlg::kNewTemplate, summaryDlg::kParametersTemplate}) {
        SCOPED_TRACE(templateId);
        open(templateId, [](summaryDlg& d) { d.load(); });
        int dark[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            HWND picture = ::GetDlgItem(dialog->m_hWnd, 1042 + i);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(::GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK, SS_BITMAP);
            auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
            ASSERT_NE(bitmap, nullptr);
            BITMAP info{};
            ASSERT_EQ(::GetObjectW(bitmap, sizeof info, &info), int(sizeof info));
            EXPECT_GT(info.bmWidth, 0);
            // The dark pixels of the bitmap, through a blit into a window's drawing.
            HWND w = ::CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
            HDC dc = ::GetDC(w), memory = ::CreateCompatibleDC(dc);
            ::SelectObject(memory, bitmap);
            ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            ::DeleteDC(memory);
            ::ReleaseDC(w, dc);
            for (const ui::DrawOp& op : ui::drawing(w))
                if (op.image)
                    for (uint32_t pixel : op.image->pixels) dark[i] += (pixel & 0xFFFFFFu) < 0x404040u ? 1 : 0;
            ::DestroyWindow(w);
        }
        EXPECT_GT(dark[0], dark[1]);
        EXPECT_GT(dark[1], 0);
        dialog->DestroyWindow();
    }
}

TEST_F(SummaryDialog, Snapshots)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    openNew();
    run(u"snapshot scheme_settings");
    dialog->DestroyWindow();
    open(summaryDlg::kParametersTemplate, [](summaryDlg& d) { d.load(); });
    run(u"snapshot scheme_parameters");
    dialog->DestroyWindow();
    open(summaryDlg::kParametersTemplate, [](summaryDlg& d) {
        d.severalEdited = true;
        d.showLayerControls = true;
        d.loadEdited();
    });
    run(u"snapshot scheme_parameters_edit");
    for (const char* name : {"scheme_settings", "scheme_parameters", "scheme_parameters_edit"})
        EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / (std::string(name) + ".png"))) << name;
}

}  // namespace
