/*
 * Runs the scheme dialog in two forms, one for a new scheme and one for the parameters of existing
 * ones, told apart by isNew(). load or loadEdited turns the records into display members,
 * DoDataExchange moves those between the object and the controls, and store or storeEdited turns
 * them back into records. Buttons that need a step from the caller save the controls and end the
 * dialog with their own id, so the members carry the state into the next showing. In the edited
 * case DiffFlags marks the values that are undetermined, shown as -1 in a radio group, 2 in a
 * check box and an empty text in an edit.
 */
#include "SummaryDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BarDllApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "SchemePicks.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "TZConcreteLayer.h"
#include "UnitsAndInputs.h"
#include "ui/gdi.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHelpId = 9;
// Indexed by helpSelector, which onHelp first limits to 0 to 2.
constexpr int32_t kHelpTopics[3] = {85, 84, 129};
constexpr int32_t kLayerListFailed = 5177;
constexpr uint16_t kSchemeKeyWord = 5;

// The controls by id.
enum : int {
    kFromElements = 1000, kFromLayers = 1001, kFromCutViews = 1002, kLayerCombo = 1005, kDrawOnce = 1008,
    kPrimary = 1010, kTwoDirections = 1012, kMinDiameter = 1016, kDrawDiameter = 1021, kAngleUcs = 1023,
    kAngleScheme = 1024, kAnglePlaced = 1025, kAxis = 1029, kExtreme = 1030, kDescribeOblique = 1031,
    kDescribeArcs = 1032, kSpatialAxis = 1036, kSpatialPlane = 1037, kThickLine = 1042, kThinLine = 1043,
    kSecondary = 1052, kDirectionLabel = 1055, kParallel = 1098, kArcByRadius = 1186, kArcByDiameter = 1187,
    kRingFirst = 1190, kRingLast = 1193,
};
// The buttons that end the dialog for a step of the caller.
constexpr int kEndingButtons[] = {
    summaryDlg::kLayerGroups,   summaryDlg::kPickSecondary, summaryDlg::kPickPrimary,  summaryDlg::kPickAxis,
    summaryDlg::kPickExtreme,   summaryDlg::kSegmentTexts,  summaryDlg::kObliqueLines, summaryDlg::kMarks,
    summaryDlg::kRadiusMask,    summaryDlg::kDiameterMask,  summaryDlg::kElementTable, summaryDlg::kViewDirection,
};
// The six angle edits, the secondary direction bounded to the first quadrant.
constexpr struct {
    int id;
    // A row's position is also the index of its edit in m_angles: DoDataExchange binds by it and
    // OnInitDialog sets the bounds by it, so the table and that array must keep the same length.
    double upper;
} kAngleEdits[] = {{kPrimary, 360.0}, {kSecondary, 90.0}, {kAxis, 360.0},
                   {kExtreme, 360.0}, {kSpatialAxis, 360.0}, {kSpatialPlane, 360.0}};

using FillDiametersFn = uint8_t (*)(CComboBox* combo);

// Degrees as typed to the radians of the record: 90 gives about 1.5708.
double ToRadians(const std::u16string& degrees) { return win::toDouble(degrees.c_str()) / 180.0 * kPi; }
// The spatial angles are kept in whole degrees.
double WholeDegreesToRadians(const std::u16string& degrees)
{
    // The fraction is cut, not rounded: 45.9 becomes 45 degrees, about 0.7854.
    return std::trunc(win::toDouble(degrees.c_str())) / 180.0 * kPi;
}
// The record keeps metres and the form shows millimetres: 0.012 becomes 12.0, and storing divides
// by 1000 again.
std::u16string Millimetres(double metres) { return win::format(u"%.1f", metres * 1000.0); }

