// The segment rows of a mark's bar for the window's segment list and the edit commands. One record is
// reused for every row: a row overwrites what it sets and leaves the rest as the previous row left it.
#include <cmath>
#include <memory>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "ItemManagerExports.h"
#include "ItemManagerInternal.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarVertex.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double toDisplay(double value) {
  UnitsAndInputs units;
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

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
  return component > OdGeContext::gTol.equalVector() ? size : -size;
}

YlRcBarDefinitionPtr openForSegments(const OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcBarDefinition> opened(id, OdDb::kForRead);
  if (opened.openStatus() == eOk) return YlRcBarDefinitionPtr(opened.object());
  if (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo)
    return YlRcBarDefinition::cast(id.openObject(OdDb::kForNotify));
  return YlRcBarDefinitionPtr();
}

void reportAnchor(SegmentRowData& row, const YlRcBarAnchor& anchor, double diameter, SegmentCallback callback) {
  row.row = anchorCode(anchor.type);
  row.angle = anchor.bendAngle * 180.0 / kPi;
  row.length = toDisplay(anchor.length);
  row.mandrel = toDisplay(anchor.bendDiameter * diameter);
  callback(&row);
}

bool segmentRows(int32_t mark, int32_t subItem, SegmentCallback callback, const OdGeMatrix3d* matrix,
                 const OdGePoint3d* reference, bool withAnchors) {
  SegmentRowData row;
  ClearSegmentRow(row);
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  YlRcBarDefinitionPtr definition = openForSegments(id);
  if (definition.isNull()) return false;

  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.get()).get()) {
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
        averages.assign(segments, 0.0);
        for (int32_t i = 0; i < count; ++i) {
          std::unique_ptr<YlRcBarDefinition> item(new YlRcBarDefinition(*definition, i));
          for (int32_t j = 0; j < segments; ++j) averages[j] += item->getSegLength(j, true, -1);
        }
        for (double& value : averages) value /= count;
      }
    }
  }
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
    units.ConvertPointFromStorage(&point.x);
    if (matrix) point.transformBy(*matrix);
    return point;
  };
  const int count = vertices.length();
  OdGePoint3d previous;  // the arc's middle vertex while in an arc
  bool inArc = false;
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
        if (reference && reference->distanceTo(previous) > reference->distanceTo(current)) v = -v;
        row.length = segmentLength(s++);
        if (!v.isZeroLength()) v = v.normalize() * row.length;
        row.projectionX = signedProjection(v.x);
        row.projectionY = signedProjection(v.y);
        row.angle = OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis) * 180.0 / kPi;
      }
      const double fillet = vertices[i]->fillet;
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
    return false;
  }
}

bool GetBarSegment(int32_t mark, int32_t subItem, SegmentCallback callback) {
  return GetSegmentData(mark, subItem, callback, nullptr, nullptr, true);
}
