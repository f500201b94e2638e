/*
 * Runs a dialog that collects a bar mark, angle, covers, coefficient and one of three laying
 * styles, and puts the result into the record it was given. OnInitDialog fills the fields from
 * stored settings or from picked steel, then enables the controls that match the current choices.
 * Leaving an edit validates that field through onEditLeft, and the buttons in kRequests end the
 * dialog with a code so that a pick can be made outside it. The pick methods change texts or the
 * cover pair. OnOK is where the record and the stored settings are written.
 */
#include "InsertBM.h"

#include <cmath>

#include "ContextHelp.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr int kQuestion = 32;
constexpr int kYesNo = 4;
constexpr int kYes = 6;

// The buttons that end the dialog for a request, with their codes.
constexpr struct {
    int button;
    int32_t code;
} kRequests[] = {{1162, 106}, {1081, 107}, {1169, 110}, {1022, 111}, {1155, 115},
                 {1156, 116}, {1154, 117}, {1173, 121}, {1181, 143}};

// Angles are shown in degrees with three decimals.
CString degreesText(double degrees) { return CString(win::format(u"%.3f", degrees).c_str()); }

// Drops the fraction before formatting, because %.0f alone would round: 3.7 gives "3", not "4".
CString wholeNumber(double value) { return CString(win::format(u"%.0f", std::floor(value)).c_str()); }
}  // namespace

// The numbering is prepared here only when the standards are bound; OnInitDialog tests the same
// flag and ends the dialog at once when they are not.
CInsertBM::CInsertBM(CKladeniBmData* record, CWnd* parent) : CPlacingDlg(IDD, parent), record(record)
{
    coefficientText = win::format(u"%.2f", record->extraValue).c_str();
    if (standardsBound) {
        numbering.setTypedMark(record->markNumber);
        numbering.initFirstSpace();
    }
}

// DDX_Radio stores the position inside a group, so toSpace is 0 for button 1095 and 1 for 1096,
// box is 0 for 1159 and 1 for 1160, and style runs from 0 to 2 over 1125 to 1127. The enable
// methods depend on these positions.
void CInsertBM::DoDataExchange(CDataExchange* dx)
{
    exchangeLists(dx);
    DDX_Control(dx, 1182, coefficientEdit);
    DDX_Control(dx, 1023, angleEdit);
    DDX_Control(dx, 1175, endCoverEdit);
    DDX_Control(dx, 1119, perMetreEdit);
    DDX_Control(dx, 1118, countEdit);
    DDX_Control(dx, 1171, spacingEdit);
    DDX_Control(dx, 1158, coverEdit);
    DDX_Control(dx, 1157, axisEdit);
    DDX_Control(dx, 1097, typedMarkEdit);
    DDX_Control(dx, 1099, gapMarkEdit);
    DDX_Radio(dx, 1095, toSpace);
    DDX_Text(dx, 1097, typedMarkText);
    DDX_Text(dx, 1099, gapMarkText);
    DDX_Text(dx, 1098, rangeText);
    DDX_Text(dx, 1157, axisText);
    DDX_Text(dx, 1158, coverText);
    DDX_Radio(dx, 1159, box);
    DDX_Text(dx, 1171, spacingText);
    DDX_Text(dx, 1118, countText);
    DDX_Text(dx, 1119, perMetreText);
    DDX_Radio(dx, 1125, style);
    DDX_Text(dx, 1175, endCoverText);
    DDX_Text(dx, 1023, angleText);
    DDX_Text(dx, 1182, coefficientText);
}

// MFC takes the first matching entry, and the onRequest range 1022 to 1181 also spans the radio
// and gap buttons. Their own entries must therefore stay above it, or their clicks would end in
// onRequest and be ignored.
BEGIN_MESSAGE_MAP(CInsertBM, CPlacingDlg)
    ON_BN_CLICKED(1095, onMarkFromGap)
    ON_BN_CLICKED(1096, onTypedMark)
    ON_BN_CLICKED(1159, onBox)
    ON_BN_CLICKED(1160, onBox)
    ON_CONTROL_RANGE(BN_CLICKED, 1125, 1127, onStyle)
    ON_BN_CLICKED(1057, onPrevGap)
    ON_BN_CLICKED(1055, onNextGap)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1023, 1182, onEditLeft)
    ON_CONTROL_RANGE(BN_CLICKED, 1022, 1181, onRequest)
    ON_BN_CLICKED(1004, onHelp)
