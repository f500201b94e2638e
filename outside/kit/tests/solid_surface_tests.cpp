// Surfaces over the kernel: revolved surfaces from open curves, the union of two surfaces, thickening,
// slicing a solid by a surface, and filing (drawing files, DXF read by ezdxf).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "Db3dSolid.h"
#include "DbArc.h"
#include "DbBody.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbCmColor.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRevolveOptions.h"
#include "DbSurface.h"
#include "DbSweepOptions.h"
#include "file_test_util.h"

namespace {

// The curve is returned without being added to a database, so the smart pointer the caller holds
// is what keeps it alive.
OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return l;
}

// Angles are in radians: the surface spans from start to start + angle about the axis through p
// along d. A failed creation is recorded but doesn't stop the test, and the object is returned
// anyway, so tests that expect a refusal call createRevolvedSurface themselves.
OdDbRevolvedSurfacePtr revolved(const OdDbEntity* profile, const OdGePoint3d& p, const OdGeVector3d& d, double angle,
                                double start = 0.0) {
  OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
  EXPECT_EQ(s->createRevolvedSurface(profile, p, d, angle, start, OdDbRevolveOptions()), eOk);
  return s;
}

// A flat disc about the Z axis at height z: a line from the axis revolved.
OdDbSurfacePtr disc(double radius, double z) {
  // The line has to run outward from the axis: starting on it leaves no hole in the middle, and
  // its direction settles which way the disc's normal points, which the slicing test relies on.
  OdDbLinePtr l = line(OdGePoint3d(0, 0, z), OdGePoint3d(radius, 0, z));
  return revolved(l, OdGePoint3d(0, 0, z), OdGeVector3d::kZAxis, 2 * M_PI);
}

// The value starts at -1, which no real area can equal, so a call that fails without writing its
// result can't pass the caller's comparison by luck.
double areaOf(const OdDbSurface* s) {
  double a = -1;
  EXPECT_EQ(s->getArea(a), eOk);
  return a;
}

double volumeOf(const OdDb3dSolid* s) {
  double v = -1;
  EXPECT_EQ(s->getVolume(v), eOk);
  return v;
}

TEST(SolidSurfaces, RevolvedSurfacesOfOpenCurves) {
  // A line beside the Z axis gives a cylinder's side; one across it an annulus; an arc a sphere's zone.
  OdDbLinePtr beside = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  OdDbLinePtr across = line(OdGePoint3d(1, 0, 0), OdGePoint3d(3, 0, 0));
  OdDbArcPtr arc = OdDbArc::createObject();
  // From -90 to 90 degrees the arc is the right half of a unit circle in the XY plane, with both
  // ends on the Y axis. A full turn about Y therefore closes the sphere, whose area is 4 * pi.
  arc->setRadius(1);
  arc->setStartAngle(-M_PI / 2);
  arc->setEndAngle(M_PI / 2);
  const struct {
    const char* name;
    OdDbEntity* profile;
    double angle, start, area;
  } cases[] = {
      {"cylinder side", beside.get(), 2 * M_PI, 0, 2 * M_PI * 2 * 3},
      {"half of it, from 90 degrees", beside.get(), M_PI, M_PI / 2, M_PI * 2 * 3},
      {"against the axis", beside.get(), -M_PI, 0, M_PI * 2 * 3},
      {"annulus", across.get(), 2 * M_PI, 0, M_PI * (9 - 1)},
      {"sphere", arc.get(), 2 * M_PI, 0, 4 * M_PI},
  };
  // Expected areas are radius times swept angle times height for the cylinder cases: the full side
  // is 2 * pi * 2 * 3 = 37.70 and a half turn 18.85. The negative angle sweeps the other way but
  // must still give a positive area.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The arc's axis is the Y axis through its centre, the lines' the Z axis.
    const bool isArc = c.profile == arc.get();
    // About Z the arc would only slide within its own plane, so it gets the Y axis instead.
    OdDbRevolvedSurfacePtr s =
        revolved(c.profile, OdGePoint3d(), isArc ? OdGeVector3d::kYAxis : OdGeVector3d::kZAxis, c.angle, c.start);
    // The tolerance is relative, so the larger and smaller areas are held to the same precision.
    EXPECT_NEAR(areaOf(s), c.area, 1e-6 * c.area);
    // The angles must come back as they were given: -pi stays -pi and is not turned into an
    // equivalent positive sweep.
    EXPECT_DOUBLE_EQ(s->revolveAngle(), c.angle);
    EXPECT_DOUBLE_EQ(s->startAngle(), c.start);
  }
  // The half turn from 90 degrees lies at negative X.
  OdDbRevolvedSurfacePtr half = revolved(beside, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, M_PI / 2);
  OdGeExtents3d ext;
  ASSERT_EQ(half->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.maxPoint().x, 0.0, 1e-6);
  EXPECT_NEAR(ext.minPoint().x, -2.0, 1e-6);
  // The profile stays as it was.
  EXPECT_TRUE(beside->startPoint().isEqualTo(OdGePoint3d(2, 0, 0)));
}

