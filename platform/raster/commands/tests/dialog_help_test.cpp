// The help of the raster dialogs: where the host's help file is looked for (registry, profile, the
// module's own folder), the topic shown through the HTML help library, and the raster help file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DialogHelp.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Machine settings are written below this key's "\2018" subkey, and the user's profiles below its
// "\Profiles" subkey.
const std::u16string kRoot = u"Software\\Pelvare\\Vardaplan\\2018";

std::string utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }

// A null name writes the key's default value, which is how the current profile's name is stored. A
// failed ASSERT here only leaves this helper, so the calling test still runs on.
void setString(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& value,
               bool terminated = true)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), ERROR_SUCCESS);
    // The size is in bytes, not characters: "Site" takes (4 + 1) * 2 = 10 bytes with its
    // terminator and 8 without.
    const DWORD bytes = DWORD((value.size() + (terminated ? 1 : 0)) * sizeof(char16_t));
    ASSERT_EQ(RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes), ERROR_SUCCESS);
    RegCloseKey(opened);
}

// Gives each test an empty folder named after the process and a registry file inside it, so that
// neither real settings nor another test's help path can decide a result.
class DialogHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("raster-help-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        win::registrySetPath((dir_ / "registry.db").string());
        // A help path once found is kept between requests, so it has to be dropped before the new
        // registry can count.
        ForgetHelpFile();
        win::msgBoxClear();
    }

public:
    // Public because the case tables' lambdas reach it through a plain DialogHelp reference, which
    // protected access would refuse from the derived test classes.
    std::u16string in(const std::string& relative) const { return win::utf8ToUtf16((dir_ / relative).string()); }

protected:
    void TearDown() override
    {
        ForgetHelpFile();
        // The registry is pointed away from its file before the folder holding that file is
        // removed.
        win::registrySetPath(std::string());
        fs::remove_all(dir_);
    }
    // A file at a path as the system writes it: '\' separates folders too.
    fs::path onDisk(std::string relative) const
    {
        // Here '\' is an ordinary character in a file name, so "inst\Help\orva.chm" would be one
        // file instead of a file two folders down.
        for (char& c : relative)
            if (c == '\\') c = '/';
        return dir_ / relative;
    }
    void touch(const std::string& relative) const
    {
        // An ofstream creates no folders, and a failed open would pass silently.
        fs::create_directories(onDisk(relative).parent_path());
        std::ofstream(onDisk(relative)) << "help";
    }
    fs::path dir_;
};

TEST_F(DialogHelp, TheHelpFileComesFromTheInstallFolderOrTheProfile)
{
    struct Case {
        const char* what;
        void (*registry)(const DialogHelp&);
        std::string expected;  // below the test folder; the folder and the file's name joined by one '\'
    } cases[] = {
        {"the install folder and the host's help folder in it",
         [](const DialogHelp& t) { setString(HKEY_LOCAL_MACHINE, kRoot + u"\\2018", u"InstallDir", t.in("inst/")); },
         "inst/Help\\orva.chm"},
        {"the install folder without its trailing separator",
         [](const DialogHelp& t) { setString(HKEY_LOCAL_MACHINE, kRoot + u"\\2018", u"InstallDir", t.in("inst")); },
         "inst\\Help\\orva.chm"},
        {"the profile's help folder, unchanged: no backslash is lost before the name",
         [](const DialogHelp& t) {
             // InstallDir is set as well, to show that the profile's folder wins over it.
             setString(HKEY_LOCAL_MACHINE, kRoot + u"\\2018", u"InstallDir", t.in("inst/"));
             setString(HKEY_CURRENT_USER, kRoot + u"\\Profiles", nullptr, u"Site");
             setString(HKEY_CURRENT_USER, kRoot + u"\\Profiles\\Site\\Config", u"Help", t.in("helpdir"));
         },
         "helpdir\\orva.chm"},
        {"an empty profile name is the profile Default",
         [](const DialogHelp& t) {
             setString(HKEY_CURRENT_USER, kRoot + u"\\Profiles", nullptr, u"");
             setString(HKEY_CURRENT_USER, kRoot + u"\\Profiles\\Default\\Config", u"Help", t.in("default/"));
         },
         "default/orva.chm"},
    };
    for (const Case& c : cases) {
        // Each case gets its own registry file, registry-0.db onwards, so no value from an earlier
        // case remains.
        win::registrySetPath((dir_ / (std::string("registry-") + std::to_string(&c - cases) + ".db")).string());
        c.registry(*this);
        fs::create_directories(dir_ / "inst" / "Help");
        ForgetHelpFile();
        const bool found = findHelpFile();
        // The paths are compared as text, so the mix of '/' and '\' must match exactly: "inst/"
        // gets no second separator, "inst" gets a '\'.
        EXPECT_EQ(utf8(HelpFilePath()), (dir_ / c.expected).string()) << c.what;
        // Not there: the host's message with the path, once per request.
        EXPECT_FALSE(found) << c.what;
        // ASSERT, because the next check reads entry 0 of the log.
        ASSERT_EQ(win::msgBoxLog().size(), 1u) << c.what;
        EXPECT_EQ(utf8(win::msgBoxLog()[0].text), "The help file " + (dir_ / c.expected).string() + " cannot be found.")
            << c.what;
        win::msgBoxClear();
        // There: found, without a message, and kept.
        touch(c.expected);
        // ForgetHelpFile isn't called in between: a failed search must not stop a later one from
        // finding the file.
        EXPECT_TRUE(findHelpFile()) << c.what;
        EXPECT_TRUE(win::msgBoxLog().empty()) << c.what;
        // The first two cases name the same file on disk. Left there, it would be found at the
        // second case's first request, which expects a miss.
        fs::remove(onDisk(c.expected));
    }
}

