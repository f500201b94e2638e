/*
 * Reads colour books from XML files and keeps the one collection that the program shares. A book
 * loads in two steps: LoadHeader takes just the name, while the pages and entries are parsed when
 * a count, an entry or a page is first asked for. Refresh matches the files found on disk against
 * the known books by path, so a book that is still there keeps its object and id but has its
 * contents dropped for rereading. Books whose file has gone or has no readable name are removed,
 * and the combined list of plain pointers is rebuilt afterwards.
 */
#include "ColorBooks.h"

#include "OdArray.h"
#include "OdString.h"
#include "OrvaXML.h"
#include "OvPlotTools.h"
#include "win/text.h"

namespace {
const OrvaXMLString kBookName(u"bookName");

bool named(const XMLNode* node, const char16_t* name) { return node->name().str() == name; }

// A component's text as _wtoi reads it; 0 for none.
uint32_t component(XMLNode* node) {
  const OrvaXMLString& text = node->value();
  return text.length() ? static_cast<uint32_t>(win::toInt(text.c_str())) : 0;
}

// Adds the red, green and blue children of an "RGB8" element into the colour; answers how many there were.
int addComponents(XMLNode* rgb8, uint32_t& color) {
  // Counts matching elements, not distinct ones; other children are ignored. Red 255, green 128
  // and blue 0 add up to 255 + 32768 + 0 = 33023, which is 0x80FF, and the answer is 3.
  int found = 0;
  for (auto it = rgb8->childBegin(); it != rgb8->childEnd(); ++it) {
    XMLNode* part = *it;
    int shift = -1;
    if (named(part, u"red")) shift = 0;
    else if (named(part, u"green")) shift = 8;
    else if (named(part, u"blue")) shift = 16;
    if (shift < 0) continue;
    color += component(part) << shift;  // unsigned: out-of-range components wrap as 32-bit arithmetic does
    ++found;
  }
  return found;
}

void readPageColor(XMLNode* pageColor, CColorBookPage& page) {
  uint32_t color = 0;
  int found = 0;
  for (auto it = pageColor->childBegin(); it != pageColor->childEnd(); ++it) {
    if (named(*it, u"RGB8")) {
      found += addComponents(*it, color);
    } else if (named(*it, u"RGB8Encrypt")) {
      // An encrypted mark settles the page wherever it stands among the children: components
      // already added are dropped and the rest is not read.
      page.pageColor = 0;
      page.pageEncrypted = 1;
      return;
    }
  }
  // With fewer or more than three components the page keeps the colour and mark it was created
  // with.
  if (found == 3) {
    page.pageColor = static_cast<int32_t>(color);
    page.pageEncrypted = 0;
  }
}

// The walk counts the name and each component; an encrypted mark is taken only right after the name.
void readEntry(XMLNode* colorEntry, ColorBookEntry& entry) {
  uint32_t color = 0;
  int found = 0;
  for (auto it = colorEntry->childBegin(); it != colorEntry->childEnd(); ++it) {
    XMLNode* child = *it;
    if (named(child, u"colorName")) {
      entry.name = CString(child->value().str());
      ++found;
    } else if (named(child, u"RGB8")) {
      found += addComponents(child, color);
    } else if (named(child, u"RGB8Encrypt")) {
      // A name followed by the mark arrives with a count of 1 and becomes encrypted. A name and
      // three components arrive with 4, so the plain colour wins and the mark is ignored. Other
      // counts change neither field, and in each case the walk ends here.
      if (found == 1) {
        entry.rgb = 0;
        entry.encrypted = 1;
      } else if (found == 4) {
        entry.rgb = static_cast<int32_t>(color);
      }
      return;
    }
  }
  // Four stands for one name plus three components; an incomplete entry keeps its initial colour
  // but still stays in the page.
  if (found == 4) entry.rgb = static_cast<int32_t>(color);
}

// A local static is built at the first call, so the slot is ready whichever of the two public
// functions below runs first.
std::unique_ptr<ColorBookCollection>& collectionSlot() {
  static std::unique_ptr<ColorBookCollection> collection;
  return collection;
}
}  // namespace

