// The command classes of SolidCommands.orx built so far.
#pragma once

#include <vector>

#include "Db3dSolid.h"
#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "OvEdSelectionSet.h"
#include "SolidCommands.h"

class OdDbPolygonMesh;
class OdDbSurface;

#define SOLID_COMMAND_CLASS(Class, Id, Name, Flags, NeedsResources)              \
  class SOLIDCOMMANDS_API Class : public SolidCommand {                          \
  public:                                                                        \
    Class() : SolidCommand(Id, Name, Flags, NeedsResources) {}                   \
                                                                                 \
  protected:                                                                     \
    void run(OdDbCommandContext* context, OdDbDatabase* database) override;      \
  };

SOLID_COMMAND_CLASS(BoxCommand, 4010, u"BOX", 0, true)
SOLID_COMMAND_CLASS(SphereCommand, 4000, u"SPHERE", 0, false)
SOLID_COMMAND_CLASS(TorusCommand, 4050, u"TORUS", 0, true)
SOLID_COMMAND_CLASS(DishCommand, 4070, u"DISH", 0, false)
SOLID_COMMAND_CLASS(CylinderCommand, 4080, u"CYLINDER", 0, false)
SOLID_COMMAND_CLASS(ConeCommand, 4200, u"CONE", 0, false)
SOLID_COMMAND_CLASS(WedgeCommand, 4270, u"WEDGE", 0, true)
SOLID_COMMAND_CLASS(PyramidCommand, 4370, u"PYRAMID", 0, true)
SOLID_COMMAND_CLASS(DomeCommand, 4400, u"DOME", 0, false)

#undef SOLID_COMMAND_CLASS

// EXTRUDE: closed curves and regions into solids by a height, along a direction or a path, with a taper.
// The height, the taper angle and the points are kept from one run to the next.
class SOLIDCOMMANDS_API ExtrudeCommand : public SolidCommand {
public:
  ExtrudeCommand() : SolidCommand(4510, u"EXTRUDE", 2, true) {}
  ~ExtrudeCommand() override;

  // 5100 when the selection holds an object, else -5001.
  int32_t selectProfiles();
  // The centre of the single selected profile into the base point; false when there is none (no single
  // profile, or one without a centre).
  bool computeBasePoint();
  // The height prompt with its options: 5100, -5002, or the result of the Path or Direction option.
  int32_t promptHeight();
  int32_t selectPath();
  int32_t promptDirection();
  int32_t promptTaperAngle();

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OvEdSelectionSet> m_selection;
  OdSmartPtr<OdDbCurve> m_path;
  OdGePoint3d m_basePoint;        // world
  bool m_hasBasePoint = false;    // whether this run has one
  OdGePoint3d m_lastPointAfter;   // UCS, after the height prompt
  OdGePoint3d m_lastPointBefore;  // UCS, before it
  OdGePoint3d m_basePointUcs;
  double m_taperAngle = 0.0;
  double m_height = 0.0;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};


// REGION: closed loops of the selected curves into regions.
class SOLIDCOMMANDS_API RegionCommand : public SolidCommand {
public:
  RegionCommand() : SolidCommand(4524, u"REGION", 2, true) {}
  ~RegionCommand() override;
  // 5100, -5002 (cancelled) or -5001 (nothing selected).
  int32_t selectCurves();

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OvEdSelectionSet> m_selection;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// INTERSECT: the first 3D solid keeps the common volume of the selected solids, the first region the
// common area of the selected regions.
class SOLIDCOMMANDS_API IntersectCommand : public SolidCommand {
public:
  IntersectCommand() : SolidCommand(4580, u"INTERSECT", 2, true) {}
  ~IntersectCommand() override;
  // 5100 or -5002; the host's error cancels the command.
  int32_t selectObjectsToIntersect();

