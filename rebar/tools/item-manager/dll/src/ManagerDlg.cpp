// The item manager window: the drawing tree on the left; on the right the drawing summary, the bar list
// or the segments of the selected mark, as the tree's selection says. Modeless beside the drawing (it asks
// the plug-in to close it), or modal to let another dialog pick a mark.
#include <algorithm>

#include "ContextHelp.h"
#include "HostApiLink.h"
#include "FilterSheet.h"
#include "ItemManagerDlg.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "win/text.h"

using namespace itemdlg;

namespace {
constexpr int32_t kTextDrawingPrefix = 5830;
constexpr int32_t kTextMarksPrefix = 5831;
constexpr int32_t kTextMarkFormat = 5832;
constexpr int32_t kTextBaseMarkFormat = 5858;
constexpr int32_t kTextHostModal = 5833;
constexpr WPARAM kImageIcon = 1;  // the image kind of BM_SETIMAGE
constexpr int32_t kHelpTopic = 37;
constexpr int32_t kTextNothingToRemove = 5827;
// The icon buttons with tips, in the order of the tool ids from 10000, and their texts.
constexpr int kTipButtons[6] = {CManagerDlg::kUndo, CManagerDlg::kFourViews, CManagerDlg::kRemove,
                                CManagerDlg::kProperties, CManagerDlg::kFilter, CManagerDlg::kFilterSheet};
// Runs parallel to kTipButtons: tool id 10004 is index 4, which is the kFilter button with text
// 5839.
constexpr int32_t kTipTexts[6] = {5835, 5836, 5837, 5838, 5839, 5859};
constexpr UINT_PTR kFirstTip = 10000;

MItemManagerArx& plugin() { return ItemApp().plugin; }

}  // namespace

// The four small views have consecutive ids, so one range entry serves them and onQuadView derives
// the view from the id.
BEGIN_MESSAGE_MAP(CManagerDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_BN_CLICKED(CManagerDlg::kFilter, onFilterSwitch)
    ON_BN_CLICKED(CManagerDlg::kUndo, onUndo)
    ON_BN_CLICKED(CManagerDlg::kFilterSheet, onFilterSheet)
    ON_BN_CLICKED(CManagerDlg::kHelp, onHelp)
    ON_BN_CLICKED(CManagerDlg::kRemove, onRemove)
    ON_BN_CLICKED(CManagerDlg::kProperties, onProperties)
    ON_BN_CLICKED(CManagerDlg::kSelect, onSelect)
    ON_BN_CLICKED(CManagerDlg::kFourViews, onFourViews)
    ON_BN_CLICKED(CManagerDlg::kPrevious, onPrevious)
    ON_BN_CLICKED(CManagerDlg::kNext, onNext)
    ON_CONTROL_RANGE(BN_CLICKED, CManagerDlg::kQuadFirst, CManagerDlg::kQuadFirst + 3, onQuadView)
    ON_MESSAGE(CManagerDlg::kPresenceQuery, onPresenceQuery)
END_MESSAGE_MAP()

// Other libraries ask whether this is the item manager's window.
LRESULT CManagerDlg::onPresenceQuery(WPARAM, LPARAM) { return 1; }

// A modeless window is created right here, so OnInitDialog runs inside this constructor and the
// fields it reads must be set before Create. A modal one waits for DoModal.
CManagerDlg::CManagerDlg(bool isModal, char16_t* buffer, int32_t length, CWnd* owner)
    : CDialog(IDD, owner), modal(isModal), resultBuffer(buffer), resultLength(length)
{
    tree.window = this;
    bars.window = this;
    drawing.window = this;
    largeView.fillScene = plugin().FillScene;
    for (CViewGL& view : quadViews) view.fillScene = plugin().FillScene;
    if (buffer && length > 0) {
        // The buffer serves both ways: its text up to a comma, at most 19 characters, names the
        // mark to select at the start, and OnOK later writes the result over it. "12,5" gives
        // "12".
        for (int32_t i = 0; i < length && i < 19 && buffer[i] && buffer[i] != u','; ++i) initialMark += buffer[i];
    }
    drawingPrefix = LoadItemText(kTextDrawingPrefix);
    marksPrefix = LoadItemText(kTextMarksPrefix);
    markFormat = LoadItemText(kTextMarkFormat);
    baseMarkFormat = LoadItemText(kTextBaseMarkFormat);
    if (modal) return;
    // OnInitDialog can clear setUp even when Create succeeds, so the window is shown only if both
    // went well.
    if (!Create(IDD, owner)) setUp = false;
    else if (setUp) ShowWindow(SW_SHOW);
}

// Runs first inside CDialog::OnInitDialog, where it binds the control members to their windows.
// Later IsFilterOn and onFourViews read the check boxes directly.
void CManagerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTree, tree);
    DDX_Control(dx, kLargeView, largeView);
    for (int i = 0; i < 4; ++i) DDX_Control(dx, kQuadFirst + i, quadViews[i]);
    DDX_Control(dx, kBars, bars);
    DDX_Control(dx, kDrawing, drawing);
    DDX_Control(dx, kSections, sections);
    DDX_Check(dx, kFilter, filterSwitch);
    DDX_Check(dx, kFourViews, fourViews);
}

BOOL CManagerDlg::OnInitDialog()
{
    // Must come before the base call, whose data exchange carries filterSwitch into the check box.
    readStoredFilter();
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    const HINSTANCE resources = AfxGetResourceHandle();
    SetIcon(LoadIconW(resources, MAKEINTRESOURCEW(2007)), FALSE);
    const std::pair<int, int> buttonIcons[] = {{kUndo, 2010}, {kFourViews, 2009}, {kRemove, 2008}, {kProperties, 2011}, {kFilter, 2012}};
    for (const auto& [id, icon] : buttonIcons)
        SendDlgItemMessage(id, BM_SETIMAGE, kImageIcon, reinterpret_cast<LPARAM>(LoadIconW(resources, MAKEINTRESOURCEW(icon))));
    tree.SetUpImages();
    bars.SetUpColumns();
    drawing.SetUpColumns();
    sections.SetUpColumns();
    // kSelect comes on when a tree node of kind 1, 4 or 5 is selected, kUndo after a rename.
    for (int id : {kUndo, kRemove, kSelect})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
    arrowCursor = LoadCursorW(nullptr, IDC_ARROW);
    splitterCursor = LoadCursorW(resources, MAKEINTRESOURCEW(2105));
    // The order matters: ArrangeControls moves buttons in the modal window, addTips then records
    // the button rectangles, and RestorePlacement resizes a window whose controls already stand
    // where OnSize expects them.
    ArrangeControls();
    addTips();
    hookMessages();
    RestorePlacement();
    ShowLayout(0);
    try {
        // The saved filter is applied before the first fill, so that the tree does not have to be
        // built twice.
        CSheetFilter(this).ApplySavedFilter();
        if (!tree.FillTree(planarOnly != 0, filterSwitch != 0)) {
            // An empty drawing (or none) leaves an empty tree; the window stays usable.
        }
    } catch (...) {
        // setUp carries the failure to ManagerDlg, which destroys the window; the exception itself
        // must not pass through the window procedure.
        setUp = false;
        return TRUE;
    }
    tree.SetFocus();
    if (modal) {
        largeView.EnableProperties(false);
        for (CViewGL& view : quadViews) view.EnableProperties(false);
        // In the modal window the list serves for picking one mark, so editing of labels goes and
        // single selection comes.
        bars.ModifyStyle(LVS_EDITLABELS, LVS_SINGLESEL);
        for (int id : {kSelect, kUndo, kRemove, kProperties})
            if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
        // Needs the filled tree, since the mark is looked up among its items.
        if (!initialMark.empty()) tree.SelectMark(ParseTypedMark(initialMark.c_str()));
    }
    else {
        for (int id : {IDOK, IDCANCEL})
            if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
    }
    CheckDlgButton(kFilter, filterSwitch ? BST_CHECKED : BST_UNCHECKED);
    // The focus was already set to the tree; TRUE would let the dialog manager move it to the
    // first control.
    return FALSE;
}

