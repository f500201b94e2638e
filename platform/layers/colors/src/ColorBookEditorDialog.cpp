/*
 * Runs an editor for colour books inside the system colour dialog, whose own colour controls
 * supply the colour being edited. DoModal puts the object in `running`, where the static hook and
 * window procedures find it; they pass selected messages on to WindowProc and so to the message
 * map. The tree's item objects hold the pages and colours, and the model holds the file path, the
 * book name and the modified flag. Before a new book, an opened one or a close replaces the
 * content, AskToSave must agree. Saving goes through Save or SaveAs to SaveColorBookFile.
 */
#include "ColorBookEditorDialog.h"

#include "ChooseColorOnTemplate.h"

#include <algorithm>
#include <vector>

#include "OdString.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "ui/shlwapi.h"
#include "ui/tooltips.h"
#include "ui/treedraw.h"
#include "win/msgbox.h"
#include "win/resource.h"
#include "win/text.h"

namespace {
// The system colour dialog's own red, green and blue edits: a colour picked in its palette lands
// there, and ReadRgbEdits takes it from there.
constexpr int kRedEdit = 706, kGreenEdit = 707, kBlueEdit = 708;
constexpr UINT kHelpTopic = 156;
// A COLORREF has blue in the high byte, so this is red 0, green 128, blue 192.
constexpr COLORREF kHatch = 0xC08000;
constexpr int kFileBuffer = 2048;
constexpr WPARAM kImageIcon = 1;

// One channel at 128 or more is enough to count as light: pure blue gets black text, while
// 0x7F7F7F still gets white.
COLORREF textOn(COLORREF background) {
  const bool light = (background & 0xFF) >= 128 || ((background >> 8) & 0xFF) >= 128 || ((background >> 16) & 0xFF) >= 128;
  return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

std::u16string hostText(UINT id) { return __ResourceString(id, u"ORVARES").str(); }

// The name goes in as text, never as a format.
std::u16string withName(std::u16string pattern, const std::u16string& name) {
  // Only the first placeholder is replaced, and a pattern without one comes back unchanged. A
  // percent sign within the name has no effect.
  const size_t at = pattern.find(u"%s");
  if (at != std::u16string::npos) pattern.replace(at, 2, name);
  return pattern;
}

// Empty when there is no host or it gives no folder list; askForFile then passes no initial folder
// to the system.
std::u16string firstColorBookFolder() {
  IOrvaMainInternal* host = getMainInternalInterface(nullptr);
  const char16_t* folders = host ? host->colorBookPath() : nullptr;
  return folders ? std::u16string(FilePath::GetFirstPath(OdString(folders)).c_str()) : std::u16string();
}

int textWidth(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}
}  // namespace

// ---------------------------------------------------------------- the tree

BEGIN_MESSAGE_MAP(CColorBookEditorTreeCtrl, CTreeCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

void CColorBookEditorTreeCtrl::RememberWidth() {
  // The width is kept rather than asked for on each draw. OnCustomDraw uses it as the right limit
  // of the bands, so it has to be taken again if the tree is ever resized.
  CRect client;
  GetClientRect(&client);
  clientWidth = client.Width();
}

void CColorBookEditorTreeCtrl::PreSubclassWindow() {
  CTreeCtrl::PreSubclassWindow();
  RememberWidth();
}

// Works in two stages: the first call, for the whole control, asks for a call per item, and each
// of those sets the label's colours and fills a band beside the label. The control then draws the
// item itself with these colours.
void CColorBookEditorTreeCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  // For a tree view the item field of the draw notice is the item's handle.
  const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
  CColorBookEditorTreeItem* object = colorbooks::itemObject(this, item);
  if (!object) return;
  const bool page = object->GetItemKind() == CColorBookEditorTreeItem::kPage;
  int32_t rgb = 0, encrypted = 0;
  if (page) {
    rgb = static_cast<CColorPageTreeItem*>(object)->rgb;
    encrypted = static_cast<CColorPageTreeItem*>(object)->encrypted;
  } else {
    rgb = static_cast<CColorTreeItem*>(object)->rgb;
    encrypted = static_cast<CColorTreeItem*>(object)->encrypted;
  }
  // The label's text follows its own background, so an encrypted (white) item keeps dark text.
  draw->clrTextBk = encrypted ? RGB(255, 255, 255) : static_cast<COLORREF>(rgb) & 0xFFFFFF;
  draw->clrText = textOn(draw->clrTextBk);

  CRect label;
  // TRUE asks for the rectangle of the label text alone. The call fails for an item that is not
  // visible, and then there is no band to paint.
  if (!GetItemRect(item, &label, TRUE)) return;
  const int indent = static_cast<int>(GetIndent());
  // With a label starting at 40, an indent of 19 and a client width of 200, a page's band runs
  // from 118 to 150 and a colour's from 59 to at least 200. In a narrow tree a page's band can
  // come out empty, which the next test catches.
  CRect band = page ? CRect(2 * label.left + 2 * indent, label.top, clientWidth - 50, label.bottom)
                    : CRect(label.left + indent, label.top, std::max<int>(label.right, clientWidth), label.bottom);
  if (band.IsRectEmpty()) return;
  CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
  CBrush brush;
  if (encrypted) {
    brush.CreateHatchBrush(HS_BDIAGONAL, kHatch);
    band.DeflateRect(1, 1);
  } else {
    brush.CreateSolidBrush(static_cast<COLORREF>(rgb) & 0xFFFFFF);
  }
  dc->FillRect(&band, &brush);
}

// The click notice carries no position, so it is taken from the message. The casts to short keep
// coordinates negative on a monitor left of or above the main one.
void CColorBookEditorTreeCtrl::OnClick(NMHDR*, LRESULT* result) {
  const DWORD position = GetMessagePos();
  CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
  ScreenToClient(&point);
  UINT flags = 0;
  const HTREEITEM item = HitTest(point, &flags);
  *result = 0;
  // TVHT_ONITEMRIGHT makes a click on the colour band, to the right of the label, select the item
  // as well. The result 1 keeps the tree from its default handling of the click.
  if (item && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))) {
    SelectItem(item);
    *result = 1;
  }
}

