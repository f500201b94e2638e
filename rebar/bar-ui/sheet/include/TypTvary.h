// The shape type page of the bar definition sheet: a standard shape of the catalogue, its dimensions in
// three editable lists, its picture and the 3D preview, with the shared block of bar data controls. What it
// keeps beyond its window lives in the sheet's TypTvaryState, which the picks and the finish path use.
#pragma once

#include <cstdint>

#include "BarDataPage.h"
#include "EditControls.h"
#include "TtBObr.h"

class CTtData;
struct BarDialogParams;
struct BarSheetCall;
struct TypTvaryState;

class CTypTvary : public CBarDataPage, public CListEditOwner {
public:
    enum { IDD = 131 };
    explicit CTypTvary(CSheetBar* sheet);

    int& shapeGroup() override;
    TypTvaryState& state();

    void loadGroupSettings() override;
    void saveGroupSettings(int group) override;
    void rebuildPreview() override;
    void updateEndDisplay() override;
    void applyShapeTypeRules();
    void storeDimensions();
    void rememberSelectedDimensions() { rememberSelected(lengths, false); }
    void rememberSelectedAngles() { rememberSelected(angles, true); }
    void rememberSelectedCovers() { rememberSelected(covers, false); }
    void fillDimensionLists(int32_t shapeType, int32_t& variant);
    void enableBendDiameterControls(int32_t shapeType);
    void resetMandrelDiameter();
    // After the sheet's common fields and the state's part: the preview's two end angles.
    void fillBarParams(BarDialogParams& record);
    void onListEdited() override;

    CTtData* shape = nullptr;  // the catalogue entry shown, not owned
    bool endLocked = false;    // the shape type fixes the end treatment kind

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    bool beforePickButton(int id) override;
    int mandrelPickCode() const override { return 204; }
    void afterSteelChanged() override;
    void storeMandrelDiameter(double value) override;
    bool checkGapFirst() override;
    void onShapeGroupChanged() override;
    void onEndTreatmentChanged() override;
    void onEndFlagsChanged() override;
    void onDimensionReferenceChanged() override;
    void onShown() override;
    void onHidden() override;
    void beforeGroupLeft() override { storeDimensions(); }

    void OnBendType(UINT id);
    void OnParameters();
    void OnShapePoints();
    void OnMeasure(UINT id);
    void OnItemNumbering();
    void OnItemDialog();
    void OnEndComboLeft();
    void OnListChanged(UINT id, NMHDR* header, LRESULT* result);
    void OnListFocus(UINT id, NMHDR* header, LRESULT* result);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    void setupListColumns();
    void rememberSelected(CListCtrl& list, bool degrees);
    bool viewAvailable() const;
    void showNewGroup();
    void listButtons(int list);
    void storeEndRule(const struct EndRule& rule);

    CTtBObr picture;
    CListEdit lengths{0}, angles{1}, covers{2};
};
