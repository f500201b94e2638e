// 2D constraint groups: the node graph, the constrained geometries' setters, the group's evaluation and
// its filing.
#include <cmath>

#include "../ent/EntCommon.h"
#include "DbArc.h"
#include "DbAssoc2dConstraintGroup.h"
#include "DbCircle.h"
#include "DbFiler.h"
#include "DbLine.h"

namespace {
// Keeps a graph of geometry and constraint nodes that mirrors drawing entities, carries changes
// between the two, and files the graph. The group holds the nodes in one array and gives each an
// id that is its position plus one; links run both ways between a curve and its implicit points,
// and between a constraint and its geometries. An evaluation first copies entity geometry into the
// nodes, then runs the base action, then writes modified nodes back to their entities. Geometry
// setters record the earlier shape and raise the modified flag that drives the write-back. Filing
// relies on a node coming after the nodes it refers to, so links can be rebuilt in one pass.
constexpr double kTwoPi = 6.28318530717958647692;

// Gives the angle in the XY plane, ignoring z, with atan2's negative half lifted by a full turn. A
// point straight below the centre gives -1.571, returned as 4.712; a point on the centre gives 0.
double angleOf(const OdGePoint3d& center, const OdGePoint3d& point) {
  const double a = std::atan2(point.y - center.y, point.x - center.x);
  return a < 0.0 ? a + kTwoPi : a;
}

// Builds an arc in the XY plane that runs counterclockwise from start, raising end by full turns
// until it lies past start. Start 4.712 and end 1.571 become 4.712 to 7.854, a half circle across
// the zero angle. Equal angles give a full circle.
OdGeCircArc3d makeArc(const OdGePoint3d& center, double radius, double start, double end) {
  while (end <= start) end += kTwoPi;
  return OdGeCircArc3d(center, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, radius, start, end);
}
}  // namespace

// ---- nodes

OdConstraintGroupNode::OdConstraintGroupNode() = default;
OdConstraintGroupNode::~OdConstraintGroupNode() = default;

// The group pointer is set when a group adopts the node and cut when the group clears its nodes,
// so a node outside a group answers with a null id.
OdDbObjectId OdConstraintGroupNode::owningConstraintGroupId() const {
  return m_group ? m_group->objectId() : OdDbObjectId();
}

OdConstrainedGeometry::OdConstrainedGeometry() = default;

// Must run before a setter touches its fields, because it saves the shape as it stands. Only the
// first change since the flag was last cleared saves it, so several setters in one evaluation
// still leave the shape from before the first of them as the original.
void OdConstrainedGeometry::willChange() {
  if (!m_modified) keepOriginal();
  m_modified = true;
}

// Takes the constraints straight from the links without removing repeats: a constraint added with
// the same geometry twice is linked twice and appears twice here.
OdResult OdConstrainedGeometry::getConnectedConstraints(OdArray<OdGeomConstraint*>& constraints) const {
  constraints.clear();
  for (OdConstraintGroupNode* node : m_links)
    if (node->isKindOf(OdGeomConstraint::desc())) constraints.push_back(static_cast<OdGeomConstraint*>(node));
  return eOk;
}

// Walks one step over direct links, which join a curve and its implicit points, and two steps
// through a constraint to the other geometries it binds. For two lines tied by two constraints,
// each line reports the other once.
OdResult OdConstrainedGeometry::getConnectedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const {
  geometries.clear();
  auto add = [&](OdConstraintGroupNode* node) {
    // A constraint links back to this geometry too, so the walk through it meets this node again
    // and has to drop it.
    if (node == this || !node->isKindOf(OdConstrainedGeometry::desc())) return;
    auto* geometry = static_cast<OdConstrainedGeometry*>(node);
    for (OdConstrainedGeometry* known : geometries)
      if (known == geometry) return;
    geometries.push_back(geometry);
  };
  for (OdConstraintGroupNode* node : m_links) {
    if (node->isKindOf(OdGeomConstraint::desc())) {
      for (OdConstraintGroupNode* other : node->m_links) add(other);
    } else {
      add(node);
    }
  }
  return eOk;
}

OdResult OdConstrainedPoint::setPoint(const OdGePoint3d& point) {
  willChange();
  m_point = point;
  return eOk;
}

