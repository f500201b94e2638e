// The colour dialog and its index page driven by the scripted user: the tab each kind of colour opens on,
// the result each tab gives at OK, tab switches handing the colour on, the index typed, clicked or double
// clicked, the remembered position and the custom colours kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AciToColorRef.h"
#include "ColorDialog.h"
#include "IndexColorDialog.h"
#include "OrvaCommon.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "OvView.h"
#include "ui/palette.h"
#include "colorbook_fixture.h"
#include "ui/script.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

std::string rgb8(int r, int g, int b) {
  return "<RGB8><red>" + std::to_string(r) + "</red><green>" + std::to_string(g) + "</green><blue>" +
         std::to_string(b) + "</blue></RGB8>";
}
// Page one holds A1 alone; page two holds B1 and then an entry without readable bytes. Their order
// matters: one Down key from B1 lands on the encrypted entry.
const std::string kBook = "<colorBook><bookName>Three</bookName>"
                          "<colorPage><pageColor>" + rgb8(255, 0, 0) + "</pageColor><colorEntry><colorName>A1</colorName>" +
                          rgb8(200, 0, 0) + "</colorEntry></colorPage>"
                          "<colorPage><pageColor>" + rgb8(0, 255, 0) + "</pageColor><colorEntry><colorName>B1</colorName>" +
                          rgb8(0, 200, 0) + "</colorEntry><colorEntry><colorName>Secret</colorName>"
                          "<RGB8Encrypt>x</RGB8Encrypt></colorEntry></colorPage></colorBook>";

OdCmColor aci(int index) {
  OdCmColor c;
  c.setColorIndex(static_cast<OdInt16>(index));
  return c;
}
// A colour with both names set stands for a book colour. setNames takes the colour name first, so
// the two strings are passed in the opposite order to this function's own parameters.
OdCmColor rgb(int r, int g, int b, const char16_t* book = u"", const char16_t* name = u"") {
  OdCmColor c;
  c.setRGB(static_cast<OdUInt8>(r), static_cast<OdUInt8>(g), static_cast<OdUInt8>(b));
  c.setNames(OdString(name), OdString(book));
  return c;
}

// "c3 5", "c2 0,200,0 Three|B1": the method, the index or bytes, and the names when there are any.
std::string describe(const OdCmColor& c) {
  char method[8];
  // The method prints as two hex digits: c0 is by layer, c2 is a true colour and c3 is an index,
  // so a by-layer colour reads "c0 256".
  std::snprintf(method, sizeof method, "%x", static_cast<unsigned>(c.colorMethod()));
  std::string out = method;
  if (c.colorMethod() == OdCmEntityColor::kByColor)
    out += " " + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
  else
    out += " " + std::to_string(c.colorIndex());
  if (!c.bookName().isEmpty() || !c.colorName().isEmpty())
    out += " " + win::utf16ToUtf8(c.bookName().c_str()) + "|" + win::utf16ToUtf8(c.colorName().c_str());
  return out;
}

std::string text(CWnd& page, int id) {
  CString t;
  page.GetDlgItemText(id, t);
  return win::utf16ToUtf8(t.str());
}

// The help button (9) runs the probe in place of the help, while the dialog is open.
struct Probe : COrvaColorDialog {
  using COrvaColorDialog::COrvaColorDialog;
  // Without a probe the help button does nothing, so a script may click it in any run.
  void ShowHelp() override {
    if (probe) probe(*this);
  }
  // The edits of the true-colour tab as "r,g,b".
  std::string edits() { return text(*this, 706) + "," + text(*this, 707) + "," + text(*this, 708); }

  // Called inside the modal loop, while the dialog and its pages still have windows. Anything a
  // test wants to know about them has to be copied out here, because the windows are gone once
  // DoModal returns.
  std::function<void(Probe&)> probe;
};

