// A private registry per test and readers of what the library wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OvLanguageTools.h"
#include "win/env.h"
#include "win/registry.h"
#include "win/text.h"

// Gives each test its own registry file in a fresh temporary folder and takes both away again
// afterwards. The static helpers call the registry functions directly, so a test can check the
// library's work without relying on the library's own reads.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/profiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        win::registrySetPath(dir_ + "/registry.db");
        // regedit.exe, started by the editor, works on the same registry.
        SetEnvironmentVariableW(u"ORVA_REGISTRY", win::utf8ToUtf16(dir_ + "/registry.db").c_str());
        // Set afresh for every test, so that none depends on the variable or the language an
        // earlier one left.
        SetEnvironmentVariableW(u"ORVAUSEDFORMNC", nullptr);
        OvLanguageTools::SetAppLangId(1033);
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(u"ORVAUSEDFORMNC", nullptr);
        SetEnvironmentVariableW(u"ORVA_REGISTRY", nullptr);
        // The registry is turned away from the file before its folder is removed.
        win::registrySetPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Failures come back as marker texts, so a missing key, a missing value and an empty text can
    // be told apart in a comparison.
    static std::u16string text(HKEY root, const std::u16string& path, const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<no key>";
        char16_t buffer[1024] = {};
        // The last character is left out of the size and stays zero, which ends even data stored
        // without a terminator. That leaves room for 1023 characters.
        DWORD bytes = sizeof(buffer) - sizeof(char16_t);
        DWORD type = 0;
        const LONG r = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? std::u16string(buffer) : u"<no value>";
    }
    // Returns `missing` for an absent key or value, and for data of more than four bytes.
    static uint32_t number(HKEY root, const std::u16string& path, const char16_t* name, uint32_t missing = 0xDEAD)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return missing;
        uint32_t value = 0;
        DWORD bytes = sizeof(value);
        const LONG r = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? value : missing;
    }
    static void setText(HKEY root, const std::u16string& path, const char16_t* name, const std::u16string& value,
                        bool terminated = true)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Unterminated text is one character shorter: "7" takes 4 bytes with its terminator and 2
        // without.
        const DWORD bytes = static_cast<DWORD>((value.size() + (terminated ? 1 : 0)) * sizeof(char16_t));
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void setNumber(HKEY root, const std::u16string& path, const char16_t* name, uint32_t value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static bool exists(const std::u16string& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    std::string dir_;
};

inline const std::u16string kProfiles = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles";
inline const std::u16string kSettings = u"Software\\Pelvare\\Vardaplan\\2018\\Settings";
