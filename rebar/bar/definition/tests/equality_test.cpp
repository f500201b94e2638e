// Equal and kindred shapes, with the matrix between equal ones; the bar against cut-view planes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BarUnits.h"
#include "definition_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Gives the tests a quarter-turn hook in which direction, kind and straight length are free. A
// case that needs a length in diameters writes straightLengthDiam into the result afterwards.
YlRcBarAnchor hook(const OdGeVector3d& direction, int32_t type = 1, double straight = 0.1) {
  return YlRcBarAnchor(direction, type, 4.0, 0.5 * kPi, straight, -1.0);
}

// A solved bar, with its anchors set before solving.
YlRcBarDefinitionPtr solvedBar(std::initializer_list<V> points, const YlRcBarAnchor* start = nullptr,
                               const YlRcBarAnchor* end = nullptr, double d = 0.01) {
  YlRcBarDefinitionPtr bar = makeBar(points, d);
  if (start) bar->anchors[0] = *start;
  if (end) bar->anchors[1] = *end;
  // EXPECT rather than ASSERT, since a fatal gtest assertion may stand only in a function that
  // returns void. A failed solve is therefore reported while the bar still goes back to the
  // caller.
  EXPECT_EQ(bar->solveBar(true, false), 0);
  return bar;
}

// The matrices compared here come from chained rotations and inverses, so they agree only up to
// rounding and an exact comparison could fail.
bool sameMatrix(const OdGeMatrix3d& a, const OdGeMatrix3d& b) { return a.isEqualTo(b, OdGeTol(1e-9)); }

TEST(BarAnchorCompare, EqualKindredAndLike) {
  // nearlyUp leans by about 0.0005 radians and is not quite of unit length. It stands for a
  // deviation that the direction comparison has to absorb.
  const OdGeVector3d up(0, 1, 0), down(0, -1, 0), nearlyUp(0.0005, 1, 0);
  // Both have no anchor, one by default and one by kind 0 with every other value filled in. The
  // first case expects kind 0 to outweigh those leftover values.
  YlRcBarAnchor noneA, noneB(up, 0, 9.0, 1.0, 3.0, 2.0);
  // The straight lengths 0.2 and 0.3 differ, but both anchors get 7.0 as their length in
  // diameters. That agreement alone has to make them equal.
  YlRcBarAnchor longer = hook(up, 1, 0.2);
  longer.straightLengthDiam = 7.0;
  YlRcBarAnchor sameDiam = hook(up, 1, 0.3);
  sameDiam.straightLengthDiam = 7.0;
  YlRcBarAnchor bendOff = hook(up);
  // An offset of only 1e-9 on the bend diameter must already break all three comparisons, unlike
  // the direction, where 0.0005 is forgiven.
  bendOff.bendDiameter += 1e-9;
  const struct {
    const char* what;
    YlRcBarAnchor a, b;
    // The three answers are separate relations. Turning the hook to the opposite side costs only
    // equality, while another straight length costs equality and likeness but leaves the two
    // kindred. Two hooks with a straight length of 0.0 are kindred only, although all their values
    // agree.
    bool equal, kindred, like;
  } cases[] = {
      {"two missing anchors, whatever they hold", noneA, noneB, true, true, true},
      {"one missing", noneA, hook(up), false, false, false},
      {"the same hook", hook(up), hook(up), true, true, true},
      {"within the direction tolerance", hook(up), hook(nearlyUp), true, true, true},
      {"opposite directions", hook(up), hook(down), false, true, true},
      {"another kind", hook(up), hook(up, 2), false, false, false},
      {"bend diameter apart", hook(up), bendOff, false, false, false},
      {"other straight length", hook(up), hook(up, 1, 0.2), false, true, false},
      {"same length in diameters is enough", longer, sameDiam, true, true, true},
      {"no straight lengths at all", hook(up, 1, 0.0), hook(up, 1, 0.0), false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.isEqualTo(c.b), c.equal) << c.what;
    EXPECT_EQ(c.a.isKindredTo(c.b), c.kindred) << c.what;
    EXPECT_EQ(c.a.isLikeTo(c.b), c.like) << c.what;
    // The swapped call checks that equality does not depend on which anchor is asked.
    EXPECT_EQ(c.b.isEqualTo(c.a), c.equal) << c.what;
  }
}

