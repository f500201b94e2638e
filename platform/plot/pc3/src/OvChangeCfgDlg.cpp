// The save-name dialog of the configuration editor.
#include "OvChangeCfgDlg.h"

#include "OrvaPC3EditorApp.h"
#include "win/msgbox.h"

namespace {

// Only the ASCII letters A to Z are folded, so the test does not depend on the locale. The bare
// text ".pc3" passes too, which is why OnOK checks for an empty name separately.
bool endsWithPc3(const std::u16string& text)
{
    if (text.size() < 4) return false;
    const std::u16string tail = text.substr(text.size() - 4);
    const char16_t* want = u".pc3";
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = tail[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != want[i]) return false;
    }
    return true;
}

// The name and the extension of a path (after its drive and folder).
void nameAndExtension(const std::u16string& path, std::u16string& name, std::u16string& extension)
{
    // The colon counts as a separator, so C:x.pc3 gives the name x. Only the last dot splits:
    // a.b.PC3 gives a.b and .PC3.
    const size_t slash = path.find_last_of(u"\\/:");
    const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of(u'.');
    name = dot == std::u16string::npos ? file : file.substr(0, dot);
    extension = dot == std::u16string::npos ? std::u16string() : file.substr(dot);
}

}  // namespace

bool hasPc3Extension(const CString& path) { return endsWithPc3(path.str()); }

OvChangeCfgDlg::OvChangeCfgDlg(const CString& proposal, CWnd* parent) : CDialog(IDD, parent), m_path(proposal)
{
    // An empty proposal becomes ".pc3", which OnOK refuses until a name is typed in front of it.
    if (!hasPc3Extension(m_path)) {
        m_path += CString(u".pc3");
        m_extensionAdded = true;
    }
}

BOOL OvChangeCfgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* help = static_cast<CButton*>(GetDlgItem(9)))
        help->SetIcon(OrvaPC3EditorApp::instance()->LoadIcon(2502));
    // The note appears only if the constructor had to add the extension.
    if (m_extensionAdded) {
        CString note;
        note.LoadString(204);
        ::SetDlgItemTextW(m_hWnd, 531, note);
    }
    ::SetDlgItemTextW(m_hWnd, 900, m_path);
    return TRUE;
}

void OvChangeCfgDlg::OnOK()
{
    CString text;
    if (CWnd* edit = GetDlgItem(900)) edit->GetWindowText(text);
    text.Trim();
    // Blank input keeps the dialog open without a message.
    if (text.IsEmpty()) return;
    std::u16string name, extension;
    nameAndExtension(text.str(), name, extension);
    // C:\plots\.pc3 fails for its empty name and plan.txt for its extension. The dialog then stays
    // open with the typed text, and m_path is unchanged.
    if (name.empty() || !endsWithPc3(extension) || extension.size() != 4) {
        CString format, message, title;
        format.LoadString(229);
        message.Format(format, text.GetString());
        GetWindowText(title);
        MessageBox(message, title, MB_OK | MB_ICONWARNING);
        return;
    }
    // Stored before the dialog closes, because the caller reads path() after DoModal returns.
    m_path = text;
    EndDialog(IDOK);
}
