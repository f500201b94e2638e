// Reading colour-book files and the collection of the books in the host's colour-book folders.
#include <string>

#include "colorbook_fixture.h"

namespace {
using colortest::BookFolderTest;

// Writes small book files into the test's folder and checks what the reader and the collection
// make of them. The two helpers build the XML, so a case spells out just the part that differs.
// The first tests load a single file through CFileColorBook, complete, odd, broken or cut short.
// The last ones go through RefreshColorBooks and look at the shared collection, where the ids of
// books have to survive from one refresh to the next.
std::string book(const std::string& name, const std::string& pages, const std::string& root = "colorBook") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><bookName>" + name + "</bookName>" + pages +
         "</" + root + ">\n";
}
std::string rgb(int r, int g, int b) {
  return "<RGB8><red>" + std::to_string(r) + "</red><green>" + std::to_string(g) + "</green><blue>" +
         std::to_string(b) + "</blue></RGB8>";
}

// The order of the children matters. An encrypted mark counts only between the name and the
// complete colour: before the name it leaves the entry empty, so even the later name Late is
// dropped, and after a complete colour it changes nothing. An empty component still counts as
// present with the value 0, so red empty, green 1 and blue 2 give 0x020100.
TEST_F(BookFolderTest, EntriesTakeTheirColourOnlyWhenNameAndThreeComponentsAreThere) {
  struct Case {
    const char* what;
    std::string entry;
    const char16_t* name;
    int32_t rgb;
    int32_t encrypted;
  } cases[] = {
      {"named colour", "<colorName>Teal</colorName>" + rgb(0, 128, 128), u"Teal", 0x808000, 0},
      {"encrypted after its name", "<colorName>Secret</colorName><RGB8Encrypt>x9</RGB8Encrypt>", u"Secret", 0, 1},
      {"encrypted before its name", "<RGB8Encrypt>x9</RGB8Encrypt><colorName>Late</colorName>", u"", 0, 0},
      {"encrypted after all four", "<colorName>Both</colorName>" + rgb(1, 2, 3) + "<RGB8Encrypt/>", u"Both", 0x030201, 0},
      {"no name", rgb(1, 2, 3), u"", 0, 0},
      {"two components", "<colorName>Half</colorName><RGB8><red>5</red><blue>7</blue></RGB8>", u"Half", 0, 0},
      {"unknown children skipped", "<note/><colorName>N</colorName><x>1</x>" + rgb(255, 0, 0), u"N", 0xFF, 0},
      {"empty component", "<colorName>E</colorName><RGB8><red></red><green>1</green><blue>2</blue></RGB8>", u"E",
       0x020100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The colour 9,9,9 stands directly in the page, outside pageColor and the entry. It must not
    // leak into the entry, which would show as 0x090909 in the cases that expect 0.
    write("b.acb", book("B", "<colorPage>" + rgb(9, 9, 9) + "<colorEntry>" + c.entry + "</colorEntry></colorPage>"));
    CFileColorBook b(1, bookPath("b.acb"));
    ASSERT_TRUE(b.LoadContent());
    // A faulty entry is still counted: it keeps its place in the book with an empty name or the
    // colour 0.
    ASSERT_EQ(b.GetCount(), 1);
    const ColorBookEntry* e = b.GetEntry(0);
    EXPECT_EQ(e->name, c.name);
    EXPECT_EQ(e->rgb, c.rgb);
    EXPECT_EQ(e->encrypted, c.encrypted);
  }
}

// For 10, 20, 30 the stored value is 0x1E140A, blue in the high byte and red in the low one. With
// blue absent the result is 0 and not a partial colour. Once the encrypted mark has been read, a
// following 1,1,1 is ignored.
TEST_F(BookFolderTest, PageColoursNeedAllThreeComponentsOrAreEncrypted) {
  struct Case {
    std::string pageColor;
    int32_t color;
    int32_t encrypted;
  } cases[] = {
      {"<pageColor>" + rgb(10, 20, 30) + "</pageColor>", 0x1E140A, 0},
      {"<pageColor><RGB8><red>10</red><green>20</green></RGB8></pageColor>", 0, 0},
      {"<pageColor><RGB8Encrypt>z</RGB8Encrypt>" + rgb(1, 1, 1) + "</pageColor>", 0, 1},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageColor);
    // The page colour is read wherever it stands in the page.
    write("p.acb", book("P", "<colorPage><colorEntry><colorName>A</colorName>" + rgb(1, 2, 3) + "</colorEntry>" +
                                 c.pageColor + "</colorPage>"));
    CFileColorBook b(1, bookPath("p.acb"));
    ASSERT_TRUE(b.LoadContent());
    ASSERT_EQ(b.pages.size(), 1u);
    EXPECT_EQ(b.pages[0]->pageColor, c.color);
    EXPECT_EQ(b.pages[0]->pageEncrypted, c.encrypted);
  }
}

