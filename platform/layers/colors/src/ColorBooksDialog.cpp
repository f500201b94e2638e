/*
 * Runs the dialog in which a colour is picked from a book, with a combo for the book, a painted
 * scroll bar for the page and an owner-drawn list for the entries. A new book passes from
 * OnBookChange to SelectEntry, which fills the list through ShowPage and ends in OnListSelChange,
 * where the current entry, the bar and the texts are brought into line. currentBookId and
 * currentEntryId carry the selection between these steps. List rows and the bar hold plain
 * pointers into the collection, so they must be emptied before it is refreshed.
 */
#include "ColorBooksDialog.h"

#include <algorithm>
#include <string>

#include "ColorBookEditorDialog.h"
#include "OrvaCommon.h"
#include "ui/parentasks.h"
#include "win/text.h"

namespace {
constexpr int kEntryName = 2631, kRedText = 10266, kGreenText = 10267, kBlueText = 10268, kSwatch = 10269;
constexpr int kHiddenControl = 10270;
// A COLORREF keeps red in its low byte, so the first of these is red 0, green 128, blue 192.
constexpr COLORREF kPageHatch = 0xC08000, kEntryHatch = 0xE0A020;

bool light(COLORREF color) {
  // One channel of 128 or more is enough to count as light: pure blue gets black text, while a
  // grey of 127 in each channel gets white.
  return (color & 0xFF) >= 128 || ((color >> 8) & 0xFF) >= 128 || ((color >> 16) & 0xFF) >= 128;
}

constexpr int kScrollBarColour = 0;  // the system's scroll-bar colour index

// A black one-pixel frame, nothing filled.
void blackFrame(CDC* dc, const CRect& rect) {
  HGDIOBJ oldBrush = SelectObject(dc->GetSafeHdc(), GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc->GetSafeHdc(), GetStockObject(BLACK_PEN));
  Rectangle(dc->GetSafeHdc(), rect.left, rect.top, rect.right, rect.bottom);
  // The old objects go back before the caller uses the context again; stock objects need no
  // deleting.
  SelectObject(dc->GetSafeHdc(), oldPen);
  SelectObject(dc->GetSafeHdc(), oldBrush);
}

std::u16string hostText(UINT id) { return __ResourceString(id, u"ORVARES").str(); }

bool sameNoCase(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && win::compareNoCase(a, b) == 0;
}

bool loadHeader(CColorBookBase* book) { return book->headerLoaded || book->LoadHeader(); }
bool loadContent(CColorBookBase* book) { return book->contentLoaded || book->LoadContent(); }

CFileColorBook* pagedBook(CColorBookBase* book) {
  // The kind is checked before the cast, so callers can pass null or a book without pages and
  // simply get null back.
  return book && book->GetKind() == CColorBookBase::kPagedBook ? static_cast<CFileColorBook*>(book) : nullptr;
}

// The first entry of that name, with or without its encryption.
ColorBookEntry* entryNamed(CColorBookBase* book, const std::u16string& name, bool unencrypted, bool noCase) {
  // For a file book GetCount also loads the content, so callers need to have read no more than the
  // header.
  for (int i = 0, n = book->GetCount(); i < n; ++i) {
    ColorBookEntry* entry = book->GetEntry(i);
    // With unencrypted set, encrypted entries are skipped; without it either sort matches.
    if (!entry || (unencrypted && entry->encrypted)) continue;
    if (noCase ? sameNoCase(entry->name.str(), name) : entry->name.str() == name) return entry;
  }
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- the list

void CColorBookListBox::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  // An empty list that has the focus is drawn with item -1. There is no entry then, so just the
  // background and any frames are painted.
  const auto* entry =
      static_cast<int>(item->itemID) >= 0 ? reinterpret_cast<const ColorBookEntry*>(item->itemData) : nullptr;
  CRect rect(item->rcItem);
  // The mask removes the top byte, which Windows would read as a flag for the kind of colour.
  COLORREF background = entry ? static_cast<COLORREF>(entry->rgb) & 0xFFFFFF : GetSysColor(COLOR_WINDOW);
  if (entry && entry->encrypted) {
    // Our GDI keeps no brush origins, so the hatch starts afresh in each row.
    dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
    CBrush hatch;
    hatch.CreateHatchBrush(HS_BDIAGONAL, kEntryHatch);
    // One pixel is left free above and below, so the hatches of neighbouring rows do not run
    // together.
    CRect band(rect.left, rect.top + 1, rect.right, rect.bottom - 1);
    dc->FillRect(&band, &hatch);
  } else {
    dc->FillSolidRect(&rect, background);
  }
  if (item->itemState & ODS_SELECTED) blackFrame(dc, rect);
  if (item->itemState & ODS_FOCUS) {
    CRect focus = rect;
    focus.DeflateRect(1, 1);
    dc->DrawFocusRect(&focus);
  }
  if (!entry) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(light(background) ? RGB(0, 0, 0) : RGB(255, 255, 255));
  dc->TextOut(rect.left + 5, rect.top + 1, entry->name.GetString(), static_cast<int>(entry->name.str().size()));
}

// Lets the arrow keys run on from one page to the next. In the answer, -1 leaves the key to the
// list's usual handling and -2 says that it has been dealt with.
int CColorBookListBox::VKeyToItem(UINT key, UINT index) {
  if ((key != VK_UP && key != VK_DOWN) || !page) return -1;
  const int count = GetCount();
  const bool up = key == VK_UP;
  // Only the outer rows matter: Up on row 0 or Down on the last one. With 10 rows, Down at index 8
  // is an ordinary move and at index 9 turns the page.
  if (count <= 0 || static_cast<int>(index) != (up ? 0 : count - 1)) return -1;
  CFileColorBook* book = pagedBook(page->ShownBook(page->currentBookId));
  if (!book) return -2;
  const int at = book->FindPageOfEntry(page->currentEntryId);
  if (at < 0) return -2;
  const int pages = static_cast<int>(book->pages.size());
  // Empty pages are stepped over. If none with entries is left in that direction, the selection
  // stays where it is.
  for (int i = at + (up ? -1 : 1); i >= 0 && i < pages; i += up ? -1 : 1) {
    CColorBookPage* next = book->pages[static_cast<size_t>(i)].get();
    if (next->entries.empty()) continue;
    page->ShowPage(next);
    // Going up lands on the last row of the earlier page, going down on the first row of the later
    // one. SetCurSel sends no notification, so the change is reported by hand.
    SetCurSel(up ? GetCount() - 1 : 0);
    page->OnListSelChange();
    break;
  }
  return -2;
}

BOOL CColorBookListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_VKEYTOITEM) {
    // The message packs the key into the low word and the caret's row into the high word.
    const int answer = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
    if (result) *result = answer;
    return TRUE;
  }
  return CListBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- the page bar

