// Cells around the outside of a closed boundary polyline. The boundary is turned into the frame of the
// rows for the layout and turned back afterwards, so it is opened for write.
#include <algorithm>
#include <cmath>

#include "CellLayout.h"
#include "Db2dPolyline.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "sds.h"

double firstCrossingAngle = -10.0;
double lastCrossingAngle = -10.0;

namespace {

constexpr double kPi = 3.14159265358979323846;
const OdGeTol kExact(1e-10);

void printStatus(const char16_t* format, OdResult status) { ovPrintf(format, orvaErrorStatusText(status)); }

// The boundary's crossings with a temporary line; extendLine lets the line run on both ways.
OdGePoint3dArray crossings(const OdDbEntity* boundary, const OdGePoint3d& from, const OdGePoint3d& to,
                           bool extendLine) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(from);
  line->setEndPoint(to);
  OdGePoint3dArray points;
  boundary->intersectWith(line.get(), extendLine ? OdDb::kExtendArg : OdDb::kOnBothOperands, points);
  return points;
}

bool equalsAny(const OdGePoint3d& p, const OdGePoint3dArray& points) {
  for (const OdGePoint3d& q : points)
    if (p.isEqualTo(q, kExact)) return true;
  return false;
}

double foldedAngle(const OdGeVector2d& v) {
  double a = v.angle();
  if (a > kPi) a -= kPi;
  return a;
}

OdGePoint3d P(double x, double y) { return OdGePoint3d(x, y, 0.0); }

}  // namespace

void appendUnique(OdGePoint2dArray& points, const OdGePoint2d& point) {
  for (const OdGePoint2d& p : points)
    if (p.isEqualTo(point)) return;
  points.append(point);
}

void appendUnique(OdGePoint3dArray& points, const OdGePoint3d& point) {
  for (const OdGePoint3d& p : points)
    if (p.isEqualTo(point)) return;
  points.append(point);
}

int boundaryKind(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForRead);
  if (opened != eOk) {
    printStatus(u"\nCannot open object - %s.\n", opened);
    return -1;
  }
  if (object->isKindOf(OdDb2dPolyline::desc())) {
    OdDbPolylinePtr copy = OdDbPolyline::createObject();
    const OdResult converted = copy->convertFrom(OdDbEntity::cast(object).get(), false);
    if (converted != eOk) {
      printStatus(u"\nCannot convert polyline - %s.\n", converted);
      return -1;
    }
    return 2;
  }
  return object->isKindOf(OdDbPolyline::desc()) ? 2 : 0;
}

int rotateBoundary(const OdDbObjectId& id, double angle) {
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForWrite);
  if (opened != eOk) {
    printStatus(u"\nCannot open object - %s.\n", opened);
    return -1;
  }
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  const OdResult turned = entity.isNull() ? eNotApplicable
                                          : entity->transformBy(OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis));
  if (turned != eOk) {
    printStatus(u"\nPolyline transformation failed - %s.\n", turned);
    return -1;
  }
  return 1;
}

OdGePoint3dArray boundaryPoints(const OdDbObjectId& id) {
  OdGePoint3dArray points;
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForRead);
  OdDbPolylinePtr polyline = opened == eOk ? OdDbPolyline::cast(object) : OdDbPolylinePtr();
  if (polyline.isNull()) {
    printStatus(u"\nCannot open object - %s.\n", opened == eOk ? eNotThatKindOfClass : opened);
    return points;
  }
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    if (polyline->getBulgeAt(i) != 0.0 && polyline->segType(i) == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      polyline->getArcSegAt(i, arc);
      const OdGePoint3d c = arc.center();
      // The arc's extremes in x and y lie on the horizontal and the vertical line through its centre.
      points.append(crossings(polyline.get(), P(c.x, c.y), P(c.x + 1, c.y), true));
      points.append(crossings(polyline.get(), P(c.x, c.y), P(c.x, c.y + 1), true));
    }
    OdGePoint3d vertex;
    polyline->getPointAt(i, vertex);
    points.append(vertex);
  }
  return points;
}

int boundaryExtents(const OdDbObjectId& id, OdGePoint3d extents[2], double angle) {
  if (rotateBoundary(id, -angle) == -1) return -1;
  const OdGePoint3dArray points = boundaryPoints(id);
  if (points.isEmpty()) {
    // Nothing to measure: the boundary must not stay turned.
    rotateBoundary(id, angle);
    return -1;
  }
  OdGePoint3d lo = points[0], hi = points[0];
  for (const OdGePoint3d& p : points) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
  }
  extents[0] = P(lo.x, lo.y);
  extents[1] = P(hi.x, hi.y);
  return 1;
}

