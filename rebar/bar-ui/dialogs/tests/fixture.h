// The dialogs in the test's own process: the library's resources loaded by full path from bin, the
// catalogue tests' base plug-in (millimetres, two decimals) and text database, a registry file of the
// suite's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BarApp.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace dialog_tests {

namespace fs = std::filesystem;

// The path goes in as UTF-8 and the result is null when the load fails, so callers assert on it.
// Nothing frees the handle.
inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The directory and the module handle are static, set up once and shared by the tests of a suite;
// SetUp clears what a single test leaves behind.
class DialogFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's registry.
        dir = fs::temp_directory_path() / ("bar_ui_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Set ahead of the loads, so that what the later steps store lands in the directory
        // TearDownTestSuite removes.
        win::registrySetPath((dir / "registry.db").string());
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.tzr"), nullptr);
        ASSERT_TRUE(BarApp().ensureResources());
    }
    static void TearDownTestSuite()
    {
        // With an error code the removal does not throw, so a file still held open cannot fail the
        // suite.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        ui::transcript::clear();
    }
    static void setText(int32_t id, const char16_t* text)
    {
        // The export is found by name at each call and cast to this signature, so the two must
        // agree. Every text is set under 13.
        GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, id, text);
    }
    // A failed ASSERT returns from this helper alone: the test is marked failed, but its next
    // statement still runs.
    static void script(const char16_t* actions) { ASSERT_TRUE(ui::script::load(actions)); }
    // The UI log's lines that hold `needle`.
    static std::vector<std::string> shownWith(const std::string& needle)
    {
        std::vector<std::string> found;
        for (const std::string& line : ui::transcript::lines())
            if (line.find(needle) != std::string::npos) found.push_back(line);
        return found;
    }
    static bool shown(const std::string& needle) { return !shownWith(needle).empty(); }
    static inline fs::path dir;
    static inline HMODULE odbc = nullptr;
};

// The raw bytes of a binary value under the library's section, as hex; empty when missing.
inline std::string storedHex(const char16_t* key, const char16_t* name, uint32_t size = 8)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    if (!reg.openTzKey(kBarAppName, key)) return {};
    std::vector<uint8_t> bytes(size);
    // The result is kept so that the key is closed on the failing path too.
    const bool read = reg.GetTzBin(name, bytes.data(), size);
    reg.CloseTzKey();
    if (!read) return {};
    std::string hex;
    // Two digits per byte with leading zeros: bytes 0a ff give "0aff", and the default size gives
    // 16 characters.
    for (uint8_t b : bytes) hex += win::formatNarrow("%02x", b);
    return hex;
}

inline int64_t storedDword(const char16_t* key, const char16_t* name)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    if (!reg.openTzKey(kBarAppName, key)) return -1;
    uint32_t value = 0;
    const bool read = reg.GetTzDword(name, &value);
    reg.CloseTzKey();
    // The wider type keeps a stored 0xFFFFFFFF, returned as 4294967295, apart from the -1 of a
    // missing value.
    return read ? int64_t(value) : -1;
}

inline void storeDword(const char16_t* key, const char16_t* name, uint32_t value)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(kBarAppName, key));
    reg.SetTzDword(name, &value);
    reg.CloseTzKey();
}

inline void dropKey(const char16_t* key)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    reg.deleteTzKey(kBarAppName, key);
}

}  // namespace dialog_tests
