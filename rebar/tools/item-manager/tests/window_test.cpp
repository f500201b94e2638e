// The window library PvReoItemManager.dll from the module folder over the plug-in and drawings of marks:
// its exports with and without a window, the tree, the lists and their columns, renumbering in place, the
// modal pick and its buffer, and the binding of the plug-in's names.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "HostScript.h"
#include "ItemManagerDlg.h"
#include "TzRegistry.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "ui/raster.h"
#include "png_reader.h"
#include "resource_pictures.h"
#include "ProcAddress.h"
#include "item_env.h"
#include "window_helpers.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/palette.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"
#include "sds.h"

namespace {

std::u16string treeText(HWND tree, HTREEITEM item) {
  char16_t text[64] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 64;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

HTREEITEM treeNext(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// The texts under the marks node, each mark followed by its sub-items in brackets.
std::string treeMarks(HWND window) {
  HWND tree = GetDlgItem(window, 2101);
  HTREEITEM root = treeNext(tree, nullptr, TVGN_ROOT);
  HTREEITEM marks = root ? treeNext(tree, root, TVGN_CHILD) : nullptr;
  std::string out;
  for (HTREEITEM m = marks ? treeNext(tree, marks, TVGN_CHILD) : nullptr; m; m = treeNext(tree, m, TVGN_NEXT)) {
    if (!out.empty()) out += " ";
    out += win::utf16ToUtf8(treeText(tree, m));
    for (HTREEITEM s = treeNext(tree, m, TVGN_CHILD); s; s = treeNext(tree, s, TVGN_NEXT))
      out += "(" + win::utf16ToUtf8(treeText(tree, s)) + ")";
  }
  return out;
}


// A free-length mark of two single bars.
void freeLengthMark(ItemDrawing& d, int32_t mark) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(d.mark(mark), OdDb::kForWrite);
  definition.object()->barFreeLengthItem = true;
  for (int i = 0; i < 2; ++i) definition.object()->appendDistVec(new YlRcDistVector(definition.object()->vertices));
  definition.object()->assertWriteEnabled();
}

// The pixels of a view's last drawing that are not its background (its corner).
size_t ViewInk(HWND view) {
  const std::optional<ui::WindowPicture> picture = ui::windowPicture(view);
  if (!picture || picture->pixels.empty()) return 0;
  size_t ink = 0;
  for (uint32_t pixel : picture->pixels) ink += pixel != picture->pixels.front();
  return ink;
}

int columnWidth(HWND window, int id, int column) {
  return static_cast<int>(SendMessageW(GetDlgItem(window, id), LVM_GETCOLUMNWIDTH, column, 0));
}

}  // namespace

TEST_F(ItemWindow, ExportsWithoutAWindowDoNothing) {
  WindowLibrary library;
  ItemRowData row{};
  row.mark = 4;
  library.at<void (*)()>("ShowManager")();
  library.at<void (*)()>("DestroyManager")();
  library.at<void (*)(const ItemRowData*)>("UpdateManager")(&row);
  library.at<void (*)(const ItemRowData*)>("UpdateManager")(nullptr);
  library.at<void (*)(int32_t)>("RemoveBarFromDlg")(4);
  library.at<void (*)(int32_t, int32_t)>("RenameBarNumber")(4, 5);
  library.at<void (*)(uint8_t)>("ChangeDwg")(1);
  library.at<void (*)(const char16_t*)>("ChangeDwgName")(u"x.dwg");
  library.at<void (*)(const char16_t*)>("ChangeDwgName")(nullptr);
  EXPECT_FALSE(library.at<bool (*)()>("IsManagerActive")());
  EXPECT_EQ(managerWindow(), nullptr);
}

// The plug-in's command opens the window on the drawing: the tree lists the marks in order, the marks
// node shows the bar list and a mark its information; the window follows a new mark, a renumbering and a
// removal; a second opening answers -1 and the plug-in's closing command takes it down.
TEST_F(ItemWindow, FollowsTheDrawingsMarks) {
  ItemDrawing d;
  d.bar(d.mark(3));
  d.mark(1);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_TRUE(library.at<bool (*)()>("IsManagerActive")());
  EXPECT_EQ(library.at<int32_t (*)(HWND)>("ManagerDlg")(nullptr), -1);
  EXPECT_EQ(managerWindow(), window);
  EXPECT_EQ(treeMarks(window), "1 3");
  act(window, u"select 2101 1");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2112)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 2122)));
  EXPECT_EQ(column0(window, 2112), "1 3");
  d.mark(2);
  EXPECT_EQ(treeMarks(window), "1 2 3");
  EXPECT_EQ(column0(window, 2112), "1 2 3");
  EXPECT_TRUE(RenameItem(3, 7));
  EXPECT_EQ(treeMarks(window), "1 2 7");
  EXPECT_EQ(column0(window, 2112), "1 2 7");
  act(window, u"select 2101 \"7\"");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2113)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 2112)));
  // Pictures of the display modes for a person to look at: the drawing, the marks, a mark.
  const fs::path pictures = fs::path(ORVA_TEST_DIR) / "ui-pictures";
  fs::create_directories(pictures);
  for (const auto& [node, name] : std::vector<std::pair<std::u16string, std::string>>{
           {u"0", "item-manager-drawing"}, {u"1", "item-manager-marks"}, {u"\"7\"", "item-manager-mark"}}) {
    act(window, (u"select 2101 " + node).c_str());
    std::string error;
    EXPECT_TRUE(ui::renderWindowPng(window, (pictures / (name + ".png")).string(), &error)) << error;
  }
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2113)));
  closeWindow();
  EXPECT_EQ(managerWindow(), nullptr);
  EXPECT_FALSE(library.at<bool (*)()>("IsManagerActive")());
}

// A chosen mark lists its segments from the plug-in, one row each with length, angle, projections and bend;
// a mark renumbered is listed again under its new number.
TEST_F(ItemWindow, AChosenMarkListsItsSegments) {
  ItemDrawing d;
  d.mark(3);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 \"3\"");
  HWND list = GetDlgItem(window, 2113);
  auto rows = [&] {
    std::string out;
    for (int row = 0, n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); row < n; ++row) {
      out += row ? " | " : "";
      for (int column = 0; column < 6; ++column) out += (column ? " " : "") + win::utf16ToUtf8(cell(list, row, column));
    }
    return out;
  };
  // The L of a 1.03 m leg along X and a 0.5 m leg up, in millimetres.
  const std::string expected = "1 1030 0.0000 1030 0 0 | 2 500 90.0000 0 500 0";
  EXPECT_EQ(rows(), expected);
  EXPECT_TRUE(RenameItem(3, 7));
  act(window, u"select 2101 \"7\"");
  EXPECT_EQ(rows(), expected);
  closeWindow();
}

// F2 in the bar list renumbers the focused row's mark through the plug-in; the row changes when the
// plug-in reports it. A number that is not positive or does not fit an Int32 changes nothing.
TEST_F(ItemWindow, RenumbersInPlaceWithF2) {
  ItemDrawing d;
  const OdDbObjectId one = d.mark(1);
  d.bar(one);
  d.mark(2);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1; cell 2112 0 0; key 2112 f2; type focus \"5\"; key focus enter");
  EXPECT_EQ(d.markOf(one), 5);
  EXPECT_EQ(column0(window, 2112), "2 5");
  EXPECT_EQ(treeMarks(window), "2 5");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 2102)));  // undo
  struct Case {
    const char16_t* typed;
  };
  for (const Case& c : {Case{u"0"}, Case{u"x4"}, Case{u"99999999999"}, Case{u"4294967297"}}) {
    act(window, (std::u16string(u"cell 2112 1 0; key 2112 f2; type focus \"") + c.typed + u"\"; key focus enter; key focus esc").c_str());
    EXPECT_EQ(d.markOf(one), 5) << win::utf16ToUtf8(c.typed);
  }
  EXPECT_EQ(column0(window, 2112), "2 5");
  // Undo takes the renumbering back.
  act(window, u"click 2102");
  EXPECT_EQ(d.markOf(one), 1);
  EXPECT_EQ(treeMarks(window), "1 2");
  closeWindow();
}

