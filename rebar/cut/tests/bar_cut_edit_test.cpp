// Editing through a bar cut: snaps and intersections on what the cut shows, grips and stretching that
// edit its bar in the model; and the links the cut keeps when its bar, its view or the cut itself change,
// are erased or copied.
#include <algorithm>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormwork.h"
#include "cut_probe.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "description_module.h"
#include "factory_texts.h"
#include "shape_matrices.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class BarCutEdit : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A cut that shows the given points in its view (arc starts where asked), computed no further.
  CutProbePtr shown(std::initializer_list<OdGePoint3d> points, OdArray<bool> arcStarts = {}) {
    CutProbePtr cut = newProbe();
    OdGePoint3dArray at;
    for (const OdGePoint3d& p : points) at.append(p);
    OdArray<bool> inside;
    for (unsigned i = 0; i < at.length(); ++i) inside.append(true);
    cut->setCutGeometry(OdGePoint3dArray(), at, arcStarts, inside, 1.0);
    return cut;
  }
  ScratchDrawing drawing;
};

std::vector<OdGePoint3d> snaps(const YlRcBarCut* cut, OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                               const OdGePoint3d& last = OdGePoint3d()) {
  OdGePoint3dArray points;
  OdIntArray ids;
  EXPECT_EQ(cut->getOsnapPoints(mode, marker, pick, last, OdGeMatrix3d::kIdentity, points, ids), eOk);
  return std::vector<OdGePoint3d>(points.begin(), points.end());
}

bool samePoints(const std::vector<OdGePoint3d>& got, const std::vector<OdGePoint3d>& expected) {
  if (got.size() != expected.size()) return false;
  for (size_t i = 0; i < got.size(); ++i)
    if (!got[i].isEqualTo(expected[i], OdGeTol(1e-9))) return false;
  return true;
}

std::string text(const std::vector<OdGePoint3d>& points) {
  std::string out;
  for (const OdGePoint3d& p : points)
    out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ") ";
  return out;
}

