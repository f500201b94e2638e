// 2D constraint groups: an action holding a graph of constrained geometries (points, implicit points of
// curves, lines, circles, arcs) joined by geometric constraints. The kit solves nothing: evaluating a
// group takes the changes of its entities into its geometries (which marks them modified), hands the
// group to its class's AssocActionPE, then writes the geometries back to the entities
// (doPostEvaluateJob) and clears the modified marks.
//
// Node pointers stay valid while the group exists; the group owns its nodes.
#pragma once

#include "DbAssocAction.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include <atomic>
#include <utility>

typedef OdUInt32 OdConstraintGroupNodeId;
class OdDbAssoc2dConstraintGroup;
class OdConstrainedGeometry;
class OdGeomConstraint;

class ORVA_KIT_API OdConstraintGroupNode : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdConstraintGroupNode);

public:
  ~OdConstraintGroupNode() override;
  OdConstraintGroupNodeId nodeId() const { return m_id; }
  OdDbObjectId owningConstraintGroupId() const;

protected:
  OdConstraintGroupNode();
  // The group, for the modified marks of geometries.
  OdDbAssoc2dConstraintGroup* group() const { return m_group; }

private:
  friend class OdDbAssoc2dConstraintGroup;
  friend class OdConstrainedGeometry;
  friend class OdGeomConstraint;
  OdConstraintGroupNodeId m_id = 0;
  OdDbAssoc2dConstraintGroup* m_group = nullptr;
  // Nodes joined to this one, in the order they were joined.
  OdArray<OdConstraintGroupNode*> m_links;
};

class ORVA_KIT_API OdConstrainedGeometry : public OdConstraintGroupNode {
  ODRX_DECLARE_MEMBERS(OdConstrainedGeometry);

public:
  // Changed through a setter since the group last wrote its geometry to the entities (an implicit
  // point: when its curve is).
  virtual bool isModified() const { return m_modified; }
  // The constraints on this geometry, in the order they were added.
  OdResult getConnectedConstraints(OdArray<OdGeomConstraint*>& constraints) const;
  // The geometries joined to this one through a constraint, a curve's implicit points and an implicit
  // point's curve; each once, in the order they were joined.
  OdResult getConnectedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const;
  // The entity the group writes this geometry to (null: none).
  OdDbObjectId geomDependencyId() const { return m_entityId; }

protected:
  OdConstrainedGeometry();
  // Called by setters before a change: keeps the initial form once and marks the geometry modified.
  void willChange();
  virtual void keepOriginal() {}
  virtual void dropOriginal() {}

private:
  friend class OdDbAssoc2dConstraintGroup;
  bool m_modified = false;
  OdDbObjectId m_entityId;
};

class ORVA_KIT_API OdConstrainedPoint : public OdConstrainedGeometry {
  ODRX_DECLARE_MEMBERS(OdConstrainedPoint);

public:
  explicit OdConstrainedPoint(const OdGePoint3d& point = OdGePoint3d::kOrigin) : m_point(point) {}
  virtual OdGePoint3d point() const { return m_point; }
  OdResult setPoint(const OdGePoint3d& point);

private:
  OdGePoint3d m_point;
};

class OdConstrainedCurve;

// The start, end or centre of a curve of the group; its position is the curve's.
class ORVA_KIT_API OdConstrainedImplicitPoint : public OdConstrainedPoint {
  ODRX_DECLARE_MEMBERS(OdConstrainedImplicitPoint);

public:
  enum ImplicitPointType { kStartImplicit = 0, kEndImplicit = 1, kMidImplicit = 2, kCenterImplicit = 3 };
  OdConstrainedImplicitPoint(ImplicitPointType type = kStartImplicit, OdConstraintGroupNodeId curveId = 0)
      : m_type(type), m_curveId(curveId) {}
  ImplicitPointType pointType() const { return m_type; }
  // The node id of the curve.
  OdConstraintGroupNodeId constrainedCurveId() const { return m_curveId; }
  OdGePoint3d point() const override;
  bool isModified() const override;

private:
  ImplicitPointType m_type;
  OdConstraintGroupNodeId m_curveId;
};

class ORVA_KIT_API OdConstrainedCurve : public OdConstrainedGeometry {
  ODRX_DECLARE_MEMBERS(OdConstrainedCurve);

public:
  virtual bool isBounded() const { return true; }
  // Moves the point of this curve that the implicit point stands for to the position. A point the curve
  // cannot move answers eNotApplicable and changes nothing.
  virtual OdResult setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position);
  // Where the curve's implicit point of the type lies (the origin for a type the curve has not).
  virtual OdGePoint3d implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const;

