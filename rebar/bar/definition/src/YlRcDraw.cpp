/*
 * Passes drawing primitives on to a host world or viewport draw or, when built with an array,
 * turns them into database entities added to that array. A primitive first asks geometry(): a
 * non-null result means forwarding, while null leads to the collecting branch, which also needs
 * the array. Traits follow the same switch through subEntityTraits(). When collecting they rest in
 * a YlRcDrawTraits until collect() stamps them on the finished entity, so they must be set before
 * the primitive they are meant for. The primitives return true on every path, so a shape that was
 * left out cannot be told from the result.
 */
#include "YlRcDraw.h"

#include <cmath>
#include <memory>

#include "ArcGeometry.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "OvEd.h"
#include "OvGe.h"

// ---- YlRcDrawTraits

OdRxClass* YlRcDrawTraits::g_pDesc = nullptr;
OdRxClass* YlRcDrawTraits::desc() { return g_pDesc; }
OdRxClass* YlRcDrawTraits::isA() const { return g_pDesc; }
OdRxObject* YlRcDrawTraits::queryX(const OdRxClass* protocolClass) const {
  return ::odQueryXImpl<YlRcDrawTraits, OdGiSubEntityTraits>(this, protocolClass);
}
// Creating an object through the class descriptor yields a null pointer.
OdRxObjectPtr YlRcDrawTraits::pseudoConstructor() { return OdRxObjectPtr(); }

void YlRcDrawTraits::rxInit() { rxInit(nullptr); }

// The name-change callback has no use for a class that is never saved.
void YlRcDrawTraits::rxInit(AppNameChangeFuncPtr) {
  // A second registration throws instead of replacing the descriptor. The base class must be
  // registered first because its descriptor becomes the parent of this one.
  if (g_pDesc) throw OdError(eExtendedError);
  if (!OdGiSubEntityTraits::desc()) throw OdError(eNotInitializedYet);
  g_pDesc = ::newOdRxClass(OdString(u"YlRcDrawTraits"), OdGiSubEntityTraits::desc(), &pseudoConstructor);
}

void YlRcDrawTraits::rxUninit() {
  if (!g_pDesc) throw OdError(eNotInitializedYet);
  ::deleteOdRxClass(g_pDesc);
  // Back to null, so that rxInit can register the class again and a second rxUninit throws.
  g_pDesc = nullptr;
}

// Starts as ByLayer, so an entity collected before any colour is set takes the colour of its
// layer.
YlRcDrawTraits::YlRcDrawTraits() { m_color.setColorIndex(OdCmEntityColor::kACIbyLayer); }
YlRcDrawTraits::~YlRcDrawTraits() = default;

// Colour indexes run from 0 to 256 (ByLayer), so the signed 16-bit type holds them all.
void YlRcDrawTraits::setColor(OdUInt16 color) { m_color.setColorIndex(static_cast<OdInt16>(color)); }
void YlRcDrawTraits::setTrueColor(const OdCmEntityColor& color) { m_color = color; }
void YlRcDrawTraits::setLayer(OdDbStub* layerId) { m_layer = layerId; }
void YlRcDrawTraits::setLineType(OdDbStub* lineTypeId) { m_lineType = lineTypeId; }
// Markers serve selection in a host draw; a collected entity has no place for one.
void YlRcDrawTraits::setSelectionMarker(OdGsMarker) {}
// Not handed on by applyTo: the fill type instead decides which kind of entity circle() and
// polygon() build.
void YlRcDrawTraits::setFillType(OdGiFillType fillType) { m_fillType = fillType; }
void YlRcDrawTraits::setLineWeight(OdDb::LineWeight lineWeight) { m_lineWeight = lineWeight; }
void YlRcDrawTraits::setLineTypeScale(double lineTypeScale) { m_lineTypeScale = lineTypeScale; }
void YlRcDrawTraits::setThickness(double thickness) { m_thickness = thickness; }
// Plot style, material, mapper and transparency are dropped. Their getters therefore do not
// reflect what was set, and collected entities are not given these values.
void YlRcDrawTraits::setPlotStyleName(OdDb::PlotStyleNameType, OdDbStub*) {}
void YlRcDrawTraits::setMaterial(OdDbStub*) {}
void YlRcDrawTraits::setMapper(const OdGiMapper*) {}
void YlRcDrawTraits::setTransparency(const OdCmTransparency&) {}

