// PvReoConcrete.dll for the placing dialog tests: the maximum bar length of a diameter, in metres, is the
// diameter in millimetres times 1.5 (12 m for an 8 mm bar).
#include <cstdint>

extern "C" __attribute__((visibility("default"))) double ReadMaxLength(int32_t /*standard*/, double diameter)
{
    return diameter * 1.5;
}
