// Orva.exe run by the formwork's end-to-end tests: in a folder of its own, with a registry of its own, the
// script written there first; what it printed comes back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// modules: the program's arguments before the script ("/ld ..."); environment: assignments put in front.
inline std::string runOrva(const std::filesystem::path& dir, const std::string& modules, const std::string& script,
                           int& status, const std::string& environment = "") {
  std::ofstream(dir / "run.scr") << script;
  const std::string command = "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo " + modules + " /b run.scr > out.txt 2>&1";
  status = std::system(command.c_str());
  return readAll(dir / "out.txt");
}

// A fresh folder for a run with the real dialog libraries: the layer standard the layer manager gives their
// layer boxes in a user folder of its own, the design-code tables of bin, the pictures into `pictures`. The
// environment of runOrva for it.
inline std::string freshRunWithUserFolder(const std::filesystem::path& dir, const std::string& pictures) {
  std::filesystem::remove_all(dir);
  const std::filesystem::path user = dir / "appdata" / "Yldon" / "MOBREL RC";
  std::filesystem::create_directories(user / "BIN");
  std::filesystem::create_directories(user / "DAT");
  for (const char* file : {"BIN/BLAYKEY.BDT", "BIN/BLAYUSER.BIN"})
    std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / file, user / file);
  return "ORVA_UI_SNAPSHOTS='" + pictures + "' ORVA_APPDATA='" + (dir / "appdata").string() + "' TZRCBIN='" +
         (user / "BIN").string() + "' TZRCDAT='" ORVA_BIN_DIR "/DAT'";
}
