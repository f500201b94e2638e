// The row dimension's geometry: the preparation before every rebuild, the positions of the described
// bars, the dimension direction, the segment boundaries where the spacing changes, and distances in real
// units.
#include <algorithm>
#include <cmath>

#include "DbMemoryFiler.h"
#include "DescTextHelpers.h"
#include "DrawingHelpers.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc3d.h"
#include "OdError.h"
#include "UnitsAndInputs.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

// For a described range that is invalid or has no bar to take a direction from.
constexpr Orva::ErrorStatus kCannotCompute = 4;
// For a bar of a row that has no bar after it to measure to.
constexpr Orva::ErrorStatus kNoPlacement = 5;

// Opens `id` as a bar cut; the open status, or 63 for an object of another class.
OdResult openCut(const OdDbObjectId& id, OdDbObjectPtr& holder, const YlRcBarCut*& cut) {
  // The cut pointer looks into the object held by holder, so callers must keep holder alive as
  // long as they use it. It is cleared first so that a failed open leaves null.
  cut = nullptr;
  const OdResult status = openForRead(id, holder);
  if (status != eOk) return status;
  cut = YlRcBarCut::cast(holder).get();
  return cut ? eOk : eNotThatKindOfClass;
}

// The run from the first to the last described single cut that opens, flat; zero where they share a point.
OdGeVector3d singleCutsRun(const OdDbObjectIdArray& barIds, int firstDescribedBar, int lastDescribedBar) {
  const int count = static_cast<int>(barIds.length());
  // The range is clipped to the list: 0 to 7 with five cuts becomes 0 to 4. An empty list gives 0
  // to -1 and ends in the zero vector below.
  int a = firstDescribedBar < 0 ? 0 : firstDescribedBar, b = lastDescribedBar < count ? lastDescribedBar : count - 1;
  const auto position = [&barIds](int k, OdGePoint3d& at) {
    OdDbObjectPtr holder;
    const YlRcBarCut* cut = nullptr;
    if (openCut(barIds[k], holder, cut) != eOk) return false;
    at = cut->getTransMatrix() * OdGePoint3d::kOrigin;
    return true;
  };
  OdGePoint3d first, last;
  while (a < b && !position(a, first)) ++a;
  while (b > a && !position(b, last)) --b;
  // Fewer than two cuts opened, so there is no run.
  if (a >= b) return OdGeVector3d();
  OdGeVector3d v = last - first;
  v.z = 0.0;
  return v.isZeroLength() ? OdGeVector3d() : v.normal();
}

// The result has no sign: a step against the direction counts the same as one along it.
double alongLength(const OdGeVector3d& v, const OdGeVector3d& direction) {
  return ProjectVectorOnDirection(v, direction).length();
}

}  // namespace

// The direction need not be a unit vector, because the result is divided by its squared length:
// (3,4,0) on (2,0,0) gives 6 / 4 * (2,0,0) = (3,0,0). A zero direction returns the vector
// unchanged instead of dividing by zero, so callers then measure its full length.
OdGeVector3d ProjectVectorOnDirection(const OdGeVector3d& vector, const OdGeVector3d& direction) {
  if (direction.isZeroLength()) return vector;
  return direction * (direction.dotProduct(vector) / direction.dotProduct(direction));
}

// Prepares the scale factor, the bounces and the last-bar flag from the first cut. All of them are
// reset before the cut is opened, so an early return leaves neutral values rather than those of an
// earlier run.
Orva::ErrorStatus YlShBarRowDimension::calculate() {
  makeTextStyle();
  metricFactor = 1.0;
  firstBounceVec = OdGeVector3d::kIdentity;
  lastBounceVec = OdGeVector3d::kIdentity;
  lastBarIsLast = false;
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  const OdResult status = openMeasuredCut(holder, cut);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = isARow ? YlRcBarRowCut::cast(holder).get() : nullptr;
  const double unit = (cut->getScaleMatrix() * OdGeVector3d::kXAxis).length();
  // The factor undoes the cut's scale. A cut drawn at 0.02 of real size gives 1 / 0.02 = 50, and a
  // drawn length of 4 then reads 200. A zero scale falls back to 1.
  metricFactor = unit == 0.0 ? 1.0 : 1.0 / unit;
  if (row) {
    getBounces(row, row->getCutMatrix());
    OdArray<const OdGeMatrix3d*> placements;
    row->getTransMatrixArray(placements);
    // Ten placements and a last described bar of 9 set the flag; it compares positions and does
    // not ask whether that bar is present.
    lastBarIsLast = static_cast<OdInt32>(placements.length()) - 1 == lastDescribedBar;
  }
  return eOk;
}

