/*
 * Lets the user choose which elements and layers are taken and correct the element counts.
 * RunElemLayerTable copies the caller's counts and flags, lays the remembered choice over them for
 * modes 0 and 1, and runs the dialog on the copies. While it is open, the yes/no states live in
 * two arrays reached through each row's item data, and edited counts live as cell text. OnOK
 * gathers both into the copies, and after that the caller's arrays are updated and the choice is
 * remembered.
 */
#include "ElemLayerDlg.h"

#include <algorithm>
#include <cstdio>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "TablesDLL.h"
#include "TzRegistry.h"
#include "sds.h"
#include "ui/commctl.h"
#include "win/module.h"

namespace {

constexpr int kSelectElements = 1001, kSelectLayers = 1005, kIncludeOverwritten = 1023, kHelp = 9;
constexpr int kElementList = 1109, kLayerList = 1133;
constexpr int kYesText = 5732, kNoText = 5733, kNameHeading = 5738, kTakenHeading = 5739, kCountHeading = 5741;
constexpr int kHelpTopic = 102, kTableIcon = 135;
constexpr const char16_t* kSection = u"TABLE_ELEMLAYER";
constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
// At most 99 names are kept, SelLayer00 to SelLayer98, so the empty end mark still fits two digits
// as SelLayer99.
constexpr int kStoredLayers = 99;
constexpr int kCountEditor = 1099, kCountColumn = 2;
// One unit in the last of the three decimals that formatCount prints, so an accepted count does
// not show as 0.000.
constexpr double kSmallestCount = 0.001;

// A count typed or shown in a cell; false for no number.
bool readCount(const CString& text, double& value)
{
    char narrow[64] = {};
    int n = 0;
    // Text past 63 characters is dropped; the zero-filled buffer keeps its last byte as the
    // terminator.
    for (const char16_t* c = text.GetString(); *c && n < 63; ++c) narrow[n++] = static_cast<char>(*c);
    // Only a leading number is needed: "2.5 x" gives 2.5, while "x" or an empty text gives false
    // and leaves value alone.
    return std::sscanf(narrow, "%lf", &value) == 1;
}

// Pads to two digits, so 7 gives SelLayer07. Reader and writer both build their names here and
// must go on agreeing.
std::u16string layerValueName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "SelLayer%.2d", n);
    return std::u16string(name, name + std::char_traits<char>::length(name));
}

// Rounds to three decimals: 1.23456 becomes 1.235. OnOK reads the cell text back, so this is also
// the precision of the counts handed on.
std::u16string formatCount(double count)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", count);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Other modes start from the caller's values alone and store nothing.
bool remembers(int32_t mode) { return mode == 0 || mode == 1; }

// The last choice for a new table or scheme: the switches, and the taken layers by name (case counts).
void readChoice(uint8_t* selectElements, uint8_t* selectLayers, uint8_t* includeOverwritten,
                const OdArray<OdString>& layers, OdArray<int32_t>& layerFlags)
{
    TzRegistry registry(0, kRegistryLibrary);
    // Without a stored section the caller's switches and flags stay as they came. The same goes
    // for each single switch that cannot be read.
    if (!registry.testTzKey(kSection, nullptr) || !registry.openTzKey(kSection, nullptr)) return;
    DWORD value = 0;
    if (registry.GetTzDword && registry.GetTzDword(u"SelElem", &value)) *selectElements = value != 0;
    if (registry.GetTzDword && registry.GetTzDword(u"SelLayer", &value)) *selectLayers = value != 0;
    if (registry.GetTzDword && registry.GetTzDword(u"IncOver", &value)) *includeOverwritten = value != 0;
    // Tested after the stored switch was read: with layers off the caller's flags survive, with
    // layers on they are cleared and only stored names set them again.
    if (*selectLayers && registry.GetTzString) {
        for (int32_t& f : layerFlags) f = 0;
        for (int n = 0; n < kStoredLayers; ++n) {
            char16_t name[100] = {};
            // The first missing or empty name ends the list, so names left behind it by a longer
            // earlier list are not picked up.
            if (!registry.GetTzString(layerValueName(n).c_str(), name, 100) || !name[0]) break;
            // A stored name that matches none of the present layers sets nothing.
            for (unsigned i = 0; i < layers.size() && i < layerFlags.size(); ++i)
                if (layers[i] == name) {
                    layerFlags[i] = 1;
                    break;
                }
        }
    }
    registry.CloseTzKey();
}

