// The export mark of OrvaProfilesManager.dll.
#pragma once

#if defined(ORVA_PROFILES_BUILD)
#define ORVA_PROFILES_API __attribute__((visibility("default")))
#else
#define ORVA_PROFILES_API
#endif
