/*
 * Runs the modal dialog that collects the settings for drawing cut views and writes them to the
 * caller's record on OK. CSezCuts owns the cuts with their directions and marks, CCutList shows
 * them as rows that point back into that list, and CDrawCutDlg joins both to the plug-in callbacks
 * and the registry. A button that needs work outside the dialog closes it with its own code; the
 * object keeps its members, so a later opening continues from them instead of the registry. Window
 * state therefore has to be copied into members and marks before EndDialog. Callbacks without a
 * context argument reach their list through a file-level pointer set just around the call.
 */
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "DbTextFormat.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

using namespace CutViewDialogs;

namespace {

enum : UINT {
    kInsertPoint = 1000,
    kCutList = 1001,
    kDescription = 1012,
    kLayer = 1042,
    kSlide = 1044,
    kCutNames = 1045,
    kMeasure = 1051,
    kDescriptionOn = 1052,
    kScaleOn = 1054,
    kScaleLabel = 1056,
    kRatio = 1058,
    kViewSettings = 1039,
    kFormworkCuts = 1040,
    kLayerPick = 1041,
    kCutPlane = 1046,
    kFormworkSettings = 1047,
    kBarDrawSettings = 1048,
    kNetDrawSettings = 1049,
    kTextParameters = 1050,
    kHelp = 1002,
};
constexpr int32_t kHelpTopic = 4;
constexpr uint16_t kLayerGroup = 17;
constexpr int32_t kBadMeasure = 5120, kNoPlanView = 5163, kFirstRow = 5179;
constexpr const char16_t* kKey = u"CDrawCutDlg";
constexpr int kTextCapacity = CCutViewData::kTextLength;

using CutNamesFn = bool (*)(void (*)(const char16_t*), int32_t*);
using CutsWithVectorsFn = bool (*)(void (*)(const char16_t*, const OdGeVector3d*));
using GetCurrentCutNameFn = bool (*)(OdChar*);
using SetCurrentViewFn = bool (*)(int32_t, const char16_t*, bool);
using PudorysFn = bool (*)(int32_t, bool);
using ComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);
using ComboActionFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);
using ComboPositionFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);

// Never looks past the given count, so a buffer filled to its end without a terminator still gives
// a usable length.
size_t boundedLength(const char16_t* text, size_t most)
{
    size_t n = 0;
    while (n < most && text[n]) ++n;
    return n;
}

// The targets of the plug-ins' callbacks, which carry no context.
CSezCuts* g_cutsTarget = nullptr;

// Cuts arrive unmarked, and one without a name or a direction is dropped. Does nothing unless
// loadCutList has set the target for the duration of the plug-in's call.
void addCutWithVector(const char16_t* name, const OdGeVector3d* direction)
{
    if (g_cutsTarget && name && direction) g_cutsTarget->addCut(name, *direction, false);
}

void markPicked(const char16_t* name)
{
    if (g_cutsTarget) g_cutsTarget->markByName(name);
}

void copyField(char16_t* field, const CString& text)
{
    SafeCopyText(text.GetString(), field, kTextCapacity);
}

// Falls back to 50, that is 1:50, when no settings store is available, so updateRatio has a scale
// to divide.
double drawingScale()
{
    UnitsAndInputs units;
    const TZDataStore* store = units.getSettingPtr();
    return store ? store->common.Scale : 50.0;
}

