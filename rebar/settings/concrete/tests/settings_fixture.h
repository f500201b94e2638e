// What the settings dialog tests load first, by full path, so that the bare names find them: the folder's
// base plug-in (with SETTINGS_MODS; else the base plug-in of bin that the program's host loaded), the
// catalogue tests' text database (with the exception's texts of group 12) and the library's resource
// library from bin.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

namespace settings_test {

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Modules {
    HMODULE base = nullptr, odbc = nullptr, resources = nullptr;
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

inline void loadModules()
{
    Modules& m = modules();
#ifdef SETTINGS_MODS
    if (!m.base) m.base = loadBy(std::string(SETTINGS_MODS) + "/base/PvReoBase.orx");
    ASSERT_NE(m.base, nullptr) << win::moduleLoadError();
#else
    // The base plug-in of bin, loaded by the host the program starts (base_host.h).
    if (!m.base) m.base = GetModuleHandleW(u"PvReoBase.orx");
    ASSERT_NE(m.base, nullptr) << "the host did not load the base plug-in";
#endif
    if (!m.odbc) m.odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_NE(m.odbc, nullptr) << win::moduleLoadError();
    setText(12, 1000, u"MOBREL Exception");
    setText(12, 1001, u"An unexpected error occurred.");
    setText(13, 5301, u"Diameter");
    setText(13, 5302, u"Length");
    if (!m.resources) m.resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoConcrete.tzr");
    ASSERT_NE(m.resources, nullptr) << win::moduleLoadError();
}

#ifdef SETTINGS_MODS
// The base plug-in's units: drawing units per metre and the decimals of lengths.
inline void setUnits(double unitsPerMetre, int32_t drawPrecision)
{
    GetProcAs<void (*)(double, int32_t)>(modules().base, "SettingsBase_SetUnits")(unitsPerMetre, drawPrecision);
}
// The answers of the drawing's next distance picks.
inline void setAnswers(std::initializer_list<double> answers)
{
    GetProcAs<void (*)(const double*, int32_t)>(modules().base, "SettingsBase_SetAnswers")(
        answers.begin(), static_cast<int32_t>(answers.size()));
}
// The drawing's text styles, joined by '|' (empty: none), and the text style dialog's answer ("" cancels).
inline void setTextStyles(const char16_t* joined)
{
    GetProcAs<void (*)(const char16_t*)>(modules().base, "SettingsBase_SetTextStyles")(joined);
}
inline void setStyleAnswer(const char16_t* name)
{
    GetProcAs<void (*)(const char16_t*)>(modules().base, "SettingsBase_SetStyleAnswer")(name);
}
// The drawing's line types, joined by '|' (empty: none), and the line type dialog's answer ("" cancels).
inline void setLineTypes(const char16_t* joined)
{
    GetProcAs<void (*)(const char16_t*)>(modules().base, "SettingsBase_SetLineTypes")(joined);
}
inline void setLineTypeAnswer(const char16_t* name)
{
    GetProcAs<void (*)(const char16_t*)>(modules().base, "SettingsBase_SetLineTypeAnswer")(name);
}
// The drawing's concrete settings as the base plug-in keeps them.
inline TZDataConcrete& currentSettings()
{
    return *GetProcAs<TZDataConcrete* (*)()>(modules().base, "SettingsBase_Concrete")();
}
inline std::u16string pickLog() { return GetProcAs<const char16_t* (*)()>(modules().base, "SettingsBase_Log")(); }
#else
// The current drawing's units: drawing units per metre and the decimals of lengths.
inline void setUnits(double unitsPerMetre, int32_t drawPrecision)
{
    TZDataStore* store = GetProcAs<TZDataStore* (*)()>(modules().base, "GetSettingPtr")();
    ASSERT_NE(store, nullptr);
    store->common.Units = unitsPerMetre;
    store->common.DrawPrecision = drawPrecision;
}
// The current drawing's concrete settings as the base plug-in keeps them.
inline TZDataConcrete& currentSettings()
{
    return GetProcAs<TZDataStore* (*)()>(modules().base, "GetSettingPtr")()->concrete;
}
#endif

// A test whose TZRCBIN and TZRCDAT name one fresh folder of its own, where it writes and reads the tables.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("settings_data_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir.string()));
    }
    void TearDown() override
    {
        win::setEnv(u"TZRCBIN", std::nullopt);
        win::setEnv(u"TZRCDAT", std::nullopt);
        std::filesystem::remove_all(dir);
    }
    void writeText(const char* name, const std::string& text) const
    {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The doubles' bytes as a table file holds them, the last `cut` bytes left off.
    void writeDoubles(const char* name, const std::vector<double>& values, size_t cut = 0) const
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(values.data()),
                   static_cast<std::streamsize>(values.size() * sizeof(double) - cut));
    }
    std::vector<double> readDoubles(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<double> values(bytes.size() / sizeof(double));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
        return values;
    }
    std::filesystem::path dir;
};

#if defined(PICTURE_DIR) && defined(DESC_DIALOG_TEST_MODS)
// A dialog test over the library's resource library and the description dialog tests' layer manager (the
// pictures take their colours from it), driven by the scripted user, its pictures in PICTURE_DIR.
class ScriptedDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
        ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        std::filesystem::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    static void script(const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    }
    // The actions on an open window; each must be possible.
    static void run(HWND window, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
        EXPECT_EQ(ui::script::errorCount(), 0u);
    }
    static bool enabled(HWND d, int id) { return ::IsWindowEnabled(::GetDlgItem(d, id)) != FALSE; }
    static bool checked(HWND d, int id) { return ::IsDlgButtonChecked(d, id) == BST_CHECKED; }

    HINSTANCE previous = nullptr;
};

// A dialog test whose TZRCBIN (the delivered mask lists) and TZRCUDAT (the user's copies) name fresh
// folders of its own.
class MaskFolderDialogTest : public ScriptedDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("mask_lists_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "user");
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
        win::setEnv(u"TZRCUDAT", win::utf8ToUtf16((dir / "user").string()));
    }
    void TearDown() override
    {
        win::setEnv(u"TZRCBIN", std::nullopt);
        win::setEnv(u"TZRCUDAT", std::nullopt);
        std::filesystem::remove_all(dir);
        ScriptedDialogTest::TearDown();
    }
    void writeList(const char* name, const std::string& lines) const
    {
        std::ofstream(dir / name, std::ios::binary) << lines;
    }

    std::filesystem::path dir;
};
#endif

// A record's bytes as it files them: equal bytes, equal records.
inline std::string RecordBytes(const TZData& record)
{
    TZMemFiler filer;
    EXPECT_TRUE(record.save(filer));
    return std::string(reinterpret_cast<const char*>(filer.getBuffer()), static_cast<size_t>(filer.getSize()));
}

}  // namespace settings_test