TEST(SolidSurfaces, RevolveRefusals) {
  OdDbLinePtr l = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  // One valid surface takes all the refused calls below, so its area and angle at the end show
  // whether a refusal changed it.
  OdDbRevolvedSurfacePtr s = revolved(l, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI);
  const double before = areaOf(s);
  // The box is a complete entity with a body of its own, so the refusal can come only from its not
  // being a curve.
  OdDb3dSolidPtr notACurve = OdDb3dSolid::createObject();
  ASSERT_EQ(notACurve->createBox(1, 1, 1), eOk);
  OdDbRevolveOptions draft;
  draft.setDraftAngle(0.1);
  EXPECT_EQ(s->createRevolvedSurface(notACurve, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, 0, OdDbRevolveOptions()),
            eInvalidInput);
  EXPECT_EQ(s->createRevolvedSurface(nullptr, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, 0, OdDbRevolveOptions()),
            eInvalidInput);
  // A default-constructed vector is zero and gives the axis no direction.
  EXPECT_EQ(s->createRevolvedSurface(l, OdGePoint3d(), OdGeVector3d(), M_PI, 0, OdDbRevolveOptions()), eInvalidInput);
  EXPECT_EQ(s->createRevolvedSurface(l, OdGePoint3d(), OdGeVector3d::kZAxis, 0, 0, OdDbRevolveOptions()), eInvalidInput);
  // Seven radians is more than a full turn, 2 * pi = 6.283, so the sweep would overlap itself.
  EXPECT_EQ(s->createRevolvedSurface(l, OdGePoint3d(), OdGeVector3d::kZAxis, 7, 0, OdDbRevolveOptions()), eInvalidInput);
  // Every other argument here is valid, so the draft angle alone causes the refusal, and it has
  // its own result code, apart from the one for bad input.
  EXPECT_EQ(s->createRevolvedSurface(l, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, 0, draft), eNotImplementedYet);
  EXPECT_NEAR(areaOf(s), before, 1e-9);
  // The calls with angles 0 and 7 are the ones this check can catch, since the others passed the
  // same pi the surface already had.
  EXPECT_DOUBLE_EQ(s->revolveAngle(), M_PI);
}

TEST(SolidSurfaces, UnionOfTwoSurfacesIsANewSurface) {
  // Two half cylinders' sides meeting along their edges make the whole side.
  OdDbLinePtr l = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  // The first half spans 0 to pi and the second pi to 2 * pi, so they share the straight edges at
  // X = 2 and X = -2 and don't overlap.
  OdDbRevolvedSurfacePtr a = revolved(l, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI);
  OdDbRevolvedSurfacePtr b = revolved(l, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, M_PI);
  a->setColorIndex(3);
  OdDbSurfacePtr u;
  ASSERT_EQ(a->booleanUnion(b, u), eOk);
  ASSERT_FALSE(u.isNull());
  // The result is of the base surface class, not a revolved surface: a union has no single
  // profile, axis or sweep to report.
  EXPECT_EQ(u->isA(), OdDbSurface::desc());
  EXPECT_NEAR(areaOf(u), 2 * M_PI * 2 * 3, 1e-6);
  // The colour comes from the surface the union is called on, which is why only that one was
  // coloured.
  EXPECT_EQ(u->colorIndex(), 3);
  // Both operands must survive with their own half, 18.85 each. This differs from the solids'
  // Booleans, which empty the tool.
  EXPECT_NEAR(areaOf(a), M_PI * 2 * 3, 1e-6);
  EXPECT_NEAR(areaOf(b), M_PI * 2 * 3, 1e-6);
  OdDbSurfacePtr none;
  EXPECT_EQ(a->booleanUnion(nullptr, none), eInvalidInput);
  // A newly created surface has no geometry yet and is refused like a null one. The output pointer
  // must stay null in both cases.
  EXPECT_EQ(a->booleanUnion(OdDbSurface::createObject(), none), eInvalidInput);
  EXPECT_TRUE(none.isNull());
}