// ---- pages

int CColorBookPage::GetCount() { return static_cast<int>(entries.size()); }

ColorBookEntry* CColorBookPage::GetEntry(int index) {
  return index >= 0 && index < GetCount() ? entries[static_cast<size_t>(index)].get() : nullptr;
}

ColorBookEntry* CColorBookPage::FindEntryById(int32_t entryId) {
  for (const auto& entry : entries)
    if (entry->id == entryId) return entry.get();
  return nullptr;
}

ColorBookEntry* CColorBookPage::FindEntryByName(const char16_t* text) {
  // A null text is compared as an empty one and so finds an entry without a name.
  for (const auto& entry : entries)
    if (entry->name.CompareNoCase(text ? text : u"") == 0) return entry.get();
  return nullptr;
}

// ---- file books

CFileColorBook::CFileColorBook(int32_t bookId, const CString& filePath) : path(filePath) { id = bookId; }

CFileColorBook::~CFileColorBook() = default;

int CFileColorBook::GetCount() {
  // The result of the load is not needed: after a failure the page list is empty and the count
  // comes out as 0.
  LoadContent();
  int n = 0;
  for (const auto& page : pages) n += page->GetCount();
  return n;
}

// Treats the pages as one continuous list. With pages of 10 and 5 entries, index 12 passes the
// first page, becomes 2, and picks the third entry of the second; 15 runs off the end and gives
// null.
ColorBookEntry* CFileColorBook::GetEntry(int index) {
  LoadContent();
  if (index < 0) return nullptr;
  for (const auto& page : pages) {
    if (index < page->GetCount()) return page->GetEntry(index);
    index -= page->GetCount();
  }
  return nullptr;
}

ColorBookEntry* CFileColorBook::FindEntryById(int32_t entryId) {
  LoadContent();
  for (const auto& page : pages)
    if (ColorBookEntry* entry = page->FindEntryById(entryId)) return entry;
  return nullptr;
}

ColorBookEntry* CFileColorBook::FindEntryByName(const char16_t* text) {
  LoadContent();
  for (const auto& page : pages)
    if (ColorBookEntry* entry = page->FindEntryByName(text)) return entry;
  return nullptr;
}

// Answers the position in the page list, not the page's id, and -1 when no page holds the entry.
int CFileColorBook::FindPageOfEntry(int32_t entryId) {
  LoadContent();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]->FindEntryById(entryId)) return static_cast<int>(i);
  return -1;
}

void CFileColorBook::Clear() {
  pages.clear();
  // Both flags must fall along with the pages, or the next load would return at once and leave the
  // book empty.
  headerLoaded = false;
  contentLoaded = false;
  CColorBookBase::Clear();
}

bool CFileColorBook::LoadHeader() {
  if (headerLoaded) return true;
  XMLDocument doc(0);
  doc.setFile(OrvaXMLString(path.str()), true, true);
  // What decides is whether a bookName element is found, not the result of setFile. Without one
  // the flag stays false and a later call tries again.
  if (XMLNode* bookName = doc.rootNode().childNode(kBookName)) {
    name = CString(bookName->value().str());
    headerLoaded = true;
  }
  return headerLoaded;
}

