// What the UI kit's tests share: the stand-in modules under their real names (loaded by full path, so a
// bare-name load finds them), the text service over a test database, message boxes and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PvReoODBC.h"
#include "ProcAddress.h"
#include "TZDataConcrete.h"
#include "translation_db.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace kit {

namespace fs = std::filesystem;

inline std::u16string modPath(const std::string& relative)
{
    return win::utf8ToUtf16(std::string(UIKIT_TEST_MODS) + "/" + relative);
}

// The folder of this test program's run, removed at exit.
inline const fs::path& tempDir()
{
    struct Dir {
        fs::path path;
        Dir()
        {
            path = fs::temp_directory_path() / ("uikit-kit-" + std::to_string(::getpid()));
            fs::create_directories(path);
        }
        ~Dir()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path;
}

// The base plug-in stand-in, loaded once for the whole run (the module cache keeps it).
inline HMODULE base()
{
    static HMODULE module = LoadLibraryW(modPath("base/PvReoBase.orx").c_str());
    return module;
}

template <class Fn>
Fn baseFn(const char* name)
{
    return GetProcAs<Fn>(base(), name);
}

inline TZDataConcrete& concrete() { return *baseFn<TZDataConcrete* (*)()>("BaseKit_Concrete")(); }
inline std::u16string baseLog() { return baseFn<const char16_t* (*)()>("BaseKit_Log")(); }

// The texts of the tests' translation database: group 13 messages and the windows the translation
// tests build. UI language EN; PL (no texts) serves as assist language.
inline const std::vector<textdb::Row>& rows()
{
    using R = textdb::Row;
    static const std::vector<R> r = [] {
        std::vector<R> v = {
            {"Strings", "CONCRETE", 0, 5000, {"MOBREL RC", "", "MOBREL RC", {}}},
            {"Strings", "CONCRETE", 0, 5102, {"%s was not found.", "", "%s was not found.", {}}},
            {"Strings", "CONCRETE", 0, 5120, {"", "", "Enter a number greater than zero.", {}}},
            {"Strings", "CONCRETE", 0, 5742, {"", "", "No steel grades.", {}}},
            {"Strings", "CONCRETE", 0, 5743, {"", "", "No diameters.", {}}},
            {"Strings", "CONCRETE", 0, 5151, {"%s is not set.", "", "The environment variable %s is not set.", {}}},
            {"Strings", "CONCRETE", 0, 6041, {"Distance", "", "Distance:", {}}},
            {"Strings", "CONCRETE", 0, 7001, {"", "", "%d of %s at %x is 100%% %s", {}}},
            {"Strings", "CONCRETE", 200, 200, {"Dialog", "", "", {}}},
            {"Strings", "CONCRETE", 200, 1000, {"Name", "", "Name EN", {}}},
            {"Strings", "CONCRETE", 200, 1002, {"Empty", "", "", {}}},
            {"Strings", "CONCRETE", 200, 1005, {"Wrong", "", "Wrong", {}}},
            {"Strings", "CONCRETE", 0, 1005, {"Wrong", "", "Wrong", {}}},
            {"Strings", "CONCRETE", 200, 1001, {"Wrong", "", "Wrong", {}}},
            {"Strings", "CONCRETE", 1004, 1001, {"Edit", "", "Edit EN", {}}},
            {"Strings", "CONCRETE", 500, 65536, {"", "", "A EN", {}}},
            {"Strings", "CONCRETE", 500, 131072, {"", "", "A1 EN", {}}},
            {"Strings", "CONCRETE", 500, 196608, {"", "", "Separator EN", {}}},
            {"Strings", "CONCRETE", 500, 262144, {"", "", "B EN", {}}},
            {"Strings", "CONCRETE", 500, 100, {"", "", "Command EN", {}}},
            {"Strings", "CONCRETE", 500, 101, {"", "", "Deep EN", {}}},
            {"Strings", "CONCRETE", 500, 102, {"", "", "Under separator EN", {}}},
            {"Strings", "WINCONTROLS", 0, 1, {"OK", "", "OK EN", {}}},
            {"Strings", "WINCONTROLS", 0, 2, {"Cancel", "", "Cancel EN", {}}},
            {"Strings", "CONCRETE", 300, 300, {"", "", "First EN", {}}},
            {"Strings", "CONCRETE", 300, 1000, {"", "", "First label EN", {}}},
            {"Strings", "CONCRETE", 301, 1000, {"", "", "Second label EN", {}}},
            {"Strings", "LAYERKEYS", 700, 1000, {"", "", "Keys label EN", {}}},
            {"Strings", "CONCRETE", 700, 1000, {"", "", "Concrete label EN", {}}},
        };
        // Ten menu levels and one more: commands 1001..1011 and pop-ups 65536 * 1..11 of menu 600.
        for (int level = 1; level <= 11; ++level) {
            v.push_back({"Strings", "CONCRETE", 600, 1000 + level, {"", "", "L" + std::to_string(level), {}}});
            v.push_back({"Strings", "CONCRETE", 600, 65536LL * level, {"", "", "P" + std::to_string(level), {}}});
        }
        return v;
    }();
    return r;
}

inline HMODULE odbc()
{
    static HMODULE module = LoadLibraryW(u"PvReoODBC.dll");
    return module;
}

// A fresh text store over the test database (UI language EN), with or without an assist language.
inline void initTexts(int32_t assistLanguage = -1)
{
    static const bool written = [] {
        textdb::makeDb(tempDir() / "RcTranslations.sqlite", {{127, "DEV"}, {1029, "CZ"}, {1033, "EN"}, {1045, "PL"}},
                       {"DEV", "CZ", "EN", "PL"}, rows());
        return true;
    }();
    (void)written;
    ASSERT_NE(odbc(), nullptr) << win::moduleLoadError();
    GetProcAs<decltype(&tzODBCExit)>(odbc(), "tzODBCExit")();
    const std::u16string folder = win::utf8ToUtf16(tempDir().string()) + u"/";
    ASSERT_EQ(GetProcAs<decltype(&tzODBCInitW)>(odbc(), "tzODBCInitW")(folder.c_str(), 1, 1033, nullptr, assistLanguage), 1);
}

inline std::vector<win::MsgBoxRecord> boxes() { return win::msgBoxLog(); }

}  // namespace kit
