// The cut view command and the callbacks its dialogs call by name.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"

struct CCutViewData;

// A new view of the active element: from a cut line drawn across one of its views (the cut view sheet
// is up while it is placed), else through the drawing dialog. Every layer lock is as it was afterwards.
extern "C" PVREOCUTVIEW_API void MakeCutView_cmd();
// The drawing dialog's pick of a cut line and its depth: 1 with the current record's cut filled (mode 0),
// 0 when a prompt was left, else the open status of the active element.
extern "C" PVREOCUTVIEW_API int32_t GetCutPlane();
// The drawing dialog's pick of parallel formwork cuts; each chosen name goes to named when the pick ends
// with Enter (mode 1). 1 when it ended or was cancelled (the list emptied), 0 when a picked object does not
// open.
extern "C" PVREOCUTVIEW_API int32_t Get3DCuts(void (*named)(const char16_t*));
// The cuts of the active element of that name join the chosen list, each once (mode 1).
extern "C" PVREOCUTVIEW_API void SetFormworkCuts(const char16_t* name);
// The formwork generator's view of its formwork cuts at the point, from its record (kept by the caller);
// nothing without a record or ids (mode 3).
extern "C" PVREOCUTVIEW_API void GenCutView(const OdArray<OdDbObjectId>* ids, CCutViewData* data,
                                            const OdGePoint3d* point);
// The texts of the picked cut views (the pre-selection, else a selection of cut views), edited together;
// views on locked layers are left alone.
extern "C" PVREOCUTVIEW_API void ChangeDescCutview_cmd();
// The edit plug-in's edit of the views of ids (other objects left out): all settings, the cuts recomputed.
extern "C" PVREOCUTVIEW_API void EditCutView(const OdArray<OdDbObjectId>* ids);
// Bar cuts of one mark in one view picked, then hidden, shown or drawn otherwise from the visibility
// dialog through the four callbacks below, each step undone down to the newest selection.
extern "C" PVREOCUTVIEW_API void BarCutModif_cmd();
// The selected bar cuts (wholeView: every bar cut of their view when shown, the others when hidden) shown
// or hidden, one undo step.
extern "C" PVREOCUTVIEW_API void SetVisibility(uint8_t show, uint8_t wholeView);
// The record's drawing parameters on the selected bar cuts, one undo step.
extern "C" PVREOCUTVIEW_API void SetVisibilityUse();
// The newest step above the current selection undone.
extern "C" PVREOCUTVIEW_API void SetVisibilityUndo();
// The command's pending prompt cancelled: the command ends. 0.
extern "C" PVREOCUTVIEW_API int32_t SetVisibilityExit();
