// GetShapePoints: the pick table, the refusals, storage in UCS or (in a cut view) WCS, and the bar picks
// of shape types 54 and 67 on bars seen end-on, of a placed bar and of a row cut.
#include <string>
#include <vector>

#include "BarInput.h"
#include "DbBlockTableRecord.h"
#include "GlobalStruct.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "input_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"


namespace {

std::vector<std::pair<int32_t, int32_t>> PairsOf(int32_t type, int32_t row) {
  TZPointList list;
  FillShapePickPairs(type, row, list);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t i = 0; i < list.count(); ++i) pairs.emplace_back(list.getAt(i).first, list.getAt(i).second);
  return pairs;
}

TEST(ShapePickTable, PairsPerTypeAndRow) {
  using P = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    int32_t type, row;
    P pairs;
  } cases[] = {
      {1, 5, {{0, 2}, {2, 3}, {3, 4}}},
      {57, 0, {{0, 2}, {2, 3}, {3, 4}}},
      {101, 3, {{0, 2}, {2, 3}}},
      {100, 9, {{0, 1}}},
      {7, 1, {{0, 2}, {2, 3}, {3, 4}, {0, 8}, {8, 9}}},  // two separate runs
      {7, 18, {}},
      {5, 12, {{0, 5}, {5, 6}, {6, 7}}},
      {8, 40, {{0, 2}, {2, 3}, {2, 4}}},
      {16, 12, {{0, 4}, {0, 8}, {0, 9}}},
      {17, 16, {}},
      {66, 1, {{0, 2}, {0, 5}}},
      {103, -4, {{0, 2}, {2, 3}, {3, 4}}},
      {103, 7, {{0, 6}}},
      {104, 11, {{0, 5}, {0, 6}}},
      {121, 3, {{0, 5}, {5, 6}, {5, 4}}},
      {99, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PairsOf(c.type, c.row), c.pairs) << c.type << "/" << c.row;
}

TEST(GetShapePoints, PointsAskedInOrderWithRefusals) {
  UseTexts();
  struct Case {
    const char* what;
    int32_t type, row;
    std::u16string script;
    bool ok;
    std::vector<std::pair<int, OdGePoint3d>> slots;
    std::vector<std::u16string> messages;
  } cases[] = {
      {"type 1: a third point on the line of the first two is refused", 1, 0, u"0,0\n10,0\n20,0\n10,10\n", true,
       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 10, 0}}},
       {u"The point lies on the line of the two previous points."}},
      {"type 1: the second point on the first is refused; empty answers ask again", 1, 0,
       u"\n0,0\n0,0\n\n5,5\n5,0\n", true, {{0, {0, 0, 0}}, {1, {5, 5, 0}}, {2, {5, 0, 0}}},
       {u"The point is the same as the previous point."}},
      {"type 100: one point into slot 0", 100, 0, u"3,4\n", true, {{0, {3, 4, 0}}}, {}},
      {"type 7 row 1: two runs, points 8 and 9 in slots 6 and 7", 7, 1, u"0,0\n10,0\n10,10\n50,50\n60,50\n", true,
       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 10, 0}}, {6, {50, 50, 0}}, {7, {60, 50, 0}}}, {}},
      {"type 66 row 1: points 2 and 5", 66, 1, u"1,1\n2,2\n", true, {{0, {1, 1, 0}}, {3, {2, 2, 0}}}, {}},
      {"cancel keeps what was picked", 1, 0, u"7,7\n^C\n", false, {{0, {7, 7, 0}}}, {}},
      {"no entry: nothing asked", 17, 16, u"1,1\n", false, {}, {}},
  };
  for (const Case& c : cases) {
    GlobalStruct& g = TheGlobalStruct();
    for (OdGePoint3d& p : g.refPoints) p = OdGePoint3d(-1, -1, -1);
    win::msgBoxClear();
    Script(c.script);
    EXPECT_EQ(GetShapePoints(c.type, c.row, -1, 0, OdDbObjectId()), c.ok) << c.what;
    for (const auto& s : c.slots) EXPECT_TRUE(Near(g.refPoints[s.first], s.second)) << c.what << " slot " << s.first;
    std::vector<std::u16string> shown;
    for (const win::MsgBoxRecord& m : win::msgBoxLog()) shown.push_back(m.text);
    EXPECT_EQ(shown, c.messages) << c.what;
  }
  // The prompts number the picture's points from 1; type 100 has its own prompt.
  Script(u"0,0\n10,0\n10,10\n");
  ASSERT_TRUE(GetShapePoints(1, 0, -1, 0, OdDbObjectId()));
  const std::u16string out = Output();
  EXPECT_NE(out.find(u"Specify point 1:"), std::u16string::npos);
  EXPECT_NE(out.find(u"Specify point 3:"), std::u16string::npos);
  Script(u"0,0\n");
  ASSERT_TRUE(GetShapePoints(100, 0, -1, 0, OdDbObjectId()));
  EXPECT_NE(Output().find(u"Specify the point:"), std::u16string::npos);
}

