/*
 * Lets the user pick a colour index from swatches, a grid, or a typed number or name. The page
 * keeps no index of its own: SetIndex writes it to the owning COrvaColorDialog, and the painting
 * and edit code read it back from there. A child panel draws the grid and reports clicks to the
 * page, while StaticProc, hooked into the page's static controls, serves the single swatches and
 * the preview. A double click goes through SetIndexAndClose, which sends the owner an OK command.
 */
#include "IndexColorDialog.h"

#include <string>

#include "AciToColorRef.h"
#include "ColorDialog.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "ui/palette.h"
#include "win/text.h"

namespace {
// A swatch's control id is 10000 plus its colour index, so 10007 stands for index 7 and 10256 for
// 256.
constexpr int kFirstSwatch = 10000, kLastSwatch = 10256;
constexpr UINT kByBlockLabel = 33077, kByLayerLabel = 33078;
constexpr uint32_t kNoColor = 258;  // the further special swatch: nothing is painted for it
constexpr UINT kHelpTopic = 115;

std::u16string decimal(uint32_t value) { return win::intToText(static_cast<int32_t>(value)); }

bool sameWord(const char16_t* text, const char16_t* word) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text, -1, word, -1) == CSTR_EQUAL;
}

struct ColorWord {
  uint32_t index;
  const char16_t* english;
  UINT local[3];  // host names in "ORVA_RC2", 0 ends the list
};
constexpr ColorWord kColorWords[] = {
    {0, u"BYBLOCK", {35492, 34341, 0}},   {1, u"RED", {35505, 35506, 0}},
    {2, u"YELLOW", {35511, 34580, 35512}}, {3, u"GREEN", {35499, 34410, 35500}},
    {4, u"CYAN", {35496, 34369, 35497}},   {5, u"BLUE", {35491, 34339, 35494}},
    {6, u"MAGENTA", {35503, 34449, 35504}}, {7, u"WHITE", {35508, 34571, 35509}},
    {256, u"BYLAYER", {35493, 34342, 0}},
};

HPALETTE hostPalette() {
  IOrvaMainInternal* host = getMainInternalInterface(nullptr);
  return host ? host->logicalPalette() : nullptr;
}

// The host palette selected into the context (in the background) while an index colour is painted.
class PaletteSelection {
public:
  explicit PaletteSelection(HDC dc) : dc_(dc), previous_(nullptr) {
    // Without a host palette previous_ stays null, and the destructor then has nothing to restore.
    if (HPALETTE palette = hostPalette()) previous_ = SelectPalette(dc_, palette, TRUE);
  }
  ~PaletteSelection() {
    if (previous_) SelectPalette(dc_, previous_, TRUE);
  }
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;

private:
  HDC dc_;
  HPALETTE previous_;
};

// Draws straight into the window through GetDC, so it also works outside WM_PAINT, as when a click
// updates the preview.
void fillClient(HWND window, COLORREF color) {
  CWnd* wnd = CWnd::FromHandle(window);
  CRect client;
  wnd->GetClientRect(&client);
  CDC* dc = wnd->GetDC();
  {
    // The inner block ends before ReleaseDC, so the old palette is back in the context by the time
    // it is released.
    PaletteSelection selection(dc->GetSafeHdc());
    CBrush brush;
    brush.CreateSolidBrush(color);
    dc->FillRect(&client, &brush);
  }
  wnd->ReleaseDC(dc);
}

void labelClient(HWND window, UINT label) {
  CWnd* wnd = CWnd::FromHandle(window);
  CDC* dc = wnd->GetDC();
  const std::u16string text = __ResourceString(label, u"ORVARES").str();
  // TextOut fills the box behind the letters with this colour, which matches the button-face fill
  // of the preview.
  dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
  dc->TextOut(3, 3, text.c_str(), static_cast<int>(text.size()));
  wnd->ReleaseDC(dc);
}
}  // namespace

int16_t IndexColorCell(int row, int column) {
  // Odd indices run down the upper five rows and even ones continue below: column 0 reads 19, 17,
  // 15, 13, 11, 10, 12, 14, 16, 18. Column 23 spans 240 to 249, so the 240 cells hold each index
  // from 10 to 249 once.
  return static_cast<int16_t>(row < 5 ? 10 * column + 19 - 2 * row : 10 * column + 2 * (row - 5) + 10);
}

