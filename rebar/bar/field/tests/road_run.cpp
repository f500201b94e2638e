/*
 * Gives a test its own folder, runs the host in it through the shell and reads the drawing saved
 * there back in the test's process.
 */
#include "road_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "gtest/gtest.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace road {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path freshFolder(const std::string& name) {
  // The process id keeps test processes running side by side apart; a second call with the same
  // name in one process empties the first folder.
  const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  return dir;
}

int runHost(const fs::path& dir, const std::string& modules, const std::string& script, const std::string& log,
            bool withStandIns, const std::string& snapshots) {
  const std::string bin = ORVA_BIN_DIR, road = PLACE_ROAD, d = dir.string();
  std::string environment;
  if (withStandIns)
    environment = "PATH='" + road + "/standins':\"$PATH\" TZRCUDAT='" + d + "' TZRCDAT='" + d + "' ORVA_UI_SNAPSHOTS='" +
                  (snapshots.empty() ? d : snapshots) + "' ";
  // After the cd, relative script and log names resolve in dir. The modules string stays unquoted
  // so that it can carry several switches.
  const std::string command = "cd '" + d + "' && " + environment + "ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" + bin + "/Orva.exe' /nologo " + modules + " /b " + script + " > " +
                              log + " 2>&1";
  // This is a wait status, not a plain exit code: a run stopped by timeout exits with 124 and
  // arrives here as 124 * 256 = 31744.
  return std::system(command.c_str());
}

OdDbDatabasePtr readStrict(const fs::path& file) {
  // EXPECT, since ASSERT cannot be used in a function that returns a value; the read goes on after
  // a failure.
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  return db;
}

}  // namespace road
