// The bar description on the kit's recorder: markers, colours by layer, the suppressed outer part, the
// turned box, the node limit; its grips and what moving them changes.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "GiRecorder.h"
#include "OvDrag.h"
#include "OvEd.h"
#include "HostScript.h"
#include "RxObjectImpl.h"
#include "TZDataStore.h"
#include "TZExplodeDraw.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlShBarRowDimension.h"
#include "RxDynamicLinker.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "description_module.h"
#include "win/text.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

class Drawn : public YlShBarDescription {
public:
  using YlShBarDescription::YlShBarDescription;
  void setBubble(double radius, double halfBox = 0.0) {
    m_radius = radius;
    m_halfBoxWidth = halfBox;
    m_fixedSize = true;
    m_boxWidthAlongText = false;
  }
  void setDirection(double degrees) {
    m_textDirection = OdGeVector3d::kXAxis;
    m_textDirection.rotateBy(degrees * kDeg, OdGeVector3d::kZAxis);
  }
  double halfBox() const { return m_halfBoxWidth; }
};
typedef OdSmartPtr<Drawn> DrawnPtr;

OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, OdInt16 colour) {
  OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColorIndex(colour);
  return table->add(layer.get());
}

class DescriptionModule : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    loadDescriptionModule();
  }
  // A circle of radius 2 at the origin with "&I" inside, "A" and "B" beside it and one leader from
  // (10, -10).
  static DrawnPtr make(bool circular = true) {
    DrawnPtr d(new Drawn(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", u"B", circular),
               kOdRxObjAttach);
    d->setBubble(2.0, 3.0);
    d->setDirection(0.0);
    return d;
  }
  static std::vector<OdGiRecord> draw(const YlShBarDescription* d) {
    OdGiRecorder recorder;
    recorder.draw(d);
    return recorder.records();
  }
};

class BarDraw : public DescriptionModule {
protected:
  ScratchDrawing drawing;
};

// In the host's own drawing.
class BarDrawHost : public DescriptionModule {};

TEST_F(BarDraw, MarkersAndColoursByLayer) {
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId own = addLayer(db, u"OWN", 1), lines = addLayer(db, u"LINES", 2),
                     inner = addLayer(db, u"INNER", 3), outer = addLayer(db, u"OUTER", 4);
  struct Row {
    bool withLayers;
    OdUInt16 bubble, innerText, outerText, line;
  } rows[] = {{true, 1, 3, 4, 2}, {false, 1, 1, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.withLayers);
    DrawnPtr d = make();
    d->setAttachLineExists(true);
    // Null layers take the colour of the layer on the traits: the own one.
    if (row.withLayers) d->setLayers(own, lines, inner, outer);
    else d->setLayers(own, OdDbObjectId(), OdDbObjectId(), OdDbObjectId());
    const std::vector<OdGiRecord> r = draw(d.get());
    ASSERT_GE(r.size(), 6u);
    const struct {
      OdGiRecord::Kind kind;
      OdGsMarker marker;
      OdUInt16 colour;
    } expected[] = {{OdGiRecord::kCircle, 1, row.bubble},    {OdGiRecord::kText, 2, row.innerText},
                    {OdGiRecord::kText, 3, row.outerText},   {OdGiRecord::kText, 4, row.outerText},
                    {OdGiRecord::kPolyline, 5, row.line},    {OdGiRecord::kPolyline, 6, row.line}};
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(r[i].kind, expected[i].kind) << i;
      EXPECT_EQ(r[i].traits.selectionMarker, expected[i].marker) << i;
      EXPECT_EQ(r[i].traits.color, expected[i].colour) << i;
      EXPECT_EQ(r[i].traits.layer, static_cast<OdDbStub*>(own)) << i;
    }
    EXPECT_EQ(r[1].text, OdString(u"&I"));
    EXPECT_EQ(r[2].text, OdString(u"A"));
    EXPECT_TRUE(r[2].hasStyle);
    // Every later piece belongs to the leader.
    for (size_t i = 6; i < r.size(); ++i) EXPECT_EQ(r[i].traits.selectionMarker, 6) << i;
  }
  // An own colour other than by layer is used for every piece.
  DrawnPtr d = make();
  d->setLayers(own, lines, inner, outer);
  d->setColorIndex(6);
  for (const OdGiRecord& record : draw(d.get())) EXPECT_EQ(record.traits.color, 6);
}

