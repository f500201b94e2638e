// Runs Orva.exe on a script in a folder of the test's own, with its own registry; answers what it
// printed, with the exit status when it was not 0. Picks out lines of what it printed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The lines of the output that start with one of the texts, in order.
inline std::vector<std::string> LinesStarting(const std::string& output, const std::vector<std::string>& starts) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (const std::string& start : starts)
      if (line.compare(0, start.size(), start) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}
