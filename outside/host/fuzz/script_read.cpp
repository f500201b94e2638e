// Fuzz target: script text through the queue and the prompt parsers (no document open).
#include <cstddef>
#include <cstdint>
#include <string>

#include "HostScript.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size)), u"fuzz");
  // Alternate the prompts so every line meets each parser; the queue always runs dry.
  for (int i = 0; ; ++i) {
    sds_point p;
    sds_real r;
    int32_t n;
    char16_t text[64];
    int32_t rc = 0;
    switch (i % 5) {
      case 0: sds_initget(0, u"Left Right _ Left Right"); rc = sds_getpoint(nullptr, u"", p); break;
      case 1: rc = sds_getdist(nullptr, u"", &r); break;
      case 2: rc = sds_getint(u"", &n); break;
      case 3: sds_initget(0, u"Yes No"); rc = sds_getkword(u"", text, 64); break;
      case 4: rc = sds_getstring(1, u"", text, 64); break;
    }
    if (rc == RTCAN && ovhost::scriptExhausted()) break;
  }
  std::vector<std::u16string> actions;
  while (ovhost::takeDialogActions(actions)) {
  }
  win::msgBoxClear();
  return 0;
}
