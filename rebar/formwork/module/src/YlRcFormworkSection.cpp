// The formwork's section geometry: its box from the cuts, a box cut by a plane, and the builder that
// lays a section line across a cut and makes a new cut of it, outlined by the section rectangle.
#include <cfloat>
#include <cmath>
#include <cwctype>
#include <memory>
#include <string>

#include "BarGeometry.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "FieldGeometry.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OvGe.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "YlShPolyline.h"

namespace {

// Corner pairs that form the box's edges. They rely on the corner order readCutExtents writes: 0
// to 3 go round the high face in local Z, 4 to 7 round the low one in the same order, so k and k +
// 4 are joined along the depth. A change to that order must be carried into these pairs and into
// the index sums of makeTempCut.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
constexpr int kNewCutName = 5020;
constexpr Orva::ErrorStatus kNoCut = static_cast<Orva::ErrorStatus>(5);

// Maps drawing coordinates into the given frame: with unit axes at right angles, the point o + 3x
// + 2y comes out as (3, 2, 0).
OdGeMatrix3d intoFrame(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  OdGeMatrix3d m;
  m.setToAlignCoordSys(o, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                       OdGeVector3d::kZAxis);
  return m;
}

// The kit's inverse, or the matrix itself when it cannot be inverted.
OdGeMatrix3d inverseOf(const OdGeMatrix3d& m) {
  return std::fabs(m.det()) < 1e-10 ? m : m.inverse();
}

OdGePoint3d ontoPlane(const OdGePoint3d& p, const OdGePlane& plane, const OdGeVector3d& along) {
  // The result starts as the point itself, so a call that writes nothing leaves the point where it
  // was.
  OdGePoint3d out = p;
  IntersectLineWithPlane(out, plane, along, p);
  return out;
}

// The points in which the extended line meets the entity; the entity asked itself when the line cannot.
void lineCrossings(const OdDbLine* line, const OdDbEntity* other, OdGePoint3dArray& points) {
  if (line->intersectWith(other, OdDb::kExtendThis, points) == eOk) return;
  // The roles are swapped here, and the extend option with them: it is still the section line that
  // is lengthened, not the shape.
  other->intersectWith(line, OdDb::kExtendArg, points);
}

// Where the infinite line through the section line meets the polyline's curve, through the host's
// geometry: the polyline's own answer may miss arcs the line runs through.
void polylineCrossings(const OdDbLine* line, const YlShPolyline* outline, OdGePoint3dArray& points) {
  OdDbPolylinePtr polyline(outline->CreatePoly(), kOdRxObjAttach);
  if (polyline.isNull()) return;
  std::unique_ptr<OdGeCompositeCurve3d> curve(PolylineToCompositeCurve(polyline.get()));
  if (!curve) return;
  std::unique_ptr<OvGeEntity3d> host(AsOvGe::entity3d(curve.get()));
  const OvGeCurve3d* hostCurve = dynamic_cast<const OvGeCurve3d*>(host.get());
  if (!hostCurve) return;
  const OvGeLine3d infinite(AsOvGe::point3d(line->startPoint()), AsOvGe::point3d(line->endPoint()));
  OvGePoint3dArray found;
  if (OvGeCurves::intersectWith(infinite, *hostCurve, found, OvGeContext::gTol)) points.append(AsOdGe::point3dArray(found));
}

// A vector parallel to an axis either way, within the global tolerance.
bool along(const OdGeVector3d& v, const OdGeVector3d& axis) { return v.isParallelTo(axis, OdGeContext::gTol); }

}  // namespace

// The points come by value, so the builder's changes to them do not reach the caller. A null
// template stands for the actual cut. The template is held only inside the block; the new cut is
// then opened by its id and handed to appendFormworkCut, the step that a temporary cut does not go
// through.
Orva::ErrorStatus YlRcFormwork::makeCut(OdGePoint3d p1, OdGePoint3d p2, OdDbObjectId& newCut, OdDbObjectId templateCut,
                                        bool fullSpan, bool includeBox, bool hidden) {
  assertWriteEnabled();
  if (templateCut.isNull()) templateCut = m_actualCut;
  Orva::ErrorStatus result;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> tpl(templateCut, OdDb::kForRead);
    if (tpl.openStatus() != eOk) return kNoCut;
    // The box is a cache of the drawing's last measure: made current for the section.
    readCutExtents(m_corners);
    result = makeTempCut(tpl.object(), p1, p2, newCut, fullSpan, includeBox, hidden, 0);
  }
  if (result != eOk) return result;
  PvReoDbObjectPointer<YlRcFormworkCut> made(newCut, OdDb::kForWrite);
  if (made.openStatus() != eOk) return static_cast<Orva::ErrorStatus>(made.openStatus());
  return appendFormworkCut(made.object(), hidden);
}

