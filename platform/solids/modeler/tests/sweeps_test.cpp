// Extrusions, revolutions, path sweeps, thickening and surfaces from curves.
#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbSweepOptions.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "md_fixture.h"

namespace {

MdCurvePtr line(const OdGePoint3d& a, const OdGePoint3d& b) { return MdCurvePtr(new OdGeLineSeg3d(a, b)); }

}  // namespace

struct SweepTest : ModelerTest {
  // A planar region of the rectangle (x0, y0)-(x1, y1) at height z.
  BODY* rectangle(double x0, double y0, double x1, double y1, double z = 0) {
    OdArray<MdCurvePtr> c;
    c.append(line({x0, y0, z}, {x1, y0, z}));
    c.append(line({x1, y0, z}, {x1, y1, z}));
    c.append(line({x1, y1, z}, {x0, y1, z}));
    c.append(line({x0, y1, z}, {x0, y0, z}));
    MdBodyArray bodies;
    std::list<MdCurvePtr> used;
    EXPECT_EQ(1, m->createRegions(c, 256, bodies, used, OdRxObjectPtrArray()));
    return bodies.isEmpty() ? nullptr : bodies[0];
  }
  BODY* disc(const OdGePoint3d& c, double r) {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(c, OdGeVector3d::kZAxis, r)), 256, e));
    return static_cast<BODY*>(e);
  }
  double area(ENTITY* e) {
    double a = 0;
    EXPECT_EQ(1, m->getArea(e, a));
    return a;
  }
  void drop(ENTITY* e) { m->deleteEntity(e); }
};

// Extrusions by a height along the profile's normal and along a vector; tapers brought into -pi..pi; a
// sweep that fails hands out nothing.
TEST_F(SweepTest, Extrusions) {
  BODY* square = rectangle(100, 200, 104, 204, 5);
  ASSERT_NE(nullptr, square);
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->extrude(square, 2, 0, 3, e));
  EXPECT_NEAR(32, volume(static_cast<BODY*>(e)), 1e-9);
  EXPECT_EQ(6, count(e, api_get_faces));
  drop(e);
  // A taper of 10 degrees, and the same taper a whole turn on: a frustum's volume, both alike.
  ASSERT_EQ(1, m->extrude(square, 2, M_PI / 18, 3, e));
  const double tapered = volume(static_cast<BODY*>(e));
  drop(e);
  const double side = 4 - 2 * 2 * std::tan(M_PI / 18);  // each side drawn in by the height times the taper's tangent
  EXPECT_NEAR(2.0 / 3.0 * (16 + side * side + 4 * side), tapered, 1e-6);
  ASSERT_EQ(1, m->extrude(square, 2, M_PI / 18 + 2 * M_PI, 3, e));
  EXPECT_NEAR(tapered, volume(static_cast<BODY*>(e)), 1e-9);
  drop(e);
  // The profile stays as it was.
  EXPECT_NEAR(16, area(square), 1e-9);
  // Along a slanted vector: the volume of its height.
  OdDbSweepOptions options;
  ASSERT_EQ(1, m->extrudeAlongVector(square, SPAvector(3, 0, 2), &options, 3, e));
  EXPECT_NEAR(32, volume(static_cast<BODY*>(e)), 1e-9);
  drop(e);
  // Degenerate sweeps fail with nothing handed out and nothing left behind.
  const long live = acis_test::liveEntities();
  e = nullptr;
  EXPECT_EQ(0, m->extrude(square, 0, 0, 3, e));
  EXPECT_EQ(nullptr, e);
  EXPECT_EQ(0, m->extrudeAlongVector(square, SPAvector(0, 0, 0), &options, 3, e));
  EXPECT_EQ(nullptr, e);
  EXPECT_NE(0, m->getLastError());
  EXPECT_EQ(live, acis_test::liveEntities());
  drop(square);
}

