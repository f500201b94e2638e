// The bar scheme editor: the bar data of the bar a scheme draws and the list of its segments, whose lengths
// and angles are edited in place. Either kind of change is applied through the edit plug-in's callbacks,
// looked up by name per call, and shown at once; SumBarEdit runs the dialog over its pick codes.
#pragma once

#include <cstdint>
#include <vector>

#include "BarDataControls.h"
#include "BarEditParams.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "ItemNumberSpace.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CSumBarEditDialog;

// A cell's text as the list takes it: false for a text that is no finite number (it is not stored).
bool SegmentCellValue(const char16_t* text, double& value);

// The segment list: a click on column 1 or 2 of a row that was already selected opens an edit over the
// cell half a second later, while the owner allows editing.
class CSectionListCtrl : public CListCtrl {
public:
    static constexpr UINT kEditTimer = 1111;

    bool beginEdit(int32_t row, int32_t column, const RECT& cell);
    void commitEdit();

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);

    bool editing = false;
    CEditNew edit{0};
    int32_t editRow = 0;
    int32_t editColumn = 0;
    UINT_PTR timerId = 0;
    RECT pendingRect{};
    bool pending = false;
    std::vector<int32_t> selectedRows;
    CSumBarEditDialog* owner = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

    void dropEdit();
};

class CSumBarEditDialog : public CDialog, public BarDataControls {
public:
    static constexpr UINT IDD = 164;
    CSumBarEditDialog(BarEditParams* record, CWnd* parent);

    // The list accepted a cell edit: the property controls wait until it is applied.
    void onSegmentCellEdited();
    void apply();

    CButton referenceButton;
    CStatic firstHint, secondHint;
    CSectionListCtrl segmentList;
    BarEditParams* record;
    UnitsAndInputs units;
    MConcreteDll settings;
    bool referencePicked = false;
    bool rebasePending = false;
    std::vector<double> savedLengths, savedAngles, anglesBeforePick;
    int32_t lastFaceChoice = -1;
    bool propertiesEnabled = true;
    bool segmentListEnabled = true;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    // Enter: the default button, OK, which applies what was typed (an open cell edit too) before it ends.
    void OnOK() override;
    CWnd& barDialog() override { return *this; }
    UnitsAndInputs& barUnits() override { return units; }
    MConcreteDll& barSettings() override { return settings; }
    void mandrelTyped(double value) override { setAllBends(value); }

    afx_msg void onEndWith101();
    afx_msg void onEndWith102();
    afx_msg void onEndWith103();
    afx_msg void onEndWith104();
    afx_msg void onEndWith105();
    afx_msg void onEndWith106();
    afx_msg void onDiameterPick();
    afx_msg void onReference();
    afx_msg void onApply();
    afx_msg void onOk();
    afx_msg void onMarkChoice();
    afx_msg void onPreviousRange();
    afx_msg void onNextRange();
    afx_msg void onMandrelCheck();
    afx_msg void onFace();
    afx_msg void onDiameter();
    afx_msg void onSteel();
    afx_msg void onSecondSteel();
    afx_msg void onSecondRounding();
    afx_msg void onRounding();
    afx_msg void onHelp();
    afx_msg void onRangeMarkLeft();
    afx_msg void onNewMarkLeft();
    afx_msg void onMandrelLeft();
    DECLARE_MESSAGE_MAP()

    void endWith(int32_t code);
    void fillList();
    void readList(std::vector<double>& lengths, std::vector<double>& angles);
    void enablePropertyControls(bool on);
    void startPropertyEdit();
    void endPropertyEdit();
    void applySegmentEdits();
    void applyPropertyEdits();
    bool changeRow(int32_t row, double length, double angle, double oldLength, bool angleFlag, bool notFirst,
                   int32_t previous);
    void rebaseSavedAngles();
    void mandrelFromSettings();
    void setAllBends(double value);
};

// SumBarEdit's loop over the dialog: 37 or 2 as it ended, the code of a step that ended it, else -1.
int32_t RunSumBarEdit(CSumBarEditDialog& dialog, BarEditParams& record, CWnd* parent);
