// The menu dialog that a right click in the window's lists opens, the overwrite dialog it opens and the
// remove dialog of the window's remove button, driven by the scripted user over the real plug-in.
#include <filesystem>
#include <functional>

#include "ItemManagerExports.h"
#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "window_helpers.h"

namespace {

class ItemMenu : public ItemWindow {
protected:
  void SetUp() override {
    ItemWindow::SetUp();
    OpenTextDatabase();
    win::msgBoxClear();
  }
  void TearDown() override {
    win::msgBoxClear();
    ovhost::scriptClear();
    ItemWindow::TearDown();
  }
};

// The open menu dialog of the window (null when none is shown).
HWND menuOf(HWND window) {
  for (HWND h : ui::ownedWindows(window))
    if (ui::dialogTemplateId(h) == 2001 && IsWindowVisible(h)) return h;
  return nullptr;
}

std::string text(HWND dialog, int id) {
  char16_t buffer[256] = {};
  GetDlgItemTextW(dialog, id, buffer, 256);
  return win::utf16ToUtf8(buffer);
}

bool shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The controls of the menu that are shown, in id order.
std::string shownControls(HWND menu) {
  std::string out;
  for (int id : {2104, 2109, 2110, 2121, 2123, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2170})
    if (shown(menu, id)) out += (out.empty() ? "" : " ") + std::to_string(id);
  return out;
}

std::string marksOf(const ItemDrawing& d) {
  std::string out;
  for (int32_t m : d.marks()) out += (out.empty() ? "" : " ") + std::to_string(m);
  return out;
}

std::string shapeOf(const ItemDrawing& d, int32_t mark) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(d.definitionOf(mark), OdDb::kForRead);
  return definition.openStatus() == eOk && definition.object()->getName() ? Narrow(definition.object()->getName()) : "";
}

// The boxes shown since the last look: their icon (16 stop, 48 exclamation, 32 question) and text.
std::vector<std::pair<unsigned, std::string>> boxes() {
  std::vector<std::pair<unsigned, std::string>> out;
  for (const win::MsgBoxRecord& r : win::msgBoxLog()) out.emplace_back(r.type & 0xF0u, win::utf16ToUtf8(r.text));
  win::msgBoxClear();
  return out;
}

bool undoEnabled(HWND window) { return enabled(window, 2102); }

std::u16string at(int x, int y) { return win::utf8ToUtf16(std::to_string(x) + " " + std::to_string(y)); }
// Row r of a list at y 28 + 16 r, in column 0.
std::u16string rowPoint(int row) { return at(20, 28 + 16 * row); }

// Looks into the modal dialogs while the scripted user drives them: every message of a dialog of the
// template (or of its controls) taken from the queue goes to `look` with the dialog.
class DialogWatch {
public:
  DialogWatch(UINT templateId, std::function<void(HWND)> look) {
    s_template = templateId;
    s_look = std::move(look);
    m_hook = SetWindowsHookExW(WH_GETMESSAGE, &DialogWatch::hook, nullptr, 0);
  }
  ~DialogWatch() {
    UnhookWindowsHookEx(m_hook);
    s_look = nullptr;
  }

private:
  static LRESULT hook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    for (HWND h = msg ? msg->hwnd : nullptr; h; h = GetParent(h))
      if (ui::dialogTemplateId(h) == s_template) {
        if (s_look) s_look(h);
        break;
      }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline UINT s_template = 0;
  static inline std::function<void(HWND)> s_look;
  HHOOK m_hook = nullptr;
};

}  // namespace

