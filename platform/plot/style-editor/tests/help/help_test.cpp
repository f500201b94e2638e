// Help on a topic: without the host's resource library (this program's language folder starts without
// it) the user is told and nothing else happens; then the profile's help folder, the help control's
// entry by number and a help file gone. The path found is kept for the process, so one test goes
// through the states in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OrvaPlotStyleEditor.h"
#include "OrvaProfilesManager.h"
#include "OvHost.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

using Count = size_t (*)();
using File = const char16_t* (*)(size_t);
using Command = UINT (*)(size_t);
using Data = DWORD_PTR (*)(size_t);

template <typename F>
F entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void setText(const std::u16string& key, const char16_t* name, const std::u16string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(k);
}

TEST(EditorHelp, HelpNeedsTheHostTextsAndTheHelpFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pse_help_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "help");
  win::registrySetPath((dir / "registry.db").string());
  const std::filesystem::path lang = std::filesystem::path(win::moduleFolder(nullptr)) / "lang" / "ENU";
  std::filesystem::remove(lang / "OrvaRes.dll");

  // Without the host's texts: a message, no help, and the process goes on.
  win::msgBoxClear();
  EXPECT_FALSE(pse::showHelp(180));
  auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Can't load OrvaRes.dll");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));

  // The profile's help folder with the help file: the control's entry 15 shows the topic.
  std::filesystem::create_directories(lang);
  std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / "OrvaRes.dll", lang / "OrvaRes.dll",
                             std::filesystem::copy_options::overwrite_existing);
  char16_t profile[2049] = {};
  ASSERT_TRUE(getRegCurrentProfileRoot(profile, 2049, false));
  const std::u16string helpFolder = win::windowsPath((dir / "help").string());
  setText(std::u16string(profile) + u"\\Config", u"Help", helpFolder);
  std::ofstream(dir / "help" / "orva.chm") << "help";
  HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  ASSERT_NE(control, nullptr);
  entry<void (*)()>(control, "HtmlHelp_Clear")();
  win::msgBoxClear();
  EXPECT_TRUE(pse::showHelp(190));
  ASSERT_EQ(entry<Count>(control, "HtmlHelp_Count")(), 1u);
  EXPECT_EQ(std::u16string(entry<File>(control, "HtmlHelp_File")(0)), helpFolder + u"\\orva.chm");
  EXPECT_EQ(entry<Command>(control, "HtmlHelp_Command")(0), 15u);
  EXPECT_EQ(entry<Data>(control, "HtmlHelp_Data")(0), 190u);
  EXPECT_TRUE(win::msgBoxLog().empty());

  // The help file gone: the host's message with the path, a warning, no help.
  std::filesystem::remove(dir / "help" / "orva.chm");
  EXPECT_FALSE(pse::showHelp(180));
  EXPECT_EQ(entry<Count>(control, "HtmlHelp_Count")(), 1u);
  boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(helpFolder + u"\\orva.chm"), std::u16string::npos);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));

  FreeLibrary(control);
  std::filesystem::remove(lang / "OrvaRes.dll");
  win::registrySetPath("");
  std::filesystem::remove_all(dir);
}

}  // namespace
