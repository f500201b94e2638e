// The exports of the cut view dialog library PvReoCutView.dll, found by name by the cut view plug-in.
// The sheet (CutDlg) and the visibility dialog stay open after their call; EndCutDlg closes them.
#pragma once

#include <cstdint>

#include "BarCutVisibility.h"
#include "CCutViewData.h"

#define CUTVIEW_DLL_API extern "C" __attribute__((visibility("default")))

// The modeless sheet of a new cut view: 1 open, -1 not opened.
CUTVIEW_DLL_API int32_t CutDlg(CCutViewData* record);
// The sheet over selected cut views (only their texts when onlyDescription): 1 OK, 2 Cancel, -1.
CUTVIEW_DLL_API int32_t CutDlgEdit(CCutViewData* record, uint8_t onlyDescription);
// The drawing dialog of cut views of the element's formwork cuts: 14 OK, 2 Cancel, -1 failure.
CUTVIEW_DLL_API int32_t DrawCutDlg(CCutViewData* record);
CUTVIEW_DLL_API void EndCutDlg();
CUTVIEW_DLL_API void UpdateVisDlg();
// The modeless visibility dialog over the record, kept until it closes: 1 open, -1 not opened (also
// while one is open already).
CUTVIEW_DLL_API int32_t VisibilityInCutDlg(BarCutVisibilityData* record);
