// Temporary layers, lock checks through the layer manager, erasing, coloured copies and markers in model
// space, the bar table's definition ids, the no-snap pick and the temporary polyline drawer.
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "Ge/GeLine3d.h"
#include "HostScript.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvRxModule.h"
#include "ProcAddress.h"
#include "YlTzMarkers.h"
#include "bar_env.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

OdDbObjectId addLayer(const char16_t* name, bool locked) {
  OdDbLayerTablePtr table = hostDatabase()->getLayerTableId().openObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setIsLocked(locked);
  return table->add(layer.get());
}

bool isLocked(const OdDbObjectId& layer) {
  return OdDbLayerTableRecordPtr(layer.openObject())->isLocked();
}

// The line stays in model space after the test, so a test that selects by window uses an area of
// its own, such as the one around (9000, 9000).
OdDbObjectId appendLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(line.get());
}

int16_t osmode() {
  sds_resbuf rb;
  sds_getvar(u"OSMODE", &rb);
  return rb.resval.rint;
}

}  // namespace

TEST(BarModelSpace, TemporaryLayersTakeTheFirstFreeNumber) {
  OdDbDatabase* db = hostDatabase();
  // Other tests of this process may have made temporary layers already: start past the ones there.
  const auto nameOf = [](int n) {
    OdString name;
    name.format(u"YlRcTemplate%d", n);
    return name;
  };
  int first = 1;
  while (LayerExists(db, nameOf(first).c_str())) ++first;
  addLayer(nameOf(first).c_str(), false);
  // Leaves a gap: with first = 1 the layers 1 and 3 exist, so the next temporary layer is 2 and
  // the one after it 4.
  addLayer(nameOf(first + 2).c_str(), false);
  OdDbObjectId id;
  ASSERT_EQ(CreateTemporaryLayer(db, id), 0);
  EXPECT_EQ(OdDbLayerTableRecordPtr(id.openObject())->getName(), nameOf(first + 1));
  // A linetype for the layer lists to show.
  ASSERT_FALSE(db->getLinetypeContinuousId().isNull());
  EXPECT_EQ(OdDbLayerTableRecordPtr(id.openObject())->linetypeObjectId(), db->getLinetypeContinuousId());
  EXPECT_TRUE(LayerExists(db, nameOf(first + 1).c_str()));
  EXPECT_FALSE(LayerExists(db, nameOf(first + 3).c_str()));
  EXPECT_FALSE(LayerExists(nullptr, u"0"));
  ASSERT_EQ(CreateTemporaryLayer(db, id), 0);
  EXPECT_EQ(OdDbLayerTableRecordPtr(id.openObject())->getName(), nameOf(first + 3));

  // The line is never added to a drawing; the layer id it carries is enough for the lock check,
  // which gets the database separately.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setLayer(addLayer(u"Locked", true));
  EXPECT_TRUE(IsEntityOnLockedLayer(db, line.get()));
  line->setLayer(hostDatabase()->getLayerZeroId());
  EXPECT_FALSE(IsEntityOnLockedLayer(db, line.get()));
  const OdDbObjectId gone = addLayer(u"Gone", false);
  line->setLayer(gone);
  OdDbObjectPtr(gone.openObject(OdDb::kForWrite))->erase();  // a layer no longer in the table counts as locked
  EXPECT_TRUE(IsEntityOnLockedLayer(db, line.get()));
}

TEST(BarModelSpace, LockCheckGoesThroughTheLayerManager) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId layer = addLayer(u"Walls", true);
  // Carries state from one call to the next: with 1 the lock is taken off and its former state
  // written here, with 0 the lock is put back if this says it was there. Both calls of a pair need
  // the same variable.
  int32_t wasLocked = 0;
  HMODULE manager = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx").c_str());
  ASSERT_NE(manager, nullptr);
  // Earlier tests may have raised the counter already, so a difference is compared.
  const int32_t applied = ovhost::layerTableChangesApplied();
  CallCheckLockLayer(db, layer, 1, wasLocked);
  EXPECT_EQ(wasLocked, 1);
  EXPECT_FALSE(isLocked(layer));
  CallCheckLockLayer(db, layer, 0, wasLocked);
  EXPECT_TRUE(isLocked(layer));
  const OdDbObjectId open = addLayer(u"Open", false);
  wasLocked = 0;
  CallCheckLockLayer(db, open, 1, wasLocked);
  // With 0 noted, the relocking call returns before it touches the table, which is why the open
  // layer adds 1 to the count and the locked one 2.
  CallCheckLockLayer(db, open, 0, wasLocked);
  EXPECT_FALSE(isLocked(open));  // not locked before: stays open
  // The host is told of the layer table's changes: twice for the locked layer, once for the open one.
  EXPECT_EQ(ovhost::layerTableChangesApplied() - applied, 3);
  FreeLibrary(manager);
}

