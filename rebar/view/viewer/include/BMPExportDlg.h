// The viewer's bitmap export dialog: one of four sizes or a custom one (held to the screen's size, and
// at least one pixel), and the file, chosen in the save-file dialog; OK only once a file is chosen.
#pragma once

#include <cstdint>
#include <string>

#include "ViewerControls.h"
#include "ui/afx.h"

class BMPExportDlg : public CDialog {
public:
    enum { IDD = 136 };
    explicit BMPExportDlg(CWnd* owner);
    ~BMPExportDlg() override;

    // Left and top 0; right the width, bottom the height; all 0 without OK.
    RECT getResultRect() const { return result; }
    const std::u16string& getPath() const { return path; }

    int32_t sizeChoice = 1;
    int32_t customWidth = 0, customHeight = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    // The custom size brought into 1 to the screen's size (an entry below 0 counts as above it); true
    // when a value changed.
    bool clampCustomSize();
    void applyEntry();

    afx_msg void OnChoice(UINT id);
    afx_msg void OnFile();
    DECLARE_MESSAGE_MAP()

    Edit widthEdit, heightEdit;
    std::u16string path;
    RECT result{0, 0, 0, 0};
    HICON icon = nullptr;
};
