// The cut view's record in each of its versions, its links read back, its frame and frame layer, and the
// scale label under its title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "TZDataBarDraw.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"
#include "YlRcDocData.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "cut_scene.h"
#include "host_run.h"
#include "win/msgbox.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

class CutView : public ::testing::Test {
public:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

OdDbMemoryFilerPtr filerOn(OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  return f;
}

OdResult readStrictly(OdDbObject* object, const std::vector<OdUInt8>& bytes, OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = filerOn(db);
  f->setStrict(true);
  f->setData(bytes);
  return object->dwgInFields(f.get());
}

std::vector<OdUInt8> written(const OdDbObject* object, OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = filerOn(db);
  object->dwgOutFields(f.get());
  return f->data();
}

// What one version of the record holds after the entity part, with the ids given.
struct Stored {
  OdInt32 version = 6;
  OdArray<OdDbObjectId> bars, formworkCuts, images, marks;
  OdInt32 translations = 1;  // the count filed: a damaged record lies about it
  double axisLengths[3] = {1, 1, 1};
};

void writeRecord(OdDbDwgFiler* f, const Stored& s) {
  YlRcCutView::createObject()->YlRcEntity::dwgOutFields(f);
  f->wrInt32(31);
  f->wrInt32(s.version);
  if (s.version > 0) {
    f->wrBool(true);
    for (OdInt16 v : {2, 3, 1, 1}) f->wrInt16(v);
  }
  if (s.version > 1) {
    f->wrString(u"A");
    f->wrInt16(2);
  }
  if (s.version > 2) {
    f->wrString(u"Section");
    f->wrString(u"A-A");
  }
  if (s.version > 3) f->wrBool(true);
  if (s.version > 4) f->wrString(u"TEXTS");
  for (int i = 0; i < 4; ++i) f->wrPoint3d(OdGePoint3d(i, 2.0 * i, 0));
  for (int i = 0; i < (s.version > 0 ? 5 : 4); ++i) f->wrSoftPointerId(OdDbObjectId());
  f->wrPoint3d(OdGePoint3d(0, 0, 5));
  f->wrVector3d(OdGeVector3d::kZAxis);
  f->wrPoint3d(OdGePoint3d(0, 0, 1));
  f->wrVector3d(-OdGeVector3d::kZAxis);
  f->wrVector3d(OdGeVector3d(0, 0, -4));
  for (const OdArray<OdDbObjectId>* ids : {&s.bars, &s.formworkCuts, &s.images, &s.marks}) {
    f->wrInt32(static_cast<OdInt32>(ids->size()));
    for (const OdDbObjectId& id : *ids) f->wrSoftPointerId(id);
  }
  f->wrInt32(s.translations);
  f->wrVector3d(OdGeVector3d(7, 0, 0));
  f->wrPoint3d(OdGePoint3d(100, 200, 0));
  const OdGeVector3d axes[3] = {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis};
  for (int i = 0; i < 3; ++i) f->wrVector3d(axes[i] * s.axisLengths[i]);
  f->wrDouble(0.5);
  f->wrVector3d(OdGeVector3d(-1, -2, 0));
}

std::vector<OdUInt8> record(OdDbDatabase* db, const Stored& s) {
  OdDbMemoryFilerPtr f = filerOn(db);
  writeRecord(f.get(), s);
  return f->data();
}

// Each version reads strictly and is written back in its own layout, byte for byte; what it lacks stays as
// the constructor made it (version 0: the project style of the settings).
TEST_F(CutView, EveryVersionIsWrittenBackInItsOwnLayout) {
  TZDataBarDraw* settings = CallGetDataBarDraw();
  ASSERT_NE(settings, nullptr);
  const int32_t keptType = settings->TypeProjection, keptDiameter = settings->BarDrawInDia;
  settings->TypeProjection = 0;
  settings->BarDrawInDia = 2;
  for (OdInt32 version = 0; version <= 6; ++version) {
    SCOPED_TRACE(version);
    Stored s;
    s.version = version;
    const std::vector<OdUInt8> bytes = record(drawing.get(), s);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    ASSERT_EQ(readStrictly(view.get(), bytes, drawing.get()), eOk);
    EXPECT_EQ(written(view.get(), drawing.get()), bytes);
    bool projection = false;
    Mobrel::TzDrawCutType type;
    Mobrel::TzDrawCutDiameter diameter;
    Mobrel::TzDrawCutChoice choice, choice2;
    view->getProjectStyle(projection, type, diameter, choice, choice2);
    EXPECT_EQ(type, version == 0 ? 0 : 2);
    EXPECT_EQ(diameter, version == 0 ? 2 : 3);
    if (version > 0) EXPECT_TRUE(projection);
    EXPECT_EQ(view->getCutName() != nullptr, version > 1);
    OdChar buffer[100] = u"untouched";
    view->getCutDescriptionName(buffer);
    EXPECT_EQ(OdString(buffer), OdString(version > 2 ? u"A-A" : u"untouched"));
    EXPECT_EQ(view->getCorners().size(), 4u);
    EXPECT_EQ(view->getCutPlane().pointOnPlane(), OdGePoint3d(0, 0, 5));
    EXPECT_EQ(view->getCutDepthView(), OdGeVector3d(0, 0, -4));
    EXPECT_EQ(view->getScaleFactor(), 0.5);
  }
  settings->TypeProjection = keptType;
  settings->BarDrawInDia = keptDiameter;
}

// The lists read back: a repeated bar cut once, an id of another class and one that leads nowhere dropped,
// an erased bar cut and a proxy kept; an empty stored list leaves the list as it was; a null 2D id goes when asked.
TEST_F(CutView, TheListsReadBackFiltered) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get());
  const OdDbObjectId erased = append(YlRcBarCut::createObject().get());
  YlRcBarCut::cast(erased.openObject(OdDb::kForWrite))->erase(true);
  const OdDbObjectId line = append(OdDbLine::createObject().get());
  ScratchDrawing other;
  OdDbBlockTableRecordPtr otherSpace = other.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId elsewhere = otherSpace->appendOdDbEntity(YlRcBarCut::createObject().get());
  Stored s;
  const OdDbObjectId proxy = append(OdDbProxyEntity::createObject().get());
  s.bars = {a, line, a, erased, proxy};
  s.images = {OdDbObjectId(), line, OdDbObjectId()};
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setFormCuts(OdArray<OdDbObjectId>({line}));
  ASSERT_EQ(readStrictly(view.get(), record(drawing.get(), s), drawing.get()), eOk);
  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  EXPECT_EQ(bars, OdArray<OdDbObjectId>({a, erased, proxy}));
  EXPECT_EQ(view->getFormCuts(), OdArray<OdDbObjectId>({line}));  // stored empty: as it was
  EXPECT_EQ(view->getFormworkCuts2d(), OdArray<OdDbObjectId>({line}));
  (void)elsewhere;
}

// U brings back the lists as they were filed, empty ones too: ids added to a view whose lists were empty
// (as the binding repair adds its 2D cuts and cut lines) go again, and those of a list that had some come back.
TEST_F(CutView, UndoBringsBackEmptyLists) {
  const OdDbObjectId cut = append(YlRcBarCut::createObject().get());
  const OdDbObjectId line = append(OdDbLine::createObject().get());
  YlRcCutViewPtr made = YlRcCutView::createObject();
  made->setFormCuts2d(OdArray<OdDbObjectId>({line}));
  const OdDbObjectId viewId = append(made.get());
  made = nullptr;
  drawing.get()->startUndoRecord();
  {
    YlRcCutViewPtr view = viewId.safeOpenObject(OdDb::kForWrite);
    view->appendBarCutId(cut);
    view->setFormCuts(OdArray<OdDbObjectId>({line}));
    view->setFormCuts2d(OdArray<OdDbObjectId>());
  }
  drawing.get()->undo();
  YlRcCutViewPtr view = viewId.safeOpenObject();
  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  EXPECT_TRUE(bars.isEmpty());
  EXPECT_TRUE(view->getFormCuts().isEmpty());
  EXPECT_EQ(view->getFormworkCuts2d(), OdArray<OdDbObjectId>({line}));
}

