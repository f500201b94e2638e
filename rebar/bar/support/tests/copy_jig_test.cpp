// The group copy and template jigs: copies into the members' own cuts, the side flip, the end of a
// series, undoing the last round, and a new bar placed like a template.
#include <cmath>

#include "BarModelSpace.h"
#include "jig_fixture.h"
#include "win/text.h"

namespace {

const double kPi = 3.14159265358979323846;

OdDbObjectId arrow() {
  return AppendArrowMarker(OdGePoint3d(), OdGeVector3d::kZAxis, 0.0, 1, 0, OdDbObjectId());
}

// Copies land in plane z = 0, projected onto y = 0; the first vector (0,1,0) is mirrored in y by a flip.
struct CopyRun {
  TZBarJigC jig;
  OdArray<OdDbObjectId> created;
  int copies = 0;
  bool flipped = false;
  explicit CopyRun(int mode)
      : jig(OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d(), OdGePoint3d(), OdGeVector3d::kYAxis,
            OdGeVector3d(), OdGeVector3d(), false, mode) {
    jig.setMarkerId(arrow());
  }
  int run(const OdArray<OdDbObjectId>& group, const char16_t* script) {
    Script(script);
    return DragBarReferenceCopies(jig, group, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, OdGeMatrix3d::kIdentity,
                                  1.0, OdDbObjectId(), created, copies, flipped);
  }
};

TEST(CopyJig, ResultsOfTheSeries) {
  JigDrawing drawing;
  const OdDbObjectId a = drawing.addReference(OdGePoint3d(1, 0, 0)), b = drawing.addReference(OdGePoint3d(1, 2, 0));
  struct Case {
    int mode;
    const char16_t* script;
    int result;
    unsigned created;
    OdGePoint3d firstCopy;
    bool othersVisible, groupErased, flipped;
  } cases[] = {
      // Mode 0: keyword 5 is ignored; Enter places as if the base point had been picked (the group shows
      // again, as for every ending but a picked point).
      {0, u"drag 2,2\n5,3,8\n", 5100, 2, {5, -1, 0}, false, false, false},
      {0, u"Undo\n\n", 5100, 2, {0, -1, 0}, true, false, false},
      {0, u"Flip\n5,3\n", 5100, 2, {5, 1, 0}, false, false, true},
      {0, u"Base\n", -5005, 0, {}, true, false, false},
      {0, u"Axis\n", -5006, 0, {}, true, false, false},
      {0, u"Spacing\n", -5007, 0, {}, true, false, false},
      {0, u"^C\n", -5001, 0, {}, true, false, false},
      // Later in the series Enter ends it and erases the group.
      {1, u"\n", 5000, 0, {}, true, true, false},
  };
  for (const Case& c : cases) {
    const OdDbObjectId first = drawing.addReference(OdGePoint3d(1, 0, 0)),
                       other = drawing.addReference(OdGePoint3d(1, 2, 0));
    CopyRun run(c.mode);
    EXPECT_EQ(run.run(ids({first, other}), c.script), c.result) << win::utf16ToUtf8(c.script);
    ASSERT_EQ(run.created.size(), c.created) << win::utf16ToUtf8(c.script);
    if (c.created) {
      EXPECT_TRUE(Near(insPoint(run.created[0]), c.firstCopy)) << win::utf16ToUtf8(c.script);
    }
    EXPECT_EQ(run.flipped, c.flipped);
    EXPECT_EQ(erased(first), c.groupErased);
    if (c.groupErased) continue;
    EXPECT_TRUE(visible(first));
    EXPECT_EQ(visible(other), c.othersVisible) << win::utf16ToUtf8(c.script);
  }
  (void)a;
  (void)b;
}

TEST(CopyJig, UndoTakesBackOnlyWhatTheLastRoundMade) {
  JigDrawing drawing;
  // The second member has no cut: its copy cannot be appended, so the round makes one copy only.
  const OdDbObjectId first = drawing.addReference(OdGePoint3d(1, 0, 0)),
                     stray = drawing.addReference(OdGePoint3d(3, 0, 0), false);
  const OdDbObjectId older = drawing.addReference(OdGePoint3d(9, 9, 0));
  CopyRun run(0);
  run.created.append(older);
  run.copies = 1;
  ASSERT_EQ(run.run(ids({first, stray}), u"5,3\n"), 5100);
  ASSERT_EQ(run.created.size(), 2u);
  const OdDbObjectId made = run.created[1];
  run.jig.m_mode = 1;
  EXPECT_EQ(run.run(ids({first, stray}), u"Undo\n"), -5008);
  EXPECT_EQ(run.copies, 0);
  ASSERT_EQ(run.created.size(), 1u);
  EXPECT_EQ(run.created[0], older);
  EXPECT_FALSE(erased(older));
  EXPECT_TRUE(erased(made));
}

TEST(CopyJig, GroupCopyToAPointInModelSpace) {
  JigDrawing drawing;
  const OdDbObjectId a = drawing.addReference(OdGePoint3d(1, 0, 0)), b = drawing.addReference(OdGePoint3d(1, 2, 0));
  OdArray<OdGeVector3d> offsets;
  offsets.append(OdGeVector3d());
  offsets.append(OdGeVector3d(0, -1, 0));
  for (bool escape : {true, false}) {
    TZBarJigI jig(OdGeVector3d(), OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis));
    OdArray<OdDbObjectId> created;
    OdGePoint3d point(-7, -7, 0);
    Script(escape ? u"drag 2,2\n^C\n" : u"drag 2,2\n6,6,3\n");
    EXPECT_EQ(DragBarReferenceGroupCopy(jig, ids({a, b}), offsets, OdGeMatrix3d::kIdentity, 1.0, created, point),
              escape ? 5000 : 5100);
    if (escape) {
      EXPECT_TRUE(created.isEmpty());
      EXPECT_TRUE(Near(point, OdGePoint3d(-7, -7, 0)));
      continue;
    }
    ASSERT_EQ(created.size(), 2u);
    EXPECT_TRUE(Near(point, OdGePoint3d(6, 6, 0)));
    EXPECT_TRUE(Near(insPoint(created[0]), OdGePoint3d(6, 6, 0)));
    EXPECT_TRUE(Near(insPoint(created[1]), OdGePoint3d(6, 7, 0)));
  }
}