int pointInBoundary(const OdGePoint3d& point, const OdDbObjectId& id, int onBoundary) {
  int kind = 0;
  {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) {
      ovPrintf(u"\nCannot open object");
      return -1;
    }
    if (object->isKindOf(OdDb2dPolyline::desc())) kind = 1;
    else if (object->isKindOf(OdDbPolyline::desc())) kind = 2;
  }
  sds_resbuf* world = sds_buildlist(RTSHORT, 0, 0);
  sds_resbuf* user = sds_buildlist(RTSHORT, 1, 0);
  const sds_point wp = {point.x, point.y, point.z};
  sds_point up;
  sds_trans(wp, world, user, 0, up);
  int state = -1;
  [&] {
    if (kind == 0) {
      ovPrintf(u"\nSelected entity is not a polyline");
      return;
    }
    const OdGePoint3dArray vertices = boundaryPoints(id);
    OdGePoint3d e[2];
    if (boundaryExtents(id, e, 0.0) == -1) {
      ovPrintf(u"\nError during pline extrems computing");
      return;
    }
    const OdGePoint3d corners[4] = {P(e[0].x, e[0].y), P(e[0].x, e[1].y), P(e[1].x, e[1].y), P(e[1].x, e[0].y)};
    double reach = 0.0;
    for (const OdGePoint3d& c : corners) reach = std::max(reach, point.distanceTo(c));
    reach *= 3.0;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) {
      ovPrintf(u"\nCannot open object");
      return;
    }
    const OdDbEntity* boundary = OdDbEntity::cast(object).get();
    double a = 0.0;
    int agreeing = 0;
    while (agreeing < 3) {
      // Every ray counts against the limit, also one that only disagrees with the ones before it.
      if (a > 6.3) {
        state = -1;
        return;
      }
      sds_point end, ws, we;
      sds_polar(up, a, reach, end);
      sds_trans(up, user, world, 0, ws);
      sds_trans(end, user, world, 0, we);
      const OdGePoint3dArray hits = crossings(boundary, OdGePoint3d(ws[0], ws[1], ws[2]),
                                              OdGePoint3d(we[0], we[1], we[2]), false);
      if (equalsAny(point, hits)) {
        state = onBoundary;
        return;
      }
      bool grazes = false;
      for (const OdGePoint3d& h : hits) grazes = grazes || equalsAny(h, vertices);
      a += 0.01;
      if (grazes) continue;
      if (hits.size() % 2 == 1) {
        if (state == 0) {
          state = -1;
          agreeing = 0;
        } else {
          state = 1;
          ++agreeing;
        }
      } else {
        if (state == 1) {
          state = -1;
          agreeing = 0;
        } else {
          state = 0;
          ++agreeing;
        }
      }
    }
  }();
  sds_relrb(world);
  sds_relrb(user);
  return state;
}

int cellHitsBoundary(const OdDbObjectId& id, const OdGePoint3d corners[4]) {
  for (int i = 0; i < 4; ++i) {
    if (pointInBoundary(corners[i], id, 2) == 1) return -1;
    if (i >= 1 && pointInBoundary(corners[i - 1] + (corners[i] - corners[i - 1]) / 2.0, id, 2) == 1) return -1;
  }
  return 0;
}

int placeCell(const OdGePoint3d& p, double w, double h, int v, int s, const OdDbObjectId& id, OdGePoint3dArray* row,
              OdGePoint2dArray& centres) {
  const OdGePoint3d corners[4] = {p, P(p.x - s * w, p.y), P(p.x - s * w, p.y + v * h), P(p.x, p.y + v * h)};
  if (row != nullptr) {
    for (const OdGePoint3d& c : corners) {
      if (!row->isEmpty() && row->last().y != c.y) row->clear();
      if (v == -1) {
        appendUnique(*row, corners[2]);
        appendUnique(*row, corners[3]);
      }
    }
    if (cellHitsBoundary(id, corners) == -1) {
      if (v == -1) {
        for (int k = 0; k < 2 && !row->isEmpty(); ++k) row->removeLast();
      }
      return -1;
    }
  }
  appendUnique(centres, OdGePoint2d(p.x - s * w / 2.0, p.y + v * h / 2.0));
  return 0;
}

void sortRowCrossings(OdGePoint3dArray& crossings) {
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const OdGePoint3d& l, const OdGePoint3d& r) { return l.x < r.x; });
}

