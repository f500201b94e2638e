// What the project settings tests load first, by full path, so that the bare names find them: the text
// database PvReoODBC.dll over a translation database of the process's own, and the library's resource
// library, from bin, beside the base plug-in and PvReoModule.orx that the host of project_host.cpp loaded
// from bin; a registry file of each test's own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "TZDataStore.h"
#include "translation_db.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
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

// The texts of group 12 (the base texts) the library shows, written as the translation database of a
// folder of the process's own (the columns the reader asks for: DEV, CZ and English), which the text
// database then reads; the folder goes when the process ends.
inline void setBaseTexts(HMODULE odbc)
{
    struct Folder {
        Folder() : path(fs::temp_directory_path() / ("project_texts_" + std::to_string(::getpid()))) {}
        ~Folder() { fs::remove_all(path); }
        fs::path path;
    };
    static Folder folder;
    std::vector<textdb::Row> rows;
    const auto add = [&rows](int32_t id, const std::u16string& text) {
        const std::string utf8 = win::utf16ToUtf8(text);
        rows.push_back({"Strings", "BASE", 0, id, {utf8, utf8, utf8}});
    };
    const struct {
        int32_t id;
        const char16_t* text;
    } texts[] = {{1, u"Metres"}, {2, u"Centimetres"}, {3, u"Millimetres"}, {4, u"Inches"}, {20, u"m"}, {21, u"cm"},
                 {22, u"mm"}, {23, u"in"}, {24, u"m"}, {80, u"CSN"}, {81, u"Eurocode"}, {82, u"DIN"}, {83, u"BS"},
                 {84, u"NEN"}, {100, u"Length:"}, {101, u"Text height:"}, {102, u"Metres, small centimetres"},
                 {103, u"Scale 1:"}, {1000, u"MOBREL"}, {1002, u"Put back the settings?"},
                 {1004, u"An object of an old format."}};
    for (const auto& t : texts) add(t.id, t.text);
    for (int i = 0; i < 21; ++i) add(2011 + i, win::format(u"Parameter %d", i));
    fs::create_directories(folder.path);
    textdb::makeDb(folder.path / "RcTranslations.sqlite", {{127, "DEV"}, {1029, "CZ"}, {1033, "EN"}},
                   {"DEV", "CZ", "EN"}, rows);
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(odbc, "tzODBCInitW");
    ASSERT_NE(init, nullptr);
    const std::u16string windowsFolder = win::windowsPath(folder.path.string()) + u"\\";
    ASSERT_EQ(init(windowsFolder.c_str(), 1, 1033, nullptr, -1), 1);
}

inline void loadModules(bool withResources = true)
{
    Modules& m = modules();
    if (!m.base) m.base = GetModuleHandleW(u"PvReoBase.orx");
    ASSERT_NE(m.base, nullptr) << "the host did not load the base plug-in";
    if (!m.module) m.module = GetModuleHandleW(u"PvReoModule.orx");
    ASSERT_NE(m.module, nullptr) << "the host did not load PvReoModule.orx";
    if (!m.odbc) {
        m.odbc = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll");
        ASSERT_NE(m.odbc, nullptr) << win::moduleLoadError();
        setBaseTexts(m.odbc);
    }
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