// The result stays 0.0 unless ParseNumber writes a value, and measureCheck rejects 0.0 as a
// measure.
double parsed(const CString& text)
{
    double value = 0.0;
    ParseNumber(text, value);
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The cut list

CCutData::~CCutData() { delete[] name; }

// The copy is complete before the old name is freed, so a failed allocation leaves the previous
// name in place, and the text passed may even be the current name itself.
bool CCutData::setName(const char16_t* text)
{
    if (!text) return false;
    const size_t n = std::char_traits<char16_t>::length(text);
    char16_t* copy = new (std::nothrow) char16_t[n + 1];
    if (!copy) return false;
    std::char_traits<char16_t>::copy(copy, text, n + 1);
    delete[] name;
    name = copy;
    return true;
}

bool CSezCuts::addCut(const char16_t* text, const OdGeVector3d& cutDirection, bool marked)
{
    if (!text) return false;
    CCutData* cut = new (std::nothrow) CCutData;
    if (!cut) return false;
    if (!cut->setName(text)) {
        // The node is not linked into the list yet, so it has to be freed here.
        delete cut;
        return false;
    }
    cut->direction = cutDirection;
    cut->marked = marked;
    return addTail(cut);
}

void CSezCuts::clearMarks()
{
    for (CSeznam* item = getHead(); item; item = CSeznam::getNext(item)) static_cast<CCutData*>(item)->marked = false;
}

void CSezCuts::insertRow(CListCtrl& list, CCutData* cut)
{
    const int row = list.InsertItem(list.GetItemCount(), cut->name ? cut->name : u"");
    if (row < 0) return;
    // The row carries the node's address without owning it; markSelection, chooseRow and
    // onCutChanged cast it back. A node must therefore outlive the rows that show it.
    list.SetItemData(row, reinterpret_cast<DWORD_PTR>(cut));
    // Selecting the row makes the list notify its parent, so filling the list also runs the
    // dialog's onCutChanged.
    if (cut->marked) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSezCuts::fillAll(CListCtrl& list)
{
    for (CSeznam* item = getHead(); item; item = CSeznam::getNext(item)) insertRow(list, static_cast<CCutData*>(item));
}

// The head is shown whatever its direction, since it is the row that leads back to the full list.
// The others appear when parallel to the chosen direction, in either sense: with (1,0,0) chosen, a
// cut along (-1,0,0) stays and one along (0,1,0) is left out.
void CSezCuts::fillParallel(CListCtrl& list)
{
    CSeznam* item = getHead();
    if (!item) return;
    insertRow(list, static_cast<CCutData*>(item));
    for (item = CSeznam::getNext(item); item; item = CSeznam::getNext(item)) {
        CCutData* cut = static_cast<CCutData*>(item);
        if (cut->direction.isParallelTo(direction)) insertRow(list, cut);
    }
}

// Any reported name takes the mark off the head, even a name that matches no cut. Marks already on
// other cuts stay, so several calls add up, and cuts sharing a name are all marked.
void CSezCuts::markByName(const char16_t* text)
{
    CSeznam* item = getHead();
    if (!item || !text) return;
    static_cast<CCutData*>(item)->marked = false;
    for (item = CSeznam::getNext(item); item; item = CSeznam::getNext(item)) {
        CCutData* cut = static_cast<CCutData*>(item);
        if (cut->name && std::u16string(cut->name) == text) cut->marked = true;
    }
}

// The search starts after the head, so a mark there does not count. With no other cut marked, the
// direction stays as it was and false is returned.
bool CSezCuts::takeFirstMarkedDirection()
{
    for (CSeznam* item = CSeznam::getNext(getHead()); item; item = CSeznam::getNext(item)) {
        const CCutData* cut = static_cast<const CCutData*>(item);
        if (cut->marked) {
            direction = cut->direction;
            return true;
        }
    }
    return false;
}

BEGIN_MESSAGE_MAP(CCutList, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CCutList::setParallelMode(bool on)
{
    parallelMode = on;
    // ModifyStyle takes the styles to remove first, then those to add: parallel mode drops
    // LVS_SINGLESEL so that several cuts can be selected. Without a window just the flag is kept,
    // and loadCutList applies the style at the next opening.
    if (m_hWnd) ModifyStyle(on ? LVS_SINGLESEL : 0, on ? 0 : LVS_SINGLESEL);
}

// Rows are rebuilt from the nodes and selected by their marks, so the marks must be current
// beforehand or the selection is lost.
void CCutList::refill()
{
    DeleteAllItems();
    if (!rowOwner) return;
    if (parallelMode) rowOwner->fillParallel(*this);
    else rowOwner->fillAll(*this);
}

// Carries the selection over to the nodes, which outlast the window. Every mark is cleared first,
// including those of cuts the parallel view hides. Call it while the list's window still exists.
void CCutList::markSelection()
{
    if (!rowOwner) return;
    rowOwner->clearMarks();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (CCutData* cut = reinterpret_cast<CCutData*>(GetItemData(row))) cut->marked = true;
}

// Switches between the full list and the parallel one; true means the rows were rebuilt. With the
// head, A, B and C, where A and C are parallel, choosing A leaves the head, A and C with A
// selected. Choosing C then returns false, an ordinary selection, and choosing the head brings all
// four back.
bool CCutList::chooseRow(int row)
{
    if (!rowOwner || row < 0) return false;
    CCutData* cut = reinterpret_cast<CCutData*>(GetItemData(row));
    CCutData* first = static_cast<CCutData*>(rowOwner->getHead());
    if (!cut) return false;
    if (cut != first && !parallelMode) {
        rowOwner->clearMarks();
        cut->marked = true;
        rowOwner->direction = cut->direction;
        setParallelMode(true);
    } else if (cut == first && parallelMode) {
        rowOwner->clearMarks();
        first->marked = true;
        rowOwner->direction = OdGeVector3d(0.0, 0.0, 0.0);
        setParallelMode(false);
    } else {
        return false;
    }
    refill();
    // The parent hears of the choice as of any change of the selection.
    return true;
}

void CCutList::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = HitTest(point);
    if (row < 0) return;
    // After a switch the point may lie over a different row, so the click goes to the base class
    // just when the rows stayed as they were. A click beside the rows is ignored above, which
    // keeps the selection from being cleared.
    if (!chooseRow(row)) CListCtrl::OnLButtonDown(flags, point);
}

// Swallowed, so the second press of a double click cannot act on rows that the first press has
// just rebuilt.
void CCutList::OnLButtonDblClk(UINT, CPoint) {}

// Swallowed, because the control's default handling of a right click would change the selection.
void CCutList::OnRButtonDown(UINT, CPoint) {}

void CCutList::OnRButtonDblClk(UINT, CPoint) {}

void CCutList::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Return acts like a click on the first selected row. With nothing selected the row is -1,
    // which chooseRow turns down.
    if (key == VK_RETURN) {
        chooseRow(GetNextItem(-1, LVNI_SELECTED));
        return;
    }
    CListCtrl::OnKeyDown(key, repeat, flags);
}

// Without this the dialog would take Return for its default button and OnKeyDown would never see
// it.
UINT CCutList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CCutList::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&item->rcItem, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    const CString label = GetItemText(static_cast<int>(item->itemID), 0);
    RECT box = item->rcItem;
    box.left += 2;
    dc->DrawText(label, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------------------------------------
// The registry

DrawCutSettings ReadDrawCutSettings(TzRegistry& registry)
{
    // Starts from the defaults of DrawCutSettings; a value that is absent or cannot be read leaves
    // its default standing, so a partly filled key is fine.
    DrawCutSettings s;
    if (registry.GetTzString) {
        char16_t text[kTextCapacity] = {};
        if (registry.GetTzString(u"Description", text, 100)) s.description.assign(text, boundedLength(text, 99));
        // Clears what is left of the description, so that none of it can turn up in the scale
        // text.
        std::memset(text, 0, sizeof text);
        if (registry.GetTzString(u"Scale", text, 100)) s.scale.assign(text, boundedLength(text, 99));
        char16_t style[kTextCapacity + 1] = {};
        // The style may use all 100 characters, while the two texts above stop at 99; saveRegistry
        // cuts to the same lengths.
        if (registry.GetTzString(u"TypChar", style, 100)) s.textStyle.assign(style, boundedLength(style, 100));
    }
    if (registry.GetTzDword) {
        uint32_t value = 0;
        if (registry.GetTzDword(u"SelPoint", &value)) s.selPoint = value;
        if (registry.GetTzDword(u"Cut", &value)) s.cut = value;
        if (registry.GetTzDword(u"ScaleCH", &value)) s.scaleShown = value;
    }
    double value = 0.0;
    if (ReadExactBin(registry, u"Measure", &value, sizeof value)) s.measure = value;
    if (ReadExactBin(registry, u"Height", &value, sizeof value)) s.height = value;
    if (ReadExactBin(registry, u"Width", &value, sizeof value)) s.width = value;
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CDrawCutDlg, CDialog)
    ON_BN_CLICKED(kLayerPick, onLayerPick)
    ON_BN_CLICKED(kViewSettings, onViewSettings)
    ON_BN_CLICKED(kFormworkSettings, onFormworkSettings)
    ON_BN_CLICKED(kCutPlane, onCutPlane)
    ON_BN_CLICKED(kBarDrawSettings, onBarDrawSettings)
    ON_BN_CLICKED(kNetDrawSettings, onNetDrawSettings)
    ON_BN_CLICKED(kFormworkCuts, onFormworkCuts)
    ON_BN_CLICKED(kTextParameters, onTextParameters)
    ON_BN_CLICKED(kHelp, onHelp)
    ON_BN_CLICKED(kDescriptionOn, onDescriptionSwitch)
    ON_BN_CLICKED(kScaleOn, onDescriptionSwitch)
    ON_EN_KILLFOCUS(kMeasure, onMeasureKillFocus)
    ON_CBN_SELCHANGE(kLayer, onLayerChosen)
    ON_NOTIFY(LVN_ITEMCHANGED, kCutList, onCutChanged)
END_MESSAGE_MAP()

CDrawCutDlg::CDrawCutDlg(CWnd* parent) : CDialog(IDD, parent)
{
    firstRowText = LoadDbText(kFirstRow);
    if (firstRowText.size() > 99) firstRowText.resize(99);
    cuts = new (std::nothrow) CSezCuts;
    // A constructor cannot return a failure, so it is noted here and opening() refuses to go on.
    listReady = cuts != nullptr;
    cutList.rowOwner = cuts;
    cutList.firstRowText = firstRowText;
    if (CCutViewApp* app = CutViewApp()) icon = app->icon;
}

CDrawCutDlg::~CDrawCutDlg() { delete cuts; }

void CDrawCutDlg::DoDataExchange(CDataExchange* dx)
{
    // The first exchange, inside CDialog::OnInitDialog, attaches the controls while the combos
    // have not been filled by opening() yet. The two combo indexes therefore take effect with the
    // UpdateData(FALSE) at the end of opening().
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kInsertPoint, insertPoint);
    DDX_Control(dx, kCutList, cutList);
    DDX_Control(dx, kDescription, description);
    DDX_Control(dx, kLayer, layer);
    DDX_Control(dx, kSlide, slide);
    DDX_Control(dx, kCutNames, cutNames);
    DDX_Control(dx, kMeasure, measure);
    DDX_Control(dx, kScaleLabel, scaleLabel);
    DDX_Text(dx, kMeasure, measureText);
    DDX_Text(dx, kDescription, descriptionText);
    DDX_CBIndex(dx, kLayer, layerIndex);
    DDX_CBIndex(dx, kCutNames, cutIndex);
    DDX_Check(dx, kDescriptionOn, cutShown);
    DDX_Text(dx, kScaleLabel, scaleText);
    DDX_Check(dx, kScaleOn, scaleShown);
}

BOOL CDrawCutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD);
    // The bare title is kept from the first opening and the full one is built from it each time,
    // so the element name is never appended twice.
    if (templateTitle.IsEmpty()) GetWindowText(templateTitle);
    const char16_t* element = CallGetActualElementName();
    if (element && *element) SetWindowText((std::u16string(templateTitle.GetString()) + u" " + element).c_str());
    else SetWindowText(templateTitle);
    // The previous ending left this set; without the reset measureCheck would do nothing in a
    // reopened dialog.
    closing = false;
    if (!opening()) {
        closing = true;
        EndDialog(-1);
    }
    return TRUE;
}

