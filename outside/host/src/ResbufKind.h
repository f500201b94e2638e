// How a result buffer holds its value, by type.
#pragma once

#include <cstdarg>
#include <string>

#include "sds.h"

namespace ovhost {
enum class RbKind { None, Text, Real, Point, Short, Long, Int64, Name, Binary };
RbKind rbKind(int type);
void rbSetText(sds_resbuf* rb, std::u16string_view text);
// Reads (type, value) pairs up to a 0 or RTNONE type into a new chain (null when empty).
sds_resbuf* rbFromArgs(int32_t type, va_list& args);
}  // namespace ovhost
