/*
 * Runs the sheet page on which a bar is defined by a catalogue shape: the user picks a shape type
 * and variant, fills three value lists and sets the steel, mandrel and end treatment. Values are
 * kept per shape group, 0 to 2, so a change of group stores the lists, switches and loads the page
 * again. Selections and the value of a pick live in the sheet's state, because a pick in the
 * drawing runs while the sheet is closed. Edits go from the lists into the shape object, then into
 * a fresh record that the preview draws. The sheet may finish only when the shape's points are
 * taken and its view is available.
 */
#include "TypTvary.h"

#include <algorithm>
#include <numbers>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "DbTextFormat.h"
#include "ItemDlg.h"
#include "KoncUpr.h"
#include "PvReoODBC.h"
#include "ProcAddress.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "TtData.h"
#include "TypOhybyDlg.h"
#include "TypTvaryState.h"
#include "ZadParam.h"
#include "UiKit.h"

namespace {

using ViewCheckFn = uint8_t (*)(int32_t viewType);

// A slot that is null counts as a failed check, so callers see false both for a missing function
// and for an answer of 0.
bool callViewCheck(void* slot, int32_t viewType)
{
    return slot && CModule::slotAs<ViewCheckFn>(slot)(viewType) != 0;
}

void setEnabled(HWND dialog, int id, Enable how)
{
    if (how != Enable::Unchanged) ::EnableWindow(::GetDlgItem(dialog, id), how == Enable::On);
}

}  // namespace

// The pages' previews ask the bar plug-in through the library's own binding.
MBarArx* GetBoundBarArx() { return &BarApp().bar; }

CTypTvary::CTypTvary(CSheetBar* owner) : CBarDataPage(IDD, owner) {}

TypTvaryState& CTypTvary::state() { return sheet->shapePage; }
int& CTypTvary::shapeGroup() { return sheet->shapePage.shapeGroup; }

void CTypTvary::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1000, picture);
    DDX_Control(dx, 1048, lengths);
    DDX_Control(dx, 1046, angles);
    DDX_Control(dx, 1056, covers);
    CBarDataPage::DoDataExchange(dx);
    // The box is bound to the sheet's state itself, so an exchange updates the numbering there and
    // the page holds no copy.
    DDX_Check(dx, 1264, state().itemNumbering);
}

BEGIN_MESSAGE_MAP(CTypTvary, CBarDataPage)
    ON_COMMAND_RANGE(1039, 1041, OnBendType)
    ON_BN_CLICKED(1042, OnParameters)
    ON_BN_CLICKED(1015, OnShapePoints)
    ON_CONTROL_RANGE(BN_CLICKED, 1047, 1047, OnMeasure)
    ON_CONTROL_RANGE(BN_CLICKED, 1049, 1049, OnMeasure)
    ON_CONTROL_RANGE(BN_CLICKED, 1057, 1057, OnMeasure)
    ON_CONTROL_RANGE(BN_CLICKED, 1060, 1060, OnMeasure)
    ON_BN_CLICKED(1264, OnItemNumbering)
    ON_BN_CLICKED(1266, OnItemDialog)
    ON_CBN_KILLFOCUS(1113, OnEndComboLeft)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, 1046, 1056, OnListChanged)
    ON_NOTIFY_RANGE(NM_SETFOCUS, 1046, 1056, OnListFocus)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CTypTvary::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    initCommonControls(IDD);
    if (!preview.isGlReady()) return failPage();
    const int32_t mode = sheet->mode;
    if (mode != -1) {
        for (int id : {1094, 1096, 1013, 1092, 1006}) enable(id, false);
        // Outside the plain definition the item controls are shown, but only laying kinds 1, 6 and
        // 9 can use them.
        const bool items = sheet->layingKind == 1 || sheet->layingKind == 6 || sheet->layingKind == 9;
        for (int id : {1266, 1264}) {
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_SHOW);
            enable(id, items);
        }
        // Modes 1 and 2 tie the page to group 0 and group 1; any other mode reaching this point
        // fails the page.
        if (!state().applySheetMode(mode)) return failPage();
        // Buttons 1039 to 1041 choose types of groups 0 to 2. Mode 1 keeps group 0, so 1040 goes
        // off; mode 2 keeps group 1, so 1039 goes off; 1041 is off in both.
        if (mode == 1)
            for (int id : {1038, 1188, 1040}) enable(id, false);
        if (mode == 2)
            for (int id : {1035, 1188, 1039}) enable(id, false);
        enable(1041, false);
    }
    if (sheet->cutView) enable(1006, false);
    setupListColumns();
    show();
    if (!fillSteelAndRounding()) return failPage();
    setUpPreview();
    return TRUE;
}