// The drawing summary's menu: the whole numbering moves to a new first or last number and the window's
// undo takes it back; a number that is no mark is refused with the old value back; a last number that
// would start the marks at 0 names the smallest allowed one. A row other than the first, or several rows,
// leave the numbering alone.
TEST_F(ItemMenu, TheDrawingSummaryMenuMovesTheWholeNumbering) {
  ItemDrawing d;
  for (int32_t m : {1, 2, 5}) d.bar(d.mark(m));
  d.mark(7);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 0; cell 2122 0 0; rclick 2122 " + rowPoint(0));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shownControls(menu), "2104 2121 2123 2124 2125 2126 2131");
  EXPECT_EQ(text(menu, 2125), "1");
  EXPECT_EQ(text(menu, 2126), "7");
  EXPECT_TRUE(enabled(menu, 2125));
  EXPECT_FALSE(enabled(menu, 2126));
  EXPECT_FALSE(undoEnabled(window));

  act(menu, u"type 2125 \"10\"; key 2125 enter");
  EXPECT_EQ(marksOf(d), "10 11 14 16");
  EXPECT_EQ(text(menu, 2125), "10");
  EXPECT_EQ(text(menu, 2126), "16");
  EXPECT_TRUE(undoEnabled(window));
  EXPECT_TRUE(boxes().empty());
  act(window, u"click 2102");
  EXPECT_EQ(marksOf(d), "1 2 5 7");

  // Entries that are no mark: the plug-in is not asked, the field shows the old number again.
  act(window, u"cell 2122 0 0; rclick 2122 " + rowPoint(0));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  for (const char16_t* typed : {u"0", u"abc", u"2147483648", u"99999999999999999999"}) {
    act(menu, (u"type 2125 \"" + std::u16string(typed) + u"\"; key 2125 enter").c_str());
    EXPECT_EQ(marksOf(d), "1 2 5 7") << Narrow(typed);
    EXPECT_EQ(text(menu, 2125), "1") << Narrow(typed);
    const auto shownBoxes = boxes();
    ASSERT_EQ(shownBoxes.size(), 1u) << Narrow(typed);
    EXPECT_EQ(shownBoxes[0].first, 16u);
    EXPECT_EQ(shownBoxes[0].second, "A mark is a whole number from 1 to 2147483647.");
  }
  // The last number: 6 would put the first mark at 0; 7 changes nothing; 9 moves every mark up by 2.
  act(menu, u"click 2124");
  EXPECT_FALSE(enabled(menu, 2125));
  EXPECT_TRUE(enabled(menu, 2126));
  act(menu, u"type 2126 \"6\"; key 2126 enter");
  EXPECT_EQ(marksOf(d), "1 2 5 7");
  EXPECT_EQ(text(menu, 2126), "7");
  auto refused = boxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].first, 16u);
  EXPECT_EQ(refused[0].second, "The marks would start at 0 or below: the last mark must be at least 7.");
  // A last number beyond any mark is refused as no mark, not measured against the range.
  act(menu, u"type 2126 \"2147483648\"; key 2126 enter");
  EXPECT_EQ(marksOf(d), "1 2 5 7");
  EXPECT_EQ(text(menu, 2126), "7");
  refused = boxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].second, "A mark is a whole number from 1 to 2147483647.");
  act(menu, u"type 2126 \"9\"; key 2126 enter");
  EXPECT_EQ(marksOf(d), "3 4 7 9");
  EXPECT_EQ(text(menu, 2125), "3");
  EXPECT_TRUE(boxes().empty());

  // A second row of the summary (the window shows one; a row put there stands for the others) and two
  // rows at once: the menu opens without renumbering.
  HWND summary = GetDlgItem(window, 2122);
  LVITEMW row{};
  row.mask = LVIF_TEXT;
  row.iItem = 1;
  row.pszText = const_cast<char16_t*>(u"0");
  SendMessageW(summary, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
  act(window, u"cell 2122 1 0; rclick 2122 " + rowPoint(1));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(enabled(menu, 2125) || enabled(menu, 2126) || enabled(menu, 2123) || enabled(menu, 2104));
  // Even typed into, the field of another row does nothing.
  EnableWindow(GetDlgItem(menu, 2125), TRUE);
  act(menu, u"type 2125 \"20\"; key 2125 enter");
  EXPECT_EQ(marksOf(d), "3 4 7 9");
  act(window, u"cell 2122 0 0; cell 2122 1 0 ctrl; rclick 2122 " + rowPoint(0));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(enabled(menu, 2125) || enabled(menu, 2126) || enabled(menu, 2124) || enabled(menu, 2104));
  EXPECT_TRUE(enabled(menu, 2131));
  // A left click in the list closes it.
  act(window, u"click 2122 " + rowPoint(0));
  EXPECT_EQ(menuOf(window), nullptr);
  closeWindow();
}

// Esc closes the menu and takes nothing typed in it.
TEST_F(ItemMenu, EscClosesTheMenu) {
  ItemDrawing d;
  for (int32_t m : {1, 2, 5}) d.bar(d.mark(m));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 0; cell 2122 0 0; rclick 2122 " + rowPoint(0));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  act(menu, u"type 2125 \"10\"; key 2125 escape");
  EXPECT_EQ(menuOf(window), nullptr);
  EXPECT_EQ(marksOf(d), "1 2 5");
  EXPECT_TRUE(boxes().empty());
  closeWindow();
}