// ---------------------------------------------------------------- the dialog

CColorBookEditorDialog* CColorBookEditorDialog::running = nullptr;
// The system dialog needs exactly 16 entries and writes the user's custom colours back into them;
// being static, they last from one run of the editor to the next.
COLORREF CColorBookEditorDialog::customColors[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// A command gets here only if EditorHookProc lists its id, so a new button or tool needs an entry
// in both places.
BEGIN_MESSAGE_MAP(CColorBookEditorDialog, CDialog)
  ON_WM_DESTROY()
  ON_NOTIFY(TVN_SELCHANGEDW, kTree, OnSelChanged)
  ON_BN_CLICKED(kAddPage, OnAddPage)
  ON_BN_CLICKED(kAddColor, OnAddColor)
  ON_BN_CLICKED(kApply, OnApply)
  ON_BN_CLICKED(kDelete, OnDelete)
  ON_BN_CLICKED(kMoveUp, OnMoveUp)
  ON_BN_CLICKED(kMoveDown, OnMoveDown)
  ON_BN_CLICKED(kHelp, OnHelpButton)
  ON_COMMAND(kNew, OnNew)
  ON_COMMAND(kOpen, OnOpen)
  ON_COMMAND(kSave, OnSaveCommand)
  ON_COMMAND(kSaveAs, OnSaveAsCommand)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

CColorBookEditorDialog::CColorBookEditorDialog(CWnd* parent, const CString* path) : CDialog(IDD, parent) {
  if (path) {
    initialPath = *path;
    hasInitialPath = true;
  }
  // The filter is a pair of strings, description and pattern, each ended by a null, with one more
  // null closing the list. The nulls are added one by one because appending a literal stops at its
  // first null.
  fileFilter = hostText(60059);
  fileFilter += u'\0';
  fileFilter += u"*.acb";
  fileFilter += u'\0';
  fileFilter += u'\0';
}

// The static procedures reach the object through `running`, which must not outlive it.
CColorBookEditorDialog::~CColorBookEditorDialog() {
  if (running == this) running = nullptr;
}

// The previous `running` is put back afterwards, so an editor started while another runs leaves
// the outer one reachable. No colour is asked for: the work is done on the book, and the dialog's
// own result colour has no use here.
INT_PTR CColorBookEditorDialog::DoModal() {
  HWND owner = GetForegroundWindow();
  if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->GetSafeHwnd();
  CColorBookEditorDialog* before = running;
  running = this;
  const BOOL result = colorbooks::ChooseColorOnTemplate(IDD, owner, customColors, &EditorHookProc, nullptr);
  running = before;
  return result;
}

// Returning 0 lets the system dialog handle the message as well; a nonzero value keeps it from
// doing so.
UINT_PTR CColorBookEditorDialog::EditorHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CColorBookEditorDialog* editor = running;
  if (!editor) return 0;
  switch (message) {
  case WM_INITDIALOG:
    // The window must be attached before OnInitDialog, which looks up and binds the controls
    // through m_hWnd.
    editor->Attach(dialog);
    editor->OnInitDialog();
    editor->previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorSubclassProc)));
    return 0;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case kHelp: case kAddPage: case kAddColor: case kApply: case kDelete: case kTree: case kMoveUp:
    case kMoveDown: case kNew: case kOpen: case kSave: case kSaveAs:
      editor->WindowProc(message, wParam, lParam);
      return 0;
    case IDOK:
      // 1 swallows the OK button, so the editor stays open when the user cancels the question or
      // the save fails. IDCANCEL has no case here: it goes straight to the system dialog, and
      // OnDestroy asks about changes instead.
      return editor->ConfirmClose() ? 0 : 1;
    default:
      return 0;
    }
  case WM_CLOSE:
    return editor->ConfirmClose() ? 0 : 1;
  case WM_NOTIFY:
  case WM_HELP:
    // Once the subclass procedure is installed, the tree's draw and click notices no longer come
    // this way, as it answers them first.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, editor->WindowProc(message, wParam, lParam));
    return 0;
  case WM_DRAWITEM:
  case WM_CTLCOLORBTN:
    editor->WindowProc(message, wParam, lParam);
    return 0;
  // The old window procedure is restored first. OnDestroy then runs while the child controls still
  // exist, which it needs to read the name box and empty the tree, and only after that is the
  // object detached from the window.
  case WM_DESTROY:
    if (editor->previousProc) {
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editor->previousProc));
      editor->previousProc = nullptr;
    }
    editor->WindowProc(message, wParam, lParam);
    if (editor->m_hWnd == dialog) editor->Detach();
    return 0;
  default:
    return 0;
  }
}

