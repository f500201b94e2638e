// The wall generator's bar page (template 148): one steel class for the wall, three bar kinds (layer,
// diameter, variant; spacing, whole number, cover and factor for the first two, a square grid for the
// third), two lengths, two pictured choices and the rounding. It edits the sheet's wallBars and sheetData
// only; what needs the drawing or another dialog ends the sheet's run with a code.
#pragma once

#include <cstdint>

#include "CButtonBmp.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "SteelObject.h"
#include "WallBarRules.h"
#include "ui/afx.h"

class CSheetWall;

class CWallBar : public CPropertyPage {
public:
    enum { IDD = 148 };
    static constexpr int kSteel = 1072, kSteel2 = 1073, kSteelPick = 1071, kPicture = 1137;
    static constexpr int kUsed[3] = {1131, 1132, 1133};
    static constexpr int kLayer[3] = {1082, 1085, 1093};
    static constexpr int kLayerButton[3] = {1081, 1084, 1092};
    static constexpr int kDiameter[3] = {1076, 1083, 1091};
    static constexpr int kDiameterPick[3] = {1074, 1075, 1090};
    static constexpr int kVariant[3][2] = {{1077, 1078}, {1086, 1088}, {1094, 1096}};
    static constexpr int kSpacing[3] = {1079, 1087, 1095};
    static constexpr int kPieces[3] = {1080, 1089, 1097};
    static constexpr int kCover[2] = {1129, 1130};
    static constexpr int kFactorUsed[2] = {1246, 1248};
    static constexpr int kFactor[2] = {1247, 1249};
    static constexpr int kOffset[2] = {1104, 1105};
    static constexpr int kChoiceA = 1134, kChoiceB = 1099;
    static constexpr int kRoundingSegment = 1102, kRounding = 1103, kRoundingDialog = 1101;
    // End codes of the sheet's run.
    static constexpr int kPickSteel = 106, kLayerDialog = 148, kPickDiameter = 151;

    explicit CWallBar(CSheetWall* sheet);
    ~CWallBar() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The page into the sheet's wallBars and sheetData; nothing when its data exchange fails.
    void collectData();
    // True without a window or when the data exchange succeeds.
    bool isValid();

    CSheetWall* sheet;
    CSteelObject steel[3];
    CString steelClassText, steelClass2Text;
    double roundingLineSegValue = 0, roundingValue = 0;
    double diameter[3] = {0, 0, 0};
    uint8_t busy = 0;
    uint8_t layerDialogAsked[3] = {0, 0, 0};
    const int32_t entry = 0;
    // The last factor the user accepted in a question, shared by both factor edits.
    wall_rules::FactorQuestions factorQuestions;

    // The data exchange's variables.
    int32_t steelIndex = -1, steelIndex2 = -1;
    int32_t diameterIndex[3] = {-1, -1, -1};
    int layerIndex[3] = {0, 0, 0};
    int variantIndex[3] = {0, 0, 0};
    int used[3] = {1, 1, 1};
    int factorUsed[2] = {0, 0};
    int choiceAIndex = 0, choiceBIndex = -1;
    int roundingIndex[2] = {-1, -1};
    CString spacingText[3], piecesText[3], coverText[2], factorText[2], offsetText[2];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    // Ends the sheet's run with `code`; lParam 1 saves the pages first.
    void request(int code, int save = 1);
    bool fillLayers();
    bool fillSteelAndRounding();
    void showData();
    void enableKind(int kind);
    CString formatted(double value);
    double unitsPerMetre();
    // The number of a rounding combo's item in storage units; false outside its list.
    bool roundingItem(CComboBox& combo, int index, double& storage);

    // The edits' checks: on leaving and on Enter. False when the value was refused.
    bool validate(int id);
    void refuse(int id, int textId);
    bool validateFactor(int k);
    // The layer chosen in kind k's list made the active one; false when nothing is chosen or it was refused.
    bool activateLayer(int k);
    void layerLeft(int k);
    void layerButton(int k);
    void steelChanged(int which);
    void diameterChanged(int k);
    void diameterPick(int k);
    void variantClicked(int k);
    void usedClicked(int k);

    void OnShowWindow(BOOL show, UINT status);
    void onSteelPick();
    void onSteel() { steelChanged(1); }
    void onSteel2() { steelChanged(0); }
    void onDiameter0() { diameterChanged(0); }
    void onDiameter1() { diameterChanged(1); }
    void onDiameter2() { diameterChanged(2); }
    void onLayerChosen0() { activateLayer(0); }
    void onLayerChosen1() { activateLayer(1); }
    void onLayerChosen2() { activateLayer(2); }
    void onLayerLeft0() { layerLeft(0); }
    void onLayerLeft1() { layerLeft(1); }
    void onLayerLeft2() { layerLeft(2); }
    void onLayerButton0() { layerButton(0); }
    void onLayerButton1() { layerButton(1); }
    void onLayerButton2() { layerButton(2); }
    void onDiameterPick0() { diameterPick(0); }
    void onDiameterPick1() { diameterPick(1); }
    void onDiameterPick2() { diameterPick(2); }
    void onVariant0() { variantClicked(0); }
    void onVariant1() { variantClicked(1); }
    void onVariant2() { variantClicked(2); }
    void onUsed0() { usedClicked(0); }
    void onUsed1() { usedClicked(1); }
    void onUsed2() { usedClicked(2); }
    void onEditLeft(UINT id) { validate(static_cast<int>(id)); }
    void onChoiceB();
    void onChoiceA();
    void onRoundingDialog();
    void onRoundingSegment();

    CComboBoxNew steelCombo, steelCombo2, diameterCombos[3], roundingCombos[2];
    CComboBoxNew layerCombos[3]{CComboBoxNew(1), CComboBoxNew(1), CComboBoxNew(1)};
    CEditNew spacingEdits[3]{CEditNew(2), CEditNew(2), CEditNew(2)};
    CEditNew piecesEdits[3]{CEditNew(1), CEditNew(2), CEditNew(2)};
    CEditNew coverEdits[2]{CEditNew(2), CEditNew(2)};
    CEditNew factorEdits[2]{CEditNew(2), CEditNew(2)};
    CEditNew offsetEdits[2]{CEditNew(4), CEditNew(4)};
    FormworkDialogs::CButtonBmp picture{4};
    HICON icons[5] = {};
};