// The first entry of barIds stands for the whole dimension here. For a row it must also be a row
// cut, so that calculate() can use it as one.
OdResult YlShBarRowDimension::openMeasuredCut(OdDbObjectPtr& holder, const YlRcBarCut*& cut) const {
  cut = nullptr;
  if (barIds.isEmpty()) return eNullObjectId;
  const OdResult status = openCut(barIds[0], holder, cut);
  if (status != eOk) return status;
  if (isARow && !YlRcBarRowCut::cast(holder).get()) return eNotThatKindOfClass;
  return eOk;
}

OdResult YlShBarRowDimension::measuredCutStatus() const {
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  return openMeasuredCut(holder, cut);
}

void YlShBarRowDimension::getContainsB() {
  containsB = false;
  // The loop ends at the first description that answers yes; ones that do not open or are of
  // another class leave the flag as it was.
  for (unsigned i = 0; i < descIds.length() && !containsB; ++i) {
    OdDbObjectPtr object;
    if (openForRead(descIds[i], object) != eOk) continue;
    if (const YlShBarDescription* description = YlShBarDescription::cast(object).get())
      containsB = description->containsB();
  }
}

// Rebuilds dimPoints and visibilityArray for the described range. The points run in bar order from
// firstDescribedBar, and the segment walks number them by that position. A true result does not
// promise any points.
bool YlShBarRowDimension::calculatePoints() {
  dimPoints.clear();
  if (barIds.isEmpty()) return false;
  if (!isARow) {
    // One visibility slot per cut, by its position in barIds; a cut that does not open counts as shown.
    visibilityArray.clear();
    for (unsigned i = 0; i < barIds.length(); ++i) {
      OdDbObjectPtr holder;
      const YlRcBarCut* cut = nullptr;
      if (openCut(barIds[i], holder, cut) != eOk) {
        visibilityArray.append(1);
        continue;
      }
      visibilityArray.append(cut->visibility() == OdDb::kInvisible ? 0 : 1);
      const OdInt32 index = static_cast<OdInt32>(i);
      // The cut's placement carries its cut matrix already.
      if (index >= firstDescribedBar && index <= lastDescribedBar)
        dimPoints.append(cut->getTransMatrix() * OdGePoint3d::kOrigin);
    }
    return true;
  }
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  const OdResult cutStatus = openCut(barIds[0], holder, cut);
  const YlRcBarRowCut* row = cutStatus == eOk ? YlRcBarRowCut::cast(holder).get() : nullptr;
  // A cut without a reference has no row to take bars from, and this is a failure even during an
  // undo.
  if (cut && cut->getRefId().isNull()) return false;
  OdDbObjectPtr referenceHolder;
  const YlRcBarRowReference* reference = nullptr;
  if (row && openForRead(row->getRefId(), referenceHolder) == eOk)
    reference = YlRcBarRowReference::cast(referenceHolder).get();
  // While an undo restores the drawing (whoever runs it) the objects may not open: no points, but nothing
  // failed. Asked of the drawing each time: once the undo is over the points are the row's again.
  const bool undoing = IsUndoing(this);
  if (!row || !reference) return undoing;
  const RowBars bars(*row);
  const OdArray<OdInt32>* states = row->getBarVisibility();
  visibilityArray.clear();
  // There is a slot for every placement and for every bar up to the last described one: 8
  // placements with a last bar of 9 give 10 slots. Bars without a stored state count as shown.
  const unsigned slots = std::max<unsigned>(bars.placements.length(), static_cast<unsigned>(std::max(lastDescribedBar + 1, 0)));
  for (unsigned k = 0; k < slots; ++k) visibilityArray.append(states && k < states->length() ? (*states)[k] : 1);
  // During an undo neither this shift nor the drift is asked of the row; both count as zero.
  const OdGeVector3d toCutPoint = undoing ? OdGeVector3d() : row->getTransVecToCutPnt();
  // The frames of the whole range at once: the bar's shape is solved once, not once per bar.
  OdArray<OdGeMatrix3d> frames;
  // The described range may reach past the bars the row now has, so it is cut back to the last
  // placement.
  const OdInt32 last = std::min(lastDescribedBar, static_cast<OdInt32>(bars.placements.length()) - 1);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference->barDefinitionId, OdDb::kForRead);
  if (firstDescribedBar >= 0 && definition.openStatus() == eOk)
    solveFrames(*reference, *definition.object(), last, frames);
  for (OdInt32 i = firstDescribedBar; i >= 0 && i <= last; ++i) {
    // Missing bars inside the range give no point, but the two ends keep theirs so that the
    // dimension still spans its range.
    if (!bars.has(i) && i != firstDescribedBar && i != lastDescribedBar) continue;
    // The frames begin at the first described bar, so bar 5 of a range starting at 3 uses frame 2.
    // A frame that was not solved counts as the identity.
    const unsigned k = static_cast<unsigned>(i - firstDescribedBar);
    const OdGeMatrix3d placement = k < frames.length() ? frames[k] : OdGeMatrix3d();
    const OdGeVector3d drift = undoing ? OdGeVector3d() : bars.drift(i);
    dimPoints.append(bars.cut * placement * OdGePoint3d::kOrigin + toCutPoint + drift);
  }
  return true;
}

