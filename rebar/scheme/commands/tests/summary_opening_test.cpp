// YlRcStirrupOpening's command through scripted input and the opening dialog's scripted user: the scheme picked
// (other objects ask again), the proposed counts from the point or Enter, the record written back whatever
// the dialog answered.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "HostScript.h"
#include "ProcAddress.h"
#include "StirrupOpeningCommand.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "scheme_record.h"
#include "win/module.h"

namespace {

// The user's change in the opening dialog (template 128): the start opened at the proposed vertex, its last
// leg turned by 400 degrees.
constexpr char16_t kOpenStart[] = u"check 1124 1; type 1127 \"400\"";
constexpr double kPi = 3.14159265358979323846;

class StirrupOpening : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  OdDbDatabase* db() const { return m_document.get(); }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId addScheme() {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    bar->setNrItemSimple(u"1");
    OdDbObjectId definition;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), definition), 0);
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    const OdDbObjectId reference = toModel(OdDbEntity::cast(r).get());
    return addCommandScheme<YlRcBarSummary>(db(), definition, reference, OdGeMatrix3d::kIdentity);
  }
  // The dialog's user makes the change and ends with OK (1) or Cancel; how often it was shown.
  void answer(int32_t code, const std::u16string& change) {
    m_user.answer({change + (code == 1 ? u"; ok" : u"; cancel")});
  }
  int32_t calls() const { return m_user.shown(); }
  static SumOpenParam openingOf(const OdDbObjectId& scheme) {
    SumOpenParam r;
    YlRcBarSummary::cast(scheme.openObject())->getOpenParameters(&r);
    return r;
  }
  // An object picked by its handle.
  static std::u16string pick(const OdDbObjectId& id) {
    return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n";
  }
  // A point on the scheme's outline, halfway along its first segment.
  static std::u16string pointOn(const OdDbObjectId& scheme) {
    OdSmartPtr<OdDbPolyline> outline = OdDbPolyline::createObject();
    YlRcBarSummary::cast(scheme.openObject())->explodePline(outline);
    if (outline.isNull() || outline->numVerts() < 2) return u"\n";
    OdGePoint3d a, b;
    outline->getPointAt(0, a);
    outline->getPointAt(1, b);
    return PickAt(a + 0.5 * (b - a));
  }
  static void run(const std::u16string& script) {
    ovhost::scriptClear();
    ovhost::scriptAppend(script);
    StirrupOpening_cmd();
    ovhost::scriptClear();
  }

  ScratchDocument m_document;
  DialogUser m_user{128};
};

// A pick on another object asks again; a point on a scheme with fewer than three candidates and Enter both
// propose 1 and 1. OK stores the dialog's values (the start at its proposed vertex), the angle reduced to a
// turn.
TEST_F(StirrupOpening, PointOrEnterProposeCountsAndOkStores) {
  const OdDbObjectId scheme = addScheme();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, -20, 0));
  line->setEndPoint(OdGePoint3d(10, -20, 0));
  const OdDbObjectId other = toModel(line.get());
  line.release();
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "a point");
    answer(1, kOpenStart);
    run(pick(other) + pick(scheme) + (enter ? u"\n" : pointOn(scheme)));
    ASSERT_EQ(calls(), 1);
    const SumOpenParam stored = openingOf(scheme);
    EXPECT_TRUE(stored.opened);
    EXPECT_EQ(stored.startCount, 1);  // the proposal the dialog was shown
    EXPECT_NEAR(stored.startAngle, 40.0 / 180.0 * kPi, 1e-12);
  }
}

// Cancel puts back what the scheme had before the dialog previewed its change; a cancelled pick or point
// prompt shows no dialog.
TEST_F(StirrupOpening, CancelRestoresAndCancelledPromptsShowNothing) {
  const OdDbObjectId scheme = addScheme();
  const SumOpenParam before = openingOf(scheme);
  answer(2, kOpenStart);
  run(pick(scheme) + u"\n");
  ASSERT_EQ(calls(), 1);
  const SumOpenParam after = openingOf(scheme);
  EXPECT_EQ(after.opened, before.opened);
  EXPECT_EQ(after.startCount, before.startCount);
  EXPECT_DOUBLE_EQ(after.startAngle, before.startAngle);
  answer(1, kOpenStart);
  run(u"^C\n");
  run(pick(scheme) + u"^C\n");
  EXPECT_EQ(calls(), 0);
  EXPECT_FALSE(openingOf(scheme).opened);
}

}  // namespace
