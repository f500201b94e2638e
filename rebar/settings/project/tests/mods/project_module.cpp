// PvReoModule.orx for the project settings tests: whether the drawing holds rebar or concrete entities, as
// the test sets it.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
uint8_t g_rebar = 0, g_concrete = 0;
}

EXPORT void ProjectModule_Set(uint8_t rebar, uint8_t concrete)
{
    g_rebar = rebar;
    g_concrete = concrete;
}
EXPORT uint8_t isMobrelEntityDrawed() { return g_rebar; }
EXPORT uint8_t isConcreteEntityDrawed() { return g_concrete; }
