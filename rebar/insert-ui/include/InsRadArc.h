// The radial bars: the minimum and maximum distance of the bars, the covers at the middle and at the
// outer edge, the minimum overlap of the rings, the orthogonal mesh in the middle with its distance, the
// steel class, diameter and layer. Requests for picks end the dialog with their code; the export performs
// them and shows it again.
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "InsertRecords.h"
#include "PlacingDlg.h"

class CInsRadArc : public CPlacingDlg {
public:
    static constexpr UINT IDD = 152;
    CInsRadArc(RadialLayingData* record, CWnd* parent);

    void steelFromBar() { takeBarSteel(record->steelClass); }
    void diameterFromBar() { takeBarDiameter(record->steelClass, &record->diameter); }
    // Requests 112, 113, 114, 144, 145 and 146: a distance from the drawing into its text.
    void pickValue(int32_t code);
    void enableStandardDistance();
    void loadSettings();
    void saveSettings();

    int32_t orto = 0;
    CString minDistanceText, standardDistanceText, maxDistanceText, middleCoverText, edgeCoverText, overlapText;
    CEditNew minDistanceEdit{2}, standardDistanceEdit{2}, maxDistanceEdit{2};
    CEditNew middleCoverEdit{2}, edgeCoverEdit{2}, overlapEdit{2};
    RadialLayingData* record;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool checkEdit(int id) override;

    void onOrto();
    void onEditLeft(UINT id);
    void onRequest(UINT id);
    void onAnchor0() { anchorLength(0, overlapText); }
    void onAnchor1() { anchorLength(1, overlapText); }
    void onHelp();

private:
    CString* textOf(int editId);
    DECLARE_MESSAGE_MAP()
};
