// The wedge jig: the base rectangle (other corner, centre, Cube, or length along X and width along Y),
// then the height; the preview is the base, the vertical face over the edge c0-c3 and the two slopes.
#include <cmath>

#include "OrvaCommon.h"
#include "OvEdServices.h"
#include "SolidJigs.h"

namespace {
// Drags a wedge from a first point to a base and a height, and leaves the result in the corner and
// size members. setBasePoint comes first, then dragBase, which sets m_mode for its steps and calls
// dragHeight while the height is still open. During a drag, sampler stores the point or typed
// number with a zero code, and update turns them into corners and preview according to m_mode.
// After the drag, checkSize judges the sizes, and a rejected size repeats the step.
constexpr double kZero = 1e-11;
bool nearZero(double v) { return std::fabs(v) <= kZero; }
}  // namespace

WedgeJig::WedgeJig(OdDbDatabase* database) : SolidJig(database) {
  m_base.create(*this, 4, true);
  m_face.create(*this, 4, true);
  for (auto& slope : m_slopes) slope.create(*this, 2, false);
  m_heightLine.create(*this, 2, false);
  m_drawable->append(m_base.polyline.get());
}

int32_t WedgeJig::setBasePoint(const OdGePoint3d& wcsPoint) {
  setControls(solidjig::kFirstPoint);
  m_current = m_first = wcsPoint;
  for (auto& c : m_corners) c = wcsPoint;
  for (int i = 0; i < 4; ++i) m_base.setPoint(i, wcsPoint);
  const OdGeMatrix3d ucs = OvUcsToWcsTransform();
  const OdGeVector3d z = ucs.getCsZAxis().normal();
  // Along Z onto the plane through the point.
  m_projection.setToProjection(OdGePlane(wcsPoint, z), z);
  OdGePoint3d u = wcsPoint;
  u.transformBy(ucs.inverse());
  setElevation(u.z);
  return 0;
}

// Writes the preview and m_corners together, because setFace, checkSize and the later steps read
// the corners. The order is c0, c1 along X, c2 opposite c0, c3 along Y.
void WedgeJig::setBase(const OdGePoint3d& b0, const OdGePoint3d& b1, const OdGePoint3d& b2, const OdGePoint3d& b3) {
  m_base.setPoint(0, b0);
  m_base.setPoint(1, b1);
  m_base.setPoint(2, b2);
  m_base.setPoint(3, b3);
  m_corners[0] = b0;
  m_corners[1] = b1;
  m_corners[2] = b2;
  m_corners[3] = b3;
}

// The lower argument shifts the face and slopes along Z, while the corners stay put. With h 4 and
// lower -2 the face runs from 2 below the corners to 2 above them.
void WedgeJig::setFace(double h, double lower) {
  const OdGeVector3d z = solidgeom::ucsZ();
  const OdGeVector3d down = z * lower;
  m_face.setPoint(0, m_corners[0] + down);
  m_face.setPoint(1, m_corners[0] + down + z * h);
  m_face.setPoint(2, m_corners[3] + down + z * h);
  m_face.setPoint(3, m_corners[3] + down);
  m_slopes[0].setPoint(0, m_corners[0] + down + z * h);
  m_slopes[0].setPoint(1, m_corners[1] + down);
  m_slopes[1].setPoint(0, m_corners[3] + down + z * h);
  m_slopes[1].setPoint(1, m_corners[2] + down);
}

