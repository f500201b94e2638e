// ModBeta.dll: links ModGamma.dll, whose exports are not ModBeta's.
#include "test_module.h"

extern "C" int32_t gammaOnly();

TEST_MODULE_API int32_t betaValue() { return gammaOnly() + 1; }
