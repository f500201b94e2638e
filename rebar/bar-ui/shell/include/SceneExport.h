// Scene objects from the viewer bridge into the preview that is building its scene. Each owner registers
// its preview button just before it asks for the rebuild and clears it right after.
#pragma once

#include <cstdint>

#include "GlRequests.h"

class COpenGLBtn;

enum class SceneTarget { InsertToPlane, ShapeType, PointInput, Curve, Transverse, InsertToBm, Count };

void SetSceneTarget(SceneTarget target, COpenGLBtn* preview);
COpenGLBtn* GetSceneTarget(SceneTarget target);

// The active page of the bar definition sheet (0 shape type, 1 point input, 2 curve, 3 transverse bars;
// 4 asks for the insert-to-plane page), module-wide: the sheet keeps it across its showings.
int32_t& ActiveSheetPage();

extern "C" __attribute__((visibility("default"))) void newGLObj2(int32_t kind, ...);
