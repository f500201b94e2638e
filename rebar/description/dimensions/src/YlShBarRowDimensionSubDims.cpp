// The second half of the row dimension's calculation: the dimensioned points with the steps between them,
// the bars' extents, the end stretches of the laying line (bounces) and the mark kind of every point; the
// extents of a bar shape and the sort orders.
#include <algorithm>
#include <cmath>
#include <functional>

#include "BarFromDrawing.h"
#include "BarGeometry.h"
#include "DbPolyline.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "RowCutBarPoint.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlShBarRowDimension.h"

namespace {

// Returned when there is no bar at all, or when a free length item has no variants.
constexpr Orva::ErrorStatus kCannotCompute = 4;
// Returned when the row holds no placement for the bar asked for.
constexpr Orva::ErrorStatus kNoPlacement = 5;
// Returned when a cut yields no projected points.
constexpr Orva::ErrorStatus kNothing = 353;
// An answer of getProjectExtrems, not a failure: only the first point of the pair is to be used.
constexpr Orva::ErrorStatus kOnePoint = 366;

// The second points of the vertices, as stored.
OdGePoint3dArray storedShapePoints(const YlRcBarDefinition* definition) {
  // getVertices is not const, hence the cast on a definition that callers hold as const. The
  // points keep the order of the vertices and the units of the store.
  OdGePoint3dArray points;
  YlRcBarVertexArray vertices;
  const_cast<YlRcBarDefinition*>(definition)->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < vertices.length(); ++i) points.append(vertices[i]->axisPoint);
  return points;
}

OdGePoint3d inDrawingUnits(const OdGePoint3d& stored, UnitsAndInputs& units) {
  // The conversion works in place on three plain numbers, so the point is taken apart and built
  // again.
  double xyz[3] = {stored.x, stored.y, stored.z};
  units.ConvertPointFromStorage(xyz);
  return OdGePoint3d(xyz[0], xyz[1], xyz[2]);
}

// The second points of the vertices, in drawing units.
OdGePoint3dArray shapePoints(const YlRcBarDefinition* definition) {
  UnitsAndInputs& units = BoundUnits();
  OdGePoint3dArray points = storedShapePoints(definition);
  for (OdGePoint3d& p : points) p = inDrawingUnits(p, units);
  return points;
}

// The shape's extents in its own plane, in drawing units.
void shapeExtents(const OdGePoint3dArray& stored, OdGePoint3d& min, OdGePoint3d& max) {
  // The result is assigned inside the loop, so an empty list leaves min and max as the caller
  // passed them.
  UnitsAndInputs& units = BoundUnits();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The corners need not be points of the shape: (2, 5) and (-1, 7) give min (-1, 5) and max (2,
  // 7).
  for (unsigned i = 0; i < stored.length(); ++i) {
    const OdGePoint3d p = inDrawingUnits(stored[i], units);
    if (i == 0) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
    } else {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    min = OdGePoint3d(x0, y0, 0.0);
    max = OdGePoint3d(x1, y1, 0.0);
  }
}

}  // namespace

// ---- bar extremes ----

Orva::ErrorStatus YlShBarRowDimension::calculateBarExtrems(const YlRcBarDefinition* definition, OdGePoint3d& min,
                                                           OdGePoint3d& max) {
  shapeExtents(storedShapePoints(definition), min, max);
  return eOk;
}

