// Every DXF file of Debian's librecad-data and openscad-testing-data reads without a crash: into a
// database, or with a clear error. What reads is written as DXF and read again with the same entities.
// Prints a table of how many entities of each file were understood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DbFile.h"

namespace {

const char* const kFolders[] = {"/usr/share/librecad", "/usr/share/openscad/testdata"};

std::vector<std::filesystem::path> dxfFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : kFolders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".dxf") files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string narrow(const OdString& s) {
  std::string out;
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
      EXPECT_EQ(second.entities, counts.understood) << path;
      EXPECT_EQ(second.understood, counts.understood) << path;
    } catch (const OdError& e) {
      ++refused;
      EXPECT_EQ(e.code(), eBadDxfSequence) << path << ": " << narrow(e.description());
      result = narrow(e.description());
    }
    for (const OdString& w : warnings) ++skipped[narrow(w).substr(0, 100)];
    entities += counts.entities;
    understood += counts.understood;
    std::string name = path.string();
    if (name.size() > 78) name = "..." + name.substr(name.size() - 75);
    std::printf("%-78s %8d %10d  %s\n", name.c_str(), counts.entities, counts.understood, result.c_str());
  }
  std::printf("%zu files: %d read, %d refused with an error; %ld of %ld entities understood\n", files.size(), read,
              refused, understood, entities);
  for (const auto& [text, n] : skipped) std::printf("%5d files: %s\n", n, text.c_str());
  EXPECT_GT(read, 0);
}
}  // namespace
