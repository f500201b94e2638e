// The variable row's edges: cutting them where the row breaks, building them from the bars, and the
// bars' sub-items rebuilt from them.
#include <memory>
#include <string>
#include <vector>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "Ge/GeCircArc3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"

namespace {

// The part of the polyline after the plane goes to the rest; the part before replaces the entry. An
// entry the plane does not meet, or that cannot be cut there, stays whole.
void cutAtPlane(OdDbEntity*& entry, const OdGePlane& plane, OdDbEntity*& rest, std::vector<OdDbEntityPtr>& made) {
  if (!entry) return;
  OdGePoint3d hit, second;
  int count = 0;
  if (!IntersectCurveWithPlane(entry, plane, hit, second, count, false)) return;
  OdDbEntityPtr before, after;
  if (const OdDbPolyline* polyline = OdDbPolyline::cast(entry).get()) {
    OdDbPolylinePtr first, last;
    if (SplitPolylineAtPoint(hit, polyline, first, last, polyline->normal(), false) != 0) return;
    before = first;
    after = last;
  } else if (const OdDb3dPolyline* polyline3d = OdDb3dPolyline::cast(entry).get()) {
    if (Split3dPolylineVertices(hit, polyline3d, before, after, false) != 0) return;
  } else {
    return;
  }
  if (before.isNull()) return;
  made.push_back(before);
  entry = before.get();
  rest = after.detach();
}

// The mark after the last one of the drawing, in decimal.
std::u16string nextMarkText() {
  int32_t last = 0;
  const Orva::ErrorStatus st = YlRcBarItems().getLastItem(last);
  const std::string digits = std::to_string(st == 145 || st == 21 ? 1 : last + 1);
  return std::u16string(digits.begin(), digits.end());
}

OdArray<void*> asBoundaries(const OdArray<OdDbEntity*>& entities) {
  OdArray<void*> out;
  out.reserve(entities.size());
  for (OdDbEntity* e : entities) out.append(e);
  return out;
}

// The tangent of the arc through a, b and c at a, running towards b.
OdGeVector3d arcTangentAtStart(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  const OdGeCircArc3d arc(a, b, c);
  OdGeVector3d tangent = arc.normal().crossProduct(a - arc.center());
  if (tangent.dotProduct(b - a) < 0.0) tangent = -tangent;
  return tangent;
}

}  // namespace

Orva::ErrorStatus YlRcBarRowVarReference::breakPolyline(const OdGePoint3d& point, OdSmartPtr<OdDbPolyline>,
                                                        OdArray<OdDbEntity*>& firstRests,
                                                        OdArray<OdDbEntity*>& secondRests,
                                                        OdArray<int32_t>& firstKinds, OdArray<int32_t>& secondKinds) {
  assertWriteEnabled();
  OdArray<int32_t> takenFirstKinds, takenSecondKinds;
  OdArray<OdDbEntity*> first = getPolyArray(takenFirstKinds, true);
  OdArray<OdDbEntity*> second = getPolyArray(takenSecondKinds, false);
  if (poly.isNull()) return 20;
  double param = 0.0, distance = 0.0;
  OdResult r = poly->getParamAtPoint(point, param);
  if (r == eOk) r = poly->getDistAtParam(param, distance);
  if (r != eOk) return r;
  OdGeVector3d direction;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return def.openStatus();
    OdGeMatrix3d frame;
    const Orva::ErrorStatus st = getMatrixAtDist(def.object(), distance, frame, nullptr, nullptr, nullptr, &direction);
    if (st != 0) return st;
  }
  const OdGePlane plane(point, direction);
  firstKinds = takenFirstKinds;
  secondKinds = takenSecondKinds;
  // The parts before the point live until the lists have taken copies of them.
  std::vector<OdDbEntityPtr> made;
  const struct {
    OdArray<OdDbEntity*>& list;
    OdArray<OdDbEntity*>& rests;
  } lists[] = {{first, firstRests}, {second, secondRests}};
  for (const auto& l : lists)
    for (unsigned i = 0; i < l.list.size(); ++i) {
      OdDbEntity* rest = nullptr;
      cutAtPlane(l.list[i], plane, rest, made);
      l.rests.append(rest);
    }
  appendFreePoly(first, firstKinds, false);
  appendFreePoly(second, secondKinds, false);
  return 0;
}

