// The bar data the properties page and the scheme editor both show and edit: mark, steel and diameter, the
// common mandrel, rounding, cover, axis or face, name and base coefficient, with the checks and steps that
// work on them. Each dialog holds these controls under the same ids and says what the mandrel reaches.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "BarEditParams.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "ItemNumberSpace.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

void EnableControls(CWnd& dialog, std::initializer_list<int> ids, bool on);
// The number of a list's item; the fallback when no item is at the index.
double ListItemNumber(CComboBox& list, int32_t index, double fallback);

class BarDataControls {
public:
    virtual ~BarDataControls() = default;

    // The values the dialog starts from: mark and kind texts, name, face choice, coefficient, the steel lists
    // attached, the mark numbering's first free range and the stored checks.
    void initBarData(const BarEditParams& record);
    // Opening up to the steel lists filled and selected from the record; false when they cannot be filled.
    bool openBarData(const BarEditParams& record);
    // The rounding lists from the record's three steps (display units) through the settings library.
    void fillRoundings(const BarEditParams& record);
    // The record's permissions; the scheme editor does not consult the lengths and row distances.
    void applyPermissions(const BarEditParams& record, bool lengthsAndRows);
    // Everything but the bends; the second steel as the list shows it at `secondIndex`.
    void writeBarData(BarEditParams& record, int32_t secondIndex);
    void applyMarkChoice(int32_t choice);
    // A mark choice radio clicked: the choice taken from the controls and its rule applied.
    void markChoiceClicked();
    // The diameter pick button: the controls taken, the steel classes kept for the pick and the selected
    // diameter written into the record; false when the controls cannot be taken.
    bool takeForDiameterPick(BarEditParams& r);
    void stepRange(bool forward);
    bool checkRangeMark();
    bool checkNewMark();
    // An empty text passes; 0 is refused (text 5120), any other number is reformatted and reaches the bends.
    bool checkMandrel();
    // Enter in one of the checked edits: its check, its text selected; true when the message was one.
    bool enterInEdit(const MSG* msg);
    // The second rounding list's step also becomes the third; the rounding dialog on the three steps.
    void secondRoundingChanged(BarEditParams& record);
    bool roundingDialog(BarEditParams& record);
    // The steel, or the diameter and steel, of a bar picked in the drawing.
    void pickSteel(BarEditParams& record);
    void pickDiameter(BarEditParams& record);

    CButton faceRadio, axisRadio;
    CEditNew rangeMarkEdit{1}, nameEdit{0}, newMarkEdit{1}, mandrelEdit{2}, coefficientEdit{2};
    CComboBoxNew firstRoundingList{0}, secondRoundingList{0}, diameterList{0}, secondSteelList{0}, steelList{0};
    int32_t faceChoice = -1;
    int32_t diameterIndex = -1, steelIndex = -1, secondSteelIndex = -1, firstRoundingIndex = -1,
            secondRoundingIndex = -1;
    CString mandrelText, newMarkText, nameText;
    int32_t markChoice = 0;
    CString rangeMarkText, rangeText;
    int32_t mandrelCheck = 0;
    int32_t keepCover = 0;
    CString markText, kindText, coefficientText;
    bool validating = false;
    ItemNumberSpace numbering;
    CSteelObject steel;
    HICON axisIcon = nullptr, faceIcon = nullptr;
    CString pickedSteel, pickedSecondSteel;

protected:
    // The controls' exchange, shared by both dialogs' DoDataExchange.
    void exchangeBarData(CDataExchange* dx);

    virtual CWnd& barDialog() = 0;
    virtual UnitsAndInputs& barUnits() = 0;
    virtual MConcreteDll& barSettings() = 0;
    // A mandrel diameter typed for every bend.
    virtual void mandrelTyped(double value) = 0;
};
