// Diameter, bend and anchor changes of a definition from the edit record.
#include <cmath>

#include "CallFunctions.h"
#include "PvReoDbObjectPointer.h"
#include "TZDataConcrete.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarYardDefinition.h"
#include "edit_scene.h"
#include "filed_base.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using DefinitionChanges = EditScene;

std::vector<double> filletsOf(const OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
  YlRcBarVertexArray vertices;
  def.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<double> out;
  for (int i = 0; i < vertices.length(); ++i) out.push_back(vertices[i]->fillet);
  return out;
}

// The record's bend list is written only into a definition with as many inner vertices: another mark of a
// whole-mark edit keeps its own bends.
TEST_F(DefinitionChanges, MandrelFilletsOnlyForTheirShape) {
  const OdDbObjectId five = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, 0.01, 0.02);
  const OdDbObjectId four = mark(u"2", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 0.01, 0.02);
  BarEditParams params;
  params.barDiameter = 10.0;
  double bends[3] = {ToDrawingUnits(0.05), ToDrawingUnits(0.05), ToDrawingUnits(0.05)};
  params.bendDiameters = bends;
  params.bendDiameterCount = 3;
  const std::vector<double> before = filletsOf(four);
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(four, OdDb::kForWrite);
    EXPECT_EQ(SetMandrelFillets(def.object(), params), 1);
  }
  EXPECT_EQ(filletsOf(four), before);
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(five, OdDb::kForWrite);
    EXPECT_EQ(SetMandrelFillets(def.object(), params), 1);
  }
  const std::vector<double> after = filletsOf(five);
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], 0.0);
  EXPECT_EQ(after[4], 0.0);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(after[i], 0.025 + 0.005, 1e-12) << i;
  // A straight bar and an empty list: the list (0, 0).
  const OdDbObjectId straight = mark(u"3", {{0, 0, 0}, {1, 0, 0}});
  params.bendDiameters = nullptr;
  params.bendDiameterCount = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(straight, OdDb::kForWrite);
    EXPECT_EQ(SetMandrelFillets(def.object(), params), 1);
  }
  EXPECT_EQ(filletsOf(straight), (std::vector<double>{0.0, 0.0}));
}

TEST_F(DefinitionChanges, BendsFollowTheDiameter) {
  const OdDbObjectId id = mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.02);
  BarEditParams params;
  params.barDiameter = 16.0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForWrite);
    ChangeDefinitionDiameter(def.object(), params, 10.0, 0);
    EXPECT_NEAR(def.object()->getBarDiameter(), 0.016, 1e-15);
  }
  EXPECT_NEAR(filletsOf(id)[1], 0.023, 1e-12);  // half the change added
  // Every bend to the mandrel.
  params.barDiameter = 20.0;
  params.mandrelForAllBends = 1;
  params.mandrelDiameter = ToDrawingUnits(0.1);
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForWrite);
    ChangeDefinitionDiameter(def.object(), params, 16.0, 0);
  }
  EXPECT_NEAR(filletsOf(id)[1], 0.05 + 0.01, 1e-12);
  // A bend that would vanish keeps its radius.
  params.mandrelForAllBends = 0;
  params.barDiameter = 1.0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForWrite);
    ChangeDefinitionDiameter(def.object(), params, 200.0, 0);
  }
  EXPECT_NEAR(filletsOf(id)[1], 0.06, 1e-12);
  // A ring only takes the diameter.
  const OdDbObjectId ringId = ring(u"3", 0.3, 2 * kPi);
  params.barDiameter = 12.0;
  params.keepCover = 1;
  PvReoDbObjectPointer<YlRcBarDefinition> def(ringId, OdDb::kForWrite);
  ChangeDefinitionDiameter(def.object(), params, 10.0, 0);
  EXPECT_NEAR(def.object()->getBarDiameter(), 0.012, 1e-15);
}

