// PvReoItemManager.orx without SetVisibilityIM: the mark commands find the module under its name and
// nothing to call in it.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t ItemBare_Loaded() { return 1; }
