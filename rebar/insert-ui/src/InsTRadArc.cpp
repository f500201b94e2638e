/*
 * Runs the dialog for tangential bar placing and hands the accepted input to the caller through
 * record. OnInitDialog fills the fields from the record's steel when picked is set, otherwise from
 * the registry; from then on the text and index members mirror the controls. Handlers that work on
 * the input call readControls first and stop if it fails, then change members or enabling.
 * Variable distances take a side route: updateDistanceText copies them into the CInsertApp store,
 * and OnOK later fetches pointers from there. OnOK fills the record and saves the settings, while
 * the request buttons end the dialog with a code.
 */
#include "InsTRadArc.h"

#include <cmath>
#include <vector>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "VarDistDlg.h"
#include "VarDistances.h"
#include "win/text.h"

namespace {
// The buttons that end the dialog for a request, with their codes.
constexpr struct {
    int button;
    int32_t code;
} kRequests[] = {{1081, 107}, {1154, 117}, {1162, 106}, {1181, 143}, {1192, 146}, {1201, 118},
                 {1202, 119}, {1207, 120}, {1208, 121}, {1213, 113}, {1229, 114}};

// Indexed by the which argument of pickValue, so the order has to stay first axis, first cover,
// last axis, last cover.
constexpr int32_t kCoverPrompts[] = {5756, 5757, 5758, 5759};

CString countFormat(double value) { return CString(win::format(u"%.0f", value).c_str()); }

// Gives null when the running application object is not a CInsertApp, so callers test the result
// before they use the distance store.
CInsertApp* insertApp() { return dynamic_cast<CInsertApp*>(AfxGetApp()); }
}  // namespace

// The dialog keeps only the pointer. The record must be non-null and outlive the dialog, because
// handlers read it and OnOK writes to it.
CInsTRadArc::CInsTRadArc(TangentialLayingData* record, CWnd* parent) : CPlacingDlg(IDD, parent), record(record) {}

// Runs in both directions: members to controls, and controls to members. DDX_Radio is given the
// first button of a group and exchanges the zero-based position of the checked one, so style,
// box1, box2 and box3 are positions, not control ids.
void CInsTRadArc::DoDataExchange(CDataExchange* dx)
{
    exchangeLists(dx);
    DDX_Control(dx, 1223, countEdit);
    DDX_Control(dx, 1224, perMetreEdit);
    DDX_Control(dx, 1215, spacingEdit);
    DDX_Control(dx, 1203, firstAxisEdit);
    DDX_Control(dx, 1204, firstCoverEdit);
    DDX_Control(dx, 1209, lastAxisEdit);
    DDX_Control(dx, 1210, lastCoverEdit);
    DDX_Control(dx, 1230, maxLengthEdit);
    DDX_Control(dx, 1193, overlapEdit);
    DDX_Control(dx, 1225, minCountCombo);
    DDX_Radio(dx, 1125, style);
    DDX_Radio(dx, 1211, box3);
    DDX_Radio(dx, 1199, box1);
    DDX_Radio(dx, 1205, box2);
    DDX_Check(dx, 1228, unlimited);
    DDX_Check(dx, 1220, create);
    DDX_CBIndex(dx, 1225, minCount);
    DDX_Text(dx, 1223, countText);
    DDX_Text(dx, 1224, perMetreText);
    DDX_Text(dx, 1215, spacingText);
    DDX_Text(dx, 1203, firstAxisText);
    DDX_Text(dx, 1204, firstCoverText);
    DDX_Text(dx, 1209, lastAxisText);
    DDX_Text(dx, 1210, lastCoverText);
    DDX_Text(dx, 1230, maxLengthText);
    DDX_Text(dx, 1193, overlapText);
    DDX_Text(dx, 1226, summaryText);
}

