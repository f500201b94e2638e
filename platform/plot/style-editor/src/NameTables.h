// The names of the style properties, by the values a style's settings record stores.
#pragma once

#include <cstdint>

namespace pse {

struct NamedValue {
  int32_t stringId;
  const char16_t* name;
};

// Position = the stored linetype; the last stands for the object's linetype.
inline constexpr const char16_t* kLinetypeNames[32] = {
    u"Solid", u"Dashed", u"Dotted", u"Dash Dot", u"Short Dash", u"Medium Dash", u"Long Dash", u"Short Dash X2",
    u"Medium Dash X2", u"Long Dash X2", u"Medium Long Dash", u"Medium Dash Short Dash Short Dash",
    u"Long Dash Short Dash", u"Long Dash Dot Dot", u"Long Dash Dot", u"Medium Dash Dot Short Dash Dot",
    u"Sparse Dot", u"ISO Dash", u"ISO Dash Space", u"ISO Long Dash Dot", u"ISO Long Dash Double Dot",
    u"ISO Long Dash Triple Dot", u"ISO Dot", u"ISO Long Dash Short Dash", u"ISO Long Dash Double Short Dash",
    u"ISO Dash Dot", u"ISO Double Dash Dot", u"ISO Dash Double Dot", u"ISO Double Dash Double Dot",
    u"ISO Dash Triple Dot", u"ISO Double Dash Triple Dot", u"Use object linetype"};

// Stored fill style = position + 64.
inline constexpr NamedValue kFillStyles[10] = {
    {1501, u"Solid"},     {1502, u"Checkerboard"}, {1503, u"Crosshatch"}, {1504, u"Diamonds"},
    {1505, u"HorizontalBars"}, {1506, u"SlantLeft"}, {1507, u"SlantRight"}, {1508, u"SquareDots"},
    {1509, u"VerticalBars"}, {1510, u"Use object fill style"}};
inline constexpr int kFillBase = 64;

// Stored end style = position.
inline constexpr NamedValue kEndStyles[5] = {
    {1521, u"Butt"}, {1522, u"Square"}, {1523, u"Round"}, {1524, u"Diamond"}, {1525, u"Use object end style"}};

// Stored join style = position for the first four; the fifth stands for 5.
inline constexpr NamedValue kJoinStyles[5] = {
    {1531, u"Miter"}, {1532, u"Bevel"}, {1533, u"Round"}, {1534, u"Diamond"}, {1535, u"Use object join style"}};
inline int joinValueOfPosition(int position) { return position >= 4 ? 5 : position; }
inline int joinPositionOfValue(int value) { return value >= 4 ? 4 : value; }

}  // namespace pse