// Revolutions: a region about an axis in its plane by a full turn; a start angle; profiles not in one
// plane.
TEST_F(SweepTest, Revolutions) {
  BODY* strip = rectangle(1, 0, 2, 3);
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->revolveBody(strip, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 2 * M_PI, 0, nullptr, 4, e));
  EXPECT_NEAR(9 * M_PI, volume(static_cast<BODY*>(e)), 1e-6);
  drop(e);
  // A quarter turn from a quarter turn on, and a quarter turn of the profile turned a quarter first.
  ASSERT_EQ(1, m->revolveBody(strip, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), M_PI / 2, M_PI / 2, nullptr, 4, e));
  ENTITY* turned = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    BODY* copy = nullptr;
    api_copy_body(strip, copy);
    api_transform_entity(copy, md::transfFromMatrix(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(0, 1, 0))));
    turned = copy;
  }
  ENTITY* f = nullptr;
  ASSERT_EQ(1, m->revolve(static_cast<BODY*>(turned), OdGeLine3d(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0)), M_PI / 2, 4, f));
  EXPECT_NEAR(volume(static_cast<BODY*>(e)), volume(static_cast<BODY*>(f)), 1e-9);
  SPAbox a = get_body_box(static_cast<BODY*>(e)), b = get_body_box(static_cast<BODY*>(f));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.low().coordinate(i), b.low().coordinate(i), 1e-6);
    EXPECT_NEAR(a.high().coordinate(i), b.high().coordinate(i), 1e-6);
  }
  for (ENTITY* x : {e, f, turned}) drop(x);
  // A box's faces lie in several planes: no revolution.
  BODY* b3 = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  EXPECT_EQ(0, m->revolveBody(b3, OdGePoint3d(5, 0, 0), OdGeVector3d(0, 1, 0), M_PI, 0, nullptr, 4, e));
  drop(b3);
  drop(strip);
  // A curve revolved: a half circle about its diameter gives a ball.
  OdGeCircArc3d half(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0, M_PI);
  ASSERT_EQ(1, m->revolveCurve(&half, OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), 2 * M_PI, 0, nullptr, 4, e));
  drop(e);
}

// Path sweeps: a disc along a line with the path moved to the profile (alignment 3), the caller's path
// unchanged; a scaled sweep; an extrusion along a path with a taper.
TEST_F(SweepTest, PathSweeps) {
  BODY* d = disc(OdGePoint3d(10, 0, 0), 1);
  MdCurvePtr path = line(OdGePoint3d(50, 50, 0), OdGePoint3d(50, 50, 10));
  OdDbSweepOptions options;
  options.setAlign(OdDbSweepOptions::kTranslatePathToSweepEntity);
  options.setBasePoint(OdGePoint3d(10, 0, 0));
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->sweepAlongPath(d, path, &options, 2, e));
  EXPECT_NEAR(10 * M_PI, volume(static_cast<BODY*>(e)), 1e-6);
  SPAbox b = get_body_box(static_cast<BODY*>(e));
  EXPECT_NEAR(9, b.low().x(), 1e-6);
  EXPECT_NEAR(11, b.high().x(), 1e-6);
  EXPECT_NEAR(10, b.high().z(), 1e-6);
  OdGePoint3d s;
  ASSERT_TRUE(path->hasStartPoint(s));
  EXPECT_TRUE(s.isEqualTo(OdGePoint3d(50, 50, 0)));
  drop(e);
  // Scaled to twice its size at the path's end: the volume of a cone frustum.
  OdDbSweepOptions scaled;
  scaled.setAlign(OdDbSweepOptions::kTranslatePathToSweepEntity);
  scaled.setBasePoint(OdGePoint3d(10, 0, 0));
  scaled.setScaleFactor(2.0);
  ASSERT_EQ(1, m->sweepAlongPath(d, path, &scaled, 2, e));
  EXPECT_NEAR(M_PI * 10 / 3 * (1 + 4 + 2), volume(static_cast<BODY*>(e)), 1e-3);
  drop(e);
  // A profile without faces cannot be swept along a path.
  BODY* wire = md::makeWireFromCurve(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)));
  EXPECT_EQ(0, m->sweepAlongPath(wire, path, &options, 2, e));
  drop(wire);
  drop(d);
}

// Thickening: by 0 at once 0; one side and both sides.
TEST_F(SweepTest, Thickening) {
  BODY* sheet = rectangle(0, 0, 4, 4, 10);
  BODY* out = nullptr;
  const long live = acis_test::liveEntities();
  EXPECT_EQ(0, m->thicken(sheet, 0.0, false, out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(live, acis_test::liveEntities());
  ASSERT_EQ(1, m->thicken(sheet, 2.0, false, out));
  EXPECT_NEAR(32, volume(out), 1e-9);
  drop(out);
  ASSERT_EQ(1, m->thicken(sheet, 2.0, true, out));
  EXPECT_NEAR(32, volume(out), 1e-9);
  SPAbox b = get_body_box(out);
  EXPECT_NEAR(9, b.low().z(), 1e-6);
  EXPECT_NEAR(11, b.high().z(), 1e-6);
  drop(out);
  drop(sheet);
}

// Surfaces of curves: revolved, extruded, tabulated, extruded by a height.
TEST_F(SweepTest, SurfacesOfCurves) {
  MdCurvePtr l = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  BODY* b = nullptr;
  ASSERT_EQ(1, m->createRevolvedSurface(l, OdGeLine3d(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1)), 0.3, M_PI, 5, b));
  EXPECT_NEAR(2 * M_PI * 3, area(b), 1e-6);  // half a cylinder of radius 2, height 3
  drop(b);
  // A zero axis: 0, and its wire gone.
  const long live = acis_test::liveEntities();
  EXPECT_EQ(0, m->createRevolvedSurface(l, OdGeLine3d(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 0)), 0, M_PI, 5, b));
  EXPECT_EQ(live, acis_test::liveEntities());
  ASSERT_EQ(1, m->extrudeCurve(l, SPAvector(0, 4, 0), 5, b, nullptr));
  EXPECT_NEAR(12, area(b), 1e-9);
  drop(b);
  MdCurvePtr dir = line(OdGePoint3d(70, 70, 70), OdGePoint3d(70, 75, 70));
  ASSERT_EQ(1, m->createTabulatedSurface(l, dir, 5, b));
  EXPECT_NEAR(15, area(b), 1e-9);
  SPAbox box = get_body_box(b);
  EXPECT_NEAR(0, box.low().y(), 1e-9);
  EXPECT_NEAR(5, box.high().y(), 1e-9);
  drop(b);
  OdGeCircArc3d c(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 1.5);
  ASSERT_EQ(1, m->extrudeCurveByHeight(&c, 3, 0, 5, b));
  EXPECT_NEAR(2 * M_PI * 1.5 * 3, area(b), 1e-6);
  drop(b);
}

