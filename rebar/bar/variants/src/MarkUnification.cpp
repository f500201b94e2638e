// The data of the mark-unification dialog: a mark's summary and the compared segments and anchors of two.
#include "MarkUnification.h"

#include <cmath>

#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"

namespace {

// kTol serves lengths in the definition's own units, kAngleTol angles in degrees, since these are
// compared after their conversion from radians.
constexpr double kTol = 1e-5;
constexpr double kAngleTol = 0.002;

// Gives a null pointer alike for an empty name, an unknown mark and an object that is no bar
// definition, so callers need only one test.
YlRcBarDefinitionPtr openMark(const char16_t* mark) {
  if (!mark || !*mark) return YlRcBarDefinitionPtr();
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(mark, id, nullptr) != 0 || id.isNull()) return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

// A gap of exactly the tolerance still counts as equal.
bool differ(double a, double b, double tol = kTol) { return std::fabs(a - b) > tol; }

// Exactly a plain, binder or ring definition: derived classes (springs, spatial and yard bars) are not
// compared.
bool comparedKind(const OdRxClass* kind) {
  return kind == YlRcBarDefinition::desc() || kind == YlRcBarDefinitionBinder::desc() ||
         kind == YlRcBarDefinitionRing::desc();
}

// Index 0 is the start of the bar and 1 its end, for the cover as well as the anchors.
void fillAnchors(YlRcBarDefinition* def, BarAnchorParams report[2]) {
  const double diameter = def->getBarDiameter();
  double cover[2] = {};
  def->getCover(nullptr, nullptr, &cover[0], &cover[1]);
  YlRcBarAnchor anchors[2];
  def->getAnchors(anchors);
  for (int end = 0; end < 2; ++end) {
    report[end] = BarAnchorParams();
    report[end].anchorChoice = DialogAnchorChoice(anchors[end].type);
    // Radians become degrees: a quarter turn, 1.5708, is reported as 90.
    report[end].anchorAngle = anchors[end].bendAngle * 57.29577951307855;
    report[end].anchorLength = anchors[end].length;
    report[end].anchorLengthFactor = anchors[end].length;
    // The bend diameter is held as a multiple of the bar diameter: 4 on a bar of 0.012 gives
    // 0.048.
    report[end].anchorBendValue = diameter * anchors[end].bendDiameter;
    report[end].anchorValueD = cover[end];
  }
}

// One report per segment of both marks; false, before any callback, when the counts differ.
bool reportSegments(YlRcBarDefinition* defs[2], UnifySegmentCallback callback) {
  YlRcBarVertexArray vertices[2];
  int segments[2];
  for (int m = 0; m < 2; ++m) {
    defs[m]->getVertices(vertices[m], nullptr, nullptr, nullptr, nullptr, nullptr);
    segments[m] = defs[m]->getSegNr();
  }
  // Equal vertex counts let one index j serve both marks in the loop below.
  if (segments[0] != segments[1] || vertices[0].length() != vertices[1].length()) return false;
  const int count = vertices[0].length();
  OdGeVector3d reference[2];
  OdGePoint3d e[2];
  // i counts segments and j vertices, and they drift apart at arcs, which use up two vertex steps.
  // For straight, arc, straight with vertices 0 to 4, the segments start at j = 0, 1 and 3, and
  // the arc's chord runs from vertex 1 to 3.
  for (int i = 0, j = 0; i < segments[0] && j < count - 1; ++i, ++j) {
    UnifySegmentData report[2];
    OdGePoint3d c[2];
    for (int m = 0; m < 2; ++m) {
      report[m].number = i + 1;
      report[m].length = defs[m]->getSegLength(i, true, -1);
      report[m].length2 = vertices[m][j]->fillet;
      report[m].extra2 = vertices[m][j]->cover;
      c[m] = vertices[m][j]->axisPoint;
    }
    // An arc is reported by its chord: its middle vertex is passed over, as the first mark has it.
    if (vertices[0][j]->arcStart) ++j;
    for (int m = 0; m < 2; ++m) {
      // The guard keeps j + 1 inside the array: after the step over an arc's middle, j can stand
      // on the last vertex, and e then keeps its former value.
      if (j < count - 1) e[m] = vertices[m][j + 1]->axisPoint;
      // The first chord of each mark is its own reference, so two equal shapes compare equal even
      // if one is drawn turned in the plane.
      if (i == 0) reference[m] = e[m] - c[m];
      // Measured about Z from the first chord, from 0 up to 360 degrees: a bar along X that bends
      // to +Y reports 90, one that bends to -Y reports 270.
      report[m].angle = reference[m].angleTo(e[m] - c[m], OdGeVector3d::kZAxis) * 360.0 / 6.28318530718;
    }
    const bool differs = differ(report[0].length, report[1].length) || differ(report[0].length2, report[1].length2) ||
                         differ(report[0].extra2, report[1].extra2) ||
                         differ(report[0].angle, report[1].angle, kAngleTol);
    // Both marks get the same verdict, and for each segment the callback hears mark 0 before mark
    // 1. The reports live on the stack, so a receiver must copy what it wants to keep.
    for (int m = 0; m < 2; ++m) {
      report[m].differs = differs;
      if (callback) callback(static_cast<uint64_t>(m), &report[m]);
    }
  }
  return true;
}

}  // namespace

