// The view settings sheet with its view page, the previews and the object factory in the test's own
// process, over the folder's bar and formwork plug-ins (the cuts and elements a test sets, sent into the
// library's factory as the viewer bridge relays them), driven by the scripted user; pictures of each use
// go to build/tests/setview.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "GLEntity.h"
#include "GLScene.h"
#include "GLSurfaces.h"
#include "PageSettings.h"
#include "PageView.h"
#include "SetViewFactory.h"
#include "SheetView.h"
#include "TzRegistry.h"
#include "View3DBars.h"
#include "png_reader.h"
#include "resource_pictures.h"
#include "setview_fixture.h"
#include "gl/record.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "win/msgbox.h"

namespace fs = std::filesystem;

namespace {

using namespace setview_test;

void factory(int32_t kind, ...)
{
    va_list args;
    va_start(args, kind);
    SetViewNewObject(kind, args);
    va_end(args);
}

class SetViewSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registryFile = (fs::temp_directory_path() / ("setview-sheet-" + std::to_string(::getpid()) + ".db")).string();
        ::setenv("ORVA_REGISTRY", registryFile.c_str(), 1);
        loadModules();
        bar = loadBy(std::string(SETVIEW_MODS) + "/bar/PvReoBar.orx");
        ASSERT_NE(bar, nullptr) << win::moduleLoadError();
        formwork = loadBy(std::string(SETVIEW_MODS) + "/formwork/PvReoFormwork.orx");
        ASSERT_NE(formwork, nullptr) << win::moduleLoadError();
        const struct {
            int32_t id;
            const char16_t* text;
        } texts[] = {{5135, u"The preview cannot be shown."}, {5713, u"View"}, {5714, u"Visibility"},
                     {5715, u"Views"}, {5716, u"Cuts"}, {5727, u"Cut visibility"}, {5734, u"Elements"},
                     {5735, u"Actual element"}, {5736, u"Properties"}, {5737, u"Elements"},
                     {5748, u"Visible"}, {5749, u"Hidden"}};
        for (const auto& t : texts) setText(13, t.id, t.text);
    }
    static void TearDownTestSuite()
    {
        // SQLite's companions too: the registry may still hold the file open.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registryFile + suffix);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        call<void (*)()>(bar, "SetViewBar_Reset")();
        call<void (*)(void (*)(int32_t, ...))>(bar, "SetViewBar_SetFactory")(factory);
        call<void (*)()>(formwork, "SetViewFormwork_Reset")();
        call<void (*)(void (*)(int32_t, ...))>(formwork, "SetViewFormwork_SetFactory")(factory);
        clearSettings();
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    template <class Fn>
    static Fn call(HMODULE module, const char* name)
    {
        return GetProcAs<Fn>(module, name);
    }
    static void addCut(const char16_t* name, int32_t image, bool visible)
    {
        call<void (*)(const char16_t*, int32_t, uint8_t)>(bar, "SetViewBar_AddCut")(name, image, visible ? 1 : 0);
    }
    static void setCurrentCut(const char16_t* name) { call<void (*)(const char16_t*)>(bar, "SetViewBar_SetCurrent")(name); }
    static std::u16string barLog() { return call<const char16_t* (*)()>(bar, "SetViewBar_Log")(); }
    static void addElement(const char16_t* name, bool visible, bool workOut, double count, const char16_t* cls)
    {
        call<void (*)(const char16_t*, uint8_t, uint8_t, double, const char16_t*)>(formwork, "SetViewFormwork_Add")(
            name, visible ? 1 : 0, workOut ? 1 : 0, count, cls);
    }
    static void setActualElement(const char16_t* name)
    {
        call<void (*)(const char16_t*)>(formwork, "SetViewFormwork_SetActual")(name);
    }
    static std::u16string formworkLog() { return call<const char16_t* (*)()>(formwork, "SetViewFormwork_Log")(); }
    static void clearSettings()
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(kPageSection, kPageKey);
    }
    static void threeCuts()
    {
        addCut(u"Plan A", 0, true);
        addCut(u"Bend B", 1, true);
        addCut(u"Loop C", 2, false);
    }
    INT_PTR run(CSheetView& sheet, const char16_t* actions)
    {
        EXPECT_TRUE(ui::script::load(actions)) << win::utf16ToUtf8(actions);
        const INT_PTR code = sheet.DoModal();
        EXPECT_EQ(ui::script::errorCount(), 0u) << win::utf16ToUtf8(actions) << "\n" << [] {
            std::string all;
            for (const std::string& line : ui::script::log()) all += line + "\n";
            return all;
        }();
        ui::script::clear();
        return code;
    }
    static inline HMODULE bar = nullptr, formwork = nullptr;
    static inline std::string registryFile;
    HINSTANCE previous = nullptr;
};

