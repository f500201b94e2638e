#include "RowBetweenBars.h"

#include <algorithm>
#include <cmath>

#include "ContextHelp.h"
#include "InsertApp.h"
#include "PlacingDlg.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kStop = 16, kWarning = 48, kQuestion = 36;
using IsItemDefFn = int32_t (*)(int32_t);

CInsertApp* insertApp() { return dynamic_cast<CInsertApp*>(AfxGetApp()); }
}  // namespace

BEGIN_MESSAGE_MAP(CRowBetweenBars, CDialog)
    ON_BN_CLICKED(1085, onDistribution)
    ON_BN_CLICKED(1086, onDistribution)
    ON_BN_CLICKED(1181, onDistanceKind)
    ON_BN_CLICKED(1182, onDistanceKind)
    ON_BN_CLICKED(1102, onLayerKind)
    ON_BN_CLICKED(1103, onLayerKind)
    ON_BN_CLICKED(1104, onLayerKind)
    ON_BN_CLICKED(1149, onItemsTo)
    ON_BN_CLICKED(1101, onNumToStart)
    ON_BN_CLICKED(1100, onNumToStart)
    ON_BN_CLICKED(1148, onNumToStart)
    ON_BN_CLICKED(1095, onRangeRadio)
    ON_BN_CLICKED(1096, onOwnRadio)
    ON_BN_CLICKED(1057, onPrevRange)
    ON_BN_CLICKED(1055, onNextRange)
    ON_CBN_SELENDOK(1083, onListChosen)
    ON_CBN_SELENDOK(1084, onListChosen)
    ON_CBN_KILLFOCUS(1083, onRead)
    ON_CBN_KILLFOCUS(1084, onRead)
    ON_CBN_SELENDOK(1082, onLayerChosen)
    ON_BN_CLICKED(1146, onForgetFirst)
    ON_BN_CLICKED(1147, onForgetSecond)
    ON_CONTROL_RANGE(BN_CLICKED, 1087, 1087, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1090, 1090, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1081, 1081, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1091, 1091, onSave)
    ON_CONTROL_RANGE(BN_CLICKED, 1092, 1092, onSave)
    ON_BN_CLICKED(1004, onHelp)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1088, 1088, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1105, 1105, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1089, 1089, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1097, 1097, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1099, 1099, onEditLeft)
END_MESSAGE_MAP()

CRowBetweenBars::CRowBetweenBars(EditCommandData* record, CWnd* parent) : CDialog(IDD, parent), record(record)
{
    numbering.ItemsTo = 1;
    bound = bar.bindAll() && common.bindAll();
}

void CRowBetweenBars::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1093, firstPreview);
    DDX_Control(dx, 1094, secondPreview);
    DDX_Control(dx, 1144, firstInfo);
    DDX_Control(dx, 1145, secondInfo);
    DDX_Control(dx, 1082, layerCombo);
    DDX_Control(dx, 1083, separatorCombo);
    DDX_Control(dx, 1084, styleCombo);
    DDX_Control(dx, 1088, minDistanceEdit);
    DDX_Control(dx, 1105, maxDistanceEdit);
    DDX_Control(dx, 1089, countEdit);
    DDX_Control(dx, 1099, rangeNumberEdit);
    DDX_Control(dx, 1097, ownNumberEdit);
    DDX_Radio(dx, 1085, TypeInterposition);
    DDX_Radio(dx, 1181, DistSwitch);
    DDX_Radio(dx, 1101, NumToStart);
    DDX_Radio(dx, 1102, Layer);
    DDX_CBIndex(dx, 1082, layerIndex);
    DDX_Text(dx, 1088, minDistanceText);
    DDX_Text(dx, 1105, maxDistanceText);
    DDX_Text(dx, 1089, countText);
    numbering.exchange(dx);
}

