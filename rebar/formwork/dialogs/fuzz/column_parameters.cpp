// The column parameter file reader over random files: whatever the file holds, every text of the record
// stays terminated within its room, no number becomes infinite or NaN, and the element fields and the
// folder are never touched.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ColumnFiles.h"
#include "win/text.h"

using namespace column_files;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz-column-" + std::to_string(::getpid()) + ".dat";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ColumnData record{};
  record.ElemName[0] = u'E';
  record.paramFolder[0] = u'F';
  ReadParameterFile(win::utf8ToUtf16(path).c_str(), record);
  if (record.ElemName[0] != u'E' || record.ElemName[1] || record.paramFolder[0] != u'F' || record.paramFolder[1])
    std::abort();
  for (const ParameterKey& key : kParameterKeys) {
    const char* field = reinterpret_cast<const char*>(&record) + key.offset;
    if (key.kind == ValueKind::Number) {
      double v;
      std::memcpy(&v, field, sizeof v);
      if (!std::isfinite(v)) std::abort();
    } else if (key.kind == ValueKind::Flag) {
      if (*field > 1) std::abort();
    } else if (key.kind == ValueKind::Text) {
      const char16_t* text = reinterpret_cast<const char16_t*>(field);
      if (std::char_traits<char16_t>::find(text, key.room, u'\0') == nullptr) std::abort();
    }
  }
  return 0;
}
