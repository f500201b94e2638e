// The main road's drawing (place-bar.dwg) in a fresh folder, made as scripts/run.sh makes it: the element's
// script, then the road's, in Orva.exe with the loader and the road's data (PLACE_ROAD). For
// the host tests of other folders that work on the road's own drawing.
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
#include "RxDynamicLinker.h"
#include "win/text.h"

namespace road {

// A command line run in the folder; what it printed, its status in *status.
inline std::string RunIn(const std::filesystem::path& dir, const std::string& command, int* status) {
  *status = std::system(("cd '" + dir.string() + "' && " + command + " > out.txt 2>&1").c_str());
  std::ifstream in(dir / "out.txt");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Orva.exe with the loader over the folder's registry, snapshots and layer standard.
inline std::string Host(const std::filesystem::path& dir) {
  return "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() +
         "' TZRCBIN='" + (dir / "BIN").string() + "' timeout 180 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" +
         ORVA_BIN_DIR + "/PvReoConcrete.orx' ";
}

// The road's data in the folder, for the host runs on the road's drawing.
inline std::string RoadEnvironment(const std::filesystem::path& dir) {
  return "TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
         dir.string() + "' ";
}

// place-bar-element.scr, then place-bar.scr, in `dir` (emptied first): place-bar.dwg there.
inline void MakeRoadDrawing(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path bin = ORVA_BIN_DIR;
  fs::remove_all(dir);
  fs::create_directories(dir / "BIN");
  // The bar sheet reads the shape catalogue and a steel table; the layer manager its standard.
  fs::copy_file(bin / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  for (const char* file : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(bin / "BIN" / file, dir / "BIN" / file);
  const std::string examples = std::string(ORVA_SOURCE_DIR) + "/examples/";
  int status = 0;
  std::string output =
      RunIn(dir, "TZRCDAT='" + bin.string() + "/DAT' " + Host(dir) + "/b '" + examples + "place-bar-element.scr'", &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  output = RunIn(dir, RoadEnvironment(dir) + Host(dir) + "/b '" + examples + "place-bar.scr'", &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  ASSERT_TRUE(fs::exists(dir / "place-bar.dwg")) << output;
}

// A drawing of the road read back in strict mode, each warning a failure. The host runs in the test's
// process (definition_env: the formwork and bar plug-ins); the classes of the other plug-ins whose objects
// the road leaves in the drawing are loaded first, so that none is kept as a proxy.
inline OdDbDatabasePtr ReadRoadStrict(const std::filesystem::path& file) {
  for (const char16_t* module : {u"PvReoCutView.orx", u"PvReoLayerManager.orx", u"PvReoBarSummary.orx",
                                 u"PvReoItemManager.orx", u"PvReoDescription.orx"})
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(module)).isNull()) << win::utf16ToUtf8(module);
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  for (const OdString& w : warnings) ADD_FAILURE() << file << ": " << win::utf16ToUtf8(w.c_str());
  return db;
}

}  // namespace road
