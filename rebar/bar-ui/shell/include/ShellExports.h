// The exports of the bar dialog library that this folder provides.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "win/types.h"

struct BarAnchorParams;
struct LMItemsList;
struct RowDistPartParams;
struct SectionPlacementParams;

#define PVREOBARDLL_API extern "C" __attribute__((visibility("default")))

// The bar definition: the sheet until it closes, then the definition by the bar plug-in.
PVREOBARDLL_API int32_t StartBar(BarSheetCall* call, BarPlacementData* placement);
// Whether to go on with a mark that exists already: the question 5148 (the mark twice), Yes/No, No default.
PVREOBARDLL_API int32_t ErrBarExists(HWND owner, int32_t mark);

// The end treatment dialog over the record; without a parent it only fills the record from the stored
// state: 1 confirmed, 2 cancelled, -1.
PVREOBARDLL_API int32_t AnchorDlg(HWND parent, double diameter, uint8_t kindLocked, BarAnchorParams* params,
                                  double pickScale, uint8_t picksAllowed);
// Two bars (marks, diameters in metres, steel classes) that differ: 1, else -1.
PVREOBARDLL_API int32_t BarWarning1(HWND parent, const uint32_t* marks, const double* diameters,
                                    const char16_t* firstSteel, const char16_t* secondSteel);
PVREOBARDLL_API int32_t BarWarning2(HWND parent);
// 1, 17 for Cancel, 18 for the other button, else -1.
PVREOBARDLL_API int32_t BarWarningDlg(HWND parent, const char16_t* mark);
// The diameter in millimetres: the dialog's end code, -1.
PVREOBARDLL_API int32_t BmWarningDlg(HWND parent, double* diameter, const char16_t* material, const char16_t* mark);
// Modal: 1, 0 cancelled, 2, 3 or -1 after the picks. Modeless: 1 while the dialog lives. A null record
// closes the modeless dialog: 5100.
PVREOBARDLL_API int32_t DefinePlace(BarPlacementData* record, uint8_t modal);
// Text `textId` (between texts 5137 and 5138 with the flag) as a Yes/No question.
PVREOBARDLL_API int32_t ErrBar(HWND owner, int32_t textId, BOOL threeLines);
// The open level dialog's level rows to the callback; 1.
PVREOBARDLL_API int32_t GetLevelParamDlg(void (*callback)(void*));
// The record starts with its parent window: 2, 14, -1.
PVREOBARDLL_API int32_t InsertToBm(void* record);
// 1 confirmed, 0 cancelled, -1.
PVREOBARDLL_API int32_t InsertToPlane(BarPlacementData* record);
// 1 with the chosen style, 2, -1.
PVREOBARDLL_API int32_t LomyPrutuDlg(HWND parent, int32_t* style);
// The modeless row distribution dialog over the caller's record: 1 open, 2 close, 5 and 6 refresh. 1, or 3
// when the dialog cannot be shown.
PVREOBARDLL_API int32_t RowDistPartDlgFunct(int32_t command, RowDistPartParams* record);
// The chosen mark; 0 when the dialog cannot be made, -1 when it cannot run.
PVREOBARDLL_API int32_t SelectLMPosNum(HWND parent, LMItemsList* chain);
// 1, 0 cancelled, 2 for Insert (code 14), -1.
PVREOBARDLL_API int32_t UmistVPrurezu(SectionPlacementParams* record);
// 1, 2, 17, else -1; a non-zero value selects the second wording.
PVREOBARDLL_API int32_t Warning2D(HWND parent, int32_t value);
// 29 for OK, 21 for the other button, else -1.
PVREOBARDLL_API int32_t WarningCut(HWND parent);
// Text 5133 with the text as a Yes/No question.
PVREOBARDLL_API int32_t WarningDlg(HWND owner, const char16_t* text);
