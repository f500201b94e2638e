/*
 * Builds the matrices, planes and axes that carry points between the drawing axes, the placement
 * cut, its image, the laying cut and the image a bar was picked in. One setup serves the placement
 * and depends on inCutView; the other serves the laying and depends on barPicked, so those flags
 * must be set before the setups run. The getters then choose by the same flags, which lets callers
 * work in either frame without asking which one it is.
 */
#include "BarUnits.h"
#include "CallFunctions.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

// Holds references, not copies: a frame follows later changes to its vectors and must not outlive
// them.
struct Frame {
  const OdGePoint3d& origin;
  const OdGeVector3d& x;
  const OdGeVector3d& y;
  const OdGeVector3d& z;
};

const OdGePoint3d kWorldOrigin(0, 0, 0);
const OdGeVector3d kWorldX(1, 0, 0), kWorldY(0, 1, 0), kWorldZ(0, 0, 1);
const Frame kWorld{kWorldOrigin, kWorldX, kWorldY, kWorldZ};

// Carries the first frame onto the second, then scales about the centre.
OdGeMatrix3d Align(const Frame& from, const Frame& to, double scale = 1.0,
                   const OdGePoint3d& centre = kWorldOrigin) {
  const OdGeMatrix3d align =
      OdGeMatrix3d::alignCoordSys(from.origin, from.x, from.y, from.z, to.origin, to.x, to.y, to.z);
  // The scaling stands on the left and so acts after the alignment; its centre must be given in
  // the target frame.
  if (scale == 1.0) return align;
  return OdGeMatrix3d::scaling(scale, centre) * align;
}

}  // namespace

bool TZBarInsert::setUpCutMatrices(OdDbObjectId cut, OdDbObjectId cut2d) {
  {
    PvReoDbObjectPointer<YlRcFormworkCut> formworkCut(cut, OdDb::kForRead);
    if (formworkCut.openStatus() != 0) return false;
    formworkCut.object()->getCoordSystem(cutOrigin, cutXAxis, cutYAxis, cutNormal);
  }
  // Outside a cut image these stay identity, so callers may apply them without testing inCutView.
  viewToAxes = axesToView = cutToView = viewToCut = OdGeMatrix3d::kIdentity;
  const Frame cutFrame{cutOrigin, cutXAxis, cutYAxis, cutNormal};
  if (inCutView) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2d, OdDb::kForRead);
    if (image.openStatus() != 0) return false;
    image.object()->getCoordSys(viewOrigin, viewXAxis, viewYAxis, viewZAxis);
    const Frame view{viewOrigin, viewXAxis, viewYAxis, viewZAxis};
    image.object()->setUcs();
    // The two matrices of a pair undo each other because each scales about its own target's
    // origin. With a scale of 0.5, 100 in the cut becomes 50 in the image, and viewToCut makes it
    // 100 again.
    viewToAxes = Align(view, kWorld, cutViewScale, kWorldOrigin);
    axesToView = Align(kWorld, view, 1.0 / cutViewScale, viewOrigin);
    cutToView = Align(cutFrame, view, cutViewScale, viewOrigin);
    viewToCut = Align(view, cutFrame, 1.0 / cutViewScale, cutOrigin);
    viewPlane = OdGePlane(viewOrigin, viewZAxis);
  }
  cutToAxes = Align(cutFrame, kWorld);
  axesToCut = Align(kWorld, cutFrame);
  cutPlane = OdGePlane(cutOrigin, cutNormal);
  return true;
}

