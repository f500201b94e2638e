// Diameter, bend radius and anchor changes of a definition from the edit record.
#include <algorithm>
#include <cmath>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "EditEngine.h"
#include "EditGeometry.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr int32_t kShapeClosedByFillets = 29;

// The least clear distance the standard keeps: its minimum and its multiple of the diameter.
bool MinimumRadius(double diameter, double& rMin) {
  // Both data records are needed, and any standard outside 0 to 4 fails too; rMin is written only
  // on success. The minimum and the factor work together as a floor: with a minimum of 10 and a
  // factor of 1.5, a diameter of 8 gives max(10, 12) = 12, in one and the same unit.
  const TZDataConcrete* concrete = CallGetDataConcrete();
  const TZDataBar* bar = CallGetDataBar();
  if (!concrete || !bar) return false;
  double minimum = 0.0, factor = 0.0;
  switch (concrete->Standard) {
    case 0: minimum = bar->CoverLenMinCSN, factor = bar->CoverDiaMinCSN; break;
    case 1: minimum = bar->CoverLenMinEUR, factor = bar->CoverDiaMinEUR; break;
    case 2: minimum = bar->CoverLenMinDIN, factor = bar->CoverDiaMinDIN; break;
    case 3:
    case 4: minimum = bar->CoverLenMinBS, factor = bar->CoverDiaMinBS; break;
    default: return false;
  }
  rMin = std::max(minimum, diameter * factor);
  return true;
}

// Of two joints, the first unless the second lies strictly nearer the point the bar comes from.
OdGePoint3d nearerJoint(const OdGePoint3d found[2], int count, const OdGePoint3d& last) {
  // With a single joint found[1] holds nothing, so the count is tested before it is read. The
  // caller must have found at least one.
  if (count == 2 && found[1].distanceTo(last) < found[0].distanceTo(last)) return found[1];
  return found[0];
}

// The joint of the moved segment (a line a..b, or the arc through a, m, b when isArc) with what is built so
// far: the last new point moves there; none keeps it.
void joinToPrevious(OdArray<OdGePoint3d>& built, bool previousIsArc, bool isArc, const OdGePoint3d& a,
                    const OdGePoint3d& m, const OdGePoint3d& b) {
  // Fewer than two points make no segment to join with.
  const int count = static_cast<int>(built.size());
  if (count < 2) return;
  const OdGePoint3d last = built[count - 1];
  OdGePoint3d found[2];
  int hits = 0;
  OdGePoint3d previousCentre, centre;
  // A circle needs the last three built points. If there are fewer, or no centre is found, the
  // previous segment is taken as the straight line through its last two points; the moved one
  // likewise falls back to the line a..b.
  const bool previousCircle =
      previousIsArc && count >= 3 && editgeo::CircleCentre(built[count - 3], built[count - 2], last, previousCentre);
  const bool circle = isArc && editgeo::CircleCentre(a, m, b, centre);
  if (circle && previousCircle) {
    // The three points of the moved arc span its plane, and their normal tells the circle
    // intersection which plane to work in.
    const OdGeVector3d normal = (m - a).crossProduct(b - a);
    hits = editgeo::IntersectCircles(previousCentre, previousCentre.distanceTo(last), centre, centre.distanceTo(a),
                                     normal, found);
  } else if (circle) {
    hits = editgeo::IntersectLineCircle(built[count - 2], last, centre, centre.distanceTo(a), found);
  } else if (previousCircle) {
    hits = editgeo::IntersectLineCircle(a, b, previousCentre, previousCentre.distanceTo(last), found);
  } else {
    hits = editgeo::IntersectLines(a, b, built[count - 2], last, found[0]) ? 1 : 0;
  }
  // The caller appends the moved segment without its start point, so this one point ends the
  // previous segment and starts the next. With no joint it stays, and the new segment simply runs
  // from there.
  if (hits > 0) built[count - 1] = nearerJoint(found, hits, last);
}

}  // namespace

// The conversion rewrites the number in place; the parameter is a copy, so the caller's value is
// untouched.
double ToDrawingUnits(double stored) {
  UnitsAndInputs units;
  units.rozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}

double ToStorageUnits(double drawing) {
  UnitsAndInputs units;
  units.rozmerProUlozeni(nullptr, &drawing);
  return drawing;
}

