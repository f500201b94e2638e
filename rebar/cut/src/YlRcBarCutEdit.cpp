// Editing through a bar cut: snaps and intersections on what the cut shows in its view, and the grips and
// stretch points of the bar it cuts, seen in the view; moving them edits the bar in the model.
#include <cfloat>
#include <functional>
#include <unordered_set>
#include <vector>

#include "ArcGeometry.h"
#include "BarCutEditing.h"
#include "BarCutGeometry.h"
#include "BarGeometry.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OvHost.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"

namespace {

constexpr Orva::ErrorStatus kNothingMore = 353;
constexpr Orva::ErrorStatus kSinglePoint = 366;

// The bars stretched through their cuts during the running command, by their stubs: a window may hold the
// cuts of many bars.
std::unordered_set<const void*>& stretchedBars() {
  static std::unordered_set<const void*> bars;
  return bars;
}

// Of those, the rows that moved whole during the command, through their own cut or with a row a dimension
// measures them with.
std::unordered_set<const void*>& stretchMovedRows() {
  static std::unordered_set<const void*> rows;
  return rows;
}

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// The circle a ring cut is seen as: through its vertices 0, n/3 and 2n/3, flat.
struct RingCircle {
  bool found = false;
  OdGePoint3d centre;
  double radius = 0.0;
};

RingCircle ringCircle(const YlRcBarCut& cut) {
  RingCircle circle;
  const YlRcBarVertexArray* vertices = cut.getVertices();
  if (!YlRcBarCutRing::cast(&cut).get() || !vertices) return circle;
  const int n = vertices->length();
  if (n <= 2 || static_cast<int>(n / 2.0) <= 0 || static_cast<int>(n / 2.0) >= n - 1) return circle;
  const int k = static_cast<int>(n / 3.0);
  const OdGePoint3d a = flat(vertices->getAt(0)->axisPoint), b = flat(vertices->getAt(k)->axisPoint),
                    c = flat(vertices->getAt(2 * k)->axisPoint);
  OdGeCircArc3d arc;
  if (!BarCutGeometry::arcThrough(a, b, c, arc)) return circle;
  circle.found = true;
  circle.centre = arc.center();
  circle.radius = a.distanceTo(circle.centre);
  return circle;
}

// The unit vector from the centre towards the point; the X axis for the centre itself.
OdGeVector3d toward(const OdGePoint3d& centre, const OdGePoint3d& point) {
  const OdGeVector3d v = point - centre;
  return v.isZeroLength() ? OdGeVector3d::kXAxis : v.normal();
}

// The foot of the line through `from` in the direction Z x (b - a) on the line through a and b.
bool perpendicularFoot(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& from, OdGePoint3d& foot) {
  const OdGeVector3d along = b - a;
  const OdGeVector3d across = OdGeVector3d::kZAxis.crossProduct(along);
  if (along.isZeroLength() || across.isZeroLength()) return false;
  return OdGeLine3d(a, along).intersectWith(OdGeLine3d(from, across), foot);
}

}  // namespace

bool BarCutEditing::NoteStretchedBar(const OdDbObjectId& referenceId) {
  return stretchedBars().insert(static_cast<const void*>(referenceId.stub())).second;
}

void BarCutEditing::ForgetStretchedBars() {
  stretchedBars().clear();
  stretchMovedRows().clear();
}

bool YlRcBarRowCut::claimStretchFollow(const OdDbObjectId& rowId) {
  if (rowId.isNull() || YlRcFormwork::isSelectWholeModel()) return false;
  const void* stub = static_cast<const void*>(rowId.stub());
  if (!stretchMovedRows().insert(stub).second) return false;
  stretchedBars().insert(stub);
  return true;
}

