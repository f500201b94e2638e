// The filter sheet of the item manager window: one page of the filter by elements, placement, diameter,
// material and shape name, kept in the registry and handed to the plug-in as its filter record.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ContextHelp.h"
#include "FilterSheet.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "ui/controls.h"
#include "win/text.h"

using namespace itemdlg;

namespace {
constexpr int32_t kTextPlaceholder = 5826;
constexpr int32_t kTextNoPage = 5156;
// The plug-in's fill callback carries no context argument, so the page it fills has to be found
// through this pointer. It is set just for the GetFilterData call in OnInitDialog; while it is
// null, onFilterData drops what it gets.
CPageBars* g_fillPage = nullptr;

using GetFilterDataFn = bool (*)(void (*)(int32_t, const char16_t*, bool));
using SetFilterFn = bool (*)(const ItemFilterParams*);

// A typed diameter's value: a comma is a decimal point.
double valueOf(const CString& text)
{
    // strtod reads as far as the text looks like a number and gives 0 when nothing does: "12,5 mm"
    // becomes 12.5, "abc" and an empty field become 0.
    std::string t = win::utf16ToUtf8(text.GetString());
    std::replace(t.begin(), t.end(), ',', '.');
    return std::strtod(t.c_str(), nullptr);
}

// "%.1f" of a typed diameter.
CString diameterText(const CString& typed)
{
    // "12,34" gives "12.3" and an empty field "0.0". A huge typed number needs more than 63
    // characters in this form; snprintf then cuts the text instead of writing past the buffer.
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%.1f", valueOf(typed));
    return CString(win::utf8ToUtf16(buffer));
}
}  // namespace

// The page's switches and their registry values, one list for reading and writing.
const std::pair<const char16_t*, int CPageBars::*> kSwitchValues[] = {
    {u"m_Element", &CPageBars::element}, {u"m_Item", &CPageBars::placement}, {u"m_ItemIns", &CPageBars::placed},
    {u"m_ItemNoIns", &CPageBars::notPlaced}, {u"m_Diameter", &CPageBars::diameter},
    {u"m_DiaAll", &CPageBars::diameterChoice}, {u"m_Class", &CPageBars::material}, {u"m_Name", &CPageBars::name}};

// The rows are element, material and shape name, in this order. The row number is the kind the
// plug-in passes to onFilterData and the argument of add, remove and chosen, and the arrays in
// ApplyFilter and applyEnabling follow it, so a reordering has to be made in all these places.
const CPageBars::Category CPageBars::kCategories[3] = {
    {2137, 2138, 2139, 2140, 2136, 2135},
    {2144, 2145, 2146, 2147, 2143, 2142},
    {2151, 2152, 2153, 2154, 2150, 2149},
};

// A double click does the same as the button beside the list: in the available list it adds, in
// the chosen list it removes. The check boxes 2156 and 2157 have no entry because no other
// control's enabling depends on them; the next UpdateData(TRUE) picks them up.
BEGIN_MESSAGE_MAP(CPageBars, CPropertyPage)
    ON_BN_CLICKED(2134, onSwitches)
    ON_BN_CLICKED(2141, onSwitches)
    ON_BN_CLICKED(2148, onSwitches)
    ON_BN_CLICKED(2155, onSwitches)
    ON_BN_CLICKED(2158, onSwitches)
    ON_BN_CLICKED(2159, onSwitches)
    ON_BN_CLICKED(2160, onSwitches)
    ON_BN_CLICKED(2162, onSwitches)
    ON_BN_CLICKED(2139, onAddElement)
    ON_BN_CLICKED(2146, onAddMaterial)
    ON_BN_CLICKED(2153, onAddName)
    ON_LBN_DBLCLK(2137, onAddElement)
    ON_LBN_DBLCLK(2144, onAddMaterial)
    ON_LBN_DBLCLK(2151, onAddName)
    ON_BN_CLICKED(2140, onRemoveElement)
    ON_BN_CLICKED(2147, onRemoveMaterial)
    ON_BN_CLICKED(2154, onRemoveName)
    ON_LBN_DBLCLK(2138, onRemoveElement)
    ON_LBN_DBLCLK(2145, onRemoveMaterial)
    ON_LBN_DBLCLK(2152, onRemoveName)
    ON_EN_KILLFOCUS(2163, onDiameterEdited)
    ON_EN_KILLFOCUS(2161, onDiameterEdited)
