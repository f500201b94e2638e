// The preview control: a button that a dialog subclasses and that then shows a scene of its own (an
// orthographic camera looking down the Z axis, one light at the eye, the standard materials). The user
// orbits, pans and zooms it with the mouse; a right click tells the parent (message 0x8078) or opens the
// pop-up menu, translated into the user's language, after telling the parent (0x8079). Both messages reach
// the parent through a direct call of its PreTranslateMessage, never through the queue.
#pragma once

#include <cstdint>

#include "GLScene.h"
#include "ui/afx.h"

// What the parent's PreTranslateMessage hears of a right click.
constexpr UINT WM_OPENGLBTN_RCLICK = 0x8078;      // wParam the key flags, lParam the client point (POINT*)
constexpr UINT WM_OPENGLBTN_POPUPMENU = 0x8079;   // lParam the sub-menu (CMenu*), valid for this call only

class COpenGLBtn : public CButton {
public:
    COpenGLBtn(bool drawFrame, bool panAndWheel);
    ~COpenGLBtn() override;
    COpenGLBtn(const COpenGLBtn&) = delete;
    COpenGLBtn& operator=(const COpenGLBtn&) = delete;

    GLScene* getScene() { return scene; }
    bool isGlReady() const { return glReady; }

    bool addEntity(GLEntity* entity);
    // Each adds a GLName first when name is not 0; false when the entity cannot be made or without a scene.
    bool addLine(const GLVector& start, const GLVector& end, int32_t material, int32_t name);
    bool addArc(const GLVector& start, const GLVector& end, double bulge, int32_t material, int32_t name);
    bool addArc(const GLVector& centre, double radius, double startAngle, double endAngle, int32_t material,
                int32_t name);
    bool addCircle(const GLVector& centre, double radius, int32_t material, int32_t name);
    bool addEllipse(const GLVector& centre, const GLVector& majorAxis, const GLVector& normal, double ratio,
                    double startParam, double endParam, int32_t material, int32_t name);
    bool addSelectPoint(const GLVector& position, int32_t material, int32_t name);

    // Empties the scene and brings the view axes and the camera angles back to the plan view.
    virtual void resetScene();
    void selectName(int32_t number, bool repaint);
    void setNameMaterial(int32_t number, int32_t material);

    void setViewAxes(const GLVector& x, const GLVector& y, const GLVector& z);
    void getViewAxes(GLVector& x, GLVector& y, GLVector& z) const;
    void setZAxis(const GLVector& z) { viewAxisZ = z; }
    void getZAxis(GLVector& z) const { z = viewAxisZ; }
    void getZAxisParts(double& x, double& y, double& z) const;
    void resetView(bool repaint);
    // The direction becomes the camera's backward axis; the cached view matrix is not rebuilt.
    void setViewDirection(const GLVector& direction, bool repaint);
    void updateView();
    void zoomExtents(bool repaint);
    double getCameraAngleX();
    double getCameraAngleY();
    double getCameraAngleZ();
    void pan(double dx, double dy);
    void zoom(double k);
    // The orbits neither repaint nor rebuild the view matrix.
    void orbitAboutX(double t);
    void orbitAboutY(double t);
    void orbitAboutZ(double t);

    // 0 nothing, 1 pan, 2 zoom, 3 orbit: what a left-button drag does.
    void setMouseMode(int32_t mode) { mouseMode = mode; }
    void getMouseMode(int32_t& mode) const { mode = mouseMode; }
    void setWheelZoom(bool on) { panAndWheel = on; }
    void setHighlight(bool on, bool repaint);
    bool isHighlighted() const { return highlight; }
    bool isDragging() const { return dragging; }
    // Cursors by resource id from the current resource module.
    void setPanCursors(UINT idle, UINT pressed);
    void setZoomCursors(UINT idle, UINT pressed);
    void setOrbitCursors(UINT idle, UINT pressed);
    // 0 takes the menu away; the menu is translated when the text service is loaded.
    void setPopupMenu(int32_t id, int32_t subMenu);

protected:
    void PreSubclassWindow() override;
    bool setupScene();
    void showPressedCursor();
    void repaint();
    GLCamera* camera();
    int minClientSide() const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnKeyDown(UINT, UINT, UINT) {}
    afx_msg void OnKeyUp(UINT, UINT, UINT) {}
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    bool glReady = true;
    bool dragging = false;
    bool highlight = false;
    bool drawFrame;
    bool panAndWheel;
    bool middleDrag = false;  // the drag was begun by this control's middle button
    int32_t mouseMode = 0;
    int32_t savedMouseMode = 0;
    GLScene* scene = nullptr;
    GLVector viewAxisX = GLXAxis, viewAxisY = GLYAxis, viewAxisZ = GLZAxis;
    POINT lastPoint{0, 0};
    HWND previousCapture = nullptr;
    HCURSOR panCursorPressed = nullptr, panCursor = nullptr;
    HCURSOR zoomCursorPressed = nullptr, zoomCursor = nullptr;
    HCURSOR orbitCursorPressed = nullptr, orbitCursor = nullptr;
    HCURSOR arrowCursor = nullptr;
    int32_t menuId = 0;
    int32_t subMenuIndex = 0;
    CMenu menu;
};
