/*
 * Runs the dialog that sets how bars are laid in a plane, and the picks made in the drawing
 * between two showings of it. The control-bound members hold what the dialog shows, while `data`
 * keeps the values for each laying type. A handler takes the controls into the members, applies
 * the enabling rules or checks the number, and stores the result in `data`. A pick button ends the
 * dialog with a code, the pick methods work on the same object, and `reentry` makes the next
 * opening keep the values. OK copies everything into `record`, saves the settings and then reads
 * the modification settings.
 */
#include "InsertToPlane.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "BarApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace {

constexpr uint16_t kLayerKind = 2;
// The one result of tzGetAngle on which pickAngleInDrawing takes the angle.
constexpr int kNormalInput = 5100;
// Button and icon ids run in step with the layout number: layout 3 is button 1247 with icon 173.
constexpr int kLayoutButton = 1244, kLayoutIcon = 170, kLayouts = 10;
// The position in this array is the distance number used by distanceChoice, distanceText and
// `data`, and kDistancePicks must keep the same order.
constexpr int kDistanceEdits[3] = {1213, 1221, 1222};
constexpr int kDistancePicks[3] = {1212, 1219, 1220};
constexpr int kLayerNameLimit = 49;

using ViewCheckFn = uint8_t (*)(int32_t kind);
using CutNameFn = uint8_t (*)(char16_t* name);
using SetViewFn = uint8_t (*)(int32_t kind, const char16_t* name, uint8_t flag);
using FillLayersFn = uint8_t (*)(CComboBox* combo, uint16_t kind);
using LayerAtFn = uint8_t (*)(uint16_t kind, CComboBox* combo, uint16_t index);
using DeleteLayerFn = uint8_t (*)(uint16_t kind, CComboBox* combo, int32_t index);
using LayerDlgFn = int32_t (*)(uint16_t kind, int32_t first, int32_t second);
using SetViewDlgFn = int32_t (*)(void* parent, int32_t kind, void* unused);

// The key of the remembered settings under the current design standard.
std::u16string settingsKey()
{
    char16_t key[64] = {};
    // Loading and saving both build the key here, so they meet in the same place as long as the
    // standard does not change in between.
    AppendStandardSuffix(u"InsertToPlane", key, 64);
    return key;
}

// The pick buttons and the codes with which they end the dialog.
constexpr struct {
    // Codes 100 to 102 must stay consecutive and in the order of kDistancePicks, because pick()
    // subtracts 100 to get the distance number. kPickView is served by pickWithParent, not by
    // pick().
    int button;
    int32_t code;
} kPickButtons[] = {{1236, CInsertToPlane::kPickSteel}, {1228, CInsertToPlane::kPickView},
                    {1312, CInsertToPlane::kPickDiameter}, {1212, 100}, {1219, 101}, {1220, 102}, {1101, 103},
                    {1102, 104}, {1104, 105}, {1106, 106}, {1254, 107}, {1242, 108},
                    {1196, CInsertToPlane::kPickLayerDialog}};

}  // namespace

CInsertToPlane::CInsertToPlane(uint8_t given, CWnd* parent)
    : CDialog(IDD, parent), barGiven(given != 0)
{
    // A failed binding is only remembered here. OnInitDialog then ends the dialog with -1, and
    // OnLayer, the layer deletion and boundCallback test the flag before they use a function
    // pointer.
    standardsBound = standards.bindAll();
    // The helper gets the addresses of the very members that DoDataExchange binds, so both work on
    // the same indexes and combos.
    steel.setSteelCombos(&steelIndex, &steelCombo, &steelIndex2, &steelCombo2);
    steel.setDiameterCombo(&diameterIndex, &diameterCombo);
}

// Runs in both directions, from controls to members and back. The edits are exchanged as plain
// text and parsed later by the handlers, so a malformed number does not make the exchange itself
// fail. For DDX_Radio the id is the first button of a group, and the member gets the position in
// that group, or -1 when none is checked.
void CInsertToPlane::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1213, distance0Edit);
    DDX_Control(dx, 1221, distance1Edit);
    DDX_Control(dx, 1222, distance2Edit);
    DDX_Control(dx, 1135, axis1Edit);
    DDX_Control(dx, 1136, cover1Edit);
    DDX_Control(dx, 1137, axis2Edit);
    DDX_Control(dx, 1138, cover2Edit);
    DDX_Control(dx, 1214, barCountEdit);
    DDX_Control(dx, 1215, barsPerLengthEdit);
    DDX_Control(dx, 1255, lengthEdit);
    DDX_Control(dx, 1243, angleEdit);
    DDX_Control(dx, 1237, steelCombo);
    DDX_Control(dx, 1238, steelCombo2);
    DDX_Control(dx, 1235, diameterCombo);
    DDX_Control(dx, 1197, layerCombo);
    DDX_Radio(dx, 1239, layingType);
    DDX_Radio(dx, kLayoutButton, layout);
    DDX_Radio(dx, 1216, style);
    DDX_Radio(dx, 1223, distanceChoice);
    DDX_Radio(dx, 1100, edge1);
    DDX_Radio(dx, 1103, edge2);
    DDX_Radio(dx, 1209, angleMode);
    DDX_CBIndex(dx, 1237, steelIndex);
    DDX_CBIndex(dx, 1238, steelIndex2);
    DDX_CBIndex(dx, 1235, diameterIndex);
    DDX_CBIndex(dx, 1197, layerIndex);
    for (int i = 0; i < 3; ++i) DDX_Text(dx, kDistanceEdits[i], distanceText[i]);
    DDX_Text(dx, 1135, axis1Text);
    DDX_Text(dx, 1136, cover1Text);
    DDX_Text(dx, 1137, axis2Text);
    DDX_Text(dx, 1138, cover2Text);
    DDX_Text(dx, 1214, barCountText);
    DDX_Text(dx, 1215, barsPerLengthText);
    DDX_Text(dx, 1255, lengthText);
    DDX_Text(dx, 1243, angleText);
}