void writeChoice(uint8_t selectElements, uint8_t selectLayers, uint8_t includeOverwritten,
                 const OdArray<OdString>& layers, const OdArray<int32_t>& layerFlags)
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.openTzKey(kSection, nullptr)) return;
    DWORD values[3] = {selectElements, selectLayers, includeOverwritten};
    if (registry.SetTzDword) {
        registry.SetTzDword(u"SelElem", &values[0]);
        registry.SetTzDword(u"SelLayer", &values[1]);
        registry.SetTzDword(u"IncOver", &values[2]);
    }
    // Counts the names written, not the layers passed, so the numbering has no gaps: flags 0, 1, 1
    // fill SelLayer00 and SelLayer01, and the end mark goes to SelLayer02.
    int n = 0;
    if (selectLayers && registry.SetTzString)
        for (unsigned i = 0; i < layers.size() && i < layerFlags.size() && n < kStoredLayers; ++i)
            if (layerFlags[i]) registry.SetTzString(layerValueName(n++).c_str(), layers[i].c_str());
    // With layer selection off n is still 0, so the end mark lands on SelLayer00 and the
    // remembered list becomes empty.
    if (registry.SetTzString) registry.SetTzString(layerValueName(n).c_str(), u"");
    registry.CloseTzKey();
}

}  // namespace

BEGIN_MESSAGE_MAP(ElemLayerList, CListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void ElemLayerList::OnLButtonDown(UINT flags, CPoint point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    // Fills in row and column; a press outside the rows leaves iItem at -1 and gets the normal
    // handling.
    SubItemHitTest(&hit);
    // A click on the yes/no cell of a selected row is swallowed: the selection stays for the next one.
    if (m_dialog && hit.iItem >= 0 && hit.iSubItem == 1 && !(flags & (MK_CONTROL | MK_SHIFT)) &&
        m_dialog->toggleSelected(*this, hit.iItem))
        return;
    // The control answers a press it receives with NM_CLICK, on which the dialog toggles the row.
    // A swallowed press must not come here too, or the clicked row would flip twice.
    CListCtrl::OnLButtonDown(flags, point);
}

BEGIN_MESSAGE_MAP(ElemLayerDlg, CDialog)
ON_BN_CLICKED(kSelectElements, OnSelectElements)
ON_BN_CLICKED(kSelectLayers, OnSelectLayers)
ON_BN_CLICKED(kHelp, OnHelp)
ON_NOTIFY(NM_CLICK, kElementList, OnElementClick)
ON_NOTIFY(NM_CLICK, kLayerList, OnLayerClick)
ON_NOTIFY(LVN_COLUMNCLICK, kElementList, OnElementColumnClick)
ON_NOTIFY(LVN_COLUMNCLICK, kLayerList, OnLayerColumnClick)
ON_MESSAGE(kTableEnter, OnEditorEnter)
ON_MESSAGE(kTableEscape, OnEditorEscape)
ON_MESSAGE(kTableFocusLost, OnEditorFocusLost)
END_MESSAGE_MAP()

ElemLayerDlg::ElemLayerDlg(CWnd* parent, OdArray<OdString>* names, OdArray<double>* counts, OdArray<int32_t>* flags,
                           OdArray<OdString>* layers, OdArray<int32_t>* layerFlags, int32_t mode)
    : CDialog(IDD, parent), m_names(names), m_counts(counts), m_flags(flags), m_layers(layers),
      m_layerFlags(layerFlags), m_mode(mode)
{
    // The lists reach toggleSelected through this pointer. They are members of the dialog, so it
    // cannot outlive its target.
    m_elements.m_dialog = this;
    m_layerList.m_dialog = this;
}

ElemLayerDlg::~ElemLayerDlg() = default;

void ElemLayerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kElementList, m_elements);
    DDX_Control(dx, kLayerList, m_layerList);
    DDX_Check(dx, kSelectElements, m_selectElements);
    DDX_Check(dx, kSelectLayers, m_selectLayers);
    DDX_Check(dx, kIncludeOverwritten, m_includeOverwritten);
}