// The snaps of a bent cut (0,0)-(10,0)-(10,10), lifted off the view, by the piece picked; past the last
// vertex only while the row cut intersects (snapFlag, the origin standing for the point).
TEST_F(BarCutEdit, SnapsOnWhatTheCutShows) {
  CutProbePtr cut = shown({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}});
  struct Case {
    const char* what;
    OdDb::OsnapMode mode;
    OdGsMarker marker;
    OdGePoint3d pick, last;
    std::vector<OdGePoint3d> expected;
    bool snapFlag = false;
  } cases[] = {
      {"end, nearer the end", OdDb::kOsModeEnd, 1, {8, 1, 0}, {}, {{10, 0, 0}}},
      {"end, at a tie the start", OdDb::kOsModeEnd, 1, {5, 0, 0}, {}, {{0, 0, 0}}},
      {"end of the last vertex", OdDb::kOsModeEnd, 3, {9, 9, 0}, {}, {{10, 10, 0}}},
      {"middle of the second piece", OdDb::kOsModeMid, 2, {}, {}, {{10, 5, 0}}},
      {"nearest", OdDb::kOsModeNear, 1, {3, 2, 0}, {}, {{3, 0, 0}}},
      {"perpendicular from the last point", OdDb::kOsModePerp, 2, {}, {4, 7, 0}, {{10, 7, 0}}},
      {"no centre on a straight piece", OdDb::kOsModeCen, 1, {}, {}, {}},
      {"no quadrant on an ordinary cut", OdDb::kOsModeQuad, 1, {}, {}, {}},
      {"no points of other modes", OdDb::kOsModeIns, 1, {}, {}, {}},
      {"beyond the last vertex", OdDb::kOsModeEnd, 5, {}, {}, {}},
      {"beyond the last vertex, intersecting", OdDb::kOsModeEnd, 5, {}, {}, {{0, 0, 0}}, true},
      {"a marker of 0 is the first piece", OdDb::kOsModeMid, 0, {}, {}, {{5, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cut->snapFlag = c.snapFlag;
    const std::vector<OdGePoint3d> got = snaps(cut.get(), c.mode, c.marker, c.pick, c.last);
    EXPECT_TRUE(samePoints(got, c.expected)) << text(got);
  }
  cut->snapFlag = false;
  EXPECT_TRUE(snaps(newProbe().get(), OdDb::kOsModeEnd, 1, {}).empty());
}

// A ring cut is its circle: four quadrants, its centre, the nearest point on it, the two perpendicular
// feet; no middle.
TEST_F(BarCutEdit, ARingCutSnapsOnItsCircle) {
  std::vector<OdGePoint3d> around;
  for (int i = 0; i < 12; ++i)
    around.push_back(OdGePoint3d(20 + 5 * std::cos(2 * kPi * i / 12), 5 * std::sin(2 * kPi * i / 12), 0));
  YlRcBarCutRingPtr real = YlRcBarCutRing::createObject();
  OdGePoint3dArray at;
  for (const OdGePoint3d& p : around) at.append(p);
  real->setCutGeometry(OdGePoint3dArray(), at, OdArray<bool>(), OdArray<bool>(12, true), 1.0);
  struct Case {
    const char* what;
    OdDb::OsnapMode mode;
    OdGePoint3d pick, last;
    std::vector<OdGePoint3d> expected;
  } cases[] = {
      {"quadrants", OdDb::kOsModeQuad, {}, {}, {{25, 0, 0}, {15, 0, 0}, {20, 5, 0}, {20, -5, 0}}},
      {"centre", OdDb::kOsModeCen, {}, {}, {{20, 0, 0}}},
      {"nearest", OdDb::kOsModeNear, {20, 30, 0}, {}, {{20, 5, 0}}},
      {"perpendicular", OdDb::kOsModePerp, {}, {40, 0, 0}, {{25, 0, 0}, {15, 0, 0}}},
      {"no middle", OdDb::kOsModeMid, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OdGePoint3d> got = snaps(real.get(), c.mode, 1, c.pick, c.last);
    EXPECT_TRUE(samePoints(got, c.expected)) << text(got);
  }
}

// The crossings of what the cut shows: its polyline, a ring's circle; 353 for a cut without vertices.
TEST_F(BarCutEdit, IntersectionsWithWhatTheCutShows) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(5, -5, 0));
  line->setEndPoint(OdGePoint3d(5, 5, 0));
  CutProbePtr cut = shown({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdGePoint3dArray points;
  points.append(OdGePoint3d(99, 99, 99));  // emptied first
  EXPECT_EQ(cut->intersectWith(line.get(), OdDb::kOnBothOperands, points), eOk);
  EXPECT_TRUE(samePoints(std::vector<OdGePoint3d>(points.begin(), points.end()), {{5, 0, 0}}));
  points.clear();
  EXPECT_EQ(cut->intersectWith(line.get(), OdDb::kOnBothOperands, OdGePlane::kXYPlane, points), eOk);
  EXPECT_EQ(points.length(), 1u);

  YlRcBarCutRingPtr ring = YlRcBarCutRing::createObject();
  OdGePoint3dArray around;
  for (int i = 0; i < 12; ++i) around.append(OdGePoint3d(5 + 3 * std::cos(2 * kPi * i / 12), 3 * std::sin(2 * kPi * i / 12), 0));
  ring->setCutGeometry(OdGePoint3dArray(), around, OdArray<bool>(), OdArray<bool>(12, true), 1.0);
  points.clear();
  EXPECT_EQ(ring->intersectWith(line.get(), OdDb::kOnBothOperands, points), eOk);
  EXPECT_TRUE(samePoints(std::vector<OdGePoint3d>(points.begin(), points.end()), {{5, 3, 0}, {5, -3, 0}}) ||
              samePoints(std::vector<OdGePoint3d>(points.begin(), points.end()), {{5, -3, 0}, {5, 3, 0}}));

  points.clear();
  EXPECT_EQ(static_cast<int>(newProbe()->intersectWith(line.get(), OdDb::kOnBothOperands, points)), 353);
  EXPECT_TRUE(points.isEmpty());
}

// ---- grips and stretching through the cut

// Two straight bars side by side in the section view: one edited through its cut, the other directly by
// what the cut should do; the bars compared by their grips.
class BarCutGrips : public BarCutEdit {
protected:
  void SetUp() override {
    BarCutEdit::SetUp();
    scene = std::make_unique<CutScene>(drawing.get());
    const DrawChoice choice{Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false};
    // The plan laid out away from the model.
    cut = scene->cut(SceneBar::kStraight, SceneView::kPlan, choice, OdGePoint3d(100, 2000, 0));
    twin = scene->cut(SceneBar::kStraight, SceneView::kPlan, choice, OdGePoint3d(100, 2000, 0));
    unmoved = gripsOf(cut->getRefId(), false);
    unstretched = gripsOf(cut->getRefId(), true);
  }
  std::vector<OdGePoint3d> gripsOf(const OdDbObjectId& bar, bool stretch) const {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(bar.openObject());
    OdGePoint3dArray points;
    if (stretch)
      reference->getStretchPoints(points);
    else
      reference->getGripPoints(points);
    return std::vector<OdGePoint3d>(points.begin(), points.end());
  }
  // The twin's bar edited in the model as the cut should edit its own: the offset through the inverse cut
  // matrix, the bar seen along the cut's projection.
  void editTwin(const OdIntArray& indices, const OdGeVector3d& offset, bool stretch) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(twin->getRefId().openObject(OdDb::kForWrite));
    reference->viewVectorStored = twin->projectDir;
    const OdGeVector3d inModel = twin->cutMatrix.inverse() * offset;
    if (stretch)
      reference->moveStretchPointsAt(indices, inModel);
    else
      reference->moveGripPointsAt(indices, inModel);
    reference->viewVectorStored = OdGeVector3d();
  }
  std::unique_ptr<CutScene> scene;
  CutProbePtr cut, twin;
  std::vector<OdGePoint3d> unmoved, unstretched;
};

TEST_F(BarCutGrips, TheBarsGripsAsTheViewSeesThem) {
  OdGePoint3dArray points;
  EXPECT_EQ(cut->getGripPoints(points), eOk);
  const std::vector<OdGePoint3d> model = gripsOf(cut->getRefId(), false);
  ASSERT_EQ(points.length(), model.size());
  ASSERT_FALSE(model.empty());
  for (size_t i = 0; i < model.size(); ++i) {
    OdGePoint3d expected = cut->cutMatrix * model[i];
    expected.z = 0.0;
    EXPECT_TRUE(points[static_cast<unsigned>(i)].isEqualTo(expected)) << i;
  }
  YlRcBarReferencePtr reference = YlRcBarReference::cast(cut->getRefId().openObject());
  EXPECT_TRUE(reference->viewVectorStored.isZeroLength());  // set only for the call
  reference.release();
  // A cut whose bar does not open has none.
  CutProbePtr alone = newProbe();
  points.clear();
  EXPECT_EQ(alone->getGripPoints(points), eOk);
  EXPECT_EQ(alone->getStretchPoints(points), eOk);
  EXPECT_TRUE(points.isEmpty());
}

TEST_F(BarCutGrips, AGripMoveMovesTheFirstGripOfTheBarOnly) {
  const OdGeVector3d offset(30, 50, 0);
  cut->justCloned = true;
  EXPECT_EQ(cut->moveGripPointsAt(OdIntArray{1, 0, 2}, offset), eOk);
  EXPECT_EQ(cut->editMode, 0);
  EXPECT_FALSE(cut->justCloned);
  editTwin(OdIntArray{1}, offset, false);
  const std::vector<OdGePoint3d> moved = gripsOf(cut->getRefId(), false), expected = gripsOf(twin->getRefId(), false);
  EXPECT_TRUE(samePoints(moved, expected)) << text(moved) << " / " << text(expected);
  EXPECT_FALSE(samePoints(moved, unmoved)) << text(moved);
}

// A cut with no bar behind it (its link broken, or leading to something else) moves nothing and says why;
// a cut that reaches its bar says nothing of the kind.
TEST_F(BarCutGrips, AGripMoveWithoutItsBarSaysSoAndChangesNothing) {
  ASSERT_TRUE(LoadTextDatabase());
  const OdString why = YlRcCutView::getStringDBConcrete(6098);
  ASSERT_FALSE(why.isEmpty());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  const OdDbObjectId bar = cut->getRefId(), notABar = append(line.get());
  line.release();
  const struct {
    const char* what;
    OdDbObjectId link;
    bool told;
  } cases[] = {{"no link", OdDbObjectId(), true}, {"a line", notABar, true}, {"its bar", bar, false}};
  for (const auto& c : cases) {
    cut->refId = c.link;
    ovhost::clearOutput();
    EXPECT_EQ(cut->moveGripPointsAt(OdIntArray{0}, OdGeVector3d(30, 50, 0)), eOk) << c.what;
    EXPECT_EQ(cut->editMode, 0) << c.what;
    EXPECT_EQ(ovhost::output().find(why.c_str()) != std::u16string::npos, c.told) << c.what;
    EXPECT_EQ(samePoints(gripsOf(bar, false), unmoved), c.told) << c.what;
  }
}

// Two cuts of one bar in the window of one STRETCH stretch it once; the next command stretches it again;
// nothing while the whole element is selected.
TEST_F(BarCutGrips, AStretchEditsEachBarOncePerCommand) {
  CutProbePtr second = newProbe();
  second->setRefId(cut->getRefId());
  second->setCutMatrix(cut->cutMatrix);
  second->projectDir = cut->projectDir;
  append(second.get());
  OdGePoint3dArray points;
  cut->getStretchPoints(points);
  ASSERT_FALSE(points.isEmpty());
  OdIntArray all;
  for (unsigned i = 0; i < points.length(); ++i) all.append(static_cast<int>(i));
  const OdGeVector3d up(0, 40, 0);
  ASSERT_TRUE(runAsCommand(u"STRETCH", [&] {
    EXPECT_EQ(cut->moveStretchPointsAt(all, up), eOk);
    EXPECT_EQ(second->moveStretchPointsAt(all, up), eOk);
  }));
  editTwin(all, up, true);
  EXPECT_TRUE(samePoints(gripsOf(cut->getRefId(), true), gripsOf(twin->getRefId(), true)));
  EXPECT_FALSE(samePoints(gripsOf(cut->getRefId(), true), unstretched));
  ASSERT_TRUE(runAsCommand(u"STRETCH", [&] { EXPECT_EQ(second->moveStretchPointsAt(all, up), eOk); }));
  editTwin(all, up, true);
  EXPECT_TRUE(samePoints(gripsOf(cut->getRefId(), true), gripsOf(twin->getRefId(), true)));

  const OdDbObjectId formwork = append(YlRcFormwork::createObject().get());
  const std::vector<OdGePoint3d> before = gripsOf(cut->getRefId(), true);
  ASSERT_TRUE(runAsCommand(u"STRETCH", [&] {
    selectAsPickfirst({formwork});
    EXPECT_EQ(cut->moveStretchPointsAt(all, up), eOk);
  }));
  EXPECT_TRUE(samePoints(gripsOf(cut->getRefId(), true), before));
}

// ---- links

TEST_F(BarCutEdit, LinkListsAndComparisons) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get()), b = append(YlRcBarCut::createObject().get());
  CutProbePtr cut = newProbe();
  append(cut.get());
  EXPECT_EQ(cut->appendBarDescId(a), 0);
  EXPECT_EQ(cut->appendBarDescId(a), 369);
  EXPECT_EQ(cut->getDescIdArr()->length(), 1u);
  EXPECT_EQ(cut->removeBarDescId(b), 370);
  EXPECT_EQ(cut->appendBarDimId(b), 0);
  EXPECT_EQ(cut->appendBarDimId(b), 369);
  EXPECT_EQ(cut->removeBarDimId(a), 370);
  EXPECT_EQ(cut->removeBarDimId(b), 0);
  EXPECT_TRUE(cut->getDimIdArr()->isEmpty());
  // A cut read without its lists.
  delete cut->descIdArr;
  cut->descIdArr = nullptr;
  delete cut->dimIdArr;
  cut->dimIdArr = nullptr;
  EXPECT_EQ(cut->appendBarDescId(a), 20);
  EXPECT_EQ(cut->removeBarDescId(a), 20);
  EXPECT_EQ(cut->appendBarDimId(a), 20);
  EXPECT_EQ(cut->removeBarDimId(a), 20);

  cut->setCutViewId(b);
  EXPECT_EQ(cut->isCVCloned(OdArray<OdDbObjectId>()), 0);
  EXPECT_EQ(cut->isCVCloned(OdArray<OdDbObjectId>{a, b}), 1);

  EXPECT_EQ(cut->isEqual(cut.get()), 0);
  CutProbePtr copy(new CutProbe(*cut), kOdRxObjAttach);
  EXPECT_EQ(copy->isEqual(cut.get()), 0);
  EXPECT_TRUE(copy->isEqualTo(cut.get()));
  copy->editMode = 3;
  EXPECT_EQ(copy->isEqual(cut.get()), 353);
  EXPECT_TRUE(copy->isEqualTo(cut.get()));
  copy->barDiameter += 1e-3;
  EXPECT_FALSE(copy->isEqualTo(cut.get()));

  EXPECT_EQ(cut->ifcOutFields(nullptr), eNotImplementedYet);
  EXPECT_EQ(cut->ifcInFields(nullptr), eNotImplementedYet);
}

