// The formwork's section geometry: the box of its cuts, a box cut by a plane, the axes of a new cut and the
// section builder that lays a line across a template cut.
#include <cmath>

#include "DbLine.h"
#include "DbPolyline.h"
#include "RxObjectImpl.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "formwork_env.h"

namespace {

using P = OdGePoint3d;
using Vec = OdGeVector3d;

// The protected geometry of a formwork, reached by the tests.
struct SectionProbe : YlRcFormwork {
  using YlRcFormwork::getCoordSys;
  using YlRcFormwork::IntersectWithPlane;
  using YlRcFormwork::makeTempCut;
};

SectionProbe* probe(YlRcFormwork* f) { return static_cast<SectionProbe*>(f); }

// A front cut of the element 100..2000 x 0..400: the plane y = 200 with axes X, Z and -Y, outlined by the
// section 100..2000 x -300..0.
OdDbObjectId frontTemplate(OdDbDatabase* db) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {1900, 0}, {1900, 300}, {0, 300}};
  for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  OdGeMatrix3d toWorld;
  toWorld.setCoordSystem(P(100, 200, -300), Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis);
  outline->transformBy(toWorld);
  YlRcFormworkCutPtr front(new YlRcFormworkCut(u"Front", CutType::kFront), kOdRxObjAttach);
  front->setCoordSystem(P(100, 200, -300), Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis);
  front->appendEntity(outline.get());
  return appendToModelSpace(db, front.get());
}

// The element's box made wider than its outline: -100..500 across, 0..2100 along.
void widenByAnEntity(const PlanElement& element, OdDbDatabase* db) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(P(0, -100, -300));
  line->setEndPoint(P(2100, 500, 0));
  const OdDbObjectId id = appendToModelSpace(db, line.get());
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendEntityForCut(id);
}

bool near(const P& a, const P& b) { return a.isEqualTo(b, OdGeTol(1e-6)); }
bool along(const Vec& a, const Vec& b) { return a.isEqualTo(b, OdGeTol(1e-9)); }

}  // namespace

