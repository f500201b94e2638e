// The spring scheme: its sections and dimensions from the definition, its grips, its explode and its
// record.
#include <cmath>
#include <string>
#include <vector>

#include "DbAlignedDimension.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "PitchDimension.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarSummarySpring.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

// Checks the spring scheme from the definition to the record. Each test merges a spring definition
// into the fixture's drawing, builds a scheme from its id and compares the section lists,
// dimensions, exploded pieces, grips or filed bytes. Dimensions, texts and text positions run in
// parallel by index, so a record's number also picks its flag, its offset matrix and its pair of
// grips. The scheme must be built before its lists are read, and a memory filer must be rewound
// before it is read back.
class SpringProbe : public YlRcBarSummarySpring {
public:
  using YlRcBarSummarySpring::YlRcBarSummarySpring;
  using YlRcBarSummarySpring::def2Scheme;
  using YlRcBarSummarySpring::drawAllSegments;
  using YlRcBarSummarySpring::ringCenter;
  using YlRcBarSummarySpring::ringDiameter;
  using YlRcBarSummarySpring::textFlags;
  using YlRcBarSummarySpring::textOffsets;
  using YlRcBarSummarySpring::textPositions;
  using YlRcBarSummarySpring::texts;
};
typedef OdSmartPtr<SpringProbe> SpringProbePtr;

OdArray<double> list(std::initializer_list<double> values) {
  OdArray<double> r;
  for (double v : values) r.append(v);
  return r;
}

class SpringScheme : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  // A spring of diameter 0.2 and bar 0.01 of those pitches and section lengths.
  OdDbObjectId addSpring(std::initializer_list<double> pitches, std::initializer_list<double> lengths) {
    // Named arrays, because the constructor takes their addresses; pitch i and length i describe
    // the same section.
    const OdArray<double> p = list(pitches), h = list(lengths);
    YlRcBarDefinitionPtr spring(new YlRcBarDefinitionSpring(&p, &h, OdGeMatrix3d::kIdentity, 0.2, 0, OdGeVector3d(),
                                                            OdGeVector3d(), 0.0, 0.0, 0.0, 0.01, u"B500B", 0.0, u"1",
                                                            0, -2, false, -1, u"S", -1.0, -1.0),
                                kOdRxObjAttach);
    OdDbObjectId id;
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one. After a failure the test goes on with whatever id holds.
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(spring.get(), id), 0);
    return id;
  }
  static SpringProbePtr built(const OdDbObjectId& definition) {
    SpringProbePtr s(new SpringProbe(definition), kOdRxObjAttach);
    EXPECT_EQ(s->createScheme(), 0);
    return s;
  }

  // Built anew for each test, so a definition merged by one test cannot be found by another.
  ScratchDrawing m_drawing;
};

// createScheme keeps three sections: a fourth is left out and absent ones are filled with 0.
// createSchemeEx keeps all four.
TEST_F(SpringScheme, SectionsAndDimensionsFromTheDefinition) {
  struct Case {
    const char* what;
    std::initializer_list<double> pitches, lengths;
    // Compared exactly, without a tolerance: the scheme has to hand the definition's numbers on
    // uncalculated.
    OdArray<double> keptPitches, keptLengths;
    unsigned dimensions;
  } cases[] = {
      {"four sections: three kept", {0.1, 0.15, 0.1, 0.05}, {0.3, 0.3, 0.2, 0.1}, list({0.1, 0.15, 0.1}),
       list({0.3, 0.3, 0.2}), 8},
      {"two sections: the third of length and pitch 0", {0.1, 0.15}, {0.25, 0.3}, list({0.1, 0.15, 0}),
       list({0.25, 0.3, 0}), 5},
      {"one", {0.1}, {1.0}, list({0.1, 0, 0}), list({1.0, 0, 0}), 3},
  };
  for (const Case& c : cases) {
    SpringProbePtr s = built(addSpring(c.pitches, c.lengths));
    EXPECT_EQ(s->sectionPitches(), c.keptPitches) << c.what;
    EXPECT_EQ(s->sectionLengths(), c.keptLengths) << c.what;
    EXPECT_EQ(s->dimensions().size(), c.dimensions) << c.what;
    // The texts and their positions have to match the dimensions one to one, since explode and the
    // grips address them by the same index.
    EXPECT_EQ(s->texts.size(), c.dimensions) << c.what;
    EXPECT_EQ(s->textPositions.size(), c.dimensions) << c.what;
  }
  // The polyline export takes every section.
  SpringProbePtr s(new SpringProbe(addSpring({0.1, 0.15, 0.1, 0.05}, {0.3, 0.3, 0.2, 0.1})), kOdRxObjAttach);
  // Called on a scheme not yet built, in place of createScheme, which would have kept only three
  // of the four sections.
  ASSERT_EQ(s->createSchemeEx(), 0);
  EXPECT_EQ(s->sectionPitches().size(), 4u);
  OdSmartPtr<OdDbPolyline> outline = OdDbPolyline::createObject();
  s->explodePline(outline);
  // A section's turns are its length over its pitch: 0.3/0.1 = 3, 0.3/0.15 = 2, 0.2/0.1 = 2 and
  // 0.1/0.05 = 2. Nine turns of 32 vertices plus 4 make 292.
  EXPECT_EQ(outline->numVerts(), (3 + 2 + 2 + 2) * 32u + 4);
  EXPECT_TRUE(s->isDefinitionSuitable(YlRcBarDefinitionSpring::desc()));
  EXPECT_FALSE(s->isDefinitionSuitable(YlRcBarDefinitionRing::desc()));
}

