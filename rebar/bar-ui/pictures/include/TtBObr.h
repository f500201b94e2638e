// The shape picture control: a button that paints the dimensioned picture of one standard shape type (the
// bar, its reference points, covers and dimension letters) and marks the labels of the chosen dimensioning
// variant. Clicks may step through the shape types of a group and the picture may be dragged away with
// its window.
#pragma once

#include <cstdint>
#include <vector>

#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "ui/afx.h"

// Picked-type message posted to the parent: wParam 0, lParam the shape type.
constexpr UINT WM_SHAPE_TYPE_PICKED = 0x8068;

class CTtBObr : public CButton {
public:
    // Flag 1 shows the active variant's labels in black, 2 steps the type on clicks, 4 posts the type to
    // the parent on clicks, 8 drags the drag window; other bits are ignored.
    explicit CTtBObr(unsigned flags = 0);
    ~CTtBObr() override;

    void setShapeGroup(int32_t group);
    void setShapeType(int32_t type);
    void setActiveDimension(int32_t index);  // repaints
    void setLabelColors(COLORREF text, COLORREF background);  // repaints
    void hideActiveLabels();  // repaints

    // A picture routine; the paint dispatch calls the one of the shape type.
    using Picture = void (CTtBObr::*)(CDC* dc);
    // Null for a type without a picture.
    static Picture pictureOf(int32_t shapeType);
    // Every shape type that has a picture, in ascending order.
    static std::vector<int32_t> typesWithPictures();

    // Drawing primitives: strokes with the pen selected in the device context.
    void drawCrossMark(CDC* dc, int x, int y);
    void drawPointMark(CDC* dc, int x, int y);
    void drawTick(CDC* dc, int x, int y);
    void drawSteepTick(CDC* dc, int x, int y);
    void drawFlatTick(CDC* dc, int x, int y);
    // Extension lengths of -1 stand for 10.
    void drawDimensionH(CDC* dc, int x1, int x2, int y, int up1, int down1, int up2, int down2);
    void drawDimensionV(CDC* dc, int x, int y1, int y2, int left1, int right1, int left2, int right2);
    // An extension line at the second end only.
    void drawDimensionHOpen(CDC* dc, int x1, int x2, int y);
    void drawDimensionVOpen(CDC* dc, int x, int y1, int y2);
    void fillBackground(CDC* dc, const RECT& rect);

    // The pictures, one per shape type.
    void drawShape1(CDC* dc);
    void drawShape2(CDC* dc);
    void drawShape3(CDC* dc);
    void drawShape4(CDC* dc);
    void drawShape5(CDC* dc);
    void drawShape6(CDC* dc);
    void drawShape7(CDC* dc);
    void drawShape8(CDC* dc);
    void drawShape9(CDC* dc);
    void drawShape10(CDC* dc);
    void drawShape11(CDC* dc);
    void drawShape12(CDC* dc);
    void drawShape13(CDC* dc);
    void drawShape14(CDC* dc);
    void drawShape15(CDC* dc);
    void drawShape16(CDC* dc);
    void drawShape17(CDC* dc);
    void drawShape18(CDC* dc);
    void drawShape19(CDC* dc);
    void drawShape20(CDC* dc);
    void drawShape21(CDC* dc);
    void drawShape200(CDC* dc);
    // The second and third groups, each defined with its group's pictures.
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

    // Not owned. The drag window is moved by a drag; the owner window is updated during a drag and gets
    // the focus when it ends.
    CWnd* dragWindow = nullptr;
    CWnd* ownerWindow = nullptr;
    int32_t activeDimension = 0;
    int32_t shapeType = 0;
    int32_t shapeGroup = 0;
    // Reference values of the last paint: half the client width and height, the client edges 10 inside,
    // and the label height from the control's font.
    int32_t cx = 0, cy = 0, xl = 0, xr = 0, yt = 0, yb = 0;
    int32_t textHeight = 0;
    bool cycleOnClick = false;
    bool dragOnMove = false;
    bool notifyParent = false;
    COLORREF barColor = 0;
    COLORREF dimensionColor = 0;
    COLORREF labelTextColor = RGB(255, 0, 0);
    COLORREF activeTextColor = 0;
    COLORREF labelBackColor = 0;
    COLORREF backColor = 0;
    int32_t dragOffsetX = 0, dragOffsetY = 0;
    bool captured = false;

protected:
    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    afx_msg void OnLButtonDblClk(UINT keys, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnRButtonDown(UINT keys, CPoint point);
    afx_msg void OnRButtonUp(UINT keys, CPoint point);
    afx_msg void OnRButtonDblClk(UINT keys, CPoint point);
    afx_msg void OnMouseMove(UINT keys, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void stepShapeType(int step);
};

// Normalises v in place unless it has zero length within the kit's global tolerance (then it stays as it
// is) and returns a copy of it.
OdGeVector2d SafeUnitVector2d(OdGeVector2d& v);
double PointDistance(const OdGePoint2d& p, const OdGePoint2d& q);