// A right click on an empty bar list opens no menu: there is no range to offer.
TEST_F(ItemMenu, AnEmptyBarListOffersNoRange) {
  ItemDrawing none;
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1; rclick 2112 " + rowPoint(0));
  ASSERT_EQ(SendMessageW(GetDlgItem(window, 2112), LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(menuOf(window), nullptr);
  closeWindow();
}

// Several marks of the bar list: the range of the selected rows moves; the last number 4 for the range
// 5 to 9 is refused with 5 as the smallest, 6 moves the range down; a failed move leaves the undo button
// off. The shape name goes to every selected row, not with ";"; join closes the gaps and the menu.
TEST_F(ItemMenu, TheMenuOfSeveralMarks) {
  ItemDrawing d;
  d.bar(d.mark(1));
  for (int32_t m = 5; m <= 9; ++m) d.bar(d.mark(m));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND bars = GetDlgItem(window, 2112);
  act(window, u"select 2101 1; cell 2112 1 0; cell 2112 5 0 ctrl; rclick 2112 " + rowPoint(1));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shownControls(menu), "2104 2121 2123 2124 2125 2126 2127 2128 2131");
  EXPECT_EQ(text(menu, 2125), "5");
  EXPECT_EQ(text(menu, 2126), "9");
  EXPECT_EQ(text(menu, 2128), "21");
  EXPECT_TRUE(enabled(menu, 2128) && enabled(menu, 2104));

  // The first number 1 would put the range on mark 1: the plug-in asks to shift it and No refuses it; the
  // undo button is on all the same (the window's undo then finds nothing and goes off again).
  win::msgBoxPushAnswer(IDNO);
  act(menu, u"type 2125 \"1\"; key 2125 enter");
  EXPECT_EQ(marksOf(d), "1 5 6 7 8 9");
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(undoEnabled(window));
  EXPECT_EQ(text(menu, 2125), "5");
  act(window, u"click 2102");
  EXPECT_FALSE(undoEnabled(window));
  EXPECT_EQ(marksOf(d), "1 5 6 7 8 9");

  act(menu, u"click 2124; type 2126 \"4\"; key 2126 enter");
  auto refused = boxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].second, "The marks would start at 0 or below: the last mark must be at least 5.");
  EXPECT_EQ(text(menu, 2126), "9");
  EXPECT_EQ(marksOf(d), "1 5 6 7 8 9");
  // 5 would put the range on mark 1: the plug-in asks to shift it, No refuses it and the undo button
  // stays off.
  win::msgBoxPushAnswer(IDNO);
  act(menu, u"type 2126 \"5\"; key 2126 enter");
  EXPECT_EQ(marksOf(d), "1 5 6 7 8 9");
  EXPECT_FALSE(undoEnabled(window));
  EXPECT_EQ(boxes().size(), 1u);
  act(menu, u"type 2126 \"6\"; key 2126 enter");
  EXPECT_EQ(marksOf(d), "1 2 3 4 5 6");
  EXPECT_TRUE(undoEnabled(window));
  EXPECT_EQ(text(menu, 2125), "2");
  EXPECT_EQ(text(menu, 2126), "6");

  act(menu, u"type 2128 \"3;3\"; key 2128 enter");
  refused = boxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].first, 48u);
  EXPECT_EQ(text(menu, 2128), "3;3");
  EXPECT_EQ(shapeOf(d, 2), "21;x");
  // Leaving the field with the refused name checks it again.
  act(menu, u"key 2128 tab");
  EXPECT_EQ(boxes().size(), 1u);
  act(menu, u"type 2128 \"33\"; key 2128 enter");
  EXPECT_EQ(shapeOf(d, 2), "33;x");
  EXPECT_EQ(shapeOf(d, 6), "33;x");
  EXPECT_EQ(shapeOf(d, 3), "21;x");
  EXPECT_EQ(win::utf16ToUtf8(cell(bars, 1, 2)), "33");
  EXPECT_EQ(win::utf16ToUtf8(cell(bars, 5, 2)), "33");
  EXPECT_EQ(win::utf16ToUtf8(cell(bars, 2, 2)), "21");

  // Names that differ: the name field is off.
  act(window, u"cell 2112 1 0; cell 2112 2 0 ctrl; rclick 2112 " + rowPoint(1));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(enabled(menu, 2128));
  d.mark(12);
  act(menu, u"click 2131");
  EXPECT_EQ(marksOf(d), "1 2 3 4 5 6 7");
  EXPECT_EQ(menuOf(window), nullptr);
  closeWindow();
}

