// The colour-books page in a dialog of its own, driven by the scripted user: books and pages chosen, the
// keys that go on to the next page, the page bar, the list's fit and the texts of the chosen colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ColorBooksDialog.h"
#include "OrvaCommon.h"
#include "colorbook_fixture.h"
#include "ui/gdi.h"
#include "ui/parentasks.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

// Opens the colour-books page inside a small host dialog, lets a script act as the user and
// compares what the page shows at the end. The fixture writes two books, one with three pages and
// one with a single page, and refreshes the collection before a dialog is built. The run helper
// loads the script, and the modal loop plays it until its final cancel. As the dialog is
// destroyed, the host copies the page's state into plain members, which the tests read after the
// windows are gone.
std::string rgb8(int r, int g, int b) {
  return "<RGB8><red>" + std::to_string(r) + "</red><green>" + std::to_string(g) + "</green><blue>" +
         std::to_string(b) + "</blue></RGB8>";
}
std::string entry(const std::string& name, int r, int g, int b) {
  return "<colorEntry><colorName>" + name + "</colorName>" + rgb8(r, g, b) + "</colorEntry>";
}

// Three pages: A1, A2 | B1 | C1 and an encrypted "Secret".
const std::string kThree = "<colorBook><bookName>Three</bookName>"
                           "<colorPage><pageColor>" + rgb8(255, 0, 0) + "</pageColor>" + entry("A1", 200, 0, 0) +
                           entry("A2", 10, 10, 10) + "</colorPage>"
                           "<colorPage><pageColor>" + rgb8(0, 255, 0) + "</pageColor>" + entry("B1", 0, 200, 0) + "</colorPage>"
                           "<colorPage><pageColor>" + rgb8(0, 0, 255) + "</pageColor>" + entry("C1", 0, 0, 200) +
                           "<colorEntry><colorName>Secret</colorName><RGB8Encrypt>x</RGB8Encrypt></colorEntry>"
                           "</colorPage></colorBook>";
// A book with a single page, for which the page bar is expected to be hidden.
const std::string kOne = "<colorBook><bookName>One</bookName><colorPage><pageColor>" + rgb8(9, 9, 9) +
                         "</pageColor>" + entry("Only", 1, 2, 3) + entry("Other", 4, 5, 6) + "</colorPage></colorBook>";