TEST(SolidSurfaces, ThickenOneAndBothSides) {
  OdDbSurfacePtr d = disc(1, 0);
  OdDb3dSolidPtr one, both;
  // The flag chooses between one side and both. The thickness counts per side, so the unit disc
  // gives pi * 0.1 = 0.314 for one side and pi * 0.2 = 0.628 for both, reaching from Z = -0.1 to
  // 0.1.
  ASSERT_EQ(d->thicken(0.1, false, one), eOk);
  ASSERT_EQ(d->thicken(0.1, true, both), eOk);
  EXPECT_NEAR(volumeOf(one), M_PI * 0.1, 1e-6);
  EXPECT_NEAR(volumeOf(both), M_PI * 0.2, 1e-6);
  OdGeExtents3d ext;
  ASSERT_EQ(both->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().z, -0.1, 1e-6);
  EXPECT_NEAR(ext.maxPoint().z, 0.1, 1e-6);
  OdDb3dSolidPtr none;
  EXPECT_EQ(d->thicken(0, false, none), eInvalidInput);
  EXPECT_EQ(d->thicken(-1, true, none), eInvalidInput);
  // The thickness is valid here; the refusal comes from a surface without geometry.
  EXPECT_EQ(OdDbSurface::createObject()->thicken(0.1, true, none), eInvalidInput);
  EXPECT_TRUE(none.isNull());
}

TEST(SolidSurfaces, SliceBySurfaceKeepsThePartAwayFromItsNormal) {
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  // The box is centred on the origin, so it spans Z from -1 to 1 and the cut at 0.5 leaves heights
  // of 1.5 below and 0.5 above.
  ASSERT_EQ(box->createBox(2, 2, 2), eOk);
  ASSERT_EQ(box->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 1), OdCmColor(OdCmEntityColor::kByBlock)), eOk);
  // The disc's normal is +Z (the line from the axis swept counter-clockwise about +Z).
  OdDbSurfacePtr cut = disc(3, 0.5);
  OdDb3dSolidPtr other;
  // The solid is changed in place: it keeps the part on the side away from the normal, volume 6,
  // and the part on the normal's side, volume 2, comes back as a new solid.
  ASSERT_EQ(box->getSlice(cut, true, other), eOk);
  ASSERT_FALSE(other.isNull());
  EXPECT_NEAR(volumeOf(box), 2 * 2 * 1.5, 1e-6);
  EXPECT_NEAR(volumeOf(other), 2 * 2 * 0.5, 1e-6);
  OdGeExtents3d ext;
  ASSERT_EQ(other->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().z, 0.5, 1e-6);
  // The coloured face went to one of the parts, or to both when the cut split it.
  int byBlock = 0;
  for (const OdDb3dSolid* part : {box.get(), other.get()}) {
    OdArray<OdDbSubentId> faces;
    ASSERT_EQ(part->getSubentIds(OdDb::kFaceSubentType, faces), eOk);
    for (const OdDbSubentId& f : faces) {
      OdCmColor c;
      ASSERT_EQ(part->getSubentColor(f, c), eOk);
      byBlock += c.isByBlock();
    }
  }
  EXPECT_GE(byBlock, 1);

  // A surface that cuts nothing leaves no other part; one too small to cut through leaves the solid whole.
  for (double radius : {0.0, 0.5}) {
    SCOPED_TRACE(radius);
    OdDb3dSolidPtr whole = OdDb3dSolid::createObject();
    ASSERT_EQ(whole->createBox(2, 2, 2), eOk);
    OdDbSurfacePtr s = radius == 0.0 ? disc(3, 5) : disc(radius, 0);
    // The output pointer still holds the upper part from the first cut. The call has to reset it
    // when no part is split off, or the two checks below fail on the stale solid.
    ASSERT_EQ(whole->getSlice(s, true, other), eOk);
    // The two tests differ: the first asks whether the solid has lost its body, the second whether
    // the pointer holds a solid at all. Either way the volume is not asked for, and the missing
    // part counts as 0.
    const double kept = whole->isNull() ? 0.0 : volumeOf(whole), moved = other.isNull() ? 0.0 : volumeOf(other);
    EXPECT_TRUE(whole->isNull() || other.isNull());
    // Whichever part remains must be the entire box, 2 * 2 * 2 = 8.
    EXPECT_NEAR(kept + moved, 8, 1e-6);
  }
  OdDb3dSolidPtr empty = OdDb3dSolid::createObject();
  EXPECT_EQ(empty->getSlice(cut, true, other), eInvalidInput);
  // The cast gives the null a surface type, so the call goes to the overload taking a surface and
  // not the one taking a plane.
  EXPECT_EQ(box->getSlice(static_cast<const OdDbSurface*>(nullptr), true, other), eInvalidInput);
}