// Solving the shape is the costly part, so the last result is kept and reused while the revision
// keys of reference and definition and both ends of the range are unchanged. Anything new that
// affects the frames must join this comparison, or old frames would be returned.
void YlShBarRowDimension::solveFrames(const YlRcBarRowReference& reference, const YlRcBarDefinition& definition,
                                      OdInt32 last, OdArray<OdGeMatrix3d>& frames) {
  SolvedFrames& memo = solvedFrames;
  const RevisionKey referenceKey = RevisionKey::of(&reference), definitionKey = RevisionKey::of(&definition);
  if (memo.reference == referenceKey && memo.definition == definitionKey && memo.first == firstDescribedBar &&
      memo.last == last) {
    frames = memo.frames;
    return;
  }
  reference.getMatrices(&definition, firstDescribedBar, last, frames);
  // The keys are stored after the solving, so if it throws, the earlier keys and frames still
  // belong together.
  memo.reference = referenceKey;
  memo.definition = definitionKey;
  memo.first = firstDescribedBar;
  memo.last = last;
  memo.frames = frames;
}

// Sets the direction that spacings are measured along, a flat unit vector. Without bars, or when
// the first cut does not open, the previous direction stays.
void YlShBarRowDimension::calculateRealDirVec() {
  if (barIds.isEmpty()) return;
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  if (openCut(barIds[0], holder, cut) != eOk) return;
  OdGeVector3d v = OdGeVector3d::kZAxis;
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get()) {
    v = RowBars(*row).along(firstDescribedBar, lastDescribedBar);
  } else {
    cut->getDimensionDir(v, dimDirType);
    // The cut's Z axis stands for the run only where the bars stand across it (stirrups). Bars lying in
    // the plane of their run have it across the run, so every gap would read 0: they are measured along
    // the run, as a row's bars are. Seen face on (type 2) the rule already measures across the bars.
    const OdGeVector3d run = singleCutsRun(barIds, firstDescribedBar, lastDescribedBar);
    if (dimDirType == 1 && !run.isZeroLength() && run.isPerpendicularTo(v)) v = run;
  }
  v.z = 0.0;
  // A direction with nothing left in plan, such as a pure Z axis, is replaced by the X axis, so
  // projections have something to work on.
  realDirVec = v.isZeroLength() ? OdGeVector3d::kXAxis : v.normal();
}

