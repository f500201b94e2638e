// Row grips and stretch. In plan (bars edge-on) the grips are the path's ends and middle and dragging them
// lengthens, shortens or moves the row; face-on they are one bar's grips, whose edit goes to the bar part
// and is followed by a shift of the path that keeps the bars in place.
#include <cmath>

#include "BarUnits.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

using namespace TZBarRow;

namespace {

// One share of the path length per spacing group, rebuilt by every plan grip query of any row; the
// length redistribution reads it.
OdArray<double> groupShares;

bool isSuccess(OdResult s) { return s == 0 || s == 30 || s == 31 || s == 118; }

// "POINTSONCUT" bound to T: segment middles are shown on the cut, past the cover.
bool pointsOnCut() {
  sds_resbuf* value = nullptr;
  const bool set = sds_getsym(u"POINTSONCUT", &value) == RTNORM && value && value->restype == RTT;
  if (value) sds_relrb(value);
  return set;
}

// Segments + 1, an arc (its start, middle and end vertex) counting as one segment.
int vertexGripCount(const YlRcBarVertexArray& vertices) {
  const int n = vertices.length();
  int k = 0, j = 0;
  while (j < n - 1) {
    ++k;
    j += vertices.getAt(j)->arcStart && j + 2 < n ? 2 : 1;
  }
  return n > 0 ? k + 1 : 0;
}

OdGeVector3d projected(const OdGeVector3d& v, const OdGeVector3d& normal) {
  return normal.isZeroLength() ? v : v.orthoProject(normal.normal());
}

// What a shape edit of the bar part needs before and after: the definition opened for write as the edit
// will open it, whether it is a free-length item, its vertex grip count and the bar centre.
struct ShapeEdit {
  bool freeLength = false;
  int vertexGrips = 0;
  OdGePoint3d before, after;
};

Orva::ErrorStatus beginShapeEdit(YlRcBarRowReference& row, ShapeEdit& e) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(row.barDefinitionId, OdDb::kForWrite);
  if (def.openStatus() != eOk) return def.openStatus();
  row.tempDefinition = def.object();
  e.freeLength = def.object()->isFreeLengthItem();
  YlRcBarVertexArray vertices;
  if (row.getBarVertices(def.object(), vertices, nullptr) == 0) e.vertexGrips = vertexGripCount(vertices);
  row.getCenterPoint(def.object(), e.before, -1);
  row.tempDefinition = nullptr;
  return 0;
}

Orva::ErrorStatus centreAfterEdit(const YlRcBarRowReference& row, ShapeEdit& e) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(row.barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  return row.getCenterPoint(def.object(), e.after, -1);
}

// What the edits of a path end or of the radius change: the path's vertices, the spaces, the offsets and
// the rests. An edit of several points tries its path ends on the row and gives this back.
struct KeptPathEnds {
  explicit KeptPathEnds(const YlRcBarRowReference& row)
      : hadGroups(row.distArray != nullptr),
        prvOds(row.prvOds),
        posOds(row.posOds),
        restStart(row.restStart),
        restEnd(row.restEnd) {
    if (row.distArray) groups = *row.distArray;
    for (unsigned i = 0; !row.poly.isNull() && i < row.poly->numVerts(); ++i) {
      OdGePoint2d p;
      row.poly->getPointAt(i, p);
      vertices.append(p);
    }
  }
  void giveBack(YlRcBarRowReference& row) const {
    if (hadGroups) {
      if (!row.distArray) row.distArray = new OdArray<double>;
      *row.distArray = groups;
    } else if (row.distArray) {
      row.releaseDist();
    }
    row.prvOds = prvOds;
    row.posOds = posOds;
    row.restStart = restStart;
    row.restEnd = restEnd;
    for (unsigned i = 0; !row.poly.isNull() && i < row.poly->numVerts() && i < vertices.size(); ++i)
      row.poly->setPointAt(i, vertices[i]);
  }
  bool hadGroups;
  OdArray<double> groups;
  double prvOds, posOds, restStart, restEnd;
  OdArray<OdGePoint2d> vertices;
};

