/*
 * Fills an array of pens from the string values of a registry key. One value per pen index is read
 * into a bounded buffer, split at blanks and line feeds, and its tokens are converted by position
 * into the fields; a units value can follow. The first value that cannot be read ends the work
 * with false, and the pens filled before it keep their new settings.
 */
#include "PenSettings.h"

#include <string>
#include <vector>

#include "win/registry.h"
#include "win/text.h"

namespace {

constexpr DWORD kValueBytes = 512;

// A string value of at most 512 bytes; false when it is missing or longer.
bool readValue(HKEY key, const std::u16string& name, std::u16string& text)
{
    char16_t data[kValueBytes / 2 + 1] = {};
    DWORD size = kValueBytes;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return false;
    text.assign(data, std::min<size_t>(size / 2, kValueBytes / 2));
    text.resize(win::lengthBounded(text.c_str(), text.size()));
    return true;
}

std::vector<std::u16string> tokens(const std::u16string& text)
{
    std::vector<std::u16string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\n')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != u' ' && text[i] != u'\n') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

}  // namespace

bool PenSettings::readFromReg(HKEY key, OdArray<PenSettings>& pens, bool* inches)
{
    // Entry 0 is left as it is: the value Color-1 goes to pens[1].
    for (unsigned i = 1; i < pens.size(); ++i) {
        std::u16string text;
        if (!readValue(key, win::format(u"%s-%d", u"Color", static_cast<int>(i)), text)) return false;
        std::vector<std::u16string> t = tokens(text);
        // A missing token reads as empty text, so a short value is still accepted.
        auto token = [&](size_t k) { return k < t.size() ? t[k].c_str() : u""; };
        PenSettings& pen = pens[i];
        pen.colour = win::toInt(token(0));
        pen.penNumber = win::toInt(token(1));
        // Token 2 is passed over.
        pen.lineType = 31;
        pen.penSpeed = win::toInt(token(3));
        pen.weight = win::toDouble(token(4));
    }
    if (inches) {
        std::u16string units;
        if (!readValue(key, u"Units", units)) return false;
        *inches = win::compareNoCase(units, u"_M") != 0;
    }
    return true;
}