OdUInt16 YlRcDrawTraits::color() const { return static_cast<OdUInt16>(m_color.colorIndex()); }
OdCmEntityColor YlRcDrawTraits::trueColor() const { return m_color; }
OdDbStub* YlRcDrawTraits::layer() const { return m_layer; }
OdDbStub* YlRcDrawTraits::lineType() const { return m_lineType; }
OdGiFillType YlRcDrawTraits::fillType() const { return m_fillType; }
OdDb::LineWeight YlRcDrawTraits::lineWeight() const { return m_lineWeight; }
double YlRcDrawTraits::lineTypeScale() const { return m_lineTypeScale; }
double YlRcDrawTraits::thickness() const { return m_thickness; }
OdDb::PlotStyleNameType YlRcDrawTraits::plotStyleNameType() const { return OdDb::kPlotStyleNameById; }
OdDbStub* YlRcDrawTraits::plotStyleNameId() const { return nullptr; }
OdDbStub* YlRcDrawTraits::material() const { return nullptr; }
const OdGiMapper* YlRcDrawTraits::mapper() const { return nullptr; }
OdCmTransparency YlRcDrawTraits::transparency() const { return OdGiSubEntityTraits::transparency(); }

void YlRcDrawTraits::applyTo(OdDbEntity* entity) const {
  entity->setColorIndex(static_cast<OdUInt16>(m_color.colorIndex()));
  // A new entity has no layer and no line type: a null id leaves it so.
  if (m_layer) entity->setLayer(OdDbObjectId(m_layer), true);
  if (m_lineType) entity->setLinetype(OdDbObjectId(m_lineType));
  entity->setLinetypeScale(m_lineTypeScale);
  entity->setLineWeight(m_lineWeight);
}

// ---- YlRcDraw

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Below this a polyline segment's bulge is drawn straight.
constexpr double kStraightBulge = 1e-8;

// The normal itself, or the Z axis for none.
OdGeVector3d planeNormal(const OdGeVector3d* normal) {
  // A zero vector has no direction to build a plane from, so it counts as no normal. The result is
  // not scaled to unit length.
  return normal && !normal->isZeroLength() ? *normal : OdGeVector3d::kZAxis;
}

// The kit arc through three points; false when the host finds it degenerate (or it cannot be built).
bool arcThroughPoints(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                      OdGeCircArc3d& arc) {
  // Points that give no circle can show up in two ways: set() throws, or the host judges the
  // finished arc degenerate. Both end as false, and arc must not be used then, since it may
  // already have been changed.
  try {
    arc.set(first, second, third);
  } catch (const OdError&) {
    return false;
  }
  // The host's counterpart of the arc is a separate object owned here and freed on return.
  std::unique_ptr<OvGeEntity3d> host(AsOvGe::entity3d(&arc));
  OdGe::EntityId degenerateType;
  // The downcast holds because the counterpart was made from a circular arc.
  return !static_cast<const OvGeCircArc3d*>(host.get())->isDegenerate(degenerateType, OvGeContext::gTol);
}

// Vertices startVertex .. startVertex + numSegs (all for 0 and 0) of an open polyline: false when they do
// not fit or make no segment.
bool selectRange(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs, OdUInt32& first,
                 OdUInt32& last) {
  if (!polyline) return false;
  const OdUInt32 count = polyline->numVerts();
  // Added in 64 bits because 4294967295 + 1 would wrap to 0 and pass. With 5 vertices, start 2 and
  // 2 segments end at vertex 4 and fit, while 3 segments would need vertex 5. An empty polyline
  // fails here too, so count - 1 below cannot wrap.
  if (static_cast<uint64_t>(startVertex) + numSegs >= count) return false;
  if (startVertex == 0 && numSegs == 0) {
    first = 0;
    last = count - 1;
    return true;
  }
  // No segments from a later vertex is an empty request; zero means the whole polyline just
  // together with start vertex 0.
  if (numSegs == 0) return false;
  first = startVertex;
  last = startVertex + numSegs;
  return true;
}

