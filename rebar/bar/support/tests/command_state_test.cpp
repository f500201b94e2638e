// System variables, undo groups and the model-space services around a bar command.
#include <string>

#include "BarCommandState.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlTzMarkers.h"
#include "definition_env.h"
#include "sds.h"
#include "win/text.h"

namespace {

// The entity pointer is only borrowed, so a caller may pass one from a temporary smart pointer,
// which lives until the whole expression ends. The space is closed again when its own pointer goes
// out of scope on return.
OdDbObjectId appendToModel(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// The iterator passes over erased entities by default, so lines taken back by an undo drop out of
// the count.
int modelCount() {
  int n = 0;
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

// Clearing first keeps input left over from an earlier script from being read by the commands of
// this one.
int runScript(const std::u16string& script) {
  ovhost::scriptClear();
  ovhost::scriptAppend(script);
  return ovhost::runCommands();
}

// The value is read into a full int although the type is RTSHORT, while SetSysVarValue takes the
// address of an int16_t. Starting from -99 shows this: its high half is all ones, so writing just
// the low 16 bits would not yield 7 for a pick box of 7.
int shortVar(const char16_t* name) {
  int value = -99;
  EXPECT_EQ(GetSysVarValue(name, RTSHORT, &value), 0);
  return value;
}

// BEGINGROUP fills these and ENDGROUP, a separate command, reads them back. The commands are
// lambdas without captures, so what passes between them and the test has to live at file level.
int g_undoCtl = 0, g_cmdEcho = 0;
bool g_begun = false;

// Both commands go under one group name, so the single removeGroup at the end of the undo test
// takes them out together.
void registerUndoCommands() {
  odedRegCmds()->addCommand(u"BAR_UNDO_TEST", u"BEGINGROUP", u"BEGINGROUP", 0, [](OdEdCommandContext*) {
    g_begun = BeginUndoGroup(g_undoCtl, g_cmdEcho);
  });
  odedRegCmds()->addCommand(u"BAR_UNDO_TEST", u"ENDGROUP", u"ENDGROUP", 0, [](OdEdCommandContext*) {
    // Whatever the command did to echo meanwhile, the value read at the start comes back.
    const int16_t two = 2;
    SetSysVarValue(u"CMDECHO", RTSHORT, &two);
    EndUndoGroup(g_undoCtl, static_cast<int16_t>(g_cmdEcho));
  });
}

}  // namespace

// The slots belong to the whole process, so this holds only while nothing that ran earlier in the
// program has left one filled.
TEST(BarGlobal, SlotsStartEmpty) {
  EXPECT_EQ(g_barGlobal.field, nullptr);
  EXPECT_EQ(g_barGlobal.radial, nullptr);
  EXPECT_EQ(g_barGlobal.tangential, nullptr);
  EXPECT_EQ(g_barGlobal.linearM, nullptr);
}

TEST(SysVar, TypedReadsAndWrites) {
  const int16_t pickBox = 7;
  ASSERT_EQ(SetSysVarValue(u"PICKBOX", RTSHORT, &pickBox), 0);
  EXPECT_EQ(shortVar(u"PICKBOX"), 7);
  // The host outlives this test, so the pick box is not left at 7 for the tests that follow.
  const int16_t three = 3;
  SetSysVarValue(u"PICKBOX", RTSHORT, &three);
  double size = 0.0;
  EXPECT_EQ(GetSysVarValue(u"VIEWSIZE", RTREAL, &size), 0);
  EXPECT_GT(size, 0.0);
  // A read-only variable refuses, an unknown one fails, and other types are not handled.
  EXPECT_EQ(SetSysVarValue(u"VIEWSIZE", RTREAL, &size), -1);
  EXPECT_EQ(GetSysVarValue(u"NO_SUCH_VARIABLE", RTSHORT, &size), -1);
  // VIEWSIZE was read as RTREAL above, so this failure comes from the type asked for and not from
  // the name.
  EXPECT_EQ(GetSysVarValue(u"VIEWSIZE", RTPOINT, &size), -1);
}

TEST(SysVar, TextIsCutToTheCallersBuffer) {
  ASSERT_EQ(SetSysVarValue(u"USERS1", RTSTR, u"abcdefgh"), 0);
  // The capacity includes the terminating zero: 9 just holds the eight letters, 4 leaves room for
  // three, and 1 for the terminator alone. With 0 there is no room even for that, so the call
  // fails and the buffer keeps its filling.
  struct Case {
    size_t capacity;
    int result;
    std::u16string text;
  } cases[] = {{64, 0, u"abcdefgh"}, {9, 0, u"abcdefgh"}, {4, 0, u"abc"}, {1, 0, u""}, {0, -1, u"#####"}};
  for (const Case& c : cases) {
    char16_t buffer[64] = u"#####";
    EXPECT_EQ(GetSysVarValue(u"USERS1", RTSTR, buffer, c.capacity), c.result) << c.capacity;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.capacity;
    // Nothing beyond the capacity is touched.
    if (c.capacity > 0 && c.capacity < 6) {
      // The filling covers indices 0 to 4 and zeros follow. For capacities 1 and 4 the first
      // character past the end is therefore still '#', while at index 5 it would be the initial
      // zero.
      EXPECT_EQ(buffer[c.capacity], c.capacity == 5 ? 0 : u'#');
    }
  }
}

// The group makes the commands between its ends one undo step; auto mode is switched on for the group
// only when it was off, and left alone when it was on.
TEST(UndoGroup, AutoModeBothWaysAndEchoRestored) {
  registerUndoCommands();
  for (const bool autoOn : {false, true}) {
    ASSERT_EQ(runScript(autoOn ? u"UNDO\n_A\n_ON\n" : u"UNDO\n_A\n_OFF\n"), 0);
    const int before = modelCount();
    // The UNDO command just run may itself have printed about the mode, so the output is emptied
    // to leave only what the group prints.
    ovhost::clearOutput();
    // The empty line after each pair of points ends that LINE command, so the group encloses two
    // separate commands that add one entity each.
    ASSERT_EQ(runScript(u"BEGINGROUP\nLINE\n0,0\n1,0\n\nLINE\n0,1\n1,1\n\nENDGROUP\n"), 0);
    EXPECT_TRUE(g_begun);
    // Bit 4 of UNDOCTL is the auto mode. g_undoCtl must hold the value from before the group
    // switched anything, because the end of the group needs it to restore the mode.
    EXPECT_EQ(g_undoCtl & 4, autoOn ? 4 : 0);
    const std::string out = win::utf16ToUtf8(ovhost::output());
    EXPECT_EQ(out.find("Auto mode") != std::string::npos, !autoOn) << out;
    EXPECT_EQ(shortVar(u"UNDOCTL") & 4, autoOn ? 4 : 0);
    EXPECT_EQ(shortVar(u"CMDECHO"), g_cmdEcho);
    EXPECT_EQ(modelCount(), before + 2);
    // A single U has to remove both lines; without the group it would take back only the last
    // command.
    ASSERT_EQ(runScript(u"U\n"), 0);
    EXPECT_EQ(modelCount(), before);
  }
  odedRegCmds()->removeGroup(u"BAR_UNDO_TEST");
}

TEST(ModelSpace, CrossMarkersAloneAreErased) {
  const OdDbObjectId cross = appendToModel(YlTzCross::createObject().get());
  OdDbPolylinePtr path = OdDbPolyline::createObject();
  path->addVertexAt(0, OdGePoint2d(0, 0));
  path->addVertexAt(1, OdGePoint2d(2, 0));
  const OdDbObjectId pathId = appendToModel(path.get());
  ASSERT_EQ(EraseCrossMarkers(true), 0);
  EXPECT_TRUE(cross.isErased());
  EXPECT_FALSE(pathId.isErased());

  // An xline of unit direction and the colour given.
  OdDbObjectId xlineId;
  const uint16_t colour = 3;
  // The direction goes in with length 5 and is stored as the unit Y axis. The function returns the
  // very pointer it was given for the id, hence the comparison with its address.
  ASSERT_EQ(AppendXline(&xlineId, OdGePoint3d(1, 2, 0), OdGeVector3d(0, 5, 0), &colour, OdDbObjectId()), &xlineId);
  OdDbXlinePtr xline = OdDbXline::cast(xlineId.openObject());
  ASSERT_FALSE(xline.isNull());
  EXPECT_TRUE(xline->unitDir().isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_EQ(xline->colorIndex(), 3);

  // The moved copy of a polyline, also when it is not moved, with its length and vertices by id.
  for (const double dy : {0.0, 4.0}) {
    OdDbObjectId copyId;
    double length = 0.0;
    ASSERT_EQ(AppendMovedPolyline(pathId, OdGePoint3d(0, 0, 0), OdGePoint3d(0, dy, 0), copyId, &length), 0);
    EXPECT_DOUBLE_EQ(length, 2.0);
    OdGePoint3dArray points;
    OdGeDoubleArray bulges;
    ASSERT_EQ(GetPolylineVerticesById(copyId, points, bulges), 0);
    ASSERT_EQ(points.size(), 2u);
    // The vertex (2, 0) is shifted by the difference of the two points, so it lands on (2, 0) in
    // the first round and (2, 4) in the second.
    EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(2, dy, 0)));
    double byId = 0.0;
    GetPolylineLengthById(copyId, byId);
    EXPECT_DOUBLE_EQ(byId, 2.0);
  }
  // The offset copy through a point.
  OdDbObjectId derivedId;
  double derivedLength = 0.0;
  // The path lies on y = 0 and the offset goes through (1, 3), so both vertices move to y = 3 and
  // the straight copy keeps its length of 2.
  ASSERT_EQ(AppendDerivedPolyline(pathId, OdGePoint3d(1, 0, 0), OdGePoint3d(1, 3, 0), derivedId, &derivedLength), 0);
  OdGePoint3dArray derived;
  OdGeDoubleArray derivedBulges;
  ASSERT_EQ(GetPolylineVerticesById(derivedId, derived, derivedBulges), 0);
  ASSERT_EQ(derived.size(), 2u);
  EXPECT_NEAR(derived[0].y, 3.0, 1e-9);
  EXPECT_NEAR(derivedLength, 2.0, 1e-9);
  OdDbObjectId none;
  EXPECT_NE(AppendMovedPolyline(xlineId, OdGePoint3d(), OdGePoint3d(), none, nullptr), 0);
  // Starting from 7 shows that an entity which is no polyline gets its length set to 0 rather than
  // left alone.
  double length = 7.0;
  GetPolylineLengthById(xlineId, length);
  EXPECT_EQ(length, 0.0);
}

TEST(ModelSpace, EntitiesStateHighlightsAndTakesItBack) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId first = appendToModel(line.get());
  const OdDbObjectId second = appendToModel(OdDbLine::createObject().get());
  OdDbObjectIdArray ids;
  ids.append(first);
  ids.append(OdDbObjectId());  // skipped
  ids.append(second);
  auto lit = [](OdDbObjectId id) { return OdDbEntity::cast(id.openObject())->isHighlighted(); };
  // The null id stands between the two lines, so the second one lighting up proves that skipping
  // it does not end the walk.
  SetEntitiesState(ids, 1);
  EXPECT_TRUE(lit(first));
  EXPECT_TRUE(lit(second));
  SetEntitiesState(ids, 0);
  EXPECT_FALSE(lit(first));
  EXPECT_FALSE(lit(second));
}
