// The definition builders of the catalogue.
#include "ShapeDefinitions.h"

#include <cmath>
#include <cstring>

#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarVectors.h"
#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZDataBar.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "win/text.h"

namespace {

bool Contains(const OdArray<int32_t>& list, int32_t value) {
  for (unsigned int i = 0; i < list.length(); ++i)
    if (list[i] == value) return true;
  return false;
}

// Rotates a local copy of the X axis, because rotateBy changes the vector it is called on. An
// angle of pi/2 gives the Y axis, 0 gives X itself.
OdGeVector3d TurnedX(double angle) {
  OdGeVector3d v = OdGeVector3d::kXAxis;
  return v.rotateBy(angle, OdGeVector3d::kZAxis);
}

// The last argument, true, marks the input as a displacement, so only the axes of the UCS count
// and its origin is not added. A direction must keep its length and must not move with the origin.
OdGeVector3d UcsToWcs(const OdGeVector3d& v) {
  double from[3] = {v.x, v.y, v.z};
  double to[3] = {v.x, v.y, v.z};
  ovdbUcs2Wcs(from, to, true);
  return OdGeVector3d(to[0], to[1], to[2]);
}

// The picked anchor length as a multiple of the diameter; none without a diameter.
double PerDiameter(double value, double diameter) { return diameter != 0.0 ? value / diameter : 0.0; }

// The anchor directions of type 200 need a formwork cut: the given one, the 3D cut of the 2D cut, or the
// current formwork's actual cut.
bool FormworkCutOpens(const BarDialogParams& r) {
  // The sources are tried in a fixed order: the record's own cut, then the 3D cut behind its 2D
  // cut, and the current formwork only when both ids are null. A 2D cut that does not open ends
  // the search with false; the formwork is not tried after it.
  OdDbObjectId cutId = r.formworkCutId;
  if (cutId.isNull()) {
    if (!r.formworkCut2dId.isNull()) {
      PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(r.formworkCut2dId, OdDb::kForRead);
      if (cut2d.openStatus() != eOk) return false;
      cutId = cut2d.object()->get3dCut();
    } else {
      PvReoDbObjectPointer<YlRcFormwork> formwork(CallGetActualFormwork(), OdDb::kForRead);
      if (formwork.openStatus() != eOk) return false;
      cutId = formwork.object()->getActualCut();
    }
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  return cut.openStatus() == eOk;
}

// Entered drawing lengths to storage units.
struct StoredUnits {
  UnitsAndInputs units;
  // The value comes in by copy and is converted in place, so the caller's record and work area
  // keep their drawing lengths and can be read again.
  double operator()(double value) {
    units.rozmerProUlozeni(nullptr, &value);
    return value;
  }
};

// A ring or spring under the record's first mark; an equal existing one hands its mark back there.
int32_t AppendUnderFirstMark(YlRcBarDefinition* definition, BarDialogParams& r) {
  // The first mark goes in twice: by value as the mark asked for, and by address so that the mark
  // of an equal definition can be written back into the record.
  return AppendBarDefinition(definition, r.marks[0], &r.marks[0], nullptr, nullptr, nullptr, nullptr, false, false,
                             false);
}

}  // namespace

std::u16string BarMaterialText(const BarDialogParams& params) {
  // The count stops at 50 characters or at the first zero, so a field filled to the end without a
  // terminator is not read past.
  auto field = [](const char16_t* text) {
    size_t n = 0;
    while (n < 50 && text[n] != 0) ++n;
    return std::u16string(text, n);
  };
  // The comma is written even when a field is empty, so the text has a separator at all times: an
  // empty grade with the name "B" gives ",B".
  return field(params.barMaterial) + u"," + field(params.barMaterialName);
}

void BendFactorsOfKind(int32_t bendKind, double& under20, double& over20) {
  // The settings record's defaults stand in when the base plug-in has none to give.
  const TZDataBar defaults;
  const TZDataBar* bar = CallGetDataBar();
  if (bar == nullptr) bar = &defaults;
  if (bendKind == 0) {
    under20 = bar->BarTo20Bend;
    over20 = bar->BarUp20Bend;
  } else if (bendKind == 1) {
    under20 = bar->BarTo20Loop;
    over20 = bar->BarUp20Loop;
  } else {
    under20 = bar->BarTo20Hook;
    over20 = bar->BarUp20Hook;
  }
}

int32_t BuildDefinitionFromWorkArea(BarDialogParams* params) {
  // The slot is counted from 1 and later indexes marks[markSlot - 1], so it has to be in 1 to 5
  // before anything else is read.
  if (params == nullptr || params->markSlot < 1 || params->markSlot > 5) {
    DebugTrace(u"Invalid parameter");
    return -1;
  }
  BarDialogParams& r = *params;
  GlobalStruct& g = TheGlobalStruct();
  const int32_t type = r.shapeType;
  const unsigned int n = g.vertices.length();
  // A chain of n vertices has n - 1 segments, each with one direction and one distance: 4 vertices
  // need 3 of both. Type 54 needs three directions whatever its vertex count, as entries 1 and 2
  // serve its ends. The test for n == 0 comes before n - 1, which would wrap round as an unsigned
  // number.
  if (type == 54 ? g.coverDirs.length() < 3 || n == 0
                 : n == 0 || g.coverDirs.length() != n - 1 || g.coverDists.length() != n - 1) {
    DebugTrace(u"Wrong size of an array");
    return 0;
  }
  StoredUnits stored;

  OdArray<double> bends;
  BuildVertexBendValues(stored(r.bendDiameter + r.diameter), bends, g.vertices, g.arcIndices);

  OdGeVector3d a1;
  OdGeVector3d a2;
  // Type 200 keeps its two end angles in side lengths 1 and 2; for the other types they come from
  // the anchor fields.
  if (type == 200) {
    if (!FormworkCutOpens(r)) return -1;
    a1 = TurnedX(r.sideLengths[1]);
    a2 = TurnedX(r.sideLengths[2]);
  } else {
    a1 = TurnedX(r.anchor.startAnchorAngle);
    a2 = TurnedX(r.anchor.endAnchorAngle);
  }

  // Undoes the view's scale: a factor of 2 gives 0.5. A view that does not open, or a factor of 0
  // or less, leaves 1 and the build goes on.
  double cutFactor = 1.0;
  if (!r.cutViewId.isNull() && type != 200) {
    PvReoDbObjectPointer<YlRcCutView> view(r.cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk) {
      const double scale = view.object()->getScaleFactor();
      if (scale > 0.0) cutFactor = 1.0 / scale;
    } else {
      DebugTrace(u"Cannot open a pCutView");
    }
  }

  const OdGeMatrix3d& m = g.insertMatrix;
  // The first vertex becomes the definition's origin. With an identity matrix and cutFactor 0.5,
  // vertices (1,0) and (3,0) are stored from (0,0) and (1,0).
  const OdGePoint3d origin = m * g.vertices[0];
  YlRcBarVertexArray array;
  for (unsigned int i = 0; i < n; ++i) {
    OdGeVector3d offset = (m * g.vertices[i] - origin) * cutFactor;
    OdGePoint3d p = OdGePoint3d::kOrigin + offset;
    // Points of type 200 are kept as they are, without the conversion to storage units.
    if (type != 200) {
      p.x = stored(p.x);
      p.y = stored(p.y);
      p.z = stored(p.z);
    }
    // A vertex carries the data of the segment that starts at it. The last one starts none, so it
    // gets a zero direction and no cover, but still its bend value.
    if (i + 1 == n) {
      array.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false, false, bends[i], 0.0));
      break;
    }
    const bool arc = Contains(g.arcIndices, static_cast<int32_t>(i));
    OdGeVector3d direction;
    if (i < g.coverDirs.length()) direction = g.coverDirs[i] ;
    // An arc index i covers vertices i, i + 1 and i + 2, hence segments i and i + 1. A straight
    // chord direction would be wrong on either half, so both this segment and the one before are
    // checked. The i == 0 test keeps i - 1 from wrapping.
    const bool replace = direction.isZeroLength() && !arc && (i == 0 || !Contains(g.arcIndices, i - 1));
    if (replace) {
      OdGeVector3d t = (g.vertices[i + 1] - g.vertices[i]).transformBy(m);
      // A segment parallel to Z keeps its zero direction.
      if (!t.isParallelTo(OdGeVector3d::kZAxis)) {
        t.normalize();
        PerpendicularVector(direction, t);
        g.coverDirs[i] = direction;
      }
      // Already in the bar's frame: carried once, not twice.
    } else {
      direction.transformBy(m);
    }
    const double cover = i < g.coverDists.length() ? stored(g.coverDists[i]) : 0.0;
    array.append(new YlRcBarVertex(p, direction, cover, arc, false, bends[i], 0.0));
  }

  OdGeVector3d startVector;
  OdGeVector3d endVector;
  if (type == 54) {
    startVector = g.coverDirs[1];
    endVector = g.coverDirs[2];
  } else {
    // A zero cover leaves the end vector zero. The copy keeps the input of SafeUnitVector apart
    // from the vector it writes.
    if (r.startCover != 0.0) {
      startVector = BarStartDirection(g.vertices, g.arcIndices).transformBy(m);
      OdGeVector3d copy = startVector;
      SafeUnitVector(startVector, copy);
    }
    if (r.endCover != 0.0) {
      endVector = BarEndDirection(g.vertices, g.arcIndices).transformBy(m);
      OdGeVector3d copy = endVector;
      SafeUnitVector(endVector, copy);
    }
  }
  if (!r.formworkCut2dId.isNull() && type != 200) {
    a1 = UcsToWcs(a1).transformBy(m);
    a2 = UcsToWcs(a2).transformBy(m);
  }
  // Needs the finished vertex array and changes a1 and a2 through their pointers, so it has to run
  // before the two anchors are made from them.
  AnchorVectorsToEndFrames(&a1, &a2, &array, r.formworkCut2dId, type == 200);

  double l1 = r.anchor.anchorBendValue;
  double l2 = r.anchor.anchorBendValue;
  // These types take each end's length from the picks instead of the shared anchor value: a pick
  // of 0.1 with diameter 0.01 gives 10.
  if (type == 54 || type == 67) {
    l1 = PerDiameter(g.pickedBarValue1, r.diameter);
    l2 = PerDiameter(g.pickedBarValue2, r.diameter);
  }
  // -1 is a marker, not a length; converting it would turn it into some other number.
  const double q = r.anchor.anchorLength == -1.0 ? -1.0 : stored(r.anchor.anchorLength);
  const int32_t anchorType = AnchorTypeFromDialog(r.anchor.anchorChoice);
  // Bit 1 of anchorEnds switches the start anchor and bit 2 the end anchor, so 3 means both. An
  // end without its bit gets type 0 but keeps the other values.
  YlRcBarAnchor start(a1, (r.anchor.anchorEnds & 1) ? anchorType : 0, l1, r.anchor.anchorAngle, q,
                      r.anchor.anchorLengthFactor);
  YlRcBarAnchor end(a2, (r.anchor.anchorEnds & 2) ? anchorType : 0, l2, r.anchor.anchorAngle, q,
                    r.anchor.anchorLengthFactor);

  // Types 17 and 200 give 0, types 54 and 1001 give 1, types 100 and 1003 stay at 2.
  int32_t kind = 2;
  if (type < 50 || type == 200) kind = 0;
  else if (type <= 99 || type == 1001 || type == 1002) kind = 1;

  double under20 = 0.0;
  double over20 = 0.0;
  BendFactorsOfKind(r.bendKind, under20, over20);
  const std::u16string material = BarMaterialText(r);
  int32_t roundType = RoundTypeFromDialog(r.roundingType);
  int32_t roundAnchorType = RoundAnchorTypeFromDialog(r.anchorRoundFlag1, r.anchorRoundFlag2);
  int32_t* slot = &r.marks[r.markSlot - 1];
  const int32_t result = CreateBarDefinition(
      *slot, slot, &array, &startVector, &endVector, &start, &end, stored(r.startCover), stored(r.endCover),
      stored(r.diameter), material.c_str(), stored(r.barRounding[1]), stored(r.barRounding[0]),
      stored(r.barRounding[2]), g.shapeNumber, CloseStatusFromShapeType(g.shapeNumber), r.outerDimensions == 0,
      false, g.shapeCode, under20, over20, kind, nullptr, nullptr, &roundType, &roundAnchorType, false,
      r.freeLengthItem, false);
  // Once the first bar of these types is stored or matched, the record moves on to slot 2 with the
  // same mark, so a further call with this record works on marks[1].
  if ((result == 1 || result == 2) && (type == 57 || type == 58)) {
    r.markSlot = 2;
    r.marks[1] = r.marks[0];
  }
  return result;
}