// The new cut's kind, axes, origin and outline for section lines across plan and front cuts.
TEST(FormworkSection, NewCutFromTheTemplateAndTheLine) {
  const double c30 = std::cos(OdaPI / 6), s30 = std::sin(OdaPI / 6);
  const struct {
    const char* what;
    bool front, wide;
    P p1, p2;
    bool fullSpan, includeBox;
    CutType::Type kind;
    Vec x, y, z;
    P origin, low, high;
  } rows[] = {
      {"plan, along X: the whole section", false, false, {0, 200, 0}, {2100, 200, 0}, true, true, CutType::kFront,
       Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis, {100, 200, -300}, {100, 200, -300}, {2000, 200, 0}},
      {"plan, along Y", false, false, {500, -100, 0}, {500, 500, 0}, true, true, CutType::kSide, Vec::kYAxis,
       Vec::kZAxis, Vec::kXAxis, {500, 0, -300}, {500, 0, -300}, {500, 400, 0}},
      {"plan, at 30 degrees", false, false, {600, 100, 0}, {600 + 100 * c30, 100 + 100 * s30, 0}, true, true,
       CutType::kOther, Vec(c30, s30, 0), Vec::kZAxis, Vec(s30, -c30, 0), {}, {}, {}},
      {"front, along its X: a plan cut", true, false, {0, 200, -150}, {2100, 200, -150}, true, true, CutType::kPlan,
       Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, {100, 0, -150}, {100, 0, -150}, {2000, 400, -150}},
      {"front, along its Y: x is the reversed template normal", true, false, {1000, 200, -350}, {1000, 200, 50},
       true, true, CutType::kSide, Vec::kYAxis, Vec::kZAxis, Vec::kXAxis, {1000, 0, -300}, {1000, 0, -300},
       {1000, 400, 0}},
      {"with the box, not the full span: the picked span", false, false, {500, 200, 0}, {1500, 200, 0}, false, true,
       CutType::kFront, Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis, {500, 200, -300}, {500, 200, -300}, {1500, 200, 0}},
      {"without the box: the outline's crossings", false, true, {500, 200, 0}, {1500, 200, 0}, true, false,
       CutType::kFront, Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis, {100, 200, -300}, {100, 200, -300}, {2000, 200, 0}},
      {"with the box and the full span: the box's edges", false, true, {500, 200, 0}, {1500, 200, 0}, true, true,
       CutType::kFront, Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis, {0, 200, -300}, {0, 200, -300}, {2100, 200, 0}},
      {"a line touching a corner: 0.01 along the line from it", false, true, {0, 100, 0}, {200, -100, 0}, true,
       false, CutType::kOther, Vec(1, -1, 0) / std::sqrt(2.0), Vec::kZAxis, Vec(-1, -1, 0) / std::sqrt(2.0),
       {100, 0, -300}, {100, -0.01 / std::sqrt(2.0), -300}, {100 + 0.01 / std::sqrt(2.0), 0, 0}},
      {"a miss mainly along Y: laid through the centre, moved back along Y only", false, false, {-100, 1000, 0},
       {2000, 1000, 0}, true, true, CutType::kFront, Vec::kXAxis, Vec::kZAxis, -Vec::kYAxis, {100, 1000, -300},
       {100, 1000, -300}, {2000, 1000, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDrawing scratch;
    PlanElement element(scratch.get(), nullptr, OdGePoint2d(100, 0), OdGePoint2d(2000, 400));
    if (r.wide) widenByAnEntity(element, scratch.get());
    const OdDbObjectId tpl = r.front ? frontTemplate(scratch.get()) : element.cut;
    YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
    OdDbObjectId made;
    ASSERT_EQ(f->makeCut(r.p1, r.p2, made, tpl, r.fullSpan, r.includeBox, false), eOk);
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(made);
    EXPECT_EQ(cut->getType(), r.kind);
    EXPECT_EQ(cut->getFormworkId(), element.id);
    P o;
    Vec x, y, z;
    cut->getCoordSystem(o, x, y, z);
    EXPECT_TRUE(along(x, r.x) && along(y, r.y) && along(z, r.z))
        << x.x << "," << x.y << "," << x.z << " / " << z.x << "," << z.y << "," << z.z;
    if (r.kind == CutType::kOther && !r.wide) continue;
    EXPECT_TRUE(near(o, r.origin)) << o.x << "," << o.y << "," << o.z;
    ASSERT_EQ(cut->length(), 1u);
    OdGeExtents3d box;
    ASSERT_EQ(cut->getGeomExtents(box), eOk);
    EXPECT_TRUE(near(box.minPoint(), r.low)) << box.minPoint().x << "," << box.minPoint().y << "," << box.minPoint().z;
    EXPECT_TRUE(near(box.maxPoint(), r.high)) << box.maxPoint().x << "," << box.maxPoint().y << "," << box.maxPoint().z;
  }
}

// Points that project onto one point of the template's plane make no cut; a formwork with one cut and
// no entities reaches its depth below the cut; an invisible formwork's new cut is invisible too and shows
// with it.
TEST(FormworkSection, EqualPointsDepthAndVisibility) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get(), nullptr, OdGePoint2d(100, 0), OdGePoint2d(2000, 400));
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  OdDbObjectId none;
  EXPECT_EQ(f->makeCut(P(500, 100, 0), P(500, 100, 50), none, element.cut, true, true, false), 5);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(f->lengthCut(), 1u);
  P corners[8];
  f->getQuad(corners);
  EXPECT_TRUE(near(corners[6], P(100, 0, -300)));
  EXPECT_TRUE(near(corners[0], P(2000, 400, 0)));

  f->setVisibility(OdDb::kInvisible, true);
  OdDbObjectId hidden;
  ASSERT_EQ(f->makeCut(P(0, 200, 0), P(2100, 200, 0), hidden, element.cut, true, true, false), eOk);
  EXPECT_EQ(openAs<YlRcFormworkCut>(hidden)->visibility(), OdDb::kInvisible);
  f->setVisibility(OdDb::kVisible, true);
  EXPECT_EQ(openAs<YlRcFormworkCut>(hidden)->visibility(), OdDb::kVisible);
}

