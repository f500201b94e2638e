// The export context, the export protocol and the step runner, linked in without the module.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CaptureServices.h"
#include "DbOleFrame.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "DgV7File.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "ui/gdi.h"

using namespace OV_DGN_EXPORT;


TEST(DgnExportContext, ClaimNameHandsEachNameOutOnce) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> reserved;
    std::vector<const char16_t*> claims;
    std::vector<const char16_t*> answers;
  } cases[] = {
      {"empty names", {}, {u"", u""}, {u"Anonymous1", u"Anonymous2"}},
      {"empty after a reserved Anonymous1", {u"Anonymous1"}, {u""}, {u"Anonymous2"}},
      {"a name twice", {}, {u"Standard", u"Standard"}, {u"Standard", u"Standard1"}},
      {"a name twice, Standard1 reserved", {u"Standard1"}, {u"Standard", u"Standard"}, {u"Standard", u"Standard2"}},
      {"reserved then claimed", {u"Notes"}, {u"Notes", u"Notes"}, {u"Notes", u"Notes1"}},
      {"letter case", {}, {u"Arial", u"arial", u"ARIAL"}, {u"Arial", u"arial", u"ARIAL"}},
      {"a generated name is taken too", {}, {u"A", u"A", u"A1"}, {u"A", u"A1", u"A11"}},
  };
  for (const Case& c : cases) {
    DgnExportContext context;
    for (const char16_t* r : c.reserved) context.reserveName(r);
    for (size_t i = 0; i < c.claims.size(); ++i)
      EXPECT_EQ(context.claimName(c.claims[i]), c.answers[i]) << c.what << " #" << i;
  }
  // Reserving a claimed name makes it available once more.
  DgnExportContext context;
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls");
  context.reserveName(u"Walls");
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls");
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls1");
}

TEST(DgnExportContext, ScalesAndRecordsIds) {
  odInitialize(nullptr);
  {
    DgnExportContext context;
    EXPECT_EQ(context.scale(), 1.0);
    context.setScale(1000.0);
    EXPECT_EQ(context.scaleLength(2.5), 2500.0);
    EXPECT_EQ(context.scalePoint3d(OdGePoint3d(1, -2, 3)), OdGePoint3d(1000, -2000, 3000));
    EXPECT_EQ(context.scalePoint2d(OdGePoint2d(1, 2)).y, 2000.0);

    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
    OdDgHostAppServicesPtr services = OdRxObjectImpl<OdDgHostAppServices>::createObject();
    OdDgDatabasePtr dgn = services->createDatabase(true);
    OdDbDatabasePtr dwg = OdDbDatabase::create();
    OdDbObjectId space = dwg->getModelSpaceId();
    EXPECT_TRUE(context.dgnIdOf(space).isNull());
    OdDgElementId a = dgn->getDefaultModelId(), b = dgn->getActiveViewGroupId();
    context.setDgnIdOf(space, a);
    context.setDgnIdOf(space, b);
    EXPECT_EQ(context.dgnIdOf(space), b);
    EXPECT_TRUE(context.dgnIdOf(dwg->getRegAppTableId()).isNull());
    EXPECT_TRUE(context.pointDisplayCellId().isNull());
    context.setPointDisplayCellId(a);
    EXPECT_EQ(context.pointDisplayCellId(), a);
  }
  odUninitialize();
}

TEST(DgnExportContext, TrueTypeFacesMatchExactly) {
  // The first TrueType face of the system, as the enumeration reports it.
  OdString face;
  LOGFONTW font = {};
  font.lfCharSet = DEFAULT_CHARSET;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(
      dc, &font,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD type, LPARAM param) {
        if (!(type & TRUETYPE_FONTTYPE)) return 1;
        *reinterpret_cast<OdString*>(param) = OdString(f->lfFaceName);
        return 0;
      },
      reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, dc);
  if (face.isEmpty()) GTEST_SKIP() << "no TrueType font is installed";
  DgnExportContext context;
  EXPECT_TRUE(context.isTrueTypeFont(face));
  OdString upper = face;
  upper.makeUpper();
  if (upper != face) {
    EXPECT_FALSE(context.isTrueTypeFont(upper));
  }
  EXPECT_FALSE(context.isTrueTypeFont(u"No Such Face 12345"));
}

TEST(DgnExportProtocol, RegistersOnceAndAnswersFromTheNearestRegisteredClass) {
  odInitialize(nullptr);
  DgnExportPE::rxInit();
  try {
    DgnExportPE::rxInit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(int(e.code()), 313);
  }
  EXPECT_EQ(DgnExportPE::desc()->name(), u"DgnExportPE");
  EXPECT_EQ(DgnExportPE::desc()->myParent(), OdRxObject::desc());

  registerExportProtocol();
  registerExportProtocol();  // a second export replaces its own registrations
  DgnExportContext context;
  struct Case {
    OdDbEntityPtr entity;
    const char16_t* message;
  } cases[] = {
      {OdDbSpline::createObject(), u"Export of AcDbSpline has not been implemented"},
      {OdDbXline::createObject(), u"Export of AcDbXline has not been implemented"},
      {OdDbOle2Frame::createObject(), u"Export of AcDbOle2Frame has not been implemented"},
  };
  for (const Case& c : cases) {
    DgnExportPEPtr pe = DgnExportPE::cast(c.entity.get());
    ASSERT_FALSE(pe.isNull());
    EXPECT_EQ(pe->isA(), DgnExportPE::desc());
    try {
      pe->exportEntity(c.entity.get(), nullptr, &context);
      ADD_FAILURE() << OdAnsiString(OdString(c.message)).c_str();
    } catch (const OdError& e) {
      EXPECT_EQ(e.description(), c.message);
    }
  }
  unregisterExportProtocol();
  for (const char16_t* name : exportProtocolClassNames()) {
    OdRxClass* c = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(OdString(name)).get());
    if (c) {
      EXPECT_TRUE(c->getX(DgnExportPE::desc()).isNull()) << OdAnsiString(OdString(name)).c_str();
    }
  }
  EXPECT_TRUE(DgnExportPE::cast(OdDbSpline::createObject().get()).isNull());

  DgnExportPE::rxUninit();
  try {
    DgnExportPE::rxUninit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(int(e.code()), 255);
  }
  odUninitialize();
}

TEST(DgnExportSteps, AFailingStepBecomesOneWarningAndTheNextRuns) {
  OdSmartPtr<CaptureServices> services = OdRxObjectImpl<CaptureServices>::createObject();
  std::vector<OdString> ran;
  runExportStep(services.get(), u"Export text styles", [] { throw std::runtime_error("x"); });
  runExportStep(services.get(), u"Export line styles", [&] { ran.push_back(u"Export line styles"); });
  runExportStep(services.get(), u"Export layers", [] { throw OdError(OdString(u"no layer table")); });
  runExportStep(services.get(), u"Export blocks", [] { throw 42; });
  ASSERT_EQ(services->messages.size(), 3u);
  EXPECT_EQ(services->messages[0], u"Export text styles: x");
  EXPECT_EQ(services->messages[1], u"Export layers: no layer table");
  EXPECT_EQ(services->messages[2], u"Export blocks: unknown error");
  EXPECT_EQ(ran.size(), 1u);
}

TEST(DgnExportSteps, SurveyUnitsAreTheExportsOwnOthersTheKits) {
  struct Case {
    OdInt32 code;
    const char16_t* name;
    double numerator, denominator;
  } cases[] = {{16, u"ft", 39370, 12000}, {17, u"in", 39370, 1000}, {12, u"m", 1, 1}, {13, u"mm", 1000, 1}};
  odInitialize(nullptr);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
  for (const Case& c : cases) {
    OdDgUnitDescription d;
    fillUnitDescription(c.code, d);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.numerator, c.numerator);
    EXPECT_EQ(d.denominator, c.denominator);
    EXPECT_EQ(d.baseUnit, 1u);
  }
  OdDgUnitDescription d;
  EXPECT_THROW(fillUnitDescription(1000, d), OdError);
  odUninitialize();
}

// ---- Symbology of converted entities.

#include "DbBlockTableRecord.h"
#include "DbEntityTransparency.h"
#include "DbLine.h"
#include "DgnSymbology.h"

namespace {
class SymbologyTest : public ::testing::Test {
protected:
  void SetUp() override {
    odInitialize(nullptr);
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
    services = OdRxObjectImpl<OdDgHostAppServices>::createObject();
    dgn = services->createDatabase(true);
    dwg = OdDbDatabase::create();
    model = OdDgModel::cast(dgn->getDefaultModelId().openObject().get());
  }
  void TearDown() override {
    model.release();
    dgn.release();
    dwg.release();
    services.release();
    odUninitialize();
  }
  // A line of the drawing in model space (or in a new block) and a DGN line in the model.
  OdDbLinePtr dwgLine(bool inBlock = false) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(dwg.get());
    OdDbObjectId owner = dwg->getModelSpaceId();
    if (inBlock) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString().format(u"B%d", ++blocks));
      owner = OdDbSymbolTable::cast(dwg->getBlockTableId().openObject(OdDb::kForWrite).get())->add(block.get());
    }
    OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite).get())->appendOdDbEntity(line.get());
    return line;
  }
  OdDgLine3dPtr dgnLine() {
    OdDgLine3dPtr l = OdDgLine3d::createObject();
    l->setDatabaseDefaults(dgn.get());
    model->addElement(l.get());
    return l;
  }
  std::vector<double> scales(const OdDgElement& e) {
    std::vector<double> found;
    for (const OdDgAttributeLinkage& l : e.linkages(OdDgAttributeLinkage::kLineStyleModification)) {
      bool flag = false;
      double s = 0;
      EXPECT_TRUE(l.readLineStyleModification(flag, s));
      EXPECT_TRUE(flag);
      found.push_back(s);
    }
    return found;
  }

  OdDgHostAppServicesPtr services;
  OdDgDatabasePtr dgn;
  OdDbDatabasePtr dwg;
  OdDgModelPtr model;
  DgnExportContext context;
  int blocks = 0;
};
}  // namespace

TEST(DgnSymbologyTables, WeightsAndColours) {
  struct Case {
    int dwg;
    OdUInt32 dgn;
  } weights[] = {{-1, 0xFFFFFFFF}, {-2, 0xFFFFFFFE}, {-3, 2}, {0, 0}, {25, 0}, {30, 2}, {13, 1},
                 {106, 8}, {158, 11}, {200, 14}, {211, 15}, {90, 0}, {5, 0}};
  for (const Case& c : weights) EXPECT_EQ(dgnWeightOf(OdDb::LineWeight(c.dwg)), c.dgn) << c.dwg;
  OdCmColor byLayer, byBlock, red;
  byLayer.setColorMethod(OdCmEntityColor::kByLayer);
  byBlock.setColorMethod(OdCmEntityColor::kByBlock);
  red.setRGB(250, 2, 3);
  EXPECT_EQ(dgnColorIndexOf(byLayer), 0xFFFFFFFFu);
  EXPECT_EQ(dgnColorIndexOf(byBlock), 0xFFFFFFFEu);
  EXPECT_EQ(dgnColorIndexOf(red), 1u);
}

