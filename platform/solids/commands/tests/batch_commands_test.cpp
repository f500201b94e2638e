// The commands over many selected objects: EXTRUDE, REVOLVE, REGION, UNION, SUBTRACT, INTERSECT, INTERFERE, SECTION and SLICE, driven by scripted
// answers, read back from the kit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "DbArc.h"
#include "DbBody.h"
#include "DbCircle.h"
#include "DbCmColor.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRegion.h"
#include "DbRevolveOptions.h"
#include "DbSurface.h"
#include "DbText.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvViewState.h"
#include "SolidCommandsFixture.h"

namespace {

OdDbObjectId addEntity(OdDbEntity* e) { return ovCommitToDB(e); }

OdDbObjectId addCircle(const OdGePoint3d& centre, double radius) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(centre);
  c->setRadius(radius);
  return addEntity(c);
}

OdDbObjectId addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return addEntity(l);
}

// A region of a disc, in the drawing.
OdDbObjectId addDisc(const OdGePoint3d& centre, double radius) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(centre);
  c->setRadius(radius);
  OdRxObjectPtrArray curves, regions;
  curves.push_back(c);
  if (OdDbRegion::createFromCurves(curves, regions) != eOk || regions.empty()) return OdDbObjectId();
  return addEntity(OdDbEntity::cast(regions[0]));
}

std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

class BatchCommandsTest : public SolidCommandsTest {
protected:
  std::vector<OdDb3dSolidPtr> solids() {
    std::vector<OdDb3dSolidPtr> out;
    for (const OdDbEntityPtr& e : entities())
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(e); !s.isNull()) out.push_back(s);
    return out;
  }
  bool erased(const OdDbObjectId& id) { return id.isErased(); }
  void setView(const char16_t* direction) {
    ASSERT_TRUE(run(u"VPOINT", std::u16string(direction) + u"\n")) << out();
  }
};

}  // namespace

// ---- EXTRUDE

// The height as typed or picked: a typed height goes along the normal; a picked one goes to the side of
// the point as the view shows it (front view), and in a plan view the normal decides.
TEST_F(BatchCommandsTest, ExtrudeHeightTypedOrPickedInAView) {
  struct Case {
    const char16_t* view;
    const char16_t* height;
    double low, high;
  };
  const Case cases[] = {
      {u"0,0,1", u"5", 0, 5},        // typed
      {u"0,0,1", u"-2", -2, 0},      // typed negative: the other way
      {u"0,-1,0", u"0,0,-4", -4, 0},  // front view, picked below: the solid below
      {u"0,-1,0", u"0,0,3", 0, 3},   // front view, picked above
      {u"0,0,1", u"0,0,-4", 0, 4},   // plan view: the projected normal is nothing, the normal stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.height));
    setView(c.view);
    const OdDbObjectId circle = addCircle(OdGePoint3d(0, 0, 0), 1);
    ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\n" + c.height + u"\n")) << out();
    OdDb3dSolidPtr s = lastSolid();
    ASSERT_FALSE(s.isNull()) << out();
    EXPECT_NEAR(volumeOf(s), M_PI * (c.high - c.low), 1e-6);
    expectExtents(s, OdGePoint3d(-1, -1, c.low), OdGePoint3d(1, 1, c.high));
    // DELOBJ 1 (the default) erases the profile.
    EXPECT_TRUE(erased(circle));
    s->upgradeOpen();
    s->erase(true);
  }
  // The height of the last run is the next one's default.
  const OdDbObjectId circle = addCircle(OdGePoint3d(0, 0, 0), 1);
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\n\n")) << out();
  expectExtents(lastSolid(), OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 4));
  EXPECT_NE(out().find("<4.0000>"), std::string::npos) << out();
}

// Taper angles: just below a right angle either way is taken, a right angle refused and asked again; the
// angle of one run narrows the next run's solid too; a cancelled taper prompt leaves the angle and the
// height typed after it still extrudes.
TEST_F(BatchCommandsTest, ExtrudeTaperLimitsCarryAndCancel) {
  struct Case {
    const char16_t* answers;
    bool refused;
  };
  const Case limits[] = {
      {u"T\n89.99999999999\n1\n", false},
      {u"T\n-89.99999999999\n1\n", false},
      {u"T\n90\n5\n1\n", true},
  };
  for (const Case& c : limits) {
    SCOPED_TRACE(win::utf16ToUtf8(c.answers));
    ovhost::clearOutput();
    const OdDbObjectId circle = addCircle(OdGePoint3d(0, 0, 0), 1);
    run(u"EXTRUDE", pick(circle) + u"\n\n" + c.answers);
    const std::string text = out();
    EXPECT_EQ(text.find("Angle must be greater than -90 degrees and less than 90 degrees.") != std::string::npos,
              c.refused)
        << text;
    // Every angle asked was answered: the height prompt came again after the taper.
    EXPECT_NE(text.find("Specify height of extrusion"), text.rfind("Specify height of extrusion")) << text;
  }
  // A taper of 10 degrees: a frustum of radii 5 and 5 - tan(10 deg) over a height of 1.
  const double top = 5 - std::tan(10 * M_PI / 180), frustum = M_PI / 3 * (25 + 5 * top + top * top);
  OdDbObjectId circle = addCircle(OdGePoint3d(0, 0, 0), 5);
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nT\n10\n1\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), frustum, 1e-6);
  // The next run types only a height: the same taper.
  circle = addCircle(OdGePoint3d(20, 0, 0), 5);
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\n1\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), frustum, 1e-6);
  // Escape at the taper prompt: the angle stays and the height that follows extrudes.
  circle = addCircle(OdGePoint3d(40, 0, 0), 5);
  const size_t before = solids().size();
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nT\n<ESC>\n1\n")) << out();
  ASSERT_EQ(solids().size(), before + 1) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), frustum, 1e-6);
}

// Paths and directions: a path perpendicular to the profile gives a prism; one lying in the profile's
// plane is refused and counted; the line of two points given in a turned UCS goes where they are.
TEST_F(BatchCommandsTest, ExtrudeAlongPathAndDirection) {
  OdDbObjectId circle = addCircle(OdGePoint3d(0, 0, 0), 1);
  const OdDbObjectId up = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 7));
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nP\n" + pick(up) + u"\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), 7 * M_PI, 1e-6);
  expectExtents(lastSolid(), OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 7));
  EXPECT_FALSE(erased(up));

  circle = addCircle(OdGePoint3d(10, 0, 0), 1);
  const OdDbObjectId flat = addLine(OdGePoint3d(10, 0, 0), OdGePoint3d(15, 0, 0));
  const size_t before = solids().size();
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nP\n" + pick(flat) + u"\n")) << out();
  EXPECT_EQ(solids().size(), before);
  EXPECT_NE(out().find("Path curve is coplanar with or tangent to the plane of the profile curve."), std::string::npos);
  EXPECT_NE(out().find("Unable to extrude 1 curve(s)"), std::string::npos) << out();
  EXPECT_FALSE(erased(circle));

  // A UCS turned a quarter about Z: its X axis is the world's Y. The direction (0,0,0) to (0,0,5) of the
  // UCS starting at its (20,0,0) (the world's (0,20,0)) goes up from a circle there.
  OdGeMatrix3d turned;
  turned.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(turned));
  circle = addCircle(OdGePoint3d(0, 20, 0), 1);
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nD\n20,0,0\n20,0,5\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), 5 * M_PI, 1e-6);
  expectExtents(lastSolid(), OdGePoint3d(-1, 19, 0), OdGePoint3d(1, 21, 5));
  // Equal points are refused and the end point asked again.
  ovhost::clearOutput();
  circle = addCircle(OdGePoint3d(0, 20, 10), 1);
  ASSERT_TRUE(run(u"EXTRUDE", pick(circle) + u"\n\nD\n20,0,10\n20,0,10\n20,0,12\n")) << out();
  EXPECT_NE(out().find("Points are coincident. Please pick again."), std::string::npos);
  EXPECT_NEAR(volumeOf(lastSolid()), 2 * M_PI, 1e-6);
}

