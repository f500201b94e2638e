/*
 * Exercises the profile side of the registry: building key paths, remembering the current profile,
 * reading and writing values, and copying, renaming or deleting keys. Most paths derive from one
 * root chosen by an environment variable, with the current profile name appended, so tests set a
 * name before asking for a profile path. The name lives both in the registry and in a cache, and a
 * flag on the getters selects between them. Text getters take a buffer size in characters that
 * must include the terminator, and many checks sit exactly on that limit. The last test needs no
 * registry and covers the process locale.
 */
#include <clocale>
#include <cstring>
#include <string>

#include "Fixture.h"
#include "OrvaProfilesManager.h"

namespace {

using Profiles = RegistryTest;

TEST_F(Profiles, RootsFollowTheEnvironmentOnEveryCall)
{
    // A null env removes the variable, while an empty one still counts as set and selects the
    // Marnoc root.
    struct Case {
        const char16_t* env;
        const char16_t* root;
    } cases[] = {{nullptr, u"Software\\Pelvare\\Vardaplan\\2018"}, {u"", u"Software\\Pelvare\\Marnoc\\2018"},
                 {u"1", u"Software\\Pelvare\\Marnoc\\2018"}};
    for (const Case& c : cases) {
        SetEnvironmentVariableW(u"ORVAUSEDFORMNC", c.env);
        const std::u16string root = c.root;
        EXPECT_EQ(std::u16string(getRegistryORVARootL()), root);
        EXPECT_EQ(std::u16string(getRegistryProfilesRootL()), root + u"\\Profiles");
        char16_t buffer[64] = {};
        ASSERT_TRUE(getRegistryProfilesRoot(buffer, 64));
        EXPECT_EQ(std::u16string(buffer), root + u"\\Profiles");
        // The name has to be set again in each round, because it is recorded below the root that
        // is valid at that moment.
        ASSERT_TRUE(setCurrentRegistryProfileName(u"Site"));
        ASSERT_TRUE(getRegCurrentProfileRoot(buffer, 64, true));
        EXPECT_EQ(std::u16string(buffer), root + u"\\Profiles\\Site");
        // The current profile name is the unnamed default value of the Profiles key.
        EXPECT_EQ(text(HKEY_CURRENT_USER, root + u"\\Profiles", nullptr), u"Site");
    }
}

TEST_F(Profiles, BuffersThatDoNotFitFailUntouched)
{
    // With ORVAUSEDFORMNC unset the root has 31 characters: a size of 31 fails for want of the
    // terminator, 32 succeeds.
    const std::u16string root = getRegistryORVARootL();
    char16_t buffer[64];
    struct Case {
        char16_t* buffer;
        int32_t size;
        bool ok;
    } cases[] = {{buffer, static_cast<int32_t>(root.size()), false},
                 {buffer, static_cast<int32_t>(root.size() + 1), true},
                 {buffer, 0, false},
                 {buffer, -5, false},
                 {nullptr, 64, false}};
    for (const Case& c : cases) {
        // Refilling before each call makes a partial write visible: after a refusal the first
        // character must still be x.
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        EXPECT_EQ(getRegistryORVARoot(c.buffer, c.size), c.ok) << c.size;
        if (c.ok) EXPECT_EQ(std::u16string(buffer), root);
        else EXPECT_EQ(buffer[0], u'x');
    }
    ASSERT_TRUE(setCurrentRegistryProfileName(u"Site"));
    // One separator, the four letters of Site and the terminator follow the Profiles path; one
    // character less must fail.
    const int32_t exact = static_cast<int32_t>(kProfiles.size() + 1 + 4 + 1);
    EXPECT_FALSE(getRegCurrentProfileRoot(buffer, exact - 1, true));
    EXPECT_TRUE(getRegCurrentProfileRoot(buffer, exact, true));
}

TEST_F(Profiles, CurrentProfileIsDefaultWithoutARecordAndRecordsTheLanguage)
{
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(false)), u"Default");
    // An empty record counts as no record.
    setText(HKEY_CURRENT_USER, kProfiles, nullptr, u"");
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(false)), u"Default");
    // A stored name without its terminator is read to its end.
    setText(HKEY_CURRENT_USER, kProfiles, nullptr, u"Raw", false);
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(false)), u"Raw");

    ASSERT_TRUE(setCurrentRegistryProfileName(u"Site"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, nullptr), u"Site");
    // Setting a name writes it twice: as the default value and under the abbreviation of the
    // current language, here ENU.
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, u"ENU"), u"Site");
    // The cache answers until asked to read again.
    setText(HKEY_CURRENT_USER, kProfiles, nullptr, u"Other");
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(true)), u"Site");
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(false)), u"Other");

    // After the switch to German the new name goes under DEU, and the name recorded for English
    // must survive.
    OvLanguageTools::SetAppLangId(1031);
    ASSERT_TRUE(setCurrentRegistryProfileName(u"Werk"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, u"DEU"), u"Werk");
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, u"ENU"), u"Site");

    EXPECT_FALSE(setCurrentRegistryProfileName(nullptr));
    // A name longer than the cache is recorded whole, the call says the cache holds it cut.
    const std::u16string longName(300, u'p');
    EXPECT_FALSE(setCurrentRegistryProfileName(longName.c_str()));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, nullptr), longName);
    // The cache keeps 259 characters, while the registry has all 300.
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(true)), longName.substr(0, 259));
}

