// DXF reader: whatever reads is written as DXF and read again.
#include <cstddef>
#include <cstdint>

#include "DbFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    OdDbDatabasePtr db = odDbLoadDxf(reinterpret_cast<const char*>(data), size);
    std::string again = odDbSaveDxf(db);
    odDbLoadDxf(again.data(), again.size());
  } catch (const OdError&) {
  }
  return 0;
}
