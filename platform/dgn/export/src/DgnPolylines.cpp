// Conversions of lightweight and 3D polylines, 3D faces and 2D solids.
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbFace.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbVertex.h"
#include "DgnConversions.h"
#include "DgnSymbology.h"
#include "RxObjectImpl.h"

namespace OV_DGN_EXPORT {

namespace {

template <class T>
OdSmartPtr<T> newElement(OdDgElement* owner) {
  OdSmartPtr<T> e = T::createObject();
  e->setDatabaseDefaults(owner ? owner->database() : nullptr, false);
  return e;
}
}  // namespace

OdDgElementPtr OdDbPolylineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbPolylinePtr pline = OdDbPolyline::cast(entity);
  OdRxObjectPtrArray pieces;
  pline->explode(pieces);
  if (pline->isOnlyLines()) {
    OdDgLineString3dPtr string = OdDgLineString3d::createObject();
    OdGePoint3d p;
    for (unsigned i = 0; i < pline->numVerts(); ++i) {
      pline->getPointAt(i, p);
      string->addVertex(context->scalePoint3d(p));
    }
    if (pline->isClosed() && pline->numVerts() > 0) {
      pline->getPointAt(0, p);
      string->addVertex(context->scalePoint3d(p));
    }
    string->setDatabaseDefaults(owner ? owner->database() : nullptr, false);
    string->setThickness(pline->thickness());
    appendToOwner(owner, string.get());
    copySymbology(pline.get(), string.get(), context);
    return OdDgElementPtr(string.get());
  }
  if (pieces.isEmpty()) return OdDgElementPtr();
  OdDgComplexStringPtr chain = newElement<OdDgComplexString>(owner);
  appendToOwner(owner, chain.get());
  OdDgLineString3dPtr open;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    if (OdDbLinePtr line = OdDbLine::cast(pieces[i].get()); !line.isNull()) {
      if (open.isNull()) {
        open = OdDgLineString3d::createObject();
        open->addVertex(context->scalePoint3d(line->startPoint()));
      }
      open->addVertex(context->scalePoint3d(line->endPoint()));
      bool nextIsLine = i + 1 < pieces.size() && !OdDbLine::cast(pieces[i + 1].get()).isNull();
      if (!nextIsLine) {
        open->setDatabaseDefaults(chain->database(), false);
        open->setThickness(pline->thickness());
        chain->add(open.get());
        copySymbology(pline.get(), open.get(), context);
        open.release();
      }
    } else if (OdDbArcPtr arc = OdDbArc::cast(pieces[i].get()); !arc.isNull()) {
      OdDgElementPtr e = m_arcs.exportEntity(arc.get(), chain.get(), context);
      copySymbology(pline.get(), OdDgGraphicsElement::cast(e.get()).get(), context);
    }
  }
  copySymbology(pline.get(), chain.get(), context);
  return OdDgElementPtr(chain.get());
}

OdDgElementPtr OdDb3dPolylineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDb3dPolylinePtr pline = OdDb3dPolyline::cast(entity);
  OdDgLineString3dPtr string = OdDgLineString3d::createObject();
  for (OdDbObjectIteratorPtr it = pline->vertexIterator(); !it->done(); it->step()) {
    OdDbObjectPtr vertex = it->objectId().safeOpenObject(OdDb::kForRead);
    if (auto v = OdDb3dPolylineVertex::cast(vertex.get()); !v.isNull()) string->addVertex(context->scalePoint3d(v->position()));
  }
  OdGePoint3d start;
  if (pline->isClosed() && pline->getStartPoint(start) == eOk) string->addVertex(context->scalePoint3d(start));
  string->setDatabaseDefaults(owner ? owner->database() : nullptr, false);
  appendToOwner(owner, string.get());
  copySymbology(pline.get(), string.get(), context);
  return OdDgElementPtr(string.get());
}

OdDgElementPtr OdDbFaceExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbFacePtr face = OdDbFace::cast(entity);
  OdDgShape3dPtr shape = newElement<OdDgShape3d>(owner);
  appendToOwner(owner, shape.get());
  OdGePoint3d p;
  for (OdUInt16 i : {0, 1, 2, 3, 0}) {
    face->getVertexAt(i, p);
    shape->addVertex(context->scalePoint3d(p));
  }
  copySymbology(face.get(), shape.get(), context);
  return OdDgElementPtr(shape.get());
}

OdDgElementPtr OdDbSolidExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbSolidPtr solid = OdDbSolid::cast(entity);
  OdDgShape3dPtr shape = newElement<OdDgShape3d>(owner);
  appendToOwner(owner, shape.get());
  OdGePoint3d p[4];
  for (int i = 0; i < 4; ++i) solid->getPointAt(i, p[i]);
  shape->addVertex(context->scalePoint3d(p[0]));
  shape->addVertex(context->scalePoint3d(p[1]));
  shape->addVertex(context->scalePoint3d(p[3]));
  if (!p[2].isEqualTo(p[3])) shape->addVertex(context->scalePoint3d(p[2]));
  shape->addVertex(context->scalePoint3d(p[0]));
  shape->setThickness(solid->thickness());
  OdUInt32 color = dgnColorIndexOf(solid->color());
  OdDgAttributeLinkage fill;
  fill.primaryId = OdDgAttributeLinkage::kFillStyle;  // 65, the fill colour linkage
  fill.data = {OdUInt8(color), OdUInt8(color >> 8), OdUInt8(color >> 16), OdUInt8(color >> 24)};
  shape->addLinkage(fill);
  copySymbology(solid.get(), shape.get(), context);
  return OdDgElementPtr(shape.get());
}

}  // namespace OV_DGN_EXPORT