// A refused number is told, and the editor opens again with it. Enter on it, or a click on another row or
// below the rows, is the user's answer and is checked again (told again, the editor reopened, a valid
// number then taken), the other row's mark left as it was; closing the window only takes the editor's
// focus, so it drops the number without telling again, whether the window is closed by its Cancel or by
// the plug-in's command, and the mark keeps its number.
TEST_F(ItemWindow, ARefusedNumberIsToldOnEachEnterButNotAsTheWindowCloses) {
  struct Case {
    const char* name;
    const char16_t* again;  // on the reopened editor
    size_t told;            // messages then
    const char16_t* then;   // before the window closes
    int32_t one;            // the first mark's number at the end
    std::vector<int32_t> marks;
  };
  const Case cases[] = {
      {"closed by Cancel", u"", 1, u"cancel; settle", 1, {1, 2}},
      {"closed by the command", u"", 1, u"", 1, {1, 2}},
      {"Enter again", u"type focus \"0\"; key focus enter; settle", 2, u"type focus \"20\"; key focus enter; settle", 20,
       {2, 20}},
      // A click on another row ends the editor as the user's answer: told again, reopened on the same row.
      {"another row clicked", u"cell 2112 1 0; settle", 2, u"type focus \"20\"; key focus enter; settle", 20, {2, 20}},
      {"the list below its rows clicked", u"click 2112 20 200; settle", 2, u"type focus \"20\"; key focus enter; settle", 20,
       {2, 20}},
  };
  for (const Case& c : cases) {
    ItemDrawing d;
    const OdDbObjectId one = d.mark(1);
    d.mark(2);
    WindowLibrary library;
    ASSERT_NO_FATAL_FAILURE(openWindow());
    win::msgBoxClear();
    act(window, u"select 2101 1; cell 2112 0 0; key 2112 f2; type focus \"0\"; key focus enter; settle");
    ASSERT_EQ(win::msgBoxLog().size(), 1u) << c.name;
    if (*c.again) act(window, c.again);
    EXPECT_EQ(win::msgBoxLog().size(), c.told) << c.name;
    HWND editor = GetFocus();
    ASSERT_NE(editor, nullptr) << c.name;
    EXPECT_EQ(GetParent(editor), GetDlgItem(window, 2112)) << c.name << ": the editor opens again";
    if (*c.then) act(window, c.then);
    if (managerWindow()) closeWindow();
    EXPECT_EQ(managerWindow(), nullptr) << c.name;
    EXPECT_EQ(win::msgBoxLog().size(), c.told) << c.name;
    EXPECT_EQ(d.marks(), c.marks) << c.name;
    EXPECT_EQ(d.markOf(one), c.one) << c.name;
  }
}

// Typed marks and the commands the window sends the host's command line.
TEST(ItemWindowText, TypedMarksAndHostCommands) {
  struct Case {
    const char16_t* text;
    int32_t mark;
  };
  for (const Case& c : {Case{u"12", 12}, Case{u"12a", 12}, Case{u"", 0}, Case{u"a12", 0}, Case{u"2147483647", INT32_MAX},
                        Case{u"2147483648", 0}, Case{u"99999999999999999999", 0}, Case{u"-3", 0}})
    EXPECT_EQ(itemdlg::ParseTypedMark(c.text), c.mark) << win::utf16ToUtf8(c.text);
  EXPECT_EQ(HostCommandText(u"YlRcShutdownManager"), u"YlRcShutdownManager");
  EXPECT_EQ(HostCommandText(u"\x1b\x1bYLRC\n"), u"^C ^C YLRC");
  EXPECT_EQ(HostCommandText(u"A\nB\n"), u"A B");
}

// The text database's formats of the information line take the arguments in order while the kinds
// agree; anything else is shown as it stands.
TEST(ItemWindowText, DatabaseFormatsTakeTheirArgumentsSafely) {
  using A = FormatArgument;
  const std::vector<A> mark{A::integer(12), A::decimal(10), A::text(u"1530"), A::integer(3), A::text(u"B500B")};
  struct Case {
    const char16_t* format;
    const char16_t* text;
  };
  for (const Case& c : {Case{u"Mark %d: %.0f mm, %s long, %d placed, %s", u"Mark 12: 10 mm, 1530 long, 3 placed, B500B"},
                        Case{u"%5d|%-4.1f|100%%", u"   12|10.0|100%"},
                        Case{u"%s %d", u"%s 12"},                      // a text where the mark stands: shown as it stands
                        Case{u"%d %f %s %d %s %d %n", u"12 10.000000 1530 3 B500B %d %n"},  // past the arguments
                        Case{u"%", u"%"}, Case{u"", u""}})
    EXPECT_EQ(FillFormat(c.format, mark), c.text) << win::utf16ToUtf8(c.format);
  EXPECT_EQ(FillFormat(nullptr, mark), u"");
}

// The smallest-last-number message gets its number only where the wording asks for exactly one integer:
// another conversion, a second one, a length or a star would read what was never passed.
TEST(ItemWindowText, OneIntegerFormatsTakeTheNumberOthersStandAsTheyAre) {
  struct Case {
    const char16_t* format;
    const char16_t* text;
  };
  for (const Case& c : {Case{u"at least %d.", u"at least 5."}, Case{u"%i|%3d", u"%i|%3d"}, Case{u"[%-3i]", u"[5  ]"},
                        Case{u"100%% from %d", u"100% from 5"}, Case{u"%s", u"%s"}, Case{u"%f", u"%f"},
                        Case{u"%ld", u"%ld"}, Case{u"%*d", u"%*d"}, Case{u"%n", u"%n"}, Case{u"ends in %", u"ends in %"},
                        Case{u"no number", u"no number"}, Case{u"", u""}})
    EXPECT_EQ(FillOneInteger(c.format, 5), c.text) << win::utf16ToUtf8(c.format);
  EXPECT_EQ(FillOneInteger(nullptr, 5), u"");
}

// The modal pick: the buffer's mark up to its comma is selected at start; OK writes the chosen mark, at
// most the buffer's length less one and the terminator; Cancel leaves the buffer.
TEST_F(ItemWindow, ModalPickWritesTheChosenMarkIntoTheBuffer) {
  ItemDrawing d;
  for (int32_t mark : {3, 12, 123}) d.bar(d.mark(mark));
  WindowLibrary library;
  auto modal = library.at<int32_t (*)(HWND, char16_t*, int32_t, uint8_t)>("ModalManagerDlg");
  ASSERT_NE(modal, nullptr);
  struct Case {
    const char16_t* given;
    int32_t length;
    const char16_t* actions;
    int32_t result;
    const char16_t* written;
  };
  const Case cases[] = {
      {u"12,3", 20, u"ok", 1, u"12"},                               // preselected from the buffer
      {u"12,3", 20, u"cancel", 2, u"12,3"},                         // cancelled: unchanged
      {u"", 20, u"select 2101 \"123\"; ok", 1, u"123"},             // a mark of the tree
      {u"3", 3, u"select 2101 \"123\"; ok", 1, u"12"},              // two characters and the terminator
      {u"3", 20, u"select 2101 1; cell 2112 2 1; ok", 1, u"123"},   // a row of the bar list
      {u"3", 2, u"select 2101 1; cell 2112 1 1; ok", 1, u"1"},
      {u"5", 20, u"select 2101 0; ok", 2, u"5"},                    // the drawing node: OK is off
      {u"7", 20, u"select 2101 1; cell 2112 0 0; click 2112 20 200; ok", 2, u"7"},  // below the rows: OK is off
  };
  for (const Case& c : cases) {
    char16_t buffer[32] = {};
    for (int i = 0; c.given[i]; ++i) buffer[i] = c.given[i];
    buffer[c.length] = u'#';  // what lies past the buffer stays
    ASSERT_TRUE(ui::script::load(c.actions));
    EXPECT_EQ(modal(nullptr, buffer, c.length, 0), c.result) << win::utf16ToUtf8(c.actions);
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.written)) << win::utf16ToUtf8(c.actions);
    EXPECT_EQ(buffer[c.length], u'#') << win::utf16ToUtf8(c.actions);
  }
}

