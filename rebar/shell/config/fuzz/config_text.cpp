// Fuzzes the readers of texts and images that come from outside: version resources, line buffers,
// size tags, storey names and attribute names.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/install_info.h"
#include "config/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint16_t parts[4];
    ParseFixedVersion(data, size, false, parts);
    ParseFixedVersion(data, size, true, parts);

    // The bytes as UTF-16, not terminated: the line walker must stay inside the given length.
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    std::u16string walk = units;
    char16_t* cursor = walk.data();
    while (char16_t* line = NextLine(walk.data(), walk.size(), &cursor)) std::free(line);
    CountLines(units.data(), units.size());

    // Zero-terminated forms for the text functions; split in two at the middle for the comparisons.
    const std::u16string text(units.c_str());
    const std::u16string a = text.substr(0, text.size() / 2), b = text.substr(text.size() / 2);
    CompareNatural(a.c_str(), b.c_str());
    CompareFloorNames(a.c_str(), b.c_str());
    CompareTextsEmptyFirst(a.c_str(), b.c_str());
    AttributeCodeFromName(text.c_str(), text.empty() ? u'X' : text[0]);
    ArrowheadIndex(text.c_str());
    ParseDecimal(text.c_str());
    HasDigitPlaceholder(text.c_str());
    int32_t w, h;
    ParseSizeTag(text.c_str(), &w, &h);
    std::u16string trimmed = text;
    TrimTrailingSeparators(trimmed.data(), trimmed.size());
    char16_t buffer[64] = u"x";
    AppendLine(buffer, 64, text.c_str());
    return 0;
}
