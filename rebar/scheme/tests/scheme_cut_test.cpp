// The scheme of a bar cut: its place taken from the cut (an upright cut laid down and slid onto the
// dimension line), its look exchanged with the dialogs, its texts switched off, its DXF, and the cut moving
// and copied along with it.
#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "DbIdMapping.h"
#include "DroopScheme2Cut.h"
#include "SchemeCutParam.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcBarSummaryCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "description_module.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The scheme at a cut with its built lists opened up.
class CutSchemeProbe : public YlRcBarSummaryCut {
public:
  using YlRcBarSummaryCut::bulges;
  using YlRcBarSummaryCut::def2Scheme;
  using YlRcBarSummaryCut::texts;
  using YlRcBarSummaryCut::vertices;
};

class SchemeCut : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }
  OdDbDatabase* db() const { return m_drawing.get(); }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A straight bar of the length, or an L of two legs.
  OdDbObjectId addDefinition(const char16_t* mark, std::initializer_list<V> points) {
    YlRcBarDefinitionPtr bar = makeBar(points);
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdDbObjectId place(const OdDbObjectId& definition) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return toModel(OdDbEntity::cast(r).get());
  }
  OdDbObjectId addCut(const OdDbObjectId& bar, const OdGeMatrix3d& matrix) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(bar);
    cut->setCutMatrix(matrix);
    return toModel(cut.get());
  }
  OdDbObjectId addRowCut(const OdDbObjectId& bar, const OdArray<OdGeMatrix3d>& bars, const OdArray<bool>& inCut) {
    YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
    row->setRefId(bar);
    row->setTransMatrixArray(bars, inCut);
    return toModel(row.get());
  }
  OdDbObjectId droop(const OdDbObjectId& cut, OdInt32 bar, const OdGePoint3d& first, const OdGePoint3d& second,
                     bool texts = true) {
    SchemeCutParam params(true);
    params.describeSegments = texts ? 1 : 0;
    const OdDbObjectId owner;
    OdDbObjectId scheme;
    droopScheme2Cut(&cut, &first, &second, bar, &params, &owner, &scheme);
    return scheme;
  }
  // Rebuilt as at a draw; the placing after.
  static OdGeMatrix3d rebuilt(const OdDbObjectId& scheme) {
    YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(scheme.openObject(OdDb::kForWrite));
    s->setInvalidFlag(YlRcBarSummary::kInvalidGeometry);
    s->upgradeInvalidParts();
    OdGeMatrix3d m;
    s->getDef2Scheme(m);
    return m;
  }
  static OdGeVector3d dir(double degrees) {
    const double a = degrees * kPi / 180.0;
    return OdGeVector3d(std::cos(a), std::sin(a), 0.0);
  }
  // An upright placement whose trace runs along s, at p.
  static OdGeMatrix3d upright(const OdGeVector3d& s, const OdGePoint3d& p) {
    OdGeMatrix3d m;
    m.setCoordSystem(p, s, OdGeVector3d::kZAxis, s.crossProduct(OdGeVector3d::kZAxis));
    return m;
  }

  ScratchDrawing m_drawing;
};