// ---------------------------------------------------------------- group settings

void CTypTvary::loadGroupSettings()
{
    // The order matters: the mandrel default and the value lists both use sheet->diameter, which
    // is known only after the steel class and the diameter index are set.
    const int g = shapeGroup();
    ShapeGroupSettings& groups = sheet->groups;
    picture.setShapeGroup(g);
    int32_t reference = -1;
    groups.getDimensionReference(g, reference);
    // A group without a dimension reference takes it from the SectionMeasure setting. The result
    // is written back, so the next load finds a real value instead of -1.
    if (reference == -1) reference = BarApp().concreteSettings.dataBar.SectionMeasure ? 1 : 0;
    groups.setDimensionReference(g, reference);
    dimensionReference = reference;
    int32_t steelClass = -1;
    groups.getSteelClass(g, steelClass);
    // If the class cannot be selected, loading ends here and the mandrel, rounding, end treatment
    // and lists stay as they were.
    if (!steel.selectSteelClass(steelClass)) return;
    groups.getDiameter(g, diameterIndex);
    diameterCombo.SetCurSel(diameterIndex);
    sheet->diameter = steel.getDiameter();
    const double m = state().record.mandrelDiameter(g);
    // A stored 0 means that the group has no mandrel diameter yet, so the one for its group and
    // bar diameter is worked out and stored.
    if (m != 0) {
        char16_t buffer[100] = {};
        sheet->units.formatujDouble(buffer, m, 0);
        mandrelText = CString(buffer);
    } else {
        resetMandrelDiameter();
    }
    groups.getRounding(g, rounding1, rounding2);
    double segment = 0;
    roundingValue(roundingCombo1, rounding1, segment);
    // This setting is shared by the whole application, so it is renewed on each load to match the
    // group on show.
    BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
    refillRoundingCombos(segment);
    groups.getEndFlags(g, atStart, atEnd);
    groups.getEndTreatment(g, endTreatment);
    // The variant goes through fillDimensionLists by reference. The value that comes back is given
    // to the picture and the record alike, so neither may be set before the lists are filled.
    int32_t variant = -1;
    fillDimensionLists(state().record.shapeType(g), variant);
    picture.setShapeType(state().record.shapeType(g));
    picture.setActiveDimension(variant);
    state().record.setVariant(g, variant);
}

void CTypTvary::saveGroupSettings(int group)
{
    // Only steel, diameter and rounding are stored here. The mandrel diameter, dimension reference
    // and ends go to their stores as soon as they change, and the lists go through
    // storeDimensions.
    ShapeGroupSettings& groups = sheet->groups;
    groups.setSteelClass(group, steelIndex);
    groups.setDiameter(group, diameterIndex);
    steel.getSteelClasses(sheet->steelClass, sheet->steelClass2);
    takeRoundingSteps(group);
}

void CTypTvary::resetMandrelDiameter()
{
    // The number is taken back from the formatted text, so the record holds exactly what the field
    // shows.
    FormatBendDiameter(shapeGroup(), sheet->diameter, mandrelText);
    state().record.setMandrelDiameter(shapeGroup(), DecimalOf(mandrelText));
}

// ---------------------------------------------------------------- lists

void CTypTvary::setupListColumns()
{
    for (CListCtrl* list : {&lengths, &angles, &covers}) list->InsertColumn(0, u"", LVCFMT_LEFT, 25);
    RECT client{};
    covers.GetClientRect(&client);
    // The second column gets what is left beside the first column, a scroll bar and 5 spare
    // pixels: a client width of 150 with a scroll bar of 17 gives 150 - 47 = 103. If nothing is
    // left, 40 is used. The width measured on covers serves all three lists.
    int width = (client.right - client.left) - (25 + ::GetSystemMetrics(SM_CXVSCROLL) + 5);
    if (width <= 0) width = 40;
    for (CListCtrl* list : {&lengths, &angles, &covers}) list->InsertColumn(1, u"", LVCFMT_LEFT, width, 1);
    angles.anglePrecision = true;
}