// The range entries pass the button id on, which lets OnLayout and OnStyle tell which button was
// clicked. The combos report twice: an accepted choice updates the dependent values, and losing
// the focus stores the indexes.
BEGIN_MESSAGE_MAP(CInsertToPlane, CDialog)
    ON_BN_CLICKED(1239, OnLayingType)
    ON_BN_CLICKED(1205, OnLayingType)
    ON_BN_CLICKED(1206, OnLayingType)
    ON_CONTROL_RANGE(BN_CLICKED, 1244, 1253, OnLayout)
    ON_CONTROL_RANGE(BN_CLICKED, 1216, 1218, OnStyle)
    ON_CONTROL_RANGE(BN_CLICKED, 1208, 1208, OnStyle)
    ON_BN_CLICKED(1223, OnDistanceChoice)
    ON_BN_CLICKED(1224, OnDistanceChoice)
    ON_BN_CLICKED(1225, OnDistanceChoice)
    ON_BN_CLICKED(1100, OnEdge1)
    ON_BN_CLICKED(1185, OnEdge1)
    ON_BN_CLICKED(1103, OnEdge2)
    ON_BN_CLICKED(1187, OnEdge2)
    ON_BN_CLICKED(1209, OnAngleMode)
    ON_BN_CLICKED(1210, OnAngleMode)
    ON_CBN_SELENDOK(1237, OnSteel1237)
    ON_CBN_SELENDOK(1238, OnSteel1238)
    ON_CBN_SELENDOK(1235, OnDiameter)
    ON_CBN_KILLFOCUS(1237, OnSteelLeft1237)
    ON_CBN_KILLFOCUS(1238, OnSteelLeft1238)
    ON_CBN_KILLFOCUS(1235, OnDiameterLeft)
    ON_CBN_SELENDOK(1197, OnLayer)
    ON_BN_CLICKED(1003, OnHelp)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1213, 1213, OnDistanceLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1221, 1222, OnDistanceLeft)
    ON_EN_KILLFOCUS(1255, OnLengthLeft)
    ON_EN_KILLFOCUS(1214, OnBarCountLeft)
    ON_EN_KILLFOCUS(1215, OnBarsPerLengthLeft)
    ON_EN_KILLFOCUS(1243, OnAngleLeft)
    ON_EN_KILLFOCUS(1135, OnAxis1Left)
    ON_EN_KILLFOCUS(1136, OnCover1Left)
    ON_EN_KILLFOCUS(1137, OnAxis2Left)
    ON_EN_KILLFOCUS(1138, OnCover2Left)
END_MESSAGE_MAP()

void CInsertToPlane::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

double CInsertToPlane::numberOf(const CString& text) const { return win::toDouble(text.GetString()); }

CString CInsertToPlane::lengthTextOf(double value)
{
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

CString CInsertToPlane::angleTextOf(double radians)
{
    // Angles are kept in radians and shown in degrees, so a stored 1.5708 is formatted as about
    // 90.
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, radians * 180.0 / M_PI, 3);
    return CString(buffer);
}

// ---------------------------------------------------------------- opening

