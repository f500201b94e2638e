// Restoring the links between rebar objects, against a recording progress window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingProgress.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarEdit.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "definition_env.h"
#include "YlRcFormworkCut.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "placing_fixture.h"
#include "row_env.h"
#include "win/module.h"
#include "win/text.h"

namespace {

struct Progress {
  HMODULE module = LoadByPath(std::string(BAR_PLACING_MODS) + "/edit/PvReoBarEdit.dll");
  // Returns a copy, so a list already fetched does not change when the window is cleared or called
  // again.
  std::vector<int32_t> calls() const {
    return *GetProcAs<const std::vector<int32_t>* (*)()>(module, "Binding_Calls")();
  }
  void clear() const { GetProcAs<void (*)()>(module, "Binding_Clear")(); }
};

const Progress& TheProgress() {
  static const Progress progress;
  return progress;
}

class RestoreBind : public ::testing::Test {
protected:
  // The module is checked before it is used: a failed assertion leaves this method before the
  // clear below would look up an export in a null module. Clearing here drops the calls of earlier
  // tests.
  void SetUp() override {
    LoadEditStandIns();
    ASSERT_NE(TheProgress().module, nullptr);
    UseCutViews();
    TheProgress().clear();
    YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
    c->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    cut = appendToModel(db(), c.get());
  }
  // Asks for the host's database instead of the member's, so the helpers also work in a test that
  // makes a further scratch drawing of its own.
  OdDbDatabase* db() const { return hostDatabase(); }
  // The reference names its formwork cut, but nothing here enters it in that cut's list; a test
  // can therefore check that the run does so.
  OdDbObjectId reference(OdDbObjectId definition, OdDbObjectId in) {
    return appendToModel(db(), new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                    OdGeVector3d::kZAxis, in, definition,
                                                    YlRcCoverArray({0.0, 0.0}), 1.0));
  }
  // Links both ways: the bar cut names its reference and view, and the view lists the bar cut. The
  // list entry comes last because the id exists only once the object is in the model.
  OdDbObjectId barCut(OdDbObjectId ref, OdDbObjectId view) {
    YlRcBarCutPtr c(new YlRcBarCut, kOdRxObjAttach);
    c->setRefId(ref);
    c->setCutViewId(view);
    const OdDbObjectId id = appendToModel(db(), c.get());
    PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
    v.object()->appendBarCutId(id);
    return id;
  }

  ScratchDrawing drawing;
  OdDbObjectId cut;
};

}  // namespace

TEST_F(RestoreBind, ADrawingWithoutRebarOpensTheWindowAtZeroAndClosesIt) {
  RestoreBind_cmd();
  // The value 0 is the opening and -1 the closing; with nothing to restore there is no step
  // between them.
  EXPECT_EQ(TheProgress().calls(), (std::vector<int32_t>{0, -1}));
}

// Needs no drawing, so it uses no fixture; the module is loaded by the first call of the accessor
// if no other test has done so.
TEST(BindingProgressSteps, HundredAndFiftyItemsGrowByAtLeastTwo) {
  TheProgress().clear();
  {
    // The inner block matters: the closing -1 is recorded when the object is destroyed, so the
    // calls are read only after it.
    BindingProgress progress(150, 2.0);
    ASSERT_TRUE(progress.isBound());
    for (int32_t i = 0; i < 150; ++i) progress.step(i);
  }
  std::vector<int32_t> expected;
  // One item of 150 is two thirds of a percent, below the minimum step of 2, so three items pass
  // for each value shown. The result is 51 values from 0 to 100 and the closing -1.
  for (int32_t p = 0; p <= 100; p += 2) expected.push_back(p);
  expected.push_back(-1);
  EXPECT_EQ(TheProgress().calls(), expected);
  // A total below 1 counts as 1; a minimum step outside 0..50 as 2.
  TheProgress().clear();
  {
    // Both arguments are out of range: the total 0 becomes 1, which also avoids a division by
    // zero, and the step 80 becomes 2.
    BindingProgress progress(0, 80.0);
    EXPECT_EQ(progress.total, 1);
    EXPECT_EQ(progress.minimumStep, 2.0);
    progress.step(0);
    progress.step(1);
    progress.step(2);
  }
  // Past 100 the step still counts from the last value shown, and shows 100 again.
  EXPECT_EQ(TheProgress().calls(), (std::vector<int32_t>{0, 100, 100, -1}));
}

