// The point input page of the bar definition sheet: the bar's outline is picked point by point in the
// drawing by the bar plug-in; the page supplies the cover (or axis distance), end cover, extensions and
// mandrel diameter that turn it into a bar, one set per shape group, kept in CZadBoduData.
#pragma once

#include <cstdint>

#include "BarDataPage.h"
#include "ZadBoduData.h"

struct BarDialogParams;
class TzRegistry;

class CZadBodu : public CBarDataPage {
public:
    enum { IDD = 130 };
    explicit CZadBodu(CSheetBar* sheet);

    int& shapeGroup() override { return group; }
    void loadGroupSettings() override;
    void saveGroupSettings(int g) override;
    void rebuildPreview() override;
    void updateEndDisplay() override;

    // The registry part: "Ohyby" and "CZadBoduData" under "BarPage_2" and the standard's suffix.
    bool loadSettings(TzRegistry& registry);
    bool saveSettings(TzRegistry& registry);
    // The first items (at most 5) of the three cover combos into the current group's recent lists.
    void storeRecentLists();
    // The page's part of the definition record.
    void fillBarParams(BarDialogParams& record);

    // The picks, run while the sheet is closed.
    void pickStartExtension();
    void pickEndExtension();
    void pickCovers();
    void pickPoints();

    // After a change of steel class or diameter: the default mandrel diameter and the axis distance that
    // the cover shown gives with the new diameter.
    void onDiameterChanged();

    CZadBoduData record;
    bool individualCovers = false, hasBends = false;
    CString coverText, axisText, endCoverText, startExtText, endExtText;
    int startExtended = 0, endExtended = 0, sidePerPoint = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    int mandrelPickCode() const override { return 106; }
    void storeMandrelDiameter(double value) override { record.setMandrelDiameter(group, value); }
    void afterSteelChanged() override;
    void onShapeGroupChanged() override;
    void onShown() override;
    void beforeGroupLeft() override { storeRecentLists(); }
    bool enterInOwnEdit(int id) override;

    void OnPoints();
    void OnCovers();
    void OnStartMeasure();
    void OnEndMeasure();
    void OnExtensionCheck();
    void OnCoverLeft();
    void OnCoverChosen();
    void OnAxisLeft();
    void OnAxisChosen();
    void OnEndCoverLeft();
    void OnEndCoverChosen();
    void OnExtensionLeft(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The definition-side fields that every record of the page carries (preview and picks).
    void fillCommon(BarDialogParams& params, bool fromTexts) const;
    void applyExtensionFlags(int32_t mask);
    // The axis distance from a cover text, or the cover from the axis distance (never below 0).
    void axisFromCover(const CString& cover);
    void coverFromAxis();
    void showCombos();

    CComboBoxNew coverCombo{0, 2}, axisCombo{0, 2}, endCoverCombo{0, 2};
    CEditNew startExtEdit{4}, endExtEdit{4};

    int group = 0;
    bool inStorageUnits = true;  // the record still holds its defaults in storage units
};