// The axis lies half a diameter beyond the clear distance r, and r is raised to rMin where it is
// smaller. From 10 to 20 with rMin 25: r = 30 gives 10 + 30 - 35 = 5, while r = 20 gives 10 + 25 -
// 25 = 10. An r of exactly zero means no shift at this vertex.
double DiameterShiftAtVertex(double r, double rMin, double oldDiameter, double newDiameter) {
  if (r == 0.0) return 0.0;
  return newDiameter / 2.0 + std::max(r, rMin) - (oldDiameter / 2.0 + r);
}

void MoveToFirstPoint(OdArray<OdGePoint3d>& points) {
  if (points.isEmpty()) return;
  // Taken as a copy before the loop, because the first step already turns points[0] into the
  // origin.
  const OdGeVector3d first = points[0].asVector();
  for (OdGePoint3d& p : points) p -= first;
}

bool OffsetBarAxisForDiameter(OdArray<OdGePoint3d>& points, OdArray<double>& radii,
                              const OdArray<OdGeVector3d>& vectors, const OdArray<bool>& arcFlags,
                              const YlRcBarDefinition* definition, double oldDiameter, double newDiameter) {
  double rMin = 0.0;
  if (!definition || !MinimumRadius(definition->getBarDiameter(), rMin)) return false;
  return OffsetBarAxisWithMinimum(points, radii, vectors, arcFlags, static_cast<int32_t>(definition->getCloseStatus()),
                                  rMin, oldDiameter, newDiameter);
}

// Walks the bar segment by segment, moves each against its vertex vectors and joins it to what is
// already built. A straight segment uses up one vertex, an arc two (start, middle, end). The
// caller's lists are replaced only at the end, so a refusal leaves them as they came.
bool OffsetBarAxisWithMinimum(OdArray<OdGePoint3d>& points, OdArray<double>& radii,
                              const OdArray<OdGeVector3d>& vectors, const OdArray<bool>& arcFlags,
                              int32_t closeStatus, double rMin, double oldDiameter, double newDiameter) {
  const int n = static_cast<int>(points.size());
  // Every vertex needs its values; a list shorter than the points is left as it is.
  if (n < 2 || static_cast<int>(radii.size()) < n || static_cast<int>(vectors.size()) < n ||
      static_cast<int>(arcFlags.size()) < n)
    return false;
  auto shiftAt = [&](int k) { return DiameterShiftAtVertex(radii[k], rMin, oldDiameter, newDiameter); };

  OdArray<OdGePoint3d> built;
  OdArray<double> newRadii;
  bool startsStraight = false;
  int i = 0;
  while (i < n - 1) {
    const double s = shiftAt(i);
    // The shift at the first vertex is left in the shared edit state, in drawing units.
    if (i == 0) EditState().lengthShift = ToDrawingUnits(s);
    OdGePoint3d centre;
    // An arc needs its flag at the start vertex, two more points and a circle through the three;
    // otherwise the piece is moved as a straight one.
    const bool arc = arcFlags[i] && i + 2 < n && editgeo::CircleCentre(points[i], points[i + 1], points[i + 2], centre);
    // An arc ending at vertex i began two vertices back, so that is where its flag stands.
    const bool afterArc = i >= 2 && arcFlags[i - 2];
    if (!arc) {
      // Both ends take the offset of the start vertex, which keeps the segment parallel to itself;
      // the next join settles the end point.
      const OdGeVector3d offset = editgeo::UnitOrZero(-vectors[i]) * s;
      const OdGePoint3d a = points[i] + offset, b = points[i + 1] + offset;
      newRadii.append(radii[i] + s);
      if (i == 0) {
        built.append(a);
        built.append(b);
        startsStraight = true;
      } else {
        // A line has no middle point, so a stands in for it.
        joinToPrevious(built, afterArc, false, a, a, b);
        built.append(b);
      }
      i += 1;
      continue;
    }
    OdGePoint3d moved[3];
    for (int k = 0; k < 3; ++k) {
      // Arc points move only along their own radius; the vertex vector just decides between
      // inwards and outwards. A vector pointing at the centre moves the point outwards, so a
      // radius of 100 with a shift of 5 becomes 105.
      const OdGeVector3d radial = editgeo::UnitOrZero(points[i + k] - centre);
      const OdGeVector3d along = editgeo::UnitOrZero(radial * (-vectors[i + k]).dotProduct(radial));
      moved[k] = points[i + k] + along * shiftAt(i + k);
    }
    // An arc covers two vertices, so it adds two values and the list stays in step with the
    // points.
    newRadii.append(radii[i] + s);
    newRadii.append(radii[i + 1] + shiftAt(i + 1));
    if (i == 0) {
      for (const OdGePoint3d& p : moved) built.append(p);
    } else {
      joinToPrevious(built, afterArc, true, moved[0], moved[1], moved[2]);
      built.append(moved[1]);
      built.append(moved[2]);
    }
    i += 2;
  }
  const int m = static_cast<int>(built.size());
  // The first segment was never joined to the last one. For these two close statuses both end
  // points go to the corner where the two lines meet, so the outline still ends where it starts.
  // Four points are the least: a triangle with its first corner repeated.
  OdGePoint3d corner;
  if (startsStraight && (closeStatus == 0 || closeStatus == 1) && m >= 4 &&
      editgeo::IntersectLines(built[0], built[1], built[m - 2], built[m - 1], corner))
    built[0] = built[m - 1] = corner;
  points = built;
  // No segment starts at the last vertex, so it gets zero and the count comes out even: line, arc,
  // line over five points gives 1 + 2 + 1 values and this one.
  newRadii.append(0.0);
  radii = newRadii;
  return true;
}