TEST_F(RestoreBind, AViewKeepsTheFirstOfTheCutsOfOneReference) {
  const OdDbObjectId definition = addStraightBar(db());
  const OdDbObjectId ref = reference(definition, cut);
  const OdDbObjectId other = reference(definition, cut);
  const OdDbObjectId view = appendToModel(db(), YlRcCutViewPtr(new YlRcCutView(OdDbObjectId(), cut), kOdRxObjAttach).get());
  // The cut of the other reference is put between the duplicates, so the test also shows that
  // duplicates are found per reference and not by their neighbours in the list.
  const OdDbObjectId first = barCut(ref, view), second = barCut(ref, view), kept = barCut(other, view),
                     third = barCut(ref, view);
  RestoreBind_cmd();
  EXPECT_FALSE(first.isErased());
  EXPECT_TRUE(second.isErased());
  EXPECT_TRUE(third.isErased());
  EXPECT_FALSE(kept.isErased());
  // Every reference is in its formwork cut's list afterwards.
  YlRcFormworkCutPtr holder = cut.safeOpenObject();
  OdArray<OdDbObjectId> held;
  // Asks the cut for the references of this definition; neither was entered there by the test.
  holder->getReferences(definition, held);
  EXPECT_TRUE(held.contains(ref) && held.contains(other));
}

TEST_F(RestoreBind, ErasedFormworkCutsLeaveTheDefinitionOneARun) {
  const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
  reference(definition, cut);
  OdDbObjectId gone[2];
  for (OdDbObjectId& id : gone) {
    // The cuts are entered in the definition while they still exist and erased only afterwards,
    // which leaves two entries pointing at erased objects.
    id = appendToModel(db(), YlRcFormworkCut::createObject().get());
    PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForWrite);
    d.object()->appendFormworkCut(id);
  }
  for (OdDbObjectId& id : gone) OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  // Opens the definition anew on each call and closes it on return, so it reads the list as the
  // last run left it and does not hold the object open during the next run.
  auto listed = [&] {
    PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
    OdArray<OdDbObjectId> cuts;
    d.object()->getFormworkCut(&cuts);
    return cuts;
  };
  RestoreBind_cmd();
  // One run removes only the first erased cut it meets; the second entry stays until the next run.
  // A change that clears both at once would fail here.
  EXPECT_FALSE(listed().contains(gone[0]));
  EXPECT_TRUE(listed().contains(gone[1]));
  RestoreBind_cmd();
  EXPECT_FALSE(listed().contains(gone[1]));
}

TEST_F(RestoreBind, APlainDefinitionOfTheSpatialShapeBecomesSpatialUnderItsMark) {
  const OdDbObjectId old = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"3", 0.01, 54));
  // Two references, so that moving only the first one to the new definition is noticed.
  const OdDbObjectId refs[2] = {reference(old, cut), reference(old, cut)};
  RestoreBind_cmd();
  OdDbObjectId now;
  // The mark is looked up again because the replacement has a new id; the old id is erased, yet
  // "3" must still lead to a definition.
  ASSERT_EQ(GetBarDefinitionIdByName(u"3", now), 0);
  EXPECT_NE(now, old);
  EXPECT_TRUE(old.isErased());
  EXPECT_TRUE(YlRcBarDefinitionSpatial::cast(now.openObject()).get() != nullptr);
  for (const OdDbObjectId& id : refs) EXPECT_EQ(YlRcBarReferencePtr(id.safeOpenObject())->getBarDefinitionId(), now);
}

TEST_F(RestoreBind, ASpatialDefinitionThatCannotBeStoredChangesNothing) {
  // Without a mark the new definition cannot be stored: the old one and its references stay.
  YlRcBarDefinitionPtr plain = Bar({{0, 0, 0}, {1, 0, 0}}, u"", 0.01, 54);
  // Added to the database directly, not through the helper, which expects the regular storing to
  // succeed and would fail for an empty mark.
  const OdDbObjectId old = db()->addOdDbObject(plain.get());
  // Lets go of the object so that the command can open it itself.
  plain.release();
  const OdDbObjectId ref = reference(old, cut);
  RestoreBind_cmd();
  EXPECT_FALSE(old.isErased());
  EXPECT_EQ(YlRcBarReferencePtr(ref.safeOpenObject())->getBarDefinitionId(), old);
}