TEST_F(SpringScheme, ExplodeShowsTheViewAndOneDimensionPerShownText) {
  SpringProbePtr s = built(addSpring({0.1, 0.15}, {0.25, 0.3}));
  // Gives every text a flag of 0, shown, so that index 2 exists before it is set.
  s->textFlags.resize(s->texts.size(), 0);
  s->textFlags[2] = 1;  // the pitch of the first group erased by the user
  // The flags count only while this is false; set to true, it overrides them and the erased
  // dimension is drawn again.
  s->drawAllSegments = false;
  OdRxObjectPtrArray parts;
  ASSERT_EQ(s->explode(parts), eOk);
  int views = 0, dimensions = 0;
  for (const OdRxObjectPtr& p : parts) {
    if (OdDbPolyline::cast(p).get()) ++views;
    // The raw pointer outlives the temporary smart pointer because parts still holds the object.
    if (OdDbAlignedDimension* d = OdDbAlignedDimension::cast(p).get()) {
      ++dimensions;
      EXPECT_FALSE(d->dimensionText().isEmpty());
    }
  }
  EXPECT_EQ(views, 1);
  // Two sections give five dimensions, and the flagged one is left out.
  EXPECT_EQ(dimensions, 4);
  // Its grips remain; with every segment drawn it comes back.
  OdGePoint3dArray grips;
  s->getGripPoints(grips);
  // One centre and a pair for each of the five dimensions, hidden or not, make at least 11; the
  // view may add more.
  EXPECT_GE(grips.size(), 1 + 2 * 5u);
  s->drawAllSegments = true;
  // Emptied so that the pieces of the first explode cannot be counted again.
  parts.clear();
  ASSERT_EQ(s->explode(parts), eOk);
  dimensions = 0;
  for (const OdRxObjectPtr& p : parts) dimensions += OdDbAlignedDimension::cast(p).get() ? 1 : 0;
  EXPECT_EQ(dimensions, 5);
  // The explode walks the shortest list; a text without a flag (a scheme just built) is shown.
  s->textFlags.clear();
  s->drawAllSegments = false;
  // Five dimensions and five texts but three positions: three are drawn. The empty flag list does
  // not count as the shortest, or nothing would be.
  s->textPositions.resize(3);
  parts.clear();
  ASSERT_EQ(s->explode(parts), eOk);
  dimensions = 0;
  for (const OdRxObjectPtr& p : parts) dimensions += OdDbAlignedDimension::cast(p).get() ? 1 : 0;
  EXPECT_EQ(dimensions, 3);
}

// The dimensions of a spring scheme take the arrow block "_Open30" of the scheme's own drawing, whichever
// drawing works: none while only the working drawing has one, then the scheme's drawing's own block.
TEST_F(SpringScheme, DimensionArrowsComeFromTheSchemesOwnDrawing) {
  const auto addArrowBlock = [](OdDbDatabase* db) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"_Open30");
    // The temporary table pointer closes the table at the end of the statement, and the new
    // block's id is returned.
    return OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block.get());
  };
  SpringProbePtr s = built(addSpring({0.1, 0.15}, {0.25, 0.3}));
  // Puts the scheme into a drawing; until then it belongs to none and has no arrow block of its
  // own to look up.
  OdDbBlockTableRecordPtr(m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(s.get());
  // The arrow block of each exploded dimension.
  const auto arrows = [&] {
    OdRxObjectPtrArray parts;
    EXPECT_EQ(s->explode(parts), eOk);
    std::vector<OdDbObjectId> blocks;
    for (const OdRxObjectPtr& p : parts)
      if (OdDbAlignedDimension* d = OdDbAlignedDimension::cast(p).get()) blocks.push_back(d->dimblk());
    return blocks;
  };
  // This drawing becomes the working one and has the block, yet the five dimensions must still
  // carry null ids.
  ScratchDrawing withBlock;
  addArrowBlock(withBlock.get());
  std::vector<OdDbObjectId> found = arrows();
  EXPECT_EQ(found, std::vector<OdDbObjectId>(5, OdDbObjectId()));
  const OdDbObjectId own = addArrowBlock(m_drawing.get());
  // Now the working drawing lacks the block while the scheme's drawing has it, so a lookup in the
  // working one would give null ids.
  ScratchDrawing without;
  found = arrows();
  EXPECT_EQ(found, std::vector<OdDbObjectId>(5, own));
}

