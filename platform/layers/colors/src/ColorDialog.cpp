/*
 * Runs a modal colour chooser that lays three tabs over the system colour dialog: index colours,
 * true colour and colour books. DoModal publishes the object through the static running pointer,
 * because the hook procedure is handed no object; the hook then attaches the window and forwards
 * selected messages to it. The tabs share color and colorIndex: leaveTab stores the old tab's
 * state in them before enterTab fills the new tab from them. After the system dialog closes with
 * OK, DoModal takes the result according to the tab that was current.
 */
#include "ColorDialog.h"

#include "ChooseColorOnTemplate.h"

#include <string>

#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "sds.h"
#include "ui/commdlg.h"
#include "win/resource.h"
#include "win/text.h"

namespace {
constexpr int kRedEdit = 706, kGreenEdit = 707, kBlueEdit = 708, kAddCustom = 712;
constexpr UINT kHelpTopic = 115;
// The position in this array is the tab number that the switches over currentTab use, so the order
// here must match them.
constexpr UINT kTabCaptions[] = {37947, 37948, 37949};
constexpr UINT kAddCustomText = 60076;
// Variable that carries the window's top-left corner from one dialog to the next: written on
// WM_DESTROY, read back in OnInitDialog.
constexpr const char16_t* kPositionVariable = u"WNDPTCOLORDIA";

// The true-colour tab's controls: the system dialog's own and the template's labels.
bool isTrueColorControl(int id) {
  // The gaps matter: 713, 722 and 729 fall outside the ranges, so showTrueColorControls leaves
  // those controls as they are.
  return (id >= 700 && id <= 712) || (id >= 714 && id <= 721) || (id >= 723 && id <= 728) || id == 730 || id == 731 ||
         (id >= 60068 && id <= 60078);
}
// Of those, the ones that stay hidden on the true-colour tab too.
bool staysHidden(int id) { return id == 711 || id == 714 || id == 715; }

std::u16string hostText(UINT id) { return __ResourceString(id, u"ORVARES").str(); }

IOrvaSysvarManager* sysvars() { return getSysvarManagerInterface(nullptr); }
}  // namespace

