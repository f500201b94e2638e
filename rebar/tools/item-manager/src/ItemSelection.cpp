// First slices of the mark segments, the scene, picking, visibility, removal and property changes: the
// window library binds every name at load, so they exist; each answers that nothing was obtained (false)
// or leaves the drawing as it is.
#include "ItemManagerExports.h"

bool FillScene(int32_t, ScenePointCallback) { return false; }
bool GetBarSegment(int32_t, int32_t, SegmentCallback) { return false; }
void RemoveBars(const int32_t*, int32_t) {}
void SetVisibilityIM(const int32_t*, int32_t, int32_t) {}
bool SelBar(int32_t*) { return false; }
bool SelBars(PickedMarkCallback) { return false; }
void ShowBarsByItem(int32_t) {}
void ChangeProperties(void*, const int32_t*, int32_t) {}
