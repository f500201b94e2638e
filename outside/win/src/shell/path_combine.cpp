#include <algorithm>
#include <string>
#include <vector>

#include "win/shlwapi.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool hasDrive(const std::u16string& p) {
  return p.size() >= 2 && p[1] == u':' && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z'));
}

bool startsAtRoot(const std::u16string& p) { return (!p.empty() && isSeparator(p[0])) || hasDrive(p); }

// The root part ("X:\", "\\server\share\", "\" or "") and the rest.
size_t rootLength(const std::u16string& p) {
  if (hasDrive(p)) return p.size() > 2 && isSeparator(p[2]) ? 3 : 2;
  if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
    size_t n = 2, parts = 0;
    while (n < p.size() && parts < 2) {
      if (isSeparator(p[n])) ++parts;
      ++n;
    }
    return n;
  }
  return !p.empty() && isSeparator(p[0]) ? 1 : 0;
}

}  // namespace

extern "C" {

BOOL PathIsRelativeW(LPCWSTR path) {
  if (!path) return TRUE;
  return startsAtRoot(path) ? FALSE : TRUE;
}

LPWSTR PathCombineW(LPWSTR out, LPCWSTR folder, LPCWSTR file) {
  if (!out) return nullptr;
  out[0] = 0;
  const std::u16string dir = folder ? folder : u"";
  const std::u16string name = file ? file : u"";
  if (dir.empty() && name.empty()) return nullptr;
  std::u16string joined;
  if (startsAtRoot(name) || dir.empty())
    joined = name;
  else if (name.empty())
    joined = dir;
  else
    joined = dir + (isSeparator(dir.back()) ? u"" : u"\\") + name;
  for (char16_t& c : joined)
    if (c == u'/') c = u'\\';

  const size_t root = rootLength(joined);
  std::u16string result = joined.substr(0, root);
  std::vector<std::u16string> parts;
  std::u16string part;
  const bool trailing = joined.size() > root && isSeparator(joined.back());
  for (size_t i = root; i <= joined.size(); ++i) {
    if (i == joined.size() || joined[i] == u'\\') {
      if (part == u"..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != u".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += joined[i];
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) result += (i ? u"\\" : u"") + parts[i];
  if (trailing && !parts.empty()) result += u'\\';
  if (result.size() >= MAX_PATH) return nullptr;
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
  return out;
}
}
