// Free-length marks: the sub-items of a mark whose bars share a shape but differ in some segments, their
// names and counts, the free-segment flags and the segments whose length varies from bar to bar.
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "DefinitionInternal.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlTzException.h"
#include "YlRcFormworkCut.h"

using namespace bardef;

namespace {

// The vertex that starts segment s (an arc takes two vertex steps).
int segmentStartVertex(const YlRcBarVertexArray& v, int s) {
  // With an arc as segment 1, segment 2 starts at vertex 3: one step for the straight segment, two
  // for the arc.
  int i = 0;
  for (int k = 0; k < s && i < v.length(); ++k) i += v.getAt(i)->arcStart ? 2 : 1;
  return i;
}

// Opens for read; an object open for write elsewhere is taken in notify mode.
template <class T>
std::unique_ptr<PvReoDbObjectPointer<T>> openForReading(const OdDbObjectId& id) {
  // The result is never a null pointer, but the opening may still have failed, so callers check
  // openStatus.
  auto p = std::make_unique<PvReoDbObjectPointer<T>>(id, OdDb::kForRead);
  const int s = p->openStatus();
  if (s == eWasOpenForWrite || s == eWasOpenForUndo)
    p = std::make_unique<PvReoDbObjectPointer<T>>(id, OdDb::kForNotify);
  return p;
}

}  // namespace

// ---- names and counts

void YlRcBarDefinition::getSubItemName(int32_t subItem, OdChar* buffer) const {
  // The buffer is the caller's and must hold the name with its terminator. Naming 0 gives numbers
  // counted from 1, 2 gives capital letters and any other value small letters.
  if (!buffer) return;
  if (subItemNaming == 0) {
    // Widened before adding 1, so the largest index does not overflow.
    const std::string digits = std::to_string(static_cast<long long>(subItem) + 1);
    for (size_t i = 0; i <= digits.size(); ++i) buffer[i] = static_cast<OdChar>(digits.c_str()[i]);
    return;
  }
  const OdChar first = subItemNaming == 2 ? u'A' : u'a';
  // Spreadsheet columns: the letters are built from the last one backwards.
  OdChar reversed[16];
  int n = 0;
  int64_t i = subItem;
  for (;;) {
    reversed[n++] = static_cast<OdChar>(first + i % 26);
    if (i / 26 < 1) break;
    // The minus 1 is needed because the letters have no zero digit: index 25 is Z, 26 is AA and 27
    // is AB. Without it 26 would become BA.
    i = i / 26 - 1;
  }
  for (int k = 0; k < n; ++k) buffer[k] = reversed[n - 1 - k];
  buffer[n] = 0;
}

OdChar YlRcBarDefinition::getSubItemDelim(int32_t index) const {
  static const OdChar delimiters[] = u".,-_;/|";
  // An index outside the seven delimiters gives a backslash.
  return index >= 0 && index < 7 ? delimiters[index] : u'\\';
}

// Returns -1, also in both outputs, for a mark that is not free-length, and 0 for a free-length
// mark that has no sub-items yet.
int32_t YlRcBarDefinition::getNrFreeItems(int32_t& delimiter, int32_t& naming) const {
  if (!isFreeLengthItem()) {
    delimiter = naming = -1;
    return -1;
  }
  delimiter = subItemDelimiter;
  naming = subItemNaming;
  return distVec ? static_cast<int32_t>(distVec->size()) : 0;
}

// The bar count stored for one sub-item; -1 stands for a bad index, a missing record or a mark
// that is not free-length.
int32_t YlRcBarDefinition::getNrSubIncl(int32_t subItem) const {
  if (subItem < 0 || !isFreeLengthItem() || !distVec || static_cast<int32_t>(distVec->size()) < subItem + 1)
    return -1;
  const YlRcDistVector* record = (*distVec)[subItem];
  return record ? record->barCount : -1;
}

// ---- sub-item records

void YlRcBarDefinition::createDistVecArray(const OdArray<YlRcDistVector*>* source) {
  emptyBarDistVec();
  if (source && !source->isEmpty()) copyBarDistVec(source);
}

// The records belong to the mark and are deleted here. The array itself stays, so a free-length
// mark then reports 0 sub-items.
void YlRcBarDefinition::removeAllSubItem() {
  if (!distVec) return;
  assertWriteEnabled();
  for (YlRcDistVector* record : *distVec) delete record;
  distVec->clear();
}

