// Every DXF file of Debian's librecad-data and openscad-testing-data reads without a crash: into a
// database, or with a clear error. What reads is written as DXF and read again with the same entities.
// Prints a table of how many entities of each file were understood. A second test has ezdxf read each
// file and the kit's DXF output of it side by side (compare_dxf.py says what is compared).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "DbFile.h"

namespace {

// Gathers the DXF files below these folders and puts them through the kit's reader and writer in
// three ways. The first test compares entity counts between a first reading and a reading of the
// kit's own output. The second hands pairs of source and output to a Python script and sorts the
// reported differences into known ones and failures. The third uses a fixed list of files and lets
// another script judge pictures of them. Each test skips itself when its input files are not
// there, and the last two also when the Python modules are missing.
const char* const kFolders[] = {"/usr/share/librecad", "/usr/share/openscad/testdata"};

std::vector<std::filesystem::path> dxfFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : kFolders) {
    std::error_code ec;
    // A folder that is not installed is passed over, so one of the two packages is enough for the
    // tests to run.
    if (!std::filesystem::is_directory(folder, ec)) continue;
    // The error_code forms keep an unreadable directory from throwing. An error ends the walk of
    // this folder, and the files found so far are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string ext = it->path().extension().string();
      // The extension is lowered so that ".DXF" counts too. The unsigned char parameter matters
      // because tolower is undefined for negative values.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".dxf") files.push_back(it->path());
    }
  }
  // Directory order is unspecified. Sorting keeps the printed table and the numbering of the
  // output files the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string narrow(const OdString& s) {
  std::string out;
  // Each character becomes exactly one byte, with '?' for those outside ASCII, so cutting the
  // result at a fixed length never splits a character.
  for (int i = 0; i < s.getLength(); ++i) out += s[i] < 128 ? static_cast<char>(s[i]) : '?';
  return out;
}

TEST(FileDxfValidator, DebianDxfFilesRead) {
  std::vector<std::filesystem::path> files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "librecad-data and openscad-testing-data are not installed";
  int read = 0, refused = 0;
  long entities = 0, understood = 0;
  std::map<std::string, int> skipped;  // warning -> files
  std::printf("%-78s %8s %10s  %s\n", "file", "entities", "understood", "result");
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The counts and warnings are declared outside the try block because they are added to the
    // totals below for refused files as well.
    OdDbDxfReadCounts counts;
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.dxfCounts = &counts;
    options.warnings = &warnings;
    std::string result = "read";
    try {
      OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
      ++read;
      // Written again, it reads again with every entity that was understood.
      std::string again = odDbSaveDxf(db);
      OdDbDxfReadCounts second;
      OdDbFileReadOptions options2;
      options2.dxfCounts = &second;
      odDbLoadDxf(again.data(), again.size(), options2);
      // The second reading is held against what was understood, not against all entities of the
      // source. If 7 of 10 entities were understood, the output must contain 7 and all 7 must be
      // understood again.
      EXPECT_EQ(second.entities, counts.understood) << path;
      EXPECT_EQ(second.understood, counts.understood) << path;
    } catch (const OdError& e) {
      ++refused;
      // Refusing a file is acceptable, but only with this error code. Any other code fails the
      // test and names the file.
      EXPECT_EQ(e.code(), eBadDxfSequence) << path << ": " << narrow(e.description());
      result = narrow(e.description());
    }
    for (const OdString& w : warnings) ++skipped[narrow(w).substr(0, 100)];
    entities += counts.entities;
    understood += counts.understood;
    std::string name = path.string();
    // Keeps the end of a long path, which tells files apart. A path of 90 characters loses its
    // first 15, and "..." plus the remaining 75 fills the column of 78.
    if (name.size() > 78) name = "..." + name.substr(name.size() - 75);
    std::printf("%-78s %8d %10d  %s\n", name.c_str(), counts.entities, counts.understood, result.c_str());
  }
  std::printf("%zu files: %d read, %d refused with an error; %ld of %ld entities understood\n", files.size(), read,
              refused, understood, entities);
  for (const auto& [text, n] : skipped) std::printf("%5d files: %s\n", n, text.c_str());
  // Without this the test would pass even if every file were refused.
  EXPECT_GT(read, 0);
}

// The differences ezdxf may find, by file name (the name ends the path) and the start of what differs:
// a line of "name<TAB>difference<TAB>why" each in known_differences.txt.
std::vector<std::pair<std::string, std::string>> knownDifferences() {
  std::vector<std::pair<std::string, std::string>> known;
  // If the list cannot be opened the result is empty, and every reported difference then counts as
  // a failure.
  std::ifstream in(std::string(ORVA_SOURCE_DIR) + "/outside/kit/tests/file_validator/known_differences.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    known.emplace_back(line.substr(0, a), line.substr(a + 1, b - a - 1));
  }
  return known;
}