TEST(BarModelSpace, EraseAndBringBack) {
  const OdDbObjectId a = appendLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = appendLine(OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0));
  // A null id alone gives error 21, while EraseObjects below passes over the one in its list and
  // still returns 0.
  EXPECT_EQ(EraseObjectById(OdDbObjectId(), true), 21);
  ASSERT_EQ(EraseObjectById(a, true), 0);
  EXPECT_TRUE(a.isErased());
  // The flag is the wanted state: false undoes the erasure, and the id keeps naming the same
  // object.
  ASSERT_EQ(EraseObjectById(a, false), 0);
  EXPECT_FALSE(a.isErased());
  OdDbObjectIdArray ids;
  ids.append(OdDbObjectId());
  ids.append(a);
  ids.append(b);
  EXPECT_EQ(EraseObjects(ids, true), 0);
  EXPECT_TRUE(a.isErased() && b.isErased());
}

TEST(BarModelSpace, CopiesAndMarkersLandInModelSpace) {
  OdGePoint3dArray points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(10, 0, 0));
  OdDbPolylinePtr path;
  ASSERT_EQ(MakePolylineFromPoints(points, nullptr, OdGeVector3d::kZAxis, path), 0);
  const OdDbObjectId copy = AppendPolylineCopyColoured(path.get(), 3);
  ASSERT_FALSE(copy.isNull());
  OdDbPolylinePtr stored = copy.openObject();
  EXPECT_EQ(stored->colorIndex(), 3);
  EXPECT_EQ(stored->numVerts(), 2u);
  EXPECT_EQ(stored->ownerId(), hostDatabase()->getModelSpaceId());

  OdDb3dPolylinePtr poly3d = OdDb3dPolyline::createObject();
  // A 3D polyline is accepted even without vertices; a line is refused with a null id.
  EXPECT_FALSE(AppendCurveCopyColoured(poly3d.get(), 2).isNull());
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_TRUE(AppendCurveCopyColoured(line.get(), 2).isNull());
  EXPECT_TRUE(AppendPolylineCopyColoured(nullptr, 2).isNull());

  OdDbObjectId layer;
  ASSERT_EQ(CreateTemporaryLayer(hostDatabase(), layer), 0);
  const OdGePoint3d at(5, 5, 0);
  // One arrow from each of the three functions: by angle, by direction and by two points. The
  // styles are 0, 1 and 3, in the order of the list below.
  const OdDbObjectId arrows[] = {
      AppendArrowMarker(at, OdGeVector3d::kZAxis, 1.0, 1, 0, layer),
      AppendArrowMarkerAlong(at, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 2, 1, layer),
      AppendArrowMarkerBetween(at, OdGePoint3d(9, 5, 0), OdGeVector3d::kZAxis, 0.0, 3, 3, layer)};
  const int styles[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(arrows[i].isNull());
    OdSmartPtr<YlTzArrow> arrow = arrows[i].openObject();
    EXPECT_EQ(arrow->layerId(), layer);
    EXPECT_EQ(arrow->style(), styles[i]);
    EXPECT_EQ(arrow->position(), at);
  }
  EXPECT_NEAR(OdSmartPtr<YlTzArrow>(arrows[1].openObject())->getAngle(), 3.14159265358979 / 2, 1e-9);
  const OdDbObjectId cross = AppendCrossMarker(at, OdGeVector3d::kZAxis, 4, true, layer);
  ASSERT_FALSE(cross.isNull());
  OdSmartPtr<YlTzCross> marker = cross.openObject();
  EXPECT_EQ(marker->getPosition(), at);
  EXPECT_EQ(marker->visibility(), OdDb::kVisible);
  EXPECT_EQ(marker->layerId(), layer);
}

