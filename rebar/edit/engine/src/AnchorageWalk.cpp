// The anchorage along the formwork outline: from the picked bar end the bar runs on inside the concrete,
// bending before it comes too close to the outline and following it, until the anchorage length is used up.
#include <algorithm>
#include <cmath>

#include "DbLine.h"
#include "Ge/GeLine3d.h"
#include "EditEngine.h"
#include "PvReoBarMessages.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "SegmentShared.h"
#include "TZDataConcrete.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlShLine.h"
#include "YlShPolyline.h"

using namespace segsteps;

namespace {

// Passes that bounce in a pocket narrower than the pull-back use up little length each: the walk never
// makes more bends than this.
constexpr int32_t kMaxPasses = 256;

// Rejects both infinities and NaN, which would otherwise slip through ordinary comparisons in the
// walk.
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

OdGeVector3d flat(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}

}  // namespace

// Solves origin + t * direction = start + s * w in x and y and keeps the largest t, so nearer
// lines are passed over. From (0,0) along (1,0), a line from (5,-1) to (5,1) gives cross 2, t 5
// and s 0.5, a hit at (5,0). The direction must be flat, because its z would enter the lengths but
// not the cross products. Without a hit, the outputs hit and index stay untouched.
bool FarthestOutlineHit(const OdArray<OutlineLine>& lines, const OdGePoint3d& origin, const OdGeVector3d& direction,
                        OdGePoint3d& hit, int32_t& index) {
  const double tol = OdGeContext::gTol.equalPoint();
  bool found = false;
  double farthest = -1.0;
  for (int32_t k = 0; k < static_cast<int32_t>(lines.size()); ++k) {
    const OdGeVector3d w = lines[k].end - lines[k].start;
    const double cross = direction.x * w.y - direction.y * w.x;
    const double scale = direction.length() * w.length();
    if (!(std::fabs(cross) > 1e-12 * scale)) continue;  // parallel, degenerate or not a number
    const OdGeVector3d d = lines[k].start - origin;
    const double t = (d.x * w.y - d.y * w.x) / cross;
    const double s = (d.x * direction.y - d.y * direction.x) / cross;
    const double wl = w.length(), dl = direction.length();
    // The parameters are multiplied by the vector lengths so that the tolerance is a distance,
    // whatever the length of the line or ray. A hit slightly behind the origin passes and is
    // clamped to distance 0 below.
    if (!std::isfinite(t) || !std::isfinite(s) || t * dl < -tol || s * wl < -tol || (s - 1.0) * wl > tol) continue;
    const double distance = std::max(0.0, t) * dl;
    // The strict comparison keeps the lower index when two lines are hit at the same distance, as
    // at a shared corner. Starting from -1 lets a hit at distance 0 count.
    if (distance > farthest) {
      farthest = distance;
      hit = origin + direction * std::max(0.0, t);
      index = k;
      found = true;
    }
  }
  return found;
}

