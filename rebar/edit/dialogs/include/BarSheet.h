// The bar properties sheet of the universal bar edit: a dialog holding a tab control with the main page
// (mark, steel, diameter, bends, rounding, cover, name, coefficient) and the drawing page (colour, layer,
// linetype and its scale). Buttons that need the drawing or another dialog end the sheet with a pick code;
// BarEdit runs that step with the sheet closed and shows the same sheet again.
#pragma once

#include <cstdint>
#include <memory>

#include "BarDataControls.h"
#include "BarEditParams.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "EditDialogControls.h"
#include "ItemNumberSpace.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

// The sheet's working copy of the bend diameters (display units), scaled with the bar diameter while the
// mandrel check is on.
class BendDiameterSet {
public:
    BendDiameterSet() = default;
    BendDiameterSet(const BendDiameterSet&) = delete;
    BendDiameterSet& operator=(const BendDiameterSet&) = delete;

    void fill(UnitsAndInputs& units, double diameterMm, const double* values, uint32_t count);
    void setScaling(bool on);
    void setDiameter(UnitsAndInputs& units, bool scaling, double diameterMm);
    void rescale();
    void setAll(double value);
    bool hasValues() const { return current != nullptr; }
    // True when every value is the same; with scaling on also writes that value (or an empty text).
    bool commonText(UnitsAndInputs& units, CString& text) const;
    void copyIn(const double* values);
    double* values() { return current.get(); }
    uint32_t size() const { return count; }

    bool scaleWithDiameter = false;
    double baseDiameter = 0.0;
    double newDiameter = 0.0;
    std::unique_ptr<double[]> current;
    uint32_t count = 0;
};

// A common bend diameter as the mandrel field shows it: formatted, empty for a value not above 0.
CString BendDiameterText(UnitsAndInputs& units, double value);

class CBarSheet;

// The registry state of the main page, shared with the scheme editor: "CurveDiameterCH" and "Cover" under
// "CBarPage_1". Reading keeps a value that is missing or is no 32-bit number.
struct BarPageState {
    int32_t mandrelCheck = 0;
    int32_t keepCover = 0;
};
class TzRegistry;
bool ReadBarPageValues(TzRegistry& registry, BarPageState& state);
bool ReadBarPageState(BarPageState& state);
void WriteBarPageState(const BarPageState& state);

class CBarPage_1 : public CPropertyPage, public BarDataControls {
public:
    static constexpr UINT IDD = 130;
    explicit CBarPage_1(CBarSheet* sheet);

    // Values as last taken from the controls into the record (accept buttons and every pick code).
    void writeRecord(BarEditParams& record);
    void storeState();
    // Steps of BarEdit while the sheet is closed.
    void pickMandrel();

    CBarSheet* sheet;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd& barDialog() override { return *this; }
    UnitsAndInputs& barUnits() override;
    MConcreteDll& barSettings() override;
    void mandrelTyped(double value) override;

    void endWith(int32_t code);
    afx_msg void onAnchorage();
    afx_msg void onVertices();
    afx_msg void onSegments();
    afx_msg void onRowDistances();
    afx_msg void onMandrelPick();
    afx_msg void onSteelPick();
    afx_msg void onDiameterPick();
    afx_msg void onMarkChoice();
    afx_msg void onPreviousRange();
    afx_msg void onNextRange();
    afx_msg void onMandrelCheck();
    afx_msg void onDiameter();
    afx_msg void onSteel();
    afx_msg void onSecondSteel();
    afx_msg void onSecondRounding();
    afx_msg void onRounding();
    afx_msg void onRangeMarkLeft();
    afx_msg void onNewMarkLeft();
    afx_msg void onMandrelLeft();
    DECLARE_MESSAGE_MAP()

    void diameterChanged(int32_t oldIndex, int32_t* watched);
    BarEditParams& record();
};

class CBarPage_2 : public CPropertyPage {
public:
    static constexpr UINT IDD = 131;
    explicit CBarPage_2(CBarSheet* sheet);

    void writeRecord(BarEditParams& record);
    // False when the layer manager cannot be bound.
    bool layerStep();
    void linetypeStep(BarEditParams& record);

    CDrawData drawData;
    CButton settingsButton1, settingsButton2;
    CEditNew scaleEdit{2};
    CColorBtn colorSwatch;
    CString scaleText, linetypeText, layerText;
    CBarSheet* sheet;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void onSettings1();
    afx_msg void onSettings2();
    afx_msg void onColor();
    afx_msg void onLayer();
    afx_msg void onLinetype();
    afx_msg void onScaleLeft();
    DECLARE_MESSAGE_MAP()

    void showColor();
    void scaleStep();
};

class CBarSheet : public CDialog {
public:
    static constexpr UINT IDD = 129;
    CBarSheet(BarEditParams* record, CWnd* parent);
    ~CBarSheet() override;

    // The pages' buttons end the sheet through this: the main page's values reach the record first.
    void endWithCode(int32_t code);
    BarEditParams& data() { return *record; }

    bool valid = true;
    bool singlePage = false;
    BarEditParams* record;
    MConcreteDll settings;
    UnitsAndInputs units;
    BendDiameterSet bends;
    CButton acceptButton;
    CTabCtrl tabs;
    int32_t currentTab = 0;
    CBarPage_1* mainPage = nullptr;
    CBarPage_2* drawingPage = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Enter: the default button's own click (the first accept button that is enabled), never an end that
    // drops what was typed.
    void OnOK() override;

    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void onTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void onSelectedBars();
    afx_msg void onWholeMark();
    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()

    void accept(int32_t code);
    void showTab();
};

// The sheet's loop: 2, 36, 37, the pick code of a step that failed (101 to 104, 107), else -1.
int32_t RunBarSheet(CBarSheet& sheet, BarEditParams& record, CWnd* parent);

// Steps shared with the scheme editor. The anchorage: several marks (-1) take the bar dialog library's
// dialog on a cleared anchorage, one mark its end anchor dialog; `accepted` when the record took a new
// one. False when a dialog cannot be used.
bool BarAnchorageStep(UnitsAndInputs& units, BarEditParams& record, CWnd* parent, bool& accepted);
// The vertex dialog on a copy of the values (as many as the record counts, zeros where `values` has fewer),
// after the library's mandrel record took the bar's steel, class and diameter: 1 accepted (the copy holds
// the new values), 2 cancelled, 0 no bends and no dialog, -1 when it cannot be used.
int32_t BarVertexStep(const BarEditParams& record, const double* values, uint32_t available, bool hideMandrel,
                      CWnd* parent, std::unique_ptr<double[]>& copy);
// The edit plug-in's segment editor on the bar, the anchorage record filled for it first.
bool BarSegmentStep(BarEditParams& record);
// The mark choice's controls: 0 keep, 1 a free range (walked by 1018 and 1019), 2 a new mark; mode as
// the mark numbering gives it.
void ApplyMarkChoiceRule(CWnd& dialog, int32_t choice, int32_t mode);
