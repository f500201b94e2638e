// The creating members of the containers that build through the new entity's wrapper: curves, texts,
// planar entities and the dimensions. Each binds a fresh wrapper, sets the geometry through the wrapper's
// own properties, appends the entity to the container's own block and hands the wrapper out.
#include <cmath>

#include "AutoDimension.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbDimension.h"
#include "DbPolygonMesh.h"
#include "DbSpline.h"
#include "EntityUtil.h"
#include "OdError.h"
#include "OvGe.h"

using namespace ORVA_AUTOMATION;

namespace {

// Wrapper-first creation: the setup's first failure ends the member, and nothing is appended then.
template <class W, class I, class Setup>
HRESULT wrapperFirst(CAutoEntities* container, I** pVal, Setup&& setup) {
  // Once past this test the result is nulled, so a setup or an append that fails leaves the caller
  // a null pointer and not a stale one.
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<W>* w = nullptr;
  if (FAILED(ATL::CComObject<W>::CreateInstance(&w))) return E_FAIL;
  // CreateInstance hands the object out with a reference count of zero. This reference keeps the
  // wrapper alive through Init and the puts; without it the first AddRef and Release pair on the
  // way would destroy it.
  w->AddRef();
  IDispatch* self = container->GetDispatch();
  // Init gets a null object here, where the members that build the kit entity first pass theirs.
  // The setup and AppendEntity both work on what the wrapper holds after this call, so it has to
  // come before them.
  HRESULT hr = w->Init(container->GetDocument(), self, OdDbObjectPtr());
  if (SUCCEEDED(hr)) hr = setup(w);
  // The append comes after the whole setup, so a refused value leaves the container as it was.
  // From here on nothing is taken back: if QueryInterface fails, its code is returned and the
  // entity stays.
  if (SUCCEEDED(hr)) hr = container->AppendEntity(w->entity());
  // QueryInterface adds the caller's own reference, which is why the wrapper outlives the Release
  // below on success. On failure that Release drops the last reference held here.
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(pVal));
  self->Release();
  w->Release();
  return hr;
}

// A collection of the points' coordinates (a null point reads as the origin); E_OUTOFMEMORY when it
// cannot be made.
HRESULT pointsOf(std::initializer_list<IOrvaPoint*> points, IOrvaPoints** out) {
  // The points keep their argument order, and equal ones are kept too, so the collection has as
  // many entries as the list. On success the caller owns the collection and must release it.
  OdGePoint3dArray list;
  for (IOrvaPoint* p : points) list.append(autoent::readPoint(p));
  return autoent::newPoints(list, out);
}

// Shared by Add3DFace and AddSolid. The four corners go to the wrapper as one Coordinates value,
// in argument order. A null fourth corner becomes the origin and not a repeat of the third, so a
// client that wants a triangle has to pass the third point twice.
template <class W>
HRESULT putCorners(W* w, IOrvaPoint* a, IOrvaPoint* b, IOrvaPoint* c, IOrvaPoint* d) {
  IOrvaPoints* points = nullptr;
  HRESULT hr = pointsOf({a, b, c, d}, &points);
  if (FAILED(hr)) return hr;
  hr = w->put_Coordinates(points);
  // The collection only carries the corners to the put, so it is released whether or not the put
  // took them.
  points->Release();
  return hr;
}

