// Orva.exe end to end: the primitives made from a script with drag lines, and the commands over
// selections, saved and read back in strict mode with their classes, measures, extents and colours; a
// picture of each drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbCmColor.h"
#include "DbFile.h"
#include "DbRegion.h"
#include "DbSurface.h"
#include "OdaKit.h"
#include "win/text.h"

namespace fs = std::filesystem;

TEST(SolidCommandsOrva, PrimitivesSavedAndReadBackStrictly) {
  const fs::path dir = fs::temp_directory_path() / ("orva-solids-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "BOX\n0,0\ndrag 4,3\n4,3\ndrag 4,3,2\n2\n"
                                    "BOX\n10,0\nCube\n3\n"
                                    "CYLINDER\nE\n20,0\n24,0\ndrag 22,1\n22,1\n5\n"
                                    "CONE\n30,0\n2\nApex\n30,0,6\n"
                                    "DISH\n40,0,5\n3\n"
                                    "DOME\n50,0\nD\n4\n"
                                    "SETVAR\nPYRASIDES\n6\n"
                                    "PYRAMID\nEdge\n60,0\n62,0\n4\n"
                                    "SETVAR\nCECOLOR\n1\n"
                                    "SPHERE\n70,0\nDiameter\n10\n"
                                    "TORUS\n80,0\n5\n1\n"
                                    "WEDGE\n90,0\n93,4\n5\n"
                                    "SAVE\n" << (dir / "solids.dwg").string() << "\n"
                                    "PNGOUT\n" << (dir / "solids.png").string() << "\n400\n200\n";
  const std::string command = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld SolidCommands.orx /b run.scr > out.txt 2>&1";
  std::ifstream log;
  ASSERT_EQ(std::system(command.c_str()), 0) << [&] {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_TRUE(fs::exists(dir / "solids.png"));

  odInitialize(nullptr);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "solids.dwg").string())), strict);
  ASSERT_FALSE(db.isNull());
  struct Expect {
    const char16_t* dxf;
    double volume;  // < 0: a body, no volume
    OdGePoint3d lo, hi;
    int color;
  };
  const double pi = M_PI;
  const Expect expected[] = {
      {u"3DSOLID", 24, {0, 0, 0}, {4, 3, 2}, 256},
      {u"3DSOLID", 27, {10, 0, 0}, {13, 3, 3}, 256},
      {u"3DSOLID", pi * 2 * 1 * 5, {20, -1, 0}, {24, 1, 5}, 256},
      {u"3DSOLID", pi * 4 * 6 / 3, {28, -2, 0}, {32, 2, 6}, 256},
      {u"BODY", -1, {37, -3, 2}, {43, 3, 5}, 256},
      {u"BODY", -1, {48, -2, 0}, {52, 2, 2}, 256},
      {u"3DSOLID", 6 * std::sqrt(3.0) / 4 * 4 * 4 / 3, {59, 0, 0}, {63, 2 * std::sqrt(3.0), 4}, 256},
      {u"3DSOLID", 4.0 / 3 * pi * 125, {65, -5, -5}, {75, 5, 5}, 1},
      {u"3DSOLID", 2 * pi * pi * 5 * 1, {74, -6, -1}, {86, 6, 1}, 1},
      {u"3DSOLID", 3 * 4 * 5 / 2.0, {90, 0, 0}, {93, 4, 5}, 1},
  };
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  size_t i = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step(), ++i) {
    ASSERT_LT(i, std::size(expected));
    OdDbEntityPtr e = OdDbEntity::cast(it->objectId().safeOpenObject());
    const Expect& x = expected[i];
    EXPECT_EQ(e->isA()->dxfName(), OdString(x.dxf)) << i;
    if (x.volume >= 0) {
      double v = 0;
      ASSERT_EQ(OdDb3dSolid::cast(e)->getVolume(v), eOk);
      EXPECT_NEAR(v, x.volume, 1e-4 * std::max(1.0, x.volume)) << i;
    }
    OdGeExtents3d ext;
    ASSERT_EQ(e->getGeomExtents(ext), eOk);
    EXPECT_TRUE(ext.minPoint().isEqualTo(x.lo, OdGeTol(1e-5))) << i;
    EXPECT_TRUE(ext.maxPoint().isEqualTo(x.hi, OdGeTol(1e-5))) << i;
    EXPECT_EQ(e->colorIndex(), x.color) << i;
  }
  EXPECT_EQ(i, std::size(expected));
  db.release();
  odUninitialize();
  fs::remove_all(dir);
}

