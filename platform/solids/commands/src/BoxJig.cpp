// The box jig: the base rectangle by its other corner (or from the centre), a cube, or length and
// width, then the height with its 2Point option; twelve edges as 3D polylines.
#include <cmath>

#include "OrvaCommon.h"
#include "OvEdServices.h"
#include "SolidJigs.h"

namespace {
constexpr double kZero = 1e-11;
bool nearZero(double v) { return std::fabs(v) <= kZero; }
}  // namespace

// The preview is made once and then only moved: two closed four-point rectangles and four open
// two-point uprights. The line for the 2Point height is prepared here but joins the drawable only
// when dragHeight asks for that option.
BoxJig::BoxJig(OdDbDatabase* database) : SolidJig(database) {
  m_bottom.create(*this, 4, true);
  m_top.create(*this, 4, true);
  for (auto& edge : m_edges) edge.create(*this, 2, false);
  m_drawable->append(m_bottom.polyline.get());
  m_drawable->append(m_top.polyline.get());
  for (auto& edge : m_edges) m_drawable->append(edge.polyline.get());
  m_heightLine = OdDbLine::createObject();
  prepare(m_heightLine.get());
}

// Must run before any drag: it fixes the axes that the rest of the jig works in and collapses all
// eight corners onto the first point. The point arrives in UCS coordinates and is stored in world
// ones, while the elevation is taken from its UCS z.
int32_t BoxJig::setBasePoint(const OdGePoint3d& ucsPoint, const OdGeMatrix3d& ucsToWcs) {
  setControls(solidjig::kFirstPoint);
  m_ucs = ucsToWcs;
  OdGePoint3d world = ucsPoint;
  world.transformBy(ucsToWcs);
  m_first = m_current = m_raw = world;
  m_corners[0] = m_corners[4] = world;
  for (auto& c : m_corners) c = world;
  setElevation(ucsPoint.z);
  showCorners();
  return 0;
}

// Corner i + 4 is the top partner of corner i, so upright i joins the two. While the base is being
// drawn flat, both rectangles coincide and the uprights have no length.
void BoxJig::showCorners() {
  for (int i = 0; i < 4; ++i) {
    m_bottom.setPoint(i, m_corners[i]);
    m_top.setPoint(i, m_corners[i + 4]);
    m_edges[i].setPoint(0, m_corners[i]);
    m_edges[i].setPoint(1, m_corners[i + 4]);
  }
}

// Takes a point first and falls back to a distance when a value was typed. m_picked tells update
// which of the two to use, and m_zeroCode carries a typed zero to checkSize: -1 for a length or
// cube edge, -2 for a width, -8 for a height.
OvEdJig::DragStatus BoxJig::sampler() {
  setRubberBand(false, 255);
  m_zeroCode = 0;
  int32_t ortho = 0;
  ovedGetVar(u"ORTHOMODE", ortho);
  OdGePoint3d p;
  DragStatus status = ortho ? acquirePoint(p, m_first) : acquirePoint(p);
  if (status == kNormal) {
    // Kept as picked, because update flattens m_current onto the base plane; dragBase later
    // compares the two to find a corner picked at another elevation.
    m_raw = p;
    m_picked = true;
    // A repeated point is reported as no change, except on the first sample of a drag and at the
    // world origin.
    if (!m_fresh && p.isEqualTo(m_current) && !p.isEqualTo(OdGePoint3d::kOrigin)) return kNoChange;
    m_current = p;
    m_fresh = false;
    return kNormal;
  }
  if (status != kTypedValue) return status;
  double d = 0.0;
  switch (m_mode) {
    case 5:
      status = acquireDist(d);
      m_typedLength = d;
      if (d == 0.0) m_zeroCode = -1;
      break;
    case 3:
      status = acquireDist(d);
      m_typedWidth = d;
      if (d == 0.0) m_zeroCode = -2;
      break;
    case 4:
      status = acquireDist(d);
      m_height = d;
      if (d == 0.0) m_zeroCode = -8;
      break;
    case 2:
      // Mode 7 keeps the typed edge; in mode 2 the next update would overwrite m_cubeSize with the
      // cursor distance.
      m_mode = 7;
      status = acquireDist(d);
      m_cubeSize = d;
      if (d == 0.0) m_zeroCode = -1;
      break;
    case 0: {
      // Read again as a point relative to the first corner; one along an axis or on the corner is no box.
      OdGePoint3d q;
      if (acquirePoint(q, m_first) != kNormal) return kTypedValue;
      const OdGeVector3d v = q - m_first;
      if (v.length() <= kZero || v.isParallelTo(axisX()) || v.isParallelTo(axisY())) return kTypedValue;
      m_current = q;
      return kNormal;
    }
    default:
      return kTypedValue;
  }
  m_picked = false;
  return status;
}