// Refills the lists from the catalogue entry of the type and leaves that entry in shape, which the
// rest of the page works on. An unknown type leaves shape null, the lists empty and disabled, and
// variant untouched, so other methods test shape before using it.
void CTypTvary::fillDimensionLists(int32_t shapeType, int32_t& variant)
{
    for (CListCtrl* list : {&lengths, &angles, &covers}) list->DeleteAllItems();
    shape = BarApp().findShapeType(shapeType);
    if (!shape) {
        for (int id : {1047, 1049, 1057, 1042, 1048, 1046, 1056}) enable(id, false);
        return;
    }
    enable(1042, true);
    lengths.setShapeCode(shapeType);
    angles.setShapeCode(shapeType);
    shape->fillValueLists(lengths, angles, covers, variant, sheet->diameter, returningFromPick);
    const std::pair<CListCtrl*, int> pairs[] = {{&lengths, 1047}, {&angles, 1049}, {&covers, 1057}};
    for (const auto& [list, button] : pairs) {
        // The measure buttons start off and listButtons turns one on once a row is selected. A
        // list that got no rows is disabled.
        enable(button, false);
        list->EnableWindow(list->GetItemCount() > 0);
    }
    enableBendDiameterControls(shapeType);
}

void CTypTvary::enableBendDiameterControls(int32_t shapeType)
{
    // Type 54 is among the fixed ones and turns both controls off; type 56 is not and leaves them
    // on.
    const bool on = !BendDiameterFixed(shapeType);
    enable(1189, on);
    enable(1190, on);
}

void CTypTvary::storeDimensions()
{
    // Files the list values under the variant the record holds for the current group. It therefore
    // has to run before the group, type or variant changes, or the values would land in the wrong
    // place.
    if (shape) shape->readValueLists(lengths, angles, covers, state().record.variant(shapeGroup()));
}

// The picks of the sheet work on the state's rows and value.
void CTypTvary::rememberSelected(CListCtrl& list, bool degrees)
{
    // Keeps the selected rows and the value of the last one, which the pick offers as its default.
    // Rows 1 and 3 holding 250 and 300 give the rows {1, 3} and the value 300; the picked value is
    // later written to both rows.
    TypTvaryState& s = state();
    s.selectedRows.clear();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = list.GetNextItem(row, LVNI_SELECTED)) {
        s.selectedRows.push_back(row);
        char16_t text[201] = {};
        list.GetItemText(row, 1, text, 200);
        s.pickedValue = DecimalOf(CString(text));
    }
    // The list shows degrees while the angle pick works with radians, so 90 becomes about 1.5708.
    if (degrees) s.pickedValue = s.pickedValue * std::numbers::pi / 180.0;
}

// A measure button is on only while its own list has a selection, since the measured value is
// written to the selected rows.
void CTypTvary::listButtons(int list)
{
    auto selected = [&](CListCtrl& l) { return l.GetSelectedCount() > 0; };
    switch (list) {
    case 1048: enable(1047, selected(lengths)); break;
    case 1046: enable(1049, selected(angles)); break;
    case 1056:
        if (selected(covers)) {
            // This button needs the shape's points as well, so a selected row alone does not turn
            // it on.
            enable(1060, state().geometryReady);
            enable(1057, true);
        } else {
            enable(1057, false);
            enable(1060, false);
        }
        break;
    default: break;
    }
}

void CTypTvary::OnListChanged(UINT id, NMHDR*, LRESULT* result)
{
    // The notification range covers every id from 1046 to 1056, so those that are not lists are
    // sorted out here.
    if (id == 1048 || id == 1046 || id == 1056) listButtons(int(id));
    *result = 0;
}

