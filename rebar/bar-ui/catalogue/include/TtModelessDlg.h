// The floating shape picture window: the dimensioned picture of the current shape type, shown at the
// top-left corner of the drawing view while the user picks the shape's points. Dragging the picture moves
// the window; the object deletes itself when its window is destroyed.
#pragma once

#include <cstdint>

#include "TtBObr.h"
#include "ui/afx.h"

// Its dialog template and the picture control in it.
constexpr UINT IDD_TT_MODELESS = 143;
constexpr UINT IDC_TT_PICTURE = 1000;
// Asked by a component outside the bar dialogs; answered with the window's state, always 0.
constexpr UINT WM_TT_MODELESS_STATE = 28929;

class CTtModelessDlg : public CDialog {
public:
    // Creates and shows the window over parent at the top-left corner of view; the parent becomes the
    // picture's owner window.
    CTtModelessDlg(HWND view, CWnd* parent);
    ~CTtModelessDlg() override;

    // Shape group, shape type and variant into the picture, in this order; the last repaints it.
    void showShape(int32_t group, int32_t type, int32_t activeIndex);

    CTtBObr picture{8};
    int32_t state = 0;
    HWND viewWindow = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg LRESULT OnAskState(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
