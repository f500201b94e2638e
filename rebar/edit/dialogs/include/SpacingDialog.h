// The new spacing of rows after a change of their bars' diameter or steel: the coefficient proposed from the
// squared diameter ratio and the two steels' strengths of the design code, or typed by the user.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "EditControls.h"
#include "NewBarsDistData.h"
#include "ui/afx.h"

class CNewDistance : public CDialog {
public:
    static constexpr UINT IDD = 142;
    CNewDistance(NewBarsDistData* record, CWnd* parent);

    // The strengths of both steels by the design code; false when a lookup fails.
    bool loadStrengths();
    void computeCoefficient();

    CEditNew coefficientEdit{2};
    CString coefficientText;
    int32_t variant = 0;
    CString spacingText;
    bool checking = false;
    // The refused text the user was last told about, and whether the dialog is ending: leaving the field
    // again with the same text (for the box, for a button) or while the dialog goes tells nothing new.
    CString toldText;
    bool closing = false;
    NewBarsDistData* record;
    int32_t standard = 0;
    MCommonDll common;
    double oldA = 0, newA = 0, oldB = 0, newB = 0;
    CString unknownSpacing;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void onVariant();
    afx_msg void onCoefficientLeft();
    DECLARE_MESSAGE_MAP()

    void showSpacing();
    // Checks the typed coefficient; a confirmation (Enter, OK) tells a refusal each time, leaving the field
    // only a refusal not yet told. False when it is refused.
    bool checkCoefficient(bool confirming);
};
