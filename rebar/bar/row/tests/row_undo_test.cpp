// Grip move, stretch and mirror of a row as commands of the host in this process: each changes the row and
// U brings back the row's filed record byte for byte.
#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "Ge/GePlane.h"
#include "HostScript.h"
#include "OvHost.h"
#include "row_env.h"
#include "win/text.h"

namespace {

// Shared with the ROWMIRROR command, whose lambda captures nothing and so can't be handed the id.
// The test sets it before the first script runs.
OdDbObjectId g_row;

// An object that can't be opened gives an empty record, so the caller must check its baseline: two
// failed opens would compare equal.
std::vector<OdUInt8> recordOf(OdDbObjectId id) {
  OdDbObjectPtr object = id.openObject();
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}

int runScript(const std::string& script) {
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(script));
  return ovhost::runCommands();
}

// A row along X whose bars stand up (in the XZ plane): the host's top view sees it in plan.
OdDbObjectId addStandingRow(OdDbDatabase* db) {
  const OdDbObjectId def = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.1, 0}}).get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 50, {{6, 150}}, 50);
  row->xAxis = OdGeVector3d::kXAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  // X cross Z is -Y, which keeps the three axes right-handed.
  row->normal = -OdGeVector3d::kYAxis;
  row->angleInsert = 0.5;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(row.get());
}

TEST(BarRowUndo, GripStretchAndMirrorAreUndoneToTheFiledRecord) {
  odedRegCmds()->addCommand(u"BAR_ROW_UNDO_TEST", u"ROWMIRROR", u"ROWMIRROR", 0, [](OdEdCommandContext*) {
    OdDbEntityPtr row = OdDbEntity::cast(g_row.openObject(OdDb::kForWrite));
    // The plane x = 500 halves the path from 0 to 1000, so the spacing groups stay {6, 150} and
    // only the angle turns, from 0.5 to 2 pi - 0.5.
    row->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(500, 0, 0), OdGeVector3d::kXAxis)));
  });
  g_row = addStandingRow(hostDatabase());
  const std::string handle = win::utf16ToUtf8(g_row.getHandle().ascii().c_str());
  const std::vector<OdUInt8> filed = recordOf(g_row);
  ASSERT_FALSE(filed.empty());
  struct Step {
    std::string command;
    std::vector<std::pair<double, double>> groups;
    // Grip and stretch both take the path end from x = 1000 to 1320: less 50 at each end that
    // leaves 1220, room for eight spaces of 150.
    double angle;
  } steps[] = {
      {"grip #" + handle + " 1 320,0", {{8, 150}}, 0.5},
      {"STRETCH\n900,-10\n1100,10\n1000,0\n1320,0", {{8, 150}}, 0.5},
      {"ROWMIRROR", {{6, 150}}, 2 * 3.14159265358979323846 - 0.5},
  };
  for (const Step& s : steps) {
    ovhost::clearOutput();
    ASSERT_EQ(runScript(s.command + "\n"), 0) << s.command << "\n" << win::utf16ToUtf8(ovhost::output());
    {
      // The block lets go of the opened row before U has to change it.
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(g_row.openObject());
      ASSERT_FALSE(row.isNull());
      EXPECT_EQ(groupsOf(row.get()), s.groups) << s.command << "\n" << win::utf16ToUtf8(ovhost::output());
      EXPECT_NEAR(row->angleInsert, s.angle, 1e-12) << s.command;
    }
    // Without this check a command that did nothing would pass the undo comparison below.
    EXPECT_NE(recordOf(g_row), filed) << s.command;
    // Also resets the row for the next step, whose expected values start from the filed state.
    ASSERT_EQ(runScript("U\n"), 0) << s.command;
    EXPECT_EQ(recordOf(g_row), filed) << s.command << "\n" << win::utf16ToUtf8(ovhost::output());
  }
  odedRegCmds()->removeGroup(u"BAR_ROW_UNDO_TEST");
}

}  // namespace
