// The further controls (tree, toolbar, status bar, image lists), frames, views and splitters, and the
// common dialogs, driven by the scripted user where a user would drive them.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/tooltips.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// A pane that draws one word and sums the wheel turns it gets.
class PaneView : public CView {
    // The splitter and the frame are handed RUNTIME_CLASS(PaneView) and build the object
    // themselves, so the class needs the dynamic creation macros and a constructor without
    // arguments. A class without them is refused, as CObject is in the splitter test further down.
    DECLARE_DYNCREATE(PaneView)
public:
    // Constructed minus destroyed views, shared by the whole process. TearDown expects 0, so a
    // view that outlives its window fails the test that left it behind.
    static inline int alive = 0;
    PaneView() { ++alive; }
    ~PaneView() override { --alive; }
    void OnDraw(CDC* dc) override { dc->TextOut(2, 2, u"pane", 4); }
    int wheel = 0;
    int sorts = 0;

protected:
    // Returning TRUE marks the turn as handled, so it does not travel up to the parent dialog,
    // which sums turns of its own.
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        wheel += delta;
        return TRUE;
    }
    void OnSort() { ++sorts; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PaneView, CView)
BEGIN_MESSAGE_MAP(PaneView, CView)
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_SORT, OnSort)
END_MESSAGE_MAP()

std::string narrow(const CString& s) { return win::utf16ToUtf8(s.str()); }

// A dialog whose handlers record what its controls tell it. DoDataExchange ties the members to the
// controls, OnInitDialog fills them, and the records stay in the object, so a test can still read
// them once DoModal has returned and the windows are gone.
class TreeDlg : public CDialog {
public:
    TreeDlg() : CDialog(IDD_TREE) {}
    // The tree is handed a pointer to this list, so it has to live as long as the dialog object
    // and cannot be a local of OnInitDialog.
    CImageList m_images;
    CTreeCtrl m_tree;
    CToolBarCtrl m_tools;
    CStatusBarCtrl m_status;
    CSplitterWnd m_split;

    std::vector<std::pair<std::string, UINT>> selections;  // new item's text, how
    std::vector<std::string> expanding;
    int deleted = 0;
    int sorts = 0;
    // The command that the context menu returned; 0 until one has been chosen.
    UINT menuChoice = 0;
    int wheel = 0;  // turns over controls that pass them up
    CString opened;
    // Starts as a non-null marker that is never dereferenced. The test expects nullptr here, which
    // can then come only from SetImageList's answer and not from a call that was skipped.
    CImageList* firstList = reinterpret_cast<CImageList*>(1);

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_TREE, m_tree);
        DDX_Control(dx, IDC_TOOLS, m_tools);
        DDX_Control(dx, IDC_STATUS, m_status);
    }
    BOOL OnInitDialog() override {
        // The base call runs DoDataExchange, which attaches m_tree, m_tools and m_status to their
        // windows. It must come before the first use of them below.
        CDialog::OnInitDialog();
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
        firstList = m_tree.SetImageList(&m_images, TVSIL_NORMAL);
        // The order of insertion is the order on screen: Beams, Slabs, Locked. The tests lean on
        // it, taking Slabs as the root's next sibling, and on the total of seven items, three
        // roots and four children.
        HTREEITEM beams = m_tree.InsertItem(u"Beams");
        m_tree.SetItemData(m_tree.InsertItem(u"B1", beams), 11);
        m_tree.SetItemData(m_tree.InsertItem(u"B2", beams), 12);
        HTREEITEM slabs = m_tree.InsertItem(u"Slabs");
        m_tree.InsertItem(u"S1", slabs);
        // Locked has a child so that there is something to open; the attempt is what brings
        // OnExpanding its chance to refuse.
        HTREEITEM locked = m_tree.InsertItem(u"Locked");
        m_tree.InsertItem(u"L1", locked);
        // ID_DELETE gets state 0, without TBSTATE_ENABLED, and is therefore the disabled button of
        // the script. The separator takes up an index but no image, so ID_SORT sits at index 3 and
        // shows image 2.
        TBBUTTON buttons[4] = {};
        buttons[0] = TBBUTTON{0, ID_ADD, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
        buttons[1] = TBBUTTON{1, ID_DELETE, 0, TBSTYLE_BUTTON, {}, 0, 0};
        buttons[2] = TBBUTTON{0, 0, 0, TBSTYLE_SEP, {}, 0, 0};
        buttons[3] = TBBUTTON{2, ID_SORT, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0};
        m_tools.AddButtons(4, buttons);
        // The numbers are right edges, not widths: the first part ends at 100, and -1 runs the
        // second one to the end of the bar. OnSelChanged writes into that second part.
        int parts[] = {100, -1};
        m_status.SetParts(2, parts);
        m_status.SetText(u"Ready", 0, 0);
        // A splitter of two panes beside the tree.
        m_split.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, IDC_SPLIT);
        m_split.MoveWindow(200, 20, 240, 150);
        // The left column is given 100 pixels. The right one can be given 0, because the last
        // column takes what the others and the bar leave: of 240 pixels, 100 and a bar of 6 leave
        // 134.
        m_split.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(100, 0), nullptr);
        m_split.CreateView(0, 1, RUNTIME_CLASS(PaneView), CSize(0, 0), nullptr);
        return TRUE;
    }
    // Reads the new item's text back from the tree through the handle, since the notification is
    // used here just for the handle and the cause. The cause, mouse or keyboard, is stored beside
    // the text so the test can tell a click from an arrow key.
    void OnSelChanged(NMHDR* nm, LRESULT*) {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(nm);
        CString text = m_tree.GetItemText(tv->itemNew.hItem);
        selections.emplace_back(narrow(text), tv->action);
        m_status.SetText(text, 1, 0);
    }
    // The name is recorded before the decision, so a refused item appears in the list too. A
    // nonzero result forbids the expansion, which keeps L1 hidden for good.
    void OnExpanding(NMHDR* nm, LRESULT* result) {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(nm);
        CString text = m_tree.GetItemText(tv->itemNew.hItem);
        expanding.push_back(narrow(text));
        *result = text == u"Locked";  // refused
    }
    // These arrive while the tree's window is being destroyed, so the count is complete only after
    // the dialog has closed.
    void OnDeleteItem(NMHDR*, LRESULT*) { ++deleted; }
    void OnAdd() {
        // OFN_FILEMUSTEXIST makes the dialog turn down missing.dwg and go on to the next answer.
        // The default extension completes a name typed without one, so "plan" comes back as
        // plan.dwg. After a cancel, opened stays empty.
        CFileDialog dlg(TRUE, u"dwg", nullptr, OFN_FILEMUSTEXIST, u"Drawings (*.dwg)|*.dwg||", this);
        if (dlg.DoModal() == IDOK) opened = dlg.GetPathName();
    }
    void OnSort() { ++sorts; }
    // Gets the turns made over controls that do not handle them, such as the tree; those over a
    // pane end in PaneView.
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        wheel += delta;
        return TRUE;
    }
    void OnContextMenu(CWnd*, CPoint point) {
        CMenu menu;
        // The resource is a menu bar, and the pop-up to show is its first submenu. The local CMenu
        // owns the whole menu and destroys it on leaving, after the choice has been stored.
        menu.LoadMenu(IDR_POPUP);
        // TPM_RETURNCMD hands the chosen command back as the return value and sends no WM_COMMAND.
        // OnSort therefore does not run for the menu, and sorts counts the toolbar click alone.
        menuChoice = menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, point.x, point.y, this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TreeDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnExpanding)
    ON_NOTIFY(TVN_DELETEITEM, IDC_TREE, OnDeleteItem)
    ON_COMMAND(ID_ADD, OnAdd)
    ON_COMMAND(ID_SORT, OnSort)
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class ExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script queue, the dialog answers and the message box log are global, so anything an
        // earlier test left would be taken by this one.
        ui::script::clear();
        ui::commonDialogClear();
        win::msgBoxClear();
        resources = LoadLibraryW(u"UiTestDlg.tzr");
        // A fatal failure here leaves SetUp at once, but the test framework still calls TearDown,
        // which is why TearDown checks resources before freeing it.
        ASSERT_NE(resources, nullptr) << "the test dialog library is missing";
        // The object switches the module state for as long as it lives. Held in an optional
        // member, it spans SetUp, the test and TearDown; a local would switch back at the end of
        // this function.
        state.emplace(AfxGetStaticModuleState());
        // Read after the switch, because the resource handle belongs to the current module state.
        // TearDown has to put it back before it resets state, or it would write into the other
        // module.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        windowsBefore = ui::windowCount();
        // The process number in the name keeps test runs that go on at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("ui-ext-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        AfxSetResourceHandle(previous);
        state.reset();
        // The library goes after the resource handle has stopped pointing at it.
        if (resources) FreeLibrary(resources);
        // Compared with the count from SetUp and not with 0, so windows that existed before the
        // test do no harm.
        EXPECT_EQ(ui::windowCount(), windowsBefore) << "windows were left behind";
        EXPECT_EQ(PaneView::alive, 0) << "a view was not deleted with its window";
        ui::script::clear();
        ui::commonDialogClear();
        win::msgBoxClear();
        fs::remove_all(dir);
    }
    // Joins the script's log into one text, for searching and for showing beside a failed check.
    static std::string logText() {
        std::string all;
        for (auto& l : ui::script::log()) all += l + "\n";
        return all;
    }
    std::u16string path(const char* name) const { return win::utf8ToUtf16((dir / name).string()); }
    // The temporary stream is closed at the end of the statement, so the file is on disk before a
    // dialog looks for it.
    void touch(const char* name) const { std::ofstream(dir / name) << "x"; }

    HMODULE resources = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state;
    HINSTANCE previous = nullptr;
    size_t windowsBefore = 0;
    fs::path dir;
};

