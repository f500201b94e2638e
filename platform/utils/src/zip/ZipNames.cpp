/*
 * Replaces accented letters by their base letters, strips item names of anything that leads out of
 * the target folder, and recognises the extensions of packed files. The three functions don't
 * depend on each other. The only state is the folding map, built from the rows on first use and
 * constant afterwards.
 */
#include "ZipNames.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zipnames {

namespace {
struct Row {
    char base;
    std::u16string from;
};
// Each row lists the characters that turn into its base letter; capitals and small letters have
// rows of their own.
const Row kFolding[] = {
    {'a', u"\u00E0\u00E1\u1EA3\u00E3\u1EA1\u0103\u1EB1\u1EAF\u1EB3\u1EB5\u1EB7\u00E2\u1EA7\u1EA5\u1EA9\u1EAB\u1EAD"},
    {'A', u"\u00C0\u00C1\u1EA2\u00C3\u1EA0\u0102\u1EB0\u1EAE\u1EB2\u1EB4\u1EB6\u00C2\u1EA6\u1EA4\u1EA8\u1EAA\u1EAC"},
    {'O', u"\u00D2\u00D3\u1ECE\u00D5\u1ECC\u00D4\u1ED2\u1ED0\u1ED4\u1ED6\u1ED8\u01A0\u1EDC\u1EDA\u1EDE\u1EE0\u1EE2"},
    {'E', u"\u00C8\u00C9\u1EBA\u1EBC\u1EB8\u00CA\u1EC0\u1EBE\u1EC2\u1EC4\u1EC6"},
    {'U', u"\u00D9\u00DA\u1EE6\u0168\u1EE4\u01AF\u1EEA\u1EE8\u1EEC\u1EEE\u1EF0"},
    {'I', u"\u00CC\u00CD\u1EC8\u0128\u1ECA"},
    {'Y', u"\u1EF2\u00DD\u1EF6\u1EF8\u1EF4"},
    {'D', u"\u0110"},
    {'o', u"\u00F2\u00F3\u1ECF\u00F5\u1ECD\u00F4\u1ED3\u1ED1\u1ED5\u1ED7\u1ED9\u01A1\u1EDD\u1EDB\u1EDF\u1EE1\u1EE3"},
    {'e', u"\u00E8\u00E9\u1EBB\u1EBD\u1EB9\u00EA\u1EC1\u1EBF\u1EC3\u1EC5\u1EC7\u011B"},
    {'u', u"\u00F9\u00FA\u1EE7\u0169\u1EE5\u01B0\u1EEB\u1EE9\u1EED\u1EEF\u1EF1"},
    {'i', u"\u00EC\u00ED\u1EC9\u0129\u1ECB"},
    {'y', u"\u1EF3\u00FD\u1EF7\u1EF9\u1EF5"},
    {'d', u"\u0111"},
    {'s', u"\u0161"},
    {'c', u"\u010D"},
    {'r', u"\u0159"},
    {'z', u"\u017E"},
};

const std::map<char16_t, char16_t>& table()
{
    static const std::map<char16_t, char16_t> t = [] {
        std::map<char16_t, char16_t> m;
        for (const Row& r : kFolding)
            for (char16_t c : r.from) m.emplace(c, static_cast<char16_t>(r.base));
        return m;
    }();
    return t;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Drops a leading drive and leading separators; true when anything went.
bool stripFront(std::string& name)
{
    // "C:\/x" loses the drive and both separators and becomes "x".
    size_t at = 0;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') at = 2;
    while (at < name.size() && isSeparator(name[at])) ++at;
    name.erase(0, at);
    return at > 0;
}
}  // namespace

char16_t fold(char16_t c)
{
    auto it = table().find(c);
    return it == table().end() ? c : it->second;
}

std::string safe(std::string name)
{
    // Cutting can bring a new drive or separator to the front: "../C:/x" becomes "C:/x", and the
    // next pass makes it "x". The loop ends because each change shortens the name.
    for (;;) {
        bool changed = stripFront(name);
        // The last ".." component and everything before it go.
        size_t cut = std::string::npos;
        size_t start = 0;
        // Running one past the last character closes the final component too, so a trailing ".."
        // is seen.
        for (size_t i = 0; i <= name.size(); ++i) {
            if (i < name.size() && !isSeparator(name[i])) continue;
            // Later hits overwrite earlier ones: in "a/../b/../c" the cut moves from 4 to 9, which
            // leaves "c".
            if (i - start == 2 && name.compare(start, 2, "..") == 0) cut = i;
            start = i + 1;
        }
        if (cut != std::string::npos) {
            // A name ending in ".." has no separator after the cut, and all of it goes.
            name.erase(0, std::min(cut + 1, name.size()));
            changed = true;
        }
        if (!changed) return name;
    }
}

// "a.tar.GZ" gives ".gz" and counts as packed. A dot in a folder name does no harm:
// "dir.zip/readme" gives ".zip/readme", which matches nothing.
bool isPacked(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* packed : {".z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"})
        if (ext == packed) return true;
    return false;
}

}  // namespace zipnames