END_MESSAGE_MAP()

CPageBars::CPageBars() : CPropertyPage(IDD) { placeholder = LoadItemText(kTextPlaceholder); }

void CPageBars::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, 2134, element);
    DDX_Check(dx, 2155, placement);
    DDX_Check(dx, 2156, placed);
    DDX_Check(dx, 2157, notPlaced);
    DDX_Check(dx, 2158, diameter);
    // The id is the first button of the radio group and the member is the position within it: 0
    // for 2159, 1 for 2160, 2 for 2162. ApplyFilter and applyEnabling rely on these positions.
    DDX_Radio(dx, 2159, diameterChoice);
    DDX_Check(dx, 2141, material);
    DDX_Check(dx, 2148, name);
    DDX_Text(dx, 2163, diameterHigh);
    DDX_Text(dx, 2161, diameterSmall);
}

// Fills the members alone and touches no control, so that ApplySavedFilter can use it without a
// window. If the key cannot be opened the members stay as they are; a switch without a stored
// value keeps its present one.
void CPageBars::LoadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, u"CPageBars")) return;
    for (const auto& [value, field] : kSwitchValues) {
        uint32_t stored = 0;
        if (registry.GetTzDword(value, &stored)) this->*field = static_cast<int>(stored);
    }
    // A choice outside the three radio buttons is the first one.
    if (diameterChoice < 0 || diameterChoice > 2) diameterChoice = 0;
    // Both start at 0, so a diameter that is missing in the registry or refused by DecodeDiameter
    // appears as "0.0".
    double high = 0, small = 0;
    uint8_t image[8] = {};
    if (ReadExactBin(registry, u"m_DiaHigh", image, 8)) DecodeDiameter(image, 8, high);
    if (ReadExactBin(registry, u"m_DiaSmall", image, 8)) DecodeDiameter(image, 8, small);
    registry.CloseTzKey();
    // to_string writes six decimals and diameterText brings them back to one: 12.5 becomes
    // "12.500000" and then "12.5".
    diameterHigh = diameterText(CString(win::utf8ToUtf16(std::to_string(high))));
    diameterSmall = diameterText(CString(win::utf8ToUtf16(std::to_string(small))));
}

// Writes what the members hold, so the controls must have been read with UpdateData(TRUE) before,
// as OnOK does. The chosen values of the three lists are not among what is stored here.
void CPageBars::SaveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, u"CPageBars")) return;
    for (const auto& [value, field] : kSwitchValues) {
        const uint32_t stored = static_cast<uint32_t>(this->*field);
        registry.SetTzDword(value, &stored);
    }
    // The diameters are stored as the eight raw bytes of a double, the size LoadSettings asks for.
    // A change of the type has to be made on both sides.
    const double high = valueOf(diameterHigh), small = valueOf(diameterSmall);
    registry.SetTzBin(u"m_DiaHigh", &high, sizeof high);
    registry.SetTzBin(u"m_DiaSmall", &small, sizeof small);
    registry.CloseTzKey();
}

// Gives the lines as they stand, the placeholder included; telling it from a real value is left to
// ApplyFilter. Without a window the result is empty.
std::vector<std::u16string> CPageBars::chosen(int category) const
{
    std::vector<std::u16string> out;
    if (!GetSafeHwnd()) return out;
    CListBox* list = static_cast<CListBox*>(GetDlgItem(kCategories[category].chosen));
    for (int i = 0, n = list ? list->GetCount() : 0; i < n; ++i) {
        CString text;
        list->GetText(i, text);
        out.push_back(text.str());
    }
    return out;
}

