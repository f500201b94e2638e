#include "ZadBodu.h"

#include <algorithm>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "TzRegistry.h"
#include "UiKit.h"

namespace {

// A new text at the top of a recent list that then keeps at most five items.
void insertRecent(CComboBoxNew& combo, const CString& text)
{
    combo.insertUnique(text.GetString());
    if (combo.GetCount() > CZadBoduData::kRecent) combo.DeleteString(CZadBoduData::kRecent);
}

void readRecent(CComboBox& combo, double (&values)[CZadBoduData::kRecent], int32_t& count)
{
    count = std::min(combo.GetCount(), CZadBoduData::kRecent);
    for (int i = 0; i < count; ++i) {
        CString text;
        combo.GetLBText(i, text);
        values[i] = DecimalOf(text);
    }
}

constexpr const char16_t* kPageKey = u"BarPage_2";

}  // namespace

CZadBodu::CZadBodu(CSheetBar* owner) : CBarDataPage(IDD, owner) {}

void CZadBodu::DoDataExchange(CDataExchange* dx)
{
    CBarDataPage::DoDataExchange(dx);
    DDX_Control(dx, 1033, coverCombo);
    DDX_Control(dx, 1034, axisCombo);
    DDX_Control(dx, 1037, endCoverCombo);
    DDX_Control(dx, 1028, startExtEdit);
    DDX_Control(dx, 1030, endExtEdit);
    DDX_Check(dx, 1019, startExtended);
    DDX_Check(dx, 1021, endExtended);
    DDX_Check(dx, 1032, sidePerPoint);
    DDX_Text(dx, 1028, startExtText);
    DDX_Text(dx, 1030, endExtText);
    DDX_Text(dx, 1033, coverText);
    DDX_Text(dx, 1034, axisText);
    DDX_Text(dx, 1037, endCoverText);
}

BEGIN_MESSAGE_MAP(CZadBodu, CBarDataPage)
    ON_BN_CLICKED(1015, OnPoints)
    ON_BN_CLICKED(1017, OnCovers)
    ON_BN_CLICKED(1024, OnStartMeasure)
    ON_BN_CLICKED(1027, OnEndMeasure)
    ON_BN_CLICKED(1019, OnExtensionCheck)
    ON_BN_CLICKED(1021, OnExtensionCheck)
    ON_CBN_KILLFOCUS(1033, OnCoverLeft)
    ON_CBN_SELCHANGE(1033, OnCoverChosen)
    ON_CBN_KILLFOCUS(1034, OnAxisLeft)
    ON_CBN_SELCHANGE(1034, OnAxisChosen)
    ON_CBN_KILLFOCUS(1037, OnEndCoverLeft)
    ON_CBN_SELCHANGE(1037, OnEndCoverChosen)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1028, 1028, OnExtensionLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1030, 1030, OnExtensionLeft)
END_MESSAGE_MAP()

// Enter in a cover combo takes its value as leaving it does; the focus stays with the text selected, and
// neither the sheet nor a default button sees the key.
BOOL CZadBodu::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgComboEnter && ::GetParent(msg->hwnd) == m_hWnd) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == 1033 || id == 1034 || id == 1037) {
            if (id == 1033) OnCoverLeft();
            else if (id == 1034) OnAxisLeft();
            else OnEndCoverLeft();
            ::SendMessageW(msg->hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            return TRUE;
        }
    }
    return CBarDataPage::PreTranslateMessage(msg);
}

bool CZadBodu::enterInOwnEdit(int id)
{
    if (id != 1028 && id != 1030) return false;
    OnExtensionLeft(UINT(id));
    return true;
}

BOOL CZadBodu::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    return initGeometryPage(IDD, [&] { loadSettings(sheet->registry); });
}

// ---------------------------------------------------------------- registry

bool CZadBodu::loadSettings(TzRegistry& registry)
{
    if (!registry.openTzKey(kBarAppName, PageKey(kPageKey).c_str())) {
        // Nothing to read: the defaults still become display units, once.
        if (inStorageUnits) record.convertFromStorage(sheet->units);
        inStorageUnits = false;
        return true;
    }
    readStoredGroup(registry);
    record.load(registry, sheet->units, inStorageUnits);
    registry.CloseTzKey();
    return true;
}

bool CZadBodu::saveSettings(TzRegistry& registry)
{
    return takeWindowState() && StoreGroupAndRecord(registry, kPageKey, group, record, sheet->units);
}

void CZadBodu::storeRecentLists()
{
    if (group < 0 || group > 2) return;
    readRecent(coverCombo, record.recentCovers[group], record.coverCount[group]);
    readRecent(axisCombo, record.recentAxes[group], record.axisCount[group]);
    readRecent(endCoverCombo, record.recentEndCovers[group], record.endCoverCount[group]);
}