// One mark: Enter in the mark field renames at once and leaving the field then does nothing; a refused
// rename puts the mark back and leaves the undo button off. Show bars hides the window for the pick and
// closes the menu.
TEST_F(ItemMenu, TheMenuOfOneMark) {
  ItemDrawing d;
  d.bar(d.mark(1));
  d.bar(d.mark(2));
  d.mark(3);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  act(window, u"select 2101 1; cell 2112 0 0; rclick 2112 " + rowPoint(0));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shownControls(menu), "2104 2109 2110 2127 2128 2129 2130 2170");
  EXPECT_EQ(text(menu, 2130), "1");
  EXPECT_EQ(text(menu, 2128), "21");
  EXPECT_TRUE(enabled(menu, 2109));

  // Onto mark 2 the plug-in asks to shift the marks; No refuses it.
  win::msgBoxPushAnswer(IDNO);
  act(menu, u"type 2130 \"2\"; key 2130 enter");
  EXPECT_EQ(marksOf(d), "1 2 3");
  EXPECT_EQ(text(menu, 2130), "1");
  EXPECT_FALSE(undoEnabled(window));
  EXPECT_EQ(boxes().size(), 1u);
  act(menu, u"type 2130 \"8\"; key 2130 enter");
  EXPECT_EQ(marksOf(d), "2 3 8");
  EXPECT_TRUE(undoEnabled(window));
  // Enter leaves the whole text chosen, ready to be typed over.
  DWORD from = 9, to = 9;
  SendMessageW(GetDlgItem(menu, 2130), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 1u);
  act(menu, u"key 2130 tab");
  EXPECT_EQ(marksOf(d), "2 3 8");
  EXPECT_TRUE(boxes().empty());
  for (const char16_t* typed : {u"0", u"4294967297"}) {
    act(menu, (u"type 2130 \"" + std::u16string(typed) + u"\"; key 2130 enter").c_str());
    EXPECT_EQ(text(menu, 2130), "8") << Narrow(typed);
    EXPECT_EQ(marksOf(d), "2 3 8") << Narrow(typed);
    EXPECT_EQ(boxes().size(), 1u) << Narrow(typed);
  }
  // Show bars: the window is hidden while the drawing asks, the menu goes.
  bool hiddenMeanwhile = false;
  ovhost::scriptClear();
  ovhost::scriptSetFeeder([&](std::u16string& line) {
    hiddenMeanwhile = !IsWindowVisible(window);
    line = u"";
    return true;
  });
  act(menu, u"click 2109");
  ovhost::scriptSetFeeder(nullptr);
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_EQ(menuOf(window), nullptr);
  EXPECT_TRUE(IsWindowVisible(window));

  // A mark without placed bars cannot show them; a busy window offers no properties.
  act(window, u"rclick 2112 " + rowPoint(1));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(text(menu, 2130), "3");
  EXPECT_FALSE(enabled(menu, 2109));
  EXPECT_TRUE(enabled(menu, 2104));
  // A click in the tree closes it.
  act(window, u"click 2101");
  EXPECT_EQ(menuOf(window), nullptr);
  closeWindow();
}

