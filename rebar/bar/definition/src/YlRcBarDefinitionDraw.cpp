// Drawing a bar: a round tube of the bar's diameter along its solved axis, as lines along its surface
// (plain view) or as polygon meshes (hidden and shaded view), one selection marker per segment. Also the
// listing of a mark and the 2D visibility of its bar cuts.
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "BarListing.h"
#include "ArcGeometry.h"
#include "BarUnits.h"
#include "DbDatabase.h"
#include "DefinitionInternal.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "GiGeometry.h"
#include "OvGe.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcDraw.h"

using bardef::classNamed;
using bardef::workingDatabase;

namespace {

constexpr int kHiddenIsolines = 8;
constexpr int kArcColumns = 16;

bool finitePoint(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool isKindOfNamed(const OdRxObject* object, const OdChar* className) {
  OdRxClass* cls = classNamed(className);
  return cls && object->isKindOf(cls);
}

// The definition frame into the drawing: scaled about the origin by the scale in drawing units, then
// carried onto the point and the axes.
OdGeMatrix3d placementMatrix(const OdGePoint3d& point, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                             const OdGeVector3d& zAxis, double scale) {
  const OdGeMatrix3d align = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                         OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, point, xAxis,
                                                         yAxis, zAxis);
  return align * OdGeMatrix3d::scaling(scale * UnitScaleFactor(true), OdGePoint3d::kOrigin);
}

// An odd number of clearly negative entries in the rotation part turns the faces inside out.
bool mirrors(const OdGeMatrix3d& m) {
  int negatives = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.entry[r][c] < 0.0 && std::fabs(m.entry[r][c]) > 1e-10) ++negatives;
  return negatives % 2 == 1;
}

const OdGePoint3dArray* ringOf(const YlRcBarVertex* v) { return v->sectionPoints; }
int ringSize(const YlRcBarVertex* v) { return v->sectionPoints ? static_cast<int>(v->sectionPoints->size()) : 0; }

void takeNextMarker(YlRcDraw* draw, int* counter) {
  draw->subEntityTraits().setSelectionMarker(*counter);
  ++*counter;
}

}  // namespace

// ---- entries

Orva::ErrorStatus YlRcBarDefinition::barDraw(OdGiWorldDraw* context, OdGePoint3d point, OdGeVector3d xAxis,
                                             OdGeVector3d yAxis, OdGeVector3d zAxis, int* counter, int subItem,
                                             double scale) {
  // A spring outside a drawing draws nothing; the class lookup only for such a definition.
  if (objectId().isNull() && isKindOfNamed(this, u"YlRcBarDefinitionSpring")) return 0;
  YlRcDraw draw(context);
  return barDraw(&draw, point, xAxis, yAxis, zAxis, counter, subItem, scale);
}

Orva::ErrorStatus YlRcBarDefinition::barDraw(OdGiViewportDraw* context, OdGePoint3d point, OdGeVector3d xAxis,
                                             OdGeVector3d yAxis, OdGeVector3d zAxis, int* counter, int subItem,
                                             double scale) {
  // A spring outside a drawing draws nothing; the class lookup only for such a definition.
  if (objectId().isNull() && isKindOfNamed(this, u"YlRcBarDefinitionSpring")) return 0;
  YlRcDraw draw(context);
  return barDraw(&draw, point, xAxis, yAxis, zAxis, counter, subItem, scale);
}

Orva::ErrorStatus YlRcBarDefinition::barDraw(YlRcDraw* draw, OdGePoint3d point, OdGeVector3d xAxis,
                                             OdGeVector3d yAxis, OdGeVector3d zAxis, int* counter, int subItem,
                                             double scale) {
  for (OdGeVector3d* axis : {&xAxis, &yAxis, &zAxis})
    if (!axis->isZeroLength()) axis->normalize(OdGeContext::gTol);
  if (!vertices || vertices->length() == 0) return 353;
  // The rings follow the drawing's isoline setting; a definition read from a file has none yet.
  if (OdDbDatabase* db = workingDatabase()) {
    const int32_t isolines = db->getISOLINES();
    if (isolines != nrIsolines) {
      nrIsolines = isolines;
      solveBar(true, false);
    }
  }
  if (!vertices->getAt(0)->sectionPoints) solveBar(true, false);
  OdGeMatrix3d placement = placementMatrix(point, xAxis, yAxis, zAxis, scale);
  return barDraw(draw, counter, &placement, subItem);
}

