/*
 * Drives the controls that the bar definition pages have in common: bar mark, steel and diameter,
 * mandrel diameter, shape group, end treatment, rounding and preview. A handler first calls
 * takeControls() to bring the window's values into the members, gives up if that fails, then
 * changes the members or the sheet's shared settings and calls show() where the window must
 * follow. Values kept per shape group live in the sheet's group settings or in the derived page's
 * record, so a group change must save the old group before it loads the new one. A pick in the
 * drawing cannot run under the open sheet: the page posts a closing message with a pick code, and
 * when it is built again after the pick it keeps its members instead of loading stored state.
 */
#include "BarDataPage.h"

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "SheetBar.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

// These four values fill the range 32774 to 32777 without a gap, which the ON_COMMAND_RANGE entry
// in the message map relies on.
constexpr UINT kMenuPointer = 32777, kMenuPan = 32774, kMenuZoom = 32775, kMenuExtents = 32776;

// Asks the bar plug-in a yes/no question about a shape group's view. An empty slot counts as no,
// so a plug-in function that could not be found makes the view unavailable instead of being
// called.
bool callViewCheck(void* slot, int32_t group)
{
    return slot && CModule::slotAs<uint8_t (*)(int32_t)>(slot)(group) != 0;
}

}  // namespace

// Turns the end settings into the arrow mode of the preview: 1 for the start, 2 for the end, 3 for
// both. With atStart 1 and atEnd 1 the result is 1 + 2 = 3, but end treatment 4 gives 0 whatever
// the flags say. A flag counts only when it is exactly 1.
int32_t FlagEndDisplayMode(int32_t endTreatment, int32_t atStart, int32_t atEnd)
{
    if (endTreatment == 4) return 0;
    return (atStart == 1 ? 1 : 0) + (atEnd == 1 ? 2 : 0);
}

CBarDataPage::CBarDataPage(UINT templateId, CSheetBar* owner) : CPropertyPage(templateId), sheet(owner)
{
    // The steel helper receives the addresses of the index members as well as the combos. The same
    // indexes are moved by DDX, so they must be current, through takeControls() or a direct
    // assignment, before the helper is asked for a class or diameter.
    steel.setSteelCombos(&steelIndex, &steelCombo, &steelIndex2, &steelCombo2);
    steel.setDiameterCombo(&diameterIndex, &diameterCombo);
    preview.setWheelZoom(true);
}

void CBarDataPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    // The control bindings come before the value transfers, because the first pass attaches the
    // window controls to their wrapper objects.
    DDX_Control(dx, 1044, preview);
    DDX_Control(dx, 1063, chosenMarkEdit);
    DDX_Control(dx, 1052, typedMarkEdit);
    DDX_Control(dx, 1190, mandrelEdit);
    DDX_Control(dx, 1094, steelCombo);
    DDX_Control(dx, 1096, steelCombo2);
    DDX_Control(dx, 1013, diameterCombo);
    DDX_Control(dx, 1113, endCombo);
    DDX_Control(dx, 1107, roundingCombo1);
    DDX_Control(dx, 1114, roundingCombo2);
    DDX_Control(dx, 1054, gapStatic);
    DDX_Check(dx, 1109, atStart);
    DDX_Check(dx, 1111, atEnd);
    DDX_CBIndex(dx, 1113, endTreatment);
    DDX_CBIndex(dx, 1013, diameterIndex);
    DDX_CBIndex(dx, 1094, steelIndex);
    DDX_CBIndex(dx, 1096, steelIndex2);
    DDX_CBIndex(dx, 1107, rounding1);
    DDX_CBIndex(dx, 1114, rounding2);
    DDX_Radio(dx, 1045, markChoice);
    // shapeGroup() returns a reference to the derived page's own member, so reading the controls
    // overwrites the current group with the radio just clicked. switchGroup() has to undo that for
    // a moment.
    DDX_Radio(dx, 1035, shapeGroup());
    DDX_Radio(dx, 1288, dimensionReference);
    DDX_Text(dx, 1190, mandrelText);
    DDX_Text(dx, 1063, chosenMarkText);
    DDX_Text(dx, 1052, typedMarkText);
    DDX_Text(dx, 1054, gapText);
}

