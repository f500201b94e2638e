/*
 * Fills closed contours with parallel rows of bars and can draw them as previews.
 * LayBarsInContours turns the contours until they lie level with the bars along X, lets
 * DistributeRows space the rows over their common height, and has rowPoints cut each row with the
 * contours. The sorted cuts are taken in pairs as bar ends, and those ends are turned back to the
 * drawing's position. The contours themselves are transformed for this, so the row helpers rely on
 * being called between the two turns.
 */
#include "BarContourLayout.h"

#include <cmath>
#include <vector>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OvEd.h"
#include "TZDataBar.h"
#include "UnitsAndInputs.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const OdGeTol kTight(1e-10, 1e-10);

OdGePoint3d basePoint(const OdDbEntity* contour) {
  if (const OdDbCircle* circle = OdDbCircle::cast(contour).get()) return circle->center();
  OdGePoint3d p;
  OdDbPolyline::cast(contour)->getPointAt(0, p);
  return p;
}

OdGeVector3d normalOf(const OdDbEntity* contour) {
  if (const OdDbCircle* circle = OdDbCircle::cast(contour).get()) return circle->normal();
  return OdDbPolyline::cast(contour)->normal();
}

// Returns the number of points for the first pair that meets, not a total over all pairs.
int intersectContours(const std::vector<OdDbEntityPtr>& contours) {
  if (contours.empty()) return 0;
  const OdGePlane flat(basePoint(contours[0].get()), OdGeVector3d::kZAxis);
  for (size_t i = 0; i < contours.size(); ++i)
    for (size_t j = i + 1; j < contours.size(); ++j) {
      OdGePoint3dArray points;
      contours[i]->intersectWith(contours[j].get(), OdDb::kOnBothOperands, flat, points);
      if (!points.isEmpty()) return static_cast<int>(points.length());
    }
  return 0;
}

// Counts the crossings of a ray from the point: an odd count means inside. One ray may pass
// through a vertex or graze an edge and miscount, so it is turned by 5.4 degrees at a time until
// four in a row agree. The 67 tries make about a full circle, after which the last answer stands.
// A contour that is no polyline, a circle included, gives 0.
int insidePolyline(double reach, const OdGePoint3d& point, const OdDbEntity* contour) {
  const OdDbPolyline* polyline = OdDbPolyline::cast(contour).get();
  const OdGePlane flat;  // the horizontal plane through the origin
  int verdict = 0, agreeing = 0;
  // LayBarsInContours passes the longer side of the box round the contours; twice that exceeds the
  // box's diagonal, so a ray from inside ends outside.
  OdGeVector3d ray(0.0, -2.0 * reach, 0.0);
  for (int i = 0; i < 67 && agreeing < 4; ++i) {
    int hits = 0;
    if (polyline) {
      OdDbLinePtr line = CreateLine(point, point + ray);
      OdGePoint3dArray points;
      line->intersectWith(polyline, OdDb::kOnBothOperands, flat, points);
      hits = static_cast<int>(points.length());
    }
    const int here = hits % 2;
    agreeing = (i > 0 && here == verdict) ? agreeing + 1 : 1;
    verdict = here;
    ray.rotateBy(0.03 * kPi, OdGeVector3d::kZAxis);
  }
  return verdict;
}

// Whether P lies well inside a straight segment of a polyline in the drawing plane that is not level with
// the row: a small circle about P meets that segment once above and once below the row.
bool insideSlopedLine(const OdDbPolyline* polyline, const OdGeVector3d& normal, const OdGePoint3d& p) {
  // With the normal straight up the polyline's 2D vertices are plain drawing coordinates and can
  // be compared with p directly.
  if (!polyline || normal.x != 0 || normal.y != 0 || !(normal.z > 0)) return false;
  constexpr double kClear = 1e-3, kOnLine = 1e-7, kLevel = 1e-3;
  const unsigned int n = polyline->numVerts();
  const unsigned int segments = polyline->isClosed() ? n : (n ? n - 1 : 0);
  const OdGePoint2d at(p.x, p.y);
  for (unsigned int i = 0; i < segments; ++i) {
    if (polyline->segType(i) != OdDbPolyline::kLine) continue;
    OdGePoint2d a, b;
    polyline->getPointAt(i, a);
    polyline->getPointAt(i + 1 < n ? i + 1 : 0, b);
    OdGeVector2d u = b - a;
    const double length = u.length();
    if (length <= 2 * kClear) continue;
    u /= length;
    const OdGeVector2d w = at - a;
    const double along = w.dotProduct(u);
    // Keeping 1e-3 from both ends, ten times the 1e-4 of the probe circle, stops that circle from
    // reaching past the segment.
    if (std::fabs(w.crossProduct(u)) > kOnLine || along <= kClear || along >= length - kClear) continue;
    return std::fabs(u.y) > kLevel;
  }
  return false;
}