// An implicit point stores no coordinates; it looks up its curve by id in the group and asks it
// for the position. Without a group or a matching curve the answer is the origin, which a caller
// can't tell from a real point there.
OdGePoint3d OdConstrainedImplicitPoint::point() const {
  OdConstraintGroupNode* curve = group() ? group()->getGroupNodePtr(m_curveId) : nullptr;
  if (!curve || !curve->isKindOf(OdConstrainedCurve::desc())) return OdGePoint3d::kOrigin;
  return static_cast<OdConstrainedCurve*>(curve)->implicitPointAt(m_type);
}

// The flag is the curve's own, so moving any part of the curve marks all its implicit points as
// modified, including those that stayed in place.
bool OdConstrainedImplicitPoint::isModified() const {
  OdConstraintGroupNode* curve = group() ? group()->getGroupNodePtr(m_curveId) : nullptr;
  return curve && curve->isKindOf(OdConstrainedCurve::desc()) && static_cast<OdConstrainedCurve*>(curve)->isModified();
}

// Default for curves that can't be moved by an implicit point; circles, arcs and bounded lines
// override it.
OdResult OdConstrainedCurve::setPoint(const OdConstrainedImplicitPoint*, const OdGePoint3d&) { return eNotApplicable; }

OdGePoint3d OdConstrainedCurve::implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType) const {
  return OdGePoint3d::kOrigin;
}

// A negative radius becomes 0 here, whereas setRadius refuses it. The original shape starts equal
// to the current one.
OdConstrainedCircle::OdConstrainedCircle(const OdGePoint3d& center, double radius)
    : m_arc(center, OdGeVector3d::kZAxis, radius < 0.0 ? 0.0 : radius), m_original(m_arc) {}

OdResult OdConstrainedCircle::setRadius(double radius) {
  // Written as a negated comparison so that NaN is refused along with negative values. The test
  // comes before willChange, so a refused call leaves the node unmarked.
  if (!(radius >= 0.0)) return eInvalidInput;
  willChange();
  m_arc.setRadius(radius);
  return eOk;
}

OdResult OdConstrainedCircle::setCenterPoint(const OdGePoint3d& center) {
  willChange();
  m_arc.setCenter(center);
  return eOk;
}

// Moving the centre shifts the whole circle with its radius unchanged; other point types don't
// apply to a circle.
OdResult OdConstrainedCircle::setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) {
  if (!implicitPoint || implicitPoint->pointType() != OdConstrainedImplicitPoint::kCenterImplicit) return eNotApplicable;
  return setCenterPoint(position);
}

OdGePoint3d OdConstrainedCircle::implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const {
  return type == OdConstrainedImplicitPoint::kCenterImplicit ? centerPoint() : OdGePoint3d::kOrigin;
}

OdConstrainedArc::OdConstrainedArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle)
    : OdConstrainedCircle(center, radius) {
  // The base constructor has built a full circle and copied it as the original, so both the shape
  // and the original are replaced here by the arc.
  m_arc = makeArc(center, radius < 0.0 ? 0.0 : radius, startAngle, endAngle);
  m_original = m_arc;
}

// The end points supply only directions from the centre; the radius decides where the arc really
// ends. With centre (0,0), radius 5 and start point (10,0), the arc starts at (5,0).
OdResult OdConstrainedArc::set(const OdGePoint3d& center, double radius, const OdGePoint3d& startPoint,
                               const OdGePoint3d& endPoint) {
  if (!(radius >= 0.0)) return eInvalidInput;
  willChange();
  m_arc = makeArc(center, radius, angleOf(center, startPoint), angleOf(center, endPoint));
  return eOk;
}

OdResult OdConstrainedArc::setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) {
  if (!implicitPoint) return eNotApplicable;
  // An end of an arc moves along the circle: the arc keeps its centre and radius.
  switch (implicitPoint->pointType()) {
    case OdConstrainedImplicitPoint::kStartImplicit:
      willChange();
      m_arc = makeArc(centerPoint(), radius(), angleOf(centerPoint(), position), m_arc.endAng());
      return eOk;
    case OdConstrainedImplicitPoint::kEndImplicit:
      willChange();
      // The new angle comes out within one turn from zero, and makeArc lifts it past the start
      // when needed. With the start at 4.712, an end moved to angle 1.571 is stored as 7.854.
      m_arc = makeArc(centerPoint(), radius(), m_arc.startAng(), angleOf(centerPoint(), position));
      return eOk;
    default:
      // The centre is left to the circle's code, which moves the arc as a whole and returns
      // eNotApplicable for types it doesn't know.
      return OdConstrainedCircle::setPoint(implicitPoint, position);
  }
}