BOOL CInsertToPlane::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the combo and edit members to
    // their windows. Code that uses layerCombo or the steel combos has to come after it.
    CDialog::OnInitDialog();
    // After a pick the same object is opened again, and it must not load the settings or set the
    // view a second time.
    const bool first = !reentry;
    // GetModuleHandleW finds the library only if the process has it loaded already. Without it, or
    // without the export, the dialog keeps the texts of its template.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(m_hWnd, 9, int32_t(IDD));
    SetIcon(BarApp().dialogIcon, FALSE);
    // setCaption builds on this saved text each time. Starting from the current window text
    // instead would add another element name and type at each change.
    GetWindowText(templateCaption);
    if (barGiven) enable(1228, false);
    // LoadIconW returns shared icons, so nothing has to destroy them when the dialog closes.
    for (int i = 0; i < kLayouts; ++i)
        ::SendDlgItemMessageW(m_hWnd, kLayoutButton + i, BM_SETIMAGE, 1 /* an icon */,
                              LPARAM(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kLayoutIcon + i))));

    // EndDialog only marks the dialog for closing, so the method must also return at once to skip
    // the rest of the setup. The result -1 tells the caller that the dialog could not run.
    if (!standardsBound || !CModule::slotAs<FillLayersFn>(standards.FillComboLayer)(&layerCombo, kLayerKind)) {
        EndDialog(-1);
        return TRUE;
    }
    // An index chosen before a pick is kept; only an unset one moves to the first layer.
    if (layerCombo.GetCount() > 0 && layerIndex < 0) layerIndex = 0;

    // After a pick, `data` holds the picked values in drawing units. Loading again would overwrite
    // them and convert the lengths once more.
    if (first) loadSettings();
    if (!steel.fillCombos()) {
        EndDialog(-1);
        return TRUE;
    }
    // Types 0 and 1 share one element of `data`, so testing 0 and 2 covers both stored classes. A
    // class never set takes the present steelIndex.
    for (int32_t type : {0, 2})
        if (data.getSteelClass(type) == -1) data.setSteelClass(type, steelIndex);

    // The rules read layout, style and the choices, so the members of the type must be loaded
    // first.
    loadTypeControls();
    applyAllRules();
    setCaption();

    // With a current view OK is enabled; without one, only a bar given from outside allows it.
    MBarArx& bar = BarApp().bar;
    if (bar.CurrentViewExists && CModule::slotAs<ViewCheckFn>(bar.CurrentViewExists)(-1)) {
        if (first && !barGiven) {
            char16_t cut[100] = {};
            if (!bar.GetCurrentCutName || !CModule::slotAs<CutNameFn>(bar.GetCurrentCutName)(cut)) {
                EndDialog(-1);
                return TRUE;
            }
            // Guarantees a terminated name whatever the call wrote into the buffer. An empty name
            // leaves the current view as it is.
            cut[99] = 0;
            if (cut[0] && bar.SetCurrentView) CModule::slotAs<SetViewFn>(bar.SetCurrentView)(-1, cut, 1);
        }
        enable(IDOK, true);
    } else {
        enable(IDOK, barGiven);
    }
    show();
    return TRUE;
}

// The type and the record are separate values under one key, so a usable type is taken even when
// the record cannot be read. The return value speaks of the record only. A refused record leaves
// `data` with its defaults.
bool CInsertToPlane::loadSettings()
{
    bool found = false;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kBarAppName, settingsKey().c_str())) {
        // Starts from the present type, so a missing value changes nothing.
        uint32_t type = uint32_t(layingType);
        // A stored type outside the three radio buttons is not taken.
        if (registry.GetTzDword(u"Type", &type) && type <= 2) layingType = int(type);
        found = data.read(registry);
        registry.CloseTzKey();
    }
    // The defaults count as storage values too: converted whether or not a record was found.
    data.toDrawingUnits(units);
    return found;
}

void CInsertToPlane::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // Saving is best effort: if the key cannot be opened, the dialog still ends normally with OK.
    if (!registry.openTzKey(kBarAppName, settingsKey().c_str())) return;
    const uint32_t type = uint32_t(layingType);
    registry.SetTzDword(u"Type", &type);
    // The conversion works in place, so it is done on a copy and `data` stays in drawing units.
    CInsertToPlaneData stored = data;
    stored.toStorageUnits(units);
    stored.write(registry);
    registry.CloseTzKey();
}

// Fills the members from the stored values of the current laying type. It neither enables controls
// nor sends the texts to the window, so callers follow it with applyAllRules and show.
void CInsertToPlane::loadTypeControls()
{
    const int32_t t = layingType;
    // If the class cannot be selected, the other members keep the values they had.
    if (!steel.selectSteelClass(data.getSteelClass(t))) return;
    // The index and the combo selection are both set before getDiameter is asked, because the
    // helper was given pointers to both.
    diameterIndex = data.getDiameterIndex(t);
    diameterCombo.SetCurSel(diameterIndex);
    if (record) record->diameter = steel.getDiameter();
    // Only the cover is stored; the axis distance is the cover plus half a diameter. With cover
    // 0.030 and diameter 0.012 the axis text shows 0.036. Without a record the two are equal.
    const double half = record ? record->diameter / 2 : 0.0;
    axis1Text = lengthTextOf(data.getCover1(t) + half);
    cover1Text = lengthTextOf(data.getCover1(t));
    axis2Text = lengthTextOf(data.getCover2(t) + half);
    cover2Text = lengthTextOf(data.getCover2(t));
    for (int i = 0; i < 3; ++i) distanceText[i] = lengthTextOf(data.getDistance(t, i));
    lengthText = lengthTextOf(data.getLength(t));
    barCountText = CString(win::format(u"%.0f", data.getBarCount(t)).c_str());
    barsPerLengthText = CString(win::format(u"%.0f", data.getBarsPerLength(t)).c_str());
    angleText = angleTextOf(data.getAngle(t));
    layout = data.getLayout(t);
    style = data.getStyle(t);
    distanceChoice = data.getDistanceChoice(t);
    edge1 = data.getEdge1Given(t);
    edge2 = data.getEdge2Given(t);
    angleMode = data.getAngleMode(t);
}

// ---------------------------------------------------------------- enabling rules

void CInsertToPlane::applyLayoutRules()
{
    // Layouts 1, 2 and 3 take the default branch and lock both groups.
    bool length = false, angle = false;
    switch (layout) {
    case 0:
    case 4: length = true; break;
    case 5:
    case 7:
    case 8: length = angle = true; break;
    case 6:
    case 9: angle = true; break;
    default: break;
    }
    // The lists contain the pick buttons too (1254 for the length, 1242 for the angle), so a
    // locked value cannot be picked in the drawing either.
    for (int id : {1254, 1255}) enable(id, length);
    for (int id : {1242, 1243, 1195, 1209, 1210}) enable(id, angle);
}

