// The formwork drawing settings (template 125): the drawing type and the colour index of the second type,
// on one TZDataFormworkDraw that OK alone writes; and ColorBtn, the swatch that shows a colour index in its
// RGB colour and ignores the mouse (the dimension settings use it too).
#pragma once

#include <cstdint>

#include "ui/afx.h"

class TZDataFormworkDraw;

class ColorBtn : public CButton {
public:
    ColorBtn();
    ~ColorBtn() override;

    // The index and its RGB colour from the base plug-in (by block and by layer as index 7); without the
    // plug-in or its GetRGBColor the colour stays as it was. No repaint.
    void setColorIndex(int32_t index);
    // The same, then kept visible on the background: black on background 0 shows white, white on
    // background 7 shows black.
    void setColorIndexOnBackground(int32_t index, int32_t background);
    int32_t colorIndex() const { return m_index; }
    COLORREF color() const { return m_color; }

protected:
    void OnPaint();
    LRESULT onMouse(WPARAM, LPARAM) { return 0; }

private:
    int32_t m_index = 0;
    COLORREF m_color = 0;

    DECLARE_MESSAGE_MAP()
};

class FormworkDrawDlg : public CDialog {
public:
    static constexpr UINT IDD = 125;
    FormworkDrawDlg(TZDataFormworkDraw* record, CWnd* parent);
    ~FormworkDrawDlg() override;

    int drawType() const { return m_drawType; }
    ColorBtn& swatch() { return m_swatch; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onType0();
    void onType1();
    void onColour();

    CButton m_colourButton;
    ColorBtn m_swatch;
    int m_drawType = -1;
    TZDataFormworkDraw* m_record;
    HICON m_icon;

    DECLARE_MESSAGE_MAP()
};
