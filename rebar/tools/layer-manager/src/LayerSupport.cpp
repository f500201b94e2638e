// Texts, owned strings, the data folder, whole files and system variables of the layer manager.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <algorithm>

#include "CallFunctions.h"
#include "LayerInternal.h"
#include "OvHost.h"
#include "sds.h"
#include "win/env.h"
#include "win/file.h"
#include "win/text.h"

namespace layermanager {

namespace {

std::u16string textOf(int32_t group, int32_t id, int32_t capacity)
{
    // A capacity of 0 or less still gives room for the terminator, and the text comes back empty.
    std::u16string buffer(static_cast<size_t>(capacity > 0 ? capacity : 1), u'\0');
    CallTzODBCStringW(group, id, buffer.data(), static_cast<int32_t>(buffer.size()), 0, nullptr, 0);
    // Cut at the first terminator. The string keeps one of its own behind the buffer, so the
    // length is bounded even when the text fills it.
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}

// A text of the database with its one argument put in place of "%s": the text is outside input and never
// used as a format.
std::u16string withArgument(const std::u16string& text, const std::u16string& argument)
{
    // Only the first "%s" is replaced: "a %s b" with "X" has it at 2 and gives "a X b". A text
    // without one comes back unchanged and the argument is not shown.
    const size_t at = text.find(u"%s");
    if (at == std::u16string::npos) return text;
    return text.substr(0, at) + argument + text.substr(at + 2);
}

// The line is an argument and not the format, so a percent sign in a path is printed as it stands.
void printLine(const std::u16string& line) { ovPrintf(u"%s\n", line.c_str()); }

// The order is part of the data: readBIN fills the positions behind the file's last block from
// here. A file of 15 blocks gets PARMESCHTAB (16) and TITLE (17).
const char16_t* const kBuiltIn[kBuiltInKeyWords] = {
    u"FORMWORK",    u"BAR",           u"STANDARDMESH", u"PARAMMESH",   u"BARSCHEMA", u"MESCHSCHEMA",
    u"NUMBARPOS",   u"BARPOSITION",   u"NUMMESCHPOS",  u"MESCHPOSITION", u"DESCRIPTION", u"DIMENSION",
    u"TABLES",      u"SECTION",       u"RESTMESCH",    u"PARMESCHTAB", u"TITLE",
};

// The largest file the formats can hold (999 blocks of 999 records of 254 bytes) and some.
constexpr size_t kMaxFileBytes = 300u * 1024 * 1024;

}  // namespace

std::u16string text(int32_t id, int32_t capacity) { return textOf(22, id, capacity); }
std::u16string sharedText(int32_t id) { return textOf(13, id, 512); }

// The caller owns the copy, made with new[]; freeText or assignText releases it.
char16_t* copyText(const char16_t* text)
{
    if (!text) return nullptr;
    const size_t n = std::char_traits<char16_t>::length(text);
    auto* copy = new char16_t[n + 1];
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

void freeText(char16_t*& text)
{
    delete[] text;
    // Null afterwards, so a second call does nothing.
    text = nullptr;
}

void assignText(char16_t*& field, const char16_t* value)
{
    char16_t* copy = copyText(value);  // before the old one goes: the value may be the field itself
    delete[] field;
    field = copy;
}

bool sameNoCase(const char16_t* a, const char16_t* b)
{
    // Null counts as the empty text: null and "" are equal.
    return win::toUpper(std::u16string_view(orEmpty(a))) == win::toUpper(std::u16string_view(orEmpty(b)));
}

bool startsWithNoCase(const char16_t* text, const char16_t* prefix)
{
    const std::u16string_view t = orEmpty(text), p = orEmpty(prefix);
    // An empty or null prefix matches every text; a text shorter than the prefix never matches.
    return t.size() >= p.size() && win::toUpper(t.substr(0, p.size())) == win::toUpper(p);
}

void copyBounded(char16_t* out, size_t capacity, std::u16string_view text)
{
    if (!out || capacity == 0) return;
    // "FORMWORK" with capacity 4 gives n = 3 and leaves "FOR" with its terminator.
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

const char16_t* builtInKeyWord(int position)
{
    return position >= 1 && position <= kBuiltInKeyWords ? kBuiltIn[position - 1] : nullptr;
}

bool LocateDataFile(const char16_t* variable, const char16_t* name, std::u16string& path)
{
    char16_t found[261] = {};
    // A file the host finds wins over one of the same name in the variable's folder, for writing
    // too.
    if (sds_findfile(name, found, 260) == RTNORM) {
        path = found;
        return true;
    }
    const std::optional<std::u16string> folder = win::getEnv(variable);
    if (!folder) {
        printLine(withArgument(text(71, 256), variable));
        return false;
    }
    std::u16string p = *folder;
    for (char16_t& c : p)
        if (c == u'/') c = u'\\';
    // "C:/Data" becomes "C:\Data\" before the name is added. An empty value gets no separator,
    // which would turn the name into a path from the root.
    if (!p.empty() && p.back() != u'\\') p += u'\\';
    path = p + orEmpty(name);
    return true;
}

bool readWholeFile(const std::u16string& path, std::string& bytes)
{
    FILE* file = win::openFile(path, u"rb");
    if (!file) return false;
    // Collected apart and moved over at the end, so the caller's bytes stay untouched on failure.
    std::string read;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && read.size() < kMaxFileBytes) read.append(chunk, n);
    // Asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    bytes = std::move(read);
    return true;
}

bool writeWholeFile(const std::u16string& path, const std::string& bytes)
{
    // Replaced whole or not at all: a failed write keeps the user's old file.
    return win::replaceFileAtomically(path, bytes);
}

void tellCannotOpen(const std::u16string& path) { printLine(withArgument(text(56, 256), path)); }

int8_t ReadSysVar(const char16_t* name, int32_t type, void* out)
{
    sds_resbuf value{};
    if (sds_getvar(name, &value) != RTNORM) return -1;
    int8_t result = -1;
    // The variable must have exactly the type asked for; a short is not converted for a caller
    // that wants a double, and `out` is then left alone.
    switch (type) {
    case RTREAL:
        if (value.restype == RTREAL) {
            *static_cast<double*>(out) = value.resval.rreal;
            result = 0;
        }
        break;
    case RTSHORT:
        if (value.restype == RTSHORT) {
            *static_cast<int32_t*>(out) = value.resval.rint;
            result = 0;
        }
        break;
    case RTSTR:
        if (value.restype == RTSTR) {
            *static_cast<std::u16string*>(out) = value.resval.rstring ? value.resval.rstring : u"";
            result = 0;
        }
        break;
    default:
        break;
    }
    // The string of the result buffer is the caller's to free, also when another type was asked
    // for; by now its text is copied.
    if (value.restype == RTSTR) std::free(value.resval.rstring);
    return result;
}

}  // namespace layermanager
