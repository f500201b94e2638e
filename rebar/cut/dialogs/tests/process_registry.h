// A registry file of the test program's own, named through ORVA_REGISTRY for every library it loads.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

// The process's own registry file, removed with SQLite's companions when the program ends.
struct ProcessRegistry {
  explicit ProcessRegistry(std::string p) : path(std::move(p)) { ::setenv("ORVA_REGISTRY", path.c_str(), 1); }
  ~ProcessRegistry() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
  }
  const std::string path;
};
