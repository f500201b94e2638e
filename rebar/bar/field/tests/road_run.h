// What the field commands' runs in Orva.exe share: a fresh folder with the steel and shape tables, the host
// started there with the placing road's stand-ins, and the saved drawing read back strictly.
#pragma once

#include <filesystem>
#include <string>

#include "DbDatabase.h"

namespace road {

std::string readAll(const std::filesystem::path& p);

// An empty folder under the temporary one, with TTvary.dat and a steel table of B500B in 8 to 20 mm.
std::filesystem::path freshFolder(const std::string& name);

// Orva.exe run in the folder on the script with the given module switches, its output into log: the exit
// status of the shell. With the road's stand-ins on PATH and the dialogs' snapshots into snapshots (when
// given) for the loader runs.
int runHost(const std::filesystem::path& dir, const std::string& modules, const std::string& script,
            const std::string& log, bool withStandIns, const std::string& snapshots = "");

// The drawing read strictly (the cut plug-in loaded first); every warning is a test failure.
OdDbDatabasePtr readStrict(const std::filesystem::path& file);

}  // namespace road