// The only test that asks for the start-up path: it is computed once per process.
TEST_F(Profiles, StartupPathIsFixedAtItsFirstCall)
{
    // The name must be set before the first request for the path, since that request fixes the
    // profile for the rest of the process.
    ASSERT_TRUE(setCurrentRegistryProfileName(u"First"));
    char16_t buffer[128] = {};
    ASSERT_TRUE(getRegCurrentProfileDRXStartupAppsRoot(buffer, 128));
    const std::u16string expected = kProfiles + u"\\First\\Addins";
    EXPECT_EQ(std::u16string(buffer), expected);
    // Changing the profile now no longer moves the path: it still ends in First\Addins.
    ASSERT_TRUE(setCurrentRegistryProfileName(u"Second"));
    ASSERT_TRUE(getRegCurrentProfileDRXStartupAppsRoot(buffer, 128));
    EXPECT_EQ(std::u16string(buffer), expected);
    // Unlike the other path getters, this one fails with a cut text: a size of 10 gives nine
    // characters and the terminator.
    EXPECT_FALSE(getRegCurrentProfileDRXStartupAppsRoot(buffer, 10));
    EXPECT_EQ(std::u16string(buffer), expected.substr(0, 9));
}

TEST_F(Profiles, DeletesOnlyALeafSubkeyOfTheCurrentProfile)
{
    ASSERT_TRUE(setCurrentRegistryProfileName(u"Site"));
    setText(HKEY_CURRENT_USER, kProfiles + u"\\Site\\Leaf", u"a", u"1");
    // Tree gets a subkey of its own, which is what makes the deletion below refuse it.
    setText(HKEY_CURRENT_USER, kProfiles + u"\\Site\\Tree\\Below", u"a", u"1");
    EXPECT_TRUE(deleteRegSubKeyOfCurrentProfile(u"Leaf"));
    EXPECT_FALSE(exists(kProfiles + u"\\Site\\Leaf"));
    EXPECT_FALSE(deleteRegSubKeyOfCurrentProfile(u"Tree"));
    // A refused deletion must leave the subkeys in place, not remove part of the tree.
    EXPECT_TRUE(exists(kProfiles + u"\\Site\\Tree\\Below"));
    EXPECT_FALSE(deleteRegSubKeyOfCurrentProfile(u"Missing"));
    EXPECT_FALSE(deleteRegSubKeyOfCurrentProfile(nullptr));
}

TEST_F(Profiles, InstallDirIsABoundedTerminatedTextOfTheMachine)
{
    char16_t buffer[32] = {};
    // Nothing is recorded for the machine yet, so the call fails and offers no default.
    EXPECT_FALSE(getInstallDir(buffer, 32));
    const std::u16string root = getRegistryORVARootL();
    setText(HKEY_LOCAL_MACHINE, root, u"installDir", u"C:\\Orva\\");
    ASSERT_TRUE(getInstallDir(buffer, 32));
    EXPECT_EQ(std::u16string(buffer), u"C:\\Orva\\");
    // The path has eight characters, so with the terminator it needs nine.
    EXPECT_FALSE(getInstallDir(buffer, 8));
    // A text stored without its terminator is refused here, whereas the current profile name is
    // accepted in that state.
    setText(HKEY_LOCAL_MACHINE, root, u"installDir", u"C:\\Cut", false);
    EXPECT_FALSE(getInstallDir(buffer, 32));
    setNumber(HKEY_LOCAL_MACHINE, root, u"installDir", 7);
    EXPECT_FALSE(getInstallDir(buffer, 32));
}

