// Writing a book from the editor's tree: the file byte for byte, read back, and read by another reader.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "OrvaCommon.h"
#include "colorbook_fixture.h"

namespace {
using colortest::BookFolderTest;
using colortest::EditorTree;

// Fills an editor tree, saves it with SaveColorBookFile and checks the result from several sides:
// against a stored file byte for byte, through CFileColorBook, and through a Python script. The
// same two pages serve as the starting content throughout, and the stored file holds exactly that
// book. The remaining tests cover where the name comes from and the saves that must be refused,
// with the target, the modified flag and the message boxes checked afterwards.
std::string golden() {
  std::ifstream in(std::string(LAYER_COLORS_DATA) + "/two_pages.acb", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two pages, three colours; one colour without a name.
void fillTwoPages(EditorTree& editor) {
  // The ampersand here and the angle brackets in Rust <dark> are special in XML, so the book tests
  // their escaping too.
  editor.model->bookName = u"Harbour & Sea";
  CColorPageTreeItem* first = editor.page(0x808000);
  editor.color(first, u"Teal", 0x808000);
  editor.color(first, u"Rust <dark>", 0x1030A0);
  CColorPageTreeItem* second = editor.page(0xFFFFFF);
  editor.color(second, u"", 0x000001);
}

TEST_F(BookFolderTest, ASavedBookIsTheGoldenFileAndReadsBackEqual) {
  EditorTree editor;
  fillTwoPages(editor);
  // Set by hand, since filling the tree directly is no user edit. A successful save has to clear
  // it.
  editor.model->modified = true;
  // With no dialog window given, the name is the one already in the model.
  ASSERT_TRUE(SaveColorBookFile(bookPath("out.acb"), *editor.model, nullptr));
  EXPECT_FALSE(editor.model->modified);
  EXPECT_EQ(read("out.acb"), golden());
  // Nothing is left beside the book.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  // Counts the regular files in the folder, so a temporary file left by the save would make it
  // two.
  EXPECT_EQ(files, 1);

  CFileColorBook back(1, bookPath("out.acb"));
  ASSERT_TRUE(back.LoadContent());
  EXPECT_EQ(back.name, u"Harbour & Sea");
  ASSERT_EQ(back.pages.size(), 2u);
  EXPECT_EQ(back.pages[0]->pageColor, 0x808000);
  EXPECT_EQ(back.pages[1]->pageColor, 0xFFFFFF);
  ASSERT_EQ(back.GetCount(), 3);
  const struct {
    const char16_t* name;
    int32_t rgb;
  } want[] = {{u"Teal", 0x808000}, {u"Rust <dark>", 0x1030A0}, {u"", 0x000001}};
  // The unnamed colour comes back with an empty name: the blanks shown for it in the tree are not
  // written to the file.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.GetEntry(i)->name, want[i].name);
    EXPECT_EQ(back.GetEntry(i)->rgb, want[i].rgb);
    EXPECT_EQ(back.GetEntry(i)->encrypted, 0);
  }

  // The tree shows every page alike and an unnamed colour as blanks, so it can be clicked.
  EXPECT_EQ(editor.tree.GetItemText(editor.tree.GetRootItem()), colorbooks::pageItemText());
  // The root item is the first page, its next sibling the second page, and that page's first child
  // the colour without a name.
  const HTREEITEM unnamed = editor.tree.GetChildItem(editor.tree.GetNextSiblingItem(editor.tree.GetRootItem()));
  EXPECT_EQ(editor.tree.GetItemText(unnamed), u"               ");
}

TEST_F(BookFolderTest, TheGoldenBookReadsInPythonsXmlParser) {
  const std::string script = std::string(LAYER_COLORS_DATA) + "/read_book.py";
  const std::string command = "python3 '" + script + "' '" + std::string(LAYER_COLORS_DATA) + "/two_pages.acb'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose returns the exit status of the command, so a script that fails or can't be started ends
  // the test here with its output.
  ASSERT_EQ(pclose(pipe), 0) << out;
  // The components are printed as red, green, blue. 0x1030A0 is read from the low byte up: A0 is
  // 160, 30 is 48 and 10 is 16.
  EXPECT_EQ(out,
            "book Harbour & Sea\n"
            "page 0,128,128\n"
            "color Teal 0,128,128\n"
            "color Rust <dark> 160,48,16\n"
            "page 255,255,255\n"
            "color  1,0,0\n");
}

TEST_F(BookFolderTest, TheBookNameComesFromTheEditorsNameBox) {
  EditorTree editor;
  fillTwoPages(editor);
  CWnd box;
  // For a child window the menu argument carries the control id, and the save finds the name box
  // by that id under the window it is given.
  ASSERT_TRUE(box.CreateEx(0, WC_EDIT, u"Renamed", WS_CHILD, 0, 0, 80, 12, editor.parent.GetSafeHwnd(),
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(colorbooks::kBookNameEdit))));
  ASSERT_TRUE(SaveColorBookFile(bookPath("n.acb"), *editor.model, editor.parent.GetSafeHwnd()));
  // The name from the box also replaces Harbour & Sea in the model, so editor and file agree after
  // the save.
  EXPECT_EQ(editor.model->bookName, u"Renamed");
  CFileColorBook back(1, bookPath("n.acb"));
  ASSERT_TRUE(back.LoadHeader());
  EXPECT_EQ(back.name, u"Renamed");
}

// A refused save must change nothing: the old bytes stay, the model stays modified so the edits
// still count as unsaved, and the user gets exactly one message. The encrypted cases show that one
// such item anywhere in the tree stops the whole book.
TEST_F(BookFolderTest, RefusedSavesLeaveTheTargetAsItWas) {
  struct Case {
    const char* what;
    bool readOnly;
    bool encryptPage;
    bool encryptColor;
    UINT message;  // 0: none
  } cases[] = {
      {"read-only target", true, false, false, 60057},
      {"encrypted page colour", false, true, false, 60056},
      {"encrypted colour", false, false, true, 60056},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("keep.acb", "old bytes");
    chmod((dir / "keep.acb").c_str(), c.readOnly ? 0444 : 0644);
    win::msgBoxClear();
    EditorTree editor;
    fillTwoPages(editor);
    // The extra page comes after two pages that could be written, so a save that wrote as it went
    // would already have touched the target.
    CColorPageTreeItem* page = editor.page(0x10);
    CColorTreeItem* color = editor.color(page, u"Hidden", 0);
    page->encrypted = c.encryptPage;
    color->encrypted = c.encryptColor;
    editor.model->modified = true;
    EXPECT_FALSE(SaveColorBookFile(bookPath("keep.acb"), *editor.model, nullptr));
    EXPECT_TRUE(editor.model->modified);
    EXPECT_EQ(read("keep.acb"), "old bytes");
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, __ResourceString(c.message, u"ORVARES").str());
    EXPECT_EQ(boxes[0].caption, __ResourceString(60065, u"ORVARES").str());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left";
    // Write permission returns before the next case, which has to write the same file again.
    chmod((dir / "keep.acb").c_str(), 0644);
  }
}

TEST_F(BookFolderTest, AFolderOrAMissingFolderIsNoTarget) {
  EditorTree editor;
  fillTwoPages(editor);
  std::filesystem::create_directory(dir / "sub.acb");
  EXPECT_FALSE(SaveColorBookFile(bookPath("sub.acb"), *editor.model, nullptr));
  // The save doesn't create folders, as the next check confirms. Both targets fail without a
  // message box, unlike the refusals above.
  EXPECT_FALSE(SaveColorBookFile(bookPath("missing/new.acb"), *editor.model, nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(win::msgBoxLog().empty());
}

}  // namespace
