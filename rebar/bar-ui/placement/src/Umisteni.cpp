#include "Umisteni.h"

#include <algorithm>
#include <cmath>

#include "BarApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EndCodeDialog.h"
#include "PvReoCommon.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kInputUnbound = -5001;
constexpr int kInputCancelled = -5002;
constexpr int kHelpTopic = 20;
constexpr uint16_t kLayerKind = 2;
constexpr int kMaxMarks = 5;
const char16_t* const kKey = u"InsertToCut";
const char16_t* const kUnitRatio = u"1.00";

using CutNamesFn = bool (*)(void (*onName)(const char16_t*), int32_t* current);
using SetCurrentViewFn = bool (*)(int32_t kind, const char16_t* name, bool flag);
using GetBarDiameterFn = bool (*)(int32_t mark, double* diameter);
using SetBarInsertPointFn = void (*)(int32_t mark, const double* selection);
using GetBarInsertPointFn = void (*)(int32_t mark, double* selection);
using SetBarCutFn = void (*)(int32_t mark, const char16_t* name);
using GetBarCutFn = void (*)(int32_t mark, char16_t** buffer);
using ReverseCameraFn = bool (*)(OdDbObjectId sectionId);
using SelectBarFn = bool (*)(char16_t* buffer, bool planarOnly);
using ModalManagerDlgFn = int32_t (*)(HWND owner, char16_t* buffer, int32_t length, uint8_t planarOnly);
using SetViewFn = int32_t (*)(HWND parent, int32_t kind, double* vector);

template <class Fn>
Fn barCallback(void* slot)
{
    return CModule::slotAs<Fn>(slot);
}

// The combo that CutNames fills and the running position of the next name.
CComboBox* g_cutTarget = nullptr;
int g_cutCounter = 0;

void addCutName(const char16_t* name)
{
    if (!name || !g_cutTarget) return;
    const int index = g_cutTarget->AddString(name);
    if (index >= 0) g_cutTarget->SetItemData(index, DWORD_PTR(g_cutCounter));
    ++g_cutCounter;
}

std::u16string registryKey()
{
    char16_t key[64] = {};
    AppendStandardSuffix(kKey, key, 64);
    return key;
}

double number(const CString& text) { return win::toDouble(text.GetString()); }

CString angleTextOf(double degrees)
{
    char16_t buffer[400] = {};
    UnitsAndInputs().formatujDouble(buffer, degrees, 3);
    return CString(buffer);
}

std::u16string comboText(const CComboBox& combo, int index)
{
    if (index < 0 || index >= combo.GetCount()) return {};
    CString text;
    combo.GetLBText(index, text);
    return text.str();
}

}  // namespace

BEGIN_MESSAGE_MAP(CUmisteni, CDialog)
    ON_BN_CLICKED(1099, OnInsert)
    ON_BN_CLICKED(1079, OnSelectBar)
    ON_BN_CLICKED(1194, OnLayers)
    ON_BN_CLICKED(1006, OnViewSettings)
    ON_BN_CLICKED(1294, OnPickAngle)
    ON_BN_CLICKED(1289, OnItemManager)
    ON_BN_CLICKED(1066, OnZoom)
    ON_BN_CLICKED(1068, OnFormworkPoints)
    ON_BN_CLICKED(1070, OnBarPoints)
    ON_BN_CLICKED(1285, OnMirror1)
    ON_BN_CLICKED(1286, OnMirror2)
    ON_BN_CLICKED(1003, OnHelp)
    ON_CBN_SELENDOK(1191, OnMarkSelected)
    ON_CBN_SELENDOK(1085, OnLayerSelected)
    ON_CBN_SELENDOK(1090, OnAngleSelected)
    ON_CBN_KILLFOCUS(1090, OnAngleKillFocus)
    ON_EN_KILLFOCUS(1065, OnRatioKillFocus)
END_MESSAGE_MAP()

CUmisteni::CUmisteni(CWnd* parent) : CDialog(IDD, parent)
{
    infoFormat = LoadDbText(5195);
    if (infoFormat.size() > 99) infoFormat.resize(99);
    mirrorIcon1 = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(180));
    mirrorIcon2 = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(181));
    ready = common.bindAll() && mirrorIcon1 && mirrorIcon2;
}

