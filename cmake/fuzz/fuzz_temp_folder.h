// A folder of the fuzz process's own for the files its inputs are written to; it goes with the process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// "<temp>/<stem>-<pid>", made at the first call; the same folder on every later call.
inline const std::filesystem::path& fuzzTempFolder(const char* stem) {
  static const std::filesystem::path dir = [stem] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    // Its own copy of the name: the static is gone by the time the exit handler runs.
    static const std::filesystem::path* const made = new std::filesystem::path(d);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(*made, error);
    });
    return d;
  }();
  return dir;
}
