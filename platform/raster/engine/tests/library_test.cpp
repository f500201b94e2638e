// MirenRaster.dll itself: it loads with its resource library from the program's language folder and
// offers its fourteen functions by name.
#include <gtest/gtest.h>

#include <string>

#include "win/module.h"
#include "win/text.h"

TEST(RasterLibrary, LoadsAndOffersItsFunctions)
{
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/MirenRaster.dll").c_str());
    ASSERT_NE(library, nullptr);
    for (const char* name : {"RasterNew", "RasterAlloc", "RasterFree", "RasterFreeAllImages", "RasterDraw", "RasterDrawGi",
                             "RasterDrawtoFrame", "RasterEntgetModified", "RasterGetImageInfo", "RasterGetOriginalImage",
                             "RasterGetPositioning", "RasterIsPositioningAvailable", "RasterGetSupportedFormats",
                             "RasterDumpDebugInfo"})
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    // The decoder list was taken at start-up.
    using Formats = int32_t (*)(char16_t*, intptr_t, int32_t);
    auto formats = reinterpret_cast<Formats>(reinterpret_cast<void*>(GetProcAddress(library, "RasterGetSupportedFormats")));
    char16_t buffer[4096] = {};
    ASSERT_EQ(formats(buffer, 4096, 1), 1);
    EXPECT_EQ(std::u16string(buffer).rfind(u"*.BMP;*.DIB;*.RLE;*.JPG", 0), 0u) << win::utf16ToUtf8(buffer);
    EXPECT_TRUE(FreeLibrary(library));
}
