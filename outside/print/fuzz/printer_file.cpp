// Any bytes as a printer file.
#include <cstddef>
#include <cstdint>

#include "print/winspool.h"

// Parses the input as text of explicit length, so it needs no terminator; the result and message
// are ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<winspool::Printer> printers;
    std::string error;
    winspool::parsePrinterFile(std::string_view(reinterpret_cast<const char*>(data), size), printers, error);
    return 0;
}
