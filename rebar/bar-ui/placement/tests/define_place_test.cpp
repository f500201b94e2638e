// The placement definition of a bar field: in this process, where its state can be read, and through the
// library's export DefinePlace, against the tests' bar plug-in (the covers its GetCoverOrDrop answers, the
// width its ChangeFieldWidth refuses) and the catalogue tests' base plug-in (millimetres, CSN by default).
#include <cmath>

#include "DefinePlace.h"
#include "PlacementDialogs.h"
#include "placement_fixture.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"

using namespace placement_tests;

namespace {

constexpr double kDiameter = 10.0;

// What the editing dialog showed at the end of its initialisation.
struct Shown {
    std::map<int, bool> visible, enabled;
    RECT ok{}, again{};
};

class PlaceProbe : public CDefinePlace {
public:
    PlaceProbe(InsertToPlaneParams* record, CWnd* parent) : CDefinePlace(true, record, parent) {}
    Shown shown;
    bool seen(int id) const { return shown.visible.at(id); }

protected:
    BOOL OnInitDialog() override
    {
        CDefinePlace::OnInitDialog();
        for (int id : {1101, 1102, 1104, 1106, 1108, 1110, 1260, 1265, 1261, 1268, 1270, 1271, 1254, 1255, 1256, IDOK}) {
            HWND control = ::GetDlgItem(m_hWnd, id);
            shown.visible[id] = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
            shown.enabled[id] = ::IsWindowEnabled(control) != FALSE;
        }
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &shown.ok);
        ::GetWindowRect(::GetDlgItem(m_hWnd, 1256), &shown.again);
        return TRUE;
    }
};

struct Call {
    int32_t kind = 0, flag = 0;
    double value = 0;
};

class DefinePlaceTest : public PlacementFixture {
protected:
    void SetUp() override
    {
        PlacementFixture::SetUp();
        setText(5176, u"msg 5176");
        setStandard(0);
        setCovers({});
        for (const char16_t* key : {u"DefinePlace", u"DefinePlaceCSN"}) TzRegistry(0, u"PvReoReg.dll").deleteTzKey(kBarAppName, key);
    }
    void TearDown() override { setStandard(0); }

    static void setStandard(int32_t standard)
    {
        call<void (*)(int32_t)>(GetModuleHandleW(u"PvReoBase.orx"), "CatalogueBase_SetStandard")(standard);
    }
    static void setCovers(std::vector<double> covers, double refusedWidth = -1)
    {
        call<void (*)(const double*, int32_t, double)>(plugin, "PlaceCb_Set")(covers.data(), int32_t(covers.size()),
                                                                              refusedWidth);
    }
    static std::vector<Call> calls()
    {
        auto read = call<int32_t (*)(int32_t, int32_t*, int32_t*, double*)>(plugin, "PlaceCb_Call");
        std::vector<Call> out(size_t(read(-1, nullptr, nullptr, nullptr)));
        for (size_t i = 0; i < out.size(); ++i) read(int32_t(i), &out[i].kind, &out[i].flag, &out[i].value);
        return out;
    }
    static InsertToPlaneParams fresh(int32_t layout, int32_t layingType)
    {
        InsertToPlaneParams record;
        record.mainWindow = parent;
        record.layout = layout;
        record.layingType = layingType;
        record.diameter = kDiameter;
        record.length = 2000;
        record.cover1 = 30, record.axis1 = 35, record.cover2 = 40, record.axis2 = 45;
        record.pickScale = 1;
        return record;
    }
    static int32_t definePlace(InsertToPlaneParams* record, uint8_t modal, const char16_t* actions = nullptr)
    {
        if (actions) script(actions);
        const int32_t result = call<int32_t (*)(InsertToPlaneParams*, uint8_t)>(library, "DefinePlace")(record, modal);
        EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
        return result;
    }
    // The minimum cover of the test diameter under CSN in millimetres.
    static double minimumCover() { return GetMinCover(kDiameter) * 1000.0; }
};

}  // namespace