// The circle through three points (null reads as the origin): its centre, its radius and, about the
// world Z axis, the angles of the first and last point in the order that runs through the middle one.
struct ThreePointArc {
  OdGePoint3d center;
  // The angles are radians as atan2 gives them, from minus pi to pi. The end may therefore be
  // smaller than the start, which means that the arc runs through the zero angle.
  double radius = 0.0, start = 0.0, end = 0.0;
};
// The points (1,0), (0,1), (-1,0) give the centre (0,0), radius 1, start 0 and end pi. With (0,-1)
// in the middle they run clockwise and the normal points down, so the angles are swapped: start
// pi, end 0, which counterclockwise passes through (0,-1).
HRESULT arcThrough(IOrvaPoint* p1, IOrvaPoint* p2, IOrvaPoint* p3, ThreePointArc& out) {
  const OdGePoint3d a = autoent::readPoint(p1), b = autoent::readPoint(p2), c = autoent::readPoint(p3);
  return autoent::guarded([&]() -> HRESULT {
    const OvGeCircArc3d arc(a, b, c);
    out.center = arc.center();
    out.radius = arc.radius();
    // The angles are measured from the computed centre and not from the origin, and the z
    // coordinates play no part in them.
    out.start = std::atan2(a.y - out.center.y, a.x - out.center.x);
    out.end = std::atan2(c.y - out.center.y, c.x - out.center.x);
    // An arc is drawn counterclockwise from start to end. Without the swap, three points given
    // clockwise would yield the other part of the circle, the one that misses the middle point.
    if (arc.normal().z < 0.0) std::swap(out.start, out.end);
    return S_OK;
  });
}

// The unit direction from the first point to the second; none when a point is missing. Two equal points
// have no direction: E_INVALIDARG.
HRESULT unitDirection(IOrvaPoint* p1, IOrvaPoint* p2, IOrvaVector** out) {
  *out = nullptr;
  // Success with a null vector is a result of its own: the caller has to expect S_OK without a
  // direction.
  if (!p1 || !p2) return S_OK;
  const OdGeVector3d d = autoent::readPoint(p2) - autoent::readPoint(p1);
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The negated comparison also catches a length that is no number, and the second test an
  // overflow: points 1e200 apart differ, but their squared distance is infinite, and dividing by
  // that would give a zero vector. From (0,0,0) to (3,4,0) the length is 5 and the direction (0.6,
  // 0.8, 0).
  if (!(length > 0.0) || !std::isfinite(length)) return E_INVALIDARG;
  return autoent::newVector(d / length, out);
}

// Shared by AddInfiniteLine and AddRay. The direction is worked out first, so two equal points end
// the member before the wrapper is touched. With a point missing, the null direction is passed on,
// and the answer is whatever the two puts make of the nulls.
template <class W>
HRESULT putBaseAndDirection(W* w, IOrvaPoint* p1, IOrvaPoint* p2) {
  IOrvaVector* direction = nullptr;
  HRESULT hr = unitDirection(p1, p2, &direction);
  if (SUCCEEDED(hr)) hr = w->put_BasePoint(p1);
  if (SUCCEEDED(hr)) hr = w->put_DirectionVector(direction);
  if (direction) direction->Release();
  return hr;
}

// The dimension kit calls read their points into one buffer: a null point repeats the last one read.
class PointBuffer {
public:
  // The result refers to the one buffer and the next call overwrites it, so each value must be
  // used up before the next point is read. Two calls within one expression would both show the
  // later point.
  const OdGePoint3d& operator()(IOrvaPoint* p) {
    if (p) {
      p->get_x(&m_at.x);
      p->get_y(&m_at.y);
      p->get_z(&m_at.z);
    }
    return m_at;
  }

private:
  // Until a point has been read this is a default-constructed point, and that is what a null first
  // argument yields. The setups below declare a buffer of their own, so no point carries over from
  // one member call to another.
  OdGePoint3d m_at;
};

// K, the kit class to edit, is named by the caller; the other types are deduced. The callback
// returns nothing, so results of the kit setters it calls do not reach the client: a failure can
// come only from edit itself.
template <class K, class W, class F>
HRESULT onDimension(W* w, F&& f) {
  return autoent::edit<K>(w->object(), [&](K* k) -> HRESULT {
    f(k);
    return S_OK;
  });
}

}  // namespace

HRESULT CAutoEntities::Add3DFace(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaPoint* Point3, IOrvaPoint* Point4,
                                 IOrva3DFace** pVal) {
  return wrapperFirst<CAuto3DFace>(this, pVal, [&](CAuto3DFace* w) { return putCorners(w, Point1, Point2, Point3, Point4); });
}