BOOL ElemLayerDlg::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the list members to their
    // controls. List calls made earlier would have no window to work on.
    CDialog::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kTableIcon))) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    // Both words must be loaded before the first setTaken, which writes them into the cells.
    m_yes = LoadDbText(kYesText);
    m_no = LoadDbText(kNoText);
    CRect client;
    m_elements.GetClientRect(&client);
    m_elements.InsertColumn(0, LoadDbText(kNameHeading).c_str(), LVCFMT_LEFT, client.Width() / 3);
    m_elements.InsertColumn(1, LoadDbText(kTakenHeading).c_str(), LVCFMT_LEFT, client.Width() / 5);
    m_elements.InsertColumn(2, LoadDbText(kCountHeading).c_str(), LVCFMT_LEFT, client.Width() / 5);
    // Rows and states follow the shorter array: 5 names with 4 counts give 4 rows and 4 states.
    m_elementsTaken.assign(std::min(m_names->size(), m_counts->size()), 1);
    for (unsigned i = 0; i < m_names->size() && i < m_counts->size(); ++i) {
        const int row = m_elements.InsertItem(static_cast<int>(i), (*m_names)[i].c_str());
        // Ties the row to its array index. It has to precede setTaken, which finds the state
        // through it.
        m_elements.SetItemData(row, i);
        // An element without a flag of its own starts as taken.
        setTaken(m_elements, row, i >= m_flags->size() || (*m_flags)[i]);
        m_elements.SetItemText(row, 2, formatCount((*m_counts)[i]).c_str());
    }
    m_layerList.GetClientRect(&client);
    m_layerList.InsertColumn(0, u"", LVCFMT_LEFT, client.Width() / 3);
    m_layerList.InsertColumn(1, LoadDbText(kTakenHeading).c_str(), LVCFMT_LEFT, client.Width() / 5);
    m_layersTaken.assign(m_layers->size(), 1);
    for (unsigned i = 0; i < m_layers->size(); ++i) {
        const int row = m_layerList.InsertItem(static_cast<int>(i), (*m_layers)[i].c_str());
        m_layerList.SetItemData(row, i);
        // As with the elements, a layer past the end of the flags starts as taken.
        setTaken(m_layerList, row, i >= m_layerFlags->size() || (*m_layerFlags)[i]);
    }
    enableLists();
    // A scheme counts every mark as it is: the overwritten counts are a table's matter.
    if (m_mode == 1 || m_mode == 3)
        if (CWnd* over = GetDlgItem(kIncludeOverwritten)) over->ShowWindow(SW_HIDE);
    return TRUE;
}

// Works from the switch members, so they must be current when it is called. The overwritten switch
// is usable only together with the layer list.
void ElemLayerDlg::enableLists()
{
    m_elements.EnableWindow(m_selectElements != 0);
    m_layerList.EnableWindow(m_selectLayers != 0);
    if (CWnd* over = GetDlgItem(kIncludeOverwritten)) over->EnableWindow(m_selectLayers != 0);
}

void ElemLayerDlg::OnSelectElements()
{
    // Brings the new check state into the member that enableLists reads.
    UpdateData(TRUE);
    enableLists();
}

void ElemLayerDlg::OnSelectLayers()
{
    UpdateData(TRUE);
    enableLists();
}

void ElemLayerDlg::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// Tells the lists apart by address; whatever is not the element list is treated as the layer list.
std::vector<uint8_t>& ElemLayerDlg::takenOf(CListCtrl& list)
{
    return &list == &m_elements ? m_elementsTaken : m_layersTaken;
}

bool ElemLayerDlg::taken(CListCtrl& list, int row)
{
    const std::vector<uint8_t>& states = takenOf(list);
    const DWORD_PTR index = list.GetItemData(row);
    // An index without a state counts as taken, in line with the defaults used when the rows are
    // filled.
    return index >= states.size() || states[index];
}

// Changes the stored state and the visible word together, so that the cell cannot disagree with
// what readFlags later collects.
void ElemLayerDlg::setTaken(CListCtrl& list, int row, bool taken)
{
    std::vector<uint8_t>& states = takenOf(list);
    const DWORD_PTR index = list.GetItemData(row);
    if (index < states.size()) states[index] = taken;
    list.SetItemText(row, 1, (taken ? m_yes : m_no).c_str());
}