TEST_F(SpringScheme, GripsMoveTheWholeOrOneDimensionLine) {
  SpringProbePtr s = built(addSpring({0.1}, {1.0}));
  OdGePoint3dArray grips;
  s->getGripPoints(grips);
  // The grips lie in the order view, centre, then line and text of each dimension. With nb view
  // grips the centre is nb, the line of record i is nb + 1 + 2i and its text the next. The casts
  // keep the subtraction signed, so a shortage shows as a negative nb instead of wrapping.
  const int nb = static_cast<int>(grips.size()) - 1 - 2 * static_cast<int>(s->dimensions().size());
  ASSERT_GE(nb, 0);
  // The dimension line of record 1 (the total): its offset in the text matrix, the text's untouched.
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray({nb + 1 + 2}), OdGeVector3d(3, 4, 0)), eOk);
  // Column 2 of the matrix holds the dimension line's shift and column 3 the text's, with x in row
  // 0 and y in row 1.
  EXPECT_EQ(s->textOffsets[1]->entry[0][2], 3);
  EXPECT_EQ(s->textOffsets[1]->entry[1][2], 4);
  EXPECT_EQ(s->textOffsets[1]->entry[0][3], 0);
  EXPECT_TRUE(s->getInvalidFlags() & YlRcBarSummary::kInvalidGeometry);
  // Its text.
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray({nb + 1 + 3}), OdGeVector3d(1, 2, 0)), eOk);
  // Exactly 1 and 2: the line's earlier shift of 3 and 4 is not carried over to the text.
  EXPECT_EQ(s->textOffsets[1]->entry[0][3], 1);
  EXPECT_EQ(s->textOffsets[1]->entry[1][3], 2);
  // The centre moves all.
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray({nb}), OdGeVector3d(10, 0, 0)), eOk);
  // Also shows that the two moves before left the centre at the origin.
  EXPECT_TRUE(s->ringCenter.isEqualTo(OdGePoint3d(10, 0, 0)));
}

TEST_F(SpringScheme, RecordRoundTripAndDamagedCounts) {
  SpringProbePtr s = built(addSpring({0.1, 0.15}, {0.25, 0.3}));
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  s->dwgOutFields(f.get());
  // Writing leaves the filer at its end; without the rewind the read would start behind the
  // record.
  f->seek(0, OdDb::kSeekFromStart);
  SpringProbePtr back(new SpringProbe(), kOdRxObjAttach);
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_EQ(back->sectionLengths(), s->sectionLengths());
  EXPECT_EQ(back->sectionPitches(), s->sectionPitches());
  ASSERT_EQ(back->dimensions().size(), s->dimensions().size());
  EXPECT_TRUE(back->dimensions()[4]->dimLinePoint.isEqualTo(s->dimensions()[4]->dimLinePoint));
  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  back->dwgOutFields(again.get());
  // Filing the copy again and comparing the bytes covers the fields that are not compared one by
  // one above.
  EXPECT_EQ(again->data(), f->data());

  // A count below zero or beyond the record: refused, the scheme unchanged.
  for (OdInt32 damaged : {-1, 1000000}) {
    OdDbMemoryFilerPtr g = OdDbMemoryFiler::createObject();
    SpringProbePtr ring(new SpringProbe(), kOdRxObjAttach);
    // The qualified call files the ring's part alone, with which a spring record begins. Six
    // doubles and the count follow, then the record ends, so a count of 1000000 cannot be met.
    s->YlRcBarSummaryRing::dwgOutFields(g.get());
    for (int i = 0; i < 6; ++i) g->wrDouble(0.5);
    g->wrInt32(damaged);
    g->seek(0, OdDb::kSeekFromStart);
    // Read into the scheme already filled: its lengths 0.25, 0.3 and 0 differ from the 0.5 in the
    // record, so a partial load would show.
    EXPECT_EQ(back->dwgInFields(g.get()), eDwgObjectImproperlyRead) << damaged;
    EXPECT_EQ(back->dimensions().size(), s->dimensions().size());
    EXPECT_EQ(back->sectionLengths(), s->sectionLengths());
  }
  EXPECT_EQ(YlRcBarSummarySpring::desc()->proxyFlags(), 1);
  EXPECT_EQ(YlRcBarSummarySpring::desc()->myParent(), YlRcBarSummaryRing::desc());
}

}  // namespace
