// ModAlpha.dll: a module with an attach hook and its own state.
#include "test_module.h"

namespace {
int32_t g_attached = 0;
int32_t g_counter = 0;
TestModuleObserver g_observer = nullptr;
}  // namespace

TEST_MODULE_API int32_t OrvaDllMain(void*, uint32_t reason, void*)
{
    if (reason == 1) ++g_attached;
    if (g_observer) g_observer(reason, g_attached);
    return 1;
}

TEST_MODULE_API int32_t alphaValue() { return 42; }

// Counts from 1 on in each load of the module, so a count that starts again shows a real unload.
TEST_MODULE_API int32_t alphaCounter() { return ++g_counter; }

TEST_MODULE_API int32_t alphaAttachCount() { return g_attached; }

TEST_MODULE_API void alphaSetObserver(TestModuleObserver observer) { g_observer = observer; }