// How the contour runs at P: 1 it touches the row and turns back, 0 it crosses, -1 it runs along the row.
// The contour comes with its normal and, when it is one, as a polyline: a row asks this of every point.
int localTest(const OdDbEntity* contour, const OdDbPolyline* polyline, OdGeVector3d n, const OdGePoint3d& p,
              const OdGePlane& flat) {
  if (std::fabs(n.x) < 1e-6) n.x = 0;
  if (std::fabs(n.y) < 1e-6) n.y = 0;
  if (std::fabs(n.z) < 1e-6) n.z = 0;
  if (n.isZeroLength()) return 0;
  // The probe below would find two points on opposite sides of the row.
  if (insideSlopedLine(polyline, n, p)) return 0;
  // The circle's cuts show in which directions the contour leaves p. A tip with both sides rising
  // gives two positive y values and returns 1; one side up and one down returns 0; a side level
  // with the row returns -1.
  OdDbCirclePtr probe = CreateCircle(p, n, 1e-4);
  OdGePoint3dArray hits;
  probe->intersectWith(contour, OdDb::kOnBothOperands, flat, hits);
  if (hits.isEmpty() || hits.length() > 2) return 0;
  double y[2] = {0, 0};
  for (unsigned int i = 0; i < hits.length(); ++i) {
    OdGeVector3d d(hits[i].x - p.x, hits[i].y - p.y, 0.0);
    if (d.isZeroLength(kTight)) continue;
    d.normalize();
    if (std::fabs(d.y) < 1e-4) d.y = 0;
    y[i] = d.y;
  }
  if (hits.length() == 1) return std::fabs(y[0]) < 1e-10 ? -1 : 0;
  if (std::fabs(y[0]) < 1e-10 || std::fabs(y[1]) < 1e-10) return -1;
  return (y[0] > 0) == (y[1] > 0) ? 1 : 0;
}

// A polyline's vertices in the drawing plane (z dropped), read once for every row.
std::vector<OdGePoint3d> flatVertices(const OdDbPolyline* polyline) {
  std::vector<OdGePoint3d> vertices;
  if (!polyline) return vertices;
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    OdGePoint3d v;
    polyline->getPointAt(i, v);
    v.z = 0.0;
    vertices.push_back(v);
  }
  return vertices;
}

bool isPolylineVertex(const std::vector<OdGePoint3d>& vertices, const OdGePoint3d& p) {
  const OdGePoint3d flatP(p.x, p.y, 0.0);
  for (const OdGePoint3d& v : vertices)
    if (v.isEqualTo(flatP)) return true;
  return false;
}

bool hasArcSegment(const OdDbPolyline* polyline) {
  if (!polyline) return false;
  const unsigned int n = polyline->numVerts();
  const unsigned int segments = polyline->isClosed() ? n : (n ? n - 1 : 0);
  for (unsigned int i = 0; i < segments; ++i)
    if (polyline->segType(i) == OdDbPolyline::kArc) return true;
  return false;
}

bool onArcSegment(const OdDbPolyline* polyline, const OdGePoint3d& p) {
  const unsigned int n = polyline->numVerts();
  const unsigned int segments = polyline->isClosed() ? n : (n ? n - 1 : 0);
  const OdGeTol near(1e-6);
  for (unsigned int i = 0; i < segments; ++i) {
    if (polyline->segType(i) != OdDbPolyline::kArc) continue;
    OdGeCircArc3d arc;
    polyline->getArcSegAt(i, arc);
    OdGePoint3d flatP = p;
    flatP.z = arc.center().z;
    if (arc.isOn(flatP, near)) return true;
  }
  return false;
}

