// The creating members of model space, paper space and blocks, the block's own members, attributes and
// their collection, and block inserts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "AutoDimension.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoValues.h"
#include "Db3dSolid.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbFile.h"
#include "DbHatch.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbMText.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbRay.h"
#include "DbRegion.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbXline.h"
#include "Ge/GeExtents3d.h"
#include "auto_test_support.h"
#include "entity_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

const double kTwoPi = 6.283185307179586;

bool near(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9) { return a.distanceTo(b) < tol; }
bool near(const OdGeVector3d& a, const OdGeVector3d& b, double tol = 1e-9) { return (a - b).length() < tol; }

class Creation : public EntityFixture {
protected:
  template <class C>
  int32_t count(C* c) {
    int32_t n = -1;
    c->get_Count(&n);
    return n;
  }
  // A block container on a new block definition of the drawing.
  ATL::CComObject<CAutoBlock>* newBlock(const char16_t* name) {
    OdDbBlockTableRecordPtr r = OdDbBlockTableRecord::createObject();
    r->setName(OdString(name));
    OdDbSymbolTablePtr(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(r);
    ATL::CComObject<CAutoBlock>* b = nullptr;
    CAutoBlock::create(&b);
    b->AddRef();
    b->Init(m_doc, nullptr, OdDbObjectPtr(r));
    return b;
  }
};

}  // namespace

// ---- curves, texts and planar entities

TEST_F(Creation, FacesSolidsAndArcsThroughThreePoints) {
  for (CAutoEntities* c : {static_cast<CAutoEntities*>(m_ms), static_cast<CAutoEntities*>(m_ps)}) {
    const int32_t before = count(c);
    Ref<IOrvaPoint> a, b, d;
    a.p = point(1000, 2000, 5), b.p = point(1010, 2000, 5), d.p = point(1010, 2010, 5);
    // Three corners: the fourth is the origin.
    Ref<IOrva3DFace> face;
    ASSERT_EQ(c->Add3DFace(a, b, d, nullptr, &face), S_OK);
    OdGePoint3d corner;
    kitOf<OdDbFace>(face.p)->getVertexAt(3, corner);
    EXPECT_EQ(corner, OdGePoint3d::kOrigin);
    Ref<IOrvaSolid> solid;
    ASSERT_EQ(c->AddSolid(a, b, d, nullptr, &solid), S_OK);
    kitOf<OdDbSolid>(solid.p)->getPointAt(3, corner);
    EXPECT_EQ(corner, OdGePoint3d::kOrigin);
    EXPECT_EQ(count(c), before + 2);
  }
  // Three points on the circle about (500, -300) of radius 5, counter-clockwise and clockwise: the arc runs
  // from the first point through the second to the third.
  struct Case {
    const char* what;
    OdGePoint3d p1, p2, p3;
  } cases[] = {{"counter-clockwise", {505, -300, 0}, {500, -295, 0}, {495, -300, 0}},
               {"clockwise", {495, -300, 0}, {500, -295, 0}, {505, -300, 0}}};
  for (const Case& k : cases) {
    Ref<IOrvaPoint> p1, p2, p3;
    p1.p = point(k.p1.x, k.p1.y), p2.p = point(k.p2.x, k.p2.y), p3.p = point(k.p3.x, k.p3.y);
    Ref<IOrvaArc> arc;
    ASSERT_EQ(m_ms->AddArc3pt(p1, p2, p3, &arc), S_OK) << k.what;
    OdDbArcPtr kit = kitOf<OdDbArc>(arc.p);
    EXPECT_TRUE(near(kit->center(), OdGePoint3d(500, -300, 0), 1e-7)) << k.what;
    EXPECT_NEAR(kit->radius(), 5.0, 1e-9) << k.what;
    OdGePoint3d start, end;
    kit->getStartPoint(start);
    kit->getEndPoint(end);
    EXPECT_TRUE(near(start, OdGePoint3d(505, -300, 0), 1e-7) && near(end, OdGePoint3d(495, -300, 0), 1e-7)) << k.what;
    EXPECT_NEAR(kit->endAngle() - kit->startAngle(), 3.141592653589793, 1e-9) << k.what;  // the upper half
    Ref<IOrvaCircle> circle;
    ASSERT_EQ(m_ms->AddCircle3pt(p1, p2, p3, &circle), S_OK);
    EXPECT_NEAR(kitOf<OdDbCircle>(circle.p)->radius(), 5.0, 1e-9);
  }
  // Three points on a line have no circle: nothing is added.
  const int32_t before = count(m_ms);
  Ref<IOrvaPoint> q1, q2, q3;
  q1.p = point(0, 0), q2.p = point(1, 1), q3.p = point(2, 2);
  Ref<IOrvaArc> none;
  EXPECT_EQ(m_ms->AddArc3pt(q1, q2, q3, &none), E_FAIL);
  EXPECT_EQ(count(m_ms), before);
  EXPECT_EQ(m_ms->AddArc3pt(q1, q2, q3, nullptr), E_POINTER);
}

