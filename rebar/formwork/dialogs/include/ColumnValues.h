// What the column generator's pages derive from its record: the intermediate bars' spacing, the
// reinforcement ratio and the stirrups' middle zone.
#pragma once

#include "ColumnData.h"

namespace column_values {

// The axis distance of the intermediate bars of the faces along X (the width) or Y (the depth): the face
// less the stirrups and one corner bar, less both corner groups, in count + 1 parts; 0 for a count that
// leaves no parts (a parameter file can hold any count).
double IntermediateSpacing(const ColumnData& record, bool alongX);

// The vertical bars' area over the section (the clasps not counted); 0 for a section without area.
double ReinforcementRatio(const ColumnData& record);

// The column height less both outer zones and both offsets, never below 0.
double MiddleZoneLength(double height, double firstZone, double lastZone, double offsetBefore, double offsetAfter);

}  // namespace column_values
