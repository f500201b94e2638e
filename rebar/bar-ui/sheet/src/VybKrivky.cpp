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

std::u16string pageKey()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"BarPage_3", key, 64);
    return key;
}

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

std::u16string CVybKrivky::formatted(double value) const
{
    char16_t buffer[400] = {};
    sheet->units.formatujDouble(buffer, value, 0);
    return buffer;
}

BOOL CVybKrivky::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    initCommonControls(IDD);
    auto fail = [&] {
        postToSheet(CSheetBar::kEndSheet, WPARAM(-1), 0);
        return TRUE;
    };
    if (!preview.isGlReady()) return fail();
    if (!returningFromPick) loadState(sheet->registry);
    show();
    if (sheet->cutView) enable(1006, false);
    if (!fillSteelAndRounding()) return fail();
    setUpPreview();
    return TRUE;
}

// ---------------------------------------------------------------- registry

bool CVybKrivky::loadState(TzRegistry& registry)
{
    const bool first = group == -1;
    if (first) group = 0;
    if (!registry.openTzKey(kBarAppName, pageKey().c_str())) return true;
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
    if (!takeWindowState()) return false;
    if (!registry.openTzKey(kBarAppName, pageKey().c_str())) return true;
    const uint32_t value = uint32_t(group);
    registry.SetTzDword(u"Ohyby", &value);
    record.store(registry, sheet->units);
    registry.CloseTzKey();
    return true;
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
    ShapeGroupSettings& groups = sheet->groups;
    diameterCombo.ResetContent();
    int32_t reference = -1;
    groups.getDimensionReference(g, reference);
    if (reference == -1) reference = BarApp().concreteSettings.dataBar.SectionMeasure ? 1 : 0;
    dimensionReference = reference;
    placement = record.getPlacement(g);
    updateOffsetControls(placement);
    offsetText = CString(formatted(record.getOffset(g)).c_str());
    eraseCurve = record.getEraseCurve(g);
    int32_t steelClass = -1;
    groups.getSteelClass(g, steelClass);
    if (!steel.selectSteelClass(steelClass)) return;
    groups.getDiameter(g, diameterIndex);
    diameterCombo.SetCurSel(diameterIndex);
    sheet->diameter = steel.getDiameter();
    const double m = record.getMandrelDiameter(g);
    if (m != 0) mandrelText = CString(formatted(m).c_str());
    else FormatBendDiameter(g, sheet->diameter, mandrelText);
    groups.getRounding(g, rounding1, rounding2);
    double segment = 0;
    roundingValue(roundingCombo1, rounding1, segment);
    BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
    refillRoundingCombos(segment);
    groups.getEndFlags(g, atStart, atEnd);
    groups.getEndTreatment(g, endTreatment);
    if (endTreatment == -1) endTreatment = g == 1 ? 2 : 0;
    updateEndTreatmentControls(endTreatment);
}

void CVybKrivky::saveGroupSettings(int g)
{
    takeRoundingSteps(g);
    record.setMandrelDiameter(g, DecimalOf(mandrelText));
    ShapeGroupSettings& groups = sheet->groups;
    groups.setSteelClass(g, steelIndex);
    groups.setDiameter(g, diameterIndex);
    steel.getSteelClasses(sheet->steelClass, sheet->steelClass2);
    groups.setDimensionReference(g, dimensionReference);
    groups.setEndTreatment(g, endTreatment);
    groups.setEndFlags(g, atStart, atEnd);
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

bool CVybKrivky::viewAvailable() const
{
    if (sheet->cutView) return true;
    void* slot = BarApp().bar.CurrentViewExists;
    return slot && CModule::slotAs<uint8_t (*)(int32_t)>(slot)(group) != 0;
}

void CVybKrivky::onShapeGroupChanged()
{
    const int old = group;
    if (!takeControls()) {
        group = old;
        return;
    }
    const int now = group;
    group = old;
    saveGroupSettings(old);
    group = now;
    sheet->setGroupCaption(group);
    loadGroupSettings();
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
    ItemNumberSpace& space = sheet->space;
    space.formatRange(gapText);
    space.formatChosenMark(chosenMarkText);
    space.formatTypedMark(typedMarkText);
    markChoice = space.choice;
    updateMarkControls(markChoice);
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
    if (!takeControls()) return;
    if (!sheet->cutView) {
        void* slot = BarApp().bar.RestoreCurrentView;
        if (!slot || !CModule::slotAs<uint8_t (*)(int32_t)>(slot)(group)) return;
    }
    postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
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
