// The radial command's centre mesh: inside the first ring, bars along two diameters (or pairs beside them)
// and chords parallel to them, hooked outwards by the lap, each repeated at quarter turns about the centre.
#include <cmath>

#include "BarDefinitionQueries.h"
#include "BarGeometry.h"
#include "FieldDialogs.h"
#include "InsertRecords.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRadial.h"
#include "YlRcBarReference.h"
#include "win/module.h"
#include "win/text.h"

namespace {
constexpr int kFailed = -5001;
constexpr double kPi = 3.14159265358979323846;
typedef int32_t (*BarWarning2Dialog)(HWND parent);

// A stored factor of 0 is read as 1, because the callers divide by the result.
double UnitFactor(UnitsAndInputs& units) {
  return units.getUnitFactor() != 0.0 ? units.getUnitFactor() : 1.0;
}
}  // namespace

// Returns how many gaps the mesh has across the square inscribed in a circle one ring spacing
// inside the first ring's inner radius. Both lengths are divided by lengthFactor first so that
// they match the record's spacing. With radius 1000, ring spacing 150 and mesh spacing 200 the
// side is 1.4142 * 850 = 1202, which gives 6. A negative side, from a ring spacing wider than the
// radius, gives 0.
int TZBarRadial::meshBarCount() const {
  const double spacing = radialRecord->standardDistance;
  // A spacing not above 0 counts as too few bars rather than dividing by it.
  if (!(spacing > 0.0) || lengthFactor == 0.0) return 0;
  const double radius = innerBarRadius / lengthFactor, sigma = firstRingSpacing / lengthFactor;
  const double side = 2.0 * radius * std::sin(kPi / 4.0) - 2.0 * sigma * std::sin(kPi / 4.0);
  const double count = std::floor(side / spacing);
  return count > 0.0 ? static_cast<int>(count) : 0;
}

// Appends a copy of the bar turned a quarter about the centre and lists it in createdIds. If the
// source cannot be opened newId keeps the value it came with, so a caller that tests it must pass
// a fresh id.
int TZBarRadial::copyQuarterTurn(OdDbObjectId id, OdDbObjectId& newId) {
  PvReoDbObjectPointer<YlRcBarReference> source(id, OdDb::kForWrite);
  if (source.openStatus() != 0) return source.openStatus();
  YlRcBarReferencePtr copy(new YlRcBarReference(*source.object(), source.object()->tempScale), kOdRxObjAttach);
  // transformBy changes the point it is called on, so the turn works on a copy and centre stays in
  // view coordinates.
  OdGePoint3d pivot = centre;
  copy->rotateBy(kPi / 2.0, cutFrame.z, pivot.transformBy(viewToCut));
  newId = OdDbObjectId();
  const int appended = source.object()->appendBarReference(copy.get(), newId);
  if (appended == 0 && !newId.isNull()) createdIds.append(newId);
  return appended;
}

// Lays chords on one side of the centre line, at offset plus one spacing, two spacings and so on;
// the quarter turns bring them to the other three sides. The reference in newReferenceId is the
// source of each copy, so the diameter bar has to be placed before this is called. Only a failure
// to open that source is returned; a chord that cannot be made is skipped.
int TZBarRadial::layChordBars(int count, double offset) {
  const double unit = UnitFactor(unitsAndInputs);
  const double k = lengthFactor != 0.0 ? lengthFactor : 1.0;
  const double radius = innerBarRadius / k / unit;
  const double lap = radialRecord->minOverlap / unit;
  const double spacing = radialRecord->standardDistance / unit;
  double line = offset / k / unit;
  const OdGeMatrix3d align =
      OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                  OdGeVector3d::kZAxis, OdGePoint3d::kOrigin, cutFrame.x, cutFrame.y, cutFrame.z);
  OdGePoint3d middle = centre;
  middle.transformBy(viewToCut);
  for (int step = 0; step < count; ++step) {
    line += spacing;
    if (!(std::fabs(line) < radius)) continue;  // the line no longer crosses the circle in two points
    const double half = std::sqrt(radius * radius - line * line);
    const OdGePoint3d p1(-half, line, 0.0), p2(half, line, 0.0);
    const OdGeVector3d e1 = p1.asVector().normal() * (radius + lap);
    const OdGeVector3d e2 = p2.asVector().normal() * (radius + lap);
    const OdGePoint3d start = OdGePoint3d::kOrigin + e1;
    // The points are taken relative to the outer end of the first hook, so the shape starts at the
    // origin; in the example above the second point is (80, -60).
    const OdGePoint3dArray points = {OdGePoint3d::kOrigin, OdGePoint3d::kOrigin + (p1 - start),
                                     OdGePoint3d::kOrigin + (p2 - start), OdGePoint3d::kOrigin + (e2 - e1)};
    OdArray<OdGeVector3d> directions;
    for (unsigned i = 0; i + 1 < points.size(); ++i)
      directions.append(OdGeVector3d::kZAxis.crossProduct(points[i + 1] - points[i]).normal());
    // The last point starts no segment, so a zero vector fills its place and keeps the two arrays
    // equally long.
    directions.append(OdGeVector3d());
    // The first leg runs from the hook's end towards the centre, at -phi to the X axis. For e1 =
    // (-880, 660) phi is 36.87 degrees, and the copy is later turned by -36.87 degrees.
    const double phi = e1.angleTo(-OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    OdDbObjectId definitionId;
    OdGeMatrix3d unused;
    CreateDefinitionFromPoints(&definitionId, points, directions, mandrelDiameter, barDiameter,
                               FixedText(radialRecord->steelClass, 50).c_str(),
                               FixedText(radialRecord->secondSteelClass, 50).c_str(), unused);
    if (definitionId.isNull()) continue;

    PvReoDbObjectPointer<YlRcBarReference> source(newReferenceId, OdDb::kForWrite);
    if (source.openStatus() != 0) return source.openStatus();
    YlRcBarReferencePtr copy(new YlRcBarReference(*source.object(), source.object()->tempScale), kOdRxObjAttach);
    copy->setBarDefinitionId(definitionId, false);
    copy->setFormworkCutId(elementCutId);
    copy->setCoordSystem(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, false);
    copy->transformBy(align);
    copy->rotateBy(-phi, cutFrame.z, copy->getInsPoint(0));
    // A copy again, since transformBy would otherwise change e1 itself. The insertion point is set
    // after the rotation and is the outer end of the first hook.
    OdGeVector3d along = e1;
    copy->setInsPoint(middle + along.transformBy(align) * unit);
    OdDbObjectId id;
    if (source.object()->appendBarReference(copy.get(), id) != 0 || id.isNull()) continue;
    createdIds.append(id);
    // Each turn starts from the copy before it, so the chord ends up at 90, 180 and 270 degrees. A
    // failed copy ends the chain, as there is nothing left to turn further.
    for (int turn = 0; turn < 3; ++turn) {
      OdDbObjectId next;
      copyQuarterTurn(id, next);
      if (next.isNull()) break;
      id = next;
    }
  }
  return 0;
}