void CInsertToPlane::applyDistanceChoice(int choice)
{
    // The value 3 is not a distance but the sign from applyStyleRules that the style uses no
    // distance. It locks the whole group and leaves the member distanceChoice untouched, so the
    // choice is still there when such a style is left.
    if (choice == 3) {
        for (int id : {1223, 1224, 1225}) enable(id, false);
        for (int i = 0; i < 3; ++i) {
            enable(kDistanceEdits[i], false);
            enable(kDistancePicks[i], false);
        }
        return;
    }
    enable(1224, true);
    // Only layouts 2 to 4 offer all three distances. Others fall back to distance 1: layout 0 with
    // choice 2 becomes choice 1, which leaves edit 1221 and button 1219 enabled.
    const bool all = layout >= 2 && layout <= 4;
    enable(1223, all);
    enable(1225, all);
    if (!all) distanceChoice = 1;
    // Compares with the member and not the parameter, because the line above may just have changed
    // the member.
    for (int i = 0; i < 3; ++i) {
        enable(kDistanceEdits[i], i == distanceChoice);
        enable(kDistancePicks[i], i == distanceChoice);
    }
}

void CInsertToPlane::applyEdgeRule(int edge)
{
    // Choice 0 opens the axis edit with its pick button, and choice 1 opens the cover edit with
    // its own. Choice 2 locks both of them and the radio buttons as well.
    const int choice = edge == 1 ? edge1 : edge2;
    const int radios[2] = {edge == 1 ? 1100 : 1103, edge == 1 ? 1185 : 1187};
    const int axis[2] = {edge == 1 ? 1101 : 1104, edge == 1 ? 1135 : 1137};
    const int cover[2] = {edge == 1 ? 1102 : 1106, edge == 1 ? 1136 : 1138};
    for (int id : radios) enable(id, choice != 2);
    for (int id : axis) enable(id, choice == 0);
    for (int id : cover) enable(id, choice == 1);
}

void CInsertToPlane::applyStyleRules()
{
    // Layout 2 works without the second edge and without style 1, so a style 1 carried over from
    // another layout becomes 2. This has to happen before the style is evaluated below.
    if (layout == 2) {
        for (int id : {1103, 1187, 1104, 1137, 1106, 1138}) enable(id, false);
        enable(1217, false);
        if (style == 1) style = 2;
    } else {
        // Leaving layout 2 must give the second edge back, and only its own rule knows which of
        // its controls to open.
        applyEdgeRule(2);
        enable(1217, true);
    }
    // Style 0 takes a distance, style 1 a distance and a count, style 2 a count, and style 3 the
    // bars per length.
    const bool count = style == 1 || style == 2;
    if (style <= 1) applyDistanceChoice(distanceChoice);
    else applyDistanceChoice(3);
    for (int id : {1226, 1214}) enable(id, count);
    for (int id : {1227, 1215}) enable(id, style == 3);
}

void CInsertToPlane::applyAllRules()
{
    // The style rules come last, because under layout 2 they lock second-edge controls that
    // applyEdgeRule(2) has just enabled.
    applyLayoutRules();
    applyEdgeRule(1);
    applyEdgeRule(2);
    applyStyleRules();
}

void CInsertToPlane::setCaption()
{
    std::u16string caption = templateCaption.GetString();
    // The element name may be null or empty; then the caption goes straight from the template text
    // to the laying type.
    if (const char16_t* element = CallGetActualElementName()) {
        if (element[0]) caption += u" " + std::u16string(element);
    }
    const int32_t textId = layingType == 1 ? 5717 : layingType == 2 ? 5718 : 5724;
    caption += u" >> " + LoadDbText(textId).substr(0, 99);
    SetWindowText(caption.c_str());
}

// ---------------------------------------------------------------- edge-1 limit under layout 2

double CInsertToPlane::givenDistance()
{
    // Without a valid choice the default 0.15 is used. It counts as a storage value, so it is
    // converted like the loaded lengths before it is compared with the texts.
    if (distanceChoice >= 0 && distanceChoice <= 2) return numberOf(distanceText[distanceChoice]);
    double fallback = 0.15;
    units.rozmerProNacteni(&fallback, nullptr, -1, 0);
    return fallback;
}

void CInsertToPlane::limitEdge1Axis(double distance)
{
    // Under layout 2 with style 0 the first axis may not lie further in than the bar distance.
    // With axis 0.20, distance 0.15 and diameter 0.010, the axis becomes 0.15 and the cover 0.145.
    // A distance equal to the axis changes nothing.
    if (layout != 2 || style != 0 || distance >= numberOf(axis1Text)) return;
    const double half = record ? record->diameter / 2 : 0.0;
    axis1Text = lengthTextOf(distance);
    cover1Text = lengthTextOf(distance - half);
    data.setCover1(layingType, distance - half);
}

// ---------------------------------------------------------------- radio buttons and combos

void CInsertToPlane::OnLayingType()
{
    // Brings in the newly checked type. The values of the type being left were stored by their own
    // handlers, so the members can be overwritten from `data` without saving them here.
    if (!takeControls()) return;
    loadTypeControls();
    applyAllRules();
    setCaption();
    show();
}