int32_t ChangeDefinitionDiameter(YlRcBarDefinition* definition, const BarEditParams& params, double oldDiameterMm,
                                 int32_t /*unused*/) {
  if (!definition) return 5;
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const double d = definition->getBarDiameter();
  // The record holds millimetres, the definition metres: going from 10 to 16 gives d = 0.010, D =
  // 0.016 and delta = 0.003.
  const double D = params.barDiameter / 1000.0;
  const double delta = D / 2.0 - d / 2.0;
  // A ring skips the vertex work and only gets its new diameter.
  if (!definition->isKindOf(YlRcBarDefinitionRing::desc())) {
    const int n = vertices.length();
    OdArray<OdGePoint3d> points;
    const bool keepFace = params.keepCover != 0;
    if (keepFace) {
      OdArray<double> clear;
      OdArray<OdGeVector3d> vectors;
      OdArray<bool> arcs;
      for (int i = 0; i < n; ++i) {
        points.append(vertices[i]->point);
        clear.append(vertices[i]->cover - d / 2.0);
        vectors.append(vertices[i]->coverVector);
        arcs.append(vertices[i]->arcStart);
      }
      // A value for the case that the offset is refused; when it succeeds, it overwrites this with
      // the shift of the first vertex.
      EditState().lengthShift = ToDrawingUnits((D - d) / 2.0);
      OffsetBarAxisForDiameter(points, clear, vectors, arcs, definition, d, D);
      // The offset may carry the first point away; the whole shape is moved back so that it starts
      // at the origin.
      MoveToFirstPoint(points);
    }
    // Fillets are radii of the bar axis, so half the bar is added to the mandrel radius: a stored
    // mandrel radius of 0.020 with a 10 mm bar gives 0.025.
    const double mandrelRadius = ToStorageUnits(params.mandrelDiameter / 2.0) + params.barDiameter / 2000.0;
    const double halfChange = (params.barDiameter - oldDiameterMm) / 2000.0;
    for (int i = 0; i < n; ++i) {
      YlRcBarVertex* vertex = vertices[i];
      // Either the axis moves and the cover value stays, or the axis stays and the cover value
      // gives up half the growth.
      if (keepFace) vertex->point = points[i];
      else vertex->cover -= delta;
      // A vertex without a fillet has no bend and must not gain one here.
      if (vertex->fillet == 0.0) continue;
      // Without a common mandrel each fillet follows half the diameter change, 0.025 becoming
      // 0.028 from 10 to 16 mm. One that would drop to zero or below keeps its value: from 20 to 8
      // mm the change is -0.006, so a fillet of 0.005 stays.
      if (params.mandrelForAllBends) vertex->fillet = mandrelRadius;
      else if (halfChange != 0.0 && vertex->fillet + halfChange > 0.0) vertex->fillet += halfChange;
    }
    definition->editVertices(&vertices, definition->objectId(), static_cast<TZBar::TzMakeTypes>(-1), nullptr,
                             nullptr);
  }
  return definition->setBarDiameter(D, true, nullptr, nullptr, nullptr);
}