// Maps the definition's anchor type to the dialog's choice. Type 0 goes last, as 4, and an
// unlisted type shares choice 0 with type 1.
int32_t DialogAnchorChoice(int32_t definitionType) {
  switch (definitionType) {
    case 1: return 0;
    case 2: return 1;
    case 6: return 2;
    case 7: return 3;
    case 0: return 4;
    default: return 0;
  }
}

// Each output may be null and is then skipped. On false none of them has been written.
extern "C" bool GetUnifiBarData(const char16_t* mark, double* diameter, char16_t* material, double* length) {
  YlRcBarDefinitionPtr def = openMark(mark);
  if (def.isNull()) return false;
  if (diameter) *diameter = def->getBarDiameter();
  if (material) {
    // The dialog's buffer holds 50 characters: a longer grade is cut, never overrun.
    const OdChar* grade = def->getBarMaterial();
    size_t n = 0;
    // Stopping at 49 leaves index 49 for the terminator, so a grade of 60 characters keeps its
    // first 49; a null grade gives an empty string.
    for (; grade && grade[n] && n < 49; ++n) material[n] = grade[n];
    material[n] = 0;
  }
  if (length) *length = def->getLength(true, true, false, 0);
  return true;
}

// True means that the two marks could be compared, not that they are equal; the differences are in
// the flags of the reports. Segments are reported before anchors, and every false return comes
// before the first callback.
extern "C" bool GetUnifiData(const char16_t* first, const char16_t* second, UnifyAnchorCallback anchors,
                             UnifySegmentCallback segments) {
  YlRcBarDefinitionPtr opened[2] = {openMark(first), openMark(second)};
  if (opened[0].isNull() || opened[1].isNull()) return false;
  // Checking only the first mark against the allowed kinds is enough, as the second must be of
  // exactly the same class.
  if (!comparedKind(opened[0]->isA()) || opened[1]->isA() != opened[0]->isA()) return false;
  YlRcBarDefinition* defs[2] = {opened[0].get(), opened[1].get()};
  // A ring is compared by its total length alone, reported as a single segment with number 1.
  if (opened[0]->isA() == YlRcBarDefinitionRing::desc()) {
    UnifySegmentData report[2];
    for (int m = 0; m < 2; ++m) {
      report[m].number = 1;
      report[m].length = defs[m]->getLength(true, true, false, 0);
    }
    report[0].differs = report[1].differs = differ(report[0].length, report[1].length);
    for (int m = 0; m < 2; ++m)
      if (segments) segments(static_cast<uint64_t>(m), &report[m]);
  } else if (!reportSegments(defs, segments)) {
    return false;
  }
  BarAnchorParams reports[2][2];
  for (int m = 0; m < 2; ++m) fillAnchors(defs[m], reports[m]);
  // Each end is judged by itself, so the start can be flagged while the end is not. The length
  // factor is left out because it repeats the length.
  for (int end = 0; end < 2; ++end) {
    const BarAnchorParams& a = reports[0][end];
    const BarAnchorParams& b = reports[1][end];
    const bool differs = a.anchorChoice != b.anchorChoice || differ(a.anchorAngle, b.anchorAngle, kAngleTol) ||
                         differ(a.anchorLength, b.anchorLength) || differ(a.anchorBendValue, b.anchorBendValue) ||
                         differ(a.anchorValueD, b.anchorValueD);
    reports[0][end].anchorFlagC = reports[1][end].anchorFlagC = differs;
  }
  for (int m = 0; m < 2; ++m)
    if (anchors) anchors(static_cast<uint64_t>(m), &reports[m][0], &reports[m][1]);
  return true;
}

extern "C" void ItemUnification() {}
