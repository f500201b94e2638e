// The relaying's geometry without windows: the candidate marks, the vertex switches and zoom factor, the
// placement handed back and the constructed reference point.
#include <gtest/gtest.h>

#include <cmath>

#include "RelayGeometry.h"

namespace {

std::u16string texts(const std::vector<RelayItemEntry>& entries) {
  std::u16string all;
  for (const auto& e : entries) all += (all.empty() ? u"" : u" ") + e.displayText;
  return all;
}

void expectPoint(const OdGePoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

OdGePoint3d moved(const OdGeMatrix3d& m, OdGePoint3d p) { return p.transformBy(m); }

}  // namespace

TEST(RelayCandidates, NumericOrderSpatialViewsAndSkippedNames) {
  std::vector<RelayItemEntry> entries;
  struct Step {
    const char16_t* name;
    bool spatial;
    bool added;
  };
  const Step steps[] = {{u"10", false, true}, {u"7", false, false} /* the changed mark */, {u"3", true, true},
                        {u"100", false, true}, {u"10", true, false} /* listed already */, {u"", false, false},
                        {u"4", false, true},   {u"A", false, true} /* no number: first */};
  for (const auto& s : steps) EXPECT_EQ(addRelayCandidate(entries, u"7", s.name, s.spatial), s.added) << (&s - steps);
  EXPECT_EQ(texts(entries), u"A 3-A 3-B 3-C 4 10 100");
  ASSERT_EQ(entries.size(), 7u);
  for (int view = 0; view < 3; ++view) {
    EXPECT_EQ(entries[1 + view].kind, view + 1);
    EXPECT_EQ(entries[1 + view].itemName, u"3");
    EXPECT_TRUE(entries[1 + view].partnerName.empty());
  }
  EXPECT_EQ(entries[4].kind, 0);
  // Equal numbers keep the order they came in.
  EXPECT_TRUE(addRelayCandidate(entries, u"7", u"4b", false));
  EXPECT_EQ(texts(entries), u"A 3-A 3-B 3-C 4 4b 10 100");
  EXPECT_EQ(relayItemNumber(u"99999999999"), INT32_MAX);
}

TEST(RelayVertexBoxes, OneBoxStaysCheckedAndStatusFollows) {
  struct Case {
    bool main, segments;
    bool clickMain;
    bool mainAfter, segmentsAfter;
    int32_t status;
  };
  const Case cases[] = {
      {true, false, true, false, true, 1},   // clearing the only box checks the other
      {false, true, false, true, false, 0},  // the same the other way round
      {true, false, false, true, true, 2},
      {true, true, true, false, true, 1},
      {true, true, false, true, false, 0},
  };
  for (const auto& c : cases) {
    bool main = c.main, segments = c.segments;
    if (c.clickMain) toggleRelayVertexBox(main, segments);
    else toggleRelayVertexBox(segments, main);
    EXPECT_EQ(main, c.mainAfter);
    EXPECT_EQ(segments, c.segmentsAfter);
    EXPECT_EQ(relayDisplayStatus(main, segments), c.status);
  }
  // A stored status opens its boxes and reads back the same; an unknown one opens as the main vertices.
  for (int32_t status : {0, 1, 2, 7, -1}) {
    bool main = false, segments = false;
    relayVertexBoxes(status, main, segments);
    EXPECT_EQ(relayDisplayStatus(main, segments), status == 1 || status == 2 ? status : 0) << status;
  }
}

TEST(RelayScale, BoundsAreExclusiveAndSmallChangesIgnored) {
  struct Case {
    double current, typed;
    bool taken;
  };
  const Case cases[] = {{1.0, 0.01, false}, {1.0, 1000.0, false}, {1.0, 1.01, false}, {1.0, 0.995, false},
                        {1.0, 1.02, true},  {1.0, 0.02, true},    {1.0, 999.0, true},  {1.0, NAN, false},
                        {1.0, -5.0, false}};
  for (const auto& c : cases) {
    double scale = c.current;
    EXPECT_EQ(acceptRelayScale(c.typed, scale), c.taken) << c.typed;
    EXPECT_EQ(scale, c.taken ? c.typed : c.current) << c.typed;
  }
}

TEST(RelayPlacement, TurnThenReferencePointOntoTheChangedOne) {
  const OdGePoint3d oldRef(100, 50, 0), newRef(10, 20, 0);
  struct Case {
    RelayTurn turn;
    OdGePoint3d probe;
    OdGePoint3d expected;  // where newRef + probe offset lands
  };
  // Offsets of (1, 0, 0) from the new reference point after the turn.
  const Case cases[] = {
      {{false, false, M_PI / 2}, {11, 20, 0}, {100, 51, 0}},
      {{false, false, 0}, {11, 20, 0}, {101, 50, 0}},
      {{false, true, 0}, {11, 20, 0}, {99, 50, 0}},               // about YZ: x turns round
      {{true, false, 0}, {10, 21, 0}, {100, 49, 0}},              // about ZX: y turns round
      {{true, false, M_PI / 2}, {10, 21, 0}, {101, 50, 0}},       // mirrored first, then turned
      {{true, true, M_PI}, {11, 21, 0}, {101, 51, 0}},
  };
  for (const auto& c : cases) {
    const OdGeMatrix3d m = relayResultMatrix(c.turn, newRef, oldRef, nullptr);
    expectPoint(moved(m, newRef), 100, 50, 0);
    expectPoint(moved(m, c.probe), c.expected.x, c.expected.y, c.expected.z);
  }
  // The result is R then the translation by P_old - R * P_new.
  const OdGeMatrix3d r = OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis);
  const OdGeMatrix3d expected = OdGeMatrix3d::translation(oldRef - moved(r, newRef)) * r;
  EXPECT_TRUE(relayResultMatrix({false, false, M_PI / 2}, newRef, oldRef, nullptr).isEqualTo(expected));
}

