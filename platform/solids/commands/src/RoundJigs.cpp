// The jig frame of the module, the view-direction heights, and the round jigs: sphere radius, cone,
// cylinder and their elliptical forms.
#include <cmath>

#include "OvEdServices.h"
#include "sds.h"
#include "SolidJigs.h"
#include "ui/afx.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTiny = 1e-11;
}  // namespace

// ---- the frame

SolidJig::SolidJig(OdDbDatabase* database) : m_database(database), m_resources(&solidResources()) {
  resetElevation();
  setActiveViewOnly(true);
  setEnterAnswersNull(true);
  setTypedValueAnswers(true);
  OdCmColor color;
  if (ovedGetVar(u"CECOLOR", color, database) == 5100) m_colorIndex = color.colorIndex();
  m_drawable = OvEdEntityListDrawable::createListObject();
}

SolidJig::~SolidJig() {
  resetElevation();
  if (!m_drawable.isNull()) m_drawable->clear();
}

void SolidJig::prepare(OdDbEntity* entity) const {
  entity->setDatabaseDefaults(m_database);
  entity->setColorIndex(m_colorIndex);
}

int32_t SolidJig::makeLines(std::vector<OdDbLinePtr>& lines) {
  int32_t isolines = 4;
  ovedGetVar(u"ISOLINES", isolines, m_database);
  // A drawing may carry a negative value: it gives no lines.
  const int32_t count = isolines > 0 ? isolines : 0;
  for (int32_t i = 0; i < count; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    prepare(line.get());
    lines.push_back(line);
    m_drawable->append(line.get());
  }
  return count;
}

int32_t SolidJig::dragHeightOrPoint(const OvString& keywords, const OvString& prompt, const OvString& pointPrompt,
                                    bool& fresh, const std::function<bool()>& check,
                                    const std::function<void()>& toPoint) {
  setKeywordList(keywords.c_str());
  ovSetKeywords(keywords.c_str());
  setDispPrompt(prompt.c_str());
  setControls(solidjig::kRequest);
  fresh = true;
  int32_t status = 0;
  do {
    status = runDrag();
    if (status == solidjig::kCancel || status == solidjig::kNull) return status;
  } while (status == solidjig::kNormal && !check());
  if (status != solidjig::kKW1) return status;
  OdString keyword;
  acquireString(keyword);
  toPoint();
  ovSetKeywords(nullptr);
  setKeywordList(u"");
  setDispPrompt(pointPrompt.c_str());
  setControls(solidjig::kSecondPoint);
  fresh = true;
  do {
    status = runDrag();
    if (status == solidjig::kCancel || status == solidjig::kNull) return status;
  } while (!check() || status != solidjig::kNormal);
  return status;
}

OvString SolidJig::heightPrompt(uint32_t withDefault, const OdChar* withDefaultText, uint32_t plain,
                                const OdChar* plainText, double& lastHeight) const {
  lastHeight = 0.0;
  ovedGetVar(u"LASTBOXHEIGHT", lastHeight);
  OvString prompt;
  if (lastHeight != 0.0) prompt.format(solidText(withDefault, withDefaultText).c_str(), lastHeight);
  else prompt = solidText(plain, plainText);
  return prompt;
}

int32_t SolidJig::askTwoPointStart(OdGePoint3d& start) const {
  const int32_t rc = ovedGetPoint(nullptr, solidText(4278, u"\nSpecify first point: ").c_str(), start);
  if (rc == RTCAN) return rc;
  if (rc != RTNORM) throw OdError(eInvalidInput);
  start.transformBy(OvUcsToWcsTransform());
  return rc;
}

OvEdJig::DragStatus SolidJig::takePoint(const OdGePoint3d& point, OdGePoint3d& cursor, bool& fresh, bool& picked) {
  picked = true;
  if (!fresh && point.isEqualTo(cursor)) return kNoChange;
  fresh = false;
  cursor = point;
  return kNormal;
}

bool SolidJig::acceptSizes(bool zeroLength, bool zeroWidth, bool zeroHeight, uint32_t lengthId,
                           const OdChar* lengthText, uint32_t widthId, const OdChar* widthText) {
  if (zeroLength) ovPrintError(solidText(lengthId, lengthText));
  else if (zeroWidth) ovPrintError(solidText(widthId, widthText));
  else if (zeroHeight) ovPrintError(solidText(4286, u"\nValue must be nonzero."));
  return !zeroLength && !zeroWidth && !zeroHeight;
}