bool CDrawCutDlg::opening()
{
    // Both plug-ins must be bound before any of their slots is called below; the record is checked
    // here because OnOK writes to it unconditionally.
    if (!listReady || !barBinding.bindAll() || !cutBinding.bindAll() || !record) return false;
    CCutViewApp* app = CutViewApp();
    if (!app) return false;
    // On a reopening the members hold what the user had entered, and reading the registry would
    // overwrite it.
    if (!reopened) readRegistry();
    if (!CModule::slotAs<ComboLayerFn>(app->commonDll.FillComboLayer)(&layer, kLayerGroup)) return false;
    if (layer.GetCount() > 0 && layerIndex == -1) layerIndex = 0;
    // OK needs something to draw: a picked cut plane or chosen formwork cuts. onCutChanged updates
    // the button as the selection changes.
    if (!cutPlanePicked && !formworkCutsChosen) GetDlgItem(IDOK)->EnableWindow(FALSE);
    // AddComboName has no context argument, so the combo to fill is handed over through this
    // pointer and withdrawn right after the call.
    g_comboTarget = &cutNames;
    int32_t active = 0;
    const bool listed = CModule::slotAs<CutNamesFn>(barBinding.CutNames)(AddComboName, &active);
    g_comboTarget = nullptr;
    if (!listed) return false;
    char16_t current[kTextCapacity] = {};
    if (!CModule::slotAs<GetCurrentCutNameFn>(barBinding.GetCurrentCutName)(reinterpret_cast<OdChar*>(current)) ||
        !current[0]) {
        // With no current cut there is nothing to base formwork cuts on, so their button is
        // disabled too.
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(kFormworkCuts)->EnableWindow(FALSE);
        cutIndex = -1;
    } else {
        cutIndex = cutNames.FindStringExact(-1, current);
    }
    if (cutIndex == -1) cutIndex = 0;
    // Must come before loadCutList: selecting the marked rows there runs onCutChanged, which
    // replaces the description by the cut's name unless the edit counts as modified.
    description.SetModify(descriptionModified ? TRUE : FALSE);
    if (!loadCutList()) return false;
    // Loaded once and kept over reopenings; the kSettingsChanged message clears the flag, so the
    // next opening loads it again.
    if (!slideLoaded) {
        if (!app->setSlideFromBarDrawSettings(slide)) return false;
        slideLoaded = true;
    }
    UpdateData(FALSE);
    updateRatio();
    applyEnabling();
    return true;
}

