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
#include <map>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbCmColor.h"
#include "DbFile.h"
#include "DbPolygonMesh.h"
#include "DbRegion.h"
#include "DbSurface.h"
#include "OdaKit.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Orva.exe with SolidCommands.orx on the folder's run.scr, its output into out.txt: the exit code.
int runOrva(const fs::path& dir) {
  const std::string command = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld SolidCommands.orx /b run.scr > out.txt 2>&1";
  return std::system(command.c_str());
}

std::string outputOf(const fs::path& dir) {
  std::ifstream in(dir / "out.txt");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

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
  ASSERT_EQ(runOrva(dir), 0) << outputOf(dir);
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
  const auto log = [&] { return outputOf(dir); };
  ASSERT_EQ(runOrva(dir), 0) << log();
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

// The surface commands and 3DCONVERT end to end: RULESURF between two rails (SURFTAB1 6), TABSURF of a
// circle along a vertical line, REVSURF of a line about another, EDGESURF of four lines round a rectangle,
// 3DCONVERT of a box; saved as a drawing and as DXF, read back strictly, the DXF audited by ezdxf, which
// reads the ruled mesh as a 2 x 7 polygon mesh.
TEST(SolidCommandsOrva, SurfaceCommandsSavedAndReadBackStrictly) {
  const fs::path dir = fs::temp_directory_path() / ("orva-solid-surfaces-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "LINE\n0,0\n6,0\n\nLINE\n0,3\n6,3\n\nSETVAR\nSURFTAB1\n6\n"
                                    "RULESURF\nC 2.9,-0.1 3.1,0.1\n#last\n"
                                    "CIRCLE\n10,10\n2\nLINE\n20,10\n20,10,5\n\n"
                                    "TABSURF\nC 11.9,9.9 12.1,10.1\n#last\n"
                                    "LINE\n32,20\n33,20\n\nLINE\n30,20\n30,21\n\n"
                                    "REVSURF\nC 32.4,19.9 32.6,20.1\n#last\n\n\n"
                                    "LINE\n40,30\n44,30\n44,33\n40,33\nC\n"
                                    "EDGESURF\nC 41.9,29.9 42.1,30.1\nC 43.9,31.4 44.1,31.6\nC 41.9,32.9 42.1,33.1\n"
                                    "C 39.9,31.4 40.1,31.6\n"
                                    "BOX\n50,40\nCube\n2\n3DCONVERT\nL\n\n"
                                    "SAVE\n" << (dir / "surfaces.dwg").string() << "\n"
                                    "DXFOUT\n" << (dir / "surfaces.dxf").string() << "\n";
  const auto log = [&] { return outputOf(dir); };
  ASSERT_EQ(runOrva(dir), 0) << log();

  odInitialize(nullptr);
  OdDbFileReadOptions strict;
  strict.strict = true;
  // What each drawing holds: the count of each class and the measures of the surfaces and the mesh.
  const auto summary = [](OdDbDatabase* db) {
    std::map<std::string, int> kinds;
    std::vector<std::string> measures;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = OdDbEntity::cast(it->objectId().safeOpenObject());
      const std::string name = win::utf16ToUtf8(e->isA()->dxfName().c_str());
      ++kinds[name];
      double area = -1;
      if (OdDbSurfacePtr s = OdDbSurface::cast(e); !s.isNull()) s->getArea(area);
      if (OdDbBodyPtr b = OdDbBody::cast(e); !b.isNull()) b->getArea(area);
      if (area >= 0) measures.push_back(name + " " + std::to_string(std::lround(area * 1000)));
      if (OdDbPolygonMeshPtr m = OdDbPolygonMesh::cast(e); !m.isNull())
        measures.push_back(name + " " + std::to_string(m->mSize()) + "x" + std::to_string(m->nSize()));
    }
    std::string out;
    for (const auto& [name, n] : kinds) out += name + ":" + std::to_string(n) + " ";
    for (const std::string& m : measures) out += "| " + m + " ";
    return out;
  };
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "surfaces.dwg").string())), strict);
  ASSERT_FALSE(db.isNull()) << log();
  const std::string want = "BODY:1 CIRCLE:1 EXTRUDEDSURFACE:1 LINE:33 POLYLINE:1 REVOLVEDSURFACE:1 | POLYLINE 2x7 | " +
                           ("EXTRUDEDSURFACE " + std::to_string(std::lround(2 * M_PI * 2 * 5 * 1000))) + " | " +
                           ("REVOLVEDSURFACE " + std::to_string(std::lround(M_PI * (9 - 4) * 1000))) + " | BODY 12000 ";
  EXPECT_EQ(summary(db), want) << log();
  OdDbDatabasePtr fromDxf = odDbReadFile(OdString(win::utf8ToUtf16((dir / "surfaces.dxf").string())), strict);
  ASSERT_FALSE(fromDxf.isNull());
  EXPECT_EQ(summary(fromDxf), want);
  fromDxf.release();
  db.release();
  odUninitialize();

  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string read = "/usr/bin/python3 -c \"import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); "
                             "a = d.audit(); m = d.modelspace().query('POLYLINE')[0]; "
                             "print(len(a.errors), len(a.fixes), m.get_mode(), m.dxf.m_count, m.dxf.n_count)\" '" +
                             (dir / "surfaces.dxf").string() + "' > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(read.c_str()), 0);
    std::ifstream in(dir / "ezdxf.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0 0 AcDbPolygonMesh 2 7");
  }
  fs::remove_all(dir);
}