bool SolidJig::acceptZeroCode(int32_t code, std::initializer_list<ZeroMessage> messages) {
  for (const ZeroMessage& m : messages)
    if (m.code == code && m.id) {
      ovPrintError(solidText(m.id, m.text));
      return false;
    }
  return true;
}

void PreviewPolyline::create(const SolidJig& owner, int count, bool closed) {
  polyline = OdDb3dPolyline::createObject();
  struct Access : SolidJig {
    using SolidJig::prepare;
  };
  static_cast<const Access&>(owner).prepare(polyline.get());
  polyline->setClosed(closed);
  vertices.clear();
  for (int i = 0; i < count; ++i) {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    polyline->appendVertex(v.get());
    vertices.push_back(v);
  }
}

void PreviewPolyline::setPoint(int index, const OdGePoint3d& point) {
  if (index >= 0 && index < int(vertices.size())) vertices[index]->setPosition(point);
}

OdGePoint3d PreviewPolyline::point(int index) const {
  if (index < 0 || index >= int(vertices.size())) throw OdError(eInvalidIndex);
  return vertices[index]->position();
}

namespace solidgeom {
OdGeVector3d ucsX() { return OvUcsToWcsTransform().getCsXAxis().normal(); }
OdGeVector3d ucsY() { return OvUcsToWcsTransform().getCsYAxis().normal(); }
OdGeVector3d ucsZ() { return OvUcsToWcsTransform().getCsZAxis().normal(); }

OdGeVector3d viewDirection() {
  OdGeVector3d v(0, 0, 1);
  ovedGetVar(u"VIEWDIR", v);
  v.transformBy(OvUcsToWcsTransform());
  return v.length() > kTiny ? v.normal() : OdGeVector3d::kZAxis;
}

double viewHeight(const OdGePoint3d& b, const OdGePoint3d& q) {
  const OdGeVector3d z = ucsZ();
  const double off = (q - b).dotProduct(z);
  if (std::fabs(off) > kTiny) return off;
  const OdGeVector3d v = viewDirection();
  const OdGeVector3d zv = z - v * z.dotProduct(v);
  if (zv.length() <= kTiny) return q.distanceTo(b);
  const OdGePoint3d bv = b - v * (b - OdGePoint3d::kOrigin).dotProduct(v);
  const OdGePoint3d qv = q - v * (q - OdGePoint3d::kOrigin).dotProduct(v);
  return (qv - bv).dotProduct(zv.normal());
}

double boxViewHeight(const OdGePoint3d& b, const OdGePoint3d& q) {
  const OdGeVector3d z = ucsZ();
  const OdGeVector3d v = viewDirection();
  if (z.isParallelTo(v)) return q.distanceTo(b);
  const OdGeVector3d n = v.crossProduct(v.crossProduct(z));
  const double zn = z.dotProduct(n);
  return std::fabs(zn) > kTiny ? (q - b).dotProduct(n) / zn : q.distanceTo(b);
}
}  // namespace solidgeom

// ---- the sphere's radius

SphereJig::SphereJig(OdDbDatabase* database) : SolidJig(database) {
  m_circle = OdDbCircle::createObject();
  prepare(m_circle.get());
  m_circle->setThickness(0.0);
  m_drawable->append(m_circle.get());
  m_spokeCount = makeLines(m_spokes);
}

SphereJig::~SphereJig() {
  m_keywords.empty();
  m_prompt.empty();
  m_diameterPrompt.empty();
  m_drawable->clear();
  m_spokes.clear();
}

OvEdJig::DragStatus SphereJig::sampler() {
  setRubberBand(m_mode < 2, 255);
  OdGePoint3d p;
  DragStatus status = acquirePoint(p);
  if (status == kNormal) return takePoint(p, m_lastPoint, m_first, m_picked);
  if (status == kTypedValue && m_mode < 2) {
    double d = 0.0;
    status = acquireDist(d);
    m_radius = d;
    m_picked = false;
    return status;
  }
  return status;
}