// The system dialog's own procedure keeps no notification result, so the tree's drawing and click answers
// are given here.
LRESULT CColorBookEditorDialog::EditorSubclassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CColorBookEditorDialog* editor = running;
  if (!editor) return DefWindowProcW(dialog, message, wParam, lParam);
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(kTree) && (header->code == NM_CUSTOMDRAW || header->code == NM_CLICK)) {
      const LRESULT result = editor->WindowProc(message, wParam, lParam);
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
      // Returned from the window procedure itself, this value is what the tree receives. Without
      // it the request for item drawing would be lost and no bands would appear.
      return result;
    }
  }
  return CallWindowProcW(editor->previousProc, dialog, message, wParam, lParam);
}

// Only controls are bound here, no values, which is why the edits' texts are read with
// GetDlgItemText.
void CColorBookEditorDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kTree, treeCtrl);
  DDX_Control(dx, kMoveUp, moveUpButton);
  DDX_Control(dx, kMoveDown, moveDownButton);
  DDX_Control(dx, kRedEdit, redEdit);
  DDX_Control(dx, kGreenEdit, greenEdit);
  DDX_Control(dx, kBlueEdit, blueEdit);
  DDX_Control(dx, kColorName, colorNameEdit);
  DDX_Control(dx, colorbooks::kBookNameEdit, bookNameEdit);
}

