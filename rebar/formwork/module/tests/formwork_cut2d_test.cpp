// The 2D formwork cut: its picture made from its cut, what it files, its drawing and picks, the edits it
// passes to the cut and how it moves, erases and copies with its cut view.
#include <string>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "GiProxyGraphics.h"
#include "GiRecorder.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "RxDynamicLinker.h"
#include "win/text.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShPolyline.h"
#include "formwork_env.h"
#include "shape_matrices.h"

namespace {

using P = OdGePoint3d;
using Vec = OdGeVector3d;

std::vector<OdGiRecord> drawn(const OdGiDrawable* drawable, OdDbDatabase* db) {
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  recorder.draw(drawable);
  return recorder.records();
}

P viewOrigin(const OdDbObjectId& view) {
  P o;
  Vec x, y, z;
  openAs<YlRcCutView>(view)->getCoordSystem(o, x, y, z);
  return o;
}

P imageOrigin(const OdDbObjectId& image) {
  P o;
  Vec x, y, z;
  openAs<YlRcFormworkCut2d>(image)->getCoordSys(o, x, y, z);
  return o;
}

P vertex(const OdDbObjectId& cut, unsigned i) {
  YlRcFormworkCutPtr c = openAs<YlRcFormworkCut>(cut);
  P p;
  YlShPolyline::cast((*c.get())[0u])->getPointAt(i, p);
  return p;
}

OdGeExtents3d extentsOf(const OdDbObjectId& id) {
  OdGeExtents3d box;
  EXPECT_EQ(OdDbEntity::cast(id.safeOpenObject())->getGeomExtents(box), eOk);
  return box;
}

// The grip of the picture at a point.
int gripAt(const OdDbObjectId& image, const P& at) {
  OdGePoint3dArray grips;
  openAs<YlRcFormworkCut2d>(image)->getGripPoints(grips);
  for (unsigned i = 0; i < grips.size(); ++i)
    if (grips[i].isEqualTo(at, OdGeTol(1e-6))) return static_cast<int>(i);
  return -1;
}

// The 2D cuts in their cut views: the cut plug-in is loaded for them.
class FormworkImage : public WithCutViewPlugin {};

// The index of the picture's stretch point at a point.
int stretchPointAt(const OdDbObjectId& image, const P& at) {
  OdGePoint3dArray points;
  openAs<YlRcFormworkCut2d>(image)->getStretchPoints(points);
  for (unsigned i = 0; i < points.size(); ++i)
    if (points[i].isEqualTo(at)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---- the picture and the record

// Saved and read back, a 2D cut keeps its cut, view, frame and scale, and has no picture until drawn.
TEST_F(FormworkImage, TheFileKeepsLinksAndFrameButNoPicture) {
  ScratchDrawing scratch;
  ImageInView v(scratch.get(), Vec::kYAxis, -Vec::kXAxis);
  ASSERT_FALSE(drawn(openAs<YlRcFormworkCut2d>(v.image).get(), scratch.get()).empty());
  EXPECT_EQ(openAs<YlRcFormworkCut2d>(v.image)->imageLength(), 1u);
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  const OdDbObjectId image = back->getOdDbObjectId(v.image.getHandle(), false);
  YlRcFormworkCut2dPtr read = openAs<YlRcFormworkCut2d>(image);
  EXPECT_EQ(read->imageLength(), 0u);
  EXPECT_EQ(read->get3dCut().getHandle(), v.element.cut.getHandle());
  EXPECT_EQ(read->getCutViewId().getHandle(), v.view.getHandle());
  EXPECT_DOUBLE_EQ(read->getScale(), 0.02);
  P o;
  Vec x, y, z;
  read->getCoordSys(o, x, y, z);
  EXPECT_EQ(o, P(5000, 0, 0));
  EXPECT_EQ(x, Vec::kYAxis);
  EXPECT_EQ(y, -Vec::kXAxis);
  EXPECT_EQ(read->formworkId().getHandle(), v.element.id.getHandle());
}

// An in-memory copy carries the picture and draws it without its cut; the 2D cut in the drawing, whose
// cut has gone, draws nothing and measures its origin.
TEST_F(FormworkImage, ACopyDrawsItsOwnPicture) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  YlRcFormworkCut2dPtr copy = YlRcFormworkCut2d::createObject();
  {
    YlRcFormworkCut2dPtr image = openAs<YlRcFormworkCut2d>(v.image);
    drawn(image.get(), db);
    OdDbMemoryFilerPtr filer = strictFiler(db);
    filer->setFilerType(OdDb::kCopyFiler);
    image->dwgOutFields(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  }
  openAs<YlRcFormworkCut>(v.element.cut, OdDb::kForWrite)->erase(true);
  EXPECT_EQ(copy->imageLength(), 1u);
  EXPECT_FALSE(drawn(copy.get(), db).empty());
  OdGeExtents3d box;
  ASSERT_EQ(copy->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.maxPoint().isEqualTo(P(5020, 8, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(drawn(openAs<YlRcFormworkCut2d>(v.image).get(), db).empty());
  EXPECT_EQ(extentsOf(v.image).minPoint(), P(5000, 0, 0));
  EXPECT_EQ(extentsOf(v.image).maxPoint(), P(5000, 0, 0));
  EXPECT_TRUE(openAs<YlRcFormworkCut2d>(v.image)->formworkId().isNull());
}

// The picture is the cut's shapes carried into the 2D cut's frame and scaled: in the cut's own frame at
// scale 1 it covers them; a cut without shapes gives the origin's extents. Each shape is drawn under
// marker i + 1 with its own colour.
TEST_F(FormworkImage, ThePictureFollowsTheFrameAndScale) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  OdGeExtents3d box = extentsOf(v.image);
  EXPECT_TRUE(box.minPoint().isEqualTo(P(5000, 0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(P(5020, 8, 0), OdGeTol(1e-9)));
  {
    YlRcFormworkCut2dPtr same = openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite);
    same->setCoordSys(P::kOrigin, Vec::kXAxis, Vec::kYAxis, Vec::kZAxis);
    same->setScale(1.0);
    same->destroyObjArray();
  }
  box = extentsOf(v.image);
  const OdGeExtents3d own = extentsOf(v.element.cut);
  EXPECT_TRUE(box.minPoint().isEqualTo(own.minPoint(), OdGeTol(1e-9)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(own.maxPoint(), OdGeTol(1e-9)));
  openAs<YlRcFormworkCut>(v.element.cut, OdDb::kForWrite)->setColorIndex(3, true);
  const std::vector<OdGiRecord> records = drawn(openAs<YlRcFormworkCut2d>(v.image).get(), db);
  ASSERT_FALSE(records.empty());
  for (const OdGiRecord& r : records) {
    EXPECT_EQ(r.traits.color, 3);
    EXPECT_EQ(r.traits.selectionMarker, 1);
  }

  // Graphics collected for a proxy, as drawn for it and as the save writes them: the outline on screen,
  // in its colour, over the same extents.
  OdGiRecorder proxy;
  proxy.setDatabase(db);
  proxy.setRegenType(kOdGiSaveWorldDrawForProxy);
  proxy.draw(openAs<YlRcFormworkCut2d>(v.image).get());
  ASSERT_EQ(proxy.records().size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(proxy.records()[i].traits.color, 3);
    EXPECT_EQ(proxy.records()[i].points, records[i].points);
  }
  OdGiProxyGraphicsWriter writer(db);
  EXPECT_FALSE(writer.write(openAs<YlRcFormworkCut2d>(v.image).get()).empty());

  YlRcFormworkCutPtr bare = YlRcFormworkCut::createObject();
  YlRcFormworkCut2dPtr empty(new YlRcFormworkCut2d(appendToModelSpace(db, bare.get()), 1.0), kOdRxObjAttach);
  empty->setCoordSys(P(7, 8, 9), Vec::kXAxis, Vec::kYAxis, Vec::kZAxis);
  OdGeExtents3d none;
  ASSERT_EQ(empty->getGeomExtents(none), eOk);
  EXPECT_EQ(none.minPoint(), P(7, 8, 9));
  EXPECT_EQ(none.maxPoint(), P(7, 8, 9));
}

// The picture in a drawing measures its cut as the cut stands, also before it is drawn again: a cut view
// frames itself around these extents when it draws, and an undo restores the cut first.
TEST_F(FormworkImage, ThePictureMeasuresTheCutAsItStands) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  ASSERT_FALSE(drawn(openAs<YlRcFormworkCut2d>(v.image).get(), db).empty());
  EXPECT_TRUE(extentsOf(v.image).maxPoint().isEqualTo(P(5020, 8, 0), OdGeTol(1e-9)));
  {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(v.element.cut, OdDb::kForWrite);
    YlShPolyline* outline = YlShPolyline::cast((*cut.get())[0u]);
    ASSERT_NE(outline, nullptr);
    OdGeDoubleArray bulges;
    bulges.resize(4, 0.0);
    outline->set(OdGePoint3dArray({P(0, 0, 0), P(2000, 0, 0), P(2000, 400, 0), P(0, 400, 0)}), bulges, Vec::kZAxis,
                 true);
  }
  const OdGeExtents3d box = extentsOf(v.image);
  EXPECT_TRUE(box.minPoint().isEqualTo(P(5000, 0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(P(5040, 8, 0), OdGeTol(1e-9)));
}

// The scale keeps the scale vector's direction; make2dCuts refuses lists of different lengths; a shape
// index outside the picture gives none; a 2D cut is never written out to another drawing alone.
TEST_F(FormworkImage, ScaleCreationAndShapesByIndex) {
  const struct {
    double start, scale, result;
  } rows[] = {{3.0, 0.5, 0.5}, {0.0, 0.5, 0.0}, {-2.0, 4.0, 4.0}};
  for (const auto& r : rows) {
    YlRcFormworkCut2dPtr c(new YlRcFormworkCut2d(OdDbObjectId(), r.start), kOdRxObjAttach);
    c->setScale(r.scale);
    EXPECT_DOUBLE_EQ(c->getScale(), r.result);
  }

  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  OdArray<OdDbObjectId> cuts;
  for (int i = 0; i < 3; ++i) cuts.append(v.element.cut);
  OdGePoint3dArray points;
  points.append(P(1, 0, 0));
  points.append(P(2, 0, 0));
  OdArray<OdDbEntity*> made;
  EXPECT_EQ(YlRcFormworkCut2d::make2dCuts(cuts, points, Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, 0.1, made), 5);
  EXPECT_TRUE(made.isEmpty());
  cuts.removeLast();
  ASSERT_EQ(YlRcFormworkCut2d::make2dCuts(cuts, points, Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, 0.1, made), 0);
  ASSERT_EQ(made.size(), 2u);
  for (unsigned i = 0; i < made.size(); ++i) {
    YlRcFormworkCut2dPtr c(YlRcFormworkCut2d::cast(made[i]).get());
    made[i]->release();
    ASSERT_FALSE(c.isNull());
    EXPECT_TRUE(c->objectId().isNull());
    EXPECT_EQ(c->get3dCut(), v.element.cut);
    EXPECT_DOUBLE_EQ(c->getScale(), 0.1);
    EXPECT_EQ(imageOrigin(v.image), P(5000, 0, 0));
    P o;
    Vec x, y, z;
    c->getCoordSys(o, x, y, z);
    EXPECT_EQ(o, points[i]);
  }

  YlRcFormworkCut2dPtr image = openAs<YlRcFormworkCut2d>(v.image);
  extentsOf(v.image);
  EXPECT_NE(image->getYlShEntity(0), nullptr);
  EXPECT_EQ(image->getYlShEntity(1), nullptr);
  EXPECT_EQ(image->getYlShEntity(~0u), nullptr);
  OdDbIdMapping map(OdDb::kDcWblock);
  EXPECT_TRUE(image->wblockClone(map, scratch.get()->getModelSpaceId().safeOpenObject(), true).isNull());
  ovhost::clearOutput();
  image->list();
  const std::u16string out = ovhost::output();
  EXPECT_NE(out.find(u"----------------------------- YlRcFormworkCut2d -----------------------------"), std::u16string::npos);
  EXPECT_NE(out.find(u"YlRcFormworkCut ---"), std::u16string::npos);
}

// ---- edits, links and picks

// Scaled by 2 a 2D cut's scale doubles and its axes stay unit length.
TEST_F(FormworkImage, ScalingCarriesTheScale) {
  YlRcFormworkCut2dPtr c(new YlRcFormworkCut2d(OdDbObjectId(), 0.02), kOdRxObjAttach);
  ASSERT_EQ(c->transformBy(OdGeMatrix3d::scaling(2.0, P(1, 1, 0))), eOk);
  EXPECT_DOUBLE_EQ(c->getScale(), 0.04);
  P o;
  Vec x, y, z;
  c->getCoordSys(o, x, y, z);
  EXPECT_EQ(o, P(-1, -1, 0));
  EXPECT_DOUBLE_EQ(x.length(), 1.0);
  EXPECT_DOUBLE_EQ(z.length(), 1.0);
}

// Moved alone, a 2D cut moves its view (in the view's plane); moved together with its view, the view
// moves once, and so does a second 2D cut of the view when the first is moved alone.
TEST_F(FormworkImage, TheViewFollowsItsTwoDCutOnce) {
  const Vec d(10, 0, 5);
  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  const OdDbObjectId second = v.addImage(scratch.get(), Vec::kXAxis, Vec::kYAxis);
  selectAsPickfirst({});
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(d));
  EXPECT_EQ(viewOrigin(v.view), P(5010, 0, 0));
  EXPECT_EQ(imageOrigin(v.image), P(5010, 0, 5));
  EXPECT_EQ(imageOrigin(second), P(5010, 0, 0));

  selectAsPickfirst({v.view, v.image, second});
  for (const OdDbObjectId& id : {v.view, v.image, second})
    OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(Vec(0, 100, 0)));
  selectAsPickfirst({});
  EXPECT_EQ(viewOrigin(v.view), P(5010, 100, 0));
  EXPECT_EQ(imageOrigin(v.image), P(5010, 100, 5));
  EXPECT_EQ(imageOrigin(second), P(5010, 100, 0));
}

// A grip moved by d on a 2D cut of scale 0.02 moves the cut's point by d / 0.02 along the cut's axis that
// is shown along d; a grip of the picture outside a drawing moves the picture only.
TEST_F(FormworkImage, GripsMoveTheCutsPointsByTheOffsetOverTheScale) {
  const struct {
    const char* what;
    Vec x, y;
    P picked;
    Vec d;
  } rows[] = {
      {"shown as it is", Vec::kXAxis, Vec::kYAxis, {5000, 0, 0}, {0.2, 0, 0}},
      {"turned a quarter", Vec::kYAxis, -Vec::kXAxis, {5000, 0, 0}, {0, 0.2, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    ImageInView v(scratch.get(), r.x, r.y);
    extentsOf(v.image);
    const int grip = gripAt(v.image, r.picked);
    ASSERT_GE(grip, 0);
    ASSERT_EQ(openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveGripPointsAt(OdIntArray{grip}, r.d), eOk);
    EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(10, 0, 0), OdGeTol(1e-9)))
        << vertex(v.element.cut, 0).x << "," << vertex(v.element.cut, 0).y;
    EXPECT_TRUE(vertex(v.element.cut, 1).isEqualTo(P(1000, 0, 0)));
  }
  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  {
    // A picture of no size maps no offset back onto the cut.
    extentsOf(v.image);
    const int grip = gripAt(v.image, P(5000, 0, 0));
    YlRcFormworkCut2dPtr flat = openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite);
    flat->setScale(0.0);
    ASSERT_EQ(flat->moveGripPointsAt(OdIntArray{grip}, Vec(0.2, 0, 0)), eOk);
    EXPECT_EQ(vertex(v.element.cut, 0), P(0, 0, 0));
    flat->setScale(0.02);
  }
  YlRcFormworkCut2dPtr copy = YlRcFormworkCut2d::createObject();
  {
    OdDbMemoryFilerPtr filer = strictFiler(scratch.get());
    filer->setFilerType(OdDb::kCopyFiler);
    extentsOf(v.image);
    openAs<YlRcFormworkCut2d>(v.image)->dwgOutFields(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  }
  OdGePoint3dArray grips;
  copy->getGripPoints(grips);
  ASSERT_EQ(copy->moveGripPointsAt(OdIntArray{0}, Vec(0, 0.5, 0)), eOk);
  EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(0, 0, 0)));
  OdGePoint3dArray moved;
  copy->getGripPoints(moved);
  EXPECT_TRUE(moved[0].isEqualTo(grips[0] + Vec(0, 0.5, 0)));
}

// A stretch reaches the cut once per 2D cut until the list is emptied, and not at all while whole
// elements are selected.
TEST_F(FormworkImage, AStretchReachesTheCutOnce) {
  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  YlRcFormworkCut2d::clearStretched();
  selectAsPickfirst({});
  extentsOf(v.image);  // measured, the picture is made
  const int first = stretchPointAt(v.image, P(5000, 0, 0));
  ASSERT_GE(first, 0);
  const Vec d(0.2, 0, 0);
  for (int i = 0; i < 2; ++i)
    openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d);
  EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(10, 0, 0), OdGeTol(1e-9)));
  YlRcFormworkCut2d::clearStretched();
  selectAsPickfirst({v.element.id});
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d);
  EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(10, 0, 0), OdGeTol(1e-9)));
  selectAsPickfirst({});
  YlRcFormworkCut2d::clearStretched();
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d);
  EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(20, 0, 0), OdGeTol(1e-9)));
  YlRcFormworkCut2d::clearStretched();
}