// A cut at which the contour runs along the row, with the index of that contour.
struct AlongPoint {
  OdGePoint3d point;
  size_t contour;
};

int alongIndex(const std::vector<AlongPoint>& along, const OdGePoint3d& p) {
  for (size_t i = 0; i < along.size(); ++i)
    if (along[i].point.isEqualTo(p)) return static_cast<int>(i);
  return -1;
}

// The points where one row meets the contours, sorted along the row, with the stretches that run along
// a contour settled. vertices: each contour's flatVertices; arcs: whether it has an arc segment.
OdGePoint3dArray rowPoints(const std::vector<OdDbEntityPtr>& contours,
                           const std::vector<std::vector<OdGePoint3d>>& vertices, const std::vector<char>& arcs,
                           const OdDbLine* scan, double reach) {
  const OdGePlane flat(scan->startPoint(), OdGeVector3d::kZAxis);
  const double z = scan->startPoint().z;
  std::vector<OdGePoint3d> recorded;
  std::vector<AlongPoint> along;
  for (size_t c = 0; c < contours.size(); ++c) {
    const OdDbEntity* contour = contours[c].get();
    const OdDbCircle* circle = OdDbCircle::cast(contour).get();
    const OdDbPolyline* polyline = circle ? nullptr : OdDbPolyline::cast(contour).get();
    const OdGeVector3d normal = circle ? circle->normal() : polyline ? polyline->normal() : OdGeVector3d();
    OdGePoint3dArray raw;
    contour->intersectWith(scan, OdDb::kOnBothOperands, flat, raw);
    std::vector<OdGePoint3d> hits;
    for (OdGePoint3d p : raw) {
      p.z = z;
      bool repeated = false;
      // A row through a vertex can be reported once for each adjoining segment; counting both
      // would upset the pairing.
      for (const OdGePoint3d& q : hits) repeated = repeated || q.distanceTo(p) < 1e-5;
      if (!repeated) hits.push_back(p);
    }
    for (const OdGePoint3d& p : hits) {
      if (circle) {
        recorded.push_back(p);
        // The doubled point makes a pair of zero length, which yields no bar and leaves the
        // pairing of the other points intact.
        if (std::fabs(p.x - circle->center().x) < 1e-6) recorded.push_back(p);  // touches at its top or bottom
        continue;
      }
      // arcs[c] is set only for polylines, so onArcSegment never gets a null one.
      if (arcs[c] && !isPolylineVertex(vertices[c], p) && onArcSegment(polyline, p)) {
        recorded.push_back(p);
        continue;
      }
      switch (localTest(contour, polyline, normal, p, flat)) {
        case 1:
          recorded.push_back(p);
          recorded.push_back(p);
          break;
        case -1:
          recorded.push_back(p);
          along.push_back({p, c});
          break;
        default:
          recorded.push_back(p);
      }
    }
  }
  // By x, the earlier first among equals.
  OdGePoint3dArray sorted;
  std::vector<bool> taken(recorded.size(), false);
  for (size_t k = 0; k < recorded.size(); ++k) {
    size_t best = recorded.size();
    for (size_t i = 0; i < recorded.size(); ++i)
      if (!taken[i] && (best == recorded.size() || recorded[i].x < recorded[best].x)) best = i;
    taken[best] = true;
    sorted.append(recorded[best]);
  }
  if (along.empty()) return sorted;

  OdGePoint3dArray rebuilt;
  const unsigned int n = sorted.length();
  for (unsigned int j = 0; j < n; ++j) {
    const OdGePoint3d& p0 = sorted[j];
    const int index0 = alongIndex(along, p0);
    // Stretches along a contour are settled only while nothing has been kept yet, or at the last
    // two points; elsewhere the point is taken as it is.
    if (!(rebuilt.isEmpty() || j + 2 == n) || index0 < 0) {
      rebuilt.append(p0);
      continue;
    }
    if (j + 1 == n) continue;
    const OdGePoint3d& p1 = sorted[j + 1];
    const int index1 = alongIndex(along, p1);
    if (index1 < 0) {
      rebuilt.append(p0);
      continue;
    }
    if (j + 2 < n) {
      const OdGePoint3d& p2 = sorted[j + 2];
      // Take a leading stretch from 0 to 10 followed by a crossing at 20: the middle, 15, tells
      // whether the contour is filled beyond the stretch. If it is, the row becomes 10, 20; if
      // not, both ends of the stretch are dropped.
      const OdGePoint3d mid((p1.x + p2.x) / 2, p2.y, p2.z);
      if (insidePolyline(reach, mid, contours[along[index0].contour].get())) rebuilt.append(p1);
      ++j;
      continue;
    }
    const OdDbEntity* last = contours[along[index1].contour].get();
    const OdGePoint3d mid = p0 + (p1 - p0) / 2;
    const OdDbPolyline* lastPolyline = OdDbPolyline::cast(last).get();
    // A closing stretch is replaced by its near end. In an L shape a row may enter at 0, reach the
    // inner corner at 10 and follow the edge to 20; dropping 20 leaves the bar from 0 to 10. A row
    // that meets nothing but one such edge keeps a single point and gives no bar.
    if (lastPolyline && localTest(last, lastPolyline, lastPolyline->normal(), mid, flat) == -1) {
      rebuilt.append(p0);
      ++j;
    }
  }
  return rebuilt;
}