int TZBarInsert::computeViewMatrices(OdDbObjectId pickedCut2d, const int32_t* cutIndex) {
  elementId = CallGetActualFormwork();
  OdDbObjectId layingCut;
  // This is built before the coordinates are read below and still sees them, since the frame
  // refers to the members.
  const Frame picked{pickedViewOrigin, pickedViewXAxis, pickedViewYAxis, pickedViewZAxis};
  if (barPicked) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(pickedCut2d, OdDb::kForRead);
    if (image.openStatus() != 0) return image.openStatus();
    image.object()->getCoordSys(pickedViewOrigin, pickedViewXAxis, pickedViewYAxis, pickedViewZAxis);
    layingCut = image.object()->get3dCut();
    image.object()->setUcs();
    pickedCut2dId = pickedCut2d;
  } else {
    // The index is the laying dialog's, into the cuts it was given; one outside them (the list is
    // filled only when the dialog asked for its preview) falls back to the element's active cut.
    const bool listed = cutIndex && *cutIndex >= 0 && *cutIndex < static_cast<int32_t>(elementCutIds.size());
    // Write access is asked for only when a listed cut is about to become the active one.
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, listed ? OdDb::kForWrite : OdDb::kForRead);
    if (element.openStatus() != 0) return element.openStatus();
    if (listed) {
      layingCut = elementCutIds[*cutIndex];
      element.object()->setActualCut(layingCut, Formwork::kViewCut);
    } else {
      layingCut = element.object()->getActualCut();
    }
  }
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(layingCut, OdDb::kForRead);
    if (cut.openStatus() == 0)
      cut.object()->getCoordSystem(layingCutOrigin, layingCutXAxis, layingCutYAxis, layingCutNormal);
  }
  const Frame laying{layingCutOrigin, layingCutXAxis, layingCutYAxis, layingCutNormal};
  pickedViewToAxes = axesToPickedView = cutToPickedView = pickedViewToCut = OdGeMatrix3d::kIdentity;
  if (barPicked) {
    // The scale enters only between the cut and the picked image; going between the image and the
    // axes keeps lengths as they are.
    pickedViewToAxes = Align(picked, kWorld);
    axesToPickedView = Align(kWorld, picked);
    cutToPickedView = Align(laying, picked, pickScale, pickedViewOrigin);
    pickedViewToCut = Align(picked, laying, 1.0 / pickScale, layingCutOrigin);
    pickedViewPlane = OdGePlane(pickedViewOrigin, pickedViewXAxis, pickedViewYAxis);
  }
  layingCutToAxes = Align(laying, kWorld);
  axesToLayingCut = Align(kWorld, laying);
  layingCutPlane = OdGePlane(layingCutOrigin, layingCutXAxis, layingCutYAxis);
  return 0;
}

// The result carries the picked view's scale: a unit normal at pickScale 0.5 comes out 0.5 long.
// Normalize it where the length matters.
OdGeVector3d& TZBarInsert::getCutNormalInView(OdGeVector3d& normal) const {
  normal = cutNormal;
  normal.transformBy(cutToPickedView);
  return normal;
}

// Appends the start cover, one cover for each vertex but the last, then the end cover: 4 vertices
// give 5 values. Entries already in the array are kept.
int TZBarInsert::getDefinitionFrame(OdDbObjectId definition, OdArray<double>& covers, OdGeMatrix3d& matrix) {
  PvReoDbObjectPointer<YlRcBarDefinition> bar(definition, OdDb::kForRead);
  if (bar.openStatus() != 0) return bar.openStatus();
  matrix = bar.object()->getBaseMatrix();
  YlRcBarVertexArray vertices;
  double startCover = 0.0, endCover = 0.0;
  bar.object()->getVertices(vertices, nullptr, nullptr, &startCover, &endCover, nullptr);
  ScaleBarVertices(vertices, true);
  // The end covers are separate values, so scaling the vertices does not reach them.
  ScaleValuesByUnits(startCover, endCover, true);
  covers.append(startCover);
  for (int i = 0; i + 1 < static_cast<int>(vertices.length()); ++i) covers.append(vertices.getAt(i)->cover);
  covers.append(endCover);
  return 0;
}

// The placement getters follow inCutView, the laying getters further down follow barPicked. The
// two flags are independent, so the pairs must not be mixed.
OdGePlane& TZBarInsert::getPlacementPlane(OdGePlane& plane) const {
  plane = inCutView ? viewPlane : cutPlane;
  return plane;
}

OdGeVector3d& TZBarInsert::getPlacementXAxis(OdGeVector3d& axis) const {
  axis = inCutView ? viewXAxis : cutXAxis;
  return axis;
}

OdGeVector3d& TZBarInsert::getPlacementNormal(OdGeVector3d& normal) const {
  normal = inCutView ? viewZAxis : cutNormal;
  return normal;
}

// Fills and returns the caller's own object; the plane is valid once computeViewMatrices has run
// for the current pick.
OdGePlane& TZBarInsert::getLayingPlane(OdGePlane& plane) const {
  plane = barPicked ? pickedViewPlane : layingCutPlane;
  return plane;
}

OdGeVector3d& TZBarInsert::getLayingXAxis(OdGeVector3d& axis) const {
  axis = barPicked ? pickedViewXAxis : layingCutXAxis;
  return axis;
}

OdGeVector3d& TZBarInsert::getLayingNormal(OdGeVector3d& normal) const {
  normal = barPicked ? pickedViewZAxis : layingCutNormal;
  return normal;
}
