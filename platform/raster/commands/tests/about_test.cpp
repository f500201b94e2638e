// The module information dialog: what a module's version resource and file give, the blocks in the
// dialog's text, and the time in local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "AboutDialog.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/text.h"

namespace {

std::string utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }

// Runs with TZ set to `zone` and puts the old value back.
class Zone {
public:
    explicit Zone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~Zone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

TEST(AboutDialog, TheTimeIsLocalWithTwoBlanksBetweenDateAndTime)
{
    struct Case {
        const char* zone;
        int64_t seconds;
        const char* shown;
    } cases[] = {
        {"UTC0", 0, "01/01/1970  00:00:00"},
        {"EET-2", 0, "01/01/1970  02:00:00"},
        {"EST5", 86400 * 59 + 3661, "28/02/1970  20:01:01"},
    };
    for (const Case& c : cases) {
        Zone zone(c.zone);
        EXPECT_EQ(utf8(FormatModuleTime(c.seconds)), c.shown) << c.zone;
    }
}

TEST(AboutDialog, TheRecordHoldsWhatTheVersionResourceGives)
{
    HMODULE commands = LoadLibraryW(u"" ORVA_BIN_DIR "/MirenRasterSDS.dll");
    ASSERT_NE(commands, nullptr);
    ModuleInfoRecord info;
    EXPECT_EQ(FillModuleInfo(commands, info), 5100);
    EXPECT_NE(utf8(info.path).find("MirenRasterSDS.dll"), std::string::npos) << utf8(info.path);
    EXPECT_EQ(utf8(info.description), "Miren raster image commands");
    EXPECT_EQ(utf8(info.productName), "Miren Raster");
    EXPECT_EQ(utf8(info.legalNotice), "Copyright (C) Pelvare");
    EXPECT_EQ(info.version[0], 1);
    EXPECT_EQ(info.fileTime.size(), 20u) << utf8(info.fileTime);

    // A null handle leaves the record as it was.
    const ModuleInfoRecord before = info;
    EXPECT_EQ(FillModuleInfo(nullptr, info), 5100);
    EXPECT_EQ(info.description, before.description);
    EXPECT_EQ(std::u16string(info.path), std::u16string(before.path));

    // A language without a name: the version numbers, but none of the texts (they stay as they were).
    HMODULE nameless = LoadLibraryW(u"" RASTER_COMMANDS_TEST_DIR "/RasterNoLanguage.dll");
    ASSERT_NE(nameless, nullptr);
    ModuleInfoRecord other;
    EXPECT_EQ(FillModuleInfo(nameless, other), 5100);
    EXPECT_EQ((std::vector<int>{other.version[0], other.version[1], other.version[2], other.version[3]}),
              (std::vector<int>{3, 1, 4, 1}));
    EXPECT_TRUE(other.description.empty());
    EXPECT_TRUE(other.productName.empty());
    EXPECT_TRUE(other.legalNotice.empty());
    FreeLibrary(nameless);
    FreeLibrary(commands);
}

TEST(AboutDialog, EachModuleGivesABlockAtTheEndOfTheText)
{
    HMODULE resources = LoadLibraryW(u"" ORVA_BIN_DIR "/lang/ENU/MirenRasterRes.dll");
    ASSERT_NE(resources, nullptr);
    AfxSetResourceHandle(resources);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(CAboutDialog::IDD, nullptr));
    ModuleInfoRecord info;
    AppendAboutText(&dialog, u"\n");
    AppendModuleInfo(&dialog, resources, info);
    // Without a module the block shows the record as it was.
    AppendModuleInfo(&dialog, nullptr, info);
    char16_t text[4096] = {};
    dialog.GetDlgItemText(1073, text, 4096);
    const std::string shown = utf8(text);
    const std::string block = " Description: Miren raster resources (English)\r\n Version: 1.0.0.0\r\n File time: " +
                              utf8(info.fileTime) + "\r\n Path: " + utf8(info.path) + "\r\n";
    EXPECT_EQ(shown, "\n" + block + block);
    dialog.DestroyWindow();
    AfxSetResourceHandle(nullptr);
    FreeLibrary(resources);
}

}  // namespace
