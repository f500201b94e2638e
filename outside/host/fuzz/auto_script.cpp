// Fuzz target: an "!auto" block's text through the automation interpreter. No automation server runs in
// the process, so every member call fails: what is exercised is the reading of statements, expressions,
// strings, loops and the failures' reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HostScript.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = win::utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<ovhost::ScriptLine> lines;
  size_t from = 0;
  for (int n = 1; from <= text.size(); ++n) {
    const size_t end = text.find(u'\n', from);
    lines.push_back({text.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from), u"fuzz", n});
    if (end == std::u16string::npos) break;
    from = end + 1;
  }
  ovhost::runAutoBlock(lines);
  return 0;
}
