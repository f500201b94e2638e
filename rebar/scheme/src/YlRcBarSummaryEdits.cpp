// The edits the scheme commands make piece by piece, addressed by the markers the scheme draws with: a
// segment text hidden or shown, the projection legs of a sloped segment changed or taken away, and where a
// closed stirrup is drawn opened. What they change lives in the lists a rebuild keeps.
#include <algorithm>
#include <cmath>

#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "SchemeSubRecords.h"
#include "YlRcBarSummary.h"
#include "YlRcBarVertex.h"

namespace {
// Marker 10001 stands for text 0, so a text's index is its marker minus this constant. Sloped line
// markers follow straight after the last text.
constexpr int kFirstTextMarker = 10001;
constexpr OdInt32 kErased = 1;

// The per-text lists may be shorter than the text list, so an index past the end of one is passed
// over.
template <class T>
void removeAt(OdArray<T>& list, unsigned index) {
  if (index < list.size()) list.removeAt(index);
}
}  // namespace

// Three text flags give 10001 to 10003. With none, last is 10000, below first, which makes the
// interval empty.
void YlRcBarSummary::getMarkersInterval(int& first, int& last) const {
  assertReadEnabled();
  first = kFirstTextMarker;
  last = kFirstTextMarker - 1 + static_cast<int>(textFlags.size());
}

// Each marker toggles its text, so one listed twice leaves the text as it was. Markers outside the
// list are ignored.
void YlRcBarSummary::setSegErased(const OdArray<int>& markers) {
  assertWriteEnabled();
  for (const int marker : markers) {
    // Widened before subtracting, because a very low marker would overflow an int.
    const long long index = static_cast<long long>(marker) - kFirstTextMarker;
    if (index >= 0 && index < static_cast<long long>(textFlags.size())) textFlags[static_cast<unsigned>(index)] ^= kErased;
  }
}

void YlRcBarSummary::setSegErasedAll(bool erased) {
  assertWriteEnabled();
  for (OdInt32& flags : textFlags) flags = erased ? (flags | kErased) : (flags & ~kErased);
}

void YlRcBarSummary::setDrawAllSeg(bool all) {
  assertWriteEnabled();
  drawAllSegments = all;
}

// On failure line is -1 and start, end and direction are left untouched.
bool YlRcBarSummary::getObliqueFromMarker(int marker, int& line, OdGePoint3d& start, OdGePoint3d& end,
                                          OdGeVector3d& direction) const {
  assertReadEnabled();
  line = -1;
  const long long a = static_cast<long long>(marker) - kFirstTextMarker;
  const long long textCount = texts.size(), lineCount = obliqueLines.size();
  if (a >= 0 && a < textCount) {
    for (unsigned k = 0; k < obliqueLines.size(); ++k)
      if (obliqueLines[k] && (obliqueLines[k]->firstText == a || obliqueLines[k]->secondText == a)) {
        line = static_cast<int>(k);
        break;
      }
  } else if (a - textCount >= 0 && a - textCount < lineCount && obliqueLines[static_cast<unsigned>(a - textCount)]) {
    line = static_cast<int>(a - textCount);
  }
  if (line < 0) return false;
  const ObliqueTextRecord& record = *obliqueLines[static_cast<unsigned>(line)];
  if (record.segment < 0 || static_cast<unsigned>(record.segment) >= obliqueDirections.size() ||
      !obliqueDirections[static_cast<unsigned>(record.segment)]) {
    line = -1;
    return false;
  }
  start = record.startPoint;
  end = record.endPoint;
  direction = obliqueDirections[static_cast<unsigned>(record.segment)]->direction;
  return true;
}

// The record still belongs to obliqueDirections, so callers may change it but must not delete it.
// Null means a bad line, a bad segment or an empty entry.
ObliqueSegmentData* YlRcBarSummary::obliqueRecordOfLine(int line) const {
  if (line < 0 || static_cast<unsigned>(line) >= obliqueLines.size() || !obliqueLines[static_cast<unsigned>(line)])
    return nullptr;
  const int segment = obliqueLines[static_cast<unsigned>(line)]->segment;
  if (segment < 0 || static_cast<unsigned>(segment) >= obliqueDirections.size()) return nullptr;
  return obliqueDirections[static_cast<unsigned>(segment)];
}

bool YlRcBarSummary::setObliqueParam(int line, const OdGeVector3d& direction) {
  assertWriteEnabled();
  updateVersionMinor();
  // Raised before the lookup, so the geometry counts as stale even when false is returned.
  invalidFlags |= kInvalidGeometry;
  ObliqueSegmentData* record = obliqueRecordOfLine(line);
  if (!record) return false;
  // A zero vector has no direction to normalise and is stored unchanged.
  record->direction = direction.isZeroLength() ? direction : direction.normal();
  return true;
}

// Unlike setObliqueParam, this stores the vector at the length given.
void YlRcBarSummary::setObliqueAll(const OdGeVector3d& direction) {
  assertWriteEnabled();
  updateVersionMinor();
  for (ObliqueSegmentData* record : obliqueDirections) {
    if (!record) continue;
    record->direction = direction;
    record->flags |= 2;  // re-evaluated against its segment on the next build
  }
  invalidFlags |= kInvalidGeometry | kInvalidOblique;
}

