// SolidCommands.orx in the host: the command table, the module object and the shared command behaviour,
// and the primitive commands with their jigs driven by scripted answers and drag samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbCommandContext.h"
#include "HostScript.h"
#include "OrvaInterfaces.h"
#include "OdError.h"
#include "OvDrag.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "RxModule.h"
#include "SolidCommon.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

#include "SolidCommandsFixture.h"

namespace fs = std::filesystem;

// ---- the module

TEST_F(SolidCommandsTest, TableAfterLoadInOrderWithNamesAndFlags) {
  struct Row {
    const char16_t* global;
    const char16_t* local;
    int flags;
  };
  const Row built[] = {{u"_BOX", u"BOX", 0},         {u"_SPHERE", u"SPHERE", 0}, {u"_UNION", u"UNION", 2}, {u"_SUBTRACT", u"SUBTRACT", 2}, {u"_TORUS", u"TORUS", 0},
                       {u"_DISH", u"DISH", 0},       {u"_CYLINDER", u"CYLINDER", 0}, {u"_CONE", u"CONE", 0},
                       {u"_WEDGE", u"WEDGE", 0},     {u"_PYRAMID", u"PYRAMID", 0}, {u"_DOME", u"DOME", 0},
                       {u"_TABSURF", u"TABSURF", 0}, {u"_REVSURF", u"REVSURF", 0},
                       {u"_RULESURF", u"RULESURF", 0},
                       {u"_REVOLVE", u"REVOLVE", 2}, {u"_EDGESURF", u"EDGESURF", 0}, {u"_EXTRUDE", u"EXTRUDE", 2}, {u"_REGION", u"REGION", 2},
                       {u"_INTERFERE", u"INTERFERE", 0}, {u"_3DCONVERT", u"3DCONVERT", 0}, {u"_INTERSECT", u"INTERSECT", 2},
                       {u"_ACISIN", u"ACISIN", 0}, {u"_ACISOUT", u"ACISOUT", 2}, {u"_SOLIDEDIT", u"SOLIDEDIT", 0},
                       {u"_SLICE", u"SLICE", 2}, {u"_SECTION", u"SECTION", 2}};
  std::vector<OdEdCommandPtr> listed;
  for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(u"ORVA_COMMAND_SOLIDCOMMANDS"); !it->done(); it->next())
    listed.push_back(OdEdCommand::cast(it->object()));
  ASSERT_EQ(listed.size(), std::size(built));
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i]->globalName(), OdString(built[i].global)) << i;
    EXPECT_EQ(listed[i]->localName(), OdString(built[i].local)) << i;
    EXPECT_EQ(listed[i]->flags(), built[i].flags) << i;
    EXPECT_EQ(listed[i]->groupName(), OdString(u"ORVA_COMMAND_SOLIDCOMMANDS"));
    EXPECT_EQ(listed[i]->module(), nullptr);
    // Neither way may a command be undefined.
    for (bool undefineIt : {true, false}) {
      try {
        listed[i]->undefine(undefineIt);
        ADD_FAILURE() << "undefine went through";
      } catch (const OdError& e) {
        EXPECT_EQ(int(e.code()), 3);
      }
    }
  }
}