// DELOBJ 0 keeps the profiles, 1 erases those that became solids; open curves make no region and are
// counted; with several profiles a picked height measures from no earlier base point: each goes along
// its own normal.
TEST_F(BatchCommandsTest, ExtrudeManyProfilesDelobjAndFailures) {
  for (int16_t delobj : {0, 1}) {
    SCOPED_TRACE(delobj);
    setVar(u"DELOBJ", delobj);
    ovhost::clearOutput();
    const OdDbObjectId a = addCircle(OdGePoint3d(0, 0, 0), 1), b = addCircle(OdGePoint3d(5, 0, 0), 1);
    const OdDbObjectId open = addLine(OdGePoint3d(10, 0, 0), OdGePoint3d(12, 0, 0));
    ASSERT_TRUE(run(u"EXTRUDE", pick(a) + u" " + pick(b) + u" " + pick(open) + u"\n\n2\n")) << out();
    EXPECT_NE(out().find("Unable to extrude 1 curve(s)"), std::string::npos) << out();
    EXPECT_EQ(erased(a), delobj == 1);
    EXPECT_EQ(erased(b), delobj == 1);
    EXPECT_FALSE(erased(open));
  }
  for (const OdDb3dSolidPtr& s : solids()) {
    s->upgradeOpen();
    s->erase(true);
  }
  // One profile at the origin leaves the base point there; then two profiles with the height picked
  // below in a front view: no base point of this run, so both go up along their normals.
  setView(u"0,-1,0");
  OdDbObjectId first = addCircle(OdGePoint3d(0, 0, 0), 1);
  ASSERT_TRUE(run(u"EXTRUDE", pick(first) + u"\n\n1\n")) << out();
  const OdDbObjectId a = addCircle(OdGePoint3d(10, 0, 0), 1), b = addCircle(OdGePoint3d(20, 0, 0), 1);
  ASSERT_TRUE(run(u"EXTRUDE", pick(a) + u" " + pick(b) + u"\n\n0,0,0\n0,0,-3\n")) << out();
  auto all = solids();
  ASSERT_EQ(all.size(), 3u);
  expectExtents(all[1], OdGePoint3d(9, -1, 0), OdGePoint3d(11, 1, 3));
  expectExtents(all[2], OdGePoint3d(19, -1, 0), OdGePoint3d(21, 1, 3));
}

// Above 1000 profiles the progress display runs from 0 to 100 and stops; at 1000 it does not.
TEST_F(BatchCommandsTest, ExtrudeProgressAboveAThousand) {
  for (int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
    for (int i = 0; i < count; ++i) addCircle(OdGePoint3d(3.0 * (i % 40), 3.0 * (i / 40), 0), 1);
    const size_t logged = ovhost::progressLog().size();
    const int updates = ovhost::viewRequests().updates;
    ASSERT_TRUE(run(u"EXTRUDE", u"ALL\n\n1\n")) << out();
    EXPECT_EQ(solids().size(), size_t(count));
    EXPECT_TRUE(ovedViewDisplayEnabled());
    EXPECT_EQ(ovhost::viewRequests().updates, updates + 1);
    const auto log = ovhost::progressLog();
    const std::vector<std::u16string> added(log.begin() + logged, log.end());
    if (count == 1000) {
      EXPECT_TRUE(added.empty());
      continue;
    }
    ASSERT_EQ(added.size(), size_t(count) + 2);
    EXPECT_EQ(added.front(), u" 0 100");
    EXPECT_EQ(added[1], u"0");
    EXPECT_EQ(added[added.size() - 2], u"99");
    EXPECT_EQ(added.back(), u"restore");
  }
}

// ---- REGION

namespace {
OdDbObjectId addArc(const OdGePoint3d& centre, double radius, double start, double end) {
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(centre);
  a->setRadius(radius);
  a->setStartAngle(start);
  a->setEndAngle(end);
  return addEntity(a);
}

OdDbObjectId addBox(const OdGePoint3d& corner, double x, double y, double z) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  s->createBox(x, y, z);
  s->transformBy(OdGeMatrix3d::translation(corner.asVector() + OdGeVector3d(x / 2, y / 2, z / 2)));
  return addEntity(s);
}

double regionArea(const OdDbObjectId& id) {
  OdDbRegionPtr r = OdDbRegion::cast(id.openObject());
  double a = -1;
  if (!r.isNull()) r->getArea(a);
  return a;
}

double solidVolume(const OdDbObjectId& id) {
  OdDb3dSolidPtr s = OdDb3dSolid::cast(id.openObject());
  return volumeOf(s);
}
}  // namespace

TEST_F(BatchCommandsTest, RegionFromLoopsAndWhatDelobjErases) {
  struct Case {
    const char* name;
    std::vector<OdDbObjectId> (*make)();
    int regions;
    double area;                // of all regions together
    std::vector<bool> erased;   // with DELOBJ 1, per curve
  };
  const Case cases[] = {
      {"circle", [] { return std::vector<OdDbObjectId>{addCircle(OdGePoint3d(0, 0, 0), 2)}; }, 1, 4 * M_PI, {true}},
      {"four lines",
       [] {
         return std::vector<OdDbObjectId>{addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)),
                                          addLine(OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0)),
                                          addLine(OdGePoint3d(4, 3, 0), OdGePoint3d(0, 3, 0)),
                                          addLine(OdGePoint3d(0, 3, 0), OdGePoint3d(0, 0, 0))};
       },
       1, 12, {true, true, true, true}},
      {"two circles and an open arc",
       [] {
         return std::vector<OdDbObjectId>{addCircle(OdGePoint3d(0, 0, 0), 1), addCircle(OdGePoint3d(5, 0, 0), 1),
                                          addArc(OdGePoint3d(10, 0, 0), 1, 0, M_PI)};
       },
       2, 2 * M_PI, {true, true, false}},
      {"open curves only",
       [] {
         return std::vector<OdDbObjectId>{addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)),
                                          addLine(OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0))};
       },
       0, 0, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
    ovhost::clearOutput();
    const std::vector<OdDbObjectId> curves = c.make();
    std::u16string picks;
    for (const OdDbObjectId& id : curves) picks += pick(id) + u" ";
    ASSERT_TRUE(run(u"REGION", picks + u"\n\n")) << out();
    std::vector<OdDbObjectId> regions;
    for (const OdDbEntityPtr& e : entities())
      if (e->isKindOf(OdDbRegion::desc())) regions.push_back(e->objectId());
    ASSERT_EQ(int(regions.size()), c.regions) << out();
    if (c.regions == 0) {
      EXPECT_NE(out().find("Unable to create region(s)"), std::string::npos) << out();
    } else {
      EXPECT_NE(out().find(std::to_string(c.regions) + " region(s) have been created"), std::string::npos) << out();
    }
    double area = 0;
    for (const OdDbObjectId& id : regions) area += regionArea(id);
    EXPECT_NEAR(area, c.area, 1e-6);
    for (size_t i = 0; i < curves.size(); ++i) EXPECT_EQ(erased(curves[i]), c.erased[i]) << i;
  }
  // DELOBJ 0 keeps the circle.
  setVar(u"DELOBJ", 0);
  const OdDbObjectId circle = addCircle(OdGePoint3d(50, 0, 0), 1);
  ASSERT_TRUE(run(u"REGION", pick(circle) + u"\n\n")) << out();
  EXPECT_FALSE(erased(circle));
  // A window around a text only: the filter leaves nothing, the command is cancelled.
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition(OdGePoint3d(100, 100, 0));
  text->setTextString(u"note");
  addEntity(text);
  ovhost::clearOutput();
  const size_t before = entities().size();
  run(u"REGION", u"W 90,90 130,110\n\n");
  EXPECT_NE(out().find("None found.\n*Cancel*"), std::string::npos) << out();
  EXPECT_EQ(entities().size(), before);
}

// ---- UNION

namespace {
// The drawing's entities of a class and those derived from it, in order.
template <class T>
std::vector<OdSmartPtr<T>> ofClass(const std::vector<OdDbEntityPtr>& all) {
  std::vector<OdSmartPtr<T>> out;
  for (const OdDbEntityPtr& e : all)
    if (OdSmartPtr<T> t = T::cast(e); !t.isNull()) out.push_back(t);
  return out;
}

// A cylinder's side about the Z axis through the centre: the line at the radius revolved from the start
// angle by the angle.
OdDbObjectId addCylinderSide(const OdGePoint3d& centre, double radius, double height, double start, double angle) {
  OdDbLinePtr profile = OdDbLine::createObject();
  profile->setStartPoint(centre + OdGeVector3d(radius, 0, 0));
  profile->setEndPoint(centre + OdGeVector3d(radius, 0, height));
  OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
  EXPECT_EQ(s->createRevolvedSurface(profile, centre, OdGeVector3d::kZAxis, angle, start, OdDbRevolveOptions()), eOk);
  return addEntity(s);
}

double surfaceArea(const OdDbSurface* s) {
  double a = -1;
  EXPECT_EQ(s->getArea(a), eOk);
  return a;
}
}  // namespace

