// The pyramid jig: the base polygon by its radius (inscribed or circumscribed) or by an edge, then the
// height, from two points, or to an axis end point; the placement of the pyramid built about its axis.
#include <cmath>

#include "OrvaCommon.h"
#include "OvEdServices.h"
#include "OvGe.h"
#include "SolidJigs.h"

namespace {
constexpr double kPi = 3.141592653589793;
// Lengths up to this are treated as having no direction, or as lying in the base plane.
constexpr double kZero = 1e-11;
}  // namespace

PyramidJig::PyramidJig(OdDbDatabase* database) : SolidJig(database) {
  OdGePoint3d origin;
  OdGeVector3d x(1, 0, 0), y(0, 1, 0);
  ovedGetVar(u"UCSORG", origin);
  ovedGetVar(u"UCSXDIR", x);
  ovedGetVar(u"UCSYDIR", y);
  // Until a placement or an axis end point replaces it, m_frame is the UCS; setAngleFrom measures
  // in it and the typed radii fall back on its X axis.
  m_frame.setCoordSystem(origin, x, y, x.crossProduct(y));
  m_axisDir = x.crossProduct(y).normal();
  // An open line of two points: the base centre and the tip.
  m_axis.create(*this, 2, false);
}

int32_t PyramidJig::setBasePoint(const OdGePoint3d& wcsPoint, uint32_t sides) {
  setControls(solidjig::kFirstPoint);
  m_current = wcsPoint;
  // Limited to 3 to 32, so the divisions by the number of sides and the tangents stay defined.
  m_sides = sides < 3 ? 3 : sides > 32 ? 32 : sides;
  // Depends on m_mode, which the caller therefore sets first.
  if (m_mode == 14) m_edgeStart = wcsPoint;
  else m_centre = wcsPoint;
  m_base.create(*this, int(m_sides), true);
  // All corners start on the picked point, so the polygon opens out from there when the drag
  // begins.
  for (uint32_t i = 0; i < m_sides; ++i) m_base.setPoint(int(i), wcsPoint);
  // Emptied first, so that setting a base point again does not leave an older polygon in the
  // preview.
  m_drawable->clear();
  m_drawable->append(m_base.polyline.get());
  OdGePoint3d u = wcsPoint;
  u.transformBy(OvUcsToWcsTransform().inverse());
  setElevation(u.z);
  return 0;
}

OvEdJig::DragStatus PyramidJig::sampler() {
  OdGePoint3d p;
  DragStatus status;
  m_typed = false;
  if (m_mode == 4 || m_mode == 15) {
    setRubberBand(true, 255);
    // A shared global, set to 0 for this one request. It is put back on the normal path and in the
    // handler, as other code reads the same value.
    const double kept = OrvaSharedGlobals::GetAngModeDistance();
    OrvaSharedGlobals::SetAngModeDistance(0.0);
    try {
      status = acquirePoint(p, m_centre);
    } catch (...) {
      OrvaSharedGlobals::SetAngModeDistance(kept);
      throw;
    }
    OrvaSharedGlobals::SetAngModeDistance(kept);
  } else if (m_mode == 11) {
    setRubberBand(true, 255);
    status = acquirePoint(p, m_twoPointFirst);
  } else {
    status = acquirePoint(p);
  }
  // In modes 10 and 11 points are wanted, so a typed value is not read as a distance there.
  if (status == kTypedValue && m_mode != 11 && m_mode != 10) {
    status = acquireDist(m_typedValue);
    if (status == kNormal) {
      m_typed = true;
      // The cursor position is kept because it still gives the direction in which a typed radius
      // is laid off.
      m_savedCurrent = m_current;
      m_fresh = false;
    }
    return status;
  }
  if (status != kNormal) return status;
  // m_fresh lets the first sample of a drag through even if the cursor has not moved, so the
  // preview is built at least once.
  if (!m_fresh && p.isEqualTo(m_current)) return kNoChange;
  m_current = p;
  m_fresh = false;
  return kNormal;
}

// Takes the middle of an edge and stores the counter-clockwise angle from its direction to the
// frame's X axis. For a middle along +Y that is 270 degrees, and placement() turns X by 360 - 270
// = 90 to reach it.
void PyramidJig::setAngleFrom(const OdGePoint3d& m) {
  OdGeVector3d v = m - m_centre;
  v.transformBy(m_frame.inverse());
  m_angle = OvGeVector2d(v.x, v.y).angleToCCW(OdGeVector2d::kXAxis);
}

