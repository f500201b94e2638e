/*
 * Finds and removes the extra letter of an old colour prefix: one function scans a text in blocks
 * for the prefix, the other copies the text token by token and passes each token through put().
 */
#include "PIALegacy.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace pia {

namespace {
constexpr char kOld[] = "Colore_";
constexpr size_t kOldLength = sizeof kOld - 1;

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool put(const std::string& token, FILE* out)
{
    // For "Colore_Red", at is 0: the five bytes "Color" are written, then "_Red" from offset 6.
    size_t at = token.find(kOld);
    if (at == std::string::npos) return std::fwrite(token.data(), 1, token.size(), out) == token.size();
    // "Colore_" becomes "Color_": the 'e' goes.
    return std::fwrite(token.data(), 1, at + 5, out) == at + 5 &&
           std::fwrite(token.data() + at + 6, 1, token.size() - at - 6, out) == token.size() - at - 6;
}
}  // namespace

bool containsLegacyColour(FILE* text)
{
    // A match may straddle two reads: the tail of the previous block is kept.
    char block[4096 + kOldLength];
    size_t kept = 0;
    for (;;) {
        size_t n = std::fread(block + kept, 1, 4096, text);
        if (n == 0) return false;
        size_t have = kept + n;
        if (std::string_view(block, have).find(kOld) != std::string_view::npos) return true;
        // Six bytes can hold the start of a split match but never a whole one.
        kept = std::min(have, kOldLength - 1);
        std::memmove(block, block + have - kept, kept);
    }
}

bool renameLegacyColours(FILE* in, FILE* out)
{
    std::string token;
    int c;
    while ((c = std::getc(in)) != EOF) {
        if (!isBlank(c)) {
            token.push_back(static_cast<char>(c));
            continue;
        }
        if (!put(token, out) || std::fputc(c, out) == EOF) return false;
        token.clear();
    }
    // The last token may have no blank after it, so it is written here.
    return !std::ferror(in) && put(token, out);
}

}  // namespace pia