// The mode is the kind of the selected tree node, 0 to 5, or 6 for the four views. The controls of
// the right side overlap, so each mode shows its own and hides the rest.
void CManagerDlg::ShowLayout(int mode)
{
    if (mode < 0 || mode > 6) return;
    auto show = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(kDrawing, mode == 0);
    show(kBars, mode >= 1 && mode <= 3);
    show(kSections, mode == 4 || mode == 5);
    show(kLargeView, mode == 4 || mode == 5);
    for (int id : {2115, 2116, 2117, 2118, int(kPrevious), int(kNext)}) show(id, mode == 6);
    // The drawing node has no marks to page through, so the four-view button is off there.
    if (CWnd* four = GetDlgItem(kFourViews)) four->EnableWindow(mode != 0);
}

// Brings the right side and the buttons in line with the selected node. While the four views are
// on, the layout stays as it is, except for the drawing node. The early returns leave the button
// states as they were.
void CManagerDlg::OnSelectTreeItem(const TreeNode& node)
{
    if (!fourViews || node.kind == 0) ShowLayout(node.kind);
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
    };
    CString name;
    switch (node.kind) {
    case 0:
        // Selecting the drawing node ends the four-view mode. CheckDlgButton sends no click, so
        // onFourViews does not run and the field is cleared by hand.
        if (fourViews) {
            fourViews = 0;
            CheckDlgButton(kFourViews, BST_UNCHECKED);
        }
        tree.GetDrawingName(name);
        if (!drawing.FillDrawing()) return;
        showInfo(drawingPrefix, name);
        enable(kSelect, false);
        EnableOkButton(false);
        enable(kProperties, false);
        break;
    case 1:
        tree.GetDrawingName(name);
        if (!bars.FillBars(filterSwitch != 0)) return;
        showInfo(marksPrefix, name);
        enable(kSelect, true);
        EnableOkButton(false);
        enable(kProperties, false);
        // A new selection of the list node starts paging at row 0 again.
        if (fourViews && bars.GetItemCount() > 0) ShowListQuad(0);
        break;
    case 2:
    case 3:
        // Nodes of kind 2 and 3 name no single mark, so the views and lists are emptied and the
        // buttons that need a mark go off.
        if (fourViews) ClearQuad();
        bars.DeleteAllItems();
        sections.DeleteAllItems();
        for (int id : {int(kSelect), int(kProperties), int(kPrevious), int(kNext)}) enable(id, false);
        EnableOkButton(false);
        break;
    case 4:
    case 5: {
        int32_t mark = 0, subItem = -1;
        if (!tree.GetSelectedMark(mark, subItem)) return;
        if (!sections.FillSegments(mark, subItem)) {
            // The segments that cannot be had leave the list empty; the mark is still chosen.
        }
        // A sub-item of the shown mark keeps the view; a shape that cannot be drawn leaves it empty, and the
        // mark is still chosen.
        if (node.kind != 5 || largeView.GetMark() != mark) largeView.ShowMark(mark);
        ShowMarkInfo(mark);
        enable(kSelect, true);
        EnableOkButton(true);
        // While a property sheet is open the button stays off, even if the user selects another
        // mark meanwhile.
        enable(kProperties, !busy);
        if (fourViews) {
            HTREEITEM start = tree.GetSelectedItem();
            // The views page through marks, so a sub-item is replaced by its parent, the mark's
            // own node.
            if (start && node.kind == 5) start = tree.GetParentItem(start);
            if (!start) {
                enable(kNext, false);
                if (node.kind == 4 || !tree.GetSelectedItem()) enable(kPrevious, false);
            }
            else {
                ShowTreeQuad(start);
            }
        }
        break;
    }
    default:
        break;
    }
}

void CManagerDlg::showInfo(const CString& prefix, const CString& name)
{
    CString text = prefix;
    text += name;
    SetDlgItemText(kInfo, text);
}

