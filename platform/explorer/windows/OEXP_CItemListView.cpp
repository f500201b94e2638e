/*
 * Keeps a tree of drawings and their categories in step with the host's document manager and the
 * explorer's model. The host's notices add, mark and remove drawing nodes; a selection in the tree
 * goes to the model, and the model's changes come back through synchroniseSelection. The list
 * m_drawings ties each drawing's node, number and database together, and a node's item data tells
 * its kind: below 100 a category, from 100 a drawing. OnCreate must fill the image list before it
 * adds drawings, because the nodes take their image indexes from it.
 */
#include "OEXP_CItemListView.h"

#include <algorithm>

#include "ExplorerCategoryTable.h"
#include "ExplorerPaneContext.h"
#include "RxObjectImpl.h"
#include "win/text.h"

namespace {

constexpr int kCaptionHeight = 20;

// Loads a bitmap of the explorer's resource library (the module's resource handle is switched by the
// caller) into the list with white as its transparent colour; its index, or -1.
int AddResourceBitmap(CImageList& images, int id) {
  // The handle is ours to delete: ImageList_AddMasked copies the picture, and its -1 on failure is
  // passed on as the index.
  HBITMAP picture = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  if (!picture) return -1;
  const int index = ImageList_AddMasked(images.GetSafeHandle(), picture, RGB(255, 255, 255));
  DeleteObject(picture);
  return index;
}

// The title wins over the file name unless it is null or empty. A second window adds its count
// without a space, so a title "Plan" with two windows gives "Plan(2)".
OvString DocumentName(OvApDocument* document) {
  const char16_t* title = document->docTitle();
  OvString name(title && *title ? title : document->fileName());
  const int32_t windows = document->windowCount();
  if (windows > 1) name += OvString(u"(" + win::intToText(windows) + u")");
  return name;
}

}  // namespace

IMPLEMENT_DYNCREATE(OEXP_CItemListView, CFrameWnd)

BEGIN_MESSAGE_MAP(OEXP_CItemListView, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_CHAR()
  ON_NOTIFY(TVN_SELCHANGED, OEXP_CItemListView::kTreeId, onSelectionChanged)
END_MESSAGE_MAP()

void OEXP_CItemListView::OEXP_CItemListViewReactor::documentCreated(OvApDocument* document) {
  if (view && document) view->addDocument(document);
}

void OEXP_CItemListView::OEXP_CItemListViewReactor::documentBecameCurrent(OvApDocument* document) {
  // A document without a database is passed over, so the bold mark stays on the node that had it.
  if (view && document && document->database()) view->markCurrentDocument();
}

void OEXP_CItemListView::OEXP_CItemListViewReactor::documentToBeDestroyed(OvApDocument* document) {
  if (view && document) view->removeDocument(document);
}

OEXP_CItemListView::OEXP_CItemListView()
    : m_reactor(OdRxObjectImpl<OEXP_CItemListViewReactor>::createObject()) {
  m_reactor->view = this;
}

OEXP_CItemListView::~OEXP_CItemListView() {
  // The window normally goes first; a view destroyed without it still leaves no reactor behind.
  if (m_reactorAdded) ovDocManagerPtr()->removeReactor(m_reactor.get());
  // Another holder may keep the reactor alive after the view; with a null view its callbacks do
  // nothing.
  m_reactor->view = nullptr;
}

int OEXP_CItemListView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  // Copied by value, so the pane does not depend on the create structure later. Without a context
  // the model stays null, which the other methods check for.
  if (const OrvaExplorerContext* context = ExplorerContextOf(create)) m_context = *context;
  const DWORD staticStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP;
  if (!m_caption.Create(ExplorerText(10030).c_str(), staticStyle, CRect(0, 0, 0, 0), this, kCaptionId) ||
      !m_second.Create(u"", staticStyle, CRect(0, 0, 0, 0), this, kSecondStaticId))
    return -1;
  m_caption.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  const DWORD treeStyle =
      WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
  if (!m_tree.Create(treeStyle, CRect(0, 0, 0, 0), this, kTreeId)) return -1;
  if (!createImageList()) return -1;
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  // The reactor reports drawings from now on; those already open are added by the loop below.
  ovDocManagerPtr()->addReactor(m_reactor.get());
  m_reactorAdded = true;
  OvApDocManager* documents = ovDocManagerPtr();
  for (int32_t i = 0; i < documents->documentCount(); ++i)
    if (OvApDocument* document = documents->documentAt(i)) addDocument(document);
  markCurrentDocument();
  if (m_context.model) {
    m_context.model->addReactor(this);
    m_modelReactor = true;
  }
  // With expand set, the current drawing's node opens even when no category is chosen.
  synchroniseSelection(true);
  return 0;
}