OdGePoint3d OdConstrainedArc::implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const {
  switch (type) {
    case OdConstrainedImplicitPoint::kStartImplicit: return startPoint();
    case OdConstrainedImplicitPoint::kEndImplicit: return endPoint();
    default: return OdConstrainedCircle::implicitPointAt(type);
  }
}

// The direction is kept at unit length. A zero vector has no direction to normalize, so the X axis
// stands in for it.
OdConstrainedLine::OdConstrainedLine(const OdGePoint3d& point, const OdGeVector3d& direction)
    : m_point(point), m_direction(direction.isZeroLength() ? OdGeVector3d::kXAxis : direction.normal()) {}

OdResult OdConstrainedLine::setDirection(const OdGeVector3d& direction) {
  // Refused before willChange, so the line keeps its direction and isn't marked as modified.
  if (direction.isZeroLength()) return eInvalidInput;
  willChange();
  m_direction = direction.normal();
  return eOk;
}

OdConstrainedBoundedLine::OdConstrainedBoundedLine(const OdGePoint3d& start, const OdGePoint3d& end, bool bounded)
    : OdConstrainedLine(start, end - start), m_end(end), m_bounded(bounded) {}

// Follows the end points while they differ. Once they coincide it falls back on the last direction
// that set or the constructor stored.
OdGeVector3d OdConstrainedBoundedLine::direction() const {
  const OdGeVector3d v = m_end - m_point;
  return v.isZeroLength() ? m_direction : v.normal();
}

OdResult OdConstrainedBoundedLine::setStartPoint(const OdGePoint3d& point) { return set(point, m_end); }
OdResult OdConstrainedBoundedLine::setEndPoint(const OdGePoint3d& point) { return set(m_point, point); }

// Both ends change under one willChange, and the single-end setters come through here so the
// stored direction stays in step.
OdResult OdConstrainedBoundedLine::set(const OdGePoint3d& start, const OdGePoint3d& end) {
  willChange();
  m_point = start;
  m_end = end;
  // A line collapsed to a point keeps its former direction. After (0,0)-(0,5) is set to
  // (0,0)-(0,0), direction() still gives (0,1).
  if (!(end - start).isZeroLength()) m_direction = (end - start).normal();
  return eOk;
}

OdResult OdConstrainedBoundedLine::setDirection(const OdGeVector3d& direction) {
  if (direction.isZeroLength()) return eInvalidInput;
  // The start stays and the end is placed at the tip of the vector, so the vector's length becomes
  // the segment's length. From (1,1), direction (3,4) puts the end at (4,5), a length of 5.
  return set(m_point, m_point + direction);
}

OdResult OdConstrainedBoundedLine::setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) {
  if (!implicitPoint) return eNotApplicable;
  switch (implicitPoint->pointType()) {
    case OdConstrainedImplicitPoint::kStartImplicit: return setStartPoint(position);
    case OdConstrainedImplicitPoint::kEndImplicit: return setEndPoint(position);
    // The midpoint can be read through implicitPointAt but not set, since moving it wouldn't say
    // where either end goes.
    default: return eNotApplicable;
  }
}

OdGePoint3d OdConstrainedBoundedLine::implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const {
  switch (type) {
    case OdConstrainedImplicitPoint::kStartImplicit: return m_point;
    case OdConstrainedImplicitPoint::kEndImplicit: return m_end;
    case OdConstrainedImplicitPoint::kMidImplicit: return m_point + (m_end - m_point) * 0.5;
    default: return OdGePoint3d::kOrigin;
  }
}

// Keeps the order in which the geometries were given to the constraint. Filing writes the ids in
// this order and reading restores it.
OdResult OdGeomConstraint::getConnectedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const {
  geometries.clear();
  for (OdConstraintGroupNode* node : m_links)
    if (node->isKindOf(OdConstrainedGeometry::desc())) geometries.push_back(static_cast<OdConstrainedGeometry*>(node));
  return eOk;
}

// ---- the group

