// The placement jigs and their drivers over references in a formwork cut: result codes for points,
// Enter and Esc, the samples that change nothing, and drag marks and visibility after every exit.
#include <cmath>

#include "DbEntity.h"
#include "OvRxModule.h"
#include "YlRcFormworkCut.h"
#include "jig_fixture.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Samples or typed answers are queued with Script, a jig's sampler or a whole driver consumes
// them, and the returned code is then compared with the state left in the drawing. The sampler
// checks set the jig's fields directly, while the driver checks work on a JigDrawing whose cut
// holds references. Cases in one table share that drawing, so a case starts from what earlier ones
// left unless the loop resets it. Script has to come before the call, since the input is read
// while the sampler or driver runs.
const double kPi = 3.14159265358979323846;

// Asks the cut for its own list, so a reference that is in the database but was never appended to
// this cut gives false.
bool cutHolds(OdDbObjectId cut, OdDbObjectId reference) {
  OdArray<OdDbObjectId> list;
  YlRcFormworkCut::cast(cut.safeOpenObject())->getReferenceIdArray(list);
  return list.contains(reference);
}

TEST(PlacementJigs, SamplesEqualToTheCurrentValueChangeNothing) {
  UseTexts();
  // D snaps to P1 or P2 (P1 on a tie), after projecting onto its plane.
  TZBarJigD d;
  d.m_p1.set(0, 0, 0);
  d.m_p2.set(10, 0, 0);
  d.m_plane.set(OdGePoint3d(), OdGeVector3d::kZAxis);
  d.m_current = d.m_p1;
  // One line is used up by each sampler call below. 6,0,4 drops to (6,0,0), which is 4 from P2 and
  // 6 from P1, so the jig moves to P2. 5,0 is 5 from both and goes back to P1, which makes the
  // last sample a change again.
  Script(u"drag 2,3\ndrag 6,0,4\ndrag 5,0\ndrag 10,0\n");
  EXPECT_EQ(d.sampler(), OvEdJig::kNoChange);  // snaps onto the current P1
  EXPECT_EQ(d.sampler(), OvEdJig::kNormal);
  EXPECT_TRUE(Near(d.m_current, d.m_p2));
  EXPECT_EQ(d.sampler(), OvEdJig::kNormal);  // halfway: P1
  EXPECT_TRUE(Near(d.m_current, d.m_p1));
  EXPECT_EQ(d.sampler(), OvEdJig::kNormal);

  TZBarJigE e;
  e.m_project = true;
  e.m_plane.set(OdGePoint3d(), OdGeVector3d::kZAxis);
  e.m_current.set(1, 1, 0);
  // With m_project set the comparison uses the point dropped onto z = 0: 1,1,5 becomes (1,1,0),
  // the current value, and 2,1,5 becomes (2,1,0).
  Script(u"drag 1,1\ndrag 1,1,5\ndrag 2,1,5\n");
  EXPECT_EQ(e.sampler(), OvEdJig::kNoChange);
  EXPECT_EQ(e.sampler(), OvEdJig::kNoChange);  // equal only once projected
  EXPECT_EQ(e.sampler(), OvEdJig::kNormal);
  EXPECT_TRUE(Near(e.m_current, OdGePoint3d(2, 1, 0)));

  TZBarJigH h(OdGePoint3d(), OdGeVector3d::kZAxis);
  // The first 0 already counts as unchanged, so a new jig starts at angle 0. The second 30 is
  // compared with the angle stored by the call before it.
  Script(u"drag 0\ndrag 30\ndrag 30\n");
  EXPECT_EQ(h.sampler(), OvEdJig::kNoChange);
  EXPECT_EQ(h.sampler(), OvEdJig::kNormal);
  EXPECT_EQ(h.sampler(), OvEdJig::kNoChange);
}