// Makes sub-item 0 the base shape: its vectors move into the vertices and become zero, and the
// other records keep only their difference from it. Base vertex plus vector therefore gives the
// same shape for each sub-item as before, moved by one common offset that puts the first vertex at
// the origin. With a first vertex at (10,0,0) and a first vector of (2,0,0), offset becomes
// (-12,0,0). If the early checks fail, offset is not set.
void YlRcBarDefinition::normalizeBarDistVec(OdGeVector3d& offset) {
  if (!vertices || vertices->length() == 0 || !distVec || distVec->isEmpty() || !(*distVec)[0]) return;
  const int n = vertices->length();
  // Checked for all records before anything is changed, so a mismatch leaves the mark as it was.
  for (const YlRcDistVector* record : *distVec)
    if (record && static_cast<int>(record->vectors.size()) != n) return;
  assertWriteEnabled();
  YlRcDistVector* first = (*distVec)[0];
  const OdGePoint3d p1 = vertices->getAt(0)->point + first->vectors[0];
  for (int i = 0; i < n; ++i)
    vertices->getAt(i)->transformBy(OdGeMatrix3d::translation(first->vectors[i] - p1.asVector()));
  for (YlRcDistVector* record : *distVec) {
    // The first record is the subtrahend for the others, so it is cleared only after this loop.
    if (!record || record == first) continue;
    for (int i = 0; i < n; ++i) record->vectors[i] -= first->vectors[i];
  }
  for (int i = 0; i < n; ++i) first->vectors[i] = OdGeVector3d();
  offset = vertices->getAt(0)->point - p1;
}

// ---- making and cancelling a free-length mark

Orva::ErrorStatus YlRcBarDefinition::makeFreeLengthItem(int32_t delimiter, int32_t naming, const OdChar* mark,
                                                        OdDbObjectId* idOut, bool keep) {
  // Either flags this mark directly or splits off a copy under another mark. 118 tells the caller
  // that idOut, if given, was filled; 0 means the mark was flagged in place and idOut was not
  // touched.
  assertWriteEnabled();
  subItemDelimiter = delimiter;
  subItemNaming = naming;
  // For a mark that is already free-length, a call without a new mark only updates delimiter and
  // naming and returns 365.
  if (barFreeLengthItem && !mark) return 365;
  OdArray<OdDbObjectId> references;
  getRefIdArray(references);
  // With fewer than two references no other bar depends on the old definition, so no copy is
  // needed.
  if (!mark && references.size() < 2) {
    barFreeLengthItem = true;
    return 0;
  }
  OdString newMark;
  if (mark) {
    newMark = mark;
  } else {
    int32_t last = 0;
    const Orva::ErrorStatus s = YlRcBarItems(database()).getLastItem(last);
    if (s != 0) return s;
    newMark = OdString(std::to_string(last + 1).c_str());
  }
  // A yard definition is flagged itself and reports its own id; it is not copied.
  if (isKindOf(YlRcBarYardDefinition::desc())) {
    barFreeLengthItem = true;
    if (idOut) *idOut = objectId();
    return 118;
  }
  YlRcBarDefinitionPtr copy;
  if (isKindOf(YlRcBarDefinitionSpatial::desc()))
    copy = YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*this, newMark.c_str()), kOdRxObjAttach);
  else if (isKindOf(YlRcBarDefinitionBinder::desc()))
    copy = YlRcBarDefinitionPtr(new YlRcBarDefinitionBinder(*this, newMark.c_str()), kOdRxObjAttach);
  else
    copy = YlRcBarDefinitionPtr(new YlRcBarDefinition(*this, newMark.c_str()), kOdRxObjAttach);
  copy->barFreeLengthItem = true;
  const Orva::ErrorStatus appended = copy->appendToDatabase(nullptr, nullptr, nullptr, nullptr, true);
  // Status 44 and the solve warnings still leave a stored copy, so the work goes on.
  if (appended != 0 && appended != 44 && !isSolveWarning(appended)) return appended;
  if (idOut) *idOut = copy->objectId();
  // With keep the copy is the free-length mark. Without it the roles are swapped: this definition
  // becomes free-length and the copy stays an ordinary mark under the new number.
  if (!keep) {
    copy->barFreeLengthItem = copy->freeLengthItem = false;
    barFreeLengthItem = true;
  }
  return 118;
}