// Two solids: the first holds the union, the second goes; a solid followed by a region: the walk stops at
// the region and nothing changes; regions unite as solids do.
TEST_F(BatchCommandsTest, UnionIntoTheFirstOfOneKind) {
  OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(1, 0, 0), 2, 2, 2);
  ASSERT_TRUE(run(u"UNION", pick(a) + u" " + pick(b) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 12, 1e-6);
  EXPECT_TRUE(erased(b));

  a = addBox(OdGePoint3d(10, 0, 0), 1, 1, 1);
  const OdDbObjectId disc = addDisc(OdGePoint3d(10, 0, 0), 1), other = addBox(OdGePoint3d(10.5, 0, 0), 1, 1, 1);
  ASSERT_TRUE(run(u"UNION", pick(a) + u" " + pick(disc) + u" " + pick(other) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 1, 1e-6);
  EXPECT_FALSE(erased(disc) || erased(other));

  const OdDbObjectId d1 = addDisc(OdGePoint3d(20, 0, 0), 1), d2 = addDisc(OdGePoint3d(21, 0, 0), 1);
  ASSERT_TRUE(run(u"UNION", pick(d1) + u" " + pick(d2) + u"\n\n")) << out();
  EXPECT_GT(regionArea(d1), M_PI);
  EXPECT_LT(regionArea(d1), 2 * M_PI);
  EXPECT_TRUE(erased(d2));
}

// Surfaces of any class unite into a new surface in the drawing, and the selected ones go; a solid after a
// surface ends the walk there.
TEST_F(BatchCommandsTest, UnionOfSurfacesIsANewSurface) {
  const OdDbObjectId a = addCylinderSide(OdGePoint3d(), 1, 2, 0, M_PI),
                     b = addCylinderSide(OdGePoint3d(), 1, 2, M_PI, M_PI / 2),
                     c = addCylinderSide(OdGePoint3d(), 1, 2, 3 * M_PI / 2, M_PI / 2);
  const OdDbObjectId box = addBox(OdGePoint3d(5, 0, 0), 1, 1, 1);
  ASSERT_TRUE(run(u"UNION", pick(a) + u" " + pick(b) + u" " + pick(c) + u" " + pick(box) + u"\n\n")) << out();
  EXPECT_TRUE(erased(a) && erased(b) && erased(c));
  EXPECT_FALSE(erased(box));
  const auto surfaces = ofClass<OdDbSurface>(entities());
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0]->isA(), OdDbSurface::desc());
  EXPECT_NEAR(surfaceArea(surfaces[0]), 2 * M_PI * 2, 1e-6);

  // A surface the walk never reaches stays as it was.
  const OdDbObjectId s1 = addCylinderSide(OdGePoint3d(10, 0, 0), 1, 1, 0, M_PI);
  const OdDbObjectId s2 = addCylinderSide(OdGePoint3d(10, 0, 0), 1, 1, M_PI, M_PI);
  ASSERT_TRUE(run(u"UNION", pick(box) + u" " + pick(s1) + u" " + pick(s2) + u"\n\n")) << out();
  EXPECT_FALSE(erased(s1) || erased(s2) || erased(box));
  EXPECT_EQ(ofClass<OdDbSurface>(entities()).size(), 3u);
}

// One object four times: four refusals; the fifth selection fails the command, nothing changes.
TEST_F(BatchCommandsTest, UnionGivesUpAtTheFifthSelection) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 1, 1, 1), b = addBox(OdGePoint3d(0.5, 0, 0), 1, 1, 1);
  std::u16string answers;
  for (int i = 0; i < 4; ++i) answers += pick(a) + u"\n\n";
  answers += pick(a) + u" " + pick(b) + u"\n\n";
  EXPECT_FALSE(run(u"UNION", answers));
  size_t refusals = 0;
  const std::string text = out();
  for (size_t at = text.find("At least 2 solids or coplanar regions must be selected."); at != std::string::npos;
       at = text.find("At least 2 solids or coplanar regions must be selected.", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 4u) << text;
  EXPECT_NE(text.find("Error: the objects have not been selected."), std::string::npos) << text;
  EXPECT_NEAR(solidVolume(a), 1, 1e-6);
  EXPECT_FALSE(erased(b));
}

// ---- SUBTRACT

namespace {
OdDbObjectId addCylinder(const OdGePoint3d& centre, double radius, double height) {
  OdDb3dSolidPtr s = OdDb3dSolid::createObject();
  s->createFrustum(height, radius, radius, radius);
  s->transformBy(OdGeMatrix3d::translation(centre.asVector()));
  return addEntity(s);
}

void setColour(const OdDbObjectId& id, OdInt16 index) {
  OdDbEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
  e->setColorIndex(index);
}

// The solid's faces ("planar:" or "curved:" and the colour) and edges (the colour), each sorted.
std::pair<std::multiset<std::string>, std::multiset<std::string>> subentColours(const OdDbObjectId& id) {
  std::pair<std::multiset<std::string>, std::multiset<std::string>> out;
  OdDb3dSolidPtr s = OdDb3dSolid::cast(id.openObject());
  if (s.isNull()) return out;
  OdArray<OdDbSubentId> faces, edges;
  s->getSubentIds(OdDb::kFaceSubentType, faces);
  s->getSubentIds(OdDb::kEdgeSubentType, edges);
  OdCmColor c;
  for (const OdDbSubentId& f : faces) {
    bool planar = false;
    s->isPlanarFace(f, planar);
    s->getSubentColor(f, c);
    out.first.insert(std::string(planar ? "planar:" : "curved:") + win::utf16ToUtf8(c.getDescription().c_str()));
  }
  for (const OdDbSubentId& e : edges) {
    s->getSubentColor(e, c);
    out.second.insert(win::utf16ToUtf8(c.getDescription().c_str()));
  }
  return out;
}
}  // namespace

// A red box less a blue cylinder through it: the box ends by layer, its edges red, its plane faces left
// alone; the hole's wall is the cylinder's blue; the edges where the hole meets the box's faces are new and
// have no colour; an edge with a colour of its own keeps it. The cylinder is erased.
TEST_F(BatchCommandsTest, SubtractCarriesTheEntityColoursOntoEdgesAndCurvedFaces) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 4, 4, 4), b = addCylinder(OdGePoint3d(2, 2, 2), 1, 6);
  setColour(a, 1);
  setColour(b, 5);
  {
    OdDb3dSolidPtr s = a.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(s->setSubentColor(OdDbSubentId(OdDb::kEdgeSubentType, 1), OdCmColor(OdCmEntityColor(0, 200, 0))), eOk);
  }
  ASSERT_TRUE(run(u"SUBTRACT", pick(a) + u"\n\n" + pick(b) + u"\n\n")) << out();
  EXPECT_TRUE(erased(b));
  EXPECT_NEAR(solidVolume(a), 64 - M_PI * 4, 1e-6);
  EXPECT_TRUE(OdDbEntityPtr(a.safeOpenObject())->color().isByLayer());
  auto [faces, edges] = subentColours(a);
  EXPECT_EQ(faces, (std::multiset<std::string>{"planar:BYLAYER", "planar:BYLAYER", "planar:BYLAYER", "planar:BYLAYER",
                                               "planar:BYLAYER", "planar:BYLAYER", "curved:5"}));
  std::multiset<std::string> want{"0,200,0"};
  for (int i = 0; i < 11; ++i) want.insert("1");
  want.insert("BYLAYER");
  want.insert("BYLAYER");
  EXPECT_EQ(edges, want);

  // Two by-layer solids: no colour is set on either.
  const OdDbObjectId c = addBox(OdGePoint3d(20, 0, 0), 4, 4, 4), d = addCylinder(OdGePoint3d(22, 2, 2), 1, 6);
  ASSERT_TRUE(run(u"SUBTRACT", pick(c) + u"\n\n" + pick(d) + u"\n\n")) << out();
  auto [plainFaces, plainEdges] = subentColours(c);
  EXPECT_EQ(plainFaces.count("curved:BYLAYER") + plainFaces.count("planar:BYLAYER"), plainFaces.size());
  EXPECT_EQ(plainEdges.count("BYLAYER"), plainEdges.size());
}

// A by-block edge follows the entity colour as a by-layer one does; plane faces are left as they were.
// The tool misses the solid: it is subtracted all the same (and erased), the solid's shape unchanged.
TEST_F(BatchCommandsTest, SubtractColourTransferOfByBlockEdges) {
  const OdDbObjectId id = addCylinder(OdGePoint3d(0, 0, 0), 1, 2), away = addBox(OdGePoint3d(5, 5, 5), 1, 1, 1);
  setColour(id, 3);
  {
    OdDb3dSolidPtr s = id.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(s->setSubentColor(OdDbSubentId(OdDb::kEdgeSubentType, 1), OdCmColor(OdCmEntityColor::kByBlock)), eOk);
  }
  ASSERT_TRUE(run(u"SUBTRACT", pick(id) + u"\n\n" + pick(away) + u"\n\n")) << out();
  EXPECT_TRUE(erased(away));
  EXPECT_NEAR(solidVolume(id), 2 * M_PI, 1e-6);
  EXPECT_TRUE(OdDbEntityPtr(id.safeOpenObject())->color().isByLayer());
  auto [faces, edges] = subentColours(id);
  EXPECT_EQ(faces, (std::multiset<std::string>{"planar:BYLAYER", "planar:BYLAYER", "curved:3"}));
  EXPECT_EQ(edges, (std::multiset<std::string>{"3", "3"}));
}