OdDbAssoc2dConstraintGroup::OdDbAssoc2dConstraintGroup() = default;

OdDbAssoc2dConstraintGroup::~OdDbAssoc2dConstraintGroup() { clearNodes(); }

void OdDbAssoc2dConstraintGroup::clearNodes() {
  // Nodes point at each other; cut the links before the references go.
  for (auto& node : m_nodes) {
    node->m_links.clear();
    // A node still held elsewhere outlives the group, and without this it would point at a group
    // that is gone.
    node->m_group = nullptr;
  }
  m_nodes.clear();
}

// Implicit points count as geometries and are listed along with the curves they belong to. The
// pointers stay owned by the group.
OdResult OdDbAssoc2dConstraintGroup::getConstrainedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const {
  assertReadEnabled();
  geometries.clear();
  for (const auto& node : m_nodes)
    if (node->isKindOf(OdConstrainedGeometry::desc())) geometries.push_back(static_cast<OdConstrainedGeometry*>(node.get()));
  return eOk;
}

// Ids start at 1 and 0 means no node, so id 1 is the array's first entry. Nodes are appended and
// not taken out singly; removing one from the middle would shift the ids of all that follow.
OdConstraintGroupNode* OdDbAssoc2dConstraintGroup::getGroupNodePtr(OdConstraintGroupNodeId nodeId) const {
  if (nodeId == 0 || nodeId > m_nodes.size()) return nullptr;
  return m_nodes[nodeId - 1].get();
}

OdConstraintGroupNodeId OdDbAssoc2dConstraintGroup::adopt(OdConstraintGroupNode* node) {
  m_nodes.push_back(OdSmartPtr<OdConstraintGroupNode>(node));
  node->m_group = this;
  // Taken after the push, so the size is already this node's 1-based position.
  node->m_id = OdConstraintGroupNodeId(m_nodes.size());
  return node->m_id;
}

// Adopts the geometry, then creates the implicit points its kind offers and links them both ways.
// Null, or a geometry that already belongs to a group, gives a null result with nothing changed.
// An arc that becomes node 1 gets its centre, start and end as nodes 2, 3 and 4.
OdConstrainedGeometry* OdDbAssoc2dConstraintGroup::addConstrainedGeometry(const OdSmartPtr<OdConstrainedGeometry>& geometry,
                                                                          const OdDbObjectId& entityId) {
  assertWriteEnabled();
  if (geometry.isNull() || geometry->m_group) return nullptr;
  OdConstrainedGeometry* g = geometry.get();
  const OdConstraintGroupNodeId id = adopt(g);
  g->m_entityId = entityId;
  typedef OdConstrainedImplicitPoint P;
  OdArray<P::ImplicitPointType> points;
  // An arc is also a kind of circle, so it has to be tested first or it would get a centre and no
  // ends.
  if (g->isKindOf(OdConstrainedArc::desc())) {
    points = {P::kCenterImplicit, P::kStartImplicit, P::kEndImplicit};
  } else if (g->isKindOf(OdConstrainedCircle::desc())) {
    points = {P::kCenterImplicit};
  } else if (g->isKindOf(OdConstrainedBoundedLine::desc()) && static_cast<OdConstrainedCurve*>(g)->isBounded()) {
    points = {P::kStartImplicit, P::kEndImplicit};
  }
  for (P::ImplicitPointType type : points) {
    OdSmartPtr<P> point = newConstraintGroupNode<P>(type, id);
    adopt(point.get());
    g->m_links.push_back(point.get());
    point->m_links.push_back(g);
  }
  return g;
}

// Searches the nodes in order for the curve's point of this type, and returns null when the curve
// has none, such as the start of a full circle.
OdConstrainedImplicitPoint* OdDbAssoc2dConstraintGroup::implicitPoint(OdConstraintGroupNodeId curveId,
                                                                      OdConstrainedImplicitPoint::ImplicitPointType type) const {
  for (const auto& node : m_nodes) {
    if (!node->isKindOf(OdConstrainedImplicitPoint::desc())) continue;
    auto* point = static_cast<OdConstrainedImplicitPoint*>(node.get());
    if (point->constrainedCurveId() == curveId && point->pointType() == type) return point;
  }
  return nullptr;
}

