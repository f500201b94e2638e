// The insert-to-plane page of the bar definition sheet: a straight bar laid into a plane picked in the
// drawing, at a cover or axis distance from it (typed, picked, taken from another bar or from a named level
// of the placing command) and on one of its sides. The bar plug-in's placing command computes the position;
// the page keeps what it answers, and carries the mark, end treatment, rounding, dimension reference and
// sub-numbering of the laid bars.
#pragma once

#include <cstdint>

#include "BarDataPage.h"
#include "CSeznam.h"
#include "CoverAxisPair.h"
#include "LevelParamData.h"
#include "UnitsAndInputs.h"

struct BarDialogParams;
struct BarSheetCall;
class TzRegistry;

class CInsertBarToPlane : public CBarDataPage {
public:
    enum { IDD = 147 };
    explicit CInsertBarToPlane(CSheetBar* sheet = nullptr);
    ~CInsertBarToPlane() override;

    void loadGroupSettings() override {}
    void saveGroupSettings(int) override {}
    void rebuildPreview() override;
    void updateEndDisplay() override;
    void updateMarkControls(int choice) override;
    MarkControlIds markControlIds() const override { return {1203, 1204, 1202, 1200}; }
    void updateEndTreatmentControls(int index) override;

    // "BarPage_5" with the standard's suffix.
    bool loadState(TzRegistry& registry);
    bool saveState(TzRegistry& registry);
    void fillBarParams(BarSheetCall& call, BarDialogParams& params);
    // Leaves level mode: no level here nor in the placing command.
    bool resetLevel();
    void addLevel(const LevelParamRecord* record);
    void levelDistance(const CLevelParamData* level, double& out) const;
    bool isLevelActive() const { return levelIndex > 0; }
    void setDistanceMode(int mode);
    void enableEndTreatmentControls(bool on);

    // The picks, run while the sheet is closed.
    bool pickAxisDistance();
    bool pickCoverDistance();
    bool pickPlane();
    bool pickCoverFromBar();
    bool runLevelDialog(void* mainWindow);

    // The block's variables under this page's names.
    int32_t& endTreatmentIndex = endTreatment;
    int32_t& endAtStart = atStart;
    int32_t& endAtEnd = atEnd;
    int32_t& segmentRoundingSel = rounding1;
    int32_t& overallRoundingSel = rounding2;

    int32_t subNumbering = 0;
    CString axisText, coverText;
    int32_t coverEntered = 0;
    int32_t levelIndex = 0;
    bool& inValidation = reentry;  // the mark edits' re-entry guard
    bool coverSideFlipped = false;
    bool planeValid = false;
    int32_t numberingStyle = 0;
    int32_t separatorIndex = 0;
    double planeAngle = 0.0;
    double savedAxisDistance = 0.0;
    double planeStart[3] = {}, planeEnd[3] = {};
    double planeOffset[3] = {};
    CCoverAxisPair coverPair{&coverEntered, &axisText, &coverText};
    CDoubleDataArray levels;  // of CLevelParamData; item 0 stands for the combo's no-level item
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    int mandrelPickCode() const override { return 0; }
    void onShapeGroupChanged() override {}
    void onDimensionReferenceChanged() override {}  // taken as it stands when the bar is defined
    void onShown() override { onShowChanged(); }
    void onHidden() override { onShowChanged(); }
    void afterRoundingDialog() override;
    bool enterInOwnEdit(int id) override;

    void OnMarkFromGap1200();
    void OnMarkTyped1201();
    void OnDistanceMode();
    void OnAxisLeft() { distanceEdited(1231); }
    void OnCoverLeft() { distanceEdited(1232); }
    void OnPickAxis() { pickButton(500); }
    void OnPickCover() { pickButton(501); }
    void OnPickFromBar() { pickButton(503); }
    void OnLevelDialog();
    void OnLevelChosen();
    void OnEndChecks();
    void OnSegmentRoundingLeft();
    void OnOverallRoundingLeft();
    void OnSubNumbering() { takeControls(); }
    void OnItemDialog();
    void OnVisibility();
    DECLARE_MESSAGE_MAP()

private:
    using InsertInCoverFn = uint8_t (*)(double distance, uint8_t pick, double* start, double* end, double* offset,
                                        double* angle, uint8_t* side, uint8_t levelMode, BarSheetCall* call);
    // The placing command's position for an axis distance; with ownAngle the page's angle takes the answer.
    bool insertInCover(double distance, bool pick, uint8_t* side, bool levelMode, bool ownAngle);
    bool insertInCover(double distance, bool pick, bool levelMode, bool ownAngle);
    CLevelParamData* levelAt(int32_t index) const;
    double showLevelDistance();
    bool pickDistance(bool cover);
    void distanceEdited(int id);
    void pickButton(int code);
    void onShowChanged();
    void takeBarRounding();
    void enableFinish(bool on);

    CEditNew axisEdit{2}, coverEdit{2};
    CComboBoxNew levelCombo;
};

// The library's insert-to-plane page while it opens and while its preview is rebuilt; null otherwise.
CInsertBarToPlane* CurrentInsertBarToPlane();
// The level callback handed to the placing command: the current insert-to-plane page takes the level.
void AddLevelToCurrentDialogs(LevelParamRecord* record);
