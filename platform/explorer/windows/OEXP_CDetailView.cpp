/*
 * Runs the explorer's detail pane: one list window per record category, with the model's current
 * category choosing the one on view, or a summary list when that category is -1. Lists are made on
 * first request through getCategoryList, and only between createLists and OnDestroy. Notices from
 * the model, layout switches and system variable changes come in through reactors and refresh the
 * lists or the tree. The view also answers questions about the selection, builds the context menu,
 * and runs drags, which carry records to the tree through the model's transfer buffer.
 */
#include "OEXP_CDetailView.h"

#include "BlockListCtrl.h"
#include "CategoryLists.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DimStyleListCtrl.h"
#include "ExplorerCategoryTable.h"
#include "ExplorerPaneContext.h"
#include "ExternalReferencesListCtrl.h"
#include "LayerListCtrl.h"
#include "LayoutLayerListCtrl.h"
#include "LayoutListCtrl.h"
#include "LinetypeListCtrl.h"
#include "ListPreviews.h"
#include "OEXP_CItemListView.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"
#include "TextStyleListCtrl.h"
#include "UcsListCtrl.h"
#include "ViewListCtrl.h"
#include "ui/listdrag.h"
#include "ui/tooltips.h"
#include "win/text.h"

namespace {

// The strip at the top that the caption takes; makeList and OnSize both start the lists below it
// and must agree.
constexpr int kCaptionHeight = 20;
// Side in pixels of the square preview dragged for a single block.
constexpr int kDragThumbnail = 36;

// Guards each index into m_lists. The summary's category, -1, fails it, so getCategoryList(-1) is
// null.
bool inRange(int category) { return category >= 0 && category < OEXP_CDetailView::kCategories; }

// The lists that take the small image list (the current-record mark).
bool HasSmallImages(int category) { return category != 4 && category != 6 && category != 8; }

// The pixels of a thumbnail size index; 0 leaves the list's own size.
int ThumbnailPixels(int sizeIndex) { return sizeIndex >= 0 && sizeIndex <= 3 ? 36 * (sizeIndex + 1) : 0; }

// Null when there are no host services, so callers test the result before they add or remove a
// reactor.
OdDbLayoutManager* LayoutManager() {
  OdDbHostAppServices* services = ovdbHostApplicationServices();
  return services ? services->layoutManager() : nullptr;
}

// An exact comparison with three spellings; other mixtures of case count as a sheet's name.
bool IsModelLayoutName(const OdString& name) { return name == u"Model" || name == u"model" || name == u"MODEL"; }

// Returns -1 when no row is selected.
int FirstSelectedRow(const CListCtrl* list) { return list->GetNextItem(-1, LVNI_SELECTED); }

// Changes only the text (MIIM_STRING), leaving the item's command and state alone. With
// byPosition, item is a zero-based index, otherwise a command id. The const_cast is needed because
// the structure also serves for reading; setting does not write to the text.
void SetMenuItemText(HMENU menu, UINT item, bool byPosition, const OvString& text) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char16_t*>(text.c_str());
  SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info);
}

void AppendCommand(HMENU menu, UINT command, int textId) {
  AppendMenuW(menu, MF_STRING, command, ExplorerText(textId).c_str());
}

void AppendSeparator(HMENU menu) { AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); }

// Goes by window class, since the window under the cursor may be any window on the screen. A class
// name too long for the buffer is cut off and cannot match.
bool IsTreeWindow(HWND window) {
  char16_t name[64] = {};
  return window && GetClassNameW(window, name, 64) > 0 && std::u16string_view(name) == WC_TREEVIEW;
}

// The tree wants client coordinates, hence the conversion. Null when no item lies at the point.
HTREEITEM TreeItemAt(HWND tree, POINT screen) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(tree, &hit.pt);
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

// Marks the item as drop target without moving the tree's selection; a null item removes the mark.
void SetTreeDropTarget(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
}

}  // namespace

// Categories 5 and 9, and -1 for the summary, share the default topic.
int DetailViewHelpTopic(int category) {
  switch (category) {
    case 0: return 110;
    case 1: return 129;
    case 2: return 128;
    case 3: return 130;
    case 4: return 131;
    case 6: return 127;
    case 7: return 136;
    case 8: return 207;
    default: return 132;
  }
}

// The picture dragged when beginDrag has no block preview; categories 0 and 9 share the default.
int DragBitmapOfCategory(int category) {
  switch (category) {
    case 1: return 10034;
    case 2: return 10036;
    case 3: return 10038;
    case 4: return 10040;
    case 5: return 10024;
    case 6: return 10042;
    case 7: return 10044;
    case 8: return 41108;
    default: return 10032;
  }
}

IMPLEMENT_DYNCREATE(OEXP_CDetailView, CFrameWnd)