  OdSmartPtr<OvEdSelectionSet> m_selection;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// INTERFERE: two sets of solids compared pair by pair; the common volumes on request.
class SOLIDCOMMANDS_API InterfereCommand : public SolidCommand {
public:
  InterfereCommand() : SolidCommand(4540, u"INTERFERE", 0, true) {}
  ~InterfereCommand() override;
  // 5100 when the set holds objects, -5001 when empty, -5002 when cancelled.
  int32_t selectAcisSet(const OvString& prompt, OdSmartPtr<OvEdSelectionSet>& set);
  void findInterferences();
  bool askYesNo(const OvString& question);

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OvEdSelectionSet> m_first, m_second;
  std::vector<OdDb3dSolidPtr> m_interferences;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// REVOLVE: closed curves and regions into solids about an axis, from a start angle by an angle of
// revolution. The axis and the angles are set anew in every run.
class SOLIDCOMMANDS_API RevolveCommand : public SolidCommand {
public:
  RevolveCommand() : SolidCommand(4460, u"REVOLVE", 2, true) {}
  ~RevolveCommand() override;
  // 5100 when the selection holds objects, -5001 when it is empty, -5002 when cancelled.
  int32_t selectProfiles();
  int32_t promptAxis();
  int32_t pickAxisObject();
  // 5100 when no profile touches the axis line, else -5001 (after the message).
  int32_t checkAxisSide();
  int32_t promptAngles();

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OvEdSelectionSet> m_selection;
  OdGePoint3d m_axisPoint;     // world
  OdGeVector3d m_axisDirection;  // world
  double m_startAngle = 0.0;
  double m_revolutionAngle = 6.283185307179586;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// SECTION: the cross-sections of the selected 3D solids by a plane, added as regions; the solids stay.
class SOLIDCOMMANDS_API SectionCommand : public SolidCommand {
public:
  SectionCommand() : SolidCommand(4658, u"SECTION", 2, true) {}
  ~SectionCommand() override;

  // The plane routines of SECTION; each answers the status of its last prompt. Points are taken to world
  // coordinates.
  int32_t askPlaneByZAxis(OdGePlane& plane);
  int32_t askPlaneXY(OdGePlane& plane);
  int32_t askPlaneYZ(OdGePlane& plane);
  int32_t askPlaneZX(OdGePlane& plane);
  int32_t askPlaneBy3Points(const OdGePoint3d& first, OdGePlane& plane);
  int32_t askFirstPlanePoint(OdGePoint3d& point);

  OdSmartPtr<OdDbCommandContext> m_context;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// SLICE: the selected 3D solids cut by a plane or a surface, keeping both parts or the part on a side pointed at.
class SOLIDCOMMANDS_API SliceCommand : public SolidCommand {
public:
  SliceCommand() : SolidCommand(4650, u"SLICE", 2, true) {}
  ~SliceCommand() override;

  // SLICE's own plane routines; the status of the last prompt, -5002 when cancelled. Points are taken to
  // world coordinates.
  int32_t askSlicePlaneByZAxis(OdGePlane& plane);
  int32_t askSlicePlaneXY(OdGePlane& plane);
  int32_t askSlicePlaneYZ(OdGePlane& plane);
  int32_t askSlicePlaneZX(OdGePlane& plane);
  int32_t askSlicePlaneBy3Points(const OdGePoint3d& first, OdGePlane& plane);
  // The surface to slice by: 5100 with it and surface mode set, -5002 when cancelled.
  int32_t askSurface(OdSmartPtr<OdDbSurface>& surface, bool& surfaceMode);
  // The side point (world) or Both; a point on the plane is refused in plane mode.
  int32_t askKeptSide(const OdGePlane& plane, OdGePoint3d& sidePoint, bool& bothSides, bool surfaceMode);
  // True unless the point lies on the side the plane's normal points to.
  static bool isOnNegativeSide(const OdGePlane& plane, const OdGePoint3d& point);

  OdSmartPtr<OdDbCommandContext> m_context;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// UNION: the selected solids (or regions) united into the first of them.
class SOLIDCOMMANDS_API UnionCommand : public SolidCommand {
public:
  UnionCommand() : SolidCommand(4030, u"UNION", 2, true) {}

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// SUBTRACT: the solids (and the regions) of a first selection united into the first of each kind, the
// solids and regions of a second selection subtracted from it; the operands' entity colours go over to
// the faces and edges of the result.
class SOLIDCOMMANDS_API SubtractCommand : public SolidCommand {
public:
  SubtractCommand() : SolidCommand(4040, u"SUBTRACT", 2, true) {}

  // Before a Boolean: the solid becomes by layer, and each of its edges and curved faces that only
  // followed the entity colour (by layer or by block) takes the old entity colour as its own. Takes the
  // caller's reference.
  static void colourSubentities(OdDb3dSolidPtr solid);

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// TABSURF: an extruded surface of a profile curve along the start-to-end vector of a path curve.
class SOLIDCOMMANDS_API TabSurfaceCommand : public SolidCommand {
public:
  TabSurfaceCommand() : SolidCommand(4410, u"TABSURF", 0, true) {}
  ~TabSurfaceCommand() override;
  // One picked entity into `target`, checked: 5100, -5001 (unusable, said), -5002 (cancelled); the
  // host's error raises OdEdCancel.
  int32_t pickCurve(const OvString& prompt, OdDbObjectId& target, bool path);
  int32_t checkCurve(const OdDbObjectId& id, bool path);

