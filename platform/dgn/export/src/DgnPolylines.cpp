// Conversions of lightweight and 3D polylines, 3D faces, 2D solids and wipeouts.
#include <cmath>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbFace.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbVertex.h"
#include "DbWipeout.h"
#include "DgnConversions.h"
#include "DgnSymbology.h"
#include "Ge/GePlane.h"
#include "RxObjectImpl.h"

namespace OV_DGN_EXPORT {

namespace {

}  // namespace

OdDgElementPtr OdDbPolylineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbPolylinePtr pline = OdDbPolyline::cast(entity);
  OdRxObjectPtrArray pieces;
  // Only the mixed path below uses the exploded pieces; a polyline of straight segments is read
  // directly from its vertices.
  pline->explode(pieces);
  if (pline->isOnlyLines()) {
    OdDgLineString3dPtr string = OdDgLineString3d::createObject();
    OdGePoint3d p;
    for (unsigned i = 0; i < pline->numVerts(); ++i) {
      pline->getPointAt(i, p);
      string->addVertex(context->scalePoint3d(p));
    }
    // A line string has no closed state here, so closure is a repeated first point: a closed
    // square gives 5 vertices. The count test avoids reading vertex 0 of an empty polyline.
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
  // With nothing to convert the result is a null element and the owner stays untouched, so callers
  // must accept null.
  if (pieces.isEmpty()) return OdDgElementPtr();
  OdDgComplexStringPtr chain = newDgnElement<OdDgComplexString>(owner);
  appendToOwner(owner, chain.get());
  // Gathers a run of consecutive line pieces into one string. Pieces line, line, arc, line become
  // a string of 3 points, the arc, and a string of 2 points. It is null between runs.
  OdDgLineString3dPtr open;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    if (OdDbLinePtr line = OdDbLine::cast(pieces[i].get()); !line.isNull()) {
      if (open.isNull()) {
        open = OdDgLineString3d::createObject();
        // Only the first line of a run supplies its start point. Later lines begin where the
        // previous one ended, so adding their starts would double the vertices.
        open->addVertex(context->scalePoint3d(line->startPoint()));
      }
      open->addVertex(context->scalePoint3d(line->endPoint()));
      // A run ends before an arc and also at the last piece; without the size test the final
      // string would never reach the chain.
      bool nextIsLine = i + 1 < pieces.size() && !OdDbLine::cast(pieces[i + 1].get()).isNull();
      if (!nextIsLine) {
        open->setDatabaseDefaults(chain->database(), false);
        open->setThickness(pline->thickness());
        chain->add(open.get());
        copySymbology(pline.get(), open.get(), context);
        // Lets go of the finished string, which the chain now holds, so that the next line piece
        // begins a new one.
        open.release();
      }
    } else if (OdDbArcPtr arc = OdDbArc::cast(pieces[i].get()); !arc.isNull()) {
      OdDgElementPtr e = m_arcs.exportEntity(arc.get(), chain.get(), context);
      // Replaces the symbology of the temporary exploded arc with the polyline's. copySymbology
      // returns at once on null, so a result that is not a graphics element is passed over.
      copySymbology(pline.get(), OdDgGraphicsElement::cast(e.get()).get(), context);
    }
  }
  // Kept last so that the chain, and not one of its pieces, is the final element registered for
  // the polyline.
  copySymbology(pline.get(), chain.get(), context);
  return OdDgElementPtr(chain.get());
}

namespace {
// A bulge is the tangent of a quarter of the arc's included angle, so 0 is straight and 1 a half
// circle. Below this limit a segment counts as straight.
constexpr double kBulgeTolerance = 1e-9;
OdDgAttributeLinkage defaultLineStyleModification() { return OdDgAttributeLinkage::lineStyleModification(false, 1.0); }
}  // namespace

