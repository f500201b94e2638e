// The hub and the geometry the generators share.
#include "ShapeHub.h"

#include <cmath>
#include <map>

#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarVectors.h"
#include "BarViewServices.h"
#include "Ge/GeLine3d.h"
#include "GlobalStruct.h"

namespace {

// Type numbers outside these ranges are refused by both the lookup and the registration. A number
// inside them may still have no generator, so being listed here does not mean the shape can be
// solved.
bool InCatalogue(int32_t type) {
  return (type >= 1 && type <= 21) || (type >= 50 && type <= 69) || (type >= 100 && type <= 123) ||
         type == 200 || type == 1001 || type == 1002;
}

// The second bar of the pair is asked for as 56 or as 1002.
int32_t SlotOf(int32_t type) { return type == 56 ? 1002 : type; }

// The map is a local static, built on first use, so a Registration object in another source file
// can fill a slot during module load whatever the initialisation order.
std::map<int32_t, ShapeGenerator>& Slots() {
  static std::map<int32_t, ShapeGenerator> slots = {
      {1, SolveType1}, {2, SolveType2}, {14, SolveType14}, {200, SolveType200}};
  return slots;
}

bool Finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Looks at everything a generator leaves behind except the arc indices, because one NaN or
// infinity from a degenerate construction would otherwise pass into the trimming and the results.
bool WorkAreaFinite(const GlobalStruct& g, const BarDialogParams& work) {
  for (unsigned int i = 0; i < g.vertices.length(); ++i)
    if (!Finite(g.vertices[i])) return false;
  for (unsigned int i = 0; i < g.coverDirs.length(); ++i)
    if (!Finite(g.coverDirs[i])) return false;
  for (unsigned int i = 0; i < g.coverDists.length(); ++i)
    if (!std::isfinite(g.coverDists[i])) return false;
  return std::isfinite(work.startCover) && std::isfinite(work.endCover);
}

}  // namespace

// Uses find rather than the index operator, so a query adds no entry. An unlisted type and an
// empty slot both answer null.
ShapeGenerator GetShapeGenerator(int32_t shapeType) {
  if (!InCatalogue(shapeType) && shapeType != 56) return nullptr;
  auto it = Slots().find(SlotOf(shapeType));
  return it == Slots().end() ? nullptr : it->second;
}

// Returns the replaced generator so that a caller can restore it; null means the slot was empty or
// the type was refused. Passing null empties the slot. Types 56 and 1002 share one slot, so
// setting either replaces both.
ShapeGenerator SetShapeGenerator(int32_t shapeType, ShapeGenerator generator) {
  if (!InCatalogue(shapeType) && shapeType != 56) return nullptr;
  ShapeGenerator& slot = Slots()[SlotOf(shapeType)];
  ShapeGenerator previous = slot;
  slot = generator;
  return previous;
}

bool SolveTypeShape(BarDialogParams* params) {
  if (params == nullptr) {
    DebugTrace(u"Invalid parameter");
    return false;
  }
  GlobalStruct& g = TheGlobalStruct();
  LoadCutViewScale(*params);
  // An unopenable cut view keeps the previous scale; one that is not a usable scale never reaches the
  // generators, which divide by it.
  if (!(g.scaleFactor > 0.0) || !std::isfinite(g.scaleFactor)) g.scaleFactor = 1.0;
  const double s = g.scaleFactor;

  // Scaling and the generator's edits happen on this copy, so repeated calls do not scale the
  // caller's dimensions twice. Only the fields copied back explicitly reach params.
  BarDialogParams work = *params;
  for (double& dim : work.shapeDims) dim *= s;
  // Generators append to these shared arrays, so leftovers of the previous bar would stay in front
  // of the new one.
  g.vertices.setLogicalLength(0);
  g.coverDirs.setLogicalLength(0);
  g.coverDists.setLogicalLength(0);
  g.arcIndices.setLogicalLength(0);
  work.startCover = 0.0;
  work.endCover = 0.0;
  g.halfDiameter = work.outerDimensions != 0 ? work.diameter / 2.0 : 0.0;
  work.diameter *= s;

  const ShapeGenerator generator = GetShapeGenerator(work.shapeType);
  if (generator == nullptr) {
    DebugTrace(u"Invalid type shape");
    return false;
  }
  bool ok = false;
  try {
    ok = generator(work);
  } catch (...) {
    // A kit error inside a generator must not leave the dialog's callback.
    ok = false;
  }
  // This comes before the check of ok, so the side lengths of these two types go back even when
  // the generator fails.
  if (work.shapeType == 103 || work.shapeType == 104)
    for (int i = 0; i < 20; ++i) params->sideLengths[i] = work.sideLengths[i];
  if (!ok) return false;
  if (!WorkAreaFinite(g, work)) {
    DebugTrace(u"Invalid parameter");
    return false;
  }
  // The caller's covers are written only after the result has passed the finite check; on failure
  // they keep their old values.
  params->startCover = work.startCover;
  params->endCover = work.endCover;
  // An arc that ends the bar is no arc any more when its last segment is trimmed away.
  auto arcEndsBar = [&g](int32_t past) {
    return !g.arcIndices.isEmpty() && g.arcIndices.last() + past == static_cast<int32_t>(g.vertices.length());
  };
  // Must be taken before trimming. An arc at index 4 of 7 vertices ends the bar, as 4 + 3 = 7; if
  // one end vertex goes, 4 + 2 = 6 matches and the arc index is dropped.
  const bool lastIsArc = arcEndsBar(3);
  TrimShortEndSegments(g.vertices, g.coverDists, g.coverDirs, g.arcIndices, work.diameter);
  if (lastIsArc && arcEndsBar(2)) g.arcIndices.removeLast();
  return true;
}

