// A shape font's kind from a file of any bytes: one of the three answers, and a kind only for a file that
// holds its whole header.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FontComboBoxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("fuzz_shx_" + std::to_string(::getpid()) + ".shx")).string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const int kind = GetShxFontKind(OdString(std::u16string(path.begin(), path.end()).c_str()));
  if (kind != kShxShapes && kind != kShxBigFont && kind != kShxNone) std::abort();
  if (kind == kShxBigFont && (size < 25 || std::memcmp(data, "AutoCAD-86 bigfont 1.0\r\n\x1a", 25) != 0)) std::abort();
  if (kind == kShxShapes && size < 23) std::abort();
  return 0;
}
