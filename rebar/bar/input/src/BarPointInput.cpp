/*
 * Lets the user pick the path of a bar point by point, with straight segments, arcs, undo and
 * closing, and asks on which side the bar lies. Points runs the loop and keeps its state in
 * TheGlobalStruct(): picked points, bar points, arc starts and side directions. New points go into
 * both point lists before a side is asked, since the side questions read the last ones from there.
 * The side is asked after each segment or once at the end through PickPathSide, and
 * RecalcDialogSegments follows the answer.
 */
#include "BarAxis.h"
#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarInputJigs.h"
#include "BarInputServices.h"
#include "BarModelSpace.h"
#include "BarViewServices.h"
#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "sds.h"

using namespace barinput;

namespace barinput {

// The old value is read before the new one is written, and m_set is true only if both calls
// worked, so that the destructor never writes back a value it did not read. name is kept as a
// pointer and must outlive the object.
SysVarScope::SysVarScope(const char16_t* name, int16_t value) : m_name(name) {
  sds_resbuf rb{};
  m_status = sds_getvar(name, &rb);
  if (m_status != RTNORM) return;
  m_saved = rb.resval.rint;
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  m_status = sds_setvar(name, &rb);
  m_set = m_status == RTNORM;
}

SysVarScope::~SysVarScope() {
  if (!m_set) return;
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = m_saved;
  if (sds_setvar(m_name, &rb) != RTNORM) DebugTrace(u"A system variable cannot be restored");
}

}  // namespace barinput