// Told of nothing, the cut is computed and prepared afresh even when its computation fails (the
// preparation clears the whole-cut erase flag).
TEST_F(BarCutEdit, ToldOfNothingTheCutIsPreparedAfresh) {
  CutProbePtr cut = newProbe();
  cut->erasingWholeCut = true;
  cut->notifyChange(nullptr, nullptr);
  EXPECT_FALSE(cut->erasingWholeCut);
}

// The cut goes and comes back with its bar and with its view.
TEST_F(BarCutEdit, ErasedWithItsBarAndItsView) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kSection,
                              {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
  const OdDbObjectId id = cut->objectId();
  for (const OdDbObjectId& linked : {cut->getRefId(), cut->getCutViewId()}) {
    OdDbObjectPtr object = linked.openObject(OdDb::kForRead);
    cut->notifyErase(object.get(), true);
    EXPECT_TRUE(cut->isErased());
    EXPECT_FALSE(cut->erasingWholeCut);
    cut->notifyErase(object.get(), false);
    EXPECT_FALSE(cut->isErased());
  }
  cut->notifyErase(nullptr, true);
  EXPECT_FALSE(cut->isErased());
  EXPECT_EQ(cut->preEraseWholeCut(true), eOk);
  EXPECT_TRUE(cut->isErased());
  EXPECT_FALSE(cut->erasingWholeCut);
  EXPECT_EQ(id, cut->objectId());
}

