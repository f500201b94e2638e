// Start and stop of the kit.
//
// odInitialize sets the system and host services (null: the kit's defaults); odUninitialize unloads every
// module (the last loaded first: uninitApp, then deleteModule, then the library) and drops the services.
// Calls nest: only the last odUninitialize of a pair stops the kit.
#pragma once

#include "DbHostAppServices.h"
#include "RxSystemServices.h"

ORVA_KIT_API void odrxInitialize(OdRxSystemServices* systemServices);
ORVA_KIT_API void odrxUninitialize();
ORVA_KIT_API void odInitialize(OdRxSystemServices* systemServices, OdDbHostAppServices* hostServices = nullptr);
ORVA_KIT_API void odUninitialize();
