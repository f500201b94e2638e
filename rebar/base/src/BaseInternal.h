// Helpers shared by the export sources of PvReoBase.orx.
#pragma once

#include <cstddef>

#include "TZDataStore.h"
#include "YlRcBaseDocReactor.h"

// The store of the current document; null without a document (or before the module started).
inline TZDataStore* currentStore() {
  YlRcBaseDocReactor* docs = pvReoBaseDocReactor();
  return docs ? docs->getCurrentSettings() : nullptr;
}

// Whether two settings write lengths and numbers alike: the units, the scale and the precisions.
bool sameUnitsAndFormats(const TZDataCommon& a, const TZDataCommon& b);
// Gives `to` the units, the scale and the precisions of `from` (the fields sameUnitsAndFormats compares).
void takeUnitsAndFormats(TZDataCommon& to, const TZDataCommon& from);

// Callers of the conversions pass buffers of this many characters; nothing longer is written.
constexpr size_t kCallerTextCapacity = 260;