bool YlRcBarSummary::removeObliqueData(int line) {
  assertWriteEnabled();
  updateVersionMinor();
  if (line < 0 || static_cast<unsigned>(line) >= obliqueLines.size()) return false;
  ObliqueTextRecord* record = obliqueLines[static_cast<unsigned>(line)];
  obliqueLines.removeAt(static_cast<unsigned>(line));
  if (!record) return false;
  const int e = record->firstText;
  // Both e and e + 1 must exist, since two texts are removed.
  if (e >= 0 && e < static_cast<int>(texts.size()) - 1) {
    // The two leg texts go from every per-text list.
    for (int k = 0; k < 2; ++k) {
      // The index stays the same in both passes: once the first text is gone, the second has moved
      // into its place.
      const unsigned at = static_cast<unsigned>(e);
      // The list holds raw pointers, so the text must be freed before its entry is dropped.
      delete[] texts[at];
      texts.removeAt(at);
      if (at < textOffsets.size()) {
        delete textOffsets[at];
        textOffsets.removeAt(at);
      }
      removeAt(textPositions, at);
      removeAt(textDirections, at);
      removeAt(textFlags, at);
      removeAt(textColours, at);
      removeAt(textStyles, at);
    }
  }
  // Only the flag bit is cleared. The entry itself stays, because obliqueDirections is indexed by
  // segment and removing one would shift the rest.
  if (record->segment >= 0 && static_cast<unsigned>(record->segment) < obliqueDirections.size() &&
      obliqueDirections[static_cast<unsigned>(record->segment)])
    obliqueDirections[static_cast<unsigned>(record->segment)]->flags &= ~1;
  delete record;
  // Later lines follow their texts down: after the pair at 2 and 3 goes, a line holding 4 and 5
  // holds 2 and 3.
  for (ObliqueTextRecord* other : obliqueLines)
    if (other && other->firstText > e && other->firstText > 1 && other->secondText > 1) {
      other->firstText -= 2;
      other->secondText -= 2;
    }
  return false;
}

void YlRcBarSummary::removeObliqueAll() {
  assertWriteEnabled();
  while (!obliqueLines.empty()) removeObliqueData(0);
}

void YlRcBarSummary::getOpenIndex(const OdGePoint3d& pick, int& before, int& after) {
  assertReadEnabled();
  before = after = 0;
  const unsigned n = std::min(vertices.size(), vertexFlags.size());
  int count = 0;
  double nearest = 0.0;
  for (unsigned i = 0; i < n; ++i) {
    // Only flagged vertices are counted, so before is a position among those, not an index into
    // vertices.
    if (!(vertexFlags[i] & (kStraight | kArc | kLast))) continue;
    const double distance = vertices[i].distanceTo(pick);
    // On equal distances the earlier vertex is kept.
    if (count == 0 || distance < nearest) {
      nearest = distance;
      before = count;
    }
    ++count;
  }
  // Keeps at least one vertex on either side. Of 5, a pick nearest the first gives 1 and 3,
  // nearest the last 3 and 1. Below three, the clamp's bounds would cross.
  if (count >= 3) {
    before = std::clamp(before, 1, count - 2);
    after = count - before - 1;
  }
}

int YlRcBarSummary::getDefSegment(const OdGePoint3d& pick, int) const {
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  explodePline(polyline);
  if (vertices.size() == 2) return 0;
  OdGeExtents3d box;
  if (polyline->getGeomExtents(box) == eOk && box.isValidExtents()) {
    const OdGePoint3d centre = box.center();
    // Reaches half as far again as the box: one 100 wide accepts picks up to 75 from its centre.
    // Height z is not tested.
    const OdGeVector3d half = box.diagonal() * 0.75;
    constexpr double kTolerance = 1e-6;
    if (pick.x < centre.x - half.x - kTolerance || pick.x > centre.x + half.x + kTolerance ||
        pick.y < centre.y - half.y - kTolerance || pick.y > centre.y + half.y + kTolerance)
      return -1;
  }
  OdGePoint3d closest;
  double parameter = 0.0;
  if (polyline->getClosestPointTo(pick, closest) != eOk || polyline->getParamAtPoint(closest, parameter) != eOk)
    return -1;
  // The whole part of the parameter is the vertex where the segment starts, so 2.4 gives 2.
  const long long s = static_cast<long long>(std::floor(parameter));
  int count = 0;
  bool seenStart = false;
  // Turns the vertex index into a segment number; an unflagged vertex belongs to the segment
  // before it. With starts at 0, 2 and 3, vertex 1 gives 0 and vertex 3 gives 2.
  for (unsigned i = 0; i < vertexFlags.size(); ++i) {
    if (vertexFlags[i] & (kStraight | kArc)) {
      if (seenStart) ++count;
      seenStart = true;
    }
    if (static_cast<long long>(i) == s) return count;
  }
  return -1;
}