// Each layout's picture; layout 10 and layouts outside the table have none and are shown without one.
TEST_F(DefinePlaceTest, PicturesByLayoutAndNoneOutsideTheTable)
{
    const struct {
        int32_t layout, layingType;
        UINT picture;
    } cases[] = {{0, 0, 159}, {1, 0, 160}, {2, 0, 161}, {2, 1, 167}, {3, 1, 162}, {4, 0, 164}, {5, 0, 165},
                 {6, 0, 158}, {7, 0, 163}, {8, 0, 157}, {9, 0, 166}, {10, 0, 0},  {11, 1, 172}, {12, 1, 173},
                 {-1, 0, 0},  {13, 0, 0},  {1000, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(CDefinePlace::PictureOf(c.layout, c.layingType), c.picture) << c.layout;

    for (int32_t layout : {10, 13, -4}) {
        InsertToPlaneParams record = fresh(layout, 0);
        PlaceProbe dialog(&record, CWnd::FromHandle(parent));
        EXPECT_EQ(dialog.pictureWidth, 0) << layout;
        script(u"cancel");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << layout;
        EXPECT_EQ(definePlace(&record, 0), 1) << layout;
        EXPECT_EQ(definePlace(nullptr, 0), 5100);
    }
}

// The radial bars' information window shows the picture alone, W + 2m by H + 2m (m half a caption's
// height) plus the caption bar, at the screen origin; it has no system menu and OK does not close it.
TEST_F(DefinePlaceTest, RadialInformationWindowShowsOnlyItsPicture)
{
    InsertToPlaneParams record = fresh(2, 1);
    setText(5721, u"Placement of the bars");
    CDefinePlace window(false, &record, CWnd::FromHandle(parent));
    ASSERT_NE(window.GetSafeHwnd(), nullptr);
    HWND h = window.GetSafeHwnd();
    BITMAP picture{};
    ASSERT_TRUE(window.picture.GetObject(sizeof picture, &picture));
    EXPECT_EQ(window.pictureWidth, picture.bmWidth);
    EXPECT_EQ(picture.bmWidth, 140);
    RECT caption{}, outer{}, client{};
    ::GetWindowRect(::GetDlgItem(h, 1258), &caption);
    const int m = (caption.bottom - caption.top) / 2;
    EXPECT_EQ(window.margin, m);
    ::GetWindowRect(h, &outer);
    ::GetClientRect(h, &client);
    const int nch = (outer.bottom - outer.top) - client.bottom;
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right - outer.left, picture.bmWidth + 2 * m);
    EXPECT_EQ(outer.bottom - outer.top, nch + picture.bmHeight + 2 * m);
    EXPECT_EQ(window.pictureX, m);
    EXPECT_EQ(window.pictureY, m);
    for (int id : {1258, 1260, 1263, 1265, 1259, 1261, 1267, 1268, 1272, 1270, 1273, 1271, IDOK, IDCANCEL, 1254, 1255})
        EXPECT_FALSE(::GetWindowLongW(::GetDlgItem(h, id), GWL_STYLE) & WS_VISIBLE) << id;
    EXPECT_FALSE(::GetWindowLongW(h, GWL_STYLE) & WS_SYSMENU);
    char16_t title[120] = {};
    ::GetWindowTextW(h, title, 120);
    EXPECT_EQ(std::u16string(title), u"Placement of the bars");
    // The extra covers take no part with a laying type.
    EXPECT_EQ(record.extraCover1, 0.0);

    int blits = 0;
    for (const ui::DrawOp& op : ui::paint(h))
        if (op.kind == ui::DrawOp::Blit && op.image) {
            ++blits;
            EXPECT_EQ(op.rop, SRCAND);
            EXPECT_EQ(op.rect.left, m);
            EXPECT_EQ(op.rect.top, m);
            EXPECT_EQ(op.rect.right - op.rect.left, picture.bmWidth);
        }
    EXPECT_EQ(blits, 1);
    ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(h));
    window.DestroyWindow();
}

// Covers picked at the two edges below zero become 0 with the axis at half the diameter; the extra covers
// keep their sign. Each pick sends the number of its value text; in layout 2 the first extra cover is
// asked as boundary 1.
TEST_F(DefinePlaceTest, PickedEdgeCoversClampedExtraCoversKeepTheirSign)
{
    InsertToPlaneParams record = fresh(0, 0);
    setCovers({-5, 12, -7, -9});
    EXPECT_EQ(definePlace(&record, 1,
                          u"expect 146 { click 1102 }; expect 146 { click 1104 }; expect 146 { click 1108 };"
                          u"expect 146 { click 1110 }; expect 146 { ok }"),
              1);
    EXPECT_EQ(record.cover1, 0.0);
    EXPECT_EQ(record.axis1, kDiameter / 2);
    EXPECT_EQ(record.cover2, 12.0);
    EXPECT_EQ(record.axis2, 17.0);
    EXPECT_EQ(record.extraCover1, -7.0);
    EXPECT_EQ(record.extraCover2, -9.0);
    const std::vector<Call> sent = calls();
    ASSERT_EQ(sent.size(), 4u);
    const int32_t kinds[4] = {3, 1, 2, 0}, flags[4] = {1, 0, 1, 1};
    const double values[4] = {30, 45, std::round(minimumCover() * 100) / 100, std::round(minimumCover() * 100) / 100};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[i].kind, kinds[i]) << i;
        EXPECT_EQ(sent[i].flag, flags[i]) << i;
        EXPECT_NEAR(sent[i].value, values[i], 1e-9) << i;
    }
    // OK with laying type 0 remembers the extra covers in storage units.
    double stored = 0;
    ASSERT_TRUE(storedDouble(u"Cover1", stored, u"DefinePlaceCSN"));
    EXPECT_DOUBLE_EQ(stored, -0.007);

    InsertToPlaneParams radial = fresh(2, 0);
    setCovers({8});
    EXPECT_EQ(definePlace(&radial, 1, u"expect 146 { click 1108 }; expect 146 { cancel }"), 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, 1);
    EXPECT_EQ(radial.extraCover1, 8.0);

    // A pick the plug-in cannot perform changes nothing.
    InsertToPlaneParams unchanged = fresh(0, 0);
    setCovers({});
    EXPECT_EQ(definePlace(&unchanged, 1, u"expect 146 { click 1101 }; expect 146 { cancel }"), 0);
    EXPECT_EQ(unchanged.cover1, 30.0);
    EXPECT_EQ(unchanged.axis1, 35.0);
}

