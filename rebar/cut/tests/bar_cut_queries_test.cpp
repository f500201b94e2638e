// What the descriptions, the row dimensions and the cut views ask of a bar cut and set on it: mask texts,
// extreme points, the nearest point, dimension directions, the bar's mark and formwork, how it is drawn and
// laid out, and whether it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CallFunctions.h"
#include "TZDataBarDraw.h"
#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcCutEntity.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "cut_probe.h"
#include "cut_scene.h"
#include "row_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An entity that keeps what a cut tells it.
class ToldEntity : public YlRcEntity {
public:
  ODRX_DECLARE_MEMBERS(ToldEntity);
  YLRC_CUT_ENTITY_DEFAULTS
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override {
    told.push_back({changed, data ? *data : OdArray<void*>()});
    if (data && data->size() == 2 && (*data)[1]) value = *static_cast<const bool*>((*data)[1]);
  }
  OdResult dwgInFields(OdDbDwgFiler* filer) override { return YlRcEntity::dwgInFields(filer); }
  void dwgOutFields(OdDbDwgFiler* filer) const override { YlRcEntity::dwgOutFields(filer); }
  OdResult dxfInFields(OdDbDxfFiler* filer) override { return YlRcEntity::dxfInFields(filer); }
  void dxfOutFields(OdDbDxfFiler* filer) const override { YlRcEntity::dxfOutFields(filer); }
  struct Told {
    const OdDbObject* changed;
    OdArray<void*> data;
  };
  std::vector<Told> told;
  bool value = true;
};
ODRX_DXF_DEFINE_MEMBERS(ToldEntity, YlRcEntity, DBOBJECT_CONSTR, 31, 1, 0, u"TESTTOLDENTITY", u"Tests")