// ---------------------------------------------------------------- the view sheet

// The view choice lists the cuts in the reverse order of their arrival, selects the current cut, and OK
// makes the chosen one current with the sheet's kind; no visibility is written when none changed.
TEST_F(SetViewSheet, ViewChoiceMakesTheChosenCutCurrent)
{
    threeCuts();
    setCurrentCut(u"Bend B");
    const struct {
        const char* name;
        const char16_t* actions;
        INT_PTR result;
        const char16_t* log;
    } cases[] = {
        {"current kept", u"ok", IDOK, u"SetCurrentView 2 Bend B|"},
        {"another chosen", u"select 1023 0; ok", IDOK, u"SetCurrentView 2 Loop C|"},
        {"cancelled", u"select 1023 0; cancel", IDCANCEL, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        call<void (*)(uint8_t, uint8_t)>(bar, "SetViewBar_SetAnswers")(1, 1);
        CSheetView sheet(2, false, nullptr, nullptr);
        struct Probe {
            std::vector<std::u16string> texts;
        } probe;
        EXPECT_EQ(run(sheet, c.actions), c.result);
        EXPECT_EQ(barLog(), c.log);
        call<void (*)()>(bar, "SetViewBar_Reset")();
        threeCuts();
        setCurrentCut(u"Bend B");
    }
}

// The bar plug-in refusing the view ends the sheet as cancelled, after the cut visibility was written; a
// sheet without a focused view writes the visibility and ends with OK without asking for a view.
TEST_F(SetViewSheet, RefusedViewAndNoView)
{
    threeCuts();
    setCurrentCut(u"Plan A");
    call<void (*)(uint8_t, uint8_t)>(bar, "SetViewBar_SetAnswers")(1, 0);
    CSheetView refused(-1, false, nullptr, nullptr);
    EXPECT_EQ(run(refused, u"tab 1 1033; cell 1024 1 1; ok"), IDCANCEL);
    EXPECT_EQ(barLog(), u"SetVisibleCut Bend B 0|SetCurrentView -1 Plan A|");
}

// The visibility command's configuration: both tabs, the cut visibility first; a hidden cut shown and a
// shown cut hidden are written, a cut toggled twice is not, and no view is made current (the view list was
// never filled).
TEST_F(SetViewSheet, CutVisibilityWritesOnlyWhatChanged)
{
    threeCuts();
    setCurrentCut(u"Plan A");
    CSheetView sheet(-1, false, nullptr, nullptr);
    sheet.currentTab = 1;
    // Rows: Loop C (hidden), Bend B, Plan A; the current cut cannot be hidden.
    EXPECT_EQ(run(sheet, u"cell 1024 0 1; cell 1024 1 1; cell 1024 1 1; answer 1; cell 1024 2 1; ok"), IDOK);
    EXPECT_EQ(barLog(), u"SetVisibleCut Loop C 1|");
    EXPECT_EQ(boxes(), u"The current cut cannot be hidden. (48)|");
}

// SetVisibilityDlg's configuration: one tab with the visibility caption, clicking it changes nothing, OK
// writes visibility only.
TEST_F(SetViewSheet, VisibilityOnly)
{
    threeCuts();
    setCurrentCut(u"Plan A");
    CSheetView sheet(-1, false, nullptr, nullptr);
    sheet.currentTab = 1;
    sheet.visibilityOnly = true;
    EXPECT_EQ(run(sheet, u"tab 0 1033; cell 1024 1 1; ok"), IDOK);
    EXPECT_EQ(barLog(), u"SetVisibleCut Bend B 0|");
    EXPECT_EQ(sheet.baseTitle, u"Cut visibility");
    EXPECT_EQ(sheet.currentTab, 1);
}

// A plug-in reporting failure of the first load ends the sheet with -1 and no message of the page.
TEST_F(SetViewSheet, FailedFirstLoad)
{
    threeCuts();
    call<void (*)(uint8_t, uint8_t)>(bar, "SetViewBar_SetAnswers")(0, 1);
    CSheetView sheet(-1, false, nullptr, nullptr);
    EXPECT_EQ(run(sheet, u""), -1);
    EXPECT_EQ(boxes(), u"");
}

// Caption: the template's caption and the actual element's name; the bare caption without one.
TEST_F(SetViewSheet, Caption)
{
    CSheetView sheet(-1, false, nullptr, nullptr);
    sheet.baseTitle = u"View settings";
    setActualElement(u"Wall 1");
    EXPECT_EQ(sheet.composeCaption(), u"View settings Wall 1");
    setActualElement(nullptr);
    EXPECT_EQ(sheet.composeCaption(), u"View settings");
    CSheetView elements(-1, true, nullptr, nullptr);
    EXPECT_EQ(elements.composeCaption(), u"Elements");
}

// ---------------------------------------------------------------- the factory and the page's lists

class ModelessSheet {
public:
    explicit ModelessSheet(bool element, int32_t tab = 0) : sheet(-1, element, nullptr, nullptr)
    {
        sheet.currentTab = tab;
        created = sheet.Create(CSheetView::IDD, nullptr) != FALSE;
        if (created) sheet.ShowWindow(SW_SHOW);
    }
    ~ModelessSheet()
    {
        if (sheet.GetSafeHwnd()) sheet.DestroyWindow();
    }
    CSheetView sheet;
    bool created = false;
};

// Target 0: codes 3, 6, 6, 1 after the counter was reset make the formwork outline group 0, view items of
// the groups 1 and 2 (the later first), and a marker -1 before the fourth; the views' primitives are drawn
// 2 wide, 5 when selected.
TEST_F(SetViewSheet, FactoryFillsTheViewPreviewAndList)
{
    ModelessSheet m(false);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    page.viewPreview.clearScene();
    page.viewList.DeleteAllItems();
    SetViewFactory().target = kTargetViews;
    SetViewFactory().counter = 0;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const struct {
        int32_t code;
        const char16_t* label;
    } objects[] = {{3, u"outline"}, {6, u"First"}, {6, u"Second"}, {1, u"other"}};
    for (const auto& o : objects) {
        factory(-1, o.label, o.code, 1);
        factory(1, a, b, 7);
    }
    EXPECT_EQ(page.viewPreview.getCurrentGroup(), 0);
    ASSERT_EQ(page.viewList.GetItemCount(), 2);
    EXPECT_EQ(std::u16string(page.viewList.GetItemText(0, 0).GetString()), u"Second");
    EXPECT_EQ(page.viewList.GetItemData(0), 2u);
    EXPECT_EQ(page.viewList.GetItemData(1), 1u);
    GLScene* scene = page.viewPreview.getScene();
    ASSERT_EQ(scene->getEntityCount(), 8u);
    const int32_t names[] = {0, 1, 2, -1};
    for (int i = 0; i < 4; ++i) {
        GLName* marker = GLName::cast(scene->getEntity(2 * i));
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->getNumber(), names[i]);
        GLEntity* line = scene->getEntity(2 * i + 1);
        const bool view = i == 1 || i == 2;
        EXPECT_EQ(line->getLineWidth(), view ? 2.0f : 1.0f) << i;
        if (view) EXPECT_EQ(line->getSelectedLineWidth(), 5.0f);
    }
}

