/*
 * Edits the wall's bars on one page of CSheetWall: steel, diameters, layers, spacings, piece
 * counts, covers, factors, offsets and roundings. Input passes from the controls to the members
 * through DoDataExchange, and from there to the sheet's wallBars and sheetData. showData() loads
 * the members when the page is shown and collectData() writes them back when it is hidden, on OK
 * and on a saving request. Leaving an edit runs validate(), which normalizes the text and
 * recalculates values that depend on it. Actions that need the dialog closed are posted to the
 * sheet through request().
 */
#include "CWallBar.h"

#include <cmath>

#include "CSheetWall.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "UiKit.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

constexpr int32_t kNoLayers = 5156;
constexpr uint16_t kLayerKeyWord = 2;
constexpr int kQuestionIcon = MB_YESNO | MB_ICONQUESTION;
constexpr WPARAM kImageIcon = 1;  // BM_SETIMAGE's image type of an icon
constexpr UINT kIcons[5] = {150, 151, 171, 172, 173};
// Radios 1099, 1100 and 1134-1136 show icons 150, 151 and 171-173.
constexpr int kIconRadios[5] = {1099, 1100, 1134, 1135, 1136};

CFormworkApp& app() { return *FormworkApp(); }
// Settings of the whole application, by reference: what the rounding handlers write here takes
// effect at once and does not wait for collectData().
TZDataBar& barSettings() { return app().concrete.dataBar; }

// Turns a control id into its place in an id table, which is also the index into the member
// arrays; -1 means the id is not in the table.
template <class T, size_t N>
int indexOf(const T (&ids)[N], int id)
{
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

double number(const CString& text) { return win::toDouble(text.GetString()); }

}  // namespace

// The handlers ending in 0, 1 and 2 stand for the three kinds of bars. Even single edits use
// ON_CONTROL_RANGE, because it passes the control id on, and onEditLeft serves all of these edits.
BEGIN_MESSAGE_MAP(CWallBar, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(CWallBar::kSteelPick, onSteelPick)
    ON_CBN_SELENDOK(CWallBar::kSteel, onSteel)
    ON_CBN_SELENDOK(CWallBar::kSteel2, onSteel2)
    ON_CBN_SELENDOK(1076, onDiameter0)
    ON_CBN_SELENDOK(1083, onDiameter1)
    ON_CBN_SELENDOK(1091, onDiameter2)
    ON_CBN_SELENDOK(1082, onLayerChosen0)
    ON_CBN_SELENDOK(1085, onLayerChosen1)
    ON_CBN_SELENDOK(1093, onLayerChosen2)
    ON_CBN_KILLFOCUS(1082, onLayerLeft0)
    ON_CBN_KILLFOCUS(1085, onLayerLeft1)
    ON_CBN_KILLFOCUS(1093, onLayerLeft2)
    ON_BN_CLICKED(1081, onLayerButton0)
    ON_BN_CLICKED(1084, onLayerButton1)
    ON_BN_CLICKED(1092, onLayerButton2)
    ON_BN_CLICKED(1074, onDiameterPick0)
    ON_BN_CLICKED(1075, onDiameterPick1)
    ON_BN_CLICKED(1090, onDiameterPick2)
    ON_BN_CLICKED(1077, onVariant0)
    ON_BN_CLICKED(1078, onVariant0)
    ON_BN_CLICKED(1086, onVariant1)
    ON_BN_CLICKED(1088, onVariant1)
    ON_BN_CLICKED(1094, onVariant2)
    ON_BN_CLICKED(1096, onVariant2)
    ON_BN_CLICKED(1131, onUsed0)
    ON_BN_CLICKED(1132, onUsed1)
    ON_BN_CLICKED(1133, onUsed2)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1079, 1080, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1087, 1087, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1089, 1089, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1095, 1095, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1097, 1097, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1104, 1105, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1129, 1130, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1247, 1247, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1249, 1249, onEditLeft)
    ON_BN_CLICKED(1099, onChoiceB)
    ON_BN_CLICKED(1100, onChoiceB)
    ON_BN_CLICKED(1134, onChoiceA)
    ON_BN_CLICKED(1135, onChoiceA)
    ON_BN_CLICKED(1136, onChoiceA)
    ON_BN_CLICKED(CWallBar::kRoundingDialog, onRoundingDialog)
    ON_CBN_SELENDOK(CWallBar::kRoundingSegment, onRoundingSegment)