// MFC takes the first entry that matches. The wide BN_CLICKED range for onRequest covers ids that
// have their own handlers above, such as 1125 and 1214, so it has to stay last or it would swallow
// their clicks.
BEGIN_MESSAGE_MAP(CInsTRadArc, CPlacingDlg)
    ON_CONTROL_RANGE(BN_CLICKED, 1125, 1127, onStyle)
    ON_CONTROL_RANGE(BN_CLICKED, 1112, 1112, onStyle)
    ON_CONTROL_RANGE(BN_CLICKED, 1199, 1200, onEdges)
    ON_CONTROL_RANGE(BN_CLICKED, 1205, 1206, onEdges)
    ON_CONTROL_RANGE(BN_CLICKED, 1211, 1212, onSpacingKind)
    ON_BN_CLICKED(1228, onUnlimited)
    ON_BN_CLICKED(1214, onDistances)
    ON_BN_CLICKED(1194, onAnchor0)
    ON_BN_CLICKED(1195, onAnchor1)
    ON_BN_CLICKED(1004, onHelp)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1193, 1230, onEditLeft)
    ON_CONTROL_RANGE(BN_CLICKED, 1081, 1229, onRequest)
END_MESSAGE_MAP()

BOOL CInsTRadArc::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without its lists the dialog cannot work, so it ends with -1, which a caller can tell from
    // IDOK and IDCANCEL.
    if (!openLists(IDD)) {
        EndDialog(-1);
        return TRUE;
    }
    for (const char16_t* item : {u"0", u"1", u"2"}) minCountCombo.AddString(item);
    // With picked set, the steel comes from the record and the stored settings are not read, so
    // they cannot replace what the members already hold.
    if (picked) {
        applyPickedSteel(record->steelClass, record->diameter);
        firstPair.setDiameter(steel.getDiameter(), true);
        lastPair.setDiameter(steel.getDiameter(), true);
    } else {
        loadSettings();
    }
    if (!showCurrentCut(record->cutGiven)) {
        EndDialog(-1);
        return TRUE;
    }
    // The summary and the enabling depend on box3 and style, so both steps wait until the settings
    // are loaded; show then puts the members on screen.
    updateDistanceText(box3);
    applyStyle();
    show();
    return TRUE;
}

// Stored steel is applied before the lengths are read, because the cover, overlap and maximum
// length defaults are worked out from its diameter. If the key cannot be opened, the members keep
// the values they had.
void CInsTRadArc::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsTRadArc").c_str())) return;
    int32_t storedDiameter = diameterIndex, storedClass = steelIndex;
    ReadStoredInt(registry, u"Diameter", storedDiameter);
    ReadStoredInt(registry, u"Class", storedClass);
    applyStoredSteel(storedClass, storedDiameter);
    for (const auto& [name, value] : {std::pair<const char16_t*, int32_t*>{u"Create", &create}, {u"Unlimited", &unlimited},
                                      {u"Style", &style}, {u"MinCount", &minCount}, {u"Box1", &box1},
                                      {u"Box2", &box2}, {u"Box3", &box3}})
        ReadStoredInt(registry, name, *value);
    const double diameter = steel.getDiameter();
    const double minCover = GetMinCover(diameter);
    char16_t buffer[400] = {};
    // Converts a stored length for display, puts the text in the given field and returns the
    // number as the converter left it. The cover pairs below are set from that returned number,
    // not from the stored one.
    auto shown = [&](double value, CString& text) {
        units.rozmerProNacteni(&value, buffer, -1, 0);
        text = buffer;
        return value;
    };
    shown(CallReadMaxLength(steel.getDiameterMm()), maxLengthText);
    shown(ReadStoredDouble(registry, u"SameLength", 0.2), spacingText);
    // The default overlap is 40 diameters: a storage diameter of 0.012 gives 0.48.
    shown(ReadStoredDouble(registry, u"MinOver", 40 * steel.getDiameterStorage()), overlapText);
    double cover = shown(ReadStoredDouble(registry, u"MinCover", minCover), firstCoverText);
    firstPair.setDiameter(diameter, false);
    firstPair.setValue(&cover, true);
    cover = shown(ReadStoredDouble(registry, u"MaxCover", minCover), lastCoverText);
    lastPair.setDiameter(diameter, false);
    lastPair.setValue(&cover, true);
    // The lower limits match those in onEditLeft: at least 2 bars in all and at least 1 per metre.
    // A stored 0 therefore shows as 2 here and as 1 in the next field.
    countText = countFormat(std::max(ReadStoredDouble(registry, u"CountBars", 2), 2.0));
    perMetreText = countFormat(std::max(ReadStoredDouble(registry, u"CountBarsM", 1), 1.0));
    registry.CloseTzKey();
}