TEST_F(ExtTest, ScriptedUserDrivesTreeToolbarMenuSplitterAndFileDialog) {
    touch("plan.dwg");
    TreeDlg dlg;
    // Answers are written ahead of the action that needs them: both file lines come before the
    // click that runs OnAdd, and the menu line before the right click. Those handlers do not
    // return until their dialog or menu has been answered, so a later line would come too late.
    std::u16string script = uR"(
        select 1020 "S1"      # Slabs opens through its button, then S1 is clicked
        key 1020 up           # back to Slabs
        select 1020 "L1"      # Locked refuses to open: L1 cannot be reached
        click 1021 40002      # a disabled button
        click 1021 40003      # a check button
        file "missing.dwg"    # refused: the file must exist
        file ")" + path("plan") + uR"("
        click 1021 40001
        menu 40003
        rclick 1020
        drag 1023 102 10 142 10
        wheel 0xE901 -240
        ok
    )";
    std::string error;
    // A script that does not parse must stop the test here, before a modal dialog is opened with
    // nobody to answer it.
    ASSERT_TRUE(ui::script::load(script, &error)) << error;
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();

    EXPECT_EQ(dlg.firstList, nullptr);
    using Sel = std::pair<std::string, UINT>;
    // Opening Slabs through its button does not select it, so the first entry is S1. The key then
    // moves up one row to Slabs. L1 adds nothing, as it could not be reached.
    EXPECT_EQ(dlg.selections, (std::vector<Sel>{{"S1", TVC_BYMOUSE}, {"Slabs", TVC_BYKEYBOARD}}));
    // Beams is missing because no action opened it, and Locked is present although it refused.
    EXPECT_EQ(dlg.expanding, (std::vector<std::string>{"Slabs", "Locked"}));
    EXPECT_EQ(dlg.deleted, 7) << "every item is told when the tree goes";
    EXPECT_EQ(dlg.sorts, 1) << "one toolbar click; the menu's command was returned, not sent";
    EXPECT_EQ(dlg.menuChoice, static_cast<UINT>(ID_SORT));
    EXPECT_EQ(narrow(dlg.opened), (dir / "plan.dwg").string());
    // The two are the unreachable L1 and the disabled button. The missing file is not among them:
    // it is noted in the file dialog's own log entry, checked below.
    EXPECT_EQ(ui::script::errorCount(), 2u) << logText();
    std::string log = logText();
    EXPECT_NE(log.find("button 40002 of toolbar 1021 is disabled"), std::string::npos) << log;
    EXPECT_NE(log.find("the item of tree 1020 is not shown"), std::string::npos) << log;
    auto files = ui::commonDialogLog();
    // Two answers were used up but one dialog ran. The refused answer becomes a note on that run's
    // entry, and the run still ends with ok.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].ok);
    EXPECT_NE(files[0].note.find("missing.dwg\" does not exist"), std::string::npos) << files[0].note;
}

// State read back while the dialog is open (a wait at the end keeps it up for the checks).
class TreeStateDlg : public TreeDlg {
public:
    std::function<void()> check;
    // The check runs before the base call because that call ends the dialog. Once DoModal has
    // returned, the control handles the check asks for are gone.
    void OnOK() override {
        if (check) check();
        CDialog::OnOK();
    }
};

