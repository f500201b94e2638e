// A short text in a chosen face at the full height of the control, on white: the diameter sign of the
// "Symbol" face, Greek letters written as a full stop and a Latin letter (".c" is gamma, ".." a full stop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/afx.h"
#include "ui/gdi.h"

class GreekChar : public CStatic {
public:
    // Types: 0 "Times New Roman", 1 "Symbol", 2 "Garamond", 3 "Courier new", 4 "Bookman Old Style"; any
    // other leaves the face to the system. A null text leaves the control blank.
    GreekChar(const char16_t* text, int32_t type);
    ~GreekChar() override;

    // The text as drawn: single bytes for "Symbol", wide characters for the other faces.
    const std::optional<std::string>& narrowText() const { return m_narrow; }
    const std::optional<std::u16string>& wideText() const { return m_wide; }
    const LOGFONTW& logFont() const { return m_font; }

    // ".x" gives x + 0x350 (".a" alpha, ".D" Delta), ".." a full stop; a full stop at the end stays one.
    static std::u16string greekText(std::u16string_view text);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();

private:
    LOGFONTW m_font{};
    std::optional<std::string> m_narrow;
    std::optional<std::u16string> m_wide;

    DECLARE_MESSAGE_MAP()
};
