/*
 * Builds the axis of a new bar that runs around bars picked in the drawing. The user picks the
 * bars in order and marks a side of each; these go into parallel arrays of the global structure.
 * From them a circle is laid at each bar, tangent lines join neighbouring circles, and their
 * crossings become the axis points. With a uniform bend and more than two bars, the user can then
 * mark segments as arcs, and the axis is rebuilt after each answer until the question is ended.
 * The side directions come last, since they need the final axis.
 */
#include <cmath>
#include <vector>

#include "BarDialogUtils.h"
#include "BarFromDrawing.h"
#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarModelSpace.h"
#include "BarSelection.h"
#include "BarViewServices.h"
#include "DbPolyline.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "UnitsAndInputs.h"
#include "sds.h"

using namespace barinput;

namespace {

constexpr int kWordBuffer = 512;

// Strict, so a perpendicular or zero vector does not count as the same way.
bool sameWay(const OdGeVector3d& v, const OdGeVector3d& onto) { return v.dotProduct(onto) > 0.0; }

// The circles about the picked bars: radius part, convexity and centre per bar, and the new bar's half
// diameter, all scaled by the drawing scale.
struct BarCircles {
  // The three vectors share the index of pickedPoints.
  std::vector<double> radius;
  std::vector<bool> convex;
  std::vector<OdGePoint3d> centre;
  double own = 0.0;
};

// The circle radius is that of the bend, or of the picked bar itself without a uniform bend. The
// centre is then shifted off the bar according to the marked side and to the arcs next to it.
void computeBarCircles(const BarDialogParams& r, BarCircles& out) {
  const GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.pickedPoints;
  const int m = static_cast<int>(p.length());
  const bool closed = g.closed;
  const double scale = g.scaleFactor;
  out = BarCircles();
  out.own = r.diameter / 2.0;
  if (scale != 0.0) out.own *= scale;
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  for (int i = 0; i < m; ++i) {
    double d = g.segmentOffsets[i] / 2.0;
    double e = r.uniformBend ? r.bendDiameter / 2.0 : d;
    if (scale != 0.0) {
      e *= scale;
      d *= scale;
    }
    out.radius.push_back(e);
    const OdGeVector3d s = g.sideVectors[i];
    // The ends of an open bar have one neighbour and thus no corner; in a closed one every bar has
    // two.
    const bool inner = closed || (i > 0 && i < m - 1);
    const int prev = i > 0 ? i - 1 : m - 1, next = i < m - 1 ? i + 1 : 0;
    bool c = true;
    double alpha = M_PI / 2.0;
    OdGeVector3d u, w;
    if (inner) {
      u = Unit(p[prev] - p[i]);
      w = Unit(p[next] - p[i]);
      // The mean of the two angles is half the corner whenever the side lies between the
      // neighbours: in a right-angled corner a side at 30 degrees from one and 60 from the other
      // gives 45.
      alpha = (u.angleTo(s) + w.angleTo(s)) / 2.0;
      // Convex here means that the marked side faces both neighbours, so the bar lies outside the
      // bend.
      c = sameWay(u, s) && sameWay(w, s);
    }
    // A listed number k is the segment from k to k + 1, so bar i ends an arc when i - 1 is listed.
    // In a closed bar the predecessor of bar 0 is the last one.
    const bool arcBefore = Listed(g.arcStarts, i - 1) || (closed && i == 0 && Listed(g.arcStarts, m - 1));
    const bool arcHere = Listed(g.arcStarts, i);
    double distance = e - d;
    // With e = 20, d = 10 and a new bar radius of 5, a 45 degree half corner gives 35 / 0.707 =
    // 49.5, and an arc gives 35. The non-convex case keeps e - d = 10, which makes the circle of
    // radius 20 touch the bar's edge.
    if (inner && c) distance = arcBefore || arcHere ? e + d + out.own : (e + out.own + d) / std::sin(alpha);
    OdGeVector3d direction;
    if (!closed && i == 0) {
      direction = -TurnLeft(ProjectVectorOnto(s, p[0] - p[1]));
    } else if (!closed && i == m - 1) {
      direction = TurnLeft(p[m - 1] - p[m - 2]);
      if (!sameWay(s, direction)) direction = -direction;
    } else {
      // Next to an arc the centre is moved square to that segment; at a plain corner it goes along
      // the bisector, found by turning u through half the angle to w.
      if (arcBefore)
        direction = TurnLeft(p[i] - p[prev]);
      else if (arcHere)
        direction = TurnLeft(p[next] - p[i]);
      else
        direction = OdGeVector3d(u).rotateBy(SignedAngleTo(u, w, z) / 2.0, z);
      // Puts the centre of a convex bar on the marked side and that of any other on the opposite
      // side.
      if (sameWay(s, direction) != c) direction = -direction;
    }
    out.convex.push_back(c);
    out.centre.push_back(p[i] + Unit(direction) * distance);
    // Waits for bar 1 because its centre is needed. When both bars are marked on the same side of
    // the first leg, centre 0 is moved level with centre 1, so the line between them is parallel
    // to that leg.
    if (i == 1) {
      const OdGeVector3d across = TurnLeft(p[1] - p[0]);
      if (sameWay(g.sideVectors[0], across) == sameWay(s, across))
        out.centre[0] = out.centre[1] + ProjectVectorOnto(out.centre[0] - out.centre[1], p[0] - p[1]);
    }
  }
}

// Finds the tangent that keeps both circles on one side. Coincident centres have no such line and
// give false.
bool outerTangent(const OdGePoint3d& f, double rf, const OdGePoint3d& g, double rg, const OdGeVector3d& side,
                  BarTangentLine& line) {
  const OdGeVector3d fg = g - f;
  if (fg.isZeroLength()) return false;
  // Equal radii make the tangent parallel to the line of centres; the formula below would divide
  // by zero.
  if (std::fabs(rf - rg) < 1e-10) {
    OdGeVector3d n = Unit(TurnLeft(fg));
    if (n.dotProduct(side) < 0.0) n = -n;
    line.point = f + n * rf;
    line.direction = fg;
    return true;
  }
  // The outer tangents meet on the line of centres: radii 30 and 10 at a distance of 100 put that
  // point 50 beyond g, and 30 / 150 equals 10 / 50. A smaller first radius makes the value
  // negative and moves the point behind f.
  return TangentFromPoint(g + Unit(fg) * (fg.length() * rg / (rf - rg)), g, rg, side, line);
}

// The crossing tangents meet between the circles: radii 30 and 10 at a distance of 100 give a
// point 25 before g.
bool innerTangent(const OdGePoint3d& f, double rf, const OdGePoint3d& g, double rg, const OdGeVector3d& side,
                  BarTangentLine& line) {
  const OdGeVector3d fg = g - f;
  if (fg.isZeroLength() || rf + rg == 0.0) return false;
  return TangentFromPoint(g - Unit(fg) * (fg.length() * rg / (rf + rg)), g, rg, side, line);
}

// Makes one line per leg of the bar, in order: five bars give four lines when open and five when
// closed. One leg without a tangent fails the whole build.
bool computeTangentLines(const BarDialogParams& r, const BarCircles& circles, std::vector<BarTangentLine>& lines) {
  const GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.pickedPoints;
  const OdGeVector3dArray& s = g.sideVectors;
  const int m = static_cast<int>(p.length());
  const bool closed = g.closed;
  std::vector<double> radius;
  // The lines are to be the axis of the new bar, so half its diameter is added: a bend radius of
  // 20 and a bar of 10 give 25.
  for (int i = 0; i < m; ++i) radius.push_back(circles.radius[i] + circles.own);
  const std::vector<OdGePoint3d>& c = circles.centre;
  auto sameSide = [&](int a, int b, const OdGeVector3d& along) {
    const OdGeVector3d n = TurnLeft(along);
    return sameWay(ProjectVectorOnto(s[a], n), n) == sameWay(ProjectVectorOnto(s[b], n), n);
  };
  auto add = [&](bool inner, int a, int b, const OdGeVector3d& side) {
    BarTangentLine line;
    const bool ok = inner ? innerTangent(c[a], radius[a], c[b], radius[b], side, line)
                          : outerTangent(c[a], radius[a], c[b], radius[b], side, line);
    if (ok) lines.push_back(line);
    return ok;
  };
  (void)r;
  lines.clear();
  const bool firstInner = m > 2 && sameSide(0, 1, p[1] - p[0]) == circles.convex[1];
  if (!add(firstInner, 0, 1, s[0])) return false;
  // Covers the legs between the first and the last. For five bars these are 1-2 and 2-3, and a
  // closed bar adds 3-4.
  for (int i = 0; i <= m - 4 || (closed && i == m - 3); ++i) {
    const int a = i + 1, b = i + 2;
    // Convexity swaps the side on which the centre lies, so two bars marked on the same side need
    // a crossing tangent when just one of them is convex.
    if (sameSide(a, b, c[b] - c[a]) == (circles.convex[a] == circles.convex[b])) {
      if (!add(false, a, b, s[a])) return false;
    } else if (!add(true, a, b, circles.convex[b] ? -s[a] : s[a])) {
      return false;
    }
  }
  if (m > 2) {
    // The last leg returns to bar 0 in a closed bar, otherwise it runs to the end bar.
    const int j = closed ? m - 1 : m - 2, k = closed ? 0 : m - 1;
    if (!add(circles.convex[j] && sameWay(s[j], s[k]), j, k, s[j])) return false;
  }
  return true;
}

bool intersect(const BarTangentLine& a, const BarTangentLine& b, OdGePoint3d& at) {
  const double det = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
  // Dividing out both lengths makes this a limit on the sine of the angle, whatever the length of
  // the directions; outerTangent can return one that is not a unit vector.
  const double scale = a.direction.length() * b.direction.length();
  if (scale == 0.0 || std::fabs(det) <= 1e-10 * scale) return false;
  const OdGeVector3d ab = b.point - a.point;
  const double t = (ab.x * b.direction.y - ab.y * b.direction.x) / det;
  at = a.point + a.direction * t;
  return true;
}

OdGePoint3d foot(const OdGePoint3d& point, const BarTangentLine& line) {
  return line.point + ProjectVectorOnto(point - line.point, line.direction);
}

// Neighbouring lines meet in the corners. Parallel neighbours have no corner and fail the build,
// and barPoints is replaced only after all corners are found.
bool intersectTangentLines(const BarDialogParams& r, const BarCircles& circles,
                           const std::vector<BarTangentLine>& lines) {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.pickedPoints;
  const int m = static_cast<int>(p.length());
  const int k = static_cast<int>(lines.size());
  OdGePoint3dArray axis;
  for (int j = 1; j < k; ++j) {
    OdGePoint3d corner;
    if (!intersect(lines[j - 1], lines[j], corner)) return false;
    axis.append(corner);
  }
  if (g.closed) {
    OdGePoint3d closing;
    if (!intersect(lines[0], lines[k - 1], closing)) return false;
    // The closing corner stands at both ends, so a closed bar of m picks has m + 1 points.
    axis.insertAt(0, closing);
    axis.append(closing);
  } else {
    // The end length is the larger of a multiple of the diameter and a fixed minimum: factor 10,
    // diameter 12 and minimum 150 give 150, with minimum 100 it is 120.
    const double ls = std::fmax(r.startLengthFactor * r.diameter, r.startLengthMin);
    const double le = std::fmax(r.endLengthFactor * r.diameter, r.endLengthMin);
    const BarTangentLine& first = lines[0];
    const BarTangentLine& last = lines[k - 1];
    // The start lies level with the first circle's centre, moved outwards along the line by the
    // start length.
    axis.insertAt(0, foot(circles.centre[0], first) + Unit(ProjectVectorOnto(p[0] - p[1], first.direction)) * ls);
    axis.append(foot(circles.centre[m - 1], last) + Unit(ProjectVectorOnto(p[m - 1] - p[m - 2], last.direction)) * le);
  }
  g.barPoints = axis;
  return true;
}

// Gives one unit vector per axis segment, square to it and pointing away from the marked side. It
// needs the finished barPoints.
void computeSideDirections() {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& b = g.barPoints;
  g.pointDirections.setLogicalLength(0);
  for (unsigned int i = 0; i + 1 < b.length(); ++i) {
    const OdGeVector3d side = i < g.sideVectors.length() ? g.sideVectors[i] : OdGeVector3d();
    g.pointDirections.append(Unit(ProjectVectorOnto(-side, TurnLeft(b[i + 1] - b[i]))));
  }
}

void drawPicked(EntityToDraw& preview) {
  const GlobalStruct& g = TheGlobalStruct();
  if (!g.pickedPoints.isEmpty()) preview.drawPolylineStraight(g.pickedPoints, false);
}

// The side of the bar just picked, asked with ORTHOMODE off; false when the question was not answered.
bool askSide(const OdGePoint3d& bar, const OdString& prompt, EntityToDraw& preview) {
  GlobalStruct& g = TheGlobalStruct();
  SysVarScope ortho(u"ORTHOMODE", 0);
  for (;;) {
    OdGePoint3d side;
    const int32_t rc = GetPointNoSnap(bar, prompt.c_str(), side);
    drawPicked(preview);
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return false;
    // Kept as a vector from the bar, not as a point, in step with the bar added by the caller just
    // before.
    g.sideVectors.append(Flat(side) - bar);
    return true;
  }
}

// The bars one after the other, each with its side; Enter ends from the second bar on, the close
// keyword from the third (a closed bar needs three tangent lines).
bool pickBarsLoop(const BarDialogParams& r) {
  // k is the number of the bar being asked for, so k - 1 bars are already picked.
  GlobalStruct& g = TheGlobalStruct();
  const OdString first = Prompt(5306), next = Prompt(5307), later = Prompt(5308), sidePrompt = Prompt(5464);
  const OdString wordsFew = Text(54), wordsMany = Text(56);
  if (first.isEmpty() || next.isEmpty() || later.isEmpty() || sidePrompt.isEmpty() || wordsFew.isEmpty() ||
      wordsMany.isEmpty()) {
    ShowMessageById(-1, 16);
    return false;
  }
  g.closed = false;
  // The side vectors are not cleared here; SelectBars empties them beforehand, and the three
  // arrays must start level.
  g.pickedPoints.setLogicalLength(0);
  g.segmentOffsets.setLogicalLength(0);
  const bool inCut = !r.formworkCut2dId.isNull();
  EntityToDraw preview;
  UnitsAndInputs units;
  for (int k = 1;;) {
    // Bars 2 and 3 use one text and later ones another; the keyword list changes at the same
    // point, once three bars are there.
    const OdString prompt = k == 1 ? first : FormatTextNumber(k <= 3 ? next : later, k);
    const OdString& words = k <= 3 ? wordsFew : wordsMany;
    char16_t typed[kWordBuffer] = {};
    OdGePoint3d point;
    double diameter = 0.0;
    const int32_t rc =
        PickBarPoint(prompt.c_str(), point, diameter, inCut, k == 1 ? nullptr : words.c_str(), typed);
    if (rc == 23) {
      // Word 0 takes back the last bar together with its diameter and side, word 1 closes the bar.
      // In any other case the same question comes again.
      const int32_t word = FindWordIndex(words.c_str(), typed);
      if (word == 0 && k > 1) {
        g.pickedPoints.removeLast();
        g.segmentOffsets.removeLast();
        if (!g.sideVectors.isEmpty()) g.sideVectors.removeLast();
        --k;
        drawPicked(preview);
      } else if (word == 1 && k > 3) {
        g.closed = true;
        return true;
      }
      continue;
    }
    if (rc == 0) {
      // PickBarPoint returns the stored diameter, while the circles need it in the units of the
      // picked points.
      units.rozmerProNacteni(&diameter, nullptr, -1, 0);
      g.pickedPoints.append(point);
      g.segmentOffsets.append(diameter);
      ++k;
      if (!askSide(point, sidePrompt, preview)) return false;
      continue;
    }
    if (rc == 24) {
      if (k > 2) return true;
      continue;
    }
    // Reached on 5 and 372 alike, so a picked bar without an end-on step also ends the input.
    return false;
  }
}

// Lets only the preview axis be selected; data points to its id, which must live as long as the
// selection runs.
bool isTemporaryPolyline(OdDbEntity* entity, void* data) {
  return entity && data && entity->objectId() == *static_cast<const OdDbObjectId*>(data);
}

// Corners marked to follow an arc: 16 done, 0 build again, 12 a text is missing, 372 cancelled.
int32_t pickArcSegments(const BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  const OdString prompt = Prompt(5309), words = Text(54);
  if (prompt.isEmpty() || words.isEmpty()) {
    ShowMessageById(-1, 16);
    return 12;
  }
  EntityToDraw axis;
  axis.setWidth(r.diameter);
  axis.drawPolylineStraight(g.barPoints, false);
  OdDbObjectId axisId = axis.getPolylineId();
  for (;;) {
    OdDbObjectIdArray ids;
    OdArray<int32_t> segments;
    char16_t typed[kWordBuffer] = {};
    const int32_t rc = CallSelectByCrossing(prompt.c_str(), &ids, nullptr, &isTemporaryPolyline, &axisId, 0,
                                            OdDbPolyline::desc(), 0, 0, nullptr, words.c_str(), typed, &segments, 0,
                                            nullptr, 0);
    if (rc == 16) return 16;
    if (rc == 23) {
      // The keyword drops all arcs at once and asks for a rebuild; with no arcs marked it just
      // repeats the question.
      if (FindWordIndex(words.c_str(), typed) == 0 && !g.arcStarts.isEmpty()) {
        g.arcStarts.setLogicalLength(0);
        return 0;
      }
      continue;
    }
    if (rc != 0) return 372;
    // Segment markers count from 1; an empty selection gives -1 and is ignored below.
    const int32_t k = segments.isEmpty() ? -1 : segments[0] - 1;
    // No two consecutive segments may be arcs: with 2 listed, picks of 1, 2 and 3 add nothing and
    // 4 is accepted. The caller rebuilds in either case.
    if (k >= 0 && !Listed(g.arcStarts, k - 1) && !Listed(g.arcStarts, k) && !Listed(g.arcStarts, k + 1))
      g.arcStarts.append(k);
    return 0;
  }
}

}  // namespace