bool OdDbAssoc2dConstraintGroup::addConstraintNode(OdGeomConstraint* constraint,
                                                   const OdArray<OdConstrainedGeometry*>& geometries) {
  assertWriteEnabled();
  if (!constraint || geometries.empty()) return false;
  // The geometries are all checked before anything is adopted, so a refusal leaves no half-linked
  // constraint. Belonging to this group also means they already have lower ids than the
  // constraint, which filing depends on.
  for (OdConstrainedGeometry* g : geometries)
    if (!g || g->m_group != this) return false;
  adopt(constraint);
  for (OdConstrainedGeometry* g : geometries) {
    constraint->m_links.push_back(g);
    g->m_links.push_back(constraint);
  }
  return true;
}

// Pulls the current shape of each node's entity into the node. Values are compared first because
// any setter marks the node as modified, and an unchanged node would then be written back for
// nothing. Nodes without an entity, with one that won't open, or of a kind that doesn't match the
// entity are left as they are.
void OdDbAssoc2dConstraintGroup::takeEntityChanges() {
  for (const auto& node : m_nodes) {
    if (!node->isKindOf(OdConstrainedGeometry::desc())) continue;
    auto* g = static_cast<OdConstrainedGeometry*>(node.get());
    OdDbObjectPtr object;
    if (g->m_entityId.isNull() || g->m_entityId.openObject(object) != eOk) continue;
    if (OdDbLine* line = OdDbLine::cast(object).get(); line && g->isKindOf(OdConstrainedBoundedLine::desc())) {
      auto* l = static_cast<OdConstrainedBoundedLine*>(g);
      if (line->startPoint() != l->startPoint() || line->endPoint() != l->endPoint())
        l->set(line->startPoint(), line->endPoint());
    } else if (OdDbArc* arc = OdDbArc::cast(object).get(); arc && g->isKindOf(OdConstrainedArc::desc())) {
      auto* a = static_cast<OdConstrainedArc*>(g);
      // The entity's arc goes through makeArc as well, so both sides of the comparison have their
      // end angle past the start.
      const OdGeCircArc3d now = makeArc(arc->center(), arc->radius(), arc->startAngle(), arc->endAngle());
      if (now.center() != a->centerPoint() || std::fabs(now.radius() - a->radius()) > 1e-10 ||
          now.startPoint() != a->startPoint() || now.endPoint() != a->endPoint())
        a->set(now.center(), now.radius(), now.startPoint(), now.endPoint());
    } else if (OdDbCircle* circle = OdDbCircle::cast(object).get();
               circle && g->isKindOf(OdConstrainedCircle::desc()) && !g->isKindOf(OdConstrainedArc::desc())) {
      auto* c = static_cast<OdConstrainedCircle*>(g);
      // Centre and radius are set separately, but the first setter has already saved the original,
      // so it still shows the circle before both changes.
      if (circle->center() != c->centerPoint()) c->setCenterPoint(circle->center());
      if (std::fabs(circle->radius() - c->radius()) > 1e-10) c->setRadius(circle->radius());
    }
  }
}

void OdDbAssoc2dConstraintGroup::evaluateOverride(OdDbAssocEvaluationCallback* callback) {
  // Entity edits have to reach the nodes before the base evaluation runs, and the write-back has
  // to follow it, so that the entities receive its results.
  takeEntityChanges();
  OdDbAssocAction::evaluateOverride(callback);
  doPostEvaluateJob();
}

