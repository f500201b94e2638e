// Orva.exe over a script of the bar dialog library's tests, and reading what it printed.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BarDialogParams.h"

namespace bar_host {

namespace fs = std::filesystem;

inline std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

inline BarDialogParams recordOf(const std::string& line)
{
    BarDialogParams record;
    const std::string hex = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(hex.size(), 2 * sizeof record) << line;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record && 2 * i + 1 < hex.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return record;
}

// Orva.exe with the environment's settings and the arguments before /b, over the folder's run.scr; the exit
// status and everything it printed.
inline int runOrva(const std::string& environment, const std::string& arguments, const fs::path& dir,
                   std::string& output)
{
    const std::string command = environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo " + arguments + " /b '" +
                                (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    return status;
}

// Runs Orva.exe over the script in a folder of its own, with the test plug-in loaded by full path and its
// folder (the sibling dialog libraries of the tests) on PATH; the exit status and the output. The shape type
// page reads the catalogue (the delivered one unless the test gives one) and a steel table from the folder.
// Modules of bin named by the test (the base plug-in, which formats the pages' numbers) load first.
struct HostRun {
    fs::path dir;
    int status = -1;
    std::string output;

    // `binModules`: further modules of the host, loaded before the plug-in (files in bin).
    HostRun(const std::string& name, const std::string& script, const std::string& catalogue,
            const std::vector<std::string>& binModules = {})
        : dir(fs::temp_directory_path() / ("bar_ui_host_" + name + "_" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        if (catalogue.empty())
            fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat",
                          fs::copy_options::overwrite_existing);
        else
            std::ofstream(dir / "TTvary.dat") << catalogue;
        std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
        std::ofstream(dir / "run.scr") << script;
        const std::string modules = fs::path(BAR_UI_HOST_PLUGIN).parent_path().string();
        std::string loads;
        for (const std::string& module : binModules) loads += "/ld '" + std::string(ORVA_BIN_DIR) + "/" + module + "' ";
        status = runOrva("PATH='" + modules + "':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" + dir.string() +
                             "'",
                         loads + "/ld '" + std::string(BAR_UI_HOST_PLUGIN) + "'", dir, output);
    }
    ~HostRun() { fs::remove_all(dir); }

    // The steps below stop the calling test where they fail: call them under ASSERT_NO_FATAL_FAILURE.

    // Orva.exe ended of itself, with status 0.
    void exited() const
    {
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    }
    // Orva.exe ended with status 0 and MAKEDEFBAR printed these lines.
    void ended(const std::vector<std::string>& made) const
    {
        ASSERT_NO_FATAL_FAILURE(exited());
        EXPECT_EQ(linesStarting(output, "MAKEDEFBAR"), made) << output;
    }
    // The lines one callback printed, `count` of them.
    void callbackLines(const std::string& callback, size_t count, std::vector<std::string>& lines) const
    {
        lines = linesStarting(output, "BARCB " + callback);
        ASSERT_EQ(lines.size(), count) << callback << output;
    }
    // The records one callback printed, `count` of them.
    void records(const std::string& callback, size_t count, std::vector<BarDialogParams>& out) const
    {
        std::vector<std::string> lines;
        ASSERT_NO_FATAL_FAILURE(callbackLines(callback, count, lines));
        out.clear();
        for (const std::string& line : lines) out.push_back(recordOf(line));
    }
    // The record of a callback that ran once.
    void onlyRecord(const std::string& callback, BarDialogParams& record) const
    {
        std::vector<BarDialogParams> out;
        ASSERT_NO_FATAL_FAILURE(records(callback, 1, out));
        record = out[0];
    }
    std::vector<std::string> callbacks() const
    {
        std::vector<std::string> names;
        for (const std::string& line : linesStarting(output, "BARCB "))
            names.push_back(line.substr(6, line.find(' ', 6) - 6));
        return names;
    }
};

}  // namespace bar_host