// The plan grips an edit names, read as the path's points: a row of kind 4 shows its middle alone, as grip
// 0; a circular row dragged by its centre and its radius point together moves whole, its radius kept.
OdIntArray planGrips(const OdIntArray& indices, uint8_t kind, bool freeLength) {
  OdIntArray grips = indices;
  if (kind == 4 && !freeLength)
    for (int& d : grips)
      if (d == 0) d = 2;
  if (kind == 2 && grips.contains(0)) grips.remove(1);
  return grips;
}

}  // namespace

// ---- grip points

OdResult YlRcBarRowReference::subGetGripPoints(OdGePoint3dArray& grips) const {
  int unused = 0;
  switch (getTypeView(unused)) {
    case eViewEdgeOn: {
      groupShares.clear();
      const double pathLength = computeLength();
      const uint32_t groups = lengthVarDist();
      if (pathLength > 0.0)
        for (uint32_t g = 0; g < groups; ++g) {
          double share = (*distArray)[2 * g] * (*distArray)[2 * g + 1];
          if (g == 0) share += prvOds;
          if (g + 1 == groups) share += posOds;
          groupShares.append(share / pathLength);
        }
      const unsigned before = grips.size();
      const Orva::ErrorStatus st = getGripPointsPlan(grips);
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
      if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
      // Rows that cannot be lengthened at their ends keep the middle grip only.
      const bool middleOnly = (def.object()->isFreeLengthItem() && !stretchInProgress) || rowKind == 4;
      if (st == 0 && middleOnly && grips.size() >= before + 2) grips.removeSubArray(before, before + 1);
      return static_cast<OdResult>(st);
    }
    case eViewFaceOn:
      if (stretchInProgress) return YlRcBarReference::subGetStretchPoints(grips);
      return static_cast<OdResult>(getGripPointsView(grips, 0, true));
    default:
      return static_cast<OdResult>(3);
  }
}

