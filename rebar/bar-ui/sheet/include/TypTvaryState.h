// What the shape type page keeps beyond its window, and the rules by which a shape type fixes the end
// treatment. The page's window applies these; they hold no controls, so the sheet's picks and its finish
// path see the same values whether the window exists or not.
#pragma once

#include <cstdint>
#include <vector>

#include "BarSheetRecords.h"
#include "DbObjectId.h"
#include "TypTvaryData.h"
#include "win/types.h"

class CTtData;
class TzRegistry;
class UnitsAndInputs;
struct BarDialogDims;
struct BarDialogParams;
struct BarSheetCall;
struct ShapeGroupSettings;

struct TypTvaryState {
    int32_t shapeGroup = -1;  // -1 until the first load
    int32_t itemNumbering = 0;
    int32_t numberingStyle = 0;
    int32_t separator = 0;
    CTypTvaryData record;
    bool geometryReady = false;  // the shape's points were taken from the drawing
    double pickedValue = 0.0;             // the last selected row's value, then what a pick measured
    std::vector<int32_t> selectedRows;    // rows (ascending) of the list the next pick fills

    // Under "BarPage_1" with the standard suffix. The shape group ("Ohyby") is read on the first load and
    // only for a plain definition (sheet mode -1); a missing value leaves its member as it was.
    void load(TzRegistry& registry, UnitsAndInputs& units, int32_t sheetMode);
    void save(TzRegistry& registry, UnitsAndInputs& units, int32_t sheetMode);
    // Sheet modes 1 and 2 fix the shape group at 0 and 1. False for a mode the page cannot serve (only -1,
    // 1 and 2 reach it): the sheet then ends with -1.
    bool applySheetMode(int32_t sheetMode);
    // The page's part of the record handed to TypeForms, after the sheet's common fields: shape group,
    // the catalogue record's dimensions for the group's variant (none without a record), the group's stored
    // mandrel diameter, the free-length flag by laying kind; the call gets the sub-numbering. The preview's
    // view angles are the page window's to add.
    void fillBarParams(BarSheetCall& call, BarDialogParams& params, int32_t layingKind,
                       const CTtData* shape) const;

    // The bar plug-in's point input: shape type, variant, the shape group (-1 unless a plain definition),
    // the cut view id and the second object id. A failed input keeps what was taken before.
    using ShapePointsFn = bool (*)(int32_t shapeType, int32_t variant, int32_t group, int64_t cutView,
                                   OdDbObjectId secondId);
    void pickShapePoints(ShapePointsFn getShapePoints, const BarSheetCall& call, int32_t sheetMode);

    // The mandrel diameter dialog, asked with the sheet's steel class, the drawing's concrete class, the
    // bar diameter (drawing units) in millimetres and the scale. Only its answer 1 changes the current
    // group's mandrel diameter: the result in millimetres, kept in display units.
    using MandrelDialogFn = int32_t (*)(HWND owner, BarStartParams* request);
    void pickMandrelDiameter(MandrelDialogFn dialog, HWND owner, const char16_t* steelClass, double diameter,
                             double scale, UnitsAndInputs& units);

    // Picks measured in the drawing for the selected rows of the current group's shape: a length, an angle
    // or a cover. The input offers pickedValue as its default and leaves its answer there, in display
    // units; only a normal answer changes the shape (lengths and covers converted to storage units).
    // Nothing without a shape.
    void pickLength(UnitsAndInputs& units, CTtData* shape, double scale);
    void pickAngle(UnitsAndInputs& units, CTtData* shape);
    void pickCover(UnitsAndInputs& units, CTtData* shape, double scale);
    // The selected covers measured from bars in the drawing by the bar plug-in, which gets the mask of the
    // selected visible covers, the shape's values, the bar diameter (drawing units), the cut view id and
    // the second object id; its answer (storage units) is taken only when it returns true.
    using CoverBarsFn = bool (*)(int32_t mask, BarDialogDims* shape, double* value, double diameter,
                                 int64_t cutView, OdDbObjectId secondId);
    void pickCoverFromBars(CoverBarsFn coverBars, CTtData* shape, const BarSheetCall& call, double diameter);
};

// Enabling of a control: left as it is, off or on.
enum class Enable : int8_t { Unchanged = -1, Off = 0, On = 1 };

// Enabling of the end treatment button 1115 and check boxes 1109, 1111 for an end treatment index: on for
// 0-3, off for 4 (none), unchanged otherwise.
// The mandrel diameter dialog of the edit library for a bar of the diameter (display units); the chosen
// diameter in display units, or false when the dialog did not end with 1.
bool AskMandrelDiameter(TypTvaryState::MandrelDialogFn dialog, HWND owner, const char16_t* steelClass,
                        double diameter, double scale, UnitsAndInputs& units, double& mandrel);
Enable EndControlsFor(int32_t endTreatment);

struct EndRule {
    int32_t endTreatment = -1;
    int32_t atStart = 0, atEnd = 0;
    bool storeTreatment = false;  // into the current group's settings
    bool storeFlags = false;
    bool locked = false;          // the end treatment dialog may not change the kind
    bool flipEnabled = true;      // the preview turns the end treatments on a click
    int32_t viewMode = 0;
    Enable combo = Enable::On;    // 1113
    Enable button = Enable::Unchanged, atStartCheck = Enable::Unchanged, atEndCheck = Enable::Unchanged;
};

// The end treatment a shape type imposes, from the page's current index and end flags in the given group.
EndRule ShapeTypeEndRule(int32_t shapeType, int group, int32_t endTreatment, int32_t atStart, int32_t atEnd);
// The preview's end display mode: fixed for the closed and stirrup types, else from the end flags.
int32_t EndDisplayMode(int32_t shapeType, int32_t endTreatment, int32_t atStart, int32_t atEnd);
// Shape types whose bends take no mandrel diameter of the user's (1189 and 1190 off).
bool BendDiameterFixed(int32_t shapeType);
// The rule's stored values into the group's settings.
void StoreEndRule(const EndRule& rule, ShapeGroupSettings& groups, int group);
