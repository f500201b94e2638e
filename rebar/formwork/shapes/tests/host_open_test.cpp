// The host program opens a drawing whose arc carries angles no drawing holds: the open reports the
// damaged object, the next command runs, and QUIT ends the host with 0.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbFile.h"
#include "shapes_env.h"

TEST(DamagedValues, HostOpensADrawingWithADamagedArcAndStaysResponsive) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-shapes-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  odDbWriteFile(drawingWithArcAngles(-4.8e52, -2.7e12), OdString((dir / "damaged.dwg").u16string().c_str()),
                OdDb::kDwg);
  std::ofstream(dir / "open.scr") << "OPEN\n" << (dir / "damaged.dwg").string() << "\nLINE\n0,0\n3,4\n\nQUIT\n";
  // The time limit turns a hang into a failure (exit 124) instead of a stuck test.
  const fs::path plugin = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "ShapeTestOwner.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld '" + plugin.string() + "' /b '" + (dir / "open.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("Drawing file damaged: object"), std::string::npos) << output;
  EXPECT_NE(output.find("(TestShapeOwner): kept as it was stored"), std::string::npos) << output;
  fs::remove_all(dir);
}
