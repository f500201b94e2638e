// MeshCommands.orx in the host: the command table and module object, the dispatcher, and every mesh
// command driven by scripted answers and drag samples, checked vertex by vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCommandContext.h"
#include "DbPolygonMesh.h"
#include "DbResBuf.h"
#include "HostScript.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const std::u16string kModulePath = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/MeshCommands.orx");

class MeshCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::scriptClear();
    ovhost::Options o;
    o.nologo = true;
    o.modules = {kModulePath};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    ovhost::clearOutput();
  }
  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
  }

  OdDbDatabase* db() {
    OdDbDatabase* d = nullptr;
    if (OvApDocument* doc = curDoc()) d = doc->database();
    return d;
  }
  std::vector<OdDbPolygonMeshPtr> meshes() {
    std::vector<OdDbPolygonMeshPtr> out;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbPolygonMeshPtr m = OdDbPolygonMesh::cast(it->objectId().safeOpenObject()); !m.isNull()) out.push_back(m);
    return out;
  }
  OdDbPolygonMeshPtr last() {
    auto all = meshes();
    return all.empty() ? OdDbPolygonMeshPtr() : all.back();
  }
  // Runs the command with its answers; the number of meshes it added.
  size_t run(const std::u16string& command, const std::u16string& answers, bool succeeds = true) {
    const size_t before = meshes().size();
    ovhost::scriptAppend(answers);
    EXPECT_EQ(ovhost::runCommand(command), succeeds) << out();
    return meshes().size() - before;
  }
  std::string out() { return win::utf16ToUtf8(ovhost::output()); }
  bool said(const char* text) { return out().find(text) != std::string::npos; }
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y) {
    OdGeMatrix3d m;
    m.setCoordSystem(origin, x, y, x.crossProduct(y));
    ASSERT_TRUE(ovedSetCurrentUCS(m));
  }
};

void expectPoint(const OdGePoint3d& got, const OdGePoint3d& want, const std::string& what, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

void expectShape(const OdDbPolygonMesh* mesh, int m, int n, bool mClosed, bool nClosed) {
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mSize(), m);
  EXPECT_EQ(mesh->nSize(), n);
  EXPECT_EQ(mesh->isMClosed(), mClosed);
  EXPECT_EQ(mesh->isNClosed(), nClosed);
  EXPECT_EQ(int(mesh->positions().size()), m * n);
}

}  // namespace

// ---- the module

TEST_F(MeshCommandsTest, TableInOrderAllBasic3dFlagsZeroNotUndefinable) {
  const char16_t* built[] = {u"3D",      u"AI_SPHERE", u"AI_BOX", u"AI_TORUS", u"AI_DISH", u"AI_CYLINDER",
                             u"AI_CONE", u"AI_DOME",   u"-MESH",  u"MESH"};
  std::vector<OdEdCommandPtr> listed;
  for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(u"ORVA_COMMAND_BASIC3D"); !it->done(); it->next())
    listed.push_back(OdEdCommand::cast(it->object()));
  ASSERT_EQ(listed.size(), std::size(built));
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i]->localName(), OdString(built[i])) << i;
    EXPECT_EQ(listed[i]->globalName(), OdString(u"_") + OdString(built[i])) << i;
    EXPECT_EQ(listed[i]->groupName(), OdString(u"ORVA_COMMAND_BASIC3D"));
    EXPECT_EQ(listed[i]->flags(), 0);
    EXPECT_EQ(listed[i]->module(), nullptr);
    try {
      listed[i]->undefine(true);
      ADD_FAILURE() << "undefine went through";
    } catch (const OdError& e) {
      EXPECT_EQ(int(e.code()), 3);
    }
  }
}

TEST_F(MeshCommandsTest, ModuleObjectOnceAndUninitRemovesTheGroupAndRefuses48ButSphere) {
  HMODULE module = GetModuleHandleW(u"MeshCommands.orx");
  ASSERT_NE(module, nullptr);
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(GetProcAddress(module, "odrxCreateModuleObject"));
  auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(GetProcAddress(module, "odrxGetAPIVersion"));
  ASSERT_TRUE(create && version);
  HMODULE a = module, b = module;
  OdRxModule* object = create(a);
  EXPECT_EQ(object, create(b));
  OdInt32 v[4] = {0, 0, 0, 0};
  version(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));

  std::vector<OdEdCommandPtr> held;
  for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(u"ORVA_COMMAND_BASIC3D"); !it->done(); it->next())
    held.push_back(OdEdCommand::cast(it->object()));
  object->uninitApp();
  EXPECT_TRUE(odedRegCmds()->newGroupIterator(u"ORVA_COMMAND_BASIC3D")->done());
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
  for (const OdEdCommandPtr& command : held) {
    if (command->globalName() == OdString(u"_AI_SPHERE")) {
      // The sphere starts without the test: its first prompt, which the empty script cancels.
      EXPECT_NO_THROW(command->execute(context.get()));
      continue;
    }
    try {
      command->execute(context.get());
      ADD_FAILURE() << win::utf16ToUtf8(command->globalName().c_str()) << " ran without its library";
    } catch (const OdError& e) {
      EXPECT_EQ(int(e.code()), 48);
    }
  }
  object->initApp();
}

