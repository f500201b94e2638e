// The registry library in a folder of the test's own and the base plug-in stand-in's units (metres to
// millimetres), for the page records' trips through the registry: each test starts on an empty key.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

// A value of an image at a byte offset.
template <typename T>
T at(const uint8_t* image, size_t offset)
{
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

class RecordRegistry : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::filesystem::temp_directory_path() / ("page_record_" + std::to_string(::getpid()));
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
    void openEmptyKey(const char16_t* key)
    {
        ASSERT_TRUE(reg.module);
        reg.deleteTzKey(u"PvReoBar", key);
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", key));
    }
    void TearDown() override { reg.CloseTzKey(); }

    static inline std::filesystem::path dir;
    TzRegistry reg{0, u"PvReoReg.dll"};
    UnitsAndInputs units;
};