TEST_F(ExtTest, TreeToolbarStatusAndSplitterStateAfterTheActions) {
    TreeStateDlg dlg;
    bool checked = false;
    // An ASSERT inside the lambda returns from the lambda alone, and the dialog then closes as
    // usual. The flag tells apart a check that ran from one that was not reached, which would
    // otherwise pass in silence.
    dlg.check = [&] {
        checked = true;
        CTreeCtrl& t = dlg.m_tree;
        HTREEITEM slabs = t.GetNextSiblingItem(t.GetRootItem());
        EXPECT_EQ(t.GetItemText(slabs), u"Slabs");
        EXPECT_EQ(t.GetSelectedItem(), slabs);
        EXPECT_TRUE(t.GetItemState(slabs, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_TRUE(t.GetItemState(slabs, TVIS_SELECTED) & TVIS_SELECTED);
        EXPECT_EQ(t.GetItemData(t.GetChildItem(t.GetRootItem())), 11u);
        EXPECT_EQ(t.GetCount(), 7u);
        // Handles are compared and not pointers, since the tree may answer with another CImageList
        // object wrapped around the same handle.
        CImageList* normal = t.GetImageList(TVSIL_NORMAL);
        EXPECT_EQ(normal ? normal->GetSafeHandle() : nullptr, dlg.m_images.GetSafeHandle());
        // Rows: Beams, Slabs, S1, Locked (16 pixels each); the hit test finds S1's label.
        RECT r{};
        // TRUE asks for the label's rectangle without the indent and the button, so a point just
        // inside its left edge lies on the text. S1 is the third visible row, hence the top at 2 *
        // 16 = 32.
        ASSERT_TRUE(t.GetItemRect(t.GetChildItem(slabs), &r, TRUE));
        EXPECT_EQ(r.top, 32);
        UINT flags = 0;
        EXPECT_EQ(t.HitTest(CPoint(r.left + 2, r.top + 4), &flags), t.GetChildItem(slabs));
        EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
        // The four visible rows end at 4 * 16 = 64, so a point at 100 lies below them all and
        // meets no item.
        EXPECT_EQ(t.HitTest(CPoint(2, 100), &flags), nullptr);

        EXPECT_TRUE(dlg.m_tools.IsButtonChecked(ID_SORT));
        EXPECT_FALSE(dlg.m_tools.IsButtonEnabled(ID_DELETE));
        // The separator counts as a button for indexes, so the third real button has index 3.
        EXPECT_EQ(dlg.m_tools.CommandToIndex(ID_SORT), 3);
        EXPECT_EQ(dlg.m_status.GetText(0), u"Ready");
        EXPECT_EQ(dlg.m_status.GetText(1), u"Slabs");
        // The status bar lies along the dialog's bottom, across its width.
        CRect client, bar;
        dlg.GetClientRect(&client);
        dlg.m_status.GetWindowRect(&bar);
        // GetWindowRect answers in screen coordinates, which have to be turned into the dialog's
        // own before they can be compared with its client area.
        dlg.ScreenToClient(&bar);
        EXPECT_EQ(bar, CRect(0, client.bottom - kStatusBarHeight, client.right, client.bottom));

        int current = 0, minimum = 0;
        // The drag went from x = 102 to 142. The press lay 2 pixels inside the bar, which began at
        // 100, and the column grows by the distance moved: 100 + 40 = 140.
        dlg.m_split.GetColumnInfo(0, current, minimum);
        EXPECT_EQ(current, 140) << "the bar was dragged 40 pixels to the right";
        CRect pane;
        dlg.m_split.GetPane(0, 1)->GetWindowRect(&pane);
        dlg.m_split.ScreenToClient(&pane);
        // The bar after the widened column is 6 pixels wide, so the right pane starts at 146 and
        // keeps the remaining 94 of the 240.
        EXPECT_EQ(pane, CRect(146, 0, 240, 150));
        auto* right = static_cast<PaneView*>(dlg.m_split.GetPane(0, 1));
        EXPECT_EQ(right->wheel, -240);
        EXPECT_EQ(dlg.wheel, 120) << "the tree passes the turn up; the pane kept its own";
        int row = -1, column = -1;
        EXPECT_TRUE(dlg.m_split.IsChildPane(right, &row, &column));
        EXPECT_EQ(column, 1);
        // Has the view paint itself now and returns what it drew; the one operation is the TextOut
        // of PaneView::OnDraw.
        std::vector<ui::DrawOp> ops = ui::paint(right->GetSafeHwnd());
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].text, u"pane");
    };
    std::string error;
    // The wheel lines name 0xE901, the right pane, twice, then the tree. That gives the -240
    // expected in the pane and the 120 in the dialog, and shows that neither gets the other's
    // turns. All actions here succeed, so the log must hold no errors.
    ASSERT_TRUE(ui::script::load(uR"(
        select 1020 "S1"; key 1020 up; click 1021 40003
        drag 1023 102 10 142 10; wheel 0xE901 -120; wheel 0xE901 -120; wheel 1020 120
        ok)", &error)) << error;
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
    EXPECT_TRUE(checked);
    EXPECT_EQ(ui::script::errorCount(), 0u) << logText();
}

TEST(TreeView, ProgramChangesNotifyAsTheControlDoes) {
    // Stands in for a dialog and writes down the code of each notification in order. The result 0
    // permits what is asked, since a nonzero answer would stop an expansion or a change of
    // selection.
    struct Parent : CWnd {
        std::vector<UINT> codes;
        BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override {
            auto* nm = reinterpret_cast<NMHDR*>(lp);
            codes.push_back(nm->code);
            *result = 0;
            return TRUE;
        }
    } parent;
    ASSERT_TRUE(parent.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 7));
    HTREEITEM a = tree.InsertItem(u"b-item");
    HTREEITEM c = tree.InsertItem(u"child", a);
    // TVI_SORT places the new item by its text in front of the "b-item" already there, so it
    // becomes the first root although it was inserted last.
    HTREEITEM b = tree.InsertItem(u"A-item", TVI_ROOT, TVI_SORT);
    EXPECT_EQ(tree.GetRootItem(), b) << "sorted insertion ignores case";
    // 0x7777 is no item of this tree. Insertion under it fails with null, and further down Expand
    // and DeleteItem refuse it in the same way.
    EXPECT_EQ(tree.InsertItem(u"orphan", reinterpret_cast<HTREEITEM>(0x7777)), nullptr);

    // Selecting a hidden item opens its parent (told once, as a program's first expansion), then selects.
    parent.codes.clear();
    EXPECT_TRUE(tree.SelectItem(c));
    // The parent is opened completely before the selection begins to change, so a handler of the
    // selection already finds the item visible.
    EXPECT_EQ(parent.codes, (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_SELCHANGING, TVN_SELCHANGED}));
    // Collapsing the parent of the selection moves the selection to the parent.
    EXPECT_TRUE(tree.Expand(a, TVE_COLLAPSE));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_FALSE(tree.Expand(reinterpret_cast<HTREEITEM>(0x7777), TVE_EXPAND));
    EXPECT_FALSE(tree.DeleteItem(reinterpret_cast<HTREEITEM>(0x7777)));

    // Deleting an item deletes its children first, each told; the selection goes with it.
    parent.codes.clear();
    EXPECT_TRUE(tree.DeleteItem(a));
    // One code for the child and one for the item itself. The selection ends without a
    // notification of its own, though the deleted item had it.
    EXPECT_EQ(parent.codes, (std::vector<UINT>{TVN_DELETEITEM, TVN_DELETEITEM}));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetItemText(a), u"") << "a deleted handle is no item";
    // The tree is destroyed first because the item left in it still reports its deletion to the
    // parent.
    tree.DestroyWindow();
    parent.DestroyWindow();
}

TEST(ToolTip, ToolsHitInOrderAndFollowTheRelayedMouse) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&owner));
    // The inner rectangle lies wholly within the wide one, so (15, 15) hits both and the order in
    // which the tools were added must decide.
    const CRect wide(0, 0, 50, 50), inner(10, 10, 20, 20);
    ASSERT_TRUE(tips.AddTool(&owner, u"wide", &wide, 1));
    ASSERT_TRUE(tips.AddTool(&owner, u"inner", &inner, 2));
    EXPECT_EQ(tips.GetToolCount(), 2);

    TOOLINFOW tool{};
    ASSERT_TRUE(tips.HitTest(&owner, CPoint(15, 15), &tool));
    EXPECT_EQ(tool.uId, 1u) << "the first tool added wins";
    EXPECT_EQ(std::u16string(tool.lpszText), u"wide");
    // x = 50 equals the right edge of the wide tool, and a rectangle reaches up to that edge
    // without including it. The point is outside the inner tool as well.
    EXPECT_FALSE(tips.HitTest(&owner, CPoint(50, 10), &tool)) << "right and bottom edges are outside";
    EXPECT_FALSE(tips.HitTest(&tips, CPoint(15, 15), &tool)) << "another window's point";

    MSG move{owner.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(15, 15)};
    tips.RelayEvent(&move);
    ASSERT_TRUE(tips.GetCurrentTool(&tool));
    EXPECT_EQ(tool.uId, 1u);
    // Deleting the tool under the mouse also clears the current tool. The same move, relayed
    // again, then finds the inner tool, which the wide one had hidden.
    tips.DelTool(&owner, 1);
    EXPECT_FALSE(tips.GetCurrentTool(&tool));
    tips.RelayEvent(&move);
    ASSERT_TRUE(tips.GetCurrentTool(&tool));
    EXPECT_EQ(tool.uId, 2u);
    MSG key{owner.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    tips.RelayEvent(&key);
    EXPECT_TRUE(tips.GetCurrentTool(&tool)) << "only mouse messages count";
    // One tool is left, at index 0, so index 1 is past the end.
    EXPECT_FALSE(tips.EnumTools(1, &tool));
    tips.DestroyWindow();
    owner.DestroyWindow();
}

