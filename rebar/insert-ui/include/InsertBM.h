// The bars per running metre: distribution (spacing, number of bars or bars per metre), cover and axis
// distance, end cover, angle, steel class and diameter, layer, the mark of the new bars and a coefficient.
// Requests for picks end the dialog with their code; the export performs them and shows it again.
#pragma once

#include <cstdint>

#include "CKladeniBmData.h"
#include "CoverAxisPair.h"
#include "EditControls.h"
#include "ItemNumberSpace.h"
#include "PlacingDlg.h"

class CInsertBM : public CPlacingDlg {
public:
    static constexpr UINT IDD = 149;
    CInsertBM(CKladeniBmData* record, CWnd* parent);

    // The requests performed between two showings.
    void pickDistance();
    void pickAngle();
    void pickAxisDistance();
    void pickCover();
    void pickEndCover();
    void takeBarSteel() { CPlacingDlg::takeBarSteel(record->steelGrade); }
    void takeBarDiameter() { CPlacingDlg::takeBarDiameter(record->steelGrade, &record->diameter); }

    void enableByStyle();
    void enableCoverOrAxis();
    void enableNumbering();
    void loadSettings();
    void saveSettings();
    void writeRecord();

    CEditNew coefficientEdit{2};
    CEditNew angleEdit{2};
    CEditNew endCoverEdit{2};
    CEditNew perMetreEdit{2};
    CEditNew countEdit{2};
    CEditNew spacingEdit{2};
    CEditNew coverEdit{2};
    CEditNew axisEdit{2};
    CEditNew typedMarkEdit{0};
    CEditNew gapMarkEdit{0};
    int32_t toSpace = 0;  // 0 a mark from the gap, 1 the typed mark
    CString typedMarkText, gapMarkText, rangeText;
    CString axisText, coverText;
    int32_t box = 0;      // 0 the axis distance entered, 1 the cover
    CString spacingText, countText, perMetreText;
    int32_t style = 0;    // 0 spacing, 1 number of bars, 2 bars per metre
    CString endCoverText, angleText, coefficientText;
    bool coefficientAccepted = false;
    double acceptedCoefficient = 0.0;
    ItemNumberSpace numbering;
    CCoverAxisPair coverPair{&box, &axisText, &coverText};
    CKladeniBmData* record;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool checkEdit(int id) override;
    void diameterChanged() override;

    void onMarkFromGap();
    void onTypedMark();
    void onBox();
    void onStyle(UINT id);
    void onPrevGap();
    void onNextGap();
    void onEditLeft(UINT id);
    void onRequest(UINT id);
    void onHelp();

private:
    void checkAngle();
    void checkCount(CString& text, double above, int32_t textId, int editId);
    void checkCoefficient();
    DECLARE_MESSAGE_MAP()
};
