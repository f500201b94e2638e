// The bar's own shape as the cut shows it: its vertices in the drawing and the foot of a perpendicular on
// its first segment, both from the cut's definition under the cut's placement.
#include <cmath>

#include "BarUnits.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"

namespace {
// From the definition's own coordinates in stored units into the drawing.
OdGeMatrix3d definitionToDrawing(const YlRcBarCut& cut) {
  return cut.getTransMatrix() * OdGeMatrix3d::scaling(UnitScaleFactor(true), OdGePoint3d::kOrigin);
}

// The bulge about Z of the arc from a over m to e, seen from above: the tangent of a quarter of its sweep,
// negative when it turns clockwise. The inscribed angle at m is half of what the arc leaves of the circle.
double bulgeThrough(const OdGePoint3d& a, const OdGePoint3d& m, const OdGePoint3d& e) {
  const OdGeVector2d toA = a.convert2d() - m.convert2d(), toE = e.convert2d() - m.convert2d();
  const double cross = (m.convert2d() - a.convert2d()).crossProduct(e.convert2d() - m.convert2d());
  if (toA.isZeroLength() || toE.isZeroLength() || cross == 0.0) return 0.0;
  const double atM = toA.angleTo(toE);
  const double bulge = 1.0 / std::tan(atM / 2.0);
  return cross > 0.0 ? bulge : -bulge;
}
}  // namespace

const YlRcBarVertexArray* YlRcBarCut::getVertices() const {
  assertReadEnabled();
  m_vertices.reset();
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return nullptr;
  YlRcBarVertexArray solved;
  definition.object()->getVertices(solved, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int n = solved.length();
  if (n == 0) return nullptr;
  const OdGeMatrix3d toDrawing = definitionToDrawing(*this);
  auto shape = std::make_unique<YlRcBarVertexArray>();
  for (int i = 0; i < n; ++i) {
    auto* vertex = new YlRcBarVertex(*solved.getAt(i));
    vertex->transformBy(toDrawing);
    vertex->fillet = 0.0;
    const bool arc = vertex->arcStart && i + 2 < n;
    vertex->arcStart = arc;
    if (arc) {
      OdGePoint3d middle = solved.getAt(i + 1)->axisPoint, end = solved.getAt(i + 2)->axisPoint;
      middle.transformBy(toDrawing);
      end.transformBy(toDrawing);
      vertex->fillet = bulgeThrough(vertex->axisPoint, middle, end);
      ++i;  // the middle vertex lives on in the bulge
    }
    shape->append(vertex);
  }
  m_vertices = std::move(shape);
  return m_vertices.get();
}

Orva::ErrorStatus YlRcBarCut::intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot,
                                                OdGeVector3d& direction) const {
  assertReadEnabled();
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return definition.openStatus();
  const OdGeMatrix3d toDrawing = definitionToDrawing(*this);
  OdGePoint3d local = point;
  local.transformBy(toDrawing.inverse());
  OdGePoint3d localFoot;
  OdGeVector3d localDirection;
  const YlRcBarVertexArray* solved = nullptr;  // the foot is sought on the solved points
  definition.object()->getVertices(&solved, nullptr, nullptr, nullptr, nullptr, nullptr);
  const Orva::ErrorStatus status = definition.object()->intersectPerpWith(local, localFoot, localDirection);
  if (status != 0) return status;
  foot = localFoot;
  foot.transformBy(toDrawing);
  direction = localDirection;
  direction.transformBy(toDrawing);
  if (!direction.isZeroLength()) direction.normalize();
  return 0;
}
