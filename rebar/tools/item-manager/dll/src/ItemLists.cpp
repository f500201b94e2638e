// The window's controls: the drawing tree, the bar list, the drawing summary and the segment list. The
// plug-in fills them through plain callbacks, so the control being filled is held in a module-wide
// pointer for the length of one fill (one at a time, on the main thread).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <utility>

#include "ItemManagerDlg.h"
#include "UnitsAndInputs.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "win/text.h"

using namespace itemdlg;

namespace {
constexpr int32_t kTextMarksNode = 5800;
constexpr int32_t kTextSecondNode = 5801;
constexpr int32_t kTextThirdNode = 5802;
constexpr int32_t kTextFixedLength = 5822;
constexpr int32_t kTextFreeLength = 5823;
constexpr int32_t kTextBadMark = 5824;
constexpr int32_t kTextConfirmRemoveMarks = 5828;
constexpr int32_t kTextConfirmRemoveMark = 5834;
constexpr int32_t kTextBaseDefinition = 5857;
constexpr int32_t kTextNoOverwrite = 6063;
constexpr int kImageNotPlaced = 4;
constexpr int kImagePlaced = 5;

CTreeWnd* g_fillTree = nullptr;
// Known after GetDwgName has built the fixed nodes. While it is null, onTreeItem has no place for
// a mark and ignores the call.
HTREEITEM g_marksNode = nullptr;
CBarsList* g_fillBars = nullptr;
// The sort direction of the bar lists' columns, one bit each, shared by every list of the library.
uint32_t g_sortDirections = 0;
CSectionList* g_fillSections = nullptr;
// The mark cell's text from when the editor opened. acceptRename takes the old mark from here and
// not from the row.
std::u16string g_oldMarkText;
// The number refused and told, which the reopened editor holds; ending it on that number by a loss of
// its focus (as the window's closing takes it) keeps the old mark without telling once more. Enter on it,
// or a click on a row of the list, is checked again.
std::u16string g_refused;
// True while WindowProc itself opens the editor again. EditLabel sends its begin notification from
// within the call, and without this flag that would clear g_refused as for a fresh edit.
bool g_reopening = false;
// Enter was pressed in the open editor, or a row of its list clicked: the end it brings is the user's, not
// the focus's, and a refused number is told again.
bool g_endedByUser = false;
constexpr UINT kReopenEditor = WM_APP + 0x31;

MItemManagerArx& plugin() { return ItemApp().plugin; }

std::u16string number(int32_t value) { return win::utf8ToUtf16(std::to_string(value)); }

// The number at the start of a cell or node text: "17a" gives 17 and a text without leading digits
// 0. Larger numbers stop at 2147483647, and as the limit is applied at every digit the 64-bit
// value cannot overflow.
int32_t leadingInt(const CString& text)
{
    int64_t value = 0;
    for (const char16_t* c = text.GetString(); *c >= u'0' && *c <= u'9'; ++c) value = std::min<int64_t>(value * 10 + (*c - u'0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

// Gives an empty text when the formatting function cannot be bound, so the cell stays blank. The
// static object keeps the binding from one cell to the next.
std::u16string formatted(double value, int32_t precision)
{
    static UnitsAndInputs units;
    if (!units.FormatujDouble) units.bindFormatFunctions();
    if (!units.FormatujDouble) return {};
    char16_t buffer[64] = {};
    units.FormatujDouble(buffer, value, precision);
    buffer[63] = 0;
    return buffer;
}

// Column i takes its heading from texts[i], or from firstText + i when texts is shorter: the
// drawing summary gives no texts and gets 5803 to 5806. The number of columns is the number of
// default widths.
void insertColumns(CListCtrl& list, const char16_t* key, const char16_t* prefix, const std::vector<int32_t>& defaults,
                   int32_t firstText, const std::vector<int32_t>& texts = {})
{
    const std::vector<int32_t> widths = LoadColumnWidths(key, prefix, defaults);
    for (size_t i = 0; i < widths.size(); ++i) {
        const int32_t textId = i < texts.size() ? texts[i] : firstText + static_cast<int32_t>(i);
        list.InsertColumn(static_cast<int>(i), LoadItemText(textId), LVCFMT_CENTER, widths[i], static_cast<int>(i));
    }
}

// Without a window there are no widths to read, and storing then would overwrite the saved ones.
// It therefore has to run before the list is destroyed.
void storeColumns(CListCtrl& list, const char16_t* key, const char16_t* prefix, size_t count)
{
    if (!list.GetSafeHwnd()) return;
    std::vector<int32_t> widths;
    for (size_t i = 0; i < count; ++i) widths.push_back(list.GetColumnWidth(static_cast<int>(i)));
    StoreColumnWidths(key, prefix, widths);
}

// The focus to the host's main window and back, so that the drawing repaints what the plug-in changed.
void refocus(CManagerDlg* window)
{
    if (!window) return;
    if (CWnd* owner = window->GetOwner()) owner->SetFocus();
    window->SetFocus();
}
}  // namespace

// ------------------------------------------------------------------------------------------------ tree

HTREEITEM CTreeWnd::insertNode(const char16_t* text, int32_t kind, int image, HTREEITEM parent, HTREEITEM after)
{
    // The item owns this node through its lParam, and OnChildNotify frees it when the item is
    // deleted. The kinds are 0 for the drawing, 1 to 3 for the fixed nodes below it, 4 for a mark
    // and 5 for a sub-item.
    auto* node = new TreeNode{kind, nullptr};
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                                reinterpret_cast<LPARAM>(node), parent, after);
    // No item was created, so no delete notification will come to free the node.
    if (!item) {
        delete node;
        return nullptr;
    }
    node->item = item;
    // The index by mark and the counters grow here and shrink in the delete notification. A mark
    // item inserted in some other way would be missing in FindMark, GetMarkRange and CountMarks.
    if (kind == 4) {
        node->mark = leadingInt(CString(text));
        node->image = image;
        markItems[node->mark] = item;
        countMark(image, 1);
    }
    return item;
}

void CTreeWnd::countMark(int image, int32_t step)
{
    if (image == kImagePlaced) placedMarks += step;
    else if (image == kImageNotPlaced) notPlacedMarks += step;
}

void CTreeWnd::SetUpImages()
{
    if (!images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 5)) return;
    // The position in the image list is the number insertNode gets: 0 to 3 for the drawing and the
    // fixed nodes, then 2018 as kImageNotPlaced (4) and 2017 as kImagePlaced (5). The order of the
    // ids must not be changed alone.
    for (int id : {2013, 2014, 2015, 2016, 2018, 2017})
        images.Add(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
    SetImageList(&images, TVSIL_NORMAL);
}

// Takes the root's first child for the marks node, which is why onDrawingName inserts that node
// ahead of the other two.
HTREEITEM CTreeWnd::MarksNode() const
{
    HTREEITEM root = GetRootItem();
    return root ? GetChildItem(root) : nullptr;
}

void CTreeWnd::onDrawingName(const char16_t* name)
{
    CTreeWnd* tree = g_fillTree;
    if (!tree || !name) return;
    HTREEITEM root = tree->insertNode(name, 0, 0, TVI_ROOT);
    if (!root) return;
    tree->insertNode(LoadItemText(kTextMarksNode), 1, 1, root);
    tree->insertNode(LoadItemText(kTextSecondNode), 2, 2, root);
    tree->insertNode(LoadItemText(kTextThirdNode), 3, 3, root);
    // Comes after the children are in: an item without children does not expand.
    tree->Expand(root, TVE_EXPAND);
}

void CTreeWnd::onTreeItem(const char16_t* text, bool notPlaced, bool subItem)
{
    CTreeWnd* tree = g_fillTree;
    if (!tree || !text || !g_marksNode) return;
    const int image = notPlaced ? kImageNotPlaced : kImagePlaced;
    // A sub-item goes under the mark reported last, so the plug-in has to tell a mark before its
    // sub-items. One that comes before the first mark is dropped.
    if (subItem) {
        if (tree->lastMark) tree->insertNode(text, 5, image, tree->lastMark);
        return;
    }
    tree->lastMark = tree->insertNode(text, 4, image, g_marksNode);
}

// Runs in two steps: GetDwgName builds the root and the fixed nodes, then GetTreeItems hangs the
// marks under the marks node found in between. False means the tree may be empty or filled in
// part.
bool CTreeWnd::FillTree(bool planarOnly, bool filterActive)
{
    DeleteAllItems();
    markItems.clear();
    // Follows DeleteAllItems, whose delete notifications still count the old marks down; this sets
    // a clean start for the new ones.
    placedMarks = notPlacedMarks = 0;
    lastMark = nullptr;
    selectedKind = 0;
    g_fillTree = this;
    // The destructor clears both pointers on every way out, the early returns and the exception
    // included, so that a late callback finds no tree.
    struct Reset {
        ~Reset() { g_fillTree = nullptr; g_marksNode = nullptr; }
    } reset;
    bool ok = false;
    try {
        ok = CModule::slotAs<GetDwgNameFn>(plugin().GetDwgName)(&CTreeWnd::onDrawingName);
        g_marksNode = MarksNode();
        if (!ok || !g_marksNode) return false;
        ok = CModule::slotAs<GetTreeItemsFn>(plugin().GetTreeItems)(&CTreeWnd::onTreeItem, planarOnly, filterActive);
    } catch (...) {
        return false;
    }
    return ok;
}

void CTreeWnd::SetDrawingName(const char16_t* text)
{
    if (HTREEITEM root = GetRootItem()) SetItemText(root, text);
}

int CTreeWnd::imageOf(HTREEITEM item) const
{
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    return image;
}

HTREEITEM CTreeWnd::FindMark(int32_t mark) const
{
    const auto found = markItems.find(mark);
    return found == markItems.end() ? nullptr : found->second;
}

HTREEITEM CTreeWnd::FindSubItem(HTREEITEM markItem, const char16_t* text) const
{
    for (HTREEITEM item = markItem ? GetChildItem(markItem) : nullptr; item; item = GetNextSiblingItem(item))
        if (GetItemText(item).str() == text) return item;
    return nullptr;
}

// The marks stand in ascending order: a new mark goes before the first greater one.
HTREEITEM CTreeWnd::insertMarkSorted(int32_t mark, int image)
{
    HTREEITEM marks = MarksNode();
    if (!marks) return nullptr;
    // With 3, 7 and 12 in the tree, a new 9 finds 12 as the first greater mark and goes after its
    // neighbour 7. A new 1 has no smaller neighbour and becomes the first child.
    HTREEITEM after = TVI_FIRST;
    auto next = markItems.upper_bound(mark);
    if (next != markItems.begin()) after = std::prev(next)->second;
    return insertNode(number(mark).c_str(), 4, image, marks, after);
}

void CTreeWnd::UpdateMark(const ItemRowData& row)
{
    const int image = row.notInserted ? kImageNotPlaced : kImagePlaced;
    HTREEITEM item = FindMark(row.mark);
    if (!item) item = insertMarkSorted(row.mark, image);
    if (!item) return;
    SetItemImage(item, image, image);
    // The placed state may have turned, so the counters move from the old picture to the new one.
    // A mark inserted just above already carries the new picture and was counted there, so it is
    // not counted twice.
    if (auto* node = reinterpret_cast<TreeNode*>(GetItemData(item)); node && node->kind == 4 && node->image != image) {
        countMark(node->image, -1);
        countMark(image, 1);
        node->image = image;
    }
    // A row with a sub-item adds or updates that one and leaves its siblings alone; a row without
    // one says that the mark has none, and those present are deleted.
    if (row.subItem) {
        char16_t text[20] = {};
        CopyRowText(text, 20, row.subItemText);
        if (HTREEITEM sub = FindSubItem(item, text)) SetItemImage(sub, image, image);
        else insertNode(text, 5, image, item);
    } else {
        while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
    }
}

// Deleting the item is enough: the notification it brings frees the node, takes the mark out of
// the index and corrects the counter.
void CTreeWnd::RemoveMark(int32_t mark)
{
    if (HTREEITEM item = FindMark(mark)) DeleteItem(item);
}

void CTreeWnd::RenameMark(int32_t mark, int32_t newMark)
{
    HTREEITEM item = FindMark(mark);
    if (!item) return;
    // The mark moves to its new place among the others, with its sub-items renamed after it.
    std::vector<std::pair<std::u16string, int>> subs;
    const std::u16string oldText = GetItemText(item).str();
    // Collected before the item is deleted, since its children go with it. The leading digits of a
    // sub-item's text are exchanged for the new mark: "12a" under 12 becomes "15a" when 12 is
    // renamed to 15.
    for (HTREEITEM sub = GetChildItem(item); sub; sub = GetNextSiblingItem(sub)) {
        std::u16string text = GetItemText(sub).str();
        size_t digits = 0;
        while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
        subs.emplace_back(number(newMark) + text.substr(digits), imageOf(sub));
    }
    const int image = imageOf(item);
    // Asked before the deletion, which takes the selection away from the item.
    const bool wasSelected = GetSelectedItem() == item;
    DeleteItem(item);
    HTREEITEM moved = insertMarkSorted(newMark, image);
    if (!moved) return;
    for (const auto& [text, subImage] : subs) insertNode(text.c_str(), 5, subImage, moved);
    if (wasSelected) SelectItem(moved);
}

void CTreeWnd::SelectMark(int32_t mark)
{
    if (HTREEITEM item = FindMark(mark)) SelectItem(item);
}

bool CTreeWnd::GetAllMarks(std::vector<int32_t>& marks) const
{
    marks.clear();
    HTREEITEM node = MarksNode();
    for (HTREEITEM item = node ? GetChildItem(node) : nullptr; item; item = GetNextSiblingItem(item))
        marks.push_back(leadingInt(GetItemText(item)));
    return !marks.empty();
}

void CTreeWnd::CountMarks(int32_t& placed, int32_t& notPlaced) const
{
    placed = placedMarks;
    notPlaced = notPlacedMarks;
}

// The marks stand in ascending order under the marks node, one item each, as the index holds them.
void CTreeWnd::GetMarkRange(int32_t& first, int32_t& last) const
{
    // Without marks both ends are 0.
    first = last = 0;
    if (markItems.empty()) return;
    first = markItems.begin()->first;
    last = markItems.rbegin()->first;
}

bool CTreeWnd::GetSelectedMark(int32_t& mark, int32_t& subItem) const
{
    HTREEITEM item = GetSelectedItem();
    auto* node = item ? reinterpret_cast<TreeNode*>(GetItemData(item)) : nullptr;
    if (!node || node->kind == 0 || node->kind == 1) return false;
    if (node->kind == 4) {
        mark = leadingInt(GetItemText(item));
        // -1 stands for the mark as a whole; a sub-item gives its position among its siblings,
        // counted from 0, so the third one gives 2.
        subItem = -1;
    } else if (node->kind == 5) {
        HTREEITEM parent = GetParentItem(item);
        mark = leadingInt(GetItemText(parent));
        int32_t index = 0;
        for (HTREEITEM sibling = GetChildItem(parent); sibling && sibling != item; sibling = GetNextSiblingItem(sibling)) ++index;
        subItem = index;
    }
    return true;
}

int32_t CTreeWnd::MarkOfItem(HTREEITEM item) const { return item ? leadingInt(GetItemText(item)) : 0; }

bool CTreeWnd::GetDrawingName(CString& text) const
{
    HTREEITEM root = GetRootItem();
    if (!root) return false;
    text = GetItemText(root);
    return true;
}

bool CTreeWnd::HasUnplacedMarks() const
{
    HTREEITEM node = MarksNode();
    for (HTREEITEM item = node ? GetChildItem(node) : nullptr; item; item = GetNextSiblingItem(item))
        if (imageOf(item) == kImageNotPlaced) return true;
    return false;
}

// A mark that is not in the tree counts as not placed.
bool CTreeWnd::IsMarkPlaced(int32_t mark) const
{
    HTREEITEM item = FindMark(mark);
    return item && imageOf(item) != kImageNotPlaced;
}

void CTreeWnd::ListUnplacedMarks(std::u16string& text) const
{
    HTREEITEM node = MarksNode();
    HTREEITEM item = node ? GetChildItem(node) : nullptr;
    bool first = true;
    for (int i = 0; item && i < 16; ++i, item = GetNextSiblingItem(item)) {
        if (imageOf(item) != kImageNotPlaced) continue;
        if (!first) text += u", ";
        text += GetItemText(item).str();
        first = false;
    }
    if (item) text += u", ...";
}

BOOL CTreeWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_LBUTTONDOWN && msg->hwnd == m_hWnd) ItemApp().CloseMenuDialog();
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
        HTREEITEM item = GetSelectedItem();
        auto* node = item ? reinterpret_cast<TreeNode*>(GetItemData(item)) : nullptr;
        if (node && node->kind == 4 && window &&
            CallMsgBoxByIdEx(window->GetSafeHwnd(), kTextConfirmRemoveMark, MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
            // The mark is read and the selection moved to the next mark, or to the marks node
            // after the last one, before the plug-in is called: the item may no longer exist when
            // it returns.
            const int32_t mark = leadingInt(GetItemText(item));
            HTREEITEM next = GetNextSiblingItem(item);
            SelectItem(next ? next : GetParentItem(item));
            CModule::slotAs<RemoveBarsFn>(plugin().RemoveBars)(&mark, 1);
            refocus(window);
        }
        // The key ends here even when no mark is selected or the question is answered with no.
        return TRUE;
    }
    return CTreeCtrl::PreTranslateMessage(msg);
}