// The modal pick beside the open window: both follow the plug-in's updates; a second modal opening
// while one runs answers -1.
TEST_F(ItemWindow, ModalBesideModelessBothFollowUpdates) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  auto modal = library.at<int32_t (*)(HWND, char16_t*, int32_t, uint8_t)>("ModalManagerDlg");
  char16_t buffer[20] = {};
  ASSERT_TRUE(ui::script::load(u"select 2101 \"1\"; ok"));
  EXPECT_EQ(modal(nullptr, buffer, 20, 0), 1);
  EXPECT_EQ(std::u16string(buffer), u"1");
  d.mark(8);
  EXPECT_EQ(treeMarks(window), "1 8");
  closeWindow();
}

// The filter switch is kept as the window closes and answered without a window; the column widths are
// kept per list and read back at the next opening.
TEST_F(ItemWindow, KeepsItsFilterSwitchAndColumnWidths) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  auto filterActive = library.at<int32_t (*)()>("IsFilterActive");
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"check 2169 1");
  EXPECT_EQ(filterActive(), 1);
  SendMessageW(GetDlgItem(window, 2112), LVM_SETCOLUMNWIDTH, 2, 111);
  closeWindow();
  EXPECT_EQ(filterActive(), 1);
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(IsDlgButtonChecked(window, 2169), BST_CHECKED);
  EXPECT_EQ(columnWidth(window, 2112, 2), 111);
  EXPECT_EQ(columnWidth(window, 2112, 0), 60);
  act(window, u"check 2169 0");
  SendMessageW(GetDlgItem(window, 2112), LVM_SETCOLUMNWIDTH, 2, 70);
  closeWindow();
  EXPECT_EQ(filterActive(), 0);
}

// A resource library that cannot be loaded is reported at each try, and the next try, with the library
// back, loads it.
TEST_F(ItemWindow, AMissingResourceLibraryIsTriedAgain) {
  const fs::path scratch = fs::temp_directory_path() / ("orva-item-window-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::current_path(scratch);
  ItemResources resources(u"ItemRetry.tzr");
  win::msgBoxClear();
  EXPECT_FALSE(resources.load());
  EXPECT_FALSE(resources.load());
  EXPECT_EQ(win::msgBoxLog().size(), 2u);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoItemManager.tzr", scratch / "ItemRetry.tzr");
  EXPECT_TRUE(resources.load());
  EXPECT_TRUE(resources.load());
  EXPECT_EQ(win::msgBoxLog().size(), 2u);
  fs::current_path(ORVA_BIN_DIR);
  fs::remove_all(scratch);
}

// A registry whose keys cannot be opened leaves every list's columns at their default widths.
TEST_F(ItemWindow, ColumnsWithoutTheRegistryTakeTheirDefaultWidths) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  const fs::path unusable = fs::temp_directory_path() / ("orva-item-window-none-" + std::to_string(::getpid())) / "no" / "registry.db";
  win::registrySetPath(unusable.string());
  ASSERT_NO_FATAL_FAILURE(openWindow());
  struct Case {
    int list, column, width;
  };
  for (const Case& c : {Case{2112, 0, 60}, Case{2112, 1, 80}, Case{2112, 5, 60}, Case{2112, 7, 60}, Case{2122, 0, 100},
                        Case{2122, 3, 130}, Case{2113, 0, 60}, Case{2113, 5, 140}})
    EXPECT_EQ(columnWidth(window, c.list, c.column), c.width) << c.list << " " << c.column;
  closeWindow();
  SetUpTestSuite();
  std::error_code ignored;
  fs::remove_all(unusable.parent_path().parent_path(), ignored);
}

// The binding takes all 27 names or none: a module lacking the first or the last refuses, after one
// message naming it; later names are not looked up.
TEST(ItemWindowBinding, AMissingNameRefusesTheBinding) {
  struct Case {
    const char* variant;
    bool bound;
    bool named;
    bool lastBound;
  };
  for (const Case& c : {Case{"all", true, false, true}, Case{"without_last", false, true, false},
                        Case{"without_first", false, true, false}}) {
    MItemManagerArx binding;
    const std::string path = std::string(ITEM_BINDING_DIR) + "/" + c.variant + "/ItemNames.orx";
    ASSERT_TRUE(binding.setModuleName(win::utf8ToUtf16(path).c_str()));
    win::msgBoxClear();
    EXPECT_EQ(binding.bindAll(), c.bound) << c.variant;
    EXPECT_EQ(binding.SetOverwrite != nullptr, c.lastBound) << c.variant;
    if (std::string(c.variant) == "without_first") {
      EXPECT_EQ(binding.FillScene, nullptr);
    }
    if (std::string(c.variant) == "without_last") {
      EXPECT_NE(binding.SetOverwritesForItem, nullptr);
    }
    // One stop message for the missing name (its wording comes from the text database).
    const auto boxes = win::msgBoxLog();
    EXPECT_EQ(boxes.size(), c.named ? 1u : 0u) << c.variant;
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].type & 0xF0u, 16u) << c.variant;
    }
  }
}

// The switch columns of the bar list: a visibility click hides the clicked row's mark (and every selected
// row's) in 2D, the window's undo shows it again; an overwrite click switches a mark whose bars lie in a
// formwork and refuses one whose bars lie in none. Columns 1 to 5 are narrowed so that both switch
// columns lie inside the list.
TEST_F(ItemWindow, TheSwitchColumnsHideMarksAndOverwriteCounts) {
  ItemDrawing d;
  const OdDbObjectId cut = d.element(u"E1");
  d.bar(d.mark(1), cut);
  d.bar(d.mark(2));
  const double counts[] = {3};
  SetOverwritesForItem(1, counts, 1);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1");
  HWND bars = GetDlgItem(window, 2112);
  for (int column = 1; column <= 5; ++column) SendMessageW(bars, LVM_SETCOLUMNWIDTH, column, 20);
  // Column 6 from x 160, column 7 from x 220; row 0 at y 28, row 1 at y 44.
  EXPECT_EQ(cell(bars, 0, 6), u"1");
  act(window, u"click 2112 180 28");
  EXPECT_EQ(cell(bars, 0, 6), u"0");
  auto shown = [&](int32_t mark) {
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(d.definitionOf(mark).openObject());
    return !definition.isNull() && definition->get2DVisibility() == OdDb::kVisible;
  };
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  act(window, u"click 2102");
  EXPECT_TRUE(shown(1));
  EXPECT_EQ(cell(bars, 0, 6), u"1");
  // Mark 1 has a count to overwrite with in its element; mark 2 lies in no formwork.
  EXPECT_EQ(cell(bars, 0, 7), OverwriteState(1) ? u"1" : u"0");
  const bool first = OverwriteState(1);
  struct Case {
    int y;
    int32_t mark;
    bool state;
  };
  for (const Case& c : {Case{28, 1, !first}, Case{28, 1, first}, Case{44, 2, false}}) {
    act(window, (u"click 2112 230 " + win::utf8ToUtf16(std::to_string(c.y))).c_str());
    EXPECT_EQ(cell(bars, c.y == 28 ? 0 : 1, 7), c.state ? u"1" : u"0") << c.mark;
    EXPECT_EQ(OverwriteState(c.mark), c.state) << c.mark;
  }
  closeWindow();
}

