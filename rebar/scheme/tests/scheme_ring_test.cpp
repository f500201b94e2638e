// The ring scheme: its outline of three arcs with the hooks of its ends, the overlap, full-turn and diameter
// texts, its grips and transform, and its record.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbMemoryFiler.h"
#include "Ge/GeLine3d.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "SchemeRecords.h"
#include "definition_env.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "shape_matrices.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The ring scheme with its built lists and axes opened up.
class RingProbe : public YlRcBarSummaryRing {
public:
  using YlRcBarSummaryRing::YlRcBarSummaryRing;
  using YlRcBarSummaryRing::bulges;
  using YlRcBarSummaryRing::def2Scheme;
  using YlRcBarSummaryRing::elementLayerIds;
  using YlRcBarSummaryRing::firstAxis;
  using YlRcBarSummaryRing::formworkIds;
  using YlRcBarSummaryRing::ringCenter;
  using YlRcBarSummaryRing::ringDiameter;
  using YlRcBarSummaryRing::ringDimensionType;
  using YlRcBarSummaryRing::secondAxis;
  using YlRcBarSummaryRing::textOffsets;
  using YlRcBarSummaryRing::texts;
  using YlRcBarSummaryRing::vertexFlags;
  using YlRcBarSummaryRing::vertices;
};

std::u16string DimensionText(double value) {
  UnitsAndInputs units;
  char16_t text[64] = {};
  units.rozmerTextuKotyProNacteni(&value, text);
  return text;
}

class RingScheme : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  // A ring of diameter 0.4 and bar 0.01 over the angle, measured to the axis or not, with a start hook.
  OdDbObjectId addRing(double angle, bool toAxis, const YlRcBarAnchor* start = nullptr) {
    YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, angle, 0, 0, start, nullptr,
                                                        0.0, 0.0, 0.01, u"B500B", 0.0, u"1", 0, -1, toAxis, -1, 0,
                                                        u"R", -1.0, -1.0),
                              kOdRxObjAttach);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(ring.get(), id), 0);
    return id;
  }
  static OdSmartPtr<RingProbe> built(const OdDbObjectId& definition, const OdGeMatrix3d& placing = OdGeMatrix3d::kIdentity,
                                     int dimensionType = 1) {
    OdSmartPtr<RingProbe> s(new RingProbe(definition), kOdRxObjAttach);
    s->def2Scheme = placing;
    s->ringDimensionType = dimensionType;
    EXPECT_EQ(s->createScheme(), 0);
    return s;
  }

  ScratchDrawing m_drawing;
};