// The overwrite of one mark: switched on where no formwork can take a count it is refused with the box
// off; the overwrite dialog lists the mark's formworks in delivery order, rounds a typed count, writes an
// edit into every row selected when it began and hands the values back in delivery order whatever the
// rows' order on screen; OK switches the overwrite on. An empty list leaves OK off.
TEST_F(ItemMenu, OverwritesFromTheMenu) {
  {
    // No formwork in the drawing: the dialog has no rows, OK stays off and the overwrite stays off.
    ItemDrawing empty;
    empty.bar(empty.mark(4));
    WindowLibrary library;
    ASSERT_NO_FATAL_FAILURE(openWindow());
    act(window, u"select 2101 1; cell 2112 0 0; rclick 2112 " + rowPoint(0));
    HWND menu = menuOf(window);
    ASSERT_NE(menu, nullptr);
    bool okOff = false;
    int rows = -1;
    {
      DialogWatch watch(2024, [&](HWND dialog) {
        okOff = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
        rows = static_cast<int>(SendMessageW(GetDlgItem(dialog, 2171), LVM_GETITEMCOUNT, 0, 0));
      });
      act(menu, u"click 2110; expect 2024 { ok; cancel }");
    }
    EXPECT_TRUE(okOff);
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(OverwriteState(4));
    EXPECT_EQ(IsDlgButtonChecked(menu, 2170), 0u);
    closeWindow();
  }
  ItemDrawing d;
  const OdDbObjectId first = d.mark(1);
  d.bar(first, d.element(u"W1"));
  d.bar(first, d.element(u"W2"));
  d.bar(d.mark(2));
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());
  HWND bars = GetDlgItem(window, 2112);
  act(window, u"select 2101 1; cell 2112 1 0; rclick 2112 " + rowPoint(1));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(text(menu, 2130), "2");
  act(menu, u"check 2170 1");
  auto refused = boxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].first, 48u);
  EXPECT_EQ(refused[0].second, "The count of this mark cannot be overwritten: no formwork holds its bars.");
  EXPECT_EQ(IsDlgButtonChecked(menu, 2170), 0u);
  EXPECT_FALSE(OverwriteState(2));

  act(window, u"cell 2112 0 0; rclick 2112 " + rowPoint(0));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(menu, 2170), 0u);
  std::string title, rows;
  bool reordered = false;
  {
    // The first look takes the dialog's rows as delivered, then puts the first row last, as a sort would.
    DialogWatch watch(2024, [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, 2171);
      if (!reordered) {
        char16_t caption[64] = {};
        GetWindowTextW(dialog, caption, 64);
        title = win::utf16ToUtf8(caption);
        for (int r = 0; r < 2; ++r) rows += win::utf16ToUtf8(cell(list, r, 0)) + "=" + win::utf16ToUtf8(cell(list, r, 1)) + " ";
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = 0;
        char16_t name[32] = {};
        item.pszText = name;
        item.cchTextMax = 32;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        const std::u16string count = cell(list, 0, 1);
        SendMessageW(list, LVM_DELETEITEM, 0, 0);
        item.iItem = 1;
        item.pszText = name;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = const_cast<char16_t*>(count.c_str());
        SendMessageW(list, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&sub));
        reordered = true;
      }
    });
    // Row 0 is now W2: it gets 12.6.
    act(menu, u"click 2110; expect 2024 { cell 2171 0 1; type focus \"12.6\"; key focus enter;"
              u" snapshot item-manager-overwrites; ok }");
  }
  EXPECT_EQ(title, "Overwritten counts of mark 1");
  EXPECT_EQ(rows.rfind("W1=", 0), 0u) << rows;
  EXPECT_NE(rows.find(" W2="), std::string::npos) << rows;
  std::vector<std::pair<std::string, double>> values;
  static std::vector<std::pair<std::string, double>>* s_values = nullptr;
  s_values = &values;
  auto collect = [] { GetOverwritesForItem(1, [](const char16_t* name, double count) { s_values->emplace_back(Narrow(name), count); }); };
  collect();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "W1");
  EXPECT_EQ(values[1].first, "W2");
  EXPECT_EQ(values[1].second, 13.0);
  EXPECT_TRUE(OverwriteState(1));
  EXPECT_EQ(IsDlgButtonChecked(menu, 2170), 1u);
  EXPECT_EQ(win::utf16ToUtf8(cell(bars, 0, 7)), "1");

  // Both rows selected when the edit begins: the value goes into both.
  act(menu, u"click 2110; expect 2024 { cell 2171 0 0; cell 2171 1 0 ctrl; cell 2171 1 1; type focus \"3\";"
            u" key focus enter; ok }");
  values.clear();
  collect();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].second, 3.0);
  EXPECT_EQ(values[1].second, 3.0);
  // Cancel sends nothing.
  act(menu, u"click 2110; expect 2024 { cell 2171 0 1; type focus \"7\"; key focus enter; cancel }");
  values.clear();
  collect();
  EXPECT_EQ(values[0].second, 3.0);
  closeWindow();
}