// A view scaled before its axes were kept unit was filed with axes of the scale's length, its insert vector
// scaled alike when it had bar cuts then, and the scale in its factor: read, its axes are unit and its
// insert vector as it was made, the factor as filed. Unit axes, and axes no scaling made, read as filed and
// are written back byte for byte.
TEST_F(CutView, AxesScaledBeforeTheyWereKeptUnitReadAsUnitAxes) {
  const OdDbObjectId bar = append(YlRcBarCut::createObject().get());
  struct Case {
    const char* what;
    double lengths[3];
    bool withBars;
    bool asFiled;
    OdGeVector3d insert;  // read; filed (-1, -2, 0)
  } cases[] = {
      {"unit", {1, 1, 1}, true, true, {-1, -2, 0}},
      {"unit within a hair", {1 + 1e-12, 1 + 1e-12, 1 + 1e-12}, true, true, {-1, -2, 0}},
      {"by 2, with bar cuts", {2, 2, 2}, true, false, {-0.5, -1, 0}},
      {"by 2, without bar cuts", {2, 2, 2}, false, false, {-1, -2, 0}},
      {"by 0.25, with bar cuts", {0.25, 0.25, 0.25}, true, false, {-4, -8, 0}},
      {"unequal", {2, 1, 1}, true, true, {-1, -2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored s;
    for (int i = 0; i < 3; ++i) s.axisLengths[i] = c.lengths[i];
    if (c.withBars) s.bars = {bar};
    const std::vector<OdUInt8> bytes = record(drawing.get(), s);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    ASSERT_EQ(readStrictly(view.get(), bytes, drawing.get()), eOk);
    OdGePoint3d origin;
    OdGeVector3d axes[3];
    view->getCoordSystem(origin, axes[0], axes[1], axes[2]);
    const OdGeVector3d unit[3] = {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axes[i], c.asFiled ? unit[i] * c.lengths[i] : unit[i]) << i;
    EXPECT_EQ(view->getCutInsertVec(), c.insert);
    EXPECT_EQ(view->getScaleFactor(), 0.5);
    EXPECT_EQ(origin, OdGePoint3d(100, 200, 0));
    if (c.asFiled) EXPECT_EQ(written(view.get(), drawing.get()), bytes);
  }
}

// A count beyond the data or below zero: the record is refused and the view stays as it was.
TEST_F(CutView, ADamagedCountLeavesTheViewAsItWas) {
  for (OdInt32 count : {-1, 1 << 28}) {
    SCOPED_TRACE(count);
    Stored s;
    s.translations = count;
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setScaleFactor(3.0);
    const std::vector<OdUInt8> before = written(view.get(), drawing.get());
    EXPECT_EQ(readStrictly(view.get(), record(drawing.get(), s), drawing.get()), eDwgObjectImproperlyRead);
    EXPECT_EQ(written(view.get(), drawing.get()), before);
  }
}

// A view without a frame files four corners at the origin; the texts are handed out at most 99 characters
// long; a null name is filed empty and read back as an empty name.
TEST_F(CutView, CornersNamesAndBoundedTexts) {
  YlRcCutViewPtr view(new YlRcCutView(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), nullptr, TZCut::kCentre, 2.0),
                      kOdRxObjAttach);
  EXPECT_EQ(view->getCutName(), nullptr);
  EXPECT_TRUE(view->getCorners().isEmpty());
  YlRcCutViewPtr back = YlRcCutView::createObject();
  ASSERT_EQ(readStrictly(back.get(), written(view.get(), drawing.get()), drawing.get()), eOk);
  ASSERT_EQ(back->getCorners().size(), 4u);
  for (const OdGePoint3d& corner : back->getCorners()) EXPECT_EQ(corner, OdGePoint3d::kOrigin);
  ASSERT_NE(back->getCutName(), nullptr);
  EXPECT_EQ(OdString(back->getCutName()), OdString());
  EXPECT_EQ(back->getScaleFactor(), 2.0);

  std::u16string longText(300, u'x');
  view->setCutDescription(longText.c_str());
  std::vector<OdChar> buffer(400, u'#');
  view->getCutDescription(buffer.data());
  EXPECT_EQ(std::u16string(buffer.data()), std::u16string(99, u'x'));
  EXPECT_EQ(buffer[100], u'#');
}

// The frame is a tenth of the content's larger side away from it; content of no size gives a frame of no
// size at the view origin. The frame layer is made once, and then taken as the user left it.
TEST_F(CutView, TheFrameAroundTheContentOnItsOwnLayer) {
  YlRcCutViewPtr view(new YlRcCutView(), kOdRxObjAttach);
  view->setCoordSystem(OdGePoint3d(3, 4, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  append(view.get());
  view->setExtentsToArray();
  EXPECT_EQ(view->getCorners(), OdGePoint3dArray({{3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 0}}));
  OdDbLinePtr title = OdDbLine::createObject();
  title->setStartPoint(OdGePoint3d(0, 0, 0));
  title->setEndPoint(OdGePoint3d(10, 4, 0));
  view->setTextId(append(title.get()));
  view->setExtentsToArray();
  EXPECT_EQ(view->getCorners(), OdGePoint3dArray({{-1, -1, 0}, {11, -1, 0}, {11, 5, 0}, {-1, 5, 0}}));

  const OdDbObjectId layer = YlRcCutView::getRangeLayer();
  ASSERT_FALSE(layer.isNull());
  EXPECT_EQ(view->layerId(), layer);
  OdDbLayerTableRecordPtr record = layer.openObject(OdDb::kForWrite);
  EXPECT_FALSE(record->isPlottable());
  EXPECT_EQ(record->colorIndex(), 1);
  // A layer with no linetype would show none in the layer lists.
  ASSERT_FALSE(record->database()->getLinetypeContinuousId().isNull());
  EXPECT_EQ(record->linetypeObjectId(), record->database()->getLinetypeContinuousId());
  record->setColorIndex(5);
  record.release();
  YlRcCutViewPtr second(new YlRcCutView(), kOdRxObjAttach);
  EXPECT_EQ(second->layerId(), layer);
  EXPECT_EQ(OdDbLayerTableRecordPtr(layer.openObject())->colorIndex(), 5);
}

// ---- the cut
// The frame drawn follows the content, except while a command drags the view (MOVE, COPY, GRIP_STRETCH:
// one without corners then draws none), and once a transform moved a frame of a view without bar cuts,
// except while a view is made; a view filed without a frame (four origins) draws its content's. The draw
// keeps nothing (its record stays as it was), and the grip, the snaps and the explode give the frame drawn
// (none for a view without corners).
TEST_F(CutView, TheFrameFollowsTheContentUnlessDragged) {
  enum Kept { kNone, kFramed, kFourOrigins };
  enum Drawn { kContent, kKept, kNothing };
  struct Case {
    const char16_t* command;
    Kept kept;
    bool moved;
    Drawn drawn;
  } cases[] = {
      {u"LINE", kFramed, false, kContent},      {u"LINE", kFramed, true, kKept},
      {u"YLRCMAKECUTVIEW", kFramed, true, kContent}, {u"MOVE", kFramed, false, kKept},
      {u"COPY", kFramed, false, kKept},         {u"GRIP_STRETCH", kFramed, false, kKept},
      {u"MOVE", kNone, false, kNothing},        {u"LINE", kNone, true, kContent},
      {u"LINE", kFourOrigins, true, kContent},  {u"MOVE", kFourOrigins, false, kContent},
  };
  const OdGePoint3dArray content({{-2, -2, 0}, {22, -2, 0}, {22, 6, 0}, {-2, 6, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::utf16ToUtf8(c.command) << " kept " << c.kept << " moved " << c.moved);
    YlRcCutViewPtr view(new YlRcCutView(), kOdRxObjAttach);
    append(view.get());
    // Measured with no content, the frame of a view at the origin is four origins, as filed without one.
    if (c.kept == kFourOrigins) view->setExtentsToArray();
    OdDbLinePtr title = OdDbLine::createObject();
    title->setEndPoint(OdGePoint3d(10, 4, 0));
    view->setTextId(append(title.get()));
    if (c.kept == kFramed) view->setExtentsToArray();
    const OdGePoint3dArray before = view->getCorners();
    const std::vector<OdUInt8> filed = written(view.get(), drawing.get());
    title->setEndPoint(OdGePoint3d(20, 4, 0));
    YlRcCutView::setFrameMoved(c.moved);
    std::vector<OdGePoint3d> drawn, saved, exploded;
    OdGePoint3dArray grips, middle;
    ASSERT_TRUE(runAsCommand(c.command, [&] {
      OdGiRecorder recorder;
      recorder.setDatabase(drawing.get());
      recorder.draw(view.get());
      for (const OdGiRecord& r : recorder.records())
        if (r.kind == OdGiRecord::kPolyline) drawn = r.points;
      // A save's picture (proxy graphics, the DXF) is the frame the screen shows.
      OdGiRecorder picture;
      picture.setDatabase(drawing.get());
      view->saveAs(picture.worldDraw(), 0);
      for (const OdGiRecord& r : picture.records())
        if (r.kind == OdGiRecord::kPolyline) saved = r.points;
      view->getGripPoints(grips);
      OdIntArray geometry;
      view->getOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), middle, geometry);
      OdRxObjectPtrArray pieces;
      view->explode(pieces);
      for (const OdRxObjectPtr& piece : pieces)
        if (const OdDbPolyline* outline = OdDbPolyline::cast(piece).get())
          for (unsigned i = 0; i < outline->numVerts(); ++i) {
            OdGePoint3d p;
            outline->getPointAt(i, p);
            exploded.push_back(p);
          }
    }));
    YlRcCutView::setFrameMoved(false);
    EXPECT_EQ(view->getCorners(), before) << "the draw kept a frame";
    EXPECT_EQ(written(view.get(), drawing.get()), filed);
    EXPECT_EQ(saved, drawn) << "the save pictured another frame";
    if (c.drawn == kNothing) {
      EXPECT_TRUE(drawn.empty());
      EXPECT_TRUE(grips.isEmpty());
      EXPECT_TRUE(middle.isEmpty());
      EXPECT_TRUE(exploded.empty());
      continue;
    }
    const OdGePoint3dArray frame = c.drawn == kContent ? content : before;
    ASSERT_EQ(drawn.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(drawn[i], frame[i % 4]) << i;
    if (c.kept == kNone) {
      EXPECT_TRUE(grips.isEmpty() && middle.isEmpty() && exploded.empty());
      continue;
    }
    ASSERT_EQ(grips.length(), 1u);
    EXPECT_EQ(grips[0], frame[0] + (frame[2] - frame[0]) / 2.0);
    ASSERT_EQ(middle.length(), 1u);
    EXPECT_EQ(middle[0], frame[0] + (frame[1] - frame[0]) / 2.0);
    ASSERT_GE(exploded.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(exploded[i], frame[i]) << i;
  }
}

// The reference formwork cut is the one reaching farthest from its own origin; of two equally large the
// first stays in front (unless the order is kept, a larger second goes first).
TEST_F(CutView, TheLargestFormworkCutBecomesTheReference) {
  struct Case {
    double second;  // the side of the second cut's square outline; the first's is 500
    bool keepOrder;
    int reference;
  } cases[] = {{500, false, 0}, {800, false, 1}, {800, true, 0}, {300, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.second << " keep " << c.keepOrder);
    const OdDbObjectId formwork = append(YlRcFormwork::createObject().get());
    OdDbObjectId cuts[2];
    const double sides[2] = {500, c.second};
    for (int i = 0; i < 2; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(formwork);
      cut->setCoordSystem(OdGePoint3d(0, 0, -100.0 * i), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
      const double d = sides[i];
      const OdGePoint3d corners[4] = {{0, 0, -100.0 * i}, {d, 0, -100.0 * i}, {d, d, -100.0 * i}, {0, d, -100.0 * i}};
      for (int k = 0; k < 4; ++k) {
        OdDbLinePtr edge = OdDbLine::createObject();
        edge->setStartPoint(corners[k]);
        edge->setEndPoint(corners[(k + 1) % 4]);
        cut->appendEntity(edge.get());
      }
      cuts[i] = append(cut.get());
      YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(cuts[i], false);
    }
    YlRcCutViewPtr view(new YlRcCutView(formwork, cuts[0]), kOdRxObjAttach);
    append(view.get());
    ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), c.keepOrder), 0);
    ASSERT_EQ(view->getFormCuts().size(), 2u);
    EXPECT_EQ(view->getFormCuts()[0], cuts[c.reference]);
  }
}

// An element with two cuts parallel to the XY plane (z 0 and -300) and one across them (x 0); in the first
// a bar standing through the first (its top at z 0.5), one below the depth (its top at z -1000) and a row
// of twelve along X.
// A new cut the view refuses, with the answer to the question whether to go on without a formwork cut (0
// none asked) and the view's answer.
struct RefusedCut {
  const char* what;
  OdGePlane plane;
  OdGeVector3d depth;
  int answer;
  int result;
};
// Far below the element: nothing in depth, no bar (the note is answered by the stand-in).
const RefusedCut kNothingCaught = {"nothing caught", OdGePlane(OdGePoint3d(0, 0, -5000), OdGeVector3d::kZAxis),
                                   OdGeVector3d(0, 0, -10), 0, 363};

struct Element {
  explicit Element(CutView& test) : t(test) {
    id = t.append(YlRcFormwork::createObject().get());
    const OdGePoint3d origins[3] = {{0, 0, 0}, {200, 50, -300}, {0, 0, 0}};
    const OdGeVector3d xs[3] = {OdGeVector3d::kXAxis, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis};
    const OdGeVector3d ys[3] = {OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis};
    for (int i = 0; i < 3; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(id);
      cut->setCoordSystem(origins[i], xs[i], ys[i], xs[i].crossProduct(ys[i]));
      cuts[i] = t.append(cut.get());
      YlRcFormwork::cast(id.openObject(OdDb::kForWrite))->appendFormworkCut(cuts[i], false);
    }
    // The first cut outlined 1000 by 400 from its origin.
    const OdGePoint3d corners[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}};
    for (int k = 0; k < 4; ++k) {
      OdDbLinePtr edge = OdDbLine::createObject();
      edge->setStartPoint(corners[k]);
      edge->setEndPoint(corners[(k + 1) % 4]);
      YlRcFormworkCut::cast(cuts[0].openObject(OdDb::kForWrite))->appendEntity(edge.get());
    }
    definition = addStraightBar(t.drawing.get());
    standing = bar(OdGePoint3d(100, 100, 0.5));
    below = bar(OdGePoint3d(100, 100, -1000));
    YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {1100, 0}}, 0, {{12, 100}}, 0);
    r->setFormworkCutId(cuts[0]);
    row = t.append(r.get());
    list(row);
  }
  OdDbObjectId bar(const OdGePoint3d& at) {
    const OdDbObjectId made = t.append(new YlRcBarReference(at, -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                                            -OdGeVector3d::kYAxis, cuts[0], definition,
                                                            YlRcCoverArray(), 1.0));
    list(made);
    return made;
  }
  void list(const OdDbObjectId& reference) {
    YlRcFormworkCut::cast(cuts[0].openObject(OdDb::kForWrite))->appendBarReference(reference);
  }
  // Moved to `at` first (its cuts and their bars along), the view of the first cut, 500 deep, listed by
  // the element and placed at 5000,0.
  OdDbObjectId placedView(const OdGeVector3d& at) {
    if (!at.isZeroLength())
      EXPECT_EQ(OdDbEntity::cast(id.openObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(at)), eOk);
    YlRcCutViewPtr made(new YlRcCutView(id, cuts[0]), kOdRxObjAttach);
    const OdDbObjectId view = t.append(made.get());
    YlRcFormwork::cast(id.openObject(OdDb::kForWrite))->appendCutView(view);
    EXPECT_EQ(made->setCut(OdGePlane(OdGePoint3d::kOrigin + at, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
    made->setJig(OdGePoint3d(5000, 0, 0), 0.0, false);
    EXPECT_EQ(made->remakeCutView(), 0);
    return view;
  }
  // The bar cuts of the view, by the reference they cut.
  std::map<OdDbObjectId, OdDbObjectId> barCuts(const YlRcCutView* view) const {
    OdArray<OdDbObjectId> ids;
    view->getBarCutsId(ids);
    std::map<OdDbObjectId, OdDbObjectId> byReference;
    for (const OdDbObjectId& cut : ids) byReference[YlRcBarCut::cast(cut.openObject())->getRefId()] = cut;
    return byReference;
  }
  CutView& t;
  OdDbObjectId id, cuts[3], definition, standing, below, row;
};

// The view of the first cut, 500 deep: both parallel cuts are in its depth (the plane through z 0 and
// the one between), the standing bar and the row are cut, the bar below is not; the first formwork cut
// stays first with the keep-order flag and the translations lie in the plane.
TEST_F(CutView, SetCutCollectsTheCutsAndBarsInItsDepth) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  EXPECT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis), OdGeVector3d(0, 0, -500), true), 362);
  EXPECT_NE(view->getCutPlane().normal(), OdGeVector3d::kXAxis);  // the refused cut is not taken
  ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
  EXPECT_EQ(view->getCutDepthPlane().pointOnPlane(), OdGePoint3d(0, 0, -500));
  EXPECT_EQ(view->getFormCuts(), OdArray<OdDbObjectId>({e.cuts[0], e.cuts[1]}));
  const auto cuts = e.barCuts(view.get());
  EXPECT_EQ(cuts.size(), 2u);
  ASSERT_EQ(cuts.count(e.standing), 1u);
  EXPECT_EQ(cuts.count(e.below), 0u);
  ASSERT_EQ(cuts.count(e.row), 1u);
  YlRcBarCutPtr single = YlRcBarCut::cast(cuts.at(e.standing).openObject());
  EXPECT_EQ(single->isA(), YlRcBarCut::desc());
  EXPECT_EQ(single->getCutViewId(), view->objectId());
  YlRcBarRowCutPtr rowCut = YlRcBarRowCut::cast(cuts.at(e.row).openObject());
  ASSERT_FALSE(rowCut.isNull());
  OdArray<void*> matrices;
  rowCut->getTransMatrixArray(matrices);
  EXPECT_EQ(matrices.size(), 12u);
  // Each reference lists its cut.
  YlRcBarReferencePtr reference = YlRcBarReference::cast(e.standing.openObject());
  EXPECT_TRUE(reference->getBarCutArray().contains(cuts.at(e.standing)));

  // Cut again the same way it adds nothing; placed, the content's top left is at the point.
  ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
  EXPECT_EQ(e.barCuts(view.get()), cuts);
  view->setJig(OdGePoint3d(5000, 0, 0), 0.0, false);
  OdGeMatrix3d m;
  ASSERT_EQ(view->getCutMatrix(m), 0);
  EXPECT_EQ(view->remakeCutView(), 0);

  // Saved and opened again strictly, the view holds the same cut, lists and placement.
  view->setExtentsToArray();
  const std::vector<std::uint8_t> image = odDbSaveDrawing(drawing.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdDbHandle> kept;
  strict.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(kept.empty());
  YlRcCutViewPtr reopened = YlRcCutView::cast(back->getOdDbObjectId(view->objectId().getHandle()).openObject());
  ASSERT_FALSE(reopened.isNull());
  auto handles = [](const OdArray<OdDbObjectId>& ids) {
    std::vector<OdUInt64> out;
    for (const OdDbObjectId& id : ids) out.push_back(id.getHandle().value());
    return out;
  };
  EXPECT_EQ(handles(reopened->getFormCuts()), handles(view->getFormCuts()));
  OdArray<OdDbObjectId> was, is;
  view->getBarCutsId(was);
  reopened->getBarCutsId(is);
  EXPECT_EQ(handles(is), handles(was));
  EXPECT_TRUE(reopened->getCutPlane().isEqualTo(view->getCutPlane()));
  EXPECT_TRUE(reopened->getCutDepthPlane().isEqualTo(view->getCutDepthPlane()));
  EXPECT_EQ(reopened->getCutDepthView(), view->getCutDepthView());
  EXPECT_EQ(reopened->getCorners(), view->getCorners());
  EXPECT_EQ(reopened->getCutInsertVec(), view->getCutInsertVec());
  EXPECT_EQ(reopened->getCutOrigin(), view->getCutOrigin());
  EXPECT_EQ(reopened->getScaleFactor(), view->getScaleFactor());
}

