// Readable test failures for kit texts.
#pragma once

#include <ostream>

#include "OdString.h"
#include "win/text.h"

inline void PrintTo(const OdString& s, std::ostream* os) { *os << '"' << win::utf16ToUtf8(s.str()) << '"'; }
