// The previews of the definitions that do not go through the face outline: rings and springs in their
// own plane and drawing units, the D1 tie between the two bars it holds, and the two stirrup pairs.
#include <algorithm>
#include <cmath>
#include <memory>

#include "BarGeometry.h"
#include "BarPreviewGeometry.h"
#include "BarPreviewLines.h"
#include "BarVectors.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "YlRcBarDefinitionRing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A definition with another number of vertices than its shape has.
constexpr int32_t kWrongVertexCount = 5460;

// The leading decimal digits of the name suffix; 0 without any (saturating well above the kinds read).
int32_t SuffixNumber(const YlRcBarDefinition& definition) {
  OdChar* raw = nullptr;
  if (!definition.getNameSuffix(raw)) return 0;
  const std::unique_ptr<OdChar[]> suffix(raw);
  int32_t value = 0;
  for (const OdChar* c = suffix.get(); *c >= u'0' && *c <= u'9'; ++c)
    value = std::min(value * 10 + (*c - u'0'), 1000000);
  return value;
}

// Value i of a spring's zone list, 0 when the definition has fewer.
double ZoneValue(const OdArray<double>& values, int i) {
  return i < static_cast<int>(values.length()) ? values[i] : 0.0;
}

bool WrongVertexCount(const YlRcBarVertexArray& vertices, int wanted) {
  if (vertices.length() == wanted) return false;
  ShowMessageById(kWrongVertexCount, 48);
  return true;
}

bool SameCodeIgnoringCase(const OdChar* code, const char16_t* wanted) {
  if (!code) return false;
  for (; *code && *wanted; ++code, ++wanted) {
    const auto upper = [](OdChar c) { return c >= u'a' && c <= u'z' ? static_cast<OdChar>(c - u'a' + u'A') : c; };
    if (upper(*code) != upper(*wanted)) return false;
  }
  return *code == *wanted;
}

// The spring seen from the side: the zig-zag of its three zones and the rectangle of its covers.
bool SpringSidePreview(const YlRcBarDefinitionSpring& spring, const BarPreviewStream& out) {
  TZBar::TzCoverDirType side1 = 0, side2 = 0;
  double cover = 0.0, cover2 = 0.0, coverStart = 0.0, coverEnd = 0.0;
  spring.getRingCover(&side1, &side2, &cover, &cover2);
  spring.getCover(nullptr, nullptr, &coverStart, &coverEnd);
  const double d = spring.getRingDiameter();
  TheGlobalStruct().curveDiameter = d;
  const OdArray<double> pitches = spring.getPitchArray(), lengths = spring.getDistArray();

  OdGePoint3dArray points;
  auto add = [&](double x, double y) { points.append(OdGePoint3d(x, y, 0.0)); };
  add(d / 2, 0.0);
  add(-d / 2, 0.0);
  double y0 = 0.0, total = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double length = ZoneValue(lengths, k);
    const double step = 2 * ZoneValue(pitches, k) > d / 16 ? 2 * ZoneValue(pitches, k) : d / 16;
    for (double t = 0.0; t <= length; t += step) {
      // A step that does not move t on (zero diameter and pitch, or too small against t) would never
      // end, and a zone of more steps than a preview can show would take as long: the zone is drawn as
      // one pair at its end.
      if (!(t + step > t) || !(length / step <= kMaxSpringSteps)) {
        add(d / 2, y0 + length);
        add(-d / 2, y0 + length);
        break;
      }
      const double h = length < t + step ? length - t : step;
      add(d / 2, y0 + t + h / 2);
      add(-d / 2, y0 + t + h);
    }
    if (k < 2) add(-d / 2, y0 + length);
    y0 += length;
    total += length;
  }
  const int n = static_cast<int>(points.length());
  const OdGePoint3d first((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2, 0.0);
  const OdGePoint3d last((points[n - 2].x + points[n - 1].x) / 2, (points[n - 2].y + points[n - 1].y) / 2, 0.0);
  out.point(first, true);
  for (const OdGePoint3d& p : points) out.point(p, false);
  out.point(last, true);

  const OdGePoint3d corner(-d / 2 - cover, -coverStart, 0.0);
  const OdGeVector3d width(d + 2 * cover, 0, 0), height(0, coverStart + total + coverEnd, 0);
  const OdGePoint3d rectangle[5] = {corner, corner + width, corner + width + height, corner + height, corner};
  for (int i = 0; i < 4; ++i) out.segment(rectangle[i], rectangle[i + 1], true, true);
  out.marker(OdGePoint3d::kOrigin, false);
  out.marker(OdGePoint3d::kOrigin + height, false);
  return true;
}

