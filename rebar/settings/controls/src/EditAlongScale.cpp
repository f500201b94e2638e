/*
 * Edits a text size that lives in a double outside the control, converting between the stored and
 * the shown form with the functions of a units object. attach must come first; until then refresh
 * and commit do nothing. refresh goes from value to text, commit from text to value on Enter and
 * on the loss of the focus, and then refreshes the partner edit.
 */
#include "EditAlongScale.h"

#include "TZEdit.h"
#include "UnitsAndInputs.h"
#include "ui/controls.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(EditAlongScale, CEdit)
    ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, onKillFocus)
END_MESSAGE_MAP()

EditAlongScale::EditAlongScale() = default;
EditAlongScale::~EditAlongScale() = default;

void EditAlongScale::attach(UnitsAndInputs* units, double* value, int32_t mode, EditAlongScale* partner)
{
    // The pointers are kept as given, so what they point to must stay alive while the control uses
    // them.
    m_units = units;
    m_value = value;
    m_mode = mode;
    m_partner = partner;
}

void EditAlongScale::refresh()
{
    if (!m_units || !m_value || !m_hWnd) return;
    m_units->bindTextSizeFunctions();
    m_units->bindFormatFunctions();
    const bool drawing = m_mode == kDrawing;
    if ((drawing ? !m_units->RozmerTextuProNacteniAcad : !m_units->RozmerTextuProNacteni) || !m_units->FormatujDouble)
        return;
    // A copy is converted in place, so showing the value does not change it.
    double shown = *m_value;
    if (drawing)
        m_units->rozmerTextuProNacteniAcad(&shown, nullptr);
    else
        m_units->rozmerTextuProNacteni(&shown, nullptr);
    char16_t text[400] = {};
    // The small addition lifts a value that floating point left just under a rounding limit:
    // 2.49999999999999 becomes 2.50000000000999.
    m_units->formatujDouble(text, shown + 1e-11, formatKind());
    SetWindowText(text);
}

void EditAlongScale::commit()
{
    if (!m_units || !m_value || !m_hWnd) return;
    m_units->bindTextSizeFunctions();
    m_units->bindFormatFunctions();
    const bool drawing = m_mode == kDrawing;
    if ((drawing ? !m_units->RozmerTextuProUlozeniAcad : !m_units->RozmerTextuProUlozeni) || !m_units->FormatujDouble)
        return;
    CString typed;
    GetWindowText(typed);
    char16_t text[400] = {};
    // The value is stored from the formatted text, not from the typed one, so it agrees with what
    // the edit shows afterwards.
    m_units->formatujDouble(text, win::toDouble(typed.GetString()), formatKind());
    if (drawing)
        m_units->rozmerTextuProUlozeniAcad(text, m_value);
    else
        m_units->rozmerTextuProUlozeni(text, m_value);
    SetWindowText(text);
    // The partner only refreshes and does not commit, so two edits naming each other do not loop.
    if (m_partner) m_partner->refresh();
}

void EditAlongScale::notify(WPARAM code)
{
    if (!m_notify || !m_hWnd) return;
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, WM_USER, code, reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL EditAlongScale::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        commit();
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        notify(kNotifyEnter);
        // Swallowing the key keeps Enter from reaching the dialog's default button.
        return TRUE;
    }
    return RefuseNonNumericChar(*msg) ? TRUE : FALSE;
}

BOOL EditAlongScale::onKillFocus()
{
    commit();
    notify(kNotifyFocusLost);
    // FALSE lets the parent receive the focus notification as well.
    return FALSE;
}