// Collects the bar numbers at which the dimension is divided, in three layers: spacing changes,
// then all shown bars, then the exceptions. The direction comes first because the straight walk
// measures along it. Existing dimPoints are reused, so they must be cleared when the bars change.
// Distances are appended to the caller's array without clearing it.
bool YlShBarRowDimension::calculateSegments(OdArray<OdInt32>& segments, OdGeDoubleArray* distances, bool withExtras,
                                            bool withAllBars) {
  calculateRealDirVec();
  segments.clear();
  if (dimPoints.isEmpty() && !calculatePoints()) return false;
  calculateSegmentsRegular(segments, distances);
  if (withAllBars && dimAllBars) {
    const OdArray<OdInt32> regular = segments;
    for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar; ++i) {
      // Description types 1 and 5 take hidden bars too, and so do bars without a visibility slot.
      const bool shown = visibilityArray.isEmpty() || descType == 5 || descType == 1 || i < 0 ||
                         static_cast<unsigned>(i) >= visibilityArray.length() || visibilityArray[i] != 0;
      if (shown && !regular.contains(i)) InsertSorted(segments, i);
    }
  }
  if (withExtras) {
    for (const OdInt32 e : exceptIndices) {
      // Exceptions past the range, outside the list of single cuts or already present are dropped;
      // a repeated number would make a segment of zero length.
      if (e > lastDescribedBar || (!isARow && (e < 0 || static_cast<unsigned>(e) >= barIds.length())) ||
          segments.contains(e))
        continue;
      InsertSorted(segments, e);
    }
  }
  return true;
}

bool YlShBarRowDimension::calculateSegmentsRegular(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) {
  return drawStraightArc() ? calculateSegmentsRegularArc(segments, distances)
                           : calculateSegmentsRegularStraight(segments, distances);
}

namespace {

// The walk of both segment forms: every kept point after which the spacing changes by the tolerance,
// with the first and the last kept point; `gap` measures two points.
template <class Gap>
void walkSegments(const OdGePoint3dArray& points, OdInt32 firstBar, OdArray<OdInt32>& segments,
                  OdGeDoubleArray* distances, Gap gap) {
  const double tolerance = GetDisplayTolerance();
  OdGePoint3d q;
  OdInt32 j = 0;
  bool started = false;
  double previous = 0.0;
  for (unsigned k = 0; k < points.length(); ++k) {
    const OdInt32 i = firstBar + static_cast<OdInt32>(k);
    const OdGePoint3d& p = points[k];
    if (!started) {
      q = p;
      j = i;
      started = true;
      continue;
    }
    // Each gap is recorded before the tests, so the distances also hold gaps that are too small to
    // count.
    const double d = gap(q, p);
    if (distances) distances->append(d);
    // The reference point stays put here, so several tiny steps add up until they reach the
    // tolerance instead of being lost one by one.
    if (d < tolerance) continue;  // stands where the reference stands
    // The first real gap opens the list with the bar before it. With bars 0 to 4 at 0, 100, 200,
    // 350 and 500, the gap of 100 adds bar 0, the change to 150 adds bar 2, and the end adds bar
    // 4, giving 0, 2, 4.
    if (segments.isEmpty())
      segments.append(j);
    else if (std::fabs(d - previous) >= tolerance && !segments.contains(j))
      segments.append(j);
    previous = d;
    q = p;
    j = i;
  }
  // Closes the last segment. Where no two points were a tolerance apart the list stays empty.
  if (!segments.isEmpty()) segments.append(j);
}

}  // namespace

bool YlShBarRowDimension::calculateSegmentsRegularStraight(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) {
  const OdGeVector3d along = realDirVec;
  const bool regular = isRegular;
  walkSegments(dimPoints, firstDescribedBar, segments, distances, [&](const OdGePoint3d& q, const OdGePoint3d& p) {
    // A regular dimension takes the true length between the points; otherwise just the part along
    // the direction counts.
    return regular ? (p - q).length() : alongLength(p - q, along);
  });
  return true;
}

bool YlShBarRowDimension::calculateSegmentsRegularArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) {
  // The arc walk gives up before it appends anything, so the straight walk starts with lists it
  // has not touched.
  if (!walkSegmentsOnArc(segments, distances)) return calculateSegmentsRegularStraight(segments, distances);
  return true;
}

