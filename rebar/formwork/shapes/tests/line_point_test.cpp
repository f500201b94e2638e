#include <cmath>

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "OvEd.h"
#include "shapes_env.h"

TEST(LineShape, GripsStretchAndDrawing) {
  YlShLine line(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0));
  OdGePoint3dArray grips;
  line.getGripPoints(grips);
  ASSERT_EQ(grips.size(), 3u);
  EXPECT_TRUE(near3(grips[1], OdGePoint3d(1, 0, 0)));
  OdIntArray mid;
  mid.append(1);
  line.moveGripPointsAt(mid, OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(near3(line.startPoint(), OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE(near3(line.endPoint(), OdGePoint3d(2, 1, 0)));
  OdIntArray ends;
  ends.append(0);
  ends.append(2);
  line.moveGripPointsAt(ends, OdGeVector3d(1, 0, 0));
  EXPECT_TRUE(near3(line.startPoint(), OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(near3(line.endPoint(), OdGePoint3d(3, 1, 0)));
  OdIntArray stretchEnd;
  stretchEnd.append(1);
  line.moveStretchPointsAt(stretchEnd, OdGeVector3d(0, 0, 1));
  EXPECT_TRUE(near3(line.endPoint(), OdGePoint3d(3, 1, 1)));

  OdGiRecorder rec;
  line.setNormal(OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(rec.draw(&line));
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecord& r = rec.records()[0];
  EXPECT_EQ(r.kind, OdGiRecord::kPolyline);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_TRUE(near3(r.points[1], OdGePoint3d(3, 1, 1)));
  EXPECT_TRUE(near3(r.normal, OdGeVector3d(0, 1, 0)));

  OdRxObjectPtrArray pieces;
  line.setNormal(OdGeVector3d());
  ASSERT_EQ(line.explode(pieces), eOk);
  EXPECT_TRUE(near3(OdDbLine::cast(pieces[0])->normal(), OdGeVector3d::kZAxis));
}

TEST(LineShape, Snaps) {
  YlShLine line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  struct SnapCase {
    OdDb::OsnapMode mode;
    OdGePoint3d pick, last;
    OdResult result;
    std::vector<OdGePoint3d> want;
  };
  const SnapCase cases[] = {
      {OdDb::kOsModeEnd, {}, {}, eOk, {{0, 0, 0}, {4, 0, 0}}},
      {OdDb::kOsModeMid, {}, {}, eOk, {{2, 0, 0}}},
      {OdDb::kOsModeNear, {9, 3, 0}, {}, eOk, {{4, 0, 0}}},
      {OdDb::kOsModePerp, {}, {7, 5, 2}, eOk, {{7, 0, 0}}},  // on the infinite line, beyond the end
      {OdDb::kOsModePerp, {}, {9, 0, 0}, eOk, {}},           // on the line itself
      {OdDb::kOsModeCen, {}, {}, eInvalidInput, {}},
  };
  for (const SnapCase& c : cases) {
    OdGePoint3dArray pts;
    OdIntArray ids;
    EXPECT_EQ(line.getOsnapPoints(c.mode, 0, c.pick, c.last, OdGeMatrix3d(), pts, ids), c.result) << c.mode;
    ASSERT_EQ(pts.size(), c.want.size()) << c.mode;
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(near3(pts[i], c.want[i], 1e-9)) << c.mode;
  }
}

TEST(LineShape, AuditSeparatesCoincidentEnds) {
  YlShLine line(OdGePoint3d(1, 1, 1), OdGePoint3d(1, 1, 1));
  line.setNormal(OdGeVector3d());
  OdDbAuditInfo look;
  line.audit(&look);
  EXPECT_EQ(look.numErrors(), 1);
  EXPECT_TRUE(near3(line.endPoint(), OdGePoint3d(1, 1, 1)));
  EXPECT_TRUE(near3(line.normal(), OdGeVector3d::kZAxis));  // fixed silently either way
  OdDbAuditInfo fix;
  fix.setFixErrors(true);
  line.audit(&fix);
  EXPECT_EQ(fix.numFixes(), 1);
  EXPECT_TRUE(near3(line.endPoint(), OdGePoint3d(11, 11, 11)));
  ASSERT_EQ(fix.messages().size(), 1u);
  EXPECT_EQ(fix.messages()[0].value, OdString(u"start == end"));
}

// ---- point

TEST(PointShape, CrossFollowsPointSize) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  YlShPoint point;  // in no database; the draw context's database decides
  OdGiRecorder rec;
  rec.setDatabase(db.get());

  struct SizeCase {
    double pdsize;
    double armLength;
  };
  // A viewport 200 units high: a negative size is a percentage of it, 0 counts as 5 percent; the arms are
  // half the cross.
  rec.setViewportDcCorners(OdGePoint2d(0, 0), OdGePoint2d(300, 200));
  const SizeCase cases[] = {{2.0, 2.0}, {0.0, 5.0}, {-10.0, 10.0}};
  // A layer named Defpoints would make the point a dot: give it layer 0.
  point.setLayer(db->getLayerZeroId());
  for (const SizeCase& c : cases) {
    db->setPDSIZE(c.pdsize);
    rec.clear();
    EXPECT_FALSE(rec.draw(&point));  // mode 3 defers to the viewport pass
    ASSERT_EQ(rec.records().size(), 4u);
    for (const OdGiRecord& r : rec.records()) {
      EXPECT_TRUE(r.viewportGeometry);
      ASSERT_EQ(r.points.size(), 2u);
      EXPECT_NEAR(r.points[0].distanceTo(r.points[1]), c.armLength, 1e-12);
    }
  }
  // The first arm runs along the 45 degree direction.
  db->setPDSIZE(1.0);
  rec.clear();
  rec.draw(&point);
  EXPECT_TRUE(near3(rec.records()[0].points[1], OdGePoint3d(0.7071067811865476, 0.7071067811865475, 0), 1e-12));
}

TEST(PointShape, ModesAndDefpoints) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdGiRecorder rec;
  rec.setDatabase(db.get());
  YlShPoint point;
  point.setLayer(db->getLayerZeroId());
  struct ModeCase {
    int mode;
    bool world;
    std::size_t records;
  };
  for (const ModeCase& c : {ModeCase{0, true, 1}, ModeCase{1, true, 0}, ModeCase{-1, true, 0}, ModeCase{2, false, 4}}) {
    point.setPdmode(c.mode);
    rec.clear();
    EXPECT_EQ(rec.draw(&point), c.world) << c.mode;
    EXPECT_EQ(rec.records().size(), c.records) << c.mode;
  }
  // No Defpoints layer in the drawing: its null id equals a null layer, so a point without a layer is a dot.
  YlShPoint bare;
  rec.clear();
  EXPECT_TRUE(rec.draw(&bare));
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].points[0], rec.records()[0].points[1]);
  EXPECT_EQ(rec.records()[0].traits.lineWeight, static_cast<OdDb::LineWeight>(0));

  // On the drawing's Defpoints layer the world pass draws a dot whatever the mode; on screen the layer is
  // left to the display, in a plot it is the point's own.
  OdDbObjectId defpoints;
  {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Defpoints"));
    defpoints = layers->add(layer);
  }
  YlShPoint marker;
  marker.setLayer(defpoints);
  marker.setPdmode(3);
  for (bool plot : {false, true}) {
    rec.clear();
    rec.setPlotGeneration(plot);
    EXPECT_TRUE(rec.draw(&marker));
    ASSERT_EQ(rec.records().size(), 1u);
    EXPECT_EQ(rec.records()[0].points[0], rec.records()[0].points[1]);
  }
  rec.setPlotGeneration(false);

  rec.clear();
  rec.setRegenType(kOdGiSaveWorldDrawForProxy);
  db->setPDSIZE(0.5);
  point.setPdmode(3);
  EXPECT_TRUE(rec.draw(&point));
  EXPECT_EQ(rec.records().size(), 4u);
}

TEST(PointShape, PositionAndEdits) {
  // Without a current document the user coordinate system is the world's.
  YlShPoint point;
  point.setPosition(OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(near3(point.position(), OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(near3(point.normal(), OdGeVector3d(0, 0, 1), 1e-12));
  EXPECT_TRUE(near3(point.xDir(), OdGeVector3d(0.7071067811865476, 0.7071067811865475, 0), 1e-12));

  const OdGeVector3d xDir = point.xDir();
  point.transformBy(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis));
  EXPECT_TRUE(near3(point.xDir(), xDir));  // the cross direction stays
  OdIntArray other;
  other.append(1);
  point.moveGripPointsAt(other, OdGeVector3d(5, 5, 5));
  const OdGePoint3d where = point.position();
  other[0] = 0;
  point.moveGripPointsAt(other, OdGeVector3d(1, 0, 0));
  EXPECT_TRUE(near3(point.position(), where + OdGeVector3d(1, 0, 0)));

  OdRxObjectPtrArray pieces;
  ASSERT_EQ(point.explode(pieces), eOk);
  EXPECT_TRUE(near3(OdDbPoint::cast(pieces[0])->position(), point.position()));
  OdGePoint3dArray snaps;
  OdIntArray ids;
  point.getOsnapPoints(OdDb::kOsModeNode, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), snaps, ids);
  point.getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), snaps, ids);
  EXPECT_EQ(snaps.size(), 1u);
}