END_MESSAGE_MAP()

CWallBar::CWallBar(CSheetWall* sheet) : CPropertyPage(IDD), sheet(sheet)
{
    // The three objects share the two steel class boxes but have a diameter box each. They hold
    // pointers to members of this page, so the page must stay at its address while they are in
    // use.
    for (int k = 0; k < 3; ++k) {
        steel[k].setSteelCombos(&steelIndex, &steelCombo, &steelIndex2, &steelCombo2);
        steel[k].setDiameterCombo(&diameterIndex[k], &diameterCombos[k]);
        // The class lists are the first object's to fill.
        steel[k].fillSteelLists = k == 0;
    }
    for (int i = 0; i < 5; ++i) icons[i] = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcons[i]));
}

CWallBar::~CWallBar()
{
    for (HICON icon : icons)
        if (icon) DestroyIcon(icon);
}

void CWallBar::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kSteel, steelCombo);
    DDX_Control(dx, kSteel2, steelCombo2);
    DDX_Control(dx, kRoundingSegment, roundingCombos[0]);
    DDX_Control(dx, kRounding, roundingCombos[1]);
    DDX_Control(dx, kPicture, picture);
    // Diameter, layer, spacing and pieces exist for three kinds, while cover, factor and offset
    // exist for two, hence the separate loops here and below.
    for (int k = 0; k < 3; ++k) {
        DDX_Control(dx, kDiameter[k], diameterCombos[k]);
        DDX_Control(dx, kLayer[k], layerCombos[k]);
        DDX_Control(dx, kSpacing[k], spacingEdits[k]);
        DDX_Control(dx, kPieces[k], piecesEdits[k]);
    }
    for (int k = 0; k < 2; ++k) {
        DDX_Control(dx, kCover[k], coverEdits[k]);
        DDX_Control(dx, kFactor[k], factorEdits[k]);
        DDX_Control(dx, kOffset[k], offsetEdits[k]);
    }
    DDX_CBIndex(dx, kSteel, steelIndex);
    DDX_CBIndex(dx, kSteel2, steelIndex2);
    DDX_CBIndex(dx, kRoundingSegment, roundingIndex[0]);
    DDX_CBIndex(dx, kRounding, roundingIndex[1]);
    for (int k = 0; k < 3; ++k) {
        DDX_CBIndex(dx, kDiameter[k], diameterIndex[k]);
        DDX_CBIndex(dx, kLayer[k], layerIndex[k]);
        DDX_Text(dx, kSpacing[k], spacingText[k]);
        DDX_Text(dx, kPieces[k], piecesText[k]);
        DDX_Radio(dx, kVariant[k][0], variantIndex[k]);
        DDX_Check(dx, kUsed[k], used[k]);
    }
    for (int k = 0; k < 2; ++k) {
        DDX_Text(dx, kCover[k], coverText[k]);
        DDX_Text(dx, kFactor[k], factorText[k]);
        DDX_Text(dx, kOffset[k], offsetText[k]);
        DDX_Check(dx, kFactorUsed[k], factorUsed[k]);
    }
    DDX_Radio(dx, kChoiceB, choiceBIndex);
    DDX_Radio(dx, kChoiceA, choiceAIndex);
}

CString CWallBar::formatted(double value)
{
    char16_t shown[400] = {};
    sheet->units.formatujDouble(shown, value, 0);
    return CString(shown);
}

// A factor that is not positive is replaced by 1000, so the grid calculations get a usable number
// of units in a metre.
double CWallBar::unitsPerMetre()
{
    const double units = sheet->units.getUnitFactor();
    return units > 0 ? units : 1000.0;
}

// Posted and not sent, so the calling handler finishes before CSheetWall::PreTranslateMessage ends
// the dialog. With save at 1 the sheet collects the input first.
void CWallBar::request(int code, int save) { sheet->PostMessage(kSheetRequest, static_cast<WPARAM>(code), save); }