bool CDrawCutDlg::loadCutList()
{
    // The cuts and their marks survive a reopening; pickedCutPlane clears the flag to have them
    // read anew.
    if (!cutListLoaded) {
        formworkCutsChosen = false;
        cuts->removeAll();
        // This row has to be added first: the head of the list stands for "no formwork cut", and
        // the other methods recognise it by its position, not its text.
        cuts->addCut(firstRowText.c_str(), OdGeVector3d(0.0, 0.0, 0.0), true);
        g_cutsTarget = cuts;
        const bool read = CModule::slotAs<CutsWithVectorsFn>(barBinding.CutsWithVectors)(addCutWithVector);
        g_cutsTarget = nullptr;
        if (!read) return false;
        cutListLoaded = true;
    }
    // Each opening makes the list's window anew.
    CRect client;
    cutList.GetClientRect(&client);
    cutList.InsertColumn(0, u"", LVCFMT_LEFT, client.Width() - 20);
    // Looks redundant but puts the stored mode's selection style on the new window, which must
    // happen before refill selects several rows.
    cutList.setParallelMode(cutList.parallelMode);
    cutList.refill();
    return true;
}

void CDrawCutDlg::readRegistry()
{
    double measureValue = 1.0;
    // If the key cannot be opened, these defaults are used as they are.
    DrawCutSettings s;
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kAppName, StandardKey(kKey).c_str())) {
            s = ReadDrawCutSettings(registry);
            registry.CloseTzKey();
        }
    }
    descriptionText = CString(s.description.c_str());
    scaleText = CString(s.scale.c_str());
    insertPoint.setSelected(static_cast<int>(s.selPoint));
    cutShown = static_cast<int>(s.cut);
    scaleShown = static_cast<int>(s.scaleShown);
    measureValue = s.measure;
    measureText = FormatNumber("%.2f", measureValue);
    UnitsAndInputs units;
    // The one stored height is converted twice, to the host's unit for the record and to the
    // display unit for the dialog and for saving.
    double host = s.height, display = s.height;
    units.rozmerTextuProNacteniAcad(&host, nullptr);
    units.rozmerTextuProNacteni(&display, nullptr);
    textHeightHost = host;
    textHeightDisplay = display;
    width = s.width;
    textStyle = s.textStyle;
    // A saved style may not exist in the current drawing, so an empty or unknown name gives way to
    // STANDARD.
    if (textStyle.empty() || !CallIsValidTextStyleName(textStyle.c_str())) textStyle = u"STANDARD";
}

