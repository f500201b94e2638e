// The level-two dialog: the bar added at the element (hairpin or U-bar), its steel, diameter, bend
// diameter and lengths. The bar plug-in gives the three lengths at the first opening and takes them back on
// OK; the bar's diameter and steel go into the level record. Picks of a bar in the drawing run between two
// showings (codes 106 and 143).
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "LevelDlgParams.h"
#include "LevelView.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CLevel2 : public CDialog {
public:
    static constexpr UINT IDD = 145;
    // Variant 0 the hairpin with steel and diameter, 1 the U-bar with its lengths only.
    CLevel2(int32_t variant, LevelDlgParams* record, CWnd* parent);

    void pickBarSteel();
    void pickBarDiameter();

    CString lengthText;  // 1144
    CString bendText;    // 1025
    CString anchorText;  // 1074
    int32_t diameterIndex = -1;
    int32_t steelIndex = -1;
    int32_t steel2Index = -1;
    bool reopened = false;
    int32_t variant;
    CSteelObject steel;
    LevelDlgParams* record;
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void shortenForTheSecondVariant();
    bool askLengths();
    void reformat(CString& text);
    void leave(CString& text);
    void onLengthLeft() { leave(lengthText); }
    void onBendLeft() { leave(bendText); }
    void onAnchorLeft() { leave(anchorText); }
    void onDiameter();
    void onSteel();
    void onSteel2();
    void anchorage(int32_t mode);
    void onAnchorage0() { anchorage(0); }
    void onAnchorage1() { anchorage(1); }
    void onTakeBar();
    void onTakeSteel();
    void onHelp();
    void takeSteelClasses();

    CComboBox diameterCombo;  // 1021
    CComboBox steelCombo;     // 1039
    CComboBox steel2Combo;    // 1040
    CEditNew lengthEdit{4};
    CEditNew bendEdit{4};
    CEditNew anchorEdit{4};
    CLevelView picture{99};  // 1100
    bool ending = false;
    DECLARE_MESSAGE_MAP()
};