// M by N vertices, as many as the points: sizes that do not fit the kit's 16 bits or do not count the points
// would make a mesh whose rows run past its vertices.
HRESULT CAutoEntities::Add3DMesh(int32_t M, int32_t N, IOrvaPoints* Vertices, IOrvaPolygonMesh** pVal) {
  return wrapperFirst<CAutoPolygonMesh>(this, pVal, [&](CAutoPolygonMesh* w) -> HRESULT {
    int32_t points = 0;
    // The order of the tests matters: Vertices is known to be non-null before its count is asked
    // for. A 3 by 4 mesh needs exactly 12 points; 11 or 13 are refused, and so is an empty
    // collection, since M and N are at least 1.
    if (M < 1 || N < 1 || M > 32767 || N > 32767 || !Vertices || FAILED(Vertices->get_Count(&points)) ||
        int64_t(M) * N != points)
      return E_INVALIDARG;
    // The vertices go in first and the sizes after them. A failure in either step ends the setup,
    // so a mesh with vertices but no sizes is never appended.
    HRESULT hr = w->put_Coordinates(Vertices);
    if (FAILED(hr)) return hr;
    return autoent::edit<OdDbPolygonMesh>(w->object(), [&](OdDbPolygonMesh* m) -> HRESULT {
      // The casts to 16 bits lose nothing, because both sizes were held to 1 through 32767 above.
      m->setMSize(OdInt16(M));
      m->setNSize(OdInt16(N));
      return S_OK;
    });
  });
}

// The collection is passed on unchecked. Whether null, empty or too few vertices are accepted is
// up to put_Coordinates, and its refusal comes back before anything is appended.
HRESULT CAutoEntities::Add3DPoly(IOrvaPoints* Vertices, IOrva3DPoly** pVal) {
  return wrapperFirst<CAuto3DPolyline>(this, pVal, [&](CAuto3DPolyline* w) { return w->put_Coordinates(Vertices); });
}

// Radius and angles are passed as given: nothing here swaps the angles or brings them into a
// range. AddArc3pt runs the same four puts with values it has computed.
HRESULT CAutoEntities::AddArc(IOrvaPoint* Center, double Radius, double StartAngle, double EndAngle, IOrvaArc** pVal) {
  return wrapperFirst<CAutoArc>(this, pVal, [&](CAutoArc* w) -> HRESULT {
    HRESULT hr = w->put_Center(Center);
    if (SUCCEEDED(hr)) hr = w->put_Radius(Radius);
    if (SUCCEEDED(hr)) hr = w->put_StartAngle(StartAngle);
    if (SUCCEEDED(hr)) hr = w->put_EndAngle(EndAngle);
    return hr;
  });
}

// The three points are solved before a wrapper exists, so points that give no circle cost nothing
// to undo. The setup captures the arc and the centre by reference, which works because
// wrapperFirst runs it before it returns.
HRESULT CAutoEntities::AddArc3pt(IOrvaPoint* BeginPoint, IOrvaPoint* MidPoint, IOrvaPoint* EndPoint, IOrvaArc** pVal) {
  if (!pVal) return E_POINTER;
  ThreePointArc arc;
  HRESULT hr = arcThrough(BeginPoint, MidPoint, EndPoint, arc);
  if (FAILED(hr)) return hr;
  IOrvaPoint* center = nullptr;
  if (FAILED(autoent::newPoint(arc.center, &center))) return E_FAIL;
  hr = wrapperFirst<CAutoArc>(this, pVal, [&](CAutoArc* w) -> HRESULT {
    HRESULT r = w->put_Center(center);
    if (SUCCEEDED(r)) r = w->put_Radius(arc.radius);
    if (SUCCEEDED(r)) r = w->put_StartAngle(arc.start);
    if (SUCCEEDED(r)) r = w->put_EndAngle(arc.end);
    return r;
  });
  // The centre object was made here just to feed put_Center, so it is released on success and on
  // failure alike.
  center->Release();
  return hr;
}