BEGIN_MESSAGE_MAP(CColorBookPageScrollBar, CScrollBar)
  ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

CColorBookPageScrollBar::~CColorBookPageScrollBar() { DropBands(); }

void CColorBookPageScrollBar::DropBands() {
  // Clearing the handle afterwards makes a second call harmless, as when the destructor follows a
  // SetupPages that made no bitmap.
  if (bands) DeleteObject(bands);
  bands = nullptr;
}

void CColorBookPageScrollBar::SetupPages() {
  DropBands();
  Invalidate();
  CFileColorBook* paged = pagedBook(book);
  // A book of one page or none needs no bar, and neither does one whose content cannot be loaded.
  if (!paged || !loadContent(paged) || paged->pages.size() <= 1) {
    ShowWindow(SW_HIDE);
    return;
  }
  ShowWindow(SW_SHOW);
  // Positions are page indexes, so four pages give the range 0 to 3.
  SetScrollRange(0, static_cast<int>(paged->pages.size()) - 1, FALSE);
  SetScrollPos(0, TRUE);
  CRect client;
  GetClientRect(&client);
  // The bitmap covers just the track, without the arrow button at either end.
  const int height = client.Height() - 2 * GetSystemMetrics(SM_CYVSCROLL);
  if (client.Width() <= 0 || height <= 0) return;
  CDC* windowDc = GetDC();
  CDC memory;
  memory.CreateCompatibleDC(windowDc);
  // Made from the window's context on purpose: a fresh memory context holds a monochrome bitmap,
  // and one compatible with it would lose the colours.
  bands = CreateCompatibleBitmap(windowDc->GetSafeHdc(), client.Width(), height);
  HGDIOBJ old = SelectObject(memory.GetSafeHdc(), bands);
  PaintPageBands(&memory, client.Width(), height);
  // The bitmap has to leave this context, because PaintTrack selects it into another and a bitmap
  // can be in one at a time.
  SelectObject(memory.GetSafeHdc(), old);
  ReleaseDC(windowDc);
}