void ElemLayerDlg::toggle(CListCtrl& list, int row)
{
    // A click below the last row arrives with row -1 and must change nothing.
    if (row < 0 || row >= list.GetItemCount()) return;
    setTaken(list, row, !taken(list, row));
}

// Gives all selected rows the opposite of the clicked row's state instead of flipping each one.
// With yes, no, yes selected and the first clicked, all three become no. False means the row was
// not selected and the press should be handled normally.
bool ElemLayerDlg::toggleSelected(CListCtrl& list, int row)
{
    if (row < 0 || row >= list.GetItemCount() || !(list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return false;
    const bool now = !taken(list, row);
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) setTaken(list, i, now);
    return true;
}

void ElemLayerDlg::editCount(int row)
{
    // Only one editor exists at a time, so a count still open in another cell is committed before
    // its editor is replaced.
    if (m_editor) commitCount();
    CRect cell;
    if (row < 0 || row >= m_elements.GetItemCount() || !m_elements.GetSubItemRect(row, kCountColumn, LVIR_BOUNDS, cell))
        return;
    m_editor = std::make_unique<TZEditEnter>();
    // The cell rectangle is in the list's client coordinates, so the editor has to be a child of
    // the list. On failure the pointer is cleared, because a set m_editor means that a cell is
    // being edited.
    if (!m_editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, &m_elements, kCountEditor)) {
        m_editor.reset();
        return;
    }
    m_editedRow = row;
    m_editor->SetFont(m_elements.GetFont());
    m_editor->SetWindowText(m_elements.GetItemText(row, kCountColumn));
    m_editor->SetFocus();
    // Selects the whole text, so typing replaces the old count.
    m_editor->SetSel(0, -1);
}

// Writes only to the cell, never to m_counts: "1.5" shows as 1.500, while "0" or "abc" changes
// nothing. The editor closes in either case.
void ElemLayerDlg::commitCount()
{
    if (!m_editor) return;
    CString text;
    if (m_editor->m_hWnd) m_editor->GetWindowText(text);
    double value = 0;
    // A count below the smallest one, or no number, leaves the cell as it was.
    if (readCount(text, value) && value >= kSmallestCount && m_editedRow >= 0 && m_editedRow < m_elements.GetItemCount())
        m_elements.SetItemText(m_editedRow, kCountColumn, formatCount(value).c_str());
    closeEditor();
}

void ElemLayerDlg::closeEditor()
{
    // The editor's loss of focus while it goes must not commit again.
    std::unique_ptr<TZEditEnter> editor = std::move(m_editor);
    m_editedRow = -1;
    if (editor && editor->m_hWnd) editor->DestroyWindow();
}

LRESULT ElemLayerDlg::OnEditorEnter(WPARAM, LPARAM)
{
    commitCount();
    m_elements.SetFocus();
    return 0;
}

LRESULT ElemLayerDlg::OnEditorEscape(WPARAM, LPARAM)
{
    // Closes without committing, so the cell keeps its former count.
    closeEditor();
    m_elements.SetFocus();
    return 0;
}

LRESULT ElemLayerDlg::OnEditorFocusLost(WPARAM, LPARAM)
{
    // Posted: by the time it arrives another cell's editor may hold the focus.
    if (m_editor && m_editor->m_hWnd && ::GetFocus() == m_editor->m_hWnd) return 0;
    commitCount();
    return 0;
}

// Flips each row by itself, unlike toggleSelected: yes, no, yes becomes no, yes, no.
void ElemLayerDlg::invert(CListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row) toggle(list, row);
}

void ElemLayerDlg::OnElementClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (click->iSubItem == 1) toggle(m_elements, click->iItem);
    // The count column opens an editor; the name column has no action here.
    if (click->iSubItem == kCountColumn) editCount(click->iItem);
    if (result) *result = 0;
}

void ElemLayerDlg::OnLayerClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (click->iSubItem == 1) toggle(m_layerList, click->iItem);
    if (result) *result = 0;
}

void ElemLayerDlg::OnElementColumnClick(NMHDR* header, LRESULT* result)
{
    if (reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem == 1) invert(m_elements);
    if (result) *result = 0;
}

void ElemLayerDlg::OnLayerColumnClick(NMHDR* header, LRESULT* result)
{
    if (reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem == 1) invert(m_layerList);
    if (result) *result = 0;
}

