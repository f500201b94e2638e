// ModPathOnly.dll: found only through PATH.
#include "test_module.h"

TEST_MODULE_API int32_t pathOnlyValue() { return 9; }
