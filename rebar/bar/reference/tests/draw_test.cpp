// What a reference draws: its definition at the reference's frame, turned by a pending angle.
#include <cmath>
#include <limits>

#include "GiRecorder.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

namespace {

// Every point drawn, in order.
std::vector<OdGePoint3d> pointsOf(const OdGiRecorder& recorder) {
  std::vector<OdGePoint3d> out;
  for (const OdGiRecord& r : recorder.records())
    for (const OdGePoint3d& p : r.points) out.push_back(p);
  return out;
}

std::vector<OdGePoint3d> drawnByReference(const YlRcBarReference* r) {
  OdGiRecorder recorder;
  r->subViewportDraw(recorder.viewportDraw());
  return pointsOf(recorder);
}

std::vector<OdGePoint3d> drawnByDefinition(OdDbObjectId id, OdGePoint3d at, OdGeVector3d x, OdGeVector3d y,
                                           OdGeVector3d z) {
  OdGiRecorder recorder;
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.safeOpenObject().get());
  int counter = 1;
  d->barDraw(recorder.viewportDraw(), at, x, y, z, &counter, -1, 1.0);
  return pointsOf(recorder);
}

// A reference to the definition at (3, 4), its X along Y.
YlRcBarReferencePtr turnedReference(OdDbObjectId def) {
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = def;
  r->insPoint = OdGePoint3d(3, 4, 0);
  r->xAxis = OdGeVector3d::kYAxis;
  r->yAxis = -OdGeVector3d::kXAxis;
  return r;
}

bool samePoints(const std::vector<OdGePoint3d>& a, const std::vector<OdGePoint3d>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].isEqualTo(b[i], OdGeTol(1e-9))) return false;
  return true;
}

TEST(BarReferenceDraw, DrawsItsDefinitionAtItsFrame) {
  ScratchDrawing drawing;
  const OdDbObjectId def = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  YlRcBarReferencePtr r = turnedReference(def);
  OdGiRecorder world;
  EXPECT_FALSE(r->subWorldDraw(world.worldDraw()));
  const std::vector<OdGePoint3d> drawn = drawnByReference(r.get());
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(samePoints(drawn, drawnByDefinition(def, r->insPoint, r->xAxis, r->yAxis, r->normal)));

  // Outside a drawing a pending quarter turn about the base normal turns the drawing, not the axes.
  r->setInsAngle(std::acos(0.0), true);
  EXPECT_TRUE(samePoints(drawnByReference(r.get()),
                         drawnByDefinition(def, r->insPoint, -OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis)));
  EXPECT_EQ(r->xAxis, OdGeVector3d::kYAxis);

  // A coordinate that is not finite draws nothing; a definition that does not open neither.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    YlRcBarReferencePtr broken = YlRcBarReference::createObject();
    broken->barDefinitionId = def;
    broken->insPoint.x = bad;
    EXPECT_TRUE(drawnByReference(broken.get()).empty());
    broken->insPoint.x = 0;
    broken->normal.z = bad;
    EXPECT_TRUE(drawnByReference(broken.get()).empty());
  }
  EXPECT_TRUE(drawnByReference(YlRcBarReference::createObject().get()).empty());
}

}  // namespace

namespace {

std::vector<OdGePoint3d> savedByReference(const YlRcBarReference* r) {
  OdGiRecorder recorder;
  r->saveAs(recorder.worldDraw(), 0);
  return pointsOf(recorder);
}

// Readers without the plug-ins see only what saveAs leaves: a bar placed in no cut is shown on screen,
// so it leaves its bar just as a bar filed in a cut does.
TEST(BarReferenceDraw, SavesItsBarForProxiesWithOrWithoutACut) {
  ScratchDrawing drawing;
  const OdDbObjectId def = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  YlRcBarReferencePtr r = turnedReference(def);
  OdGiRecorder expected;
  {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(def.safeOpenObject().get());
    int counter = 1;
    d->barDraw(expected.worldDraw(), r->insPoint, r->xAxis, r->yAxis, r->normal, &counter, -1, 1.0);
  }
  ASSERT_FALSE(pointsOf(expected).empty());
  ASSERT_TRUE(r->formworkCutId.isNull());
  EXPECT_TRUE(samePoints(savedByReference(r.get()), pointsOf(expected)));
  r->formworkCutId = def;  // any linked cut
  EXPECT_TRUE(samePoints(savedByReference(r.get()), pointsOf(expected)));

  // A definition that does not open leaves nothing.
  r->barDefinitionId = OdDbObjectId();
  EXPECT_TRUE(savedByReference(r.get()).empty());
}

}  // namespace
