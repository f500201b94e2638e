// The registrar of in-process servers: registry scripts (the text of a server's "REGISTRY" resources)
// applied when the server registers and reversed when it unregisters. docs/com.md gives the language.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "com/com.h"
#include "win/types.h"

namespace ATL {

// One key (or, with `isValue`, one named value) of a script.
struct RegScriptItem {
  enum Flag : uint8_t { kPlain, kNoRemove, kForceRemove, kDelete };
  Flag flag = kPlain;
  bool isValue = false;    // "val Name = ..."
  std::u16string name;
  char type = 0;           // of the value given: 's', 'e', 'd', 'b', 'm'; 0 for none
  std::u16string text;     // the value as written (replacements made)
  std::vector<RegScriptItem> children;
};

struct RegScriptRoot {
  HKEY root = nullptr;        // HKEY_CLASSES_ROOT ... as the script names it
  std::vector<RegScriptItem> items;
};

// Parses a script with its replacements (%NAME% → text; %% is a percent sign). Nothing is written. On
// failure `error` tells where and why; the result is then empty.
ORVA_COM_API HRESULT OrvaParseRegistryScript(std::u16string_view script,
                                             const std::vector<std::pair<std::u16string, std::u16string>>& replacements,
                                             std::vector<RegScriptRoot>& out, std::string* error = nullptr);

// The registrar object servers use: replacements, then a script from a string or a module's resource.
// HKEY_CLASSES_ROOT of a script is written under HKEY_LOCAL_MACHINE\Software\Classes, where class lookup
// reads it. A script is parsed whole before anything is written.
class ORVA_COM_API CRegObject {
public:
  HRESULT AddReplacement(LPCOLESTR key, LPCOLESTR item);
  HRESULT ClearReplacements();
  HRESULT StringRegister(LPCOLESTR script);
  HRESULT StringUnregister(LPCOLESTR script);
  // The script of resource `id` of type `type` (text: UTF-8, or UTF-16 with its byte-order mark).
  HRESULT ResourceRegister(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type);
  HRESULT ResourceUnregister(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type);

private:
  HRESULT apply(std::u16string_view script, bool reg);
  HRESULT resource(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type, bool reg);
  std::vector<std::pair<std::u16string, std::u16string>> m_replacements;
};

}  // namespace ATL
