// The bar scheme edit dialog and SumBarEdit's loop. Segment edits and bar data edits are applied apart:
// while one kind waits for Apply the controls of the other are disabled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <new>

#include "AnchorDialog.h"
#include "BarSheet.h"
#include "ConcreteExports.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EditDllApp.h"
#include "SumBarEdit.h"
#include "UiKit.h"
#include "VertexDialog.h"
#include "win/module.h"
#include "win/text.h"

namespace {
constexpr int32_t kSchemeHelpTopic = 134;
// Disabling walks this list, while enabling goes through the groups in enablePropertyControls. An
// id added here must be added there too, or the control stays disabled after a segment edit.
constexpr int kPropertyControls[] = {1012, 1013, 1014, 1020, 1017, 1018, 1019, 1107, 1021, 1038, 1039, 1040,
                                     1023, 1024, 1025, 1026, 1030, 1045, 1044, 1041, 1042, 1043, 1035, 1034};

// The edit plug-in's callbacks: the plug-in is loaded by name for each call and freed after it.
using UpdateParamsFn = uint8_t (*)(BarEditParams*);
using RedrawSummaryFn = uint8_t (*)();
using FillSegmentInfoFn = uint8_t (*)(BarEditParams*);
using ChangeSegFn = uint8_t (*)(int32_t, double, double, double, uint8_t, uint8_t, int32_t);
using RecalcRowFn = void (*)(double, double, double*, double*);
using ValidItemNumberFn = uint8_t (*)(int32_t, uint8_t);
using GetRefPointAndAngleFn = uint8_t (*)(double*, BarEditParams*);

// Keeps the module loaded for as long as the object lives, so a pointer from as() must be called
// before the object goes out of scope. It tests false when the library or the named export cannot
// be found. LoadLibraryW counts references, so a plug-in that is already loaded stays loaded after
// the destructor.
class PlugInCall {
public:
    explicit PlugInCall(const char* name) : module(LoadLibraryW(u"PvReoEdit.orx"))
    {
        if (module) proc = reinterpret_cast<void*>(GetProcAddress(module, name));
    }
    ~PlugInCall()
    {
        if (module) FreeLibrary(module);
    }
    // A copy would free the same module reference twice.
    PlugInCall(const PlugInCall&) = delete;
    PlugInCall& operator=(const PlugInCall&) = delete;

    // The cast checks nothing: Fn has to match the signature of the export named in the
    // constructor.
    template <class Fn>
    Fn as() const
    {
        return reinterpret_cast<Fn>(proc);
    }
    explicit operator bool() const { return proc != nullptr; }

private:
    HMODULE module;
    void* proc = nullptr;
};

double numberOf(const CString& text) { return win::toDouble(text.GetString()); }

CString formattedLength(UnitsAndInputs& units, double value)
{
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

// The common bend diameter of the record, formatted; empty when they differ, there are none or the bends are
// sharp.
CString commonBend(UnitsAndInputs& units, const BarEditParams& r)
{
    if (!r.bendDiameters || !CYlRcEditDllApp::allValuesEqual(r.bendDiameters, r.bendDiameterCount)) return CString();
    return BendDiameterText(units, r.bendDiameters[0]);
}
}  // namespace

BEGIN_MESSAGE_MAP(CSumBarEditDialog, CDialog)
    ON_BN_CLICKED(1034, onEndWith101)
    ON_BN_CLICKED(1035, onEndWith102)
    ON_BN_CLICKED(1033, onEndWith103)
    ON_BN_CLICKED(1036, onEndWith104)
    ON_BN_CLICKED(1024, onEndWith105)
    ON_BN_CLICKED(1038, onEndWith106)
    ON_BN_CLICKED(1107, onDiameterPick)
    ON_BN_CLICKED(1260, onReference)
    ON_BN_CLICKED(1255, onApply)
    ON_BN_CLICKED(1256, onOk)
    ON_BN_CLICKED(1012, onMarkChoice)
    ON_BN_CLICKED(1013, onMarkChoice)
    ON_BN_CLICKED(1014, onMarkChoice)
    ON_BN_CLICKED(1018, onPreviousRange)
    ON_BN_CLICKED(1019, onNextRange)
    ON_BN_CLICKED(1023, onMandrelCheck)
    ON_BN_CLICKED(1045, onFace)
    ON_BN_CLICKED(1044, onFace)
    ON_BN_CLICKED(1041, onRounding)
    ON_BN_CLICKED(9, onHelp)
    ON_CBN_SELENDOK(1021, onDiameter)
    ON_CBN_SELENDOK(1039, onSteel)
    ON_CBN_SELENDOK(1040, onSecondSteel)
    ON_CBN_SELENDOK(1042, onSecondRounding)
    ON_EN_KILLFOCUS(1020, onRangeMarkLeft)
    ON_EN_KILLFOCUS(1017, onNewMarkLeft)
    ON_EN_KILLFOCUS(1025, onMandrelLeft)
END_MESSAGE_MAP()

CSumBarEditDialog::CSumBarEditDialog(BarEditParams* edited, CWnd* parent) : CDialog(IDD, parent), record(edited)
{
    initBarData(*record);
    // Taken after initBarData so that onFace compares the first click with the face the dialog
    // started with.
    lastFaceChoice = faceChoice;
    if (record->bendDiameterCount > 0 && record->itemNumber != -1) mandrelText = commonBend(units, *record);
}

void CSumBarEditDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1260, referenceButton);
    DDX_Control(dx, 1262, firstHint);
    DDX_Control(dx, 1261, secondHint);
    DDX_Control(dx, 1259, segmentList);
    exchangeBarData(dx);
}