void CTypTvary::OnListFocus(UINT id, NMHDR*, LRESULT* result)
{
    // Only the list in focus may be measured. The buttons of the other lists go off first, then
    // listButtons sets this list's own by its selection.
    switch (id) {
    case 1048: for (int b : {1049, 1057, 1060}) enable(b, false); break;
    case 1046: for (int b : {1047, 1057, 1060}) enable(b, false); break;
    case 1056: for (int b : {1047, 1049}) enable(b, false); break;
    default: *result = 0; return;
    }
    listButtons(int(id));
    RECT area{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, int(id)), &area);
    // The rectangle arrives in screen coordinates and has to be in the dialog's own before it is
    // invalidated.
    ScreenToClient(&area);
    InvalidateRect(&area, TRUE);
    *result = 0;
}

void CTypTvary::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    Default();
    // Rows are as high as a horizontal scroll bar, kept between 16 and 32 pixels: 17 stays 17 and
    // 40 becomes 32.
    if (item && (id == 1046 || id == 1048 || id == 1056))
        item->itemHeight = UINT(std::clamp(::GetSystemMetrics(SM_CYVSCROLL), 16, 32));
}

void CTypTvary::onListEdited()
{
    // Storing comes first, because the preview is filled from the shape object and not from the
    // lists.
    storeDimensions();
    rebuildPreview();
    applyShapeTypeRules();
    show();
}

// ---------------------------------------------------------------- end treatment and preview

void CTypTvary::storeEndRule(const EndRule& rule)
{
    // The page's members take the whole rule, while StoreEndRule passes on to the group only the
    // parts the rule marks for storing.
    endTreatment = rule.endTreatment;
    atStart = rule.atStart;
    atEnd = rule.atEnd;
    endLocked = rule.locked;
    StoreEndRule(rule, sheet->groups, shapeGroup());
}

void CTypTvary::applyShapeTypeRules()
{
    if (!shape) return;
    // Picking and the combo are opened before the rule is applied. A rule may say nothing about
    // the combo, and without this it would stay disabled from an earlier type such as 56.
    preview.setPickEnabled(true);
    enable(1113, true);
    const EndRule rule = ShapeTypeEndRule(shape->type, shapeGroup(), endTreatment, atStart, atEnd);
    storeEndRule(rule);
    preview.setPickEnabled(rule.flipEnabled);
    setEnabled(m_hWnd, 1113, rule.combo);
    setEnabled(m_hWnd, 1115, rule.button);
    setEnabled(m_hWnd, 1109, rule.atStartCheck);
    setEnabled(m_hWnd, 1111, rule.atEndCheck);
    preview.showArrows(rule.viewMode);
}

void CTypTvary::updateEndDisplay()
{
    // Changes only the arrows in the preview; the bar is not loaded again.
    if (shape) preview.showArrows(EndDisplayMode(shape->type, endTreatment, atStart, atEnd));
}

void CTypTvary::rebuildPreview()
{
    BarDialogParams record;
    const int g = shapeGroup();
    record.inputMethod = 0;
    record.bendKind = g;
    record.outerDimensions = dimensionReference;
    record.shapeDefined = state().geometryReady;
    record.diameter = sheet->diameter;
    if (const BarSheetCall* call = sheet->call) {
        record.formworkCut2dId = call->secondId;
        record.formworkCutId = call->thirdId;
        record.cutViewId = call->cutViewId;
    }
    record.bendDiameter = DecimalOf(mandrelText);
    record.anchor.anchorChoice = endTreatment;
    if (sheet->endTreatmentDialog) FillEndTreatment(*sheet->endTreatmentDialog, sheet->diameter, record.anchor);
    if (shape) shape->fillShapeRecord(record.dims(), state().record.variant(g));
    // The preview is the scene target for this one load. Clearing it right after leaves no pointer
    // to it once the page is gone.
    SetSceneTarget(SceneTarget::ShapeType, &preview);
    // Only the plain definition passes the group; a laying mode passes -1, as the view checks do.
    preview.loadBar(sheet->mode == -1 ? g : -1, record);
    SetSceneTarget(SceneTarget::ShapeType, nullptr);
    updateEndDisplay();
}