class CutQueries : public ::testing::Test {
protected:
  void SetUp() override {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    if (!ToldEntity::desc()) ToldEntity::rxInit();
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A cut of a bar of the definition (with the definition's mark given), in a drawing.
  CutProbePtr cutOf(YlRcBarDefinition* definition) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = drawing.get()->addOdDbObject(definition);
    CutProbePtr cut = newProbe();
    cut->refId = append(bar.get());
    cut->defId = definition->objectId();
    return cut;
  }
  ScratchDrawing drawing;
};

// ---- description texts

TEST_F(CutQueries, DescriptionTexts) {
  char16_t buffer[Mobrel::kDescTextSize + 8];
  auto ask = [&](YlRcBarCut* cut, int code, Orva::ErrorStatus& status) {
    for (char16_t& c : buffer) c = u'#';
    buffer[0] = 0;
    char16_t* text = buffer;
    status = cut->getDescString(static_cast<Mobrel::TextSymbol>(code), text);
    return std::u16string(buffer);
  };
  Orva::ErrorStatus status = -1;
  // A single cut counts one bar without opening anything.
  CutProbePtr alone = newProbe();
  EXPECT_EQ(ask(alone.get(), 2, status), u"1");
  EXPECT_EQ(status, 0);
  // Other codes are the bar's; 353 when it does not open.
  EXPECT_EQ(ask(alone.get(), 1, status), u"");
  EXPECT_EQ(status, 353);
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  CutProbePtr cut = cutOf(bar.get());
  EXPECT_EQ(ask(cut.get(), 1, status), u"1");
  EXPECT_EQ(status, 0);
  // A material name longer than a description text is cut to it, the terminator included, and nothing is
  // written beyond.
  const std::u16string longName(1000, u'7');
  delete[] bar->barMaterialName;
  bar->barMaterialName = new OdChar[longName.size() + 1];
  std::copy(longName.c_str(), longName.c_str() + longName.size() + 1, bar->barMaterialName);
  EXPECT_EQ(ask(cut.get(), 6, status), std::u16string(Mobrel::kDescTextSize - 1, u'7'));
  EXPECT_EQ(status, 0);
  for (int i = Mobrel::kDescTextSize; i < Mobrel::kDescTextSize + 8; ++i) EXPECT_EQ(buffer[i], u'#') << i;

  // A row cut: its bars counted when its formwork cut lies in the drawing plane as laid out, one when the
  // view shows the row across; 353 without its formwork cut.
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
  const OdDbObjectId rowId = append(row.get());
  row.release();
  YlRcBarRowCutPtr rowCut = YlRcBarRowCut::createObject();
  rowCut->setRefId(rowId);
  EXPECT_EQ(ask(rowCut.get(), 2, status), u"");
  EXPECT_EQ(status, 353);
  rowCut->setFormCutId(append(YlRcFormworkCut::createObject().get()));
  EXPECT_EQ(ask(rowCut.get(), 2, status), u"4");
  EXPECT_EQ(status, 0);
  rowCut->setCutMatrixC(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
  EXPECT_EQ(ask(rowCut.get(), 2, status), u"1");
}

// ---- extreme points

TEST_F(CutQueries, ExtremePoints) {
  struct Case {
    const char* what;
    Mobrel::TzDrawCutType type;
    OdGePoint3dArray cutPoints, vertices;
    OdArray<bool> inside;
    bool wholeBar;
    std::vector<Orva::ErrorStatus> statuses;
    OdGePoint3d first, second;  // of the first answer
  };
  const Case cases[] = {
      {"three cut points", Mobrel::kDrawCutPoints, {{1, 0, 4}, {2, 0, 4}, {3, 0, 4}}, {}, {}, false, {366, 366, 366, 353},
       {1, 0, 0}, {1, 0, 0}},
      {"nothing inside", Mobrel::kDrawCutProjection, {}, {{0, 0, 0}, {5, 0, 0}, {9, 0, 0}}, {false, false, false}, false,
       {353}, {}, {}},
      {"the whole bar", Mobrel::kDrawCutProjection, {}, {{0, 0, 0}, {5, 4, 0}, {9, 0, 0}}, {false, false, false}, true,
       {0, 353}, {0, 0, 0}, {9, 0, 0}},
      {"coincident vertices", Mobrel::kDrawCutProjection, {}, {{4, 4, 0}, {4, 4, 0}}, {true, true}, false, {366, 353},
       {4, 4, 0}, {4, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = newProbe();
    cut->setCutGeometry(c.cutPoints, c.vertices, {}, c.inside, 2.0);
    cut->drawCutType = c.type;
    int cursor = 0;
    std::vector<Orva::ErrorStatus> statuses;
    OdGePoint3d pair[2], first[2];
    OdGeVector3d direction;
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      statuses.push_back(cut->getProjectExtrems(pair, direction, cursor, c.wholeBar));
      if (i == 0) first[0] = pair[0], first[1] = pair[1];
    }
    EXPECT_EQ(statuses, c.statuses);
    if (c.statuses[0] == 353) continue;
    EXPECT_TRUE(first[0].isEqualTo(c.first));
    EXPECT_TRUE(first[1].isEqualTo(c.second));
  }
}

// Over the four scheme points: each present point with its kind word, paired with the next one present.
TEST_F(CutQueries, ExtremePointsOfTheFourSchemePoints) {
  CutProbePtr cut = newProbe();
  cut->drawDiameter = 2.0;
  cut->drawCutType = Mobrel::kDrawCutScheme;
  cut->schemeFlag = true;
  const OdGePoint3d points[4] = {{0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}};
  const OdInt32 kinds[4] = {256 + 2, 256 + 1, 0, 258};  // the third is not there
  for (int i = 0; i < 4; ++i) {
    cut->schemePoints[i] = points[i];
    cut->schemePointKinds[i] = kinds[i];
  }
  int cursor = 0;
  OdGePoint3d pair[2];
  OdGeVector3d direction;
  OdInt32 kind = -1;
  EXPECT_EQ(cut->getProjectExtremsDP(pair, kind, direction, cursor), 0);
  EXPECT_EQ(kind, 258);
  EXPECT_TRUE(pair[0].isEqualTo(OdGePoint3d(0, 0, 0)) && pair[1].isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(direction.isEqualTo(OdGeVector3d(1, 0, 0)));
  EXPECT_EQ(cut->getProjectExtremsDP(pair, kind, direction, cursor), 366);
  EXPECT_EQ(kind, 257);
  EXPECT_EQ(cut->getProjectExtremsDP(pair, kind, direction, cursor), 353);
  EXPECT_EQ(cut->getProjectExtremsDP(pair, kind, direction, cursor), 366);
  EXPECT_TRUE(pair[0].isEqualTo(OdGePoint3d(30, 0, 0)));
  EXPECT_EQ(cut->getProjectExtremsDP(pair, kind, direction, cursor), 353);
  EXPECT_EQ(cursor, 5);
}

TEST_F(CutQueries, TheNearestPoint) {
  auto near = [](CutProbe* cut, OdGePoint3d point, Orva::ErrorStatus expected) {
    EXPECT_EQ(cut->getNearVertex(point), expected);
    return point;
  };
  // Nothing to offer: 353, the point as it was.
  CutProbePtr empty = newProbe();
  EXPECT_TRUE(near(empty.get(), OdGePoint3d(1, 2, 3), 353).isEqualTo(OdGePoint3d(1, 2, 3)));
  // Seen across: always 0, the point kept when there is nothing.
  empty->perpendicular = true;
  EXPECT_TRUE(near(empty.get(), OdGePoint3d(1, 2, 3), 0).isEqualTo(OdGePoint3d(1, 2, 3)));
  // Every cut point counts, not only the first.
  CutProbePtr points = newProbe();
  points->perpendicular = true;
  points->setCutGeometry({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}, {}, {}, 1.0);
  EXPECT_TRUE(near(points.get(), OdGePoint3d(19, 1, 5), 0).isEqualTo(OdGePoint3d(20, 0, 0)));
  // A scheme line: the nearer end, the first on a tie.
  points->drawCutType = Mobrel::kDrawCutScheme;
  points->schemeFlag = true;
  points->schemePoints[0] = OdGePoint3d(0, 0, 0);
  points->schemePoints[1] = OdGePoint3d(10, 0, 0);
  EXPECT_TRUE(near(points.get(), OdGePoint3d(8, 0, 0), 0).isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near(points.get(), OdGePoint3d(5, 0, 0), 0).isEqualTo(OdGePoint3d(0, 0, 0)));
  // A projected bar: the nearest drawn vertex, the point taken flat.
  CutProbePtr bar = newProbe();
  bar->setCutGeometry({}, {{0, 0, 0}, {10, 0, 0}}, {}, {}, 1.0);
  EXPECT_TRUE(near(bar.get(), OdGePoint3d(9, 0, -100), 0).isEqualTo(OdGePoint3d(10, 0, 0)));
}

TEST_F(CutQueries, DimensionDirections) {
  struct Case {
    const char* what;
    OdGeMatrix3d cut, bar;
    bool definition;
    OdInt32 kind;
    OdGeVector3d direction;
  };
  const Case cases[] = {
      // The bar's Z axis seen from the side, scaled by the view: along it, of length one.
      {"seen from the side", OdGeMatrix3d::scaling(2.0), OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kYAxis), false, 1,
       OdGeVector3d(1, 0, 0)},
      // Seen along Z: across the tangent, the X axis standing for it without a definition.
      {"seen along Z", OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity, false, 2, OdGeVector3d(0, -1, 0)},
      {"seen along Z, turned", OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis), OdGeMatrix3d::kIdentity, true, 2,
       OdGeVector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
    CutProbePtr cut = c.definition ? cutOf(definition.get()) : newProbe();
    cut->cutMatrix = c.cut;
    cut->barMatTransForm = c.bar;
    OdGeVector3d direction;
    OdInt32 kind = 0;
    cut->getDimensionDir(direction, kind);
    EXPECT_EQ(kind, c.kind);
    EXPECT_TRUE(direction.isEqualTo(c.direction, OdGeTol(1e-9))) << direction.x << "," << direction.y;
  }
}

TEST_F(CutQueries, SmallQueries) {
  CutProbePtr cut = newProbe();
  double angle = 7.0;
  EXPECT_FALSE(cut->isBarCutPerpendicular(angle));
  EXPECT_EQ(angle, 0.0);
  cut->perpendicular = true;
  cut->barMatTransForm = OdGeMatrix3d::rotation(kPi / 3, OdGeVector3d::kZAxis);
  EXPECT_TRUE(cut->isBarCutPerpendicular(angle));
  EXPECT_NEAR(angle, kPi / 3, 1e-12);

  EXPECT_EQ(cut->getNrItem(), -1);
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(cutOf(bar.get())->getNrItem(), 1);

  // The formwork of the cut's view.
  OdDbObjectId formwork;
  cut->getFormworkId(formwork);
  EXPECT_TRUE(formwork.isNull());
  const OdDbObjectId element = append(YlRcFormworkCut::createObject().get());
  cut->cutViewId = append(YlRcCutViewPtr(new YlRcCutView(element, OdDbObjectId()), kOdRxObjAttach).get());
  cut->getFormworkId(formwork);
  EXPECT_EQ(formwork, element);
  // A query: a drawing that refuses every write still answers it.
  odDbSetWriteGate([](OdDbDatabase*) { return eLockViolation; });
  formwork = OdDbObjectId();
  cut->getFormworkId(formwork);
  odDbSetWriteGate(nullptr);
  EXPECT_EQ(formwork, element);

  // Shown from its definition: a bar definition whose 2D drawing is not hidden.
  EXPECT_TRUE(cut->SetVisibilityFromDef(bar->objectId()));
  bar->set2DVisibility(OdDb::kInvisible);
  EXPECT_FALSE(cut->SetVisibilityFromDef(bar->objectId()));
  EXPECT_FALSE(cut->SetVisibilityFromDef(element));
}

// ---- settings

TEST_F(CutQueries, HowTheCutIsDrawn) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                              DrawChoice{Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterCross, true}, OdGePoint3d());
  // The view's own choices (from the bar drawing settings) replace the cut's; a view that does not open
  // leaves them.
  cut->setProjectStyle(nullptr);
  bool width = true;
  Mobrel::TzDrawCutType type;
  Mobrel::TzDrawCutDiameter diameter;
  Mobrel::TzDrawCutChoice choice, choice2;
  cut->getDrawingParams(type, diameter, choice, choice2, width);
  const TZDataBarDraw* settings = CallGetDataBarDraw();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(type, settings->TypeProjection);
  EXPECT_EQ(diameter, settings->BarDrawInDia);
  EXPECT_EQ(width, settings->BarDrawInView == 0);
  cut->setProjectStyle(true, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterCross, choice, choice2);
  cut->cutViewId = OdDbObjectId();
  cut->setProjectStyle(nullptr);
  cut->getDrawingParams(type, diameter, choice, choice2, width);
  EXPECT_EQ(type, Mobrel::kDrawCutScheme);
  EXPECT_TRUE(width);

  // The drawing choices compute the cut afresh.
  cut->setCutGeometry({}, {OdGePoint3d(7, 7, 7)}, {}, {}, 1.0);
  cut->setDrawingParams(1, 2, 0, 1, false);
  cut->getDrawingParams(type, diameter, choice, choice2, width);
  EXPECT_EQ(type, Mobrel::kDrawCutProjection);
  EXPECT_EQ(diameter, Mobrel::kDrawCutDiameterCross);
  EXPECT_FALSE(width);
  EXPECT_EQ(cut->getVertices()->length(), 2);
  EXPECT_TRUE(cut->drawReady);
}

TEST_F(CutQueries, LaidOutInTheView) {
  CutScene scene(drawing.get());
  CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                              DrawChoice{Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d());
  cut->setInsPoint(OdGePoint3d(100, 0, 0));
  cut->setDraw(2.0, OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
               OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  // Scaled about the insertion point after the frames are aligned; the drawn diameter follows the scale.
  EXPECT_TRUE(cut->getScaleMatrix().isEqualTo(OdGeMatrix3d::scaling(2.0, OdGePoint3d(100, 0, 0))));
  EXPECT_TRUE(cut->getVertices()->getAt(0)->axisPoint.isEqualTo(OdGePoint3d(9900, 0, 0)));
  EXPECT_NEAR(cut->drawDiameter, 24.0, 1e-9);
  // A cut that cannot be computed keeps its layout.
  const OdGeMatrix3d before = cut->getCutMatrix();
  cut->formCutId = OdDbObjectId();
  cut->refId = OdDbObjectId();
  cut->setDraw(3.0, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
               OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  EXPECT_EQ(cut->getCutMatrix(), before);
  EXPECT_TRUE(cut->isGraphicsModified());
}

TEST_F(CutQueries, ShownOrHidden) {
  ToldEntity* told = nullptr;
  OdDbObjectId toldId;
  {
    OdSmartPtr<ToldEntity> entity(new ToldEntity, kOdRxObjAttach);
    told = entity.get();
    toldId = append(entity.get());
  }
  CutProbePtr cut = newProbe();
  cut->descIdArr->append(toldId);
  cut->dimIdArr->append(toldId);  // a dimension is not told
  append(cut.get());
  cut->setDrawingVisibility(false);
  EXPECT_FALSE(cut->drawingVisibility);
  EXPECT_FALSE(cut->visibleFlag);
  EXPECT_EQ(cut->visibility(), OdDb::kInvisible);
  ASSERT_EQ(told->told.size(), 1u);
  EXPECT_EQ(told->told[0].changed, cut.get());
  ASSERT_EQ(told->told[0].data.size(), 2u);
  EXPECT_EQ(told->told[0].data[0], nullptr);
  EXPECT_FALSE(told->value);
  cut->setDrawingVisibility(true);
  EXPECT_EQ(cut->visibility(), OdDb::kVisible);
  EXPECT_TRUE(told->value);
}

}  // namespace
