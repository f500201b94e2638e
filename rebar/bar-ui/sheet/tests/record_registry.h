// The page records' registry tests: a registry of their own in a temporary folder, the registry library and
// the base plug-in stand-in (display units: millimetres). Each test starts with the page's key emptied and
// open.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

class RecordRegistry : public ::testing::Test {
protected:
    explicit RecordRegistry(const char16_t* pageKey) : key(pageKey) {}

    static void SetUpTestSuite()
    {
        dir = std::filesystem::temp_directory_path() / ("page_records_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx").c_str()),
                  nullptr)
            << win::moduleLoadError();
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoReg.dll").c_str()), nullptr);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void SetUp() override
    {
        ASSERT_TRUE(reg.module);
        reg.deleteTzKey(u"PvReoBar", key);
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", key));
    }
    void TearDown() override { reg.CloseTzKey(); }

    static inline std::filesystem::path dir;
    const char16_t* key;
    TzRegistry reg{0, u"PvReoReg.dll"};
    UnitsAndInputs units;
};