protected:
  OdConstrainedCurve() = default;
};

class ORVA_KIT_API OdConstrainedCircle : public OdConstrainedCurve {
  ODRX_DECLARE_MEMBERS(OdConstrainedCircle);

public:
  OdConstrainedCircle(const OdGePoint3d& center = OdGePoint3d::kOrigin, double radius = 1.0);
  OdGePoint3d centerPoint() const { return m_arc.center(); }
  double radius() const { return m_arc.radius(); }
  // A negative radius answers eInvalidInput and changes nothing.
  OdResult setRadius(double radius);
  OdResult setCenterPoint(const OdGePoint3d& center);
  OdGeCircArc3d getOdGeCircArc3d() const { return m_arc; }
  // The form before the first change since the last write to the entities; the current one when the
  // geometry is not modified.
  OdGeCircArc3d getOriginalOdGeCircArc3d() const { return isModified() ? m_original : m_arc; }
  OdResult setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) override;
  OdGePoint3d implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const override;

protected:
  void keepOriginal() override { m_original = m_arc; }
  OdGeCircArc3d m_arc;
  OdGeCircArc3d m_original;
};

// A counter-clockwise arc in the XY plane.
class ORVA_KIT_API OdConstrainedArc : public OdConstrainedCircle {
  ODRX_DECLARE_MEMBERS(OdConstrainedArc);

public:
  OdConstrainedArc(const OdGePoint3d& center = OdGePoint3d::kOrigin, double radius = 1.0, double startAngle = 0.0,
                   double endAngle = 3.14159265358979323846);
  OdGePoint3d startPoint() const { return m_arc.startPoint(); }
  OdGePoint3d endPoint() const { return m_arc.endPoint(); }
  // The arc about center with the radius, from the direction of startPoint to that of endPoint.
  OdResult set(const OdGePoint3d& center, double radius, const OdGePoint3d& startPoint, const OdGePoint3d& endPoint);
  OdResult setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) override;
  OdGePoint3d implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const override;
};

// An unbounded line through a point.
class ORVA_KIT_API OdConstrainedLine : public OdConstrainedCurve {
  ODRX_DECLARE_MEMBERS(OdConstrainedLine);

public:
  OdConstrainedLine(const OdGePoint3d& point = OdGePoint3d::kOrigin, const OdGeVector3d& direction = OdGeVector3d::kXAxis);
  bool isBounded() const override { return false; }
  virtual OdGePoint3d pointOnLine() const { return m_point; }
  virtual OdGeVector3d direction() const { return m_direction; }
  OdGeLine3d getOdGeLine3d() const { return OdGeLine3d(pointOnLine(), direction()); }
  // A bounded line keeps its start point and ends at start + direction.
  virtual OdResult setDirection(const OdGeVector3d& direction);

protected:
  OdGePoint3d m_point;
  OdGeVector3d m_direction;
};

class ORVA_KIT_API OdConstrainedConstructionLine : public OdConstrainedLine {
  ODRX_DECLARE_MEMBERS(OdConstrainedConstructionLine);

public:
  using OdConstrainedLine::OdConstrainedLine;
};

class ORVA_KIT_API OdConstrainedBoundedLine : public OdConstrainedLine {
  ODRX_DECLARE_MEMBERS(OdConstrainedBoundedLine);

public:
  // bounded false: a ray from start through end.
  OdConstrainedBoundedLine(const OdGePoint3d& start = OdGePoint3d::kOrigin,
                           const OdGePoint3d& end = OdGePoint3d(1.0, 0.0, 0.0), bool bounded = true);
  bool isBounded() const override { return m_bounded; }
  OdGePoint3d startPoint() const { return m_point; }
  OdGePoint3d endPoint() const { return m_end; }
  OdGePoint3d pointOnLine() const override { return m_point; }
  OdGeVector3d direction() const override;
  OdGeLineSeg3d getOdGeLineSeg3d() const { return OdGeLineSeg3d(m_point, m_end); }
  OdResult setStartPoint(const OdGePoint3d& point);
  OdResult setEndPoint(const OdGePoint3d& point);
  OdResult set(const OdGePoint3d& start, const OdGePoint3d& end);
  OdResult setDirection(const OdGeVector3d& direction) override;
  OdResult setPoint(const OdConstrainedImplicitPoint* implicitPoint, const OdGePoint3d& position) override;
  OdGePoint3d implicitPointAt(OdConstrainedImplicitPoint::ImplicitPointType type) const override;

private:
  OdGePoint3d m_end;
  bool m_bounded;
};

