// The record of the bar cut visibility command, shared by the cut plug-in and its dialog library: the bar
// cuts picked, the drawing parameters the dialog shows and sets, and the undo stack of every step.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "win/types.h"

struct BarCutVisibilityEntry {
  int64_t name[2] = {0, 0};  // the host's entity name of the bar cut
  int32_t barDrawDiameter = 0;
  int32_t barDrawChoice1 = 0;
  int32_t barDrawChoice2 = 0;
  int32_t barDrawType = 0;
  bool barDrawFlag = false;
  bool visible = true;
};

struct BarCutVisibilityStep {
  enum Kind : int32_t { kSelection = 0, kDrawing = 1, kVisibility = 2 };
  int32_t kind = kSelection;
  // A selection step names the bar cuts; the others keep each bar cut's values from before the step.
  OdArray<BarCutVisibilityEntry> entries;
};

struct BarCutVisibilityData {
  HWND mainWindow = nullptr;
  HWND viewWindow = nullptr;
  int32_t state = 0;  // 0 ready, 2 while a pick is under way
  int32_t barDrawDiameter = 0;
  int32_t barDrawChoice1 = 0;
  int32_t barDrawChoice2 = 0;
  int32_t barDrawType = 0;
  bool barDrawFlag = false;
  bool undoAvailable = false;  // a step above the current selection can be undone
  OdArray<BarCutVisibilityStep> steps;  // oldest first
};
