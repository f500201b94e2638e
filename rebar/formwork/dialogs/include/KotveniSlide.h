// The anchorage sketch of the bar location page (control 1117): two outlines open on the left and the
// dimensions "A" and "B" of the two anchorage lengths under them, scaled to the control, over the
// drawing window's background colour.
#pragma once

#include "ui/afx.h"

namespace FormworkDialogs {

class KotveniSlide : public CStatic {
public:
    KotveniSlide();

    // White lines on a white drawing background would not show: they are then drawn in colour 1.
    void setLineColour(COLORREF colour);

    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF lineColour = 0xFFFFFF;
    // The letters' font; its height follows the dimension it labels.
    LOGFONTW font{};

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    void dimension(CDC& dc, const RECT& over, const char16_t* text);
};

}  // namespace FormworkDialogs
