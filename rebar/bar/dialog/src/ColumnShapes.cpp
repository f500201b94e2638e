/*
 * Works out the outlines of the column's vertical bars and ties in a local frame whose X axis runs
 * along the bar, then turns them into stored bar definitions. ColumnBuildShapes only computes, in
 * the record's units, and also returns the crank signs, tilts and axes that describe how the bars
 * are turned. ColumnCreateShapeDefinitions hands the shapes to the factory in list order, which is
 * also the order in which new marks are used up, and puts the resulting ids in the context's
 * slots.
 */
#include <cmath>

#include "ColumnGenerator.h"
#include "DefinitionFactory.h"
#include "Ge/GeMatrix3d.h"

namespace {

constexpr double kRightAngle = 1.5707963267948966;
constexpr double kTieHookAngle = 0.5235987755982988;
constexpr int32_t kTieShapeType = 23;
// Goes into the argument for which the closed stirrup passes 0.
constexpr int32_t kOpenChain = -2;

// Type values other than these two give a straight bar.
enum SetType : int32_t { kHooked = 1, kLapped = 2 };

YlRcBarAnchor longitudinalAnchor() {
  return ColumnAnchor(OdGeVector3d::kYAxis, 0, 2.5, kRightAngle, 0.06, -1.0, 0.06, -1.0);
}

YlRcBarAnchor tieAnchor(double ratio, const OdGeVector3d& direction) {
  return ColumnAnchor(direction, 7, ratio, kTieHookAngle, 0.06, 5.0, -1.0, 5.0);
}

// A longitudinal set: its diameter, top cover, hook or lap length and shape type.
struct LongSet {
  double e, k, g;
  int32_t type;
};

ColumnBarShape longitudinal(ColumnSlot slot, double diameter) {
  ColumnBarShape s;
  s.slot = slot;
  s.diameter = diameter;
  s.bendDiameter = 3.5 * diameter;
  s.anchors[0] = s.anchors[1] = longitudinalAnchor();
  s.code = u"X";
  return s;
}

}  // namespace

// Returns a reference so that ColumnTakeDefinition can write the new id straight into the context.
OdDbObjectId& ColumnSlotId(ColumnGenContext& c, ColumnSlot slot) {
  switch (slot) {
    case ColumnSlot::kCornerCrankedBoth: return c.cornerCrankedBothDef;
    case ColumnSlot::kCornerCrankedSecond: return c.cornerCrankedSecondDef;
    case ColumnSlot::kCornerCrankedFirst: return c.cornerCrankedFirstDef;
    case ColumnSlot::kInterX: return c.interXDef;
    case ColumnSlot::kInterY: return c.interYDef;
    case ColumnSlot::kTieX: return c.tieXDef;
    case ColumnSlot::kTieY: return c.tieYDef;
    default: return c.cornerPlainDef;
  }
}

