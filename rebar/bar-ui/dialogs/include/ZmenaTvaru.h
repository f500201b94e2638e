// The shape change dialog: a new length, angle, diameter, number of diameters and cover, the end
// treatments of the bar's two ends and the way of the change. Its values are kept under "CZmenaTvaru";
// ten buttons end it with a pick code and the same object, shown again, keeps what was entered.
#pragma once

#include <cstdint>

#include "ComboControls.h"
#include "EditControls.h"
#include "StaticControls.h"
#include "ui/afx.h"

class CZmenaTvaru : public CDialog {
public:
    static constexpr UINT IDD = 141;

    explicit CZmenaTvaru(CWnd* parent);

    // The stored values, each one read leaving the others as they are; nothing without the registry library.
    void loadValues();
    void saveValues();
    // The end treatment's buttons, combos and check boxes by its two bits.
    void showEndTreatment();

    double length = 0;    // display units
    double angle = 0;     // radians
    double diameter = 0;  // display units
    double diameterCount = 0;
    double cover = 0;  // display units
    int32_t endTreatment = 0;  // bit 0 the start, bit 1 the end
    int32_t wayOfChange = -1;
    int32_t startKind = 0;
    int32_t endKind = 0;
    int firstChoice = -1;
    int secondChoice = -1;
    bool pickPending = false;
    bool angleBusy = false;
    CString lengthText, angleText, diameterText, countText, coverText, text1148, text1168;

    CEditNew lengthEdit, angleEdit, diameterEdit, countEdit, coverEdit, edit1148, edit1168;
    CComboBoxNew firstCombo, secondCombo, startCombo, endCombo;
    CSymbolStatic symbol1004, symbol1005;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // A length edit left: its number formatted with precision kind 0 becomes its text and its value.
    void lengthLeft(int id);
    void angleLeft();
    // What leaving one of the seven edits (or Enter in it) does; false for another control.
    bool editLeft(int id);
    void takeValues() { UpdateData(TRUE); }
    // A check box of an end: its button and combo follow it, and its bit of the end treatment.
    void endCheckChanged(int checkId, int buttonId, CComboBox& combo, int32_t bit);
    void OnFirstChosen();
    void OnSecondChosen();
    void OnDivision();
    DECLARE_MESSAGE_MAP()
};