void CTypTvary::fillBarParams(BarDialogParams& record)
{
    // The preview's window is gone by now; its angles stay with the object.
    preview.getAngles(record.anchor.startAnchorAngle, record.anchor.endAnchorAngle);
}

// ---------------------------------------------------------------- the block's handlers as this page has them

bool CTypTvary::beforePickButton(int id)
{
    // Without a shape there is nothing to pick for. The lists are read back here because the sheet
    // closes for the pick and their contents would be lost.
    if (!shape) return false;
    if (id == 1115 || id == 1189) rememberSelectedDimensions();
    storeDimensions();
    return true;
}

void CTypTvary::afterSteelChanged()
{
    // A new steel or diameter replaces even a mandrel diameter typed by the user.
    FormatBendDiameter(shapeGroup(), sheet->diameter, mandrelText);
    state().record.setMandrelDiameter(shapeGroup(), DecimalOf(mandrelText));
}

void CTypTvary::storeMandrelDiameter(double value) { state().record.setMandrelDiameter(shapeGroup(), value); }

bool CTypTvary::checkGapFirst()
{
    if (sheet->mode == -1 || markChoice != 0 || state().itemNumbering) return true;
    // The check may alter the choice it is given, so it works on a copy here. onShown passes the
    // page's own choice and keeps the result.
    int32_t choice = markChoice;
    return sheet->checkGapSize(choice, shape && shape->type == 56);
}

bool CTypTvary::viewAvailable() const
{
    if (sheet->cutView) return true;
    return callViewCheck(BarApp().bar.CurrentViewExists, sheet->mode == -1 ? sheet->shapePage.shapeGroup : -1);
}

void CTypTvary::onShapeGroupChanged()
{
    // The lists belong to the group that is still current, so they are stored before the controls
    // are taken.
    storeDimensions();
    if (!takeControls()) return;
    showNewGroup();
}

// The current group shown afresh, from its caption to the preview; its shape's points are to be taken.
void CTypTvary::showNewGroup()
{
    sheet->setGroupCaption(shapeGroup());
    loadGroupSettings();
    enable(1015, viewAvailable());
    postToSheet(CSheetBar::kEnableFinish, 0, 0);
    // Cleared before the preview is rebuilt, because the record carries this flag and the points
    // taken earlier belong to another shape.
    state().geometryReady = false;
    applyShapeTypeRules();
    rebuildPreview();
    show();
}

void CTypTvary::onEndTreatmentChanged()
{
    sheet->groups.setEndTreatment(shapeGroup(), endTreatment);
    if (!shape) return;
    if (endTreatment == -1) endTreatment = 0;
    if (shape->type == 54) {
        // The group keeps what the page shows: type 54 cannot go without an end treatment.
        if (endTreatment == 4) sheet->groups.setEndTreatment(shapeGroup(), endTreatment = 3);
        // Both ends of type 54 are treated alike, so the boxes for a single end stay off.
        enable(1109, false);
        enable(1111, false);
    } else {
        updateEndTreatmentControls(endTreatment);
    }
    updateEndDisplay();
    show();
}

void CTypTvary::onEndFlagsChanged()
{
    sheet->groups.setEndFlags(shapeGroup(), atStart, atEnd);
    updateEndDisplay();
}

void CTypTvary::onDimensionReferenceChanged()
{
    sheet->groups.setDimensionReference(shapeGroup(), dimensionReference);
    // The dimension reference is part of the preview's record, so the bar must be loaded again;
    // new arrows alone would not show it.
    rebuildPreview();
}

void CTypTvary::onShown()
{
    sheet->setGroupCaption(shapeGroup());
    // Has to come before the gap check and the end rules, as it sets the shape that both look at.
    loadGroupSettings();
    ItemNumberSpace& space = sheet->space;
    space.formatRange(gapText);
    space.formatChosenMark(chosenMarkText);
    space.formatTypedMark(typedMarkText);
    markChoice = space.choice;
    if (sheet->mode != -1 && markChoice == 0 && !state().itemNumbering) {
        sheet->checkGapSize(markChoice, shape && shape->type == 56);
        // The check may have changed the choice, so the shared number space takes it over before
        // the controls show it.
        space.choice = markChoice;
    }
    updateMarkControls(markChoice);
    const bool viewOk = viewAvailable();
    enable(1015, viewOk);
    if (viewOk) rebuildPreview();
    applyShapeTypeRules();
    postToSheet(CSheetBar::kEnableFinish, 0, state().geometryReady && viewOk ? 1 : 0);
    // fillDimensionLists turns off the other three measure buttons but not this one.
    enable(1060, false);
    // Cleared only now, since loadGroupSettings has just passed it to the value lists; later
    // refills count as ordinary ones.
    returningFromPick = false;
    show();
}

