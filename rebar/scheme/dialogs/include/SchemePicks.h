// What the scheme dialog exports do between two showings of a dialog: the angle and distance picks in the
// drawing through the base plug-in's inputs (an unbound input counts as cancelled, a cancelled pick leaves
// the field as it was), the secondary direction that must lie in the first quadrant, the view direction
// chosen on the sample bar drawing, the element and layer table and a mark chosen in the item manager.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

class UnitsAndInputs;
struct SchemeData;

namespace SchemePicks {

inline constexpr int32_t kInputOk = 5100;
inline constexpr int32_t kAngleDecimals = 3, kDistanceDecimals = 1;

// The value in the base plug-in's number form with the decimals given (empty without the plug-in).
std::u16string Format(UnitsAndInputs& units, double value, int32_t decimals);

// The field's degrees are the default of the angle input; a picked angle goes back in degrees with three
// decimals. Whether the user picked one.
bool PickAngle(UnitsAndInputs& units, int32_t promptText, std::u16string& field);
// The same with the distance input and one decimal.
bool PickDistance(UnitsAndInputs& units, int32_t promptText, std::u16string& field);
// The distance input with the value as default, the raw answer into it.
bool PickDistanceValue(UnitsAndInputs& units, int32_t promptText, double& value);
// The secondary direction (prompt 5639), asked again while the answer lies outside 0 to 90 degrees; a
// cancelled pick ends the asking with the field as it was.
void PickSecondaryDirection(UnitsAndInputs& units, std::u16string& field);

// The view direction of the 3D view dialog on the sample bar drawing, as the rotation about Z from the X
// axis and the elevation above the XY plane (radians); false when it could not be asked or was not
// confirmed. A view dialog library that cannot be loaded is told (text 5640 and its file name).
bool AskViewDirection(HWND view, double& rotation, double& elevation);
// A mark chosen in the item manager (PvReoItemManager.dll, loaded for the call) owned by the main window;
// false when none was chosen. A library or function missing is told (text 5640 or 5930 and the file name).
bool ChooseManagedMark(HWND mainWindow, std::u16string& mark);
// The element and layer table of PvReoBarTable.dll (loaded for the call) on the element and layer fields of
// the record, mode 1 for a new scheme, 3 for an edited one; on 1 the switches, counts and choices come back
// (the names stay the command's). False, the record unchanged, when it was not confirmed or is missing.
bool ChooseElementsAndLayers(SchemeData& data, int32_t mode);
// The view direction's two angles from the direction itself.
void ViewAngles(const double direction[3], double& rotation, double& elevation);

}  // namespace SchemePicks