int32_t BuildRingDefinition(BarDialogParams* params) {
  if (params == nullptr) return -1;
  BarDialogParams& r = *params;
  GlobalStruct& g = TheGlobalStruct();
  StoredUnits stored;
  // A scale of 0 divides by 1 instead. With a scale of 50, a curve diameter of 25 counts as 0.5.
  const double s = g.scaleFactor;
  // The ring's diameter and covers are drawing lengths: the definition takes them as the dialog means them.
  const double k = s != 0.0 ? s : 1.0;
  const double ringDiameter = stored(g.curveDiameter) / k;
  const std::u16string material = BarMaterialText(r);
  const std::u16string mark = win::format(u"%d", r.marks[0]);

  // Any negative length passes through unconverted, not only -1.
  const double q = r.anchor.anchorLength >= 0.0 ? stored(r.anchor.anchorLength) : r.anchor.anchorLength;
  const int32_t anchorType = AnchorTypeFromDialog(r.anchor.anchorChoice);
  // Both ends get the chosen anchor type; anchorEnds is not consulted here.
  const YlRcBarAnchor start(OdGeVector3d::kYAxis, anchorType, PerDiameter(g.pickedBarValue1, r.diameter),
                            r.anchor.anchorAngle, q, r.anchor.anchorLengthFactor);
  const YlRcBarAnchor end(OdGeVector3d::kYAxis, anchorType, PerDiameter(g.pickedBarValue2, r.diameter),
                          r.anchor.anchorAngle, q, r.anchor.anchorLengthFactor);

  OdGeMatrix3d placement;
  if (!r.formworkCut2dId.isNull()) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut(r.formworkCut2dId, OdDb::kForRead);
    if (cut.openStatus() == eOk) {
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      cut.object()->getCoordSys(o, x, y, z);
      // A cut whose normal points along +Z mirrors the ring in X. Without a cut, or with one that
      // does not open, the placement stays the identity.
      if (z.isCodirectionalTo(OdGeVector3d::kZAxis)) placement.entry[0][0] = -1.0;
    }
  }
  const double rounding = stored(r.shapeType == 67 ? r.barRounding[0] : r.barRounding[1]);
  double under20 = 0.0;
  double over20 = 0.0;
  BendFactorsOfKind(r.bendKind, under20, over20);
  YlRcBarDefinitionRing* ring = new YlRcBarDefinitionRing(
      ringDiameter, placement, g.curveValueA, g.curveValueB, g.curveCoverDirA, g.curveCoverDirB, &start, &end,
      stored(g.curveValueC) / k, stored(g.curveCover) / k, stored(r.diameter), material.c_str(), rounding, mark.c_str(),
      g.shapeNumber, 1, r.outerDimensions == 0, RoundTypeFromDialog(r.roundingType),
      RoundAnchorTypeFromDialog(r.anchorRoundFlag1, r.anchorRoundFlag2), r.shapeType == 66 ? u"TT12" : u"TT13",
      under20, over20);
  return AppendUnderFirstMark(ring, r);
}

