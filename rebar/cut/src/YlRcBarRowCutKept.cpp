// The single cuts of a row cut's bars, kept between draws. Working one out opens the row, its definition,
// the cut view and the formwork cut, copies and re-rounds the definition's vertices and solves the section,
// bar by bar: most of what drawing a row cut costs. A kept cut stands while nothing it comes from has
// changed: the row's and the definition's stamps with the units then, what the definition hands out
// (compared bit for bit: a solve during a read open changes it without moving the stamp), what the row
// hands out (its frame, its formwork cut and each bar's own points, compared the same way: its members are
// public), the frames of the formwork cuts the computation may take (they carry no stamp), the row cut's
// own fields, the kit's tolerances, and the bar's placement. Queries get copies: drawing a cut changes it
// (the pending motion, bends redrawn as the view shows them), and a kept cut must stay as it was worked
// out. Its extents are kept with it: the window picks of a large drawing ask every row cut for them.
#include <algorithm>
#include <cstring>

#include "BarCutDefinition.h"
#include "Ge/GeExtents3d.h"
#include "ObjectRevision.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(const OdGePoint3d& a, const OdGePoint3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const OdGeVector3d& a, const OdGeVector3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!same(a.entry[i][j], b.entry[i][j])) return false;
  return true;
}
bool same(const OdGePoint3dArray& a, const OdGePoint3dArray& b) {
  if (a.length() != b.length()) return false;
  for (unsigned i = 0; i < a.length(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}
bool same(const RevisionKey& a, const RevisionKey& b) {
  return a.id == b.id && a.revision == b.revision && same(a.units, b.units);
}
bool same(const YlRcBarAnchor& a, const YlRcBarAnchor& b) {
  return a.type == b.type && same(a.bendDiameter, b.bendDiameter) && same(a.bendAngle, b.bendAngle) &&
         same(a.direction, b.direction) && same(a.straightLength, b.straightLength) &&
         same(a.straightLengthDiam, b.straightLengthDiam) && same(a.length, b.length) &&
         same(a.givenLength, b.givenLength) && same(a.givenLengthDiam, b.givenLengthDiam);
}
bool same(const YlRcBarVertex& a, const YlRcBarVertex& b) {
  if (!(same(a.point, b.point) && same(a.axisPoint, b.axisPoint) && a.arcStart == b.arcStart &&
        a.freeSegment == b.freeSegment && same(a.fillet, b.fillet) && same(a.openAngle, b.openAngle) &&
        same(a.coverVector, b.coverVector) && same(a.cover, b.cover) && same(a.tangentAxis, b.tangentAxis) &&
        same(a.sectionAxis, b.sectionAxis) && same(a.thirdAxis, b.thirdAxis)))
    return false;
  if (!a.sectionPoints || !b.sectionPoints) return !a.sectionPoints && !b.sectionPoints;
  if (a.sectionPoints->length() != b.sectionPoints->length()) return false;
  for (unsigned i = 0; i < a.sectionPoints->length(); ++i)
    if (!same((*a.sectionPoints)[i], (*b.sectionPoints)[i])) return false;
  return true;
}
bool same(const YlRcBarVertexArray& a, const YlRcBarVertexArray* b) {
  if (!b) return a.length() == 0;
  if (a.length() != b->length()) return false;
  for (int i = 0; i < a.length(); ++i)
    if (!same(*a.getAt(i), *b->getAt(i))) return false;
  return true;
}

// A formwork cut's frame as the computation reads it; not known when there is no such cut.
struct Frame {
  bool known = false;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  void read(const YlRcFormworkCut* cut) {
    known = cut != nullptr;
    if (cut) cut->getCoordSystem(origin, x, y, z);
  }
  bool operator==(const Frame& o) const {
    return known == o.known && (!known || (same(origin, o.origin) && same(x, o.x) && same(y, o.y) && same(z, o.z)));
  }
};

struct Plane {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  explicit Plane(const OdGePlane& plane) { plane.getCoordSystem(origin, u, v); }
  Plane() = default;
  bool operator==(const Plane& o) const { return same(origin, o.origin) && same(u, o.u) && same(v, o.v); }
};

// Everything a single cut of the row is worked out from, but the bar's placement and the definition's
// vertices.
struct Source {
  RevisionKey row, definition;
  const OdRxClass* definitionClass = nullptr;
  double diameter = 0.0;
  OdInt32 vertNr = 0;
  OdGePoint3d spacePoint;
  YlRcBarAnchor anchors[2];
  // The row's frame and formwork cut as it hands them out.
  OdGeVector3d rowX, rowY, rowZ;
  OdDbObjectId rowFormworkCut;
  // The kit's tolerances, which every comparison of points and vectors takes.
  double equalPoint = 0.0, equalVector = 0.0;
  // The formwork cut the view holds while it passes a change on, the cut's own, and the reference's
  // (read when the cut's own does not open).
  Frame held, own, referenced;
  OdDbObjectId defId, refId, formCutId, cutViewId, layer;
  Plane cutPlane, depthPlane;
  OdGeVector3d projectDir;
  OdGeMatrix3d cutMatrix;
  bool trueWidth = false;
  OdInt32 drawing[4] = {0, 0, 0, 0};

  bool operator==(const Source& o) const {
    if (!(same(row, o.row) && same(definition, o.definition) && definitionClass == o.definitionClass &&
          same(diameter, o.diameter) && vertNr == o.vertNr && same(spacePoint, o.spacePoint) &&
          same(anchors[0], o.anchors[0]) && same(anchors[1], o.anchors[1]) && same(rowX, o.rowX) &&
          same(rowY, o.rowY) && same(rowZ, o.rowZ) && rowFormworkCut == o.rowFormworkCut &&
          same(equalPoint, o.equalPoint) && same(equalVector, o.equalVector) && held == o.held && own == o.own &&
          referenced == o.referenced))
      return false;
    return defId == o.defId && refId == o.refId && formCutId == o.formCutId && cutViewId == o.cutViewId &&
           layer == o.layer && cutPlane == o.cutPlane && depthPlane == o.depthPlane &&
           same(projectDir, o.projectDir) && same(cutMatrix, o.cutMatrix) && trueWidth == o.trueWidth &&
           std::memcmp(drawing, o.drawing, sizeof drawing) == 0;
  }
};

}  // namespace

struct YlRcBarRowCut::KeptBar {
  OdGeMatrix3d placement;
  OdGePoint3dArray points;  // the bar's own points as the row handed them out
  YlRcBarCutPtr cut;        // null until worked out
  bool setsSpatialFlag = false;  // its computation got as far as telling spatialBarFlag
  bool extentsKnown = false;
  OdResult extentsStatus = eInvalidExtents;
  OdGeExtents3d extents;
};

struct YlRcBarRowCut::KeptCuts {
  Source from;
  YlRcBarVertexArray shape;  // the definition's vertices as it handed them out
  bool spatial = false;      // the definition is a spatial one
  OdArray<KeptBar> bars;
};

void YlRcBarRowCut::KeptCutsDrop::operator()(KeptCuts* kept) const { delete kept; }

void YlRcBarRowCut::forgetKeptCuts() const { m_kept.reset(); }

bool YlRcBarRowCut::refreshKeptCuts() const {
  Source now;
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> opened(defId, OdDb::kForRead);
  if (opened.openStatus() != eOk) return false;
  now.row = RevisionKey::of(reference.object());
  now.definition = RevisionKey::of(opened.object());
  if (!now.row.holds() || !now.definition.holds()) {
    m_kept.reset();
    return false;
  }
  YlRcBarDefinition* definition = opened.object();
  now.definitionClass = definition->isA();
  now.diameter = definition->getBarDiameter();
  now.vertNr = definition->getVertNr();
  now.spacePoint = definition->getSpacePoint();
  definition->getAnchors(now.anchors);
  reference.object()->getCoordSystem(now.rowX, now.rowY, now.rowZ, -1);
  now.rowFormworkCut = reference.object()->getFormworkCutId();
  now.equalPoint = OdGeContext::gTol.equalPoint();
  now.equalVector = OdGeContext::gTol.equalVector();
  const YlRcBarVertexArray* shape = nullptr;
  definition->getVertices(&shape, nullptr, nullptr, nullptr, nullptr, nullptr);
  {
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk) now.held.read(view.object()->getChangedFormworkCut());
  }
  const OdDbObjectId elementCut = BarCutDefinition::elementCutInForce(formCutId, *reference.object());
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(elementCut, OdDb::kForRead);
    if (cut.openStatus() == eOk) now.own.read(cut.object());
  }
  if (!now.own.known) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(now.rowFormworkCut, OdDb::kForRead);
    if (cut.openStatus() == eOk) now.referenced.read(cut.object());
  }
  now.defId = defId;
  now.refId = refId;
  now.formCutId = elementCut;
  now.cutViewId = cutViewId;
  now.layer = layerId();
  now.cutPlane = Plane(cutPlane);
  now.depthPlane = Plane(depthPlane);
  now.projectDir = projectDir;
  now.cutMatrix = cutMatrix;
  now.trueWidth = trueWidth;
  now.drawing[0] = drawCutType;
  now.drawing[1] = drawCutDiameter;
  now.drawing[2] = drawCutChoice;
  now.drawing[3] = drawCutChoice2;
  if (m_kept && m_kept->from == now && same(m_kept->shape, shape)) return true;
  m_kept.reset(new KeptCuts);
  m_kept->from = now;
  if (shape) m_kept->shape.copyFrom(*shape);
  m_kept->spatial = definition->isKindOf(YlRcBarDefinitionSpatial::desc());
  return true;
}