bool PyramidJig::update() {
  const double n = double(m_sides);
  // The point before projection; the height modes need the part that leaves the base plane.
  m_raw = m_current;
  const OdGePoint3d reference = m_mode == 14 ? m_edgeStart : m_centre;
  // Drops the part along the axis, measured from the edge start in mode 14, where the centre is
  // not known yet.
  OdGePoint3d projected = m_current - m_axisDir * (m_current - reference).dotProduct(m_axisDir);
  if (m_mode == 12 || m_mode == 13 || m_mode == 14) m_current = projected;
  switch (m_mode) {
    case 12: {
      m_radiusPoint = m_current;
      if (m_typed) {
        OdGeVector3d v = m_savedCurrent - m_centre;
        v -= m_axisDir * v.dotProduct(m_axisDir);
        // With the cursor on the centre there is no direction to follow, so the X axis is used.
        if (v.length() <= kZero) v = m_frame.getCsXAxis().normal();
        m_radiusPoint = m_centre + v.normal() * m_typedValue;
        m_current = m_radiusPoint;
      }
      for (uint32_t i = 0; i < m_sides; ++i) {
        OdGePoint3d p = m_radiusPoint;
        // The point is a corner itself; the others follow at equal steps, 90 degrees for 4 sides.
        p.rotateBy(2 * kPi * i / n, m_axisDir, m_centre);
        m_base.setPoint(int(i), p);
      }
      if (!m_radiusPoint.isEqualTo(m_centre)) {
        const OdGePoint3d v1 = m_base.point(1);
        setAngleFrom(v1 + (m_radiusPoint - v1) / 2);
      }
      break;
    }
    case 13: {
      if (m_typed) m_current = m_savedCurrent - m_axisDir * (m_savedCurrent - m_centre).dotProduct(m_axisDir);
      m_radiusPoint = m_current;
      // The polygon keeps its last shape, as a zero vector gives no direction.
      if (m_current.isEqualTo(m_centre)) break;
      OdGeVector3d v = m_current - m_centre;
      if (m_typed) {
        v = v.normal() * m_typedValue;
        m_radius = m_typedValue;
      }
      // The point is the middle of an edge, so half an edge is the radius times tan(pi/n). With 4
      // sides and v = (5,0), t becomes (0,5) and the first corner is (5,5).
      OdGeVector3d t = v * std::tan(kPi / n);
      t.rotateBy(kPi / 2, m_axisDir);
      OdGePoint3d vertex = m_centre + v + t;
      m_base.setPoint(0, vertex);
      for (uint32_t i = 1; i < m_sides; ++i) {
        OdGeVector3d ti = t;
        ti.rotateBy(2 * kPi * i / n, m_axisDir);
        // Each step is a whole edge, twice t, turned by one more share of the circle: from (5,5)
        // the next corner is (-5,5).
        vertex = vertex + ti * 2;
        m_base.setPoint(int(i), vertex);
      }
      setAngleFrom(m_centre + v);
      break;
    }
    case 14: {
      m_radiusPoint = m_current;
      if (m_typed) {
        // A number here is the circumradius, about the first edge point as a corner.
        OdGeVector3d v = m_savedCurrent - m_edgeStart;
        v -= m_axisDir * v.dotProduct(m_axisDir);
        if (v.length() <= kZero) v = m_frame.getCsXAxis().normal();
        // A chord of the circle through the corners: radius 5 with 6 sides gives an edge of 2 * 5
        // * 0.5 = 5.
        m_current = m_edgeStart + v.normal() * (2 * m_typedValue * std::sin(kPi / n));
        m_radiusPoint = m_current;
      }
      m_base.setPoint(0, m_edgeStart);
      m_base.setPoint(1, m_current);
      // The inner angle of the polygon, 90 degrees for 4 sides.
      const double turn = kPi - 2 * kPi / n;
      for (uint32_t i = 2; i < m_sides; ++i) {
        OdGePoint3d p = m_base.point(int(i) - 2);
        // Swings the corner before last about the last one. From (0,0) and (4,0) the next corner
        // is (4,4), so the polygon grows to the left of the edge.
        p.rotateBy(-turn, m_axisDir, m_base.point(int(i) - 1));
        m_base.setPoint(int(i), p);
      }
      const OdGeVector3d edge = m_current - m_edgeStart;
      const double L = edge.length();
      if (L > 0.0) {
        OdGeVector3d u = edge.normal();
        u.rotateBy(turn / 2, m_axisDir);
        // The centre lies on the line halving the inner angle. For an edge of 4 and 4 sides the
        // distance is 4 / (2 cos 45), about 2.83, which leads to (2,2).
        m_centre = m_edgeStart + u * (L / (2 * std::cos(turn / 2)));
        setAngleFrom(m_edgeStart + edge / 2);
      } else {
        m_centre = m_current;
      }
      break;
    }
    case 4:
    case 5: {
      if (m_typed) {
        m_height = m_typedValue;
      } else {
        const double b = (m_raw - m_centre).dotProduct(solidgeom::ucsZ());
        // Off the base plane the height is the full distance to the cursor with the sign of its
        // side: a cursor at (3,0,-4) from the centre gives -5. In the plane that sign is missing,
        // so the view decides.
        m_height = std::fabs(b) <= kZero ? solidgeom::viewHeight(m_centre, m_raw)
                                         : (b < 0 ? -1.0 : 1.0) * m_raw.distanceTo(m_centre);
      }
      m_axis.setPoint(1, m_centre + m_axisDir * m_height);
      break;
    }
    case 10:
      m_twoPointFirst = m_current;
      break;
    case 11:
      if (!m_twoPointSecond.isEqualTo(m_twoPointFirst) || m_twoPointSecond.isEqualTo(OdGePoint3d::kOrigin)) {
        m_twoPointSecond = m_current;
        m_height = m_twoPointSecond.distanceTo(m_twoPointFirst);
        m_axis.setPoint(1, m_centre + m_axisDir * m_height);
      }
      break;
    case 15: {
      OdGeVector3d v = m_raw - m_centre;
      if (m_typed) break;
      m_height = v.length();
      if (m_height <= kZero) break;
      v = v.normal();
      const OdGeVector3d axis = m_axisDir.normal();
      // Parallel directions have a zero cross product and so no axis to turn about; just the
      // frame's origin moves.
      if (axis.isParallelTo(v)) {
        OdGePoint3d o;
        OdGeVector3d x, y, z;
        m_frame.getCoordSystem(o, x, y, z);
        m_frame.setCoordSystem(m_centre + axis * (m_height / 2), x, y, z);
      } else {
        const OdGeVector3d nrm = axis.crossProduct(v).normal();
        const double turn = axis.angleTo(v);
        // The base is tilted from its present pose, not from the original one, so the corners and
        // m_axisDir must change together or the next sample would turn by a wrong angle.
        for (uint32_t i = 0; i < m_sides; ++i) {
          OdGePoint3d p = m_base.point(int(i));
          p.rotateBy(turn, nrm, m_centre);
          m_base.setPoint(int(i), p);
        }
        m_axisDir = v;
        // Complete for the solid, with its origin at half the height; placement() returns it
        // unchanged in this mode.
        m_frame.setCoordSystem(m_centre + v * (m_height / 2), nrm, v.crossProduct(nrm), v);
      }
      m_axis.setPoint(1, m_centre + v * m_height);
      break;
    }
    default:
      break;
  }
  return true;
}