// The result lies in the shape's own plane, and callers put it in place with the bar's matrix. For
// a row, barIds[0] is the row cut and barIndex counts the bars within it; for separate cuts
// barIndex is the place in barIds.
Orva::ErrorStatus YlShBarRowDimension::calculateBarExtrems(OdGePoint3d& min, OdGePoint3d& max,
                                                           OdInt32 barIndex) const {
  if (barIds.isEmpty()) return kCannotCompute;
  // A single cut's index is its place in barIds: one beyond them is no bar.
  if (!isARow && (barIndex < 0 || static_cast<unsigned>(barIndex) >= barIds.length())) return eNullObjectId;
  // The holders keep the objects open while the plain pointers cut and definition are in use.
  OdDbObjectPtr cutHolder;
  OdResult status = openForRead(barIds[isARow ? 0 : barIndex], cutHolder);
  if (status != eOk) return status;
  const YlRcBarCut* cut = YlRcBarCut::cast(cutHolder).get();
  if (!cut) return eNotThatKindOfClass;
  OdDbObjectPtr definitionHolder;
  if ((status = openForRead(cut->getDefId(), definitionHolder)) != eOk) return status;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionHolder).get();
  if (!definition) return eNotThatKindOfClass;
  if (definition->isFreeLengthItem() && isARow) {
    // Variant 0 stands for a regular row, and also when the reference cannot be opened or has no
    // entry for the bar. With entries 0, 0, 1, 2 the bar with index 2 takes variant 1.
    OdInt32 variant = 0;
    if (!isRegular) {
      OdDbObjectPtr referenceHolder;
      if (openForRead(cut->getRefId(), referenceHolder) == eOk)
        if (YlRcBarRowReference* reference = YlRcBarRowReference::cast(referenceHolder).get()) {
          OdArray<int> variants;
          reference->getIndDefArray(variants);
          if (barIndex >= 0 && static_cast<unsigned>(barIndex) < variants.length()) variant = variants[barIndex];
        }
    }
    // The copy carries the chosen variant and is measured directly, past the stored shape, which
    // holds the points of the unvaried definition.
    const YlRcBarDefinition copy(*definition, variant);
    return calculateBarExtrems(&copy, min, max);
  }
  // Solving the shape is the cost: it is solved again only after the definition changed.
  StoredShape& memo = storedShape;
  const RevisionKey key = RevisionKey::of(definition);
  // The points are kept in stored units and converted by shapeExtents on each call, so a change of
  // the drawing's units does not call for solving the shape again.
  if (memo.definition != key) {
    memo.points = storedShapePoints(definition);
    memo.definition = key;
  }
  shapeExtents(memo.points, min, max);
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::calculateBarExtrems(const YlRcBarCut* cut, OdGePoint3d& min, OdGePoint3d& max,
                                                           OdInt32 barIndex) const {
  // The diagonal of the shape's plane, carried along by the bar's placement, decides what counts
  // as min and max. The results are points the cut really has, not corners of a box.
  OdGeVector3d d(1.0, 1.0, 0.0);
  const YlRcBarRowCut* row = dynamic_cast<const YlRcBarRowCut*>(cut);
  if (row) {
    const RowBars bars(*row);
    if (!bars.has(barIndex)) return kNoPlacement;
    d = bars.matrix(barIndex) * d;
  } else {
    d = cut->getTransMatrix() * d;
  }
  // The points are compared in the plane of the view, so the depth of the direction is dropped.
  d.z = 0.0;
  OdGePoint3dArray gathered;
  int cursor = 0;
  // The cursor is handed back in on each round to fetch the next pair. An answer other than eOk or
  // kOnePoint ends the gathering, and the points collected up to then are still used.
  for (;;) {
    OdGePoint3d pair[2];
    OdGeVector3d direction;
    const Orva::ErrorStatus answer = row ? row->getProjectExtrems(pair, direction, cursor, static_cast<unsigned>(barIndex))
                                         : cut->getProjectExtrems(pair, direction, cursor, false);
    if (answer == eOk) {
      gathered.append(pair[0]);
      gathered.append(pair[1]);
    } else if (answer == kOnePoint) {
      gathered.append(pair[0]);
    } else {
      break;
    }
  }
  if (gathered.isEmpty()) return kNothing;
  // Signed position along d: the length of the position vector, negative against d.
  auto position = [&](const OdGePoint3d& p) {
    // With d along (1, 1), the point (3, 4) ranks 5 and (-3, -4) ranks -5. This is the distance
    // from the origin and not the projection on d, so (0, 5) ranks 5 as well.
    const OdGeVector3d v = p.asVector();
    return v.dotProduct(d) < 0.0 ? -v.length() : v.length();
  };
  min = max = gathered[0];
  // The comparisons are strict, so among points of equal rank the one gathered first is kept.
  for (unsigned i = 1; i < gathered.length(); ++i) {
    if (position(gathered[i]) < position(min)) min = gathered[i];
    if (position(gathered[i]) > position(max)) max = gathered[i];
  }
  return eOk;
}

// The first bar is measured with the first variant and the last placed bar with the last one. The
// four results are written only at the end, so a failure leaves them as they were.
Orva::ErrorStatus YlShBarRowDimension::getFreeLengthItemRowParams(const OdDbObjectId& id, const OdGeVector3d&,
                                                                  OdGePoint3d& firstMin, OdGePoint3d& firstMax,
                                                                  OdGePoint3d& lastMin, OdGePoint3d& lastMax) const {
  OdDbObjectPtr holder;
  OdResult status = openForRead(id, holder);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return eNotThatKindOfClass;
  const RowBars bars(*row);
  if (!bars.has(0)) return kNoPlacement;
  OdDbObjectPtr definitionHolder;
  if ((status = openForRead(row->getDefId(), definitionHolder)) != eOk) return status;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionHolder).get();
  if (!definition) return eNotThatKindOfClass;
  OdInt32 delimiter = 0, naming = 0;
  const OdInt32 variants = definition->getNrFreeItems(delimiter, naming);
  // An item without variants has no last variant to ask.
  if (variants <= 0) return kCannotCompute;
  // Placements are counted from 0, so the last bar's index is one less than their number; an empty
  // list gives -1, which the check below turns away.
  const OdInt32 last = static_cast<OdInt32>(bars.placements.length()) - 1;
  if (!bars.has(last)) return kNoPlacement;
  OdGePoint3d a, b, c, e;
  // With four variants the two copies are made with 0 and 3. Each copy is a definition of its own,
  // so measuring it does not alter the one in the drawing.
  const YlRcBarDefinition firstCopy(*definition, 0);
  calculateBarExtrems(&firstCopy, a, b);
  const YlRcBarDefinition lastCopy(*definition, variants - 1);
  calculateBarExtrems(&lastCopy, c, e);
  // The corners are carried over one by one. Under a turned placement they are no longer the
  // lowest and highest corner of an upright box.
  firstMin = bars.matrix(0) * a;
  firstMax = bars.matrix(0) * b;
  lastMin = bars.matrix(last) * c;
  lastMax = bars.matrix(last) * e;
  return eOk;
}

