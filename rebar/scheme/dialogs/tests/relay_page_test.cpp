// The changed bar's page of the relaying on the library's template 131, over a bar plug-in double: the bar
// as the plug-in reports it, the vertex boxes, the scale and the zoom as the preview shows them, and the pick
// that opens the new bar's tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "czech_texts.h"
#include "ProcAddress.h"
#include "DlgItemRelay.h"
#include "RelayPages.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class RelayOldPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
        // Loaded here by its path, the page's load by name finds it.
        s_bar = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_RELAY_BAR).c_str());
        ASSERT_NE(s_bar, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        page = std::make_unique<CPageRelayOld>();
        page->zoomOnCaption = u"whole";
        page->zoomOffCaption = u"point";
        page->onPointChosen = [this] { ++chosen; };
        page->endOuter = [this](int code) { ended.push_back(code); };
    }
    void TearDown() override
    {
        destroy(page);
        if (frame.m_hWnd) frame.DestroyWindow();
    }
    // A page is a child: the relaying dialog's frame holds it.
    void show()
    {
        if (!frame.m_hWnd) {
            ASSERT_TRUE(frame.Create(130, nullptr));
        }
        ASSERT_TRUE(page->Create(CPageRelayOld::kTemplate, &frame));
        page->ShowWindow(SW_SHOW);
    }
    static void runOn(HWND window, const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
    }
    static bool enabledOn(HWND window, int id) { return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE; }
    template <typename Page>
    static void destroy(std::unique_ptr<Page>& made)
    {
        if (made && made->m_hWnd) made->DestroyWindow();
        made.reset();
    }
    void run(const std::u16string& actions) { runOn(page->m_hWnd, actions); }
    int checked(int id) const { return static_cast<int>(page->IsDlgButtonChecked(id)); }
    bool enabled(int id) const { return enabledOn(page->m_hWnd, id); }
    std::u16string text(int id) const
    {
        CString t;
        page->GetDlgItem(id)->GetWindowText(t);
        return t.GetString();
    }
    static int32_t barCalls(int32_t& mark, int32_t& count)
    {
        return GetProcAs<int32_t (*)(int32_t*, int32_t*)>(s_bar, "RelayBar_Calls")(&mark, &count);
    }

    static inline HMODULE s_resources = nullptr, s_bar = nullptr;
    CDialog frame{130, nullptr};
    std::unique_ptr<CPageRelayOld> page;
    int chosen = 0;
    std::vector<int> ended;
};

void ExpectShown(const GLVector& v, double x, double y)
{
    EXPECT_NEAR(v.x, x, 1e-9);
    EXPECT_NEAR(v.y, y, 1e-9);
}

}  // namespace

