// The stand-ins the editing commands find by name (the dialog libraries and the row dialog library, loaded
// by path once), the real view settings library and the real layer manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "LayerStandardCopy.h"
#include "win/module.h"
#include "win/text.h"

inline HMODULE LoadByPath(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

inline void LoadEditStandIns() {
  static const bool loaded = [] {
    for (const std::string& path :
         {std::string(BAR_PLACING_MODS) + "/bar/PvReoBar.dll", std::string(BAR_PLACING_MODS) + "/insert/PvReoInsert.dll",
          std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll",
          std::string(BAR_PLACING_MODS) + "/edit/PvReoBarEdit.dll"})
      if (!LoadByPath(path)) return false;
    return StartLayerManager() != nullptr;
  }();
  ASSERT_TRUE(loaded);
}