END_MESSAGE_MAP()

BOOL CInsertBM::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!standardsBound) {
        PrepareInsertDialog(*this, IDD);
        EndDialog(-1);
        return TRUE;
    }
    // The texts come from the numbering first, so the range and both marks are ready before any
    // control is enabled.
    numbering.formatRange(rangeText);
    numbering.formatChosenMark(gapMarkText);
    numbering.formatTypedMark(typedMarkText);
    toSpace = numbering.choice;
    // From here on, a step that fails ends the dialog with -1, a code that differs from OK and
    // from every request code.
    if (!openLists(IDD)) {
        EndDialog(-1);
        return TRUE;
    }
    // After a pick, the steel comes from the record and the stored settings are not read, so they
    // cannot overwrite what the dialog already holds.
    if (picked) applyPickedSteel(record->steelGrade, record->diameter);
    else loadSettings();
    // The stored mark choice holds unless no gap exists, which forces the typed mark.
    numbering.choice = numbering.mode == 0 || toSpace != 0 ? 1 : 0;
    // The radio value and the numbering must agree before enableNumbering reads them. With mode 0
    // both become 1, even if 0 was stored.
    toSpace = numbering.choice;
    enableNumbering();
    enableCoverOrAxis();
    enableByStyle();
    if (!showCurrentCut(record->cut2dGiven)) {
        EndDialog(-1);
        return TRUE;
    }
    show();
    return TRUE;
}

// Each style owns one pair of controls, and the other two pairs are disabled. Style 1, for
// example, leaves 1141 and the count edit 1118 usable and turns off 1169, 1171, 1142 and 1119.
void CInsertBM::enableByStyle()
{
    enable(1169, style == 0);
    enable(1171, style == 0);
    enable(1141, style == 1);
    enable(1118, style == 1);
    enable(1142, style == 2);
    enable(1119, style == 2);
}

// Only one of the two linked distances can be edited at a time: box 0 opens the axis edit 1157
// with its button 1155, box 1 the cover edit 1158 with its button 1156.
void CInsertBM::enableCoverOrAxis()
{
    enable(1155, box == 0);
    enable(1157, box == 0);
    enable(1156, box == 1);
    enable(1158, box == 1);
}

// The mode tells which gap buttons can be used: 1 neither, 2 only previous (1057), 3 only next
// (1055), other nonzero values both. Mode 0 means there is no gap, and the choice is then moved to
// the typed mark. The method can thus change toSpace and numbering.choice as well as the controls.
void CInsertBM::enableNumbering()
{
    const int32_t mode = numbering.mode;
    if (toSpace == 0) {
        enable(1098, true);
        enable(1099, true);
        enable(1097, false);
        switch (mode) {
        case 0:
            enable(1097, true);
            // Takes back the enabling done above for the gap controls, since there is no gap to
            // choose from.
            for (int id : {1098, 1099, 1055, 1057, 1095}) enable(id, false);
            toSpace = numbering.choice = 1;
            break;
        case 1: enable(1055, false), enable(1057, false); break;
        case 2: enable(1055, false), enable(1057, true); break;
        case 3: enable(1055, true), enable(1057, false); break;
        default: enable(1055, true), enable(1057, true); break;
        }
        return;
    }
    enable(1097, true);
    for (int id : {1098, 1099, 1055, 1057}) enable(id, false);
    // The way back to a gap mark is open only while some gap exists.
    enable(1095, mode != 0);
}

