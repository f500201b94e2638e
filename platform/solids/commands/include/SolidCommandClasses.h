// The command classes of SolidCommands.orx built so far.
#pragma once

#include "SolidCommands.h"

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