int32_t SetMandrelFillets(YlRcBarDefinition* definition, const BarEditParams& params) {
  if (!definition) return 1;
  // The record's list belongs to the first edited definition: another shape (several marks edited at once)
  // keeps its own bends.
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The end vertices carry no bend, so five vertices expect a list of three. A null list counts as
  // empty and fits only a shape without inner vertices.
  const int32_t inner = vertices.length() > 2 ? vertices.length() - 2 : 0;
  const int32_t count = params.bendDiameters ? params.bendDiameterCount : 0;
  if (count != inner) return 1;
  const double d = params.barDiameter / 1000.0;
  OdArray<double> fillets;
  fillets.append(0.0);
  // Mandrel diameters come in drawing units and are stored as axis radii, as in
  // ChangeDefinitionDiameter. The zeros before and after stand for the two ends, giving one value
  // per vertex.
  for (int32_t i = 0; i < count; ++i) fillets.append(ToStorageUnits(params.bendDiameters[i] / 2.0) + d / 2.0);
  fillets.append(0.0);
  if (definition->getTypeShape() == kShapeClosedByFillets) definition->setBarClosing(static_cast<TZBar::TzOpenTypes>(-1));
  definition->setBarFillet(fillets, true, nullptr, nullptr, nullptr);
  return 1;
}

bool AnchorDataChanged(const BarEditParams& params, const BarEditParams& snapshot) {
  const BarAnchorParams& a = params.anchor;
  const BarAnchorParams& b = snapshot.anchor;
  if (a.anchorChoice != b.anchorChoice) return true;
  // With choice 4 on both sides the remaining anchor fields are not compared, so a difference in
  // them alone is no change.
  if (a.anchorChoice == 4) return false;
  return a.anchorEnds != b.anchorEnds || a.anchorAngle != b.anchorAngle || a.startAnchorAngle != b.startAnchorAngle ||
         a.endAnchorAngle != b.endAnchorAngle || a.anchorLength != b.anchorLength ||
         a.anchorLengthFactor != b.anchorLengthFactor || a.anchorBendValue != b.anchorBendValue;
}

void SnapAnchorDirection(OdGeVector3d& v) {
  // A zero vector has no angle, so it is tested first and becomes +Y. Exactly 90 degrees also
  // gives +Y; 120 degrees gives -Y.
  if (v.isZeroLength(OdGeTol(0.0, 0.0)) || v.angleTo(OdGeVector3d::kYAxis) <= kHalfPi) v = OdGeVector3d::kYAxis;
  else v = -OdGeVector3d::kYAxis;
}

void FillAnchorsFromEditParams(YlRcBarAnchor anchors[2], const BarEditParams& params, const BarEditParams& snapshot) {
  const BarAnchorParams& a = params.anchor;
  const double newAngles[2] = {a.startAnchorAngle, a.endAnchorAngle};
  const double oldAngles[2] = {snapshot.anchor.startAnchorAngle, snapshot.anchor.endAnchorAngle};
  for (int end = 0; end < 2; ++end) {
    YlRcBarAnchor& anchor = anchors[end];
    anchor.bendAngle = a.anchorAngle;
    anchor.bendDiameter = a.anchorBendValue;
    // The definition takes the first copies of the two values and keeps the second copies for reading.
    anchor.straightLengthDiam = anchor.givenLengthDiam = a.anchorLengthFactor;
    // A negative length means that the factor counts: 40 diameters of a 10 mm bar give 40 * 10 /
    // 1000 = 0.4.
    anchor.straightLength = anchor.givenLength =
        a.anchorLength < 0.0 ? a.anchorLengthFactor * params.barDiameter / 1000.0 : ToStorageUnits(a.anchorLength);
    OdGeVector3d before = OdGeVector3d::kXAxis, after = OdGeVector3d::kXAxis;
    before.rotateBy(oldAngles[end], OdGeVector3d::kZAxis);
    after.rotateBy(newAngles[end], OdGeVector3d::kZAxis);
    // An end without an anchor takes the new direction outright. An existing one is only turned
    // round when the new angle points against the old: 0 to 180 degrees flips it, 0 to 45 leaves
    // it.
    if (anchor.type == 0) anchor.direction = after;
    else if (!(after * before.dotProduct(after)).isCodirectionalTo(after)) anchor.direction = -anchor.direction;
    // Bit 0 is the start and bit 1 the end, so a value of 2 anchors the end alone. The type is set
    // last because the direction above depends on the old one.
    anchor.type = (a.anchorEnds & (1 << end)) ? AnchorTypeFromDialog(a.anchorChoice) : 0;
  }
}

