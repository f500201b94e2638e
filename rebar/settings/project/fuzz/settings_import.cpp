// The settings file import over any bytes, read as ANSI text and again as UTF-16 with a byte-order mark:
// it never fails, and whatever the file holds, the fields that the records' users divide by or look up
// stay usable (unit factors above 0, -1 for dimensions; a scale above 0; a standard from 0 to 4).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SettingsFile.h"
#include "TZDataStore.h"
#include "win/text.h"

namespace {
void check(const TZDataStore& s)
{
    const TZDataCommon& c = s.common;
    if (!(c.Units > 0) || !(c.TextUnits > 0) || !(c.DimUnits > 0 || c.DimUnits == -1) || !(c.Scale > 0)) std::abort();
    if (s.concrete.Standard < 0 || s.concrete.Standard > 4) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = "/tmp/settings_import_" + std::to_string(::getpid()) + ".dat";
    const std::u16string name = win::utf8ToUtf16(file);
    for (bool wide : {false, true}) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            if (wide) out.write("\xFF\xFE", 2);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        TZDataStore store;
        ImportSettingsFile(store, name.c_str());
        check(store);
    }
    return 0;
}
