/*
 * Draws temporary bar shapes while the user is placing them: a half circle with two legs, a
 * rhomboid, a trapezoid and a pair of polylines. Setters move the shape to follow the input, and
 * the next redraw picks up the changed fields. World drawing returns false in all four classes,
 * which makes the graphics system call subViewportDraw for each viewport. For the rhomboid and
 * trapezoid, getOutline supplies the same five points to drawing and to other callers.
 */
#include "YlQbBarPreviews.h"

#include "ArcGeometry.h"
#include "BarVectors.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "GiGeometry.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OvEd.h"

ODRX_DXF_DEFINE_MEMBERS(YlQbBarHalfCircle, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBBARHALFCIRCLE",
                        u"YlQbBarHalfCircle | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlQbBarRhomboid, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBBARRHOMBOID",
                        u"YlQbBarRhomboid | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlQbBarTrapezoid, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBBARTRAPEZOID",
                        u"YlQbBarTrapezoid | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlQbBarPolyline, OdDbEntity, DBOBJECT_CONSTR, 31, 0, 0, u"YLQBBARPOLYLINE",
                        u"YlQbBarPolyline | Description: MOBREL+ RC")

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A lightweight polyline handed whole to the geometry's polyline primitive.
class PolylineAdaptor : public OdGiPolyline {
public:
  explicit PolylineAdaptor(const OdDbPolyline& polyline) : m_polyline(polyline) {}
  // Lives on the stack for one call.
  void addRef() override {}
  // The adaptor is a stack object, so dropping a reference must not delete it.
  void release() override {}
  unsigned int numVerts() const override { return m_polyline.numVerts(); }
  bool isClosed() const override { return m_polyline.isClosed(); }
  OdGeVector3d normal() const override { return m_polyline.normal(); }
  double thickness() const override { return m_polyline.thickness(); }
  double elevation() const override { return m_polyline.elevation(); }
  double getConstantWidth() const override { return m_polyline.getConstantWidth(); }
  bool hasWidth() const override { return m_polyline.hasWidth(); }
  bool isOnlyLines() const override { return m_polyline.isOnlyLines(); }
  void getPointAt(unsigned int index, OdGePoint2d& point) const override { m_polyline.getPointAt(index, point); }
  double getBulgeAt(unsigned int index) const override { return m_polyline.getBulgeAt(index); }
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const override {
    m_polyline.getWidthsAt(index, startWidth, endWidth);
  }
  SegType segType(unsigned int index) const override { return SegType(m_polyline.segType(index)); }
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const override { m_polyline.getLineSegAt(index, line); }
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const override { m_polyline.getArcSegAt(index, arc); }

private:
  // A reference, not a copy: the polyline has to outlive the adaptor.
  const OdDbPolyline& m_polyline;
};

void drawWhole(OdGiViewportDraw* draw, const OdDbPolyline* polyline) {
  if (!polyline) return;
  PolylineAdaptor adaptor(*polyline);
  // A segment count of 0 asks for the whole polyline, arcs and widths included.
  draw->geometry().pline(adaptor, 0, 0);
}

// Point lists go to the geometry with the entity's normal and no selection marker.
void drawPolyline(OdGiViewportDraw* draw, OdInt32 count, const OdGePoint3d* points, const OdGeVector3d& normal) {
  draw->geometry().polyline(count, points, &normal, -1);
}

}  // namespace

// ---- half circle

YlQbBarHalfCircle::YlQbBarHalfCircle() = default;

YlQbBarHalfCircle::YlQbBarHalfCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                     const OdGeVector3d& refVec, double startAngle, double endAngle)
    : m_center(center), m_normal(normal), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle),
      m_refVec(refVec) {
  // Both angles are handed over by reference, so the stored values may differ from the arguments.
  AlignArcAngles(m_startAngle, m_endAngle);
}

YlQbBarHalfCircle::~YlQbBarHalfCircle() = default;

// Sets the free ends of the two legs; the other ends are taken from the arc when drawing.
void YlQbBarHalfCircle::setPoints(const OdGePoint3d& point1, const OdGePoint3d& point2) {
  assertWriteEnabled();
  m_point1 = point1;
  m_point2 = point2;
}