void OdDbAssoc2dConstraintGroup::doPostEvaluateJob() {
  for (const auto& node : m_nodes) {
    if (!node->isKindOf(OdConstrainedGeometry::desc())) continue;
    auto* g = static_cast<OdConstrainedGeometry*>(node.get());
    if (!g->m_modified) continue;
    // Cleared before the entity is opened, so a node without a usable entity also starts the next
    // round unmodified and saves a fresh original on its next change.
    g->m_modified = false;
    OdDbObjectPtr object;
    if (g->m_entityId.isNull() || g->m_entityId.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (OdDbLine* line = OdDbLine::cast(object).get(); line && g->isKindOf(OdConstrainedBoundedLine::desc())) {
      auto* l = static_cast<OdConstrainedBoundedLine*>(g);
      line->setStartPoint(l->startPoint());
      line->setEndPoint(l->endPoint());
    } else if (OdDbArc* arc = OdDbArc::cast(object).get(); arc && g->isKindOf(OdConstrainedArc::desc())) {
      const OdGeCircArc3d a = static_cast<OdConstrainedArc*>(g)->getOdGeCircArc3d();
      arc->setCenter(a.center());
      arc->setRadius(a.radius());
      arc->setStartAngle(a.startAng());
      // Brings the end angle back under one turn: 7.854 is stored as 1.571. A full circle from 0
      // to 6.283 is stored with end 0, and makeArc restores the full turn when it is read back.
      arc->setEndAngle(std::fmod(a.endAng(), kTwoPi));
    } else if (OdDbCircle* circle = OdDbCircle::cast(object).get(); circle && g->isKindOf(OdConstrainedCircle::desc())) {
      auto* c = static_cast<OdConstrainedCircle*>(g);
      circle->setCenter(c->centerPoint());
      circle->setRadius(c->radius());
    }
  }
}

// ---- filing: the nodes in id order, each as its kind and its fields; links follow from the implicit
// points and the constraints.

namespace {
// These numbers are written to the data, so changing one makes existing data read as another kind.
// Constraints start at 20, apart from the geometry kinds.
enum NodeKind : OdInt16 {
  kPoint = 1, kImplicitPoint, kCircle, kArc, kLine, kConstructionLine, kBoundedLine,
  kFirstConstraint = 20,
};

// The constraint classes by their filed number (kFirstConstraint + index).
typedef OdSmartPtr<OdGeomConstraint> (*MakeConstraint)();
// Gives the makers of different constraint classes one function type, so the table can hold them
// side by side.
template <class T>
OdSmartPtr<OdGeomConstraint> makeConstraint() {
  return OdSmartPtr<OdGeomConstraint>(newConstraintGroupNode<T>().get());
}
struct ConstraintKind {
  OdRxClass* (*desc)();
  MakeConstraint make;
};
// The position in this table is part of the filed format: a tangent constraint, at index 5, is
// filed as 25. Reordering entries would change the meaning of saved data; a new class belongs at
// the end.
const ConstraintKind kConstraintKinds[] = {
    {&OdEqualRadiusConstraint::desc, &makeConstraint<OdEqualRadiusConstraint>},
    {&OdEqualLengthConstraint::desc, &makeConstraint<OdEqualLengthConstraint>},
    {&OdPointCoincidenceConstraint::desc, &makeConstraint<OdPointCoincidenceConstraint>},
    {&OdDistanceConstraint::desc, &makeConstraint<OdDistanceConstraint>},
    {&OdColinearConstraint::desc, &makeConstraint<OdColinearConstraint>},
    {&OdTangentConstraint::desc, &makeConstraint<OdTangentConstraint>},
    {&OdPerpendicularConstraint::desc, &makeConstraint<OdPerpendicularConstraint>},
    {&OdPointCurveConstraint::desc, &makeConstraint<OdPointCurveConstraint>},
    {&OdParallelConstraint::desc, &makeConstraint<OdParallelConstraint>},
    {&OdFixedConstraint::desc, &makeConstraint<OdFixedConstraint>},
};
constexpr OdInt16 kConstraintKindCount = OdInt16(sizeof(kConstraintKinds) / sizeof(kConstraintKinds[0]));
}  // namespace

// Writes the node count and then each node in array order, so ids needn't be written: the reader
// gets them back by counting. Curves precede their implicit points and geometries precede their
// constraints, so each filed id refers to a node already written.
void OdDbAssoc2dConstraintGroup::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbAssocAction::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrInt32(OdInt32(m_nodes.size()));
  for (const auto& node : m_nodes) {
    OdConstraintGroupNode* n = node.get();
    if (n->isKindOf(OdGeomConstraint::desc())) {
      // Looks for the exact class with isA rather than a kind of it, so a derived constraint isn't
      // filed under its base.
      OdInt16 kind = 0;
      while (kind < kConstraintKindCount && n->isA() != kConstraintKinds[kind].desc()) ++kind;
      filer->wrInt16(OdInt16(kFirstConstraint + kind));
      OdArray<OdConstrainedGeometry*> geometries;
      static_cast<OdGeomConstraint*>(n)->getConnectedGeometries(geometries);
      filer->wrInt32(OdInt32(geometries.size()));
      for (OdConstrainedGeometry* g : geometries) filer->wrInt32(OdInt32(g->nodeId()));
      continue;
    }
    auto* g = static_cast<OdConstrainedGeometry*>(n);
    // An implicit point is filed as its type and its curve's id, with no position and no entity
    // id, since it takes its place from the curve.
    if (auto* p = OdConstrainedImplicitPoint::cast(g).get()) {
      filer->wrInt16(kImplicitPoint);
      filer->wrInt16(OdInt16(p->pointType()));
      filer->wrInt32(OdInt32(p->constrainedCurveId()));
      continue;
    }
    // The more derived kinds are tried first, arc before circle and bounded line before line;
    // otherwise the base branch would take them and lose their extra fields.
    if (auto* a = OdConstrainedArc::cast(g).get()) {
      filer->wrInt16(kArc);
      const OdGeCircArc3d arc = a->getOdGeCircArc3d();
      filer->wrPoint3d(arc.center());
      filer->wrDouble(arc.radius());
      filer->wrDouble(arc.startAng());
      filer->wrDouble(arc.endAng());
    } else if (auto* c = OdConstrainedCircle::cast(g).get()) {
      filer->wrInt16(kCircle);
      filer->wrPoint3d(c->centerPoint());
      filer->wrDouble(c->radius());
    } else if (auto* b = OdConstrainedBoundedLine::cast(g).get()) {
      filer->wrInt16(kBoundedLine);
      filer->wrPoint3d(b->startPoint());
      filer->wrPoint3d(b->endPoint());
      filer->wrBool(b->isBounded());
    } else if (auto* l = OdConstrainedLine::cast(g).get()) {
      filer->wrInt16(l->isKindOf(OdConstrainedConstructionLine::desc()) ? kConstructionLine : kLine);
      filer->wrPoint3d(l->pointOnLine());
      filer->wrVector3d(l->direction());
    } else {
      filer->wrInt16(kPoint);
      filer->wrPoint3d(OdConstrainedPoint::cast(g)->point());
    }
    // Follows the fields of each geometry except implicit points, and the reader expects it in the
    // same place.
    filer->wrSoftPointerId(g->geomDependencyId());
  }
}

