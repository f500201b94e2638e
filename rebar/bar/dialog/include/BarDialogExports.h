// The bar dialog's callbacks about its run and a definition's own data: saving and giving back the
// user's view and UCS, the per-mark data that the placement dialog keeps in each definition, the mark
// numbering with its free runs, and the pairs of bars that share one stirrup.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector2d.h"
#include "PvReoBarApi.h"

class YlRcBarItems;
class UnitsAndInputs;

// ---- the dialog run
extern "C" PVREOBAR_API bool SaveViewUcs();
// Empties the work arrays, then gives back the saved UCS and view.
extern "C" PVREOBAR_API bool CancelDialog();

// ---- per-mark data; a mark without a definition changes nothing and leaves the outputs untouched
extern "C" PVREOBAR_API bool GetBarDiameter(int32_t mark, double* diameter);
// The diameter (display units) and grade (at most 255 characters and the terminator) of a bar the user
// picks; false, outputs untouched, when the pick fails or finds no bar.
extern "C" PVREOBAR_API bool GetDiameter(double* diameter, char16_t* material);
extern "C" PVREOBAR_API void SetBarInsertPoint(int32_t mark, const double* point);
extern "C" PVREOBAR_API void GetBarInsertPoint(int32_t mark, double* point);
extern "C" PVREOBAR_API void SetBarCut(int32_t mark, const char16_t* name);
extern "C" PVREOBAR_API void SetBarPlane(int32_t mark, const char16_t* name);
// Copy into the caller's buffer of 100 characters: at most 99 and the terminator; without a stored name
// the buffer keeps its contents.
extern "C" PVREOBAR_API void GetBarCut(int32_t mark, char16_t** buffer);
extern "C" PVREOBAR_API void GetBarPlane(int32_t mark, char16_t** buffer);

PVREOBAR_API OdGeVector2d& ArrayToVector2d(OdGeVector2d& out, const double* values);
PVREOBAR_API OdGePoint3d& MidPoint(OdGePoint3d& out, const OdGePoint3d& a, const OdGePoint3d& b);

// ---- numbering over the drawing's mark list
// The accessor of the last numbering query; NextSpace and PrevSpace continue from its position.
PVREOBAR_API extern YlRcBarItems* CurrentBarItems;
extern "C" PVREOBAR_API bool IsFreeNumber(int32_t mark);
// A free run as its first and last number, and whether a further run follows in the same direction.
extern "C" PVREOBAR_API bool FirstSpace(int32_t* start, int32_t* end, bool* more);
extern "C" PVREOBAR_API bool NextSpace(int32_t* start, int32_t* end, bool* more);
extern "C" PVREOBAR_API bool PrevSpace(int32_t* start, int32_t* end, bool* more);
// Every listed mark in ascending order, each pair entry ("%d,%d") right after its first mark.
extern "C" PVREOBAR_API bool GetBarNumbers(void (*onText)(const char16_t*), bool planarOnly);

// ---- pairs
// The partner of the mark: itself for TT3/TT4, the second mark at the first bar of a TT2 pair.
PVREOBAR_API bool IsDoubleItem(int32_t mark, int32_t* partner);
// The offset of the partner bar; identity and false where it cannot be told.
PVREOBAR_API bool GetPairedBarMatrix(int32_t first, int32_t second, OdGeMatrix3d* matrix);
// Storage to display units in place; nothing happens when the size functions cannot be bound.
PVREOBAR_API void ConvertPointFromStorage(UnitsAndInputs& units, OdGePoint3d& point);

// ---- the new definition from the dialog record and the work area: 1 appended, 2 an equal one exists
// (its mark in marks[0]), 0 nothing made, -1 failure
struct BarDialogParams;
extern "C" PVREOBAR_API int32_t CreateDef(BarDialogParams* params);
