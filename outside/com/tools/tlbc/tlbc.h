// The type-library compiler: one source (docs/com.md) gives the binary library and the C++ declarations
// and invokers of its interfaces, so that they cannot drift apart.
#pragma once

#include <string>
#include <vector>

#include "com/tlbformat.h"

namespace tlbc {

struct Result {
  com::tlb::Library library;
  std::string header;    // enumerations, identifiers and interfaces in the namespace
  std::string invokers;  // the invokers and their registration
};

// False with "line N: message" in `error`.
bool compile(const std::string& source, const std::string& ns, const std::string& headerName, Result& out,
             std::string& error);

}  // namespace tlbc
