// The explode collector: the entities each primitive becomes, the traits they carry, the text styles it
// finds or makes, and a bar description exploded through it.
#include <gtest/gtest.h>

#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "TZExplodeDraw.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "description_module.h"
#include "win/text.h"

namespace {

// Draws primitives through a collector and checks the database entities it appends to a shared
// array, then does the same for a whole bar description. Traits are set before the geometry call,
// since a primitive takes those in force when it is drawn. Results pile up in the array, so a
// second primitive in the same test is found at the next index unless the array is cleared. The
// text style tests also call the style functions directly, and the last test explodes into an
// array of its own.
class Explode : public ::testing::Test {
protected:
  // gtest runs this once, before the suite's first test, so the tests share one load of the
  // module.
  static void SetUpTestSuite() {
    loadDescriptionModule();
  }
  // Gives null both for an index past the end and for an entity of another class, so one null
  // check covers both. The raw pointer outlives the temporary smart pointer because the array
  // still holds a reference; it must not be used after the array is cleared.
  template <class T>
  T* at(unsigned i) {
    return i < out.length() ? T::cast(out[i].get()).get() : nullptr;
  }
  ScratchDrawing drawing;
  // Must be declared before the collector, which is bound to it on construction. Members are
  // destroyed in reverse order, so the collector goes first, then the entities, then the drawing.
  OdRxObjectPtrArray out;
  TZExplodeDraw collector{out};
};

// The first three points lie on the x axis, so segments 0-1 and 1-2 merge into one line from
// (0,0,0) to (2,0,0); the turn at (2,0,0) starts the second line.
TEST_F(Explode, StraightRunsBecomeOneLine) {
  const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  collector.geometry().polyline(4, pts);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_TRUE(at<OdDbLine>(0)->startPoint().isEqualTo(pts[0]));
  EXPECT_TRUE(at<OdDbLine>(0)->endPoint().isEqualTo(pts[2]));
  EXPECT_TRUE(at<OdDbLine>(1)->startPoint().isEqualTo(pts[2]));
  EXPECT_TRUE(at<OdDbLine>(1)->endPoint().isEqualTo(pts[3]));
  // A single point has no segment: nothing is added and the count stays at 2.
  collector.geometry().polyline(1, pts);
  EXPECT_EQ(out.length(), 2u);
}

// A solid draws its corners 0, 1, 3, 2: drawn again, an exploded polygon shows the points it was given.
TEST_F(Explode, PolygonsBecomeSolidsThatDrawTheSameOutline) {
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Four corners give a solid whether filled or not; three give a solid only when filled, and
  // otherwise separate lines.
  const struct {
    int count;
    OdGiFillType fill;
    size_t solidPoints;  // 0: lines
  } rows[] = {{4, kOdGiFillNever, 4}, {4, kOdGiFillAlways, 4}, {3, kOdGiFillAlways, 3}, {3, kOdGiFillNever, 0}};
  for (const auto& row : rows) {
    // The label of a failing row is the corner count in the tens plus the fill type's value.
    SCOPED_TRACE(row.count * 10 + row.fill);
    // Empties the array so that each row finds its entities from index 0.
    out.clear();
    collector.subEntityTraits().setFillType(row.fill);
    collector.geometry().polygon(row.count, square);
    if (row.solidPoints == 0) {
      // No closing edge.
      ASSERT_EQ(out.length(), 2u);
      // The last line ends at (1,1,0); the edge back to (0,0,0) is left out.
      EXPECT_TRUE(at<OdDbLine>(1)->endPoint().isEqualTo(square[2]));
      continue;
    }
    ASSERT_EQ(out.length(), 1u);
    ASSERT_NE(at<OdDbSolid>(0), nullptr);
    // Drawing the solid back undoes its corner order: for the square it has to hold (0,1,0) before
    // (1,1,0) for the outline to come out as given. The recorded points can then be compared index
    // by index.
    OdGiRecorder recorder;
    recorder.draw(at<OdDbSolid>(0));
    ASSERT_EQ(recorder.records().size(), 1u);
    const std::vector<OdGePoint3d>& drawn = recorder.records()[0].points;
    ASSERT_EQ(drawn.size(), row.solidPoints);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i].isEqualTo(square[i])) << i;
  }
}