// Returns false when the fill function is absent or fails, or when a list that has to start at its
// first entry is empty; OnInitDialog then asks the sheet to end with -1.
bool CWallBar::fillLayers()
{
    WallBarData& bars = sheet->wallBars;
    auto fill = CModule::slotAs<FillComboLayerFn>(app().common.FillComboLayer);
    for (int k = 0; k < 3; ++k) {
        CComboBoxNew& box = layerCombos[k];
        if (!fill || !fill(&box, kLayerKeyWord)) return false;
        // On a new opening, or after the layer dialog was asked for this kind, the first entry is
        // taken. Otherwise the stored layer is looked up by its whole name, regardless of case,
        // with the first entry as the fallback.
        if (!sheet->wallBarsKept || layerDialogAsked[k]) {
            if (box.GetCount() == 0) {
                CallMsgBoxByIdEx(m_hWnd, kNoLayers, kStopIcon, nullptr);
                return false;
            }
            layerIndex[k] = 0;
        } else {
            const int found = box.FindStringExact(-1, get(bars.layer[k]).c_str());
            layerIndex[k] = found == CB_ERR ? 0 : found;
        }
        // Written back so that the record names the layer shown, also when the stored one was not
        // found.
        put(bars.layer[k], itemText(box, layerIndex[k]).c_str());
    }
    return true;
}

BOOL CWallBar::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    WallBarData& bars = sheet->wallBars;
    for (int k = 0; k < 3; ++k) diameter[k] = bars.diameter[k];
    steelClassText = CString(get(bars.steelClass).c_str());
    steelClass2Text = CString(get(bars.steelClass2).c_str());
    if (!fillLayers()) {
        request(-1);
        return TRUE;
    }
    for (int k = 0; k < 3; ++k) {
        used[k] = bars.kindUsed[k] != 0 ? 1 : 0;
        // Anything other than 1 is treated as the first variant, so the radio pair has a valid
        // index.
        variantIndex[k] = bars.variant[k] == 1 ? 1 : 0;
        piecesText[k] = CString(win::format(u"%.0f", bars.pieces[k]).c_str());
    }
    for (int k = 0; k < 2; ++k) factorUsed[k] = bars.factorUsed[k] != 0 ? 1 : 0;
    // A count of 0 or less gives no grid: the side stays as it was stored.
    if (const auto side = wall_rules::GridSide(bars.pieces[2], unitsPerMetre())) {
        spacingText[2] = formatted(*side);
        // Read back from the shown text, so the record holds what the user sees: with two decimals
        // a side of 0.574 becomes 0.57.
        bars.spacing[2] = number(spacingText[2]);
    } else {
        spacingText[2] = formatted(bars.spacing[2]);
    }
    for (int i = 0; i < 5; ++i)
        if (CWnd* radio = GetDlgItem(kIconRadios[i])) radio->SendMessage(BM_SETIMAGE, kImageIcon, LPARAM(icons[i]));
    choiceAIndex = bars.choiceA >= 0 && bars.choiceA <= 2 ? bars.choiceA : 0;
    // Shown once before the steel and rounding boxes are filled, and again afterwards, because
    // that step sets their indexes.
    UpdateData(FALSE);
    for (int k = 0; k < 3; ++k) enableKind(k);
    if (!fillSteelAndRounding()) return TRUE;
    UpdateData(FALSE);
    return TRUE;
}

bool CWallBar::fillSteelAndRounding()
{
    for (CSteelObject& object : steel)
        if (!object.fillCombos()) {
            // The object told why; nothing of the pages is saved.
            request(-1, 0);
            return false;
        }
    ShapeGroupSettings& selections = sheet->sheetData;
    // -1 marks a class not chosen yet; it takes the index that fillCombos() left in steelIndex.
    // The roundings below follow the same rule.
    for (int32_t& slot : selections.steelClass)
        if (slot == -1) slot = steelIndex;
    int32_t segment = 0, total = 0;
    TZDataBar& bar = barSettings();
    app().CallSetComboBox(&sheet->units, &roundingCombos[0], &roundingCombos[1], &segment, &total,
                          &bar.RoundingLineSeg, &bar.RoundingArcSeg, &bar.Rounding);
    roundingIndex[0] = segment, roundingIndex[1] = total;
    for (int e = 0; e < 3; ++e)
        if (selections.rounding1[e] == -1) selections.setRounding(e, segment, total);
    return true;
}