// Prompt, Tag and Value are three separate strings: Value goes to the text string, the other two
// to the properties of their names. The puts stop at the first refusal, so a bad height is
// reported before the strings are looked at.
HRESULT CAutoEntities::AddAttributeDef(double Height, AttributeMode Mode, BSTR Prompt, IOrvaPoint* InsertionPoint,
                                       BSTR Tag, BSTR Value, IOrvaAttributeDef** pVal) {
  return wrapperFirst<CAutoAttributeDef>(this, pVal, [&](CAutoAttributeDef* w) -> HRESULT {
    HRESULT hr = w->put_Height(Height);
    if (SUCCEEDED(hr)) hr = w->put_Mode(Mode);
    if (SUCCEEDED(hr)) hr = w->put_PromptString(Prompt);
    if (SUCCEEDED(hr)) hr = w->put_InsertionPoint(InsertionPoint);
    if (SUCCEEDED(hr)) hr = w->put_TagString(Tag);
    if (SUCCEEDED(hr)) hr = w->put_TextString(Value);
    return hr;
  });
}

HRESULT CAutoEntities::AddCircle(IOrvaPoint* Center, double Radius, IOrvaCircle** pVal) {
  return wrapperFirst<CAutoCircle>(this, pVal, [&](CAutoCircle* w) -> HRESULT {
    HRESULT hr = w->put_Center(Center);
    return SUCCEEDED(hr) ? w->put_Radius(Radius) : hr;
  });
}

// Only centre and radius are taken from the solved arc. The order of the points, which decides the
// angles in AddArc3pt, makes no difference here.
HRESULT CAutoEntities::AddCircle3pt(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaPoint* Point3, IOrvaCircle** pVal) {
  if (!pVal) return E_POINTER;
  ThreePointArc arc;
  HRESULT hr = arcThrough(Point1, Point2, Point3, arc);
  if (FAILED(hr)) return hr;
  IOrvaPoint* center = nullptr;
  if (FAILED(autoent::newPoint(arc.center, &center))) return E_FAIL;
  hr = wrapperFirst<CAutoCircle>(this, pVal, [&](CAutoCircle* w) -> HRESULT {
    HRESULT r = w->put_Center(center);
    return SUCCEEDED(r) ? w->put_Radius(arc.radius) : r;
  });
  center->Release();
  return hr;
}

// The second point gives a direction and is not stored: (1,1,0) and (4,5,0) become the base point
// (1,1,0) and the direction (0.6, 0.8, 0).
HRESULT CAutoEntities::AddInfiniteLine(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaInfiniteLine** pVal) {
  return wrapperFirst<CAutoInfLine>(this, pVal, [&](CAutoInfLine* w) { return putBaseAndDirection(w, Point1, Point2); });
}

HRESULT CAutoEntities::AddLightWeightPolyline(IOrvaPoints* Vertices, IOrvaLightWeightPolyline** pVal) {
  return wrapperFirst<CAutoLWPolyline>(this, pVal, [&](CAutoLWPolyline* w) { return w->put_Coordinates(Vertices); });
}

// The two ends are not compared here, unlike in AddRay and AddInfiniteLine, where equal points are
// refused for want of a direction.
HRESULT CAutoEntities::AddLine(IOrvaPoint* StartPoint, IOrvaPoint* EndPoint, IOrvaLine** pVal) {
  return wrapperFirst<CAutoLine>(this, pVal, [&](CAutoLine* w) -> HRESULT {
    HRESULT hr = w->put_StartPoint(StartPoint);
    return SUCCEEDED(hr) ? w->put_EndPoint(EndPoint) : hr;
  });
}

// AddLeader makes its annotation through this member, with a width of 0.0 and, for an empty vertex
// list, a null insertion point. A put that begins to refuse either of them would make those
// leaders fail as well.
HRESULT CAutoEntities::AddMText(IOrvaPoint* InsertionPoint, double Width, BSTR Text, IOrvaMText** pVal) {
  return wrapperFirst<CAutoMText>(this, pVal, [&](CAutoMText* w) -> HRESULT {
    HRESULT hr = w->put_InsertionPoint(InsertionPoint);
    if (SUCCEEDED(hr)) hr = w->put_Width(Width);
    if (SUCCEEDED(hr)) hr = w->put_TextString(Text);
    return hr;
  });
}