bool SphereJig::update() {
  const OdGeMatrix3d ucs = OvUcsToWcsTransform();
  const OdGePoint3d centre = m_circle->center();
  const OdGeVector3d normal = m_circle->normal();
  if (m_picked) {
    OdGeVector3d v(0, 0, 1);
    ovedGetVar(u"VIEWDIR", v);
    v.transformBy(ucs);
    const double vn = v.dotProduct(normal);
    OdGePoint3d projected = m_lastPoint;
    if (std::fabs(vn) > kTiny) projected = m_lastPoint + v * ((centre - m_lastPoint).dotProduct(normal) / vn);
    else projected = m_lastPoint - normal * (m_lastPoint - centre).dotProduct(normal);
    m_radius = projected.distanceTo(centre);
  }
  if (m_mode == 1) m_radius *= 0.5;
  if (m_radius > kTiny) m_circle->setRadius(m_radius);
  // The spokes start where a ray from the centre towards -X of the UCS meets the circle.
  double start = 0.0;
  OdGeVector3d minusX = -ucs.getCsXAxis();
  minusX -= normal * minusX.dotProduct(normal);
  if (minusX.length() > kTiny && m_circle->radius() > 0.0) {
    const OdGePoint3d hit = centre + minusX.normal() * m_circle->radius();
    if (m_circle->getParamAtPoint(hit, start) != eOk) start = 0.0;
  }
  for (int32_t i = 0; i < m_spokeCount; ++i) {
    OdGePoint3d end;
    m_circle->getPointAtParam(std::fmod(start + kTwoPi * i / m_spokeCount, kTwoPi), end);
    m_spokes[i]->setStartPoint(centre);
    m_spokes[i]->setEndPoint(end);
  }
  return true;
}

int32_t SphereJig::dragRadius() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  setKeywordList(m_keywords.c_str());
  setDispPrompt(m_prompt.c_str());
  setControls(solidjig::kRequest);
  m_first = true;
  int32_t status = runDrag();
  for (;;) {
    if (status == solidjig::kKW1) {
      OdString keyword;
      acquireString(keyword);
      if (keyword.iCompare(u"DIAMETER") == 0) {
        m_mode = 1;
        setDispPrompt(m_diameterPrompt.c_str());
      } else {
        m_mode = 0;
      }
      setKeywordList(u"");
      status = runDrag();
      if (status == solidjig::kCancel || status == solidjig::kNull) return status;
    }
    if (status == solidjig::kCancel || status == solidjig::kNull) return status;
    if (m_radius > kTiny) break;
    ovPrintError(OvString::loadString(*m_resources, m_refusalId, u"Value must be positive and nonzero.",
                                      m_refusalContext));
    if (status != solidjig::kNormal) break;
    status = runDrag();
  }
  return status;
}

// ---- cone

ConeJig::ConeJig(OdDbDatabase* database) : SphereJig(database) {}

void ConeJig::setCentre(const OdGePoint3d& centre, const OdGeVector3d& normal) {
  m_centre = centre;
  m_circle->setCenter(centre);
  m_circle->setNormal(normal);
  OdGePoint3d ucs = centre;
  ucs.transformBy(OvUcsToWcsTransform().inverse());
  setElevation(ucs.z);
}

OvEdJig::DragStatus ConeJig::sampler() {
  setRubberBand(m_mode < 2, 255);
  m_zeroCode = 0;
  OdGePoint3d p;
  DragStatus status = acquirePoint(p);
  if (status == kNormal) {
    status = takePoint(p, m_lastPoint, m_first, m_picked);
    if (status == kNormal && m_mode == 3 && p.distanceTo(m_circle->center()) <= kTiny) m_zeroCode = -4;
    return status;
  }
  if (status != kTypedValue) return status;
  double d = 0.0;
  if (m_mode < 2) {
    status = acquireDist(d);
    m_radius = d;
    if (d <= kTiny) m_zeroCode = -1;
  } else {
    status = acquireDist(d);
    m_height = d;
    if (std::fabs(d) <= kTiny) m_zeroCode = m_mode == 2 ? -2 : -4;
  }
  m_picked = false;
  return status;
}

bool ConeJig::update() {
  if (m_mode < 2) return SphereJig::update();
  const OdGePoint3d centre = m_circle->center();
  const int n = m_spokeCount;
  if (m_mode == 2) {
    if (m_picked) m_height = solidgeom::viewHeight(centre, m_lastPoint);
    const OdGePoint3d apex = centre + solidgeom::ucsZ() * m_height;
    for (auto& line : m_spokes) line->setStartPoint(apex);
    return true;
  }
  const OdGeVector3d axis = m_lastPoint - centre;
  if (axis.length() <= kTiny) return true;
  const OdGeVector3d d = axis.normal();
  if (m_picked) m_height = axis.length();
  m_circle->setNormal(d);
  for (int i = 0; i < n; ++i) {
    OdGePoint3d end;
    m_circle->getPointAtParam(kTwoPi * i / n, end);
    m_spokes[i]->setStartPoint(centre + d * m_height);
    m_spokes[i]->setEndPoint(end);
  }
  return true;
}