CUmisteni::~CUmisteni() = default;

void CUmisteni::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1000, preview);
    DDX_Control(dx, 1191, markCombo);
    DDX_Control(dx, 1290, info);
    DDX_Control(dx, 1088, cutCombo);
    DDX_Control(dx, 1085, layerCombo);
    DDX_Control(dx, 1090, angleCombo);
    DDX_Control(dx, 1065, ratioEdit);
    DDX_Control(dx, 1193, green);
    DDX_Control(dx, 1192, yellow);
    DDX_CBIndex(dx, 1191, markIndex);
    DDX_CBIndex(dx, 1085, layerIndex);
    DDX_CBIndex(dx, 1088, cutIndex);
    DDX_Check(dx, 1285, mirror1);
    DDX_Check(dx, 1286, mirror2);
    DDX_Check(dx, 1098, itemFlag);
    DDX_Check(dx, 1068, formworkPoints);
    DDX_Check(dx, 1070, barPoints);
    DDX_Text(dx, 1065, ratioText);
}

void CUmisteni::fail(int textId)
{
    CallMsgBoxByIdEx(GetSafeHwnd(), textId, MB_ICONSTOP, nullptr);
    EndDialog(-1);
}

BOOL CUmisteni::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateBarDialog(*this, IDD);
    SetIcon(BarApp().dialogIcon, FALSE);
    GetWindowText(titleFormat);
    setTitle();

    for (const char16_t* angle : {u"0.0000", u"90.0000", u"180.0000", u"270.0000"}) angleCombo.AddString(angle);
    if (CWnd* hidden = GetDlgItem(1098)) hidden->ShowWindow(SW_HIDE);
    if (auto* button = static_cast<CButton*>(GetDlgItem(1285))) button->SetIcon(mirrorIcon1);
    if (auto* button = static_cast<CButton*>(GetDlgItem(1286))) button->SetIcon(mirrorIcon2);

    if (!ready) {
        fail(5156);
        return TRUE;
    }
    if (!preview.isGlReady() || !preview.getScene()) {
        fail(5135);
        return TRUE;
    }
    if (!reopened) loadSettings();

    auto fillLayers = reinterpret_cast<decltype(&::FillComboLayer)>(common.FillComboLayer);
    if (!fillLayers(&layerCombo, kLayerKind)) {
        EndDialog(-1);
        return TRUE;
    }
    markCombo.ResetContent();
    if (!BarApp().fillBarNumberCombo(markCombo, record->planarOnly != 0)) {
        fail(5156);
        return TRUE;
    }
    markIndex = markCombo.FindStringExact(-1, joinMarks().c_str());
    if (markIndex < 0) {
        if (markCombo.GetCount() == 0) {
            record->marks[0] = 0;
            record->markCount = 0;
            fail(5551);
            return TRUE;
        }
        markIndex = 0;
        parseMarks(comboText(markCombo, 0).c_str());
    }
    showMarkInfo(record->marks[0]);

    int32_t currentCut = -1;
    if (!fillCuts(currentCut)) {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(1099)->EnableWindow(FALSE);
    }
    if (!reopened) {
        char16_t stored[100] = {};
        char16_t* buffer = stored;
        barCallback<GetBarCutFn>(BarApp().bar.GetBarCut)(record->marks[0], &buffer);
        stored[99] = 0;
        cutIndex = std::max(cutCombo.FindStringExact(-1, stored), 0);
    } else if (cutIndex == -1) {
        cutIndex = 0;
        for (int i = 0; i < cutCombo.GetCount(); ++i)
            if (int32_t(cutCombo.GetItemData(i)) == currentCut) cutIndex = i;
    }

    if (record->barsPlaced || !record->sectionId.isNull()) {
        GetDlgItem(1088)->EnableWindow(FALSE);
        GetDlgItem(1006)->EnableWindow(FALSE);
        if (!record->barsPlaced) GetDlgItem(IDOK)->EnableWindow(FALSE);
    } else {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    }

    const int32_t groups = (barPoints ? 1 : 0) | (formworkPoints ? 2 : 0);
    preview.setGroups(groups, groups == 1 ? 0 : 1);
    double selection[3];
    preview.getSelection(selection);
    barCallback<GetBarInsertPointFn>(BarApp().bar.GetBarInsertPoint)(record->marks[0], selection);
    preview.setSelection(selection);
    if (!preview.loadPoints(record->marks, record->markCount, &record->sectionId)) {
        fail(5156);
        return TRUE;
    }

    // Without remembered settings the ratio text is empty: the preview then shows the whole geometry.
    if (!(number(ratioText) > 0)) ratioText = kUnitRatio;
    preview.setRatio(number(ratioText));
    GetDlgItem(1066)->SetWindowText(LoadDbText(zoom ? 5182 : 5181).c_str());
    preview.setZoomed(zoom != 0);
    restoreOrientation();

    UpdateData(FALSE);
    angleCombo.SetWindowText(angleText);
    return TRUE;
}