void CDrawCutDlg::saveRegistry()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, StandardKey(kKey).c_str())) return;
    if (registry.SetTzString) {
        registry.SetTzString(u"Description", descriptionText.Left(99).GetString());
        registry.SetTzString(u"Scale", scaleText.Left(99).GetString());
        registry.SetTzString(u"TypChar", textStyle.substr(0, 100).c_str());
    }
    if (registry.SetTzDword) {
        const uint32_t point = static_cast<uint32_t>(insertPoint.getSelected());
        const uint32_t shown = static_cast<uint32_t>(cutShown), scaled = static_cast<uint32_t>(scaleShown);
        registry.SetTzDword(u"SelPoint", &point);
        registry.SetTzDword(u"Cut", &shown);
        registry.SetTzDword(u"ScaleCH", &scaled);
    }
    if (registry.SetTzBin) {
        const double measured = parsed(measureText);
        // The display height is turned back into the stored form, the reverse of the conversion in
        // readRegistry, so both heights can be derived from it again.
        double stored = textHeightDisplay;
        UnitsAndInputs units;
        units.rozmerTextuProUlozeni(nullptr, &stored);
        registry.SetTzBin(u"Measure", &measured, sizeof measured);
        registry.SetTzBin(u"Height", &stored, sizeof stored);
        registry.SetTzBin(u"Width", &width, sizeof width);
    }
    registry.CloseTzKey();
}

