// The host's side of external references (OvXRef.h): attach parameters, subcommand notices, watch lists,
// relative paths and listing pages.
#include <algorithm>

#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvXRef.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Grows with each notice until clearXRefNotices empties it; being a local static, it is built on
// first use.
std::vector<std::u16string>& notices() {
  static std::vector<std::u16string> log;
  return log;
}

std::u16string handleText(const OdDbObjectId& id) { return id.isNull() ? u"0" : id.getHandle().ascii().c_str(); }

// Builds "kind activity handle", with the text after it when there is one: a bind with activity 3
// and a null block gives "bind 3 0". Null text adds nothing, while empty text still adds the blank
// before it.
void notice(const char16_t* kind, int32_t activity, const OdDbObjectId& block, const char16_t* text = nullptr) {
  std::u16string line = std::u16string(kind) + u" " + win::utf8ToUtf16(std::to_string(activity)) + u" " + handleText(block);
  if (text) line += u" " + std::u16string(text);
  notices().push_back(line);
}

bool g_attachFromExplorer = false;
std::u16string g_lastOpenFolder;

// The one set of attach parameters that setXrefParams writes and getXrefParams copies out.
XRefParameters& explorerParameters() {
  static XRefParameters parameters;
  return parameters;
}

// Lets the watch functions below take a null document: the readers then answer empty or false, and
// the writers do nothing.
OvApDocument::Impl* implOf(OvApDocument* document) { return document ? document->impl() : nullptr; }

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A Windows-form path split into its parts; the first part is the root ("C:", "\\server", "" for "\").
std::vector<std::u16string> partsOf(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    // Each separator closes a part, even an empty one, so "C:\a\\b" gives "C:", "a", "" and "b".
    if (isSeparator(c)) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // A single separator at the end adds no empty part: "C:\a\" gives "C:" and "a".
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// True for a leading separator or a colon in second place, so "C:x" counts as rooted and "x\y"
// does not.
bool rooted(const std::u16string& path) {
  return (!path.empty() && isSeparator(path[0])) || (path.size() >= 2 && path[1] == u':');
}

}  // namespace

void XRefParameters::setData(const OvString& fileName, const OdGeVector3d& normal, const OdGePoint3d& insertionPoint,
                             const OdGeScale3d& scale, double rotation, bool overlay) {
  m_fileName = fileName;
  m_normal = normal;
  m_point = insertionPoint;
  m_scale = scale;
  m_rotation = rotation;
  m_overlay = overlay;
}

void XRefParameters::getData(OvString& fileName, OdGeVector3d& normal, OdGePoint3d& insertionPoint,
                             OdGeScale3d& scale, double& rotation, bool& overlay) const {
  fileName = m_fileName;
  normal = m_normal;
  insertionPoint = m_point;
  scale = m_scale;
  rotation = m_rotation;
  overlay = m_overlay;
}

// The four command notices each go to every editor reactor through forEachEditorReactor and differ
// only in the method called.
void OrvaEditor::commandWillStart(const char16_t* name) {
  ovhost::forEachEditorReactor([&](OvEditorReactor* r) { r->commandWillStart(name); });
}
void OrvaEditor::commandEnded(const char16_t* name) {
  ovhost::forEachEditorReactor([&](OvEditorReactor* r) { r->commandEnded(name); });
}
void OrvaEditor::commandCancelled(const char16_t* name) {
  ovhost::forEachEditorReactor([&](OvEditorReactor* r) { r->commandCancelled(name); });
}
void OrvaEditor::commandFailed(const char16_t* name) {
  ovhost::forEachEditorReactor([&](OvEditorReactor* r) { r->commandFailed(name); });
}
void OrvaEditor::xrefSubcommandBindItem(int32_t activity, const OdDbObjectId& block) { notice(u"bind", activity, block); }
void OrvaEditor::xrefSubcommandDetachItem(int32_t activity, const OdDbObjectId& block) {
  notice(u"detach", activity, block);
}
void OrvaEditor::xrefSubcommandUnloadItem(int32_t activity, const OdDbObjectId& block) {
  notice(u"unload", activity, block);
}
void OrvaEditor::xrefSubcommandReloadItem(int32_t activity, const OdDbObjectId& block) {
  notice(u"reload", activity, block);
}
// Null text is passed as empty, so the line keeps its text field, unlike the bind, detach, unload
// and reload notices.
void OrvaEditor::xrefSubcommandPathItem(int32_t activity, const OdDbObjectId& block, const char16_t* text) {
  notice(u"path", activity, block, text ? text : u"");
}
// No block is given, so the null id puts "0" in the handle's place: "attach 1 0 plan.dwg".
void OrvaEditor::xrefSubcommandAttachItem(int32_t activity, const char16_t* text) {
  notice(u"attach", activity, OdDbObjectId(), text ? text : u"");
}

bool OrvaSharedGlobals::IsXrefAttachFromOrvaExplorer() { return g_attachFromExplorer; }
void OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(bool on) { g_attachFromExplorer = on; }
std::u16string OrvaSharedGlobals::GetLastOpenFilePath() { return g_lastOpenFolder; }
void OrvaSharedGlobals::SetLastOpenFilePath(const std::u16string& folder) { g_lastOpenFolder = folder; }

namespace {
std::u16string g_filePathForOpen;
}  // namespace

void OrvaSharedGlobals::SetFilePathForOpen(const std::u16string& path) { g_filePathForOpen = path; }
void OrvaSharedGlobals::ClearFilePathForOpen() { g_filePathForOpen.clear(); }
std::u16string OrvaSharedGlobals::GetFilePathForOpen() { return g_filePathForOpen; }

namespace {
bool g_atCommandLine = true;
std::vector<std::u16string> g_imageAttachPaths;
}  // namespace

bool OrvaSharedGlobals::GetIsAtCommandLine() { return g_atCommandLine; }
void OrvaSharedGlobals::SetIsAtCommandLine(bool on) { g_atCommandLine = on; }
// Replaces the earlier paths with copies of the list's strings, so the caller still owns the list.
// Items that are not strings, or hold a null one, are skipped; a null list just clears the paths.
void OrvaSharedGlobals::SetImageAttachPath(const sds_resbuf* paths) {
  g_imageAttachPaths.clear();
  for (const sds_resbuf* rb = paths; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring) g_imageAttachPaths.emplace_back(rb->resval.rstring);
}
std::vector<std::u16string> OrvaSharedGlobals::GetImageAttachPath() { return g_imageAttachPaths; }

namespace {
// In the order of the Get and Set arguments below: by default the point is on screen and the
// aspect is kept, the rest off.
int g_imageParameters[5] = {1, 0, 0, 0, 1};
}  // namespace

void OrvaSharedGlobals::GetImageParameters(int& pointOnScreen, int& rotationOnScreen, int& sizeOnScreen,
                                           int& useWorldFile, int& keepAspect) {
  pointOnScreen = g_imageParameters[0];
  rotationOnScreen = g_imageParameters[1];
  sizeOnScreen = g_imageParameters[2];
  useWorldFile = g_imageParameters[3];
  keepAspect = g_imageParameters[4];
}
void OrvaSharedGlobals::SetImageParameters(int pointOnScreen, int rotationOnScreen, int sizeOnScreen,
                                           int useWorldFile, int keepAspect) {
  const int values[5] = {pointOnScreen, rotationOnScreen, sizeOnScreen, useWorldFile, keepAspect};
  std::copy(values, values + 5, g_imageParameters);
}

void OrvaEdCommandContext::getXrefParams(XRefParameters& parameters) { parameters = explorerParameters(); }
void OrvaEdCommandContext::setXrefParams(const XRefParameters& parameters) { explorerParameters() = parameters; }

// Returns a copy, so changing it leaves the document's list alone until ovXRefWatchUpdate stores
// it back.
std::vector<OvXRefWatchEntry> ovXRefWatchEntries(OvApDocument* document) {
  OvApDocument::Impl* d = implOf(document);
  return d ? d->xrefWatch : std::vector<OvXRefWatchEntry>();
}

// Replaces the whole list rather than merging, so entries missing from the argument are dropped.
void ovXRefWatchUpdate(OvApDocument* document, const std::vector<OvXRefWatchEntry>& entries) {
  if (OvApDocument::Impl* d = implOf(document)) d->xrefWatch = entries;
}

bool ovXRefWatchHas(OvApDocument* document, const OdDbObjectId& block) {
  OvApDocument::Impl* d = implOf(document);
  return d && std::any_of(d->xrefWatch.begin(), d->xrefWatch.end(),
                          [&](const OvXRefWatchEntry& e) { return e.block == block; });
}

// Appends without looking for an entry of the same block; ovXRefWatchHas tells whether there is
// one.
void ovXRefWatchAdd(OvApDocument* document, const OvXRefWatchEntry& entry) {
  if (OvApDocument::Impl* d = implOf(document)) d->xrefWatch.push_back(entry);
}

// Kept in a list apart from the watch entries, which stay as they are; xrefWatchPlaced reads it
// back.
void ovXRefWatchPlaced(OvApDocument* document, const OdDbObjectId& block) {
  if (OvApDocument::Impl* d = implOf(document)) d->xrefPlaced.push_back(block);
}

// Drops the leading parts both paths share, climbs out of what is left of the folder, then goes
// down to the file. From folder "C:\a\c", the path "C:\a\b\x.dwg" shares two parts and becomes
// "..\b\x.dwg".
OvString NameBase::ConvertToRelative(const OvString& path, const OvString& folder) {
  const std::u16string p(path.c_str()), f(folder.c_str());
  if (p.empty() || f.empty() || !rooted(p) || !rooted(f)) return path;
  std::vector<std::u16string> from = partsOf(f), to = partsOf(p);
  while (!from.empty() && from.back().empty()) from.pop_back();
  // With different roots, such as two drives, no relative path exists, so the path comes back
  // unchanged. Case is ignored, here and in the parts below.
  if (from.empty() || to.empty() || win::toUpper(from[0]) != win::toUpper(to[0])) return path;
  size_t common = 1;
  // The path's last part is never matched, so the file name always stays in the result: path
  // "C:\a" against folder "C:\a" gives "..\a".
  while (common < from.size() && common + 1 < to.size() && win::toUpper(from[common]) == win::toUpper(to[common]))
    ++common;
  // The whole folder matched, so the file lies in or below it: from "C:\a", "C:\a\b\x.dwg" becomes
  // ".\b\x.dwg".
  std::u16string relative = common == from.size() ? u".\\" : u"";
  for (size_t i = common; i < from.size(); ++i) relative += u"..\\";
  for (size_t i = common; i < to.size(); ++i) relative += to[i] + (i + 1 < to.size() ? u"\\" : u"");
  return OvString(std::u16string_view(relative));
}

// Appends to parts without clearing it. Empty pieces are kept: "a,,b" gives "a", "" and "b", and
// "a," gives "a" and "". Empty text adds nothing.
void OvString::splitString(const OvString& separator, OdArray<OdString>& parts) const {
  const std::u16string text(c_str()), sep(separator.c_str());
  if (text.empty()) return;
  // An empty separator would be found at start again and again without moving on, so the loop
  // below would never end.
  if (sep.empty()) {
    parts.append(*this);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    parts.append(OdString(std::u16string_view(text).substr(start, at == std::u16string::npos ? std::u16string::npos
                                                                                              : at - start)));
    if (at == std::u16string::npos) break;
    start = at + sep.size();
  }
}

// Called once for each line listed. With a page length of 20, nineteen calls just count and the
// twentieth asks; zero or less never pauses. RTCAN tells the caller to stop listing.
int32_t listScrolCheck(int32_t& lineCounter, int32_t pageLength) {
  ++lineCounter;
  if (pageLength <= 0 || lineCounter < pageLength) return RTNORM;
  // Reset before asking, so the next page counts from zero whatever the answer is.
  lineCounter = 0;
  std::u16string answer;
  if (!ovhost::readAnswer(u"Press ENTER to continue: ", answer)) return RTCAN;
  if (win::toUpper(answer) == u"N") return RTCAN;
  return RTNORM;
}

namespace ovhost {

// Keeps the separator at the end: "C:\d\a.dwg" is remembered as "C:\d\". A name without a folder
// clears what was remembered. It shares its value with SetLastOpenFilePath, so the later call
// wins.
void rememberLastOpenFolder(const std::u16string& fileName) {
  const size_t cut = fileName.find_last_of(u"\\/");
  g_lastOpenFolder = cut == std::u16string::npos ? std::u16string() : fileName.substr(0, cut + 1);
}

std::vector<std::u16string> xrefNotices() { return notices(); }
void clearXRefNotices() { notices().clear(); }
std::vector<OdDbObjectId> xrefWatchPlaced(OvApDocument* document) {
  OvApDocument::Impl* d = implOf(document);
  return d ? d->xrefPlaced : std::vector<OdDbObjectId>();
}

}  // namespace ovhost