bool YlQbBarHalfCircle::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlQbBarHalfCircle::subViewportDraw(OdGiViewportDraw* draw) const {
  OdGeVector3d start = m_refVec;
  // A zero-length normal gives no axis to turn about, so the reference vector is then used
  // unturned.
  if (!m_normal.isZeroLength()) start.rotateBy(m_startAngle, m_normal);
  double sweep = m_endAngle - m_startAngle;
  // One full turn is taken off an excess sweep: angles 1 and 8 give 7, which is drawn as about
  // 0.717.
  if (sweep >= kTwoPi) sweep -= kTwoPi;
  draw->geometry().circularArc(m_center, m_arc.radius(), m_normal, start, sweep, kOdGiArcSimple);
  // The legs run to the ends of the arc field.
  OdGePoint3dArray samples;
  m_arc.getSamplePoints(3, samples);
  // Three samples are the start, the middle and the end of the arc, so indexes 0 and 2 are where
  // the legs meet it.
  if (samples.size() < 3) return;
  const OdGePoint3d leg1[2] = {m_point1, samples[0]};
  const OdGePoint3d leg2[2] = {m_point2, samples[2]};
  drawPolyline(draw, 2, leg1, m_normal);
  drawPolyline(draw, 2, leg2, m_normal);
}

// ---- rhomboid

YlQbBarRhomboid::YlQbBarRhomboid() = default;

// Note the order of the last two arguments: length2 comes before length1.
YlQbBarRhomboid::YlQbBarRhomboid(const OdGePoint3d& basePoint, const OdGeVector3d& normal, const OdGeVector3d& xAxis,
                                 const OdGeVector3d& yAxis, const OdGeVector3d& direction1,
                                 const OdGeVector3d& direction2, const double& length2, const double& length1)
    : m_basePoint(basePoint), m_normal(normal), m_xAxis(xAxis), m_yAxis(yAxis), m_direction1(direction1),
      m_direction2(direction2), m_length2(length2), m_length1(length1) {}

YlQbBarRhomboid::~YlQbBarRhomboid() = default;

// Moves the corner next to the base point so that the side along m_direction2 passes through the
// given point. Only m_length1 and the signs of the directions change; m_length2 stays. With base
// (0,0), directions X and Y and the point (-4,3), the corner is (-4,0), m_length1 becomes 4 and
// m_direction1 flips to -X.
void YlQbBarRhomboid::setCorner(const OdGePoint3d& point) {
  assertWriteEnabled();
  OdGePoint3d corner;
  // Without an intersection the shape keeps its last state.
  if (!OdGeLine3d(m_basePoint, m_direction1).intersectWith(OdGeLine3d(point, m_direction2), corner)) return;
  m_length1 = m_basePoint.distanceTo(corner);
  if (!(point - corner).isCodirectionalTo(m_direction2)) m_direction2 = -m_direction2;
  if (!(corner - m_basePoint).isCodirectionalTo(m_direction1)) m_direction1 = -m_direction1;
}

// Builds the outline about the origin in UCS coordinates and then places it at the base point.
// Directions X and Y with lengths 4 and 3 give (0,0), (4,0), (4,3), (0,3) and (0,0) again before
// placing.
void YlQbBarRhomboid::getOutline(OdGePoint3d* points, int count) const {
  const OdGeMatrix3d frame =
      OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                  OdGeVector3d::kZAxis, m_basePoint, m_xAxis, m_yAxis, m_normal);
  sds_point world1 = {m_direction1.x, m_direction1.y, m_direction1.z}, ucs1;
  sds_point world2 = {m_direction2.x, m_direction2.y, m_direction2.z}, ucs2;
  // The last argument marks the values as displacements, so the UCS origin is not subtracted. The
  // frame above turns them back into WCS, which fits when the stored axes are those of the current
  // UCS.
  ovdbWcs2Ucs(world1, ucs1, true);
  ovdbWcs2Ucs(world2, ucs2, true);
  OdGeVector3d d1(ucs1[0], ucs1[1], ucs1[2]), d2(ucs2[0], ucs2[1], ucs2[2]);
  // Unit length is needed here because the directions are multiplied by real lengths below.
  SafeUnitVector(d1, d1);
  SafeUnitVector(d2, d2);
  OdGePoint3d outline[5];
  outline[1] = outline[0] + d1 * m_length1;
  outline[2] = outline[1] + d2 * m_length2;
  outline[3] = outline[0] + d2 * m_length2;
  outline[4] = outline[0];
  // The closing point is a separate copy of the first, so each point is transformed once. At most
  // five points are written, whatever count says.
  for (int i = 0; i < count && i < 5; ++i) points[i] = outline[i].transformBy(frame);
}

bool YlQbBarRhomboid::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlQbBarRhomboid::subViewportDraw(OdGiViewportDraw* draw) const {
  OdGePoint3d outline[5];
  getOutline(outline, 5);
  drawPolyline(draw, 5, outline, m_normal);
}

// ---- trapezoid

YlQbBarTrapezoid::YlQbBarTrapezoid() = default;

// m_point4 is not set here. It gets its place from setClosingPoint, which has to succeed before
// setLegEnds can use the second leg's line.
YlQbBarTrapezoid::YlQbBarTrapezoid(const OdGePoint3d& point1, const OdGePoint3d& point2, const OdGePoint3d& point3,
                                   const OdGeVector3d& normal, const OdGeVector3d& direction)
    : m_point1(point1), m_point2(point2), m_point3(point3), m_normal(normal), m_direction(direction) {}