// Layout 12 (segments of tangential bars) asks its two covers directly as boundaries 3 and 1, unclamped,
// hides the width and define-again buttons and moves OK to the latter's right edge; with a laying type it
// reads the remembered covers but never writes them.
TEST_F(DefinePlaceTest, Layout12SendsKinds3And1)
{
    storeDouble(u"Cover1", 0.05, u"DefinePlaceCSN");
    InsertToPlaneParams record = fresh(12, 1);
    {
        PlaceProbe dialog(&record, CWnd::FromHandle(parent));
        EXPECT_EQ(record.extraCover1, 50.0);
        EXPECT_DOUBLE_EQ(record.extraCover2, minimumCover());
        script(u"cancel");
        dialog.DoModal();
        for (int id : {1254, 1255, 1256, 1101, 1102, 1104, 1106}) EXPECT_FALSE(dialog.seen(id)) << id;
        for (int id : {1108, 1110, 1270, 1271, IDOK}) EXPECT_TRUE(dialog.seen(id)) << id;
        EXPECT_EQ(dialog.shown.ok.right, dialog.shown.again.right);
    }
    setCovers({-4, 6});
    EXPECT_EQ(definePlace(&record, 1, u"expect 146 { click 1108 }; expect 146 { click 1110 }; expect 146 { ok }"), 1);
    const std::vector<Call> sent = calls();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, 3);
    EXPECT_EQ(sent[1].kind, 1);
    EXPECT_EQ(sent[0].flag, 1);
    EXPECT_EQ(record.extraCover1, -4.0);
    EXPECT_EQ(record.extraCover2, 6.0);
    double stored = 0;
    ASSERT_TRUE(storedDouble(u"Cover1", stored, u"DefinePlaceCSN"));
    EXPECT_EQ(stored, 0.05);
}

// Width: 0 is refused with 5120, a width the plug-in refuses with 5176; both keep the record's width. An
// accepted one is stored. The width pick keeps the edit's number when the drawing gives no answer.
TEST_F(DefinePlaceTest, WidthZeroAndRefusedWidthsKeepTheRecord)
{
    InsertToPlaneParams record = fresh(0, 0);
    setCovers({}, 1500);
    EXPECT_EQ(definePlace(&record, 1, u"type 1255 \"0\"; key 1255 enter; type 1255 \"1500\"; key 1255 enter; cancel"),
              0);
    // Cancel takes the focus from the edit, whose refused text is checked once more on leaving.
    const std::vector<std::u16string> shown = messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], u"msg 5120");
    EXPECT_EQ(shown[1], u"msg 5176");
    EXPECT_EQ(record.length, 2000.0);

    win::msgBoxClear();
    EXPECT_EQ(definePlace(&record, 1, u"type 1255 \"1800\"; key 1255 enter; ok"), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(record.length, 1800.0);

    EXPECT_EQ(definePlace(&record, 1, u"expect 146 { click 1254 }; expect 146 { ok }"), 1);
    EXPECT_EQ(record.length, 1800.0);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().kind, -1);
    EXPECT_EQ(calls().back().value, 1800.0);
}

// The width button and edit are enabled in layouts 0, 4, 5, 7 and 8 only; with a laying type the extra
// covers are not offered.
TEST_F(DefinePlaceTest, WidthDisabledInLayouts12369)
{
    for (int32_t layout = 0; layout <= 9; ++layout) {
        InsertToPlaneParams record = fresh(layout, 0);
        PlaceProbe dialog(&record, CWnd::FromHandle(parent));
        script(u"cancel");
        dialog.DoModal();
        const bool width = layout == 0 || layout == 4 || layout == 5 || layout == 7 || layout == 8;
        EXPECT_EQ(dialog.shown.enabled.at(1254), width) << layout;
        EXPECT_EQ(dialog.shown.enabled.at(1255), width) << layout;
        EXPECT_TRUE(dialog.seen(1108)) << layout;
        EXPECT_EQ(dialog.seen(1101), layout != 2) << layout;
    }
    InsertToPlaneParams flagged = fresh(0, 1);
    PlaceProbe dialog(&flagged, CWnd::FromHandle(parent));
    script(u"cancel");
    dialog.DoModal();
    EXPECT_FALSE(dialog.seen(1108));
    EXPECT_TRUE(dialog.seen(1101));
}

