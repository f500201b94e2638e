// The drawing-phase services and the routines on lists of the formwork commands.
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "YlShPoint.h"
#include "commands_env.h"
#include "sds.h"
#include "ucs_states.h"

using namespace Formwork;

namespace {

// Counts the whole chain, operator markers included; a null list gives 0.
int countBuffers(sds_resbuf* list) {
  int n = 0;
  for (sds_resbuf* rb = list; rb; rb = rb->rbnext) ++n;
  return n;
}

// Reads the entity's own visibility, not the state of its layer. The id must not be erased, since
// safeOpenObject throws when it can't open the object.
bool visible(const OdDbObjectId& id) {
  return OdDbEntity::cast(id.safeOpenObject())->visibility() == OdDb::kVisible;
}


}  // namespace

TEST(FormworkRoutines, SelectionFilterOfOutlinesAndOfSolids) {
  const struct {
    bool curvesOnly;
    // The totals include the opening and closing markers: 10 buffers leave 8 between them and 17
    // leave 15. Adding a type to the filter changes these numbers.
    int buffers;
  } cases[] = {{true, 10}, {false, 17}};
  for (const auto& c : cases) {
    sds_resbuf* filter = BuildOutlineSelectionFilter(c.curvesOnly);
    EXPECT_EQ(countBuffers(filter), c.buffers);
    // Group code -4 marks a logical operator in a selection filter, as opposed to a value to
    // compare with.
    EXPECT_EQ(filter->restype, -4);
    EXPECT_EQ(std::u16string(filter->resval.rstring), u"<OR");
    EXPECT_EQ(std::u16string(filter->rbnext->resval.rstring), u"LINE");
    sds_resbuf* last = filter;
    while (last->rbnext) last = last->rbnext;
    EXPECT_EQ(std::u16string(last->resval.rstring), u"OR>");
    // The list belongs to the caller; one call on its head frees the whole chain, so nothing may
    // read it afterwards.
    sds_relrb(filter);
  }
}

TEST(FormworkRoutines, ExtentsFlatnessAndThickness) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  OdGeExtents3d extents;
  EXPECT_FALSE(GetEntitiesExtents(IdList(), extents));
  // A new extents object has its minimum above its maximum, and the failed call must leave it in
  // that state.
  EXPECT_GT(extents.minPoint().x, extents.maxPoint().x) << "left empty";
  IdList flat;
  flat.append(addLine(db, {0, 0, 5}, {10, 0, 5}));
  flat.append(addLine(db, {0, 3, 5}, {0, 8, 5}));
  EXPECT_TRUE(GetEntitiesExtents(flat, extents));
  EXPECT_TRUE(extents.maxPoint().isEqualTo({10, 8, 5}));
  // Both lines lie at z = 5, so flat means no spread in z, not lying at z = 0.
  EXPECT_TRUE(AreEntitiesFlat(flat));
  double thickness = -1;
  ASSERT_TRUE(GetEntitiesThickness(flat, OdGeVector3d::kZAxis, thickness));
  // A zero thickness is not returned as 0 but as a small floor, 0.002 in stored units converted to
  // the drawing's.
  EXPECT_NEAR(thickness, DrawingFromStored(0.002), 1e-12) << "nothing along the direction";
  // The direction has length 2, yet the expected result is 10 and not 20: the length of the vector
  // must not enter the measure.
  ASSERT_TRUE(GetEntitiesThickness(flat, OdGeVector3d(2, 0, 0), thickness));
  EXPECT_NEAR(thickness, 10, 1e-9);
  IdList steep(flat);
  steep.append(addLine(db, {0, 0, 0}, {0, 0, 7}));
  EXPECT_FALSE(AreEntitiesFlat(steep));
  IdList broken(flat);
  broken.append(OdDbObjectId());
  EXPECT_FALSE(GetEntitiesThickness(broken, OdGeVector3d::kZAxis, thickness));
}