// Measures the box in the frame of the first cut, then turns its eight corners back into the
// drawing. When there are no cuts, the first cannot be opened or nothing has extents, it returns
// early and the caller's corners keep their former values.
void YlRcFormwork::readCutExtents(OdGePoint3d* const corners) const {
  if (!m_cuts || m_cuts->isEmpty()) return;
  PvReoDbObjectPointer<YlRcFormworkCut> first((*m_cuts)[0], OdDb::kForRead);
  if (first.openStatus() != eOk) return;
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  first.object()->getCoordSystem(o, x, y, z);
  const OdGeMatrix3d m = intoFrame(o, x, y, z), back = inverseOf(m);

  // The box starts inside out, so a minimum still above the maximum later on shows that no cut
  // gave any extents.
  OdGeExtents3d box(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
  OdGeExtents3d part;
  if (first.object()->getGeomExtents(part) == eOk) box.addExt(part);
  for (unsigned int i = 1; i < m_cuts->size(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut((*m_cuts)[i], OdDb::kForRead);
    if (cut.openStatus() == eOk && cut.object()->getGeomExtents(part) == eOk) box.addExt(part);
  }
  if (box.minPoint().x > box.maxPoint().x) return;  // nothing measured: the corners stay
  box.transformBy(m);
  if (m_entities && !m_entities->isEmpty()) {
    for (const OdDbObjectId& id : *m_entities) {
      PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
      if (entity.openStatus() != eOk || entity.object()->getGeomExtents(part) != eOk) continue;
      // The box is already in the first cut's frame, so each entity's extents must be brought
      // there before they are joined.
      part.transformBy(m);
      box.addExt(part);
    }
  } else if (m_cuts->size() == 1) {
    // A lone cut without entities is flat, so the depth is taken from the element: with the
    // highest local z at 0 and a depth of 3000, the added point lies at z = -3000.
    box.addPoint(box.maxPoint() - OdGeVector3d(0, 0, m_depth));
  }
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const OdGePoint3d table[8] = {{hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
                                {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}};
  for (int i = 0; i < 8; ++i) corners[i] = OdGePoint3d(table[i]).transformBy(back);
}

// Gives the rectangle, square to xAxis and yAxis, that encloses the box's section with the plane.
// It reads m_corners, so these must be current. With three or fewer edge crossings, all eight
// corners are projected along zAxis instead, and the rectangle covers the box's outline rather
// than a true section.
void YlRcFormwork::IntersectWithPlane(OdGePoint3d origin, OdGeVector3d xAxis, OdGeVector3d yAxis, OdGeVector3d zAxis,
                                      OdGePoint3d* const result) {
  const OdGeTol tol(1e-5, 1e-5);
  const OdGePlane plane(origin, xAxis, yAxis);
  OdGePoint3dArray points;
  for (const auto& e : kEdges) {
    const OdGeLineSeg3d edge(m_corners[e[0]], m_corners[e[1]]);
    OdGePoint3d at;
    if (edge.intersectWith(plane, at, tol)) points.append(at);
  }
  if (points.size() <= 3) {
    points.clear();
    for (const OdGePoint3d& corner : m_corners) points.append(ontoPlane(corner, plane, zAxis));
  }
  const OdGeMatrix3d m = intoFrame(origin, xAxis, yAxis, zAxis), back = inverseOf(m);
  OdGeExtents3d box;
  for (const OdGePoint3d& p : points) box.addPoint(OdGePoint3d(p).transformBy(m));
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The ring runs low-low, low-high, high-high, high-low in the plane's x and y, so the first edge
  // follows yAxis and the first corner can serve as the cut's origin.
  const OdGePoint3d rect[4] = {lo, {lo.x, hi.y, 0.0}, hi, {hi.x, lo.y, 0.0}};
  for (int i = 0; i < 4; ++i) result[i] = OdGePoint3d(rect[i]).transformBy(back);
}

// Derives the new section's axes from the line and the template's normal. It also sets
// m_lineDirection, which appendLineToTempCut needs later. An unknown type returns before anything
// is assigned, and the caller's length test then turns the zero axes down.
void YlRcFormwork::getCoordSys(OdGeVector3d, OdGeVector3d, OdGeVector3d tplZ, OdGeVector3d& x, OdGeVector3d& y,
                               OdGeVector3d& z, OdGePoint3d& p1, OdGePoint3d& p2, CutType::Type tplType,
                               bool alongY) {
  const OdGeVector3d d = p2 - p1;
  switch (tplType) {
    case CutType::kPlan:
      x = d, y = tplZ, m_lineDirection = tplZ;
      break;
    case CutType::kOther:
      m_lineDirection = tplZ;
      if (d.isParallelTo(OdGeVector3d::kZAxis) && !tplZ.isParallelTo(OdGeVector3d::kZAxis)) {
        // A line along the element's vertical, in a cut that stands upright: a vertical section, its Y up
        // (x and y turned together keep the section's normal).
        const bool up = d.z > 0.0;
        // For d = (0, 0, 3000) and tplZ = (1, 0, 0), x becomes (-1, 0, 0) and y points up, so z is
        // (0, 1, 0), the same normal that x = d and y = tplZ would give.
        x = up ? -tplZ : tplZ, y = up ? d : -d;
      } else {
        x = d, y = tplZ;
      }
      break;
    case CutType::kFront:
      if (alongY)
        x = -tplZ, y = d;
      else
        x = d, y = -tplZ;
      m_lineDirection = -tplZ;
      break;
    case CutType::kSide:
      x = tplZ, y = d, m_lineDirection = tplZ;
      break;
    default:
      return;
  }
  z = x.crossProduct(y);
  for (OdGeVector3d* v : {&x, &y, &z})
    if (!v->isZeroLength()) v->normalize();
}

// Projects the line onto the template's plane, collects its crossings with the shapes and the box,
// and takes the outermost two as the section's ends. From these come the axes, the rectangle and
// finally the cut with its outline in model space. m_corners must be current before the call. p1
// and p2 are overwritten on the way.
Orva::ErrorStatus YlRcFormwork::makeTempCut(YlRcFormworkCut* tpl, OdGePoint3d& p1, OdGePoint3d& p2,
                                            OdDbObjectId& newCut, bool fullSpan, bool includeBox, bool hidden,
                                            int level) {
  // Level 0 may call itself once through the element's centre; if that line finds no crossing
  // either, level 2 is refused here and the recursion ends.
  if (level > 1 || !tpl) return kNoCut;
  assertWriteEnabled();
  OdGeVector3d nudge = p2 - p1;
  if (!nudge.isZeroLength()) nudge.normalize();
  nudge *= 0.01;

  OdGePoint3d o;
  OdGeVector3d X, Y, Z;
  tpl->getCoordSystem(o, X, Y, Z);
  const OdGePlane plane(o, X, Y);
  p1 = ontoPlane(p1, plane, Z);
  p2 = ontoPlane(p2, plane, Z);
  // The ends as drawn are kept, because p1 and p2 are later moved to the outermost crossings while
  // the clipping may still need the drawn ones.
  const OdGePoint3d q1 = p1, q2 = p2;
  if (p1.isEqualTo(p2)) return kNoCut;

  // Where the extended section line meets the template's shapes and, asked for, the box.
  OdGePoint3dArray points;
  {
    OdDbLinePtr line = CreateLine(p1, p2);
    for (uint32_t i = 0; i < tpl->length(); ++i) {
      const YlShEntity* shape = (*tpl)[i];
      if (!shape) continue;
      lineCrossings(line.get(), shape, points);
      if (const YlShPolyline* outline = YlShPolyline::cast(shape).get()) polylineCrossings(line.get(), outline, points);
    }
    if (includeBox) {
      OdGePoint3d c[8];
      for (int k = 0; k < 8; ++k) c[k] = ontoPlane(m_corners[k], plane, Z);
      for (int k = 0; k < 4; ++k)
        for (const auto& e : {std::make_pair(k, k + 4), std::make_pair(k, (k + 1) % 4),
                              std::make_pair(k + 4, 4 + (k + 1) % 4)})
          if (!c[e.first].isEqualTo(c[e.second]))
            line->intersectWith(CreateLine(c[e.first], c[e.second]).get(), OdDb::kExtendThis, points);
    }
  }

  if (points.isEmpty()) {
    // A line missing the element: laid through its centre, the cut moved back along the main direction.
    const OdGePoint3d m = p1 + (p2 - p1) / 2.0;
    OdGePoint3d c((m_corners[1].x + m_corners[2].x) / 2, (m_corners[0].y + m_corners[1].y) / 2,
                  (m_corners[0].z + m_corners[4].z) / 2);
    c = ontoPlane(c, plane, Z);
    const OdGeVector3d s = c - m;
    OdGePoint3d a = p1 + s, b = p2 + s;
    const Orva::ErrorStatus inner = makeTempCut(tpl, a, b, newCut, fullSpan, includeBox, hidden, level + 1);
    if (inner == eOk) {
      const OdGeVector3d back = -s;
      OdGeVector3d t;
      // Only the largest component of the way back is used: for back = (500, -2000, 0) the cut
      // moves by (0, -2000, 0) and stays centred in the other directions.
      const double ax = std::fabs(back.x), ay = std::fabs(back.y), az = std::fabs(back.z);
      if (ax > ay && ax > az)
        t.x = back.x;
      else if (ay > ax && ay > az)
        t.y = back.y;
      else
        t.z = back.z;
      PvReoDbObjectPointer<YlRcFormworkCut> made(newCut, OdDb::kForWrite);
      if (made.openStatus() == eOk) made.object()->transformBy(OdGeMatrix3d::translation(t));
    }
    return inner;
  }

  const OdGeMatrix3d toTpl = intoFrame(o, X, Y, Z), fromTpl = inverseOf(toTpl);
  for (OdGePoint3d& p : points) p.transformBy(toTpl);
  double maxX = -DBL_MAX, maxY = -DBL_MAX, minX = DBL_MAX, minY = DBL_MAX;
  int iMaxX = -1, iMaxY = -1, iMinX = -1, iMinY = -1;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const OdGePoint3d& p = points[i];
    // The small margin keeps the first of equal values. For the points (5, 0) and (5, 9) both X
    // indices stay 0, which marks a line along Y, and the Y extremes then give the ends.
    if (p.x > maxX + 1e-10) maxX = p.x, iMaxX = i;
    if (p.x < minX - 1e-10) minX = p.x, iMinX = i;
    if (p.y > maxY + 1e-10) maxY = p.y, iMaxY = i;
    if (p.y < minY - 1e-10) minY = p.y, iMinY = i;
  }
  double spread = 0.0;
  for (const OdGePoint3d& p : points) spread = std::max(spread, p.distanceTo(points[0]));
  // All crossings fall on one spot, as when the line touches a corner. A second point 0.01 further
  // along the line gives the section a direction.
  if (spread < 1e-4) {
    const OdGePoint3d first = points[0];
    points.clear();
    points.append(first);
    points.append(first + nudge.transformBy(toTpl));
    iMinX = iMinY = 0;
    iMaxX = iMaxY = 1;
  }
  const bool alongY = iMinX == iMaxX;
  const int from = alongY ? iMinY : iMinX, to = alongY ? iMaxY : iMaxX;
  if (from < 0 || to < 0) return kNoCut;
  p1 = points[from];
  p2 = points[to];
  // The X extremes can nearly coincide while Y still spreads: (0, 2), (0.0005, 2) and (0.0002, 9)
  // pick the first two, and the ends are rebuilt as (0, 2) and (0.0005, 9).
  if (p1.isEqualTo(p2, OdGeTol(0.001))) {
    if (iMinX < 0 || iMinY < 0 || iMaxX < 0 || iMaxY < 0) return kNoCut;
    p1.x = points[iMinX].x, p1.y = points[iMinY].y;
    p2.x = points[iMaxX].x, p2.y = points[iMaxY].y;
  }
  points.clear();
  p1 = ontoPlane(OdGePoint3d(p1).transformBy(fromTpl), plane, Z);
  p2 = ontoPlane(OdGePoint3d(p2).transformBy(fromTpl), plane, Z);

  OdGeVector3d x, y, z;
  getCoordSys(X, Y, Z, x, y, z, p1, p2, tpl->getType(), alongY);
  if (x.length() <= 1e-6 || y.length() <= 1e-6 || z.length() <= 1e-6) return kNoCut;
  if (!x.isPerpendicularTo(y) || !x.isPerpendicularTo(z)) return kNoCut;

  OdGePoint3d r[4];
  IntersectWithPlane(p1, x, y, z, r);
  if (!(fullSpan && includeBox)) {
    // The section keeps the box's height but runs along the line only between the clip points.
    const OdGePoint3d c1 = includeBox ? q1 : p1, c2 = includeBox ? q2 : p2;
    const OdGeVector3d m = c2 - c1;
    int firstParallel = -1, secondParallel = -1;
    OdGeVector3d across;
    for (int k = 0; k < 4; ++k) {
      const OdGeVector3d edge = r[(k + 1) % 4] - r[k];
      if (edge.isParallelTo(m, OdGeTol(1e-10))) {
        (firstParallel < 0 ? firstParallel : secondParallel) = k;
      } else if (across.isZeroLength()) {
        across = edge;
      }
    }
    if (firstParallel >= 0 && secondParallel >= 0 && !across.isZeroLength()) {
      const OdGeLine3d e1(r[firstParallel], r[(firstParallel + 1) % 4]);
      const OdGeLine3d e2(r[secondParallel], r[(secondParallel + 1) % 4]);
      const OdGeLine3d a(c1, across), b(c2, across);
      OdGePoint3d s[4];
      if (e1.intersectWith(a, s[0]) && e2.intersectWith(a, s[1]) && e2.intersectWith(b, s[2]) &&
          e1.intersectWith(b, s[3])) {
        // The ring is started at the corner nearest the old first one, since r[0] becomes the
        // cut's origin. A rectangle from (0, 0) to (10, 3) clipped at x = 2 and x = 8 gives (2,
        // 3), (2, 0), (8, 0), (8, 3); the second is nearest, so the ring starts at (2, 0).
        int k = 0;
        for (int i = 1; i < 4; ++i)
          if (s[i].distanceTo(r[0]) < s[k].distanceTo(r[0])) k = i;
        for (int i = 0; i < 4; ++i) r[i] = s[(k + i) % 4];
      }
    }
  }

  // The type follows from the final axes against the drawing's, not from the template. An oblique
  // section passes none of the tests and stays kOther.
  CutType::Type kind = CutType::kOther;
  if (along(x, OdGeVector3d::kXAxis) && along(y, OdGeVector3d::kYAxis) && along(z, OdGeVector3d::kZAxis))
    kind = CutType::kPlan;
  if (along(x, OdGeVector3d::kXAxis) && along(y, OdGeVector3d::kZAxis) && along(z, OdGeVector3d::kYAxis))
    kind = CutType::kFront;
  if (along(x, OdGeVector3d::kYAxis) && along(y, OdGeVector3d::kZAxis) && along(z, OdGeVector3d::kXAxis))
    kind = CutType::kSide;

  {
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(u"YLRCTMPCUT", kind), kOdRxObjAttach);
    cut->setCoordSystem(r[0], x, y, z);
    UnitsAndInputs units;
    cut->setCutDepth(units.getUnitFactor());
    OdDbObjectId id;
    const int appended = AppendEntityToSpace(cut.get(), id, u"*Model_Space", 1);
    if (appended != kAppendOk) return static_cast<Orva::ErrorStatus>(appended);
    // The id is handed out only once the cut is in the drawing, so an earlier failure leaves the
    // caller's id untouched.
    newCut = id;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> made(newCut, OdDb::kForWrite);
  const auto opened = static_cast<Orva::ErrorStatus>(made.openStatus());
  if (opened != eOk) return opened;
  made.object()->setFormworkId(objectId());

  const OdGeMatrix3d toCut = intoFrame(r[0], x, y, z);
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  outline->setNormal(OdGeVector3d::kZAxis);
  outline->setClosed(true);
  for (unsigned int k = 0; k < 4; ++k) {
    // The vertices are set in the cut's own x and y, because a polyline stores flat points; the
    // whole outline is then turned into place.
    const OdGePoint3d local = OdGePoint3d(r[k]).transformBy(toCut);
    outline->addVertexAt(k, OdGePoint2d(local.x, local.y), 0.0, -1.0, -1.0);
  }
  outline->transformBy(inverseOf(toCut));
  OdDbObjectId outlineId;
  if (AppendEntityToSpace(outline.get(), outlineId, u"*Model_Space", 1) == kAppendOk) {
    outline.release();
    OdArray<OdDbObjectId> ids;
    ids.append(outlineId);
    made.object()->appendEntity(ids, true);
  }
  if (!hidden) {
    OdString name;
    GetTextById(name, kNewCutName);
    if (!name.isEmpty()) made.object()->setName(name.c_str());
  }
  // The cut's own visibility has to be noted before the next line overwrites it with the
  // element's.
  if (visibility() == OdDb::kInvisible) m_savedVisibilities.append(made.object()->visibility());
  made.object()->setVisibility(visibility(), true);
  return opened;
}
