// What the bar commands need of the host: the jig's cursor, rubber band and object snap; the selection-set
// object with the markers of the picked sub-entities; SHORTCUTMENU and LASTANGLE; the release version;
// UNDO groups; INSERT and the deep-clone notification it gives the editor reactors.
#include <cmath>
#include <filesystem>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHost.h"
#include "BarGeometry.h"
#include "bar_env.h"
#include "win/text.h"

// Away from what other tests of the process draw near the origin, so that the picks meet these bars alone.
const OdGeVector3d kTwoBarsAt(500000, 300000, 0);

// Two bars drawn as sub-entities: marker 1 along y = 0, marker 2 along y = 10 (from kTwoBarsAt).
class TestTwoBars : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(TestTwoBars);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override {
    const OdGePoint3d low[2] = {OdGePoint3d(0, 0, 0) + kTwoBarsAt, OdGePoint3d(10, 0, 0) + kTwoBarsAt};
    const OdGePoint3d high[2] = {OdGePoint3d(0, 10, 0) + kTwoBarsAt, OdGePoint3d(10, 10, 0) + kTwoBarsAt};
    draw->subEntityTraits().setSelectionMarker(1);
    draw->geometry().polyline(2, low);
    draw->subEntityTraits().setSelectionMarker(2);
    draw->geometry().polyline(2, high);
    return true;
  }
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override {
    extents.set(OdGePoint3d(0, 0, 0) + kTwoBarsAt, OdGePoint3d(10, 10, 0) + kTwoBarsAt);
    return eOk;
  }
};
ODRX_DXF_DEFINE_MEMBERS(TestTwoBars, OdDbEntity, DBOBJECT_CONSTR, 1, 0, 0, u"TESTTWOBARS", u"TestTwoBars")

namespace {

namespace fs = std::filesystem;

OdDbObjectId appendToModel(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

int modelCount() {
  int n = 0;
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

int run(const char16_t* script) {
  ovhost::scriptClear();
  ovhost::scriptAppend(script);
  return ovhost::runCommands();
}

class PointJig : public OvEdJig {
public:
  DragStatus sampler() override { return acquirePoint(point); }
  bool update() override { return true; }
  OdDbEntity* entity() const override { return nullptr; }
  OdGePoint3d point;
};

TEST(HostJig, CursorRubberBandAndObjectSnapAreRecorded) {
  PointJig jig;
  EXPECT_EQ(jig.specialCursorType(), -1);
  EXPECT_FALSE(jig.rubberBand());
  jig.setSpecialCursorType(2);
  jig.setRubberBand(true, 2);
  EXPECT_EQ(jig.specialCursorType(), 2);
  EXPECT_TRUE(jig.rubberBand());
  EXPECT_EQ(jig.rubberBandMode(), 2);
  OvEdJig::activateOsnapDuringApiCall(true);
  EXPECT_TRUE(OvEdJig::osnapDuringApiCall());
  ovhost::scriptClear();
  ovhost::scriptAppend(u"drag 1,1\n2,3\n");
  EXPECT_EQ(jig.drag(), OvEdJig::kNormal);
  EXPECT_TRUE(jig.point.isEqualTo(OdGePoint3d(2, 3, 0)));
  OvEdJig::activateOsnapDuringApiCall(false);
  EXPECT_FALSE(OvEdJig::osnapDuringApiCall());
}

TEST(HostSelection, EntriesCarryTheMarkersOfTheSubEntitiesMet) {
  TestTwoBars::rxInit();
  setViewSize(70);
  OdSmartPtr<TestTwoBars> bars(new TestTwoBars, kOdRxObjAttach);
  const OdDbObjectId id = appendToModel(bars.get());
  struct Case {
    const char16_t* mode;
    sds_point a, b;
    int32_t method;
    std::vector<OdGsMarker> markers;
  } cases[] = {
      {nullptr, {5, 0, 0}, {0, 0, 0}, 1, {1}},
      {nullptr, {5, 10, 0}, {0, 0, 0}, 1, {2}},
      // Inside the extents, between the bars: the nearer bar is the one picked.
      {nullptr, {5, 3, 0}, {0, 0, 0}, 1, {1}},
      {nullptr, {5, 7, 0}, {0, 0, 0}, 1, {2}},
      {u"_C", {4, 9, 0}, {6, 11, 0}, 3, {2}},
      {u"_C", {-1, -1, 0}, {11, 11, 0}, 3, {1, 2}},
      {u"_W", {-1, -1, 0}, {11, 11, 0}, 2, {1, 2}},
  };
  for (Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      c.a[i] += kTwoBarsAt[i];
      c.b[i] += kTwoBarsAt[i];
    }
    sds_name set;
    ASSERT_EQ(sds_ssget(c.mode, c.a, c.mode ? c.b : nullptr, nullptr, set), RTNORM);
    OvEdSelectionSetPtr object;
    ASSERT_EQ(ovNameToSSet(set, object), eOk);
    ASSERT_EQ(object->numEntities(), 1);
    const OvEdSelectionEntry& entry = object->entries()[0];
    EXPECT_EQ(entry.objectId, id);
    EXPECT_EQ(entry.method, c.method);
    EXPECT_EQ(entry.markers, c.markers) << c.a[0] << "," << c.a[1];
    ASSERT_FALSE(entry.points.empty());
    EXPECT_TRUE(entry.points[0].isEqualTo(OdGePoint3d(c.a[0], c.a[1], c.a[2])));
    EXPECT_EQ(entry.points.size(), c.method == 1 ? 2u : 4u);
    sds_ssfree(set);
  }
  // A crossing larger than the pick box between the bars meets neither: nothing is selected.
  {
    sds_point a = {4 + kTwoBarsAt.x, 6 + kTwoBarsAt.y, 0}, b = {6 + kTwoBarsAt.x, 8 + kTwoBarsAt.y, 0};
    sds_name set;
    EXPECT_EQ(sds_ssget(u"_C", a, b, nullptr, set), RTERROR);
  }
  sds_name gone = {12345, 0};
  OvEdSelectionSetPtr object;
  EXPECT_EQ(ovNameToSSet(gone, object), eInvalidInput);
  OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  bars.release();
}

// LockDocument takes the current document's write lock (0) and gives it back (1), as often as it was taken:
// meanwhile a command cannot write to the drawing.
TEST(HostLocks, LockDocumentKeepsOtherCommandsFromTheDrawingUntilGivenBack) {
  OvApDocument* doc = curDoc();
  const int before = modelCount();
  EXPECT_EQ(LockDocument(nullptr, nullptr, 0), 0);
  EXPECT_EQ(LockDocument(ovDocManagerPtr(), doc, 0), 0);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kWrite);
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 1);
  EXPECT_EQ(modelCount(), before);
  EXPECT_EQ(LockDocument(nullptr, nullptr, 1), 0);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kWrite);
  EXPECT_EQ(LockDocument(nullptr, nullptr, 1), 0);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kNotLocked);
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\nERASE\n#last\n\n"), 0);
  EXPECT_EQ(modelCount(), before);
}