TEST_F(SymbologyTest, ByBlockInModelSpaceIsTheInvertedStoredColour) {
  OdCmColor byBlock;
  byBlock.setColorMethod(OdCmEntityColor::kByBlock);
  OdDbLinePtr inSpace = dwgLine(), inBlock = dwgLine(true);
  inSpace->setColor(byBlock);
  inBlock->setColor(byBlock);
  OdDgLine3dPtr a = dgnLine(), b = dgnLine();
  copySymbology(inSpace.get(), a.get(), &context);
  copySymbology(inBlock.get(), b.get(), &context);
  EXPECT_EQ(a->getColorIndex(), OdCmEntityColor::lookUpACI(OdUInt8(255 - byBlock.red()), OdUInt8(255 - byBlock.green()),
                                                           OdUInt8(255 - byBlock.blue())));
  EXPECT_LT(a->getColorIndex(), 256u);
  EXPECT_EQ(b->getColorIndex(), 0xFFFFFFFEu);

  OdCmColor byLayer;
  byLayer.setColorMethod(OdCmEntityColor::kByLayer);
  inBlock->setColor(byLayer);
  copySymbology(inBlock.get(), b.get(), &context);
  EXPECT_EQ(b->getColorIndex(), 0xFFFFFFFFu);
  EXPECT_EQ(context.dgnIdOf(inSpace->objectId()), a->elementId());
  EXPECT_EQ(context.dgnIdOf(inBlock->objectId()), b->elementId());

  copySymbology(nullptr, a.get(), &context);
  copySymbology(inSpace.get(), nullptr, &context);
}

TEST_F(SymbologyTest, TransparencyByAlphaIsTheElementsOwn) {
  OdCmTransparency byBlock;
  byBlock.setMethod(OdCmTransparency::kByBlock);
  const struct {
    OdCmTransparency t;
    double element;
  } cases[] = {{OdCmTransparency(), 0.0}, {byBlock, 0.0}, {OdCmTransparency(255), 0.0},
               {OdCmTransparency(0), 1.0}, {OdCmTransparency(51), 0.8}};
  for (const auto& c : cases) {
    OdDbLinePtr line = dwgLine();
    oddbSetEntityTransparency(*line, c.t);
    OdDgLine3dPtr e = dgnLine();
    copySymbology(line.get(), e.get(), &context);
    EXPECT_NEAR(e->getTransparency(), c.element, 1e-12) << int(c.t.method()) << " " << int(c.t.alpha());
  }
}

TEST_F(SymbologyTest, LevelsAndLineStylesFallBackToDefaultAndContinuous) {
  OdDbLinePtr line = dwgLine();
  line->setVisibility(OdDb::kInvisible);
  OdDgLine3dPtr e = dgnLine();
  e->setLevelEntryId(5);
  e->setLineStyleEntryId(3);
  // The line's linetype is by layer: the by-level style, with no line styles at all.
  copySymbology(line.get(), e.get(), &context);
  EXPECT_EQ(e->getLevelEntryId(), OdDg::kDefaultLevelEntryId);
  EXPECT_EQ(e->getLineStyleEntryId(), 0x7FFFFFFF);
  EXPECT_TRUE(e->getInvisibleFlag());

  // A mapped layer gives its level; an unmapped linetype the first continuous style, else nothing.
  OdDgLevelTableRecordPtr level = OdDgLevelTableRecord::createObject();
  level->setName(u"Walls");
  context.setDgnIdOf(line->layerId(), dgn->getLevelTable(OdDg::kForWrite)->add(level.get()));
  line->setLinetype(dwg->getLinetypeContinuousId());
  e->setLineStyleEntryId(3);
  copySymbology(line.get(), e.get(), &context);
  EXPECT_EQ(e->getLevelEntryId(), level->getEntryId());
  EXPECT_EQ(e->getLineStyleEntryId(), 3);
  OdDgLineStyleTableRecordPtr dashed = OdDgLineStyleTableRecord::createObject(), solid = OdDgLineStyleTableRecord::createObject();
  dashed->setName(u"Dashed");
  solid->setName(u"Solid");
  solid->setContinuousFlag(true);
  dgn->getLineStyleTable(OdDg::kForWrite)->add(dashed.get());
  dgn->getLineStyleTable(OdDg::kForWrite)->add(solid.get());
  copySymbology(line.get(), e.get(), &context);
  EXPECT_EQ(e->getLineStyleEntryId(), OdInt32(solid->getEntryId()));
  // A linetype recorded as something else than a line style is an error of that entity.
  context.setDgnIdOf(line->linetypeId(), dgn->getDefaultModelId());
  EXPECT_THROW(copySymbology(line.get(), e.get(), &context), OdError);
}

TEST_F(SymbologyTest, LineStyleScaleLinkagesMakeUpForTheModelsScale) {
  struct Case {
    double modelScale, databaseScale, linetypeScale;
    std::vector<double> linkage;
  } cases[] = {
      {1.0, 1.0, 2.0, {0.5}}, {1.0, 1.0, 1.0, {}}, {0.0, 4.0, 2.0, {2.0}}, {0.0, 0.0, 2.0, {0.5}}, {2.0, 1.0, 2.0, {}},
  };
  for (const Case& c : cases) {
    model->setLineStyleScale(c.modelScale);
    dgn->setLineStyleScale(c.databaseScale);
    OdDbLinePtr line = dwgLine();
    line->setLinetypeScale(c.linetypeScale);
    OdDgLine3dPtr e = dgnLine();
    copySymbology(line.get(), e.get(), &context);
    EXPECT_EQ(scales(*e), c.linkage) << c.modelScale << " " << c.databaseScale << " " << c.linetypeScale;
  }
  // Inside a shared cell definition there is no model: 1.0 applies.
  OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
  def->setName(u"B");
  dgn->getSharedCellDefinitionTable(OdDg::kForWrite)->add(def.get());
  OdDgLine3dPtr inCell = OdDgLine3d::createObject();
  def->add(inCell.get());
  OdDbLinePtr line = dwgLine(true);
  line->setLinetypeScale(4.0);
  copySymbology(line.get(), inCell.get(), &context);
  EXPECT_EQ(scales(*inCell), std::vector<double>{0.25});
  // The weight comes across as well.
  line->setLineWeight(OdDb::kLnWt211);
  copySymbology(line.get(), inCell.get(), &context);
  EXPECT_EQ(inCell->getLineWeight(), 15u);
}

// ---- Conversions of curves and points.

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbPoint.h"
#include "DbRay.h"
#include "DgnConversions.h"

namespace {
OdDgElementPtr convert(OdDbEntity* entity, OdDgElement* owner, DgnExportContext& context) {
  DgnExportPEPtr pe = DgnExportPE::cast(entity);
  EXPECT_FALSE(pe.isNull());
  return pe->exportEntity(entity, owner, &context);
}

class ConversionTest : public SymbologyTest {
protected:
  void SetUp() override {
    SymbologyTest::SetUp();
    DgnExportPE::rxInit();
    registerExportProtocol();
  }
  void TearDown() override {
    unregisterExportProtocol();
    DgnExportPE::rxUninit();
    SymbologyTest::TearDown();
  }
  template <class T>
  OdSmartPtr<T> inModelSpace(OdSmartPtr<T> e) {
    e->setDatabaseDefaults(dwg.get());
    OdDbBlockTableRecord::cast(dwg->getModelSpaceId().openObject(OdDb::kForWrite).get())->appendOdDbEntity(e.get());
    return e;
  }
};
}  // namespace

TEST_F(ConversionTest, ArcSweepsWrapIntoOneTurn) {
  struct Case {
    double start, end, sweep;
  } cases[] = {{350 * M_PI / 180, 10 * M_PI / 180, 0.3491}, {1.0, 1.0, 0.0}, {0.0, M_PI, M_PI}, {4.0, 1.0, 2 * M_PI - 3}};
  for (const Case& c : cases) {
    OdDbArcPtr arc = inModelSpace(OdDbArc::createObject());
    arc->setCenter(OdGePoint3d(1, 2, 0));
    arc->setRadius(3);
    arc->setStartAngle(c.start);
    arc->setEndAngle(c.end);
    arc->setThickness(2);
    OdDgArc3dPtr e = OdDgArc3d::cast(convert(arc.get(), model.get(), context).get());
    ASSERT_FALSE(e.isNull());
    EXPECT_NEAR(e->getStartAngle(), arc->startAngle(), 1e-12);
    EXPECT_NEAR(e->getSweepAngle(), c.sweep, 1e-4) << c.start << " " << c.end;
    EXPECT_EQ(e->getThickness(), 2.0);
    EXPECT_EQ(e->getPrimaryAxis(), 3.0);
    EXPECT_TRUE(e->getRotation().isEqualTo(OdGeQuaternion(1, 0, 0, 0), 1e-12));
  }
}

TEST_F(ConversionTest, LinesAndRaysAreScaledThicknessIsNot) {
  context.setScale(1000.0);
  OdDbLinePtr line = inModelSpace(OdDbLine::createObject());
  line->setStartPoint(OdGePoint3d(1, 2, 3));
  line->setEndPoint(OdGePoint3d(-1, 0, 0));
  line->setThickness(2);
  OdDgLine3dPtr l = OdDgLine3d::cast(convert(line.get(), model.get(), context).get());
  EXPECT_EQ(l->getStartPoint(), OdGePoint3d(1000, 2000, 3000));
  EXPECT_EQ(l->getEndPoint(), OdGePoint3d(-1000, 0, 0));
  EXPECT_EQ(l->getThickness(), 2.0);
  EXPECT_EQ(model->elementIds().back(), l->elementId());
  EXPECT_EQ(context.dgnIdOf(line->objectId()), l->elementId());

  context.setScale(1.0);
  OdDbRayPtr ray = inModelSpace(OdDbRay::createObject());
  ray->setBasePoint(OdGePoint3d(1, 2, 0));
  ray->setUnitDir(OdGeVector3d(1, 0, 0));
  OdDgLine3dPtr r = OdDgLine3d::cast(convert(ray.get(), model.get(), context).get());
  EXPECT_EQ(r->getStartPoint(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(r->getEndPoint(), OdGePoint3d(1000001, 2, 0));

  // An owner that takes no elements: the element is made and returned, but nowhere.
  OdDgLineString3dPtr string = OdDgLineString3d::createObject();
  model->addElement(string.get());
  size_t before = model->elementIds().size();
  OdDgElementPtr loose = convert(line.get(), string.get(), context);
  EXPECT_FALSE(loose.isNull());
  EXPECT_TRUE(loose->elementId().isNull());
  EXPECT_EQ(model->elementIds().size(), before);
}

TEST_F(ConversionTest, PointsShareOnePointDisplayCell) {
  context.setScale(10.0);
  for (int i = 0; i < 3; ++i) {
    OdDbPointPtr point = inModelSpace(OdDbPoint::createObject());
    point->setPosition(OdGePoint3d(i, 1, 0));
    OdDgSharedCellReferencePtr ref = OdDgSharedCellReference::cast(convert(point.get(), model.get(), context).get());
    ASSERT_FALSE(ref.isNull());
    EXPECT_EQ(ref->getDefinitionName(), u"POINT_DISPLAY");
    EXPECT_EQ(ref->getOrigin(), OdGePoint3d(10 * i, 10, 0));
    EXPECT_EQ(ref->getOverrides(), 127u);
  }
  OdDgSharedCellDefinitionTablePtr cells = dgn->getSharedCellDefinitionTable();
  ASSERT_EQ(cells->recordIds().size(), 1u);
  EXPECT_EQ(cells->getAt(u"POINT_DISPLAY"), context.pointDisplayCellId());
  OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::cast(context.pointDisplayCellId().openObject().get());
  EXPECT_TRUE(def->get3dFormatFlag());
  ASSERT_EQ(def->componentIds().size(), 1u);
  OdDgLine3dPtr dot = OdDgLine3d::cast(def->componentIds()[0].openObject().get());
  EXPECT_EQ(dot->getStartPoint(), dot->getEndPoint());
}

TEST_F(ConversionTest, CirclesAndEllipsesKeepTheirPlane) {
  OdDbCirclePtr circle = inModelSpace(OdDbCircle::createObject());
  circle->setCenter(OdGePoint3d(5, 5, 5));
  circle->setRadius(2);
  circle->setNormal(OdGeVector3d(0, 0, -1));
  OdDgEllipse3dPtr c = OdDgEllipse3d::cast(convert(circle.get(), model.get(), context).get());
  ASSERT_FALSE(c.isNull());
  EXPECT_TRUE(OdDgArc3d::cast(c.get()).isNull());
  EXPECT_EQ(c->getSecondaryAxis(), 2.0);
  OdGeMatrix3d axes = matrixOf(c->getRotation());
  EXPECT_NEAR(axes(2, 2), -1.0, 1e-9);  // the normal is the third column

  // A closed ellipse is an ellipse; an open one an arc whose sweep may run backwards.
  OdDbEllipsePtr closed = inModelSpace(OdDbEllipse::createObject());
  closed->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, 4, 0), 0.5);
  OdDgElementPtr whole = convert(closed.get(), model.get(), context);
  EXPECT_TRUE(OdDgArc3d::cast(whole.get()).isNull());
  OdDgEllipse3dPtr w = OdDgEllipse3d::cast(whole.get());
  EXPECT_NEAR(w->getPrimaryAxis(), 4.0, 1e-12);
  EXPECT_NEAR(w->getSecondaryAxis(), 2.0, 1e-12);
  OdGeMatrix3d m = matrixOf(w->getRotation());
  EXPECT_NEAR(m(1, 0), 1.0, 1e-9);  // the primary axis along y

  OdDbEllipsePtr open = inModelSpace(OdDbEllipse::createObject());
  open->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(1, 0, 0), 1.0, 5.0, 1.0);
  OdDgArc3dPtr a = OdDgArc3d::cast(convert(open.get(), model.get(), context).get());
  ASSERT_FALSE(a.isNull());
  // The kit keeps an ellipse's end parameter above its start (here 1 + 2 pi), so the sweep is the
  // difference of the two parameters as they are, without wrapping.
  EXPECT_NEAR(a->getStartAngle(), 5.0, 1e-9);
  EXPECT_NEAR(a->getSweepAngle(), open->paramAtAngle(open->endAngle()) - 5.0, 1e-12);
  EXPECT_NEAR(a->getSweepAngle(), 1.0 + 2 * M_PI - 5.0, 1e-9);
}

