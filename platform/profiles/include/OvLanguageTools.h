// The interface language: the installed language, the user's choice in the platform's Settings key, the
// change flag, the translation database, the profile last used per language and the "lang" folder of
// resource libraries beside the program.
#pragma once

#include <cstdint>

#include "OrvaProfilesApi.h"
#include "win/types.h"

class ORVA_PROFILES_API OvLanguageTools {
public:
    // The installed language, 1033 until set.
    static uint16_t m_installedLangId;

    static void SetAppLangId(uint16_t langId);
    static uint16_t GetAppLangId();

    // "UILANGID" of the user's Settings, 1033 when missing.
    static uint16_t getCurrentUILanguage(bool useCache);
    static bool setCurrentUILanguage(uint32_t localeId, uint16_t uiLangId);
    // The user's "UILANGID", taken over from the machine's Settings when the user has none.
    static uint16_t getLanguageIdFromSettingsReg();
    static bool setLangChangeFlag(bool changed);
    static bool getLangChangeFlag();
    static bool setTranslationsDatabase(const char16_t* path);
    static void initTranslationsDatabasePath();
    // A new array the caller releases with delete[], or null.
    static char16_t* getTranslationsDatabase();

    static uint32_t GetLocaleInfoI(uint32_t localeId, uint32_t type);
    static uint16_t NormalizeLocale(uint32_t localeId);
    static uint16_t FindSupportedLanguageID(uint32_t localeId, const char16_t* resourceFile);
    static HINSTANCE LoadResourceFile(uint32_t localeId, const char16_t* resourceFile, uint16_t* foundId);
    static HINSTANCE LoadCurrentLangResourceFile(const char16_t* resourceFile);
    // The language id of lang\<abbreviation>\OrvaRes.dll (its string 90000, hexadecimal), 0 when none.
    static uint16_t IsLangInstalled(const char16_t* abbreviation);

    // The profile last made current under a language: a value of the profile tree root named by the
    // language's three-letter abbreviation.
    static bool setRegCurrentProfileOfLanguage(uint16_t langId, const char16_t* profileName);
    static bool getRegCurrentProfileOfLanguage(uint16_t langId, char16_t* buffer, int32_t size);
    // "Default", or "Default (<English language name>)" for a language other than 1033.
    static bool OvGetDefaultProfileName(char16_t* buffer, int32_t size, uint16_t langId);
};