BOOL CRowBetweenBars::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (!firstPreview.isGlReady() || !secondPreview.isGlReady()) {
        CallMsgBoxByIdEx(m_hWnd, 5135, kStop, nullptr);
        EndDialog(-1);
        return TRUE;
    }
    if (!bound) {
        EndDialog(-1);
        return TRUE;
    }
    numbering.fillLists(separatorCombo, styleCombo);
    if (!picked) {
        loadSettings();
        numbering.lookUpFirstRange(bar, m_hWnd, record->markNumber);
    }
    if (numbering.ToSpace == 0) checkBarCount();
    numbering.buildRangeText();
    numbering.buildExample();
    if (!row_steps::fillLayers(common, layerCombo, layerIndex)) {
        EndDialog(-1);
        return TRUE;
    }
    CInsertApp* app = insertApp();
    for (auto [mark, info] : {std::pair{record->sourceMark, &firstInfo}, std::pair{record->secondMark, &secondInfo}}) {
        CString text;
        if (mark != 0 && app) app->formatBarInfo(mark, text);
        info->setText(text.GetString());
        info->SetWindowText(text.GetString());
    }
    layerRule();
    distributionRule();
    if (record->sourceMark == record->secondMark) {
        // One bar twice takes no sub-marks; saving leaves the stored choice for the next row.
        numbering.ItemsTo = 0;
        subMarkRule();
        enable(1149, false);
    } else {
        subMarkRule();
    }
    if (record->sourceMark == 0 || record->secondMark == 0) enable(IDOK, false);
    firstPreview.showBar(record->sourceMark, bar);
    secondPreview.showBar(record->secondMark, bar);
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    firstPreview.getViewSize(w1, h1);
    secondPreview.getViewSize(w2, h2);
    firstPreview.setViewSize(std::max(w1, w2), std::max(h1, h2));
    secondPreview.setViewSize(std::max(w1, w2), std::max(h1, h2));
    distanceKindRule();
    show();
    return TRUE;
}

void CRowBetweenBars::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CRowBetweenBars").c_str())) return;
    row_steps::readOption(registry, u"ToSpace", numbering.ToSpace, 1);
    row_steps::readOption(registry, u"NumToStart", NumToStart, 2);
    row_steps::readOption(registry, u"Layer", Layer, 2);
    row_steps::readOption(registry, u"TypeInterposition", TypeInterposition, 1);
    row_steps::readOption(registry, u"Seperator", numbering.Seperator, 7);
    row_steps::readOption(registry, u"Separation", numbering.Separation, 2);
    row_steps::readOption(registry, u"ItemsTo", numbering.ItemsTo, 1);
    row_steps::readOption(registry, u"DistSwitch", DistSwitch, 1);
    row_steps::readDistances(registry, units, {{u"Distance", &minDistanceText}, {u"Distance2", &maxDistanceText}});
    countText = win::format(u"%.0f", ReadStoredDouble(registry, u"CountBar", 1)).c_str();
    registry.CloseTzKey();
    units.rozmerProNacteni(&record->diameter, nullptr, -1, 0);
}

void CRowBetweenBars::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CRowBetweenBars").c_str())) return;
    WriteStoredInt(registry, u"ToSpace", numbering.ToSpace);
    WriteStoredInt(registry, u"NumToStart", NumToStart);
    WriteStoredInt(registry, u"Layer", Layer);
    WriteStoredInt(registry, u"TypeInterposition", TypeInterposition);
    WriteStoredInt(registry, u"Seperator", numbering.Seperator);
    WriteStoredInt(registry, u"Separation", numbering.Separation);
    if (record->sourceMark != record->secondMark) WriteStoredInt(registry, u"ItemsTo", numbering.ItemsTo);
    WriteStoredInt(registry, u"DistSwitch", DistSwitch);
    row_steps::writeDistances(registry, units, {{u"Distance", &minDistanceText}, {u"Distance2", &maxDistanceText}});
    WriteStoredDouble(registry, u"CountBar", std::floor(win::toDouble(countText.GetString())));
    registry.CloseTzKey();
    units.rozmerProUlozeni(nullptr, &record->diameter);
}

void CRowBetweenBars::checkBarCount()
{
    double count = 0;
    if (TypeInterposition == 0) {
        const double distance = win::toDouble(minDistanceText.GetString());
        if (!(distance > 0)) return;
        count = std::trunc(record->rowLength / distance);
    } else if (TypeInterposition == 1) {
        count = std::floor(win::toDouble(countText.GetString()));
    }
    numbering.rangeTooSmall(count, m_hWnd);
}

// ---------------------------------------------------------------- enabling rules

void CRowBetweenBars::distanceKindRule()
{
    enable(1088, DistSwitch == 0);
    enable(1087, DistSwitch == 0);
    enable(1105, DistSwitch != 0);
    enable(1090, DistSwitch != 0);
}

void CRowBetweenBars::distributionRule()
{
    if (TypeInterposition == 1) {
        for (int id : {1087, 1088, 1090, 1105, 1181, 1182}) enable(id, false);
        enable(1089, true);
        enable(1143, true);
    } else if (TypeInterposition == 0) {
        enable(1181, true);
        enable(1182, true);
        enable(1143, false);
        enable(1089, false);
        distanceKindRule();
    }
}