TEST(SolidSurfaces, SurfacesAreFiledAndReadByEzdxf) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbLinePtr l = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  // The axis passes through X = 10 and the profile is at X = 2, so the radius is 8. The odd start
  // angle of 0.25 makes a lost or defaulted value visible after filing.
  OdDbRevolvedSurfacePtr rs = revolved(l, OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, M_PI, 0.25);
  OdDbSurfacePtr plain;
  // The second half starts where the first ends, at 0.25 + pi, so the union is a full cylinder
  // side. It goes into the drawing as a surface without sweep data, beside the revolved one.
  ASSERT_EQ(rs->booleanUnion(revolved(l, OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, M_PI, 0.25 + M_PI), plain),
            eOk);
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  ASSERT_EQ(box->createBox(2, 2, 2), eOk);
  ASSERT_EQ(box->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), OdCmColor(OdCmEntityColor::kByBlock)), eOk);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(rs);
    ms->appendOdDbEntity(plain);
    ms->appendOdDbEntity(box);
  }
  // Describes each surface or solid as one line of text in the space's order, with lengths, areas
  // and angles as rounded thousandths so that tiny differences after reading don't matter. The
  // union gives "OdDbSurface 2000 3000 150796": minimum X, maximum Z and the area 2 * pi * 8 * 3.
  // The box gives "OdDb3dSolid -1000 1000 BYBLOCK".
  auto summary = [](OdDbDatabase* d) {
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (!e->isKindOf(OdDbSurface::desc()) && !e->isKindOf(OdDb3dSolid::desc())) continue;
      std::string line = narrow(e->isA()->name());
      OdGeExtents3d ext;
      EXPECT_EQ(e->getGeomExtents(ext), eOk);
      line += " " + std::to_string(std::lround(ext.minPoint().x * 1000)) + " " +
              std::to_string(std::lround(ext.maxPoint().z * 1000));
      if (OdDbSurfacePtr s = OdDbSurface::cast(e)) line += " " + std::to_string(std::lround(areaOf(s) * 1000));
      // A revolved surface passes this cast and the one before it, so its line has the area
      // followed by the start angle and the axis's X.
      if (OdDbRevolvedSurfacePtr r = OdDbRevolvedSurface::cast(e))
        line += " " + std::to_string(std::lround(r->startAngle() * 1000)) + " " +
                std::to_string(std::lround(r->axisPnt().x * 1000));
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(e)) {
        OdCmColor c;
        EXPECT_EQ(s->getSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), c), eOk);
        line += " " + narrow(c.getDescription());
      }
      out.push_back(line);
    }
    return out;
  };
  const std::vector<std::string> want = summary(db);
  ASSERT_EQ(want.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // trailing space makes the whole class name match. The order relies on the iterator following
  // the order of appending.
  EXPECT_EQ(want[0].rfind("OdDbRevolvedSurface ", 0), 0u) << want[0];
  EXPECT_EQ(want[1].rfind("OdDbSurface ", 0), 0u) << want[1];

  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_EQ(summary(back), want);
  // Saving the loaded drawing must reproduce the same bytes, so whatever is written has to survive
  // loading and come out in the same order.
  EXPECT_EQ(odDbSaveDrawing(back), bytes);

  std::filesystem::path dir = fileTestFolder("surface-filing");
  std::filesystem::path file = dir / "surfaces.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  OdDbDatabasePtr fromDxf = odDbReadFile(OdString(file.string().c_str()), {true, nullptr});
  EXPECT_EQ(summary(fromDxf), want);

  expectEzdxfAuditClean(db, "surface-filing-audit", "surfaces.dxf");
  // The exit status is 0 only when Python starts and can import ezdxf. Elsewhere this part is
  // skipped without failing the test.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    std::filesystem::path log = dir / "read.log";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python is started on it.
    std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                      "from ezdxf.acis import api, sat\n"
                                      "d=ezdxf.readfile(sys.argv[1])\n"
                                      "for e in d.modelspace().query('SURFACE REVOLVEDSURFACE 3DSOLID'):\n"
                                      "  b=api.load_dxf(e)\n"
                                      "  recs=[r for r in sat.parse_sat(e.sat).entities if r.name=='color-adesk-attrib']\n"
                                      "  extra=''\n"
                                      "  if e.dxftype()=='REVOLVEDSURFACE':\n"
                                      "    extra=' %.2f %.2f' % (e.dxf.start_angle, e.dxf.axis_point[0])\n"
                                      "  print(e.dxftype(), len(b), len(recs), extra)\n";
    // Errors go to the same log as the output, so a Python traceback appears in the failure
    // messages below.
    std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' > '" +
                      log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The two spaces are intended: print puts one between its arguments and the extra text begins
    // with another. The other entities have an empty extra, which leaves one space before the
    // line's end and keeps the plain SURFACE search from matching the revolved line.
    EXPECT_NE(std::string::npos, read.find("REVOLVEDSURFACE 1 0  0.25 10.00")) << read;
    EXPECT_NE(std::string::npos, read.find("SURFACE 1 0 \n")) << read;
    // One body and one colour record: the single coloured face, while the faces left by layer
    // write none.
    EXPECT_NE(std::string::npos, read.find("3DSOLID 1 1 \n")) << read;
  }
  std::filesystem::remove_all(dir);
}