TEST_F(SolidCommandsTest, ModuleObjectOnceAndInterfaceVersion) {
  HMODULE module = GetModuleHandleW(u"SolidCommands.orx");
  ASSERT_NE(module, nullptr);
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(GetProcAddress(module, "odrxCreateModuleObject"));
  auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(GetProcAddress(module, "odrxGetAPIVersion"));
  ASSERT_TRUE(create && version);
  HMODULE a = module, b = module;
  EXPECT_EQ(create(a), create(b));
  OdInt32 v[4] = {0, 0, 0, 0};
  version(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
}

TEST_F(SolidCommandsTest, AfterUninitTheRowsThatNeedTheLibraryRefuseWith48) {
  OdEdCommandPtr box = odedRegCmds()->lookupCmd(u"_BOX");
  OdEdCommandPtr cone = odedRegCmds()->lookupCmd(u"_CONE");
  ASSERT_FALSE(box.isNull());
  HMODULE module = GetModuleHandleW(u"SolidCommands.orx");
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(GetProcAddress(module, "odrxCreateModuleObject"));
  HMODULE h = module;
  OdRxModule* object = create(h);
  object->uninitApp();
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_BOX").isNull());
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
  try {
    box->execute(context.get());
    ADD_FAILURE() << "BOX ran without its library";
  } catch (const OdError& e) {
    EXPECT_EQ(int(e.code()), 48);
  }
  // CONE needs no library: it runs on to its first prompt, which the empty script cancels.
  EXPECT_NO_THROW(cone->execute(context.get()));
  object->initApp();
}

// ---- SPHERE and its radius jig

TEST_F(SolidCommandsTest, SphereRadiusDiameterAndRefusals) {
  struct Case {
    const char16_t* answers;
    double radius;
    bool refused;
  };
  const Case cases[] = {
      {u"2,3,0\ndrag 12,3\n10\n", 10.0, false},      // typed radius
      {u"2,3,0\nDiameter\n10\n", 5.0, false},        // the keyword, then a diameter
      {u"2,3,0\ndiameter\n12,3\n", 5.0, false},      // picked 10 away in diameter mode
      {u"2,3,0\n0\n4\n", 4.0, true},                 // zero refused, asked again
      {u"2,3,0\n-6\n3\n", 3.0, true},
  };
  for (const Case& c : cases) {
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"SPHERE", c.answers)) << out();
    OdDb3dSolidPtr s = lastSolid();
    ASSERT_FALSE(s.isNull());
    EXPECT_NEAR(volumeOf(s), 4.0 / 3.0 * M_PI * std::pow(c.radius, 3), 1e-6 * std::pow(c.radius, 3)) << out();
    expectExtents(s, OdGePoint3d(2 - c.radius, 3 - c.radius, -c.radius), OdGePoint3d(2 + c.radius, 3 + c.radius, c.radius));
    EXPECT_EQ(out().find("Value must be positive and nonzero.") != std::string::npos, c.refused) << out();
  }
  // Enter at the radius ends without a sphere.
  const size_t before = entities().size();
  EXPECT_TRUE(run(u"SPHERE", u"0,0\n\n"));
  EXPECT_EQ(entities().size(), before);
}

TEST_F(SolidCommandsTest, SphereSpokesFollowIsolinesFromMinusX) {
  struct Case {
    int16_t isolines;
    int spokes;
  };
  // The same sample twice is no change (-6): the preview is updated once for it.
  const int updates = ovhost::jigPreviewCount();
  ASSERT_TRUE(run(u"SPHERE", u"0,0\ndrag 3,0\ndrag 3,0\n3\n"));
  EXPECT_EQ(ovhost::jigPreviewCount() - updates, 2);
  for (const Case& c : {Case{4, 4}, Case{0, 0}, Case{-3, 0}}) {
    db()->setISOLINES(c.isolines);
    ASSERT_TRUE(run(u"SPHERE", u"5,5,0\ndrag 8,5\n3\n"));
    const auto& records = ovhost::jigPreviewRecords();
    int lines = 0, circles = 0;
    std::vector<OdGeVector3d> dirs;
    for (const OdGiRecord& r : records) {
      if (r.kind == OdGiRecord::kCircle) ++circles;
      if (r.kind == OdGiRecord::kPolyline && r.points.size() == 2) {
        ++lines;
        dirs.push_back((r.points[1] - r.points[0]).normal());
      }
    }
    EXPECT_EQ(circles, 1) << c.isolines;
    EXPECT_EQ(lines, c.spokes) << c.isolines;
    if (c.spokes == 4) {
      const OdGeVector3d expected[] = {-OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, OdGeVector3d::kXAxis,
                                       OdGeVector3d::kYAxis};
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(dirs[i].isEqualTo(expected[i], OdGeTol(1e-9))) << i;
    }
  }
}

// ---- BOX