BEGIN_MESSAGE_MAP(OEXP_CDetailView, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_CHAR()
  ON_WM_MEASUREITEM()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_NOTIFY(NM_RCLICK, OEXP_CDetailView::kListId, onRightClick)
  ON_NOTIFY(LVN_BEGINDRAG, OEXP_CDetailView::kListId, onBeginDrag)
  ON_NOTIFY(LVN_ITEMCHANGED, OEXP_CDetailView::kListId, onItemChanged)
END_MESSAGE_MAP()

void OEXP_CDetailView::OEXP_CDetailedViewLayoutManagerReactor::layoutSwitched(const OdString& layoutName,
                                                                              const OdDbObjectId&) {
  // The view's destructor clears this pointer, so a notice that reaches the reactor later does
  // nothing.
  if (view) view->onLayoutSwitched(layoutName);
}

void OEXP_CDetailView::OEXP_CDetailedViewLayoutManagerVPChangedReactor::sysVarChanged(const char16_t* name, bool) {
  if (view && name) view->onSystemVariableChanged(name);
}

// The reactors are only made and pointed at the view here. OnCreate registers them, and the two
// added flags record that it did.
OEXP_CDetailView::OEXP_CDetailView()
    : m_layoutReactor(OdRxObjectImpl<OEXP_CDetailedViewLayoutManagerReactor>::createObject()),
      m_editorReactor(OdRxObjectImpl<OEXP_CDetailedViewLayoutManagerVPChangedReactor>::createObject()) {
  m_layoutReactor->view = this;
  m_editorReactor->view = this;
}

// OnDestroy normally has removed the reactors and reset the flags, so nothing is removed twice.
// The flags are still set only if the view goes away without it.
OEXP_CDetailView::~OEXP_CDetailView() {
  if (m_layoutReactorAdded)
    if (OdDbLayoutManager* layouts = LayoutManager()) layouts->removeReactor(m_layoutReactor.get());
  if (m_editorReactorAdded) ovEditor->removeReactor(m_editorReactor.get());
  m_layoutReactor->view = nullptr;
  m_editorReactor->view = nullptr;
}

// Can create a window as a side effect: an empty slot is filled while m_listsOpen is set. Outside
// that span it returns just what is there, so callers must expect null, as they must for a
// category out of range or a list that could not be made.
OEXP_CListCtrl* OEXP_CDetailView::getCategoryList(int category) {
  if (!inRange(category)) return nullptr;
  if (!m_lists[category] && m_listsOpen) return makeList(category);
  return m_lists[category].get();
}

// Returning -1 makes the creation of the window fail. The context is copied first because all
// later steps read the model and resources from it.
int OEXP_CDetailView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  if (const OrvaExplorerContext* context = ExplorerContextOf(create)) m_context = *context;
  COrvaExplorerModel* model = m_context.model;
  if (model) model->setRecordEditor(this);
  if (!m_caption.Create(u"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, CRect(0, 0, 0, 0), this, kCaptionId) ||
      !m_second.Create(u"", WS_CHILD | WS_VISIBLE | SS_SIMPLE | SS_NOPREFIX, CRect(0, 0, 0, 0), this, kSecondStaticId))
    return -1;
  m_caption.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  updateCaption();
  if (!createImageList()) return -1;
  if (OdDbLayoutManager* layouts = LayoutManager()) {
    layouts->addReactor(m_layoutReactor.get());
    m_layoutReactorAdded = true;
  }
  // From here notices can arrive before any list exists; getCategoryList then answers null until
  // createLists opens the lists.
  ovEditor->addReactor(m_editorReactor.get());
  m_editorReactorAdded = true;
  if (!createLists()) return -1;
  // Joined last, so a category change made inside createLists does not come back as a notice.
  // showCategoryList looks at m_modelReactor to know whether it must finish the work itself.
  if (model) {
    model->addReactor(this);
    m_modelReactor = true;
  }
  return 0;
}

// Fills the 16 by 16 image list and gives the model, per category, the indexes of its two
// pictures. White pixels become transparent.
bool OEXP_CDetailView::createImageList() {
  if (!m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0)) return false;
  // The resource handle belongs to the whole module state, so it is put back before returning;
  // there must be no return between the switch and the restore.
  const HINSTANCE before = AfxGetResourceHandle();
  if (m_context.resources) AfxSetResourceHandle(m_context.resources);
  // Gives the index of the added picture, or -1 if it cannot be loaded. The image list keeps its
  // own copy, so the bitmap is deleted at once.
  auto add = [&](int id) {
    HBITMAP picture = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    if (!picture) return -1;
    const int index = ImageList_AddMasked(m_images.GetSafeHandle(), picture, RGB(255, 255, 255));
    DeleteObject(picture);
    return index;
  };
  // Takes index 0, so the categories' pictures start at 1. If every picture loads, category 2 gets
  // 5 and 6. A missing one shifts all that follow, which is why the real indexes are stored rather
  // than computed.
  add(10046);
  if (COrvaExplorerModel* model = m_context.model) {
    for (int category = 0; category < kCategories; ++category) {
      auto* pair = new std::pair<int, int>;
      pair->first = add(model->getCategoryImageId(category));
      pair->second = add(model->getCategoryAltImageId(category));
      // The slot holds an untyped pointer that the view allocates and frees. A pair left from an
      // earlier creation is released before it is replaced; deleting null does nothing.
      delete static_cast<std::pair<int, int>*>(model->getListImageSlot(category));
      model->setListImageSlot(category, pair);
    }
  }
  AfxSetResourceHandle(before);
  return true;
}

// Each slot is emptied before its pair is deleted, so the model never holds a pointer to freed
// memory. The cast must name the type createImageList allocated.
void OEXP_CDetailView::freeImageSlots() {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  for (int category = 0; category < kCategories; ++category) {
    auto* pair = static_cast<std::pair<int, int>*>(model->getListImageSlot(category));
    model->setListImageSlot(category, nullptr);
    delete pair;
  }
}