BOOL CTreeWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        auto* info = reinterpret_cast<NMTREEVIEWW*>(lParam);
        if (header->code == TVN_DELETEITEMW) {
            auto* node = reinterpret_cast<TreeNode*>(info->itemOld.lParam);
            if (node && node->kind == 4) {
                const auto found = markItems.find(node->mark);
                // The index entry is erased only if it still points to this item; another item
                // inserted for the same mark may have taken it over, and that one must stay
                // findable.
                if (found != markItems.end() && found->second == info->itemOld.hItem) markItems.erase(found);
                countMark(node->image, -1);
            }
            // The one place where the node of an inserted item is freed, whatever its kind and
            // whichever call deleted it.
            delete node;
            return FALSE;
        }
        if (header->code == TVN_SELCHANGEDW) {
            ItemApp().CloseMenuDialog();
            auto* node = reinterpret_cast<TreeNode*>(info->itemNew.lParam);
            if (node) {
                node->item = info->itemNew.hItem;
                selectedKind = node->kind;
                if (window) window->OnSelectTreeItem(*node);
            }
            return FALSE;
        }
        // The remove button follows the expansion of the marks node, except in the modal window;
        // other nodes leave it as it is.
        if (header->code == TVN_ITEMEXPANDEDW && info->itemNew.hItem == MarksNode()) {
            marksExpanded = (info->action & TVE_EXPAND) != 0;
            if (window && !window->modal)
                if (CWnd* remove = window->GetDlgItem(CManagerDlg::kRemove)) remove->EnableWindow(marksExpanded ? TRUE : FALSE);
            return FALSE;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

// -------------------------------------------------------------------------------------------- bar list

void CBarsList::SetUpColumns()
{
    // The switch pictures from the resource library: the masks of the two columns, then their states.
    const int ids[8] = {2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027};
    for (int i = 0; i < 8; ++i) {
        // Frees the old picture first, so that the pictures can be loaded again into the same
        // objects.
        pictures[i].DeleteObject();
        pictures[i].LoadBitmap(ids[i]);
    }
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    insertColumns(*this, u"CBarsList", u"BarColmn", {60, 80, 70, 80, 60, 60, 60, 60}, 5807,
                  {5807, 5808, 5809, 5810, 5811, 5812, 5813, 6066});
}

void CBarsList::StoreColumns() { storeColumns(*this, u"CBarsList", u"BarColmn", kColumns); }

void CBarsList::writeRow(int row, const ItemRowData& data)
{
    SetItemText(row, 0, number(data.mark).c_str());
    // A base definition is named as such whether or not it is counted; the count decides between
    // the other two texts.
    const int32_t kind = data.baseDefinition ? kTextBaseDefinition : (data.counted ? kTextFixedLength : kTextFreeLength);
    SetItemText(row, 1, LoadItemText(kind));
    char16_t text[101] = {};
    CopyRowText(text, 101, data.name);
    SetItemText(row, 2, text);
    SetItemText(row, 3, formatted(data.diameter, 0).c_str());
    SetItemText(row, 4, formatted(data.length, 0).c_str());
    char16_t material[53] = {};
    CopyRowText(material, 53, data.material);
    SetItemText(row, 5, material);
    // Columns 6 and 7 hold a state digit that drawSwitch turns into a picture and the click
    // handlers read back. A visibility other than 0 and 2 is written as "1".
    SetItemText(row, 6, data.visibility == 0 ? u"0" : (data.visibility == 2 ? u"2" : u"1"));
    // "2" means that there is nothing to switch: base definitions and uncounted marks get it, and
    // switchOverwrite leaves such a cell alone.
    SetItemText(row, 7, data.baseDefinition || !data.counted ? u"2" : (data.overwrite ? u"1" : u"0"));
}

void CBarsList::onRow(ItemRowData* row)
{
    CBarsList* list = g_fillBars;
    if (!list || !row) return;
    const int index = list->InsertItem(list->GetItemCount(), number(row->mark).c_str());
    if (index >= 0) list->writeRow(index, *row);
}

bool CBarsList::FillBars(bool filterActive)
{
    DeleteAllItems();
    byMark = false;  // the plug-in's order, until sorted
    // Held for the length of the plug-in's call: onRow is a plain function and finds the list
    // through it, adding each row at the end.
    g_fillBars = this;
    bool ok = false;
    try {
        ok = CModule::slotAs<GetBarDataFn>(plugin().GetBarData)(nullptr, &CBarsList::onRow, filterActive);
    } catch (...) {
        ok = false;
    }
    g_fillBars = nullptr;
    // Sorts in earnest because byMark was set to false above; with true SortByMark would trust the
    // plug-in's order. After a failure byMark stays false, so FindRow walks over whatever rows
    // have come in.
    if (ok) SortByMark();
    return ok;
}

int32_t CBarsList::markOfRow(int row) const { return leadingInt(GetItemText(row, 0)); }

// The rows stand in ascending mark order after every fill and change, so a mark is found by halving; only
// a column sort the user asked for leaves another order, until the next change sorts by mark again.
int CBarsList::lowerRow(int32_t mark) const
{
    // Gives the first row whose mark is not smaller, which is also the place to insert a missing
    // one. With rows 3, 7 and 12, mark 7 gives 1, 8 gives 2 and 20 gives 3, the row count. The
    // answer holds only while byMark is true.
    int low = 0, high = GetItemCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (markOfRow(middle) < mark) low = middle + 1;
        else high = middle;
    }
    return low;
}

