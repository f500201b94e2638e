// The record of PlanarizeDlg of PvReoFormwork.dll, filled by the dialog on OK: the chosen handling of the
// entities made planar and the layer name. Caller and library are built from this one declaration.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlanarizeData {
    int32_t entHandlingAction = 0;   // index of the chosen radio button (0 the first)
    char16_t layerName[257] = {};    // at most 256 characters, always terminated at index 256
};

static_assert(sizeof(PlanarizeData) == 520, "PlanarizeData is 520 bytes");
static_assert(offsetof(PlanarizeData, layerName) == 4, "the layer name follows the action");
