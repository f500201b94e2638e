// The curve selection page of the bar definition sheet: the bar's shape is taken from a polyline or from a
// bar already in the drawing, picked by the bar plug-in while the sheet is closed. The page keeps whether a
// geometry is ready and has bends, and per shape group how the bar lies on the curve, its offset, the
// mandrel diameter and whether the curve is erased, in CVybKrivkyData.
#pragma once

#include <cstdint>

#include "BarDataPage.h"
#include "VybKrivkyData.h"

struct BarDialogParams;
class TzRegistry;

class CVybKrivky : public CBarDataPage {
public:
    enum { IDD = 132 };
    explicit CVybKrivky(CSheetBar* sheet);

    int& shapeGroup() override { return group; }
    void loadGroupSettings() override;
    void saveGroupSettings(int g) override;
    void rebuildPreview() override;
    void updateOffsetControls(int placement);

    // The registry part: "Ohyby" and "CVybKrivkyData" under "BarPage_3" and the standard's suffix.
    bool loadState(TzRegistry& registry);
    bool saveState(TzRegistry& registry);
    // The page's part of the definition record.
    void fillBarParams(BarDialogParams& record);

    // The picks, run while the sheet is closed.
    void pickCurve();
    void pickBarForDefinition();
    void pickOffset();

    CVybKrivkyData record;
    bool hasBends = true;
    int placement = -1;
    int eraseCurve = 0;
    CString offsetText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    int mandrelPickCode() const override { return 300; }
    void onShapeGroupChanged() override;
    void onShown() override;
    bool enterInOwnEdit(int id) override;

    void OnSelectCurve();
    void OnSelectBar();
    void OnMeasureOffset();
    void OnPlacement();
    void OnEraseCurve() { takeControls(); }
    void OnOffsetLeft();
    DECLARE_MESSAGE_MAP()

private:
    // The record of the preview and the picks; the picks leave the geometry-ready byte at 0.
    void fillCommon(BarDialogParams& params) const;
    void pickWith(void* select);

    CEditNew offsetEdit{4};
    int group = -1;  // -1 until the first load
};
