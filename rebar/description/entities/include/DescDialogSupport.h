// What the description commands keep behind the description dialog: the described cuts sorted into six
// categories with their item numbers, the cuts the user took out; the mask that fits a cut's orientation
// and the expanded mask texts in the form the dialog shows them.
#pragma once

#include <cstdint>
#include <string>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

// Categories are numbered 1 to 6; the arrays of category k sit at index k - 1.
struct PVREODESCRIPTION_API DescriptionSelection {
  static constexpr int kCategories = 6;

  OdDbObjectIdArray categoryIds[kCategories];
  OdDbObjectIdArray removedIds;
  OdArray<int32_t> categoryItemNumbers[kCategories];  // distinct, in order of first appearance
  OdArray<int32_t> categoryItemCounts[kCategories];   // cuts carrying each of those numbers
  OdArray<int32_t> removedCategories;                 // the category each removed cut came from

  // Appends the cut to category k (1 to 6; any other category is ignored) and counts its item number.
  void addToCategory(int32_t category, const OdDbObjectId& id, int32_t itemNumber);
  // Takes a cut out of the first category that holds it; false when none does or it does not open.
  bool remove(const OdDbObjectId& id);
  // Moves a removed cut back to the end of its category; false when it was not removed or does not open.
  bool restore(const OdDbObjectId& id);
  int32_t countObjects(bool c1, bool c2, bool c3, bool c4, bool c5, bool c6) const;
  // Distinct item numbers over the flagged categories together.
  int32_t countItemNumbers(bool c1, bool c2, bool c3, bool c4, bool c5, bool c6) const;
};

// Appends the ids of every flagged category, category 1 first.
PVREODESCRIPTION_API void AppendSelectedIdArrays(const DescriptionSelection& selection, OdDbObjectIdArray& ids,
                                                 bool c1, bool c2, bool c3, bool c4, bool c5, bool c6);

// The description mask of the bar drawing settings for an orientation code (1 and 4 perpendicular, 2 and 5
// parallel, 3 in space), of rows when asked. With `allocate` the texts are new C-heap buffers (the lower
// one null when there is none); without, they are copied into the caller's buffers, which must hold the
// mask. `split` ends the upper text at the first backslash and hands the rest to the lower one. False, and
// nothing written, for any other code or a missing mask.
PVREODESCRIPTION_API bool GetDescriptionMaskTexts(int32_t type, char16_t** upper, char16_t** lower, bool split,
                                                  bool allocate, bool row);
// The upper and lower part of a mask: `mask` cut at its first backslash (the lower part empty without one),
// or without a mask the settings' mask for the type, cut the same way (both empty when there is none).
PVREODESCRIPTION_API void SplitDescriptionMask(const char16_t* mask, int32_t type, std::u16string& upper,
                                               std::u16string& lower);
// The upper and lower mask texts expanded for the object and converted for the dialog, each into a buffer
// of `capacity` characters. The mask is `mask` when given, else the settings' mask for the type.
PVREODESCRIPTION_API bool GetDescriptionDialogTexts(char16_t* upper, char16_t* lower, int32_t type,
                                                    const OdDbObjectId& id, int32_t capacity, const char16_t* mask);
// An expanded mask text as the dialog shows it: the diameter code as U+007C U+00C6, a decimal full stop
// doubled (a comma where two no longer fit). Writes at most `capacity` characters with the terminator;
// nothing at all with a capacity below 1.
PVREODESCRIPTION_API void ConvertMaskTextForDialog(char16_t* destination, const char16_t* source, int32_t capacity);
