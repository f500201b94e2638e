// The bar location page's preview (control 1106): the wall's edges as lines and arcs with a number label
// at each, panned and zoomed through a pop-up menu, the middle button and the wheel; with no mouse mode a
// left click on an edge or its label names that edge to the page. Its base is this library's variant of
// the scene graph's preview button.
#pragma once

#include <cstdint>

#include "COpenGLBtn.h"
#include "GLText.h"
#include "GLTextStyle.h"
#include "ui/afx.h"

namespace FormworkDialogs {

// Sent to the parent's PreTranslateMessage (directly, not posted) with lParam the picked edge's index.
inline constexpr UINT kEdgePicked = WM_APP + 100;

// The scene graph's preview button as this library has it: the scene made on subclassing only when asked
// and only under a parent, no menu or cursors of its own, the viewport refitted on resizing, the wheel
// consumed whether it zooms or not, entities added with their pick name and line widths 2 and 4, the
// extents fitted with a factor.
class COpenGLBtn : public ::COpenGLBtn {
public:
    COpenGLBtn(bool drawFrame, bool wheel, bool createOnSubclass);

    // The pick name k (when not 0), then the entity (when not null); false without a scene.
    bool addNamedEntity(GLEntity* entity, int32_t name);
    void zoomExtents(bool repaint, double factor);
    // A text style of the face added to the scene, `height` scaled so that a capital letter is drawn that
    // high; its index in the scene, 0 without a scene.
    int32_t createTextStyle(double& height, const char16_t* face);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // The drawn height of a capital "B" of the style at height 1, over the style's size at height 1.
    static double capitalScale(GLTextStyle& style);

    bool createOnSubclass;
};

class GlSheetView : public COpenGLBtn {
public:
    static constexpr UINT kMenu = 135;
    static constexpr UINT kNoMode = 162, kPanMode = 163, kZoomMode = 164, kFit = 165;
    static constexpr UINT kPanCursor = 158, kZoomCursor = 160;

    GlSheetView();
    ~GlSheetView() override;

    void setPanCursors(UINT pressed, UINT hover);
    void setZoomCursors(UINT pressed, UINT hover);
    void clearScene(bool repaint);
    // A text at the position, a capital letter `height` high, after the pick name (also when it is 0).
    void addLabel(const char16_t* text, const GLVector& position, double height, int32_t name);

    CMenu popup;
    HCURSOR panPressed = nullptr, panHover = nullptr, zoomPressed = nullptr, zoomHover = nullptr;
    HCURSOR arrow = nullptr;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void onNoMode() { mouseMode = 0; }
    void onPanMode();
    void onZoomMode();
    void onFit() { zoomExtents(true, 1.2); }
    DECLARE_MESSAGE_MAP()

    void showPressCursor();
};

}  // namespace FormworkDialogs