// Shows the drawing scale divided by the enlargement: at 1:50 a measure of 2 gives 25. A measure
// of 0 or an unreadable one counts as 1, which avoids dividing by zero.
void CDrawCutDlg::updateRatio()
{
    double enlargement = parsed(measureText);
    if (enlargement == 0.0) enlargement = 1.0;
    char16_t ratio[64] = {};
    FormatScaleRatio(drawingScale() / enlargement, ratio, 64);
    SetDlgItemText(kRatio, ratio);
}

void CDrawCutDlg::applyEnabling()
{
    const BOOL described = cutShown == 1 ? TRUE : FALSE;
    for (UINT id : {kDescription, kTextParameters, kLayerPick, kLayer, kScaleOn})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(described);
    // The scale controls depend on both switches. With the description off they are disabled even
    // when scaleShown is 1, and that value is kept for when the description comes back.
    const BOOL scaled = described && scaleShown == 1 ? TRUE : FALSE;
    for (UINT id : {kScaleLabel, kRatio})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(scaled);
}

void CDrawCutDlg::onDescriptionSwitch()
{
    if (!UpdateData(TRUE)) return;
    applyEnabling();
}

void CDrawCutDlg::measureCheck()
{
    // Skipped while the dialog goes: its edits lose the focus as they are destroyed.
    if (measureGuard || closing) return;
    // The message box and SetFocus below move the focus and can send another kill-focus here; the
    // guard stops that nested call.
    measureGuard = true;
    if (UpdateData(TRUE)) {
        const double value = parsed(measureText);
        // Written as a negation so that a NaN is refused along with zero and negative values.
        if (!(value > 0.0)) {
            ShowText(m_hWnd, kBadMeasure, kExclamationIcon);
            measure.SetFocus();
        } else {
            measureText = FormatNumber("%.2f", value);
            SetDlgItemText(kMeasure, measureText);
            updateRatio();
        }
    }
    measureGuard = false;
}

