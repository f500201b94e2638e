// Conversions of lines, rays, points, circles, arcs and ellipses.
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbRay.h"
#include "DgnConversions.h"
#include "DgnSymbology.h"
#include "Ge/GePlane.h"

namespace OV_DGN_EXPORT {

// The first class test that matches takes the element, and later ones are not tried. With a null
// owner or an unlisted class the call returns without a sign, so a caller cannot tell that its
// element was left unattached.
void appendToOwner(OdDgElement* owner, OdDgElement* element) {
  if (!owner || !element) return;
  if (auto model = odDgKindOf<OdDgModel>(owner); !model.isNull()) {
    model->addElement(element);
  } else if (auto def = odDgKindOf<OdDgSharedCellDefinition>(owner); !def.isNull()) {
    def->add(element);
  } else if (auto chain = odDgKindOf<OdDgComplexString>(owner); !chain.isNull()) {
    chain->add(element);
  } else if (auto shape = odDgKindOf<OdDgComplexShape>(owner); !shape.isNull()) {
    shape->add(element);
  } else if (auto cell = odDgKindOf<OdDgCellHeader3d>(owner); !cell.isNull()) {
    cell->add(element);
  } else if (auto node = odDgKindOf<OdDgTextNode3d>(owner); !node.isNull()) {
    node->add(element);
  }
}

OdGeQuaternion quaternionOf(const OdGeMatrix3d& m) { return OdGeQuaternion().set(m); }

OdGeMatrix3d matrixOf(const OdGeQuaternion& q) { return q.getMatrix(); }

// Builds the orientation from the axes of the entity's own plane, not from the normal alone, which
// would leave the turn about it open. q is written only when the result is true, so callers must
// test it before using q.
bool rotationOf(const OdDbEntity& entity, const OdGeVector3d& normal, double angle, OdGeQuaternion& q) {
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (entity.getPlane(plane, planarity) != eOk) return false;
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.get(origin, u, v);
  OdGeVector3d n = normal;
  // A zero normal gives neither an axis to turn about nor a third column for the matrix.
  if (n.isZeroLength()) return false;
  // Both axes turn by the same angle, so the angle between them is kept. With normal z and a
  // quarter turn, u (1,0,0) becomes (0,1,0) and v (0,1,0) becomes (-1,0,0).
  u.rotateBy(angle, n);
  v.rotateBy(angle, n);
  u.normalize(), v.normalize(), n.normalize();
  OdGeMatrix3d axes;
  // The axes are unit length and the origin is zero, so the matrix holds a rotation without scale
  // or offset, as the quaternion needs.
  axes.setCoordSystem(OdGePoint3d::kOrigin, u, v, n);
  q = quaternionOf(axes);
  return true;
}

namespace {
OdDgDatabase* databaseOf(OdDgElement* owner) { return owner ? owner->database() : nullptr; }

// Appends, copies the symbology and answers the element.
OdDgElementPtr finish(OdDgElement* owner, OdDgGraphicsElement* element, OdDbEntity* entity, DgnExportContext* context) {
  appendToOwner(owner, element);
  copySymbology(entity, element, context);
  return OdDgElementPtr(element);
}
}  // namespace

OdDgElementPtr OdDbLineExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbLinePtr line = OdDbLine::cast(entity);
  OdDgLine3dPtr e = newDgnElement<OdDgLine3d>(owner);
  e->setStartPoint(context->scalePoint3d(line->startPoint()));
  e->setEndPoint(context->scalePoint3d(line->endPoint()));
  e->setThickness(line->thickness());
  return finish(owner, e.get(), entity, context);
}

OdDgElementPtr OdDbRayExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbRayPtr ray = OdDbRay::cast(entity);
  OdDgLine3dPtr e = newDgnElement<OdDgLine3d>(owner);
  OdGeVector3d dir = ray->unitDir();
  dir.normalize();
  e->setStartPoint(context->scalePoint3d(ray->basePoint()));
  // A ray has no end, so it becomes a line of 1,000,000 drawing units. The length is added before
  // scaling: from (5,0,0) along x the end is (1000005,0,0), and then both points are scaled alike.
  e->setEndPoint(context->scalePoint3d(ray->basePoint() + dir * 1000000.0));
  return finish(owner, e.get(), entity, context);
}

