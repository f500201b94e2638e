// SOLIDEDIT driven by scripted answers on cubes of edge 10 centred on the origin, seen from above: faces
// and edges picked along the view line, the face, edge and body options, and Undo inside the command.
#include <cmath>

#include "DbCircle.h"
#include "DbCmColor.h"
#include "DbLine.h"
#include "DbRegion.h"
#include "OvCmdQueues.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidCommandsFixture.h"
#include "ui/commdlg.h"

namespace {

std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

class SolideditTest : public SolidCommandsTest {
protected:
  OdDbObjectId addCube(const OdGeVector3d& at = OdGeVector3d()) {
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    EXPECT_EQ(s->createBox(10, 10, 10), eOk);
    s->transformBy(OdGeMatrix3d::translation(at));
    return ovCommitToDB(s);
  }
  OdDbObjectId addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return ovCommitToDB(l);
  }
  OdDb3dSolidPtr solid(const OdDbObjectId& id) { return OdDb3dSolid::cast(id.openObject()); }
  double volume(const OdDbObjectId& id) { return volumeOf(solid(id)); }
  size_t faces(const OdDbObjectId& id) {
    OdArray<OdDbSubentId> ids;
    solid(id)->getSubentIds(OdDb::kFaceSubentType, ids);
    return ids.size();
  }
  template <class T>
  std::vector<OdSmartPtr<T>> all() {
    std::vector<OdSmartPtr<T>> out;
    for (const OdDbEntityPtr& e : entities())
      if (OdSmartPtr<T> t = T::cast(e); !t.isNull()) out.push_back(t);
    return out;
  }
  size_t count(const std::string& text) {
    const std::string o = out();
    size_t n = 0;
    for (size_t at = o.find(text); at != std::string::npos; at = o.find(text, at + 1)) ++n;
    return n;
  }
  // SOLIDEDIT with the answers of one face option, then Enter at the face and top-level prompts.
  bool face(const std::u16string& answers) { return run(u"SOLIDEDIT", u"_Face\n" + answers + u"\n\n"); }
};

// Picks from above at (1, 2): the top face first.
const std::u16string kTop = u"1,2,0\n";
// The four side faces: everything, less the top and the bottom under one pick.
const std::u16string kSides = u"1,2,0\n_ALL\n_Remove\n1,2,0\n\n";

}  // namespace