TEST_F(Profiles, ValueHelpersRefuseNullsAndReadBounded)
{
    HKEY key = OvRegOpenKey(u"Software\\Test");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(OvRegSetValue(key, u"N", 42u));
    EXPECT_TRUE(OvRegSetValue(key, u"T", u"text", REG_SZ));
    // REG_EXPAND_SZ is read as text just like REG_SZ.
    EXPECT_TRUE(OvRegSetValue(key, u"E", u"%PATH%", REG_EXPAND_SZ));
    uint32_t n = 0;
    EXPECT_TRUE(OvRegQueryValue(key, u"N", n));
    EXPECT_EQ(n, 42u);
    char16_t buffer[8] = {};
    EXPECT_TRUE(OvRegQueryValue(key, u"T", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"text");
    // Four characters of text need a size of five.
    EXPECT_FALSE(OvRegQueryValue(key, u"T", buffer, 4));
    EXPECT_TRUE(OvRegQueryValue(key, u"E", buffer, 8));
    EXPECT_FALSE(OvRegQueryValue(key, u"T", n));  // not a 4-byte value
    EXPECT_FALSE(OvRegQueryValue(key, u"N", buffer, 8));
    EXPECT_FALSE(OvRegQueryValue(nullptr, u"N", n));
    // An empty name would mean the key's default value to the registry itself; the helper refuses
    // it like a null one.
    EXPECT_FALSE(OvRegQueryValue(key, u"", n));
    EXPECT_FALSE(OvRegQueryValue(key, nullptr, n));
    EXPECT_FALSE(OvRegSetValue(key, u"T", nullptr, REG_SZ));
    EXPECT_FALSE(OvRegSetValue(nullptr, u"N", 1u));
    // The handle from OvRegOpenKey belongs to the caller, who has to close it.
    RegCloseKey(key);
    EXPECT_EQ(OvRegOpenKey(nullptr), nullptr);
}

TEST_F(Profiles, CopyAndRenameKeepEveryValueAndSubkey)
{
    HKEY parent = OvRegOpenKey(u"Software\\Test");
    ASSERT_NE(parent, nullptr);
    // The source holds a default value, a number and a key two levels down, so a copy that skips
    // any of these shows up below.
    setText(HKEY_CURRENT_USER, u"Software\\Test\\A", nullptr, u"description");
    setNumber(HKEY_CURRENT_USER, u"Software\\Test\\A", u"N", 5);
    setText(HKEY_CURRENT_USER, u"Software\\Test\\A\\Config\\Deep", u"x", u"y");
    ASSERT_TRUE(OvCopyRegistryKey(parent, parent, u"A", u"B"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, u"Software\\Test\\B", nullptr), u"description");
    EXPECT_EQ(number(HKEY_CURRENT_USER, u"Software\\Test\\B", u"N"), 5u);
    EXPECT_EQ(text(HKEY_CURRENT_USER, u"Software\\Test\\B\\Config\\Deep", u"x"), u"y");

    // Renaming is a copy followed by the removal of the old key, so both halves are checked: B is
    // gone and the deep value is found under C.
    ASSERT_TRUE(OvRenameRegistryKey(parent, u"B", u"C"));
    EXPECT_FALSE(exists(u"Software\\Test\\B"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, u"Software\\Test\\C\\Config\\Deep", u"x"), u"y");

    // A copy that fails keeps the old key and says so.
    EXPECT_FALSE(OvCopyRegistryKey(parent, parent, u"Missing", u"D"));
    EXPECT_FALSE(OvRenameRegistryKey(parent, u"Missing", u"D"));
    // A handle opened with KEY_READ cannot create the new key, so the rename fails before anything
    // is removed.
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_FALSE(OvRenameRegistryKey(readOnly, u"C", u"E"));
    EXPECT_TRUE(exists(u"Software\\Test\\C\\Config\\Deep"));
    // Renaming a key onto itself would delete it.
    EXPECT_FALSE(OvRenameRegistryKey(parent, u"C", u"c"));
    EXPECT_TRUE(exists(u"Software\\Test\\C\\Config\\Deep"));
    RegCloseKey(readOnly);
    RegCloseKey(parent);
}

TEST_F(Profiles, ProfileOfALanguageFallsBackToItsDefaultName)
{
    struct Case {
        uint16_t lang;
        const char16_t* name;
    } cases[] = {{1033, u"Default"}, {1031, u"Default (German)"}, {1029, u"Default (Czech)"}};
    for (const Case& c : cases) {
        char16_t buffer[64] = {};
        // The default name depends on the language: English has the bare word, the others add
        // theirs in parentheses.
        ASSERT_TRUE(OvLanguageTools::OvGetDefaultProfileName(buffer, 64, c.lang));
        EXPECT_EQ(std::u16string(buffer), c.name);
        // No profile is recorded for the language yet, so the same default name comes back.
        ASSERT_TRUE(OvLanguageTools::getRegCurrentProfileOfLanguage(c.lang, buffer, 64));
        EXPECT_EQ(std::u16string(buffer), c.name);
        // Even the shortest name, Default, needs eight characters with its terminator, so 7 is too
        // small in every row.
        EXPECT_FALSE(OvLanguageTools::OvGetDefaultProfileName(buffer, 7, c.lang));
    }
    // Once a name is recorded for the language it replaces the default name.
    ASSERT_TRUE(OvLanguageTools::setRegCurrentProfileOfLanguage(1031, u"Werk"));
    char16_t buffer[64] = {};
    ASSERT_TRUE(OvLanguageTools::getRegCurrentProfileOfLanguage(1031, buffer, 64));
    EXPECT_EQ(std::u16string(buffer), u"Werk");
    EXPECT_FALSE(OvLanguageTools::setRegCurrentProfileOfLanguage(1031, nullptr));
}

TEST(Locale, NumbersStayC)
{
    // Starting from a locale other than C proves that the call itself resets these categories;
    // otherwise both checks would see C.UTF-8.
    std::setlocale(LC_ALL, "C.UTF-8");
    ov_setlocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "C");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