// A filled disc of radius 2 becomes a closed two-vertex polyline along radius 1 with width 2: the
// band reaches 1 to either side, from the centre out to radius 2.
TEST_F(Explode, FilledCircleIsAWideRing) {
  collector.subEntityTraits().setFillType(kOdGiFillAlways);
  collector.geometry().circle(OdGePoint3d(5, 5, 1), 2.0, OdGeVector3d::kZAxis);
  OdDbPolyline* ring = at<OdDbPolyline>(0);
  ASSERT_NE(ring, nullptr);
  ASSERT_EQ(ring->numVerts(), 2u);
  EXPECT_TRUE(ring->isClosed());
  EXPECT_DOUBLE_EQ(ring->getConstantWidth(), 2.0);
  // The polyline's vertices are 2D, so the centre's z of 1 is kept as the elevation.
  EXPECT_DOUBLE_EQ(ring->elevation(), 1.0);
  OdGePoint2d a, b;
  ring->getPointAt(0, a);
  ring->getPointAt(1, b);
  EXPECT_DOUBLE_EQ(a.distanceTo(b), 2.0);
  // Only the midpoint is checked, so the vertices may lie in any direction from the centre.
  EXPECT_TRUE(OdGePoint2d(5, 5).isEqualTo(a + (b - a) / 2.0));
  // A bulge is the tangent of a quarter of the arc's angle: 1 means 180 degrees, and two such arcs
  // close the circle.
  EXPECT_DOUBLE_EQ(ring->getBulgeAt(0), 1.0);
  EXPECT_DOUBLE_EQ(ring->getBulgeAt(1), 1.0);
  // Unfilled, the same circle stays a plain circle, appended after the ring at index 1.
  collector.subEntityTraits().setFillType(kOdGiFillNever);
  collector.geometry().circle(OdGePoint3d(5, 5, 1), 2.0, OdGeVector3d::kZAxis);
  ASSERT_NE(at<OdDbCircle>(1), nullptr);
  EXPECT_DOUBLE_EQ(at<OdDbCircle>(1)->radius(), 2.0);
}

TEST_F(Explode, EntitiesCarryTheTraits) {
  OdDbDatabase* db = drawing.get();
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"MARKS");
  const OdDbObjectId layerId = layers->add(layer.get());
  // Closes the table, open for write until here, before anything else uses the layer.
  layers.release();
  OdDbSymbolTablePtr lineTypes = db->getLinetypeTableId().safeOpenObject();
  const OdDbObjectId lineType = lineTypes->getAt(u"Continuous");
  lineTypes.release();
  ASSERT_FALSE(lineType.isNull());
  OdGiSubEntityTraits& traits = collector.subEntityTraits();
  traits.setColor(1);
  traits.setLayer(layerId);
  traits.setLineType(lineType);
  traits.setLineTypeScale(2.5);
  traits.setLineWeight(OdDb::kLnWt050);
  const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
  collector.geometry().polyline(2, pts);
  OdDbLine* line = at<OdDbLine>(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colorIndex(), 1);
  EXPECT_EQ(line->layerId(), layerId);
  EXPECT_EQ(line->linetypeId(), lineType);
  EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.5);
  // The weight set in the traits does not reach the line, which stays by layer.
  EXPECT_EQ(line->lineWeight(), OdDb::kLnWtByLayer);

  // A true colour is kept by its index; the true colour asked back is the by-colour default.
  traits.setTrueColor(OdCmEntityColor(OdCmEntityColor::kByACI));
  OdCmEntityColor five;
  five.setColorIndex(5);
  traits.setTrueColor(five);
  // Setting a true colour with index 5 replaces the plain colour 1 set earlier.
  EXPECT_EQ(traits.color(), 5);
  EXPECT_EQ(traits.trueColor().colorMethod(), OdCmEntityColor::kByColor);
  // Material and mapper are kept, a null mapper clears it.
  EXPECT_EQ(traits.mapper(), nullptr);
  OdGiMapper mapper;
  mapper.setProjection(OdGiMapper::kSphere);
  traits.setMapper(&mapper);
  ASSERT_NE(traits.mapper(), nullptr);
  EXPECT_EQ(traits.mapper()->projection(), OdGiMapper::kSphere);
  traits.setMapper(nullptr);
  EXPECT_EQ(traits.mapper(), nullptr);
  // The id is handed back unchanged whatever class its object has; here it is a layer's.
  traits.setMaterial(layerId);
  EXPECT_EQ(traits.material(), static_cast<OdDbStub*>(layerId));
}

TEST_F(Explode, TextStylesAreFoundOrMade) {
  OdGiTextStyle style;
  style.setStyleName(u"DESC");
  style.setFileName(u"isocp.shx");
  style.setTextSize(2.5);
  style.setXScale(0.8);
  const OdGeVector3d dir(0, 1, 0);
  // The direction (0,1,0) about the z axis becomes a rotation of 90 degrees. The text's height and
  // width factor come from the style's size and x scale, and the %%c code is kept in the string
  // unexpanded.
  collector.geometry().text(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, dir, u"12%%c12 150", -1, false, &style);
  OdDbText* text = at<OdDbText>(0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textString(), OdString(u"12%%c12 150"));
  EXPECT_DOUBLE_EQ(text->height(), 2.5);
  EXPECT_DOUBLE_EQ(text->widthFactor(), 0.8);
  EXPECT_NEAR(text->rotation(), OdaPI2, 1e-12);
  OdDbObjectId made;
  {
    // Opened in a scope of its own so that the record is closed before the style is looked up
    // again.
    OdDbTextStyleTableRecordPtr record = text->textStyle().safeOpenObject();
    EXPECT_EQ(record->getName(), OdString(u"DESC"));
    EXPECT_DOUBLE_EQ(record->textSize(), 2.5);
    EXPECT_DOUBLE_EQ(record->xScale(), 0.8);
    made = record->objectId();
  }
  // A record of that name is taken as it is: texts already in it keep their look.
  style.setTextSize(7.0);
  style.setXScale(2.0);
  OdDbObjectId again;
  // The style now asks for size 7 and scale 2, but the lookup goes by the name DESC, so the same
  // id comes back.
  FindOrCreateTextStyle(style, again);
  EXPECT_EQ(again, made);
  OdDbTextStyleTableRecordPtr record = again.safeOpenObject();
  EXPECT_DOUBLE_EQ(record->textSize(), 2.5);
  EXPECT_DOUBLE_EQ(record->xScale(), 0.8);
}