// Under a standard other than the five named the covers are remembered under the bare key, and the next
// exchange starts from them.
TEST_F(DefinePlaceTest, OtherStandardsUseTheBareKey)
{
    setStandard(9);
    InsertToPlaneParams record = fresh(0, 0);
    setCovers({25});
    EXPECT_EQ(definePlace(&record, 1, u"expect 146 { click 1108 }; expect 146 { ok }"), 1);
    double stored = 0;
    ASSERT_TRUE(storedDouble(u"Cover1", stored, u"DefinePlace"));
    EXPECT_DOUBLE_EQ(stored, 0.025);
    EXPECT_FALSE(TzRegistry(0, u"PvReoReg.dll").testTzKey(kBarAppName, u"DefinePlaceCSN"));

    InsertToPlaneParams next = fresh(0, 0);
    EXPECT_EQ(definePlace(&next, 1, u"cancel"), 0);
    EXPECT_DOUBLE_EQ(next.extraCover1, 25.0);
}

// Define again ends the exchange with 3 (remembering the covers), Cancel with 0.
TEST_F(DefinePlaceTest, DefineAgainGivesThreeCancelZero)
{
    InsertToPlaneParams record = fresh(0, 0);
    EXPECT_EQ(definePlace(&record, 1, u"click 1256"), 3);
    double stored = 0;
    EXPECT_TRUE(storedDouble(u"Cover2", stored, u"DefinePlaceCSN"));
    EXPECT_EQ(definePlace(&record, 1, u"cancel"), 0);
    InsertToPlaneParams orphan = fresh(0, 0);
    orphan.mainWindow = nullptr;
    EXPECT_EQ(definePlace(&orphan, 1), -1);
}

// Without the registry library the minimum covers are still shown in drawing units.
TEST_F(DefinePlaceTest, MinimumCoversConvertedWithoutTheRegistryLibrary)
{
    ASSERT_GT(GetMinCover(kDiameter), 0.0);
    InsertToPlaneParams record = fresh(0, 0);
    PlaceProbe dialog(&record, CWnd::FromHandle(parent));
    TzRegistry missing(0, nullptr);
    record.extraCover1 = record.extraCover2 = 0;
    dialog.initExtraCovers(missing);
    EXPECT_DOUBLE_EQ(record.extraCover1, minimumCover());
    EXPECT_DOUBLE_EQ(record.extraCover2, minimumCover());
    EXPECT_EQ(std::u16string(dialog.extra1Text.GetString()), win::format(u"%.2f", minimumCover()));
}

// Help opens topic 21 + layout in layouts 0 to 9; the layouts without a topic hand the viewer an empty path.
TEST_F(DefinePlaceTest, HelpTopicOfTheLayout)
{
    const std::vector<std::u16string> opened = helpOpened([] {
        for (int32_t layout : {0, 9, 10, 12}) {
            InsertToPlaneParams record = fresh(layout, layout == 12 ? 1 : 0);
            PlaceProbe dialog(&record, CWnd::FromHandle(parent));
            script(u"click 1003; cancel");
            EXPECT_EQ(dialog.DoModal(), IDCANCEL) << layout;
        }
    });
    EXPECT_EQ(opened, (std::vector<std::u16string>{helpTopic(u"bars/placement_definition_0.htm"),
                                                    helpTopic(u"bars/placement_definition_9.htm"), u"", u""}));
}

// The editing dialog of layout 0 after a scripted run, for a person to look at.
TEST_F(DefinePlaceTest, Snapshot)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR, 1);
    InsertToPlaneParams record = fresh(0, 0);
    setCovers({22});
    EXPECT_EQ(definePlace(&record, 1,
                          u"expect 146 { click 1102 }; expect 146 { type 1255 \"1750\"; key 1255 enter; "
                          u"snapshot define_place; ok }"),
              1);
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "define_place.png"));
    InsertToPlaneParams info = fresh(3, 0);
    CDefinePlace window(false, &info, CWnd::FromHandle(parent));
    ASSERT_TRUE(ui::script::runOnWindow(window.GetSafeHwnd(), u"snapshot define_place_info"));
    window.DestroyWindow();
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "define_place_info.png"));
}