TEST_F(Creation, DirectionsShapesMeshesAndCounts) {
  // Unit directions whatever the distance, in a side view away from the origin; equal points have none.
  struct Case {
    OdGePoint3d from, to;
    HRESULT hr;
  } cases[] = {{{7000, 10, 10}, {7000, 10, 9010}, S_OK}, {{0, 3, 4}, {0, 0, 0}, S_OK}, {{5, 5, 5}, {5, 5, 5}, E_INVALIDARG}};
  for (const Case& k : cases) {
    Ref<IOrvaPoint> a, b;
    a.p = point(k.from.x, k.from.y, k.from.z), b.p = point(k.to.x, k.to.y, k.to.z);
    const int32_t before = count(m_ms);
    Ref<IOrvaInfiniteLine> xline;
    Ref<IOrvaRay> ray;
    EXPECT_EQ(m_ms->AddInfiniteLine(a, b, &xline), k.hr);
    EXPECT_EQ(m_ms->AddRay(a, b, &ray), k.hr);
    if (k.hr != S_OK) {
      EXPECT_EQ(count(m_ms), before);
      EXPECT_EQ(xline.p, nullptr);
      continue;
    }
    const OdGeVector3d expected = (k.to - k.from).normal();
    EXPECT_TRUE(near(kitOf<OdDbXline>(xline.p)->unitDir(), expected));
    EXPECT_TRUE(near(kitOf<OdDbRay>(ray.p)->unitDir(), expected));
    EXPECT_TRUE(near(kitOf<OdDbRay>(ray.p)->basePoint(), k.from));
  }
  // The shape's height is its width factor; 0 is refused and adds nothing.
  Ref<IOrvaPoint> at;
  at.p = point(-40, 12, 0);
  Ref<IOrvaShape> shape;
  ASSERT_EQ(m_ms->AddShape(Bstr(u"BOX"), at, 2.5, 0.3, &shape), S_OK);
  double factor = 0;
  shape->get_ScaleFactor(&factor);
  EXPECT_EQ(factor, 2.5);
  const int32_t before = count(m_ms);
  Ref<IOrvaShape> flat;
  EXPECT_EQ(m_ms->AddShape(Bstr(u"BOX"), at, 0.0, 0.0, &flat), E_INVALIDARG);
  EXPECT_EQ(count(m_ms), before);
  // The polyface mesh is not built: nothing is added and the out pointer stays as it was.
  Ref<IOrvaPoints> vertices;
  vertices.p = pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  Var faces;
  IOrvaPolyfaceMesh* untouched = reinterpret_cast<IOrvaPolyfaceMesh*>(&faces);
  EXPECT_EQ(m_ms->AddPolyfaceMesh(vertices, faces.v, &untouched), E_NOTIMPL);
  EXPECT_EQ(untouched, reinterpret_cast<IOrvaPolyfaceMesh*>(&faces));
  EXPECT_EQ(count(m_ms), before);
  // Every successful member counts one more in the container it was called on and marks the drawing.
  ATL::CComObject<CAutoBlock>* block = newBlock(u"PARTS");
  m_doc->SetModifiedFlag(false);
  Ref<IOrvaPoints> three;
  three.p = pts({{100, 0, 0}, {110, 0, 0}, {110, 5, 0}});
  Ref<IOrvaLightWeightPolyline> lw;
  Ref<IOrvaPolyline> poly;
  Ref<IOrva3DPoly> poly3;
  Ref<IOrvaPolygonMesh> mesh;
  Ref<IOrvaPoints> grid;
  grid.p = pts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  Ref<IOrvaText> text;
  Ref<IOrvaMText> mtext;
  Ref<IOrvaPointEntity> dot;
  Ref<IOrvaAttributeDef> def;
  ASSERT_EQ(block->AddLightWeightPolyline(three, &lw), S_OK);
  ASSERT_EQ(block->AddPolyline(three, &poly), S_OK);
  ASSERT_EQ(block->Add3DPoly(three, &poly3), S_OK);
  ASSERT_EQ(block->Add3DMesh(2, 2, grid, &mesh), S_OK);
  ASSERT_EQ(block->AddText(Bstr(u"T"), at, 2.0, &text), S_OK);
  ASSERT_EQ(block->AddMText(at, 30.0, Bstr(u"M"), &mtext), S_OK);
  ASSERT_EQ(block->AddPointEntity(at, &dot), S_OK);
  ASSERT_EQ(block->AddAttributeDef(1.5, vovAttributeModeVerify, Bstr(u"Ask"), at, Bstr(u"TAG"), Bstr(u"V"), &def), S_OK);
  Ref<IOrvaVector> along;
  along.p = vec(1, 0, 0);
  Ref<IOrvaSpline> spline;
  ASSERT_EQ(block->AddSpline(three, along, along, &spline), S_OK);
  int32_t fit = 0;
  spline->get_NumberOfFitPoints(&fit);
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(block->AddSpline(nullptr, along, along, &spline), E_POINTER);
  EXPECT_EQ(count(block), 9);
  EXPECT_TRUE(m_doc->IsModified());
  int32_t m = 0;
  mesh->get_MVertexCount(&m);
  EXPECT_EQ(m, 2);
  AttributeMode mode = vovAttributeModeNormal;
  def->get_Mode(&mode);
  EXPECT_EQ(mode, vovAttributeModeVerify);
  block->Release();
}

