// The row of new bars laid between two existing bars, given by their marks: the distribution by a
// minimum or maximum distance or by a count of bars, the layer, and the numbering of the new bars
// (free range or own number, optionally sub-marks of the first bar, the second bar or the new number).
// Both bars are shown at one scale. Distance picks and the layer dialog end the dialog with their code;
// the export performs them and shows it again.
#pragma once

#include <cstdint>

#include "BarPreviews.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditCommandData.h"
#include "EditControls.h"
#include "NewBarNumbering.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CRowBetweenBars : public CDialog {
public:
    static constexpr UINT IDD = 144;
    CRowBetweenBars(EditCommandData* record, CWnd* parent);

    // Requests 110 and 114: the minimum or maximum distance picked in the drawing into its text.
    void pickDistance(int32_t code);
    void loadSettings();
    void saveSettings();
    // More new bars than numbers in the free range: text 5367 and the own number (only while ToSpace is 0).
    void checkBarCount();
    void writeRecord();

    int32_t Layer = 1;
    int32_t NumToStart = 2;
    int32_t TypeInterposition = 0;
    int32_t DistSwitch = 0;
    int32_t layerIndex = 0;
    NewBarNumbering numbering;
    CString minDistanceText, maxDistanceText, countText;
    bool picked = false;
    bool bound = false;
    EditCommandData* record;
    MBarArx bar;
    MCommonDll common;
    UnitsAndInputs units;
    CBarPreviewGL firstPreview, secondPreview;
    CSymbolStatic firstInfo, secondInfo;
    CComboBoxNew layerCombo{1};
    CComboBox separatorCombo, styleCombo;
    CEditNew minDistanceEdit{2}, maxDistanceEdit{0}, countEdit{2}, rangeNumberEdit{1}, ownNumberEdit{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    void onDistribution();
    void onDistanceKind();
    void onLayerKind();
    void onItemsTo();
    void onNumToStart();
    void onRangeRadio();
    void onOwnRadio();
    void onPrevRange();
    void onNextRange();
    void onListChosen();
    void onRead() { UpdateData(TRUE); }
    void onLayerChosen();
    void onForgetFirst() { forgetBar(0); }
    void onForgetSecond() { forgetBar(1); }
    void onRequest(UINT id);
    void onSave(UINT id);
    void onHelp();
    void onEditLeft(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void distanceKindRule();
    void distributionRule();
    void layerRule();
    void subMarkRule();
    void numberRule(int32_t mode);
    void forgetBar(int which);
    bool checkEdit(int id);
    void enable(int id, bool on) { NewBarNumbering::enable(m_hWnd, id, on); }
    void show() { UpdateData(FALSE); }
};