// Coordinates takes a collection, so the single point travels as a collection of one. A null point
// reads as the origin and gives a point entity there.
HRESULT CAutoEntities::AddPointEntity(IOrvaPoint* Point, IOrvaPointEntity** pVal) {
  return wrapperFirst<CAutoPointEnt>(this, pVal, [&](CAutoPointEnt* w) -> HRESULT {
    IOrvaPoints* points = nullptr;
    HRESULT hr = pointsOf({Point}, &points);
    if (FAILED(hr)) return hr;
    hr = w->put_Coordinates(points);
    points->Release();
    return hr;
  });
}

HRESULT CAutoEntities::AddPolyline(IOrvaPoints* Vertices, IOrvaPolyline** pVal) {
  return wrapperFirst<CAutoPolyline>(this, pVal, [&](CAutoPolyline* w) { return w->put_Coordinates(Vertices); });
}

// Not built: the vertices are set (their failure is the answer) and nothing is appended.
HRESULT CAutoEntities::AddPolyfaceMesh(IOrvaPoints* Vertices, VARIANT, IOrvaPolyfaceMesh** pVal) {
  if (!pVal) return E_POINTER;
  ATL::CComObject<CAutoPolyfaceMesh>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoPolyfaceMesh>::CreateInstance(&w))) return E_FAIL;
  w->AddRef();
  IDispatch* self = GetDispatch();
  HRESULT hr = w->Init(GetDocument(), self, OdDbObjectPtr());
  if (SUCCEEDED(hr)) hr = w->put_Coordinates(Vertices);
  self->Release();
  w->Release();
  return FAILED(hr) ? hr : E_NOTIMPL;
}

HRESULT CAutoEntities::AddRay(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaRay** pVal) {
  return wrapperFirst<CAutoRay>(this, pVal, [&](CAutoRay* w) { return putBaseAndDirection(w, Point1, Point2); });
}

// The height argument is the shape's width factor (ScaleFactor), which refuses 0 and below.
HRESULT CAutoEntities::AddShape(BSTR Name, IOrvaPoint* InsertionPoint, double Height, double Rotation, IOrvaShape** pVal) {
  return wrapperFirst<CAutoShape>(this, pVal, [&](CAutoShape* w) -> HRESULT {
    HRESULT hr = w->put_InsertionPoint(InsertionPoint);
    if (SUCCEEDED(hr)) hr = w->put_ScaleFactor(Height);
    if (SUCCEEDED(hr)) hr = w->put_Rotation(Rotation);
    if (SUCCEEDED(hr)) hr = w->put_Name(Name);
    return hr;
  });
}

HRESULT CAutoEntities::AddSolid(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaPoint* Point3, IOrvaPoint* Point4,
                                IOrvaSolid** pVal) {
  return wrapperFirst<CAutoSolid>(this, pVal, [&](CAutoSolid* w) { return putCorners(w, Point1, Point2, Point3, Point4); });
}

HRESULT CAutoEntities::AddSpline(IOrvaPoints* Points, IOrvaVector* StartTangent, IOrvaVector* EndTangent,
                                 IOrvaSpline** pVal) {
  return wrapperFirst<CAutoSpline>(this, pVal, [&](CAutoSpline* w) -> HRESULT {
    // A new spline has no fit data for the FitPoints put to move: the points become its fit data (cubic,
    // through them), and the puts follow on that.
    if (!Points) return E_POINTER;
    // The points are read whole before the spline is opened for editing, so a collection that
    // cannot be read leaves it untouched.
    OdGePoint3dArray fit;
    if (FAILED(autoent::readPoints(Points, fit))) return E_FAIL;
    HRESULT hr = autoent::edit<OdDbSpline>(w->object(), [&](OdDbSpline* s) -> HRESULT {
      // Degree 3 and a fit tolerance of 0.0. The two default vectors hold the place of the
      // tangents until the tangent puts below, which is why those must follow this call.
      return s->setFitData(fit, 3, 0.0, OdGeVector3d(), OdGeVector3d()) == eOk ? S_OK : E_INVALIDARG;
    });
    if (SUCCEEDED(hr)) hr = w->put_FitPoints(Points);
    if (SUCCEEDED(hr)) hr = w->put_StartTangent(StartTangent);
    if (SUCCEEDED(hr)) hr = w->put_EndTangent(EndTangent);
    return hr;
  });
}