bool ConeJig::checkValue() {
  return acceptZeroCode(m_zeroCode, {{-1, 4213, u"Value must be positive and nonzero."},
                                     {-2, 4212, u"A value other than zero is needed. Please try again:"},
                                     {-4, 4211, u"\nThe coplanar centers are not permitted."}});
}

int32_t ConeJig::drag() {
  int32_t status = dragRadius();
  if (status != solidjig::kNormal || m_radiusOnly) return status;
  m_mode = 2;
  return dragHeightOrPoint(solidText(4222, u"Apex ~_Apex"), solidText(4223, u"\nApex/<Height of cone>: "),
                           solidText(4224, u"Apex of cone: "), m_first, [this] { return checkValue(); },
                           [this] { m_mode = 3; });
}

// ---- cylinder

PvCylinderJig::PvCylinderJig(OdDbDatabase* database) : SolidJig(database) {
  m_bottom = OdDbCircle::createObject();
  m_top = OdDbCircle::createObject();
  prepare(m_bottom.get());
  prepare(m_top.get());
  m_drawable->append(m_bottom.get());
  m_drawable->append(m_top.get());
  m_lineCount = makeLines(m_lines);
}

OvEdJig::DragStatus PvCylinderJig::sampler() {
  setRubberBand(m_mode < 2, 255);
  m_zeroCode = 0;
  OdGePoint3d p;
  DragStatus status = acquirePoint(p);
  if (status == kNormal) {
    status = takePoint(p, m_cursor, m_fresh, m_picked);
    if (status == kNormal && m_mode == 3 && p.distanceTo(m_centre) <= kTiny) m_zeroCode = -4;
    return status;
  }
  if (status != kTypedValue) return status;
  double d = 0.0;
  status = acquireDist(d);
  if (m_mode < 2) {
    m_radius = d;
    if (d <= kTiny) m_zeroCode = -1;
  } else {
    m_height = d;
    if (std::fabs(d) <= kTiny) m_zeroCode = m_mode == 2 ? -2 : -4;
  }
  m_picked = false;
  return status;
}

bool PvCylinderJig::update() {
  const OdGeVector3d z = solidgeom::ucsZ();
  const int n = m_lineCount;
  auto bottomPoint = [&](int i, double start) {
    OdGePoint3d p;
    m_bottom->getPointAtParam(start + kTwoPi * i / std::max(n, 1), p);
    return p;
  };
  if (m_mode < 2) {
    if (m_picked) m_radius = m_cursor.distanceTo(m_centre);
    if (m_mode == 1 && m_picked) m_radius *= 0.5;
    else if (m_mode == 1) m_radius *= 0.5;
    if (m_radius > kTiny) {
      m_bottom->setRadius(m_radius);
      m_top->setRadius(m_radius);
    }
    for (int i = 0; i < n; ++i) {
      const OdGePoint3d p = bottomPoint(i, 0.0);
      m_lines[i]->setStartPoint(p);
      m_lines[i]->setEndPoint(p);
    }
    return true;
  }
  if (m_mode == 2) {
    if (m_picked) m_height = solidgeom::viewHeight(m_centre, m_cursor);
    m_top->setCenter(m_centre + z * m_height);
    for (int i = 0; i < n; ++i) m_lines[i]->setEndPoint(m_lines[i]->startPoint() + z * m_height);
    return true;
  }
  const OdGeVector3d axis = m_cursor - m_centre;
  if (axis.length() <= kTiny) return true;
  const OdGeVector3d d = axis.normal();
  if (m_picked) m_height = axis.length();
  m_bottom->setNormal(d);
  m_top->setNormal(d);
  m_top->setCenter(m_cursor);
  for (int i = 0; i < n; ++i) {
    const OdGePoint3d p = bottomPoint(i, 0.0);
    m_lines[i]->setStartPoint(p);
    m_lines[i]->setEndPoint(p + d * m_height);
  }
  return true;
}

bool PvCylinderJig::checkValue() {
  return acceptZeroCode(m_zeroCode, {{-1, 4095, u"Value must be positive and nonzero."},
                                     {-2, 4094, u"A value other than zero is needed. Please try again:"},
                                     {-4, 4093, u"\nThe coplanar centers are not permitted."}});
}