TEST_F(RelayOldPage, BarFromThePlugInWithItsPickableVerticesAndExtents)
{
    int32_t mark = 0, count = 0;
    const int32_t before = barCalls(mark, count);
    ASSERT_TRUE(page->loadBar(u"7"));
    EXPECT_EQ(barCalls(mark, count), before + 1);
    EXPECT_EQ(mark, 7);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(page->itemName, u"7");
    ASSERT_EQ(page->barPoints.size(), 3u);
    EXPECT_EQ(page->segmentPoints.size(), 4u) << "start and end of each segment";
    EXPECT_EQ(page->preview.mainSelectable, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(page->preview.secondSelectable, (std::vector<int32_t>{1, 2})) << "first end, then second start";
    EXPECT_EQ(page->viewCentre.x, 20);
    EXPECT_EQ(page->viewCentre.y, 10);
    EXPECT_EQ(page->preview.minX, 0);
    EXPECT_EQ(page->preview.maxX, 40);
    EXPECT_EQ(page->preview.maxY, 20);

    // Loading again replaces the bar; a mark the plug-in does not know leaves nothing to pick.
    ASSERT_TRUE(page->loadBar(u"7"));
    EXPECT_EQ(page->barPoints.size(), 3u);
    EXPECT_EQ(page->preview.mainSelectable.size(), 2u);
    ASSERT_TRUE(page->loadBar(u"12"));
    EXPECT_TRUE(page->barPoints.empty());
    EXPECT_TRUE(page->preview.mainSelectable.empty());
    EXPECT_TRUE(page->preview.secondSelectable.empty());
}

TEST_F(RelayOldPage, StoredStatusOpensTheBoxesAndOneStaysChecked)
{
    struct Case {
        int32_t stored;
        int mainBox, segmentBox;
        const char16_t* click;
        int mainAfter, segmentAfter;
        int32_t statusAfter;
    };
    const Case cases[] = {
        {0, 1, 0, u"click 1166", 0, 1, 1},  // the only box cleared: the other takes over
        {1, 0, 1, u"click 1167", 1, 0, 0},
        {2, 1, 1, u"click 1167", 1, 0, 0},
        {0, 1, 0, u"click 1167", 1, 1, 2},
        {9, 1, 0, u"click 1166", 0, 1, 1},  // an unknown stored status opens as the bar's vertices
    };
    for (const Case& c : cases) {
        SetUp();
        page->displayStatus = c.stored;
        ASSERT_TRUE(page->loadBar(u"7"));
        show();
        EXPECT_EQ(checked(1166), c.mainBox) << c.stored;
        EXPECT_EQ(checked(1167), c.segmentBox) << c.stored;
        EXPECT_EQ(page->preview.showMainVertices, c.mainBox) << c.stored;
        run(c.click);
        EXPECT_EQ(checked(1166), c.mainAfter) << c.stored;
        EXPECT_EQ(checked(1167), c.segmentAfter) << c.stored;
        EXPECT_EQ(page->displayStatus, c.statusAfter) << c.stored;
        EXPECT_EQ(page->preview.showMainVertices, c.mainAfter) << c.stored;
        EXPECT_EQ(page->preview.showSecondVertices, c.segmentAfter) << c.stored;
        TearDown();
    }
}

TEST_F(RelayOldPage, ScaleAndZoomMoveThePreviewAboutItsCentre)
{
    ASSERT_TRUE(page->loadBar(u"7"));
    show();
    EXPECT_EQ(text(1163), u"1.00");
    EXPECT_EQ(text(1168), u"point");
    ExpectShown(page->preview.mainPoints[2], 40, 20);

    // The number is taken whole as the edit is left (Tab): typing alone changes nothing.
    run(u"type 1163 \"2\"");
    EXPECT_EQ(page->scale, 1.0) << "still typing";
    run(u"key 1163 tab");
    EXPECT_EQ(page->scale, 2.0);
    ExpectShown(page->preview.mainPoints[2], 60, 30);  // about the view centre (20, 10)
    const struct {
        const char16_t* typed;
        double scale;
    } typed[] = {
        {u"1000", 2.0},    // the upper bound is out; read per keystroke it left 100
        {u"250", 250.0},   // passing 2 and 25 on its way
        {u"0.01", 250.0},  // the lower bound is out
        {u"2.005", 2.005}, // far from the scale: taken
        {u"2", 2.005},     // within 0.01 of the scale: no change
    };
    for (const auto& c : typed) {
        run(u"type 1163 \"" + std::u16string(c.typed) + u"\"; key 1163 tab");
        EXPECT_DOUBLE_EQ(page->scale, c.scale) << win::utf16ToUtf8(c.typed);
    }
    run(u"type 1163 \"5\"; key 1163 tab; type 1163 \"2\"; key 1163 tab");
    EXPECT_DOUBLE_EQ(page->scale, 2.0);

    // The far end picked, then zoom: that point comes onto the view centre, the scale stays.
    page->preview.selectPickNumber(1);
    run(u"click 1168");
    EXPECT_TRUE(page->zoomOn);
    EXPECT_EQ(text(1168), u"whole");
    EXPECT_EQ(page->referencePoint.x, 40);
    EXPECT_EQ(page->referencePoint.y, 20);
    ExpectShown(page->preview.mainPoints[2], 20, 10);
    ExpectShown(page->preview.mainPoints[0], -60, -30);

    // Zoom off: the bar where it is, at scale 1, and the edit says so; the typed scale comes back with the
    // next zoom.
    run(u"click 1168");
    EXPECT_FALSE(page->zoomOn);
    EXPECT_EQ(page->scale, 1.0);
    EXPECT_EQ(text(1163), u"1.00");
    EXPECT_EQ(text(1168), u"point");
    ExpectShown(page->preview.mainPoints[2], 40, 20);
    run(u"type 1163 \"3\"; click 1168");
    EXPECT_EQ(page->scale, 3.0);
}

TEST_F(RelayOldPage, PickedPointOpensTheNewTabAndTheConstruction)
{
    ASSERT_TRUE(page->loadBar(u"7"));
    show();
    EXPECT_FALSE(enabled(1172));

    // A pick notice without a picked point changes nothing.
    page->SendMessage(WM_COMMAND, CPageRelay::kPreview, 0);
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(enabled(1172));

    page->preview.selectPickNumber(0);
    page->SendMessage(WM_COMMAND, CPageRelay::kPreview, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(page->pointChosen, 1);
    EXPECT_TRUE(enabled(1172));

    run(u"click 1172");
    EXPECT_EQ(ended, (std::vector<int>{1172}));
    // Escape is the relaying dialog's: the page stays.
    page->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(page->m_hWnd));

    // Shown again after the construction, the page keeps the button on.
    page->DestroyWindow();
    show();
    EXPECT_TRUE(enabled(1172));
}

namespace {

class RelayReferenceDialog : public RelayOldPage {
protected:
    void open()
    {
        rfr = std::make_unique<CPageRelayRfr>();
        ASSERT_TRUE(rfr->loadBar(u"7"));
        rfr->basePoint = OdGePoint3d(40, 20, 0);
        rfr->setReferencePoints({OdGePoint3d(5, 5, 0)});
        ASSERT_TRUE(rfr->Create(CPageRelayRfr::kTemplate, nullptr));
        rfr->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        destroy(rfr);
        RelayOldPage::TearDown();
    }
    void act(const std::u16string& actions) { runOn(rfr->m_hWnd, actions); }
    bool on(int id) const { return enabledOn(rfr->m_hWnd, id); }
    void expectLast(double x, double y) const
    {
        ASSERT_FALSE(rfr->referencePoints.empty());
        EXPECT_NEAR(rfr->referencePoints.back().x, x, 1e-9);
        EXPECT_NEAR(rfr->referencePoints.back().y, y, 1e-9);
        ASSERT_EQ(rfr->preview.freePoints.size(), rfr->referencePoints.size()) << "shown as it is";
        ExpectShown(rfr->preview.freePoints.back(), x, y);
    }
    std::unique_ptr<CPageRelayRfr> rfr;
};

}  // namespace

TEST_F(RelayReferenceDialog, PointByDistanceOrByThePickedPointsProjection)
{
    open();
    EXPECT_EQ(rfr->preview.markLastFreePoint, 1);
    EXPECT_EQ(rfr->preview.pointLineWidth, 3.0f);
    ASSERT_EQ(rfr->referencePoints.size(), 2u) << "the caller's point and the one under construction";
    expectLast(40, 20);  // distance 0 from the base point
    EXPECT_TRUE(on(CPageRelayRfr::kDistance));

    act(u"type 1177 \"90\"; type 1182 \"5\"");
    expectLast(40, 25);
    EXPECT_EQ(rfr->referencePoints.front().x, 5) << "only the last point is constructed";

    // By projection the distance is off: the picked point (10, 25) comes onto the line at 180 deg.
    rfr->segmentPoints[1] = OdGePoint3d(10, 25, 0);
    act(u"click 1167; click 1180; type 1177 \"180\"");
    EXPECT_FALSE(on(CPageRelayRfr::kDistance));
    EXPECT_FALSE(on(CPageRelayRfr::kPickDistance));
    rfr->preview.selectPickNumber(2);  // after the bar's two vertices: the first pickable segment end
    rfr->SendMessage(WM_COMMAND, CPageRelay::kPreview, 0);
    expectLast(10, 20);
    act(u"click 1179");
    EXPECT_TRUE(on(CPageRelayRfr::kDistance));
    expectLast(10, 20);  // switching the mode alone computes nothing
}

TEST_F(RelayReferenceDialog, RemovingPointsDownToAnEmptyList)
{
    open();
    act(u"click 1175");
    ASSERT_EQ(rfr->referencePoints.size(), 1u);
    act(u"click 1175; click 1175");
    EXPECT_TRUE(rfr->referencePoints.empty());
    EXPECT_TRUE(rfr->preview.freePoints.empty());
    act(u"type 1182 \"7\"");
    EXPECT_TRUE(rfr->referencePoints.empty()) << "nothing to construct";
}

namespace {

class RelayNewPage : public RelayOldPage {
protected:
    // The changed mark 7 with its reference point at the far end (40, 20); marks 3, 5 and 9 in the drawing.
    void open(bool fixed = false)
    {
        win::msgBoxClear();
        fresh = std::make_unique<CPageRelayNew>();
        fresh->rejectedItemMessage = u"refused";
        fresh->sameItemMessage = u"same";
        fresh->markChecker = [](const std::u16string& name) { return name == u"5"; };
        fresh->onSelectionChanged = [this] { ++selections; };
        fresh->endOuter = [this](int code) { ended.push_back(code); };
        ASSERT_TRUE(fresh->loadBar(u"7"));
        fresh->changedReference = OdGePoint3d(40, 20, 0);
        for (const char16_t* name : {u"9", u"7", u"3", u"5"}) fresh->addCandidate(name, false);
        fresh->fixedItem = fixed;
        if (!frame.m_hWnd) {
            ASSERT_TRUE(frame.Create(130, nullptr));
        }
        ASSERT_TRUE(fresh->Create(CPageRelayNew::kTemplate, &frame));
        fresh->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        destroy(fresh);
        RelayOldPage::TearDown();
    }
    void act(const std::u16string& actions) { runOn(fresh->m_hWnd, actions); }
    bool on(int id) const { return enabledOn(fresh->m_hWnd, id); }
    std::unique_ptr<CPageRelayNew> fresh;
    int selections = 0;
};

OdGePoint3d Placed(const OdGeMatrix3d& m, OdGePoint3d p) { return p.transformBy(m); }

}  // namespace

TEST_F(RelayNewPage, MarksChosenByNameOrRefusedWithTheirMessage)
{
    open();
    EXPECT_TRUE(fresh->changedPoints.size() == 3 && fresh->changedSegments.size() == 4);
    EXPECT_TRUE(fresh->preview.mainSelectable.empty()) << "the changed bar is not picked here";
    ASSERT_EQ(fresh->entries.size(), 3u) << "the changed mark is not offered";
    EXPECT_EQ(fresh->entries[0].displayText, u"3");
    EXPECT_EQ(fresh->selectedEntry(), nullptr);
    EXPECT_EQ(::SendDlgItemMessageW(fresh->m_hWnd, CPageRelayNew::kItems, CB_GETCOUNT, 0, 0), 3);

    struct Case {
        const char16_t* name;
        const char16_t* message;  // the box shown, or none
        int32_t selected;
    };
    const Case cases[] = {{u"", nullptr, -1}, {u"5", u"refused", -1}, {u"7", u"same", -1}, {u"4", nullptr, -1},
                          {u"3", nullptr, 0}};
    for (const Case& c : cases) {
        win::msgBoxClear();
        fresh->selectByName(c.name);
        const auto log = win::msgBoxLog();
        ASSERT_EQ(log.size(), c.message ? 1u : 0u) << win::utf16ToUtf8(c.name);
        if (c.message) {
            EXPECT_EQ(log[0].text, c.message);
            EXPECT_EQ(log[0].type & MB_ICONMASK, MB_ICONWARNING);
        }
        EXPECT_EQ(fresh->selected, c.selected) << win::utf16ToUtf8(c.name);
    }
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(fresh->barPoints.size(), 2u);
    EXPECT_EQ(fresh->preview.mainSelectable, (std::vector<int32_t>{0, 1}));
    // Chosen in the list: the entry of that text, its bar (mark 9 has none) and the first point picked.
    act(u"select 1151 2");
    EXPECT_EQ(fresh->selected, 2);
    EXPECT_EQ(selections, 2);
    EXPECT_TRUE(fresh->barPoints.empty());
    act(u"select 1151 0");
    EXPECT_EQ(fresh->selected, 0);
    EXPECT_EQ(fresh->preview.selectionKind, CBtnGL::kMainVertex);
    EXPECT_EQ(fresh->referencePoint.x, 0);
    // A mark listed later before the chosen one keeps the choice on the same mark.
    fresh->addCandidate(u"1", false);
    ASSERT_NE(fresh->selectedEntry(), nullptr);
    EXPECT_EQ(fresh->selectedEntry()->itemName, u"3");
}

TEST_F(RelayNewPage, NewBarTurnedOntoTheChangedBarsPoint)
{
    open();
    fresh->selectByName(u"3");
    fresh->preview.selectPickNumber(1);  // the far end (10, 0) of the new bar
    fresh->SendMessage(WM_COMMAND, CPageRelay::kPreview, 0);
    EXPECT_EQ(fresh->referencePoint.x, 10);
    ExpectShown(fresh->preview.mainPoints[1], 40, 20);
    ExpectShown(fresh->preview.firstAuxiliary[2], 40, 20);  // the changed bar beside it

    struct Step {
        const char16_t* actions;
        double x, y;  // where the new bar's start (0, 0) goes
    };
    const Step steps[] = {
        {u"type 1157 \"90\"", 40, 10},  // turned about z: the start below the point
        {u"click 1159", 40, 10},        // about ZX: a bar along x stays as it is
        {u"click 1160", 40, 30},        // about YZ: its start goes beyond the point, then the 90 deg
        {u"type 1157 \"0\"", 50, 20},
    };
    for (const Step& s : steps) {
        act(s.actions);
        const OdGePoint3d start = Placed(fresh->resultMatrix(), OdGePoint3d(0, 0, 0));
        EXPECT_NEAR(start.x, s.x, 1e-9) << win::utf16ToUtf8(s.actions);
        EXPECT_NEAR(start.y, s.y, 1e-9) << win::utf16ToUtf8(s.actions);
        const OdGePoint3d end = Placed(fresh->resultMatrix(), OdGePoint3d(10, 0, 0));
        EXPECT_NEAR(end.x, 40, 1e-9);
        EXPECT_NEAR(end.y, 20, 1e-9);
        ExpectShown(fresh->preview.mainPoints[0], s.x, s.y);
    }
    EXPECT_TRUE(fresh->mirrorZX && fresh->mirrorYZ);
}

TEST_F(RelayNewPage, FixedItemAndTheCodesThatEndTheDialog)
{
    open(true);
    for (int id : {CPageRelayNew::kItems, CPageRelayNew::kPickItem, CPageRelayNew::kItemManager})
        EXPECT_FALSE(on(id)) << id;
    EXPECT_TRUE(on(CPageRelayNew::kPickRotation));
    act(u"click 1170");
    fresh->SendMessage(WM_COMMAND, IDOK, 0);
    fresh->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(ended, (std::vector<int>{1170}));
    EXPECT_TRUE(::IsWindow(fresh->m_hWnd));
}

TEST(RelayDialog, NewTabOnceAPointIsPickedAndOnlyTheCurrentPageAWindow)
{
    HMODULE resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
    HMODULE bar = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_RELAY_BAR).c_str());
    ASSERT_TRUE(resources && bar);
    AfxSetResourceHandle(resources);
    ui::script::clear();
    DlgItemRelay dialog;
    ASSERT_TRUE(dialog.createPages());
    ASSERT_TRUE(dialog.oldPage->loadBar(u"7"));
    ASSERT_TRUE(dialog.newPage->loadBar(u"7"));
    dialog.newPage->addCandidate(u"3", false);
    ASSERT_TRUE(dialog.Create(DlgItemRelay::kTemplate, nullptr));
    dialog.ShowWindow(SW_SHOW);
    const HWND tabs = ::GetDlgItem(dialog.m_hWnd, DlgItemRelay::kTabs);
    auto tabCount = [&] { return ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0); };
    auto okOn = [&] { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)) != FALSE; };

    EXPECT_EQ(tabCount(), 1);
    EXPECT_FALSE(okOn());
    ASSERT_NE(dialog.oldPage->m_hWnd, nullptr);
    EXPECT_EQ(dialog.newPage->m_hWnd, nullptr);

    dialog.oldPage->preview.selectPickNumber(1);  // the far end (40, 20)
    dialog.oldPage->SendMessage(WM_COMMAND, CPageRelay::kPreview, 0);
    EXPECT_EQ(tabCount(), 2);

    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"select 1143 1", &error)) << error;
    EXPECT_EQ(dialog.currentTab, 1);
    EXPECT_EQ(dialog.oldPage->m_hWnd, nullptr);
    ASSERT_NE(dialog.newPage->m_hWnd, nullptr);
    EXPECT_EQ(dialog.newPage->changedReference.x, 40);
    EXPECT_EQ(dialog.newPage->changedReference.y, 20);
    dialog.newPage->selectByName(u"3");
    EXPECT_TRUE(okOn());

    // Back on the first tab the page is made again with its state: the construction stays available.
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"select 1143 0", &error)) << error;
    EXPECT_EQ(dialog.newPage->m_hWnd, nullptr);
    ASSERT_NE(dialog.oldPage->m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.oldPage->m_hWnd, CPageRelayOld::kConstruct)));
    EXPECT_EQ(dialog.oldPage->referencePoint.x, 40);
    dialog.DestroyWindow();
    FreeLibrary(bar);
    FreeLibrary(resources);
}