// ---------------------------------------------------------------- group settings

void CZadBodu::applyExtensionFlags(int32_t mask)
{
    if (mask < 0 || mask > 3) return;
    startExtended = mask & 1;
    endExtended = (mask >> 1) & 1;
    enable(1024, startExtended);
    enable(1028, startExtended);
    enable(1027, endExtended);
    enable(1030, endExtended);
    enable(1037, mask != 3);
}

void CZadBodu::loadGroupSettings()
{
    const int g = group;
    loadDimensionReference(g);
    applyExtensionFlags(record.getExtensionFlags(g));
    startExtText = CString(formatted(record.getStartExtension(g)).c_str());
    endExtText = CString(formatted(record.getEndExtension(g)).c_str());
    sidePerPoint = record.getSidePerPoint(g);
    for (CComboBoxNew* combo : {&coverCombo, &axisCombo, &endCoverCombo, &diameterCombo})
        combo->ResetContent();
    record.clampCounts(g);
    auto fill = [&](CComboBox& combo, const double* values, int32_t count) {
        for (int i = 0; i < count; ++i) combo.AddString(formatted(values[i]).c_str());
    };
    fill(coverCombo, record.recentCovers[g], record.coverCount[g]);
    fill(axisCombo, record.recentAxes[g], record.axisCount[g]);
    fill(endCoverCombo, record.recentEndCovers[g], record.endCoverCount[g]);
    coverText = CString(formatted(record.getCover(g)).c_str());
    endCoverText = CString(formatted(record.getEndCover(g)).c_str());
    if (!loadGroupSteel(g)) return;
    axisFromCover(coverText);
    loadMandrelText(g, record.getMandrelDiameter(g));
    sheet->groups.getRounding(g, rounding1, rounding2);
    loadGroupEnds(g);
}

void CZadBodu::saveGroupSettings(int g)
{
    record.setCoverAndAxis(g, DecimalOf(coverText), sheet->diameter);
    record.setEndCover(g, DecimalOf(endCoverText));
    record.setStartExtension(g, DecimalOf(startExtText));
    record.setEndExtension(g, DecimalOf(endExtText));
    record.setExtensionFlags(g, startExtended, endExtended);
    record.setMandrelDiameter(g, DecimalOf(mandrelText));
    sheet->groups.setRounding(g, rounding1, rounding2);
    saveGroupShared(g);
    record.setSidePerPoint(g, sidePerPoint);
}

// ---------------------------------------------------------------- preview and definition

void CZadBodu::fillCommon(BarDialogParams& params, bool fromTexts) const
{
    params.inputMethod = 1;
    params.bendKind = group;
    params.diameter = sheet->diameter;
    fillCallIds(params);
    params.perSegmentOffsets = individualCovers;
    if (!fromTexts) return;
    params.coverFlags = (startExtended == 1 ? 1 : 0) | (endExtended == 1 ? 2 : 0);
    params.startCover = DecimalOf(startExtText);
    params.endCover = DecimalOf(endExtText);
    params.cover = DecimalOf(coverText);
    params.segmentOffset = DecimalOf(axisText);
    params.defaultEndValue = DecimalOf(endCoverText);
}

void CZadBodu::rebuildPreview()
{
    BarDialogParams params;
    fillCommon(params, true);
    params.outerDimensions = dimensionReference;
    params.shapeDefined = geometryReady;
    params.bendDiameter = DecimalOf(mandrelText);
    SetSceneTarget(SceneTarget::PointInput, &preview);
    preview.loadBar(group, params);
    SetSceneTarget(SceneTarget::PointInput, nullptr);
    updateEndDisplay();
}

void CZadBodu::updateEndDisplay() { preview.showArrows(FlagEndDisplayMode(endTreatment, atStart, atEnd)); }

void CZadBodu::fillBarParams(BarDialogParams& params)
{
    params.bendKind = group;
    params.perSegmentOffsets = individualCovers;
    preview.getAngles(params.anchor.startAnchorAngle, params.anchor.endAnchorAngle);
    record.copyToDefinition(params, group);
}

// ---------------------------------------------------------------- picks

void CZadBodu::pickPoints()
{
    BarDialogParams params;
    individualCovers = false;
    fillCommon(params, true);
    params.sidePerSegment = record.getSidePerPoint(group);
    if (CallBarPick(BarApp().bar.Points, params)) {
        geometryReady = true;
        hasBends = params.bentFlag;
        individualCovers = false;
    } else {
        geometryReady = false;
    }
}

void CZadBodu::pickCovers()
{
    BarDialogParams params;
    fillCommon(params, true);
    params.sidePerSegment = record.getSidePerPoint(group);
    individualCovers = CallBarPick(BarApp().bar.GetCovering, params);
}

