// Fuzz target: LISP lines as the script gives them, their arguments read (texts, numbers, points, picks)
// over a host with one drawing; no function is defined, so each line ends once its list is read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "OvHost.h"
#include "OvRxModule.h"
#include "win/registry.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    win::registrySetPath("/tmp/lisp-line-fuzz-" + std::to_string(::getpid()) + ".db");
    ovhost::Options o;
    o.nologo = true;
    return ovhost::start(o);
  }();
  if (!started) return 0;
  const std::u16string text = win::utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
  size_t start = 0;
  for (int lines = 0; start <= text.size() && lines < 64; ++lines) {
    const size_t end = text.find(u'\n', start);
    ovhost::evaluateLisp(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  ovhost::clearOutput();
  return 0;
}