// Places one bar along the diameter with layStraightBar, derives the chords from it and finishes
// with the quarter turns. The gap count decides whether a bar runs through the centre or a pair
// lies beside it.
int TZBarRadial::layCentreMesh() {
  const int count = meshBarCount();
  if (count < 2) {
    BarWarning2Dialog warn = barDll ? GetProcAs<BarWarning2Dialog>(barDll, "BarWarning2") : nullptr;
    if (!warn) return kFailed;
    // Answer 2 goes back to the dialog; any other answer keeps the rings and leaves out the mesh.
    return warn(static_cast<HWND>(HostMainWindow())) == 2 ? kBack : kLaid;
  }
  std::u16string mark = win::format(u"%d", OfferedMark());
  const OdGeVector3d w = (baseBarStart - baseBarEnd).normal();
  OdGeVector3d ucsNormal;
  CurrentUcsNormal(ucsNormal);
  OdGeVector3d v = w.crossProduct(ucsNormal);
  // The diameter bar passes the circle by the lap at both ends: radius 1000 and lap 100 give a bar
  // 2200 long.
  const double reach = innerBarRadius + radialRecord->minOverlap * lengthFactor;
  firstBarEnd = centre - w * reach;
  firstBarStart = centre + w * reach;
  newDefinitionId = OdDbObjectId();
  const int made = layStraightBar(2, 0.0, 0.0, radialRecord->diameter, nameText(), mark, false);
  if (made != 1 && made != 2) return kLaid;  // no definition: the field stays without a mesh
  createdIds.append(newReferenceId);
  // Only result 1 puts the definition on the list of created ones; with result 2 the bar is listed
  // but its definition is not.
  if (made == 1) createdDefinitionIds.append(newDefinitionId);

  OdDbObjectId besideId;
  // An even gap count puts a bar on the centre line: 6 gaps need it and 3 chords on either side, 7
  // bars in all. An odd count has no middle bar: 5 gaps need the pair and 2 chords on either side,
  // 6 bars.
  if (count % 2 == 0) {
    layChordBars(count / 2, 0.0);
  } else {
    // Two bars half a spacing either side of the centre line.
    const double half = radialRecord->standardDistance * lengthFactor / 2.0;
    {
      // The block limits how long this reference is held for write, because layChordBars opens the
      // same one again.
      PvReoDbObjectPointer<YlRcBarReference> first(newReferenceId, OdDb::kForWrite);
      if (first.openStatus() != 0) return kFailed;
      YlRcBarReferencePtr copy(new YlRcBarReference(*first.object(), first.object()->tempScale), kOdRxObjAttach);
      v.transformBy(viewToCut);
      if (!v.isZeroLength()) v = v.normal() * half;
      copy->transformBy(OdGeMatrix3d::translation(v));
      if (first.object()->appendBarReference(copy.get(), besideId) == 0 && !besideId.isNull())
        createdIds.append(besideId);
      else
        besideId = OdDbObjectId();
      // The original moves only after the copy was made from its centred position; the two then
      // lie a full spacing apart.
      first.object()->transformBy(OdGeMatrix3d::translation(-v));
    }
    // Counting starts at the pair's half spacing, so the first chord lies at 1.5 spacings.
    layChordBars((count - 1) / 2, half);
  }
  OdDbObjectId turned;
  // One turn is enough here: half a turn would put the diameter bar onto itself and swap the two
  // bars of a pair.
  copyQuarterTurn(newReferenceId, turned);
  if (!besideId.isNull()) copyQuarterTurn(besideId, turned);
  return kLaid;
}