// The table plug-in is told only when it is loaded; what the loaded one does with it, the table's own
// tests show.
TEST(BarModelSpace, BarTableIsToldOnlyWhenLoaded) {
  const OdDbObjectId a = appendLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId b = appendLine(OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0));
  // A precondition: had an earlier test loaded the module, the checks below would prove nothing.
  ASSERT_EQ(GetModuleHandleW(u"PvReoBarTable.orx"), nullptr);
  EXPECT_FALSE(CallChangeIdFreeLenTbl(a, b));
  EXPECT_EQ(GetModuleHandleW(u"PvReoBarTable.orx"), nullptr);  // never loaded from here
}

TEST(BarModelSpace, PickWithoutSnapRepeatsAMissAndRestoresOsmode) {
  const OdDbObjectId line = appendLine(OdGePoint3d(100, 100, 0), OdGePoint3d(110, 100, 0));
  sds_resbuf rb;
  rb.restype = RTSHORT;
  // A known non-zero value, so that a pick which switched snapping off and left it at 0 would be
  // noticed.
  rb.resval.rint = 33;
  sds_setvar(u"OSMODE", &rb);
  ovhost::scriptClear();
  const std::u16string handle(line.getHandle().ascii().c_str());
  // Two answers: the first handle is meant to name nothing, so the prompt has to come again, and
  // the second names the line with a point on it. Without the repeat the second answer would never
  // be read.
  ovhost::scriptAppend(u"#FFFFFF\n#" + handle + u" 105,100\n");
  OdDbObjectId id;
  OdGsMarker marker = -7;
  ASSERT_EQ(PickEntityNoSnap(u"Pick: ", id, marker), RTNORM);
  EXPECT_EQ(id, line);
  EXPECT_EQ(osmode(), 33);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"\n");  // empty input
  EXPECT_EQ(PickEntityNoSnap(u"Pick: ", id, marker), RTNONE);
  ovhost::scriptClear();  // nothing left: Escape
  EXPECT_EQ(PickEntityNoSnap(u"Pick: ", id, marker), RTCAN);
  EXPECT_EQ(osmode(), 33);
}

TEST(EntityToDraw, DrawsRedrawsAndErases) {
  // Declared outside the block so that the erasing done by the drawer's destructor can be checked
  // after it.
  OdDbObjectId polylineId, layerId;
  {
    EntityToDraw drawer;
    OdGePoint3dArray points;
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 10, 0)}) points.append(p);
    ASSERT_TRUE(drawer.drawPolylineStraight(points, false));
    polylineId = drawer.getPolylineId();
    layerId = drawer.getLayerId();
    ASSERT_FALSE(polylineId.isNull());
    ASSERT_FALSE(layerId.isNull());
    {
      // Opened in a scope of its own, so the polyline is closed again before the drawer has to
      // change it.
      OdDbPolylinePtr drawn = polylineId.openObject();
      EXPECT_EQ(drawn->numVerts(), 3u);
      EXPECT_EQ(drawn->layerId(), layerId);
      EXPECT_EQ(drawn->getBulgeAt(0), 0.0);
    }
    drawer.setWidth(0.5);
    // Closing adds the first point again as a last vertex, so three points give four vertices; the
    // width set above takes effect on this redraw.
    ASSERT_TRUE(drawer.drawPolylineStraight(points, true));
    EXPECT_EQ(drawer.getPolylineId(), polylineId);  // the same polyline and layer again
    EXPECT_EQ(drawer.getLayerId(), layerId);
    {
      OdDbPolylinePtr drawn = polylineId.openObject();
      ASSERT_EQ(drawn->numVerts(), 4u);
      OdGePoint2d last;
      drawn->getPointAt(3, last);
      EXPECT_EQ(last, OdGePoint2d(0, 0));
      double s = 0, e = 0;
      drawn->getWidthsAt(0, s, e);
      EXPECT_EQ(s, 0.5);
    }
    // An arc through (5,5) turning clockwise, then a straight piece; an arc asked for at the last two
    // points is drawn straight.
    OdGePoint3dArray arc;
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0), OdGePoint3d(10, 0, 0),
                                 OdGePoint3d(15, 0, 0)})
      arc.append(p);
    // Indexes of the points at which an arc starts; an arc takes that point and the next two.
    // Start 0 uses points 0, 1 and 2. Start 2 would need point 4, but the last index is 3, so that
    // piece is straight.
    OdArray<int32_t> starts;
    starts.append(0);
    starts.append(2);
    ASSERT_TRUE(drawer.drawPolyline(arc, starts, false));
    // Declared after the drawer and so closed before the drawer is destroyed, which leaves the
    // polyline free for the destructor to erase.
    OdDbPolylinePtr drawn = polylineId.openObject();
    // The middle point of the arc shapes the bulge and is no vertex: (0, 0), (10, 0) and (15, 0)
    // remain.
    ASSERT_EQ(drawn->numVerts(), 3u);
    // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise. The arc is a
    // half circle about (5, 0), so the value is -tan(45 degrees) = -1.
    EXPECT_NEAR(drawn->getBulgeAt(0), -1.0, 1e-9);
    EXPECT_EQ(drawn->getBulgeAt(1), 0.0);
    OdGePoint2d p;
    drawn->getPointAt(1, p);
    EXPECT_EQ(p, OdGePoint2d(10, 0));
  }
  EXPECT_TRUE(polylineId.isErased());
  EXPECT_TRUE(layerId.isErased());
  { EntityToDraw unused; }  // never drew: nothing to erase
}

