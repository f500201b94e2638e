// The 3D viewer dialog: the view, a column of buttons (standard directions, projection, drawing mode,
// layers, fit, back to the drawing) and the rotate button; its settings per user, its layout when resized,
// and a close in two passes while the loader thread still reads.
#pragma once

#include <cstdint>

#include "GlRequests.h"
#include "OGLButton.h"
#include "ViewerControls.h"
#include "ViewerSettings.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class TZViewDlg : public CDialog, public ViewTurner {
public:
    enum { IDD = 109 };
    // Messages the dialog hears from itself and its loader thread: WM_USER with lParam its own window.
    static constexpr WPARAM kPerspectiveOn = 1, kStartReading = 2, kReaderStopped = 3;

    explicit TZViewDlg(ViewCameraRecord* record, CWnd* parent = nullptr);
    ~TZViewDlg() override;

    // ViewTurner, for the rotate button.
    void setInteracting(bool on) override { view.setInteracting(on); }
    void rotateAboutWorldZ(double angle) override { view.rotateAboutWorldZ(angle); }
    void rotateAboutViewX(double angle) override { view.rotateAboutViewX(angle); }
    void endDragStep() override;

    // The view's context menu goes through these, as the buttons would.
    void onPerspective();
    void onDrawMode(UINT id);
    void setNavigationMode(int32_t mode);
    void setPerspectiveBox(bool on);
    void setDrawModeRadio(int32_t mode);
    // The close sequence: while the loader thread runs it only asks it to stop.
    void closeSequence();

    OGLButton view;
    BitmapBtn rotate;
    ViewerSettings settings;
    int32_t drawMode = 3;
    int32_t show2D = 0, show3D = 1;
    int32_t perspective = 0;
    int32_t navigationMode = 0;
    int32_t lineSmoothing = 0, blending = 0, displayLists = 0;
    int32_t readFromAcad = 0;
    COLORREF backColor = 0x808000;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;
    void layout();
    void setLayers();
    void setButtonIcon(int id, HICON icon);

    afx_msg void OnDirection(UINT id);
    afx_msg void OnZoomExtents();
    afx_msg void OnToDrawing();
    afx_msg void OnLayers(UINT id);
    afx_msg void OnPerspectiveBox();
    afx_msg void OnDrawModeRadio(UINT id);
    afx_msg void OnNavigation(UINT id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    ViewCameraRecord* record = nullptr;
    HICON icons[18] = {};  // 110 to 127 by id - 110
    CToolTipCtrl tips;
    int rightMargin = 0, bottomMargin = 0, gap = 0;
    bool measured = false;
};

// The loader thread's routine; its parameter is the view.
DWORD LoaderThreadProc(void* view);
