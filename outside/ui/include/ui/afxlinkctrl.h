// The framework's link button: a button that shows a text and, when clicked, opens its address with the
// shell's "open" verb (win/shell.h records the call).
#pragma once

#include <string>

#include "ui/afx.h"
#include "win/shell.h"

class CMFCLinkCtrl : public CButton {
public:
    void SetURL(const char16_t* url) { m_url = url ? url : u""; }
    const std::u16string& GetURL() const { return m_url; }
    void SetURLPrefix(const char16_t* prefix) { m_prefix = prefix ? prefix : u""; }

    // The click reaches the button itself first: it opens the address (the window text when none is set)
    // and the parent does not see the click.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            std::u16string target = m_url;
            if (target.empty()) {
                CString text;
                GetWindowText(text);
                target = text.str();
            }
            // The prefix goes in front only when the address does not hold it already.
            if (target.find(m_prefix) == std::u16string::npos) target = m_prefix + target;
            ShellExecuteW(GetParent() ? GetParent()->GetSafeHwnd() : nullptr, u"open", target.c_str(), nullptr,
                          nullptr, SW_SHOWNORMAL);
            if (result) *result = 0;
            return TRUE;
        }
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }

private:
    std::u16string m_url;
    std::u16string m_prefix;
};