OdIntArray classifyRowGaps(const OdGePoint3dArray& x, const OdDbObjectId& id) {
  const int n = static_cast<int>(x.size());
  OdIntArray marks;
  marks.append(-1);
  for (int i = 1; i < n; ++i) {
    const double d = x[i].distanceTo(x[i - 1]);
    if (d == 0.0) {
      marks.append(-1);
      continue;
    }
    const OdGePoint3d middle(x[i - 1].x + d / 2.0, x[i].y, x[i].z);
    if (pointInBoundary(middle, id, 2) == 1) marks.append(0);
    else marks.append(marks[i - 1] == 1 ? -1 : 1);
  }
  marks.append(1);
  return marks;
}

double boundaryDirectionAt(const OdGePoint3d& point, const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return 0.0;
  OdDbPolylinePtr polyline = OdDbPolyline::cast(object);
  if (polyline.isNull()) return 0.0;
  const OdGePoint2d p(point.x, point.y);
  const unsigned int n = polyline->numVerts();
  double angle = 0.0;
  bool metVertex = false;
  OdGePoint2d previous;
  for (unsigned int j = 0; j < n; ++j) {
    OdGePoint2d vertex;
    polyline->getPointAt(j, vertex);
    double param = 0.0;
    if (polyline->getBulgeAt(j) != 0.0 && polyline->segType(j) == OdDbPolyline::kArc && polyline->onSegAt(j, p, param)) {
      OdGeCircArc2d arc;
      polyline->getArcSegAt(j, arc);
      angle = foldedAngle((p - arc.center()).perpVector());
    }
    if (p.isEqualTo(vertex, kExact)) {
      angle = 0.0;
      metVertex = true;
      break;
    }
    if (j >= 1 && previous != vertex && OdGeLineSeg2d(previous, vertex).isOn(p)) angle = foldedAngle(vertex - previous);
    previous = vertex;
  }
  if (!metVertex && n >= 2) {
    OdGePoint2d first, last;
    polyline->getPointAt(0, first);
    polyline->getPointAt(n - 1, last);
    if (first != last && OdGeLineSeg2d(last, first).isOn(p)) angle = foldedAngle(last - first);
  }
  return angle;
}

void placeRowCells(const OdGePoint3dArray& x, const OdIntArray& marks, double w, double h, const OdDbObjectId& id,
                   int /*rowIndex*/, OdGePoint3dArray& row, OdIntArray& sideMarks, const OdGePoint3d extents[2],
                   OdGePoint2dArray& centres) {
  const int n = static_cast<int>(x.size());
  for (int i = 0; i < n; ++i) {
    const int left = marks[i], right = marks[i + 1];
    int state = 0;
    if ((left == -1 || left == 1) && right == 0) state = 1;
    else if (left == 0 && (right == 1 || right == -1)) state = -1;
    else if ((left == 1 && right == -1) || (left == 1 && right == 1) || (left == -1 && right == 1)) state = 2;
    int gapCells = 0;
    if (i >= 1 && state == 1) {
      const double g = x[i].distanceTo(x[i - 1]);
      // Cells that fit into the gap beside the two bordering ones, counted in cell widths.
      if (g < 2 * w) state = 0;
      else gapCells = static_cast<int>(std::floor((g - 2 * w) / w));
    }
    const double phi = boundaryDirectionAt(x[i], id);
    int v = phi <= kPi / 2 ? 1 : -1;
    if (state == -1 && phi != kPi / 2) v = -v;
    if (v == 1) {
      for (int k = 0; k + 1 < static_cast<int>(row.size()); k += 2) {
        const OdGePoint3d& r0 = row[k];
        const OdGePoint3d& r1 = row[k + 1];
        if (r0.y != x[i].y || r1.y != x[i].y) continue;
        const double lo = std::min(r0.x, r1.x), hi = std::max(r0.x, r1.x);
        const double shifted = x[i].x - state * w;
        if ((lo < x[i].x && x[i].x < hi) || (lo < shifted && shifted < hi) ||
            (x[i].isEqualTo(r0, kExact) && x[i].isEqualTo(r1, kExact)))
          state = 0;
      }
    }
    sideMarks[i] = phi == kPi / 2 ? state : 0;
    bool remembered = false;
    int rememberedV = 0, rememberedS = 0;
    const bool first = i == 0, last = i == n - 1;
    if (v == 1 && firstCrossingAngle > 0 && lastCrossingAngle > 0 &&
        ((first && firstCrossingAngle < phi) || (last && lastCrossingAngle > phi))) {
      remembered = placeCell(x[i], w, h, -1, state, id, &row, centres) == 0;
      rememberedV = -1;
      rememberedS = state;
    }
    if (state == 2) {
      placeCell(x[i], w, h, v, 1, id, &row, centres);
      placeCell(x[i], w, h, v, -1, id, &row, centres);
    } else if (state != 0) {
      const bool placed = placeCell(x[i], w, h, v, state, id, &row, centres) == 0;
      if (placed) {
        remembered = true;
        rememberedV = v;
        rememberedS = state;
      }
      if (state == 1 && placed)
        for (int j = 1; j <= gapCells; ++j) placeCell(P(x[i].x - j * w, x[i].y), w, h, v, state, id, nullptr, centres);
    }
    if (remembered) {
      const auto fillTo = [&](double edge, double step) {
        const double dist = std::fabs(x[i].x - edge);
        if (dist <= 2 * w) return;
        const int count = static_cast<int>(std::ceil((dist - w) / w));
        for (int j = 1; j <= count; ++j)
          placeCell(P(x[i].x + step * j * w, x[i].y), w, h, rememberedV, rememberedS, id, nullptr, centres);
      };
      if (first) fillTo(extents[0].x, -1.0);
      if (last) fillTo(extents[1].x, 1.0);
    }
    if (first) firstCrossingAngle = phi;
    if (last) lastCrossingAngle = phi;
  }
}

