/*
 * Turns the bytes of a registry export into UTF-16 text and answers questions about its lines. A
 * caller reads the file with readExportText, cuts the text with splitLines and passes single lines
 * to keyLineBelow to learn whether a key belongs to a given path. The lines are views into the
 * caller's text, so that string must stay alive and unchanged while they are in use.
 */
#include "ExportFile.h"

#include <algorithm>
#include <cstdio>

#include "win/file.h"
#include "win/systext.h"
#include "win/text.h"

namespace profiles {

bool readExportText(std::u16string_view path, std::u16string& text)
{
    FILE* file = win::openFile(path, u"rb");
    if (!file) return false;
    std::string bytes;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (n == 0) {
            ok = !std::ferror(file);
            break;
        }
        // Tested before the append, so the buffer never grows past the limit: exactly 64 MiB
        // passes, one byte more fails.
        if (bytes.size() + n > kMaxExportBytes) {
            ok = false;
            break;
        }
        bytes.append(chunk, n);
    }
    std::fclose(file);
    if (!ok) return false;

    // Without the cast a signed char 0xFF would be -1 and match no mark.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::u16string result;
    const auto utf16 = [&](size_t from, bool bigEndian) {
        for (size_t i = from; i + 1 < bytes.size(); i += 2)
            result += static_cast<char16_t>(bigEndian ? (byte(i) << 8) | byte(i + 1) : byte(i) | (byte(i + 1) << 8));
    };
    // In and out parameter: on entry it limits IsTextUnicode to the statistical test. The test
    // runs only after the three marks have been ruled out.
    int tests = IS_TEXT_UNICODE_STATISTICS;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) utf16(2, false);
    else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) utf16(2, true);
    else if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        if (!win::utf8ToUtf16Strict(std::string_view(bytes).substr(3), result))
            result = win::utf8ToUtf16(std::string_view(bytes).substr(3));
    } else if (IsTextUnicode(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 2038) & ~size_t{1}), &tests))
        utf16(0, false);
    else if (!win::utf8ToUtf16Strict(bytes, result))
        result = win::narrowToWide(bytes);
    text = std::move(result);
    return true;
}

std::vector<std::u16string_view> splitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(u'\n', start);
        const size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

bool keyLineBelow(std::u16string_view line, std::u16string_view hiveKeyPath)
{
    if (line.empty() || line[0] != u'[') return false;
    const size_t close = line.find(u']');
    if (close == std::u16string_view::npos) return false;
    std::u16string key(line.substr(1, close - 1));
    if (!key.empty() && key[0] == u'-') key.erase(0, 1);
    const std::u16string upper = win::toUpper(key);
    for (const std::u16string_view hive : {u"HKEY_CURRENT_USER\\", u"HKCU\\"}) {
        if (upper.compare(0, hive.size(), hive) != 0) continue;
        const std::u16string rest = win::toUpper(std::u16string_view(key).substr(hive.size()));
        const std::u16string wanted = win::toUpper(hiveKeyPath);
        // The backslash test keeps out siblings that share a prefix: with "A\B" wanted, "A\B\C"
        // passes and "A\BC" does not.
        return rest == wanted || (rest.size() > wanted.size() && rest.compare(0, wanted.size(), wanted) == 0 &&
                                  rest[wanted.size()] == u'\\');
    }
    return false;
}

}  // namespace profiles
