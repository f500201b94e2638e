// The entry points of the placing dialogs library, looked up by name by the bar plug-in and the viewer
// bridge. Dialog entry points answer -1 for missing required arguments, a missing resource library, a
// dialog that cannot be made or shown, and anything thrown inside.
#pragma once

#include <cstdint>

#include "win/types.h"

struct CKladeniBmData;
struct CKladeniData;
struct EditCommandData;
struct RadialLayingData;
struct TangentialLayingData;

#define PVREOINSERT_API extern "C" __attribute__((visibility("default")))

PVREOINSERT_API int32_t Kladeni(CKladeniData* record);
PVREOINSERT_API int32_t KladeniRada(CKladeniData* record, CKladeniData* result);
PVREOINSERT_API int32_t KladeniOblouk(CKladeniData* record, CKladeniData* result);
// 1 after both laying copies were written back into their records; 2 and 15 leave the records alone.
PVREOINSERT_API int32_t KladeniBmRada(CKladeniBmData* first, CKladeniBmData* second);
// 1 with the record written, 2 cancelled, -1; the dialog's picks are done in between.
PVREOINSERT_API int32_t KladeniBm(CKladeniBmData* record);
PVREOINSERT_API int32_t KladeniVyztuze(RadialLayingData* record);
PVREOINSERT_API int32_t KladeniTVyztuze(TangentialLayingData* record);
PVREOINSERT_API int32_t IndirectRow(EditCommandData* record);
PVREOINSERT_API int32_t RowBetweenBars(EditCommandData* record);
// Only the low byte of `allowPick` counts.
PVREOINSERT_API int32_t ChangeLengthDlg(HWND parent, int32_t* choice, int32_t** segmentFlags, int32_t flagCount,
                                        int32_t mode, int32_t allowPick, int32_t selectionMode, uint8_t* keepCut);
// 1 and 24 with the spacing and mode written back; 17 cancelled; -1.
PVREOINSERT_API int32_t ModifyRow(HWND parent, const double* barCount, double* spacing, const double* rowLength,
                                  int32_t* mode, int32_t countLimit, double scale);
// 1, 17 cancelled, 25, 26, 27 or -1; the check box into `followUp` whenever the dialog ran.
PVREOINSERT_API int32_t ZmenaVKladeni(HWND parent, const char16_t* objectText, uint8_t* followUp);
PVREOINSERT_API void Continue(HWND parent);
PVREOINSERT_API int32_t AdjustDlg(HWND parent, uint8_t close, int32_t mode, double* value);
PVREOINSERT_API void UpdateAdjust();
PVREOINSERT_API void newGLObj1(int32_t code, ...);