OdResult YlRcBarCut::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                       const OdGePoint3d& last, const OdGeMatrix3d&, OdGePoint3dArray& snaps,
                                       OdIntArray&) const {
  assertReadEnabled();
  if (!vertices || vertices->length() == 0) return eOk;
  const int n = vertices->length();
  const int s = marker - 1 < 0 ? 0 : static_cast<int>(marker - 1);
  OdGePoint3d A = OdGePoint3d::kOrigin, B(DBL_MAX, DBL_MAX, DBL_MAX);
  if (s < n)
    A = vertices->getAt(s)->axisPoint;
  else if (!snapFlag)
    return eOk;
  const bool schemeLine = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
  bool segment = false;  // B is the end of the picked piece
  if (schemeLine) {
    A = schemePoints[0];
    B = schemePoints[1];
    segment = true;
  } else if (s + 1 < n) {
    B = vertices->getAt(s + 1)->axisPoint;
    segment = true;
  }
  A.z = 0.0;
  if (segment) B.z = 0.0;
  const bool arcAtS = s < n && vertices->getAt(s)->arcStart;
  const double bulge = s < n ? vertices->getAt(s)->fillet : 0.0;
  const bool ring = YlRcBarCutRing::cast(this).get() != nullptr;
  const RingCircle circle = ringCircle(*this);
  const bool seenAcross = perpendicular && drawCutType != Mobrel::kDrawCutScheme;
  // The pairs of the projected pieces, flat: each pair returned with 0, then the first point of a 366.
  auto extremes = [this](auto&& use) {
    OdGePoint3d pair[2];
    OdGeVector3d direction;
    int cursor = 0;
    const int bound = vertices->length() + static_cast<int>(cutPoints.length()) + 3;
    for (int pass = 0; pass < bound; ++pass) {
      const Orva::ErrorStatus status = getProjectExtrems(pair, direction, cursor, false);
      pair[0].z = pair[1].z = 0.0;
      if (status == 0) {
        use(pair[0], pair[1]);
        continue;
      }
      if (status == kSinglePoint) use(pair[0], pair[0]);
      return;
    }
  };
  auto bulgeArc = [&](OdGeCircArc3d& arc) { return segment && ArcFromBulge(A, B, bulge, arc) == eOk; };
  switch (mode) {
    case OdDb::kOsModeEnd:
      if (seenAcross) {
        extremes([&](const OdGePoint3d& p, const OdGePoint3d& q) {
          snaps.append(p.distanceTo(pick) < q.distanceTo(pick) ? p : q);
        });
      } else if (ring) {
        const OdGePoint3d first = flat(vertices->getAt(0)->axisPoint), end = flat(vertices->getAt(n - 1)->axisPoint);
        snaps.append(end.distanceTo(pick) > first.distanceTo(pick) ? first : end);
      } else if (s + 1 < n) {
        snaps.append(B.distanceTo(pick) < A.distanceTo(pick) ? B : A);
      } else {
        snaps.append(A);
      }
      break;
    case OdDb::kOsModeMid:
      if (ring) break;
      if (s + 1 >= n || seenAcross) {
        extremes([&](const OdGePoint3d& p, const OdGePoint3d& q) { snaps.append(p + (q - p) / 2.0); });
      } else if (arcAtS) {
        OdGeCircArc3d arc;
        OdGePoint3d middle;
        if (bulgeArc(arc)) {
          try {
            GetCurveMidPoint(arc, middle);
            snaps.append(middle);
          } catch (const OdError&) {
          }
        }
      } else {
        snaps.append(A + (B - A) / 2.0);
      }
      break;
    case OdDb::kOsModeCen:
      if (s + 1 >= n || perpendicular || snapFlag) break;
      if (circle.found) snaps.append(circle.centre);
      if (arcAtS) {
        OdGeCircArc3d arc;
        if (bulgeArc(arc)) snaps.append(arc.center());
      }
      break;
    case OdDb::kOsModeNear:
      if (seenAcross || s >= n) {
        extremes([&](const OdGePoint3d& p, const OdGePoint3d& q) {
          snaps.append(p.isEqualTo(q) ? p : OdGeLineSeg3d(p, q).closestPointTo(pick));
        });
      } else if (circle.found) {
        snaps.append(circle.centre + toward(circle.centre, pick) * circle.radius);
      } else if (!arcAtS) {
        snaps.append(s + 1 < n && !A.isEqualTo(B) ? OdGeLineSeg3d(A, B).closestPointTo(pick) : A);
      } else if (s + 1 < n) {
        OdGeCircArc3d arc;
        if (bulgeArc(arc)) snaps.append(arc.closestPointTo(pick));
      }
      break;
    case OdDb::kOsModePerp:
      if (perpendicular) {
        OdGePoint3d pair[2];
        OdGeVector3d direction;
        int cursor = 0;
        for (int pass = 0; pass < n + static_cast<int>(cutPoints.length()) + 3; ++pass) {
          if (getProjectExtrems(pair, direction, cursor, false) != 0) break;
          OdGePoint3d foot;
          if (perpendicularFoot(flat(pair[0]), flat(pair[1]), last, foot)) snaps.append(foot);
        }
      } else if (circle.found) {
        const OdGeVector3d v = toward(circle.centre, last);
        snaps.append(circle.centre + v * circle.radius);
        snaps.append(circle.centre - v * circle.radius);
      } else if (s < n && !arcAtS && segment) {
        OdGePoint3d foot;
        if (perpendicularFoot(A, B, last, foot)) snaps.append(foot);
      }
      break;
    case OdDb::kOsModeQuad:
      if (!circle.found || perpendicular) break;
      for (const OdGeVector3d& axis : {OdGeVector3d::kXAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       -OdGeVector3d::kYAxis})
        snaps.append(circle.centre + axis * circle.radius);
      break;
    default:
      break;
  }
  return eOk;
}