YlQbBarTrapezoid::YlQbBarTrapezoid(const OdGePoint3d& point1, const OdGePoint3d& leg1End, const OdGePoint3d& point3,
                                   const OdGePoint3d& leg2End, const OdGeVector3d& normal,
                                   const OdGeVector3d& direction)
    : m_point1(point1), m_point2(leg1End), m_point3(point3), m_point4(leg2End), m_normal(normal),
      m_direction(direction) {
  OdGePoint3d crossing;
  // Legs that cross are both cut off at the crossing, which turns the trapezoid into a triangle.
  if (OdGeLineSeg3d(point1, leg1End).intersectWith(OdGeLineSeg3d(point3, leg2End), crossing)) {
    m_point2 = crossing;
    m_point4 = crossing;
  }
}

YlQbBarTrapezoid::~YlQbBarTrapezoid() = default;

// Ends the second leg where the line from m_point2 through the given point meets the parallel to
// the first leg through m_point3. For points (0,0), (0,5), (4,0) and the input (2,6) the end is
// (4,7). The input (2,2) would give (4,-1), behind m_point3, and is refused. On false m_point4 is
// unchanged.
bool YlQbBarTrapezoid::setClosingPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  const OdGeVector3d leg = m_point2 - m_point1;
  const OdGeVector3d closing = point - m_point2;
  if (leg.isParallelTo(closing)) return false;
  OdGePoint3d end;
  if (!OdGeLine3d(m_point2, closing).intersectWith(OdGeLine3d(m_point3, leg), end)) return false;
  if (end.distanceTo(m_point3) < 1e-6 || !(end - m_point3).isCodirectionalTo(leg)) return false;
  m_point4 = end;
  return true;
}

// Cuts both legs with a line through the given point along m_direction. The new ends stay in
// locals until all tests have passed, so a refused point leaves the shape as it was.
bool YlQbBarTrapezoid::setLegEnds(const OdGePoint3d& point) {
  assertWriteEnabled();
  // A point in line with m_point1 along m_direction would shrink the first leg to nothing.
  if ((point - m_point1).isParallelTo(m_direction)) return false;
  const OdGeLine3d cut(point, m_direction);
  OdGePoint3d a, b;
  if (!OdGeLine3d(m_point1, m_point2).intersectWith(cut, a)) return false;
  if (!OdGeLine3d(m_point3, m_point4).intersectWith(cut, b)) return false;
  OdGePoint3d crossing;
  // If the legs met before reaching the cut, the outline would cross itself.
  if (OdGeLineSeg3d(m_point1, a).intersectWith(OdGeLineSeg3d(m_point3, b), crossing)) return false;
  m_point2 = a;
  m_point4 = b;
  return true;
}

void YlQbBarTrapezoid::getOutline(OdGePoint3d* points, int count) const {
  // Starts at the end of the first leg, so a count of 4 yields both legs and the base without the
  // closing side.
  const OdGePoint3d outline[5] = {m_point2, m_point1, m_point3, m_point4, m_point2};
  for (int i = 0; i < count && i < 5; ++i) points[i] = outline[i];
}

bool YlQbBarTrapezoid::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlQbBarTrapezoid::subViewportDraw(OdGiViewportDraw* draw) const {
  OdGePoint3d outline[5];
  getOutline(outline, 5);
  drawPolyline(draw, 5, outline, m_normal);
}

// ---- polyline pair

YlQbBarPolyline::YlQbBarPolyline() = default;

YlQbBarPolyline::YlQbBarPolyline(const OdDbCurve* curve1, const OdDbCurve* curve2) {
  // The preview works on clones, so later changes to the source curves do not reach it.
  if (curve1) m_polyline1 = OdDbPolyline::cast(curve1->clone());
  if (curve2) m_polyline2 = OdDbPolyline::cast(curve2->clone());
}

YlQbBarPolyline::~YlQbBarPolyline() = default;

void YlQbBarPolyline::setSide(int32_t side) {
  assertWriteEnabled();
  m_side = side;
}

bool YlQbBarPolyline::subWorldDraw(OdGiWorldDraw*) const { return false; }

// Each polyline in full, in the order of the side; a curve that was not a lightweight polyline left no copy.
void YlQbBarPolyline::subViewportDraw(OdGiViewportDraw* draw) const {
  // Any side other than 1 or -1 draws nothing.
  if (m_side == 1) {
    drawWhole(draw, m_polyline1.get());
    drawWhole(draw, m_polyline2.get());
  } else if (m_side == -1) {
    drawWhole(draw, m_polyline2.get());
    drawWhole(draw, m_polyline1.get());
  }
}