void CDrawCutDlg::onMeasureKillFocus() { measureCheck(); }

void CDrawCutDlg::OnCancel()
{
    // Set before the window goes, so that an invalid measure does not raise its message during a
    // cancel.
    closing = true;
    CDialog::OnCancel();
}

// On success the combo is put on its first entry, whichever position was chosen; a failure of the
// layer call ends the whole dialog with -1.
void CDrawCutDlg::onLayerChosen()
{
    if (!UpdateData(TRUE) || layerIndex == -1) return;
    CCutViewApp* app = CutViewApp();
    if (app && CModule::slotAs<ComboPositionFn>(app->commonDll.SetActComboLayer)(kLayerGroup, &layer,
                                                                                   static_cast<uint16_t>(layerIndex))) {
        layerIndex = 0;
        UpdateData(FALSE);
    } else {
        EndDialog(-1);
    }
}

void CDrawCutDlg::onCutChanged(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    const int row = cutList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    CCutData* cut = reinterpret_cast<CCutData*>(cutList.GetItemData(row));
    if (!cut) return;
    // A real cut and a picked cut plane exclude each other, so choosing the cut drops the plane.
    // Returning to the head row does not bring the plane back, and OK is then disabled unless a
    // plane was picked since.
    if (cut != cuts->getHead()) {
        formworkCutsChosen = true;
        cutPlanePicked = false;
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        if (!description.GetModify() && cut->name) {
            descriptionText = CString(cut->name);
            SetDlgItemText(kDescription, descriptionText);
            // Keeps the filled-in name from counting as the user's own text, so the next cut
            // chosen can still replace it.
            description.SetModify(FALSE);
        }
    } else {
        formworkCutsChosen = false;
        GetDlgItem(IDOK)->EnableWindow(cutPlanePicked ? TRUE : FALSE);
    }
}

// Shared ending of the buttons whose work happens outside the dialog; the code tells the caller
// which one was pressed. If the fields cannot be read, the dialog stays open.
void CDrawCutDlg::endWithPick(int code)
{
    if (!UpdateData(TRUE)) return;
    cutList.markSelection();
    reopened = true;
    // The edit's modified flag disappears with its window, so it is saved here for opening() to
    // restore.
    descriptionModified = description.GetModify() != FALSE;
    closing = true;
    EndDialog(code);
}

void CDrawCutDlg::onLayerPick() { endWithPick(107); }

void CDrawCutDlg::onViewSettings() { endWithPick(117); }

void CDrawCutDlg::onFormworkSettings() { endWithPick(127); }

void CDrawCutDlg::onCutPlane()
{
    if (!UpdateData(TRUE)) return;
    CString name;
    if (cutIndex >= 0) cutNames.GetLBText(cutIndex, name);
    if (name.IsEmpty()) return;
    // The view of the chosen cut is made current before the dialog closes, so the pick that
    // follows starts in it. An empty name returns above and leaves the dialog open.
    CModule::slotAs<SetCurrentViewFn>(barBinding.SetCurrentView)(-1, name.GetString(), false);
    endWithPick(128);
}

void CDrawCutDlg::onBarDrawSettings() { endWithPick(129); }

void CDrawCutDlg::onNetDrawSettings() { endWithPick(130); }

void CDrawCutDlg::onFormworkCuts() { endWithPick(131); }

// Changes members without touching a control, so it can run while the dialog is closed. The next
// opening reads the cuts anew with the head row marked, and cutPlanePicked keeps OK enabled.
void CDrawCutDlg::pickedCutPlane()
{
    cutPlanePicked = true;
    cutListLoaded = false;
    formworkCutsChosen = false;
    cutList.parallelMode = false;
}