// Erasing the view erases its 2D cuts, an undo brings both back, listed; a 2D cut erased alone leaves
// the view's list; under EXPLODE the view leaves plain outlines and its 2D cuts stay.
TEST_F(FormworkImage, ErasedWithTheView) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  db->startUndoRecord();
  openAs<YlRcCutView>(v.view, OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(v.image.isErased());
  db->undo();
  EXPECT_FALSE(v.view.isErased());
  EXPECT_FALSE(v.image.isErased());
  db->startUndoRecord();
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->erase(true);
  openAs<YlRcCutView>(v.view, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(Vec(1, 0, 0)));
  EXPECT_EQ(imageOrigin(v.image), P(5000, 0, 0));  // no longer the view's
  db->undo();
  EXPECT_FALSE(v.image.isErased());
  openAs<YlRcCutView>(v.view, OdDb::kForWrite)->transformBy(OdGeMatrix3d::translation(Vec(1, 0, 0)));
  EXPECT_EQ(imageOrigin(v.image), P(5001, 0, 0));

  extentsOf(v.image);
  ASSERT_TRUE(runAs(u"EXPLODE", [&] { openAs<YlRcCutView>(v.view, OdDb::kForWrite)->erase(true); }));
  EXPECT_TRUE(v.view.isErased());
  EXPECT_FALSE(v.image.isErased());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  unsigned plain = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
    if (!entity->isKindOf(YlTzEntity::desc())) ++plain;
  }
  EXPECT_GT(plain, 0u);
}