// A view erased while its bars move, then brought back (OOPS): at the command's end each cut whose bar
// moved meanwhile follows it as the live view has it follow; a cut of a bar left alone files what it
// filed. The erased view heard of no move. A row spaced anew keeps its first bar where it was.
TEST_F(CutView, BroughtBackItsCutsFollowWhatTheirBarsDidMeanwhile) {
  const struct {
    const char* what;
    bool single, row, respaced;
    OdGeVector3d at;  // where the element was moved to first
  } cases[] = {{"the single bar moved", true, false, false, {}},
               {"the row moved", false, true, false, {}},
               {"both moved", true, true, false, {}},
               {"the row spaced anew, its first bar in place", false, false, true, {}},
               {"the same, the element away from the origin", false, false, true, {25000, -14000, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Element e(*this);
    const OdDbObjectId view = e.placedView(c.at);
    const auto cuts = e.barCuts(YlRcCutView::cast(view.openObject()).get());
    ASSERT_EQ(cuts.size(), 2u);
    auto filed = [&](const OdDbObjectId& id) {
      OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
      id.openObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
      return filer->data();
    };
    const auto singleWas = filed(cuts.at(e.standing)), rowWas = filed(cuts.at(e.row));
    ASSERT_EQ(view.openObject(OdDb::kForWrite)->erase(true), eOk);
    ASSERT_TRUE(cuts.at(e.standing).isErased());
    const OdGeMatrix3d by = OdGeMatrix3d::translation(OdGeVector3d(40, 30, 0));
    if (c.single) ASSERT_EQ(OdDbEntity::cast(e.standing.openObject(OdDb::kForWrite))->transformBy(by), eOk);
    if (c.row) ASSERT_EQ(OdDbEntity::cast(e.row.openObject(OdDb::kForWrite))->transformBy(by), eOk);
    if (c.respaced) {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite));
      row->releaseDist();
      row->appendDist(6, 150);
    }
    EXPECT_EQ(filed(cuts.at(e.standing)), singleWas) << "told while erased";
    ASSERT_EQ(view.openObject(OdDb::kForWrite, true)->erase(false), eOk);
    // OOPS's end: the view and its cuts came back.
    YlRcDocData data;
    data.eraseRecords.addErasedCutView(view);
    for (const auto& [reference, cut] : cuts) {
      DocIdPairItem back(cut);
      back.erased = false;
      back.setText(u"OOPS");
      data.eraseRecords.addBarCutErase(back);
    }
    data.processChanges();
    for (const OdDbObjectId& bar : {e.standing, e.row}) {
      const bool moved = bar == e.standing ? c.single : c.row || c.respaced;
      OdGeMatrix3d placement;
      ASSERT_EQ(YlRcBarReference::cast(bar.openObject())->getMatrix(0, placement), 0);
      YlRcBarCutPtr cut = YlRcBarCut::cast(cuts.at(bar).openObject());
      if (moved)
        EXPECT_TRUE(cut->getBarMatTransForm().isEqualTo(placement)) << (bar == e.standing ? "single" : "row");
      else
        EXPECT_EQ(filed(cuts.at(bar)), bar == e.standing ? singleWas : rowWas);
    }
    // The row's cut holds a placement for each of the row's bars as they stand now.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(e.row.openObject());
    OdArray<const OdGeMatrix3d*> placements;
    YlRcBarRowCut::cast(cuts.at(e.row).openObject())->getTransMatrixArray(placements);
    const unsigned bars = static_cast<unsigned>(row->getNrBar(false));
    EXPECT_EQ(placements.size(), bars);
    for (unsigned i = 0; i < placements.size() && i < bars; ++i) {
      OdGeMatrix3d placement;
      ASSERT_EQ(row->getMatrix(static_cast<int32_t>(i), placement), 0);
      ASSERT_NE(placements[i], nullptr) << i;
      EXPECT_TRUE(placements[i]->isEqualTo(placement)) << i;
    }
  }
}