namespace {
int g_textRequests = 0;
// A window procedure that answers a tooltip's request for text. The message is tested first,
// because lParam points to an NMHDR only with WM_NOTIFY. The text goes into the buffer inside the
// request and ends with a zero; tool 1 gets "tip 1". One digit is written, so the id has to be
// below 10.
LRESULT answeringOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        ++g_textRequests;
        const std::u16string text = u"tip " + std::u16string(1, char16_t(u'0' + request->hdr.idFrom));
        std::copy(text.begin(), text.end(), request->szText);
        request->szText[text.size()] = 0;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

// A tool whose text comes on request asks its window once as the mouse enters it and keeps the answer
// while the mouse stays; a tool with its own text asks nothing.
TEST(ToolTip, TextsOnRequestAreAskedAsTheMouseEnters) {
    // The request goes to the window the tool belongs to, so the test registers a class with its
    // own procedure instead of using a static control.
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &answeringOwner;
    type.lpszClassName = u"TipTextOwner";
    RegisterClassExW(&type);
    HWND owner = CreateWindowExW(0, u"TipTextOwner", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(CWnd::FromHandle(owner)));
    // The two areas meet at x = 50. As right edges are exclusive, that column belongs to the
    // second tool alone.
    const CRect left(0, 0, 50, 50), right(50, 0, 100, 50);
    // LPSTR_TEXTCALLBACKW takes the place of a text and tells the tooltip to ask the owner when
    // the text is needed.
    ASSERT_TRUE(tips.AddTool(CWnd::FromHandle(owner), LPSTR_TEXTCALLBACKW, &left, 1));
    ASSERT_TRUE(tips.AddTool(CWnd::FromHandle(owner), u"fixed", &right, 2));
    g_textRequests = 0;
    TOOLINFOW tool{};
    // Both positions lie in the first tool. The move to 10 enters it and causes the request; the
    // move to 20 stays inside and must find the kept answer.
    for (int x : {10, 20}) {
        MSG move{owner, WM_MOUSEMOVE, 0, MAKELPARAM(x, 10)};
        tips.RelayEvent(&move);
        ASSERT_TRUE(tips.GetCurrentTool(&tool));
        EXPECT_EQ(std::u16string(tool.lpszText), u"tip 1");
    }
    EXPECT_EQ(g_textRequests, 1) << "asked as the mouse entered, not again while it stayed";
    MSG over{owner, WM_MOUSEMOVE, 0, MAKELPARAM(60, 10)};
    tips.RelayEvent(&over);
    ASSERT_TRUE(tips.GetCurrentTool(&tool));
    EXPECT_EQ(std::u16string(tool.lpszText), u"fixed");
    EXPECT_EQ(g_textRequests, 1);
    tips.DestroyWindow();
    DestroyWindow(owner);
}

TEST(ToolTip, KeepsItsWidthAndDelays) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&owner, TTS_ALWAYSTIP));
    // The message returns the width that was in force before it, and -1 means that there was none.
    EXPECT_EQ(tips.SendMessage(TTM_SETMAXTIPWIDTH, 0, 300), -1) << "no limit before";
    EXPECT_EQ(tips.SendMessage(TTM_GETMAXTIPWIDTH), 300);
    // The automatic delay sets the others from it; a single one stays on its own.
    tips.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1500);
    // From 1500 the initial delay is the same, the reshow delay a fifth, 300, and the autopop
    // delay ten times as much, 15000.
    const struct {
        WPARAM which;
        LRESULT ms;
    } automatic[] = {{TTDT_INITIAL, 1500}, {TTDT_RESHOW, 300}, {TTDT_AUTOPOP, 15000}};
    for (const auto& d : automatic) EXPECT_EQ(tips.SendMessage(TTM_GETDELAYTIME, d.which), d.ms) << d.which;
    tips.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
    EXPECT_EQ(tips.SendMessage(TTM_GETDELAYTIME, TTDT_AUTOPOP), 2000);
    EXPECT_EQ(tips.SendMessage(TTM_GETDELAYTIME, TTDT_INITIAL), 1500);
    // Setting the automatic delay again overwrites the autopop delay of 2000 that was set on its
    // own: ten times 0 is 0.
    tips.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 0);
    EXPECT_EQ(tips.SendMessage(TTM_GETDELAYTIME, TTDT_AUTOPOP), 0);
    EXPECT_EQ(tips.SendMessage(TTM_GETDELAYTIME, 9), 0) << "no such delay";
    tips.DestroyWindow();
    owner.DestroyWindow();
}

TEST(ImageList, KeepsWhatWasAddedAndRefusesBadRequests) {
    // An image without width and a negative starting count give no list at all.
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
    EXPECT_EQ(ImageList_Create(16, 16, ILC_COLOR32, -1, 1), nullptr);

    CImageList list;
    ASSERT_TRUE(list.Create(16, 15, ILC_COLOR24 | ILC_MASK, 2, 2));
    EXPECT_FALSE(list.Create(16, 15, ILC_COLOR24, 2, 2)) << "one list per object";
    CBitmap first, second;
    first.LoadBitmap(301);
    second.LoadBitmap(302);
    // Add returns the index of the new image, so the three successful calls give 0, 1 and 2. The
    // mask colour is stored with the image and read back below.
    EXPECT_EQ(list.Add(&first, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.Add(&second, static_cast<CBitmap*>(nullptr)), 1);
    // A made-up icon handle is enough, since the test does no more than check that the same value
    // comes back from the list.
    EXPECT_EQ(list.Add(reinterpret_cast<HICON>(0x77)), 2);
    EXPECT_EQ(list.Add(static_cast<CBitmap*>(nullptr), RGB(0, 0, 0)), -1);
    EXPECT_TRUE(list.Replace(1, &first, nullptr));
    EXPECT_FALSE(list.Replace(5, &first, nullptr));
    // Index 9 lies past the three images, and the icon form of Replace answers with an index, so
    // its failure is -1 and not FALSE.
    EXPECT_EQ(list.Replace(9, reinterpret_cast<HICON>(0x78)), -1);
    EXPECT_FALSE(list.SetImageCount(0xFFFFFFFFu)) << "a count no list can hold";
    auto info = ui::imageList(list);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->cx, 16);
    EXPECT_EQ(info->cy, 15);
    // Still three: the failed additions, replacements and the refused count left the list as it
    // was.
    ASSERT_EQ(info->images.size(), 3u);
    EXPECT_EQ(info->images[0].maskColor, RGB(255, 0, 255));
    EXPECT_EQ(info->images[1].image, static_cast<HBITMAP>(first));
    EXPECT_EQ(info->images[2].icon, reinterpret_cast<HICON>(0x77));

    // Drawing records a blit of the image's size; a bad index draws nothing.
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    // The image of 16 x 15 placed at (4, 5) covers a rectangle from left 4 to bottom 5 + 15 = 20.
    // Index 3 equals the count and is refused, so a single operation is recorded.
    EXPECT_TRUE(ImageList_Draw(list, 2, dc, 4, 5, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, 3, dc, 4, 5, ILD_NORMAL));
    ReleaseDC(w, dc);
    auto ops = ui::drawing(w);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Blit);
    EXPECT_EQ(ops[0].rect.left, 4);
    EXPECT_EQ(ops[0].rect.bottom, 20);
    DestroyWindow(w);

    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(list.GetImageCount(), 0);
    // The raw handle is copied first, because DeleteImageList leaves the object without one. The
    // copy then shows that a deleted list is no longer found and takes no more images.
    HIMAGELIST gone = list.GetSafeHandle();
    EXPECT_TRUE(list.DeleteImageList());
    EXPECT_FALSE(ui::imageList(gone));
    EXPECT_EQ(ImageList_Add(gone, first, nullptr), -1);
    // Detach takes the handles away from the CBitmap objects, so their destructors do not delete
    // the bitmaps.
    first.Detach();
    second.Detach();
}

