// The item dialog: how the sub-numbers of a mark are written (digits, small or capital letters) and what
// separates them from the mark, with a sample of the first sub-number.
#pragma once

#include <cstdint>

#include "ComboControls.h"
#include "ui/afx.h"

class CItemDlg : public CDialog {
public:
    enum { IDD = 148 };

    CItemDlg(int32_t mark, int32_t style, int32_t separator, CWnd* parent);
    ~CItemDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // The separators' and the styles' texts in box order.
    static const char16_t* const kSeparators[8];
    static const char16_t* const kStyles[3];

    CComboBoxNew separatorBox;
    CComboBoxNew styleBox;
    CStatic sample;
    int32_t numberingStyle = 0;
    int32_t separatorIndex = 0;
    CString sampleText;
    int32_t markNumber = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void updateSample();
    void onSelectionConfirmed();
    void onHelp();
    DECLARE_MESSAGE_MAP()
};

// Button 1266 of the shape type and insert-to-plane pages: true after OK with the chosen style and separator;
// both are left as they were after Cancel.
bool ChooseItemStyle(CWnd* page, int32_t mark, int32_t& style, int32_t& separator);
