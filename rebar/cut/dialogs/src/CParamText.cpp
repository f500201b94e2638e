/*
 * Runs a dialog that edits a text's height, width factor and style, starting from values the
 * caller preset or, without them, from the registry. One stored height feeds two edits, and the
 * UnitsAndInputs conversions run in both directions, so typing in either edit refreshes both.
 * Three known flags say which values are settled; an unknown one is left out of the registry on
 * OK. setKnownFlags and presetValues have to come before the dialog opens, because OnInitDialog
 * acts on what they set, while the numbers from getResults are filled in by OnOK.
 */
#include <cstdio>
#include <cwchar>
#include <string>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

using namespace CutViewDialogs;

namespace {

enum : UINT {
    kScale = 1003,
    kSizeTextScale = 1004,
    kStyles = 1005,
    kStyleDialog = 1006,
    kHeightHost = 1007,
    kWidth = 1008,
    kHeightDisplay = 1018,
    kHelp = 1002,
};
constexpr int32_t kHelpTopic = 6;
constexpr int32_t kNegativeHeight = 5129, kBadWidth = 5180;
constexpr int kTextCapacity = CCutViewData::kTextLength;

}  // namespace

ParamTextSettings ReadParamTextSettings(TzRegistry& registry)
{
    ParamTextSettings s;
    double value = 0.0;
    // A value is taken over only when its read succeeds; otherwise the default from
    // ParamTextSettings stands.
    if (ReadExactBin(registry, u"Height", &value, sizeof value)) s.height = value;
    if (ReadExactBin(registry, u"Width", &value, sizeof value)) s.width = value;
    if (registry.GetTzString) {
        char16_t text[kTextCapacity] = {};
        if (registry.GetTzString(u"Typ", text, kTextCapacity)) {
            // Ends the text inside the buffer whatever length was written, since the assignment
            // below reads up to the first zero.
            text[kTextCapacity - 1] = 0;
            // Tells a stored style from none at all: readRegistry looks up the first and takes the
            // top list entry for the second.
            s.styleGiven = true;
            s.style = text;
        }
    }
    return s;
}

BEGIN_MESSAGE_MAP(CParamText, CDialog)
    ON_EN_KILLFOCUS(kHeightHost, onHeightKillFocus)
    ON_EN_KILLFOCUS(kHeightDisplay, onHeightKillFocus)
    ON_EN_KILLFOCUS(kWidth, onWidthKillFocus)
    ON_CBN_SELCHANGE(kStyles, onStyleChosen)
    ON_BN_CLICKED(kStyleDialog, onStyleDialog)
    ON_BN_CLICKED(kSizeTextScale, onSizeTextScale)
    ON_BN_CLICKED(kHelp, onHelp)
END_MESSAGE_MAP()

CParamText::CParamText(CWnd* parent, bool withStyleButton, int index)
    : CDialog(IDD, parent), showStyleButton(withStyleButton), keyIndex(index)
{
    if (CCutViewApp* app = CutViewApp()) icon = app->icon;
}

std::u16string CParamText::key() const
{
    // Each index has a registry key of its own: -1 gives CParamText, 2 gives CParamText2.
    if (keyIndex == -1) return u"CParamText";
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "CParamText%d", keyIndex);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

void CParamText::setKnownFlags(uint8_t height, uint8_t widthFlag, uint8_t style)
{
    heightKnown = height != 0;
    widthKnown = widthFlag != 0;
    styleKnown = style != 0;
}

void CParamText::getKnownFlags(uint8_t* height, uint8_t* widthFlag, uint8_t* style) const
{
    if (height) *height = heightKnown ? 1 : 0;
    if (widthFlag) *widthFlag = widthKnown ? 1 : 0;
    if (style) *style = styleKnown ? 1 : 0;
}

// Turns one stored height into the texts of both edits. Each conversion works through a pointer,
// so each gets its own copy. Only the member strings change here; the caller still has to bring
// them to the controls.
void CParamText::showHeights(double stored)
{
    UnitsAndInputs units;
    double host = stored, display = stored;
    char16_t hostText[64] = {}, displayText[64] = {};
    units.rozmerTextuProNacteniAcad(&host, hostText);
    units.rozmerTextuProNacteni(&display, displayText);
    heightHostText = CString(hostText);
    heightDisplayText = CString(displayText);
}

// The height comes in the units of the display edit and is converted to the stored form first,
// because showHeights starts from that. With given false nothing changes and OnInitDialog reads
// the registry instead. A null style becomes an empty name, which OnInitDialog replaces by
// STANDARD if the style is known.
void CParamText::presetValues(bool given, double height, double widthFactor, const char16_t* style)
{
    if (!given) return;
    preset = true;
    double stored = height;
    UnitsAndInputs units;
    units.rozmerTextuProUlozeni(nullptr, &stored);
    showHeights(stored);
    widthText = FormatNumber("%.1f", widthFactor);
    SafeCopyText(style ? style : u"", styleName, kTextCapacity);
}

