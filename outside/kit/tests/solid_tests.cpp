// 3D solids, regions and bodies over the modeling kernel: constructions and measures against figures a
// person can check, sections, Booleans, regions from curves, explode, drawing and filing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "Db3dSolid.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbRegion.h"
#include "DbRevolveOptions.h"
#include "DbSpline.h"
#include "GiRecorder.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "file_test_util.h"

namespace {
const double kPi = 3.14159265358979323846;

OdDb3dSolidPtr box(double x, double y, double z, const OdGeVector3d& at = OdGeVector3d()) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  EXPECT_EQ(s->createBox(x, y, z), eOk);
  s->transformBy(OdGeMatrix3d::translation(at));
  return s;
}

double volumeOf(const OdDb3dSolid* s) {
  double v = -1;
  EXPECT_EQ(s->getVolume(v), eOk);
  return v;
}

double areaOf(const OdDbRegion* r) {
  double a = -1;
  EXPECT_EQ(r->getArea(a), eOk);
  return a;
}

OdDbLinePtr line(double x0, double y0, double x1, double y1) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(x0, y0, 0));
  l->setEndPoint(OdGePoint3d(x1, y1, 0));
  return l;
}

OdDbCirclePtr circle(double r, const OdGePoint3d& c = OdGePoint3d()) {
  OdDbCirclePtr e = OdDbCircle::createObject();
  e->setCenter(c);
  e->setRadius(r);
  return e;
}

OdDbRegionPtr regionOf(std::initializer_list<OdRxObjectPtr> curves) {
  OdRxObjectPtrArray in, out;
  for (const OdRxObjectPtr& c : curves) in.append(c);
  EXPECT_EQ(OdDbRegion::createFromCurves(in, out), eOk);
  EXPECT_EQ(out.size(), 1u);
  return out.isEmpty() ? OdDbRegionPtr() : OdDbRegionPtr(out[0]);
}

OdDbRegionPtr rectangle(double w, double h) {
  return regionOf({line(0, 0, w, 0), line(w, 0, w, h), line(w, h, 0, h), line(0, h, 0, 0)});
}

// A rigid motion off every axis.
OdGeMatrix3d turnedAndMoved() {
  return OdGeMatrix3d::translation(OdGeVector3d(5, -2, 1)) * OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3).normal());
}

// Class names of exploded pieces, sorted.
std::vector<std::string> kinds(const OdRxObjectPtrArray& pieces) {
  std::vector<std::string> k;
  for (const OdRxObjectPtr& p : pieces) k.push_back(narrow(p->isA()->name()));
  std::sort(k.begin(), k.end());
  return k;
}

TEST(Solid, PrimitivesAndSweepsHaveTheirVolumes) {
  struct Case {
    const char* name;
    std::function<OdResult(OdDb3dSolid*)> make;
    double volume;
  };
  const Case cases[] = {
      {"box", [](OdDb3dSolid* s) { return s->createBox(2, 3, 4); }, 24},
      {"cylinder", [](OdDb3dSolid* s) { return s->createFrustum(2, 1, 1, 1); }, 2 * kPi},
      {"cone", [](OdDb3dSolid* s) { return s->createFrustum(3, 1, 1, 0); }, kPi},
      {"frustum", [](OdDb3dSolid* s) { return s->createFrustum(3, 2, 2, 1); }, kPi * (4 + 2 + 1)},
      {"elliptic cylinder", [](OdDb3dSolid* s) { return s->createFrustum(2, 1, 3, 1); }, 6 * kPi},
      {"elliptic cone", [](OdDb3dSolid* s) { return s->createFrustum(3, 2, 1, 0); }, 2 * kPi},
      {"sphere", [](OdDb3dSolid* s) { return s->createSphere(1); }, 4 * kPi / 3},
      {"torus", [](OdDb3dSolid* s) { return s->createTorus(2, 0.5); }, kPi * kPi},
      {"wedge", [](OdDb3dSolid* s) { return s->createWedge(2, 3, 4); }, 12},
      // Corners on radius 1: a base square of area 2.
      {"pyramid", [](OdDb3dSolid* s) { return s->createPyramid(3, 4, 1); }, 2},
      {"pyramid frustum", [](OdDb3dSolid* s) { return s->createPyramid(3, 4, 1, 0.5); }, 2 + 0.5 + 1},
      {"extrusion", [](OdDb3dSolid* s) { return s->extrude(rectangle(10, 5), 2); }, 100},
      {"extrusion downwards", [](OdDb3dSolid* s) { return s->extrude(rectangle(10, 5), -2); }, 100},
      // A 2 x 2 square narrowing to 1 x 1 over height 1.
      {"tapered extrusion", [](OdDb3dSolid* s) { return s->extrude(rectangle(2, 2), 1, std::atan(0.5)); }, 7.0 / 3},
      // A disc of radius 2 narrowing to radius 1.5: a cone frustum.
      {"tapered extrusion of a circle", [](OdDb3dSolid* s) { return s->extrude(regionOf({circle(2)}), 1, std::atan(0.5)); },
       kPi / 3 * (4 + 3 + 2.25)},
      {"revolution",
       [](OdDb3dSolid* s) {
         OdDbRegionPtr r = rectangle(1, 1);
         r->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
         return s->revolve(r, OdGePoint3d(), OdGeVector3d(0, 1, 0), 2 * kPi);
       },
       3 * kPi},
      {"along a path",
       [](OdDb3dSolid* s) {
         OdDbRegionPtr r = regionOf({circle(1)});
         OdDbLinePtr path = OdDbLine::createObject();
         path->setEndPoint(OdGePoint3d(0, 0, 5));
         return s->extrudeAlongPath(r, path);
       },
       5 * kPi},
  };
  for (const Case& c : cases) {
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    ASSERT_EQ(c.make(s), eOk) << c.name;
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-6 * c.volume) << c.name;
  }
}

// A closed curve or a region revolved as it lies or turned first by a start angle; the source stays.
TEST(Solid, RevolveAnEntityFromAStartAngle) {
  OdDbRevolveOptions options;
  const OdGeVector3d y = OdGeVector3d::kYAxis;
  // A circle of radius 1 three from the Y axis: a torus of volume 2 pi^2 R r^2.
  OdDbCirclePtr c = circle(1, OdGePoint3d(3, 0, 0));
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  ASSERT_EQ(s->revolve(c, OdGePoint3d(), y, 2 * kPi, 0, options), eOk);
  EXPECT_NEAR(volumeOf(s), 6 * kPi * kPi, 1e-6);
  // Half a turn from 90 degrees: from -Z through -X to +Z.
  OdDbRegionPtr r = regionOf({circle(1, OdGePoint3d(3, 0, 0))});
  s = OdDb3dSolid::createObject();
  ASSERT_EQ(s->revolve(r, OdGePoint3d(), y, kPi, kPi / 2, options), eOk);
  EXPECT_NEAR(volumeOf(s), 3 * kPi * kPi, 1e-6);
  OdGeExtents3d ext;
  ASSERT_EQ(s->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, -4, 1e-6);
  EXPECT_NEAR(ext.maxPoint().x, 0, 1e-6);
  EXPECT_NEAR(ext.minPoint().z, -4, 1e-6);
  EXPECT_NEAR(ext.maxPoint().z, 4, 1e-6);
  // The region itself was not turned.
  ASSERT_EQ(r->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, 2, 1e-6);
  EXPECT_NEAR(ext.maxPoint().z, 0, 1e-6);
  // An open curve gives no region; a draft is not done; the solid keeps what it had.
  EXPECT_EQ(s->revolve(line(3, 0, 4, 1), OdGePoint3d(), y, kPi, 0, options), eInvalidInput);
  OdDbRevolveOptions draft;
  draft.setDraftAngle(0.1);
  EXPECT_EQ(s->revolve(c, OdGePoint3d(), y, kPi, 0, draft), eNotImplementedYet);
  EXPECT_NEAR(volumeOf(s), 3 * kPi * kPi, 1e-6);
}

