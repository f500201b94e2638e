/*
 * Shows the document's handles as a tree whose items carry a handle pointer and ask for their
 * text, picture and button when the control needs them. Children are inserted when an item is
 * first expanded. A selection made here goes to the document and then to the other views; a choice
 * made elsewhere arrives through OnUpdate, which has selectHandle open the way to it.
 * m_currentHandle and the m_updating counter keep the two directions from echoing each other.
 */
#include "YlSTree.h"

#include "YlSDlg.h"

IMPLEMENT_DYNCREATE(YlSTree, CTreeView)
BEGIN_MESSAGE_MAP(YlSTree, CTreeView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDEDW, OnItemExpanded)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

namespace {

// Buttons, lines at the root, the selection shown always and across the whole row.
constexpr DWORD kTreeStyles = TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT;

}  // namespace

// lParam holds the bare pointer, so a handle has to live as long as its item. I_CHILDRENCALLBACK
// lets the button show before any child is inserted.
bool YlSTree::enumInsert::visit(YlSHandle* handle)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = reinterpret_cast<LPARAM>(handle);
    return tree.InsertItem(&insert) != nullptr;
}

int YlSTree::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    m_host.node = tzMFC::nodeOf(cs);
    ModifyStyle(WS_BORDER, kTreeStyles);
    return 0;
}

void YlSTree::OnDestroy()
{
    // The control's own handling comes first, so that a notification sent during it still finds
    // m_host in place.
    Default();
    m_host.release();
}

YlSHandle* YlSTree::handleOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<YlSHandle*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

void YlSTree::OnInitialUpdate()
{
    YlSDocument* document = m_host.document();
    if (!document) return;
    CTreeCtrl& tree = GetTreeCtrl();
    // Emptying the tree moves no choice of the document.
    ++m_updating;
    tree.DeleteAllItems();
    // Forgetting the handle makes the OnUpdate below see a difference and select the document's
    // choice among the new items.
    m_currentHandle = nullptr;
    tree.SetImageList(document->getImageList(1), TVSIL_NORMAL);
    enumInsert top(tree, TVI_ROOT);
    if (YlSHandleMobrel* root = document->getRoot()) root->enumChildren(top);
    --m_updating;
    OnUpdate(nullptr, 0, nullptr);
}

void YlSTree::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
    YlSDocument* document = m_host.document();
    if (!document) return;
    auto* handle = reinterpret_cast<YlSHandle*>(info->item.lParam);
    if (info->item.mask & TVIF_TEXT) copyToBuffer(document->getHandleName(handle), info->item.pszText, info->item.cchTextMax);
    if (info->item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        int32_t overlay = 0;
        info->item.iImage = info->item.iSelectedImage = document->getHandleImage(handle, overlay);
    }
    if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = document->hasHandleChildren(handle) ? 1 : 0;
}

void YlSTree::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    *result = 0;  // always allowed
    auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = change->itemNew.hItem;
    YlSDocument* document = m_host.document();
    if (!item || !document) return;
    if (change->action == TVE_EXPAND) {
        // The control sets this state with the first expansion, so the children are not inserted a
        // second time.
        if (tree.GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) return;
        enumInsert children(tree, item);
        document->enumHandleChildren(handleOf(item), children);
    } else if (change->action == TVE_COLLAPSE) {
        HTREEITEM selected = tree.GetSelectedItem();
        // The walk begins at the selected item itself: a selection on or below the closing item is
        // reported again before the branch closes.
        for (HTREEITEM up = selected; up; up = tree.GetParentItem(up))
            if (up == item) {
                selectionChanged(selected);
                break;
            }
    }
}

void YlSTree::OnItemExpanded(NMHDR*, LRESULT* result) { *result = 0; }

void YlSTree::OnSelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    selectionChanged(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
}

void YlSTree::selectionChanged(HTREEITEM item)
{
    YlSDocument* document = m_host.document();
    YlSHandle* handle = handleOf(item);
    // A tree that is emptied has no selection; the document keeps its choice.
    if (!document || !handle) return;
    m_currentHandle = handle;
    document->setCurrentHandle(handle);
    if (handle->getKind() == YlSHandle::kView) {
        // selectHandle climbs by getParent, so the view is tied to the item it was picked under,
        // before the other views are told.
        YlSHandle* parent = handleOf(GetTreeCtrl().GetParentItem(item));
        if (parent && parent->getKind() == YlSHandle::kItem) handle->setParent(parent);
    }
    // A selection made by OnUpdate ends up here too; the counter keeps it from being sent round
    // again.
    if (!m_updating) m_host.updateAllViews(this);
}

void YlSTree::OnDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    YlSDocument* document = m_host.document();
    if (!document || !document->getCurrentItem()) return;
    YlSHandle* current = document->getCurrentHandle();
    if (!current || current->getKind() != YlSHandle::kView) return;
    if (YlSDlg* dialog = m_host.profileDialog()) dialog->OnOK();
}

void YlSTree::OnUpdate(CView* sender, LPARAM, CObject*)
{
    if (sender == this) return;
    YlSDocument* document = m_host.document();
    if (!document) return;
    ++m_updating;
    // A handle that is not found leaves m_currentHandle as it was, so the next update tries again.
    if (document->getCurrentHandle() != m_currentHandle) selectHandle(document->getCurrentHandle(), 0);
    --m_updating;
}

// Recurses up to the handle just below the root, then finds each item on the way back down.
// Expanding a parent makes OnItemExpanding insert its children, which must be there before the
// search. Only depth 0 selects; a caller that passes 1 just gets the item, or null when a step is
// missing.
HTREEITEM YlSTree::selectHandle(YlSHandle* handle, int depth)
{
    if (!handle) return nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM parentItem = TVI_ROOT;
    YlSHandle* parent = handle->getParent();
    if (parent && parent->getKind() != YlSHandle::kRoot) {
        parentItem = selectHandle(parent, depth + 1);
        if (!parentItem) return nullptr;
        tree.Expand(parentItem, TVE_EXPAND);
    }
    HTREEITEM found = nullptr;
    // A null item asks the control for its first top-level item.
    for (HTREEITEM child = tree.GetChildItem(parentItem == TVI_ROOT ? nullptr : parentItem); child;
         child = tree.GetNextSiblingItem(child))
        if (handleOf(child) == handle) {
            found = child;
            break;
        }
    if (found && depth == 0) tree.SelectItem(found);
    return found;
}