void CManagerDlg::enableControl(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// The values -1 and null mean that no page is set. The item handles die with the tree's items, so
// they must be reset whenever the tree is emptied.
void CManagerDlg::resetRanges()
{
    firstRow = lastRow = -1;
    firstItem = lastItem = nullptr;
}

// Clears only pictures and highlights. The ranges and the paging buttons are left to the caller,
// because ReloadTreeQuad still needs firstItem afterwards.
void CManagerDlg::ClearQuad()
{
    for (CViewGL& view : quadViews) {
        view.Clear();
        view.setHighlight(false, false);
        if (view.GetSafeHwnd()) view.Invalidate();
    }
}

// Shows up to four rows of the bar list from first on and records them in firstRow and lastRow.
// With 10 rows and first 8, rows 8 and 9 appear, lastRow becomes 9 and Next goes off.
void CManagerDlg::ShowListQuad(int32_t first)
{
    // onUpdateQuad and onRemoveQuad pass firstRow on, which may be -1 when no page is set.
    first = std::max(0, first);
    enableControl(kPrevious, first != 0);
    ClearQuad();
    const int rows = bars.GetItemCount();
    if (rows == 0 || first >= rows) {
        firstRow = lastRow = -1;
        enableControl(kPrevious, false);
        enableControl(kNext, false);
        return;
    }
    int r = first;
    if (!quadViews[0].ShowMark(bars.MarkOfRow(r))) return;
    firstRow = lastRow = r;
    for (int i = 1; i < 4; ++i) {
        if (++r >= rows) {
            enableControl(kNext, false);
            return;
        }
        // A mark that cannot be drawn ends the page; lastRow then names the last row that was
        // shown.
        if (!quadViews[i].ShowMark(bars.MarkOfRow(r))) return;
        lastRow = r;
    }
    // With 4 rows and first 0, lastRow is 3 and no row 4 follows, so Next goes off.
    enableControl(kNext, lastRow + 1 < rows);
}

// The tree's siblings from item on fill the views; a gap in the siblings ends the set.
void CManagerDlg::ShowTreeQuad(HTREEITEM item)
{
    // A null item drops the page and both handles; onRemoveQuad relies on this before it lets the
    // tree delete the selected mark.
    if (!item) {
        ClearQuad();
        firstItem = lastItem = nullptr;
        enableControl(kPrevious, false);
        enableControl(kNext, false);
        return;
    }
    int32_t selected = 0, subItem = -1;
    if (!tree.GetSelectedMark(selected, subItem)) selected = 0;
    // Looks for the selected mark in the views. If one view already shows it, the page stays and
    // only the highlight moves, so clicking through the shown marks does not shift the pictures.
    int showing = 0, count = 0;
    for (int i = 0; i < 4; ++i)
        if (selected > 0 && quadViews[i].GetMark() == selected) {
            showing = i;
            ++count;
        }
    // With the mark in more than one view its place in the page is ambiguous, so nothing is
    // changed.
    if (count > 1) return;
    if (count == 1) {
        if (!quadViews[showing].ShowMark(selected)) return;
        for (int i = 0; i < 4; ++i) quadViews[i].setHighlight(i == showing, true);
        // The page start follows from the view's position: a mark in the third view, showing 2,
        // lies two siblings after the start. At the first sibling the steps simply stop.
        HTREEITEM start = item;
        for (int i = 0; i < showing; ++i)
            if (HTREEITEM before = tree.GetPrevSiblingItem(start)) start = before;
        firstItem = start;
        enableControl(kPrevious, tree.GetPrevSiblingItem(start) != nullptr);
        lastItem = start;
        // At the last sibling lastItem stays put, so a short page ends on a real item.
        for (int i = 0; i < 3; ++i)
            if (HTREEITEM after = tree.GetNextSiblingItem(lastItem)) lastItem = after;
        return;
    }
    // Not shown yet: a new set starts at the item.
    firstItem = item;
    // ReloadTreeQuad takes firstItem as its starting point, hence the assignment just before.
    ReloadTreeQuad();
}

// Fills the views anew from firstItem and derives lastItem and the paging buttons from the tree as
// it is now. It is used for a new page and again after marks were added or removed.
void CManagerDlg::ReloadTreeQuad()
{
    ClearQuad();
    if (!firstItem) return;
    enableControl(kPrevious, tree.GetPrevSiblingItem(firstItem) != nullptr);
    if (!quadViews[0].ShowMark(tree.MarkOfItem(firstItem))) return;
    lastItem = firstItem;
    for (int i = 1; i < 4; ++i) {
        HTREEITEM next = tree.GetNextSiblingItem(lastItem);
        if (!next) {
            // Fewer than four siblings are left: lastItem stays at the last one shown and the
            // remaining views stay empty.
            enableControl(kNext, false);
            return;
        }
        if (!quadViews[i].ShowMark(tree.MarkOfItem(next))) return;
        lastItem = next;
    }
    enableControl(kNext, tree.GetNextSiblingItem(lastItem) != nullptr);
}

// The check box decides. Switching off returns to the layout of the selected node; switching on
// builds the first page from the bar list or from the selected mark.
void CManagerDlg::onFourViews()
{
    fourViews = IsDlgButtonChecked(kFourViews) == BST_CHECKED ? 1 : 0;
    const int32_t kind = tree.GetSelectedKind();
    ShowLayout(fourViews ? 6 : kind);
    // Rows and items remembered from earlier use may no longer match the lists, so paging starts
    // without a range.
    resetRanges();
    if (!fourViews) {
        ClearQuad();
        return;
    }
    switch (kind) {
    case 1:
        enableControl(kPrevious, false);
        enableControl(kNext, false);
        if (bars.GetItemCount() > 0) ShowListQuad(0);
        break;
    case 2:
    case 3:
        ClearQuad();
        enableControl(kPrevious, false);
        enableControl(kNext, false);
        break;
    case 4:
    case 5: {
        enableControl(kPrevious, false);
        enableControl(kNext, true);
        HTREEITEM start = tree.GetSelectedItem();
        // As in OnSelectTreeItem, a sub-item stands for its parent mark.
        if (start && kind == 5) start = tree.GetParentItem(start);
        if (!start) {
            enableControl(kNext, false);
            break;
        }
        ShowTreeQuad(start);
        break;
    }
    default:
        break;
    }
}

// In the bar list this goes back four rows and redraws. In the tree it moves firstItem back up to
// four siblings and selects it; the views then follow from the selection change through
// OnSelectTreeItem and ShowTreeQuad.
void CManagerDlg::onPrevious()
{
    const int32_t kind = tree.GetSelectedKind();
    if (kind == 1) {
        enableControl(kNext, true);
        // A page starting at row 6 goes back to 2, and one starting at row 2 goes to 0, where
        // Previous goes off.
        firstRow = std::max(0, firstRow - 4);
        if (firstRow == 0) enableControl(kPrevious, false);
        ShowListQuad(firstRow);
    }
    else if ((kind == 4 || kind == 5) && firstItem) {
        int steps = 0;
        while (steps < 4)
            if (HTREEITEM before = tree.GetPrevSiblingItem(firstItem)) {
                firstItem = before;
                ++steps;
            }
            else {
                break;
            }
        // Fewer than four steps mean that the first sibling has been reached.
        if (steps < 4) enableControl(kPrevious, false);
        tree.SelectItem(firstItem);
        tree.SetFocus();
    }
}

void CManagerDlg::onNext()
{
    const int32_t kind = tree.GetSelectedKind();
    if (kind == 1) {
        enableControl(kPrevious, true);
        // The next page starts right after the last row shown: after rows 0 to 3 it begins at 4.
        firstRow = lastRow + 1;
        if (lastRow < 0 || firstRow >= bars.GetItemCount()) enableControl(kNext, false);
        else ShowListQuad(firstRow);
    }
    else if ((kind == 4 || kind == 5) && lastItem) {
        HTREEITEM next = tree.GetNextSiblingItem(lastItem);
        if (!next) {
            enableControl(kNext, false);
            return;
        }
        // The sibling after the page is in no view yet, so ShowTreeQuad starts a new page at it
        // once it is selected.
        firstItem = next;
        tree.SelectItem(next);
        tree.SetFocus();
    }
}

// The range in the message map keeps id - kQuadFirst between 0 and 3. A click on a view without a
// mark only returns the focus to the tree.
void CManagerDlg::onQuadView(UINT id)
{
    const int32_t mark = quadViews[id - kQuadFirst].GetMark();
    if (mark > 0) tree.SelectMark(mark);
    tree.SetFocus();
}

// The row goes to the plug-in with only the mark set and comes back with the other values. If the
// plug-in refuses, the info line keeps its former text.
void CManagerDlg::ShowMarkInfo(int32_t mark)
{
    ItemRowData row{};
    row.mark = mark;
    if (!CModule::slotAs<GetItemParametersFn>(plugin().GetItemParameters)(&row)) return;
    char16_t length[400] = {};
    FormatLength(row.length, length, 400);
    std::vector<FormatArgument> arguments{FormatArgument::integer(row.mark), FormatArgument::decimal(row.diameter),
                                          FormatArgument::text(length)};
    // The arguments are matched to the format in order: mark, diameter, length, insert count,
    // material. A base definition has no count, so it needs its own format with one place fewer.
    if (!row.baseDefinition) arguments.push_back(FormatArgument::integer(row.insertCount));
    char16_t material[53] = {};
    CopyRowText(material, 53, row.material);
    arguments.push_back(FormatArgument::text(material));
    SetDlgItemText(kInfo, FillFormat(row.baseDefinition ? baseMarkFormat : markFormat, arguments).c_str());
}

// Also brings filterSwitch up to date from the check box, and onFilterSwitch calls it for just
// that. Without a window the last known value answers.
bool CManagerDlg::IsFilterOn()
{
    if (GetSafeHwnd()) filterSwitch = IsDlgButtonChecked(kFilter) == BST_CHECKED ? 1 : 0;
    return filterSwitch != 0;
}

// The modeless window keeps its OK button hidden, so only the modal one has a state to set.
void CManagerDlg::EnableOkButton(bool on)
{
    if (!modal) return;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(on ? TRUE : FALSE);
}

// Needs the live window, so OnOK and DestroyManager call it before the window goes. Cancelling the
// modal window saves nothing.
void CManagerDlg::SavePlacement()
{
    if (!GetSafeHwnd()) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, u"CManagerDlg")) return;
    RECT rect{};
    GetWindowRect(&rect);
    registry.SetTzBin(u"RECT", &rect, sizeof rect);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    // Stored as 0 for normal, 1 for maximized and 2 for minimized, the codes RestorePlacement
    // reads. Both kinds of window share the key, but only the modeless one writes and reads this
    // value.
    const uint32_t maximized = placement.showCmd == SW_SHOWMAXIMIZED ? 1 : (placement.showCmd == SW_SHOWMINIMIZED ? 2 : 0);
    if (!modal) registry.SetTzDword(u"Maximized", &maximized);
    const uint32_t filter = IsFilterOn() ? 1 : 0;
    registry.SetTzDword(u"IsFilter", &filter);
    registry.CloseTzKey();
}

