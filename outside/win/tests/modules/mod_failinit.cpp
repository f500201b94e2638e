// ModFailInit.dll: refuses to be attached.
#include "test_module.h"

TEST_MODULE_API int32_t OrvaDllMain(void*, uint32_t reason, void*) { return reason == 1 ? 0 : 1; }

TEST_MODULE_API int32_t failInitValue() { return 1; }