// Only the list shown is made with the view; each other one when it is first shown or asked for, which
// answers as the list made with the view would have (empty until shown, its widths and sort as kept).
bool OEXP_CDetailView::createLists() {
  COrvaExplorerModel* model = m_context.model;
  // Must come before the first getCategoryList, which makes no list while this is false.
  m_listsOpen = true;
  const int category = model ? model->getCategory() : -1;
  // Category 6 is handled apart: its list is made here, before the summary, and the
  // showCategoryList call below is passed over.
  if (category == 6 && !getCategoryList(6)) return false;
  m_summary = std::make_unique<OEXP_CSummaryListCtrl>();
  m_summary->context = m_context;
  if (!m_summary->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_OWNERDRAWFIXED | LVS_NOLABELWRAP | LVS_SHOWSELALWAYS |
                             LVS_REPORT,
                         CRect(0, 0, 0, 0), this, kListId))
    return false;
  if (category != 6 && !showCategoryList(false)) return false;
  // Asked again: showing layers while a sheet is current made them the sheet's (9), whose list is the one
  // shown and to be marked.
  const int shown = model ? model->getCategory() : -1;
  // With the summary on view (-1) there is no current record to mark.
  if (shown != -1)
    if (OEXP_CListCtrl* list = getCategoryList(shown)) list->refreshCurrentMark(model->getDatabase().get());
  return true;
}

// Makes, styles and places the list of one category and stores it in m_lists. On failure the
// unfinished list is dropped and the slot stays empty, so the next request tries again. The
// category must already be in range.
OEXP_CListCtrl* OEXP_CDetailView::makeList(int category) {
  COrvaExplorerModel* model = m_context.model;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_AUTOARRANGE |
                      LVS_SHOWSELALWAYS | LVS_REPORT;
  std::unique_ptr<OEXP_CListCtrl> list = MakeCategoryList(category);
  list->context = m_context;
  // Sizes the model remembers are set before the window is created. A size index outside 0 to 3
  // gives 0 pixels, and the list keeps its own default.
  if (model) {
    if (auto* layouts = dynamic_cast<OEXP_CLayoutListCtrl*>(list.get())) {
      if (const int pixels = ThumbnailPixels(model->layoutsSizeIndex()))
        layouts->m_thumbnailWidth = layouts->m_thumbnailHeight = pixels;
    } else if (auto* blocks = dynamic_cast<OEXP_CBlockListCtrl*>(list.get())) {
      if (const int pixels = ThumbnailPixels(model->blocksSizeIndex()))
        blocks->m_thumbnailWidth = blocks->m_thumbnailHeight = pixels;
    } else if (auto* references = dynamic_cast<OEXP_CExternalReferencesListCtrl*>(list.get())) {
      if (const int pixels = ThumbnailPixels(model->referencesSizeIndex()))
        references->m_previewWidth = references->m_previewHeight = pixels;
    }
  }
  if (!list->Create(style, CRect(0, 0, 0, 0), this, kListId)) return nullptr;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES);
  if (HasSmallImages(category)) list->SetImageList(&m_images, LVSIL_SMALL);
  // The slot must be filled before the display calls below: they fetch the list through
  // getCategoryList, which would otherwise find it empty and call makeList again without end.
  OEXP_CListCtrl* made = (m_lists[category] = std::move(list)).get();
  // Passing false applies only the display mode. Passing true would go on to showCategoryList,
  // which fills the list before it has been placed.
  if (category == 6) blocksDisplayChanged(false);
  else if (category == 8) referencesDisplayChanged(false);
  else if (category == 5) layoutsDisplayChanged(false);
  // A list made late has missed the earlier WM_SIZE messages, so it takes its place from the
  // present client area.
  CRect client;
  GetClientRect(&client);
  made->MoveWindow(0, kCaptionHeight, client.Width(), client.Height() - kCaptionHeight);
  // The style includes WS_VISIBLE, so a list made only to answer a question has to be hidden, or
  // it would cover the one on view.
  if (!model || model->getCategory() != category) made->ShowWindow(SW_HIDE);
  return made;
}

// Takes things down in dependency order: first the reactors, so that no notice reaches a
// half-destroyed view, then the lists, then the pictures, and last any drag still running.
void OEXP_CDetailView::OnDestroy() {
  if (m_editorReactorAdded) ovEditor->removeReactor(m_editorReactor.get());
  m_editorReactorAdded = false;
  if (m_layoutReactorAdded)
    if (OdDbLayoutManager* layouts = LayoutManager()) layouts->removeReactor(m_layoutReactor.get());
  m_layoutReactorAdded = false;
  COrvaExplorerModel* model = m_context.model;
  if (m_modelReactor && model) model->removeReactor(this);
  m_modelReactor = false;
  // The model outlives its views; it must not ask a destroyed view about the selection.
  if (model && model->getRecordEditor() == this) model->setRecordEditor(nullptr);
  // Closed before the loop, so that a request arriving while windows are being destroyed cannot
  // make a new list.
  m_listsOpen = false;
  for (auto& list : m_lists) {
    if (list && list->m_hWnd) list->DestroyWindow();
    list.reset();
  }
  if (m_summary && m_summary->m_hWnd) m_summary->DestroyWindow();
  m_summary.reset();
  freeImageSlots();
  m_images.DeleteImageList();
  if (m_caption.m_hWnd) m_caption.DestroyWindow();
  if (m_second.m_hWnd) m_second.DestroyWindow();
  // Mouse capture and the drag image reach beyond this window, so a drag cut short by its
  // destruction must be ended here; OnLButtonUp will not come any more.
  if (m_dragging) {
    ReleaseCapture();
    m_dragging = false;
    ImageList_DragLeave(GetDesktopWindow());
    ImageList_EndDrag();
  }
  m_dragImages.DeleteImageList();
  // The focus goes back to the host's main window, if it still exists.
  if (HWND main = static_cast<HWND>(ovedGetOrvaFrame()); main && IsWindow(main)) ::SetFocus(main);
  CFrameWnd::OnDestroy();
}

