// Runs Orva.exe on a script, as the end-to-end tests of the dialog services do.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

struct OrvaRun {
  int status;
  std::string output;
};

// Orva.exe with the formwork, cut view and bar plug-ins and the named probe plug-ins of the test folder,
// running dir/run.scr with its registry in dir: the exit status and everything it printed.
inline OrvaRun RunOrva(const std::filesystem::path& dir, std::initializer_list<const char*> probes) {
  const std::filesystem::path tests = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests";
  std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                        "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx";
  for (const char* probe : probes) command += " /ld '" + (tests / probe).string() + "'";
  command += " /b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  return {status, std::string((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>())};
}
