// Grip edits of the spatial shapes D2 and TP1 to TP6: per view, a grip moves a group of vertices across
// a chosen direction only, so the other segments keep their directions. The view rows are those of the
// grip tables (YlRcBarReferenceGrips.cpp), in the same order.
#include "BarUnits.h"
#include "OvHost.h"
#include "YlRcKeywordArray.h"
#include "Ge/GeCircArc3d.h"
#include "ReferenceShapes.h"
#include "YlRcBarDefinitionBinder.h"

using namespace barref;

namespace {

// Directions a rule moves across: a segment (0..5), or one of these.
enum Dir { kA = 10, kS0xA, kS1xA, kPlaneS1A, kLegAcrossS0 };
constexpr int kCentre = -1, kNone = -2;

// Vertices from..to (negative: counted from the end, -1 the last) move by w across the direction.
struct Rule {
  int from, to, across;
};

int at(int index, int n) { return index < 0 ? n + index : index; }

struct Frame {
  OdGePoint3dArray& P;
  OdGePoint3dArray S;  // segment vectors before the move, as points' differences
  OdGeVector3d seg(int k) const { return S[k].asVector(); }
  OdGePoint3d farEnd;  // E of the shape (TP3 V3, TP4 V4, TP5 V4, TP6 V3)
  OdGeVector3d A;
};

OdGeVector3d direction(const Frame& f, int across) {
  switch (across) {
    case kA: return f.A;
    case kS0xA: return f.seg(0).crossProduct(f.A);
    case kS1xA: return f.seg(1).crossProduct(f.A);
    case kPlaneS1A: return f.seg(1).crossProduct(f.P[4] - f.P[2]);
    case kLegAcrossS0: return Across(f.P[1] - f.P[2], f.seg(0));
    default: return f.seg(across);
  }
}

// Applies the rule; the vector the vertices moved by, and whether V0 was among them.
OdGeVector3d apply(Frame& f, const Rule& r, const OdGeVector3d& w) {
  const int n = static_cast<int>(f.P.size());
  const OdGeVector3d v = Across(w, direction(f, r.across));
  for (int i = at(r.from, n); i <= at(r.to, n); ++i) f.P[i] += v;
  return v;
}

// The half-circle bend V2-V3-V4 stays one: its middle lies half the new chord from the chord's middle.
void keepBend(OdGePoint3dArray& P, const OdGePoint3dArray& old, const OdGeVector3d& d, bool startMoved) {
  const OdGePoint3d mc = old[2] + (old[4] - old[2]) / 2.0;
  const OdGePoint3d bendMiddle = ArcMiddle(old[2], old[3], old[4]);
  if (bendMiddle.isEqualTo(mc)) return;
  const OdGeVector3d n = (bendMiddle - mc).normal();
  const double c = startMoved ? (old[2] + d).distanceTo(old[4]) : old[2].distanceTo(old[4] + d);
  P[3] = mc + d / 2.0 + n * (c / 2.0);
}

}  // namespace

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtSpatial(YlRcBarDefinitionSpatial* definition,
                                                            const OdIntArray& grips, const OdGeVector3d& offset,
                                                            const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                                            bool shared) {
  TypeShapeId type = 0;
  const Orva::ErrorStatus coded = definition->getCodedShapeType(&type);
  if (coded != 0) return coded;
  YlRcBarVertexArray v;
  definition->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (v.length() == 0) return 5;
  ScaleBarVertices(v, true);
  OdGePoint3dArray P;
  for (int i = 0; i < v.length(); ++i) P.append(v.getAt(i)->point);
  const OdGeVector3d view = viewVector();
  switch (type) {
    case 37: return moveGripPointsAtD2(definition, grips, offset, view, inverse, matrix, P, shared);
    case 42: return moveGripPointsAtTP1(definition, grips, offset, view, inverse, matrix, P, shared);
    case 45: return moveGripPointsAtTP2(definition, grips, offset, view, inverse, matrix, P, shared);
    case 48: case 51: return moveGripPointsAtTP3(definition, grips, offset, view, inverse, matrix, P, shared, type);
    case 54: case 57: return moveGripPointsAtTP5(definition, grips, offset, view, inverse, matrix, P, shared, type);
    default: return 0;
  }
}

