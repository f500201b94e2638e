/*
 * Runs the sheet page that defines a bar from a curve or an existing bar picked in the drawing.
 * Each group has its own placement, offset, mandrel diameter and erase choice, which
 * loadGroupSettings and saveGroupSettings move between the record and the page. The buttons post a
 * code, the matching pick fills geometryReady and hasBends, and onShown sets the controls from
 * them when the page is shown again. The preview and the picks get their inputs from the same
 * method, so they work with the same values.
 */
#include "VybKrivky.h"

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "TzRegistry.h"
#include "UiKit.h"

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
    // Gives the page a valid group before the registry is read, in case the read brings none.
    if (group == -1) group = 0;
    return loadGroupAndRecord(registry, u"BarPage_3", record, sheet->units);
}

bool CVybKrivky::saveState(TzRegistry& registry)
{
    // The window's values are taken first; if that fails, the registry is not touched.
    return takeWindowState() && StoreGroupAndRecord(registry, u"BarPage_3", group, record, sheet->units);
}

// ---------------------------------------------------------------- group settings

void CVybKrivky::updateOffsetControls(int value)
{
    // Only placement 1 uses an offset, so the field and its measure button are on for that one
    // alone. A value outside 0 to 2 changes nothing.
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
    // The mandrel text, rounding and ends below follow the steel, so without it they stay as they
    // were.
    if (!loadGroupSteel(g)) return;
    loadMandrelText(g, record.getMandrelDiameter(g));
    sheet->groups.getRounding(g, rounding1, rounding2);
    double segment = 0;
    roundingValue(roundingCombo1, rounding1, segment);
    // The setting is shared by the application and has to follow the group before the combos are
    // refilled with it.
    BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
    refillRoundingCombos(segment);
    loadGroupEnds(g);
}

void CVybKrivky::saveGroupSettings(int g)
{
    takeRoundingSteps(g);
    // Mandrel and offset are read from the page's texts, not from the windows, so the controls
    // must have been taken before this runs.
    record.setMandrelDiameter(g, DecimalOf(mandrelText));
    saveGroupShared(g);
    record.setPlacement(g, placement);
    record.setOffset(g, DecimalOf(offsetText));
    record.setEraseCurve(g, eraseCurve);
}

// ---------------------------------------------------------------- preview and definition

void CVybKrivky::fillCommon(BarDialogParams& params) const
{
    // The input method is 2 here, where the shape type page uses 0.
    params.inputMethod = 2;
    params.bendKind = group;
    params.outerDimensions = dimensionReference;
    fillCallIds(params);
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
    // The target holds for this load only and is cleared right after, so it cannot outlive the
    // preview.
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
    // The bent flag is an answer of the pick and is read only on success. onShown later uses it to
    // open or close the mandrel controls.
    if (CallBarPick(select, params)) {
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
    // The current offset goes in as the default and the answer comes back in the same variable.
    double v = DecimalOf(offsetText);
    double scale = sheet->scale;
    sheet->units.tzGetDistScale(&v, &scale, prompt.c_str(), nullptr, v);
    // The answer goes to the record and not to offsetText, because loadGroupSettings fills that
    // text from the record when the page is shown again.
    record.setOffset(group, v);
}

// ---------------------------------------------------------------- handlers

void CVybKrivky::onShapeGroupChanged()
{
    if (!switchGroup()) return;
    const bool viewOk = viewAvailable();
    enable(1064, viewOk);
    // The picked curve is not dropped here, unlike the points on the shape type page, so the sheet
    // can still finish after a change of group.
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
    // A mandrel diameter matters only for a bar with bends. These calls come after
    // loadGroupSettings so that they have the last word on both controls.
    enable(1189, hasBends);
    enable(1190, hasBends);
    show();
}

bool CVybKrivky::enterInOwnEdit(int id)
{
    // Enter in the offset field does the same as leaving it, and true reports the key as handled;
    // other ids are left to the caller.
    if (id != 1232) return false;
    OnOffsetLeft();
    return true;
}

// The curve and the bar are picked in the view the group is drawn in.
void CVybKrivky::OnSelectCurve() { pickInView(301); }
void CVybKrivky::OnSelectBar() { pickInView(303); }

void CVybKrivky::OnMeasureOffset() { postPick(302); }

void CVybKrivky::OnPlacement()
{
    if (!takeControls()) return;
    updateOffsetControls(placement);
    rebuildPreview();
}

void CVybKrivky::OnOffsetLeft()
{
    if (!takeControls()) return;
    // The text is parsed and formatted again, so the field shows the very number that the preview
    // uses.
    offsetText = CString(formatted(DecimalOf(offsetText)).c_str());
    rebuildPreview();
    show();
}
