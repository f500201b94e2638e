// Path parts and temporary names of the C run time.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/crt.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// Checks how the C run time's wide and narrow path functions split paths, fill temporary name
// templates, and open or probe files named in Windows form. The tests share no state. The two that
// touch the disk make a folder with the process id in its name, turn its host path into a Windows
// one with win::windowsPath, and delete the folder as their last step.
TEST(CrtPaths, SplitPathGivesDriveFolderNameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* drive;
    const char16_t* dir;
    const char16_t* name;
    const char16_t* ext;
  } cases[] = {
      {u"C:\\books\\sea.acb", u"C:", u"\\books\\", u"sea", u".acb"},
      {u"C:sea", u"C:", u"", u"sea", u""},
      {u"/tmp/a.b/c", u"", u"/tmp/a.b/", u"c", u""},
      {u"x\\y/z.tar.gz", u"", u"x\\y/", u"z.tar", u".gz"},
      {u"", u"", u"", u"", u""},
      {u"\\\\server\\share\\", u"", u"\\\\server\\share\\", u"", u""},
  };
  // The extension starts at the last dot of the last component: "z.tar.gz" gives "z.tar" and
  // ".gz", while the dot in "a.b/c" belongs to the folder. A network path has no drive, so it
  // lands in the folder part whole.
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.path));
    char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(c.path, drive, dir, name, ext);
    EXPECT_EQ(std::u16string(drive), c.drive);
    EXPECT_EQ(std::u16string(dir), c.dir);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(std::u16string(ext), c.ext);
  }
  // A component the caller passes no buffer for is skipped; one longer than its buffer is cut, never written past it.
  _wsplitpath(u"C:\\a\\b.c", nullptr, nullptr, nullptr, nullptr);
  const std::u16string longName = u"C:\\" + std::u16string(400, u'n') + u".acb";
  // _wsplitpath is told no sizes and must assume _MAX_FNAME. The eight extra characters, filled
  // with '#', show whether it wrote past that.
  char16_t name[_MAX_FNAME + 8];
  std::fill(std::begin(name), std::end(name), u'#');
  _wsplitpath(longName.c_str(), nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::u16string(name).size(), static_cast<size_t>(_MAX_FNAME - 1));
  EXPECT_EQ(name[_MAX_FNAME], u'#');
}

TEST(CrtPaths, MakeTempFillsTheSixXWithANameNotTakenYet) {
  const auto dir = std::filesystem::temp_directory_path() / ("crt_mktemp_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string base = win::windowsPath(dir.string()) + u"\\~tmpXXXXXX";
  // The template is filled in place, so each call gets its own writable copy of base.
  std::u16string first = base;
  ASSERT_NE(_wmktemp(first.data()), nullptr);
  EXPECT_EQ(first.find(u"XXXXXX"), std::u16string::npos);
  // Puts a file under the first name, so the second call finds it taken and has to choose another.
  std::ofstream(win::hostPath(first)) << "taken";
  std::u16string second = base;
  ASSERT_NE(_wmktemp(second.data()), nullptr);
  EXPECT_NE(second, first);
  // With the last five characters equal, the two names can differ only in the first of the six
  // replaced ones.
  EXPECT_EQ(second.substr(second.size() - 5), first.substr(first.size() - 5)) << "the digits are the process's";

  std::string narrow = "~nXXXXXX";
  EXPECT_NE(_mktemp(narrow.data()), nullptr);
  // Too short, not ending in six X, and empty: each is refused and the text stays as it was.
  for (const char* bad : {"short", "~abXXXXX1", ""}) {
    std::string text = bad;
    EXPECT_EQ(_mktemp(text.data()), nullptr) << bad;
    EXPECT_EQ(text, bad);
  }
  EXPECT_EQ(_wmktemp(nullptr), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(CrtPaths, OpenAndAccessFollowTheWindowsPathAndMode) {
  const auto dir = std::filesystem::temp_directory_path() / ("crt_open_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Written in binary, so the CR LF pairs reach the disk as they stand here.
  std::ofstream(dir / "lines.tfw", std::ios::binary) << "0.5\r\n-0.5\r\n";
  const std::u16string path = win::windowsPath((dir / "lines.tfw").string());

  // Text mode drops the CR of each line end; "rb" keeps it.
  for (const auto& [mode, expected] : {std::pair{u"r", std::string("0.5\n-0.5\n")}, {u"rb", "0.5\r\n-0.5\r\n"}}) {
    FILE* file = _wfopen(path.c_str(), mode);
    ASSERT_NE(file, nullptr);
    char buffer[64] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, n), expected) << win::utf16ToUtf8(mode);
  }
  // Six reals read as world files are, with the line end in the format.
  FILE* text = _wfopen(path.c_str(), u"r");
  ASSERT_NE(text, nullptr);
  double a = 0, b = 0;
  // "\n" in a scanf format skips a run of white space, so the next call starts right at "-0.5".
  EXPECT_EQ(std::fscanf(text, "%lf\n", &a), 1);
  EXPECT_EQ(std::fscanf(text, "%lf\n", &b), 1);
  std::fclose(text);
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, -0.5);

  // Cleared first, so that an ENOENT from an earlier call cannot pass for this one's.
  errno = 0;
  EXPECT_EQ(_wfopen((path + u"x").c_str(), u"r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_wfopen(nullptr, u"r"), nullptr);

  EXPECT_EQ(_waccess(path.c_str(), 0), 0);
  // 6 asks for reading (4) and writing (2) together, 0 only for existence; 1 is no valid mode and
  // gives EINVAL below.
  EXPECT_EQ(_waccess(path.c_str(), 6), 0);
  EXPECT_EQ(_waccess(win::windowsPath(dir.string()).c_str(), 0), 0) << "a folder exists too";
  errno = 0;
  EXPECT_EQ(_waccess((path + u"x").c_str(), 0), -1);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(_waccess(path.c_str(), 1), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(_waccess(nullptr, 0), -1);
  std::filesystem::remove_all(dir);
}

}  // namespace