void CInsertToPlane::OnLayout(UINT id)
{
    if (!takeControls()) return;
    // The rules may change style and distanceChoice, so all three members are stored only after
    // they have run.
    applyLayoutRules();
    applyStyleRules();
    // Button 1246 is layout 2 (1246 - 1244), the only layout under which the limit applies.
    if (id == 1246) limitEdge1Axis(givenDistance());
    data.setLayout(layingType, layout);
    data.setStyle(layingType, style);
    data.setDistanceChoice(layingType, distanceChoice);
    show();
}

void CInsertToPlane::OnStyle(UINT id)
{
    if (!takeControls()) return;
    applyStyleRules();
    // Button 1216 is the first of its group, style 0, the only style with the limit on the first
    // axis.
    if (id == 1216) limitEdge1Axis(givenDistance());
    data.setStyle(layingType, style);
    show();
}

void CInsertToPlane::OnDistanceChoice()
{
    if (!takeControls()) return;
    applyDistanceChoice(distanceChoice);
    data.setDistanceChoice(layingType, distanceChoice);
    show();
}

void CInsertToPlane::OnEdge1()
{
    if (!takeControls()) return;
    // The rule changes only which controls are enabled, so no text has to be sent back to the
    // window.
    applyEdgeRule(1);
    data.setEdge1Given(layingType, edge1);
}

void CInsertToPlane::OnEdge2()
{
    if (!takeControls()) return;
    applyEdgeRule(2);
    data.setEdge2Given(layingType, edge2);
}

void CInsertToPlane::OnAngleMode()
{
    if (!takeControls()) return;
    data.setAngleMode(layingType, angleMode);
}

void CInsertToPlane::diameterChanged(int which)
{
    if (!takeControls()) return;
    // A negative `which` means that no steel combo changed, only the diameter.
    if (which >= 0) steel.onSteelChanged(which);
    // The new diameter must be in the record before the half is computed, since the axis and cover
    // of both edges are derived from it.
    if (record) record->diameter = steel.getDiameter();
    const double half = record ? record->diameter / 2 : 0.0;
    // The given text stays; the other follows from it (the cover as a value, not its rounded text).
    auto keepGiven = [&](int choice, CString& axis, CString& cover) {
        double value = 0.0;
        if (choice == 0) {
            // With the axis given as 0.050, a change of diameter from 0.012 to 0.016 keeps the
            // axis and moves the cover from 0.044 to 0.042.
            value = numberOf(axis) - half;
            cover = lengthTextOf(value);
        } else if (choice == 1) {
            value = numberOf(cover);
            axis = lengthTextOf(value + half);
        } else {
            // When neither value is given, both texts and the stored cover become zero.
            axis = cover = lengthTextOf(0.0);
        }
        return value;
    };
    data.setCover1(layingType, keepGiven(edge1, axis1Text, cover1Text));
    data.setCover2(layingType, keepGiven(edge2, axis2Text, cover2Text));
    show();
}

void CInsertToPlane::OnSteelLeft1237()
{
    if (!takeControls()) return;
    // The class and the diameter index are stored together, as loadTypeControls restores them
    // together.
    data.setSteelClass(layingType, steelIndex);
    data.setDiameterIndex(layingType, diameterIndex);
}

void CInsertToPlane::OnSteelLeft1238()
{
    if (!takeControls()) return;
    data.setSteelClass(layingType, steelIndex2);
    data.setDiameterIndex(layingType, diameterIndex);
}

void CInsertToPlane::OnDiameterLeft()
{
    if (!takeControls()) return;
    // No selection is not a choice, so the index stored earlier stays.
    if (diameterIndex != -1) data.setDiameterIndex(layingType, diameterIndex);
}

void CInsertToPlane::OnLayer()
{
    if (!takeControls()) return;
    if (!standardsBound ||
        !CModule::slotAs<LayerAtFn>(standards.SetActComboLayer)(kLayerKind, &layerCombo, uint16_t(layerIndex))) {
        EndDialog(-1);
        return;
    }
    layerIndex = 0;
    show();
}

void CInsertToPlane::OnHelp() { ShowHelpTopic(m_hWnd, 16); }

// ---------------------------------------------------------------- edits

void CInsertToPlane::reject(int textId, int editId)
{
    // The message box takes the focus, which can send a kill-focus message to an edit and run its
    // handler again. While `busy` is set, the checking handlers return at once, so a second
    // message cannot open on top of the first.
    busy = true;
    ShowDbText(m_hWnd, textId, MB_ICONEXCLAMATION);
    busy = false;
    ::SetFocus(::GetDlgItem(m_hWnd, editId));
}

void CInsertToPlane::OnDistanceLeft(UINT id)
{
    if (busy || !takeControls()) return;
    const int which = id == 1213 ? 0 : id == 1221 ? 1 : 2;
    const double value = numberOf(distanceText[which]);
    // Written as a negated comparison so that a value that is not a number is refused together
    // with zero and negatives.
    if (!(value > 0)) return reject(5120, int(id));
    // The first axis is limited only by the distance in use; editing another one must not move it.
    if (which == distanceChoice) limitEdge1Axis(value);
    distanceText[which] = lengthTextOf(value);
    // The parsed value is stored, not its formatted text, so rounding for display does not reach
    // `data`.
    data.setDistance(layingType, which, value);
    show();
}