OdDgElementPtr OdDbPointExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbPointPtr point = OdDbPoint::cast(entity);
  OdDgDatabase* db = databaseOf(owner);
  // The first point with a database makes the shared definition; later points in the same context
  // find its id set and only refer to it by name.
  if (context->pointDisplayCellId().isNull() && db) {
    OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
    def->setName(u"POINT_DISPLAY");
    def->setOrigin(OdGePoint3d(0, 0, 0));
    def->set3dFormatFlag(true);
    OdDgSharedCellDefinitionTablePtr table = db->getSharedCellDefinitionTable(OdDg::kForWrite);
    if (table.isNull()) throw OdError(eNotApplicable);
    OdDgElementId id = table->add(def.get());
    OdDgLine3dPtr dot = OdDgLine3d::createObject();
    def->add(dot.get());
    // Stored last, so an exception above leaves the id null and the next point tries again.
    context->setPointDisplayCellId(id);
  }
  OdDgSharedCellReferencePtr ref = newDgnElement<OdDgSharedCellReference>(owner);
  ref->setDefinitionName(u"POINT_DISPLAY");
  ref->setOrigin(context->scalePoint3d(point->position()));
  // One definition serves all points, so the overrides let each reference show the symbology that
  // finish copies to it.
  for (auto flag : {OdDgSharedCellReference::kLevelOverride, OdDgSharedCellReference::kRelativeOverride,
                    OdDgSharedCellReference::kClassOverride, OdDgSharedCellReference::kColorOverride,
                    OdDgSharedCellReference::kWeightOverride, OdDgSharedCellReference::kStyleOverride,
                    OdDgSharedCellReference::kAssociativePointOverride})
    ref->setOverride(flag, true);
  return finish(owner, ref.get(), entity, context);
}

OdDgElementPtr OdDbCircleExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbCirclePtr circle = OdDbCircle::cast(entity);
  OdDgEllipse3dPtr e = newDgnElement<OdDgEllipse3d>(owner);
  e->setOrigin(context->scalePoint3d(circle->center()));
  e->setPrimaryAxis(context->scaleLength(circle->radius()));
  e->setSecondaryAxis(context->scaleLength(circle->radius()));
  OdGeQuaternion q;
  if (rotationOf(*circle, circle->normal(), 0.0, q)) e->setRotation(q);
  return finish(owner, e.get(), entity, context);
}

OdDgElementPtr OdDbArcExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbArcPtr arc = OdDbArc::cast(entity);
  OdDgArc3dPtr e = newDgnElement<OdDgArc3d>(owner);
  e->setOrigin(context->scalePoint3d(arc->center()));
  e->setPrimaryAxis(context->scaleLength(arc->radius()));
  e->setSecondaryAxis(context->scaleLength(arc->radius()));
  e->setThickness(arc->thickness());
  e->setStartAngle(arc->startAngle());
  const double full = 2 * M_PI;
  double sweep = arc->endAngle() - arc->startAngle();
  // Brings the sweep into one turn. From 270 to 90 degrees the difference is -180; floor(-0.5) is
  // -1, so a full turn is added and the sweep is 180. Exactly 0 and exactly one full turn pass
  // unchanged, so equal angles give a zero sweep.
  if (sweep < 0 || sweep > full) sweep -= std::floor(sweep / full) * full;
  e->setSweepAngle(sweep);
  OdGeQuaternion q;
  if (rotationOf(*arc, arc->normal(), 0.0, q)) e->setRotation(q);
  return finish(owner, e.get(), entity, context);
}

OdDgElementPtr OdDbEllipseExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbEllipsePtr ellipse = OdDbEllipse::cast(entity);
  OdDgEllipse3dPtr e;
  if (ellipse->isClosed()) {
    e = newDgnElement<OdDgEllipse3d>(owner);
  } else {
    OdDgArc3dPtr arc = newDgnElement<OdDgArc3d>(owner);
    // Angle and parameter differ on a non-circular ellipse away from its axes, so both ends are
    // converted before they are subtracted.
    double start = ellipse->paramAtAngle(ellipse->startAngle());
    arc->setStartAngle(start);
    arc->setSweepAngle(ellipse->paramAtAngle(ellipse->endAngle()) - start);
    // The arc is held through the ellipse pointer, so the code below sets origin, axes and
    // rotation for both kinds.
    e = arc;
  }
  OdGeVector3d major = ellipse->majorAxis(), minor = ellipse->minorAxis();
  e->setOrigin(context->scalePoint3d(ellipse->center()));
  e->setPrimaryAxis(context->scaleLength(major.length()));
  e->setSecondaryAxis(context->scaleLength(minor.length()));
  OdGeMatrix3d axes;
  // The rotation uses the ellipse's own axes because those of its plane need not follow the major
  // axis. Size and direction are split: a major axis (3,4,0) gives length 5 above and direction
  // (0.6,0.8,0) here.
  axes.setCoordSystem(OdGePoint3d::kOrigin, major.normal(), minor.normal(), ellipse->normal());
  e->setRotation(quaternionOf(axes));
  return finish(owner, e.get(), entity, context);
}

}  // namespace OV_DGN_EXPORT