// Rebuilds the nodes in a local array and links them as they come. Bad data returns an error while
// the group still holds its earlier nodes, although the base action's fields have been read by
// then.
OdResult OdDbAssoc2dConstraintGroup::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbAssocAction::dwgInFields(filer);
  if (r != eOk || (r = kitent::readVersion(filer, 1)) != eOk) return r;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eInvalidInput;
  // Read into a group of its own; the nodes move over only when all of them read.
  OdArray<OdSmartPtr<OdConstraintGroupNode>> read;
  // Finds a node read so far by its 1-based id. An id of zero, a negative one or one that points
  // ahead gives null, which the callers refuse.
  auto node = [&](OdInt32 id) -> OdConstraintGroupNode* {
    return id > 0 && OdUInt32(id) <= read.size() ? read[id - 1].get() : nullptr;
  };
  // Numbers the node as adopt does, but leaves its group unset until the whole read has succeeded.
  auto take = [&](OdConstraintGroupNode* n) {
    read.push_back(OdSmartPtr<OdConstraintGroupNode>(n));
    n->m_id = OdConstraintGroupNodeId(read.size());
  };
  // Every node takes bytes of the data, so a count larger than the data ends in the filer's error.
  for (OdInt32 i = 0; i < count && filer->filerStatus() == eOk; ++i) {
    const OdInt16 kind = filer->rdInt16();
    if (kind >= kFirstConstraint && kind < kFirstConstraint + kConstraintKindCount) {
      const OdInt32 n = filer->rdInt32();
      // A constraint needs at least one geometry, the same rule that addConstraintNode applies.
      if (n < 1) return eInvalidInput;
      OdArray<OdConstrainedGeometry*> geometries;
      for (OdInt32 k = 0; k < n && filer->filerStatus() == eOk; ++k) {
        OdConstraintGroupNode* g = node(filer->rdInt32());
        // Checked before the id is judged, so data that ends early reports the filer's error
        // instead of eInvalidInput.
        if (filer->filerStatus() != eOk) break;
        if (!g || !g->isKindOf(OdConstrainedGeometry::desc())) return eInvalidInput;
        geometries.push_back(static_cast<OdConstrainedGeometry*>(g));
      }
      if (filer->filerStatus() != eOk) break;
      OdSmartPtr<OdGeomConstraint> c = kConstraintKinds[kind - kFirstConstraint].make();
      // Taken after its geometries were looked up, so a constraint can't refer to itself.
      take(c.get());
      for (OdConstrainedGeometry* g : geometries) {
        c->m_links.push_back(g);
        g->m_links.push_back(c.get());
      }
      continue;
    }
    if (kind == kImplicitPoint) {
      const OdInt16 type = filer->rdInt16();
      const OdInt32 curveId = filer->rdInt32();
      if (filer->filerStatus() != eOk) break;
      OdConstraintGroupNode* curve = node(curveId);
      // The type is checked before it is cast to the enum, and the curve must already be read and
      // really be a curve, because implicitPointAt is later called on it.
      if (type < 0 || type > OdConstrainedImplicitPoint::kCenterImplicit || !curve ||
          !curve->isKindOf(OdConstrainedCurve::desc()))
        return eInvalidInput;
      OdSmartPtr<OdConstrainedImplicitPoint> p =
          newConstraintGroupNode<OdConstrainedImplicitPoint>(OdConstrainedImplicitPoint::ImplicitPointType(type),
                                                             OdConstraintGroupNodeId(curveId));
      take(p.get());
      curve->m_links.push_back(p.get());
      p->m_links.push_back(curve);
      continue;
    }
    OdSmartPtr<OdConstrainedGeometry> g;
    switch (kind) {
      case kPoint: g = newConstraintGroupNode<OdConstrainedPoint>(filer->rdPoint3d()).get(); break;
      case kCircle: {
        const OdGePoint3d c = filer->rdPoint3d();
        const double radius = filer->rdDouble();
        // The negated range test also refuses NaN, and the upper bound refuses infinity.
        if (!(radius >= 0.0 && radius < 1e100)) return eInvalidInput;
        g = newConstraintGroupNode<OdConstrainedCircle>(c, radius).get();
        break;
      }
      case kArc: {
        const OdGePoint3d c = filer->rdPoint3d();
        const double radius = filer->rdDouble();
        const double start = filer->rdDouble();
        const double end = filer->rdDouble();
        // makeArc adds one turn at a time, so the angles must be bounded. At the worst, start 1e6
        // and end -1e6, it takes about 318,000 steps; without the limit a huge start could keep it
        // looping without end.
        if (!(radius >= 0.0 && radius < 1e100) || !std::isfinite(start) || !std::isfinite(end) ||
            std::fabs(start) > 1e6 || std::fabs(end) > 1e6)
          return eInvalidInput;
        g = newConstraintGroupNode<OdConstrainedArc>(c, radius, start, end).get();
        break;
      }
      case kLine:
      case kConstructionLine: {
        const OdGePoint3d p = filer->rdPoint3d();
        const OdGeVector3d d = filer->rdVector3d();
        // A zero direction in the data isn't an error here: the line constructor replaces it with
        // the X axis.
        g = kind == kLine ? newConstraintGroupNode<OdConstrainedLine>(p, d).get()
                          : newConstraintGroupNode<OdConstrainedConstructionLine>(p, d).get();
        break;
      }
      case kBoundedLine: {
        const OdGePoint3d s = filer->rdPoint3d();
        const OdGePoint3d e = filer->rdPoint3d();
        const bool bounded = filer->rdBool();
        g = newConstraintGroupNode<OdConstrainedBoundedLine>(s, e, bounded).get();
        break;
      }
      default:
        // This break leaves only the switch. An unknown kind caused by a failed read then ends the
        // loop below with the filer's own error.
        if (filer->filerStatus() != eOk) break;
        return eInvalidInput;
    }
    // Also guards the next line, since g is still null when the kind itself couldn't be read.
    if (filer->filerStatus() != eOk) break;
    g->m_entityId = filer->rdSoftPointerId();
    take(g.get());
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The old nodes are unlinked and detached first, so any still held elsewhere don't keep pointing
  // at this group.
  clearNodes();
  m_nodes = read;
  // Completes the adoption. Implicit points find their curve through the group, so until this is
  // set they would answer with the origin.
  for (auto& n : m_nodes) n->m_group = this;
  return eOk;
}