// Enables or disables the controls of one kind together. The third kind has fewer of them, so its
// row is padded with zeros, which are skipped.
void CWallBar::enableKind(int kind)
{
    static constexpr int kControls[3][7] = {{1076, 1082, 1079, 1080, 1129, 1246, 1247},
                                            {1083, 1085, 1087, 1089, 1130, 1248, 1249},
                                            {1091, 1093, 1095, 1097, 0, 0, 0}};
    for (int id : kControls[kind])
        if (CWnd* control = id ? GetDlgItem(id) : nullptr) control->EnableWindow(used[kind] ? TRUE : FALSE);
}

// Reads the rounding from the text of a list entry and converts it with the units. An index
// outside the list, including -1 for no selection, returns false and leaves storage unchanged.
bool CWallBar::roundingItem(CComboBox& combo, int index, double& storage)
{
    if (index < 0 || index >= combo.GetCount()) return false;
    sheet->units.rozmerProUlozeni(itemText(combo, index).c_str(), &storage);
    return true;
}

// Loads the members from the sheet's data but leaves most controls as they are; the caller has to
// follow with UpdateData(FALSE). It returns early when a steel object cannot select the class, and
// the later fields are then not loaded.
void CWallBar::showData()
{
    WallBarData& bars = sheet->wallBars;
    ShapeGroupSettings& selections = sheet->sheetData;
    offsetText[0] = formatted(bars.offset1);
    offsetText[1] = formatted(bars.offset2);
    int32_t reference = selections.dimensionReference[entry];
    // -1 means not chosen yet: the default comes from the bar settings and is stored, so the next
    // showing finds a definite choice.
    if (reference == -1) reference = barSettings().SectionMeasure ? 1 : 0;
    selections.dimensionReference[entry] = reference;
    choiceBIndex = reference;

    const int32_t grade = selections.steelClass[entry];
    for (CSteelObject& object : steel)
        if (!object.selectSteelClass(grade)) return;
    for (int k = 0; k < 3; ++k) {
        diameterIndex[k] = selections.diameter[k] < 0 ? 0 : selections.diameter[k];
        // Index and box are both set before getDiameter(), since the steel object was given
        // pointers to both.
        diameterCombos[k].SetCurSel(diameterIndex[k]);
        diameter[k] = bars.diameter[k] = steel[k].getDiameter();
        spacingText[k] = formatted(bars.spacing[k]);
    }
    for (int k = 0; k < 2; ++k) {
        coverText[k] = formatted(bars.cover[k]);
        factorText[k] = CString(win::format(u"%.2f", bars.factor[k]).c_str());
    }
    roundingIndex[0] = selections.rounding1[entry];
    roundingIndex[1] = selections.rounding2[entry];
    double arc = 0;
    // Stored first, because the call below receives the address of this setting.
    if (roundingItem(roundingCombos[0], roundingIndex[0], arc)) barSettings().RoundingArcSeg = arc;
    app().CallSetComboBox(&sheet->units, &roundingCombos[0], &roundingCombos[1], &roundingIndex[0], &roundingIndex[1],
                          nullptr, &barSettings().RoundingArcSeg, nullptr);
}

void CWallBar::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show) {
        // Hiding the page stores its input, so a change of tab loses nothing that the exchange
        // accepts.
        collectData();
        return;
    }
    showData();
    // The flag matters while the page is being built, which is over by now. layerButton() or a
    // saving request raises it again.
    sheet->wallBarsKept = 0;
    for (uint8_t& asked : layerDialogAsked) asked = 0;
    UpdateData(FALSE);
}