Orva::ErrorStatus YlRcBarRowVarReference::makeEdgePolys() {
  assertWriteEnabled();
  const unsigned k = firstPolyArray.size() + 1;
  const int32_t bars = getNrBar(false);
  OdGePoint3dArray path;
  pathVertices(path);
  // Planes across the row at both ends of the path.
  OdArray<OdGePlane> ends;
  if (!path.isEmpty()) {
    for (const OdGePoint3d& end : {path.first(), path.last()}) {
      OdGeMatrix3d frame;
      OdGeVector3d z;
      if (getMatrixAtPnt(end, frame, &z) == 0 && !z.isZeroLength()) ends.append(OdGePlane(end, z));
      else ends.append(OdGePlane());
    }
  }
  // Every edge is built before the old ones go, so a bar that cannot be read leaves them all.
  std::vector<OdDbEntityPtr> edges;
  OdArray<OdDbEntity*> list;
  OdArray<int32_t> kinds;
  for (unsigned i = 0; i < k; ++i) {
    OdGePoint3dArray points;
    for (int32_t j = 0; j < bars; ++j) {
      OdGeMatrix3d matrix;
      Orva::ErrorStatus st = getMatrix(j, matrix);
      OdGePoint3dArray vertices;
      if (st == 0) st = getVertices(j, vertices, nullptr);
      if (st != 0) return st;
      if (i >= vertices.size()) continue;
      OdGePoint3d p = vertices[i];
      ScalePointByUnits(p, true);
      points.append(p.transformBy(matrix));
    }
    if (!ends.isEmpty()) {
      const OdDb3dPolylinePtr through = Create3dPolyline(OdDb::k3dSimplePoly, points);
      OdGePoint3d hit;
      if (IntersectPolylineWithPlane(through.get(), ends[0], hit, true, true)) points.insertAt(0, hit);
      if (IntersectPolylineWithPlane(through.get(), ends[1], hit, false, true)) points.append(hit);
    }
    edges.push_back(Create3dPolyline(OdDb::k3dSimplePoly, points));
    list.append(edges.back().get());
    kinds.append(i == 0 ? kFirstEdge : kSecondEdge);
  }
  releasePoly();
  appendFreePoly(list, kinds, true);
  return 0;
}