void CRowBetweenBars::layerRule()
{
    enable(1082, Layer == 0);
    enable(1081, Layer == 0);
}

void CRowBetweenBars::subMarkRule()
{
    const int32_t v = numbering.ItemsTo;
    if (v == 0) {
        for (int id : {1101, 1100, 1148, 1131, 1132, 1133, 1083, 1084}) enable(id, false);
        numberRule(numbering.ToSpace);
    } else if (v == 1) {
        for (int id : {1131, 1132, 1133, 1083, 1084}) enable(id, true);
        const bool firstRefused = (record->rowFlags & 1) != 0, secondRefused = (record->rowFlags & 2) != 0;
        if (firstRefused && NumToStart == 0) NumToStart = 1;
        enable(1101, !firstRefused);
        if (secondRefused && NumToStart == 1) NumToStart = 2;
        enable(1100, !secondRefused);
        enable(1148, true);
        if (NumToStart == 0 || NumToStart == 1) numberRule(2);
        else if (NumToStart == 2) numberRule(numbering.ToSpace);
    }
}

void CRowBetweenBars::numberRule(int32_t mode)
{
    enable(1096, true);
    const int32_t state = numbering.state;
    if (mode == 0) {
        enable(1057, state > 0 && (state & 1));
        enable(1055, state > 0 && (state & 2));
        for (int id : {1095, 1098, 1099}) enable(id, true);
        enable(1097, false);
    } else if (mode == 1) {
        enable(1095, state != -1);
        if (numbering.ItemsTo == 1 && (NumToStart == 0 || NumToStart == 1)) {
            for (int id : {1095, 1096, 1099, 1097, 1098, 1057, 1055}) enable(id, false);
        } else {
            enable(1097, true);
            for (int id : {1098, 1057, 1055, 1099}) enable(id, false);
        }
    } else if (mode == 2) {
        for (int id : {1095, 1096, 1099, 1097, 1098, 1057, 1055}) enable(id, false);
    }
}

// ---------------------------------------------------------------- reactions

void CRowBetweenBars::onDistribution()
{
    if (!UpdateData(TRUE)) return;
    distributionRule();
    if (numbering.ToSpace == 0) checkBarCount();
    numbering.buildExample();
    numberRule(numbering.ToSpace);
    show();
}

void CRowBetweenBars::onDistanceKind()
{
    if (UpdateData(TRUE)) distanceKindRule();
}

void CRowBetweenBars::onLayerKind()
{
    if (UpdateData(TRUE)) layerRule();
}

void CRowBetweenBars::onItemsTo()
{
    if (!UpdateData(TRUE)) return;
    subMarkRule();
    show();
}

void CRowBetweenBars::onNumToStart()
{
    if (UpdateData(TRUE)) subMarkRule();
}

void CRowBetweenBars::onRangeRadio()
{
    if (!UpdateData(TRUE)) return;
    if (numbering.ToSpace == 0) checkBarCount();
    numbering.buildExample();
    numberRule(numbering.ToSpace);
    show();
}

void CRowBetweenBars::onOwnRadio()
{
    if (!UpdateData(TRUE)) return;
    numbering.buildExample();
    numberRule(numbering.ToSpace);
    show();
}

void CRowBetweenBars::onPrevRange()
{
    if (!UpdateData(TRUE)) return;
    numbering.stepRange(bar, m_hWnd, false);
    show();
}

void CRowBetweenBars::onNextRange()
{
    if (!UpdateData(TRUE)) return;
    numbering.stepRange(bar, m_hWnd, true);
    show();
}

void CRowBetweenBars::onListChosen()
{
    if (!UpdateData(TRUE)) return;
    numbering.buildExample();
    show();
}

void CRowBetweenBars::onLayerChosen()
{
    if (!UpdateData(TRUE) || layerIndex == -1) return;
    if (row_steps::setLayer(common, layerCombo, layerIndex)) show();
    else EndDialog(-1);
}

void CRowBetweenBars::forgetBar(int which)
{
    if (!UpdateData(TRUE)) return;
    (which == 0 ? record->sourceMark : record->secondMark) = 0;
    enable(IDOK, false);
    (which == 0 ? firstPreview : secondPreview).resetScene();
    CSymbolStatic& info = which == 0 ? firstInfo : secondInfo;
    info.ShowWindow(SW_HIDE);
    info.setText(u"");
    info.SetWindowText(u"");
    show();
}

void CRowBetweenBars::onRequest(UINT id)
{
    if (!UpdateData(TRUE)) return;
    picked = true;
    EndDialog(id == 1087 ? 110 : id == 1090 ? 114 : 107);
}