YlRcBarCutPtr YlRcBarRowCut::copyOfKept(const YlRcBarCut& cut) const {
  YlRcBarCutPtr copy = cut.isKindOf(YlRcBarCutRing::desc())
                           ? YlRcBarCutPtr(new YlRcBarCutRing(static_cast<const YlRcBarCutRing&>(cut)), kOdRxObjAttach)
                           : YlRcBarCutPtr(new YlRcBarCut(cut), kOdRxObjAttach);
  copy->oblique = cut.oblique;
  if (!layerId().isNull()) copy->setLayer(layerId(), false);
  return copy;
}

YlRcBarRowCut::KeptBar* YlRcBarRowCut::keptBar(unsigned barIndex, bool kept) const {
  if (!kept || !m_kept || barIndex >= m_matrices.length()) return nullptr;
  KeptCuts& keep = *m_kept;
  if (keep.bars.length() < m_matrices.length()) keep.bars.resize(m_matrices.length());
  KeptBar& bar = keep.bars[barIndex];
  // The bar's own points, read as the computation reads them.
  OdGePoint3dArray points;
  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(refId, OdDb::kForRead);
    PvReoDbObjectPointer<YlRcBarDefinition> definition(defId, OdDb::kForRead);
    if (row.openStatus() != eOk || definition.openStatus() != eOk) return nullptr;
    points.resize(static_cast<unsigned>(std::max(0, definition.object()->getVertNr())), OdGePoint3d::kOrigin);
    row.object()->getVertices(static_cast<int>(barIndex), points, definition.object());
  }
  if (!bar.cut.isNull() && (!same(bar.placement, m_matrices[barIndex]) || !same(bar.points, points))) {
    bar.cut = nullptr;
    bar.extentsKnown = false;
  }
  if (bar.cut.isNull()) {
    bar.placement = m_matrices[barIndex];
    bar.points = points;
  }
  return &bar;
}