TEST(SolidSurfaces, CopiesAndTransformsKeepTheSweep) {
  OdDbLinePtr l = line(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  OdDbRevolvedSurfacePtr s = revolved(l, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, 0.5);
  // The axis has to move with the body. Since the axis began at the origin, the translation itself
  // is its new position.
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))), eOk);
  EXPECT_TRUE(s->axisPnt().isEqualTo(OdGePoint3d(1, 2, 3)));
  OdDbRevolvedSurfacePtr copy = OdDbRevolvedSurface::cast(s->clone());
  ASSERT_FALSE(copy.isNull());
  EXPECT_TRUE(copy->axisPnt().isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_DOUBLE_EQ(copy->startAngle(), 0.5);
  EXPECT_NEAR(areaOf(copy), areaOf(s), 1e-9);
}

}  // namespace

namespace {

// As with the revolved helper, a failed creation is recorded and the object still returned, so
// refusals are tested by calling createExtrudedSurface directly.
OdDbExtrudedSurfacePtr extruded(const OdDbEntity* profile, const OdGeVector3d& d) {
  OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::createObject();
  EXPECT_EQ(s->createExtrudedSurface(profile, d, OdDbSweepOptions()), eOk);
  return s;
}

TEST(SolidSurfaces, ExtrudedSurfacesOfCurves) {
  // An open curve makes one sheet, a closed one a tube; the area is the length times the full sweep.
  OdDbLinePtr l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  OdDbExtrudedSurfacePtr wall = extruded(l, OdGeVector3d(0, 0, 5));
  EXPECT_NEAR(areaOf(wall), 20, 1e-6);
  EXPECT_NEAR(wall->getHeight(), 5, 1e-12);
  OdGeExtents3d ext;
  ASSERT_EQ(wall->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.maxPoint().z, 5, 1e-6);
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setRadius(2);
  // The circumference 2 * pi * 2 times the height 4 gives 50.27, the side of the tube without end
  // caps.
  EXPECT_NEAR(areaOf(extruded(c, OdGeVector3d(0, 0, 4))), 2 * M_PI * 2 * 4, 1e-6);
  // A slanted sweep: the parallelogram of the line and the whole vector.
  EXPECT_NEAR(areaOf(extruded(l, OdGeVector3d(0, 3, 4))), 20, 1e-6);

  // Refusals leave the surface as it was.
  OdDb3dSolidPtr notACurve = OdDb3dSolid::createObject();
  OdDbSweepOptions twist;
  twist.setTwistAngle(0.5);
  OdDbSweepOptions scaled;
  scaled.setScaleFactor(2);
  struct Case {
    const OdDbEntity* profile;
    OdGeVector3d direction;
    // A null here stands for default options, filled in by the loop.
    const OdDbSweepOptions* options;
    OdResult want;
  } cases[] = {
      {nullptr, OdGeVector3d(0, 0, 1), nullptr, eInvalidInput},
      {notACurve.get(), OdGeVector3d(0, 0, 1), nullptr, eInvalidInput},
      {l.get(), OdGeVector3d(), nullptr, eInvalidInput},
      {l.get(), OdGeVector3d(0, 0, std::nan("")), nullptr, eInvalidInput},
      {l.get(), OdGeVector3d(0, 0, 1), &twist, eNotImplementedYet},
      {l.get(), OdGeVector3d(0, 0, 1), &scaled, eNotImplementedYet},
  };
  for (const Case& k : cases) {
    OdDbSweepOptions none;
    EXPECT_EQ(wall->createExtrudedSurface(k.profile, k.direction, k.options ? *k.options : none), k.want);
    // Checked after each refusal, so a call that replaced the geometry or the vector before
    // failing is caught at its own case.
    EXPECT_NEAR(areaOf(wall), 20, 1e-6);
    EXPECT_TRUE(wall->getSweepVec().isEqualTo(OdGeVector3d(0, 0, 5)));
  }

  ASSERT_EQ(wall->transformBy(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis)), eOk);
  // A quarter turn about X takes +Z to -Y, so the stored vector must turn with the surface: (0, 0,
  // 5) becomes (0, -5, 0).
  EXPECT_TRUE(wall->getSweepVec().isEqualTo(OdGeVector3d(0, -5, 0))) << wall->getSweepVec().y;
}