namespace {

// The rules of one shape: per view row (the grip table's order), per grip.
using RuleTable = std::vector<std::vector<std::vector<Rule>>>;

const RuleTable& rulesD2() {
  // Rows: along S0, along S2, along S1.
  static const RuleTable t = {
      {{{0, 1, 2}}, {{0, 2, 1}}, {{2, 3, 2}}, {{3, 5, 1}}, {{4, 5, 2}}},
      {{{0, 0, 1}}, {{1, 4, 1}}, {{2, 3, 0}}, {{1, 4, 1}}, {{5, 5, 1}}},
      {{{0, 0, 2}}, {{0, 2, 0}}, {{1, 4, 2}}, {{3, 5, 0}}, {{5, 5, 2}}},
  };
  return t;
}

const RuleTable& rulesTP1() {
  // Rows: along S1, along S2, along S0.
  static const RuleTable t = {
      {{{0, 0, 2}}, {{0, 2, 0}}, {{1, 4, 2}}, {{3, 5, 0}}, {{5, 5, 2}}},
      {{{0, 0, 1}}, {{0, 1, 0}}, {{1, 4, 1}}, {{2, 3, 0}}, {{1, 4, 1}}, {{4, 5, 0}}, {{5, 5, 1}}},
      {{{0, 1, 2}}, {{0, 2, 1}}, {{2, 3, 2}}, {{3, 5, 1}}, {{4, 5, 2}}},
  };
  return t;
}

// A grip drag in a view along none of the shape's sides changes nothing; the user is told why.
void TellNotSeenAlongASide() {
  OdString text;
  GetTextById(text, 6097);
  ovPrintf(u"\n-> %ls", text.c_str());
}

}  // namespace

// The common course of the spatial members: the whole-bar move, the view, then per grip the shape's step
// (which may end the edit at the centre grip), then the shape commit.
namespace {
struct SpatialEdit {
  int row = -1;
  uint16_t count = 0;
  OdGeVector3d w;
  OdGePoint3d ip;
};
}  // namespace

#define YLRC_SPATIAL_START(TYPE, VERTICES)                                                                    \
  if (static_cast<int>(P.size()) != (VERTICES)) return 5; /* the rules address fixed vertex positions */  \
  SpatialEdit s;                                                                                           \
  s.count = SpatialGripCount(*this, definition, (TYPE), matrix, view);                                     \
  if (s.count > 0 && grips.size() == s.count) {                                                            \
    subTransformBy(OdGeMatrix3d::translation(offset));                                                     \
    return 0;                                                                                              \
  }                                                                                                        \
  s.row = MatchSpatialView(*this, definition, (TYPE), matrix, view);                                       \
  if (s.row < 0) {                                                                                         \
    if (modifyFlag == 0) TellNotSeenAlongASide(); /* a stretch passes over many bars: it says nothing */  \
    return 0;                                                                                              \
  }                                                                                                        \
  s.w = inverse * (view.isZeroLength() ? offset : Across(offset, view));                                   \
  s.ip = insPoint;

// The centre grip moves the bar, but not during a stretch (the flag the stretch sets).
#define YLRC_SPATIAL_CENTRE(GRIP)                          \
  if ((GRIP) == s.count - 1) {                             \
    if (modifyFlag != 0) continue;                         \
    setInsPoint(insPoint + Across(offset, view));          \
    return 0;                                              \
  }

namespace {
Frame frameOf(OdGePoint3dArray& P, int farEnd) {
  Frame f{P, OdGePoint3dArray(), {}, {}};
  for (unsigned i = 0; i + 1 < P.size(); ++i) f.S.append(OdGePoint3d::kOrigin + (P[i + 1] - P[i]));
  if (farEnd >= 0) {
    f.farEnd = P[farEnd];
    f.A = P[farEnd] - P[2];
  }
  return f;
}

Orva::ErrorStatus tableStep(Frame& f, const RuleTable& t, int row, int grip, const OdGeVector3d& w,
                            const OdGeMatrix3d& matrix, OdGePoint3d& ip) {
  if (grip < 0 || grip >= static_cast<int>(t[row].size())) return 0;
  for (const Rule& r : t[row][grip]) {
    const OdGeVector3d moved = apply(f, r, w);
    if (at(r.from, static_cast<int>(f.P.size())) == 0) ip += matrix * moved;
  }
  return 0;
}
}  // namespace

