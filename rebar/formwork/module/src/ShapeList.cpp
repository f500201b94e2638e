/*
 * Copies, draws and intersects shapes for the owners of shape lists. Copying goes through a memory
 * filer, drawing sets each shape's own traits before the shape draws itself, and intersecting
 * picks a plane when the first shape is a polyline.
 */
#include "ShapeList.h"

#include "DbMemoryFiler.h"
#include "Ge/GePlane.h"
#include "YlShPolyline.h"

YlShEntityPtr CopyShape(const YlShEntity* shape, OdDbDatabase* db) {
  YlShEntityPtr copy = YlShEntity::cast(shape->isA()->create());
  if (copy.isNull()) return copy;
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(db);
  shape->grDwgOutFields(filer.get());
  // Writing leaves the filer at its end; without the rewind the copy would read from there.
  filer->seek(0, OdDb::kSeekFromStart);
  if (copy->grDwgInFields(filer.get()) != eOk) copy.release();
  return copy;
}

void DrawShapes(OdGiViewportDraw* draw, const OdArray<YlShEntityPtr>& shapes, TZViewportDraw* context) {
  if (context) context->setDraw(draw);
  // Traits must go to the same target the shapes draw into, so the context's are used whenever
  // there is one.
  OdGiSubEntityTraits& traits = context ? static_cast<OdGiSubEntityTraits&>(context->traits()) : draw->subEntityTraits();
  for (unsigned i = 0; i < shapes.size(); ++i) {
    const YlShEntity* shape = shapes[i].get();
    if (!shape) continue;
    // The index is set before the marker and the drawing, so both fall under the right shape:
    // shape 0 has index 0 and marker 1.
    if (context) context->traits().setCurrentIndex(static_cast<int32_t>(i));
    traits.setColor(shape->grColorIndex() == 0 ? 256 : shape->grColorIndex());
    traits.setLayer(shape->grLayer());
    traits.setLineType(shape->grLinetype());
    traits.setLineTypeScale(shape->grLinetypeScale());
    traits.setLineWeight(shape->grLineWeight());
    if (context) traits.setSelectionMarker(static_cast<OdGsMarker>(i) + 1);
    shape->viewportDraw(context ? static_cast<OdGiViewportDraw*>(context) : draw);
  }
}

void IntersectShapes(const YlShEntity* first, const YlShEntity* second, OdDb::Intersect intType,
                     OdGePoint3dArray& points, OdGsMarker firstMarker, OdGsMarker secondMarker) {
  const YlShPolyline* polyline = YlShPolyline::cast(first).get();
  // A zero normal defines no plane, so such a polyline takes the general intersection below.
  if (polyline && !polyline->normal().isZeroLength()) {
    // The plane through the origin square to the polyline's normal.
    const OdGePlane plane(OdGePoint3d::kOrigin, polyline->normal());
    polyline->intersectWith(second, intType, plane, points, firstMarker, secondMarker);
  } else {
    first->intersectWith(second, intType, points, firstMarker, secondMarker);
  }
}
