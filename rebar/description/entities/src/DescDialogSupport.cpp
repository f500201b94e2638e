/*
 * Keeps object ids sorted by category for a description dialog and turns a description mask into
 * the two texts the dialog shows. The selection holds parallel arrays for each category, so ids,
 * item numbers and counts must change together, and a removed id waits in a second pair of arrays
 * until it is restored. For the texts, the mask comes from the caller or from the settings, is
 * split at its first backslash, has its codes expanded for one object and is then rewritten for
 * the dialog within the given capacity.
 */
#include "DescDialogSupport.h"

#include <cstdlib>
#include <string>

#include "DescMaskEval.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "sds.h"

namespace {

bool validCategory(int32_t category) { return category >= 1 && category <= DescriptionSelection::kCategories; }

// The item number of a cut's bar definition; false when the cut or its definition does not open.
bool cutItemNumber(const OdDbObjectId& id, int32_t& number) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return false;
  OdDbObjectPtr definitionObject;
  if (cut->getDefId().openObject(definitionObject, OdDb::kForRead) != eOk) return false;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionObject).get();
  if (!definition) return false;
  number = definition->getNrItemInt();
  return true;
}

template <class T>
int indexOf(const OdArray<T>& items, const T& value) {
  for (unsigned i = 0; i < items.size(); ++i)
    if (items[i] == value) return static_cast<int>(i);
  return -1;
}

std::u16string copyOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Returns a malloc block that the caller must release with free. The extra unit is for the
// terminator, which u16string::copy does not write.
char16_t* heapCopy(const std::u16string& text) {
  auto* out = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  text.copy(out, text.size());
  out[text.size()] = 0;
  return out;
}

// Expands one mask part for the object into the dialog buffer; an empty buffer when nothing results.
void dialogText(char16_t* out, const std::u16string& part, const OdDbObjectId& id, int32_t capacity) {
  if (!out || capacity < 1) return;
  // Starts null because the expansion reallocates or frees what it finds here. For an id that is
  // null or does not open, BuildMaskTextForId hands back the mask itself, so the dialog then shows
  // the unexpanded codes.
  char16_t* expanded = nullptr;
  if (!part.empty()) BuildMaskTextForId(part.c_str(), expanded, id, nullptr, nullptr, false);
  if (expanded)
    ConvertMaskTextForDialog(out, expanded, capacity);
  else
    out[0] = 0;
  std::free(expanded);
}

}  // namespace

void DescriptionSelection::addToCategory(int32_t category, const OdDbObjectId& id, int32_t itemNumber) {
  if (!validCategory(category)) return;
  const int k = category - 1;
  categoryIds[k].append(id);
  // Numbers and counts share an index: adding cuts with numbers 5, 5 and 7 leaves numbers {5, 7}
  // and counts {2, 1}.
  const int at = indexOf(categoryItemNumbers[k], itemNumber);
  if (at >= 0) {
    ++categoryItemCounts[k][at];
  } else {
    categoryItemNumbers[k].append(itemNumber);
    categoryItemCounts[k].append(1);
  }
}

bool DescriptionSelection::remove(const OdDbObjectId& id) {
  int32_t number = 0;
  // The number is read before any array changes, so a cut that does not open leaves the selection
  // as it was.
  if (!cutItemNumber(id, number)) return false;
  for (int k = 0; k < kCategories; ++k) {
    const int position = indexOf(categoryIds[k], id);
    if (position < 0) continue;
    removedIds.append(id);
    removedCategories.append(k + 1);
    const int at = indexOf(categoryItemNumbers[k], number);
    if (at >= 0) {
      // The last cut with a number takes the number with it, so countItemNumbers can count the
      // entries without looking at their counts.
      if (categoryItemCounts[k][at] <= 1) {
        categoryItemNumbers[k].removeAt(at);
        categoryItemCounts[k].removeAt(at);
      } else {
        --categoryItemCounts[k][at];
      }
    }
    categoryIds[k].removeAt(position);
    return true;
  }
  return false;
}

bool DescriptionSelection::restore(const OdDbObjectId& id) {
  const int position = indexOf(removedIds, id);
  if (position < 0) return false;
  int32_t number = 0;
  if (!cutItemNumber(id, number)) return false;
  const int32_t category = removedCategories[position];
  if (!validCategory(category)) {
    sds_alert(u"Chyba v poli typů");
    return false;
  }
  // The cut goes to the end of its old category, not back to its former position.
  addToCategory(category, id, number);
  removedIds.removeAt(position);
  removedCategories.removeAt(position);
  return true;
}

int32_t DescriptionSelection::countObjects(bool c1, bool c2, bool c3, bool c4, bool c5, bool c6) const {
  const bool flags[kCategories] = {c1, c2, c3, c4, c5, c6};
  int32_t count = 0;
  for (int k = 0; k < kCategories; ++k)
    if (flags[k]) count += static_cast<int32_t>(categoryIds[k].size());
  return count;
}

