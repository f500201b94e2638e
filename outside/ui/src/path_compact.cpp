/*
 * Shortens a path in place until its drawn width fits a number of pixels. Candidates are measured
 * with the font of the given device context, and the folders are cut before the file name.
 */
#include <string>

#include "ui/gdi.h"
#include "ui/shlwapi.h"

namespace {

int widthOf(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

BOOL PathCompactPathW(HDC dc, LPWSTR path, UINT width) {
  if (!path) return FALSE;
  std::u16string text(path);
  if (text.size() > MAX_PATH) return FALSE;
  const int limit = static_cast<int>(width);
  if (widthOf(dc, text) <= limit) return TRUE;
  const size_t slash = text.find_last_of(u"\\/");
  const std::u16string file = slash == std::u16string::npos ? text : text.substr(slash);
  const std::u16string prefix = slash == std::u16string::npos ? std::u16string() : text.substr(0, slash);
  std::u16string result;
  // The longest beginning of the folders that leaves room for "..." and the file name.
  for (size_t n = prefix.size() + 1; n-- > 0 && result.empty();) {
    // For C:\ab\f.txt the prefix is C:\ab and the file part \f.txt, so C:\a...\f.txt is tried
    // before C:\...\f.txt.
    std::u16string candidate = prefix.substr(0, n) + u"..." + file;
    if (widthOf(dc, candidate) <= limit) result = candidate;
  }
  // Then the file name itself gives way.
  const std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
  for (size_t n = name.size() + 1; n-- > 0 && result.empty();) {
    std::u16string candidate = name.substr(0, n) + u"...";
    // At n == 0 the bare "..." is taken even if it is too wide, and the function then returns
    // FALSE.
    if (widthOf(dc, candidate) <= limit || n == 0) result = candidate;
  }
  std::copy(result.begin(), result.end(), path);
  path[result.size()] = u'\0';
  return widthOf(dc, result) <= limit;
}
