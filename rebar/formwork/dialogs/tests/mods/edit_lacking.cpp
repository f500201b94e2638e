// A broken bar edit library PvReoEdit.dll as the bar location page may meet it: a library of that name
// without the anchorage dialog's entry point.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t EditLackingAnchorDialog() { return 0; }