// Can run before OnCreate has finished, hence the window tests. Hidden lists are resized too, so
// that showing one needs no layout. With a client height of 300, each list gets the 280 pixels
// from y = 20 down.
void OEXP_CDetailView::OnSize(UINT, int cx, int cy) {
  if (m_caption.m_hWnd) m_caption.MoveWindow(0, 0, cx, kCaptionHeight);
  if (m_second.m_hWnd) m_second.MoveWindow(0, 0, cx, kCaptionHeight);
  for (auto& list : m_lists)
    if (list && list->m_hWnd) list->MoveWindow(0, kCaptionHeight, cx, cy - kCaptionHeight);
  if (m_summary && m_summary->m_hWnd) m_summary->MoveWindow(0, kCaptionHeight, cx, cy - kCaptionHeight);
}

// A result of 1 means the handler used the character; with any other result, or no handler,
// default processing goes on.
void OEXP_CDetailView::OnChar(UINT ch, UINT repeat, UINT flags) {
  auto* handler = static_cast<IOrvaExplorerCharHandler*>(m_context.globalCharHandler);
  if (handler && handler->onChar(ch, repeat, flags) == 1) return;
  Default();
}

// An owner-drawn list asks its parent for the row height when it is created. All lists here share
// kListId, so they get the same answer: the height of a blank in the frame's font plus 5, for
// instance 18 for a 13-pixel font.
void OEXP_CDetailView::OnMeasureItem(int control, LPMEASUREITEMSTRUCT measure) {
  if (control != kListId || !measure) {
    Default();
    return;
  }
  CClientDC dc(this);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  if (!font) font = GetStockObject(DEFAULT_GUI_FONT);
  HGDIOBJ before = SelectObject(dc.GetSafeHdc(), font);
  const CSize blank = dc.GetTextExtent(u" ", 1);
  // The old font is selected back before the device context is released.
  SelectObject(dc.GetSafeHdc(), before);
  measure->itemHeight = static_cast<UINT>(blank.cy + 5);
}

// ---------------------------------------------------------------- showing the lists

bool OEXP_CDetailView::showCategoryList(bool force) {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return false;
  int category = model->getCategory();
  const OdDbDatabasePtr database = model->getDatabase();
  const OdDbLayoutManager* layouts = LayoutManager();
  // Without a database or a layout manager, model space is assumed.
  const bool modelSpace =
      !database.get() || !layouts || IsModelLayoutName(const_cast<OdDbLayoutManager*>(layouts)->getActiveLayoutName(database.get()));
  // Only 0 and 9 are exchanged. Category 0 with a sheet current becomes 9, 9 with the model layout
  // current becomes 0, and 6 stays 6 in either.
  const int spaceCategory = category == 0 && !modelSpace ? 9 : category == 9 && modelSpace ? 0 : category;
  if (spaceCategory != category) {
    model->setCategory(spaceCategory);
    // Told of the change, this view has shown the list of the new category already.
    if (m_modelReactor) return true;
    category = spaceCategory;
  }
  // Made before any window is hidden, so a failure leaves the present list on view.
  if (inRange(category) && !getCategoryList(category)) return false;
  // For category -1 no index matches, so every list is hidden and the summary takes the place.
  for (int other = 0; other < kCategories; ++other)
    if (m_lists[other] && m_lists[other]->m_hWnd) m_lists[other]->ShowWindow(other == category ? SW_SHOW : SW_HIDE);
  int count = 0;
  if (category == -1) {
    if (!m_summary) return false;
    m_summary->ShowWindow(SW_SHOW);
    FillSummaryList(m_summary.get(), database.get());
    count = m_summary->GetItemCount();
  } else {
    if (m_summary && m_summary->m_hWnd) m_summary->ShowWindow(SW_HIDE);
    OEXP_CListCtrl* list = getCategoryList(category);
    if (!list) return false;
    list->setDatabase(database.get(), force);
    count = list->GetItemCount();
  }
  // Pane 0 of the status bar receives the row count, inserted into the text resource.
  if (m_context.statusBar) {
    const uintptr_t argument = uintptr_t(count);
    const std::u16string text = win::formatMessage(ExplorerText(10084).c_str(), &argument, 1);
    static_cast<CStatusBar*>(m_context.statusBar)->SetPaneText(0, text.c_str());
  }
  return true;
}

