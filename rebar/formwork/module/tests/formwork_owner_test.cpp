// The owner of shape sub-entities: its record, the shapes it makes of drawing entities, drawing, picks,
// intersections, grips, properties, sub-entities and copies.
#include <string>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "YlRcOwner.h"
#include "YlShLine.h"
#include "formwork_env.h"

namespace {

using P = OdGePoint3d;

OdDbLinePtr kitLine(const P& a, const P& b) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  return line;
}

// An owner holding lines, each from start to end.
YlRcOwnerPtr ownerOf(std::initializer_list<std::pair<P, P>> lines) {
  YlRcOwnerPtr owner = YlRcOwner::createObject();
  for (const auto& l : lines) owner->appendEntity(kitLine(l.first, l.second).get());
  return owner;
}

std::vector<OdGiRecord> drawn(const OdGiDrawable* drawable, OdDbDatabase* db) {
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  recorder.draw(drawable);
  return recorder.records();
}

TEST(FormworkOwner, EmptyOwnerWritesItsLevelAndNothingMore) {
  ScratchDrawing scratch;
  YlRcOwnerPtr owner = YlRcOwner::createObject();
  OdDbMemoryFilerPtr expected = strictFiler(scratch.get());
  for (OdInt32 v : {31, 1001, 0, 0}) expected->wrInt32(v);
  EXPECT_EQ(ownRecord(owner.get(), scratch.get()), expected->data());
  EXPECT_TRUE(drawn(owner.get(), scratch.get()).empty());
  OdGeExtents3d extents;
  ASSERT_EQ(owner->getGeomExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), P::kOrigin);
  EXPECT_EQ(extents.maxPoint(), P::kOrigin);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(owner->explode(pieces), eOk);
  EXPECT_TRUE(pieces.isEmpty());
  int paths = -1;
  OdDbFullSubentPath* found = nullptr;
  EXPECT_EQ(owner->getSubentPathsAtGsMarker(OdDb::kEdgeSubentType, 1, P(), OdGeMatrix3d(), paths, found), eNotApplicable);
}

// An id-translation read during COPY keeps the owner's shapes; a file read replaces them.
TEST(FormworkOwner, CopyCommandsKeepTheShapesTheOwnerHas) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcOwnerPtr two = ownerOf({{P(0, 0, 0), P(1, 0, 0)}, {P(0, 1, 0), P(1, 1, 0)}});
  for (const char16_t* command : {u"COPY", u"MOVE"}) {
    for (OdDb::FilerType type : {OdDb::kIdXlateFiler, OdDb::kFileFiler}) {
      OdDbMemoryFilerPtr filer = strictFiler(db);
      filer->setFilerType(type);
      two->dwgOutFields(filer.get());
      filer->seek(0, OdDb::kSeekFromStart);
      YlRcOwnerPtr one = ownerOf({{P(5, 5, 0), P(6, 5, 0)}});
      OdResult read = eNotApplicable;
      ASSERT_TRUE(runAs(command, [&] { read = one->dwgInFields(filer.get()); }));
      EXPECT_EQ(read, eOk);
      const bool keeps = type == OdDb::kIdXlateFiler && std::u16string(command) == u"COPY";
      OdGeExtents3d extents;
      one->getGeomExtents(extents);
      EXPECT_EQ(extents.maxPoint(), keeps ? P(6, 5, 0) : P(1, 1, 0));
    }
  }
}