// Rebuilds the corners for the current request: 0 opposite corner, 1 centre, 2 cube by cursor, 7
// cube by typed edge, 5 length, 3 width, 4 height, 8 height from two points. Mode 6 is a result
// set by dragBase and has no case here.
bool BoxJig::update() {
  const OdGeVector3d X = axisX(), Y = axisY(), Z = axisZ();
  const OdGePoint3d C = m_first;
  // Drops the cursor onto the plane through the first point. Height mode is left out because there
  // the offset along Z is the very thing being measured.
  if (m_mode != 4) m_current = m_current - Z * (m_current - C).dotProduct(Z);
  OdGePoint3d* p = m_corners;
  switch (m_mode) {
    case 0: {
      const OdGeVector3d v = m_current - C;
      // With C at (0,0) and the cursor at (4,3), corners 1, 2 and 3 become (0,3), (4,3) and (4,0).
      p[1] = C + Y * v.dotProduct(Y);
      p[2] = m_current;
      p[3] = C + X * v.dotProduct(X);
      for (int i = 1; i < 4; ++i) p[i + 4] = p[i];
      break;
    }
    case 1: {
      // Remembered apart from m_mode, since choosing Cube or Length replaces the mode while the
      // later steps must still build about the centre.
      m_centred = true;
      const OdGeVector3d v = m_current - C;
      const double vx = v.dotProduct(X);
      p[3] = m_current;
      // With C at (0,0) and the cursor at (2,1), corners 0 to 3 are (2,-1), (-2,-1), (-2,1) and
      // (2,1). Edge 0-1 runs along X here, whereas in mode 0 it runs along Y.
      p[2] = m_current - X * (2 * vx);
      p[1] = C + (C - m_current);
      p[0] = p[1] + X * (2 * vx);
      for (int i = 0; i < 4; ++i) p[i + 4] = p[i];
      break;
    }
    case 2:
    case 7: {
      if (m_mode == 2) m_cubeSize = m_current.distanceTo(C);
      // Without a size the previous corners stay as they are.
      if (std::fabs(m_cubeSize) <= 1e-10) break;
      double s = m_cubeSize;
      // The cube turns with the cursor: d points from C to it, n lies square to d in the base
      // plane and u completes the frame upwards. A cursor on C gives no direction, so X is used.
      OdGeVector3d d = m_current - C;
      d = d.length() > kZero ? d.normal() : X;
      const OdGeVector3d n = Z.crossProduct(d).normal();
      const OdGeVector3d u = d.crossProduct(n).normal();
      OdGePoint3d start = C;
      if (m_centred && m_mode == 2) {
        // The dragged edge is half the cube's, laid about the centre.
        m_cubeSize = s = 2 * s;
        start = C - d * (s / 2) - n * (s / 2) - u * (s / 2);
      } else if (m_centred) {
        start = C - d * (s / 2) - n * (s / 2) - u * (s / 2);
      }
      p[0] = start;
      p[3] = start + d * s;
      p[1] = start + n * s;
      p[2] = p[1] + d * s;
      for (int i = 0; i < 4; ++i) p[i + 4] = p[i] + u * s;
      break;
    }
    case 5: {
      if (!m_picked) m_current = C + X * m_typedLength;
      // All corners but 0 and 4 meet at the cursor, which reduces the preview to a single segment.
      p[1] = p[2] = p[3] = m_current;
      p[5] = p[6] = p[7] = m_current;
      if (m_centred) {
        const OdGeVector3d v = m_current - C;
        if (v.length() > kZero) p[0] = p[4] = C - v;
      }
      break;
    }
    case 3: {
      // A centred width moves both ends of the length line, so the ends are saved on the first
      // pass and later passes start from them; otherwise each update would add to the last.
      if (m_saveLineOnWidth) {
        m_savedLine[0] = p[0];
        m_savedLine[1] = p[3];
        m_saveLineOnWidth = false;
      }
      if (!m_picked) m_current = C + Y * m_typedWidth;
      const OdGeVector3d t = m_lengthLine.direction().normal();
      OdGeVector3d s = t.crossProduct(Z).normal();
      // t x Z points to the right of the length line; it is turned round when the cursor lies on
      // the left. For t = X, s is -Y, and +Y for a cursor above the line.
      if (t.crossProduct(m_current - C).isCodirectionalTo(Z)) s = -s;
      double w = m_lengthLine.distanceTo(m_current);
      if (!m_centred) {
        p[1] = p[0] + s * w;
        p[2] = p[3] + s * w;
      } else {
        // The edges go w to each side of the saved line, so a picked distance counts as half the
        // width, while a typed value is the whole width and is halved first.
        if (!m_picked) w *= 0.5;
        const OdGePoint3d a = m_savedLine[0], b = m_savedLine[1];
        p[0] = a - s * w;
        p[1] = a + s * w;
        p[2] = b + s * w;
        p[3] = b - s * w;
      }
      for (int i = 0; i < 4; ++i) p[i + 4] = p[i];
      break;
    }
    case 4: {
      // Same reason as the saved length line: a centred height moves the bottom as well as the
      // top. The flag is not set again in this class.
      if (m_saveBaseOnHeight) {
        for (int i = 0; i < 4; ++i) m_savedBase[i] = p[i];
        m_saveBaseOnHeight = false;
      }
      double h = m_picked ? solidgeom::boxViewHeight(m_savedBase[2], m_current) : m_height;
      if (!m_centred) {
        for (int i = 0; i < 4; ++i) p[i + 4] = p[i] + Z * h;
      } else {
        // A typed 10 becomes 5 below and 5 above the drawn base; a picked 4 goes 4 each way.
        // Doubling h afterwards makes m_height the full height in both cases, 10 and 8.
        if (!m_picked) h *= 0.5;
        for (int i = 0; i < 4; ++i) {
          p[i] = m_savedBase[i] - Z * h;
          p[i + 4] = m_savedBase[i] + Z * h;
        }
        h *= 2;
      }
      m_height = h;
      break;
    }
    case 8: {
      m_heightLine->setEndPoint(m_current);
      // A distance has no sign, so a 2Point height goes towards +Z. Clearing m_picked marks the
      // value as given rather than read from the view.
      m_height = m_current.distanceTo(m_twoPointStart);
      m_picked = false;
      for (int i = 0; i < 4; ++i) p[i + 4] = p[i] + Z * m_height;
      break;
    }
    default:
      break;
  }
  showCorners();
  return true;
}

