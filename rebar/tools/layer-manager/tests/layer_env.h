// The host started once per test program with PvReoLayerManager.orx from bin (which brings the base
// plug-in), the built text database, and the layer standard's data folder TZRCBIN: a fresh copy of the
// delivered files for each test that asks (StandardFolder).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <array>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "YlRcLayerManager.h"

// The working drawing of the host's current document.
OdDbDatabase* hostDatabase();

// A fresh drawing made the working one; the previous one comes back when the scope ends.
class ScratchDrawing {
public:
    ScratchDrawing();
    ~ScratchDrawing();
    OdDbDatabase* get() const { return m_db.get(); }

private:
    OdDbDatabasePtr m_db;
    OdDbDatabase* m_previous;
};

// TZRCBIN names a folder of its own holding copies of the delivered files (bin/BIN) while it lives;
// the folder goes with it.
class StandardFolder {
public:
    explicit StandardFolder(bool withFiles = true);
    ~StandardFolder();
    const std::filesystem::path& path() const { return m_path; }
    std::string read(const char* name) const;
    void write(const char* name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// The command line since the last clear.
std::u16string HostOutput();
void ClearHostOutput();

// The text of group 22 as the text database has it.
std::u16string LayerText(int id);

// A manager that belongs to no drawing, with the key words (key word, prompt, group triples) and for each
// the users ("NAME:colour:linetype" separated by '|').
YlRcLayerManagerPtr MakeManager(const std::vector<std::array<const char16_t*, 3>>& keyWords,
                                const std::vector<const char16_t*>& users = {});