// Three arcs of a third of the ring each, on the drawn circle; the texts of the overlap (its size, the gap
// short of a full turn counted alike), one full turn and the diameter by the dimension type.
TEST_F(RingScheme, OutlineAndTexts) {
  const struct {
    const char* name;
    double angle;
    bool toAxis;
    int dimensionType;
    double overlap, turn, diameter;
  } cases[] = {
      {"full turn", 6.28318530718, true, 1, 0.0, 6.28318530718 * 0.2, 0.4},
      {"three quarters", 1.5 * kPi, true, 0, std::fabs((1.5 * kPi - 6.28318530718) * 0.2), 6.28318530718 * 0.2, 0.39},
      {"one and a half", 3 * kPi, true, 2, (3 * kPi - 6.28318530718) * 0.2, 6.28318530718 * 0.2, 0.41},
      {"other dimension type", 3 * kPi, true, 5, (3 * kPi - 6.28318530718) * 0.2, 6.28318530718 * 0.2, 0.4},
      {"outer face", 3 * kPi, false, 1, (3 * kPi - 6.28318530718) * 0.205, 6.28318530718 * 0.205, 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdSmartPtr<RingProbe> s = built(addRing(c.angle, c.toAxis), OdGeMatrix3d::kIdentity, c.dimensionType);
    ASSERT_EQ(s->vertices.size(), 4u);
    EXPECT_EQ(s->vertexFlags, OdArray<OdInt32>({2, 2, 2, 32}));
    for (unsigned i = 0; i < 4; ++i) {
      EXPECT_NEAR(s->vertices[i].asVector().length(), 200.0, 1e-9);
      EXPECT_NEAR(s->bulges[i], i < 3 ? std::tan(c.angle / 12.0) : 0.0, 1e-12);
    }
    EXPECT_NEAR(s->ringDiameter, 400.0, 1e-9);
    ASSERT_EQ(s->texts.size(), 3u);
    EXPECT_EQ(std::u16string(s->texts[0]), DimensionText(c.overlap));
    EXPECT_EQ(std::u16string(s->texts[1]), DimensionText(c.turn));
    EXPECT_EQ(std::u16string(s->texts[2]), DimensionText(c.diameter));
  }
}

// A start hook whose direction has no Y turns to -Y, as one pointing down does; one pointing up goes the
// other way. At twice the scale hooks and ring grow alike.
TEST_F(RingScheme, HooksTurnByTheirDirectionAndScaleWithTheRing) {
  auto hookOf = [this](const OdGeVector3d& direction, double scale) {
    const YlRcBarAnchor hook(direction, 1, 4.0, 1.5, 0.1, 10.0);
    OdSmartPtr<RingProbe> s = built(addRing(1.5 * kPi, true, &hook), OdGeMatrix3d::scaling(scale));
    return s->vertices;
  };
  const OdGePoint3dArray flatHook = hookOf(OdGeVector3d(1, 0, 0), 1.0);
  ASSERT_EQ(flatHook.size(), 6u);
  EXPECT_EQ(flatHook, hookOf(OdGeVector3d(0, -3, 0), 1.0));
  EXPECT_NE(flatHook, hookOf(OdGeVector3d(0, 1, 0), 1.0));
  const OdGePoint3dArray twice = hookOf(OdGeVector3d(1, 0, 0), 2.0);
  ASSERT_EQ(twice.size(), flatHook.size());
  for (unsigned i = 0; i < twice.size(); ++i)
    EXPECT_TRUE(twice[i].isEqualTo(OdGePoint3d::kOrigin + flatHook[i].asVector() * 2.0, OdGeTol(1e-6))) << i;
}

// The centre grip moves the whole scheme, even picked with a text grip, which then keeps its offset; a text
// grip alone moves its text.
TEST_F(RingScheme, CentreGripMovesTheWholeScheme) {
  OdSmartPtr<RingProbe> s = built(addRing(3 * kPi, true));
  OdGePoint3dArray grips;
  s->getGripPoints(grips);
  ASSERT_EQ(grips.size(), 1 + s->texts.size());
  EXPECT_EQ(grips[0], OdGePoint3d::kOrigin);
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray({0, 1}), OdGeVector3d(10, 0, 0)), eOk);
  EXPECT_TRUE(s->ringCenter.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(s->textOffsets[0]->isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(s->getInvalidFlags() & YlRcBarSummary::kInvalidGeometry);
  ASSERT_EQ(s->moveGripPointsAt(OdIntArray({2}), OdGeVector3d(0, 5, 0)), eOk);
  EXPECT_EQ(s->textOffsets[1]->translation(), OdGeVector3d(0, 5, 0));
}

// A mirror keeps the axes unit and turns their handedness; a scaling grows the ring.
TEST_F(RingScheme, TransformKeepsTheAxesUnit) {
  OdSmartPtr<RingProbe> s = built(addRing(3 * kPi, true));
  ASSERT_EQ(s->transformBy(OdGeMatrix3d::mirroring(OdGeLine3d(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis)) *
                           OdGeMatrix3d::scaling(2.0)),
            eOk);
  EXPECT_NEAR(s->firstAxis.length(), 1.0, 1e-12);
  EXPECT_NEAR(s->secondAxis.length(), 1.0, 1e-12);
  EXPECT_LT(s->firstAxis.crossProduct(s->secondAxis).z, 0.0);
  EXPECT_NEAR(s->ringDiameter, 800.0, 1e-9);
}

// The record carries the centre, the diameter and the axes; a shape that is not a ring is not suitable.
TEST_F(RingScheme, RecordAndSuitability) {
  OdSmartPtr<RingProbe> s = built(addRing(3 * kPi, true), OdGeMatrix3d::translation(OdGeVector3d(3, 4, 0)));
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  s->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  OdSmartPtr<RingProbe> back(new RingProbe(), kOdRxObjAttach);
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_EQ(back->ringCenter, OdGePoint3d(3, 4, 0));
  EXPECT_EQ(back->ringDiameter, s->ringDiameter);
  EXPECT_EQ(back->firstAxis, OdGeVector3d::kXAxis);
  EXPECT_EQ(back->secondAxis, OdGeVector3d::kYAxis);
  EXPECT_TRUE(s->isDefinitionSuitable(YlRcBarDefinitionRing::desc()));
  EXPECT_FALSE(s->isDefinitionSuitable(YlRcBarDefinition::desc()));
  EXPECT_FALSE(s->isDefinitionSuitable(nullptr));
  EXPECT_EQ(YlRcBarSummaryRing::desc()->proxyFlags(), 125);
  EXPECT_EQ(YlRcBarSummaryRing::desc()->myParent(), YlRcBarSummary::desc());
}

// The edit record read from each selected scheme in turn (the bits cleared after the first) marks a field
// only where the schemes hold different values: equal schemes reach the dialog with every bit clear and
// their filters in force. Filters are sets: the same ids in another order are the same filter; a scheme
// that is no ring holds ring dimension -1.
TEST_F(RingScheme, TheEditRecordMarksOnlyWhatTheSchemesHoldDifferently) {
  OdDbDatabase* db = m_drawing.get();
  const OdDbObjectId ids[] = {db->getModelSpaceId(), db->getPaperSpaceId(), db->getLayerZeroId()};
  struct Scheme {
    bool ring;
    int dimension;
    std::vector<int> elements, layers;
  };
  const struct {
    const char* what;
    Scheme a, b;
    uint32_t varies;
  } cases[] = {
      {"two equal plain schemes", {false, 1, {}, {}}, {false, 1, {}, {}}, 0},
      {"two plain schemes of one element filter", {false, 1, {0, 1}, {2}}, {false, 3, {1, 0}, {2}}, 0},
      {"element filters that differ", {false, 1, {0}, {}}, {false, 1, {0, 1}, {}}, SchemeSettings::kDiffElemFilter},
      {"layer filters that differ", {false, 1, {}, {2}}, {false, 1, {}, {}}, SchemeSettings::kDiffLayerFilter},
      {"two rings of one dimension", {true, 2, {0}, {}}, {true, 2, {0}, {}}, 0},
      {"rings of two dimensions", {true, 2, {}, {}}, {true, 0, {}, {}}, SchemeSettings::kDiffRingDimType},
      {"a ring and a plain scheme", {true, 2, {}, {}}, {false, 2, {}, {}}, SchemeSettings::kDiffRingDimType},
  };
  const OdDbObjectId ring = addRing(3 * kPi, true);
  for (const auto& c : cases) {
    SchemeSettings record;
    bool first = true;
    for (const Scheme& s : {c.a, c.b}) {
      OdDbObjectPtr kept;
      YlRcBarSummary* scheme = nullptr;
      OdArray<OdDbObjectId>* elements = nullptr;
      OdArray<OdDbObjectId>* layers = nullptr;
      if (s.ring) {
        OdSmartPtr<RingProbe> r = built(ring, OdGeMatrix3d::kIdentity, s.dimension);
        elements = &r->formworkIds;
        layers = &r->elementLayerIds;
        scheme = r.get();
        kept = r;
      } else {
        SchemeProbePtr p = NewProbe();
        p->ringDimensionType = s.dimension;
        elements = &p->formworkIds;
        layers = &p->elementLayerIds;
        scheme = p.get();
        kept = p;
      }
      for (int i : s.elements) elements->append(ids[i]);
      for (int i : s.layers) layers->append(ids[i]);
      scheme->getSchParams(&record);
      if (first) record.DiffFlags = 0;
      first = false;
    }
    const uint32_t watched = SchemeSettings::kDiffSpatAxis | SchemeSettings::kDiffSpatPlane |
                             SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter |
                             SchemeSettings::kDiffRingDimType;
    EXPECT_EQ(record.DiffFlags & watched, c.varies) << c.what;
    EXPECT_EQ(record.ElemFilter.size(), c.b.elements.size()) << c.what;
  }

  // Applied with its bit clear, the -1 of a record that is not about a ring leaves a scheme's own.
  SchemeProbePtr a = NewProbe(), b = NewProbe();
  b->ringDimensionType = 5;
  SchemeSettings record;
  a->getSchParams(&record);
  record.DiffFlags = SchemeSettings::kDiffSchemeLayer;  // no layer manager here
  ASSERT_EQ(record.RingDimType, -1);
  b->setSchParams(&record);
  EXPECT_EQ(b->ringDimensionType, 5);
}

// Schemes of every kind take a matrix that keeps every shape in the drawing plane, the ring's axes staying
// perpendicular; an unequal scaling, a shear or a tilt out of the plane would draw the bar skewed: it is
// refused with eNotApplicable and the record stays as it was. The ring is placed turned.
TEST_F(RingScheme, SchemesTakeWhatKeepsShapesAndRefuseUnequalScalesAndShears) {
  const OdDbObjectId ring = addRing(3 * kPi, true);
  const struct {
    const char* kind;
    std::function<OdSmartPtr<YlRcBarSummary>()> make;
  } kinds[] = {
      {"scheme",
       [] {
         SchemeProbePtr plain = NewProbe();
         plain->vertices = {{0, 0, 0}, {2, 0, 0}};
         plain->bulges = {1.0, 0.0};
         return OdSmartPtr<YlRcBarSummary>(plain);
       }},
      {"ring", [&] { return OdSmartPtr<YlRcBarSummary>(built(ring, OdGeMatrix3d::rotation(0.6, OdGeVector3d::kZAxis))); }},
      {"spring", [] { return OdSmartPtr<YlRcBarSummary>(YlRcBarSummarySpring::createObject()); }},
      {"spatial", [] { return OdSmartPtr<YlRcBarSummary>(YlRcBarSummarySpatial::createObject()); }},
  };
  for (const auto& kind : kinds)
    for (const ShapeMatrix& c : shapeMatrices()) {
      SCOPED_TRACE(std::string(kind.kind) + ", " + c.name);
      OdSmartPtr<YlRcBarSummary> s = kind.make();
      const std::vector<OdUInt8> before = filedRecord(s.get());
      const bool taken = c.keepsShapes && !c.tilts;
      EXPECT_EQ(s->transformBy(c.m), taken ? eOk : eNotApplicable);
      if (!taken) {
        EXPECT_EQ(filedRecord(s.get()), before);
      } else if (const RingProbe* r = dynamic_cast<const RingProbe*>(s.get())) {
        EXPECT_NEAR(r->firstAxis.dotProduct(r->secondAxis), 0.0, 1e-12);
      }
    }
}

}  // namespace