void CUmisteni::restoreOrientation()
{
    if (!record->sectionId.isNull() && barCallback<ReverseCameraFn>(BarApp().bar.ReverseCamera)(record->sectionId))
        preview.reverseView();
    if (mirror1) preview.mirror(1);
    if (mirror2) preview.mirror(2);
    preview.setAngle(number(angleText) * kPi / 180);
}

bool CUmisteni::fillCuts(int32_t& current)
{
    cutCombo.ResetContent();
    g_cutTarget = &cutCombo;
    g_cutCounter = 0;
    const bool listed = barCallback<CutNamesFn>(BarApp().bar.CutNames)(addCutName, &current);
    g_cutTarget = nullptr;
    return listed;
}

void CUmisteni::setTitle()
{
    std::u16string title = FormatDbText(titleFormat.GetString(), DbTextArgument::text(
                                                                       record->sectionId.isNull() ? u"3D" : u"2D"));
    if (const char16_t* element = CallGetActualElementName()) title += u" " + std::u16string(element);
    SetWindowText(title.c_str());
}

void CUmisteni::showMarkInfo(int32_t mark)
{
    double diameter = 0;
    if (!barCallback<GetBarDiameterFn>(BarApp().bar.GetBarDiameter)(mark, &diameter)) return;
    UnitsAndInputs().rozmerProNacteni(&diameter, nullptr, -1, 3);
    const std::u16string text =
        FormatDbTextArgs(infoFormat.c_str(), {DbTextArgument::text(joinMarks().c_str()), DbTextArgument::character(198),
                                              DbTextArgument::text(win::format(u"%.1f", diameter).c_str())});
    info.ShowWindow(SW_HIDE);
    info.setText(text.c_str());
    info.SetWindowText(text.c_str());
    info.ShowWindow(SW_SHOW);
}

void CUmisteni::parseMarks(const char16_t* text)
{
    // The record holds five marks: a longer list is cut there.
    int32_t count = 0;
    const char16_t* at = text ? text : u"";
    while (*at && count < kMaxMarks) {
        record->marks[count++] = win::parseLong(at, nullptr, 10);
        while (*at && *at != u',') ++at;
        if (*at == u',') ++at;
    }
    record->markCount = count;
}

std::u16string CUmisteni::joinMarks() const
{
    std::u16string joined;
    for (int32_t i = 0; i < std::clamp(record->markCount, 0, kMaxMarks); ++i)
        joined += (i ? u"," : u"") + win::intToText(record->marks[i]);
    return joined;
}

void CUmisteni::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.openTzKey(kBarAppName, registryKey().c_str())) return;
    double angle = 0;
    registry.GetTzBin(u"Angle", &angle, sizeof angle);
    angleText = angleTextOf(angle * 180 / kPi);
    double ratio = 1.0;
    registry.GetTzBin(u"Pomer", &ratio, sizeof ratio);
    ratioText = win::format(u"%.2f", ratio).c_str();
    const struct {
        const char16_t* name;
        int* member;
    } flags[] = {{u"ItemInM", &itemFlag},    {u"NaPrutu", &barPoints},  {u"NaBedneni", &formworkPoints},
                 {u"Zrcadlit1", &mirror1}, {u"Zrcadlit2", &mirror2}, {u"Zvetsit", &zoom}};
    for (const auto& flag : flags) {
        uint32_t value = 0;
        if (registry.GetTzDword(flag.name, &value)) *flag.member = int(value);
    }
    if (record->markCount == 0) {
        uint32_t count = 0;
        registry.GetTzDword(u"PocPol", &count);
        // A stored count beyond the record's five marks reads as five.
        record->markCount = int32_t(std::min<uint32_t>(count, kMaxMarks));
        for (int32_t i = 0; i < record->markCount; ++i) {
            uint32_t mark = 0;
            registry.GetTzDword(win::format(u"%s%d", u"Polozka", i).c_str(), &mark);
            record->marks[i] = int32_t(mark);
        }
    }
    registry.CloseTzKey();
}

