/*
 * Runs the profile dialog around a document that outlives it. Opening copies the document's
 * settings into the controls and builds the frame that holds the views; OK writes the state back
 * before the window closes, and Cancel leaves the document's stored state as it was.
 */
#include "YlSDlg.h"

#include "SteelShared.h"
#include "YlSDocument.h"
#include "YlSFrame.h"
#include "ui/sysmetrics.h"

namespace {
constexpr UINT kRepeatInsert = 116;
constexpr UINT kRepeatDialog = 117;
constexpr UINT kProfileDialogId = 101;
constexpr int32_t kDialogIcon = 200;
}  // namespace

IMPLEMENT_DYNAMIC(YlSDlg, CDialog)
BEGIN_MESSAGE_MAP(YlSDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(122, OnIgnoredCommand)
    ON_COMMAND(57670, OnIgnoredCommand)
END_MESSAGE_MAP()

YlSDlg::YlSDlg(YlSDocument* document, UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_document(document) {}

BOOL YlSDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateSteelDialog(GetSafeHwnd(), kProfileDialogId);
    if (HICON icon = loadSteelIcon(kDialogIcon)) SetIcon(icon, FALSE);
    // Comes before the frame is created; a resize caused here finds m_frame null and OnSize leaves
    // the layout alone.
    restoreState();
    auto* frame = new YlSFrame;
    if (frame->create(this, m_document)) {
        m_frame = frame;
    } else if (frame->GetSafeHwnd()) {
        frame->DestroyWindow();  // the frame deletes itself with its window
    } else {
        delete frame;
    }
    updateOkButton();
    // FALSE tells Windows not to set the focus to the default control.
    return FALSE;
}

void YlSDlg::OnOK()
{
    // Must precede EndDialog, while the controls and the frame can still be read.
    saveState();
    EndDialog(IDOK);
}

// Nothing of this showing is kept.
void YlSDlg::OnCancel() { EndDialog(IDCANCEL); }

void YlSDlg::restoreState()
{
    if (!m_document) return;
    CheckDlgButton(kRepeatInsert, m_document->settings.repeatInsert ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kRepeatDialog, m_document->settings.repeatDlg ? BST_CHECKED : BST_UNCHECKED);
    // Left, top, right, bottom: 100, 100, 900, 700 opens at 800 x 600. A rectangle below the
    // system's minimum size, such as all zeros, is ignored and the template's placement stays.
    const int32_t* r = m_document->windowRect;
    if (r[2] - r[0] >= GetSystemMetrics(SM_CXMIN) && r[3] - r[1] >= GetSystemMetrics(SM_CYMIN))
        MoveWindow(r[0], r[1], r[2] - r[0], r[3] - r[1], TRUE);
}

void YlSDlg::saveState()
{
    if (m_frame) m_frame->saveState();
    if (!m_document) return;
    m_document->settings.repeatInsert = IsDlgButtonChecked(kRepeatInsert) == BST_CHECKED ? 1 : 0;
    m_document->settings.repeatDlg = IsDlgButtonChecked(kRepeatDialog) == BST_CHECKED ? 1 : 0;
    CRect rect;
    GetWindowRect(&rect);
    m_document->windowRect[0] = rect.left;
    m_document->windowRect[1] = rect.top;
    m_document->windowRect[2] = rect.right;
    m_document->windowRect[3] = rect.bottom;
}

// OK is available only while a view is current, not for a handle of another kind or with no
// document.
void YlSDlg::updateOkButton()
{
    YlSHandle* current = m_document ? m_document->getCurrentHandle() : nullptr;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(current && current->getKind() == YlSHandle::kView);
}

void YlSDlg::OnDestroy()
{
    // m_frame is emptied before the window goes, so a message arriving during the destruction does
    // not reach a dying frame.
    if (YlSFrame* frame = std::exchange(m_frame, nullptr); frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    Default();
}

void YlSDlg::OnSize(UINT, int cx, int)
{
    Default();
    if (!m_frame || !m_frame->GetSafeHwnd()) return;
    CRect rect;
    m_frame->getFrameRect(rect);
    // Only the width follows the dialog; the frame stays at the top left and keeps the height from
    // getFrameRect.
    m_frame->MoveWindow(0, 0, cx, rect.Height());
    m_frame->RecalcLayout();
}
