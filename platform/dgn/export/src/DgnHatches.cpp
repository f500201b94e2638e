// Conversions of hatches (a cell holding one complex shape of the loops, with the pattern, fill and
// associativity as linkages) and of raster images (an attachment in the active model and a frame).
#include <cmath>

#include "DbHatch.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DgnConversions.h"
#include "DgnSymbology.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeLineSeg2d.h"

namespace OV_DGN_EXPORT {

namespace {
// Both ids go on the cell as linkages with empty data, for solid and patterned hatches alike.
constexpr OdUInt16 kHatchProxyFirst = 22232, kHatchProxySecond = 22244;
constexpr OdUInt16 kAssociationApp = 10002;

// What every boundary element takes: the hatch's symbology, and invisible unless the hatch is solid.
void boundarySymbology(OdDbHatch* hatch, OdDgGraphicsElement* element, DgnExportContext* context) {
  copySymbology(hatch, element, context);
  // Has to follow copySymbology, which sets the same flag from the entity's visibility and would
  // otherwise overwrite this choice.
  element->setInvisibleFlag(!hatch->isSolidFill());
}

// Lifts a 2D hatch point to z = 0, carries it through the hatch's coordinate system into world
// space, and only then scales it. The elevation is part of the matrix from hatchEcsOf, so callers
// must not add it again.
OdGePoint3d placed(const OdGePoint2d& p, const OdGeMatrix3d& ecs, const DgnExportContext* context) {
  OdGePoint3d q(p.x, p.y, 0.0);
  q.transformBy(ecs);
  return context->scalePoint3d(q);
}

// A circular or elliptical arc edge into the loop's chain; a closed one is an ellipse.
void addArc(OdDgComplexString& chain, bool closed, const OdGePoint3d& origin, double primary, double secondary,
            double start, double sweep, const OdGeQuaternion& rotation, OdDbHatch* hatch, DgnExportContext* context) {
  // The arc is held through the ellipse type as well, so the setters for origin, axes and rotation
  // below serve both kinds.
  OdDgEllipse3dPtr e = closed ? OdDgEllipse3dPtr(OdDgEllipse3d::createObject().get())
                              : OdDgEllipse3dPtr(OdDgArc3d::createObject().get());
  // Added to the chain ahead of its symbology, because copySymbology reads the element's database
  // and climbs its owners to find the line-style scale.
  chain.add(e.get());
  boundarySymbology(hatch, e.get(), context);
  e->setOrigin(origin);
  e->setPrimaryAxis(primary);
  e->setSecondaryAxis(secondary);
  e->setRotation(rotation);
  // A full ellipse has no start or sweep, so both arguments are ignored when closed is true.
  if (auto arc = odDgKindOf<OdDgArc3d>(e.get()); !arc.isNull()) {
    arc->setStartAngle(start);
    arc->setSweepAngle(sweep);
  }
}

// Lines, circular and elliptical arcs only: a loop with another edge (a spline) is dropped.
bool edgesConvert(const EdgeArray& edges) {
  // Guards addEdges, whose last branch casts whatever is neither a line nor a circular arc to an
  // elliptical arc without testing it. A null edge rejects the whole loop; an empty list passes.
  for (const OdGeCurve2d* edge : edges)
    if (!edge || !(edge->isKindOf(OdGe::kLineSeg2d) || edge->isKindOf(OdGe::kCircArc2d) || edge->isKindOf(OdGe::kEllipArc2d)))
      return false;
  return true;
}

void addEdges(OdDgComplexString& chain, const EdgeArray& edges, const OdGeMatrix3d& ecs, OdDbHatch* hatch,
              DgnExportContext* context) {
  for (const OdGeCurve2d* edge : edges) {
    if (edge->isKindOf(OdGe::kLineSeg2d)) {
      const OdGeLineSeg2d* segment = static_cast<const OdGeLineSeg2d*>(edge);
      OdDgLine3dPtr line = OdDgLine3d::createObject();
      chain.add(line.get());
      boundarySymbology(hatch, line.get(), context);
      line->setStartPoint(placed(segment->startPoint(), ecs, context));
      line->setEndPoint(placed(segment->endPoint(), ecs, context));
    } else if (edge->isKindOf(OdGe::kCircArc2d)) {
      const OdGeCircArc2d* arc = static_cast<const OdGeCircArc2d*>(edge);
      // A circle is passed on as an ellipse with two equal axes, so the radius is scaled once and
      // used twice.
      const double r = context->scaleLength(arc->radius());
      addArc(chain, arc->isClosed(), placed(arc->center(), ecs, context), r, r, arc->startAng(),
             arc->endAng() - arc->startAng(), quaternionOf(ecs), hatch, context);
    } else {
      const OdGeEllipArc2d* arc = static_cast<const OdGeEllipArc2d*>(edge);
      OdGeVector2d m = arc->majorAxis().normal(), n = arc->minorAxis().normal();
      double start = arc->startAng(), sweep = arc->endAng() - arc->startAng();
      const bool closed = arc->isClosed();
      // A negative cross product means the minor axis lies clockwise from the major one, which a
      // rotation alone cannot express. Flipping the minor axis restores a right-handed pair, and
      // negating the angles keeps the same points on the curve. With m = (1,0), n = (0,-1) and an
      // arc from 0 to 90 degrees, n becomes (0,1) and the sweep becomes -90, so the arc still ends
      // at the old minor axis. A closed ellipse needs only the flip.
      if (m.x * n.y - m.y * n.x < 0) {
        n = -n;
        if (!closed) start = -start, sweep = -sweep;
      }
      OdGeMatrix3d axes;
      axes.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(m.x, m.y, 0), OdGeVector3d(n.x, n.y, 0), OdGeVector3d::kZAxis);
      addArc(chain, closed, placed(arc->center(), ecs, context), context->scaleLength(arc->majorRadius()),
             context->scaleLength(arc->minorRadius()), start, sweep, quaternionOf(axes * ecs), hatch, context);
    }
  }
}
}  // namespace

