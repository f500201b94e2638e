// The single cuts of a row cut's bars, kept between draws. Working one out opens the row, its definition,
// the cut view and the formwork cut, copies and re-rounds the definition's vertices and solves the section,
// bar by bar: most of what drawing a row cut costs. A kept cut stands while nothing it comes from has
// changed: the row's and the definition's stamps with the units then, what the definition hands out
// (compared bit for bit: a solve during a read open changes it without moving the stamp), the frames of the
// formwork cuts the computation may take (they carry no stamp), the row cut's own fields, and the bar's
// placement. Queries get copies: drawing a cut changes it (the pending motion, bends redrawn as the view
// shows them), and a kept cut must stay as it was worked out.
#include <cstring>

#include "ObjectRevision.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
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
          same(anchors[0], o.anchors[0]) && same(anchors[1], o.anchors[1]) && held == o.held && own == o.own &&
          referenced == o.referenced))
      return false;
    return defId == o.defId && refId == o.refId && formCutId == o.formCutId && cutViewId == o.cutViewId &&
           layer == o.layer && cutPlane == o.cutPlane && depthPlane == o.depthPlane &&
           same(projectDir, o.projectDir) && same(cutMatrix, o.cutMatrix) && trueWidth == o.trueWidth &&
           std::memcmp(drawing, o.drawing, sizeof drawing) == 0;
  }
};

}  // namespace

struct YlRcBarRowCut::KeptCuts {
  Source from;
  YlRcBarVertexArray shape;  // the definition's vertices as it handed them out
  bool spatial = false;      // the definition is a spatial one
  struct Bar {
    OdGeMatrix3d placement;
    YlRcBarCutPtr cut;  // null until worked out
    bool setsSpatialFlag = false;  // its computation got as far as telling spatialBarFlag
  };
  OdArray<Bar> bars;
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
  const YlRcBarVertexArray* shape = nullptr;
  definition->getVertices(&shape, nullptr, nullptr, nullptr, nullptr, nullptr);
  {
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk) now.held.read(view.object()->getChangedFormworkCut());
  }
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(formCutId, OdDb::kForRead);
    if (cut.openStatus() == eOk) now.own.read(cut.object());
  }
  if (!now.own.known) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(reference.object()->getFormworkCutId(), OdDb::kForRead);
    if (cut.openStatus() == eOk) now.referenced.read(cut.object());
  }
  now.defId = defId;
  now.refId = refId;
  now.formCutId = formCutId;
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

YlRcBarCutPtr YlRcBarRowCut::singleBarCut(unsigned barIndex, bool kept) const {
  if (!kept || !m_kept || barIndex >= m_matrices.length()) return makeSingleBarCut(barIndex);
  KeptCuts& keep = *m_kept;
  if (keep.bars.length() < m_matrices.length()) keep.bars.resize(m_matrices.length());
  KeptCuts::Bar& bar = keep.bars[barIndex];
  // A copy with all a computation left, the entity properties of a new single cut, and what the copy
  // constructor leaves at its defaults.
  auto copyOf = [this](const YlRcBarCut& cut) {
    YlRcBarCutPtr copy =
        cut.isKindOf(YlRcBarCutRing::desc())
            ? YlRcBarCutPtr(new YlRcBarCutRing(static_cast<const YlRcBarCutRing&>(cut)), kOdRxObjAttach)
            : YlRcBarCutPtr(new YlRcBarCut(cut), kOdRxObjAttach);
    copy->oblique = cut.oblique;
    if (!layerId().isNull()) copy->setLayer(layerId(), false);
    return copy;
  };
  if (!bar.cut.isNull() && same(bar.placement, m_matrices[barIndex])) {
    // The computation tells the cut's drawing whether the bar is a spatial one; the kept one does so too.
    if (bar.setsSpatialFlag) spatialBarFlag = keep.spatial;
    return copyOf(*bar.cut);
  }
  // Whether the computation gets as far as telling the flag: it can only tell the definition's kind.
  const bool before = spatialBarFlag;
  spatialBarFlag = !keep.spatial;
  YlRcBarCutPtr made = makeSingleBarCut(barIndex);
  const bool told = spatialBarFlag == keep.spatial;
  if (!told) spatialBarFlag = before;
  if (made.isNull()) return made;
  bar.placement = m_matrices[barIndex];
  bar.cut = copyOf(*made);
  // The working vertices only serve the computation: a kept cut does without them.
  bar.cut->workVertices->clear();
  bar.setsSpatialFlag = told;
  return made;
}