TEST(Solid, RefusedConstructionsLeaveTheSolid) {
  const std::function<OdResult(OdDb3dSolid*)> bad[] = {
      [](OdDb3dSolid* s) { return s->createBox(0, 1, 1); },
      [](OdDb3dSolid* s) { return s->createBox(1, -1, 1); },
      [](OdDb3dSolid* s) { return s->createFrustum(1, 1, 1, -1); },
      [](OdDb3dSolid* s) { return s->createSphere(std::nan("")); },
      [](OdDb3dSolid* s) { return s->createTorus(1, 2); },
      [](OdDb3dSolid* s) { return s->createPyramid(1, 2, 1); },
      [](OdDb3dSolid* s) { return s->extrude(nullptr, 1); },
      [](OdDb3dSolid* s) { return s->extrude(rectangle(1, 1), 0); },
      // Tapers that shrink the profile to nothing before the top: just below a right angle, and a square
      // of side 2 narrowing by 3 on each side.
      [](OdDb3dSolid* s) { return s->extrude(regionOf({circle(1)}), 1, 1.570796326794722); },
      [](OdDb3dSolid* s) { return s->extrude(rectangle(2, 2), 1, std::atan(3.0)); },
      [](OdDb3dSolid* s) { return s->revolve(rectangle(1, 1), OdGePoint3d(), OdGeVector3d(), 1); },
      [](OdDb3dSolid* s) { return s->booleanOper(OdDb::kBoolUnite, nullptr); },
  };
  for (const auto& f : bad) {
    OdDb3dSolidPtr s = box(1, 1, 1);
    EXPECT_EQ(f(s), eInvalidInput);
    EXPECT_NEAR(volumeOf(s), 1, 1e-9);
  }
  OdDb3dSolidPtr s = box(1, 1, 1);
  OdDbLinePtr path = OdDbLine::createObject();
  path->setEndPoint(OdGePoint3d(0, 0, 5));
  EXPECT_EQ(s->extrudeAlongPath(regionOf({circle(1)}), path, 0.1), eNotImplementedYet);
}

TEST(Solid, SectionsOfBoxAndCylinder) {
  struct Case {
    const char* name;
    OdDb3dSolidPtr solid;
    OdGePlane plane;
    double area;
    std::vector<std::string> curves;
  };
  OdDb3dSolidPtr cyl = OdDb3dSolid::createObject();
  ASSERT_EQ(cyl->createFrustum(2, 1, 1, 1), eOk);
  std::vector<std::string> fourLines(4, "OdDbLine");
  // The box 2 x 3 x 4 from the origin.
  OdDb3dSolidPtr b = box(2, 3, 4, OdGeVector3d(1, 1.5, 2));
  // A 10 x 10 x 10 box with a round hole of radius 2 along Z.
  OdDb3dSolidPtr holed = box(10, 10, 10), drill = OdDb3dSolid::createObject();
  ASSERT_EQ(drill->createFrustum(20, 2, 2, 2), eOk);
  ASSERT_EQ(holed->booleanOper(OdDb::kBoolSubtract, drill), eOk);
  Case cases[] = {
      {"box with a hole", holed, OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, 1)), 100 - 4 * kPi,
       {"OdDbCircle", "OdDbLine", "OdDbLine", "OdDbLine", "OdDbLine"}},
      {"box at z = 1", b, OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, 1)), 6, fourLines},
      {"normal length does not count", b, OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, -0.05)), 6, fourLines},
      {"cylinder through its axis", cyl, OdGePlane(OdGePoint3d(), OdGeVector3d(1, 0, 0)), 4, fourLines},
      {"cylinder across its axis", cyl, OdGePlane(OdGePoint3d(0, 0, 0.3), OdGeVector3d(0, 0, 1)), kPi, {"OdDbCircle"}},
  };
  for (Case& c : cases) {
    OdDbRegionPtr r;
    ASSERT_EQ(c.solid->getSection(c.plane, r), eOk) << c.name;
    ASSERT_FALSE(r.isNull()) << c.name;
    EXPECT_NEAR(areaOf(r), c.area, 1e-9) << c.name;
    OdGeVector3d n;
    EXPECT_EQ(r->getNormal(n), eOk);
    EXPECT_TRUE(n.isCodirectionalTo(c.plane.normal())) << c.name;
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(r->explode(pieces), eOk);
    EXPECT_EQ(kinds(pieces), c.curves) << c.name;
  }
  OdRxObjectPtrArray pieces;
  OdDbRegionPtr r;
  ASSERT_EQ(cyl->getSection(OdGePlane(OdGePoint3d(0, 0, 0.3), OdGeVector3d(0, 0, 1)), r), eOk);
  ASSERT_EQ(r->explode(pieces), eOk);
  EXPECT_NEAR(OdDbCirclePtr(pieces[0])->radius(), 1, 1e-9);

  // A plane that misses gives no region.
  r = OdDbRegion::createObject();
  EXPECT_EQ(b->getSection(OdGePlane(OdGePoint3d(0, 0, 9), OdGeVector3d(0, 0, 1)), r), eOk);
  EXPECT_TRUE(r.isNull());
}

TEST(Solid, BooleansSlicesAndInterference) {
  struct Case {
    OdDb::BoolOperType op;
    double volume;
  };
  for (Case c : {Case{OdDb::kBoolUnite, 1.5}, Case{OdDb::kBoolIntersect, 0.5}, Case{OdDb::kBoolSubtract, 0.5}}) {
    OdDb3dSolidPtr a = box(1, 1, 1), b = box(1, 1, 1, OdGeVector3d(0.5, 0, 0));
    ASSERT_EQ(a->booleanOper(c.op, b), eOk);
    EXPECT_NEAR(volumeOf(a), c.volume, 1e-9) << c.op;
    EXPECT_TRUE(b->isNull());
    // The merged faces: a union of the two cubes is one box of six faces.
    OdRxObjectPtrArray faces;
    a->explode(faces);
    EXPECT_EQ(faces.size(), 6u) << c.op;
  }
  // Disjoint solids intersect into nothing.
  OdDb3dSolidPtr a = box(1, 1, 1), far = box(1, 1, 1, OdGeVector3d(5, 0, 0));
  ASSERT_EQ(a->booleanOper(OdDb::kBoolIntersect, far), eOk);
  EXPECT_TRUE(a->isNull());

  OdDb3dSolidPtr s = box(2, 2, 2), neg;
  // The solid keeps the part below the plane (away from its normal), the other part is the one above.
  ASSERT_EQ(s->getSlice(OdGePlane(OdGePoint3d(0, 0, 0.5), OdGeVector3d(0, 0, 3)), true, neg), eOk);
  EXPECT_NEAR(volumeOf(s), 6, 1e-9);
  ASSERT_FALSE(neg.isNull());
  EXPECT_NEAR(volumeOf(neg), 2, 1e-9);
  OdGeExtents3d ext;
  ASSERT_EQ(neg->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().z, 0.5, 1e-9);

  struct Pair {
    double offset;
    bool interferes;
  };
  for (Pair p : {Pair{0.5, true}, Pair{1.0, false}, Pair{3.0, false}}) {
    OdDb3dSolidPtr x = box(1, 1, 1), y = box(1, 1, 1, OdGeVector3d(p.offset, 0, 0)), common;
    bool hit = !p.interferes;
    ASSERT_EQ(x->checkInterference(y, true, hit, common), eOk);
    EXPECT_EQ(hit, p.interferes) << p.offset;
    EXPECT_EQ(common.isNull(), !p.interferes);
    if (hit) {
      EXPECT_NEAR(volumeOf(common), 0.5, 1e-9);
    }
  }
}