BEGIN_MESSAGE_MAP(CBarDataPage, CPropertyPage)
    ON_BN_CLICKED(1045, OnMarkFromGap)
    ON_BN_CLICKED(1050, OnMarkTyped)
    ON_BN_CLICKED(1061, OnPrevGap)
    ON_BN_CLICKED(1059, OnNextGap)
    ON_EN_KILLFOCUS(1063, OnChosenMarkDone)
    ON_EN_KILLFOCUS(1052, OnTypedMarkDone)
    ON_EN_KILLFOCUS(1190, OnMandrelDone)
    ON_BN_CLICKED(1035, OnShapeGroup)
    ON_BN_CLICKED(1038, OnShapeGroup)
    ON_BN_CLICKED(1188, OnShapeGroup)
    ON_CBN_SELENDOK(1094, OnSteel1094)
    ON_CBN_SELENDOK(1096, OnSteel1096)
    ON_CBN_SELENDOK(1013, OnDiameter)
    ON_CBN_SELENDOK(1113, OnEndTreatment)
    ON_BN_CLICKED(1109, OnEndFlags)
    ON_BN_CLICKED(1111, OnEndFlags)
    ON_BN_CLICKED(1288, OnDimensionReference)
    ON_BN_CLICKED(1287, OnDimensionReference)
    ON_BN_CLICKED(1105, OnRoundingDialog)
    ON_CBN_SELENDOK(1107, OnRoundingSegment)
    ON_BN_CLICKED(1092, OnPickSteel)
    ON_BN_CLICKED(1006, OnViewSettings)
    ON_BN_CLICKED(1312, OnPickDiameter)
    ON_BN_CLICKED(1115, OnEndTreatmentDialog)
    ON_BN_CLICKED(1189, OnMandrelDialog)
    ON_COMMAND_RANGE(32774, 32777, OnMouseMode)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CBarDataPage::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

// The message is posted, not sent, so the calling handler finishes before the sheet acts on it and
// perhaps closes the page. Without a sheet window nothing happens.
void CBarDataPage::postToSheet(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (sheet && sheet->GetSafeHwnd()) ::PostMessageW(sheet->m_hWnd, message, wParam, lParam);
}

// Ends the sheet with code -1 from within page initialisation. The TRUE is the ordinary
// OnInitDialog answer and does not mean success.
BOOL CBarDataPage::failPage()
{
    postToSheet(CSheetBar::kEndSheet, WPARAM(-1), 0);
    return TRUE;
}

void CBarDataPage::fillCallIds(BarDialogParams& params) const
{
    if (const BarSheetCall* call = sheet->call) {
        params.formworkCut2dId = call->secondId;
        params.cutViewId = call->cutViewId;
    }
}


void CBarDataPage::readStoredGroup(TzRegistry& registry)
{
    // The stored group is taken once per page object, so a later load does not throw away the
    // group the user has chosen since. The flag is set even when no value was found.
    if (groupRead) return;
    uint32_t value = 0;
    // The value is unsigned, so a stored -1 arrives as 4294967295 and is refused along with
    // everything else above 2.
    if (registry.GetTzDword(u"Ohyby", &value) && value <= 2) shapeGroup() = int(value);
    groupRead = true;
}

void CBarDataPage::onHidden()
{
    // When the controls cannot be read, the group's stored settings stay as they were.
    if (takeControls()) saveGroupSettings(shapeGroup());
}

bool CBarDataPage::takeWindowState()
{
    // A page without a window has nothing newer than its members, so it counts as taken.
    if (!GetSafeHwnd()) return true;
    if (!takeControls()) return false;
    // This hook runs while the group and the combos still belong together; a page may collect
    // recent values from its combos here, before the save.
    beforeGroupLeft();
    saveGroupSettings(shapeGroup());
    return true;
}

void CBarDataPage::setUpPreview()
{
    preview.setPopupMenu(184, 0);
    preview.setPanCursors(185, 187);
    preview.setZoomCursors(186, 188);
}

