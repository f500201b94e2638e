// The 3D previews of the view settings (the cuts with the current view, the cuts coloured by visibility, the
// elements, the sample bars) and the rotate handle beside them. A preview does not read the drawing: each
// loader asks a plug-in, which sends the objects through the viewer bridge back into this library's factory,
// routed by the target kind the preview sets just before the call.
#pragma once

#include <cstdint>

#include "COpenGLBtn.h"
#include "ui/afx.h"

class CPageView;

// Posted to the preview's parent: wParam one of the notices, lParam the group number.
constexpr UINT WM_SETVIEW_PREVIEW = WM_APP + 100;
enum PreviewNotice : WPARAM { kGroupClicked = 0, kGroupDoubleClicked = 1, kCutToggled = 2 };

// The camera of a preview as the page remembers it.
struct PreviewCamera {
    double width = 0, height = 0;
    double angleX = 0, angleY = 0, angleZ = 0;
    double targetX = 0, targetY = 0, targetZ = 0;
};

class CButtonGl : public COpenGLBtn {
public:
    static constexpr int kCurrentCutText = 5722;

    explicit CButtonGl(int32_t targetKind);

    void resetScene() override;
    void clearScene() { resetScene(); }

    bool loadBarsForSlide(int32_t kind);
    bool loadViewCuts(const double* viewVector);
    bool loadCutVisibility(int32_t visible, int32_t hidden);
    bool loadElement(int32_t index);

    void copyCamera(CButtonGl& other);
    // Eye minus target of the camera; false (nothing written) without a scene, a GL set-up or a camera.
    bool getViewDirection(double direction[3]);
    bool readCamera(PreviewCamera& out);
    // The camera remembered under "CPageView"; a value that is missing or not a usable number leaves the
    // camera's part as it is.
    void restoreCamera();
    void applyCamera(const PreviewCamera& camera, bool size, bool orientation);
    void markGroup(int32_t group, int32_t value);
    void hideFormwork(bool hide);

    void setLoaded(bool on) { loaded = on; }
    void setKeepView(bool on) { keepView = on; }
    void setCurrentGroup(int32_t group) { currentGroup = group; }
    void setTarget(int32_t kind) { targetKind = kind; }
    void setPage(CPageView* owner) { page = owner; }
    bool isLoaded() const { return loaded; }
    bool keepsView() const { return keepView; }
    int32_t getCurrentGroup() const { return currentGroup; }
    int32_t getTarget() const { return targetKind; }
    int32_t getVisibleLook() const { return visibleLook; }
    int32_t getHiddenLook() const { return hiddenLook; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool ready() const { return scene && glReady; }
    // The common end of a successful load.
    void finishLoad(bool resetToAxes, bool markLoaded);
    int32_t pickAt(CPoint point);
    void notify(WPARAM notice, int32_t group);

    bool loaded = false;
    bool keepView = false;
    int32_t currentGroup = 0;
    int32_t visibleLook = 0, hiddenLook = 0;
    int32_t targetKind;
    CPageView* page = nullptr;
};

// The rotate handle: a drag on it turns the camera of the preview in front, one degree a pixel; at the
// screen's edge the cursor wraps so that the turn goes on.
class CButtonBmp : public CButton {
public:
    CButtonBmp();
    ~CButtonBmp() override;

    COpenGLBtn* firstPreview = nullptr;
    COpenGLBtn* secondPreview = nullptr;
    int32_t secondSelected = 0;

    COpenGLBtn* selected() const { return secondSelected ? secondPreview : firstPreview; }
    // One move of the drag to the screen point; the reference point follows.
    void dragTo(CPoint point);
    bool isDragging() const { return dragging; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    CBitmap mask, picture;
    HCURSOR idleCursor = nullptr, dragCursor = nullptr;
    bool dragging = false;
    CPoint start{0, 0}, reference{0, 0};
    HWND previousCapture = nullptr;
};