// A sweep vector is a length: no shorter than the kernel's reach, nor than the rounding of the
// profile's coordinates far out. A revolution's axis is a direction of any length.
TEST(SolidSurfaces, SweepsOfATellingLengthAboutAxesOfAnyLength) {
  // The sweep has equal Y and Z parts, so its length is by * sqrt(2). Near the origin 1.41e-4 is
  // accepted and 1.41e-6 refused; at 1e8 the limit lies between 7.07e-5 and 1.41e-3.
  struct Case {
    const char* what;
    OdGePoint3d at;
    double by;
    OdResult want;
  } cases[] = {
      {"by 1", OdGePoint3d(), 1, eOk},
      {"by 1e-4", OdGePoint3d(), 1e-4, eOk},
      {"by 1e-6", OdGePoint3d(), 1e-6, eInvalidInput},
      {"at 2e6, by 1e-4", OdGePoint3d(2e6, 3e6, 0), 1e-4, eOk},
      {"at 2e6, by 1e-6", OdGePoint3d(2e6, 3e6, 0), 1e-6, eInvalidInput},
      {"at 1e8, by 1e-3", OdGePoint3d(1e8, 0, 0), 1e-3, eOk},
      {"at 1e8, by 5e-5", OdGePoint3d(1e8, 0, 0), 5e-5, eInvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbLinePtr l = line(c.at, c.at + OdGeVector3d(4, 0, 0));
    OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::createObject();
    ASSERT_EQ(s->createExtrudedSurface(l, OdGeVector3d(0, c.by, c.by), OdDbSweepOptions()), c.want);
    if (c.want == eOk) {
      // Comparing the ratio with 1 keeps the check equally strict at each size. For a sweep by
      // 1e-4 the area is only 5.66e-4, where an absolute tolerance of 1e-6 would be loose.
      EXPECT_NEAR(areaOf(s) / (4 * c.by * std::sqrt(2.0)), 1, 1e-6);
    }
  }
  // A line from 1 to 2 out turned about Z: an annulus.
  OdDbLinePtr l = line(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0));
  // The length of the axis vector must have no effect, so only a zero vector may be refused: a
  // fixed tolerance on its length would reject 1e-100. The expected area stays pi * (4 - 1).
  for (double length : {1.0, 1e-13, 1e-100}) {
    SCOPED_TRACE(length);
    OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
    ASSERT_EQ(s->createRevolvedSurface(l, OdGePoint3d(), OdGeVector3d::kZAxis * length, 2 * M_PI, 0.5,
                                       OdDbRevolveOptions()),
              eOk);
    EXPECT_NEAR(areaOf(s), 3 * M_PI, 1e-6);
  }
}