void CUmisteni::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.openTzKey(kBarAppName, registryKey().c_str())) return;
    const double angle = number(angleText) * kPi / 180, ratio = number(ratioText);
    registry.SetTzBin(u"Angle", &angle, sizeof angle);
    registry.SetTzBin(u"Pomer", &ratio, sizeof ratio);
    const struct {
        const char16_t* name;
        int value;
    } flags[] = {{u"ItemInM", itemFlag},    {u"NaPrutu", barPoints},  {u"NaBedneni", formworkPoints},
                 {u"Zrcadlit1", mirror1}, {u"Zrcadlit2", mirror2}, {u"Zvetsit", zoom},
                 {u"PocPol", record->markCount}};
    for (const auto& flag : flags) {
        const uint32_t value = uint32_t(flag.value);
        registry.SetTzDword(flag.name, &value);
    }
    for (int32_t i = 0; i < std::clamp(record->markCount, 0, kMaxMarks); ++i) {
        const uint32_t mark = uint32_t(record->marks[i]);
        registry.SetTzDword(win::format(u"%s%d", u"Polozka", i).c_str(), &mark);
    }
    registry.CloseTzKey();
}

std::u16string CUmisteni::selectedCut() { return comboText(cutCombo, cutIndex); }

void CUmisteni::storeWithBar()
{
    double selection[3];
    preview.getSelection(selection);
    barCallback<SetBarInsertPointFn>(BarApp().bar.SetBarInsertPoint)(record->marks[0], selection);
    const std::u16string cut = selectedCut();
    if (!cut.empty()) barCallback<SetBarCutFn>(BarApp().bar.SetBarCut)(record->marks[0], cut.c_str());
}

bool CUmisteni::writeBack()
{
    if (!UpdateData(TRUE) || markIndex < 0) return false;
    parseMarks(comboText(markCombo, markIndex).c_str());
    double selection[3];
    preview.getSelection(selection);
    barCallback<SetBarInsertPointFn>(BarApp().bar.SetBarInsertPoint)(record->marks[0], selection);
    const std::u16string cut = selectedCut();
    if (!cut.empty() && !record->barsPlaced) {
        if (record->sectionId.isNull())
            barCallback<SetCurrentViewFn>(BarApp().bar.SetCurrentView)(-1, cut.c_str(), true);
        barCallback<SetBarCutFn>(BarApp().bar.SetBarCut)(record->marks[0], cut.c_str());
    }
    std::copy(preview.chosenPoint, preview.chosenPoint + 3, record->insertPoint);
    record->angle = number(angleText) * kPi / 180;
    record->itemInM = itemFlag;
    record->mirrorFlags = (mirror1 ? 1 : 0) | (mirror2 ? 2 : 0);
    record->pointGroups = (barPoints ? 1 : 0) | (formworkPoints ? 2 : 0);
    // The record's layer name holds 49 characters: a longer name is cut.
    const std::u16string layer = layerIndex == -1 ? u"0" : comboText(layerCombo, layerIndex);
    SafeCopyText(layer.c_str(), record->layerName, 50);
    saveSettings();
    return true;
}

void CUmisteni::OnOK()
{
    if (writeBack()) EndDialog(IDOK);
}

void CUmisteni::OnInsert()
{
    if (writeBack()) EndDialog(14);
}

void CUmisteni::OnSelectBar()
{
    if (!UpdateData(TRUE)) return;
    storeWithBar();
    reopened = true;
    EndDialog(102);
}

void CUmisteni::OnLayers()
{
    if (!UpdateData(TRUE)) return;
    storeWithBar();
    reopened = true;
    EndDialog(103);
}