BOOL CColorBookEditorDialog::OnInitDialog() {
  // The model is made before the base call, which binds treeCtrl to its window through
  // DoDataExchange; until then it points to a tree without a window.
  model = std::make_unique<ColorBookEditorModel>(&treeCtrl, this);
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", true);
  // Taken after the host's text is set and before a file name is added, since UpdateCaption builds
  // each caption anew from this base.
  GetWindowText(baseCaption);
  HINSTANCE resources = AfxGetResourceHandle();
  if (CWnd* help = GetDlgItem(kHelp))
    help->SendMessage(BM_SETIMAGE, kImageIcon, reinterpret_cast<LPARAM>(LoadIconW(resources, MAKEINTRESOURCEW(32014))));

  if (toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                       WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) &&
      toolBar.LoadToolBar(kToolBar)) {
    // The images are 16 by 15 pixels, and the grey (192, 192, 192) of the bitmap becomes
    // transparent through the mask.
    toolImages.Create(16, 15, ILC_COLORDDB | ILC_MASK, 4, 1);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(kToolBar)) toolImages.Add(&bitmap, RGB(192, 192, 192));
    toolBar.GetToolBarCtrl().SetImageList(&toolImages);
    toolBar.ShowWindow(SW_SHOW);
    // The bar lies along the dialog's top by itself; it only has to stay above the controls.
    toolBar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  treeCtrl.RememberWidth();

  moveUpButton.SetIcon(LoadIconW(resources, MAKEINTRESOURCEW(1981)));
  moveDownButton.SetIcon(LoadIconW(resources, MAKEINTRESOURCEW(1982)));
  for (int id : {711, 714, 715})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  SetFocus();
  // Unlike a plain SetFocus on the button, this message also keeps the dialog's default button in
  // step with the focus.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, kAddPage)), TRUE);

  // The path is set after the load because ClearModel, which the load runs first, empties it. When
  // the load fails the editor just starts empty, with no message.
  if (hasInitialPath && LoadBookIntoEditor(GetColorBookCollection(), initialPath)) {
    model->filePath = initialPath;
    UpdateCaption();
  }
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

// The old content goes before the new file is read, so a failed load leaves an empty editor;
// callers with a book open must have called AskToSave. The book takes an id from the collection
// but is not added to it: the model owns it.
bool CColorBookEditorDialog::LoadBookIntoEditor(ColorBookCollection* collection, const CString& path) {
  ClearModel();
  const int32_t id = collection ? collection->NextBookId() : 0;
  model->loadedBook = std::make_unique<CFileColorBook>(id, path);
  if (!model->loadedBook->LoadContent()) return false;
  colorbooks::fillTree(*model, *model->loadedBook);
  model->bookName = model->loadedBook->name;
  model->loaded = 1;
  // Cleared after the tree is filled, so a freshly loaded book counts as unchanged.
  model->ClearModified();
  return true;
}

void CColorBookEditorDialog::ClearModel() {
  if (!model) return;
  model->ClearModified();
  colorbooks::clearTree(*model);
  model->bookName.Empty();
  model->filePath.Empty();
  model->loadedBook.reset();
}

// Each number keeps only its low 8 bits, so 300 is read as 44. The parts are joined in COLORREF
// order: 255, 128 and 0 give 0x0080FF.
int32_t CColorBookEditorDialog::ReadRgbEdits() {
  UpdateData(TRUE);
  const auto part = [this](int id) {
    CString text;
    GetDlgItemText(id, text);
    return static_cast<uint32_t>(win::parseLong(text.GetString(), nullptr, 10)) & 0xFF;
  };
  return static_cast<int32_t>(part(kRedEdit) | part(kGreenEdit) << 8 | part(kBlueEdit) << 16);
}

int CColorBookEditorDialog::message(UINT text, UINT style) const {
  return MessageBoxW(m_hWnd, hostText(text).c_str(), hostText(60065).c_str(), style);
}

CColorBookEditorTreeItem* CColorBookEditorDialog::selectedObject() const {
  return colorbooks::itemObject(const_cast<CColorBookEditorTreeCtrl*>(&treeCtrl), treeCtrl.GetSelectedItem());
}

