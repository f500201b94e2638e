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
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "OdaKit.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {
// The expected grid of one polygon mesh: m rows of n vertices, stored row after row, so vertex (i,
// j) counted from 0 is at i * n + j. A closed direction joins its last vertex to its first without
// storing that vertex twice.
struct Shape {
  int m, n;
  bool mClosed, nClosed;
};

// The meshes of one kind in the file's model space (the curves they were made from passed over); the
// database stays held in `db`.
template <class Mesh>
std::vector<OdSmartPtr<Mesh>> readMeshes(const fs::path& file, OdDbDatabasePtr& db) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  // The file is read only while `db` is null. A second call with the same `db` walks the database
  // already held, whatever `file` says, which is how the polyface meshes are collected later.
  if (db.isNull()) db = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
  std::vector<OdSmartPtr<Mesh>> out;
  // A read that gives no database ends as an empty list, and the size checks of the test then
  // fail.
  if (db.isNull()) return out;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().safeOpenObject();
    if (object->isKindOf(Mesh::desc())) out.push_back(Mesh::cast(object));
  }
  return out;
}

// The expected size of one pyramid, with each four-sided face split into two triangles. An apex
// gives 4 + 1 vertices and 2 + 4 faces; a ridge 4 + 2 vertices and 2 + 2 + 2 * 2 faces; a flat top
// 4 + 4 vertices and 6 * 2 faces.
struct Faces {
  int vertices, faces;
};
}  // namespace

