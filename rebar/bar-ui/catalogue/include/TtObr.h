// Shape thumbnails and variant radio buttons of the bar dialogs.
//
// CTtObr is a button that paints the undimensioned thumbnail of one standard shape type and reports a press
// or a double click on it to its parent with the picked-type message (wParam 0 press, 1 double click, lParam
// the type); the selected thumbnail is framed red. CTtRadio is a radio button that posts its index to its
// parent when it is pressed.
#pragma once

#include <cstdint>
#include <vector>

#include "Ge/GePoint2d.h"
#include "TtBObr.h"
#include "ui/afx.h"

// Thumbnails report a pick with the picture control's WM_SHAPE_TYPE_PICKED (wParam 0 press, 1 double click;
// lParam the shape type).
// Picked-index message of a variant radio button (wParam 0; lParam the index).
constexpr UINT WM_TT_INDEX_PICKED = 0x8067;

class CTtObr : public CButton {
public:
    CTtObr();
    ~CTtObr() override;

    // Each repaints the thumbnail when the value changes, and only then.
    void setShapeType(int type);
    int getShapeType() const { return shapeType; }
    void setDisplayFlag(bool flag);

    void fillBackground(CDC* dc, const RECT& rect);
    // A 10-pixel arrow from p in the direction of q, its stem with the selected pen, its head a filled
    // black triangle.
    void drawArrow(CDC* dc, const OdGePoint2d& p, const OdGePoint2d& q);

    using Routine = void (CTtObr::*)(CDC* dc);
    // Null for a type without a thumbnail.
    static Routine routineOf(int type);
    static std::vector<int32_t> typesWithRoutines();

    // The thumbnails, one per shape type.
    void drawShape1(CDC* dc), drawShape2(CDC* dc), drawShape3(CDC* dc), drawShape4(CDC* dc), drawShape5(CDC* dc),
        drawShape6(CDC* dc), drawShape7(CDC* dc), drawShape8(CDC* dc), drawShape9(CDC* dc), drawShape10(CDC* dc),
        drawShape11(CDC* dc), drawShape12(CDC* dc), drawShape13(CDC* dc), drawShape14(CDC* dc), drawShape15(CDC* dc),
        drawShape16(CDC* dc), drawShape17(CDC* dc), drawShape18(CDC* dc), drawShape19(CDC* dc), drawShape20(CDC* dc),
        drawShape21(CDC* dc);
    void drawShape50(CDC* dc), drawShape51(CDC* dc), drawShape52(CDC* dc), drawShape53(CDC* dc), drawShape54(CDC* dc),
        drawShape55(CDC* dc), drawShape56(CDC* dc), drawShape57(CDC* dc), drawShape58(CDC* dc), drawShape59(CDC* dc),
        drawShape60(CDC* dc), drawShape61(CDC* dc), drawShape62(CDC* dc), drawShape63(CDC* dc), drawShape64(CDC* dc),
        drawShape65(CDC* dc), drawShape66(CDC* dc), drawShape67(CDC* dc), drawShape68(CDC* dc), drawShape69(CDC* dc);
    void drawShape100(CDC* dc), drawShape101(CDC* dc), drawShape102(CDC* dc), drawShape103(CDC* dc),
        drawShape104(CDC* dc), drawShape105(CDC* dc), drawShape106(CDC* dc), drawShape107(CDC* dc),
        drawShape108(CDC* dc), drawShape109(CDC* dc), drawShape110(CDC* dc), drawShape111(CDC* dc),
        drawShape112(CDC* dc), drawShape113(CDC* dc), drawShape114(CDC* dc), drawShape115(CDC* dc),
        drawShape116(CDC* dc), drawShape117(CDC* dc), drawShape118(CDC* dc), drawShape119(CDC* dc),
        drawShape120(CDC* dc), drawShape121(CDC* dc), drawShape122(CDC* dc), drawShape123(CDC* dc);

    int32_t shapeType = 0;
    bool displayFlag = false;
    // Reference values of the last paint: the centre and the client edges 10 inside.
    int32_t cx = 0, cy = 0, xl = 0, xr = 0, yt = 0, yb = 0;
    COLORREF figureColor = RGB(0, 0, 0);
    COLORREF backColor;

protected:
    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    afx_msg void OnLButtonDblClk(UINT keys, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void reportPick(WPARAM how);
};

class CTtRadio : public CButton {
public:
    CTtRadio() = default;
    ~CTtRadio() override;

    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

protected:
    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_index = 0;
};