// The record's angle type as the parameters form's two radios show it, and back.
int AngleTypeIndex(int32_t angleType, int current)
{
    // Types 0 and 1 share the first radio and type 2 takes the second; another value leaves the
    // radio as it was. On the way back the second radio gives 2 and the rest give 0.
    if (angleType == 2) return 1;
    if (angleType == 0 || angleType == 1) return 0;
    return current;
}
int32_t AngleTypeOfIndex(int index) { return index == 1 ? 2 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(summaryDlg, CDialog)
    ON_BN_CLICKED(kHelpId, onHelp)
END_MESSAGE_MAP()

summaryDlg::summaryDlg(TZConcreteLayer* layers, UnitsAndInputs* units, SchemeData* data, SchemeSettings* settings,
                       SchemeLineSettings* lines, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), data(data), settings(settings), lines(lines), m_layers(layers), m_units(units)
{
    // The combo gets the same key word that fillLayers and selectLayer use, so the three refer to
    // the same layer list.
    m_layerCombo.keyWord = kSchemeKeyWord;
    m_layerCombo.layers = layers;
}

void summaryDlg::load()
{
    using SchemePicks::Format;
    // The layer and the picked points are not loaded here; for a new scheme OnInitDialog takes the
    // first layer of the combo.
    const SchemeData& d = *data;
    const SchemeSettings& s = *settings;
    constexpr int32_t kDecimals = SchemePicks::kAngleDecimals;
    barsFrom = d.BarsFrom;
    drawOnce = d.DrawOnce ? 1 : 0;
    parallel = d.Parallel;
    twoDirections = d.TwoDir ? 1 : 0;
    primaryDirection = Format(*m_units, d.PrimDir * 180.0 / kPi, kDecimals);
    secondaryDirection = Format(*m_units, d.SecDir * 180.0 / kPi, kDecimals);
    drawDiameter = s.DrawDiam ? 1 : 0;
    // The new form has a radio for each type, the parameters form just two: type 2 is index 2 in
    // the first and index 1 in the second.
    angleType = isNew() ? s.AngType : AngleTypeIndex(s.AngType, angleType);
    axisAngle = Format(*m_units, s.AngAxis * 180.0 / kPi, kDecimals);
    extremeAngle = Format(*m_units, s.AngExtr * 180.0 / kPi, kDecimals);
    spatialAxis = Format(*m_units, s.SpatAxis * 180.0 / kPi, kDecimals);
    spatialPlane = Format(*m_units, s.SpatPlane * 180.0 / kPi, kDecimals);
    minDiameter = Millimetres(s.MinDiam);
    describeOblique = s.DescObliq ? 1 : 0;
    describeArcs = s.DescArc ? 1 : 0;
    arcDescriptionType = s.ArcDescType;
    ringDimensionType = s.RingDimType;
}

void summaryDlg::loadEdited()
{
    using SchemePicks::Format;
    const SchemeSettings& s = *settings;
    const uint32_t bits = s.DiffFlags;
    constexpr int32_t kDecimals = SchemePicks::kAngleDecimals;
    // A set bit means the field holds no value to show, so the member gets its undetermined mark
    // instead.
    auto undetermined = [bits](uint32_t bit) { return (bits & bit) != 0; };
    drawDiameter = undetermined(SchemeSettings::kDiffDrawDiam) ? -1 : (s.DrawDiam ? 1 : 0);
    // The angle type has no bit, so it is shown as the record has it.
    angleType = AngleTypeIndex(s.AngType, angleType);
    axisAngle = undetermined(SchemeSettings::kDiffAngAxis) ? u"" : Format(*m_units, s.AngAxis * 180.0 / kPi, kDecimals);
    extremeAngle = Format(*m_units, s.AngExtr * 180.0 / kPi, kDecimals);
    spatialAxis =
        undetermined(SchemeSettings::kDiffSpatAxis) ? u"" : Format(*m_units, s.SpatAxis * 180.0 / kPi, kDecimals);
    spatialPlane =
        undetermined(SchemeSettings::kDiffSpatPlane) ? u"" : Format(*m_units, s.SpatPlane * 180.0 / kPi, kDecimals);
    minDiameter = undetermined(SchemeSettings::kDiffMinDiam) ? u"" : Millimetres(s.MinDiam);
    describeOblique = undetermined(SchemeSettings::kDiffDescObliq) ? 2 : (s.DescObliq ? 1 : 0);
    describeArcs = undetermined(SchemeSettings::kDiffDescArc) ? 2 : (s.DescArc ? 1 : 0);
    arcDescriptionType = undetermined(SchemeSettings::kDiffArcDescType) ? -1 : s.ArcDescType;
    ringDimensionType = undetermined(SchemeSettings::kDiffRingDimType) ? -1 : s.RingDimType;
    // The length is counted no further than the field's size, so a completely filled field is not
    // read past its end.
    schemeLayer = undetermined(SchemeSettings::kDiffSchemeLayer)
                      ? std::u16string()
                      : std::u16string(s.SchemeLayer, win::lengthBounded(s.SchemeLayer, kSchemeTextChars));
}

void summaryDlg::setCaptions(const std::u16string& fromElements, const std::u16string& fromLayers,
                             const std::u16string& fromCutViews)
{
    captions = {fromElements, fromLayers, fromCutViews};
}

void summaryDlg::setSpatialDirection(double axis, double plane)
{
    // Four decimals matter because store cuts these angles to whole degrees: 44.99996 is written
    // as 45.0000 and stays 45, where cutting it directly would give 44.
    spatialAxis = win::format(u"%.4f", axis * 180.0 / kPi);
    spatialPlane = win::format(u"%.4f", plane * 180.0 / kPi);
}

void summaryDlg::store(TzRegistry& registry)
{
    SchemeData& d = *data;
    SchemeSettings& s = *settings;
    // Works from the members, so the controls must have been saved by UpdateData(TRUE) before. The
    // parameters form does not exchange the two directions, and what load put there is converted
    // back; load therefore has to come first.
    d.PrimDir = ToRadians(primaryDirection);
    d.SecDir = ToRadians(secondaryDirection);
    std::copy(std::begin(primaryPoint), std::end(primaryPoint), d.PrimPoint);
    std::copy(std::begin(secondaryPoint), std::end(secondaryPoint), d.SecPoint);
    d.TwoDir = twoDirections != 0;
    d.DrawOnce = drawOnce != 0;
    d.Parallel = parallel;
    d.BarsFrom = barsFrom;
    // Undetermined marks are not recognised here: -1 or 2 would count as true. Members filled by
    // loadEdited belong to storeEdited.
    s.DrawDiam = drawDiameter != 0;
    s.DescArc = describeArcs != 0;
    s.DescObliq = describeOblique != 0;
    s.ArcDescType = arcDescriptionType;
    s.RingDimType = ringDimensionType;
    s.MinDiam = win::toDouble(minDiameter.c_str()) / 1000.0;
    // The parameters form without its layer controls has no layer to give: the record's stays.
    if (isNew() || showLayerControls) CopySchemeText(s.SchemeLayer, schemeLayer.c_str());
    // The new form's radio index is the record's type itself; the parameters form's index has to
    // be mapped back.
    s.AngType = isNew() ? angleType : AngleTypeOfIndex(angleType);
    s.AngAxis = ToRadians(axisAngle);
    s.AngExtr = ToRadians(extremeAngle);
    s.SpatAxis = WholeDegreesToRadians(spatialAxis);
    s.SpatPlane = WholeDegreesToRadians(spatialPlane);
    // Comes last, as it saves the records just filled; the layer and the points are not among the
    // values it writes.
    WriteSchemeSettings(registry, d, s);
}

void summaryDlg::storeEdited()
{
    SchemeSettings& s = *settings;
    // A reference into the record, so the bits change in place; those of members not handled
    // below, such as the masks, keep their state.
    uint32_t& bits = s.DiffFlags;
    // An undetermined member sets its bit and leaves the field; any other clears the bit and is written.
    auto take = [&bits](bool undetermined, uint32_t bit, auto write) {
        if (undetermined) {
            bits |= bit;
            return;
        }
        bits &= ~bit;
        write();
    };
    // Tests the same marks loadEdited sets. A value the user leaves undetermined keeps its bit and
    // its field, while a choice made in the form clears the bit and is written.
    take(drawDiameter == -1, SchemeSettings::kDiffDrawDiam, [&] { s.DrawDiam = drawDiameter != 0; });
    take(describeOblique == 2, SchemeSettings::kDiffDescObliq, [&] { s.DescObliq = describeOblique != 0; });
    take(describeArcs == 2, SchemeSettings::kDiffDescArc, [&] { s.DescArc = describeArcs != 0; });
    take(minDiameter.empty(), SchemeSettings::kDiffMinDiam,
         [&] { s.MinDiam = win::toDouble(minDiameter.c_str()) / 1000.0; });
    take(schemeLayer.empty(), SchemeSettings::kDiffSchemeLayer,
         [&] { CopySchemeText(s.SchemeLayer, schemeLayer.c_str()); });
    take(axisAngle.empty(), SchemeSettings::kDiffAngAxis, [&] { s.AngAxis = ToRadians(axisAngle); });
    take(spatialAxis.empty(), SchemeSettings::kDiffSpatAxis, [&] { s.SpatAxis = WholeDegreesToRadians(spatialAxis); });
    take(spatialPlane.empty(), SchemeSettings::kDiffSpatPlane,
         [&] { s.SpatPlane = WholeDegreesToRadians(spatialPlane); });
    take(arcDescriptionType == -1, SchemeSettings::kDiffArcDescType, [&] { s.ArcDescType = arcDescriptionType; });
    take(ringDimensionType == -1, SchemeSettings::kDiffRingDimType, [&] { s.RingDimType = ringDimensionType; });
    // Has no bit and is written whatever the other members hold.
    s.AngType = AngleTypeOfIndex(angleType);
}

void summaryDlg::DoDataExchange(CDataExchange* dx)
{
    // Runs in both directions: m_bSaveAndValidate is true when the controls are read into the
    // members and false when the members are shown.
    CDialog::DoDataExchange(dx);
    // The two forms do not hold the same edits, and DDX_Control fails on a control that is not
    // there.
    for (size_t i = 0; i < std::size(kAngleEdits); ++i)
        if (GetDlgItem(kAngleEdits[i].id)) DDX_Control(dx, kAngleEdits[i].id, m_angles[i]);
    DDX_Control(dx, kMinDiameter, m_diameters);
    DDX_Control(dx, kLayerCombo, m_layerCombo);
    struct TextMember {
        int id;
        std::u16string& member;
        void exchange(CDataExchange* dx, bool combo) const
        {
            // The DDX functions work on CString and the members are std::u16string, so the text
            // passes through this copy and goes back only when saving.
            CString text(member.c_str());
            if (combo && !dx->m_bSaveAndValidate) {
                // Only the entry of that very text is selected: an empty (undetermined) text stays empty.
                HWND box = dx->PrepareCtrl(id);
                const LRESULT at = member.empty() ? CB_ERR
                                                  : ::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                   reinterpret_cast<LPARAM>(member.c_str()));
                ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
                // A text that is not in the list, such as a diameter typed by hand, is still shown
                // in the box.
                if (at == CB_ERR) ::SetWindowTextW(box, member.c_str());
                return;
            }
            if (combo)
                DDX_CBString(dx, id, text);
            else
                DDX_Text(dx, id, text);
            if (dx->m_bSaveAndValidate) member = text.GetString();
        }
    };
    // These members are exchanged in the new form alone; in the parameters form they keep the
    // values load gave them.
    if (isNew()) {
        for (const TextMember& t : {TextMember{kPrimary, primaryDirection}, TextMember{kSecondary, secondaryDirection},
                                    TextMember{kExtreme, extremeAngle}})
            t.exchange(dx, false);
        // DDX_Radio counts from the first button of the group: 0 is kFromElements, 1 kFromLayers,
        // 2 kFromCutViews, and -1 means none is chosen.
        DDX_Radio(dx, kFromElements, barsFrom);
        DDX_Check(dx, kTwoDirections, twoDirections);
        DDX_Check(dx, kDrawOnce, drawOnce);
        DDX_Check(dx, kParallel, parallel);
    }
    DDX_Radio(dx, kDrawDiameter, drawDiameter);
    DDX_Check(dx, kDescribeArcs, describeArcs);
    DDX_Check(dx, kDescribeOblique, describeOblique);
    DDX_Radio(dx, kAngleUcs, angleType);
    for (const TextMember& t : {TextMember{kAxis, axisAngle}, TextMember{kSpatialAxis, spatialAxis},
                                TextMember{kSpatialPlane, spatialPlane}})
        t.exchange(dx, false);
    TextMember{kMinDiameter, minDiameter}.exchange(dx, true);
    TextMember{kLayerCombo, schemeLayer}.exchange(dx, true);
    DDX_Radio(dx, kArcByRadius, arcDescriptionType);
    DDX_Radio(dx, kRingFirst, ringDimensionType);
}

