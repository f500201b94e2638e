// The record the row description command shares with its modeless row description dialog: the dialog
// writes the user's choices into it, the placing jigs read them on every sample. The command owns it and
// zero-fills it; exchanged across modules, so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct RowDescDialogData;
// Fills the two 60-character preview texts from the record.
typedef int32_t (*RowDescRefresh)(char16_t* first, char16_t* second, void* context, RowDescDialogData* record);

struct RowDescDialogData {
  uint8_t changed;  // set by the dialog on every change it hands back
  uint8_t suppressFirst;
  uint8_t suppressLast;
  HWND mainWindow;
  HWND viewWindow;
  uint8_t hasLayout;
  uint8_t hasRatedDist;
  char16_t layerMain[60];
  char16_t layerThird[60];
  char16_t layerFourth[60];
  char16_t layerSecond[60];
  char16_t layerFifth[60];  // the dimension's layer
  RowDescRefresh refresh;
  void* context;
  int32_t markNumber;
  int32_t layout;  // 0, 1 or 2; -1 without the picture controls
  uint8_t arcPart;
  int32_t ratedDist;
  int32_t barCount;
  uint8_t dialogOpen;
  void* schemeCutParams;
  uint8_t drawSchemes;
  uint8_t redescribe;
  int32_t descType;
};

static_assert(offsetof(RowDescDialogData, mainWindow) == 8, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, hasLayout) == 24, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, layerMain) == 26, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, layerFifth) == 506, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, refresh) == 632, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, markNumber) == 648, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, layout) == 652, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, arcPart) == 656, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, ratedDist) == 660, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, dialogOpen) == 668, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, schemeCutParams) == 672, "shared with the dialog library");
static_assert(offsetof(RowDescDialogData, descType) == 684, "shared with the dialog library");
static_assert(sizeof(RowDescDialogData) == 688, "shared with the dialog library");