// Builds the caption from the category name and the drawing's name. It is left empty without a
// model, for the summary, or when no drawing name is found.
void OEXP_CDetailView::updateCaption() {
  COrvaExplorerModel* model = m_context.model;
  if (!m_caption.m_hWnd) return;
  OvString text;
  if (model) {
    const int category = model->getCategory();
    const OdDbDatabasePtr database = model->getDatabase();
    OvString drawing;
    if (database.get()) {
      // The document's title is preferred, then its file name. A database that is open in no
      // document falls back to its own file name.
      if (OvApDocument* document = ovDocManagerPtr()->document(database.get())) {
        const char16_t* title = document->docTitle();
        drawing = OvString(title && *title ? title : document->fileName());
      } else {
        drawing = OvString(database->getFilename());
      }
    }
    if (category != -1 && !drawing.isEmpty()) {
      const OvString name = model->getCategoryName(category);
      // The array carries bare pointers into name and drawing, so both strings must live until the
      // message is formatted.
      const uintptr_t arguments[2] = {reinterpret_cast<uintptr_t>(name.c_str()), reinterpret_cast<uintptr_t>(drawing.c_str())};
      text = OvString(win::formatMessage(ExplorerText(10109).c_str(), arguments, 2));
    }
  }
  m_caption.SetWindowText(text.c_str());
}

void OEXP_CDetailView::showHelp() {
  const int category = m_context.model ? m_context.model->getCategory() : -1;
  LocalSearch::CommandRefHelp(m_hWnd, DetailViewHelpTopic(category));
}

// ---------------------------------------------------------------- the model's observer

void OEXP_CDetailView::currentChanged(bool force) {
  showCategoryList(force);
  refreshCurrentMark();
  updateCaption();
}

// Applies the display mode and, if sizeChanged is set, the thumbnail size to the blocks list. Mode
// 1 gives owner-drawn report rows, mode 0 the icon view; another value leaves the style alone.
void OEXP_CDetailView::blocksDisplayChanged(bool sizeChanged) {
  COrvaExplorerModel* model = m_context.model;
  auto* blocks = static_cast<OEXP_CBlockListCtrl*>(getCategoryList(6));
  if (!model || !blocks || !blocks->m_hWnd) return;
  if (model->blocksDisplayMode() == 1) blocks->ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
  else if (model->blocksDisplayMode() == 0) blocks->ModifyStyle(LVS_REPORT | LVS_OWNERDRAWFIXED, 0);
  if (!sizeChanged) return;
  if (const int pixels = ThumbnailPixels(model->blocksSizeIndex())) blocks->m_thumbnailWidth = blocks->m_thumbnailHeight = pixels;
  // The new size is set before the images are rebuilt, and the forced showing then fills the list
  // again.
  blocks->recreateImageList();
  showCategoryList(true);
}

// Does for the references what blocksDisplayChanged does for blocks, and also switches tooltips,
// which are on only in the icon view.
void OEXP_CDetailView::referencesDisplayChanged(bool sizeChanged) {
  COrvaExplorerModel* model = m_context.model;
  auto* references = static_cast<OEXP_CExternalReferencesListCtrl*>(getCategoryList(8));
  if (!model || !references || !references->m_hWnd) return;
  if (model->referencesDisplayMode() == 1) {
    ui::enableToolTips(references->m_hWnd, false);
    // The small-icon bit has to go as the report bit comes: the view type is a two-bit value, and
    // 2 together with 1 would read as 3, the plain list view.
    references->ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_OWNERDRAWFIXED);
  } else if (model->referencesDisplayMode() == 0) {
    ui::enableToolTips(references->m_hWnd, true);
    // Clearing both type bits leaves 0, the large icon view. Owner drawing is removed with them.
    references->ModifyStyle(LVS_SMALLICON | LVS_REPORT | LVS_OWNERDRAWFIXED, 0);
  }
  if (!sizeChanged) return;
  if (const int pixels = ThumbnailPixels(model->referencesSizeIndex()))
    references->m_previewWidth = references->m_previewHeight = pixels;
  RecreateThumbnailImages(references, references->m_previews, references->m_previewWidth, references->m_previewHeight);
  showCategoryList(true);
}

// Layouts differ from the other two in that the images are recreated on every switch to the icon
// view, and the items are given images for the mode even when the size is unchanged.
void OEXP_CDetailView::layoutsDisplayChanged(bool sizeChanged) {
  COrvaExplorerModel* model = m_context.model;
  auto* layouts = static_cast<OEXP_CLayoutListCtrl*>(getCategoryList(5));
  if (!model || !layouts || !layouts->m_hWnd) return;
  const int mode = model->layoutsDisplayMode();
  if (mode == 1) {
    ui::enableToolTips(layouts->m_hWnd, false);
    layouts->ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_OWNERDRAWFIXED);
  } else if (mode == 0) {
    layouts->recreateImageList();
    ui::enableToolTips(layouts->m_hWnd, true);
    layouts->ModifyStyle(LVS_SMALLICON | LVS_REPORT | LVS_OWNERDRAWFIXED, 0);
  }
  layouts->assignItemImages(mode);
  if (!sizeChanged) return;
  if (const int pixels = ThumbnailPixels(model->layoutsSizeIndex())) layouts->m_thumbnailWidth = layouts->m_thumbnailHeight = pixels;
  layouts->buildThumbnails();
  showCategoryList(true);
}

// ---------------------------------------------------------------- the record editor

void OEXP_CDetailView::showNewRecord(const OdDbObjectId& id) {
  COrvaExplorerModel* model = m_context.model;
  const int category = CategoryOfObjectId(id);
  if (category == -1 || !model) return;
  if (category != model->getCategory()) model->setCategory(category);
  if (OEXP_CListCtrl* list = getCategoryList(category)) StartRenameOfRecord(list, id);
}

