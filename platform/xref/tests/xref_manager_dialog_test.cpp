// The manager dialog driven by the scripted user: what the list and the tree show, the enabled buttons,
// sorting, highlighting, the layout, the actions and the results XREF sees.
#include <algorithm>
#include <map>

#include "Fixture.h"
#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "RxObjectImpl.h"
#include "OvLangResources.h"
#include "XRefManagerDialog.h"
#include "XRefModule.h"
#include "XRefOperation.h"
#include "XRefTree.h"
#include "ui/commctl.h"
#include "ui/minmax.h"
#include "ui/script.h"
#include "ui/tooltips.h"
#include "win/module.h"

namespace {

// What the dialog showed when its help button was pressed.
struct Seen {
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::pair<std::u16string, int>> items;  // tree: text, image, depth first
  // One entry for each id in kButtons, in that order, 1 for enabled. {1, 0, 1, 1, 0, 1, 1}
  // therefore means detach (second) and bind (fifth) are off.
  std::vector<int> enabled;                           // of the action buttons, attach first
  // True only if the edit is both enabled and not read-only, as either state alone stops the user
  // from typing.
  bool foundAtEditable = false;
  std::u16string foundAt, details;
  std::vector<std::u16string> selection;
  std::vector<int> columnWidths;
  std::map<int, RECT> rects;  // control id: rectangle in client coordinates
  std::u16string barTip;
  // treeShown needs the tree visible and the list hidden, so a state with both views visible
  // counts as false.
  bool treeShown = false, treeChecked = false;  // the view shown, the bar button down
  RECT client{};
  SIZE window{};
};

// The order is that of the `enabled` vectors in the tests: attach, detach, reload, unload, bind,
// open, browse for the found-at file. Moving an id here shifts the meaning of those expected
// vectors.
constexpr int kButtons[] = {10002, 10003, 10004, 10005, 10006, 10062, 10008};

// The real manager dialog with one more command: a click on button 9 runs look(), which records
// the state of the controls while the modal loop is still running. A script's "click 9" is thus a
// snapshot, and the test reads the snapshots after DoModal has returned.
class ProbedManager : public CXRefDialog {
public:
  using CXRefDialog::CXRefDialog;
  // Grows by one entry per click on button 9, so index i is the i-th "click 9" of the script.
  std::vector<Seen> seen;
  // Sizes (client width, height) the dialog takes after each look, in turn.
  std::vector<SIZE> resizes;
  // Every row is chosen after the next look (the scripted user picks one row at a time).
  bool chooseAllRows = false;

protected:
  // Records first and only then applies chooseAllRows and the next size. Their effect shows in the
  // following snapshot, not in the one just taken: with two sizes queued, snapshot 0 has the
  // initial layout, 1 the first size and 2 the second.
  void look() {
    Seen s;
    auto* list = static_cast<CListCtrl*>(GetDlgItem(10000));
    for (int row = 0; row < list->GetItemCount(); ++row) {
      std::vector<std::u16string> texts;
      for (int column = 0; column < 6; ++column)
        texts.push_back(static_cast<const char16_t*>(list->GetItemText(row, column)));
      s.rows.push_back(texts);
    }
    for (int column = 0; column < 6; ++column) s.columnWidths.push_back(list->GetColumnWidth(column));
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(10049));
    // An explicit stack gives the depth-first order. The sibling is pushed before the child, so
    // the child is popped first: a root holding B (which holds C) and PLAN comes out as root, B,
    // C, PLAN.
    std::vector<HTREEITEM> pending;
    if (HTREEITEM root = tree->GetRootItem()) pending.push_back(root);
    while (!pending.empty()) {
      HTREEITEM item = pending.back();
      pending.pop_back();
      int image = -1, selected = -1;
      tree->GetItemImage(item, image, selected);
      s.items.emplace_back(static_cast<const char16_t*>(tree->GetItemText(item)), image);
      if (HTREEITEM next = tree->GetNextSiblingItem(item)) pending.push_back(next);
      if (HTREEITEM child = tree->GetChildItem(item)) pending.push_back(child);
    }
    for (int id : kButtons) s.enabled.push_back(GetDlgItem(id)->IsWindowEnabled() ? 1 : 0);
    CWnd* edit = GetDlgItem(10007);
    // The style is tested as well because a read-only edit still reports itself as enabled.
    s.foundAtEditable = edit->IsWindowEnabled() && !(edit->GetStyle() & ES_READONLY);
    CString text;
    edit->GetWindowText(text);
    s.foundAt = static_cast<const char16_t*>(text);
    GetDlgItem(10013)->GetWindowText(text);
    s.details = static_cast<const char16_t*>(text);
    for (XRefTreeNode* node : selection()) s.selection.push_back(node->name.c_str());
    GetClientRect(&s.client);
    CRect outer;
    GetWindowRect(&outer);
    s.window = SIZE{outer.Width(), outer.Height()};
    for (int id : {10050, 10002, 10003, 10004, 10005, 10006, 10062, 10000, 10049, 10015, 10008, 10007, 10016, 10011,
                   10010, 2, 1, 12321, 9}) {
      // GetWindowRect answers in screen coordinates; the conversion makes the rectangles
      // independent of where the dialog stands on the screen.
      CRect r;
      GetDlgItem(id)->GetWindowRect(&r);
      ScreenToClient(&r);
      s.rects[id] = r;
    }
    // Reads the tip for the button the mouse was last moved onto, so a script has to hover over
    // the bar before it clicks 9.
    s.barTip = ui::toolbarTip(GetDlgItem(10050)->GetSafeHwnd());
    s.treeShown = tree->IsWindowVisible() && !list->IsWindowVisible();
    s.treeChecked = GetDlgItem(10050)->SendMessage(TB_ISBUTTONCHECKED, CButtonsBar::kTreeView) != 0;
    seen.push_back(s);
    // The exchange clears the flag as it is read, so the rows are chosen after one snapshot only
    // and later snapshots leave the user's choice alone.
    if (std::exchange(chooseAllRows, false))
      for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (!resizes.empty()) {
      const SIZE next = resizes.front();
      resizes.erase(resizes.begin());
      CRect window, client;
      GetWindowRect(&window);
      GetClientRect(&client);
      // SetWindowPos takes the outer size while `next` is a client size, so the width and height
      // of the frame, outer minus client, are added. SWP_NOMOVE makes the two zeros for the
      // position irrelevant.
      SetWindowPos(nullptr, 0, 0, next.cx + window.Width() - client.Width(), next.cy + window.Height() - client.Height(),
                   SWP_NOMOVE | SWP_NOZORDER);
    }
  }
  DECLARE_MESSAGE_MAP()
};

