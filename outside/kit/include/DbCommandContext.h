// The command context of drawing commands: an editor context whose database is a drawing.
#pragma once

#include "EdCommandStack.h"

class OdDbDatabase;

class ORVA_KIT_API OdDbCommandContext : public OdEdCommandContext {
  ODRX_DECLARE_MEMBERS(OdDbCommandContext);

public:
  // The drawing the command works on (the base database when it is one), or null.
  OdDbDatabase* database();
};
typedef OdSmartPtr<OdDbCommandContext> OdDbCommandContextPtr;
