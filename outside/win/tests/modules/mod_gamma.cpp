// ModGamma.dll: a dependency of ModBeta.dll.
#include "test_module.h"

TEST_MODULE_API int32_t gammaOnly() { return 7; }
