#include <cmath>

#include "DbIdMapping.h"
#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "shapes_env.h"

namespace {

YlShPolylinePtr polyline(std::initializer_list<OdGePoint3d> pts, std::initializer_list<double> bulges, bool closed) {
  YlShPolylinePtr p = YlShPolyline::createObject();
  OdGePoint3dArray v;
  OdGeDoubleArray b;
  for (const OdGePoint3d& q : pts) v.append(q);
  for (double x : bulges) b.append(x);
  p->set(v, b, OdGeVector3d::kZAxis, closed);
  return p;
}

std::size_t countKind(const OdGiRecorder& rec, OdGiRecord::Kind kind) {
  std::size_t n = 0;
  for (const OdGiRecord& r : rec.records()) n += r.kind == kind;
  return n;
}

}  // namespace

TEST(PolylineShape, EmptyShapeAnswersInvalidInput) {
  YlShPolylinePtr p = YlShPolyline::createObject();
  EXPECT_EQ(p->numVerts(), 0u);
  EXPECT_EQ(p->segType(0), OdDbPolyline::kEmpty);
  EXPECT_EQ(p->CreatePoly(), nullptr);
  OdGePoint3dArray pts;
  OdIntArray idx;
  idx.append(0);
  OdRxObjectPtrArray pieces;
  OdGeExtents3d ext;
  OdIntArray ids;
  EXPECT_EQ(p->getGripPoints(pts), eInvalidInput);
  EXPECT_EQ(p->getStretchPoints(pts), eInvalidInput);
  EXPECT_EQ(p->moveStretchPointsAt(idx, OdGeVector3d(1, 0, 0)), eInvalidInput);
  EXPECT_EQ(p->getGeomExtents(ext), eInvalidInput);
  EXPECT_EQ(p->getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), pts, ids),
            eInvalidInput);
  EXPECT_EQ(p->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))), eInvalidInput);
  EXPECT_EQ(p->explode(pieces), eInvalidInput);
  YlShLine line(OdGePoint3d(), OdGePoint3d(1, 1, 0));
  EXPECT_EQ(p->intersectWith(&line, OdDb::kOnBothOperands, pts), eInvalidInput);
  OdGiRecorder rec;
  rec.draw(p.get());
  EXPECT_TRUE(rec.records().empty());
}

TEST(PolylineShape, DrawsLinesAndArcsByBulge) {
  // Open: the last bulge is ignored. Closed with last bulge 0: a closing line.
  YlShPolylinePtr open = polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {0, 1, 0.5}, false);
  OdGiRecorder rec;
  EXPECT_TRUE(rec.draw(open.get()));
  EXPECT_EQ(countKind(rec, OdGiRecord::kPolyline), 1u);
  ASSERT_EQ(countKind(rec, OdGiRecord::kCircularArc), 1u);
  const OdGiRecord& arc = rec.records()[1];
  ASSERT_EQ(arc.points.size(), 3u);
  EXPECT_TRUE(near3(arc.points[1], OdGePoint3d(3, 1, 0), 1e-9));  // a half circle to the right

  YlShPolylinePtr closed = polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {0, 0, 0}, true);
  rec.clear();
  rec.draw(closed.get());
  EXPECT_EQ(countKind(rec, OdGiRecord::kPolyline), 3u);
  EXPECT_TRUE(near3(rec.records()[2].points[1], OdGePoint3d(0, 0, 0)));

  YlShPolylinePtr tiny = polyline({{0, 0, 0}, {2, 0, 0}}, {1e-300, 0}, false);
  rec.clear();
  rec.draw(tiny.get());
  EXPECT_EQ(countKind(rec, OdGiRecord::kPolyline), 0u);  // only an exact 0 is a line
}

TEST(PolylineShape, SegmentGripsOfAClosedPolylineWithOneArcSide) {
  YlShPolylinePtr p = polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {0, 0.5, 0, 0}, true);
  OdGePoint3dArray grips;
  ASSERT_EQ(p->getGripPoints(grips), eOk);
  const int kit = p->gripCount();
  ASSERT_EQ(grips.size(), static_cast<unsigned>(kit + 3));
  EXPECT_TRUE(near3(grips[kit], OdGePoint3d(2, 0, 0)));
  EXPECT_TRUE(near3(grips[kit + 1], OdGePoint3d(2, 4, 0)));
  EXPECT_TRUE(near3(grips[kit + 2], OdGePoint3d(0, 2, 0)));  // the closing side
  OdIntArray second;
  second.append(kit + 1);
  ASSERT_EQ(p->moveGripPointsAt(second, OdGeVector3d(0, 1, 0)), eOk);
  OdGePoint3d v2, v3, v1;
  p->getPointAt(1, v1);
  p->getPointAt(2, v2);
  p->getPointAt(3, v3);
  EXPECT_TRUE(near3(v2, OdGePoint3d(4, 5, 0)));
  EXPECT_TRUE(near3(v3, OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(near3(v1, OdGePoint3d(4, 0, 0)));
}

TEST(PolylineShape, StretchWithEveryPointTranslates) {
  YlShPolylinePtr p = polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {0, 0, 0}, false);
  OdIntArray all;
  all.append(2);
  all.append(0);
  all.append(1);
  ASSERT_EQ(p->moveStretchPointsAt(all, OdGeVector3d(1, 1, 0)), eOk);
  OdGePoint3d v;
  p->getPointAt(0, v);
  EXPECT_TRUE(near3(v, OdGePoint3d(1, 1, 0)));
  OdIntArray one;
  one.append(2);
  ASSERT_EQ(p->moveStretchPointsAt(one, OdGeVector3d(0, 1, 0)), eOk);
  p->getPointAt(2, v);
  EXPECT_TRUE(near3(v, OdGePoint3d(5, 6, 0)));
  p->getPointAt(1, v);
  EXPECT_TRUE(near3(v, OdGePoint3d(5, 1, 0)));
}

