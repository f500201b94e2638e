// The linetype file reader: any file loads what it can into a drawing's linetype table, or is refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "DbDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/orva-lin-fuzz-" + std::to_string(::getpid()) + ".lin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  try {
    OdDbDatabasePtr db = OdDbDatabase::create();
    db->loadLineTypeFile(OdString(u"*"), OdString(path.c_str()));
  } catch (const OdError&) {
  }
  return 0;
}