// The remove button's dialog lists the unplaced marks among the first 16 and "..." after them; OK erases
// them and closes the gaps, button 3 erases alone, Cancel leaves the drawing as it was.
TEST_F(ItemMenu, TheRemoveDialogListsAndRemovesTheUnplacedMarks) {
  struct Case {
    const char16_t* actions;
    const char* marks;
  } cases[] = {
      {u"cancel", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
      {u"click 3", "1 2 4 5 6 7 8 9 10 11 12 13 14 15 16 17 19 20"},
      {u"ok", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"},
  };
  for (const Case& c : cases) {
    ItemDrawing d;
    for (int32_t m = 1; m <= 20; ++m) {
      const OdDbObjectId definition = d.mark(m);
      if (m != 3 && m != 18) d.bar(definition);
    }
    WindowLibrary library;
    ASSERT_NO_FATAL_FAILURE(openWindow());
    std::string listed;
    act(window, u"select 2101 \"1\"");
    {
      DialogWatch watch(2023, [&](HWND dialog) { listed = text(dialog, 2166); });
      act(window, (u"click 2103; expect 2023 { " + std::u16string(c.actions) + u" }").c_str());
    }
    EXPECT_EQ(listed, "Marks without placed bars: 3, ...");
    EXPECT_EQ(marksOf(d), c.marks) << Narrow(c.actions);
    closeWindow();
  }
}

namespace {
RECT rectIn(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
int clientBottom(HWND dialog) {
  RECT r{};
  GetClientRect(dialog, &r);
  return r.bottom;
}
}  // namespace

// Pictures of the menu in its three kinds, of the overwrite and the remove dialog, as the scripted user
// sees them; each kind of the menu lays its controls out below each other and ends 6 pixels below the last.
TEST_F(ItemMenu, PicturesOfTheMenusAndDialogs) {
  const fs::path pictures = fs::path(ORVA_TEST_DIR) / "ui-pictures";
  fs::create_directories(pictures);
  win::setEnv(u"ORVA_UI_SNAPSHOTS", win::utf8ToUtf16(pictures.string()));
  ItemDrawing d;
  const OdDbObjectId first = d.mark(1);
  d.bar(first, d.element(u"W1"));
  d.bar(first, d.element(u"W2"));
  d.bar(d.mark(2));
  d.mark(4);
  WindowLibrary library;
  ASSERT_NO_FATAL_FAILURE(openWindow());

  act(window, u"select 2101 0; cell 2122 0 0; rclick 2122 " + rowPoint(0));
  HWND menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  act(menu, u"snapshot item-manager-menu-range");
  EXPECT_EQ(rectIn(menu, 2131).top, rectIn(menu, 2121).bottom + 6);
  EXPECT_EQ(rectIn(menu, 2131).left, rectIn(menu, 2121).left);
  EXPECT_EQ(rectIn(menu, 2104).top, rectIn(menu, 2131).bottom + 2);
  EXPECT_EQ(clientBottom(menu), rectIn(menu, 2104).bottom + 6);

  act(window, u"select 2101 1; cell 2112 0 0; rclick 2112 " + rowPoint(0));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  act(menu, u"snapshot item-manager-menu-mark");
  const RECT mark = rectIn(menu, 2130), name = rectIn(menu, 2128), properties = rectIn(menu, 2104);
  EXPECT_EQ(name.top, mark.bottom + 2);
  EXPECT_EQ(properties.top, name.bottom + 2);
  EXPECT_EQ(rectIn(menu, 2109).top, properties.bottom + 2);
  EXPECT_EQ(rectIn(menu, 2110).top, rectIn(menu, 2109).bottom + 2);
  EXPECT_EQ(clientBottom(menu), rectIn(menu, 2110).bottom + 6);
  act(menu, u"click 2110; expect 2024 { cell 2171 1 1; type focus \"4\"; key focus enter; snapshot item-manager-overwrites; cancel }");

  act(window, u"cell 2112 0 0; cell 2112 2 0 ctrl; rclick 2112 " + rowPoint(0));
  menu = menuOf(window);
  ASSERT_NE(menu, nullptr);
  act(menu, u"snapshot item-manager-menu-marks");
  const RECT range = rectIn(menu, 2121), field = rectIn(menu, 2128);
  EXPECT_EQ((field.top + field.bottom) / 2, range.bottom + 2 + (field.bottom - field.top) / 2);
  EXPECT_EQ(rectIn(menu, 2131).top, field.bottom + 2);
  EXPECT_EQ(rectIn(menu, 2104).top, rectIn(menu, 2131).bottom + 2);
  EXPECT_EQ(clientBottom(menu), rectIn(menu, 2104).bottom + 6);

  act(window, u"select 2101 \"4\"; click 2103; expect 2023 { snapshot item-manager-remove; cancel }");
  win::setEnv(u"ORVA_UI_SNAPSHOTS", std::nullopt);
  for (const char* picture : {"item-manager-menu-range", "item-manager-menu-mark", "item-manager-menu-marks",
                              "item-manager-overwrites", "item-manager-remove"})
    EXPECT_TRUE(fs::exists(pictures / (std::string(picture) + ".png"))) << picture;
  closeWindow();
}