HRESULT CAutoEntities::AddText(BSTR TextString, IOrvaPoint* InsertionPoint, double Height, IOrvaText** pVal) {
  return wrapperFirst<CAutoText>(this, pVal, [&](CAutoText* w) -> HRESULT {
    HRESULT hr = w->put_InsertionPoint(InsertionPoint);
    if (SUCCEEDED(hr)) hr = w->put_Height(Height);
    if (SUCCEEDED(hr)) hr = w->put_TextString(TextString);
    return hr;
  });
}

HRESULT CAutoEntities::AddTolerance(BSTR Text, IOrvaPoint* InsertionPoint, IOrvaVector* Direction, IOrvaTolerance** pVal) {
  return wrapperFirst<CAutoTolerance>(this, pVal, [&](CAutoTolerance* w) -> HRESULT {
    HRESULT hr = w->put_InsertionPoint(InsertionPoint);
    if (SUCCEEDED(hr)) hr = w->put_TextString(Text);
    if (SUCCEEDED(hr)) hr = w->put_DirectionVector(Direction);
    return hr;
  });
}

// Takes its corners as a ready collection, where AddSolid gathers four single points. The number
// of points is not checked here; that is left to put_Coordinates.
HRESULT CAutoEntities::AddTrace(IOrvaPoints* Points, IOrvaTrace** pVal) {
  return wrapperFirst<CAutoTrace>(this, pVal, [&](CAutoTrace* w) { return w->put_Coordinates(Points); });
}

// ---- the dimensions

HRESULT CAutoEntities::AddDim3PointAngular(IOrvaPoint* AngleVertex, IOrvaPoint* FirstEndPoint, IOrvaPoint* SecondEndPoint,
                                           IOrvaPoint* TextLocation, IOrvaDim3PointAngular** pVal) {
  // Here the text position is the last thing set and no arc point is given to the kit, in contrast
  // to AddDimAngular.
  return wrapperFirst<CAutoDim3PointAngular>(this, pVal, [&](CAutoDim3PointAngular* w) -> HRESULT {
    HRESULT hr = w->put_AngleVertex(AngleVertex);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine1EndPoint(FirstEndPoint);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine2EndPoint(SecondEndPoint);
    if (SUCCEEDED(hr)) hr = w->put_TextPosition(TextLocation);
    return hr;
  });
}

HRESULT CAutoEntities::AddDimAligned(IOrvaPoint* ExtPoint1, IOrvaPoint* ExtPoint2, IOrvaPoint* TextLocation,
                                     IOrvaDimAligned** pVal) {
  return wrapperFirst<CAutoDimAligned>(this, pVal, [&](CAutoDimAligned* w) -> HRESULT {
    HRESULT hr = w->put_ExtLine1Point(ExtPoint1);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine2Point(ExtPoint2);
    if (SUCCEEDED(hr)) hr = w->put_TextPosition(TextLocation);
    return hr;
  });
}

// Both extension lines end at the vertex; the arc passes through the text location.
HRESULT CAutoEntities::AddDimAngular(IOrvaPoint* AngleVertex, IOrvaPoint* FirstEndPoint, IOrvaPoint* SecondEndPoint,
                                     IOrvaPoint* TextLocation, IOrvaDimAngular** pVal) {
  return wrapperFirst<CAutoDimAngular>(this, pVal, [&](CAutoDimAngular* w) -> HRESULT {
    // With the vertex (0,0) and the end points (10,0) and (0,10), the first line runs from (10,0)
    // to (0,0) and the second from (0,10) to (0,0). The client's end points are thus the start
    // points of the lines.
    HRESULT hr = w->put_ExtLine1StartPoint(FirstEndPoint);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine1EndPoint(AngleVertex);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine2StartPoint(SecondEndPoint);
    if (SUCCEEDED(hr)) hr = w->put_ExtLine2EndPoint(AngleVertex);
    if (SUCCEEDED(hr)) hr = w->put_TextPosition(TextLocation);
    PointBuffer at;
    // The arc point is set on the kit dimension directly, after the text position has been
    // accepted. The buffer is read just once here, so a null text location leaves the arc point at
    // the buffer's default.
    if (SUCCEEDED(hr))
      hr = onDimension<OdDb2LineAngularDimension>(w, [&](OdDb2LineAngularDimension* d) { d->setArcPoint(at(TextLocation)); });
    return hr;
  });
}