OdDgElementPtr OdDb2dPolylineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDb2dPolylinePtr pline = OdDb2dPolyline::cast(entity);
  // The vertex list is shared with buildPieces through the object and refilled on each call,
  // although the method is const. One converter object must therefore finish one polyline before
  // starting the next.
  m_vertices.clear();
  OdRxObjectPtrArray pieces;
  pline->explode(pieces);
  bool arcs = false;
  for (OdDbObjectIteratorPtr it = pline->vertexIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDb2dVertex> v = OdDb2dVertex::cast(it->objectId().safeOpenObject(OdDb::kForRead).get());
    if (v.isNull()) continue;
    arcs = arcs || std::fabs(v->bulge()) > kBulgeTolerance;
    m_vertices.push_back(v);
  }
  if (!arcs) {
    // Every segment its own element in the owner.
    buildPieces(pieces, owner, pline.get(), context);
    // No single element stands for a polyline without arcs, so the caller gets the owner back.
    // Each piece registers itself for the polyline in turn.
    return OdDgElementPtr(owner);
  }
  OdDgGraphicsElementPtr chain;
  // A closed polyline becomes a complex shape and an open one a complex string; the pieces inside
  // are built the same way.
  if (pline->isClosed()) chain = newDgnElement<OdDgComplexShape>(owner);
  else chain = newDgnElement<OdDgComplexString>(owner);
  appendToOwner(owner, chain.get());
  chain->addLinkage(defaultLineStyleModification());
  buildPieces(pieces, chain.get(), pline.get(), context);
  copySymbology(pline.get(), chain.get(), context);
  return OdDgElementPtr(chain.get());
}

// Converts exploded lines and arcs to 2D elements under the given owner, dropping z. Piece i is
// taken to start at m_vertices[i], so the caller must fill that list in the same order first.
// Symbology comes from the polyline, because the pieces are only temporary objects.
void OdDb2dPolylineExportPE::buildPieces(const OdRxObjectPtrArray& pieces, OdDgElement* owner, OdDbEntity* pline,
                                         DgnExportContext* context) const {
  for (unsigned i = 0; i < pieces.size(); ++i) {
    if (OdDbLinePtr piece = OdDbLine::cast(pieces[i].get()); !piece.isNull()) {
      OdDgLine2dPtr line = newDgnElement<OdDgLine2d>(owner);
      line->setStartPoint(context->scalePoint2d(piece->startPoint().convert2d()));
      line->setEndPoint(context->scalePoint2d(piece->endPoint().convert2d()));
      line->setThickness(piece->thickness());
      line->addLinkage(defaultLineStyleModification());
      copySymbology(pline, line.get(), context);
      appendToOwner(owner, line.get());
    } else if (OdDbArcPtr piece = OdDbArc::cast(pieces[i].get()); !piece.isNull()) {
      OdDgArc2dPtr arc = newDgnElement<OdDgArc2d>(owner);
      appendToOwner(owner, arc.get());
      arc->setOrigin(context->scalePoint2d(piece->center().convert2d()));
      arc->setPrimaryAxis(context->scaleLength(piece->radius()));
      arc->setSecondaryAxis(context->scaleLength(piece->radius()));
      arc->setThickness(piece->thickness());
      double bulge = 0.0;
      OdGePoint3d position;
      // The index test keeps a piece beyond the last collected vertex from reading past the list;
      // it then keeps a bulge of 0.
      if (i < m_vertices.size()) bulge = m_vertices[i]->bulge(), position = m_vertices[i]->position();
      const double full = 2 * M_PI;
      double sweep = piece->endAngle() - piece->startAngle();
      // Brings the sweep into one turn. From 270 to 90 degrees the difference is -180; floor(-0.5)
      // is -1, so a full turn is added and the sweep is 180. An exact full turn is left alone.
      if (sweep < 0 || sweep > full) sweep -= std::floor(sweep / full) * full;
      OdGePlane plane;
      OdDb::Planarity planarity;
      piece->getPlane(plane, planarity);
      OdGePoint3d origin;
      OdGeVector3d u, v;
      plane.get(origin, u, v);
      double rotation = u.angleTo(OdGeVector3d::kXAxis);
      OdGeVector3d toStart = position - piece->center();
      double start = toStart.angleTo(OdGeVector3d::kXAxis);
      // angleTo gives an unsigned angle between 0 and 180 degrees, so the lower half needs
      // mirroring: a start straight below the centre measures 90 and becomes 270.
      if (toStart.y < 0) start = full - start;
      // The start angle is taken from the vertex, and a negative bulge leaves that vertex
      // clockwise, hence the negated sweep: 90 degrees becomes -90.
      if (bulge < 0) rotation = M_PI - rotation, sweep = -sweep;
      arc->setStartAngle(start);
      arc->setSweepAngle(sweep);
      arc->setRotationAngle(rotation);
      arc->addLinkage(defaultLineStyleModification());
      copySymbology(pline, arc.get(), context);
    }
  }
}