class ColorDialogTest : public colortest::BookFolderTest {
protected:
  // The book file is written before RefreshColorBooks so that "Three" can be found by the dialogs
  // a test opens.
  void SetUp() override {
    BookFolderTest::SetUp();
    ASSERT_TRUE(resources.open());
    write("three.acb", kBook);
    RefreshColorBooks();
    // These statics outlive a dialog. Without the reset, a book entry or custom colour left by one
    // test would decide what the next one shows.
    CColorBooksDialog::lastChosenBookId = CColorBooksDialog::lastChosenEntryId = 0;
    for (COLORREF& c : COrvaColorDialog::customColors) c = 0xFFFFFF;
  }
  void TearDown() override {
    resources.close();
    BookFolderTest::TearDown();
    // Comes after the base TearDown, so the book list is read again once this test's folder is no
    // longer set up.
    RefreshColorBooks();
  }
  // Loads the script, runs the dialog until it closes, requires a run without script errors and
  // hands back DoModal's result. The script is cleared at the end so that leftover commands cannot
  // reach the next dialog.
  INT_PTR run(CDialog& dialog, const std::u16string& script) {
    std::string error;
    EXPECT_TRUE(ui::script::load(script, &error)) << error;
    const INT_PTR result = dialog.DoModal();
    // gtest evaluates the streamed text only when the check fails, so the log is joined only then.
    EXPECT_EQ(ui::script::errorCount(), 0u) << [] {
      std::string all;
      for (const std::string& line : ui::script::log()) all += line + "\n";
      return all;
    }();
    ui::script::clear();
    return result;
  }

  colortest::HostResources resources;
};