// Which entities take part: a solid in both selections is the base and passed over as a tool; a tool with
// no source of its kind is passed over (nothing subtracted, nothing erased); regions subtract as solids
// do; a selection that finds nothing, Enter or Escape end the run quietly and change nothing.
TEST_F(BatchCommandsTest, SubtractSelectionsAndWhatIsPassedOver) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(1, 0, 0), 2, 2, 2);
  ASSERT_TRUE(run(u"SUBTRACT", pick(a) + u" " + pick(b) + u"\n\n" + pick(a) + u" " + pick(b) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 12, 1e-6);
  EXPECT_TRUE(erased(b));

  // Two solids and a tool region with no source region: the solids unite, the region stays.
  const OdDbObjectId s1 = addBox(OdGePoint3d(10, 0, 0), 2, 2, 2), s2 = addBox(OdGePoint3d(11, 0, 0), 2, 2, 2);
  const OdDbObjectId lone = addDisc(OdGePoint3d(10, 0, 0), 1);
  ASSERT_TRUE(run(u"SUBTRACT", pick(s1) + u" " + pick(s2) + u"\n\n" + pick(lone) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(s1), 12, 1e-6);
  EXPECT_NEAR(regionArea(lone), M_PI, 1e-6);
  EXPECT_FALSE(erased(lone));

  // A tool solid with only a region to subtract from, and a region from a region.
  const OdDbObjectId disc = addDisc(OdGePoint3d(30, 0, 0), 2), hole = addDisc(OdGePoint3d(30, 0, 0), 1);
  const OdDbObjectId tool = addBox(OdGePoint3d(29, 0, 0), 1, 1, 1);
  ASSERT_TRUE(run(u"SUBTRACT", pick(disc) + u"\n\n" + pick(tool) + u" " + pick(hole) + u"\n\n")) << out();
  EXPECT_NEAR(regionArea(disc), 3 * M_PI, 1e-6);
  EXPECT_TRUE(erased(hole));
  EXPECT_FALSE(erased(tool));
  EXPECT_NEAR(solidVolume(tool), 1, 1e-6);

  const OdDbObjectId c = addBox(OdGePoint3d(40, 0, 0), 2, 2, 2);
  // The host answers a selection that found nothing, by a window or by Enter alone, with a status other
  // than 5100: the run ends quietly, as it does on Escape.
  for (const std::u16string& second : {std::u16string(u"W 900,900 930,910\n\n"), std::u16string(u"\n")}) {
    ovhost::clearOutput();
    EXPECT_TRUE(run(u"SUBTRACT", pick(c) + u"\n\n" + second));
    EXPECT_EQ(out().find("No solids or regions selected."), std::string::npos) << out();
  }
  ovhost::clearOutput();
  EXPECT_TRUE(run(u"SUBTRACT", u"<ESC>\n"));
  EXPECT_NEAR(solidVolume(c), 8, 1e-6);
}

// Surfaces are no operands of SUBTRACT: two solids with only surfaces to subtract unite, the surfaces stay
// (in either selection).
TEST_F(BatchCommandsTest, SubtractPassesOverSurfaces) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(1, 0, 0), 2, 2, 2);
  const OdDbObjectId s1 = addCylinderSide(OdGePoint3d(1, 1, 0), 0.5, 2, 0, 2 * M_PI),
                     s2 = addCylinderSide(OdGePoint3d(1, 1, 0), 0.25, 2, 0, 2 * M_PI);
  ASSERT_TRUE(run(u"SUBTRACT", pick(a) + u" " + pick(s2) + u" " + pick(b) + u"\n\n" + pick(s1) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 12, 1e-6);
  EXPECT_TRUE(erased(b));
  EXPECT_FALSE(erased(s1) || erased(s2));
  const auto surfaces = ofClass<OdDbSurface>(entities());
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_NEAR(surfaceArea(surfaces[0]), 2 * M_PI * 0.5 * 2, 1e-6);
}

// ---- INTERSECT

TEST_F(BatchCommandsTest, IntersectKeepsTheCommonPartInTheFirstOfEachKind) {
  // Two overlapping boxes: the first keeps the common 1 x 2 x 2, the second goes.
  OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(1, 0, 0), 2, 2, 2);
  ASSERT_TRUE(run(u"INTERSECT", pick(a) + u" " + pick(b) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 4, 1e-6);
  EXPECT_FALSE(erased(a));
  EXPECT_TRUE(erased(b));

  // One solid and one region: each is the first of its kind, nothing changes. A body counts for the two
  // objects but is left alone.
  a = addBox(OdGePoint3d(10, 0, 0), 2, 2, 2);
  const OdDbObjectId region = addDisc(OdGePoint3d(10, 0, 0), 1);
  const OdDbObjectId body = addEntity(OdDbBody::createObject());
  ASSERT_TRUE(run(u"INTERSECT", pick(a) + u" " + pick(region) + u" " + pick(body) + u"\n\n")) << out();
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);
  EXPECT_NEAR(regionArea(region), M_PI, 1e-6);
  EXPECT_FALSE(erased(a) || erased(region) || erased(body));

  // A single object is refused and the selection asked again; Escape then ends the run.
  ovhost::clearOutput();
  EXPECT_TRUE(run(u"INTERSECT", pick(a) + u"\n\n<ESC>\n"));
  EXPECT_NE(out().find("You must select at least 2 objects to intersect"), std::string::npos) << out();
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);
}

// ---- INTERFERE

TEST_F(BatchCommandsTest, InterferePairsCommonVolumesAndHighlighting) {
  struct Case {
    const char* name;
    bool overlap;
    const char16_t* answers;  // after the two sets
    int pairs;
    int added;                // new solids
    std::vector<int> modes;   // highlighting after the two selections
    bool again;               // a second comparison was asked for
  };
  const Case cases[] = {
      {"disjoint", false, u"", 0, 0, {}, false},
      {"Yes Yes then Enter", true, u"Yes\nYes\n\n<ESC>\n", 1, 1, {2, 2, 2}, true},
      {"lower-case yes, exit", true, u"yes\nno\nexit\n", 1, 1, {2}, false},
      {"Enter answers No, eXit", true, u"\n\nEXIT\n", 1, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
    const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2);
    const OdDbObjectId b = addBox(OdGePoint3d(c.overlap ? 1 : 5, 0, 0), 2, 2, 2);
    ovhost::clearOutput();
    const size_t highlights = ovhost::viewHighlights().size();
    run(u"INTERFERE", pick(a) + u"\n\n" + pick(b) + u"\n\n" + c.answers);
    const std::string text = out();
    EXPECT_NE(text.find("Comparing 1 solids against 1 solids."), std::string::npos) << text;
    EXPECT_NE(text.find("Interfering pairs: " + std::to_string(c.pairs)), std::string::npos) << text;
    const auto all = solids();
    ASSERT_EQ(all.size(), 2u + c.added);
    if (c.added) EXPECT_NEAR(volumeOf(all.back()), 4, 1e-6);
    auto h = ovhost::viewHighlights();
    h.erase(h.begin(), h.begin() + highlights);
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[0].mode, 3);
    EXPECT_EQ(h[0].ids, std::vector<OdDbObjectId>{a});
    EXPECT_EQ(h[1].mode, 3);
    EXPECT_EQ(h[1].ids, std::vector<OdDbObjectId>{b});
    std::vector<int> later;
    for (size_t i = 2; i < h.size(); ++i) later.push_back(h[i].mode);
    EXPECT_EQ(later, c.modes);
    // Each selection prompt shows for the pick and for the empty line that ends it.
    size_t asked = 0;
    for (size_t at = text.find("Select first set of Acis objects"); at != std::string::npos;
         at = text.find("Select first set of Acis objects", at + 1))
      ++asked;
    EXPECT_EQ(asked > 2, c.again) << text;
  }
}

// The same box in both sets is one pair whose common volume is the box; a region among the sets is left
// out of the pairs instead of ending the command.
TEST_F(BatchCommandsTest, InterfereSameBoxAndARegionInTheSets) {
  const OdDbObjectId box = addBox(OdGePoint3d(0, 0, 0), 1, 2, 3);
  const OdDbObjectId region = addDisc(OdGePoint3d(0, 0, 0), 1);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"INTERFERE", pick(box) + u" " + pick(region) + u"\n\n" + pick(box) + u"\n\nY\nN\nX\n")) << out();
  EXPECT_NE(out().find("Comparing 2 solids against 1 solids."), std::string::npos) << out();
  EXPECT_NE(out().find("Interfering pairs: 1"), std::string::npos) << out();
  const auto all = solids();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(volumeOf(all.back()), 6, 1e-6);
}

// ---- REVOLVE

namespace {
OdDbObjectId addPolyline(std::initializer_list<OdGePoint2d> points, bool closed) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  unsigned i = 0;
  for (const OdGePoint2d& pt : points) p->addVertexAt(i++, pt);
  p->setClosed(closed);
  return addEntity(p);
}

OdDbObjectId addCircleFacing(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(centre);
  c->setRadius(radius);
  c->setNormal(normal);
  return addEntity(c);
}
}  // namespace