OdGeMatrix3d hatchEcsOf(const OdDbHatch& hatch) {
  // The right-hand factor acts first: a point is raised by the elevation along the hatch's own z
  // axis and then turned into world space. Swapping the factors would raise it along world z,
  // which differs for any hatch whose normal is not that axis.
  return OdGeMatrix3d::planeToWorld(hatch.normal()) * OdGeMatrix3d::translation(OdGeVector3d(0, 0, hatch.elevation()));
}

void exportHatchBoundary(OdDbHatch* hatch, DgnExportContext* context, OdDgComplexShape* shape) {
  const OdGeMatrix3d ecs = hatchEcsOf(*hatch);
  // The shape must already belong to a database, since the new loop elements are created for it.
  OdDgDatabase* db = shape->database();
  for (int i = 0; i < hatch->numLoops(); ++i) {
    const OdInt32 type = hatch->loopTypeAt(i);
    // The flag decides which getLoopAt overload applies: vertices with bulges for a polyline loop,
    // a list of edge curves for the others.
    if (type & OdDbHatch::kPolyline) {
      OdInt32 loopType = 0;
      OdGePoint2dArray vertices;
      OdGeDoubleArray bulges;
      hatch->getLoopAt(i, loopType, vertices, bulges);
      OdDgLineString3dPtr string = newDgnElement<OdDgLineString3d>(db);
      boundarySymbology(hatch, string.get(), context);
      // Bulges are not followed: arcs of a polyline loop are straight segments.
      for (const OdGePoint2d& v : vertices) string->addVertex(placed(v, ecs, context));
      // Repeats the first vertex to close the outline, so a loop of 4 vertices gives a string of
      // 5. The test keeps an empty loop from reading vertices[0].
      if (!vertices.isEmpty()) string->addVertex(placed(vertices[0], ecs, context));
      shape->add(string.get());
      continue;
    }
    OdInt32 loopType = 0;
    EdgeArray edges;
    hatch->getLoopAt(i, loopType, edges);
    // Tested before the chain exists, so a rejected loop leaves nothing half-built in the shape,
    // and the remaining loops are still converted.
    if (!edgesConvert(edges)) continue;
    OdDgComplexStringPtr chain = newDgnElement<OdDgComplexString>(db);
    boundarySymbology(hatch, chain.get(), context);
    // The chain joins the shape while still empty, so the edges added next have a complete line of
    // owners above them.
    shape->add(chain.get());
    addEdges(*chain, edges, ecs, hatch, context);
  }
}

void exportHatchAssociation(OdDbHatch* hatch, OdDgElement* cell, DgnExportContext* context) {
  OdDbObjectIdArray ids;
  hatch->getAssocObjIds(ids);
  if (ids.isEmpty()) return;
  OdDgDepLinkageElementId linkage;
  // Only objects that already have a DGN element contribute a handle. The mapping is written by
  // copySymbology, so a boundary object has to be converted before its hatch to appear here.
  for (const OdDbObjectId& id : ids)
    if (OdDgElementId dgn = context->dgnIdOf(id); !dgn.isNull()) linkage.add(dgn.getHandle());
  linkage.appId = kAssociationApp;
  cell->addLinkage(linkage.toLinkage());
}

