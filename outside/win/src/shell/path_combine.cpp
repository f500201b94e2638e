/*
 * Joins, canonicalizes and relates paths purely as text, without asking the file system.
 * rootLength() separates a path's root from its parts. PathCombineW and PathCanonicalizeW resolve
 * "." and ".." with a stack of parts, so ".." never climbs above the root, and build the result
 * from what is left; the first writes backslashes throughout, the second keeps forward slashes
 * between parts. Output buffers must hold MAX_PATH units, as their size is not passed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "win/shlwapi.h"
#include "win/text.h"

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
    // In "\\server\share\x" the scan stops after the second separator behind the leading pair, so
    // the root has 15 units. A path that ends sooner is root as a whole.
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
  // A name that starts with a separator or a drive replaces the folder instead of being appended
  // to it.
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
  // The loop runs one step past the last unit so that the final part is closed too.
  for (size_t i = root; i <= joined.size(); ++i) {
    if (i == joined.size() || joined[i] == u'\\') {
      if (part == u"..") {
        // With nothing left to remove, ".." is dropped: "C:\a" and "..\..\b" give "C:\b".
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
  // MAX_PATH counts the terminator, so at most 259 units fit; on failure `out` stays empty.
  if (result.size() >= MAX_PATH) return nullptr;
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
  return out;
}
}

namespace {

// A path's parts after its root, empty ones left out, each with the separator written before it.
struct PathParts {
  std::u16string root;
  std::vector<std::u16string> parts;
  std::vector<char16_t> separators;
  bool trailing = false;
};

PathParts splitPath(const std::u16string& p) {
  PathParts out;
  const size_t root = rootLength(p);
  out.root = p.substr(0, root);
  out.trailing = p.size() > root && isSeparator(p.back());
  std::u16string part;
  char16_t before = u'\\';
  for (size_t i = root; i <= p.size(); ++i) {
    if (i == p.size() || isSeparator(p[i])) {
      if (!part.empty()) {
        out.parts.push_back(part);
        out.separators.push_back(before);
      }
      part.clear();
      if (i < p.size()) before = p[i];
    } else {
      part += p[i];
    }
  }
  return out;
}

BOOL putResult(LPWSTR out, const std::u16string& result) {
  if (result.size() >= MAX_PATH) return FALSE;
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
  return TRUE;
}

std::u16string rootKey(std::u16string root) {
  for (char16_t& c : root)
    if (c == u'/') c = u'\\';
  return root;
}

}  // namespace

extern "C" {

BOOL PathCanonicalizeW(LPWSTR out, LPCWSTR path) {
  if (!out) return FALSE;
  out[0] = 0;
  if (!path) return FALSE;
  const PathParts split = splitPath(path);
  // Holds indexes rather than texts, so each kept part can be joined with its own separator:
  // "C:\a/b\.\c" becomes "C:\a/b\c".
  std::vector<size_t> kept;
  for (size_t i = 0; i < split.parts.size(); ++i) {
    if (split.parts[i] == u"..") {
      if (!kept.empty()) kept.pop_back();
    } else if (split.parts[i] != u".") {
      kept.push_back(i);
    }
  }
  std::u16string result = split.root;
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k) result += split.separators[kept[k]];
    result += split.parts[kept[k]];
  }
  if (split.trailing && !kept.empty()) result += split.separators[kept.back()];
  if (!putResult(out, result)) {
    out[0] = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL PathRelativePathToW(LPWSTR out, LPCWSTR from, DWORD fromAttributes, LPCWSTR to, DWORD) {
  if (!out) return FALSE;
  out[0] = 0;
  if (!from || !to) return FALSE;
  PathParts base = splitPath(from);
  const PathParts target = splitPath(to);
  // Without bit 0x10 in the attributes the last part of `from` is taken as a file name, and the
  // result starts from its folder.
  if (!(fromAttributes & 0x10u) && !base.parts.empty()) base.parts.pop_back();
  // No relative path leads from one root to another; case and slash direction don't count as a
  // difference.
  if (win::compareNoCase(rootKey(base.root), rootKey(target.root)) != 0) return FALSE;
  size_t common = 0;
  while (common < base.parts.size() && common < target.parts.size() &&
         win::compareNoCase(base.parts[common], target.parts[common]) == 0)
    ++common;
  std::u16string result;
  // From "C:\a\b" as a folder to "C:\a\c\d" one part is common, which gives "..\" and then "c\d".
  // Equal paths give ".".
  for (size_t i = common; i < base.parts.size(); ++i) result += u"..\\";
  if (result.empty()) result = common < target.parts.size() ? u".\\" : u".";
  for (size_t i = common; i < target.parts.size(); ++i) result += (i > common ? u"\\" : u"") + target.parts[i];
  if (!putResult(out, result)) return FALSE;
  return TRUE;
}
}