// ---- bounces ----

void YlShBarRowDimension::getBounces(const YlRcBarRowCut* row, const OdGeMatrix3d& cut) {
  // An early return leaves firstBounceVec and lastBounceVec with the values they had, and so does
  // an end of the row that the dimension does not reach.
  OdDbObjectPtr holder;
  if (openForRead(row->getRefId(), holder) != eOk) return;
  YlRcBarRowReference* reference = YlRcBarRowReference::cast(holder).get();
  if (!reference) return;
  OdSmartPtr<OdDbPolyline> poly = reference->getPoly();
  // A laying line of one vertex has no end stretch to measure.
  if (poly.isNull() || poly->numVerts() < 2) return;
  const unsigned n = poly->numVerts();
  const OdInt32 kind = reference->getRowType(TZBarRow::eRowAngle);
  const bool atStart = firstDescribedBar == 0;
  // Bar indices count from 0: in a row of ten the far stretch is measured only when bar 9 is the
  // last one described.
  const bool atEnd = lastDescribedBar == reference->getNrBar(false) - 1;
  const RowBars bars(*row);
  // A cut that meets the laying line's plane edge-on draws the row straight along the cut: there is no arc
  // in the view to walk the stretch on, so it runs straight as well.
  const OdGeVector3d seen = cut * poly->normal();
  const bool arcInView = seen.isZeroLength() || !seen.isPerpendicularTo(OdGeVector3d::kZAxis);
  // Seen at a slant the arc projects out of round, and the bars' cuts stand off it: the stretch is walked on
  // the row's own arc in the model and drawn as the bars' cuts are.
  const bool atSlant = arcInView && !seen.isZeroLength() && !seen.isParallelTo(OdGeVector3d::kZAxis);
  // The length of the transformed unit x vector is the scale of the view, needed to bring a drawn
  // length back to the model.
  const double viewScale = (cut * OdGeVector3d::kXAxis).length();
  // The lambda turns one end stretch into a vector in the view. from is the end vertex of the
  // laying line and towards its neighbour, so one rule serves both ends.
  auto bounce = [&](double length, unsigned from, unsigned towards, double bulge, int bar) {
    // A factor of 0 means no conversion and must not be divided by. A length of 50 with factor 10
    // becomes 5.
    if (metricFactor != 0.0) length /= metricFactor;
    OdGePoint3d p0, p1;
    poly->getPointAt(from, p0);
    poly->getPointAt(towards, p1);
    // The walk on the model's arc needs all of these: a bulge, row kind 10, a slanted view, a
    // placed end bar and a scale to divide by. If one is missing, the next cases are tried.
    if (bulge != 0.0 && kind == 10 && atSlant && bars.has(bar) && viewScale > 0.0) {
      const OdGeCircArc3d arc = ArcFromBulgeAndNormal(p0, p1, bulge, poly->normal());
      const OdGePoint3d q = arc.closestPointTo(bars.originInModel(bar));
      OdGeVector3d v = q - arc.center();
      if (v.isZeroLength()) return OdGeVector3d::kIdentity;
      // Towards the laying line's end.
      const double side = v.crossProduct(p0 - arc.center()).dotProduct(arc.normal());
      // Arc length over radius gives the angle: a drawn length of 10 at view scale 0.5 is 20 in
      // the model, and on a radius of 100 it turns by 0.2 radians.
      const double turn = length / viewScale / v.length();
      v.rotateBy(side < 0.0 ? -turn : turn, arc.normal());
      return bars.drawnShift(arc.center() + v - q);
    }
    // From here on the work is done in the view. The model case above needs the untransformed
    // points, so the transformation cannot come earlier.
    p0 = cut * p0;
    p1 = cut * p1;
    if (bulge != 0.0 && kind == 10 && arcInView) {
      const OdGeCircArc3d arc = ArcFromBulgeAndNormal(flatPoint(p0), flatPoint(p1), bulge, OdGeVector3d::kZAxis);
      // The end bar's reference corner; the far end takes the last bar, which stands by that end.
      const OdGePoint3d q = arc.closestPointTo(flatPoint(GetRowCutBarPoint(row, bar)));
      OdGeVector3d v = q - arc.center();
      // A point on the centre gives no direction to turn, so the stretch is the zero vector.
      if (v.isZeroLength()) return OdGeVector3d::kIdentity;
      // No view scale is needed, since arc and length are both as drawn. Length 25 on radius 50
      // turns by 0.5 radians; the vector returned is the chord, about 24.7 long.
      const double turn = length / v.length();
      v.rotateBy(bulge > 0.0 ? -turn : turn, arc.normal());
      return OdGeVector3d(q - (arc.center() + v));
    }
    // The straight stretch runs from the neighbour vertex out past the end. Two vertices in one
    // place give no direction, and the stretch is then zero.
    OdGeVector3d v = p0 - p1;
    if (!v.isZeroLength()) v.normalize();
    return flatVector(v * length * bars.runStretch());
  };
  if (atStart) firstBounceVec = bounce(reference->getPrvOds(kind == 11), 0, 1, poly->getBulgeAt(0), 0);
  if (atEnd)
    lastBounceVec = bounce(reference->getPosOds(kind == 11), n - 1, n - 2, poly->getBulgeAt(n - 1),
                           static_cast<int>(bars.placements.length()) - 1);
  // An irregular row is dimensioned along realDirVec, so its stretches are reduced to their share
  // in that direction. realDirVec has to be set before this method runs; a zero one leaves the
  // stretches unprojected.
  if (!isRegular && !realDirVec.isZeroLength()) {
    firstBounceVec = ProjectVectorOnDirection(firstBounceVec, realDirVec);
    lastBounceVec = ProjectVectorOnDirection(lastBounceVec, realDirVec);
  }
}

