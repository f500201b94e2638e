// The stored state of the bending diameter and anchorage dialogs over arbitrary registry values: the input
// gives each value of "CCurDiameter", "CAnchorCSN" and "CAnchorEuro" a kind (none, 32-bit, text, binary of
// any size) and its bytes. A number is read only from a 32-bit value or four bytes, the cover only from
// eight bytes holding a finite number, a text within its room; a value that is not read keeps the default.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "EditRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string bytes(size_t n)
    {
        std::string out;
        while (n-- && at < size) out += static_cast<char>(data[at++]);
        return out;
    }
};

void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "edit dialog settings: %s\n", what);
    std::abort();
}

enum Kind { kNone, kDword, kText, kBinary };

// Stores a value of the kind the input chooses; the kind and the binary bytes are kept for the checks.
Kind store(TzRegistry& registry, Reader& in, const char16_t* name, std::string& binary)
{
    const Kind kind = static_cast<Kind>(in.byte() % 4);
    if (kind == kDword) {
        uint32_t v = 0;
        const std::string b = in.bytes(4);
        std::memcpy(&v, b.data(), b.size());
        registry.SetTzDword(name, &v);
    } else if (kind == kText) {
        const std::string b = in.bytes(in.byte() % 2 ? in.byte() : 2 * in.byte() + 300);
        std::u16string text;
        for (size_t i = 0; i + 1 < b.size(); i += 2) text += char16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8 | 0x20);
        registry.SetTzString(name, text.c_str());
    } else if (kind == kBinary) {
        binary = in.bytes(in.byte() % 12);
        registry.SetTzBin(name, binary.data(), static_cast<uint32_t>(binary.size()));
    }
    return kind;
}

void checkInt(TzRegistry& registry, Reader& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    int32_t value = -77;
    const bool read = ReadRegistryInt(registry, name, value);
    if (kind == kNone || kind == kText) check(!read && value == -77, "a number from nothing or a text");
    if (kind == kBinary && binary.size() != 4) check(!read && value == -77, "a number from a block of another size");
}

void checkText(TzRegistry& registry, Reader& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    CString value(u"default");
    const bool read = ReadRegistryText(registry, name, value);
    check(value.GetLength() < 100, "text room");
    if (!read) check(value == CString(u"default"), "an unread text keeps the default");
    if (kind == kNone) check(!read, "a text from nothing");
}

void checkLength(TzRegistry& registry, Reader& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    double value = 0.25;
    const bool read = ReadRegistryLength(registry, name, value);
    check(std::isfinite(value), "a finite cover");
    if (kind != kBinary || binary.size() != 8) check(!read && value == 0.25, "the cover only from eight bytes");
    if (read) check(std::memcmp(&value, binary.data(), 8) == 0, "the cover as stored");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-edit-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    Reader in{data, size};
    TzRegistry registry(0, regDll.c_str());

    if (!registry.openTzKey(u"PvReoEdit", u"CCurDiameter")) return 0;
    checkInt(registry, in, u"R1");
    checkInt(registry, in, u"Type");
    checkLength(registry, in, u"Cover");
    registry.CloseTzKey();

    if (!registry.openTzKey(u"PvReoEdit", u"CAnchorCSN")) return 0;
    checkText(registry, in, u"Ksd");
    checkInt(registry, in, u"Kps");
    checkInt(registry, in, u"Kj");
    registry.CloseTzKey();

    if (!registry.openTzKey(u"PvReoEdit", u"CAnchorEuro")) return 0;
    for (const char16_t* name : {u"Ras", u"Measure"}) checkText(registry, in, name);
    for (const char16_t* name : {u"Aa", u"A1", u"Bar", u"Basic", u"Koef", u"ViewType"}) checkInt(registry, in, name);
    registry.CloseTzKey();

    for (const char16_t* key : {u"CCurDiameter", u"CAnchorCSN", u"CAnchorEuro"}) registry.deleteTzKey(u"PvReoEdit", key);
    return 0;
}