void OEXP_CDetailView::loadLinetype(OdDbObjectId& id) {
  // Cleared at the start, so every early return, and any dialog result other than 5100, leaves the
  // caller with a null id.
  id = OdDbObjectId();
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  if (model->getCategory() != 1) model->setCategory(1);
  // The context's own manager is preferred; the command context is asked only when there is none.
  auto* io = static_cast<IOrvaIOManager*>(m_context.ioManager);
  if (!io) io = getIOManagerInterface(m_context.commandContext);
  if (!io) return;
  OdDbObjectId chosen;
  if (io->linetypeDialog(128, model->getDatabase().get(), chosen, m_hWnd) == 5100) id = chosen;
}

// Gives only the first selected row's record, or a null id when nothing is selected or there is no
// list.
void OEXP_CDetailView::getSelectedId(OdDbObjectId& id, int category) {
  id = OdDbObjectId();
  if (const OEXP_CListCtrl* list = getCategoryList(category)) {
    const int row = FirstSelectedRow(list);
    if (row >= 0) id = RecordIdOfRow(list, row);
  }
}

void OEXP_CDetailView::getCurrentRecordId(OdDbObjectId& id, int category, OdDbDatabase* database) {
  id = OdDbObjectId();
  if (OEXP_CListCtrl* list = getCategoryList(category)) list->getCurrentRecordId(id, database);
}

// Collects ids in row order and drops null ones, so the array can be shorter than the selection.
// It is emptied even when there is no list.
void OEXP_CDetailView::getSelectedIds(int category, OdDbObjectIdArray& ids) {
  ids.clear();
  const OEXP_CListCtrl* list = getCategoryList(category);
  if (!list) return;
  for (int row = FirstSelectedRow(list); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    const OdDbObjectId id = RecordIdOfRow(list, row);
    if (!id.isNull()) ids.append(id);
  }
}

// Returns -1 without a list, and 0 both when the first row is selected and when none is.
int OEXP_CDetailView::getSelectedIndex(int category) {
  const OEXP_CListCtrl* list = getCategoryList(category);
  if (!list) return -1;
  const int row = FirstSelectedRow(list);
  return row < 0 ? 0 : row;
}

void OEXP_CDetailView::startRename(int category) {
  OEXP_CListCtrl* list = getCategoryList(category);
  if (!list) return;
  // A list view edits a label only while it has the focus.
  list->SetFocus();
  const int row = FirstSelectedRow(list);
  if (row >= 0) list->EditLabel(row);
}

void OEXP_CDetailView::deleteSelected(int category) {
  if (OEXP_CListCtrl* list = getCategoryList(category)) list->deleteSelected();
}

void OEXP_CDetailView::selectAll(int category) {
  if (OEXP_CListCtrl* list = getCategoryList(category)) list->selectAll();
}

void OEXP_CDetailView::selectNone(int category) {
  if (OEXP_CListCtrl* list = getCategoryList(category)) list->selectNone();
}

void OEXP_CDetailView::refreshCurrentMark() {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  if (OEXP_CListCtrl* list = getCategoryList(model->getCategory())) list->refreshCurrentMark(model->getDatabase().get());
}

// Other categories are ignored. A missing list and an empty selection both give row -1 and end
// here too.
void OEXP_CDetailView::editDescription(int category) {
  if (category != 0 && category != 9) return;
  OEXP_CListCtrl* list = getCategoryList(category);
  const int row = list ? FirstSelectedRow(list) : -1;
  if (row >= 0) CreateInPlaceEdit(list, row, category == 0 ? 12 : 17);
}

// Sets or clears the selected bit on every row. The mask keeps other states, such as the focus,
// unchanged; a null or unknown id follows the same comparison.
void OEXP_CDetailView::selectAllExcept(int category, const OdDbObjectId& id) {
  OEXP_CListCtrl* list = getCategoryList(category);
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row)
    list->SetItemState(row, RecordIdOfRow(list, row) == id ? 0 : LVIS_SELECTED, LVIS_SELECTED);
}

// Each row is read just before it is changed, so one pass is enough: of four rows with 0 and 2
// selected, 1 and 3 end up selected.
void OEXP_CDetailView::invertSelection(int category) {
  OEXP_CListCtrl* list = getCategoryList(category);
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row)
    list->SetItemState(row, (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
}

// ---------------------------------------------------------------- the host's notices

CWnd* OEXP_CDetailView::treePane() const {
  auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
  return splitter ? splitter->GetPane(0, 0) : nullptr;
}

// A layout switch matters only while layers are listed, as category 0 or 9. The tree gets the
// refresh message with 100 for the model layout and 200 for a sheet; for a sheet the rows of list
// 9 are refreshed as well.
void OEXP_CDetailView::onLayoutSwitched(const OdString& layoutName) {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  const int category = model->getCategory();
  if (category != 0 && category != 9) return;
  const bool modelLayout = layoutName == u"Model";
  if (CWnd* tree = treePane()) tree->SendMessage(WM_ORVAEXPLREFRESH, modelLayout ? 100 : 200);
  if (!modelLayout)
    if (OEXP_CListCtrl* layers = getCategoryList(9)) RefreshAllRows(layers);
}

// CVPORT changes when another viewport becomes current, which only the sheet's layer list (9)
// reacts to. The reactor has already ruled out a null name.
void OEXP_CDetailView::onSystemVariableChanged(const char16_t* name) {
  COrvaExplorerModel* model = m_context.model;
  if (!model || model->getCategory() != 9 || std::u16string_view(name) != u"CVPORT") return;
  if (OEXP_CListCtrl* layers = getCategoryList(9)) RefreshAllRows(layers);
}

// ---------------------------------------------------------------- context menu

void OEXP_CDetailView::onRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  showContextMenu();
}