void CColorBookPageScrollBar::PaintPageBands(CDC* dc, int width, int height) {
  CFileColorBook* paged = pagedBook(book);
  if (!paged || paged->pages.empty()) return;
  const double step = static_cast<double>(height) / static_cast<double>(paged->pages.size());
  double top = 0;
  for (const auto& page : paged->pages) {
    // Both edges are rounded from the same running sum, so bands meet without gaps. A height of
    // 100 with 3 pages gives 0 to 33, 33 to 67 and 67 to 100.
    CRect band(0, static_cast<int>(top + 0.5), width, static_cast<int>(top + step + 0.5));
    top += step;
    if (page->pageEncrypted) {
      dc->FillSolidRect(&band, GetSysColor(COLOR_WINDOW));
      band.DeflateRect(1, 1);
      CBrush hatch;
      hatch.CreateHatchBrush(HS_BDIAGONAL, kPageHatch);
      dc->FillRect(&band, &hatch);
    } else {
      dc->FillSolidRect(&band, static_cast<COLORREF>(page->pageColor) & 0xFFFFFF);
    }
  }
}

// Works out the new position without moving the bar. Line and page steps both mean one book page
// here, and codes not listed keep the present position.
int CColorBookPageScrollBar::PositionAfter(UINT code, UINT position) const {
  int low = 0, limit = 0;
  GetScrollRange(&low, &limit);
  const int now = GetScrollPos();
  int next = now;
  switch (code) {
  case SB_LINEUP: case SB_PAGEUP: next = now - 1; break;
  case SB_LINEDOWN: case SB_PAGEDOWN: next = now + 1; break;
  case SB_THUMBPOSITION: case SB_THUMBTRACK: next = static_cast<int>(position); break;
  case SB_TOP: next = 0; break;
  case SB_BOTTOM: next = limit; break;
  default: break;
  }
  // Steps beyond either end are held there: Down at position 3 of a limit of 3 gives 4 and comes
  // back as 3.
  return std::clamp(next, 0, std::max(0, limit));
}

void CColorBookPageScrollBar::VScroll(UINT code, UINT position) { SetScrollPos(PositionAfter(code, position), TRUE); }