bool YlShBarRowDimension::walkSegmentsOnArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) const {
  const unsigned n = dimPoints.length();
  if (n < 3) return false;
  OdGeCircArc3d arc;
  try {
    // The circle is laid through the first, middle and last points; with five points the middle
    // one is index 2.
    arc.set(dimPoints[0], dimPoints[n / 2], dimPoints[n - 1]);
  } catch (const OdError&) {
    return false;  // the points stand in a line or coincide: no arc
  }
  const OdGePoint3d centre = arc.center();
  const double radius = arc.radius();
  if (!std::isfinite(radius) || radius <= 0.0) return false;
  walkSegments(dimPoints, firstDescribedBar, segments, distances, [&](const OdGePoint3d& q, const OdGePoint3d& p) {
    // Spacing is the length along the arc, angle times radius: 0.05 radians at radius 2000 gives
    // 100. Equal steps round the curve so count as equal.
    return (q - centre).angleTo(p - centre) * radius;
  });
  return true;
}

// Works like calculateSegments but on matrices handed in by the caller, without opening the row.
// It does not refresh realDirVec itself, so the straight walk relies on a direction set earlier.
// An arc that cannot be laid returns false here instead of falling back to the straight walk.
bool YlShBarRowDimension::DP_calculateSegments(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                                               const OdArray<const OdGeMatrix3d*>& transforms,
                                               const OdArray<OdInt32>& visibility, OdArray<OdInt32>& segments,
                                               OdGeDoubleArray* distances, bool withExcept) {
  segments.clear();
  if (distances) distances->clear();
  if (dimPoints.isEmpty()) DP_calculatePoints(toCutPoint, cut, transforms, visibility);
  const bool done = drawStraightArc() ? DP_calculateSegmentsArc(segments, distances)
                                      : DP_calculateSegmentsStraight(segments, distances);
  if (!done) return false;
  if (withExcept)
    for (const OdInt32 e : exceptIndices)
      if (e <= lastDescribedBar && !segments.contains(e)) InsertSorted(segments, e);
  return true;
}

bool YlShBarRowDimension::DP_calculateSegmentsStraight(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) {
  // The class-qualified name calls this class's own walk, even if a derived class overrides it.
  return YlShBarRowDimension::calculateSegmentsRegularStraight(segments, distances);
}

bool YlShBarRowDimension::DP_calculateSegmentsArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) {
  return walkSegmentsOnArc(segments, distances);
}

// With endsOnly no bar is read and the range counts as one segment. Otherwise the boundaries are
// the spacing changes alone, without exceptions or the all-bars layer.
void YlShBarRowDimension::getSegments(OdArray<OdInt32>& segments, bool endsOnly, OdArray<OdInt32>* counts) {
  if (endsOnly) {
    segments = OdArray<OdInt32>({firstDescribedBar, lastDescribedBar});
  } else {
    OdGeDoubleArray distances;
    calculateSegments(segments, &distances, false, false);
  }
  // One number is appended, the count of gaps between boundaries: three boundaries give 2, and an
  // empty list gives -1.
  if (counts) counts->append(static_cast<OdInt32>(segments.length()) - 1);
}

// Extension lines run to the left of the dimension direction in plan; a zero vector is returned as
// it is, since it cannot be normalised.
OdGeVector3d YlShBarRowDimension::calculateExtDir() const {
  OdGeVector3d v = TurnLeftAboutZ(realDirVec);
  return v.isZeroLength() ? v : v.normal();
}

OdGeVector3d YlShBarRowDimension::calculateDirVector() const {
  OdGeVector3d sum;
  for (const OdGeVector3d& v : segmentVecs) sum += v;
  return sum;
}

// For a dimension that is not regular, the sideways part of the summed segments is removed,
// leaving the span along the dimension.
OdGeVector3d YlShBarRowDimension::getDirVecSum() {
  const OdGeVector3d sum = calculateDirVector();
  return isRegular ? sum : ProjectVectorOnDirection(sum, realDirVec);
}

OdGeVector3d YlShBarRowDimension::getPositiveDirection() const {
  OdGePoint3d min, max;
  OdGeVector3d direction(1.0, 1.0, 0.0);
  // The extents serve as a test that the bar has a size; the direction itself comes from the
  // placement. If this path fails, getThirdAxis is tried, and if that fails too, the diagonal
  // (1,1,0) remains, because both helpers write the direction just on success.
  if (calculateBarExtrems(min, max, 0) == eOk && !min.isEqualTo(max)) {
    if (calculatePositiveDirection(min, max, direction) == eOk) return direction;
  }
  getThirdAxis(direction);
  return direction;
}