// Lines, arcs, circles and ellipses give up their extended data as they become shapes; a polyline keeps
// it. The shapes keep neither extended data nor reactors.
TEST(FormworkOwner, ConvertedCurvesLoseTheirExtendedDataPolylinesKeepIt) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  {
    OdDbSymbolTablePtr apps = db->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(u"TESTAPP");
    apps->add(app.get());
  }
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(2.0);
  arc->setEndAngle(1.0);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(1.0);
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ellipse->set(P::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d(3, 0, 0), 0.5);
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  polyline->addVertexAt(0, OdGePoint2d(0, 0));
  polyline->addVertexAt(1, OdGePoint2d(1, 1));
  const struct {
    const char* what;
    OdDbEntityPtr entity;
    bool keeps;
  } cases[] = {{"line", kitLine(P(0, 0, 0), P(1, 0, 0)), false}, {"arc", arc, false}, {"circle", circle, false},
               {"ellipse", ellipse, false}, {"polyline", polyline, true}};
  YlRcOwnerPtr owner = YlRcOwner::createObject();
  const OdDbObjectId ownerId = appendToModelSpace(db, owner.get());
  for (const auto& c : cases) {
    OdResBufPtr xdata = OdResBuf::newRb(1001, OdString(u"TESTAPP"));
    xdata->setNext(OdResBuf::newRb(1000, OdString(u"kept?")).get());
    c.entity->setXData(xdata.get());
    const OdDbObjectId id = appendToModelSpace(db, c.entity.get());
    owner->appendEntity(OdDbObjectIdArray({id}), false);
    OdDbEntityPtr source = OdDbEntity::cast(id.safeOpenObject());
    EXPECT_EQ(!source->xData().isNull(), c.keeps) << c.what;
  }
  ovhost::clearOutput();
  owner->list();
  EXPECT_NE(ovhost::output().find(u"Number of entities 5"), std::u16string::npos);
  EXPECT_NE(ovhost::output().find(u"YlShPolyline"), std::u16string::npos);
  // Outside a drawing an owner takes nothing by id.
  EXPECT_EQ(YlRcOwner::createObject()->appendEntity(OdDbObjectIdArray({ownerId}), false), eNotApplicable);
}

// Each shape is drawn with its own traits and the marker of its place; colour 0 (by block) goes as 256.
TEST(FormworkOwner, ShapesDrawnWithTheirTraitsAndMarkers) {
  ScratchDrawing scratch;
  OdDbLinePtr red = kitLine(P(0, 0, 0), P(1, 0, 0));
  red->setColorIndex(1);
  OdDbLinePtr byBlock = kitLine(P(0, 1, 0), P(1, 1, 0));
  byBlock->setColorIndex(0);
  YlRcOwnerPtr owner = YlRcOwner::createObject();
  owner->appendEntity(red.get());
  owner->appendEntity(byBlock.get());
  std::vector<std::pair<OdUInt16, OdGsMarker>> traits;
  for (const OdGiRecord& r : drawn(owner.get(), scratch.get()))
    if (r.kind == OdGiRecord::kPolyline || r.kind == OdGiRecord::kWorldLine)
      traits.emplace_back(r.traits.color, r.traits.selectionMarker);
  EXPECT_EQ(traits, (std::vector<std::pair<OdUInt16, OdGsMarker>>{{1, 1}, {256, 2}}));
  // Only with sub-entities do the shapes take a colour set on the owner.
  owner->setColorIndex(3, false);
  traits.clear();
  for (const OdGiRecord& r : drawn(owner.get(), scratch.get())) traits.emplace_back(r.traits.color, 0);
  EXPECT_EQ(traits.front().first, 1);
  owner->setColorIndex(3, true);
  traits.clear();
  for (const OdGiRecord& r : drawn(owner.get(), scratch.get())) traits.emplace_back(r.traits.color, 0);
  EXPECT_EQ(traits, (std::vector<std::pair<OdUInt16, OdGsMarker>>{{3, 0}, {3, 0}}));
  EXPECT_EQ(owner->colorIndex(), 3);
}

