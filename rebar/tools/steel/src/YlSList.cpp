/*
 * Shows the children of one document handle as list rows, in icon or report mode, and hands the
 * user's choice back to the document. OnUpdate pulls: it works out which parent to list, refills
 * the rows when that parent changes and marks the current view. Rows carry just a handle pointer,
 * so texts and images are fetched when the control asks for them. OnItemChanged and OnDblClk push
 * the other way, setting the current handle and broadcasting to the other views. m_updating,
 * m_shownParent and m_selectedHandle keep the two directions from setting each other off.
 */
#include "YlSList.h"

#include "SteelShared.h"
#include "YlSDlg.h"

IMPLEMENT_DYNCREATE(YlSList, CListView)
BEGIN_MESSAGE_MAP(YlSList, CListView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_ITEMACTIVATE, OnItemActivate)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

namespace {

// One selection, shown always; the image lists are the document's.
constexpr DWORD kListStyles = LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
constexpr DWORD kTransparent = 0x20;  // WS_EX_TRANSPARENT

}  // namespace

// Builds both modes up front: mode 0 has no columns, mode 1 has three. Mode 0 is current until
// setViewMode picks another.
YlSList::YlSList()
{
    auto icons = std::make_unique<Mode>();
    icons->mode = 0;
    icons->imageKind = 2;
    auto report = std::make_unique<Mode>();
    report->mode = 1;
    report->imageKind = 1;
    const int32_t titles[3] = {339, 340, 342};
    for (int32_t i = 0; i < 3; ++i) {
        auto column = std::make_unique<Column>();
        OdString title;
        column->title = LoadSteelText(title, titles[i]);
        column->subItem = i;
        column->order = i;
        column->width = 100;
        report->columns.push_back(std::move(column));
    }
    m_modes.push_back(std::move(icons));
    m_modes.push_back(std::move(report));
    m_currentMode = m_modes.front().get();
}

// Inserting at the item count appends, so rows keep the order of enumeration. The handle travels
// in lParam and is cast back by handleOf and OnGetDispInfo, so it must outlive its row.
bool YlSList::enumInsert::visit(YlSHandle* handle)
{
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    row.iItem = list.GetItemCount();
    row.pszText = LPSTR_TEXTCALLBACKW;
    row.iImage = I_IMAGECALLBACK;
    row.lParam = reinterpret_cast<LPARAM>(handle);
    return list.InsertItem(&row) >= 0;
}

int YlSList::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    m_host.node = tzMFC::nodeOf(cs);
    ModifyStyle(WS_BORDER, kListStyles);
    GetListCtrl().SetExtendedStyle(GetListCtrl().GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    return 0;
}

void YlSList::OnDestroy()
{
    Default();
    m_host.release();
}

// A row of -1, which the control reports for no selection or a click beside the items, gives null.
YlSHandle* YlSList::handleOf(int row) const
{
    return row >= 0 ? reinterpret_cast<YlSHandle*>(GetListCtrl().GetItemData(row)) : nullptr;
}

void YlSList::OnInitialUpdate()
{
    ++m_updating;
    GetListCtrl().DeleteAllItems();
    --m_updating;
    // Forgetting the shown parent makes the OnUpdate below refill the emptied list even if the
    // current handle is the same as before.
    m_shownParent = nullptr;
    m_selectedHandle = nullptr;
    if (YlSDocument* document = m_host.document()) setViewMode(document->settings.listType);
    OnUpdate(nullptr, 0, nullptr);
}

// An unknown mode returns false and leaves the current one in place. Without a window or document
// just m_currentMode changes; OnInitialUpdate applies the mode held in the document's settings.
bool YlSList::setViewMode(int32_t mode)
{
    Mode* found = nullptr;
    for (auto& m : m_modes)
        if (m->mode == mode) found = m.get();
    if (!found) return false;
    m_currentMode = found;
    YlSDocument* document = m_host.document();
    if (!GetSafeHwnd() || !document) return true;
    CListCtrl& list = GetListCtrl();
    // DeleteColumn fails once no column is left, which ends the loop. Without this, each switch to
    // report mode would add the columns again.
    while (list.DeleteColumn(0)) {
    }
    if (mode == 1) {
        ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
        ModifyStyleEx(0, kTransparent);
        // The double buffering set at creation stays in every mode.
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list.SetImageList(document->getImageList(found->imageKind), LVSIL_SMALL);
        for (const auto& column : found->columns) {
            LVCOLUMNW c{};
            c.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            c.fmt = LVCFMT_LEFT;
            c.pszText = const_cast<char16_t*>(column->title.c_str());
            c.cx = column->width;
            c.iSubItem = column->subItem;
            c.iOrder = column->order;
            // Inserted at their display order: the header shows them in that order.
            list.InsertColumn(column->order, &c);
        }
    } else {
        ModifyStyle(LVS_TYPEMASK, LVS_ICON);
        ModifyStyleEx(kTransparent, 0);
        list.SetImageList(document->getImageList(found->imageKind), LVSIL_NORMAL);
    }
    Invalidate(TRUE);
    return true;
}