ColumnVerticalShapes ColumnBuildShapes(const ColumnGenContext& c, const ColumnDialogParams& p) {
  ColumnVerticalShapes out;
  const double H = p.ColHeight, T = p.ColThick, BC = p.BottomCover, R = p.BRoundSeg;
  const double outer = p.BMainCover + p.BMainDiam, upper = p.BStructCover + p.BStructDiam;
  // Sideways step across the depth from the lower bar position to the upper one. Depths 400 and
  // 300, lower cover and diameter 30 and 8, upper 25 and 8 give 50 - 38 + 33 = 45. It is negative
  // when the upper bars lie further out.
  const double dA = 0.5 * (p.ColDepth - p.ColDepthA1) - outer + upper;
  const double dB = 0.5 * (p.ColWidth - p.ColWidthB1) - outer + upper;
  const bool above = p.ColumnType == 2;

  auto hooked = [&](ColumnSlot slot, const LongSet& set) {
    ColumnBarShape s = longitudinal(slot, set.e);
    // The leg's axis lies half a diameter below the top cover: H 3000, T 200, BC 50, k 30 and e 20
    // give 3200 - 90 = 3110. When lengths are not measured to the axis, half a diameter comes off
    // the leg as well.
    const double length = H + T - (BC + set.k + 0.5 * set.e);
    const double leg = c.toAxis ? set.g : set.g - 0.5 * set.e;
    s.points = {OdGePoint3d(0, 0, 0), OdGePoint3d(length, 0, 0), OdGePoint3d(length, leg, 0)};
    return s;
  };
  auto lapped = [&](ColumnSlot slot, const LongSet& set) {
    ColumnBarShape s = longitudinal(slot, set.e);
    s.points = {OdGePoint3d(0, 0, 0), OdGePoint3d(H + T - BC + set.g, 0, 0)};
    return s;
  };
  auto cranked = [&](ColumnSlot slot, const LongSet& set, double offset) {
    ColumnBarShape s = longitudinal(slot, set.e);
    // The bar is straight up to the slab's underside, crosses the offset within the slab thickness
    // and runs on by g. The sign of the offset is lost here, so the crank flags in the result
    // carry it.
    const double o = std::fabs(offset);
    s.points = {OdGePoint3d(0, 0, 0), OdGePoint3d(H - BC, 0, 0), OdGePoint3d(H - BC + T, o, 0),
                OdGePoint3d(H - BC + T + set.g, o, 0)};
    return s;
  };
  auto straight = [&](ColumnSlot slot, const LongSet& set) {
    ColumnBarShape s = longitudinal(slot, set.e);
    s.points = {OdGePoint3d(0, 0, 0), OdGePoint3d(H + T - 2 * BC, 0, 0)};
    s.endCover = BC;
    s.endCoverVector = OdGeVector3d::kXAxis;
    return s;
  };
  // One set of intermediate bars: lapped bars under a column of its own outline crank by the offset.
  auto single = [&](ColumnSlot slot, const LongSet& set, double offset, bool& crank) {
    if (set.type == kHooked) return hooked(slot, set);
    if (set.type != kLapped) return straight(slot, set);
    if (!above) return lapped(slot, set);
    crank = offset > 0;
    return std::fabs(offset) < R ? lapped(slot, set) : cranked(slot, set, offset);
  };

  const LongSet corner = {p.CornerDiam, p.CornerCover, p.CornerLen, p.CornerType};
  if (corner.type == kHooked) {
    out.shapes.append(hooked(ColumnSlot::kCornerPlain, corner));
  } else if (corner.type == kLapped && above) {
    const bool crankA = std::fabs(dA) >= R, crankB = std::fabs(dB) >= R;
    // A crank in one direction needs two shapes, the cranked and the plain one; cranks in both
    // need three, the last along the diagonal; with none, the plain one is enough. The plain slot
    // is thus filled at most once.
    out.shapes.append(crankA ? cranked(ColumnSlot::kCornerCrankedSecond, corner, dA)
                             : lapped(ColumnSlot::kCornerPlain, corner));
    out.crankA = crankA && dA > 0;
    if (crankA || crankB)
      out.shapes.append(crankB ? cranked(ColumnSlot::kCornerCrankedFirst, corner, dB)
                               : lapped(ColumnSlot::kCornerPlain, corner));
    out.crankB = crankB && dB > 0;
    if (crankA && crankB) {
      // Offsets of 30 and 40 give a diagonal crank of 50.
      out.shapes.append(cranked(ColumnSlot::kCornerCrankedBoth, corner, std::sqrt(dA * dA + dB * dB)));
      const OdGeVector3d diagonal = dB * c.firstDir + dA * c.secondDir;
      // With a rounding step of 0 even zero offsets pass the crank tests, and a zero vector has no
      // direction to normalise.
      out.diagonal = diagonal.isZeroLength() ? OdGeVector3d() : diagonal.normal();
    }
  } else if (corner.type == kLapped) {
    out.shapes.append(lapped(ColumnSlot::kCornerPlain, corner));
  } else {
    out.shapes.append(straight(ColumnSlot::kCornerPlain, corner));
  }
  if (p.InterX != 0)
    out.shapes.append(single(ColumnSlot::kInterX, {p.InterXDiam, p.InterXCover, p.InterXLen, p.InterXType}, dA,
                             out.crankX));
  if (p.InterY != 0)
    out.shapes.append(single(ColumnSlot::kInterY, {p.InterYDiam, p.InterYCover, p.InterYLen, p.InterYType}, dB,
                             out.crankY));

  if (p.Clasp == 0) return out;
  const double f = p.ClaspDiam, c2d = 2 * p.BMainCover + 2 * p.BMainDiam;
  // Ties are bent like the longitudinal bars built last before them.
  const double tieBend = 3.5 * (p.InterY != 0 ? p.InterYDiam : p.InterXDiam);
  auto tie = [&](ColumnSlot slot, double ratio, double freeLength) {
    ColumnBarShape s;
    s.slot = slot;
    s.diameter = f;
    s.bendDiameter = tieBend;
    s.anchors[0] = tieAnchor(ratio, OdGeVector3d::kYAxis);
    s.anchors[1] = tieAnchor(ratio, -OdGeVector3d::kYAxis);
    s.shapeType = kTieShapeType;
    s.code = u"D1";
    s.kind = 1;
    // half is the distance between the axes of tie and bar: f 8 and a bar of 16 give ratio 2 and
    // half 12. reach adds the tie's own radius, so a free length of 308 makes a tie of 340.
    const double half = 0.5 * (ratio + 1) * f, reach = half + 0.5 * f;
    s.points = {OdGePoint3d(0, 0, 0), OdGePoint3d(freeLength + 2 * reach, 0, 0)};
    return s;
  };
  // The fallback of 1 avoids dividing by a tie diameter of zero.
  auto ratioOf = [&](double diameter) { return f > 0 ? diameter / f : 1.0; };
  if (p.InterX != 0) {
    out.tieRatioX = ratioOf(p.InterXDiam);
    const double free = p.ColDepth - c2d - p.InterXDiam;
    // The tie passes its two bars on opposite sides, so over the free length it shifts by twice
    // the axis distance: atan2(24, 308) is about 0.078 radians. Both axes turn by the same angle
    // and so stay perpendicular.
    out.tiltX = std::atan2(2 * 0.5 * (out.tieRatioX + 1) * f, free);
    out.tieAxisX1 = c.secondDir;
    out.tieAxisX2 = -c.firstDir;
    out.tieAxisX1.rotateBy(out.tiltX, c.heightDir);
    out.tieAxisX2.rotateBy(out.tiltX, c.heightDir);
    out.shapes.append(tie(ColumnSlot::kTieX, out.tieRatioX, free));
  }
  if (p.InterY != 0) {
    out.tieRatioY = ratioOf(p.InterYDiam);
    const double free = p.ColWidth - c2d - p.InterYDiam;
    out.tiltY = std::atan2(2 * 0.5 * (out.tieRatioY + 1) * f, free);
    out.tieAxisY1 = c.firstDir;
    out.tieAxisY2 = c.secondDir;
    out.tieAxisY1.rotateBy(out.tiltY, c.heightDir);
    out.tieAxisY2.rotateBy(out.tiltY, c.heightDir);
    out.shapes.append(tie(ColumnSlot::kTieY, out.tieRatioY, free));
  }
  return out;
}

