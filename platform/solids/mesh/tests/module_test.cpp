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
#include "OvDrag.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "OvViewState.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

#include "mesh_fixture.h"

// ---- the module

TEST_F(MeshCommandsTest, TableInOrderAllBasic3dFlagsZeroNotUndefinable) {
  const char16_t* built[] = {u"3D",      u"AI_SPHERE", u"AI_BOX",     u"AI_TORUS", u"AI_DISH", u"AI_CYLINDER",
                             u"AI_CONE", u"AI_WEDGE",  u"AI_PYRAMID", u"AI_DOME",  u"-MESH",  u"MESH",
                             u"AI_TABSURF", u"AI_REVSURF", u"AI_RULESURF", u"AI_REVOLVE", u"AI_EDGESURF"};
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
  const int offs = ovhost::viewDisplayOffs();
  ASSERT_EQ(run(u"-MESH", u"0,0\n1,0\n1,1\n0,1\n2\n2\n"), 1u);
  EXPECT_TRUE(ovedViewDisplayEnabled());
  EXPECT_EQ(ovhost::viewDisplayOffs(), offs + 1);
  EXPECT_EQ(ovhost::viewRequests().redraws, before.redraws + 2);
  // Abandoned at a corner: an invalid input, no mesh, and the view untouched.
  EXPECT_EQ(run(u"-MESH", u"0,0\n^C\n", false), 0u);
  EXPECT_EQ(ovhost::viewDisplayOffs(), offs + 1);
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

// ---- the cone mesh jig

TEST_F(MeshCommandsTest, RadiusJigDiameterHalvesAndRepeatsAreNoChange) {
  // The Diameter keyword: a dragged 10 and a typed 10 are a radius of 5; without it, 10.
  struct Case {
    const char16_t* answers;
    double radius;
  };
  for (const Case& c : {Case{u"0,0\nDiameter\ndrag 10,0\n10,0\n2\n4\n", 5.0}, Case{u"0,0\nD\n10\n2\n4\n", 5.0},
                        Case{u"0,0\n10\n2\n4\n", 10.0}}) {
    ASSERT_EQ(run(u"AI_CYLINDER", c.answers), 1u) << out();
    expectPoint(last()->positions()[0], OdGePoint3d(c.radius, 0, 0), win::utf16ToUtf8(c.answers));
  }
}

// ---- AI_CONE and AI_CYLINDER

TEST_F(MeshCommandsTest, RingsExactAtTheOriginAndOffIt) {
  ASSERT_EQ(run(u"AI_CYLINDER", u"0,0\n1\n-5\n4\n"), 1u) << out();
  OdGePoint3dArray p = last()->positions();
  const OdGePoint3d ring[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int k = 0; k < 4; ++k) {
    // Cleared to exactly 0 near the axes.
    EXPECT_EQ(p[k], ring[k]) << k;
    EXPECT_EQ(p[k + 4], ring[k] + OdGeVector3d(0, 0, -5)) << k;  // the top ring below the base
  }
  ASSERT_EQ(run(u"AI_CYLINDER", u"10,5\n1\n1\n4\n"), 1u);
  p = last()->positions();
  const OdGePoint3d off[] = {{11, 5, 0}, {10, 6, 0}, {9, 5, 0}, {10, 4, 0}};
  for (int k = 0; k < 4; ++k) expectPoint(p[k], off[k], "off " + std::to_string(k), 1e-12);
  // The cone: an empty top radius is an apex of coincident vertices; height -5 is height 5.
  for (const char16_t* height : {u"5", u"-5"}) {
    ASSERT_EQ(run(u"AI_CONE", std::u16string(u"0,0\n2\n\n") + height + u"\n6\n"), 1u) << out();
    expectShape(last(), 2, 6, false, true);
    p = last()->positions();
    for (int k = 6; k < 12; ++k) expectPoint(p[k], OdGePoint3d(0, 0, 5), "apex");
  }
}

TEST_F(MeshCommandsTest, DivisionCountRangesOfConeAndCylinder) {
  struct Case {
    const char16_t* command;
    const char16_t* counts;
    int n;
    const char* message;
  };
  const Case cases[] = {
      {u"AI_CONE", u"\n", 16, nullptr},
      {u"AI_CONE", u"1\n32768\n2\n", 2, "The valid range is 2 to 32767 divisions:"},
      {u"AI_CONE", u"32767\n", 32767, nullptr},
      {u"AI_CYLINDER", u"1\n0\n-3\n\n", 16, "At least two divisions are needed to create this entity."},
      // Above the 16-bit size: asked again (here the host's integer prompt refuses it already).
      {u"AI_CYLINDER", u"32768\n5\n", 5, nullptr},
  };
  for (const Case& c : cases) {
    ovhost::clearOutput();
    const std::u16string head = std::u16string(c.command) == u"AI_CONE" ? u"0,0\n1\n\n2\n" : u"0,0\n1\n2\n";
    ASSERT_EQ(run(c.command, head + c.counts), 1u) << out();
    EXPECT_EQ(last()->nSize(), c.n);
    if (c.message) EXPECT_TRUE(said(c.message)) << out();
  }
  // A zero radius of the cylinder is dragged again.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_CYLINDER", u"\n0\n2\n1\n4\n"), 1u);
  EXPECT_TRUE(said("At least two divisions are needed to create this entity."));
}

TEST_F(MeshCommandsTest, ConeCentreSetsElevation) {
  ASSERT_EQ(run(u"AI_CONE", u"0,0,3\n1\n\n2\n4\n"), 1u) << out();
  double elevation = 0;
  ovedGetVar(u"ELEVATION", elevation);
  EXPECT_EQ(elevation, 3.0);
}

// ---- AI_DISH, AI_DOME and the revolver

TEST_F(MeshCommandsTest, DishAndDomeProfilesRowsAndMirror) {
  ASSERT_EQ(run(u"AI_DISH", u"0,0\n2\n\n\n"), 1u) << out();
  expectShape(last(), 16, 9, true, false);
  const OdGePoint3dArray dish = last()->positions();
  EXPECT_EQ(dish[0], OdGePoint3d(0, 0, -2));
  EXPECT_EQ(dish[8], OdGePoint3d(2, 0, 0));
  expectPoint(dish[4], OdGePoint3d(std::sqrt(2.0), 0, -std::sqrt(2.0)), "P4", 1e-9);
  // Row 4 is the profile turned by 90 degrees: in the plane x = 0.
  for (int j = 0; j < 9; ++j) {
    EXPECT_NEAR(dish[4 * 9 + j].x, 0.0, 1e-9) << j;
    EXPECT_NEAR(dish[4 * 9 + j].y, dish[j].x, 1e-9) << j;
  }
  ASSERT_EQ(run(u"AI_DOME", u"0,0\n2\n\n\n"), 1u);
  const OdGePoint3dArray dome = last()->positions();
  for (unsigned i = 0; i < dome.size(); ++i)
    expectPoint(dome[i], OdGePoint3d(dish[i].x, dish[i].y, -dish[i].z), "mirror", 1e-9);
  // Counts below 2 are asked again; radius 0: all at the centre.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_DOME", u"0,0\n2\n1\n0\n-1\n4\n1\n2\n"), 1u) << out();
  EXPECT_TRUE(said("At least two divisions are needed to create this entity."));
  expectShape(last(), 4, 3, true, false);
  ASSERT_EQ(run(u"AI_DISH", u"3,4,5\n0\n4\n2\n"), 1u);
  for (const OdGePoint3d& q : last()->positions()) expectPoint(q, OdGePoint3d(3, 4, 5), "radius 0");
  // Counts above the 16-bit sizes are asked again (N = v + 1).
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_DISH", u"0,0\n1\n32768\n4\n32767\n2\n"), 1u);
  EXPECT_TRUE(said("The valid range is 2 to 32767 divisions:"));
  expectShape(last(), 4, 3, true, false);
}

TEST_F(MeshCommandsTest, RevolverMeterOnlyAboveAThousandVertices) {
  ovhost::clearOutput();
  const size_t before = ovhost::progressLog().size();
  ASSERT_EQ(run(u"AI_DISH", u"0,0\n1\n100\n9\n"), 1u);  // 1,000 vertices
  EXPECT_EQ(ovhost::progressLog().size(), before);
  ASSERT_EQ(run(u"AI_DISH", u"0,0\n1\n100\n10\n"), 1u);  // 1,100 vertices
  const auto log = ovhost::progressLog();
  ASSERT_GT(log.size(), before + 2);
  EXPECT_EQ(log.back(), u"restore");
  // Positions in steps of at least 5 percent.
  int previous = 0;
  for (size_t i = before + 1; i + 1 < log.size(); ++i) {
    const int p = std::stoi(win::utf16ToUtf8(log[i]));
    EXPECT_GE(p - previous, 5) << i;
    previous = p;
  }
}

TEST_F(MeshCommandsTest, DomeInANonWorldUcs) {
  setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  ASSERT_EQ(run(u"AI_DOME", u"0,0\n2\n4\n2\n"), 1u) << out();
  const OdGePoint3dArray p = last()->positions();
  // UCS (x, y, z) is world (z + 1, x + 2, y + 3): the pole along world X, the rim in the world x = 1 plane.
  expectPoint(p[0], OdGePoint3d(3, 2, 3), "pole");
  expectPoint(p[2], OdGePoint3d(1, 4, 3), "rim of row 0");
  expectPoint(p[3 + 2], OdGePoint3d(1, 2, 5), "rim of row 1");
}

// ---- AI_SPHERE and AI_TORUS

TEST_F(MeshCommandsTest, SphereSizesPolesAndRefusals) {
  ASSERT_EQ(run(u"AI_SPHERE", u"0,0\n3\n\n\n"), 1u) << out();
  expectShape(last(), 16, 17, true, false);
  OdGePoint3dArray p = last()->positions();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p[i * 17], OdGePoint3d(0, 0, 3)) << i;
    EXPECT_EQ(p[i * 17 + 16], OdGePoint3d(0, 0, -3)) << i;
  }
  ASSERT_EQ(run(u"AI_SPHERE", u"0,0\nDiameter\n4\n4\n2\n"), 1u) << out();
  expectShape(last(), 4, 3, true, false);
  p = last()->positions();
  // The equator points 90 degrees apart, the first on the side of smaller x; exact zeros.
  const OdGePoint3d equator[] = {{-2, 0, 0}, {0, -2, 0}, {2, 0, 0}, {0, 2, 0}};
  for (int i = 0; i < 4; ++i) expectPoint(p[i * 3 + 1], equator[i], "equator " + std::to_string(i), 1e-12);
  EXPECT_EQ(p[1].z, 0.0);
  EXPECT_EQ(p[1].y, 0.0);
  // Refused builds add nothing; a zero radius is asked again.
  EXPECT_EQ(run(u"AI_SPHERE", u"0,0\n1\n1\n16\n"), 0u);
  EXPECT_EQ(run(u"AI_SPHERE", u"0,0\n1\n16\n0\n"), 0u);
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_SPHERE", u"0,0\n0\n1\n32768\n4\n32767\n2\n"), 1u);
  EXPECT_TRUE(said("Value must be positive and nonzero."));
  EXPECT_TRUE(said("The valid range is 2 to 32767 divisions:"));
  expectShape(last(), 4, 3, true, false);
}

