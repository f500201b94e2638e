/*
 * Lets the user choose the kind of a bar's anchorage and which ends have it, and turn the
 * anchorages in a preview. RunAnchorDialog shows one dialog object repeatedly: the define button
 * ends the modal run with 101, defineAnchor runs the bar module's definition dialog on the member
 * `working`, and the loop opens the window again. The choices are therefore kept in members, which
 * outlast each window. The caller's record is written only at the end of OnOK, so cancelling
 * leaves it unchanged.
 */
#include "AnchorDialog.h"

#include "CModule.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "GLLines.h"

namespace {
constexpr int kAnchorHelpTopic = 58;
// The list holds texts 6727 to 6731 as rows 0 to 4, so 4 is both the record's value and the last
// row.
constexpr int32_t kNoAnchor = 4;
constexpr int32_t kDefineAnchor = 101;

using BarAnchorDlgFn = int32_t (*)(HWND, double, uint8_t, BarAnchorParams*, double, uint8_t);

// The lengths and values of an anchorage kind, as the definition dialog sets them.
void copyValues(const BarAnchorParams& from, BarAnchorParams& to)
{
    to.anchorAngle = from.anchorAngle;
    to.anchorLength = from.anchorLength;
    to.anchorLengthFactor = from.anchorLengthFactor;
    to.anchorBendValue = from.anchorBendValue;
}
}  // namespace

CChangeKU::CChangeKU(BarAnchorParams* record, void* objectId, double diameter, CWnd* parent)
    : CDialog(IDD, parent), objectId(objectId), diameter(diameter), record(record)
{
    // anchorEnds is a mask, bit 0 for the start and bit 1 for the end: 2 gives startCheck 0 and
    // endCheck 1. For kind 4 the mask is not read.
    if (record->anchorChoice != kNoAnchor) {
        startCheck = record->anchorEnds & 1;
        endCheck = (record->anchorEnds >> 1) & 1;
        kindIndex = record->anchorChoice;
    }
    preview.setAngles(record->startAnchorAngle, record->endAnchorAngle);
}

void CChangeKU::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1054, preview);
    DDX_Control(dx, 1055, kindList);
    DDX_Check(dx, 1057, startCheck);
    DDX_Check(dx, 1058, endCheck);
    DDX_CBIndex(dx, 1055, kindIndex);
}

BEGIN_MESSAGE_MAP(CChangeKU, CDialog)
    ON_BN_CLICKED(1057, onChoice)
    ON_BN_CLICKED(1058, onChoice)
    ON_CBN_SELENDOK(1055, onChoice)
    ON_BN_CLICKED(1056, onDefine)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CChangeKU::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    // EndDialog only marks the dialog as ending, so each failure must return at once. The -1
    // becomes DoModal's result and stops the loop in RunAnchorDialog.
    if (!preview.isGlReady()) {
        CallMsgBoxById(5135, MB_ICONSTOP);
        EndDialog(-1);
        return TRUE;
    }
    if (!preview.loadBar(objectId)) {
        EndDialog(-1);
        return TRUE;
    }
    kindList.ResetContent();
    for (int32_t text = 6727; text <= 6731; ++text) kindList.AddString(EditDbString(text).GetString());
    kindList.SetCurSel(kindIndex);
    // anchorFlagB fixes the kind, while anchorFlagA, read again in showState, fixes the two end
    // checks.
    if (record->anchorFlagB) kindList.EnableWindow(FALSE);
    preview.setLocked(record->anchorFlagA);
    showState();
    UpdateData(FALSE);
    return TRUE;
}