void CZadBodu::pickStartExtension()
{
    double v = record.getStartExtension(group);
    const std::u16string prompt = u"\n" + LoadDbText(5112);
    double scale = sheet->scale;
    sheet->units.tzGetDistScale(&v, &scale, prompt.c_str(), nullptr, v);
    record.setStartExtension(group, v);
}

void CZadBodu::pickEndExtension()
{
    double v = record.getEndExtension(group);
    const std::u16string prompt = u"\n" + LoadDbText(5113);
    double scale = sheet->scale;
    sheet->units.tzGetDistScale(&v, &scale, prompt.c_str(), nullptr, v);
    record.setEndExtension(group, v);
}

// ---------------------------------------------------------------- handlers

void CZadBodu::afterSteelChanged()
{
    onDiameterChanged();
    rebuildPreview();
}

void CZadBodu::onDiameterChanged()
{
    FormatBendDiameter(group, sheet->diameter, mandrelText);
    CString shown;
    coverCombo.GetWindowText(shown);
    axisFromCover(shown);
}

void CZadBodu::axisFromCover(const CString& cover)
{
    axisText = CString(formatted(DecimalOf(cover) + sheet->diameter / 2).c_str());
    insertRecent(axisCombo, axisText);
}

void CZadBodu::coverFromAxis()
{
    axisText = CString(formatted(DecimalOf(axisText)).c_str());
    const double cover = DecimalOf(axisText) - sheet->diameter / 2;
    if (cover < 0) {
        coverText = CString(formatted(0).c_str());
        axisText = CString(formatted(sheet->diameter / 2).c_str());
        insertRecent(axisCombo, axisText);
    } else {
        coverText = CString(formatted(cover).c_str());
    }
    insertRecent(coverCombo, coverText);
}

void CZadBodu::showCombos()
{
    rebuildPreview();
    show();
}

void CZadBodu::OnCoverLeft()
{
    if (!takeControls()) return;
    individualCovers = false;
    coverText = CString(formatted(DecimalOf(coverText)).c_str());
    insertRecent(coverCombo, coverText);
    axisFromCover(coverText);
    showCombos();
}

void CZadBodu::OnCoverChosen()
{
    const int index = coverCombo.GetCurSel();
    if (index < 0) return;
    coverCombo.GetLBText(index, coverText);
    axisFromCover(coverText);
    showCombos();
}

void CZadBodu::OnAxisLeft()
{
    if (!takeControls()) return;
    individualCovers = false;
    coverFromAxis();
    showCombos();
}

void CZadBodu::OnAxisChosen()
{
    const int index = axisCombo.GetCurSel();
    if (index < 0) return;
    axisCombo.GetLBText(index, axisText);
    coverFromAxis();
    showCombos();
}

void CZadBodu::OnEndCoverLeft()
{
    if (!takeControls()) return;
    endCoverText = CString(formatted(DecimalOf(endCoverText)).c_str());
    insertRecent(endCoverCombo, endCoverText);
    showCombos();
}

void CZadBodu::OnEndCoverChosen()
{
    const int index = endCoverCombo.GetCurSel();
    if (index < 0) return;
    endCoverCombo.GetLBText(index, endCoverText);
    showCombos();
}

void CZadBodu::OnExtensionLeft(UINT id)
{
    if (!takeControls()) return;
    CString& text = id == 1028 ? startExtText : endExtText;
    text = CString(formatted(DecimalOf(text)).c_str());
    showCombos();
}

void CZadBodu::onShapeGroupChanged()
{
    if (!switchGroup()) return;
    rebuildPreview();
    show();
}

void CZadBodu::onShown()
{
    sheet->setGroupCaption(group);
    loadGroupSettings();
    showMarkState();
    const bool viewOk = viewAvailable();
    enable(1015, viewOk);
    enable(1017, geometryReady && viewOk);
    enable(1189, hasBends);
    enable(1190, hasBends);
    postToSheet(CSheetBar::kEnableFinish, 0, geometryReady && viewOk ? 1 : 0);
    rebuildPreview();
    show();
}

void CZadBodu::OnPoints() { pickInView(104); }

void CZadBodu::OnCovers() { postPick(102); }
void CZadBodu::OnStartMeasure() { postPick(100); }
void CZadBodu::OnEndMeasure() { postPick(101); }

void CZadBodu::OnExtensionCheck()
{
    if (!takeControls()) return;
    enable(1024, startExtended == 1);
    enable(1028, startExtended == 1);
    enable(1027, endExtended == 1);
    enable(1030, endExtended == 1);
    enable(1037, !(startExtended == 1 && endExtended == 1));
    rebuildPreview();
}
