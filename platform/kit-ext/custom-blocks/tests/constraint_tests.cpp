// The propagation of a 2D constraint group's modified curves: the rules one constraint at a time, the
// walk over the group, and the kit's evaluation of a network that holds the group.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DbAssoc2dConstraintGroup.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "PvAssocActionPE.h"
#include "PvConstraintRules.h"
#include "RxObjectImpl.h"

namespace {

typedef OdConstrainedBoundedLine Line;
typedef OdConstrainedCircle Circle;
typedef OdConstrainedArc Arc;
typedef OdGePoint3d P;

const double kPi = 3.14159265358979323846;

// A database with one constraint group open for write.
struct GroupFixture {
  // The group is added to the database in the constructor, so a test can fill it at once. The
  // database is declared first and so is destroyed after the group pointer is released.
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbAssoc2dConstraintGroupPtr group = OdDbAssoc2dConstraintGroup::createObject();
  GroupFixture() { db->addOdDbObject(group.get()); }

  // Returns the node held by the group, so the pointer is good only as long as the group's node
  // is; tests must not delete it.
  template <class T, class... A>
  T* add(A&&... args) {
    return static_cast<T*>(group->addConstrainedGeometry(newConstraintGroupNode<T>(std::forward<A>(args)...).get()));
  }
  // The order of the list is part of what is tested: several rules treat the first geometry
  // differently from the second.
  template <class T>
  T* constrain(std::initializer_list<OdConstrainedGeometry*> geometries) {
    return group->addGeometricConstraint<T>(OdArray<OdConstrainedGeometry*>(geometries));
  }
  // Looks up the start, end or centre point that the group keeps for a curve; the tests add no
  // such points themselves.
  OdConstrainedImplicitPoint* point(OdConstrainedGeometry* curve, OdConstrainedImplicitPoint::ImplicitPointType type) {
    return group->implicitPoint(curve->nodeId(), type);
  }
};

// Marks a geometry modified without changing it (what an entity change does through the group).
void touch(Circle* c) { c->setRadius(c->radius()); }
void touch(Line* l) { l->set(l->startPoint(), l->endPoint()); }

// The point is copied once, so an expression with side effects runs a single time, and each
// coordinate is reported separately with the case's text.
#define EXPECT_POINT(actual, ex, ey, ez, what)                 \
  do {                                                          \
    const OdGePoint3d a_ = (actual);                            \
    EXPECT_NEAR(a_.x, ex, 1e-9) << what;                        \
    EXPECT_NEAR(a_.y, ey, 1e-9) << what;                        \
    EXPECT_NEAR(a_.z, ez, 1e-9) << what;                        \
  } while (0)

// A modified circle of radius 3 and one of 4 under an equal-radius constraint, listed in both orders.
TEST(ConstraintRules, EqualRadiusTakesTheModifiedCirclesRadius) {
  struct Case {
    const char* what;
    bool firstModified, secondModified, secondIsArc;
    double first, second;  // radii after the rule
  } cases[] = {
      {"modified first", true, false, false, 3, 3},
      {"modified listed second", false, true, false, 4, 4},
      {"both modified: the first in order gives", true, true, false, 3, 3},
      {"neither modified", false, false, false, 3, 4},
      {"an arc is a circle", true, false, true, 3, 3},
  };
  for (const Case& c : cases) {
    // A new group per case, since the modified marks and radii of one case would change the
    // outcome of the next.
    GroupFixture f;
    Circle* a = f.add<Circle>(P(0, 0, 0), 3.0);
    Circle* b = c.secondIsArc ? f.add<Arc>(P(10, 0, 0), 4.0, 0.0, 1.0) : f.add<Circle>(P(10, 0, 0), 4.0);
    if (c.firstModified) touch(a);
    if (c.secondModified) touch(b);
    // The number passed is 0 and still the radii become 3 or 4: this rule takes its size from a
    // circle, not from the argument.
    PvConstraintRules::apply(f.constrain<OdEqualRadiusConstraint>({a, b}), 0.0);
    EXPECT_DOUBLE_EQ(a->radius(), c.first) << c.what;
    EXPECT_DOUBLE_EQ(b->radius(), c.second) << c.what;
  }
}

// Nothing is touched here, so the rule must work from the given length alone. The first line has
// length 5 and doubles to (6, 8); the second points down from y 1 and ends at 1 - 10 = -9; the
// third points along z from 2 and ends at 12.
TEST(ConstraintRules, EqualLengthGivesEveryLineTheReferenceLength) {
  GroupFixture f;
  Line* lines[] = {f.add<Line>(P(0, 0, 0), P(3, 4, 0)), f.add<Line>(P(1, 1, 0), P(1, -1, 0)),
                   f.add<Line>(P(0, 0, 2), P(0, 0, 30))};
  // Not part of the constraint; it only shares the group with the lines.
  f.add<Circle>(P(0, 0, 0), 1.0);
  PvConstraintRules::apply(f.constrain<OdEqualLengthConstraint>({lines[0], lines[1], lines[2]}), 10.0);
  EXPECT_POINT(lines[0]->endPoint(), 6, 8, 0, "first");
  EXPECT_POINT(lines[1]->startPoint(), 1, 1, 0, "second keeps its start");
  EXPECT_POINT(lines[1]->endPoint(), 1, -9, 0, "second");
  EXPECT_POINT(lines[2]->endPoint(), 0, 0, 12, "third");
}

TEST(ConstraintRules, CoincidenceMovesTheTrailingImplicitPointOntoTheLeadingOne) {
  typedef OdConstrainedImplicitPoint IP;
  {
    GroupFixture f;
    Line* a = f.add<Line>(P(0, 0, 0), P(5, 0, 0));
    Line* b = f.add<Line>(P(4, 1, 0), P(4, 6, 0));
    touch(a);
    // The second line's point is listed first, yet the first line leads because it is the modified
    // one.
    PvConstraintRules::apply(f.constrain<OdPointCoincidenceConstraint>({f.point(b, IP::kStartImplicit), f.point(a, IP::kEndImplicit)}), 0);
    EXPECT_POINT(b->startPoint(), 5, 0, 0, "start of the second line on the end of the first");
    EXPECT_POINT(b->endPoint(), 4, 6, 0, "its end stays");
    EXPECT_POINT(a->endPoint(), 5, 0, 0, "the leading line stays");
  }
  {
    GroupFixture f;  // the centre of a circle onto the start of a line
    Line* a = f.add<Line>(P(2, 2, 0), P(5, 0, 0));
    Circle* c = f.add<Circle>(P(9, 9, 0), 1.0);
    touch(a);
    PvConstraintRules::apply(f.constrain<OdPointCoincidenceConstraint>({f.point(a, IP::kStartImplicit), f.point(c, IP::kCenterImplicit)}), 0);
    EXPECT_POINT(c->centerPoint(), 2, 2, 0, "centre");
  }
  {
    GroupFixture f;  // trailing geometry that is not an implicit point
    Line* a = f.add<Line>(P(0, 0, 0), P(5, 0, 0));
    OdConstrainedPoint* free = f.add<OdConstrainedPoint>(P(7, 7, 0));
    touch(a);
    // The free point is the trailing member; it must neither move nor be marked modified.
    PvConstraintRules::apply(f.constrain<OdPointCoincidenceConstraint>({f.point(a, IP::kEndImplicit), free}), 0);
    EXPECT_POINT(free->point(), 7, 7, 0, "free point");
    EXPECT_FALSE(free->isModified());
  }
}

// The trailing line keeps its length of 4 and comes to run along +x like the leading one. Drawn
// the same way it begins at the lead's start, 0 to 4; drawn backwards it ends there, -4 to 0.
TEST(ConstraintRules, ColinearLaysTheTrailingLineOntoTheLeadingOne) {
  struct Case {
    const char* what;
    P start, end, newStart, newEnd;
  } cases[] = {
      {"same direction", P(0, 5, 0), P(4, 5, 0), P(0, 0, 0), P(4, 0, 0)},
      {"drawn backwards", P(4, 5, 0), P(0, 5, 0), P(-4, 0, 0), P(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // Both list orders must give the same result, since the modified line leads wherever it
    // stands.
    for (bool leadListedFirst : {true, false}) {
      GroupFixture f;
      Line* lead = f.add<Line>(P(0, 0, 0), P(10, 0, 0));
      Line* trail = f.add<Line>(c.start, c.end);
      touch(lead);
      PvConstraintRules::apply(leadListedFirst ? f.constrain<OdColinearConstraint>({lead, trail})
                                               : f.constrain<OdColinearConstraint>({trail, lead}), 0);
      const std::string what = std::string(c.what) + (leadListedFirst ? "" : ", lead listed second");
      EXPECT_POINT(trail->startPoint(), c.newStart.x, c.newStart.y, c.newStart.z, what);
      EXPECT_POINT(trail->endPoint(), c.newEnd.x, c.newEnd.y, c.newEnd.z, what);
      EXPECT_POINT(lead->endPoint(), 10, 0, 0, what);
    }
  }
}

// The circle of radius 2 moves until its centre is 2 away from the nearest point of the segment,
// on the side where it was. For the centre (13, 4) that point is (10, 0); the offset (3, 4) has
// length 5 and is scaled to (1.2, 1.6), which gives (11.2, 1.6).
TEST(ConstraintRules, TangentPlacesACircleAgainstALine) {
  struct Case {
    const char* what;
    bool circleFirst, circleModified, lineModified;
    P center, moved;
  } cases[] = {
      {"modified circle first", true, true, false, P(5, 7, 0), P(5, 2, 0)},
      {"line first, circle modified", false, true, false, P(5, 7, 0), P(5, 2, 0)},
      {"line first, nothing modified", false, false, false, P(5, 7, 0), P(5, 2, 0)},
      {"line first, line modified", false, false, true, P(5, 7, 0), P(5, 2, 0)},
      {"below the line keeps its side", true, true, false, P(5, -7, 0), P(5, -2, 0)},
      {"nearest point is the segment's end", true, true, false, P(13, 4, 0), P(11.2, 1.6, 0)},
      {"unmodified circle first moves nothing", true, false, true, P(5, 7, 0), P(5, 7, 0)},
  };
  for (const Case& c : cases) {
    GroupFixture f;
    Line* line = f.add<Line>(P(0, 0, 0), P(10, 0, 0));
    Circle* circle = f.add<Circle>(c.center, 2.0);
    if (c.circleModified) touch(circle);
    if (c.lineModified) touch(line);
    PvConstraintRules::apply(c.circleFirst ? f.constrain<OdTangentConstraint>({circle, line})
                                           : f.constrain<OdTangentConstraint>({line, circle}), 0);
    EXPECT_POINT(circle->centerPoint(), c.moved.x, c.moved.y, c.moved.z, c.what);
    // The circle is moved, never resized, and the line stays put in every case, also when the line
    // is the modified one.
    EXPECT_DOUBLE_EQ(circle->radius(), 2.0) << c.what;
    EXPECT_POINT(line->startPoint(), 0, 0, 0, c.what);
    EXPECT_POINT(line->endPoint(), 10, 0, 0, c.what);
  }
}

// The modified circle was radius 5 about the origin and is now radius 6; the arc of radius 1 moves, not
// resized, to touch the new size about the initial centre, from inside when its centre lay inside.
TEST(ConstraintRules, TangentMovesAnArcAgainstAModifiedCircle) {
  struct Case {
    const char* what;
    double initialRadius;
    P arcCenter;
    P newCenter;
  } cases[] = {
      {"inside: inner tangency", 5.0, P(3, 0, 0), P(5, 0, 0)},
      {"outside: outer tangency", 5.0, P(0, 8, 0), P(0, 7, 0)},
      {"on the circumference (ratio 1): outer", 5.0, P(5, 0, 0), P(7, 0, 0)},
      {"initial radius 0: outer", 0.0, P(0, 3, 0), P(0, 7, 0)},
  };
  for (const Case& c : cases) {
    GroupFixture f;
    Circle* circle = f.add<Circle>(P(0, 0, 0), c.initialRadius);
    Arc* arc = f.add<Arc>(c.arcCenter, 1.0, 0.0, kPi / 2);
    // Changes the radius and marks the circle modified, while the radius it was created with
    // remains known as the initial one. The inside or outside decision depends on that one: (5, 0)
    // lies inside the new radius 6 but on the old radius 5.
    circle->setRadius(6.0);
    PvConstraintRules::apply(f.constrain<OdTangentConstraint>({circle, arc}), 0);
    EXPECT_POINT(arc->centerPoint(), c.newCenter.x, c.newCenter.y, c.newCenter.z, c.what);
    EXPECT_DOUBLE_EQ(arc->radius(), 1.0) << c.what;
    // The arc spans 0 to a quarter turn, so its ends lie 1 to the right of and 1 above the centre;
    // this shows that it was moved without being turned.
    EXPECT_POINT(arc->startPoint(), c.newCenter.x + 1, c.newCenter.y, 0, c.what);
    EXPECT_POINT(arc->endPoint(), c.newCenter.x, c.newCenter.y + 1, 0, c.what);
    EXPECT_POINT(circle->centerPoint(), 0, 0, 0, c.what);
  }
  GroupFixture f;  // a second full circle is no arc: nothing moves
  Circle* circle = f.add<Circle>(P(0, 0, 0), 5.0);
  Circle* other = f.add<Circle>(P(3, 0, 0), 1.0);
  circle->setRadius(6.0);
  PvConstraintRules::apply(f.constrain<OdTangentConstraint>({circle, other}), 0);
  EXPECT_POINT(other->centerPoint(), 3, 0, 0, "full circle");
  EXPECT_FALSE(other->isModified());
}

// The trailing line turns about its start and keeps its length: (3, 3) has length 4.2426 and ends
// at that height on the y axis. From 45 and from 135 degrees it goes to the nearer square
// direction, +y both times. A parallel line of length 4 turns counter-clockwise, from (5, 2) to
// (1, 6).
TEST(ConstraintRules, PerpendicularTurnsTheTrailingLineSquare) {
  struct Case {
    const char* what;
    P leadEnd, start, end, newEnd;
  } cases[] = {
      {"already square: unchanged", P(10, 0, 0), P(2, -1, 0), P(2, 3, 0), P(2, 3, 0)},
      {"at 45 degrees", P(10, 0, 0), P(0, 0, 0), P(3, 3, 0), P(0, 4.242640687119285, 0)},
      {"at 135 degrees", P(10, 0, 0), P(0, 0, 0), P(-3, 3, 0), P(0, 4.242640687119285, 0)},
      {"parallel: turned about its start", P(10, 0, 0), P(1, 2, 0), P(5, 2, 0), P(1, 6, 0)},
  };
  for (const Case& c : cases) {
    GroupFixture f;
    Line* lead = f.add<Line>(P(0, 0, 0), c.leadEnd);
    Line* trail = f.add<Line>(c.start, c.end);
    touch(lead);
    // The leading line is listed second on purpose; only its modified mark makes it lead.
    PvConstraintRules::apply(f.constrain<OdPerpendicularConstraint>({trail, lead}), 0);
    EXPECT_POINT(trail->startPoint(), c.start.x, c.start.y, c.start.z, c.what);
    EXPECT_POINT(trail->endPoint(), c.newEnd.x, c.newEnd.y, c.newEnd.z, c.what);
  }
  GroupFixture f;  // the leading line must be modified
  Line* lead = f.add<Line>(P(0, 0, 0), P(10, 0, 0));
  Line* trail = f.add<Line>(P(0, 0, 0), P(3, 3, 0));
  PvConstraintRules::apply(f.constrain<OdPerpendicularConstraint>({lead, trail}), 0);
  EXPECT_POINT(trail->endPoint(), 3, 3, 0, "nothing modified");
}

// Geometry whose direction or side is not defined (a zero-length line, a centre on the line, arcs about
// one centre) gives the rule nothing to go by: the trailing geometry stays as it was, no error leaves,
// and the other lines of the constraint still follow it.
TEST(ConstraintRules, GeometryWithoutDirectionOrSideIsLeftAsItIs) {
  // Builds the geometry of one case and returns its constraint. It sets moved or circle to the
  // geometry that has to stay, and leaves the other pointer null, which the loop below takes as
  // nothing to check.
  typedef std::function<OdGeomConstraint*(GroupFixture&, Line*& moved, Circle*& circle)> Make;
  const struct Case {
    const char* what;
    Make make;
  } cases[] = {
      {"colinear, zero-length lead",
       [](GroupFixture& f, Line*& moved, Circle*&) {
         Line* lead = f.add<Line>(P(3, 3, 0), P(3, 3, 0));
         moved = f.add<Line>(P(0, 5, 0), P(4, 5, 0));
         touch(lead);
         return f.constrain<OdColinearConstraint>({lead, moved});
       }},
      {"perpendicular, zero-length lead",
       [](GroupFixture& f, Line*& moved, Circle*&) {
         Line* lead = f.add<Line>(P(3, 3, 0), P(3, 3, 0));
         moved = f.add<Line>(P(0, 0, 0), P(3, 3, 0));
         touch(lead);
         return f.constrain<OdPerpendicularConstraint>({lead, moved});
       }},
      {"perpendicular, zero-length trailing line",
       [](GroupFixture& f, Line*& moved, Circle*&) {
         Line* lead = f.add<Line>(P(0, 0, 0), P(10, 0, 0));
         moved = f.add<Line>(P(2, 2, 0), P(2, 2, 0));
         touch(lead);
         return f.constrain<OdPerpendicularConstraint>({lead, moved});
       }},
      {"equal length, zero-length line",
       [](GroupFixture& f, Line*& moved, Circle*&) {
         moved = f.add<Line>(P(2, 2, 0), P(2, 2, 0));
         Line* other = f.add<Line>(P(0, 0, 0), P(3, 4, 0));
         return f.constrain<OdEqualLengthConstraint>({moved, other});
       }},
      {"tangent, circle centred on the modified line",
       [](GroupFixture& f, Line*&, Circle*& circle) {
         Line* lead = f.add<Line>(P(-10, 0, 0), P(10, 0, 0));
         circle = f.add<Circle>(P(1, 0, 0), 2.0);
         touch(lead);
         return f.constrain<OdTangentConstraint>({lead, circle});
       }},
      {"tangent, modified circle centred on the line",
       [](GroupFixture& f, Line*&, Circle*& circle) {
         circle = f.add<Circle>(P(1, 0, 0), 2.0);
         Line* line = f.add<Line>(P(-10, 0, 0), P(10, 0, 0));
         circle->setRadius(3.0);
         return f.constrain<OdTangentConstraint>({circle, line});
       }},
      {"tangent, arc about the circle's centre",
       [](GroupFixture& f, Line*&, Circle*& arc) {
         Circle* lead = f.add<Circle>(P(4, 4, 0), 5.0);
         arc = f.add<Arc>(P(4, 4, 0), 1.0, 0.0, kPi / 2);
         lead->setRadius(6.0);
         return f.constrain<OdTangentConstraint>({lead, arc});
       }},
  };
  for (const Case& c : cases) {
    GroupFixture f;
    Line* moved = nullptr;
    Circle* circle = nullptr;
    OdGeomConstraint* constraint = c.make(f, moved, circle);
    // Positions are taken before the rule runs, because the expectation is no change at all,
    // whatever coordinates a case uses.
    const P start = moved ? moved->startPoint() : P(), end = moved ? moved->endPoint() : P();
    const P centre = circle ? circle->centerPoint() : P();
    // The length 10 matters to the equal-length case: a line without direction cannot be stretched
    // to it. The tangent, colinear and perpendicular cases get the same number.
    EXPECT_NO_THROW(PvConstraintRules::apply(constraint, 10.0)) << c.what;
    if (moved) {
      EXPECT_POINT(moved->startPoint(), start.x, start.y, start.z, c.what);
      EXPECT_POINT(moved->endPoint(), end.x, end.y, end.z, c.what);
    }
    if (circle) EXPECT_POINT(circle->centerPoint(), centre.x, centre.y, centre.z, c.what);
  }
  GroupFixture f;  // a zero-length line among equal lengths: the others still take the length
  Line* lines[] = {f.add<Line>(P(0, 0, 0), P(3, 4, 0)), f.add<Line>(P(2, 2, 0), P(2, 2, 0)),
                   f.add<Line>(P(1, 1, 0), P(1, -1, 0))};
  // The zero-length line stands between two normal ones, so a rule that stopped at it would leave
  // the third line at its old end.
  EXPECT_NO_THROW(PvConstraintRules::apply(f.constrain<OdEqualLengthConstraint>({lines[0], lines[1], lines[2]}), 10.0));
  EXPECT_POINT(lines[0]->endPoint(), 6, 8, 0, "first");
  EXPECT_POINT(lines[1]->endPoint(), 2, 2, 0, "zero length");
  EXPECT_POINT(lines[2]->endPoint(), 1, -9, 0, "third");
}

TEST(ConstraintRules, KindsOutsideTheTableAndWrongCountsChangeNothing) {
  GroupFixture f;
  Line* a = f.add<Line>(P(0, 0, 0), P(10, 0, 0));
  Line* b = f.add<Line>(P(0, 5, 0), P(4, 9, 0));
  Line* c = f.add<Line>(P(0, 7, 0), P(4, 7, 0));
  // Both lines are marked modified, so that an unchanged result comes from the kind or the count
  // and not from a lack of modified geometry.
  touch(a);
  touch(b);
  // The first four kinds have no rule. The last two have one but come with the wrong number of
  // lines: three for colinear, one for perpendicular.
  OdGeomConstraint* constraints[] = {
      f.constrain<OdParallelConstraint>({a, b}), f.constrain<OdFixedConstraint>({a, b}),
      f.constrain<OdDistanceConstraint>({a, b}), f.constrain<OdPointCurveConstraint>({a, b}),
      f.constrain<OdColinearConstraint>({a, b, c}), f.constrain<OdPerpendicularConstraint>({a}),
  };
  for (OdGeomConstraint* constraint : constraints) PvConstraintRules::apply(constraint, 3.0);
  EXPECT_POINT(b->startPoint(), 0, 5, 0, "b");
  EXPECT_POINT(b->endPoint(), 4, 9, 0, "b");
  EXPECT_POINT(c->endPoint(), 4, 7, 0, "c");
  // Only this line can be tested for the mark, since the other two were touched above.
  EXPECT_FALSE(c->isModified());
  // A kind without a rule is reported as kNone, which ties the unchanged geometry to the table of
  // rules.
  EXPECT_EQ(PvConstraintRules::kindOf(constraints[0]), PvConstraintRules::Kind::kNone);
}

// ---- the walk over a group

struct PeFixture : GroupFixture {
  // The extension is called directly in most tests, without being registered on the group class.
  OdStaticRxObject<PvAssocActionPE> pe;
  PeFixture() {
    // Initialises the class only if it is not initialised yet; the destructor takes it down again,
    // so each fixture starts from the same state and two of them should not be alive together.
    if (!PvAssocActionPE::desc()) PvAssocActionPE::rxInit();
  }
  ~PeFixture() { PvAssocActionPE::rxUninit(); }
};

TEST(AssocActionPE, CarriesEachModifiedCurvesSizeToItsNeighboursConstraints) {
  {
    PeFixture f;  // B is A's neighbour; B's equal length with C takes A's length
    Line* a = f.add<Line>(P(0, 0, 0), P(5, 0, 0));
    Line* b = f.add<Line>(P(0, 1, 0), P(2, 1, 0));
    Line* c = f.add<Line>(P(0, 2, 0), P(0, 9, 0));
    // The parallel constraint moves nothing; it only makes b a neighbour of a. That is how the
    // length 5 gets to b's other constraint, where b grows from 2 to 5 and c shrinks from 7 to 5.
    f.constrain<OdParallelConstraint>({a, b});
    f.constrain<OdEqualLengthConstraint>({b, c});
    touch(a);
    f.pe.evaluate(f.group.get());
    EXPECT_POINT(b->endPoint(), 5, 1, 0, "b");
    EXPECT_POINT(c->endPoint(), 0, 7, 0, "c");
    EXPECT_POINT(a->endPoint(), 5, 0, 0, "a keeps its own");
  }
  {
    PeFixture f;  // two modified lines share a neighbour: the later one's size stands
    Line* a = f.add<Line>(P(0, 0, 0), P(5, 0, 0));
    Line* b = f.add<Line>(P(0, 1, 0), P(8, 1, 0));
    Line* n = f.add<Line>(P(0, 2, 0), P(1, 2, 0));
    Line* m = f.add<Line>(P(0, 3, 0), P(1, 3, 0));
    f.constrain<OdParallelConstraint>({a, n});
    f.constrain<OdParallelConstraint>({b, n});
    // The line m is reached twice, with length 5 by way of a and with length 8 by way of b. The
    // second overwrites the first, so m ends at x 8.
    f.constrain<OdEqualLengthConstraint>({n, m});
    touch(a);
    touch(b);
    f.pe.evaluate(f.group.get());
    EXPECT_POINT(m->endPoint(), 8, 3, 0, "m");
  }
  {
    PeFixture f;  // a modified construction line or ray starts nothing; reached through another curve it counts
    OdConstrainedConstructionLine* x = f.add<OdConstrainedConstructionLine>(P(0, 0, 0), OdGeVector3d::kXAxis);
    // The last argument makes this bounded line a ray; it has the same class as the other lines,
    // so the walk cannot tell it apart by class alone.
    Line* ray = f.add<Line>(P(0, 4, 0), P(1, 4, 0), false);
    Line* b = f.add<Line>(P(0, 1, 0), P(2, 1, 0));
    Line* c = f.add<Line>(P(0, 2, 0), P(0, 9, 0));
    f.constrain<OdParallelConstraint>({x, b});
    f.constrain<OdParallelConstraint>({ray, b});
    f.constrain<OdEqualLengthConstraint>({b, c});
    x->setDirection(OdGeVector3d::kYAxis);
    // Both possible starting curves are modified now, so an unmoved c shows that their kind is
    // what excludes them.
    touch(ray);
    f.pe.evaluate(f.group.get());
    EXPECT_POINT(c->endPoint(), 0, 9, 0, "nothing carried");
    EXPECT_FALSE(c->isModified());
  }
  {
    PeFixture f;  // a modified circle's radius goes to its neighbour through equal radius
    Circle* a = f.add<Circle>(P(0, 0, 0), 3.0);
    Circle* b = f.add<Circle>(P(9, 0, 0), 4.0);
    // The modified circle is listed second, so its radius must be found by its mark and not by its
    // position.
    f.constrain<OdEqualRadiusConstraint>({b, a});
    a->setRadius(2.5);
    f.pe.evaluate(f.group.get());
    EXPECT_DOUBLE_EQ(b->radius(), 2.5);
  }
}

TEST(AssocActionPE, LeavesOtherActionsAndGroupsWithoutModifiedCurves) {
  PeFixture f;
  Line* a = f.add<Line>(P(0, 0, 0), P(5, 0, 0));
  Line* b = f.add<Line>(P(0, 1, 0), P(2, 1, 0));
  // The lengths 5 and 2 differ, so an evaluation that went ahead without a modified curve would
  // show in b.
  f.constrain<OdEqualLengthConstraint>({a, b});
  f.pe.evaluate(f.group.get());
  EXPECT_POINT(b->endPoint(), 2, 1, 0, "no modified curve");
  OdDbAssocNetworkPtr network = OdDbAssocNetwork::createObject();
  f.db->addOdDbObject(network.get());
  // With a modified now, evaluating the group would change b; passing a network or null must still
  // do nothing.
  touch(a);
  f.pe.evaluate(network.get());
  f.pe.evaluate(nullptr);
  EXPECT_POINT(b->endPoint(), 2, 1, 0, "not a group");
}

// The kit's evaluation: a line entity lengthened, the network evaluated, the other line follows.
TEST(AssocActionPE, RegisteredOnTheGroupClassTheNetworkCarriesAnEntityChange) {
  PeFixture f;
  OdDbBlockTableRecordPtr space = f.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto line = [&](const P& s, const P& e) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(s);
    l->setEndPoint(e);
    return space->appendOdDbEntity(l.get());
  };
  const OdDbObjectId first = line(P(0, 0, 0), P(4, 0, 0));
  const OdDbObjectId second = line(P(0, 2, 0), P(0, 6, 0));
  // Releases the model space record, which was open for write, before the group and the network
  // are set up.
  space = nullptr;
  // The entity id ties the node to the line in model space, so that a change of the entity can
  // reach the group and the group's result can go back to the entity.
  Line* a = static_cast<Line*>(f.group->addConstrainedGeometry(newConstraintGroupNode<Line>(P(0, 0, 0), P(4, 0, 0)).get(), first));
  Line* b = static_cast<Line*>(f.group->addConstrainedGeometry(newConstraintGroupNode<Line>(P(0, 2, 0), P(0, 6, 0)).get(), second));
  f.constrain<OdEqualLengthConstraint>({a, b});
  OdDbAssocNetworkPtr network = OdDbAssocNetwork::createObject();
  f.db->addOdDbObject(network.get());
  network->addAction(f.group.get());
  const OdDbObjectId groupId = f.group->objectId(), networkId = network->objectId();
  // The group and the network are let go here, as they are opened again by id below. From here on
  // they are reached as the kit reaches them, through the database.
  f.group = nullptr;
  network = nullptr;

  // From this point the kit finds the extension through the class of the group; nothing below
  // calls it directly.
  OdDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), &f.pe);
  {
    // The inner block closes the line again before the network is evaluated, so the new length of
    // 7 is in the database by then.
    OdDbLinePtr l = first.safeOpenObject(OdDb::kForWrite);
    l->setEndPoint(P(7, 0, 0));
  }
  {
    OdDbAssocActionPtr g = groupId.safeOpenObject(OdDb::kForWrite);
    // The change of the entity is reported by hand: the test sets the group's status, and the
    // network that holds the group takes over the transitive status checked below.
    g->setStatus(kChangedDirectlyAssocStatus);
  }
  OdDbAssocNetworkPtr net = networkId.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(net->status(), kChangedTransitivelyAssocStatus);
  net->evaluate(nullptr);
  EXPECT_EQ(net->status(), kIsUpToDateAssocStatus);
  // Released before the results are read, so the checks see objects that are no longer open for
  // write.
  net = nullptr;
  OdDbLinePtr other = second.safeOpenObject();
  // The second line starts at (0, 2) and points along +y, so length 7 puts its end at y 9.
  EXPECT_POINT(other->endPoint(), 0, 9, 0, "the second line takes the length 7");
  other = nullptr;
  OdDbAssoc2dConstraintGroupPtr g = groupId.safeOpenObject();
  // After a full evaluation the mark is gone, so the next evaluation does not start from this
  // curve again.
  EXPECT_FALSE(a->isModified());
  EXPECT_EQ(g->status(), kIsUpToDateAssocStatus);
  // The class holds a pointer to the fixture's extension, which ends with this test, so it has to
  // be taken off before the fixture goes.
  OdDbAssoc2dConstraintGroup::desc()->delX(AssocActionPE::desc());
}