// Counterpart of loadSettings; the key and value names must agree in both. It works from the
// members, so readControls has to run first, as it does in OnOK. The maximum length is not written
// here, since loadSettings gets it from CallReadMaxLength.
void CInsTRadArc::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsTRadArc").c_str())) return;
    for (const auto& [name, value] : {std::pair<const char16_t*, int32_t>{u"Diameter", diameterIndex}, {u"Class", steelIndex},
                                      {u"Create", create}, {u"Unlimited", unlimited}, {u"Style", style},
                                      {u"MinCount", minCount}, {u"Box1", box1}, {u"Box2", box2}, {u"Box3", box3}})
        WriteStoredInt(registry, name, value);
    // Only the covers are stored, not the axis distances, and loadSettings sets both pairs from
    // these covers. rozmerProUlozeni turns the displayed text back into the stored unit.
    for (const auto& [name, text] : {std::pair<const char16_t*, const CString*>{u"MinCover", &firstCoverText},
                                     {u"MaxCover", &lastCoverText}, {u"SameLength", &spacingText},
                                     {u"MinOver", &overlapText}}) {
        double value = 0;
        units.rozmerProUlozeni(text->GetString(), &value);
        WriteStoredDouble(registry, name, value);
    }
    WriteStoredDouble(registry, u"CountBars", win::toDouble(countText.GetString()));
    WriteStoredDouble(registry, u"CountBarsM", win::toDouble(perMetreText.GetString()));
    registry.CloseTzKey();
}

// Rebuilds the summary line and the application's distance store together. Zero means equal
// spacing, shown as "n x " plus the spacing text; other values read the variable distances.
void CInsTRadArc::updateDistanceText(int32_t variable)
{
    CInsertApp* app = insertApp();
    // Emptied first, so that equal spacing or a failed read leaves no earlier distances behind for
    // OnOK to fetch.
    if (app) app->setVarDistances(0, nullptr, nullptr);
    if (variable == 0) {
        summaryText = u"n x " + spacingText;
        record->distanceSide = 0;
        if (m_hWnd) SetDlgItemText(1226, summaryText);
        return;
    }
    summaryText.Empty();
    VarDistanceSettings settings;
    settings.side = uint32_t(record->distanceSide);
    if (ReadVarDistances(settings)) {
        record->distanceSide = int32_t(settings.side);
        char16_t buffer[400] = {};
        std::vector<double> distances;
        std::vector<int32_t> counts;
        std::u16string summary;
        // Each entry is a copy, because the conversion works through a pointer to its distance.
        // Entries of 2 at 0.1 and 3 at 0.2 with a last distance of 0.15 build "2x0.1+3x0.2+0.15",
        // given a display format that leaves those numbers as they are.
        for (VarDistanceEntry entry : settings.entries) {
            units.rozmerProNacteni(&entry.distance, buffer, -1, 0);
            summary += win::intToText(entry.count) + u"x" + buffer + u"+";
            distances.push_back(entry.distance);
            counts.push_back(entry.count);
        }
        units.rozmerProNacteni(&settings.last, buffer, -1, 0);
        distances.push_back(win::toDouble(buffer));
        // The last distance has no count of its own and is stored with 0, which keeps both arrays
        // the same length.
        counts.push_back(0);
        if (app) app->setVarDistances(int32_t(distances.size()), distances.data(), counts.data());
        if (summary.empty()) summary = u"n x ";
        summaryText = (summary + buffer).c_str();
    }
    if (m_hWnd) SetDlgItemText(1226, summaryText);
}

