// ModDelta.orx: a module whose extension is not ".dll".
#include "test_module.h"

TEST_MODULE_API int32_t deltaValue() { return 4; }