namespace {

// With the text database in Czech, the changed bar's page and the reference point dialog take their texts
// from it, as the new bar's page does; the zoom button keeps the caption of the zoom state.
TEST_F(RelayReferenceDialog, PagesTakeTheirTextsFromTheTextDatabase)
{
    const auto quit = OpenCzechTexts();
    ASSERT_NE(quit, nullptr) << win::moduleLoadError();
    ASSERT_TRUE(page->loadBar(u"7"));
    show();
    open();
    auto textOf = [](CWnd* window, int id) {
        CString t;
        window->GetDlgItem(id)->GetWindowText(t);
        return win::utf16ToUtf8(t.GetString());
    };
    const struct {
        const char* what;
        CWnd* window;
        int id;
        const char* text;
    } cases[] = {
        {"the changed bar's page", page.get(), 1186, "Měněný prut"},
        {"its construction button", page.get(), 1172, "Sestrojit bod..."},
        {"its zoom, off", page.get(), 1168, "point"},
        {"the reference point dialog", rfr.get(), 1179, "Vzdáleností"},
        {"its removal button", rfr.get(), 1175, "Odebrat poslední bod"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(c.window, c.id), c.text) << c.what;
    CString caption;
    rfr->GetWindowText(caption);
    EXPECT_EQ(win::utf16ToUtf8(caption.GetString()), "Vztažný bod");
    destroy(rfr);
    quit();
}

}  // namespace