YlRcBarCutPtr YlRcBarRowCut::workOutKept(unsigned barIndex, KeptBar& bar) const {
  // Whether the computation gets as far as telling the flag: it can only tell the definition's kind.
  const bool spatial = m_kept->spatial;
  const bool before = spatialBarFlag;
  spatialBarFlag = !spatial;
  YlRcBarCutPtr made = makeSingleBarCut(barIndex);
  const bool told = spatialBarFlag == spatial;
  if (!told) spatialBarFlag = before;
  if (made.isNull()) return made;
  bar.setsSpatialFlag = told;
  return made;
}

void YlRcBarRowCut::tellSpatialFlag(const KeptBar& bar) const {
  // The computation tells the cut's drawing whether the bar is a spatial one; the kept one does so too.
  if (bar.setsSpatialFlag) spatialBarFlag = m_kept->spatial;
}

YlRcBarCutPtr YlRcBarRowCut::singleBarCut(unsigned barIndex, bool kept) const {
  KeptBar* bar = keptBar(barIndex, kept);
  if (!bar) return makeSingleBarCut(barIndex);
  if (!bar->cut.isNull()) {
    tellSpatialFlag(*bar);
    return copyOfKept(*bar->cut);
  }
  YlRcBarCutPtr made = workOutKept(barIndex, *bar);
  if (made.isNull()) return made;
  bar->cut = copyOfKept(*made);
  // The working vertices only serve the computation: a kept cut does without them.
  bar->cut->workVertices->clear();
  return made;
}

OdResult YlRcBarRowCut::singleBarExtents(unsigned barIndex, bool kept, OdGeExtents3d& extents) const {
  KeptBar* bar = keptBar(barIndex, kept);
  if (!bar) {
    YlRcBarCutPtr single = makeSingleBarCut(barIndex);
    return single.isNull() ? eNullObjectPointer : single->getGeomExtents(extents);
  }
  if (bar->cut.isNull()) {
    // Nobody else holds the cut just made: it is kept as it is, without a copy.
    bar->cut = workOutKept(barIndex, *bar);
    if (bar->cut.isNull()) return eNullObjectPointer;
    bar->cut->workVertices->clear();
  } else {
    tellSpatialFlag(*bar);
  }
  if (!bar->extentsKnown) {
    bar->extentsStatus = bar->cut->getGeomExtents(bar->extents);
    bar->extentsKnown = true;
  }
  if (bar->extentsStatus == eOk) extents = bar->extents;
  return bar->extentsStatus;
}