// One parse serves the header too when it has not been read yet. The pages are read into a local list and
// taken only once the walk is done, so a book is either empty or whole.
bool CFileColorBook::LoadContent() {
  if (contentLoaded) return true;
  XMLDocument doc(0);
  doc.setFile(OrvaXMLString(path.str()), true, true);
  XMLNode& root = doc.rootNode();
  if (!headerLoaded) {
    XMLNode* bookName = root.childNode(kBookName);
    if (!bookName) return false;
    name = CString(bookName->value().str());
    headerLoaded = true;
  }
  std::vector<std::unique_ptr<CColorBookPage>> read;
  // Ids are counted in local copies and raised before use: with nextEntryId at 7, the first entry
  // read gets 8. The members move on only when the whole walk is done.
  int32_t pageId = nextPageId;
  int32_t entryId = nextEntryId;
  for (auto it = root.childBegin(); it != root.childEnd(); ++it) {
    if (!named(*it, u"colorPage")) continue;
    auto page = std::make_unique<CColorBookPage>();
    page->id = ++pageId;
    // Just a starting capacity; a page may hold more entries.
    page->entries.reserve(10);
    for (auto at = (*it)->childBegin(); at != (*it)->childEnd(); ++at) {
      if (named(*at, u"pageColor")) {
        readPageColor(*at, *page);
      } else if (named(*at, u"colorEntry")) {
        auto entry = std::make_unique<ColorBookEntry>();
        entry->id = ++entryId;
        readEntry(*at, *entry);
        page->entries.push_back(std::move(entry));
      }
    }
    read.push_back(std::move(page));
  }
  pages = std::move(read);
  nextPageId = pageId;
  nextEntryId = entryId;
  contentLoaded = true;
  return true;
}

// ---- the collection

ColorBookCollection::~ColorBookCollection() {
  // allBooks holds plain pointers into the two owning lists, so it is emptied before the books are
  // destroyed.
  allBooks.clear();
  otherBooks.clear();
  fileBooks.clear();
}

void ColorBookCollection::RebuildAllBooks() {
  allBooks.clear();
  // The other books come before the file books, and FindBook searches in this order.
  for (const auto& book : otherBooks) allBooks.push_back(book.get());
  for (const auto& book : fileBooks) allBooks.push_back(book.get());
}

CColorBookBase* ColorBookCollection::FindBook(int32_t bookId) const {
  for (CColorBookBase* book : allBooks)
    if (book->id == bookId) return book;
  return nullptr;
}

// A path the host lists twice is taken once: its first listing has already cleared the stale mark of its
// book (or made it), so the second finds a fresh book of that path and is passed over.
void ColorBookCollection::Refresh() {
  // Every file book starts out as a candidate for removal; being listed by the search below is
  // what clears the mark.
  for (const auto& book : fileBooks) book->stale = true;
  OdArray<OdString> paths;
  LocalSearch::SearchColorBookFileList(OdString(u"*.acb"), paths);
  for (unsigned i = 0; i < paths.size(); ++i) {
    const char16_t* path = paths[i].c_str();
    CColorBookBase* book = nullptr;
    bool listedBefore = false;
    for (const auto& known : fileBooks) {
      auto* fileBook = static_cast<CFileColorBook*>(known.get());
      if (fileBook->path.CompareNoCase(path) != 0) continue;
      if (fileBook->stale) {
        book = fileBook;
        break;
      }
      listedBefore = true;
    }
    if (listedBefore && !book) continue;
    if (book) {
      book->stale = false;
      // The object and its id survive while the old contents go, so the header is read afresh from
      // the file.
      book->Clear();
    } else {
      fileBooks.push_back(std::make_unique<CFileColorBook>(NextBookId(), CString(path)));
      book = fileBooks.back().get();
    }
    if (!book->LoadHeader()) {
      book->Clear();
      // A book without a readable name is marked again and falls to the sweep below, even if it
      // was just created.
      book->stale = true;
    }
  }
  std::erase_if(fileBooks, [](const std::unique_ptr<CColorBookBase>& book) { return book->stale; });
  // Must follow the erase directly, because allBooks still points at the books just destroyed.
  RebuildAllBooks();
}

ColorBookCollection* GetColorBookCollection() {
  auto& collection = collectionSlot();
  if (!collection) {
    collection = std::make_unique<ColorBookCollection>();
    collection->Refresh();
  }
  return collection.get();
}

void RefreshColorBooks() {
  // Creating the collection already refreshes it, so the other branch needs no second search.
  if (collectionSlot()) collectionSlot()->Refresh();
  else GetColorBookCollection();
}