TEST(FileDxfValidator, EzdxfReadsTheSameDrawingInOurOutput) {
  std::vector<std::filesystem::path> files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "librecad-data and openscad-testing-data are not installed";
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kit_dxf_compare_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path list = dir / "pairs.txt", report = dir / "report.txt";
  {
    // The enclosing block closes this stream, so the whole list is on disk before the script reads
    // it.
    std::ofstream pairs(list);
    int n = 0;
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      OdDbFileReadOptions options;
      std::vector<OdString> warnings;
      options.warnings = &warnings;
      try {
        OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
        // Outputs are numbered because source files in different folders may share a name.
        const std::filesystem::path ours = dir / (std::to_string(n++) + ".dxf");
        std::ofstream(ours, std::ios::binary) << odDbSaveDxf(db);
        // A pair is listed only after its output is written, so a file that throws on the way
        // never reaches the script.
        pairs << path.string() << '\t' << ours.string() << '\n';
      } catch (const OdError&) {
        // Refused files are the first test's business.
      }
    }
  }
  const std::string script = std::string(ORVA_SOURCE_DIR) + "/outside/kit/tests/file_validator/compare_dxf.py";
  const std::string command = "/usr/bin/python3 '" + script + "' < '" + list.string() + "' > '" + report.string() + "'";
  // The exit code only tells whether the script ran through. Differences arrive as lines of the
  // report, so the script has to end with 0 even when it finds some.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto known = knownDifferences();
  std::ifstream in(report);
  std::string line;
  int differences = 0, allowed = 0;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    // A line without a tab is taken whole as the file, with an empty difference.
    const std::string file = line.substr(0, tab), what = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    bool isKnown = false;
    // An entry applies when the path ends with its name and the difference begins with its start,
    // so "a3.dxf" covers "/usr/share/librecad/library/misc/a3.dxf". The length is tested first
    // because the subtraction would wrap around for a path shorter than the name, and compare()
    // would throw.
    for (const auto& [name, start] : known)
      isKnown |= file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0 &&
                 what.compare(0, start.size(), start) == 0;
    if (isKnown) {
      ++allowed;
      continue;
    }
    ++differences;
    // This does not end the test, so one run reports all unlisted differences.
    ADD_FAILURE() << file << ": " << what;
  }
  std::printf("%zu files compared with ezdxf: %d differences, %d of them listed as known\n", files.size(),
              differences + allowed, allowed);
  std::filesystem::remove_all(dir);
}

// Ten of the files whose reading lost geometry, pictured by PNGOUT beside ezdxf's own drawing of them
// (compare_pictures.py says how they are compared); the pictures stay in the test's folder.
TEST(FileDxfValidator, PicturesBesideEzdxfsDrawing) {
  const char* const kFiles[] = {
      "/usr/share/librecad/patterns/misc02.dxf",          "/usr/share/librecad/library/elektro/fuse/fv13.dxf",
      "/usr/share/librecad/library/sheets/A2H.dxf",       "/usr/share/librecad/library/misc/a3.dxf",
      "/usr/share/openscad/testdata/dxf/transform-insert.dxf", "/usr/share/openscad/testdata/dxf/ellipse-reverse.dxf",
      "/usr/share/librecad/patterns/hexagon_b.dxf",       "/usr/share/librecad/patterns/arcs.dxf",
      "/usr/share/librecad/library/elektro/power/pe20.dxf",
      "/usr/share/librecad/library/plan/architect/Complete-Lib-V.dxf"};
  std::string list;
  for (const char* file : kFiles) {
    // One missing file skips the whole test, not just its own picture.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
    list += std::string(" '") + file + "'";
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf, PIL' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf or Pillow";
  const std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR) / "kit-dxf-pictures";
  // The folder is emptied at the start and not at the end, so it holds the pictures of the latest
  // run only.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = std::string(ORVA_SOURCE_DIR) + "/outside/kit/tests/file_validator/compare_pictures.py";
  const std::string report = (dir / "report.txt").string();
  // ORVA_BIN_DIR is joined to its neighbours as adjacent literals, so it has to be defined as a
  // string literal. Error output is redirected after the report, so Python's messages land there
  // too.
  const std::string command = "/usr/bin/python3 '" + script + "' '" ORVA_BIN_DIR "/Orva.exe' '" + dir.string() + "'" +
                              list + " > '" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Here the script's exit status is the verdict. The check does not end the test, so the report
  // is printed either way.
  EXPECT_EQ(status, 0) << text;
  std::printf("%s", text.c_str());
}
}  // namespace