// Each case names the starting colour, the tab it opens on and what is left after the script. A
// book colour is found by its names, not its bytes: 0,0,0 with "Three" and "B1" comes back as
// 0,200,0. Leaving the books tab passes on the bytes without the names. On the encrypted entry
// there are no bytes to pass, so the starting 1,2,3 survives a tab switch and OK returns 0.
TEST_F(ColorDialogTest, EachKindOfColourOpensOnItsTabAndOkGivesThatTabsColour) {
  struct Case {
    const char* what;
    OdCmColor initial;
    std::u16string script;
    // The tab current before the case's own commands run: 0 is the index page, 1 the true-colour
    // controls, 2 the books page.
    int opens;
    INT_PTR result;
    std::string color;
  } cases[] = {
      {"ACI 5 on the index tab", aci(5), u"ok\n", 0, 1, "c3 5"},
      {"by layer on the index tab", aci(256), u"ok\n", 0, 1, "c0 256"},
      {"a true colour on its tab", rgb(10, 20, 30), u"ok\n", 1, 1, "c2 10,20,30"},
      {"a book colour on the books tab", rgb(0, 0, 0, u"Three", u"B1"), u"ok\n", 2, 1, "c2 0,200,0 Three|B1"},
      {"the true-colour edits give the result", rgb(10, 20, 30), u"type 706 \"99\"\nok\n", 1, 1, "c2 99,20,30"},
      {"ACI 5 taken to the true-colour tab", aci(5), u"tab 1\nok\n", 0, 1, "c2 0,0,255"},
      {"a true colour taken to the index tab", rgb(255, 0, 0), u"tab 0\nok\n", 1, 1, "c3 1"},
      {"leaving the books tab hands its colour on", rgb(1, 1, 1, u"Three", u"B1"), u"tab 1\nok\n", 2, 1, "c2 0,200,0"},
      {"an encrypted entry leaves the colour as it was", rgb(1, 2, 3, u"Three", u"B1"),
       u"key 10264 down\ntab 1\nok\n", 2, 1, "c2 1,2,3"},
      {"OK on an encrypted entry gives no result", rgb(1, 2, 3, u"Three", u"B1"), u"key 10264 down\nok\n", 2, 0,
       "c2 1,2,3 Three|B1"},
      {"Cancel", aci(5), u"cancel\n", 0, 0, "c3 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe dialog(c.initial, nullptr);
    // No tab has the number -1, so a probe that never ran fails the comparison.
    int opened = -1;
    dialog.probe = [&opened](Probe& d) { opened = d.currentTab; };
    // The help click goes first because the case's script may switch tabs, and opened must hold
    // the tab the dialog chose by itself.
    const INT_PTR result = run(dialog, u"click 9\n" + c.script);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(describe(dialog.color), c.color);
  }
}

TEST_F(ColorDialogTest, EachTabShowsItsColourAndASnapshot) {
  {
    Probe dialog(aci(5), nullptr);
    dialog.probe = [](Probe& d) {
      EXPECT_EQ(text(d.indexPage, CIndexColor2Dialog::kEdit), "5");
      DWORD start = 0, end = 0;
      // A selection from 0 to 1 covers the whole text "5", so the first typed character replaces
      // the old index instead of being added to it.
      d.indexPage.GetDlgItem(CIndexColor2Dialog::kEdit)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                                      reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, 1u);
      EXPECT_TRUE(d.indexPage.IsWindowVisible());
      // The true-colour controls are children of the dialog itself, while the index and books
      // pages are windows of their own. A tab switch therefore has to show or hide each of these
      // controls separately.
      EXPECT_FALSE(d.GetDlgItem(706)->IsWindowVisible());
    };
    run(dialog, u"click 9\nsnapshot layer_color_dialog_index\ncancel\n");
  }
  {
    Probe dialog(rgb(10, 20, 30), nullptr);
    dialog.probe = [](Probe& d) {
      EXPECT_EQ(d.edits(), "10,20,30");
      EXPECT_FALSE(d.indexPage.IsWindowVisible());
      for (int id : {706, 710, 712, 60068}) EXPECT_TRUE(d.GetDlgItem(id)->IsWindowVisible()) << id;
      // These ids stay hidden although their tab is the current one, so showing the tab must not
      // simply show everything that belongs to the dialog.
      for (int id : {711, 714, 715}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
      EXPECT_EQ(text(d, 712), "&Add to Custom Colors");
    };
    run(dialog, u"click 9\nsnapshot layer_color_dialog_true\ncancel\n");
  }
  {
    Probe dialog(rgb(0, 0, 0, u"Three", u"B1"), nullptr);
    dialog.probe = [](Probe& d) {
      // A failed ASSERT leaves only this lambda, before the pointer is used below; the script
      // still goes on to cancel the dialog.
      ASSERT_TRUE(d.booksPage.SelectedEntry());
      EXPECT_EQ(d.booksPage.SelectedEntry()->name.str(), u"B1");
      EXPECT_TRUE(d.booksPage.IsWindowVisible());
      EXPECT_FALSE(d.GetDlgItem(706)->IsWindowVisible());
    };
    run(dialog, u"click 9\nsnapshot layer_color_dialog_books\ncancel\n");
  }
}

// The first custom colour is set to 9,8,7 and the same click is sent on two tabs. On tab 1 it
// fills the edits with "9,8,7"; on tab 0 it has to leave them as they were, which is recorded as
// an empty string.
TEST_F(ColorDialogTest, ClicksOnTheSystemControlsCountOnlyOnTheTrueColourTab) {
  COrvaColorDialog::customColors[0] = RGB(9, 8, 7);
  for (const auto& [tab, edits] : {std::pair{0, std::string("")}, std::pair{1, std::string("9,8,7")}}) {
    SCOPED_TRACE(tab);
    Probe dialog(aci(5), nullptr);
    // Differs from both expected values, so a probe that never ran cannot pass for an ignored
    // click.
    std::string seen = "unset";
    dialog.probe = [&seen](Probe& d) {
      CRect wells;
      d.GetDlgItem(721)->GetWindowRect(&wells);
      CPoint at(wells.left + 2, wells.top + 2);
      // GetWindowRect gives screen coordinates, but the message goes to the dialog and not to
      // control 721, so the point has to be in the dialog's client coordinates.
      d.ScreenToClient(&at);
      const std::string before = d.edits();
      d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
      seen = d.edits() == before ? "" : d.edits();
    };
    // The tab switch has to precede the help click, since ACI 5 opens on tab 0 and the probe
    // clicks on whichever tab is current.
    run(dialog, (tab == 1 ? u"tab 1\n" : u"") + std::u16string(u"click 9\ncancel\n"));
    EXPECT_EQ(seen, edits);
  }
}

// The first run adds its colour to the custom colours with button 712 and moves the window. Both
// are then checked in the stored state, and a second dialog has to open at the same place and
// offer the same colour.
TEST_F(ColorDialogTest, PositionAndCustomColoursOutliveTheRun) {
  // Set before the host starts, so that what the host and the dialog store goes to a file in this
  // test's folder.
  win::registrySetPath((dir / "registry.db").string());
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  {
    Probe dialog(rgb(9, 8, 7), nullptr);
    // SWP_NOSIZE and SWP_NOZORDER make the call ignore the zero size and the null window, so only
    // the position changes.
    dialog.probe = [](Probe& d) { d.SetWindowPos(nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER); };
    run(dialog, u"click 712\nclick 9\ncancel\n");
  }
  OdGePoint2d where;
  ASSERT_EQ(getSysvarManagerInterface(nullptr)->getPoint2d(u"WNDPTCOLORDIA", where), 5100);
  EXPECT_EQ(where, OdGePoint2d(123, 77));
  EXPECT_EQ(COrvaColorDialog::customColors[0], RGB(9, 8, 7));

  // Starts from 1,1,1 so that the 9,8,7 read later can only come from the custom colour and not
  // from the dialog's initial one.
  Probe again(rgb(1, 1, 1), nullptr);
  CRect placed;
  std::string picked;
  again.probe = [&](Probe& d) {
    d.GetWindowRect(&placed);
    CRect wells;
    d.GetDlgItem(721)->GetWindowRect(&wells);
    CPoint at(wells.left + 2, wells.top + 2);
    d.ScreenToClient(&at);
    d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    picked = d.edits();
  };
  run(again, u"click 9\ncancel\n");
  EXPECT_EQ(placed.TopLeft(), CPoint(123, 77));
  EXPECT_EQ(picked, "9,8,7");
  ovhost::stop();
}

// With the previous resource handle in force the template is not found. DoModal returns 0 without
// opening a window, which is why an empty script is enough. The module's handle is put back before
// TearDown closes the resources.
TEST_F(ColorDialogTest, WithoutItsTemplateTheDialogFailsAndKeepsTheColour) {
  AfxSetResourceHandle(resources.previous);
  Probe dialog(aci(3), nullptr);
  EXPECT_EQ(run(dialog, u""), 0);
  EXPECT_EQ(describe(dialog.color), "c3 3");
  AfxSetResourceHandle(resources.module);
}

// ---------------------------------------------------------------- the index page

TEST(IndexColours, NamesAndNumbersRead) {
  // Leading digits count and the text after them is ignored, so "12abc" is 12. Empty text and
  // numbers outside 0 to 256 give 7, as "300abc" and "-5x" show. Letters that name no colour give
  // 0, the same value as "byblock", so a caller cannot tell the two apart by the result.
  struct Case {
    const char16_t* text;
    uint32_t index;
  } cases[] = {
      {u"", 7},         {u"blue", 5},       {u"BLUE", 5},   {u"bLuE", 5},  {u"red", 1},   {u"Yellow", 2},
      {u"white", 7},    {u"ByLayer", 256},  {u"byblock", 0}, {u"12abc", 12}, {u"300abc", 7}, {u"abc", 0},
      {u"-5x", 7},      {u"256x", 256},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorName(c.text), c.index) << win::utf16ToUtf8(c.text);
}

// In column 0 the upper five rows go from 19 at the top to 11, and the lower five from 10 to 18 at
// the bottom. Each column to the right adds 10, so the last one has 19 + 23 * 10 = 249 at the top
// and 248 at the bottom.
TEST(IndexColours, TheGridHoldsEachIndexFrom10To249Once) {
  EXPECT_EQ(IndexColorCell(0, 0), 19);
  EXPECT_EQ(IndexColorCell(4, 0), 11);
  EXPECT_EQ(IndexColorCell(5, 0), 10);
  EXPECT_EQ(IndexColorCell(9, 0), 18);
  EXPECT_EQ(IndexColorCell(0, 23), 249);
  EXPECT_EQ(IndexColorCell(9, 23), 248);
  std::vector<int> seen(256, 0);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 24; ++c) ++seen[static_cast<size_t>(IndexColorCell(r, c))];
  // The 10 by 24 cells are exactly as many as the indices 10 to 249, so a count of 1 for each
  // shows that none is missing or doubled.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i >= 10 && i <= 249 ? 1 : 0) << i;
}