TEST(SolidSurfaces, ExtrudedSurfacesAreFiledAndReadByEzdxf) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  OdDbArcPtr a = OdDbArc::createObject();
  // A half circle of radius 3 has length 3 * pi, so swept by 6 it covers 56.549.
  a->setRadius(3);
  a->setEndAngle(M_PI);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(extruded(a, OdGeVector3d(0, 0, 6)));
  }
  // Gives one line for each extruded surface with its area and the sweep's X and Z in thousandths,
  // here "56549 0 6000".
  auto summary = [](OdDbDatabase* d) {
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::cast(it->entity())) {
        const OdGeVector3d v = s->getSweepVec();
        out.push_back(std::to_string(std::lround(areaOf(s) * 1000)) + " " + std::to_string(std::lround(v.x * 1000)) +
                      " " + std::to_string(std::lround(v.z * 1000)));
      }
    return out;
  };
  const std::vector<std::string> want = summary(db);
  ASSERT_EQ(want.size(), 1u);
  // The expected text is worked out from the geometry, so an error already present before filing
  // is caught as well as one made by it.
  EXPECT_EQ(want[0], std::to_string(std::lround(M_PI * 3 * 6 * 1000)) + " 0 6000");

  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_EQ(summary(back), want);
  EXPECT_EQ(odDbSaveDrawing(back), bytes);

  std::filesystem::path dir = fileTestFolder("extruded-surface-filing");
  std::filesystem::path file = dir / "extruded.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  OdDbDatabasePtr fromDxf = odDbReadFile(OdString(file.string().c_str()), {true, nullptr});
  EXPECT_EQ(summary(fromDxf), want);
  expectEzdxfAuditClean(db, "extruded-surface-audit", "extruded.dxf");
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    std::filesystem::path log = dir / "read.log";
    std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                      "from ezdxf.acis import api\n"
                                      "d=ezdxf.readfile(sys.argv[1])\n"
                                      "for e in d.modelspace().query('EXTRUDEDSURFACE'):\n"
                                      "  print(e.dxftype(), len(api.load_dxf(e)), '%.1f %.1f' % (e.dxf.sweep_vector[0], "
                                      "e.dxf.sweep_vector[2]))\n";
    std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' > '" +
                      log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ezdxf must find one body in the entity and read the sweep vector's X and Z as 0.0 and 6.0.
    EXPECT_NE(std::string::npos, read.find("EXTRUDEDSURFACE 1 0.0 6.0")) << read;
  }
  // After a failure the folder stays, so the DXF file, and the script and log if they were
  // written, can be examined.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Four curves meeting end to end bound one face; each may run either way, a side may be a polyline of