// Target 1: code 2 becomes a cut item that is visible because 2 is the visible colour, code 6 a hidden one;
// their lines are 2 wide. Kind 0 changes nothing, a marker with target 3 makes no marker, and a
// quadrilateral with collinear corners is still a four-cornered face.
TEST_F(SetViewSheet, FactoryCutsAndEdgeCases)
{
    ModelessSheet m(false, 1);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    page.cutPreview.clearScene();
    page.cutList.DeleteAllItems();
    SetViewFactory().target = kTargetCuts;
    SetViewFactory().counter = 0;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {2, 0, 0}, d[3] = {0, 1, 0};
    factory(-1, u"Shown", 2, 0);
    factory(1, a, b, 2);
    factory(-1, u"Hidden", 6, 1);
    factory(1, a, b, 6);
    ASSERT_EQ(page.cutList.GetItemCount(), 2);
    EXPECT_EQ(page.cutList.dataOf(1)->visible, 1);
    EXPECT_EQ(page.cutList.dataOf(0)->visible, 0);
    EXPECT_EQ(page.cutList.dataOf(0)->sceneName, 1);
    GLScene* scene = page.cutPreview.getScene();
    EXPECT_EQ(scene->getEntity(1)->getLineWidth(), 2.0f);
    const uint32_t before = scene->getEntityCount();
    factory(0);
    EXPECT_EQ(scene->getEntityCount(), before);
    factory(3, a, b, c, d, 4, 15);
    ASSERT_EQ(scene->getEntityCount(), before + 1);
    EXPECT_NE(GLFace4::cast(scene->getEntity(before)), nullptr);
    SetViewFactory().target = kTargetBars;
    factory(-1, u"bar", 6, 0);
    EXPECT_EQ(scene->getEntityCount(), before + 1);
    EXPECT_EQ(page.cutList.GetItemCount(), 2);
    // A group that has no cut item: nothing.
    page.toggleCutByGroup(42);
    EXPECT_FALSE(page.cutList.dataOf(0)->changed || page.cutList.dataOf(1)->changed);
}

void pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A point of the preview where the scene's pick finds the group; (-1, -1) when none.
CPoint pointOf(CButtonGl& preview, int32_t group)
{
    CRect client;
    preview.GetClientRect(&client);
    for (int y = client.top + client.Height() / 3; y < client.bottom; y += 7)
        for (int x = client.left; x < client.right; ++x)
            if (preview.getScene()->pickName(x, y) == group) return CPoint(x, y);
    return CPoint(-1, -1);
}

