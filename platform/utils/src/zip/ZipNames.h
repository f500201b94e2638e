// Item names of zip archives (inside OrvaUtils.dll; the tests and fuzz targets compile it in as well).
#pragma once

#include <string>

namespace zipnames {
// The letter a character of the folding table stands for; any other character itself.
char16_t fold(char16_t c);
// A stored name made safe for extraction: no drive, no leading separator, nothing up to and including a
// ".." step, so no ".." component is left.
std::string safe(std::string name);
// Whether a name's extension (from its last '.') marks an archive of another packer, stored as it is.
bool isPacked(const std::string& name);
}  // namespace zipnames
