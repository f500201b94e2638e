// config.ini fixtures: the required keys with either host, and the registry an outside host needs.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "config/ini_config.h"
#include "config_fixture.h"

// Writes config.ini from a map of keys and loads an ini_config from it. SetUp fills the map for
// the own platform; a test edits it, or calls useOutsideHost() to repoint both host paths and
// register that host, and then calls load(). Order matters, because edits reach the file at the
// next write().
constexpr bool kPluginVariant = INI_CONFIG_TEST_PLUGIN != 0;

inline constexpr char kOwnHostKey[] = "Software\\Pelvare\\Orva\\2018";
inline constexpr char kOutsideHostKey[] = "Software\\Autodesk\\AutoCAD\\R22.0\\ACAD-1001:409";

class ConfigTest : public ConfigWorld {
protected:
    // The required keys; tests add, change or drop (nullopt) keys before write().
    void SetUp() override
    {
        ConfigWorld::SetUp();
        settings = {
            {"AcadRegPath", kOwnHostKey},        {"AcadRegPathUser", kOwnHostKey},
            {"MobrelRegPath", "Software\\Yldon\\Mobrel"}, {"Install", "AB"},
            {"MobrelDatPath", "Yldon\\Mobrel RC\\"},
        };
    }

    void useOutsideHost(const std::string& hostKey = kOutsideHostKey, const char16_t* product = u"AutoCAD 2018")
    {
        settings["AcadRegPath"] = hostKey;
        settings["AcadRegPathUser"] = hostKey;
        std::u16string key = win::utf8ToUtf16(hostKey);
        setRegText(HKEY_LOCAL_MACHINE, key.c_str(), u"AcadLocation", u"C:\\Program Files\\AutoCAD");
        // A null product leaves ProductName unwritten, though a value stored earlier under the
        // same key would remain.
        if (product) setRegText(HKEY_LOCAL_MACHINE, key.c_str(), u"ProductName", product);
    }

    void write(const std::string& extra = {})
    {
        std::string text = "[SETTINGS]\r\n";
        for (auto& [k, v] : settings)
            if (v) text += k + "=" + *v + "\r\n";
        writeFile("config.ini", text + extra);
    }

    ini_config load()
    {
        // load() passes the member extra along, while a bare write() leaves the extra sections
        // out.
        write(extra);
        return ini_config(iniFolder());
    }

    std::map<std::string, std::optional<std::string>> settings;
    std::string extra;
};