// Runs the whole dialogue: the corner drag, the Cube or Length branch if a keyword is given, then
// the height unless the box is already complete. Answers 0 with the sizes and corners set, else
// the status that ended it.
int32_t BoxJig::dragBase() {
  const OvString keywords = solidText(4020, u"Cube Length ~_Cube ~_Length");
  setKeywordList(keywords.c_str());
  setDispPrompt(m_mode == 0 ? solidText(4013, u"\nSpecify other corner or [Cube/Length]: ").c_str()
                            : solidText(4021, u"\nSpecify corner or [Cube/Length]: ").c_str());
  setControls(solidjig::kBoxCorner);
  m_fresh = true;
  OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(false);
  int32_t status = runDrag();
  OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(true);
  if (status == solidjig::kKW1 || status == solidjig::kKW2) {
    setControls(solidjig::kKeywordText);
    OdString keyword;
    acquireString(keyword);
    setKeywordList(u"");
    // Any keyword other than CUBE, in either case, is handled as Length.
    if (keyword.iCompare(u"CUBE") == 0) {
      m_mode = 2;
      setDispPrompt(solidText(4022, u"\nSpecify length: ").c_str());
      m_orthoSaver.restore();
    } else {
      setDispPrompt(solidText(4022, u"\nSpecify length: ").c_str());
      m_mode = 5;
      // Opened while the base is only a segment, and closed again once the length is accepted.
      m_bottom.polyline->setClosed(false);
      OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(false);
      m_orthoSaver.restore();
      m_fresh = true;
      do status = runDrag();
      while (status != 0 && status != solidjig::kCancel && status != solidjig::kNull);
      OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(true);
      if (status != 0) {
        m_drawable->clear();
        return status;
      }
      const OdGePoint3d C = m_first;
      m_current = m_raw - axisZ() * (m_raw - C).dotProduct(axisZ());
      m_bottom.polyline->setClosed(true);
      // m_current was just reset from the last picked point, which a typed length does not follow,
      // so the end is laid out again. The preview edge already carries the sign: for -4 it points
      // along -X, and the absolute value keeps it from being applied twice.
      if (!m_picked) {
        OdGeVector3d along = m_corners[1] - m_corners[0];
        along = along.length() > kZero ? along.normal() : axisX();
        m_current = C + along * std::fabs(m_typedLength);
      }
      m_lengthLine.set(C, m_current - C);
      m_length = C.distanceTo(m_current);
      m_corners[0] = m_corners[4] = C;
      m_corners[3] = m_corners[7] = m_current;
      // Slides the segment back by half its length so that C is its middle: with C at 0 and the
      // end at 4, the ends become -2 and 2.
      if (m_centred) {
        const OdGeVector3d back = (C - m_current) / 2;
        for (int i : {0, 3, 4, 7}) m_corners[i] += back;
      }
      showCorners();
      setDispPrompt(solidText(4023, u"\nSpecify width: ").c_str());
      m_mode = 3;
    }
    if (m_mode != 2) m_orthoSaver.suspend();
    m_fresh = true;
    bool first = true;
    // Shared by the cube edge and the width; other answers than acceptance, cancel or Enter ask
    // again.
    do {
      status = runDrag();
      if (first) {
        m_orthoSaver.restore();
        first = false;
      }
    } while (status != 0 && status != solidjig::kCancel && status != solidjig::kNull);
  }
  if (status != 0) {
    m_drawable->clear();
    return status;
  }
  // A second corner at another elevation than the first spans the box.
  const OdGeMatrix3d toUcs = m_ucs.inverse();
  OdGePoint3d rawU = m_raw, curU = m_current, firstU = m_first;
  rawU.transformBy(toUcs);
  curU.transformBy(toUcs);
  firstU.transformBy(toUcs);
  const double depth = m_current.distanceTo(m_raw);
  // Only a plain corner or centre pick can give all three sizes at once, and only if neither base
  // side is zero. Mode 6 then reports the height in m_cubeSize and its direction in m_sign.
  if (std::fabs(rawU.z - curU.z) > 1e-10 && m_corners[1].distanceTo(m_corners[2]) != 0.0 &&
      m_corners[0].distanceTo(m_corners[1]) != 0.0 && depth != 0.0 && (m_mode == 0 || m_mode == 1)) {
    m_mode = 6;
    m_width = m_corners[0].distanceTo(m_corners[1]);
    m_length = m_corners[1].distanceTo(m_corners[2]);
    m_cubeSize = depth;
    m_sign = (m_raw - m_current).dotProduct(axisZ()) < 0 ? -1 : 1;
    // The sign is relative to the z axis of placement, which points down when the corner lies in
    // the second or fourth quadrant. From (0,0,0) to (-4,3,2) the rise gives 1, placement has z =
    // -Z, and the flip to -1 makes the box go up again.
    if (firstU.x > rawU.x && rawU.y > firstU.y) m_sign = -m_sign;
    if (rawU.x > firstU.x && firstU.y > rawU.y) m_sign = -m_sign;
    return 0;
  }
  m_width = m_corners[0].distanceTo(m_corners[1]);
  m_length = m_corners[1].distanceTo(m_corners[2]);
  m_current = m_corners[2];
  // From here on m_first is a corner, even for a box drawn from its centre.
  m_first = m_corners[0];
  // A cube, by cursor or typed, has its height already.
  if (m_mode != 2 && (m_mode < 6 || m_mode > 8)) status = dragHeight();
  m_drawable->clear();
  return status;
}

