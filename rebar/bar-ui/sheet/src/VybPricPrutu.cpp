#include "VybPricPrutu.h"

#include "BarApp.h"
#include "BarDialogParams.h"
#include "DbTextFormat.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "TzRegistry.h"
#include "UiKit.h"

namespace {

constexpr const char16_t* kPageKey = u"BarPage_4";
const int32_t kDiameterSign[] = {198};

}  // namespace

CVybPricPrutu::CVybPricPrutu(CSheetBar* owner) : CBarDataPage(IDD, owner) {}

void CVybPricPrutu::DoDataExchange(CDataExchange* dx)
{
    CBarDataPage::DoDataExchange(dx);
    DDX_Control(dx, 1131, startMultipleEdit);
    DDX_Control(dx, 1132, startOverhangEdit);
    DDX_Control(dx, 1133, endMultipleEdit);
    DDX_Control(dx, 1134, endOverhangEdit);
    DDX_Control(dx, 1004, startLabel);
    DDX_Control(dx, 1005, endLabel);
    DDX_Radio(dx, 1281, bendMode);
    DDX_Text(dx, 1132, startOverhangText);
    DDX_Text(dx, 1134, endOverhangText);
    DDX_Text(dx, 1131, startMultipleText);
    DDX_Text(dx, 1133, endMultipleText);
}

BEGIN_MESSAGE_MAP(CVybPricPrutu, CBarDataPage)
    ON_BN_CLICKED(1079, OnSelectBars)
    ON_BN_CLICKED(1129, OnStartMeasure)
    ON_BN_CLICKED(1130, OnEndMeasure)
    ON_BN_CLICKED(1281, OnBendMode)
    ON_BN_CLICKED(1283, OnBendMode)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1131, 1134, OnOverhangLeft)
END_MESSAGE_MAP()

BOOL CVybPricPrutu::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    const BOOL result = initGeometryPage(IDD, [&] { loadSettings(sheet->registry); });
    startLabel.setParams(kDiameterSign, 1);
    endLabel.setParams(kDiameterSign, 1);
    return result;
}

// ---------------------------------------------------------------- registry

bool CVybPricPrutu::loadSettings(TzRegistry& registry)
{
    return loadGroupAndRecord(registry, kPageKey, record, sheet->units);
}

bool CVybPricPrutu::saveSettings(TzRegistry& registry)
{
    return takeWindowState() && StoreGroupAndRecord(registry, kPageKey, group, record, sheet->units);
}

// ---------------------------------------------------------------- group settings

void CVybPricPrutu::enableBendDiameterControls(int32_t mode)
{
    if (mode != 0 && mode != 1) return;
    enable(1189, mode == 1);
    enable(1190, mode == 1);
}

void CVybPricPrutu::loadGroupSettings()
{
    const int g = group;
    diameterCombo.ResetContent();
    loadDimensionReference(g);
    bendMode = record.getBendMode(g);
    enableBendDiameterControls(bendMode);
    // A group without a stored diameter starts at the first one of the list.
    if (!loadGroupSteel(g, 0)) return;
    loadMandrelText(g, record.getMandrelDiameter(g));
    sheet->groups.getRounding(g, rounding1, rounding2);
    double segment = 0;
    if (roundingValue(roundingCombo1, rounding1, segment)) {
        BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
        refillRoundingCombos(segment);
    }
    loadGroupEnds(g);
    startOverhangText = CString(formatted(record.getStartOverhang(g)).c_str());
    endOverhangText = CString(formatted(record.getEndOverhang(g)).c_str());
    startMultipleText = CString(formatted(record.getStartMultiple(g)).c_str());
    endMultipleText = CString(formatted(record.getEndMultiple(g)).c_str());
}

void CVybPricPrutu::saveGroupSettings(int g)
{
    sheet->groups.setRounding(g, rounding1, rounding2);
    record.setMandrelDiameter(g, DecimalOf(mandrelText));
    saveGroupShared(g);
    record.setBendMode(g, bendMode);
    record.setStartOverhang(g, DecimalOf(startOverhangText));
    record.setEndOverhang(g, DecimalOf(endOverhangText));
    record.setStartMultiple(g, DecimalOf(startMultipleText));
    record.setEndMultiple(g, DecimalOf(endMultipleText));
}

// ---------------------------------------------------------------- preview and definition