// The bands in the middle 60 % of the track and across its width inside the black frame of the current
// page; the rest of the track in the system's colour.
HBRUSH CColorBookPageScrollBar::PaintTrack(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const CRect track(client.left, client.top + arrow, client.right, client.bottom - arrow);
  if (track.Height() <= 0) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  int low = 0, limit = 0;
  GetScrollRange(&low, &limit);
  // The limit is the last page's index, hence the plus one. A track of 200 starting at 17 with
  // limit 3 has bands of 50, so position 2 is framed from 117 to 167.
  const double bandHeight = static_cast<double>(track.Height()) / (limit + 1);
  const int frameTop = track.top + static_cast<int>(GetScrollPos() * bandHeight + 0.5);
  const CRect frame(track.left, frameTop, track.right, std::min<int>(track.bottom, frameTop + static_cast<int>(bandHeight + 0.5)));
  // A fifth of the width on either side leaves the middle 60 %; a track 20 wide loses 4 at each
  // edge.
  const int inset = track.Width() / 5;
  const COLORREF face = GetSysColor(kScrollBarColour);
  if (bands) {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory.GetSafeHdc(), bands);
    dc->BitBlt(track.left, track.top, track.Width(), track.Height(), &memory, 0, 0, SRCCOPY);
    SelectObject(memory.GetSafeHdc(), old);
  }
  // Without clipping here the side strips are filled as rectangles, above and below the frame.
  for (const CRect& side : {CRect(track.left, track.top, track.left + inset, frame.top),
                            CRect(track.left, frame.bottom, track.left + inset, track.bottom),
                            CRect(track.right - inset, track.top, track.right, frame.top),
                            CRect(track.right - inset, frame.bottom, track.right, track.bottom)})
    if (!side.IsRectEmpty()) dc->FillSolidRect(&side, face);
  blackFrame(dc, frame);
  // A hollow brush is handed back so that the system's own fill does not cover what was just
  // painted.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CColorBookPageScrollBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_CTLCOLORSCROLLBAR) {
    // The message carries the device context in wParam and expects the background brush as its
    // result.
    const HBRUSH brush = PaintTrack(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    if (result) *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
  return CScrollBar::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- the page

int32_t CColorBooksDialog::lastChosenBookId = 0;
// Static like the book id before it, so the choice outlives one dialog and the next can fall back
// on it when its own preset is not found.
int32_t CColorBooksDialog::lastChosenEntryId = 0;

BEGIN_MESSAGE_MAP(CColorBooksDialog, CDialog)
  ON_CBN_SELCHANGE(kCombo, OnBookChange)
  ON_LBN_SELCHANGE(kList, OnListSelChange)
  ON_BN_CLICKED(kOtherBooks, OnOtherBooks)
  ON_BN_CLICKED(kEditBooks, OnEditBooks)
  ON_WM_PAINT()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CColorBooksDialog::CColorBooksDialog(const OvString& bookName, const OvString& colorName, CWnd* parentWindow)
    : CDialog(IDD, parentWindow), parent(parentWindow), collection(GetColorBookCollection()) {
  // The list needs the way back to this dialog for turning pages by keyboard.
  colorList.page = this;
  const std::u16string book(bookName.c_str()), color(colorName.c_str());
  if (!collection || book.empty()) return;
  int32_t firstOfName = -1;
  bool encryptedMatch = false;
  for (CColorBookBase* candidate : collection->allBooks) {
    if (!loadHeader(candidate) || !sameNoCase(candidate->name.str(), book)) continue;
    // Several books may carry the same name. The first is remembered, but a later one that really
    // holds the colour takes precedence.
    if (firstOfName < 0) firstOfName = candidate->id;
    if (ColorBookEntry* entry = entryNamed(candidate, color, true, true)) {
      currentBookId = candidate->id;
      currentEntryId = entry->id;
      return;
    }
    // No unencrypted entry matched in this book, so whatever is found here is encrypted.
    encryptedMatch = encryptedMatch || entryNamed(candidate, color, false, true);
  }
  // If the colour was found solely in encrypted form, no book is preset; otherwise the first book
  // of that name is, or -1 when there was none.
  if (!encryptedMatch) currentBookId = firstOfName;
}

const std::vector<std::unique_ptr<CColorBookBase>>& CColorBooksDialog::shownBooks() const {
  return showOtherBooks ? collection->otherBooks : collection->fileBooks;
}

CColorBookBase* CColorBooksDialog::ShownBook(int32_t bookId) const {
  if (!collection || bookId < 0) return nullptr;
  // Searches just the kind of book on show, so the id of a book of the other kind gives null.
  for (const auto& book : shownBooks())
    if (book->id == bookId) return book.get();
  return nullptr;
}

ColorBookEntry* CColorBooksDialog::SelectedEntry() const {
  if (!colorList.GetSafeHwnd()) return nullptr;
  const int selected = colorList.GetCurSel();
  // The pointer in the row belongs to the book and is valid only until that book is cleared or
  // reloaded.
  return selected >= 0 ? reinterpret_cast<ColorBookEntry*>(colorList.GetItemData(selected)) : nullptr;
}

void CColorBooksDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kCombo, bookCombo);
  DDX_Control(dx, kList, colorList);
  DDX_Control(dx, kPageBar, pageBar);
  DDX_Check(dx, kOtherBooks, showOtherBooks);
}

