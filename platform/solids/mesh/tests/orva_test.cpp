// Orva.exe end to end: meshes of every command made from a script, saved as a drawing and as DXF, read
// back in strict mode vertex by vertex, checked by ezdxf where it is installed, and a picture of the plan.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbPolygonMesh.h"
#include "OdaKit.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {
struct Shape {
  int m, n;
  bool mClosed, nClosed;
};

// The meshes of the file's model space; the database stays held in `db`.
std::vector<OdDbPolygonMeshPtr> readMeshes(const fs::path& file, OdDbDatabasePtr& db) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  db = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
  std::vector<OdDbPolygonMeshPtr> out;
  if (db.isNull()) return out;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    out.push_back(OdDbPolygonMesh::cast(it->objectId().safeOpenObject()));
  return out;
}
}  // namespace

TEST(MeshCommandsOrva, EveryCommandSavedReadBackStrictlyAndAsDxf) {
  const fs::path dir = fs::temp_directory_path() / ("orva-meshes-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "3D\nBox\n0,0\n4\n3\n2\n\n"
                                    "3D\nCone\n10,0\n2\n\n5\n8\n"
                                    "3D\ncyLinder\n20,0\n2\n5\n8\n"
                                    "3D\nDIsh\n30,0\n2\n8\n4\n"
                                    "3D\nDOme\n40,0\n2\n8\n4\n"
                                    "3D\nMesh\n50,0\n54,0\n54,4\n50,4\n3\n4\n"
                                    "3D\nSphere\n60,0\n2\n\n\n"
                                    "3D\nTorus\n70,0\n3\n1\n8\n12\n"
                                    "MESH\n2\n3\n80,0\n81,0\n82,0\n80,1\n81,1,1\n82,1\n"
                                    "AI_CONE\n90,0\n2\n1\n3\n4\n"
                                    "SAVE\n" << (dir / "meshes.dwg").string() << "\n"
                                    "DXFOUT\n" << (dir / "meshes.dxf").string() << "\n"
                                    "PNGOUT\n" << (dir / "meshes.png").string() << "\n600\n200\n";
  const std::string command = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld MeshCommands.orx /b run.scr > out.txt 2>&1";
  const auto log = [&] {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(std::system(command.c_str()), 0) << log();
  EXPECT_TRUE(fs::exists(dir / "meshes.png"));
  EXPECT_EQ(log().find("PNGOUT skipped"), std::string::npos) << log();

  const Shape expected[] = {{2, 4, true, true},  {2, 8, false, true},  {2, 8, false, true}, {8, 5, true, false},
                            {8, 5, true, false}, {3, 4, false, false}, {16, 17, true, false}, {12, 8, true, true},
                            {2, 3, false, false}, {2, 4, false, true}};
  odInitialize(nullptr);
  OdDbDatabasePtr dwgDb, dxfDb;
  std::vector<OdDbPolygonMeshPtr> dwg = readMeshes(dir / "meshes.dwg", dwgDb);
  std::vector<OdDbPolygonMeshPtr> dxf = readMeshes(dir / "meshes.dxf", dxfDb);
  ASSERT_EQ(dwg.size(), std::size(expected));
  ASSERT_EQ(dxf.size(), std::size(expected));
  for (size_t i = 0; i < dwg.size(); ++i) {
    for (const OdDbPolygonMeshPtr& mesh : {dwg[i], dxf[i]}) {
      ASSERT_FALSE(mesh.isNull()) << i;
      EXPECT_EQ(mesh->mSize(), expected[i].m) << i;
      EXPECT_EQ(mesh->nSize(), expected[i].n) << i;
      EXPECT_EQ(mesh->isMClosed(), expected[i].mClosed) << i;
      EXPECT_EQ(mesh->isNClosed(), expected[i].nClosed) << i;
    }
    const OdGePoint3dArray a = dwg[i]->positions(), b = dxf[i]->positions();
    ASSERT_EQ(a.size(), size_t(expected[i].m * expected[i].n)) << i;
    ASSERT_EQ(a.size(), b.size()) << i;
    for (unsigned k = 0; k < a.size(); ++k) EXPECT_TRUE(a[k].isEqualTo(b[k], OdGeTol(1e-9))) << i << " " << k;
  }
  // MESH's vertex (2, 2) and AI_CONE's apex ring.
  EXPECT_TRUE(dwg[8]->positions()[4].isEqualTo(OdGePoint3d(81, 1, 1)));
  EXPECT_TRUE(dwg[9]->positions()[4].isEqualTo(OdGePoint3d(91, 0, 3)));
  dwg.clear();
  dxf.clear();
  dwgDb.release();
  dxfDb.release();
  odUninitialize();

  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string py =
        "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + (dir / "meshes.dxf").string() +
        "'); a = d.audit(); assert not a.has_errors, a.errors; m = list(d.modelspace().query('POLYLINE')); "
        "s, t = m[6], m[7]; assert s.is_poly_face_mesh is False and s.is_polygon_mesh; "
        "assert (s.dxf.m_count, s.dxf.n_count) == (16, 17), (s.dxf.m_count, s.dxf.n_count); "
        "assert s.is_m_closed and not s.is_n_closed; assert t.is_m_closed and t.is_n_closed; print(len(m))\"";
    EXPECT_EQ(std::system(py.c_str()), 0);
  }
  fs::remove_all(dir);
}