// A change of selection raises TVN_SELCHANGEDW, and OnSelChanged then loads the item into the
// edits. Selecting the item that is already selected raises nothing.
void CColorBookEditorDialog::select(CColorBookEditorTreeItem* object) {
  if (object && object->treeItem) treeCtrl.SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(object->treeItem));
}

// The edits' colour, and with `withName` the name box, go into the item when they differ; an encrypted
// colour is replaced by any colour taken.
void CColorBookEditorDialog::takeEdits(CColorBookEditorTreeItem* object, bool withName) {
  const int32_t rgb = ReadRgbEdits();
  bool changed = false;
  if (object->GetItemKind() == CColorBookEditorTreeItem::kPage) {
    auto* page = static_cast<CColorPageTreeItem*>(object);
    // The second test matters when the edits equal the stored number, such as 0 and 0: without it
    // the page would stay encrypted although a colour was applied.
    if (rgb != page->rgb || page->encrypted) {
      page->rgb = rgb;
      page->encrypted = 0;
      changed = true;
    }
  } else {
    auto* color = static_cast<CColorTreeItem*>(object);
    if (rgb != color->rgb || color->encrypted) {
      color->rgb = rgb;
      color->encrypted = 0;
      changed = true;
    }
    if (withName) {
      CString name;
      GetDlgItemText(kColorName, name);
      if (name.str() != color->name.str()) {
        color->name = name;
        changed = true;
      }
    }
  }
  // Applying equal values leaves the modified flag alone, so it causes no question about saving
  // later.
  if (changed) {
    object->UpdateItem();
    model->SetModified();
  }
}

void CColorBookEditorDialog::OnSelChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  // Bold marks the selected item, so it is taken off the old one first; there is no old one at the
  // first selection.
  if (change->itemOld.hItem) treeCtrl.SetItemState(change->itemOld.hItem, 0, TVIS_BOLD);
  *result = 0;
  if (!change->itemNew.hItem) return;
  treeCtrl.SetItemState(change->itemNew.hItem, TVIS_BOLD, TVIS_BOLD);
  CColorBookEditorTreeItem* object = colorbooks::itemObject(&treeCtrl, change->itemNew.hItem);
  if (!object) return;
  int32_t rgb = 0, encrypted = 0;
  if (object->GetItemKind() == CColorBookEditorTreeItem::kPage) {
    rgb = static_cast<CColorPageTreeItem*>(object)->rgb;
    encrypted = static_cast<CColorPageTreeItem*>(object)->encrypted;
  } else {
    auto* color = static_cast<CColorTreeItem*>(object);
    rgb = color->rgb;
    encrypted = color->encrypted;
    // A page has no name, so selecting one leaves the box as it was, and a colour added next takes
    // that name.
    SetDlgItemText(kColorName, color->name.GetString());
  }
  // There is no colour to show, so the edits keep the previous one; OnApply on this item would
  // take that.
  if (encrypted) return;
  const auto bytes = static_cast<uint32_t>(rgb);
  SetDlgItemText(kRedEdit, win::intToText(bytes & 0xFF).c_str());
  SetDlgItemText(kGreenEdit, win::intToText((bytes >> 8) & 0xFF).c_str());
  SetDlgItemText(kBlueEdit, win::intToText((bytes >> 16) & 0xFF).c_str());
}

// The new page follows the selected page, or the page holding the selected colour; with nothing
// selected it goes to the end.
void CColorBookEditorDialog::OnAddPage() {
  HTREEITEM anchor = TVI_LAST;
  if (CColorBookEditorTreeItem* selected = selectedObject())
    anchor = selected->GetItemKind() == CColorBookEditorTreeItem::kPage
                 ? selected->treeItem
                 : static_cast<CColorTreeItem*>(selected)->page->treeItem;
  CColorPageTreeItem* page = colorbooks::insertPage(*model, anchor);
  takeEdits(page, false);
  // takeEdits reports no change when the edits already equal the new page's starting colour, so
  // the insertion itself is marked here.
  model->SetModified();
  select(page);
}