Orva::ErrorStatus YlRcBarRowReference::getGripPointsPlan(OdGePoint3dArray& grips) const {
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  OdGePoint3d start, end, middle;
  poly->getPointAt(0, start);
  poly->getPointAt(poly->numVerts() - 1, end);
  const OdResult st = poly->getPointAtDist(computeLength() / 2.0, middle);
  if (st != eOk) return st;
  if (rowKind == 2) {
    grips.append(start + (middle - start) / 2.0);  // the centre of a circular path
    grips.append(start);
    return 0;
  }
  grips.append(start);
  grips.append(end);
  grips.append(middle);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getGripPointsView(OdGePoint3dArray& grips, int bar, bool withMid) const {
  YlRcBarVertexArray v;
  Orva::ErrorStatus st = getBarGripVerts(v);
  if (st != 0) return st;
  const OdGeVector3d view = viewVector();
  OdGeMatrix3d frame;
  if ((st = getMatrix(bar, frame)) != 0) return st;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  if (const auto* ring = YlRcBarDefinitionRing::cast(def.object()).get())
    return getGripPointsRing(ring, frame, v, view, grips, true);
  if (def.object()->isFreeLengthItem()) {
    // The bar's own shape, each vertex keeping its flags.
    OdGePoint3dArray points;
    if ((st = getVertices(bar, points, nullptr)) != 0) return st;
    const double factor = UnitScaleFactor(true);
    for (int i = 0; i < v.length() && i < static_cast<int>(points.size()); ++i)
      v.getAt(i)->axisPoint = OdGePoint3d::kOrigin + points[static_cast<unsigned>(i)].asVector() * factor;
  }
  const bool onCut = pointsOnCut();
  OdGePoint3dArray corners, middles;
  const int n = v.length();
  int j = 0;
  while (j < n - 1) {
    const YlRcBarVertex* vertex = v.getAt(j);
    corners.append(frame * vertex->axisPoint);
    if (vertex->arcStart && j + 2 < n) {
      middles.append(frame * v.getAt(j + 1)->axisPoint);
      j += 2;
      continue;
    }
    OdGePoint3d m = vertex->axisPoint + (v.getAt(j + 1)->axisPoint - vertex->axisPoint) / 2.0;
    if (onCut && !vertex->coverVector.isZeroLength()) {
      OdGeVector3d shift = vertex->coverVector.normal();
      if (covering && static_cast<int>(covering->length()) > j + 1) shift *= (*covering)[static_cast<unsigned>(j + 1)];
      m += shift;
    }
    middles.append(frame * m);
    ++j;
  }
  if (n > 0) corners.append(frame * v.getAt(n - 1)->axisPoint);
  grips.append(corners);
  if (withMid) {
    grips.append(middles);
    appendMidPoint(grips);
  }
  return 0;
}

OdResult YlRcBarRowReference::subGetStretchPoints(OdGePoint3dArray& points) const {
  return static_cast<OdResult>(stretchPnts(points));
}

// ---- moves of the whole row and of the path's vertices

void YlRcBarRowReference::moveWholeRow(const OdGeVector3d& v, bool withFanCentre) {
  movePoly(v, false, true);
  if (withFanCentre) fanCenter += v;
  setInsPoint(insPoint + v);
}

void YlRcBarRowReference::setPathVertex(unsigned index, const OdGePoint3d& point) {
  const OdGePoint3d local = OdGePoint3d(point).transformBy(OdGeMatrix3d::worldToPlane(rowAxis));
  poly->setPointAt(index, OdGePoint2d(local.x, local.y));
}

void YlRcBarRowReference::edgesFollow(const OdGeMatrix3d&, const OdArray<int32_t>&) {}

// ---- grip move

OdResult YlRcBarRowReference::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (objectId().isNull()) return eOk;
  assertWriteEnabled();
  modifyFlag = 0;
  if (offset.isZeroLength()) return eOk;
  int unused = 0;
  const TZTypeView view = getTypeView(unused);
  int k = 0;
  if (view == eViewFaceOn) {
    // The bar's shape is edited by the bar part; the path then shifts so that the bars stay in place.
    ShapeEdit e;
    Orva::ErrorStatus es = beginShapeEdit(*this, e);
    if (es != 0) return static_cast<OdResult>(es);
    k = e.vertexGrips;
    const OdResult st = YlRcBarReference::subMoveGripPointsAt(indices, offset);
    if (!isSuccess(st)) return st;
    if ((es = centreAfterEdit(*this, e)) != 0) return static_cast<OdResult>(es);
    if (!e.after.isEqualTo(e.before)) {
      OdGeVector3d v = projected(e.after - e.before, normal);
      OdGePoint3dArray stretch;
      stretchPnts(stretch);
      if (stretch.size() == 2 && getRowType(eRowPath) == eRowPathStraight) v = offset / 2.0;
      if (!(e.freeLength && rowKind != 0)) offsetPoly(v, false, false);
    }
    edgesFollow(OdGeMatrix3d::kIdentity, OdArray<int32_t>());
  }

  bool ring = false, freeLength = false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
    ring = !YlRcBarDefinitionRing::cast(def.object()).isNull();
    freeLength = def.object()->isFreeLengthItem();
  }
  const OdGeVector3d w = viewVector();
  const OdGeVector3d v = projected(offset, w);
  const OdIntArray points = view == eViewEdgeOn ? planGrips(indices, rowKind, freeLength) : indices;
  if (view == eViewEdgeOn) {
    const Orva::ErrorStatus st = tryPathEnds(points, offset, freeLength, false);
    if (st != 0) return static_cast<OdResult>(st);
  }
  for (int d : points) {
    if (d == 0) {
      if (view == eViewEdgeOn) {
        if (rowKind == 2 || freeLength) {
          moveWholeRow(v, true);
        } else {
          const Orva::ErrorStatus st = pathEndEdit(d, offset, freeLength, false);
          if (st != 0) return static_cast<OdResult>(st);
        }
      } else if (view == eViewFaceOn && freeLength && rowKind == 1) {
        moveWholeRow(v, true);
      }
    } else if (d == 1) {
      if (view == eViewEdgeOn) {
        const Orva::ErrorStatus st = pathEndEdit(d, offset, freeLength, false);
        if (st != 0) return static_cast<OdResult>(st);
      } else if (view == eViewFaceOn && ring) {
        moveWholeRow(v, false);
      }
    } else if (d >= 2) {
      if (view == eViewEdgeOn || (view == eViewFaceOn && (d == 2 * k - 1 || k == 2))) {
        movePoly(v, false, false);
        OdArray<int32_t> entries;
        if (view == eViewFaceOn)
          for (int32_t e = 0; e < k; ++e) entries.append(e);
        edgesFollow(OdGeMatrix3d::translation(v), entries);
        setInsPoint(insPoint + v);
        // The measured rows follow the motion the row took: the offset's part along the view moves nothing.
        if (!v.isZeroLength()) adaptRowDescFromRef(v);
      }
    }
  }
  barCutChange(nullptr, false);
  return eOk;
}