// A frame with a toolbar from a resource, a status bar of indicators and a splitter of two views.
class MainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(MainFrame)
public:
    // A frame deletes itself together with its window. This count shows the test that it happened,
    // as the test calls no delete.
    static inline int alive = 0;
    MainFrame() { ++alive; }
    ~MainFrame() override { --alive; }
    CToolBar m_bar;
    CStatusBar m_status;
    CSplitterWnd m_split;
    // The results are kept for the test to check one by one. Returning -1 for them would make the
    // whole frame fail without saying which load went wrong.
    BOOL m_loaded = FALSE, m_indicators = FALSE;

protected:
    // The base call comes first and must succeed before the bars are added. A -1 from here makes
    // the creation of the window fail, and Create then returns FALSE.
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        if (!m_bar.Create(this)) return -1;
        m_loaded = m_bar.LoadToolBar(IDR_TOOLS);
        if (!m_status.Create(this)) return -1;
        // ID_SEPARATOR makes the first pane a plain text pane that stretches. The other two take
        // their texts from string resources with the same numbers as their ids.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        m_indicators = m_status.SetIndicators(indicators, 3);
        return 0;
    }
    // Two rows in one column, the upper 150 high and the lower taking the rest. The chain stops at
    // the first step that fails, and FALSE makes the frame's creation fail too.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
        return m_split.CreateStatic(this, 2, 1) &&
               m_split.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(0, 150), context) &&
               m_split.CreateView(1, 0, RUNTIME_CLASS(PaneView), CSize(0, 0), context);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(MainFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CRect placeIn(CWnd& w, CWnd& parent) {
    // Gives a window's place in the client coordinates of another, going through screen
    // coordinates, so that expected rectangles can be written from (0, 0).
    CRect r;
    w.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

TEST_F(ExtTest, FrameLaysOutBarsAndSplitterAndFollowsItsSize) {
    // The frame is made with new because it deletes itself when its window is destroyed; a local
    // would be destroyed twice.
    auto* frame = new MainFrame;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame"));
    EXPECT_TRUE(frame->m_loaded);
    EXPECT_TRUE(frame->m_indicators);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 640, 480));
    EXPECT_EQ(placeIn(frame->m_bar, *frame), CRect(0, 0, 640, kToolbarHeight));
    EXPECT_EQ(placeIn(frame->m_status, *frame), CRect(0, 480 - kStatusBarHeight, 640, 480));
    EXPECT_EQ(placeIn(frame->m_split, *frame), CRect(0, kToolbarHeight, 640, 480 - kStatusBarHeight));
    int current = 0, minimum = 0;
    frame->m_split.GetRowInfo(1, current, minimum);
    // The lower row has what remains of 480 after the toolbar, the status bar, the 150 of the
    // upper row and the splitter's own bar.
    EXPECT_EQ(current, 480 - kToolbarHeight - kStatusBarHeight - 150 - CSplitterWnd::kSplitterBar);

    // The toolbar resource: two buttons, a separator, a third button with the next image.
    CToolBar& bar = frame->m_bar;
    ASSERT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 4);
    EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(bar.CommandToIndex(ID_SORT), 3);
    UINT id = 0, style = 0;
    int image = -1;
    bar.GetButtonInfo(3, id, style, image);
    EXPECT_EQ(id, static_cast<UINT>(ID_SORT));
    // The separator has no image, so the buttons use images 0, 1 and 2 while the last one has
    // index 3.
    EXPECT_EQ(image, 2);
    EXPECT_EQ(style, static_cast<UINT>(TBBS_BUTTON));
    // The style carries the disabled flag, and the control underneath has to show it as a disabled
    // button; both sides are read back.
    bar.SetButtonStyle(1, TBBS_BUTTON | TBBS_DISABLED);
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_DELETE));
    EXPECT_EQ(bar.GetButtonStyle(1), static_cast<UINT>(TBBS_BUTTON | TBBS_DISABLED));
    EXPECT_FALSE(bar.LoadToolBar(999)) << "a missing resource";

    // Indicators: texts from the strings, the first pane stretches to the bar's right end.
    CStatusBar& status = frame->m_status;
    EXPECT_EQ(status.GetPaneText(1), u"CAP");
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_TRUE(status.SetPaneText(0, u"Ready"));
    // The three panes have indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(status.SetPaneText(3, u"none"));
    int edges[3] = {};
    ASSERT_EQ(status.GetStatusBarCtrl().GetParts(3, edges), 3);
    EXPECT_EQ(edges[2], 640);

    // A wider frame: the bars and the last pane follow; the texts stay.
    frame->MoveWindow(0, 0, 800, 480);
    EXPECT_EQ(placeIn(status, *frame), CRect(0, 480 - kStatusBarHeight, 800, 480));
    status.GetStatusBarCtrl().GetParts(3, edges);
    EXPECT_EQ(edges[2], 800);
    EXPECT_EQ(status.GetPaneText(0), u"Ready");
    EXPECT_EQ(placeIn(*frame->m_split.GetPane(1, 0), frame->m_split).Width(), 800);

    // Dragging the bar between the rows up by 50 pixels, then below the first row's minimum.
    CSplitterWnd& split = frame->m_split;
    // Sends the mouse messages straight to the splitter, with y as the coordinate that matters; x
    // = 10 is just some point along the horizontal bar.
    auto drag = [&](int from, int to) {
        split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, from));
        split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, to));
        split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, to));
    };
    // The bar starts at 150, so 152 is on it, and a move of -50 takes the upper row from 150 to
    // 100.
    drag(152, 102);
    split.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 100);
    // The splitter holds the mouse during a drag and has to give it back on release, or later
    // clicks would go to it.
    EXPECT_EQ(GetCapture(), nullptr);
    // Gives the upper row a height of 100 and a minimum of 80. The next drag moves by 20 - 102 =
    // -82, which would leave 18, so the row stops at 80.
    split.SetRowInfo(0, 100, 80);
    drag(102, 20);
    split.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 80);
    drag(5, 60);  // not on a bar: nothing moves
    split.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 80);
    EXPECT_EQ(split.GetPane(2, 0), nullptr);
    EXPECT_FALSE(split.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(0, 0), nullptr)) << "the pane exists";

    // Destroying the frame deletes it and its views.
    frame->DestroyWindow();
    EXPECT_EQ(MainFrame::alive, 0);
}