TEST_F(MeshCommandsTest, SphereRecordOfTheContextAsksNothing) {
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
  OdResBufPtr chain = OdResBuf::newRb(10);
  chain->setPoint3d(OdGePoint3d(1, 2, 3));
  OdResBufPtr radius = OdResBuf::newRb(40);
  radius->setDouble(0.0);
  OdResBufPtr m = OdResBuf::newRb(70), n = OdResBuf::newRb(70);
  m->setInt16(4);
  n->setInt16(3);
  chain->setNext(radius);
  radius->setNext(m);
  m->setNext(n);
  context->setArbitraryData(u"SPHERE-DATA", chain.get());
  const size_t before = meshes().size();
  odedRegCmds()->lookupCmd(u"_AI_SPHERE")->execute(context.get());
  ASSERT_EQ(meshes().size(), before + 1);
  expectShape(last(), 4, 4, true, false);
  for (const OdGePoint3d& q : last()->positions()) EXPECT_EQ(q, OdGePoint3d(1, 2, 3));
  // Anything else under the key is the wrong class.
  context->setArbitraryData(u"SPHERE-DATA", OdDbPolygonMesh::createObject().get());
  EXPECT_THROW(odedRegCmds()->lookupCmd(u"_AI_SPHERE")->execute(context.get()), OdError_NotThatKindOfClass);
}

TEST_F(MeshCommandsTest, TorusReachAndInsideOut) {
  ASSERT_EQ(run(u"AI_TORUS", u"\n5\n1\n8\n6\n"), 1u) << out();
  expectShape(last(), 6, 8, true, true);
  double lo = 1e9, hi = 0;
  for (const OdGePoint3d& q : last()->positions()) {
    const double d = std::hypot(q.x, q.y);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_NEAR(lo, 3, 1e-9);
  EXPECT_NEAR(hi, 5, 1e-9);
  // Row 0 starts at the outermost point.
  EXPECT_EQ(last()->positions()[0], OdGePoint3d(5, 0, 0));
  // A body radius above the whole radius is taken; zero radii are dragged again.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_TORUS", u"0,0\n0\n2\n3\n4\n4\n"), 1u) << out();
  EXPECT_TRUE(said("Value must be positive and nonzero."));
  EXPECT_EQ(last()->positions()[2], OdGePoint3d(-4, 0, 0));  // the tube centre at x = -1, across the axis
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_TORUS", u"0,0\n5\n1\n32768\n4\n4\n"), 1u);
  expectShape(last(), 4, 4, true, true);
}
