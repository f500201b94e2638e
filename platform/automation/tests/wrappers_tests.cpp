// The wrappers of the polylines, meshes, texts, points, viewports, splines, rays, solids, traces, regions,
// shapes, tolerances and external references.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AutoApp.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoValues.h"
#include "Db2dPolyline.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbFace.h"
#include "DbFcf.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbRegion.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "OdaKit.h"
#include "OvApp.h"
#include "auto_test_support.h"
#include "entity_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

// Every comparison with NaN is false, so a setter that only tests for a value below zero would let
// it through. The tests feed NaN and infinity in wherever a setter must refuse numbers that are
// not finite.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Used where points have gone from a polyline's plane to the world, since that arithmetic may
// change the last digits.
bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

// Base of all the tests here. The tests usually change the entity through its COM interface and
// check the kit object itself, or the other way round, so a getter and a setter that share the
// same mistake cannot hide it.
class Wrappers : public EntityFixture {
protected:
  static IOrvaPoint* pt(double x, double y, double z = 0) { return point(x, y, z); }
  static OdGePoint3d at(IOrvaPoint* p) { return coords(p); }
  static OdGeVector3d at(IOrvaVector* v) {
    OdGeVector3d r;
    v->get_x(&r.x);
    v->get_y(&r.y);
    v->get_z(&r.z);
    return r;
  }
  // Copies a COM collection into plain values by its zero-based index, so that tests can compare
  // whole lists. The copy is a snapshot: later changes to the entity do not reach it, which the
  // before and after checks rely on.
  static std::vector<OdGePoint3d> all(IOrvaPoints* points) {
    std::vector<OdGePoint3d> r;
    int32_t n = 0;
    points->get_Count(&n);
    for (int32_t i = 0; i < n; ++i) {
      Ref<IOrvaPoint> p;
      points->Item(i, &p);
      r.push_back(at(p));
    }
    return r;
  }
  // The factory's wrapper of a kit entity put into model space, as its own interface.
  template <class I>
  I* wrap(OdDbEntityPtr entity) {
    // The entity is appended before the factory sees it, so it has an owner block by the time it
    // is wrapped. The Explode tests depend on that, because the pieces go into the block that owns
    // the entity.
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(entity);
    OdDbObjectPtr object = entity;
    Ref<IDispatch> out;
    // EXPECT is used, not ASSERT, because gtest's fatal assertions only compile in functions that
    // return void. After a failure the function goes on and may return null, so a test that
    // depends on the interface can check for that itself.
    EXPECT_EQ(CreateAutoObject(m_doc, nullptr, object, &out), S_OK);
    I* own = nullptr;
    // QueryInterface adds a reference that passes to the caller, who stores it straight into the p
    // of a Ref. The IDispatch in out is a separate reference.
    if (out.p) EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(&own)), S_OK);
    return own;
  }
  // A wrapper bound with no object: it holds a new one of its class, in no drawing.
  template <class W, class I>
  I* loose(ATL::CComObject<W>** wrapper = nullptr) {
    // ATL's CreateInstance returns an object with a reference count of zero. AddRef keeps it alive
    // through Init and QueryInterface, either of which could otherwise take the count up and back
    // to zero and destroy it. The closing Release leaves just the caller's reference.
    ATL::CComObject<W>* w = nullptr;
    ATL::CComObject<W>::CreateInstance(&w);
    w->AddRef();
    EXPECT_EQ(w->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
    I* out = nullptr;
    w->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(&out));
    // The raw pointer carries no reference of its own. It is valid only while the returned
    // interface is held, so callers must keep that in a Ref for as long as they use it.
    if (wrapper) *wrapper = w;
    w->Release();
    return out;
  }
  // Reaches the kit object behind a wrapper, for tests that did not make the object themselves.
  // The dynamic_cast goes from the COM interface to the implementing class, and a wrapper that is
  // no CAutoDbItem gives a null pointer.
  static OdDbObjectPtr held(IUnknown* wrapper) {
    Ref<IOrvaEntity> e;
    wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e));
    auto* item = dynamic_cast<CAutoDbItem*>(e.p);
    return item ? item->object() : OdDbObjectPtr();
  }
  OdDbObjectId addTextStyle(const char16_t* name) {
    OdDbTextStyleTableRecordPtr r = OdDbTextStyleTableRecord::createObject();
    r->setName(OdString(name));
    OdDbSymbolTablePtr t = m_db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    return t->add(r);
  }
  // Taken before and after an Explode, so the difference is the number of pieces added to the
  // block.
  int32_t modelSpaceCount() { return AutoEntityCursor::count(m_db->getModelSpaceId()); }
};

// ---- lightweight polyline

class LWPolylines : public Wrappers {
protected:
  // n vertices at (i, i * i) in the plane of the normal at the elevation, vertex i with bulge i / 10 and
  // widths i, i + 0.5.
  OdDbPolylinePtr polyline(unsigned n, const OdGeVector3d& normal = OdGeVector3d::kZAxis, double elevation = 0) {
    // For example, polyline(3) has the points (0,0), (1,1), (2,4), the bulges 0, 0.1, 0.2 and the
    // width pairs 0/0.5, 1/1.5, 2/2.5. Each vertex has its own values, so one that moved, or lost
    // its widths or bulge, is recognised by its numbers.
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->setNormal(normal);
    p->setElevation(elevation);
    for (unsigned i = 0; i < n; ++i) p->addVertexAt(i, OdGePoint2d(i, i * i), i / 10.0, i, i + 0.5);
    return p;
  }
};

// VARIANT_TRUE is -1, with all bits set. A put of 1 is not zero, yet it must read back as false.
// The row with 1 follows one that closed the polyline, so a setter that merely ignored 1 would
// leave it closed and fail.
TEST_F(LWPolylines, ClosedTakesOnlyTheAutomationTrue) {
  OdDbPolylinePtr p = polyline(3);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  const struct {
    VARIANT_BOOL put;
    VARIANT_BOOL read;
  } cases[] = {{VARIANT_TRUE, VARIANT_TRUE}, {0, VARIANT_FALSE}, {VARIANT_TRUE, VARIANT_TRUE}, {1, VARIANT_FALSE}};
  for (const auto& c : cases) {
    ASSERT_EQ(w->put_Closed(c.put), S_OK);
    // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a getter that returned S_OK without writing
    // would be caught.
    VARIANT_BOOL closed = 7;
    EXPECT_EQ(w->get_Closed(&closed), S_OK);
    EXPECT_EQ(closed, c.read) << c.put;
  }
}

// Each case starts from five vertices. Three points cut the polyline to three, and seven move the
// five and add two more. Bulges stay with their index, so vertex 4 keeps 0.4 while the new
// vertices 5 and 6 have 0.
TEST_F(LWPolylines, CoordinatesPutKeepsBulgesAndEndsWithAsManyVertices) {
  const struct {
    std::initializer_list<OdGePoint3d> points;
    unsigned vertices;
  } cases[] = {
      {{{10, 0, 9}, {11, 1, 9}, {12, 0, 9}}, 3},
      {{{10, 0, 0}, {11, 1, 0}, {12, 0, 0}, {13, 1, 0}, {14, 0, 0}, {15, 1, 0}, {16, 0, 0}}, 7},
  };
  for (const auto& c : cases) {
    OdDbPolylinePtr p = polyline(5);
    Ref<IOrvaLightWeightPolyline> w;
    w.p = wrap<IOrvaLightWeightPolyline>(p);
    Ref<IOrvaPoints> points;
    points.p = pts(c.points);
    ASSERT_EQ(w->put_Coordinates(points), S_OK);
    ASSERT_EQ(p->numVerts(), c.vertices);
    unsigned i = 0;
    for (const OdGePoint3d& q : c.points) {
      OdGePoint2d v;
      p->getPointAt(i, v);
      EXPECT_EQ(v, OdGePoint2d(q.x, q.y));  // z ignored
      EXPECT_EQ(p->getBulgeAt(i), i < 5 ? i / 10.0 : 0.0) << i;
      ++i;
    }
  }
  OdDbPolylinePtr p = polyline(2);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  // Null handling differs between the entities: here a null list is E_POINTER, a point entity
  // answers E_INVALIDARG, and a solid or trace accepts it.
  EXPECT_EQ(w->put_Coordinates(nullptr), E_POINTER);
}