namespace {

// The turning angle of each arc bar: the arc through the first edge, the guide points and the second
// edge in the plane across the bar, its tangent at the first edge reversed, measured from the
// definition's start tangent about the reference's Z axis. False when the bars are no arcs.
bool arcTurnAngles(const YlRcBarRowVarReference& row, YlRcBarDefinition* definition,
                   const OdArray<OdGePoint3d>& guide, const OdGePoint3dArray& positions, const OdDbEntity* firstEdge,
                   const OdDbEntity* secondEdge, OdArray<double>& angles) {
  YlRcBarVertexArray records;
  if (definition->getVertices(records, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  if (records.length() != 3 || !records.getAt(0)->arcStart) return false;
  OdGeVector3d start;
  definition->getTangentAt(start, -1);
  OdGeMatrix3d first;
  row.getMatrix(definition, 0, first);
  start.transformBy(first);
  for (unsigned i = 0; i < positions.size(); ++i) {
    double angle = 0.0;
    OdGeMatrix3d frame;
    OdGeVector3d z;
    row.getMatrix(definition, static_cast<int32_t>(i), frame, nullptr, nullptr, nullptr, &z);
    if (!z.isZeroLength()) {
      const OdGePlane plane(positions[i], z);
      OdGePoint3d a, c, unused;
      int count = 0;
      OdGePoint3dArray crossings;
      if (firstEdge && secondEdge && IntersectCurveWithPlane(firstEdge, plane, a, unused, count, false) &&
          IntersectCurveWithPlane(secondEdge, plane, c, unused, count, false) &&
          IntersectPointChainWithPlane(guide, plane, crossings) && !crossings.isEmpty()) {
        const OdGePoint3d b = crossings.last();
        if (!(b - a).crossProduct(c - a).isZeroLength())
          angle = start.angleTo(-arcTangentAtStart(a, b, c), row.normal);
      }
    }
    angles.append(angle);
  }
  return true;
}

}  // namespace

void YlRcBarRowVarReference::remakeFreeBar(const OdArray<OdGePoint3d>* points) {
  assertWriteEnabled();
  OdArray<int32_t> firstKinds, secondKinds;
  OdArray<OdDbEntity*> first = getPolyArray(firstKinds, true);
  OdArray<OdDbEntity*> second = getPolyArray(secondKinds, false);
  OdGePoint3dArray positions;
  OdGeVector3dArray directions;
  if (createInsArray(positions, directions, false) != 0) return;
  const unsigned bars = positions.size();
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> def(
      new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForWrite));
  if (def->openStatus() != eOk) return;

  // An old row of straight bars keeps both edges in its first list: one goes to each list.
  if (varRefVersion == kForm2d && def->object()->getVertNr() == 2 && first.size() == 2) {
    OdDbPolylinePtr copies[2];
    for (int i = 0; i < 2; ++i)
      CopyPolylineMoved(OdDbPolyline::cast(first[static_cast<unsigned>(i)]).get(), OdGePoint3d::kOrigin,
                        OdGePoint3d::kOrigin, copies[i], nullptr);
    const int32_t firstKind = firstKinds[0];
    releasePoly();
    appendFreePoly(OdArray<OdDbEntity*>({copies[0].get()}), OdArray<int32_t>({firstKind}), false);
    appendFreePoly(OdArray<OdDbEntity*>({copies[1].get()}), OdArray<int32_t>({kSecondEdge}), false);
    first = getPolyArray(firstKinds, true);
    second = getPolyArray(secondKinds, false);
  }

  OdArray<double> angles;
  if (points && !first.isEmpty() && !second.isEmpty())
    arcTurnAngles(*this, def->object(), *points, positions, first[0], second[0], angles);

  // A definition that other references use is not rebuilt under them: the row gets a mark of its own.
  OdArray<OdDbObjectId> cuts, references;
  def->object()->getFormworkCut(&cuts);
  GetReferencesInCuts(barDefinitionId, cuts, references);
  references.remove(objectId());
  if (!references.isEmpty()) {
    int32_t delimiter = 0, naming = 0;
    def->object()->getNrFreeItems(delimiter, naming);
    OdDbObjectId made;
    const std::u16string mark = nextMarkText();
    const Orva::ErrorStatus st = def->object()->makeFreeLengthItem(delimiter, naming, mark.c_str(), &made, true);
    def.reset();
    if (st == 118) setBarDefinitionId(made, false);
    def.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForWrite));
    if (def->openStatus() != eOk) return;
  } else {
    def->object()->removeAllSubItem();
  }
  YlRcBarDefinition* definition = def->object();

  releaseIndDefArray();
  releaseOffsetArray();
  while (indDefArray.size() < bars) appendIndDefArray(-1);
  definition->setBarFreeLengthItem(true);

  if (varRefVersion != kForm2d) {
    // The real edges of the second list join the first list's edge in one list.
    for (unsigned i = 1; i < secondPolyArray.size() && i < first.size(); ++i)
      if (secondPolyArray[i]) {
        first[i] = secondPolyArray[i];
        firstKinds[i] = kSecondEdge;
      }
    def.reset();
    makeFreeBar(asBoundaries(first), firstKinds, nullptr, 0, 0, true);
  } else {
    for (unsigned i = 0; i < bars; ++i) {
      OdGeMatrix3d matrix;
      getMatrix(definition, static_cast<int32_t>(i), matrix);
      OdGeMatrix3d turn;
      if (!angles.isEmpty()) turn = OdGeMatrix3d::rotation(angles[i], OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
      int32_t sub = indDefArray[i];
      for (int e = static_cast<int>(first.size()) - 1; e >= 0; --e) {
        if (!first[static_cast<unsigned>(e)]) continue;
        OdArray<void*> one(first.size());
        OdArray<int32_t> oneKinds(first.size());
        for (unsigned j = 0; j < first.size(); ++j) {
          one.append(nullptr);
          oneKinds.append(-1);
        }
        one[static_cast<unsigned>(e)] = first[static_cast<unsigned>(e)];
        oneKinds[static_cast<unsigned>(e)] = firstKinds[static_cast<unsigned>(e)];
        definition->makeSubItem(one, oneKinds, matrix, sub, nullptr);
      }
      if (!second.isEmpty())
        definition->makeSubItem(asBoundaries(second), secondKinds, matrix, sub, angles.isEmpty() ? nullptr : &turn);
      indDefArray[i] = sub;
    }
    def.reset();
  }
  sortIndDefArray();
  OdDbObjectId definitionId = barDefinitionId;
  controlSubItem(definitionId);
}
