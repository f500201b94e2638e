// The transverse bars page of the bar definition sheet: the new bar runs across bars the user selects in
// the drawing, the bar plug-in intersecting their lines into its vertices. The page supplies, per shape group,
// how far the bar runs on past the first and the last selected bar (a length or a multiple of the diameter,
// the larger wins), the bend mode and the mandrel diameter, kept in CVybPricPrutuData.
#pragma once

#include <cstdint>

#include "BarDataPage.h"
#include "StaticControls.h"
#include "VybPricPrutuData.h"

struct BarDialogParams;
class TzRegistry;

class CVybPricPrutu : public CBarDataPage {
public:
    enum { IDD = 133 };
    explicit CVybPricPrutu(CSheetBar* sheet);

    int& shapeGroup() override { return group; }
    void loadGroupSettings() override;
    void saveGroupSettings(int g) override;
    void rebuildPreview() override;

    // The registry part: "Ohyby" and "CVybPricPrutuData" under "BarPage_4" and the standard's suffix.
    bool loadSettings(TzRegistry& registry);
    bool saveSettings(TzRegistry& registry);
    // The page's part of the definition record.
    void fillBarParams(BarDialogParams& record);
    // Mode 1 enables the mandrel diameter controls, 0 disables them, anything else leaves them.
    void enableBendDiameterControls(int32_t mode);

    // The picks, run while the sheet is closed. `end`: 1 the start overhang, 2 the end overhang.
    void pickOverhang(int32_t end);
    void selectBars();

    CVybPricPrutuData record;
    int bendMode = -1;
    CString startOverhangText, endOverhangText, startMultipleText, endMultipleText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    int mandrelPickCode() const override { return 400; }
    void onShapeGroupChanged() override;
    void onDimensionReferenceChanged() override {}
    void onShown() override;
    bool enterInOwnEdit(int id) override;

    void OnSelectBars();
    void OnStartMeasure();
    void OnEndMeasure();
    void OnBendMode();
    void OnOverhangLeft(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The view button and the sheet's finishing buttons for the group now shown; whether its view is there.
    bool reportReady();

    CEditNew startMultipleEdit{2}, startOverhangEdit{2}, endMultipleEdit{2}, endOverhangEdit{2};
    CStaticNew startLabel, endLabel;

    int group = 0;
};