int32_t PvCylinderJig::drag() {
  setKeywordList(m_keywords.c_str());
  setDispPrompt(m_prompt.c_str());
  setControls(solidjig::kRequest);
  m_fresh = true;
  int32_t status = runDrag();
  for (;;) {
    if (status == solidjig::kKW1) {
      OdString keyword;
      acquireString(keyword);
      m_mode = keyword.iCompare(u"DIAMETER") == 0 ? 1 : 0;
      if (m_mode == 1) setDispPrompt(m_diameterPrompt.c_str());
      setKeywordList(u"");
      status = runDrag();
    }
    if (status == solidjig::kCancel || status == solidjig::kNull) return status;
    if (m_radius > kTiny) break;
    ovPrintError(solidText(4095, u"Value must be positive and nonzero."));
    if (status != solidjig::kNormal) return status;
    status = runDrag();
  }
  m_mode = 2;
  return dragHeightOrPoint(solidText(4090, u"Center ~_Center"),
                           solidText(4091, u"\nCenter of second end/<Height of cylinder>: "),
                           solidText(4092, u"Center of second end: "), m_fresh, [this] { return checkValue(); },
                           [this] { m_mode = 3; });
}

// ---- elliptical cone and cylinder

EllipticalJig::EllipticalJig(OdDbDatabase* database, bool cylinder) : SolidJig(database), m_cylinder(cylinder) {
  m_base = OdDbEllipse::createObject();
  prepare(m_base.get());
  m_drawable->append(m_base.get());
  if (cylinder) {
    m_topEllipse = OdDbEllipse::createObject();
    prepare(m_topEllipse.get());
    m_drawable->append(m_topEllipse.get());
  }
  m_lineCount = makeLines(m_lines);
}

OvEdJig::DragStatus EllipticalJig::sampler() {
  m_zeroCode = 0;
  OdGePoint3d p;
  DragStatus status = acquirePoint(p);
  if (status == kNormal) {
    status = takePoint(p, m_cursor, m_fresh, m_picked);
    if (status == kNormal && m_mode == 2 && p.distanceTo(m_centre) <= kTiny) m_zeroCode = -2;
    return status;
  }
  if (status != kTypedValue) return status;
  // The elliptical cone takes no typed other axis.
  if (m_mode == 0 && !m_cylinder) return status;
  double d = 0.0;
  status = acquireDist(d);
  if (m_mode == 0) {
    m_typedOther = d;
    if (std::fabs(d) <= kTiny) m_zeroCode = -3;
  } else {
    m_height = d;
    if (std::fabs(d) <= kTiny) m_zeroCode = m_mode == 1 ? -1 : -2;
  }
  m_picked = false;
  return status;
}

bool EllipticalJig::setEllipses(const OdGeVector3d& d) {
  const double other = m_otherAxis.length(), first = m_firstAxis.length();
  OdGeVector3d major;
  double ratio = 0.0;
  if (other > first) {
    ratio = first / other;
    major = d.crossProduct(d.crossProduct(m_otherAxis));
    if (major.length() > kTiny) major = major.normal() * other;
  } else {
    ratio = first > 0.0 ? other / first : 0.0;
    major = d.crossProduct(m_otherAxis);
    if (major.length() > kTiny) major = major.normal() * first;
  }
  m_ratio = ratio;
  if (ratio < 1e-7 || ratio > 1.0 || major.length() <= kTiny) return false;
  m_base->set(m_centre, d, major, ratio, 0.0, kTwoPi);
  if (m_cylinder) m_topEllipse->set(m_centre + d * m_height, d, major, ratio, 0.0, kTwoPi);
  return true;
}