  OdSmartPtr<OdEdCommandContext> m_context;
  OdDbObjectId m_profileId;
  OdDbObjectId m_pathId;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// RULESURF: a polygon mesh of two rows between two curves, or a curve and a point, each open curve walked
// from the end nearer its pick; SURFTAB1 divisions.
class SOLIDCOMMANDS_API RuleSurfaceCommand : public SolidCommand {
public:
  RuleSurfaceCommand() : SolidCommand(4440, u"RULESURF", 0, true) {}
  ~RuleSurfaceCommand() override;
  // One picked entity and, when the pick came with one, its point: 5100, -5001 (nothing picked), -5002;
  // the host's error raises OdEdCancel.
  int32_t pickEnd(const OvString& prompt, OdDbObjectId& id, OdGePoint3d& point);
  // 5100, or -5001 (said) for the first entity again or a closed curve with an open one.
  int32_t checkPair();
  // Builds the mesh and adds it: 5100, or -5001 when a row cannot be made (nothing is added).
  int32_t buildMesh();
  // The mesh's nSize vertices of a curve or a point: 5100; -5001 for a failed query or another entity.
  int32_t appendRow(const OdDbObjectId& id, const OdGePoint3d& pick, OdDbPolygonMesh* mesh);

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OdDbDatabase> m_database;
  OdDbObjectId m_firstId;
  OdGePoint3d m_firstPick;
  OdDbObjectId m_secondId;
  OdGePoint3d m_secondPick;
  bool m_closed = false;
  int32_t m_divisions = 0;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// REVSURF: a revolved surface of a profile curve about the line through an axis curve's ends. The start
// angle is kept from one run to the next; the angle of revolution is a full turn unless given.
class SOLIDCOMMANDS_API RevSurfaceCommand : public SolidCommand {
public:
  RevSurfaceCommand() : SolidCommand(4420, u"REVSURF", 0, true) {}
  ~RevSurfaceCommand() override;
  // One picked entity into `target`, checked: 5100, -5001 (unusable, said), -5002 (cancelled); the
  // host's error raises OdEdCancel.
  int32_t pickCurve(const OvString& prompt, OdDbObjectId& target, bool axis);
  int32_t checkCurve(const OdDbObjectId& id, bool axis);

  OdSmartPtr<OdDbCommandContext> m_context;
  OdDbObjectId m_profileId;
  OdDbObjectId m_axisId;
  double m_startAngle = 0.0;
  double m_revolutionAngle = 6.283185307179586;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// EDGESURF: a body of the surface bounded by four open curves picked one after another round the loop.
class SOLIDCOMMANDS_API EdgeSurfaceCommand : public SolidCommand {
public:
  EdgeSurfaceCommand() : SolidCommand(4500, u"EDGESURF", 0, true) {}
  ~EdgeSurfaceCommand() override;
  // One picked entity into `target`, checked: 5100, -5001 (unusable, said), -5002 (cancelled); the
  // host's error raises OdEdCancel.
  int32_t pickEdge(const OvString& prompt, OdDbObjectId& target);
  // 5100, or -5001 (said) for an edge picked before in the run, a closed curve or another entity.
  int32_t validateEdge(const OdDbObjectId& id);

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OdDbDatabase> m_database;
  OdDbObjectId m_edges[4];

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// 3DCONVERT: solids, regions and bodies broken down into the curves of their planar faces, in one
// transaction.
class SOLIDCOMMANDS_API _3DConvertCommand : public SolidCommand {
public:
  _3DConvertCommand() : SolidCommand(4560, u"3DCONVERT", 0, true) {}
  ~_3DConvertCommand() override;
  // 5100 with objects in the set, -5001 without; cancel and the host's error raise OdEdCancel.
  int32_t selectAcisEntities(const OvString& prompt, OvEdSelectionSetPtr& set);

  OdSmartPtr<OdDbCommandContext> m_context;
  OdSmartPtr<OvEdSelectionSet> m_selection;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// ACISIN: the bodies of a SAT file added to the drawing as solids, regions and bodies.
class SOLIDCOMMANDS_API AcisInCommand : public SolidCommand {
public:
  AcisInCommand() : SolidCommand(4583, u"ACISIN", 0, true) {}

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// ACISOUT: selected solids, regions and bodies written to a SAT file in the version ACISOUTVER names.
class SOLIDCOMMANDS_API AcisOutCommand : public SolidCommand {
public:
  AcisOutCommand() : SolidCommand(4587, u"ACISOUT", 2, true) {}
  ~AcisOutCommand() override;
  // 5100 with objects in the set, -5002 when cancelled; the host's error and an empty set raise OdEdCancel.
  int32_t selectAcisEntitiesToSave();

  OdSmartPtr<OvEdSelectionSet> m_selection;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};