// Messages other than the click on button 9 go on to CXRefDialog's own map, so the probe does not
// change how the dialog reacts.
BEGIN_MESSAGE_MAP(ProbedManager, CXRefDialog)
  ON_BN_CLICKED(9, look)
END_MESSAGE_MAP()

struct Heard : OvEditorReactor {
  // The three overrides write to one list, which keeps the order of notices across the different
  // kinds of ending.
  void commandEnded(const char16_t* name) override { events.push_back(std::u16string(u"ended ") + name); }
  void commandFailed(const char16_t* name) override { events.push_back(std::u16string(u"failed ") + name); }
  void commandCancelled(const char16_t* name) override { events.push_back(std::u16string(u"cancelled ") + name); }
  std::vector<std::u16string> events;
};

// Runs the manager dialog inside the test's own process on the host's current drawing. A test
// calls begin() first, then attaches references, then runs scripts through runManager() and reads
// the results with look().
class XRefManager : public XRefCommand {
protected:
  void TearDown() override {
    // `saved` holds a handle only if begin() got the library loaded; without the check a failed
    // load would set a null resource handle.
    if (library) AfxSetResourceHandle(saved);
    tolvane::resourceLibrary() = nullptr;
    XRefCommand::TearDown();
  }
  // The host on a new drawing, with the module's resources current for the test's own copy of its code.
  void begin() {
    start();
    // The dialog class is also compiled into the test, and that copy has no resources of its own.
    // Dialog templates and texts come from the module's language library, so both the framework's
    // resource handle and the module's own pointer are set to it before a dialog is created.
    library = OvLoadAppLangResourceDLL(reinterpret_cast<HINSTANCE>(
        LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/Tolvane.orx").c_str())));
    ASSERT_NE(library, nullptr);
    // Taken before the handle is replaced, so that TearDown() can put the earlier one back.
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    tolvane::resourceLibrary() = library;
    ovedSetVar(u"RFILEDIA", 0);
  }
  // Saves the current drawing as `name` and opens it again, so that it has a file.
  void saveAs(const char* name) {
    ASSERT_EQ(run(u"SAVEAS\n" + path(name) + u"\n"), 0) << out();
  }
  OdEdCommandContext* context() { return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext(); }
  // Builds a new dialog for each call, so snapshot numbers start at 0 again, and returns the code
  // the dialog ended with. The dialog stays in the member afterwards because look() reads its
  // snapshots. `parameters` is shared by all the runs of one test.
  int runManager(const std::u16string& script, std::vector<SIZE> resizes = {}) {
    dialog = std::make_unique<ProbedManager>(context(), parameters);
    dialog->resizes = std::move(resizes);
    ui::script::clear();
    // The script has to be loaded before DoModal(), which does not return until the dialog has
    // been closed.
    EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
    const int result = int(dialog->DoModal());
    // A step the script could not carry out fails the test here even if the dialog happened to end
    // with the expected code. The log is printed to show which step it was.
    EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
    return result;
  }
  const Seen& look(size_t i) {
    // Returned for an index with no snapshot: the failure is recorded and the caller still gets a
    // valid, empty object to refer to.
    static const Seen none;
    EXPECT_LT(i, dialog->seen.size());
    return i < dialog->seen.size() ? dialog->seen[i] : none;
  }
  static std::u16string text(uint32_t id) { return XRefOperation::moduleText(id).c_str(); }
  std::vector<std::u16string> names(const Seen& s) {
    std::vector<std::u16string> out;
    for (const auto& row : s.rows) out.push_back(row[0]);
    return out;
  }
  // Returns -1 when there is no block of that name, which keeps a missing block apart from a block
  // without placements (0).
  int placements(const char16_t* name) {
    OdDbBlockTableRecordPtr record = block(name);
    if (record.isNull()) return -1;
    OdDbObjectIdArray ids;
    record->getBlockReferenceIds(ids);
    return int(ids.size());
  }
public:
  // True as soon as one placement is highlighted, false for an unknown block. Public because the
  // Watch dialog further down calls it through an XRefManager pointer.
  bool highlighted(const char16_t* name) {
    OdDbBlockTableRecordPtr record = block(name);
    OdDbObjectIdArray ids;
    if (!record.isNull()) record->getBlockReferenceIds(ids);
    for (const OdDbObjectId& id : ids)
      if (OdDbEntityPtr(id.safeOpenObject())->isHighlighted()) return true;
    return false;
  }

protected:
  // b.dwg references c.dwg (attached) and o.dwg (overlaid).
  void makeNested() {
    // b.dwg only defines the two reference blocks and places neither, which is why C later shows
    // the status of a reference without placements.
    makePlan("c.dwg");
    makePlan("o.dwg");
    OdDbDatabasePtr b = OdDbDatabase::create();
    OdDbXRefManExt::addNewXRefDefBlock(b, OdString(path("c.dwg")), OdString(u"C"), false);
    OdDbXRefManExt::addNewXRefDefBlock(b, OdString(path("o.dwg")), OdString(u"O"), true);
    odDbWriteFile(b, OdString(path("b.dwg").c_str()));
  }

  // Handed to each dialog and filled by it; a test can read the attach dialog's answers here once
  // the manager has closed.
  XRefParameters parameters;
  std::unique_ptr<ProbedManager> dialog;
  HINSTANCE library = nullptr, saved = nullptr;
};

}  // namespace

// The limit is exclusive: 1048576 bytes are still shown in kilobytes, 1048576 / 1024 = 1024.0 Kb,
// and one byte more switches to megabytes, 1.0 Mb. Below it, 1536 / 1024 gives 1.5 Kb.
TEST(XRefManagerSizes, KilobytesUpToOneMegabyteThenMegabytes) {
  const struct {
    uint64_t bytes;
    const char16_t* text;
  } cases[] = {{0, u"0.0 Kb"}, {1536, u"1.5 Kb"}, {1048576, u"1024.0 Kb"}, {1048577, u"1.0 Mb"}, {5u << 20, u"5.0 Mb"}};
  for (const auto& c : cases) EXPECT_EQ(CXRefDialog::sizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(XRefManager, WithoutReferencesOnlyAttachIsEnabledInBothViews) {
  begin();
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "xref";
  std::filesystem::create_directories(snapshots);
  // Set only around the run that takes snapshots and removed straight after it, since the
  // environment is shared by the tests that follow in this process.
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  // Each hover comes before its "click 9" because the tip is read during the snapshot. On the bar,
  // x = 5 lies on the list button and x = 30 on the tree button.
  const int result = runManager(u"snapshot xref_manager_list; hover 10050 5 5; click 9; click 10050 10048; "
                                u"snapshot xref_manager_tree; hover 10050 30 5; click 9; cancel");
  unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_EQ(result, IDCANCEL);
  for (size_t i = 0; i < 2; ++i) {
    const Seen& s = look(i);
    EXPECT_TRUE(s.rows.empty());
    // The tree is not empty without references: the root is followed by one item with a text and
    // an image (5) of its own.
    EXPECT_EQ(s.items, (std::vector<std::pair<std::u16string, int>>{{text(10049), 0}, {text(10050), 5}}));
    EXPECT_EQ(s.enabled, (std::vector<int>{1, 0, 0, 0, 0, 0, 0})) << i;
    EXPECT_FALSE(s.foundAtEditable);
  }
  // The view bar's tips, asked of the dialog as the mouse comes onto a button.
  EXPECT_EQ(look(0).barTip, text(10047));
  EXPECT_EQ(look(1).barTip, text(10048));
}

TEST_F(XRefManager, KeysOfTheBarSwitchTheView) {
  makePlan("plan.dwg");
  begin();
  attach("plan.dwg");
  // Ctrl+T and Ctrl+L are the bar's two buttons, wherever the focus is; with Shift they are no key of it.
  ASSERT_EQ(runManager(u"select 10000 0; key 10000 ctrl+t; click 9; key focus ctrl+t; click 9; key focus ctrl+l; "
                       u"click 9; key 10000 shift+ctrl+t; click 9; key 10007 ctrl+t; click 9; ok"),
            IDOK);
  const struct {
    bool tree;
  } expected[] = {{true}, {true}, {false}, {false}, {true}};
  // The second Ctrl+T must leave the tree shown, so the key selects a view and does not toggle.
  // The fourth entry stays false because Shift+Ctrl+T is ignored while the list is up.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(look(i).treeShown, expected[i].tree) << i;
    EXPECT_EQ(look(i).treeChecked, expected[i].tree) << i;
  }
  // The view's own update ran: in the tree nothing is chosen, in the list the row still is.
  EXPECT_EQ(look(0).enabled, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  // The row was chosen before the first switch; going to the tree and back has not lost it.
  EXPECT_EQ(look(2).selection, (std::vector<std::u16string>{u"PLAN"}));
}

TEST_F(XRefManager, BarTipsAreCutToTheirBuffer) {
  begin();
  const struct {
    UINT command;
    std::u16string expected;
  } cases[] = {{CButtonsBar::kListView, text(10047)}, {CButtonsBar::kTreeView, text(10048)}};
  for (const auto& c : cases) {
    // tipText() is called directly, without a dialog or a bar, so the text can be compared exactly
    // with the resource.
    NMTTDISPINFOW info{};
    CButtonsBar::tipText(c.command, &info);
    EXPECT_EQ(std::u16string(info.lpszText), c.expected);
  }
  // A text longer than the buffer keeps its first 79 characters.
  ASSERT_GT(text(10088).size(), 79u);
  NMTTDISPINFOW info{};
  CButtonsBar::tipText(10088, &info);
  EXPECT_EQ(std::u16string(info.szText), text(10088).substr(0, 79));
}

TEST_F(XRefManager, RowsAndItemsOfNestedAndRepeatedReferences) {
  makePlan("plan.dwg");
  makePlan("top.dwg");
  makeNested();
  begin();
  attach("plan.dwg");
  attach("plan.dwg", OdGePoint3d(20, 0, 0));  // a second placement: still one row
  attach("b.dwg", OdGePoint3d(40, 0, 0));
  // An overlay without placements.
  OdDbXRefManExt::addNewXRefDefBlock(db(), OdString(path("top.dwg")), OdString(u"TOP"), true);
  saveAs("sheet.dwg");
  ASSERT_EQ(runManager(u"click 9; click 10050 10048; click 9; ok"), IDOK);
  const Seen& list = look(0);
  // Nested C is listed, nested overlay O is not; the top-level overlay is.
  EXPECT_EQ(names(list), (std::vector<std::u16string>{u"B", u"C", u"PLAN", u"TOP"}));
  for (const auto& row : list.rows) {
    // Blocks without a placement of their own: the overlay, and C, which b.dwg only defines.
    EXPECT_EQ(row[1], text(row[0] == u"TOP" || row[0] == u"C" ? 10087 : 10052)) << win::utf16ToUtf8(row[0]);
    EXPECT_NE(row[2].find(u" Kb"), std::u16string::npos);
    EXPECT_FALSE(row[4].empty());
    EXPECT_EQ(row[3], text(row[0] == u"TOP" ? 10053 : 10054));
  }
  // Rows are sorted by name, so PLAN is row 2 after B and C. The path column is in capitals,
  // unlike the found-at edit, which keeps the path as it was given.
  EXPECT_EQ(list.rows[2][5], win::toUpper(path("plan.dwg")));
  // The second placement of plan.dwg adds no item here either. B, the one reference with a child,
  // has image 1; the references without children have image 2.
  EXPECT_EQ(look(1).items, (std::vector<std::pair<std::u16string, int>>{
                               {text(10049), 0}, {u"B", 1}, {u"C", 2}, {u"PLAN", 2}, {u"TOP", 2}}));
}

TEST_F(XRefManager, HeaderClicksSortAndReverse) {
  makePlan("a.dwg");
  makePlan("bb.dwg", 10.0, true);
  makePlan("c.dwg");
  begin();
  attach("bb.dwg");
  attach("a.dwg");
  attach("c.dwg");
  // A first run only measures the columns, because the click positions for the second run depend
  // on their widths.
  ASSERT_EQ(runManager(u"click 9; ok"), IDOK);
  const std::vector<int> widths = look(0).columnWidths;
  ASSERT_EQ(widths.size(), 6u);
  EXPECT_EQ(names(look(0)), (std::vector<std::u16string>{u"A", u"BB", u"C"}));
  // Column 0 again: descending; column 5 (the paths): ascending; again: descending.
  const int pathX = widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + 3;
  const std::u16string header = win::format(u"click 10000 %d 5", pathX);
  // The new dialog starts sorted by name ascending, so the first click on column 0 already
  // reverses it. A click on another column starts ascending again, and repeating that click
  // reverses it.
  ASSERT_EQ(runManager(u"click 10000 3 5; click 9; " + header + u"; click 9; " + header + u"; click 9; ok"), IDOK);
  EXPECT_EQ(names(look(0)), (std::vector<std::u16string>{u"C", u"BB", u"A"}));
  EXPECT_EQ(names(look(1)), (std::vector<std::u16string>{u"A", u"BB", u"C"}));
  EXPECT_EQ(names(look(2)), (std::vector<std::u16string>{u"C", u"BB", u"A"}));
}

TEST_F(XRefManager, ChoicesInTheTreeAndTheListEnableAndHighlight) {
  makePlan("plan.dwg");
  makeNested();
  begin();
  attach("plan.dwg");
  attach("b.dwg", OdGePoint3d(40, 0, 0));
  saveAs("sheet.dwg");
  // Tree, depth first: root, B, C (nested), PLAN.
  ASSERT_EQ(runManager(u"click 10050 10048; key 10049 home; click 9; key 10049 down; click 9; key 10049 down; "
                       u"click 9; key 10049 down; click 9; click 10050 10047; select 10000 2; click 9; ok"),
            IDOK);
  // The root stands for the drawing itself and not for a reference: selection() is empty and only
  // attach stays enabled.
  const Seen& root = look(0);
  EXPECT_EQ(root.details, text(10066));
  EXPECT_EQ(root.enabled, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(root.selection.empty());

  const Seen& b = look(1);
  EXPECT_EQ(b.enabled, (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(b.details, u"");
  EXPECT_EQ(b.foundAt, path("b.dwg"));
  EXPECT_EQ(b.selection, (std::vector<std::u16string>{u"B"}));

  const Seen& c = look(2);
  // A nested reference cannot be detached or bound on its own.
  EXPECT_EQ(c.enabled, (std::vector<int>{1, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(c.details, text(10066));

  const Seen& plan = look(3);
  EXPECT_EQ(plan.selection, (std::vector<std::u16string>{u"PLAN"}));
  // Row 2 of the sorted list B, C, PLAN. Choosing the reference there has to give the same buttons
  // as choosing it in the tree.
  const Seen& row = look(4);
  EXPECT_EQ(row.selection, (std::vector<std::u16string>{u"PLAN"}));
  EXPECT_EQ(row.enabled, (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
  // OK removes the highlights it made.
  EXPECT_FALSE(highlighted(u"PLAN"));
}

TEST_F(XRefManager, HighlightFollowsTheChosenReference) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  begin();
  attach("plan.dwg");
  attach("other.dwg", OdGePoint3d(20, 0, 0));
  // Samples the highlights at the moment OK is handled. After DoModal() it would be too late,
  // because closing the dialog removes them.
  struct Watch : ProbedManager {
    using ProbedManager::ProbedManager;
    std::vector<std::pair<bool, bool>> states;
    XRefManager* test = nullptr;
    void OnOK() override {
      // Must come before the base class call, which ends the dialog and takes the highlights away.
      states.emplace_back(test->highlighted(u"OTHER"), test->highlighted(u"PLAN"));
      CXRefDialog::OnOK();
    }
  };
  auto watch = std::make_unique<Watch>(context(), parameters);
  watch->test = this;
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"select 10000 0; ok"));
  EXPECT_EQ(watch->DoModal(), IDOK);
  ASSERT_EQ(watch->states.size(), 1u);
  // Row 0 is OTHER although PLAN was attached first, because the list is sorted by name.
  EXPECT_EQ(watch->states[0], std::make_pair(true, false));
  EXPECT_FALSE(highlighted(u"OTHER"));
}

TEST_F(XRefManager, MissingAndUnloadedReferences) {
  makePlan("plan.dwg");
  makePlan("gone.dwg");
  begin();
  attach("plan.dwg");
  attach("gone.dwg", OdGePoint3d(20, 0, 0));
  saveAs("sheet.dwg");
  // The file disappears only after it was attached and the drawing saved and opened again, so the
  // block exists and just its file is missing.
  std::filesystem::remove(dir / "gone.dwg");
  // Row 1 is PLAN, which is unloaded and then chosen again for snapshot 0. Row 0 is GONE, whose
  // file was removed, for snapshot 1.
  ASSERT_EQ(runManager(u"select 10000 1; click 10005; select 10000 1; click 9; select 10000 0; click 9; ok"), IDOK);
  const Seen& unloaded = look(0);
  EXPECT_EQ(names(unloaded), (std::vector<std::u16string>{u"GONE", u"PLAN"}));
  EXPECT_EQ(unloaded.rows[1][1], text(10061));
  EXPECT_EQ(unloaded.rows[1][2], u"");
  // Unloaded: bind is off.
  EXPECT_EQ(unloaded.enabled, (std::vector<int>{1, 1, 1, 1, 0, 1, 1}));
  const Seen& missing = look(1);
  EXPECT_EQ(missing.rows[0][1], text(10051));
  EXPECT_EQ(missing.rows[0][2], u"");
  EXPECT_EQ(missing.rows[0][4], u"");
  EXPECT_EQ(missing.details, text(10067));
  // With the file missing, detach, reload, bind and open are off. Attach, unload and browse
  // remain, browse being the way to point the reference at another file.
  EXPECT_EQ(missing.enabled, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
}

TEST_F(XRefManager, LayoutAtTwoSizesAndTheSmallestSize) {
  begin();
  // The layout is measured in the system font's average character width (low word) and height
  // (high word), so the expected values follow the font and are not fixed pixels.
  const int bx = LOWORD(GetDialogBaseUnits()), by = HIWORD(GetDialogBaseUnits());
  // Three looks for two sizes: the first shows the initial layout, and each size is applied after
  // a look and seen by the next one.
  ASSERT_EQ(runManager(u"click 9; click 9; click 9; ok", {SIZE{900, 600}, SIZE{10, 10}}), IDOK);
  for (size_t i = 0; i < 2; ++i) {
    const Seen& s = look(i);
    const int w = s.client.right, h = s.client.bottom;
    // The button widths are measured and not computed; the table below checks where the buttons
    // stand relative to the edges, given their width.
    const int bw = s.rects.at(10002).right - s.rects.at(10002).left;
    const int cw = s.rects.at(2).right - s.rects.at(2).left;
    // One and a half base units in integer arithmetic; with a height of 16 this is 240 / 10 = 24
    // pixels.
    const int row = by * 15 / 10;
    const struct {
      int id, x, y, cx, cy;
    } expected[] = {
        {10050, 2 * bx, 10, w - 16 * bx, 26},
        {10002, w - 2 * bx - bw, by * 25 / 10, bw, row},
        {10062, w - 2 * bx - bw, by * 125 / 10, bw, row},
        {10000, 2 * bx, by * 25 / 10, w - 6 * bx - bw, int(h - by * 13.1)},
        {10049, 2 * bx, by * 25 / 10, w - 6 * bx - bw, int(h - by * 13.1)},
        {10015, 2 * bx, h - by * 100 / 10, w - 4 * bx, 3 * by},
        {10008, w - 3 * bx - bw, h - by * 90 / 10, bw, row},
        {10007, 3 * bx, h - by * 90 / 10, w - 7 * bx - bw, row},
        {10010, 3 * bx, h - by * 55 / 10, w - 7 * bx - bw, row},
        {2, w - 2 * bx - cw, h - by * 25 / 10, cw, row},
        {1, w - 4 * bx - 2 * cw, h - by * 25 / 10, cw, row},
        {12321, w - 6 * bx - 3 * cw, h - by * 25 / 10, cw, row},
    };
    for (const auto& e : expected) {
      const RECT& r = s.rects.at(e.id);
      // Compared as vectors so that a failure prints position and size together.
      EXPECT_EQ((std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                (std::vector<long>{e.x, e.y, e.cx, e.cy}))
          << "size " << i << " control " << e.id;
    }
    // The name column takes 23 percent of the width, cut to whole pixels. With w = 900 and bx = 8
    // that is 772 * 0.23 = 177.56, so 177. The sum is done in float because double could cut to a
    // different pixel.
    EXPECT_EQ(s.columnWidths[0], int(float(w - 16 * bx) * 0.23f));
  }
  EXPECT_EQ(look(1).client.right, 900);
  // Made smaller than it may be, the dialog keeps 60 by 27 base units.
  EXPECT_EQ(look(2).window.cx, 60 * bx);
  EXPECT_EQ(look(2).window.cy, 27 * by);
}

namespace {

class XRefManagerActions : public XRefManager {
protected:
  std::u16string var(const char16_t* name) {
    std::u16string value;
    getSysvarManagerInterface(nullptr)->getString(name, value);
    return value;
  }
  void setVar(const char16_t* name, const std::u16string& value) {
    // The result buffer takes a pointer to writable characters, so the constant argument is
    // copied; the copy outlives the call to setVar() below.
    std::u16string text = value;
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = text.data();
    getSysvarManagerInterface(nullptr)->setVar(name, &rb);
  }
  // Sorted by x so that the comparison does not depend on the order in which the block lists its
  // references. An unknown block gives an empty vector.
  std::vector<OdGePoint3d> positions(const char16_t* name) {
    std::vector<OdGePoint3d> out;
    OdDbBlockTableRecordPtr record = block(name);
    OdDbObjectIdArray ids;
    if (!record.isNull()) record->getBlockReferenceIds(ids);
    for (const OdDbObjectId& id : ids) out.push_back(OdDbBlockReferencePtr(id.safeOpenObject())->position());
    std::sort(out.begin(), out.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) { return a.x < b.x; });
    return out;
  }
};

}  // namespace

TEST_F(XRefManagerActions, AnExistingFileTypedIntoFoundAtReplacesTheReferenceAtEveryPlacement) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  begin();
  attach("plan.dwg");
  attach("plan.dwg", OdGePoint3d(20, 0, 0));
  saveAs("sheet.dwg");
  // Tab takes the focus off the edit, which commits the text. The script has no "ok": the path
  // change itself ends the dialog with its own result code.
  const int result = runManager(u"select 10000 0; type 10007 \"" + path("other.dwg") + u"\"; key 10007 tab");
  EXPECT_EQ(result, kXrManagerPathChanged);
  EXPECT_TRUE(block(u"PLAN").isNull());
  EXPECT_EQ(positions(u"OTHER"), (std::vector<OdGePoint3d>{OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0)}));
  // The change also stores the folder of the new file, with a trailing slash, as the save path.
  EXPECT_EQ(var(u"XREFSAVEPATH"), win::utf8ToUtf16(dir.string()) + u"/");
}

// The same drawing moved to another folder keeps its block, name and placements; only its path changes.
TEST_F(XRefManagerActions, TheSameFileElsewhereKeepsTheBlockAndItsPlacements) {
  makePlan("plan.dwg");
  begin();
  attach("plan.dwg");
  attach("plan.dwg", OdGePoint3d(20, 0, 0));
  saveAs("sheet.dwg");
  std::filesystem::create_directories(dir / "moved");
  std::filesystem::copy_file(dir / "plan.dwg", dir / "moved" / "plan.dwg");
  // Comparing ids tells a block that was kept from one that was erased and created again under the
  // same name.
  const OdDbObjectId before = block(u"PLAN")->objectId();
  const std::u16string moved = path("moved/plan.dwg");
  // Here OK commits the typed path without a Tab before it, and the result is still the path
  // change and not IDOK.
  EXPECT_EQ(runManager(u"select 10000 0; type 10007 \"" + moved + u"\"; ok"), kXrManagerPathChanged);
  ASSERT_FALSE(block(u"PLAN").isNull());
  EXPECT_EQ(block(u"PLAN")->objectId(), before);
  EXPECT_EQ(std::u16string(block(u"PLAN")->pathName().c_str()), moved);
  EXPECT_EQ(positions(u"PLAN"), (std::vector<OdGePoint3d>{OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0)}));
}

TEST_F(XRefManagerActions, FoundAtEditsThatChangeNothing) {
  makePlan("plan.dwg");
  begin();
  attach("plan.dwg");
  saveAs("sheet.dwg");
  // A file that does not exist: the warning, and the old text back; OK then ends plainly.
  ASSERT_EQ(runManager(u"select 10000 0; type 10007 \"" + path("nothere.dwg") + u"\"; answer 1; key 10007 tab; "
                       u"click 9; ok"),
            IDOK);
  EXPECT_EQ(look(0).foundAt, path("plan.dwg"));
  EXPECT_EQ(std::u16string(block(u"PLAN")->pathName().c_str()), path("plan.dwg"));
  EXPECT_EQ(placements(u"PLAN"), 1);
}

TEST_F(XRefManagerActions, RenamingInTheListTakesOnlyNamesTheDrawingAccepts) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  begin();
  attach("plan.dwg");
  attach("other.dwg", OdGePoint3d(20, 0, 0));
  // The cases share one drawing and run in order. The refused and the cancelled names leave PLAN
  // in row 1 for the next case; the accepted name comes last because it changes the rows, GROUND
  // sorting before OTHER.
  const struct {
    const char16_t* typed;
    const char16_t* key;
    std::vector<std::u16string> rows;
  } cases[] = {
      {u"OTHER", u"enter", {u"OTHER", u"PLAN"}},   // taken: refused
      {u"a<b", u"enter", {u"OTHER", u"PLAN"}},     // no block name: refused
      {u"GROUND", u"esc", {u"OTHER", u"PLAN"}},    // cancelled
      {u"GROUND", u"enter", {u"GROUND", u"OTHER"}},
  };
  for (const auto& c : cases) {
    // F2 opens the edit in the row and moves the focus to it, so "focus" in the next two steps
    // means that edit and not the list.
    ASSERT_EQ(runManager(win::format(u"select 10000 1; key 10000 f2; type focus \"%s\"; key focus %s; click 9; ok",
                                     c.typed, c.key)),
              IDOK)
        << win::utf16ToUtf8(c.typed);
    EXPECT_EQ(names(look(0)), c.rows) << win::utf16ToUtf8(c.typed);
  }
  // The placement still belongs to the block after its name has changed.
  EXPECT_EQ(placements(u"GROUND"), 1);
}

TEST_F(XRefManagerActions, SearchPathEditsAndTheFolderBrowser) {
  makePlan("plan.dwg");
  begin();
  attach("plan.dwg");
  setVar(u"XLOADPATH", path("first"));
  ASSERT_EQ(var(u"XLOADPATH"), path("first"));
  // A new value is kept without a refresh: the chosen row stays chosen.
  ASSERT_EQ(runManager(u"select 10000 0; type 10010 \"" + path("second") + u"\"; key 10010 tab; click 9; ok"), IDOK);
  EXPECT_EQ(var(u"XLOADPATH"), path("second"));
  EXPECT_EQ(look(0).selection, (std::vector<std::u16string>{u"PLAN"}));
  // Emptied: the lists are filled again, without a choice.
  ASSERT_EQ(runManager(u"select 10000 0; type 10010 \"\"; key 10010 tab; click 9; ok"), IDOK);
  EXPECT_EQ(var(u"XLOADPATH"), u"");
  EXPECT_TRUE(look(0).selection.empty());
  // The folder browser appends to what the edit holds.
  setVar(u"XLOADPATH", path("first"));
  // The folder is given before the click because the browser opens during it. The result is the
  // old value, a semicolon and the new folder.
  ASSERT_EQ(runManager(u"folder \"" + path("third") + u"\"; click 10011; ok"), IDOK);
  EXPECT_EQ(var(u"XLOADPATH"), path("first") + u";" + path("third"));
}

TEST_F(XRefManagerActions, DetachReloadUnloadAndBind) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  makePlan("third.dwg");
  begin();
  attach("plan.dwg");
  attach("other.dwg", OdGePoint3d(20, 0, 0));
  attach("third.dwg", OdGePoint3d(40, 0, 0));
  saveAs("sheet.dwg");
  // Rows by name: OTHER, PLAN, THIRD.
  ASSERT_EQ(runManager(u"select 10000 2; click 10003; click 9; ok"), IDOK);
  EXPECT_TRUE(block(u"THIRD").isNull());
  EXPECT_EQ(names(look(0)), (std::vector<std::u16string>{u"OTHER", u"PLAN"}));

  // With THIRD detached, PLAN is row 1. It is chosen again before the reload, and the two
  // snapshots show its status after each step.
  ASSERT_EQ(runManager(u"select 10000 1; click 10005; click 9; select 10000 1; click 10004; click 9; ok"), IDOK);
  EXPECT_EQ(look(0).rows[1][1], text(10061));
  EXPECT_EQ(look(1).rows[1][1], text(10052));
  EXPECT_FALSE(block(u"PLAN")->isUnloaded());

  // A reference after the chosen one that is unloaded stops the bind; the message names it. The tree
  // lists OTHER before PLAN; the drawing has PLAN first, then OTHER.
  ovhost::clearOutput();
  // Row 0 is OTHER, which is unloaded first. In the tree, Home goes to the root, the first Down to
  // OTHER and the second to PLAN, so the bind is asked for PLAN alone.
  ASSERT_EQ(runManager(u"select 10000 0; click 10005; click 10050 10048; key 10049 home; key 10049 down; "
                       u"key 10049 down; expect 10004 { ok } click 10006; ok"),
            IDOK);
  EXPECT_NE(out().find("OTHER is unloaded"), std::string::npos) << out();
  EXPECT_TRUE(block(u"PLAN")->isFromExternalReference());
  // OTHER has to be loaded again, as bind is disabled for an unloaded reference and the next run
  // binds it.
  ASSERT_EQ(runManager(u"select 10000 0; click 10004; ok"), IDOK);

  // Bound as plain blocks (insert) and as references (bind).
  ASSERT_EQ(runManager(u"select 10000 0; expect 10004 { check 10046 1; ok } click 10006; ok"), IDOK);
  EXPECT_FALSE(block(u"OTHER")->isFromExternalReference());
  EXPECT_EQ(placements(u"OTHER"), 1);
}

TEST_F(XRefManagerActions, OpenLeavesFiledia) {
  makePlan("other.dwg");
  makePlan("plan.dwg");
  begin();
  attach("other.dwg");
  attach("plan.dwg");
  ovedSetVar(u"FILEDIA", 1);
  const int32_t before = ovDocManagerPtr()->documentCount();
  // Built here and not through runManager(), because chooseAllRows has to be set before the dialog
  // runs.
  dialog = std::make_unique<ProbedManager>(context(), parameters);
  dialog->chooseAllRows = true;
  ui::script::clear();
  // The "click 9" is there for its side effect: look() chooses both rows after recording, and the
  // open button then works on both.
  ASSERT_TRUE(ui::script::load(u"click 9; click 10062; ok"));
  ASSERT_EQ(dialog->DoModal(), IDOK);
  EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
  // Both drawings are open, without file dialogs; the first chosen one (OTHER) first.
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), before + 2);
  int32_t filedia = -1;
  ovedGetVar(u"FILEDIA", filedia);
  EXPECT_EQ(filedia, 1);
  // The drawing opened last is the current one, so PLAN here shows that OTHER was opened before
  // it.
  COrvaDoc* document = CastToOrvaDoc(ovDocManagerPtr()->curDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetPathName(), path("plan.dwg"));
  // The path handed to the open command must not remain, or a later open could pick it up.
  EXPECT_TRUE(OrvaSharedGlobals::GetFilePathForOpen().empty());
}

TEST_F(XRefManagerActions, FoundAtBrowseThenOkChangesThePath) {
  makePlan("plan.dwg");
  makePlan("other.dwg");
  begin();
  attach("plan.dwg");
  saveAs("sheet.dwg");
  // The file prompt reads its answer from the host's input, so the path is queued before the
  // dialog starts.
  ovhost::scriptAppend(path("other.dwg") + u"\n", u"test");
  // The snapshot lies between browsing and OK: the edit already shows the new file, and OK then
  // ends the dialog with the path change.
  EXPECT_EQ(runManager(u"select 10000 0; click 10008; click 9; ok"), kXrManagerPathChanged);
  EXPECT_EQ(look(0).foundAt, path("other.dwg"));
  EXPECT_TRUE(block(u"PLAN").isNull());
  EXPECT_EQ(placements(u"OTHER"), 1);
}

TEST_F(XRefManagerActions, DialogsReachedFromTheManager) {
  makePlan("plan.dwg");
  begin();
  attach("plan.dwg");
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "xref";
  std::filesystem::create_directories(snapshots);
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  // An "expect" block is given before the click that opens its dialog, because that click does not
  // return until the inner dialog is closed.
  const int result = runManager(
      u"select 10000 0; expect 10002 { snapshot xref_manager_attach; cancel } click 10002; "
      u"expect 10004 { snapshot xref_manager_bind; cancel } click 10006; cancel");
  unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_EQ(result, IDCANCEL);
  for (const char* name : {"xref_manager_attach", "xref_manager_bind"})
    EXPECT_TRUE(std::filesystem::exists(snapshots / (std::string(name) + ".png"))) << name;
  // Cancelling both inner dialogs and the manager leaves the one placement as it was.
  EXPECT_EQ(placements(u"PLAN"), 1);
}

TEST_F(XRefManagerActions, XrefReportsEachEnding) {
  makePlan("plan.dwg");
  begin();
  OdStaticRxObject<Heard> heard;
  ovEditorPtr()->addReactor(&heard);
  ovedSetVar(u"FILEDIA", 1);
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"ok"));
  run(u"XREF\n");
  ASSERT_TRUE(ui::script::load(u"cancel"));
  run(u"XREF\n");
  // Attach from the manager: the attach dialog's outcome is carried out by XREF.
  ASSERT_TRUE(ui::script::load(u"expect 10002 { check 10029 0; ok } click 10002"));
  // The path after the command name answers the file prompt that the attach button leads to.
  run(u"XREF\n" + path("plan.dwg") + u"\n");
  // The reactor is a local object, so it is taken off the editor before it goes out of scope.
  ovEditorPtr()->removeReactor(&heard);
  // The host's command loop reports the end of every command after XREF's own notice.
  EXPECT_EQ(heard.events, (std::vector<std::u16string>{u"failed _XREF", u"ended _XREF", u"cancelled _XREF",
                                                       u"ended _XREF", u"ended _XREF", u"ended _XREF"}));
  EXPECT_EQ(placements(u"PLAN"), 1);
}