void ColumnCreateShapeDefinitions(ColumnGenContext& c, const ColumnDialogParams& p,
                                  const ColumnVerticalShapes& shapes) {
  const double coverDistance = p.BMainDiam + p.BMainCover;
  for (const ColumnBarShape& shape : shapes.shapes) {
    // Every vertex, the ends included: a bar joins a mark only when it equals it, end bends too, so a column
    // made now shares the marks of the same column in an older drawing. Readers take the inner bends only.
    YlRcBarVertexArray vertices;
    for (const OdGePoint3d& point : shape.points)
      vertices.append(
          new YlRcBarVertex(point, -OdGeVector3d::kYAxis, coverDistance, false, false, shape.bendDiameter));
    OdGeVector3d coverStart = -OdGeVector3d::kXAxis, coverEnd = shape.endCoverVector;
    // The factory takes anchors, mark and answers by pointer, so each shape starts with fresh
    // local values.
    YlRcBarAnchor anchors[2] = {shape.anchors[0], shape.anchors[1]};
    int32_t mark = 0, answer354 = 1, answer355 = 1;
    int32_t roundType = c.roundingType, anchorRoundType = DefaultRoundAnchorType();
    const int32_t result = CreateBarDefinition(
        c.nextMark, &mark, &vertices, &coverStart, &coverEnd, &anchors[0], &anchors[1], p.BottomCover,
        shape.endCover, shape.diameter, c.verticalMaterial, p.BRoundAll, p.BRoundSeg, p.BRoundSeg, shape.shapeType,
        kOpenChain, c.toAxis, false, shape.code, c.bendUnder20, c.bendOver20, shape.kind, &answer354, &answer355,
        &roundType, &anchorRoundType, true, false, true);
    // Has to follow each creation: it moves nextMark on after a stored definition, and the next
    // shape is created under that number.
    ColumnTakeDefinition(c, result, mark, ColumnSlotId(c, shape.slot));
  }
}