BOOL CColorBooksDialog::OnInitDialog() {
  if (CWnd* hidden = GetDlgItem(kHiddenControl)) hidden->ShowWindow(SW_HIDE);
  // The base call runs DoDataExchange, which attaches the controls; the bar, the combo and the
  // list cannot be used before it.
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", false);
  pageBar.ShowWindow(SW_HIDE);
  // The dialog opens on the file books; UpdateData(FALSE) then clears the check box to match.
  showOtherBooks = 0;
  UpdateData(FALSE);
  RefillBooks();

  const int32_t presetBook = currentBookId, presetEntry = currentEntryId;
  // The first selection below already counts as a choice, so the last one is kept aside first.
  const int32_t lastBook = lastChosenBookId, lastEntry = lastChosenEntryId;
  // With the ids at -1, SelectBook does not mistake the preset for a book already shown and skip
  // filling the controls.
  currentBookId = currentEntryId = -1;
  SelectBook(presetBook);
  if (!SelectEntry(presetEntry)) {
    SelectBook(lastBook);
    if (!SelectEntry(lastEntry)) SelectFirst();
  }
  // Becomes the pair that the first switch between the two kinds of book falls back on.
  previousBookId = presetBook;
  previousEntryId = presetEntry;
  FitList();
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

void CColorBooksDialog::RefillBooks() {
  bookCombo.ResetContent();
  if (!collection) return;
  for (const auto& book : shownBooks()) {
    loadHeader(book.get());
    const int item = bookCombo.AddString(book->name.GetString());
    // The id travels with the row, so a selection can be traced to its book whatever order the
    // combo keeps.
    if (item >= 0) bookCombo.SetItemData(item, static_cast<DWORD_PTR>(book->id));
  }
}

// True means that some book is selected, not that it is the one asked for: an unknown id falls
// back to the combo's first row. An empty combo answers false.
bool CColorBooksDialog::SelectBook(int32_t bookId) {
  if (bookId == currentBookId) return true;
  int found = -1;
  for (int i = 0, n = bookCombo.GetCount(); i < n && found < 0; ++i)
    if (static_cast<int32_t>(bookCombo.GetItemData(i)) == bookId) found = i;
  // Forgetting the current id makes OnBookChange see a change. It is called by hand because
  // SetCurSel sends no notification.
  currentBookId = -1;
  if (found >= 0) {
    bookCombo.SetCurSel(found);
    OnBookChange();
    return true;
  }
  const bool any = bookCombo.GetCount() > 0;
  bookCombo.SetCurSel(any ? 0 : -1);
  Invalidate();
  OnBookChange();
  return any;
}

void CColorBooksDialog::OnBookChange() {
  const int selected = bookCombo.GetCurSel();
  const int32_t id = selected >= 0 ? static_cast<int32_t>(bookCombo.GetItemData(selected)) : -1;
  // Choosing the same book again stops here, so the entry selected in it is not lost.
  if (id == currentBookId) return;
  currentBookId = id;
  CColorBookBase* book = ShownBook(id);
  pageBar.book = pagedBook(book);
  // The bar needs its new range before SelectEntry runs, since OnListSelChange moves the bar only
  // within that range.
  pageBar.SetupPages();
  currentEntryId = -1;
  ColorBookEntry* first = book ? book->GetEntry(0) : nullptr;
  const int32_t entryId = first ? first->id : -1;
  SelectEntry(entryId);
  lastChosenBookId = id;
  lastChosenEntryId = entryId;
}

// For a paged book the list gets just the page holding the entry; for other kinds it gets the
// whole book. If no page holds it, the list is left empty and the answer is false.
bool CColorBooksDialog::SelectEntry(int32_t entryId) {
  CColorBookBase* book = ShownBook(currentBookId);
  MColorList* list = nullptr;
  if (CFileColorBook* paged = pagedBook(book)) {
    if (loadContent(paged))
      for (const auto& page : paged->pages)
        if (page->FindEntryById(entryId)) {
          list = page.get();
          break;
        }
  } else {
    list = book;
  }
  ShowPage(list);
  for (int i = 0, n = colorList.GetCount(); i < n; ++i) {
    const auto* entry = reinterpret_cast<const ColorBookEntry*>(colorList.GetItemData(i));
    if (entry && entry->id == entryId) {
      colorList.SetCurSel(i);
      OnListSelChange();
      return true;
    }
  }
  colorList.SetCurSel(-1);
  // Reported here too, so that the current entry becomes -1 and the texts are cleared.
  OnListSelChange();
  return false;
}

void CColorBooksDialog::ShowPage(MColorList* list) {
  colorList.SetRedraw(FALSE);
  // Read before the reset, which drops the selection, so that the new page can open on the same
  // row.
  const int selected = colorList.GetCurSel();
  colorList.ResetContent();
  const int count = list ? list->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    ColorBookEntry* entry = list->GetEntry(i);
    if (!entry) continue;
    // The row comes from AddString's answer and not from the loop counter, because entries may be
    // skipped.
    const int item = colorList.AddString(entry->name.GetString());
    if (item >= 0) colorList.SetItemData(item, reinterpret_cast<DWORD_PTR>(entry));
  }
  const int shown = colorList.GetCount();
  // Keeps the row within the new page: row 7 on a page of 4 becomes row 3. With nothing selected
  // before, the first row is taken.
  if (shown > 0) colorList.SetCurSel(selected < 0 ? 0 : std::min(selected, shown - 1));
  FitList();
  OnListSelChange();
  colorList.SetRedraw(TRUE);
  colorList.Invalidate();
}