// A move of the view's own formwork cut carries the view's planes along by the cut's motion alone: also
// after the view was moved on the sheet, and after the view was read again (as undo reads it) while its cut
// still stood moved and the cut was then put back. The element at the origin and away from it.
TEST_F(CutView, ItsPlanesFollowItsOwnCutWhereverTheViewStands) {
  const struct {
    const char* what;
    bool viewMoved, readAgain;
    OdGeVector3d at;
  } cases[] = {{"the view moved on the sheet", true, false, {}},
               {"the view read again, its cut put back", false, true, {}},
               {"the view moved, the element away from the origin", true, false, {25000, -14000, 0}},
               {"the view read again, the element away from the origin", false, true, {25000, -14000, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Element e(*this);
    const OdDbObjectId view = e.placedView(c.at);
    ASSERT_TRUE(YlRcCutView::cast(view.openObject(OdDb::kForWrite))->makeTransMatrix(nullptr));
    const OdGePoint3d planeWas = YlRcCutView::cast(view.openObject())->getCutPlane().pointOnPlane();
    const OdGeVector3d by(30, -20, 0);
    auto moveCut = [&] {
      ASSERT_EQ(OdDbEntity::cast(e.cuts[0].openObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(by)),
                eOk);
    };
    if (c.viewMoved)
      ASSERT_EQ(OdDbEntity::cast(view.openObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation({700, 300, 0})),
                eOk);
    if (c.readAgain) {
      const std::vector<OdUInt8> viewWas = written(view.openObject().get(), drawing.get());
      const std::vector<OdUInt8> cutWas = written(e.cuts[0].openObject().get(), drawing.get());
      moveCut();
      ASSERT_TRUE(YlRcCutView::cast(view.openObject())->getCutPlane().pointOnPlane().isEqualTo(planeWas + by));
      // Undo's order: the view first, its cut still moved; then the cut, which tells the view.
      ASSERT_EQ(readStrictly(view.openObject(OdDb::kForWrite).get(), viewWas, drawing.get()), eOk);
      ASSERT_EQ(readStrictly(e.cuts[0].openObject(OdDb::kForWrite).get(), cutWas, drawing.get()), eOk);
      ASSERT_TRUE(YlRcCutView::cast(view.openObject())->getCutPlane().pointOnPlane().isEqualTo(planeWas));
    }
    moveCut();
    YlRcCutViewPtr after = YlRcCutView::cast(view.openObject());
    EXPECT_TRUE(after->getCutPlane().pointOnPlane().isEqualTo(planeWas + by))
        << after->getCutPlane().pointOnPlane().x << "," << after->getCutPlane().pointOnPlane().y;
    EXPECT_TRUE(after->getCutDepthPlane().pointOnPlane().isEqualTo(planeWas + by + OdGeVector3d(0, 0, -500)));
  }
}

// A view erased while its element moves, turns or scales, then brought back (OOPS): at the command's end its
// planes follow the motion of its own formwork cut meanwhile, as the view would have had them follow had it
// stood. A plain scaling leaves them on the bars; a units change scales them with the bars, also after a
// move while the view was away. The element at the origin and away from it.
TEST_F(CutView, BroughtBackItsPlanesFollowWhatItsOwnCutDidMeanwhile) {
  const OdGeVector3d away(25000, -14000, 0);
  const OdGeMatrix3d moved = OdGeMatrix3d::translation({30, -20, 0});
  const OdGeMatrix3d halved = OdGeMatrix3d::scaling(0.5, {0, 0, 0});
  const struct {
    const char* what;
    OdGeVector3d at;
    OdGeMatrix3d by;
    bool follows;
    // A units change after the move: the element's cuts scale as every entity does.
    bool unitsChange;
  } cases[] = {
      {"moved", {}, moved, true, false},
      {"turned", {}, OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, {500, 200, 0}), true, false},
      {"scaled", {}, OdGeMatrix3d::scaling(2.0, {0, 0, 0}), false, false},
      {"moved, away from the origin", away, moved, true, false},
      {"turned, away from the origin", away,
       OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, OdGePoint3d(500, 200, 0) + away), true, false},
      {"scaled, away from the origin", away, OdGeMatrix3d::scaling(2.0, {0, 0, 0}), false, false},
      {"units changed", {}, OdGeMatrix3d::kIdentity, true, true},
      {"units changed, away from the origin", away, OdGeMatrix3d::kIdentity, true, true},
      {"moved, then units changed, away from the origin", away, moved, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Element e(*this);
    const OdDbObjectId view = e.placedView(c.at);
    ASSERT_TRUE(YlRcCutView::cast(view.openObject(OdDb::kForWrite))->makeTransMatrix(nullptr));
    YlRcCutViewPtr was = YlRcCutView::cast(view.openObject());
    const OdGePoint3d planeWas = was->getCutPlane().pointOnPlane(), depthWas = was->getCutDepthPlane().pointOnPlane();
    const OdGeVector3d normalWas = was->getCutPlane().normal(), depthViewWas = was->getCutDepthView();
    was.release();
    ASSERT_EQ(view.openObject(OdDb::kForWrite)->erase(true), eOk);
    ASSERT_EQ(OdDbEntity::cast(e.id.openObject(OdDb::kForWrite))->transformBy(c.by), eOk);
    if (c.unitsChange)
      ASSERT_TRUE(runAsCommand(u"AECDWGUNITSSETUP", [&] {
        for (const OdDbObjectId& entity : {e.id, e.cuts[0]})
          ASSERT_EQ(OdDbEntity::cast(entity.openObject(OdDb::kForWrite))->transformBy(halved), eOk);
      }));
    ASSERT_EQ(view.openObject(OdDb::kForWrite, true)->erase(false), eOk);
    YlRcDocData data;
    data.eraseRecords.addErasedCutView(view);
    data.processChanges();
    const OdGeMatrix3d motion = (c.unitsChange ? halved : OdGeMatrix3d::kIdentity) *
                                (c.follows ? c.by : OdGeMatrix3d::kIdentity);
    YlRcCutViewPtr after = YlRcCutView::cast(view.openObject());
    const OdGePoint3d plane = after->getCutPlane().pointOnPlane();
    const OdGeVector3d depthView = after->getCutDepthView();
    EXPECT_TRUE(plane.isEqualTo(motion * planeWas)) << plane.x << "," << plane.y << "," << plane.z;
    EXPECT_TRUE(after->getCutPlane().normal().isEqualTo((motion * normalWas).normal()));
    EXPECT_TRUE(after->getCutDepthPlane().pointOnPlane().isEqualTo(motion * depthWas));
    EXPECT_TRUE(depthView.isEqualTo(motion * depthViewWas)) << depthView.x << "," << depthView.y << "," << depthView.z;
  }
}

// A cut line drawn slanted across the plan: the formwork cut made along it stands in the view's cut plane
// only to rounding, and is in the view's depth whichever side the depth goes to.
TEST_F(CutView, AFormworkCutAlongASlantedCutLineIsInEitherDepth) {
  const OdGePoint3d lines[][2] = {{{300, -700, 0}, {700, 700, 0}}, {{-100, -100, 0}, {2100, 100, 0}},
                                  {{50100, 49300, 0}, {50500, 50700, 0}}, {{0, 0, 0}, {1234.5, 678.9, 0}}};
  for (const auto& line : lines) {
    for (const double side : {1.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << line[0].x << "," << line[0].y << " to " << line[1].x << "," << line[1].y
                                      << " depth side " << side);
      const OdDbObjectId formwork = append(YlRcFormwork::createObject().get());
      const OdGeVector3d along = (line[1] - line[0]).normal();
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(formwork);
      cut->setCoordSystem(line[0], along, OdGeVector3d::kZAxis, along.crossProduct(OdGeVector3d::kZAxis));
      OdDbObjectId cutId = append(cut.get());
      YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(cutId, false);
      YlRcCutViewPtr view(new YlRcCutView(formwork, cutId), kOdRxObjAttach);
      append(view.get());
      // The view's plane through the line's middle, its normal across the line as the command makes it.
      const OdGePoint3d middle = line[0] + (line[1] - line[0]) * 0.5;
      const OdGeVector3d across = OdGeVector3d::kZAxis.crossProduct(line[1] - line[0]).normal();
      EXPECT_EQ(view->setCut(OdGePlane(middle, across), across * (100.0 * side), true), 0);
      EXPECT_EQ(view->getFormCuts(), OdArray<OdDbObjectId>({cutId}));
    }
  }
}

// A ring lying in the depth (its plane square to the cut) gets a ring cut beside the single bar's and the
// row's, and keeps its class through a save.
TEST_F(CutView, ARingInTheDepthGetsARingCut) {
  Element e(*this);
  YlRcBarDefinitionPtr ringDefinition(new YlRcBarDefinitionRing(0.3, OdGeMatrix3d::kIdentity, 0.0, 2 * 3.14159265358979323846,
                                                                0, 0, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0,
                                                                u"1", 0, 0, true, -1, 0, u"TT12", -1.0, -1.0),
                                      kOdRxObjAttach);
  ringDefinition->solveBar(false, false);
  const OdDbObjectId ringId = drawing.get()->addOdDbObject(ringDefinition.get());
  const OdDbObjectId ring = append(new YlRcBarReference(OdGePoint3d(500, 200, 0.5), -OdGeVector3d::kZAxis,
                                                        OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, e.cuts[0], ringId,
                                                        YlRcCoverArray(), 1.0));
  e.list(ring);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
  const auto cuts = e.barCuts(view.get());
  ASSERT_EQ(cuts.count(ring), 1u);
  EXPECT_EQ(YlRcBarCut::cast(cuts.at(ring).openObject())->isA(), YlRcBarCutRing::desc());
  EXPECT_EQ(YlRcBarCut::cast(cuts.at(e.standing).openObject())->isA(), YlRcBarCut::desc());
  EXPECT_FALSE(YlRcBarRowCut::cast(cuts.at(e.row).openObject()).isNull());

  const std::vector<std::uint8_t> image = odDbSaveDrawing(drawing.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getOdDbObjectId(cuts.at(ring).getHandle()).openObject()->isA(), YlRcBarCutRing::desc());
}

// The unplaced images are the view's: destroyed, it frees them; a copy holds its own reference.
TEST_F(CutView, TheUnplacedImagesGoWithTheView) {
  OdDbLinePtr image = OdDbLine::createObject();
  {
    YlRcCutViewPtr view = YlRcCutView::createObject();
    image->addRef();
    view->getCut2dScratch().append(image.get());
    {
      YlRcCutView copy(*view);
      EXPECT_EQ(image->numRefs(), 3);
    }
    EXPECT_EQ(image->numRefs(), 2);
  }
  EXPECT_EQ(image->numRefs(), 1);
}

// A cut refused for its depth (none, or off the plane's normal) leaves the view as it was, its record byte
// for byte, through setCut and changeCut alike; the view cuts as before afterwards.
TEST_F(CutView, ARefusedCutLeavesTheViewAsItWas) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  const OdGePlane plane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  ASSERT_EQ(view->setCut(plane, OdGeVector3d(0, 0, -500), true), 0);
  const std::vector<OdUInt8> before = written(view.get(), drawing.get());
  const auto barCuts = e.barCuts(view.get());
  struct Case {
    const char* what;
    bool change;
    OdGePlane plane;
    OdGeVector3d depth;
  } cases[] = {
      {"setCut, no depth", false, OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis), OdGeVector3d()},
      {"setCut, depth within the tolerance", false, plane, OdGeVector3d(0, 0, -1e-7)},
      {"setCut, depth off the normal", false, OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis),
       OdGeVector3d(0, 0, -500)},
      {"changeCut, no depth", true, OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis), OdGeVector3d()},
      {"changeCut, depth off the normal", true, OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis),
       OdGeVector3d(0, 0, -500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.change ? view->changeCut(c.plane, c.depth) : view->setCut(c.plane, c.depth, true), 362);
    EXPECT_EQ(written(view.get(), drawing.get()), before);
    EXPECT_EQ(view->getCutDepthPlane().pointOnPlane(), OdGePoint3d(0, 0, -500));
    EXPECT_EQ(e.barCuts(view.get()), barCuts);
  }
  EXPECT_EQ(view->setCut(plane, OdGeVector3d(0, 0, -500), true), 0);
  EXPECT_EQ(written(view.get(), drawing.get()), before);
}

