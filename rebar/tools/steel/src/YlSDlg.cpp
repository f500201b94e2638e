#include "YlSDlg.h"

#include "YlSDocument.h"
#include "YlSFrame.h"

IMPLEMENT_DYNAMIC(YlSDlg, CDialog)
BEGIN_MESSAGE_MAP(YlSDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

YlSDlg::YlSDlg(YlSDocument* document, UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_document(document) {}

BOOL YlSDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* frame = new YlSFrame;
    if (frame->create(this, m_document)) {
        m_frame = frame;
    } else if (frame->GetSafeHwnd()) {
        frame->DestroyWindow();  // the frame deletes itself with its window
    } else {
        delete frame;
    }
    updateOkButton();
    return FALSE;
}

void YlSDlg::OnOK()
{
    if (m_frame) m_frame->saveState();
    EndDialog(IDOK);
}

void YlSDlg::updateOkButton()
{
    YlSHandle* current = m_document ? m_document->getCurrentHandle() : nullptr;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(current && current->getKind() == YlSHandle::kView);
}

void YlSDlg::OnDestroy()
{
    if (YlSFrame* frame = std::exchange(m_frame, nullptr); frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    Default();
}

void YlSDlg::OnSize(UINT, int cx, int)
{
    Default();
    if (!m_frame || !m_frame->GetSafeHwnd()) return;
    CRect rect;
    m_frame->getFrameRect(rect);
    m_frame->MoveWindow(0, 0, cx, rect.Height());
    m_frame->RecalcLayout();
}
