// The segment rows of a mark's bar for the window's segment list and the edit commands, and the flat
// outline of its bar for the window's small 3D views. One segment record is reused for every row: a row
// overwrites what it sets and leaves the rest as the previous row left it.
#include <cmath>
#include <memory>
#include <vector>

#include "ArcGeometry.h"
#include "BarFromDrawing.h"
#include "DbPolyline.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "ItemManagerExports.h"
#include "ItemManagerInternal.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarVertex.h"
#include "win/module.h"

namespace {

// Turns a mark into plain numbers: segment rows handed to a callback, or outline points with the
// indexes where arcs start. Both paths look up the mark's definition and open it for reading, or
// reach it in memory when it is being written elsewhere. The row path sends the start anchor, the
// segments and the end anchor in that order; the outline path yields points that FillScene breaks
// into a plain point sequence. Exceptions end at the exported functions, which then answer false.
constexpr double kPi = 3.14159265358979323846;

double toDisplay(double value) {
  UnitsAndInputs units;
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

// Negative codes keep anchor rows apart from segment rows, which count up from 1.
int32_t anchorCode(int32_t type) {
  switch (type) {
  case 1: return -1;
  case 2: return -2;
  case 6: return -3;
  default: return -4;
  }
}

// Positive when the projection points along the axis, negative otherwise (a zero projection too).
double signedProjection(double component) {
  const double size = std::fabs(component);
  // A positive component within the tolerance takes the minus branch too, so a tiny 1e-12 comes
  // out negative.
  return component > OdGeContext::gTol.equalVector() ? size : -size;
}

YlRcBarDefinitionPtr openForSegments(const OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcBarDefinition> opened(id, OdDb::kForRead);
  if (opened.openStatus() == eOk) return YlRcBarDefinitionPtr(opened.object());
  // A read open is refused while the object is open for write or undo; opening for notify still
  // reaches it. Any other status, erased included, gives null.
  if (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo)
    return YlRcBarDefinition::cast(id.openObject(OdDb::kForNotify));
  return YlRcBarDefinitionPtr();
}

void reportAnchor(SegmentRowData& row, const YlRcBarAnchor& anchor, double diameter, SegmentCallback callback) {
  row.row = anchorCode(anchor.type);
  row.angle = anchor.bendAngle * 180.0 / kPi;
  row.length = toDisplay(anchor.length);
  // The bend diameter is a factor of the bar diameter: 4 on a bar of 10 makes 40 before the unit
  // conversion. The projections are not touched here, so the caller must clear them if a segment
  // row went before.
  row.mandrel = toDisplay(anchor.bendDiameter * diameter);
  callback(&row);
}

// False means the mark, its definition or its vertices could not be had. A ring or a null callback
// gives true without any row.
bool segmentRows(int32_t mark, int32_t subItem, SegmentCallback callback, const OdGeMatrix3d* matrix,
                 const OdGePoint3d* reference, bool withAnchors) {
  SegmentRowData row;
  ClearSegmentRow(row);
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  YlRcBarDefinitionPtr definition = openForSegments(id);
  if (definition.isNull()) return false;

  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.get()).get()) {
    // A base gets a single row, its projection equal to its length, and never reaches the vertex
    // walk.
    row.row = 1;
    row.length = std::max(toDisplay(base->getLength(true, true, false, 0)), 0.0);
    row.projectionX = row.length;
    if (callback) callback(&row);
    return true;
  }