int32_t ChangeDefinitionAnchors(YlRcBarDefinition* definition, const BarEditParams& params,
                                const BarEditParams& snapshot) {
  if (!definition) return 1;
  YlRcBarAnchor anchors[2];
  definition->getAnchors(anchors);
  // Noted before FillAnchorsFromEditParams overwrites the types; the frame step below needs to
  // know which ends are new.
  const bool wasNone[2] = {anchors[0].type == 0, anchors[1].type == 0};
  SnapAnchorDirection(anchors[0].direction);
  SnapAnchorDirection(anchors[1].direction);
  FillAnchorsFromEditParams(anchors, params, snapshot);
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (vertices.length() == 2) {
    definition->setSpacePoint(definition->getSpacePoint());
  } else if (vertices.length() > 2) {
    // Converted as copies: only an end that had no anchor takes the result, while an existing
    // anchor keeps its snapped, possibly reversed direction.
    OdGeVector3d start = anchors[0].direction, end = anchors[1].direction;
    AnchorVectorsToEndFrames(&start, &end, &vertices, OdDbObjectId(), true);
    if (wasNone[0]) anchors[0].direction = start;
    if (wasNone[1]) anchors[1].direction = end;
  }
  if (definition->getTypeShape() == kShapeClosedByFillets) definition->setBarClosing(static_cast<TZBar::TzOpenTypes>(-1));
  definition->setAnchors(anchors, true, nullptr, nullptr, nullptr);
  return 1;
}

bool RingOverlapChanged(const BarEditParams& params, const BarEditParams& snapshot) {
  // Only the field in use is compared, so a stale value in the other one does not count as a
  // change.
  return params.overlapByLength ? params.ringLength != snapshot.ringLength
                                : params.overlapLength != snapshot.overlapLength;
}

bool RingAnglesAfterEdit(const YlRcBarDefinition* definition, const BarEditParams& params,
                         const BarEditParams& snapshot, double& startAngle, double& sweep) {
  const YlRcBarDefinitionRing* ring = definition ? YlRcBarDefinitionRing::cast(definition).get() : nullptr;
  if (!ring || !RingOverlapChanged(params, snapshot)) return false;
  const double D = ring->getRingDiameter();
  // The diameter of the circle along the bar axis. A ring not measured to the axis gains half a
  // bar on each side: 1.00 with a 0.02 bar gives 1.02.
  const double c = ring->isBarToAxe() ? D : D + ring->getBarDiameter();
  // Written this way round so that a NaN is refused as well as zero or a negative value.
  if (!(c > 0.0)) return false;
  // Dividing a length by the radius c / 2 gives radians. With c = 1, a bar longer by 0.25 adds 0.5
  // to the old sweep, and an overlap of 0.25 makes the sweep one turn plus 0.5.
  const double oldSweep = ring->getRingAngle();
  // Lengths along the ring's circle of diameter c: a length of the bar, or the overlap beyond one turn.
  const double newSweep = params.overlapByLength
                              ? oldSweep + (params.ringLength - snapshot.ringLength) / (0.5 * c)
                              : 2.0 * kPi + params.overlapLength / (0.5 * c);
  if (!std::isfinite(newSweep) || newSweep <= 0.0) return false;
  const double change = newSweep - oldSweep;
  double start = ring->getStartAngle();
  // For a sweep grown by 0.5, the half shift moves the start back 0.25, so both ends move equally;
  // the whole shift moves it back 0.5 and the far end stays. Otherwise the start stays and the far
  // end takes it all.
  switch (params.overlapShiftCode()) {
    case kOverlapShiftHalf: start -= change / 2.0; break;
    case kOverlapShiftWhole: start -= change; break;
    default: break;
  }
  startAngle = ReduceAngle(start);
  sweep = newSweep;
  return true;
}
