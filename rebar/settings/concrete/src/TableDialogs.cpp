/*
 * Keeps dialog values in the registry and gives the table dialogs their common start, list, text
 * and help handling. Reading and writing take the same kind of name and pointer list, so one list
 * can serve both ways. The control helpers find controls by id through the dialog's window, so
 * they work only once that window exists.
 */
#include "TableDialogs.h"

#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/controls.h"

void ReadDialogState(const char16_t* section, std::initializer_list<DialogStateValue> values)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // When the key does not open, the targets keep what they held, so callers set their defaults
    // first.
    if (!registry.openTzKey(section, nullptr)) return;
    for (const DialogStateValue& value : values) {
        // An entry may point to an integer, a real or both; a null pointer is skipped.
        if (value.integer) ReadExactBin(registry, value.name, value.integer, sizeof *value.integer);
        if (value.real) ReadExactBin(registry, value.name, value.real, sizeof *value.real);
    }
    registry.CloseTzKey();
}

void WriteDialogState(const char16_t* section, std::initializer_list<DialogStateValue> values)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // A key that does not open drops the values without telling the caller.
    if (!registry.openTzKey(section, nullptr)) return;
    for (const DialogStateValue& value : values) {
        if (value.integer) registry.SetTzBin(value.name, value.integer, sizeof *value.integer);
        if (value.real) registry.SetTzBin(value.name, value.real, sizeof *value.real);
    }
    registry.CloseTzKey();
}

BEGIN_MESSAGE_MAP(ConcreteTableDialog, CDialog)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

ConcreteTableDialog::ConcreteTableDialog(UINT templateId, int helpTopic, UnitsAndInputs* units, CWnd* parent)
    : CDialog(templateId, parent), m_templateId(templateId), m_helpTopic(helpTopic), m_units(units),
      m_icon(LoadConcreteIcon())
{
}

void ConcreteTableDialog::startDialog()
{
    // The qualified call goes straight to the base class, so an override of OnInitDialog can call
    // startDialog without recursing.
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, m_templateId, m_icon);
}

void ConcreteTableDialog::fillList(int id, const std::vector<std::u16string>& entries)
{
    const HWND list = ::GetDlgItem(m_hWnd, id);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& entry : entries)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

std::u16string ConcreteTableDialog::selectedText(int id) const
{
    const HWND list = ::GetDlgItem(m_hWnd, id);
    const LRESULT index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected.
    if (index < 0) return {};
    const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    // CB_GETLBTEXT also writes a terminator: a text of 5 characters needs 6 units, and the resize
    // below cuts it back to 5.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::u16string ConcreteTableDialog::itemText(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text.GetString();
}

void ConcreteTableDialog::enable(std::initializer_list<int> ids, bool on)
{
    // Ids without a control in this template are skipped.
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void ConcreteTableDialog::onHelp()
{
    if (m_helpTopic > 0) ShowHelpTopic(m_hWnd, m_helpTopic);
}

std::u16string FormatPickedLength(UnitsAndInputs& units, double distance)
{
    char16_t text[400] = {};
    units.formatujDouble(text, distance, 0);
    return text;
}