void CRowBetweenBars::onSave(UINT id)
{
    if (!UpdateData(TRUE)) return;
    saveSettings();
    EndDialog(id == 1091 ? 22 : 23);
}

void CRowBetweenBars::onHelp() { ShowHelpTopic(m_hWnd, 48); }

bool CRowBetweenBars::checkEdit(int id)
{
    if (numbering.guard) return true;
    if (!UpdateData(TRUE)) return true;
    switch (id) {
    case 1088:
    case 1105: {
        CString& text = id == 1088 ? minDistanceText : maxDistanceText;
        char16_t buffer[400] = {};
        units.formatujDouble(buffer, win::toDouble(text.GetString()), 0);
        text = buffer;
        break;
    }
    case 1089:
        if (!(win::toDouble(countText.GetString()) > 0)) {
            NewBarNumbering::refuse(m_hWnd, 5202, 1089, numbering.guard);
            return true;
        }
        break;
    case 1099:
    case 1097:
        if (!(id == 1099 ? numbering.checkRangeNumber(m_hWnd) : numbering.checkOwnNumber(m_hWnd))) return true;
        numbering.buildExample();
        show();
        return true;
    default: return false;
    }
    if (numbering.ToSpace == 0) {
        numbering.guard = true;
        checkBarCount();
        numbering.guard = false;
    }
    numbering.buildExample();
    numberRule(numbering.ToSpace);
    show();
    return true;
}

void CRowBetweenBars::onEditLeft(UINT id) { checkEdit(int(id)); }

BOOL CRowBetweenBars::PreTranslateMessage(MSG* msg)
{
    const int id = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter && (id == 1088 || id == 1105 || id == 1089 || id == 1097 || id == 1099)) {
        checkEdit(id);
        if (::IsWindow(msg->hwnd)) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        if (id == 1083 || id == 1084) UpdateData(TRUE);
        if (id == 1082 || id == 1083 || id == 1084) {
            ::SetFocus(msg->hwnd);
            return TRUE;
        }
    }
    if (msg->message == kMsgComboDelete) {
        if (msg->hwnd != layerCombo.m_hWnd) return TRUE;
        if (row_steps::deleteLayer(common, layerCombo, int32_t(msg->lParam), layerIndex)) show();
        else EndDialog(-1);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CRowBetweenBars::writeRecord()
{
    record->style = TypeInterposition;
    const int32_t items = numbering.ItemsTo;
    auto numberAndRange = [&] {
        record->markNumber = numbering.chosenNumber();
        record->maxBars = numbering.ToSpace == 0 ? numbering.rangeSize() : -1;
    };
    if (items == 0) {
        numberAndRange();
        record->markNaming = 0;
    } else if (NumToStart == 0 || NumToStart == 1) {
        record->markNaming = NumToStart + 1;
        record->maxBars = -1;
    } else {
        numberAndRange();
        record->markNaming = 3;
    }
    record->distanceKind = DistSwitch == 1 ? 2 : 0;
    record->spacing = win::toDouble((DistSwitch == 1 ? maxDistanceText : minDistanceText).GetString());
    record->countBars = std::floor(win::toDouble(countText.GetString()));
    row_steps::writeLayer(*record, numbering, Layer, layerCombo, layerIndex);
}

void CRowBetweenBars::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const double spacing = TypeInterposition == 0 ? win::toDouble(minDistanceText.GetString())
                                                  : record->rowLength / (win::toDouble(countText.GetString()) + 1);
    const int result = CheckBarSpacing(spacing, record->diameter);
    if (result == 1 || result == 2) {
        if (CallMsgBoxByIdEx(m_hWnd, result == 1 ? 5174 : 5175, kQuestion, nullptr) != IDYES) {
            ::SetFocus(::GetDlgItem(m_hWnd, TypeInterposition == 0 ? 1088 : 1089));
            return;
        }
    }
    writeRecord();
    if (CModule::slotAs<IsItemDefFn>(bar.IsItemDef)(record->markNumber) & 0xff) {
        numbering.guard = true;
        CallMsgBoxByIdInt(m_hWnd, 5953, kWarning, record->markNumber);
        ::SetFocus(::GetDlgItem(m_hWnd, numbering.ItemsTo == 0 ? 1099 : 1097));
        numbering.guard = false;
        return;
    }
    saveSettings();
    EndDialog(IDOK);
}

void CRowBetweenBars::pickDistance(int32_t code)
{
    CInsertApp::pickDistance(units, code == 110 ? minDistanceText : maxDistanceText, nullptr, 5200, 6, record->pickScale);
}
