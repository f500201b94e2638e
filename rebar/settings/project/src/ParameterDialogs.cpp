/*
 * Edits the names and the values of the project documentation entries in two dialogs. Both copy
 * the record's texts into member strings when constructed, show them in consecutive controls, and
 * write them back to the record on OK, so Cancel leaves the record as it was. The value dialog
 * also labels its combos with the entry names and keeps a history of inputs for each.
 */
#include "ParameterDialogs.h"

#include <string>

#include "BaseApp.h"
#include "win/text.h"

namespace {
// History names count from 1: entry 0 is kept under "1".
std::u16string historyKey(int index) { return win::intToText(index + 1); }
}  // namespace

NameParemetersOfProjectDlg::NameParemetersOfProjectDlg(TZDataDocumentation* record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record)
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        const char16_t* name = record ? record->getUserText(i) : nullptr;
        m_names[i] = name ? name : u"";
    }
}

BOOL NameParemetersOfProjectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) SetDlgItemText(kFirstEdit + i, m_names[i].GetString());
    m_icon = LoadBaseIcon();
    PrepareBaseDialog(*this, IDD, m_icon);
    return TRUE;
}

void NameParemetersOfProjectDlg::OnOK()
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        GetDlgItemText(kFirstEdit + i, m_names[i]);
        // Without a record the texts still reach m_names, but nothing is stored.
        if (m_record) m_record->setUserText(i, m_names[i].GetString());
    }
    EndDialog(IDOK);
}

ValueParemetersOfProjectDlg::ValueParemetersOfProjectDlg(TZDataDocumentation* record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record)
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        const char16_t* value = record ? record->getUserValue(i) : nullptr;
        m_values[i] = value ? value : u"";
    }
}

void ValueParemetersOfProjectDlg::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) DDX_Control(dx, kFirstCombo + i, m_combos[i]);
}

BOOL ValueParemetersOfProjectDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_combos; they cannot be used before it.
    CDialog::OnInitDialog();
    // The value as it stands in the edit field; no list item is chosen in its place.
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) m_combos[i].SetWindowText(m_values[i].GetString());
    m_icon = LoadBaseIcon();
    PrepareBaseDialog(*this, IDD, m_icon);
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        const char16_t* name = m_record ? m_record->getUserText(i) : nullptr;
        SetDlgItemText(kFirstLabel + i, name ? name : u"");
        m_combos[i].loadHistory(kHistoryKey, historyKey(i).c_str());
    }
    return TRUE;
}

void ValueParemetersOfProjectDlg::OnOK()
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        m_combos[i].GetWindowText(m_values[i]);
        // The history is saved while the combo windows still exist, so before EndDialog.
        m_combos[i].saveHistory(kHistoryKey, historyKey(i).c_str());
    }
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i)
        if (m_record) m_record->setUserValue(i, m_values[i].GetString());
    EndDialog(IDOK);
}