// Asks for the height until checkSize accepts it; the 2Point keyword ends that loop and starts a
// second one on a point request. A cancel at the first of the two points throws OdEdCancel instead
// of returning a status.
int32_t BoxJig::dragHeight() {
  const OvString keywords = solidText(4017, u"2Point ~_2Point");
  ovSetKeywords(keywords.c_str());
  double last = 0.0;
  const OvString prompt = heightPrompt(4015, u"\nSpecify height or [2Point] <%.4f>: ", 4016,
                                       u"Specify height or [2Point]: ", last);
  m_mode = 4;
  setControls(solidjig::kRequest);
  int32_t status = 0;
  m_fresh = true;
  do {
    setKeywordList(keywords.c_str());
    setDispPrompt(prompt.c_str());
    status = runDrag();
  } while (!checkSize(status));
  if (status == solidjig::kKW1) {
    OdGePoint3d start;
    if (askTwoPointStart(start) == RTCAN) throw OdEdCancel();
    m_twoPointStart = start;
    setDispPrompt(solidText(4279, u"\nSpecify second point: ").c_str());
    m_mode = 8;
    setControls(solidjig::kSecondPoint);
    m_heightLine->setStartPoint(start);
    m_heightLine->setEndPoint(start);
    m_drawable->append(m_heightLine.get());
    setKeywordList(u"");
    m_fresh = true;
    do status = runDrag();
    while (!checkSize(status));
    return status;
  }
  // Only a height given directly becomes the next default; the 2Point branch has already returned.
  if (status == 0) ovedSetVar(u"LASTBOXHEIGHT", m_height);
  // Enter takes the offered default and turns into success, with the top rebuilt because no drag
  // produced it. With no default the -1 goes back to the caller.
  if (status == solidjig::kNull && !nearZero(last)) {
    m_height = last;
    status = 0;
    for (int i = 0; i < 4; ++i) m_corners[i + 4] = m_corners[i] + axisZ() * m_height;
    showCorners();
  }
  return status;
}