TEST(FormworkRoutines, EraseEntitiesPassesErasedOnesAndStopsAtAMissingOne) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const OdDbObjectId a = addLine(db, {0, 0, 0}, {1, 0, 0}), b = addLine(db, {0, 1, 0}, {1, 1, 0}),
                     c = addLine(db, {0, 2, 0}, {1, 2, 0});
  a.safeOpenObject(OdDb::kForWrite)->erase(true);
  IdList ids;
  ids.append(a);
  ids.append(b);
  EraseEntities(ids);
  EXPECT_TRUE(ids.isEmpty());
  EXPECT_TRUE(b.isErased());
  // The null id stands ahead of the good line, so stopping there is what spares the line. The list
  // is emptied when the run gets to its end, as above, and is left whole here.
  ids.append(OdDbObjectId());
  ids.append(c);
  EraseEntities(ids);
  EXPECT_EQ(ids.size(), 2u) << "stops at the missing one, the rest kept";
  EXPECT_FALSE(c.isErased());
}

TEST(FormworkRoutines, TemporaryPointsLinesAndPicks) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  OdGePoint3dArray at;
  at.append(OdGePoint3d(1, 1, 0));
  at.append(OdGePoint3d(2, 1, 0));
  IdList points;
  EXPECT_TRUE(AppendTempPoints(at, points));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(openAs<YlShPoint>(points[1])->position().isEqualTo({2, 1, 0}));
  sds_name first = {0, 0};
  ASSERT_EQ(ovdbGetSdsName(first, points[0]), eOk);
  // The last argument is the lowest index that may be removed. The point sits at index 0, below 1,
  // so it stays, and the call still returns true: the result doesn't tell whether something was
  // removed.
  EXPECT_TRUE(RemovePickedEntity(first, points, 1)) << "below the lowest index";
  EXPECT_EQ(points.size(), 2u);
  EXPECT_FALSE(points[0].isErased());
  EXPECT_TRUE(RemovePickedEntity(first, points, 0));
  EXPECT_EQ(points.size(), 1u);
  EXPECT_TRUE(at.size() == 2 && OdDbObjectId(points[0]).isValid());
  // One cut in the list: the line meets nothing, is erased all the same.
  PlanElement element(db);
  OdDbObjectId line;
  ASSERT_TRUE(AppendTempLine({-10, 100, 0}, {2000, 100, 0}, line));
  IdList cuts, out;
  // The first entry is the element, not a cut; the search begins at the second, so this list
  // offers nothing to intersect.
  cuts.append(element.id);
  int count = -1;
  EXPECT_FALSE(IntersectLineWithCuts(line, out, count, cuts));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(line.isErased());
  // With the plan cut from the second entry on: the line crosses the outline twice.
  ASSERT_TRUE(AppendTempLine({-10, 100, 0}, {2000, 100, 0}, line));
  cuts.append(element.cut);
  EXPECT_TRUE(IntersectLineWithCuts(line, out, count, cuts));
  // At y = 100 the line runs from x = -10 to 2000 and meets the outline at its left edge, x = 0,
  // and its right edge, x = 1000.
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(Global().lineDirection.isCodirectionalTo(OdGeVector3d::kXAxis));
  EraseEntities(out);
}

TEST(FormworkRoutines, CopiesOfTheSelectionAndTheDrawnCurves) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  GlobalStruct& g = Global();
  OwnedList(g.selection).append(addLine(db, {0, 0, 0}, {1, 0, 0}));
  OwnedList(g.drawnEntities).append(addLine(db, {0, 1, 0}, {1, 1, 0}));
  CopySelection(false);
  ASSERT_TRUE(g.tempEntities);
  EXPECT_EQ(g.tempEntities->size(), 2u);
  // The second call keeps the two entries it finds and adds one for the single drawn line, so
  // repeated calls accumulate.
  CopySelection(true);
  EXPECT_EQ(g.tempEntities->size(), 3u) << "the drawn curves added";
  EXPECT_NE((*g.tempEntities)[0], (*g.drawnEntities)[0]);
  // The lists hang on the global structure and outlive the test unless dropped, while their ids
  // belong to the scratch drawing.
  EraseAndDropList(g.tempEntities);
  DropList(g.selection);
  DropList(g.drawnEntities);
}

TEST(FormworkDrawingPhase, ViewSavedWithoutLeavingItsRecord) {
  ScratchDocument doc;
  ovhost::scriptClear();
  ASSERT_TRUE(runAs(u"FWSAVEVIEW", [] { SaveUcsAndView(); }));
  OdDbSymbolTablePtr views = doc.get()->getViewTableId().safeOpenObject();
  // The view must be kept in the global structure alone; a record remaining under this name would
  // end up in the user's drawing.
  EXPECT_TRUE(views->getAt(OdString(u"TZVIEWTMP")).isNull());
  EXPECT_TRUE(Global().savedView.viewDirection().isCodirectionalTo(OdGeVector3d::kZAxis));
  EXPECT_TRUE(Global().savedUcs.ucs.isEqualTo(OdGeMatrix3d::kIdentity));
}