// The bar's grips or stretch points as the cut view sees them, into the view and flat.
namespace {
// Said when a grip move finds no bar behind the cut (erased, or its link broken).
constexpr int kBarNotFound = 6098;

template <class Get>
OdResult barPointsInView(const YlRcBarCut& cut, const OdGeVector3d& viewVector, const OdGeMatrix3d& cutMatrix,
                         OdGePoint3dArray& points, Get get) {
  OdDbObjectPtr object;
  if (cut.getRefId().openObject(object, OdDb::kForRead) != eOk) return eOk;
  YlRcBarReference* reference = YlRcBarReference::cast(object).get();
  if (!reference) return eOk;
  reference->viewVectorStored = viewVector;
  OdGePoint3dArray found;
  get(reference, found);
  reference->viewVectorStored = OdGeVector3d();
  for (OdGePoint3d p : found) points.append(flat(p.transformBy(cutMatrix)));
  return eOk;
}
}  // namespace

OdResult YlRcBarCut::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  return barPointsInView(*this, projectDir, cutMatrix, points,
                         [](YlRcBarReference* bar, OdGePoint3dArray& found) { bar->getGripPoints(found); });
}

OdResult YlRcBarCut::subGetStretchPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  return barPointsInView(*this, projectDir, cutMatrix, points,
                         [](YlRcBarReference* bar, OdGePoint3dArray& found) { bar->getStretchPoints(found); });
}

bool YlRcBarCut::editBarInView(const OdGeVector3d& offset, OdInt32 mode,
                               const std::function<OdResult(YlRcBarReference&, const OdGeVector3d&)>& edit,
                               OdResult& refused) {
  refused = eOk;
  const OdGeVector3d inModel = InverseOrCopy(cutMatrix, OdGeTol(1e-10)) * offset;
  OdDbObjectPtr object;
  if (refId.openObject(object, OdDb::kForWrite) != eOk) return false;
  YlRcBarReference* reference = YlRcBarReference::cast(object).get();
  if (!reference) return false;
  reference->viewVectorStored = projectDir;
  editMode = mode;
  const OdResult status = edit(*reference, inModel);
  reference->viewVectorStored = OdGeVector3d();
  editMode = 0;
  // The bar's edits answer 30 (nothing to change) and 31 or 118 (another mark taken) for an edit made.
  if (status != eOk && status != 30 && status != 31 && status != 118) {
    refused = status;
    return true;
  }
  followMovedBar(OdGeMatrix3d::kIdentity);
  return true;
}

OdResult YlRcBarCut::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (objectId().isNull()) return eOk;
  justCloned = false;
  // Only the first grip picked moves the bar.
  OdIntArray first;
  if (!indices.isEmpty()) first.append(indices[0]);
  const auto grip = [&first](YlRcBarReference& bar, const OdGeVector3d& by) { return bar.moveGripPointsAt(first, by); };
  OdResult refused = eOk;
  if (!editBarInView(offset, 3, grip, refused))
    ovPrintf(u"\n-> %ls", YlRcCutView::getStringDBConcrete(kBarNotFound));
  return refused;
}

OdResult YlRcBarCut::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // The element moves whole: its bars go with it, not through their cuts.
  if (YlRcFormwork::isSelectWholeModel()) return eOk;
  if (objectId().isNull()) {
    BarCutEditing::ForgetStretchedBars();
    return eOk;
  }
  assertWriteEnabled();
  // Each bar once, however many of its cuts the window holds.
  if (!BarCutEditing::NoteStretchedBar(refId)) return eOk;
  const auto stretch = [&indices](YlRcBarReference& bar, const OdGeVector3d& by) {
    return bar.moveStretchPointsAt(indices, by);
  };
  OdResult refused = eOk;
  editBarInView(offset, 2, stretch, refused);
  return refused;
}