// With the outer face kept, each leg of an L bar moves by the change of its clear distance, which the design
// standard holds at its minimum: the legs meet again and the bar is moved to start at the origin.
TEST_F(DefinitionChanges, KeepFaceOfAnLBarPerStandard) {
  TZDataConcrete* concrete = CallGetDataConcrete();
  ASSERT_NE(concrete, nullptr);
  const int32_t saved = concrete->Standard;
  const double d = 0.01, D = 0.02;
  const struct {
    int32_t standard;
    double clear, shift;
  } cases[] = {
      {0, 0.03, 0.005},  // clear above the minimum: half the change
      {0, 0.01, 0.015},  // CSN holds 20 mm: the clear distance grows to it
      {1, 0.01, 0.01},   // EUR holds 15 mm
      {3, 0.01, 0.01},   // BS as EUR
  };
  for (const auto& c : cases) {
    concrete->Standard = c.standard;
    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(0, -1, 0), c.clear + d / 2));
    vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(1, 0, 0), c.clear + d / 2));
    vertices.append(new YlRcBarVertex(OdGePoint3d(1, 1, 0), OdGeVector3d(1, 0, 0), 0.0));
    OdArray<OdGePoint3d> points;
    OdArray<double> radii;
    OdArray<OdGeVector3d> vectors;
    OdArray<bool> arcs;
    for (int i = 0; i < 3; ++i) {
      points.append(vertices[i]->point);
      radii.append(vertices[i]->cover - d / 2);
      vectors.append(vertices[i]->coverVector);
      arcs.append(false);
    }
    YlRcBarDefinitionPtr def = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, d);
    ASSERT_TRUE(OffsetBarAxisForDiameter(points, radii, vectors, arcs, def.get(), d, D)) << c.standard;
    MoveToFirstPoint(points);
    const double s = c.shift;
    EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(0, 0, 0)));
    EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(1 - s, 0, 0))) << c.standard << " " << points[1].x;
    EXPECT_TRUE(points[2].isEqualTo(OdGePoint3d(1 - s, 1 - s, 0))) << c.standard << " " << points[2].y;
    ASSERT_EQ(radii.size(), 3u);
    EXPECT_NEAR(radii[0], c.clear + s, 1e-12);
    EXPECT_EQ(radii[2], 0.0);
    EXPECT_NEAR(ToStorageUnits(EditState().lengthShift), s, 1e-12);
  }
  // Another standard leaves the axis alone.
  concrete->Standard = 7;
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(1, 0, 0));
  OdArray<double> radii;
  radii.append(0.01);
  radii.append(0.01);
  OdArray<OdGeVector3d> vectors;
  vectors.append(OdGeVector3d::kYAxis);
  vectors.append(OdGeVector3d::kYAxis);
  OdArray<bool> arcs;
  arcs.append(false);
  arcs.append(false);
  YlRcBarDefinitionPtr def = makeBar({{0, 0, 0}, {1, 0, 0}}, d);
  EXPECT_FALSE(OffsetBarAxisForDiameter(points, radii, vectors, arcs, def.get(), d, D));
  EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(1, 0, 0)));
  concrete->Standard = saved;
}

