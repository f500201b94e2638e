/*
 * Collects a scope, two lengths, a diameter and three check boxes in a modal dialog and hands them
 * to the caller's record on OK. The constructor fills the members from the registry and OnOK
 * writes them back, so the next dialog starts with the last accepted values. The edits hold text
 * in display units, tidied whenever one of them is left. Besides OK and Cancel the dialog can end
 * with 127, the request to set an element.
 */
#include "ItemUnificationDlg.h"

#include "CModule.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace {
constexpr int kHelpTopic = 67;
using SetElementFn = int32_t (*)(HWND parent, int32_t kind);

void selectWhole(HWND edit)
{
    if (!::IsWindow(edit)) return;
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}
}  // namespace

CItemUnificationDlg::CItemUnificationDlg(ItemUnificationData* record, CWnd* parent)
    : CDialog(IDD, parent), record(record)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // Without the key the members keep their initial values and the three texts stay empty.
    if (!registry.openTzKey(kEditAppName, u"CItemUnificationDlg")) return;
    ReadRegistryInt(registry, u"Drawing", scope);
    ReadRegistryInt(registry, u"CH1", CH1);
    ReadRegistryInt(registry, u"CH2", CH2);
    ReadRegistryInt(registry, u"CH3", CH3);
    // Lengths and the diameter shown in display units, from 0 when not stored.
    const std::pair<const char16_t*, CString*> lengths[] = {
        {u"Length1", &length1Text}, {u"Length2", &length2Text}, {u"Diameter", &diameterText}};
    for (const auto& [name, text] : lengths) {
        double value = 0;
        ReadRegistryLength(registry, name, value);
        char16_t buffer[400] = {};
        // Converts the stored value to display units and writes its text to the buffer in one
        // call.
        units.rozmerProNacteni(&value, buffer, -1, 0);
        buffer[399] = 0;
        *text = buffer;
    }
    registry.CloseTzKey();
}

void CItemUnificationDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1160, length1Edit);
    DDX_Control(dx, 1161, length2Edit);
    DDX_Control(dx, 1165, diameterEdit);
    DDX_Text(dx, 1165, diameterText);
    DDX_Text(dx, 1160, length1Text);
    DDX_Text(dx, 1161, length2Text);
    DDX_Radio(dx, 1059, scope);
    DDX_Check(dx, 1162, CH1);
    DDX_Check(dx, 1163, CH2);
    DDX_Check(dx, 1164, CH3);
}

// 1163 has no entry because no other control depends on it; its state is read with the next
// UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CItemUnificationDlg, CDialog)
    ON_BN_CLICKED(1059, onOption)
    ON_BN_CLICKED(1060, onOption)
    ON_BN_CLICKED(1162, onOption)
    ON_BN_CLICKED(1164, onOption)
    ON_EN_KILLFOCUS(1160, onEditLeft)
    ON_EN_KILLFOCUS(1161, onEditLeft)
    ON_EN_KILLFOCUS(1165, onEditLeft)
    ON_BN_CLICKED(1159, onElement)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

void CItemUnificationDlg::enable(int id, bool on)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
}

BOOL CItemUnificationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Cleared on each showing, since an object that ended with OK or 127 still has it set and
    // would ignore the edits.
    ending = false;
    PrepareEditDialog(*this, IDD);
    applyRules();
    UpdateData(FALSE);
    return TRUE;
}

void CItemUnificationDlg::applyRules()
{
    // The element button only applies to the second scope, radio button 1060.
    enable(1159, scope == 1);
    // CH1 overrides CH2, whose check state is kept for when CH1 is cleared again.
    enable(1163, CH1 == 0);
    enable(1165, CH3 == 0);
    enable(1046, CH3 == 0);
}

void CItemUnificationDlg::onOption()
{
    if (!UpdateData(TRUE)) return;
    applyRules();
}

void CItemUnificationDlg::reformat(CString& text)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, win::toDouble(text.GetString()), 0);
    buffer[399] = 0;
    text = buffer;
}

void CItemUnificationDlg::onEditLeft()
{
    // Closing the dialog can take the focus from an edit; once ending is set, that no longer reads
    // or rewrites the controls.
    if (ending || !UpdateData(TRUE)) return;
    // UpdateData has just read all three texts, so all are reformatted, not only the edit that was
    // left.
    for (CString* text : {&length1Text, &length2Text, &diameterText}) reformat(*text);
    UpdateData(FALSE);
}

BOOL CItemUnificationDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const HWND from = msg->hwnd;
        if (from == length1Edit.GetSafeHwnd() || from == length2Edit.GetSafeHwnd() || from == diameterEdit.GetSafeHwnd()) {
            onEditLeft();
            selectWhole(from);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CItemUnificationDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (record) {
        record->scope = scope;
        // The record gets the numbers as shown, in display units; only the registry values below
        // pass through rozmerProUlozeni.
        record->length1 = win::toDouble(length1Text.GetString());
        record->length2 = win::toDouble(length2Text.GetString());
        // CH1 wins over CH2: both checked give 2, CH2 alone gives 1, neither gives 0. This matches
        // applyRules, where a disabled CH2 may still be checked.
        record->lengthMode = CH1 ? 2 : CH2 ? 1 : 0;
        record->diameterOff = CH3 ? 1 : 0;
        // With CH3 set the record keeps its earlier diameter, and diameterOff tells the caller not
        // to use it.
        if (!CH3) record->diameter = win::toDouble(diameterText.GetString());
    }
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CItemUnificationDlg")) {
        WriteRegistryInt(registry, u"Drawing", scope);
        WriteRegistryInt(registry, u"CH1", CH1);
        WriteRegistryInt(registry, u"CH2", CH2);
        WriteRegistryInt(registry, u"CH3", CH3);
        const std::pair<const char16_t*, CString*> lengths[] = {
            {u"Length1", &length1Text}, {u"Length2", &length2Text}, {u"Diameter", &diameterText}};
        for (const auto& [name, text] : lengths) {
            double value = 0;
            // The reverse of the conversion in the constructor; the two must stay paired, or a
            // length would change with each opening.
            units.rozmerProUlozeni(text->GetString(), &value);
            WriteRegistryLength(registry, name, value);
        }
        registry.CloseTzKey();
    }
    ending = true;
    CDialog::OnOK();
}

void CItemUnificationDlg::onElement()
{
    if (!UpdateData(TRUE)) return;
    // Ends without touching the record or the registry. The entries remain in the members, so the
    // same object can be shown again with them.
    ending = true;
    EndDialog(127);
}

void CItemUnificationDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void UnificationSetElement(CItemUnificationDlg&, HWND parent)
{
    MSetViewDll views;
    // Does nothing if the library's functions cannot all be bound, so the slot is not called
    // unresolved.
    if (!views.bindAll()) return;
    CModule::slotAs<SetElementFn>(views.SetElement)(parent, 1);
}