// A group read back from its filed form has the same nodes, links and entities; damaged data fails
// and leaves the group as it was.
TEST(ConstraintGroupFiling, RoundTripAndDamagedData) {
  GroupFixture f;
  Line* a = f.add<Line>(P(0, 0, 0), P(4, 0, 0));
  Arc* arc = f.add<Arc>(P(1, 1, 0), 2.0, 0.5, 2.0);
  f.constrain<OdTangentConstraint>({a, arc});
  // Links implicit points of both curves, so the filed links cover points as well as whole curves.
  f.constrain<OdPointCoincidenceConstraint>({f.point(a, OdConstrainedImplicitPoint::kEndImplicit),
                                              f.point(arc, OdConstrainedImplicitPoint::kStartImplicit)});
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(f.db.get());
  f.group->dwgOutFields(filer.get());
  // A copy, because the same filer is given other data for each read below.
  const std::vector<OdUInt8> image = filer->data();

  // A failed read throws out of the filer; the drawing reader catches it as the damaged record.
  auto readInto = [&](OdDbAssoc2dConstraintGroup* group) {
    try {
      return group->dwgInFields(filer.get());
    } catch (const OdError& e) {
      return e.code();
    }
  };
  GroupFixture g;
  filer->setData(image);
  // Reads into a second, empty group, so whatever is found there comes from the image. The test
  // stops here on failure, as the lists compared below would be meaningless.
  ASSERT_EQ(readInto(g.group.get()), eOk);
  OdArray<OdConstrainedGeometry*> before, after;
  f.group->getConstrainedGeometries(before);
  g.group->getConstrainedGeometries(after);
  ASSERT_EQ(after.size(), before.size());
  for (unsigned i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i]->isA(), before[i]->isA()) << i;
    OdArray<OdConstrainedGeometry*> n1, n2;
    before[i]->getConnectedGeometries(n1);
    after[i]->getConnectedGeometries(n2);
    // The counts are asserted before the loop, which indexes both lists with one counter.
    ASSERT_EQ(n1.size(), n2.size()) << i;
    // Compared by node id, since the two groups hold different objects and their pointers can
    // never be equal.
    for (unsigned k = 0; k < n1.size(); ++k) EXPECT_EQ(n1[k]->nodeId(), n2[k]->nodeId()) << i;
  }
  // A line brings its two end points with it, so the line is entry 0, its start 1, its end 2 and
  // the arc 3.
  auto* arc2 = static_cast<Arc*>(after[3]);
  EXPECT_POINT(arc2->startPoint(), arc->startPoint().x, arc->startPoint().y, 0, "arc");
  EXPECT_EQ(static_cast<OdConstrainedImplicitPoint*>(after[2])->point(), P(4, 0, 0));

  // Every cut of the image fails without touching the group.
  for (std::size_t cut = 0; cut < image.size(); cut += 7) {
    GroupFixture h;
    // The group is not empty before the read, so a read that cleared or partly replaced its nodes
    // would be noticed.
    Line* keep = h.add<Line>(P(9, 9, 0), P(9, 10, 0));
    filer->setData(image.data(), cut);
    EXPECT_NE(readInto(h.group.get()), eOk) << cut;
    OdArray<OdConstrainedGeometry*> left;
    h.group->getConstrainedGeometries(left);
    // The line and its two end points make three.
    ASSERT_EQ(left.size(), 3u) << cut;
    // The same pointer, not an equal line: the original node must still be there, not a rebuilt
    // one.
    EXPECT_EQ(left[0], keep);
  }
}

}  // namespace