// changeCut replaces the cut: a cut that catches bars makes them afresh and the old ones go; one that
// catches nothing, or one declined, leaves the view (its planes and record) and the bar cuts as they were.
TEST_F(CutView, ChangeCutMakesTheBarCutsAfreshOrLeavesThemAsTheyWere) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
  const auto before = e.barCuts(view.get());
  const OdArray<OdDbObjectId> formworkCuts = view->getFormCuts();
  const std::vector<OdUInt8> record = written(view.get(), drawing.get());
  const RefusedCut refused[] = {
      kNothingCaught,
      // Just above the first formwork cut, across the standing bar only: the user says No.
      {"declined", OdGePlane(OdGePoint3d(0, 0, 0.25), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -0.1), 7, 364},
  };
  for (const RefusedCut& c : refused) {
    SCOPED_TRACE(c.what);
    win::msgBoxClear();
    if (c.answer) win::msgBoxPushAnswer(c.answer);
    EXPECT_EQ(view->changeCut(c.plane, c.depth), c.result);
    EXPECT_EQ(e.barCuts(view.get()), before);
    EXPECT_EQ(view->getFormCuts(), formworkCuts);
    for (const auto& [reference, cut] : before) EXPECT_FALSE(cut.isErased());
    EXPECT_EQ(view->getCutPlane().pointOnPlane(), OdGePoint3d::kOrigin);
    EXPECT_EQ(view->getCutDepthPlane().pointOnPlane(), OdGePoint3d(0, 0, -500));
    EXPECT_EQ(written(view.get(), drawing.get()), record);
  }

  ASSERT_EQ(view->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500)), 0);
  const auto after = e.barCuts(view.get());
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [reference, cut] : before) {
    EXPECT_TRUE(cut.isErased());
    ASSERT_EQ(after.count(reference), 1u);
    EXPECT_NE(after.at(reference), cut);
  }
}