// A free-length mark stands in the tree with its single bars; renumbered, they follow it.
TEST_F(ItemWindow, AFreeLengthMarkIsRenumberedWithItsSingleBars) {
  ItemDrawing d;
  d.bar(d.mark(3));
  freeLengthMark(d, 12);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(treeMarks(window), "3 12(12.1)(12.2)");
  EXPECT_TRUE(RenameItem(12, 30));
  EXPECT_EQ(treeMarks(window), "3 30(30.1)(30.2)");
  EXPECT_TRUE(RenameItem(30, 1));
  EXPECT_EQ(treeMarks(window), "1(1.1)(1.2) 3");
  closeWindow();
}

// Another drawing made current empties the window and fills it with that drawing's marks; the first one
// current again brings its marks back.
TEST_F(ItemWindow, AnotherDrawingReloadsTheWindow) {
  ItemDrawing d;
  d.bar(d.mark(1));
  d.mark(2);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(treeMarks(window), "1 2");
  {
    ItemDrawing other;
    other.mark(7);
    EXPECT_EQ(treeMarks(window), "7");
  }
  EXPECT_EQ(treeMarks(window), "1 2");
  closeWindow();
}

namespace {

// The drawing summary's one row: first and last mark, placed and unplaced marks.
std::string summaryRow(HWND window) {
  HWND list = GetDlgItem(window, 2122);
  std::string out;
  for (int column = 0; column < 4; ++column) out += (column ? " " : "") + win::utf16ToUtf8(cell(list, 0, column));
  return out;
}

// The summary as a fresh fill shows it: the marks node chosen, then the drawing again.
std::string filledSummaryRow(HWND window) {
  act(window, u"select 2101 1");
  act(window, u"select 2101 0");
  return summaryRow(window);
}

// Steps from one tree item to its neighbour, the cost of a walk over the marks.
WNDPROC g_treeProc = nullptr;
int g_siblingSteps = 0;
LRESULT countingTree(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TVM_GETNEXTITEM && (wParam == TVGN_NEXT || wParam == TVGN_PREVIOUS)) ++g_siblingSteps;
  return CallWindowProcW(g_treeProc, tree, message, wParam, lParam);
}

// Marks 1 to 200, the even ones placed. The command takes the bars of marks 2 to 40 away, places marks 3
// to 61, adds mark 250 and renumbers mark 1 to 300.
struct SummaryCommand {
  ItemDrawing* drawing = nullptr;
  std::map<int32_t, OdDbObjectId> definitions, bars;
};
SummaryCommand* g_summaryCommand = nullptr;

void changeThePlacedMarks(OdEdCommandContext*) {
  SummaryCommand& c = *g_summaryCommand;
  for (int32_t mark = 2; mark <= 40; mark += 2) OdDbObjectPtr(c.bars[mark].safeOpenObject(OdDb::kForWrite))->erase();
  for (int32_t mark = 3; mark <= 61; mark += 2) c.drawing->bar(c.definitions[mark]);
  c.drawing->mark(250);
  PvReoDbObjectPointer<YlRcBarDefinition> one(c.definitions[1], OdDb::kForWrite);
  one.object()->setNrItem(u"300", false);
}

}  // namespace

// A command over many marks with the drawing summary shown: the summary follows each row without walking
// the tree's marks, and after the command, U and REDO shows what a fresh fill of it shows.
TEST_F(ItemWindow, TheSummaryFollowsACommandOverManyMarksWithoutWalkingThem) {
  ItemDrawing d;
  SummaryCommand c;
  c.drawing = &d;
  for (int32_t mark = 1; mark <= 200; ++mark) {
    c.definitions[mark] = d.mark(mark);
    if (mark % 2 == 0) c.bars[mark] = d.bar(c.definitions[mark]);
  }
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 0");
  ASSERT_TRUE(IsWindowVisible(GetDlgItem(window, 2122)));
  EXPECT_EQ(summaryRow(window), "1 200 100 100");
  HWND tree = GetDlgItem(window, 2101);
  g_treeProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingTree)));
  g_summaryCommand = &c;
  odedRegCmds()->addCommand(u"ITEM_TEST", u"ItemTestPlacedMarks", u"ItemTestPlacedMarks", 0, &changeThePlacedMarks);

  struct Step {
    const char16_t* command;
    const char* summary;
  };
  for (const Step& step : {Step{u"ItemTestPlacedMarks", "2 300 110 91"}, Step{u"U", "1 200 100 100"},
                           Step{u"REDO", "2 300 110 91"}}) {
    g_siblingSteps = 0;
    ASSERT_TRUE(ovhost::runCommand(step.command));
    // Counted at each of the command's rows, the 200 marks would be walked about fifty times.
    EXPECT_LT(g_siblingSteps, 200) << win::utf16ToUtf8(step.command);
    EXPECT_EQ(summaryRow(window), step.summary) << win::utf16ToUtf8(step.command);
    EXPECT_EQ(filledSummaryRow(window), step.summary) << win::utf16ToUtf8(step.command);
  }
  odedRegCmds()->removeGroup(u"ITEM_TEST");
  g_summaryCommand = nullptr;
  SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_treeProc));
  closeWindow();
}

// The splitter between the tree and the right side: far left collapses the tree, past the right limit
// its edge stops 6 pixels inside the window. A window too short for the information line hides it, and
// a taller one shows it again; the lists follow the window's size.
TEST_F(ItemWindow, TheSplitterAndTheSizeKeepTheSidesInTheirLimits) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  auto rectOf = [&](int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(window, id), &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(window, &corners[0]);
    ScreenToClient(window, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  };
  auto mouse = [&](UINT message, int x, int y) { SendMessageW(window, message, 0, MAKELPARAM(x, y)); };
  RECT frame{};
  GetClientRect(window, &frame);
  struct Case {
    int to;
    int treeRight;  // -1: the tree's left edge (width 0)
  };
  for (const Case& c : {Case{3, -1}, Case{static_cast<int>(frame.right) + 50, static_cast<int>(frame.right) - 6}, Case{200, 197}}) {
    const RECT tree = rectOf(2101), bars = rectOf(2112);
    mouse(WM_LBUTTONDOWN, (tree.right + bars.left) / 2, bars.top + 10);
    mouse(WM_MOUSEMOVE, c.to, bars.top + 10);
    mouse(WM_LBUTTONUP, c.to, bars.top + 10);
    const RECT moved = rectOf(2101);
    EXPECT_EQ(moved.right, c.treeRight < 0 ? moved.left : c.treeRight) << c.to;
    EXPECT_EQ(rectOf(2112).left, frame.left + (moved.right - moved.left) + 12) << c.to;
  }
  RECT outer{};
  GetWindowRect(window, &outer);
  SetWindowPos(window, nullptr, 0, 0, 640, 60, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 2110)));
  SetWindowPos(window, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2110)));
  const RECT bars = rectOf(2112);
  EXPECT_EQ(bars.right, 700 - 6);
  EXPECT_EQ(bars.bottom, 500 - 6);
  EXPECT_EQ(rectOf(2101).bottom, 500 - 6);
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  closeWindow();
}