// ---- the path's ends

Orva::ErrorStatus YlRcBarRowReference::pathEndEdit(int point, const OdGeVector3d& offset, bool freeLength,
                                                   bool stretch) {
  if (point == 0 && rowKind != 2 && !freeLength) return moveFirstGripPnt(offset);
  if (point == 1 && rowKind == 2) return changeRadius(offset);
  if (point == 1 && !(stretch && freeLength)) return moveLastGripPnt(offset);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::tryPathEnds(const OdIntArray& points, const OdGeVector3d& offset,
                                                   bool freeLength, bool stretch) {
  // The moves of the whole row that come between do not change what the path ends hold.
  const KeptPathEnds kept(*this);
  Orva::ErrorStatus st = 0;
  for (int d : points)
    if ((st = pathEndEdit(d, offset, freeLength, stretch)) != 0) break;
  kept.giveBack(*this);
  return st;
}

Orva::ErrorStatus YlRcBarRowReference::moveFirstGripPnt(const OdGeVector3d& offset) {
  return movePathEnd(offset, false);
}

Orva::ErrorStatus YlRcBarRowReference::moveLastGripPnt(const OdGeVector3d& offset) { return moveGripPnt(offset); }

Orva::ErrorStatus YlRcBarRowReference::moveGripPnt(const OdGeVector3d& offset) { return movePathEnd(offset, true); }

Orva::ErrorStatus YlRcBarRowReference::movePathEnd(const OdGeVector3d& offset, bool atEnd) {
  assertWriteEnabled();
  const TZTypeRow type = getRowType(eRowPath);
  if (type != eRowPathCurved && type != eRowPathStraight) return 5;
  const unsigned n = poly->numVerts();
  const unsigned index = atEnd ? n - 1 : 0;
  OdGePoint3d at;
  poly->getPointAt(index, at);
  if (type == eRowPathCurved) {
    // The end section takes the change of its length; the bars are laid anew from that end.
    const unsigned section = atEnd ? n - 2 : 0;
    const OdGePoint3d moved = at + offset;
    const double change = getDist3Pnt(poly, section, moved, !atEnd) - getDistSection(section);
    OdGePoint2d old;
    poly->getPointAt(index, old);
    setPathVertex(index, moved);
    unsigned int end = index;
    if (setLength(end, change) != 0) {
      poly->setPointAt(index, old);
      return 5;
    }
    return 0;
  }
  OdGePoint3d first, second;
  poly->getPointAt(atEnd ? n - 2 : 0, first);
  poly->getPointAt(atEnd ? n - 1 : 1, second);
  const OdGeVector3d d = (second - first).normal();
  OdGeVector3d along = projected(projected(offset, rowAxis.crossProduct(d)), rowAxis);
  const double component = along.dotProduct(d);
  if (!std::isfinite(component)) return 5;  // a drag of no number leaves the path where it is
  double moved = 0.0;
  const Orva::ErrorStatus st = atEnd ? gripLengthEnd(component, moved) : gripLengthStart(-component, moved);
  if (st != 0) return st;
  setPathVertex(index, at + d * (atEnd ? moved : -moved));
  return 0;
}

// ---- the radius of a circular row

Orva::ErrorStatus YlRcBarRowReference::changeRadius(const OdGeVector3d& offset) {
  assertWriteEnabled();
  OdGePoint3d centre;
  Orva::ErrorStatus st = getCenterCircPoly(centre);
  if (st != 0) return st;
  if (poly->numVerts() < 3) return 5;
  OdGePoint3d p0;
  poly->getPointAt(0, p0);
  const double radius = (p0 + projected(offset, rowAxis) - centre).length();
  const OdGeVector3d u = (p0 - centre).normal();
  const double before = computeLength();
  OdGePoint2d old[3];
  for (unsigned i = 0; i < 3; ++i) poly->getPointAt(i, old[i]);
  setPathVertex(0, centre + u * radius);
  setPathVertex(1, centre - u * radius);
  setPathVertex(2, centre + u * radius);
  unsigned int start = 0;
  if (setLength(start, computeLength() - before) != 0) {
    for (unsigned i = 0; i < 3; ++i) poly->setPointAt(i, old[i]);
    return 5;
  }
  return 0;
}

// ---- length grips

Orva::ErrorStatus YlRcBarRowReference::gripLengthStart(double change, double& moved) {
  return gripLength(change, moved, false);
}

Orva::ErrorStatus YlRcBarRowReference::gripLengthEnd(double change, double& moved) {
  return gripLength(change, moved, true);
}

Orva::ErrorStatus YlRcBarRowReference::gripLength(double change, double& moved, bool atEnd) {
  assertWriteEnabled();
  const double t = 1e-6 * UnitScaleFactor(true);
  OdArray<double> spaces;
  spaceList(spaces);
  // What the two offsets hold beyond their set values.
  const double slack = (prvOds + posOds) - (prvOdsBase + posOdsBase);
  const auto slackWeights = [&](double& first, double& last) {
    first = last = 0.5;
    if (std::fabs(slack) > t) {
      first = (prvOds - prvOdsBase) / slack;
      last = (posOds - posOdsBase) / slack;
    }
  };
  double wFirst = 0.5, wLast = 0.5;
  if (change > 0.0) {
    double rem = change;
    if (change + slack >= 0.0) {
      // A row without spaces has no end space to repeat: its offsets take the whole change.
      double m = 0.0, s = 0.0;
      if (!spaces.isEmpty()) {
        s = atEnd ? spaces.last() : spaces.first();
        if (s > t) m = std::floor((change + slack) / s);
      }
      if (!editHoldsBars(distArray ? *distArray : OdArray<double>(), m)) return 5;
      for (int64_t i = 0; i < static_cast<int64_t>(m); ++i) {
        if (atEnd) spaces.append(s);
        else spaces.insertAt(0, s);
      }
      rem = change - m * s;
    }
    slackWeights(wFirst, wLast);
    prvOds += wFirst * rem;
    posOds += wLast * rem;
    moved = change;
  } else {
    const double firstAtCall = prvOds, lastAtCall = posOds;
    double need = slack > 0.0 ? std::fabs(change) - slack : std::fabs(change);
    while (spaces.size() > 1 && need > 0.0) {
      need -= atEnd ? spaces.last() : spaces.first();
      spaces.removeAt(atEnd ? spaces.size() - 1 : 0);
    }
    if (slack > 0.0) need += slack;
    if (spaces.size() <= 1) {
      const double sum = firstAtCall + lastAtCall;
      if (need > sum) {
        prvOds = posOds = 0.0;
        need -= sum;
      } else {
        if (sum > t) {
          wFirst = firstAtCall / sum;
          wLast = lastAtCall / sum;
        }
        prvOds -= wFirst * need;
        posOds -= wLast * need;
        need = 0.0;
      }
    } else if (need > slack) {
      prvOds = prvOdsBase;
      posOds = posOdsBase;
      need -= slack;
    } else {
      slackWeights(wFirst, wLast);
      prvOds -= wFirst * need;
      posOds -= wLast * need;
      need = 0.0;
    }
    moved = change + need + t;
  }
  if (distArray) distArray->clear();
  for (double s : spaces) appendDist(1.0, s);
  return 0;
}

// ---- length redistribution

Orva::ErrorStatus YlRcBarRowReference::setLengthStart(double newLength) { return setLengthFrom(newLength, false); }

Orva::ErrorStatus YlRcBarRowReference::setLengthEnd(double newLength) { return setLengthFrom(newLength, true); }

Orva::ErrorStatus YlRcBarRowReference::setLengthFrom(double newLength, bool fromEnd) {
  assertWriteEnabled();
  const uint32_t groups = lengthVarDist();
  // The shares must be this row's: a list left by a row of another group count does not fit.
  if (groups == 0 || groupShares.size() != groups) return 5;
  const double whole = 1e-10;
  OdArray<double> lengths, spacings;
  lengths.resize(groups, 0.0);
  for (uint32_t g = 0; g < groups; ++g) spacings.append((*distArray)[2 * g + 1]);
  const auto setOffset = [&](uint32_t g) {
    double o = 0.0;
    if (g == 0) o += prvOdsBase;
    if (g + 1 == groups) o += posOdsBase;
    return o;
  };
  double carry = 0.0;
  uint32_t last = 0;
  for (uint32_t step = 0; step < groups; ++step) {
    const uint32_t g = fromEnd ? groups - 1 - step : step;
    const double s = spacings[g];
    const double target = groupShares[g] * newLength + carry - setOffset(g);
    const bool lastOfWalk = step + 1 == groups;
    const double next = lastOfWalk ? 0.0 : spacings[fromEnd ? g - 1 : g + 1];
    double count = 0.0;
    if (s > whole) count = (lastOfWalk || s > next) ? std::floor(target / s) : std::ceil(target / s);
    carry = target - count * s;
    if (s > whole) {
      while (carry >= s - whole) {
        count += 1.0;
        carry -= s;
      }
      while (carry <= -s + whole) {
        count -= 1.0;
        carry += s;
      }
    }
    lengths[g] = count * s + setOffset(g);
    last = g;
  }
  uint32_t firstGroup = 0, lastGroup = groups - 1;
  if (spacings[last] <= 1e-6) {
    // A walk that ends on no real spacing takes the rest in small spaces of a group of its own.
    const uint32_t added = fromEnd ? 0 : groups;
    lengths.insertAt(added, 0.0);
    spacings.insertAt(added, 0.1 * UnitScaleFactor(true));
    last = added;
    if (fromEnd) ++firstGroup, ++lastGroup;
  }
  double sum = 0.0;
  for (double l : lengths) sum += l;
  double remainder = newLength - sum;
  const double s = spacings[last];
  if (s > whole) {
    const double more = std::floor(remainder / s);
    lengths[last] += more * s;
    remainder -= more * s;
  }
  lengths[firstGroup] -= prvOdsBase;
  lengths[lastGroup] -= posOdsBase;
  OdArray<double> groupsAfter;
  for (uint32_t g = 0; g < lengths.size(); ++g) {
    if (lengths[g] < 0.0) return 5;
    groupsAfter.append(lengths[g] / spacings[g]);
    groupsAfter.append(spacings[g]);
  }
  if (!editHoldsBars(groupsAfter, 0.0)) return 5;
  releaseDist();
  for (uint32_t g = 0; g < lengths.size(); ++g) appendDist(lengths[g] / spacings[g], spacings[g]);
  prvOds = std::fabs(prvOdsBase + remainder / 2.0);
  posOds = std::fabs(posOdsBase + remainder / 2.0);
  setLength();
  return 0;
}

// ---- stretch

OdResult YlRcBarRowReference::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (objectId().isNull()) return eOk;
  assertWriteEnabled();
  OdGePoint3dArray stretch;
  stretchPnts(stretch);
  if (indices.size() == stretch.size()) {
    // Every stretch point in the window: the row moves as a whole.
    transformBy(OdGeMatrix3d::translation(offset));
    return eOk;
  }
  modifyFlag = 1;
  if (offset.isZeroLength()) return eOk;
  int unused = 0;
  const TZTypeView view = getTypeView(unused);
  // In plan the first two stretch points are the path's ends (none on a row of kind 4, which shows its
  // middle alone); the others number the shown bar's grips.
  const bool pathPoints = view == eViewEdgeOn && rowKind != 4;
  OdIntArray barIndices = indices, pathIndices;
  if (pathPoints) {
    for (int dropped = 0; dropped < 2 && !barIndices.isEmpty() && barIndices.first() < 2; ++dropped) {
      pathIndices.append(barIndices.first());
      barIndices.removeFirst();
    }
    for (int& i : barIndices) i -= 2;
    bool freeLength = false;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
      if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
      freeLength = def.object()->isFreeLengthItem();
    }
    pathIndices = planGrips(pathIndices, rowKind, freeLength);
    // The path ends are judged before the bar is edited: a refused one leaves the bar and the row as they were.
    const Orva::ErrorStatus st = tryPathEnds(pathIndices, offset, freeLength, true);
    if (st != 0) return static_cast<OdResult>(st);
  }
  ShapeEdit e;
  Orva::ErrorStatus es = beginShapeEdit(*this, e);
  if (es != 0) return static_cast<OdResult>(es);
  const bool freeLength = e.freeLength;
  OdGeVector3d shifted;  // the whole row's motion, the path's shift after its bar's edit
  if (!barIndices.isEmpty()) {
    const OdResult st = YlRcBarReference::subMoveStretchPointsAt(barIndices, offset);
    if (isSuccess(st)) {
      if ((es = centreAfterEdit(*this, e)) != 0) return static_cast<OdResult>(es);
      if (!e.after.isEqualTo(e.before)) {
        OdGeVector3d v = projected(e.after - e.before, normal);
        const bool straight = getRowType(eRowPath) == eRowPathStraight;
        if (straight && ((view == eViewFaceOn && stretch.size() == 2) || (view == eViewEdgeOn && stretch.size() == 4)))
          v = offset / 2.0;
        if (!(freeLength && rowKind != 0)) {
          movePoly(v, false, false);
          shifted = v;
        }
      }
      OdArray<int32_t> bars;
      for (int i : barIndices) bars.append(i);
      edgesFollow(OdGeMatrix3d::translation(offset), bars);
    } else if (st != 353) {
      return st;
    }
  }
  const OdGeVector3d v = projected(offset, viewVector());
  if (view == eViewFaceOn) pathIndices = indices;
  for (int d : pathIndices) {
    if (d == 0 && view == eViewEdgeOn) {
      if (rowKind == 2 || freeLength) {
        moveWholeRow(v, false);
      } else {
        const Orva::ErrorStatus st = pathEndEdit(d, offset, freeLength, true);
        if (st != 0) return static_cast<OdResult>(st);
        // The path's end changes the row's length only; the measured rows follow the shift alone.
        if (!shifted.isZeroLength()) adaptRowDescFromRef(shifted);
      }
    } else if (d == 0 && view == eViewFaceOn && freeLength && rowKind == 1) {
      moveWholeRow(v, false);
    } else if (d == 1 && view == eViewEdgeOn) {
      const Orva::ErrorStatus st = pathEndEdit(d, offset, freeLength, true);
      if (st != 0) return static_cast<OdResult>(st);
    }
  }
  barCutChange(nullptr, false);
  return eOk;
}