// ---- solids, regions, the ellipse

TEST_F(Creation, SolidsGoToTheCurrentLayoutFromAnyContainer) {
  Ref<IOrvaPoint> at;
  at.p = point(10, 0, 0);
  Ref<IOrva3DSolid> box;
  ASSERT_EQ(m_ms->AddBox(at, 2, 4, 6, &box), S_OK);
  OdDb3dSolidPtr bare = OdDb3dSolid::createObject();
  bare->createBox(2, 4, 6);
  OdGeExtents3d moved, unmoved;
  ASSERT_EQ(kitOf<OdDb3dSolid>(box.p)->getGeomExtents(moved), eOk);
  bare->getGeomExtents(unmoved);
  EXPECT_TRUE(near(moved.minPoint(), unmoved.minPoint() + OdGeVector3d(10, 0, 0)));
  EXPECT_TRUE(near(moved.maxPoint(), unmoved.maxPoint() + OdGeVector3d(10, 0, 0)));
  // Radii: the cone's top is a point, the cylinder's equals its base; elliptical kinds major along x.
  struct Case {
    const char* what;
    HRESULT (CAutoEntities::*add)(IOrvaPoint*, double, double, double, IOrva3DSolid**);
    double height, rx, ry, top;
  };
  Ref<IOrvaPoint> far;
  far.p = point(-300, 800, 20);
  Ref<IOrva3DSolid> cone, cylinder, econe, ecylinder;
  ASSERT_EQ(m_ms->AddCone(far, 2, 5, &cone), S_OK);
  ASSERT_EQ(m_ms->AddCylinder(far, 2, 5, &cylinder), S_OK);
  ASSERT_EQ(m_ms->AddEllipticalCone(far, 3, 1, 5, &econe), S_OK);
  ASSERT_EQ(m_ms->AddEllipticalCylinder(far, 3, 1, 5, &ecylinder), S_OK);
  const struct {
    IOrva3DSolid* solid;
    double h, rx, ry, top;
  } frusta[] = {{cone, 5, 2, 2, 0}, {cylinder, 5, 2, 2, 2}, {econe, 5, 3, 1, 0}, {ecylinder, 5, 3, 1, 3}};
  for (const auto& f : frusta) {
    OdDb3dSolidPtr expected = OdDb3dSolid::createObject();
    expected->createFrustum(f.h, f.rx, f.ry, f.top);
    expected->transformBy(OdGeMatrix3d::translation(OdGeVector3d(-300, 800, 20)));
    OdGeExtents3d a, b;
    kitOf<OdDb3dSolid>(f.solid)->getGeomExtents(a);
    expected->getGeomExtents(b);
    EXPECT_TRUE(near(a.minPoint(), b.minPoint(), 1e-6) && near(a.maxPoint(), b.maxPoint(), 1e-6)) << f.rx << " " << f.top;
  }
  // Called on a block while model space is current, the solid goes to model space.
  ATL::CComObject<CAutoBlock>* block = newBlock(u"HOLDER");
  const int32_t inModel = count(m_ms);
  Ref<IOrva3DSolid> sphere;
  ASSERT_EQ(block->AddSphere(at, 3, &sphere), S_OK);
  EXPECT_EQ(count(block), 0);
  EXPECT_EQ(count(m_ms), inModel + 1);
  // With paper space current, paper space gets it.
  m_db->setTILEMODE(false);
  Ref<IOrva3DSolid> wedge;
  const int32_t inPaper = count(m_ps);
  ASSERT_EQ(m_ms->AddWedge(at, 1, 2, 3, &wedge), S_OK);
  EXPECT_EQ(count(m_ps), inPaper + 1);
  m_db->setTILEMODE(true);
  block->Release();
  // Along a path: not built.
  Ref<IOrva3DSolid> none;
  EXPECT_EQ(m_ms->AddExtrudedSolidAlongPath(nullptr, nullptr, &none), E_NOTIMPL);
  EXPECT_EQ(m_ms->AddExtrudedSolidAlongPath(nullptr, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(m_ms->AddExtrudedSolid(nullptr, 1, 0, &none), E_POINTER);
  EXPECT_EQ(m_ms->AddRevolvedSolid(nullptr, at, nullptr, 1, &none), E_POINTER);
}

// A solid the kit refuses to build (a size of 0 or below, an extrusion of no height, a revolution about no
// axis), or one from a profile that cannot be read (erased, or held by a wrapper whose drawing closed), is an
// error: no solid handed out and none left in the drawing, away from the origin as at it.
TEST_F(Creation, SolidsTheKitRefusesLeaveNothing) {
  Ref<IOrvaPoint> at, axisAt;
  at.p = point(3000, 1000, 500);
  axisAt.p = point(3000, 900, 500);
  Ref<IOrvaVector> noAxis, axis;
  noAxis.p = vec(0, 0, 0);
  axis.p = vec(0, 0, 1);
  // The region of a circle in the space: a good profile here; one erased, and one of a drawing that closed
  // while its wrapper is still held.
  auto regionOf = [&](CAutoEntities* space) {
    Ref<IOrvaCircle> c;
    EXPECT_EQ(space->AddCircle(at, 20, &c), S_OK);
    Var one, made;
    one.v.vt = VT_DISPATCH, one.v.pdispVal = c.p;
    c.p->AddRef();
    EXPECT_EQ(space->AddRegion(one.v, &made.v), S_OK);
    IDispatch* d = nullptr;
    LONG first = 0;
    SafeArrayGetElement(made.v.parray, &first, &d);
    IOrvaRegion* r = nullptr;
    d->QueryInterface(ORVA_UUIDOF(IOrvaRegion), reinterpret_cast<void**>(&r));
    d->Release();
    return r;
  };
  Ref<IOrvaRegion> profile, erased, orphan;
  profile.p = regionOf(m_ms);
  erased.p = regionOf(m_ms);
  ASSERT_EQ(erased->Delete(), S_OK);
  {
    OtherDrawing other;
    orphan.p = regionOf(other.ms);
    CAutoDbItem::detachDocument(other.doc);
  }
  const struct {
    const char* what;
    std::function<HRESULT(IOrva3DSolid**)> add;
  } cases[] = {
      {"a box of negative length", [&](IOrva3DSolid** s) { return m_ms->AddBox(at, -2, 4, 6, s); }},
      {"a wedge of no height", [&](IOrva3DSolid** s) { return m_ms->AddWedge(at, 1, 2, 0, s); }},
      {"a sphere of negative radius", [&](IOrva3DSolid** s) { return m_ms->AddSphere(at, -3, s); }},
      {"a cylinder of no radius", [&](IOrva3DSolid** s) { return m_ms->AddCylinder(at, 0, 5, s); }},
      {"a torus of no tube", [&](IOrva3DSolid** s) { return m_ms->AddTorus(at, 10, 0, s); }},
      {"an extrusion of no height", [&](IOrva3DSolid** s) { return m_ms->AddExtrudedSolid(profile, 0, 0, s); }},
      {"a revolution about no axis",
       [&](IOrva3DSolid** s) { return m_ms->AddRevolvedSolid(profile, axisAt, noAxis, 1.0, s); }},
      {"an extrusion of an erased profile", [&](IOrva3DSolid** s) { return m_ms->AddExtrudedSolid(erased, 10, 0, s); }},
      {"an extrusion of a closed drawing's profile",
       [&](IOrva3DSolid** s) { return m_ms->AddExtrudedSolid(orphan, 10, 0, s); }},
      {"a revolution of a closed drawing's profile",
       [&](IOrva3DSolid** s) { return m_ms->AddRevolvedSolid(orphan, axisAt, axis, 1.0, s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = count(m_ms);
    Ref<IOrva3DSolid> solid;
    EXPECT_EQ(c.add(&solid.p), E_FAIL);
    EXPECT_EQ(solid.p, nullptr);
    EXPECT_EQ(count(m_ms), before);
  }
}

TEST_F(Creation, RegionsExtrusionsAndTheEllipse) {
  Ref<IOrvaPoint> c1, c2;
  c1.p = point(0, 0), c2.p = point(100, 0);
  Ref<IOrvaCircle> a, b;
  m_ms->AddCircle(c1, 5, &a);
  m_ms->AddCircle(c2, 2, &b);
  Var list;
  SAFEARRAYBOUND bound{2, 0};
  list.v.vt = VT_ARRAY | VT_DISPATCH;
  list.v.parray = SafeArrayCreate(VT_DISPATCH, 1, &bound);
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(list.v.parray, &i, i == 0 ? static_cast<IDispatch*>(a.p) : b.p);
  Var regions;
  const int32_t before = count(m_ms);
  ASSERT_EQ(m_ms->AddRegion(list.v, &regions.v), S_OK);
  ASSERT_EQ(regions.v.vt, VT_ARRAY | VT_DISPATCH);
  LONG lo = 1, hi = 0;
  SafeArrayGetLBound(regions.v.parray, 1, &lo);
  SafeArrayGetUBound(regions.v.parray, 1, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  EXPECT_EQ(count(m_ms), before + 2);  // the circles stay, two regions more
  EXPECT_FALSE(kitOf<OdDbCircle>(a.p)->isErased());
  // An extrusion of the first region.
  IDispatch* first = nullptr;
  LONG zero = 0;
  SafeArrayGetElement(regions.v.parray, &zero, &first);
  Ref<IOrvaRegion> profile;
  first->QueryInterface(ORVA_UUIDOF(IOrvaRegion), reinterpret_cast<void**>(&profile));
  first->Release();
  Ref<IOrva3DSolid> extruded;
  ASSERT_EQ(m_ms->AddExtrudedSolid(profile, 10, 0, &extruded), S_OK);
  OdGeExtents3d ext;
  ASSERT_EQ(kitOf<OdDb3dSolid>(extruded.p)->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.maxPoint().z - ext.minPoint().z, 10, 1e-6);
  // A list holding something that is no entity wrapper: E_INVALIDARG before anything is made.
  Var wrong;
  wrong.v.vt = VT_ARRAY | VT_VARIANT;
  wrong.v.parray = SafeArrayCreate(VT_VARIANT, 1, &bound);
  VARIANT item;
  VariantInit(&item);
  item.vt = VT_DISPATCH, item.pdispVal = a.p;
  LONG i0 = 0, i1 = 1;
  SafeArrayPutElement(wrong.v.parray, &i0, &item);
  item.vt = VT_I4, item.lVal = 7;
  SafeArrayPutElement(wrong.v.parray, &i1, &item);
  const int32_t now = count(m_ms);
  Var out;
  EXPECT_EQ(m_ms->AddRegion(wrong.v, &out.v), E_INVALIDARG);
  EXPECT_EQ(out.v.vt, VT_EMPTY);
  // A creation the kit refuses (a text is no curve): E_FAIL, not the kit's number.
  Ref<IOrvaText> text;
  m_ms->AddText(Bstr(u"x"), c1, 1, &text);
  Var single;
  single.v.vt = VT_DISPATCH, single.v.pdispVal = text.p;
  text.p->AddRef();
  EXPECT_EQ(m_ms->AddRegion(single.v, &out.v), E_FAIL);
  EXPECT_EQ(count(m_ms), now + 1);
  // The ellipse: closed, in a plane parallel to XY, its minor axis from the ratio.
  Ref<IOrvaVector> major;
  major.p = vec(3, 0, 0);
  Ref<IOrvaPoint> centre;
  centre.p = point(40, -20, 7);
  Ref<IOrvaEllipse> ellipse;
  ASSERT_EQ(m_ms->AddEllipse(centre, major, 0.5, &ellipse), S_OK);
  Ref<IOrvaVector> minor;
  ellipse->get_MinorAxis(&minor);
  double x = 1, y = 0, z = 1;
  minor->get_x(&x), minor->get_y(&y), minor->get_z(&z);
  EXPECT_TRUE(near(OdGeVector3d(x, y, z), OdGeVector3d(0, 1.5, 0)));
  double start = -1, end = -1;
  ellipse->get_StartAngle(&start);
  ellipse->get_EndAngle(&end);
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(end, kTwoPi, 1e-12);
}

// ---- dimensions, leaders, hatches, images

TEST_F(Creation, DimensionsByTheirDefiningPoints) {
  Ref<IOrvaPoint> centre, chord, vertex, p1, p2, text;
  chord.p = point(1005, 500, 0), vertex.p = point(0, 0, 0), p1.p = point(10, 0, 0), p2.p = point(0, 10, 0);
  text.p = point(6, 6, 0);
  // No centre: it falls on the chord point read last.
  Ref<IOrvaDimRadial> radial;
  ASSERT_EQ(m_ms->AddDimRadial(nullptr, chord, 2.0, &radial), S_OK);
  OdDbRadialDimensionPtr r = kitOf<OdDbRadialDimension>(radial.p);
  EXPECT_EQ(r->center(), OdGePoint3d(1005, 500, 0));
  double leader = 0;
  radial->get_LeaderLength(&leader);
  EXPECT_EQ(leader, 2.0);
  // UseXAxis 1 is not the automation True: the wrapper's axis stays; -1 switches.
  for (VARIANT_BOOL flag : {VARIANT_BOOL(1), VARIANT_TRUE}) {
    Ref<IOrvaDimOrdinate> ordinate;
    ASSERT_EQ(m_ms->AddDimOrdinate(p1, p2, flag, &ordinate), S_OK);
    OdDbOrdinateDimensionPtr o = kitOf<OdDbOrdinateDimension>(ordinate.p);
    OdDbOrdinateDimensionPtr fresh = OdDbOrdinateDimension::createObject();
    EXPECT_EQ(o->isUsingXAxis(), flag == VARIANT_TRUE ? true : fresh->isUsingXAxis());
    EXPECT_EQ(o->leaderEndPoint(), OdGePoint3d(0, 10, 0));
  }
  // Two lines: both end at the vertex, the arc through the text location.
  Ref<IOrvaDimAngular> angular;
  ASSERT_EQ(m_ms->AddDimAngular(vertex, p1, p2, text, &angular), S_OK);
  OdDb2LineAngularDimensionPtr g = kitOf<OdDb2LineAngularDimension>(angular.p);
  EXPECT_EQ(g->xLine1End(), OdGePoint3d::kOrigin);
  EXPECT_EQ(g->xLine2End(), OdGePoint3d::kOrigin);
  EXPECT_EQ(g->xLine1Start(), OdGePoint3d(10, 0, 0));
  EXPECT_EQ(g->arcPoint(), OdGePoint3d(6, 6, 0));
  double measured = 0;
  angular->get_Measurement(&measured);
  EXPECT_NEAR(measured, 3.141592653589793 / 2, 1e-9);
  Ref<IOrvaDimRotated> rotated;
  ASSERT_EQ(m_ms->AddDimRotated(p1, p2, text, 0.0, &rotated), S_OK);
  rotated->get_Measurement(&measured);
  EXPECT_NEAR(measured, 10, 1e-9);
  Ref<IOrvaDimAligned> aligned;
  ASSERT_EQ(m_ms->AddDimAligned(p1, p2, text, &aligned), S_OK);
  aligned->get_Measurement(&measured);
  EXPECT_NEAR(measured, std::sqrt(200.0), 1e-9);
  Ref<IOrvaDimDiametric> diametric;
  ASSERT_EQ(m_ms->AddDimDiametric(p1, vertex, 1.0, &diametric), S_OK);
  diametric->get_Measurement(&measured);
  EXPECT_NEAR(measured, 10, 1e-9);
  Ref<IOrvaDim3PointAngular> three;
  ASSERT_EQ(m_ms->AddDim3PointAngular(vertex, p1, p2, text, &three), S_OK);
  three->get_Measurement(&measured);
  EXPECT_NEAR(measured, 3.141592653589793 / 2, 1e-9);
}

TEST_F(Creation, LeadersAndTheirText) {
  Ref<IOrvaPoints> path;
  path.p = pts({{0, 0, 0}, {5, 5, 0}, {12, 5, 0}});
  struct Case {
    LeaderType type;
    bool spline, arrow;
  } cases[] = {{LeaderType(3), true, true}, {LeaderType(0), false, false}, {LeaderType(2), false, true}, {LeaderType(1), true, false}};
  for (const Case& k : cases) {
    Ref<IOrvaLeader> leader;
    const int32_t before = count(m_ms);
    ASSERT_EQ(m_ms->AddLeader(path, Bstr(u"A"), k.type, &leader), S_OK);
    EXPECT_EQ(count(m_ms), before + 2);  // the leader and its text
    OdDbLeaderPtr l = kitOf<OdDbLeader>(leader.p);
    EXPECT_EQ(l->numVertices(), 3);
    EXPECT_EQ(l->isSplined(), k.spline) << int(k.type);
    EXPECT_EQ(l->hasArrowHead(), k.arrow) << int(k.type);
    OdDbMTextPtr text = l->annotationObjId().safeOpenObject();
    EXPECT_EQ(text->contents(), OdString(u"A"));
    EXPECT_EQ(text->location(), OdGePoint3d(12, 5, 0));
  }
  // Either pointer null: E_POINTER before anything is made.
  const int32_t before = count(m_ms);
  Ref<IOrvaLeader> none;
  EXPECT_EQ(m_ms->AddLeader(path, Bstr(u"A"), LeaderType(0), nullptr), E_POINTER);
  EXPECT_EQ(m_ms->AddLeader(nullptr, Bstr(u"A"), LeaderType(0), &none), E_POINTER);
  EXPECT_EQ(count(m_ms), before);
  // A text that can't be made (the container's block is in no drawing): E_FAIL, nothing left.
  ATL::CComObject<CAutoBlock>* loose = nullptr;
  CAutoBlock::create(&loose);
  loose->AddRef();
  loose->Init(m_doc, nullptr, OdDbObjectPtr());
  EXPECT_EQ(loose->AddLeader(path, Bstr(u"A"), LeaderType(0), &none), E_FAIL);
  EXPECT_EQ(count(m_ms), before);
  loose->Release();
}

TEST_F(Creation, HatchPatternRulesAndGradients) {
  Var omitted;
  omitted.v.vt = VT_ERROR;
  const int32_t before = count(m_ms);
  Ref<IOrvaHatch> hatch;
  EXPECT_EQ(m_ms->AddHatch(vovHatchPatternTypeUserDefined, Bstr(u"ANSI31"), VARIANT_TRUE, omitted.v, &hatch), E_INVALIDARG);
  EXPECT_EQ(m_ms->AddHatch(vovHatchPatternTypeUserDefined, Bstr(u"_user"), VARIANT_TRUE, omitted.v, &hatch), E_INVALIDARG);
  EXPECT_EQ(count(m_ms), before);
  ASSERT_EQ(m_ms->AddHatch(vovHatchPatternTypeUserDefined, Bstr(u"_USER"), VARIANT_TRUE, omitted.v, &hatch), S_OK);
  OdDbHatchPtr h = kitOf<OdDbHatch>(hatch.p);
  EXPECT_TRUE(h->associative());
  EXPECT_FALSE(h->isGradient());
  // A gradient takes any name as the gradient's, the pattern is SOLID, white to black.
  Var gradient;
  gradient.v.vt = VT_I2, gradient.v.iVal = 1;
  Ref<IOrvaHatch> g;
  ASSERT_EQ(m_ms->AddHatch(HatchType(0), Bstr(u"LINEAR"), VARIANT_FALSE, gradient.v, &g), S_OK);
  OdDbHatchPtr gh = kitOf<OdDbHatch>(g.p);
  EXPECT_TRUE(gh->isGradient());
  EXPECT_EQ(gh->patternName(), OdString(u"SOLID"));
  EXPECT_EQ(gh->gradientName(), OdString(u"LINEAR"));
  EXPECT_FALSE(gh->associative());
  OdArray<OdCmColor> colors;
  OdArray<double> values;
  gh->getGradientColors(colors, values);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0].red(), 255);
  EXPECT_EQ(colors[1].red(), 0);
  EXPECT_EQ(values[1], 1.0);
  EXPECT_EQ(count(m_ms), before + 2);
}

TEST_F(Creation, ImagesShareTheirDefinitionByName) {
  Ref<IOrvaPoint> at;
  at.p = point(250, 100, 0);
  Ref<IOrvaImage> first, second, third;
  ASSERT_EQ(m_ms->AddImage(Bstr(u"C:\\pictures\\b.c.png"), at, 4.0, 0.0, &first), S_OK);
  ASSERT_EQ(m_ms->AddImage(Bstr(u"C:\\pictures\\b.c.png"), at, 2.0, 1.5707963267948966, &second), S_OK);
  OdDbDictionaryPtr images = OdDbRasterImageDef::imageDictionary(m_db).safeOpenObject();
  EXPECT_EQ(images->numEntries(), 1u);
  EXPECT_FALSE(images->getAt(OdString(u"b.c")).isNull());
  OdDbRasterImagePtr a = kitOf<OdDbRasterImage>(first.p), b = kitOf<OdDbRasterImage>(second.p);
  EXPECT_EQ(a->imageDefId(), b->imageDefId());
  // An unreadable file: 1 by 1 pixels, the clip the whole of it; ScaleFactor units wide.
  ASSERT_EQ(a->clipBoundary().size(), 2u);
  EXPECT_EQ(a->clipBoundary()[1], OdGePoint2d(1, 1));
  OdGePoint3d o;
  OdGeVector3d u, v;
  a->getOrientation(o, u, v);
  EXPECT_EQ(o, OdGePoint3d(250, 100, 0));
  EXPECT_TRUE(near(u, OdGeVector3d(4, 0, 0)));
  b->getOrientation(o, u, v);
  EXPECT_TRUE(near(u, OdGeVector3d(0, 2, 0)));  // turned a quarter
  EXPECT_EQ(a->brightness(), 50);
  // A dot before the last backslash is no extension: the name runs to the end.
  ASSERT_EQ(m_ms->AddImage(Bstr(u"D:\\site.v2\\plan"), at, 1.0, 0.0, &third), S_OK);
  EXPECT_FALSE(images->getAt(OdString(u"plan")).isNull());
  Ref<IOrvaImage> none;
  EXPECT_EQ(m_ms->AddImage(Bstr(u""), at, 1.0, 0.0, &none), E_INVALIDARG);
}

TEST_F(Creation, ExternalReferencesMakeTheirBlock) {
  Ref<IOrvaPoint> at;
  at.p = point(0, 0, 50);
  Ref<IOrvaExternalReference> ref;
  ASSERT_EQ(m_ms->AttachExternalReference(Bstr(u"C:\\plans\\site.dwg"), Bstr(u"SITE"), at, 2, 3, 4, 0.25, VARIANT_FALSE, &ref),
            S_OK);
  OdDbBlockReferencePtr kit = kitOf<OdDbBlockReference>(ref.p);
  EXPECT_EQ(kit->scaleFactors(), OdGeScale3d(2, 3, 4));
  EXPECT_EQ(kit->position(), OdGePoint3d(0, 0, 50));
  Bstr path;
  ref->get_Path(&path);
  EXPECT_EQ(path.str(), u"C:\\plans\\site.dwg");
  EntityType type = vovUnknownEntity;
  ref->get_EntityType(&type);
  EXPECT_EQ(type, vovExternalReference);
  Ref<IOrvaAttributes> attributes;
  ASSERT_EQ(ref->GetAttributes(&attributes), S_OK);
  int32_t n = -1;
  attributes->get_Count(&n);
  EXPECT_EQ(n, 0);
}

// Creations of values out of range (an ellipse ratio outside (0, 1] or of no axis, a mesh whose sizes do not
// count its points, a hatch pattern type of no kind, an image of no width) answer E_INVALIDARG and add nothing.
TEST_F(Creation, OutOfRangeCreationsAddNothing) {
  Ref<IOrvaPoint> at;
  at.p = point(3000, 1000, 500);
  Ref<IOrvaVector> zero, major;
  zero.p = vec(0, 0, 0);
  major.p = vec(100, 0, 0);
  Ref<IOrvaPoints> four;
  four.p = pts({{3000, 1000, 0}, {3100, 1000, 0}, {3000, 1000, 100}, {3100, 1000, 100}});
  const double nan = std::nan("");
  auto ellipse = [&](IOrvaVector* axis, double ratio) {
    Ref<IOrvaEllipse> made;
    return m_ms->AddEllipse(at, axis, ratio, &made.p);
  };
  auto mesh = [&](int32_t m, int32_t n) {
    Ref<IOrvaPolygonMesh> made;
    return m_ms->Add3DMesh(m, n, four, &made.p);
  };
  auto image = [&](double scale, double rotation) {
    Ref<IOrvaImage> made;
    return m_ms->AddImage(Bstr(u"elevation.png"), at, scale, rotation, &made.p);
  };
  const struct {
    const char* what;
    std::function<HRESULT()> add;
  } cases[] = {
      {"an ellipse of ratio 2", [&] { return ellipse(major, 2); }},
      {"an ellipse of ratio 0", [&] { return ellipse(major, 0); }},
      {"an ellipse of a ratio that is no number", [&] { return ellipse(major, nan); }},
      {"an ellipse of a zero axis", [&] { return ellipse(zero, 0.5); }},
      {"an ellipse of no axis", [&] { return ellipse(nullptr, 0.5); }},
      {"a mesh of 3 by 3 on four points", [&] { return mesh(3, 3); }},
      {"a mesh of -1 by -4", [&] { return mesh(-1, -4); }},
      {"a mesh of 65538 by 1 (2 in 16 bits)", [&] { return mesh(65538, 1); }},
      {"a hatch of pattern type 7",
       [&] {
         Var none;
         Ref<IOrvaHatch> made;
         return m_ms->AddHatch(HatchType(7), Bstr(u"ANSI31"), VARIANT_FALSE, none.v, &made.p);
       }},
      {"an image of width -1", [&] { return image(-1, 0); }},
      {"an image of width 0", [&] { return image(0, 0); }},
      {"an image turned by no number", [&] { return image(1, nan); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = count(m_ms);
    EXPECT_EQ(c.add(), E_INVALIDARG);
    EXPECT_EQ(count(m_ms), before);
  }
  // The same members with good values still add.
  EXPECT_EQ(ellipse(major, 0.5), S_OK);
  EXPECT_EQ(mesh(2, 2), S_OK);
  EXPECT_EQ(image(250, 0.5), S_OK);
}