// The filter sheet from the window's button: diameters above 12,5 (taken as 12.5) keep mark 2 of 16 mm
// and drop mark 1 of 10; a material switch with nothing chosen restricts nothing. The choices are kept
// and applied again when the window opens next.
TEST_F(ItemWindow, TheFilterSheetFiltersTheTreeAndKeepsItsChoices) {
  ItemDrawing d;
  d.bar(d.mark(1, 0.010));
  d.bar(d.mark(2, 0.016));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(treeMarks(window), "1 2");
  act(window, u"click 2107; expect 2002 { check 2158 1; click 2160; type 2163 \"12,5\"; key 2163 tab; check 2141 1; ok }");
  EXPECT_EQ(IsDlgButtonChecked(window, 2169), BST_CHECKED);
  EXPECT_EQ(treeMarks(window), "2");
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(itemdlg::kAppName, u"CPageBars"));
    double high = 0;
    EXPECT_TRUE(ReadExactBin(registry, u"m_DiaHigh", &high, sizeof high));
    EXPECT_DOUBLE_EQ(high, 12.5);
    uint32_t choice = 0, material = 0;
    EXPECT_TRUE(registry.GetTzDword(u"m_DiaAll", &choice));
    EXPECT_TRUE(registry.GetTzDword(u"m_Class", &material));
    EXPECT_EQ(choice, 1u);
    EXPECT_EQ(material, 1u);
    registry.CloseTzKey();
  }
  closeWindow();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(treeMarks(window), "2");
  // Cancel changes nothing; the switch off lists every mark again.
  act(window, u"click 2107; expect 2002 { check 2158 0; cancel }");
  EXPECT_EQ(treeMarks(window), "2");
  act(window, u"check 2169 0");
  EXPECT_EQ(treeMarks(window), "1 2");
  closeWindow();
}

// The chosen values of a category: the first one added takes the placeholder's place and filters; the
// last one removed brings the placeholder back, and the category restricts nothing although its switch
// is on.
TEST_F(ItemWindow, TheFilterSheetsChosenValues) {
  ItemDrawing d;
  d.bar(d.mark(1, 0.01, u"B500A"));
  d.bar(d.mark(2, 0.01, u"B500B"));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"click 2107; expect 2002 { check 2158 0; check 2141 1; select 2144 \"B500B\"; click 2146; click 2146; ok }");
  EXPECT_EQ(treeMarks(window), "2");
  act(window, u"click 2107; expect 2002 { select 2145 \"B500B\"; click 2147; ok }");
  EXPECT_EQ(treeMarks(window), "1 2");
  act(window, u"click 2107; expect 2002 { check 2141 0; ok }");
  act(window, u"check 2169 0");
  closeWindow();
}

// Help of the window and of the filter sheet: their topics in the help file of the folder TZRCHLP names.
TEST_F(ItemWindow, HelpOpensTheWindowsAndTheSheetsTopics) {
  ItemDrawing d;
  d.bar(d.mark(1));
  HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  ASSERT_NE(control, nullptr);
  GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
  const std::u16string bin = win::utf8ToUtf16(ORVA_BIN_DIR);
  SetEnvironmentVariableW(u"TZRCHLP", bin.c_str());
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"click 2132; click 2107; expect 2002 { click 2132; cancel }");
  SetEnvironmentVariableW(u"TZRCHLP", nullptr);
  ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 2u);
  EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0)),
            bin + u"\\DOZIZUduziDI.rur::/items/item_manager.htm");
  EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(1)),
            bin + u"\\DOZIZUduziDI.rur::/items/item_filter.htm");
  closeWindow();
  FreeLibrary(control);
}

// The remove button, enabled while the marks are shown in the tree: with every mark placed it tells that
// there is nothing to remove.
TEST_F(ItemWindow, RemoveWithEveryMarkPlacedTellsThereIsNothingToRemove) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 \"1\"");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 2103)));
  win::msgBoxClear();
  act(window, u"click 2103");
  const auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type & 0xF0u, 0x30u);
  d.mark(2);  // a mark without placed bars: the remove dialog opens instead (and is cancelled)
  win::msgBoxClear();
  act(window, u"click 2103");
  EXPECT_TRUE(win::msgBoxLog().empty());
  closeWindow();
}

namespace {
std::string selectedRows(HWND list) {
  std::string out;
  for (int row = -1; (row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;)
    out += (out.empty() ? "" : " ") + win::utf16ToUtf8(cell(list, row, 0));
  return out;
}
}  // namespace

// The select button hands the pick to the drawing and the window comes back: over the bar list the rows
// of the selected entities' marks come selected and a cancelled selection gives back the rows selected
// before; over a mark a cancelled pick leaves the tree's mark. The close command is enabled again after.
TEST_F(ItemWindow, SelectInTheDrawingSelectsThePickedMarks) {
  ItemDrawing d;
  d.bar(d.mark(1));
  d.mark(2);
  d.bar(d.mark(3));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND list = GetDlgItem(window, 2112);
  act(window, u"select 2101 1; cell 2112 1 0");
  EXPECT_EQ(selectedRows(list), "2");
  struct Case {
    const char16_t* answer;
    const char* rows;
  } cases[] = {{u"<ESC>\n", "2"}, {u"ALL\n\n", "1 3"}};
  for (const Case& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answer);
    act(window, u"click 2111");
    EXPECT_EQ(selectedRows(list), c.rows) << Narrow(c.answer);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  }
  act(window, u"select 2101 \"2\"");
  ovhost::scriptClear();
  ovhost::scriptAppend(u"<ESC>\n");
  act(window, u"click 2111");
  HWND tree = GetDlgItem(window, 2101);
  EXPECT_EQ(Narrow(treeText(tree, treeNext(tree, nullptr, TVGN_CARET)).c_str()), "2");
  ovhost::scriptClear();
  closeWindow();
}

// Header clicks sort the bar list: marks and decimals descend at the first click, texts ascend, the
// overwrite column keeps the order; the next change of a mark puts the rows in mark order again.
TEST_F(ItemWindow, HeaderClicksSortTheBarList) {
  ItemDrawing d;
  d.mark(1, 0.012, u"B500B", u"B;x");
  d.mark(2, 0.008, u"B500B", u"C;x");
  d.mark(3, 0.010, u"B500B", u"A;x");
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1");
  ASSERT_EQ(column0(window, 2112), "1 2 3");
  auto clickHeader = [&](int column) {
    int x = 4;
    for (int c = 0; c < column; ++c) x += columnWidth(window, 2112, c);
    act(window, (u"click 2112 " + win::utf8ToUtf16(std::to_string(x)) + u" 5").c_str());
  };
  struct Case {
    int column;
    const char* marks;
  } cases[] = {{0, "3 2 1"}, {0, "1 2 3"}, {3, "1 3 2"}, {2, "3 1 2"}, {2, "2 1 3"}, {7, "2 1 3"}};
  for (const Case& c : cases) {
    clickHeader(c.column);
    EXPECT_EQ(column0(window, 2112), c.marks) << c.column;
  }
  d.mark(4);
  EXPECT_EQ(column0(window, 2112), "1 2 3 4");
  EXPECT_TRUE(RenameItem(2, 7));
  EXPECT_EQ(column0(window, 2112), "1 3 4 7");
  closeWindow();
}