// Members keep their present values if the key cannot be opened. The steel has to be applied
// before the covers are read, because the default cover depends on the bar diameter.
void CInsertBM::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsertBM").c_str())) return;
    ReadStoredInt(registry, u"Style", style);
    ReadStoredInt(registry, u"Box", box);
    ReadStoredInt(registry, u"ToSpace", toSpace);
    // The indexes go through local copies so that applyStoredSteel decides what becomes of the
    // stored pair; the members serve as defaults.
    int32_t storedDiameter = diameterIndex, storedClass = steelIndex;
    ReadStoredInt(registry, u"Diameter", storedDiameter);
    ReadStoredInt(registry, u"Class", storedClass);
    applyStoredSteel(storedClass, storedDiameter);
    const double diameter = steel.getDiameter();
    char16_t buffer[400] = {};
    double value = ReadStoredDouble(registry, u"Distance", 0.15);
    // Lengths are stored in a fixed unit and converted to dialog text here; saveSettings makes the
    // opposite conversion.
    units.rozmerProNacteni(&value, buffer, -1, 0);
    spacingText = buffer;
    // Raises a stored count that is too low: 0 or 1 becomes "2" here, and the bars per metre
    // become at least "1" below.
    countText = win::format(u"%.0f", std::max(ReadStoredDouble(registry, u"CountBars", 2), 2.0)).c_str();
    perMetreText = win::format(u"%.0f", std::max(ReadStoredDouble(registry, u"CountBarsM", 1), 1.0)).c_str();
    // Angles are stored in radians but shown in degrees, so a stored 1.570796 appears as "90.000".
    angleText = degreesText(ReadStoredDouble(registry, u"Angle", 0) * kRadiansToDegrees);
    value = ReadStoredDouble(registry, u"Cover", GetMinCover(diameter));
    units.rozmerProNacteni(&value, buffer, -1, 0);
    coverText = buffer;
    // The pair needs the diameter before it gets a value. The cover is then read back from its
    // text and set with true, which marks it as a cover; pickAxisDistance passes false for an axis
    // distance.
    coverPair.setDiameter(diameter, false);
    value = coverPair.coverFromText();
    coverPair.setValue(&value, true);
    value = ReadStoredDouble(registry, u"EndCover", GetMinCover(diameter));
    units.rozmerProNacteni(&value, buffer, -1, 0);
    endCoverText = buffer;
    registry.CloseTzKey();
}

// Writes the names that loadSettings reads, so a change to a name or unit has to be made in both.
// The marks, the axis distance and the coefficient are not stored.
void CInsertBM::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsertBM").c_str())) return;
    WriteStoredInt(registry, u"Style", style);
    WriteStoredInt(registry, u"Box", box);
    WriteStoredInt(registry, u"ToSpace", toSpace);
    WriteStoredInt(registry, u"Diameter", diameterIndex);
    WriteStoredInt(registry, u"Class", steelIndex);
    // One variable serves all the lengths, so each conversion must come directly before the write
    // that uses it.
    double value = 0;
    units.rozmerProUlozeni(spacingText.GetString(), &value);
    WriteStoredDouble(registry, u"Distance", value);
    WriteStoredDouble(registry, u"CountBars", win::toDouble(countText.GetString()));
    WriteStoredDouble(registry, u"CountBarsM", win::toDouble(perMetreText.GetString()));
    WriteStoredDouble(registry, u"Angle", win::toDouble(angleText.GetString()) * kDegreesToRadians);
    units.rozmerProUlozeni(coverText.GetString(), &value);
    WriteStoredDouble(registry, u"Cover", value);
    units.rozmerProUlozeni(endCoverText.GetString(), &value);
    WriteStoredDouble(registry, u"EndCover", value);
    registry.CloseTzKey();
}

// Reads the member texts and not the controls, so readControls has to succeed first, as in OnOK.
// The angle is converted to radians, while lengths and counts go in as the numbers shown.
void CInsertBM::writeRecord()
{
    record->markNumber = numbering.markToUse();
    record->diameter = steel.getDiameter();
    steel.getSteelClasses(record->steelGrade, record->steelGrade2);
    layerName(record->layerName);
    record->layingMode = style;
    record->angle = win::toDouble(angleText.GetString()) * kDegreesToRadians;
    record->spacing = win::toDouble(spacingText.GetString());
    record->countBars = win::toDouble(countText.GetString());
    record->barsPerMetre = win::toDouble(perMetreText.GetString());
    // Both linked distances are written whichever one box selects: the axis distance into
    // edgeDistance and the cover into extraLength.
    record->edgeDistance = win::toDouble(axisText.GetString());
    record->extraLength = win::toDouble(coverText.GetString());
    record->endCover = win::toDouble(endCoverText.GetString());
    record->extraValue = win::toDouble(coefficientText.GetString());
}

