// The settings window in Orva.exe over the table plug-in and the rebar loader: a new text style asked for
// in the appearance dialog's header zone runs the plug-in's style dialog (the table tests' drawing explorer
// makes the style current as the host's STYLE does), and the appearance dialog opens again at that zone
// with the new style; the table is then placed with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TableSettingsHost, NewTextStyleReopensTheZone) {
  const fs::path dir = fs::temp_directory_path() / ("orva-table-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples/bar-schemes.dwg", dir / "bars.dwg");
  // The layer standard the layer manager gives every drawing, in the user's BIN folder.
  const fs::path bin = dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN";
  fs::create_directories(bin);
  for (const char* name : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / name, bin / name);
  ::setenv("ORVA_APPDATA", (dir / "appdata").c_str(), 1);
  fs::create_directories(PICTURE_DIR);
  ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\nNEWSTYLE\nWide\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      // The header zone's text dialog opened again: the new style is the one shown.
      "!dialog\nexpect 139 { expect 140 { snapshot table_style_reopened; ok }; ok }\n!end\n"
      "YlRcBarTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "tab 1\n"
      "click 1098; expect 139 { click 1098; expect 140 { click 1148 } }\n"
      "!end\n"
      "Wide\n"
      "0,-1600\n"
      "SAVEAS\n" + (dir / "table.dwg").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx /ld '" + std::string(EXPFONTS_MODULE) + "' /ld '" +
                     std::string(TABLE_STYLES) + "' ");
  // The text dialog of the header zone twice: asked for a new style, then, once the style command has
  // ended, opened again by itself (its picture shows the new style).
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 140 \"Text: Header texts\" opened"), 2u) << output;
  const size_t styled = output.find("Text style: Wide");
  ASSERT_NE(styled, std::string::npos) << output;
  EXPECT_NE(output.find("dialog PvReoBarTable.tzr 140 \"Text: Header texts\" opened", styled), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_style_reopened.png"));
  EXPECT_TRUE(fs::exists(dir / "table.dwg")) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  fs::remove_all(dir);
}

}  // namespace
