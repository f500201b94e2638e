// The radius (mode 0) or diameter (mode 1) mask dialog, template 118: the mask a scheme labels its bends
// with, its five codes offered in a list (a double click appends one) and a preview with every code
// replaced by a sample value. On OK the caller takes `mask`.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/afx.h"

class DiameterDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 118;
    static constexpr int kCodeList = 1085, kMaskEdit = 1087, kPreview = 1088;
    enum Mode : int { kRadius = 0, kDiameter = 1 };

    DiameterDlg(const std::u16string& initialMask, int mode, CWnd* parent);

    // The mask with each of the mode's codes (case-sensitive) replaced by its sample value.
    static std::u16string Preview(std::u16string_view mask, int mode);

    std::u16string mask, preview, caption;
    std::array<std::u16string, 5> lines;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onCodeDoubleClick();
    void onMaskChanged();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    int m_mode;
    bool m_exchanging = false;  // the mask edit's own change notice while its text is set
    CListBox m_codes;
};
