// The small placing dialogs: the spacing of an existing row, the three actions on an object and the
// question whether to go on.
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "ui/afx.h"

// Changes the spacing of an existing row: 1 OK, 2 Cancel, 24 apply, 110 pick, 17 when the count limit
// cannot hold the spacings.
class CModifyRow : public CDialog {
public:
    static constexpr UINT IDD = 145;
    CModifyRow(double spacing, double scale, CWnd* parent);

    // Whether the limit holds the row's spacings at the current spacing; a spacing of zero or less never
    // fits.
    bool countFits() const;
    // The pick of the spacing between two showings; text 5362 when it exceeds the row.
    void pickSpacing();

    double spacing;
    double rowLength = 0.0;
    double barCount = 0.0;
    int32_t countLimit = -1;
    CButton applyButton;
    CEditNew spacingEdit{2};
    CString spacingText;
    int32_t mode = 0;
    CString countText;
    bool checking = false;  // also while the dialog ends
    double startSpacing;
    double scale;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void onSpacingChange();
    void onSpacingKillFocus();
    void onModeFirst();
    void onModeSecond();
    void onPick();
    void onApply();
    void onHelp();

private:
    bool readControls();
    void backToEdit();
    void warn(int32_t textId);
    void end(int32_t code);
    DECLARE_MESSAGE_MAP()
};

// A text in the caption, three actions (25, 26, 27; the last two not for a text with a comma) and a
// follow-up check.
class CZmenaVKladeni : public CDialog {
public:
    static constexpr UINT IDD = 143;
    CZmenaVKladeni(const char16_t* objectText, CWnd* parent);

    // Format 5142 with the object text, or the format as it stands when it does not take one text; at
    // most 99 characters.
    static std::u16string caption(const char16_t* format, const char16_t* objectText);

    char16_t objectText[100] = {};
    CButton button1077;
    CButton button1076;
    int32_t followUp = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void onAction25() { EndDialog(25); }
    void onAction26() { EndDialog(26); }
    void onAction27() { EndDialog(27); }
    void onFollowUp();
    DECLARE_MESSAGE_MAP()
};

// Whether to go on: its buttons end it.
class CContinueDlg : public CDialog {
public:
    static constexpr UINT IDD = 148;
    explicit CContinueDlg(CWnd* parent);

protected:
    void DoDataExchange(CDataExchange*) override {}
    BOOL OnInitDialog() override;
};