TEST(PolylineShape, MergedVerticesTakeTheirBulgesAlong) {
  // Vertex 1 repeats vertex 0; the arc belongs to the segment from vertex 2.
  YlShPolylinePtr p = polyline({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {0, 0.7, 1, 0}, false);
  OdDbPolylinePtr kit = p->CreatePolyPtr();
  ASSERT_EQ(kit->numVerts(), 3u);
  EXPECT_EQ(kit->segType(1), OdDbPolyline::kArc);
  ASSERT_EQ(p->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 0))), eOk);
  ASSERT_EQ(p->numVerts(), 3u);
  EXPECT_DOUBLE_EQ(p->getBulgeAt(0), 0.0);
  EXPECT_DOUBLE_EQ(p->getBulgeAt(1), 1.0);  // still on the segment from (2, 0) to (2, 2)
  EXPECT_EQ(p->segType(0), OdDbPolyline::kLine);
  EXPECT_EQ(p->segType(1), OdDbPolyline::kArc);

  // Heights along the normal flatten onto the plane of the first vertex.
  YlShPolylinePtr high = polyline({{0, 0, 1}, {1, 0, 5}}, {0, 0}, false);
  ASSERT_EQ(high->transformBy(OdGeMatrix3d()), eOk);
  OdGePoint3d v;
  high->getPointAt(1, v);
  EXPECT_TRUE(near3(v, OdGePoint3d(1, 0, 1)));
}

TEST(PolylineShape, FromKitPolylineAndBack) {
  OdDbPolylinePtr kit = OdDbPolyline::createObject();
  kit->addVertexAt(0, OdGePoint2d(1, 1), 0.25);
  kit->addVertexAt(1, OdGePoint2d(3, 1));
  kit->setElevation(2.0);
  kit->setClosed(true);
  YlShPolyline shape(*kit);
  EXPECT_EQ(shape.gripCount(), -1);
  EXPECT_TRUE(shape.isClosed());
  OdGePoint3d v;
  shape.getPointAt(0, v);
  EXPECT_TRUE(near3(v, OdGePoint3d(1, 1, 2)));
  OdDbPolylinePtr back = shape.CreatePolyPtr();
  EXPECT_DOUBLE_EQ(back->elevation(), 2.0);
  EXPECT_DOUBLE_EQ(back->getBulgeAt(0), 0.25);
  EXPECT_TRUE(back->isClosed());
  OdDbIdMapping map;
  EXPECT_TRUE(shape.subDeepClone(map, nullptr, true).isNull());
}

TEST(PolylineShape, BlockCountsAreChecked) {
  YlShPolylinePtr p = polyline({{0, 0, 0}, {4, 0, 0}}, {0, 0}, false);
  for (OdInt32 badCount : {-1, 1000000}) {
    OdDbMemoryFilerPtr f = newFiler();
    // Graphic block and frame as the shape writes them, then a lying count.
    YlShEntityPtr(YlShPolyline::createObject())->YlShEntity::grDwgOutFields(f.get());
    f->wrInt32(kYlLevelMarker);
    f->wrInt32(1);
    f->wrInt32(-1);
    f->wrInt32(badCount);
    f->wrPoint3d(OdGePoint3d(1, 2, 3));
    f->wrDouble(0.0);
    rewind(f.get());
    YlShPolylinePtr target = polyline({{9, 9, 9}}, {0}, false);
    EXPECT_EQ(target->grDwgInFields(f.get()), eInvalidInput) << badCount;
    EXPECT_EQ(target->numVerts(), 1u);  // nothing appended
  }
  // A truncated block (count says 2, one vertex there) is an error too, and appends nothing.
  OdDbMemoryFilerPtr f = newFiler();
  p->grDwgOutFields(f.get());
  std::vector<OdUInt8> data = f->data();
  data.resize(data.size() - 40);
  f->setData(data);
  YlShPolylinePtr target = YlShPolyline::createObject();
  EXPECT_NE(target->grDwgInFields(f.get()), eOk);
  EXPECT_EQ(target->numVerts(), 0u);
}