Orva::ErrorStatus YlShBarRowDimension::calculatePositiveDirection(const OdGePoint3d&, const OdGePoint3d&,
                                                                  OdGeVector3d& direction) const {
  OdGeVector3d d(1.0, 1.0, 0.0);
  if (barIds.isEmpty()) return eNullObjectId;
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  const OdResult status = openCut(barIds[0], holder, cut);
  if (status != eOk) return status;
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get()) {
    if (firstDescribedBar < 0 || firstDescribedBar > lastDescribedBar) return kCannotCompute;
    const RowBars bars(*row);
    // A bar in the range may be missing, so the first one present lends its matrix.
    OdInt32 i = firstDescribedBar;
    while (i <= lastDescribedBar && !bars.has(i)) ++i;
    if (i > lastDescribedBar) return getThirdAxis(direction) ? eOk : kCannotCompute;
    d = bars.matrix(i) * d;
  } else {
    d = cut->getTransMatrix() * d;
  }
  // Flattened but not normalised, so the length follows the placement's scale.
  d.z = 0.0;
  direction = d;
  return eOk;
}

// Gives the plan image of the bar's own diagonal (1,1,0). Unlike calculatePositiveDirection it
// accepts a negative first bar and starts at 0 instead.
bool YlShBarRowDimension::getThirdAxis(OdGeVector3d& direction) const {
  if (barIds.isEmpty()) return false;
  OdDbObjectPtr holder;
  const YlRcBarCut* cut = nullptr;
  if (openCut(barIds[0], holder, cut) != eOk) return false;
  OdGeMatrix3d m = cut->getTransMatrix();
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get()) {
    const RowBars bars(*row);
    OdInt32 i = std::max(firstDescribedBar, 0);
    while (i <= lastDescribedBar && !bars.has(i)) ++i;
    if (i > lastDescribedBar) return false;
    m = bars.matrix(i);
  }
  direction = flatVector(m * OdGeVector3d(1.0, 1.0, 0.0));
  return true;
}

// Sets the extension line's direction and length from the diagonal of the bar's extents. Corners
// (0,0) and (300,400) give the direction (0.6, 0.8) and a ratio of 500 / 3, about 166.7.
void YlShBarRowDimension::calculateAutoDimVector() {
  OdGePoint3d min, max;
  if (calculateBarExtrems(min, max, firstDescribedBar) != eOk) return;
  if (isARow) {
    OdDbObjectPtr holder;
    const YlRcBarCut* cut = nullptr;
    if (barIds.isEmpty() || openCut(barIds[0], holder, cut) != eOk) return;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) return;
    const RowBars bars(*row);
    if (!bars.has(firstDescribedBar)) return;
    // For a row the extents have to be carried to the first described bar by its matrix; those of
    // a single cut are used as they come.
    min = flatPoint(bars.matrix(firstDescribedBar) * min);
    max = flatPoint(bars.matrix(firstDescribedBar) * max);
  }
  // Equal corners have no direction to normalise. The write check follows this test, so the early
  // returns need no write access.
  if (min.isEqualTo(max)) return;
  assertWriteEnabled();
  extLineVec = (max - min).normal();
  extLineRatio = (max - min).length() / 3.0;
}

double YlShBarRowDimension::cutToMetric(double length) const {
  // The length is converted in place through the pointer, and the factor from calculate() then
  // undoes the cut's scale.
  BoundUnits().rozmerProUlozeni(nullptr, &length);
  return length * metricFactor;
}