// Halves when the rows stand by mark and walks over them otherwise. lowerRow may return the row
// count or the row of a greater mark, hence the two checks on its answer.
int CBarsList::FindRow(int32_t mark) const
{
    if (!byMark) {
        for (int row = 0, count = GetItemCount(); row < count; ++row)
            if (markOfRow(row) == mark) return row;
        return -1;
    }
    const int row = lowerRow(mark);
    return row < GetItemCount() && markOfRow(row) == mark ? row : -1;
}

void CBarsList::UpdateBar(const ItemRowData& row)
{
    int index = FindRow(row.mark);
    // In a list sorted by another column there is no proper place for the mark, so the row goes to
    // the end and the sort below moves it.
    if (index < 0) index = InsertItem(byMark ? lowerRow(row.mark) : GetItemCount(), number(row.mark).c_str());
    if (index < 0) return;
    writeRow(index, row);
    // Has to follow writeRow, because the sort may move the row and make the index stale. It costs
    // next to nothing while byMark is true; after a sort by another column it brings the mark
    // order back.
    SortByMark();
}

void CBarsList::RemoveBar(int32_t mark)
{
    const int row = FindRow(mark);
    if (row >= 0) DeleteItem(row);
}

void CBarsList::RenameBar(int32_t mark, int32_t newMark)
{
    const int row = FindRow(mark);
    if (row < 0) return;
    // The row moves to the new mark's place with its cells and its state.
    std::vector<std::u16string> cells;
    // The cells and the state are read before the row is deleted.
    for (int c = 0; c < kColumns; ++c) cells.push_back(GetItemText(row, c).str());
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    DeleteItem(row);
    // The place is looked up with the old row already gone. Renaming 3 to 10 among 3, 7 and 12
    // leaves 7 and 12 and gives row 1; with the old row still there the answer would be one too
    // high.
    const int moved = InsertItem(byMark ? lowerRow(newMark) : GetItemCount(), number(newMark).c_str());
    if (moved < 0) return;
    for (int c = 1; c < kColumns; ++c) SetItemText(moved, c, cells[c].c_str());
    SetItemState(moved, state, LVIS_SELECTED | LVIS_FOCUSED);
    SortByMark();
}

