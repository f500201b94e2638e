// The command classes of MeshCommands.orx built so far.
#pragma once

#include <vector>

#include "DbPolyline.h"
#include "Ge/GeVector3d.h"
#include "MeshCommands.h"

#define MESH_COMMAND_CLASS(Class, Id, Name, NeedsResources)                  \
  class MESHCOMMANDS_API Class : public MeshCommandBase {                    \
  public:                                                                    \
    Class() : MeshCommandBase(Id, Name, NeedsResources) {}                   \
                                                                             \
  protected:                                                                 \
    void run(OdDbCommandContext* context, OdDbDatabase* database) override;  \
  };

MESH_COMMAND_CLASS(Orva3DCommand, 4210, u"3D", true)
MESH_COMMAND_CLASS(SphereMeshCommand, 4000, u"AI_SPHERE", false)
MESH_COMMAND_CLASS(TorusMeshCommand, 4050, u"AI_TORUS", true)
MESH_COMMAND_CLASS(DishMeshCommand, 4070, u"AI_DISH", true)
MESH_COMMAND_CLASS(DomeMeshCommand, 4200, u"AI_DOME", true)
MESH_COMMAND_CLASS(CylinderMeshCommand, 4080, u"AI_CYLINDER", true)
MESH_COMMAND_CLASS(ConeMeshCommand, 4100, u"AI_CONE", true)
MESH_COMMAND_CLASS(MeshCommand, 4220, u"-MESH", true)
MESH_COMMAND_CLASS(Mesh3DCommand, 4230, u"MESH", true)
MESH_COMMAND_CLASS(PyramidMeshCommand, 4170, u"AI_PYRAMID", true)

#undef MESH_COMMAND_CLASS

// AI_BOX and AI_WEDGE keep their sizes and their outline from one run to the next.
class MESHCOMMANDS_API CornerMeshCommand : public MeshCommandBase {
public:
  using MeshCommandBase::MeshCommandBase;

  OdDbPolylinePtr rectangle;  // the jig's outline, made anew in every run
  double elevation = 0.0;
  OdGeVector3d xDir, yDir;
  OdGePoint3d corner;
  double length = 0.0;
  double width = 0.0;
  double height = 1.0;

protected:
  // ELEVATION, UCSXDIR and UCSYDIR read, and a new closed outline at the elevation.
  void startOutline(OdDbDatabase* database);
  // The outline's four corners from the corner and the sizes, in the UCS plane; the UCS-to-world matrix.
  OdGeMatrix3d placeOutline(OdDbDatabase* database);
};

class MESHCOMMANDS_API BoxMeshCommand : public CornerMeshCommand {
public:
  BoxMeshCommand() : CornerMeshCommand(4010, u"AI_BOX") {}

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

class MESHCOMMANDS_API WedgeMeshCommand : public CornerMeshCommand {
public:
  WedgeMeshCommand() : CornerMeshCommand(4150, u"AI_WEDGE") {}

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_EDGESURF: a Coons patch between four curves touching end to end. The run's state is kept in the
// object; the edges are ordered into a loop edge1, edge2 (at edge1's end), edge3 (opposite), edge4.
class MESHCOMMANDS_API EdgeSurfaceMeshCommand : public MeshCommandBase {
public:
  EdgeSurfaceMeshCommand() : MeshCommandBase(4310, u"AI_EDGESURF") {}

  OdDbCommandContextPtr context;
  OdDbDatabasePtr database;
  OdDbPolygonMeshPtr mesh;
  OdDbObjectId edge1, edge3, edge2, edge4;

  // Each answers kMeshOk or kMeshRefused (the prompt's own statuses from pickEdge).
  int32_t pickEdge(const OdChar* prompt, OdDbObjectId& id);
  int32_t acceptEdge(const OdDbObjectId& id);
  int32_t edgeEndPoints(const OdDbObjectId& id, OdGePoint3d& start, OdGePoint3d& end);
  int32_t orderEdges();
  void edgeDirections(bool& forward2, bool& forward3, bool& forward4);
  int32_t sampleEdge(const OdDbObjectId& id, int32_t count, bool forward, std::vector<OdGePoint3d>& points);
  int32_t buildEdgeSurface();

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_REVOLVE: every selected curve turned about one axis, a mesh per curve, in one transaction.
class MESHCOMMANDS_API RevolveMeshCommand : public MeshCommandBase {
public:
  RevolveMeshCommand() : MeshCommandBase(4290, u"AI_REVOLVE") {}

  OdDbCommandContextPtr context;
  OdSmartPtr<OdRxObject> selection;  // the host's selection set of the profiles
  OdGeVector3d axisDirection = OdGeVector3d::kZAxis;
  OdGePoint3d axisPoint;
  double startAngle = 0.0;
  double sweep = 6.283185307179586;
  int32_t surftab1 = 0, surftab2 = 0;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_REVSURF: one picked curve turned about a picked open curve, whose end nearer the pick is its start.
class MESHCOMMANDS_API RevSurfaceMeshCommand : public MeshCommandBase {
public:
  RevSurfaceMeshCommand() : MeshCommandBase(4250, u"AI_REVSURF") {}

  OdDbCommandContextPtr context;
  OdDbObjectId profileId, axisId;
  OdGePoint3d pickPoint;
  double startAngle = 0.0;
  double sweep = 6.283185307179586;
  OdDbPolygonMeshPtr mesh;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_RULESURF: a 2 x N mesh between two curves, each row from the end nearer its pick.
class MESHCOMMANDS_API RuleSurfaceMeshCommand : public MeshCommandBase {
public:
  RuleSurfaceMeshCommand() : MeshCommandBase(4270, u"AI_RULESURF") {}

  OdDbCommandContextPtr context;
  OdDbDatabasePtr database;
  OdDbObjectId firstId;
  OdGePoint3d firstPick;
  OdDbObjectId secondId;
  OdGePoint3d secondPick;
  bool closed = false;
  int32_t surftab1 = 0;
  OdDbPolygonMeshPtr mesh;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_TABSURF: a path curve and its copy moved along a direction curve, as a 2 x N mesh.
class MESHCOMMANDS_API TabSurfaceMeshCommand : public MeshCommandBase {
public:
  TabSurfaceMeshCommand() : MeshCommandBase(4240, u"AI_TABSURF") {}

  OdDbCommandContextPtr context;
  OdDbObjectId pathId, directionId;
  OdDbPolygonMeshPtr mesh;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};