// An index from 0 up to the vertex count is valid, and the count itself appends. With three
// vertices, index 3 works and 4 is E_FAIL. An empty polyline is refused with E_INVALIDARG even at
// index 0, so AddVertex cannot place the first vertex.
TEST_F(LWPolylines, AddVertexPlacesAndShifts) {
  const struct {
    const char* what;
    unsigned before;
    int32_t index;
    HRESULT hr;
  } cases[] = {
      {"inside", 3, 1, S_OK},  {"at the end", 3, 3, S_OK},   {"past the end", 3, 4, E_FAIL},
      {"negative", 3, -1, E_FAIL}, {"no vertices", 0, 0, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbPolylinePtr p = polyline(c.before);
    Ref<IOrvaLightWeightPolyline> w;
    w.p = wrap<IOrvaLightWeightPolyline>(p);
    Ref<IOrvaPoint> q;
    q.p = pt(50, 60, 70);
    ASSERT_EQ(w->AddVertex(c.index, q), c.hr);
    // A refused call must also leave the vertex count as it was. The checks below need the
    // inserted vertex, so the case ends here.
    if (FAILED(c.hr)) {
      EXPECT_EQ(p->numVerts(), c.before);
      continue;
    }
    ASSERT_EQ(p->numVerts(), c.before + 1);
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      OdGePoint2d v;
      p->getPointAt(i, v);
      double s = 0, e = 0;
      p->getWidthsAt(i, s, e);
      // Vertices before the insertion keep their index and the later ones move up by one.
      // Inserting at 1 into three vertices, position 0 holds old vertex 0, position 1 the new one,
      // and positions 2 and 3 hold old 1 and 2. Bulge and widths must move along with the point,
      // which is why all of them are compared with from.
      const int from = int(i) < c.index ? int(i) : int(i) - 1;  // the former vertex now at i
      if (int(i) == c.index) {
        EXPECT_EQ(v, OdGePoint2d(50, 60));
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(e, 0.0);
        EXPECT_EQ(p->getBulgeAt(i), 0.0);
      } else {
        EXPECT_EQ(v, OdGePoint2d(from, from * from));
        EXPECT_EQ(s, from);
        EXPECT_EQ(e, from + 0.5);
        EXPECT_EQ(p->getBulgeAt(i), from / 10.0);
      }
    }
  }
  OdDbPolylinePtr p = polyline(3);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  // The null point is refused as an invalid argument, not as E_POINTER, although index 0 would be
  // valid here.
  EXPECT_EQ(w->AddVertex(0, nullptr), E_INVALIDARG);
}

// A polyline drawn in a front view, raised off the world XY plane and away from the origin: its points
// come back in the world with that height, and adding a vertex moves none of the others.
TEST_F(LWPolylines, RaisedPolylineInAFrontViewKeepsEveryVertex) {
  // The elevation is measured along the normal, so 250 along (0, -1, 0) puts the whole polyline at
  // world y = -250. A wrapper that mixed up plane and world coordinates could pass every test on a
  // flat polyline at height 0, but not this one.
  OdDbPolylinePtr p = polyline(3, OdGeVector3d(0, -1, 0), 250.0);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  Ref<IOrvaPoints> before;
  ASSERT_EQ(w->get_Coordinates(&before), S_OK);
  const std::vector<OdGePoint3d> world = all(before);
  ASSERT_EQ(world.size(), 3u);
  for (const OdGePoint3d& q : world) EXPECT_NEAR(q.y, -250.0, 1e-9);  // the plane y = -250 of the normal -Y
  Ref<IOrvaPoint> q;
  q.p = pt(7, 8, 0);
  ASSERT_EQ(w->AddVertex(1, q), S_OK);
  Ref<IOrvaPoints> after;
  ASSERT_EQ(w->get_Coordinates(&after), S_OK);
  const std::vector<OdGePoint3d> now = all(after);
  ASSERT_EQ(now.size(), 4u);
  // The new vertex sits at position 1, so the old vertices 0, 1 and 2 are now at 0, 2 and 3.
  EXPECT_TRUE(near(now[0], world[0]));
  EXPECT_TRUE(near(now[2], world[1]));
  EXPECT_TRUE(near(now[3], world[2]));
  // The added point is far from the polyline's plane. It must not change the elevation, as that
  // would shift every vertex at once.
  EXPECT_EQ(p->elevation(), 250.0);
}

TEST_F(LWPolylines, IndexedMembersAndRefusals) {
  OdDbPolylinePtr p = polyline(3);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  // 42 stands in v before the refused reads, and the later check shows that an index out of range
  // leaves the out value untouched.
  double v = 42, s = 0, e = 0;
  EXPECT_EQ(w->GetBulge(3, &v), E_INVALIDARG);
  EXPECT_EQ(w->GetBulge(-1, &v), E_INVALIDARG);
  EXPECT_EQ(v, 42.0);
  EXPECT_EQ(w->GetBulge(0, nullptr), E_POINTER);
  EXPECT_EQ(w->GetWidth(0, &s, nullptr), E_POINTER);
  EXPECT_EQ(w->SetWidth(-1, 1, 1), E_INVALIDARG);
  EXPECT_EQ(w->SetWidth(3, 1, 1), E_INVALIDARG);
  EXPECT_EQ(w->SetBulge(3, 1), E_INVALIDARG);
  ASSERT_EQ(w->SetWidth(2, -1, 4), S_OK);  // negative widths as given
  ASSERT_EQ(w->GetWidth(2, &s, &e), S_OK);
  EXPECT_EQ(s, -1.0);
  EXPECT_EQ(e, 4.0);
  ASSERT_EQ(w->SetBulge(1, -0.75), S_OK);
  ASSERT_EQ(w->GetBulge(1, &v), S_OK);
  EXPECT_EQ(v, -0.75);
  // One value below the range and two that are not finite are refused, while a thickness of
  // exactly 0 is accepted.
  for (double t : {-1.0, kNaN, kInf}) EXPECT_EQ(w->put_Thickness(t), E_INVALIDARG) << t;
  EXPECT_EQ(w->put_Thickness(0), S_OK);
  Var offset;
  // The out pointer is checked before the method reports that it is not implemented, so a null
  // argument gives E_POINTER and a good one E_NOTIMPL. The spline's Offset and the region's Area
  // follow the same order.
  EXPECT_EQ(w->Offset(1.0, &offset.v), E_NOTIMPL);
  EXPECT_EQ(w->Offset(1.0, nullptr), E_POINTER);
  double area = 0, length = 0;
  EXPECT_EQ(w->get_Length(&length), S_OK);
  EXPECT_GT(length, 0.0);
  EXPECT_EQ(w->get_Area(&area), S_OK);
}

TEST_F(LWPolylines, ExplodeIntoTheOwnersBlock) {
  // Four vertices of an open polyline make three segments. The bulge 0.3 on the last vertex would
  // belong to a closing segment, which is not there, so it adds no piece. Explode copies: the
  // pieces join model space and the polyline itself stays.
  OdDbPolylinePtr p = polyline(4);
  Ref<IOrvaLightWeightPolyline> w;
  w.p = wrap<IOrvaLightWeightPolyline>(p);
  const int32_t before = modelSpaceCount();
  Ref<IOrvaSelectionSet> set;
  ASSERT_EQ(w->Explode(&set), S_OK);
  int32_t n = 0;
  set->get_Count(&n);
  EXPECT_EQ(n, 3);  // one piece a segment, arcs for the bulges
  EXPECT_EQ(modelSpaceCount(), before + 3);
  EXPECT_FALSE(p->isErased());
}

// ---- paragraph text

TEST_F(Wrappers, MTextRangesStylesAndContents) {
  OdDbMTextPtr m = OdDbMText::createObject();
  m->setNormal(OdGeVector3d(1, 0, 0));  // drawn in a side view
  m->setLocation(OdGePoint3d(500, 600, 700));
  m->setContents(OdString(u"A"));
  Ref<IOrvaMText> w;
  w.p = wrap<IOrvaMText>(m);
  // Attachment points run from 1 to 9, so the rows test both ends and the values just outside
  // them.
  const struct {
    int32_t value;
    HRESULT hr;
  } attachments[] = {{0, E_INVALIDARG}, {9, S_OK}, {10, E_INVALIDARG}, {1, S_OK}};
  for (const auto& c : attachments) {
    EXPECT_EQ(w->put_AttachmentPoint(AttachmentPoint(c.value)), c.hr) << c.value;
    AttachmentPoint a{};
    w->get_AttachmentPoint(&a);
    if (c.hr == S_OK) EXPECT_EQ(a, c.value);
  }
  EXPECT_EQ(w->put_DrawingDirection(DrawingDirection(5)), E_INVALIDARG);
  EXPECT_EQ(w->put_DrawingDirection(vovTopToBottom), S_OK);
  DrawingDirection d{};
  w->get_DrawingDirection(&d);
  EXPECT_EQ(d, vovTopToBottom);
  double h = 0;
  // Zero is a valid height and a valid width; only negative or non-finite values are refused. The
  // read that follows shows the accepted 0 was stored.
  EXPECT_EQ(w->put_Height(-1), E_INVALIDARG);
  EXPECT_EQ(w->put_Height(kNaN), E_INVALIDARG);
  EXPECT_EQ(w->put_Height(0), S_OK);
  w->get_Height(&h);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(w->put_Width(0), S_OK);
  EXPECT_EQ(w->put_Width(-2), E_INVALIDARG);
  Ref<IOrvaPoint> ip;
  // The three coordinates differ and the normal is the X axis, so a getter that converted the
  // location into the text's own plane would return them in another order. The insertion point is
  // in world coordinates whatever the normal.
  ASSERT_EQ(w->get_InsertionPoint(&ip), S_OK);
  EXPECT_EQ(at(ip), OdGePoint3d(500, 600, 700));
  // Styles: a name of the drawing is taken; one no style bears changes nothing.
  addTextStyle(u"Bars");
  EXPECT_EQ(w->put_StyleName(Bstr(u"Bars")), S_OK);
  Bstr name;
  ASSERT_EQ(w->get_StyleName(&name), S_OK);
  EXPECT_EQ(name.str(), u"Bars");
  EXPECT_EQ(w->put_StyleName(Bstr(u"Nowhere")), E_INVALIDARG);
  Bstr still;
  ASSERT_EQ(w->get_StyleName(&still), S_OK);
  EXPECT_EQ(still.str(), u"Bars");
  // The doubled backslash in the source is a single one in the text, and \P is the MText code for
  // a new paragraph. The contents are stored and returned as they are, codes included, and the
  // break makes the two lines that Explode later counts.
  EXPECT_EQ(w->put_TextString(Bstr(u"Stirrups\\Pø8 á 200")), S_OK);
  Bstr text;
  w->get_TextString(&text);
  EXPECT_EQ(text.str(), u"Stirrups\\Pø8 á 200");
  // Explode gives one text a line.
  Ref<IOrvaSelectionSet> set;
  ASSERT_EQ(w->Explode(&set), S_OK);
  int32_t n = 0;
  set->get_Count(&n);
  EXPECT_EQ(n, 2);
}

