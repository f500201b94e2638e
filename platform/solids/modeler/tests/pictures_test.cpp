// The drawing's bodies as the kit's solids and regions, pictured by the host (PNGOUT) into the build's
// test folder: a box, a cylinder, a sphere, an elliptic cone (a spline side), a torus, a placed box with
// coloured faces, a half-disc region.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbRegion.h"
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace fs = std::filesystem;

// Builds six solids and one region with the modeler, stores them in a new drawing, and has the
// host program open that drawing and export a picture of it. The bodies collect in solids, whose
// order counts: the placed box has to be last, because the colouring step takes it from the back.
// Drawing, script and log are each written out before the host starts. The host's exit status, its
// printed entity count and the picture's size decide the result.
TEST_F(ModelerTest, DrawnBodiesPicturedByTheHost) {
  std::vector<ENTITY*> solids;
  // Made first, kept after (the body comes back through e).
  auto keep = [&](int32_t ok, ENTITY*& e) {
    EXPECT_EQ(1, ok);
    if (e) solids.push_back(e);
  };
  ENTITY* e = nullptr;
  {
    const int32_t ok = m->createBox(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3), nullptr, 3, e);
    keep(ok, e);
  }
  // Cleared before each build because keep stores any non-null e: a failed call that left e alone
  // would add the previous body again, and the loop below would delete it twice.
  e = nullptr;
  {
    const int32_t ok = m->createCylinder(OdGePoint3d(6, 0, 0), 2, OdGePoint3d(6, 0, 5), nullptr, 5, e);
    keep(ok, e);
  }
  e = nullptr;
  {
    const int32_t ok = m->createSphere(SPAposition(14, 0, 3), 3, nullptr, 1, e);
    keep(ok, e);
  }
  e = nullptr;
  {
    const int32_t ok = m->createEllipticCone(SPAposition(0, 12, 0), SPAvector(4, 0, 0), 0.5, OdGePoint3d(0, 12, 6), nullptr, 4, e);
    keep(ok, e);
  }
  e = nullptr;
  {
    const int32_t ok = m->createTorus(SPAposition(14, 12, 1), 5, 1, nullptr, 6, e);
    keep(ok, e);
  }
  // The right factor acts first: a turn of 30 degrees about z through the origin, then the shift.
  // Corner (3, 0, 0) lands at about (28.6, 1.5, 0).
  OdGeMatrix3d place = OdGeMatrix3d::translation(OdGeVector3d(26, 0, 0)) *
                       OdGeMatrix3d::rotation(M_PI / 6, OdGeVector3d::kZAxis);
  e = nullptr;
  {
    const int32_t ok = m->createBox(SPAposition(0, 0, 0), OdGePoint3d(3, 2, 2), &place, 256, e);
    keep(ok, e);
  }
  // Stops here if a build gave no body, so that back() below is certain to be the placed box.
  ASSERT_EQ(6u, solids.size());
  // The placed box's faces coloured 1 and 5 by turns.
  {
    MdSubentRefArray faces;
    ASSERT_EQ(1, m->getFaces(static_cast<BODY*>(solids.back()), faces));
    for (unsigned i = 0; i < faces.size(); ++i) {
      MdSubentRefArray one;
      one.append(faces[i]);
      EXPECT_EQ(1, m->setFaceColor(nullptr, one, i % 2 ? 5 : 1));
      // The refs from getFaces belong to the caller; one only borrows the pointer, so it is freed
      // after the colour is set.
      delete faces[i];
    }
  }
  // A half disc: a half circle (sweep pi) closed by its diameter.
  OdArray<MdCurvePtr> edges;
  // From angle 0 to pi about (30, 12) with radius 3, the arc runs from (33, 12) to (27, 12); the
  // segment leads back from there, closing the outline.
  edges.append(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(30, 12, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 3, 0, M_PI)));
  edges.append(MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(27, 12, 0), OdGePoint3d(33, 12, 0))));
  MdBodyArray regions;
  std::list<MdCurvePtr> used;
  ASSERT_EQ(1, m->createRegions(edges, 2, regions, used, OdRxObjectPtrArray()));
  ASSERT_EQ(1u, regions.size());

  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    // Held open only within this block, so model space and the new entities are closed again
    // before the drawing is saved.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (ENTITY* s : solids) {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      ASSERT_EQ(eOk, solid->setBody(s));
      ms->appendOdDbEntity(solid);
      m->deleteEntity(s);  // the solid took a copy
    }
    OdDbRegionPtr region = OdDbRegion::createObject();
    ASSERT_EQ(eOk, region->setBody(regions[0]));
    ms->appendOdDbEntity(region);
    ENTITY* r = regions[0];
    m->deleteEntity(r);
  }
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  const fs::path out = fs::path(ORVA_BIN_DIR).parent_path() / "tests/modeler";
  fs::create_directories(out);
  {
    // The block closes the stream, which flushes the last bytes before the host reads the file.
    std::ofstream f(out / "modeler-drawing.dwg", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  }
  const fs::path picture = out / "modeler-drawing.png";
  // A picture left by an earlier run would satisfy the existence check below.
  fs::remove(picture);
  // The process id keeps the script, registry and log of parallel runs apart.
  fs::path dir = fs::temp_directory_path() / ("modeler_pictures_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "OPEN\n" << (out / "modeler-drawing.dwg").string() << "\nPNGOUT\n"
                                 << picture.string() << "\n\n\nQUIT\n";
  // timeout ends a host that hangs after 120 seconds and returns a nonzero status, so the check
  // below fails instead of blocking. Both output streams go to out.txt.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(0, std::system(command.c_str()));
  std::ifstream said(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  // Seven is the six solids plus the region.
  EXPECT_NE(std::string::npos, output.find("7 entities drawn, 0 skipped")) << output;
  ASSERT_TRUE(fs::exists(picture)) << output;
  EXPECT_GT(fs::file_size(picture), 1000u);
  // Reached only when the picture exists; a failed assertion above leaves the script and log on
  // disk.
  fs::remove_all(dir);
}