// Can run several times in a row, as it does on OK, since it just copies the current input. If the
// exchange fails, the sheet's data stays as it was.
void CWallBar::collectData()
{
    if (!UpdateData(TRUE)) return;
    WallBarData& bars = sheet->wallBars;
    ShapeGroupSettings& selections = sheet->sheetData;
    for (int k = 0; k < 3; ++k) {
        // One pair of class boxes serves the three kinds, so the three entries get the same index,
        // while the diameters are kept singly.
        selections.steelClass[k] = steelIndex;
        selections.diameter[k] = diameterIndex[k];
    }
    steel[0].getSteelClasses(steelClassText, steelClass2Text);
    bars.offset1 = number(offsetText[0]);
    bars.offset2 = number(offsetText[1]);
    for (int k = 0; k < 3; ++k) {
        bars.spacing[k] = number(spacingText[k]);
        bars.pieces[k] = number(piecesText[k]);
        bars.diameter[k] = diameter[k];
        bars.kindUsed[k] = used[k];
        bars.variant[k] = variantIndex[k];
    }
    for (int k = 0; k < 2; ++k) {
        bars.cover[k] = number(coverText[k]);
        bars.factor[k] = number(factorText[k]);
        bars.factorUsed[k] = factorUsed[k];
    }
    put(bars.steelClass, steelClassText.GetString());
    put(bars.steelClass2, steelClass2Text.GetString());
    bars.choiceA = choiceAIndex;
    bars.choiceB = choiceBIndex;
    bars.roundingType = barSettings().RoundingType;
    selections.rounding1[entry] = roundingIndex[0];
    selections.rounding2[entry] = roundingIndex[1];
    roundingLineSegValue = win::toDouble(itemText(roundingCombos[0], roundingIndex[0]).c_str());
    roundingValue = win::toDouble(itemText(roundingCombos[1], roundingIndex[1]).c_str());
    bars.roundingLineSeg = roundingLineSegValue;
    bars.rounding = roundingValue;
}

// A page without a window has nothing to check and counts as valid.
bool CWallBar::isValid() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CWallBar::refuse(int id, int textId)
{
    // The message box takes the focus from the edit, and busy stops that focus loss from starting
    // the check again.
    busy = 1;
    CallMsgBoxByIdEx(m_hWnd, textId, kExclamationIcon, nullptr);
    busy = 0;
    if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
}

bool CWallBar::validateFactor(int k)
{
    double v = number(factorText[k]);
    // Rounded through the text, so the question concerns the value shown: 1.256 becomes 1.26, and
    // 1.26 is what gets tested.
    factorText[k] = CString(win::format(u"%.2f", v).c_str());
    v = number(factorText[k]);
    if (const int question = factorQuestions.questionFor(v)) {
        busy = 1;
        const bool yes = CallMsgBoxByIdEx(m_hWnd, question, kQuestionIcon, nullptr) == IDYES;
        busy = 0;
        // Both answers are recorded for this value; a no also returns the focus to the factor and
        // fails the check.
        factorQuestions.answer(v, yes);
        if (!yes) {
            factorEdits[k].SetFocus();
            return false;
        }
    }
    return true;
}

// Applies the rule that belongs to the control id. A failure returns before UpdateData(FALSE), so
// the text typed stays in the edit for correction. An id found in none of the tables returns
// false.
bool CWallBar::validate(int id)
{
    // Offsets and covers are corrected without a message, so they are handled even while busy is
    // set for a message about another edit.
    const bool guarded = indexOf(kOffset, id) < 0 && indexOf(kCover, id) < 0;
    if ((guarded && busy) || !UpdateData(TRUE)) return false;
    const int unitsIndex = indexOf(kSpacing, id), countIndex = indexOf(kPieces, id), coverIndex = indexOf(kCover, id),
              factorIndex = indexOf(kFactor, id), offsetIndex = indexOf(kOffset, id);
    if (countIndex >= 0) {
        const auto whole = wall_rules::WholeNumber(number(piecesText[countIndex]));
        if (!whole) {
            refuse(id, wall_rules::kTextWholeNumber);
            return false;
        }
        piecesText[countIndex] = CString(win::format(u"%.0f", *whole).c_str());
        // For the third kind, pieces and spacing describe the same grid, so a change of one
        // recalculates the other; the spacing branch does the reverse.
        if (countIndex == 2)
            if (const auto side = wall_rules::GridSide(*whole, unitsPerMetre())) spacingText[2] = formatted(*side);
    } else if (unitsIndex >= 0) {
        const double value = number(spacingText[unitsIndex]);
        // Written as a negation so that a value that is not a number is refused along with 0 and
        // negative ones.
        if (!(value > 0)) {
            refuse(id, wall_rules::kTextSpacing);
            return false;
        }
        spacingText[unitsIndex] = formatted(value);
        if (unitsIndex == 2)
            if (const auto pieces = wall_rules::PiecesPerSquareMetre(value, unitsPerMetre()))
                piecesText[2] = CString(win::format(u"%.0f", *pieces).c_str());
    } else if (coverIndex >= 0) {
        // Covers belong to the first two kinds, so the index of the cover is also that of its
        // diameter.
        coverText[coverIndex] = formatted(wall_rules::RaisedCover(number(coverText[coverIndex]), diameter[coverIndex]));
    } else if (offsetIndex >= 0) {
        offsetText[offsetIndex] = formatted(number(offsetText[offsetIndex]));
    } else if (factorIndex >= 0) {
        if (!validateFactor(factorIndex)) return false;
    } else {
        return false;
    }
    UpdateData(FALSE);
    return true;
}

