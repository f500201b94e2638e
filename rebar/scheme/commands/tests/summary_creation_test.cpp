// The schemes of the placements made and laid out in rows: the first-fit gap along a row, the direction of a
// scheme's bar, the class each definition gets, the message of refused marks, and a run that makes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "GiRecorder.h"
#include "LayerStandardCopy.h"
#include "DbSymbolTable.h"
#include "PlacementCollection.h"
#include "SchemeCreation.h"
#include "TZConcreteLayer.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

TEST(SchemeRows, FirstFitAlongTheRow) {
  const OdGeVector3d u = OdGeVector3d::kXAxis, w = OdGeVector3d::kYAxis;
  const OdGePoint3d q(0, 0, 0);
  // Two placed schemes of the band with a gap of 10 between them (0..20 and 30..50), and one far across.
  const RowOccupancy row = {{OdGePoint3d(0, 0, 0), 5, 20}, {OdGePoint3d(30, 0, 0), 5, 20}, {OdGePoint3d(0, 100, 0), 5, 500}};
  const struct {
    const char* what;
    RowOccupancy row;
    double across, along, gap;
  } cases[] = {
      {"an empty row", {}, 5, 8, 0},
      {"shorter than the gap: into it", row, 5, 8, 20},
      {"exactly as long as the gap: after the last", row, 5, 10, 50},
      {"the far one across does not block", {row[2]}, 5, 8, 0},
      {"shorter than the room before the first", {{OdGePoint3d(30, 0, 0), 5, 20}}, 5, 8, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FindRowGap(c.row, q, u, w, c.across, c.along), c.gap) << c.what;
  RowOccupancy grown;
  EXPECT_EQ(AddRowOccupant(grown, OdGePoint3d(1, 2, 0), 3, 4), 0);
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_DOUBLE_EQ(grown[0].along, 4);
}

TEST(SchemeRows, RefusedMarksMessage) {
  EXPECT_EQ(RefusedMarksMessage(u"No scheme of %s.", u"12 7 "), u"No scheme of 12 7 .");
  // Conversions that do not take one text: the text as it stands, the marks after it.
  EXPECT_EQ(RefusedMarksMessage(u"No scheme of %d %s.", u"12 7 "), u"No scheme of %d %s.12 7 ");
  EXPECT_EQ(RefusedMarksMessage(u"No scheme: ", u"12 7 "), u"No scheme: 12 7 ");
  EXPECT_EQ(RefusedMarksMessage(u"", u"3 "), u"3 ");
}

class SchemeCreation : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    // The key-word layers come from the layer manager, over a copy of the layer standard.
    ASSERT_NE(StartLayerManager(), nullptr);
  }
  OdDbDatabase* db() { return m_drawing.get(); }
  OdDbObjectId file(YlRcBarDefinition* definition, const char16_t* mark) {
    definition->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(definition, id), 0);
    return id;
  }
  OdDbObjectId bar(const OdDbObjectId& definition, const OdGePoint3d& at) {
    OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                         OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }
  ScratchDrawing m_drawing;
};

TEST_F(SchemeCreation, DirectionClassAndMarks) {
  const OdDbObjectId bent = file(makeBar({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}).get(), u"12");
  YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 2 * 3.141592653589793, 0, 0,
                                                      nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, u"7", 0, -1,
                                                      true, -1, 0, u"R", -1.0, -1.0),
                            kOdRxObjAttach);
  const OdDbObjectId ringId = file(ring.get(), u"7");
  {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(bent.openObject());
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(3.141592653589793 / 2, OdGeVector3d::kZAxis);
    // From a plan cut or an element: along its first segment; from an elevation cut: the matrix's X.
    EXPECT_TRUE(GetSchemeDirection(d.get(), turn, 0).isEqualTo(OdGeVector3d(-1, 0, 0)));
    EXPECT_TRUE(GetSchemeDirection(d.get(), turn, 1).isEqualTo(OdGeVector3d(0, 1, 0)));
    const SchemeSettings settings;
    const SchemeLineSettings lines;
    const SchemePlacement placement(12, bent);
    YlRcBarSummaryPtr plain(NewSchemeForDefinition(d.get(), settings, lines, placement, OdGeMatrix3d::kIdentity,
                                                   OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), 0),
                            kOdRxObjAttach);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain->isA(), YlRcBarSummary::desc());
    EXPECT_EQ(plain->colorIndex(), 256);
    YlRcBarDefinitionPtr r = YlRcBarDefinition::cast(ringId.openObject());
    // The ring takes the scale of the placing alone.
    YlRcBarSummaryPtr ringScheme(
        NewSchemeForDefinition(r.get(), settings, lines, SchemePlacement(7, ringId),
                               OdGeMatrix3d::translation(OdGeVector3d(5, 5, 0)) * OdGeMatrix3d::scaling(2.0),
                               OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), 0),
        kOdRxObjAttach);
    ASSERT_FALSE(ringScheme.isNull());
    EXPECT_EQ(ringScheme->isA(), YlRcBarSummaryRing::desc());
    OdGeMatrix3d def2Scheme;
    ringScheme->getDef2Scheme(def2Scheme);
    EXPECT_TRUE(def2Scheme.isEqualTo(OdGeMatrix3d::scaling(2.0)));
  }
  EXPECT_EQ(JoinMarkNames(OdArray<OdDbObjectId>({bent, OdDbObjectId(), ringId})), u"12 7 ");
  EXPECT_EQ(JoinMarkNames(OdArray<OdDbObjectId>()), u"");
}