void CColorBooksDialog::SelectFirst() {
  if (!collection || shownBooks().empty()) return;
  CColorBookBase* book = shownBooks().front().get();
  loadHeader(book);
  ColorBookEntry* first = book->GetEntry(0);
  const int32_t entryId = first ? first->id : -1;
  SelectBook(book->id);
  // Still needed after SelectBook, which returns early when this book is already current.
  SelectEntry(entryId);
}

bool CColorBooksDialog::SelectByNames(const CString& bookName, const CString& colorName) {
  if (!collection) return false;
  for (const auto& book : shownBooks()) {
    // Names must match exactly here, case included, unlike in the constructor.
    if (!loadHeader(book.get()) || book->name.str() != bookName.str()) continue;
    if (ColorBookEntry* entry = entryNamed(book.get(), colorName.str(), true, false)) {
      const int32_t entryId = entry->id;
      SelectBook(book->id);
      return SelectEntry(entryId);
    }
  }
  return false;
}

void CColorBooksDialog::OnListSelChange() {
  const ColorBookEntry* entry = SelectedEntry();
  if (CFileColorBook* paged = pagedBook(ShownBook(currentBookId)); paged && entry && pageBar.GetSafeHwnd()) {
    const int at = paged->FindPageOfEntry(entry->id);
    int low = 0, limit = 0;
    pageBar.GetScrollRange(&low, &limit);
    // A page outside the bar's range is left alone, as the range may not have been set for this
    // book.
    if (at >= low && at <= limit) {
      pageBar.SetScrollPos(at, TRUE);
      pageBar.Invalidate();
    }
  }
  currentEntryId = entry ? entry->id : -1;
  std::u16string name, red, green, blue;
  if (entry) {
    name = entry->name.str();
    if (entry->encrypted) {
      // An encrypted colour shows a single text in the red field; the other two are blanked.
      red = hostText(37953);
    } else {
      const auto bytes = static_cast<uint32_t>(entry->rgb);
      red = hostText(37950) + win::intToText(bytes & 0xFF);
      green = hostText(37951) + win::intToText((bytes >> 8) & 0xFF);
      blue = hostText(37952) + win::intToText((bytes >> 16) & 0xFF);
    }
  }
  SetDlgItemText(kEntryName, name.c_str());
  SetDlgItemText(kRedText, red.c_str());
  SetDlgItemText(kGreenText, green.c_str());
  SetDlgItemText(kBlueText, blue.c_str());
  // The swatch is drawn in OnPaint, so the dialog has to be repainted for the new colour to
  // appear.
  Invalidate();
}

