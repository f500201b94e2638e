// The 19 entry points of the edit dialog library, looked up by name by the edit plug-in, the bar, placing,
// row and formwork dialog libraries, the description and formwork commands and the viewer bridge. Each
// runs its dialog in a loop over the dialog's pick codes; every result is a 32-bit code: 1 accepted, 2
// cancelled, 36 and 37 the bar sheet's choices, 12 an incomplete spacing record, -1 when the resource
// library, the record or the dialog cannot be used. Nothing thrown leaves them.
#pragma once

#include <cstdint>

#include "win/types.h"

struct AnchorLengthData;
struct BarAnchorParams;
struct BarEditParams;
struct BarStartParams;
struct DescEditRecord;
struct FormworkEditData;
struct NewBarsDistData;
struct RowDimEditRecord;
struct SegmentDialogParams;
class TZDataItemingBar;
class TZDataItemingNet;

#define PVREOEDIT_API extern "C" __attribute__((visibility("default")))

// The level list callback of GetDataLevel1: one level record and its value record.
using LevelItemCallback = void (*)(void* levelRecord, void* valueRecord);

PVREOEDIT_API int32_t AnchorDlg(HWND owner, void* objectId, double diameter, BarAnchorParams* anchor);
// The dialog of the concrete settings' design code; on 1 the record's length is in drawing units.
PVREOEDIT_API int32_t AnchorLengthDlg(HWND owner, AnchorLengthData* record);
PVREOEDIT_API int32_t BarEdit(BarEditParams* record);
PVREOEDIT_API int32_t BubleDlg(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag);
// The mandrel diameter: on 1 the record's mandrelDiameter (millimetres).
PVREOEDIT_API int32_t CurDiaDlg(HWND owner, BarStartParams* record);
PVREOEDIT_API int32_t EditBarSegmentsDlg(SegmentDialogParams* record);
PVREOEDIT_API int32_t FormworkEdit(FormworkEditData* record);
PVREOEDIT_API int32_t GetDataLevel1(LevelItemCallback callback);
PVREOEDIT_API int32_t HoleCreationDlg(void* record);
PVREOEDIT_API int32_t ItemUnificationDlg(void* record);
PVREOEDIT_API int32_t ItemUnificationParam(HWND owner, const char16_t* firstMark, const char16_t* secondMark,
                                           uint8_t* choice);
PVREOEDIT_API int32_t LevelDlg(void* record);
PVREOEDIT_API int32_t NewBarsDist(NewBarsDistData* record);
PVREOEDIT_API int32_t RowDescDlg(RowDimEditRecord* record);
PVREOEDIT_API int32_t SumBarEdit(BarEditParams* record);
PVREOEDIT_API void UpdateSegmentsDlg();
PVREOEDIT_API int32_t VertexDlg(HWND owner, void* objectId, BarEditParams* record);
PVREOEDIT_API void newGLObj(int32_t kind, ...);
PVREOEDIT_API int32_t ringOverlapDlg(HWND owner, void* objectId, BarEditParams* record);

// Whether a spacing record can be used: owner, both diameters and the coefficient above 0, the smallest
// spacing above 0 or exactly -1, the three texts present and not empty.
bool NewBarsDistComplete(const NewBarsDistData& record);
