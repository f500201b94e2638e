// Small services the scheme commands share: a message box by text id, the receiver of the layer manager's
// layer names, and degrees and radians.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

// The text of the id (group 13, at most 300 characters) and, when given, at most the first 50 characters
// of the name right after it, in a message box over the host's main window; what the box answers.
PVREOBARSUMMARY_API int CallMsgBoxByIdWithName(int32_t textId, int flags, const char16_t* name = nullptr);

// Where CollectKeyWordLayerName puts its copies while a caller asks the layer manager; null otherwise.
// The caller sets it just before the request, back to null right after, and owns (delete[]) the copies.
// One request at a time.
PVREOBARSUMMARY_API OdArray<char16_t*>*& KeyWordLayerNameTarget();
// The callback handed to the layer manager's GetKeyWordLayers: a copy of each name into the target; a name
// arriving while no target is set, or a null one, is dropped.
PVREOBARSUMMARY_API void CollectKeyWordLayerName(const char16_t* layerName);

constexpr double kSchemePi = 3.141592653589793;
inline double DegreesToRadians(double degrees) { return degrees / 180.0 * kSchemePi; }
inline double RadiansToDegrees(double radians) { return radians / kSchemePi * 180.0; }