// A bar moved with its whole element selected: under MOVE the image stays where it is while the cut's
// planes follow the bar; under COPY the cut ignores the change; under another command, or without the
// element selected, the cut follows the bar and is computed afresh.
TEST_F(BarCutEdit, ABarMovedWithItsWholeElement) {
  struct Case {
    const char16_t* command;
    bool whole;
    enum { kStays, kIgnored, kFollows } expect;
  } cases[] = {{u"MOVE", true, Case::kStays},     {u"ROTATE", true, Case::kStays}, {u"COPY", true, Case::kIgnored},
               {u"MIRROR", true, Case::kIgnored}, {u"MOVE", false, Case::kFollows}, {u"SCALE", true, Case::kFollows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command, c.command + std::char_traits<char16_t>::length(c.command)) +
                 (c.whole ? " whole" : ""));
    ScratchDrawing scratch;
    CutScene scene(scratch.get());
    CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                                {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId formwork = space->appendOdDbEntity(YlRcFormwork::createObject().get());
    space.release();
    const OdGeMatrix3d image = cut->getTransMatrix(), placedWas = cut->barMatTransForm;
    const OdGePlane planeWas = cut->cutPlane;
    const OdGePoint3dArray shownWas = cut->getProjectedPoints();
    const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(0, 300, 0));
    ASSERT_TRUE(runAsCommand(c.command, [&] {
      if (c.whole) selectAsPickfirst({formwork});
      YlRcBarReferencePtr bar = YlRcBarReference::cast(cut->getRefId().openObject(OdDb::kForWrite));
      bar->insPoint = motion * bar->insPoint;
      bar->downgradeOpen();
      cut->notifyChange(bar.get(), nullptr);
    }));
    switch (c.expect) {
      case Case::kStays:
        EXPECT_TRUE(cut->getTransMatrix().isEqualTo(image));
        EXPECT_TRUE(cut->barMatTransForm.isEqualTo(motion * placedWas));
        EXPECT_TRUE(cut->cutPlane.pointOnPlane().isEqualTo(motion * planeWas.pointOnPlane()) ||
                    cut->cutPlane.isOn(motion * planeWas.pointOnPlane()));
        EXPECT_EQ(cut->getProjectedPoints(), shownWas);
        break;
      case Case::kIgnored:
        EXPECT_EQ(cut->barMatTransForm, placedWas);
        EXPECT_EQ(cut->getTransMatrix(), image);
        break;
      case Case::kFollows:
        EXPECT_TRUE(cut->barMatTransForm.isEqualTo(motion * placedWas));
        EXPECT_FALSE(cut->getTransMatrix().isEqualTo(image));
        break;
    }
  }
}