int32_t PyramidJig::drag() {
  setControls(solidjig::kRequest);
  m_fresh = true;
  m_typed = false;
  int32_t status = 0;
  for (;;) {
    if (m_mode == 13) {
      setKeywordList(solidText(4380, u"Inscribed ~_Inscribed").c_str());
      setDispPrompt(solidText(4379, u"\n Specify base radius or [Inscribed]:").c_str());
      m_circumscribed = true;
    } else if (m_mode == 12) {
      setKeywordList(solidText(4381, u"Circumscribed ~_Circumscribed").c_str());
      setDispPrompt(solidText(4382, u"\n Specify base radius or [Circumscribed]: ").c_str());
      m_circumscribed = false;
    } else {
      setKeywordList(u"");
      setDispPrompt(solidText(4377, u"\nSpecify second point: ").c_str());
    }
    status = runDrag();
    // Just the first keyword repeats the prompt; it switches between modes 12 and 13, and the
    // texts are set again for the new mode.
    if (status != solidjig::kKW1) break;
    OdString keyword;
    acquireString(keyword);
    if (keyword.iCompare(u"Inscribed") == 0) m_mode = 12;
    else if (keyword.iCompare(u"Circumscribed") == 0) m_mode = 13;
  }
  if (status == 0) {
    const double n = double(m_sides);
    // A typed radius to the edges is converted to the corners: 5 with 4 sides becomes 5 / cos 45,
    // about 7.07. Otherwise the distance from the first corner to the centre is right for every
    // base form.
    if (m_typed && m_mode != 14) m_radius = m_circumscribed ? m_typedValue / std::cos(kPi / n) : m_typedValue;
    else m_radius = m_base.point(0).distanceTo(m_centre);
    // update() treats 4 and 5 alike; mode 4 also gets the rubber band from the centre in
    // sampler().
    m_mode = m_mode == 13 ? 4 : 5;
    setKeywordList(solidText(4383, u"2Point (Two Points)|2Points Axis_Endpoint|Axis ~_2Points ~_Axis").c_str());
    setDispPrompt(
        solidText(4378, u"\nSpecify height or [2Point (Two Points)/Axis Endpoint] <default>:").c_str());
    m_axis.setPoint(0, m_centre);
    m_axis.setPoint(1, m_centre);
    m_drawable->append(m_axis.polyline.get());
    m_typed = false;
    // Stored in UCS coordinates, so that relative input for the height counts from the centre of
    // the base.
    ovedSetVar(u"LASTPOINT", [&] {
      OdGePoint3d u = m_centre;
      u.transformBy(OvUcsToWcsTransform().inverse());
      return u;
    }());
    m_fresh = true;
    status = runDrag();
    if (status == solidjig::kNoChange) {
      update();
    } else if (status == solidjig::kKW1 || status == solidjig::kKW2) {
      m_drawable->remove(m_axis.polyline.get());
      OdString keyword;
      acquireString(keyword);
      setKeywordList(u"");
      if (keyword.iCompare(u"2Points") == 0) {
        setDispPrompt(solidText(4387, u"\nSpecify first point: ").c_str());
        m_mode = 10;
        m_fresh = true;
        status = runDrag();
        if (status == 0 || status == solidjig::kNoChange) {
          m_axis.setPoint(0, m_centre);
          OdGePoint3d last;
          // The picked first point is read back from LASTPOINT, which is in the UCS, and converted
          // for the jig.
          ovedGetVar(u"LASTPOINT", last);
          last.transformBy(OvUcsToWcsTransform());
          m_current = m_twoPointFirst = last;
          const OdGePoint3d p1 = last;
          m_drawable->append(m_axis.polyline.get());
          setDispPrompt(solidText(4377, u"\nSpecify second point: ").c_str());
          m_mode = 11;
          m_fresh = true;
          status = runDrag();
          if (status == 0) {
            ovedGetVar(u"LASTPOINT", last);
            last.transformBy(OvUcsToWcsTransform());
            m_current = last;
            // A distance, so a height from two points is never negative.
            m_height = last.distanceTo(p1);
          }
        }
      } else {
        setDispPrompt(solidText(4388, u"\nSpecify axis endpoint: ").c_str());
        m_mode = 15;
        m_fresh = true;
        status = runDrag();
      }
    }
  }
  // Reached after success and failure alike, so no preview line outlives the drag.
  m_drawable->clear();
  return status;
}

OdGeMatrix3d PyramidJig::placement() {
  if (m_mode == 15) return m_frame;
  const OdGeVector3d axis = m_axisDir.normal();
  // The absolute height puts the origin on the positive side of the base; a negative height is
  // dealt with by the mirror at the end.
  const OdGePoint3d origin = m_centre + axis * (std::fabs(m_height) / 2);
  OdGeVector3d x = m_frame.getCsXAxis().normal();
  x.rotateBy(2 * kPi - m_angle, axis);
  const OdGeVector3d y = axis.crossProduct(x);
  // Written back to m_frame, whose X axis is the start of the turn above. Call this once per drag:
  // a second call would turn by the angle again.
  m_frame.setCoordSystem(origin, x, y, axis);
  if (m_height >= 0) return m_frame;
  // Hanging below its base: the mirror image in the base plane.
  return OdGeMatrix3d::mirroring(OdGePlane(m_centre, solidgeom::ucsZ())) * m_frame;
}