// With nothing selected the first page is the target, and without any page there is only an error
// message. On a page the colour becomes its first child; on a colour it goes directly after it.
void CColorBookEditorDialog::OnAddColor() {
  CColorBookEditorTreeItem* target = selectedObject();
  if (!target) target = colorbooks::itemObject(&treeCtrl, treeCtrl.GetRootItem());
  if (!target) {
    message(60052, MB_OK | MB_ICONERROR);
    return;
  }
  CColorTreeItem* color = target->GetItemKind() == CColorBookEditorTreeItem::kPage
                              ? colorbooks::insertColor(static_cast<CColorPageTreeItem*>(target), TVI_FIRST)
                              : colorbooks::insertColor(static_cast<CColorTreeItem*>(target)->page, target->treeItem);
  takeEdits(color, true);
  model->SetModified();
  select(color);
}

void CColorBookEditorDialog::OnApply() {
  CColorBookEditorTreeItem* selected = selectedObject();
  if (!selected) return;
  takeEdits(selected, true);
  select(selected);
}

void CColorBookEditorDialog::OnDelete() {
  CColorBookEditorTreeItem* selected = selectedObject();
  if (!selected) return;
  // Only a page that still has colours asks first; an empty page or a single colour is deleted at
  // once.
  if (selected->GetItemKind() == CColorBookEditorTreeItem::kPage && treeCtrl.GetChildItem(selected->treeItem) &&
      message(60053, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  delete selected;
  model->SetModified();
}

// A tree view cannot move an item, so a move inserts a new item, points the object to it and
// deletes the old one. The new item is selected before the deletion; otherwise the tree would
// choose another item itself and OnSelChanged would load that one into the edits.
void CColorBookEditorDialog::replaceTreeItem(CColorBookEditorTreeItem* object, HTREEITEM fresh) {
  const HTREEITEM old = object->treeItem;
  object->treeItem = fresh;
  object->UpdateItem();
  select(object);
  treeCtrl.DeleteItem(old);
}

// Items are inserted after a given sibling, so moving up needs the sibling two places before. With
// pages A, B, C, moving C up inserts it after A, and moving B up finds nothing before A and uses
// TVI_FIRST. A page already at the end it moves towards stays put and nothing is marked.
void CColorBookEditorDialog::movePage(CColorPageTreeItem* page, bool up) {
  HTREEITEM after = nullptr;
  if (up) {
    const HTREEITEM previous = treeCtrl.GetPrevSiblingItem(page->treeItem);
    if (!previous) return;
    after = treeCtrl.GetPrevSiblingItem(previous);
    if (!after) after = TVI_FIRST;
  } else {
    after = treeCtrl.GetNextSiblingItem(page->treeItem);
    if (!after) return;
  }
  const HTREEITEM fresh = treeCtrl.InsertItem(colorbooks::pageItemText(), TVI_ROOT, after);
  // The loop walks the old child items, which stay in place until replaceTreeItem deletes the old
  // page, while each colour object is pointed to its copy under the new one. TVI_LAST keeps their
  // order.
  for (HTREEITEM child = treeCtrl.GetChildItem(page->treeItem); child; child = treeCtrl.GetNextSiblingItem(child)) {
    CColorBookEditorTreeItem* color = colorbooks::itemObject(&treeCtrl, child);
    if (!color) continue;
    color->treeItem = treeCtrl.InsertItem(u"", fresh, TVI_LAST);
    color->UpdateItem();
  }
  replaceTreeItem(page, fresh);
  model->SetModified();
}

// Within a page this works like movePage. At a page's edge the colour crosses over: up from the
// first place makes it the last of the previous page, down from the last place the first of the
// next. With no page on that side nothing happens.
void CColorBookEditorDialog::moveColor(CColorTreeItem* color, bool up) {
  HTREEITEM parent = color->page->treeItem, after = nullptr;
  CColorPageTreeItem* page = color->page;
  if (up) {
    if (const HTREEITEM previous = treeCtrl.GetPrevSiblingItem(color->treeItem)) {
      after = treeCtrl.GetPrevSiblingItem(previous);
      if (!after) after = TVI_FIRST;
    } else {
      const HTREEITEM previousPage = treeCtrl.GetPrevSiblingItem(parent);
      if (!previousPage) return;
      parent = previousPage;
      after = TVI_LAST;
    }
  } else {
    after = treeCtrl.GetNextSiblingItem(color->treeItem);
    if (!after) {
      const HTREEITEM nextPage = treeCtrl.GetNextSiblingItem(parent);
      if (!nextPage) return;
      parent = nextPage;
      after = TVI_FIRST;
    }
  }
  // The target page's object is looked up before anything is inserted, so a failure here leaves
  // the tree as it was.
  if (parent != page->treeItem) {
    page = dynamic_cast<CColorPageTreeItem*>(colorbooks::itemObject(&treeCtrl, parent));
    if (!page) return;
  }
  const HTREEITEM fresh = treeCtrl.InsertItem(u"", parent, after);
  // OnAddPage, OnAddColor and later moves find the page through this pointer, so it must change
  // together with the tree position.
  color->page = page;
  replaceTreeItem(color, fresh);
  model->SetModified();
}

void CColorBookEditorDialog::OnMoveUp() {
  if (CColorBookEditorTreeItem* selected = selectedObject()) {
    if (selected->GetItemKind() == CColorBookEditorTreeItem::kPage) movePage(static_cast<CColorPageTreeItem*>(selected), true);
    else moveColor(static_cast<CColorTreeItem*>(selected), true);
  }
}

void CColorBookEditorDialog::OnMoveDown() {
  if (CColorBookEditorTreeItem* selected = selectedObject()) {
    if (selected->GetItemKind() == CColorBookEditorTreeItem::kPage) movePage(static_cast<CColorPageTreeItem*>(selected), false);
    else moveColor(static_cast<CColorTreeItem*>(selected), false);
  }
}

void CColorBookEditorDialog::OnNew() {
  if (!AskToSave(true)) return;
  ClearModel();
  UpdateCaption();
}

// The open or save dialog on the book filter; the chosen file, empty when cancelled.
CString CColorBookEditorDialog::askForFile(bool save, const CString& start, DWORD flags) {
  std::vector<char16_t> file(kFileBuffer, u'\0');
  // At most 2047 characters are copied, so the zero-filled buffer keeps its closing null. With a
  // start file the system takes the folder from its path, hence the initial folder only for an
  // empty start.
  std::copy_n(start.GetString(), std::min<size_t>(start.str().size(), kFileBuffer - 1), file.begin());
  const std::u16string folder = start.IsEmpty() ? firstColorBookFolder() : std::u16string();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = fileFilter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kFileBuffer;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = flags;
  dialog.lpstrDefExt = u"acb";
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // A failure of the dialog, such as a path too long for the buffer, gives the same empty result
  // as a cancel.
  return chosen ? CString(file.data()) : CString();
}

void CColorBookEditorDialog::OnOpen() {
  if (!AskToSave(true)) return;
  const CString chosen = askForFile(false, CString(), OFN_FILEMUSTEXIST);
  if (!chosen.IsEmpty()) {
    // A failed load has already emptied the editor, so the caption is brought up to date in that
    // case too.
    if (LoadBookIntoEditor(GetColorBookCollection(), chosen)) model->filePath = chosen;
    else message(60060, MB_OK);
  }
  UpdateCaption();
}

// False stops whatever asked for the save: through AskToSave it keeps New, Open and OK from going
// on.
bool CColorBookEditorDialog::Save() {
  if (model->filePath.IsEmpty()) return SaveAs();
  if (SaveColorBookFile(model->filePath, *model, m_hWnd)) return true;
  message(60058, MB_OK);
  return false;
}

bool CColorBookEditorDialog::SaveAs() {
  // Without OFN_FILEMUSTEXIST: a new book is saved under a new name.
  const CString chosen = askForFile(true, model->filePath, OFN_NOREADONLYRETURN);
  bool saved = false;
  if (!chosen.IsEmpty()) {
    saved = SaveColorBookFile(chosen, *model, m_hWnd);
    // The path changes only after a successful write, so after a failure Save still goes to the
    // earlier file.
    if (saved) model->filePath = chosen;
    else message(60058, MB_OK);
  }
  UpdateCaption();
  return saved;
}

// True means the caller may go on and drop the content: nothing had changed, the user said No, or
// the save worked. Cancel, a failed save and a cancelled file dialog all give false.
bool CColorBookEditorDialog::AskToSave(bool withCancel) {
  if (!model) return true;
  UpdateData(TRUE);
  CString shownName;
  GetDlgItemText(colorbooks::kBookNameEdit, shownName);
  // Typing in the name box does not set the modified flag, so a rename is found by comparing the
  // box with the model's name.
  if (!model->modified && shownName.str() == model->bookName.str()) return true;
  const std::u16string text =
      model->bookName.IsEmpty() ? hostText(60054) : withName(hostText(60055), model->bookName.str());
  const int answer = MessageBoxW(m_hWnd, text.c_str(), hostText(60065).c_str(),
                                 MB_ICONSTOP | (withCancel ? MB_YESNOCANCEL : MB_YESNO));
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return Save();
  return true;
}

bool CColorBookEditorDialog::ConfirmClose() {
  const bool close = AskToSave(true);
  if (close && model) model->ClearModified();
  // Tells OnDestroy not to ask again. Clearing the modified flag would not be enough, since after
  // a No the name box can still differ from the model's name.
  closeConfirmed = close;
  return close;
}

void CColorBookEditorDialog::OnDestroy() {
  // Reached without a confirmed close, for example through Cancel. The window can no longer be
  // kept, so the question offers only Yes and No and its result is not used.
  if (!closeConfirmed) AskToSave(false);
  closeConfirmed = false;
  ClearModel();
  model.reset();
}

void CColorBookEditorDialog::UpdateCaption(bool withName) {
  if (!model || !m_hWnd) return;
  if (withName) SetDlgItemText(colorbooks::kBookNameEdit, model->bookName.GetString());
  std::u16string caption = baseCaption.str();
  if (!model->filePath.IsEmpty()) {
    caption += u" - [";
    CRect window;
    GetWindowRect(&window);
    std::u16string path = model->filePath.str();
    // PathCompactPathW shortens the text in place and expects room for at least MAX_PATH
    // characters, so the string is padded with nulls.
    path.resize(std::max<size_t>(path.size() + 1, MAX_PATH), u'\0');
    if (HDC dc = ::GetDC(m_hWnd)) {
      // The path gets 90 percent of the window's width less the fixed parts: with 600 pixels, a
      // base caption of 100 and brackets of 30, that leaves 410. A negative rest is raised to 0,
      // as it would turn into a huge unsigned width.
      const int width = static_cast<int>(window.Width() * 0.9) - textWidth(dc, baseCaption.str()) - textWidth(dc, u" - [ *]");
      PathCompactPathW(dc, path.data(), static_cast<UINT>(std::max(width, 0)));
      ::ReleaseDC(m_hWnd, dc);
    }
    // Appended through c_str() so that the padding nulls stay out of the caption.
    caption += path.c_str();
    caption += model->modified ? u" *]" : u"]";
  }
  SetWindowText(caption.c_str());
}

BOOL CColorBookEditorDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXTW) {
    auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // With this flag idFrom is a window handle and not a command id, so the cases below could not
    // match it properly.
    if (tip->uFlags & TTF_IDISHWND) return FALSE;
    UINT prompt = 0;
    switch (header->idFrom) {
    case kNew: prompt = 60061; break;
    case kOpen: prompt = 60062; break;
    case kSave: prompt = 60063; break;
    case kSaveAs: prompt = 60064; break;
    default: return FALSE;
    }
    std::u16string text;
    PvPrompts::getPrompt(text, prompt, u"ORVARES", 0, true, nullptr);
    // The count includes the closing null, so at most 78 characters go into the tip's 80-character
    // buffer.
    lstrcpynW(tip->szText, text.c_str(), 79);
    tip->hinst = AfxGetResourceHandle();
    if (result) *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CColorBookEditorDialog::OnHelpButton() { LocalSearch::CommandRefHelp(m_hWnd, kHelpTopic); }

LRESULT CColorBookEditorDialog::OnHelpMessage(WPARAM, LPARAM) {
  LocalSearch::CommandRefHelp(m_hWnd, kHelpTopic);
  return TRUE;
}