// Profiles revolved about the axis given each way: the torus of a circle beside the Y axis, the solid of
// a polyline closed only by its points, half a turn from 90 degrees, an axis of two equal points along the
// UCS Z axis, an axis picked as a line after Enter.
TEST_F(BatchCommandsTest, RevolveProfilesIntoSolids) {
  struct Case {
    const char* name;
    OdDbObjectId (*make)();
    const char16_t* answers;  // after the selection
    double volume;
    OdGePoint3d low, high;
  };
  const double torus = 6 * M_PI * M_PI;
  const Case cases[] = {
      {"circle, Yaxis, Enter", [] { return addCircle(OdGePoint3d(3, 0, 0), 1); }, u"Y\n\n", torus,
       OdGePoint3d(-4, -1, -4), OdGePoint3d(4, 1, 4)},
      {"region", [] { return addDisc(OdGePoint3d(3, 0, 0), 1); }, u"Y\n\n", torus, OdGePoint3d(-4, -1, -4),
       OdGePoint3d(4, 1, 4)},
      {"closed by its points",
       [] { return addPolyline({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, false); }, u"X\n\n",
       3 * M_PI, OdGePoint3d(1, -2, -2), OdGePoint3d(2, 2, 2)},
      {"STart 90, angle 180", [] { return addCircle(OdGePoint3d(3, 0, 0), 1); }, u"Y\nST\n90\n180\n", torus / 2,
       OdGePoint3d(-4, -1, -4), OdGePoint3d(0, 1, 4)},
      {"equal axis points: the Z axis",
       [] { return addCircleFacing(OdGePoint3d(3, 0, 0), 1, OdGeVector3d::kYAxis); }, u"0,0\n0,0\n\n", torus,
       OdGePoint3d(-4, -4, -1), OdGePoint3d(4, 4, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OdDbObjectId profile = c.make();
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"REVOLVE", pick(profile) + u"\n\n" + c.answers)) << out();
    OdDb3dSolidPtr s = lastSolid();
    ASSERT_FALSE(s.isNull()) << out();
    EXPECT_NEAR(volumeOf(s), c.volume, 1e-6 * c.volume);
    expectExtents(s, c.low, c.high, 1e-5);
    EXPECT_TRUE(erased(profile));
    s->upgradeOpen();
    s->erase(true);
  }
  // A new run starts again at 0 and 360.
  const OdDbObjectId circle = addCircle(OdGePoint3d(3, 0, 0), 1);
  ASSERT_TRUE(run(u"REVOLVE", pick(circle) + u"\n\nY\n\n")) << out();
  EXPECT_NEAR(volumeOf(lastSolid()), torus, 1e-6 * torus);

  // Enter at the axis prompt asks for the axis object: a closed polyline is refused, a line taken.
  const OdDbObjectId square = addPolyline({{20, 0}, {21, 0}, {21, 1}, {20, 1}}, true);
  const OdDbObjectId ring = addPolyline({{30, 0}, {31, 0}, {31, 1}, {30, 1}}, true);
  const OdDbObjectId axis = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"REVOLVE", pick(square) + u"\n\n\n" + pick(ring) + u"\n" + pick(axis) + u"\n\n")) << out();
  EXPECT_NE(out().find("Select line or planar polyline: "), std::string::npos) << out();
  EXPECT_NE(out().find("Unable to use the selected entity. Please pick again."), std::string::npos) << out();
  // A square of side 1 from 20 to 21 about the Y axis.
  EXPECT_NEAR(volumeOf(lastSolid()), M_PI * (21 * 21 - 20 * 20), 1e-5);
  EXPECT_FALSE(erased(ring));
}

// What is refused: a figure eight (the rectangle beside it is not) and a profile the axis line crosses
// beyond the picked points.
TEST_F(BatchCommandsTest, RevolveRefusals) {
  const OdDbObjectId eight = addPolyline({{1, 0}, {2, 1}, {2, 0}, {1, 1}}, true);
  const OdDbObjectId rectangle = addPolyline({{3, 0}, {4, 0}, {4, 1}, {3, 1}}, true);
  ASSERT_TRUE(run(u"REVOLVE", pick(eight) + u" " + pick(rectangle) + u"\n\nY\n\n")) << out();
  EXPECT_NE(out().find("Cannot revolve a self-intersecting curve."), std::string::npos) << out();
  EXPECT_EQ(out().find("Unable to revolve"), std::string::npos) << out();
  EXPECT_FALSE(erased(eight));
  EXPECT_TRUE(erased(rectangle));
  EXPECT_NEAR(volumeOf(lastSolid()), M_PI * (16 - 9), 1e-6);

  // The axis through (0,0) and (0,1) crosses the circle at (0,5): the command is cancelled.
  const size_t before = solids().size();
  for (const OdDbObjectId crossed : {addCircle(OdGePoint3d(0, 5, 0), 1), addDisc(OdGePoint3d(0, 5, 0), 1)}) {
    ovhost::clearOutput();
    run(u"REVOLVE", pick(crossed) + u"\n\n0,0\n0,1\n");
    EXPECT_NE(out().find("The object should be on one side of the axis.\nUnable to revolve the selected object."),
              std::string::npos)
        << out();
    EXPECT_FALSE(erased(crossed));
    EXPECT_EQ(solids().size(), before);
  }
}

// Open curves become revolved surfaces beside the solids of closed ones, and stay: an arc about a picked
// axis line, a line about the Y axis from a start angle, in one run with a circle.
TEST_F(BatchCommandsTest, RevolveOpenCurvesIntoSurfaces) {
  const OdDbObjectId arc = addArc(OdGePoint3d(5, 0, 0), 1, 0, M_PI);
  const OdDbObjectId circle = addCircle(OdGePoint3d(3, 0, 0), 1);
  const OdDbObjectId axis = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"REVOLVE", pick(arc) + u" " + pick(circle) + u"\n\n\n" + pick(axis) + u"\n\n")) << out();
  EXPECT_EQ(out().find("Unable to revolve"), std::string::npos) << out();
  EXPECT_FALSE(erased(arc));
  EXPECT_TRUE(erased(circle));
  EXPECT_NEAR(volumeOf(lastSolid()), 6 * M_PI * M_PI, 1e-6);
  auto surfaces = ofClass<OdDbRevolvedSurface>(entities());
  ASSERT_EQ(surfaces.size(), 1u);
  // The half circle's length times the way its centroid (at x 5) goes round.
  double area = 0;
  ASSERT_EQ(surfaces[0]->getArea(area), eOk);
  EXPECT_NEAR(area, M_PI * 2 * M_PI * 5, 1e-6);
  EXPECT_TRUE(surfaces[0]->axisVec().isCodirectionalTo(OdGeVector3d::kYAxis));

  // A line from x 2 to 3 on the X axis, a quarter turn about the Y axis from 90 degrees: it starts along
  // -Z and ends along -X.
  const OdDbObjectId line = addLine(OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0));
  ASSERT_TRUE(run(u"REVOLVE", pick(line) + u"\n\nY\nST\n90\n90\n")) << out();
  EXPECT_FALSE(erased(line));
  surfaces = ofClass<OdDbRevolvedSurface>(entities());
  ASSERT_EQ(surfaces.size(), 2u);
  ASSERT_EQ(surfaces[1]->getArea(area), eOk);
  EXPECT_NEAR(area, M_PI / 4 * (9 - 4), 1e-6);
  expectExtents(surfaces[1], OdGePoint3d(-3, 0, -3), OdGePoint3d(0, 0, 0), 1e-6);
}

// ---- SECTION

namespace {
// The regions of the drawing, in order.
std::vector<OdDbRegionPtr> regionsOf(const std::vector<OdDbEntityPtr>& all) {
  std::vector<OdDbRegionPtr> out;
  for (const OdDbEntityPtr& e : all)
    if (OdDbRegionPtr r = OdDbRegion::cast(e); !r.isNull()) out.push_back(r);
  return out;
}
}  // namespace