bool OEXP_CItemListView::createImageList() {
  if (!m_images.Create(15, 15, ILC_COLOR24 | ILC_MASK, 11, 0)) return false;
  // Bitmaps load through the module's resource handle, so it points at the explorer's library for
  // these loads and is put back before returning. A return added in between would leave the whole
  // module on the wrong library.
  const HINSTANCE before = AfxGetResourceHandle();
  if (m_context.resources) AfxSetResourceHandle(m_context.resources);
  m_drawingImage = AddResourceBitmap(m_images, 10031);
  if (COrvaExplorerModel* model = m_context.model) {
    for (int category = 0; category < kExplorerCategoryCount; ++category) {
      // The model's slot holds a heap int made here, kept as an untyped pointer. The old one is
      // deleted first, as the new one overwrites the only pointer to it. A bitmap that fails to
      // load stores -1.
      delete static_cast<int*>(model->getTreeImageSlot(category));
      model->setTreeImageSlot(category, new int(AddResourceBitmap(m_images, model->getCategoryImageId(category))));
    }
  }
  AfxSetResourceHandle(before);
  return true;
}

void OEXP_CItemListView::freeImageSlots() {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  for (int category = 0; category < kExplorerCategoryCount; ++category) {
    int* slot = static_cast<int*>(model->getTreeImageSlot(category));
    // The slot is emptied before its int is deleted, so the model never points at freed memory,
    // and a second call only deletes null.
    model->setTreeImageSlot(category, nullptr);
    delete slot;
  }
}

// The reactors go first, so no notice reaches a tree that is being taken down, and clearing the
// flags keeps the destructor from removing the reactor again. The image list outlives the tree
// that draws from it.
void OEXP_CItemListView::OnDestroy() {
  if (m_modelReactor && m_context.model) m_context.model->removeReactor(this);
  m_modelReactor = false;
  if (m_reactorAdded) ovDocManagerPtr()->removeReactor(m_reactor.get());
  m_reactorAdded = false;
  freeImageSlots();
  if (m_tree.m_hWnd) m_tree.DestroyWindow();
  m_images.DeleteImageList();
  if (m_caption.m_hWnd) m_caption.DestroyWindow();
  if (m_second.m_hWnd) m_second.DestroyWindow();
  m_drawings.clear();
  CFrameWnd::OnDestroy();
}

void OEXP_CItemListView::OnSize(UINT, int cx, int cy) {
  // Both static controls share the top strip and the tree takes the rest: a height of 300 leaves
  // it 280, starting at 20.
  if (m_tree.m_hWnd) m_tree.MoveWindow(0, kCaptionHeight, cx, cy - kCaptionHeight);
  if (m_caption.m_hWnd) m_caption.MoveWindow(0, 0, cx, kCaptionHeight);
  if (m_second.m_hWnd) m_second.MoveWindow(0, 0, cx, kCaptionHeight);
}

void OEXP_CItemListView::OnSetFocus(CWnd* old) { CFrameWnd::OnSetFocus(old); }

void OEXP_CItemListView::OnChar(UINT ch, UINT repeat, UINT flags) {
  auto* handler = static_cast<IOrvaExplorerCharHandler*>(m_context.globalCharHandler);
  // An answer of 1 means the key was used up, as the frame does for Escape. That may have closed
  // the explorer and destroyed this pane, so nothing here may touch a member before returning.
  if (handler && handler->onChar(ch, repeat, flags) == 1) return;
  Default();
}

LRESULT OEXP_CItemListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The test against 0 keeps an unset message number from matching WM_NULL.
  if (WM_ORVAEXPLREFRESH != 0 && message == WM_ORVAEXPLREFRESH) {
    COrvaExplorerModel* model = m_context.model;
    // 100 asks for category 0 and 200 for category 9; other values are swallowed without effect,
    // as is a category that is already current.
    const int wanted = wParam == 100 ? 0 : wParam == 200 ? 9 : -1;
    if (model && wanted >= 0 && model->getCategory() != wanted) model->setCategory(wanted);
    return 0;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

bool OEXP_CItemListView::addDocument(OvApDocument* document) {
  const OvString name = DocumentName(document);
  // Numbers are used once, even when the insertion fails, so a closed drawing's number never
  // returns. The first drawing gets 100, the next 101.
  const int32_t number = m_nextNumber++;
  HTREEITEM node = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, name.c_str(), m_drawingImage,
                                     m_drawingImage, 0, 0, number, TVI_ROOT, TVI_LAST);
  if (!node) return false;
  m_drawings.push_back(DrawingEntry{name, number, document->database(), node});
  COrvaExplorerModel* model = m_context.model;
  // Categories 0 to 8 get a node; when the model moves to 9, the tree's selection stays where it
  // is. A failure here returns false but leaves the drawing's node and entry in place.
  for (int category = 0; category <= 8; ++category) {
    const int* slot = model ? static_cast<const int*>(model->getTreeImageSlot(category)) : nullptr;
    const int image = slot ? *slot : -1;
    const OvString text = model ? model->getCategoryName(category) : OvString();
    if (!m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text.c_str(), image, image, 0, 0,
                           category, node, TVI_LAST))
      return false;
  }
  return true;
}