void OEXP_CDetailView::showContextMenu() {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  // The module's resource handle is switched just for the load and restored before the result is
  // tested, so the early return leaves it right.
  const HINSTANCE before = AfxGetResourceHandle();
  if (m_context.resources) AfxSetResourceHandle(m_context.resources);
  CMenu menu;
  const BOOL loaded = menu.LoadMenu(10048);
  AfxSetResourceHandle(before);
  if (!loaded) return;
  // The popup belongs to menu and is destroyed with it at the end of the function. That is late
  // enough, as TrackPopupMenu returns only after the menu has closed.
  HMENU popup = GetSubMenu(menu.m_hMenu, 0);
  if (!popup) return;
  // The host's translation and the texts of the first and seventh items go first: the translation takes
  // every text from the menu resource by command, and the seventh item may be one the category renames
  // (the references' detach), so either would undo the category's texts below.
  PvPrompts::setMenuText(menu.m_hMenu, 10048, u"ORVAEXPLORERRES");
  SetMenuItemText(popup, 0, true, ExplorerText(2711));
  SetMenuItemText(popup, 6, true, ExplorerText(2722));
  switch (model->getCategory()) {
    case 0:
    case 9:
      AppendCommand(popup, 1158, 2717);
      AppendSeparator(popup);
      AppendCommand(popup, 1159, 2718);
      AppendCommand(popup, 1160, 2719);
      AppendCommand(popup, 1157, 2720);
      AppendCommand(popup, 1153, 2713);
      AppendSeparator(popup);
      AppendCommand(popup, 1154, 2714);
      AppendCommand(popup, 1155, 2715);
      AppendCommand(popup, 1156, 2716);
      AppendSeparator(popup);
      AppendCommand(popup, 1161, 2721);
      break;
    case 6:
      // These items are found by command id rather than position, so the category's text lands on
      // the right one wherever it stands.
      SetMenuItemText(popup, 9527, false, ExplorerText(10170));
      break;
    case 7:
      AppendSeparator(popup);
      AppendCommand(popup, 1143, 10130);
      break;
    case 8:
      SetMenuItemText(popup, 9529, false, ExplorerText(10073));
      SetMenuItemText(popup, 9527, false, ExplorerText(10170));
      AppendSeparator(popup);
      AppendCommand(popup, 1149, 10175);
      AppendCommand(popup, 1150, 10172);
      AppendCommand(popup, 1151, 10173);
      AppendCommand(popup, 1152, 10174);
      break;
    default:
      break;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  auto* frame = static_cast<CWnd*>(m_context.frame);
  // The chosen command is sent to the owner window: the explorer's frame if it exists, otherwise
  // this view.
  HWND owner = frame && frame->m_hWnd ? frame->m_hWnd : m_hWnd;
  TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
}

// ---------------------------------------------------------------- drag and drop

void OEXP_CDetailView::onBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  beginDrag(reinterpret_cast<const NMLISTVIEW*>(header)->iItem);
}

// Fills the model's transfer buffer with the selection, prepares the drag picture and takes the
// mouse capture. OnMouseMove and OnLButtonUp do the rest.
void OEXP_CDetailView::beginDrag(int row) {
  COrvaExplorerModel* model = m_context.model;
  const int category = model ? model->getCategory() : -1;
  OEXP_CListCtrl* list = getCategoryList(category);
  // Without a model the category is -1 and the list null, so the model is known to exist past this
  // line. OnLButtonUp relies on that, since m_dragging is set only here.
  if (!list || m_dragging) return;
  ExplorerTransferBuffer& buffer = model->dragTransferBuffer();
  getSelectedIds(category, buffer.ids);
  if (!buffer.ids.isEmpty()) {
    // Mode 0 is the starting value; OnLButtonUp makes it 1 when Control is held at the drop.
    buffer.mode = 0;
    buffer.database = model->getDatabase();
    buffer.category = category;
  }
  m_dragRow = row;
  m_dragImages.DeleteImageList();
  CBitmap* preview = nullptr;
  // A preview is drawn only for a single block; a larger selection is dragged as the category's
  // picture.
  if (category == 6 && list->GetSelectedCount() <= 1) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(RecordIdOfRow(list, row).openObject());
    if (!block.isNull())
      preview = RenderBlockListThumbnail(static_cast<OEXP_CBlockListCtrl*>(list), block.get(), kDragThumbnail, kDragThumbnail);
  }
  if (preview) {
    m_dragImages.Create(kDragThumbnail, kDragThumbnail, ILC_COLOR24 | ILC_MASK, 0, 1);
    m_dragImages.Add(preview, preview);
    // The image list has copied the pixels, and the bitmap returned by the renderer is released
    // here.
    delete preview;
  } else {
    // Without a preview the block is dragged as its category's picture.
    m_dragImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (HBITMAP picture = LoadBitmapW(m_context.resources ? m_context.resources : AfxGetResourceHandle(),
                                      MAKEINTRESOURCEW(DragBitmapOfCategory(category)))) {
      ImageList_Add(m_dragImages.GetSafeHandle(), picture, picture);
      DeleteObject(picture);
    }
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The hot spot (8, 8) is the middle of a 16 by 16 picture; on the 36-pixel preview it lies
  // nearer the upper left corner.
  ImageList_BeginDrag(m_dragImages.GetSafeHandle(), 0, 8, 8);
  // Entering on the desktop window makes the positions screen coordinates and lets the picture
  // travel outside this pane.
  ImageList_DragEnter(GetDesktopWindow(), cursor.x, cursor.y);
  m_dragging = true;
  m_dropTarget = nullptr;
  m_highlightedRow = -1;
  m_lastUnderCursor = list->m_hWnd;
  // Without the capture, moves and the button release over the tree would go to the tree and the
  // drag would never end here.
  SetCapture();
}

