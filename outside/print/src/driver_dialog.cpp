// The stand-in printer driver's property dialog, from the print library's own resources.
#include "driver_dialog.h"

#include "ui/afx.h"
#include "ui/controls.h"

namespace winspool {
namespace {

// Lets the user edit a printer's copies, orientation and paper in a modal dialog.
// promptDriverSettings gives the dialog a working copy of the settings; OnInitDialog fills the
// controls from it and OnOK writes them back to it. The caller's settings change only when the
// dialog ends with IDOK.
enum { kTemplate = 2000, kCopies = 2001, kPortrait = 2002, kLandscape = 2003, kPaper = 2004 };

class DriverDialog : public CDialog {
public:
    DriverDialog(HWND owner, const Printer& printer, DEVMODEW& settings)
        : CDialog(kTemplate, CWnd::FromHandle(owner)), m_printer(printer), m_settings(settings)
    {
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText((m_printer.name + u" Properties").c_str());
        SetDlgItemInt(kCopies, m_settings.dmCopies > 0 ? m_settings.dmCopies : 1, FALSE);
        CheckRadioButton(kPortrait, kLandscape, m_settings.dmOrientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
        auto* papers = static_cast<CComboBox*>(GetDlgItem(kPaper));
        for (const Paper& paper : m_printer.papers) {
            if (paper.nameOnly) continue;
            const int i = papers->AddString(paper.name.c_str());
            // The unsigned cast prevents sign extension: paper -1 is stored as 65535, and OnOK's
            // casts turn it back into -1.
            papers->SetItemData(i, static_cast<DWORD_PTR>(static_cast<uint16_t>(paper.number)));
            if (paper.number == m_settings.dmPaperSize) papers->SetCurSel(i);
        }
        return TRUE;
    }
    void OnOK() override
    {
        BOOL valid = FALSE;
        const UINT copies = GetDlgItemInt(kCopies, &valid, FALSE);
        // Checked before anything is written; returning without the base OnOK keeps the dialog
        // open. The upper limit also fits the signed 16-bit dmCopies.
        if (!valid || copies < 1 || copies > 9999) {
            MessageBox(u"Enter a number of copies from 1 to 9999.", nullptr, MB_OK | MB_ICONWARNING);
            return;
        }
        m_settings.dmCopies = static_cast<int16_t>(copies);
        m_settings.dmOrientation = IsDlgButtonChecked(kLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        auto* papers = static_cast<CComboBox*>(GetDlgItem(kPaper));
        // With no selection, as when the current paper is not listed, the paper number stays as it
        // was.
        if (papers->GetCurSel() >= 0)
            m_settings.dmPaperSize = static_cast<int16_t>(static_cast<uint16_t>(papers->GetItemData(papers->GetCurSel())));
        m_settings.dmFields |= DM_COPIES | DM_ORIENTATION | DM_PAPERSIZE;
        CDialog::OnOK();
    }

private:
    const Printer& m_printer;
    DEVMODEW& m_settings;
};

}  // namespace

int promptDriverSettings(HWND owner, const Printer& printer, DEVMODEW& settings)
{
    // The template is the print library's own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Copies the public part only; private bytes that follow it in the caller's image are neither
    // shown nor changed.
    DEVMODEW edited = settings;
    DriverDialog dialog(owner, printer, edited);
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    settings = edited;
    return IDOK;
}

}  // namespace winspool
