// Orva.exe run on a script in a folder, as scripts/run.sh runs it (the real modules of bin),
// and its drawings read back strictly.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbFile.h"
#include "LayerStandardCopy.h"
#include "win/text.h"

// Runs name.scr in dir, loading the plug-in at module too when given; the host's output (name.txt) is the answer.
inline std::string RunOrva(const std::filesystem::path& dir, const std::string& name, const std::string& script,
                           const std::string& module = std::string()) {
  std::ofstream(dir / (name + ".scr")) << script;
  const std::string command = "cd '" + dir.string() + "' && TZRCUDAT='" + dir.string() + "' TZRCDAT='" + dir.string() +
                              "' TZRCBIN='" + LayerStandardCopy(dir) + "' ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + ORVA_BIN_DIR +
                              "/PvReoConcrete.orx' " + (module.empty() ? std::string() : "/ld '" + module + "' ") + "/b " + name + ".scr > " + name + ".txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / (name + ".txt"));
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  return output;
}

inline OdDbDatabasePtr ReadStrictly(const std::filesystem::path& file) {
  OdDbFileReadOptions strict;
  std::vector<OdString> warnings;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(file.u16string().c_str()), strict);
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  return db;
}