void CTypTvary::onHidden()
{
    // If the controls cannot be taken, nothing is stored and the group keeps its earlier values.
    if (!takeControls()) return;
    storeDimensions();
    saveGroupSettings(shapeGroup());
}

// ---------------------------------------------------------------- own buttons

// A shape type of group 0, 1 or 2 chosen by its picture. Only a type other than the one shown changes
// anything: the page then shows that group with that type, whose points are still to be taken.
void CTypTvary::OnBendType(UINT id)
{
    if (!takeControls()) return;
    saveGroupSettings(shapeGroup());
    const int group = int(id) - 1039;
    int32_t type = state().record.shapeType(group);
    if (!ChooseShapeType(this, sheet->layingKind, group, type) || !shape || type == shape->type) return;
    // Must precede the change of group below, so that the lists are stored under the old group's
    // variant.
    storeDimensions();
    shapeGroup() = group;
    state().record.setShapeType(group, type);
    showNewGroup();
}

// The variant of the group's shape type, chosen in the parameters dialog; the lists follow it, and the
// shape's points are to be taken again.
void CTypTvary::OnParameters()
{
    if (!takeControls()) return;
    const int group = shapeGroup();
    const int32_t type = state().record.shapeType(group);
    int32_t variant = state().record.variant(group);
    if (!ChooseShapeVariant(this, group, type, variant, variant)) return;
    picture.setShapeGroup(group);
    // The lists still show the old variant and are filed under the one in the record, so this
    // comes before setVariant.
    storeDimensions();
    state().record.setShapeType(group, type);
    picture.setShapeType(type);
    picture.setActiveDimension(variant);
    fillDimensionLists(type, variant);
    state().record.setVariant(group, variant);
    postToSheet(CSheetBar::kEnableFinish, 0, 0);
    state().geometryReady = false;
    rebuildPreview();
    applyShapeTypeRules();
}

void CTypTvary::OnShapePoints()
{
    if (!takeControls() || !shape) return;
    storeDimensions();
    // Outside a cut view the drawing must first return to the group's view. If that fails, the
    // sheet stays open and no pick starts.
    if (!sheet->cutView &&
        !callViewCheck(BarApp().bar.RestoreCurrentView, sheet->mode == -1 ? shapeGroup() : -1))
        return;
    postToSheet(CSheetBar::kEndSheet, 203, 1);
}

void CTypTvary::OnMeasure(UINT id)
{
    if (!takeControls() || !shape) return;
    int code = 0;
    // The selection is remembered while the lists still exist, and the code tells which pick is to
    // run once the sheet has ended. Covers have two ways, 202 and 205, with the same selection.
    switch (id) {
    case 1047: rememberSelectedDimensions(); code = 200; break;
    case 1049: rememberSelectedAngles(); code = 201; break;
    case 1057: rememberSelectedCovers(); code = 202; break;
    case 1060: rememberSelectedCovers(); code = 205; break;
    default: return;
    }
    storeDimensions();
    postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

// Taking the controls is enough, because the exchange writes the box straight into the state.
void CTypTvary::OnItemNumbering() { takeControls(); }

// Opening the item dialog switches the item numbering on; its style and separator change only on OK.
void CTypTvary::OnItemDialog()
{
    if (!takeControls()) return;
    state().itemNumbering = 1;
    // The box must show the tick before the next exchange, which would otherwise read the old
    // state back and switch the numbering off.
    show();
    ChooseItemStyle(this, sheet->space.markToUse(), state().numberingStyle, state().separator);
}

void CTypTvary::OnEndComboLeft() { takeControls(); }