void CInsertToPlane::OnLengthLeft()
{
    if (busy || !takeControls()) return;
    const double value = numberOf(lengthText);
    if (!(value > 0)) return reject(5120, 1255);
    lengthText = lengthTextOf(value);
    data.setLength(layingType, value);
    show();
}

bool CInsertToPlane::wholeCount(CString& text, double above, int editId, double& whole)
{
    // The bound is exclusive and is tested before rounding down: with a bound of 1, an entry of 1
    // is refused and 2.7 becomes 2. On refusal `whole` is not touched.
    const double value = numberOf(text);
    if (!(value > above)) {
        reject(5149, editId);
        return false;
    }
    whole = std::floor(value);
    text = CString(win::format(u"%.0f", whole).c_str());
    return true;
}

void CInsertToPlane::OnBarCountLeft()
{
    double whole = 0.0;
    // The order of the tests matters: the text must be taken from the control before wholeCount
    // parses and rewrites it.
    if (busy || !takeControls() || !wholeCount(barCountText, 1.0, 1214, whole)) return;
    data.setBarCount(layingType, whole);
    show();
}

void CInsertToPlane::OnBarsPerLengthLeft()
{
    double whole = 0.0;
    if (busy || !takeControls() || !wholeCount(barsPerLengthText, 0.0, 1215, whole)) return;
    data.setBarsPerLength(layingType, whole);
    show();
}

void CInsertToPlane::OnAngleLeft()
{
    if (busy || !takeControls()) return;
    const double degrees = numberOf(angleText);
    // Zero is allowed and 360 is not, so each direction has a single value.
    if (!(degrees >= 0 && degrees < 360)) return reject(5150, 1243);
    const double radians = degrees * M_PI / 180.0;
    angleText = angleTextOf(radians);
    data.setAngle(layingType, radians);
    show();
}

void CInsertToPlane::OnAxis1Left()
{
    if (busy || !takeControls()) return;
    // Equality passes here, in agreement with limitEdge1Axis, which leaves an axis equal to the
    // distance alone.
    if (layout == 2 && style == 0 && numberOf(axis1Text) > givenDistance()) return reject(5171, 1135);
    const double half = record ? record->diameter / 2 : 0.0;
    data.setCover1(layingType, numberOf(axis1Text) - half);
    // The flag tells which text was edited, here the axis. The last argument is the whole
    // diameter, hence twice the half.
    CBarApp::SyncCoverAxisTexts(axis1Text, cover1Text, true, 2 * half);
    show();
}

void CInsertToPlane::OnCover1Left()
{
    if (busy || !takeControls()) return;
    data.setCover1(layingType, numberOf(cover1Text));
    CBarApp::SyncCoverAxisTexts(axis1Text, cover1Text, false, record ? record->diameter : 0.0);
    show();
    // The limit concerns the axis, whose text follows from the new cover only after the sync
    // above, so this test cannot come first.
    if (layout == 2 && style == 0 && numberOf(axis1Text) > givenDistance()) reject(5171, 1136);
}

// Serves both edits of the second edge. No distance limit applies to this edge, so no message box
// is opened.
void CInsertToPlane::edge2Left(bool axisEdited)
{
    if (!takeControls()) return;
    const double half = record ? record->diameter / 2 : 0.0;
    data.setCover2(layingType, axisEdited ? numberOf(axis2Text) - half : numberOf(cover2Text));
    CBarApp::SyncCoverAxisTexts(axis2Text, cover2Text, axisEdited, 2 * half);
    show();
}

// ---------------------------------------------------------------- keys