// The plane of each routine cuts a box of 2 x 4 x 6 from the origin; the section's area and place say
// which plane it was. The three-point, Zaxis and View routines take their points from a UCS moved to
// (0.5, 1, 1.5), as XY, YZ and ZX do.
TEST_F(BatchCommandsTest, SectionPlaneRoutines) {
  struct Case {
    const char* name;
    const char16_t* answers;
    double area;
    OdGePoint3d low, high;
  };
  const Case cases[] = {
      {"XY, Enter", u"XY\n\n", 8, OdGePoint3d(0, 0, 1.5), OdGePoint3d(2, 4, 1.5)},
      {"YZ at a point", u"YZ\n0.5,0,0\n", 24, OdGePoint3d(1, 0, 0), OdGePoint3d(1, 4, 6)},
      {"ZX", u"ZX\n\n", 12, OdGePoint3d(0, 1, 0), OdGePoint3d(2, 1, 6)},
      {"Zaxis, the same point refused once", u"Z\n0,0,0\n0,0,0\n0,0,1\n", 8, OdGePoint3d(0, 0, 1.5),
       OdGePoint3d(2, 4, 1.5)},
      {"Enter, collinear third point refused", u"\n0,0,0\n1,0,0\n2,0,0\n0,1,0\n", 8, OdGePoint3d(0, 0, 1.5),
       OdGePoint3d(2, 4, 1.5)},
      {"three points", u"0,0,1\n1,0,1\n0,1,1\n", 8, OdGePoint3d(0, 0, 2.5), OdGePoint3d(2, 4, 2.5)},
      {"View from the front", u"V\n0,0,0\n", 12, OdGePoint3d(0, 1, 0), OdGePoint3d(2, 1, 6)},
  };
  OdGeMatrix3d moved;
  moved.setCoordSystem(OdGePoint3d(0.5, 1, 1.5), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  setView(u"0,-1,0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ovedSetCurrentUCS(moved));
    const OdDbObjectId box = addBox(OdGePoint3d(0, 0, 0), 2, 4, 6);
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"SECTION", pick(box) + u"\n\n" + c.answers)) << out();
    auto regions = regionsOf(entities());
    ASSERT_EQ(regions.size(), 1u) << out();
    double area = 0;
    regions[0]->getArea(area);
    EXPECT_NEAR(area, c.area, 1e-6);
    expectExtents(regions[0], c.low, c.high, 1e-6);
    EXPECT_NEAR(solidVolume(box), 48, 1e-6);
    const std::string text = out();
    if (std::string(c.name).find("refused") != std::string::npos)
      EXPECT_TRUE(text.find("Point on plane and point on Z-axis cannot be identical.") != std::string::npos ||
                  text.find("Need a point distinct from and not collinear with 1st and 2nd points.") != std::string::npos)
          << text;
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
  }
}

// Several solids: each crossed one gives a region, a missed one the message; the plane of a picked
// circle; a region in the selection ends the walk and nothing of the run stays; nothing selected says so.
TEST_F(BatchCommandsTest, SectionSolidsMissesObjectsAndRefusals) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 1, 1, 2), b = addBox(OdGePoint3d(5, 0, 0), 1, 1, 2);
  const OdDbObjectId high = addBox(OdGePoint3d(10, 0, 5), 1, 1, 1);
  ASSERT_TRUE(run(u"SECTION", pick(a) + u" " + pick(b) + u" " + pick(high) + u"\n\nXY\n0,0,1\n")) << out();
  EXPECT_EQ(regionsOf(entities()).size(), 2u);
  EXPECT_NE(out().find("Sectioning plane does not intersect the selected solid."), std::string::npos) << out();

  // The plane of a circle at height 0.25.
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(20, 20, 0.25));
  c->setRadius(1);
  const OdDbObjectId circle = addEntity(c);
  ASSERT_TRUE(run(u"SECTION", pick(a) + u"\n\nO\n" + pick(circle) + u"\n")) << out();
  auto regions = regionsOf(entities());
  ASSERT_EQ(regions.size(), 3u);
  expectExtents(regions.back(), OdGePoint3d(0, 0, 0.25), OdGePoint3d(1, 1, 0.25));

  // A region with a solid: nothing is added.
  const OdDbObjectId disc = addDisc(OdGePoint3d(30, 0, 0), 1);
  ASSERT_TRUE(run(u"SECTION", pick(a) + u" " + pick(disc) + u"\n\nXY\n0,0,1\n")) << out();
  EXPECT_EQ(regionsOf(entities()).size(), 4u);  // the disc itself

  // A window around nothing.
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"SECTION", u"W 100,100 110,110\n\n")) << out();
  EXPECT_NE(out().find("No objects selected."), std::string::npos) << out();
}

// ---- SLICE

// A 2 x 2 x 2 box cut at height 1: Both keeps the lower part in the box and adds the upper; a side point
// keeps the part on its side; a point on the plane is refused; the Zaxis points and the side point are
// taken from a UCS moved up by 1 (the plane's normal then points down, the point above is kept).
TEST_F(BatchCommandsTest, SliceKeepsBothOrTheSidePointedAt) {
  struct Case {
    const char* name;
    bool movedUcs;
    const char16_t* answers;
    std::vector<std::pair<double, double>> parts;  // z ranges of the solids left, the box first
    bool refusedOnPlane;
  };
  const Case cases[] = {
      {"Both by Enter", false, u"XY\n0,0,1\n\n", {{0, 1}, {1, 2}}, false},
      {"Both by keyword", false, u"XY\n0,0,1\nB\n", {{0, 1}, {1, 2}}, false},
      {"side above", false, u"XY\n0,0,1\n0,0,5\n", {{1, 2}}, false},
      {"side below", false, u"XY\n0,0,1\n0,0,-5\n", {{0, 1}}, false},
      {"on the plane, then below", false, u"XY\n0,0,1\n1,1,1\n0,0,-5\n", {{0, 1}}, true},
      {"Zaxis and side point in a moved UCS", true, u"Z\n0,0,0\n0,0,1\n0,0,0.5\n", {{1, 2}}, false},
      {"three points, the third refused on the line", false, u"0,0,1\n1,0,1\n2,0,1\n0,1,1\n0,0,-5\n", {{0, 1}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdGeMatrix3d ucs;
    if (c.movedUcs)
      ucs.setCoordSystem(OdGePoint3d(0, 0, 1), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    ASSERT_TRUE(ovedSetCurrentUCS(ucs));
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
    const OdDbObjectId box = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2);
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"SLICE", pick(box) + u"\n\n" + c.answers)) << out();
    const auto all = solids();
    ASSERT_EQ(all.size(), c.parts.size()) << out();
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_NEAR(volumeOf(all[i]), 4, 1e-6) << i;
      expectExtents(all[i], OdGePoint3d(0, 0, c.parts[i].first), OdGePoint3d(2, 2, c.parts[i].second));
    }
    EXPECT_EQ(out().find("The point should not be on the slicing plane.") != std::string::npos, c.refusedOnPlane)
        << out();
    if (std::string(c.name).find("third refused") != std::string::npos)
      EXPECT_NE(out().find("Need a point distinct from and not collinear with 1st and 2nd points."), std::string::npos);
  }
}

// The same box cut by a flat surface at height 1 whose normal points up: Both keeps the lower part in the
// box; a side point keeps the part on its side, also one just above the surface, far nearer to it than to
// the part below; a side point at the centre of the lower part's extents leaves nothing to tell the sides
// by, so both parts stay; a solid picked at the surface prompt is not taken; a surface beside the box
// misses it, and the run is rolled back.
TEST_F(BatchCommandsTest, SliceByASurface) {
  struct Case {
    const char* name;
    const char16_t* side;  // after the surface
    std::vector<std::pair<double, double>> parts;
    bool solidPickedFirst, missed;
  };
  const Case cases[] = {
      {"Both", u"\n", {{0, 1}, {1, 2}}, false, false},
      {"side above", u"0,0,5\n", {{1, 2}}, false, false},
      {"side below", u"0,0,-5\n", {{0, 1}}, false, false},
      {"side just above", u"1,1,1.2\n", {{1, 2}}, false, false},
      {"side at the lower part's centre", u"1,1,0.5\n", {{0, 1}, {1, 2}}, false, false},
      {"a solid picked first", u"0,0,5\n", {{1, 2}}, true, false},
      {"missed", u"0,0,5\n", {{0, 2}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const OdDbEntityPtr& e : entities()) {
      e->upgradeOpen();
      e->erase(true);
    }
    const OdDbObjectId box = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2);
    // A line from the axis at (1, 1) swept about +Z: a disc of radius 3 facing up.
    OdGePoint3d centre(1, 1, 1);
    if (c.missed) centre.x += 20;
    OdDbLinePtr profile = OdDbLine::createObject();
    profile->setStartPoint(centre);
    profile->setEndPoint(centre + OdGeVector3d(3, 0, 0));
    OdDbRevolvedSurfacePtr disc = OdDbRevolvedSurface::createObject();
    ASSERT_EQ(disc->createRevolvedSurface(profile, centre, OdGeVector3d::kZAxis, 2 * M_PI, 0, OdDbRevolveOptions()),
              eOk);
    const OdDbObjectId surface = addEntity(disc);
    disc.release();
    ovhost::clearOutput();
    std::u16string answers = pick(box) + u"\n\nS\n";
    if (c.solidPickedFirst) answers += pick(box) + u"\n";
    answers += pick(surface) + u"\n" + c.side;
    ASSERT_TRUE(run(u"SLICE", answers)) << out();
    const auto all = solids();
    ASSERT_EQ(all.size(), c.parts.size()) << out();
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_NEAR(volumeOf(all[i]), 4 * (c.parts[i].second - c.parts[i].first), 1e-6) << i;
      expectExtents(all[i], OdGePoint3d(0, 0, c.parts[i].first), OdGePoint3d(2, 2, c.parts[i].second));
    }
    EXPECT_EQ(out().find("Sectioning plane does not intersect the selected solid.") != std::string::npos, c.missed)
        << out();
    EXPECT_FALSE(erased(surface));
  }
}