// ---- geometric constraints: the kind is the class.
class ORVA_KIT_API OdGeomConstraint : public OdConstraintGroupNode {
  ODRX_DECLARE_MEMBERS(OdGeomConstraint);

public:
  // The geometries the constraint joins, in the order given when it was added.
  virtual OdResult getConnectedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const;

protected:
  OdGeomConstraint() = default;
};

#define ODDB_GEOM_CONSTRAINT_CLASS(Name)                 \
  class ORVA_KIT_API Name : public OdGeomConstraint {    \
    ODRX_DECLARE_MEMBERS(Name);                          \
  };
ODDB_GEOM_CONSTRAINT_CLASS(OdEqualRadiusConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdEqualLengthConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdPointCoincidenceConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdDistanceConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdColinearConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdTangentConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdPerpendicularConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdPointCurveConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdParallelConstraint)
ODDB_GEOM_CONSTRAINT_CLASS(OdFixedConstraint)
#undef ODDB_GEOM_CONSTRAINT_CLASS

// A reference-counted node made with the constructor's arguments.
template <class T>
class OdConstraintGroupNodeImpl : public T {
  std::atomic<long> m_refs{1};

public:
  template <class... A>
  explicit OdConstraintGroupNodeImpl(A&&... args) : T(std::forward<A>(args)...) {}
  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs.load(); }
};
template <class T, class... A>
OdSmartPtr<T> newConstraintGroupNode(A&&... args) {
  return OdSmartPtr<T>(new OdConstraintGroupNodeImpl<T>(std::forward<A>(args)...), kOdRxObjAttach);
}

class ORVA_KIT_API OdDbAssoc2dConstraintGroup : public OdDbAssocAction {
  ODRX_DECLARE_MEMBERS(OdDbAssoc2dConstraintGroup);

public:
  OdDbAssoc2dConstraintGroup();
  ~OdDbAssoc2dConstraintGroup() override;

  // Every geometry, in the order added (implicit points right after their curve).
  OdResult getConstrainedGeometries(OdArray<OdConstrainedGeometry*>& geometries) const;
  // The node with the id, or null.
  OdConstraintGroupNode* getGroupNodePtr(OdConstraintGroupNodeId nodeId) const;

  // Needs write. Adds the geometry (the group takes it) and, for a curve, its implicit points: start
  // and end of a bounded line, centre of a circle, centre, start and end of an arc. entityId names the
  // line, circle or arc the geometry stands for. Answers the geometry's node.
  OdConstrainedGeometry* addConstrainedGeometry(const OdSmartPtr<OdConstrainedGeometry>& geometry,
                                                const OdDbObjectId& entityId = OdDbObjectId());
  // The implicit point of the type of the curve node, or null.
  OdConstrainedImplicitPoint* implicitPoint(OdConstraintGroupNodeId curveId,
                                            OdConstrainedImplicitPoint::ImplicitPointType type) const;
  // Needs write. A constraint of class T over geometries of this group (null when one is not).
  template <class T>
  T* addGeometricConstraint(const OdArray<OdConstrainedGeometry*>& geometries) {
    OdSmartPtr<T> constraint = newConstraintGroupNode<T>();
    return addConstraintNode(constraint.get(), geometries) ? constraint.get() : nullptr;
  }

  // Writes the modified geometries to their entities and clears the modified marks.
  void doPostEvaluateJob();

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
  // Takes the entities' changes, hands the group to its AssocActionPE, writes back.
  void evaluateOverride(OdDbAssocEvaluationCallback* callback) override;

private:
  bool addConstraintNode(OdGeomConstraint* constraint, const OdArray<OdConstrainedGeometry*>& geometries);
  OdConstraintGroupNodeId adopt(OdConstraintGroupNode* node);
  void takeEntityChanges();
  void clearNodes();
  OdArray<OdSmartPtr<OdConstraintGroupNode>> m_nodes;
};
typedef OdSmartPtr<OdDbAssoc2dConstraintGroup> OdDbAssoc2dConstraintGroupPtr;