void CInsertBM::OnOK()
{
    // If the controls cannot be read, the dialog stays open and neither the record nor the
    // settings change.
    if (!readControls()) return;
    writeRecord();
    saveSettings();
    EndDialog(IDOK);
}

void CInsertBM::diameterChanged()
{
    // The link between cover and axis distance depends on the diameter, so the pair has to learn
    // of a new one before the fields are shown.
    coverPair.setDiameter(steel.getDiameter(), true);
    show();
}

void CInsertBM::onMarkFromGap()
{
    if (!readControls()) return;
    // The choice must be set before enableNumbering, which may turn it back to the typed mark when
    // no gap exists.
    numbering.choice = 0;
    enableNumbering();
    show();
}

void CInsertBM::onTypedMark()
{
    if (!readControls()) return;
    numbering.choice = 1;
    enableNumbering();
    show();
}

void CInsertBM::onBox()
{
    if (readControls()) enableCoverOrAxis();
}

void CInsertBM::onStyle(UINT)
{
    if (readControls()) enableByStyle();
}

void CInsertBM::onPrevGap()
{
    // The controls are read first so that typed text is not lost, and a step that finds no gap
    // leaves everything as it is.
    if (!readControls() || !numbering.prevSpace(rangeText, gapMarkText)) return;
    enableNumbering();
    show();
}

void CInsertBM::onNextGap()
{
    if (!readControls() || !numbering.nextSpace(rangeText, gapMarkText)) return;
    enableNumbering();
    show();
}

// Accepts 0 up to but not including 360 degrees, so 360 itself is refused. An accepted 45 is
// rewritten as "45.000".
void CInsertBM::checkAngle()
{
    const double angle = win::toDouble(angleText.GetString());
    if (angle < 0 || angle >= 360) {
        refuse(5150, 1023);
        return;
    }
    angleText = degreesText(angle);
    show();
}

// The limit is exclusive, and its negated form also refuses a NaN. With a limit of 1, an entry of
// 1 is refused, while 2.9 passes and is cut to "2".
void CInsertBM::checkCount(CString& text, double above, int32_t textId, int editId)
{
    const double value = win::toDouble(text.GetString());
    if (!(value > above)) {
        refuse(textId, editId);
        return;
    }
    text = wholeNumber(value);
    show();
}

// Values from 1.0 up to but not including 2.0 pass silently; others need a Yes, which is
// remembered for that one value. After a Yes to 2.50, leaving the edit again asks nothing, but
// changing it to 2.60 asks anew.
void CInsertBM::checkCoefficient()
{
    // The check uses the rounded text, so the value judged is the one the user sees: 1.996 becomes
    // 2.00 and is asked about.
    coefficientText = win::format(u"%.2f", win::toDouble(coefficientText.GetString())).c_str();
    show();
    const double value = win::toDouble(coefficientText.GetString());
    if (value != acceptedCoefficient) coefficientAccepted = false;
    if (coefficientAccepted || (value >= 1.0 && value < 2.0)) return;
    // The message box takes the focus and can set off further focus-loss messages; the guard makes
    // onEditLeft ignore them for this field.
    guard = true;
    const int answer = CallMsgBoxByIdEx(m_hWnd, value < 1.0 ? 5511 : 5512, kYesNo | kQuestion, nullptr);
    guard = false;
    if (answer == kYes) {
        coefficientAccepted = true;
        acceptedCoefficient = value;
        return;
    }
    coefficientAccepted = false;
    acceptedCoefficient = 0;
    ::SetFocus(::GetDlgItem(m_hWnd, 1182));
}

