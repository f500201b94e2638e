/*
 * Runs the modal dialog that joins the level list and its picture. The two do not call each other:
 * their messages arrive in PreTranslateMessage, which passes a redraw, a row or a pick to the
 * other side. OK first settles an open edit, then hands the rows to the bar module.
 */
#include "LevelOneDlg.h"

#include <memory>
#include <new>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "LevelDlg.h"

namespace {
constexpr int kHelpTopic = 64;
}  // namespace

CLevel1::CLevel1(LevelDlgParams* record, CWnd* parent) : CDialog(IDD, parent), record(record), list(record, &common) {}

BEGIN_MESSAGE_MAP(CLevel1, CDialog)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

void CLevel1::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, 1054, picture); }

BOOL CLevel1::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    UpdateData(FALSE);
    if (!picture.isGlReady()) {
        CallMsgBoxById(5135, MB_ICONSTOP);
        EndDialog(-1);
        return TRUE;
    }
    // When the dialog is opened again after kMsgLevelEnd the rows are kept, so edits already made
    // are not overwritten by a fresh fill.
    if (!keepRows && (!FillLevelRows(list.rows, list.sixColumns) || !common.bindAll())) {
        EndDialog(-1);
        return TRUE;
    }
    if (!list.subclass(1154, this)) {
        EndDialog(-1);
        return TRUE;
    }
    list.showRows(keepRows);
    picture.showLevels(&list.rows, record ? record->level1 : 0);
    return TRUE;
}

BOOL CLevel1::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case kMsgLevelRedraw: picture.showLevels(&list.rows, record ? record->level1 : 0); return TRUE;
    case kMsgLevelShowRow: picture.selectLevel(static_cast<int32_t>(msg->lParam)); return TRUE;
    case kMsgLevelPicked: list.selectFromPicture(static_cast<int32_t>(msg->lParam)); return TRUE;
    case kMsgLevelEnd:
        keepRows = true;
        EndDialog(static_cast<int>(msg->lParam));
        return TRUE;
    default: return CDialog::PreTranslateMessage(msg);
    }
}

void CLevel1::OnOK()
{
    // A value still being typed is taken first; one that is refused keeps the dialog open with its editor
    // (its message shown once), and nothing is handed over until it is put right or its edit cancelled.
    if (!list.takeOpenEdit()) return;
    MBarArx bar;
    if (!bar.bindAll()) return;
    // The rows are published just for the duration of the SetDataLevel1 call and withdrawn before
    // the dialog closes, so no pointer to them outlives it.
    SetCurrentLevelRows(&list.rows);
    CModule::slotAs<void (*)()>(bar.SetDataLevel1)();
    SetCurrentLevelRows(nullptr);
    EndDialog(1);
}

void CLevel1::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

bool RunLevelOneDialog(CLevel1& dialog)
{
    // Code 134 opens the same object again with its rows; 1 and 2 both count as a normal end, and
    // other codes, such as -1 from a failed start, give false.
    for (;;) {
        const INT_PTR code = dialog.DoModal();
        if (code == 1 || code == 2) return true;
        if (code != 134) return false;
    }
}

bool RunLevelOneDialog(CLevel& level, HWND owner)
{
    std::unique_ptr<CLevel1> dialog(new (std::nothrow) CLevel1(level.record, CWnd::FromHandle(owner)));
    if (!dialog) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return false;
    }
    return RunLevelOneDialog(*dialog);
}