TEST(Solid, MassPropertiesAboutTheWorldAxes) {
  // A 2 x 2 x 2 cube centred on (10, 0, 0): Ixx = 8 * (4 + 4) / 12, Iyy = Izz = that + 8 * 100.
  OdDb3dSolidPtr s = box(2, 2, 2, OdGeVector3d(10, 0, 0));
  double v, mom[3], prod[3], prin[3], gyr[3];
  OdGePoint3d c;
  OdGeVector3d axes[3];
  OdGeExtents3d ext;
  ASSERT_EQ(s->getMassProp(v, c, mom, prod, prin, axes, gyr, ext), eOk);
  EXPECT_NEAR(v, 8, 1e-9);
  EXPECT_TRUE(c.isEqualTo(OdGePoint3d(10, 0, 0), OdGeTol(1e-9)));
  EXPECT_NEAR(mom[0], 16.0 / 3, 1e-6);
  EXPECT_NEAR(mom[1], 16.0 / 3 + 800, 1e-6);
  EXPECT_NEAR(prin[0], 16.0 / 3, 1e-6);
  EXPECT_NEAR(gyr[1], std::sqrt(mom[1] / 8), 1e-9);
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(9, -1, -1), OdGeTol(1e-7)));
}

// A transform is refused for its shape only (flat, a line), never for its size: a solid drawn in metres
// shrinks to tenths of a millimetre and still measures.
TEST(Solid, ScalingsOfAnySizeAreTakenFlatOnesRefused) {
  const auto columns = [](const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
    OdGeMatrix3d m;
    m.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
    return m;
  };
  const OdGeMatrix3d turned = turnedAndMoved();
  struct Case {
    const char* what;
    OdGeMatrix3d m;
    bool taken;
    double tol;  // relative, on the volume; a non-uniform scaling makes free-form faces
  } cases[] = {
      {"1e-3", OdGeMatrix3d::scaling(1e-3), true, 1e-9},
      {"1e-4", OdGeMatrix3d::scaling(1e-4), true, 1e-9},
      {"1e-5", OdGeMatrix3d::scaling(1e-5), true, 1e-9},
      {"1e4", OdGeMatrix3d::scaling(1e4), true, 1e-9},
      {"turned, moved, 1e-5", turned * OdGeMatrix3d::scaling(1e-5), true, 1e-9},
      {"1e-4 x 2e-4 x 3e-4", OdGeMatrix3d::scaling(OdGeScale3d(1e-4, 2e-4, 3e-4)), true, 1e-6},
      {"flat", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0)), false, 0},
      {"flat, 1e-4", OdGeMatrix3d::scaling(OdGeScale3d(1e-4, 1e-4, 0)), false, 0},
      {"squashed", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 1e-13)), false, 0},
      {"squashed, 1e-4", OdGeMatrix3d::scaling(OdGeScale3d(1e-4, 1e-4, 1e-17)), false, 0},
      {"onto a line", columns(OdGeVector3d(1e-4, 0, 0), OdGeVector3d(1e-4, 0, 0), OdGeVector3d(1e-4, 0, 0)), false, 0},
      {"onto a plane, 1e-4",
       columns(OdGeVector3d(1e-4, 0, 0), OdGeVector3d(0, 1e-4, 0), OdGeVector3d(1e-4, 1e-4, 0)), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDb3dSolidPtr s = box(2, 3, 4);
    ASSERT_EQ(s->transformBy(c.m), c.taken ? eOk : eInvalidInput);
    double v, mom[3], prod[3], prin[3], gyr[3];
    OdGePoint3d centroid;
    OdGeVector3d axes[3];
    OdGeExtents3d ext;
    ASSERT_EQ(s->getMassProp(v, centroid, mom, prod, prin, axes, gyr, ext), eOk);
    if (!c.taken) {
      // The solid is left as it was.
      EXPECT_NEAR(v, 24, 1e-9);
      EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(-1, -1.5, -2), OdGeTol(1e-7)));
      continue;
    }
    const double expected = 24 * std::fabs(c.m.det());
    EXPECT_NEAR(v / expected, 1, c.tol);
    EXPECT_NEAR(volumeOf(s) / expected, 1, c.tol);
    const OdGePoint3d middle = OdGePoint3d(OdGePoint3d::kOrigin).transformBy(c.m);
    const double size = std::cbrt(expected);
    EXPECT_LE(centroid.distanceTo(middle), 1e-7 * size);
    EXPECT_LE((ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2).distanceTo(middle), 1e-6 * size);
  }
}

