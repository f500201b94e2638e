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

// Runs Orva.exe over the script in a folder of its own, with the test plug-in loaded by full path and its
// folder (the sibling dialog libraries of the tests) on PATH; the exit status and the output.
struct HostRun {
    fs::path dir;
    int status = -1;
    std::string output;

    HostRun(const std::string& name, const std::string& script, const std::string& catalogue)
        : dir(fs::temp_directory_path() / ("bar_ui_host_" + name + "_" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        std::ofstream(dir / "TTvary.dat") << catalogue;
        std::ofstream(dir / "run.scr") << script;
        const std::string modules = fs::path(BAR_UI_HOST_PLUGIN).parent_path().string();
        const std::string command = "PATH='" + modules + "':\"$PATH\" ORVA_REGISTRY='" +
                                    (dir / "registry.db").string() + "' TZRCUDAT='" + dir.string() + "' timeout 60 '" +
                                    ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + BAR_UI_HOST_PLUGIN + "' /b '" +
                                    (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        status = std::system(command.c_str());
        std::ifstream out(dir / "out.txt");
        output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    }
    ~HostRun() { fs::remove_all(dir); }
    std::vector<std::string> callbacks() const
    {
        std::vector<std::string> names;
        for (const std::string& line : linesStarting(output, "BARCB "))
            names.push_back(line.substr(6, line.find(' ', 6) - 6));
        return names;
    }
};

}  // namespace

TEST(BarLibraryHost, MakeDefBarThroughTheSheet)
{
    const HostRun run("plain",
                      "!dialog\nexpect 135 { ok }\n!end\nYlRcMakeDefBar\n"
                      "!dialog\nexpect 135 { cancel }\n!end\nYlRcMakeDefBar\nQUIT\n",
                      "");
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << output;

    EXPECT_EQ(linesStarting(output, "MAKEDEFBAR"),
              (std::vector<std::string>{"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 0 marks 1 0 0 0 0 count 0"}))
        << output;
    EXPECT_EQ(run.callbacks(),
              (std::vector<std::string>{"SaveViewUcs", "TypeForms", "SaveViewUcs", "CancelDialog"}))
        << output;
    const std::vector<std::string> defined = linesStarting(output, "BARCB TypeForms");
    ASSERT_EQ(defined.size(), 1u) << output;
    const BarDialogParams record = recordOf(defined[0]);
    EXPECT_EQ(record.marks[0], 1);
    EXPECT_EQ(record.markSlot, 1);
    EXPECT_EQ(record.inputMethod, 0);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.outerDimensions, -1);  // group 0's dimension reference
    EXPECT_EQ(record.anchor.anchorChoice, 0);
}

// The shape's points taken between two showings (pick 203): the sheet's first showing ends with the pick
// as the page's button 1015 ends it, the plug-in's GetShapePoints reads the script's points, the sheet comes
// back and OK defines the bar from the catalogue's type 1. Then the mandrel diameter dialog of the tests'
// PvReoEdit.dll, found by name (pick 204), and points refused with Escape, after which Cancel writes nothing.
TEST(BarLibraryHost, ShapePointsPickedBetweenShowings)
{
    const std::string twoShowings = "!dialog\nexpect 135 { wait 10 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n";
    const HostRun run("picks",
                      twoShowings + "YlRcMakeDefBarPick\n203\n0,0\n1000,0\n1000,500\n\n" + twoShowings +
                          "YlRcMakeDefBarPick\n204\n"
                          "!dialog\nexpect 135 { wait 10 }\n!end\n!dialog\nexpect 135 { cancel }\n!end\n"
                          "YlRcMakeDefBarPick\n203\n<ESC>\nQUIT\n",
                      "1|0|0|0|0|2|0|1|1|0.03|2.5|0\r\n");
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << output;

    EXPECT_EQ(linesStarting(output, "MAKEDEFBAR"),
              (std::vector<std::string>{"MAKEDEFBAR 1 marks 1 0 0 0 0 count 1", "MAKEDEFBAR 1 marks 1 0 0 0 0 count 1",
                                        "MAKEDEFBAR 0 marks 1 0 0 0 0 count 0"}))
        << output;
    EXPECT_EQ(run.callbacks(),
              (std::vector<std::string>{"SaveViewUcs", "GetShapePoints", "TypeForms", "SaveViewUcs", "TypeForms",
                                        "SaveViewUcs", "GetShapePoints", "CancelDialog"}))
        << output;
    EXPECT_EQ(linesStarting(output, "SHAPEPOINT"),
              (std::vector<std::string>{"SHAPEPOINT 0,0,0", "SHAPEPOINT 1000,0,0", "SHAPEPOINT 1000,500,0"}))
        << output;
    // Shape type 1, variant 0, group 0 (a plain definition), no cut view, no second object.
    const std::vector<std::string> asked = linesStarting(output, "BARCB GetShapePoints");
    ASSERT_EQ(asked.size(), 2u) << output;
    EXPECT_EQ(asked[0], "BARCB GetShapePoints " + std::string("01000000") + std::string(64 - 8, '0')) << output;
    EXPECT_EQ(linesStarting(output, "EDIT CurDiaDlg").size(), 1u) << output;

    const std::vector<std::string> defined = linesStarting(output, "BARCB TypeForms");
    ASSERT_EQ(defined.size(), 2u) << output;
    const BarDialogParams afterPoints = recordOf(defined[0]), afterMandrel = recordOf(defined[1]);
    EXPECT_EQ(afterPoints.marks[0], 1);
    EXPECT_EQ(afterPoints.bendKind, 0);
    EXPECT_EQ(afterPoints.dims().shapeType, 1);
    EXPECT_EQ(afterPoints.bendDiameter, 0.0);  // the bar settings' default
    EXPECT_GT(afterPoints.dims().dimensions[0], 0.0);  // the catalogue's A
    EXPECT_GT(afterMandrel.bendDiameter, 0.0);  // the dialog's 32 mm, in display units
}