TEST_F(SchemeCreation, PlanSchemesLaidOneAfterAnother) {
  PlacementList plan, elevation, other, elements;
  // The bars lie in an element, so that the schemes count them and rebuild where they are laid.
  YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
  {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(cut.get());
  }
  for (int i = 0; i < 3; ++i) {
    const OdDbObjectId definition =
        file(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), OdString(std::to_string(i + 1).c_str()).c_str());
    // The bars close together on one line across the row: their schemes share one band.
    const OdGePoint3d at(0, -10.0 * i, 0);
    const OdDbObjectId reference = bar(definition, at);
    EXPECT_EQ(cut->appendBarReference(reference), 0);
    const OdArray<OdDbObjectId> refs({reference});
    const OdGeMatrix3d m = OdGeMatrix3d::translation(at.asVector());
    plan.append(new SchemePlacement(i + 1, definition, OdDbObjectId(), refs, refs, &m));
  }
  SchemeData data;
  SchemeSettings settings;
  {
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    settings.ElemFilter.append(space->appendOdDbEntity(element.get()));
    element->setCount(1.0);
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
  }
  cut.release();
  const SchemeLineSettings lines;
  const int32_t made = CreateAndPlaceSchemes(plan, elevation, other, elements, data, settings, lines, nullptr);
  ASSERT_EQ(made, 0);
  // The key-word layer of the schemes, as the layer manager names it.
  const OdDbObjectId schemeLayer = TZConcreteLayer().makeConcreteLayer(settings.SchemeLayer, 5, 0, nullptr);
  ASSERT_FALSE(schemeLayer.isNull());
  for (SchemePlacement* p : plan.placements()) {
    ASSERT_TRUE(p->scheme.isValid()) << p->markNumber;
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(p->scheme.openObject());
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->layerId(), schemeLayer);
    EXPECT_NE(s->getBubblePtr(), nullptr);
    OdArray<OdDbObjectId> listed;
    s->getRfrSet(listed);
    EXPECT_EQ(listed, p->referencesB);
  }
  // Laid along the primary row (PrimDir 270 degrees: down the drawing), each starting where the one before
  // ends with its bubble: what each draws, its bubble too, clears the next, and they step by more than a
  // scheme's length without its bubble.
  const OdGeVector3d d1(0, -1, 0), d2(1, 0, 0);
  std::vector<double> starts, firsts, lasts;
  double plain = 0.0;
  for (SchemePlacement* p : plan.placements()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(p->scheme.openObject());
    OdGePoint2d size;
    OdGeVector3d corner;
    OdGePoint3d start;
    s->computeExtents(d1, d2, size, corner, start, false);
    plain = size.x;
    OdGeMatrix3d placing;
    s->getDef2Scheme(placing);
    starts.push_back(OdGeVector3d(placing.entry[0][3], placing.entry[1][3], 0).dotProduct(d1));
    {
      // Drawn once, as the host draws after the command: the bubble laid out.
      OdGiRecorder recorder;
      recorder.setDatabase(db());
      s->worldDraw(recorder.worldDraw());
    }
    OdGeExtents3d drawn;
    ASSERT_EQ(s->getGeomExtents(drawn), eOk);
    firsts.push_back(-drawn.maxPoint().y);
    lasts.push_back(-drawn.minPoint().y);
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_GT(plain, 0.0);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GT(starts[i] - starts[i - 1], plain + 1e-6) << i;
    EXPECT_NEAR(starts[i] - starts[i - 1], starts[1] - starts[0], 1e-6) << i;
    EXPECT_GE(firsts[i], lasts[i - 1] - 1e-6) << "scheme " << i << " overlaps the one before";
  }
}

}  // namespace
