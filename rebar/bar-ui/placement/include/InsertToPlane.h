// The insert-to-plane dialog of the bar field command: laying type, layout, spacing, the two edges, angle,
// length, steel, diameter and layer of a row of bars laid into a plane. One object serves a whole exchange:
// it ends with a pick code, the export performs the pick and shows the same object again.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "InsertToPlaneData.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TzRegistry;

class CInsertToPlane : public CDialog {
public:
    static constexpr UINT IDD = 145;
    // The pick codes with which the dialog ends besides 1, 2 and -1.
    static constexpr int32_t kPickSteel = 11, kPickView = 12, kPickDiameter = 13, kPickLayerDialog = 109;

    CInsertToPlane(uint8_t barGiven, CWnd* parent);

    void setRecord(InsertToPlaneParams* placement) { record = placement; }
    // The pick of a code 11, 13 or 100 to 108 between two showings.
    void pick(int32_t code);
    // Code 12: the view settings with the main window as parent.
    void pickWithParent(int32_t code, CWnd* parent);
    // Code 109: the layer dialog of the standards table; -1 ends the exchange.
    int32_t boundCallback(int32_t kind, int32_t first, int32_t second);

    InsertToPlaneParams* record = nullptr;
    CInsertToPlaneData data;

    // Dialog state: the laying type and the choices of the radio groups and combos.
    int layingType = 0, style = 0, layout = 0, distanceChoice = 0, edge1 = 0, edge2 = 0, angleMode = 1;
    int steelIndex = -1, steelIndex2 = -1, diameterIndex = -1, layerIndex = -1;
    CString axis1Text, cover1Text, axis2Text, cover2Text, distanceText[3], barCountText, barsPerLengthText,
        lengthText, angleText;

    bool reentry = false;
    bool busy = false;
    bool barGiven;
    bool standardsBound = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnLayingType();
    void OnLayout(UINT id);
    void OnStyle(UINT id);
    void OnDistanceChoice();
    void OnEdge1();
    void OnEdge2();
    void OnAngleMode();
    void OnSteel1237() { diameterChanged(1); }
    void OnSteel1238() { diameterChanged(0); }
    void OnDiameter() { diameterChanged(-1); }
    void OnSteelLeft1237();
    void OnSteelLeft1238();
    void OnDiameterLeft();
    void OnLayer();
    void OnHelp();
    void OnDistanceLeft(UINT id);
    void OnLengthLeft();
    void OnBarCountLeft();
    void OnBarsPerLengthLeft();
    void OnAngleLeft();
    void OnAxis1Left();
    void OnCover1Left();
    void OnAxis2Left() { edge2Left(true); }
    void OnCover2Left() { edge2Left(false); }
    DECLARE_MESSAGE_MAP()

private:
    bool takeControls() { return UpdateData(TRUE) != FALSE; }
    void show() { UpdateData(FALSE); }
    void enable(int id, bool on);
    void endWithPick(int32_t code);
    bool loadSettings();
    void saveSettings();
    void loadTypeControls();
    void applyLayoutRules();
    void applyDistanceChoice(int choice);
    void applyStyleRules();
    void applyEdgeRule(int edge);
    void applyAllRules();
    void setCaption();
    // The number in the edit of the current distance choice (0.15 storage units for another choice).
    double givenDistance();
    // With layout 2 and style 0 a given distance below the edge-1 axis becomes that axis.
    void limitEdge1Axis(double distance);
    void diameterChanged(int which);
    void writeParams();
    void readModification();
    // A rejected edit: the message under the busy flag, then the focus back to it.
    void reject(int textId, int editId);
    // A count typed above `above`, rounded down into `whole` and the text; false after message 5149.
    bool wholeCount(CString& text, double above, int editId, double& whole);
    double numberOf(const CString& text) const;
    CString lengthTextOf(double value);
    CString angleTextOf(double radians);
    void pickDistance(CString& text, double& value, int promptId, bool noNegative);
    void pickEdge(bool first, bool axis);
    void pickAngleInDrawing();
    void edge2Left(bool axisEdited);

    CSteelObject steel;
    UnitsAndInputs units;
    MCommonDll standards;
    CString templateCaption, savedSteel1, savedSteel2;
    CEditNew distance0Edit{2}, distance1Edit{2}, distance2Edit{2};
    CEditNew axis1Edit{2}, cover1Edit{2}, axis2Edit{2}, cover2Edit{2}, barCountEdit{2}, barsPerLengthEdit{2},
        lengthEdit{2}, angleEdit{2};
    CComboBoxNew steelCombo, steelCombo2, diameterCombo, layerCombo{1};
};