// The offset stored for vertex i, as direction times offset, with the direction transformed only.
OdGeVector3d SideShift(const YlRcBarVertex& v, PreviewValues& values) {
  return (values.base() * v.coverVector) * values.length(v.cover);
}

}  // namespace

bool RingPreview(const YlRcBarDefinitionRing& ring, const BarPreviewStream& out) {
  // The circle's radius is the ring diameter value itself.
  const double r = ring.getRingDiameter();
  for (int k = 0; k <= 50; ++k) {
    OdGeVector3d v(r, 0, 0);
    v.rotateBy(k * 2 * kPi / 50, OdGeVector3d::kZAxis);
    out.point(OdGePoint3d::kOrigin + v, false);
  }
  out.marker(OdGePoint3d::kOrigin, false);
  return true;
}

bool SpringPreview(const YlRcBarDefinitionSpring& spring, const BarPreviewStream& out) {
  if (SuffixNumber(spring) != 2) return RingPreview(spring, out);
  return SpringSidePreview(spring, out);
}

bool TiePreview(YlRcBarDefinition& tie, const BarPreviewStream& out) {
  YlRcBarVertexArray vertices;
  OdGeVector3d coverDirStart, coverDirEnd;
  double coverStart = 0.0, coverEnd = 0.0;
  tie.getVertices(vertices, &coverDirStart, &coverDirEnd, &coverStart, &coverEnd, nullptr);
  PreviewValues values(tie.getBaseMatrix());
  const double d = values.length(tie.getBarDiameter());
  YlRcBarAnchor anchors[2];
  tie.getAnchors(anchors);
  const OdGeVector3d startCover = values.direction(coverDirStart) * values.length(coverStart);
  const OdGeVector3d endCover = values.direction(coverDirEnd) * values.length(coverEnd);
  if (WrongVertexCount(vertices, 2)) return false;

  // Converted first, then through the base matrix.
  const OdGePoint3d e = values.base() * values.converted(vertices[0]->point);
  const OdGePoint3d f = values.base() * values.converted(vertices[1]->point);
  const OdGePoint3d m = e + (f - e) / 2;
  // The tie's end holds a bar of the anchor's bend value times the tie's diameter.
  const double b = anchors[0].bendDiameter * d;
  OdGeVector3d u = e - m, unit;
  const double a = u.length() - (d + b / 2);
  u = SafeUnitVector(unit, u) * a;
  const double w = d + b;
  const double r = std::sqrt(a * a + w * w / 4);
  const double phi = r > 0 ? std::asin((w / 2) / r) : 0.0;
  OdGeVector3d v = u;
  v.rotateBy(-phi, OdGeVector3d::kZAxis);
  v = SafeUnitVector(unit, v) * r;

  out.point(e, false);
  out.point(f, false);
  out.marker(m + v + startCover, false);
  out.marker(m - v + endCover, false);
  return true;
}

