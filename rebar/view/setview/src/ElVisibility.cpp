#include "ElVisibility.h"

#include "ContextHelp.h"
#include "SetViewFrame.h"

CElVisibility::CElVisibility(bool thirdChoice, CWnd* parent)
    : CDialog(IDD, parent), m_thirdChoice(thirdChoice), m_icon(LoadSetViewIcon())
{
}

void CElVisibility::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kThirdButton, m_third);
}

BEGIN_MESSAGE_MAP(CElVisibility, CDialog)
    ON_BN_CLICKED(CElVisibility::kThirdButton, onThird)
    ON_BN_CLICKED(CElVisibility::kHelpButton, onHelp)
END_MESSAGE_MAP()

BOOL CElVisibility::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareSetViewDialog(*this, IDD, m_icon);
    SetWindowText(SetViewText(5101).c_str());
    if (m_thirdChoice) {
        m_third.ShowWindow(SW_SHOW);
    } else {
        // The template keeps the third button hidden left of OK: OK takes its place as well.
        CRect third, ok;
        m_third.GetWindowRect(&third);
        m_ok.GetWindowRect(&ok);
        ScreenToClient(&third);
        ScreenToClient(&ok);
        m_ok.SetWindowPos(nullptr, third.left, ok.top, ok.right - third.left, ok.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CElVisibility::onThird() { EndDialog(kThirdChoice); }

// The viewer is called even without a path: it shows its own failure.
void CElVisibility::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