OvEdJig::DragStatus WedgeJig::sampler() {
  // The codes mark zero input for checkSize: -1 length, -2 width, -8 height, -4 a point on
  // m_reference. They are cleared with each sample so that an old zero can't reject a new value.
  m_zeroCode = 0;
  OdGePoint3d p;
  DragStatus status = acquirePoint(p);
  if (status == kNormal) {
    m_picked = true;
    m_fresh = false;
    m_current = p;
    if (p.isEqualTo(m_reference)) m_zeroCode = -4;
    return kNormal;
  }
  if (status != kTypedValue) return status;
  double d = 0.0;
  switch (m_mode) {
    case 0:
      status = acquireDist(d);
      // One typed number makes a square base: 5 from (1,1) puts the opposite corner at (6,6).
      m_typedLength = m_typedWidth = d;
      if (d == 0.0) m_zeroCode = -1;
      break;
    case 2:
      status = acquireDist(d);
      m_typedLength = m_typedWidth = d;
      if (d == 0.0) m_zeroCode = -1, status = kNoChange;
      break;
    case 3:
      status = acquireDist(d);
      m_typedLength = d;
      if (d == 0.0) m_zeroCode = -1;
      break;
    case 4:
      status = acquireDist(d);
      m_typedWidth = d;
      if (d == 0.0) m_zeroCode = -2, status = kNoChange;
      break;
    case 5:
      status = acquireDist(d);
      m_height = d;
      if (d == 0.0) m_zeroCode = -8, status = kNoChange;
      break;
    default:
      return status;
  }
  m_picked = false;
  return status;
}

bool WedgeJig::update() {
  const OdGeMatrix3d ucs = OvUcsToWcsTransform();
  const OdGeVector3d X = ucs.getCsXAxis().normal(), Y = ucs.getCsYAxis().normal(), Z = X.crossProduct(Y);
  const OdGePoint3d C = m_first;
  if (m_mode == 0 && !m_picked) m_current = C + X * m_typedLength + Y * m_typedWidth;
  if (m_mode == 2 && !m_picked) m_current = C + X * m_typedLength;
  const OdGeVector3d v = m_current - C;
  OdGePoint3d last;
  // LASTPOINT is in UCS coordinates, so it is moved to world before its height over the first
  // point is measured. If it lies off the base plane, that signed height becomes the height of the
  // wedge, and mode 7 makes dragBase skip the height step.
  ovedGetVar(u"LASTPOINT", last);
  last.transformBy(ucs);
  const double l = (last - C).dotProduct(Z);
  if (m_mode == 0 && std::fabs(l) > kZero) m_mode = 7;
  switch (m_mode) {
    case 0:
    case 7:
      setBase(C, C + X * v.dotProduct(X), C + X * v.dotProduct(X) + Y * v.dotProduct(Y), C + Y * v.dotProduct(Y));
      m_length = C.distanceTo(m_corners[1]);
      m_width = C.distanceTo(m_corners[3]);
      if (m_mode == 7) m_height = l;
      break;
    case 1: {
      m_centred = true;
      // The first point is the centre here, so c0 mirrors the dragged corner: centre (5,5) and
      // corner (8,7) give c0 (2,3) and a base of 6 by 4.
      const OdGePoint3d b0 = C + (C - m_current);
      const OdGeVector3d d = m_current - b0;
      setBase(b0, b0 + X * d.dotProduct(X), m_current, b0 + Y * d.dotProduct(Y));
      break;
    }
    case 2: {
      const double s = m_picked ? C.distanceTo(m_current) : std::fabs(m_typedLength);
      m_cubeSize = s;
      OdGePoint3d b0 = C;
      double lower = 0.0;
      if (m_centred) {
        b0 = C - X * (s / 2) - Y * (s / 2);
        lower = -s / 2;
      }
      setBase(b0, b0 + X * s, b0 + X * s + Y * s, b0 + Y * s);
      // Only the drawn base is lowered. m_corners stay in the plane through the first point
      // because setFace adds the same shift itself and would otherwise apply it twice. A centred
      // cube of 4 keeps its corners at 0 and is drawn from -2 to 2.
      for (int i = 0; i < 4; ++i) m_base.setPoint(i, m_corners[i] + Z * lower);
      setFace(s, lower);
      m_height = s;
      break;
    }
    case 3: {
      // A typed length is laid as typed, a negative one towards -X.
      double b = m_picked ? std::fabs((m_current - C).dotProduct(X)) : m_typedLength;
      const OdGePoint3d start = m_centred ? C - X * b : C, end = C + X * b;
      // The base is still a line without width, so c3 equals c0 and c2 equals c1; checkSize leaves
      // mode 3 out of its width test for this reason.
      setBase(start, end, end, start);
      if (m_picked) m_typedLength = start.distanceTo(end);
      break;
    }
    case 4: {
      if (!m_picked) m_current = C + Y * m_typedWidth;
      double a = m_lengthLine.distanceTo(m_current);
      // The distance to the line has no sign, so a typed negative width gets it back here:
      // uncentred, -2 puts c3 at C minus 2 along Y.
      if (!m_picked && m_typedWidth < 0) a = -a;
      if (!m_centred) {
        setBase(m_corners[0], m_corners[1], m_corners[1] + Y * a, C + Y * a);
      } else {
        const double hl = m_typedLength / 2, hw = a / 2;
        setBase(C - X * hl - Y * hw, C + X * hl - Y * hw, C + X * hl + Y * hw, C - X * hl + Y * hw);
      }
      break;
    }
    case 5:
    case 6: {
      if (m_mode == 6) {
        m_heightLine.setPoint(1, m_current);
        m_height = m_current.distanceTo(m_twoPointStart);
        m_picked = false;
      } else if (m_picked) {
        m_height = solidgeom::viewHeight(m_corners[2], m_current);
      }
      // A centred wedge of height 6 runs from -3 to 3 about the base plane.
      setFace(m_height, m_centred ? -m_height / 2 : 0.0);
      break;
    }
    default:
      break;
  }
  return true;
}