OdDgElementPtr OdDb3dPolylineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDb3dPolylinePtr pline = OdDb3dPolyline::cast(entity);
  OdDgLineString3dPtr string = OdDgLineString3d::createObject();
  for (OdDbObjectIteratorPtr it = pline->vertexIterator(); !it->done(); it->step()) {
    OdDbObjectPtr vertex = it->objectId().safeOpenObject(OdDb::kForRead);
    // Objects of another class met on the way are skipped rather than treated as an error.
    if (auto v = OdDb3dPolylineVertex::cast(vertex.get()); !v.isNull()) string->addVertex(context->scalePoint3d(v->position()));
  }
  OdGePoint3d start;
  // Closure is again a repeated first point. If the start point cannot be read, the string is
  // simply left open.
  if (pline->isClosed() && pline->getStartPoint(start) == eOk) string->addVertex(context->scalePoint3d(start));
  string->setDatabaseDefaults(owner ? owner->database() : nullptr, false);
  appendToOwner(owner, string.get());
  copySymbology(pline.get(), string.get(), context);
  return OdDgElementPtr(string.get());
}

OdDgElementPtr OdDbFaceExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbFacePtr face = OdDbFace::cast(entity);
  OdDgShape3dPtr shape = newDgnElement<OdDgShape3d>(owner);
  appendToOwner(owner, shape.get());
  OdGePoint3d p;
  // The trailing 0 closes the outline. A triangular face whose last two corners coincide keeps the
  // repeated point; no test is made for it here.
  for (OdUInt16 i : {0, 1, 2, 3, 0}) {
    face->getVertexAt(i, p);
    shape->addVertex(context->scalePoint3d(p));
  }
  copySymbology(face.get(), shape.get(), context);
  return OdDgElementPtr(shape.get());
}

OdDgElementPtr OdDbSolidExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbSolidPtr solid = OdDbSolid::cast(entity);
  OdDgShape3dPtr shape = newDgnElement<OdDgShape3d>(owner);
  appendToOwner(owner, shape.get());
  OdGePoint3d p[4];
  for (int i = 0; i < 4; ++i) solid->getPointAt(i, p[i]);
  shape->addVertex(context->scalePoint3d(p[0]));
  shape->addVertex(context->scalePoint3d(p[1]));
  // The corners of a 2D solid are stored in zigzag order, so 3 comes before 2 to walk round the
  // edge. Stored as (0,0), (1,0), (0,1), (1,1), the outline runs (0,0), (1,0), (1,1), (0,1) and
  // back. In stored order the sides would cross like a bow tie.
  shape->addVertex(context->scalePoint3d(p[3]));
  // A triangle repeats its third corner as the fourth, which would give a side of zero length;
  // skipping it leaves three corners and the closing point.
  if (!p[2].isEqualTo(p[3])) shape->addVertex(context->scalePoint3d(p[2]));
  shape->addVertex(context->scalePoint3d(p[0]));
  shape->setThickness(solid->thickness());
  OdUInt32 color = dgnColorIndexOf(solid->color());
  OdDgAttributeLinkage fill;
  fill.primaryId = OdDgAttributeLinkage::kFillStyle;  // 65, the fill colour linkage
  // The index is written low byte first: 258 becomes 2, 1, 0, 0.
  fill.data = {OdUInt8(color), OdUInt8(color >> 8), OdUInt8(color >> 16), OdUInt8(color >> 24)};
  shape->addLinkage(fill);
  copySymbology(solid.get(), shape.get(), context);
  return OdDgElementPtr(shape.get());
}

// The masking itself has no DGN counterpart: the area comes over as a shape.
OdDgElementPtr OdDbWipeoutPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbWipeoutPtr wipeout = OdDbWipeout::cast(entity);
  OdDgShape3dPtr shape = newDgnElement<OdDgShape3d>(owner);
  appendToOwner(owner, shape.get());
  OdGePoint3dArray vertices;
  wipeout->getVertices(vertices);
  // The outline is exactly what getVertices returns; unlike the face and the solid, no closing
  // point is added here.
  for (const OdGePoint3d& p : vertices) shape->addVertex(context->scalePoint3d(p));
  shape->addLinkage(defaultLineStyleModification());
  copySymbology(wipeout.get(), shape.get(), context);
  return OdDgElementPtr(shape.get());
}

}  // namespace OV_DGN_EXPORT