void CVybPricPrutu::rebuildPreview()
{
    // The preview shows the selected geometry; bend mode, mandrel diameter and overhangs are not its business.
    BarDialogParams params;
    params.inputMethod = 3;
    params.bendKind = group;
    params.outerDimensions = dimensionReference;
    fillCallIds(params);
    params.diameter = sheet->diameter;
    params.shapeDefined = geometryReady;
    SetSceneTarget(SceneTarget::Transverse, &preview);
    preview.loadBar(group, params);
    SetSceneTarget(SceneTarget::Transverse, nullptr);
    updateEndDisplay();
}

void CVybPricPrutu::fillBarParams(BarDialogParams& params)
{
    params.bendKind = group;
    params.uniformBend = bendMode;
    params.bendDiameter = DecimalOf(mandrelText);
    preview.getAngles(params.anchor.startAnchorAngle, params.anchor.endAnchorAngle);
    params.startLengthMin = DecimalOf(startOverhangText);
    params.endLengthMin = DecimalOf(endOverhangText);
    params.startLengthFactor = DecimalOf(startMultipleText);
    params.endLengthFactor = DecimalOf(endMultipleText);
}

// ---------------------------------------------------------------- picks

void CVybPricPrutu::selectBars()
{
    BarDialogParams params;
    fillCallIds(params);
    params.bendKind = group;
    params.uniformBend = bendMode;
    params.bendDiameter = DecimalOf(mandrelText);
    params.diameter = sheet->diameter;
    params.startLengthMin = DecimalOf(startOverhangText);
    params.endLengthMin = DecimalOf(endOverhangText);
    params.startLengthFactor = DecimalOf(startMultipleText);
    params.endLengthFactor = DecimalOf(endMultipleText);
    geometryReady = CallBarPick(BarApp().bar.SelectBars, params);
}

void CVybPricPrutu::pickOverhang(int32_t end)
{
    if (end != 1 && end != 2) return;
    const std::u16string prompt = u"\n" + LoadDbText(5114);
    double v = DecimalOf(end == 1 ? startOverhangText : endOverhangText);
    double scale = sheet->scale;
    sheet->units.tzGetDistScale(&v, &scale, prompt.c_str(), nullptr, v);
    double multiple = 0;
    const bool follows = FollowOverhangLength(v, sheet->diameter, multiple);
    if (end == 1) {
        record.setStartOverhang(group, v);
        if (follows) record.setStartMultiple(group, multiple);
    } else {
        record.setEndOverhang(group, v);
        if (follows) record.setEndMultiple(group, multiple);
    }
}

// ---------------------------------------------------------------- handlers

bool CVybPricPrutu::reportReady()
{
    const bool viewOk = viewAvailable();
    enable(1079, viewOk);
    // wParam = lParam: when enabling, the sheet leaves 1116 as it is.
    const int ready = geometryReady && viewOk ? 1 : 0;
    postToSheet(CSheetBar::kEnableFinish, WPARAM(ready), ready);
    return viewOk;
}

void CVybPricPrutu::OnOverhangLeft(UINT id)
{
    if (!takeControls()) return;
    const double d = steel.getDiameter();
    const bool isLength = id == 1132 || id == 1134;
    const bool atStartEnd = id == 1131 || id == 1132;
    CString& length = atStartEnd ? startOverhangText : endOverhangText;
    CString& multiple = atStartEnd ? startMultipleText : endMultipleText;
    if (isLength) {
        const double v = DecimalOf(length);
        length = CString(formatted(v).c_str());
        double m = 0;
        if (FollowOverhangLength(v, d, m)) multiple = CString(formatted(m).c_str());
    } else {
        const double v = DecimalOf(multiple);
        multiple = CString(formatted(v).c_str());
        length = CString(formatted(v * d).c_str());
    }
    show();
}

bool CVybPricPrutu::enterInOwnEdit(int id)
{
    if (id < 1131 || id > 1134) return false;
    OnOverhangLeft(UINT(id));
    return true;
}

void CVybPricPrutu::onShapeGroupChanged()
{
    if (!switchGroup()) return;
    reportReady();
    rebuildPreview();
    show();
}

void CVybPricPrutu::onShown()
{
    sheet->setGroupCaption(group);
    loadGroupSettings();
    showMarkState();
    if (reportReady()) rebuildPreview();
    show();
}

void CVybPricPrutu::OnSelectBars() { pickInView(403); }

void CVybPricPrutu::OnStartMeasure() { postPick(401); }
void CVybPricPrutu::OnEndMeasure() { postPick(402); }

void CVybPricPrutu::OnBendMode()
{
    if (takeControls()) enableBendDiameterControls(bendMode);
}