// Enables the mark controls for choice 0 (a mark from a gap) or 1 (a typed mark). For choice 0 the
// mode of the number space decides which arrow button works: 1061 for the previous gap in modes 2
// and 4, 1059 for the next one in modes 3 and 4. Any other choice changes nothing.
void CBarDataPage::updateMarkControls(int choice)
{
    ItemNumberSpace& space = sheet->space;
    const MarkControlIds ids = markControlIds();
    if (choice == 0) {
        enable(ids.gap, true);
        enable(ids.chosen, true);
        enable(ids.typed, false);
        switch (space.mode) {
        // Mode 0 offers no gap to choose from, so the choice itself is switched to the typed mark,
        // both in the page and in the sheet's number space.
        case 0:
            enable(ids.typed, true);
            for (int id : {ids.gap, ids.chosen, 1059, 1061, ids.fromGap}) enable(id, false);
            markChoice = space.choice = 1;
            break;
        case 1: enable(1059, false); enable(1061, false); break;
        case 2: enable(1059, false); enable(1061, true); break;
        case 3: enable(1059, true); enable(1061, false); break;
        case 4: enable(1059, true); enable(1061, true); break;
        default: break;
        }
    } else if (choice == 1) {
        enable(ids.typed, true);
        for (int id : {ids.gap, ids.chosen, 1059, 1061}) enable(id, false);
        if (space.mode == 0) enable(ids.fromGap, false);
    }
}

// Treatment 4 has no use for the start and end flags or the treatment dialog, so those three
// controls are disabled. An index outside 0-4 leaves them as they are.
void CBarDataPage::updateEndTreatmentControls(int index)
{
    if (index < 0 || index > 4) return;
    for (int id : {1115, 1111, 1109}) enable(id, index != 4);
}

void CBarDataPage::updateEndDisplay() { preview.showArrows(FlagEndDisplayMode(endTreatment, atStart, atEnd)); }

// Reads one list entry and converts its text through the sheet's units, whereas
// readRoundingSteps() takes the number as shown. On a false answer the value is untouched.
bool CBarDataPage::roundingValue(CComboBox& combo, int index, double& value)
{
    if (index < 0 || index >= combo.GetCount()) return false;
    CString text;
    combo.GetLBText(index, text);
    sheet->units.rozmerProUlozeni(text.GetString(), &value);
    return true;
}

// Both lists refilled for a new straight-segment step; the page's own selections stay as they are.
void CBarDataPage::refillRoundingCombos(double arcSegment)
{
    // The fill takes both indexes by reference, so it gets copies and whatever it writes to them
    // is dropped.
    int32_t first = rounding1, second = rounding2;
    CBarApp::fillRoundingCombos(sheet->units, roundingCombo1, roundingCombo2, first, second, nullptr, &arcSegment,
                                nullptr);
}

// Records the two selections for the group and then updates the steps the sheet works with, so the
// two stay in line.
void CBarDataPage::takeRoundingSteps(int group)
{
    sheet->groups.setRounding(group, rounding1, rounding2);
    readRoundingSteps(sheet->segmentStep, sheet->overallStep);
}

// A list without a valid selection leaves its step at the previous value.
void CBarDataPage::readRoundingSteps(double& segment, double& overall)
{
    CString text;
    if (rounding1 >= 0 && rounding1 < roundingCombo1.GetCount()) {
        roundingCombo1.GetLBText(rounding1, text);
        segment = DecimalOf(text);
    }
    if (rounding2 >= 0 && rounding2 < roundingCombo2.GetCount()) {
        roundingCombo2.GetLBText(rounding2, text);
        overall = DecimalOf(text);
    }
}

// Shared start-up of the geometry pages. Failure and success both return TRUE; a failure shows
// only in the message posted by failPage().
BOOL CBarDataPage::initGeometryPage(int templateId, const std::function<void()>& loadState)
{
    initCommonControls(templateId);
    if (!preview.isGlReady()) return failPage();
    // After a pick the members already hold the user's unsaved input, and loading the stored state
    // would overwrite it.
    if (!returningFromPick) loadState();
    show();
    if (sheet->cutView) enable(1006, false);
    if (!fillSteelAndRounding()) return failPage();
    setUpPreview();
    return TRUE;
}

std::u16string CBarDataPage::formatted(double value) const
{
    char16_t buffer[400] = {};
    sheet->units.formatujDouble(buffer, value, 0);
    return buffer;
}

// A cut view on the sheet serves as the view for every group, so the plug-in is asked only without
// one.
bool CBarDataPage::viewAvailable()
{
    return sheet->cutView || callViewCheck(BarApp().bar.CurrentViewExists, shapeGroup());
}