// The same told by its cut view with the change record of the bar: the noted command name as it stands,
// the whole-element flag as noted; a record of a bar that does not open leaves the cut as it is.
TEST_F(BarCutEdit, ABarChangeHandedOnByTheView) {
  struct Case {
    const char16_t* command;  // null: none noted
    bool whole;
    enum { kStays, kIgnored, kFollows, kUntouched } expect;
    bool barOpens = true;
  } cases[] = {{u"MOVE", true, Case::kStays},       {u"COPY", true, Case::kIgnored},
               {nullptr, true, Case::kFollows},      {u"MOVE", false, Case::kFollows},
               {u"MOVE", true, Case::kUntouched, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(&c - cases)));
    ScratchDrawing scratch;
    CutScene scene(scratch.get());
    CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                                {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
    const OdGeMatrix3d image = cut->getTransMatrix(), placedWas = cut->barMatTransForm;
    const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(0, 300, 0));
    YlRcBarReferencePtr bar = YlRcBarReference::cast(cut->getRefId().openObject(OdDb::kForWrite));
    bar->insPoint = motion * bar->insPoint;
    bar.release();
    DocIdArraysItem record;
    record.referenceId = c.barOpens ? cut->getRefId() : cut->getCutViewId();
    record.wholeModel = c.whole;
    record.setText(c.command);
    OdArray<void*> data;
    data.append(&record);
    YlRcCutViewPtr view = YlRcCutView::cast(cut->getCutViewId().openObject());
    cut->notifyChange(view.get(), &data);
    switch (c.expect) {
      case Case::kStays:
        EXPECT_TRUE(cut->getTransMatrix().isEqualTo(image));
        EXPECT_TRUE(cut->barMatTransForm.isEqualTo(motion * placedWas));
        break;
      case Case::kIgnored:
      case Case::kUntouched:
        EXPECT_EQ(cut->barMatTransForm, placedWas);
        break;
      case Case::kFollows:
        EXPECT_TRUE(cut->barMatTransForm.isEqualTo(motion * placedWas));
        EXPECT_FALSE(cut->getTransMatrix().isEqualTo(image));
        break;
    }
  }
}