// For either end, 0 opens the axis field with its button and closes the cover pair; another value
// does the reverse. box1 governs the first end and box2 the last.
void CInsTRadArc::enableEdges()
{
    enable(1203, box1 == 0), enable(1201, box1 == 0), enable(1204, box1 != 0), enable(1202, box1 != 0);
    enable(1209, box2 == 0), enable(1207, box2 == 0), enable(1210, box2 != 0), enable(1208, box2 != 0);
}

void CInsTRadArc::enableSpacing(bool variableChoice)
{
    enable(1211, true);
    enable(1212, variableChoice);
    enable(1215, box3 == 0), enable(1213, box3 == 0), enable(1214, box3 != 0);
    enable(1226, true);
}

void CInsTRadArc::enableLength()
{
    enable(1230, unlimited != 1);
    enable(1229, unlimited != 1);
}

// Matches the enabled controls to style. Styles 0 and 1 use the spacing fields, style 2 the total
// count and style 3 the count per metre.
void CInsTRadArc::applyStyle()
{
    enableEdges();
    switch (style) {
    case 1:
        // Style 1 allows equal spacing only, so a variable choice left from style 0 is reset, and
        // the summary and store with it, before the shared enabling below.
        box3 = 0;
        updateDistanceText(0);
        [[fallthrough]];
    case 0:
        enableSpacing(style == 0);
        for (int id : {1223, 1221, 1224, 1222}) enable(id, false);
        break;
    case 2:
    case 3:
        for (int id : {1211, 1212, 1213, 1215, 1214, 1226}) enable(id, false);
        enable(1223, style == 2), enable(1221, style == 2);
        enable(1224, style == 3), enable(1222, style == 3);
        break;
    default: break;
    }
    enableLength();
}

void CInsTRadArc::diameterChanged()
{
    firstPair.setDiameter(steel.getDiameter(), true);
    lastPair.setDiameter(steel.getDiameter(), true);
    show();
}

void CInsTRadArc::onStyle(UINT)
{
    if (!readControls()) return;
    applyStyle();
    show();
}

void CInsTRadArc::onEdges(UINT)
{
    if (readControls()) enableEdges();
}

void CInsTRadArc::onSpacingKind(UINT)
{
    if (!readControls()) return;
    updateDistanceText(box3);
    enableSpacing(true);
}

void CInsTRadArc::onUnlimited()
{
    if (readControls()) enableLength();
}

void CInsTRadArc::onDistances()
{
    if (!readControls()) return;
    CVarDistDlg distances(units, this);
    if (distances.DoModal() == IDOK) updateDistanceText(box3);
}

// The test is written as a negated comparison so that a NaN would be refused too. Accepted text is
// rewritten in the display format.
void CInsTRadArc::checkPositive(CString& text, int id)
{
    const double value = win::toDouble(text.GetString());
    if (!(value > 0)) {
        refuse(5120, id);
        return;
    }
    text = lengthText(value);
    show();
}

void CInsTRadArc::checkCount(CString& text, double above, int32_t textId, int id)
{
    // The edits take a decimal point, so that "1.5" reaches the check as typed and is refused, never
    // changed into another count.
    const double value = win::toDouble(text.GetString());
    // The limit itself is not allowed: with above at 1, "1" is refused and "2" passes. "2.5" fails
    // because its floor is 2.
    if (!(value > above) || value != std::floor(value)) {
        refuse(textId, id);
        return;
    }
    text = countFormat(value);
    show();
}

// True means that the id belongs to one of these edits and its check has run, not that the value
// was accepted.
bool CInsTRadArc::checkEdit(int id)
{
    switch (id) {
    case 1223: case 1224: case 1230: case 1193: case 1215: case 1203: case 1204: case 1209: case 1210:
        onEditLeft(UINT(id));
        return true;
    default: return false;
    }
}