TEST(BarEquality, MovedShapeIsEqualWithItsPlacement) {
  YlRcBarDefinitionPtr mine = solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0, 0.5, 0}});
  // The same U as above with its points entered (2, 1, 0) further on. That offset is absent from
  // the matrix expected below, which is built from the two base matrices alone.
  YlRcBarDefinitionPtr stored = solvedBar({{2, 1, 0}, {3, 1, 0}, {3, 1.5, 0}, {2, 1.5, 0}});
  // The right-hand factor acts first, so a point is shifted and then turned. The origin goes to
  // (5, 3, 0) and from there to about (3.89, 4.34, 0).
  const OdGeMatrix3d place = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis) *
                             OdGeMatrix3d::translation(OdGeVector3d(5, 3, 0));
  mine->baseMatrix = OdGeMatrix3d::translation(OdGeVector3d(1, 1, 1));
  stored->baseMatrix = place;
  // Starts as something no correct answer can be, so a call that leaves the matrix unwritten is
  // noticed.
  OdGeMatrix3d m = OdGeMatrix3d::scaling(7.0);
  EXPECT_TRUE(mine->isEqualTo(stored.get(), &m));
  // The matrix leads from this bar's placement to the other's: undo the own base, then apply the
  // other one. The point (1, 1, 1) goes back to the origin and on to about (3.89, 4.34, 0).
  EXPECT_TRUE(sameMatrix(m, place * mine->baseMatrix.inverse()));
  // The matrix is optional; a caller that wants only the answer passes null.
  EXPECT_TRUE(mine->isEqualTo(stored.get(), nullptr));
  // The steel is not part of the shape.
  stored->barMaterial[0] = u'X';
  EXPECT_TRUE(mine->isEqualTo(stored.get(), nullptr));

  // Every mismatch answers false and leaves the identity.
  const OdGeVector3d up(0, 1, 0);
  const YlRcBarAnchor start = hook(up);
  // Each bar departs from the U of total length 2.5 in one respect. In "length" the total is 1 +
  // 0.6 + 1 = 2.6. In "same length, other shape" the last leg runs by (-0.8, 0.6) and so is still
  // 1 long, which leaves only the shape to tell the bars apart.
  const struct {
    const char* what;
    YlRcBarDefinitionPtr other;
  } different[] = {
      {"diameter", solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, nullptr, nullptr, 0.012)},
      {"vertex count", solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}})},
      {"length", solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.6, 0}, {0, 0.6, 0}})},
      {"same length, other shape", solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.2, 1.1, 0}})},
      {"an anchor", solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, &start)},
  };
  for (const auto& c : different) {
    // Reset for each case; otherwise the identity left by the case before would hide a call that
    // writes nothing.
    m = OdGeMatrix3d::scaling(7.0);
    EXPECT_FALSE(mine->isEqualTo(c.other.get(), &m)) << c.what;
    EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity)) << c.what;
  }
  // A null bar is an ordinary mismatch, not an error. The matrix already holds the identity from
  // the loop, so only the answer is checked.
  EXPECT_FALSE(mine->isEqualTo(nullptr, &m));
}

// The bar walked the other way, turned by a quarter about Z and moved: its points in reverse order.
YlRcBarDefinitionPtr walkedBack(std::initializer_list<V> points, const YlRcBarAnchor* start = nullptr,
                                const YlRcBarAnchor* end = nullptr) {
  // Turns first and then moves: (3, 0, 0) becomes (0, 3, 0) and then (5, 1, 1).
  const OdGeMatrix3d turn =
      OdGeMatrix3d::translation(OdGeVector3d(5, -2, 1)) * OdGeMatrix3d::rotation(0.5 * kPi, OdGeVector3d::kZAxis);
  std::vector<V> back(points.begin(), points.end());
  // After this, point i of the new bar is point n - 1 - i of the list, which is why the callers
  // give the anchors for the swapped ends.
  std::reverse(back.begin(), back.end());
  YlRcBarVertexArray v;
  for (const V& p : back)
    v.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z).transformBy(turn), OdGeVector3d(), 0.0));
  // kOdRxObjAttach lets the smart pointer take over the reference that new created instead of
  // adding a second one, which would keep the bar from ever being released.
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                                 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
  if (start) bar->anchors[0] = *start;
  if (end) bar->anchors[1] = *end;
  EXPECT_EQ(bar->solveBar(true, false), 0);
  return bar;
}

