// A registry of its own for one test, in a temporary folder that goes with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "win/registry.h"

class ScratchRegistry {
public:
    // False when the folder cannot be made.
    bool open(const char* prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        m_dir = pattern;
        win::registrySetPath((m_dir / "registry.db").string());
        return true;
    }
    void close()
    {
        win::registrySetPath("");
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
        m_dir.clear();
    }

private:
    std::filesystem::path m_dir;
};
