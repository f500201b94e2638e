// Binding the raster engine beside the raster commands' module: copies of a test engine (and of a stand-in
// for the module itself) in folders of their own, one of them named after the module.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "RasterEngineBinding.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

TEST(RasterEngineBinding, TheEnginePathIsCutAfterTheLastSeparator)
{
    struct Case {
        const char16_t *module, *engine;
    } cases[] = {
        {u"C:\\Orva\\MirenRasterSDS.dll", u"C:\\Orva\\MirenRaster.dll"},
        {u"C:\\MirenRasterSDS.dll.old\\MirenRasterSDS.dll", u"C:\\MirenRasterSDS.dll.old\\MirenRaster.dll"},
        {u"c:\\orva\\mirenrastersds.DLL", u"c:\\orva\\MirenRaster.dll"},
        {u"/opt/orva/bin/MirenRasterSDS.dll", u"/opt/orva/bin/MirenRaster.dll"},
        {u"MirenRasterSDS.dll", u""},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(EnginePathBeside(c.module), c.engine) << win::utf16ToUtf8(c.module);
    // The whole path must fit 2017 characters with its terminator.
    const std::u16string folder = u"C:\\" + std::u16string(2016 - 4 - 15, u'a') + u"\\";
    EXPECT_EQ(EnginePathBeside(folder + u"MirenRasterSDS.dll").size(), 2016u);
    EXPECT_EQ(EnginePathBeside(u"a" + folder + u"MirenRasterSDS.dll"), u"");
}

TEST(RasterEngineBinding, TheEngineBesideTheModuleIsBoundWholeOrNotAtAll)
{
    const fs::path root = fs::temp_directory_path() / ("orva-raster-binding-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path tests = RASTER_COMMANDS_TEST_DIR;
    struct Case {
        const char* what;
        const char* folder;  // holds the module's stand-in
        const char* engine;  // the test engine copied beside it as MirenRaster.dll, or none
        int32_t want;
    } cases[] = {
        {"no module loaded", nullptr, nullptr, -5001},
        {"engine beside the module", "plain", "FakeRasterEngine.dll", 5100},
        {"no engine there", "empty", nullptr, -5001},
        {"an engine without RasterDumpDebugInfo", "partial", "FakeRasterEngineNoDump.dll", -5001},
        {"a folder named after the module, in capitals", "MIRENRASTERSDS.DLL.old", "FakeRasterEngine.dll", 5100},
    };
    for (const Case& c : cases) {
        ForgetRasterEngine();
        HMODULE module = nullptr;
        if (c.folder) {
            const fs::path dir = root / c.folder;
            fs::create_directories(dir);
            fs::copy_file(tests / "FakeRasterEngine.dll", dir / "MirenRasterSDS.dll");
            if (c.engine) fs::copy_file(tests / c.engine, dir / "MirenRaster.dll");
            module = LoadLibraryW(win::utf8ToUtf16((dir / "MirenRasterSDS.dll").string()).c_str());
            ASSERT_NE(module, nullptr) << c.what;
        }
        EXPECT_EQ(BindRasterEngine(), c.want) << c.what;
        // A failure is tried afresh and fails again; a success is kept.
        EXPECT_EQ(BindRasterEngine(), c.want) << c.what;
        const RasterEngineFunctions& f = RasterEngine();
        if (c.want == 5100) {
            ASSERT_NE(f.freeAllImages, nullptr) << c.what;
            EXPECT_EQ(f.freeAllImages(), 7) << c.what;
            EXPECT_NE(f.dumpDebugInfo, nullptr) << c.what;
        } else {
            EXPECT_EQ(f.rasterNew, nullptr) << c.what;
            EXPECT_EQ(f.dumpDebugInfo, nullptr) << c.what;
        }
        if (module) FreeLibrary(module);
    }
    ForgetRasterEngine();
    fs::remove_all(root);
}