// A missing key or value leaves filterSwitch as it was.
void CManagerDlg::readStoredFilter()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, u"CManagerDlg")) return;
    uint32_t filter = 0;
    if (registry.GetTzDword(u"IsFilter", &filter)) filterSwitch = filter ? 1 : 0;
    registry.CloseTzKey();
}

void CManagerDlg::RestorePlacement()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, u"CManagerDlg")) return;
    int32_t image[4] = {};
    RECT rect{};
    // The rectangle counts only if both the read of the four numbers and their decoding succeed.
    const bool haveRect = ReadExactBin(registry, u"RECT", image, sizeof image) && DecodePlacement(image, sizeof image, rect);
    uint32_t maximized = 0;
    const bool haveState = !modal && registry.GetTzDword(u"Maximized", &maximized);
    registry.CloseTzKey();
    if (!GetSafeHwnd()) return;
    // A broken rectangle keeps the template's place.
    if (haveRect)
        MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    // The state comes after the move, so that a later restore returns to the stored rectangle.
    if (haveState && maximized == 1) ShowWindow(SW_SHOWMAXIMIZED);
    else if (haveState && maximized == 2) ShowWindow(SW_MINIMIZE);
}

// The result of the fill is not needed: a drawing without marks leaves an empty tree, which is a
// valid state.
void CManagerDlg::Reload()
{
    tree.FillTree(planarOnly != 0, filterSwitch != 0);
    tree.SetFocus();
}

void CManagerDlg::onFilterSwitch()
{
    IsFilterOn();
    Reload();
}

void CManagerDlg::onFilterSheet()
{
    // The click comes in the host's module state: the sheet's template lies in this library's resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CSheetFilter sheet(this);
    if (sheet.DoModal() != IDOK) return;
    // Accepting the sheet switches the filter on even if it was off before; the box is set by hand
    // because no click happened on it.
    filterSwitch = 1;
    CheckDlgButton(kFilter, BST_CHECKED);
    Reload();
}

// The marks without placed bars go through the remove dialog; without such marks the user is told there
// is nothing to remove.
void CManagerDlg::onRemove()
{
    // The command works only while the marks node is expanded; otherwise the click has no effect.
    if (!tree.IsMarksNodeExpanded()) return;
    if (!tree.HasUnplacedMarks()) {
        CallMsgBoxByIdEx(m_hWnd, kTextNothingToRemove, MB_ICONWARNING, nullptr);
        return;
    }
    // The click comes in the host's module state: the dialog's template lies in this library's resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CRemoveDlg dialog(&tree, this);
    dialog.DoModal();
    // The dialog works on the tree itself, so the range shown in the summary is read from it
    // again.
    if (drawing.IsWindowVisible()) {
        int32_t first = 0, last = 0;
        tree.GetMarkRange(first, last);
        drawing.SetMarkRange(first, last);
    }
}

void CManagerDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// Runs the plug-in's property sheet for the marks. The button and the views' own access are off
// meanwhile, so that no second sheet opens from the message loop of the first. An empty list does
// nothing.
void CManagerDlg::changeProperties(const std::vector<int32_t>& marks)
{
    if (marks.empty()) return;
    CWnd* button = GetDlgItem(kProperties);
    // Tells OnSelectTreeItem not to switch the button back on while the sheet is open.
    busy = true;
    if (button) button->EnableWindow(FALSE);
    largeView.EnableProperties(false);
    for (CViewGL& view : quadViews) view.EnableProperties(false);
    try {
        // The plug-in gets a pointer into the caller's vector, which is good for the length of
        // this call.
        CModule::slotAs<ChangePropertiesFn>(plugin().ChangeProperties)(m_hWnd, marks.data(),
                                                                       static_cast<int32_t>(marks.size()));
    } catch (...) {
        // The sheet failed; the window goes on with its controls as before.
    }
    busy = false;
    // Looked up again, since GetDlgItem may return a temporary object that MFC discards during
    // idle processing while the sheet is open.
    if ((button = GetDlgItem(kProperties)) != nullptr) button->EnableWindow(TRUE);
    // Back to the state OnInitDialog chose: the views of a modal window offer no properties.
    largeView.EnableProperties(!modal);
    for (CViewGL& view : quadViews) view.EnableProperties(!modal);
}

// What is on display decides which marks are edited: the summary stands for all marks, the bar
// list for its selected rows, the segments and the four views for the mark selected in the tree.
void CManagerDlg::onProperties()
{
    int32_t mark = 0, subItem = -1;
    if (fourViews) {
        if (tree.GetSelectedMark(mark, subItem)) changeProperties({mark});
        return;
    }
    auto visible = [](CWnd& control) { return control.GetSafeHwnd() && control.IsWindowVisible(); };
    std::vector<int32_t> marks;
    if (visible(drawing) && tree.GetAllMarks(marks)) changeProperties(marks);
    // Emptied so that marks gathered for the drawing do not mix with the rows of the list.
    marks.clear();
    if (visible(bars) && bars.GetSelectedMarks(marks)) changeProperties(marks);
    if (visible(sections) && tree.GetSelectedMark(mark, subItem)) changeProperties({mark});
}

// The code -1 means the mark selected in the tree, -2 all marks, -3 the selected rows of the bar
// list; other values are taken as the mark itself. It arrives as the lParam of kPropertyRequest.
void CManagerDlg::EditProperties(int32_t code)
{
    std::vector<int32_t> marks;
    int32_t mark = 0, subItem = -1;
    if (code == -1) {
        if (!tree.GetSelectedMark(mark, subItem)) return;
        marks.push_back(mark);
    } else if (code == -2) {
        if (!tree.GetAllMarks(marks)) return;
    } else if (code == -3) {
        if (!bars.GetSelectedMarks(marks)) return;
    } else {
        marks.push_back(code);
    }
    changeProperties(marks);
}