// False means ask again. The corner distances count only at status 0, so that cancel, Enter or a
// keyword can leave the loop even over a flat base.
bool BoxJig::checkSize(int32_t status) {
  const bool zeroLength = m_zeroCode == -1 || (nearZero(m_corners[0].distanceTo(m_corners[1])) && status == 0);
  const bool zeroWidth =
      m_zeroCode == -2 || (nearZero(m_corners[0].distanceTo(m_corners[3])) && status == 0 && m_mode != 3);
  return acceptSizes(zeroLength, zeroWidth, m_zeroCode == -8, 4025, u"\nBox of zero length is not permitted", 4024,
                     u"\nBox of zero width is not permitted");
}

// Loads a finished base from outside without a drag. Only the four bottom corners are set; the top
// corners, the height and the preview polylines stay as they were.
void BoxJig::takeResults(int32_t mode, int32_t sign, const OdGePoint3d& current, const OdGePoint3d& raw,
                         double length, double width, double cubeSize, const OdGePoint3d corners[4]) {
  m_mode = mode;
  m_sign = sign;
  m_current = current;
  m_raw = raw;
  m_length = length;
  m_width = width;
  m_cubeSize = cubeSize;
  for (int i = 0; i < 4; ++i) m_corners[i] = corners[i];
}

// The frame of the finished box: origin at corner 0, x along edge 1-2, y along edge 0-1, and z = x
// x y to keep it right-handed. For corners (0,0), (0,3), (-4,3) this gives x = -X, y = Y and z =
// -Z. A side of no length falls back to the UCS axis.
OdGeMatrix3d BoxJig::placement() const {
  OdGeVector3d x = m_corners[2] - m_corners[1];
  OdGeVector3d y = m_corners[1] - m_corners[0];
  x = x.length() > kZero ? x.normal() : axisX();
  y = y.length() > kZero ? y.normal() : axisY();
  OdGeVector3d z = x.crossProduct(y);
  z = z.length() > kZero ? z.normal() : axisZ();
  OdGeMatrix3d m;
  m.setCoordSystem(m_corners[0], x, y, z);
  return m;
}

std::vector<OdGePoint3d> BoxJig::baseCorners() const { return {m_corners[0], m_corners[1], m_corners[2], m_corners[3]}; }