bool CDrawCutDlg::pickFormworkCuts()
{
    // The cuts already marked are passed on before the pick starts; the picked names then come
    // back through markPicked and add to those marks.
    auto setCuts = CModule::slotAs<CutArx::SetFormworkCuts>(cutBinding.SetFormworkCuts);
    cuts->forEachMarked([&](const char16_t* name) { setCuts(name); });
    g_cutsTarget = cuts;
    const bool picked = CModule::slotAs<CutArx::Get3DCuts>(cutBinding.Get3DCuts)(markPicked) != 0;
    g_cutsTarget = nullptr;
    if (!picked) return false;
    // The first marked cut sets the direction by which the next opening filters the rows. If no
    // cut but the head is marked, the full list is shown and no formwork cuts count as chosen.
    cutList.parallelMode = cuts->takeFirstMarkedDirection();
    formworkCutsChosen = cutList.parallelMode;
    return true;
}

void CDrawCutDlg::onTextParameters()
{
    CParamText dialog(this, true, -1);
    // Anything but OK leaves the heights, width and style as they were; on OK both heights are
    // replaced together, so host and display values stay in step.
    if (dialog.DoModal() != IDOK) return;
    char16_t style[kTextCapacity] = {};
    dialog.getResults(&textHeightHost, &textHeightDisplay, &width, style);
    textStyle = style;
}

void CDrawCutDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

BOOL CDrawCutDlg::PreTranslateMessage(MSG* msg)
{
    const UINT id = msg->hwnd ? static_cast<UINT>(::GetDlgCtrlID(msg->hwnd)) : 0;
    switch (msg->message) {
    // These messages come from the child controls and are used up here by returning TRUE. Enter in
    // the measure field checks the value just as losing the focus does, then selects the text for
    // retyping.
    case kEditEnter:
        if (id == kMeasure) measureCheck();
        if (id == kMeasure || id == kDescription || id == kScaleLabel)
            if (CWnd* edit = GetDlgItem(id)) static_cast<CEdit*>(edit)->SetSel(0, -1);
        return TRUE;
    case kComboEnter:
        return TRUE;
    case kComboDelete:
        // The message may carry the combo's own window or one with its id, so both are tested.
        // lParam is passed on as the entry to delete.
        if (id == kLayer || msg->hwnd == layer.m_hWnd) {
            CCutViewApp* app = CutViewApp();
            if (app && CModule::slotAs<ComboActionFn>(app->commonDll.DeleteComboLayer)(
                           kLayerGroup, &layer, static_cast<int32_t>(msg->lParam))) {
                layerIndex = 0;
                UpdateData(FALSE);
            } else {
                EndDialog(-1);
            }
        }
        return TRUE;
    case kSettingsChanged:
        slideLoaded = false;
        return TRUE;
    default:
        return CDialog::PreTranslateMessage(msg);
    }
}

void CDrawCutDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // A missing plan view just brings up a message; OK carries on and fills the record.
    if (!CModule::slotAs<PudorysFn>(barBinding.Pudorys)(-1, false)) ShowText(m_hWnd, kNoPlanView, kExclamationIcon);
    record->insertPoints = insertPoint.getSelected();
    record->scale = parsed(measureText);
    record->showName = cutShown == 1;
    copyField(record->description, descriptionText);
    CString layerName;
    // With no valid selection the name stays empty, and the record receives an empty layer.
    if (layerIndex >= 0 && layerIndex < layer.GetCount()) layer.GetLBText(layerIndex, layerName);
    copyField(record->descriptionLayer, layerName);
    record->textHeight = textHeightHost;
    record->textWidthFactor = width;
    SafeCopyText(textStyle.c_str(), record->textStyle, kTextCapacity);
    record->showScale = scaleShown == 1;
    copyField(record->scaleText, scaleText);
    // The marks must match the final selection before forEachMarked passes the names to the
    // plug-in below.
    cutList.markSelection();
    slide.saveToBarDrawSettings();
    // Skipped when a cut plane was picked, so the plug-in receives no formwork cut names in that
    // case.
    if (formworkCutsChosen) {
        auto setCuts = CModule::slotAs<CutArx::SetFormworkCuts>(cutBinding.SetFormworkCuts);
        cuts->forEachMarked([&](const char16_t* name) { setCuts(name); });
    }
    saveRegistry();
    closing = true;
    EndDialog(IDOK);
}