// ---- sub-dimensions ----

void YlShBarRowDimension::calculateSubdimensions(const OdArray<OdInt32>& segments, const TZDataBarDraw*, bool flag) {
  // segments lists the bar indices at which the dimension is divided, and a step needs two of
  // them. With fewer, the earlier results stay, because the arrays are cleared only after this
  // check.
  if (segments.length() < 2) return;
  segmentVecs.clear();
  outerIndices.clear();
  barExtentVecs.clear();
  insertPoints.clear();
  subDimAnchors.clear();
  if (isARow) {
    OdDbObjectPtr holder;
    // The arrays are already empty here, so a row that cannot be opened leaves the dimension
    // without steps rather than with old ones.
    if (barIds.isEmpty() || openForRead(barIds[0], holder) != eOk) return;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) return;
    const RowBars bars(*row);
    // Without visibility states the array stays empty, which DP_calculateSubRowAllBars takes as
    // all bars visible.
    OdArray<OdInt32> vis;
    if (const OdArray<OdInt32>* states = row->getBarVisibility()) vis = *states;
    if (!DP_calculateSubRow(segments, flag, row->getTransVecToCutPnt(), bars, vis)) return;
  } else {
    // Each separate cut supplies its own placement. On false the bar is left out and the
    // calculation goes on with the next.
    subdimensionsOfCuts(segments, [&](OdInt32 b, OdGeMatrix3d& placement) {
      OdDbObjectPtr holder;
      if (openForRead(barIds[b], holder) != eOk) return false;
      const YlRcBarCut* cut = YlRcBarCut::cast(holder).get();
      if (!cut) return false;
      placement = cut->getTransMatrix();
      return true;
    });
  }
  finishSubdimensions();
}

// The same calculation from placements the caller hands in instead of those read from the cuts.
// Unlike calculateSubdimensions it does not clear the result arrays, so new values are added
// behind those already there.
void YlShBarRowDimension::DP_calculateSub(const OdArray<OdInt32>& segments, bool flag, const OdGeVector3d& toCutPoint,
                                          const OdGeMatrix3d& cut, const OdArray<const OdGeMatrix3d*>& transforms,
                                          const OdArray<OdInt32>& visibility) {
  if (segments.length() < 2) return;
  if (isARow) {
    if (!DP_calculateSubRow(segments, flag, toCutPoint, RowBars(cut, transforms), visibility)) return;
  } else {
    DP_calculateSubBars(segments, transforms);
  }
  finishSubdimensions();
}

void YlShBarRowDimension::finishSubdimensions() {
  // Points along x from 0 to 100 with stretches of -5 and 5 become -5, 0, ..., 100, 105. This is
  // done for all-bars dimensions only.
  if (dimAllBars && includeBounces() && !insertPoints.isEmpty()) {
    insertPoints.insertAt(0, insertPoints[0] + firstBounceVec);
    insertPoints.append(insertPoints[insertPoints.length() - 1] + lastBounceVec);
    if (!barExtentVecs.isEmpty()) {
      // The end points repeat the extent of their neighbour, which keeps the extents in step with
      // the points. The explicit copy matters: a reference into the array could become invalid
      // while the array grows.
      barExtentVecs.insertAt(0, OdGeVector3d(barExtentVecs[0]));
      barExtentVecs.append(OdGeVector3d(barExtentVecs[barExtentVecs.length() - 1]));
    }
  }
  // The direction found earlier gives only the line, and its sense comes from the points. With (0,
  // 1) and points from (0, 0) to (3, -8), the projection is (0, -8) and the direction becomes (0,
  // -1). A single point gives the zero vector, which is not normalised.
  if (!insertPoints.isEmpty()) {
    const OdGeVector3d d =
        ProjectVectorOnDirection(insertPoints[insertPoints.length() - 1] - insertPoints[0], realDirVec);
    realDirVec = d.isZeroLength() ? d : d.normal();
  }
}