// ---- free segments

int32_t YlRcBarDefinition::getNrFreeSeg() const {
  if (!vertices || vertices->length() == 0) return -1;
  int32_t n = 0;
  for (int i = 0; i < vertices->length(); ++i) n += vertices->getAt(i)->freeSegment ? 1 : 0;
  return n;
}

// Unlike getNrFreeSeg, this reads the sub-item vectors and not the vertex flags: a segment is free
// when some sub-item moves one of the two vertices looked at.
bool YlRcBarDefinition::isFreeSeg(int32_t segment) const {
  if (!distVec || segment < 0 || segment >= getSegNr()) return false;
  const int c = segmentStartVertex(*vertices, segment);
  const int a = vertices->getAt(c)->arcStart ? c + 1 : c;  // an arc's middle and end vertex
  for (const YlRcDistVector* record : *distVec) {
    if (!record) continue;
    for (int v : {a, a + 1})
      if (v < static_cast<int>(record->vectors.size()) && !record->vectors[v].isZeroLength()) return true;
  }
  return false;
}

namespace {
// Shifts the first free vertex of a closed bar along its incoming segment and lets the following vertices
// follow until a free vertex takes the change up; true when the bar still closes afterwards.
bool freeShiftKeepsClosed(const YlRcBarVertexArray& source) {
  // Works on a trial copy of the axis points, so the source is not changed. Without a free vertex
  // nothing is shifted and the answer is true.
  const int n = source.length();
  std::vector<OdGePoint3d> before(n), after(n);
  for (int i = 0; i < n; ++i) before[i] = after[i] = source.getAt(i)->axisPoint;
  int f = 1;
  while (f < n && !source.getAt(f)->freeSegment) ++f;
  if (f < n) {
    // A quarter of the incoming segment is a trial amount, used only to see where the change ends
    // up.
    after[f] = before[f] + (before[f] - before[f - 1]) * 0.25;
    for (int i = f + 1; i < n; ++i) {
      // Each following segment keeps its length and its direction in the XY plane, so the shift is
      // handed on unchanged from vertex to vertex.
      const OdGeVector3d step = before[i] - before[i - 1];
      const double angle = std::atan2(step.y, step.x);
      OdGePoint3d moved = after[i - 1] + OdGeVector3d(std::cos(angle), std::sin(angle), 0.0) * step.length();
      if (source.getAt(i)->freeSegment && i < n - 1) {
        OdGePoint3d crossing;
        // Both lines run through the old vertex i, so unless they are parallel the crossing is its
        // old position. The shift ends there, and the vertices behind keep their places.
        if (OdGeLine3d(before[i], before[i + 1]).intersectWith(OdGeLine3d(before[i - 1], before[i]), crossing))
          moved = crossing;
      }
      after[i] = moved;
      if (moved.isEqualTo(before[i])) break;
    }
  }
  const bool wasClosed = before[0].isEqualTo(before[n - 1]);
  return !wasClosed || after[0].isEqualTo(after[n - 1]);
}
}  // namespace

// Copies only the flags, for as many vertices as both arrays have. Returns 5 for an empty source
// and 12 when a closed bar would come open.
Orva::ErrorStatus YlRcBarDefinition::setFreeSegments(const YlRcBarVertexArray& source) {
  WriteScope scope(this);
  assertWriteEnabled();
  if (source.length() == 0) return 5;
  if (closeStatus >= 0 && !freeShiftKeepsClosed(source)) return 12;
  for (int i = 0; i < source.length() && i < vertices->length(); ++i)
    vertices->getAt(i)->freeSegment = source.getAt(i)->freeSegment;
  return 0;
}

