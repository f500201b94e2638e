// How a cut line mark looks: the symbol at each end of the line and how its labels are turned. Each is
// held in 32 bits and filed as Int16; a value outside the named ones is kept as it is.
#pragma once

#include <cstdint>

namespace TZMark {
// Every symbol points toward the depth side of the line; the far-side ones lie behind it, their tip on it.
enum MarkSymbol : int32_t {
  kOpenArrow = 0,            // an open head crossing the line
  kArrow = 1,                // open head and shaft on the depth side
  kArrowFar = 2,             // open head and shaft on the far side
  kHalfArrow = 3,            // one barb and a shaft on the depth side
  kHalfArrowFar = 4,         // one barb and a shaft on the far side
  kFilledTriangle = 5,       // on the far side
  kTriangle = 6,             // outlined, on the far side
  kFilledTriangleShaft = 7,  // with a shaft, on the far side
  kTriangleShaft = 8,        // outlined, with a shaft, on the far side
};
enum TextAngle : int32_t {
  kTextHorizontal = 0,  // along the drawing's X axis
  kTextVertical = 1,    // along its Y axis
  kTextAlongLine = 2,   // along the line, reading from left to right (so is any other value)
};
}  // namespace TZMark