// Runs the focus-loss check on request. The result tells only that the id belongs to a checked
// edit, not that its value was accepted.
bool CInsertBM::checkEdit(int id)
{
    switch (id) {
    case 1023: case 1118: case 1119: case 1157: case 1158: case 1171: case 1175: case 1182: case 1097: case 1099:
        onEditLeft(UINT(id));
        return true;
    default: return false;
    }
}

void CInsertBM::onEditLeft(UINT id)
{
    // Read before anything else, because putting new text into an edit clears its modify flag.
    const bool modified = ::SendDlgItemMessageW(m_hWnd, int(id), EM_GETMODIFY, 0, 0) != 0;
    // These are the fields whose checks can put up a message or move the focus, so they are
    // skipped while the guard is set.
    const bool guarded = id == 1023 || id == 1118 || id == 1119 || id == 1182 || id == 1097 || id == 1099;
    if ((guarded && guard) || !readControls()) return;
    switch (id) {
    case 1023: checkAngle(); break;
    case 1118: checkCount(countText, 1, 5149, 1118); break;
    case 1119: checkCount(perMetreText, 0, 5202, 1119); break;
    case 1157:
    case 1158:
        // Without a change by the user the pair is left alone, so merely tabbing through does not
        // recompute a distance from its rounded text.
        if (modified) {
            coverPair.update();
            show();
        }
        break;
    case 1171:
    case 1175:
        if (modified) {
            CString& text = id == 1171 ? spacingText : endCoverText;
            text = lengthText(win::toDouble(text.GetString()));
            show();
        }
        break;
    case 1182: checkCoefficient(); break;
    case 1097:
        guard = true;
        // The focus is moved back while the guard is still set, so focus losses caused by that
        // move do not start another check.
        if (!numbering.parseItem(m_hWnd, typedMarkText)) ::SetFocus(::GetDlgItem(m_hWnd, 1097));
        guard = false;
        break;
    case 1099:
        guard = true;
        if (!numbering.parseItemInSpace(m_hWnd, gapMarkText)) ::SetFocus(::GetDlgItem(m_hWnd, 1099));
        guard = false;
        break;
    default: break;
    }
}

// The handler gets clicks from a wide id range, and ids not in kRequests fall through without
// effect. Button 1173, for instance, ends the dialog with code 121, provided the controls can be
// read.
void CInsertBM::onRequest(UINT id)
{
    for (const auto& request : kRequests)
        if (request.button == int(id)) {
            if (readControls()) endForPick(request.code, record->diameter, record->steelGrade, record->steelGrade2);
            return;
        }
}

void CInsertBM::onHelp() { ShowHelpTopic(m_hWnd, 46); }

void CInsertBM::pickDistance()
{
    CInsertApp::pickDistance(units, spacingText, nullptr, 5200, 6, record->viewScale);
}

void CInsertBM::pickAngle()
{
    // Works in radians between two conversions. If the input functions are not bound, the typed
    // angle stays and is only reformatted.
    double angle = win::toDouble(angleText.GetString()) * kDegreesToRadians;
    const std::u16string prompt = u"\n" + InsertDbText(5115, 256);
    units.bindInputFunctions();
    if (units.TZinitGet && units.TZgetAngle) {
        units.tzInitGet(4, nullptr);
        units.tzGetAngle(&angle, prompt.c_str(), nullptr, angle);
    }
    angleText = degreesText(angle * kRadiansToDegrees);
}

void CInsertBM::pickAxisDistance()
{
    // The current axis distance is the starting value for the prompt, and false stores the answer
    // as an axis distance so that the pair treats it as such.
    double value = coverPair.axisFromText();
    PromptDistance(5, 6041, record->viewScale, value);
    coverPair.setValue(&value, false);
}

void CInsertBM::pickCover()
{
    double value = coverPair.coverFromText();
    PromptDistance(5, 6040, record->viewScale, value);
    // True marks the answer as a cover, the counterpart of the call in pickAxisDistance.
    coverPair.setValue(&value, true);
}

void CInsertBM::pickEndCover()
{
    double value = win::toDouble(endCoverText.GetString());
    PromptDistance(5, 6045, record->viewScale, value);
    // The end cover is not part of the linked pair, so its text is set directly.
    endCoverText = lengthText(value);
}
