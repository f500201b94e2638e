// Warnings to the host: operations that report a failure and go on (the DGN export's steps and entities)
// give each text to the host's services. A host whose services take warnings derives them from
// OdDbHostAppWarnings as well as from OdDbHostAppServices.
#pragma once

#include "DbHostAppServices.h"

class ORVA_KIT_API OdDbHostAppWarnings {
public:
  virtual ~OdDbHostAppWarnings();
  virtual void warning(const OdString& message) = 0;
};

// The text goes to the services' warning when they take warnings, else to the standard error, so that
// no failure goes unreported.
ORVA_KIT_API void odDbHostAppWarning(OdDbHostAppServices* services, const OdString& message);
