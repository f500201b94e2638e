// The modeless adjust panel: one distance of the caller's, with a short history, or three points on a
// bent bar end that report their number to the bar plug-in.
#pragma once

#include <cstdint>

#include "ComboControls.h"
#include "ui/afx.h"

class HostApiLink;

class CAdjustDlg : public CDialog {
public:
    static constexpr UINT IDD = 150;
    static constexpr UINT kKeepFocusQuery = 0x7101;
    // The settings library; a test names a missing one.
    static const char16_t* registryLibrary;

    CAdjustDlg(int32_t mode, double* value, CWnd* parent);
    ~CAdjustDlg() override;

    // Writes the value before the last change back to the caller and shows it.
    void restorePreviousValue();
    void commitValue();
    BOOL PreTranslateMessage(MSG* msg) override;

    int32_t mode;
    double* value;
    double previousValue;
    bool hovering = false;
    bool created = false;
    HostApiLink* host = nullptr;
    CComboBoxNew valueBox;
    CString valueText;
    POINT spots[3] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void PostNcDestroy() override;

public:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    LRESULT onKeepFocusQuery(WPARAM, LPARAM);
    void onValueKillFocus() { commitValue(); }

private:
    bool timerRunning = false;
    bool filterRegistered = false;
    CString formatted(double number);
    void paintValueMode(CDC& dc, const CRect& box, const CRect& panel);
    void paintPositionMode(CDC& dc, const CRect& box, const CRect& panel);
    DECLARE_MESSAGE_MAP()
};

// The one open panel, null when none is.
CAdjustDlg* OpenAdjustPanel();