// One solid missed by the plane rolls back the slicing of all: both boxes stay whole. A region among the
// solids ends the walk the same way. Enter at the first point after Enter is the host's error.
TEST_F(BatchCommandsTest, SliceMissRollsBackTheRun) {
  const OdDbObjectId a = addBox(OdGePoint3d(0, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(5, 0, 5), 1, 1, 1);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"SLICE", pick(a) + u" " + pick(b) + u"\n\nXY\n0,0,1\n\n")) << out();
  EXPECT_NE(out().find("Sectioning plane does not intersect the selected solid."), std::string::npos) << out();
  ASSERT_EQ(solids().size(), 2u);
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);
  EXPECT_NEAR(solidVolume(b), 1, 1e-6);

  const OdDbObjectId disc = addDisc(OdGePoint3d(30, 0, 0), 1);
  ASSERT_TRUE(run(u"SLICE", pick(a) + u" " + pick(disc) + u"\n\nXY\n0,0,1\n\n")) << out();
  ASSERT_EQ(solids().size(), 2u);
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);

  EXPECT_FALSE(run(u"SLICE", pick(a) + u"\n\n\n\n"));
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);
}

// ---- Results that are not there

// A Boolean whose result would be empty keeps both operands as they were and says so: solids apart
// intersected, a solid subtracted by one that holds it (its colour kept, not made by layer first), the
// same for regions; far from the origin as near it.
TEST_F(BatchCommandsTest, BooleansWithAnEmptyResultKeepTheirOperands) {
  struct Case {
    const char* name;
    const char16_t* command;
    double x;  // where the pair lies
    bool regions;
    bool apart;  // intersected apart, else the first inside the second and subtracted
  };
  const Case cases[] = {
      {"solids apart", u"INTERSECT", 0, false, true},
      {"solids apart far away", u"INTERSECT", 2e6, false, true},
      {"solid inside", u"SUBTRACT", 0, false, false},
      {"solid inside far away", u"SUBTRACT", 2e6, false, false},
      {"regions apart", u"INTERSECT", 2e6, true, true},
      {"region inside", u"SUBTRACT", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OdGePoint3d at(c.x, 0, 0), other = c.apart ? at + OdGeVector3d(10, 0, 0) : at;
    OdDbObjectId a, b;
    double sizeA, sizeB;
    if (c.regions) {
      a = addDisc(at, 1), b = addDisc(other, 2);
      sizeA = M_PI, sizeB = 4 * M_PI;
    } else {
      a = addBox(at, 2, 2, 2), b = addBox(other - OdGeVector3d(1, 1, 1), 4, 4, 4);
      sizeA = 8, sizeB = 64;
      OdDbEntityPtr e = a.openObject(OdDb::kForWrite);
      e->setColorIndex(1);
    }
    const std::u16string answers =
        c.apart ? pick(a) + u" " + pick(b) + u"\n\n" : pick(a) + u"\n\n" + pick(b) + u"\n\n";
    ovhost::clearOutput();
    ASSERT_TRUE(run(c.command, answers)) << out();
    EXPECT_NE(out().find("The result would be empty: the objects are kept as they were."), std::string::npos)
        << out();
    EXPECT_FALSE(erased(a));
    EXPECT_FALSE(erased(b));
    EXPECT_NEAR(c.regions ? regionArea(a) : solidVolume(a), sizeA, 1e-6);
    EXPECT_NEAR(c.regions ? regionArea(b) : solidVolume(b), sizeB, 1e-6);
    if (!c.regions) EXPECT_EQ(OdDbEntity::cast(a.openObject())->colorIndex(), 1);
  }
}

// A Boolean of several objects that would run empty at any step changes none of them, whether the empty
// step comes first or after steps that left something: three boxes whose third misses the common part of
// the first two, a box subtracted by one that holds it and by one that cuts it, in either order; solids
// apart among regions that overlap. One
// that runs through gives the first object the result, and U and REDO take the whole command back and
// bring it again.
TEST_F(BatchCommandsTest, BooleansOfSeveralObjectsThatRunEmptyChangeNone) {
  struct Case {
    const char* name;
    const char16_t* command;
    bool intersect;        // a with b and c, else a less b and c (b holding a and c cutting it)
    bool holderFirst;      // SUBTRACT: b picked before c
  };
  const Case cases[] = {
      {"third misses the common part", u"INTERSECT", true, false},
      {"holder subtracted first", u"SUBTRACT", false, true},
      {"holder subtracted after a cut", u"SUBTRACT", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OdDbObjectId a = addBox(OdGePoint3d(20, 0, 0), 2, 2, 2);
    const OdDbObjectId b = c.intersect ? addBox(OdGePoint3d(21, 0, 0), 2, 2, 2) : addBox(OdGePoint3d(19, -1, -1), 4, 4, 4);
    const OdDbObjectId t = c.intersect ? addBox(OdGePoint3d(40, 0, 0), 1, 1, 1) : addBox(OdGePoint3d(21, 0, 0), 2, 2, 2);
    const double volumes[] = {8, c.intersect ? 8.0 : 64.0, c.intersect ? 1.0 : 8.0};
    std::u16string answers;
    if (c.intersect) answers = pick(a) + u" " + pick(b) + u" " + pick(t) + u"\n\n";
    else answers = pick(a) + u"\n\n" + (c.holderFirst ? pick(b) + u" " + pick(t) : pick(t) + u" " + pick(b)) + u"\n\n";
    ovhost::clearOutput();
    ASSERT_TRUE(run(c.command, answers)) << out();
    EXPECT_NE(out().find("The result would be empty: the objects are kept as they were."), std::string::npos)
        << out();
    const OdDbObjectId ids[] = {a, b, t};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(erased(ids[i])) << i;
      EXPECT_NEAR(solidVolume(ids[i]), volumes[i], 1e-6) << i;
    }
    for (const OdDbObjectId& id : ids)
      if (!erased(id)) OdDbEntity::cast(id.openObject(OdDb::kForWrite))->erase(true);
  }

  // The solids apart, the regions overlapping: the regions stay too, as the message says of all.
  const OdDbObjectId s1 = addBox(OdGePoint3d(60, 0, 0), 2, 2, 2), s2 = addBox(OdGePoint3d(70, 0, 0), 2, 2, 2);
  const OdDbObjectId d1 = addDisc(OdGePoint3d(60, 10, 0), 1), d2 = addDisc(OdGePoint3d(60.5, 10, 0), 1);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"INTERSECT", pick(s1) + u" " + pick(d1) + u" " + pick(s2) + u" " + pick(d2) + u"\n\n")) << out();
  EXPECT_NE(out().find("The result would be empty"), std::string::npos) << out();
  EXPECT_FALSE(erased(s2) || erased(d2));
  EXPECT_NEAR(solidVolume(s1), 8, 1e-6);
  EXPECT_NEAR(regionArea(d1), M_PI, 1e-6);

  const OdDbObjectId a = addBox(OdGePoint3d(20, 0, 0), 2, 2, 2), b = addBox(OdGePoint3d(21, 0, 0), 2, 2, 2);
  const OdDbObjectId third = addBox(OdGePoint3d(21, 1, 0), 2, 2, 2);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"INTERSECT", pick(a) + u" " + pick(b) + u" " + pick(third) + u"\n\n")) << out();
  EXPECT_EQ(out().find("The result would be empty"), std::string::npos) << out();
  EXPECT_TRUE(erased(b));
  EXPECT_TRUE(erased(third));
  EXPECT_NEAR(solidVolume(a), 2, 1e-6);
  ASSERT_TRUE(ovhost::runCommand(u"U")) << out();
  EXPECT_FALSE(erased(b));
  EXPECT_FALSE(erased(third));
  EXPECT_NEAR(solidVolume(a), 8, 1e-6);
  ASSERT_TRUE(ovhost::runCommand(u"REDO")) << out();
  EXPECT_TRUE(erased(b));
  EXPECT_TRUE(erased(third));
  EXPECT_NEAR(solidVolume(a), 2, 1e-6);
}