TEST(BarEquality, ABarWalkedTheOtherWayIsEqualWithItsEndsAnchorsSwapped) {
  const YlRcBarAnchor up = hook(OdGeVector3d(0, 1, 0)), other = hook(OdGeVector3d(0, 1, 0), 2);
  // An initializer_list only refers to its elements, and copying it does not copy them. These
  // named lists have to outlive the table below, whose entries point into the same arrays.
  const std::initializer_list<V> l = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}};
  // The legs are 1, 3 and 2, so read backwards they are 2, 3 and 1. With unequal outer legs the
  // direct order cannot match, and a true answer has to come from the reversed one.
  const std::initializer_list<V> u = {{0, 1, 0}, {0, 0, 0}, {3, 0, 0}, {3, 2, 0}};
  const std::initializer_list<V> z = {{0, 0, 0}, {1, 0, 0}, {1, 4, 0}, {3, 4, 0}};
  const struct {
    const char* what;
    std::initializer_list<V> points;
    // backStart and backEnd belong to the bar in its own walking order. Its start is the end of
    // mine, so equal bars have mineStart matching backEnd and mineEnd matching backStart.
    const YlRcBarAnchor *mineStart, *mineEnd, *backStart, *backEnd;
    bool equal;
  } cases[] = {
      {"an L of legs 3 and 1", l, nullptr, nullptr, nullptr, nullptr, true},
      {"a U of unequal legs", u, nullptr, nullptr, nullptr, nullptr, true},
      {"a Z of unequal legs", z, nullptr, nullptr, nullptr, nullptr, true},
      {"the hook at the start is the other's at its end", l, &up, nullptr, nullptr, &up, true},
      {"hooks of two kinds change ends too", u, &up, &other, &other, &up, true},
      {"a hook on the other leg is another bar", l, &up, nullptr, &up, nullptr, false},
      {"hooks of two kinds on the wrong ends", u, &up, &other, &up, &other, false},
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr mine = solvedBar(c.points, c.mineStart, c.mineEnd);
    YlRcBarDefinitionPtr back = walkedBack(c.points, c.backStart, c.backEnd);
    // The two bases turn about different axes and only one of them shifts, so a matrix that left
    // out either base would miss the points checked below.
    mine->baseMatrix = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis);
    back->baseMatrix =
        OdGeMatrix3d::translation(OdGeVector3d(0, 7, 0)) * OdGeMatrix3d::rotation(1.1, OdGeVector3d::kZAxis);
    OdGeMatrix3d m;
    // Fatal on purpose: the point check below means nothing if the answer, and with it the matrix,
    // is wrong.
    ASSERT_EQ(mine->isEqualTo(back.get(), &m), c.equal) << c.what;
    ASSERT_EQ(back->isEqualTo(mine.get(), nullptr), c.equal) << c.what;
    if (!c.equal) continue;
    // The matrix carries every placed point of this bar onto the other's placed point.
    const int n = mine->getVertNr();
    for (int i = 0; i < n; ++i) {
      // transformBy changes the point it is called on, so a copy is transformed and the vertex
      // keeps its axisPoint.
      const OdGePoint3d placed =
          OdGePoint3d(mine->vertices->getAt(n - 1 - i)->axisPoint).transformBy(mine->baseMatrix);
      const OdGePoint3d theirs = OdGePoint3d(back->vertices->getAt(i)->axisPoint).transformBy(back->baseMatrix);
      EXPECT_TRUE(OdGePoint3d(placed).transformBy(m).isEqualTo(theirs, OdGeTol(1e-9))) << c.what << " " << i;
    }
  }
}