bool PairPreview(YlRcBarDefinition& first, const int32_t* marks, const BarPreviewStream& out) {
  int32_t a = 0, b = 0;
  if (!first.getPairedMarks(a, b)) {
    DebugTrace(u"Error in supplement information");
    return false;
  }
  const bool givenFirst = marks[0] == a && marks[1] == b;
  if (!givenFirst && !(marks[0] == b && marks[1] == a)) {
    DebugTrace(u"Error in supplement information");
    return false;
  }
  const std::unique_ptr<DefinitionPointer> opened = OpenMarkDefinition(marks[1], OdDb::kForWrite);
  if (!opened) return false;
  YlRcBarDefinition& second = *opened->object();
  const std::unique_ptr<OdChar[]> code(second.getShapeCode());
  int32_t a2 = 0, b2 = 0;
  if (!SameCodeIgnoringCase(code.get(), u"TT2") || !second.getPairedMarks(a2, b2) || a2 != a || b2 != b) {
    DebugTrace(u"Error in supplement information");
    return false;
  }
  YlRcBarDefinition& p = givenFirst ? first : second;
  YlRcBarDefinition& q = givenFirst ? second : first;
  YlRcBarVertexArray vp, vq;
  p.getVertices(vp, nullptr, nullptr, nullptr, nullptr, nullptr);
  q.getVertices(vq, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (WrongVertexCount(vp, 4) || WrongVertexCount(vq, 4)) return false;

  GlobalStruct& g = TheGlobalStruct();
  ClearPreviewWork();
  PreviewValues mp(p.getBaseMatrix()), mq(q.getBaseMatrix());
  for (int i = 0; i < 4; ++i) {
    if (i < 3) {
      g.pointDirections.append(mq.direction(vq[i]->coverVector));
      g.segmentOffsets.append(mq.length(vq[i]->cover));
    }
    g.barPoints.append(mq.point(vq[i]->axisPoint));
    g.pickedPoints.append(mq.point(vq[i]->point));
  }
  g.pointDirections.append(mp.base() * vp[1]->coverVector);
  g.segmentOffsets.append(mp.length(vp[1]->cover));
  g.barPoints.append(g.barPoints[0]);
  g.pickedPoints.append(g.pickedPoints[0]);

  OdGeVector3d o[4];
  for (int k = 0; k < 4; ++k) o[k] = g.pointDirections[k] * g.segmentOffsets[k];
  g.pickedPoints[0] += o[0] + o[3];
  g.pickedPoints[1] += o[0] + o[1];
  g.pickedPoints[2] += o[1] + o[2];
  g.pickedPoints[3] += o[2] + o[3];
  g.pickedPoints[4] = g.pickedPoints[0];
  // The pair stands where its first bar's second vertex is.
  const OdGeVector3d s = mp.point(vp[1]->axisPoint) - mp.point(vp[0]->axisPoint);
  for (int i = 0; i < 5; ++i) {
    g.pickedPoints[i] += s;
    g.barPoints[i] += s;
  }
  for (int i = 0; i < 5; ++i) {
    out.point(g.barPoints[i], true);
    if (i < 4 && !g.pointDirections[i].isZeroLength())
      out.segment(g.pickedPoints[i], g.pickedPoints[i + 1], true, true);
  }
  return true;
}

bool DoubledStirrupPreview(YlRcBarDefinition& stirrup, const BarPreviewStream& out) {
  YlRcBarVertexArray vertices;
  stirrup.getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (WrongVertexCount(vertices, 5)) return false;
  GlobalStruct& g = TheGlobalStruct();
  g.pickedPoints = OdGePoint3dArray();
  PreviewValues values(stirrup.getBaseMatrix());

  // The stirrup and its copy moved by half its side from vertex 1 to vertex 2.
  OdGePoint3d f = values.point(vertices[0]->axisPoint);
  OdGeVector3d t = values.point(vertices[1]->axisPoint) - f;
  const OdGeVector3d w = values.point(vertices[2]->axisPoint) - values.point(vertices[1]->axisPoint);
  for (const OdGePoint3d& p : {f, f + t, f + t + w, f + w, f + w / 2, f + t + w / 2, f + t + 1.5 * w, f + 1.5 * w, f})
    out.point(p, true);

  f = values.point(vertices[0]->point);
  t = values.point(vertices[1]->point) - f;
  const OdGeVector3d wide = 1.5 * (values.point(vertices[2]->point) - values.point(vertices[1]->point));
  OdGeVector3d o[4];
  for (int k = 0; k < 4; ++k) o[k] = SideShift(*vertices[k], values);
  g.pickedPoints.append(f + o[0] + o[3]);
  g.pickedPoints.append(f + o[0] + o[1] + t);
  g.pickedPoints.append(f + o[1] + o[2] + t + wide);
  g.pickedPoints.append(f + o[2] + o[3] + wide);
  g.pickedPoints.append(g.pickedPoints[0]);
  for (int i = 0; i < 4; ++i)
    if (!vertices[i]->coverVector.isZeroLength()) out.segment(g.pickedPoints[i], g.pickedPoints[i + 1], true, true);
  return true;
}
