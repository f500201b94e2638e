/*
 * Checks how OvLanguageTools picks, records and loads the interface language, with registry values
 * as both input and evidence. A test plants values under the user's or the machine's Settings key,
 * makes the call, then compares the answer with what is stored afterwards. The boolean passed to
 * getCurrentUILanguage decides whether the cached language or the stored one answers, so the two
 * can differ on purpose. The last test leaves the registry aside and covers locale folding and the
 * loading of resource libraries.
 */
#include <memory>
#include <string>

#include "Fixture.h"
#include "OrvaProfilesManager.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

using Language = RegistryTest;

const std::u16string kMachineSettings = u"SOFTWARE\\Pelvare\\Vardaplan\\2018\\Settings";

TEST_F(Language, WithoutAnyLanguageIdEnglishIsAnsweredAndTakenOver)
{
    EXPECT_EQ(OvLanguageTools::getCurrentUILanguage(false), 1033);
    // Without the machine key nothing is written.
    EXPECT_EQ(OvLanguageTools::getLanguageIdFromSettingsReg(), 1033);
    // 0xDEAD is what the helper answers when the value is absent, so the call above returned 1033
    // without recording it.
    EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, u"UILANGID"), 0xDEADu);
    // An unrelated value is enough to make the machine key exist. It still holds no UILANGID, so
    // English is the answer again, but this time it is also written for the user.
    setText(HKEY_LOCAL_MACHINE, kMachineSettings, u"Other", u"x");
    EXPECT_EQ(OvLanguageTools::getLanguageIdFromSettingsReg(), 1033);
    EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, u"UILANGID"), 1033u);

    // With both values present the user's 1029 wins over the machine's 1031.
    setNumber(HKEY_LOCAL_MACHINE, kMachineSettings, u"UILANGID", 1031);
    setNumber(HKEY_CURRENT_USER, kSettings, u"UILANGID", 1029);
    EXPECT_EQ(OvLanguageTools::getLanguageIdFromSettingsReg(), 1029);
    EXPECT_EQ(OvLanguageTools::getCurrentUILanguage(false), 1029);
}

TEST_F(Language, RecordingTheInterfaceLanguage)
{
    struct Case {
        uint32_t locale;
        uint16_t ui;
        uint32_t storedId;
        const char16_t* storedName;
    } cases[] = {
        {1031, 1033, 1031, u"DEU"},  // any locale under English
        {2055, 1031, 2055, u"DES"},  // Swiss German is German
        {1029, 1031, 1031, u"DEU"},  // Czech is not German: the interface language wins
        {1024, 1031, 1024, u""},     // the neutral locales stay, without an abbreviation
    };
    // The order of the rows matters: the last one leaves 1024 in the registry, and the check after
    // the loop relies on it.
    for (const Case& c : cases) {
        ASSERT_TRUE(OvLanguageTools::setCurrentUILanguage(c.locale, c.ui)) << c.locale;
        EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, u"UILANGID"), c.storedId) << c.locale;
        EXPECT_EQ(text(HKEY_CURRENT_USER, kSettings, u"UILANG"), c.storedName) << c.locale;
        // The cache holds the interface language, not the locale: for 2055 under 1031 the registry
        // says 2055 while this answers 1031.
        EXPECT_EQ(OvLanguageTools::getCurrentUILanguage(true), c.ui);
    }
    // An interface language of 0 is refused even with a valid locale.
    EXPECT_FALSE(OvLanguageTools::setCurrentUILanguage(1031, 0));
    // Locale 0 changes the cache only.
    ASSERT_TRUE(OvLanguageTools::setCurrentUILanguage(0, 1029));
    EXPECT_EQ(OvLanguageTools::getCurrentUILanguage(true), 1029);
    EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, u"UILANGID"), 1024u);
}

TEST_F(Language, ChangeFlag)
{
    EXPECT_FALSE(OvLanguageTools::getLangChangeFlag());
    ASSERT_TRUE(OvLanguageTools::setLangChangeFlag(true));
    EXPECT_TRUE(OvLanguageTools::getLangChangeFlag());
    EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, u"LANGCHANGE"), 1u);
    ASSERT_TRUE(OvLanguageTools::setLangChangeFlag(false));
    EXPECT_FALSE(OvLanguageTools::getLangChangeFlag());
}