// Starts with every flag at 1 and clears those whose row says no, so entries without a row stay
// taken. Going through the item data keeps the result independent of row order.
void ElemLayerDlg::readFlags(CListCtrl& list, OdArray<int32_t>* flags)
{
    for (int32_t& f : *flags) f = 1;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const DWORD_PTR index = list.GetItemData(row);
        if (index < flags->size() && !taken(list, row)) (*flags)[static_cast<unsigned>(index)] = 0;
    }
}

void ElemLayerDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // A count still being typed counts as committed.
    commitCount();
    // With the switch off the flags are left as they came, whatever the disabled list shows.
    if (m_selectElements) readFlags(m_elements, m_flags);
    for (int row = 0; row < m_elements.GetItemCount(); ++row) {
        const DWORD_PTR index = m_elements.GetItemData(row);
        double value = 0;
        // Counts are read back even when element selection is off. A cell that holds no number
        // leaves its count alone.
        if (index < m_counts->size() && readCount(m_elements.GetItemText(row, kCountColumn), value))
            (*m_counts)[static_cast<unsigned>(index)] = value;
    }
    if (m_selectLayers) readFlags(m_layerList, m_layerFlags);
    CDialog::OnOK();
}

// Returns the dialog's result, or IDCANCEL if the resource library does not load. The pointers are
// used unchecked and must be valid; except on OK nothing behind them changes.
int32_t RunElemLayerTable(uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts,
                          OdArray<int32_t>* flags, uint8_t* selectLayers, OdArray<OdString>* layers,
                          OdArray<int32_t>* layerFlags, uint8_t* includeOverwritten, int32_t mode)
{
    // The dialog works on copies; only OK hands them back, element by element.
    uint8_t elementsOn = *selectElements, layersOn = *selectLayers, over = *includeOverwritten;
    OdArray<double> dialogCounts = *counts;
    OdArray<int32_t> dialogFlags = *flags, dialogLayerFlags = *layerFlags;
    if (remembers(mode)) readChoice(&elementsOn, &layersOn, &over, *layers, dialogLayerFlags);
    HMODULE resources = LoadLibraryW(kTableResourceFile);
    if (!resources) return IDCANCEL;
    HINSTANCE saved = AfxGetResourceHandle();
    // The dialog's template and icon are looked up through this handle, so it must be switched
    // before the dialog is run.
    AfxSetResourceHandle(resources);
    void* main = nullptr;
    sds_getmainhwnd(&main);
    // Outside a running host the main window is no window: the dialog then has no owner.
    HWND owner = main && IsWindow(static_cast<HWND>(main)) ? static_cast<HWND>(main) : nullptr;
    ElemLayerDlg dialog(owner ? CWnd::FromHandle(owner) : nullptr, names, &dialogCounts, &dialogFlags, layers,
                        &dialogLayerFlags, mode);
    dialog.m_selectElements = elementsOn;
    dialog.m_selectLayers = layersOn;
    dialog.m_includeOverwritten = over;
    const int32_t result = static_cast<int32_t>(dialog.DoModal());
    if (result == IDOK) {
        // Stops at the shorter array, so the caller's arrays keep their sizes.
        for (unsigned i = 0; i < dialogFlags.size() && i < flags->size(); ++i) (*flags)[i] = dialogFlags[i];
        for (unsigned i = 0; i < dialogCounts.size() && i < counts->size(); ++i) (*counts)[i] = dialogCounts[i];
        for (unsigned i = 0; i < dialogLayerFlags.size() && i < layerFlags->size(); ++i)
            (*layerFlags)[i] = dialogLayerFlags[i];
        *selectElements = dialog.m_selectElements != 0;
        *selectLayers = dialog.m_selectLayers != 0;
        *includeOverwritten = dialog.m_includeOverwritten != 0;
        // Runs after the copying above, so what is remembered is exactly what the caller receives.
        if (remembers(mode)) writeChoice(*selectElements, *selectLayers, *includeOverwritten, *layers, *layerFlags);
    }
    // The former handle goes back before the library is freed, so that the module state never
    // points at an unloaded library.
    AfxSetResourceHandle(saved);
    FreeLibrary(resources);
    return result;
}
