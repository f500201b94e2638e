// The export mark of OrvaUtils.dll: its classes and functions are visible to the modules that link it.
#pragma once

#if defined(ORVA_UTILS_BUILD)
#define ORVA_UTILS_API __attribute__((visibility("default")))
#else
#define ORVA_UTILS_API
#endif