void CPageBars::ApplyFilter()
{
    ItemFilterParams record{};
    // The record holds bare pointers into these strings, so they have to live until SetFilter has
    // returned. Declared inside the loop, they would be gone before the call.
    std::u16string lists[3];
    uint8_t* flags[3] = {&record.elementFilter, &record.materialFilter, &record.nameFilter};
    const char16_t** targets[3] = {&record.elements, &record.materials, &record.shapeNames};
    const int switches[3] = {element, material, name};
    for (int c = 0; c < 3; ++c) {
        if (!switches[c]) continue;
        if (!GetSafeHwnd()) {
            // The saved filter: the plug-in takes the lists kept in the drawing.
            *flags[c] = 1;
            continue;
        }
        const std::vector<std::u16string> values = chosen(c);
        // A switched-on category with nothing chosen is left out of the filter: its flag keeps the
        // 0 from the record's initialization, and no list holding the placeholder text goes to the
        // plug-in.
        if (values.empty() || (values.size() == 1 && values[0] == placeholder.str())) continue;
        lists[c] = MakeMultiString(values);
        *flags[c] = 1;
        *targets[c] = lists[c].c_str();
    }
    record.placementFilter = placement == 1;
    record.keepPlaced = placed == 1;
    record.keepNotPlaced = notPlaced == 1;
    // Choice 1 with "12,5" gives aboveThreshold true and a threshold of 12.5; choice 2 with "8.0"
    // gives false and 8; choice 0 gives allDiameters and 0. With the diameter switch off
    // allDiameters is set too, whatever the radio buttons say.
    record.allDiameters = !diameter || diameterChoice == 0;
    record.aboveThreshold = diameterChoice == 1;
    record.thresholdMm = diameterChoice == 1 ? valueOf(diameterHigh) : (diameterChoice == 2 ? valueOf(diameterSmall) : 0);
    try {
        CModule::slotAs<SetFilterFn>(ItemApp().plugin.SetFilter)(&record);
    } catch (...) {
    }
}

// Called by the plug-in for one value at a time. A chosen value goes into both lists, since adding
// copies a value and does not take it out of the available ones. The check of the kind keeps the
// index inside kCategories.
void CPageBars::onFilterData(int32_t kind, const char16_t* text, bool isChosen)
{
    CPageBars* page = g_fillPage;
    if (!page || !text || kind < 0 || kind > 2) return;
    if (auto* available = static_cast<CListBox*>(page->GetDlgItem(kCategories[kind].available))) available->AddString(text);
    if (isChosen)
        if (auto* list = static_cast<CListBox*>(page->GetDlgItem(kCategories[kind].chosen))) list->AddString(text);
}

// The order counts: the settings come first, then the plug-in's values, then the placeholder,
// which depends on what the plug-in marked as chosen. The base call has already shown the members'
// defaults, so the loaded ones need a second UpdateData(FALSE), and applyEnabling comes last
// because it looks at members and list counts.
BOOL CPageBars::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    const HINSTANCE resources = AfxGetResourceHandle();
    for (const Category& c : kCategories) {
        SendDlgItemMessage(c.add, BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(LoadIconW(resources, MAKEINTRESOURCEW(2005))));
        SendDlgItemMessage(c.remove, BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(LoadIconW(resources, MAKEINTRESOURCEW(2006))));
    }
    LoadSettings();
    g_fillPage = this;
    try {
        CModule::slotAs<GetFilterDataFn>(ItemApp().plugin.GetFilterData)(&CPageBars::onFilterData);
    } catch (...) {
        // Cleared on this way out as well, so that no pointer to the page stays behind after the
        // dialog has closed.
        g_fillPage = nullptr;
        if (CWnd* sheet = GetParent()) ::EndDialog(sheet->GetSafeHwnd(), -1);
        return TRUE;
    }
    g_fillPage = nullptr;
    for (const Category& c : kCategories) {
        auto* available = static_cast<CListBox*>(GetDlgItem(c.available));
        auto* list = static_cast<CListBox*>(GetDlgItem(c.chosen));
        if (available && available->GetCount() > 0) available->SetCurSel(0);
        if (list && list->GetCount() == 0) list->AddString(placeholder);
        if (list) list->SetCurSel(0);
    }
    UpdateData(FALSE);
    applyEnabling();
    return TRUE;
}

// Decides by the members and not by the controls, so a caller has to bring the two together first.
void CPageBars::applyEnabling()
{
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
    };
    const int switches[3] = {element, material, name};
    for (int c = 0; c < 3; ++c) {
        const Category& k = kCategories[c];
        const bool on = switches[c] != 0;
        for (int id : {k.label1, k.label2, k.available, k.chosen}) enable(id, on);
        auto* available = static_cast<CListBox*>(GetDlgItem(k.available));
        // With no available value both buttons are grey, even when the category is switched on.
        const bool buttons = on && available && available->GetCount() > 0;
        enable(k.add, buttons);
        enable(k.remove, buttons);
    }
    for (int id : {2164, 2156, 2157}) enable(id, placement != 0);
    for (int id : {2165, 2159, 2160, 2162}) enable(id, diameter != 0);
    enable(2163, diameter != 0 && diameterChoice == 1);
    enable(2161, diameter != 0 && diameterChoice == 2);
}

