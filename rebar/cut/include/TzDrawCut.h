// How a bar cut is drawn: its drawing type, how its section marks look and two further choices. Each is
// held in 32 bits and filed as Int16; a value outside the named ones is kept as it is.
#pragma once

#include <cstdint>

namespace Mobrel {
enum TzDrawCutType : int32_t {
  kDrawCutPoints = 0,      // marks where the bar pierces the cut plane
  kDrawCutProjection = 1,  // the bar projected into the view
  kDrawCutScheme = 2,      // a scheme line
};
enum TzDrawCutDiameter : int32_t {
  kDrawCutDiameterOpen = 0,
  kDrawCutDiameterFilled = 1,
  kDrawCutDiameterCross = 2,
  kDrawCutDiameterCircleCross = 3,
};
// The first choice picks half or full circles, the second a dashed or a continuous scheme line (0 the
// former, any other value the latter).
enum TzDrawCutChoice : int32_t {};
}  // namespace Mobrel

namespace TZCut {
// The point of a view's content that follows the cursor while the view is placed: rows top, middle and
// bottom, columns left, centre and right.
enum TzInsertPoints : int32_t {
  kTopLeft = 0,
  kTopCentre = 1,
  kTopRight = 2,
  kMiddleLeft = 3,
  kCentre = 4,
  kMiddleRight = 5,
  kBottomLeft = 6,
  kBottomCentre = 7,
  kBottomRight = 8,
};
}  // namespace TZCut
