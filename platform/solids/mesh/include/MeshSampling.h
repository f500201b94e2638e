// Curves sampled at equal steps of their parameter, as the meshes made from curves take them.
#pragma once

#include <cstdint>
#include <vector>

#include "DbCurve.h"
#include "MeshCommands.h"

// `count` points, the first at the start parameter (backward: the end), each next one a step of
// (end - start) / divisions on, never past the far end. False when a parameter or point cannot be had.
MESHCOMMANDS_API bool sampleCurve(const OdDbCurve* curve, int32_t divisions, int32_t count, bool forward,
                                  std::vector<OdGePoint3d>& points);