// Tries the English and host colour words first, then a number. Empty or null text, and numbers
// outside 0 to 256, give 7.
uint32_t ParseColorName(const char16_t* text) {
  if (!text || !*text) return 7;
  for (const ColorWord& word : kColorWords) {
    if (sameWord(text, word.english)) return word.index;
    for (UINT id : word.local) {
      // A 0 ends the list early, so BYBLOCK has two host names looked up and YELLOW three.
      if (!id) break;
      const __ResourceString local(id, u"ORVA_RC2");
      if (!local.str().empty() && sameWord(text, local)) return word.index;
    }
  }
  // The unsigned cast turns -1 into 65535, which fails the range test and gives 7.
  const auto number = static_cast<uint16_t>(win::toInt(text));
  return number < 257 ? number : 7;
}

// ---------------------------------------------------------------- the grid panel

BEGIN_MESSAGE_MAP(CIndexColorDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CIndexColorDialog::CIndexColorDialog(CIndexColor2Dialog* owner) : CDialog(IDD, nullptr), page(owner) {}

BOOL CIndexColorDialog::OnInitDialog() {
  // Fits 24 columns into the page's width. With a width of 500 and left at 10, pitchX is 480 / 24
  // = 20 and cellWidth 19, which leaves a one-pixel gap. If the page has no window, the members
  // keep their earlier values.
  if (page && page->GetSafeHwnd()) {
    CRect client;
    page->GetClientRect(&client);
    pitchX = static_cast<int16_t>((client.Width() - 2 * left) / 24);
    cellWidth = static_cast<int16_t>(pitchX - 1);
  }
  // Stored row by row as r * 24 + c; OnPaint and HitTest use the same formula, so what is drawn
  // and what is hit agree.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 24; ++c) cells[static_cast<size_t>(r * 24 + c)] = IndexColorCell(r, c);
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", false);
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

CRect CIndexColorDialog::CellRect(int row, int column) const {
  const int x = left + column * pitchX, y = top + row * pitchY;
  return CRect(x, y, x + cellWidth, y + cellHeight);
}

// Returns the colour index under the point, or -1 for a miss.
int CIndexColorDialog::HitTest(CPoint point) const {
  // Guards the divisions below against a zero pitch, which a very narrow page can produce.
  if (pitchX <= 0 || pitchY <= 0) return -1;
  // Keeps the column within 0 to 23 and the row within 0 to 9, so the lookup in cells stays inside
  // the table.
  if (point.x < left || point.y < top || point.x >= left + 24 * pitchX || point.y >= top + 10 * pitchY) return -1;
  const int c = (point.x - left) / pitchX, r = (point.y - top) / pitchY;
  // The division also assigns the gaps to a cell; this test makes a click between two cells a
  // miss.
  if (!CellRect(r, c).PtInRect(point)) return -1;
  return cells[static_cast<size_t>(r * 24 + c)];
}

void CIndexColorDialog::OnPaint() {
  CPaintDC dc(this);
  // Declared after dc, so it is destroyed first and restores the palette while the paint context
  // is still valid.
  PaletteSelection selection(dc.GetSafeHdc());
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 24; ++c) {
      CRect cell = CellRect(r, c);
      CBrush brush;
      brush.CreateSolidBrush(AciToColorRef(cells[static_cast<size_t>(r * 24 + c)]));
      dc.FillRect(&cell, &brush);
    }
}

void CIndexColorDialog::OnLButtonDown(UINT, CPoint point) {
  const int index = HitTest(point);
  if (index < 0 || !page) return;
  // The index is stored before the edit text changes. Writing the text fires OnEditChange, which
  // then finds the same number in the owner and returns.
  page->SetIndex(static_cast<uint32_t>(index));
  page->FillPreview(AciToColorRef(index), 0);
  page->SetDlgItemText(CIndexColor2Dialog::kEdit, decimal(static_cast<uint32_t>(index)).c_str());
  if (page->owner && page->owner->GetSafeHwnd())
    if (CWnd* ok = page->owner->GetDlgItem(IDOK)) ok->SetFocus();
}

void CIndexColorDialog::OnLButtonDblClk(UINT, CPoint point) {
  const int index = HitTest(point);
  if (index >= 0 && page) page->SetIndexAndClose(static_cast<uint32_t>(index));
}

// ---------------------------------------------------------------- the page

WNDPROC CIndexColor2Dialog::previousStaticProc = nullptr;

BEGIN_MESSAGE_MAP(CIndexColor2Dialog, COrvaDialog)
  ON_MESSAGE(WM_ACTIVATE, OnActivateMessage)
  ON_EN_CHANGE(kEdit, OnEditChange)
  ON_COMMAND(IDOK, OnOkCommand)
  ON_BN_CLICKED(9, OnHelpButton)
END_MESSAGE_MAP()

CIndexColor2Dialog::CIndexColor2Dialog(COrvaColorDialog* owner) : COrvaDialog(IDD, nullptr), grid(this), owner(owner) {}

void CIndexColor2Dialog::ShowHelp() {
  LocalSearch::CommandRefHelp(owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd() : m_hWnd, kHelpTopic);
}

LRESULT CIndexColor2Dialog::OnActivateMessage(WPARAM, LPARAM) {
  if (IOrvaMainInternal* host = getMainInternalInterface(nullptr)) host->setPalette(host->logicalPalette());
  return Default();
}

// The handle test makes a second call harmless. The return value is 0 whether or not the panel
// could be created.
int CIndexColor2Dialog::OnCreate(LPCREATESTRUCT) {
  if (!grid.GetSafeHwnd() && grid.Create(CIndexColorDialog::IDD, this)) {
    grid.SetDlgCtrlID(CIndexColorDialog::IDD);
    grid.EnableWindow(TRUE);
    grid.ShowWindow(SW_SHOW);
  }
  return 0;
}

BOOL CIndexColor2Dialog::OnInitDialog() {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char16_t className[81] = u"";
    ::GetClassNameW(child, className, 81);
    if (win::compareNoCase(className, u"Static") != 0) continue;
    // One static slot holds the former procedure for all these controls, which relies on the
    // Static children sharing the same one.
    previousStaticProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticProc)));
  }
  // Windows of this framework are attached after their WM_CREATE, so the panel is made here.
  OnCreate(nullptr);
  COrvaDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", true);
  for (int id : {int(kSpecial), int(kCaption), int(kByBlock), int(kByLayer)})
    if (CWnd* control = GetDlgItem(id)) {
      control->EnableWindow(FALSE);
      control->ShowWindow(SW_HIDE);
    }
  if (owner) SetDlgItemText(kEdit, decimal(owner->colorIndex).c_str());
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