Orva::ErrorStatus YlRcBarDefinition::barDraw(YlRcDraw* draw, int* counter, OdGeMatrix3d* placement, int subItem) {
  OdGePoint3d origin;
  OdGeVector3d axes[3];
  placement->getCoordSystem(origin, axes[0], axes[1], axes[2]);
  OdGePoint3d location, target;
  draw->getCameraLocation(location);
  draw->getCameraTarget(target);
  const OdGeVector3d viewDirection = location - target;
  const OdGiRegenType regen = draw->regenType();
  const bool plainView = regen != kOdGiHideOrShadeCommand && regen != kOdGiRenderCommand;
  // Seen along one of the placement's axes, two isolines give the outline; without a camera (world
  // draw) the view is general.
  bool generalView = true;
  if (plainView && !viewDirection.isZeroLength())
    for (const OdGeVector3d& axis : axes)
      if (!axis.isZeroLength() && viewDirection.isParallelTo(axis)) generalView = false;
  if (!barFreeLengthItem && !freeLengthItem)
    return plainView ? drawPlainView(draw, placement, viewDirection, generalView, counter)
                     : drawHideOrShadeView(draw, placement, counter);
  // One bar of a free-length mark: drawn from a working copy, the stored mark untouched.
  std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(new YlRcBarDefinition(*this),
                                                                        [](YlRcBarDefinition* d) { delete d; });
  return copy->barDrawRow(draw, placement, viewDirection, generalView, counter, subItem, plainView, 1.0);
}

Orva::ErrorStatus YlRcBarDefinition::barDrawRow(YlRcDraw* draw, OdGeMatrix3d* placement, OdGeVector3d,
                                                bool, int* counter, int subItem, bool, double) {
  // The sub-item's own geometry: a plain definition with its offsets applied, solved.
  std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(subItemCopy(subItem),
                                                                        [](YlRcBarDefinition* d) { delete d; });
  if (!copy) return 353;
  copy->barDraw(draw, counter, placement, subItem);
  return 0;
}

// ---- plain view

