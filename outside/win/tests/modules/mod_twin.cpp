// ModTwin.dll, built twice: in the program's folder (place 1) and in a folder on PATH (place 2).
#include "test_module.h"

TEST_MODULE_API int32_t twinPlace() { return TWIN_PLACE; }