void transformAll(std::vector<OdDbEntityPtr>& contours, const OdGeMatrix3d& m) {
  for (OdDbEntityPtr& c : contours) c->transformBy(m);
}

}  // namespace

// firstDistance leads to the first row, secondDistance is the first and last interval, spacing the
// ones between. For width 1000, edge distance 50 and spacing 200 there are 4.5 spacings to fill:
// mode 0 gives 5 intervals of 180, mode 1 keeps 4 of 200 and centres them with 100 at each side,
// mode 2 makes 5 with 150 at both ends and 200 between. Mode 3 starts from the number of rows: 5
// rows give 4 intervals of 225.
RowDistribution DistributeRows(double width, double edgeDistance, double spacing, double count, int mode) {
  RowDistribution d = {0, 0, 0, 0};
  const double f = width - 2 * edgeDistance;
  if (mode == 3) {
    const double k = std::trunc(count) - 1;
    // Written this way round so that a count that is not a number is turned away too, leaving all
    // values zero.
    if (!(k >= 1)) return d;
    d.firstDistance = edgeDistance;
    d.intervalCount = k;
    d.spacing = d.secondDistance = f / k;
    return d;
  }
  if (mode < 0 || mode > 2 || !(spacing > 0)) return d;
  const double r = f / spacing;
  // A remainder of up to a millionth of a spacing counts as rounding noise, and then modes 0 to 2
  // give the same rows.
  const bool fraction = r - std::trunc(r) > 1e-6;
  d.firstDistance = edgeDistance;
  d.spacing = d.secondDistance = spacing;
  d.intervalCount = std::trunc(r);
  if (!fraction) return d;
  switch (mode) {
    case 0:
      d.intervalCount = std::ceil(r);
      d.spacing = d.secondDistance = f / d.intervalCount;
      break;
    case 1:
      d.intervalCount = std::floor(r);
      d.firstDistance = (width - d.intervalCount * spacing) / 2;
      break;
    case 2:
      d.intervalCount = std::floor(r) + 1;
      d.secondDistance = ((f - std::floor(r) * spacing) + spacing) / 2;
      break;
  }
  return d;
}

// A contour that cannot be opened gives 0, the same answer as a point outside.
int IsPointInsidePolyline(double reach, const OdGePoint3d& point, const OdDbObjectId& contour) {
  try {
    OdDbEntityPtr entity = OdDbEntity::cast(contour.openObject(OdDb::kForRead));
    return insidePolyline(reach, point, entity.get());
  } catch (const OdError&) {
    return 0;
  }
}

// Ids that cannot be opened are left out, so 0 can also mean that fewer than two contours were
// compared.
int ContoursIntersect(const OdDbObjectIdArray& ids) {
  std::vector<OdDbEntityPtr> contours;
  for (const OdDbObjectId& id : ids) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
      if (!entity.isNull()) contours.push_back(entity);
    } catch (const OdError&) {
    }
  }
  return intersectContours(contours);
}

