// End to end in Orva.exe: the probe plug-in runs each jig driver and the path loop while the script
// answers with drag lines, keywords, Enter and Esc; the printed lines show the result codes, where the
// references went, and that their drag marks and visibility came back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
    if (at == 0 || output[at - 1] == '\n') lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

std::string runScript(const std::string& name, const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-jigs-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << script << "QUIT\n";
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "JigProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  return output;
}

TEST(BarJigsHost, EachDriverEndsWithItsResultCode) {
  const std::string output = runScript("drivers",
                                       "NEW\n\nJPSETUP\n"
                                       // A: Esc is quiet; a point places the new bar and moves the group.
                                       "JPA\ndrag 3,3\n^C\nJPA\ndrag 3,3\n5,5\n"
                                       // B: moved by the drag; Esc leaves it.
                                       "JPB\ndrag 3,3\n^C\nJPB\ndrag 3,3\n6,2\n"
                                       // D: the cursor halfway between the two positions takes the first.
                                       "JPD\ndrag 9,0\n5,0\n"
                                       // E: Esc, then a point projected onto the plane.
                                       "JPE\n^C\nJPE\ndrag 1,1\n4,3,2\n"
                                       // H: Enter takes the default angle (90).
                                       "JPH\n\n"
                                       // Row jig: keyword 7 with the flag; without it the word is no keyword.
                                       "JPROW\n1\nExit\nJPROW\n0\nExit\nJPROW\n0\nUndo\nJPROW\n0\n\n"
                                       // K: two flips keep the angle; Esc fails.
                                       "JPK\nFlip\nFlip\n3,4\nJPK\n^C\n"
                                       // I: a copy of the group at a point; Esc copies nothing.
                                       "JPI\n^C\nJPI\ndrag 1,1\n7,7\n"
                                       // C in mode 0: keyword 5 ignored, Enter places at the base point; in
                                       // mode 1 keyword 5 takes the copies back, Enter erases the group.
                                       "JPC\n0\nUndo\n\nJPC\n1\nUndo\nJPC\n1\nBase\nJPC\n1\n^C\nJPC\n1\n\n");
  const std::vector<std::string> expected = {
      // The group follows the drag; only marks and visibility come back on Esc.
      "JIGA 5000 group=1 point=-7.0,-7.0 1.0,0.0/v0 2.0,3.0/v0",
      "JIGA 5100 group=2 point=5.0,5.0 1.0,0.0/v0 4.0,5.0/v0",
      "JIGB -5002 1.0,0.0/v0 2.0,3.0/v0",
      "JIGB 5100 5.0,2.0/v0 5.0,2.0/v0",
      "JIGD 5100 0.0,0.0/v0 5.0,2.0/v0",
      "JIGE -5002 point=-7.0,-7.0 0.0,0.0/v0 5.0,2.0/v0",
      "JIGE 5100 point=4.0,3.0 0.0,0.0/v0 5.0,2.0/v0",
      "JIGH 5100 0.0,0.0/v0 -2.0,5.0/v0",
  };
  const std::vector<std::string> got = [&] {
    std::vector<std::string> all;
    for (const char* k : {"JIGA", "JIGB", "JIGD", "JIGE", "JIGH"})
      for (const std::string& l : linesStarting(output, k)) all.push_back(l);
    return all;
  }();
  EXPECT_EQ(got, expected) << output;
  EXPECT_EQ(linesStarting(output, "ROW"),
            (std::vector<std::string>{"ROW -5011 end=0.0,0.0", "ROW -5001 end=0.0,0.0", "ROW -5010 end=0.0,0.0",
                                      "ROW 5000 end=0.0,0.0"}))
      << output;
  const std::string rest = " 0.0,0.0/v0 -2.0,5.0/v0";
  EXPECT_EQ(linesStarting(output, "JIGK"),
            (std::vector<std::string>{"JIGK 5100 angle=0.5000 placement=4.0,4.0" + rest,
                                      "JIGK -5001 angle=0.5000 placement=-7.0,-7.0" + rest}))
      << output;
  EXPECT_EQ(linesStarting(output, "JIGI"),
            (std::vector<std::string>{"JIGI 5000 created=0 point=-7.0,-7.0" + rest,
                                      "JIGI 5100 created=2 point=7.0,7.0" + rest}))
      << output;
  // The group shows again after each series' step but a placed copy; Enter later on erases it.
  EXPECT_EQ(linesStarting(output, "JIGC"),
            (std::vector<std::string>{"JIGC 5100 created=2 flipped=0" + rest, "JIGC -5008 created=0 flipped=0" + rest,
                                      "JIGC -5005 created=0 flipped=0" + rest, "JIGC -5001 created=0 flipped=0" + rest,
                                      "JIGC 5000 created=0 flipped=0 erased erased"}))
      << output;
}

TEST(BarJigsHost, LockedCutIsUnlockedForTheAppendAndLockedAgain) {
  const std::string output = runScript("locked", "NEW\n\nJPSETUP\nJPLOCK\nJPA\n5,5\n");
  EXPECT_EQ(linesStarting(output, "JIGA"),
            std::vector<std::string>{"JIGA 5100 group=2 point=5.0,5.0 locked 1.0,0.0/v0 4.0,5.0/v0"})
      << output;
}

TEST(BarJigsHost, PathsWithEveryOption) {
  const std::string output = runScript(
      "paths",
      // LASTANGLE 90 from a line; the length option goes on in that direction; a duplicate point is
      // dropped from the temporary polyline; close in straight mode.
      "NEW\n\nLINE\n0,0\n0,10\n\nJPPATH\n5,5\nLength\n3\n5,8.0005\n10,8\nClose\n"
      // Arc mode: a tangent arc, the second-point, radius and centre options (the centre's far end is
      // appended), undo, the centre again, then close in arc mode.
      "JPPATH\n0,0\n10,0\nArc\n20,10\nSecond\n25,15\n30,10\nRadius\n5\n40,10\nCentre\n45,10\n90\n"
      "Undo\nCentre\n45,10\n90\nClose\n"
      // Esc inside the arc jig ends the loop and the path stays as it was.
      "JPPATH\n0,0\n10,0\nArc\ndrag 3,3\n^C\n");
  const std::vector<std::string> paths = linesStarting(output, "PATH");
  ASSERT_EQ(paths.size(), 3u) << output;
  EXPECT_EQ(paths[0],
            "PATH -5005 lines=3 arcs=0 5.0,5.0/0.000 5.0,8.0/0.000 5.0,8.0/0.000 10.0,8.0/0.000 5.0,5.0/0.000 "
            "vertices=3")
      << output;
  EXPECT_EQ(paths[1],
            "PATH -5005 lines=1 arcs=4 0.0,0.0/0.000 10.0,0.0/0.414 20.0,10.0/-1.000 30.0,10.0/1.000 40.0,10.0/2.414 "
            "45.0,15.0/0.162 0.0,0.0/0.000 vertices=6")
      << output;
  EXPECT_EQ(paths[2], "PATH 5000 lines=1 arcs=0 0.0,0.0/0.000 10.0,0.0/0.000 vertices=2") << output;
}

}  // namespace