// Removes the drop mark from the window the cursor was last over. That window may have been
// destroyed meanwhile, so it is checked first.
void OEXP_CDetailView::clearDropHighlight() {
  if (!m_lastUnderCursor || !IsWindow(m_lastUnderCursor)) return;
  if (IsTreeWindow(m_lastUnderCursor)) {
    SetTreeDropTarget(m_lastUnderCursor, nullptr);
    return;
  }
  if (m_highlightedRow < 0) return;
  for (auto& list : m_lists)
    if (list && list->m_hWnd == m_lastUnderCursor) {
      list->SetItemState(m_highlightedRow, 0, LVIS_DROPHILITED);
      list->RedrawItems(m_highlightedRow, m_highlightedRow);
      list->UpdateWindow();
    }
  m_highlightedRow = -1;
}

void OEXP_CDetailView::OnMouseMove(UINT flags, CPoint point) {
  if (m_dragging) {
    // Captured mouse messages carry this view's client coordinates, while the drag picture and the
    // window search need screen coordinates.
    POINT screen = point;
    ClientToScreen(&screen);
    ImageList_DragMove(screen.x, screen.y);
    // The picture is hidden while the highlights are repainted, because drawing beneath it would
    // leave traces, and shown again afterwards.
    ImageList_DragShowNolock(FALSE);
    HWND under = ::WindowFromPoint(screen);
    // On leaving a window its mark is removed and the target forgotten, so an item of one tree is
    // never kept for another window.
    if (under != m_lastUnderCursor) {
      clearDropHighlight();
      m_dropTarget = nullptr;
    }
    m_lastUnderCursor = under;
    if (IsTreeWindow(under)) {
      m_dropTarget = TreeItemAt(under, screen);
      SetTreeDropTarget(under, m_dropTarget);
    }
    ImageList_DragShowNolock(TRUE);
  }
  CFrameWnd::OnMouseMove(flags, point);
}

void OEXP_CDetailView::OnLButtonUp(UINT flags, CPoint point) {
  if (m_dragging) {
    ReleaseCapture();
    // Cleared before the drop is carried out, so a mouse message that arrives during it is not
    // taken as part of the drag.
    m_dragging = false;
    ImageList_DragLeave(GetDesktopWindow());
    ImageList_EndDrag();
    COrvaExplorerModel* model = m_context.model;
    ExplorerTransferBuffer& buffer = model->dragTransferBuffer();
    // Control counts if it is down in the message or at this moment. An empty selection keeps its
    // mode.
    if (((flags & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0) && !buffer.ids.isEmpty()) buffer.mode = 1;
    POINT screen = point;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    if (IsTreeWindow(under)) {
      // Only a tree whose parent is the explorer's own item pane accepts the drop; for another
      // program's tree the cast gives null and nothing is dropped.
      auto* tree = dynamic_cast<OEXP_CItemListView*>(CWnd::FromHandle(::GetParent(under)));
      if (OdDbDatabase* target = tree ? tree->databaseOfItem(m_dropTarget) : nullptr) model->dropRecords(target);
      // buffer is a reference, so this empties the model's buffer itself. It comes after
      // dropRecords, which is given only the target database. A release away from a tree leaves
      // the buffer filled.
      buffer = ExplorerTransferBuffer();
      SetTreeDropTarget(under, nullptr);
      m_dropTarget = nullptr;
    }
  }
  CFrameWnd::OnLButtonUp(flags, point);
}

// ---------------------------------------------------------------- selection announcements

void OEXP_CDetailView::onItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // All lists share kListId, so the notice does not tell which one sent it; the model's category
  // is used instead.
  if (m_context.model) announceSelection(m_context.model->getCategory());
}

// Tells the frame when the selection of blocks, references or layouts goes from empty to not
// empty, or back. Selecting three rows one after another sends a single message, because the flag
// already stands at true for the second and third.
void OEXP_CDetailView::announceSelection(int category) {
  bool* flag = category == 6 ? &m_blocksSelected : category == 8 ? &m_referencesSelected : category == 5 ? &m_layoutsSelected : nullptr;
  const OEXP_CListCtrl* list = getCategoryList(category);
  if (!flag || !list) return;
  const bool selected = list->GetSelectedCount() > 0;
  if (selected == *flag) return;
  *flag = selected;
  const UINT message = category == 6 ? WM_BLOCKSELCHANGE : category == 8 ? WM_XREFSELCHANGE : WM_LAYOUTSELCHANGE;
  auto* frame = static_cast<CWnd*>(m_context.frame);
  // Sent, not posted, so the frame has handled it before the list's notice returns. It carries
  // this view's window and 1 or 0.
  if (frame && frame->m_hWnd) frame->SendMessage(message, reinterpret_cast<WPARAM>(m_hWnd), selected ? 1 : 0);
}
