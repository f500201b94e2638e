/*
 * Lets the user pick one concrete class from the names that a plug-in function enumerates through
 * a callback. The callback receives only the name, so it finds the list box through
 * `classListTarget`, which is set just for the duration of that call. The chosen text is copied
 * out of the list box when OK validates the data, so it can be read after the window is gone.
 */
#include "ConcrClassDlg.h"

#include "DbTextFormat.h"
#include "PvReoCommon.h"
#include "SetViewFrame.h"

CListBox* classListTarget = nullptr;

void AddConcreteClass(const char16_t* className)
{
    if (className && classListTarget) classListTarget->AddString(className);
}

CConcrClassDlg::CConcrClassDlg(const char16_t* selectedClass, CWnd* parent)
    : CDialog(IDD, parent), m_selectedClass(selectedClass ? selectedClass : u""), m_icon(LoadSetViewIcon())
{
}

void CConcrClassDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kClassList, m_classList);
    if (dx->m_bSaveAndValidate) {
        CString text;
        const int selected = m_classList.GetCurSel();
        if (selected >= 0) m_classList.GetText(selected, text);
        // No selection gives an empty class, not the one passed in.
        m_selectedClass = selected >= 0 ? std::u16string(text.GetString()) : std::u16string();
    }
}

BEGIN_MESSAGE_MAP(CConcrClassDlg, CDialog)
    ON_LBN_DBLCLK(CConcrClassDlg::kClassList, onDoubleClick)
END_MESSAGE_MAP()

BOOL CConcrClassDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareSetViewDialog(*this, IDD, m_icon);
    // The binding shows its own message for a missing module or name.
    if (!m_commonModule.bindAll()) {
        EndDialog(-1);
        return TRUE;
    }
    classListTarget = &m_classList;
    const auto enumerate = CModule::slotAs<decltype(&GetConcreteClasses)>(m_commonModule.GetConcreteClasses);
    bool listed = false;
    try {
        listed = enumerate(AddConcreteClass) != 0;
    } catch (...) {
        // Without this the pointer would outlive the dialog when the enumeration throws.
        classListTarget = nullptr;
        throw;
    }
    classListTarget = nullptr;
    if (!listed) {
        ShowDbText(m_hWnd, kNoClasses, MB_ICONSTOP);
        EndDialog(-1);
        return TRUE;
    }
    const int found = m_classList.FindStringExact(-1, m_selectedClass.c_str());
    // An unknown or empty class falls back to the first row.
    m_classList.SetCurSel(found >= 0 ? found : 0);
    return TRUE;
}

void CConcrClassDlg::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CConcrClassDlg::onDoubleClick() { OnOK(); }
