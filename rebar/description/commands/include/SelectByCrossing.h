// The pick of one object (or one bar mark) under the cursor, which the other rebar plug-ins reach by
// export name.
#pragma once

#include <cstdint>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "BarListItem.h"
#include "PvReoDescriptionApi.h"
#include "sds.h"

class OdRxClass;

// Result codes of SelectByCrossing.
namespace CrossingResult {
enum : int32_t {
  kDone = 0, kNoBar = 4, kNumber = 10, kFailed = 12, kEmpty = 16, kText = 23, kListCancelled = 127,
  kEmptyDescription = 217, kCancelled = 372
};
}  // namespace CrossingResult

// What one pick gave.
enum class PickOutcome : int32_t { kCancelled = 0, kNumber = 1, kPoint = 2, kKeyword = 3, kEmpty = 4, kText = 5 };

// One pick with the pick jig: the point (world) to `point`, a positive number typed to `number` (when
// given), the keyword or text typed to `text` (500 characters, when given) for the outcomes keyword and
// text.
PVREODESCRIPTION_API PickOutcome PickAcrossPoint(const char16_t* prompt, const char16_t* keywords, int32_t* number,
                                                 OdGePoint3d& point, char16_t* text);
// Copies the index-th word (from 1) of the blank-separated keywords to out; answers its length.
PVREODESCRIPTION_API int32_t GetKeywordAt(int32_t index, const char16_t* keywords, char16_t* out);

// Running object snaps off for a pick, and back as they were.
PVREODESCRIPTION_API void SuppressObjectSnap(sds_resbuf& saved);
PVREODESCRIPTION_API void RestoreObjectSnap(const sds_resbuf& saved);

// The item of a bar cut or bar reference (0), 12 for another object, or the open status of its
// definition (no item then). A cut's sizes are the stored ones in millimetres, a reference's in the
// drawing's display units; the mark is its (yard) base's.
PVREODESCRIPTION_API int32_t GetBarListItem(const OdDbObject* object, BarListItem*& item);
// The integer value of a mark text as the C library's _wtoi reads it: blanks, a sign, digits.
int32_t MarkTextValue(const char16_t* text);
// The definition opened for reading that gives a bar its mark: a yard definition's base (erased ones too),
// else the definition itself; the open status, or eNotThatKindOfClass for no bar definition.
OdResult OpenMarkDefinition(OdDbObjectPtr& definition);
// Whether an item of the list has the mark.
PVREODESCRIPTION_API bool IsMarkInBarList(int32_t mark, const OdArray<BarListItem*>& items);
// The bar list dialog of the description dialogs library: 1 chosen (index in `chosen`), 0 cancelled,
// -1 when the library or its dialog is missing (the message is shown).
PVREODESCRIPTION_API int32_t CallBarSelectDialog(OdArray<BarListItem*>& items, int32_t& chosen);

extern "C" PVREODESCRIPTION_API int32_t SelectByCrossing(
    const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* pickPoint, bool (*filter)(OdDbEntity*, void*),
    void* filterData, int32_t barList, OdRxClass* objectClass, int32_t reserved, int32_t keepSameMarks,
    OdArray<OdRxClass*>* otherClasses, const char16_t* keywords, char16_t* inputText, OdArray<int32_t>* markers,
    int32_t returnText, int32_t* number, int32_t descriptionsOnly);