// Corner distances count only when status is 0. After a keyword the corners may still coincide,
// and testing them would reject the keyword as a zero size. The codes -1, -2 and -8 count with any
// status.
bool WedgeJig::checkSize(int32_t status) {
  const bool zeroLength = m_zeroCode == -1 || (nearZero(m_corners[0].distanceTo(m_corners[1])) && status == 0);
  const bool zeroWidth = (m_zeroCode == -4 && status == 0) || m_zeroCode == -2 ||
                         (nearZero(m_corners[0].distanceTo(m_corners[3])) && status == 0 && m_mode != 3);
  return acceptSizes(zeroLength, zeroWidth, m_zeroCode == -8, 4284, u"\nWedge of zero length not permitted. ", 4285,
                     u"\nWedge of zero width not permitted. ");
}

int32_t WedgeJig::dragUntilAccepted() {
  int32_t status = 0;
  do {
    status = runDrag();
    // A cancel has to leave before checkSize, or a zero left in the sizes could hold the user in
    // the loop.
    if (status == solidjig::kCancel) return status;
  } while (!checkSize(status));
  return status;
}

int32_t WedgeJig::dragBase() {
  setProjectionMatrix(m_projection);
  const OvString keywords = solidText(4280, u"Cube Length ~_Cube ~_Length");
  m_reference = m_first;
  setControls(solidjig::kRequest);
  const OvString prompt = m_mode != 0 ? solidText(4281, u"\nSpecify corner or [Cube/Length]: ")
                                      : solidText(4273, u"\nSpecify other corner or [Cube/Length]: ");
  OdGePoint3d savedLast;
  ovedGetVar(u"LASTPOINT", savedLast);
  OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(false);
  m_orthoSaver.suspend();
  int32_t status = 0;
  do {
    // Each try starts from the same LASTPOINT, because update derives a height from it.
    ovedSetVar(u"LASTPOINT", savedLast);
    setDispPrompt(prompt.c_str());
    setKeywordList(keywords.c_str());
    m_fresh = true;
    status = runDrag();
  } while (!checkSize(status));
  m_orthoSaver.restore();
  OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(true);
  setProjectionMatrix(OdGeMatrix3d::kIdentity);
  const OdGeMatrix3d ucs = OvUcsToWcsTransform();
  const OdGeVector3d X = ucs.getCsXAxis().normal(), Y = ucs.getCsYAxis().normal();
  const OdGePoint3d C = m_first;
  if (status == solidjig::kKW1) {
    m_mode = 2;
    m_drawable->append(m_face.polyline.get());
    for (auto& slope : m_slopes) m_drawable->append(slope.polyline.get());
    setKeywordList(u"");
    setDispPrompt(solidText(4282, u"\nSpecify length: ").c_str());
    setControls(solidjig::kRequest);
    status = dragUntilAccepted();
    if (status == solidjig::kCancel) return status;
    if (status != 0) throw OdError(eInvalidInput);
  } else if (status == solidjig::kKW2) {
    setKeywordList(u"");
    setDispPrompt(solidText(4282, u"\nSpecify length: ").c_str());
    m_mode = 3;
    OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(false);
    ovedGetVar(u"LASTPOINT", savedLast);
    do {
      ovedSetVar(u"LASTPOINT", savedLast);
      status = runDrag();
      // Breaks instead of returning so that the alignments are switched back on first.
      if (status == solidjig::kCancel) break;
    } while (!checkSize(status));
    OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(true);
    if (status == solidjig::kCancel) return status;
    if (status != 0) throw OdError(eInvalidInput);
    const OdGePoint3d P = m_picked ? OdGeLine3d(C, X).closestPointTo(m_current) : C + X * m_typedLength;
    m_lengthLine.set(C, P);
    m_length = C.distanceTo(P);
    setBase(C, P, P, P);
    m_corners[1] = m_corners[2] = m_corners[3] = P;
    // The length runs along X: c1 its end, c3 and c2 follow the width.
    setBase(C, P, P, C);
    setDispPrompt(solidText(4283, u"\nSpecify width: ").c_str());
    m_reference = P;
    m_mode = 4;
    m_orthoSaver.suspend();
    setControls(solidjig::kRequest);
    status = dragUntilAccepted();
    m_orthoSaver.restore();
    if (status == solidjig::kCancel) return status;
    if (status != 0) throw OdError(eInvalidInput);
    status = dragHeight();
    if (status != 0) {
      m_drawable->clear();
      return status;
    }
  } else if (status != 0) {
    m_drawable->clear();
    return status;
  }
  m_width = m_corners[0].distanceTo(m_corners[3]);
  // From here m_first and m_current are opposite base corners, even if the first point was the
  // centre, so the corners must be final by now.
  m_current = m_corners[2];
  m_first = m_corners[0];
  m_length = m_corners[0].distanceTo(m_corners[1]);
  // Only modes 0 and 1 still lack a height: a cube has its own, mode 7 took it from LASTPOINT, and
  // 5 or 6 means dragHeight has already run.
  if (m_mode != 2 && m_mode != 5 && m_mode != 6 && m_mode != 7) status = dragHeight();
  m_drawable->clear();
  (void)Y;
  return status;
}