// Properties hand the marks of what is shown to the edit plug-in, reached by name without a message of its
// own (the edit dialog library's sheet opens and, without a steel table here, tells only that its steel
// lists stay empty); the button is back on afterwards, also after requests posted to the window for its
// codes, a mark without definition and a bar list without a selected row.
TEST_F(ItemWindow, PropertiesGoToTheEditPlugIn) {
  ItemDrawing d;
  d.bar(d.mark(1));
  d.mark(2);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 \"2\"");
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window, 2104)));
  win::msgBoxClear();
  act(window, u"click 2104");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 2104)));
  for (LPARAM code : {LPARAM(99), LPARAM(-1), LPARAM(-2), LPARAM(2)}) {
    PostMessageW(window, CManagerDlg::kPropertyRequest, 0, code);
    act(window, u"wait 1");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 2104))) << code;
  }
  act(window, u"select 2101 1");
  PostMessageW(window, CManagerDlg::kPropertyRequest, 0, -3);
  act(window, u"wait 1");
  for (const auto& box : win::msgBoxLog()) EXPECT_EQ(box.type, UINT(MB_ICONEXCLAMATION));
  closeWindow();
}

// The icon buttons' tips: a mouse move over a button, as the message loop hands it to the window, makes
// that button's tool current with its text asked for from the text database; elsewhere no tool is current.
TEST_F(ItemWindow, TheIconButtonsTellTheirTips) {
  ItemDrawing d;
  d.mark(1);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND tips = nullptr;
  for (HWND h : ui::ownedWindows(window)) {
    char16_t name[64] = {};
    GetClassNameW(h, name, 64);
    if (std::u16string(name) == u"tooltips_class32") tips = h;
  }
  ASSERT_NE(tips, nullptr);
  auto tipOver = [&](int control) {
    PostMessageW(GetDlgItem(window, control), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    act(window, u"wait 1");
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    if (!SendMessageW(tips, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return std::string("none");
    return std::to_string(info.uId) + " " + Narrow(info.lpszText);
  };
  struct Case {
    int control;
    int tool;
    int32_t text;
  } cases[] = {{2102, 10000, 5835}, {2108, 10001, 5836}, {2103, 10002, 5837},
               {2104, 10003, 5838}, {2169, 10004, 5839}, {2107, 10005, 5859}};
  for (const Case& c : cases) {
    // The text database's wording (empty where the test run has none).
    const std::string text = Narrow(itemdlg::LoadItemText(c.text));
    EXPECT_EQ(tipOver(c.control), std::to_string(c.tool) + " " + text) << c.control;
  }
  EXPECT_EQ(tipOver(2101), "none");
  closeWindow();
}

// The window hooks the thread's messages while it is open and takes the hook away when it closes; the keys
// still reach the bar list once (F2 renumbers). It answers its private query with 1.
TEST_F(ItemWindow, TheMessageHookLastsAsLongAsTheWindows) {
  ItemDrawing d;
  d.mark(1);
  const size_t before = ui::messageHookCount();
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(ui::messageHookCount(), before + 1);
  EXPECT_EQ(SendMessageW(window, CManagerDlg::kPresenceQuery, 0, 0), 1);
  act(window, u"select 2101 1; cell 2112 0 0; key 2112 f2; type focus \"4\"; key focus enter");
  EXPECT_EQ(column0(window, 2112), "4");
  closeWindow();
  EXPECT_EQ(ui::messageHookCount(), before);
}

namespace {

// The marks the four small views show ("1 2 3 4", 0 for an empty view) and which are highlighted ("--*-").
std::string quadMarks(HWND window) {
  std::string out;
  for (int id = 2115; id <= 2118; ++id) {
    auto* view = static_cast<CViewGL*>(CWnd::FromHandlePermanent(GetDlgItem(window, id)));
    out += (id > 2115 ? " " : "") + (view ? std::to_string(view->GetMark()) : std::string("?"));
  }
  return out;
}

std::string quadHighlights(HWND window) {
  std::string out;
  for (int id = 2115; id <= 2118; ++id) {
    auto* view = static_cast<CViewGL*>(CWnd::FromHandlePermanent(GetDlgItem(window, id)));
    out += view && view->isHighlighted() ? '*' : '-';
  }
  return out;
}

// A base definition: its preview is the plug-in's unit line, drawn without the scheme library.
void baseMark(ItemDrawing& d, int32_t mark) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = 0.012;
  base->setNrItemSimple(win::format(u"%d", mark).c_str());
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(d.db()).mergeDef(base.get(), id), 0);
}

// Previous and next enabled: "<>", "<", ">" or "".
std::string pageButtons(HWND window) {
  return std::string(IsWindowEnabled(GetDlgItem(window, 2119)) ? "<" : "") +
         (IsWindowEnabled(GetDlgItem(window, 2120)) ? ">" : "");
}

}  // namespace

// Four views over the bar list of six marks page by four; a mark added on the last page fills its gap, and
// the drawing node ends the four-view mode.
TEST_F(ItemWindow, FourViewsPageThroughTheBarList) {
  ItemDrawing d;
  for (int32_t mark = 1; mark <= 6; ++mark) baseMark(d, mark);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1");
  EXPECT_EQ(column0(window, 2112), "1 2 3 4 5 6");
  act(window, u"select 2101 1");
  act(window, u"check 2108 1");
  for (int id : {2115, 2116, 2117, 2118, 2119, 2120}) EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, id))) << id;
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 2112)));
  const struct {
    const char16_t* step;
    const char* shown;
    const char* buttons;
  } pages[] = {
      {u"", "1 2 3 4", ">"},
      {u"click 2120", "5 6 0 0", "<"},
      {u"click 2119", "1 2 3 4", ">"},
      {u"click 2120", "5 6 0 0", "<"},
  };
  for (const auto& page : pages) {
    if (*page.step) act(window, page.step);
    EXPECT_EQ(quadMarks(window), page.shown) << win::utf16ToUtf8(page.step);
    EXPECT_EQ(pageButtons(window), page.buttons) << win::utf16ToUtf8(page.step);
  }
  const fs::path pictures = fs::path(ORVA_TEST_DIR) / "ui-pictures";
  fs::create_directories(pictures);
  // The views paint what they were given: marks 5 and 6 their base definition's line, the last two nothing.
  for (int id : {2115, 2116, 2117, 2118}) {
    UpdateWindow(GetDlgItem(window, id));
    if (id < 2117)
      EXPECT_GT(ViewInk(GetDlgItem(window, id)), 20u) << id;
    else
      EXPECT_EQ(ViewInk(GetDlgItem(window, id)), 0u) << id;
  }
  std::string error;
  EXPECT_TRUE(ui::renderWindowPng(window, (pictures / "item-manager-four-views.png").string(), &error)) << error;
  baseMark(d, 7);
  EXPECT_EQ(quadMarks(window), "5 6 7 0");
  // A click on a view picks its mark in the tree.
  act(window, u"click 2116");
  EXPECT_EQ(win::utf16ToUtf8(treeText(GetDlgItem(window, 2101), treeNext(GetDlgItem(window, 2101), nullptr, TVGN_CARET))), "6");
  act(window, u"select 2101 0");
  EXPECT_EQ(IsDlgButtonChecked(window, 2108), 0u);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2122)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 2115)));
  closeWindow();
}