// A file's graphics get what the description shows: its pieces while it shows, nothing while hidden (its
// mark hidden), so that a save lays out no description that the screen has not.
TEST_F(BarDraw, AHiddenDescriptionWritesNoGraphicsToAFile) {
  for (OdDb::Visibility v : {OdDb::kVisible, OdDb::kInvisible}) {
    DrawnPtr d = make();
    d->setVisibility(v);
    OdRxObjectPtrArray drawn;
    TZExplodeDraw draw(drawn);
    d->saveAs(&draw, 0);
    EXPECT_EQ(drawn.isEmpty(), v == OdDb::kInvisible) << drawn.size() << " pieces, visibility " << int(v);
  }
}

// Drawn for anything else (a pick's markers), a hidden description draws nothing and keeps the layout it
// has: laying itself out would change what it files outside any undo step. A shown one lays itself out.
TEST_F(BarDraw, AHiddenDescriptionDrawnForAPickKeepsItsLayout) {
  for (OdDb::Visibility v : {OdDb::kVisible, OdDb::kInvisible}) {
    DrawnPtr d = make();
    d->setVisibility(v);
    OdGeExtents3d before, after;
    ASSERT_EQ(d->getGeomExtents(before, true), eOk);
    const std::vector<OdGiRecord> r = draw(d.get());
    ASSERT_EQ(d->getGeomExtents(after, true), eOk);
    const bool same = before.minPoint() == after.minPoint() && before.maxPoint() == after.maxPoint();
    EXPECT_EQ(r.empty(), v == OdDb::kInvisible) << r.size() << " pieces, visibility " << int(v);
    EXPECT_EQ(same, v == OdDb::kInvisible) << "visibility " << int(v);
  }
}

// The attach length is not filed: a description read takes the one its own drawing's settings give. While a
// drawing is read another one is current, with settings of its own (here another scale), so the length is
// taken once the drawing read is the working one: drawn then, the description lays its leaders out as it
// filed them, and changes nothing outside an undo step.
TEST_F(BarDraw, ADescriptionReadWhileAnotherDrawingIsCurrentKeepsItsLeaders) {
  TZDataStore* settings = UnitsAndInputs().getSettingPtr();
  ASSERT_NE(settings, nullptr);
  const double scale = settings->common.Scale;
  ASSERT_GT(scale, 0.0);
  OdDbHandle handle;
  OdGePoint3dArray filed;
  double length = 0.0;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A",
                                                   u"B", true),
                            kOdRxObjAttach);
    handle = space->appendOdDbEntity(d.get()).getHandle();
    draw(d.get());
    filed = d->attachSegmentPoints();
    length = d->attachLen();
    ASSERT_GT(length, 0.0);
  }
  const std::vector<OdUInt8> saved = odDbSaveDrawing(drawing.get());
  settings->common.Scale = scale * 2;  // the drawing current while it is read
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size());
  settings->common.Scale = scale;  // its own drawing's, once it is the current one
  ASSERT_FALSE(back.isNull());
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* previous = services->workingDatabase();
  services->setWorkingDatabase(back.get());
  OdDbObjectPtr object = back->getOdDbObjectId(handle).openObject();
  const YlShBarDescription* read = YlShBarDescription::cast(object).get();
  ASSERT_NE(read, nullptr);
  draw(read);
  const OdGePoint3dArray drawn = read->attachSegmentPoints();
  const double readLength = read->attachLen();
  object.release();
  services->setWorkingDatabase(previous);
  EXPECT_DOUBLE_EQ(readLength, length);
  ASSERT_EQ(drawn.length(), filed.length());
  for (unsigned i = 0; i < drawn.length(); ++i) EXPECT_TRUE(drawn[i].isEqualTo(filed[i])) << i;
}