TEST_F(DialogHelp, WithoutInstallDirTheModuleFolderLeadsToTheSourceTree)
{
    // The module in a build's Source\bin folder; InstallDir stored without its terminator counts as missing.
    setString(HKEY_LOCAL_MACHINE, kRoot + u"\\2018", u"InstallDir", in("inst/"), false);
    const fs::path bin = dir_ / "build" / "Source" / "bin";
    fs::create_directories(bin);
    fs::copy_file(ORVA_BIN_DIR "/MirenRasterSDS.dll", bin / "MirenRasterSDS.dll");
    // The module has to be loaded from this copy, since its own folder is the starting point of
    // the search.
    HMODULE module = LoadLibraryW(win::utf8ToUtf16((bin / "MirenRasterSDS.dll").string()).c_str());
    ASSERT_NE(module, nullptr);
    // Only the folder is made, without orva.chm, so the request fails but the path it tried can
    // still be read.
    fs::create_directories(dir_ / "build" / "Source" / "Localized Resources" / "ENU" / "Support" / "Help");
    EXPECT_FALSE(findHelpFile());
    // The "bin" part is dropped. The '/' before Source comes from the module's path, and what is
    // appended after Source uses '\'.
    EXPECT_EQ(utf8(HelpFilePath()),
              (dir_ / "build").string() + "/Source\\Localized Resources\\ENU\\Support\\Help\\orva.chm");
    FreeLibrary(module);
}

TEST_F(DialogHelp, TopicsGoToTheHtmlHelpLibraryAndTheRasterHelpToTheShell)
{
    // No current profile name is written here, and the lookup still has to end at Default.
    setString(HKEY_CURRENT_USER, kRoot + u"\\Profiles\\Default\\Config", u"Help", in("help"));
    touch("help/orva.chm");
    // The u"" prefix makes the joined literal UTF-16. The test holds the library itself to read
    // back the calls recorded in it.
    HMODULE hhctrl = LoadLibraryW(u"" ORVA_BIN_DIR "/hhctrl.ocx");
    ASSERT_NE(hhctrl, nullptr);
    auto count = reinterpret_cast<size_t (*)()>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_Count")));
    auto file = reinterpret_cast<const char16_t* (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_File")));
    auto command = reinterpret_cast<UINT (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_Command")));
    auto data = reinterpret_cast<DWORD_PTR (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_Data")));
    ASSERT_TRUE(count && file && command && data);
    // The checks count from here, so calls recorded earlier don't matter.
    const size_t before = count();
    showHelpTopic(kHelpImageAttach);
    showHelpTopic(kHelpImageManager);
    ASSERT_EQ(count(), before + 2);
    EXPECT_EQ(utf8(file(before)), (dir_ / "help").string() + "\\orva.chm");
    EXPECT_EQ(command(before), 15u);
    // The topic's number travels as the data: 196 for the attach dialog, then 179 for the image
    // manager.
    EXPECT_EQ(data(before), 196u);
    EXPECT_EQ(data(before + 1), 179u);

    // Missing everywhere: the message, and no topic.
    ForgetHelpFile();
    // Both steps are needed: the kept path is forgotten and the file is gone, so the next request
    // has to search again and miss.
    fs::remove(dir_ / "help" / "orva.chm");
    showHelpTopic(kHelpImageDetails);
    EXPECT_EQ(count(), before + 2);
    // The two topics shown above added no message, so this one belongs to the failed request.
    EXPECT_EQ(win::msgBoxLog().size(), 1u);

    win::shellExecuteClear();
    OpenRasterHelpFile(nullptr);
    ASSERT_EQ(win::shellExecuteLog().size(), 1u);
    EXPECT_EQ(utf8(win::shellExecuteLog()[0].verb), "open");
    // "/MRaster.chm" has 12 characters, so only the end of the path is compared, whatever folder
    // it lies in.
    EXPECT_EQ(utf8(win::shellExecuteLog()[0].file).substr(utf8(win::shellExecuteLog()[0].file).size() - 12), "/MRaster.chm");
    EXPECT_EQ(win::shellExecuteLog()[0].show, 5);
    // With an empty folder the name stands alone, without a leading separator.
    EXPECT_EQ(JoinHelpPath(u"", u"orva.chm"), u"orva.chm");
    FreeLibrary(hhctrl);
}

}  // namespace
