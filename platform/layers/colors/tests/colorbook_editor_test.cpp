// The colour-book editor driven by the scripted user: the tree after each command, saving, the questions
// asked before changes are lost, and the caption.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ColorBookEditorDialog.h"
#include "OrvaCommon.h"
#include "colorbook_fixture.h"
#include "ui/afxext.h"
#include "ui/script.h"
#include "ui/tooltips.h"
#include "win/module.h"

namespace {

// Red sits in the lowest byte, so 0x1030a0 prints as "a03010". The buffer holds six digits and the
// terminator.
std::string hexOf(int32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return text;
}

// What the editor showed as it closed: the tree (pages with their colours), caption, modified mark.
struct Probe : CColorBookEditorDialog {
  using CColorBookEditorDialog::CColorBookEditorDialog;
  // Takes the snapshot on WM_DESTROY before the base class sees the message, while the tree, the
  // caption and the model can still be read. The tests compare these copies after DoModal has
  // returned, when the windows no longer exist.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY && model) {
      layout = describeTree();
      CString text;
      GetWindowText(text);
      caption = text.str();
      modified = model->modified;
      // Asks for each command's tooltip text the way a tooltip control does, with a TTN_NEEDTEXTW
      // notification. An id for which OnNotify reports nothing handled adds "-", as id 1 is
      // expected to.
      for (UINT id : {57600u, 57601u, 57603u, 57604u, 1u}) {
        NMTTDISPINFOW tip{};
        tip.hdr.code = TTN_NEEDTEXTW;
        tip.hdr.idFrom = id;
        LRESULT result = 0;
        tips += OnNotify(0, reinterpret_cast<LPARAM>(&tip), &result) ? std::u16string(tip.szText) : u"-";
        tips += u"|";
      }
    }
    return CColorBookEditorDialog::WindowProc(message, wParam, lParam);
  }
  // "name #rrggbb" per colour, pages as "[#rrggbb: ...]".
  std::string describeTree() {
    const auto hex = hexOf;
    std::string out;
    for (HTREEITEM item = treeCtrl.GetRootItem(); item; item = treeCtrl.GetNextSiblingItem(item)) {
      // Each item object has to point back to its own tree item, and each colour to the page above
      // it. A move or insert that leaves an old link behind gives one of the "bad" texts in place
      // of a layout, so every layout comparison checks the links as well.
      auto* page = dynamic_cast<CColorPageTreeItem*>(colorbooks::itemObject(&treeCtrl, item));
      if (!page || page->treeItem != item) return "bad page item";
      out += (out.empty() ? "[" : " [") + hex(page->rgb) + ":";
      for (HTREEITEM child = treeCtrl.GetChildItem(item); child; child = treeCtrl.GetNextSiblingItem(child)) {
        auto* color = dynamic_cast<CColorTreeItem*>(colorbooks::itemObject(&treeCtrl, child));
        if (!color || color->treeItem != child || color->page != page) return "bad colour item";
        out += " '" + win::utf16ToUtf8(treeCtrl.GetItemText(child).str()) + "' " + hex(color->rgb);
      }
      out += "]";
    }
    return out;
  }

  std::string layout;
  std::u16string caption, tips;
  bool modified = false;
};