// Measures from the given bar to the next one, in real units.
Orva::ErrorStatus YlShBarRowDimension::calculateOneDist(OdUInt32 barIndex, double& distance) {
  OdGePoint3d a, b;
  if (barIds.isEmpty()) return eNullObjectId;
  if (isARow) {
    OdDbObjectPtr holder;
    const YlRcBarCut* cut = nullptr;
    const OdResult status = openCut(barIds[0], holder, cut);
    if (status != eOk) return status;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) return eNotThatKindOfClass;
    const RowBars bars(*row);
    // The test for fewer than two placements comes first because the lengths are unsigned: 1 - 2
    // would wrap to a huge number and let every index pass. With 10 placements, 8 is the last
    // valid index.
    if (bars.placements.length() < 2 || barIndex > bars.placements.length() - 2) return kNoPlacement;
    a = bars.position(static_cast<int>(barIndex));
    b = bars.position(static_cast<int>(barIndex) + 1);
  } else if (static_cast<OdUInt64>(barIndex) + 1 < barIds.length()) {
    OdDbObjectPtr first, second;
    const YlRcBarCut* ca = nullptr;
    const YlRcBarCut* cb = nullptr;
    OdResult status = openCut(barIds[barIndex], first, ca);
    if (status != eOk) return status;
    if ((status = openCut(barIds[barIndex + 1], second, cb)) != eOk) return status;
    a = ca->getTransMatrix() * OdGePoint3d::kOrigin;
    b = cb->getTransMatrix() * OdGePoint3d::kOrigin;
  }
  const OdGeVector3d v = isRegular ? flatVector(b - a) : ProjectVectorOnDirection(b - a, realDirVec);
  distance = v.length() * metricFactor;
  return eOk;
}

// Takes the gap just before each boundary: boundaries 0, 4 and 9 give the gaps from bar 3 to 4 and
// from 8 to 9. These are lengths in the cut, without metricFactor.
void YlShBarRowDimension::getDistArray(const OdArray<OdInt32>& segments, const OdGeMatrix3d& cut,
                                       const OdArray<const OdGeMatrix3d*>& placements,
                                       OdGeDoubleArray& distances) const {
  distances.clear();
  auto has = [&](OdInt32 k) { return k >= 0 && static_cast<unsigned>(k) < placements.length() && placements[k]; };
  for (unsigned k = 1; k < segments.length(); ++k) {
    const OdInt32 b = segments[k];
    // A boundary with a missing bar adds nothing, so the result can be shorter than the number of
    // segments.
    if (!has(b - 1) || !has(b)) continue;
    const OdGePoint3d p = cut * *placements[b - 1] * OdGePoint3d::kOrigin;
    const OdGePoint3d q = cut * *placements[b] * OdGePoint3d::kOrigin;
    distances.append(alongLength(q - p, realDirVec));
  }
}

// Classifies boundary k by what follows it. The order of the tests matters, since the first match
// wins and several can hold for the same k.
YlShBarRowDimension::RType YlShBarRowDimension::getRType(const OdArray<OdInt32>& segments, OdInt32 k,
                                                         const OdGeMatrix3d* cut,
                                                         const OdArray<const OdGeMatrix3d*>* placements,
                                                         bool flag) const {
  const OdInt32 n = static_cast<OdInt32>(segments.length());
  if (k < 0 || k >= n) return kMissing;
  if (k == n - 1) return kLast;
  const bool nextIsNext = segments[k + 1] - segments[k] == 1;
  // Holds for a last segment of one bar step and for two such steps in a row: k = 1 in boundaries
  // 0, 5, 6 and also in 0, 5, 6, 7, 12.
  if ((k == n - 2 && nextIsNext) || (k + 2 < n && nextIsNext && segments[k + 2] - segments[k + 1] == 1))
    return kBeforeLastPair;
  if (k == 1 && segments[0] == 0 && dimTextStyle < 2 && flag) return kFirstGap;
  if (nextIsNext) return kNextBar;
  // Without the cut matrix the gaps cannot be measured.
  if (!cut) return kPlain;
  // The gaps on both sides of bar b; the first boundary has no bar before it.
  const OdInt32 b = segments[k];
  auto has = [&](OdInt32 i) {
    return placements && i >= 0 && static_cast<unsigned>(i) < placements->length() && (*placements)[i];
  };
  if (!has(b - 1) || !has(b) || !has(b + 1)) return kMissing;
  auto at = [&](OdInt32 i) { return *cut * *(*placements)[i] * OdGePoint3d::kOrigin; };
  const double before = alongLength(at(b) - at(b - 1), realDirVec);
  const double after = alongLength(at(b + 1) - at(b), realDirVec);
  // Gaps of 100 before and 150 after give kWiderAfter; equal or narrower ones are plain.
  return after > before ? kWiderAfter : kPlain;
}

