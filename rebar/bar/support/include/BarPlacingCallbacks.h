// The exports the placing and laying dialogs call back while their dialog is open: picking a mark,
// the 3D previews and the laying checks of the running placement commands. Each answers false (0) and
// does nothing when no command of its kind is running.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "PvReoBarApi.h"

struct CKladeniData;
struct CKladeniBmData;

// Longest mark text a dialog's buffer holds, terminator included.
constexpr int kMarkTextCapacity = 100;

// Asks for a bar reference or bar cut and writes its mark into markText (a decimal mark, or the paired
// marks of shape types 25 to 27; at most kMarkTextCapacity - 1 characters). 1 when a mark was written;
// 0 for Enter or Esc, a definition that does not open or has no paired marks, and, with flags 1, a
// spatial mark (37 to 58; its text is written all the same). Free-length marks are refused with 5375.
PVREOBAR_API uint8_t PickBarMark(char16_t* markText, const char16_t* prompt, uint8_t flags);

extern "C" {
// PickBarMark with prompt 5207; only the low byte of flags counts.
PVREOBAR_API uint8_t SelectBar(char16_t* markText, uint32_t flags);
// Hands the element, its cuts and the bars of the running insertion to the viewer bridge; 1 when done.
PVREOBAR_API uint8_t GetGlFormwork1();
// The laying check of the running insertion (entered record, solved record).
PVREOBAR_API int32_t GetRowSetting(CKladeniData* entered, CKladeniData* solved);
// The running-metre command's laying, cover placing, end points and preview.
PVREOBAR_API int32_t GetRowSetting3(CKladeniBmData* entered, CKladeniBmData* solved);
PVREOBAR_API int32_t InsertInCoverBM(double distance, uint8_t pick, uint8_t* side, uint8_t depth,
                                     CKladeniBmData* record);
PVREOBAR_API int32_t GetEndPoints(double* first, double* last);
PVREOBAR_API int32_t GetGlFormwork5();
// The row distance editor for a row or a row cut; 1 when its dialog was closed normally.
PVREOBAR_API int32_t ChangeRowDist(OdDbObjectId rowId);
}
