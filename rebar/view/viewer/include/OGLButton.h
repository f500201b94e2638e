// The 3D viewer's view: a button of the viewer dialog that owns the two-layer scene with one camera, one
// viewport on its window and one light. Its first paint starts the loader thread that fills the scene;
// paints keep to a frame-time budget while the user drags (simplified drawing, restored afterwards);
// left and middle drags pan or zoom, the wheel zooms, the right button opens the view's menu. It keeps
// the fog and light settings from one use of the viewer to the next.
#pragma once

#include <atomic>
#include <cstdint>

#include "GLScene2D_3D.h"
#include "GlRequests.h"
#include "ViewerFactory.h"
#include "ui/afx.h"

class TZViewDlg;

// What the loader thread asks of the view, posted to it (the UI thread changes the camera and repaints):
// wParam kLoaderFitPlaceholder, kLoaderClipAndCentre and/or kLoaderEnd (the reading's last batch), lParam
// the number of batches read so far.
constexpr UINT kMsgLoaderView = WM_APP + 0x142;
constexpr WPARAM kLoaderFitPlaceholder = 1, kLoaderClipAndCentre = 2, kLoaderEnd = 4;
// The loader thread's stop request (a thread message).
constexpr UINT kMsgLoaderStop = WM_USER + 1;

constexpr double kMinLensLength = 0.786, kMaxLensLength = 2062.596;

class OGLButton : public CButton, public ViewerTarget {
public:
    OGLButton();
    ~OGLButton() override;
    OGLButton(const OGLButton&) = delete;
    OGLButton& operator=(const OGLButton&) = delete;

    void setOwner(TZViewDlg* dialog) { owner = dialog; }
    TZViewDlg* getOwner() const { return owner; }
    GLScene2D_3D* getScene() { return scene; }

    // The loader thread's: group 3 into the 3D layer, any other into the 2D layer.
    bool addObject(GLEntity* object, int32_t group) override;

    void setCameraAxes(const GLVector& x, const GLVector& y, const GLVector& z);
    void lookAlong(const GLVector& direction);
    void fitView();
    void zoomExtents();
    void adjustClipping();
    void centerScene();
    void updateCamera();
    double getCameraAngleX();
    double getCameraAngleY();
    void rotateAboutWorldZ(double angle);
    void rotateAboutViewX(double angle);
    void setCameraDistance(double d);
    void setCameraTarget(const GLVector& p);
    void setViewSize(double width, double height);
    void setPerspective(bool on);
    double getFieldOfView();
    void setFieldOfView(double radians);
    double getLensLength();
    // Brought into 0.786 to 2062.596 mm (about 175 to 1 degrees).
    void setLensLength(double mm);
    void setRenderMode(int32_t mode);
    // 0x00BBGGRR; material 7 becomes black over a light background (a component above 128), else white.
    void setBackgroundColor(COLORREF colour);
    COLORREF getBackgroundColor();
    void chooseBackgroundColor(CWnd* parent);
    void setInteracting(bool on) { interacting = on; }
    bool isInteracting() const { return interacting; }
    // The view for the drawing: direction, centre point, target, projection, lens, height and width.
    void fillCameraRecord(ViewCameraRecord& record);
    void zoom(double amount);
    void pan(double dx, double dy);
    void repaint();
    // The view written as a 24-bit bitmap of the size and file chosen in the export dialog.
    void exportBitmap();

    // Stops a running loader thread and waits until it has ended; `closing` false keeps the dialog open.
    void stopLoader();

    // The loader thread's id (0 when none runs) and handle.
    std::atomic<DWORD> threadId{0};
    HANDLE threadHandle = nullptr;
    // Set while a density command stops the thread: its end then leaves the dialog open.
    std::atomic<bool> restarting{false};
    bool degradation = true;
    int32_t frameRate = 10;
    uint8_t layers = 0;
    int32_t density = 4;
    int32_t savedRenderMode = -1;

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    GLCamera* camera();
    void startLoader();
    void beginDrag(CPoint point, bool middle);
    void endDrag();
    void setDensity(int32_t value);
    void saveFogAndLight();
    void rebindSurface();
    void checkMenu(CMenu& popup);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT, CPoint) {}
    afx_msg void OnRButtonDblClk(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMenuCommand(UINT id);
    afx_msg LRESULT OnLoaderView(WPARAM what, LPARAM batches);
    DECLARE_MESSAGE_MAP()

    GLScene2D_3D* scene = nullptr;
    TZViewDlg* owner = nullptr;
    bool loadingStarted = false;
    // The view opens fitted to what the first reading brought; later readings keep the user's view.
    bool fittedOnce = false;
    bool painting = false;
    bool dragging = false;
    bool middleDrag = false;
    std::atomic<bool> interacting{false};
    HCURSOR panCursor = nullptr, zoomCursor = nullptr, panPressedCursor = nullptr, zoomPressedCursor = nullptr;
    HCURSOR arrowCursor = nullptr;
    POINT lastPosition{0, 0};
    POINT pressPosition{0, 0};
    HWND previousCapture = nullptr;
    int32_t savedNavigationMode = 0;
    CMenu menu;
};
