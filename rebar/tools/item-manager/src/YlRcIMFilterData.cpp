// YlRcIMFilterData: the three lists of owned strings and their filing as narrow strings of the ANSI code
// page (Int32 count with the zero byte, 0 for no string).
#include "YlRcIMFilterData.h"

#include <cstring>
#include <limits>
#include <string>

#include "DbFiler.h"
#include "DbFile.h"
#include "DwgText.h"
#include "OdError.h"
#include "win/text.h"

// Owns three lists of heap-allocated UTF-16 strings held as untyped pointers and files them after
// the base class data. Writing and reading share one fixed order: elements, materials, names.
// Reading collects all three lists in temporary vectors and only then replaces the members through
// flushArrays and appendCopy. DXF filing passes on the base class data alone, and IFC filing is
// declined.
ODRX_DXF_DEFINE_MEMBERS(YlRcIMFilterData, YlRcObject, DBOBJECT_CONSTR, 31, 1, 0, u"YLRCIMFILTERDATA",
                        u"YlRcIMFilterData | Description: MOBREL+ RC")

namespace {

// Each pointer must come from new char16_t[], also one put in through the array accessors.
// Clearing the list keeps a later flush from freeing the same strings twice.
void freeList(OdArray<void*>& list) {
  for (void* text : list) delete[] static_cast<char16_t*>(text);
  list.clear();
}

// Measures by seeking to the end and then restores the position, so the caller's next read is
// unaffected.
uint64_t bytesLeft(OdDbDwgFiler* filer) {
  const OdUInt64 pos = filer->tell();
  filer->seek(0, OdDb::kSeekFromEnd);
  const OdUInt64 end = filer->tell();
  filer->seek(OdInt64(pos), OdDb::kSeekFromStart);
  return end >= pos ? end - pos : 0;
}

void writeList(OdDbDwgFiler* filer, const OdArray<void*>& list) {
  filer->wrInt32(OdInt32(list.size()));
  for (void* text : list) WriteDwgText(filer, static_cast<const char16_t*>(text));
}

// One list read whole into `out`; 431 for a count the record cannot hold.
OdResult readList(OdDbDwgFiler* filer, std::vector<std::u16string>& out) {
  const OdInt32 count = filer->rdInt32();
  // Each string takes at least its four-byte length, so a count of 10 needs 40 bytes. The 64-bit
  // product cannot overflow, and negative counts are refused before the cast.
  if (count < 0 || uint64_t(count) * 4 > bytesLeft(filer)) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) {
    const OdInt32 n = filer->rdInt32();
    if (n <= 0) continue;  // no string, no entry
    if (uint64_t(n) > bytesLeft(filer)) return eDwgObjectImproperlyRead;
    // The extra zero byte ends the strlen below even when the filed bytes have no terminator.
    std::string bytes(size_t(n) + 1, '\0');
    filer->rdBytes(bytes.data(), OdUInt32(n));
    const size_t len = std::strlen(bytes.c_str());
    std::u16string wide(len + 1, u'\0');
    // The explicit length leaves the terminator out of the result: three filed bytes "AB" and zero
    // give len 2. A length of 1 holding just the zero byte yields an empty entry, unlike length 0,
    // which is skipped.
    const int32_t made =
        len ? MultiByteToWideChar(CP_ACP, 0, bytes.data(), int32_t(len), wide.data(), int32_t(len) + 1) : 0;
    wide.resize(made > 0 ? size_t(made) : 0);
    out.push_back(wide);
  }
  return filer->filerStatus();
}

}  // namespace

YlRcIMFilterData::YlRcIMFilterData() = default;
YlRcIMFilterData::~YlRcIMFilterData() { flushArrays(); }

OdArray<void*>& YlRcIMFilterData::elementArray() { return m_elements; }
OdArray<void*>& YlRcIMFilterData::materialArray() { return m_materials; }
OdArray<void*>& YlRcIMFilterData::barNameArray() { return m_names; }

void YlRcIMFilterData::flushArrays() {
  freeList(m_elements);
  freeList(m_materials);
  freeList(m_names);
}

// The list owns the copy, terminator included; the caller keeps its own text. Null adds nothing.
void YlRcIMFilterData::appendCopy(OdArray<void*>& list, const char16_t* text) {
  if (!text) return;
  const size_t n = std::char_traits<char16_t>::length(text);
  char16_t* copy = new (std::nothrow) char16_t[n + 1];
  if (!copy) return;
  std::char_traits<char16_t>::copy(copy, text, n + 1);
  list.append(copy);
}

void YlRcIMFilterData::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dwgOutFields(filer);
  writeList(filer, m_elements);
  writeList(filer, m_materials);
  writeList(filer, m_names);
}

OdResult YlRcIMFilterData::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  try {
    const OdResult base = YlRcObject::dwgInFields(filer);
    if (base != eOk) return base;
    // A failure in any list returns before flushArrays, leaving the present strings in place.
    std::vector<std::u16string> read[3];
    for (auto& list : read) {
      const OdResult res = readList(filer, list);
      if (res != eOk) return res;
    }
    flushArrays();
    OdArray<void*>* lists[3] = {&m_elements, &m_materials, &m_names};
    for (int i = 0; i < 3; ++i)
      for (const std::u16string& text : read[i]) appendCopy(*lists[i], text.c_str());
    return eOk;
  } catch (const OdError& e) {
    // An exception carrying eOk must not be reported as success.
    return e.code() == eOk ? eDwgObjectImproperlyRead : e.code();
  } catch (const std::bad_alloc&) {
    return eOutOfMemory;
  }
}

OdResult YlRcIMFilterData::dxfInFields(OdDbDxfFiler* filer) { return YlRcObject::dxfInFields(filer); }
void YlRcIMFilterData::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dxfOutFields(filer);
}
OdResult YlRcIMFilterData::ifcOutFields(IFCFiler*) const { return eNotApplicable; }
OdResult YlRcIMFilterData::ifcInFields(IFCFiler*) { return eNotApplicable; }
void YlRcIMFilterData::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlRcIMFilterData::notifyErase(const OdDbObject*, bool) {}