  // The source of vertices and lengths: one sub-item, the definition with averaged lengths, or itself.
  std::unique_ptr<YlRcBarDefinition> single;
  std::vector<double> averages;
  if (definition->isFreeLengthItem()) {
    int32_t delimiter = 0, naming = 0;
    if (subItem >= 0) {
      single.reset(new YlRcBarDefinition(*definition, subItem));
    } else {
      const int32_t count = definition->getNrFreeItems(delimiter, naming);
      const int32_t segments = definition->getSegNr();
      if (count > 0 && segments > 0) {
        // Sums in stored units and converts only on output: two sub-items whose first segments are
        // 100 and 140 give 120. With no sub-items or segments the list stays empty, and
        // segmentLength falls back to the definition itself.
        averages.assign(segments, 0.0);
        for (int32_t i = 0; i < count; ++i) {
          std::unique_ptr<YlRcBarDefinition> item(new YlRcBarDefinition(*definition, i));
          for (int32_t j = 0; j < segments; ++j) averages[j] += item->getSegLength(j, true, -1);
        }
        for (double& value : averages) value /= count;
      }
    }
  }
  // A borrowed pointer: single or definition owns the object and must live as long as source is
  // used.
  YlRcBarDefinition* source = single ? single.get() : definition.get();
  auto segmentLength = [&](int32_t s) {
    if (!single && s < static_cast<int32_t>(averages.size())) return toDisplay(averages[s]);
    return toDisplay(source->getSegLength(s, true, -1));
  };

  YlRcBarVertexArray vertices;
  if (source->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  const double diameter = source->getBarDiameter();
  YlRcBarAnchor anchors[2];
  if (withAnchors) source->getAnchors(anchors);
  else anchors[0].type = anchors[1].type = 0;

  if (definition->isKindOf(YlRcBarDefinitionRing::desc())) return true;
  if (!callback) return true;

  if (anchors[0].type != 0) reportAnchor(row, anchors[0], diameter, callback);

  auto pointAt = [&](int i) {
    OdGePoint3d point = vertices[i]->point;
    UnitsAndInputs units;
    // Units are converted before the matrix is applied, so any translation in the matrix has to be
    // in converted units.
    units.ConvertPointFromStorage(&point.x);
    if (matrix) point.transformBy(*matrix);
    return point;
  };
  const int count = vertices.length();
  OdGePoint3d previous;  // the arc's middle vertex while in an arc
  bool inArc = false;
  // k numbers the rows and s picks the segment, so row 1 shows segment 0. Four vertices with an
  // arc starting at the second give two rows: the straight to vertex 1, then the arc that ends at
  // vertex 3. Its middle vertex makes no row.
  int32_t k = 0, s = 0;
  for (int i = 0; i < count; ++i) {
    const OdGePoint3d current = pointAt(i);
    if (i > 0) {
      row.row = ++k;
      if (inArc) {
        row.length = segmentLength(s++);
        row.angle = row.projectionX = row.projectionY = 0.0;
      } else {
        OdGeVector3d v = current - previous;
        // Turns the segment so that it runs from the end nearer the reference to the farther one,
        // whichever way the bar was drawn.
        if (reference && reference->distanceTo(previous) > reference->distanceTo(current)) v = -v;
        row.length = segmentLength(s++);
        // The direction comes from the points but the size from the segment length: direction (3,
        // 4) with length 100 gives projections 60 and 80. A zero vector cannot be normalised and
        // stays as it is.
        if (!v.isZeroLength()) v = v.normalize() * row.length;
        row.projectionX = signedProjection(v.x);
        row.projectionY = signedProjection(v.y);
        row.angle = OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis) * 180.0 / kPi;
      }
      const double fillet = vertices[i]->fillet;
      // A fillet of 25 on a bar of 10 gives 2 * 25 - 10 = 40. Without a fillet the formula would
      // yield a negative mandrel, hence the plain 0.
      row.mandrel = fillet != 0.0 ? toDisplay(2.0 * fillet - diameter) : 0.0;
      callback(&row);
    }
    // An arc needs its middle and end vertex: a damaged definition whose last arc lacks them goes on
    // straight instead of reading past its vertices.
    if (vertices[i]->arcStart && i + 2 < count) {
      previous = pointAt(++i);
      inArc = true;
    } else {
      previous = current;
      inArc = false;
    }
  }