// pieces; ends that do not meet or a closed curve are refused and leave the body as it was.
TEST(SolidSurfaces, EdgeSurfacesOfFourCurves) {
  const OdGePoint3d a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), d(0, 3, 0);
  OdDbBodyPtr body = OdDbBody::createObject();
  OdDbLinePtr ab = line(a, b), bc = line(b, c), cd = line(c, d), da = line(d, a);
  OdDbLinePtr ba = line(b, a), cb = line(c, b), dc = line(d, c);
  ASSERT_EQ(body->createEdgeSurface(ab, bc, cd, da), eOk);
  double area = 0;
  ASSERT_EQ(body->getArea(area), eOk);
  EXPECT_NEAR(area, 12, 1e-6);
  // The same loop with sides turned, the first one too.
  OdDbBodyPtr turned = OdDbBody::createObject();
  // This loop runs the other way round, b to a to d to c to b. The second side is drawn from d to
  // a and so has to be followed backwards, while the other three run forwards.
  ASSERT_EQ(turned->createEdgeSurface(ba, da, dc, cb), eOk);
  ASSERT_EQ(turned->getArea(area), eOk);
  EXPECT_NEAR(area, 12, 1e-6);

  // A saddle over the unit square: corners up and down; its patch is the hyperbolic paraboloid z = xy
  // (scaled), whose extents reach the corners.
  OdDbBodyPtr saddle = OdDbBody::createObject();
  // One corner is raised to 2 and the others stay at 0, so the height is xy / 2 and runs from 0 to
  // 2.
  const OdGePoint3d p0(0, 0, 0), p1(2, 0, 0), p2(2, 2, 2), p3(0, 2, 0);
  ASSERT_EQ(saddle->createEdgeSurface(line(p0, p1), line(p1, p2), line(p2, p3), line(p3, p0)), eOk);
  OdGeExtents3d ext;
  ASSERT_EQ(saddle->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.maxPoint().z, 2, 1e-6);
  EXPECT_NEAR(ext.minPoint().z, 0, 1e-6);
  ASSERT_EQ(saddle->getArea(area), eOk);
  // Seen from above the patch covers 2 * 2 = 4, and its slope makes the real area larger.
  EXPECT_GT(area, 4);

  // A side of two pieces.
  OdDbPolylinePtr bent = OdDbPolyline::createObject();
  bent->addVertexAt(0, OdGePoint2d(0, 0));
  // The middle vertex lies 1 below the straight side it replaces, which adds a triangle of base 4
  // and height 1, area 2, to the rectangle's 12.
  bent->addVertexAt(1, OdGePoint2d(2, -1));
  bent->addVertexAt(2, OdGePoint2d(4, 0));
  OdDbBodyPtr kite = OdDbBody::createObject();
  ASSERT_EQ(kite->createEdgeSurface(bent, bc, cd, da), eOk);
  ASSERT_EQ(kite->getArea(area), eOk);
  EXPECT_NEAR(area, 12 + 2, 1e-2);  // the patch's kink is measured by its facets

  OdDbCirclePtr round = OdDbCircle::createObject();
  round->setRadius(1);
  // This side starts at Y = 3.5 while its neighbour ends at Y = 3, which leaves a gap of 0.5.
  OdDbLinePtr off = line(OdGePoint3d(0, 3.5, 0), a);
  // The second row has the right curves in the wrong order, so the first side's end touches
  // neither end of the next. In the last row the ends do meet, as the line is followed back and
  // forth, but no area is enclosed.
  const OdDbCurve* refused[][4] = {
      {ab, bc, cd, off}, {ab, cd, bc, da}, {ab, bc, cd, nullptr}, {round, bc, cd, da}, {ab, ab, ab, ab}};
  for (const auto& k : refused) {
    EXPECT_EQ(body->createEdgeSurface(k[0], k[1], k[2], k[3]), eInvalidInput);
    // The body still holds the patch from the first call, and each refusal must leave its area at
    // 12.
    ASSERT_EQ(body->getArea(area), eOk);
    EXPECT_NEAR(area, 12, 1e-6);
  }
}

}  // namespace
