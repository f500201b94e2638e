// The spatial scheme: its view angles and their parameter bits, the planar view, the projected outline as
// one polyline and in runs, the mandrel marks of its arcs, and its record with the refusal of a count it
// cannot hold.
#include <cmath>
#include <memory>

#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "SchemeRecords.h"
#include "SchemeSubRecords.h"
#include "SpatialArcData.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarSummarySpatial.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

constexpr double kPi = 3.141592653589793;

class SpatialProbe : public YlRcBarSummarySpatial {
public:
  using YlRcBarSummarySpatial::YlRcBarSummarySpatial;
  using YlRcBarSummarySpatial::arcs;
  using YlRcBarSummarySpatial::azimuth;
  using YlRcBarSummarySpatial::elevation;
  using YlRcBarSummarySpatial::getArcDiamDesc;
  using YlRcBarSummarySpatial::vertexFlags;
  using YlRcBarSummarySpatial::vertices;
  using YlRcBarSummarySpatial::viewMatrix;
};
typedef OdSmartPtr<SpatialProbe> SpatialProbePtr;

class SpatialScheme : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  OdDbObjectId addSpatial(std::initializer_list<V> points, int32_t shape = 0) {
    YlRcBarDefinitionPtr plain = makeBar(points, 0.01, 0.01, -1, shape);
    YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*plain, u"3"), kOdRxObjAttach);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(spatial.get(), id), 0);
    return id;
  }
  static OdDbMemoryFilerPtr filed(const YlRcBarSummary& s) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    s.dwgOutFields(f.get());
    f->seek(0, OdDb::kSeekFromStart);
    return f;
  }

  ScratchDrawing m_drawing;
};