TEST(DgnExportOrientation, QuaternionsAndMatricesInvertEachOther) {
  const OdGeMatrix3d rotations[] = {
      OdGeMatrix3d(), OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis), OdGeMatrix3d::rotation(M_PI, OdGeVector3d::kXAxis),
      OdGeMatrix3d::rotation(2.5, OdGeVector3d(1, 2, 3).normal()), OdGeMatrix3d::rotation(M_PI, OdGeVector3d(0, 1, 1).normal()),
  };
  for (const OdGeMatrix3d& r : rotations) {
    OdGeQuaternion q = quaternionOf(r);
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12);
    EXPECT_TRUE(matrixOf(q).isEqualTo(r, OdGeTol(1e-9)));
  }
  // A turn about z by a: w = cos(a/2), and z of the transposed convention is -sin(a/2).
  OdGeQuaternion q = quaternionOf(OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis));
  EXPECT_NEAR(q.w, std::cos(0.15), 1e-12);
  EXPECT_NEAR(q.z, -std::sin(0.15), 1e-12);
}

// ---- Polylines, faces and solids.

#include "Db3dPolyline.h"
#include "DbFace.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbVertex.h"

namespace {
std::vector<OdGePoint3d> verticesOf(const OdDgElementPtr& e) {
  OdDgLineString3dPtr s = OdDgLineString3d::cast(e.get());
  return s.isNull() ? std::vector<OdGePoint3d>() : s->vertices();
}
}  // namespace

TEST_F(ConversionTest, LightweightPolylinesBecomeStringsOrChains) {
  // A closed rectangle of straight segments: one string of five points, the last the first.
  OdDbPolylinePtr rect = inModelSpace(OdDbPolyline::createObject());
  const OdGePoint2d corners[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  for (unsigned i = 0; i < 4; ++i) rect->addVertexAt(i, corners[i]);
  rect->setClosed(true);
  rect->setThickness(3);
  OdDgElementPtr r = convert(rect.get(), model.get(), context);
  std::vector<OdGePoint3d> v = verticesOf(r);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v.front(), v.back());
  EXPECT_EQ(OdDgLineString3d::cast(r.get())->getThickness(), 3.0);
  EXPECT_TRUE(OdDgShape3d::cast(r.get()).isNull());

  // Line, line, arc, line: a chain of a three-point string, an arc and a two-point string.
  OdDbPolylinePtr mixed = inModelSpace(OdDbPolyline::createObject());
  mixed->addVertexAt(0, OdGePoint2d(0, 0));
  mixed->addVertexAt(1, OdGePoint2d(1, 0));
  mixed->addVertexAt(2, OdGePoint2d(2, 0), 1.0);
  mixed->addVertexAt(3, OdGePoint2d(3, 0));
  mixed->addVertexAt(4, OdGePoint2d(4, 0));
  OdDgComplexStringPtr chain = OdDgComplexString::cast(convert(mixed.get(), model.get(), context).get());
  ASSERT_FALSE(chain.isNull());
  EXPECT_EQ(model->elementIds().back(), chain->elementId());
  ASSERT_EQ(chain->componentIds().size(), 3u);
  EXPECT_EQ(verticesOf(chain->componentIds()[0].openObject()).size(), 3u);
  OdDgArc3dPtr arc = OdDgArc3d::cast(chain->componentIds()[1].openObject().get());
  ASSERT_FALSE(arc.isNull());
  EXPECT_NEAR(arc->getPrimaryAxis(), 0.5, 1e-9);
  EXPECT_EQ(verticesOf(chain->componentIds()[2].openObject()).size(), 2u);
  EXPECT_EQ(context.dgnIdOf(mixed->objectId()), chain->elementId());
}

TEST_F(ConversionTest, PolylinesFacesAndSolidsBecomeStringsAndShapes) {
  for (bool closed : {false, true}) {
    OdDb3dPolylinePtr p = inModelSpace(OdDb3dPolyline::createObject());
    for (int i = 0; i < 3; ++i) {
      OdSmartPtr<OdDb3dPolylineVertex> v = OdDb3dPolylineVertex::createObject();
      v->setPosition(OdGePoint3d(i, i * i, i));
      p->appendVertex(v.get());
    }
    p->setClosed(closed);
    std::vector<OdGePoint3d> v = verticesOf(convert(p.get(), model.get(), context));
    ASSERT_EQ(v.size(), closed ? 4u : 3u);
    EXPECT_EQ(v[2], OdGePoint3d(2, 4, 2));
    if (closed) {
      EXPECT_EQ(v[3], OdGePoint3d(0, 0, 0));
    }
  }

  OdDbFacePtr face = inModelSpace(OdDbFace::createObject());
  const OdGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}};
  for (OdUInt16 i = 0; i < 4; ++i) face->setVertexAt(i, tri[i]);
  OdDgElementPtr f = convert(face.get(), model.get(), context);
  EXPECT_FALSE(OdDgShape3d::cast(f.get()).isNull());
  std::vector<OdGePoint3d> fv = verticesOf(f);
  ASSERT_EQ(fv.size(), 5u);  // the repeated corner stays
  EXPECT_EQ(fv[4], fv[0]);

  struct Case {
    OdGePoint3d p2;
    size_t vertices;
  } cases[] = {{{1, 1, 0}, 4u}, {{2, 2, 0}, 5u}};
  for (const Case& c : cases) {
    OdDbSolidPtr solid = inModelSpace(OdDbSolid::createObject());
    solid->setPointAt(0, OdGePoint3d(0, 0, 0));
    solid->setPointAt(1, OdGePoint3d(2, 0, 0));
    solid->setPointAt(2, c.p2);
    solid->setPointAt(3, OdGePoint3d(1, 1, 0));
    solid->setColorIndex(3);
    solid->setThickness(0.5);
    OdDgShape3dPtr s = OdDgShape3d::cast(convert(solid.get(), model.get(), context).get());
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->vertices().size(), c.vertices);
    EXPECT_EQ(s->vertices()[2], OdGePoint3d(1, 1, 0));  // p3 before p2
    EXPECT_EQ(s->getThickness(), 0.5);
    std::vector<OdDgAttributeLinkage> fill = s->linkages(65);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].data[0], 3);
  }
}

// ---- 2D polylines.

#include "Db2dPolyline.h"

namespace {
OdSmartPtr<OdDb2dPolyline> polyline2d(const std::vector<std::pair<OdGePoint3d, double>>& vertices, bool closed) {
  OdSmartPtr<OdDb2dPolyline> p = OdDb2dPolyline::createObject();
  for (const auto& [position, bulge] : vertices) {
    OdSmartPtr<OdDb2dVertex> v = OdDb2dVertex::createObject();
    v->setPosition(position);
    v->setBulge(bulge);
    p->appendVertex(v.get());
  }
  p->setClosed(closed);
  return p;
}
}  // namespace

TEST_F(ConversionTest, TwoDPolylinesWithoutArcsGiveLooseLinesArcsAChain) {
  OdSmartPtr<OdDb2dPolyline> straight =
      inModelSpace(polyline2d({{{0, 0, 5}, 0.0}, {{2, 0, 5}, 1e-10}, {{2, 2, 5}, 0.0}}, false));
  straight->setElevation(5);
  size_t before = model->elementIds().size();
  OdDgElementPtr answer = convert(straight.get(), model.get(), context);
  EXPECT_EQ(answer.get(), model.get());
  ASSERT_EQ(model->elementIds().size(), before + 2);
  OdDgLine2dPtr first = OdDgLine2d::cast(model->elementIds()[before].openObject().get());
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->getEndPoint(), OdGePoint2d(2, 0));  // no elevation in 2D
  EXPECT_EQ(first->linkages(OdDgAttributeLinkage::kLineStyleModification).size(), 1u);

  for (bool closed : {false, true}) {
    OdSmartPtr<OdDb2dPolyline> bent = inModelSpace(polyline2d({{{0, 0, 0}, 0.0}, {{2, 0, 0}, 0.5}, {{4, 0, 0}, -1.0}, {{4, 4, 0}, 0.0}}, closed));
    OdDgElementPtr e = convert(bent.get(), model.get(), context);
    EXPECT_EQ(OdDgComplexShape::cast(e.get()).isNull(), !closed);
    OdSmartPtr<OdDgComplexCurve> chain = OdDgComplexCurve::cast(e.get());
    ASSERT_FALSE(chain.isNull());
    ASSERT_GE(chain->componentIds().size(), 3u);
    EXPECT_FALSE(OdDgLine2d::cast(chain->componentIds()[0].openObject().get()).isNull());
    OdDgArc2dPtr ccw = OdDgArc2d::cast(chain->componentIds()[1].openObject().get());
    OdDgArc2dPtr cw = OdDgArc2d::cast(chain->componentIds()[2].openObject().get());
    ASSERT_FALSE(ccw.isNull());
    ASSERT_FALSE(cw.isNull());
    EXPECT_GT(ccw->getSweepAngle(), 0.0);
    EXPECT_LT(cw->getSweepAngle(), 0.0);  // a negative bulge runs clockwise
    EXPECT_NEAR(cw->getSweepAngle(), -M_PI, 1e-9);
    EXPECT_NEAR(cw->getPrimaryAxis(), 2.0, 1e-9);  // a half circle over the chord of 4
  }
}

