// A folder of the fuzzing process for the files an input is written to (and the library's temporary
// files).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& fuzzFolder()
{
    static const std::string dir = [] {
        std::string d = "/tmp/orva-utils-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        setenv("TMP", d.c_str(), 1);
        return d;
    }();
    return dir;
}

inline std::string fuzzFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = fuzzFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