// The arrows of the anchored ends, and what can be chosen for the kind.
void CChangeKU::showState()
{
    const bool none = kindIndex == kNoAnchor || kindIndex == -1;
    // The arrows use the same mask as anchorEnds: both ends checked give 1 + 2 = 3.
    preview.showArrows(none ? 0 : (startCheck == 1 ? 1 : 0) + (endCheck == 1 ? 2 : 0));
    const bool endsOpen = !none && !record->anchorFlagA;
    for (int id : {1057, 1058})
        if (HWND check = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(check, endsOpen);
    if (HWND define = ::GetDlgItem(m_hWnd, 1056)) ::EnableWindow(define, !none);
}

void CChangeKU::onChoice()
{
    if (!UpdateData(TRUE)) return;
    showState();
    UpdateData(FALSE);
}

void CChangeKU::onDefine()
{
    if (!UpdateData(TRUE)) return;
    // Turns made so far survive the reopening.
    double start = 0, end = 0;
    preview.getAngles(start, end);
    preview.setAngles(start, end);
    EndDialog(kDefineAnchor);
}

void CChangeKU::onHelp() { ShowHelpTopic(m_hWnd, kAnchorHelpTopic); }

bool CChangeKU::defineAnchor(CWnd* parent)
{
    working.anchorChoice = kindIndex;
    // The record's own kind starts from the record's values, any other kind from what `working`
    // already holds.
    if (kindIndex == record->anchorChoice) {
        working.anchorFlagB = record->anchorFlagB;
        copyValues(*record, working);
    }
    MBarDll bar;
    if (!bar.bindAnchorDlg()) return false;
    const int32_t result = CModule::slotAs<BarAnchorDlgFn>(bar.AnchorDlg)(parent ? parent->GetSafeHwnd() : nullptr,
                                                                         diameter, working.anchorFlagB, &working,
                                                                         1.0, 1);
    // -1 fails the whole run. 1 marks the values as defined, which OnOK looks for; another result
    // just reopens the dialog.
    if (result == -1) return false;
    if (result == 1) working.anchorFlagC = true;
    return true;
}

void CChangeKU::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Worked out on a copy: a step that fails leaves the caller's record as it was.
    BarAnchorParams out = *record;
    double start = 0, end = 0;
    preview.getAngles(start, end);
    if (start != out.startAnchorAngle || end != out.endAnchorAngle) {
        out.anchorFlagC = true;
        out.startAnchorAngle = start;
        out.endAnchorAngle = end;
    }
    const int32_t ends = (startCheck == 1 ? 1 : 0) + (endCheck == 1 ? 2 : 0);
    // Defined values count only for the kind they were made for: define kind 1, then choose kind
    // 2, and they are passed over.
    const bool defined = working.anchorFlagC && working.anchorChoice == kindIndex;
    if (kindIndex == out.anchorChoice) {
        out.anchorEnds = ends;
        // An unchanged kind with neither end checked is stored as kind 4 with mask 0.
        if (ends == 0)
            out.anchorChoice = kNoAnchor;
        else if (defined)
            copyValues(working, out);
    } else {
        out.anchorChoice = kindIndex;
        out.anchorFlagC = true;
        out.anchorEnds = kindIndex == kNoAnchor ? 0 : ends;
        if (kindIndex != kNoAnchor && defined) {
            copyValues(working, out);
        } else if (kindIndex != kNoAnchor) {
            // Without a window the definition dialog shows nothing and gives the kind's defaults.
            MBarDll bar;
            // Returning before CDialog::OnOK keeps the dialog open and the record unwritten.
            if (!bar.bindAnchorDlg()) return;
            CModule::slotAs<BarAnchorDlgFn>(bar.AnchorDlg)(nullptr, diameter, 0, &out, 1.0, 1);
        }
    }
    *record = out;
    CDialog::OnOK();
}

// Gives 1, 2 or -1 as the dialog ended, or 101 when the definition step failed. After an exception
// it gives the result of the last completed run, -1 if there was none.
int32_t RunAnchorDialog(CChangeKU& dialog, CWnd* parent)
{
    int32_t result = -1;
    try {
        for (;;) {
            result = static_cast<int32_t>(dialog.DoModal());
            if (result == 1 || result == 2 || result == -1) return result;
            if (result == kDefineAnchor && !dialog.defineAnchor(parent)) return kDefineAnchor;
        }
    } catch (...) {
        return result;
    }
}