TEST(PlacementJigs, IntoPlaceMovesTheGroupAndAppendsToTheCut) {
  JigDrawing drawing;
  const OdDbObjectId a = drawing.addReference(OdGePoint3d(1, 0, 0)), b = drawing.addReference(OdGePoint3d(2, 0, 0));
  struct Case {
    bool withOffsets;
    const char16_t* script;
    // Esc gives 5000 from this driver, where the move, step, marker and rotation drivers give
    // -5002.
    int result;
  } cases[] = {{false, u"drag 3,3\n10,10\n", 5100}, {true, u"drag 3,3\n10,10\n", 5100}, {false, u"drag 3,3\n^C\n", 5000}};
  for (const Case& c : cases) {
    OdArray<OdGeVector3d> offsets;
    if (c.withOffsets) {
      offsets.append(OdGeVector3d(0, 1, 0));
      offsets.append(OdGeVector3d(0, 2, 0));
    }
    TZBarJigA jig(offsets, OdGeVector3d(1, 0, 0));
    OdArray<OdDbObjectId> group = ids({a, b});
    // A value no script enters, so a cancelled drag can be seen to leave the caller's point alone.
    OdGePoint3d point(-7, -7, 0);
    Script(c.script);
    EXPECT_EQ(DragBarIntoPlace(jig, drawing.cut(), drawing.definitionId, OdDbObjectId(), OdGeVector3d::kXAxis,
                               OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdArray<double>(), 1.0, false, group,
                               point),
              c.result);
    EXPECT_EQ(dragMark(a), 0);
    EXPECT_EQ(dragMark(b), 0);
    if (c.result != 5100) {
      EXPECT_EQ(group.size(), 2u);
      EXPECT_TRUE(Near(point, OdGePoint3d(-7, -7, 0)));
      continue;
    }
    // The new reference goes in at the front: group[0] is the new one, and a and b move up by one
    // place.
    ASSERT_EQ(group.size(), 3u);
    EXPECT_TRUE(Near(point, OdGePoint3d(10, 10, 0)));
    EXPECT_TRUE(Near(insPoint(group[0]), OdGePoint3d(9, 10, 0)));
    // The entered point less the jig's vector gives the new reference's place: (10,10) - (1,0) =
    // (9,10). Offset i is added for the i-th old member, so a lands on (9,11) and b on (9,12).
    // Without offsets all three share (9,10), wherever a and b stood before.
    EXPECT_TRUE(Near(insPoint(a), OdGePoint3d(9, c.withOffsets ? 11 : 10, 0)));
    EXPECT_TRUE(Near(insPoint(b), OdGePoint3d(9, c.withOffsets ? 12 : 10, 0)));
    EXPECT_TRUE(cutHolds(drawing.cut(), group[0]));
  }
}

TEST(PlacementJigs, CutOnALockedLayerIsUnlockedForTheAppendOnly) {
  JigDrawing drawing;
  const OdDbObjectId layer = addLayer(u"LockedCut", true);
  YlRcFormworkCut::cast(drawing.cut().safeOpenObject(OdDb::kForWrite))->setLayer(layer);
  HMODULE manager = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx").c_str());
  ASSERT_NE(manager, nullptr);
  // The counter runs on from earlier layer changes, so only the difference across the drag is
  // compared.
  const int32_t before = ovhost::layerTableChangesApplied();
  TZBarJigA jig{OdArray<OdGeVector3d>(), OdGeVector3d()};
  OdArray<OdDbObjectId> group;
  OdGePoint3d point;
  Script(u"4,4\n");
  EXPECT_EQ(DragBarIntoPlace(jig, drawing.cut(), drawing.definitionId, OdDbObjectId(), OdGeVector3d::kXAxis,
                             OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdArray<double>(), 1.0, false, group, point),
            5100);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(ovhost::layerTableChangesApplied() - before, 2);  // unlocked and locked again
  EXPECT_TRUE(isLocked(layer));
  EXPECT_TRUE(cutHolds(drawing.cut(), group[0]));
}

