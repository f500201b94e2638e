// The pieces of a segment edit that the length and angle steps share: the guard of the host's angle
// variables, the keyword matcher of their prompts and the numbering of segments over a bar's vertex list.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "sds.h"
#include "win/text.h"

// The record keeps its own copy of the name, so the caller's text need not outlive it. A null name
// is stored as empty text.
AcadVarRecord::AcadVarRecord(const char16_t* variable, int32_t valueKind) : kind(valueKind) {
  size_t n = 0;
  while (variable && variable[n]) ++n;
  name = new char16_t[n + 1];
  if (n) std::memcpy(name, variable, n * sizeof(char16_t));
  name[n] = 0;
}

AcadVarRecord::~AcadVarRecord() { delete[] name; }

// This only frees the records. The host variables get their old values back from restoreAll, which
// has to be called before the setting goes out of scope.
AcadVarSetting::~AcadVarSetting() {
  for (AcadVarRecord* record : m_records) delete record;
}

// The old value is read first, and a variable that cannot be read is neither recorded nor changed.
// The record is added before the new value is set, so restoreAll covers the variable even when
// setting it fails. Kind 0 is a real, any other kind a short.
int32_t AcadVarSetting::change(const char16_t* name, int32_t kind, double real, int32_t shortValue) {
  sds_resbuf value{};
  const int32_t read = sds_getvar(name, &value);
  if (read != RTNORM) return read;
  auto* record = new AcadVarRecord(name, kind);
  if (kind == 0) {
    record->oldReal = value.resval.rreal;
    value.restype = RTREAL;
    value.resval.rreal = real;
  } else {
    record->oldShort = value.resval.rint;
    value.restype = RTSHORT;
    value.resval.rint = static_cast<int16_t>(shortValue);
  }
  m_records.append(record);
  return sds_setvar(name, &value);
}

int32_t AcadVarSetting::setReal(const char16_t* name, double value) { return change(name, 0, value, 0); }

int32_t AcadVarSetting::setShort(const char16_t* name, int32_t value) { return change(name, 1, 0.0, value); }

int32_t AcadVarSetting::restoreAll() {
  for (AcadVarRecord* record : m_records) {
    sds_resbuf value{};
    if (record->kind == 0) {
      value.restype = RTREAL;
      value.resval.rreal = record->oldReal;
    } else {
      value.restype = RTSHORT;
      value.resval.rint = static_cast<int16_t>(record->oldShort);
    }
    const int32_t rc = sds_setvar(record->name, &value);
    // A failure keeps all the records, so a later call can try the whole list again; they are
    // dropped only once each value has been written.
    if (rc != RTNORM) return rc;
  }
  for (AcadVarRecord* record : m_records) delete record;
  m_records.clear();
  return RTNORM;
}

// Null, text without a leading number, and infinite or undefined values all give 0, so a caller
// cannot tell them from a typed 0. Text after the number is ignored.
double ReadTypedNumber(const char16_t* text) {
  if (!text) return 0.0;
  const char16_t* end = text;
  const double v = win::parseDouble(text, &end);
  return end != text && std::isfinite(v) ? v : 0.0;
}

std::u16string FormatSegmentPrompt(const char16_t* text, double value) {
  // The longest double in %f takes 309 digits, a sign, a point and six decimals, which fits. A
  // value of 2.5 is shown as 2.500000.
  char number[400];
  std::snprintf(number, sizeof number, "%f", value);
  return FormatSegmentPrompt(text, std::u16string(number, number + std::strlen(number)));
}

// The first pass counts the conversions and the second copies the text, so a refused format leaves
// out untouched. "Length %s (100%%)" with 2.5 becomes "Length 2.5 (100%)". The shown text goes in
// as it is, with percent signs in it not interpreted.
bool FormatOneTextArgument(const char16_t* text, const std::u16string& shown, std::u16string& out) {
  const std::u16string format = text ? text : u"";
  // Only a single %s takes the value; any other conversion would read what was never passed.
  size_t conversions = 0, at = std::u16string::npos;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') continue;
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      ++i;
      continue;
    }
    ++conversions;
    at = i;
  }
  if (conversions != 1 || at + 1 >= format.size() || format[at + 1] != u's') return false;
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    if (i == at) {
      out += shown;
      ++i;
    } else {
      out += format[i];
      if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') ++i;
    }
  }
  return true;
}

// Text that does not hold exactly one %s is not lost: the value is put behind it instead.
std::u16string FormatSegmentPrompt(const char16_t* text, const std::u16string& shown) {
  std::u16string formatted;
  if (FormatOneTextArgument(text, shown, formatted)) return u"\n" + formatted;
  return u"\n" + std::u16string(text ? text : u"") + shown;
}

