// The viewer's properties: field of view and lens, clipping, fog, background and light colours, blending,
// line smoothing, display lists, degradation and its frame rate, the hardware switch. Every change reaches
// the view at once (Cancel keeps them); only the dialog's place and the hardware switch wait for OK.
#pragma once

#include <cstdint>

#include "GLMaterial.h"
#include "OGLButton.h"
#include "ViewerControls.h"
#include "ui/afx.h"

class TZViewDlg;

// The colours of a light: diffuse, ambient and specular swatches over a copy of its material.
class MatLight : public CDialog {
public:
    enum { IDD = 134 };
    MatLight(const GLMaterial& material, CWnd* owner);
    const GLMaterial& getMaterial() const { return material; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    GLMaterial material;
    ColorButton diffuse, ambient, specular;
};

class Properties : public CDialog {
public:
    enum { IDD = 132 };
    explicit Properties(TZViewDlg* viewer);

    void enableFogControls(bool on);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    OGLButton& view();
    GLScene2D_3D* scene();
    GLCamera* camera();
    bool checked(int id) const;
    double number(int id) const;
    void setNumber(int id, const char* format, double value);
    // Field of view in degrees (kept in 1 to 175) or lens in mm (kept in 0.786 to 2062.596): both texts,
    // both sliders and the view.
    void showFieldOfView(float degrees, bool toView);
    void showLens(float mm, bool toView);
    void backgroundButton();
    void entry(HWND control);

    afx_msg void OnBackground();
    afx_msg void OnLight();
    afx_msg void OnAutoFog();
    afx_msg void OnDegradation();
    afx_msg void OnDisplayLists();
    afx_msg void OnLineSmoothing();
    afx_msg void OnBlending();
    afx_msg void OnFog();
    afx_msg void OnFromDrawing();
    afx_msg void OnFogType(UINT id);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

    TZViewDlg* viewer;
    Edit frameRate, fieldOfView, farClip, nearClip, fogEnd, fogStart, fogDensity;
    Roletka lens;
    ColorButton fogColour;
    CSliderCtrl fovSlider, lensSlider;
    RECT rect{0, 0, 0, 0};
};