// SOLIDEDIT end to end on a box from 0 to 10: its top face extruded by 5 and moved up 2 (picked from
// above), its four sides tapered 5 degrees inwards from the bottom, a further extrusion undone, the box
// shelled 1 thick over every face and checked, a bottom edge copied 10 along x; saved as a drawing and
// as DXF and read back strictly.
TEST(SolidCommandsOrva, SolideditSavedAndReadBackStrictly) {
  const fs::path dir = fs::temp_directory_path() / ("orva-solidedit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "BOX\n0,0\n10,10\n10\n"
                                    "SOLIDEDIT\n_Face\n"
                                    "_Extrude\n5,5\n\n5\n\n"
                                    "_Move\n5,5\n\n0,0,0\n0,0,2\n"
                                    "_Taper\n5,5\n_ALL\n_Remove\n5,5\n\n0,0,0\n0,0,1\n5\n"
                                    "_Extrude\n5,5\n\n3\n\n_Undo\n\n"
                                    "_Body\n_Shell\n#last\n\n1\n_Check\n#last\n\n"
                                    "_Edge\n_Copy\n10.05,5\n\n0,0\n10,0\n\n\n"
                                    "SAVE\n" << (dir / "edited.dwg").string() << "\n"
                                    "DXFOUT\n" << (dir / "edited.dxf").string() << "\n";
  const auto log = [&] { return outputOf(dir); };
  ASSERT_EQ(runOrva(dir), 0) << log();

  // The tapered box 17 high, and inside it the same shape 1 in from every face.
  const double t = std::tan(5 * M_PI / 180), slant = 1 / std::cos(5 * M_PI / 180);
  const auto frustum = [](double h, double a, double b) { return h / 3 * (a * a + b * b + a * b); };
  const double outer = frustum(17, 10, 10 - 34 * t);
  const double inner = frustum(15, 10 - 2 * t - 2 * slant, 10 - 32 * t - 2 * slant);

  odInitialize(nullptr);
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (const char* name : {"edited.dwg", "edited.dxf"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / name).string())), strict);
    ASSERT_FALSE(db.isNull()) << log();
    std::vector<OdDb3dSolidPtr> solids;
    std::vector<OdDbEntityPtr> lines;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = OdDbEntity::cast(it->objectId().safeOpenObject());
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(e); !s.isNull()) solids.push_back(s);
      else lines.push_back(e);
    }
    ASSERT_EQ(solids.size(), 1u) << log();
    double v = 0;
    ASSERT_EQ(solids[0]->getVolume(v), eOk);
    EXPECT_NEAR(v, outer - inner, 1e-6) << log();
    // The shell's faces keep no colour; the edge copy is a line 10 along x.
    OdArray<OdDbSubentId> faces;
    solids[0]->getSubentIds(OdDb::kFaceSubentType, faces);
    EXPECT_EQ(faces.size(), 12u);
    for (const OdDbSubentId& f : faces) {
      OdCmColor c;
      solids[0]->getSubentColor(f, c);
      EXPECT_TRUE(c.isByLayer());
    }
    ASSERT_EQ(lines.size(), 1u);
    OdGeExtents3d ext;
    ASSERT_EQ(lines[0]->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.minPoint().x, 20, 1e-9);
    EXPECT_NEAR(ext.maxPoint().z, 0, 1e-9);
    EXPECT_NE(log().find("This object is a valid solid."), std::string::npos);
  }
  odUninitialize();
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -c \"import sys, ezdxf; a = ezdxf.readfile(sys.argv[1]).audit(); "
                              "print(len(a.errors))\" '" + (dir / "edited.dxf").string() + "' > '" +
                              (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0);
    std::ifstream in(dir / "ezdxf.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0");
  }
  fs::remove_all(dir);
}