TEST_F(DefinitionChanges, Anchors) {
  const OdDbObjectId straight = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  OdGePoint3d spaceBefore;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(straight, OdDb::kForRead);
    spaceBefore = def.object()->getSpacePoint();
  }
  BarEditParams before;
  before.barDiameter = 10.0;
  before.anchor.anchorChoice = 4;
  BarEditParams params = before;
  params.anchor.anchorChoice = 2;
  params.anchor.anchorEnds = 1;
  params.anchor.anchorLength = -1.0;
  params.anchor.anchorLengthFactor = 30.0;
  params.anchor.startAnchorAngle = kPi / 2;
  ASSERT_TRUE(AnchorDataChanged(params, before));
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(straight, OdDb::kForWrite);
    EXPECT_EQ(ChangeDefinitionAnchors(def.object(), params, before), 1);
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(straight, OdDb::kForRead);
  YlRcBarAnchor anchors[2];
  def.object()->getAnchors(anchors);
  EXPECT_EQ(anchors[0].type, 6);
  EXPECT_EQ(anchors[1].type, 0);
  EXPECT_NEAR(anchors[0].givenLength, 0.3, 1e-12);  // 30 diameters of 10 mm
  EXPECT_TRUE(def.object()->getSpacePoint().isEqualTo(spaceBefore));

  // The record's values, and the directions turned by the change of angle.
  YlRcBarAnchor pair[2];
  pair[0].type = 1;
  pair[0].direction = OdGeVector3d(0, 1, 0);
  pair[1].type = 0;
  BarEditParams turned = before;
  turned.anchor.anchorChoice = 0;
  turned.anchor.anchorEnds = 3;
  turned.anchor.anchorLength = ToDrawingUnits(0.2);
  turned.anchor.anchorLengthFactor = 5.0;
  turned.anchor.anchorAngle = 0.7;
  turned.anchor.anchorBendValue = 0.04;
  turned.anchor.startAnchorAngle = kPi;  // from 0: the old direction points against the new one
  turned.anchor.endAnchorAngle = kPi / 2;
  FillAnchorsFromEditParams(pair, turned, before);
  EXPECT_TRUE(pair[0].direction.isEqualTo(OdGeVector3d(0, -1, 0)));
  EXPECT_TRUE(pair[1].direction.isEqualTo(OdGeVector3d(0, 1, 0)));  // no anchor before: the new direction
  EXPECT_EQ(pair[0].type, 1);
  EXPECT_EQ(pair[1].type, 1);
  EXPECT_NEAR(pair[0].givenLength, 0.2, 1e-12);
  EXPECT_EQ(pair[0].givenLengthDiam, 5.0);
  EXPECT_EQ(pair[0].bendAngle, 0.7);
  EXPECT_EQ(pair[0].bendDiameter, 0.04);
}

}  // namespace

// A grade edit of a running-metre mark reaches every yard definition of its base, also when the base's two
// member lists are out of step (an older drawing), whether the base itself or a bar of one yard is picked.
TEST_F(DefinitionChanges, AGradeEditReachesEveryYardOfABaseWithListsOutOfStep) {
  const std::vector<int16_t> two = {1, 1}, four = {1, 1, 1, 1};
  struct Case {
    const char* name;
    const std::vector<int16_t>* counts;
  } cases[] = {{"ids longer", &two}, {"counts longer", &four}, {"no counts", nullptr}};
  int next = 100;
  for (const Case& c : cases) {
    for (const bool pickBase : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (pickBase ? ", the base picked" : ", a yard's bar picked"));
      OdArray<OdDbObjectId> yards;
      for (int i = 0; i < 3; ++i) {
        YlRcBarDefinitionPtr shape = makeBar({{0, 0, 0}, {1.0 + i, 0, 0}});
        YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(*shape, nullptr), kOdRxObjAttach);
        yards.append(store(yard, win::format(u"%d", ++next).c_str()));
      }
      // Placed before the yards name the base, so that the placing counts nothing into its lists.
      const OdDbObjectId bar = reference(yards[1], home);
      const OdDbObjectId base = store(OdSmartPtr<FiledBase>(new FiledBase(yards, c.counts, 0.01), kOdRxObjAttach),
                                      win::format(u"%d", ++next).c_str());
      for (const OdDbObjectId& id : yards) YlRcBarYardDefinition::cast(id.openObject(OdDb::kForWrite))->setBaseId(base);
      ASSERT_TRUE(YlRcBarBaseDefinition::cast(base.openObject())->getDefArray().isEmpty());
      BarEditParams params;
      std::u16string(u"B550B").copy(params.steelGrade, 5);
      ChangeRefItems(params, work, list({pickBase ? base : bar}));
      for (const OdDbObjectId& id : yards)
        EXPECT_EQ(std::u16string(YlRcBarDefinition::cast(id.openObject())->getBarMaterial()), u"B550B");
      EXPECT_EQ(std::u16string(YlRcBarDefinition::cast(base.openObject())->getBarMaterial()), u"B550B");
    }
  }
}