// Set only while DoModal runs. There is a single slot, so the hook can serve one dialog of this
// class at a time.
COrvaColorDialog* COrvaColorDialog::running = nullptr;
// Static, so the contents outlive each dialog object; every slot starts as white.
COLORREF COrvaColorDialog::customColors[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

BEGIN_MESSAGE_MAP(COrvaColorDialog, COrvaDialog)
  ON_BN_CLICKED(kHelp, OnHelpButton)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
  ON_NOTIFY(TCN_SELCHANGE, kTab, OnSelchangeTab)
END_MESSAGE_MAP()

COrvaColorDialog::COrvaColorDialog(OdCmColor initial, CWnd* parent)
    : COrvaDialog(IDD, parent), indexPage(this), booksPage(OvString(u""), OvString(u""), this), color(initial),
      colorIndex(static_cast<uint32_t>(initial.colorIndex())) {}

// The comparison keeps the destruction of an idle object from unregistering another one whose
// dialog is still open.
COrvaColorDialog::~COrvaColorDialog() {
  if (running == this) running = nullptr;
}

void COrvaColorDialog::ShowHelp() { LocalSearch::CommandRefHelp(m_hWnd, kHelpTopic); }

LRESULT COrvaColorDialog::OnHelpMessage(WPARAM, LPARAM) {
  ShowHelp();
  return TRUE;
}

// Returns 1 when a colour was taken, otherwise 0. Callers must test this before using color, since
// tab changes write to it even in a dialog that is then cancelled.
INT_PTR COrvaColorDialog::DoModal() {
  HWND owner = GetForegroundWindow();
  if (!owner) owner = OrvaSharedGlobals::GetMainHWND();
  // Without a host window (a program of its own) the dialog has no owner.
  if (owner && !::IsWindow(owner)) owner = nullptr;
  // Must be set before the call below: WM_INITDIALOG reaches the hook inside it, and without
  // running the hook does nothing.
  running = this;
  COLORREF chosen = 0;
  INT_PTR result = colorbooks::ChooseColorOnTemplate(IDD, owner, customColors, &ColorDialogHookProc, &chosen) ? 1 : 0;
  if (result) {
    switch (currentTab) {
    case 0:
      // Indices 0 to 256 are storable; a larger one leaves color as it was. Starting from a fresh
      // OdCmColor drops the RGB value and book names of the former colour.
      if (colorIndex <= 256) {
        color = OdCmColor();
        color.setColorIndex(static_cast<OdInt16>(colorIndex));
      }
      break;
    case 1:
      color = OdCmColor();
      // A COLORREF keeps red in the lowest byte: 0x0000FF80 gives red 128, green 255, blue 0.
      color.setRGB(static_cast<OdUInt8>(chosen & 0xFF), static_cast<OdUInt8>((chosen >> 8) & 0xFF),
                   static_cast<OdUInt8>((chosen >> 16) & 0xFF));
      SyncIndexFromColor();
      break;
    case 2:
      // Without a usable book entry the dialog reports 0 although OK was pressed.
      result = takeBookColor() ? 1 : 0;
      break;
    default:
      break;
    }
  }
  running = nullptr;
  return result;
}

// Looks up the page's current book and entry by id and copies the entry into color. On false,
// color is untouched, which both DoModal and leaveTab rely on.
bool COrvaColorDialog::takeBookColor() {
  ColorBookCollection* collection = GetColorBookCollection();
  if (!collection) return false;
  CColorBookBase* book = nullptr;
  for (CColorBookBase* candidate : collection->allBooks)
    if (candidate->id == booksPage.currentBookId) {
      book = candidate;
      break;
    }
  ColorBookEntry* entry = book ? book->FindEntryById(booksPage.currentEntryId) : nullptr;
  // An encrypted entry keeps no colour of its own (its bytes read as 0), so it is no result.
  if (!entry || entry->encrypted) return false;
  book->LoadHeader();
  OdCmColor taken;
  taken.setRGB(static_cast<OdUInt8>(entry->rgb & 0xFF), static_cast<OdUInt8>((entry->rgb >> 8) & 0xFF),
               static_cast<OdUInt8>((entry->rgb >> 16) & 0xFF));
  // The entry's name goes first, the book's second; enterTab later uses both names to find the
  // entry again.
  taken.setNames(OdString(entry->name.str().c_str()), OdString(book->name.str().c_str()));
  color = taken;
  return true;
}

void COrvaColorDialog::SyncIndexFromColor() {
  colorIndex = static_cast<uint32_t>(color.colorIndex());
  // When DoModal calls this the window is already detached, so m_hWnd is null and only the number
  // is updated.
  if (m_hWnd && indexPage.GetSafeHwnd()) indexPage.Invalidate();
}

// Returning 0 lets the system dialog handle the message as well; a nonzero value swallows it.
UINT_PTR COrvaColorDialog::ColorDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  COrvaColorDialog* self = running;
  if (!self) return 0;
  switch (message) {
  case WM_INITDIALOG:
    // Attaching comes first because OnInitDialog works through m_hWnd.
    self->Attach(dialog);
    self->OnInitDialog();
    return 0;
  case WM_COMMAND:
    // Only the help button goes to the message map; OK, Cancel and the edits stay with the system
    // dialog.
    if (LOWORD(wParam) == kHelp) self->WindowProc(message, wParam, lParam);
    return 0;
  case WM_NOTIFY:
  case WM_HELP:
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, self->WindowProc(message, wParam, lParam));
    return 0;
  case WM_DESTROY: {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // The window still exists during WM_DESTROY, so its placement can be read. rcNormalPosition is
    // the restored rectangle, even if the window is minimized.
    if (::GetWindowPlacement(dialog, &placement))
      if (IOrvaSysvarManager* manager = sysvars()) {
        sds_resbuf point{};
        point.restype = RT3DPOINT;
        point.resval.rpoint[0] = placement.rcNormalPosition.left;
        point.resval.rpoint[1] = placement.rcNormalPosition.top;
        point.resval.rpoint[2] = 0;
        manager->setVar(kPositionVariable, &point);
      }
    // The system dialog owns this window, so the object lets go of the handle before it becomes
    // invalid.
    if (self->m_hWnd == dialog) self->Detach();
    return 0;
  }
  default:
    // The system dialog's own controls lie under the pages: clicks there count only on the true-colour tab.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) return self->currentTab != 1 ? 1 : 0;
    return 0;
  }
}