// Null pointers are skipped, so a caller can ask for just some of the values. The style buffer
// must have room for kTextCapacity characters.
void CParamText::getResults(double* heightHostOut, double* heightDisplayOut, double* widthOut, char16_t* style) const
{
    if (heightHostOut) *heightHostOut = resultHeightHost;
    if (heightDisplayOut) *heightDisplayOut = resultHeightDisplay;
    if (widthOut) *widthOut = resultWidth;
    if (style) SafeCopyText(styleName, style, kTextCapacity);
}

void CParamText::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kHeightHost, heightHost);
    DDX_Control(dx, kHeightDisplay, heightDisplay);
    DDX_Control(dx, kWidth, widthEdit);
    DDX_Control(dx, kStyles, styles);
    DDX_Text(dx, kScale, scaleText);
    DDX_Text(dx, kHeightHost, heightHostText);
    DDX_Text(dx, kHeightDisplay, heightDisplayText);
    DDX_Text(dx, kWidth, widthText);
    DDX_Check(dx, kSizeTextScale, sizeTextScale);
    // The style travels as a list position, so the list must be filled before UpdateData(FALSE)
    // can select it.
    DDX_CBIndex(dx, kStyles, styleIndex);
}

BOOL CParamText::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the control members; filling the
    // style list below depends on it.
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD);
    {
        UnitsAndInputs units;
        const TZDataStore* store = units.getSettingPtr();
        // Without a settings store the dialog shows a scale of 50.
        drawingScale = store ? store->common.Scale : 50.0;
    }
    scaleText = FormatNumber("%.0f", drawingScale);
    // The callback gets its list through this global, so it is set just around the call and
    // cleared afterwards.
    g_comboTarget = &styles;
    CallGetTextStyleName(AddComboName);
    g_comboTarget = nullptr;
    if (preset) {
        sizeTextScale = GetSizeTextScale() ? 1 : 0;
        // presetValues has already formatted both texts, so an unknown value has to be blanked
        // again here.
        if (!heightKnown) heightHostText = heightDisplayText = CString();
        if (!widthKnown) widthText = CString();
        styleIndex = -1;
        if (styleKnown) {
            if (!styleName[0]) SafeCopyText(u"STANDARD", styleName, kTextCapacity);
            // A name missing from the list gives -1: nothing is selected, and OnOK falls back to
            // STANDARD.
            styleIndex = styles.FindStringExact(-1, styleName);
        }
    } else {
        readRegistry();
    }
    enableHeights();
    if (CWnd* button = GetDlgItem(kStyleDialog)) button->EnableWindow(showStyleButton ? TRUE : FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CParamText::readRegistry()
{
    ParamTextSettings s;
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kAppName, key().c_str())) {
            s = ReadParamTextSettings(registry);
            registry.CloseTzKey();
        }
    }
    if (heightKnown) showHeights(s.height);
    if (widthKnown) widthText = FormatNumber("%.1f", s.width);
    if (styleKnown) {
        styleIndex = s.styleGiven ? styles.FindStringExact(-1, s.style.c_str()) : 0;
        // A stored style that is no longer in the list selects the first entry; -1 is kept for a
        // style that is not known.
        if (styleIndex < 0) styleIndex = 0;
    } else {
        styleIndex = -1;
    }
    sizeTextScale = GetSizeTextScale() ? 1 : 0;
}

// Just one height edit is open at a time: the host one for 0, the display one for 1.
// onHeightKillFocus relies on the same rule to tell which edit was left.
void CParamText::enableHeights()
{
    heightHost.EnableWindow(sizeTextScale == 0 ? TRUE : FALSE);
    heightDisplay.EnableWindow(sizeTextScale == 1 ? TRUE : FALSE);
}

// Converts the typed height to its stored form and back, so both edits end up showing the same
// height. A negative value is refused and the focus returns to the edit; zero passes. The guard is
// shared with widthCheck, so a focus loss in either edit during a check starts no second one.
void CParamText::heightCheck(UINT id)
{
    if (guard) return;
    guard = true;
    if (UpdateData(TRUE)) {
        heightKnown = true;
        double value = 0.0;
        const bool host = id == kHeightHost;
        ParseNumber(host ? heightHostText : heightDisplayText, value);
        if (value < 0.0) {
            ShowText(m_hWnd, kNegativeHeight, kExclamationIcon);
            if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
        } else {
            UnitsAndInputs units;
            double stored = value;
            if (host) units.rozmerTextuProUlozeniAcad(nullptr, &stored);
            else units.rozmerTextuProUlozeni(nullptr, &stored);
            showHeights(stored);
            SetDlgItemText(kHeightHost, heightHostText);
            SetDlgItemText(kHeightDisplay, heightDisplayText);
        }
    }
    guard = false;
}

