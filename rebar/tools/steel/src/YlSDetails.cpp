/*
 * Shows the current item as three labelled lines in a disabled edit control. OnCreate takes the
 * host node from the creation data, OnUpdate rebuilds the text through it, and OnDestroy releases
 * it.
 */
#include "YlSDetails.h"

#include "SteelShared.h"
#include "YlSDlg.h"
#include "YlSDocument.h"

IMPLEMENT_DYNCREATE(YlSDetails, CEditView)
BEGIN_MESSAGE_MAP(YlSDetails, CEditView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int YlSDetails::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    m_host.node = tzMFC::nodeOf(cs);
    if (!GetSafeHwnd() || !m_host.node) return 0;
    if (YlSDlg* dialog = m_host.profileDialog()) SetFont(dialog->GetFont(), TRUE);
    // Read, never edited or focused.
    ModifyStyle(WS_VSCROLL | WS_HSCROLL, ES_WANTRETURN);
    EnableWindow(FALSE);
    return 0;
}

void YlSDetails::OnDestroy()
{
    Default();
    m_host.release();
}

// Gives lines of the form "label : value" with no break after the last. Without a current item the
// result is empty, which clears the control in OnUpdate.
std::u16string YlSDetails::detailsText(YlSDocument* document)
{
    YlSHandle* current = document ? document->getCurrentHandle() : nullptr;
    YlSHandleItem* item = current ? current->getItem() : nullptr;
    if (!item) return {};
    std::u16string text;
    // Text numbers matched by position to columns 0 to 2.
    const int32_t labels[3] = {339, 340, 342};
    for (int32_t line = 0; line < 3; ++line) {
        OdString label;
        if (line) text += u"\r\n";
        text += LoadSteelText(label, labels[line]);
        text += u" : ";
        text += getColumnText(item, line);
    }
    return text;
}

void YlSDetails::OnUpdate(CView* sender, LPARAM, CObject*)
{
    // An update this view sent itself needs no refresh.
    if (sender == this) return;
    YlSDocument* document = m_host.document();
    if (!document) return;
    SetWindowText(detailsText(document).c_str());
}