void CPageBars::onSwitches()
{
    UpdateData(TRUE);
    applyEnabling();
}

// Keeps the rule that a chosen list holds either the placeholder alone or real values without
// duplicates.
void CPageBars::add(int category)
{
    UpdateData(TRUE);
    const Category& k = kCategories[category];
    auto* available = static_cast<CListBox*>(GetDlgItem(k.available));
    auto* list = static_cast<CListBox*>(GetDlgItem(k.chosen));
    if (!available || !list) return;
    const int selected = available->GetCurSel();
    CString value;
    if (selected >= 0) available->GetText(selected, value);
    if (value.IsEmpty()) return;
    if (list->GetCount() == 1) {
        CString only;
        list->GetText(0, only);
        if (only.str() == placeholder.str()) list->DeleteString(0);
    }
    // FindStringExact ignores case, so "b12" is not added beside "B12". AddString returns the
    // place the new line got, which in a sorted list need not be the end, and the selection
    // follows it there.
    if (list->FindStringExact(-1, value) < 0 && value.str() != placeholder.str()) list->SetCurSel(list->AddString(value));
    UpdateData(FALSE);
}

void CPageBars::remove(int category)
{
    UpdateData(TRUE);
    auto* list = static_cast<CListBox*>(GetDlgItem(kCategories[category].chosen));
    if (!list) return;
    const int selected = list->GetCurSel();
    CString value;
    if (selected >= 0) list->GetText(selected, value);
    if (value.IsEmpty()) return;
    const int count = list->GetCount();
    // The last real value is replaced by the placeholder, so the list does not become empty;
    // removing the placeholder itself changes nothing.
    if (count == 1) {
        if (value.str() != placeholder.str()) {
            list->DeleteString(0);
            list->SetCurSel(list->AddString(placeholder));
        }
    } else {
        const int found = list->FindStringExact(-1, value);
        if (found >= 0) {
            list->DeleteString(found);
            list->SetCurSel(std::min(found, count - 2));
        }
    }
    UpdateData(FALSE);
}

void CPageBars::onAddElement() { add(0); }
void CPageBars::onAddMaterial() { add(1); }
void CPageBars::onAddName() { add(2); }
void CPageBars::onRemoveElement() { remove(0); }
void CPageBars::onRemoveMaterial() { remove(1); }
void CPageBars::onRemoveName() { remove(2); }

// Both fields are rewritten, whichever of them lost the focus: a typed "8" is shown as "8.0".
void CPageBars::onDiameterEdited()
{
    UpdateData(TRUE);
    diameterHigh = diameterText(diameterHigh);
    diameterSmall = diameterText(diameterSmall);
    UpdateData(FALSE);
}

BEGIN_MESSAGE_MAP(CSheetFilter, CDialog)
    ON_BN_CLICKED(2132, onHelp)
END_MESSAGE_MAP()

CSheetFilter::CSheetFilter(CWnd* parent) : CDialog(IDD, parent) {}

void CSheetFilter::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CSheetFilter::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, tabs);
}

BOOL CSheetFilter::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(2007)), FALSE);
    if (!AddPageToTabCtrl(this, &page, &tabs, 0)) {
        CallMsgBoxByIdEx(m_hWnd, kTextNoPage, MB_ICONERROR, nullptr);
        EndDialog(-1);
        return TRUE;
    }
    page.ModifyStyle(WS_CAPTION, 0);
    page.ShowWindow(SW_SHOW);
    return TRUE;
}

// The controls are read into the members first, because ApplyFilter and SaveSettings both work
// from them. A failed exchange leaves the sheet open with nothing applied or stored.
void CSheetFilter::OnOK()
{
    if (page.GetSafeHwnd() && !page.UpdateData(TRUE)) return;
    page.ApplyFilter();
    page.SaveSettings();
    EndDialog(IDOK);
}

// Works without showing the sheet. As the page then has no window, ApplyFilter sends the flags of
// the switched-on categories without any lists.
bool CSheetFilter::ApplySavedFilter()
{
    page.LoadSettings();
    page.ApplyFilter();
    return true;
}