TEST(CopyJig, TemplatePlacementAndItsFlips) {
  JigDrawing drawing;
  const OdDbObjectId source = drawing.addReference(OdGePoint3d(1, 0, 0));
  struct Case {
    OdGeVector3d mirror;
    const char16_t* script;
    int result;
    double angle;
    OdGeVector3d placement;
  } cases[] = {
      {OdGeVector3d::kXAxis, u"Flip\nFlip\n3,4,5\n", 5100, 0.5, {4, 4, 0}},  // twice round: the same angle
      {OdGeVector3d::kXAxis, u"Flip\n3,4\n", 5100, 0.5 + kPi, {2, 4, 0}},
      {OdGeVector3d(), u"Flip\n3,4\n", 5100, 0.5, {4, 4, 0}},  // no side to flip to
      {OdGeVector3d::kXAxis, u"Flip\n\n", 5000, 0.5 + kPi, {-9, -9, -9}},
      {OdGeVector3d::kXAxis, u"Flip\n^C\n", -5001, 0.5, {-9, -9, -9}},
  };
  for (const Case& c : cases) {
    TZBarJigK jig(OdGePoint3d(), OdGeVector3d(1, 0, 0), c.mirror, OdGeVector3d::kZAxis);
    jig.setMarkerId(arrow());
    double angle = 0.5;
    OdGeVector3d placement(-9, -9, -9);
    Script(c.script);
    EXPECT_EQ(DragNewBarReference(jig, source, OdGeVector3d::kZAxis, OdGeMatrix3d::kIdentity, 1, angle, placement, 1.0),
              c.result);
    EXPECT_NEAR(angle, c.angle, 1e-9) << win::utf16ToUtf8(c.script);
    EXPECT_TRUE(placement.isEqualTo(c.placement, OdGeTol(1e-9)));
    EXPECT_TRUE(visible(source));
  }
}

}  // namespace