// Gives each segment 0 if its length is constant, or else a group number from 1 shared by segments
// whose lengths agree in all sub-items. Lengths 100/200, 500/500 and 100/200 give the marks 1, 0,
// 1.
Orva::ErrorStatus YlRcBarDefinition::markFreeSegments(OdArray<int32_t>& marks) {
  marks.clear();
  if (isKindOf(YlRcBarBaseDefinition::desc())) return 4;
  const int m = getSegNr();
  marks.resize(m, 0);
  if (!isFreeLengthItem()) return 0;
  int32_t delimiter = 0, naming = 0;
  const int items = std::max(0, static_cast<int>(getNrFreeItems(delimiter, naming)));
  double total = 0.0, line = 0.0, arc = 0.0;
  getBarRounding(total, line, arc);
  // Slightly less than the rounding step, so that a difference of exactly one step counts: with a
  // step of 5, lengths 100 and 105 differ.
  const double threshold = line - 1e-6;
  // A missing length (NaN: a sub-item whose copy has another segment count) takes part in no comparison.
  std::vector<std::vector<double>> lengths;
  try {
    lengths.assign(m, std::vector<double>(items + 1, std::numeric_limits<double>::quiet_NaN()));
  } catch (const std::bad_alloc&) {
    return 9;
  }
  // The sub-item copies throw for a mark that cannot be split into its sub-items; the callers live in
  // other plug-ins, so the failure is answered here.
  try {
    for (int j = 0; j < items; ++j) {
      std::unique_ptr<YlRcBarDefinition> copy(new YlRcBarDefinition(*this, j));
      if (copy->getSegNr() != m) continue;
      for (int i = 0; i < m; ++i) lengths[i][j] = copy->getSegLength(i, true, -1);
    }
  } catch (const YlRcException&) {
    return 5;
  }
  // The two tests are not opposites: for a missing length both answer in the way that changes
  // nothing, "does not differ" and "agrees".
  auto differs = [&](double a, double b) { return !std::isnan(a) && !std::isnan(b) && std::fabs(a - b) >= threshold; };
  auto agrees = [&](double a, double b) { return std::isnan(a) || std::isnan(b) || std::fabs(a - b) < threshold; };
  std::vector<bool> varies(m, false);
  // Sub-item 0 is the yardstick for the others.
  for (int i = 0; i < m; ++i)
    for (int j = 1; j < items && !varies[i]; ++j) varies[i] = differs(lengths[i][j], lengths[i][0]);
  int32_t group = 1;
  for (int i = 0; i < m; ++i) {
    if (!varies[i] || marks[i] != 0) continue;
    marks[i] = group;
    for (int k = i + 1; k < m; ++k) {
      if (!varies[k] || marks[k] != 0) continue;
      bool same = true;
      for (int j = 0; j < items && same; ++j) same = agrees(lengths[i][j], lengths[k][j]);
      if (same) marks[k] = group;
    }
    ++group;
  }
  return 0;
}

// ---- the length that stands for the whole mark

double YlRcBarDefinition::getLengthForFreeLen() const {
  // The mean length over the placed bars, weighted by how often each sub-item occurs. Sub-item
  // lengths 1000 and 1200 with the indices 0, 0, 1 give 3200 / 3, about 1066.7. Returns -1 without
  // sub-items and 0 when no bar is found.
  int32_t delimiter = 0, naming = 0;
  const int items = getNrFreeItems(delimiter, naming);
  if (items <= 0) return -1.0;
  std::vector<double> len(items);
  // Computed once per sub-item, as many bars can refer to the same one.
  for (int i = 0; i < items; ++i) len[i] = getLength(true, true, true, i);
  double sum = 0.0, count = 0.0;
  if (formworkCutIds) {
    for (const OdDbObjectId& cutId : *formworkCutIds) {
      if (cutId.isNull()) continue;
      auto cut = openForReading<YlRcFormworkCut>(cutId);
      if (cut->openStatus() != eOk) continue;
      OdArray<OdDbObjectId> refs;
      cut->object()->getReferenceIdArray(refs);
      for (const OdDbObjectId& refId : refs) {
        if (refId.isNull()) continue;
        auto ref = openForReading<YlRcBarRowReference>(refId);
        if (ref->openStatus() != eOk || ref->object()->getBarDefinitionId() != objectId()) continue;
        OdArray<int> indices;
        ref->object()->getIndDefArray(indices);
        for (int index : indices) {
          // An index without a sub-item ends the reading of this reference; the bars added before
          // it stay in the mean.
          if (index < 0 || index >= items) break;
          sum += len[index];
          count += 1.0;
        }
      }
    }
  }
  return std::fabs(count) < 1e-5 ? 0.0 : sum / count;
}