// The inner width factor is not filed: read where the settings give none a text can take (a program with no
// settings current gives 0; a 0 may be typed), a description draws all of itself, its inner text at the factor
// it was filed with; one made so draws its inner text at the text's own factor.
TEST_F(BarDraw, AWidthFactorNoTextTakesLeavesTheInnerTextsTheirOwn) {
  TZDataStore* settings = UnitsAndInputs().getSettingPtr();
  ASSERT_NE(settings, nullptr);
  double& factor = settings->concrete.dataItemingBar.WidthFactorNumItem;
  const struct Restore {
    double& factor;
    const double kept;
    ~Restore() { factor = kept; }
  } restore{factor, factor};
  factor = 0.8;
  OdDbHandle handle;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A",
                                                   u"B", true),
                            kOdRxObjAttach);
    handle = space->appendOdDbEntity(d.get()).getHandle();
    draw(d.get());
  }
  const std::vector<OdUInt8> saved = odDbSaveDrawing(drawing.get());
  const auto innerText = [](const std::vector<OdGiRecord>& r) {
    for (const OdGiRecord& record : r)
      if (record.kind == OdGiRecord::kText && record.text == OdString(u"&I")) return record.widthFactor;
    return -1.0;
  };
  for (const double bad : {0.0, -0.5, std::nan("")}) {
    SCOPED_TRACE(bad);
    factor = bad;
    OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size());
    ASSERT_FALSE(back.isNull());
    OdDbObjectPtr object = back->getOdDbObjectId(handle).openObject();
    const YlShBarDescription* read = YlShBarDescription::cast(object).get();
    ASSERT_NE(read, nullptr);
    std::vector<OdGiRecord> r = draw(read);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].kind, OdGiRecord::kCircle);
    EXPECT_DOUBLE_EQ(innerText(r), 0.8);
    DrawnPtr made = make();
    r = draw(made.get());
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].kind, OdGiRecord::kCircle);
    EXPECT_DOUBLE_EQ(innerText(r), 1.0);
  }
}

TEST_F(BarDraw, SuppressedOuterPartKeepsTheMarkers) {
  DrawnPtr d = make();
  d->setAttachLineExists(true);
  d->setSuppressFlag(true);
  const std::vector<OdGiRecord> r = draw(d.get());
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].traits.selectionMarker, 1);
  EXPECT_EQ(r[1].traits.selectionMarker, 2);
  EXPECT_EQ(r[1].text, OdString(u"&I"));
  OdGePoint3dArray grips;
  ASSERT_EQ(d->getGripPoints(grips), eOk);
  EXPECT_EQ(grips.length(), 5u);
}

TEST_F(BarDraw, TurnedBoxAndItsGrips) {
  DrawnPtr box = make(false);
  box->setDirection(30.0);
  const std::vector<OdGiRecord> r = draw(box.get());
  ASSERT_FALSE(r.empty());
  ASSERT_EQ(r[0].kind, OdGiRecord::kPolygon);
  ASSERT_EQ(r[0].points.size(), 4u);
  OdGePoint3dArray grips;
  box->getGripPoints(grips);
  ASSERT_GE(grips.length(), 5u);
  const OdGePoint3d corners[4] = {{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-3, 2, 0}};
  for (int i = 0; i < 4; ++i) {
    OdGePoint3d turned = corners[i];
    turned.rotateBy(30 * kDeg, OdGeVector3d::kZAxis);
    EXPECT_TRUE(r[0].points[i].isEqualTo(turned)) << i;
    EXPECT_TRUE(grips[i].isEqualTo(turned)) << i;
  }
  EXPECT_TRUE(grips[4].isEqualTo(OdGePoint3d()));

  // A circle's grips stay on the world axes, whatever the text direction.
  DrawnPtr circle = make();
  circle->setDirection(30.0);
  grips.clear();
  circle->getGripPoints(grips);
  const OdGePoint3d axes[4] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(grips[i].isEqualTo(axes[i])) << i;
  // A box answers a leader's second point on the circle of its radius.
  OdGePoint3d second;
  box->getSecondPoint(OdGePoint3d(10, 0, 0), second);
  EXPECT_TRUE(second.isEqualTo(OdGePoint3d(2, 0, 0)));
}

TEST_F(BarDraw, CentredOnAPointWithItsTexts) {
  DrawnPtr d = make();
  d->refLineNodes().removeAll();  // no leader: the texts go right
  double w = 0.0, h = 0.0;
  d->getDescExtents(w, h);
  EXPECT_GT(w, 4.0);  // wider than the bubble
  d->centerOnPoint(OdGePoint3d(50, 20, 0));
  // The bubble's left edge and the texts' right end lie w / 2 either side of the point.
  EXPECT_NEAR(d->insertPoint().x - 2.0, 50 - w / 2, 1e-9);
  EXPECT_DOUBLE_EQ(d->insertPoint().y, 20.0);
  OdGeExtents3d extents;
  ASSERT_EQ(d->getGeomExtents(extents, false), eOk);
  EXPECT_NEAR(extents.minPoint().x, 50 - w / 2, 1e-9);
}