  if (anchors[1].type != 0) {
    // The record still holds the last segment's projections, which the anchor row would otherwise
    // repeat.
    row.projectionX = row.projectionY = 0.0;
    reportAnchor(row, anchors[1], diameter, callback);
  }
  return true;
}

}  // namespace

bool GetSegmentData(int32_t mark, int32_t subItem, SegmentCallback callback, const OdGeMatrix3d* matrix,
                    const OdGePoint3d* reference, bool withAnchors) {
  try {
    return segmentRows(mark, subItem, callback, matrix, reference, withAnchors);
  } catch (...) {
    // Rows sent before the exception have already reached the callback, so false does not mean
    // that none came.
    return false;
  }
}

bool GetBarSegment(int32_t mark, int32_t subItem, SegmentCallback callback) {
  return GetSegmentData(mark, subItem, callback, nullptr, nullptr, true);
}

namespace {

using SchemeAsPolyFn = void (*)(const OdDbObjectId*, OdSmartPtr<OdDbPolyline>*, bool);

// The scheme library, released on every way out.
struct SchemeLibrary {
  HMODULE module = LoadLibraryW(u"PvReoBarSummary.orx");
  ~SchemeLibrary() {
    if (module) FreeLibrary(module);
  }
};

// One section of the spring's outline from x0 over the length: crests at the middle of each step, troughs
// at its end.
void springSection(double x0, double length, double pitch, double m, double diameter, OdGePoint3dArray& points) {
  // The step is twice the pitch but at least m, so a zero pitch still advances the loop. With
  // pitch 30 and length 100 the step is 60: crests at 30 and 80, troughs at 60 and 100, the last
  // step being cut to 40.
  const double h = 2.0 * pitch > m ? 2.0 * pitch : m;
  if (h <= 0.0 || length <= 0.0) return;
  for (double s = 0.0; s <= length; s += h) {
    const double t = s + h > length ? length - s : h;
    points.append(OdGePoint3d(x0 + s + t / 2.0, diameter, 0.0));
    points.append(OdGePoint3d(x0 + s + t, 0.0, 0.0));
  }
}

}  // namespace

// Appends to points without clearing them. The baseline points between sections are added even
// when a section is empty.
void SpringOutline(double diameter, const double distances[3], const double pitches[3], OdGePoint3dArray& points) {
  const double m = diameter / 16.0;
  springSection(0.0, distances[0], pitches[0], m, diameter, points);
  double x0 = distances[0];
  points.append(OdGePoint3d(x0, 0.0, 0.0));
  springSection(x0, distances[1], pitches[1], m, diameter, points);
  x0 = distances[0] + distances[1];
  points.append(OdGePoint3d(x0, 0.0, 0.0));
  springSection(x0, distances[2], pitches[2], m, diameter, points);
}

void PolylineToSlidePoints(const OdDbPolyline& polyline, OdGePoint3dArray& points, OdArray<int32_t>& arcStarts) {
  points.clear();
  arcStarts.clear();
  OdGePoint3d previous;
  double previousBulge = 0.0;
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    OdGePoint3d point;
    polyline.getPointAt(i, point);
    point.z = 0.0;
    // A bulge between two equal points (a corner the scheme rounds with no radius) is no arc: there is no
    // circle through one point.
    if (i > 0 && previousBulge != 0.0 && !previous.isEqualTo(point)) {
      const OdGeCircArc3d arc = ArcFromBulgeAndNormal(previous, point, previousBulge, OdGeVector3d::kZAxis);
      // The start point is already the last one in the list, so its index is the length less one.
      // A first segment with a bulge gives start, middle, end and the arc start 0.
      arcStarts.append(static_cast<int32_t>(points.length()) - 1);
      points.append(arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0));
    }
    points.append(point);
    previous = point;
    // A vertex's bulge describes the segment that leaves it, so it is kept for the next pass.
    previousBulge = polyline.getBulgeAt(i);
  }
  // The copy matters: append may reallocate the array while its argument still refers to an
  // element inside it.
  if (polyline.isClosed() && !points.isEmpty()) points.append(OdGePoint3d(points[0]));
}

