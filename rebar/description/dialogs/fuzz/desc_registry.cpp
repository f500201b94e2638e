// The stored settings of the description dialogs over arbitrary registry values: the input gives each
// value of "Manual desc", "Auto desc" and "Row description" a kind (none, 32-bit, text, binary of any size)
// and its bytes. A value is read only in the type and size the dialogs write it, and a mask stays within
// its room.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "DescRegistry.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "description settings: %s\n", what);
    std::abort();
}

using Kind = FuzzValueKind;
using Stored = FuzzStoredValue;

// Each name gets a value of the kind the input chooses; what was stored is kept for the checks.
std::map<std::u16string, Stored> storeAll(TzRegistry& registry, FuzzInput& in,
                                          std::initializer_list<const char16_t*> names)
{
    std::map<std::u16string, Stored> stored;
    for (const char16_t* name : names) stored[name] = storeFuzzValue(registry, in, name, 24);
    return stored;
}

// A 32-bit value is read from a 32-bit value or exactly four bytes, never from text or another size.
void checkDword(const std::optional<uint32_t>& read, const Stored& s, const char* what)
{
    if (s.kind == Kind::dword) {
        check(read && *read == s.dword, what);
    } else if (s.kind == Kind::binary && s.bytes.size() == 4) {
        uint32_t v = 0;
        std::memcpy(&v, s.bytes.data(), 4);
        check(read && *read == v, what);
    } else {
        check(!read, what);
    }
}

// A block of `size` bytes only from a binary value of that size.
template <class T>
void checkBlock(const std::optional<T>& read, const Stored& s, size_t size, const char* what)
{
    const bool exact = s.kind == Kind::binary && s.bytes.size() == size;
    check(read.has_value() == exact, what);
    if (read) check(std::memcmp(&*read, s.bytes.data(), size) == 0, what);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-desc-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());

    if (!registry.openTzKey(kDescRegistrySection, u"Manual desc")) return 0;
    auto manual = storeAll(registry, in, {u"WinPos", u"Recline", u"WithoutRefline", u"InCircleOrBox", u"Mask"});
    const ManualDescSettings m = ReadManualDescSettings(registry);
    registry.CloseTzKey();
    checkBlock(m.position, manual[u"WinPos"], 16, "WinPos");
    checkDword(m.refLine, manual[u"Recline"], "Recline");
    checkDword(m.withoutRefLine, manual[u"WithoutRefline"], "WithoutRefline");
    checkDword(m.inCircleOrBox, manual[u"InCircleOrBox"], "InCircleOrBox");
    if (m.mask) check(m.mask->size() < kMaskRoom, "mask room");
    if (manual[u"Mask"].kind != Kind::text) check(!m.mask, "mask not text");

    if (!registry.openTzKey(kDescRegistrySection, u"Auto desc")) return 0;
    auto automatic = storeAll(registry, in, {u"BarPerp", u"BarPara", u"BarArb", u"RowPerp", u"RowPara", u"MinBars",
                                             u"Angle", u"DroopBar"});
    const AutoDescSettings a = ReadAutoDescSettings(registry);
    registry.CloseTzKey();
    checkDword(a.barPerp, automatic[u"BarPerp"], "BarPerp");
    checkDword(a.barPara, automatic[u"BarPara"], "BarPara");
    checkDword(a.barArb, automatic[u"BarArb"], "BarArb");
    checkDword(a.rowPerp, automatic[u"RowPerp"], "RowPerp");
    checkDword(a.rowPara, automatic[u"RowPara"], "RowPara");
    checkDword(a.minBars, automatic[u"MinBars"], "MinBars");
    checkDword(a.droopBar, automatic[u"DroopBar"], "DroopBar");
    checkBlock(a.angle, automatic[u"Angle"], 8, "Angle");

    if (!registry.openTzKey(kDescRegistrySection, u"Row description")) return 0;
    auto row = storeAll(registry, in, {u"WinPos", u"SuppressFirst", u"SuppressLast", u"DistType", u"BitmapType",
                                       u"DroopBar"});
    const RowDescSettings r = ReadRowDescSettings(registry);
    registry.CloseTzKey();
    checkBlock(r.position, row[u"WinPos"], 16, "row WinPos");
    checkDword(r.suppressFirst, row[u"SuppressFirst"], "SuppressFirst");
    checkDword(r.suppressLast, row[u"SuppressLast"], "SuppressLast");
    checkDword(r.distType, row[u"DistType"], "DistType");
    checkDword(r.bitmapType, row[u"BitmapType"], "BitmapType");
    checkDword(r.droopBar, row[u"DroopBar"], "row DroopBar");

    for (const char16_t* key : {u"Manual desc", u"Auto desc", u"Row description"})
        registry.deleteTzKey(kDescRegistrySection, key);
    return 0;
}