TEST_F(XRefManagerActions, ContextEntriesOfAnotherModule) {
  makePlan("plan.dwg");
  begin();
  // "ATTACHMODE": the attach dialog at once, and the entry is gone afterwards.
  OdEdCommandContext* own = context();
  own->setArbitraryData(u"ATTACHMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(1)));
  ovhost::scriptAppend(path("plan.dwg") + u"\n", u"test");
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"expect 10002 { check 10029 0; ok }"));
  dialog = std::make_unique<ProbedManager>(own, parameters);
  // The script never touches the manager's own controls: the entry leads straight to the attach
  // dialog, whose OK ends the manager with the attach result.
  EXPECT_EQ(dialog->DoModal(), kXrManagerAttach);
  EXPECT_TRUE(own->arbitraryData(u"ATTACHMODE").isNull());
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"plan.dwg");

  // "XREFKEY" naming an object of another drawing: the dialog lists that drawing's references.
  OdDbDatabasePtr other = OdDbDatabase::create();
  OdDbXRefManExt::addNewXRefDefBlock(other, OdString(path("plan.dwg")), OdString(u"ELSEWHERE"), false);
  // The model space id serves only to name its drawing; `other` stays alive in this scope while
  // the dialog lists its references.
  own->setArbitraryData(u"XREFKEY", OdResBuf::newRb(5006, other->getModelSpaceId()));
  EXPECT_EQ(runManager(u"click 9; ok"), IDOK);
  EXPECT_EQ(names(look(0)), (std::vector<std::u16string>{u"ELSEWHERE"}));
  // Taken out once it has been used, so the next manager run shows the current drawing again.
  EXPECT_TRUE(own->arbitraryData(u"XREFKEY").isNull());
}