void CWallBar::steelChanged(int which)
{
    // The steel objects see the class indexes through pointers, so the new selection must be in
    // the members before they are told. The diameters are read again afterwards, because the
    // change may alter them.
    UpdateData(TRUE);
    for (CSteelObject& object : steel) object.onSteelChanged(which);
    for (int k = 0; k < 3; ++k) diameter[k] = steel[k].getDiameter();
    UpdateData(FALSE);
}

void CWallBar::diameterChanged(int k)
{
    UpdateData(TRUE);
    diameter[k] = steel[k].getDiameter();
    // The cover is kept at no less than the diameter: with a cover of 12, choosing 16 raises it to
    // 16. The third kind has no cover.
    if (k < 2 && number(coverText[k]) < diameter[k]) coverText[k] = formatted(diameter[k]);
    UpdateData(FALSE);
}

void CWallBar::diameterPick(int k)
{
    if (!UpdateData(TRUE) || !sheet->wallBars.kindUsed[k]) return;
    steel[k].getSteelClasses(steelClassText, steelClass2Text);
    // The kind is added to the code, so the receiver of the dialog's result can tell which
    // diameter is wanted.
    request(kPickDiameter + k);
}

void CWallBar::onSteelPick()
{
    if (UpdateData(TRUE)) request(kPickSteel);
}

void CWallBar::variantClicked(int k)
{
    if (!sheet->wallBars.kindUsed[k]) {
        // For an unused kind the click is undone by writing the old members back over the radios
        // without reading them.
        UpdateData(FALSE);
        return;
    }
    UpdateData(TRUE);
    sheet->wallBars.variant[k] = variantIndex[k];
}

void CWallBar::usedClicked(int k)
{
    UpdateData(TRUE);
    // Stored at once, because diameterPick(), variantClicked() and layerButton() ask the sheet's
    // record and not the check box member.
    sheet->wallBars.kindUsed[k] = used[k];
    enableKind(k);
}

// Makes the selected layer the active one. Without a selection it returns false and the page
// stays; if the layer function is absent or fails, the dialog is asked to end with -1.
bool CWallBar::activateLayer(int k)
{
    if (!UpdateData(TRUE) || layerCombos[k].GetCurSel() == CB_ERR) return false;
    auto set = CModule::slotAs<ComboLayerFn>(app().common.SetActComboLayer);
    if (!set || !set(kLayerKeyWord, &layerCombos[k], static_cast<uint16_t>(layerCombos[k].GetCurSel()))) {
        request(-1);
        return false;
    }
    // The activated layer heads the list.
    layerIndex[k] = 0;
    UpdateData(FALSE);
    return true;
}

void CWallBar::layerLeft(int k)
{
    const int selected = layerCombos[k].GetCurSel();
    if (UpdateData(TRUE) && selected != CB_ERR) put(sheet->wallBars.layer[k], itemText(layerCombos[k], selected).c_str());
}

void CWallBar::layerButton(int k)
{
    if (!sheet->wallBars.kindUsed[k]) return;
    if (!activateLayer(k)) return;
    // These marks must be set before the request. The first keeps the bar data when the page is
    // built again, and the second makes fillLayers() take the first entry for this kind, where the
    // active layer stands.
    sheet->wallBarsKept = 1;
    layerDialogAsked[k] = 1;
    request(kLayerDialog + k);
}

void CWallBar::onChoiceB()
{
    if (UpdateData(TRUE)) sheet->sheetData.dimensionReference[entry] = choiceBIndex;
}