// Copied without its view, a 2D cut takes a copy of the view along, whose content stays at the copy's
// first move; the copy's own first move is not passed on; the element lists the view's copy.
TEST_F(FormworkImage, ACopyTakesItsViewAlong) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  selectAsPickfirst({v.image});
  OdDbIdMapping map(OdDb::kDcCopy);
  OdDbObjectIdArray ids;
  ids.append(v.image);
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  selectAsPickfirst({});
  OdDbIdPair imagePair(v.image), viewPair(v.view);
  ASSERT_TRUE(map.compute(imagePair) && map.compute(viewPair));
  EXPECT_EQ(openAs<YlRcFormworkCut2d>(imagePair.value())->getCutViewId(), viewPair.value());
  OdArray<OdDbObjectId> views;
  openAs<YlRcFormwork>(v.element.id)->getCutViews(views);
  EXPECT_EQ(views.size(), 2u);
  const OdGeMatrix3d up = OdGeMatrix3d::translation(Vec(0, 500, 0));
  openAs<YlRcFormworkCut2d>(imagePair.value(), OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(viewOrigin(viewPair.value()), P(5000, 0, 0));
  EXPECT_EQ(viewOrigin(v.view), P(5000, 0, 0));
  openAs<YlRcCutView>(viewPair.value(), OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(viewOrigin(viewPair.value()), P(5000, 500, 0));
  EXPECT_EQ(imageOrigin(imagePair.value()), P(5000, 500, 0));
  // From now on they move together.
  openAs<YlRcFormworkCut2d>(imagePair.value(), OdDb::kForWrite)->transformBy(up);
  EXPECT_EQ(viewOrigin(viewPair.value()), P(5000, 1000, 0));
}

// Exploded, the picture gives plain visible entities; snaps and intersections go through the markers of
// the last drawing.
TEST_F(FormworkImage, ExplodeSnapsAndIntersections) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  ImageInView v(db);
  YlRcFormworkCut2dPtr image = openAs<YlRcFormworkCut2d>(v.image);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(image->explode(pieces), eOk);
  EXPECT_TRUE(pieces.isEmpty());  // never drawn: no picture
  drawn(image.get(), db);
  ASSERT_EQ(image->explode(pieces), eOk);
  ASSERT_FALSE(pieces.isEmpty());
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntityPtr entity = OdDbEntity::cast(piece);
    ASSERT_FALSE(entity.isNull());
    EXPECT_FALSE(entity->isKindOf(YlShEntity::desc()));
    EXPECT_EQ(entity->visibility(), OdDb::kVisible);
  }
  OdDbLinePtr across = OdDbLine::createObject();
  across->setStartPoint(P(5010, -5, 0));
  across->setEndPoint(P(5010, 15, 0));
  const struct {
    OdGsMarker marker;
    unsigned points;
  } rows[] = {{0, 2}, {1, 2}};
  for (const auto& r : rows) {
    OdGePoint3dArray points;
    EXPECT_EQ(image->intersectWith(across.get(), OdDb::kOnBothOperands, points, r.marker, 0), eOk);
    EXPECT_EQ(points.size(), r.points) << r.marker;
  }
  OdGePoint3dArray snaps;
  OdIntArray geomIds;
  image->getOsnapPoints(OdDb::kOsModeEnd, 1, P(5000.1, 0.1, 0), P(), OdGeMatrix3d::kIdentity, snaps, geomIds);
  ASSERT_FALSE(snaps.isEmpty());
  snaps.clear();
  image->getOsnapPoints(OdDb::kOsModeEnd, 0, P(5000.1, 0.1, 0), P(), OdGeMatrix3d::kIdentity, snaps, geomIds);
  EXPECT_TRUE(snaps.isEmpty());
}