namespace {

// For all-bars dimensions, types 0, 2 and 4 join these in getting end stretches as separate steps;
// types 8 and 9 do not.
bool flagType(OdInt32 descType) {
  return descType == 1 || descType == 3 || descType == 5 || descType == 6 || descType == 7 || descType == 10 ||
         descType == 11;
}

}  // namespace

// The shape's own extents, the origin when they cannot be had. They are those of every bar unless the row
// gives each bar its own free length, so within one calculation they are taken once otherwise.
void YlShBarRowDimension::shapeExtremes(OdInt32 b, OdGePoint3d& min, OdGePoint3d& max) const {
  // A failure is remembered as well: the origin then serves the rest of the calculation without
  // another attempt. When perBar is set, the shape is measured anew on every call.
  ShapeExtremes& memo = shapeExtremesMemo;
  if (memo.perBar || !memo.known) {
    if (calculateBarExtrems(memo.min, memo.max, b) != eOk) memo.min = memo.max = OdGePoint3d::kOrigin;
    memo.known = true;
  }
  min = memo.min;
  max = memo.max;
}

// The extents of bar b as drawn at its placement, z 0; the origin when they cannot be had.
void YlShBarRowDimension::rowBarExtremes(const RowBars& bars, OdInt32 b, OdGePoint3d& min, OdGePoint3d& max) const {
  // The order is fixed: the corners come in the shape's plane, are placed by the bar's matrix,
  // flattened to z 0 and only then moved to the cut. As single corners are carried over, max - min
  // can have negative parts.
  shapeExtremes(b, min, max);
  min = bars.atCut(b, flatPoint(bars.matrix(b) * min));
  max = bars.atCut(b, flatPoint(bars.matrix(b) * max));
}

bool YlShBarRowDimension::DP_calculateSubRow(const OdArray<OdInt32>& segments, bool flag,
                                             const OdGeVector3d& toCutPoint, const RowBars& bars,
                                             const OdArray<OdInt32>& visibility) {
  const OdInt32 b0 = segments[0];
  // Nothing has been appended yet, so false tells the caller to leave out finishSubdimensions as
  // well.
  if (!bars.has(b0)) return false;
  // Steps are measured between the bars' origins, starting with this one, while insertPoints holds
  // corners of the bars' extents.
  OdGePoint3d prev = flatPoint(bars.position(b0));
  // The memo must be emptied before the first use, or the extents of an earlier shape would be
  // taken for this one.
  shapeExtremesMemo = ShapeExtremes();
  shapeExtremesMemo.perBar = false;
  // Only an irregular row gives its bars different variants, so a regular row of a free length
  // item can share one set of extents.
  if (!isRegular && !barIds.isEmpty()) {
    OdDbObjectPtr holder;
    if (openForRead(barIds[0], holder) == eOk)
      if (const YlRcBarCut* row = YlRcBarCut::cast(holder).get()) {
        OdDbObjectPtr definitionHolder;
        if (openForRead(row->getDefId(), definitionHolder) == eOk)
          if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionHolder).get())
            shapeExtremesMemo.perBar = definition->isFreeLengthItem();
      }
  }
  OdGePoint3d min, max;
  shapeExtremes(0, min, max);
  min = bars.atCut(b0, flatPoint(bars.matrix(b0) * min + toCutPoint));
  max = bars.atCut(b0, flatPoint(bars.matrix(b0) * max + toCutPoint));
  barExtentVecs.append(max - min);
  // The laying direction is first taken as square to the bar: an extent of (0, 10) turned left
  // gives (-1, 0). A bar seen as a point has no extent, and extLineVec stands in. The projections
  // below need this direction, and finishSubdimensions later sets its sense.
  OdGeVector3d across = max - min;
  if (across.isZeroLength(GetDefaultTol())) across = extLineVec;
  across = TurnLeftAboutZ(across);
  realDirVec = across.isZeroLength() ? across : across.normal();
  insertPoints.append(min);
  outerIndices.append(firstDescribedBar);
  if (dimAllBars)
    DP_calculateSubRowAllBars(segments, flag, bars, visibility, prev);
  else
    DP_calculateSubRowSomeBars(segments, bars, prev);
  shapeExtremesMemo = ShapeExtremes();  // kept for this calculation only
  return true;
}