int32_t WedgeJig::dragHeight() {
  const OvString keywords = solidText(4277, u"2Point ~_2Point");
  double last = 0.0;
  const OvString prompt = heightPrompt(4275, u"\nSpecify height or [2Point] <%.4f>: ", 4276,
                                       u"Specify height or [2Point]: ", last);
  m_mode = 5;
  if (!m_drawable->contains(m_face.polyline.get())) {
    m_drawable->append(m_face.polyline.get());
    for (auto& slope : m_slopes) m_drawable->append(slope.polyline.get());
  }
  setControls(solidjig::kRequest);
  m_orthoSaver.suspend();
  int32_t status = 0;
  do {
    setKeywordList(keywords.c_str());
    setDispPrompt(prompt.c_str());
    status = runDrag();
  } while (!checkSize(status));
  m_orthoSaver.restore();
  if (status == solidjig::kKW1) {
    OdGePoint3d start;
    if (askTwoPointStart(start) == RTCAN) return solidjig::kCancel;
    m_twoPointStart = start;
    setDispPrompt(solidText(4279, u"\nSpecify second point: ").c_str());
    m_mode = 6;
    setControls(solidjig::kSecondPoint);
    m_heightLine.setPoint(0, start);
    m_heightLine.setPoint(1, start);
    m_drawable->append(m_heightLine.polyline.get());
    m_reference = start;
    setKeywordList(u"");
    do status = runDrag();
    while (!checkSize(status));
    return status;
  }
  if (status == 0) ovedSetVar(u"LASTBOXHEIGHT", m_height);
  // An empty answer takes the height offered in the prompt: with 4 in last, m_height becomes 4 and
  // status 0. With nothing to offer, kNull goes back to the caller.
  if (status == solidjig::kNull && !nearZero(last)) {
    m_height = last;
    status = 0;
  }
  return status;
}