// Properties with sub-entities reach the cut and its shapes; without, the 2D cut alone.
TEST_F(FormworkImage, PropertiesReachTheCut) {
  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->setColorIndex(4, false);
  EXPECT_EQ(openAs<YlRcFormworkCut>(v.element.cut)->colorIndex(), 256);
  openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->setColorIndex(5, true);
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(v.element.cut);
  EXPECT_EQ(cut->colorIndex(), 5);
  EXPECT_EQ((*cut.get())[0u]->grColorIndex(), 5);
  EXPECT_EQ(openAs<YlRcFormworkCut2d>(v.image)->colorIndex(), 5);
}

// Unforced, the view already looking along the 2D cut's Z axis stays and only the UCS is set; forced,
// the view turns to the picture.
TEST_F(FormworkImage, SetViewUnforcedOnlySetsTheUcs) {
  ScratchDrawing scratch;
  ImageInView v(scratch.get(), Vec::kYAxis, -Vec::kXAxis);
  YlRcFormworkCut2dPtr image = openAs<YlRcFormworkCut2d>(v.image);
  image->setView(true);
  const ovhost::ViewState forced = ovhost::currentViewState();
  EXPECT_TRUE(forced.direction.isCodirectionalTo(Vec::kZAxis));
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  image->setView(false);
  EXPECT_EQ(ovhost::currentViewState().count, forced.count);
  OdGeMatrix3d ucs;
  ASSERT_TRUE(ovedGetCurrentUCS(ucs));
  EXPECT_TRUE(P(0, 0, 0).transformBy(ucs).isEqualTo(P(5000, 0, 0)));
  EXPECT_TRUE(Vec(1, 0, 0).transformBy(ucs).isEqualTo(Vec::kYAxis));
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

// The list of 2D cuts a stretch reached is the running command's: the editor reactor empties it at each
// command's end, so the next command's stretch reaches the cut again, once.
TEST_F(FormworkImage, EveryCommandsStretchReachesTheCutOnce) {
  ScratchDrawing scratch;
  ImageInView v(scratch.get());
  YlRcFormworkCut2d::clearStretched();
  selectAsPickfirst({});
  extentsOf(v.image);
  const int first = stretchPointAt(v.image, P(5000, 0, 0));
  ASSERT_GE(first, 0);
  const Vec d(0.2, 0, 0);
  for (int command = 1; command <= 2; ++command) {
    ASSERT_TRUE(runAs(u"STRETCH", [&] {
      for (int i = 0; i < 2; ++i)
        openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d);
    }));
    EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(10.0 * command, 0, 0), OdGeTol(1e-9))) << command;
  }
  // A command that fails or is cancelled ends the stretch as well.
  ASSERT_FALSE(runAs(u"STRETCH", [&] {
    openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d);
    throw OdError(eInvalidInput);
  }));
  runAs(u"STRETCH", [&] { openAs<YlRcFormworkCut2d>(v.image, OdDb::kForWrite)->moveStretchPointsAt(OdIntArray{first}, d); });
  EXPECT_TRUE(vertex(v.element.cut, 0).isEqualTo(P(40, 0, 0), OdGeTol(1e-9)));
}

