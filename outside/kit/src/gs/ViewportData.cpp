// The viewport protocol of viewport table records and viewport entities.
#include <unordered_map>

#include "DbAbstractViewportData.h"
#include "DbViewport.h"
#include "RxObjectImpl.h"

namespace {
// Both casts give null for a null pointer or another class, so the getters below fall through to
// their defaults without testing the argument first.
const OdDbViewportTableRecord* recordOf(const OdRxObject* o) { return dynamic_cast<const OdDbViewportTableRecord*>(o); }
const OdDbViewport* entityOf(const OdRxObject* o) { return dynamic_cast<const OdDbViewport*>(o); }
// Holds plain pointers and owns no view. Before a view is destroyed its entry must be cleared with
// setGsView and a null view, or gsView would go on handing it out.
std::unordered_map<const void*, OdGsView*>& gsViews() {
  static std::unordered_map<const void*, OdGsView*> views;
  return views;
}
// A viewport of a drawing is known by its id: another object opened later at the same address must not
// find the view of one that was freed.
const void* keyOf(const OdRxObject* o) {
  const OdDbObject* object = dynamic_cast<const OdDbObject*>(o);
  if (object && !object->objectId().isNull()) return object->objectId().stub();
  // Without an id the address is the key, so such an entry must be erased before the object is
  // freed or is given an id.
  return o;
}
}  // namespace

// One object serves all viewports, as each method is told the viewport and keeps nothing of it.
// Other classes get a null pointer.
OdDbAbstractViewportDataPtr OdDbAbstractViewportData::cast(const OdRxObject* viewport) {
  if (!recordOf(viewport) && !entityOf(viewport)) return OdDbAbstractViewportDataPtr();
  static OdDbAbstractViewportDataPtr pe = OdRxObjectImpl<OdDbAbstractViewportData>::createObject();
  return pe;
}

bool OdDbAbstractViewportData::isGridOn(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->gridEnabled();
  if (auto* e = entityOf(o)) return e->isGridOn();
  return false;
}
OdGeVector2d OdDbAbstractViewportData::gridIncrement(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->gridIncrements();
  if (auto* e = entityOf(o)) return e->gridIncrement();
  return OdGeVector2d();
}
// The records here keep no isometric snap style.
bool OdDbAbstractViewportData::isSnapIsometric(const OdRxObject*) const { return false; }
double OdDbAbstractViewportData::snapAngle(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->snapAngle();
  if (auto* e = entityOf(o)) return e->snapAngle();
  return 0.0;
}
OdGePoint2d OdDbAbstractViewportData::snapBase(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->snapBase();
  if (auto* e = entityOf(o)) return e->snapBasePoint();
  return OdGePoint2d();
}
OdGeVector2d OdDbAbstractViewportData::snapIncrement(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->snapIncrements();
  if (auto* e = entityOf(o)) return e->snapIncrement();
  return OdGeVector2d();
}
// Judged by comparing with the world axes: an origin of (5,0,0) gives true, while a saved UCS
// equal to the world's gives false, as does any viewport entity.
bool OdDbAbstractViewportData::isUcsSavedWithViewport(const OdRxObject* o) const {
  const OdDbViewportTableRecord* r = recordOf(o);
  if (!r) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y;
  r->getUcs(origin, x, y);
  return origin != OdGePoint3d::kOrigin || x != OdGeVector3d::kXAxis || y != OdGeVector3d::kYAxis;
}
void OdDbAbstractViewportData::getUcs(const OdRxObject* o, OdGePoint3d& origin, OdGeVector3d& xAxis,
                                      OdGeVector3d& yAxis) const {
  // Set before the record is asked, so entities and other objects answer with the world's axes and
  // not with what the caller had there.
  origin = OdGePoint3d::kOrigin, xAxis = OdGeVector3d::kXAxis, yAxis = OdGeVector3d::kYAxis;
  if (auto* r = recordOf(o)) r->getUcs(origin, xAxis, yAxis);
}
double OdDbAbstractViewportData::elevation(const OdRxObject*) const { return 0.0; }
OdGePoint3d OdDbAbstractViewportData::target(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->target();
  if (auto* e = entityOf(o)) return e->viewTarget();
  return OdGePoint3d::kOrigin;
}
OdGeVector3d OdDbAbstractViewportData::direction(const OdRxObject* o) const {
  if (auto* r = recordOf(o)) return r->viewDirection();
  if (auto* e = entityOf(o)) return e->viewDirection();
  // Looking along Z gives a plan view, matching the default target at the origin.
  return OdGeVector3d::kZAxis;
}
// The eye's Y axis turned to the world, so it follows whatever eyeToWorld makes of the viewport.
OdGeVector3d OdDbAbstractViewportData::upVector(const OdRxObject* o) const { return eyeToWorld(o) * OdGeVector3d::kYAxis; }

// A null view removes the entry, and setting a second view replaces the first.
void OdDbAbstractViewportData::setGsView(OdRxObject* o, OdGsView* view) const {
  if (!o) return;
  if (view) gsViews()[keyOf(o)] = view;
  else gsViews().erase(keyOf(o));
}
OdGsView* OdDbAbstractViewportData::gsView(const OdRxObject* o) const {
  // Uses find, since the index operator would add an empty entry for each viewport asked about.
  auto it = gsViews().find(keyOf(o));
  return it == gsViews().end() ? nullptr : it->second;
}