// The record a scheme's exploded text takes: the style's name, or its big-font file name when it has
// none; a record of that name is taken as it is, a new one takes the style's look.
TEST_F(Explode, TextStyleRecordOfAGiStyle) {
  OdGiTextStyle named;
  named.setStyleName(u"SCHEME");
  named.setTextSize(3.0);
  named.setXScale(0.7);
  named.setObliquingAngle(0.2);
  OdDbObjectId made;
  DbTextStyleFromGiTextStyle(named, made);
  ASSERT_FALSE(made.isNull());
  {
    OdDbTextStyleTableRecordPtr record = made.safeOpenObject();
    EXPECT_EQ(record->getName(), OdString(u"SCHEME"));
    // The style was given no file name, and the new record's file name comes out as the style's
    // name.
    EXPECT_EQ(record->fileName(), OdString(u"SCHEME"));
    EXPECT_DOUBLE_EQ(record->textSize(), 3.0);
    EXPECT_DOUBLE_EQ(record->xScale(), 0.7);
    EXPECT_DOUBLE_EQ(record->obliquingAngle(), 0.2);
  }
  // Asking again with size 9 under the same name returns the first record, still at 3.0.
  named.setTextSize(9.0);
  OdDbObjectId again;
  DbTextStyleFromGiTextStyle(named, again);
  EXPECT_EQ(again, made);
  EXPECT_DOUBLE_EQ(OdDbTextStyleTableRecord::cast(again.openObject())->textSize(), 3.0);
  OdGiTextStyle unnamed;
  unnamed.setFileName(u"plain.shx");
  // With both file names set and no style name, the record is named after the big font, not after
  // plain.shx.
  unnamed.setBigFontFileName(u"big.shx");
  OdDbObjectId byBigFont;
  DbTextStyleFromGiTextStyle(unnamed, byBigFont);
  ASSERT_FALSE(byBigFont.isNull());
  EXPECT_EQ(OdDbTextStyleTableRecord::cast(byBigFont.openObject())->getName(), OdString(u"big.shx"));
  // Nothing to name a record by (the kit's default style): both give the drawing's standard style.
  const OdGiTextStyle nameless;
  // Neither function is passed a drawing; the ids expected below show that both work in the
  // fixture's.
  OdDbObjectId standard, found;
  DbTextStyleFromGiTextStyle(nameless, standard);
  FindOrCreateTextStyle(nameless, found);
  EXPECT_EQ(standard, drawing.get()->getTextStyleStandardId());
  EXPECT_EQ(found, drawing.get()->getTextStyleStandardId());
}

TEST_F(Explode, BarDescriptionExplodesOnItsOwnLayer) {
  OdDbDatabase* db = drawing.get();
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"DESC");
  layer->setColorIndex(3);
  const OdDbObjectId layerId = layers->add(layer.get());
  layers.release();
  // Attaching takes over the reference that new created without adding another, so the smart
  // pointer frees the description at the end. It is never appended to the drawing: explode works
  // on it as it is.
  YlShBarDescriptionPtr d(
      new YlShBarDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", nullptr, true),
      kOdRxObjAttach);
  // Only the first of the four layers is given, yet every piece is expected on it.
  d->setLayers(layerId, OdDbObjectId(), OdDbObjectId(), OdDbObjectId());
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  // Bubble, inner text, outer text and the leader.
  ASSERT_GE(pieces.length(), 4u);
  // The order of the pieces is part of the check, not only their classes.
  EXPECT_FALSE(OdDbCircle::cast(pieces[0].get()).isNull());
  EXPECT_FALSE(OdDbText::cast(pieces[1].get()).isNull());
  EXPECT_FALSE(OdDbText::cast(pieces[2].get()).isNull());
  EXPECT_FALSE(OdDbLine::cast(pieces[3].get()).isNull());
  for (unsigned i = 0; i < pieces.length(); ++i) {
    const OdDbEntity* piece = OdDbEntity::cast(pieces[i].get()).get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->layerId(), layerId) << i;
    // Colour 3 was set on the layer alone, so each piece must carry the layer's colour as its own
    // index instead of a by-layer one.
    EXPECT_EQ(piece->colorIndex(), 3) << i;
  }
}

}  // namespace