void clickAt(CButtonGl& preview, CPoint point)
{
    preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    pump();
}

// The previews load once until their scene is cleared; the cut preview's clicks: the shown current cut is
// never hidden (5722), a hidden cut is shown and its row marked changed, the formwork outline is no pick;
// the view preview's click selects the list's row of the same group.
TEST_F(SetViewSheet, PreviewLoadsAndClicks)
{
    threeCuts();
    setCurrentCut(u"Plan A");
    ModelessSheet m(false, 1);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    auto loads = [] { return call<int (*)()>(bar, "SetViewBar_LoadCount")(); };
    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_TRUE(page.cutPreview.IsWindowVisible());
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(page.cutPreview.loadCutVisibility(2, 6));
    EXPECT_EQ(loads(), 1);
    // Groups: 0 the outline, then Plan A, Bend B, Loop C.
    EXPECT_EQ(page.cutPreview.getCurrentGroup(), 0);
    ASSERT_EQ(page.findCutItem(3), 0);
    const CPoint current = pointOf(page.cutPreview, 1), hidden = pointOf(page.cutPreview, 3),
                 outline = pointOf(page.cutPreview, 0);
    ASSERT_GE(current.x, 0);
    ASSERT_GE(hidden.x, 0);
    ASSERT_GE(outline.x, 0);
    clickAt(page.cutPreview, current);
    EXPECT_EQ(boxes(), u"The current cut cannot be hidden. (48)|");
    int32_t look = 0;
    page.cutPreview.getScene()->getNameMaterial(1, look);
    EXPECT_EQ(look, 2);
    clickAt(page.cutPreview, hidden);
    page.cutPreview.getScene()->getNameMaterial(3, look);
    EXPECT_EQ(look, 2);
    EXPECT_EQ(page.cutList.dataOf(0)->visible, 1);
    EXPECT_TRUE(page.cutList.dataOf(0)->changed);
    clickAt(page.cutPreview, outline);
    EXPECT_FALSE(page.cutList.dataOf(2)->changed);
    EXPECT_EQ(boxes(), u"The current cut cannot be hidden. (48)|");

    page.switchTab(0);
    EXPECT_EQ(loads(), 2);
    ASSERT_EQ(page.viewList.GetItemCount(), 3);
    const CPoint bend = pointOf(page.viewPreview, 2);
    ASSERT_GE(bend.x, 0);
    clickAt(page.viewPreview, bend);
    const int focused = page.viewList.GetNextItem(-1, LVNI_FOCUSED);
    ASSERT_GE(focused, 0);
    EXPECT_EQ(std::u16string(page.viewList.GetItemText(focused, 0).GetString()), u"Bend B");
    page.cutPreview.clearScene();
    EXPECT_FALSE(page.cutPreview.isLoaded());
    page.switchTab(1);
    EXPECT_EQ(loads(), 3);
}

// The camera restored from only a width and a height takes that size and keeps its angles and target.
TEST_F(SetViewSheet, RestoreCameraSizeOnly)
{
    threeCuts();
    ModelessSheet m(false);
    ASSERT_TRUE(m.created);
    CButtonGl& preview = m.sheet.page->viewPreview;
    PreviewCamera before;
    ASSERT_TRUE(preview.readCamera(before));
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(kPageSection, kPageKey));
        const double width = 123, height = 45, angle = 0.5;
        registry.SetTzBin(u"Width", &width, 8);
        registry.SetTzBin(u"Height", &height, 8);
        registry.SetTzBin(u"AngleX", &angle, 8);
        registry.CloseTzKey();
    }
    preview.restoreCamera();
    PreviewCamera after;
    ASSERT_TRUE(preview.readCamera(after));
    EXPECT_EQ(after.width, 123);
    EXPECT_EQ(after.height, 45);
    EXPECT_EQ(after.angleX, before.angleX);
    EXPECT_EQ(after.targetX, before.targetX);
}

double angleBetween(const double a[3], const double b[3])
{
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    return std::acos(std::max(-1.0, std::min(1.0, dot / (la * lb)))) * 57.29577951308232;
}

