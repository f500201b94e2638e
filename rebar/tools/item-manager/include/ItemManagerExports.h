// The exported C functions of PvReoItemManager.orx that the window library and the edit plug-in bind by
// name (declared here for the plug-in's own use and its tests).
#pragma once

#include <cstdint>

#include "ItemManagerRecords.h"
#include "OdArray.h"

class OdDbObject;
class OdDbStub;
class OdGeMatrix3d;
class OdGePoint3d;

#define ITEMMANAGER_EXPORT extern "C" __attribute__((visibility("default")))

using FilterDataCallback = void (*)(int32_t kind, const char16_t* text, bool chosen);
using DwgNameCallback = void (*)(const char16_t* name);
using TreeItemCallback = void (*)(const char16_t* text, bool notPlaced, bool subItem);
using BarDataCallback = void (*)(ItemRowData* row);
using OverwriteCallback = void (*)(const char16_t* formwork, double count);

ITEMMANAGER_EXPORT void ItemManager_cmd();
ITEMMANAGER_EXPORT void MessageFilter(void* message);

ITEMMANAGER_EXPORT bool GetFilterData(FilterDataCallback callback);
ITEMMANAGER_EXPORT bool SetFilter(const ItemFilterParams* params);

ITEMMANAGER_EXPORT bool GetDwgName(DwgNameCallback callback);
ITEMMANAGER_EXPORT bool GetDwgData(const void* drawing, int32_t* first, int32_t* last, int32_t* placed,
                                   int32_t* notPlaced);
ITEMMANAGER_EXPORT bool GetTreeItems(TreeItemCallback callback, bool planarOnly, bool useFilter);
ITEMMANAGER_EXPORT bool GetBarData(const void* drawing, BarDataCallback callback, bool useFilter);
ITEMMANAGER_EXPORT bool GetItemParameters(ItemRowData* row);
ITEMMANAGER_EXPORT bool GetBarInsertCount(OdDbObject* definition, int32_t* count);
ITEMMANAGER_EXPORT bool EraseUninsertedItems();

ITEMMANAGER_EXPORT bool RenameItem(int32_t oldMark, int32_t newMark);
ITEMMANAGER_EXPORT bool RenameItemEx(int32_t oldMark, int32_t newMark, bool ask);
ITEMMANAGER_EXPORT bool ShiftPrompt(int32_t requested, int32_t first, int32_t last);
ITEMMANAGER_EXPORT bool SetFirstItemNumber(int32_t first, int32_t from, int32_t to);
ITEMMANAGER_EXPORT bool SetLastItemNumber(int32_t last, int32_t from, int32_t to);
ITEMMANAGER_EXPORT bool JoinItemChains();
ITEMMANAGER_EXPORT bool SetShapeName(const int32_t* marks, uint32_t count, const char16_t* name);
// The definition's object id as the kit's id value (the stub), as the edit plug-in passes it.
ITEMMANAGER_EXPORT bool RedrawDescriptions(OdDbStub* definition);

ITEMMANAGER_EXPORT bool OverwriteState(int32_t mark);
ITEMMANAGER_EXPORT bool OverwritePossible(int32_t mark);
ITEMMANAGER_EXPORT void GetOverwritesForItem(int32_t mark, OverwriteCallback callback);
ITEMMANAGER_EXPORT void SetOverwritesForItem(int32_t mark, const double* values, int32_t count);
ITEMMANAGER_EXPORT void SetOverwrite(int32_t mark, bool flag);

ITEMMANAGER_EXPORT bool UndoRecord(bool* more);

// The segments, the 3D scene, picking, visibility, removal and property changes of marks.
using ScenePointCallback = int32_t (*)(const OdGePoint3d* point);  // the answer is not read
using SegmentCallback = int32_t (*)(const SegmentRowData* segment);  // the answer is not read
using PickedMarkCallback = void (*)(int32_t mark);
// The points of the bar's preview polyline in order; after an arc its end point comes once more.
ITEMMANAGER_EXPORT bool FillScene(int32_t mark, ScenePointCallback callback);
// Appends the flat outline of the mark's bar to the points; each index i of the arc starts says that points
// i, i + 1 and i + 2 are the start, a middle point and the end of one arc.
ITEMMANAGER_EXPORT bool GetBarSlidePoints(int32_t mark, OdArray<OdGePoint3d>* points, OdArray<int32_t>* arcStarts);
ITEMMANAGER_EXPORT bool GetBarSegment(int32_t mark, int32_t subItem, SegmentCallback callback);
// The anchors and segments of the mark's bar, one row per call of the callback; a sub-item index of 0 or
// more takes that sub-item of a free-length mark, a negative one averages the sub-items' lengths. The
// points go through the matrix when one is given; a segment whose reference point lies nearer its end
// than its start is reported reversed. Callers may pass a further argument: it is not read.
ITEMMANAGER_EXPORT bool GetSegmentData(int32_t mark, int32_t subItem, SegmentCallback callback,
                                       const OdGeMatrix3d* matrix, const OdGePoint3d* reference, bool withAnchors);
// The marks with their bars; a mark with a bar on a locked layer stays. Always true.
ITEMMANAGER_EXPORT bool RemoveBars(const int32_t* marks, uint32_t count);
ITEMMANAGER_EXPORT bool SetVisibilityIM(const int32_t* marks, uint32_t count, int32_t visible);
ITEMMANAGER_EXPORT bool SelBar(int32_t* mark);
ITEMMANAGER_EXPORT bool SelBars(PickedMarkCallback callback);
ITEMMANAGER_EXPORT bool ShowBarsByItem(int32_t mark);
// The edit plug-in's property sheet over the marks: its answer, 0 when it cannot be reached.
ITEMMANAGER_EXPORT int32_t ChangeProperties(void* owner, const int32_t* marks, int32_t count);
// The edit plug-in tells of an erased mark: 1 with the window closed, else 1 once the window dropped it
// (0 when the window library cannot).
ITEMMANAGER_EXPORT int32_t EraseItem(int32_t mark);