TEST(BarModelSpace, PickfirstElsePreviousSelection) {
  const OdDbObjectId a = appendLine(OdGePoint3d(9000, 9000, 0), OdGePoint3d(9010, 9000, 0));
  const OdDbObjectId b = appendLine(OdGePoint3d(9500, 9000, 0), OdGePoint3d(9510, 9000, 0));
  sds_name previous, picked;
  const sds_point lowA = {8990, 8990, 0}, highA = {9020, 9010, 0}, lowB = {9490, 8990, 0}, highB = {9520, 9010, 0};
  // Order matters: the last selection made becomes the previous set, so the window around b comes
  // first and the one around a second.
  ASSERT_EQ(sds_ssget(u"_W", lowB, highB, nullptr, picked), RTNORM);
  ASSERT_EQ(sds_ssget(u"_W", lowA, highA, nullptr, previous), RTNORM);  // the previous set now
  sds_sssetfirst(nullptr, nullptr);
  OdDbObjectIdArray ids;
  GetPickfirstOrPreviousIds(ids);
  ASSERT_EQ(ids.length(), 1u);
  EXPECT_EQ(ids[0], a);
  // With a pickfirst set in place the previous set is passed over: b comes back although a was
  // selected last.
  ASSERT_EQ(sds_sssetfirst(nullptr, picked), RTNORM);
  ids.clear();
  GetPickfirstOrPreviousIds(ids);
  ASSERT_EQ(ids.length(), 1u);
  EXPECT_EQ(ids[0], b);
  // Emptied again so that the call after the erasure falls back on the previous set.
  sds_sssetfirst(nullptr, nullptr);
  sds_ssfree(previous);

  // Whatever the array held goes; with no previous set (its only entity erased) it stays empty, and the
  // sets of others are left alone.
  OdDbEntityPtr(a.safeOpenObject(OdDb::kForWrite))->erase();
  ids.clear();
  // A leftover id, put in to show that the array is emptied even when nothing is found.
  ids.append(b);
  GetPickfirstOrPreviousIds(ids);
  EXPECT_TRUE(ids.isEmpty());
  int64_t length = 0;
  // The set picked is still alive with its one entity, so the function has not freed a selection
  // that belongs to its caller.
  EXPECT_EQ(sds_sslength(picked, &length), RTNORM);
  EXPECT_EQ(length, 1);
  sds_ssfree(picked);

  // The polyline of an id meets a line; an id that opens as no polyline gives nothing.
  OdGePoint3dArray corner;
  corner.append(OdGePoint3d(0, 0, 0));
  corner.append(OdGePoint3d(10, 0, 0));
  OdDbPolylinePtr path;
  MakePolylineFromPoints(corner, nullptr, OdGeVector3d::kZAxis, path);
  const OdDbObjectId pathId = AppendPolylineCopyColoured(path.get(), 1);
  OdGePoint3d p, q;
  // The vertical line at x = 4 crosses the path from (0, 0) to (10, 0) at (4, 0), which comes back
  // in the first point.
  ASSERT_TRUE(IntersectPolylineIdWithLine(OdGeLine3d(OdGePoint3d(4, 5, 0), OdGeVector3d::kYAxis), pathId, p, q));
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(4, 0, 0)));
  // Here a is the id of the line erased above, which never was a polyline.
  EXPECT_FALSE(IntersectPolylineIdWithLine(OdGeLine3d(OdGePoint3d(4, 5, 0), OdGeVector3d::kYAxis), a, p, q));
}