// Under YLRCREGENRCD a cut that catches no formwork cut shows no message: 363 with no bar cut, 0 with
// some; elsewhere 5403 tells and 5402 asks the user (No gives 364).
TEST_F(CutView, RegeneratingAsksNothing) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  // Just above the first formwork cut, across the standing bar.
  const OdGePlane above(OdGePoint3d(0, 0, 0.25), OdGeVector3d::kZAxis);
  const OdGeVector3d shallow(0, 0, -0.1);
  const OdGePlane below(OdGePoint3d(0, 0, -5000), OdGeVector3d::kZAxis);
  struct Case {
    const char16_t* command;
    bool withBars;
    int result;
    size_t messages;
    UINT type;  // of the message shown: a note, or a question of Yes and No
  } cases[] = {{u"YLRCREGENRCD", false, 363, 0, 0}, {u"LINE", false, 363, 1, 48}, {u"YLRCREGENRCD", true, 0, 0, 0},
               {u"LINE", true, 364, 1, 292}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::utf16ToUtf8(c.command) << " bars " << c.withBars);
    if (c.withBars)
      ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
    view->clearFormCuts();
    int result = -1;
    win::msgBoxClear();
    if (c.result == 364) win::msgBoxPushAnswer(7);
    ASSERT_TRUE(runAsCommand(c.command, [&] { result = view->setCut(c.withBars ? above : below, shallow, true); }));
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(win::msgBoxLog().size(), c.messages);
    if (c.messages) EXPECT_EQ(win::msgBoxLog()[0].type, c.type);
    win::msgBoxClear();
  }
}


// A view that shows bars only, its formwork cuts gone: a new cut that catches nothing (363), or one that
// catches another bar, listed by a formwork cut across the view, which the user declines (364), leaves the
// view's record, its bar cuts' records and model space as they were; taken, the bar caught gets its cut and
// the others' go. The same through setCut and through the move of the view's cut line mark, which drops the
// cuts of the bars it no longer catches and then sets the cut.
TEST_F(CutView, SetCutRefusedLeavesABarsOnlyViewAsItWas) {
  // Both in the one drawing, each with an element of its own.
  for (const bool byMark : {false, true}) {
    SCOPED_TRACE(byMark ? "mark moved" : "setCut");
    Element e(*this);
    const OdDbObjectId aside = append(new YlRcBarReference(OdGePoint3d(300, 100, 5000), -OdGeVector3d::kZAxis,
                                                           OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, e.cuts[2],
                                                           e.definition, YlRcCoverArray(), 1.0));
    YlRcFormworkCut::cast(e.cuts[2].openObject(OdDb::kForWrite))->appendBarReference(aside);
    YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
    append(view.get());
    auto barCutsInSpace = [&] {
      size_t n = 0;
      OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        n += YlRcBarCut::cast(it->objectId().openObject()).isNull() ? 0 : 1;
      return n;
    };
    // The mark's move tells no result: the view's answer is the one setCut gives.
    const YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
    auto cutBy = [&](OdGePlane plane, OdGeVector3d depth, int result) {
      if (!byMark) return view->setCut(plane, depth, true);
      OdArray<void*> moved;
      moved.append(&plane);
      moved.append(&depth);
      view->notifyChange(mark.get(), &moved);
      return result;
    };
    // Just above the first formwork cut, across the standing bar and the row.
    ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d(0, 0, 0.25), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -0.1), true), 0);
    view->clearFormCuts();
    const auto before = e.barCuts(view.get());
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before.count(e.standing) + before.count(e.row), 2u);
    std::map<OdDbObjectId, std::vector<OdUInt8>> barRecords;
    for (const auto& [reference, cut] : before) barRecords[cut] = written(cut.openObject(), drawing.get());
    const size_t inSpace = barCutsInSpace();
    const std::vector<OdUInt8> record = written(view.get(), drawing.get());
    // Just below the top of a bar high above the others.
    const OdGePlane acrossAside(OdGePoint3d(0, 0, 4999.75), OdGeVector3d::kZAxis);
    const RefusedCut refused[] = {
        kNothingCaught,
        {"another bar, declined", acrossAside, OdGeVector3d(0, 0, -0.1), 7, 364},
    };
    for (const RefusedCut& c : refused) {
      SCOPED_TRACE(c.what);
      win::msgBoxClear();
      if (c.answer) win::msgBoxPushAnswer(c.answer);
      EXPECT_EQ(cutBy(c.plane, c.depth, c.result), c.result);
      EXPECT_EQ(win::msgBoxLog().size(), 1u);
      EXPECT_EQ(e.barCuts(view.get()), before);
      EXPECT_TRUE(view->getFormCuts().isEmpty());
      for (const auto& [reference, cut] : before) {
        EXPECT_FALSE(cut.isErased());
        EXPECT_EQ(written(cut.openObject(OdDb::kForRead, true), drawing.get()), barRecords[cut]);
      }
      EXPECT_EQ(barCutsInSpace(), inSpace);
      EXPECT_EQ(written(view.get(), drawing.get()), record);
    }

    win::msgBoxClear();
    win::msgBoxPushAnswer(6);
    ASSERT_EQ(cutBy(acrossAside, OdGeVector3d(0, 0, -0.1), 0), 0);
    const auto after = e.barCuts(view.get());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.count(aside), 1u);
    for (const auto& [reference, cut] : before) EXPECT_TRUE(cut.isErased());
    EXPECT_TRUE(view->getFormCuts().isEmpty());
    EXPECT_EQ(view->getCutPlane().pointOnPlane(), acrossAside.pointOnPlane());
  }
}

// A view showing bars only, cut at z 0.25, and its cut line mark drawn in a view of its own: the mark's
// middle grip dragged by (0,0,-5000.25), where nothing is caught, shows 5403 and leaves the view and the
// mark filed as they were; the next drag, taken, moves the cut and the mark's line alike.
TEST_F(CutView, AMarkDraggedWhereNothingIsCaughtStaysOnTheViewsCut) {
  Element e(*this);
  OdDbObjectId viewId;
  {
    YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
    viewId = append(view.get());
    ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d(0, 0, 0.25), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -0.1), true), 0);
    view->clearFormCuts();
  }
  const OdDbObjectId owner = append(YlRcCutView::createObject().get());
  YlRcCutViewMarkPtr made(new YlRcCutViewMark(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), 10.0, 0.6, true,
                                              OdGeVector3d(0, 50, 0), u"CONTINUOUS", TZMark::kArrow, 6.0, u"A",
                                              u"STANDARD", 2.5, 1.0, TZMark::kTextHorizontal, u"CUT", OdDbObjectId()),
                          kOdRxObjAttach);
  const OdDbObjectId mark = append(made.get());
  made->setMarkOwnerId(owner);
  made->setMarkCutId(viewId);
  made = nullptr;
  auto dragMiddle = [&](const OdGeVector3d& by) {
    ASSERT_TRUE(runAsCommand(u"GRIP", [&] {
      YlRcCutViewMarkPtr m = YlRcCutViewMark::cast(mark.openObject(OdDb::kForWrite));
      OdGePoint3dArray grips;
      ASSERT_EQ(m->getGripPoints(grips), eOk);
      OdGePoint3d first, second;
      m->getLinePoints(first, second);
      for (unsigned i = 0; i < grips.size(); ++i)
        if (grips[i].isEqualTo(first + (second - first) / 2.0))
          EXPECT_EQ(m->moveGripPointsAt(OdIntArray({static_cast<int>(i)}), by), eOk);
    }));
  };
  const std::vector<OdUInt8> view = written(viewId.openObject(), drawing.get());
  const std::vector<OdUInt8> line = written(mark.openObject(), drawing.get());
  win::msgBoxClear();
  dragMiddle(OdGeVector3d(0, 0, -5000.25));
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 48u);
  EXPECT_EQ(written(viewId.openObject(), drawing.get()), view);
  EXPECT_EQ(written(mark.openObject(), drawing.get()), line);
  win::msgBoxClear();
  win::msgBoxPushAnswer(6);
  dragMiddle(OdGeVector3d(0, 0, 0.1));
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  OdGePoint3d first, second;
  YlRcCutViewMark::cast(mark.openObject())->getLinePoints(first, second);
  EXPECT_NEAR(first.z, 0.1, 1e-9);
  EXPECT_NEAR(YlRcCutView::cast(viewId.openObject())->getCutPlane().pointOnPlane().z, 0.35, 1e-9);
}