namespace {
// One hook of the thread for the library's windows, kept while one of them is open.
HHOOK g_hook = nullptr;
// Counts the windows that use the hook, since a modeless and a modal one can be open together. The
// first installs it and the last removes it.
int g_hookUsers = 0;
}  // namespace

// The callback registered with the host for the modeless window; 1 tells it that the message was
// used up here. Exceptions must not travel into the host.
int32_t CManagerDlg::FilterMessage(void* message)
{
    try {
        return message && ItemApp().PreTranslateMessage(static_cast<MSG*>(message)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Gives this library's windows their turn at keyboard messages and message 0x401 when the loop
// that fetches them belongs to someone else and would not call their PreTranslateMessage.
LRESULT CManagerDlg::HookMessage(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only removed messages count: one that was merely peeked at stays in the queue and would be
    // handled twice.
    if (code >= 0 && wParam == PM_REMOVE && msg &&
        ((msg->message >= WM_KEYDOWN && msg->message <= 0x109) || msg->message == 0x401)) {
        bool handled = false;
        try {
            handled = ItemApp().PreTranslateMessage(msg) != FALSE;
        } catch (...) {
            handled = false;
        }
        if (handled) {
            // The hook cannot take a message out of the loop, so a handled one is turned into
            // WM_NULL, which has no effect when dispatched.
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

void CManagerDlg::hookMessages()
{
    if (!modal) {
        // Kept as a member because the filter is taken back through the same link. Without the
        // link or its function the window still has the hook.
        host.reset(new (std::nothrow) HostApiLink);
        if (host && host->RegisterFilterMsg) filterRegistered = host->RegisterFilterMsg(&CManagerDlg::FilterMessage) != 0;
    }
    if (g_hookUsers == 0) g_hook = SetWindowsHookExW(WH_GETMESSAGE, &CManagerDlg::HookMessage, nullptr, GetCurrentThreadId());
    // A hook that could not be set is not counted; hooked remembers whether this window holds a
    // share.
    if (g_hook) {
        ++g_hookUsers;
        hooked = true;
    }
}

// The flags are cleared along the way, so a second call neither removes the filter again nor
// lowers the count. The link is dropped only after it was used for the removal.
void CManagerDlg::unhookMessages()
{
    if (filterRegistered && host && host->RemoveFilterMsg) host->RemoveFilterMsg(&CManagerDlg::FilterMessage);
    filterRegistered = false;
    host.reset();
    if (hooked && --g_hookUsers == 0) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    hooked = false;
}

// The tools are rectangles of this window, not child windows, which is why PreTranslateMessage
// relays the mouse messages. The texts are asked for later through OnNotify. Without a tip window
// the dialog just works without tips.
void CManagerDlg::addTips()
{
    if (!tips.Create(this, TTS_ALWAYSTIP)) return;
    for (size_t i = 0; i < 6; ++i) {
        const RECT rect = controlRect(kTipButtons[i]);
        tips.AddTool(this, LPSTR_TEXTCALLBACKW, &rect, kFirstTip + i);
    }
    tips.Activate(TRUE);
}

BOOL CManagerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // A tool of a control's own window names the control; the window's tools name their button.
        int control = 0;
        if (request->uFlags & TTF_IDISHWND)
            control = ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
        else if (header->idFrom >= kFirstTip && header->idFrom < kFirstTip + 6)
            control = kTipButtons[header->idFrom - kFirstTip];
        for (size_t i = 0; i < 6; ++i) {
            if (kTipButtons[i] != control) continue;
            // Copied into the request's own buffer of 80 characters, so that the text still exists
            // when the tip is drawn after this call.
            SafeCopyText(LoadItemText(kTipTexts[i]), request->szText, 80);
            request->lpszText = request->szText;
            if (result) *result = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CManagerDlg::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    // The request is taken before it is dispatched, and only by the window it was posted to, as
    // both windows may be open. The menu goes first so that it does not stay open over the sheet.
    if (msg->message == kPropertyRequest && msg->hwnd == m_hWnd) {
        ItemApp().CloseMenuDialog();
        EditProperties(static_cast<int32_t>(msg->lParam));
        return TRUE;
    }
    const UINT m = msg->message;
    if (tips.GetSafeHwnd() && (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN ||
                               m == WM_RBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP)) {
        // The tools lie in this window's client area: a message of a child is relayed as this window's.
        MSG relayed = *msg;
        // The casts to short keep the sign: a captured mouse left of the window gives 0xFFFF,
        // which must become -1 and not 65535.
        POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        if (msg->hwnd != m_hWnd && ::IsChild(m_hWnd, msg->hwnd)) ::MapWindowPoints(msg->hwnd, m_hWnd, &point, 1);
        // Only the copy is changed; the original message goes on to its own window with its own
        // coordinates.
        relayed.hwnd = m_hWnd;
        relayed.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
        if (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) tips.RelayEvent(&relayed);
    }
    return CDialog::PreTranslateMessage(msg);
}

// A plain callback without a context argument, so it finds its window through the global. That is
// the modeless one, since the modal window hides the select button.
void CManagerDlg::onPickedMark(int32_t mark)
{
    if (CManagerDlg* window = ModelessWindow()) window->bars.SelectMarkRow(mark);
}

// The window steps aside for the pick in the drawing and comes back as it was; its close command is off
// meanwhile, so that the prompt cannot outlive the window.
void CManagerDlg::onSelect()
{
    // Read before minimizing; afterwards it would report the minimized state and the maximized one
    // would be lost.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    const bool wasMaximized = placement.showCmd == SW_SHOWMAXIMIZED;
    HMENU system = ::GetSystemMenu(m_hWnd, FALSE);
    if (system) ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    ShowWindow(SW_MINIMIZE);
    // The pick takes place in the drawing, so the owner gets the keyboard.
    if (CWnd* owner = GetOwner()) owner->SetFocus();
    const int32_t kind = tree.GetSelectedKind();
    // With the four views or a mark node one bar is picked and selected in the tree. With the list
    // node several are picked and selected as rows.
    bool pickOne = fourViews != 0 || kind == 4 || kind == 5;
    if (pickOne) {
        int32_t mark = 0;
        if (CModule::slotAs<SelBarFn>(plugin().SelBar)(&mark)) tree.SelectMark(mark);
        ShowWindow(fourViews || !wasMaximized ? SW_RESTORE : SW_SHOWMAXIMIZED);
        tree.SetFocus();
    } else if (kind == 1) {
        // The picks arrive one by one through onPickedMark during the call and alter the
        // selection, so it is saved first and put back if the pick fails.
        bars.SaveSelection();
        if (!CModule::slotAs<SelBarsFn>(plugin().SelBars)(&CManagerDlg::onPickedMark)) bars.RestoreSelection();
        ShowWindow(wasMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
        bars.SetFocus();
        bars.FocusFirstSelected();
    } else {
        ShowWindow(wasMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
    }
    if ((system = ::GetSystemMenu(m_hWnd, FALSE)) != nullptr) ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

// The plug-in reports whether more steps remain. Starting from false, the button goes off if
// nothing is reported.
void CManagerDlg::onUndo()
{
    bool more = false;
    CModule::slotAs<UndoRecordFn>(plugin().UndoRecord)(&more);
    if (CWnd* undo = GetDlgItem(kUndo)) undo->EnableWindow(more ? TRUE : FALSE);
}

// Only the modal window has a result. In the modeless one Enter can still lead here, and the
// return keeps the base class from hiding the window.
void CManagerDlg::OnOK()
{
    if (!modal) return;
    if (resultBuffer && resultLength > 0) {
        const bool barsShown = bars.GetSafeHwnd() && bars.IsWindowVisible();
        int32_t mark = 0, subItem = -1;
        // The visible control is the source: the text of the first selected row in the list,
        // otherwise the number of the mark selected in the tree. Without either, the buffer keeps
        // the caller's text.
        if (barsShown) {
            const int row = bars.GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0) SafeCopyText(bars.GetItemText(row, 0), resultBuffer, static_cast<size_t>(resultLength));
        } else if (tree.GetSelectedMark(mark, subItem)) {
            SafeCopyText(win::utf8ToUtf16(std::to_string(mark)).c_str(), resultBuffer, static_cast<size_t>(resultLength));
        }
    }
    SavePlacement();
    EndDialog(IDOK);
}

// The modal window ends itself. The modeless one asks the plug-in to close it and leaves out the
// base call, whose EndDialog would only hide the window and not destroy it.
void CManagerDlg::OnCancel()
{
    if (modal) {
        EndDialog(IDCANCEL);
        return;
    }
    if (filterRegistered && host && host->RemoveFilterMsg) host->RemoveFilterMsg(&CManagerDlg::FilterMessage);
    filterRegistered = false;
    CWnd* owner = GetOwner();
    // A disabled owner means that the host is inside a modal dialog and cannot take the command,
    // so the user is told and the window stays.
    if (owner && !owner->IsWindowEnabled()) {
        CallMsgBoxByIdEx(m_hWnd, kTextHostModal, MB_ICONINFORMATION, nullptr);
        return;
    }
    SendHostCommand(u"YlRcShutdownManager");
}

void CManagerDlg::OnDestroy()
{
    // The menu dialog is owned by this window and goes with it.
    ItemApp().CloseMenuDialog();
    unhookMessages();
    // At WM_DESTROY the child controls still exist, so their columns can be read; in PostNcDestroy
    // it would be too late.
    bars.StoreColumns();
    drawing.StoreColumns();
    sections.StoreColumns();
    CDialog::OnDestroy();
}

// The last call the window gets. A modeless object was made with new and deletes itself here, so
// nothing may touch its members afterwards; the modal one belongs to the unique_ptr of
// ModalManagerDlg.
void CManagerDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (!modal) {
        if (ModelessWindow() == this) ModelessWindow() = nullptr;
        delete this;
    }
}

// Called by OnUpdateMark after the tree has taken in the row. It redraws as little as possible, so
// that the page does not jump while the user works in the drawing.
void CManagerDlg::onUpdateQuad(const ItemRowData& row)
{
    const int32_t kind = tree.GetSelectedKind();
    if (kind == 1) {
        bars.UpdateBar(row);
        // The page is redrawn if it shows the mark or has a free view that a new mark might take.
        // With marks 3, 4, 5 and 6 shown, an update of 9 leaves the pictures and only looks up the
        // rows again.
        bool any = false, mineOrEmpty = false;
        for (CViewGL& view : quadViews) {
            any = any || view.GetMark() > 0;
            mineOrEmpty = mineOrEmpty || view.GetMark() == row.mark || view.GetMark() <= 0;
        }
        if (!any) ShowListQuad(0);
        else if (mineOrEmpty) ShowListQuad(firstRow);
        else {
            // The shown marks stay; their rows may have moved with the update.
            firstRow = lastRow = bars.FindRow(quadViews[0].GetMark());
            for (int i = 1; i < 4; ++i)
                if (quadViews[i].GetMark() > 0) lastRow = bars.FindRow(quadViews[i].GetMark());
            enableControl(kPrevious, firstRow > 0);
            enableControl(kNext, lastRow >= 0 && lastRow + 1 < bars.GetItemCount());
        }
    }
    else if (kind == 4 || kind == 5) {
        // The large view is hidden behind the four views but kept current, so that switching back
        // shows the new shape.
        if (largeView.GetMark() == row.mark) {
            if (!sections.FillSegments(row.mark, -1)) return;
            if (!largeView.ShowMark(row.mark)) return;
            ShowMarkInfo(row.mark);
        }
        int last = -1;
        bool full = true;
        for (int i = 0; i < 4; ++i) {
            if (quadViews[i].GetMark() == row.mark) last = i;
            full = full && quadViews[i].GetMark() > 0;
        }
        // Three cases: a shown mark is redrawn in its view; with four others shown only Next can
        // change, as a sibling may have been added; with a view free the page is filled again to
        // take in a new mark.
        if (last >= 0) quadViews[last].ShowMark(row.mark);
        else if (full) enableControl(kNext, lastItem && tree.GetNextSiblingItem(lastItem));
        else ReloadTreeQuad();
    }
}

void CManagerDlg::onRemoveQuad(int32_t mark)
{
    const int32_t kind = tree.GetSelectedKind();
    if (kind == 1) {
        // The row is looked up before the removal, since it cannot be found afterwards.
        const int r = bars.FindRow(mark);
        tree.RemoveMark(mark);
        bars.RemoveBar(mark);
        if (r < 0) return;
        // Rows above the page move it up by one: with rows 4 to 7 shown, removing row 2 makes
        // firstRow 3, and rows 3 to 6 are the same marks as before. Removing row 5 keeps the start
        // and lets the next row move in.
        if (r < firstRow) --firstRow;
        if (r <= lastRow) ShowListQuad(firstRow);
        else if (r == lastRow + 1) enableControl(kNext, false);
        return;
    }
    if (kind != 4 && kind != 5) return;
    // Both are view numbers from 1, with 0 for none: k shows the mark to be removed, h is the
    // highlighted one.
    int k = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
        if (quadViews[i].GetMark() == mark) k = i + 1;
        if (quadViews[i].isHighlighted()) h = i + 1;
    }
    // The item and its neighbours must be found while the tree still has them.
    HTREEITEM removed = tree.FindMark(mark);
    // The ranges never keep an item the tree is about to delete.
    if (removed && removed == firstItem) {
        HTREEITEM next = tree.GetNextSiblingItem(removed);
        firstItem = next ? next : tree.GetPrevSiblingItem(removed);
    }
    if (removed && removed == lastItem) {
        HTREEITEM before = tree.GetPrevSiblingItem(removed);
        lastItem = before ? before : tree.GetNextSiblingItem(removed);
    }
    // The mark is not on the page, so the pictures stay and only the neighbours beyond its ends
    // may have changed.
    if (k == 0) {
        tree.RemoveMark(mark);
        enableControl(kPrevious, firstItem && tree.GetPrevSiblingItem(firstItem));
        enableControl(kNext, lastItem && tree.GetNextSiblingItem(lastItem));
        return;
    }
    HTREEITEM selected = tree.GetSelectedItem();
    if (selected && tree.GetSelectedKind() == 5) selected = tree.GetParentItem(selected);
    if (!selected || !removed) return;
    // The selected mark itself goes: the page is dropped before the tree deletes the item, so that
    // neither end of it names a deleted item.
    if (selected == removed) {
        ShowTreeQuad(nullptr);
        tree.RemoveMark(mark);
        return;
    }
    tree.RemoveMark(mark);
    // A view before the highlighted one falls empty, so the page starts anew at the selected mark.
    // The null call clears the views first; otherwise ShowTreeQuad would find the mark still shown
    // and keep the old page.
    if (k < h) {
        ShowTreeQuad(nullptr);
        ShowTreeQuad(selected);
    }
    else {
        ReloadTreeQuad();
    }
}

// The tree comes first, because the range, the counts and the selected mark are read from it
// below. Hidden controls are passed over; OnSelectTreeItem fills them when their node is selected.
void CManagerDlg::OnUpdateMark(const ItemRowData& row)
{
    tree.UpdateMark(row);
    if (fourViews) {
        onUpdateQuad(row);
        return;
    }
    if (drawing.IsWindowVisible()) {
        int32_t first = 0, last = 0, placed = 0, notPlaced = 0;
        tree.GetMarkRange(first, last);
        tree.CountMarks(placed, notPlaced);
        drawing.SetMarkRange(first, last);
        drawing.SetPlacedCounts(placed, notPlaced);
    }
    if (bars.IsWindowVisible()) bars.UpdateBar(row);
    int32_t mark = 0, subItem = -1;
    // The segments and the large view belong to one mark, so updates of other marks leave them
    // alone.
    if (sections.IsWindowVisible() && tree.GetSelectedMark(mark, subItem) && mark == row.mark) {
        if (!sections.FillSegments(mark, subItem)) return;
        if (!largeView.ShowMark(mark)) return;
        ShowMarkInfo(mark);
    }
}

void CManagerDlg::OnRemoveMark(int32_t mark)
{
    // onRemoveQuad removes the mark from the tree itself, as it must read the neighbours
    // beforehand.
    if (fourViews) {
        onRemoveQuad(mark);
        return;
    }
    tree.RemoveMark(mark);
    if (drawing.IsWindowVisible()) {
        int32_t first = 0, last = 0, placed = 0, notPlaced = 0;
        tree.GetMarkRange(first, last);
        tree.CountMarks(placed, notPlaced);
        drawing.SetMarkRange(first, last);
        drawing.SetPlacedCounts(placed, notPlaced);
    }
    if (bars.IsWindowVisible()) bars.RemoveBar(mark);
}

void CManagerDlg::OnRenameMark(int32_t oldMark, int32_t newMark)
{
    if (fourViews) return;
    tree.RenameMark(oldMark, newMark);
    if (drawing.IsWindowVisible()) {
        int32_t first = 0, last = 0;
        tree.GetMarkRange(first, last);
        drawing.SetMarkRange(first, last);
    }
    if (bars.IsWindowVisible()) bars.RenameBar(oldMark, newMark);
    // A rename gives the user a step to take back. The modal window hides its undo button, so it
    // is left out.
    if (!modal)
        if (CWnd* undo = GetDlgItem(kUndo)) undo->EnableWindow(TRUE);
}

void CManagerDlg::OnChangeDwg(bool reload)
{
    tree.DeleteAllItems();
    drawing.DeleteAllItems();
    bars.DeleteAllItems();
    sections.DeleteAllItems();
    largeView.Clear();
    ClearQuad();
    // The handles in firstItem and lastItem became invalid when the tree was emptied.
    resetRanges();
    if (reload) {
        // The filter is applied again before the refill, so that the marks of the new drawing are
        // tested against it.
        CSheetFilter(this).ApplySavedFilter();
        Reload();
    }
    if (CWnd* undo = GetDlgItem(kUndo)) undo->EnableWindow(FALSE);
}

void CManagerDlg::OnChangeDwgName(const char16_t* name) { tree.SetDrawingName(name); }

// Gives the rectangle in client coordinates, the ones place takes. A missing control gives an
// empty rectangle, which the layout treats as having no size.
RECT CManagerDlg::controlRect(int id) const
{
    RECT r{};
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

// Negative sizes, which arise when the window is smaller than the fixed parts, are raised to 0.
void CManagerDlg::place(int id, int x, int y, int width, int height)
{
    if (CWnd* control = GetDlgItem(id)) control->MoveWindow(x, y, std::max(0, width), std::max(0, height), TRUE);
}

namespace {
int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }
}  // namespace

// The four small views from (x, y), each width by height, 6 apart, and the paging buttons below them.
void CManagerDlg::placeViews(int x, int y, int width, int height, int buttonsTop, int buttonHeight)
{
    place(2115, x, y, width, height);
    place(2116, x + width + 6, y, width, height);
    place(2117, x, y + height + 6, width, height);
    place(2118, x + width + 6, y + height + 6, width, height);
    place(kPrevious, x, buttonsTop, width, buttonHeight);
    place(kNext, x + width + 6, buttonsTop, width, buttonHeight);
}

// Runs once from OnInitDialog and turns the template's positions into the working layout.
// Rectangles are read before the controls they belong to are moved; later changes go through
// OnSize and DragSplitter.
void CManagerDlg::ArrangeControls()
{
    RECT f{};
    GetClientRect(&f);
    const RECT t = controlRect(kTree), d = controlRect(kDrawing), sel = controlRect(kSelect), p = controlRect(kPrevious);
    place(kTree, f.left + 6, t.top, widthOf(t), f.bottom - 6 - t.top);
    // With a client width of 800 and a tree 200 wide, the right side starts at 212 and is 582
    // wide, ending 6 before the edge. The controls that share this area lie on top of each other.
    const int x1 = f.left + 6 + widthOf(t) + 6, y1 = d.top, w = f.right - 6 - x1, h = f.bottom - 6 - y1;
    place(kDrawing, x1, y1, w, h);
    place(kBars, x1, y1, w, h);
    place(kSections, x1, y1, w, h / 2 - 6);
    place(kLargeView, x1, y1 + h / 2, w, f.bottom - 6 - (y1 + h / 2));
    place(kSelect, f.right - 6 - widthOf(sel), sel.top, widthOf(sel), heightOf(sel));
    // With a client area of 800 by 600, x1 212, y1 40 and buttons 24 high, each view is 288 by
    // 259: the second column ends at 794, the lower row at 564, and the buttons follow at 570.
    const int vw = (f.right - x1 - 12) / 2, vh = (f.bottom - y1 - 18 - heightOf(p)) / 2;
    placeViews(x1, y1, vw, vh, f.bottom - heightOf(p) - 6, heightOf(p));
    const RECT info = controlRect(kInfo);
    place(kInfo, x1, info.top, w, heightOf(info));
    if (!modal) return;
    // The modal window: OK and Cancel in one row below, centred, the window grown by their height; the
    // four-view, filter and filter-sheet buttons take the places of the hidden undo, four-view and remove.
    const RECT ok = controlRect(IDOK), cancel = controlRect(IDCANCEL);
    const int row = widthOf(ok) + widthOf(cancel) + 6;
    const int x = f.left + (f.right - f.left) / 2 - row / 2;
    // This lies just below the client area until the window is grown at the end of the method.
    place(IDOK, x, f.bottom, widthOf(ok), heightOf(ok));
    place(IDCANCEL, x + widthOf(ok) + 6, f.bottom, widthOf(cancel), heightOf(cancel));
    // All three are read before the first move, because each button takes the place another one
    // leaves.
    const RECT undo = controlRect(kUndo), four = controlRect(kFourViews), remove = controlRect(kRemove);
    place(kFourViews, undo.left, undo.top, widthOf(four), heightOf(four));
    place(kFilter, four.left, four.top, widthOf(controlRect(kFilter)), heightOf(controlRect(kFilter)));
    place(kFilterSheet, remove.left, remove.top, widthOf(controlRect(kFilterSheet)), heightOf(controlRect(kFilterSheet)));
    RECT window{};
    GetWindowRect(&window);
    // The added height is the one OnSize takes off again for the OK row, so both put the row in
    // the same place.
    MoveWindow(window.left, window.top, widthOf(window), heightOf(window) + heightOf(ok) + 6, FALSE);
}

void CManagerDlg::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    constexpr UINT kMinimized = 1;  // SIZE_MINIMIZED
    // WM_SIZE can arrive before the data exchange has bound the tree, and a minimized window has
    // no client area to lay out; the positions must not collapse then, as the next call starts
    // from them.
    if (type == kMinimized || !tree.GetSafeHwnd()) return;
    RECT f{};
    GetClientRect(&f);
    // The lower limit for the content, 6 above the edge; the modal window moves it up further by
    // the OK row.
    int b = f.bottom - 6;
    if (modal) {
        const RECT ok = controlRect(IDOK), cancel = controlRect(IDCANCEL);
        const int row = widthOf(ok) + widthOf(cancel) + 6;
        const int x = f.left + (f.right - f.left) / 2 - row / 2, y = f.bottom - (heightOf(ok) + 6);
        place(IDOK, x, y, widthOf(ok), heightOf(ok));
        place(IDCANCEL, x + widthOf(ok) + 6, y, widthOf(cancel), heightOf(cancel));
        b -= heightOf(ok) + 6;
    }
    // Left and top positions are taken from the controls as they stand, so a dragged splitter
    // keeps its place: the tree keeps its width and the right side takes up the change.
    const RECT t = controlRect(kTree), l = controlRect(kBars);
    place(kTree, t.left, t.top, widthOf(t), std::max(0, b - static_cast<int>(t.top)));
    const int w = std::max(0, static_cast<int>(f.right - l.left - 6)), h = std::max(0, b - static_cast<int>(l.top));
    const int hs = std::max(0, h / 2 - 6);
    place(kDrawing, l.left, l.top, w, h);
    place(kBars, l.left, l.top, w, h);
    place(kSections, l.left, l.top, w, hs);
    const int y = l.top + hs + 6;
    place(kLargeView, l.left, y, w, std::max(0, b - y));
    const RECT info = controlRect(kInfo);
    place(kInfo, info.left, info.top, w, heightOf(info));
    // In a low window the line would run past the lower limit, so it is hidden until there is
    // room.
    if (CWnd* line = GetDlgItem(kInfo)) line->ShowWindow(info.bottom < b ? SW_SHOW : SW_HIDE);
    const RECT p = controlRect(kPrevious);
    const int vw = std::max(0, static_cast<int>(f.right - l.left - 12)) / 2;
    // Here b already lies 6 above the edge, so 12 stands where ArrangeControls has 18: for a
    // height of 600, top 40 and buttons 24 high, both give 259.
    const int vh = std::max(0, b - static_cast<int>(l.top) - 12 - heightOf(p)) / 2;
    placeViews(l.left, l.top, vw, vh, b - heightOf(p), heightOf(p));
    if (!modal) {
        const RECT sel = controlRect(kSelect), sheet = controlRect(kFilterSheet);
        const int x = f.right - 6 - widthOf(sel);
        place(kSelect, x, sel.top, widthOf(sel), heightOf(sel));
        // The button follows the right edge and is hidden once it would cover the filter-sheet
        // button.
        if (CWnd* select = GetDlgItem(kSelect)) select->ShowWindow(sheet.right > x ? SW_HIDE : SW_SHOW);
    }
}

// Moves the gap between the tree and the right side to the mouse position x and lays out both
// sides around it, leaving the heights to the current client area.
void CManagerDlg::DragSplitter(int x)
{
    RECT f{};
    GetClientRect(&f);
    int b = f.bottom;
    if (modal) b -= heightOf(controlRect(IDOK)) + 6;
    const RECT t = controlRect(kTree), l = controlRect(kBars), p = controlRect(kPrevious), info = controlRect(kInfo);
    // The gap is 6 wide with the mouse in its middle: x 209 with the tree at 6 gives width 200, so
    // the tree ends at 206 and the right side starts at 212.
    int width = x - 3 - t.left;
    // Near the left edge the tree folds to width 0; beyond the right edge it is held inside the
    // window.
    if (x < f.left + 9) width = 0;
    else if (x > f.right - 6) width = f.right - 6 - t.left;
    place(kTree, t.left, t.top, width, b - 6 - t.top);
    const int x1 = f.left + width + 12, w = std::max(0, static_cast<int>(f.right - x1 - 6)), h = b - 6 - l.top;
    place(kDrawing, x1, l.top, w, h);
    place(kBars, x1, l.top, w, h);
    place(kSections, x1, l.top, w, h / 2 - 6);
    place(kLargeView, x1, l.top + h / 2, w, b - 6 - (l.top + h / 2));
    place(kInfo, x1, info.top, w, heightOf(info));
    const int vw = std::max(0, static_cast<int>(f.right - x1 - 12)) / 2, vh = (b - static_cast<int>(l.top) - heightOf(p) - 18) / 2;
    placeViews(x1, l.top, vw, vh, b - heightOf(p) - 6, heightOf(p));
}

// The gap belongs to the dialog itself, so a press there arrives here. The bar list's rectangle
// stands for the whole right side, as it is placed there even while hidden.
void CManagerDlg::OnLButtonDown(UINT flags, CPoint point)
{
    const RECT t = controlRect(kTree), l = controlRect(kBars);
    if (point.x >= t.right && point.x <= l.left && point.y >= l.top && point.y <= l.bottom) {
        previousCapture = ::GetCapture();
        // The capture keeps the moves coming while the mouse is over a child control or outside
        // the window; the former holder is remembered for OnLButtonUp.
        SetCapture();
        if (splitterCursor) SetCursor(splitterCursor);
        splitting = true;
        return;
    }
    CDialog::OnLButtonDown(flags, point);
}

void CManagerDlg::OnMouseMove(UINT flags, CPoint point)
{
    if (splitting) {
        DragSplitter(point.x);
        return;
    }
    const RECT t = controlRect(kTree), l = controlRect(kBars);
    const bool over = point.x >= t.right && point.x <= l.left && point.y >= l.top && point.y <= l.bottom;
    // The cursor shows where a drag can begin and turns back into the arrow once the mouse leaves
    // the gap.
    if (HCURSOR cursor = over ? splitterCursor : arrowCursor) SetCursor(cursor);
    CDialog::OnMouseMove(flags, point);
}

void CManagerDlg::OnLButtonUp(UINT flags, CPoint point)
{
    if (!splitting) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    splitting = false;
    ReleaseCapture();
    // Hands the capture back to the window that held it before the drag.
    if (previousCapture) ::SetCapture(previousCapture);
    previousCapture = nullptr;
    if (arrowCursor) SetCursor(arrowCursor);
}
