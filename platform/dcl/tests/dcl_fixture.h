// The engine's test fixture: its resource library, the default table, a Parser that does not pause, and
// a temporary folder whose files the host's search (the tests' own sds_findfile) finds.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DclText.h"
#include "DefaultAttributes.h"
#include "Errors.h"
#include "Parser.h"
#include "win/msgbox.h"

namespace dcltest {

// The names the tests' sds_findfile was asked for, and the folder it searches.
std::vector<std::u16string>& searched();
std::string& searchFolder();

// The resource library, loaded once per test process.
HMODULE resources();
// The dialog state's Parser (the one the dlg functions use) with the built-in texts, once per process.
void initialiseEngine();

std::string readFile(const std::filesystem::path& path);

class DclTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the folder; its path ('/' separators).
    std::string write(const std::string& name, const std::string& text);
    // Loads the built-in texts (files 1 and 2).
    void builtIns();
    // Starts again in a fresh folder with a fresh Parser, the built-in texts and these files (name, text).
    void restart(const std::vector<std::pair<std::string, std::string>>& files);
    // Writes and loads a file; the result.
    int32_t load(const std::string& name, const std::string& text, int32_t* number = nullptr);
    // Texts of the message boxes shown since SetUp (or the last clear).
    std::vector<std::string> boxes() const;
    std::vector<std::string> captions() const;
    // The log messages of the last load the error log keeps, joined, without their level prefixes.
    std::string logText() const;
    // The root of the named definition in the last file read.
    TreeNode* definition(const std::string& name) const;

    std::unique_ptr<Parser> m_parser;
    std::filesystem::path m_dir;
};

}  // namespace dcltest

namespace dcltest {
// A parameterised case's name from its `what`: letters and digits, the rest as '_'.
struct CaseName {
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name + "_" + std::to_string(info.index);
    }
};
}  // namespace dcltest