// The placement of a single bar, read afresh.
OdGeMatrix3d barPlacement(const OdDbObjectId& barId) {
  OdGeMatrix3d m;
  YlRcBarReference::cast(barId.openObject())->getMatrix(0, m);
  return m;
}

// A lone cut is not scaled (4, its copy flags cleared); under MOVE with its view selected the view moves
// it and its own transform changes nothing; a move of it alone moves its bar in the model.
TEST_F(BarCutEdit, TransformsOfALoneCut) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                              {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
  const OdDbObjectId barId = cut->getRefId();
  auto placement = [&] { return barPlacement(barId); };
  const OdGeMatrix3d was = placement(), cutWas = cut->cutMatrix;
  ASSERT_TRUE(runAsCommand(u"SCALE", [&] {
    selectAsPickfirst({cut->objectId()});
    cut->justCloned = cut->clonedByInsert = true;
    EXPECT_EQ(cut->transformBy(OdGeMatrix3d::scaling(2.0)), eNotApplicable);
  }));
  EXPECT_FALSE(cut->justCloned);
  EXPECT_FALSE(cut->clonedByInsert);
  EXPECT_EQ(placement(), was);
  const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(0, 200, 0));
  ASSERT_TRUE(runAsCommand(u"MOVE", [&] {
    selectAsPickfirst({cut->objectId(), cut->getCutViewId()});
    EXPECT_EQ(cut->transformBy(motion), eOk);
  }));
  EXPECT_EQ(placement(), was);
  EXPECT_EQ(cut->cutMatrix, cutWas);
  ASSERT_TRUE(runAsCommand(u"MOVE", [&] {
    selectAsPickfirst({cut->objectId()});
    EXPECT_EQ(cut->transformBy(motion), eOk);
  }));
  EXPECT_TRUE(placement().isEqualTo(cutWas.inverse() * motion * cutWas * was));
  EXPECT_EQ(cut->cutMatrix, cutWas);
}

// A matrix given to a bar cut or to its view by a plug-in (no command, nothing selected): an unequal scaling
// or a shear, which the bar refuses, is refused by both with nothing changed (cut, view, bar), as the bar and
// the view's pictures refuse it; what keeps every shape is still taken.
TEST_F(BarCutEdit, AnUnequalScalingOrAShearIsRefusedByTheCutAndItsView) {
  for (const char* target : {"bar cut", "view"})
    for (const ShapeMatrix& c : shapeMatrices()) {
      SCOPED_TRACE(std::string(target) + ", " + c.name);
      ScratchDrawing scratch;
      CutScene scene(scratch.get());
      CutProbePtr cut = scene.cut(SceneBar::kBent, SceneView::kSection,
                                  {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false},
                                  OdGePoint3d(9000, -4000, 0));
      const OdDbObjectId bar = cut->getRefId(), view = cut->getCutViewId();
      auto records = [&] {
        return std::vector<std::vector<OdUInt8>>{filedRecord(cut.get()), filedRecord(view.safeOpenObject().get()),
                                                 filedRecord(bar.safeOpenObject().get())};
      };
      const auto before = records();
      const OdResult status = target == std::string("view")
                                  ? YlRcCutView::cast(view.openObject(OdDb::kForWrite))->transformBy(c.m)
                                  : cut->transformBy(c.m);
      if (c.keepsShapes) {
        // A uniform scaling is the lone cut's rule (above), which the last selection decides.
        if (!c.scales) EXPECT_EQ(status, eOk);
        continue;
      }
      EXPECT_EQ(status, eNotApplicable);
      const auto after = records();
      for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << i;
    }
}