void CUmisteni::OnViewSettings()
{
    if (!UpdateData(TRUE)) return;
    reopened = true;
    EndDialog(104);
}

void CUmisteni::OnPickAngle()
{
    if (!UpdateData(TRUE)) return;
    const std::u16string cut = selectedCut();
    if (cut.empty()) return;
    if (record->sectionId.isNull()) barCallback<SetCurrentViewFn>(BarApp().bar.SetCurrentView)(-1, cut.c_str(), true);
    reopened = true;
    EndDialog(105);
}

int32_t CUmisteni::selectBar()
{
    char16_t buffer[100] = {};
    if (!barCallback<SelectBarFn>(BarApp().bar.SelectBar)(buffer, record->planarOnly != 0)) return 0;
    buffer[99] = 0;
    parseMarks(buffer);
    ratioText = kUnitRatio;
    return 1;
}

bool CUmisteni::defineView()
{
    MSetViewDll setView;
    if (!setView.bindAll()) return false;
    const int32_t answer = CModule::slotAs<SetViewFn>(setView.SetView)(record->mainWindow, -1, nullptr);
    if (answer == 1 || answer == 2) cutIndex = -1;
    return true;
}

void CUmisteni::pickAngle()
{
    UnitsAndInputs units;
    const std::u16string prompt = u"\n" + LoadDbText(5115);
    const double current = number(angleText) * kPi / 180;
    for (;;) {
        double answer = current;
        const int status = units.tzGetAngle(&answer, prompt.c_str(), nullptr, current);
        // Without the input, or after Escape, the angle stays: asking again could never end.
        if (status == kInputUnbound || status == kInputCancelled) return;
        if (answer >= 0 && answer < 2 * kPi) {
            angleText = angleTextOf(answer * 180 / kPi);
            return;
        }
        CallMsgBoxByIdEx(nullptr, 5150, MB_ICONEXCLAMATION, nullptr);
    }
}

int32_t CUmisteni::layerSettings()
{
    return reinterpret_cast<decltype(&::LayerDlg)>(common.LayerDlg)(kLayerKind, 0, 1);
}

void CUmisteni::chooseMark()
{
    parseMarks(comboText(markCombo, markIndex).c_str());
    double selection[3];
    preview.getSelection(selection);
    barCallback<GetBarInsertPointFn>(BarApp().bar.GetBarInsertPoint)(record->marks[0], selection);
    preview.setSelection(selection);
    char16_t stored[100] = {};
    char16_t* buffer = stored;
    barCallback<GetBarCutFn>(BarApp().bar.GetBarCut)(record->marks[0], &buffer);
    stored[99] = 0;
    cutIndex = stored[0] ? std::max(cutCombo.FindStringExact(-1, stored), 0) : 0;
    ratioText = kUnitRatio;
    preview.setRatio(1);
    preview.loadPoints(record->marks, record->markCount, &record->sectionId);
    restoreOrientation();
    preview.Invalidate();
    showMarkInfo(record->marks[0]);
    UpdateData(FALSE);
}

void CUmisteni::OnMarkSelected()
{
    if (!UpdateData(TRUE) || markIndex < 0) return;
    chooseMark();
}

void CUmisteni::OnItemManager()
{
    if (!UpdateData(TRUE)) return;
    CModule manager(u"PvReoItemManager.dll", true);
    void* slot = nullptr;
    if (!manager.resolve(slot, "ModalManagerDlg")) return;
    char16_t buffer[100] = {};
    SafeCopyText(comboText(markCombo, markIndex).c_str(), buffer, 100);
    if (CModule::slotAs<ModalManagerDlgFn>(slot)(GetSafeHwnd(), buffer, 100, record->planarOnly) != 1) return;
    buffer[99] = 0;
    const int found = markCombo.FindStringExact(-1, buffer);
    if (found < 0) return;
    markCombo.SetCurSel(found);
    markIndex = found;
    chooseMark();
}

void CUmisteni::OnLayerSelected()
{
    if (!UpdateData(TRUE) || layerIndex < 0) return;
    auto setLayer = reinterpret_cast<decltype(&::SetActComboLayer)>(common.SetActComboLayer);
    if (!setLayer(kLayerKind, &layerCombo, uint16_t(layerIndex))) {
        EndDialog(-1);
        return;
    }
    layerIndex = 0;
    UpdateData(FALSE);
}