// A copy of the polyline holding only vertices first .. last.
OdDbPolylinePtr trimmedCopy(const OdDbPolyline* polyline, OdUInt32 first, OdUInt32 last) {
  OdDbPolylinePtr copy = OdDbPolyline::createObject();
  copy->copyFrom(polyline);
  // Each removal shifts the rest down, so index 0 is removed again and again. For 6 vertices and
  // the range 2 to 4, two removals here leave four, and the loop below drops one from the end,
  // leaving the former 2, 3 and 4.
  for (OdUInt32 i = 0; i < first; ++i) copy->removeVertexAt(0);
  while (copy->numVerts() > last - first + 1) copy->removeVertexAt(copy->numVerts() - 1);
  return copy;
}

// A new polyline of vertices first .. last (points, bulges, widths) with only the source's normal and
// elevation.
OdDbPolylinePtr rebuiltRange(const OdDbPolyline* polyline, OdUInt32 first, OdUInt32 last) {
  // A new polyline is open, and the source's closed flag is not carried over.
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  for (OdUInt32 i = first; i <= last; ++i) {
    OdGePoint2d p;
    double startWidth = 0.0, endWidth = 0.0;
    polyline->getPointAt(i, p);
    polyline->getWidthsAt(i, startWidth, endWidth);
    pl->addVertexAt(i - first, p, polyline->getBulgeAt(i), startWidth, endWidth);
  }
  // The copied points are 2D coordinates in the source's own plane; without its normal and
  // elevation they would land elsewhere in space.
  pl->setNormal(polyline->normal());
  pl->setElevation(polyline->elevation());
  return pl;
}

}  // namespace

// The array stays the caller's and must outlive this object. It may be null, in which case the
// primitives add nothing.
YlRcDraw::YlRcDraw(OdArray<OdRxObjectPtr>* entities) : m_entities(entities), m_mode(kCollect), m_saveAsFlag(false) {}
YlRcDraw::YlRcDraw(OdGiViewportDraw* viewportDraw)
    : m_viewportDraw(viewportDraw), m_mode(kViewportDraw), m_saveAsFlag(false) {}
// The flag is set for world draws alone and makes drawPolylineRange break a polyline into separate
// lines and arcs.
YlRcDraw::YlRcDraw(OdGiWorldDraw* worldDraw) : m_worldDraw(worldDraw), m_mode(kWorldDraw), m_saveAsFlag(true) {}
YlRcDraw::~YlRcDraw() = default;

// Null stands for two cases: collecting, or a drawing mode whose context is null. Callers test
// m_mode after a null to tell them apart, so a drawing mode without a context draws nothing.
OdGiGeometry* YlRcDraw::geometry() const {
  if (m_mode == kWorldDraw && m_worldDraw) return &m_worldDraw->geometry();
  if (m_mode == kViewportDraw && m_viewportDraw) return &m_viewportDraw->geometry();
  return nullptr;
}

OdGiRegenType YlRcDraw::regenType() const {
  // Collecting presents itself as an explode, since it too asks for entities instead of a picture.
  if (m_mode == kCollect) return kOdGiForExplode;
  if (m_mode == kWorldDraw) return m_worldDraw ? m_worldDraw->regenType() : eOdGiRegenTypeInvalid;
  return m_viewportDraw ? m_viewportDraw->regenType() : eOdGiRegenTypeInvalid;
}

// Outside a viewport draw both camera points are the origin, so target minus location is a zero
// vector that must not be normalised. A viewport mode without its context leaves the argument
// unchanged.
void YlRcDraw::getCameraLocation(OdGePoint3d& location) const {
  if (m_mode != kViewportDraw)
    location = OdGePoint3d::kOrigin;
  else if (m_viewportDraw)
    location = m_viewportDraw->viewport().getCameraLocation();
}

void YlRcDraw::getCameraTarget(OdGePoint3d& target) const {
  if (m_mode != kViewportDraw)
    target = OdGePoint3d::kOrigin;
  else if (m_viewportDraw)
    target = m_viewportDraw->viewport().getCameraTarget();
}

OdGiSubEntityTraits& YlRcDraw::subEntityTraits() const {
  if (m_mode == kWorldDraw && m_worldDraw) return m_worldDraw->subEntityTraits();
  if (m_mode == kViewportDraw && m_viewportDraw) return m_viewportDraw->subEntityTraits();
  // The fallback keeps the returned reference valid even for a drawing mode without a context.
  return m_traits;
}