void YlShBarRowDimension::DP_calculateSubRowAllBars(const OdArray<OdInt32>& segments, bool flag,
                                                    const RowBars& bars, const OdArray<OdInt32>& vis,
                                                    OdGePoint3d& prev) {
  const unsigned count = segments.length();
  const bool endType = descType == 0 || descType == 2 || descType == 4 || flagType(descType);
  const bool bounces = includeBounces();
  const bool firstBounce = includeFirstBounce();
  const bool lastBounce = includeLastBounce();
  // A bar for which no state is stored counts as visible.
  auto visible = [&](OdInt32 j) { return j < 0 || static_cast<unsigned>(j) >= vis.length() || vis[j] != 0; };
  bool firstDone = false, lastDone = false;
  if (!flag && vis.contains(0) && firstBounce && flagType(descType)) {
    const OdGePoint3d p = flatPoint(bars.position(0));
    if (segments[0] == 0) {
      if (descType != 1 && descType != 5) segmentVecs.append(-firstBounceVec);
      firstDone = true;
    }
    prev = p;
  }
  // Each pass covers the bars after one segment index up to and including the next: segments 0, 3,
  // 5 give bars 1 to 3, then 4 and 5.
  for (unsigned i = 1; i < count; ++i) {
    const OdInt32 boundary = static_cast<OdInt32>(i);
    for (OdInt32 j = segments[i - 1] + 1; j <= segments[i]; ++j) {
      const bool used = visible(j) || boundary == firstDescribedBar || boundary == lastDescribedBar ||
                        descType == 5 || descType == 1 || segments.contains(j);
      // prev is not moved for a bar left out, so the next step spans it: bars at 0, 10, 20 and 30
      // with the third left out give steps of 10 and 20.
      if (!used) continue;
      const OdGePoint3d p = flatPoint(bars.position(j));
      // The stretch has to go in before the step to this bar to keep the order along the line. If
      // this bar is left out, firstDone is not set here.
      if (firstBounce && i == 1 && j == segments[0] + 1 && endType) {
        segmentVecs.append(-firstBounceVec);
        firstDone = true;
      }
      segmentVecs.append(p - prev);
      OdGePoint3d min, max;
      rowBarExtremes(bars, j, min, max);
      barExtentVecs.append(max - min);
      insertPoints.append(min);
      // At the far end the order is reversed: the step to the last bar comes first, then the
      // stretch.
      if (lastBounce && i == count - 1 && j == segments[i] && endType) {
        segmentVecs.append(lastBounceVec);
        lastDone = true;
      }
      prev = p;
    }
    // A stretch that did not become a step of its own is added to its neighbour: a first step of
    // 10 with firstBounceVec -3 becomes 13. It is subtracted because it points away from the row.
    if (bounces && !segmentVecs.isEmpty()) {
      if (!firstDone && i == 1) segmentVecs[0] -= firstBounceVec;
      if (!lastDone && i == count - 1)
        segmentVecs[segmentVecs.length() - 1] += ProjectVectorOnDirection(lastBounceVec, segmentVecs[0]);
    }
    // An index in exceptIndices is still dimensioned but not listed as outer.
    if (!exceptIndices.contains(segments[i])) outerIndices.append(segments[i]);
  }
}

