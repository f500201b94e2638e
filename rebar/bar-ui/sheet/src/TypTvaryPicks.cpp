// The shape type page's picks in the drawing, run by StartBar while the sheet is closed.
#include <cstring>
#include <string>

#include "BarDialogDims.h"
#include "DbTextFormat.h"
#include "TtData.h"
#include "TypTvaryState.h"
#include "UnitsAndInputs.h"

namespace {

constexpr int kNormalInput = 5100;

// A distance with the sheet's scale; true for a normal answer, left in value in drawing units.
bool askDistance(UnitsAndInputs& units, const std::u16string& prompt, double scale, double& value)
{
    return units.tzGetDistScale(&value, &scale, prompt.c_str(), nullptr, value) == kNormalInput;
}

// A measured value for the catalogue entry, which holds storage units; the measure itself stays in display
// units, as the next pick offers it.
double stored(UnitsAndInputs& units, double value)
{
    units.rozmerProUlozeni(nullptr, &value);
    return value;
}

}  // namespace

void TypTvaryState::pickLength(UnitsAndInputs& units, CTtData* shape, double scale)
{
    if (!shape || !askDistance(units, u"\n" + LoadDbText(5114), scale, pickedValue)) return;
    shape->setLengthDefaults(selectedRows, stored(units, pickedValue), record.variant(shapeGroup));
}

void TypTvaryState::pickAngle(UnitsAndInputs& units, CTtData* shape)
{
    if (!shape) return;
    const std::u16string prompt = u"\n" + LoadDbText(5115);
    if (units.tzGetAngle(&pickedValue, prompt.c_str(), nullptr, pickedValue) != kNormalInput) return;
    shape->setAngleDefaults(selectedRows, pickedValue, record.variant(shapeGroup));
}

void TypTvaryState::pickCover(UnitsAndInputs& units, CTtData* shape, double scale)
{
    if (!shape || !askDistance(units, LoadDbText(5117), scale, pickedValue)) return;
    shape->setCoverDefaults(selectedRows, stored(units, pickedValue), record.variant(shapeGroup));
}

void TypTvaryState::pickCoverFromBars(CoverBarsFn coverBars, CTtData* shape, const BarSheetCall& call,
                                      double diameter)
{
    if (!shape || !coverBars) return;
    const int32_t variant = record.variant(shapeGroup);
    uint32_t mask = 0;
    shape->coverSelectionMask(selectedRows, variant, mask);
    BarDialogDims values;
    shape->fillShapeRecord(values, variant);
    int64_t cutView = 0;
    std::memcpy(&cutView, &call.cutViewId, sizeof cutView);
    double measured = 0.0;
    if (coverBars(static_cast<int32_t>(mask), &values, &measured, diameter, cutView, call.secondId))
        shape->setCoverDefaults(selectedRows, measured, variant);
}