Orva::ErrorStatus YlRcBarDefinition::drawPlainView(YlRcDraw* draw, OdGeMatrix3d* placement,
                                                   OdGeVector3d viewDirection, bool generalView, int* counter) {
  const OdGeMatrix3d& m = *placement;
  const int n = vertices->length();
  const int isolines = getNrIsolines();
  const int step = generalView ? 1 : isolines / 2;
  const bool spring = isKindOfNamed(this, u"YlRcBarDefinitionSpring");
  const double radius = barDiameter / 2.0;
  auto vx = [&](int i) { return vertices->getAt(i); };
  // Ring point k of a vertex in the drawing; an empty ring gives the origin.
  auto ringPoint = [&](int i, int k) {
    const OdGePoint3dArray* ring = ringOf(vx(i));
    return (ring && k < static_cast<int>(ring->size())) ? m * (*ring)[k] : OdGePoint3d::kOrigin;
  };
  for (int i = 0; i < n; ++i) {
    const YlRcBarVertex* v = vx(i);
    const bool arc = v->arcStart && i + 2 < n;
    if (i < n - 1) {
      takeNextMarker(draw, counter);
      if (ringSize(v) == 0 || !finitePoint(v->point) || !finitePoint(v->axisPoint)) continue;
      int start = 0;
      if (!generalView) {
        if (ringSize(vx(i + 1)) == 0 || step == 0) continue;
        // Isoline 0 hiding the one half a turn on: draw the quarter and three quarter lines instead.
        const OdGeLine3d sight(ringPoint(i, 0), viewDirection);
        const OdGeLine3d opposite(ringPoint(i, step), ringPoint(i + 1, step));
        OdGePoint3d meet;
        if (sight.intersectWith(opposite, meet)) start = step / 2;
      }
      for (int k = start; k < isolines; k += step) {
        if (arc) {
          draw->circularArc(ringPoint(i, k), ringPoint(i + 1, k), ringPoint(i + 2, k));
        } else {
          const OdGePoint3d line[2] = {ringPoint(i, k), ringPoint(i + 1, k)};
          draw->polyline(2, line);
        }
      }
    }
    const bool corner = !spring && i > 0 && (i < n - 1 || tempCloseStatus >= 0);
    if (corner) {
      drawCornerMark(draw, m, i, radius);
    } else if (tempCloseStatus < -1) {
      const OdGeVector3d normal = OdGeVector3d(v->tangentAxis).transformBy(m);
      draw->circle(m * v->axisPoint, radius * m.scale(), normal);
    }
    if (v->arcStart && i + 1 < n) {
      const YlRcBarVertex* middle = vx(i + 1);
      draw->circle(m * middle->axisPoint, radius * m.scale(), OdGeVector3d(middle->tangentAxis).transformBy(m));
      ++i;
    }
  }
  return 0;
}