// The kernel works down to a fixed length: a transform that would bring an edge under its reach is
// refused (Booleans of such solids answered success with the operands lost or left apart), a stretch of
// any ratio is taken. What is taken is checked by the three Booleans of the moved solids.
TEST(Solid, TransformsKeepEdgesWithinTheKernelsReachAndTakeAnyStretch) {
  const OdGeMatrix3d turned = turnedAndMoved();
  // Squashed along x after a turn of 45 degrees about z: every edge stays long, the solid gets thin.
  const auto squashedAcross = [](double by) {
    return OdGeMatrix3d::scaling(OdGeScale3d(by, 1, 1)) * OdGeMatrix3d::rotation(kPi / 4, OdGeVector3d::kZAxis);
  };
  struct Case {
    const char* what;
    OdGeMatrix3d m;
    bool taken;
  } cases[] = {
      {"1e-8", OdGeMatrix3d::scaling(1e-8), false},
      {"turned, 1e-8", turned * OdGeMatrix3d::scaling(1e-8), false},
      {"1e-6", OdGeMatrix3d::scaling(1e-6), false},
      {"squashed to 1e-7", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 1e-7)), false},
      {"turned, squashed to 1e-7", squashedAcross(1e-7), false},
      {"turned, squashed to 1e-4", squashedAcross(1e-4), true},
      {"5e-6", OdGeMatrix3d::scaling(5e-6), true},
      {"squashed to 1e-4", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 1e-4)), true},
      {"stretched 1e6", OdGeMatrix3d::scaling(OdGeScale3d(1e6, 1, 1)), true},
      {"turned, stretched 1e6", turned * OdGeMatrix3d::scaling(OdGeScale3d(1, 1e6, 1)), true},
  };
  // A 2 x 3 x 4 box and a cube of 2 over one of its corners, sharing a unit cube.
  const struct {
    OdDb::BoolOperType op;
    double volume;
  } ops[] = {{OdDb::kBoolUnite, 31}, {OdDb::kBoolIntersect, 1}, {OdDb::kBoolSubtract, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& op : ops) {
      OdDb3dSolidPtr a = box(2, 3, 4), b = box(2, 2, 2, OdGeVector3d(1, 1.5, 2));
      ASSERT_EQ(a->transformBy(c.m), c.taken ? eOk : eInvalidInput);
      ASSERT_EQ(b->transformBy(c.m), c.taken ? eOk : eInvalidInput);
      if (!c.taken) {
        EXPECT_NEAR(volumeOf(a), 24, 1e-9);
        OdGeExtents3d ext;
        ASSERT_EQ(a->getGeomExtents(ext), eOk);
        EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(-1, -1.5, -2), OdGeTol(1e-6)));
        break;
      }
      ASSERT_EQ(a->booleanOper(op.op, b), eOk);
      EXPECT_NEAR(volumeOf(a) / (op.volume * std::fabs(c.m.det())), 1, 1e-6) << op.op;
    }
  }
  // Curved solids squashed across: a unit sphere and a cylinder of radius 1, 4 high, each cut by the half
  // of a box on x > 0 (half the solid).
  const struct {
    const char* what;
    std::function<OdResult(OdDb3dSolid*)> make;
    double volume;
    OdGeVector3d half;  // the cutting box
  } curved[] = {
      {"sphere", [](OdDb3dSolid* s) { return s->createSphere(1); }, 4 * kPi / 3, OdGeVector3d(2, 2, 2)},
      {"cylinder", [](OdDb3dSolid* s) { return s->createFrustum(4, 1, 1, 1); }, 4 * kPi, OdGeVector3d(2, 2, 4)},
  };
  for (const auto& c : curved) {
    for (double by : {1e-7, 1e-4}) {
      SCOPED_TRACE(testing::Message() << c.what << ", turned, squashed to " << by);
      const bool taken = by > 1e-5;
      OdDb3dSolidPtr a = OdDb3dSolid::createObject();
      ASSERT_EQ(c.make(a), eOk);
      OdDb3dSolidPtr b = box(c.half.x, c.half.y, c.half.z, OdGeVector3d(1, 0, 0));
      ASSERT_EQ(a->transformBy(squashedAcross(by)), taken ? eOk : eInvalidInput);
      if (!taken) {
        EXPECT_NEAR(volumeOf(a) / c.volume, 1, 1e-9);
        continue;
      }
      ASSERT_EQ(b->transformBy(squashedAcross(by)), eOk);
      EXPECT_NEAR(volumeOf(a) / (c.volume * by), 1, 1e-6);
      ASSERT_EQ(a->booleanOper(OdDb::kBoolIntersect, b), eOk);
      EXPECT_NEAR(volumeOf(a) / (c.volume * by / 2), 1, 1e-6);
    }
  }
  // A solid already as small moves and grows, and is not made smaller.
  OdDb3dSolidPtr small = box(2e-6, 3e-6, 4e-6);
  EXPECT_EQ(small->transformBy(turned), eOk);
  EXPECT_EQ(small->transformBy(OdGeMatrix3d::scaling(0.5)), eInvalidInput);
  EXPECT_EQ(small->transformBy(OdGeMatrix3d::scaling(1e3)), eOk);
  EXPECT_NEAR(volumeOf(small) / 24e-9, 1, 1e-9);
}

