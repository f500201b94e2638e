/*
 * Keeps a linked list of single bars with the edges their ends rest on, and a packed list of
 * UTF-16 strings. Bars are first marked with markEdgeEnds, and getAdjustedEnds then reads those
 * marks to lengthen or shorten each bar. The string list stores its entries back to back, each
 * closed by a zero, with one more zero after the last; next and find walk that layout with a
 * cursor into the buffer.
 */
#include "BarContainers.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "BarGeometry.h"
#include "OvEd.h"
#include "win/text.h"

namespace {

// Ends on an edge of kind 1 are carried past it by the edge's length.
double edgeLength(const FieldEdgeRecord* edge) {
  return edge->sideSelector == 0 ? edge->secondLength : edge->firstLength;
}

// The world point is converted to the polyline's own plane system before the test; a negative
// segment or a failed conversion counts as not on it.
bool onSegment(const OdDbPolyline* polyline, int32_t segment, const OdGePoint3d& point) {
  if (segment < 0) return false;
  const OdGeVector3d normal = polyline->normal();
  sds_point in = {point.x, point.y, point.z}, out, n = {normal.x, normal.y, normal.z};
  if (!ovdbWcs2Ecs(in, out, n, false)) return false;
  return IsPointOnPolylineSegment(polyline, static_cast<unsigned int>(segment), OdGePoint3d(out[0], out[1], out[2]),
                                  0.0);
}

}  // namespace

CSingleBarData::CSingleBarData(int32_t number) : index(number) {}

// Each bar owns the rest of the list, so deleting the head frees every bar; the edge records are
// left alone.
CSingleBarData::~CSingleBarData() { delete next; }

void CSingleBarData::setEnds(const OdGePoint3d& from, const OdGePoint3d& to) {
  start = from;
  end = to;
}

void CSingleBarData::markEdgeEnds(const OdDbPolyline* polyline, FieldEdgeRecord* edge, int32_t segment) {
  if (!polyline) return;
  for (CSingleBarData* bar = this; bar; bar = bar->next) {
    if (onSegment(polyline, segment, bar->start)) bar->startEdge = edge;
    if (onSegment(polyline, segment, bar->end)) bar->endEdge = edge;
  }
}

// A bar from 0 to 100 with cut 5, whose start lies on a kind 1 edge of length 20, runs from -20 to
// 95.
void CSingleBarData::getAdjustedEnds(OdGePoint3d& outStart, OdGePoint3d& outEnd, double cut) const {
  const OdGeVector3d along = end - start;
  if (along.isZeroLength()) {  // no direction to move along
    outStart = start;
    outEnd = end;
    return;
  }
  const OdGeVector3d d = along.normal();
  if (startEdge && startEdge->kind == 1) outStart = start - d * edgeLength(startEdge);
  else outStart = start + d * cut;
  if (endEdge && endEdge->kind == 1) outEnd = end + d * edgeLength(endEdge);
  else outEnd = end - d * cut;
}

TZSStrings::TZSStrings(const TZSStrings& other) {
  if (!other.m_buffer) return;
  m_buffer = new (std::nothrow) char16_t[other.m_capacity];
  if (!m_buffer) return;  // an empty list when the copy cannot be had
  std::copy(other.m_buffer, other.m_buffer + other.m_capacity, m_buffer);
  m_capacity = other.m_capacity;
  m_used = other.m_used;
  // The cursor points into the buffer, so the copy takes the same offset in its own.
  m_cursor = other.m_cursor ? m_buffer + (other.m_cursor - other.m_buffer) : nullptr;
}

TZSStrings::~TZSStrings() { clear(); }

void TZSStrings::clear() {
  delete[] m_buffer;
  m_buffer = m_cursor = nullptr;
  m_capacity = m_used = 0;
}

bool TZSStrings::append(const char16_t* text) {
  if (!text) return false;
  const uint64_t length = std::char_traits<char16_t>::length(text);
  char16_t* buffer = m_buffer;
  uint64_t capacity = m_capacity;
  if (!buffer) {
    buffer = new (std::nothrow) char16_t[200];
    if (!buffer) return false;
    buffer[0] = 0;
    capacity = 200;
  }
  // Room for the text, its zero, the list's closing zero and one spare unit: a first text of 197
  // units just fits in 200, one of 198 grows the buffer to 400.
  if (capacity < m_used + length + 3) {
    while (capacity < m_used + length + 3) capacity += 200;
    char16_t* grown = new (std::nothrow) char16_t[capacity];
    if (!grown) {
      if (buffer != m_buffer) delete[] buffer;
      return false;
    }
    std::copy(buffer, buffer + m_used + 1, grown);
    if (m_cursor) m_cursor = grown + (m_cursor - buffer);
    if (buffer != m_buffer) delete[] buffer;
    delete[] m_buffer;
    buffer = grown;
  }
  m_buffer = buffer;
  m_capacity = capacity;
  std::copy(text, text + length + 1, m_buffer + m_used);
  m_used += length + 1;
  m_buffer[m_used] = 0;
  return true;
}

void TZSStrings::assign(const char16_t* list) {
  // The list must not point into this object's own buffer, which is freed here.
  clear();
  if (!list) return;
  if (*list == 0) ++list;
  while (*list) {
    append(list);
    list += std::char_traits<char16_t>::length(list) + 1;
  }
}

void TZSStrings::next() {
  if (!m_cursor) return;
  m_cursor += std::char_traits<char16_t>::length(m_cursor) + 1;
  if (*m_cursor == 0) m_cursor = nullptr;
}

// On success the cursor stays on the match; on failure it is null.
bool TZSStrings::find(const char16_t* text, bool exact) {
  rewind();
  if (m_cursor && *m_cursor == 0) m_cursor = nullptr;
  const std::u16string_view wanted(text ? text : u"");
  for (; m_cursor; next()) {
    const std::u16string_view here(m_cursor);
    if (exact ? here == wanted : win::compareCollated(here, wanted) == 0) return true;
  }
  return false;
}