TEST(DgnExportLevels, TransparencyIsTheClearPercentOfTheStoredAlpha) {
  struct Case {
    OdUInt32 method, alpha, percent;
  } cases[] = {{2, 255, 0}, {2, 127, 50}, {2, 0, 100}, {2, 64, 74}, {0, 255, 0}, {1, 64, 74}, {0, 0, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(levelTransparencyOf((c.method << 24) | c.alpha), c.percent) << c.method << " " << c.alpha;
}

// ---- Wipeouts.

#include "DbWipeout.h"

TEST_F(ConversionTest, WipeoutsBecomeShapesOfTheirArea) {
  context.setScale(1000.0);
  OdDbWipeoutPtr w = inModelSpace(OdDbWipeout::createObject());
  OdGePoint2dArray area;
  for (const OdGePoint2d& p : {OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 2), OdGePoint2d(0, 2)}) area.append(p);
  ASSERT_EQ(w->setFrom(area, OdGeVector3d::kZAxis), eOk);
  w->setColorIndex(1);
  OdDgShape3dPtr s = OdDgShape3d::cast(convert(w.get(), model.get(), context).get());
  ASSERT_FALSE(s.isNull());
  EXPECT_EQ(model->elementIds().back(), s->elementId());
  const std::vector<OdGePoint3d> expected = {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 0}, {0, 2000, 0}, {0, 0, 0}};
  ASSERT_EQ(s->vertices().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(s->vertices()[i].isEqualTo(expected[i], OdGeTol(1e-6))) << i;
  // The default line-style modification linkage, no scale of its own; the symbology follows.
  std::vector<OdDgAttributeLinkage> l = s->linkages(OdDgAttributeLinkage::kLineStyleModification);
  ASSERT_EQ(l.size(), 1u);
  bool scaled = true;
  double scale = 0;
  ASSERT_TRUE(l[0].readLineStyleModification(scaled, scale));
  EXPECT_FALSE(scaled);
  EXPECT_EQ(s->getColorIndex(), 1u);
  EXPECT_EQ(context.dgnIdOf(w->objectId()), s->elementId());
}

TEST(DgnExportViews, ClipDistancesBecomeOneMinusTheDistanceOnlyWhenOn) {
  odInitialize(nullptr);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
  {
    DgnExportContext context;
    context.setScale(10.0);
    DwgView dwg;
    dwg.target = OdGePoint3d(1, 2, 3);
    dwg.direction = OdGeVector3d(0, -1, 0);
    dwg.up = OdGeVector3d::kZAxis;
    dwg.frontClipOn = true;
    dwg.frontClip = 0.25;
    dwg.backClip = 0.5;  // off: not taken
    for (bool perspective : {false, true}) {
      SCOPED_TRACE(perspective ? "camera" : "parallel");
      dwg.perspective = perspective;
      OdSmartPtr<OdDgView> view = OdDgView::createObject();
      view->setFlag(OdDgView::kGrid, true);
      setDgnViewFromDwg(*view, &dwg, context);
      EXPECT_TRUE(view->getVisibleFlag());
      EXPECT_EQ(view->getFlag(OdDgView::kUseCamera), perspective);
      EXPECT_TRUE(view->getFlag(OdDgView::kShowFrontClip));
      EXPECT_FALSE(view->getFlag(OdDgView::kShowBackClip));
      EXPECT_FALSE(view->getFlag(OdDgView::kGrid));
      EXPECT_DOUBLE_EQ(perspective ? view->getCameraFrontClip() : view->getOrthographicFrontClip(), 0.75);
      EXPECT_DOUBLE_EQ(perspective ? view->getCameraBackClip() : view->getOrthographicBackClip(), 0.0);
      if (perspective) {
        // The camera stands at the target less the direction, in DGN units; its axes are x, up, direction.
        EXPECT_TRUE(view->getCameraPosition().isEqualTo(OdGePoint3d(10, 30, 30)));
        EXPECT_TRUE(view->getCameraRotation().getCsZAxis().isEqualTo(dwg.direction));
        EXPECT_TRUE(view->getCameraRotation().getCsXAxis().isEqualTo(OdGeVector3d::kXAxis));
      }
    }
    OdSmartPtr<OdDgView> none = OdDgView::createObject();
    none->setVisibleFlag(true);
    setDgnViewFromDwg(*none, nullptr, context);
    EXPECT_FALSE(none->getVisibleFlag());
  }
  odUninitialize();
}

// ---- Texts.

#include "DbLeader.h"
#include "DbMText.h"
#include "DbText.h"
#include "DgnConversions.h"

TEST(DgnExportTexts, JustificationByHorizontalAndVerticalMode) {
  const OdUInt32 expected[6][4] = {
      {2, 2, 1, 0}, {8, 8, 7, 6}, {14, 14, 13, 12}, {14, 14, 13, 12}, {7, 8, 7, 6}, {14, 14, 13, 12},
  };
  for (int h = 0; h < 6; ++h)
    for (int v = 0; v < 4; ++v) {
      bool known = false;
      EXPECT_EQ(dgnJustificationOf(h, v, known), expected[h][v]) << h << " " << v;
      EXPECT_TRUE(known);
    }
  for (auto [h, v] : {std::pair{6, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
    bool known = true;
    dgnJustificationOf(h, v, known);
    EXPECT_FALSE(known) << h << " " << v;
  }
}

namespace {
class TextConversionTest : public ConversionTest {
protected:
  void SetUp() override {
    ConversionTest::SetUp();
    context.setScale(1000.0);
  }
  OdDbTextPtr text(int h, int v, const OdGePoint3d& position, const OdGePoint3d& alignment, OdDbObjectId block = OdDbObjectId()) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setDatabaseDefaults(dwg.get());
    t->setTextString(u"Wall A");
    t->setHeight(2.5);
    t->setHorizontalMode(OdDb::TextHorzMode(h));
    t->setVerticalMode(OdDb::TextVertMode(v));
    t->setPosition(position);
    t->setAlignmentPoint(alignment);
    if (block.isNull()) block = dwg->getModelSpaceId();
    OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get())->appendOdDbEntity(t.get());
    return t;
  }
  OdDbMTextPtr mtext(const OdString& contents, OdDbObjectId block = OdDbObjectId()) {
    OdDbMTextPtr m = OdDbMText::createObject();
    m->setDatabaseDefaults(dwg.get());
    m->setContents(contents);
    m->setTextHeight(3.0);
    m->setLocation(OdGePoint3d(20, 10, 0));
    if (block.isNull()) block = dwg->getModelSpaceId();
    OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get())->appendOdDbEntity(m.get());
    return m;
  }
  OdDbObjectId blockAt(const OdGePoint3d& base) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString().format(u"B%d", ++blocks));
    block->setOrigin(base);
    return OdDbSymbolTable::cast(dwg->getBlockTableId().openObject(OdDb::kForWrite).get())->add(block.get());
  }
  std::vector<OdDgText3dPtr> textsOf(const OdDgTextNode3dPtr& node) {
    std::vector<OdDgText3dPtr> texts;
    for (const OdDgElementId& id : node->componentIds()) texts.push_back(OdDgText3d::cast(id.openObject().get()));
    return texts;
  }
};
}  // namespace

TEST_F(TextConversionTest, TextsArePlacedByPositionOrJustificationPoint) {
  const OdGePoint3d position(1, 2, 0), alignment(5, 2, 0);  // d = 4 along the text
  struct Case {
    const char* what;
    int h, v;
    OdUInt32 code;
    bool byPosition;
    double textLength;  // drawing units; 0: not set
  } cases[] = {
      {"left on the base line", 0, 0, 2, true, 0.0},
      {"centred on the base line", 1, 0, 8, false, 8.0},
      {"bottom centre", 1, 1, 8, true, 8.0},
      {"middle centre", 1, 2, 7, false, 8.0},
      {"middle", 4, 0, 7, false, 8.0},
      {"right", 2, 0, 14, false, 4.0},
      {"fit", 5, 0, 14, false, 4.0},
      {"left top", 0, 3, 0, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDgText3dPtr e = OdDgText3d::cast(convert(text(c.h, c.v, position, alignment).get(), model.get(), context).get());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->getText(), u"Wall A");
    EXPECT_EQ(e->getJustification(), c.code);
    EXPECT_DOUBLE_EQ(e->getHeightMultiplier(), 2500.0);
    EXPECT_DOUBLE_EQ(e->getTextLength(), c.textLength * 1000.0);
    if (c.byPosition) EXPECT_TRUE(e->getOrigin().isEqualTo(OdGePoint3d(1000, 2000, 0)));
    else EXPECT_TRUE(e->getJustificationPoint().isEqualTo(OdGePoint3d(5000, 2000, 0)));
  }
  // Centred on the base line, the justification point at the alignment point puts the origin at the
  // position: half the text length to its left.
  OdDgText3dPtr centred = OdDgText3d::cast(convert(text(1, 0, position, alignment).get(), model.get(), context).get());
  EXPECT_TRUE(centred->getOrigin().isEqualTo(OdGePoint3d(1000, 2000, 0)));
}

TEST_F(TextConversionTest, PercentCodesGoOverAsTheCharactersTheyStandFor) {
  struct Case {
    const char16_t* string;
    const char16_t* shown;
  } cases[] = {
      {u"%%c12", u"\u230012"},
      {u"45%%d, %%p0.5", u"45\u00b0, \u00b10.5"},
      {u"%%C%%D%%P", u"\u2300\u00b0\u00b1"},
      {u"100%%% %%065", u"100% A"},
      {u"%%uunder%%u", u"under"},
      {u"50% off, 5%%", u"50% off, 5%%"},  // a lone or trailing percent sign stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdAnsiString(OdString(c.string)).c_str());
    OdDbTextPtr t = text(0, 0, OdGePoint3d(), OdGePoint3d());
    t->setTextString(c.string);
    OdDgText3dPtr e = OdDgText3d::cast(convert(t.get(), model.get(), context).get());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->getText(), c.shown);
  }
}

TEST_F(TextConversionTest, WidthFactorSlantAndTheBlocksBasePoint) {
  OdDbTextPtr wide = text(0, 0, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0));
  wide->setWidthFactor(0.8);
  wide->setOblique(0.25);
  OdDgText3dPtr e = OdDgText3d::cast(convert(wide.get(), model.get(), context).get());
  EXPECT_DOUBLE_EQ(e->getLengthMultiplier(), 2000.0);
  EXPECT_DOUBLE_EQ(e->getSlant(), 0.25);
  // (The kit's texts refuse a width factor of 0, so a text without one cannot be made here.)

  // Inside a block of base point (10, 0, 0): ten units to the left of its coordinates in the block.
  OdDbTextPtr inBlock = text(0, 0, OdGePoint3d(12, 3, 0), OdGePoint3d(12, 3, 0), blockAt(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(OdDgText3d::cast(convert(inBlock.get(), model.get(), context).get())->getOrigin().isEqualTo(OdGePoint3d(2000, 3000, 0)));
  // A rotated text: the text length runs along its own direction.
  OdDbTextPtr turned = text(2, 0, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 3, 0));
  turned->setRotation(M_PI / 2);
  EXPECT_NEAR(OdDgText3d::cast(convert(turned.get(), model.get(), context).get())->getTextLength(), 3000.0, 1e-6);
}