HRESULT CAutoEntities::AddDimDiametric(IOrvaPoint* ChordPoint, IOrvaPoint* FarChordPoint, double LeaderLength,
                                       IOrvaDimDiametric** pVal) {
  return wrapperFirst<CAutoDimDiametric>(this, pVal, [&](CAutoDimDiametric* w) -> HRESULT {
    HRESULT hr = w->put_LeaderLength(LeaderLength);
    PointBuffer at;
    if (SUCCEEDED(hr))
      hr = onDimension<OdDbDiametricDimension>(w, [&](OdDbDiametricDimension* d) {
        // The chord point is read first, so a null far point falls on it. The other way round
        // there is no such help: a null chord point is the buffer's default point.
        d->setChordPoint(at(ChordPoint));
        d->setFarChordPoint(at(FarChordPoint));
      });
    return hr;
  });
}

// Only the automation True switches to the x axis; any other value keeps the wrapper's axis.
HRESULT CAutoEntities::AddDimOrdinate(IOrvaPoint* DefintionPoint, IOrvaPoint* LeaderEndPoint, VARIANT_BOOL UseXAxis,
                                      IOrvaDimOrdinate** pVal) {
  return wrapperFirst<CAutoDimOrdinate>(this, pVal, [&](CAutoDimOrdinate* w) -> HRESULT {
    PointBuffer at;
    return onDimension<OdDbOrdinateDimension>(w, [&](OdDbOrdinateDimension* d) {
      // The defining point is read first, so a null leader end point coincides with it.
      d->setDefiningPoint(at(DefintionPoint));
      d->setLeaderEndPoint(at(LeaderEndPoint));
      // VARIANT_TRUE is -1, so a client that passes a plain 1 does not get the x axis.
      if (UseXAxis == VARIANT_TRUE) d->useXAxis();
    });
  });
}

// The chord point first: a missing centre falls on it.
HRESULT CAutoEntities::AddDimRadial(IOrvaPoint* Center, IOrvaPoint* ChordPoint, double LeaderLength, IOrvaDimRadial** pVal) {
  return wrapperFirst<CAutoDimRadial>(this, pVal, [&](CAutoDimRadial* w) -> HRESULT {
    HRESULT hr = w->put_LeaderLength(LeaderLength);
    PointBuffer at;
    if (SUCCEEDED(hr))
      hr = onDimension<OdDbRadialDimension>(w, [&](OdDbRadialDimension* d) {
        d->setChordPoint(at(ChordPoint));
        d->setCenter(at(Center));
      });
    return hr;
  });
}

HRESULT CAutoEntities::AddDimRotated(IOrvaPoint* ExtPoint1, IOrvaPoint* ExtPoint2, IOrvaPoint* DimLineLocation,
                                     double Rotation, IOrvaDimRotated** pVal) {
  return wrapperFirst<CAutoDimRotated>(this, pVal, [&](CAutoDimRotated* w) -> HRESULT {
    PointBuffer at;
    return onDimension<OdDbRotatedDimension>(w, [&](OdDbRotatedDimension* d) {
      // The buffer makes the order count: with (0,0) and (10,0) given and no line location, the
      // dimension line point becomes (10,0), the last point read. Reordering these calls would
      // change what a null argument means.
      d->setXLine1Point(at(ExtPoint1));
      d->setXLine2Point(at(ExtPoint2));
      d->setDimLinePoint(at(DimLineLocation));
      d->setRotation(Rotation);
    });
  });
}
