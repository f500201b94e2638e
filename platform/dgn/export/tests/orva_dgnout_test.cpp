// Orva.exe end to end: a drawing made by ezdxf read with DXFIN and written with DGNOUT; the command line
// shows the warning of the entity the export does not convert, and GDAL's ogrinfo lists the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string commandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

TEST(DgnOutOrva, AnEzdxfDrawingBecomesADesignFileThatGdalLists) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  const fs::path dir = fs::temp_directory_path() / ("orva-dgnout-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string make = "/usr/bin/python3 '" DGN_TEST_DIR "/ezdxf_drawing.py' '" + (dir / "plan.dxf").string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "plan.dxf").string() << "\n"
                                 << "DGNOUT\n" << (dir / "plan.dgn").string() << "\n\n\n";
  const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                          "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
  const std::string log = readAll(dir / "out.txt");
  EXPECT_EQ(count(log, "has failed: Export of AcDbSpline has not been implemented"), 1u) << log;
  EXPECT_EQ(count(log, "has failed"), 1u) << log;
  EXPECT_NE(log.find("plan.dgn written: 7 elements"), std::string::npos) << log;

  // A unit code the kit does not know is refused before anything is exported or written.
  std::ofstream(dir / "bad.scr") << "DXFIN\n" << (dir / "plan.dxf").string() << "\n"
                                 << "DGNOUT\n" << (dir / "bad.dgn").string() << "\n99\n";
  const std::string bad = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                          "/Orva.exe' /nologo /b bad.scr > bad.txt 2>&1";
  std::system(bad.c_str());
  EXPECT_NE(readAll(dir / "bad.txt").find("Unknown unit code 99"), std::string::npos) << readAll(dir / "bad.txt");
  EXPECT_FALSE(fs::exists(dir / "bad.dgn"));

  const std::string listing = commandOutput("ogrinfo -ro -al -q '" + (dir / "plan.dgn").string() + "' 2>&1");
  fs::remove_all(dir);
  // Lines (the ray among them), the circle as an ellipse, the arc, the closed polyline as a line string.
  EXPECT_EQ(count(listing, "Type (Integer) = 3\n"), 3u) << listing;
  EXPECT_EQ(count(listing, "Type (Integer) = 15\n"), 1u) << listing;
  EXPECT_EQ(count(listing, "Type (Integer) = 16\n"), 1u) << listing;
  EXPECT_EQ(count(listing, "Type (Integer) = 4\n"), 1u) << listing;
  // The wipeout's area as a shape, its vertices where ezdxf put them.
  EXPECT_EQ(count(listing, "Type (Integer) = 6\n"), 1u) << listing;
  EXPECT_NE(listing.find("POLYGON Z ((60 0 0,64 0 0,64 2 0,61 3 0,60 0 0))"), std::string::npos) << listing;
  // Coordinates in drawing units; the ray a million units long.
  EXPECT_NE(listing.find("LINESTRING Z (1 2 0,4 6 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("(2 2 0,1000002 2 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("(40 0 0,44 0 0,44 3 0,40 3 0,40 0 0)"), std::string::npos) << listing;
  // Colours: by layer gives the layer's (red walls, blue axes), the green line its own; weights 30 and 53.
  EXPECT_EQ(count(listing, "ColorIndex (Integer) = 1\n"), 3u) << listing;
  EXPECT_EQ(count(listing, "ColorIndex (Integer) = 3\n"), 1u) << listing;
  EXPECT_EQ(count(listing, "ColorIndex (Integer) = 5\n"), 2u) << listing;
  // GDAL finds the colours of those indices in the file's colour table.
  EXPECT_EQ(count(listing, "c:#ff0000"), 3u) << listing;
  EXPECT_EQ(count(listing, "c:#0000ff"), 2u) << listing;
  EXPECT_EQ(count(listing, "Weight (Integer) = 2\n"), 6u) << listing;  // 30 and the layers' default weight
  EXPECT_EQ(count(listing, "Weight (Integer) = 4\n"), 1u) << listing;
  // The layers' levels carry their elements; the wipeout on layer "0" is on the default level, 1.
  EXPECT_EQ(count(listing, "Level (Integer) = 1\n"), 1u) << listing;
  EXPECT_EQ(count(listing, "Level (Integer) = 3\n") + count(listing, "Level (Integer) = 4\n"), 6u) << listing;
}

TEST(DgnOutOrva, TextsHatchesAndBlockReferencesReachTheDesignFile) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  const fs::path dir = fs::temp_directory_path() / ("orva-dgnout-notes-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string make = "/usr/bin/python3 '" DGN_TEST_DIR "/ezdxf_annotations.py' '" + (dir / "notes.dxf").string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "notes.dxf").string() << "\n"
                                 << "DGNOUT\n" << (dir / "notes.dgn").string() << "\n\n\n";
  const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                          "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
  const std::string log = readAll(dir / "out.txt");
  EXPECT_EQ(count(log, "has failed"), 0u) << log;
  const std::string listing = commandOutput("ogrinfo -ro -al -q '" + (dir / "notes.dgn").string() + "' 2>&1");
  fs::remove_all(dir);
  // The text at its origin; the multiline text's two lines, the second below the first.
  EXPECT_EQ(count(listing, "Type (Integer) = 17\n"), 3u) << listing;
  EXPECT_NE(listing.find("Text (String) = Wall A"), std::string::npos) << listing;
  EXPECT_NE(listing.find("POINT Z (1 2 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Text (String) = first"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Text (String) = second"), std::string::npos) << listing;
  EXPECT_NE(listing.find("POINT Z (20 7 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("POINT Z (20 2 0)"), std::string::npos) << listing;
  // GDAL lists what cells and text nodes hold, not the cells: the hatch's complex shape of its loop and the
  // door's line of each insert, placed and turned.
  EXPECT_EQ(count(listing, "Type (Integer) = 14\n"), 1u) << listing;
  EXPECT_EQ(count(listing, "Type (Integer) = 3\n"), 2u) << listing;
  EXPECT_NE(listing.find("(40 0 0,44 0 0,44 3 0,40 3 0,40 0 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("LINESTRING Z (10 20 0,11 20 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("LINESTRING Z (30 20 0,30 21 0)"), std::string::npos) << listing;
}

// Dimensions drawn from the blocks ezdxf rendered and a leader with its text: every entity goes over (the
// dimensions and the note are v8 elements, kept in the database); the file holds the leader's cell, its
// text and its hook line, carried one arrow size (2.5, the style's) along the annotation.
TEST(DgnOutOrva, DimensionsAndALeaderGoOverWithoutFailure) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  const fs::path dir = fs::temp_directory_path() / ("orva-dgnout-dims-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string make = "/usr/bin/python3 '" DGN_TEST_DIR "/ezdxf_dimensions.py' '" + (dir / "dims.dxf").string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "dims.dxf").string() << "\n"
                                 << "DGNOUT\n" << (dir / "dims.dgn").string() << "\n\n\n";
  const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                          "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
  const std::string log = readAll(dir / "out.txt");
  EXPECT_EQ(count(log, "has failed"), 0u) << log;
  const std::string listing = commandOutput("ogrinfo -ro -al -q '" + (dir / "dims.dgn").string() + "' 2>&1");
  fs::remove_all(dir);
  EXPECT_EQ(count(listing, "Text (String) = see detail"), 1u) << listing;
  EXPECT_NE(listing.find("LINESTRING Z (7.5 15.0 0,5 15 0)"), std::string::npos) << listing;
}