TEST_F(BarDraw, OnlyTheFirstTwoNodesDraw) {
  DrawnPtr d = make();
  d->deleteTexts();
  for (double x : {20.0, 30.0}) {
    auto* line = new YlShRefLine();
    line->appendPoint(OdGePoint3d(x, -10, 0));
    auto* node = new YlShRefLineNode();
    node->append(line);
    d->refLineNodes().appendNode(node);
  }
  bool seen[3] = {false, false, false};
  for (const OdGiRecord& record : draw(d.get()))
    for (const OdGePoint3d& p : record.points)
      for (int i = 0; i < 3; ++i) seen[i] = seen[i] || p.isEqualTo(OdGePoint3d(10 + 10 * i, -10, 0));
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  EXPECT_FALSE(seen[2]);
}

TEST_F(BarDraw, BoxGripsResizeAlongTheBoxAxes) {
  DrawnPtr box = make(false);
  const struct {
    int grip;
    OdGeVector3d offset;
    double halfWidth, halfHeight;
  } rows[] = {{2, {1, 1, 0}, 4, 3}, {0, {-1, -1, 0}, 3, 2}, {4, {5, 0, 0}, 3, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.grip);
    OdIntArray grips;
    grips.append(row.grip);
    ASSERT_EQ(box->moveGripPointsAt(grips, row.offset), eOk);
    EXPECT_DOUBLE_EQ(box->halfBox(), row.halfWidth);
    EXPECT_DOUBLE_EQ(box->getRadius(), row.halfHeight);
  }
  EXPECT_TRUE(box->insertPoint().isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(box->fixedSize());

  // A circle grows by the offset along its grip; only the first of several grips moves.
  DrawnPtr circle = make();
  OdIntArray grips;
  grips.append(1);
  grips.append(4);
  circle->moveGripPointsAt(grips, OdGeVector3d(3, 1, 0));
  EXPECT_DOUBLE_EQ(circle->getRadius(), 3.0);
  EXPECT_TRUE(circle->insertPoint().isEqualTo(OdGePoint3d()));

  // Stretch moves the insertion point only, and only with its grip.
  grips.clear();
  grips.append(1);
  EXPECT_EQ(circle->moveStretchPointsAt(grips, OdGeVector3d(1, 0, 0)), eNotApplicable);
  grips.append(4);
  EXPECT_EQ(circle->moveStretchPointsAt(grips, OdGeVector3d(1, 0, 0)), eOk);
  EXPECT_TRUE(circle->insertPoint().isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_DOUBLE_EQ(circle->getRadius(), 3.0);
}

TEST_F(BarDraw, OuterTextGripsMoveTheBlockAndEachText) {
  DrawnPtr d = make();
  OdGePoint3dArray before;
  d->getGripPoints(before);
  // Bubble, centre, the block, two texts, one leader.
  ASSERT_EQ(before.length(), 9u);
  const OdGeVector3d v(0, 4, 0);
  OdIntArray grips;
  grips.append(5);
  d->moveGripPointsAt(grips, v);
  grips[0] = 7;
  d->moveGripPointsAt(grips, v);
  OdGePoint3dArray after;
  d->getGripPoints(after);
  ASSERT_EQ(after.length(), 9u);
  EXPECT_TRUE(after[6].isEqualTo(before[6] + v));
  EXPECT_TRUE(after[7].isEqualTo(before[7] + v * 2));
  EXPECT_TRUE(after[8].isEqualTo(before[8]));
}

// Draws a description whenever a point is given while dragging, as a display would during a drag.
class DrawingMonitor : public OvEdInputPointMonitor {
public:
  const YlShBarDescription* description = nullptr;
  std::vector<OdGiRecord> records;
  int samples = 0;
  OdResult monitorInputPoint(bool&, char16_t*&, const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                             bool isDragging) override {
    if (!isDragging) return eOk;
    ++samples;
    OdGiRecorder recorder;
    recorder.draw(description);
    records = recorder.records();
    return eOk;
  }
};

std::string pick(const OdDbObjectId& id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()) + " "; }

int runScript(const std::string& script) {
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(script));
  return ovhost::runCommands();
}

