#include "VybKrivky.h"

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "TzRegistry.h"
#include "UiKit.h"

namespace {

using SelectFn = uint8_t (*)(BarDialogParams*);

}  // namespace

CVybKrivky::CVybKrivky(CSheetBar* owner) : CBarDataPage(IDD, owner) {}

void CVybKrivky::DoDataExchange(CDataExchange* dx)
{
    CBarDataPage::DoDataExchange(dx);
    DDX_Control(dx, 1232, offsetEdit);
    DDX_Radio(dx, 1277, placement);
    DDX_Check(dx, 1282, eraseCurve);
    DDX_Text(dx, 1232, offsetText);
}

BEGIN_MESSAGE_MAP(CVybKrivky, CBarDataPage)
    ON_BN_CLICKED(1064, OnSelectCurve)
    ON_BN_CLICKED(1065, OnSelectBar)
    ON_BN_CLICKED(1230, OnMeasureOffset)
    ON_BN_CLICKED(1277, OnPlacement)
    ON_BN_CLICKED(1279, OnPlacement)
    ON_BN_CLICKED(1280, OnPlacement)
    ON_BN_CLICKED(1282, OnEraseCurve)
    ON_EN_KILLFOCUS(1232, OnOffsetLeft)
END_MESSAGE_MAP()

BOOL CVybKrivky::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    return initGeometryPage(IDD, [&] { loadState(sheet->registry); });
}

// ---------------------------------------------------------------- registry

bool CVybKrivky::loadState(TzRegistry& registry)
{
    const bool first = group == -1;
    if (first) group = 0;
    if (!registry.openTzKey(kBarAppName, PageKey(u"BarPage_3").c_str())) return true;
    if (first) {
        uint32_t value = 0;
        if (registry.GetTzDword(u"Ohyby", &value) && value <= 2) group = int(value);
    }
    record.load(registry, sheet->units);
    registry.CloseTzKey();
    return true;
}

bool CVybKrivky::saveState(TzRegistry& registry)
{
    return takeWindowState() && StoreGroupAndRecord(registry, u"BarPage_3", group, record, sheet->units);
}

bool CVybKrivky::takeWindowState()
{
    if (!GetSafeHwnd()) return true;
    if (!takeControls()) return false;
    saveGroupSettings(group);
    return true;
}

// ---------------------------------------------------------------- group settings

void CVybKrivky::updateOffsetControls(int value)
{
    if (value < 0 || value > 2) return;
    enable(1230, value == 1);
    enable(1232, value == 1);
}

void CVybKrivky::loadGroupSettings()
{
    const int g = group;
    diameterCombo.ResetContent();
    loadDimensionReference(g);
    placement = record.getPlacement(g);
    updateOffsetControls(placement);
    offsetText = CString(formatted(record.getOffset(g)).c_str());
    eraseCurve = record.getEraseCurve(g);
    if (!loadGroupSteel(g)) return;
    loadMandrelText(g, record.getMandrelDiameter(g));
    sheet->groups.getRounding(g, rounding1, rounding2);
    double segment = 0;
    roundingValue(roundingCombo1, rounding1, segment);
    BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
    refillRoundingCombos(segment);
    loadGroupEnds(g);
}

void CVybKrivky::saveGroupSettings(int g)
{
    takeRoundingSteps(g);
    record.setMandrelDiameter(g, DecimalOf(mandrelText));
    saveGroupShared(g);
    record.setPlacement(g, placement);
    record.setOffset(g, DecimalOf(offsetText));
    record.setEraseCurve(g, eraseCurve);
}

// ---------------------------------------------------------------- preview and definition

void CVybKrivky::fillCommon(BarDialogParams& params) const
{
    params.inputMethod = 2;
    params.bendKind = group;
    params.outerDimensions = dimensionReference;
    if (const BarSheetCall* call = sheet->call) {
        params.cutViewId = call->cutViewId;
        params.formworkCut2dId = call->secondId;
    }
    params.curveMode = placement;
    params.cover = DecimalOf(offsetText);
    params.diameter = sheet->diameter;
    params.bendDiameter = DecimalOf(mandrelText);
    params.eraseCurve = eraseCurve == 1;
}

void CVybKrivky::rebuildPreview()
{
    BarDialogParams params;
    fillCommon(params);
    params.shapeDefined = geometryReady;
    SetSceneTarget(SceneTarget::Curve, &preview);
    preview.loadBar(group, params);
    SetSceneTarget(SceneTarget::Curve, nullptr);
    updateEndDisplay();
}

void CVybKrivky::fillBarParams(BarDialogParams& params)
{
    params.bendKind = group;
    params.curveMode = placement;
    params.cover = DecimalOf(offsetText);
    params.eraseCurve = eraseCurve == 1;
    preview.getAngles(params.anchor.startAnchorAngle, params.anchor.endAnchorAngle);
    params.bendDiameter = DecimalOf(mandrelText);
}

// ---------------------------------------------------------------- picks

// A failed selection leaves the page without geometry but keeps what the last good one said of its bends.
void CVybKrivky::pickWith(void* select)
{
    BarDialogParams params;
    fillCommon(params);
    if (select && CModule::slotAs<SelectFn>(select)(&params)) {
        geometryReady = true;
        hasBends = params.bentFlag;
    } else {
        geometryReady = false;
    }
}

void CVybKrivky::pickCurve() { pickWith(BarApp().bar.SelectCurve); }
void CVybKrivky::pickBarForDefinition() { pickWith(BarApp().bar.SelectBarForDef); }

void CVybKrivky::pickOffset()
{
    const std::u16string prompt = LoadDbText(5117).substr(0, 99);
    double v = DecimalOf(offsetText);
    double scale = sheet->scale;
    sheet->units.tzGetDistScale(&v, &scale, prompt.c_str(), nullptr, v);
    record.setOffset(group, v);
}

// ---------------------------------------------------------------- handlers

void CVybKrivky::onShapeGroupChanged()
{
    if (!switchGroup()) return;
    const bool viewOk = viewAvailable();
    enable(1064, viewOk);
    postToSheet(CSheetBar::kEnableFinish, 0, geometryReady && viewOk ? 1 : 0);
    rebuildPreview();
    show();
}

void CVybKrivky::onShown()
{
    sheet->setGroupCaption(group);
    loadGroupSettings();
    showMarkState();
    const bool viewOk = viewAvailable();
    if (viewOk) rebuildPreview();
    enable(1064, viewOk);
    postToSheet(CSheetBar::kEnableFinish, 0, geometryReady && viewOk ? 1 : 0);
    enable(1189, hasBends);
    enable(1190, hasBends);
    show();
}

void CVybKrivky::onHidden()
{
    if (takeControls()) saveGroupSettings(group);
}

bool CVybKrivky::enterInOwnEdit(int id)
{
    if (id != 1232) return false;
    OnOffsetLeft();
    return true;
}

// The curve and the bar are picked in the view the group is drawn in.
void CVybKrivky::postPick(int code)
{
    if (takeControls() && restoreView()) postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

void CVybKrivky::OnSelectCurve() { postPick(301); }
void CVybKrivky::OnSelectBar() { postPick(303); }

void CVybKrivky::OnMeasureOffset()
{
    if (takeControls()) postToSheet(CSheetBar::kEndSheet, 302, 1);
}

void CVybKrivky::OnPlacement()
{
    if (!takeControls()) return;
    updateOffsetControls(placement);
    rebuildPreview();
}

void CVybKrivky::OnOffsetLeft()
{
    if (!takeControls()) return;
    offsetText = CString(formatted(DecimalOf(offsetText)).c_str());
    rebuildPreview();
    show();
}