BOOL CSumBarEditDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    SetDefID(1256);
    BarEditParams& r = *record;
    // The -1 reaches the default case of RunSumBarEdit, which ends the loop.
    if (!openBarData(r)) {
        EndDialog(-1);
        return TRUE;
    }
    // Without the settings library the dialog runs without the rest of its set-up.
    if (!settings.bindAll()) return TRUE;
    fillRoundings(r);
    applyPermissions(r, false);
    // The order is the column order that fillList writes: row number, length, angle, x, y.
    // readList and changeRow address the same columns by index, so all of them must change
    // together.
    const int32_t headers[] = {5814, 5811, 5815, 5816, 5817};
    for (int i = 0; i < 5; ++i)
        segmentList.InsertColumn(i, EditDbString(headers[i], 199).GetString(), i == 0 ? LVCFMT_LEFT : LVCFMT_CENTER, 80);
    segmentList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    segmentList.owner = this;
    // An edit or a pending one of the last showing went with its window.
    segmentList.editing = segmentList.pending = false;
    segmentList.timerId = 0;
    fillList();
    // Segments can be edited only after a reference point was picked; schemeReference sets the
    // flag between two showings.
    segmentList.EnableWindow(referencePicked ? TRUE : FALSE);
    if (referencePicked) {
        secondHint.ShowWindow(SW_HIDE);
        firstHint.ShowWindow(SW_HIDE);
    }
    // The dialog object outlives its window, so an edit still waiting for Apply is known from
    // these flags and the new controls are disabled to match.
    if (!propertiesEnabled) {
        enablePropertyControls(false);
    } else if (!segmentListEnabled) {
        segmentList.EnableWindow(FALSE);
        referenceButton.EnableWindow(FALSE);
    }
    // The baseline for finding edits is read back from the list texts, not from the record, so
    // both sides of the later comparison carry the same rounding. After a reference pick the old
    // baseline is kept and only shifted.
    if (rebasePending)
        rebaseSavedAngles();
    else
        readList(savedLengths, savedAngles);
    if (!r.baseCoefficientKnown) EnableControls(*this, {1266, 1265}, false);
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- the segment list