// Solves for the slopes of the two lines through H at distance radius from the centre, then
// returns the one touching the circle on the given side.
bool TangentFromPoint(const OdGePoint3d& h, const OdGePoint3d& centre, double radius, const OdGeVector3d& side,
                      BarTangentLine& line) {
  const double u = h.x - centre.x, v = h.y - centre.y, r2 = radius * radius;
  // With the centre at the origin, H at (5, 0) and radius 3, a is -16 and disc 576, which gives
  // the slopes -0.75 and 0.75. A negative disc means that H lies inside the circle.
  const double a = r2 - u * u;
  const double disc = 4.0 * u * u * v * v - 4.0 * a * (r2 - v * v);
  if (a == 0.0 || disc < 0.0) return false;
  const OdGeVector3d toCircle = centre - h;
  OdGeVector3d directions[2];
  for (int k = 0; k < 2; ++k) {
    const double t = (-2.0 * u * v + (k == 0 ? 1.0 : -1.0) * std::sqrt(disc)) / (2.0 * a);
    const double angle = std::atan(t);
    directions[k] = OdGeVector3d(std::cos(angle), std::sin(angle), 0.0);
    // atan loses the sense of the line, so both directions are turned to run from H towards the
    // circle.
    if (!sameWay(directions[k], toCircle)) directions[k] = -directions[k];
  }
  // Which tangent lies on the side: through the crossings of the circle with the circle about H through C.
  bool takeFirst = sameWay(directions[0], side);
  const double d = toCircle.length();
  if (d > 0.0 && radius > 0.0) {
    const double along = (r2 - d * d + d * d) / (2.0 * d);
    const double h2 = r2 - along * along;
    if (h2 > 0.0) {
      const OdGeVector3d axis = -toCircle / d;
      const OdGePoint3d base = centre + axis * along;
      const OdGeVector3d across = TurnLeft(axis) * std::sqrt(h2);
      const OdGePoint3d crossings[2] = {base + across, base - across};
      auto distance = [&](const OdGePoint3d& x) {
        const OdGeVector3d off = x - h;
        return (off - ProjectVectorOnto(off, directions[0])).length();
      };
      const double tol = radius / 100.0;
      // The crossings are not the touching points, but one lies on each side of the line from H to
      // the centre. The one closer to the first tangent shows on which side that tangent touches.
      const OdGePoint3d& chosen = distance(crossings[0]) <= tol                       ? crossings[0]
                                  : distance(crossings[1]) <= tol                     ? crossings[1]
                                  : distance(crossings[0]) <= distance(crossings[1]) ? crossings[0]
                                                                                      : crossings[1];
      takeFirst = sameWay(chosen - centre, side);
    }
  }
  line.point = h;
  line.direction = directions[takeFirst ? 0 : 1];
  return true;
}

