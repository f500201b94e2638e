// An item manager under its real file name that lacks the export the factory asks for (RenameItem): the
// factory's call by name finds the module and falls back quietly.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t ItemDouble_Loaded() { return 1; }