void COrvaColorDialog::DoDataExchange(CDataExchange* dx) {
  COrvaDialog::DoDataExchange(dx);
  if (GetDlgItem(kTab)) DDX_Control(dx, kTab, tabCtrl);
  DDX_Control(dx, kRedEdit, redEdit);
  DDX_Control(dx, kGreenEdit, greenEdit);
  DDX_Control(dx, kBlueEdit, blueEdit);
}

void COrvaColorDialog::placePage(CWnd& page) {
  CRect area;
  // Tab client coordinates fit because the pages are children of the tab control. AdjustRect with
  // FALSE shrinks the area to the part below the captions, and the page keeps its own size.
  tabCtrl.GetClientRect(&area);
  tabCtrl.AdjustRect(FALSE, &area);
  page.SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void COrvaColorDialog::CreateIndexPage() {
  // Repeated calls are harmless: an existing page is kept, and without a tab control there is no
  // parent to create it in.
  if (indexPage.GetSafeHwnd() || !tabCtrl.GetSafeHwnd()) return;
  if (indexPage.Create(CIndexColor2Dialog::IDD, &tabCtrl)) placePage(indexPage);
}

void COrvaColorDialog::CreateBooksPage() {
  if (booksPage.GetSafeHwnd() || !tabCtrl.GetSafeHwnd()) return;
  if (booksPage.Create(CColorBooksDialog::IDD, &tabCtrl)) placePage(booksPage);
}

BOOL COrvaColorDialog::OnInitDialog() {
  COrvaDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", true);
  if (tabCtrl.GetSafeHwnd())
    for (int tab = 0; tab < 3; ++tab) tabCtrl.InsertItem(tab, hostText(kTabCaptions[tab]).c_str());
  CreateIndexPage();
  if (indexPage.GetSafeHwnd()) {
    indexPage.EnableWindow(FALSE);
    indexPage.ShowWindow(SW_HIDE);
  }
  showTrueColorControls(false);

  // Chooses the opening tab by the kind of colour: indexed, by layer, by block or none opens 0, a
  // colour with a book name 2, and a plain RGB colour 1.
  int first = 1;
  switch (color.colorMethod()) {
  case OdCmEntityColor::kByACI: case OdCmEntityColor::kByLayer: case OdCmEntityColor::kByBlock:
  case OdCmEntityColor::kNone:
    first = 0;
    break;
  default:
    first = color.bookName().isEmpty() ? 1 : 2;
    break;
  }
  if (tabCtrl.GetSafeHwnd()) tabCtrl.SetCurSel(first);
  LRESULT ignored = 0;
  // SetCurSel sends no TCN_SELCHANGE, so the handler is called by hand to show the first tab.
  OnSelchangeTab(nullptr, &ignored);

  OdGePoint2d where(0, 0);
  if (IOrvaSysvarManager* manager = sysvars())
    if (manager->getPoint2d(kPositionVariable, where) != RTNORM) where = OdGePoint2d(0, 0);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(&placement)) {
    const CRect normal(placement.rcNormalPosition);
    SetWindowPos(nullptr, static_cast<int>(where.x), static_cast<int>(where.y), normal.Width(), normal.Height(),
                 SWP_SHOWWINDOW | SWP_NOZORDER);
  }
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

// Disables controls as well as hiding them, because a hidden but enabled control can still answer
// its keyboard shortcut. With show true, id 711 still ends up hidden through staysHidden.
void COrvaColorDialog::showTrueColorControls(bool show) {
  const auto apply = [show](HWND control) {
    const int id = ::GetDlgCtrlID(control);
    if (!isTrueColorControl(id)) return;
    const bool visible = show && !staysHidden(id);
    ::EnableWindow(control, visible);
    ::ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
  };
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) apply(child);
  // The loop above sees direct children only, so controls placed inside the tab control need a
  // pass of their own.
  if (tabCtrl.GetSafeHwnd())
    for (HWND child = ::GetWindow(tabCtrl.GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      apply(child);
}

void COrvaColorDialog::leaveTab(int tab) {
  switch (tab) {
  case 0:
    if (colorIndex <= 256) color.setColorIndex(static_cast<OdInt16>(colorIndex));
    if (indexPage.GetSafeHwnd()) {
      indexPage.EnableWindow(FALSE);
      indexPage.ShowWindow(SW_HIDE);
    }
    break;
  case 1: {
    UpdateData(TRUE);
    const auto part = [this](int id) {
      char16_t text[16] = u"";
      GetDlgItemText(id, text, 16);
      // Only the low byte is kept: a typed 300 becomes 44.
      return static_cast<OdUInt8>(win::toInt(text) & 0xFF);
    };
    color.setRGB(part(kRedEdit), part(kGreenEdit), part(kBlueEdit));
    SyncIndexFromColor();
    showTrueColorControls(false);
    Invalidate();
    break;
  }
  case 2:
    // The page's current colour goes on unless it is encrypted; then the colour stays.
    if (booksPage.GetSafeHwnd()) {
      takeBookColor();
      booksPage.EnableWindow(FALSE);
      booksPage.ShowWindow(SW_HIDE);
    }
    // Runs even if no entry was taken, so the index tab starts from the number color itself
    // reports.
    colorIndex = static_cast<uint32_t>(color.colorIndex());
    break;
  default:
    break;
  }
}

void COrvaColorDialog::enterTab(int tab) {
  switch (tab) {
  case 0:
    CreateIndexPage();
    if (!indexPage.GetSafeHwnd()) break;
    // Index 257 is shown as an empty field; other values appear as numbers.
    indexPage.SetDlgItemText(CIndexColor2Dialog::kEdit,
                             colorIndex == 257 ? u"" : win::intToText(static_cast<int32_t>(colorIndex)).c_str());
    if (CWnd* edit = indexPage.GetDlgItem(CIndexColor2Dialog::kEdit)) {
      edit->SendMessage(EM_SETSEL, 0, -1);
      edit->SendMessage(EM_SCROLLCARET);
    }
    indexPage.EnableWindow(TRUE);
    indexPage.ShowWindow(SW_SHOW);
    indexPage.Invalidate();
    break;
  case 1:
    SetDlgItemInt(kRedEdit, color.red(), FALSE);
    SetDlgItemInt(kGreenEdit, color.green(), FALSE);
    SetDlgItemInt(kBlueEdit, color.blue(), FALSE);
    showTrueColorControls(true);
    SetDlgItemText(kAddCustom, hostText(kAddCustomText).c_str());
    Invalidate();
    break;
  case 2:
    // Unlike the index page, which OnInitDialog makes, this one is created on the first visit to
    // its tab.
    CreateBooksPage();
    if (!booksPage.GetSafeHwnd()) break;
    booksPage.SelectByNames(CString(color.bookName().c_str()), CString(color.colorName().c_str()));
    booksPage.EnableWindow(TRUE);
    booksPage.ShowWindow(SW_SHOW);
    // Comes after enabling and showing, since a disabled window cannot take the focus.
    booksPage.colorList.SetFocus();
    booksPage.Invalidate();
    break;
  default:
    break;
  }
}

void COrvaColorDialog::OnSelchangeTab(NMHDR*, LRESULT* result) {
  // currentTab must still name the old tab here; the new selection is read only after its state is
  // stored. With no tab control it becomes -1, for which both switches do nothing.
  leaveTab(currentTab);
  currentTab = tabCtrl.GetSafeHwnd() ? tabCtrl.GetCurSel() : -1;
  enterTab(currentTab);
  Invalidate();
  *result = 0;
}