// ---- point entity

TEST_F(Wrappers, PointEntityTakesExactlyOnePoint) {
  OdDbPointPtr p = OdDbPoint::createObject();
  // The refused cases run first and expect this position to remain. The one accepted case comes
  // last, so no row depends on a move made by an earlier one.
  p->setPosition(OdGePoint3d(1, 2, 3));
  Ref<IOrvaPointEntity> w;
  w.p = wrap<IOrvaPointEntity>(p);
  Ref<IOrvaPoints> got;
  ASSERT_EQ(w->get_Coordinates(&got), S_OK);
  EXPECT_EQ(all(got), std::vector<OdGePoint3d>{OdGePoint3d(1, 2, 3)});
  Ref<IOrvaPoints> one, two, none;
  // A negative x and a z other than 0 show that the point is taken as it is, with the third
  // coordinate kept.
  one.p = pts({{-40, 50, 60}});
  two.p = pts({{0, 0, 0}, {1, 1, 1}});
  none.p = pts({});
  const struct {
    IOrvaPoints* points;
    HRESULT hr;
    OdGePoint3d after;
  } cases[] = {{two, E_INVALIDARG, {1, 2, 3}}, {none, E_INVALIDARG, {1, 2, 3}}, {nullptr, E_INVALIDARG, {1, 2, 3}},
               {one, S_OK, {-40, 50, 60}}};
  for (const auto& c : cases) {
    EXPECT_EQ(w->put_Coordinates(c.points), c.hr);
    EXPECT_EQ(p->position(), c.after);
  }
  // Thickness has a lower limit of 0 here as well, and 0 itself is accepted.
  EXPECT_EQ(w->put_Thickness(-0.1), E_INVALIDARG);
  EXPECT_EQ(w->put_Thickness(0), S_OK);
  EXPECT_EQ(w->put_Normal(nullptr), E_POINTER);
}

// ---- 2D polyline

class Polylines2d : public Wrappers {
protected:
  // Vertices at (i, 2i) of the types given.
  OdDb2dPolylinePtr polyline(std::initializer_list<OdDb::Vertex2dType> types,
                             OdDb::Poly2dType kind = OdDb::k2dSimplePoly) {
    OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
    p->setPolyType(kind);
    int i = 0;
    for (OdDb::Vertex2dType t : types) {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      v->setPosition(OdGePoint3d(i, 2 * i, 0));
      v->setVertexType(t);
      // The bulge of vertex 2 is compared exactly with 0.2 below. That works because 2 * 0.1 is
      // the same double as 0.2; vertex 3 would not do, as 3 * 0.1 differs from 0.3 in the last
      // digit.
      v->setBulge(i * 0.1);
      p->appendVertex(v);
      ++i;
    }
    return p;
  }
  // Walks the kit's own vertices, fit vertices included, which the wrapper's Coordinates leaves
  // out. The type and position pairs therefore show changes that the COM side would not report.
  static std::vector<std::pair<int, OdGePoint3d>> vertices(const OdDb2dPolylinePtr& p) {
    std::vector<std::pair<int, OdGePoint3d>> r;
    for (OdDbObjectIteratorPtr it = p->vertexIterator(); !it->done(); it->step())
      if (OdDb2dVertexPtr v = OdDb2dVertex::cast(it->entity()); !v.isNull()) r.emplace_back(int(v->vertexType()), v->position());
    return r;
  }
};