// A box cut by a plane: four or more edge crossings give their rectangle; a plane that misses the box, or
// only touches a corner, takes the extent of all eight corners projected onto it.
TEST(FormworkSection, BoxCutByAPlane) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get(), nullptr, OdGePoint2d(100, 0), OdGePoint2d(2000, 400));
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  P corners[8];
  f->getQuad(corners);
  const struct {
    const char* what;
    P origin;
    P r0, r2;
  } rows[] = {
      {"across the middle", {0, 0, -150}, {100, 0, -150}, {2000, 400, -150}},
      {"above the box", {0, 0, 100}, {100, 0, 100}, {2000, 400, 100}},
      {"through the top corner only", {2000, 400, 0}, {100, 0, 0}, {2000, 400, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    P rect[4];
    probe(f.get())->IntersectWithPlane(r.origin, Vec::kXAxis, Vec::kYAxis, Vec::kZAxis, rect);
    EXPECT_TRUE(near(rect[0], r.r0)) << rect[0].x << "," << rect[0].y << "," << rect[0].z;
    EXPECT_TRUE(near(rect[2], r.r2)) << rect[2].x << "," << rect[2].y << "," << rect[2].z;
    EXPECT_TRUE(near(rect[1], P(r.r0.x, r.r2.y, r.r0.z)));
    EXPECT_TRUE(near(rect[3], P(r.r2.x, r.r0.y, r.r0.z)));
  }
}

// The axes of a new cut by the template's kind; a kind outside 0 to 3 leaves the outputs as they were.
TEST(FormworkSection, AxesByTheTemplatesKind) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get());
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  const Vec zt(0, 0, 2);
  P p1(0, 0, 0), p2(0, 3, 0);
  const struct {
    int kind;
    bool alongY;
    Vec x, y;
  } rows[] = {
      {0, false, Vec::kYAxis, Vec::kZAxis},  {1, false, Vec::kYAxis, -Vec::kZAxis}, {1, true, -Vec::kZAxis, Vec::kYAxis},
      {2, true, Vec::kZAxis, Vec::kYAxis},   {3, false, Vec::kYAxis, Vec::kZAxis},  {7, false, Vec(5, 5, 5), Vec(5, 5, 5)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    Vec x(5, 5, 5), y(5, 5, 5), z(5, 5, 5);
    probe(f.get())->getCoordSys(Vec::kXAxis, Vec::kYAxis, zt, x, y, z, p1, p2, static_cast<CutType::Type>(r.kind),
                                r.alongY);
    EXPECT_TRUE(along(x, r.x) && along(y, r.y));
    EXPECT_TRUE(along(z, r.kind == 7 ? Vec(5, 5, 5) : r.x.crossProduct(r.y)));
  }
  // A line along Z across an upright cut of another kind (its normal level, turned 30 degrees): the
  // element's vertical runs up the new cut's Y whichever way the line was drawn, as in a vertical section;
  // x and y turn together.
  const double c30 = std::cos(OdaPI / 6), s30 = std::sin(OdaPI / 6);
  const Vec upright(c30, s30, 0);
  const struct {
    P from, to;
    Vec x;
  } vertical[] = {{{700, -50, -300}, {700, -50, 200}, -upright}, {{700, -50, 200}, {700, -50, -300}, upright}};
  for (const auto& v : vertical) {
    Vec x, y, z;
    P a = v.from, b = v.to;
    probe(f.get())->getCoordSys(Vec::kXAxis, Vec::kZAxis, upright, x, y, z, a, b, CutType::kOther, true);
    EXPECT_TRUE(along(y, Vec::kZAxis)) << y.x << "," << y.y << "," << y.z;
    EXPECT_TRUE(along(x, v.x)) << x.x << "," << x.y << "," << x.z;
    EXPECT_TRUE(along(z, x.crossProduct(y)));
  }
}

namespace {

// Erases every formwork cut appended while it watches, as a drawing might refuse to keep it.
class EraseAppendedCuts : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (YlRcFormworkCut::cast(object).get()) const_cast<OdDbObject*>(object)->erase(true);
  }
};

}  // namespace

// A new cut that does not open for write after its append ends the builder with that status: no outline is
// made and nothing else is touched.
TEST(FormworkSection, ANewCutThatDoesNotOpenStopsTheBuilder) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, nullptr, OdGePoint2d(100, 0), OdGePoint2d(2000, 400));
  OdSmartPtr<EraseAppendedCuts> refuse = OdRxObjectImpl<EraseAppendedCuts>::createObject();
  db->addReactor(refuse.get());
  OdDbObjectId made;
  OdGePoint3d p1(0, 200, 0), p2(2100, 200, 0);
  Orva::ErrorStatus status;
  {
    YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
    YlRcFormworkCutPtr tpl = openAs<YlRcFormworkCut>(element.cut);
    status = probe(f.get())->makeTempCut(tpl.get(), p1, p2, made, true, true, false, 0);
  }
  db->removeReactor(refuse.get());
  EXPECT_EQ(status, static_cast<Orva::ErrorStatus>(eWasErased));
  ASSERT_FALSE(made.isNull());
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(made);
  EXPECT_EQ(cut->length(), 0u);
  EXPECT_TRUE(cut->getFormworkId().isNull());
  // The temporary cut by an index outside the cut list, or of an entry that is not a cut, is refused.
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  EXPECT_EQ(f->makeTempCut(made, p1, p2), 5);  // a template that does not open (erased)
  EXPECT_EQ(probe(f.get())->makeTempCut(5ul, p1, p2), 5);
  OdDbLinePtr line = OdDbLine::createObject();
  FormworkRows rows;
  rows.cuts.append(appendToModelSpace(db, line.get()));
  YlRcFormworkPtr stray = YlRcFormwork::createObject();
  ASSERT_EQ(readRows(rows, stray.get(), db), eOk);
  EXPECT_EQ(probe(stray.get())->makeTempCut(0ul, p1, p2), 5);
}