void CWallBar::onChoiceA() { UpdateData(TRUE); }

void CWallBar::onRoundingDialog()
{
    if (!UpdateData(TRUE) || roundingCombos[0].GetCurSel() == CB_ERR) return;
    TZDataBar& bar = barSettings();
    double segment = 0, total = 0;
    // The settings are loaded from the boxes first, so the rounding dialog starts from what the
    // page shows.
    roundingItem(roundingCombos[0], roundingCombos[0].GetCurSel(), segment);
    roundingItem(roundingCombos[1], roundingCombos[1].GetCurSel(), total);
    bar.RoundingArcSeg = bar.RoundingLineSeg = segment;
    bar.Rounding = total;
    // The call takes the addresses of bytes, so the two flags travel in copies and are written
    // back only when it succeeds.
    uint8_t divideSame = bar.DivideSame ? 1 : 0, firstLonger = bar.FirstLonger ? 1 : 0;
    if (!app().CallRoundingDlg(m_hWnd, &sheet->units, &bar.RoundingLineSeg, &bar.RoundingArcSeg, &bar.Rounding,
                               &divideSame, &firstLonger, &bar.RoundingType))
        return;
    bar.DivideSame = divideSame != 0;
    bar.FirstLonger = firstLonger != 0;
    app().CallSetComboBox(&sheet->units, &roundingCombos[0], &roundingCombos[1], &roundingIndex[0], &roundingIndex[1],
                          &bar.RoundingLineSeg, &bar.RoundingArcSeg, &bar.Rounding);
    UpdateData(FALSE);
}

// A new segment rounding rebuilds the list of total roundings. The chosen total is remembered by
// its text, because its index can change: if it stood at 3 and now stands at 1, index 1 is
// selected. If it is gone, the first entry is taken.
void CWallBar::onRoundingSegment()
{
    if (!UpdateData(TRUE) || roundingIndex[0] < 0) return;
    TZDataBar& bar = barSettings();
    double arc = 0;
    if (!roundingItem(roundingCombos[0], roundingIndex[0], arc)) return;
    bar.RoundingArcSeg = arc;
    const std::u16string kept = itemText(roundingCombos[1], roundingIndex[1]);
    roundingIndex[1] = 0;
    app().CallSetComboBox(&sheet->units, &roundingCombos[0], &roundingCombos[1], &roundingIndex[0], &roundingIndex[1],
                          nullptr, &bar.RoundingArcSeg, nullptr);
    const int found = roundingCombos[1].FindStringExact(-1, kept.c_str());
    roundingIndex[1] = found == CB_ERR ? 0 : found;
    UpdateData(FALSE);
}

BOOL CWallBar::PreTranslateMessage(MSG* msg)
{
    const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter) {
        const bool validated = indexOf(kSpacing, from) >= 0 || indexOf(kPieces, from) >= 0 ||
                               indexOf(kCover, from) >= 0 || indexOf(kFactor, from) >= 0 || indexOf(kOffset, from) >= 0;
        if (!validated) return CPropertyPage::PreTranslateMessage(msg);
        // Enter checks the value without leaving the edit, and its text is selected whether or not
        // the check passed.
        validate(from);
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(from))) edit->SetSel(0, -1);
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        if (const int k = indexOf(kLayer, from); k >= 0) {
            layerLeft(k);
            return TRUE;
        }
        // Nothing is left to do for these boxes, as their selection handlers have already applied
        // the choice.
        if (from == kSteel || from == kSteel2 || indexOf(kDiameter, from) >= 0) return TRUE;
        return CPropertyPage::PreTranslateMessage(msg);
    }
    if (msg->message == kMsgComboDelete) {
        if (const int k = indexOf(kLayer, from); k >= 0) {
            auto remove = CModule::slotAs<DeleteComboLayerFn>(app().common.DeleteComboLayer);
            // lParam is the index of the entry to delete. Afterwards the first layer is selected,
            // since the old index may point to another one; a failure ends the dialog with -1.
            if (remove && remove(kLayerKeyWord, &layerCombos[k], static_cast<int32_t>(msg->lParam))) {
                layerIndex[k] = 0;
                UpdateData(FALSE);
            } else {
                request(-1);
            }
        }
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}