void CInsTRadArc::onEditLeft(UINT id)
{
    // Axis and cover depend on each other, so they go through their pair instead of a simple
    // check. The modify flag skips fields that were only tabbed through, and this branch runs
    // before guard is looked at.
    if (id == 1203 || id == 1204 || id == 1209 || id == 1210) {
        if (::SendDlgItemMessageW(m_hWnd, int(id), EM_GETMODIFY, 0, 0) == 0 || !readControls()) return;
        (id < 1205 ? firstPair : lastPair).update();
        show();
        return;
    }
    if (guard || !readControls()) return;
    switch (id) {
    case 1223: checkCount(countText, 1, 5149, 1223); break;
    case 1224: checkCount(perMetreText, 0, 5202, 1224); break;
    case 1230: checkPositive(maxLengthText, 1230); break;
    case 1193: checkPositive(overlapText, 1193); break;
    case 1215:
        checkPositive(spacingText, 1215);
        updateDistanceText(box3);
        break;
    default: break;
    }
}

// The message range also brings in buttons that are not in kRequests; those fall through the loop
// without effect.
void CInsTRadArc::onRequest(UINT id)
{
    for (const auto& request : kRequests)
        if (request.button == int(id)) {
            if (readControls()) endForPick(request.code, record->diameter, record->steelClass, record->secondSteelClass);
            return;
        }
}

void CInsTRadArc::onHelp() { ShowHelpTopic(m_hWnd, record->layingType == 11 ? 132 : 133); }

void CInsTRadArc::OnOK()
{
    if (!readControls()) return;
    record->diameter = steel.getDiameter();
    steel.getSteelClasses(record->steelClass, record->secondSteelClass);
    layerName(record->layerName);
    record->create = create == 1 ? 1 : 0;
    record->unlimited = unlimited == 1 ? 1 : 0;
    record->maxLength = win::toDouble(maxLengthText.GetString());
    // The list holds "0", "1" and "2" in that order, so the selected index is itself the count.
    record->minCount = minCount;
    record->style = style;
    record->minOverlap = win::toDouble(overlapText.GetString());
    record->firstGiven = box1;
    record->firstAxis = win::toDouble(firstAxisText.GetString());
    record->firstCover = win::toDouble(firstCoverText.GetString());
    record->lastGiven = box2;
    record->lastAxis = win::toDouble(lastAxisText.GetString());
    record->lastCover = win::toDouble(lastCoverText.GetString());
    record->variableDistances = box3;
    // With variable distances, spacing carries the number of distances instead of a length. The
    // two pointers still belong to CInsertApp and hold only until the next setVarDistances call,
    // so the record must not free them.
    if (box3 != 0) {
        int32_t count = 0;
        record->distances = nullptr;
        record->distanceCounts = nullptr;
        if (CInsertApp* app = insertApp()) app->getVarDistances(&count, &record->distances, &record->distanceCounts);
        record->spacing = count;
    } else {
        record->distanceSide = 0;
        record->spacing = win::toDouble(spacingText.GetString());
        record->distances = nullptr;
        record->distanceCounts = nullptr;
    }
    record->countBars = win::toDouble(countText.GetString());
    record->countBarsM = win::toDouble(perMetreText.GetString());
    saveSettings();
    EndDialog(IDOK);
}

// Values 0 to 3 combine end and kind: below 2 is the first end, and odd means cover. So 3 asks for
// the last cover, starting from the value in its text. Values 4 to 6 pick spacing, overlap and
// maximum length.
void CInsTRadArc::pickValue(int32_t which)
{
    if (which >= 0 && which <= 3) {
        CCoverAxisPair& pair = which < 2 ? firstPair : lastPair;
        const bool cover = which % 2 == 1;
        double value = cover ? pair.coverFromText() : pair.axisFromText();
        PromptDistance(5, kCoverPrompts[which], record->scale, value);
        pair.setValue(&value, cover);
        return;
    }
    if (which == 4) CInsertApp::pickDistance(units, spacingText, nullptr, 5760, 6, record->scale);
    else if (which == 5) CInsertApp::pickDistance(units, overlapText, nullptr, 5754, 6, record->scale);
    else if (which == 6) CInsertApp::pickDistance(units, maxLengthText, nullptr, 5761, 6, record->scale);
}