void summaryDlg::enable(int id, bool on)
{
    // A control the current form lacks is skipped, so both forms can share the calls below.
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void summaryDlg::showCaption()
{
    // A source outside the captions, or one with an empty caption, leaves the window title alone.
    if (barsFrom >= 0 && barsFrom < static_cast<int>(captions.size()) && !captions[barsFrom].empty())
        SetWindowText(captions[barsFrom].c_str());
}

void summaryDlg::followTwoDirections()
{
    enable(kPickSecondary, twoDirections != 0);
    enable(kSecondary, twoDirections != 0);
}

void summaryDlg::setArcControls()
{
    // An undetermined check box (2) counts as off here, so the arc controls wait for a definite
    // tick. With arcs on, type 0 opens the radius mask, type 1 the diameter mask and -1 neither.
    const bool arcs = describeArcs == 1;
    enable(kArcByRadius, arcs);
    enable(kArcByDiameter, arcs);
    enable(kRadiusMask, arcs && arcDescriptionType == 0);
    enable(kDiameterMask, arcs && arcDescriptionType == 1);
}

void summaryDlg::setAngleControls(int type)
{
    // Expects the record's angle type and not a radio index: 0 opens the axis edit, 1 the extreme
    // edit, 2 neither.
    enable(kPickAxis, type == 0);
    enable(kAxis, type == 0);
    enable(kPickExtreme, type == 1);
    enable(kExtreme, type == 1);
}

void summaryDlg::fillDiameters()
{
    CBarDllApp* app = BarDllApp();
    if (!app || !app->FillComboAllDiameter) return;
    reinterpret_cast<FillDiametersFn>(app->FillComboAllDiameter)(&m_diameters);
    const int count = m_diameters.GetCount();
    // With nothing filled in, the combo stays empty and does not get the 0.0 entry either.
    if (count <= 0) return;
    std::vector<double> diameters;
    for (int i = 0; i < count; ++i) {
        CString entry;
        m_diameters.GetLBText(i, entry);
        diameters.push_back(win::toDouble(entry.GetString()));
    }
    // Sorted as numbers, because as text 10.0 would come before 8.0.
    std::sort(diameters.begin(), diameters.end());
    m_diameters.ResetContent();
    m_diameters.AddString(u"0.0");
    for (double diameter : diameters) m_diameters.AddString(win::format(u"%.1f", diameter).c_str());
}

bool summaryDlg::fillLayers()
{
    // Emptied first, so a failed fill does not leave the former list standing.
    m_layerCombo.ResetContent();
    CBarDllApp* app = BarDllApp();
    return m_layers && app && app->FillLayerCombo(*m_layers, m_layerCombo, kSchemeKeyWord);
}

bool summaryDlg::selectLayer()
{
    int found = -1;
    for (int i = 0; i < m_layerCombo.GetCount() && found < 0; ++i) {
        CString entry;
        m_layerCombo.GetLBText(i, entry);
        if (schemeLayer == entry.GetString()) found = i;
    }
    // A layer missing from the list is not an error: the text is cleared and the list stays. False
    // is returned only when refilling fails.
    if (found < 0) {
        schemeLayer.clear();
        return true;
    }
    // The combo position itself is passed on as the layer's number, so an extra entry placed ahead
    // of the layers would shift the choice.
    if (m_layers && m_layers->SetActualUser) m_layers->SetActualUser(kSchemeKeyWord, static_cast<uint16_t>(found));
    return fillLayers();
}

BOOL summaryDlg::OnInitDialog()
{
    // Must come first: the base class runs the first data exchange, which attaches the combos and
    // edits used below.
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, m_nIDTemplate);
    auto firstLayer = [this] {
        CString first;
        // Gives an empty text when the combo has no entries.
        if (m_layerCombo.GetCount() > 0) m_layerCombo.GetLBText(0, first);
        return std::u16string(first.GetString());
    };
    if (isNew()) {
        // Cut views are not offered in these cases, so a source of 2 falls back to 1. This is
        // settled before the caption and the parallel box, which both depend on it.
        if (data->SelLayer || data->BarsFromLimit == 2) {
            enable(kFromCutViews, false);
            if (barsFrom == 2) barsFrom = 1;
        }
        showCaption();
        // Parallel goes with cut views alone, and in turn rules out two directions, so the three
        // are settled in this order before the second direction's controls follow.
        if (barsFrom != 2) {
            enable(kParallel, false);
            parallel = 0;
        }
        if (parallel) {
            twoDirections = 0;
            enable(kTwoDirections, false);
        }
        followTwoDirections();
        fillLayers();
        schemeLayer = firstLayer();
    } else {
        for (int id : {static_cast<int>(kLayerGroups), static_cast<int>(kLayerCombo)})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(showLayerControls ? SW_SHOW : SW_HIDE);
        if (CWnd* table = GetDlgItem(kElementTable)) table->ShowWindow(severalEdited ? SW_SHOW : SW_HIDE);
        if (showLayerControls) {
            fillLayers();
            // A changed list makes the former layer meaningless, so the first entry is taken once
            // and the mark is cleared for later showings.
            if (layerListChanged) schemeLayer = firstLayer();
            layerListChanged = false;
            if (!selectLayer()) {
                CallMsgBoxById(kLayerListFailed, SchemeDialogs::kErrorIcon);
                // Ends the dialog with -1 as its result and skips the rest of the setup.
                EndDialog(-1);
                return TRUE;
            }
        }
    }
    // The dialog keeps its two bitmaps (a static does not free the one it shows): loaded again for each
    // showing, the ones before are freed.
    const HINSTANCE resources = AfxGetResourceHandle();
    const struct {
        int id;
        const char16_t* name;
        CBitmap& kept;
    } pictures[] = {{kThickLine, u"THICKLINE", m_thickBitmap}, {kThinLine, u"THINLINE", m_thinBitmap}};
    for (const auto& picture : pictures) {
        // Freed before loading, because Attach needs an empty CBitmap. If loading fails, the
        // wrapper stays empty and the control is given no picture.
        picture.kept.DeleteObject();
        if (HBITMAP bitmap = LoadBitmapW(resources, picture.name)) {
            picture.kept.Attach(bitmap);
            SendDlgItemMessage(picture.id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        }
    }
    if (severalEdited)
        for (int id : {kDescribeOblique, kDescribeArcs})
            if (CWnd* check = GetDlgItem(id)) static_cast<CButton*>(check)->SetButtonStyle(BS_AUTO3STATE);
    // Undetermined (2) enables this button, whereas setArcControls asks for exactly 1.
    enable(kObliqueLines, describeOblique != 0);
    setArcControls();
    // While undetermined the ring radios are disabled, so the value stays -1 and storeEdited
    // leaves the field alone.
    for (int id = kRingFirst; id <= kRingLast; ++id) enable(id, ringDimensionType != -1);
    // Filled before the final UpdateData, which looks for the minimum diameter in this list.
    fillDiameters();
    setAngleControls(isNew() ? angleType : AngleTypeOfIndex(angleType));
    for (size_t i = 0; i < std::size(kAngleEdits); ++i) {
        CEditAbsDouble& edit = m_angles[i];
        edit.precision = SchemePicks::kAngleDecimals;
        edit.bounded = true;
        edit.lowerBound = 0.0;
        edit.upperBound = kAngleEdits[i].upper;
        edit.units = m_units;
    }
    // The first exchange ran before the lists were filled, the members adjusted and the check
    // boxes made three-state, so they are shown again now.
    UpdateData(FALSE);
    return TRUE;
}

BOOL summaryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == CBN_SELCHANGE && id == kLayerCombo) {
        // Saves the pick, then selectLayer rebuilds the list, which loses the selection; the
        // second UpdateData puts it back.
        UpdateData(TRUE);
        const bool rebuilt = selectLayer();
        UpdateData(FALSE);
        if (!rebuilt) {
            CallMsgBoxById(kLayerListFailed, SchemeDialogs::kErrorIcon);
            EndDialog(-1);
        }
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    if (std::find(std::begin(kEndingButtons), std::end(kEndingButtons), id) != std::end(kEndingButtons)) {
        // The controls are gone once the dialog ends, so their state is saved first. The caller
        // gets the button's id as the result and can tell which step was asked for.
        UpdateData(TRUE);
        EndDialog(id);
        return TRUE;
    }
    switch (id) {
    case kFromElements:
    case kFromLayers:
        UpdateData(TRUE);
        // The ids are consecutive: 1001 - 1000 gives 1, the layers.
        barsFrom = id - kFromElements;
        showCaption();
        enable(kParallel, false);
        // Leaving cut views drops parallel, so the two directions box it may have disabled is
        // enabled again below.
        parallel = 0;
        for (int on : std::initializer_list<int>{kDrawOnce, kDirectionLabel, kPickPrimary, kPrimary, kTwoDirections})
            enable(on, true);
        followTwoDirections();
        UpdateData(FALSE);
        return TRUE;
    case kFromCutViews:
        UpdateData(TRUE);
        barsFrom = 2;
        showCaption();
        // The box only becomes available here; its tick is left as it was.
        enable(kParallel, true);
        UpdateData(FALSE);
        return TRUE;
    case kTwoDirections:
        UpdateData(TRUE);
        followTwoDirections();
        UpdateData(FALSE);
        return TRUE;
    case kParallel:
        UpdateData(TRUE);
        // Ticking parallel removes the second direction. Unticking it makes that box available
        // again but does not bring the earlier tick back.
        if (parallel) twoDirections = 0;
        enable(kTwoDirections, !parallel);
        followTwoDirections();
        UpdateData(FALSE);
        return TRUE;
    case kAngleUcs:
    case kAngleScheme:
    case kAnglePlaced:
        // In the parameters form the second radio stands for the scheme's direction (type 2).
        setAngleControls(id == kAngleUcs ? 0 : id == kAnglePlaced || !isNew() ? 2 : 1);
        // Only the edits are switched here; angleType itself is read from the radios by the next
        // UpdateData(TRUE).
        return TRUE;
    case kDescribeOblique:
        UpdateData(TRUE);
        enable(kObliqueLines, describeOblique != 0);
        return TRUE;
    case kDescribeArcs:
    case kArcByRadius:
    case kArcByDiameter:
    case kRingFirst:
    case kRingFirst + 1:
    case kRingFirst + 2:
        // setArcControls works from the members, so the click has to be read into them first.
        UpdateData(TRUE);
        setArcControls();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void summaryDlg::onHelp()
{
    // A selector outside 0 to 2 falls back to kHelpNew, which keeps the table index in range.
    const int32_t selector = helpSelector >= 0 && helpSelector <= 2 ? helpSelector : kHelpNew;
    ShowHelpTopic(m_hWnd, kHelpTopics[selector]);
}