TEST(BarEquality, TheDirectMatchWins) {
  // A U matches itself both ways; the direct form wins.
  YlRcBarDefinitionPtr u = solvedBar({{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  YlRcBarDefinitionPtr same = solvedBar({{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  same->baseMatrix = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 4));
  OdGeMatrix3d m;
  EXPECT_TRUE(u->isEqualTo(same.get(), &m));
  // The direct match is a plain shift by 4 along Z. A reversed match would have to swap the two
  // ends, which no shift can do, so this comparison tells the two apart.
  EXPECT_TRUE(sameMatrix(m, same->baseMatrix));
}

TEST(BarEquality, LastFilletComparesAsTheFirstAndNothingIsWritten) {
  const struct {
    const char* what;
    // The first and last of three vertices carry the values. Only the first fillet decides: 0.02
    // against 0.02 is equal although the last ones are 0.5 and 0.0, while 0.02 against 0.04 is
    // not, even with 0.3 at both ends.
    double mineFirst, mineLast, otherFirst, otherLast;
    bool equal;
  } cases[] = {
      {"last fillets differ", 0.02, 0.5, 0.02, 0.0, true},
      {"last fillets agree, first ones differ", 0.02, 0.3, 0.04, 0.3, false},
      {"last fillet equals the other's first only", 0.0, 0.04, 0.04, 0.04, false},
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr mine = solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    YlRcBarDefinitionPtr other = solvedBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    mine->vertices->getAt(0)->fillet = c.mineFirst;
    mine->vertices->getAt(2)->fillet = c.mineLast;
    other->vertices->getAt(0)->fillet = c.otherFirst;
    other->vertices->getAt(2)->fillet = c.otherLast;
    // Taken once the fillets are set, since those values belong to the state that both calls must
    // leave as it was.
    const YlRcBarVertexArray mineBefore(*mine->vertices), otherBefore(*other->vertices);
    EXPECT_EQ(mine->isEqualTo(other.get(), nullptr), c.equal) << c.what;
    EXPECT_EQ(other->isEqualTo(mine.get(), nullptr), c.equal) << c.what;
    EXPECT_TRUE(mine->vertices->isEqualTo(mineBefore)) << c.what;
    EXPECT_TRUE(other->vertices->isEqualTo(otherBefore)) << c.what;
  }
}

TEST(BarEquality, StraightBarsTurnAndFlipByTheirHooks) {
  const OdGeVector3d up(0, 1, 0), down(0, -1, 0);
  const YlRcBarAnchor hookUp = hook(up), hookDown = hook(down), longHook = hook(up, 1, 0.3);
  // Turning about X leaves a bar on the X axis in place and takes +Y to -Y, which brings an upward
  // hook onto a downward one.
  const OdGeMatrix3d halfTurnX = OdGeMatrix3d::rotation(kPi, OdGeVector3d::kXAxis);
  // The end frame (2,0) towards (0,0) and the space point laid onto the start frame.
  const OdGeMatrix3d flip = OdGeMatrix3d::rotation(kPi, OdGeVector3d::kYAxis, OdGePoint3d(1, 0, 0));
  const struct {
    const char* what;
    // hookUp and longHook differ in straight length, 0.1 against 0.3, so the swapped pair fits
    // only end for end. Two hooks on one side can never meet two opposed ones, because a turn
    // about the bar moves both hooks together.
    const YlRcBarAnchor *mineStart, *mineEnd, *otherStart, *otherEnd;
    bool equal;
    // Refused cases expect the identity here, so the matrix is checked for every row.
    OdGeMatrix3d matrix;
  } cases[] = {
      {"hooks on the same side", &hookUp, nullptr, &hookUp, nullptr, true, OdGeMatrix3d::kIdentity},
      {"hooks on opposite sides", &hookUp, nullptr, &hookDown, nullptr, true, halfTurnX},
      {"hook at the start against one at the end", &hookUp, nullptr, nullptr, &hookUp, true, flip},
      {"two hooks swapped end for end", &hookUp, &longHook, &longHook, &hookUp, true, flip},
      {"one hook against two", &hookUp, nullptr, &hookUp, &hookUp, false, OdGeMatrix3d::kIdentity},
      {"hooks that are not alike", &hookUp, nullptr, &longHook, nullptr, false, OdGeMatrix3d::kIdentity},
      {"two hooks one way against two opposed", &hookUp, &hookUp, &hookUp, &hookDown, false, OdGeMatrix3d::kIdentity},
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr mine = solvedBar({{0, 0, 0}, {2, 0, 0}}, c.mineStart, c.mineEnd);
    YlRcBarDefinitionPtr other = solvedBar({{0, 0, 0}, {2, 0, 0}}, c.otherStart, c.otherEnd);
    // Equal lengths whichever end carries the hook.
    for (YlRcBarAnchor& a : mine->anchors) a.length = a.type ? 0.1 : 0.0;
    // Overwrites what solving left. Even the hook with the straight part of 0.3 gets the length
    // 0.1, so a refusal has to come from the hooks themselves and not from their lengths.
    for (YlRcBarAnchor& a : other->anchors) a.length = a.type ? 0.1 : 0.0;
    OdGeMatrix3d m;
    EXPECT_EQ(mine->isEqualTo(other.get(), &m), c.equal) << c.what;
    EXPECT_TRUE(sameMatrix(m, c.matrix)) << c.what;
    // For bars of two vertices the one-segment comparison has to give the same answer as the
    // general one, again without a matrix.
    EXPECT_EQ(mine->isEqualToOneSeg(other.get(), nullptr), c.equal) << c.what;
  }
}

TEST(BarEquality, StraightBarsPlacedAnywhereMeetEndForEndAndHookForHook) {
  // The cases of a turn and of a flip, with bases that are neither the identity nor alike: the matrix
  // carries this bar's placed ends and hook onto the other's.
  const OdGeVector3d up(0, 1, 0), down(0, -1, 0);
  const YlRcBarAnchor hookUp = hook(up), hookDown = hook(down), longHook = hook(up, 1, 0.3);
  const struct {
    const char* what;
    const YlRcBarAnchor *mineStart, *mineEnd, *otherStart, *otherEnd;
    // Says which end of the other bar this bar's start must meet. In the "turned" case the hook
    // also changes sides, so a flip alone is not enough there.
    bool flipped;
  } cases[] = {
      {"hooks on the same side", &hookUp, nullptr, &hookUp, nullptr, false},
      {"hooks on opposite sides", &hookUp, nullptr, &hookDown, nullptr, false},
      {"hook at the start against one at the end", &hookUp, nullptr, nullptr, &hookUp, true},
      {"hook at the start against one at the end, turned", &hookUp, nullptr, nullptr, &hookDown, true},
      {"two hooks swapped end for end", &hookUp, &longHook, &longHook, &hookUp, true},
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr mine = solvedBar({{0, 0, 0}, {2, 0, 0}}, c.mineStart, c.mineEnd);
    YlRcBarDefinitionPtr other = solvedBar({{0, 0, 0}, {2, 0, 0}}, c.otherStart, c.otherEnd);
    for (YlRcBarAnchor& a : mine->anchors) a.length = a.type ? 0.1 : 0.0;
    for (YlRcBarAnchor& a : other->anchors) a.length = a.type ? 0.1 : 0.0;
    // The turn about X keeps this bar parallel to X, with its ends at (4, 0, 1) and (6, 0, 1). The
    // other bar's ends lie at (0, 7, 0) and about (0.91, 8.78, 0), so neither base can be left out
    // unnoticed.
    mine->baseMatrix =
        OdGeMatrix3d::translation(OdGeVector3d(4, 0, 1)) * OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis);
    other->baseMatrix =
        OdGeMatrix3d::translation(OdGeVector3d(0, 7, 0)) * OdGeMatrix3d::rotation(1.1, OdGeVector3d::kZAxis);
    OdGeMatrix3d m;
    ASSERT_TRUE(mine->isEqualTo(other.get(), &m)) << c.what;
    for (int i = 0; i < 2; ++i) {
      const OdGePoint3d placed = OdGePoint3d(mine->vertices->getAt(i)->axisPoint).transformBy(mine->baseMatrix);
      // With a flip, end 0 pairs with end 1 and the other way round.
      const int j = c.flipped ? 1 - i : i;
      const OdGePoint3d theirs = OdGePoint3d(other->vertices->getAt(j)->axisPoint).transformBy(other->baseMatrix);
      EXPECT_TRUE(OdGePoint3d(placed).transformBy(m).isEqualTo(theirs, OdGeTol(1e-9))) << c.what << " " << i;
    }
    // Picks an end that carries a hook, the start when both do. For the two swapped hooks this
    // pairs hookUp at this bar's start with hookUp at the other's end.
    const int end = mine->anchors[0].type ? 0 : 1, partner = c.flipped ? 1 - end : end;
    // The ends of a straight bar say nothing about its turn about its own axis, so the hook
    // direction is checked as well. A matrix times a vector applies no translation, as a direction
    // requires.
    const OdGeVector3d hooked = mine->baseMatrix * mine->anchors[end].direction;
    EXPECT_TRUE((m * hooked).isEqualTo(other->baseMatrix * other->anchors[partner].direction, OdGeTol(1e-9)))
        << c.what;
  }
}

// A bar of equal legs turning by the given angles (degrees) at vertices 1, 2 and 3, optionally drawn
// from its far end.
YlRcBarDefinitionPtr turningBar(double t1, double t2, double t3, double leg = 1.0, bool backwards = false) {
  OdGePoint3dArray p;
  p.append(OdGePoint3d());
  double heading = 0.0;
  // The leading zero lays the first leg along X, and each later value adds to the heading. The
  // angles 90, -90, 90 with legs of 1 give (0, 0), (1, 0), (1, 1), (2, 1), (2, 2).
  for (double turn : {0.0, t1, t2, t3}) {
    heading += turn * kPi / 180.0;
    p.append(p.last() + OdGeVector3d(std::cos(heading), std::sin(heading), 0) * leg);
  }
  YlRcBarVertexArray vertices;
  // Four legs make five points. Drawn backwards, vertex i takes point 4 - i, so the corner of
  // vertex 1 becomes vertex 3.
  for (int i = 0; i < 5; ++i) vertices.append(new YlRcBarVertex(p[backwards ? 4 - i : i], OdGeVector3d(), 0.0));
  // The two points given here only create the bar; setBarVertex then puts in the five real ones.
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  bar->setBarVertex(vertices);
  return bar;
}

TEST(BarKinship, BendsAndAnglesWithoutLengths) {
  YlRcBarDefinitionPtr mine = turningBar(90, -90, 90);
  // Later bends may differ by 4 degrees but not by 6, and the first bend may be anything. The bar
  // of "other diameter" has exactly the points of mine, so its 0.012 is all that separates them.
  const struct {
    const char* what;
    YlRcBarDefinitionPtr other;
    bool kindred;
  } cases[] = {
      {"other lengths", turningBar(90, -90, 90, 1.7), true},
      {"a later bend 4 degrees off", turningBar(90, -94, 90), true},
      {"a later bend 6 degrees off", turningBar(90, -90, 96), false},
      {"the first bend is not measured", turningBar(30, -90, 90), true},
      {"other diameter", makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, 0.012), false},
      {"other vertex count", makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), false},
  };
  // The false leaves the anchors out of the comparison.
  for (const auto& c : cases) EXPECT_EQ(mine->isKindredTo(c.other.get(), false), c.kindred) << c.what;

  // Fillets that only match end for end compare the angles in reverse order, and exactly.
  YlRcBarDefinitionPtr uneven = turningBar(90, -90, 45);
  // Marks the first bend only. On the bar drawn from its far end the same corner is vertex 3, so
  // the fillets do not match in the direct order and the reversed order has to be used.
  uneven->vertices->getAt(1)->fillet = 0.02;
  // One degree is enough to refuse here, although the direct order above lets 4 degrees pass.
  for (const auto& [last, kindred] : {std::pair<double, bool>{45, true}, {46, false}}) {
    YlRcBarDefinitionPtr drawnBack = turningBar(90, -90, last, 1.5, true);
    drawnBack->vertices->getAt(3)->fillet = 0.02;
    EXPECT_EQ(uneven->isKindredTo(drawnBack.get(), false), kindred) << last;
  }

  // Fillets and arc marks must match in one of the two orders.
  YlRcBarDefinitionPtr filleted = turningBar(90, -90, 90);
  // The next checks build on each other: fillets at 1 against none, at 1 and 3 against 1 only, and
  // finally the same on both bars. Changing the order of these writes changes what each check
  // tests.
  filleted->vertices->getAt(1)->fillet = 0.02;
  EXPECT_FALSE(mine->isKindredTo(filleted.get(), false));
  filleted->vertices->getAt(3)->fillet = 0.02;
  mine->vertices->getAt(1)->fillet = 0.02;
  EXPECT_FALSE(mine->isKindredTo(filleted.get(), false));
  mine->vertices->getAt(3)->fillet = 0.02;
  EXPECT_TRUE(mine->isKindredTo(filleted.get(), false));

  // The anchors only when asked, and then either sense.
  mine = turningBar(90, -90, 90);
  YlRcBarDefinitionPtr hooked = turningBar(90, -90, 90);
  hooked->anchors[0] = hook(OdGeVector3d(0, 1, 0));
  // Points to the other side and has a straight length of 0.4 instead of 0.1; kindred anchors may
  // differ in both.
  mine->anchors[0] = hook(OdGeVector3d(0, -1, 0), 1, 0.4);
  EXPECT_TRUE(mine->isKindredTo(hooked.get(), true));
  // Pointing along X is neither the direction of the other hook nor its opposite, so the bars are
  // refused as soon as the anchors are asked for.
  mine->anchors[0] = hook(OdGeVector3d(1, 0, 0));
  EXPECT_FALSE(mine->isKindredTo(hooked.get(), true));
  EXPECT_TRUE(mine->isKindredTo(hooked.get(), false));
}

// A bar whose solved points are its entered ones.
YlRcBarDefinitionPtr placedBar(std::initializer_list<V> points) {
  YlRcBarDefinitionPtr bar = makeBar(points);
  // The plane tests rely on exact heights such as -0.005 - 1e-14, so the points are copied over
  // directly and nothing is computed on the way.
  for (int i = 0; i < bar->vertices->length(); ++i) bar->vertices->getAt(i)->axisPoint = bar->vertices->getAt(i)->point;
  return bar;
}

// The slice between heights z1 and z2 (metres of the definition), taken along +Z in drawing units.
bool between(const YlRcBarDefinition& bar, double z1, double z2) {
  const double f = UnitScaleFactor(true);
  // The view direction has length 7, so the answer must not depend on a unit vector.
  return bar.isBarBetween(OdGePlane(OdGePoint3d(0, 0, z1 * f), OdGeVector3d::kZAxis),
                          OdGePlane(OdGePoint3d(0, 0, z2 * f), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, 7));
}

TEST(BarPlanes, BetweenTheCutAndDepthPlanes) {
  // Points on a circle of radius 1 in the XZ plane at the given angles (degrees).
  const auto onCircle = [](double degrees, bool arc) {
    // The height is the sine: 20, 60 and 150 degrees lie at about 0.34, 0.87 and 0.5, while the
    // arc through them passes the top of the circle at height 1.
    return V{std::cos(degrees * kPi / 180.0), 0.0, std::sin(degrees * kPi / 180.0), arc};
  };
  // The slice is [0, 0.5]; the bar's radius 0.005 widens it to [-0.005, 0.505].
  const struct {
    const char* what;
    YlRcBarDefinitionPtr bar;
    // For the arc cases, 0.97 lies above all three points but below the top at 1, so only the arc
    // reaches the slice and the straight legs do not. From 1.1, widened to 1.095, even the arc
    // stays below.
    double z1, z2;
    // A bar that crosses a plane, lies within the slice or touches its widened edge counts as
    // inside, with rounding of 1e-14 forgiven. A single vertex does not, even at height 0.2,
    // because it has no segment.
    bool inside;
  } cases[] = {
      {"crosses the cut plane", placedBar({{0, 0, -1}, {0, 0, 0.2}}), 0, 0.5, true},
      {"crosses both planes", placedBar({{0, 0, -1}, {0, 0, 1}}), 0, 0.5, true},
      {"slanted, wholly inside", placedBar({{0, 0, 0.1}, {1, 0, 0.3}, {1, 1, 0.4}}), 0, 0.5, true},
      {"slanted, wholly above", placedBar({{0, 0, 1}, {1, 0, 2}}), 0, 0.5, false},
      {"slanted, wholly below", placedBar({{0, 0, -2}, {1, 0, -1}}), 0, 0.5, false},
      {"flat, inside", placedBar({{0, 0, 0.25}, {1, 0, 0.25}, {1, 1, 0.25}}), 0, 0.5, true},
      {"flat, below by less than the radius", placedBar({{0, 0, -0.004}, {1, 0, -0.004}}), 0, 0.5, true},
      {"flat, on the widened plane", placedBar({{0, 0, -0.005}, {1, 0, -0.005}}), 0, 0.5, true},
      {"flat, a hair beyond it", placedBar({{0, 0, -0.005 - 1e-14}, {1, 0, -0.005 - 1e-14}}), 0, 0.5, true},
      {"flat, below by more than the radius", placedBar({{0, 0, -0.006}, {1, 0, -0.006}}), 0, 0.5, false},
      {"flat, above", placedBar({{0, 0, 0.6}, {1, 0, 0.6}}), 0, 0.5, false},
      {"arc dipping in between its points",
       placedBar({onCircle(20, true), onCircle(60, false), onCircle(150, false)}), 0.97, 1.5, true},
      {"the same points straight", placedBar({onCircle(20, false), onCircle(60, false), onCircle(150, false)}),
       0.97, 1.5, false},
      {"arc below the slice", placedBar({onCircle(20, true), onCircle(60, false), onCircle(150, false)}), 1.1, 1.5,
       false},
      {"arc crossing, then a leg", placedBar({{-1, 0, 0, true}, {0, 0, 1}, {1, 0, 0}, {1, 0, -1}}), 0.4, 0.5,
       true},
      {"a single vertex", placedBar({{0, 0, 0.2}}), 0, 0.5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(between(*c.bar, c.z1, c.z2), c.inside) << c.what;
}

TEST(BarPlanes, FreeLengthMarkAsksEverySubItem) {
  // Lying flat above the slice; a sub-item moved down by 0.8 lies in it.
  YlRcBarDefinitionPtr bar = solvedBar({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
  // From here on only the sub-items count. The bar's own height of 1 no longer matters, as the
  // second check below shows with a slice right around it.
  bar->barFreeLengthItem = true;
  EXPECT_FALSE(between(*bar, 0, 0.5)) << "no sub-items";
  EXPECT_FALSE(between(*bar, 0.9, 1.1)) << "no sub-items, even where the bar lies";

  auto record = [&](double dz, int vectors) {
    auto* r = new YlRcDistVector(bar->vertices);
    // The number of vectors is set freely, so that a record can be made shorter than the bar's
    // three vertices.
    r->vectors.resize(vectors);
    for (OdGeVector3d& v : r->vectors) v = OdGeVector3d(0, 0, dz);
    return r;
  };
  // A shift of zero leaves the sub-item at height 1, outside the slice.
  bar->appendDistVec(record(0.0, 3));
  EXPECT_FALSE(between(*bar, 0, 0.5));
  // Its two vectors would lower the points to 1 - 0.8 = 0.2, inside the slice, so the false answer
  // comes from the missing third vector alone.
  bar->appendDistVec(record(-0.8, 2));  // short of the vertices: skipped
  EXPECT_FALSE(between(*bar, 0, 0.5));
  // A complete record at height 0.2. One sub-item in the slice is enough, whatever the two records
  // before it say.
  bar->appendDistVec(record(-0.8, 3));
  EXPECT_TRUE(between(*bar, 0, 0.5));
  // Asking changes nothing in the definition.
  EXPECT_TRUE(bar->vertices->getAt(0)->point.isEqualTo(OdGePoint3d(0, 0, 1)));
  EXPECT_TRUE(bar->vertices->getAt(0)->axisPoint.isEqualTo(OdGePoint3d(0, 0, 1)));
  EXPECT_TRUE(bar->isFreeLengthItem());
}

TEST(BarPlanes, ParallelPlanesAndSpaceVectors) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  // Neither the sign nor the length of the normal matters, but a tilt of about 6 degrees, (0, 0.1,
  // 1), is already refused.
  const struct {
    OdGeVector3d normal;
    bool parallel;
  } planes[] = {{OdGeVector3d(0, 0, 1), true}, {OdGeVector3d(0, 0, -3), true}, {OdGeVector3d(1, 0, 0), false},
                {OdGeVector3d(0, 0.1, 1), false}};
  for (const auto& p : planes) {
    // The plane passes through (4, 5, 6), away from the bar: only its direction counts, not its
    // distance.
    EXPECT_EQ(bar->isBarParallelWith(OdGePlane(OdGePoint3d(4, 5, 6), p.normal)), p.parallel) << p.normal.y;
    // A bar of one vertex spans no direction and is parallel with no plane, not even with one that
    // is parallel to the U above.
    EXPECT_FALSE(makeBar({{0, 0, 0}})->isBarParallelWith(OdGePlane(OdGePoint3d(), p.normal)));
  }

  // Filled with nines so that values left unwritten can be told from results.
  OdGeVector3d start(9, 9, 9), end(9, 9, 9);
  ASSERT_TRUE(bar->getSpaceVector(start, end));
  // The start vector agrees with the middle leg, from (2, 0, 0) to (2, 1, 0), and the end vector
  // with the same leg walked back.
  EXPECT_EQ(start, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(end, OdGeVector3d(0, -1, 0));
  // A straight bar points from its ends to the space point (0, 1, 0).
  ASSERT_TRUE(makeBar({{1, 0, 0}, {3, 0, 0}})->getSpaceVector(start, end));
  // The start vector is measured from the far point: (0, 1, 0) - (3, 0, 0) = (-3, 1, 0). The end
  // vector is measured from (1, 0, 0), which gives (-1, 1, 0). Neither is brought to unit length.
  EXPECT_EQ(start, OdGeVector3d(-3, 1, 0));
  EXPECT_EQ(end, OdGeVector3d(-1, 1, 0));
  start = end = OdGeVector3d(9, 9, 9);
  // One vertex is too few for a space vector: the call answers false and leaves the caller's start
  // value as it was.
  EXPECT_FALSE(makeBar({{1, 0, 0}})->getSpaceVector(start, end));
  EXPECT_EQ(start, OdGeVector3d(9, 9, 9));
}

}  // namespace
