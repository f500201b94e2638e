// Orva.exe end to end: the primitives made from a script with drag lines, saved, and read back in strict
// mode with their classes, volumes, extents and colours; a picture of the plan.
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
#include "DbFile.h"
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