namespace {

bool sameBits(const OdGePoint3d& a, const OdGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool sameBits(const OdGeVector3d& a, const OdGeVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A corner mark's octagon in the definition's own coordinates, with everything it was worked out from: the
// projection and the two intersections it takes are the same for every bar of the mark, so each draw only
// places the points. The inputs are compared as they stand, so a solve or an edit that moves any of them
// (whatever the stamp says) works the mark out again.
struct CornerMark {
  OdGePoint3d centre, before, arcFrom;
  bool afterArc = false;
  OdGeVector3d tangentAxis, sectionAxis, thirdAxis;
  double radius = 0.0;
  bool known = false, drawn = false;
  OdGePoint3d points[9];

  bool sameInputs(const CornerMark& o) const {
    return known && o.afterArc == afterArc && radius == o.radius && sameBits(centre, o.centre) &&
           sameBits(before, o.before) && (!afterArc || sameBits(arcFrom, o.arcFrom)) &&
           sameBits(tangentAxis, o.tangentAxis) && sameBits(sectionAxis, o.sectionAxis) &&
           sameBits(thirdAxis, o.thirdAxis);
  }
};

// The marks of each definition drawn, by vertex; a definition that goes takes its marks along. Kept for
// the process (never destroyed, so that definitions freed at its end still find it).
struct CornerMarks {
  std::mutex lock;
  std::unordered_map<const void*, std::vector<CornerMark>> of;
};
CornerMarks& cornerMarks() {
  static CornerMarks* marks = new CornerMarks;
  return *marks;
}

// The octagon of a corner mark in the definition's coordinates; false when the corner has none.
bool cornerOctagon(const CornerMark& corner, OdGePoint3d points[9]) {
  const OdGePoint3d centre = corner.centre;
  const double radius = corner.radius;
  OdGeVector3d tangent = centre - corner.before;
  if (corner.afterArc) {
    const OdGeCircArc3d arc(corner.arcFrom, corner.before, centre);
    OdGeVector3d outward;
    if (ArcOutwardTangent(arc, centre, outward) == eOk) tangent = outward;
  }
  if (tangent.isZeroLength() || corner.tangentAxis.isZeroLength()) return false;
  // The bar's circle seen along the tangent on the vertex's section plane: an ellipse.
  const OdGePlane section(centre, corner.tangentAxis);
  if (OdGeLine3d(centre, tangent).isParallelTo(section)) return false;
  const OvGeCircArc3d circle(centre, tangent, radius);
  std::unique_ptr<OdGeEntity3d> projected(circle.project(section, tangent));
  if (!projected || !projected->isKindOf(OdGe::kEllipArc3d)) return false;
  const OdGeEllipArc3d& ellipse = static_cast<const OdGeEllipArc3d&>(*projected);
  const OdGeVector3d perp = corner.sectionAxis.isZeroLength() ? corner.sectionAxis : corner.sectionAxis.normal();
  const OdGeVector3d normal = corner.thirdAxis.isZeroLength() ? corner.thirdAxis : corner.thirdAxis.normal();
  if (perp.isZeroLength() || normal.isZeroLength()) return false;
  int count = 0;
  OdGePoint3d p1, p2;
  if (!ellipse.intersectWith(OdGeLine3d(centre, perp), count, p1, p2) || count != 2) return false;
  const double a = centre.distanceTo(p1);
  if (!ellipse.intersectWith(OdGeLine3d(centre, normal), count, p1, p2) || count != 2) return false;
  const double b = centre.distanceTo(p1);
  if (!(a > 0.0) || !(b > 0.0)) return false;
  // An octagon through the ends of both axes and the points at half the minor axis.
  std::vector<OdGePoint2d> quadrant;
  for (double y = 0.0; y < b + b / (8 / 2); y += b / (8 / 4))
    quadrant.emplace_back(std::sqrt(a * a * std::fabs(1.0 - y * y / (b * b))), y);
  if (quadrant.size() != 3) return false;
  const OdGePoint2d local[9] = {{quadrant[0].x, 0.0},          {quadrant[1].x, quadrant[1].y},
                                {quadrant[2].x, quadrant[2].y}, {-quadrant[1].x, quadrant[1].y},
                                {-quadrant[0].x, 0.0},          {-quadrant[1].x, -quadrant[1].y},
                                {quadrant[2].x, -quadrant[2].y}, {quadrant[1].x, -quadrant[1].y},
                                {quadrant[0].x, 0.0}};
  for (int k = 0; k < 9; ++k) points[k] = centre + perp * local[k].x + normal * local[k].y;
  return true;
}

}  // namespace

void bardef::forgetDrawing(const void* definition) {
  CornerMarks& marks = cornerMarks();
  std::lock_guard<std::mutex> hold(marks.lock);
  marks.of.erase(definition);
}

void YlRcBarDefinition::drawCornerMark(YlRcDraw* draw, const OdGeMatrix3d& m, int i, double radius) const {
  const YlRcBarVertex* v = vertices->getAt(i);
  CornerMark now;
  now.centre = v->axisPoint;
  now.before = vertices->getAt(i - 1)->axisPoint;
  now.afterArc = i > 1 && vertices->getAt(i - 2)->arcStart;
  if (now.afterArc) now.arcFrom = vertices->getAt(i - 2)->axisPoint;
  now.tangentAxis = v->tangentAxis;
  now.sectionAxis = v->sectionAxis;
  now.thirdAxis = v->thirdAxis;
  now.radius = radius;
  CornerMarks& marks = cornerMarks();
  {
    std::lock_guard<std::mutex> hold(marks.lock);
    auto found = marks.of.find(this);
    if (found != marks.of.end() && static_cast<size_t>(i) < found->second.size() &&
        found->second[static_cast<size_t>(i)].sameInputs(now))
      now = found->second[static_cast<size_t>(i)];
  }
  if (!now.known) {
    now.drawn = cornerOctagon(now, now.points);
    now.known = true;
    std::lock_guard<std::mutex> hold(marks.lock);
    std::vector<CornerMark>& kept = marks.of[this];
    if (kept.size() <= static_cast<size_t>(i)) kept.resize(static_cast<size_t>(i) + 1);
    kept[static_cast<size_t>(i)] = now;
  }
  if (!now.drawn) return;
  OdGePoint3d octagon[9];
  for (int k = 0; k < 9; ++k) octagon[k] = m * now.points[k];
  draw->polyline(9, octagon);
}

// ---- hidden and shaded view

Orva::ErrorStatus YlRcBarDefinition::drawHideOrShadeView(YlRcDraw* draw, OdGeMatrix3d* placement, int* counter) {
  const OdGeMatrix3d& m = *placement;
  const bool mirrored = mirrors(m);
  const bool render = draw->regenType() == kOdGiRenderCommand;
  const int n = vertices->length();
  nrIsolines = kHiddenIsolines;
  solveBar(true, false);
  auto vx = [&](int i) { return vertices->getAt(i); };
  auto fullRing = [&](int i) { return ringSize(vx(i)) >= kHiddenIsolines; };
  for (int q = 0; q < n - 1; ++q) {
    takeNextMarker(draw, counter);
    if (vx(q)->arcStart && q + 2 < n) {
      if (fullRing(q) && fullRing(q + 1) && fullRing(q + 2)) {
        // Eight arcs along the tube, 16 samples each; the first again closes it.
        constexpr int rows = kHiddenIsolines + 1;
        std::vector<OdGePoint3d> points;
        points.reserve(rows * kArcColumns);
        for (int l = 0; l < kHiddenIsolines; ++l) {
          const OdGeCircArc3d arc((*ringOf(vx(q)))[l], (*ringOf(vx(q + 1)))[l], (*ringOf(vx(q + 2)))[l]);
          OdGePoint3dArray samples;
          arc.getSamplePoints(kArcColumns, samples);
          for (int c = 0; c < kArcColumns; ++c)
            points.push_back(c < static_cast<int>(samples.size()) ? m * samples[c] : m * samples.last());
        }
        points.insert(points.end(), points.begin(), points.begin() + kArcColumns);
        std::vector<OdGeVector3d> normals;
        OdGiVertexData vertexData;
        if (render) {
          auto P = [&](int r, int c) { return points[((r + kHiddenIsolines) % kHiddenIsolines) * kArcColumns + c]; };
          for (int r = 0; r < kHiddenIsolines; ++r) {
            for (int c = 0; c < kArcColumns; ++c) {
              const OdGeVector3d A = P(r, c) - P(r - 1, c);
              const OdGeVector3d B = P(r, c) - P(r + 1, c);
              const bool last = c == kArcColumns - 1;
              const OdGeVector3d C = P(r, c) - P(r, last ? c - 1 : c + 1);
              OdGeVector3d N = C.crossProduct(A) + B.crossProduct(C);
              if (last) N = -N;
              if (mirrored) N = -N;
              normals.push_back(-N);
            }
          }
          normals.insert(normals.end(), normals.begin(), normals.begin() + kArcColumns);
          vertexData.setNormals(normals.data());
        }
        draw->mesh(rows, kArcColumns, points.data(), nullptr, nullptr, render ? &vertexData : nullptr);
      }
      ++q;
      continue;
    }
    if (!fullRing(q) || !fullRing(q + 1)) continue;
    // Two rings closed on their first point.
    constexpr int columns = kHiddenIsolines + 1;
    const OdGePoint3dArray& first = *ringOf(vx(q));
    const OdGePoint3dArray& second = *ringOf(vx(q + 1));
    OdGePoint3d points[2 * columns];
    for (int c = 0; c < columns; ++c) {
      points[c] = m * first[c % kHiddenIsolines];
      points[columns + c] = m * second[c % kHiddenIsolines];
    }
    OdGeVector3d normals[2 * columns];
    OdGiVertexData vertexData;
    if (render) {
      auto P = [&](int i) { return first[(i + kHiddenIsolines) % kHiddenIsolines]; };
      for (int i = 0; i < kHiddenIsolines; ++i) {
        const OdGeVector3d A = P(i) - P(i - 1);
        const OdGeVector3d B = P(i) - P(i + 1);
        const OdGeVector3d M = P(i) - second[i];
        OdGeVector3d N = (M.crossProduct(A) + B.crossProduct(M)).transformBy(m);
        if (mirrored) N = -N;
        normals[i] = normals[columns + i] = N;
      }
      normals[kHiddenIsolines] = normals[columns + kHiddenIsolines] = normals[0];
      vertexData.setNormals(normals);
    }
    draw->mesh(2, columns, points, nullptr, nullptr, render ? &vertexData : nullptr);
  }
  // End caps under the last segment's marker, open and closed bars alike.
  for (int i : {0, n - 1}) {
    if (n < 1 || !fullRing(i)) continue;
    OdGePoint3d cap[kHiddenIsolines];
    for (int k = 0; k < kHiddenIsolines; ++k) cap[k] = m * (*ringOf(vx(i)))[k];
    draw->polygon(kHiddenIsolines, cap);
  }
  return 0;
}

// ---- listing

void YlRcBarDefinition::listBar() const {
  assertReadEnabled();
  const bool free = barFreeLengthItem || freeLengthItem;
  ovPrintf(u"\n----------------------------- YlRcBarDefinition -----------------------------");
  ovPrintf(u"\n\t\thandle - %s", getDbHandle().ascii().c_str());
  PrintBarListing(nrItem, free, free ? u"Slant Bar - Variable Length" : u"Slant Bar", name, barDiameter,
                  getLength(true, true, false, 0));
}

void PrintBarListing(const OdChar* item, bool free, const OdChar* type, const OdChar* name, double diameter,
                     double length) {
  const char16_t* format = free ? u"\n%14s Item : %s.X     Type : %s     Name : %s\n%14s Diameter : %.4f     Length : %.4f\n"
                                : u"\n%14s Item : %s     Type : %s     Name : %s\n%14s Diameter : %.4f     Length : %.4f\n";
  // A negative length (a free-length mark with nothing placed) is no length: it stays as it is.
  const double units = UnitScaleFactor(true);
  ovPrintf(format, u"", item ? item : u"", type ? type : u"", name ? name : u"", u"", diameter * units,
           length < 0.0 ? length : length * units);
}

// ---- 2D visibility

void YlRcBarDefinition::set2DVisibility(OdDb::Visibility visibility) {
  assertWriteEnabled();
  if (visibility == OdDb::kInvisible && visibility2D)
    visibility2D = false;
  else if (visibility == OdDb::kVisible && !visibility2D)
    visibility2D = true;
  else
    return;
  if (!formworkCutIds || formworkCutIds->isEmpty()) return;
  OdArray<OdDbObjectId> views;
  for (const OdDbObjectId& cutId : *formworkCutIds)
    for (const OdDbObjectId& viewId : bardef::formworkCutViews(cutId))
      if (!views.contains(viewId)) views.append(viewId);
  setBarCutsVisibility(views, visibility);
}

OdArray<OdDbObjectId> bardef::formworkCutViews(const OdDbObjectId& formworkCutId) {
  OdArray<OdDbObjectId> views;
  if (!YlRcFormworkCut::desc() || !YlRcFormwork::desc()) return views;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return views;
  PvReoDbObjectPointer<YlRcFormwork> formwork(cut.object()->getFormworkId(), OdDb::kForRead);
  if (formwork.openStatus() == eOk) formwork.object()->getCutViews(views);
  return views;
}

void YlRcBarDefinition::setBarCutsVisibility(const OdArray<OdDbObjectId>& cutViewIds,
                                             OdDb::Visibility visibility) const {
  if (!YlRcCutView::desc() || !YlRcBarCut::desc()) return;
  for (const OdDbObjectId& viewId : cutViewIds) {
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> cutIds;
    view.object()->getBarCutsId(cutIds);
    for (const OdDbObjectId& cutId : cutIds) {
      PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk || cut.object()->getDefId() != objectId()) continue;
      try {
        cut.object()->upgradeOpen();
        cut.object()->setVisibility(visibility, true);
      } catch (const OdError&) {
        // A cut that cannot be written is left as it is.
      }
    }
  }
}