void CUmisteni::OnAngleSelected()
{
    const int selected = angleCombo.GetCurSel();
    if (selected < 0) return;
    angleText = comboText(angleCombo, selected).c_str();
    preview.setAngle(number(angleText) * kPi / 180);
    angleCombo.SetWindowText(angleText);
}

void CUmisteni::checkAngle()
{
    if (inCheck) return;
    CString typed;
    angleCombo.GetWindowText(typed);
    double degrees = number(typed);
    while (degrees >= 360) degrees -= 360;
    while (degrees <= -360) degrees += 360;
    angleText = angleTextOf(degrees);
    angleCombo.addUniqueAndSelect(angleText);
    preview.setAngle(degrees * kPi / 180);
    if (angleCombo.GetCount() > 6) angleCombo.DeleteString(5);
    angleCombo.SetWindowText(angleText);
}

void CUmisteni::OnAngleKillFocus() { checkAngle(); }

void CUmisteni::checkRatio()
{
    if (inCheck || !UpdateData(TRUE)) return;
    const double value = number(ratioText);
    if (!(value > 0)) {
        inCheck = true;
        CallMsgBoxByIdEx(GetSafeHwnd(), 5120, MB_ICONEXCLAMATION, nullptr);
        GotoDlgCtrl(&ratioEdit);
        inCheck = false;
        return;
    }
    preview.setRatio(value);
    preview.Invalidate();
    ratioText = win::format(u"%.2f", value).c_str();
    UpdateData(FALSE);
}

void CUmisteni::OnRatioKillFocus() { checkRatio(); }

void CUmisteni::OnZoom()
{
    if (zoom) {
        GetDlgItem(1066)->SetWindowText(LoadDbText(5181).c_str());
        ratioText = kUnitRatio;
        ratioEdit.SetWindowText(kUnitRatio);
        zoom = 0;
    } else {
        GetDlgItem(1066)->SetWindowText(LoadDbText(5182).c_str());
        zoom = 1;
    }
    preview.setZoomed(zoom != 0);
}

void CUmisteni::pointGroupsChanged(bool formworkBox)
{
    if (!UpdateData(TRUE)) return;
    if (!barPoints && !formworkPoints) (formworkBox ? barPoints : formworkPoints) = 1;
    const int32_t groups = (barPoints ? 1 : 0) | (formworkPoints ? 2 : 0);
    const bool boxOn = formworkBox ? formworkPoints != 0 : barPoints != 0;
    // The box just switched on selects its own group, else the other one.
    const int32_t chosen = formworkBox == boxOn ? 1 : 0;
    preview.setGroups(groups, chosen);
    preview.rebuild();
    restoreOrientation();
    preview.Invalidate();
    UpdateData(FALSE);
}

void CUmisteni::OnFormworkPoints() { pointGroupsChanged(true); }

void CUmisteni::OnBarPoints() { pointGroupsChanged(false); }

void CUmisteni::OnMirror1()
{
    if (UpdateData(TRUE)) preview.mirror(1);
}

void CUmisteni::OnMirror2()
{
    if (UpdateData(TRUE)) preview.mirror(2);
}

void CUmisteni::OnHelp() { ShowHelpTopic(GetSafeHwnd(), kHelpTopic); }

BOOL CUmisteni::PreTranslateMessage(MSG* msg)
{
    const int id = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter && id == 1065) {
        checkRatio();
        ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
        ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        if (id == 1090) {
            checkAngle();
            ::SendMessageW(msg->hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
            return TRUE;
        }
        if (id == 1085 || id == 1088 || id == 1191) return TRUE;
    }
    if (msg->message == kMsgComboDelete) {
        if (id == 1085) {
            auto deleteLayer = reinterpret_cast<decltype(&::DeleteComboLayer)>(common.DeleteComboLayer);
            if (!deleteLayer(kLayerKind, &layerCombo, int32_t(msg->lParam))) {
                EndDialog(-1);
                return TRUE;
            }
            layerIndex = 0;
            UpdateData(FALSE);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