int32_t BuildSpringDefinition(BarDialogParams* params) {
  if (params == nullptr) return -1;
  BarDialogParams& r = *params;
  GlobalStruct& g = TheGlobalStruct();
  StoredUnits stored;
  // The hub copied the generator's pitches and heights back into the side lengths.
  OdArray<double> pitches;
  OdArray<double> dists;
  // Side lengths 1 to 3 are the pitches and 4 to 6 the heights; entry 0 is not used.
  for (int i = 1; i <= 3; ++i) pitches.append(stored(r.sideLengths[i]));
  for (int i = 4; i <= 6; ++i) dists.append(stored(r.sideLengths[i]));

  // The spring's diameter and covers are drawing lengths: the definition takes them as the dialog means them.
  const double s = g.scaleFactor;
  const double k = s != 0.0 ? s : 1.0;
  const double ringDiameter = stored(g.curveDiameter) / k;
  const std::u16string material = BarMaterialText(r);
  const std::u16string mark = win::format(u"%d", r.marks[0]);

  OdGeMatrix3d placement;
  if (r.shapeType == 104) {
    // A lying spring: its axis turned into the plane, lifted by its radius so it rests on the face.
    OdGeVector3d m = g.refPoints[1] - g.refPoints[0];
    m.rotateBy(M_PI / 2.0, OdGeVector3d::kZAxis);
    // With P1 (0,0), P2 (4,0) and P4 (1,2), m is (0,4), the projection (0,2) and the axis (-2,0).
    // A quarter turn about it carries Z to +Y, the side of P4. If P4 lies on the line P1P2 the
    // axis is zero and no rotation is set.
    OdGeVector3d axis = ProjectVectorOnto(g.refPoints[3] - g.refPoints[0], m);
    axis.rotateBy(M_PI / 2.0, OdGeVector3d::kZAxis);
    if (!axis.isZeroLength()) placement.setToRotation(M_PI / 2.0, axis, OdGePoint3d::kOrigin);
    // Despite its name it starts as the full diameter in storage units; it is converted back to
    // drawing units first and halved only in the translation.
    double half = ringDiameter;
    stored.units.rozmerProNacteni(&half, nullptr, -1, 0);
    placement.postMultBy(OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, half / 2.0)));
  }

  int32_t coverDirType = 0;
  // For a spring this field holds an integer's bytes, not a length as it does for a ring. They are
  // copied bit for bit; a numeric cast would give a different value.
  std::memcpy(&coverDirType, &g.curveCover, sizeof coverDirType);
  YlRcBarDefinitionSpring* spring = new YlRcBarDefinitionSpring(
      &pitches, &dists, placement, ringDiameter, coverDirType, g.springVectorA, g.springVectorB,
      stored(g.curveValueA) / k, stored(g.curveValueB) / k, stored(g.curveValueC) / k, stored(r.diameter),
      material.c_str(),
      stored(r.barRounding[1]), mark.c_str(), g.shapeNumber, -2, r.outerDimensions == 0,
      RoundTypeFromDialog(r.roundingType), g.shapeCode, -1.0, -1.0);
  return AppendUnderFirstMark(spring, r);
}
