// The work shared by the ring and spring definitions and their yard forms, which are two class families
// with the same ring members: lengths, the vertex circle and helix, rounding, checks, grips, the grip
// edit and the ring's record fields. Not part of the module's interface.
#pragma once

#include <cmath>
#include <cstdio>

#include "CallFunctions.h"
#include "DbFiler.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

namespace ringcore {

constexpr double kPi = 3.141592653589793;
constexpr double kStep = 0.17453292519943295;  // 10 degrees
// A solve that would lay more vertices than this fails with 371: an angle or a helix from a hostile
// record would otherwise run without end.
constexpr double kMaxVertices = 100000.0;

// What differs between the ring family and the yard ring family.
struct Rules {
  bool yard;  // arc radius without the bar-to-axis flag, yard rounding, bend factor switch at 20 mm
};

// The lengths of the anchors that are present.
double anchorsLength(const YlRcBarDefinition& d, bool rounded);

// The definition's vertex list replaced by an empty one.
void clearVertices(YlRcBarDefinition& d);
// A ring vertex: point and axis point at p, nothing else.
void appendVertex(YlRcBarDefinition& d, const OdGePoint3d& p);
// The vertices of the circle of radius r, every 10 degrees from 0 to the angle; 371 for an angle that
// would need too many.
Orva::ErrorStatus solveCircle(YlRcBarDefinition& d, double radius, double angle);
// The vertices of the helix of the pitch and height segments over their common length; 371 as above.
Orva::ErrorStatus solveHelix(YlRcBarDefinition& d, double radius, const OdArray<double>& pitches,
                             const OdArray<double>& dists);
// The helix length without anchors: 0 for arrays that are empty or of different lengths.
double helixLength(double diameter, const OdArray<double>& pitches, const OdArray<double>& dists);

// The cross-section of every vertex carried along the polyline from a circle square to the first
// segment; 357 at the first vertex without a mitre plane (straight on, turning back, or a segment of
// zero length).
Orva::ErrorStatus solveSurfPoints(YlRcBarDefinition& d);

// Grips at the given points.
void setGrips(YlRcBarVertexArray& grips, std::initializer_list<OdGePoint3d> points);
// Copies of the grips appended to the array.
void copyGrips(const YlRcBarVertexArray& grips, YlRcBarVertexArray& out);
void fillGripOutputs(const YlRcBarDefinition& d, OdGeVector3d* cvStart, OdGeVector3d* cvEnd, double* cStart,
                     double* cEnd, TZBar::TzOpenTypes* closing);

// Length rounding to a step: 0 rounds nothing.
double roundDown(double length, double step);
double roundUp(double length, double step);
double roundNearest(double length, double step);

// The checks 354, 355 and 356 of a ring length and diameter.
Orva::ErrorStatus checkRing(const YlRcBarDefinition& d, double ringLength, double ringDiameter, double switchMm);

// The next mark of the bar mark list as text; the list's failure status otherwise.
Orva::ErrorStatus nextMark(OdChar (&mark)[16]);

// Array operations of the spring's pitches and heights.
Orva::ErrorStatus getEntry(const OdArray<double>& a, int32_t i, double& out);
int32_t setEntry(OdArray<double>& a, int32_t i, double v);
int32_t addEntry(OdArray<double>& a, int32_t i, double v);
double sumOf(const OdArray<double>& a);
// Every height scaled so that they sum to h; heights summing to 0 are left alone.
void scaleHeights(OdArray<double>& dists, double h);

// The spring's pairs: written over the common length; read with a count checked against the stream.
void writePairs(OdDbDwgFiler* filer, const OdArray<double>& pitches, const OdArray<double>& dists, bool int32Count);
OdResult readPairs(OdDbDwgFiler* filer, OdArray<double>& pitches, OdArray<double>& dists, bool int32Count);

// ---- over the ring members, which both families declare alike

template <class R>
double ringLength(const R& r, bool rounded, bool withAnchors, const Rules& rules) {
  const double radius =
      (rules.yard || r.isBarToAxe()) ? r.ringDiameter / 2.0 : (r.ringDiameter + r.getBarDiameter()) / 2.0;
  double length = radius * r.ringAngle;
  if (withAnchors) length += anchorsLength(r, rounded);
  return length;
}

template <class R>
void writeRing(const R& r, OdDbDwgFiler* filer) {
  filer->wrInt16(static_cast<OdInt16>(r.coverDirType1));
  filer->wrInt16(static_cast<OdInt16>(r.coverDirType2));
  filer->wrDouble(r.ringCover1);
  filer->wrDouble(r.ringCover2);
  filer->wrDouble(r.ringDiameter);
  filer->wrDouble(r.startAngle);
  filer->wrDouble(r.ringAngle);
}

// The seven ring fields, taken only when all of them were read.
template <class R>
OdResult readRing(R& r, OdDbDwgFiler* filer) {
  try {
    const int32_t type1 = filer->rdInt16();
    const int32_t type2 = filer->rdInt16();
    const double cover1 = filer->rdDouble();
    const double cover2 = filer->rdDouble();
    const double diameter = filer->rdDouble();
    const double start = filer->rdDouble();
    const double angle = filer->rdDouble();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    r.coverDirType1 = type1;
    r.coverDirType2 = type2;
    r.ringCover1 = cover1;
    r.ringCover2 = cover2;
    r.ringDiameter = diameter;
    r.startAngle = start;
    r.ringAngle = angle;
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

template <class R>
void copyRing(R& r, const R& s) {
  r.ringDiameter = s.ringDiameter;
  r.coverDirType1 = s.coverDirType1;
  r.coverDirType2 = s.coverDirType2;
  r.ringCover1 = s.ringCover1;
  r.ringCover2 = s.ringCover2;
  r.startAngle = s.startAngle;
  r.ringAngle = s.ringAngle;
}

template <class R>
void setRing(R& r, double diameter, double start, double angle, TZBar::TzCoverDirType type2,
             TZBar::TzCoverDirType type1, double cover2, double cover1) {
  r.ringDiameter = diameter;
  r.startAngle = start;
  r.ringAngle = angle;
  r.coverDirType2 = type2;
  r.coverDirType1 = type1;
  r.ringCover2 = cover2;
  r.ringCover1 = cover1;
}

// Rounding of the ring length; a rounded length of a ring laid by a cover rescales the diameter.
template <class R>
Orva::ErrorStatus roundRing(R& r, const Rules& rules) {
  double L = r.ringLength;
  const bool extra = !rules.yard && std::fabs(r.extraLengthRounding) > 1e-6;
  if (extra) r.rounding[0] = r.rounding[1];
  const double s = r.rounding[0];
  const bool coversZero = r.coverVectorStart.isZeroLength() && r.coverVectorEnd.isZeroLength();
  if (coversZero && r.coverDirType1 == 0) {
    L = r.roundType == -1 ? roundDown(L, s) : r.roundType == 1 ? roundUp(L, s) : roundNearest(L, s);
  } else if (coversZero) {
    const bool up = rules.yard ? r.coverDirType1 == -1 : (r.typeShape == 36 || r.coverDirType1 == 1);
    const double rounded = up ? roundUp(L, s) : roundDown(L, s);
    // A ring of no length keeps its diameter, and so does a length the rounding left as it was.
    if (L != 0.0 && rounded != L) r.ringDiameter = r.ringDiameter * rounded / L;
    L = rounded;
  } else {
    const bool down = r.coverVectorStart.z < -1e-10 || r.coverVectorEnd.z > 1e-10;
    L = down ? roundDown(L, s) : roundUp(L, s);
  }
  if (extra) r.rounding[0] = r.extraLengthRounding;
  r.ringLength = L;
  return 0;
}

// The grip edit: in place when the definition's bars lie in fewer than two formwork cuts (or always for a
// temporary object), else a copy under the next free mark. `apply` sets the new values on a definition,
// `keep` remembers the current ones and `restore` puts them back; `copy` makes the new definition.
template <class R, class Apply, class Keep, class Restore, class Copy>
Orva::ErrorStatus editByGrips(R& r, TZBar::TzMakeTypes makeType, OdDbObjectId* newId, OdGeMatrix3d* matrix,
                              Apply apply, Keep keep, Restore restore, Copy copy) {
  Orva::ErrorStatus status = 0;
  const int cuts = r.formworkCutIds ? static_cast<int>(r.formworkCutIds->size()) : 0;
  if (makeType == -1 || (cuts < 2 && makeType != 1)) {
    keep();
    apply(r);
    status = r.solveBar(!r.objectId().isNull() && makeType != -1, false);
    if (status == 354 || status == 355 || status == 356) {
      if (YlRcBarDefinition::defPrompt(&r, status, false) == 1) {
        status = 0;
      } else {
        restore();
        r.solveBar(true, false);
        status = 353;
      }
    }
  } else {
    OdChar mark[16];
    status = nextMark(mark);
    if (status != 0) return status;
    OdSmartPtr<R> created = copy(mark);
    apply(*created);
    status = created->appendToDatabase(nullptr, newId, matrix, nullptr, true);
    if (status != 0 && status != 44 && status != 354 && status != 355 && status != 356) {
      if (!created->objectId().isNull()) created->erase();
      return status;
    }
    if (status == 354 || status == 355 || status == 356) {
      if (YlRcBarDefinition::defPrompt(created.get(), status, true) != 1) return status;
      status = 0;
    }
    if (newId) *newId = created->objectId();
    created.release();
    status = 118;
  }
  return status == 44 ? 0 : status;
}

// ---- what the ring and spring of both families do alike

template <class R>
Orva::ErrorStatus ringEdit(R& r, TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double newDiameter,
                           OdGeMatrix3d* matrix) {
  double oldDiameter = r.ringDiameter;
  return editByGrips(
      r, makeType, newId, matrix, [&](R& d) { d.setRingDiameter(newDiameter); },
      [&] { oldDiameter = r.ringDiameter; }, [&] { r.ringDiameter = oldDiameter; },
      [&](const OdChar* mark) { return OdSmartPtr<R>(new R(r, mark), kOdRxObjAttach); });
}

template <class R>
Orva::ErrorStatus springEdit(R& r, TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double radius, double height,
                             OdGeMatrix3d* matrix) {
  double oldDiameter = r.ringDiameter, oldHeight = sumOf(*r.dists);
  return editByGrips(
      r, makeType, newId, matrix,
      [&](R& d) {
        d.setRingDiameter(2.0 * radius);
        scaleHeights(*d.dists, height);
      },
      [&] {
        oldDiameter = r.ringDiameter;
        oldHeight = sumOf(*r.dists);
      },
      [&] {
        r.ringDiameter = oldDiameter;
        scaleHeights(*r.dists, oldHeight);
      },
      [&](const OdChar* mark) { return OdSmartPtr<R>(new R(r, mark), kOdRxObjAttach); });
}

// Grip drags. Lists with fewer entries than the grips (2 for a ring, 3 for a spring) are refused with 5.
template <class R>
Orva::ErrorStatus ringDragVertices(R& r, const YlRcBarVertexArray* given, TZBar::TzMakeTypes makeType,
                                   OdDbObjectId* newId, OdGeMatrix3d* matrix) {
  if (!given) return 5;
  if (given->isEqualTo(*r.grips)) return 30;
  if (given->length() < 2 || r.grips->length() < 2) return 5;
  const double d = given->getAt(0)->point.distanceTo(given->getAt(1)->point);
  const double current = r.grips->getAt(0)->point.distanceTo(r.grips->getAt(1)->point);
  if (std::fabs(d - current) < 1e-10 || std::fabs(d - r.ringDiameter) < 1e-10) return 30;
  return r.editByGrips(makeType, newId, d, matrix);
}

template <class R>
Orva::ErrorStatus ringDragPoints(R& r, const OdGePoint3dArray* points, TZBar::TzMakeTypes makeType,
                                 OdDbObjectId* newId, OdGeMatrix3d* matrix) {
  if (!points || points->size() < 2) return 5;
  const OdGePoint3dArray& p = *points;
  for (unsigned i = 0; i < p.size() && static_cast<int>(i) < r.grips->length(); ++i)
    if (!p[i].isEqualTo(r.grips->getAt(i)->axisPoint)) return r.editByGrips(makeType, newId, p[0].distanceTo(p[1]), matrix);
  return 30;
}

template <class R>
Orva::ErrorStatus springDragVertices(R& r, const YlRcBarVertexArray* given, TZBar::TzMakeTypes makeType,
                                     OdDbObjectId* newId, OdGeMatrix3d* matrix) {
  if (!given) return 5;
  if (given->isEqualTo(*r.grips)) return 30;
  if (given->length() < 3 || r.grips->length() < 3) return 5;
  auto gap = [](const YlRcBarVertexArray& a, int i) { return a.getAt(i)->point.distanceTo(a.getAt(i + 1)->point); };
  const double radius = gap(*given, 0), height = gap(*given, 1);
  if (std::fabs(radius - gap(*r.grips, 0)) < 1e-10 && std::fabs(height - gap(*r.grips, 1)) < 1e-10) return 30;
  return r.editByGrips(makeType, newId, radius, height, matrix);
}

template <class R>
Orva::ErrorStatus springDragPoints(R& r, const OdGePoint3dArray* points, TZBar::TzMakeTypes makeType,
                                   OdDbObjectId* newId, OdGeMatrix3d* matrix) {
  if (!points || points->size() < 3) return 5;
  const OdGePoint3dArray& p = *points;
  for (unsigned i = 0; i < p.size() && static_cast<int>(i) < r.grips->length(); ++i)
    if (!p[i].isEqualTo(r.grips->getAt(i)->point))
      return r.editByGrips(makeType, newId, p[0].distanceTo(p[1]), p[1].distanceTo(p[2]), matrix);
  return 30;
}

// The solve of both shapes: length, grips, rounding and checks, then the vertices `lay` puts down; a
// full solve adds the anchors and the tube sections.
template <class R, class Lay>
Orva::ErrorStatus solveShape(R& r, bool check, bool quick, Lay lay) {
  r.ringLength = r.getLength(true, true, false, 0);
  r.solveGrips();
  r.roundBar(quick);
  const Orva::ErrorStatus status = check ? r.checkLengths() : 0;
  const Orva::ErrorStatus laid = lay();
  if (laid != 0) return laid;
  if (quick) return status;
  r.solveBarAnchors();
  const Orva::ErrorStatus sections = solveSurfPoints(r);
  return sections != 0 ? sections : status;
}

template <class R>
Orva::ErrorStatus solveRing(R& r, bool check, bool quick) {
  return solveShape(r, check, quick, [&] { return solveCircle(r, r.ringDiameter / 2.0, r.ringAngle); });
}

template <class R>
Orva::ErrorStatus solveSpring(R& r, bool check, bool quick) {
  return solveShape(r, check, quick, [&] { return solveHelix(r, r.ringDiameter / 2.0, *r.pitches, *r.dists); });
}

template <class R>
double springLength(const R& r, bool rounded, bool withAnchors) {
  if (r.pitches->isEmpty() || r.dists->isEmpty() || r.pitches->size() != r.dists->size()) return 0.0;
  double length = helixLength(r.ringDiameter, *r.pitches, *r.dists);
  if (withAnchors) length += anchorsLength(r, rounded);
  return length;
}

template <class R>
bool ringEqual(const R& r, const R* other) {
  if (!other) return false;
  return std::fabs(r.getLength(true, true, false, 0) - other->getLength(true, true, false, 0)) <= 1e-10 &&
         std::fabs(r.barDiameter - other->barDiameter) <= 1e-10 &&
         std::fabs(r.ringDiameter - other->ringDiameter) <= 1e-10;
}

template <class R>
bool springEqual(const R& r, const R* other) {
  if (!ringEqual(r, other)) return false;
  const OdArray<double>&p = *r.pitches, &h = *r.dists, &q = *other->pitches, &k = *other->dists;
  if (p.size() != h.size() || q.size() != p.size() || k.size() != h.size()) return false;
  for (unsigned i = 0; i < p.size(); ++i)
    if (std::fabs(p[i] - q[i]) > 1e-10 || std::fabs(h[i] - k[i]) > 1e-10) return false;
  return true;
}

template <class R>
void getRingCover(const R& r, TZBar::TzCoverDirType* type1, TZBar::TzCoverDirType* type2, double* cover1,
                  double* cover2) {
  if (type1) *type1 = r.coverDirType1;
  if (type2) *type2 = r.coverDirType2;
  if (cover1) *cover1 = r.ringCover1;
  if (cover2) *cover2 = r.ringCover2;
}

template <class R>
void setRingCover(R& r, const TZBar::TzCoverDirType* type1, const TZBar::TzCoverDirType* type2, const double* cover1,
                  const double* cover2) {
  if (type1) r.coverDirType1 = *type1;
  if (type2) r.coverDirType2 = *type2;
  if (cover1) r.ringCover1 = *cover1;
  if (cover2) r.ringCover2 = *cover2;
}

// Writes -1 to each given output and sets the closing.
Orva::ErrorStatus testShape(YlRcBarDefinition& d, int32_t* spanOut, int32_t* vertexOut, TZBar::TzOpenTypes closing);

}  // namespace ringcore
