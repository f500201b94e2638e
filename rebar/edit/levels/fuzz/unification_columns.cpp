// The mark comparison dialog's stored column widths over arbitrary registry values: the input gives each
// of the twelve values of "CItemUnificationParam" a kind and its bytes. A 32-bit value or a binary of
// exactly four bytes is the width; anything else (none, a text, a block of another size) keeps the default.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "UnificationColumns.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "unification columns: %s\n", what);
    std::abort();
}

int32_t expected(const FuzzStoredValue& stored, int32_t fallback)
{
    if (stored.kind == FuzzValueKind::dword) return static_cast<int32_t>(stored.dword);
    if (stored.kind != FuzzValueKind::binary || stored.bytes.size() != 4) return fallback;
    int32_t value = 0;
    std::memcpy(&value, stored.bytes.data(), 4);
    return value;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-unification-columns-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoEdit", u"CItemUnificationParam")) return 0;
    FuzzStoredValue segment[UnificationColumns::kCount], end[UnificationColumns::kCount];
    for (int i = 0; i < UnificationColumns::kCount; ++i) {
        segment[i] = storeFuzzValue(registry, in, win::format(u"ParamColumn%d", i).c_str(), 9);
        end[i] = storeFuzzValue(registry, in, win::format(u"AnchorColumn%d", i).c_str(), 9);
    }
    registry.CloseTzKey();

    UnificationColumns columns;
    const UnificationColumns defaults;
    check(ReadUnificationColumns(columns), "the key is there");
    for (int i = 0; i < UnificationColumns::kCount; ++i) {
        check(columns.segment[i] == expected(segment[i], defaults.segment[i]), "a segment column's width");
        check(columns.end[i] == expected(end[i], defaults.end[i]), "an end column's width");
    }
    registry.deleteTzKey(u"PvReoEdit", u"CItemUnificationParam");
    return 0;
}
