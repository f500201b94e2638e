#include "LengthDialogs.h"

#include <cmath>
#include <cstring>

#include "CModule.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EditCalculations.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kExclamation = 48;
constexpr int kAnchorHelpTopic = 54;
constexpr int kMandrelHelpTopic = 61;

CString formatted(const char16_t* format, double value) { return CString(win::format(format, value).c_str()); }

CString lengthText(UnitsAndInputs& units, double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

// The text of a 50-character record field, which need not be terminated.
std::u16string field50(const char16_t* text)
{
    size_t n = 0;
    while (n < 50 && text[n]) ++n;
    return std::u16string(text, n);
}


void moveUp(CWnd& dialog, int id, int distance)
{
    HWND item = ::GetDlgItem(dialog.GetSafeHwnd(), id);
    if (!item) return;
    const CRect r = DialogChildRect(dialog, id);
    ::SetWindowPos(item, nullptr, r.left, r.top - distance, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

using CsnStrengthFn = uint8_t (*)(CurDiameterData*);
using CsnAnchorFn = uint8_t (*)(AnchorLengthData*);
using EuroAnchorFn = uint8_t (*)(const char16_t*, const char16_t*, int32_t*, double*, double*, double*);
using DinAnchorFn = uint8_t (*)(int32_t, AnchorLengthData*);
}  // namespace

// ---------------------------------------------------------------- CCurDiameter

CCurDiameter::CCurDiameter(int32_t standard, BarStartParams* record, CWnd* parent)
    : CDialog(IDD, parent), standard(standard), record(record)
{
    loadSettings();
}

void CCurDiameter::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, u"CCurDiameter")) return;
    ReadRegistryInt(registry, u"R1", r1);
    ReadRegistryInt(registry, u"Type", type);
    char16_t buffer[400] = {};
    if (!record || record->mandrelDiameter == 0) {
        double cover = GetMinCover(0);
        ReadRegistryLength(registry, u"Cover", cover);
        units.rozmerProNacteni(&cover, buffer, -1, 0);
    } else {
        // The library's own record after an earlier calculation starts from that diameter.
        double value = record->mandrelDiameter / 1000;
        units.rozmerProNacteni(&value, buffer, -1, 0);
    }
    coverText = buffer;
    registry.CloseTzKey();
}

void CCurDiameter::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, u"CCurDiameter")) return;
    WriteRegistryInt(registry, u"R1", r1);
    WriteRegistryInt(registry, u"Type", type);
    double cover = 0;
    units.rozmerProUlozeni(coverText.GetString(), &cover);
    WriteRegistryLength(registry, u"Cover", cover);
    registry.CloseTzKey();
}

void CCurDiameter::pickCover()
{
    const std::u16string prompt = LoadDbText(5165);
    double value = win::toDouble(coverText.GetString());
    units.bindInputFunctions();
    if (units.TZinitGet && units.TZgetDistScale) {
        units.tzInitGet(0, nullptr);
        double scale = record ? record->scale : 1.0;
        units.tzGetDistScale(&value, &scale, prompt.c_str(), nullptr, value);
    }
    coverText = lengthText(units, value);
}

void CCurDiameter::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1068, coverEdit);
    DDX_Radio(dx, 1059, r1);
    DDX_Text(dx, 1068, coverText);
    DDX_Radio(dx, 1064, type);
}

BEGIN_MESSAGE_MAP(CCurDiameter, CDialog)
    ON_BN_CLICKED(1067, onPick)
    ON_EN_KILLFOCUS(1068, onCoverLeft)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CCurDiameter::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    if (standard < kStandardCsn || standard > kStandardDin) {
        EndDialog(2);
        return TRUE;
    }
    layout();
    UpdateData(FALSE);
    return TRUE;
}

void CCurDiameter::layout()
{
    CString suffix = EditDbString(standard == kStandardCsn ? 6031 : standard == kStandardEuro ? 6032 : 6033);
    if (standard == kStandardEuro && suffix.IsEmpty()) suffix = EditDbString(6033);
    if (standard != kStandardCsn) {
        const int distance = DialogChildRect(*this, 1067).top - DialogChildRect(*this, 1069).top;
        for (int id : {1069, 1070, 1064, 1065, 1066, 1059, 1060})
            if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, SW_HIDE);
        for (int id : {1067, 1068, 1, 2, 1010}) moveUp(*this, id, distance);
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        // The old gap below OK stays.
        const int gap = client.bottom - (DialogChildRect(*this, 1).bottom + distance);
        SetWindowPos(nullptr, 0, 0, window.Width(), DialogChildRect(*this, 1).bottom + gap + (window.Height() - client.Height()),
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + suffix);
}