bool YlRcDraw::isDragging() const {
  // Collecting reports no drag even while the host is dragging something.
  if (m_mode == kCollect || !geometry()) return false;
  return ovedIsDragging() != 0;
}

void YlRcDraw::setSelectionMarker(OdGsMarker marker) { subEntityTraits().setSelectionMarker(marker); }

// Callers check m_entities beforehand. Traits are copied at this moment, so later changes do not
// reach the entity. The new smart pointer adds a reference, which keeps the entity alive after the
// caller's local pointer is gone.
void YlRcDraw::collect(OdDbEntity* entity) {
  m_traits.applyTo(entity);
  m_entities->append(OdRxObjectPtr(entity));
}

bool YlRcDraw::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  if (OdGiGeometry* geo = geometry()) {
    if (subEntityTraits().fillType() != kOdGiFillAlways) {
      geo->circle(center, radius, normal);
      return true;
    }
    // A filled circle as a polygon of its samples, in the plane of its normal.
    OdGePoint3dArray points;
    try {
      // The allowed deviation grows with the radius, so circles of any size get a similar number
      // of sides. A chord's sagitta r(1 - cos(a/2)) falls to r/500 at about 50 sides.
      OdGeCircArc3d(center, planeNormal(&normal), radius).appendSamplePoints(0.0, kTwoPi, radius / 500.0, points);
    } catch (const OdError&) {
      return true;
    }
    // Must come before points[0] is read; the first point is then repeated to close the outline.
    if (points.isEmpty()) return true;
    points.append(points[0]);
    geo->polygon(static_cast<OdInt32>(points.size()), points.getPtr());
    return true;
  }
  if (m_mode != kCollect || !m_entities) return true;
  try {
    if (m_traits.fillType() == kOdGiFillNever) {
      OdDbCirclePtr c = OdDbCircle::createObject();
      c->setCenter(center);
      c->setNormal(normal);
      c->setRadius(radius);
      collect(c.get());
      return true;
    }
    // A filled disc: two half-circle arcs of centre-line radius r/2 and width r, at the centre's elevation.
    const OdGeVector3d n = planeNormal(&normal);
    // In plane coordinates x and y place the vertices, and z is the distance of the plane from the
    // origin, used as elevation.
    const OdGePoint3d c = OdGeMatrix3d::worldToPlane(n) * center;
    OdDbPolylinePtr disc = OdDbPolyline::createObject();
    disc->setNormal(n);
    // For radius 10 about the origin the vertices lie at x = 5 and x = -5. Bulge 1 makes each
    // segment a half circle, and width 10 about a centre line of radius 5 covers everything from 0
    // to 10, leaving no hole. The second half exists because the polyline is closed.
    disc->addVertexAt(0, OdGePoint2d(c.x + radius / 2, c.y), 1.0, radius, radius);
    disc->addVertexAt(1, OdGePoint2d(c.x - radius / 2, c.y), 1.0, radius, radius);
    disc->setClosed(true);
    disc->setElevation(c.z);
    collect(disc.get());
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::circle(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint) {
  if (OdGiGeometry* geo = geometry()) {
    geo->circle(firstPoint, secondPoint, thirdPoint);
    return true;
  }
  OdGeCircArc3d arc;
  // The arc is computed last, and just when there is an array to fill. Points that give no circle
  // add nothing.
  if (m_mode != kCollect || !m_entities || !arcThroughPoints(firstPoint, secondPoint, thirdPoint, arc)) return true;
  try {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(arc.center());
    c->setNormal(arc.normal());
    c->setRadius(arc.radius());
    collect(c.get());
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                           const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) {
  if (OdGiGeometry* geo = geometry()) {
    geo->circularArc(center, radius, normal, startVector, sweepAngle, arcType);
    return true;
  }
  if (m_mode != kCollect || !m_entities) return true;
  // The arc the drawing modes draw: from the start vector about the normal, whatever the normal.
  try {
    OdDbArcPtr a = OdDbArc::createObject();
    // Angles count from startVector, so the arc runs from 0 to the sweep. With start vector X,
    // normal -Z and a sweep of a quarter turn it ends at -Y.
    const OdGeCircArc3d geArc(center, normal, startVector, radius, 0.0, sweepAngle);
    if (a->setFromOdGeCurve(geArc) != eOk) return true;
    collect(a.get());
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                           const OdGePoint3d& thirdPoint, OdGiArcType arcType) {
  OdGeCircArc3d geArc;
  if (OdGiGeometry* geo = geometry()) {
    // An arc out of the XY plane (a hook seen in 3D) goes by its centre and normal: outside readers of the
    // proxy graphics take a three-point arc in plan, where its ends may fall on one point.
    if (arcThroughPoints(firstPoint, secondPoint, thirdPoint, geArc) &&
        !geArc.normal().isParallelTo(OdGeVector3d::kZAxis)) {
      // The start vector leads from the centre to the first point, so the sweep begins there.
      // Normals along +Z and -Z both count as parallel, and those arcs, like degenerate triples,
      // go out as three points below.
      geo->circularArc(geArc.center(), geArc.radius(), geArc.normal(), firstPoint - geArc.center(),
                       geArc.endAng() - geArc.startAng(), arcType);
      return true;
    }
    geo->circularArc(firstPoint, secondPoint, thirdPoint, arcType);
    return true;
  }
  if (m_mode != kCollect || !m_entities || !arcThroughPoints(firstPoint, secondPoint, thirdPoint, geArc)) return true;
  try {
    OdDbArcPtr a = OdDbArc::createObject();
    if (a->setFromOdGeCurve(geArc) != eOk) return true;
    collect(a.get());
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                        OdGsMarker) {
  if (OdGiGeometry* geo = geometry()) {
    geo->polyline(numVertices, vertexList, nullptr, -1);
    return true;
  }
  // A polyline needs at least one segment, so fewer than two vertices add nothing.
  if (m_mode != kCollect || !m_entities || !vertexList || numVertices < 2) return true;
  try {
    const OdGeVector3d n = planeNormal(normal);
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(n);
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    // Declared outside the loop because the last projected point supplies the elevation. The
    // vertices are expected to share one plane perpendicular to the normal; any other distance
    // from it is lost.
    OdGePoint3d p;
    for (OdInt32 i = 0; i < numVertices; ++i) {
      p = toPlane * vertexList[i];
      pl->addVertexAt(static_cast<unsigned>(i), OdGePoint2d(p.x, p.y));
    }
    pl->setNormal(n);
    pl->setElevation(p.z);
    collect(pl.get());
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  if (OdGiGeometry* geo = geometry()) {
    geo->polygon(numVertices, vertexList);
    return true;
  }
  if (m_mode != kCollect || !m_entities || !vertexList || numVertices < 2) return true;
  try {
    if (numVertices == 2) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(vertexList[0]);
      line->setEndPoint(vertexList[1]);
      collect(line.get());
    } else if (m_traits.fillType() == kOdGiFillAlways) {
      // A solid entity has four corners, so a filled outline with more vertices adds nothing to
      // the array.
      if (numVertices > 4) return true;
      OdDbSolidPtr solid = OdDbSolid::createObject();
      for (int i = 0; i < 3; ++i) solid->setPointAt(i, vertexList[i]);
      solid->setPointAt(3, vertexList[numVertices == 4 ? 3 : 0]);
      collect(solid.get());
    } else {
      OdDbPolylinePtr pl = OdDbPolyline::createObject();
      for (OdInt32 i = 0; i < numVertices; ++i)
        pl->addVertexAt(static_cast<unsigned>(i), OdGePoint2d(vertexList[i].x, vertexList[i].y));
      pl->setClosed(true);
      // The outline lies parallel to the XY plane at the height of its first vertex; the z of the
      // others is not used.
      pl->setElevation(vertexList[0].z);
      collect(pl.get());
    }
  } catch (const OdError&) {
  }
  return true;
}

bool YlRcDraw::mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData* edgeData,
                    const OdGiFaceData* faceData, const OdGiVertexData* vertexData) {
  // Meshes have no collected form: without a host geometry the call does nothing.
  if (OdGiGeometry* geo = geometry()) geo->mesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
  return true;
}

bool YlRcDraw::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    const OdString& msg, OdInt32 length, bool raw, const OdGiTextStyle* textStyle,
                    const OdDbObjectId& textStyleId) {
  if (OdGiGeometry* geo = geometry()) {
    geo->text(position, normal, direction, msg.c_str(), length, raw, textStyle);
    return true;
  }
  // A negative length means the whole string. Text with an explicit length, zero included, is not
  // collected.
  if (m_mode != kCollect || !m_entities || msg.isEmpty() || length >= 0) return true;
  try {
    OdDbTextPtr t = OdDbText::createObject();
    t->setPosition(position);
    t->setTextString(msg);
    if (textStyle) t->setHeight(textStyle->textSize());
    // The angle is measured about the normal from the vector perpVector gives for it, so a
    // direction equal to that vector means rotation 0.
    t->setRotation(normal.perpVector().angleTo(direction, normal));
    if (!textStyleId.isNull()) t->setTextStyle(textStyleId);
    if (textStyle) t->setWidthFactor(textStyle->xScale());
    t->setNormal(normal);
    collect(t.get());
  } catch (const OdError&) {
  }
  return true;
}

// When collecting, the drawable itself is added, not a copy, and no traits are applied to it. The
// array then shares its ownership, so it must be an object whose life is governed by its reference
// count.
bool YlRcDraw::draw(const OdGiDrawable* drawable) {
  if (OdGiGeometry* geo = geometry()) {
    geo->draw(drawable);
    return true;
  }
  if (m_mode == kCollect && m_entities && drawable)
    m_entities->append(OdRxObjectPtr(const_cast<OdGiDrawable*>(drawable)));
  return true;
}

void YlRcDraw::drawPolylineRange(const OdDbPolyline* polyline, OdUInt32 first, OdUInt32 last) {
  OdGiGeometry* geo = geometry();
  if (!geo) return;
  if (m_mode == kViewportDraw || !m_saveAsFlag) {
    OdDbPolylinePtr copy = trimmedCopy(polyline, first, last);
    copy->setPropertiesFrom(polyline);
    geo->draw(copy.get());
    return;
  }
  // Save-as: only lines and arcs, the polyline taken in the XY plane at elevation 0.
  for (OdUInt32 i = first; i < last; ++i) {
    OdGePoint2d a, b;
    polyline->getPointAt(i, a);
    polyline->getPointAt(i + 1, b);
    const OdGePoint3d points[2] = {OdGePoint3d(a.x, a.y, 0.0), OdGePoint3d(b.x, b.y, 0.0)};
    // The bulge stored at a vertex belongs to the segment that leaves it, so the bulge of the
    // range's last vertex is not read.
    const double bulge = polyline->getBulgeAt(i);
    // The sagitta is the bulge times half the chord: at this limit a segment 1000 long strays from
    // its chord by 0.000005.
    if (std::fabs(bulge) < kStraightBulge) {
      geo->polyline(2, points, nullptr, -1);
      continue;
    }
    OdGeCircArc3d arc;
    OdGePoint3d middle;
    // A segment whose arc cannot be built is skipped and the rest are still drawn.
    if (ArcFromBulge(points[0], points[1], bulge, arc) != eOk) continue;
    try {
      GetCurveMidPoint(arc, middle);
    } catch (const OdError&) {
      continue;
    }
    // The middle point carries the side and size of the bulge; the two ends alone would not fix
    // the arc.
    geo->circularArc(points[0], middle, points[1], kOdGiArcSimple);
  }
}

// When collecting, the part is a trimmed copy that keeps the source's other properties, except
// those collect() overwrites. With a null layer trait, for example, it stays on the source's
// layer.
bool YlRcDraw::plineSaveAs(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs) {
  return polylinePart(polyline, startVertex, numSegs, false);
}

// When collecting, the part is built anew, so properties such as layer come from the current
// traits and not from the source. In the drawing modes this gives the same result as plineSaveAs.
bool YlRcDraw::plineGSMarker(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs) {
  return polylinePart(polyline, startVertex, numSegs, true);
}

bool YlRcDraw::polylinePart(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs, bool rebuild) {
  OdUInt32 first = 0, last = 0;
  // A null polyline or a range that does not fit draws nothing and still returns true.
  if (!selectRange(polyline, startVertex, numSegs, first, last)) return true;
  try {
    if (m_mode != kCollect) {
      drawPolylineRange(polyline, first, last);
    } else if (m_entities) {
      OdDbPolylinePtr part = rebuild ? rebuiltRange(polyline, first, last) : trimmedCopy(polyline, first, last);
      if (part->numVerts() > 0) collect(part.get());
    }
  } catch (const OdError&) {
  }
  return true;
}