// Needs at least two bars, with a diameter and a side for each. It reads the current arcs, so it
// can be run again after they change.
bool BuildEnclosingBar(const BarDialogParams* r) {
  const GlobalStruct& g = TheGlobalStruct();
  const unsigned int m = g.pickedPoints.length();
  if (!r || m < 2 || g.segmentOffsets.length() < m || g.sideVectors.length() < m) return false;
  BarCircles circles;
  computeBarCircles(*r, circles);
  std::vector<BarTangentLine> lines;
  return computeTangentLines(*r, circles, lines) && intersectTangentLines(*r, circles, lines);
}

// Clears the results of an earlier input first, then picks, builds and derives the directions.
// False means cancelled or not constructible, and the global arrays may then be partly filled.
bool SelectBars(BarDialogParams* r) {
  if (!r) return false;
  GlobalStruct& g = TheGlobalStruct();
  g.arcStarts.setLogicalLength(0);
  g.segmentOffsets.setLogicalLength(0);
  g.barPoints.setLogicalLength(0);
  g.sideVectors.setLogicalLength(0);
  LoadCutViewScale(*r);
  if (!pickBarsLoop(*r)) return false;
  // Arcs are not offered for two bars or without a uniform bend.
  if (g.pickedPoints.length() <= 2 || r->uniformBend == 0) {
    if (!BuildEnclosingBar(r)) return false;
  } else {
    // Each change of the arcs leads back to the build, so when 16 ends the loop the axis already
    // matches the marked arcs.
    for (;;) {
      if (!BuildEnclosingBar(r)) return false;
      const int32_t rc = pickArcSegments(*r);
      if (rc == 16) break;
      if (rc != 0) return false;
    }
  }
  computeSideDirections();
  return true;
}