TEST_F(BarDrawHost, HiddenWhileBarsWithoutDescriptionsAreDraggedAndExplodedByTheHost) {
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId line, desc;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(10, 0, 0));
    line = space->appendOdDbEntity(l.get());
    desc = space->appendOdDbEntity(make().get());
  }
  auto monitor = OdRxObjectImpl<DrawingMonitor>::createObject();
  YlShBarDescriptionPtr d = YlShBarDescription::cast(desc.openObject());
  monitor->description = d.get();
  ovedAddInputPointMonitor(monitor.get());
  // Dragging the line alone: the description stays undrawn; dragged itself, it draws.
  ASSERT_EQ(runScript("COPY\n" + pick(line) + "\n\n0,0\ndrag 1,1\ndrag 2,2\n3,3\n"), 0)
      << win::utf16ToUtf8(ovhost::output());
  EXPECT_EQ(monitor->samples, 2);
  EXPECT_TRUE(monitor->records.empty());
  ASSERT_EQ(runScript("COPY\n" + pick(desc) + "\n\n0,0\ndrag 1,1\n3,3\n"), 0)
      << win::utf16ToUtf8(ovhost::output());
  EXPECT_FALSE(monitor->records.empty());
  ASSERT_FALSE(ovhost::dragRecords().empty());
  EXPECT_EQ(ovhost::dragRecords()[0].kind, OdGiRecord::kCircle);
  // Drawn outside any command it is there too.
  ovedRemoveInputPointMonitor(monitor.get());
  EXPECT_FALSE(draw(d.get()).empty());
  d.release();

  // EXPLODE puts the pieces in the description's space and erases it.
  ASSERT_EQ(runScript("EXPLODE\n" + pick(desc) + "\n\n"), 0) << win::utf16ToUtf8(ovhost::output());
  EXPECT_TRUE(desc.isErased());
  int circles = 0, texts = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    circles += OdDbCircle::cast(object).isNull() ? 0 : 1;
    texts += OdDbText::cast(object).isNull() ? 0 : 1;
  }
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(texts, 3);
}

// A row dimension whose extension lines run along Y.
class UpDimension : public YlShBarRowDimension {
public:
  UpDimension() { extLineVec = OdGeVector3d(0, 2, 0); }
};

TEST_F(BarDrawHost, MoveSlidesAloneAndGoesWithItsCutOrAlongItsDimension) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId view, cut, dim, desc;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    view = space->appendOdDbEntity(YlRcCutView::createObject().get());
    OdSmartPtr<UpDimension> d(new UpDimension(), kOdRxObjAttach);
    dim = space->appendOdDbEntity(d.get());
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    c->setCutViewId(view);
    OdArray<OdDbObjectId> dims;
    dims.append(dim);
    c->setDimIdArray(dims);
    cut = space->appendOdDbEntity(c.get());
    YlShBarDescriptionPtr description(
        new YlShBarDescription(OdGePoint3d(0, 5, 0), OdGePoint3d(0, 0, 0), 0, cut), kOdRxObjAttach);
    desc = space->appendOdDbEntity(description.get());
    d->appendDescId(desc, 0);
  }
  const struct {
    std::string selection;
    OdGePoint3d insert;
  } rows[] = {
      // Alone: it slides on its bar, and a cut without bars holds it where it is.
      {pick(desc), {0, 5, 0}},
      // With the dimension listing it: along the extension lines only.
      {pick(desc) + pick(dim), {0, 8, 0}},
      // With its cut or the cut's view: moved.
      {pick(desc) + pick(cut), {5, 11, 0}},
      {pick(desc) + pick(view), {10, 14, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.selection);
    ASSERT_EQ(runScript("MOVE\n" + row.selection + "\n\n0,0\n5,3\n"), 0) << win::utf16ToUtf8(ovhost::output());
    YlShBarDescriptionPtr d = YlShBarDescription::cast(desc.openObject());
    EXPECT_TRUE(d->insertPoint().isEqualTo(row.insert)) << d->insertPoint().x << ", " << d->insertPoint().y;
  }
}

}  // namespace