void YlShBarRowDimension::DP_calculateSubRowSomeBars(const OdArray<OdInt32>& segments, const RowBars& bars,
                                                     OdGePoint3d& prev) {
  const unsigned count = segments.length();
  const double tol = GetDisplayTolerance();
  const bool bounces = includeBounces();
  const bool firstBounce = includeFirstBounce();
  const bool lastBounce = includeLastBounce();
  const bool separateBounces = appendBounces(false);
  auto origin = [&](OdInt32 b) { return flatPoint(bars.position(b)); };
  OdGeDoubleArray distances;
  // Entry q - 1 is compared as the distance before segment q and entry q as the one after it.
  getDistArray(segments, bars.cut, bars.placements, distances);
  auto distance = [&](int k, double& d) {
    if (k < 0 || static_cast<unsigned>(k) >= distances.length()) return false;
    d = distances[k];
    return true;
  };
  // The last point and its anchor are kept for a bar without a placement, which then repeats them.
  OdGePoint3d lastPoint = prev;
  SubDimAnchor lastAnchor{segments[0], true, false};
  bool skipNext = false;
  for (unsigned q = 1; q < count; ++q) {
    // The previous pass has already dealt with this index by a point between the two bars.
    if (skipNext) {
      skipNext = false;
      continue;
    }
    const OdInt32 b = segments[q];
    const bool isLast = q == count - 1;
    OdGePoint3d P;
    SubDimAnchor anchor;
    bool skip = false;
    // For styles 0 and 1 the point where one spacing ends may lie between two bars instead of on
    // one. A single space beside the index mostly rules this out: with segments 0, 5, 10 bar 5
    // qualifies, with 0, 1, 10 bar 1 does not. The isLast test has to come before the reads of
    // segments[q + 1].
    const bool gapPoint = dimTextStyle <= 1 && !isLast && !exceptIndices.contains(b) &&
                          !(q == 1 && segments[1] - segments[0] == 1) &&
                          !(q == count - 2 && segments[q + 1] - b == 1) && b - segments[q - 1] != 1 &&
                          !(segments[q + 1] - b == 1 && q + 2 < count && segments[q + 2] - segments[q + 1] == 1);
    if (gapPoint) {
      double before = 0.0, after = 0.0;
      // A distance past the end of the list is not there to compare.
      const bool widerBefore =
          distance(static_cast<int>(q) - 1, before) && distance(static_cast<int>(q), after) && before > after;
      OdInt32 a = b, c = b + 1;
      anchor = {b, false, false};
      // With segments 0, 5, 10 and distances 200 and 100 the point goes between bars 4 and 5; with
      // equal distances, or a wider one after, it goes between 5 and 6.
      if (widerBefore && segments[q + 1] - b > 1) {
        anchor.withPrevious = true;
        a = b - 1;
        c = b;
      } else if (segments[q + 1] - b == 1) {
        // With segments 0, 4, 5, 9 the point lies between bars 4 and 5, so it serves for both and
        // index 5 is passed over.
        skip = true;
      }
      OdGePoint3d pa, pc;
      if (bars.has(a) && bars.has(c)) {
        pa = origin(a);
        pc = origin(c);
      }
      // Half the gap is taken along the laying direction, so bars at 400 and 500 give 450 and a
      // sideways offset between them does not enter.
      P = pa + ProjectVectorOnDirection(pc - pa, realDirVec) * 0.5;
    } else if (bars.has(b - 1) && bars.has(b)) {
      P = origin(b);
      anchor = {b, true, false};
    } else {
      // The repeated point makes the step zero, and such a step is dropped below.
      P = lastPoint;
      anchor = lastAnchor;
    }
    subDimAnchors.append(anchor);
    // The insert point is the bar's own corner even when the step ends between two bars.
    if (bars.has(b)) {
      OdGePoint3d min, max;
      rowBarExtremes(bars, b, min, max);
      barExtentVecs.append(max - min);
      insertPoints.append(min);
    }
    OdGeVector3d s = P - prev;
    if (!bounces || separateBounces) {
      if (q == 1) subDimAnchors.insertAt(0, SubDimAnchor{firstDescribedBar, true, false});
    } else {
      // Stretches that are not separate lengthen the outer steps: with steps of 100 and stretches
      // of -30 and 30, the first and the last become 130.
      if (q == 1) {
        s -= firstBounceVec;
        subDimAnchors.insertAt(0, SubDimAnchor{0, false, true});
      }
      if (isLast) s += lastBounceVec;
    }
    if (!s.isZeroLength()) segmentVecs.append(s);
    // The stretch and its anchor go to the front after the first step is in, so the anchors read
    // stretch, first bar, first point. A stretch shorter than the display tolerance adds neither,
    // since it could not be seen.
    if (firstBounce && separateBounces && q == 1) {
      OdGeVector3d v = -firstBounceVec;
      if (!isRegular) v = ProjectVectorOnDirection(v, realDirVec);
      if (v.length() >= tol) {
        segmentVecs.insertAt(0, v);
        subDimAnchors.insertAt(0, SubDimAnchor{-1, true, true});
      }
    }
    // The far stretch follows the last step, so it is appended and no reordering is needed.
    if (lastBounce && separateBounces && isLast) {
      OdGeVector3d v = lastBounceVec;
      if (!isRegular) v = ProjectVectorOnDirection(v, realDirVec);
      if (v.length() >= tol) {
        segmentVecs.append(v);
        subDimAnchors.append(SubDimAnchor{0, true, true});
      }
    }
    // The next step starts where this one ended, even half way between bars, so the steps join
    // without a gap.
    prev = P;
    lastPoint = P;
    lastAnchor = anchor;
    if (!exceptIndices.contains(b)) outerIndices.append(b);
    skipNext = skip;
  }
}

void YlShBarRowDimension::DP_calculateSubBars(const OdArray<OdInt32>& segments,
                                              const OdArray<const OdGeMatrix3d*>& transforms) {
  // A bar without a transform is not left out but placed with the identity.
  subdimensionsOfCuts(segments, [&](OdInt32 b, OdGeMatrix3d& placement) {
    const bool has = static_cast<unsigned>(b) < transforms.length() && transforms[b];
    placement = has ? *transforms[b] : OdGeMatrix3d::kIdentity;
    return true;
  });
}

