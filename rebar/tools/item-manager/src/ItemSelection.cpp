// The visibility of marks, and first slices of the scene, picking, removal and property changes: the window
// library binds every name at load, so they exist; each of those answers that nothing was obtained (false)
// or leaves the drawing as it is.
#include <vector>

#include "ItemManagerExports.h"
#include "ItemManagerInternal.h"
#include "ItemUndo.h"

// The marks' definitions (a base definition's yard definitions with it) shown or hidden in 2D, with one
// undo record for the call; marks without a definition are passed over. Their descriptions and row
// dimensions keep their own visibility for now.
bool SetVisibilityIM(const int32_t* marks, uint32_t count, int32_t visible) {
  try {
    std::vector<OdDbObjectId> changed;
    for (uint32_t i = 0; marks && i < count; ++i) {
      const OdDbObjectId definition = DefinitionOfMark(marks[i]);
      if (definition.isNull()) continue;
      SetDefinitionVisibility(definition, visible > 0);
      changed.push_back(definition);
    }
    if (!changed.empty()) {
      auto* record = new CVisibilityUndo;
      record->ids = changed;
      record->visible = visible != 0;
      ItemState().undo.push(record);
    }
    RefreshDrawingView();
  } catch (...) {
  }
  return true;
}

bool FillScene(int32_t, ScenePointCallback) { return false; }
void RemoveBars(const int32_t*, int32_t) {}
bool SelBar(int32_t*) { return false; }
bool SelBars(PickedMarkCallback) { return false; }
void ShowBarsByItem(int32_t) {}
void ChangeProperties(void*, const int32_t*, int32_t) {}