namespace {

bool slidePoints(int32_t mark, OdGePoint3dArray* points, OdArray<int32_t>* arcStarts) {
  if (!points || !arcStarts) return false;
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  // Declared before the definition and the polyline so that it is destroyed after them: the module
  // stays loaded until both pointers are released.
  SchemeLibrary library;
  if (!library.module) {
    ShowMessageById(5068, 16);
    return false;
  }
  YlRcBarDefinitionPtr definition = openForSegments(id);
  if (definition.isNull()) return false;
  if (YlRcBarBaseDefinition::cast(definition.get()).get()) {
    // A base is drawn as a line from 0 to 1, whatever its real length.
    points->append(OdGePoint3d(0, 0, 0));
    points->append(OdGePoint3d(1, 0, 0));
    return true;
  }
  if (const YlRcBarDefinitionSpring* spring = YlRcBarDefinitionSpring::cast(definition.get()).get()) {
    double distances[3] = {0, 0, 0}, pitches[3] = {0, 0, 0};
    for (int32_t i = 0; i < 3; ++i) {
      // The first value is always asked for, the others only when the spring has them. A missing
      // distance stays 0, and springSection then adds nothing for it.
      if (i == 0 || spring->getDistLen() > i) spring->getDist(i, distances[i]);
      if (i == 0 || spring->getPitchLen() > i) spring->getPitch(i, pitches[i]);
    }
    arcStarts->clear();
    SpringOutline(spring->getRingDiameter(), distances, pitches, *points);
    return true;
  }
  auto scheme = reinterpret_cast<SchemeAsPolyFn>(GetProcAddress(library.module, "getSchemeAsPoly"));
  if (!scheme) return false;
  // The scheme library appends to the caller's polyline: an empty one goes in, no vertex means no outline.
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  try {
    scheme(&id, &polyline, true);
  } catch (...) {
    // The exception is reported but does not end the call: vertices already in the polyline are
    // still used.
    ShowMessageText(u"Ve funkci getSchemeAsPoly se vyskytla vyjimka", 16);
  }
  if (polyline.isNull() || polyline->numVerts() == 0) return false;
  PolylineToSlidePoints(*polyline, *points, *arcStarts);
  if (!points->isEmpty()) {
    // Held as a separate vector because the loop also moves the first point, to the origin.
    const OdGeVector3d shift = (*points)[0].asVector();
    for (OdGePoint3d& point : *points) point -= shift;
  }
  return true;
}

}  // namespace

bool GetBarSlidePoints(int32_t mark, OdGePoint3dArray* points, OdArray<int32_t>* arcStarts) {
  // A broken outline (a kit error on its geometry) is no outline: nothing leaves the export.
  try {
    return slidePoints(mark, points, arcStarts);
  } catch (...) {
    return false;
  }
}

bool FillScene(int32_t mark, ScenePointCallback callback) {
  try {
    OdGePoint3dArray points;
    OdArray<int32_t> arcStarts;
    if (!GetBarSlidePoints(mark, &points, &arcStarts)) return false;
    OdGePoint3dArray scene;
    const int count = static_cast<int>(points.length());
    for (int i = 0; i < count;) {
      if (arcStarts.contains(i) && i + 2 < count) {
        TessellateArcThroughPoints(points[i], points[i + 1], points[i + 2], scene);
        // Stops on the arc's end point rather than past it, as another arc may start there. With
        // five points and arcs at 0 and 2, both arcs are tessellated and then point 4 is appended.
        i += 2;
      } else {
        scene.append(points[i]);
        ++i;
      }
    }
    // The callback gets a pointer into a local array, valid only during the call; a receiver that
    // keeps the point must copy it.
    for (const OdGePoint3d& point : scene)
      if (callback) callback(&point);
    return true;
  } catch (...) {
    return false;
  }
}
