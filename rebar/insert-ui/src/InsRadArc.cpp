/*
 * Collects six lengths, a steel choice, a layer and the orto check into a RadialLayingData record.
 * The lengths live as texts in the members: a first opening loads them from the registry, and OnOK
 * turns them into numbers for the record, then stores them. Buttons listed in kRequests read the
 * controls and end the dialog with a code, and pickValue uses such a code to rewrite the matching
 * text. When the dialog opens with picked set, it keeps those texts and takes the steel from the
 * record.
 */
#include "InsRadArc.h"

#include "ContextHelp.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
// The buttons that end the dialog for a request, with their codes.
constexpr struct {
    int button;
    int32_t code;
} kRequests[] = {{1081, 107}, {1154, 117}, {1162, 106}, {1181, 143}, {1183, 144},
                 {1184, 145}, {1187, 112}, {1188, 114}, {1192, 146}, {1197, 113}};

// The distance picks: the edit, its prompt and its input restrictions.
constexpr struct {
    // These codes also stand in kRequests, which links a button to an edit: button 1187 ends the
    // dialog with 112, and 112 here leads to edit 1189. Each edit named here must be known to
    // textOf, because pickValue dereferences its result unchecked.
    int32_t code;
    int edit;
    int32_t prompt;
    int32_t flags;
} kPicks[] = {{112, 1189, 5752, 6}, {113, 1198, 5755, 6}, {114, 1190, 5753, 6},
              {144, 1185, 5750, 4}, {145, 1186, 5751, 4}, {146, 1193, 5754, 6}};
}  // namespace

CInsRadArc::CInsRadArc(RadialLayingData* record, CWnd* parent) : CPlacingDlg(IDD, parent), record(record) {}

void CInsRadArc::DoDataExchange(CDataExchange* dx)
{
    exchangeLists(dx);
    DDX_Control(dx, 1189, minDistanceEdit);
    DDX_Control(dx, 1198, standardDistanceEdit);
    DDX_Control(dx, 1190, maxDistanceEdit);
    DDX_Control(dx, 1185, middleCoverEdit);
    DDX_Control(dx, 1186, edgeCoverEdit);
    DDX_Control(dx, 1193, overlapEdit);
    DDX_Check(dx, 1196, orto);
    DDX_Text(dx, 1189, minDistanceText);
    DDX_Text(dx, 1198, standardDistanceText);
    DDX_Text(dx, 1190, maxDistanceText);
    DDX_Text(dx, 1185, middleCoverText);
    DDX_Text(dx, 1186, edgeCoverText);
    DDX_Text(dx, 1193, overlapText);
}

// Both ranges cover more ids than they serve: onEditLeft drops ids unknown to textOf, and
// onRequest drops buttons not in kRequests. Buttons 1194 to 1196 lie inside the clicked range, so
// their own entries must stay above it, as MFC takes the first match.
BEGIN_MESSAGE_MAP(CInsRadArc, CPlacingDlg)
    ON_BN_CLICKED(1196, onOrto)
    ON_BN_CLICKED(1194, onAnchor0)
    ON_BN_CLICKED(1195, onAnchor1)
    ON_BN_CLICKED(1004, onHelp)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1185, 1198, onEditLeft)
    ON_CONTROL_RANGE(BN_CLICKED, 1081, 1197, onRequest)
END_MESSAGE_MAP()

BOOL CInsRadArc::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!openLists(IDD)) {
        EndDialog(-1);
        return TRUE;
    }
    // Loading the settings after a pick would overwrite the texts, the picked one included.
    if (picked) applyPickedSteel(record->steelClass, record->diameter);
    else loadSettings();
    if (!showCurrentCut(record->cutGiven)) {
        EndDialog(-1);
        return TRUE;
    }
    enableStandardDistance();
    show();
    return TRUE;
}

void CInsRadArc::enableStandardDistance()
{
    // The edit and the button that asks for its pick (code 113) go on and off together.
    enable(1198, orto == 1);
    enable(1197, orto == 1);
}