OdDgElementPtr OdDbHatchExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbHatchPtr hatch = OdDbHatch::cast(entity);
  // The entity may be null here: the cast then yields null as well, and the error carries a null
  // class instead of calling isA on it.
  if (hatch.isNull()) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbHatch::desc());
  OdDgDatabase* db = owner ? owner->database() : nullptr;
  // Without an owner that belongs to a database there is nowhere to create the elements, so the
  // call ends before anything is made.
  if (!db) throw OdError(eNotInDatabase);
  OdDgCellHeader3dPtr cell = OdDgCellHeader3d::createObject();
  OdDgComplexShapePtr shape = newDgnElement<OdDgComplexShape>(db);
  shape->set3dFormatFlag(true);
  // The shape holds its loops before it is in the cell: the cell goes into the owner last.
  appendToOwner(owner, cell.get());
  // The cell is in the owner by now, and the shape joins the cell before its loops are built.
  // Ownership therefore runs unbroken from each edge up to the model when copySymbology looks for
  // the line-style scale.
  cell->add(shape.get());
  exportHatchBoundary(hatch.get(), context, shape.get());
  copySymbology(hatch.get(), shape.get(), context);
  shape->setInvisibleFlag(!hatch->isSolidFill());
  exportHatchAssociation(hatch.get(), cell.get(), context);
  if (hatch->isSolidFill()) shape->addLinkage(OdDgFillColorLinkage::create(dgnColorIndexOf(hatch->color())));
  cell->setName(hatch->patternName());
  cell->addLinkage({kHatchProxyFirst, {}});
  cell->addLinkage({kHatchProxySecond, {}});
  if (!hatch->isSolidFill()) {
    OdDgDWGPatternLinkage pattern;
    for (int i = 0; i < hatch->numPatternDefinitions(); ++i) {
      OdDgDWGPatternLinkage::DWGHatchLine line;
      double baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
      OdGeDoubleArray dashes;
      // The angle is stored as read, while base point, offset and dash lengths are distances and
      // go through the context's scaling below.
      hatch->getPatternDefinitionAt(i, line.angle, baseX, baseY, offsetX, offsetY, dashes);
      line.throughPoint = context->scalePoint2d(OdGePoint2d(baseX, baseY));
      line.offset = context->scalePoint2d(OdGePoint2d(offsetX, offsetY));
      for (double d : dashes) line.dashes.push_back(context->scaleLength(d));
      pattern.lines.push_back(line);
    }
    cell->addLinkage(pattern.toLinkage());
  }
  // Every copySymbology call registers its element for the hatch, and the loops and the shape have
  // done so already. Running the cell last makes it the final element registered.
  copySymbology(hatch.get(), cell.get(), context);
  return OdDgElementPtr(cell.get());
}

OdDgElementPtr OdDbRasterImageExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbRasterImagePtr image = OdDbRasterImage::cast(entity);
  if (image.isNull()) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbRasterImage::desc());
  // The file name lives in the definition object, so an image without a readable definition is
  // refused. All checks up to the active model come before the first element is added, so one that
  // fails leaves the drawing unchanged.
  OdDbRasterImageDefPtr definition = OdDbRasterImageDef::cast(image->imageDefId().safeOpenObject().get());
  if (definition.isNull()) throw OdError(eWrongObjectType);
  OdDgDatabase* db = owner ? owner->database() : nullptr;
  if (!db) throw OdError(eNotInDatabase);
  OdDgModelPtr active = OdDgModel::cast(db->getActiveModelId().safeOpenObject(OdDg::kForWrite).get());
  if (active.isNull()) throw OdError(eWrongObjectType);

  OdDgRasterAttachmentHeaderPtr attachment = OdDgRasterAttachmentHeader::createObject();
  // The attachment goes into the active model whatever the owner is; only the frame goes into the
  // owner. The frame later takes the attachment's element id, so the attachment is added first.
  active->addElement(attachment.get());
  OdDgRasterFramePtr frame = newDgnElement<OdDgRasterFrame>(db);
  appendToOwner(owner, frame.get());

  OdGePoint3d origin;
  OdGeVector3d u, v;
  image->getOrientation(origin, u, v);
  const OdGeVector2d size = image->imageSize();
  // u and v are divided by the pixel counts to give the step of one pixel: u = (200,0,0) over 1000
  // pixels is (0.2,0,0). If either count is zero the division is impossible and the attachment
  // keeps the orientation it was created with.
  if (size.x != 0.0 && size.y != 0.0) {
    const OdGePoint3d pixelU = context->scalePoint3d(OdGePoint3d::kOrigin + u / size.x);
    const OdGePoint3d pixelV = context->scalePoint3d(OdGePoint3d::kOrigin + v / size.y);
    attachment->setOrientation(context->scalePoint3d(origin), pixelU.asVector(), pixelV.asVector());
  }
  attachment->setFilePath(definition->sourceFileName());
  attachment->setFileName(definition->sourceFileName());
  attachment->setRasterPlane(2);
  attachment->setTransparencyFlag(image->isSetDisplayOpt(OdDbRasterImage::kTransparent));
  const bool clipped = image->isSetDisplayOpt(OdDbRasterImage::kClip);
  attachment->setClippingFlag(!clipped);

  frame->setRasterReferenceId(attachment->elementId());
  // Maps 0..100 onto -1..1 with 50 as neutral: 75 gives 75 / 50 - 1 = 0.5. The division is done in
  // double, as integer division would lose the fraction. Contrast follows the same rule.
  frame->setBrightness(double(image->brightness()) / 50.0 - 1.0);
  frame->setContrast(double(image->contrast()) / 50.0 - 1.0);
  frame->setRasterColorMode(1);
  frame->setClippingFlag(clipped);
  // The frame, not the attachment, carries the image's symbology and is registered as its DGN
  // element.
  copySymbology(image.get(), frame.get(), context);
  return OdDgElementPtr(frame.get());
}

}  // namespace OV_DGN_EXPORT
