// A library that matches "Mrn*.dll" but is no format plug-in: it lacks "InitExtDll".
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t MrnSomethingElse() { return 0; }