const OEXP_CItemListView::DrawingEntry* OEXP_CItemListView::entryOfDatabase(const OdDbDatabase* database) const {
  // Entries may carry a null database, so null must not be searched for: it would match one of
  // them.
  if (!database) return nullptr;
  for (const DrawingEntry& entry : m_drawings)
    if (entry.database == database) return &entry;
  return nullptr;
}

void OEXP_CItemListView::markCurrentDocument() {
  OvApDocument* current = ovDocManagerPtr()->curDocument();
  const DrawingEntry* entry = current ? entryOfDatabase(current->database()) : nullptr;
  // No drawing node carries -1, so without a matching entry the loop takes the bold mark off every
  // drawing.
  const int32_t number = entry ? entry->number : -1;
  for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
    const bool bold = static_cast<int32_t>(m_tree.GetItemData(root)) == number;
    const bool isBold = (m_tree.GetItemState(root, TVIS_BOLD) & TVIS_BOLD) != 0;
    if (bold != isBold) m_tree.SetItemState(root, bold ? TVIS_BOLD : 0, TVIS_BOLD);
  }
}

void OEXP_CItemListView::removeDocument(OvApDocument* document) {
  OdDbDatabase* database = document->database();
  auto entry = std::find_if(m_drawings.begin(), m_drawings.end(),
                            [&](const DrawingEntry& e) { return database && e.database == database; });
  if (entry == m_drawings.end()) return;
  const int32_t number = entry->number;
  // The entry goes with its nodes: a drawing opened later at the same address must not take it over.
  m_drawings.erase(entry);
  for (HTREEITEM root = m_tree.GetRootItem(); root;) {
    // The sibling is fetched before the node may be deleted, since its handle is no use
    // afterwards.
    HTREEITEM next = m_tree.GetNextSiblingItem(root);
    if (static_cast<int32_t>(m_tree.GetItemData(root)) == number) m_tree.DeleteItem(root);
    root = next;
  }
  // The pane's parent is the splitter and the splitter's parent the frame. The close is posted,
  // not sent, so this notice finishes before the windows go.
  if (m_tree.GetCount() == 0) {
    CWnd* parent = GetParent();
    if (CWnd* frame = parent ? parent->GetParent() : nullptr) frame->PostMessage(WM_CLOSE);
  }
}

void OEXP_CItemListView::onSelectionChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  COrvaExplorerModel* model = m_context.model;
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  // The new item is null when the tree is left without a selection.
  if (!model || !change->itemNew.hItem) return;
  const auto data = static_cast<int32_t>(m_tree.GetItemData(change->itemNew.hItem));
  // A category node needs its parent to know the drawing: data 6 below drawing 101 sets category 6
  // with that drawing's database, while the node 101 itself sets category -1.
  if (data < kFirstDrawingNumber) {
    HTREEITEM parent = m_tree.GetParentItem(change->itemNew.hItem);
    for (const DrawingEntry& entry : m_drawings)
      if (parent && entry.item == parent) {
        model->setCategoryAndDatabase(data, entry.database);
        return;
      }
    return;
  }
  for (const DrawingEntry& entry : m_drawings)
    if (entry.number == data) {
      model->setCategoryAndDatabase(-1, entry.database);
      return;
    }
}

void OEXP_CItemListView::currentChanged(bool) { synchroniseSelection(false); }

void OEXP_CItemListView::synchroniseSelection(bool expand) {
  COrvaExplorerModel* model = m_context.model;
  if (!model) return;
  const int category = model->getCategory();
  const OdDbDatabasePtr database = model->getDatabase();
  const DrawingEntry* entry = entryOfDatabase(database.get());
  const int32_t number = entry ? entry->number : -1;
  for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
    if (static_cast<int32_t>(m_tree.GetItemData(root)) != number) continue;
    // A closed node is opened only for a category or on request; otherwise the drawing node is
    // selected and stays closed, so a user's collapsed tree is not forced open.
    if (!(m_tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED)) {
      if (category != -1 || expand) {
        m_tree.Expand(root, TVE_EXPAND);
      } else {
        m_tree.SelectItem(root);
        return;
      }
    }
    if (category == -1) {
      m_tree.SelectItem(root);
      return;
    }
    // A child that is already selected is left alone, which ends the round trip when the change
    // began with a click in this tree.
    for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child))
      if (static_cast<int32_t>(m_tree.GetItemData(child)) == category && m_tree.GetSelectedItem() != child) {
        m_tree.SelectItem(child);
        break;
      }
    return;
  }
}

OdDbDatabase* OEXP_CItemListView::databaseOfItem(HTREEITEM item) const {
  if (!item) return nullptr;
  // The node is tried as a drawing first, then its parent, which covers the category nodes.
  for (const DrawingEntry& entry : m_drawings)
    if (entry.item == item) return entry.database;
  HTREEITEM parent = m_tree.GetParentItem(item);
  for (const DrawingEntry& entry : m_drawings)
    if (parent && entry.item == parent) return entry.database;
  return nullptr;
}