// Each pass shoots a ray, stops short of the wall it hits, and turns there. With length 250,
// pullBack 10 and a perpendicular wall 100 ahead of (0,0) along x, the first point is (90,0) and
// 160 remain. If the next wall lies farther than 160, the last point is 160 along the turned ray.
// Lengths are all in the units of the outline; storedCover is only passed through.
bool WalkAlongOutline(const OdArray<OutlineLine>& lines, const OdGePoint3d& start, const OdGeVector3d& direction,
                      double length, double minPiece, double pullBack, double storedCover, AnchorageWalk& walk) {
  walk.points.clear();
  walk.directions.clear();
  walk.covers.clear();
  OdGeVector3d ray = flat(direction);
  OdGePoint3d origin(start.x, start.y, 0.0);
  if (!finite(origin) || !finite(ray) || ray.isZeroLength() || !std::isfinite(length) || !std::isfinite(minPiece) ||
      !std::isfinite(pullBack))
    return false;
  ray.normalize();
  double remaining = length;
  // A length of zero or less never enters the loop, leaves the walk empty and makes the function
  // return false.
  for (int32_t pass = 0; remaining > 0.0; ++pass) {
    // The last piece is never shorter than minPiece, so the walk can come out longer than asked:
    // with 5 left and a minimum of 20, it adds 20.
    if (remaining < minPiece) remaining = minPiece;
    OdGePoint3d hit;
    int32_t k = -1;
    const bool found = pass < kMaxPasses && FarthestOutlineHit(lines, origin, ray, hit, k);
    const double d = found ? origin.distanceTo(hit) : 0.0;
    const OdGePoint3d pulled = hit - ray * pullBack;
    // This distance has no sign. If the origin is closer to the wall than pullBack, the pulled
    // point lies behind it and still uses up length.
    const double used = origin.distanceTo(pulled);
    // A pass that uses up no length would be made again for ever: the walk ends with its last piece.
    if (!found || !(remaining > d) || !(used > 1e-9 * std::max(1.0, remaining))) {
      walk.points.append(origin + ray * remaining);
      walk.directions.append(ray);
      walk.covers.append(0.0);
      break;
    }
    walk.points.append(pulled);
    walk.directions.append(ray);
    walk.covers.append(storedCover);
    remaining -= used;
    const OdGeVector3d along = flat(lines[k].end - lines[k].start);
    if (ray.isPerpendicularTo(along)) {
      // Towards the side with more room: the turned ray's hit is the farther one.
      OdGeVector3d turned(-ray.y, ray.x, 0.0);
      OdGePoint3d first, second;
      int32_t i1 = -1, i2 = -1;
      if (FarthestOutlineHit(lines, pulled, turned, first, i1)) {
        const double d1 = pulled.distanceTo(first);
        const bool opposite = FarthestOutlineHit(lines, pulled, -turned, second, i2);
        // The left turn is tried first and is kept if its ray hits nothing, or if the right side
        // hits something nearer. With hits 300 to the left and 120 to the right it stays left;
        // with equal hits, or none on the right, it goes right.
        if (!(opposite && pulled.distanceTo(second) < d1)) turned = -turned;
      }
      ray = turned;
    } else if (along.isZeroLength()) {
      break;  // a wall of no length shows no way on: the walk ends at it
    } else {
      OdGeVector3d next = along.normal();
      // Of the wall's two directions, the one making an acute angle with the ray is taken. For ray
      // (1,0) and wall (-0.6,0.8) the angle to -ray is about 53 degrees, so the wall direction
      // flips to (0.6,-0.8).
      if (next.angleTo(-ray) < OdaPI2) next = -next;  // never back the way it came
      ray = next;
    }
    origin = pulled;
  }
  return !walk.points.isEmpty();
}

// Joins the walk to the bar, with walk.points[0] replacing the picked end vertex. A bar of 4
// vertices and a walk of 3 points give 6 vertices and added 2 at either end. A single walk point
// only moves the end, and added stays 0. The existing vertices are copied, not changed.
bool BuildAnchoredVertices(const YlRcBarVertexArray& existing, const AnchorageWalk& walk, bool atStart,
                           double bendSize, YlRcBarVertexArray& out, int32_t& added) {
  out.clear();
  added = 0;
  const int32_t n = existing.length(), m = static_cast<int32_t>(walk.points.size());
  if (n < 2 || m < 1 || static_cast<int32_t>(walk.directions.size()) != m ||
      static_cast<int32_t>(walk.covers.size()) != m)
    return false;
  // The last walk point is the free end of the bar, so it gets no bend; the others are corners.
  const auto fresh = [&](int32_t i) {
    return new YlRcBarVertex(walk.points[i], walk.directions[i], walk.covers[i], false, false,
                             i == m - 1 ? 0.0 : bendSize);
  };
  if (atStart) {
    // The walk leads away from the bar, so at the start its points go in backwards, the farthest
    // first. Point 0 is left out because the moved first vertex takes its place.
    for (int32_t i = m - 1; i >= 1; --i) {
      out.append(fresh(i));
      ++added;
    }
    for (int32_t i = 0; i < n; ++i) {
      auto* copy = new YlRcBarVertex(*existing[i]);
      if (i == 0) {
        copy->point = walk.points[0];
        // With more walk points beyond it, the old free end becomes a corner and needs a fillet;
        // otherwise it is still the end.
        copy->fillet = m > 1 ? bendSize / 2.0 : 0.0;
      }
      out.append(copy);
    }
  } else {
    for (int32_t i = 0; i + 1 < n; ++i) out.append(new YlRcBarVertex(*existing[i]));
    for (int32_t i = 0; i < m; ++i) out.append(fresh(i));
    // The new vertices beyond the old end, as at the start; the end point itself only moved.
    added = m - 1;
  }
  for (int32_t i = 0; i < out.length(); ++i) out[i]->arcStart = false;
  return true;
}

