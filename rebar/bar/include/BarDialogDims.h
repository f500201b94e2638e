// The shape part of the bar dialog's parameter record: what the shape catalogue copies in and the bar
// plug-in's shape hub reads. It stands at offset 216 of the whole record, which both modules share by
// pointer, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarDialogDims {
    int32_t shapeType = 0;
    int32_t variant = 0;
    double dimensions[20] = {};  // A first; lengths in drawing units, angles in radians
    double covers[20] = {};      // K1 first, drawing units
};
static_assert(sizeof(BarDialogDims) == 328);
static_assert(offsetof(BarDialogDims, variant) == 4);
static_assert(offsetof(BarDialogDims, dimensions) == 8);
static_assert(offsetof(BarDialogDims, covers) == 168);