BOOL CCurDiameter::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        if (msg->hwnd == coverEdit.GetSafeHwnd()) {
            onCoverLeft();
            SelectWholeText(msg->hwnd);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCurDiameter::onPick()
{
    if (UpdateData(TRUE)) EndDialog(116);
}

void CCurDiameter::onCoverLeft()
{
    if (!UpdateData(TRUE)) return;
    coverText = lengthText(units, win::toDouble(coverText.GetString()));
    UpdateData(FALSE);
}

void CCurDiameter::onHelp() { ShowHelpTopic(m_hWnd, kMandrelHelpTopic); }

void CCurDiameter::OnOK() { computeMandrel(); }

void CCurDiameter::computeMandrel()
{
    if (!record || !UpdateData(TRUE)) return;
    double cover = 0;
    units.rozmerProUlozeni(coverText.GetString(), &cover);
    MandrelInput input;
    input.standard = standard;
    input.coverMm = cover * 1000;
    input.diameterMm = record->barDiameterMm;
    input.csnType = type;
    input.csnR1 = r1;
    if (standard == kStandardCsn && type != 2) {
        MCommonDll common;
        if (!common.bindAll()) return;
        uint8_t found = 0;
        try {
            found = CModule::slotAs<CsnStrengthFn>(common.GetCsnStrength)(reinterpret_cast<CurDiameterData*>(record));
        } catch (...) {
            EndDialog(-1);
            return;
        }
        if (!found) return;
        input.csnStrength = record->csnValues[2];
    }
    input.steelS220 = field50(record->steelClassText) == u"S220";
    record->mandrelDiameter = MandrelDiameterMm(input);
    saveSettings();
    CDialog::OnOK();
}

// ---------------------------------------------------------------- the anchorage dialogs' common part

CAnchorDialog::CAnchorDialog(UINT templateId, int ratioEditId, AnchorLengthData* record, CWnd* parent)
    : CDialog(templateId, parent), record(record), templateId(templateId), ratioEditId(ratioEditId)
{
}

BEGIN_MESSAGE_MAP(CAnchorDialog, CDialog)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CAnchorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, templateId);
    return TRUE;
}

BOOL CAnchorDialog::PreTranslateMessage(MSG* msg)
{
    if (watchesEscape() && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) escape = true;
    if (msg->message == kMsgEditEnter && msg->hwnd == ratioEdit.GetSafeHwnd()) {
        onRatioLeft();
        SelectWholeText(msg->hwnd);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CAnchorDialog::cursorOver(int id) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) return false;
    POINT cursor{};
    RECT r{};
    ::GetCursorPos(&cursor);
    ::GetWindowRect(item, &r);
    return cursor.x >= r.left && cursor.x < r.right && cursor.y >= r.top && cursor.y < r.bottom;
}

void CAnchorDialog::onRatioLeft()
{
    if (escape || !UpdateData(TRUE)) return;
    if (cursorOver(IDCANCEL) || cursorOver(1010)) return;
    checkRatio(win::toDouble(ratioText.GetString()));
}

void CAnchorDialog::refuseRatio(int32_t textId)
{
    escape = true;
    CallMsgBoxByIdEx(m_hWnd, textId, kExclamation, nullptr);
    ::SetFocus(ratioEdit.GetSafeHwnd());
    escape = false;
}

void CAnchorDialog::onHelp()
{
    ShowHelpTopic(m_hWnd, kAnchorHelpTopic);
    if (templateId == CAnchorCSN::IDD) ::SetFocus(ratioEdit.GetSafeHwnd());
}

double CAnchorDialog::listFactor(int listId) const
{
    HWND list = ::GetDlgItem(m_hWnd, listId);
    const LRESULT selected = list ? ::SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (selected == CB_ERR) return 1.0;
    char16_t text[64] = {};
    const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(selected), 0);
    if (length < 0 || length >= 64) return 1.0;
    ::SendMessageW(list, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text));
    return win::toDouble(text);
}

void CAnchorDialog::fillList(CComboBox& list, std::initializer_list<const char16_t*> lines, int32_t selected)
{
    list.ResetContent();
    for (const char16_t* line : lines) list.AddString(line);
    list.SetCurSel(selected);
}

void CAnchorDialog::enableItem(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

// ---------------------------------------------------------------- CAnchorCSN

CAnchorCSN::CAnchorCSN(AnchorLengthData* record, CWnd* parent) : CAnchorDialog(IDD, 1088, record, parent)
{
    ratioText = u"1.0";
}

void CAnchorCSN::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1088, ratioEdit);
    DDX_Control(dx, 1086, kpsList);
    DDX_Control(dx, 1087, kjList);
    DDX_Text(dx, 1088, ratioText);
    DDX_CBIndex(dx, 1086, kpsIndex);
    DDX_CBIndex(dx, 1087, kjIndex);
}