TEST_F(ExtTest, FrameMakesTheViewOfItsContextAndPaintsItThroughOnDraw) {
    auto* frame = new CFrameWnd;
    CCreateContext context;
    // The frame builds its client view from this class. Without a context there would be no view
    // to fetch as the active one.
    context.m_pNewViewClass = RUNTIME_CLASS(PaneView);
    ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210), nullptr, nullptr, 0, &context));
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(PaneView)));
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    // The rectangle from (10, 10) to (310, 210) is 300 x 200, and the client area is that whole
    // size, since no border is taken off.
    EXPECT_EQ(placeIn(*view, *frame), CRect(0, 0, 300, 200));
    auto ops = ui::paint(view->GetSafeHwnd());
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, u"pane");
    // A command reaches the active view before the frame; one it does not handle stays with the frame.
    frame->SendMessage(WM_COMMAND, ID_SORT, 0);
    frame->SendMessage(WM_COMMAND, ID_ADD, 0);
    // ID_ADD has no handler in PaneView, so the count stays at one.
    EXPECT_EQ(static_cast<PaneView*>(view)->sorts, 1);
    frame->DestroyWindow();
}

// A frame made as a splitter pane: its own child controls, the creation context reaching its WM_CREATE.
class PaneFrame : public CFrameWnd {
    DECLARE_DYNCREATE(PaneFrame)
public:
    // Static because the splitter creates the object and the test has no hand in its construction.
    // It points at a local of the test and serves for comparing addresses, not for reading
    // through.
    static inline CCreateContext* seen = nullptr;
    static inline int alive = 0;
    PaneFrame() { ++alive; }
    ~PaneFrame() override { --alive; }
    CEdit m_edit;

protected:
    // The context that was passed to CreateView arrives as lpCreateParams. The edit control is
    // made here so that the pane has a child of its own; if that fails, -1 stops the pane's
    // creation.
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        seen = static_cast<CCreateContext*>(cs->lpCreateParams);
        return m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), this, 1000) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PaneFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(ExtTest, FramesAsSplitterPanesTakeTheCreationContext) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame"));
    // The splitter is a local and does not delete itself. Its window goes with the frame's, while
    // the two PaneFrames inside delete themselves, which the count at the end confirms.
    CSplitterWnd split;
    ASSERT_TRUE(split.CreateStatic(frame, 1, 2));
    CCreateContext context;
    ASSERT_TRUE(split.CreateView(0, 0, RUNTIME_CLASS(PaneFrame), CSize(200, 0), &context));
    EXPECT_EQ(PaneFrame::seen, &context);
    ASSERT_TRUE(split.CreateView(0, 1, RUNTIME_CLASS(PaneFrame), CSize(0, 0), &context));
    CWnd* left = split.GetPane(0, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->IsKindOf(RUNTIME_CLASS(PaneFrame)));
    EXPECT_NE(left->GetDlgItem(1000), nullptr);
    EXPECT_EQ(placeIn(*left, split).Width(), 200);
    // The scripted user reaches a pane's own controls from the frame (the first pane's first).
    std::string error;
    // Both panes hold a control with id 1000. The text must arrive in the left one, so the search
    // takes the panes in order.
    ASSERT_TRUE(ui::script::runOnWindow(frame->GetSafeHwnd(), u"type 1000 \"pier\"", &error)) << error;
    CString typed;
    static_cast<PaneFrame*>(left)->m_edit.GetWindowText(typed);
    EXPECT_EQ(typed.str(), u"pier");
    frame->DestroyWindow();
    EXPECT_EQ(PaneFrame::alive, 0);
}

// Records the mouse messages and the Ctrl key as a window that drags with the capture sees them.
struct DragSeen {
    std::vector<UINT> messages;
    WPARAM upKeys = 0, downKeys = 0;
    bool ctrlAtUp = false, ctrlAtDown = false;
    POINT up{};
};
// The window procedure has no object to write to, so the record is global and is reset for each
// case.
DragSeen g_dragSeen;
LRESULT DragSourceProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) {
        // Without the capture, the moves and the release over the other control would be sent to
        // that control and not recorded here.
        SetCapture(h);
        g_dragSeen.downKeys = wp;
        // GetKeyState sets the top bit while a key is down, which makes the value negative.
        g_dragSeen.ctrlAtDown = GetKeyState(VK_CONTROL) < 0;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) g_dragSeen.messages.push_back(msg);
    if (msg == WM_LBUTTONUP) {
        ReleaseCapture();
        g_dragSeen.upKeys = wp;
        g_dragSeen.ctrlAtUp = GetKeyState(VK_CONTROL) < 0;
        // These macros keep the sign. With the capture, a point left of the window has a negative
        // x: -180 would otherwise be read as 65356.
        g_dragSeen.up = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// A drag released in another control: the point is that control's; Ctrl, when asked, goes down after the
// press and up after the release.
TEST_F(ExtTest, ADragEndsInAnotherControlWithCtrlHeld) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DragSourceProc;
    wc.lpszClassName = u"DragSourceTest";
    RegisterClassExW(&wc);
    HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // The source starts at x = 200 in the top window and the target below at (0, 50). The target's
    // point (20, 30) is (20, 80) in the top window and so (20 - 200, 80) = (-180, 80) in the
    // source.
    HWND source = CreateWindowExW(0, u"DragSourceTest", u"", WS_CHILD | WS_VISIBLE, 200, 0, 200, 300, top,
                                  reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 50, 150, 200, top, reinterpret_cast<HMENU>(1000), nullptr,
                    nullptr);
    ASSERT_NE(source, nullptr);
    struct Case {
        const char16_t* script;
        POINT up;
        bool ctrl;
    };
    // The third case names no second control, so its end point counts in the source's own
    // coordinates and comes back unchanged.
    const Case cases[] = {{u"drag 1001 10 10 1000 20 30 ctrl", {-180, 80}, true},
                          {u"drag 1001 10 10 1000 20 30", {-180, 80}, false},
                          {u"drag 1001 10 10 40 50 ctrl", {40, 50}, true}};
    for (const Case& c : cases) {
        g_dragSeen = DragSeen();
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(top, c.script, &error)) << error;
        // The drag sends two moves between press and release, and the expected list includes both.
        EXPECT_EQ(g_dragSeen.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP}));
        EXPECT_EQ(g_dragSeen.up.x, c.up.x) << win::utf16ToUtf8(c.script);
        EXPECT_EQ(g_dragSeen.up.y, c.up.y) << win::utf16ToUtf8(c.script);
        EXPECT_EQ((g_dragSeen.upKeys & MK_CONTROL) != 0, c.ctrl);
        EXPECT_EQ(g_dragSeen.ctrlAtUp, c.ctrl);
        // The press is a plain one (Ctrl would toggle a list's row into the selection).
        EXPECT_EQ(g_dragSeen.downKeys, static_cast<WPARAM>(MK_LBUTTON));
        EXPECT_FALSE(g_dragSeen.ctrlAtDown);
        EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "Ctrl is let go after the drag";
    }
    DestroyWindow(top);
}