namespace {

// A link of a mark or a view: another mark or view by index, none, or an object that is no cut view.
constexpr int kNone = -1, kNotAView = -2;

// The vectors run in parallel: entry i of the mark vectors is the index of the view that mark i
// names, entry i of the view vectors the index of the mark that view i names. Marks {0, none} with
// views {1} means mark 0 names view 0, while view 0 names mark 1.
struct MarkCase {
  const char* what;
  std::vector<int> markCut, viewOwner;            // before the run
  std::vector<int> markCutAfter, viewOwnerAfter;  // after it, in the drawing saved and reopened strictly
};

}  // namespace

TEST_F(RestoreBind, MarksAndTheirViewsPointAtEachOtherAfterTheRunAndAfterReopening) {
  // A mark's link to an existing view wins over the view's own link. In the last case mark 0 names
  // view 1, so view 1 takes mark 0, while view 0, which named mark 0 as well, is left as it was.
  const MarkCase cases[] = {
      {"a consistent pair stays", {0}, {0}, {0}, {0}},
      {"a view takes the mark that names it", {0}, {kNone}, {0}, {0}},
      {"a mark takes the view that names it", {kNone}, {0}, {0}, {0}},
      {"an unpaired view naming another mark takes the mark that names it", {0, kNone}, {1}, {0, kNone}, {0}},
      {"a view paired already keeps its mark", {0, 0}, {0}, {0, 0}, {0}},
      {"a mark naming no cut view stays", {kNotAView}, {kNone}, {kNotAView}, {kNone}},
      {"the marks pair first, in their order", {1}, {0, kNone}, {1}, {0, 0}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scratch;
    YlRcFormworkCutPtr formworkCut = YlRcFormworkCut::createObject();
    // Serves twice: the views are made from this cut, and it is the object that is no cut view for
    // the case of a wrong link.
    const OdDbObjectId other = appendToModel(db(), formworkCut.get());
    std::vector<OdDbObjectId> marks, views;
    // All marks and views are made before any link is set, since the links can only name ids that
    // exist already.
    for (size_t i = 0; i < c.markCut.size(); ++i) marks.push_back(appendToModel(db(), YlRcCutViewMark::createObject().get()));
    for (size_t i = 0; i < c.viewOwner.size(); ++i)
      views.push_back(appendToModel(db(), YlRcCutViewPtr(new YlRcCutView(OdDbObjectId(), other), kOdRxObjAttach).get()));
    // Turns an index of the case into an id: none gives a null id, the wrong link gives the
    // formwork cut.
    auto linked = [&](int to, const std::vector<OdDbObjectId>& ids) {
      return to == kNone ? OdDbObjectId() : to == kNotAView ? other : ids[to];
    };
    for (size_t i = 0; i < marks.size(); ++i)
      YlRcCutViewMarkPtr(marks[i].safeOpenObject(OdDb::kForWrite))->setMarkCutId(linked(c.markCut[i], views));
    for (size_t i = 0; i < views.size(); ++i)
      YlRcCutViewPtr(views[i].safeOpenObject(OdDb::kForWrite))->appendOwnerLine(linked(c.viewOwner[i], marks));

    RestoreBind_cmd();
    std::vector<OdString> warnings;
    // Checks the links as saved, not only those in memory; the strict reading must also give no
    // warning.
    OdDbDatabasePtr back = saveAndReadStrictly(db(), warnings);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(warnings.empty());
    // Object ids belong to one database, so the two drawings are compared by handle, which is kept
    // in the file. A null id becomes an empty handle, which lets "no link" match on both sides.
    auto handleOf = [](OdDbObjectId id) { return id.isNull() ? OdDbHandle() : id.getHandle(); };
    for (size_t i = 0; i < marks.size(); ++i) {
      YlRcCutViewMarkPtr mark = YlRcCutViewMark::cast(back->getOdDbObjectId(marks[i].getHandle()).openObject());
      ASSERT_FALSE(mark.isNull());
      EXPECT_EQ(handleOf(mark->getMarkCutId()), handleOf(linked(c.markCutAfter[i], views))) << "mark " << i;
    }
    for (size_t i = 0; i < views.size(); ++i) {
      YlRcCutViewPtr view = YlRcCutView::cast(back->getOdDbObjectId(views[i].getHandle()).openObject());
      ASSERT_FALSE(view.isNull());
      EXPECT_EQ(handleOf(view->getCutOwnerMark()), handleOf(linked(c.viewOwnerAfter[i], marks))) << "view " << i;
    }
  }
}