// A matrix given to an element, its cut or the cut's picture in a view: what keeps every shape is taken and
// leaves the frames perpendicular; an unequal scaling or a shear is refused with eNotApplicable and none of
// the four records changes. The picture lies turned in its view.
TEST_F(FormworkImage, TakesWhatKeepsShapesAndRefusesUnequalScalesAndShears) {
  const Vec x = Vec(3, 4, 0).normal(), y = Vec(-4, 3, 0).normal();
  for (const char* kind : {"element", "cut", "picture"})
    for (const ShapeMatrix& c : shapeMatrices()) {
      SCOPED_TRACE(std::string(kind) + ", " + c.name);
      ScratchDrawing scratch;
      ImageInView v(scratch.get(), x, y);
      const OdDbObjectId target = kind == std::string("element") ? v.element.id
                                  : kind == std::string("cut")   ? v.element.cut
                                                                 : v.image;
      const OdDbObjectId all[] = {v.element.id, v.element.cut, v.view, v.image};
      std::vector<std::vector<OdUInt8>> before;
      for (const OdDbObjectId& id : all) before.push_back(filedRecord(id.safeOpenObject().get()));
      EXPECT_EQ(openAs<OdDbEntity>(target, OdDb::kForWrite)->transformBy(c.m), c.keepsShapes ? eOk : eNotApplicable);
      if (!c.keepsShapes) {
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(filedRecord(all[i].safeOpenObject().get()), before[i]) << i;
        continue;
      }
      P o;
      Vec a, b, n;
      openAs<YlRcFormworkCut>(v.element.cut)->getCoordSystem(o, a, b, n);
      EXPECT_NEAR(a.dotProduct(b), 0.0, 1e-12);
      EXPECT_NEAR(a.dotProduct(n), 0.0, 1e-12);
      openAs<YlRcFormworkCut2d>(v.image)->getCoordSys(o, a, b, n);
      EXPECT_NEAR(a.dotProduct(b), 0.0, 1e-12);
    }
}