// Closed curves that enclose no area (their points on one line, or crossing so that the parts cancel)
// make no region and no solid of no volume, and stay with DELOBJ 1; a tiny square and a long thin strip
// still do. Near the origin and far from it, also at survey coordinates (far in x and y, not round), where
// points meant on one line are off it by the rounding there.
TEST_F(BatchCommandsTest, ProfilesWithoutAreaMakeNothing) {
  setVar(u"DELOBJ", 1);
  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    bool made;
    bool crosses = false;
  };
  const Case cases[] = {
      {"on one line", {{10, 0}, {14, 0}, {18, 0}}, false},
      {"slanted on one line", {{0.1, 0.3}, {3.7, 1.9}, {7.3, 3.5}}, false},
      {"crossing itself", {{10, 0}, {14, 0}, {10, 3}, {14, 3}}, false},
      // The kit's region of a bow-tie whose lobes do not cancel; REVOLVE passes over any polyline that
      // crosses itself.
      {"crossing itself, lobes unequal", {{10, 0}, {14, 0}, {10, 3}, {11, 3}}, true, true},
      {"tiny square", {{10, 0}, {10.000001, 0}, {10.000001, 0.000001}, {10, 0.000001}}, true},
      {"long thin strip", {{10, 0}, {10010, 0}, {10010, 0.001}, {10, 0.001}}, true},
  };
  struct Command {
    const char16_t* name;
    const char16_t* answers;  // after the profile's pick
    bool refusesCrossing;
  };
  const Command commands[] = {
      {u"EXTRUDE", u"\n\n2\n", false}, {u"REVOLVE", u"\n\n0,-1\n0,1\n\n", true}, {u"REGION", u"\n\n", false}};
  for (const OdGeVector2d& at : {OdGeVector2d(0, 0), OdGeVector2d(2e6, 0), OdGeVector2d(2e6, 3e6)}) {
    for (const Command& command : commands) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + win::utf16ToUtf8(command.name) + " at " + std::to_string(at.x) +
                     "," + std::to_string(at.y));
        OdDbPolylinePtr p = OdDbPolyline::createObject();
        unsigned i = 0;
        for (const OdGePoint2d& pt : c.points) p->addVertexAt(i++, pt + at);
        p->setClosed(true);
        const OdDbObjectId profile = addEntity(p);
        const size_t before = entities().size();
        ovhost::clearOutput();
        ASSERT_TRUE(run(command.name, pick(profile) + command.answers)) << out();
        const bool expected = c.made && !(c.crosses && command.refusesCrossing);
        EXPECT_EQ(erased(profile), expected) << out();
        const auto all = entities();
        if (!expected) {
          EXPECT_EQ(all.size(), before) << out();
          continue;
        }
        ASSERT_FALSE(all.empty());
        const OdDbEntity* made = all.back();
        ASSERT_NE(made->objectId(), profile) << out();
        if (OdDb3dSolidPtr s = OdDb3dSolid::cast(made); !s.isNull()) EXPECT_GT(volumeOf(s), 0) << out();
        else EXPECT_FALSE(OdDbRegion::cast(made).isNull()) << out();
      }
    }
  }
}

// A part too thin for the side test (its bar and thickened surface below the kernel's resolution): both parts
// stay, as for Both, and the user is told the point did not choose.
TEST_F(BatchCommandsTest, SliceSaysSoWhenThePointsSideCannotBeTold) {
  for (const OdDbEntityPtr& e : entities()) {
    e->upgradeOpen();
    e->erase(true);
  }
  const OdDbObjectId box = addBox(OdGePoint3d::kOrigin, 1, 1, 2e-6);
  OdDbLinePtr profile = OdDbLine::createObject();
  profile->setStartPoint(OdGePoint3d(-1, -1, 1e-6));
  profile->setEndPoint(OdGePoint3d(-1, 2, 1e-6));
  OdDbExtrudedSurfacePtr tab = OdDbExtrudedSurface::createObject();
  ASSERT_EQ(tab->createExtrudedSurface(profile, OdGeVector3d(3, 0, 0), OdDbSweepOptions()), eOk);
  const OdDbObjectId surface = addEntity(tab);
  tab.release();
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"SLICE", pick(box) + u"\n\nS\n" + pick(surface) + u"\n0.5,0.5,1.5e-6\n")) << out();
  EXPECT_EQ(solids().size(), 2u) << out();
  EXPECT_NE(out().find("The point's side could not be told: both parts are kept."), std::string::npos) << out();
}

// A box cut by a tabulated surface (a line moved across the box in the cut's plane): the side point keeps
// its part, at every scale a drawing holds, far from the origin, for a thin layer cut off a long member or
// a tilted plate, and for a slanted cut. The side is found with a bar and a thickened surface; made of
// fixed sizes they swallowed a small part's centre, sized from the diagonal a long thin part's, and a
// slanted cut has the middle of a part's extents on the cut: every bar crossed and the wrong part stayed.
TEST_F(BatchCommandsTest, SliceByATabulatedSurfaceKeepsThePointsSide) {
  struct Case {
    const char* name;
    OdGePoint3d corner;
    OdGeVector3d size;
    OdGeVector3d cut;  // the cut's point, from the corner
    OdGeVector3d normal;
    double below;       // the share of the volume on the side away from the normal
    double tilt = 0.0;  // all of it turned about the corner's y axis
  };
  const OdGeVector3d up(0, 0, 1);
  auto cube = [&](const char* name, double s, const OdGePoint3d& at) {
    return Case{name, at, OdGeVector3d(2 * s, 2 * s, 2 * s), OdGeVector3d(s, s, s), up, 0.5};
  };
  const OdGePoint3d origin = OdGePoint3d::kOrigin, far(2e6, 3e6, 0);
  const Case cases[] = {
      cube("cube 1e-4", 1e-4, origin),
      cube("cube 1e-3", 1e-3, origin),
      cube("cube 1", 1, origin),
      cube("cube 1e5", 1e5, origin),
      cube("cube 1 at 2e6", 1, OdGePoint3d(2e6, 2e6, 0)),
      {"beam cut at 280", origin, {12000, 300, 300}, {6000, 150, 280}, up, 280.0 / 300},
      {"beam cut at 20", origin, {12000, 300, 300}, {6000, 150, 20}, up, 20.0 / 300},
      {"beam at 2e6 cut at 280", far, {12000, 300, 300}, {6000, 150, 280}, up, 280.0 / 300},
      {"plate cut across its thickness", origin, {4000, 2000, 10}, {2000, 1000, 3}, up, 0.3},
      {"cube cut on a slant", origin, {2, 2, 2}, {1, 1, 1}, OdGeVector3d(1, 0, 1).normal(), 0.5},
      {"skin off a tilted plate", far, {4000, 2000, 10}, {2000, 1000, 8}, up, 0.8, M_PI / 6},
  };
  auto text = [](const OdGePoint3d& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.17g,%.17g,%.17g\n", p.x, p.y, p.z);
    return std::u16string(buffer, buffer + std::strlen(buffer));
  };
  for (const Case& c : cases) {
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(c.tilt, OdGeVector3d::kYAxis, c.corner);
    const OdGePoint3d p0 = turn * (c.corner + c.cut);
    const OdGeVector3d n = turn * c.normal, along(0, 1, 0), across = n.crossProduct(along);
    // How far the box reaches on each side of the cut.
    double high = 0, low = 0;
    for (int i = 0; i < 8; ++i) {
      const OdGeVector3d d(i & 1 ? c.size.x : 0, i & 2 ? c.size.y : 0, i & 4 ? c.size.z : 0);
      high = std::max(high, n.dotProduct(turn * (c.corner + d) - p0));
      low = std::min(low, n.dotProduct(turn * (c.corner + d) - p0));
    }
    // Within each part, off its middle, and out of the box on each side.
    const double inPlane = 0.2 * c.size.y;
    const OdGeVector3d sides[] = {n * (0.5 * high) + along * inPlane, n * (0.5 * low) - along * inPlane,
                                  n * (high + 0.4 * c.size.z), n * (low - 0.4 * c.size.z)};
    for (const OdGeVector3d& side : sides) {
      const double t = n.dotProduct(side);
      SCOPED_TRACE(testing::Message() << c.name << ", point " << t << " from the cut");
      for (const OdDbEntityPtr& e : entities()) {
        e->upgradeOpen();
        e->erase(true);
      }
      const OdDbObjectId box = addBox(c.corner, c.size.x, c.size.y, c.size.z);
      if (c.tilt != 0.0) ASSERT_EQ(OdDbEntity::cast(box.openObject(OdDb::kForWrite))->transformBy(turn), eOk);
      const double reach = c.size.length();
      OdDbLinePtr profile = OdDbLine::createObject();
      profile->setStartPoint(p0 - across * reach - along * reach);
      profile->setEndPoint(p0 - across * reach + along * reach);
      OdDbExtrudedSurfacePtr tab = OdDbExtrudedSurface::createObject();
      ASSERT_EQ(tab->createExtrudedSurface(profile, across * (2 * reach), OdDbSweepOptions()), eOk);
      const OdDbObjectId surface = addEntity(tab);
      tab.release();
      ASSERT_TRUE(run(u"SLICE", pick(box) + u"\n\nS\n" + pick(surface) + u"\n" + text(p0 + side))) << out();
      const auto all = solids();
      ASSERT_EQ(all.size(), 1u) << out();
      const double whole = c.size.x * c.size.y * c.size.z;
      EXPECT_NEAR(volumeOf(all[0]) / whole, t > 0 ? 1 - c.below : c.below, 1e-6);
      double volume, mom[3], prod[3], prin[3], gyr[3];
      OdGePoint3d centroid;
      OdGeVector3d axes[3];
      OdGeExtents3d ext;
      ASSERT_EQ(all[0]->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, ext), eOk);
      EXPECT_GT(n.dotProduct(centroid - p0) * t, 0) << "the part on the other side stayed";
    }
  }
}