// D and L refer to the arrays inside work, so writing through them changes work and a second
// ShapeValues on the same work sees it.
ShapeValues::ShapeValues(BarDialogParams& work)
    : s(TheGlobalStruct().scaleFactor),
      h(TheGlobalStruct().halfDiameter),
      d(work.diameter),
      D(work.shapeDims),
      L(work.sideLengths) {}

// With P1 (0,0), P2 (10,0) and P3 (4,-3), x is (1,0), w is 3 and y is (0,-1): y points to the side
// of P3, and w carries no sign.
ShapeFrame StandardShapeFrame(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  ShapeFrame frame;
  OdGeVector3d along = p2 - p1;
  SafeUnitVector(frame.x, along);
  const OdGeVector3d n(-frame.x.y, frame.x.x, 0.0);
  // P1 = P2 leaves n zero: the projection onto it is zero, not a division by zero.
  OdGeVector3d v = n.isZeroLength() ? OdGeVector3d() : ProjectVectorOnto(p3 - p1, n);
  frame.w = v.length();
  SafeUnitVector(frame.y, v);
  return frame;
}

// Moves from the bar's face to its axis, away from zero: with diameter 10, 30 gives 35, -30 gives
// -35 and 0 gives 5.
double AxisOffset(double value, double diameter) { return value + (value < 0.0 ? -1.0 : 1.0) * diameter / 2.0; }

// Directions and distances are parallel arrays, so they grow together. The distance comes in
// scaled and is stored unscaled: 70 at scale 2 is kept as 35.
void AppendCover(const OdGeVector3d& direction, double distance) {
  GlobalStruct& g = TheGlobalStruct();
  g.coverDirs.append(direction);
  g.coverDists.append(distance / g.scaleFactor);
}

void AppendNoCover() {
  GlobalStruct& g = TheGlobalStruct();
  g.coverDirs.append(OdGeVector3d());
  g.coverDists.append(0.0);
}

// Treats both as endless lines. Parallel or skew lines give false, as does a zero direction, which
// defines no line.
bool MeetLines(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q, const OdGeVector3d& v,
               OdGePoint3d& result) {
  if (u.isZeroLength() || v.isZeroLength()) return false;
  const OdGeLine3d first(p, u);
  const OdGeLine3d second(q, v);
  return first.intersectWith(second, result, OdGeContext::gTol);
}

bool ShapeRowInRange(const BarDialogParams& work, int32_t last) {
  if (work.shapeRow >= 0 && work.shapeRow <= last) return true;
  DebugTrace(u"Invalid row");
  return false;
}

// Longer codes are cut to leave room for the terminating zero. The code pointer must not be null.
void SetShapeCode(const char16_t* code, int32_t number) {
  GlobalStruct& g = TheGlobalStruct();
  size_t i = 0;
  for (; code[i] != 0 && i + 1 < sizeof(g.shapeCode) / sizeof(g.shapeCode[0]); ++i) g.shapeCode[i] = code[i];
  g.shapeCode[i] = 0;
  g.shapeNumber = number;
}