void YlShBarRowDimension::subdimensionsOfCuts(const OdArray<OdInt32>& segments,
                                              const std::function<bool(OdInt32, OdGeMatrix3d&)>& placementOf) {
  auto inRange = [&](OdInt32 b) { return b >= 0 && static_cast<unsigned>(b) < barIds.length(); };
  OdGePoint3d prev;
  bool first = true;
  for (unsigned i = 0; i < segments.length(); ++i) {
    const OdInt32 b = segments[i];
    // The first index goes through the single-bar part below even when all bars are dimensioned,
    // because that part sets prev for the first step.
    if (dimAllBars && i > 0) {
      for (OdInt32 j = segments[i - 1] + 1; j <= b; ++j) {
        // The indices rise, so once one lies past the last bar the rest of the range does too.
        if (!inRange(j)) break;
        OdGeMatrix3d placement;
        // prev stays put, so the following step reaches across the bar that could not be placed.
        if (!placementOf(j, placement)) continue;
        const OdGePoint3d p = placement * OdGePoint3d::kOrigin;
        segmentVecs.append(p - prev);
        prev = p;
      }
      if (!exceptIndices.contains(b)) outerIndices.append(b);
      continue;
    }
    OdGeMatrix3d placement;
    if (!inRange(b) || !placementOf(b, placement)) continue;
    const OdGePoint3d p = placement * OdGePoint3d::kOrigin;
    subDimAnchors.append(SubDimAnchor{b, true, false});
    OdGePoint3d min, max;
    // Without extents the bar is still dimensioned: its insert point falls on its placement and
    // its extent vector is zero.
    if (calculateBarExtrems(min, max, b) != eOk) min = max = OdGePoint3d::kOrigin;
    min = flatPoint(placement * min);
    max = flatPoint(placement * max);
    barExtentVecs.append(max - min);
    insertPoints.append(min);
    // The first bar that can be placed only starts the chain; a step needs a bar before it.
    if (first) {
      outerIndices.append(b);
      first = false;
    } else {
      segmentVecs.append(p - prev);
      if (!exceptIndices.contains(b)) outerIndices.append(b);
    }
    prev = p;
  }
  while (!barExtentVecs.isEmpty() && barExtentVecs.length() < insertPoints.length())
    barExtentVecs.append(OdGeVector3d(barExtentVecs[0]));
}

void YlShBarRowDimension::getOuterMarkArray(OdArray<OdInt32>& marks) {
  // A chain of n steps has n + 1 points.
  const unsigned points = segmentVecs.length() + 1;
  if (dimAllBars) {
    OdArray<OdInt32> a, b;
    calculateSegments(a, nullptr, false, false);
    calculateSegments(b, nullptr, true, true);
    // The second list is used when it is the longer one and leaves out bars: 0, 3, 6 has three
    // entries for seven bars. Points then take their bar from it, and otherwise the point's number
    // serves as the bar index.
    const bool useB = a.length() < b.length() && !b.isEmpty() && static_cast<OdInt32>(b.length()) < b.last() + 1;
    const bool separate = appendBounces(false);
    OdInt32 bar = 0;
    for (unsigned i = 0; i < points; ++i) {
      if (useB) {
        // Points past the end of the list keep its last bar.
        if (i < b.length()) bar = b[i];
      } else {
        bar = static_cast<OdInt32>(i);
      }
      bool outer = outerIndices.contains(bar);
      if (separate && i == 0 && includeFirstBounce()) {
        marks.append(outerMark);
        outer = true;
      }
      if (separate && i + 2 == points && includeLastBounce()) {
        marks.append(outerMark);
        outer = true;
      }
      marks.append(outer ? outerMark : innerMark);
    }
    return;
  }
  for (unsigned i = 0; i < points; ++i) {
    // A point gets the inner mark only if it stands at a bar whose index is not among
    // outerIndices. Points between bars, at the ends of stretches or without an anchor get the
    // outer mark.
    const bool outer = i >= subDimAnchors.length() || !subDimAnchors[i].atBar || subDimAnchors[i].barIndex < 0 ||
                       outerIndices.contains(subDimAnchors[i].barIndex);
    marks.append(outer ? outerMark : innerMark);
  }
}

// ---- shared small routines ----

OdInt32 CompareParamPairs(const ParamPair& a, const ParamPair& b) {
  // Only first is compared, so pairs that differ in the rest count as equal.
  if (a.first < b.first) return -1;
  return a.first > b.first ? 1 : 0;
}

// The key alone decides; the id does not break a tie.
OdInt32 CompareIndexedIds(const IndexedId& a, const IndexedId& b) {
  if (a.key < b.key) return -1;
  return a.key > b.key ? 1 : 0;
}

// The sort is stable, so pairs with the same first keep their order: 2a, 1b, 2c becomes 1b, 2a,
// 2c. The test must stay "less than 0", since a sort needs a strict order.
void SortParamPairs(OdArray<ParamPair>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const ParamPair& a, const ParamPair& b) { return CompareParamPairs(a, b) < 0; });
}

void BarVertexExtents(const YlRcBarDefinition* definition, OdGePoint3d& min, OdGePoint3d& max) {
  // A missing definition, or one without vertices, gives the origin for both corners, whereas
  // shapeExtents leaves them unset.
  min = max = OdGePoint3d::kOrigin;
  if (!definition) return;
  const OdGePoint3dArray points = shapePoints(definition);
  // The box of the points themselves: a shape that lies away from its origin does not reach it.
  if (!points.isEmpty()) min = max = OdGePoint3d(points[0].x, points[0].y, 0.0);
  // The first point has already opened the box, so the loop starts with the second; z is kept at 0
  // throughout.
  for (unsigned i = 1; i < points.length(); ++i) {
    min = OdGePoint3d(std::min(min.x, points[i].x), std::min(min.y, points[i].y), 0.0);
    max = OdGePoint3d(std::max(max.x, points[i].x), std::max(max.y, points[i].y), 0.0);
  }
}
