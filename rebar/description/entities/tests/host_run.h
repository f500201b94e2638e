// Runs Orva.exe on a script in a folder of the test's own, with its own registry; answers what it
// printed, with the exit status when it was not 0.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string runHost(const std::filesystem::path& dir, const std::string& script, const std::string& modules) {
  std::ofstream(dir / "run.scr") << script;
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              ORVA_BIN_DIR + "/Orva.exe' /nologo " + modules + "/b '" + (dir / "run.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}
