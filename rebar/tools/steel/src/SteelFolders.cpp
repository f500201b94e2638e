/*
 * Forwards the data folder requests to their language variants and answers locale 1029 when the
 * configuration raises a config_file_exception.
 */
#include "SteelFolders.h"

#include "config/ini_config.h"

std::u16string& GetCommonDataFolder(std::u16string& text) { return GetCommonDataLanguageFolder(text); }

std::u16string& GetUserDataFolder(std::u16string& text) { return GetUserDataLanguageFolder(text); }

int32_t ConfiguredLocaleId()
{
    try {
        return EnsureConfigStore().locale_id();
    } catch (const config_file_exception&) {
        return 1029;
    }
}