// A bar reference that refuses to open for write while told to, as one on a locked drawing does.
class RefusingReference : public YlRcBarReference {
public:
  ODRX_DECLARE_MEMBERS(RefusingReference);
  RefusingReference() = default;
  using YlRcBarReference::YlRcBarReference;
  static bool refusing;
  OdResult subOpen(OdDb::OpenMode mode) override {
    return refusing && mode == OdDb::kForWrite ? eLockViolation : YlRcBarReference::subOpen(mode);
  }
};
bool RefusingReference::refusing = false;
ODRX_DXF_DEFINE_MEMBERS(RefusingReference, YlRcBarReference, DBOBJECT_CONSTR, 31, 1, 0, u"REFUSINGREFERENCE", u"Tests")

// A view showing bars only, its mark moved across another bar alone, which the user takes: the new bar's
// cut cannot be made (its reference refuses the write), so the view would show nothing. 5403 tells it,
// and the view, its bar cuts and their records stay as they were; once the reference takes writes, the
// same move is taken.
TEST_F(CutView, AMarkMoveWhoseOnlyNewCutCannotBeMadeLeavesTheViewAsItWas) {
  static const bool registered = (RefusingReference::rxInit(), true);
  (void)registered;
  Element e(*this);
  const OdDbObjectId aside = append(new RefusingReference(OdGePoint3d(300, 100, 5000), -OdGeVector3d::kZAxis,
                                                          OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, e.cuts[2],
                                                          e.definition, YlRcCoverArray(), 1.0));
  YlRcFormworkCut::cast(e.cuts[2].openObject(OdDb::kForWrite))->appendBarReference(aside);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  ASSERT_EQ(view->setCut(OdGePlane(OdGePoint3d(0, 0, 0.25), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -0.1), true), 0);
  view->clearFormCuts();
  const auto before = e.barCuts(view.get());
  ASSERT_EQ(before.size(), 2u);
  std::map<OdDbObjectId, std::vector<OdUInt8>> barRecords;
  for (const auto& [reference, cut] : before) barRecords[cut] = written(cut.openObject(), drawing.get());
  const std::vector<OdUInt8> record = written(view.get(), drawing.get());
  const YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  const OdGePlane acrossAside(OdGePoint3d(0, 0, 4999.75), OdGeVector3d::kZAxis);
  const OdGeVector3d depth(0, 0, -0.1);
  win::msgBoxClear();
  win::msgBoxPushAnswer(6);
  RefusingReference::refusing = true;
  const int refused = view->markMovedTo(mark.get(), acrossAside, depth);
  RefusingReference::refusing = false;
  EXPECT_EQ(refused, 363);
  ASSERT_EQ(win::msgBoxLog().size(), 2u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 292u);
  EXPECT_EQ(win::msgBoxLog()[1].type, 48u);
  EXPECT_EQ(e.barCuts(view.get()), before);
  for (const auto& [reference, cut] : before) {
    EXPECT_FALSE(cut.isErased());
    EXPECT_EQ(written(cut.openObject(OdDb::kForRead, true), drawing.get()), barRecords[cut]);
  }
  EXPECT_EQ(written(view.get(), drawing.get()), record);

  win::msgBoxClear();
  win::msgBoxPushAnswer(6);
  EXPECT_EQ(view->markMovedTo(mark.get(), acrossAside, depth), 0);
  const auto after = e.barCuts(view.get());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.count(aside), 1u);
  win::msgBoxClear();
}

// Placed, the point of the content the insertion kind names lands on the placement point: the bottom left
// corner (6), the centre (4); mirrored the X and Z axes turn. The 2D images of a fresh cut lie at the
// translations of their formwork cuts, the first at the origin, all in the plane.
TEST_F(CutView, PlacedByTheInsertionPointAndImagedAtTheTranslations) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(view.get());
  ASSERT_EQ(view->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500)), 0);
  ASSERT_EQ(view->getFormCuts().size(), 2u);
  ASSERT_EQ(view->getCut2dScratch().size(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    OdGePoint3d at;
    OdGeVector3d x, y, z;
    static_cast<YlRcFormworkCut2d*>(view->getCut2dScratch()[i])->getCoordSys(at, x, y, z);
    EXPECT_EQ(at, view->getFormCuts()[i] == e.cuts[0] ? OdGePoint3d() : OdGePoint3d(200, 50, 0));
  }
  struct Case {
    TZCut::TzInsertPoints kind;
    bool mirror;
    OdGeVector3d insert, x;
  } cases[] = {
      {TZCut::kBottomLeft, false, {0, 0, 0}, OdGeVector3d::kXAxis},
      {TZCut::kCentre, false, {-500, -200, 0}, OdGeVector3d::kXAxis},
      {TZCut::kTopLeft, false, {0, -400, 0}, OdGeVector3d::kXAxis},
      {TZCut::kBottomLeft, true, {1000, 0, 0}, -OdGeVector3d::kXAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.mirror ? " mirrored" : ""));
    view->setInsertPointKind(c.kind);
    EXPECT_TRUE(view->setJig(OdGePoint3d(5000, 0, 0), 0.0, c.mirror).isEqualTo(c.insert));
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    view->getCoordSystem(origin, x, y, z);
    EXPECT_EQ(origin, OdGePoint3d(5000, 0, 0));
    EXPECT_TRUE(x.isEqualTo(c.x));
    EXPECT_TRUE(z.isEqualTo(c.mirror ? -OdGeVector3d::kZAxis : OdGeVector3d::kZAxis));
  }
  // A quarter turn turns the insert vector with the axes.
  view->setInsertPointKind(TZCut::kCentre);
  EXPECT_TRUE(view->setJig(OdGePoint3d::kOrigin, 3.14159265358979323846 / 2.0, false).isEqualTo(OdGeVector3d(200, -500, 0)));
  for (void* image : view->getCut2dScratch()) static_cast<OdDbEntity*>(image)->release();
  view->getCut2dScratch().clear();

  // The element text: the prefix alone in a buffer of 20, the prefix and the count in a larger one.
  OdChar small[20], large[64];
  view->getElementDescription(u"Beam", small, 20);
  EXPECT_EQ(OdString(small), OdString(u"Beam"));
  view->getElementDescription(u"Beam", large, 64);
  EXPECT_EQ(OdString(large).left(5), OdString(u"Beam "));
  EXPECT_GT(OdString(large).getLength(), 5);
}

// A formwork cut that joins a view already placed (a deeper cut) gets its image in the drawing at once,
// linked to the view and laid where the placing lays it; the images already there stay as they are.
TEST_F(CutView, ACutJoiningAPlacedViewGetsItsImageInTheDrawing) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  const OdDbObjectId viewId = append(view.get());
  ASSERT_EQ(view->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -100)), 0);
  ASSERT_EQ(view->getFormCuts(), OdArray<OdDbObjectId>({e.cuts[0]}));
  // Placed away from the origin as the placing does: its images appended, its frame made.
  view->setInsertPointKind(TZCut::kBottomLeft);
  view->setJig(OdGePoint3d(-4000, 2500, 0), 0.0, false);
  view->placeCut2dScratch(1.0);
  view->appendCut2dScratch();
  for (const OdDbObjectId& id : view->getFormworkCuts2d())
    YlRcFormworkCut2d::cast(id.openObject(OdDb::kForWrite))->setCutViewId(viewId);
  view->setExtentsToArray();
  ASSERT_EQ(view->getFormworkCuts2d().size(), 1u);
  const OdDbObjectId first = view->getFormworkCuts2d()[0];

  ASSERT_EQ(view->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500)), 0);
  ASSERT_EQ(view->getFormCuts().size(), 2u);
  EXPECT_TRUE(view->getCut2dScratch().isEmpty());
  const OdArray<OdDbObjectId> images = view->getFormworkCuts2d();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0], first);
  YlRcFormworkCut2dPtr joined = YlRcFormworkCut2d::cast(images[1].openObject());
  ASSERT_FALSE(joined.isNull());
  EXPECT_EQ(joined->get3dCut(), e.cuts[1]);
  EXPECT_EQ(joined->getCutViewId(), viewId);
  EXPECT_EQ(joined->ownerId(), drawing.get()->getModelSpaceId());
  // Laid as the placing lays it: the same frame as a fresh placing of both gives.
  YlRcCutViewPtr fresh(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  append(fresh.get());
  ASSERT_EQ(fresh->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500)), 0);
  fresh->setInsertPointKind(TZCut::kBottomLeft);
  fresh->setJig(OdGePoint3d(-4000, 2500, 0), 0.0, false);
  fresh->placeCut2dScratch(1.0);
  for (void* made : fresh->getCut2dScratch()) {
    YlRcFormworkCut2d* image = static_cast<YlRcFormworkCut2d*>(made);
    if (image->get3dCut() != e.cuts[1]) continue;
    OdGePoint3d a, b;
    OdGeVector3d ax, ay, az, bx, by, bz;
    image->getCoordSys(a, ax, ay, az);
    joined->getCoordSys(b, bx, by, bz);
    EXPECT_TRUE(a.isEqualTo(b, OdGeTol(1e-6))) << a.x << "," << a.y << " / " << b.x << "," << b.y;
    EXPECT_TRUE(ax.isEqualTo(bx) && ay.isEqualTo(by));
  }
  fresh->releaseCut2dScratch();
}