TEST(RelayPlacement, ViewsOfASpatialBarMultiplyOnTheRight) {
  struct Case {
    int32_t kind;
    OdGeVector3d x, y, z;
  };
  const Case cases[] = {{0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                        {2, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {3, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                        {4, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {5, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {6, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
  const OdGePoint3d oldRef(5, 6, 0), newRef(1, 2, 0);
  for (const auto& c : cases) {
    const OdGeMatrix3d view = relayViewSystem(c.kind);
    EXPECT_TRUE(view.getCsXAxis().isEqualTo(c.x) && view.getCsYAxis().isEqualTo(c.y) &&
                view.getCsZAxis().isEqualTo(c.z))
        << c.kind;
    RelayItemEntry entry{c.kind, u"3", u"3", {}};
    const OdGeMatrix3d plain = relayResultMatrix({}, newRef, oldRef, nullptr);
    EXPECT_TRUE(relayResultMatrix({}, newRef, oldRef, &entry).isEqualTo(plain * view)) << c.kind;
  }
}

TEST(RelayDisplay, ZoomCentresTheReferencePointAndScalesAboutTheViewCentre) {
  RelayView view;
  view.viewCentre = OdGePoint3d(50, 0, 0);
  const OdGePoint3d ref(10, 10, 0);
  // Without zoom the bar stays where it is; a scale acts about the view centre.
  expectPoint(moved(relayOldDisplayTransform(view, ref, true), ref), 10, 10, 0);
  view.scale = 2.0;
  expectPoint(moved(relayOldDisplayTransform(view, ref, true), ref), -30, 20, 0);
  expectPoint(moved(relayOldDisplayTransform(view, ref, false), ref), 10, 10, 0);
  view.zoomOn = true;
  expectPoint(moved(relayOldDisplayTransform(view, ref, true), ref), 50, 0, 0);
  expectPoint(moved(relayOldDisplayTransform(view, ref, true), OdGePoint3d(11, 10, 0)), 52, 0, 0);

  // The new bar lands on the changed bar's point, or on the view centre while zoomed.
  const OdGePoint3d newRef(1, 1, 0), oldRef(7, 3, 0);
  const RelayTurn turn{false, false, M_PI};
  view.zoomOn = false;
  view.scale = 1.0;
  expectPoint(moved(relayNewDisplayTransform(view, turn, newRef, oldRef, true), newRef), 7, 3, 0);
  expectPoint(moved(relayNewDisplayTransform(view, turn, newRef, oldRef, true), OdGePoint3d(2, 1, 0)), 6, 3, 0);
  view.zoomOn = true;
  view.scale = 3.0;
  expectPoint(moved(relayNewDisplayTransform(view, turn, newRef, oldRef, true), OdGePoint3d(2, 1, 0)), 47, 0, 0);
  expectPoint(moved(relayNewDisplayTransform(view, turn, newRef, oldRef, false), OdGePoint3d(2, 1, 0)), 49, 0, 0);
}

TEST(RelayReferencePoint, ConstructedByDistanceOrProjectionReplacesTheLast) {
  const OdGePoint3d base(10, 0, 0);
  std::vector<OdGePoint3d> points{{1, 1, 1}, {0, 0, 0}};
  ASSERT_TRUE(constructRelayPoint(points, base, 90.0, true, 5.0, OdGePoint3d(99, 99, 0)));
  expectPoint(points.back(), 10, 5, 0);
  expectPoint(points.front(), 1, 1, 1);
  ASSERT_TRUE(constructRelayPoint(points, base, 0.0, false, 5.0, OdGePoint3d(13, 7, 4)));
  expectPoint(points.back(), 13, 0, 0);
  ASSERT_TRUE(constructRelayPoint(points, base, 45.0, false, 0.0, OdGePoint3d(8, 10, 0)));
  expectPoint(points.back(), 14, 4, 0);
  ASSERT_TRUE(constructRelayPoint(points, base, 180.0, false, 0.0, OdGePoint3d(13, 2, 0)));
  expectPoint(points.back(), 13, 0, 0);  // behind the base along the line: a negative projection
  ASSERT_EQ(points.size(), 2u);
  std::vector<OdGePoint3d> none;
  EXPECT_FALSE(constructRelayPoint(none, base, 0.0, true, 5.0, base));
  EXPECT_TRUE(none.empty());
}

TEST(RelayReferencePoint, PickOutsideItsArrayKeepsThePoint) {
  const std::vector<OdGePoint3d> bar{{1, 0, 0}, {2, 0, 0}}, segments{{0, 3, 0}}, refs{{0, 0, 4}};
  struct Case {
    int32_t kind, index;
    bool taken;
    OdGePoint3d point;
  };
  const Case cases[] = {{1, 1, true, {2, 0, 0}}, {2, 0, true, {0, 3, 0}}, {3, 0, true, {0, 0, 4}},
                        {1, 2, false, {9, 9, 9}}, {2, -1, false, {9, 9, 9}}, {3, 1, false, {9, 9, 9}},
                        {0, 0, false, {9, 9, 9}}, {4, 0, false, {9, 9, 9}}};
  for (const auto& c : cases) {
    OdGePoint3d p(9, 9, 9);
    EXPECT_EQ(refreshRelayReference(c.kind, c.index, bar, segments, refs, p), c.taken) << c.kind << c.index;
    expectPoint(p, c.point.x, c.point.y, c.point.z);
  }
}

TEST(RelayDisplay, ExtentsStartAtTheFirstPointAndTakeTheTransformedArrays) {
  RelayExtents extents;
  EXPECT_TRUE(extents.empty);
  extents.add({});
  EXPECT_TRUE(extents.empty);
  // All below and left of the origin: a start from zero would keep 0 as the maximum.
  extents.add({{-10, -4, 7}, {-2, -8, 0}});
  EXPECT_FALSE(extents.empty);
  EXPECT_EQ(extents.minimumX, -10);
  EXPECT_EQ(extents.maximumX, -2);
  EXPECT_EQ(extents.minimumY, -8);
  EXPECT_EQ(extents.maximumY, -4);
  expectPoint(extents.centre(), -6, -6, 0);
  // The new bar's arrays go in as displayed: shifted by (20, 0, 0) its point widens the right side only.
  extents.add({{0, -5, 0}}, OdGeMatrix3d::translation(OdGeVector3d(20, 0, 0)));
  EXPECT_EQ(extents.maximumX, 20);
  EXPECT_EQ(extents.minimumY, -8);
  expectPoint(extents.centre(), 5, -6, 0);
}