// Four views over the tree's marks: a mark already shown in the third view is highlighted there and the set
// stays; next and previous select the first mark of the next or previous set.
TEST_F(ItemWindow, FourViewsFollowTheTreesMarks) {
  ItemDrawing d;
  for (int32_t mark = 1; mark <= 6; ++mark) baseMark(d, mark);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND tree = GetDlgItem(window, 2101);
  auto selected = [&] { return win::utf16ToUtf8(treeText(tree, treeNext(tree, nullptr, TVGN_CARET))); };
  act(window, u"select 2101 \"1\"; check 2108 1");
  const struct {
    const char16_t* step;
    const char* shown;
    const char* lit;
    const char* buttons;
    const char* mark;
  } steps[] = {
      {u"", "1 2 3 4", "----", ">", "1"},
      {u"select 2101 \"3\"", "1 2 3 4", "--*-", ">", "3"},
      {u"click 2120", "5 6 0 0", "----", "<", "5"},
      {u"click 2116", "5 6 0 0", "-*--", "<", "6"},
      {u"click 2119", "1 2 3 4", "----", ">", "1"},
      {u"check 2108 0", "0 0 0 0", "----", "", "1"},
  };
  for (const auto& s : steps) {
    if (*s.step) act(window, s.step);
    EXPECT_EQ(quadMarks(window), s.shown) << win::utf16ToUtf8(s.step);
    EXPECT_EQ(quadHighlights(window), s.lit) << win::utf16ToUtf8(s.step);
    if (*s.buttons || IsDlgButtonChecked(window, 2108)) EXPECT_EQ(pageButtons(window), s.buttons) << win::utf16ToUtf8(s.step);
    EXPECT_EQ(selected(), s.mark) << win::utf16ToUtf8(s.step);
  }
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 2113)));
  closeWindow();
}

// Marks withdrawn from the window while four views are shown: the set is drawn again around what is left.
TEST_F(ItemWindow, FourViewsFollowWithdrawnMarks) {
  ItemDrawing d;
  for (int32_t mark = 1; mark <= 6; ++mark) baseMark(d, mark);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  const struct {
    const char16_t* start;  // the node and the steps before the withdrawals
    std::vector<int32_t> erased;
    const char* shown;
    const char* buttons;
  } cases[] = {
      // Bar list on its second page: a row above it moves the page up by one, one on it redraws the page.
      {u"select 2101 1; check 2108 1; click 2120", {2}, "5 6 0 0", "<"},
      {u"", {6}, "5 0 0 0", "<"},
      // Tree (1 3 4 5): mark 4 highlighted in the third view; the first view's mark goes, the set starts at 4.
      {u"check 2108 0; select 2101 \"1\"; check 2108 1; select 2101 \"4\"", {1}, "4 5 0 0", "<"},
  };
  for (const auto& c : cases) {
    if (*c.start) act(window, c.start);
    for (int32_t mark : c.erased) EXPECT_EQ(EraseItem(mark), 1) << mark;
    EXPECT_EQ(quadMarks(window), c.shown) << win::utf16ToUtf8(c.start);
    EXPECT_EQ(pageButtons(window), c.buttons) << win::utf16ToUtf8(c.start);
  }
  EXPECT_EQ(treeMarks(window), "3 4 5");
  // The selected mark itself: no view keeps it.
  EXPECT_EQ(EraseItem(4), 1);
  EXPECT_EQ(treeMarks(window), "3 5");
  EXPECT_EQ(quadMarks(window).find('4'), std::string::npos) << quadMarks(window);
  closeWindow();
}

// Pictures of the window for a person to look at, in the display modes the other tests leave out (the two
// further nodes, a single bar of a free-length mark), the modal pick and the filter sheet, as the scripted
// user drives them. The large view draws an ordinary mark's shape, and a single bar's.
TEST_F(ItemWindow, PicturesOfTheFurtherModesThePickAndTheFilterSheet) {
  ItemDrawing d;
  d.bar(d.mark(1));
  freeLengthMark(d, 12);
  const fs::path pictures = fs::path(ORVA_TEST_DIR) / "ui-pictures";
  fs::create_directories(pictures);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND view = GetDlgItem(window, 2114);
  const struct {
    const char16_t* node;
    const char* picture;
    int shown;  // the list the mode shows
    bool drawn;  // the large view with the mark's shape
  } modes[] = {
      {u"2", "item-manager-node2", 2112, false},
      {u"3", "item-manager-node3", 2112, false},
      {u"\"1\"", "item-manager-mark-drawn", 2113, true},
      {u"\"12.1\"", "item-manager-single-bar", 2113, true},
  };
  for (const auto& mode : modes) {
    act(window, (u"select 2101 " + std::u16string(mode.node)).c_str());
    UpdateWindow(view);  // the view paints what it was given
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, mode.shown))) << mode.picture;
    EXPECT_EQ(IsWindowVisible(view) != FALSE, mode.drawn) << mode.picture;
    if (mode.drawn) EXPECT_GT(ViewInk(view), 50u) << mode.picture;
    std::string error;
    EXPECT_TRUE(ui::renderWindowPng(window, (pictures / (std::string(mode.picture) + ".png")).string(), &error)) << error;
  }
  // The filter sheet over the window, and the modal pick: pictured as the scripted user sees them.
  win::setEnv(u"ORVA_UI_SNAPSHOTS", win::utf8ToUtf16(pictures.string()));
  act(window, u"click 2107; expect 2002 { snapshot item-manager-filter-sheet; cancel }");
  auto modal = library.at<int32_t (*)(HWND, char16_t*, int32_t, uint8_t)>("ModalManagerDlg");
  char16_t buffer[20] = u"1";
  ASSERT_TRUE(ui::script::load(u"snapshot item-manager-modal; select 2101 \"12\"; snapshot item-manager-modal-mark; ok"));
  EXPECT_EQ(modal(nullptr, buffer, 20, 0), 1);
  win::setEnv(u"ORVA_UI_SNAPSHOTS", std::nullopt);
  EXPECT_EQ(std::u16string(buffer), u"12");
  for (const char* name : {"item-manager-filter-sheet", "item-manager-modal", "item-manager-modal-mark"})
    EXPECT_TRUE(fs::exists(pictures / (std::string(name) + ".png"))) << name;
  closeWindow();
}

// The visibility column over several rows: a row that shows "2" (a base definition without yard
// definitions cannot tell) changes nothing when clicked; a click on one of several selected rows switches
// every selected row to the opposite of the clicked row's state, and one undo brings them all back.
TEST_F(ItemWindow, VisibilityClicksOnSeveralRowsAndOnOneThatCannotTell) {
  ItemDrawing d;
  d.bar(d.mark(1));
  d.bar(d.mark(2));
  baseMark(d, 3);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1");
  HWND bars = GetDlgItem(window, 2112);
  for (int column = 1; column <= 5; ++column) SendMessageW(bars, LVM_SETCOLUMNWIDTH, column, 20);
  auto cells = [&] {
    return win::utf16ToUtf8(cell(bars, 0, 6) + u" " + cell(bars, 1, 6) + u" " + cell(bars, 2, 6));
  };
  auto shown = [&](int32_t mark) {
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(d.definitionOf(mark).openObject());
    return !definition.isNull() && definition->get2DVisibility() == OdDb::kVisible;
  };
  ASSERT_EQ(column0(window, 2112), "1 2 3");
  EXPECT_EQ(cells(), "1 1 2");
  // Column 6 from x 160; rows 0, 1 and 2 at y 28, 44 and 60.
  act(window, u"click 2112 180 60");
  EXPECT_EQ(cells(), "1 1 2");
  EXPECT_TRUE(shown(1) && shown(2));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 2102)));  // nothing to take back
  act(window, u"cell 2112 0 0; cell 2112 1 0 ctrl; click 2112 180 28");
  EXPECT_EQ(cells(), "0 0 2");
  EXPECT_FALSE(shown(1) || shown(2));
  act(window, u"click 2102");
  EXPECT_EQ(cells(), "1 1 2");
  EXPECT_TRUE(shown(1) && shown(2));
  closeWindow();
}

