/*
 * Turns the dialog record and the points gathered in the shared GlobalStruct into one stored bar
 * definition. The route picks the vertex list by input method, derives end directions and anchor
 * directions in the bar's frame, converts lengths to stored units and hands everything to
 * CreateBarDefinition. The insert matrix in the global state has to be current before a direction
 * goes through IntoBarFrame. After a result of 1 the collected points are emptied, so the next bar
 * starts from nothing.
 */
#include <string>

#include "BarAxis.h"
#include "BarDialogExports.h"
#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarVectors.h"
#include "BarViewServices.h"
#include "DefinitionFactory.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeDefinitions.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"

namespace {

// The catalogue scale of the record's cut view as a factor on the drawn geometry.
double CutViewScale(const BarDialogParams& r) {
  if (r.cutViewId.isNull()) return 1.0;
  PvReoDbObjectPointer<YlRcCutView> view(r.cutViewId, OdDb::kForRead);
  if (view.openStatus() != eOk) {
    DebugTrace(u"Cannot open a pCutView");
    return 1.0;
  }
  // The factor is inverted: a view with scale factor 50 gives 0.02. Zero or a negative factor
  // falls back to 1.0, which also avoids the division by zero.
  const double factor = view.object()->getScaleFactor();
  return factor > 0.0 ? 1.0 / factor : 1.0;
}

// A direction drawn in the dialog's plane taken into the bar's frame: in a cut view through the UCS
// first, flat.
OdGeVector3d IntoBarFrame(OdGeVector3d v, bool inCutView, const OdGeMatrix3d& insert) {
  if (inCutView) {
    // Flattening has to follow the turn into world axes and precede the insert matrix, which may
    // tilt the bar out of the plane.
    v = UcsToWcs(v);
    v.z = 0.0;
  }
  return v.transformBy(insert);
}

// Returns 0 after a message when fewer than two points exist, otherwise whatever
// CreateBarDefinition returns.
int32_t CreateDefinitionFromWorkArea(BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  const bool inCutView = !r.formworkCut2dId.isNull();
  if (inCutView) RecordActualCut(r.formworkCut2dId, r.bendKind);
  const double scale = CutViewScale(r);
  UnitsAndInputs units;
  // Works on its own copy of the value, so the record keeps the dialog's units and can be used
  // again.
  const auto stored = [&units](double value) {
    units.rozmerProUlozeni(nullptr, &value);
    return value;
  };

  YlRcBarVertexArray vertices;
  if (r.inputMethod == 0) {
    RecalcDialogSegments(&r, &vertices, true, scale);
    if (g.pickedPoints.length() < 2) {
      ShowMessageById(5314, 48);
      return 0;
    }
  } else {
    if (g.barPoints.length() < 2) {
      ShowMessageById(5314, 48);
      return 0;
    }
    double bend = stored(r.bendDiameter + r.diameter);
    ComputeBarInsertMatrix(&r, false);
    // For input method 3 without a uniform bend, -1.0 replaces the common bend value handed to
    // BuildAxisVertices.
    if (r.inputMethod == 3 && r.uniformBend == 0) bend = -1.0;
    BuildAxisVertices(&vertices, bend, inCutView, r.inputMethod == 3, scale, &r);
  }
  for (int i = 0; i < 3; ++i) r.insertPoint[i] = g.insertPointWcs[i];

  OdGeVector3d startVector, endVector;
  double startValue = 0.0, endValue = 0.0;
  // A closed bar has no ends, so its direction vectors and end values stay at their initial state.
  if (!g.closed) {
    startVector = BarStartDirection(g.barPoints, g.arcStarts);
    endVector = BarEndDirection(g.barPoints, g.arcStarts);
    // The directions point outwards from the bar. For points (0,0) and (100,0) the start direction
    // is (-100,0), and bit 1 turns it to (100,0). Bit 2 does the same for the end.
    if (r.coverFlags & 1) startVector.negate();
    if (r.coverFlags & 2) endVector.negate();
    for (OdGeVector3d* v : {&startVector, &endVector}) {
      OdGeVector3d framed = IntoBarFrame(*v, inCutView, g.insertMatrix);
      SafeUnitVector(*v, framed);
    }
    if (r.inputMethod == 2) {
      startValue = g.startExtension;
      endValue = g.endExtension;
    } else {
      startValue = (r.coverFlags & 1) ? r.startCover : r.defaultEndValue;
      endValue = (r.coverFlags & 2) ? r.endCover : r.defaultEndValue;
    }
  }

  OdGeVector3d startAnchor = OdGeVector3d::kXAxis, endAnchor = OdGeVector3d::kXAxis;
  // The X axis is copied into a local first, so rotateBy turns the copy and not the library
  // constant. An angle of pi/2 gives the Y axis before the bar's frame is applied.
  startAnchor = IntoBarFrame(startAnchor.rotateBy(r.anchor.startAnchorAngle, OdGeVector3d::kZAxis), inCutView,
                             g.insertMatrix);
  endAnchor = IntoBarFrame(endAnchor.rotateBy(r.anchor.endAnchorAngle, OdGeVector3d::kZAxis), inCutView,
                           g.insertMatrix);
  AnchorVectorsToEndFrames(&startAnchor, &endAnchor, &vertices, r.formworkCut2dId, false);
  // The value -1.0 is a marker, not a length, and must bypass the unit conversion to arrive
  // unchanged.
  const double anchorLength = r.anchor.anchorLength == -1.0 ? -1.0 : stored(r.anchor.anchorLength);
  const int32_t anchorType = AnchorTypeFromDialog(r.anchor.anchorChoice);
  // Bit 1 of anchorEnds gives the start its anchor type and bit 2 the end; with the value 1 the
  // end gets type 0.
  YlRcBarAnchor start(startAnchor, (r.anchor.anchorEnds & 1) ? anchorType : 0, r.anchor.anchorBendValue,
                      r.anchor.anchorAngle, anchorLength, r.anchor.anchorLengthFactor);
  YlRcBarAnchor end(endAnchor, (r.anchor.anchorEnds & 2) ? anchorType : 0, r.anchor.anchorBendValue,
                    r.anchor.anchorAngle, anchorLength, r.anchor.anchorLengthFactor);

  double under20 = 0.0, over20 = 0.0;
  BendFactorsOfKind(r.bendKind, under20, over20);
  const std::u16string material = BarMaterialText(r);
  int32_t roundType = RoundTypeFromDialog(r.roundingType);
  int32_t roundAnchorType = RoundAnchorTypeFromDialog(r.anchorRoundFlag1, r.anchorRoundFlag2);
  const double startStored = stored(startValue), endStored = stored(endValue);
  const double diameter = stored(r.diameter);
  const int32_t result = CreateBarDefinition(
      r.marks[0], &r.marks[0], &vertices, &startVector, &endVector, &start, &end, startStored, endStored, diameter,
      material.c_str(), stored(r.barRounding[1]), stored(r.barRounding[0]), stored(r.barRounding[2]), 0, -1,
      r.outerDimensions == 0, false, u"X", under20, over20, 0, nullptr, nullptr, &roundType, &roundAnchorType,
      false, false, false);
  // With another result the points stay, so the dialog still has its input after a failed
  // creation.
  if (result == 1) {
    g.pickedPoints.clear();
    g.barPoints.clear();
    g.pointDirections.clear();
    g.arcStarts.clear();
  }
  return result;
}

}  // namespace

// A null record and a caught exception both give -1, which keeps them apart from the 0 for too few
// points.
int32_t CreateDef(BarDialogParams* params) {
  if (!params) return -1;
  // Nothing may cross back into the dialog: a kit error is the dialog's failure.
  try {
    return CreateDefinitionFromWorkArea(*params);
  } catch (...) {
    DebugTrace(u"Error in CreateDef");
    return -1;
  }
}
