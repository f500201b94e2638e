/*
 * Computes column reinforcement figures purely from the values passed in, keeping no state; a face
 * divided into no parts or a section without area gives 0 instead of a division by zero.
 */
#include "ColumnValues.h"

#include <algorithm>
#include <cmath>

namespace column_values {

double IntermediateSpacing(const ColumnData& r, bool alongX)
{
    const int32_t cornerCount = alongX ? r.CornerXNum : r.CornerYNum;
    const double pitch = alongX ? r.CornerXPitch : r.CornerYPitch;
    const double face = alongX ? r.ColWidth : r.ColDepth;
    const double parts = static_cast<double>(alongX ? r.InterXNum : r.InterYNum) + 1.0;
    if (!(parts > 0)) return 0;
    // Each end of the face holds cornerCount - 1 pitches. Face 400, cover 30, BMainDiam 8,
    // CornerDiam 20, two bars at pitch 50 and one intermediate give (400 - (76 + 20 + 100)) / 2 =
    // 102.
    const double groups = cornerCount >= 2 ? (2.0 * cornerCount - 2.0) * pitch : 0.0;
    return (face - (2 * (r.BMainDiam + r.BMainCover) + r.CornerDiam + groups)) / parts;
}

double ReinforcementRatio(const ColumnData& r)
{
    const double section = r.ColDepth * r.ColWidth;
    if (!(section > 0)) return 0;
    const auto area = [](double d) { return M_PI * d * d / 4; };
    const double x = r.CornerXNum, y = r.CornerYNum;
    // The bar at the corner itself belongs to both directions and counts once: 3 and 2 give 4 * (3
    // + 2 - 1) = 16.
    const double corners = r.CornerXNum > 0 && r.CornerYNum > 0 ? 4 * (x + y - 1) : r.CornerYNum == 0 ? 4 * x : 4 * y;
    double total = corners * area(r.CornerDiam);
    if (r.InterX) total += 2.0 * r.InterXNum * area(r.InterXDiam);
    if (r.InterY) total += 2.0 * r.InterYNum * area(r.InterYDiam);
    return total / section;
}

double MiddleZoneLength(double height, double firstZone, double lastZone, double offsetBefore, double offsetAfter)
{
    return std::max(0.0, height - (firstZone + lastZone + offsetBefore + offsetAfter));
}

}  // namespace column_values
