// The shell's text-only path helpers: a path made canonical, and the path from a folder or file to
// another.
#include <gtest/gtest.h>

#include <string>

#include "win/file.h"
#include "win/shlwapi.h"
#include "win/text.h"

namespace {

std::string utf8(const char16_t* text) { return win::utf16ToUtf8(text); }

TEST(ShellPaths, CanonicalFormsDropDotPartsAndKeepTheRoot) {
  struct Case {
    const char16_t* path;
    const char* canonical;
  } cases[] = {
      {u"C:\\p\\.\\img\\..\\a.tif", "C:\\p\\a.tif"},
      {u"C:\\..\\..\\a.tif", "C:\\a.tif"},
      {u"\\\\server\\share\\x\\..\\y\\", "\\\\server\\share\\y\\"},
      {u"/tmp/raster/./plan.png", "/tmp/raster/plan.png"},
      {u"img\\..\\..\\a.tif", "a.tif"},
      {u"C:\\p\\..", "C:\\"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    // The '#' shows that the call wrote something: for the empty path an untouched buffer would
    // read "#", not "".
    char16_t out[MAX_PATH] = {u'#'};
    EXPECT_TRUE(PathCanonicalizeW(out, c.path)) << c.canonical;
    EXPECT_EQ(utf8(out), c.canonical);
  }
  char16_t out[MAX_PATH] = {u'#'};
  EXPECT_FALSE(PathCanonicalizeW(out, nullptr));
  EXPECT_EQ(out[0], 0);
  // Three units of root plus MAX_PATH letters cannot fit a MAX_PATH buffer.
  const std::u16string tooLong = u"C:\\" + std::u16string(MAX_PATH, u'n');
  EXPECT_FALSE(PathCanonicalizeW(out, tooLong.c_str()));
  EXPECT_EQ(out[0], 0);
}

TEST(ShellPaths, RelativePathsClimbOnlyWhereTheFoldersDiffer) {
  struct Case {
    const char16_t* from;
    // FILE_ATTRIBUTE_DIRECTORY makes the last part of from a folder. With 0 it is a file name and
    // costs no climb, so from C:\p\q\drawing.dwg only q is left, by one "..".
    DWORD attributes;
    const char16_t* to;
    const char* relative;  // null: refused
  } cases[] = {
      {u"C:\\p\\", FILE_ATTRIBUTE_DIRECTORY, u"C:\\p\\img\\a.tif", ".\\img\\a.tif"},
      {u"c:\\P", FILE_ATTRIBUTE_DIRECTORY, u"C:\\p\\a.tif", ".\\a.tif"},
      {u"C:\\p\\q\\", FILE_ATTRIBUTE_DIRECTORY, u"C:\\p\\img\\a.tif", "..\\img\\a.tif"},
      {u"C:\\p\\q\\drawing.dwg", 0, u"C:\\p\\a.tif", "..\\a.tif"},
      {u"/tmp/p/", FILE_ATTRIBUTE_DIRECTORY, u"/tmp/p/img/a.tif", ".\\img\\a.tif"},
      {u"C:\\p\\", FILE_ATTRIBUTE_DIRECTORY, u"D:\\p\\a.tif", nullptr},
  };
  for (const Case& c : cases) {
    char16_t out[MAX_PATH] = {u'#'};
    EXPECT_EQ(PathRelativePathToW(out, c.from, c.attributes, c.to, 0), c.relative ? TRUE : FALSE) << utf8(c.to);
    // A refusal, as between C: and D:, must still leave an empty string.
    EXPECT_EQ(utf8(out), c.relative ? c.relative : "") << utf8(c.from);
  }
  char16_t out[MAX_PATH] = {};
  EXPECT_FALSE(PathRelativePathToW(out, nullptr, 0, u"C:\\a", 0));
}

}  // namespace
