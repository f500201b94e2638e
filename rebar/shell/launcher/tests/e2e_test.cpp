// MobrelRC.exe from a private installation: it writes the host profile and starts Orva.exe with the loader,
// which loads what is installed and registers the commands; the host runs the example script, which lists
// them, runs a command whose module is present and one whose module is missing, and saves a drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void setKey(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string* text, uint32_t dword)
{
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    if (name && text)
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()), DWORD((text->size() + 1) * 2));
    else if (name)
        RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4);
    RegCloseKey(k);
}

std::u16string registryText(const std::u16string& key, const char16_t* name)
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return u"<no key>";
    char16_t data[1024] = {};
    DWORD size = sizeof(data) - 2;
    LONG rc = RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? std::u16string(data) : u"<none>";
}

TEST(ShellEndToEnd, LauncherStartsTheHostWithTheLoaderAndTheCommandsRun)
{
    const fs::path bin = ORVA_BIN_DIR;
    const fs::path dir = fs::temp_directory_path() / ("orva-shell-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path install = dir / "install";
    const fs::path work = dir / "work";
    fs::create_directories(install);
    fs::create_directories(work);
    for (const char* f : {"MobrelRC.exe", "MobrelRC.tzr", "PvReoConcrete.orx", "PvReoConcrete.tzr", "PvReoODBC.dll",
                          "RcTranslations.sqlite", "RcTranslations.mdb", "config.ini"})
        fs::copy_file(bin / f, install / f);
    if (fs::exists(bin / "odbcinst.ini")) fs::copy_file(bin / "odbcinst.ini", install / "odbcinst.ini");
    // The base plug-in is installed; the formwork is not.
    for (const char* f : {"PvReoBase.orx", "PvReoModule.orx", "PvReoReg.dll"}) fs::copy_file(bin / f, install / f);

    // The machine: the host's install folder, the 32-bit Access driver, an English host UI and a menu.
    win::registrySetPath((dir / "registry.db").string());
    const std::u16string hostFolder = win::utf8ToUtf16(bin.string());
    setKey(HKEY_LOCAL_MACHINE, u"Software\\Pelvare\\Orva\\2018", u"InstallDir", &hostFolder, 0);
    setKey(HKEY_LOCAL_MACHINE, u"Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)", nullptr, nullptr, 0);
    setKey(HKEY_CURRENT_USER, u"Software\\Pelvare\\Orva\\Settings", u"UILANGID", nullptr, 1033);
    win::registrySetPath("");
    fs::create_directories(dir / "appdata" / "Yldon" / "MOBREL RC" / "Menu");
    std::ofstream(dir / "appdata" / "Yldon" / "MOBREL RC" / "Menu" / "MOBREL-BASIC.cui") << "<cui/>";

    const std::string env = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_HOST_LOG='" +
                            (dir / "host.log").string() + "' ORVA_MSGBOX_LOG='" + (dir / "msgbox.log").string() +
                            "' ORVA_HOST_EXIT_FILE='" + (dir / "exit").string() + "' ORVA_APPDATA='" +
                            (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" + (dir / "common").string() + "' ";
    const std::string script = std::string(ORVA_SOURCE_DIR) + "/examples/rebar-start.scr";
    const std::string command = "cd '" + work.string() + "' && " + env + "'" + (install / "MobrelRC.exe").string() +
                                "' /allowvardaodbc /b '" + script + "' > '" + (dir / "launcher.out").string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(dir / "launcher.out");

    // The launcher closes once the host is idle; the host goes on and reports its exit code.
    for (int i = 0; i < 300 && !fs::exists(dir / "exit"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(dir / "exit")) << readAll(dir / "launcher.out");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string log = readAll(dir / "host.log");
    const std::string boxes = readAll(dir / "msgbox.log");
    EXPECT_EQ(readAll(dir / "exit"), "0\n") << log << readAll(dir / "launcher.out");

    // The loader: the menu, the commands of the table and the fixed ones, the forwarding.
    EXPECT_NE(log.find("Menu 4081: "), std::string::npos) << log;
    EXPECT_NE(log.find("MOBREL-BASIC"), std::string::npos);
    EXPECT_NE(log.find("YLRC_MOBREL YlRcNewElement YlRcNewElement 0"), std::string::npos) << log;
    EXPECT_NE(log.find("YLRC_MOBREL YlRcWebMobrel YlRcWebMobrel 0"), std::string::npos);
    EXPECT_NE(log.find("59 commands"), std::string::npos);
    EXPECT_NE(log.find("YLRC_MOBREL YlRcCopyAll YlRcCopyAll 0"), std::string::npos);
    EXPECT_NE(log.find("YlRcUnitsDlg"), std::string::npos) << log;
    EXPECT_EQ(boxes.find("PvReoBase.orx"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("caption=\"MOBREL Reo\" text=\"I cannot find module \"" + (install / "PvReoFormwork.orx").string() +
                         "\"\""),
              std::string::npos)
        << boxes;
    EXPECT_TRUE(fs::exists(work / "rebar-start.dwg"));

    // The profile the launcher wrote and the host ran in, with the data-folder variables of the loader.
    win::registrySetPath((dir / "registry.db").string());
    const std::u16string profile = u"Software\\Pelvare\\Orva\\Profiles\\MOBREL RC (English-US)";
    EXPECT_EQ(registryText(profile, u"Version"), u"2016.0.1.0");
    EXPECT_EQ(registryText(profile + u"\\Config", u"BASEFILE"), u"MOBREL.dwt");
    const std::u16string help = registryText(profile + u"\\General", u"TZRCHLP");
    EXPECT_EQ(help.substr(help.size() >= 7 ? help.size() - 7 : 0), u"cs\\Help") << win::utf16ToUtf8(help);
    win::registrySetPath("");
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(ShellEndToEnd, LauncherWithoutItsResourcesOrConfigurationEndsWithAMessage)
{
    const fs::path bin = ORVA_BIN_DIR;
    struct Case {
        const char* missing;
        const char* message;
    } cases[] = {
        {"MobrelRC.tzr", "Unable to load resource library '"},
        {"config.ini", "Unable to load '"},
    };
    for (const auto& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("orva-shell-e2e-missing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"MobrelRC.exe", "MobrelRC.tzr", "PvReoODBC.dll", "RcTranslations.sqlite", "config.ini"})
            if (std::string(f) != c.missing) fs::copy_file(bin / f, dir / f);
        const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_MSGBOX_LOG='" +
                                    (dir / "msgbox.log").string() + "' '" + (dir / "MobrelRC.exe").string() +
                                    "' > /dev/null 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 255) << c.missing;
        const std::string boxes = readAll(dir / "msgbox.log");
        EXPECT_NE(boxes.find(c.message), std::string::npos) << boxes;
        EXPECT_NE(boxes.find("type=0x00001010"), std::string::npos) << boxes;  // system modal, error icon
        fs::remove_all(dir);
    }
}

}  // namespace

namespace {

// Headless, the error dialog of a failed text database test is gone at once: the UI log shows it with its
// text, and the run's output says why the host was not started.
TEST(ShellEndToEnd, LauncherWhoseTextDatabaseFailsSaysWhyNothingStarted)
{
    const fs::path bin = ORVA_BIN_DIR;
    const fs::path dir = fs::temp_directory_path() / ("orva-shell-e2e-nodb-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The text database library is missing.
    for (const char* f : {"MobrelRC.exe", "MobrelRC.tzr", "config.ini"}) fs::copy_file(bin / f, dir / f);
    const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' ORVA_UI_LOG='" + (dir / "ui.log").string() + "' ORVA_HOST_EXIT_FILE='" +
                                (dir / "exit").string() + "' './MobrelRC.exe' > '" + (dir / "out").string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = readAll(dir / "ui.log");
    const std::string out = readAll(dir / "out");
    EXPECT_NE(log.find("ui: dialog MobrelRC.tzr 103 "), std::string::npos) << log;
    EXPECT_NE(log.find("\"The texts of MOBREL RC cannot be read: the text database or its library is missing"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("button 1000 \"Download the database driver\""), std::string::npos) << log;
    EXPECT_NE(log.find("ui: dialog MobrelRC.tzr 103 ended: IDCANCEL (cancelled: no actions left)"), std::string::npos)
        << log;
    EXPECT_NE(out.find("MobrelRC.exe: the host was not started: the text database test failed (test 2, message 5)"),
              std::string::npos)
        << out;
    // What went to the terminal is what the log holds.
    EXPECT_NE(out.find("ui: dialog MobrelRC.tzr 103 "), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "exit"));
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