void CParamText::widthCheck()
{
    // The refusal's box takes the focus from the edit: that loss must not check again.
    if (guard) return;
    guard = true;
    if (UpdateData(TRUE)) {
        widthKnown = true;
        double value = 0.0;
        ParseNumber(widthText, value);
        if (value < 0.01 || value > 100.0) {
            ShowText(m_hWnd, kBadWidth, kExclamationIcon);
            widthEdit.SetFocus();
        } else {
            // The edit is rewritten with one decimal, so 0.87 becomes 0.9, and OnOK later parses
            // that rounded text.
            widthText = FormatNumber("%.1f", value);
            SetDlgItemText(kWidth, widthText);
        }
    }
    guard = false;
}

void CParamText::onHeightKillFocus()
{
    // Both edits share the handler: the one that lost the focus is the one being edited.
    heightCheck(sizeTextScale == 1 ? kHeightDisplay : kHeightHost);
}

void CParamText::onWidthKillFocus() { widthCheck(); }

void CParamText::onStyleChosen() { styleKnown = true; }

void CParamText::onStyleDialog()
{
    if (!UpdateData(TRUE)) return;
    char16_t name[kTextCapacity] = {};
    if (styleIndex >= 0 && styleIndex < styles.GetCount()) {
        CString current;
        styles.GetLBText(styleIndex, current);
        SafeCopyText(current.GetString(), name, kTextCapacity);
    }
    CallTextStyleDlg(name);
    // The style dialog may have changed the set of styles, so the list is built anew before the
    // name is looked up.
    styles.ResetContent();
    g_comboTarget = &styles;
    CallGetTextStyleName(AddComboName);
    g_comboTarget = nullptr;
    styleIndex = 0;
    const std::u16string chosen(name);
    for (int i = 0; i < styles.GetCount(); ++i) {
        CString entry;
        styles.GetLBText(i, entry);
        // Searching backwards from position 0 tests whether the entry begins with the chosen name.
        // The first such entry wins; without one, index 0 stays selected.
        if (std::u16string(entry.GetString()).rfind(chosen, 0) == 0) {
            styleIndex = i;
            break;
        }
    }
    styleKnown = true;
    UpdateData(FALSE);
}

void CParamText::onSizeTextScale()
{
    if (!UpdateData(TRUE)) return;
    enableHeights();
    TZDataConcrete settings;
    // The whole settings are fetched first, so that writing them back changes this one field and
    // keeps the others.
    CallGetConcreteSettings(settings);
    settings.SizeTextScale = sizeTextScale == 1;
    CallSetConcreteSettings(settings);
}

void CParamText::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

BOOL CParamText::PreTranslateMessage(MSG* msg)
{
    // Enter in an edit runs the same check as leaving it, then selects the text so that new typing
    // replaces it. Returning TRUE ends the message here, before the dialog can treat it as its
    // own.
    if (msg->message == kEditEnter) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(msg->hwnd));
        if (id == kHeightHost || id == kHeightDisplay) heightCheck(id);
        else if (id == kWidth) widthCheck();
        if (CWnd* edit = GetDlgItem(id)) static_cast<CEdit*>(edit)->SetSel(0, -1);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CParamText::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CString style;
    if (styleIndex >= 0 && styleIndex < styles.GetCount()) styles.GetLBText(styleIndex, style);
    if (style.IsEmpty()) style = CString(u"STANDARD");
    double host = 0.0, display = 0.0, widthValue = 0.0;
    ParseNumber(heightHostText, host);
    ParseNumber(heightDisplayText, display);
    ParseNumber(widthText, widthValue);
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kAppName, key().c_str())) {
            if (heightKnown && registry.SetTzBin) {
                // The registry keeps the stored form, which showHeights expects on the next
                // opening, so the display height is converted back before writing.
                double stored = display;
                UnitsAndInputs units;
                units.rozmerTextuProUlozeni(nullptr, &stored);
                registry.SetTzBin(u"Height", &stored, sizeof stored);
            }
            if (widthKnown && registry.SetTzBin) registry.SetTzBin(u"Width", &widthValue, sizeof widthValue);
            if (styleKnown && registry.SetTzString) registry.SetTzString(u"Typ", style.GetString());
            registry.CloseTzKey();
        }
    }
    resultHeightHost = host;
    resultHeightDisplay = display;
    resultWidth = widthValue;
    SafeCopyText(style.GetString(), styleName, kTextCapacity);
    EndDialog(IDOK);
}