BOOL CInsertToPlane::PreTranslateMessage(MSG* msg)
{
    // Enter in an edit runs the same handler as leaving it, so both ways check and store alike.
    // Edits of other windows are excluded by the parent test.
    if (msg->message == kMsgEditEnter && ::GetParent(msg->hwnd) == m_hWnd) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        bool handled = true;
        switch (id) {
        case 1213:
        case 1221:
        case 1222: OnDistanceLeft(UINT(id)); break;
        case 1135: OnAxis1Left(); break;
        case 1136: OnCover1Left(); break;
        case 1137: OnAxis2Left(); break;
        case 1138: OnCover2Left(); break;
        case 1214: OnBarCountLeft(); break;
        case 1215: OnBarsPerLengthLeft(); break;
        case 1243: OnAngleLeft(); break;
        case 1255: OnLengthLeft(); break;
        default: handled = false; break;
        }
        // The focus stays in the edit with its whole text selected, ready to be typed over.
        // Returning TRUE keeps the message from being dispatched further.
        if (handled) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
            return TRUE;
        }
    }
    if (msg->message == kMsgComboEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        // The message may come from a window other than the combo itself, so the dialog's own
        // control with that id is looked up.
        HWND combo = ::GetDlgItem(m_hWnd, id);
        if (combo && (id == 1197 || id == 1237 || id == 1238 || id == 1235)) {
            ::SetFocus(combo);
            return TRUE;
        }
    }
    // lParam carries the list index of the layer to delete. Afterwards the selection goes to the
    // first entry, because the old index may no longer fit the shortened list.
    if (msg->message == kMsgComboDelete && ::GetDlgCtrlID(msg->hwnd) == 1197) {
        if (!standardsBound || !CModule::slotAs<DeleteLayerFn>(standards.DeleteComboLayer)(kLayerKind, &layerCombo,
                                                                                           int32_t(msg->lParam))) {
            EndDialog(-1);
            return TRUE;
        }
        layerIndex = 0;
        show();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- pick buttons

BOOL CInsertToPlane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Pick buttons are caught here through the table, ahead of the message map, so a new one needs
    // only a table row and a case for its code.
    if (HIWORD(wParam) == BN_CLICKED)
        for (const auto& pick : kPickButtons)
            if (pick.button == LOWORD(wParam)) {
                endWithPick(pick.code);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

void CInsertToPlane::endWithPick(int32_t code)
{
    // Unsaved entries must reach the members before the window goes, because the next showing
    // starts from them. If the controls cannot be taken, the dialog stays open.
    if (!takeControls()) return;
    // The class names are kept now because pick() runs after the dialog has closed and needs them
    // to search for the bar's diameter.
    if (code == kPickDiameter) steel.getSteelClasses(savedSteel1, savedSteel2);
    reentry = true;
    EndDialog(code);
}

// ---------------------------------------------------------------- OK

void CInsertToPlane::OnOK()
{
    if (!takeControls() || !record) return;
    // Only these two styles lay bars by a distance, so only they need the spacing check.
    if (style == 0 || style == 1) {
        const int choice = distanceChoice >= 0 && distanceChoice <= 2 ? distanceChoice : 1;
        const int answer = CheckBarSpacing(numberOf(distanceText[choice]), record->diameter);
        // An accepted answer is remembered in the record, so the same question is not asked again.
        // A different answer, say 2 after an accepted 1, is asked anew.
        if ((answer == 1 || answer == 2) && record->spacingAnswer != answer) {
            busy = true;
            const int button = ShowDbText(m_hWnd, answer == 1 ? 5174 : 5175, MB_YESNO | MB_ICONQUESTION);
            busy = false;
            if (button != IDYES) {
                ::SetFocus(::GetDlgItem(m_hWnd, kDistanceEdits[choice]));
                return;
            }
            record->spacingAnswer = answer;
        }
    }
    // writeParams also puts the layout, style and choices into `data`, so it must run before
    // saveSettings writes that out.
    writeParams();
    saveSettings();
    readModification();
    EndDialog(IDOK);
}

void CInsertToPlane::writeParams()
{
    InsertToPlaneParams& r = *record;
    const int32_t t = layingType;
    r.layingType = t;
    r.style = style;
    r.layout = layout;
    // Only two bits are touched and the others stay. Bit 1 marks layouts 5 to 9, the ones that use
    // an angle. Flags 4 with angleMode 1 and layout 6 become 7.
    r.flags = angleMode != 0 ? (r.flags | 1) : (r.flags & ~1);
    r.flags = layout > 4 ? (r.flags | 2) : (r.flags & ~2);
    r.distanceChoice = distanceChoice;
    // Numbers come from `data` and not from the texts, which may be rounded for display.
    r.angle = data.getAngle(t);
    r.length = data.getLength(t);
    for (int i = 0; i < 3; ++i) r.distances[i] = data.getDistance(t, i);
    r.cover1 = data.getCover1(t);
    // The axis distances are recomputed from the covers with the record's final diameter, so the
    // pair is consistent.
    r.axis1 = r.cover1 + r.diameter / 2;
    r.cover2 = data.getCover2(t);
    r.axis2 = r.cover2 + r.diameter / 2;
    r.extraCover1 = r.extraCover2 = 0.0;
    r.barCount = data.getBarCount(t);
    r.barsPerLength = data.getBarsPerLength(t);
    steel.getSteelClasses(r.steelClass, r.steelClass2);
    std::u16string layer;
    if (layerIndex >= 0 && layerIndex < layerCombo.GetCount()) {
        CString text;
        layerCombo.GetLBText(layerIndex, text);
        layer = text.GetString();
    }
    // With no layer selected, or an empty name, the layer is "0".
    if (layer.empty()) layer = u"0";
    layer = layer.substr(0, kLayerNameLimit);
    // The copy below writes no terminator of its own, so the array has to be cleared first. This
    // also removes the rest of a longer earlier name.
    std::fill(std::begin(r.layerName), std::end(r.layerName), u'\0');
    std::copy(layer.begin(), layer.end(), r.layerName);
    // The style, layout and choices are the current type's too.
    data.setLayout(t, layout);
    data.setStyle(t, style);
    data.setDistanceChoice(t, distanceChoice);
    data.setEdge1Given(t, edge1);
    data.setEdge2Given(t, edge2);
    data.setAngleMode(t, angleMode);
}

void CInsertToPlane::readModification()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // Layouts 0 and 1 read the line page; the others read the curve page, which also has the skip
    // values.
    const bool line = layout == 0 || layout == 1;
    const char16_t* page = line ? u"CInsPageLineModify" : u"CInsPageCurveModify";
    // Only read: a page that never stored anything gets no key of its library's made here.
    if (!registry.testTzKey(u"PvReoInsert", page) || !registry.openTzKey(u"PvReoInsert", page)) return;
    // Starts from the record's own value, which stays if the registry has none.
    uint32_t value = uint32_t(record->modifyMode);
    if (registry.GetTzDword(u"Modify", &value)) record->modifyMode = int32_t(value);
    if (!line) {
        value = uint32_t(record->skipFlag);
        if (registry.GetTzDword(u"VynechatFlag", &value)) record->skipFlag = int32_t(value);
        double skip = 0.0;
        if (registry.GetTzBin(u"Vynechat", &skip, sizeof skip)) {
            // The skip length is kept in storage units and must be converted before it goes into
            // the record.
            units.rozmerProNacteni(&skip, nullptr, -1, 0);
            record->skipLength = skip;
        }
    }
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- picks between two showings

void CInsertToPlane::pickDistance(CString& text, double& value, int promptId, bool noNegative)
{
    // The restriction on input has to be set before the prompt is run.
    if (noNegative) units.tzInitGet(5, nullptr);
    CBarApp::PromptDistanceForText(units, text, &value, promptId, record ? record->pickScale : 1.0);
}

void CInsertToPlane::pickEdge(bool first, bool axis)
{
    CString& axisText = first ? axis1Text : axis2Text;
    CString& coverText = first ? cover1Text : cover2Text;
    const double half = record ? record->diameter / 2 : 0.0;
    double value = 0.0, cover = 0.0;
    if (axis) {
        pickDistance(axisText, value, first ? 5125 : 5126, true);
        cover = value - half;
        // An axis closer than half a diameter would give a negative cover. With half 0.006 and a
        // picked 0.004, the axis text becomes 0.006 and the cover 0.
        if (cover < 0) {
            axisText = lengthTextOf(half);
            cover = 0.0;
        }
        coverText = lengthTextOf(cover);
    } else {
        pickDistance(coverText, value, first ? 5127 : 5128, true);
        cover = value;
        axisText = lengthTextOf(value + half);
    }
    if (first) data.setCover1(layingType, cover);
    else data.setCover2(layingType, cover);
}

void CInsertToPlane::pickAngleInDrawing()
{
    const std::u16string prompt = u"\n" + LoadDbText(5115);
    // The text is in degrees and the input works in radians. The current angle also serves as the
    // default handed to the prompt.
    const double current = numberOf(angleText) * M_PI / 180.0;
    double angle = current;
    // Only a normal end takes the answer: Escape or an input that cannot run keep the angle.
    if (units.tzGetAngle(&angle, prompt.c_str(), nullptr, current) != kNormalInput) return;
    data.setAngle(layingType, angle);
    angleText = angleTextOf(angle);
}

// Runs after the dialog has ended with a pick code, so it changes only `data` and the member
// texts. The next opening rebuilds its controls from `data`. Unknown codes do nothing.
void CInsertToPlane::pick(int32_t code)
{
    const int32_t t = layingType;
    switch (code) {
    case kPickSteel: {
        char16_t grade[101] = {};
        int32_t index = -1;
        if (steel.getBarSteel(grade, &index)) data.setSteelClass(t, index);
        break;
    }
    case kPickDiameter: {
        // Found in the class shown, the class stays; else the bar's own class comes with the diameter.
        int32_t diameter = -1, grade = steel.getClassIndex(savedSteel1.GetString());
        if (steel.findBarDiameter(savedSteel1.GetString(), &diameter, &grade) && diameter != -1) {
            data.setDiameterIndex(t, diameter);
            if (grade != -1) data.setSteelClass(t, grade);
        }
        break;
    }
    case 100:
    case 101:
    case 102: {
        const int which = code - 100;
        // Starts from the stored distance, so a prompt that leaves the value alone writes the same
        // one back.
        double value = data.getDistance(t, which);
        pickDistance(distanceText[which], value, which == 0 ? 5122 : which == 1 ? 5124 : 5123, true);
        data.setDistance(t, which, value);
        break;
    }
    case 103: pickEdge(true, true); break;
    case 104: pickEdge(true, false); break;
    case 105: pickEdge(false, true); break;
    case 106: pickEdge(false, false); break;
    case 107: {
        // A length must be positive. Otherwise the earlier text returns and `data` keeps its
        // value.
        const CString before = lengthText;
        double value = 0.0;
        pickDistance(lengthText, value, 5172, false);
        if (!(value > 0)) lengthText = before;
        else data.setLength(t, value);
        break;
    }
    case 108: pickAngleInDrawing(); break;
    default: break;
    }
}

void CInsertToPlane::pickWithParent(int32_t code, CWnd* parent)
{
    if (code != kPickView) return;
    // The library is bound just for this call, and if that fails the current view stays as it was.
    MSetViewDll views;
    if (!views.bindAll()) return;
    CModule::slotAs<SetViewDlgFn>(views.SetView)(parent ? parent->GetSafeHwnd() : nullptr, -1, nullptr);
}

int32_t CInsertToPlane::boundCallback(int32_t kind, int32_t first, int32_t second)
{
    // Without the library the result is -1, the same value with which the dialog reports that it
    // cannot run.
    if (!standardsBound) return -1;
    return CModule::slotAs<LayerDlgFn>(standards.LayerDlg)(uint16_t(kind), first, second);
}