TEST_F(BookFolderTest, BooksAreReadWhateverTheRootIsNamedAndTheLastNameCounts) {
  // The root is called palette, and a second bookName stands after the first page, so the header
  // has to be read past that page to find the name Second.
  write("r.acb", "<?xml version=\"1.0\"?><palette><bookName>First</bookName><colorPage><colorEntry>"
                 "<colorName>a</colorName>" + rgb(1, 0, 0) + "</colorEntry></colorPage><bookName>Second</bookName>"
                 "<colorPage><colorEntry><colorName>b</colorName>" + rgb(2, 0, 0) + "</colorEntry><colorEntry>"
                 "<colorName>c</colorName>" + rgb(3, 0, 0) + "</colorEntry></colorPage></palette>");
  CFileColorBook b(7, bookPath("r.acb"));
  ASSERT_TRUE(b.LoadHeader());
  EXPECT_EQ(b.name, u"Second");
  // Loading the content after the header must not double anything: the book has one entry on its
  // first page and two on its second, three in all.
  ASSERT_TRUE(b.LoadContent());
  ASSERT_EQ(b.GetCount(), 3);
  // Ids run through the book in reading order; lookups go across pages.
  EXPECT_EQ(b.GetEntry(2)->id, 3);
  // An index just past the end or below zero gives null, so callers can probe without checking the
  // count first.
  EXPECT_EQ(b.GetEntry(3), nullptr);
  EXPECT_EQ(b.GetEntry(-1), nullptr);
  // The entry is stored as b and found as B: names are compared without regard to case. Its colour
  // 2,0,0 is the value 2.
  EXPECT_EQ(b.FindEntryByName(u"B")->rgb, 2);
  EXPECT_EQ(b.FindEntryById(3)->name, u"c");
  EXPECT_EQ(b.FindPageOfEntry(1), 0);
  // Pages are counted from 0 and entry ids from 1. Id 1 is on page 0, ids 2 and 3 are on page 1,
  // and an unknown id gives -1.
  EXPECT_EQ(b.FindPageOfEntry(3), 1);
  EXPECT_EQ(b.FindPageOfEntry(9), -1);
  // Cleared and read again, entries start from 1 again and pages take new ids.
  const int32_t firstPage = b.pages[0]->id;
  b.Clear();
  EXPECT_FALSE(b.headerLoaded);
  ASSERT_TRUE(b.LoadContent());
  EXPECT_EQ(b.GetEntry(0)->id, 1);
  // The first reading made two pages, so the new id must lie beyond the second one's as well. An
  // old page id can't be mistaken for a page of the new reading.
  EXPECT_GT(b.pages[0]->id, firstPage + 1);
}