// SOLIDEDIT turns the top face of a box from 0 to 10 by 10 degrees about its edge at y = 0: the box grows
// a wedge. Saved as a drawing and as DXF, read back strictly; ezdxf audits the DXF and reads the solid's
// six faces and its raised edge.
TEST(SolidCommandsOrva, SolideditRotationSavedAndReadBackStrictly) {
  const fs::path dir = fs::temp_directory_path() / ("orva-solidedit-rotate-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "BOX\n0,0\n10,10\n10\n"
                                    "SOLIDEDIT\n_Face\n"
                                    "_Rotate\n5,5\n\n0,0,10\n1,0,10\n10\n"
                                    "\n\n"
                                    "SAVE\n" << (dir / "turned.dwg").string() << "\n"
                                    "DXFOUT\n" << (dir / "turned.dxf").string() << "\n";
  const auto log = [&] { return outputOf(dir); };
  ASSERT_EQ(runOrva(dir), 0) << log();

  const double rise = 10 * std::tan(10 * M_PI / 180);
  odInitialize(nullptr);
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (const char* name : {"turned.dwg", "turned.dxf"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / name).string())), strict);
    ASSERT_FALSE(db.isNull()) << log();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = space->newIterator();
    ASSERT_FALSE(it->done());
    OdDb3dSolidPtr solid = OdDb3dSolid::cast(it->objectId().safeOpenObject());
    ASSERT_FALSE(solid.isNull());
    double v = 0;
    ASSERT_EQ(solid->getVolume(v), eOk);
    EXPECT_NEAR(v, 1000 + 10 * 10 * rise / 2, 1e-6) << log();
    OdGeExtents3d ext;
    ASSERT_EQ(solid->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.maxPoint().z, 10 + rise, 1e-6);
    OdArray<OdDbSubentId> faces;
    solid->getSubentIds(OdDb::kFaceSubentType, faces);
    EXPECT_EQ(faces.size(), 6u);
  }
  odUninitialize();
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string read = "/usr/bin/python3 -c \"import sys, ezdxf; from ezdxf.acis import api; "
                             "d = ezdxf.readfile(sys.argv[1]); s = d.modelspace().query('3DSOLID')[0]; "
                             "b = api.load_dxf(s); m = api.mesh_from_body(b[0])[0]; "
                             "print(len(d.audit().errors), len(b), sum(len(sh.faces()) for l in b[0].lumps() "
                             "for sh in l.shells()), '%.6f' % max(v.z for v in m.vertices))\" '" +
                             (dir / "turned.dxf").string() + "' > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(read.c_str()), 0);
    std::ifstream in(dir / "ezdxf.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0 1 6 11.763270");  // 10 + 10 tan 10
  }
  fs::remove_all(dir);
}