// A copy made with its view (as COPY of a whole element makes it) moves with the view's copy: its image
// takes the motion and its bar is left to the command, which moves the bar's copy itself. In a section the
// view shows the model turned, and the motion carried into the model would put the bar elsewhere.
TEST_F(BarCutEdit, ACopyMadeWithItsViewMovesWithIt) {
  for (SceneView kind : {SceneView::kSection, SceneView::kPlan}) {
    SCOPED_TRACE(sceneName(kind));
    ScratchDrawing scratch;
    CutScene scene(scratch.get());
    CutProbePtr cut =
        scene.cut(SceneBar::kStraight, kind, {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false},
                  OdGePoint3d());
    const OdDbObjectId barId = cut->getRefId();
    auto placement = [&] { return barPlacement(barId); };
    const OdGeMatrix3d was = placement(), cutWas = cut->cutMatrix;
    const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(5000, 0, 0));
    ASSERT_TRUE(runAsCommand(u"COPY", [&] {
      // The command selected the sources: neither the copy's view nor its bar.
      selectAsPickfirst({scene.formworkCut()});
      cut->justCloned = true;
      cut->isCutViewCloned = 1;
      EXPECT_EQ(cut->transformBy(motion), eOk);
    }));
    EXPECT_TRUE(placement().isEqualTo(was));
    EXPECT_TRUE(cut->cutMatrix.isEqualTo(motion * cutWas));
    EXPECT_FALSE(cut->justCloned);
  }
}

// Copied alone, a cut copies its bar into the same owner and joins the same view; a copy whose view alone
// was copied is listed by the old bar; the links of a copy of a whole view take the copies.
TEST_F(BarCutEdit, CopiesKeepTheirLinks) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                              {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
  const OdDbObjectId barId = cut->getRefId(), viewId = cut->getCutViewId(), cutId = cut->objectId();
  cut.release();
  OdDbIdMapping map(OdDb::kDcCopy);
  drawing.get()->deepCloneObjects(OdDbObjectIdArray{cutId}, drawing.get()->getModelSpaceId(), map);
  OdDbIdPair pair(cutId);
  ASSERT_TRUE(map.compute(pair));
  const OdDbObjectId copyId = pair.value();
  YlRcBarCutPtr copy = YlRcBarCut::cast(copyId.openObject());
  const OdDbObjectId copiedBar = copy->getRefId();
  EXPECT_NE(copiedBar, barId);
  EXPECT_EQ(copy->getCutViewId(), viewId);
  YlRcBarReferencePtr bar = YlRcBarReference::cast(copiedBar.openObject());
  ASSERT_FALSE(bar.isNull());
  EXPECT_EQ(bar->ownerId(), drawing.get()->getModelSpaceId());
  ASSERT_TRUE(bar->barCutArray);
  EXPECT_TRUE(bar->barCutArray->contains(copyId));
  OdGeMatrix3d copiedAt;
  bar->getMatrix(0, copiedAt);
  EXPECT_EQ(memberOf(copy.get(), &CutProbe::refMatrix), copiedAt);
  bar.release();
  OdArray<OdDbObjectId> listed;
  YlRcCutView::cast(viewId.openObject())->getBarCutsId(listed);
  EXPECT_TRUE(listed.contains(copyId));
  copy.release();

  // The view copied without the bar: the old bar lists the new cut.
  CutProbePtr viewCopy = newProbe();
  viewCopy->setRefId(barId);
  viewCopy->setCutViewId(viewId);
  const OdDbObjectId viewCopyId = append(viewCopy.get());
  OdDbIdMapping viewOnly(OdDb::kDcCopy);
  viewOnly.assign(OdDbIdPair(viewId, viewCopyId, true));
  viewCopy->otherDeepClone(nullptr, viewOnly, true);
  YlRcBarReferencePtr old = YlRcBarReference::cast(barId.openObject());
  ASSERT_TRUE(old->barCutArray);
  EXPECT_TRUE(old->barCutArray->contains(viewCopyId));
  old.release();

  // The links of a copy made with its whole view translated; the definition stays.
  const OdDbObjectId other = append(YlRcBarCut::createObject().get());
  viewCopy->setFormCutId(scene.formworkCut());
  viewCopy->appendBarDescId(barId);
  const OdDbObjectId definition = viewCopy->getDefId();
  OdDbIdMapping whole(OdDb::kDcCopy);
  for (const OdDbObjectId& id : {barId, viewId, scene.formworkCut()}) whole.assign(OdDbIdPair(id, other, true));
  whole.assign(OdDbIdPair(copyId, viewCopyId, false));  // not cloned: left alone
  viewCopy->xlateCopyAll(whole);
  EXPECT_EQ(viewCopy->getRefId(), other);
  EXPECT_EQ(viewCopy->getCutViewId(), other);
  EXPECT_EQ(viewCopy->getFormCutId(), other);
  EXPECT_EQ((*viewCopy->getDescIdArr())[0], other);
  EXPECT_EQ(viewCopy->getDefId(), definition);
}