TEST_F(SolidCommandsTest, BoxCasesFromTheirAnswers) {
  struct Case {
    const char16_t* answers;
    OdGePoint3d lo, hi;
    const char* message;
  };
  const Case cases[] = {
      // corners and a height, off the origin
      {u"10,20\ndrag 14,23\n14,23\ndrag 14,23,5\n5\n", {10, 20, 0}, {14, 23, 5}, nullptr},
      // dragged to -X and -Y
      {u"10,20\n6,17\n2\n", {6, 17, 0}, {10, 20, 2}, nullptr},
      // a height below the base: the box lies below it, as the preview showed
      {u"0,0\n3,2\n-4\n", {0, 0, -4}, {3, 2, 0}, nullptr},
      // Enter at the first prompt asks again; a cube of a typed edge
      {u"\n1,1\nCube\n4\n", {1, 1, 0}, {5, 5, 4}, nullptr},
      // a negative cube is built with its absolute size, turned
      {u"1,1\nC\n-2\n", {-1, -1, -2}, {1, 1, 0}, nullptr},
      // a second corner on the first: zero length, dragged again from the same corner; the box keeps
      // the height of the first drag (Enter: LASTBOXHEIGHT, -4 from the case above)
      {u"2,2\n2,2\n\n5,6\n1\n", {2, 2, -4}, {5, 6, 0}, "Box of zero length is not permitted"},
  };
  for (const Case& c : cases) {
    ovhost::clearOutput();
    const size_t before = entities().size();
    ASSERT_TRUE(run(u"BOX", c.answers)) << out();
    ASSERT_EQ(entities().size(), before + 1) << out();
    expectExtents(lastSolid(), c.lo, c.hi);
    if (c.message) EXPECT_NE(out().find(c.message), std::string::npos) << out();
  }
}

TEST_F(SolidCommandsTest, BoxHeightDefaultsAndOrthoMode) {
  // A height given is kept in LASTBOXHEIGHT and offered next time; Enter takes it.
  setVar(u"ORTHOMODE", 1);
  ASSERT_TRUE(run(u"BOX", u"0,0\n2,2\n2.5\n"));
  EXPECT_EQ(shortVar(u"ORTHOMODE"), 1);
  ASSERT_TRUE(run(u"BOX", u"5,0\n7,3\n\n"));
  expectExtents(lastSolid(), OdGePoint3d(5, 0, 0), OdGePoint3d(7, 3, 2.5));
  EXPECT_NE(out().find("<2.5000>"), std::string::npos) << out();
  // With LASTBOXHEIGHT 0 Enter at the height is no box; Escape in a retry restores ORTHOMODE too.
  setReal(u"LASTBOXHEIGHT", 0.0);
  const size_t before = entities().size();
  EXPECT_TRUE(run(u"BOX", u"0,0\n2,2\n\n"));
  EXPECT_TRUE(run(u"BOX", u"0,0\n0,0\n\n"));
  EXPECT_EQ(entities().size(), before);
  EXPECT_EQ(shortVar(u"ORTHOMODE"), 1);
  // Two corners at different elevations span the box (no height asked).
  ASSERT_TRUE(run(u"BOX", u"0,0,0\n4,3,2\n"));
  expectExtents(lastSolid(), OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 2));
}

// ---- CONE and CYLINDER

TEST_F(SolidCommandsTest, ConeAndCylinderCircular) {
  struct Case {
    const char16_t* command;
    const char16_t* answers;
    OdGePoint3d lo, hi;
    double volume;
  };
  const double pi = M_PI;
  const Case cases[] = {
      {u"CONE", u"\n2\n6\n", {-2, -2, 0}, {2, 2, 6}, pi * 4 * 6 / 3},                      // Enter: the origin
      {u"CYLINDER", u"10,10\nD\n4\n3\n", {8, 8, 0}, {12, 12, 3}, pi * 4 * 3},           // a diameter
      {u"CYLINDER", u"0,0\n1\n-2\n", {-1, -1, -2}, {1, 1, 0}, pi * 2},                  // below the base
      {u"CONE", u"0,0,1\n1\nApex\n0,0,5\n", {-1, -1, 1}, {1, 1, 5}, pi * 4 / 3},         // to an apex
      {u"CYLINDER", u"0,0\n1\nC\n0,0,-3\n", {-1, -1, -3}, {1, 1, 0}, pi * 3},           // the second end
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run(c.command, c.answers)) << out();
    OdDb3dSolidPtr s = lastSolid();
    expectExtents(s, c.lo, c.hi, 1e-5);
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-4) << win::utf16ToUtf8(c.answers);
  }
}

