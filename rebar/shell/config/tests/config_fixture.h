// A private world per test: registry file, drive root, special folders and a folder for INI files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "config/ini_store.h"
#include "win/registry.h"
#include "win/text.h"

// Gives each test a registry, drive root and INI folder of its own under a fresh temporary folder.
// SetUp saves the environment variables before it points them into that folder or at fixed Windows
// paths; TearDown puts them back, detaches the registry file and removes the tree. A derived
// fixture must run this SetUp before it writes files or registry values, since the helpers rely on
// root and the registry path.
class ConfigWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/ini-config-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "drives");
        std::filesystem::create_directories(root / "ini");
        OrvaRegistrySetPath((root / "registry.db").c_str());
        for (const char* name : kVariables) {
            const char* old = std::getenv(name);
            // nullopt records a variable that was unset, so TearDown can unset it again instead of
            // leaving an empty one.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv("ORVA_DRIVES_ROOT", (root / "drives").c_str(), 1);
        setenv("ORVA_APPDATA", "C:\\Users\\u\\AppData\\Roaming\\", 1);
        setenv("ORVA_COMMON_APPDATA", "C:\\ProgramData", 1);
        setenv("ORVA_PROGRAM_FILES_COMMON", (root / "common").c_str(), 1);
        setenv("ORVA_PROGRAM_FILES_COMMON_X86", (root / "common86").c_str(), 1);
    }

    void TearDown() override
    {
        for (auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        OrvaRegistrySetPath(nullptr);
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(root, ec);
    }

    // The folder for INI files in the form the system builds (a Linux path, which the file layer keeps).
    std::u16string iniFolder() const { return win::utf8ToUtf16((root / "ini").string()); }
    std::u16string iniFile(const char* name = "test.ini") const { return iniFolder() + u"/" + win::utf8ToUtf16(name); }

    void writeFile(const std::string& name, const std::string& text)
    {
        std::ofstream out(root / "ini" / name, std::ios::binary);
        out << text;
    }

    std::string readFile(const std::string& name)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(root / "ini" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void setRegText(HKEY rootKey, const char16_t* key, const char16_t* name, const char16_t* value)
    {
        reg_store store;
        // A failed assertion returns from this helper alone; the calling test runs on.
        ASSERT_TRUE(store.open(rootKey, key, true, 0));
        ASSERT_TRUE(store.set_string(name, value));
    }

    static void setRegDword(HKEY rootKey, const char16_t* key, const char16_t* name, int32_t value)
    {
        reg_store store;
        ASSERT_TRUE(store.open(rootKey, key, true, 0));
        store.set_text_mode(false);
        ASSERT_TRUE(store.set_int(name, value));
    }

    std::filesystem::path root;

private:
    // PATH is saved and restored too, although SetUp leaves it alone, so a test may change it.
    static constexpr const char* kVariables[] = {"ORVA_DRIVES_ROOT", "ORVA_APPDATA", "ORVA_COMMON_APPDATA",
                                                 "ORVA_PROGRAM_FILES_COMMON", "ORVA_PROGRAM_FILES_COMMON_X86",
                                                 "PATH"};
    std::map<std::string, std::optional<std::string>> saved;
};

// Frees what a store handed out.
struct Released {
    void* block = nullptr;
    ~Released() { ini_store::release(block); }
};