// Cuts copied in one go, some alone and some with their bar, every one of the scene's bars in either view,
// in the model space and in a layout: each copy's bar is a copy in the space that lists it (the one copied
// along, or one made for it), a copy made alone joins its source's view, and the source's bar does not
// list it; a U takes the step back, the views and the source bars filed as before.
TEST_F(BarCutEdit, CutsCopiedInOneGoEachKeepTheirLinks) {
  auto image = [&](const OdDbObjectId& id) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);  // filed as it stands
    filer->setDatabase(drawing.get());
    id.openObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
    return filer->data();
  };
  for (const OdDbObjectId& space : {drawing.get()->getModelSpaceId(), drawing.get()->getPaperSpaceId()}) {
    const bool layout = space != drawing.get()->getModelSpaceId();
    SCOPED_TRACE(layout ? "in a layout" : "in the model space");
    CutScene scene(drawing.get(), space);
    struct Source {
      OdDbObjectId cut, bar, view;
      bool withBar;
    };
    std::vector<Source> sources;
    OdDbObjectIdArray ids;
    int n = 0;
    for (SceneBar kind : {SceneBar::kStraight, SceneBar::kStirrup, SceneBar::kBent})
      for (SceneView view : {SceneView::kSection, SceneView::kPlan}) {
        CutProbePtr cut = scene.cut(kind, view, {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false},
                                    OdGePoint3d(1500.0 * n, 0, 0));
        const bool withBar = n++ % 2 == 1;
        sources.push_back({cut->objectId(), cut->getRefId(), cut->getCutViewId(), withBar});
        ids.append(cut->objectId());
        if (withBar) ids.append(cut->getRefId());
      }
    std::vector<std::vector<OdUInt8>> before;
    for (const Source& s : sources) {
      before.push_back(image(s.bar));
      before.push_back(image(s.view));
    }
    drawing.get()->startUndoRecord();
    OdDbIdMapping map(OdDb::kDcCopy);
    drawing.get()->deepCloneObjects(ids, space, map);
    std::vector<OdDbObjectId> copies;
    for (const Source& s : sources) {
      SCOPED_TRACE(copies.size());
      OdDbIdPair pair(s.cut), barPair(s.bar);
      ASSERT_TRUE(map.compute(pair) && !pair.value().isNull());
      copies.push_back(pair.value());
      YlRcBarCutPtr copy = YlRcBarCut::cast(pair.value().openObject());
      EXPECT_EQ(copy->ownerId(), space);
      const OdDbObjectId copiedBar = copy->getRefId();
      EXPECT_NE(copiedBar, s.bar);
      EXPECT_TRUE(map.compute(barPair) && barPair.value() == copiedBar);
      YlRcBarReferencePtr bar = YlRcBarReference::cast(copiedBar.openObject());
      ASSERT_FALSE(bar.isNull());
      EXPECT_EQ(bar->ownerId(), space);
      ASSERT_TRUE(bar->barCutArray);
      EXPECT_TRUE(bar->barCutArray->contains(copy->objectId()));
      if (!s.withBar) {
        OdGeMatrix3d copiedAt;
        bar->getMatrix(0, copiedAt);
        EXPECT_EQ(memberOf(copy.get(), &CutProbe::refMatrix), copiedAt);
      }
      // Copied alone or with its bar, the copy joins its source's view, once.
      EXPECT_EQ(copy->getCutViewId(), s.view);
      OdArray<OdDbObjectId> listed;
      YlRcCutView::cast(s.view.openObject())->getBarCutsId(listed);
      EXPECT_EQ(std::count(listed.begin(), listed.end(), copy->objectId()), 1);
      YlRcBarReferencePtr source = YlRcBarReference::cast(s.bar.openObject());
      EXPECT_FALSE(source->barCutArray && source->barCutArray->contains(copy->objectId()));
    }
    drawing.get()->undo();
    for (std::size_t i = 0; i < sources.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(image(sources[i].bar) == before[2 * i]);
      EXPECT_TRUE(image(sources[i].view) == before[2 * i + 1]);
      EXPECT_TRUE(copies[i].isErased());
    }
  }
}

}  // namespace