void CIndexColor2Dialog::DoDataExchange(CDataExchange* dx) {
  COrvaDialog::DoDataExchange(dx);
  if (!owner) return;
  // Serves both directions: on load the owner's index goes to the edit, on save DDX_Text replaces
  // value with the typed number and SetIndex passes on a change.
  int value = static_cast<int>(owner->colorIndex);
  DDX_Text(dx, kEdit, value);
  if (dx->m_bSaveAndValidate && static_cast<uint32_t>(value) != owner->colorIndex) SetIndex(static_cast<uint32_t>(value));
  DDV_MinMaxInt(dx, value, 1, 255);
}

void CIndexColor2Dialog::SetIndex(uint32_t index) {
  // An unchanged index ends here, so the edit and the swatches can update each other without going
  // round in circles.
  if (!owner || index == owner->colorIndex) return;
  owner->colorIndex = index;
  // Above 256 only the number is stored; color keeps its former value.
  if (index <= 256) owner->color.setColorIndex(static_cast<OdInt16>(index));
  if (m_hWnd) Invalidate();
}

void CIndexColor2Dialog::SetIndexAndClose(uint32_t index) {
  // Must come first: SendMessage returns only after the command is handled, and DoModal later
  // takes colorIndex as the result.
  SetIndex(index);
  if (!owner || !owner->GetSafeHwnd()) return;
  CWnd* ok = owner->GetDlgItem(IDOK);
  owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok ? ok->GetSafeHwnd() : nullptr));
}

// Reads the edit as a number, then as a colour word, and accepts 1 to 255 only. Typing "red" fails
// as a number, ParseColorName gives 1, and index 1 is stored. BYBLOCK gives 0 and BYLAYER 256, so
// neither changes the index from here.
void CIndexColor2Dialog::OnEditChange() {
  if (!owner) return;
  BOOL translated = FALSE;
  int32_t value = static_cast<int32_t>(GetDlgItemInt(kEdit, &translated, TRUE));
  if (!translated) {
    char16_t text[20] = u"";
    GetDlgItemText(kEdit, text, 20);
    const uint32_t parsed = ParseColorName(text);
    if ((parsed & 0xFFFF) == 0) return;
    value = static_cast<int32_t>(parsed);
  }
  if (static_cast<uint32_t>(value) == owner->colorIndex || value < 1 || value > 255) return;
  SetIndex(static_cast<uint32_t>(value));
  if (CWnd* preview = GetDlgItem(kPreview)) preview->Invalidate();
}