// D2 and TP1 are walks over their rule tables; the definition's shape type picks the table.
Orva::ErrorStatus YlRcBarReference::moveGripPointsAtD2(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                                       const OdGeVector3d& offset, const OdGeVector3d& view,
                                                       const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                                       OdGePoint3dArray& P, bool shared) {
  const TypeShapeId type = definition->getTypeShape() == 42 ? 42 : 37;
  YLRC_SPATIAL_START(type, 6)
  Frame f = frameOf(P, -1);
  for (int g : grips) {
    YLRC_SPATIAL_CENTRE(g)
    tableStep(f, type == 42 ? rulesTP1() : rulesD2(), s.row, g, s.w, matrix, s.ip);
  }
  return commitShapeVertices(definition, P, s.ip, shared);
}

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtTP1(YlRcBarDefinitionSpatial* definition,
                                                        const OdIntArray& grips, const OdGeVector3d& offset,
                                                        const OdGeVector3d& view, const OdGeMatrix3d& inverse,
                                                        const OdGeMatrix3d& matrix, OdGePoint3dArray& P,
                                                        bool shared) {
  return moveGripPointsAtD2(definition, grips, offset, view, inverse, matrix, P, shared);
}

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtTP2(YlRcBarDefinitionSpatial* definition,
                                                        const OdIntArray& grips, const OdGeVector3d& offset,
                                                        const OdGeVector3d& view, const OdGeMatrix3d& inverse,
                                                        const OdGeMatrix3d& matrix, OdGePoint3dArray& P,
                                                        bool shared) {
  YLRC_SPATIAL_START(45, 5)
  const OdGeVector3d localView = inverse * view;
  for (int g : grips) {
    YLRC_SPATIAL_CENTRE(g)
    if (s.row == 1) {  // seen from the side: the legs' ends move across the view
      const OdGeVector3d v = Across(s.w, (P[1] - P[0]).crossProduct(localView));
      if (g == 0) {
        P[0] += v;
        s.ip += matrix * v;
      } else if (g == 1) {
        P[4] += v;
      }
      continue;
    }
    if ((P[2] - P[1]).crossProduct(P[3] - P[1]).isZeroLength()) continue;
    const OdGeCircArc3d bend(P[1], P[2], P[3]);
    if (g == 0 || g == 2) {
      // The bend end at that leg slides round the bend's circle by the drag's length; the leg follows.
      const int e = g == 0 ? 1 : 3, far = g == 0 ? 0 : 4;
      const double reach = s.w.length();
      if (reach <= 0.0) continue;
      const OdGeCircArc3d circle(bend.center(), bend.normal(), bend.radius());
      const OdGeCircArc3d around(P[e], bend.normal(), reach);
      int count = 0;
      OdGePoint3d p1, p2;
      if (!circle.intersectWith(around, count, p1, p2) || count == 0) continue;
      const OdGePoint3d aim = P[e] + s.w;
      const OdGePoint3d to = count == 2 && p2.distanceTo(aim) < p1.distanceTo(aim) ? p2 : p1;
      const OdGeVector3d shift = to - P[e];
      P[e] = to;
      P[far] += shift;
      if (g == 0) s.ip += matrix * shift;
    } else if (g == 1) {
      // A new radius through the dragged middle; centre, plane and angles stay.
      const OdGePoint3d c = bend.center();
      const double radius = c.distanceTo(P[2] + s.w);
      if (radius <= 0.0) continue;
      const OdGeVector3d startShift = (c + (P[1] - c).normal() * radius) - P[1];
      const OdGeVector3d endShift = (c + (P[3] - c).normal() * radius) - P[3];
      P[0] += startShift;
      P[1] += startShift;
      P[3] += endShift;
      P[4] += endShift;
      P[2] = c + (P[2] - c).normal() * radius;
      s.ip += matrix * startShift;
    }
  }
  return commitShapeVertices(definition, P, s.ip, shared);
}

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtTP3(YlRcBarDefinitionSpatial* definition,
                                                        const OdIntArray& grips, const OdGeVector3d& offset,
                                                        const OdGeVector3d& view, const OdGeMatrix3d& inverse,
                                                        const OdGeMatrix3d& matrix, OdGePoint3dArray& P, bool shared,
                                                        TypeShapeId type) {
  const bool bend = type == 51;
  YLRC_SPATIAL_START(bend ? 51 : 48, bend ? 7 : 6)
  const OdGePoint3dArray old = P;
  Frame f = frameOf(P, bend ? 4 : 3);
  // Rows: along S1, normal to S0 and S1, along S0. A rule with `b` keeps TP4's bend: start or end moved.
  struct Step {
    std::vector<Rule> rules;
    int bendMoved;  // 0 none, 1 V2 moved, 2 the far end moved
  };
  const int mid = bend ? 5 : 4;  // the last of the middle part (V1-V4, TP4 V1-V5)
  const int pair = bend ? 4 : 3;  // V2,V3 (TP4 V2-V4)
  const std::vector<std::vector<Step>> steps = {
      {{{{0, 0, kA}}, 0}, {{{0, 2, 0}}, 1}, {{{1, mid, kA}}, 0}, {{{-3, -1, 0}}, 2}, {{{-1, -1, kA}}, 0}},
      {{{{0, 0, 1}}, 0},
       {{{0, 1, 0}}, 0},
       {{{1, mid, 1}}, 0},
       {{{2, pair, kPlaneS1A}}, 0},
       {{{1, mid, 1}}, 0},
       {{{-2, -1, 0}}, 0},
       {{{-1, -1, 1}}, 0}},
      bend ? std::vector<Step>{{{{0, 1, kA}}, 0}, {{{0, 2, 1}}, 1}, {{{-3, -1, 1}}, 2}, {{{-2, -1, kA}}, 0}}
           : std::vector<Step>{{{{0, 1, kA}}, 0}, {{{0, 2, 1}}, 0}, {{{2, 3, kA}}, 0}, {{{-3, -1, 1}}, 0},
                               {{{-2, -1, kA}}, 0}},
  };
  for (int g : grips) {
    YLRC_SPATIAL_CENTRE(g)
    if (g < 0 || g >= static_cast<int>(steps[s.row].size())) continue;
    const Step& step = steps[s.row][g];
    for (const Rule& r : step.rules) {
      const OdGeVector3d moved = apply(f, r, s.w);
      if (at(r.from, static_cast<int>(P.size())) == 0) s.ip += matrix * moved;
      if (bend && step.bendMoved) keepBend(P, old, moved, step.bendMoved == 1);
    }
  }
  return commitShapeVertices(definition, P, s.ip, shared);
}

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtTP5(YlRcBarDefinitionSpatial* definition,
                                                        const OdIntArray& grips, const OdGeVector3d& offset,
                                                        const OdGeVector3d& view, const OdGeMatrix3d& inverse,
                                                        const OdGeMatrix3d& matrix, OdGePoint3dArray& P, bool shared,
                                                        TypeShapeId type) {
  const bool bend = type == 54;
  YLRC_SPATIAL_START(bend ? 54 : 57, bend ? 7 : 6)
  const OdGePoint3dArray old = P;
  Frame f = frameOf(P, bend ? 4 : 3);
  const int n = static_cast<int>(P.size());
  const OdGeVector3d s0 = f.seg(0), s1 = f.seg(1), lastSeg = old[n - 1] - old[n - 2];
  const auto moveRule = [&](const Rule& r) {
    const OdGeVector3d moved = apply(f, r, s.w);
    if (at(r.from, n) == 0) s.ip += matrix * moved;
    return moved;
  };
  // The second-last vertex back on the line of the last two vertices' neighbour.
  const auto secondLastOn = [&](const OdGePoint3d& through, const OdGeVector3d& along) {
    const OdGePoint3d a = P[n - 2], b = P[n - 3];
    OdGePoint3d x;
    if (CrossLines(through, along, a, b - a, x)) P[n - 2] = x;
  };
  for (int g : grips) {
    YLRC_SPATIAL_CENTRE(g)
    // Rows: normal to S0 and S1, along S0, normal to S0 and S2.
    if (s.row == 2) {
      switch (g) {
        case 0: moveRule({0, 0, kA}); break;
        case 1: {
          const OdGeVector3d d = moveRule({0, 2, 0});
          if (bend) keepBend(P, old, d, true);
          break;
        }
        case 2: {
          const OdGeVector3d d = moveRule({-3, -1, 0});
          if (bend) keepBend(P, old, d, false);
          break;
        }
        case 3: moveRule({-1, -1, kA}); break;
        default: break;
      }
    } else if (s.row == 1) {
      switch (g) {
        case 0: {
          moveRule({0, 0, kA});
          OdGePoint3d x;
          if (CrossLines(P[0], s0, P[1], P[2] - P[1], x)) P[1] = x;
          break;
        }
        case 1: {
          const OdGeVector3d d = moveRule({0, 2, kLegAcrossS0});
          if (bend) keepBend(P, old, d, true);
          break;
        }
        case 2: {
          const OdGeVector3d d = moveRule({-3, -1, kLegAcrossS0});
          if (bend) keepBend(P, old, d, false);
          break;
        }
        case 3:
          moveRule({-1, -1, kA});
          secondLastOn(P[n - 1], lastSeg);
          break;
        default: break;
      }
    } else {
      switch (g) {
        case 0: moveRule({0, 0, kS0xA}); break;
        case 1: {
          moveRule({0, 1, 0});
          OdGePoint3d x;
          if (CrossLines(P[2], s1, P[0], P[1] - P[0], x)) P[1] = x;
          break;
        }
        case 2:
        case 4: {
          moveRule({1, bend ? 5 : 4, 1});
          OdGePoint3d x;
          if (CrossLines(P[0], s0, P[1], P[2] - P[1], x)) P[1] = x;
          secondLastOn(P[n - 1], s0);
          break;
        }
        case 3: moveRule({2, bend ? 4 : 3, kS1xA}); break;
        case 5: {
          moveRule({-2, -1, 0});
          OdGePoint3d x;
          if (CrossLines(f.farEnd, s1, P[n - 2], P[n - 1] - P[n - 2], x)) P[n - 2] = x;
          break;
        }
        case 6: moveRule({-1, -1, kS0xA}); break;
        default: break;
      }
    }
  }
  return commitShapeVertices(definition, P, s.ip, shared);
}
