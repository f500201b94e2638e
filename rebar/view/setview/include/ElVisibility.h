// The warning shown when a command needs the actual element and the element is hidden: make it visible
// and go on (1), stop (2), or, where the caller offers it, the caller's third way out (28).
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CElVisibility : public CDialog {
public:
    enum { IDD = 166 };
    static constexpr int kThirdButton = 1050, kHelpButton = 1032, kThirdChoice = 28, kHelpTopic = 34;

    CElVisibility(bool thirdChoice, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void onThird();
    void onHelp();
    DECLARE_MESSAGE_MAP()

    bool m_thirdChoice;
    CButton m_ok, m_cancel, m_third;
    HICON m_icon;
};