TEST_F(SolidCommandsTest, EllipticalAxesRefusedAndColour) {
  db()->setCECOLOR([] {
    OdCmColor c;
    c.setColorIndex(3);
    return c;
  }());
  // Zero and perpendicular axes are refused; the cylinder's axis end comes down to the centre's level.
  ASSERT_TRUE(run(u"CYLINDER", u"E\n0,0\n0,0\n0,0,5\n4,0,3\n2,2\n1\n")) << out();
  EXPECT_NE(out().find("Input of zero length axis is not permitted."), std::string::npos) << out();
  EXPECT_NE(out().find("The perpendicular axis to the UCS plane is not permitted."), std::string::npos) << out();
  OdDb3dSolidPtr cylinder = lastSolid();
  EXPECT_NEAR(volumeOf(cylinder), M_PI * 2 * 2 * 1, 1e-4);
  EXPECT_EQ(cylinder->colorIndex(), 3);
  // A cone keeps the database defaults (CECOLOR is also its colour then); Escape in CONE changes nothing.
  const size_t before = entities().size();
  EXPECT_TRUE(run(u"CONE", u"0,0\n2\n<ESC>\n"));
  EXPECT_EQ(entities().size(), before);
  ASSERT_TRUE(run(u"CONE", u"E\nC\n0,0\n3,0\ndrag 0,1\n0,1\n4\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), M_PI * 3 * 1 * 4 / 3, 1e-4);
}

// ---- DISH and DOME

TEST_F(SolidCommandsTest, DishBelowAndDomeAboveTheCentre) {
  ASSERT_TRUE(run(u"DISH", u"1,2,3\nDiameter\n10\n")) << out();
  OdDbBodyPtr dish = OdDbBody::cast(entities().back());
  ASSERT_FALSE(dish.isNull());
  expectExtents(dish, OdGePoint3d(-4, -3, -2), OdGePoint3d(6, 7, 3), 1e-5);
  ASSERT_TRUE(run(u"DOME", u"0,0\n0\n2\n")) << out();
  EXPECT_NE(out().find("Value must be positive and nonzero."), std::string::npos);
  expectExtents(entities().back(), OdGePoint3d(-2, -2, 0), OdGePoint3d(2, 2, 2), 1e-5);
}

// ---- PYRAMID

TEST_F(SolidCommandsTest, PyramidSidesRadiusAndEdge) {
  ASSERT_TRUE(run(u"PYRAMID", u"S\n2\n33\n3\n0,0\nI\n10\n5\n")) << out();
  EXPECT_NE(out().find(" 4 sides  Circumscribed"), std::string::npos) << out();
  EXPECT_NE(out().find("Requires an integer between 3 and 32."), std::string::npos);
  EXPECT_EQ(shortVar(u"PYRASIDES"), 3);
  // Inscribed 10 with 3 sides: corners on the radius 10; area of the base 3*sqrt(3)/4*100.
  EXPECT_NEAR(volumeOf(lastSolid()), 3 * std::sqrt(3.0) / 4 * 100 * 5 / 3, 1e-3);
  setVar(u"PYRASIDES", 4);
  // Circumscribed 10 with 4 sides: a square of side 20.
  ASSERT_TRUE(run(u"PYRAMID", u"0,0\ndrag 10,0\n10\n6\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), 400 * 6 / 3.0, 1e-3);
  expectExtents(lastSolid(), OdGePoint3d(-10, -10, 0), OdGePoint3d(10, 10, 6), 1e-5);
  // By an edge of 6 sides; Enter at the sides prompt keeps 4 and writes it.
  ASSERT_TRUE(run(u"PYRAMID", u"S\n\nEdge\n0,0\n2,0\n3\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), 4 * 3 / 3.0, 1e-4);
  expectExtents(lastSolid(), OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 3), 1e-5);
  // Axis Endpoint: the axis to the point picked.
  ASSERT_TRUE(run(u"PYRAMID", u"0,0\n1\nAxis\n0,0,-7\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), 4 * 7 / 3.0, 1e-4);
}

// ---- TORUS

TEST_F(SolidCommandsTest, TorusTubeRules) {
  ASSERT_TRUE(run(u"TORUS", u"\n5\n0\nD\n4\n")) << out();
  EXPECT_NE(out().find("Value must be positive and nonzero."), std::string::npos);
  EXPECT_NEAR(volumeOf(lastSolid()), 2 * M_PI * M_PI * 5 * 4, 1e-3);
  expectExtents(lastSolid(), OdGePoint3d(-7, -7, -2), OdGePoint3d(7, 7, 2), 1e-5);
  // A tube wider than the whole torus: the kit refuses it and nothing is added.
  const size_t before = entities().size();
  EXPECT_TRUE(run(u"TORUS", u"0,0\n2\n3\n"));
  EXPECT_EQ(entities().size(), before);
}

// ---- WEDGE

TEST_F(SolidCommandsTest, WedgeQuadrantsAndCube) {
  struct Case {
    const char16_t* answers;
    OdGePoint3d lo, hi;
  };
  const Case cases[] = {
      {u"10,10\n14,13\n5\n", {10, 10, 0}, {14, 13, 5}},
      {u"10,10\n6,7\n5\n", {6, 7, 0}, {10, 10, 5}},
      {u"10,10\n14,7\n5\n", {10, 7, 0}, {14, 10, 5}},
      {u"10,10\n6,13\n5\n", {6, 10, 0}, {10, 13, 5}},
      {u"0,0\nCube\n4\n", {0, 0, 0}, {4, 4, 4}},
      {u"0,0\n3\n2\n", {0, 0, 0}, {3, 3, 2}},  // a number at the other corner: a square
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run(u"WEDGE", c.answers)) << out();
    OdDb3dSolidPtr s = lastSolid();
    expectExtents(s, c.lo, c.hi, 1e-5);
    const OdGeVector3d size = c.hi - c.lo;
    EXPECT_NEAR(volumeOf(s), size.x * size.y * size.z / 2, 1e-4);
  }
  // The high side stands over the first corner's edge: the vertical face of the first case is at x = 10.
}

// ---- options and refusals of the jigs

TEST_F(SolidCommandsTest, JigOptionsAndRefusals) {
  struct Case {
    const char16_t* command;
    const char16_t* answers;
    OdGePoint3d lo, hi;  // of the new solid; lo == hi: none is added
    const char* message;
  };
  const Case cases[] = {
      // 2Point height: the distance of the two points, upwards whatever their order
      {u"BOX", u"0,0\n2,2\n2Point\n3,0\n0,0\n", {0, 0, 0}, {2, 2, 3}, nullptr},
      // centre mode with Length: the length (2) laid about the centre, the width on both sides of it, a
      // typed height about the base plane
      {u"BOX", u"Center\n10,10\ndrag 11,11\nLength\n12,10\n13,11\n1\n", {9, 9, -0.5}, {11, 11, 0.5}, nullptr},
      // a negative typed wedge length runs towards -X
      {u"WEDGE", u"5,5\nLength\n-3\n2\n1\n", {2, 5, 0}, {5, 7, 1}, nullptr},
      // the apex on the base centre is refused, then taken
      {u"CONE", u"0,0\n1\nA\n0,0\n0,0,2\n", {-1, -1, 0}, {1, 1, 2}, "The coplanar centers are not permitted."},
      // an other axis of no length: its ratio is below 1e-7
      {u"CONE", u"E\n0,0\n4,0\n2,0\n2,1\n3\n", {0, -1, 0}, {4, 1, 3}, "Please try again:"},
      // a typed radius of -5 is refused by both circular jigs
      {u"CYLINDER", u"0,0\n-5\n1\n1\n", {-1, -1, 0}, {1, 1, 1}, "Value must be positive and nonzero."},
      // Enter at a height: no solid (these jigs keep no default)
      {u"CONE", u"0,0\n1\n\n", {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    ovhost::clearOutput();
    const size_t before = entities().size();
    ASSERT_TRUE(run(c.command, c.answers)) << out();
    if (c.lo == c.hi) {
      EXPECT_EQ(entities().size(), before) << out();
    } else {
      ASSERT_EQ(entities().size(), before + 1) << out();
      expectExtents(lastSolid(), c.lo, c.hi, 1e-5);
    }
    if (c.message) EXPECT_NE(out().find(c.message), std::string::npos) << out();
  }
}

TEST_F(SolidCommandsTest, BoxRetryKeepsLastPointAndOrthoMode) {
  setVar(u"ORTHOMODE", 1);
  setReal(u"LASTBOXHEIGHT", 2.5);
  const size_t before = entities().size();
  // A zero rectangle is refused at the height; Enter takes LASTBOXHEIGHT, the box is asked again and
  // Escape ends the retry: nothing, LASTPOINT as before the drag, ORTHOMODE back.
  EXPECT_TRUE(run(u"BOX", u"7,7\n7,7\n\n<ESC>\n"));
  EXPECT_NE(out().find("Box of zero length is not permitted"), std::string::npos) << out();
  EXPECT_EQ(entities().size(), before);
  EXPECT_EQ(shortVar(u"ORTHOMODE"), 1);
  sds_resbuf rb{};
  sds_getvar(u"LASTPOINT", &rb);
  EXPECT_EQ(OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), OdGePoint3d(7, 7, 0));
}

// ---- other views: a front UCS (X along world X, Y along world Z) away from the origin

TEST_F(SolidCommandsTest, PrimitivesInAFrontView) {
  OdGeMatrix3d front;
  front.setCoordSystem(OdGePoint3d(100, 50, 20), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(front));
  // A box of 4 by 3 (UCS X, Y) and 2 high along the UCS Z (world -Y).
  ASSERT_TRUE(run(u"BOX", u"0,0\n4,3\n2\n")) << out();
  expectExtents(lastSolid(), OdGePoint3d(100, 48, 20), OdGePoint3d(104, 50, 23));
  // A dish hangs below its centre along the UCS Z: towards world +Y.
  ASSERT_TRUE(run(u"DISH", u"1,2,3\n5\n")) << out();
  expectExtents(entities().back(), OdGePoint3d(96, 47, 17), OdGePoint3d(106, 52, 27), 1e-5);
  // A torus's axis is the UCS Z; a sphere is only moved.
  ASSERT_TRUE(run(u"TORUS", u"\n4\n1\n")) << out();
  expectExtents(lastSolid(), OdGePoint3d(95, 49, 15), OdGePoint3d(105, 51, 25), 1e-5);
  ASSERT_TRUE(run(u"WEDGE", u"0,0\n-3,-2\n1\n")) << out();
  expectExtents(lastSolid(), OdGePoint3d(97, 49, 18), OdGePoint3d(100, 50, 20), 1e-5);
}

// ---- the shared helpers

TEST(SolidCommonTest, NamesCastsAndFilters) {
  OdString name;
  EXPECT_THROW(AssignNonEmptyName2(name, OdString()), OdError);
  AssignNonEmptyName3(name, u"SECTION");
  EXPECT_EQ(name, OdString(u"SECTION"));
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  OdDbBodyPtr body = OdDbBody::createObject();
  EXPECT_TRUE(isKindOf(solid, OdDbEntity::desc()));
  EXPECT_FALSE(isKindOf(body, OdDb3dSolid::desc()));
  EXPECT_FALSE(isKindOf(nullptr, OdDbEntity::desc()));
  EXPECT_EQ(castToSolid(solid).get(), solid.get());
  EXPECT_TRUE(castToSolid(nullptr).isNull());
  EXPECT_THROW(castToSolid(body), OdError_NotThatKindOfClass);
  OdResBufPtr filter = makeTypeFilter(u"3DSOLID,REGION,SURFACE");
  EXPECT_EQ(filter->restype(), 0);
  EXPECT_EQ(filter->getString(), OdString(u"3DSOLID,REGION,SURFACE"));
  EXPECT_TRUE(filter->next().isNull());
}

TEST_F(SolidCommandsTest, OrthoModeSaverBracketsADrag) {
  for (int16_t before : {0, 1}) {
    setVar(u"ORTHOMODE", before);
    OrthoModeSaver saver;
    saver.suspend();
    EXPECT_EQ(shortVar(u"ORTHOMODE"), 0);
    saver.restore();
    EXPECT_EQ(shortVar(u"ORTHOMODE"), before);
  }
}