// A fresh scheme files no arcs, the default view and the identity, and reads them back; so do its arcs and
// view matrix.
TEST_F(SpatialScheme, FreshSchemeFiledAndReadBack) {
  SpatialProbePtr s(new SpatialProbe(), kOdRxObjAttach);
  OdDbMemoryFilerPtr whole = filed(*s);
  SpatialProbePtr back(new SpatialProbe(), kOdRxObjAttach);
  back->azimuth = 1.0;
  ASSERT_EQ(back->dwgInFields(whole.get()), eOk);
  EXPECT_EQ(back->azimuth, 5.759586531581);
  EXPECT_EQ(back->elevation, 0.5235987755983);
  EXPECT_TRUE(back->viewMatrix.isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(back->arcs.isEmpty());

  s->arcs.append(new SpatialArcData());
  s->arcs[0]->center = OdGePoint3d(1, 2, 0);
  s->viewMatrix.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  OdDbMemoryFilerPtr withArc = filed(*s);
  EXPECT_GT(withArc->length() - whole->length(), 72u - 1u);
  ASSERT_EQ(back->dwgInFields(withArc.get()), eOk);
  ASSERT_EQ(back->arcs.size(), 1u);
  EXPECT_EQ(back->arcs[0]->center, OdGePoint3d(1, 2, 0));
  EXPECT_TRUE(back->viewMatrix.isEqualTo(s->viewMatrix));
}

// A count below 0 or beyond what the record holds is refused before anything is made of it; the scheme
// keeps its arcs and view.
TEST_F(SpatialScheme, ArcCountIsNotTrusted) {
  SpatialProbePtr source(new SpatialProbe(), kOdRxObjAttach);
  for (const OdInt32 count : {-1, 2, 1000000}) {
    SCOPED_TRACE(count);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    source->YlRcBarSummary::dwgOutFields(f.get());
    f->wrInt32(count);
    SpatialArcData().writeDwg(f.get());  // one arc only
    for (double v : {1.0, 2.0}) f->wrDouble(v);
    f->wrPoint3d(OdGePoint3d::kOrigin);
    for (int k = 0; k < 3; ++k) f->wrVector3d(OdGeVector3d::kXAxis);
    f->seek(0, OdDb::kSeekFromStart);
    SpatialProbePtr s(new SpatialProbe(), kOdRxObjAttach);
    s->arcs.append(new SpatialArcData());
    s->arcs[0]->radiusRatio = 0.5;
    EXPECT_EQ(s->dwgInFields(f.get()), eDwgObjectImproperlyRead);
    ASSERT_EQ(s->arcs.size(), 1u);
    EXPECT_EQ(s->arcs[0]->radiusRatio, 0.5);
    EXPECT_EQ(s->azimuth, YlRcBarSummarySpatial::kDefaultAzimuth);
  }
}

// A side elevation is planar: azimuth 90 or 270 degrees and no elevation.
TEST_F(SpatialScheme, PlanarView) {
  const struct {
    double azimuth, elevation;
    bool planar;
  } cases[] = {{4.71238898038469, 0.0, true}, {1.5707963267948966, 0.0, true}, {4.71238898038469, 0.000002, false},
               {4.71238898038469 + 2e-6, 0.0, false}, {0.0, 0.0, false}, {5.759586531581, 0.5235987755983, false}};
  for (const auto& c : cases) {
    SpatialProbePtr s(new SpatialProbe(), kOdRxObjAttach);
    s->azimuth = c.azimuth;
    s->elevation = c.elevation;
    EXPECT_EQ(s->isPlanarView(), c.planar) << c.azimuth << " " << c.elevation;
  }
}

// The view angles go to the edit record with their bits where the schemes differ by more than 1e-6; set
// back, a bit keeps each scheme's own angle.
TEST_F(SpatialScheme, ViewAnglesExchangedWithTheirBits) {
  const struct {
    double second;
    bool differs;
  } cases[] = {{5.76, true}, {5.7595870, false}};
  for (const auto& c : cases) {
    SpatialProbePtr a(new SpatialProbe(), kOdRxObjAttach), b(new SpatialProbe(), kOdRxObjAttach);
    b->azimuth = c.second;
    SchemeSettings record;
    a->getSchParams(&record);
    record.DiffFlags = 0;
    b->getSchParams(&record);
    EXPECT_EQ((record.DiffFlags & YlRcBarSummarySpatial::kDiffAzimuth) != 0, c.differs) << c.second;
    EXPECT_EQ(record.DiffFlags & YlRcBarSummarySpatial::kDiffElevation, 0u);
    record.SpatAxis = 1.0;
    record.SpatPlane = 0.25;
    record.DiffFlags = YlRcBarSummarySpatial::kDiffAzimuth;
    b->setSchParams(&record);
    EXPECT_EQ(b->azimuth, c.second);
    EXPECT_EQ(b->elevation, 0.25);
  }
  SpatialProbePtr s(new SpatialProbe(), kOdRxObjAttach);
  EXPECT_TRUE(s->isDefinitionSuitable(YlRcBarDefinitionSpatial::desc()));
  EXPECT_FALSE(s->isDefinitionSuitable(YlRcBarDefinition::desc()));
  EXPECT_FALSE(s->isDefinitionSuitable(nullptr));
}

// A bar with an arc: explode gives one polyline of the outline with 33 points for the arc (by layer, at the
// bar's width), then the texts; the mandrel mark exists for the arc only.
TEST_F(SpatialScheme, ExplodedOutlineAndArcMarks) {
  const OdDbObjectId def = addSpatial({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0.3}, {2, 0, 0.6}, {2, -1, 0.6}});
  const SchemeSettings settings;
  const SchemeLineSettings lines;
  const SchemePlacement placing(0, def, OdDbObjectId(), {}, {});
  const OdDbObjectId standard = m_drawing.get()->getTextStyleStandardId();
  SpatialProbePtr s(new SpatialProbe(&settings, &lines, &placing, OdGeMatrix3d::scaling(3.0), standard, OdDbObjectId(),
                                     standard, OdDbObjectId()),
                    kOdRxObjAttach);
  EXPECT_EQ(s->azimuth, settings.SpatAxis);
  OdGeMatrix3d placed;
  s->getDef2Scheme(placed);
  EXPECT_TRUE(placed.isEqualTo(OdGeMatrix3d::kIdentity));
  ASSERT_EQ(s->createScheme(), 0);
  ASSERT_EQ(s->arcs.size(), 1u);
  ASSERT_NE(s->arcs[0], nullptr);
  unsigned arcVertices = 0;
  for (OdInt32 f : s->vertexFlags) arcVertices += f == YlRcBarSummary::kArc;
  EXPECT_EQ(arcVertices, 1u);
  OdRxObjectPtrArray parts;
  ASSERT_EQ(s->explode(parts), eOk);
  ASSERT_FALSE(parts.isEmpty());
  OdDbPolylinePtr outline = OdDbPolyline::cast(parts[0]);
  ASSERT_FALSE(outline.isNull());
  EXPECT_EQ(outline->colorIndex(), 256);
  // The arc's 33 points, the vertices that are not the arc's start, none doubled.
  unsigned distinct = 0;
  for (unsigned j = 0; j < s->vertices.size(); ++j)
    if (s->vertexFlags[j] != YlRcBarSummary::kArc && (j == 0 || !s->vertices[j].isEqualTo(s->vertices[j - 1])))
      ++distinct;
  EXPECT_GE(outline->numVerts(), 33u + distinct - 1);
  EXPECT_LE(outline->numVerts(), 33u + distinct + 1);
  OdGePoint3d position;
  OdGeVector3d direction;
  for (int index : {-1, 1}) {
    EXPECT_EQ(s->getArcDiamDesc(OdGePoint3d(), OdGePoint3d(), 0.0, 0.0, OdGePoint2d(1, 1), 0.1, position, direction,
                                index),
              nullptr)
        << index;
  }
  std::unique_ptr<arcDiamData> mark(
      s->getArcDiamDesc(OdGePoint3d(), OdGePoint3d(), 0.0, 2.0, OdGePoint2d(1, 1), 0.1, position, direction, 0));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->center, s->arcs[0]->center);
  EXPECT_NEAR(mark->radius, s->arcs[0]->majorAxis.length() - 1.0, 1e-12);
}

// Shape 54 seen from the side keeps three main vertices: its last leg takes a third of its turn.
TEST_F(SpatialScheme, ShapeFiftyFourInAPlanarView) {
  const OdDbObjectId def = addSpatial({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 54);
  for (bool planar : {true, false}) {
    SCOPED_TRACE(planar);
    SpatialProbePtr s(new SpatialProbe(def), kOdRxObjAttach);
    if (planar) {
      s->azimuth = 4.71238898038469;
      s->elevation = 0.0;
    }
    ASSERT_EQ(s->createScheme(), 0);
    unsigned main = 0;
    for (OdInt32 f : s->vertexFlags) main += f == YlRcBarSummary::kStraight || f == YlRcBarSummary::kLast;
    EXPECT_EQ(main, planar ? 3u : 4u);
  }
}

}  // namespace
