// The interface-language resource libraries of plug-ins: "lang\ENU\<module>Res.dll" beside the program,
// and the application's name for captions.
#pragma once

#include "OvHost.h"
#include "OvString.h"
#include "win/types.h"

struct HICON__;

// The resource library of a plug-in module: "<name>Res.dll" (the module's file name without its
// extension) in the folder "lang\ENU" of the program's folder, loaded as data (no code of it runs). Null
// when the module is null or unknown, or the library is missing or cannot be loaded. A library loaded here
// also answers PvPrompts::getPrompt for its resource group: its name without extension, in capitals.
ORVA_HOST_API HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module);
// The same, with a file name of its own for the library (null: "<module>Res.dll") and a callback the host
// calls, with the user data, when it switches the interface language (null: none).
typedef int32_t (*OvLangSwitchCallback)(void* userData);
ORVA_HOST_API HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module, const char16_t* fileName,
                                                 OvLangSwitchCallback callback, void* userData);

namespace ovhost {
// Switches the interface language (the headless host has one, English): every callback registered above
// is called once; how many were.
ORVA_HOST_API int switchInterfaceLanguage();
}  // namespace ovhost

class ORVA_HOST_API AppIdentity {
public:
  // The caption of the application's message boxes.
  static OvString getAppName();
  // The application's big icon (the system's application icon: the host has no icon resource of its own).
  static HICON__* getAppIcon();
};