OdResult YlRcBarRowCut::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  OdGePoint3dArray points;
  const bool whole = !objectId().isNull() && subGetStretchPoints(points) == eOk && !points.isEmpty() &&
                     indices.size() == points.size();
  // Where the row's first bar lies before and after: the motion the row took, none when the bar was
  // stretched already through another cut or the stretch was refused.
  const auto placed = [this](OdGeMatrix3d& m) {
    OdDbObjectPtr object;
    if (refId.openObject(object, OdDb::kForRead) != eOk) return false;
    const YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get();
    return row && row->getMatrix(0, m) == 0;
  };
  OdGeMatrix3d before, after;
  const bool measured = whole && placed(before);
  const OdResult status = YlRcBarCut::subMoveStretchPointsAt(indices, offset);
  if (!measured || !placed(after) || after.isEqualTo(before)) return status;
  stretchMovedRows().insert(static_cast<const void*>(refId.stub()));
  // A row selected itself has told its dimensions when it moved.
  if (PickfirstOrPreviousSelection().contains(refId)) return status;
  OdDbObjectPtr object;
  if (refId.openObject(object, OdDb::kForWrite) != eOk) return status;
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get())
    row->adaptRowDescFromRef(after * InverseOrCopy(before, OdGeTol(1e-10)));
  return status;
}

// What the cut shows as a polyline of the view, or a circle for a ring seen as one.
OdResult YlRcBarCut::intersectShown(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane* plane,
                                    OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (!vertices || vertices->length() == 0) return static_cast<OdResult>(kNothingMore);
  points.clear();
  // Without a plane the markers go to the kit only for a marked piece (a ring's always).
  const bool passMarkers = plane || thisMarker > 0;
  const OdGsMarker a = passMarkers ? thisMarker : 0, b = passMarkers ? otherMarker : 0;
  auto intersect = [&](const OdDbEntity* shown, OdGsMarker m, OdGsMarker o) {
    OdGePoint3dArray found;
    const OdResult result = plane ? shown->intersectWith(other, type, *plane, found, m, o)
                                  : shown->intersectWith(other, type, found, m, o);
    for (const OdGePoint3d& p : found) points.append(p);
    return result;
  };
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  polyline->setElevation(0.0);
  auto add = [&polyline](const OdGePoint3d& p, double bulge) {
    polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(p.x, p.y), bulge, -1.0, -1.0);
  };
  if (perpendicular) {
    // The pieces one after the other on one polyline; a scheme line once.
    const bool once = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
    const double bulge0 = vertices->getAt(0)->fillet;
    const double bulge1 = vertices->length() > 1 ? vertices->getAt(1)->fillet : 0.0;
    OdResult result = static_cast<OdResult>(kNothingMore);
    OdGePoint3d pair[2];
    OdGeVector3d direction;
    int cursor = 0;
    const int bound = vertices->length() + static_cast<int>(cutPoints.length()) + 3;
    for (int pass = 0; pass < bound; ++pass) {
      if (getProjectExtrems(pair, direction, cursor, false) == kNothingMore) break;
      add(pair[0], bulge0);
      add(pair[1], bulge1);
      if (polyline->numVerts() > 1) result = intersect(polyline.get(), a, b);
      if (once) break;
    }
    return result;
  }
  if (YlRcBarCutRing::cast(this).get()) {
    const RingCircle circle = ringCircle(*this);
    if (!circle.found) return static_cast<OdResult>(kNothingMore);
    OdDbCirclePtr shown = OdDbCircle::createObject();
    shown->setCenter(circle.centre);
    shown->setNormal(OdGeVector3d::kZAxis);
    shown->setRadius(circle.radius);
    OdGePoint3dArray found;
    const OdResult result = plane ? shown->intersectWith(other, type, *plane, found, thisMarker, otherMarker)
                                  : shown->intersectWith(other, type, found, thisMarker, otherMarker);
    if (result == eOk)
      for (const OdGePoint3d& p : found) points.append(p);
    return result;
  }
  for (int i = 0; i < vertices->length(); ++i) add(vertices->getAt(i)->axisPoint, vertices->getAt(i)->fillet);
  if (polyline->numVerts() < 2) return eOk;
  return intersect(polyline.get(), a, b);
}

OdResult YlRcBarCut::subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                      OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  assertReadEnabled();
  return intersectShown(other, type, nullptr, points, thisMarker, otherMarker);
}

OdResult YlRcBarCut::subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& plane,
                                      OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  assertReadEnabled();
  return intersectShown(other, type, &plane, points, thisMarker, otherMarker);
}
