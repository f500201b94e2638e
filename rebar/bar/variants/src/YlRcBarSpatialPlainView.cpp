// The 3D view of a spatial yard definition: the solved tube with every isoline.
#include "YlRcBarDefinitionBinder.h"
#include "YlRcDraw.h"

namespace {
int sectionSize(const YlRcBarVertex* v) { return v->sectionPoints ? static_cast<int>(v->sectionPoints->size()) : 0; }

// The bar's circle at the vertex, square to its tangent.
void endCircle(YlRcDraw& draw, const OdGeMatrix3d& matrix, const YlRcBarVertex* at, double radius) {
  OdGeVector3d normal = at->tangentAxis;
  normal.transformBy(matrix);
  if (normal.isZeroLength()) return;
  draw.circle(matrix * at->axisPoint, radius, normal.normal());
}

}  // namespace

bool YlRcBarYardDefinitionSpatial::drawPlainView(OdGiViewportDraw* context, const OdGeMatrix3d& matrix, OdGeVector3d,
                                                 bool, int* marker) {
  if (!context) return true;
  YlRcDraw draw(context);
  const YlRcBarVertexArray& v = *vertices;
  const int n = v.length();
  const int last = n - 1;
  const int isolines = getNrIsolines();
  const double radius = getBarDiameter() / 2.0;
  for (int r = 0; r < n; ++r) {
    const YlRcBarVertex* x = v.getAt(r);
    if (marker) draw.setSelectionMarker((*marker)++);
    // A vertex without its sections (not solved), or an arc start too near the end, is not drawn.
    const bool arc = x->arcStart && r + 2 <= last;
    const int needed = r == last ? 0 : (arc ? 3 : 2);
    bool solved = true;
    for (int k = 0; k < needed; ++k) solved = solved && sectionSize(v.getAt(r + k)) >= isolines;
    if (x->arcStart && !arc) solved = false;
    if (solved && r != last) {
      for (int k = 0; k < isolines; ++k) {
        const OdGePoint3d a = matrix * (*x->sectionPoints)[k];
        const OdGePoint3d b = matrix * (*v.getAt(r + 1)->sectionPoints)[k];
        if (arc) {
          draw.circularArc(a, b, matrix * (*v.getAt(r + 2)->sectionPoints)[k]);
        } else {
          const OdGePoint3d line[2] = {a, b};
          draw.polyline(2, line);
        }
      }
    }
    if ((r > 0 && r < last) || (r > 0 && tempCloseStatus >= 0))
      drawCornerMark(&draw, matrix, r, radius);
    else if (tempCloseStatus < -1)
      endCircle(draw, matrix, x, radius);
    if (arc) {
      endCircle(draw, matrix, v.getAt(r + 1), radius);
      ++r;
    }
  }
  return true;
}
