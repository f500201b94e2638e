// The tangential bars: how the rings follow each other (style, a constant spacing or the list of variable
// distances, a count or bars per metre), the covers at the first and the last edge, the maximum bar length
// or none, the minimum overlap, the small count choice, "Create", the steel class, diameter and layer.
// Requests for picks end the dialog with their code; the export performs them and shows it again.
#pragma once

#include <cstdint>

#include "ComboControls.h"
#include "CoverAxisPair.h"
#include "EditControls.h"
#include "InsertRecords.h"
#include "PlacingDlg.h"

class CInsTRadArc : public CPlacingDlg {
public:
    static constexpr UINT IDD = 153;
    CInsTRadArc(TangentialLayingData* record, CWnd* parent);

    void steelFromBar() { takeBarSteel(record->steelClass); }
    void diameterFromBar() { takeBarDiameter(record->steelClass, &record->diameter); }
    // Which 0..3: the first axis, first cover, last axis, last cover; 4 the spacing, 5 the minimum overlap,
    // 6 the maximum length.
    void pickValue(int32_t which);
    // The summary of the spacing for a choice of Box3; with the list it also fills the variable-spacing
    // store from the stored list.
    void updateDistanceText(int32_t variable);
    void applyStyle();
    void loadSettings();
    void saveSettings();

    int32_t style = 0;
    int32_t box1 = 1, box2 = 1, box3 = 1;
    int32_t unlimited = 0, create = 0, minCount = 0;
    CString countText, perMetreText, spacingText, firstAxisText, firstCoverText, lastAxisText, lastCoverText;
    CString maxLengthText, overlapText, summaryText;
    CEditNew countEdit{2}, perMetreEdit{2}, spacingEdit{2}, firstAxisEdit{2}, firstCoverEdit{2};
    CEditNew lastAxisEdit{2}, lastCoverEdit{2}, maxLengthEdit{2}, overlapEdit{2};
    CComboBoxNew minCountCombo;
    CCoverAxisPair firstPair{&box1, &firstAxisText, &firstCoverText};
    CCoverAxisPair lastPair{&box2, &lastAxisText, &lastCoverText};
    TangentialLayingData* record;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool checkEdit(int id) override;
    void diameterChanged() override;

    void onStyle(UINT id);
    void onEdges(UINT id);
    void onSpacingKind(UINT id);
    void onUnlimited();
    void onDistances();
    void onEditLeft(UINT id);
    void onRequest(UINT id);
    void onAnchor0() { anchorLength(0, overlapText); }
    void onAnchor1() { anchorLength(1, overlapText); }
    void onHelp();

private:
    void enableEdges();
    void enableSpacing(bool variableChoice);
    void enableLength();
    void checkPositive(CString& text, int id);
    void checkCount(CString& text, double above, int32_t textId, int id);
    DECLARE_MESSAGE_MAP()
};