void drawCellFrame(const OdGePoint2d& c, double w, double h, double angle) {
  OdDbPolylinePtr frame = OdDbPolyline::createObject();
  frame->addVertexAt(0, OdGePoint2d(c.x - w / 2, c.y - h / 2));
  frame->addVertexAt(1, OdGePoint2d(c.x + w / 2, c.y - h / 2));
  frame->addVertexAt(2, OdGePoint2d(c.x + w / 2, c.y + h / 2));
  frame->addVertexAt(3, OdGePoint2d(c.x - w / 2, c.y + h / 2));
  frame->setColorIndex(3);
  frame->setClosed(true);
  OdDbObjectId frameId;
  AppendEntityToSpace(frame.get(), frameId, u"*Model_Space", 1);
  rotateBoundary(frameId, angle);
}

namespace {

// Adds cells beyond the outermost rows until the wanted count is reached; the additions are not tested
// against the boundary.
void fillUp(OdGePoint2dArray& centres, double w, double h, int wanted) {
  const int start = static_cast<int>(centres.size());
  if (start <= 0 || start >= wanted) return;
  OdArray<double> levels;
  OdGePoint2dArray sides;
  OdIntArray lowest, highest;
  double lowY = 0.0, highY = 0.0;
  for (int i = 0; i < start; ++i) {
    const double y = centres[i].y;
    bool known = false;
    for (double level : levels) known = known || std::fabs(level - y) <= 1e-7;
    if (known) continue;
    levels.append(y);
    OdIntArray members;
    double lo = centres[i].x, hi = centres[i].x;
    for (int j = i; j < static_cast<int>(centres.size()); ++j) {
      if (std::fabs(centres[j].y - y) > 1e-6) continue;
      members.append(j);
      lo = std::min(lo, centres[j].x);
      hi = std::max(hi, centres[j].x);
    }
    if (hi - lo > 1e-6) {
      sides.append(OdGePoint2d(lo - w, y));
      sides.append(OdGePoint2d(hi + w, y));
      appendUnique(centres, sides[sides.size() - 2]);
      appendUnique(centres, sides.last());
    }
    if (levels.size() == 1 || y < lowY) {
      lowY = y;
      lowest = members;
    }
    if (levels.size() == 1 || y > highY) {
      highY = y;
      highest = members;
    }
  }
  OdGePoint2dArray upper, lower;
  for (int j : highest) upper.append(OdGePoint2d(centres[j].x, centres[j].y + h));
  for (int j : lowest) lower.append(OdGePoint2d(centres[j].x, centres[j].y - h));
  for (const OdGePoint2d& p : upper) appendUnique(centres, p);
  for (const OdGePoint2d& p : lower) appendUnique(centres, p);
  const int k = static_cast<int>(sides.size() + upper.size() + lower.size());
  int n = start;
  while (n + k < wanted) {
    for (unsigned int s = 0; s < sides.size(); ++s) {
      sides[s].x += s % 2 == 0 ? -w : w;
      appendUnique(centres, sides[s]);
    }
    for (OdGePoint2d& p : upper) {
      p.y += h;
      appendUnique(centres, p);
    }
    for (OdGePoint2d& p : lower) {
      p.y -= h;
      appendUnique(centres, p);
    }
    const int grown = static_cast<int>(centres.size());
    if (grown == n) break;  // nothing new: the count would never grow
    n = grown;
  }
}

}  // namespace

