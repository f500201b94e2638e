// The depth jig in Orva.exe: the probe plug-in drags the depth of the cut line (0,0)-(100,0) while the
// script answers with drag lines, a point, other text, a keyword and Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> depthLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t at = 0;
  while ((at = output.find("DEPTH status=", at)) != std::string::npos) {
    const size_t end = output.find('\n', at);
    lines.push_back(output.substr(at, end - at));
    at = end;
  }
  return lines;
}

}  // namespace

TEST(DepthJigHost, DragsTheOffsetSquareToTheLine) {
  const fs::path dir = fs::temp_directory_path() / ("orva-depth-jig-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutJigProbe.orx";
  const std::string output = runHost(dir,
                                     // A point on the line changes nothing; accepted there, no depth.
                                     "CUTDEPTH\ndrag 30,0\n70,0\n"
                                     // A move along the line keeps the depth; the last sample is taken.
                                     "CUTDEPTH\ndrag 50,40\ndrag 90,40\n20,40\n"
                                     // To the other side, accepted elsewhere.
                                     "CUTDEPTH\ndrag 10,-25\n60,-30\n"
                                     // A UCS turned about X: the depth stays in its XY plane.
                                     "CUTDEPTHUCS\ndrag 50,20,5\n50,20,5\n"
                                     // Other text, then Escape: the point is left alone.
                                     "CUTDEPTH\ndrag 50,40\nnothing\n"
                                     "CUTDEPTH\ndrag 50,40\n^C\n"
                                     // A keyword of the jig's list is answered as a keyword.
                                     "CUTDEPTH\ndrag 50,40\nBack\n"
                                     "QUIT\n",
                                     "/ld '" + probe.string() + "' ");
  const std::vector<std::string> expected = {
      "DEPTH status=5100 point=100.00,0.00,0.00 updates=0 cursor=-1 band=1/2 outline=100.00,0.00,0.00 0.00,0.00,0.00",
      "DEPTH status=5100 point=50.00,40.00,0.00 updates=1 cursor=-1 band=1/2 outline=100.00,40.00,0.00 0.00,40.00,0.00",
      "DEPTH status=5100 point=50.00,-30.00,0.00 updates=2 cursor=-1 band=1/2 outline=100.00,-30.00,0.00 0.00,-30.00,0.00",
      "DEPTH status=5100 point=50.00,17.32,10.00 updates=1 cursor=-1 band=1/2 outline=100.00,17.32,10.00 0.00,17.32,10.00",
      "DEPTH status=5000 point=-1.00,-1.00,-1.00 updates=1 cursor=-1 band=1/2 outline=100.00,40.00,0.00 0.00,40.00,0.00",
      "DEPTH status=-5002 point=-1.00,-1.00,-1.00 updates=1 cursor=-1 band=1/2 outline=100.00,40.00,0.00 0.00,40.00,0.00",
      "DEPTH status=-5005 point=-1.00,-1.00,-1.00 updates=1 cursor=-1 band=1/2 outline=100.00,40.00,0.00 0.00,40.00,0.00",
  };
  EXPECT_EQ(depthLines(output), expected) << output;
  EXPECT_NE(output.find("Depth of the cut: "), std::string::npos) << output;
  fs::remove_all(dir);
}
