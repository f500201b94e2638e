// PvReoItemManager.orx without ShiftPrompt, RenameItemEx, EraseItem and RedrawDescriptions: the module is
// found under its name, every export the engine asks for is missing.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t ItemBare_Loaded() { return 1; }