TEST_F(Polylines2d, CoordinatesPutByKind) {
  const auto simple = OdDb::k2dVertex, control = OdDb::k2dSplineCtlVertex, fit = OdDb::k2dSplineFitVertex;
  // typesAfter holds the numbers of the vertex type enum: 0 for simple, 1 for spline control and 2
  // for spline fit.
  struct Case {
    const char* what;
    OdDb::Poly2dType kind;
    std::initializer_list<OdDb::Vertex2dType> types;
    std::initializer_list<OdGePoint3d> points;
    std::vector<int> typesAfter;
  };
  // The points go to the vertices that are not fit vertices. Surplus vertices are removed, and
  // missing ones are added with the type that suits the polyline: simple ones for a simple
  // polyline, control ones for a cubic one. In the last case two points move the two control
  // vertices, while the fit vertices between them keep their places in the order.
  const Case cases[] = {
      {"two points on four", OdDb::k2dSimplePoly, {simple, simple, simple, simple}, {{0, 0, 0}, {1, 0, 0}}, {0, 0}},
      {"six points on four, simple", OdDb::k2dSimplePoly, {simple, simple, simple, simple},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, {0, 0, 0, 0, 0, 0}},
      {"six points on four, cubic", OdDb::k2dCubicSplinePoly, {control, control, control, control},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, {1, 1, 1, 1, 1, 1}},
      {"fit vertices kept", OdDb::k2dCubicSplinePoly, {control, fit, control, fit},
       {{9, 9, 0}, {8, 8, 0}}, {1, 2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDb2dPolylinePtr p = polyline(c.types, c.kind);
    Ref<IOrvaPolyline> w;
    w.p = wrap<IOrvaPolyline>(p);
    Ref<IOrvaPoints> points;
    points.p = pts(c.points);
    ASSERT_EQ(w->put_Coordinates(points), S_OK);
    std::vector<int> types;
    for (const auto& v : vertices(p)) types.push_back(v.first);
    EXPECT_EQ(types, c.typesAfter);
  }
  // Every vertex at the z of the first point.
  OdDb2dPolylinePtr p = polyline({simple});
  Ref<IOrvaPolyline> w;
  w.p = wrap<IOrvaPolyline>(p);
  Ref<IOrvaPoints> points;
  // The first point has z 5 and the others 0, so the check of the z values below passes only if
  // the first one is used for all.
  points.p = pts({{0, 0, 5}, {1, 0, 0}, {1, 1, 0}});
  ASSERT_EQ(w->put_Coordinates(points), S_OK);
  const auto vs = vertices(p);
  ASSERT_EQ(vs.size(), 3u);
  for (const auto& v : vs) EXPECT_EQ(v.second.z, 5.0);
  // Written back as read: every vertex, fit ones too, stays where it was.
  OdDb2dPolylinePtr mixed = polyline({control, fit, fit, control}, OdDb::k2dQuadSplinePoly);
  Ref<IOrvaPolyline> m;
  m.p = wrap<IOrvaPolyline>(mixed);
  const auto was = vertices(mixed);
  Ref<IOrvaPoints> read;
  ASSERT_EQ(m->get_Coordinates(&read), S_OK);
  // Of the four vertices only the two control ones are read. Writing those two points back must
  // match them with the same two vertices. Matching by plain position would move the first fit
  // vertex and drop the last two.
  EXPECT_EQ(all(read).size(), 2u);
  ASSERT_EQ(m->put_Coordinates(read), S_OK);
  EXPECT_EQ(vertices(mixed), was);
}

TEST_F(Polylines2d, IndexedMembersClosedTypeAndMeasures) {
  OdDb2dPolylinePtr p = polyline({OdDb::k2dVertex, OdDb::k2dVertex, OdDb::k2dVertex});
  Ref<IOrvaPolyline> w;
  w.p = wrap<IOrvaPolyline>(p);
  double b = 0, s = 0, e = 0;
  EXPECT_EQ(w->GetBulge(3, &b), E_INVALIDARG);
  EXPECT_EQ(w->GetBulge(-1, &b), E_INVALIDARG);
  ASSERT_EQ(w->GetBulge(2, &b), S_OK);
  EXPECT_EQ(b, 0.2);
  ASSERT_EQ(w->SetWidth(1, 0.5, 0.75), S_OK);
  ASSERT_EQ(w->GetWidth(1, &s, &e), S_OK);
  EXPECT_EQ(s, 0.5);
  EXPECT_EQ(e, 0.75);
  EXPECT_EQ(w->SetBulge(3, 1), E_INVALIDARG);
  // As with the lightweight polyline, only VARIANT_TRUE closes. The 1 comes second, so it has to
  // open what the first pass closed.
  for (VARIANT_BOOL v : {VARIANT_BOOL(VARIANT_TRUE), VARIANT_BOOL(1)}) {
    ASSERT_EQ(w->put_Closed(v), S_OK);
    EXPECT_EQ(p->isClosed(), v == VARIANT_TRUE);
  }
  // Type goes to the kit unchecked; a kind the kit does not have is refused there.
  EXPECT_EQ(w->put_Type(vovCubicSplinePoly), S_OK);
  // The refused kind must leave the former one in place, which the read below confirms. The
  // polyline is still cubic when its length is asked for.
  EXPECT_EQ(w->put_Type(PolylineType(7)), E_FAIL);
  PolylineType t{};
  w->get_Type(&t);
  EXPECT_EQ(t, vovCubicSplinePoly);
  Ref<IOrvaPoint> q;
  q.p = pt(10, 10, 0);
  // The vertex goes to the end and the count rises from three to four. It is added while the kind
  // is cubic.
  ASSERT_EQ(w->AppendVertex(q), S_OK);
  EXPECT_EQ(vertices(p).size(), 4u);
  EXPECT_EQ(w->AppendVertex(nullptr), E_POINTER);
  // A measure the kit cannot take is E_FAIL, the out value untouched: a spline kind whose vertices are
  // all simple has no control frame to measure.
  double area = 42, length = 42;
  EXPECT_EQ(w->get_Length(&length), E_FAIL);
  EXPECT_EQ(length, 42.0);
  // Back to the simple kind, since that is what makes the same vertices measurable again.
  ASSERT_EQ(w->put_Type(vovSimplePoly), S_OK);
  EXPECT_EQ(w->get_Length(&length), S_OK);
  EXPECT_GT(length, 0.0);
  EXPECT_EQ(w->get_Area(&area), S_OK);
  EXPECT_EQ(w->get_Area(nullptr), E_POINTER);
}

// ---- meshes

TEST_F(Wrappers, PolyfaceMeshVerticesOnly) {
  OdDbPolyFaceMeshPtr m = OdDbPolyFaceMesh::createObject();
  // The remainder gives the column and the quotient the row, so the vertices are (300,0), (301,0),
  // (300,1) and (301,1).
  for (int i = 0; i < 4; ++i) {
    OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
    v->setPosition(OdGePoint3d(300 + i % 2, i / 2, 0));
    m->appendVertex(v);
  }
  // Face records number the vertices from 1. The two faces are the triangles 1-2-4 and 1-3-4,
  // which share the diagonal and together fill the square.
  for (OdInt16 f : {2, 3}) {
    OdDbFaceRecordPtr r = OdDbFaceRecord::createObject();
    r->setVertexAt(0, 1);
    r->setVertexAt(1, f);
    r->setVertexAt(2, 4);
    m->appendFaceRecord(r);
  }
  Ref<IOrvaPolyfaceMesh> w;
  w.p = wrap<IOrvaPolyfaceMesh>(m);
  int32_t nv = 0, nf = 0;
  // The faces are entries of the mesh next to its vertices, so each count has to leave out the
  // other kind: four and two, not six.
  ASSERT_EQ(w->get_NumberOfVertices(&nv), S_OK);
  ASSERT_EQ(w->get_NumberOfFaces(&nf), S_OK);
  EXPECT_EQ(nv, 4);
  EXPECT_EQ(nf, 2);
  Ref<IOrvaPoints> got;
  ASSERT_EQ(w->get_Coordinates(&got), S_OK);
  EXPECT_EQ(all(got).size(), 4u);
  // Three points move three vertices; five move all four and leave the fifth.
  Ref<IOrvaPoints> three, five;
  three.p = pts({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  five.p = pts({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
  ASSERT_EQ(w->put_Coordinates(three), S_OK);
  Ref<IOrvaPoints> now;
  w->get_Coordinates(&now);
  EXPECT_EQ(all(now)[2], OdGePoint3d(0, 0, 3));
  // The fourth vertex had no new point and keeps its first place: i = 3 gives x = 300 + 1 and y =
  // 1.
  EXPECT_EQ(all(now)[3], OdGePoint3d(301, 1, 0));
  ASSERT_EQ(w->put_Coordinates(five), S_OK);
  Ref<IOrvaPoints> last;
  w->get_Coordinates(&last);
  // The point (5, 0, 0) has no vertex to go to and is dropped. No vertex is added or removed, so
  // the numbers in the face records stay valid.
  EXPECT_EQ(all(last).back(), OdGePoint3d(4, 0, 0));
  EXPECT_EQ(w->put_Coordinates(nullptr), E_POINTER);
  EXPECT_EQ(w->get_NumberOfFaces(nullptr), E_POINTER);
}

TEST_F(Wrappers, PolygonMeshGridMembers) {
  OdDbPolygonMeshPtr m = OdDbPolygonMesh::createObject();
  m->setMSize(2);
  m->setNSize(2);
  for (int i = 0; i < 4; ++i) {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    v->setPosition(OdGePoint3d(i % 2, i / 2, -30));
    m->appendVertex(v);
  }
  Ref<IOrvaPolygonMesh> w;
  w.p = wrap<IOrvaPolygonMesh>(m);
  // The types 0, 5 and 8 are accepted and the gaps at 1 and 7 are not, so a mere range test from 0
  // to 8 would be wrong. The list ends with 0, which is what the check of the kit's type below
  // expects.
  const struct {
    int32_t type;
    HRESULT hr;
  } types[] = {{5, S_OK}, {1, E_INVALIDARG}, {8, S_OK}, {7, E_INVALIDARG}, {0, S_OK}};
  for (const auto& c : types) EXPECT_EQ(w->put_Type(PolygonMeshType(c.type)), c.hr) << c.type;
  EXPECT_EQ(m->polyMeshType(), OdDb::kSimpleMesh);
  for (VARIANT_BOOL v : {VARIANT_BOOL(VARIANT_TRUE), VARIANT_BOOL(1)}) {
    ASSERT_EQ(w->put_MClose(v), S_OK);
    VARIANT_BOOL closed = 0;
    w->get_MClose(&closed);
    EXPECT_EQ(closed, v == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE);
  }
  ASSERT_EQ(w->put_NClose(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(m->isNClosed());
  // 65542 is 65536 + 6, and the kit's density has 16 bits, so 6 remains. The put succeeds and does
  // not report the loss.
  ASSERT_EQ(w->put_MDensity(65542), S_OK);
  EXPECT_EQ(m->mSurfaceDensity(), 6);  // the low 16 bits
  ASSERT_EQ(w->put_NDensity(-1), S_OK);
  int32_t d = 0, mc = 0, nc = 0;
  w->get_NDensity(&d);
  // The 16-bit value keeps its sign when widened: -1 comes back as -1, not as 65535.
  EXPECT_EQ(d, -1);
  w->get_MVertexCount(&mc);
  w->get_NVertexCount(&nc);
  EXPECT_EQ(mc, 2);
  EXPECT_EQ(nc, 2);
  Ref<IOrvaPoints> three;
  // AppendVertex takes a list here, where the 2D polyline takes a single point. Four vertices and
  // three more make seven, although M times N is still four, so Coordinates must go by the
  // vertices present and not by the grid size.
  three.p = pts({{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
  ASSERT_EQ(w->AppendVertex(three), S_OK);
  Ref<IOrvaPoints> got;
  w->get_Coordinates(&got);
  const auto list = all(got);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[6], OdGePoint3d(9, 9, 9));
  EXPECT_EQ(m->mSize(), 2);  // the sizes stay
  EXPECT_EQ(w->AppendVertex(nullptr), E_POINTER);
}

TEST_F(Wrappers, PolygonMeshExplodesIntoFaces) {
  OdDbPolygonMeshPtr m = OdDbPolygonMesh::createObject();
  // An open grid of 2 by 3 vertices has (2 - 1) * (3 - 1) = 2 cells, and each becomes one face.
  m->setMSize(2);
  m->setNSize(3);
  for (int i = 0; i < 6; ++i) {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    v->setPosition(OdGePoint3d(i % 3, i / 3, 0));
    m->appendVertex(v);
  }
  Ref<IOrvaPolygonMesh> w;
  w.p = wrap<IOrvaPolygonMesh>(m);
  Ref<IOrvaSelectionSet> set;
  ASSERT_EQ(w->Explode(&set), S_OK);
  int32_t n = 0;
  set->get_Count(&n);
  EXPECT_EQ(n, 2);
  Ref<IDispatch> first;
  set->Item(0, &first);
  Ref<IOrva3DFace> face;
  EXPECT_EQ(first->QueryInterface(ORVA_UUIDOF(IOrva3DFace), reinterpret_cast<void**>(&face)), S_OK);
}

// ---- paper-space viewport

TEST_F(Wrappers, ViewportSwitchesPointsAndSpacings) {
  // The raw pointer is kept next to the interface because Init is not part of IOrvaPViewport, and
  // the end of the test binds the same wrapper to another object.
  ATL::CComObject<CAutoPViewport>* raw = nullptr;
  Ref<IOrvaPViewport> w;
  w.p = loose<CAutoPViewport, IOrvaPViewport>(&raw);
  OdDbViewportPtr v = OdDbViewport::cast(held(w));
  ASSERT_FALSE(v.isNull());
  EXPECT_TRUE(v->ownerId().isNull());  // in no drawing
  // Each value goes through both GridOn, a property, and Display, a method, and both must treat 1
  // as off. VARIANT_TRUE in the middle makes the last row a real change back to off.
  const struct {
    VARIANT_BOOL put;
    bool on;
  } flags[] = {{1, false}, {VARIANT_TRUE, true}, {0, false}};
  for (const auto& c : flags) {
    ASSERT_EQ(w->put_GridOn(c.put), S_OK);
    VARIANT_BOOL g = 7;
    w->get_GridOn(&g);
    EXPECT_EQ(g, c.on ? VARIANT_TRUE : VARIANT_FALSE);
    ASSERT_EQ(w->Display(c.put), S_OK);
    EXPECT_EQ(v->isOn(), c.on);
  }
  Ref<IOrvaPoint> p345;
  p345.p = pt(3, 4, 5);
  ASSERT_EQ(w->put_SnapBasePoint(p345), S_OK);
  Ref<IOrvaPoint> base;
  ASSERT_EQ(w->get_SnapBasePoint(&base), S_OK);
  // The snap base has only two coordinates, so the 5 put as z reads back as 0.
  EXPECT_EQ(at(base), OdGePoint3d(3, 4, 0));
  // Null means three different things in this class. As snap base it succeeds and leaves (3, 4),
  // as centre it succeeds and moves the centre to the origin, and as target or direction it is
  // refused with E_POINTER.
  EXPECT_EQ(w->put_SnapBasePoint(nullptr), S_OK);
  EXPECT_EQ(v->snapBasePoint(), OdGePoint2d(3, 4));
  v->setCenterPoint(OdGePoint3d(100, 100, 0));
  ASSERT_EQ(w->put_Center(nullptr), S_OK);
  EXPECT_EQ(v->centerPoint(), OdGePoint3d::kOrigin);
  EXPECT_EQ(w->put_Target(nullptr), E_POINTER);
  EXPECT_EQ(w->put_Direction(nullptr), E_POINTER);
  // Spacings have no lower limit: 0 and -1 are stored as given. Only a value that is not a finite
  // number is refused.
  ASSERT_EQ(w->SetGridSpacing(0, -1), S_OK);
  double x = 9, y = 9;
  ASSERT_EQ(w->GetGridSpacing(&x, &y), S_OK);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, -1.0);
  EXPECT_EQ(w->GetSnapSpacing(&x, nullptr), E_POINTER);
  EXPECT_EQ(w->SetSnapSpacing(kNaN, 1), E_INVALIDARG);
  int32_t id = 0;
  ASSERT_EQ(w->get__ViewportID(&id), S_OK);
  // A viewport that is in no drawing answers -1, and the call still succeeds.
  EXPECT_EQ(id, -1);
  ASSERT_EQ(w->put_TwistAngle(0.25), S_OK);
  EXPECT_EQ(v->twistAngle(), 0.25);
  // The binding takes any object; a member on one that is no viewport is E_INVALIDARG.
  ASSERT_EQ(raw->Init(m_doc, nullptr, OdDbLine::createObject()), S_OK);
  // The wrapper now holds a line, so v is no longer the object behind it. Each member has to check
  // the type of its object on the call itself, since Init did not, and both a setter and a getter
  // must refuse.
  EXPECT_EQ(w->put_Width(3), E_INVALIDARG);
  VARIANT_BOOL g = 0;
  EXPECT_EQ(w->get_GridOn(&g), E_INVALIDARG);
}

// ---- text

class Texts : public Wrappers {
protected:
  OdDbTextPtr text() {
    OdDbTextPtr t = OdDbText::createObject();
    t->setNormal(OdGeVector3d(0, -1, 0));  // a front view
    // Position and alignment point differ by 5 along X, so a getter that returned the wrong one of
    // the two would show.
    t->setPosition(OdGePoint3d(1000, -20, 300));
    t->setAlignmentPoint(OdGePoint3d(1005, -20, 300));
    t->setTextString(OdString(u"Ø12"));
    return t;
  }
};

TEST_F(Texts, GenerationFlagsAndAlignments) {
  OdDbTextPtr t = text();
  Ref<IOrvaText> w;
  w.p = wrap<IOrvaText>(t);
  // One bit that is not allowed refuses the whole value: 3 is not cut down to 2. The first row
  // sets 6 so that the refused ones have something to preserve, and the last shows that the flags
  // can be cleared.
  const struct {
    int32_t flag;
    HRESULT hr;
    int32_t after;
  } flags[] = {{6, S_OK, 6}, {1, E_INVALIDARG, 6}, {3, E_INVALIDARG, 6}, {8, E_INVALIDARG, 6}, {0, S_OK, 0}};
  for (const auto& c : flags) {
    EXPECT_EQ(w->put_TextGenerationFlag(TextFlag(c.flag)), c.hr) << c.flag;
    TextFlag f{};
    w->get_TextGenerationFlag(&f);
    EXPECT_EQ(f, c.after) << c.flag;
  }
  // Horizontal modes go up to 5 and vertical ones up to 3, so the two setters need separate
  // limits. The last accepted value of each, 1 and 3, is what the kit must hold afterwards.
  const struct {
    bool horizontal;
    int32_t mode;
    HRESULT hr;
  } modes[] = {{true, 5, S_OK}, {true, 6, E_INVALIDARG}, {true, -1, E_INVALIDARG},
               {false, 3, S_OK}, {false, 4, E_INVALIDARG}, {true, 1, S_OK}};
  for (const auto& c : modes) {
    const HRESULT hr = c.horizontal ? w->put_HorizontalAlignment(HorizontalAlignment(c.mode))
                                    : w->put_VerticalAlignment(VerticalAlignment(c.mode));
    EXPECT_EQ(hr, c.hr) << c.mode;
  }
  EXPECT_EQ(t->horizontalMode(), OdDb::kTextCenter);
  EXPECT_EQ(t->verticalMode(), OdDb::kTextTop);
  // The modes move neither point.
  Ref<IOrvaPoint> ip, ap;
  w->get_InsertionPoint(&ip);
  w->get_TextAlignmentPoint(&ap);
  EXPECT_EQ(at(ip), OdGePoint3d(1000, -20, 300));
  EXPECT_EQ(at(ap), OdGePoint3d(1005, -20, 300));
}

TEST_F(Texts, SizesStylesAndNormal) {
  OdDbTextPtr t = text();
  Ref<IOrvaText> w;
  w.p = wrap<IOrvaText>(t);
  // The setters share one signature, so a table of member pointers runs them all. Height and
  // thickness may be 0, the scale factor must be above 0, and the oblique angle may be negative.
  const struct {
    HRESULT (STDMETHODCALLTYPE IOrvaText::*put)(double);
    double value;
    HRESULT hr;
  } sizes[] = {{&IOrvaText::put_Height, 0, S_OK},         {&IOrvaText::put_Height, -0.1, E_INVALIDARG},
               {&IOrvaText::put_Thickness, 0, S_OK},      {&IOrvaText::put_Thickness, -1, E_INVALIDARG},
               {&IOrvaText::put_ScaleFactor, 0, E_INVALIDARG}, {&IOrvaText::put_ScaleFactor, 0.01, S_OK},
               {&IOrvaText::put_Rotation, kInf, E_INVALIDARG}, {&IOrvaText::put_ObliqueAngle, -0.3, S_OK}};
  for (const auto& c : sizes) EXPECT_EQ((w.p->*c.put)(c.value), c.hr) << c.value;
  // Each of these values was followed or preceded by a refused one: the height of 0 survived the
  // -0.1, and the factor of 0.01 is not the refused 0.
  EXPECT_EQ(t->height(), 0.0);
  EXPECT_EQ(t->widthFactor(), 0.01);
  addTextStyle(u"Labels");
  EXPECT_EQ(w->put_StyleName(Bstr(u"Labels")), S_OK);
  EXPECT_EQ(w->put_StyleName(Bstr(u"Nobody")), E_INVALIDARG);
  Bstr name;
  ASSERT_EQ(w->get_StyleName(&name), S_OK);
  EXPECT_EQ(name.str(), u"Labels");
  EXPECT_EQ(w->put_Normal(nullptr), E_POINTER);
  EXPECT_EQ(w->put_TextString(Bstr()), S_OK);  // a null text is the empty text
  EXPECT_TRUE(t->textString().isEmpty());
}

// ---- spline

class Splines : public Wrappers {
protected:
  OdDbSplinePtr controlled(bool rational) {
    OdDbSplinePtr s = OdDbSpline::createObject();
    OdGePoint3dArray cp;
    // A spline of degree 3 with five control points needs 5 + 3 + 1 = 9 knots. The first and last
    // knot are each repeated four times, so the curve starts and ends at its outer control points.
    // Another number of points needs another knot list.
    for (int i = 0; i < 5; ++i) cp.append(OdGePoint3d(i, i % 2, 0));
    OdGeDoubleArray knots, weights;
    for (double k : {0, 0, 0, 0, 1, 2, 2, 2, 2}) knots.append(k);
    if (rational)
      for (double v : {2.0, 1.0, 1.0, 1.0, 1.0}) weights.append(v);
    EXPECT_EQ(s->setNurbsData(3, rational, false, false, cp, knots, weights), eOk);
    return s;
  }
  OdDbSplinePtr fitted() {
    OdDbSplinePtr s = OdDbSpline::createObject();
    // The points are (0,0), (10,5), (20,0) and (30,5). The start and end tangents point along
    // different axes, so a test can tell them apart.
    OdGePoint3dArray fit;
    for (int i = 0; i < 4; ++i) fit.append(OdGePoint3d(i * 10, (i % 2) * 5, 0));
    EXPECT_EQ(s->setFitData(fit, 3, 0.0, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0)), eOk);
    return s;
  }
};

TEST_F(Splines, ControlPointsAndIndexes) {
  Ref<IOrvaSpline> w;
  w.p = wrap<IOrvaSpline>(controlled(false));
  Ref<IOrvaPoints> cp;
  ASSERT_EQ(w->get_ControlPoints(&cp), S_OK);
  const auto list = all(cp);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3], OdGePoint3d(3, 1, 0));
  Ref<IOrvaPoints> four;
  // The number of control points is tied to the knots, so a list of another length is refused as a
  // whole. The list read afterwards shows that the first four points were not moved before the
  // refusal.
  four.p = pts({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(w->put_ControlPoints(four), E_INVALIDARG);
  Ref<IOrvaPoints> again;
  w->get_ControlPoints(&again);
  EXPECT_EQ(all(again), list);
  Ref<IOrvaPoint> p;
  EXPECT_EQ(w->GetControlPoint(5, &p), E_INVALIDARG);
  EXPECT_EQ(w->GetControlPoint(-1, &p), E_INVALIDARG);
  ASSERT_EQ(w->GetControlPoint(4, &p), S_OK);
  EXPECT_EQ(at(p), OdGePoint3d(4, 0, 0));
  Ref<IOrvaPoint> moved;
  moved.p = pt(4, 7, 0);
  EXPECT_EQ(w->SetControlPoint(5, moved), E_INVALIDARG);
  ASSERT_EQ(w->SetControlPoint(4, moved), S_OK);
  double weight = 0;
  EXPECT_EQ(w->GetWeight(0, &weight), E_INVALIDARG);  // not rational
  EXPECT_EQ(w->SetWeight(0, 2), E_INVALIDARG);
  VARIANT_BOOL closed = 0;
  w->get_Closed(&closed);
  // Closed can be read but not set on a spline. The refusal must leave the state as it was, so it
  // is compared with the value read just before.
  EXPECT_EQ(w->put_Closed(VARIANT_TRUE), E_NOINTERFACE);
  VARIANT_BOOL still = 1;
  w->get_Closed(&still);
  EXPECT_EQ(still, closed);
  Ref<IOrvaSelectionSet> none;
  EXPECT_EQ(w->Offset(1.0, &none), E_NOTIMPL);
  EXPECT_EQ(w->Offset(1.0, nullptr), E_POINTER);
  EXPECT_EQ(w->ElevateOrder(4), E_NOTIMPL);
  Ref<IOrvaSpline> r;
  r.p = wrap<IOrvaSpline>(controlled(true));
  // Only the first weight is 2, the rest are 1, so this also shows that the index picks the right
  // one.
  ASSERT_EQ(r->GetWeight(0, &weight), S_OK);
  EXPECT_EQ(weight, 2.0);
  EXPECT_EQ(r->GetWeight(5, &weight), E_INVALIDARG);
  EXPECT_EQ(r->SetWeight(1, 0), E_FAIL);  // the kit takes weights above 0 only
}

// Without fit data every fit member is E_FAIL (the tangents too); the counts answer 0.
TEST_F(Splines, FitMembersNeedFitData) {
  Ref<IOrvaSpline> w;
  w.p = wrap<IOrvaSpline>(controlled(false));
  Ref<IOrvaPoint> p;
  p.p = pt(1, 1, 1);
  Ref<IOrvaPoints> list;
  list.p = pts({{0, 0, 0}});
  Ref<IOrvaVector> v;
  v.p = vec(1, 0, 0);
  Ref<IOrvaPoints> out;
  Ref<IOrvaPoint> one;
  Ref<IOrvaVector> tangent;
  EXPECT_EQ(w->get_FitPoints(&out), E_FAIL);
  EXPECT_EQ(w->put_FitPoints(list), E_FAIL);
  EXPECT_EQ(w->AddFitPoint(0, p), E_FAIL);
  EXPECT_EQ(w->DeleteFitPoint(0), E_FAIL);
  EXPECT_EQ(w->GetFitPoint(0, &one), E_FAIL);
  EXPECT_EQ(w->SetFitPoint(0, p), E_FAIL);
  EXPECT_EQ(w->PurgeFitData(), E_FAIL);
  EXPECT_EQ(w->get_StartTangent(&tangent), E_FAIL);
  EXPECT_EQ(w->put_EndTangent(v), E_FAIL);
  // Starting from 7 shows that the count is really written as 0. It is the one fit member here
  // that succeeds without fit data, so callers can ask it before using the others.
  int32_t n = 7;
  EXPECT_EQ(w->get_NumberOfFitPoints(&n), S_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(w->AddFitPoint(0, nullptr), E_POINTER);  // the argument before the fit data
}

TEST_F(Splines, FitPointsAndTangents) {
  OdDbSplinePtr s = fitted();
  Ref<IOrvaSpline> w;
  w.p = wrap<IOrvaSpline>(s);
  Ref<IOrvaPoint> first, last;
  first.p = pt(-10, 0, 0);
  last.p = pt(40, 5, 0);
  // An insertion index outside the list is moved to the nearest end: -3 adds in front and 100 at
  // the back, which turns four points into six. Deletion is not forgiving in this way, and index 6
  // of six points is refused.
  ASSERT_EQ(w->AddFitPoint(-3, first), S_OK);
  ASSERT_EQ(w->AddFitPoint(100, last), S_OK);
  Ref<IOrvaPoints> fit;
  ASSERT_EQ(w->get_FitPoints(&fit), S_OK);
  const auto list = all(fit);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.front(), OdGePoint3d(-10, 0, 0));
  EXPECT_EQ(list.back(), OdGePoint3d(40, 5, 0));
  EXPECT_EQ(w->DeleteFitPoint(6), E_INVALIDARG);
  ASSERT_EQ(w->DeleteFitPoint(0), S_OK);
  Ref<IOrvaVector> end0;
  // Read before the start tangent changes, for comparison afterwards. Setting one tangent must not
  // disturb the other.
  ASSERT_EQ(w->get_EndTangent(&end0), S_OK);
  Ref<IOrvaVector> start;
  start.p = vec(0, -1, 0);
  ASSERT_EQ(w->put_StartTangent(start), S_OK);
  Ref<IOrvaVector> start1, end1;
  w->get_StartTangent(&start1);
  w->get_EndTangent(&end1);
  EXPECT_TRUE(at(start1).isEqualTo(OdGeVector3d(0, -1, 0)));
  EXPECT_TRUE(at(end1).isEqualTo(at(end0)));
  EXPECT_EQ(w->put_FitTolerance(-1), E_INVALIDARG);
  EXPECT_EQ(w->put_FitTolerance(0), S_OK);
  // After the purge the spline is without fit data, so its count is 0, as for a spline made from
  // control points.
  ASSERT_EQ(w->PurgeFitData(), S_OK);
  int32_t n = 1;
  w->get_NumberOfFitPoints(&n);
  EXPECT_EQ(n, 0);
}

// ---- ray, solid and trace

TEST_F(Wrappers, RayPointsAndDirection) {
  OdDbRayPtr r = OdDbRay::createObject();
  r->setBasePoint(OdGePoint3d(1, 2, 3));
  Ref<IOrvaRay> w;
  w.p = wrap<IOrvaRay>(r);
  Ref<IOrvaPoint> base;
  ASSERT_EQ(w->get_BasePoint(&base), S_OK);
  EXPECT_EQ(at(base), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(w->put_BasePoint(nullptr), E_POINTER);
  Ref<IOrvaVector> up;
  // The length of 5 shows the difference between a stored vector and a unit direction.
  up.p = vec(0, 0, 5);
  ASSERT_EQ(w->put_DirectionVector(up), S_OK);
  EXPECT_TRUE(r->unitDir().isEqualTo(OdGeVector3d(0, 0, 1)));  // the kit keeps it unit
  Ref<IOrvaSelectionSet> none;
  EXPECT_EQ(w->Offset(2.0, &none), E_NOTIMPL);
}

TEST_F(Wrappers, SolidAndTraceCorners) {
  const struct {
    const char* what;
    OdDbEntityPtr entity;
  } kinds[] = {{"solid", OdDbSolid::createObject()}, {"trace", OdDbTrace::createObject()}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    Ref<IOrvaEntity> e;
    e.p = wrap<IOrvaEntity>(k.entity);
    // Both answer the same members, through their own interfaces.
    Ref<IOrvaSolid> s;
    Ref<IOrvaTrace> t;
    e->QueryInterface(ORVA_UUIDOF(IOrvaSolid), reinterpret_cast<void**>(&s));
    e->QueryInterface(ORVA_UUIDOF(IOrvaTrace), reinterpret_cast<void**>(&t));
    // Exactly one of the two interfaces must be there. The lambdas below rely on it, as they call
    // through the solid when s is set and otherwise through the trace without another check.
    ASSERT_TRUE((s.p != nullptr) != (t.p != nullptr));
    auto put = [&](IOrvaPoints* p) { return s.p ? s->put_Coordinates(p) : t->put_Coordinates(p); };
    auto get = [&](IOrvaPoints** p) { return s.p ? s->get_Coordinates(p) : t->get_Coordinates(p); };
    auto thick = [&](double v) { return s.p ? s->put_Thickness(v) : t->put_Thickness(v); };
    Ref<IOrvaPoints> three;
    // The entity has four corners, and the one without a point is set to the origin, not left
    // alone or made equal to the third. A null list counts as no points at all and sends all four
    // there.
    three.p = pts({{10, 10, 0}, {20, 10, 0}, {10, 20, 0}});
    ASSERT_EQ(put(three), S_OK);
    Ref<IOrvaPoints> got;
    ASSERT_EQ(get(&got), S_OK);
    EXPECT_EQ(all(got), (std::vector<OdGePoint3d>{{10, 10, 0}, {20, 10, 0}, {10, 20, 0}, {0, 0, 0}}));
    ASSERT_EQ(put(nullptr), S_OK);
    Ref<IOrvaPoints> zero;
    get(&zero);
    for (const OdGePoint3d& p : all(zero)) EXPECT_EQ(p, OdGePoint3d::kOrigin);
    EXPECT_EQ(thick(-1), E_INVALIDARG);
    EXPECT_EQ(thick(0), S_OK);
  }
}

// ---- region and shape

TEST_F(Wrappers, RegionMassPropertiesAreNotBuiltAndExplodeGivesItsBoundary) {
  OdDbLinePtr edges[4];
  OdRxObjectPtrArray curves;
  const OdGePoint3d c[4] = {{100, 100, 0}, {110, 100, 0}, {110, 105, 0}, {100, 105, 0}};
  // Each edge runs from its corner to the next, and the remainder takes edge 3 back to corner 0.
  // Without that the loop would stay open and enclose no region.
  for (int i = 0; i < 4; ++i) {
    edges[i] = OdDbLine::createObject();
    edges[i]->setStartPoint(c[i]);
    edges[i]->setEndPoint(c[(i + 1) % 4]);
    curves.append(OdRxObjectPtr(edges[i]));
  }
  OdRxObjectPtrArray regions;
  ASSERT_EQ(OdDbRegion::createFromCurves(curves, regions), eOk);
  ASSERT_EQ(regions.size(), 1u);
  OdDbRegionPtr region = OdDbRegion::cast(regions[0]);
  Ref<IOrvaRegion> w;
  w.p = wrap<IOrvaRegion>(region);
  double d = 0;
  Ref<IOrvaPoint> p;
  Ref<IOrvaPoints> ps;
  // The out pointer is valid in these calls, so the answer is E_NOTIMPL. With a null pointer the
  // same members answer E_POINTER.
  EXPECT_EQ(w->get_Area(&d), E_NOTIMPL);
  EXPECT_EQ(w->get_Perimeter(&d), E_NOTIMPL);
  EXPECT_EQ(w->get_Centroid(&p), E_NOTIMPL);
  EXPECT_EQ(w->get_PrincipalDirections(&ps), E_NOTIMPL);
  EXPECT_EQ(w->get_Area(nullptr), E_POINTER);
  EXPECT_EQ(w->get_RadiiOfGyration(nullptr), E_POINTER);
  EXPECT_EQ(w->Boolean(vovUnion, w), E_NOTIMPL);
  const int32_t before = modelSpaceCount();
  Var pieces;
  ASSERT_EQ(w->Explode(&pieces.v), S_OK);
  // Unlike the polyline and mesh, which give a selection set, a region returns its pieces as a
  // SAFEARRAY of IDispatch pointers inside a VARIANT.
  ASSERT_EQ(pieces.v.vt, VT_ARRAY | VT_DISPATCH);
  // The bounds start at values an array of four cannot have, so a failed bounds call would not
  // pass the checks below.
  LONG lo = 1, hi = 0;
  SafeArrayGetLBound(pieces.v.parray, 1, &lo);
  SafeArrayGetUBound(pieces.v.parray, 1, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi - lo + 1, 4);
  EXPECT_EQ(modelSpaceCount(), before + 4);
  EXPECT_FALSE(region->isErased());
  for (LONG i = lo; i <= hi; ++i) {
    IDispatch* item = nullptr;
    // SafeArrayGetElement adds a reference to an interface pointer it copies out. That one belongs
    // to this loop, hence the Release, while the array keeps its own.
    ASSERT_EQ(SafeArrayGetElement(pieces.v.parray, &i, &item), S_OK);
    ASSERT_NE(item, nullptr);
    Ref<IOrvaLine> line;
    EXPECT_EQ(item->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&line)), S_OK);
    item->Release();
  }
  EXPECT_EQ(w->Explode(nullptr), E_POINTER);
  // Made by the binding and never appended: no block to explode into.
  Ref<IOrvaRegion> unappended;
  unappended.p = loose<CAutoRegion, IOrvaRegion>();
  Var none;
  EXPECT_EQ(unappended->Explode(&none.v), E_INVALIDARG);
  // The refused call leaves the VARIANT empty, so the caller has nothing to free.
  EXPECT_EQ(none.v.vt, VT_EMPTY);
}

TEST_F(Wrappers, ShapeSizesAndTheDrawingsLayer) {
  {
    // The inner block closes the layer and its table before the shape is made. The new layer
    // becomes the drawing's current one, and the shape must take it when bound, although it is
    // never added to the drawing.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Symbols"));
    OdDbSymbolTablePtr layers = m_db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    m_db->setCLAYER(layers->add(layer));
  }
  Ref<IOrvaShape> w;
  w.p = loose<CAutoShape, IOrvaShape>();
  Ref<IOrvaEntity> e;
  w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e));
  Bstr layer;
  ASSERT_EQ(e->get_Layer(&layer), S_OK);
  EXPECT_EQ(layer.str(), u"Symbols");
  // As for text, a height of 0 is allowed but a scale factor of 0 is not. The factor of 2 is read
  // back at the end.
  const struct {
    HRESULT (STDMETHODCALLTYPE IOrvaShape::*put)(double);
    double value;
    HRESULT hr;
  } cases[] = {{&IOrvaShape::put_Height, 0, S_OK},       {&IOrvaShape::put_Height, -1, E_INVALIDARG},
               {&IOrvaShape::put_ScaleFactor, 0, E_INVALIDARG}, {&IOrvaShape::put_ScaleFactor, 2, S_OK},
               {&IOrvaShape::put_Thickness, -1, E_INVALIDARG}, {&IOrvaShape::put_Rotation, kNaN, E_INVALIDARG}};
  for (const auto& c : cases) EXPECT_EQ((w.p->*c.put)(c.value), c.hr) << c.value;
  EXPECT_EQ(w->put_Name(Bstr(u"DIAMOND")), S_OK);
  Bstr name;
  w->get_Name(&name);
  EXPECT_EQ(name.str(), u"DIAMOND");
  double f = 0;
  w->get_ScaleFactor(&f);
  EXPECT_EQ(f, 2.0);
}

// ---- tolerance

TEST_F(Wrappers, ToleranceOrientationHeightStyleAndText) {
  OdDbFcfPtr f = OdDbFcf::createObject();
  f->setLocation(OdGePoint3d(-500, 20, 0));
  Ref<IOrvaTolerance> w;
  w.p = wrap<IOrvaTolerance>(f);
  Ref<IOrvaVector> n, d;
  // The two vectors are put one at a time, and each put must keep the other vector. They are at
  // right angles, as (0, -1, 0) and (1, 0, 1) have a dot product of 0.
  n.p = vec(0, -1, 0);
  d.p = vec(1, 0, 1);
  ASSERT_EQ(w->put_Normal(n), S_OK);
  EXPECT_TRUE(f->direction().isEqualTo(OdGeVector3d(1, 0, 0)));
  ASSERT_EQ(w->put_DirectionVector(d), S_OK);
  EXPECT_TRUE(f->normal().isEqualTo(OdGeVector3d(0, -1, 0)));
  EXPECT_EQ(w->put_DirectionVector(nullptr), E_POINTER);
  // The refused null left the earlier direction, which the kit holds at unit length: (1, 0, 1) has
  // become about (0.707, 0, 0.707).
  EXPECT_TRUE(f->direction().isEqualTo(OdGeVector3d(1, 0, 1).normal()));
  ASSERT_EQ(w->put_TextHeight(0.25), S_OK);
  double h = 0;
  w->get_TextHeight(&h);
  EXPECT_EQ(h, 0.25);
  EXPECT_EQ(w->put_TextHeight(-1), E_INVALIDARG);
  // A tolerance with no dimension style reports an empty name with S_OK, not an error.
  Bstr none;
  ASSERT_EQ(w->get_StyleName(&none), S_OK);
  EXPECT_EQ(none.str(), u"");
  // Styles are dimension styles: a text style's name is no dimension style's.
  addTextStyle(u"Notes");
  EXPECT_EQ(w->put_StyleName(Bstr(u"Notes")), E_INVALIDARG);
  EXPECT_TRUE(f->dimensionStyle().isNull());
  ASSERT_EQ(w->put_StyleName(Bstr(u"Standard")), S_OK);
  Bstr style;
  w->get_StyleName(&style);
  EXPECT_EQ(style.str(), u"Standard");
  // The control codes and line separators must come back unchanged, so the wrapper may neither
  // interpret nor strip them.
  const std::u16string two = u"{\\Fgdt;j}%%v0.1%%vA^J{\\Fgdt;r}%%v0.05";
  ASSERT_EQ(w->put_TextString(Bstr(two)), S_OK);
  Bstr text;
  w->get_TextString(&text);
  EXPECT_EQ(text.str(), two);
}

// ---- external reference

class References : public Wrappers {
protected:
  // A block of that path (empty: an ordinary block) and a reference to it placed away from the origin.
  OdDbBlockReferencePtr reference(const char16_t* block, const char16_t* path, OdDbObjectId* blockId = nullptr) {
    OdDbObjectId id;
    {
      OdDbSymbolTablePtr blocks = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      // An existing block is used again and the path argument then has no effect. That lets a test
      // make a second reference to the same block by giving its name and an empty path.
      id = blocks->getAt(OdString(block));
      if (id.isNull()) {
        OdDbBlockTableRecordPtr r = OdDbBlockTableRecord::createObject();
        r->setName(OdString(block));
        r->setPathName(OdString(path));
        id = blocks->add(r);
      }
    }
    if (blockId) *blockId = id;
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(id);
    // The placement, the uneven scales and the rotation all differ from the defaults, so a change
    // to the path or name that reset any of them would be noticed.
    ref->setPosition(OdGePoint3d(1000, 2000, 30));
    ref->setScaleFactors(OdGeScale3d(1, 3, 4));
    ref->setRotation(0.5);
    return ref;
  }
};

TEST_F(References, FactoryGivesTheReferenceWrapperOnlyToExternalBlocks) {
  Ref<IOrvaExternalReference> x;
  x.p = wrap<IOrvaExternalReference>(reference(u"SITE", u"site.dwg"));
  ASSERT_NE(x.p, nullptr);
  OdDbObjectPtr plain = reference(u"DOOR", u"");
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(OdDbEntity::cast(plain));
  }
  // The factory is called directly because wrap expects the requested interface to be present and
  // would fail the test on the refusal that is wanted here.
  Ref<IDispatch> out;
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, plain, &out), S_OK);
  Ref<IOrvaExternalReference> not_;
  EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(IOrvaExternalReference), reinterpret_cast<void**>(&not_)), E_NOINTERFACE);
}

