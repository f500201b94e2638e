// What the window tests share: the real window library loaded by path, the window found among the host's
// windows, the scripted user's actions on it, list cells, and the fixture with the test run's registry that
// opens and closes the window.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ItemManagerDlg.h"
#include "ProcAddress.h"
#include "item_env.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "sds.h"

namespace {

namespace fs = std::filesystem;

template <class F>
F exportOf(HMODULE module, const char* name) {
  return GetProcAs<F>(module, name);
}

// The real library, loaded by path so that the plug-in's load by name finds it; the module folder is the
// current one, where the resource library and the registry library lie.
class WindowLibrary {
public:
  WindowLibrary() {
    m_module = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.dll").c_str());
    EXPECT_NE(m_module, nullptr);
  }
  ~WindowLibrary() {
    if (m_module) FreeLibrary(m_module);
  }
  template <class F>
  F at(const char* name) const {
    return exportOf<F>(m_module, name);
  }
  HMODULE m_module = nullptr;
};

HWND managerWindow() {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  HWND found = nullptr;
  for (HWND owner : {static_cast<HWND>(nullptr), static_cast<HWND>(main)})
    for (HWND h : ui::ownedWindows(owner))
      if (ui::dialogTemplateId(h) == 2000 && IsWindowVisible(h)) found = h;
  return found;
}

bool act(HWND window, const char16_t* actions) {
  std::string error;
  const bool ok = ui::script::runOnWindow(window, actions, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}
bool act(HWND window, const std::u16string& actions) { return act(window, actions.c_str()); }


std::u16string cell(HWND list, int row, int column) {
  char16_t text[128] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

std::string column0(HWND window, int id) {
  HWND list = GetDlgItem(window, id);
  std::string out;
  for (int row = 0, n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); row < n; ++row)
    out += (row ? " " : "") + win::utf16ToUtf8(cell(list, row, 0));
  return out;
}

// The module folder current for the fixture: the resource and registry libraries are found by name. The
// registry is the test run's own.
class ItemWindow : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    fs::create_directories(registryDir());
    win::registrySetPath((registryDir() / "registry.db").string());
  }
  static void TearDownTestSuite() {
    // The registry may still hold its file open: the folder goes with SQLite's companions in it.
    std::error_code ignored;
    fs::remove_all(registryDir(), ignored);
  }
  static fs::path registryDir() {
    return fs::temp_directory_path() / ("orva-item-window-registry-" + std::to_string(::getpid()));
  }
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(ORVA_BIN_DIR);
  }
  void TearDown() override { fs::current_path(previous); }

  // The plug-in's command opens the manager's window, found among the host's windows; without it the
  // calling test stops (call it under ASSERT_NO_FATAL_FAILURE).
  void openWindow() {
    ItemManager_cmd();
    window = managerWindow();
    ASSERT_NE(window, nullptr);
  }
  // The plug-in's closing command, the one the window sends, takes it down.
  static void closeWindow() { RunCommand(u"YlRcShutdownManager"); }

  fs::path previous;
  HWND window = nullptr;
};


}  // namespace
