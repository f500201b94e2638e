// The generators of this part of the catalogue take their slots in the hub when the plug-in loads.
#include "ShapeHub.h"
#include "SpatialShapes.h"
#include "StirrupShapes.h"

namespace {

// Holds no data; constructing one object does all the work, which is to hand each type number and
// its generator to the hub.
struct StirrupSlots {
  StirrupSlots() {
    // The number is the key under which the hub gets the generator and need not match the digits
    // in the function's name: 65 is SolveShapeTT11 and 68 is SolveShapeTT14. A new generator needs
    // its own row here.
    const struct {
      int32_t type;
      ShapeGenerator generator;
    } slots[] = {{50, SolveShapeB1},   {51, SolveShapeB2},         {52, SolveShapeB3},          {53, SolveShapeB4},
                 {54, SolveShapeD1},   {55, SolveShapeTT1},        {57, SolveShapeTT3},         {58, SolveShapeTT4},
                 {59, SolveShapeTT5},  {60, SolveShapeTT6},        {61, SolveShapeTT7},         {62, SolveShapeTT8},
                 {63, SolveShapeTT9},  {64, SolveShapeTT10},       {65, SolveShapeTT11},        {68, SolveShapeTT14},
                 {69, SolveShapeTT15}, {1001, SolveShapeTT2First}, {1002, SolveShapeTT2Second},
                 {66, SolveShapeTT12}, {67, SolveShapeTT13},     {100, SolveShapeType100}, {101, SolveShapeType101},
                 {102, SolveShapeType102}, {103, SolveShapeType103}, {104, SolveShapeType104},
                 {105, SolveShapeType105}, {106, SolveShapeType106}, {107, SolveShapeType107},
                 {108, SolveShapeType108}, {109, SolveShapeType109}, {110, SolveShapeType110},
                 {111, SolveShapeType111}, {112, SolveShapeType112}, {113, SolveShapeType113},
                 {114, SolveShapeType114}, {115, SolveShapeType115}, {116, SolveShapeType116},
                 {117, SolveShapeType117}, {118, SolveShapeType118}, {119, SolveShapeType119},
                 {120, SolveShapeType120}, {121, SolveShapeType121}, {122, SolveShapeType122},
                 {123, SolveShapeType123}};
    // 56 shares the slot of 1002.
    for (const auto& slot : slots) SetShapeGenerator(slot.type, slot.generator);
  }
};
// Built during static initialisation, before any code asks this object for anything. The order
// against globals of other source files is not fixed, so SetShapeGenerator must not depend on one
// of those being constructed already.
const StirrupSlots kStirrupSlots;

}  // namespace