void CColorBooksDialog::FitList() {
  const int count = colorList.GetSafeHwnd() ? colorList.GetCount() : 0;
  if (count <= 0) return;
  // Measured once, at the first list with entries, because the code below changes both the row
  // height and the window's size.
  if (!baseItemHeight) {
    baseItemHeight = static_cast<int32_t>(colorList.SendMessage(LB_GETITEMHEIGHT, 0));
    CRect client;
    colorList.GetClientRect(&client);
    listHeight = client.Height();
  }
  // Shares the original height among the rows. At 200 high with a base of 16, 10 entries get 20
  // each; 30 entries would get 7, so they stay at 16 and the list scrolls.
  int itemHeight = static_cast<int>(static_cast<double>(listHeight) / count + 0.5);
  const bool scrolls = itemHeight < baseItemHeight;
  if (scrolls) itemHeight = baseItemHeight;
  colorList.ModifyStyle(scrolls ? 0 : WS_VSCROLL, scrolls ? WS_VSCROLL : 0);
  colorList.SendMessage(LB_SETITEMHEIGHT, 0, itemHeight);
  // Only the height changes, so the list keeps its place and whether it shows.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (colorList.GetWindowPlacement(&placement)) {
    // A list that overflows by a full row keeps its original height; a smaller excess is added
    // instead. With the same sizes, 13 rows of 16 need 208, just 8 too many, so 208 is used. One
    // more row height is added to the window below.
    const int rows = count * itemHeight - listHeight >= itemHeight ? listHeight : count * itemHeight;
    const CRect& normal = placement.rcNormalPosition;
    colorList.SetWindowPos(nullptr, 0, 0, normal.right - normal.left, itemHeight + rows,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Invalidate();
}

void CColorBooksDialog::OnOtherBooks() {
  const int32_t startBook = currentBookId, startEntry = currentEntryId;
  CString bookName, colorName;
  // Names are taken before the switch because ids do not carry over to the other kind of book.
  // FindBook is used since it searches both kinds.
  if (CColorBookBase* book = collection ? collection->FindBook(currentBookId) : nullptr) {
    bookName = book->name;
    if (ColorBookEntry* entry = book->FindEntryById(currentEntryId)) colorName = entry->name;
  }
  colorList.SetTopIndex(0);
  // Brings in the new state of the check box, which decides which books RefillBooks lists.
  UpdateData(TRUE);
  RefillBooks();
  currentBookId = currentEntryId = -1;
  pageBar.book = nullptr;
  pageBar.SetupPages();
  if (!SelectByNames(bookName, colorName)) {
    // Without a namesake among the books now shown, the selection held before the previous switch
    // is tried, and then the very first entry.
    SelectBook(previousBookId);
    if (!SelectEntry(previousEntryId)) SelectFirst();
  }
  // What was selected on entry becomes the fallback for the next switch, so going back and forth
  // can return to it.
  previousBookId = startBook;
  previousEntryId = startEntry;
  colorList.SetFocus();
}

void CColorBooksDialog::OnEditBooks() {
  CFileColorBook* paged = pagedBook(collection ? collection->FindBook(currentBookId) : nullptr);
  // A copy of the path is handed to the editor; without a paged book it gets null.
  const CString path = paged ? paged->path : CString();
  {
    CColorBookEditorDialog editor(this, paged ? &path : nullptr);
    editor.DoModal();
  }
  // The refresh clears or deletes the books the list and the bar point into.
  colorList.ResetContent();
  pageBar.book = nullptr;
  RefreshColorBooks();
  // Reused to refill the controls: the check box has not changed, so the same kind of book is
  // listed again.
  OnOtherBooks();
  FitList();
}

void CColorBooksDialog::OnPaint() {
  // The default painting comes first, and the swatch is then drawn over it through the control's
  // own context.
  Default();
  const ColorBookEntry* entry = SelectedEntry();
  CWnd* swatch = GetDlgItem(kSwatch);
  if (!entry || !swatch) return;
  CRect area;
  swatch->GetClientRect(&area);
  CDC* dc = swatch->GetDC();
  CBrush brush;
  if (entry->encrypted) {
    dc->FillSolidRect(&area, GetSysColor(COLOR_WINDOW));
    // The hatch has gaps, so the window colour filled in beforehand shows between its lines.
    brush.CreateHatchBrush(HS_BDIAGONAL, kPageHatch);
  } else {
    brush.CreateSolidBrush(static_cast<COLORREF>(entry->rgb) & 0xFFFFFF);
  }
  dc->FillRect(&area, &brush);
  swatch->ReleaseDC(dc);
}

void CColorBooksDialog::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  // Messages from another scroll bar, or from the window's own, go to the base class unchanged.
  if (!bar || bar->GetSafeHwnd() != pageBar.GetSafeHwnd()) {
    CDialog::OnVScroll(code, position, bar);
    return;
  }
  // The position is worked out once: showing the page already moves the bar there, so a relative step
  // (a line or a page) handed on to the bar afterwards would move it a second time.
  const int at = pageBar.PositionAfter(code, position);
  if (CFileColorBook* paged = pagedBook(pageBar.book); paged && loadContent(paged)) {
    if (at >= 0 && at < static_cast<int>(paged->pages.size())) ShowPage(paged->pages[static_cast<size_t>(at)].get());
  }
  // Set explicitly because showing a page without entries selects nothing, and then
  // OnListSelChange does not move the bar.
  pageBar.SetScrollPos(at, TRUE);
  pageBar.Invalidate();
}