bool EllipticalJig::update() {
  const int n = m_lineCount;
  const OdGeVector3d z = solidgeom::ucsZ();
  auto basePoint = [&](int i, double shift) {
    OdGePoint3d p = m_centre;
    m_base->getPointAtParam(kTwoPi * i / std::max(n, 1) + shift, p);
    return p;
  };
  if (m_mode == 0) {
    if (m_picked) {
      OdGeVector3d v = m_cursor - m_centre;
      if (!m_cylinder) {
        // Laid into the UCS plane, keeping its length and its X part.
        const OdGeMatrix3d ucs = OvUcsToWcsTransform();
        OdGeVector3d u = v;
        u.transformBy(ucs.inverse());
        const double len = v.length();
        const double y = std::sqrt(std::max(0.0, len * len - u.x * u.x));
        u.set(u.x, u.y < 0 ? -y : y, 0.0);
        u.transformBy(ucs);
        v = u;
      }
      m_otherAxis = v;
    } else if (m_cylinder) {
      OdGePoint3d last;
      ovedGetVar(u"LASTPOINT", last);
      last.transformBy(OvUcsToWcsTransform());
      m_cursor = last;
      const OdGeVector3d dir = m_cursor - m_centre;
      if (dir.length() > kTiny) m_otherAxis = dir.normal() * m_typedOther;
    }
    const double firstLength = m_firstAxis.length();
    OdGeVector3d turned = m_otherAxis;
    turned.rotateBy(kTwoPi / 4, m_normal);
    if (turned.length() > kTiny) m_firstAxis = turned.normal() * firstLength;
    const double a = m_otherAxis.length(), b = m_firstAxis.length();
    m_ratio = std::max(a, b) > 0.0 ? std::min(a, b) / std::max(a, b) : 0.0;
    if (m_ratio >= 1e-7 && m_ratio <= 1.0) {
      const OdGeVector3d major = a > b ? m_otherAxis : m_firstAxis;
      m_base->set(m_centre, m_normal, major, m_ratio, 0.0, kTwoPi);
      if (m_cylinder) m_topEllipse->set(m_centre, m_normal, major, m_ratio, 0.0, kTwoPi);
      for (int i = 0; i < n; ++i) {
        const OdGePoint3d p = basePoint(i, m_cylinder ? 0.0 : kTwoPi / 2);
        m_lines[i]->setStartPoint(m_cylinder ? p : m_centre);
        m_lines[i]->setEndPoint(p);
      }
    }
    return true;
  }
  if (m_mode == 1) {
    if (m_picked) m_height = solidgeom::viewHeight(m_centre, m_cursor);
    for (int i = 0; i < n; ++i) {
      if (m_cylinder) m_lines[i]->setEndPoint(m_lines[i]->startPoint() + z * m_height);
      else m_lines[i]->setStartPoint(m_centre + z * m_height);
    }
    if (m_cylinder) setEllipses(m_normal);
    return true;
  }
  const OdGeVector3d axis = m_cursor - m_centre;
  if (axis.length() <= kTiny) return true;
  const OdGeVector3d d = axis.normal();
  if (m_picked) m_height = axis.length();
  if (!setEllipses(d)) return true;
  for (int i = 0; i < n; ++i) {
    const OdGePoint3d p = basePoint(i, 0.0);
    m_lines[i]->setStartPoint(m_cylinder ? p : m_centre + d * m_height);
    m_lines[i]->setEndPoint(m_cylinder ? p + d * m_height : p);
  }
  return true;
}

bool EllipticalJig::checkValue() {
  const OdChar* zero = u"A value other than zero is needed. Please try again:";
  const OdChar* coplanar = u"\nThe coplanar centers are not permitted.";
  if (m_cylinder) return acceptZeroCode(m_zeroCode, {{-1, 4094, zero}, {-3, 4094, zero}, {-2, 4093, coplanar}});
  return acceptZeroCode(m_zeroCode, {{-1, 4212, zero}, {-2, 4211, coplanar}});
}

int32_t EllipticalJig::drag() {
  setControls(solidjig::kRequest);
  m_fresh = true;
  setKeywordList(u"");
  setDispPrompt(m_cylinder ? solidText(4103, u"Other axis: ").c_str() : solidText(4221, u"Other axis: ").c_str());
  int32_t status = runDrag();
  if (status != solidjig::kNormal) return status;
  while (m_ratio < 1e-7 || m_ratio > 1.0 || !checkValue()) {
    if (m_ratio < 1e-7 || m_ratio > 1.0)
      ovPrintError(m_cylinder ? solidText(4102, u"\nPlease try again:") : solidText(4216, u"Please try again:"));
    status = runDrag();
    if (status != solidjig::kNormal) return status;
  }
  m_mode = 1;
  setControls(solidjig::kRequest);
  return dragHeightOrPoint(
      m_cylinder ? solidText(4090, u"Center ~_Center") : solidText(4222, u"Apex ~_Apex"),
      m_cylinder ? solidText(4091, u"\nCenter of second end/<Height of cylinder>: ")
                 : solidText(4223, u"\nApex/<Height of cone>: "),
      m_cylinder ? solidText(4092, u"Center of second end: ") : solidText(4224, u"Apex of cone: "), m_fresh,
      [this] { return checkValue(); }, [this] { m_mode = 2; });
}