TEST_F(SolideditTest, FaceOptionsOnACube) {
  struct Case {
    const char* name;
    std::u16string answers;
    double volume;
    const char* said;
  };
  const Case cases[] = {
      {"extrude", u"_Extrude\n" + kTop + u"\n5\n\n", 1500, nullptr},
      {"extrude inwards", u"_Extrude\n" + kTop + u"\n-3\n\n", 700, nullptr},
      {"move", u"_Move\n" + kTop + u"\n0,0,0\n0,0,2\n", 1200, nullptr},
      {"move with coincident points asked again", u"_Move\n" + kTop + u"\n1,1,1\n1,1,1\n1,1,3\n", 1200,
       "Points are coincident. Please pick again."},
      {"offset", u"_Offset\n" + kTop + u"\n1\n", 1100, nullptr},
      {"taper", u"_Taper\n" + kSides + u"0,0,-5\n0,0,0\n10\n", 688.8, nullptr},
      {"taper of a right angle asked again", u"_Taper\n" + kSides + u"0,0,-5\n0,0,0\n90\n10\n", 688.8,
       "Angle must be greater than -90 degrees and less than 90 degrees."},
      // Refused by the kit: the solid keeps its faces.
      {"delete", u"_Delete\n" + kTop + u"\n", 1000, "Modeling Operation Error."},
      {"offset through the solid", u"_Offset\n" + kTop + u"\n-20\n", 1000, nullptr},
      {"rotate by Reference", u"_Rotate\n" + kTop + u"\n_Axis\n_Reference\n", 1000, nullptr},
      // The top turned about its edge at y = -5 (two points), or about the world x axis ("Axis").
      {"rotate about two points", u"_Rotate\n" + kTop + u"\n0,-5,5\n1,-5,5\n10\n",
       1000 + 500 * std::tan(10 * M_PI / 180), nullptr},
      {"rotate about the x axis", u"_Rotate\n" + kTop + u"\n_Axis\n10\n", 500 + 500 / std::cos(10 * M_PI / 180),
       nullptr},
      {"rotate about Zaxis refused at 120 degrees", u"_Rotate\n" + kTop + u"\n_Zaxis\n\n120\n30\n", 1000,
       "Angle must be greater than -90 degrees"},
      {"material", u"_mAterial\n", 1000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ovhost::clearOutput();
    const OdDbObjectId cube = addCube();
    face(c.answers);
    EXPECT_NEAR(volume(cube), c.volume, 0.05) << out();
    if (c.said) EXPECT_NE(out().find(c.said), std::string::npos) << out();
    cube.openObject(OdDb::kForWrite)->erase(true);
  }
}

TEST_F(SolideditTest, ExtrusionHeightAndTaperAreKept) {
  const OdDbObjectId cube = addCube();
  ASSERT_TRUE(face(u"_Extrude\n" + kTop + u"\n10\n\n_Extrude\n" + kTop + u"\n\n\n")) << out();
  EXPECT_NEAR(volume(cube), 3000, 1e-6) << out();
  // The kept taper is shown in the angle units.
  EXPECT_EQ(count("Specify angle of taper for extrusion <0>: "), 2u) << out();
}

TEST_F(SolideditTest, CopyAndColourFaces) {
  const OdDbObjectId cube = addCube();
  ASSERT_TRUE(face(u"_Copy\n" + kTop + u"\n0,0,0\n0,0,10\n")) << out();
  std::vector<OdDbRegionPtr> regions = all<OdDbRegion>();
  ASSERT_EQ(regions.size(), 1u);
  double area = 0;
  regions[0]->getArea(area);
  EXPECT_NEAR(area, 100, 1e-9);
  expectExtents(regions[0], OdGePoint3d(-5, -5, 15), OdGePoint3d(5, 5, 15));
  EXPECT_NEAR(volume(cube), 1000, 1e-9);

  ui::CommonAnswer red255;
  red255.kind = ui::CommonKind::Color;
  red255.color = RGB(255, 0, 0);
  ui::pushCommonAnswer(red255);
  ASSERT_TRUE(face(u"_coLor\n" + kTop + u"\n")) << out();
  const auto redFaces = [&] {
    OdDb3dSolidPtr s = solid(cube);
    int red = 0;
    OdArray<OdDbSubentId> ids;
    s->getSubentIds(OdDb::kFaceSubentType, ids);
    for (const OdDbSubentId& id : ids) {
      OdCmColor c;
      s->getSubentColor(id, c);
      if (c.isByColor() && c.red() == 255 && c.green() == 0) ++red;
    }
    return red;
  };
  EXPECT_EQ(redFaces(), 1) << out();

  // The colour stays with the top through edits of the top and of the sides.
  ASSERT_TRUE(face(u"_Move\n" + kTop + u"\n0,0,0\n0,0,1\n_Taper\n" + kSides + u"0,0,-5\n0,0,0\n10\n")) << out();
  const double top = 10 - 22 * std::tan(10 * M_PI / 180);
  EXPECT_NEAR(volume(cube), 11.0 / 3 * (100 + top * top + 10 * top), 1e-6) << out();
  EXPECT_EQ(redFaces(), 1) << out();
}

TEST_F(SolideditTest, FacePicking) {
  const OdDbObjectId cube = addCube();
  // Enter with nothing picked cancels the option and the command; ALL is offered once something is picked.
  run(u"SOLIDEDIT", u"_Face\n_Extrude\n\n");
  EXPECT_EQ(count("Select faces or [Undo/Remove]: "), 1u) << out();
  EXPECT_EQ(count("Select faces or [Undo/Remove/ALL]: "), 0u);
  EXPECT_NEAR(volume(cube), 1000, 1e-9);
  ovhost::clearOutput();
  // The first pick says how many faces are selected; the same face again adds nothing and says nothing;
  // Undo inside the loop changes nothing.
  ASSERT_TRUE(face(u"_Extrude\n" + kTop + u"_Undo\n" + kTop + u"\n5\n\n")) << out();
  EXPECT_EQ(count(" 1 face(s) found."), 1u) << out();
  EXPECT_EQ(count("face(s) found."), 1u) << out();
  EXPECT_NEAR(volume(cube), 1500, 1e-6);

  // ROSMODE is off while picking and put back after.
  setVar(u"ROSMODE", 2);
  ASSERT_TRUE(face(u"_Extrude\n" + kTop + u"\n-5\n\n")) << out();
  EXPECT_EQ(shortVar(u"ROSMODE"), 2);
  EXPECT_NE(out().find("<0>"), std::string::npos) << out();
  EXPECT_NEAR(volume(cube), 1000, 1e-6);
}

// While faces are picked the host's selection cursor is held and ROSMODE is 0, each change of it
// announced to the host; the other prompts see neither. ROSMODE 0 is not touched.
TEST_F(SolideditTest, PickingHoldsTheCursorAndAnnouncesRosmode) {
  const OdDbObjectId cube = addCube();
  for (int16_t rosmode : {2, 0}) {
    SCOPED_TRACE(rosmode);
    setVar(u"ROSMODE", rosmode);
    const std::vector<std::u16string> lines = {u"_Face", u"_Extrude", u"1,2,0", u"", u"5", u"", u"", u""};
    std::vector<std::pair<int32_t, int16_t>> seen;  // cursors held and ROSMODE at each prompt
    ovhost::scriptSetFeeder([&](std::u16string& line) {
      if (seen.size() == lines.size()) return false;
      seen.push_back({SelectionCursor::held(), shortVar(u"ROSMODE")});
      line = lines[seen.size() - 1];
      return true;
    });
    const size_t before = ovhost::variableAnnouncements().size();
    EXPECT_TRUE(ovhost::runCommand(u"SOLIDEDIT")) << out();
    ovhost::scriptSetFeeder(nullptr);
    ASSERT_EQ(seen.size(), lines.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      const bool picking = i == 2 || i == 3;
      EXPECT_EQ(seen[i].first, picking ? 1 : 0);
      EXPECT_EQ(seen[i].second, picking ? 0 : rosmode);
    }
    EXPECT_EQ(SelectionCursor::held(), 0);
    const std::vector<ovhost::VariableAnnouncement> said = ovhost::variableAnnouncements();
    ASSERT_EQ(said.size() - before, rosmode ? 2u : 0u);
    if (rosmode) {
      EXPECT_EQ(said[before].name, u"ROSMODE");
      EXPECT_EQ(said[before].value, 0);
      EXPECT_EQ(said[before + 1].value, rosmode);
    }
  }
  EXPECT_NEAR(volume(cube), 2000, 1e-6);
}

// The host's input error at the face prompt is told to the command queue and the prompt asked again
// without keywords; at the top-level prompt it is asked again untold.
TEST_F(SolideditTest, InputErrorsAtTheFacePromptAreToldToTheQueue) {
  addCube();
  const std::pair<int32_t, int32_t> before = ovhost::cmdQueueNotices();
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Face\n!error\n\n\n")) << out();
  EXPECT_EQ(count("Enter a face editing option"), 2u) << out();
  EXPECT_EQ(ovhost::cmdQueueNotices(), std::make_pair(before.first + 1, before.second));
  ASSERT_TRUE(run(u"SOLIDEDIT", u"!error\n\n")) << out();
  EXPECT_EQ(ovhost::cmdQueueNotices(), std::make_pair(before.first + 1, before.second));
}

// Of two solids under the pick the one nearer to the viewer is chosen, whichever was drawn first.
TEST_F(SolideditTest, TheFrontSolidIsPicked) {
  for (bool upperFirst : {false, true}) {
    SCOPED_TRACE(upperFirst);
    OdDbObjectId lower, upper;
    if (upperFirst) {
      upper = addCube(OdGeVector3d(0, 0, 20));
      lower = addCube();
    } else {
      lower = addCube();
      upper = addCube(OdGeVector3d(0, 0, 20));
    }
    ASSERT_TRUE(face(u"_Extrude\n" + kTop + u"\n5\n\n")) << out();
    EXPECT_NEAR(volume(upper), 1500, 1e-6);
    EXPECT_NEAR(volume(lower), 1000, 1e-6);
    for (const OdDbObjectId& id : {upper, lower}) id.openObject(OdDb::kForWrite)->erase(true);
  }
}

// Undo steps back this run's counted steps only: not a refused offset's predecessor, not what other
// commands did after an earlier run.
TEST_F(SolideditTest, UndoInsideTheCommand) {
  const OdDbObjectId cube = addCube();
  const std::u16string extrude = u"_Extrude\n" + kTop + u"\n5\n\n";
  struct Step {
    std::u16string answers;
    double volume;
  };
  const Step steps[] = {
      {u"_Face\n" + extrude + extrude + u"\n\n", 2000},
      // The steps of the earlier run are not this run's to take back.
      {u"_Undo\n\n", 2000},
      {u"_Face\n" + extrude + extrude + u"\n_Undo\n\n", 2500},
      {u"_Face\n" + extrude + u"\n_Undo\n_Undo\n\n", 2500},
      // A refused offset changes nothing and takes nothing back; the Undo after it steps back its own
      // (empty) step, the next one the extrusion before it, and no more.
      {u"_Face\n" + extrude + u"_Offset\n" + kTop + u"\n-100\n\n\n", 3000},
      {u"_Face\n" + extrude + u"_Offset\n" + kTop + u"\n-100\n_Undo\n_Undo\n_Undo\n\n\n", 3000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(win::utf16ToUtf8(s.answers));
    ASSERT_TRUE(run(u"SOLIDEDIT", s.answers)) << out();
    EXPECT_NEAR(volume(cube), s.volume, 1e-6) << out();
  }
  EXPECT_FALSE(cube.isErased());

  // With nothing else to undo in the drawing, the Undo that takes back the last counted step says so.
  db()->clearUndo();
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Face\n" + extrude + u"\n_Undo\n_Undo\n\n")) << out();
  EXPECT_NEAR(volume(cube), 3000, 1e-6) << out();
  EXPECT_EQ(count("Command has been completely undone."), 2u) << out();
}

// The command's Undo leaves the redo list to REDO, also when a face is picked afterwards (the pick opens the
// solid for write and leaves it as it was) and the command then ends.
TEST_F(SolideditTest, RedoAfterTheCommandsUndo) {
  const OdDbObjectId cube = addCube();
  const std::u16string extrude = u"_Extrude\n" + kTop + u"\n5\n\n";
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Face\n" + extrude + extrude + u"_Undo\n_Extrude\n" + kTop + u"\n_Path\n\n\n\n"))
      << out();
  EXPECT_NEAR(volume(cube), 1500, 1e-6) << out();
  EXPECT_TRUE(ovhost::runCommand(u"REDO")) << out();
  EXPECT_NEAR(volume(cube), 2000, 1e-6) << out();
}

TEST_F(SolideditTest, EdgeCopyIsNotUndone) {
  const OdDbObjectId cube = addCube();
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Edge\n_Copy\n5.05,0,0\n0,5.05,0\n\n0,0,0\n10,0,0\n_Undo\n\n\n")) << out();
  std::vector<OdDbLinePtr> lines = all<OdDbLine>();
  ASSERT_EQ(lines.size(), 2u) << out();
  // The top edges at x = 5 and y = 5, moved 10 along x.
  for (const OdDbLinePtr& l : lines) {
    EXPECT_NEAR(l->startPoint().z, 5, 1e-9);
    EXPECT_NEAR(l->startPoint().distanceTo(l->endPoint()), 10, 1e-9);
  }
  EXPECT_TRUE(lines[0]->startPoint().x == 15 || lines[1]->startPoint().x == 15);
  EXPECT_NEAR(volume(cube), 1000, 1e-9);
  // "mAterial" asks again.
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Edge\nmAterial\n\n\n")) << out();
}

TEST_F(SolideditTest, ImprintCleanAndCheck) {
  struct Case {
    const char16_t* answer;
    bool erased;
  };
  for (const Case& c : {Case{u"\n", false}, Case{u"_Yes\n", true}}) {
    SCOPED_TRACE(c.erased);
    const OdDbObjectId cube = addCube();
    const OdDbObjectId across = addLine(OdGePoint3d(-5, 0, 5), OdGePoint3d(5, 0, 5));
    ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_Imprint\n" + pick(cube) + u"\n" + pick(across) + u"\n" + c.answer + u"\n\n"))
        << out();
    EXPECT_EQ(faces(cube), 7u);
    EXPECT_EQ(across.isErased(), c.erased);
    // Check leaves the imprint (it checks a copy); cLean merges the top again.
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_Check\n" + pick(cube) + u"\n\n\n")) << out();
    EXPECT_NE(out().find("This object is a valid solid."), std::string::npos) << out();
    EXPECT_EQ(faces(cube), 7u);
    ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_cLean\n" + pick(cube) + u"\n\n\n")) << out();
    EXPECT_EQ(faces(cube), 6u);
  }
  // An object that misses the solid: said, and the command ends unchanged.
  const OdDbObjectId cube = addCube(OdGeVector3d(50, 0, 0));
  const OdDbObjectId away = addLine(OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0));
  ovhost::clearOutput();
  run(u"SOLIDEDIT", u"_Body\n_Imprint\n" + pick(cube) + u"\n" + pick(away) + u"\n");
  EXPECT_NE(out().find("The selected object must intersect the faces of the solid."), std::string::npos) << out();
  EXPECT_EQ(faces(cube), 6u);
}

TEST_F(SolideditTest, SeparateAndShell) {
  OdDb3dSolidPtr two = OdDb3dSolid::createObject(), other = OdDb3dSolid::createObject();
  two->createBox(10, 10, 10);
  other->createBox(10, 10, 10);
  other->transformBy(OdGeMatrix3d::translation(OdGeVector3d(30, 0, 0)));
  ASSERT_EQ(two->booleanOper(OdDb::kBoolUnite, other), eOk);
  const OdDbObjectId lumps = ovCommitToDB(two);
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_seParate\n" + pick(lumps) + u"\n\n\n")) << out();
  EXPECT_EQ(all<OdDb3dSolid>().size(), 2u);
  EXPECT_NEAR(volume(lumps), 1000, 1e-6);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_seParate\n" + pick(lumps) + u"\n\n\n")) << out();
  EXPECT_NE(out().find("The selected solid does not have multiple lumps."), std::string::npos) << out();
  EXPECT_EQ(all<OdDb3dSolid>().size(), 2u);

  // Enter at the remove prompt shells over every face (a closed void); a pick from above takes the top
  // and the bottom away (a tube).
  struct Case {
    std::u16string removed;
    double volume;
  };
  for (const Case& c : {Case{u"\n", 488}, Case{kTop + u"\n", 360}}) {
    const OdDbObjectId cube = addCube(OdGeVector3d(0, 50, 0));
    ASSERT_TRUE(run(u"SOLIDEDIT", u"_Body\n_Shell\n" + pick(cube) + u"\n" +
                                      (c.removed == u"\n" ? c.removed : u"1,52,0\n\n") + u"1\n\n\n"))
        << out();
    EXPECT_NEAR(volume(cube), c.volume, 1e-6) << out();
  }
}