// The counterpart of OnInitialUpdate, which reads listType back to choose the mode.
void YlSList::storeViewMode()
{
    if (YlSDocument* document = m_host.document()) document->settings.listType = viewMode();
}

void YlSList::OnUpdate(CView* sender, LPARAM, CObject*)
{
    if (sender == this) return;
    YlSDocument* document = m_host.document();
    if (!document) return;
    ++m_updating;
    YlSHandle* current = document->getCurrentHandle();
    if (current && current->getParent()) {
        YlSHandle* show = current;
        YlSHandle* select = nullptr;
        // A view is shown as a row among its siblings, so its parent is listed and the view
        // selected. Any other handle is opened instead: its own children are listed and there is
        // no row to select.
        if (current->getKind() == YlSHandle::kView) {
            show = current->getParent();
            select = current;
        }
        CListCtrl& list = GetListCtrl();
        if (show != m_shownParent) {
            m_shownParent = show;
            list.DeleteAllItems();
            enumInsert rows(list);
            document->enumHandleChildren(m_shownParent, rows);
        }
        if (select != m_selectedHandle) {
            // Recorded before the row is selected: SetItemState raises LVN_ITEMCHANGED at once,
            // and OnItemChanged returns early when the handle is already the recorded one.
            m_selectedHandle = select;
            for (int row = 0; select && row < list.GetItemCount(); ++row)
                if (handleOf(row) == select) {
                    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                    list.EnsureVisible(row, FALSE);
                    break;
                }
        }
    }
    --m_updating;
}

void YlSList::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    auto* handle = reinterpret_cast<YlSHandle*>(info->item.lParam);
    YlSDocument* document = m_host.document();
    if (!handle || !document) return;
    if (info->item.mask & LVIF_TEXT)
        copyToBuffer(document->getHandleColumnText(handle, info->item.iSubItem), info->item.pszText,
                     info->item.cchTextMax);
    if (info->item.mask & LVIF_IMAGE) {
        int32_t overlay = 0;
        info->item.iImage = document->getHandleImage(handle, overlay);
    }
}

void YlSList::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Moving the selection also notifies for the row that loses it; just the change that sets
    // LVIS_SELECTED counts.
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED)) return;
    YlSDocument* document = m_host.document();
    if (!document) return;
    CListCtrl& list = GetListCtrl();
    YlSHandle* handle = handleOf(list.GetNextItem(-1, LVNI_SELECTED));
    if (!handle || handle == m_selectedHandle) return;
    m_selectedHandle = handle;
    document->setListSelection(handle);
    document->setCurrentHandle(handle);
    // A shared view stands for the item whose views are listed.
    if (handle->getKind() == YlSHandle::kView && m_shownParent) handle->exchangeParent(m_shownParent);
    // The broadcast is held back while this view is itself filling or selecting rows. Passing this
    // as sender makes its own OnUpdate return at once.
    if (!m_updating) m_host.updateAllViews(this);
}

void YlSList::OnItemActivate(NMHDR*, LRESULT* result) { *result = 0; }

// Double-clicking a view accepts the profile dialog, if there is one. Any other handle becomes
// current and its children replace the rows.
void YlSList::OnDblClk(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    YlSDocument* document = m_host.document();
    YlSHandle* handle = handleOf(click->iItem);
    if (!document || !handle) return;
    document->setCurrentHandle(handle);
    if (handle->getKind() == YlSHandle::kView) {
        if (YlSDlg* dialog = m_host.profileDialog()) dialog->OnOK();
        return;
    }
    // The broadcast below names this view as sender and so skips it; the null sender here lets it
    // refresh itself first.
    OnUpdate(nullptr, 0, nullptr);
    if (!m_updating) m_host.updateAllViews(this);
}