// The script is written first, a separate process runs it, and this process then reads the two
// saved files. The DWG is compared with the expected sizes and the DXF with both, so a loss in
// either format shows. Meshes are matched by drawing order alone: a command added to the script or
// moved in it shifts the indices used below, including those in the Python text.
TEST(MeshCommandsOrva, EveryCommandSavedReadBackStrictlyAndAsDxf) {
  // The process id keeps test processes running at the same time apart; the removal below clears
  // what an earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("orva-meshes-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the program opens it. An empty line answers a prompt with Enter.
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
                                    // The pyramids: an apex, a ridge and a top; a wedge.
                                    "3D\nPyramid\n0,20\n10,20\n10,30\n0,30\n5,25,8\n"
                                    "3D\nPyramid\n15,20\n25,20\n25,30\n15,30\nRidge\n17,25,6\n23,25,6\n"
                                    "3D\nPyramid\n30,20\n40,20\n40,30\n30,30\nTop\n32,22,5\n38,22,5\n38,28,5\n32,28,5\n"
                                    "3D\nWedge\n45,20\n4\n2\n3\n0\n"
                                    // Curves to make meshes from, each picked by a crossing window that meets it
                                    // alone, or as the last entity at a pick point.
                                    "SETVAR\nSURFTAB1\n4\nSETVAR\nSURFTAB2\n3\n"
                                    "LINE\n0,40\n10,40\n\nLINE\n10,40\n10,50\n\nLINE\n10,50\n0,50\n\n"
                                    "LINE\n0,50\n0,40\n\n"
                                    "AI_EDGESURF\nC 4,39.5 6,40.5\nC 9.5,44 10.5,46\nC 4,49.5 6,50.5\nC -0.5,44 0.5,46\n"
                                    "LINE\n62,40\n62,45\n\nAI_REVOLVE\nC 61.5,42 62.5,43\n\n60,40\n60,45\n\n"
                                    "CIRCLE\n75,45\n1\nLINE\n70,40\n80,40\n\n"
                                    "AI_REVSURF\nC 75.9,44.9 76.1,45.1\n#last 71,40\n\n\n"
                                    "LINE\n0,60\n6,60\n\nLINE\n0,63\n6,63\n\n"
                                    "AI_RULESURF\nC 2,59.5 3,60.5\n#last 0.5,63\n"
                                    "CIRCLE\n20,62\n2\nLINE\n25,60,0\n25,60,4\n\n"
                                    "AI_TABSURF\nC 21.9,61.9 22.1,62.1\n#last\n"
                                    "SAVE\n" << (dir / "meshes.dwg").string() << "\n"
                                    "DXFOUT\n" << (dir / "meshes.dxf").string() << "\n"
                                    "PNGOUT\n" << (dir / "meshes.png").string() << "\n600\n200\n";
  // The change of directory lets run.scr and out.txt be plain relative names. A script that leaves
  // the program waiting is ended after 120 seconds, and the non-zero status of timeout fails the
  // check below.
  const std::string command = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld MeshCommands.orx /b run.scr > out.txt 2>&1";
  // Reads the file anew at each call, so it has to be called after the run; if the file can't be
  // opened the text is empty.
  const auto log = [&] {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(std::system(command.c_str()), 0) << log();
  EXPECT_TRUE(fs::exists(dir / "meshes.png"));
  EXPECT_EQ(log().find("PNGOUT skipped"), std::string::npos) << log();

  const Shape expected[] = {{2, 4, true, true},   {2, 8, false, true},  {2, 8, false, true},  {8, 5, true, false},
                            {8, 5, true, false},  {3, 4, false, false}, {16, 17, true, false}, {12, 8, true, true},
                            {2, 3, false, false}, {2, 4, false, true},
                            // wedge, edge surface, revolved line, revolved circle, ruled and tabulated
                            {2, 3, false, true},  {5, 4, false, false}, {4, 4, true, false},  {4, 3, true, true},
                            {2, 5, false, false}, {2, 4, false, true}};
  odInitialize(nullptr);
  OdDbDatabasePtr dwgDb, dxfDb;
  std::vector<OdDbPolygonMeshPtr> dwg = readMeshes<OdDbPolygonMesh>(dir / "meshes.dwg", dwgDb);
  std::vector<OdDbPolygonMeshPtr> dxf = readMeshes<OdDbPolygonMesh>(dir / "meshes.dxf", dxfDb);
  // Fatal, because the loop below indexes both lists by the same i.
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
    // Equal lengths must be certain before b is indexed by a's count.
    ASSERT_EQ(a.size(), b.size()) << i;
    for (unsigned k = 0; k < a.size(); ++k) EXPECT_TRUE(a[k].isEqualTo(b[k], OdGeTol(1e-9))) << i << " " << k;
  }
  // MESH's vertex (2, 2) and AI_CONE's apex ring; the wedge's height, the ruled rows from their picks, the
  // tabulated copy 4 up.
  EXPECT_TRUE(dwg[8]->positions()[4].isEqualTo(OdGePoint3d(81, 1, 1)));
  // Four vertices to a ring, so index 4 starts the top ring: centre x 90 plus top radius 1, at
  // height 3.
  EXPECT_TRUE(dwg[9]->positions()[4].isEqualTo(OdGePoint3d(91, 0, 3)));
  EXPECT_TRUE(dwg[10]->positions()[1].isEqualTo(OdGePoint3d(45, 20, 3)));
  // Index 5 starts the second row of the 2 x 5 mesh, at the end of the upper line nearer to the
  // pick at 0.5,63.
  EXPECT_TRUE(dwg[14]->positions()[5].isEqualTo(OdGePoint3d(0, 63, 0)));
  // Index 4 is the first vertex of the second row of four; the direction line from 25,60,0 to
  // 25,60,4 gives the offset.
  EXPECT_TRUE(dwg[15]->positions()[4].isEqualTo(dwg[15]->positions()[0] + OdGeVector3d(0, 0, 4)));

  // The pyramids as polyface meshes: vertices, faces and the hidden diagonals as they were filed.
  const Faces pyramids[] = {{5, 6}, {6, 8}, {8, 12}};
  // Both databases are already set, so nothing is read again here.
  const std::vector<OdDbPolyFaceMeshPtr> faceDwg = readMeshes<OdDbPolyFaceMesh>(dir / "meshes.dwg", dwgDb),
                                         faceDxf = readMeshes<OdDbPolyFaceMesh>(dir / "meshes.dxf", dxfDb);
  ASSERT_EQ(faceDwg.size(), std::size(pyramids));
  ASSERT_EQ(faceDxf.size(), std::size(pyramids));
  for (size_t i = 0; i < faceDwg.size(); ++i) {
    OdGePoint3dArray a, b;
    OdArray<OdInt16> ca, cb;
    faceDwg[i]->getShape(a, ca);
    faceDxf[i]->getShape(b, cb);
    EXPECT_EQ(int(a.size()), pyramids[i].vertices) << i;
    // Each face takes four entries in the corner list; a triangle fills the fourth with 0.
    EXPECT_EQ(int(ca.size()), pyramids[i].faces * 4) << i;
    ASSERT_EQ(a.size(), b.size()) << i;
    for (unsigned k = 0; k < a.size(); ++k) EXPECT_TRUE(a[k].isEqualTo(b[k], OdGeTol(1e-9))) << i << " " << k;
    // Compared exactly, signs included, since a sign carries the visibility of an edge.
    EXPECT_EQ(std::vector<OdInt16>(ca.begin(), ca.end()), std::vector<OdInt16>(cb.begin(), cb.end())) << i;
  }
  OdGePoint3dArray frustum;
  OdArray<OdInt16> corners;
  faceDwg[2]->getShape(frustum, corners);
  // Corner numbers count from 1, and a negative one hides the edge that starts there. The base
  // 1-2-3-4 becomes triangles 1, 2, 3 and 3, 4, 1; the minus on 3 in the first and on 1 in the
  // second hide their shared diagonal.
  EXPECT_EQ((std::vector<OdInt16>(corners.begin(), corners.begin() + 8)), (std::vector<OdInt16>{1, 2, -3, 0, 3, 4, -1, 0}));
  // Index 4 counts from 0, so this is vertex 5, the first corner of the top.
  EXPECT_TRUE(frustum[4].isEqualTo(OdGePoint3d(32, 22, 5)));
  dwg.clear();
  dxf.clear();
  dwgDb.release();
  dxfDb.release();
  odUninitialize();

  // The import is tried first: without this Python or the package the block is skipped and the
  // test can still pass.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // Here the pyramids are in the same list as the other meshes, as all are POLYLINE entities.
    // They take indices 10 to 12, so the flat-topped one is m[12], and the edge surface, index 11
    // in the lists above, is m[14]. A failed assert ends Python with a non-zero status.
    const std::string py =
        "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + (dir / "meshes.dxf").string() +
        "'); a = d.audit(); assert not a.has_errors, a.errors; m = list(d.modelspace().query('POLYLINE')); "
        "s, t = m[6], m[7]; assert s.is_poly_face_mesh is False and s.is_polygon_mesh; "
        "assert (s.dxf.m_count, s.dxf.n_count) == (16, 17), (s.dxf.m_count, s.dxf.n_count); "
        "assert s.is_m_closed and not s.is_n_closed; assert t.is_m_closed and t.is_n_closed; "
        "f = m[12]; assert f.is_poly_face_mesh; "
        "v = [x for x in f.vertices if x.is_poly_face_mesh_vertex]; r = [x for x in f.vertices if x.is_face_record]; "
        "assert (len(v), len(r)) == (8, 12), (len(v), len(r)); "
        "n = [(x.dxf.vtx0, x.dxf.vtx1, x.dxf.vtx2) for x in r]; assert n[0] == (1, 2, -3) and n[11] == (5, 8, -4), n; "
        "e = m[14]; assert e.is_polygon_mesh and (e.dxf.m_count, e.dxf.n_count) == (5, 4); print(len(m))\"";
    EXPECT_EQ(std::system(py.c_str()), 0);
  }
  // Reached only when no fatal check has failed; otherwise the script, the log and the drawings
  // stay in the directory.
  fs::remove_all(dir);
}