namespace {
int compareInts(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int compareDecimals(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
double leadingDecimal(const std::u16string& text)
{
    return std::strtod(win::utf16ToUtf8(text).c_str(), nullptr);
}
}  // namespace

// Gives a negative number when a belongs before b. Marks, diameters and lengths are compared as
// numbers, so 9 comes before 10, which as texts would stand the other way round. For other
// columns, the overwrite switch among them, all cells count as equal and a sort changes nothing.
int CBarsList::CompareCells(int column, const std::u16string& a, const std::u16string& b, bool bitSet)
{
    switch (column) {
    case 0: {
        const int order = compareInts(leadingInt(a.c_str()), leadingInt(b.c_str()));
        return bitSet ? -order : order;
    }
    case 3:
    case 4: {
        const int order = compareDecimals(leadingDecimal(a), leadingDecimal(b));
        return bitSet ? -order : order;
    }
    case 1:
    case 2:
    case 5:
    case 6: {
        // Texts by code units; a set bit is ascending here, the other way round from the numbers.
        const int order = a < b ? -1 : (a > b ? 1 : 0);
        return bitSet ? order : -order;
    }
    default:
        return 0;
    }
}

// The rows by one column in the direction of its bit; a row's cells and state move with it.
void CBarsList::SortByColumn(int column)
{
    const bool bitSet = column >= 0 && column < 32 && (g_sortDirections & (1u << column)) != 0;
    const int count = GetItemCount();
    // Set before the early returns, so that it also holds for rows that turn out to be in order.
    // Only the ascending mark order allows the halving in FindRow.
    byMark = column == 0 && !bitSet;
    if (column < 0 || column >= kColumns) return;
    // One walk compares neighbouring cells, and the work below is saved when they are in order
    // already. Equal neighbours do not count as out of order.
    bool sorted = true;
    std::u16string previous;
    for (int row = 0; row < count && sorted; ++row) {
        std::u16string text = GetItemText(row, column).str();
        if (row > 0 && CompareCells(column, previous, text, bitSet) > 0) sorted = false;
        previous = std::move(text);
    }
    if (sorted) return;
    struct Row {
        std::vector<std::u16string> cells;
        UINT state;
    };
    // The rows themselves stay in the control: their texts and states are copied out, sorted and
    // written back, which is why the selection and the focus have to be carried along. Item data
    // are not moved.
    std::vector<Row> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        Row r{{}, GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED)};
        for (int c = 0; c < kColumns; ++c) r.cells.push_back(GetItemText(row, c).str());
        rows.push_back(std::move(r));
    }
    // The stable sort keeps rows with equal cells in their former order, so a list sorted by mark
    // and then by diameter still shows the marks in order within one diameter.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return CompareCells(column, a.cells[column], b.cells[column], bitSet) < 0;
    });
    for (int row = 0; row < count; ++row) {
        for (int c = 0; c < kColumns; ++c) SetItemText(row, c, rows[row].cells[c].c_str());
        SetItemState(row, rows[row].state, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// Ascending marks: the mark column's bit is cleared first. Rows kept in mark order by every change need no
// sorting, so that an update costs no walk over all rows.
void CBarsList::SortByMark()
{
    // With bit 0 cleared, the next click on the mark column's header turns it on and gives the
    // descending order, a visible change from the ascending one left here.
    g_sortDirections &= ~1u;
    if (!byMark) SortByColumn(0);
}

void CBarsList::OnHeaderClick(int column)
{
    if (column < 0 || column >= 32) return;
    // The bit is turned over before the sort. From a cleared bit the first click sorts diameters
    // and lengths in descending order and the text columns in ascending order, as CompareCells
    // reads the bit the other way round for texts.
    g_sortDirections ^= 1u << column;
    SortByColumn(column);
}

bool CBarsList::GetSelectedMarks(std::vector<int32_t>& marks) const
{
    marks.clear();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        marks.push_back(leadingInt(GetItemText(row, 0)));
    return !marks.empty();
}

void CBarsList::SelectAll()
{
    if (GetItemCount() > 0) SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    for (int row = 0, count = GetItemCount(); row < count; ++row) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// Remembers marks and not row numbers, so that RestoreSelection still finds them after the rows
// have been filled anew or sorted. The rows are deselected as well.
void CBarsList::SaveSelection()
{
    GetSelectedMarks(savedSelection);
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        SetItemState(row, 0, LVIS_SELECTED);
}

void CBarsList::RestoreSelection()
{
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        SetItemState(row, 0, LVIS_SELECTED);
    // A mark that has gone in the meantime finds no row and is passed over.
    for (int32_t mark : savedSelection) SelectMarkRow(mark);
}

void CBarsList::SelectMarkRow(int32_t mark)
{
    const int row = FindRow(mark);
    if (row >= 0) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CBarsList::FocusFirstSelected()
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

namespace {
CSize bitmapSize(const CBitmap& bitmap)
{
    BITMAP size{};
    // A picture that failed to load gives a size of 0, and the copy in drawSwitch then draws
    // nothing.
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof size, &size)) return CSize(0, 0);
    return CSize(size.bmWidth, size.bmHeight);
}
}  // namespace

// A switch cell: its mask merged in, then the picture of its value ("0", "1", "2") over it, both at their
// own size in the middle of the cell; any other value draws nothing.
void CBarsList::drawSwitch(CDC& dc, int column, int left, int right, const CRect& row)
{
    // Reads the row that DrawItem has put into drawnRow, so it has to be called from there.
    const CString value = GetItemText(static_cast<int>(drawnRow), column);
    const int state = value == u"0" ? 0 : (value == u"1" ? 1 : (value == u"2" ? 2 : -1));
    if (state < 0) return;
    // Pictures 0 to 3 belong to column 6 and 4 to 7 to column 7, the mask first and then the three
    // states: column 7 with "1" takes mask 4 and picture 5 + 1 = 6.
    CBitmap& mask = pictures[column == 6 ? 0 : 4];
    CBitmap& picture = pictures[(column == 6 ? 1 : 5) + state];
    const CSize size = bitmapSize(mask);
    // In a cell from 350 to 410 a picture 16 wide starts at 350 + (60 - 16) / 2 = 372.
    const int x = left + (right - left - size.cx) / 2, y = row.top + (row.Height() - size.cy) / 2;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&mask);
    // MERGEPAINT turns the background white where the mask is black and leaves it where the mask
    // is white. SRCAND then lays the picture on that white ground, and its own white parts let the
    // row's colour through.
    dc.BitBlt(x, y, size.cx, size.cy, &memory, 0, 0, MERGEPAINT);
    memory.SelectObject(&picture);
    dc.BitBlt(x, y, size.cx, size.cy, &memory, 0, 0, SRCAND);
    // The first bitmap goes back before the memory context is destroyed; a bitmap still selected
    // in a context cannot be deleted.
    memory.SelectObject(previous);
}

void CBarsList::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    drawnRow = item->itemID;
    const CRect row(item->rcItem);
    const bool enabled = IsWindowEnabled() != FALSE;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    int widths[kColumns] = {};
    int total = 0;
    for (int c = 0; c < kColumns; ++c) total += (widths[c] = GetColumnWidth(c));
    // Paints the background over the width of the columns, grey while the list is disabled, so
    // nothing of the previous drawing shows through the transparent text.
    dc->FillSolidRect(CRect(0, row.top, total, row.bottom), enabled ? ::GetSysColor(COLOR_WINDOW) : RGB(192, 192, 192));
    CRect band(row.left, row.top, total, row.bottom);
    if ((item->itemState & ODS_FOCUS) && enabled) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawFocusRect(&band);
    }
    if (selected && enabled) {
        // One pixel smaller on each side, so that the highlight does not cover the focus frame
        // drawn just before.
        band.DeflateRect(1, 1);
        dc->FillSolidRect(&band, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int x = row.left;
    for (int c = 0; c < 6; ++c) {
        CRect cell(x + 2, row.top, x + widths[c] - 2, row.bottom);
        dc->DrawText(GetItemText(static_cast<int>(drawnRow), c), &cell, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        x += widths[c];
    }
    drawSwitch(*dc, 6, x, x + widths[6], row);
    drawSwitch(*dc, 7, x + widths[6], row.right, row);
}

BOOL CBarsList::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        if (CEdit* edit = GetEditControl()) g_endedByUser = msg->hwnd == edit->GetSafeHwnd();
    // With an editor open these keys belong to its text: Ctrl+A and Delete must not reach the rows
    // then.
    if (msg->message == WM_KEYDOWN && GetEditControl() == nullptr) {
        if (msg->wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
            SelectAll();
        } else if (msg->wParam == VK_DELETE) {
            std::vector<int32_t> marks;
            if (window && !window->modal && GetSelectedMarks(marks) &&
                CallMsgBoxByIdEx(window->GetSafeHwnd(), kTextConfirmRemoveMarks, MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
                CModule::slotAs<RemoveBarsFn>(plugin().RemoveBars)(marks.data(), static_cast<uint32_t>(marks.size()));
                refocus(window);
            }
            return TRUE;
        } else if (msg->wParam == VK_F2) {
            const int focused = GetNextItem(-1, LVNI_FOCUSED);
            if (window && !window->modal && GetSelectedCount() > 0 && focused >= 0) {
                // Renaming concerns one mark, so the other rows lose their selection before the
                // editor opens on the focused one.
                for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
                    if (row != focused) SetItemState(row, 0, LVIS_SELECTED);
                EditLabel(focused);
            }
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

// Returns false on every path, so the typed text is not taken over into the row here. An empty
// text changes nothing and brings no message.
bool CBarsList::acceptRename(int row, const char16_t* text, bool byUser)
{
    if (!text || !*text) return false;
    // A refused "0" stands in the reopened editor. If the window's closing ends that editor,
    // byUser is false and the text is still "0", so the old mark stays without a second message. A
    // different text, or Enter on the same one, goes on to the check.
    if (!byUser && !g_refused.empty() && g_refused == text) {
        g_refused.clear();
        return false;
    }
    // "0", "abc" and "3000000000" all come out as 0 and are refused alike.
    const int32_t mark = ParseTypedMark(text);
    if (mark <= 0) {
        CallMsgBoxByIdEx(GetSafeHwnd(), kTextBadMark, MB_ICONERROR, nullptr);
        // The editor opens again on the same row with what was typed, all of it selected, once the one
        // that ends now is gone.
        g_refused = text;
        PostMessage(kReopenEditor, static_cast<WPARAM>(row), 0);
        return false;
    }
    // Taken from the text saved when the editing began; the cell is not asked, so the request
    // names the mark the user saw.
    const int32_t oldMark = ParseTypedMark(g_oldMarkText.c_str());
    if (!CModule::slotAs<RenameItemFn>(plugin().RenameItem)(oldMark, mark)) return false;
    if (window)
        if (CWnd* undo = window->GetDlgItem(CManagerDlg::kUndo)) undo->EnableWindow(TRUE);
    refocus(window);
    SortByMark();
    return false;
}

int CBarsList::columnAt(int x) const
{
    int right = 0;
    for (int column = 0; column < kColumns; ++column) {
        right += GetColumnWidth(column);
        if (x < right) return column;
    }
    return kColumns;
}

LRESULT CBarsList::onLeftButton(WPARAM wParam, LPARAM lParam)
{
    ItemApp().CloseMenuDialog();
    // The halves are signed: taken as unsigned, a point left of or above the window would turn
    // into a large positive coordinate.
    const POINT point{static_cast<LONG>(static_cast<int16_t>(LOWORD(lParam))), static_cast<LONG>(static_cast<int16_t>(HIWORD(lParam)))};
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = HitTest(&hit);
    const int column = row < 0 ? -1 : columnAt(point.x);
    // The control's own handling of a click would reduce the selection to the clicked row. A click
    // on the visibility switch of a selected row is therefore kept from it, so that
    // switchVisibility still finds the other selected rows.
    const bool keepSelection = column == 6 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    // The click, on a row or below them, ends an open editor: a number it holds is checked as Enter would
    // check it.
    if (GetEditControl()) g_endedByUser = true;
    // An open editor ends during this call, and its end notification reads g_endedByUser. The flag
    // is set just before and cleared just after, so it cannot colour a later loss of focus.
    const LRESULT result = keepSelection ? 0 : CListCtrl::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
    g_endedByUser = false;
    if (row < 0) {
        // A click below the rows clears the selection, and the modal window has no mark to answer.
        if (window) window->EnableOkButton(false);
        return result;
    }
    // The visibility switch works on the whole selection and is closed in the modal window. The
    // overwrite switch concerns one mark, so a larger selection leaves it alone.
    if (column == 6 && window && !window->modal) switchVisibility(row);
    else if (column == 7 && GetSelectedCount() <= 1) switchOverwrite(row);
    return result;
}

// The clicked row's state turned over for every selected row; "2" (not readable) changes nothing.
void CBarsList::switchVisibility(int row)
{
    const std::u16string value = GetItemText(row, 6).str();
    if (value != u"0" && value != u"1") return;
    // The clicked row decides for the others, which are not turned over one by one: a click on "0"
    // with a "1" also selected sets both to "1", and the plug-in gets the two marks with 1 in one
    // call.
    const char16_t* next = value == u"0" ? u"1" : u"0";
    std::vector<int32_t> marks;
    for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0; r = GetNextItem(r, LVNI_SELECTED)) {
        SetItemText(r, 6, next);
        marks.push_back(markOfRow(r));
    }
    try {
        using SetVisibilityFn = bool (*)(const int32_t*, uint32_t, int32_t);
        CModule::slotAs<SetVisibilityFn>(plugin().SetVisibilityIM)(marks.data(), static_cast<uint32_t>(marks.size()), next[0] - u'0');
    } catch (...) {
    }
    // The window is used without a check because onLeftButton comes here only when there is one.
    if (CWnd* undo = window->GetDlgItem(CManagerDlg::kUndo)) undo->EnableWindow(TRUE);
    refocus(window);
}

// The overwrite switch of one mark: on only where one of its formworks can take a count.
void CBarsList::switchOverwrite(int row)
{
    const std::u16string value = GetItemText(row, 7).str();
    const int32_t mark = markOfRow(row);
    using OverwritePossibleFn = bool (*)(int32_t);
    using SetOverwriteFn = void (*)(int32_t, bool);
    // Switching on asks the plug-in first and changes neither the cell nor the plug-in's state
    // when it refuses; switching off needs no question. A cell with "2" matches neither branch.
    if (value == u"0") {
        if (!CModule::slotAs<OverwritePossibleFn>(plugin().OverwritePossible)(mark)) {
            CallMsgBoxByIdEx(window ? window->GetSafeHwnd() : GetSafeHwnd(), kTextNoOverwrite, MB_ICONEXCLAMATION, nullptr);
            return;
        }
        SetItemText(row, 7, u"1");
        CModule::slotAs<SetOverwriteFn>(plugin().SetOverwrite)(mark, true);
    } else if (value == u"1") {
        SetItemText(row, 7, u"0");
        CModule::slotAs<SetOverwriteFn>(plugin().SetOverwrite)(mark, false);
    }
}

LRESULT CBarsList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kReopenEditor) {
        // A copy, because opening the editor can first end another one, and the handling of that
        // end may clear g_refused.
        const std::u16string typed = g_refused;
        g_reopening = true;
        CEdit* edit = EditLabel(static_cast<int>(wParam));
        g_reopening = false;
        if (edit) {
            // The control fills the new editor with the cell's text, which is still the old mark,
            // so the refused text has to be put in afterwards.
            edit->SetWindowText(typed.c_str());
            edit->SetSel(0, -1);
        }
        return 0;
    }
    if (message == WM_LBUTTONDOWN) return onLeftButton(wParam, lParam);
    if (message == WM_RBUTTONDOWN) return onRightButton(wParam, lParam);
    return CListCtrl::WindowProc(message, wParam, lParam);
}

namespace {
POINT screenPoint(HWND control, LPARAM lParam)
{
    // The halves of lParam are signed: 0xFFF6 means -10, and read as unsigned it would place the
    // menu 65526 pixels to the right.
    POINT point{static_cast<LONG>(static_cast<int16_t>(LOWORD(lParam))), static_cast<LONG>(static_cast<int16_t>(HIWORD(lParam)))};
    ::ClientToScreen(control, &point);
    return point;
}

// The new menu dialog becomes the application's one; shown at the click, or closed when it has no window.
void showMenu(CMenuDlg* menu, CBarsList* list, POINT at)
{
    // Handed to the application before the check, so that CloseMenuDialog also reaches a dialog
    // that got no window.
    ItemApp().SetMenuDialog(menu);
    if (!menu->setUp) {
        ItemApp().CloseMenuDialog();
        return;
    }
    if (list) menu->SetListWnd(list);
    menu->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
}
}  // namespace

LRESULT CBarsList::onRightButton(WPARAM wParam, LPARAM lParam)
{
    // The control handles the click first, since it may change the selection that the choice of
    // the menu below depends on.
    const LRESULT result = CListCtrl::WindowProc(WM_RBUTTONDOWN, wParam, lParam);
    if (!window || window->modal) return result;
    // The click comes in the host's module state: the dialog's template lies in this library's resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const POINT at = screenPoint(m_hWnd, lParam);
    CMenuDlg* menu = nullptr;
    const UINT selected = GetSelectedCount();
    if (selected == 1) {
        const int row = GetNextItem(-1, LVNI_FOCUSED);
        if (row < 0) return result;
        const int32_t mark = markOfRow(row);
        int32_t options = window->tree.IsMarkPlaced(mark) ? CMenuDlg::kPlaced : 0;
        // The bar's kind is recognized by the text that writeRow put into the cell, so both have
        // to use the same text id.
        if (GetItemText(row, 1) == LoadItemText(kTextFixedLength)) options |= CMenuDlg::kOverwriteOffered;
        menu = CMenuDlg::ForMark(mark, window->busy, options, GetItemText(row, 2).GetString(), window);
    } else if (selected > 1) {
        int32_t low = 0, high = 0;
        GetSelectionRange(low, high);
        // The common shape name: empty names do not break it; the first non-empty one is the reference.
        std::u16string common;
        // Shapes "A", "" and "A" give "A" as the common name; "A" and "B" give a null pointer.
        // When no selected row has a name, the common name is an empty text and not null.
        bool same = true;
        for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0 && same; r = GetNextItem(r, LVNI_SELECTED)) {
            const std::u16string shape = GetItemText(r, 2).str();
            if (shape.empty()) continue;
            if (common.empty()) common = shape;
            else same = shape == common;
        }
        menu = CMenuDlg::ForMarks(low, high, window->busy, CMenuDlg::kPlaced, same ? common.c_str() : nullptr, window);
    } else {
        // An empty list has no range to offer.
        if (GetItemCount() == 0) return result;
        int32_t low = 0, high = 0;
        // With nothing selected the range covers all rows, from the smallest mark to the greatest,
        // whatever the sort order.
        GetSelectionRange(low, high);
        menu = CMenuDlg::ForMarks(low, high, false, CMenuDlg::kPlaced, nullptr, window);
    }
    showMenu(menu, this, at);
    return result;
}

// Walks over the selected rows, or over all of them when none is selected: 7, 3 and 12 give 3 and
// 12. Without rows the start values remain, a first greater than the last, so onRightButton asks
// for an empty list beforehand.
void CBarsList::GetSelectionRange(int32_t& first, int32_t& last) const
{
    first = 100000000;
    last = -1;
    const bool all = GetSelectedCount() == 0;
    for (int r = all ? (GetItemCount() > 0 ? 0 : -1) : GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = all ? (r + 1 < GetItemCount() ? r + 1 : -1) : GetNextItem(r, LVNI_SELECTED)) {
        const int32_t mark = markOfRow(r);
        first = std::min(first, mark);
        last = std::max(last, mark);
    }
}

// Changes just the shown cell and does not call the plug-in, unlike switchOverwrite.
void CBarsList::SetOverwriteCell(int32_t mark, int32_t flag)
{
    const int row = FindRow(mark);
    if (row < 0) return;
    SetItemText(row, 7, flag ? u"1" : u"0");
    RedrawItems(row, row);
}

BOOL CBarsList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_BEGINLABELEDITW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            g_oldMarkText = GetItemText(info->item.iItem, 0).str();
            // An edit the user starts forgets an earlier refusal; the editor reopened after a
            // refusal must keep it, as acceptRename compares with it.
            if (!g_reopening) g_refused.clear();
            if (result) *result = FALSE;
            return TRUE;
        }
        if (header->code == LVN_ENDLABELEDITW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            const std::u16string typed = info->item.pszText ? info->item.pszText : u"";
            // A null text means that the editing was cancelled, for instance with Escape. It is
            // kept apart from an empty text, and no renaming is tried.
            const bool given = info->item.pszText != nullptr;
            // Read and reset in one step, before it is known whether a text was given, so that a
            // cancelled edit does not leave the flag standing for the next one.
            const bool byUser = std::exchange(g_endedByUser, false);
            if (result) *result = FALSE;  // the row changes when the plug-in reports the renumbering
            if (given) acceptRename(info->item.iItem, typed.c_str(), byUser);
            return TRUE;
        }
        if (header->code == LVN_COLUMNCLICK) {
            OnHeaderClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
            if (result) *result = 0;
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED && window) {
            // A selection switches the button on, but an empty one does not switch it off here;
            // that is done by the click below the rows in onLeftButton.
            if (GetSelectedCount() > 0) window->EnableOkButton(true);
            // Follows the selection in both directions and stays off while the window is busy.
            if (CWnd* properties = window->GetDlgItem(CManagerDlg::kProperties))
                properties->EnableWindow(GetSelectedCount() > 0 && !window->busy);
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

// ------------------------------------------------------------------------------------ drawing summary

void CDwgList::SetUpColumns()
{
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    insertColumns(*this, u"CDwgList", u"DwgColmn", {100, 100, 120, 130}, 5803);
}

void CDwgList::StoreColumns() { storeColumns(*this, u"CDwgList", u"DwgColmn", 4); }

// One row: the plug-in tells one drawing's figures.
bool CDwgList::FillDrawing()
{
    int32_t first = 0, last = 0, placed = 0, notPlaced = 0;
    bool ok = false;
    try {
        ok = CModule::slotAs<GetDwgDataFn>(plugin().GetDwgData)(nullptr, &first, &last, &placed, &notPlaced);
    } catch (...) {
        return false;
    }
    if (!ok) return false;
    // The old row goes after the plug-in has answered, so on a failure the former figures stay on
    // view.
    DeleteAllItems();
    // The row has to exist before the two calls below, which do nothing on an empty list.
    if (InsertItem(0, number(first).c_str()) < 0) return false;
    SetMarkRange(first, last);
    SetPlacedCounts(placed, notPlaced);
    return true;
}

void CDwgList::SetMarkRange(int32_t first, int32_t last)
{
    if (GetItemCount() == 0) return;
    SetItemText(0, 0, number(first).c_str());
    SetItemText(0, 1, number(last).c_str());
}

LRESULT CDwgList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) ItemApp().CloseMenuDialog();
    if (message == CManagerDlg::kPropertyRequest) {
        if (window) window->EditProperties(-2);
        return 0;
    }
    // The control selects the clicked row first; the menu is built from that selection.
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    if (message != WM_RBUTTONDOWN || !window || window->modal) return result;
    // The click comes in the host's module state: the dialog's template lies in this library's resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return result;
    // Renumbering is offered when the first row is the one selected row.
    const bool renumbering = GetSelectedCount() == 1 && row == 0;
    CMenuDlg* menu = CMenuDlg::ForRange(row, leadingInt(GetItemText(row, 0)), leadingInt(GetItemText(row, 1)), renumbering,
                                        CMenuDlg::kPlaced, window);
    // No bar list is passed on, so the menu is shown without one.
    showMenu(menu, nullptr, screenPoint(m_hWnd, lParam));
    return result;
}