// A row cut lying in the drawing plane keeps its bar's placing; an upright one is laid down about its trace
// (+90 degrees for a trace between 95 and 275 degrees, -90 else); a bar outside the row takes the first
// placed one. Equal dimension points add no shift.
TEST_F(SchemeCut, PlacedByItsRowCut) {
  const OdDbObjectId def = addDefinition(u"3", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId bar = place(def);
  const OdGeVector3d Z = OdGeVector3d::kZAxis;
  const OdGeMatrix3d plan = OdGeMatrix3d::translation(OdGeVector3d(4, 5, 0)) * OdGeMatrix3d::rotation(0.3, Z);
  const struct {
    const char* name;
    OdArray<OdGeMatrix3d> bars;
    OdArray<bool> inCut;
    OdInt32 row;
    OdGePoint3d origin;
    OdGeVector3d x, y;
  } cases[] = {
      {"plan", {plan}, {true}, 0, {4, 5, 0}, dir(0.3 * 180 / kPi), dir(0.3 * 180 / kPi + 90)},
      {"upright at 120", {upright(dir(120), {1, 2, 0})}, {true}, 0, {1, 2, 0}, dir(120), -Z.crossProduct(dir(120))},
      {"upright at 60", {upright(dir(60), {1, 2, 0})}, {true}, 0, {1, 2, 0}, dir(60), Z.crossProduct(dir(60))},
      {"row 3 of two", {plan, OdGeMatrix3d::translation(OdGeVector3d(9, 9, 0))}, {false, true}, 3, {9, 9, 0},
       OdGeVector3d::kXAxis, OdGeVector3d::kYAxis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OdDbObjectId scheme = droop(addRowCut(bar, c.bars, c.inCut), c.row, {7, 7, 0}, {7, 7, 0});
    ASSERT_TRUE(scheme.isValid());
    const OdGeMatrix3d m = rebuilt(scheme);
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    EXPECT_TRUE(o.isEqualTo(c.origin, OdGeTol(1e-9))) << o.x << " " << o.y << " " << o.z;
    EXPECT_TRUE(x.isEqualTo(c.x, OdGeTol(1e-9))) << x.x << " " << x.y << " " << x.z;
    EXPECT_TRUE(y.isEqualTo(c.y, OdGeTol(1e-9))) << y.x << " " << y.y << " " << y.z;
    EXPECT_EQ(z, Z);
  }
}

// An upright cut slides its scheme along the trace onto the dimension line: the leg of the L that crosses
// the line comes onto the point where the trace meets it.
TEST_F(SchemeCut, UprightCutSlidesOntoTheDimensionLine) {
  const OdDbObjectId def = addDefinition(u"4", {{0, 0, 0}, {0.2, 0, 0}, {0.2, 1, 0}});
  const OdDbObjectId bar = place(def);
  // Trace along X at the origin; laid down by -90 degrees the definition's Y comes onto the drawing's Y, the
  // bar from (0, 0) over (200, 0) to (200, 1000). The dimension line y = x + 500 meets the trace at
  // (-500, 0) and the long leg at (200, 700): the leg moves by (-700, -700).
  const OdDbObjectId scheme = droop(addRowCut(bar, {upright(OdGeVector3d::kXAxis, OdGePoint3d::kOrigin)}, {true}),
                                    0, {-500, 0, 0}, {500, 1000, 0});
  ASSERT_TRUE(scheme.isValid());
  const OdGeMatrix3d m = rebuilt(scheme);
  EXPECT_TRUE((m * OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(-700, -700, 0), OdGeTol(1e-6)));
  YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(scheme.openObject());
  const CutSchemeProbe* p = static_cast<const CutSchemeProbe*>(s.get());
  ASSERT_GE(p->vertices.size(), 3u);
  EXPECT_TRUE(p->vertices.last().isEqualTo(OdGePoint3d(-500, 300, 0), OdGeTol(1e-6)))
      << p->vertices.last().x << " " << p->vertices.last().y;
}

// The shift onto the dimension line: the longest crossing segment (straight, parallel to the trace beyond
// the line, or an arc at its first meeting point) onto the trace's crossing; without a crossing the origin
// along the trace and the scheme centred across it on p; equal dimension points change nothing.
TEST_F(SchemeCut, ShiftOntoTheDimensionLine) {
  const struct {
    const char* name;
    OdGePoint3dArray vertices;
    OdArray<double> bulges;
    OdGePoint3d start, end, p;
    OdGeVector3d dir, shift;
  } cases[] = {
      {"crossing leg", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0, 0}, {0, 3, 0}, {20, 3, 0}, {5, -5, 0},
       {0, 1, 0}, {-5, 0, 0}},
      {"parallel leg short of the line", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0, 0}, {0, 30, 0}, {20, 30, 0},
       {5, -5, 0}, {0, 1, 0}, {-5, 0, 0}},
      {"arc", {{0, 0, 0}, {10, 0, 0}}, {1, 0}, {-10, -3, 0}, {20, -3, 0}, {2, -10, 0}, {0, 1, 0}, {1, 0, 0}},
      {"no crossing", {{0, 0, 0}, {0, 4, 0}}, {0, 0}, {0, 50, 0}, {10, 50, 0}, {3, 7, 0}, {1, 0, 0}, {3, 5, 0}},
      {"equal points", {{0, 0, 0}, {10, 0, 0}}, {0, 0}, {1, 1, 0}, {1, 1, 0}, {5, -5, 0}, {0, 1, 0}, {9, 9, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdSmartPtr<CutSchemeProbe> s(new CutSchemeProbe(), kOdRxObjAttach);
    s->vertices = c.vertices;
    s->bulges = c.bulges;
    s->setDimPoints(c.start, c.end);
    OdGeVector3d shift(9, 9, 0);
    if (std::string(c.name) != "equal points") shift = OdGeVector3d();
    s->shift2Intersection(c.p, c.dir, shift);
    EXPECT_TRUE(shift.isEqualTo(c.shift, OdGeTol(1e-9))) << shift.x << " " << shift.y;
  }
}

// The look of the dialogs comes back as it was given; the scheme has no bubble, opening or arc marks.
TEST_F(SchemeCut, LookGivenAndTakenBack) {
  SchemeCutParam given(true);
  given.colorIndex = 3;
  given.drawDiameter = 0;
  given.describeSegments = 0;
  given.gapFactor = 0.5;
  given.textHeight = 0.0035;
  given.widthFactor = 0.8;
  OdSmartPtr<CutSchemeProbe> s;
  YlRcBarSummaryCutPtr scheme(new YlRcBarSummaryCut(&given, OdDbObjectId(), OdGeMatrix3d::kIdentity), kOdRxObjAttach);
  SchemeCutParam back(true);
  scheme->getCutParam(&back);
  EXPECT_EQ(back.colorIndex, 3);
  EXPECT_EQ(back.drawDiameter, 0);
  EXPECT_EQ(back.describeSegments, 0);
  EXPECT_DOUBLE_EQ(back.gapFactor, 0.5);
  EXPECT_DOUBLE_EQ(back.textHeight, 0.0035);
  EXPECT_DOUBLE_EQ(back.widthFactor, 0.8);
  EXPECT_EQ(std::u16string(back.segmentTextStyle), u"STANDARD");
  EXPECT_EQ(scheme->getSchemeType(), 3u);
  EXPECT_TRUE(scheme->getExtended());
  EXPECT_FALSE(scheme->drawBubble());
  EXPECT_EQ(scheme->getInvalidFlags(), ~0u);
  scheme->getCutParam(nullptr);
}

// With the texts switched off the scheme keeps none after any rebuild; switched on it has them.
TEST_F(SchemeCut, TextsSwitchedOffStayOffAfterEveryRebuild) {
  const OdDbObjectId def = addDefinition(u"5", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const OdDbObjectId bar = place(def);
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    const OdDbObjectId scheme = droop(addCut(bar, OdGeMatrix3d::kIdentity), 0, {}, {}, shown);
    ASSERT_TRUE(scheme.isValid());
    for (int pass = 0; pass < 2; ++pass) {
      rebuilt(scheme);
      YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(scheme.openObject());
      const CutSchemeProbe* p = static_cast<const CutSchemeProbe*>(s.get());
      EXPECT_GE(p->vertices.size(), 3u);
      EXPECT_EQ(p->texts.isEmpty(), !shown);
      EXPECT_EQ(s->getInvalidFlags(), 0u);
    }
  }
}

// Through DXF the bar, the texts flag, both points and the owner come back; a DXF without the subclass
// keeps the defaults.
TEST_F(SchemeCut, DxfRoundTrip) {
  const OdDbObjectId owner = place(addDefinition(u"6", {{0, 0, 0}, {1, 0, 0}}));
  YlRcBarSummaryCutPtr s(new YlRcBarSummaryCut(nullptr, OdDbObjectId(), OdGeMatrix3d::kIdentity), kOdRxObjAttach);
  toModel(s.get());
  s->setRowCt(4);
  s->setDimPoints({1, 2, 3}, {4, 5, 6});
  s->setDescId(owner);
  SchemeCutParam off(true);
  off.describeSegments = 0;
  YlRcBarSummaryCutPtr textless(new YlRcBarSummaryCut(&off, OdDbObjectId(), OdGeMatrix3d::kIdentity), kOdRxObjAttach);
  toModel(textless.get());
  textless->setRowCt(2);
  for (const YlRcBarSummaryCutPtr& source : {s, textless}) {
    OdDbDxfWriterPtr writer = OdDbDxfWriter::create(db());
    source->dxfOutFields(writer.get());
    const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(writer->text().data(), writer->text().size());
    OdDbDxfReaderPtr reader = OdDbDxfReader::create(db(), groups.data(), groups.size());
    YlRcBarSummaryCutPtr back = YlRcBarSummaryCut::createObject();
    ASSERT_EQ(back->dxfInFields(reader.get()), eOk);
    EXPECT_EQ(back->getRowCt(), source->getRowCt());
    OdGePoint3d a, b, c, d;
    back->getDimPoints(a, b);
    source->getDimPoints(c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    EXPECT_EQ(back->getDescId(), source->getDescId());
    SchemeCutParam p1(true), p2(true);
    back->getCutParam(&p1);
    source->getCutParam(&p2);
    EXPECT_EQ(p1.describeSegments, p2.describeSegments);
  }
  // Only the entity part: nothing of the subclass.
  OdDbDxfWriterPtr writer = OdDbDxfWriter::create(db());
  s->YlRcBarSummary::dxfOutFields(writer.get());
  const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(writer->text().data(), writer->text().size());
  OdDbDxfReaderPtr reader = OdDbDxfReader::create(db(), groups.data(), groups.size());
  YlRcBarSummaryCutPtr back = YlRcBarSummaryCut::createObject();
  ASSERT_EQ(back->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(back->getRowCt(), -1);
  EXPECT_TRUE(back->getDescId().isNull());
}

// Moved alone, the scheme moves its cut; its grips are its texts' (no centre) and its cut's.
TEST_F(SchemeCut, MovingAndGrippingTheSchemeReachesItsCut) {
  const OdDbObjectId def = addDefinition(u"7", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const OdDbObjectId bar = place(def);
  const OdDbObjectId cut = addCut(bar, OdGeMatrix3d::kIdentity);
  const OdDbObjectId scheme = droop(cut, 0, {}, {});
  ASSERT_TRUE(scheme.isValid());
  rebuilt(scheme);
  {
    YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(scheme.openObject());
    OdGePoint3dArray grips, own, reference;
    s->getGripPoints(grips);
    s->YlRcBarSummary::subGetGripPoints(own);
    YlRcBarReference::cast(bar.openObject())->getGripPoints(reference);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(grips.size(), own.size() - 1 + reference.size());
    EXPECT_EQ(grips[0], own[1]);
  }
  // The cut moved alone carries the motion into the model: its bar moves.
  auto barAt = [&bar] {
    OdGeMatrix3d m;
    YlRcBarReference::cast(bar.openObject())->getMatrix(0, m);
    return m * OdGePoint3d::kOrigin;
  };
  // A command moves what is selected: the scheme alone takes its cut along; selected with its cut, the
  // cut is moved by the command, once.
  const struct {
    const char* what;
    bool withCut, cutFirst;
  } cases[] = {{"the scheme alone", false, false}, {"the scheme with its cut", true, false},
               {"the cut with its scheme", true, true}};
  for (const auto& c : cases) {
    const OdGePoint3d before = barAt();
    const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(50, 0, 0));
    if (c.withCut) selectAsPickfirst({scheme, cut});
    else selectAsPickfirst({scheme});
    if (c.withCut && c.cutFirst) ASSERT_EQ(OdDbEntity::cast(cut.openObject(OdDb::kForWrite))->transformBy(move), eOk);
    ASSERT_EQ(YlRcBarSummaryCut::cast(scheme.openObject(OdDb::kForWrite))->transformBy(move), eOk) << c.what;
    if (c.withCut && !c.cutFirst) ASSERT_EQ(OdDbEntity::cast(cut.openObject(OdDb::kForWrite))->transformBy(move), eOk);
    sds_sssetfirst(nullptr, nullptr);
    EXPECT_TRUE(barAt().isEqualTo(before + OdGeVector3d(50, 0, 0))) << c.what << " " << barAt().x - before.x;
  }
}

// A copy of the scheme takes a copy of its cut along.
TEST_F(SchemeCut, CopiedWithItsCut) {
  const OdDbObjectId def = addDefinition(u"8", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId cut = addCut(place(def), OdGeMatrix3d::kIdentity);
  const OdDbObjectId scheme = droop(cut, 0, {}, {});
  ASSERT_TRUE(scheme.isValid());
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  map->setDestDb(db());
  db()->deepCloneObjects({scheme}, db()->getModelSpaceId(), *map);
  OdDbIdPair copiedScheme(scheme), copiedCut(cut);
  ASSERT_TRUE(map->compute(copiedScheme));
  ASSERT_TRUE(map->compute(copiedCut));
  EXPECT_TRUE(copiedCut.isCloned());
  YlRcBarSummaryCutPtr copy = YlRcBarSummaryCut::cast(copiedScheme.value().openObject());
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy->getBarCutId(), copiedCut.value());
  EXPECT_NE(copiedCut.value(), cut);
}

// Its description erased, the scheme goes and leaves the cut; erased itself, it takes the cut along and
// tells the description, which goes with the scheme it described.
TEST_F(SchemeCut, ErasedWithItsDescriptionOrTakingItsCut) {
  const OdDbObjectId def = addDefinition(u"9", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId bar = place(def);
  for (bool byDescription : {true, false}) {
    SCOPED_TRACE(byDescription);
    const OdDbObjectId cut = addCut(bar, OdGeMatrix3d::kIdentity);
    YlShBarDescriptionPtr description = YlShBarDescription::createObject();
    const OdDbObjectId descriptionId = toModel(description.get());
    SchemeCutParam params(true);
    const OdGePoint3d first, second;
    OdDbObjectId scheme;
    droopScheme2Cut(&cut, &first, &second, 0, &params, &descriptionId, &scheme);
    ASSERT_TRUE(scheme.isValid());
    description->appendSchemeId(scheme);
    description->setDescObjectId(scheme);
    description.release();
    if (byDescription) {
      OdDbEntityPtr d = OdDbEntity::cast(descriptionId.openObject(OdDb::kForWrite));
      ASSERT_EQ(d->erase(true), eOk);
    } else {
      OdDbEntityPtr s = OdDbEntity::cast(scheme.openObject(OdDb::kForWrite));
      ASSERT_EQ(s->erase(true), eOk);
    }
    EXPECT_TRUE(scheme.isErased());
    EXPECT_TRUE(descriptionId.isErased());
    EXPECT_EQ(cut.isErased(), !byDescription);
  }
}

// A free-length mark cut in a row: the scheme shows the cut bar's own item (the row's item at the scheme's
// bar), and the definition's shape for a bar the row does not list.
TEST_F(SchemeCut, FreeLengthBarShowsItsOwnItem) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->setBarFreeLengthItem(true);
  const YlRcBarVertexArray* vertices = nullptr;
  d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<std::unique_ptr<YlRcDistVector>> items;
  OdArray<YlRcDistVector*> list;
  for (int i = 0; i < 6; ++i) {
    items.push_back(std::make_unique<YlRcDistVector>(vertices));
    items.back()->vectors[1] = OdGeVector3d(0.1 * i, 0, 0);
    list.append(items.back().get());
  }
  d->createDistVecArray(&list);
  d->setNrItemSimple(u"11");
  OdDbObjectId def;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(d.get(), def), 0);
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->setBarDefinitionIdNoNotify(def);
  row->setIndDefArray(OdArray<int>({0, 1, 5}));
  const OdDbObjectId rowId = toModel(row.get());
  row.release();
  const OdDbObjectId cut = addCut(rowId, OdGeMatrix3d::kIdentity);
  const struct {
    OdInt32 bar;
    double lastX;  // the bar's end in the drawing
  } cases[] = {{2, 1500}, {0, 1000}, {1, 1100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    const OdDbObjectId scheme = droop(cut, c.bar, {}, {});
    ASSERT_TRUE(scheme.isValid());
    rebuilt(scheme);
    YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(scheme.openObject());
    const CutSchemeProbe* p = static_cast<const CutSchemeProbe*>(s.get());
    ASSERT_FALSE(p->vertices.isEmpty());
    EXPECT_NEAR(p->vertices.last().x, c.lastX, 1e-6);
  }
}

// A row dimension erased takes the schemes it hangs and leaves their cuts.
TEST_F(SchemeCut, ErasedRowDimensionTakesItsSchemeNotTheCut) {
  const OdDbObjectId bar = place(addDefinition(u"12", {{0, 0, 0}, {1, 0, 0}}));
  const OdDbObjectId cut = addCut(bar, OdGeMatrix3d::kIdentity);
  YlShBarRowDimensionPtr dimension = YlShBarRowDimension::createObject();
  const OdDbObjectId dimensionId = toModel(dimension.get());
  SchemeCutParam params(true);
  const OdGePoint3d first, second;
  OdDbObjectId scheme;
  droopScheme2Cut(&cut, &first, &second, 0, &params, &dimensionId, &scheme);
  ASSERT_TRUE(scheme.isValid());
  dimension->setSchemeIds(OdDbObjectIdArray({scheme}));
  ASSERT_EQ(dimension->erase(true), eOk);
  dimension.release();
  EXPECT_TRUE(scheme.isErased());
  EXPECT_FALSE(cut.isErased());
}

}  // namespace