// ---- 3D

TEST_F(MeshCommandsTest, DispatcherRunsTheShapeOfEitherKeywordForm) {
  // The cylinder through each spelling: centre, radius 1, height 2, 4 divisions.
  for (const char16_t* word : {u"cyLinder", u"Cylinder", u"CYLINDER"}) {
    ASSERT_EQ(run(u"3D", std::u16string(word) + u"\n0,0\n1\n2\n4\n"), 1u) << win::utf16ToUtf8(word) << out();
    expectShape(last(), 2, 4, false, true);
  }
  ASSERT_EQ(run(u"3D", u"DIsh\n0,0\n2\n4\n2\n"), 1u) << out();
  expectShape(last(), 4, 3, true, false);
  // Mesh runs -MESH: four corners and two division counts.
  ASSERT_EQ(run(u"3D", u"Mesh\n0,0\n3,0\n3,3\n0,3\n2\n2\n"), 1u) << out();
  expectShape(last(), 2, 2, false, false);
  // A cancel inside the nested command (its OdEdCancel at a count) ends 3D quietly, and the next runs.
  ovhost::clearOutput();
  EXPECT_EQ(run(u"3D", u"Mesh\n0,0\n3,0\n3,3\n0,3\n^C\n"), 0u);
  EXPECT_EQ(run(u"3D", u"Box\n0,0\n1\n1\n1\n0\n"), 1u) << out();
}

// ---- MESH

TEST_F(MeshCommandsTest, MeshSizesPromptOrderAndCancel) {
  ovhost::clearOutput();
  ASSERT_EQ(run(u"MESH", u"1\n2\n257\n3\n0,0\n1,0\n2,0\n0,1\n1,1\n2,1,5\n"), 1u) << out();
  expectShape(last(), 2, 3, false, false);
  // 1 and 257 are refused, each once.
  const std::string text = out();
  size_t refusals = 0;
  for (size_t at = 0; (at = text.find("The mesh size can be any integer between 2 and 256.", at)) != std::string::npos; ++at)
    ++refusals;
  EXPECT_EQ(refusals, 2u);
  const char* order[] = {"Vertex (1, 1)", "Vertex (1, 2)", "Vertex (1, 3)", "Vertex (2, 1)", "Vertex (2, 2)", "Vertex (2, 3)"};
  size_t at = 0;
  for (const char* prompt : order) {
    at = text.find(prompt, at);
    ASSERT_NE(at, std::string::npos) << prompt;
  }
  expectPoint(last()->positions()[5], OdGePoint3d(2, 1, 5), "last vertex");
  // 256 is taken (the first vertex then cancelled): cancelling leaves nothing.
  EXPECT_EQ(run(u"MESH", u"256\n2\n^C\n"), 0u);
  EXPECT_EQ(run(u"MESH", u"2\n3\n0,0\n1,0\n2,0\n0,1\n1,1\n^C\n"), 0u);
}