bool CBarDataPage::restoreView()
{
    return sheet->cutView || callViewCheck(BarApp().bar.RestoreCurrentView, shapeGroup());
}

void CBarDataPage::pickInView(int code)
{
    // The order matters: the view is restored only after the controls were read, and the sheet
    // closes for the pick only when both succeeded. postPick() is the same without the view.
    if (takeControls() && restoreView()) postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

void CBarDataPage::postPick(int code)
{
    if (takeControls()) postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

// Copies the number space's state into the page's members only; the window follows at the next
// show().
void CBarDataPage::readMarkState()
{
    ItemNumberSpace& space = sheet->space;
    space.formatRange(gapText);
    space.formatChosenMark(chosenMarkText);
    space.formatTypedMark(typedMarkText);
    markChoice = space.choice;
}

void CBarDataPage::showMarkState()
{
    readMarkState();
    updateMarkControls(markChoice);
}

void CBarDataPage::loadDimensionReference(int g)
{
    // -1 stands for a group with no choice of its own, which then follows the SectionMeasure
    // setting. The default is stored for the group only when saveGroupShared() runs.
    int32_t reference = -1;
    sheet->groups.getDimensionReference(g, reference);
    if (reference == -1) reference = BarApp().concreteSettings.dataBar.SectionMeasure ? 1 : 0;
    dimensionReference = reference;
}

// Selects the group's steel class, then its diameter, and passes the resulting diameter to the
// sheet. False means the class could not be selected, and the diameter is then left alone. A
// negative diameterWhenNone means that no substitute is wanted.
bool CBarDataPage::loadGroupSteel(int g, int diameterWhenNone)
{
    int32_t steelClass = -1;
    sheet->groups.getSteelClass(g, steelClass);
    if (!steel.selectSteelClass(steelClass)) return false;
    sheet->groups.getDiameter(g, diameterIndex);
    if (diameterIndex < 0 && diameterWhenNone >= 0) diameterIndex = diameterWhenNone;
    diameterCombo.SetCurSel(diameterIndex);
    sheet->diameter = steel.getDiameter();
    return true;
}

// A stored 0 means the default, which is worked out from the sheet's diameter, so loadGroupSteel()
// must have run for the group before this.
void CBarDataPage::loadMandrelText(int g, double stored)
{
    if (stored != 0) mandrelText = CString(formatted(stored).c_str());
    else FormatBendDiameter(g, sheet->diameter, mandrelText);
}

void CBarDataPage::loadGroupEnds(int g)
{
    sheet->groups.getEndFlags(g, atStart, atEnd);
    sheet->groups.getEndTreatment(g, endTreatment);
    // A group without a stored treatment starts with 2 if it is group 1 and with 0 otherwise.
    if (endTreatment == -1) endTreatment = g == 1 ? 2 : 0;
    updateEndTreatmentControls(endTreatment);
}

void CBarDataPage::saveGroupShared(int g)
{
    ShapeGroupSettings& groups = sheet->groups;
    groups.setSteelClass(g, steelIndex);
    groups.setDiameter(g, diameterIndex);
    // The steel classes also go to the sheet itself, outside the group settings. The rounding
    // selections are not part of this save; takeRoundingSteps() stores them.
    steel.getSteelClasses(sheet->steelClass, sheet->steelClass2);
    groups.setDimensionReference(g, dimensionReference);
    groups.setEndTreatment(g, endTreatment);
    groups.setEndFlags(g, atStart, atEnd);
}

// Moves the page to the group whose radio was clicked. With group 0 shown and radio 2 clicked,
// takeControls() sets the group to 2 while the other members still hold the values of group 0. The
// group is therefore set back to 0 for the save, then to 2 for the load. Without this, the values
// of group 0 would be stored under group 2.
bool CBarDataPage::switchGroup()
{
    int& group = shapeGroup();
    const int old = group;
    if (!takeControls()) {
        // A failed read may already have changed the group, so the old one is restored.
        group = old;
        return false;
    }
    const int now = group;
    group = old;
    beforeGroupLeft();
    saveGroupSettings(old);
    group = now;
    sheet->setGroupCaption(group);
    loadGroupSettings();
    return true;
}

// ---------------------------------------------------------------- mark

void CBarDataPage::OnMarkFromGap()
{
    if (!takeControls()) return;
    if (!checkGapFirst()) {
        // takeControls() has just read the clicked radio, so the refusal must set the choice back
        // to the typed mark and show() must move the radio back too.
        sheet->space.choice = markChoice = 1;
        updateMarkControls(1);
        show();
        return;
    }
    sheet->space.choice = 0;
    updateMarkControls(0);
}

void CBarDataPage::OnMarkTyped()
{
    if (!takeControls()) return;
    sheet->space.choice = 1;
    updateMarkControls(1);
}

void CBarDataPage::OnPrevGap()
{
    if (!takeControls() || !sheet->space.prevSpace(gapText, chosenMarkText)) return;
    // A step can reach the first or last gap, so the arrow buttons are set again.
    updateMarkControls(markChoice);
    show();
}

void CBarDataPage::OnNextGap()
{
    if (!takeControls() || !sheet->space.nextSpace(gapText, chosenMarkText)) return;
    updateMarkControls(markChoice);
    show();
}

void CBarDataPage::OnChosenMarkDone()
{
    // The check can move the focus, which would raise the focus-lost message again inside this
    // handler. The flag is tested before takeControls(), so a nested call ends without touching
    // the members.
    if (reentry || !takeControls()) return;
    reentry = true;
    if (!sheet->space.parseItemInSpace(m_hWnd, chosenMarkText)) chosenMarkEdit.SetFocus();
    reentry = false;
}

void CBarDataPage::OnTypedMarkDone()
{
    if (reentry || !takeControls()) return;
    reentry = true;
    if (!sheet->space.parseItem(m_hWnd, typedMarkText)) typedMarkEdit.SetFocus();
    reentry = false;
}

// ---------------------------------------------------------------- mandrel diameter, steel, diameter

void CBarDataPage::OnMandrelDone()
{
    if (reentry || !takeControls()) return;
    const double x = DecimalOf(mandrelText);
    reentry = true;
    // 0 is refused as input because a stored 0 already means the default mandrel diameter. An
    // accepted value is written back in the sheet's number format and handed to the page's record.
    if (x != 0) {
        char16_t buffer[100] = {};
        sheet->units.formatujDouble(buffer, x, 0);
        mandrelText = CString(buffer);
        storeMandrelDiameter(x);
        reentry = false;
        show();
        return;
    }
    ShowDbText(m_hWnd, 5120, MB_ICONEXCLAMATION);
    mandrelEdit.SetFocus();
    reentry = false;
}

// `which` is 1 for combo 1094, 0 for combo 1096 and -1 when only the diameter changed. The helper
// handles the class change first, because the diameter is read from it afterwards.
void CBarDataPage::steelChanged(int which)
{
    if (!takeControls()) return;
    if (which >= 0) steel.onSteelChanged(which);
    sheet->diameter = steel.getDiameter();
    afterSteelChanged();
    show();
}

void CBarDataPage::OnSteel1094() { steelChanged(1); }
void CBarDataPage::OnSteel1096() { steelChanged(0); }
void CBarDataPage::OnDiameter() { steelChanged(-1); }

void CBarDataPage::afterSteelChanged()
{
    // The default for the new diameter replaces the mandrel text, including a value typed earlier.
    FormatBendDiameter(shapeGroup(), sheet->diameter, mandrelText);
    rebuildPreview();
}

// ---------------------------------------------------------------- shape group, end treatment, reference

void CBarDataPage::OnShapeGroup() { onShapeGroupChanged(); }

void CBarDataPage::OnEndTreatment()
{
    if (!takeControls()) return;
    onEndTreatmentChanged();
}

void CBarDataPage::onEndTreatmentChanged()
{
    // An empty selection is treated as the first entry, so the members never carry -1 on to the
    // preview.
    if (endTreatment == -1) endTreatment = 0;
    updateEndTreatmentControls(endTreatment);
    updateEndDisplay();
}

void CBarDataPage::OnEndFlags()
{
    if (!takeControls()) return;
    onEndFlagsChanged();
}

void CBarDataPage::OnDimensionReference()
{
    if (!takeControls()) return;
    onDimensionReferenceChanged();
}

// ---------------------------------------------------------------- rounding

void CBarDataPage::OnRoundingDialog()
{
    if (!takeControls()) return;
    TZDataBar& bar = BarApp().concreteSettings.dataBar;
    double segment = 0, overall = 0;
    if (!roundingValue(roundingCombo1, rounding1, segment)) return;
    // The first list serves both arc and straight segments. The selections go into the settings
    // first, so the dialog starts from what the page shows.
    bar.RoundingArcSeg = bar.RoundingLineSeg = segment;
    if (roundingValue(roundingCombo2, rounding2, overall)) bar.Rounding = overall;
    // These three are edited as copies and reach the settings only when the dialog is accepted.
    uint8_t divideSame = bar.DivideSame, firstLonger = bar.FirstLonger;
    int32_t type = bar.RoundingType;
    if (!CBarApp::runRoundingDialog(this, sheet->units, bar.RoundingLineSeg, bar.RoundingArcSeg, bar.Rounding,
                                    divideSame, firstLonger, type))
        return;
    bar.DivideSame = divideSame != 0;
    bar.FirstLonger = firstLonger != 0;
    bar.RoundingType = type;
    int32_t first = rounding1, second = rounding2;
    if (!CBarApp::fillRoundingCombos(sheet->units, roundingCombo1, roundingCombo2, first, second, &bar.RoundingLineSeg,
                                     &bar.RoundingArcSeg, &bar.Rounding))
        return;
    // The page takes the new selections only after the lists were refilled successfully.
    rounding1 = first;
    rounding2 = second;
    afterRoundingDialog();
    show();
}

void CBarDataPage::OnRoundingSegment()
{
    if (!takeControls()) return;
    double segment = 0;
    if (!roundingValue(roundingCombo1, rounding1, segment)) return;
    BarApp().concreteSettings.dataBar.RoundingArcSeg = segment;
    CString kept;
    // The second list is refilled for the new segment step, so its selection is remembered by
    // text; the same index could mean another value afterwards. If "10" was chosen and the new
    // list is "5", "10", "25", the index becomes 1. If "10" is gone, it becomes 0.
    if (rounding2 >= 0 && rounding2 < roundingCombo2.GetCount()) roundingCombo2.GetLBText(rounding2, kept);
    rounding2 = 0;
    int32_t first = rounding1, second = rounding2;
    CBarApp::fillRoundingCombos(sheet->units, roundingCombo1, roundingCombo2, first, second, nullptr, &segment,
                                nullptr);
    rounding2 = 0;
    for (int i = 0; i < roundingCombo2.GetCount(); ++i) {
        CString text;
        roundingCombo2.GetLBText(i, text);
        if (text == kept) {
            rounding2 = i;
            break;
        }
    }
    show();
}

// ---------------------------------------------------------------- picks, menu, keys, showing

void CBarDataPage::pickButton(int id, int code)
{
    // The derived page can still stop the pick here, after the controls were read and before the
    // sheet is told to close.
    if (!takeControls() || !beforePickButton(id)) return;
    // The diameter pick (1312) and the mandrel dialog (1189) run after the page has closed, so the
    // sheet must hold the current steel classes by then.
    if (id == 1312 || id == 1189) steel.getSteelClasses(sheet->steelClass, sheet->steelClass2);
    postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

void CBarDataPage::OnMouseMode(UINT command)
{
    switch (command) {
    case kMenuPointer: preview.setMouseMode(0); break;
    case kMenuPan: preview.setMouseMode(1); break;
    case kMenuZoom: preview.setMouseMode(2); break;
    case kMenuExtents:
        // Zooming to the extents is a single action, so the mouse returns to the pointer mode and
        // no lasting mode is set.
        preview.setMouseMode(0);
        preview.zoomExtents(true);
        break;
    default: break;
    }
}

// Enter in an edit runs its focus-lost check and selects its text, so it neither closes the sheet nor presses
// a button.
void CBarDataPage::afterEdit(HWND edit)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

// Handles Enter in edits and combos and the preview's popup menu before the normal dialog
// processing sees them. TRUE ends the message here; whatever is not handled goes on to the
// property page.
BOOL CBarDataPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        bool handled = true;
        switch (id) {
        case 1063: OnChosenMarkDone(); break;
        case 1052: OnTypedMarkDone(); break;
        case 1190: OnMandrelDone(); break;
        // Only a direct child of the page is offered to the derived class. The edit inside a combo
        // box has the combo as its parent and is left out.
        default: handled = ::GetParent(msg->hwnd) == m_hWnd && enterInOwnEdit(id); break;
        }
        if (handled) {
            afterEdit(msg->hwnd);
            return TRUE;
        }
    }
    if (msg->message == kMsgComboEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == 1094 || id == 1096 || id == 1013) {
            ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, WPARAM(msg->hwnd), TRUE);
            // With TRUE as its last argument, WM_NEXTDLGCTL takes the window handle of the control
            // to focus, not a direction.
            return TRUE;
        }
    }
    if (msg->message == kPopupMenu) {
        auto* menu = reinterpret_cast<CMenu*>(msg->lParam);
        int32_t mode = -1;
        preview.getMouseMode(mode);
        // The tick follows the preview's current mouse mode; an unknown mode gives 0 and leaves
        // the menu alone. The extents command is never ticked, as it is no mode.
        const UINT checked = mode == 0 ? kMenuPointer : mode == 1 ? kMenuPan : mode == 2 ? kMenuZoom : 0;
        if (menu && checked)
            for (UINT command : {kMenuPointer, kMenuPan, kMenuZoom, kMenuExtents})
                menu->CheckMenuItem(command, MF_BYCOMMAND | (command == checked ? MF_CHECKED : MF_UNCHECKED));
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CBarDataPage::OnShowWindow(BOOL showing, UINT status)
{
    // The default handling of the message comes first, so the page's own work starts after it.
    Default();
    (void)status;
    if (showing) onShown();
    else onHidden();
}

void CBarDataPage::initCommonControls(int templateId)
{
    // The library is only looked up, not loaded. If it is not in the process or lacks the
    // function, the dialog keeps the texts of its template.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(m_hWnd, 9, templateId);
    // The five texts are added in the order of the end treatments 0 to 4, because the list index
    // is used directly as the treatment.
    for (int32_t text = 6727; text <= 6731; ++text) endCombo.AddString(LoadDbText(text).c_str());
    endCombo.SetCurSel(endTreatment);
    ::SendDlgItemMessageW(m_hWnd, 1288, BM_SETIMAGE, 1, LPARAM(sheet->icon183));  // 1: an icon
    ::SendDlgItemMessageW(m_hWnd, 1287, BM_SETIMAGE, 1, LPARAM(sheet->icon182));
}

bool CBarDataPage::fillSteelAndRounding()
{
    // The steel list comes first, since it sets the index that groups without a class receive
    // next. Groups with a stored class keep it.
    if (!steel.fillCombos()) return false;
    for (int g = 0; g < 3; ++g)
        if (sheet->groups.steelClass[g] == -1) sheet->groups.steelClass[g] = steelIndex;
    int32_t s1 = 0, s2 = 0;
    const TZDataBar& bar = BarApp().concreteSettings.dataBar;
    // The fill takes pointers to the steps, so it gets copies and the settings stay unchanged.
    double line = bar.RoundingLineSeg, arc = bar.RoundingArcSeg, overall = bar.Rounding;
    CBarApp::fillRoundingCombos(sheet->units, roundingCombo1, roundingCombo2, s1, s2, &line, &arc, &overall);
    for (int g = 0; g < 3; ++g)
        if (sheet->groups.rounding1[g] == -1) sheet->groups.setRounding(g, s1, s2);
    return true;
}

double DecimalOf(const CString& text) { return win::toDouble(text.GetString()); }

// Adds the current standard's suffix to a page's registry key name, so each standard keeps its own
// page state. The result has to fit into 64 characters with its terminator.
std::u16string PageKey(const char16_t* name)
{
    char16_t key[64] = {};
    AppendStandardSuffix(name, key, 64);
    return key;
}

// Runs a pick of the plug-in on the definition record, which is passed by address so that the
// plug-in can work on it directly. A missing function and a zero answer both give false, so the
// caller cannot tell them apart.
bool CallBarPick(void* slot, BarDialogParams& record)
{
    using PickFn = uint8_t (*)(BarDialogParams*);
    return slot && CModule::slotAs<PickFn>(slot)(&record) != 0;
}
