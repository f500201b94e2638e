// The field commands end to end in Orva.exe on an element with a plan cut made by the placing road's
// plug-in (RoadElement.orx, ROADPLAN or ROADDISC): a run folder with the shape catalogue and a steel table, the element
// drawing, a command script run with the loader and the real modules of the module folder, and the saved drawing
// read back strictly.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbFile.h"
#include "LayerStandardCopy.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "win/text.h"

namespace plan_road {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool ExitedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

class Run {
public:
  // The folder of the run, named by the test and the process.
  explicit Run(const std::string& name)
      : dir(fs::temp_directory_path() / ("orva-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  }

  // The road's element command (ROADPLAN, or ROADDISC for a circular slab) saved as element.dwg; the
  // host's output.
  std::string makeElement(int& status, const std::string& command = "ROADPLAN") const {
    std::ofstream(dir / "element.scr") << command << "\nSAVE\nelement.dwg\nQUIT\n";
    status = std::system((host("") + "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                          road + "/RoadElement.orx' /b element.scr > element.txt 2>&1")
                             .c_str());
    return ReadAll(dir / "element.txt");
  }

  // The script run with the loader, the dialogs' pictures left in the folder; the host's output.
  std::string run(const std::string& name, const std::string& script, int& status) const {
    std::ofstream(dir / (name + ".scr")) << script;
    status = std::system((host("TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                               dir.string() + "' TZRCBIN='" + LayerStandardCopy(dir) + "' ORVA_UI_SNAPSHOTS='" + dir.string() + "'") +
                          "/ld '" + ORVA_BIN_DIR + "/PvReoConcrete.orx' /b " + name + ".scr > " + name + ".txt 2>&1")
                             .c_str());
    return ReadAll(dir / (name + ".txt"));
  }

  // The saved drawing read strictly, with the cut and layer manager plug-ins loaded; null when it cannot be
  // read. Each warning of the reading is one line of `warnings`.
  OdDbDatabasePtr readStrictly(const std::string& file, std::string& warnings) const {
    for (const char16_t* module : {u"PvReoCutView.orx", u"PvReoLayerManager.orx"})
      if (odrxDynamicLinker()->loadModule(OdString(module)).isNull()) return OdDbDatabasePtr();
    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> read;
    strict.warnings = &read;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / file).string()).c_str()), strict);
    for (const OdString& w : read) warnings += win::utf16ToUtf8(w.c_str()) + "\n";
    return db;
  }

  const fs::path dir;

private:
  std::string host(const std::string& environment) const {
    return "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
           "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo ";
  }
  const std::string road = PLACE_ROAD;
};

// The bar references of the drawing that are not erased, in handle order.
inline std::vector<YlRcBarReferencePtr> References(OdDbDatabase* db) {
  std::vector<YlRcBarReferencePtr> found;
  const OdUInt64 seed = static_cast<OdUInt64>(db->handseed());
  for (OdUInt64 h = 1; h < seed; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.isErased()) continue;
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    if (!reference.isNull()) found.push_back(reference);
  }
  return found;
}

}  // namespace plan_road
