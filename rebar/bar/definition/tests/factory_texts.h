// The factory tests read the plug-in's texts from the built text database, as the loader provides it.
#pragma once

#include <string>

#include "ProcAddress.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

// Loads the text database of the deliverables' folder once; false when it cannot be loaded.
inline bool LoadTextDatabase() {
  static const bool loaded = [] {
    HMODULE odbc = LoadLibraryW(u"PvReoODBC.dll");
    if (!odbc) return false;
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(odbc, "tzODBCInitW");
    std::u16string folder = win::windowsPath(ORVA_BIN_DIR);
    folder += folder.rfind(u'/', 0) == 0 ? u'/' : u'\\';
    return init && init(folder.c_str(), 1, 1033, nullptr, -1) == 1;
  }();
  return loaded;
}