TEST_F(TextConversionTest, TheDgnTextStyleGivesEntryIdAndFont) {
  OdDgTextStyleTableRecordPtr style = OdDgTextStyleTableRecord::createObject();
  style->setName(u"Notes");
  style->setFontEntryId(7);
  context.setDgnIdOf(dwg->getTextStyleStandardId(), dgn->getTextStyleTable(OdDg::kForWrite)->add(style.get()));
  OdDbTextPtr t = text(0, 0, OdGePoint3d(), OdGePoint3d());
  t->setTextStyle(dwg->getTextStyleStandardId());
  OdDgText3dPtr e = OdDgText3d::cast(convert(t.get(), model.get(), context).get());
  EXPECT_EQ(e->getTextStyleEntryId(), style->getEntryId());
  EXPECT_EQ(e->getFontEntryId(), 7u);
  // The text is recorded; the style is not taken from a text whose style has no DGN style.
  EXPECT_EQ(context.dgnIdOf(t->objectId()), e->elementId());
}

TEST_F(TextConversionTest, MultilineTextsBecomeATextNodeOrOneText) {
  struct Case {
    const char* what;
    OdDb::LineSpacingStyle style;
    double factor;
    OdUInt32 spacingType;
    double spacing;
  } cases[] = {
      {"exactly", OdDb::kExactly, 1.0, 0, 2.0},  // 3 x 1 x 5/3 - 3 at scale 1
      {"at least", OdDb::kAtLeast, 1.5, 3, 1.5},
  };
  context.setScale(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbMTextPtr m = mtext(u"first\\Psecond");
    m->setLineSpacingStyle(c.style);
    m->setLineSpacingFactor(c.factor);
    m->setAttachment(OdDbMText::kMiddleCenter);
    OdDgTextNode3dPtr node = OdDgTextNode3d::cast(convert(m.get(), model.get(), context).get());
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(node->getLineSpacingType(), c.spacingType);
    EXPECT_DOUBLE_EQ(node->getLineSpacing(), c.spacing);
    EXPECT_DOUBLE_EQ(node->getHeightMultiplier(), 3.0);
    EXPECT_DOUBLE_EQ(node->getLengthMultiplier(), 3.0);
    EXPECT_EQ(node->getJustification(), 7u);
    EXPECT_TRUE(node->getOrigin().isEqualTo(OdGePoint3d(20, 10, 0)));
    std::vector<OdDgText3dPtr> texts = textsOf(node);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->getText(), u"first");
    EXPECT_EQ(texts[1]->getText(), u"second");
    EXPECT_EQ(texts[1]->getJustification(), 7u);  // the multiline text's, not the piece's own
    EXPECT_EQ(context.dgnIdOf(m->objectId()), texts[1]->elementId());
  }
  OdDbMTextPtr one = mtext(u"only line");
  one->setAttachment(OdDbMText::kTopRight);
  OdDgText3dPtr single = OdDgText3d::cast(convert(one.get(), model.get(), context).get());
  ASSERT_FALSE(single.isNull());
  EXPECT_EQ(single->getText(), u"only line");
  EXPECT_EQ(single->getJustification(), 12u);
  // The pieces of an exploded text are in no drawing: nothing is recorded for a null id.
  EXPECT_TRUE(context.dgnIdOf(OdDbObjectId()).isNull());
}

TEST_F(TextConversionTest, AMultilineTextInABlockIsPlacedByTheBlocksBasePointLineByLine) {
  context.setScale(1.0);
  OdDbMTextPtr m = mtext(u"a\\Pb", blockAt(OdGePoint3d(10, 0, 0)));
  OdDgTextNode3dPtr node = OdDgTextNode3d::cast(convert(m.get(), model.get(), context).get());
  ASSERT_FALSE(node.isNull());
  EXPECT_TRUE(node->getOrigin().isEqualTo(OdGePoint3d(10, 10, 0)));
  OdRxObjectPtrArray pieces;
  m->explode(pieces);
  std::vector<OdDgText3dPtr> texts = textsOf(node);
  ASSERT_EQ(texts.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(texts[i]->getOrigin().isEqualTo(OdDbText::cast(pieces[i].get())->position() - OdGeVector3d(10, 0, 0))) << i;
}

TEST_F(TextConversionTest, ALeadersTextIsLeftToTheLeaderWhenLeadersHaveAConversion) {
  OdDbMTextPtr m = mtext(u"note");
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->setDatabaseDefaults(dwg.get());
  leader->appendVertex(OdGePoint3d(0, 0, 0));
  leader->appendVertex(OdGePoint3d(5, 5, 0));
  const OdDbObjectId leaderId =
      OdDbBlockTableRecord::cast(dwg->getModelSpaceId().openObject(OdDb::kForWrite).get())->appendOdDbEntity(leader.get());
  leader->attachAnnotation(m->objectId());
  m->addPersistentReactor(leaderId);
  // Leaders without a conversion of their own: the text goes over here rather than being lost.
  OdRxObjectPtr leaderConversion = OdDbLeader::desc()->getX(DgnExportPE::desc());
  ASSERT_FALSE(leaderConversion.isNull());
  OdDbLeader::desc()->delX(DgnExportPE::desc());
  size_t before = model->elementIds().size();
  EXPECT_FALSE(convert(m.get(), model.get(), context).isNull());
  EXPECT_EQ(model->elementIds().size(), before + 1);
  // With one, the leader exports it inside its cell: in a model the text makes nothing.
  OdDbLeader::desc()->addX(DgnExportPE::desc(), leaderConversion.get());
  before = model->elementIds().size();
  EXPECT_TRUE(convert(m.get(), model.get(), context).isNull());
  EXPECT_EQ(model->elementIds().size(), before);
  // Inside a cell (the leader's own) it goes over.
  OdDgCellHeader3dPtr cell = OdDgCellHeader3d::createObject();
  model->addElement(cell.get());
  OdDgElementPtr e = convert(m.get(), cell.get(), context);
  ASSERT_FALSE(e.isNull());
  EXPECT_EQ(cell->componentIds().size(), 1u);
}

// ---- Block references, external references and tags.

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"

namespace {
class BlockReferenceTest : public TextConversionTest {
protected:
  OdDbAttributeDefinitionPtr attributeDefinition(const OdDbObjectId& block, const OdString& tag, const OdString& prompt) {
    OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::createObject();
    d->setDatabaseDefaults(dwg.get());
    d->setTag(tag);
    d->setPrompt(prompt);
    OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get())->appendOdDbEntity(d.get());
    return d;
  }
  OdDbBlockReferencePtr insert(const OdDbObjectId& block, const OdGePoint3d& at, OdDbObjectId into = OdDbObjectId()) {
    OdDbBlockReferencePtr r = OdDbBlockReference::createObject();
    r->setDatabaseDefaults(dwg.get());
    r->setBlockTableRecord(block);
    r->setPosition(at);
    if (into.isNull()) into = dwg->getModelSpaceId();
    OdDbBlockTableRecord::cast(into.openObject(OdDb::kForWrite).get())->appendOdDbEntity(r.get());
    return r;
  }
  void attribute(OdDbBlockReference& r, const OdString& tag, const OdString& value, const OdGePoint3d& at) {
    OdDbAttributePtr a = OdDbAttribute::createObject();
    a->setDatabaseDefaults(dwg.get());
    a->setTag(tag);
    a->setTextString(value);
    a->setPosition(at);
    a->setHeight(0.5);
    r.appendAttribute(a.get());
  }
  std::vector<OdDgTagElementPtr> tags() {
    std::vector<OdDgTagElementPtr> found;
    for (const OdDgElementId& id : model->elementIds())
      if (auto t = OdDgTagElement::cast(id.openObject().get()); !t.isNull()) found.push_back(t);
    return found;
  }
  OdDgTagDefinitionSetPtr tagSet(const OdString& name) {
    return OdDgTagDefinitionSet::cast(dgn->getTagDefinitionSetTable()->getAt(name).openObject().get());
  }
};
}  // namespace

TEST_F(BlockReferenceTest, AttributesBecomeTagsOfTheCellTheirDefinitionsOneSetPerBlock) {
  context.setScale(1.0);
  const OdDbObjectId door = blockAt(OdGePoint3d());
  convert(attributeDefinition(door, u"NUMBER", u"Door number?").get(), model.get(), context);
  convert(attributeDefinition(door, u"WIDTH", u"Width?").get(), model.get(), context);
  convert(attributeDefinition(door, u"NUMBER", u"Again?").get(), model.get(), context);
  OdDgTagDefinitionSetPtr set = tagSet(u"B1");
  ASSERT_FALSE(set.isNull());
  // A second definition of one tag is a second definition of that name; the prompt goes to the first.
  ASSERT_EQ(set->definitions().size(), 3u);
  EXPECT_EQ(set->definitions()[2].name, u"NUMBER");
  EXPECT_EQ(set->definitions()[0].prompt, u"Again?");
  EXPECT_EQ(set->definitions()[1].prompt, u"Width?");

  OdDbBlockReferencePtr r = insert(door, OdGePoint3d(100, 50, 0));
  attribute(*r, u"NUMBER", u"D12", OdGePoint3d(101, 51, 0));
  attribute(*r, u"WIDTH", u"900", OdGePoint3d(101, 52, 0));
  const size_t before = model->elementIds().size();
  OdDgSharedCellReferencePtr cell = OdDgSharedCellReference::cast(convert(r.get(), model.get(), context).get());
  ASSERT_FALSE(cell.isNull());
  EXPECT_EQ(cell->getDefinitionName(), u"B1");
  EXPECT_TRUE(cell->getOrigin().isEqualTo(OdGePoint3d(100, 50, 0)));
  EXPECT_TRUE(cell->getTransformation().isEqualTo(OdGeMatrix3d()));
  EXPECT_EQ(model->elementIds().size(), before + 3);
  std::vector<OdDgTagElementPtr> t = tags();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->getString(), u"D12");
  EXPECT_EQ(t[0]->getTagDefinitionSetId(), set->elementId());
  EXPECT_EQ(t[0]->getTagDefinitionEntryId(), 0u);
  EXPECT_EQ(t[1]->getTagDefinitionEntryId(), 1u);
  for (const OdDgTagElementPtr& tag : t) {
    EXPECT_EQ(tag->getAssociationId(), cell->elementId());
    EXPECT_TRUE(tag->getAssociatedFlag());
    EXPECT_TRUE(tag->getOffsetUsedFlag());
    EXPECT_EQ(tag->getJustification(), 0u);
    EXPECT_TRUE(tag->getOrigin().isEqualTo(OdGePoint3d(100, 50, 0)));
    EXPECT_DOUBLE_EQ(tag->getHeightMultiplier(), 0.5);
  }
  // The offset reaches the attribute's top left from the insertion point.
  EXPECT_TRUE(t[1]->getOffset().isEqualTo(OdGeVector3d(1, 2.5, 0)));

  // The same reference inside a block definition: the cell in the definition, no tags.
  OdDbBlockReferencePtr inner = insert(door, OdGePoint3d(0, 0, 0), blockAt(OdGePoint3d()));
  attribute(*inner, u"NUMBER", u"D13", OdGePoint3d(1, 1, 0));
  OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
  def->setName(u"Holder");
  dgn->getSharedCellDefinitionTable(OdDg::kForWrite)->add(def.get());
  convert(inner.get(), def.get(), context);
  EXPECT_EQ(def->componentIds().size(), 1u);
  EXPECT_EQ(tags().size(), 2u);
}