int layoutCellsAroundBoundary(const OdDbObjectId& id, double w, double h, double angle, int wanted,
                              OdGePoint2dArray& centres, int draw) {
  // The row loops step by the cell sizes: anything but a finite positive size never ends them.
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0 || h <= 0.0 || !std::isfinite(angle)) return 5;
  if (boundaryKind(id) <= 0) return 5;
  OdGePoint3d e[2];
  if (boundaryExtents(id, e, angle) == -1) {
    ovPrintf(u"\nError during pline extrems computing");
    return 5;
  }
  const double xmin = e[0].x, ymin = e[0].y, xmax = e[1].x, ymax = e[1].y;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) {
    rotateBoundary(id, angle);
    return 5;
  }
  OdDbEntityPtr boundary = OdDbEntity::cast(object);
  object.release();

  OdGePoint3dArray previous, row;
  OdIntArray sideMarks;
  int singleRows = 0;
  const int stacked = static_cast<int>(std::floor(w / h)) - 1;
  for (int i = 0;; ++i) {
    const double y = ymax - i * h;
    OdGePoint3dArray x = crossings(boundary.get(), P(xmin, y), P(xmax, y), false);
    bool allAtBottom = true;
    for (const OdGePoint3d& p : x) allAtBottom = allAtBottom && std::fabs(p.y - ymin) <= 1e-10;
    if (allAtBottom) x.clear();
    const bool below = x.isEmpty();
    if (below) x = previous;
    sortRowCrossings(x);
    double leftOverhang = 0.0, rightOverhang = 0.0;
    if (!previous.isEmpty() && !x.isEmpty()) {
      leftOverhang = previous.first().x - x.first().x;
      rightOverhang = x.last().x - previous.last().x;
    }
    if (i == 1 && singleRows == 1 && !previous.isEmpty()) {
      const OdGePoint3d q0 = previous.first();
      if (stacked > 0) {
        OdGePoint3d q = q0;
        for (int k = 0; k < stacked; ++k) {
          q.y += h;
          placeCell(q, w, h, 1, -1, id, nullptr, centres);
          placeCell(q, w, h, 1, 1, id, nullptr, centres);
        }
      }
      const auto columns = [&](double overhang, int side) {
        if (overhang <= w) return;
        const int count = static_cast<int>(std::ceil(overhang / w));
        for (int c = 0; c < count; ++c)
          for (int m = 0; m <= stacked; ++m)
            placeCell(P(q0.x + side * (2 + c) * w, q0.y + m * h), w, h, 1, side, id, nullptr, centres);
      };
      columns(leftOverhang, -1);
      columns(rightOverhang, 1);
    }
    if (i >= 1 && !below) {
      const OdIntArray marks = classifyRowGaps(x, id);
      sideMarks.clear();
      sideMarks.resize(x.size() + 1, 0);
      placeRowCells(x, marks, w, h, id, i, row, sideMarks, e, centres);
    } else {
      row.clear();
      int v = 1;
      if (below)
        for (unsigned int j = 0; j < x.size() && j < sideMarks.size(); ++j)
          if (sideMarks[j] != 0) placeCell(x[j], w, h, -1, sideMarks[j], id, &row, centres);
      if (x.size() < 2) {
        if (!x.isEmpty()) {
          placeCell(x[0], w, h, 1, -1, id, &row, centres);
          placeCell(x[0], w, h, 1, 1, id, &row, centres);
        }
        ++singleRows;
      } else {
        const double span = x.first().distanceTo(x.last());
        if (span > 0.0) {
          const int cells = static_cast<int>(std::ceil(span / w));
          const double margin = (cells * w - span) / 2.0;
          const double x0 = x.first().x - margin - w;
          double y0 = x.first().y;
          if (below) {
            v = -1;
            y0 = x.first().y - h;
          }
          for (int strip = 0; strip <= std::max(stacked, 0); ++strip)
            for (int c = 0; c < cells + 2; ++c)
              placeCell(P(x0 + c * w, y0 + v * strip * h), w, h, v, -1, id, &row, centres);
        }
      }
    }
    previous = x;
    if (i * h > ymax - ymin) break;
  }
  boundary.release();
  rotateBoundary(id, angle);

  fillUp(centres, w, h, wanted);
  for (OdGePoint2d& c : centres) {
    if (draw == 1) drawCellFrame(c, w, h, angle);
    c.rotateBy(angle);
  }
  return 0;
}
