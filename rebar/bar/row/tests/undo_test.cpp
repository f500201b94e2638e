// A row exploded by a command in the host, then U: the row comes back in its cut with exactly the record it
// had, the pieces leave the drawing and the cut again, and the scheme of its mark stands for the row again.
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"
#include "scheme_record.h"

namespace {

// The object's filed bytes, with ids written as handles, so that two snapshots can be compared
// byte for byte. The result is empty when the id does not open.
std::vector<OdUInt8> recordOf(OdDbObjectId id) {
  OdDbObjectPtr object = id.openObject();
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}

OdArray<OdDbObjectId> listedBy(OdDbObjectId cut) {
  OdArray<OdDbObjectId> ids;
  YlRcFormworkCut::cast(cut.safeOpenObject())->getReferenceIdArray(ids);
  return ids;
}

// Counts by kind, so a row counts as one just as a single bar does, however many bars it stands
// for.
int barsInModelSpace(OdDbDatabase* db) {
  int n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().safeOpenObject()->isKindOf(YlRcBarReference::desc())) ++n;
  return n;
}

// The command's lambda captures nothing, so the row to explode reaches it through this variable,
// set anew for each case.
OdDbObjectId g_row;

TEST(BarRowUndo, ExplodeThenUndoRestoresTheRowExactly) {
  ASSERT_TRUE(startSchemePlugin());
  OdDbDatabase* db = hostDatabase();
  // The explode as the host's command does it: the pieces made, the row erased.
  odedRegCmds()->addCommand(u"ROW_UNDO_TEST", u"ROWEXPLODE", u"ROWEXPLODE", 0, [](OdEdCommandContext*) {
    OdDbEntityPtr row = g_row.safeOpenObject(OdDb::kForWrite);
    OdRxObjectPtrArray none;
    if (row->explode(none) == eOk) row->erase(true);
  });
  struct Case {
    const char* name;
    std::initializer_list<std::pair<double, double>> groups;
    int pieces;
  };
  // Four spaces have five bars at their ends, hence five pieces; two groups give two pieces,
  // although their five spaces hold six bars.
  for (const Case& c : {Case{"single bars", {{4, 150}}, 5}, Case{"one row per group", {{3, 100}, {2, 200}}, 2}}) {
    SCOPED_TRACE(c.name);
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(db), {{0, 0}, {1000, 0}}, 50, c.groups, 50);
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    // The link runs both ways: the row holds the cut's id, and the cut lists the row below.
    row->formworkCutId = cutId;
    g_row = space->appendOdDbEntity(row.get());
    cut->appendBarReference(g_row);
    const OdDbObjectId definition = row->barDefinitionId;
    // The definition's id is read before this, since a released pointer no longer reaches the row.
    // From here on the objects are opened by id.
    cut.release();
    row.release();
    space.release();
    const OdDbObjectId scheme = addScheme(db, definition, {g_row});
    ASSERT_FALSE(scheme.isNull());
    // Taken after the scheme is added, so whatever that step may write to the row is part of the
    // expected state.
    const std::vector<OdUInt8> filed = recordOf(g_row), schemeFiled = recordOf(scheme);
    const int bars = barsInModelSpace(db);
    const OdArray<OdDbObjectId> listed = listedBy(cutId);

    ovhost::scriptClear();
    ovhost::scriptAppend(u"ROWEXPLODE\n");
    ASSERT_EQ(ovhost::runCommands(), 0);
    ASSERT_TRUE(g_row.isErased());
    // The row leaves the count and its pieces enter it. The count is relative because the row
    // restored in the first case is still in the drawing during the second.
    ASSERT_EQ(barsInModelSpace(db), bars - 1 + c.pieces);
    EXPECT_FALSE(listedBy(cutId).contains(g_row));
    const OdArray<OdDbObjectId> standsFor = schemeReferences(scheme);
    EXPECT_EQ(static_cast<int>(standsFor.size()), c.pieces);
    EXPECT_FALSE(standsFor.contains(g_row));

    ovhost::scriptClear();
    // A single U has to take back the whole command, pieces and erasure together.
    ovhost::scriptAppend(u"U\n");
    ASSERT_EQ(ovhost::runCommands(), 0);
    EXPECT_FALSE(g_row.isErased());
    EXPECT_EQ(recordOf(g_row), filed);
    EXPECT_EQ(recordOf(scheme), schemeFiled);
    EXPECT_EQ(listedBy(cutId), listed);
    EXPECT_EQ(barsInModelSpace(db), bars);
  }
  odedRegCmds()->removeGroup(u"ROW_UNDO_TEST");
}

}  // namespace