TEST_F(BlockReferenceTest, NestedAttributesHangOnTheOuterCellAtItsInsertionPoint) {
  context.setScale(1.0);
  const OdDbObjectId tagged = blockAt(OdGePoint3d());
  convert(attributeDefinition(tagged, u"ID", u"Id?").get(), model.get(), context);
  const OdDbObjectId outer = blockAt(OdGePoint3d());  // no attribute definitions: no set
  OdDbBlockReferencePtr nested = insert(tagged, OdGePoint3d(5, 0, 0), outer);
  attribute(*nested, u"ID", u"N1", OdGePoint3d(6, 1, 0));
  OdDgElementPtr cell = convert(insert(outer, OdGePoint3d(100, 0, 0)).get(), model.get(), context);
  std::vector<OdDgTagElementPtr> t = tags();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->getString(), u"N1");
  EXPECT_EQ(t[0]->getAssociationId(), cell->elementId());
  EXPECT_TRUE(t[0]->getOrigin().isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(t[0]->getOffset().isEqualTo(OdGeVector3d(6, 1.5, 0)));  // the nested attribute's own top left
}

// A file's blocks can hold themselves, or nest so that each level places the next twice: the walk for
// nested tags enters no block twice in one chain, and one export walks a bounded number of references.
TEST_F(BlockReferenceTest, NestedTagsOfABlockThatHoldsItselfOrDoublesAtEveryLevelEnd) {
  context.setScale(1.0);
  const OdDbObjectId tagged = blockAt(OdGePoint3d());
  convert(attributeDefinition(tagged, u"ID", u"Id?").get(), model.get(), context);
  const OdDbObjectId holder = blockAt(OdGePoint3d());  // no attribute definitions: its nested ones are walked
  insert(holder, OdGePoint3d(), holder);
  OdDbBlockReferencePtr nested = insert(tagged, OdGePoint3d(5, 0, 0), holder);
  attribute(*nested, u"ID", u"N1", OdGePoint3d(6, 1, 0));
  convert(insert(holder, OdGePoint3d(100, 0, 0)).get(), model.get(), context);
  std::vector<OdDgTagElementPtr> t = tags();
  ASSERT_EQ(t.size(), 1u) << "the holder met inside itself is not walked again";
  EXPECT_EQ(t[0]->getString(), u"N1");

  OdDbObjectId inner = blockAt(OdGePoint3d());
  for (int level = 0; level < 40; ++level) {
    const OdDbObjectId outer = blockAt(OdGePoint3d());
    for (int i = 0; i < 2; ++i) insert(inner, OdGePoint3d(i, 0, 0), outer);
    inner = outer;
  }
  EXPECT_FALSE(convert(insert(inner, OdGePoint3d()).get(), model.get(), context).isNull());  // 2^40 unbounded
  EXPECT_EQ(tags().size(), 1u);
}

TEST_F(BlockReferenceTest, TextsAndAttributesReachTheFileAsTheyShow) {
  // A v7 file holds 8-bit characters: the diameter sign goes as the Ø that 8-bit texts put for it.
  struct Case {
    const char16_t* string;
    const char16_t* shown;   // the DGN text and tag
    const char16_t* inFile;  // the strings read back from the written file
  } cases[] = {
      {u"%%c12", u"\u230012", u"\u00d812"},
      {u"45%%d %%p1", u"45\u00b0 \u00b11", u"45\u00b0 \u00b11"},
      {u"%%uA%%u 100%%%", u"A 100%", u"A 100%"},
  };
  context.setScale(1.0);
  const OdDbObjectId block = blockAt(OdGePoint3d());
  convert(attributeDefinition(block, u"D", u"Diameter?").get(), model.get(), context);
  for (const Case& c : cases) {
    SCOPED_TRACE(OdAnsiString(OdString(c.string)).c_str());
    OdDbTextPtr t = text(0, 0, OdGePoint3d(), OdGePoint3d());
    t->setTextString(c.string);
    OdDgText3dPtr dgnText = OdDgText3d::cast(convert(t.get(), model.get(), context).get());
    OdDbBlockReferencePtr r = insert(block, OdGePoint3d(10, 0, 0));
    attribute(*r, u"D", c.string, OdGePoint3d(11, 1, 0));
    convert(r.get(), model.get(), context);
    ASSERT_FALSE(dgnText.isNull());
    EXPECT_EQ(dgnText->getText(), c.shown);
    ASSERT_FALSE(tags().empty());
    EXPECT_EQ(tags().back()->getString(), c.shown);

    // The last text and tag value of the file are this case's.
    const std::vector<OdUInt8> bytes = odDgWriteV7(dgn.get());
    OdString lastText, lastTag;
    odDgReadV7(bytes.data(), bytes.size(), [&](OdDgV7Element&& e) {
      if (e.type == OdDgV7Element::kText) lastText = e.text;
      if (e.type == OdDgV7Element::kTagValue) lastTag = e.text;
    });
    EXPECT_EQ(lastText, c.inFile);
    EXPECT_EQ(lastTag, c.inFile);
  }
}

TEST_F(BlockReferenceTest, ExternalReferencesBecomeNumberedAttachmentsOfDgnFiles) {
  struct Case {
    const char16_t* path;
    const char16_t* fullName;
    const char16_t* fileName;
  } cases[] = {
      {u"C:\\dwg\\plan.rev.dwg", u"C:\\dwg\\plan.rev.dgn", u"plan.rev.dgn"},
      {u"D:/a/b", u"D:/a/b.dgn", u"b.dgn"},
      {u"C:\\a.b\\plan", u"C:\\a.b\\plan.dgn", u"plan.dgn"},  // a folder's dot is no extension
      {u"site.dwg", u"site.dgn", u"site.dgn"},
  };
  const OdUInt32 first = nextReferenceFileNumber();
  OdUInt32 expectedNumber = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(OdAnsiString(OdString(c.path)).c_str());
    const OdDbObjectId block = blockAt(OdGePoint3d());
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    record->setPathName(c.path);
    record->setComments(u"the site");
    OdDbBlockReferencePtr r = insert(block, OdGePoint3d(10, 20, 0));
    r->setRotation(M_PI / 2);
    r->setScaleFactors(OdGeScale3d(2, 2, 2));
    OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::cast(convert(r.get(), model.get(), context).get());
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->getFullFileName(), c.fullName);
    EXPECT_EQ(a->getFileName(), c.fileName);
    EXPECT_EQ(a->getFileNumber(), expectedNumber++);
    EXPECT_EQ(a->getLogicalName(), record->getName());
    EXPECT_EQ(a->getDescription(), u"the site");
    EXPECT_TRUE(a->getMasterOrigin().isEqualTo(OdGePoint3d(10000, 20000, 0)));  // UORs
    EXPECT_DOUBLE_EQ(a->getScale(), 2.0);
    EXPECT_TRUE(a->getDisplayFlag() && a->getSnapLockFlag() && a->getLocateLockFlag());
    OdGeVector3d x = OdGeVector3d::kXAxis;
    x.transformBy(a->getTransformation());
    EXPECT_TRUE(x.isEqualTo(OdGeVector3d(0, 2, 0)));
    EXPECT_EQ(a->getLevelEntryId(), OdDg::kDefaultLevelEntryId);
    ASSERT_EQ(a->levelMasks().size(), 8u);
    EXPECT_EQ(a->levelMasks()[7]->getViewIndex(), 7u);
    EXPECT_TRUE(a->levelMasks()[3]->getLevelIsVisible(64));
    // A control element of the model: not among its graphics.
    EXPECT_EQ(model->controlElementIds().back(), a->elementId());
  }
  EXPECT_EQ(nextReferenceFileNumber(), first + 4);
}

// ---- Hatches and raster images.

#include "DbDictionary.h"
#include "DbHatch.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeNurbCurve2d.h"

namespace {
class HatchTest : public TextConversionTest {
protected:
  OdDbHatchPtr hatch(bool solid) {
    OdDbHatchPtr h = OdDbHatch::createObject();
    h->setDatabaseDefaults(dwg.get());
    if (solid) {
      h->setPattern(OdDbHatch::kPreDefined, u"SOLID");
    } else {
      h->setPattern(OdDbHatch::kUserDefined, u"_USER");
      h->setPatternAngle(0.5);
      h->setPatternSpace(2.0);
      h->setPatternDouble(true);
    }
    inModelSpace(h);
    h->setColorIndex(3);
    return h;
  }
  static EdgeArray rectangle(double x0, double y0, double x1, double y1) {
    EdgeArray e;
    e.append(new OdGeLineSeg2d(OdGePoint2d(x0, y0), OdGePoint2d(x1, y0)));
    e.append(new OdGeLineSeg2d(OdGePoint2d(x1, y0), OdGePoint2d(x1, y1)));
    e.append(new OdGeLineSeg2d(OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)));
    e.append(new OdGeLineSeg2d(OdGePoint2d(x0, y1), OdGePoint2d(x0, y0)));
    return e;
  }
  static OdDgComplexShapePtr shapeOf(const OdDgCellHeader3dPtr& cell) {
    return OdDgComplexShape::cast(cell->componentIds().at(0).openObject().get());
  }
  template <class T>
  static OdSmartPtr<T> part(const OdDgComplexCurve& c, size_t i) {
    return OdSmartPtr<T>::cast(c.componentIds().at(i).openObject().get());
  }
};
}  // namespace

TEST_F(HatchTest, SolidAndPatternHatchesBecomeCellsWithTheirLinkages) {
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "pattern");
    OdDbHatchPtr h = hatch(solid);
    h->appendLoop(OdDbHatch::kExternal, rectangle(0, 0, 10, 5));
    OdDgCellHeader3dPtr cell = OdDgCellHeader3d::cast(convert(h.get(), model.get(), context).get());
    ASSERT_FALSE(cell.isNull());
    EXPECT_EQ(cell->getName(), solid ? u"SOLID" : u"_USER");
    ASSERT_EQ(cell->componentIds().size(), 1u);
    OdDgComplexShapePtr shape = shapeOf(cell);
    ASSERT_FALSE(shape.isNull());
    EXPECT_TRUE(shape->get3dFormatFlag());
    EXPECT_EQ(shape->getInvisibleFlag(), !solid);
    OdDgComplexStringPtr loop = part<OdDgComplexString>(*shape, 0);
    ASSERT_EQ(loop->componentIds().size(), 4u);
    OdDgLine3dPtr edge = part<OdDgLine3d>(*loop, 1);
    EXPECT_EQ(edge->getInvisibleFlag(), !solid);
    EXPECT_EQ(edge->getColorIndex(), 3u);
    EXPECT_TRUE(edge->getStartPoint().isEqualTo(OdGePoint3d(10000, 0, 0)));
    EXPECT_TRUE(edge->getEndPoint().isEqualTo(OdGePoint3d(10000, 5000, 0)));

    std::vector<OdUInt16> cellIds;
    for (const OdDgAttributeLinkage& l : cell->linkages()) cellIds.push_back(l.primaryId);
    std::vector<OdUInt16> expected = {22232, 22244};
    if (!solid) expected.push_back(OdDgAttributeLinkage::kDwgHatchPattern);
    EXPECT_EQ(cellIds, expected);
    OdUInt32 fill = 0;
    const std::vector<OdDgAttributeLinkage> fills = shape->linkages(OdDgAttributeLinkage::kFillStyle);
    EXPECT_EQ(fills.size(), solid ? 1u : 0u);
    if (solid) {
      EXPECT_TRUE(OdDgFillColorLinkage::read(fills[0], fill));
      EXPECT_EQ(fill, 3u);
    } else {
      // One line per pattern line, the offsets in DGN units: the doubled pattern crosses at a right angle.
      OdDgDWGPatternLinkage pattern;
      ASSERT_TRUE(OdDgDWGPatternLinkage::read(cell->linkages(OdDgAttributeLinkage::kDwgHatchPattern)[0], pattern));
      ASSERT_EQ(pattern.lines.size(), 2u);
      EXPECT_DOUBLE_EQ(pattern.lines[0].angle, 0.5);
      EXPECT_NEAR(pattern.lines[1].angle, 0.5 + M_PI / 2, 1e-12);
      EXPECT_NEAR(pattern.lines[0].offset.x, -std::sin(0.5) * 2000.0, 1e-9);
      EXPECT_NEAR(pattern.lines[0].offset.y, std::cos(0.5) * 2000.0, 1e-9);
    }
  }
}