// The page as a child of the transparency template, inspected as the dialog closes.
struct Host : CDialog {
  Host(const char16_t* book, const char16_t* color) : CDialog(11749), page(OvString(book), OvString(color), this) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The host's own controls make way for the page, and the host takes the page's size.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      ::ShowWindow(child, SW_HIDE);
    // Created after the loop above, which would otherwise hide the page along with the template's
    // own controls.
    page.Create(CColorBooksDialog::IDD, this);
    CRect size;
    page.GetWindowRect(&size);
    SetWindowPos(nullptr, 0, 0, size.Width() + 16, size.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    page.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page.ShowWindow(SW_SHOW);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A window gets WM_DESTROY before its children are destroyed, so the page's controls can still
    // be read here. After the base class has handled closing, the tests have just the copies.
    if (message == WM_DESTROY && page.GetSafeHwnd()) {
      CString text;
      page.bookCombo.GetWindowText(text);
      book = win::utf16ToUtf8(text.str());
      for (int i = 0; i < page.colorList.GetCount(); ++i) {
        page.colorList.GetText(i, text);
        // Joins the list with commas, so a page with A1 and A2 gives "A1,A2" and an empty list an
        // empty string.
        colors += (colors.empty() ? "" : ",") + win::utf16ToUtf8(text.str());
      }
      const int selected = page.colorList.GetCurSel();
      if (selected >= 0) page.colorList.GetText(selected, text);
      // With nothing selected, text still holds the last list item, so the choice is made on the
      // index and not on the text.
      chosen = selected >= 0 ? win::utf16ToUtf8(text.str()) : "";
      for (int id : {2631, 10266, 10267, 10268}) {
        page.GetDlgItemText(id, text);
        // Each of the four fields ends with a bar, even an empty one. Four empty fields give
        // "||||", and a missing text can't shift the others.
        texts += win::utf16ToUtf8(text.str()) + "|";
      }
      // Reads the bar's own style bit, which doesn't depend on whether the windows around it are
      // visible.
      barShown = (page.pageBar.GetStyle() & WS_VISIBLE) != 0;
      barPosition = page.pageBar.GetScrollPos();
      // Runs last, so an inspector may refill the list or repaint without changing the values
      // copied above.
      if (inspect) inspect(*this);
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  CColorBooksDialog page;
  std::string book, colors, chosen, texts;
  bool barShown = false;
  int barPosition = -1;
  // Optional check that needs the live page. It runs during WM_DESTROY, while the controls exist.
  std::function<void(Host&)> inspect;
};

class PageTest : public colortest::BookFolderTest {
protected:
  void SetUp() override {
    // The base comes first: it makes the folder that the books are written to and sets the path
    // that the refresh reads.
    BookFolderTest::SetUp();
    ASSERT_TRUE(resources.open());
    write("a_three.acb", kThree);
    write("b_one.acb", kOne);
    RefreshColorBooks();
    // These are static and outlive a dialog, so a choice made in one test would otherwise decide
    // which book the next one opens.
    CColorBooksDialog::lastChosenBookId = CColorBooksDialog::lastChosenEntryId = 0;
  }
  void TearDown() override {
    resources.close();
    BookFolderTest::TearDown();
    // By now the path is unset and the folder removed, so this refresh drops the test's books from
    // the shared collection.
    RefreshColorBooks();
  }
  void run(Host& host, const std::u16string& script) {
    std::string error;
    // The added cancel closes the dialog, without which DoModal would wait on after the last step.
    // A script that can't be parsed stops here before a dialog opens.
    ASSERT_TRUE(ui::script::load(script + u"cancel\n", &error)) << error;
    host.DoModal();
    // Catches steps that were parsed but failed while running, such as one naming a control that
    // isn't there.
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ui::script::clear();
  }

  colortest::HostResources resources;
};

TEST_F(PageTest, BooksPagesAndKeysShowTheirColours) {
  // Each case opens the page with a book and colour name, plays its script and lists the state
  // expected at closing. Page positions count from 0. Up on B1, the first colour of page 1, moves
  // to page 0: the list becomes A1 and A2, the last of them is chosen and the bar stands at 0.
  struct Case {
    const char* what;
    const char16_t *book, *color;
    std::u16string script;
    std::string shownBook, colors, chosen, texts;
    bool barShown;
    int barPosition;
  } cases[] = {
      {"no names: the first book and colour", u"", u"", u"snapshot layer_colorbooks_page\n", "Three", "A1,A2", "A1",
       "A1|Red: 200|Green: 0|Blue: 0|", true, 0},
      {"a book of three pages shows its bar", u"Three", u"B1", u"", "Three", "B1", "B1", "B1|Red: 0|Green: 200|Blue: 0|",
       true, 1},
      {"names without regard to case", u"three", u"c1", u"", "Three", "C1,Secret", "C1",
       "C1|Red: 0|Green: 0|Blue: 200|", true, 2},
      {"the down arrow shows the next page", u"Three", u"A1", u"scroll 2632 linedown\n", "Three", "B1", "B1",
       "B1|Red: 0|Green: 200|Blue: 0|", true, 1},
      {"Up on the first colour of page 2 shows page 1's last", u"Three", u"B1", u"key 10264 up\n", "Three", "A1,A2", "A2",
       "A2|Red: 10|Green: 10|Blue: 10|", true, 0},
      {"Down on the last colour of page 1 shows page 2's first", u"Three", u"A2", u"key 10264 down\n", "Three", "B1",
       "B1", "B1|Red: 0|Green: 200|Blue: 0|", true, 1},
      {"Down within a page moves in the list", u"Three", u"A1", u"key 10264 down\n", "Three", "A1,A2", "A2",
       "A2|Red: 10|Green: 10|Blue: 10|", true, 0},
      {"an encrypted colour shows the encrypted text", u"Three", u"C1", u"key 10264 down\n", "Three", "C1,Secret",
       "Secret", "Secret|Encrypted color|||", true, 2},
      {"a book chosen in the combo", u"Three", u"A1", u"select 10265 \"One\"\n", "One", "Only,Other", "Only",
       "Only|Red: 1|Green: 2|Blue: 3|", false, 0},
      {"other books: none here", u"Three", u"A1", u"check 10271 1\n", "", "", "", "||||", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host host(c.book, c.color);
    run(host, c.script);
    EXPECT_EQ(host.book, c.shownBook);
    EXPECT_EQ(host.colors, c.colors);
    EXPECT_EQ(host.chosen, c.chosen);
    EXPECT_EQ(host.texts, c.texts);
    EXPECT_EQ(host.barShown, c.barShown);
    // A hidden bar has no position worth comparing, so it is checked only where the bar is
    // expected to show.
    if (c.barShown) {
      EXPECT_EQ(host.barPosition, c.barPosition);
    }
  }
}

TEST_F(PageTest, ReopeningShowsTheBookLastChosen) {
  {
    Host host(u"Three", u"B1");
    // Choosing One and then Three selects the book anew, so it opens at its first colour A1 and
    // not at B1, the colour the dialog started with.
    run(host, u"select 10265 \"One\"\nselect 10265 \"Three\"\n");
    EXPECT_EQ(host.chosen, "A1");
  }
  // Opened without names, so the page falls back on the remembered choice. The first dialog was
  // closed by cancel, which shows that the choice is kept even then.
  Host again(u"", u"");
  run(again, u"");
  EXPECT_EQ(again.book, "Three");
  EXPECT_EQ(again.chosen, "A1");
}

TEST_F(PageTest, TheListFitsItsColoursAndTheBarItsPages) {
  Host host(u"Three", u"C1");
  host.inspect = [](Host& h) {
    CColorBooksDialog& page = h.page;
    struct Fit {
      int colours;
      int itemHeight;
      bool scrolls;
    } fits[] = {{4, 25, false}, {3, 33, false}, {10, 16, true}};
    // The list is 100 high and an item at least 16. Four colours get 100 / 4 = 25 each, three get
    // 33 with the remainder dropped. Ten would get just 10, so the height stays at 16 and the list
    // scrolls.
    for (const Fit& f : fits) {
      SCOPED_TRACE(f.colours);
      page.colorList.ResetContent();
      for (int i = 0; i < f.colours; ++i) page.colorList.AddString(u"x");
      // Both sizes are set by hand, so the expected heights don't depend on the font or the
      // dialog's layout.
      page.baseItemHeight = 16;
      page.listHeight = 100;
      page.FitList();
      EXPECT_EQ(page.colorList.SendMessage(LB_GETITEMHEIGHT, 0), f.itemHeight);
      EXPECT_EQ((page.colorList.GetStyle() & WS_VSCROLL) != 0, f.scrolls);
    }
    // Three pages in 90 pixels: three bands of 30.
    CDC* dc = page.pageBar.GetDC();
    // Drops what the bar has drawn so far, so the fills collected below come from this one call.
    ui::clearDrawing(page.pageBar.GetSafeHwnd());
    page.pageBar.PaintPageBands(dc, 12, 90);
    page.pageBar.ReleaseDC(dc);
    std::vector<std::pair<LONG, LONG>> bands;
    for (const ui::DrawOp& op : ui::drawing(page.pageBar.GetSafeHwnd()))
      if (op.kind == ui::DrawOp::Fill) bands.emplace_back(op.rect.top, op.rect.bottom);
    // The bands must meet without gap or overlap: each starts where the one before it ends, and
    // the last ends at the full height of 90.
    EXPECT_EQ(bands, (std::vector<std::pair<LONG, LONG>>{{0, 30}, {30, 60}, {60, 90}}));
  };
  run(host, u"key 10264 down\n");
}

TEST_F(PageTest, AnEncryptedColourIsHatchedWithWhiteText) {
  // C1 shares its page with the encrypted Secret, so the list paints that item without a script
  // step.
  Host host(u"Three", u"C1");
  host.inspect = [](Host& h) {
    bool hatched = false, whiteText = false;
    for (const ui::DrawOp& op : ui::paint(h.page.colorList.GetSafeHwnd())) {
      // Pattern and colour must belong to the same fill. The flags gather over all operations,
      // since the list paints its other item as well.
      hatched = hatched || (op.kind == ui::DrawOp::Fill && op.brushHatch == HS_BDIAGONAL && op.brushColor == 0xE0A020);
      whiteText = whiteText || (op.kind == ui::DrawOp::Text && op.text == u"Secret" && op.textColor == 0xFFFFFF);
    }
    EXPECT_TRUE(hatched);
    EXPECT_TRUE(whiteText);
  };
  run(host, u"");
}

}  // namespace
