// The 3D bars view: one of four sample bars of the scheme plug-in in a preview that the rotate handle
// turns; OK hands back the direction the user looks from.
#pragma once

#include <cstdint>

#include "ButtonGl.h"
#include "ui/afx.h"

class CView3DBars : public CDialog {
public:
    enum { IDD = 167 };

    CView3DBars(bool fixedSample, double* result, CWnd* parent);
    ~CView3DBars() override;

    CButtonGl preview{3};
    CButtonBmp rotate;
    int sample = -1;
    bool fixedSample;
    HICON icon;
    double* result;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnSample(UINT id);
    afx_msg void OnViewPoint(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool load();
};