namespace {

constexpr int kBuffer = 512;

int32_t askPoint(const OdGePoint3d& base, const char16_t* prompt, OdGePoint3d& point) {
  sds_point b = {base.x, base.y, base.z}, q = {point.x, point.y, point.z};
  const int32_t rc = sds_getpoint(b, prompt, q);
  if (rc == RTNORM) point = OdGePoint3d(q[0], q[1], q[2]);
  return rc;
}

// The temporary path of the input: the axis so far with its arcs.
void redraw(EntityToDraw& path) {
  const GlobalStruct& g = TheGlobalStruct();
  path.drawPolyline(g.barPoints, g.arcStarts, false);
}

// Serves the last segment in the two point lists, which must be equally long. The pick repeats
// until the point is off the segment's line, and then adds one direction and one offset.
bool pickLineSide(BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  const int n = static_cast<int>(g.pickedPoints.length());
  if (static_cast<int>(g.barPoints.length()) != n || n < 2) return false;
  const OdGePoint3d a = g.pickedPoints[n - 2], b = g.pickedPoints[n - 1];
  const OdGePoint3d mid = a + (b - a) * 0.5;
  const OdGeVector3d across = TurnLeft(b - a);
  const OdString prompt = Prompt(5327);
  OdGePoint3d point;
  for (;;) {
    const int32_t rc = GetSidePointNoSnap(mid, prompt.c_str(), point, &across);
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return false;
    point.z = 0.0;
    if (!OnLine(b - a, point - mid)) break;
  }
  // The entry points away from the picked side: for (0,0) to (10,0) and a pick at (5,2) it is
  // (0,-1).
  g.pointDirections.append(Unit(ProjectVectorOnto(mid - point, across)));
  g.segmentOffsets.append(r->segmentOffset);
  RecalcDialogSegments(r, nullptr, false, 1.0);
  return true;
}

bool pickArcSide(BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  const int n = static_cast<int>(g.pickedPoints.length());
  if (static_cast<int>(g.barPoints.length()) != n || n < 3) return false;
  const OdGePoint3d s = Flat(g.pickedPoints[n - 3]), m = Flat(g.pickedPoints[n - 2]), e = Flat(g.pickedPoints[n - 1]);
  OdGeCircArc3d arc;
  if (!ArcThrough(s, m, e, arc)) return false;
  const OdGePoint3d c = arc.center();
  const OdGeVector3d tangent = Unit(TurnLeft(m - c));
  // The tangent turned left once more points to the centre, so the pick slides along the radius
  // through the middle.
  const OdGeVector3d across = TurnLeft(tangent);
  const OdString prompt = Prompt(5327);
  OdGePoint3d point;
  for (;;) {
    const int32_t rc = GetSidePointNoSnap(m, prompt.c_str(), point, &across);
    if (rc == RTCAN) return false;
    if (rc != RTNORM) continue;
    point.z = 0.0;
    if (OnLine(point - m, tangent)) {
      ShowMessageById(5328, 48);
      continue;
    }
    break;
  }
  // The side point lies on the centre's side of the tangent at the middle.
  const bool inside = (point - m).dotProduct(c - m) > 0.0;
  const double offset = r->segmentOffset;
  const OdGePoint3d ends[3] = {s, m, e};
  // The three points move along their own radii to the picked side. With radius 10 and offset 2,
  // an inside pick finds the first candidate at 12 and takes 8 instead, with an entry pointing
  // outwards; an outside pick keeps 12, with an entry pointing inwards.
  for (int k = 0; k < 3; ++k) {
    const OdGeVector3d normal = Unit(ends[k] - c);
    const OdGePoint3d candidate = ends[k] + normal * offset;
    const bool candidateInside = candidate.distanceTo(c) < arc.radius();
    OdGeVector3d entry;
    if (candidateInside == inside) {
      g.barPoints[n - 3 + k] = candidate;
      entry = -normal;
    } else {
      g.barPoints[n - 3 + k] = ends[k] - normal * offset;
      entry = normal;
    }
    // The end gets no entry here: an arc covers two gaps between points, so it has two directions.
    if (k < 2) g.pointDirections.append(entry);
  }
  RecalcDialogSegments(r, nullptr, true, 1.0);
  return true;
}

// Runs the arc jig; 1 made, -1 failed.
int runJig(int32_t mode, OdGePoint3d start, OdGePoint3d& middle, OdGePoint3d& end, OdGePoint3d* centre,
           double* radius, const OdGePoint3d* previous, const OdGeVector3d* direction, const OdGePoint3d* fixedEnd,
           bool* keyword) {
  YlShArcJig jig;
  return RunArcJig(&jig, &start, &end, &middle, centre, nullptr, nullptr, radius, mode, nullptr, previous, direction,
                   fixedEnd, keyword)
             ? 1
             : -1;
}

// 1 arc made, 0 finished, -1 cancelled, 3 back to straight segments.
int pickArcSegment(const OdGePoint3d& start, OdGePoint3d& middle, OdGePoint3d& end) {
  const OdGePoint3d s0 = Flat(start);
  const OdString words = Text(50), prompt = Prompt(5215);
  for (;;) {
    if (sds_initget(0, words.c_str()) != RTNORM) return -1;
    OdGePoint3d q;
    const int32_t rc = askPoint(start, prompt.c_str(), q);
    if (rc == RTNORM) {
      // The picked point serves as the second point of a three-point arc; the jig then asks for
      // the end.
      middle = end = Flat(q);
      return runJig(1, s0, middle, end, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (rc == RTNONE) return 0;
    if (rc == RTCAN) return -1;
    if (rc != RTKWORD) continue;
    char16_t word[kBuffer] = {};
    if (sds_getinput(word, kBuffer) != RTNORM) continue;
    switch (FindWordIndex(words.c_str(), word)) {
      case 0: {
        const OdString centrePrompt = Prompt(5216);
        for (;;) {
          OdGePoint3d centre;
          const int32_t answer = askPoint(s0, centrePrompt.c_str(), centre);
          if (answer == RTERROR) continue;
          if (answer != RTNORM) return -1;
          centre = Flat(centre);
          return runJig(0, s0, middle, end, &centre, nullptr, nullptr, nullptr, nullptr, nullptr);
        }
      }
      case 1: {
        const OdString radiusPrompt = Prompt(5217);
        for (;;) {
          double radius = 0.0;
          const int32_t answer = sds_getdist(nullptr, radiusPrompt.c_str(), &radius);
          if (answer == RTCAN) return -1;
          if (answer != RTNORM) continue;
          if (runJig(3, s0, middle, end, nullptr, &radius, nullptr, nullptr, nullptr, nullptr) != 1) return -1;
          const OdString sides = Text(51), sidePrompt = Prompt(5218);
          if (sds_initget(0, sides.c_str()) != RTNORM) return -1;
          char16_t side[kBuffer] = {};
          if (sds_getkword(sidePrompt.c_str(), side, kBuffer) != RTNORM) return -1;
          if (side[0] && FindWordIndex(sides.c_str(), side) == 0) FlipArcMiddle(s0, middle, end);
          return 1;
        }
      }
      case 2:
        // Points has no branch for 3, so its loop simply goes on to the next straight segment.
        return 3;
      case 3:
        return -1;
      default:
        break;
    }
  }
}

}  // namespace

// The circles about both ends through the middle meet in the middle and in its mirror image across
// the chord, and the one farther away becomes the new middle. For (0,0), (6,0) and middle (3,1) it
// is (3,-1). A middle on the chord gives no second point and stays.
void FlipArcMiddle(const OdGePoint3d& start, OdGePoint3d& middle, const OdGePoint3d& end) {
  const OdGeCircArc3d first(start, OdGeVector3d::kZAxis, start.distanceTo(middle));
  const OdGeCircArc3d second(end, OdGeVector3d::kZAxis, end.distanceTo(middle));
  int count = 0;
  OdGePoint3d p1, p2;
  if (!first.intersectWith(second, count, p1, p2, OdGeTol(1e-5, 1e-5)) || count != 2) return;
  middle = p1.distanceTo(middle) > p2.distanceTo(middle) ? p1 : p2;
}

// OSMODE 0 turns object snaps off, so that the point is not drawn to nearby geometry; scope puts
// the old value back on return.
int32_t GetPointNoSnap(const OdGePoint3d& base, const char16_t* prompt, OdGePoint3d& point) {
  SysVarScope scope(u"OSMODE", 0);
  if (scope.status() != RTNORM) return scope.status();
  return askPoint(base, prompt, point);
}

int32_t GetSidePointNoSnap(const OdGePoint3d& base, const char16_t* prompt, OdGePoint3d& point,
                           const OdGeVector3d* direction) {
  SysVarScope scope(u"OSMODE", 0);
  if (scope.status() != RTNORM) return scope.status();
  if (!direction) return askPoint(base, prompt, point);
  // The jig works in world coordinates, and RunLineJig gives the point back in UCS. Whatever ends
  // the drag without a point becomes RTCAN.
  YlShLineJig jig(UcsToWcs(base), UcsToWcs(*direction));
  return RunLineJig(&jig, prompt, &point) ? RTNORM : RTCAN;
}

// Asks once for the whole path and writes one direction for each gap between points, n - 1 in all.
// They are written even after a cancel, and only the return value tells the caller.
bool PickPathSide() {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.pickedPoints;
  const int n = static_cast<int>(p.length());
  const bool firstArc = Listed(g.arcStarts, 0);
  if (n <= 1 || (firstArc && n <= 2)) return false;
  g.pointDirections.setLogicalLength(0);
  const OdGePoint3d reference = firstArc ? p[1] : p[0] + (p[1] - p[0]) * 0.5;
  const OdString prompt = Prompt(5327);
  OdGePoint3d z;
  bool cancelled = false;
  for (;;) {
    const int32_t rc = GetPointNoSnap(reference, prompt.c_str(), z);
    if (rc == RTNONE) continue;
    z.z = 0.0;
    cancelled = rc == RTCAN;
    break;
  }
  for (int i = 0; i <= n - 2; ++i) {
    OdGeCircArc3d arc;
    if (Listed(g.arcStarts, i) && i + 2 < n && ArcThrough(p[i], p[i + 1], p[i + 2], arc)) {
      const OdGePoint3d a = p[i], b = p[i + 1], c = arc.center();
      // At an arc that is not the first segment, the start entry repeats the direction before it,
      // as both share that point. At the first one the start turns to or from the centre as the
      // middle does: a (-5,0), b (0,5), centre (0,0) and pick (0,8) give (1,0) and (0,-1).
      const OdGeVector3d before = g.pointDirections.isEmpty() ? OdGeVector3d() : g.pointDirections.last();
      OdGeVector3d start, middle;
      if (z.isEqualTo(b)) {
        start = before;
      } else {
        const OdGeVector3d toCentre = c - b;
        middle = ProjectVectorOnto(b - z, toCentre);
        start = i > 0 ? before : (middle.isCodirectionalTo(toCentre) ? c - a : a - c);
      }
      g.pointDirections.append(Unit(start));
      g.pointDirections.append(Unit(middle));
      ++i;
      continue;
    }
    const OdGePoint3d a = p[i], b = p[i + 1];
    if (OnLine(b - a, z - a) || (b - a).isZeroLength()) {
      // A pick on the segment's own line shows no side; the zero vector keeps the entries in step
      // with the points.
      g.pointDirections.append(OdGeVector3d());
      continue;
    }
    g.pointDirections.append(Unit(ProjectVectorOnto(a + (b - a) * 0.5 - z, TurnLeft(b - a))));
  }
  return !cancelled;
}

bool Points(BarDialogParams* r) {
  if (!r) return false;
  GlobalStruct& g = TheGlobalStruct();
  g.enteredCovers.setLogicalLength(0);
  LoadCutViewScale(*r);
  EntityToDraw path;
  r->perSegmentOffsets = false;
  LoadActualFormworkCutAxes();
  g.pickedPoints.setLogicalLength(0);
  g.barPoints.setLogicalLength(0);
  g.pointDirections.setLogicalLength(0);
  g.arcStarts.setLogicalLength(0);
  g.segmentOffsets.setLogicalLength(0);
  g.closed = false;

  // n counts accepted points and rises only after the side question, while the lists already hold
  // the new point.
  int n = 0;
  OdGePoint3d last;
  bool cancelled = false;
  bool done = false;
  while (!done) {
    const OdString words = Text(n == 0 ? 52 : (n > 2 ? 53 : 55));
    if (sds_initget(0, words.c_str()) != RTNORM) return false;
    OdGePoint3d q;
    int32_t rc;
    if (n == 0) {
      sds_point answer;
      rc = sds_getpoint(nullptr, Prompt(5334).c_str(), answer);
      if (rc == RTNORM) q = OdGePoint3d(answer[0], answer[1], answer[2]);
    } else {
      rc = askPoint(last, Prompt(n > 2 ? 5335 : 5504).c_str(), q);
    }
    switch (rc) {
      case RTNORM:
        last = q;
        q.z = 0.0;
        g.pickedPoints.append(q);
        g.barPoints.append(q);
        if (n > 0 && r->sidePerSegment) {
          // Drawn before the question so that the new segment is visible while its side is asked.
          redraw(path);
          if (!pickLineSide(r)) {
            cancelled = done = true;
            break;
          }
        }
        redraw(path);
        ++n;
        break;
      case RTCAN:
        cancelled = done = true;
        break;
      case RTNONE:
        done = true;
        break;
      case RTKWORD: {
        char16_t word[kBuffer] = {};
        if (sds_getinput(word, kBuffer) != RTNORM) break;
        const int32_t index = FindWordIndex(Text(n > 2 ? 53 : 55).c_str(), word);
        if (index == 1) {  // undo the last segment (an arc whole)
          if (n < 3) {
            n = n > 0 ? n - 1 : 0;
          } else if (Listed(g.arcStarts, n - 3)) {
            // An arc takes its middle and end along: with 5 points and an arc starting at 2, three
            // points stay. The entry must go, or points picked later would count as an arc.
            g.arcStarts.remove(n - 3);
            n -= 2;
          } else {
            n -= 1;
          }
          g.pickedPoints.setLogicalLength(n);
          g.barPoints.setLogicalLength(n);
          if (static_cast<int>(g.pointDirections.length()) > (n > 0 ? n - 1 : 0))
            g.pointDirections.setLogicalLength(n > 0 ? n - 1 : 0);
          if (n > 0) last = g.pickedPoints[n - 1];
          redraw(path);
        } else if (index == 2 && n >= 2) {  // close onto the first point
          const OdGePoint3d f = Flat(g.pickedPoints[0]);
          const OdGePoint3d l = g.pickedPoints[n - 1], k = g.pickedPoints[n - 2];
          // If the last segment already runs along the line to the first point, its end is moved
          // there instead of adding a segment in the same line: (0,10), (0,4) with the first point
          // (0,0) become (0,10), (0,0).
          if (OnLine(k - l, f - l)) {
            g.pickedPoints[n - 1] = f;
            g.barPoints[n - 1] = f;
          } else {
            g.pickedPoints.append(f);
            g.barPoints.append(f);
            if (r->sidePerSegment) {
              pickLineSide(r);  // a cancelled side question still closes the path
              // The side question may have shifted the closing point, and copying it keeps the
              // bar's two ends together. n is still the index of that new point.
              g.barPoints[0] = g.barPoints[n];
            }
            ++n;
          }
          redraw(path);
          g.closed = true;
          done = true;
        } else if (index == 0) {  // an arc
          OdGePoint3d middle, end;
          bool keyword = false;
          int result;
          if (n < 2) {
            // With fewer than two points there is no direction to continue, so the arc is defined
            // freely; later arcs follow on tangentially.
            result = pickArcSegment(last, middle, end);
          } else if (Listed(g.arcStarts, n - 3)) {
            // The centre line is square to the arc's end, turned so that the next arc leaves it forwards.
            OdGeCircArc3d arc;
            OdGeVector3d direction;
            if (ArcThrough(g.pickedPoints[n - 3], g.pickedPoints[n - 2], g.pickedPoints[n - 1], arc))
              direction = TurnLeft(-arc.normal().crossProduct(g.pickedPoints[n - 1] - arc.center()));
            const OdGePoint3d first = g.pickedPoints[0];
            result = runJig(4, last, middle, end, nullptr, nullptr, nullptr, &direction, &first, &keyword);
          } else {
            const OdGePoint3d before = g.pickedPoints[n - 2], first = g.pickedPoints[0];
            const OdGeVector3d direction = TurnLeft(last - before);
            result = runJig(2, last, middle, end, nullptr, nullptr, &before, &direction, &first, &keyword);
          }
          if (result == 1) {
            if (n > 0) g.arcStarts.append(n - 1);
            g.pickedPoints.append(middle);
            g.pickedPoints.append(end);
            g.barPoints.append(middle);
            g.barPoints.append(end);
            redraw(path);
            if (r->sidePerSegment && !(n > 0 ? pickArcSide(r) : pickLineSide(r))) {
              cancelled = done = true;
              break;
            }
            last = end;
            redraw(path);
            n += 2;
            if (keyword) {
              g.closed = true;
              done = true;
            }
          } else if (result == 0) {
            done = true;
          } else if (result == -1) {
            cancelled = done = true;
          }
        }
        break;
      }
      default:
        break;
    }
  }

  // Without a side per segment, one question for the whole path follows here, and a cancel there
  // makes the whole input fail.
  if (g.pickedPoints.length() > 1 && !cancelled && !r->sidePerSegment && !PickPathSide()) cancelled = true;
  if (!cancelled) RecalcDialogSegments(r, nullptr, true, 1.0);
  ovPrintf(u"\n");
  r->bentFlag = HasSeveralSegments(g.barPoints, g.arcStarts);
  return !cancelled;
}
