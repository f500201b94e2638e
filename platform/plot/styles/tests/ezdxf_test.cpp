// The outside check: ezdxf's reader reads the files written here, and tables made with ezdxf's content
// writer read here with the same values (tests/ezdxf_tables.py prints both sides in the same lines).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "ezdxf_lines.h"
#include "plot_styles_fixture.h"
#include "tables.h"
#include "win/text.h"

namespace pstest {
namespace {

const std::filesystem::path kTests = ezdxfScriptFolder();

class PlotStyleEzdxf : public PlotStyles {
protected:
  void SetUp() override {
    PlotStyles::SetUp();
    if (std::system("/usr/bin/python3 -c 'import ezdxf.addons.acadctb' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    dir = std::filesystem::temp_directory_path() / ("orva-ps-ezdxf-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
    PlotStyles::TearDown();
  }

  // The script's output per file, "file <name>" lines starting each part.
  std::map<std::string, std::vector<std::string>> run(const std::string& args) {
    const std::string cmd = "/usr/bin/python3 '" + (kTests / "ezdxf_tables.py").string() + "' " + args + " > '" +
                            (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return pstest::linesPerFile(dir / "out.txt");
  }

  std::filesystem::path dir;
};

TEST_F(PlotStyleEzdxf, ReadsTheFilesWrittenHere) {
  auto parts = run("read '" + (kTests / "golden/small.ctb").string() + "' '" + (kTests / "golden/named.stb").string() +
                   "'");
  const std::pair<const char*, OvPsPlotStyleTablePtr> tables[] = {{"small.ctb", smallColorTable(services.get())},
                                                                  {"named.stb", namedTable(services.get())}};
  for (const auto& [file, table] : tables) {
    SCOPED_TRACE(file);
    const std::vector<std::string>& theirs = parts[file];
    ASSERT_FALSE(theirs.empty());
    // ezdxf fills a colour table up to 255 styles and lists named ones by name: ours must all be there.
    for (const std::string& line : linesOf(table))
      EXPECT_NE(std::find(theirs.begin(), theirs.end(), line), theirs.end()) << line;
  }
}

TEST_F(PlotStyleEzdxf, TablesOfEzdxfReadHereWithTheSameValues) {
  auto parts = run("make '" + dir.string() + "'");
  for (const char* file : {"made.ctb", "saved.ctb", "made.stb"}) {
    SCOPED_TRACE(file);
    std::ifstream in(dir / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    OvPsPlotStyleTablePtr t = read(bytes);
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(linesOf(t), parts[file]);
  }
}

}  // namespace
}  // namespace pstest
