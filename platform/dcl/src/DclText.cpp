/*
 * Fetches strings from the resource library given to setResources(), converts them to 8-bit text
 * and fills in their placeholders; formatString() runs loadString() and formatText() in turn.
 * Until a library is set, loadString() gives empty text and reports the string as not found.
 */
#include "DclText.h"

#include "win/resource.h"
#include "win/text.h"

namespace dcl {

namespace {
HMODULE g_resources = nullptr;
}

HMODULE resources() { return g_resources; }
void setResources(HMODULE module) { g_resources = module; }

std::string loadString(uint32_t id, bool* found)
{
    std::optional<std::u16string> text;
    if (g_resources) text = win::loadString(g_resources, id);
    if (found) *found = text.has_value();
    return text ? win::wideToNarrow(*text) : std::string();
}

std::string formatText(const std::string& pattern, std::initializer_list<std::string> args)
{
    std::string out;
    out.reserve(pattern.size() + 64);
    auto next = args.begin();
    // A single pass over the pattern: inserted text is not scanned again, so a % inside an
    // argument stays as it is. The pattern "%s: 50%%" with the argument a gives "a: 50%".
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const char k = pattern[i + 1];
        if (k == '%') {
            out += '%';
            ++i;
        } else if (k == 's' || k == 'd') {
            if (next != args.end()) out += *next++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string formatString(uint32_t id, std::initializer_list<std::string> args)
{
    return formatText(loadString(id), args);
}

bool toAnsi(const char16_t* text, std::string& out)
{
    // A null text converts as an empty one. The output is written even when the result is false.
    bool usedDefault = false;
    out = win::wideToNarrow(text ? std::u16string_view(text) : std::u16string_view(), CP_ACP, false, &usedDefault);
    return !usedDefault;
}

std::u16string fromAnsi(const std::string& text) { return win::narrowToWide(text); }

}  // namespace dcl
