// The wall sheet's two registry values over arbitrary bytes: the first byte splits the input into a
// "CWallBarData" and a "CSheetData" value of any size; a value of another size than the record's leaves
// the record whole, one of the right size reads with every text ending within its width and every
// selection at or above its sentinel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ShapeGroupSettings.h"
#include "TzRegistry.h"
#include "WallBarData.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "wall records: %s\n", what);
    std::abort();
}

template <size_t N>
bool ends(const char16_t (&text)[N])
{
    return std::find(std::begin(text), std::end(text), u'\0') != std::end(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-wall-records-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) fail("the registry library is missing");
    if (size < 1 || size > 4096) return 0;
    // A split byte of 0xFF gives the whole rest to the bar record, so that its own size is reachable.
    const size_t rest = size - 1;
    const size_t barsSize = data[0] == 0xFF ? rest : std::min<size_t>(rest, size_t{data[0]} * 8);
    const uint8_t* bars = data + 1;
    const uint8_t* sheet = bars + barsSize;
    const size_t sheetSize = rest - barsSize;

    TzRegistry registry(0, regDll.c_str());
    registry.deleteTzKey(wall_keys::kSection, u"WallBarCSN");
    if (!registry.openTzKey(wall_keys::kSection, u"WallBarCSN")) return 0;
    registry.SetTzBin(u"CWallBarData", bars, static_cast<uint32_t>(barsSize));
    registry.SetTzBin(u"CSheetData", sheet, static_cast<uint32_t>(sheetSize));

    WallBarData record;
    record.offset1 = 42;
    const bool barsRead = ReadWallBarData(registry, record);
    if (barsRead != (barsSize == WallBarData::kImageSize)) fail("a value of another size was taken");
    if (!barsRead && record.offset1 != 42) fail("a refused value changed the record");
    if (!ends(record.steelClass) || !ends(record.steelClass2)) fail("a steel class overran");
    for (const auto& layer : record.layer)
        if (!ends(layer)) fail("a layer overran");

    ShapeGroupSettings groups;
    groups.setSteelClass(1, 5);
    const bool sheetRead = ReadWallSheetData(registry, groups);
    if (sheetRead != (sheetSize == ShapeGroupSettings::kImageSize)) fail("a sheet value of another size was taken");
    int32_t steel = 0;
    groups.getSteelClass(1, steel);
    if (!sheetRead && steel != 5) fail("a refused sheet value changed the record");
    for (int g = 0; g < 3; ++g) {
        int32_t value = 0;
        groups.getSteelClass(g, value);
        if (value < -1) fail("a steel class index below its sentinel");
        groups.getDiameter(g, value);
        if (value < -1) fail("a diameter index below its sentinel");
    }
    registry.CloseTzKey();
    return 0;
}
