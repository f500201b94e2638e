// The platform's registry layout: its root key, the profile tree below it, the current profile and a
// few registry helpers. Every key is below HKEY_CURRENT_USER unless a function says otherwise. Buffer
// sizes are counts of wide characters with the terminator; a copy that does not fit fails.
#pragma once

#include <cstdint>

#include "OrvaProfilesApi.h"
#include "win/types.h"

// "Software\Pelvare\Marnoc\2018" when ORVAUSEDFORMNC is defined, else "Software\Pelvare\Vardaplan\2018";
// looked up on every call.
ORVA_PROFILES_API const char16_t* getRegistryORVARootL();
ORVA_PROFILES_API bool getRegistryORVARoot(char16_t* buffer, int32_t size);
// The platform root followed by "\Profiles".
ORVA_PROFILES_API const char16_t* getRegistryProfilesRootL();
ORVA_PROFILES_API bool getRegistryProfilesRoot(char16_t* buffer, int32_t size);

// The current profile: the default value of the profile tree root, "Default" when none is recorded. The
// result points at the process-wide cache (260 characters).
ORVA_PROFILES_API const char16_t* getCurrentRegistryProfileNameL(bool useCache);
ORVA_PROFILES_API bool getCurrentRegistryProfileName(char16_t* buffer, int32_t size, bool useCache);
// Records the name in the registry, the cache and as the profile of the installed interface language.
ORVA_PROFILES_API bool setCurrentRegistryProfileName(const char16_t* name);
// Profile tree root, '\' and the current profile name.
ORVA_PROFILES_API bool getRegCurrentProfileRoot(char16_t* buffer, int32_t size, bool useCache);
// The "Addins" key of the profile that was current at the first call in the process; false (with as
// much as fits) when the buffer is too small.
ORVA_PROFILES_API bool getRegCurrentProfileDRXStartupAppsRoot(char16_t* buffer, int32_t size);
// Deletes a subkey without subkeys of its own under the current profile's key.
ORVA_PROFILES_API bool deleteRegSubKeyOfCurrentProfile(const char16_t* subKey);
// "installDir" of the platform root under HKEY_LOCAL_MACHINE.
ORVA_PROFILES_API bool getInstallDir(char16_t* buffer, int32_t size);

// Opens or creates the key with full access; null on failure. The caller closes it.
ORVA_PROFILES_API HKEY OvRegOpenKey(const char16_t* keyPath);
ORVA_PROFILES_API bool OvRegQueryValue(HKEY key, const char16_t* name, uint32_t& value);
// A text value (REG_SZ or REG_EXPAND_SZ), terminated within the buffer.
ORVA_PROFILES_API bool OvRegQueryValue(HKEY key, const char16_t* name, char16_t* buffer, int32_t size);
ORVA_PROFILES_API bool OvRegSetValue(HKEY key, const char16_t* name, uint32_t value);
ORVA_PROFILES_API bool OvRegSetValue(HKEY key, const char16_t* name, const char16_t* text, uint32_t type);
// Copies source parent\source subkey, its subkeys and values, to target parent\target subkey.
ORVA_PROFILES_API bool OvCopyRegistryKey(HKEY sourceParent, HKEY targetParent, const char16_t* sourceSubKey,
                                         const char16_t* targetSubKey);
// Copies the old subkey to the new one and deletes the old one; false (the old one kept) when the copy
// failed.
ORVA_PROFILES_API bool OvRenameRegistryKey(HKEY parent, const char16_t* oldSubKey, const char16_t* newSubKey);
// Every category "C", then only character classification the user's default: numbers stay C.
ORVA_PROFILES_API void ov_setlocale();
