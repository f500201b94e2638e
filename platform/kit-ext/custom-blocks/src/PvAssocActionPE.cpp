/*
 * Carries the changes of modified curves in a 2D constraint group to the curves' neighbours. The
 * modified curves are collected first, then every constraint of each neighbour is handed to
 * PvConstraintRules::apply with the size of the curve. The rules change the group's geometry in
 * place, so later constraints see the results of earlier ones.
 */
#include "PvAssocActionPE.h"

#include "DbAssoc2dConstraintGroup.h"
#include "PvConstraintRules.h"

ODRX_NO_CONS_DEFINE_MEMBERS(PvAssocActionPE, AssocActionPE)

PvAssocActionPE::~PvAssocActionPE() = default;

void PvAssocActionPE::evaluate(OdDbAssocAction* action) {
  OdDbAssoc2dConstraintGroupPtr group = OdDbAssoc2dConstraintGroup::cast(action);
  if (group.isNull()) return;

  // Taken once: geometry changed by the rules below does not start a propagation of its own.
  OdArray<OdConstrainedGeometry*> geometries;
  group->getConstrainedGeometries(geometries);
  OdArray<OdConstrainedCurve*> modified;
  for (OdConstrainedGeometry* g : geometries)
    if (g->isKindOf(OdConstrainedCurve::desc()) && g->isModified()) modified.push_back(static_cast<OdConstrainedCurve*>(g));

  for (OdConstrainedCurve* curve : modified) {
    // Radius for a circle, end-to-end distance for a bounded line; of the rules, only equal length
    // uses it.
    double size;
    if (curve->isKindOf(OdConstrainedCircle::desc())) {
      size = static_cast<OdConstrainedCircle*>(curve)->radius();
    } else if (curve->isKindOf(OdConstrainedBoundedLine::desc()) && curve->isBounded()) {
      auto* line = static_cast<OdConstrainedBoundedLine*>(curve);
      size = line->startPoint().distanceTo(line->endPoint());
    } else {
      continue;  // unbounded lines, ellipses, splines carry no size
    }
    OdArray<OdConstrainedGeometry*> neighbours;
    curve->getConnectedGeometries(neighbours);
    // A neighbour's constraints may also tie it to other geometries, and one constraint can be
    // reached, and run, more than once.
    for (OdConstrainedGeometry* neighbour : neighbours) {
      OdArray<OdGeomConstraint*> constraints;
      neighbour->getConnectedConstraints(constraints);
      for (OdGeomConstraint* constraint : constraints) PvConstraintRules::apply(constraint, size);
    }
  }
}