// Two lines of three grips each: grip k moves point k of the first line below 3, point k-3 of the second
// from 3 to 5.
TEST(FormworkOwner, GripsAreRebasedToEachShape) {
  const struct {
    int grip;
    P firstStart, firstEnd, secondStart, secondEnd;
  } cases[] = {
      {0, P(0, 0, 1), P(10, 0, 0), P(0, 5, 0), P(10, 5, 0)},
      {1, P(0, 0, 1), P(10, 0, 1), P(0, 5, 0), P(10, 5, 0)},
      {2, P(0, 0, 0), P(10, 0, 1), P(0, 5, 0), P(10, 5, 0)},
      {3, P(0, 0, 0), P(10, 0, 0), P(0, 5, 1), P(10, 5, 0)},
      {5, P(0, 0, 0), P(10, 0, 0), P(0, 5, 0), P(10, 5, 1)},
  };
  for (const auto& c : cases) {
    YlRcOwnerPtr owner = ownerOf({{P(0, 0, 0), P(10, 0, 0)}, {P(0, 5, 0), P(10, 5, 0)}});
    OdGePoint3dArray grips;
    ASSERT_EQ(owner->getGripPoints(grips), eOk);
    ASSERT_EQ(grips.size(), 6u);
    OdIntArray grip;
    grip.append(c.grip);
    ASSERT_EQ(owner->moveGripPointsAt(grip, OdGeVector3d(0, 0, 1)), eOk);
    OdRxObjectPtrArray pieces;
    owner->explode(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    OdDbLinePtr first = OdDbLine::cast(pieces[0]), second = OdDbLine::cast(pieces[1]);
    EXPECT_EQ(first->startPoint(), c.firstStart) << c.grip;
    EXPECT_EQ(first->endPoint(), c.firstEnd) << c.grip;
    EXPECT_EQ(second->startPoint(), c.secondStart) << c.grip;
    EXPECT_EQ(second->endPoint(), c.secondEnd) << c.grip;
  }
}

// Picks name shapes by the markers of the last drawing: two shapes of the owner meet each other, one shape
// meets another entity; a marker of 0 meets nothing.
TEST(FormworkOwner, IntersectionsGoThroughTheShapesUnderTheMarkers) {
  ScratchDrawing scratch;
  YlRcOwnerPtr owner = ownerOf({{P(0, 0, 0), P(10, 0, 0)}, {P(5, -5, 0), P(5, 5, 0)}});
  drawn(owner.get(), scratch.get());
  OdGePoint3dArray points;
  ASSERT_EQ(owner->intersectWith(owner.get(), OdDb::kOnBothOperands, points, 1, 2), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], P(5, 0, 0));
  points.clear();
  OdDbLinePtr across = kitLine(P(2, -1, 0), P(2, 1, 0));
  owner->intersectWith(across.get(), OdDb::kOnBothOperands, points, 1, 0);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], P(2, 0, 0));
  points.clear();
  owner->intersectWith(across.get(), OdDb::kOnBothOperands, points, 0, 0);
  owner->intersectWith(owner.get(), OdDb::kOnBothOperands, points, 1, 0);
  EXPECT_TRUE(points.isEmpty());
}

TEST(FormworkOwner, SubEntityAndDeepCloneCopies) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlShLinePtr shape(new YlShLine(P(1, 2, 3), P(4, 5, 6)), kOdRxObjAttach);
  const OdDbObjectId shapeId = appendToModelSpace(db, shape.get());
  shape.release();
  YlRcOwnerPtr owner = ownerOf({{P(0, 0, 0), P(1, 0, 0)}});
  const OdDbObjectId ownerId = appendToModelSpace(db, owner.get());
  owner.release();
  YlRcOwnerPtr opened = openAs<YlRcOwner>(ownerId);
  OdDbEntityPtr copy = opened->subSubentPtr(OdDbFullSubentPath(shapeId, OdDb::kEdgeSubentType, 1));
  YlShLinePtr line = YlShLine::cast(copy);
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->objectId().isNull());
  EXPECT_EQ(line->endPoint(), P(4, 5, 6));
  EXPECT_TRUE(opened->subSubentPtr(OdDbFullSubentPath(ownerId, OdDb::kEdgeSubentType, 1)).isNull());
  EXPECT_TRUE(opened->subSubentPtr(OdDbFullSubentPath()).isNull());
  opened.release();

  OdDbIdMapping map(OdDb::kDcCopy);
  db->deepCloneObjects(OdDbObjectIdArray({ownerId}), db->getModelSpaceId(), map);
  OdDbIdPair pair(ownerId);
  ASSERT_TRUE(map.compute(pair));
  YlRcOwnerPtr clone = openAs<YlRcOwner>(pair.value());
  ASSERT_FALSE(clone.isNull());
  OdGeExtents3d extents;
  clone->getGeomExtents(extents);
  EXPECT_EQ(extents.maxPoint(), P(1, 0, 0));
}

}  // namespace