TEST(PlacementJigs, MoveStepAndMarkerResults) {
  JigDrawing drawing;
  const OdDbObjectId r = drawing.addReference(OdGePoint3d(1, 1, 0)), other = drawing.addReference(OdGePoint3d(2, 2, 0));
  struct Case {
    int jig;  // 0 move (B), 1 step (D), 2 cross marker (E)
    const char16_t* script;
    int result;
    // The expected insertion point of r for the move and step jigs, but the returned point for the
    // marker jig.
    OdGePoint3d moved;
  } cases[] = {
      {0, u"drag 3,3\n7,7\n", 5100, {6, 7, 0}},
      {0, u"drag 3,3\n^C\n", -5002, {1, 1, 0}},
      {1, u"drag 9,1\n8,0\n", 5100, {10, 0, 1}},  // P2 plus the shift
      {1, u"^C\n", -5002, {1, 1, 0}},
      {1, u"Nonsense\n", -5001, {1, 1, 0}},
      {2, u"drag 3,3\n5,6,9\n", 5100, {5, 6, 0}},  // projected onto the plane
      {2, u"^C\n", -5002, {-7, -7, 0}},
  };
  for (const Case& c : cases) {
    // A successful move or step leaves r elsewhere, so it is put back before each case. The other
    // reference is not reset, and only its drag mark is checked.
    YlRcBarReference::cast(r.safeOpenObject(OdDb::kForWrite))->setInsPoint(OdGePoint3d(1, 1, 0));
    Script(c.script);
    if (c.jig == 0) {
      // The vector is taken off the entered point, so 7,7 puts r at (6,7,0).
      TZBarJigB jig(OdGeVector3d(1, 0, 0), OdGePoint3d(1, 1, 0));
      EXPECT_EQ(DragBarReferenceMove(jig, ids({r, other})), c.result);
      EXPECT_TRUE(Near(insPoint(r), c.moved));
      EXPECT_EQ(dragMark(other), 0);
    } else if (c.jig == 1) {
      TZBarJigD jig;
      jig.m_p1.set(0, 0, 0);
      jig.m_p2.set(10, 0, 0);
      jig.m_shift.set(0, 0, 1);
      EXPECT_EQ(DragBarReferenceStep(jig, r, OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis), c.result);
      EXPECT_TRUE(Near(insPoint(r), c.moved));
    } else {
      TZBarJigE jig;
      OdGePoint3d point(-7, -7, 0);
      EXPECT_EQ(DragCrossMarkerInPlane(jig, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, point), c.result);
      EXPECT_TRUE(Near(point, c.moved));
    }
    EXPECT_TRUE(visible(r));
  }
  // A null reference id gives -5001, the same code as an unknown word at the prompt, and no input
  // is queued for it.
  EXPECT_EQ(DragBarReferenceStep(*std::make_unique<TZBarJigD>(), OdDbObjectId(), OdGePoint3d(), OdGeVector3d::kZAxis),
            -5001);
}

TEST(PlacementJigs, RotationTakesTheDefaultAngleOnEnter) {
  JigDrawing drawing;
  struct Case {
    const char16_t* script;
    int result;
    // Where the reference that starts at (10,0,0) ends up after turning about the origin.
    OdGePoint3d member;
  } cases[] = {
      {u"\n", 5100, {0, 10, 0}},         // the default, 90 degrees
      {u"drag 45\n180\n", 5100, {-10, 0, 0}},
      {u"^C\n", -5002, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    // A finished rotation moves the references, so every case gets a new pair.
    const OdDbObjectId first = drawing.addReference(OdGePoint3d(5, 0, 0)),
                       member = drawing.addReference(OdGePoint3d(10, 0, 0));
    TZBarJigH jig(OdGePoint3d(), OdGeVector3d::kZAxis);
    // Passed in radians, while the prompt shows it as 90 and the typed 180 is read as degrees.
    double angle = kPi / 2;
    Script(c.script);
    EXPECT_EQ(DragBarReferenceRotation(jig, ids({first, member}), angle, 1.0), c.result) << win::utf16ToUtf8(c.script);
    EXPECT_TRUE(Near(insPoint(member), c.member, 1e-9)) << win::utf16ToUtf8(c.script);
    EXPECT_NE(Output().find(u"<90"), std::u16string::npos);
    // The default is left as it was even when 180 is typed, so the caller can't read the chosen
    // angle from it.
    EXPECT_EQ(angle, kPi / 2);
    EXPECT_TRUE(visible(first));
    EXPECT_TRUE(visible(member));
    EXPECT_EQ(dragMark(member), 0);
  }
}

}  // namespace