BEGIN_MESSAGE_MAP(CAnchorCSN, CAnchorDialog)
    ON_EN_KILLFOCUS(1088, onRatioLeft)
END_MESSAGE_MAP()

BOOL CAnchorCSN::OnInitDialog()
{
    CAnchorDialog::OnInitDialog();
    if (record->lapLength == 0) {
        enableItem(1087, false);
        enableItem(1085, false);
    }
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorCSN")) {
        ReadRegistryText(registry, u"Ksd", ratioText);
        ReadRegistryInt(registry, u"Kps", kpsIndex);
        ReadRegistryInt(registry, u"Kj", kjIndex);
        registry.CloseTzKey();
    }
    fillList(kpsList, {u"1.0", u"1.5", u"2.0"}, kpsIndex);
    fillList(kjList, {u"1.0", u"1.4", u"2.0"}, kjIndex);
    UpdateData(FALSE);
    return TRUE;
}

bool CAnchorCSN::checkRatio(double value)
{
    const bool valid = CsnRatioValid(value);
    if (!valid) refuseRatio(6003);
    ratioText = formatted(u"%.1f", value);
    UpdateData(FALSE);
    return valid;
}

void CAnchorCSN::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const double ksd = win::toDouble(ratioText.GetString()), kps = listFactor(1086), kj = listFactor(1087);
    MCommonDll common;
    if (!common.bindAll() || !CModule::slotAs<CsnAnchorFn>(common.GetCsnAnchor)(record)) return;
    record->anchorValue = CsnAnchorageMm(ksd, kps, kj, record->anchorValue, record->diameter, record->lapLength != 0);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorCSN")) {
        WriteRegistryText(registry, u"Ksd", ratioText);
        WriteRegistryInt(registry, u"Kps", kpsIndex);
        WriteRegistryInt(registry, u"Kj", kjIndex);
        registry.CloseTzKey();
    }
    EndDialog(1);
}

// ---------------------------------------------------------------- CAnchorEuro

CAnchorEuro::CAnchorEuro(AnchorLengthData* record, CWnd* parent) : CAnchorDialog(IDD, 1095, record, parent)
{
    ratioText = u"1.0";
}

void CAnchorEuro::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1095, ratioEdit);
    DDX_Control(dx, 1086, alphaAList);
    DDX_Control(dx, 1087, alpha1List);
    DDX_Text(dx, 1095, ratioText);
    DDX_CBIndex(dx, 1086, alphaAIndex);
    DDX_CBIndex(dx, 1087, alpha1Index);
    DDX_Radio(dx, 1093, minimumChoice);
    DDX_Radio(dx, 1089, factorChoice);
}

BEGIN_MESSAGE_MAP(CAnchorEuro, CAnchorDialog)
    ON_EN_KILLFOCUS(1095, onRatioLeft)
END_MESSAGE_MAP()

BOOL CAnchorEuro::OnInitDialog()
{
    CAnchorDialog::OnInitDialog();
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorEuro")) {
        ReadRegistryText(registry, u"Ras", ratioText);
        ReadRegistryInt(registry, u"Aa", alphaAIndex);
        ReadRegistryInt(registry, u"A1", alpha1Index);
        ReadRegistryInt(registry, u"Bar", minimumChoice);
        ReadRegistryInt(registry, u"Basic", factorChoice);
        registry.CloseTzKey();
    }
    if (record->lapLength != 0) {
        alphaAIndex = 1;
        enableItem(1086, false);
        enableItem(1083, false);
    } else {
        enableItem(1087, false);
        enableItem(1084, false);
    }
    fillList(alphaAList, {u"0.7", u"1.0"}, alphaAIndex);
    fillList(alpha1List, {u"1.0", u"1.4", u"2.0"}, alpha1Index);
    UpdateData(FALSE);
    return TRUE;
}

bool CAnchorEuro::checkRatio(double value)
{
    if (!EuroRatioValid(value)) {
        refuseRatio(6028);
        return false;
    }
    ratioText = formatted(u"%.1f", value);
    UpdateData(FALSE);
    return true;
}

