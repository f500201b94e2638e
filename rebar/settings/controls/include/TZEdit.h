// The numeric edit of the settings dialogs: only digits, the point and backspace can be typed, and the text
// is normalised on Enter and on the loss of the focus as a real number with a fixed count of decimals, an
// integer, or a length in the drawing's precision. With its notification on it tells the parent window
// about Enter, Esc and the loss of the focus (WM_USER, wParam kNotifyEnter, kNotifyEscape, kNotifyFocusLost,
// lParam the edit's window), posted, so the parent sees them after the key or focus event.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class UnitsAndInputs;

// The key filter of the settings dialogs' numeric edits: true when a typed character other than a digit,
// the point or backspace was refused (with the information beep).
bool RefuseNonNumericChar(const MSG& msg);

class TZEdit : public CEdit {
public:
    enum Kind : int32_t { kLength = -1, kReal = 0, kInteger = 1 };
    static constexpr WPARAM kNotifyEnter = 13, kNotifyEscape = 27, kNotifyFocusLost = 8;

    TZEdit(int32_t kind, int32_t decimals);

    // With a units object: lengths from now on (the object is not owned). Without one: the real format
    // for the count of decimals, the kind kept.
    void setFormat(int32_t decimals, UnitsAndInputs* units);
    void setMode(int32_t kind) { m_kind = kind; }
    int32_t mode() const { return m_kind; }
    void setNotifyParent(bool on) { m_notify = on; }
    // The list row the edit stands for (the in-place edit of TZListCtrl).
    void setItem(int32_t row) { m_item = row; }
    int32_t item() const { return m_item; }
    // The window text written again in the edit's kind. A length shows the base plug-in's formatting;
    // without it the text stays as typed.
    void reformat();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL onKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void notify(WPARAM code);

    UnitsAndInputs* m_units = nullptr;
    CString m_format;
    int32_t m_kind;
    bool m_notify = false;
    int32_t m_item = 0;
};
