// The exports the placing, level and bar dialogs call back while a field command runs: covers and
// distances picked in the drawing, the levels of the field, the cover placing and the bar angles. With
// no field command running each gives its fixed answer and changes nothing. Results are 32-bit; a
// caller reading a byte sees the same 0 or 1. Flag arguments count by their low byte.
#pragma once

#include <cstdint>

#include "PvReoBarApi.h"

struct BarDialogParams;
struct BarSheetCall;
struct CKladeniData;
struct LevelParamRecord;

extern "C" {
// Named by the loader's command table; does nothing.
PVREOBAR_API void InsertBarsToPlane();
// The tangential command's row check: 0 when it reports a problem; 1 without it.
PVREOBAR_API int32_t GetRowSetting2(CKladeniData* entered, CKladeniData* solved);
// Changes nothing: 0.
PVREOBAR_API int32_t ChangeFieldWidth(double width, int32_t edge);
// The edge's cover (or drop) picked in the drawing; 0 without a tangential command.
PVREOBAR_API int32_t GetCoverOrDrop(int32_t* edge, uint8_t* drop, double* value);
// The bar placed at an axis distance in the cover; 0 without a field command.
PVREOBAR_API int32_t InsertInCover(double distance, uint8_t pick, double* start, double* end, double* offset,
                                   double* angle, uint8_t* side, uint8_t levelMode, BarSheetCall* call);
// The field command's bar angles converted; nothing without one.
PVREOBAR_API void GetBarNewAngles(double* first, double* second, double* third);
// The current element for the placing dialogs' preview; 1.
PVREOBAR_API int32_t GetGlFormwork4(void (*nameCallback)(const char16_t* name, bool flag), void*, void*);
// The distance of a picked point from a face of the element; 0 without a command.
PVREOBAR_API int32_t GetDistFromRefPnt(uint8_t* face, double* distance);
// The levels of the running command, one callback each, and the current one; 0 without a command.
PVREOBAR_API int32_t GetLevelParam(void (*add)(LevelParamRecord*), int32_t* current);
// Appends a level the dialog hands back; nothing without a command.
PVREOBAR_API void GetDataLevelParam(LevelParamRecord* level);
// Makes a level current (with the level dialog when openDialog is 1); 0 without a command.
PVREOBAR_API int32_t SetLevelParam(int32_t index, int32_t openDialog);
// Checks a new level name (upper-cased in place): 1 free, 0 taken, -1 without a command.
PVREOBAR_API int32_t CheckNameLevel(char16_t* name);
// The arc page of the bar dialog for the running radial or tangential command; nothing without one.
PVREOBAR_API void SetRadArcData(BarDialogParams* record);
}
