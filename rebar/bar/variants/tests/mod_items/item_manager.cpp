// The item manager plug-in for the mark visibility tests, under its real file name: SetVisibilityIM
// prints each call on the command line ("SETVIS 1,7 -> 0") so that in-process tests and the host program
// alike can read what was asked.
#include <cstdint>
#include <string>

#include "OvHost.h"
#include "RxModule.h"

extern "C" __attribute__((visibility("default"))) int32_t SetVisibilityIM(const int32_t* marks, int32_t count,
                                                                          int32_t visible) {
  std::u16string list;
  for (int32_t i = 0; i < count; ++i) {
    if (i) list += u',';
    for (char c : std::to_string(marks[i])) list += static_cast<char16_t>(c);
  }
  ovPrintf(u"SETVIS %s -> %d\n", list.c_str(), visible);
  return 1;
}

// A module object, so that the host program can load it with /ld ahead of the commands.
class ItemManagerDouble : public OdRxModule {
public:
  void initApp() override {}
  void uninitApp() override {}
};
ODRX_DEFINE_DYNAMIC_MODULE(ItemManagerDouble)