void CAnchorEuro::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EuroInput input;
    input.factorChoice = factorChoice;
    input.minimumChoice = minimumChoice;
    input.ratio = win::toDouble(ratioText.GetString());
    input.alphaA = listFactor(1086);
    input.alpha1 = listFactor(1087);
    input.diameter = record->diameter;
    input.lap = record->lapLength != 0;
    MCommonDll common;
    if (!common.bindAll()) return;
    int32_t highBond = 0;
    double fyk = 0, fck = 0, fctk = 0;
    if (!CModule::slotAs<EuroAnchorFn>(common.GetEuroAnchor)(record->steelGrade, record->concreteClass, &highBond, &fyk,
                                                             &fck, &fctk))
        return;
    input.highBond = highBond != 0;
    input.fyk = fyk, input.fck = fck, input.fctk = fctk;
    record->anchorValue = EuroAnchorageMm(input);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorEuro")) {
        WriteRegistryText(registry, u"Ras", ratioText);
        WriteRegistryInt(registry, u"Aa", alphaAIndex);
        WriteRegistryInt(registry, u"A1", alpha1Index);
        WriteRegistryInt(registry, u"Bar", minimumChoice);
        WriteRegistryInt(registry, u"Basic", factorChoice);
        registry.CloseTzKey();
    }
    EndDialog(1);
}

// ---------------------------------------------------------------- CAnchorDin

CAnchorDin::CAnchorDin(int32_t, AnchorLengthData* record, CWnd* parent) : CAnchorDialog(IDD, 1053, record, parent)
{
    ratioText = u"0.50";
}

void CAnchorDin::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1053, ratioEdit);
    DDX_Control(dx, 1098, coefficientList);
    DDX_Control(dx, 1054, sketch);
    DDX_Text(dx, 1053, ratioText);
    DDX_CBIndex(dx, 1098, coefficientIndex);
}

BEGIN_MESSAGE_MAP(CAnchorDin, CAnchorDialog)
    ON_EN_KILLFOCUS(1053, onRatioLeft)
    ON_BN_CLICKED(1054, onSketch)
    ON_BN_CLICKED(3, onTable)
    ON_BN_CLICKED(1182, onLength)
    ON_BN_CLICKED(1097, onLengthToo)
    ON_BN_CLICKED(1096, onTwoThirds)
END_MESSAGE_MAP()

BOOL CAnchorDin::OnInitDialog()
{
    CAnchorDialog::OnInitDialog();
    int32_t zone = 0;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorEuro")) {
        ReadRegistryText(registry, u"Measure", ratioText);
        ReadRegistryInt(registry, u"Koef", coefficientIndex);
        ReadRegistryInt(registry, u"ViewType", zone);
        registry.CloseTzKey();
    }
    sketch.setViewType(zone == 1 ? 1 : 0);
    if (record->lapLength == 0)
        if (HWND table = ::GetDlgItem(m_hWnd, 3)) ::ShowWindow(table, SW_HIDE);
    if (HWND zoneButton = ::GetDlgItem(m_hWnd, 1100)) {
        char16_t text[100] = {};
        ::GetWindowTextW(zoneButton, text, 100);
        captionBase = text;
    }
    updateZoneCaption();
    fillList(coefficientList, {u"0.7", u"1.0"}, coefficientIndex);
    UpdateData(FALSE);
    return TRUE;
}

void CAnchorDin::updateZoneCaption()
{
    if (HWND zoneButton = ::GetDlgItem(m_hWnd, 1100))
        ::SetWindowTextW(zoneButton, (captionBase + (sketch.getViewType() == 1 ? u"II" : u"I")).GetString());
}

void CAnchorDin::onSketch() { updateZoneCaption(); }

bool CAnchorDin::checkRatio(double value)
{
    if (!DinRatioValid(value)) {
        refuseRatio(6029);
        return false;
    }
    ratioText = formatted(u"%.2f", value);
    UpdateData(FALSE);
    return true;
}

void CAnchorDin::onResult(int buttonId)
{
    if (!UpdateData(TRUE)) return;
    record->dinColumn = sketch.getViewType();
    MCommonDll common;
    if (!common.bindAll() || !CModule::slotAs<DinAnchorFn>(common.GetDinAnchor)(0, record)) return;
    const double tableValue = record->anchorValue;
    const double alpha = coefficientIndex == 0 ? 0.7 : 1.0;
    const double length = DinAnchorageMm(alpha, tableValue, win::toDouble(ratioText.GetString()), record->diameter,
                                         record->bendDiameter, record->bondCondition);
    record->anchorValue = buttonId == 3 ? tableValue : buttonId == 1096 ? length * 2 / 3 : length;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CAnchorEuro")) {
        WriteRegistryText(registry, u"Measure", ratioText);
        WriteRegistryInt(registry, u"Koef", coefficientIndex);
        WriteRegistryInt(registry, u"ViewType", sketch.getViewType());
        registry.CloseTzKey();
    }
    EndDialog(1);
}
