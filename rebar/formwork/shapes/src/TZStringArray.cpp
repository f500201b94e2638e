/*
 * Keeps an ordered list of strings as separately allocated copies, held in an array that exists
 * only once something has been put in. Strings leave in two ways: removal for good, which also
 * adjusts the remembered places, and takeString, which notes the place under a bearer so that
 * putBackString can insert the text there again. All single removals end in eraseAt, which leaves
 * the remembered places to its caller. Filing stores the count and the strings, and the undo filer
 * carries the remembered places as well.
 */
#include "TZStringArray.h"

#include <cstring>

#include "ShapeCommon.h"
#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(TZStringArray, YlRcObject, DBOBJECT_CONSTR, 1, 0, 125, u"TZSTRINGARRAY",
                        u"TZStringArray | Description: MOBREL + RC")

namespace {

// The terminator is copied too: "ab" takes 3 units, 6 bytes. The buffer comes from new[], so each
// place that drops a string must use delete[].
char16_t* copyOf(const char16_t* text) {
  const std::size_t n = std::char_traits<char16_t>::length(text);
  char16_t* copy = new char16_t[n + 1];
  std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

}  // namespace

TZStringArray::TZStringArray() = default;

TZStringArray::~TZStringArray() { removeAll(); }

int TZStringArray::numStrings() const { return m_strings ? static_cast<int>(m_strings->size()) : 0; }

const char16_t* TZStringArray::stringAt(unsigned int index) const {
  // The index goes to the array untested; getStringAt is the form that checks the range first.
  if (!m_strings) return nullptr;
  return (*m_strings)[index];
}

bool TZStringArray::appendString(const char16_t* text) {
  assertWriteEnabled();
  // Null and empty texts are refused, so an entry in the list has at least one character.
  if (!text || !*text) return false;
  if (!m_strings) m_strings = new OdArray<char16_t*>();
  m_strings->append(copyOf(text));
  return true;
}

bool TZStringArray::removeString(const char16_t* text, bool caseSensitive) {
  assertWriteEnabled();
  unsigned int index = 0;
  // Only the first match goes; a duplicate further on stays.
  if (!findString(text, &index, caseSensitive)) return false;
  return removeStringAt(index);
}

bool TZStringArray::removeStringAt(unsigned int index) {
  assertWriteEnabled();
  if (!eraseAt(index)) return false;
  // Gone for good (pruned, deleted): the places kept for the strings taken off still count it.
  m_placesGone.drop(index);
  return true;
}

void TZStringArray::removeStringsAt(const std::vector<unsigned int>& indices) {
  // Indices must ascend: one that is out of range or not above the last accepted is passed over.
  // With 5 strings, {1, 1, 3, 9} gives places {1, 3}.
  const unsigned int n = static_cast<unsigned int>(numStrings());
  std::vector<unsigned int> places;
  places.reserve(indices.size());
  for (const unsigned int index : indices)
    if (index < n && (places.empty() || index > places.back())) places.push_back(index);
  // Nothing to take off changes nothing: the drawing is not marked changed by a look at its names.
  if (places.empty()) return;
  assertWriteEnabled();
  // One pass closes the gaps. Taking places 1 and 3 from 5 strings moves 2 to 1 and 4 to 2, and
  // kept ends at 3. The pointers move, not the texts, so the resize must not free the leftover
  // tail.
  unsigned int kept = 0;
  std::size_t next = 0;
  for (unsigned int i = 0; i < n; ++i) {
    if (next < places.size() && places[next] == i) {
      delete[](*m_strings)[i];
      ++next;
      continue;
    }
    (*m_strings)[kept++] = (*m_strings)[i];
  }
  m_strings->resize(kept);
  m_placesGone.drop(places);
}

bool TZStringArray::eraseAt(unsigned int index) {
  // A missing array counts as 0 strings, so this test also covers the null pointer.
  if (index >= static_cast<unsigned int>(numStrings())) return false;
  delete[](*m_strings)[index];
  m_strings->removeAt(index);
  return true;
}

bool TZStringArray::takeString(const char16_t* text, const OdDbObjectId& bearer) {
  assertWriteEnabled();
  unsigned int index = 0;
  // eraseAt is used rather than removeStringAt, which would drop the place instead of leaving it
  // to be noted for the bearer. The match is exact in case.
  if (!findString(text, &index, true) || !eraseAt(index)) return false;
  m_placesGone.note(bearer, index, m_placesGone.newBatch());
  return true;
}

bool TZStringArray::putBackString(const char16_t* text, const OdDbObjectId& bearer) {
  assertWriteEnabled();
  if (!text || !*text) return false;
  // The text is already in the list, so no second copy goes in; the bearer's remembered place has
  // served its purpose and is forgotten.
  if (findString(text, nullptr, true)) {
    m_placesGone.forget(bearer);
    return true;
  }
  if (!m_strings) m_strings = new OdArray<char16_t*>();
  // The place is asked for before the insertion, against the current size of the list.
  const unsigned int at = m_placesGone.placeBack(bearer, m_strings->size());
  m_strings->insertAt(at, copyOf(text));
  return true;
}

bool TZStringArray::findString(const char16_t* text, unsigned int* index, bool caseSensitive) const {
  if (!m_strings || !text) return false;
  for (unsigned int i = 0; i < m_strings->size(); ++i) {
    const char16_t* s = (*m_strings)[i];
    // Both comparisons answer 0 for equal. On a miss, index keeps the caller's value.
    const int cmp = caseSensitive ? win::compareOrdinal(s, text) : win::compareNoCase(s, text);
    if (cmp == 0) {
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

bool TZStringArray::getStringAt(unsigned int index, const char16_t*& text) const {
  if (!m_strings || index >= static_cast<unsigned int>(numStrings())) return false;
  text = (*m_strings)[index];
  return true;
}

void TZStringArray::removeAll() {
  if (!m_strings) return;
  for (unsigned int i = 0; i < m_strings->size(); ++i) delete[](*m_strings)[i];
  delete m_strings;
  // The null pointer makes a second call harmless and lets the next append start a new array.
  m_strings = nullptr;
}

// ---- filing

void TZStringArray::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dwgOutFields(filer);
  const int n = numStrings();
  filer->wrInt32(n);
  for (int i = 0; i < n; ++i) filer->wrString(OdString((*m_strings)[i]));
  // The places follow the strings, and for the undo filer alone; dwgInFields must read in the same
  // order under the same condition.
  if (filer->filerType() == OdDb::kUndoFiler) m_placesGone.undoOut(filer);
}

OdResult TZStringArray::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult r = YlRcObject::dwgInFields(filer);
  if (r != eOk) return r;
  return ylsh::guarded([&]() -> OdResult {
    const OdInt32 n = filer->rdInt32();
    // A count the stream cannot hold is damage: the list read so far stays.
    if (n > 0 && static_cast<OdUInt64>(n) > ylsh::remainingBytes(filer)) return eInvalidInput;
    // Everything is read into locals before removeAll, so a filer that throws midway leaves the
    // present list and places whole.
    std::vector<OdString> read;
    for (OdInt32 i = 0; i < n; ++i) read.push_back(filer->rdString());
    CutPlacesGone places;
    if (filer->filerType() == OdDb::kUndoFiler) places = CutPlacesGone::undoIn(filer);
    removeAll();
    m_placesGone = std::move(places);
    if (n <= 0) return eOk;  // none stored, or the negative count that also means none
    m_strings = new OdArray<char16_t*>();
    for (const OdString& s : read)
      if (!s.isEmpty()) m_strings->append(copyOf(s.c_str()));
    return eOk;
  });
}

void TZStringArray::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dxfOutFields(filer);
}

// Only the object's part is written, and read back; the list has no DXF form.
OdResult TZStringArray::dxfInFields(OdDbDxfFiler* filer) { return YlRcObject::dxfInFields(filer); }

OdResult TZStringArray::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult TZStringArray::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void TZStringArray::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void TZStringArray::notifyErase(const OdDbObject*, bool) {}