// Builds the steps between shown bars, with one kind for each: 1 for a step to the neighbouring
// bar, 0 for one that spans bars left out. The two arrays must stay the same length.
bool YlShBarRowDimension::calcVecArray(OdGeVector3dArray& vectors, OdArray<OdInt32>& kinds) {
  if (barIds.isEmpty()) return false;
  if (isARow) {
    OdDbObjectPtr holder;
    const YlRcBarCut* cut = nullptr;
    if (openCut(barIds[0], holder, cut) != eOk) return false;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) return false;
    const RowBars bars(*row);
    OdGeVector3d hidden;  // the steps over hidden bars since the last shown one
    OdGePoint3d prev;
    bool started = false;
    OdInt32 previousShown = 0;
    for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar; ++i) {
      if (!bars.has(i)) continue;
      const OdGePoint3d p = bars.position(i);
      const bool shown = descType == 1 || descType == 5 || i < 0 ||
                         static_cast<unsigned>(i) >= visibilityArray.length() || visibilityArray[i] != 0;
      if (shown) {
        if (started) {
          // With bars 0 to 3 at 0, 100, 200 and 300 and bar 2 hidden, the steps are 100 of kind 1
          // and then 100 + 100 = 200 of kind 0.
          vectors.append((p - prev) + hidden);
          kinds.append(i - previousShown == 1 ? 1 : 0);
          hidden = OdGeVector3d::kIdentity;
        }
        previousShown = i;
      } else if (started) {
        hidden += p - prev;
      }
      started = true;
      prev = p;
    }
    // Hidden bars at the end have no shown bar to close their step, so it is added here and the
    // chain still reaches the end of the range.
    if (!hidden.isZeroLength()) {
      vectors.append(hidden);
      kinds.append(0);
    }
    // The bounces are added last, so that the first one can go in front of all steps. It enters
    // with its sign reversed, the last one as it is.
    if (includeFirstBounce()) {
      vectors.insertAt(0, -firstBounceVec);
      kinds.insertAt(0, 1);
    }
    if (includeLastBounce()) {
      vectors.append(lastBounceVec);
      kinds.append(1);
    }
    return true;
  }
  OdGePoint3d prev;
  for (OdInt32 i = std::max(firstDescribedBar, 0); i <= lastDescribedBar; ++i) {
    if (static_cast<unsigned>(i) >= barIds.length()) return false;
    OdDbObjectPtr holder;
    const YlRcBarCut* cut = nullptr;
    if (openCut(barIds[i], holder, cut) != eOk) return false;
    const OdGePoint3d p = cut->getTransMatrix() * OdGePoint3d::kOrigin;
    // A step with no part along the direction would be a segment of zero length and is left out,
    // though the next step still starts from this cut.
    if (i > firstDescribedBar && !ProjectVectorOnDirection(p - prev, realDirVec).isZeroLength()) {
      vectors.append(p - prev);
      kinds.append(1);
    }
    prev = p;
  }
  return true;
}

// ---- the iterator ----

YlShBarRowDimensionIterator::YlShBarRowDimensionIterator(YlShBarRowDimension* dimension, bool endsOnly) {
  if (!dimension) return;
  // After this call placements holds the bar numbers of the boundaries, and segments holds a
  // single value, the number of gaps.
  dimension->getSegments(placements, endsOnly, &segments);
  dimAllBars = dimension->dimAllBars;
  first();
}

bool YlShBarRowDimensionIterator::passOver(OdInt32 at) const {
  // Reads the entry after at, so at must be below the last index. Boundaries one bar apart are
  // passed over.
  return placements[at + 1] - placements[at] == 1 || segments.contains(at);
}

// Goes to the first boundary not passed over, but no further than the last pair: with 0, 1, 2, 8
// the cursor stops at 2. With fewer than two boundaries it stays at 0.
void YlShBarRowDimensionIterator::first() {
  cursor = 0;
  step = 0;
  const OdInt32 count = static_cast<OdInt32>(placements.length());
  if (count < 2) return;
  while (cursor < count - 2 && passOver(cursor)) ++cursor;
}

// Goes back to the nearest earlier boundary not passed over and stops at 0 whatever stands there.
// The step count drops by one however many were skipped; at the start nothing changes and the
// answer is false.
bool YlShBarRowDimensionIterator::previous() {
  if (cursor <= 0) return false;
  --cursor;
  while (cursor > 0 && passOver(cursor)) --cursor;
  --step;
  return true;
}
