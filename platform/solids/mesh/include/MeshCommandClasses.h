// The command classes of MeshCommands.orx built so far.
#pragma once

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

// AI_BOX keeps its sizes and its rectangle from one run to the next.
class MESHCOMMANDS_API BoxMeshCommand : public MeshCommandBase {
public:
  BoxMeshCommand() : MeshCommandBase(4010, u"AI_BOX") {}

  OdDbPolylinePtr rectangle;
  double elevation = 0.0;
  OdGeVector3d xDir, yDir;
  OdGePoint3d corner;
  double length = 0.0;
  double width = 0.0;
  double height = 1.0;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};

// AI_WEDGE keeps its sizes from one run to the next, as AI_BOX does.
class MESHCOMMANDS_API WedgeMeshCommand : public MeshCommandBase {
public:
  WedgeMeshCommand() : MeshCommandBase(4150, u"AI_WEDGE") {}

  OdDbPolylinePtr outline;
  double elevation = 0.0;
  OdGeVector3d xDir, yDir;
  OdGePoint3d corner;
  double length = 0.0;
  double width = 0.0;
  double height = 1.0;

protected:
  void run(OdDbCommandContext* context, OdDbDatabase* database) override;
};