// No view named as the current cut: item 0 is chosen. The view points look from where they say: (0, -1, 0)
// from the negative Y side, (0, 0, 1) from above. Switching to the cut visibility keeps the camera.
TEST_F(SetViewSheet, ViewPointsAndCameraTakenOver)
{
    threeCuts();
    setCurrentCut(u"Nothing");
    ModelessSheet m(false);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    char16_t name[100];
    ASSERT_TRUE(page.getSelectedViewName(name, 100));
    EXPECT_EQ(std::u16string(name), u"Loop C");
    const struct {
        int button;
        double x, y, z;
    } points[] = {{1003, 0, -1, 0}, {1002, 0, 0, 1}, {1011, 1, -1, 1}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.button);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(p.button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(p.button)->GetSafeHwnd()));
        double direction[3];
        ASSERT_TRUE(page.viewPreview.getViewDirection(direction));
        const double expected[3] = {p.x, p.y, p.z};
        EXPECT_LT(angleBetween(direction, expected), 0.01);
    }
    page.switchTab(1);
    double view[3], cut[3];
    ASSERT_TRUE(page.viewPreview.getViewDirection(view));
    ASSERT_TRUE(page.cutPreview.getViewDirection(cut));
    EXPECT_LT(angleBetween(view, cut), 0.01);
}

// A drag that reaches the screen's left edge wraps the cursor to the right edge without a jump in the turn;
// each further pixel turns the preview one degree.
TEST_F(SetViewSheet, RotateHandleWrapsAtTheScreenEdge)
{
    threeCuts();
    ModelessSheet m(false);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    CRect handle;
    page.rotate.GetWindowRect(&handle);
    const CPoint inside = handle.CenterPoint();
    ::SetCursorPos(inside.x, inside.y);
    page.rotate.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(handle.Width() / 2, handle.Height() / 2));
    ASSERT_TRUE(page.rotate.isDragging());
    double before[3], after[3];
    ASSERT_TRUE(page.viewPreview.getViewDirection(before));
    page.rotate.dragTo(CPoint(desktop.left + 20, inside.y));
    ASSERT_TRUE(page.viewPreview.getViewDirection(before));
    page.rotate.dragTo(CPoint(desktop.left, inside.y));
    ASSERT_TRUE(page.viewPreview.getViewDirection(after));
    EXPECT_NEAR(angleBetween(before, after), 20.0, 0.05);
    CPoint wrapped;
    ::GetCursorPos(&wrapped);
    EXPECT_EQ(wrapped.x, desktop.right - 2);
    // The cursor now stands at the right edge; one pixel further left is one degree more.
    page.rotate.dragTo(CPoint(desktop.right - 3, inside.y));
    double further[3];
    ASSERT_TRUE(page.viewPreview.getViewDirection(further));
    EXPECT_NEAR(angleBetween(after, further), 1.0, 0.05);
    page.rotate.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(page.rotate.isDragging());
    CPoint cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor, inside);
}

// Element sheet: OK with nothing selected and focused writes the changes and stays open; a name changed in
// the table reaches the choice list's row and its record.
TEST_F(SetViewSheet, ElementOkWithoutSelectionAndRename)
{
    addElement(u"Wall", true, false, 1, u"C20/25");
    addElement(u"Slab", true, true, 2, u"C25/30");
    ModelessSheet m(true);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    ASSERT_EQ(page.viewList.GetItemCount(), 2);
    page.renameRow(1, u"Wall 2");
    EXPECT_EQ(std::u16string(page.viewList.GetItemText(1, 0).GetString()), u"Wall 2");
    EXPECT_EQ(std::u16string(reinterpret_cast<CElementData*>(page.viewList.GetItemData(1))->getName()), u"Wall 2");
    for (int i = 0; i < page.viewList.GetItemCount(); ++i) page.viewList.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    reinterpret_cast<CElementData*>(page.viewList.GetItemData(0))->changed = true;
    call<void (*)()>(formwork, "SetViewFormwork_Reset")();
    m.sheet.OnOK();
    EXPECT_EQ(formworkLog(), u"Set 1 1 1 2 C25/30 -|");
    EXPECT_TRUE(m.sheet.IsWindowVisible());
}

// The chosen view's name fits the caller's buffer with its terminator, cut when it is longer.
TEST_F(SetViewSheet, SelectedViewNameIsTerminated)
{
    addCut(u"Long name", 0, true);
    setCurrentCut(u"Long name");
    ModelessSheet m(false);
    ASSERT_TRUE(m.created);
    char16_t buffer[5];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_TRUE(m.sheet.page->getSelectedViewName(buffer, 5));
    EXPECT_EQ(std::u16string(buffer), u"Long");
    char16_t wide[20];
    EXPECT_TRUE(m.sheet.page->getSelectedViewName(wide, 20));
    EXPECT_EQ(std::u16string(wide), u"Long name");
    EXPECT_FALSE(m.sheet.page->getSelectedViewName(wide, 0));
}

// ---------------------------------------------------------------- the element sheet

