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
#include <utility>
#include <unistd.h>

#include "EditRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "edit dialog settings: %s\n", what);
    std::abort();
}

using Kind = FuzzValueKind;

// Stores a value of the kind the input chooses; the kind and the binary bytes are kept for the checks.
Kind store(TzRegistry& registry, FuzzInput& in, const char16_t* name, std::string& binary)
{
    FuzzStoredValue s = storeFuzzValue(registry, in, name, 12);
    binary = std::move(s.bytes);
    return s.kind;
}

void checkInt(TzRegistry& registry, FuzzInput& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    int32_t value = -77;
    const bool read = ReadRegistryInt(registry, name, value);
    if (kind == Kind::none || kind == Kind::text) check(!read && value == -77, "a number from nothing or a text");
    if (kind == Kind::binary && binary.size() != 4) check(!read && value == -77, "a number from a block of another size");
}

void checkText(TzRegistry& registry, FuzzInput& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    CString value(u"default");
    const bool read = ReadRegistryText(registry, name, value);
    check(value.GetLength() < 100, "text room");
    if (!read) check(value == CString(u"default"), "an unread text keeps the default");
    if (kind == Kind::none) check(!read, "a text from nothing");
}

void checkLength(TzRegistry& registry, FuzzInput& in, const char16_t* name)
{
    std::string binary;
    const Kind kind = store(registry, in, name, binary);
    double value = 0.25;
    const bool read = ReadRegistryLength(registry, name, value);
    check(std::isfinite(value), "a finite cover");
    if (kind != Kind::binary || binary.size() != 8) check(!read && value == 0.25, "the cover only from eight bytes");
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
    FuzzInput in{data, size};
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
