// Paths shortened to a width: what fits stays, folders in the middle give way first, the file name last.
#include <gtest/gtest.h>

#include <string>

#include "ui/gdi.h"
#include "ui/shlwapi.h"

namespace {

int widthOf(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

TEST(PathCompact, FoldersGiveWayBeforeTheFileName) {
  HDC dc = CreateCompatibleDC(nullptr);
  const std::u16string path = u"C:\\Users\\Draughtsman\\Plot Styles\\Monochrome Road.ctb";
  const int full = widthOf(dc, path);
  struct Case {
    int width;
    bool fits;
  };
  for (const Case& c : {Case{full, true}, Case{full - 20, true}, Case{widthOf(dc, u"C:...\\Monochrome Road.ctb"), true},
                        Case{widthOf(dc, u"Mono..."), true}, Case{1, false}}) {
    SCOPED_TRACE(c.width);
    char16_t buffer[MAX_PATH + 1] = {};
    std::copy(path.begin(), path.end(), buffer);
    EXPECT_EQ(PathCompactPathW(dc, buffer, static_cast<UINT>(c.width)) != FALSE, c.fits);
    const std::u16string out(buffer);
    if (c.width >= full) {
      EXPECT_EQ(out, path);
      continue;
    }
    if (c.fits) EXPECT_LE(widthOf(dc, out), c.width);
    EXPECT_NE(out.find(u"..."), std::u16string::npos);
    if (c.width >= widthOf(dc, u"C:...\\Monochrome Road.ctb")) {
      EXPECT_EQ(out.substr(out.size() - 20), u"\\Monochrome Road.ctb");
      EXPECT_EQ(out.substr(0, 2), u"C:");
    }
  }
  DeleteDC(dc);
}

}  // namespace
