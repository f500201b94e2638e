// The exports of the formwork dialog library PvReoFormwork.dll as it defines them; its callers find them
// by name. Codes: 1 OK, 2 Cancel (0 for the generators), -1 failure.
#pragma once

#include <cstdint>

#include "FormworkElementData.h"
#include "PlanarizeData.h"
#include "WallBarData.h"
#include "win/types.h"

struct MSG;
struct ColumnData;

#define FORMWORK_DLL_API extern "C" __attribute__((visibility("default")))

// The new element and the element generators, the wall and the column generators.
FORMWORK_DLL_API int32_t NGb(FormworkElementData* record);
FORMWORK_DLL_API int32_t Gb(FormworkElementData* record);
// The element drawing dialog opened modeless: 1, or -1 when one is open or it cannot be made.
FORMWORK_DLL_API int32_t Kreslit(FormworkElementData* record);
// The message pre-translated for the open drawing dialog: nonzero when consumed.
FORMWORK_DLL_API int32_t FilterDllMsg(MSG* message);
// Yes (6) or No (7) to going on without the layer; -1 when nothing could be asked.
FORMWORK_DLL_API int32_t LayerNoExists(HWND owner, const char16_t* layerName);
FORMWORK_DLL_API void KillModelessDlg();
// OK of the open drawing dialog enabled for a nonzero flag, disabled for 0.
FORMWORK_DLL_API void IsEntity(uint8_t flag);
// The cut picked into the buffer (at most size - 1 characters): 1; Cancel 2; -1 failure.
FORMWORK_DLL_API int32_t SelectCutDlg(HWND owner, char16_t* name, int32_t size);
FORMWORK_DLL_API int32_t PlanarizeDlg(PlanarizeData* record);
// The wall generator on the caller's element and bar records; counts[0] the edges offered, counts[1] the bar
// location option. 2 OK with the edges written back, 0 Cancel or OK without them, -1 failure.
FORMWORK_DLL_API int64_t NGWall(FormworkElementData* record, WallBarData* wallBars, int32_t* counts);
// The column generator on the caller's record, edited in place (the first argument is not used): 1 OK,
// 2 Cancel, -1 failure, else the end code the sheet was left with.
FORMWORK_DLL_API int64_t NGColumn(int32_t unused, ColumnData* record);