void CIndexColor2Dialog::FillPreview(COLORREF color, UINT label) {
  CWnd* preview = GetDlgItem(kPreview);
  if (!preview) return;
  // The fill comes before the label, which it would otherwise cover. A label of 0 means plain
  // colour.
  fillClient(preview->GetSafeHwnd(), color);
  if (label) labelClient(preview->GetSafeHwnd(), label);
}

void CIndexColor2Dialog::PaintPreview(HWND) {
  if (!owner) return;
  const uint32_t index = owner->colorIndex;
  // Indices 0 and 256 have no colour of their own, so they show their name on the button-face
  // colour.
  if (index == 0) FillPreview(GetSysColor(COLOR_BTNFACE), kByBlockLabel);
  else if (index == 256) FillPreview(GetSysColor(COLOR_BTNFACE), kByLayerLabel);
  else if (index != kNoColor) FillPreview(AciToColorRef(static_cast<int32_t>(index)), 0);
}

LRESULT CIndexColor2Dialog::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The former procedure runs first, so the painting below lands on top of the control's own, and
  // its result is what is returned in every case.
  const LRESULT result = previousStaticProc ? CallWindowProcW(previousStaticProc, window, message, wParam, lParam)
                                            : DefWindowProcW(window, message, wParam, lParam);
  const int id = ::GetDlgCtrlID(window);
  if (id == IDCANCEL || id == 9 || id == 10262 || id == 10263) return result;
  // FromHandlePermanent finds only windows already tied to an object, and the cast turns down a
  // parent of another type; either way page is null and nothing more happens.
  auto* page = dynamic_cast<CIndexColor2Dialog*>(CWnd::FromHandlePermanent(::GetParent(window)));
  if (!page || !page->owner) return result;
  const int value = id - kFirstSwatch;
  // Excludes both ends: 0 and 256 carry labels rather than a colour. Id 10042 gives value 42 and
  // counts as a swatch.
  const bool swatch = id > kFirstSwatch && id < kLastSwatch;
  const auto focusFirst = [page] {
    // IDOK is looked up on the page here, whereas the grid panel gives the focus to the owner's
    // button.
    if (CWnd* first = page->GetDlgItem(IDOK)) first->SetFocus();
  };
  switch (message) {
  case WM_PAINT:
  case BM_SETSTATE:
    if (swatch) fillClient(window, AciToColorRef(value));
    else if (id == kFirstSwatch) labelClient(window, kByBlockLabel);
    else if (id == kLastSwatch) labelClient(window, kByLayerLabel);
    else if (id == kPreview) page->PaintPreview(window);
    break;
  case WM_LBUTTONDOWN:
    if ((id >= kFirstSwatch && id <= kLastSwatch) || id == kSpecial) {
      // Stored before the edit text is set, for the same reason as in the grid's click handler.
      page->SetIndex(static_cast<uint32_t>(value));
      if (swatch) {
        page->FillPreview(AciToColorRef(value), 0);
        page->SetDlgItemText(kEdit, decimal(static_cast<uint32_t>(value)).c_str());
      } else if (id == kFirstSwatch) {
        page->FillPreview(GetSysColor(COLOR_BTNFACE), kByBlockLabel);
        page->SetDlgItemText(kEdit, u"0");
      } else if (id == kLastSwatch) {
        page->FillPreview(GetSysColor(COLOR_BTNFACE), kByLayerLabel);
        page->SetDlgItemText(kEdit, u"256");
      }
    }
    focusFirst();
    break;
  case WM_LBUTTONDBLCLK:
    if (id >= kFirstSwatch && id <= kLastSwatch) page->SetIndexAndClose(static_cast<uint32_t>(value));
    break;
  case WM_SETFOCUS:
    // Giving the preview the focus commits the typed number, including 0 and 256, which
    // OnEditChange turns down. Typing 256 leaves index 25 from the first two digits; the focus
    // change then stores 256 and paints its label.
    if (id == kPreview) {
      char16_t text[10] = u"";
      page->GetDlgItemText(kEdit, text, 10);
      const int32_t typed = win::toInt(text);
      // A negative number is no index: it would stand as a huge unsigned one.
      if ((typed >= 0 && typed < 257) || typed == static_cast<int32_t>(kNoColor)) {
        page->SetIndex(static_cast<uint32_t>(typed));
        page->PaintPreview(window);
      }
      // The preview passes the focus on at once, so a later visit triggers this step again.
      focusFirst();
    }
    break;
  default:
    break;
  }
  return result;
}