// A stretch makes curved faces free-form: their solids measure as stretched (the kernel's fixed rule of
// integration was 1% out on them), volume and moments about the world axes.
TEST(Solid, StretchedCurvedSolidsMeasureAsStretched) {
  struct Case {
    const char* what;
    std::function<OdResult(OdDb3dSolid*)> make;
    OdGeScale3d stretch;
    double volume;
    double moments[3];  // over the volume
  } cases[] = {
      // An elliptic cylinder of half-axes 2 and 1, 4 high: (b^2/4 + h^2/12, a^2/4 + h^2/12, (a^2 + b^2)/4).
      {"cylinder, 2 along x", [](OdDb3dSolid* s) { return s->createFrustum(4, 1, 1, 1); }, OdGeScale3d(2, 1, 1),
       8 * kPi, {0.25 + 16.0 / 12, 1 + 16.0 / 12, 1.25}},
      {"cylinder, 1e6 along x", [](OdDb3dSolid* s) { return s->createFrustum(4, 1, 1, 1); },
       OdGeScale3d(1e6, 1, 1), 4e6 * kPi, {0.25 + 16.0 / 12, 0.25e12 + 16.0 / 12, (1e12 + 1) / 4}},
      // An ellipsoid of half-axes 1, 1, 3: ((b^2 + c^2)/5, (a^2 + c^2)/5, (a^2 + b^2)/5).
      {"sphere, 3 along z", [](OdDb3dSolid* s) { return s->createSphere(1); }, OdGeScale3d(1, 1, 3), 4 * kPi,
       {2, 2, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    ASSERT_EQ(c.make(s), eOk);
    ASSERT_EQ(s->transformBy(OdGeMatrix3d::scaling(c.stretch)), eOk);
    EXPECT_NEAR(volumeOf(s) / c.volume, 1, 1e-6);
    double v, mom[3], prod[3], prin[3], gyr[3];
    OdGePoint3d centroid;
    OdGeVector3d axes[3];
    OdGeExtents3d ext;
    ASSERT_EQ(s->getMassProp(v, centroid, mom, prod, prin, axes, gyr, ext), eOk);
    EXPECT_NEAR(v / c.volume, 1, 1e-6);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mom[i] / (c.volume * c.moments[i]), 1, 1e-5) << i;
  }
}

// An axis is a direction of any length: a small solid's axis is short.
TEST(Solid, RevolveAboutAnAxisOfAnyLength) {
  const OdGeVector3d y = OdGeVector3d::kYAxis;
  for (double length : {1.0, 1e-13, 1e-100}) {
    SCOPED_TRACE(length);
    OdDbRegionPtr r = rectangle(1, 1);
    r->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    ASSERT_EQ(s->revolve(r, OdGePoint3d(), y * length, 2 * kPi), eOk);
    EXPECT_NEAR(volumeOf(s), 3 * kPi, 1e-6);
    // From a start angle, a half turn.
    ASSERT_EQ(s->revolve(r, OdGePoint3d(), y * length, kPi, kPi / 2, OdDbRevolveOptions()), eOk);
    EXPECT_NEAR(volumeOf(s), 1.5 * kPi, 1e-6);
  }
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  EXPECT_EQ(s->revolve(rectangle(1, 1), OdGePoint3d(), OdGeVector3d(), kPi, kPi / 2, OdDbRevolveOptions()),
            eInvalidInput);
}

TEST(Region, FromCurves) {
  struct Case {
    const char* name;
    std::function<OdRxObjectPtrArray()> curves;
    unsigned int regions;
    double area;  // of all regions
  };
  const Case cases[] = {
      {"four lines of a 10 x 5 rectangle, one turned round",
       [] {
         OdRxObjectPtrArray a;
         a.append(line(0, 0, 10, 0));
         a.append(line(10, 5, 10, 0));
         a.append(line(10, 5, 0, 5));
         a.append(line(0, 5, 0, 0));
         return a;
       },
       1, 50},
      {"a closed polyline with a bulge",
       [] {
         OdDbPolylinePtr p = OdDbPolyline::createObject();
         p->addVertexAt(0, OdGePoint2d(0, 0));
         p->addVertexAt(1, OdGePoint2d(2, 0), 1.0);  // a half circle of radius 1 below... to the right
         p->addVertexAt(2, OdGePoint2d(2, 2));
         p->addVertexAt(3, OdGePoint2d(0, 2));
         p->setClosed(true);
         OdRxObjectPtrArray a;
         a.append(p);
         return a;
       },
       1, 4 + kPi / 2},
      {"an arc closed by a line",
       [] {
         OdDbArcPtr arc = OdDbArc::createObject();
         arc->setRadius(1);
         arc->setStartAngle(0);
         arc->setEndAngle(kPi);
         OdRxObjectPtrArray a;
         a.append(arc);
         a.append(line(-1, 0, 1, 0));
         return a;
       },
       1, kPi / 2},
      {"an ellipse",
       [] {
         OdDbEllipsePtr e = OdDbEllipse::createObject();
         e->set(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(3, 0, 0), 0.5);
         OdRxObjectPtrArray a;
         a.append(e);
         return a;
       },
       1, kPi * 3 * 1.5},
      {"two circles, an open line and a ray",
       [] {
         OdRxObjectPtrArray a;
         a.append(circle(2));
         a.append(line(5, 5, 6, 6));
         a.append(OdDbRay::createObject());
         a.append(circle(1));
         return a;
       },
       2, 5 * kPi},
      {"a closed spline",
       [] {
         OdGePoint3dArray pts;
         for (int i = 0; i <= 12; ++i) pts.append(OdGePoint3d(std::cos(i * kPi / 6), std::sin(i * kPi / 6), 0));
         OdDbSplinePtr s = OdDbSpline::createObject();
         s->setFitData(pts, 3, 0.0, OdGeVector3d(), OdGeVector3d());
         OdRxObjectPtrArray a;
         a.append(s);
         return a;
       },
       1, kPi},
  };
  for (const Case& c : cases) {
    OdRxObjectPtrArray curves = c.curves(), regions, used;
    ASSERT_EQ(OdDbRegion::createFromCurves(curves, regions, used), eOk) << c.name;
    ASSERT_EQ(regions.size(), c.regions) << c.name;
    double total = 0;
    for (const OdRxObjectPtr& r : regions) total += areaOf(OdDbRegionPtr(r));
    EXPECT_NEAR(total, c.area, 2e-3 * c.area) << c.name;
  }
  // The curves used are handed back; an open chain uses none; a non-curve is refused.
  OdRxObjectPtrArray in, regions, used;
  in.append(line(0, 0, 1, 0));
  in.append(circle(1));
  ASSERT_EQ(OdDbRegion::createFromCurves(in, regions, used), eOk);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].get(), in[1].get());
  in.append(OdDb3dSolid::createObject());
  EXPECT_EQ(OdDbRegion::createFromCurves(in, regions, used), eInvalidInput);
}

// A loop that encloses nothing makes no region (nor a solid from one): alone it is refused; beside a loop
// with an area only that one is made, and only its curves are used. A repeated vertex or a thin strip
// still encloses its area.
TEST(Region, LoopsWithoutAreaAreNotMade) {
  auto polyline = [](std::initializer_list<OdGePoint2d> points) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    unsigned int i = 0;
    for (const OdGePoint2d& q : points) p->addVertexAt(i++, q);
    p->setClosed(true);
    return p;
  };
  struct Case {
    const char* name;
    std::function<OdRxObjectPtrArray()> curves;
    OdResult result;
    unsigned int regions, used;
    double area;
  };
  const Case cases[] = {
      {"a closed polyline on one line",
       [&] { return OdRxObjectPtrArray{polyline({{0, 0}, {10, 0}, {5, 0}})}; }, eInvalidInput, 0, 0, 0},
      {"a line there and back",
       [] { return OdRxObjectPtrArray{line(0, 0, 4, 0), line(4, 0, 0, 0)}; }, eInvalidInput, 0, 0, 0},
      {"a bow tie whose lobes cancel",
       [&] { return OdRxObjectPtrArray{polyline({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}; }, eInvalidInput, 0, 0, 0},
      {"far from the origin, on one line",
       [&] { return OdRxObjectPtrArray{polyline({{2e6, 2e6}, {2e6 + 3, 2e6 + 3}, {2e6 + 1, 2e6 + 1}})}; },
       eInvalidInput, 0, 0, 0},
      {"beside a circle",
       [&] { return OdRxObjectPtrArray{polyline({{0, 0}, {10, 0}, {5, 0}}), circle(1)}; }, eOk, 1, 1, kPi},
      {"a square with a vertex twice",
       [&] { return OdRxObjectPtrArray{polyline({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}})}; }, eOk, 1, 1, 1},
      {"a strip a millionth of its length wide",
       [&] { return OdRxObjectPtrArray{polyline({{0, 0}, {1, 0}, {1, 1e-6}, {0, 1e-6}})}; }, eOk, 1, 1, 1e-6},
  };
  for (const Case& c : cases) {
    OdRxObjectPtrArray curves = c.curves(), regions, used;
    EXPECT_EQ(OdDbRegion::createFromCurves(curves, regions, used), c.result) << c.name;
    ASSERT_EQ(regions.size(), c.regions) << c.name;
    EXPECT_EQ(used.size(), c.used) << c.name;
    if (c.regions) EXPECT_NEAR(areaOf(OdDbRegionPtr(regions[0])), c.area, 1e-6 * c.area) << c.name;
  }
}

// A region meets a curve on its boundary; only the curve is extended.
TEST(Region, IntersectionsOfItsBoundaryWithACurve) {
  OdDbRegionPtr square = rectangle(2, 2);
  struct Case {
    OdDbLinePtr line;
    OdDb::Intersect type;
    size_t points;
  };
  const Case cases[] = {
      {line(1, -1, 1, 3), OdDb::kOnBothOperands, 2},
      {line(1, -5, 1, -4), OdDb::kOnBothOperands, 0},
      {line(1, -5, 1, -4), OdDb::kExtendArg, 2},
      {line(1, -5, 1, -4), OdDb::kExtendBoth, 2},
      {line(5, -5, 5, -4), OdDb::kExtendArg, 0},
      {line(-1, 1, 0.5, 1), OdDb::kOnBothOperands, 1},
  };
  for (const Case& c : cases) {
    OdGePoint3dArray points;
    ASSERT_EQ(square->intersectWith(c.line, c.type, points), eOk);
    EXPECT_EQ(points.size(), c.points) << int(c.type);
  }
  OdGePoint3dArray points;
  ASSERT_EQ(square->intersectWith(line(1, -1, 1, 3), OdDb::kOnBothOperands, points), eOk);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(1, 0, 0)) || points[1].isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(1, 2, 0)) || points[1].isEqualTo(OdGePoint3d(1, 2, 0)));
}