void CInsRadArc::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsRadArc").c_str())) return;
    int32_t storedDiameter = diameterIndex, storedClass = steelIndex;
    ReadStoredInt(registry, u"Diameter", storedDiameter);
    ReadStoredInt(registry, u"Class", storedClass);
    // The steel must be set before the table below is built, because the fallbacks for overlap and
    // covers depend on its diameter.
    applyStoredSteel(storedClass, storedDiameter);
    ReadStoredInt(registry, u"Orto", orto);
    const double minCover = GetMinCover(steel.getDiameter());
    // Fallbacks are in storage units like the stored values; a storage diameter of 0.012 gives an
    // overlap of 0.48.
    const struct {
        const char16_t* name;
        double fallback;
        CString* text;
    } lengths[] = {{u"MinDist", 0.15, &minDistanceText},
                   {u"StDist", 0.15, &standardDistanceText},
                   {u"MaxDist", 0.15, &maxDistanceText},
                   {u"MinOver", 40 * steel.getDiameterStorage(), &overlapText},
                   {u"MidCover", minCover, &middleCoverText},
                   {u"EdgeCover", minCover, &edgeCoverText}};
    for (const auto& length : lengths) {
        double value = ReadStoredDouble(registry, length.name, length.fallback);
        char16_t buffer[400] = {};
        units.rozmerProNacteni(&value, buffer, -1, 0);
        *length.text = buffer;
    }
    registry.CloseTzKey();
}

void CInsRadArc::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CInsRadArc").c_str())) return;
    WriteStoredInt(registry, u"Diameter", diameterIndex);
    WriteStoredInt(registry, u"Class", steelIndex);
    WriteStoredInt(registry, u"Orto", orto);
    const std::pair<const char16_t*, const CString*> lengths[] = {
        {u"MinDist", &minDistanceText}, {u"StDist", &standardDistanceText}, {u"MaxDist", &maxDistanceText},
        {u"MidCover", &middleCoverText}, {u"EdgeCover", &edgeCoverText}, {u"MinOver", &overlapText}};
    for (const auto& [name, text] : lengths) {
        double value = 0;
        // The registry gets storage units, so the texts are converted back here, while OnOK writes
        // the record in display units.
        units.rozmerProUlozeni(text->GetString(), &value);
        WriteStoredDouble(registry, name, value);
    }
    registry.CloseTzKey();
}

void CInsRadArc::OnOK()
{
    // If the controls cannot be read, the dialog stays open and the record is untouched.
    if (!readControls()) return;
    record->diameter = steel.getDiameter();
    steel.getSteelClasses(record->steelClass, record->secondSteelClass);
    record->orto = orto == 1 ? 1 : 0;
    record->minDistance = win::toDouble(minDistanceText.GetString());
    record->standardDistance = win::toDouble(standardDistanceText.GetString());
    record->maxDistance = win::toDouble(maxDistanceText.GetString());
    record->middleCover = win::toDouble(middleCoverText.GetString());
    record->edgeCover = win::toDouble(edgeCoverText.GetString());
    record->minOverlap = win::toDouble(overlapText.GetString());
    layerName(record->layerName);
    saveSettings();
    EndDialog(IDOK);
}

void CInsRadArc::onOrto()
{
    if (readControls()) enableStandardDistance();
}

CString* CInsRadArc::textOf(int editId)
{
    switch (editId) {
    case 1189: return &minDistanceText;
    case 1198: return &standardDistanceText;
    case 1190: return &maxDistanceText;
    case 1185: return &middleCoverText;
    case 1186: return &edgeCoverText;
    case 1193: return &overlapText;
    default: return nullptr;
    }
}

// True means only that the id is one of the six edits; a refused value also returns true.
bool CInsRadArc::checkEdit(int id)
{
    if (!textOf(id)) return false;
    onEditLeft(UINT(id));
    return true;
}

void CInsRadArc::onEditLeft(UINT id)
{
    CString* text = textOf(int(id));
    if (!text) return;
    const bool cover = id == 1185 || id == 1186;
    // Covers are handled only when the user changed them, the other lengths unless guard is set.
    if (cover ? ::SendDlgItemMessageW(m_hWnd, int(id), EM_GETMODIFY, 0, 0) == 0 : guard) return;
    if (!readControls()) return;
    const double value = win::toDouble(text->GetString());
    // Covers may be zero or negative; the other four lengths must be above zero.
    if (!cover && !(value > 0)) {
        refuse(5120, int(id));
        return;
    }
    *text = lengthText(value);
    show();
}

void CInsRadArc::onRequest(UINT id)
{
    for (const auto& request : kRequests)
        if (request.button == int(id)) {
            // The controls are read first so that typed values are in the members before the
            // window goes.
            if (readControls()) endForPick(request.code, record->diameter, record->steelClass, record->secondSteelClass);
            return;
        }
}

void CInsRadArc::onHelp() { ShowHelpTopic(m_hWnd, 131); }

void CInsRadArc::pickValue(int32_t code)
{
    for (const auto& pick : kPicks)
        if (pick.code == code)
            CInsertApp::pickDistance(units, *textOf(pick.edit), nullptr, pick.prompt, pick.flags, record->scale);
}