TEST_F(HatchTest, LoopsKeepCirclesFlattenBulgesAndDropSplines) {
  OdDbHatchPtr h = hatch(true);
  h->appendLoop(OdDbHatch::kExternal, rectangle(0, 0, 10, 10));
  EdgeArray hole;
  hole.append(new OdGeCircArc2d(OdGePoint2d(5, 5), 2));
  h->appendLoop(OdDbHatch::kDefault, hole);
  OdGePoint2dArray vertices;
  vertices.append(OdGePoint2d(20, 0));
  vertices.append(OdGePoint2d(30, 0));
  vertices.append(OdGePoint2d(30, 10));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(1.0);  // a half circle, taken straight
  bulges.append(0.0);
  h->appendLoop(OdDbHatch::kPolyline | OdDbHatch::kExternal, vertices, bulges);
  EdgeArray spline;
  OdGePoint2dArray control;
  for (OdGePoint2d p : {OdGePoint2d(40, 0), OdGePoint2d(45, 5), OdGePoint2d(50, 0), OdGePoint2d(40, 0)}) control.append(p);
  OdGeKnotVector knots;
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
  spline.append(new OdGeNurbCurve2d(3, knots, control, false));
  h->appendLoop(OdDbHatch::kExternal, spline);

  context.setScale(1.0);
  OdDgComplexShapePtr shape = shapeOf(OdDgCellHeader3d::cast(convert(h.get(), model.get(), context).get()));
  ASSERT_EQ(shape->componentIds().size(), 3u);  // the spline loop is left out
  OdDgComplexStringPtr circle = part<OdDgComplexString>(*shape, 1);
  ASSERT_EQ(circle->componentIds().size(), 1u);
  OdDgEllipse3dPtr ellipse = part<OdDgEllipse3d>(*circle, 0);
  ASSERT_FALSE(ellipse.isNull());
  EXPECT_TRUE(OdDgArc3d::cast(ellipse.get()).isNull());
  EXPECT_TRUE(ellipse->getOrigin().isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_DOUBLE_EQ(ellipse->getPrimaryAxis(), 2.0);
  OdDgLineString3dPtr straight = part<OdDgLineString3d>(*shape, 2);
  ASSERT_FALSE(straight.isNull());
  std::vector<OdGePoint3d> expected = {OdGePoint3d(20, 0, 0), OdGePoint3d(30, 0, 0), OdGePoint3d(30, 10, 0), OdGePoint3d(20, 0, 0)};
  EXPECT_EQ(straight->vertices(), expected);
}

TEST_F(HatchTest, AnAssociativeHatchListsTheBoundaryObjectsExportedBeforeIt) {
  OdDbLinePtr before = dwgLine();
  OdDgElementPtr beforeElement = convert(before.get(), model.get(), context);
  OdDbLinePtr after = dwgLine();
  OdDbHatchPtr h = hatch(true);
  h->appendLoop(OdDbHatch::kExternal, rectangle(0, 0, 1, 1));
  h->setAssociative(true);
  OdDbObjectIdArray ids;
  ids.append(before->objectId());
  ids.append(after->objectId());
  h->appendAssocObjIds(ids);
  OdDgCellHeader3dPtr cell = OdDgCellHeader3d::cast(convert(h.get(), model.get(), context).get());
  std::vector<OdDgAttributeLinkage> deps = cell->linkages(OdDgAttributeLinkage::kDependency);
  ASSERT_EQ(deps.size(), 1u);
  OdDgDepLinkageElementId dep;
  ASSERT_TRUE(OdDgDepLinkageElementId::read(deps[0], dep));
  EXPECT_EQ(dep.appId, 10002);
  EXPECT_EQ(dep.elementIds, std::vector<OdUInt64>{beforeElement->elementId().getHandle()});
  // Without boundary objects there is no linkage.
  OdDbHatchPtr plain = hatch(true);
  plain->appendLoop(OdDbHatch::kExternal, rectangle(0, 0, 1, 1));
  EXPECT_TRUE(OdDgCellHeader3d::cast(convert(plain.get(), model.get(), context).get())->linkages(OdDgAttributeLinkage::kDependency).empty());
}

TEST_F(HatchTest, RasterImagesBecomeAnAttachmentAndAFrame) {
  context.setScale(1.0);
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(u"C:\\images\\site.png");
  def->setSize(OdGeVector2d(1000, 500));
  OdDbDictionaryPtr nod = dwg->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr images = OdDbDictionary::createObject();
  nod->setAt(OdString(u"ACAD_IMAGE_DICT"), images);
  const OdDbObjectId defId = images->setAt(OdString(u"site"), def);
  struct Case {
    OdInt8 brightness, contrast;
    double dgnBrightness, dgnContrast;
    bool clipped, transparent;
  } cases[] = {{50, 75, 0.0, 0.5, false, true}, {0, 100, -1.0, 1.0, true, false}};
  for (const Case& c : cases) {
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setDatabaseDefaults(dwg.get());
    image->setImageDefId(defId);
    image->setOrientation(OdGePoint3d(1, 2, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, 5, 0));
    image->setBrightness(c.brightness);
    image->setContrast(c.contrast);
    image->setDisplayOpt(OdDbRasterImage::kClip, c.clipped);
    image->setDisplayOpt(OdDbRasterImage::kTransparent, c.transparent);
    inModelSpace(image);
    OdDgCellHeader3dPtr holder = OdDgCellHeader3d::createObject();
    model->addElement(holder.get());
    OdDgRasterFramePtr frame = OdDgRasterFrame::cast(convert(image.get(), holder.get(), context).get());
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(holder->componentIds().back(), frame->elementId());
    OdDgRasterAttachmentHeaderPtr attachment = OdDgRasterAttachmentHeader::cast(frame->getRasterReferenceId().openObject().get());
    ASSERT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment->ownerId(), dgn->getActiveModelId());  // the active model, not the owner
    OdGePoint3d origin;
    OdGeVector3d u, v;
    attachment->getOrientation(origin, u, v);
    EXPECT_TRUE(origin.isEqualTo(OdGePoint3d(1, 2, 0)));
    EXPECT_TRUE(u.isEqualTo(OdGeVector3d(0.01, 0, 0)));
    EXPECT_TRUE(v.isEqualTo(OdGeVector3d(0, 0.01, 0)));
    EXPECT_EQ(attachment->getFileName(), u"C:\\images\\site.png");
    EXPECT_EQ(attachment->getRasterPlane(), 2u);
    EXPECT_EQ(attachment->getTransparencyFlag(), c.transparent);
    EXPECT_EQ(attachment->getClippingFlag(), !c.clipped);
    EXPECT_EQ(frame->getClippingFlag(), c.clipped);
    EXPECT_DOUBLE_EQ(frame->getBrightness(), c.dgnBrightness);
    EXPECT_DOUBLE_EQ(frame->getContrast(), c.dgnContrast);
    EXPECT_EQ(frame->getRasterColorMode(), 1u);
  }
  // An image whose definition does not open fails before anything is made.
  OdDbRasterImagePtr orphan = inModelSpace(OdDbRasterImage::createObject());
  const size_t before = model->elementIds().size();
  EXPECT_THROW(convert(orphan.get(), model.get(), context), OdError);
  EXPECT_EQ(model->elementIds().size(), before);
}

// ---- Dimensions and leaders.

#include "DbAlignedDimension.h"
#include "DbDimension.h"
#include "Ge/GeMatrix3d.h"

namespace {
class DimensionConversionTest : public TextConversionTest {
protected:
  void SetUp() override {
    TextConversionTest::SetUp();
    OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::createObject();
    s->setName(u"Plan");
    s->setDimasz(0.18);
    s->setDimcen(0.09);
    dwgStyle = OdDbSymbolTable::cast(dwg->getDimStyleTableId().openObject(OdDb::kForWrite).get())->add(s.get());
    dgnStyle = OdDgDimStyleTableRecord::createObject();
    dgnStyle->setName(u"Plan");
    dgnStyle->setTextHeight(360.0);  // 0.36 at the scale of 1000
    dgnStyle->setTextFontId(7);
    dgnStyle->setPrimaryAccuracy(130);
    dgnStyle->setSecondaryAccuracy(136);
    dgnStyle->setDimensionLineWeight(3);
    dgnStyle->setExtensionLineWeight(2);
    dgnStyle->setExtensionLineOffset(0.5);
    dgnStyle->setExtensionLineExtension(1.5);
    dgnStyle->setDimensionColor(4);
    dgnStyle->setExtensionLineColor(5);
    context.setDgnIdOf(dwgStyle, dgn->getDimStyleTable(OdDg::kForWrite)->add(dgnStyle.get()));
  }
  void TearDown() override {
    dgnStyle.release();
    TextConversionTest::TearDown();
  }
  template <class Dimension>
  OdSmartPtr<Dimension> dimension(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& pd) {
    OdSmartPtr<Dimension> d = inModelSpace(Dimension::createObject());
    d->setXLine1Point(p1);
    d->setXLine2Point(p2);
    d->setDimLinePoint(pd);
    d->setDimensionStyle(dwgStyle);
    d->setColorIndex(1);
    return d;
  }
  OdDbLeaderPtr leader(std::initializer_list<OdGePoint3d> vertices) {
    OdDbLeaderPtr l = inModelSpace(OdDbLeader::createObject());
    for (const OdGePoint3d& v : vertices) l->appendVertex(v);
    l->setDimensionStyle(dwgStyle);
    return l;
  }
  static OdGeMatrix3d turn(double angle) { return OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis); }

  OdDbObjectId dwgStyle;
  OdDgDimStyleTableRecordPtr dgnStyle;
};
}  // namespace