TEST(Region, AreaPerimeterNormalAndBooleans) {
  OdDbRegionPtr r = rectangle(10, 5);
  double p;
  EXPECT_NEAR(areaOf(r), 50, 1e-9);
  ASSERT_EQ(r->getPerimeter(p), eOk);
  EXPECT_NEAR(p, 30, 1e-9);
  OdGeVector3d n;
  ASSERT_EQ(r->getNormal(n), eOk);
  EXPECT_TRUE(n.isEqualTo(OdGeVector3d::kZAxis));

  OdDbRegionPtr outer = regionOf({circle(2)}), inner = regionOf({circle(1)});
  ASSERT_EQ(outer->booleanOper(OdDb::kBoolSubtract, inner), eOk);
  EXPECT_NEAR(areaOf(outer), 3 * kPi, 1e-9);
  EXPECT_TRUE(inner->isNull());
  OdRxObjectPtrArray curves;
  ASSERT_EQ(outer->explode(curves), eOk);
  EXPECT_EQ(kinds(curves), (std::vector<std::string>{"OdDbCircle", "OdDbCircle"}));

  OdDbRegionPtr a = rectangle(2, 2), b = rectangle(2, 2);
  b->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  ASSERT_EQ(a->booleanOper(OdDb::kBoolUnite, b), eOk);
  EXPECT_NEAR(areaOf(a), 6, 1e-9);
  ASSERT_EQ(a->explode(curves = OdRxObjectPtrArray()), eOk);
  EXPECT_EQ(curves.size(), 4u);  // one rectangle, its split edges merged

  // Regions of other planes do not combine.
  OdDbRegionPtr up = rectangle(1, 1);
  up->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)));
  EXPECT_EQ(a->booleanOper(OdDb::kBoolUnite, up), eInvalidInput);
  EXPECT_FALSE(up->isNull());
}

// A 4 x 2 rectangle with a corner at the origin, in the world frame and in a frame turned a quarter about Z
// at (1, 1): every figure against the rectangle's formulas (b h^3 / 3 about an edge, b h^3 / 12 about the
// centroid, the parallel-axis shift).
TEST(Region, AreaPropertiesInAFrameOfItsPlane) {
  OdDbRegionPtr r = rectangle(4, 2);
  struct Case {
    const char* name;
    OdGePoint3d origin;
    OdGeVector3d x, y;
    double centroid[2], moments[2], product, low[2], high[2];
  };
  const double ic = 4.0 * 8 / 12, jc = 2.0 * 64 / 12;  // about the centroid: along the 4 side, along the 2 side
  const Case cases[] = {
      {"world", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1}, {4.0 * 8 / 3, 2.0 * 64 / 3}, 16, {0, 0}, {4, 2}},
      // u = y - 1, v = 1 - x: the rectangle spans u -1 .. 1 and v -3 .. 1.
      {"turned", {1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1}, {jc + 8, ic}, 0, {-1, -3}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double perimeter, area, moments[2], product, principal[2], radii[2];
    OdGePoint2d centroid, low, high;
    OdGeVector2d axes[2];
    ASSERT_EQ(r->getAreaProp(c.origin, c.x, c.y, perimeter, area, centroid, moments, product, principal, axes, radii,
                             low, high),
              eOk);
    EXPECT_NEAR(perimeter, 12, 1e-9);
    EXPECT_NEAR(area, 8, 1e-9);
    EXPECT_NEAR(centroid.x, c.centroid[0], 1e-9);
    EXPECT_NEAR(centroid.y, c.centroid[1], 1e-9);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(moments[i], c.moments[i], 1e-9) << i;
      EXPECT_NEAR(radii[i], std::sqrt(c.moments[i] / 8), 1e-9) << i;
    }
    EXPECT_NEAR(product, c.product, 1e-9);
    EXPECT_NEAR(low.x, c.low[0], 1e-7);
    EXPECT_NEAR(low.y, c.low[1], 1e-7);
    EXPECT_NEAR(high.x, c.high[0], 1e-7);
    EXPECT_NEAR(high.y, c.high[1], 1e-7);
    // About the centroid the principal axes are the rectangle's own; each moment goes with its axis.
    std::vector<std::pair<double, double>> seen;
    for (int i = 0; i < 2; ++i) {
      const OdGeVector3d along = c.x * axes[i].x + c.y * axes[i].y;
      seen.push_back({std::fabs(along.x), principal[i]});
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_NEAR(seen[0].first, 0, 1e-9);  // along the 2 side (world Y)
    EXPECT_NEAR(seen[0].second, jc, 1e-9);
    EXPECT_NEAR(seen[1].first, 1, 1e-9);  // along the 4 side (world X)
    EXPECT_NEAR(seen[1].second, ic, 1e-9);
  }

  // Frames that are no frame of the region's plane, and an empty region.
  double perimeter, area, moments[2], product, principal[2], radii[2];
  OdGePoint2d centroid, low, high;
  OdGeVector2d axes[2];
  const struct {
    OdGePoint3d origin;
    OdGeVector3d x, y;
  } refused[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                 {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                 {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}},
                 {{0, 0, 0}, {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}}};
  for (const auto& f : refused)
    EXPECT_EQ(r->getAreaProp(f.origin, f.x, f.y, perimeter, area, centroid, moments, product, principal, axes, radii,
                             low, high),
              eInvalidInput);
  EXPECT_EQ(OdDbRegion::createObject()->getAreaProp(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                    perimeter, area, centroid, moments, product, principal, axes,
                                                    radii, low, high),
            eInvalidInput);
}

TEST(Solid, TransformExplodeSnapsAndDrawing) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  ASSERT_EQ(s->createSphere(1), eOk);
  // Non-uniform scaling makes an ellipsoid (of free-form faces, close to the exact volume); a mirror
  // keeps the volume.
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))), eOk);
  EXPECT_NEAR(volumeOf(s), 8 * kPi / 3, 1e-2);
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(5, 0, 0), OdGeVector3d(1, 0, 0)));
  double before = volumeOf(s);
  ASSERT_EQ(s->transformBy(mirror), eOk);
  EXPECT_NEAR(volumeOf(s), before, 1e-9);
  OdGeExtents3d ext;
  ASSERT_EQ(s->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, 8, 1e-6);
  EXPECT_NEAR(ext.maxPoint().x, 12, 1e-6);

  OdDb3dSolidPtr cyl = OdDb3dSolid::createObject();
  ASSERT_EQ(cyl->createFrustum(2, 1, 1, 1), eOk);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(cyl->explode(pieces), eOk);
  EXPECT_EQ(kinds(pieces), (std::vector<std::string>{"OdDbBody", "OdDbRegion", "OdDbRegion"}));
  double sides = 0;
  for (const OdRxObjectPtr& p : pieces)
    if (OdDbBody::cast(p).get()) OdDbBodyPtr(p)->getArea(sides);
  EXPECT_NEAR(sides, 4 * kPi, 1e-6);

  OdDb3dSolidPtr b = box(2, 3, 4);
  OdGePoint3dArray snaps, grips;
  OdIntArray ids;
  ASSERT_EQ(b->getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), snaps, ids), eOk);
  EXPECT_EQ(snaps.size(), 8u);
  ASSERT_EQ(b->getGripPoints(grips), eOk);
  ASSERT_EQ(grips.size(), 1u);
  EXPECT_TRUE(grips[0].isEqualTo(OdGePoint3d(), OdGeTol(1e-9)));
  OdIntArray first;
  first.append(0);
  ASSERT_EQ(b->moveGripPointsAt(first, OdGeVector3d(1, 0, 0)), eOk);
  ASSERT_EQ(b->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, 0, 1e-9);

  // Each face is a shell of its triangles, each edge a polyline.
  OdGiRecorder rec;
  rec.draw(b);
  int shells = 0, polylines = 0;
  for (const OdGiRecord& r : rec.records()) {
    if (r.kind == OdGiRecord::kShell) {
      ++shells;
      EXPECT_EQ(r.faceList.size() % 4, 0u);
    }
    if (r.kind == OdGiRecord::kPolyline) ++polylines;
  }
  EXPECT_EQ(shells, 6);
  EXPECT_EQ(polylines, 12);
}