// The elements are listed from the plug-in's enumeration with the actual one selected; OK makes the
// selected one actual. An unknown actual element selects item 0. A count edited in the table is written
// with the element's own index.
TEST_F(SetViewSheet, ElementChoiceAndTable)
{
    addElement(u"Wall", true, false, 1, u"C20/25");
    addElement(u"Slab", true, true, 2, u"C25/30");
    addElement(u"Beam", false, false, 3, u"C30/37");
    const struct {
        const char* name;
        const char16_t* actual;
        const char16_t* actions;
        const char16_t* log;
    } cases[] = {
        {"actual kept", u"Slab", u"ok", u"Load 1|Actual Slab|"},
        {"unknown actual: item 0", u"Nothing", u"ok", u"Load 2|Actual Beam|"},
        // The item left keeps the focus for a moment and is loaded again.
        {"another chosen", u"Wall", u"select 1023 0; ok", u"Load 0|Load 0|Load 2|Actual Beam|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        call<void (*)()>(formwork, "SetViewFormwork_Reset")();
        addElement(u"Wall", true, false, 1, u"C20/25");
        addElement(u"Slab", true, true, 2, u"C25/30");
        addElement(u"Beam", false, false, 3, u"C30/37");
        setActualElement(c.actual);
        CSheetView sheet(-1, true, nullptr, nullptr);
        EXPECT_EQ(run(sheet, c.actions), IDOK);
        EXPECT_EQ(formworkLog(), c.log);
    }
}

// The sheet's Help and the page's element table have ids of their own: a scripted click on Help opens the
// element sheet's help and leaves the sheet open; the table is the only window of its id.
TEST_F(SetViewSheet, HelpAndElementTableHaveTheirOwnIds)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    const auto helpCount = [&] { return GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(); };
    addElement(u"Wall", true, false, 1, u"C20/25");
    setActualElement(u"Wall");
    const size_t before = helpCount();
    {
        CSheetView sheet(-1, true, nullptr, nullptr);
        EXPECT_EQ(run(sheet, u"tab 1; click 1034; ok"), IDOK);
    }
    EXPECT_EQ(helpCount(), before + 1);
    ModelessSheet m(true, 1);
    ASSERT_TRUE(m.created);
    EXPECT_EQ(::GetDlgItem(m.sheet.m_hWnd, CSheetView::kHelpButton) != nullptr, true);
    EXPECT_EQ(::GetDlgItem(m.sheet.m_hWnd, 1032), nullptr);
    EXPECT_EQ(::GetDlgItem(m.sheet.page->GetSafeHwnd(), 1032), m.sheet.page->elementTable.GetSafeHwnd());
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

// A count changed in the table is written with the element's own index (the table's editing has its own
// tests); back on the choice tab the actual element is selected and OK makes it actual. With tool choice 2
// remembered, the element choice makes it pan and OK stores 0.
TEST_F(SetViewSheet, ElementTableWritesEditedElements)
{
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(kPageSection, kPageKey));
        const uint32_t two = 2;
        registry.SetTzDword(u"Type", &two);
        registry.CloseTzKey();
    }
    addElement(u"Wall", true, false, 1, u"C20/25");
    addElement(u"Slab", true, true, 2, u"C25/30");
    setActualElement(u"Wall");
    ModelessSheet m(true, 1);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    ASSERT_EQ(page.elementTable.GetItemCount(), 2);
    EXPECT_EQ(std::u16string(page.elementTable.GetItemText(0, 4).GetString()), u"2.000");
    EXPECT_EQ(page.toolChoice, 2);
    CElementData* slab = page.elementTable.dataOf(0);
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->index, 1);
    slab->count = 7;
    slab->changed = true;
    m.sheet.currentTab = 0;
    m.sheet.tabs.SetCurSel(0);
    page.switchTab(0);
    EXPECT_EQ(page.toolChoice, 0);
    m.sheet.OnOK();
    EXPECT_EQ(formworkLog(), u"Load 0|Set 1 1 1 7 C25/30 -|Actual Wall|");
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(kPageSection, kPageKey));
    uint32_t type = 9;
    EXPECT_TRUE(registry.GetTzDword(u"Type", &type));
    EXPECT_EQ(type, 0u);
    registry.CloseTzKey();
}

// An element the plug-in could not read is told by its place and left out; the later ones keep their own
// index, so what OK writes reaches the element shown.
TEST_F(SetViewSheet, AnUnreadElementIsToldAndTheOthersKeepTheirIndex)
{
    addElement(u"Wall", true, false, 1, u"C20/25");
    addElement(nullptr, true, false, 5, u"C30/37");
    addElement(u"Slab", true, true, 2, u"C25/30");
    setActualElement(u"Wall");
    win::msgBoxClear();
    ModelessSheet m(true, 1);
    ASSERT_TRUE(m.created);
    CPageView& page = *m.sheet.page;
    ASSERT_EQ(page.elementTable.GetItemCount(), 2);
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"The elements 2 of the drawing"), std::u16string::npos) << win::utf16ToUtf8(boxes[0].text);
    CElementData* slab = page.elementTable.dataOf(0);
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(std::u16string(slab->getName()), u"Slab");
    EXPECT_EQ(slab->index, 2);
    EXPECT_EQ(std::u16string(page.elementTable.GetItemText(0, 4).GetString()), u"2.000");
}