TEST_F(DimensionConversionTest, LinearDimensionsGetTheirPointsOffsetAndTurn) {
  struct Case {
    const char* what;
    bool aligned;
    double rotation;
    OdGePoint3d p1, p2, pd;
    double offset;  // drawing units
    double turn;    // of the element, about Z
  } cases[] = {
      // Rotation 0: the offset is taken as it stands, the plane turned by π.
      {"horizontal", false, 0.0, {0, 0, 0}, {10, 0, 0}, {5, 3, 0}, -3.0, M_PI},
      // π/2: in the dimension's own frame, the signed distance of the line from the first point along X.
      {"vertical", false, M_PI / 2, {0, 0, 0}, {0, 10, 0}, {4, 5, 0}, 4.0, 3 * M_PI / 2},
      {"vertical, line to the left", false, M_PI / 2, {2, 0, 0}, {2, 10, 0}, {-1, 5, 0}, -3.0, 3 * M_PI / 2},
      // Aligned along Y: the angle of (p2 - pd) to X (here 0) less π/2.
      {"aligned along Y", true, 0.0, {0, 0, 0}, {0, 10, 0}, {-3, 10, 0}, 3.0, M_PI / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDimensionPtr d;
    if (c.aligned) d = dimension<OdDbAlignedDimension>(c.p1, c.p2, c.pd);
    else {
      OdDbRotatedDimensionPtr r = dimension<OdDbRotatedDimension>(c.p1, c.p2, c.pd);
      r->setRotation(c.rotation);
      d = r;
    }
    OdDgDimSizeArrowPtr e = OdDgDimSizeArrow::cast(convert(d.get(), model.get(), context).get());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->ownerId(), model->elementId());
    ASSERT_EQ(e->getPointsCount(), 2u);
    const OdDgDimPoint& first = e->getPoint(0);
    const OdDgDimPoint& second = e->getPoint(1);
    EXPECT_TRUE(first.point.isEqualTo(OdGePoint3d(c.p1.x * 1000, c.p1.y * 1000, 0)));
    EXPECT_TRUE(second.point.isEqualTo(OdGePoint3d(c.p2.x * 1000, c.p2.y * 1000, 0)));
    EXPECT_NEAR(first.offsetToDimLine, c.offset * 1000, 1e-9);
    EXPECT_EQ(second.offsetToDimLine, 0.0);
    EXPECT_EQ(first.justification, 3u);
    EXPECT_EQ(second.justification, 2u);
    EXPECT_TRUE(first.witnessControlLocal && first.useAltSymbology && second.witnessControlLocal && second.useAltSymbology);
    EXPECT_TRUE(matrixOf(e->getRotation()).isEqualTo(turn(c.turn), OdGeTol(1e-9)));
    for (auto f : {OdDgDimension::kEmbed, OdDgDimension::kHorizontal, OdDgDimension::kTrailingZeros2}) EXPECT_TRUE(e->getFlag(f));
    EXPECT_FALSE(e->getToolSetting(0) || e->getToolSetting(1));
  }
}

TEST_F(DimensionConversionTest, TextAndPartsComeFromTheDgnStyle) {
  OdDbRotatedDimensionPtr d = dimension<OdDbRotatedDimension>({0, 0, 0}, {10, 0, 0}, {5, 3, 0});
  OdDgDimSizeArrowPtr e = OdDgDimSizeArrow::cast(convert(d.get(), model.get(), context).get());
  ASSERT_FALSE(e.isNull());
  // Text height 0.36 at 1000 UORs a unit: k = 2.
  const OdDgDimGeometry g = e->getDimGeometry();
  EXPECT_NEAR(g.margin, 1260.0, 1e-9);
  EXPECT_NEAR(g.stackOffset, 900.0, 1e-9);
  EXPECT_NEAR(g.terminatorWidth, 180.0, 1e-9);
  EXPECT_NEAR(g.terminatorHeight, 60.0, 1e-9);
  EXPECT_NEAR(g.textLift, 90.0, 1e-9);
  EXPECT_EQ(g.textMargin, 360.0);
  EXPECT_NEAR(g.witnessLineOffset, 500.0, 1e-9);
  EXPECT_NEAR(g.witnessLineExtend, 1500.0, 1e-9);
  EXPECT_NEAR(g.centerSize, 90.0, 1e-9);
  const OdDgDimTextInfo info = e->getDimTextInfo();
  EXPECT_EQ(info.colorIndex, 1u);
  EXPECT_TRUE(info.useColor);
  EXPECT_EQ(info.fontEntryId, 7u);
  EXPECT_EQ(info.width, 360.0);
  EXPECT_EQ(info.height, 360.0);
  EXPECT_EQ(info.weight, 3u);
  const OdDgDimTextFormat format = e->getDimTextFormat();
  EXPECT_EQ(format.primaryAccuracy, 130u);
  EXPECT_EQ(format.secondaryAccuracy, 136u);
  EXPECT_TRUE(format.angleMeasure);
  // The style's colours and weight over the dimension's own.
  EXPECT_EQ(e->getColorIndex(), 4u);
  EXPECT_EQ(e->getAltColorIndex(), 5u);
  EXPECT_EQ(e->getAltLineWeight(), 2u);
  EXPECT_EQ(e->getLineStyleEntryId(), OdDg::kLineStyleByLevel);  // the dimension's by-layer linetype
  // Colour -2 in the style leaves what the symbology transfer set.
  dgnStyle->setDimensionColor(OdUInt32(-2));
  dgnStyle->setExtensionLineColor(OdUInt32(-2));
  dgnStyle->setDimensionLineStyle(9);
  e = OdDgDimSizeArrow::cast(convert(d.get(), model.get(), context).get());
  EXPECT_EQ(e->getColorIndex(), 1u);
  EXPECT_EQ(e->getAltColorIndex(), 1u);
  EXPECT_EQ(e->getLineStyleEntryId(), 9);
  EXPECT_EQ(e->getAltLineStyleEntryId(), OdDg::kLineStyleByLevel);
}

TEST_F(DimensionConversionTest, TheBlockLinkAndTheErrorsThatEndAConversion) {
  OdDbRotatedDimensionPtr d = dimension<OdDbRotatedDimension>({0, 0, 0}, {10, 0, 0}, {5, 3, 0});
  // The kit's own dimension draws its pieces: no block, no link.
  OdDgElementPtr e = convert(d.get(), model.get(), context);
  EXPECT_TRUE(e->linkages(OdDgAttributeLinkage::kDependency).empty());
  // With its block: a dependency linkage naming the block's shared cell definition.
  OdDbObjectId block = blockAt(OdGePoint3d(0, 0, 0));
  d->setDimBlockId(block);
  OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
  def->setName(u"*D1");
  context.setDgnIdOf(block, dgn->getSharedCellDefinitionTable(OdDg::kForWrite)->add(def.get()));
  e = convert(d.get(), model.get(), context);
  const auto links = e->linkages(OdDgAttributeLinkage::kDependency);
  ASSERT_EQ(links.size(), 1u);
  OdDgDepLinkageElementId link;
  ASSERT_TRUE(OdDgDepLinkageElementId::read(links[0], link));
  EXPECT_EQ(link.appId, 10004);
  EXPECT_EQ(link.appValue, 1);
  ASSERT_EQ(link.elementIds.size(), 1u);
  EXPECT_EQ(link.elementIds[0], def->elementId().getHandle());
  // A block whose counterpart is no definition, a block without one, a style without one: the kit's error
  // ends the conversion, the element stays where it went.
  context.setDgnIdOf(block, model->elementId());
  size_t before = model->elementIds().size();
  EXPECT_THROW(convert(d.get(), model.get(), context), OdError);
  EXPECT_EQ(model->elementIds().size(), before + 1);
  d->setDimBlockId(blockAt(OdGePoint3d(0, 0, 0)));
  EXPECT_THROW(convert(d.get(), model.get(), context), OdError);
  d->setDimBlockId(OdDbObjectId());
  OdDbDimStyleTableRecordPtr other = OdDbDimStyleTableRecord::createObject();
  other->setName(u"Other");
  d->setDimensionStyle(OdDbSymbolTable::cast(dwg->getDimStyleTableId().openObject(OdDb::kForWrite).get())->add(other.get()));
  EXPECT_THROW(convert(d.get(), model.get(), context), OdError);
}

TEST_F(DimensionConversionTest, LeadersBecomeNotesWithTheirTextInACell) {
  // Without annotation: a note of three points, no element answered.
  OdDbLeaderPtr plain = leader({{0, 0, 0}, {5, 5, 0}, {10, 5, 0}});
  size_t before = model->elementIds().size();
  EXPECT_TRUE(convert(plain.get(), model.get(), context).isNull());
  ASSERT_EQ(model->elementIds().size(), before + 1);
  OdDgDimNotePtr note = OdDgDimNote::cast(model->elementIds().back().openObject().get());
  ASSERT_FALSE(note.isNull());
  ASSERT_EQ(note->getPointsCount(), 3u);
  EXPECT_TRUE(note->getPoint(2).point.isEqualTo(OdGePoint3d(10000, 5000, 0)));
  EXPECT_EQ(note->getPoint(0).justification, 3u);
  EXPECT_FALSE(note->getPoint(0).noWitnessLine);
  for (OdUInt32 i : {1u, 2u}) {
    EXPECT_EQ(note->getPoint(i).justification, 2u);
    EXPECT_TRUE(note->getPoint(i).noWitnessLine);
  }
  EXPECT_TRUE(note->getFlag(OdDgDimension::kJoiner));
  EXPECT_FALSE(note->getFlag(OdDgDimension::kHorizontal));
  EXPECT_NEAR(note->getDimGeometry().margin, 1260.0, 1e-9);
  EXPECT_EQ(note->getDimTextInfo().fontEntryId, 7u);

  // With a multiline text and a hook line (the arrow size 0.18 along the annotation, or against it).
  for (bool onXDir : {true, false}) {
    SCOPED_TRACE(onXDir);
    OdDbMTextPtr text = mtext(u"3 T12");
    OdDbLeaderPtr hooked = leader({{0, 0, 0}, {5, 5, 0}, {10, 5, 0}});
    hooked->attachAnnotation(text->objectId());
    text->addPersistentReactor(hooked->objectId());
    hooked->setHookLine(true, onXDir);
    const double end = onXDir ? 10180.0 : 9820.0;
    before = model->elementIds().size();
    OdDgDimNotePtr n = OdDgDimNote::cast(convert(hooked.get(), model.get(), context).get());
    ASSERT_FALSE(n.isNull());
    ASSERT_EQ(model->elementIds().size(), before + 2);
    EXPECT_TRUE(n->getPoint(2).point.isEqualTo(OdGePoint3d(end, 5000, 0)));
    OdDgCellHeader3dPtr cell = OdDgCellHeader3d::cast(model->elementIds().back().openObject().get());
    ASSERT_FALSE(cell.isNull());
    EXPECT_TRUE(cell->getOrigin().isEqualTo(OdGePoint3d(end, 5000, 0)));
    EXPECT_TRUE(cell->getAnnotationFlag());
    ASSERT_EQ(cell->componentIds().size(), 2u);
    OdDgText3dPtr t = OdDgText3d::cast(cell->componentIds()[0].openObject().get());
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t->getText(), u"3 T12");
    OdDgLine3dPtr hook = OdDgLine3d::cast(cell->componentIds()[1].openObject().get());
    ASSERT_FALSE(hook.isNull());
    EXPECT_TRUE(hook->getStartPoint().isEqualTo(OdGePoint3d(end, 5000, 0)));
    EXPECT_TRUE(hook->getEndPoint().isEqualTo(OdGePoint3d(10000, 5000, 0)));
    const auto modifications = hook->linkages(OdDgAttributeLinkage::kLineStyleModification);
    ASSERT_FALSE(modifications.empty());
    bool scaleFlag = true;
    double scale = 0.0;
    EXPECT_TRUE(modifications[0].readLineStyleModification(scaleFlag, scale));
    EXPECT_FALSE(scaleFlag);
    // The leader's element stays its note; the text alone in a model makes nothing.
    EXPECT_EQ(context.dgnIdOf(hooked->objectId()), n->elementId());
    EXPECT_TRUE(convert(text.get(), model.get(), context).isNull());
  }

  // An annotation that is no multiline text ends the conversion after the note.
  OdDbLeaderPtr wrong = leader({{0, 0, 0}, {5, 5, 0}});
  wrong->attachAnnotation(text(0, 0, OdGePoint3d(5, 5, 0), OdGePoint3d(5, 5, 0))->objectId());
  before = model->elementIds().size();
  EXPECT_THROW(convert(wrong.get(), model.get(), context), OdError);
  EXPECT_EQ(model->elementIds().size(), before + 1);
}