TEST_F(MeshCommandsTest, MeshVerticesTypedInARotatedUcsLandInTheWorld) {
  // UCS: origin (10, 0, 0), X along world Y, Y along world -X.
  setUcs(OdGePoint3d(10, 0, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
  ASSERT_EQ(run(u"MESH", u"2\n2\n0,0\n1,0\n0,1\n1,1,2\n"), 1u) << out();
  const OdGePoint3dArray p = last()->positions();
  expectPoint(p[0], OdGePoint3d(10, 0, 0), "origin");
  expectPoint(p[1], OdGePoint3d(10, 1, 0), "UCS x");
  expectPoint(p[2], OdGePoint3d(9, 0, 0), "UCS y");
  expectPoint(p[3], OdGePoint3d(9, 1, 2), "UCS z");
}

// ---- -MESH and the commit sequence

TEST_F(MeshCommandsTest, FourCornerMeshOrderTwistAndSize) {
  ASSERT_EQ(run(u"-MESH", u"0,0\n4,0\ndrag 4,3\n4,3\n0,3\n2\n2\n"), 1u) << out();
  OdGePoint3dArray p = last()->positions();
  // Row 0: P0, P1; row 1: P3, P2.
  const OdGePoint3d want[] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}};
  for (int i = 0; i < 4; ++i) expectPoint(p[i], want[i], "vertex " + std::to_string(i));
  // The counts: 1, 257 and Enter refused.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-MESH", u"0,0\n2,0\n2,2\n0,2\n1\n257\n\n3\n256\n"), 1u) << out();
  expectShape(last(), 3, 256, false, false);
  EXPECT_TRUE(said("The mesh size can be any integer between 2 and 256."));
  // Corners off one plane: every vertex lies on the line between the matching points of the two sides.
  // The corner points of the outline keep the ELEVATION; so here the twist is in x and y.
  ASSERT_EQ(run(u"-MESH", u"0,0\n4,0\n6,5\n0,3\n3\n5\n"), 1u) << out();
  p = last()->positions();
  const OdGePoint3d P0(0, 0, 0), P1(4, 0, 0), P2(6, 5, 0), P3(0, 3, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) {
      const OdGePoint3d a = P0 + (P3 - P0) * (i / 2.0), b = P1 + (P2 - P1) * (i / 2.0);
      expectPoint(p[i * 5 + j], a + (b - a) * (j / 4.0), "cell", 1e-9);
    }
  // The largest mesh, and the view bracket put back and redrawn.
  const auto before = ovhost::viewRequests();
  ASSERT_EQ(run(u"-MESH", u"0,0\n1,0\n1,1\n0,1\n256\n256\n"), 1u);
  EXPECT_EQ(last()->positions().size(), 65536u);
  IOrvaViewInternal* view = getOrvaInterfaces()->getViewInternalInterface();
  EXPECT_TRUE(view->displayEnabled());
  EXPECT_EQ(ovhost::viewRequests().displayOffs, before.displayOffs + 1);
  EXPECT_EQ(ovhost::viewRequests().redraws, before.redraws + 1);
  // Abandoned at a corner: an invalid input, no mesh, and the view untouched.
  EXPECT_EQ(run(u"-MESH", u"0,0\n^C\n", false), 0u);
  EXPECT_EQ(ovhost::viewRequests().displayOffs, before.displayOffs + 1);
}

// ---- AI_BOX

TEST_F(MeshCommandsTest, BoxCubeFlatRefusedRepeatedAndTurned) {
  // Cube: no height prompt, 10 all round; a closed 2 x 4 mesh, bottom ring then top ring.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_BOX", u"\n1,2\n\n10\nCube\n\n"), 1u) << out();
  EXPECT_FALSE(said("Specify height of box"));
  expectShape(last(), 2, 4, true, true);
  OdGePoint3dArray p = last()->positions();
  const OdGePoint3d cube[] = {{1, 2, 0}, {1, 12, 0}, {11, 12, 0}, {11, 2, 0}, {1, 2, 10}, {1, 12, 10}, {11, 12, 10}, {11, 2, 10}};
  for (int i = 0; i < 8; ++i) expectPoint(p[i], cube[i], "corner " + std::to_string(i));
  // Height 0: flat and closed; -1: nothing.
  ASSERT_EQ(run(u"AI_BOX", u"0,0\n2\n3\n0\n0\n"), 1u);
  p = last()->positions();
  for (int i = 0; i < 4; ++i) expectPoint(p[i + 4], p[i], "flat");
  EXPECT_EQ(run(u"AI_BOX", u"0,0\n2\n3\n-1\n"), 0u);
  // Turned by 90 degrees about the corner.
  ASSERT_EQ(run(u"AI_BOX", u"5,5,1\n4\n2\n3\ndrag 45\n90\n"), 1u) << out();
  p = last()->positions();
  expectPoint(p[0], OdGePoint3d(5, 5, 1), "corner stays");
  expectPoint(p[3], OdGePoint3d(5, 9, 1), "length along Y");
  expectPoint(p[1], OdGePoint3d(3, 5, 1), "width along -X");
  expectPoint(p[7], OdGePoint3d(5, 9, 4), "raised");
}

TEST_F(MeshCommandsTest, BoxInARotatedUcsLiesInItsPlane) {
  // UCS: origin (0, 0, 5), X along world Y, Y along world Z: its plane is upright.
  setUcs(OdGePoint3d(0, 0, 5), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  ASSERT_EQ(run(u"AI_BOX", u"0,0,1\n2\n3\n4\n\n"), 1u) << out();
  const OdGePoint3dArray p = last()->positions();
  // UCS (x, y, z) is world (z, x, y + 5).
  expectPoint(p[0], OdGePoint3d(1, 0, 5), "corner");
  expectPoint(p[3], OdGePoint3d(1, 2, 5), "length");
  expectPoint(p[1], OdGePoint3d(1, 0, 8), "width");
  expectPoint(p[4], OdGePoint3d(5, 0, 5), "height");
}