// A disc swept along a line and a loft between two circles, at sizes 1e-3, 1 and 1e5, at the origin and
// 2e6 from it, in the world's axes and in turned ones: the volumes of a cylinder and a cone frustum, the
// same after the drawing file and DXF. (Turned, the sweep's side is a free-form surface: it could not be
// handed over at 1e3 and more, and measured a percent too much.)
TEST_F(SweepTest, PathSweepsAndLoftsAtEverySizeAndPlace) {
  const OdGeMatrix3d turned =
      OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 1, 0).normal()) * OdGeMatrix3d::rotation(0.4, OdGeVector3d::kZAxis);
  for (double size : {1e-3, 1.0, 1e5})
    for (double away : {0.0, 2e6})
      for (bool turn : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << size << ", away " << away << (turn ? ", turned" : ""));
        const OdGeMatrix3d frame =
            OdGeMatrix3d::translation(OdGeVector3d(away, 1.5 * away, 0.5 * away)) * (turn ? turned : OdGeMatrix3d());
        const OdGeVector3d z = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(frame);
        const auto at = [&](double x, double y, double h) { return OdGePoint3d(x * size, y * size, h * size).transformBy(frame); };
        // A disc of radius 1 three along x, swept 10 up its normal; circles of radius 2 and 1, 3 apart.
        ENTITY* made = nullptr;
        ASSERT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(at(3, 0, 0), z, size)), 256, made));
        BODY* d = static_cast<BODY*>(made);
        OdDbSweepOptions options;
        options.setAlign(OdDbSweepOptions::kTranslatePathToSweepEntity);
        options.setBasePoint(at(3, 0, 0));
        ENTITY* swept = nullptr;
        ASSERT_EQ(1, m->sweepAlongPath(d, line(at(3, 0, 0), at(3, 0, 10)), &options, 2, swept));
        drop(d);
        OdArray<MdCurvePtr> sections;
        sections.append(MdCurvePtr(new OdGeCircArc3d(at(0, 0, 0), z, 2 * size)));
        sections.append(MdCurvePtr(new OdGeCircArc3d(at(0, 0, 3), z, size)));
        ENTITY* lofted = nullptr;
        ASSERT_EQ(1, m->loftSolid(sections, 0, MdCurvePtr(), nullptr, 3, lofted));
        const double cube = size * size * size, want[2] = {10 * M_PI * cube, 7 * M_PI * cube};
        // Far out, a thousandth keeps some seven digits of the coordinates.
        const double tol = size < 1 && away > 0 ? 2e-6 : 1e-8;
        OdDbDatabasePtr db = OdDbDatabase::create();
        {
          OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
          int k = 0;
          for (ENTITY* e : {swept, lofted}) {
            EXPECT_NEAR(volume(static_cast<BODY*>(e)) / want[k++], 1, tol);
            OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
            ASSERT_EQ(eOk, solid->setBody(e));
            space->appendOdDbEntity(solid);
            drop(e);
          }
        }
        const std::vector<OdUInt8> dwg = odDbSaveDrawing(db);
        const std::string dxf = odDbSaveDxf(db);
        for (OdDbDatabasePtr back : {odDbLoadDrawing(dwg.data(), dwg.size(), {true, nullptr}),
                                     odDbLoadDxf(dxf.data(), dxf.size(), {true, nullptr})}) {
          ASSERT_FALSE(back.isNull());
          OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
          int k = 0;
          for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            OdDb3dSolidPtr solid = OdDb3dSolid::cast(it->entity());
            ASSERT_FALSE(solid.isNull());
            ENTITY* b = static_cast<ENTITY*>(solid->body());
            ASSERT_NE(nullptr, b);
            EXPECT_NEAR(volume(static_cast<BODY*>(b)) / want[k++], 1, tol);
            drop(b);
          }
          EXPECT_EQ(2, k);
        }
      }
}