// The commands over selections end to end: EXTRUDE of a closed polyline with a taper, REVOLVE of a
// circle, REGION from four lines, INTERSECT, INTERFERE with both Yes, SECTION by XY, SLICE keeping the
// upper side, REVOLVE of a line into a surface (the line stays), SUBTRACT of a blue cylinder from a red
// box; saved and read back strictly with their volumes, areas and extents.
TEST(SolidCommandsOrva, SelectionCommandsSavedAndReadBackStrictly) {
  const fs::path dir = fs::temp_directory_path() / ("orva-solid-ops-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "PLINE\n0,0\n4,0\n4,3\n0,3\nC\n"
                                    "EXTRUDE\nL\n\nT\n10\n2\n"
                                    "CIRCLE\n20,0\n1\n"
                                    "REVOLVE\nL\n\n0,0\n0,1\n\n"
                                    "LINE\n40,0\n44,0\n44,3\n40,3\nC\n"
                                    "REGION\nW 39,-1 45,4\n\n"
                                    "BOX\n50,0\nCube\n3\n"
                                    "BOX\n51,1\nCube\n3\n"
                                    "INTERSECT\nW 49,-1 55,5\n\n"
                                    "BOX\n60,0\nCube\n2\n"
                                    "BOX\n61,0\nCube\n2\n"
                                    "INTERFERE\nW 59,-1 62.5,3\n\nL\n\nYes\nYes\nX\n"
                                    "BOX\n70,0\nCube\n2\n"
                                    "SECTION\nL\n\nXY\n0,0,1\n"
                                    "BOX\n80,0\nCube\n2\n"
                                    "SLICE\nL\n\nXY\n0,0,0.5\n80,0,5\n"
                                    "LINE\n102,0\n102,3\n\n"
                                    "REVOLVE\nL\n\n100,0\n100,1\n\n"
                                    "SETVAR\nCECOLOR\n5\nCYLINDER\n92,2,0\n1\n4\n"
                                    "SETVAR\nCECOLOR\n1\nBOX\n90,0\nCube\n4\n"
                                    "SUBTRACT\nL\n\nW 90.5,0.5 93.5,3.5\n\n"
                                    "SAVE\n" << (dir / "ops.dwg").string() << "\n"
                                    "PNGOUT\n" << (dir / "ops.png").string() << "\n400\n200\n";
  const std::string command = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld SolidCommands.orx /b run.scr > out.txt 2>&1";
  const auto log = [&] {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(std::system(command.c_str()), 0) << log();
  EXPECT_TRUE(fs::exists(dir / "ops.png"));

  odInitialize(nullptr);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "ops.dwg").string())), strict);
  ASSERT_FALSE(db.isNull());
  struct Expect {
    const char16_t* dxf;
    double measure;  // volume of a solid, area of a region or surface, none (-1) of a line
    OdGePoint3d lo, hi;
  };
  // The tapered prism: each side moves in by d over the height 2.
  const double d = 2 * std::tan(10 * M_PI / 180);
  const double prism = 2.0 / 6 * (12 + 4 * (4 - d) * (3 - d) + (4 - 2 * d) * (3 - 2 * d));
  const Expect expected[] = {
      {u"3DSOLID", prism, {0, 0, 0}, {4, 3, 2}},
      {u"3DSOLID", 2 * M_PI * M_PI * 20, {-21, -1, -21}, {21, 1, 21}},
      {u"REGION", 12, {40, 0, 0}, {44, 3, 0}},
      {u"3DSOLID", 12, {51, 1, 0}, {53, 3, 3}},
      {u"3DSOLID", 8, {60, 0, 0}, {62, 2, 2}},
      {u"3DSOLID", 8, {61, 0, 0}, {63, 2, 2}},
      {u"3DSOLID", 4, {61, 0, 0}, {62, 2, 2}},
      {u"3DSOLID", 8, {70, 0, 0}, {72, 2, 2}},
      {u"REGION", 4, {70, 0, 1}, {72, 2, 1}},
      {u"3DSOLID", 6, {80, 0, 0.5}, {82, 2, 2}},
      {u"LINE", -1, {102, 0, 0}, {102, 3, 0}},
      {u"REVOLVEDSURFACE", 2 * M_PI * 2 * 3, {98, 0, -2}, {102, 3, 2}},
      {u"3DSOLID", 64 - 4 * M_PI, {90, 0, 0}, {94, 4, 4}},
  };
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  size_t i = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step(), ++i) {
    ASSERT_LT(i, std::size(expected)) << log();
    OdDbEntityPtr e = OdDbEntity::cast(it->objectId().safeOpenObject());
    const Expect& x = expected[i];
    ASSERT_EQ(e->isA()->dxfName(), OdString(x.dxf)) << i << log();
    double m = -1;
    if (OdDb3dSolidPtr s = OdDb3dSolid::cast(e); !s.isNull()) s->getVolume(m);
    else if (OdDbRegionPtr r = OdDbRegion::cast(e); !r.isNull()) r->getArea(m);
    else if (OdDbSurfacePtr f = OdDbSurface::cast(e); !f.isNull()) f->getArea(m);
    EXPECT_NEAR(m, x.measure, 1e-4 * std::max(1.0, x.measure)) << i;
    OdGeExtents3d ext;
    ASSERT_EQ(e->getGeomExtents(ext), eOk);
    EXPECT_TRUE(ext.minPoint().isEqualTo(x.lo, OdGeTol(1e-5))) << i;
    EXPECT_TRUE(ext.maxPoint().isEqualTo(x.hi, OdGeTol(1e-5))) << i;
  }
  EXPECT_EQ(i, std::size(expected)) << log();
  // SUBTRACT's red box: by layer now, its edges red, the hole's wall the cylinder's blue, read back.
  {
    OdDbObjectId last;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) last = it->objectId();
    OdDb3dSolidPtr holed = OdDb3dSolid::cast(last.safeOpenObject());
    ASSERT_FALSE(holed.isNull());
    EXPECT_TRUE(holed->color().isByLayer());
    OdArray<OdDbSubentId> faces, edges;
    ASSERT_EQ(holed->getSubentIds(OdDb::kFaceSubentType, faces), eOk);
    ASSERT_EQ(holed->getSubentIds(OdDb::kEdgeSubentType, edges), eOk);
    int red = 0, blue = 0;
    for (const OdDbSubentId& id : faces) {
      OdCmColor c;
      bool planar = true;
      holed->getSubentColor(id, c);
      holed->isPlanarFace(id, planar);
      if (!planar) blue += c.colorIndex() == 5;
    }
    for (const OdDbSubentId& id : edges) {
      OdCmColor c;
      holed->getSubentColor(id, c);
      red += c.colorIndex() == 1;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(red, 12);
  }
  db.release();
  odUninitialize();
  fs::remove_all(dir);
}