TEST(GetShapePoints, InACutViewThePointsAreStoredInWorld) {
  UseTexts();
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(5, 6, 7)));
  ScratchDrawing drawing;
  OdDbObjectId cut2d = drawing.get()->getModelSpaceId();  // any id: only its presence counts
  Script(u"1,1\n2,1\n2,3\n");
  ASSERT_TRUE(GetShapePoints(1, 0, -1, 0, cut2d));
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_TRUE(Near(g.refPoints[0], OdGePoint3d(6, 7, 0)));
  EXPECT_TRUE(Near(g.refPoints[2], OdGePoint3d(7, 9, 0)));
}

// ---- bar picks

// The picks answered by the description plug-in from the host script, in a document of the test's own.
class BarPicks : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    UseCutViews();
  }

  // A bar placed at (100, 200): up 500 along Z (seen end-on in plan), across to (400, 600), down again.
  OdDbObjectId placeBar(OdDbDatabase* db) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {0, 0, 0.5}, {0.3, 0.4, 0.5}, {0.3, 0.4, 0}});
    const OdDbObjectId definition = db->addOdDbObject(d.get());
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(100, 200, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }

  // A row cut of that bar: its second bar is in the cut at (1000, 0) of the view, its first is not.
  OdDbObjectId rowCut(OdDbDatabase* db, OdDbObjectId bar) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(bar);
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(1000, 0, 0)));
    cut->setTransMatrixArray(OdArray<OdGeMatrix3d>({OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity}),
                             OdArray<bool>({false, true}));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(cut.get());
  }

  ScratchDocument drawing;
};

TEST_F(BarPicks, NearestEndOnStepInDrawingUnits) {
  const OdDbObjectId bar = placeBar(drawing.get());
  PvReoDbObjectPointer<YlRcBarReference> reference(bar, OdDb::kForRead);
  OdGeMatrix3d m;
  reference.object()->getMatrix(0, m);
  struct Case {
    OdGePoint3d pick, found;
  } cases[] = {
      // In storage units both steps would sit within a metre of the insertion point and the second
      // would win for this pick.
      {{350, 150, 0}, {100, 200, 0}},
      {{390, 610, 0}, {400, 600, 0}},
  };
  for (const Case& c : cases) {
    OdGePoint3d point;
    double diameter = 0;
    ASSERT_TRUE(FindEndOnSegment(c.pick, reference.object(), m, OdGeVector3d::kZAxis, point, diameter));
    EXPECT_TRUE(Near(point, c.found, 1e-6)) << c.pick.x;
    EXPECT_DOUBLE_EQ(diameter, 0.01);
  }
  // Seen along X there is no end-on step.
  OdGePoint3d point;
  double diameter = 0;
  EXPECT_FALSE(FindEndOnSegment(OdGePoint3d(), reference.object(), m, OdGeVector3d::kXAxis, point, diameter));
}