// Shells carry outward unit vertex normals: the surface's on a sphere, the face's on a box.
TEST(Solid, ShellsCarryOutwardVertexNormals) {
  OdDb3dSolidPtr sphere = OdDb3dSolid::createObject();
  ASSERT_EQ(sphere->createSphere(2), eOk);
  OdDb3dSolidPtr cube = box(2, 2, 2);
  for (OdDb3dSolid* solid : {sphere.get(), cube.get()}) {
    OdGiRecorder rec;
    rec.draw(solid);
    int shells = 0;
    for (const OdGiRecord& r : rec.records()) {
      if (r.kind != OdGiRecord::kShell) continue;
      ++shells;
      ASSERT_EQ(r.vertexNormals.size(), r.points.size());
      for (size_t i = 0; i < r.points.size(); ++i) {
        const OdGeVector3d& n = r.vertexNormals[i];
        const OdGeVector3d outward = r.points[i].asVector();  // both are centred on the origin
        EXPECT_NEAR(n.length(), 1.0, 1e-9);
        if (solid == sphere.get()) {
          EXPECT_NEAR(n.dotProduct(outward.normal()), 1.0, 1e-6);
        } else {
          EXPECT_GT(n.dotProduct(outward), 0.99);
        }
      }
    }
    EXPECT_GT(shells, 0);
  }
}

// CRC-32 as zlib computes it.
OdUInt32 crc32Of(const std::string& text) {
  OdUInt32 c = 0xFFFFFFFFu;
  for (unsigned char ch : text) {
    c ^= ch;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Reads a solid's fields holding the given B-rep text, its length and CRC right. A refused text leaves
// the solid as it was.
OdResult readFields(const std::string& text, OdInt16 version = 1) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  box(1, 1, 1)->OdDbEntity::dwgOutFields(f);
  f->wrInt16(version);
  f->wrInt32(static_cast<OdInt32>(text.size()));
  f->wrInt32(static_cast<OdInt32>(crc32Of(text)));
  if (!text.empty()) f->wrBytes(text.data(), static_cast<OdUInt32>(text.size()));
  f->rewind();
  OdDb3dSolidPtr dst = box(2, 2, 2);
  OdResult r = dst->dwgInFields(f);
  if (r != eOk) {
    EXPECT_NEAR(volumeOf(dst), 8, 1e-9);
  }
  return r;
}

TEST(Solid, DamagedBrepTextIsRefused) {
  OdDb3dSolidPtr s = box(1, 2, 3);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  s->dwgOutFields(f);
  std::vector<OdUInt8> image = f->data();

  // The strict reading of the image works; a changed byte in the text fails its CRC; a cut image fails
  // at its end.
  f->rewind();
  OdDb3dSolidPtr back = OdDb3dSolid::createObject();
  ASSERT_EQ(back->dwgInFields(f), eOk);
  EXPECT_NEAR(volumeOf(back), 6, 1e-9);
  std::vector<OdUInt8> damaged = image;
  damaged[damaged.size() - 40] ^= 0x11;
  f->setData(damaged);
  EXPECT_EQ(back->dwgInFields(f), eInvalidInput);
  f->setData(image.data(), image.size() / 2);
  EXPECT_THROW(back->dwgInFields(f), OdError);
  EXPECT_NEAR(volumeOf(back), 6, 1e-9);

  // Texts whose CRC is right but that are not whole B-reps.
  const std::string header = "CASCADE Topology V1, (c) Matra-Datavision\n";
  EXPECT_EQ(readFields("not a shape"), eInvalidInput);
  EXPECT_EQ(readFields(header), eInvalidInput);
  EXPECT_EQ(readFields(header + "Locations 99999999999\n"), eInvalidInput);
  EXPECT_EQ(readFields(header + "Locations 0\nCurve2ds 0\nCurves 0\nPolygon3D 0\nPolygonOnTriangulations 0\n"
                                "Surfaces 0\nTriangulations 0\n\nTShapes 5\n"),
            eInvalidInput);
  // An offset curve of a curve of unknown kind: the kernel's reader would read through a null pointer.
  EXPECT_EQ(readFields(header + "Locations 0\nCurve2ds 1\n9 0.5\n99 1 2 3\n"), eInvalidInput);
  // An empty text is an empty solid.
  EXPECT_EQ(readFields(""), eOk);
}

// The SAT of drawing files: the record's version 2 holds SAT, version 1 the kernel's text; SAT that is
// no whole body is refused with the entity as it was.
std::string fileRecordOf(OdDbEntity* e) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  e->dwgOutFields(f);
  const std::vector<OdUInt8>& d = f->data();
  return std::string(d.begin(), d.end());
}

TEST(Solid, SatRecordsAreChecked) {
  const std::string image = fileRecordOf(box(1, 2, 3));
  // After the entity part: version 2, length, CRC, then SAT 7.0 (the layout readFields writes).
  const std::size_t at = image.rfind("700 ", image.find("\n@"));
  ASSERT_NE(std::string::npos, at);
  const std::string sat = image.substr(at, image.find("End-of-ACIS-data") + 17 - at);
  EXPECT_NE(std::string::npos, sat.find("\nEnd-of-ACIS-data"));
  EXPECT_EQ(readFields(sat, 2), eOk);
  struct Row {
    const char* name;
    std::string text;
    OdInt16 version;
  } rows[] = {
      {"cut in half", sat.substr(0, sat.size() / 2), 2},
      {"a pointer past the records", std::string(sat).replace(sat.find("$1 "), 3, "$9999 "), 2},
      {"a string longer than the data", std::string(sat).replace(sat.find("@7 unknown"), 10, "@999999 unknown"), 2},
      {"SAT under version 1", sat, 1},
      {"the kernel's text under version 2", "CASCADE Topology V1, (c) Matra-Datavision\n", 2},
  };
  for (const Row& r : rows) EXPECT_EQ(readFields(r.text, r.version), eInvalidInput) << r.name;
  EXPECT_EQ(readFields(sat, 3), eMakeMeProxy);
}

