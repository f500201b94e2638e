/*
 * Keeps a lightweight polyline's filed form steady by comparing records held in memory. The record
 * taken just after a read is compared byte for byte with one taken at filing, so both must come
 * from the same helper with the same id setting.
 */
#include "FiledShape.h"

#include "DbMemoryFiler.h"

namespace {

// Ids as they are: two records are equal exactly when the shapes file alike.
std::vector<OdUInt8> shapeRecord(const YlShPolyline* shape) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsIds);
  shape->grDwgOutFields(f.get());
  return f->data();
}

}  // namespace

YlShPolylinePtr shapeOfPolyline(const OdDbPolyline* polyline) {
  return polyline ? YlShPolylinePtr(new YlShPolyline(*polyline), kOdRxObjAttach)
                  : YlShPolylinePtr(new YlShPolyline, kOdRxObjAttach);
}

FiledShape keepShape(const YlShPolylinePtr& read, const OdDbPolyline* made) {
  return FiledShape{read, shapeRecord(shapeOfPolyline(made).get())};
}

void fileShape(OdDbDwgFiler* filer, const OdDbPolyline* polyline, const FiledShape* kept) {
  YlShPolylinePtr shape = shapeOfPolyline(polyline);
  // With nothing kept, or with a null shape, the polyline files as itself.
  if (kept && !kept->shape.isNull() && shapeRecord(shape.get()) == kept->record) shape = kept->shape;
  shape->grDwgOutFields(filer);
}