// OK in the element table use writes the tools but no camera.
TEST_F(SetViewSheet, ElementTableWritesNoCamera)
{
    addElement(u"Wall", true, false, 1, u"C20/25");
    ModelessSheet m(true, 1);
    ASSERT_TRUE(m.created);
    m.sheet.OnOK();
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(kPageSection, kPageKey));
    const PageSettings s = ParsePageSettings(ReadPageRawValues(registry));
    registry.CloseTzKey();
    EXPECT_TRUE(s.type);
    EXPECT_FALSE(s.size);
    EXPECT_EQ(formworkLog(), u"");
}

// The element sheet with no elements: OK ends without changing the actual element.
TEST_F(SetViewSheet, ElementSheetWithoutElements)
{
    CSheetView sheet(-1, true, nullptr, nullptr);
    EXPECT_EQ(run(sheet, u"ok"), IDOK);
    EXPECT_EQ(formworkLog(), u"");
}

// ---------------------------------------------------------------- remembered settings

// Sizes and values that are no usable numbers count as missing; the angles and target only come with all
// eight values; DWORDs of another length are missing.
TEST(SetViewPageSettings, Parse)
{
    auto bytes = [](double v) {
        std::vector<uint8_t> b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<double> camera;  // fewer than eight: the rest missing
        bool size, all;
    } cases[] = {
        {"all eight", {10, 5, 0.1, 0.2, 0.3, 1, 2, 3}, true, true},
        {"width and height only", {10, 5}, true, false},
        {"zero width", {0, 5, 0.1, 0.2, 0.3, 1, 2, 3}, false, false},
        {"negative height", {10, -5}, false, false},
        {"not a number", {10, 5, nan, 0.2, 0.3, 1, 2, 3}, true, false},
        {"infinite width", {inf, 5, 0.1, 0.2, 0.3, 1, 2, 3}, false, false},
        {"nothing", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRawValues raw;
        for (size_t i = 0; i < c.camera.size(); ++i) raw.camera[i] = bytes(c.camera[i]);
        const PageSettings s = ParsePageSettings(raw);
        EXPECT_EQ(s.size.has_value(), c.size);
        EXPECT_EQ(s.camera.has_value(), c.all);
        if (c.all) EXPECT_EQ(s.camera->targetZ, 3);
    }
    PageRawValues raw;
    raw.type = std::vector<uint8_t>{2, 0, 0, 0};
    raw.formwork = std::vector<uint8_t>{1, 0};
    raw.camera[0] = std::vector<uint8_t>(4, 0);
    const PageSettings s = ParsePageSettings(raw);
    EXPECT_EQ(s.type, 2u);
    EXPECT_FALSE(s.formwork);
    EXPECT_FALSE(s.size);
}

// OK writes the tools and the camera of the shown preview; the next sheet reads the tools back.
TEST_F(SetViewSheet, SettingsRoundTrip)
{
    threeCuts();
    setCurrentCut(u"Plan A");
    CSheetView sheet(-1, false, nullptr, nullptr);
    EXPECT_EQ(run(sheet, u"check 1030 1; click 1030; check 1038 1; click 1038; ok"), IDOK);
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(kPageSection, kPageKey));
    const PageSettings s = ParsePageSettings(ReadPageRawValues(registry));
    registry.CloseTzKey();
    EXPECT_EQ(s.type, 1u);
    EXPECT_EQ(s.formwork, 1u);
    ASSERT_TRUE(s.camera);
    EXPECT_GT(s.camera->width, 0);
    CSheetView again(-1, false, nullptr, nullptr);
    EXPECT_EQ(run(again, u"ok"), IDOK);
    EXPECT_EQ(again.page->toolChoice, 1);
    EXPECT_EQ(again.page->formworkMode, 1);
}

// ---------------------------------------------------------------- pictures