void CDwgList::SetPlacedCounts(int32_t placed, int32_t notPlaced)
{
    if (GetItemCount() == 0) return;
    SetItemText(0, 2, number(placed).c_str());
    SetItemText(0, 3, number(notPlaced).c_str());
}

// ------------------------------------------------------------------------------------- segment list

void CSectionList::SetUpColumns()
{
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    insertColumns(*this, u"CSectionList", u"SectionColmn", {60, 80, 70, 80, 60, 140}, 5814,
                  {5814, 5811, 5815, 5816, 5817, 5818});
}

void CSectionList::StoreColumns() { storeColumns(*this, u"CSectionList", u"SectionColmn", 6); }

// Four negative row codes have fixed names, and other numbers are shown as they are: 3 gives "3".
CString CSectionList::SegmentName(int32_t row)
{
    switch (row) {
    case -1: return u"PU";
    case -2: return u"PK";
    case -3: return u"PUT";
    case -4: return u"PKT";
    default: return CString(number(row));
    }
}

int32_t CSectionList::onSegment(const SegmentRowData* segment)
{
    CSectionList* list = g_fillSections;
    if (!list || !segment) return 0;
    const int row = list->InsertItem(list->GetItemCount(), SegmentName(segment->row));
    if (row < 0) return 0;
    list->SetItemText(row, 1, formatted(segment->length, 0).c_str());
    list->SetItemText(row, 2, formatted(segment->angle, 3).c_str());
    list->SetItemText(row, 3, formatted(segment->projectionX, 0).c_str());
    list->SetItemText(row, 4, formatted(segment->projectionY, 0).c_str());
    list->SetItemText(row, 5, formatted(segment->mandrel, 0).c_str());
    return 0;
}

bool CSectionList::FillSegments(int32_t mark, int32_t subItem)
{
    DeleteAllItems();
    // Set for this one call, because onSegment gets no list from the plug-in and adds its rows
    // through this pointer.
    g_fillSections = this;
    bool ok = false;
    try {
        ok = CModule::slotAs<GetBarSegmentFn>(plugin().GetBarSegment)(mark, subItem, &CSectionList::onSegment);
    } catch (...) {
        ok = false;
    }
    g_fillSections = nullptr;
    if (!ok) return false;
    // Each row keeps its own position as item data, given after the fill, when the final number of
    // rows is known.
    for (int row = 0, count = GetItemCount(); row < count; ++row) SetItemData(row, static_cast<DWORD_PTR>(row));
    return true;
}