// The element's view placed beside it with its 2D images, bar cuts, frame and scale label, painted by the
// host (build/tests/cut/view.png, for a person to look at).
TEST_F(CutView, PaintedByTheHost) {
  Element e(*this);
  YlRcCutViewPtr view(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  const OdDbObjectId viewId = append(view.get());
  ASSERT_EQ(view->changeCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500)), 0);
  view->setInsertPointKind(TZCut::kBottomLeft);
  view->setJig(OdGePoint3d(3000, 0, 0), 0.0, false);
  // The images were made before the view was placed: the placing lays them where the view lies.
  view->placeCut2dScratch(1.0);
  OdDbObjectId outlined;
  for (void* made : view->getCut2dScratch()) {
    YlRcFormworkCut2dPtr image(static_cast<YlRcFormworkCut2d*>(made), kOdRxObjAttach);
    image->setCutViewId(viewId);
    view->appendCutCuts2d(append(image.get()));
    if (image->get3dCut() == e.cuts[0]) outlined = image->objectId();
  }
  view->getCut2dScratch().clear();
  // The outlined cut's image covers its 1000 by 400 from the insertion point.
  ASSERT_FALSE(outlined.isNull());
  {
    OdGeExtents3d box;
    ASSERT_EQ(YlRcFormworkCut2d::cast(outlined.openObject())->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(3000, 0, 0), OdGeTol(1e-6))) << box.minPoint().x << " " << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(4000, 400, 0), OdGeTol(1e-6))) << box.maxPoint().x << " " << box.maxPoint().y;
  }
  YlRcCutViewScalePtr label(new YlRcCutViewScale(OdGePoint3d(3000, -150, 0), u"Section A", 1.0, OdDbObjectId(), 60.0, 0.0),
                            kOdRxObjAttach);
  view->setScaleId(append(label.get()));
  ASSERT_EQ(view->remakeCutView(), 0);
  view->setExtentsToArray();
  ASSERT_EQ(view->getCorners().size(), 4u);
  view.release();
  label.release();

  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path work = pictures / "view-work";
  fs::create_directories(work);
  odDbWriteFile(drawing.get(), OdString(win::utf8ToUtf16((pictures / "view.dwg").string()).c_str()));
  const std::string output =
      runHost(work, "OPEN\n" + (pictures / "view.dwg").string() + "\nPNGOUT\n" + (pictures / "view.png").string() +
                        "\n\n\nQUIT\n",
              "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ");
  EXPECT_TRUE(fs::exists(pictures / "view.png")) << output;
  // The host draws the outlined image itself.
  EXPECT_EQ(output.find("YlRcFormworkCut2d " + win::utf16ToUtf8(outlined.getHandle().ascii().c_str())), std::string::npos) << output;
  EXPECT_EQ(output.find("(exit status"), std::string::npos) << output;
  EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
  fs::remove_all(work);
}

// ---- the scale label

TEST(CutViewScale, TheLabelShowsTheViewsScale) {
  struct Case {
    double drawing, view;
    const char16_t* prefix;
    const char16_t* label;
  } cases[] = {
      {50, 2, u"M", u"M 1:25"},      {50, 4, u"M", u"M 1:12.5"},  {50, 3, u"M", u"M 1:16.67"},
      {100, 1, u"M", u"M 1:100"},    {50, 2, u"", u" 1:25"},      {50, 0, u"M", u"M"},
      {50, -2, u"M", u"M"},          {1e12, 1e-3, u"M", u"M 1:1000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawing << " / " << c.view);
    EXPECT_EQ(YlRcCutViewScale::labelText(c.prefix, c.drawing, c.view), OdString(c.label));
  }
}

TEST_F(CutView, TheScaleLabelFilesItsScaleAndALaterVersionIsAProxy) {
  YlRcCutViewScalePtr label(new YlRcCutViewScale(OdGePoint3d(1, 2, 0), u"M", 4.0, OdDbObjectId(), 2.5, 0.0),
                            kOdRxObjAttach);
  const std::vector<OdUInt8> bytes = written(label.get(), drawing.get());
  YlRcCutViewScalePtr back = YlRcCutViewScale::createObject();
  ASSERT_EQ(readStrictly(back.get(), bytes, drawing.get()), eOk);
  EXPECT_EQ(back->getScaleCutScale(), 4.0);
  EXPECT_EQ(back->textString(), OdString(u"M"));
  EXPECT_EQ(written(back.get(), drawing.get()), bytes);

  // The class version follows the text's record and the level marker.
  OdDbMemoryFilerPtr f = filerOn(drawing.get());
  label->OdDbText::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(1);
  f->wrDouble(4.0);
  YlRcCutViewScalePtr later = YlRcCutViewScale::createObject();
  EXPECT_EQ(readStrictly(later.get(), f->data(), drawing.get()), eMakeMeProxy);

  // Any grip moves the whole label; the drawing shows the prefix and the scale.
  label->moveGripPointsAt(OdIntArray({0}), OdGeVector3d(10, 0, 0));
  EXPECT_EQ(label->position(), OdGePoint3d(11, 2, 0));
  OdGiRecorder recorder;
  recorder.setDatabase(drawing.get());
  label->saveAs(recorder.worldDraw(), 0);
  ASSERT_EQ(recorder.records().size(), 1u);
  EXPECT_EQ(recorder.records()[0].text, OdString(u"M 1:12.5"));
}

std::string drawnText(const YlRcCutViewScale* label, OdDbDatabase* db) {
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  label->saveAs(recorder.worldDraw(), 0);
  return recorder.records().size() == 1 ? win::utf16ToUtf8(recorder.records()[0].text.c_str()) : "<not one text>";
}

// OPEN of a .dxf gives the label back as it was: the text it wrote, on its layer and in its colour, and
// the ratio it showed.
TEST_F(CutView, TheScaleLabelComesBackFromDxfAsTheTextItWrote) {
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"VIEW TITLES");
  OdDbSymbolTablePtr(drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
  YlRcCutViewScalePtr label(new YlRcCutViewScale(OdGePoint3d(1, 2, 0), u"Section A", 4.0, OdDbObjectId(), 2.5, 0.3),
                            kOdRxObjAttach);
  label->setLayer(OdString(u"VIEW TITLES"));
  label->setColorIndex(5);
  const OdDbHandle handle = append(label.get()).getHandle();
  const std::string dxf = odDbSaveDxf(drawing.get());
  OdDbDatabasePtr back = ReadDxfWithoutWarnings(dxf);
  ASSERT_FALSE(back.isNull());
  YlRcCutViewScalePtr read = YlRcCutViewScale::cast(back->getOdDbObjectId(handle).openObject());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->textString(), OdString(u"Section A"));
  EXPECT_TRUE(read->position().isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_DOUBLE_EQ(read->height(), 2.5);
  EXPECT_NEAR(read->rotation(), 0.3, 1e-12);
  EXPECT_EQ(read->layer(), OdString(u"VIEW TITLES"));
  EXPECT_EQ(read->colorIndex(), 5);
  EXPECT_EQ(read->getScaleCutScale(), 4.0);
  EXPECT_EQ(drawnText(read.get(), back.get()), "Section A 1:12.5");
}

// A label of a file that does not carry its scale (an earlier writer's) has no ratio to show: it draws
// its prefix alone, not the ratio of a label of scale 1 ("1:50"), which would look right and be wrong.
TEST_F(CutView, AScaleLabelReadWithoutItsScaleShowsThePrefixAlone) {
  YlRcCutViewScalePtr label(new YlRcCutViewScale(OdGePoint3d(1, 2, 0), u"Section A", 4.0, OdDbObjectId(), 2.5, 0.0),
                            kOdRxObjAttach);
  const OdDbHandle handle = append(label.get()).getHandle();
  std::string dxf = odDbSaveDxf(drawing.get());
  const std::string own = "100\r\nYlRcCutViewScale\r\n";
  const size_t at = dxf.find(own);
  ASSERT_NE(at, std::string::npos);
  // The marker and the one group after it.
  size_t end = at + own.size();
  for (int line = 0; line < 2; ++line) end = dxf.find("\r\n", end) + 2;
  dxf.erase(at, end - at);
  OdDbDatabasePtr back = ReadDxfWithoutWarnings(dxf);
  ASSERT_FALSE(back.isNull());
  YlRcCutViewScalePtr read = YlRcCutViewScale::cast(back->getOdDbObjectId(handle).openObject());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->textString(), OdString(u"Section A"));
  EXPECT_EQ(drawnText(read.get(), back.get()), "Section A");
}

}  // namespace