TEST_F(ExtTest, FrameRefusesAMissingMenuAndBadSplitters) {
    auto* frame = new CFrameWnd;
    // Menu 999 does not exist, so creation fails before there is a window.
    EXPECT_FALSE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, MAKEINTRESOURCEW(999)));
    EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
    delete frame;  // never had a window to delete it

    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr,
                              MAKEINTRESOURCEW(IDR_POPUP)));
    EXPECT_NE(frame->m_hMenuDefault, nullptr);
    CSplitterWnd split;
    // No rows, too many columns and no parent are refused one by one. The same object can still be
    // created properly afterwards.
    EXPECT_FALSE(split.CreateStatic(frame, 0, 1));
    EXPECT_FALSE(split.CreateStatic(frame, 1, 17));
    EXPECT_FALSE(split.CreateStatic(nullptr, 1, 1));
    ASSERT_TRUE(split.CreateStatic(frame, 1, 2));
    EXPECT_FALSE(split.CreateView(0, 2, RUNTIME_CLASS(PaneView), CSize(0, 0), nullptr));
    EXPECT_FALSE(split.CreateView(0, 0, RUNTIME_CLASS(CObject), CSize(0, 0), nullptr)) << "no dynamic creation";
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // 999 has no string resource. The whole call reports failure, and the text of that pane stays
    // empty.
    static const UINT missing[] = {ID_SEPARATOR, 999};
    EXPECT_FALSE(status.SetIndicators(missing, 2)) << "an indicator without its string";
    EXPECT_EQ(status.GetPaneText(1), u"");
    frame->DestroyWindow();
}

// Measures owner-drawn menu items 100 x 18 and paints each as a band.
class MenuOwner : public CWnd {
public:
    std::vector<UINT> measured;
    std::vector<std::pair<UINT, UINT>> drawn;  // item, state

protected:
    // The owner sets the size of an item before the menu is laid out. The height of 18 is what
    // places the next owner-drawn band at y = 18.
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
        measured.push_back(mis->itemID);
        mis->itemWidth = 100;
        mis->itemHeight = 18;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
        drawn.emplace_back(dis->itemID, dis->itemState);
        // The item's data is its colour, as given to AppendMenuW. FromHandle wraps the menu's
        // device context without owning it, so nothing is released here.
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, static_cast<COLORREF>(dis->itemData));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(ExtTest, MenuItemsWithBitmapsAndOwnerDrawnItems) {
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    HMENU popup = CreatePopupMenu();
    // For an owner-drawn item the last argument is not a text but a value handed to the owner in
    // itemData. The colour goes through uintptr_t to fit the pointer type.
    AppendMenuW(popup, MF_OWNERDRAW, 6510, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(RGB(255, 0, 0))));
    AppendMenuW(popup, MF_STRING, 6525, u"Plain");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_OWNERDRAW | MF_GRAYED, 6511, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(RGB(0, 0, 255))));

    // Opening the menu has the owner measure and draw its owner-drawn items, one below the other.
    ui::popupClear();
    // The answer is queued beforehand, since TrackPopupMenu does not return until the menu has
    // one.
    ui::menuPushAnswer(6510);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 6510);
    EXPECT_EQ(owner.measured, (std::vector<UINT>{6510, 6511}));
    using D = std::pair<UINT, UINT>;
    EXPECT_EQ(owner.drawn, (std::vector<D>{{6510, 0}, {6511, ODS_GRAYED}}));
    auto ops = ui::popupDrawing(0);
    // The plain item and the separator are neither measured nor drawn by the owner and add no
    // height here.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].rect.top, 18);
    EXPECT_EQ(ops[1].brushColor, RGB(0, 0, 255));
    EXPECT_TRUE(ui::drawing(owner.GetSafeHwnd()).empty()) << "the menu's picture is not the owner's";

    // Bitmaps of the resource module stand for their numbers; items take them as picture and check marks.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(resources);
    HBITMAP mark = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_MARK));
    ASSERT_NE(mark, nullptr);
    // "#400" is the text form of the resource number 400 and must give the same handle as the
    // number. "#4x" is no number and finds nothing.
    EXPECT_EQ(LoadBitmapW(module, u"#400"), mark);
    EXPECT_EQ(LoadBitmapA(module, "#400"), mark);
    EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(401)), nullptr);
    EXPECT_EQ(LoadBitmapW(module, u"#4x"), nullptr);
    EXPECT_TRUE(SetMenuItemBitmaps(popup, 1, MF_BYPOSITION, mark, mark));
    EXPECT_FALSE(SetMenuItemBitmaps(popup, 9, MF_BYPOSITION, mark, mark));
    MENUITEMINFOA set{};
    set.cbSize = sizeof set;
    // The mask says which fields are valid: set writes picture and data, while text, id and check
    // marks of the item stay as they were.
    set.fMask = MIIM_BITMAP | MIIM_DATA;
    set.hbmpItem = mark;
    set.dwItemData = 6525;
    EXPECT_TRUE(SetMenuItemInfoA(popup, 1, TRUE, &set));
    char text[16] = {};
    MENUITEMINFOA get{};
    get.cbSize = sizeof get;
    get.fMask = MIIM_CHECKMARKS | MIIM_BITMAP | MIIM_DATA | MIIM_STRING | MIIM_FTYPE | MIIM_ID;
    get.dwTypeData = text;
    // On input cch is the room in the buffer; on return it is the length of the text without its
    // terminator, 5 for "Plain".
    get.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(popup, 1, TRUE, &get));
    EXPECT_STREQ(text, "Plain");
    EXPECT_EQ(get.cch, 5u);
    EXPECT_EQ(get.wID, 6525u);
    EXPECT_EQ(get.hbmpItem, mark);
    EXPECT_EQ(get.hbmpChecked, mark);
    EXPECT_EQ(get.hbmpUnchecked, mark);
    EXPECT_EQ(get.dwItemData, 6525u);
    // Asks for the type alone, so the text buffer and the cch left from the previous call play no
    // part.
    get.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(popup, 2, TRUE, &get));
    EXPECT_TRUE(get.fType & MFT_SEPARATOR);
    EXPECT_FALSE(GetMenuItemInfoA(popup, 7, TRUE, &get));
    DestroyMenu(popup);
    owner.DestroyWindow();
    ui::popupClear();
}

// A pop-up asked for by the scripted user with a snapshot name writes its picture as it opens: one row per
// item, a separator thinner, grey text for a disabled item, a tick for a checked one.
TEST_F(ExtTest, APopUpWritesItsPictureAsItOpens) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ui-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The snapshot is written into the folder this variable names. It is unset once the menu has
    // been answered, so later tests write no pictures.
    setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    HMENU popup = CreatePopupMenu(), more = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, u"&Save");
    AppendMenuW(popup, MF_STRING, 2, u"&Open\tCtrl+O");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 3, u"Locked");
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 4, u"Shown");
    AppendMenuW(more, MF_STRING, 5, u"Other");
    // The submenu now belongs to popup, and the one DestroyMenu below takes both.
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More");
    ui::popupClear();
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(owner.GetSafeHwnd(), u"menu 2 snapshot popup-picture", &error)) << error;
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 2) << "the answer is taken as before";
    unsetenv("ORVA_UI_SNAPSHOTS");
    // When the file cannot be read, cairo returns a surface in an error state and not null, so its
    // status is checked before the pixels are used.
    cairo_surface_t* picture = cairo_image_surface_create_from_png((folder / "popup-picture.png").c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(picture), stride = cairo_image_surface_get_stride(picture);
    // Five items of 20 rows, a separator of 8 and a margin of 2 above and below make 112.
    EXPECT_EQ(cairo_image_surface_get_height(picture), 2 + 5 * 20 + 8 + 2);
    // The darkest channel in a band of rows and columns.
    auto darkest = [&](int top, int bottom, int left, int right) {
        int least = 255;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < std::min(right, width); ++x) {
                // The stride is in bytes, so it is added to the byte pointer before the cast to
                // 32-bit pixels. The top byte is left out of the comparison, which covers the
                // three colour channels.
                const uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) + y * stride)[x];
                least = std::min({least, int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)});
            }
        return least;
    };
    // The disabled item follows the margin, two rows and the separator: 2 + 40 + 8 = 50. The
    // checked one begins at 70. Columns 4 to 20 hold the tick, and the labels start at 24.
    const int row = 20, locked = 2 + 2 * row + 8, shown = locked + row;
    EXPECT_LT(darkest(2, 2 + row, 24, width - 24), 80) << "the first label is black";
    EXPECT_GT(darkest(locked, locked + row, 24, width - 24), 100) << "the disabled label is grey";
    EXPECT_LT(darkest(shown, shown + row, 4, 20), 80) << "the checked item has its tick";
    EXPECT_GT(darkest(2, 2 + row, 4, 20), 200) << "an unchecked item has none";
    cairo_surface_destroy(picture);
    DestroyMenu(popup);
    owner.DestroyWindow();
    ui::popupClear();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

