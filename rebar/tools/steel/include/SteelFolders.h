// The product's data folders, from the plug-in's own copy of the configuration (config.ini beside it).
#pragma once

#include <string>

// Each sets the text to the folder (no trailing separator, the language folder appended when the
// configuration asks for one) and answers it; a missing config.ini raises config_file_exception.
std::u16string& GetCommonDataFolder(std::u16string& text);
std::u16string& GetUserDataFolder(std::u16string& text);
// The configured locale identifier; 1029 when the configuration cannot be read.
int32_t ConfiguredLocaleId();