// Typed text is judged after each character: "256" passes through 2 and 25, and the 25 stays when
// the last digit is refused. For clicks, x = 440 lies in column 23, which covers 424 to 440, and y
// = 200 in row 9, which covers 187 to 203, giving 248. x = 27 is the one-pixel gap after column 0.
// In the swatch cases the control id is 10000 plus the index.
TEST_F(ColorDialogTest, TheIndexPageTakesTypedClickedAndDoubleClickedIndices) {
  // Cell (r, c) has its top-left corner at (10 + 18c, 25 + 18r) and is 17 by 17.
  struct Case {
    const char* what;
    std::u16string script;
    INT_PTR result;
    std::string color;
  } cases[] = {
      {"blue typed in any case", u"type 10261 \"bLUE\"\nok\n", 1, "c3 5"},
      {"letters only are not taken", u"type 10261 \"xyz\"\nok\n", 1, "c3 4"},
      {"cleared gives 7", u"type 10261 \"x\"\nkey 10261 back\nok\n", 1, "c3 7"},
      {"255 taken", u"type 10261 \"255\"\nok\n", 1, "c3 255"},
      {"256 refused: the index stays at the 25 typed before", u"type 10261 \"256\"\nok\n", 1, "c3 25"},
      {"BYLAYER typed changes nothing", u"type 10261 \"BYLAYER\"\nok\n", 1, "c3 4"},
      {"the first column's top cell", u"click 1060 15 30\nok\n", 1, "c3 19"},
      {"the cell below the fifth row", u"click 1060 15 120\nok\n", 1, "c3 10"},
      {"the last cell", u"click 1060 440 200\nok\n", 1, "c3 248"},
      {"between two cells nothing", u"click 1060 27 30\nok\n", 1, "c3 4"},
      {"a double click closes with OK", u"dblclick 1060 33 30\n", 1, "c3 29"},
      {"a swatch clicked", u"click 10003\nok\n", 1, "c3 3"},
      {"a grey swatch double clicked", u"dblclick 10251\n", 1, "c3 251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from 4, which no other expected result uses, makes an input without effect show up
    // as "c3 4".
    Probe dialog(aci(4), nullptr);
    // The double-click scripts contain no ok command: the dialog has to close by itself with
    // result 1, or the script would not end it.
    EXPECT_EQ(run(dialog, c.script), c.result);
    EXPECT_EQ(describe(dialog.color), c.color);
  }
}

TEST_F(ColorDialogTest, TheGridFitsItsPage) {
  Probe dialog(aci(4), nullptr);
  dialog.probe = [](Probe& d) {
    CRect client;
    d.indexPage.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 460);
    EXPECT_EQ(d.indexPage.grid.pitchX, 18);
    EXPECT_EQ(d.indexPage.grid.cellWidth, 17);
    EXPECT_EQ(d.indexPage.grid.HitTest(CPoint(10, 25)), 19);
    EXPECT_EQ(d.indexPage.grid.HitTest(CPoint(9, 25)), -1);
    // The first row covers y from 25 to 41, so y = 42 falls into the gap before the second row.
    EXPECT_EQ(d.indexPage.grid.HitTest(CPoint(10, 25 + 17)), -1);
    // The preview and the edit follow a click; the preview at BYLAYER shows its label.
    d.indexPage.SetIndex(256);
    bool label = false;
    // Searches what the preview really draws, so the check covers its painting and not just the
    // stored index.
    for (const ui::DrawOp& op : ui::paint(d.indexPage.GetDlgItem(CIndexColor2Dialog::kPreview)->GetSafeHwnd()))
      label = label || (op.kind == ui::DrawOp::Text && op.text == u"ByLayer");
    EXPECT_TRUE(label);
  };
  run(dialog, u"click 9\ncancel\n");
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the colour an index paints

TEST(IndexColours, TheColourOfAnIndexFollowsTheHostStates) {
  // The process id in the name keeps test processes running at the same time from sharing one
  // registry file.
  win::registrySetPath((std::filesystem::temp_directory_path() / ("aci_" + std::to_string(::getpid()) + ".db")).string());
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  COrvaMainWindow& main = *OrvaSharedGlobals::GetCMainWindow();
  // directRgb chooses between the palette's own bytes and a palette reference. 0x1000004 is
  // PALETTEINDEX(4), the entry for index 5, because entries count from 0 and indices from 1. Index
  // 7 without directRgb turns black under grey255 or on a light view; with directRgb it stays
  // white on a light view.
  struct Case {
    const char* what;
    bool grey255, directRgb;
    int displayState;
    int32_t index;
    COLORREF color;
  } cases[] = {
      {"below 1: the XOR index", false, true, 0, 0, 0x1000007},
      {"above 256: the XOR index", false, true, 0, 257, 0x1000007},
      {"direct: the palette's bytes", false, true, 0, 5, RGB(0, 0, 255)},
      {"direct: by layer is the last entry", false, true, 0, 256, 0},
      {"direct: 255 as the palette has it", false, true, 0, 255, RGB(255, 255, 255)},
      {"grey 255", true, true, 0, 255, 0xC8C8C8},
      {"255 on a light view", false, false, 1, 255, 0xFFFFFF},
      {"through the palette", false, false, 0, 5, 0x1000004},
      {"7 through the palette", false, false, 0, 7, 0x1000006},
      {"7 under grey 255", true, false, 0, 7, 0},
      {"7 on a light view", false, false, 1, 7, 0},
      {"7 direct on a light view keeps its bytes", false, true, 1, 7, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.grey255 = c.grey255;
    main.directRgb = c.directRgb;
    ovSetActiveViewDisplayState(c.displayState);
    EXPECT_EQ(AciToColorRef(c.index), c.color);
  }
  // The main window object and the display state are shared, so they are put back for the tests
  // that run later.
  main.grey255 = false;
  main.directRgb = true;
  ovSetActiveViewDisplayState(0);
  ovhost::stop();
}

TEST_F(ColorDialogTest, ThroughTheHostPaletteTheGridPaintsItsEntries) {
  COrvaMainWindow& main = *OrvaSharedGlobals::GetCMainWindow();
  main.directRgb = false;
  Probe dialog(aci(4), nullptr);
  dialog.probe = [](Probe& d) {
    const HWND grid = d.indexPage.grid.GetSafeHwnd();
    // Drops the selections logged while the dialog was opening, so only those made by the paint
    // below count.
    ui::clearPaletteLog();
    // No COLORREF has this value, so it can mark that no fill has been seen yet; only the first
    // fill is kept.
    COLORREF first = 0xFFFFFFFF;
    for (const ui::DrawOp& op : ui::paint(grid))
      if (op.kind == ui::DrawOp::Fill && first == 0xFFFFFFFF) first = op.brushColor;
    bool selected = false;
    // A PALETTEINDEX colour is looked up in the palette selected into the device context, so the
    // grid has to select the host's palette itself, as a background palette.
    for (const ui::PaletteEvent& event : ui::paletteLog())
      selected = selected || (event.kind == ui::PaletteEvent::Select && event.window == grid && event.background &&
                              event.palette == getMainInternalInterface(nullptr)->logicalPalette());
    EXPECT_TRUE(selected);
    // Cell (0, 0) holds 19: PALETTEINDEX(18) of the host palette.
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(19);
    // lookUpRGB has red in the high byte of its three, while a COLORREF has it in the lowest,
    // hence the repacking.
    EXPECT_EQ(first, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  };
  run(dialog, u"click 9\ncancel\n");
  main.directRgb = true;
}

}  // namespace

namespace {

// The base dialog on the colour dialog's template as a plain dialog: the host hears of its modal loop, the
// help button gets its icon, and WM_HELP opens the help.
struct PlainOrvaDialog : COrvaDialog {
  // Only the template is borrowed, for its help button; none of the colour dialog's own behaviour
  // takes part.
  PlainOrvaDialog() : COrvaDialog(COrvaColorDialog::IDD, nullptr) {}
  void ShowHelp() override { ++helps; }
  // The base call comes first because it sets the icon read here. SendMessage returns after the
  // handler has run, so helps is already counted when this method ends.
  BOOL OnInitDialog() override {
    const BOOL result = COrvaDialog::OnInitDialog();
    depthInside = OrvaComEvents::modalDepth();
    helpIcon = GetDlgItem(9)->SendMessage(BM_GETIMAGE, 1) != 0;
    SendMessage(WM_HELP);
    return result;
  }
  int helps = 0, depthInside = -1;
  bool helpIcon = false;
};

TEST_F(ColorDialogTest, TheBaseDialogTellsTheHostOfItsModalLoopAndOffersHelp) {
  PlainOrvaDialog dialog;
  // The depth is compared with its value before the run and not with zero, so the test holds
  // whatever the depth was.
  const int before = OrvaComEvents::modalDepth();
  EXPECT_EQ(run(dialog, u"cancel\n"), IDCANCEL);
  EXPECT_EQ(dialog.depthInside, before + 1);
  EXPECT_EQ(OrvaComEvents::modalDepth(), before);
  EXPECT_TRUE(dialog.helpIcon);
  EXPECT_EQ(dialog.helps, 1);
}

}  // namespace