class NoteOnlyDlg : public CDialog {
public:
    NoteOnlyDlg() : CDialog(IDD_CHILD) {}
    CString m_note;

protected:
    // The text moves from the control into m_note when the dialog is confirmed; after a cancel it
    // stays as it was.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_NOTE, m_note); }
};

TEST_F(ExtTest, DialogsTakeBlocksFromTheActionSourceWhenNothingIsQueued) {
    // The first block is complete. The second lacks the text that "type" needs, so it is used up
    // but refused as a whole.
    std::vector<std::vector<std::u16string>> blocks = {{u"type 1017 \"from the host\"", u"ok"}, {u"type 1017"}};
    // Hands over one block per call and returns false when none is left. It refers to the local
    // vector, so it has to be taken out again before the test ends.
    ui::script::setActionSource([&](std::vector<std::u16string>& lines) {
        if (blocks.empty()) return false;
        lines = blocks.front();
        blocks.erase(blocks.begin());
        return true;
    });
    NoteOnlyDlg first, second, third;
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.m_note, u"from the host");
    EXPECT_EQ(second.DoModal(), IDCANCEL) << "a block that does not parse";
    EXPECT_NE(logText().find("script block refused: line 1: type <id> \"text\""), std::string::npos) << logText();
    EXPECT_EQ(third.DoModal(), IDCANCEL) << "no block left";
    // Queued actions come first; the source is not asked.
    blocks = {{u"cancel"}};
    ASSERT_TRUE(ui::script::load(u"type 1017 \"queued\"; ok"));
    NoteOnlyDlg fourth;
    EXPECT_EQ(fourth.DoModal(), IDOK);
    // The block is still there, which shows that the source was not called while the queue had
    // actions.
    EXPECT_EQ(blocks.size(), 1u);
    ui::script::setActionSource(nullptr);
}

TEST_F(ExtTest, CommonDialogsTakeTheScriptedAnswers) {
    touch("old.dwg");
    std::string error;
    // At the top level the answers wait at the head of the queue until a common dialog takes them.
    ASSERT_TRUE(ui::script::load(u"file \"" + path("old") + u"\"; file \"" + path("new") +
                                     u"\"; color 10 20 30; font \"Arial\" 12 bold; folder \"C:\\\\Data\\\\Bars\\\\\"",
                                 &error)) << error;

    CFileDialog save(FALSE, u"dwg", nullptr, OFN_OVERWRITEPROMPT, u"Drawings|*.dwg||");
    // The first file answer names a file that exists, so the dialog asks before overwriting. IDNO
    // sends it on to the next answer, new, which needs no question.
    win::msgBoxPushAnswer(IDNO);  // the script's answer is not taken outside a dialog run; give it here
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(narrow(save.GetPathName()), (dir / "new.dwg").string()) << "old.dwg was not to be replaced";
    EXPECT_EQ(save.GetFileName(), u"new.dwg");
    EXPECT_EQ(save.GetFileExt(), u"dwg");
    EXPECT_EQ(save.GetFileTitle(), u"new");
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_NE(win::msgBoxLog()[0].text.find(u"old.dwg already exists"), std::u16string::npos);

    CColorDialog colour(RGB(1, 2, 3));
    EXPECT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));

    CFontDialog font;
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), u"Arial");
    // The size is in tenths of a point, so 12 points read 120. In LOGFONT it becomes a negative
    // character height in pixels: 12 * 96 / 72 = 16 at 96 dots per inch.
    EXPECT_EQ(font.GetSize(), 120);
    EXPECT_TRUE(font.IsBold());
    LOGFONTW lf{};
    font.GetCurrentFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);

    char16_t name[MAX_PATH] = {};
    BROWSEINFOW bi{};
    bi.pszDisplayName = name;
    bi.lpszTitle = u"Pick a folder";
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&bi);
    ASSERT_NE(list, nullptr);
    char16_t folder[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListW(list, folder));
    // The returned list belongs to the caller and is freed once its path has been read.
    CoTaskMemFree(list);
    // The backslashes are escaped twice, for C++ and for the script. The folder given ends with
    // one, and the path comes back without it.
    EXPECT_EQ(std::u16string(folder), u"C:\\Data\\Bars");
    EXPECT_EQ(std::u16string(name), u"Bars");

    // Nothing left: each is cancelled, and says so.
    EXPECT_EQ(CColorDialog().DoModal(), IDCANCEL);
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    auto log = ui::commonDialogLog();
    // Four answered dialogs in the order file, colour, font, folder, then the cancelled colour and
    // folder. Entry 3 is the answered folder and entry 4 the cancelled colour.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[3].title, u"Pick a folder");
    EXPECT_FALSE(log[4].ok);
    EXPECT_EQ(log[4].note, "no answer, cancelled");
}

TEST_F(ExtTest, CommonDialogsRefuseBadRequests) {
    // A buffer too small for the answer: the needed size in its first character.
    ui::CommonAnswer a;
    a.text = u"C:\\a-rather-long-name.dwg";
    ui::pushCommonAnswer(a);
    char16_t small[8] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = small;
    ofn.nMaxFile = 8;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // The path has 25 characters, so 26 are needed with the terminator, against the 8 the buffer
    // has. The caller can read that number and try again with more room.
    EXPECT_EQ(small[0], static_cast<char16_t>(a.text.size() + 1));

    // A structure size that matches no known layout is refused before the other fields count.
    ofn.lStructSize = 8;
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    EXPECT_FALSE(ChooseFontW(&cf)) << "no LOGFONT to fill";
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

    // A size outside the allowed range is refused and the next answer taken; a cancel answer cancels.
    for (int points : {72, 10}) {
        ui::CommonAnswer f;
        f.kind = ui::CommonKind::Font;
        f.text = u"Arial";
        f.points = points;
        ui::pushCommonAnswer(f);
    }
    CFontDialog font(nullptr, CF_SCREENFONTS | CF_LIMITSIZE);
    // The limits apply because of CF_LIMITSIZE. The answer of 72 is above 36 and is passed over;
    // 10 fits and reads 100 in tenths.
    font.m_cf.nSizeMin = 6;
    font.m_cf.nSizeMax = 36;
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetSize(), 100);
    ui::CommonAnswer cancel;
    cancel.kind = ui::CommonKind::Color;
    cancel.cancel = true;
    ui::pushCommonAnswer(cancel);
    CColorDialog colour(RGB(1, 2, 3));
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    // A cancelled dialog leaves the colour it was opened with.
    EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
}

}  // namespace