void CSumBarEditDialog::fillList()
{
    segmentList.DeleteAllItems();
    const BarEditParams& r = *record;
    for (int32_t i = 0; r.segmentInfo && i < r.segmentInfoCount; ++i) {
        const SegmentInfo& e = r.segmentInfo[i];
        segmentList.InsertItem(i, win::intToText(i + 1).c_str());
        const double lengths[] = {e.length, e.x, e.y};
        const int columns[] = {1, 3, 4};
        for (int k = 0; k < 3; ++k) {
            // Works on a copy because the unit calls take the value by pointer, and the record
            // must keep its own number.
            double v = lengths[k];
            char16_t buffer[401] = {};
            units.rozmerProUlozeni(nullptr, &v);
            units.rozmerProNacteni(&v, buffer, -1, 0);
            segmentList.SetItemText(i, columns[k], buffer);
        }
        char16_t angle[401] = {};
        units.formatujDouble(angle, e.angle, 3);
        segmentList.SetItemText(i, 2, angle);
    }
    // Rebuilding the rows loses the selection, so the first row gets it again.
    segmentList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSumBarEditDialog::readList(std::vector<double>& lengths, std::vector<double>& angles)
{
    lengths.clear();
    angles.clear();
    for (int i = 0, n = segmentList.GetItemCount(); i < n; ++i) {
        lengths.push_back(numberOf(segmentList.GetItemText(i, 1)));
        angles.push_back(numberOf(segmentList.GetItemText(i, 2)));
    }
}

// Moves the angle baseline by whatever the reference pick changed. An angle of 30 before the pick
// and 45 after it raises a saved 30 to 45, so applySegmentEdits does not take the turn for a
// user's edit. The three lists may differ in length, hence the triple bound.
void CSumBarEditDialog::rebaseSavedAngles()
{
    std::vector<double> lengths, angles;
    readList(lengths, angles);
    for (size_t i = 0; i < anglesBeforePick.size() && i < angles.size() && i < savedAngles.size(); ++i)
        if (angles[i] != anglesBeforePick[i]) savedAngles[i] += angles[i] - anglesBeforePick[i];
    rebasePending = false;
}

// ---------------------------------------------------------------- the two pending states

void CSumBarEditDialog::enablePropertyControls(bool on)
{
    if (!on) {
        for (int id : kPropertyControls) EnableControls(*this, {id}, false);
        return;
    }
    EnableControls(*this, {1012, 1013, 1014, 1020, 1017, 1018, 1019}, true);
    // Runs after the whole group was enabled, as enabling it later would undo what the rule sets
    // for the chosen mark option.
    ApplyMarkChoiceRule(*this, IsDlgButtonChecked(1012) ? 0 : IsDlgButtonChecked(1013) ? 1 : 2, numbering.mode);
    EnableControls(*this, {1107, 1021, 1038, 1039, 1040, 1023}, true);
    // The button follows its check box and must not come back enabled while the box is clear.
    EnableControls(*this, {1024}, IsDlgButtonChecked(1023) != 0);
    EnableControls(*this, {1025, 1026, 1030, 1045, 1044, 1041, 1042, 1043, 1035, 1034}, true);
}

// A false propertiesEnabled is the sign that segment edits are waiting; apply reads it, and
// applySegmentEdits sets it back.
void CSumBarEditDialog::onSegmentCellEdited()
{
    enablePropertyControls(false);
    propertiesEnabled = false;
}

void CSumBarEditDialog::startPropertyEdit()
{
    // A pending segment edit is applied first: the two never wait together.
    if (!propertiesEnabled) return;
    segmentList.EnableWindow(FALSE);
    referenceButton.EnableWindow(FALSE);
    segmentListEnabled = false;
}

// As in OnInitDialog, the list opens only when a reference was picked, even though the pending
// state is over.
void CSumBarEditDialog::endPropertyEdit()
{
    if (referencePicked) segmentList.EnableWindow(TRUE);
    referenceButton.EnableWindow(TRUE);
    segmentListEnabled = true;
}

// Each flag that is false names the kind of edit waiting. With both true there is nothing to
// apply.
void CSumBarEditDialog::apply()
{
    if (!propertiesEnabled)
        applySegmentEdits();
    else if (!segmentListEnabled)
        applyPropertyEdits();
}

// Recalculates x and y of the row in the list, then passes the change to the plug-in. Returns true
// only if ChangeSeg was found and accepted it; the texts written here are replaced by the record's
// values when fillList runs.
bool CSumBarEditDialog::changeRow(int32_t row, double length, double angle, double oldLength, bool angleFlag,
                                  bool notFirst, int32_t previous)
{
    {
        PlugInCall recalc("RecalcRow");
        if (recalc) {
            double x = numberOf(segmentList.GetItemText(row, 3)), y = numberOf(segmentList.GetItemText(row, 4));
            // Only the quantity that changed is passed, the other is zero; x and y go in as shown
            // and come back updated.
            recalc.as<RecalcRowFn>()(angleFlag ? 0 : length, angleFlag ? angle : 0, &x, &y);
            char buffer[64] = {};
            std::snprintf(buffer, sizeof buffer, "%f", x);
            segmentList.SetItemText(row, 3, win::utf8ToUtf16(buffer).c_str());
            std::snprintf(buffer, sizeof buffer, "%f", y);
            segmentList.SetItemText(row, 4, win::utf8ToUtf16(buffer).c_str());
        }
    }
    PlugInCall change("ChangeSeg");
    return change && change.as<ChangeSegFn>()(row, length, angle, oldLength, angleFlag, notFirst, previous) != 0;
}

void CSumBarEditDialog::applySegmentEdits()
{
    std::vector<double> lengths, angles;
    readList(lengths, angles);
    // Length changes are chained: each call gets the row of the length change before it. If rows 1
    // and 3 changed, row 1 is sent with notFirst false and previous -1, row 3 with notFirst true
    // and previous 1.
    int32_t k = -1, previous = -1;
    bool notFirst = false;
    for (size_t j = 0; j < lengths.size() && j < savedLengths.size() && j < savedAngles.size(); ++j) {
        const auto row = static_cast<int32_t>(j);
        if (std::fabs(lengths[j] - savedLengths[j]) > 1e-5) {
            if (++k > 0) notFirst = true;
            // The baseline moves only when the plug-in took the change.
            if (changeRow(row, lengths[j], 0, savedLengths[j], false, notFirst, previous)) savedLengths[j] = lengths[j];
            previous = row;
        }
        if (std::fabs(angles[j] - savedAngles[j]) > 1e-5) {
            // Must follow the length step: savedLengths already holds the new length if that was
            // accepted, so the angle change is sent with the current one.
            if (changeRow(row, 0, angles[j], savedLengths[j], true, false, -1)) savedAngles[j] = angles[j];
        }
    }
    if (PlugInCall redraw("RedrawSummary"); redraw) redraw.as<RedrawSummaryFn>()();
    // Refreshes the segment data in the record, which fillList shows next; the other order would
    // display the old segments.
    if (PlugInCall fill("FillSegmentInfo"); fill) fill.as<FillSegmentInfoFn>()(record);
    fillList();
    enablePropertyControls(true);
    propertiesEnabled = true;
}

void CSumBarEditDialog::applyPropertyEdits()
{
    // UpdateParams works from the record, so the control values have to be written there first.
    writeBarData(*record, secondSteelIndex);
    bool done = false;
    if (PlugInCall update("UpdateParams"); update) done = update.as<UpdateParamsFn>()(record) != 0;
    if (done) {
        if (PlugInCall redraw("RedrawSummary"); redraw) redraw.as<RedrawSummaryFn>()();
        if (PlugInCall fill("FillSegmentInfo"); fill) done = fill.as<FillSegmentInfoFn>()(record) != 0;
    }
    // On failure the edit stays pending: the segment list remains disabled and another Apply tries
    // again.
    if (!done) return;
    fillList();
    endPropertyEdit();
}

// ---------------------------------------------------------------- buttons

void CSumBarEditDialog::endWith(int32_t code)
{
    // The window is destroyed between two showings. Reading the controls into members first lets
    // the next DoModal show what was typed.
    if (!UpdateData(TRUE)) return;
    EndDialog(code);
}

void CSumBarEditDialog::onEndWith101() { endWith(101); }
void CSumBarEditDialog::onEndWith102() { endWith(102); }
void CSumBarEditDialog::onEndWith103() { endWith(103); }
void CSumBarEditDialog::onEndWith104() { endWith(104); }
void CSumBarEditDialog::onEndWith105() { endWith(105); }
void CSumBarEditDialog::onEndWith106() { endWith(106); }

void CSumBarEditDialog::onDiameterPick()
{
    if (!takeForDiameterPick(*record)) return;
    // Marks a property edit as pending, so the next showing opens with the segment list disabled
    // and Apply writes the properties.
    segmentListEnabled = false;
    EndDialog(143);
}

void CSumBarEditDialog::onReference()
{
    std::vector<double> lengths;
    // Keeps the angles as shown before the pick, for rebaseSavedAngles in the next showing. The
    // lengths are read only because readList returns both.
    readList(lengths, anglesBeforePick);
    EndDialog(147);
}

void CSumBarEditDialog::onApply() { apply(); }

// The framework's own OK command takes the same path as button 1256 instead of closing the dialog
// directly.
void CSumBarEditDialog::OnOK() { onOk(); }

void CSumBarEditDialog::onOk()
{
    // Closes an open cell editor before apply reads the list texts; otherwise the last typed cell
    // could be missed.
    segmentList.commitEdit();
    if (!UpdateData(TRUE)) return;
    apply();
    UpdateData(TRUE);
    writeBarData(*record, secondSteelIndex);
    PlugInCall valid("ValidItemNumber");
    // The number checked is the one just written to the record. A refusal leaves the dialog open.
    if (!valid || valid.as<ValidItemNumberFn>()(record->itemNumber, 0)) EndDialog(37);
}

void CSumBarEditDialog::onMarkChoice() { markChoiceClicked(); }

void CSumBarEditDialog::onPreviousRange() { stepRange(false); }
void CSumBarEditDialog::onNextRange() { stepRange(true); }

void CSumBarEditDialog::onMandrelCheck()
{
    if (!UpdateData(TRUE)) return;
    EnableControls(*this, {1024, 1025}, mandrelCheck == 1);
}

void CSumBarEditDialog::onFace()
{
    UpdateData(TRUE);
    // A click on the face already chosen changes nothing and must not lock the segment list.
    if (!axisRadio.IsWindowEnabled() || faceChoice == lastFaceChoice) return;
    lastFaceChoice = faceChoice;
    startPropertyEdit();
}

void CSumBarEditDialog::setAllBends(double value)
{
    for (int32_t i = 0; record->bendDiameters && i < record->bendDiameterCount; ++i) record->bendDiameters[i] = value;
}

// An empty text can stand for bends that differ, so it stays empty and the individual bend values
// are kept. Otherwise the bends receive the number read back from the formatted text, which keeps
// them equal to what is shown.
void CSumBarEditDialog::mandrelFromSettings()
{
    const double x = steel.getDiameter();
    if (x != 0 && !mandrelText.IsEmpty()) {
        FormatBendDiameter(record->definitionKind, x, mandrelText);
        setAllBends(numberOf(mandrelText));
    } else {
        mandrelText.Empty();
    }
}

void CSumBarEditDialog::onDiameter()
{
    // Taken before UpdateData overwrites the index, as only a real change of diameter clears
    // keepRowSpacing.
    const int32_t old = diameterIndex;
    if (!UpdateData(TRUE)) return;
    if (mandrelCheck == 1) mandrelFromSettings();
    if (diameterIndex != old) record->keepRowSpacing = 0;
    UpdateData(FALSE);
}

void CSumBarEditDialog::onSteel()
{
    const int32_t old = steelIndex;
    if (!UpdateData(TRUE)) return;
    // Measured after UpdateData, so the comparison below catches only a diameter that
    // onSteelChanged itself replaced, for which the mandrel must be worked out again.
    const double before = steel.getDiameter();
    steel.onSteelChanged(1);
    if (steelIndex != old) record->keepRowSpacing = 0;
    UpdateData(FALSE);
    if (steel.getDiameter() != before && mandrelCheck == 1) {
        mandrelFromSettings();
        UpdateData(FALSE);
    }
}

void CSumBarEditDialog::onSecondSteel()
{
    const int32_t old = secondSteelIndex;
    if (!UpdateData(TRUE)) return;
    const double before = steel.getDiameter();
    steel.onSteelChanged(0);
    if (mandrelCheck == 1) mandrelFromSettings();
    if (secondSteelIndex != old) record->keepRowSpacing = 0;
    UpdateData(FALSE);
    if (steel.getDiameter() != before && mandrelCheck == 1) {
        mandrelFromSettings();
        UpdateData(FALSE);
    }
}

void CSumBarEditDialog::onSecondRounding() { secondRoundingChanged(*record); }

void CSumBarEditDialog::onRounding()
{
    if (roundingDialog(*record)) startPropertyEdit();
}

void CSumBarEditDialog::onHelp() { ShowHelpTopic(m_hWnd, kSchemeHelpTopic); }

BOOL CSumBarEditDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgComboClosed) {
        const HWND from = msg->hwnd;
        // Closing one of these lists counts as an edit even if the selection stayed the same. The
        // null test matters because GetSafeHwnd is also null for a list without a window, and the
        // two would match.
        if (from && (from == diameterList.GetSafeHwnd() || from == secondRoundingList.GetSafeHwnd() ||
                     from == firstRoundingList.GetSafeHwnd()))
            startPropertyEdit();
    }
    if (enterInEdit(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CSumBarEditDialog::onRangeMarkLeft() { checkRangeMark(); }
void CSumBarEditDialog::onNewMarkLeft() { checkNewMark(); }
void CSumBarEditDialog::onMandrelLeft() { checkMandrel(); }

// ---------------------------------------------------------------- SumBarEdit's steps

namespace {

bool schemeVertexStep(CSumBarEditDialog& dialog, BarEditParams& r, CWnd* parent)
{
    // Bends counted without their values would be written back through nothing.
    if (r.bendDiameterCount > 0 && !r.bendDiameters) return false;
    std::unique_ptr<double[]> copy;
    // A negative count would turn into a huge unsigned one: -1 would become 4294967295.
    const auto count = static_cast<uint32_t>(std::max(r.bendDiameterCount, 0));
    const int32_t code = BarVertexStep(r, r.bendDiameters, count, true, parent, copy);
    // The record takes over the bends only on code 1; with another code its values are not
    // overwritten here.
    if (code == 1) {
        std::copy(copy.get(), copy.get() + count, r.bendDiameters);
        dialog.mandrelText = commonBend(dialog.units, r);
        dialog.segmentListEnabled = false;
    }
    return code != -1;
}

void schemeMandrelPick(CSumBarEditDialog& dialog)
{
    const std::u16string prompt = u"\n" + LoadDbText(5143);
    double value = numberOf(dialog.mandrelText);
    double scale = 1.0;
    const double offered = value;
    if (dialog.units.tzGetDistScale(&value, &scale, prompt.c_str(), nullptr, offered) != 5100) {
        // An empty text (bends that differ) would come back as a mandrel of 0.
        if (dialog.mandrelText.IsEmpty()) return;
        // The call received value by pointer, so the number offered is restored before it is
        // formatted again.
        value = offered;
    }
    dialog.mandrelText = formattedLength(dialog.units, value);
}

void schemeReference(CSumBarEditDialog& dialog, BarEditParams& r)
{
    PlugInCall reference("GetRefPointAndAngle");
    double angle = 0;
    // Both flags are set only on success: one opens the segment list at the next showing, the
    // other makes it shift the saved angles. A failed pick leaves the dialog as it was.
    if (reference && reference.as<GetRefPointAndAngleFn>()(&angle, &r)) dialog.referencePicked = dialog.rebasePending = true;
}

}  // namespace

// Shows the same dialog object again and again, running one step between showings according to the
// code it closed with. Typed values and pending flags survive in its members. Codes 2 and 37 end
// the loop, and a step that fails or throws ends it with the code of that step.
int32_t RunSumBarEdit(CSumBarEditDialog& dialog, BarEditParams& r, CWnd* parent)
{
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        switch (code) {
        case 2:
        case 37: return code;
        case 101: {
            bool accepted = false;
            try {
                if (!BarAnchorageStep(dialog.units, r, parent, accepted)) return code;
            } catch (...) {
                return code;
            }
            // Accepted anchorage data still waits for Apply, so the dialog returns in the pending
            // property state.
            if (accepted) dialog.segmentListEnabled = false;
            break;
        }
        case 102:
            try {
                if (!schemeVertexStep(dialog, r, parent)) return code;
            } catch (...) {
                return code;
            }
            break;
        case 103:
            if (!BarSegmentStep(r)) return code;
            break;
        case 105: schemeMandrelPick(dialog); break;
        case 106: dialog.pickSteel(r); break;
        case 143: dialog.pickDiameter(r); break;
        case 147: schemeReference(dialog, r); break;
        default: return -1;
        }
    }
}