// Drawings saved before SAT (the kernel's text) open and save their solids back as they were; a changed
// entity saves as SAT.
TEST(Solid, SeedsOfTheKernelsTextKeepTheirBytes) {
  const std::filesystem::path corpus = std::filesystem::path(ORVA_SOURCE_DIR) / "outside/kit/fuzz/corpus";
  std::ifstream in(corpus / "dwg_read/solids.dwg", std::ios::binary);
  std::vector<OdUInt8> dwg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(dwg.empty());
  OdDbDatabasePtr db = odDbLoadDrawing(dwg.data(), dwg.size(), {true, nullptr});
  ASSERT_FALSE(db.isNull());
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db);
  OdDbDatabasePtr again = odDbLoadDrawing(saved.data(), saved.size(), {true, nullptr});
  EXPECT_EQ(odDbSaveDrawing(again), saved);
  // Each solid's record is its kernel's text, as read.
  std::ifstream din(corpus / "dxf_read/solids.dxf", std::ios::binary);
  std::string dxf((std::istreambuf_iterator<char>(din)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(dxf.empty());
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size(), {true, nullptr});
  ASSERT_FALSE(fromDxf.isNull());
  auto modelerLines = [](const std::string& text) {
    // The data lines of every modeler part (group 1 after AcDbModelerGeometry), in order.
    std::vector<std::string> out;
    for (std::size_t at = text.find("AcDbModelerGeometry"); at != std::string::npos;
         at = text.find("AcDbModelerGeometry", at + 1)) {
      std::size_t end = text.find("\n  0\r\n", at);
      out.push_back(text.substr(at, end - at));
    }
    return out;
  };
  EXPECT_EQ(modelerLines(odDbSaveDxf(fromDxf)), modelerLines(dxf));
  int solids = 0;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity(OdDb::kForWrite);
    if (!OdDb3dSolid::cast(ent).get() && !OdDbRegion::cast(ent).get() && !OdDbBody::cast(ent).get()) continue;
    ++solids;
    EXPECT_NE(std::string::npos, fileRecordOf(ent).find("CASCADE Topology V1"));
    // Changed: it saves as SAT, and reads back with the same measures.
    ASSERT_EQ(eOk, ent->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0))));
    const std::string record = fileRecordOf(ent);
    EXPECT_NE(std::string::npos, record.find("End-of-ACIS-data"));
    EXPECT_EQ(std::string::npos, record.find("CASCADE Topology V1"));
  }
  EXPECT_GE(solids, 1);
  std::vector<OdUInt8> changed = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(changed.data(), changed.size(), {true, nullptr});
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(odDbSaveDrawing(back), changed);
}

TEST(Solid, DrawingWithSolidsRegionsAndBodyRoundTrips) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDb3dSolidPtr b = box(2, 3, 4, OdGeVector3d(10, 0, 0));
  OdDb3dSolidPtr cyl = OdDb3dSolid::createObject();
  ASSERT_EQ(cyl->createFrustum(2, 1, 1, 1), eOk);
  OdDbRegionPtr ring = regionOf({circle(2)});
  ASSERT_EQ(ring->booleanOper(OdDb::kBoolSubtract, regionOf({circle(1)})), eOk);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(cyl->explode(pieces), eOk);
  OdDbBodyPtr body;
  for (const OdRxObjectPtr& p : pieces)
    if (OdDbBody::cast(p).get()) body = p;
  ASSERT_FALSE(body.isNull());
  for (OdDbEntity* e : {static_cast<OdDbEntity*>(b.get()), static_cast<OdDbEntity*>(cyl.get()),
                        static_cast<OdDbEntity*>(ring.get()), static_cast<OdDbEntity*>(body.get())})
    ms->appendOdDbEntity(e);
  ms.release();

  // Volume (solids), area (region, body) and extents of each entity of model space, in order.
  auto figures = [](OdDbDatabase* d) {
    std::vector<double> out;
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      double v = 0;
      if (OdDb3dSolid::cast(e).get()) OdDb3dSolidPtr(e)->getVolume(v);
      else if (OdDbRegion::cast(e).get()) OdDbRegionPtr(e)->getArea(v);
      else if (OdDbBody::cast(e).get()) OdDbBodyPtr(e)->getArea(v);
      else continue;
      OdGeExtents3d ext;
      EXPECT_EQ(e->getGeomExtents(ext), eOk);
      for (double x : {v, ext.minPoint().x, ext.minPoint().y, ext.minPoint().z, ext.maxPoint().x, ext.maxPoint().y,
                       ext.maxPoint().z})
        out.push_back(std::round(x * 1e6) / 1e6);
    }
    return out;
  };
  std::vector<double> want = figures(db);
  ASSERT_EQ(want.size(), 4 * 7u);
  EXPECT_NEAR(want[0], 24, 1e-6);
  EXPECT_NEAR(want[14], 3 * kPi, 1e-6);

  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_EQ(figures(back), want);
  EXPECT_EQ(odDbSaveDrawing(back), bytes);

  std::filesystem::path dir = fileTestFolder("solids");
  std::filesystem::path file = dir / "solids.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  OdDbDxfReadCounts counts;
  std::vector<OdString> warnings;
  OdDbDatabasePtr fromDxf = odDbReadFile(OdString(file.string().c_str()), {false, &warnings, &counts});
  EXPECT_EQ(counts.entities, counts.understood) << (warnings.empty() ? std::string() : narrow(warnings[0]));
  EXPECT_EQ(figures(fromDxf), want);

  int rc = 0;
  std::string out;
  if (ezdxfAudit(file, rc, out)) {
    std::filesystem::path log = dir / "kinds.log";
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("No errors found"), std::string::npos) << out;
    // ezdxf sees the three kinds with their data lines.
    std::string py = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                     "print(sorted((e.dxftype(), len(e.acis_data) > 10) for e in d.modelspace() "
                     "if e.dxftype() in ('3DSOLID','REGION','BODY')))\" '" + file.string() + "' > '" + log.string() + "'";
    ASSERT_EQ(std::system(py.c_str()), 0);
    std::ifstream in(log);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "[('3DSOLID', True), ('3DSOLID', True), ('BODY', True), ('REGION', True)]\n");
    // ezdxf reads one body of each, with its faces; the box's mesh has 8 vertices and 6 faces.
    std::string shapes = "/usr/bin/python3 -c \"import ezdxf,sys; from ezdxf.acis import api; d=ezdxf.readfile(sys.argv[1]); "
                         "[print(e.dxftype(), len(b), sum(len(s.faces()) for l in b[0].lumps() for s in l.shells()), len(api.mesh_from_body(b[0])[0].vertices)) "
                         "for e in d.modelspace() if e.dxftype() in ('3DSOLID','REGION','BODY') for b in [api.load_dxf(e)]]\" '" +
                         file.string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(shapes.c_str()), 0);
    std::ifstream in2(log);
    std::string read((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0u, read.find("3DSOLID 1 6 8\n")) << read;
    EXPECT_NE(std::string::npos, read.find("REGION 1 1 ")) << read;
    EXPECT_NE(std::string::npos, read.find("BODY 1 1 ")) << read;
  }
  std::filesystem::remove_all(dir);
}
}  // namespace
