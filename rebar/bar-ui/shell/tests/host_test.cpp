// End to end in the host program: a bar plug-in of the tests' own, loaded by full path, runs StartBar of
// the real library from its command; the script drives the sheet. Each callback prints its record.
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

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

BarDialogParams recordOf(const std::string& line)
{
    BarDialogParams record;
    const std::string hex = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(hex.size(), 2 * sizeof record) << line;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record && 2 * i + 1 < hex.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return record;
}

}  // namespace

TEST(BarLibraryHost, MakeDefBarThroughTheSheet)
{
    const fs::path dir = fs::temp_directory_path() / ("bar_ui_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The shape type page needs the delivered catalogue, a steel table and the rounding lists (PATH).
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
    // OK waits for the shape's points: the first showing takes them (pick 203).
    std::ofstream(dir / "run.scr") << "!dialog\nexpect 135 { click 1015 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                                   << "YlRcMakeDefBar\n"
                                   << "!dialog\nexpect 135 { cancel }\n!end\nYlRcMakeDefBar\nQUIT\n";
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' TZRCUDAT='" + dir.string() +
                                "' TZRCDAT='" + dir.string() + "' PATH='" + BAR_PAGE_CONCRETE + "':\"$PATH\"" +
                                " timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + BAR_UI_HOST_PLUGIN +
                                "' /b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    EXPECT_EQ(linesStarting(output, "MAKEDEFBAR"),
              (std::vector<std::string>{"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 0 marks 1 0 0 0 0 count 0"}))
        << output;
    std::vector<std::string> names;
    for (const std::string& line : linesStarting(output, "BARCB ")) names.push_back(line.substr(0, line.find(' ', 6)));
    EXPECT_EQ(names, (std::vector<std::string>{"BARCB SaveViewUcs", "BARCB TypeForms", "BARCB SaveViewUcs",
                                               "BARCB CancelDialog"}))
        << output;
    const std::vector<std::string> defined = linesStarting(output, "BARCB TypeForms");
    ASSERT_EQ(defined.size(), 1u) << output;
    const BarDialogParams record = recordOf(defined[0]);
    EXPECT_EQ(record.marks[0], 1);
    EXPECT_EQ(record.markSlot, 1);
    EXPECT_EQ(record.inputMethod, 0);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.outerDimensions, 0);  // group 0's dimension reference: the bar settings' SectionMeasure
    EXPECT_EQ(record.anchor.anchorChoice, 0);
    fs::remove_all(dir);
}