// Collects the outline, walks it in the definition's plane, writes the extended vertex list, then
// moves the reference so that the bar stays in place. The braces limit how long each object is
// open, since the reference and the definition are opened first for read and later for write.
int32_t AnchorAlongFormwork(SegmentDialogParams& params, SegmentEditContext& data) {
  // The outline of the bar's formwork cut, as temporary pieces.
  OdRxObjectPtrArray pieces;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return RTERROR;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(reference.object()->getFormworkCutId(), OdDb::kForWrite);
    if (cut.openStatus() != eOk) return RTERROR;
    cut.object()->explodeTmp(pieces);
  }
  OdDbObjectId definitionId;
  if (!DefinitionOfEditTarget(definitionId, data)) return RTERROR;
  YlRcBarVertexArray vertices;
  OdGeMatrix3d baseMatrix;
  double diameter = 0.0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return RTERROR;
    baseMatrix = definition.object()->getBaseMatrix();
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    diameter = definition.object()->getBarDiameter();
  }
  // The walk reads the end segment: a bar of fewer than two vertices has none.
  const int32_t n = vertices.length();
  if (n < 2) return RTERROR;

  // The outline is brought into the definition's coordinates, where the bar vertices are, and
  // flattened, because the walk is purely two-dimensional.
  const OdGeMatrix3d toDefinition = InverseOrSelf(data.refMatrix);
  OdArray<OutlineLine> lines;
  const auto addLine = [&](OdGePoint3d a, OdGePoint3d b) {
    a.transformBy(toDefinition);
    b.transformBy(toDefinition);
    a.z = b.z = 0.0;
    lines.append(OutlineLine{a, b});
  };
  OdRxObjectPtrArray flatPieces;
  for (const OdRxObjectPtr& piece : pieces) {
    if (const YlShPolyline* polyline = YlShPolyline::cast(piece).get()) polyline->explode(flatPieces);
    else flatPieces.append(piece);
  }
  // Pieces that are neither kind of line are skipped and do not act as walls. With no lines at all
  // the walk runs straight for the whole length.
  for (const OdRxObjectPtr& piece : flatPieces) {
    if (const OdDbLine* line = OdDbLine::cast(piece).get()) addLine(line->startPoint(), line->endPoint());
    else if (const YlShLine* shape = YlShLine::cast(piece).get()) addLine(shape->startPoint(), shape->endPoint());
  }

  const TZDataBar defaults;
  const TZDataBar* bar = getDataBar();
  if (!bar) bar = &defaults;
  TZDataConcrete concrete;
  getConcreteSettings(&concrete);
  const double mandrel = diameter * concrete.dataBar.BarTo20Hook;
  const double bendSize = mandrel + diameter;
  // With diameter 10 and a hook factor of 4, the mandrel is 40 and bendSize 50. A MinLenSectBar of
  // 30 and a RoundingLineSeg of 25 then give 55, and minPiece is 60.5 before conversion to drawing
  // units.
  const double larger = std::max(bar->MinLenSectBar + bendSize / 2.0, bar->RoundingLineSeg);
  const double minPiece = ToDrawingUnits(1.1 * std::max(larger, 0.0));
  const double pullBack = 1.5 * params.cover;
  // The walk measures in drawing units, while the vertices keep their cover in storage units, so
  // both forms are needed.
  const double storedCover = ToStorageUnits(pullBack);

  const bool atStart = data.startEndPicked != 0;
  const int32_t endIndex = atStart ? 0 : n - 1, nextIndex = atStart ? 1 : n - 2;
  const OdGePoint3d start = ToDrawing(vertices[endIndex]->point);
  const double endZ = vertices[endIndex]->point.z;
  // Points from the neighbouring vertex to the picked end, so the walk leaves the bar outwards at
  // either end.
  const OdGeVector3d direction = ToDrawing(vertices[endIndex]->point) - ToDrawing(vertices[nextIndex]->point);
  AnchorageWalk walk;
  if (!WalkAlongOutline(lines, start, direction, params.anchorageLength, minPiece, pullBack, storedCover, walk))
    return RTERROR;
  if (atStart)
    for (int32_t i = static_cast<int32_t>(walk.points.size()) - 1; i > 0; --i) {
      walk.directions[i] = walk.directions[i - 1];
      walk.covers[i] = walk.covers[i - 1];
    }
  // The walk worked at z 0, so the height of the old end vertex is put back here.
  for (OdGePoint3d& p : walk.points) p = OdGePoint3d(ToStorageUnits(p.x), ToStorageUnits(p.y), endZ);

  YlRcBarVertexArray built;
  int32_t added = 0;
  if (!BuildAnchoredVertices(vertices, walk, atStart, bendSize, built, added)) return RTERROR;
  EditModuleState& state = EditState();
  (atStart ? state.addedAtStart : state.addedAtEnd) += added;
  // The picked segment stays the one the user picked: the new vertices at the start come before it.
  if (atStart) {
    data.segmentNumber += added;
    data.segmentStartVertex += added;
  }

  OdDbObjectId newDefinition;
  int32_t edited = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
    if (definition.openStatus() != eOk) return RTERROR;
    OdGeMatrix3d matrix;
    edited = definition.object()->editVertices(&built, data.refId, static_cast<TZBar::TzMakeTypes>(0),
                                               &newDefinition, &matrix);
  }
  // The definition answers a shape it cannot take as refused (353) where it would otherwise say 371.
  if (edited == 371 || edited == 353) {
    ShowMessageById(5336, 48);
    return RTERROR;
  }
  if (edited != 0 && edited != 118) return RTERROR;
  // Result 118 means the shape went into a new definition; with 0 the old one was edited in place.
  const OdDbObjectId storedId = edited == 118 ? newDefinition : definitionId;
  YlRcBarVertexArray stored;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(storedId, OdDb::kForWrite);
    if (definition.openStatus() != eOk) return RTERROR;
    definition.object()->getVertices(stored, nullptr, nullptr, nullptr, nullptr, nullptr);
    const OdGeVector3d none;
    const double zero = 0.0;
    // Only the extended end gets a zero direction and zero cover; null pointers are passed for the
    // other end.
    definition.object()->setCover(atStart ? &none : nullptr, atStart ? nullptr : &none, atStart ? &zero : nullptr,
                                  atStart ? nullptr : &zero, true, nullptr, nullptr, nullptr);
  }
  // The alignment below reads vertices 0 and 1 of the stored list.
  if (stored.length() < 2) return RTERROR;

  PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) return RTERROR;
  YlRcBarReference* placed = reference.object();
  if (edited == 118) {
    placed->setBarDefinitionId(newDefinition, false);
    data.defId = newDefinition;
  }
  // The reference back in place: the first segment where the built list puts it.
  placed->alignRefByMatrix(baseMatrix, nullptr, nullptr);
  // builtAt gives the place where a vertex should lie in the drawing. storedAt gives it in the
  // definition's own coordinates, which still need the reference's current matrix m.
  const auto builtAt = [&](int32_t i) { return ToDrawing(built[i]->point).transformBy(data.refMatrix); };
  const auto storedAt = [&](int32_t i) { return ToDrawing(stored[i]->point); };
  const OdGePoint3d a1 = builtAt(0), a2 = builtAt(1), b1 = storedAt(0), b2 = storedAt(1);
  OdGeMatrix3d m;
  placed->getMatrix(0, m);
  OdGeVector3d zAxis = OdGeVector3d::kZAxis;
  zAxis.transformBy(data.refMatrix);
  OdGeVector3d was = b1 - b2;
  was.transformBy(m);
  const OdGeVector3d wanted = a1 - a2;
  if (!was.isZeroLength() && !wanted.isZeroLength() && !zAxis.isZeroLength()) {
    // Only the direction of the first segment is matched here, so turning about the origin is
    // enough; the final translation corrects the position. The matrix must be read again after
    // each transform, or the later steps would use the old placement.
    placed->transformBy(OdGeMatrix3d::rotation(was.angleTo(wanted, zAxis), zAxis, OdGePoint3d::kOrigin));
    placed->getMatrix(0, m);
  }
  if (built.length() > 2 && stored.length() > 2) {
    const OdGeVector3d a23 = builtAt(1) - builtAt(2);
    OdGeVector3d b23 = storedAt(1) - storedAt(2);
    b23.transformBy(m);
    if (!a23.isZeroLength() && !b23.isZeroLength() && b23.dotProduct(a23) <= 0.0) {
      // The second segments point opposite ways, or at right angles, so the bar is flipped about
      // the line of its first segment. That keeps the direction already matched.
      placed->transformBy(OdGeMatrix3d::mirroring(OdGeLine3d(a1, a2)));
      placed->getMatrix(0, m);
    }
  }
  // Comes last because the rotation and the flip both shift the bar: it brings the first stored
  // vertex exactly onto the first built one.
  placed->transformBy(OdGeMatrix3d::translation(a1 - OdGePoint3d(b1).transformBy(m)));
  placed->barCutChange(nullptr, false);
  return RTNORM;
}
