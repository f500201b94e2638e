// The end of a bar drawn to scale in the end treatment dialog: the straight bar, the bend around the
// mandrel and the tail, one thick magenta line on black, fitted into the control. Only ratios to the bar
// diameter count, so the four sizes may be in any one unit.
#pragma once

#include "ui/afx.h"

class CKuObr : public CButton {
public:
    CKuObr() = default;
    ~CKuObr() override;

    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    // The picture takes no clicks: it is never pressed and never notifies.
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}

    double tailLength = 0.0;
    double mandrelDiameter = 0.0;
    double angle = 0.0;  // between the tail and the bar, radians
    double barDiameter = 1.0;
    RECT clientRect{0, 0, 0, 0};  // taken once, when the control is subclassed

protected:
    DECLARE_MESSAGE_MAP()
};