// The phase draws in the world frame and in the element's cuts; its end gives back the UCS as found, and
// its start keeps it for the drawing.
TEST(FormworkDrawingPhase, TheEndGivesBackTheWholeUcs) {
  ScratchDocument doc;
  for (const ucsstates::Case& c : ucsstates::kCases) {
    ovhost::scriptClear();
    // Takes down the UCS state before the phase begins; the checks after saving and after
    // restoring both compare with it.
    const ucsstates::Found found = ucsstates::Enter(c.kind);
    ASSERT_TRUE(runAs(u"FWSAVEVIEW", [] { SaveUcsAndView(); })) << c.name;
    EXPECT_EQ(ovedCurrentNamedUCS(nullptr), found.named) << c.name << ": the phase starts in the user's UCS";
    EXPECT_EQ(ovedUcsOrthographicKind(nullptr), found.orthographic) << c.name;
    // Stands in for the phase's own UCS changes: a far, unnamed frame, so that a restore that does
    // nothing can't pass by chance.
    ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(-2e6, 3e6, 40)));
    RestoreUcsAndView();
    ucsstates::ExpectGivenBack(found, c.name);
  }
}

TEST(FormworkDrawingPhase, AutosaveKeepsTheFirstValueOverSeveralPhases) {
  setShort(u"SAVETIME", 25);
  SuspendAutoSave();
  EXPECT_EQ(getShort(u"SAVETIME"), 0);
  // A change made during the suspension must not count as the user's value: suspending again
  // forces 0 but keeps the stored 25, so one restore gives 25 and not 7, however often it was
  // suspended.
  setShort(u"SAVETIME", 7);
  SuspendAutoSave();
  SuspendAutoSave();
  EXPECT_EQ(getShort(u"SAVETIME"), 0);
  RestoreAutoSave();
  EXPECT_EQ(getShort(u"SAVETIME"), 25);
  // -1 means that nothing is stored. 0 couldn't serve, since it is itself a value that SAVETIME
  // can have.
  EXPECT_EQ(SavedAutoSave(), -1);
  RestoreAutoSave();
  EXPECT_EQ(getShort(u"SAVETIME"), 25) << "nothing saved, nothing put back";
  // The test has no drawing of its own, so the variable outlives it and is left at a definite
  // value.
  setShort(u"SAVETIME", 10);
}

TEST(FormworkDrawingPhase, HidingLeavesOtherElementsCutsAndShowsBackAll) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement current(db, u"C1");
  PlanElement other(db, u"C2", OdGePoint2d(0, 1000), OdGePoint2d(500, 1200));
  const OdDbObjectId kept = addLine(db, {0, 0, 0}, {1, 0, 0}), hidden = addLine(db, {0, 5, 0}, {1, 5, 0});
  SetActualFormwork(current.id);
  IdList keep;
  keep.append(kept);
  // The flag decides whether the current element itself is hidden too; entities on the keep list
  // stay visible, and its own cut goes because it isn't on that list.
  ASSERT_TRUE(HideForDrawingPhase(&keep, false));
  EXPECT_TRUE(visible(kept));
  EXPECT_FALSE(visible(hidden));
  EXPECT_TRUE(visible(other.cut)) << "another element's cut";
  EXPECT_FALSE(visible(current.cut)) << "the current element's own cut";
  EXPECT_TRUE(visible(current.id)) << "the element stays unless asked";
  EXPECT_TRUE(ShowHiddenEntities());
  EXPECT_TRUE(visible(hidden) && visible(current.cut));
  EXPECT_FALSE(ShowHiddenEntities()) << "nothing left to show";
  ASSERT_TRUE(HideForDrawingPhase(&keep, true));
  EXPECT_FALSE(visible(current.id));
  // Shows everything again first, so that the refusal of a null keep list is tried with nothing
  // hidden.
  ShowHiddenEntities();
  EXPECT_FALSE(HideForDrawingPhase(nullptr, true));
  SetActualFormwork(nullptr);
}