TEST_F(BarPicks, Type54And67OnAPlacedBarAndARowCut) {
  const OdDbObjectId bar = placeBar(drawing.get());
  const OdDbObjectId cut = rowCut(drawing.get(), bar);
  GlobalStruct& g = TheGlobalStruct();

  // Type 54 row 0: two bars, each taken at the end-on step nearest the pick; Enter between asks again.
  Script(PickAt({110, 210, 0}) + u"\n" + PickAt({390, 590, 0}));
  ASSERT_TRUE(GetShapePoints(54, 0, -1, 0, OdDbObjectId()));
  EXPECT_TRUE(Near(g.refPoints[0], OdGePoint3d(100, 200, 0), 1e-6));
  EXPECT_TRUE(Near(g.refPoints[1], OdGePoint3d(400, 600, 0), 1e-6));
  EXPECT_DOUBLE_EQ(g.pickedBarValue1, 10.0);
  EXPECT_DOUBLE_EQ(g.pickedBarValue2, 10.0);

  // Type 54 row 1: free points around nothing picked.
  Script(u"5,5\n7,7\n");
  ASSERT_TRUE(GetShapePoints(54, 1, -1, 0, OdDbObjectId()));
  EXPECT_TRUE(Near(g.refPoints[3], OdGePoint3d(5, 5, 0)));
  EXPECT_TRUE(Near(g.refPoints[2], OdGePoint3d(7, 7, 0)));

  // The row cut as a pick hands it over (it draws nothing yet, so that no pick finds it): bar 2 of the row
  // is in the cut at (1000, 0); bar 1 is not, which is refused.
  OdGePoint3d point;
  double diameter = 0;
  EXPECT_TRUE(PointOnPickedBar(OdGePoint3d(1000, 0, 0), cut, OdGeVector3d::kZAxis, point, diameter, 2));
  EXPECT_TRUE(Near(point, OdGePoint3d(1000, 0, 0), 1e-6));
  EXPECT_DOUBLE_EQ(diameter, 0.01);
  EXPECT_FALSE(PointOnPickedBar(OdGePoint3d(1000, 0, 0), cut, OdGeVector3d::kZAxis, point, diameter, 1));
  EXPECT_FALSE(PointOnPickedBar(OdGePoint3d(1000, 0, 0), cut, OdGeVector3d::kZAxis, point, diameter, 3));

  // Type 67 row 1: two bars, then a free point from the second.
  Script(PickAt({390, 590, 0}) + PickAt({110, 210, 0}) + u"20,30\n");
  ASSERT_TRUE(GetShapePoints(67, 1, -1, 0, OdDbObjectId()));
  EXPECT_TRUE(Near(g.refPoints[1], OdGePoint3d(100, 200, 0), 1e-6));
  EXPECT_TRUE(Near(g.refPoints[3], OdGePoint3d(20, 30, 0)));

  // A cancelled selection ends the picks.
  Script(u"<ESC>\n");
  EXPECT_FALSE(GetShapePoints(67, 0, -1, 0, OdDbObjectId()));
}

TEST_F(BarPicks, FilterAcceptsBarsWithAStepAlongTheView) {
  const OdDbObjectId bar = placeBar(drawing.get());
  const OdDbObjectId cut = rowCut(drawing.get(), bar);
  YlRcBarDefinitionPtr flat = makeBar({{0, 0, 0}, {0.5, 0, 0}});
  const OdDbObjectId flatDefinition = drawing.get()->addOdDbObject(flat.get());
  OdDbObjectPtr lying(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), flatDefinition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
  for (auto [id, accepted] : {std::pair{bar, true}, std::pair{cut, true}}) {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    EXPECT_EQ(IsBarSeenEndOn(e.get(), nullptr), accepted);
  }
  EXPECT_FALSE(IsBarSeenEndOn(OdDbEntity::cast(lying).get(), nullptr));
}

}  // namespace