TEST_F(References, PathNameAndScaleFactors) {
  OdDbBlockReferencePtr ref = reference(u"SITE", u"site.dwg");
  Ref<IOrvaExternalReference> w;
  w.p = wrap<IOrvaExternalReference>(ref);
  ASSERT_EQ(w->put_Path(Bstr(u"/plans/site-b.dwg")), S_OK);
  Bstr path;
  ASSERT_EQ(w->get_Path(&path), S_OK);
  EXPECT_EQ(path.str(), u"/plans/site-b.dwg");
  // A new path changes the block alone; the reference keeps its position, rotation and scales.
  EXPECT_EQ(ref->position(), OdGePoint3d(1000, 2000, 30));
  EXPECT_EQ(ref->rotation(), 0.5);
  EXPECT_EQ(ref->scaleFactors(), OdGeScale3d(1, 3, 4));
  // An empty path would turn the reference into an ordinary block: refused.
  EXPECT_EQ(w->put_Path(Bstr(u"")), E_INVALIDARG);
  // The name is the block's: a second reference to the same drawing reads the new one.
  Ref<IOrvaExternalReference> second;
  // The block SITE exists already, so the empty path is ignored and this reference is external as
  // well.
  second.p = wrap<IOrvaExternalReference>(reference(u"SITE", u""));
  ASSERT_EQ(w->put_Name(Bstr(u"SITE-B")), S_OK);
  Bstr name;
  ASSERT_EQ(second->get_Name(&name), S_OK);
  EXPECT_EQ(name.str(), u"SITE-B");
  VARIANT_BOOL attributes = 1;
  ASSERT_EQ(w->get_HasAttributes(&attributes), S_OK);
  EXPECT_EQ(attributes, VARIANT_FALSE);
  // The rows build on each other, and after holds the full scales at that point. A refused value
  // changes nothing, and an accepted one changes its own axis only: (1, 3, 4) becomes (2, 3, 4)
  // and then (2, 0.5, 4). The scale must be above 0.
  const struct {
    HRESULT (STDMETHODCALLTYPE IOrvaExternalReference::*put)(double);
    double value;
    HRESULT hr;
    OdGeScale3d after;
  } scales[] = {{&IOrvaExternalReference::put_XScaleFactor, 0, E_INVALIDARG, {1, 3, 4}},
                {&IOrvaExternalReference::put_XScaleFactor, -1, E_INVALIDARG, {1, 3, 4}},
                {&IOrvaExternalReference::put_XScaleFactor, 2, S_OK, {2, 3, 4}},
                {&IOrvaExternalReference::put_ZScaleFactor, kNaN, E_INVALIDARG, {2, 3, 4}},
                {&IOrvaExternalReference::put_YScaleFactor, 0.5, S_OK, {2, 0.5, 4}}};
  for (const auto& c : scales) {
    EXPECT_EQ((w.p->*c.put)(c.value), c.hr) << c.value;
    EXPECT_EQ(ref->scaleFactors(), c.after) << c.value;
  }
  double y = 0;
  ASSERT_EQ(w->get_YScaleFactor(&y), S_OK);
  EXPECT_EQ(y, 0.5);
  // A null insertion point is accepted and means the origin, as with the viewport's centre.
  ASSERT_EQ(w->put_InsertionPoint(nullptr), S_OK);
  EXPECT_EQ(ref->position(), OdGePoint3d::kOrigin);
  // The insert's collection: a reference of an attached drawing carries no attributes.
  Ref<IOrvaAttributes> attrs;
  ASSERT_EQ(w->GetAttributes(&attrs), S_OK);
  int32_t n = -1;
  attrs->get_Count(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(w->GetAttributes(nullptr), E_POINTER);
  Ref<IOrvaVector> normal;
  ASSERT_EQ(w->get_Normal(&normal), S_OK);
  EXPECT_TRUE(at(normal).isEqualTo(OdGeVector3d::kZAxis));
}

// A nested reference's block keeps its own name when given it again; no other name with a "|" is taken.
TEST_F(References, ANestedReferenceMayKeepItsNameButTakesNoOtherWithABar) {
  Ref<IOrvaExternalReference> w;
  w.p = wrap<IOrvaExternalReference>(reference(u"x|site", u"site.dwg"));
  ASSERT_NE(w.p, nullptr);
  // All rows act on the same block in turn. The first and last put the same name, but by the last
  // the block is called SITE-C, so the old name is a new one with a bar and is refused.
  const struct {
    const char16_t* to;
    HRESULT want;
    const char16_t* after;
  } cases[] = {{u"x|site", S_OK, u"x|site"},
               {u"x|plot", E_INVALIDARG, u"x|site"},
               {u"SITE-C", S_OK, u"SITE-C"},
               {u"x|site", E_INVALIDARG, u"SITE-C"}};
  for (const auto& c : cases) {
    // Copies each char16_t to a char for the trace message, which works because the names here are
    // plain ASCII.
    SCOPED_TRACE(std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)));
    EXPECT_EQ(w->put_Name(Bstr(c.to)), c.want);
    Bstr name;
    ASSERT_EQ(w->get_Name(&name), S_OK);
    EXPECT_EQ(name.str(), c.after);
  }
}

TEST_F(References, PathOfAnOrdinaryBlockStaysEmpty) {
  Ref<IOrvaExternalReference> w;
  w.p = loose<CAutoExternalReference, IOrvaExternalReference>();
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(held(w));
  {
    // This second reference is made only to get the block into the drawing. The wrapper's own
    // reference is then pointed at the same block, which has no path.
    OdDbBlockReferencePtr other = reference(u"DOOR", u"");
    ref->setBlockTableRecord(other->blockTableRecord());
  }
  // On an ordinary block the put succeeds but stores nothing, so S_OK does not prove that the path
  // changed. Had it been stored, the block would have turned into an external one.
  EXPECT_EQ(w->put_Path(Bstr(u"door.dwg")), S_OK);
  Bstr path;
  ASSERT_EQ(w->get_Path(&path), S_OK);
  EXPECT_EQ(path.str(), u"");
}

}  // namespace