// The show state kept under "Maximized" opens the next modeless window as it was left (normal, maximised,
// minimised), and closing keeps it again.
TEST_F(ItemWindow, TheKeptShowStateOpensTheWindowAsItWasLeft) {
  ItemDrawing d;
  d.bar(d.mark(1));
  WindowLibrary library;
  const struct {
    uint32_t kept;
    UINT shown;
  } cases[] = {{1, SW_SHOWMAXIMIZED}, {2, SW_SHOWMINIMIZED}, {0, SW_SHOWNORMAL}};
  for (const auto& c : cases) {
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(itemdlg::kAppName, u"CManagerDlg"));
    EXPECT_TRUE(registry.SetTzDword(u"Maximized", &c.kept));
    registry.CloseTzKey();
    ItemManager_cmd();
    ASSERT_TRUE(library.at<bool (*)()>("IsManagerActive")()) << c.kept;
    // A minimised window is hidden: found by its template alone.
    HWND window = nullptr;
    void* main = nullptr;
    sds_getmainhwnd(&main);
    for (HWND owner : {static_cast<HWND>(nullptr), static_cast<HWND>(main)})
      for (HWND h : ui::ownedWindows(owner))
        if (ui::dialogTemplateId(h) == 2000) window = h;
    ASSERT_NE(window, nullptr) << c.kept;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, c.shown) << c.kept;
    closeWindow();
    EXPECT_FALSE(library.at<bool (*)()>("IsManagerActive")()) << c.kept;
    uint32_t back = 99;
    ASSERT_TRUE(registry.openTzKey(itemdlg::kAppName, u"CManagerDlg"));
    EXPECT_TRUE(registry.GetTzDword(u"Maximized", &back));
    registry.CloseTzKey();
    EXPECT_EQ(back, c.kept);
  }
}

// The window's picture: every item of the tree shows its icon from the library's pixels (the drawing,
// the marks node, placed and unplaced marks), the bar list its header, and nothing is drawn as the grey
// box with a cross that stands for an image without pixels. The text database is open, as the menu tests
// leave it, so that the tree's labels and the header's titles are drawn in any order of the tests.
TEST_F(ItemWindow, ThePictureHoldsTheTreesIconsAndTheListsHeader) {
  ASSERT_NO_FATAL_FAILURE(OpenTextDatabase());
  ItemDrawing d;
  d.bar(d.mark(3));
  d.mark(1);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1");
  HWND tree = GetDlgItem(window, 2101);
  HTREEITEM marks = treeNext(tree, treeNext(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
  ASSERT_NE(marks, nullptr);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(marks));
  const fs::path file = fs::path(ORVA_TEST_DIR) / "ui-pictures" / "item-manager-icons.png";
  fs::create_directories(file.parent_path());
  std::string error;
  ASSERT_TRUE(ui::renderWindowPng(window, file.string(), &error)) << error;
  const Picture picture = readPng(file.string());
  ASSERT_GT(picture.width, 0);
  auto placeOf = [&](HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(window, &corner);
    return corner;
  };
  // The tree's image list: the library's icons in this order.
  const std::string res = std::string(ORVA_SOURCE_DIR) + "/rebar/tools/item-manager/res/";
  const char* icons[] = {"tree_drawing.ico", "tree_marks.ico", "tree_node2.ico", "tree_node3.ico",
                         "mark_unplaced.ico", "mark_placed.ico"};
  const POINT treeAt = placeOf(tree);
  std::set<int> seen;
  for (HTREEITEM item = treeNext(tree, nullptr, TVGN_FIRSTVISIBLE); item; item = treeNext(tree, item, TVGN_NEXTVISIBLE)) {
    TVITEMW it{};
    it.mask = TVIF_IMAGE;
    it.hItem = item;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    ASSERT_GE(it.iImage, 0);
    ASSERT_LT(it.iImage, 6);
    RECT label{};
    std::memcpy(static_cast<void*>(&label), &item, sizeof item);
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    const ResourcePicture icon = readIcon(res + icons[it.iImage]);
    ASSERT_GT(opaquePixels(icon), 20) << icons[it.iImage];
    EXPECT_EQ(missingPixels(picture, treeAt.x + label.left - 16 - 3, treeAt.y + (label.top + label.bottom - 16) / 2, icon), 0)
        << icons[it.iImage] << " of " << treeText(tree, item).size() << "-character item";
    seen.insert(it.iImage);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5})) << "the drawing, the marks node, both nodes and both kinds of mark";
  // The bar list (drawn by the window) keeps its header: a raised cell per column along its top.
  HWND bars = GetDlgItem(window, 2112);
  ASSERT_TRUE(IsWindowVisible(bars));
  const POINT barsAt = placeOf(bars);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  ASSERT_TRUE(SendMessageW(bars, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(picture.at(barsAt.x + 2 + 6, barsAt.y + 2 + 2), systemColour(COLOR_BTNFACE)) << "above the first title";
  EXPECT_EQ(picture.at(barsAt.x + 2 + column.cx - 1, barsAt.y + 2 + 10), systemColour(COLOR_BTNSHADOW)) << "the first cell's edge";
  // No image stands as a grey box with a cross.
  EXPECT_EQ(crossedBoxPixels(picture), 0);
  closeWindow();
}

namespace {

// The cases of a window left open as the process ends, each run by ItemWindow.LeftOpenCase in a process of
// its own (the variable names the case).
constexpr char kLeftOpenCase[] = "ORVA_ITEM_WINDOW_LEFT_OPEN_CASE";
const struct {
  const char* what;
  void (*then)(ItemDrawing*);
} kLeftOpenCases[] = {
    {"left open", [](ItemDrawing*) {}},
    {"its drawing closed", [](ItemDrawing* d) { delete d; }},
    {"the plug-in unloaded",
     [](ItemDrawing*) {
       const OdString module(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx").c_str());
       // The drawing holds the window's filter data, an object of the plug-in: it keeps the plug-in, and the
       // window, until the process ends.
       EXPECT_FALSE(odrxDynamicLinker()->unloadModule(module));
       EXPECT_NE(managerWindow(), nullptr);
     }},
};

}  // namespace

// The process of one case: the window opened on a drawing of one mark and left open as the process ends,
// where the host is stopped.
TEST_F(ItemWindow, LeftOpenCase) {
  const char* which = std::getenv(kLeftOpenCase);
  if (!which) GTEST_SKIP() << "run by AWindowLeftOpenClosesCleanlyWithItsProcess";
  const auto& c = kLeftOpenCases[std::atoi(which)];
  auto* d = new ItemDrawing;  // the host closes it as it stops
  d->bar(d->mark(1));
  ItemManager_cmd();
  ASSERT_NE(managerWindow(), nullptr);
  c.then(d);
}

// A window left open as its process ends closes cleanly with the host, which the process stops at its end
// (this program's environment, a benchmark's main): left open on its drawing, open after its drawing was
// closed, and open while the plug-in's unload is refused (its drawing holds the window's filter data).
TEST_F(ItemWindow, AWindowLeftOpenClosesCleanlyWithItsProcess) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path dir = fs::temp_directory_path() / ("orva-item-window-left-open-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (size_t i = 0; i < std::size(kLeftOpenCases); ++i) {
    const fs::path out = dir / ("case" + std::to_string(i) + ".txt");
    const std::string command = std::string(kLeftOpenCase) + "=" + std::to_string(i) + " ORVA_UI_LOG= timeout 120 '" +
                                self.string() + "' --gtest_filter=ItemWindow.LeftOpenCase > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << kLeftOpenCases[i].what << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << kLeftOpenCases[i].what << "\n" << output;
    EXPECT_NE(output.find("[       OK ] ItemWindow.LeftOpenCase"), std::string::npos) << kLeftOpenCases[i].what;
    EXPECT_NE(output.find("ui: dialog PvReoItemManager.tzr 2000 closed"), std::string::npos)
        << kLeftOpenCases[i].what << "\n" << output;
  }
  fs::remove_all(dir);
}