TEST(HostVariables, ShortcutMenuLastAngleAndReleaseVersion) {
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"SHORTCUTMENU", &rb), RTNORM);
  const int16_t saved = rb.resval.rint;
  rb.restype = RTSHORT;
  rb.resval.rint = 0;
  EXPECT_EQ(sds_setvar(u"SHORTCUTMENU", &rb), RTNORM);
  ASSERT_EQ(sds_getvar(u"SHORTCUTMENU", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 0);
  rb.resval.rint = saved;
  sds_setvar(u"SHORTCUTMENU", &rb);

  ASSERT_EQ(run(u"LINE\n0,0\n0,5\n-3,5\n\n"), 0);
  ASSERT_EQ(sds_getvar(u"LASTANGLE", &rb), RTNORM);
  EXPECT_NEAR(rb.resval.rreal, M_PI, 1e-12);
  rb.resval.rreal = 1.0;
  EXPECT_NE(sds_setvar(u"LASTANGLE", &rb), RTNORM);

  OdDbHostAppServices* services = ovdbHostApplicationServices();
  const int major = services->releaseMajorVersion(), minor = services->releaseMinorVersion();
  services->setReleaseVersion(18, 2);
  EXPECT_EQ(services->releaseMajorVersion(), 18);
  EXPECT_EQ(services->releaseMinorVersion(), 2);
  services->setReleaseVersion(major, minor);
}

TEST(HostUndo, GroupIsOneStepAndAutoIsUndoControlBitFour) {
  // A command's step just before the group stays when U takes the group back.
  ASSERT_EQ(run(u"LINE\n5,5\n6,5\n\n"), 0);
  const int before = modelCount();
  ASSERT_EQ(run(u"UNDO\n_G\nLINE\n0,0\n1,0\n\nCIRCLE\n0,0\n1\nUNDO\n_E\n"), 0);
  EXPECT_EQ(modelCount(), before + 2);
  ASSERT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(modelCount(), before);
  // Outside a group each command is its own step again.
  ASSERT_EQ(run(u"LINE\n0,0\n1,0\n\nCIRCLE\n0,0\n1\nU\n"), 0);
  EXPECT_EQ(modelCount(), before + 1);

  sds_resbuf rb{};
  ASSERT_EQ(run(u"UNDO\n_A\n_OFF\n"), 0);
  ASSERT_EQ(sds_getvar(u"UNDOCTL", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint & 4, 0);
  ASSERT_EQ(run(u"UNDO\n_A\n_ON\n"), 0);
  ASSERT_EQ(sds_getvar(u"UNDOCTL", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint & 4, 4);
}

class CloneWatch : public OvEditorReactor {
public:
  std::vector<int> contexts;
  std::vector<int> statuses;
  void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) override {
    contexts.push_back(idMap.deepCloneContext());
    statuses.push_back(status ? *status : -1);
  }
};

TEST(HostInsert, InsertsADrawingAtAPointAndTellsTheReactors) {
  const fs::path file = fs::temp_directory_path() / ("orva-bar-insert-" + std::to_string(::getpid()) + ".dwg");
  {
    OdDbDatabasePtr source = oddbCreateDatabase();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbBlockTableRecordPtr space = source->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(line.get());
    space.release();
    odDbWriteFile(source.get(), OdString(win::utf8ToUtf16(file.string())));
  }
  OdSmartPtr<CloneWatch> watch = OdRxObjectImpl<CloneWatch>::createObject();
  ovEditor->addReactor(watch.get());
  const int before = modelCount();
  const std::u16string script = u"INSERT\n" + win::utf8ToUtf16(file.string()) + u"\n10,5\n";
  EXPECT_EQ(run(script.c_str()), 0);
  ovEditor->removeReactor(watch.get());
  EXPECT_EQ(watch->contexts, std::vector<int>{6});
  EXPECT_EQ(watch->statuses, std::vector<int>{0});
  ASSERT_EQ(modelCount(), before + 1);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
  OdDbObjectId last;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) last = it->objectId();
  OdDbLinePtr inserted = OdDbLine::cast(last.openObject());
  ASSERT_FALSE(inserted.isNull());
  EXPECT_TRUE(inserted->startPoint().isEqualTo(OdGePoint3d(10, 5, 0)));
  // A drawing that cannot be read fails the command.
  EXPECT_EQ(run(u"INSERT\nno-such-drawing.dwg\n"), 1);
  fs::remove(file);
}

}  // namespace