// edgeDistance, spacing and barCount go in as wishes and come back as the values used. barEnds and
// previewIds are added to, not cleared; barEnds holds start and end of each bar in turn.
int LayBarsInContours(double& edgeDistance, double cover, double& spacing, double& barCount, double angle, int mode,
                      const OdDbObjectIdArray& contourIds, OdGePoint3dArray& barEnds, double& secondDistance,
                      double& totalLength, OdDbObjectIdArray& previewIds, const OdDbObjectId& layerId,
                      double previewWidth, int drawPreview) {
  // Input that would divide by zero or lay rows without end is refused before anything is touched.
  if ((mode == 3 && !(std::trunc(barCount) >= 2)) || (mode >= 0 && mode <= 2 && !(spacing > 0)))
    return kLayoutRefused;

  // 1. The bar direction in world coordinates.
  sds_point from = {0, 0, 0}, to = {std::cos(angle), std::sin(angle), 0}, a, b;
  // The angle is measured in the current user coordinate system. Both points go through the same
  // conversion, so its origin cancels out when step 4 subtracts them.
  sds_resbuf* ucs = sds_buildlist(RTSHORT, 1, 0);
  sds_resbuf* world = sds_buildlist(RTSHORT, 0, 0);
  sds_trans(from, ucs, world, 0, a);
  sds_trans(to, ucs, world, 0, b);
  sds_relrb(ucs);
  sds_relrb(world);
  OdGePoint3d dir1(a[0], a[1], a[2]), dir2(b[0], b[1], b[2]);

  // 2. The contours, each once.
  std::vector<OdDbEntityPtr> contours;
  OdDbObjectIdArray used;
  for (const OdDbObjectId& id : contourIds) {
    // A contour listed twice would be moved twice by each turn, since every entry is transformed.
    if (id.isNull() || used.contains(id)) continue;
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get();
      if ((polyline && polyline->isClosed() && polyline->numVerts() > 0) || OdDbCircle::cast(entity).get()) {
        contours.push_back(entity);
        used.append(id);
      }
    } catch (const OdError&) {
    }
  }
  if (contours.empty()) return kLayoutNoContour;

  // 3. Into the horizontal plane.
  const OdGeVector3d n = normalOf(contours[0].get());
  const OdGePoint3d base = basePoint(contours[0].get());
  OdGeMatrix3d untilt;
  if (std::fabs(n.x) >= 1e-10 || std::fabs(n.y) >= 1e-10) {
    const OdGeVector3d axis(n.y, -n.x, 0.0);
    // The axis is level and square to n, so the turn brings n upright: for n along (1, 0, 1) the
    // axis points along (0, -1, 0) and the tilt is 45 degrees. A normal pointing down gives a
    // negative tilt and ends along -Z.
    const double tilt = std::fabs(n.z) < 1e-10 ? kPi / 2 : std::atan(std::sqrt(n.x * n.x + n.y * n.y) / n.z);
    const OdGeMatrix3d rotation = OdGeMatrix3d::rotation(tilt, axis, OdGePoint3d::kOrigin);
    const OdGePlane reference(base, n);
    std::vector<OdDbEntityPtr> kept;
    for (OdDbEntityPtr& c : contours) {
      const OdGeVector3d cn = normalOf(c.get());
      // In this tilted case only contours with the first one's normal take part; the rest stay
      // where they are.
      if (!cn.isEqualTo(n)) continue;
      const double distance = reference.signedDistanceTo(basePoint(c.get())) / cn.length();
      c->transformBy(OdGeMatrix3d::translation(-cn.normal() * distance));
      c->transformBy(rotation);
      kept.push_back(c);
    }
    contours.swap(kept);
    dir1.transformBy(rotation);
    dir2.transformBy(rotation);
    untilt = OdGeMatrix3d::rotation(-tilt, axis, OdGePoint3d::kOrigin);
  }

  // 4. Bars along X.
  const OdGeVector3d d = dir2 - dir1;
  // The arctangent ignores which way the direction points: 135 degrees gives a turn of -45, since
  // the bar lies on the same line either way.
  const double turn = std::fabs(d.x) < 1e-10 ? kPi / 2 : std::atan(d.y / d.x);
  transformAll(contours, OdGeMatrix3d::rotation(-turn, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin));
  // The right-hand factor acts first, so the turn about Z is undone before the tilt.
  const OdGeMatrix3d back = untilt * OdGeMatrix3d::rotation(turn, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);

  // 5. Contours may not touch.
  if (intersectContours(contours) > 0) return kLayoutContoursMeet;

  // 6. Extents.
  OdGeExtents3d extents;
  for (const OdDbEntityPtr& c : contours) {
    OdGeExtents3d e;
    if (c->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  OdGeExtents3d first;
  contours[0]->getGeomExtents(first);
  const double z = first.minPoint().z;
  OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  const double reach = std::max(high.x - low.x, high.y - low.y);
  // One unit beyond the box on both sides makes each row begin and end outside the contours, so
  // its first cut is an entry. The height is not widened, because the rows are measured from it.
  low.x -= 1.0;
  high.x += 1.0;

  // 7. The distribution.
  const RowDistribution rows = DistributeRows(high.y - low.y, edgeDistance, spacing, barCount, mode);
  edgeDistance = rows.firstDistance;
  spacing = rows.spacing;
  secondDistance = rows.secondDistance;
  barCount = rows.intervalCount + 1;
  totalLength = 0.0;

  const TZDataBar* settings = CallGetDataBar();
  UnitsAndInputs units;
  const double minLength = settings ? std::fabs(2 * settings->Rounding * units.getUnitFactor()) : 0.0;

  // 8. and 9. Row by row.
  std::vector<std::vector<OdGePoint3d>> vertices;
  std::vector<char> arcs;
  for (const OdDbEntityPtr& c : contours) {
    vertices.push_back(flatVertices(OdDbPolyline::cast(c).get()));
    arcs.push_back(hasArcSegment(OdDbPolyline::cast(c).get()));
  }
  const long long lastRow = static_cast<long long>(rows.intervalCount);
  double y = low.y;
  OdGePoint3dArray bars;
  // One scan line moved from row to row.
  OdDbLinePtr scan = CreateLine(OdGePoint3d(low.x, y, z), OdGePoint3d(high.x, y, z));
  for (long long i = 0; i <= lastRow; ++i) {
    // With the mode 2 example at DistributeRows and low.y at 0, the rows fall at 50, 200, 400,
    // 600, 800 and 950.
    if (i == 0) y += rows.firstDistance;
    else if (i == 1 || i == lastRow) y += rows.secondDistance;
    else y += rows.spacing;
    scan->setStartPoint(OdGePoint3d(low.x, y, z));
    scan->setEndPoint(OdGePoint3d(high.x, y, z));
    const OdGePoint3dArray points = rowPoints(contours, vertices, arcs, scan.get(), reach);
    // Cuts at 0, 30, 40 and 100 give bars from 0 to 30 and from 40 to 100, leaving the opening
    // between them free. An unpaired last point is ignored.
    for (unsigned int k = 0; k + 1 < points.length(); k += 2) {
      OdGePoint3d start = points[k], end = points[k + 1];
      // The bar keeps the cover from both ends: a strip no wider than twice the cover holds none.
      if (start.distanceTo(end) <= 2.0 * cover) continue;
      // The cover can be taken off x alone only while the row still lies along X, so this comes
      // before the turn back.
      start.x += cover;
      end.x -= cover;
      start.transformBy(back);
      end.transformBy(back);
      const double length = start.distanceTo(end);
      if (length <= minLength) continue;
      bars.append(start);
      bars.append(end);
      totalLength += length;
    }
  }
  // bars is kept apart because barEnds may hold ends from earlier calls, which get no preview
  // here.
  barEnds.append(bars);

  // 10. The contours go back (their move onto the common plane stays).
  transformAll(contours, back);
  contours.clear();

  // 11. Previews.
  if (drawPreview == 1) {
    OdGeVector3d normal;
    CurrentUcsNormal(normal);
    for (unsigned int k = 0; k + 1 < bars.length(); k += 2) {
      OdGePoint3dArray ends;
      ends.append(bars[k]);
      ends.append(bars[k + 1]);
      OdDbPolylinePtr preview;
      if (MakePolylineFromPoints(ends, nullptr, normal, preview) != eOk) continue;
      try {
        if (!layerId.isNull()) preview->setLayer(layerId);
      } catch (const OdError&) {
      }
      preview->setConstantWidth(previewWidth);
      OdDbObjectId id;
      if (AppendEntityToSpace(preview.get(), id, u"*Model_Space", 1) == kAppendOk) previewIds.append(id);
    }
    ovedUpdateDisplay();
  }
  return kLayoutDone;
}