// The list is separated by spaces and counted from 0, and case matters. In "Yes No" the input "No"
// gives 1.
int32_t KeywordIndex(const char16_t* list, const char16_t* input) {
  if (!list || !input || !*input) return -1;
  const char16_t* p = list;
  for (int32_t index = 0;; ++index) {
    while (*p == u' ') ++p;
    if (!*p) return -1;
    const char16_t* q = input;
    while (*p && *p != u' ' && *q && *p == *q) ++p, ++q;
    // Both words must end together, so the prefix "N" does not match "No".
    if (!*q && (!*p || *p == u' ')) return index;
    while (*p && *p != u' ') ++p;
  }
}

// Longer text is cut to capacity - 1 characters, so the result always ends in a zero: capacity 4
// makes "abc" of "abcdef".
void CopyTextOrEmpty(char16_t* dst, int32_t capacity, const char16_t* src) {
  if (!dst || capacity <= 0) return;
  int32_t n = 0;
  if (src)
    while (n < capacity - 1 && src[n]) dst[n] = src[n], ++n;
  dst[n] = 0;
}

// Segments count from 0, and an arc takes three vertices, so it moves the walk on by two. With
// five vertices and an arc starting at vertex 1, the segments run 0 to 1, 1 to 3 and 3 to 4. On
// failure index is left as it was.
bool SegmentVertexIndexOf(const YlRcBarVertexArray& vertices, int32_t segmentNumber, bool atEnd, int32_t* index) {
  const int32_t n = vertices.length();
  if (segmentNumber < 0) return false;
  int32_t i = 0;
  for (int32_t j = 0; j < segmentNumber; ++j) {
    if (i >= n) return false;
    // The bound comes first: an arc needs two vertices after its start, and the test also keeps
    // the read inside the list.
    if (i < n - 2 && vertices[i]->arcStart) ++i;
    ++i;
  }
  // The walk may stop on the last vertex or past it: no segment starts there.
  const bool arc = i < n - 2 && vertices[i]->arcStart;
  if (i + (arc ? 2 : 1) >= n) return false;
  if (index) *index = atEnd ? i + (arc ? 2 : 1) : i;
  return true;
}

namespace {

bool readVertices(OdDbObjectId definitionId, YlRcBarVertexArray& vertices) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  return true;
}

}  // namespace

bool SegmentVertexIndex(int32_t segmentNumber, bool atEnd, OdDbObjectId definitionId, int32_t* index,
                        int32_t* vertexCount) {
  YlRcBarVertexArray vertices;
  if (!readVertices(definitionId, vertices)) return false;
  // The count is given even when the segment does not exist and the result is false.
  if (vertexCount) *vertexCount = vertices.length();
  return SegmentVertexIndexOf(vertices, segmentNumber, atEnd, index);
}

int32_t IsSingleSegmentBar(bool& single, OdDbObjectId definitionId) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return definition.openStatus();
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Three vertices that begin with an arc are one curved segment; an empty list counts as single
  // too.
  single = vertices.length() < 3 || (vertices.length() == 3 && vertices[0]->arcStart);
  return 0;
}

// In an open bar everything on the moving side goes along. In a closed one only the moved corner
// and its neighbour do, with vertices 0 and n - 1 treated as one point. For n = 5, moving the end
// of segment 0 gives 1 and 2, that of segment 2 gives 0, 3 and 4, and that of segment 3 gives 0, 1
// and 4.
bool SegmentStretchIndicesOf(const YlRcBarVertexArray& vertices, int32_t segmentNumber, bool movingAfter,
                             bool closed, OdArray<int32_t>& out) {
  out.clear();
  int32_t k = 0;
  if (!SegmentVertexIndexOf(vertices, segmentNumber, movingAfter, &k)) return false;
  const int32_t n = vertices.length();
  if (closed) {
    if (movingAfter) {
      if (k == n - 2) out = {0, k, k + 1};
      else if (k == n - 1) out = {k, 0, 1};
      else out = {k, k + 1};
    } else {
      if (k == 0) out = {0, n - 2, n - 1};
      else if (k == 1) out = {0, 1, n - 1};
      else out = {k - 1, k};
    }
  } else if (movingAfter) {
    for (int32_t i = k; i < n; ++i) out.append(i);
  } else {
    for (int32_t i = 0; i <= k; ++i) out.append(i);
  }
  // The closed cases list their indices out of order, such as 4, 0, 1; callers get them ascending.
  std::sort(out.begin(), out.end());
  return true;
}

bool SegmentStretchIndices(OdDbObjectId definitionId, int32_t segmentNumber, bool movingAfter, bool closed,
                           OdArray<int32_t>& out) {
  // Cleared before the definition is opened, so a failed open does not leave indices of an earlier
  // call behind.
  out.clear();
  YlRcBarVertexArray vertices;
  if (!readVertices(definitionId, vertices)) return false;
  return SegmentStretchIndicesOf(vertices, segmentNumber, movingAfter, closed, out);
}
