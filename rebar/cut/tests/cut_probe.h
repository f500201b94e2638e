// A bar cut whose computation steps and members the tests and benchmarks reach directly.
#pragma once

#include <cstring>

#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"

// The using-declarations republish inherited members as public, which works only for members the
// base leaves accessible to derived classes. The probe adds no data and overrides nothing, so a
// probe computes exactly as a plain bar cut does. Each declaration brings in every overload of its
// name, and a member renamed or removed in the base stops the build here.
struct CutProbe : YlRcBarCut {
  using YlRcBarCut::YlRcBarCut;
  using YlRcBarCut::alignWithBar;
  using YlRcBarCut::makeAnchors;
  using YlRcBarCut::makeOneAnchor;
  using YlRcBarCut::pointTransformBy;
  using YlRcBarCut::isPointsOnLine;
  using YlRcBarCut::setCutPointArray;
  using YlRcBarCut::setDraw;
  using YlRcBarCut::setSchemeFlag;
  using YlRcBarCut::setSchemeFlagDP;
  using YlRcBarCut::solveInterArcPlane;
  using YlRcBarCut::solveInterLinePlane;
  using YlRcBarCut::solveInterPlane;
  using YlRcBarCut::solvePointsInFillet;
  using YlRcBarCut::solveSegmentCuts;
  using YlRcBarCut::solveSegmentCutsSpatial;
  using YlRcBarCut::drawProjectBar;
  using YlRcBarCut::getCutXAxisDia;
  using YlRcBarCut::getList;
  using YlRcBarCut::makeArrowMark;
  using YlRcBarCut::makeCircleMark;
  using YlRcBarCut::makeCrossMark;
  using YlRcBarCut::makeDraw;
  using YlRcBarCut::makeFillLine;
  using YlRcBarCut::makeHalfCircleMark;
  using YlRcBarCut::makeLines;
  using YlRcBarCut::makeSchemeLineCont;
  using YlRcBarCut::makeSchemeLineDash;

  using YlRcBarCut::anchors;
  using YlRcBarCut::barDiameter;
  using YlRcBarCut::barMatTransForm;
  using YlRcBarCut::clonedByInsert;
  using YlRcBarCut::cutMatrix;
  using YlRcBarCut::cutPlane;
  using YlRcBarCut::cutPoints;
  using YlRcBarCut::cutViewId;
  using YlRcBarCut::defId;
  using YlRcBarCut::depthPlane;
  using YlRcBarCut::descIdArr;
  using YlRcBarCut::dimIdArr;
  using YlRcBarCut::drawCutChoice;
  using YlRcBarCut::drawCutChoice2;
  using YlRcBarCut::drawCutDiameter;
  using YlRcBarCut::drawCutType;
  using YlRcBarCut::drawDiameter;
  using YlRcBarCut::drawingVisibility;
  using YlRcBarCut::drawnKinds;
  using YlRcBarCut::drawnPoints;
  using YlRcBarCut::drawReady;
  using YlRcBarCut::editMode;
  using YlRcBarCut::endFlags;
  using YlRcBarCut::erasingWholeCut;
  using YlRcBarCut::exitPoints;
  using YlRcBarCut::exitVertices;
  using YlRcBarCut::formCutId;
  using YlRcBarCut::insPoint;
  using YlRcBarCut::isCutViewCloned;
  using YlRcBarCut::justCloned;
  using YlRcBarCut::oblique;
  using YlRcBarCut::perpendicular;
  using YlRcBarCut::projectDir;
  using YlRcBarCut::refId;
  using YlRcBarCut::refMatrix;
  using YlRcBarCut::scaleMatrix;
  using YlRcBarCut::schemeFlag;
  using YlRcBarCut::schemePointKinds;
  using YlRcBarCut::schemePoints;
  using YlRcBarCut::snapFlag;
  using YlRcBarCut::trueWidth;
  using YlRcBarCut::unitFactor;
  using YlRcBarCut::version;
  using YlRcBarCut::vertices;
  using YlRcBarCut::visibleFlag;
  using YlRcBarCut::workVertices;
};
typedef OdSmartPtr<CutProbe> CutProbePtr;

// A plane's frame (its point and axes) bit for bit.
inline bool sameFrame(const OdGePlane& a, const OdGePlane& b) {
  // Only the origin and the two in-plane axes are read; the normal follows from the axes, so it is
  // not compared separately.
  OdGePoint3d ao, bo;
  OdGeVector3d au, av, bu, bv;
  a.getCoordSystem(ao, au, av);
  b.getCoordSystem(bo, bu, bv);
  // Flat arrays of nine doubles have no padding, so the byte comparison sees coordinates and
  // nothing else.
  const double x[] = {ao.x, ao.y, ao.z, au.x, au.y, au.z, av.x, av.y, av.z};
  const double y[] = {bo.x, bo.y, bo.z, bu.x, bu.y, bu.z, bv.x, bv.y, bv.z};
  // Stricter than comparing with a tolerance or with ==: 0.0 and -0.0 count as different, as do
  // values one last bit apart. Here sizeof x is the whole array, 9 * 8 = 72 bytes.
  return std::memcmp(x, y, sizeof x) == 0;
}

// A new kit object starts with one reference, and kOdRxObjAttach hands that one to the smart
// pointer. Without it the pointer would add a second, and the probe would never be freed.
inline CutProbePtr newProbe() { return CutProbePtr(new CutProbe, kOdRxObjAttach); }

// A member of any bar cut (a copy the kit made, say), reached through the probe: memberOf(cut,
// &CutProbe::justCloned).
template <class T>
const T& memberOf(const YlRcBarCut* cut, T YlRcBarCut::*member) {
  // Naming &CutProbe::justCloned passes the access check through the probe, yet its type is a
  // pointer to a member of YlRcBarCut. It therefore applies to any bar cut without a cast to
  // CutProbe, which would be wrong for an object not made as one. The result refers into the cut
  // and is valid only while the cut lives.
  return cut->*member;
}