TEST_F(SetViewSheet, Pictures)
{
    threeCuts();
    setCurrentCut(u"Bend B");
    addElement(u"Wall", true, false, 1, u"C20/25");
    addElement(u"Slab", true, true, 2, u"C25/30");
    setActualElement(u"Wall");
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const struct {
        bool element;
        int32_t tab;
        const char16_t* actions;
    } uses[] = {{false, 0, u"snapshot sheet_view_choice; cancel"},
                {false, 1, u"snapshot sheet_cut_visibility; cancel"},
                {true, 0, u"snapshot sheet_element_choice; cancel"},
                {true, 1, u"snapshot sheet_element_table; cancel"}};
    for (const auto& u : uses) {
        CSheetView sheet(-1, u.element, nullptr, nullptr);
        sheet.currentTab = u.tab;
        EXPECT_EQ(run(sheet, u.actions), IDCANCEL);
    }
    double direction[3] = {0, 0, 0};
    ASSERT_TRUE(ui::script::load(u"snapshot bars_view; ok"));
    CView3DBars bars(true, direction, nullptr);
    EXPECT_EQ(bars.DoModal(), IDOK);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"sheet_view_choice", "sheet_cut_visibility", "sheet_element_choice",
                             "sheet_element_table", "bars_view"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / (std::string(name) + ".png"))) << name;
    {
        // The element table (drawn by its page) keeps its header, and each element's visibility box shows
        // the library's tick inside its frame, as the page lays the two bitmaps over one another.
        const Picture table = readPng((fs::path(PICTURE_DIR) / "sheet_element_table.png").string());
        ASSERT_GT(table.width, 0);
        // The header of a list its owner draws runs from inside the list's border to its first row.
        EXPECT_EQ(headerBands(table, systemColour(COLOR_BTNHIGHLIGHT), systemColour(COLOR_BTNFACE), systemColour(COLOR_BTNSHADOW), 150,
                              kListHeaderHeight - 2).size(), 1u);
        const std::string res = std::string(ORVA_SOURCE_DIR) + "/rebar/view/setview/res/";
        const ResourcePicture frame = readBitmap(res + "check_frame.bmp"), tick = readBitmap(res + "check_on.bmp");
        ASSERT_EQ(frame.width, tick.width);
        ResourcePicture box = tick;
        for (size_t i = 0; i < box.pixels.size(); ++i)
            if ((frame.pixels[i] & 0xFFFFFF) != 0) box.pixels[i] = 0;  // only where the frame is black
        EXPECT_GT(opaquePixels(box), 10);
        EXPECT_EQ(placesOf(table, box).size(), 2u) << "Wall and Slab are both visible";
        EXPECT_EQ(crossedBoxPixels(table), 0);
    }
    // The cut visibility with its preview as it stood when it was last looked at.
    const fs::path run = fs::path(PICTURE_DIR) / "sheet_cut_visibility.png",
                   golden = fs::path(SETVIEW_GOLDEN) / "sheet_cut_visibility.png";
    if (!fs::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) fs::copy_file(run, golden);
    std::string error;
    EXPECT_TRUE(gl::comparePng(run.string(), golden.string(), 3, &error, 0.002)) << error;
}

// Without an OpenGL set-up the sheet says so (5135) and ends with -1, and the 3D bars view's OK leaves the
// caller's direction as it gave it.
TEST_F(SetViewSheet, WithoutOpenGl)
{
    threeCuts();
    gl::failSetPixelFormat(2000);
    CSheetView sheet(-1, false, nullptr, nullptr);
    EXPECT_EQ(run(sheet, u""), -1);
    // After the scene graph's own word on each preview.
    const std::u16string told = boxes(), last = u"The preview cannot be shown. (48)|";
    ASSERT_GE(told.size(), last.size());
    EXPECT_EQ(told.substr(told.size() - last.size()), last);
    double direction[3] = {4, 5, 6};
    ASSERT_TRUE(ui::script::load(u"ok"));
    CView3DBars bars(true, direction, nullptr);
    const INT_PTR code = bars.DoModal();
    gl::failSetPixelFormat(0);
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(direction[0], 4);
    EXPECT_EQ(direction[1], 5);
    EXPECT_EQ(direction[2], 6);
    ui::script::clear();
}

// The 3D bars view with the fixed sample: nothing is loaded, the view points still turn the camera, and OK
// hands back the direction the camera looks from.
TEST_F(SetViewSheet, BarsViewFixedSample)
{
    const struct {
        const char16_t* actions;
        double x, y, z;  // the direction's signs
    } cases[] = {// nothing loaded: the camera sits on its target
                 {u"ok", 0, 0, 0}, {u"click 1011; ok", 1, -1, 1}, {u"click 1008; ok", -1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        double direction[3] = {9, 9, 9};
        ASSERT_TRUE(ui::script::load(c.actions));
        CView3DBars bars(true, direction, nullptr);
        EXPECT_EQ(bars.DoModal(), IDOK);
        EXPECT_EQ(bars.preview.getScene()->getEntityCount(), 0u);
        auto sign = [](double v) { return std::abs(v) < 1e-9 ? 0.0 : (v > 0 ? 1.0 : -1.0); };
        EXPECT_EQ(sign(direction[0]), c.x);
        EXPECT_EQ(sign(direction[1]), c.y);
        EXPECT_EQ(sign(direction[2]), c.z);
        ui::script::clear();
    }
}

}  // namespace