class EditorTest : public colortest::BookFolderTest {
protected:
  void SetUp() override {
    BookFolderTest::SetUp();
    ASSERT_TRUE(resources.open());
    // Each test works on its own copy of the data file, so saving or changing the mode of
    // harbour.acb does not touch the original.
    std::ifstream in(std::string(LAYER_COLORS_DATA) + "/two_pages.acb", std::ios::binary);
    write("harbour.acb", std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void TearDown() override {
    resources.close();
    BookFolderTest::TearDown();
  }
  // Runs the editor on the book (none: empty) with the script.
  void run(Probe& editor, const std::u16string& script) {
    std::string error;
    // A script that does not load ends the run here, before the dialog opens and waits for
    // commands.
    ASSERT_TRUE(ui::script::load(script, &error)) << error;
    editor.DoModal();
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ui::script::clear();
  }
  // Counts only boxes whose text equals the resource string exactly. A text that is formatted with
  // a book's name does not match and has to be compared in full.
  int boxes(UINT text) const {
    int n = 0;
    for (const auto& box : win::msgBoxLog()) n += box.text == __ResourceString(text, u"ORVARES").str();
    return n;
  }
  // The book a file holds: "[page: name rrggbb ...] ...".
  std::string readBook(const std::string& name, std::u16string* bookName = nullptr) {
    // Loads the file afresh, so the result shows what reached the disk and not what the editor
    // holds in memory.
    CFileColorBook book(1, bookPath(name));
    if (!book.LoadContent()) return "unreadable";
    if (bookName) *bookName = book.name.str();
    std::string out;
    for (const auto& page : book.pages) {
      out += (out.empty() ? "[" : " [") + hexOf(page->pageColor) + ":";
      for (const auto& entry : page->entries) out += " '" + win::utf16ToUtf8(entry->name.str()) + "' " + hexOf(entry->rgb);
      out += "]";
    }
    return out;
  }

  colortest::HostResources resources;
};

// The last colour has no name: the tree shows a run of blanks for it, whereas readBook, which
// takes the name from the file, shows ''.
const std::string kHarbour = "[008080: 'Teal' 008080 'Rust <dark>' a03010] [ffffff: '               ' 010000]";

// In the scripts 2724 is the tree, 2727 moves up, 2728 moves down, 2720 adds a page, 2721 adds a
// colour, 2722 applies and 2723 deletes. Selecting a colour loads its values into the edits:
// "Sand" takes 008080 from Teal, and typing only red 255 gives ff8080. The typed 10, 20, 300
// becomes 0a142c, since 300 keeps only its low byte, 300 - 256 = 44 or 0x2c.
TEST_F(EditorTest, CommandsChangeTheTreeAsTheButtonsSay) {
  struct Case {
    const char* what;
    std::u16string script;
    std::string layout;
    // How often the box with text 60053 is expected: once for a page that has colours, whatever
    // the answer, and not at all for a single colour.
    int deleteQuestions;
  } cases[] = {
      {"opened as read", u"", kHarbour, 0},
      {"the first colour of page 2 moved up ends page 1", u"select 2724 \"               \"\nclick 2727\n",
       "[008080: 'Teal' 008080 'Rust <dark>' a03010 '               ' 010000] [ffffff:]", 0},
      {"the last colour of page 1 moved down starts page 2", u"select 2724 \"Rust <dark>\"\nclick 2728\n",
       "[008080: 'Teal' 008080] [ffffff: 'Rust <dark>' a03010 '               ' 010000]", 0},
      {"the first page moved up stays", u"select 2724 0\nclick 2727\n", kHarbour, 0},
      {"the first page moved down takes its colours along", u"select 2724 0\nclick 2728\n",
       "[ffffff: '               ' 010000] [008080: 'Teal' 008080 'Rust <dark>' a03010]", 0},
      {"a colour moved up within its page", u"select 2724 \"Rust <dark>\"\nclick 2727\n",
       "[008080: 'Rust <dark>' a03010 'Teal' 008080] [ffffff: '               ' 010000]", 0},
      {"add colour on a page puts it first",
       u"select 2724 1\ntype 706 \"10\"\ntype 707 \"20\"\ntype 708 \"300\"\ntype 2726 \"Mint\"\nclick 2721\n",
       "[008080: 'Teal' 008080 'Rust <dark>' a03010] [ffffff: 'Mint' 0a142c '               ' 010000]", 0},
      {"add colour on a colour puts it right after", u"select 2724 \"Teal\"\ntype 2726 \"Sand\"\nclick 2721\n",
       "[008080: 'Teal' 008080 'Sand' 008080 'Rust <dark>' a03010] [ffffff: '               ' 010000]", 0},
      {"add page after the selected colour's page",
       u"select 2724 \"Teal\"\ntype 706 \"1\"\ntype 707 \"2\"\ntype 708 \"3\"\nclick 2720\n",
       "[008080: 'Teal' 008080 'Rust <dark>' a03010] [010203:] [ffffff: '               ' 010000]", 0},
      {"apply gives the selected colour the edits and the name",
       u"select 2724 \"Teal\"\ntype 706 \"255\"\ntype 2726 \"teal\"\nclick 2722\n",
       "[008080: 'teal' ff8080 'Rust <dark>' a03010] [ffffff: '               ' 010000]", 0},
      {"deleting a page with colours asks; No keeps it", u"select 2724 0\nanswer no\nclick 2723\n", kHarbour, 1},
      {"Yes deletes it with its colours", u"select 2724 0\nanswer yes\nclick 2723\n",
       "[ffffff: '               ' 010000]", 1},
      {"a colour is deleted without a question", u"select 2724 \"Teal\"\nclick 2723\n",
       "[008080: 'Rust <dark>' a03010] [ffffff: '               ' 010000]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log carries over from one run to the next, so without this the counts would add up
    // across the cases.
    win::msgBoxClear();
    const CString path = bookPath("harbour.acb");
    Probe editor(nullptr, &path);
    // Cancel closes without the OK question; the close's Yes/No question is answered No.
    run(editor, c.script + u"answer no\ncancel\n");
    EXPECT_EQ(editor.layout, c.layout);
    EXPECT_EQ(boxes(60053), c.deleteQuestions);
    // The modified mark has to agree with the tree: a refused move or a declined delete must not
    // set it.
    EXPECT_EQ(editor.modified, c.layout != kHarbour);
  }
}

// Builds a book from nothing. The page takes 0,0,128 and the first colour 250,0,0. For the second
// only the name and red are typed, so green and blue stay 0 and it becomes 070000. It lands after
// "Signal", which shows that a new colour becomes the selected one.
TEST_F(EditorTest, ANewBookIsSavedUnderANewNameAndReadsBack) {
  Probe editor(nullptr, nullptr);
  run(editor,
      u"snapshot layer_colorbook_editor_empty\n"
      u"type 2725 \"Coast\"\n"
      u"type 706 \"0\"\ntype 707 \"0\"\ntype 708 \"128\"\nclick 2720\n"
      u"type 706 \"250\"\ntype 707 \"0\"\ntype 708 \"0\"\ntype 2726 \"Signal\"\nclick 2721\n"
      u"type 2726 \"\"\ntype 706 \"7\"\nclick 2721\n"
      u"file \"" + windowsPath("coast.acb") + u"\"\n"
      u"click 59392 57604\n"
      u"ok\n");
  EXPECT_EQ(boxes(60058), 0);
  std::u16string name;
  EXPECT_EQ(readBook("coast.acb", &name), "[000080: 'Signal' fa0000 '' 070000]");
  EXPECT_EQ(name, u"Coast");
  // The save clears the mark, so the final ok closes without a question.
  EXPECT_FALSE(editor.modified);
  EXPECT_EQ(editor.layout, "[000080: 'Signal' fa0000 '               ' 070000]");
  EXPECT_EQ(editor.caption.rfind(u"Color Book Editor - [", 0), 0u) << win::utf16ToUtf8(editor.caption);
  // "coast.acb]" has 10 characters, so this holds only when the caption ends with it and has no
  // change mark before the bracket.
  EXPECT_EQ(editor.caption.find(u"coast.acb]") + 10, editor.caption.size()) << win::utf16ToUtf8(editor.caption);
  EXPECT_EQ(editor.tips, u"New color book|Open a color book|Save the color book|Save the color book as|-|");
}

TEST_F(EditorTest, ChangesAreNotLostWithoutAQuestion) {
  {
    SCOPED_TRACE("OK with changes: Cancel stays, then Yes saves to the book's file");
    win::msgBoxClear();
    const CString path = bookPath("harbour.acb");
    Probe editor(nullptr, &path);
    // The first ok is answered with Cancel and leaves the editor open; the second is answered with
    // Yes, saves and closes. That makes two questions in one run.
    run(editor, u"select 2724 \"Teal\"\nclick 2723\nanswer cancel\nok\nanswer yes\nok\n");
    EXPECT_EQ(boxes(60055), 0);  // the text is formatted with the book's name
    int asked = 0;
    for (const auto& box : win::msgBoxLog())
      asked += box.text == u"Save the changes to the color book Harbour & Sea?" &&
               (box.type & MB_YESNOCANCEL) == MB_YESNOCANCEL;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readBook("harbour.acb"), "[008080: 'Rust <dark>' a03010] [ffffff: '' 010000]");
  }
  {
    SCOPED_TRACE("New on a changed empty book asks with the new book's text; Cancel keeps the tree");
    win::msgBoxClear();
    Probe editor(nullptr, nullptr);
    // The added page is the unsaved change. Cancel stops the New command, so the page is still
    // there when closing asks the same question again.
    run(editor, u"click 2720\nanswer cancel\nclick 59392 57600\nanswer no\ncancel\n");
    EXPECT_EQ(boxes(60054), 2);  // New, then the close
    EXPECT_EQ(editor.layout, "[808080:]");
  }
  {
    SCOPED_TRACE("a renamed book counts as changed");
    win::msgBoxClear();
    const CString path = bookPath("harbour.acb");
    Probe editor(nullptr, &path);
    run(editor, u"type 2725 \"Other\"\nanswer no\nok\n");
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
  }
}

TEST_F(EditorTest, FailedOpensAndSavesSayWhyAndKeepTheChanges) {
  write("broken.acb", "<colorBook><colorPage>");
  {
    SCOPED_TRACE("a file without a book name");
    win::msgBoxClear();
    const CString path = bookPath("harbour.acb");
    Probe editor(nullptr, &path);
    // The harbour tree is already gone when the read fails, so the editor ends up empty. Nothing
    // was changed, so closing needs no answer.
    run(editor, u"file \"" + windowsPath("broken.acb") + u"\"\nclick 59392 57601\ncancel\n");
    EXPECT_EQ(boxes(60060), 1);
    EXPECT_EQ(editor.layout, "");
  }
  {
    SCOPED_TRACE("a read-only file");
    win::msgBoxClear();
    ASSERT_EQ(::chmod((dir / "harbour.acb").c_str(), 0444), 0);
    const CString path = bookPath("harbour.acb");
    Probe editor(nullptr, &path);
    // The failed save shows both boxes once and leaves the change unsaved, so the close has a
    // question to answer with No. The file must still hold Teal.
    run(editor, u"select 2724 \"Teal\"\nclick 2723\nclick 59392 57603\nanswer no\ncancel\n");
    EXPECT_EQ(boxes(60057), 1);
    EXPECT_EQ(boxes(60058), 1);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(readBook("harbour.acb"), "[008080: 'Teal' 008080 'Rust <dark>' a03010] [ffffff: '' 010000]");
  }
}

TEST_F(EditorTest, TheCaptionShortensALongPathAndMarksChanges) {
  // A folder name of 109 characters makes the path too long to be shown whole in the caption.
  const std::string folder = "a_folder_with_a_rather_long_name_to_be_shortened_" + std::string(60, 'x');
  std::filesystem::create_directories(dir / folder);
  std::filesystem::copy_file(dir / "harbour.acb", dir / folder / "harbour.acb");
  const CString path(windowsPath(folder + "/harbour.acb"));
  Probe editor(nullptr, &path);
  run(editor, u"snapshot layer_colorbook_editor\nselect 2724 \"Teal\"\ntype 706 \"9\"\nclick 2722\nanswer no\ncancel\n");
  EXPECT_TRUE(editor.modified);
  EXPECT_NE(editor.caption.find(u"..."), std::u16string::npos) << win::utf16ToUtf8(editor.caption);
  // The full path must not appear, while the file name has to survive the shortening.
  EXPECT_EQ(editor.caption.find(path.str()), std::u16string::npos);
  ASSERT_GE(editor.caption.size(), 3u);
  EXPECT_EQ(editor.caption.substr(editor.caption.size() - 3), u" *]");
  // "harbour.acb *]" has 14 characters, so the name and the change mark must be the very end of
  // the caption.
  EXPECT_EQ(editor.caption.find(u"harbour.acb *]") + 14, editor.caption.size());
}

}  // namespace