TEST_F(Language, TranslationDatabaseDefaultsBesideTheProgramAndIsAlwaysTerminated)
{
    // The caller owns the returned array and must release it with delete[], hence the unique_ptr
    // of an array type.
    const std::unique_ptr<char16_t[]> fresh(OvLanguageTools::getTranslationsDatabase());
    ASSERT_NE(fresh, nullptr);
    const std::u16string path = fresh.get();
    char16_t program[1024] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, program, 1024), 0u);
    std::u16string folder = program;
    // Cutting at the last separator removes the separator too, so the expected path adds it back.
    folder.resize(folder.find_last_of(u"\\/"));
    EXPECT_EQ(path, folder + u"\\CADTranslations.mdb");
    // Asking for the path also stores the default for the user.
    EXPECT_EQ(text(HKEY_CURRENT_USER, kSettings, u"TRANSLATIONS_DATABASE"), path);

    ASSERT_TRUE(OvLanguageTools::setTranslationsDatabase(u"D:\\db.mdb"));
    OvLanguageTools::initTranslationsDatabasePath();  // keeps what is there
    // A stored text without its terminator comes back terminated.
    setText(HKEY_CURRENT_USER, kSettings, u"TRANSLATIONS_DATABASE", u"D:\\raw.mdb", false);
    const std::unique_ptr<char16_t[]> raw(OvLanguageTools::getTranslationsDatabase());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::u16string(raw.get()), u"D:\\raw.mdb");
    // A number under the same name is not taken for a path: the answer is null, and there is
    // nothing to free.
    setNumber(HKEY_CURRENT_USER, kSettings, u"TRANSLATIONS_DATABASE", 3);
    EXPECT_EQ(OvLanguageTools::getTranslationsDatabase(), nullptr);
}

TEST_F(Language, LocalesAndTheLanguageFolder)
{
    // 2055 is 0x0807 and 1031 is 0x0407: the same primary language 7 with another sublanguage.
    EXPECT_EQ(OvLanguageTools::NormalizeLocale(2055), 1031);
    EXPECT_EQ(OvLanguageTools::NormalizeLocale(1033), 1033);
    EXPECT_EQ(OvLanguageTools::NormalizeLocale(0x7FF), 1024);
    struct Case {
        const char16_t* abbreviation;
        uint16_t id;
    } cases[] = {{u"ENU", 0x409}, {u"EN", 0}, {u"ENUS", 0}, {u"DEU", 0}, {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OvLanguageTools::IsLangInstalled(c.abbreviation), c.id)
            << (c.abbreviation ? win::utf16ToUtf8(c.abbreviation) : "null");

    uint16_t found = 0;
    for (uint32_t lang : {1033u, 1031u, 1029u}) {
        HINSTANCE module = OvLanguageTools::LoadResourceFile(lang, u"OrvaRes.dll", &found);
        ASSERT_NE(module, nullptr) << lang;
        EXPECT_EQ(found, lang);
        // 90000 does not fit a 16-bit string number, so the mask leaves 24464. The text is 409 for
        // all three languages, although the reported language is the requested one.
        EXPECT_EQ(win::loadString(module, 90000 & 0xFFFF).value_or(u""), u"409");
        FreeLibrary(module);
    }
    EXPECT_EQ(OvLanguageTools::LoadResourceFile(1031, u"Missing.dll", &found), nullptr);
    EXPECT_EQ(OvLanguageTools::LoadResourceFile(1031, nullptr, &found), nullptr);
    HINSTANCE module = OvLanguageTools::LoadCurrentLangResourceFile(u"OrvaRes.dll");
    ASSERT_NE(module, nullptr);
    FreeLibrary(module);
    // Without a file name the search falls back to English, whatever language was asked for.
    EXPECT_EQ(OvLanguageTools::FindSupportedLanguageID(1031, nullptr), 1033);
}

}  // namespace