TEST_F(BookFolderTest, FilesThatAreNoColourBooksLoadNothing) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"no book name", "<colorBook><colorPage/></colorBook>"},
      {"not XML", "\x01\x02 plain bytes"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("x.acb", c.text);
    CFileColorBook b(1, bookPath("x.acb"));
    // Header and content are tried separately, because LoadContent must refuse the file by itself
    // and leave no half-built pages behind.
    EXPECT_FALSE(b.LoadHeader());
    EXPECT_FALSE(b.LoadContent());
    EXPECT_TRUE(b.pages.empty());
    EXPECT_EQ(b.GetCount(), 0);
  }
  CFileColorBook missing(1, bookPath("missing.acb"));
  EXPECT_FALSE(missing.LoadContent());
}

TEST_F(BookFolderTest, ATruncatedFileKeepsWhatWasReadBeforeTheBreak) {
  const std::string whole = book("T", "<colorPage><colorEntry><colorName>a</colorName>" + rgb(1, 2, 3) +
                                          "</colorEntry><colorEntry><colorName>b</colorName>" + rgb(4, 5, 6) +
                                          "</colorEntry></colorPage>");
  // The cut falls inside the second entry, right before its name. The first entry is complete by
  // then.
  write("t.acb", whole.substr(0, whole.find("<colorName>b")));
  CFileColorBook b(1, bookPath("t.acb"));
  ASSERT_TRUE(b.LoadContent());
  // At least one entry is required, which leaves open whether the half-read second one is counted.
  ASSERT_GE(b.GetCount(), 1);
  EXPECT_EQ(b.GetEntry(0)->rgb, 0x030201);
}

TEST_F(BookFolderTest, RefreshKeepsIdsOfFoundFilesAndDropsGoneAndBrokenOnes) {
  write("a.acb", book("Alpha", ""));
  write("b.acb", book("Beta", ""));
  // A valid book under another extension, so its absence from the collection is due to the file
  // name alone.
  write("c.txt", book("Other", ""));
  RefreshColorBooks();
  ColorBookCollection* books = GetColorBookCollection();
  ASSERT_EQ(books->allBooks.size(), 2u);
  EXPECT_EQ(books->allBooks[0]->name, u"Alpha");
  // Kept as plain numbers, because the second refresh changes the list they were read from.
  const int32_t alpha = books->allBooks[0]->id, beta = books->allBooks[1]->id;
  EXPECT_NE(alpha, beta);

  std::filesystem::remove(dir / "b.acb");
  write("d.acb", book("Delta", ""));
  write("e.acb", "<colorBook><colorPage/></colorBook>");  // no name: not a book
  RefreshColorBooks();
  ASSERT_EQ(books->allBooks.size(), 2u);
  EXPECT_EQ(books->allBooks[0]->id, alpha);
  EXPECT_EQ(books->allBooks[1]->name, u"Delta");
  // Beta's id is not given to Delta. A caller still holding it finds nothing, not the wrong book.
  EXPECT_GT(books->allBooks[1]->id, beta);
  EXPECT_EQ(books->FindBook(beta), nullptr);
  // A refresh forgets the contents; they are read again on demand.
  EXPECT_FALSE(books->allBooks[0]->contentLoaded);
}

TEST_F(BookFolderTest, APathListedTwiceMakesOneBook) {
  write("a.acb", book("Alpha", ""));
  const std::string folder = win::utf16ToUtf8(win::windowsPath(dir.string()));
  // Replaces the path set by the fixture with the same folder twice, separated by a semicolon.
  setenv("ORVA_COLORBOOK_PATH", (folder + ";" + folder).c_str(), 1);
  RefreshColorBooks();
  ColorBookCollection* books = GetColorBookCollection();
  ASSERT_EQ(books->allBooks.size(), 1u);
  const int32_t id = books->allBooks[0]->id;
  // The second refresh checks that the doubled path neither adds a book nor changes the id when
  // the file is met again.
  RefreshColorBooks();
  ASSERT_EQ(books->allBooks.size(), 1u);
  EXPECT_EQ(books->allBooks[0]->id, id);
}

}  // namespace
