// What the project settings tests load first, by full path, so that the bare names find them: the catalogue
// tests' text database and the library's resource library from bin, beside the base plug-in and
// PvReoModule.orx that the host of project_host.cpp loaded from bin; a registry file of each test's own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProcAddress.h"
#include "TZDataStore.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace project_test {

namespace fs = std::filesystem;

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Modules {
    HMODULE base = nullptr, module = nullptr, odbc = nullptr, resources = nullptr;
};

inline Modules& modules()
{
    static Modules m;
    return m;
}

inline void setText(int32_t group, int32_t id, const char16_t* text)
{
    GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(modules().odbc, "OdbcDouble_SetText")(group, id, text);
}

// The texts of group 12 the library shows, as the text database gives them.
inline void setBaseTexts()
{
    const struct {
        int32_t id;
        const char16_t* text;
    } texts[] = {{1, u"Metres"}, {2, u"Centimetres"}, {3, u"Millimetres"}, {4, u"Inches"}, {20, u"m"}, {21, u"cm"},
                 {22, u"mm"}, {23, u"in"}, {24, u"m"}, {80, u"CSN"}, {81, u"Eurocode"}, {82, u"DIN"}, {83, u"BS"},
                 {84, u"NEN"}, {100, u"Length:"}, {101, u"Text height:"}, {102, u"Metres, small centimetres"},
                 {103, u"Scale 1:"}, {1000, u"MOBREL"}, {1002, u"Put back the settings?"},
                 {1004, u"An object of an old format."}};
    for (const auto& t : texts) setText(12, t.id, t.text);
    for (int i = 0; i < 21; ++i) setText(12, 2011 + i, win::format(u"Parameter %d", i).c_str());
}

inline void loadModules(bool withResources = true)
{
    Modules& m = modules();
    if (!m.base) m.base = GetModuleHandleW(u"PvReoBase.orx");
    ASSERT_NE(m.base, nullptr) << "the host did not load the base plug-in";
    if (!m.module) m.module = GetModuleHandleW(u"PvReoModule.orx");
    ASSERT_NE(m.module, nullptr) << "the host did not load PvReoModule.orx";
    if (!m.odbc) m.odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_NE(m.odbc, nullptr) << win::moduleLoadError();
    setBaseTexts();
    if (withResources && !m.resources) m.resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBase.tzr");
    if (withResources) {
        ASSERT_NE(m.resources, nullptr) << win::moduleLoadError();
    }
}

// The current drawing's settings in the base plug-in.
inline TZDataStore* baseStore() { return GetProcAs<TZDataStore* (*)()>(modules().base, "GetSettingPtr")(); }
// The drawing's documentation settings, read and stored through the base plug-in's exports.
inline void drawingDocumentation(TZDataDocumentation& record)
{
    GetProcAs<TZDataDocumentation* (*)(TZDataDocumentation*)>(modules().base, "getDocumentationSettings")(&record);
}
inline void setDrawingDocumentation(const TZDataDocumentation& record)
{
    GetProcAs<TZDataDocumentation* (*)(const TZDataDocumentation*)>(modules().base, "setDocumentationSettings")(
        &record);
}
// Model space of the current drawing holds a YlTzEntity (rebar) and a YlRcEntity (concrete) or not; a
// concrete entity is a rebar entity too.
void setEntities(bool rebar, bool concrete);

// A folder and a registry of the test's own, removed afterwards.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("project_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        win::msgBoxClear();
    }
    void TearDown() override
    {
        win::registrySetPath("");
        fs::remove_all(dir);
    }
    std::u16string path(const std::string& name) const { return win::utf8ToUtf16((dir / name).string()); }
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const fs::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path dir;
};

}  // namespace project_test