int32_t DescriptionSelection::countItemNumbers(bool c1, bool c2, bool c3, bool c4, bool c5, bool c6) const {
  const bool flags[kCategories] = {c1, c2, c3, c4, c5, c6};
  // A number found in several chosen categories counts once: {3, 5} and {5, 7} give 3.
  OdArray<int32_t> seen;
  for (int k = 0; k < kCategories; ++k) {
    if (!flags[k]) continue;
    for (int32_t number : categoryItemNumbers[k])
      if (indexOf(seen, number) < 0) seen.append(number);
  }
  return static_cast<int32_t>(seen.size());
}

void AppendSelectedIdArrays(const DescriptionSelection& selection, OdDbObjectIdArray& ids, bool c1, bool c2, bool c3,
                            bool c4, bool c5, bool c6) {
  const bool flags[DescriptionSelection::kCategories] = {c1, c2, c3, c4, c5, c6};
  for (int k = 0; k < DescriptionSelection::kCategories; ++k)
    if (flags[k]) ids.append(selection.categoryIds[k]);
}

bool GetDescriptionMaskTexts(int32_t type, char16_t** upper, char16_t** lower, bool split, bool allocate, bool row) {
  // Nulled before the first return, so a caller that asked for allocation can free both pointers
  // after a failure too.
  if (allocate) {
    if (upper) *upper = nullptr;
    if (lower) *lower = nullptr;
  }
  const TZDataBarDraw* settings = getDataBarDraw();
  if (!settings || !upper) return false;
  const char16_t* mask = nullptr;
  switch (type) {
    case 1:
    case 4:
      mask = row ? settings->getBarRowPerpenDescMask() : settings->getBarPerpenDescMask();
      break;
    case 2:
    case 5:
      mask = row ? settings->getBarRowParallelDescMask() : settings->getBarParallelDescMask();
      break;
    case 3:
      mask = settings->getBarInSpaceDescMask();
      break;
    default:
      return false;
  }
  if (!mask) return false;
  std::u16string up(mask), down;
  bool hasLower = false;
  if (split) {
    const auto slash = up.find(u'\\');
    if (slash != std::u16string::npos) {
      // The lower part is taken before the resize cuts it off. "&N\&A1" gives "&N" and "&A1"; the
      // backslash is dropped, and any later one stays in the lower part.
      down = up.substr(slash + 1);
      up.resize(slash);
      hasLower = true;
    }
  }
  if (allocate) {
    *upper = heapCopy(up);
    if (hasLower && lower) *lower = heapCopy(down);
    return true;
  }
  // No capacity is passed for the caller's buffers, so each must have room for its whole part and
  // the terminator.
  up.copy(*upper, up.size());
  (*upper)[up.size()] = 0;
  // Without a backslash this writes an empty string, whereas the allocating path leaves the lower
  // pointer null.
  if (split && lower && *lower) {
    down.copy(*lower, down.size());
    (*lower)[down.size()] = 0;
  }
  return true;
}

void SplitDescriptionMask(const char16_t* mask, int32_t type, std::u16string& upper, std::u16string& lower) {
  // The parts are kept whole, however long the mask.
  upper.clear();
  lower.clear();
  // Only a null mask falls back to the settings; an empty one is taken as given and yields two
  // empty parts.
  if (mask) {
    upper = mask;
    const auto slash = upper.find(u'\\');
    if (slash != std::u16string::npos) {
      lower = upper.substr(slash + 1);
      upper.resize(slash);
    }
    return;
  }
  char16_t* a = nullptr;
  char16_t* b = nullptr;
  if (GetDescriptionMaskTexts(type, &a, &b, true, true, false)) {
    upper = copyOf(a);
    lower = copyOf(b);
  }
  std::free(a);
  std::free(b);
}

bool GetDescriptionDialogTexts(char16_t* upper, char16_t* lower, int32_t type, const OdDbObjectId& id,
                               int32_t capacity, const char16_t* mask) {
  std::u16string up, down;
  SplitDescriptionMask(mask, type, up, down);
  dialogText(upper, up, id, capacity);
  dialogText(lower, down, id, capacity);
  return true;
}

void ConvertMaskTextForDialog(char16_t* destination, const char16_t* source, int32_t capacity) {
  if (!destination || capacity < 1) return;
  int32_t written = 0;
  if (source) {
    const char16_t* s = source;
    // One unit is kept for the terminator, and a pair is written only when both halves fit. With
    // capacity 4, "a.b" becomes "a.."; with capacity 3, "a." has room for one more unit only and
    // becomes "a,".
    while (*s && written < capacity - 1) {
      if (s[0] == u'%' && s[1] == u'%' && s[2] == u'c' && written < capacity - 2) {
        destination[written++] = u'\u007C';
        destination[written++] = u'\u00C6';
        s += 3;
      } else if (*s == u'.' && written < capacity - 2) {
        destination[written++] = u'.';
        destination[written++] = u'.';
        ++s;
      } else if (*s == u'.') {
        destination[written++] = u',';
        ++s;
      } else {
        destination[written++] = *s++;
      }
    }
  }
  destination[written] = 0;
}
