/*
 * Finds plotter configurations, plot style tables, colour books and printers for the host, and
 * keeps a few process-wide plot settings and counters. Plotter and style folders come from one
 * lookup: a list given through the ovhost setters wins, then an environment variable, then a
 * folder beside the program. Listing and searching by name share that lookup and the same
 * directory scan, so a listed name is also what a search compares against. Folder lists travel as
 * text separated by semicolons. The settings sit in plain globals without locking.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "print/winspool.h"
#include "win/file.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

OvStringPreference CUserPreference::s_DefaultPrinterName;
bool CUserPreference::g_bUseOutputFolder = false;
OvStringPreference CUserPreference::s_PlotOutputPath;

OdString PlotStyleTools::MakePlotOutputFilePath() { return OdString(CUserPreference::s_PlotOutputPath.value().c_str()); }

namespace {
// One sink serves the whole process: setSink replaces the previous one, and null turns the
// notifications off.
OrvaComEvents::Sink g_comSink = nullptr;
}
void OrvaComEvents::commonBeginPlot(const OdString& documentName) {
  if (g_comSink) g_comSink(true, documentName);
}
void OrvaComEvents::commonEndPlot(const OdString& documentName) {
  if (g_comSink) g_comSink(false, documentName);
}
void OrvaComEvents::setSink(Sink sink) { g_comSink = sink; }

namespace {
int g_modalDepth = 0;
}
void OrvaComEvents::appBeginModal() { ++g_modalDepth; }
void OrvaComEvents::appEndModal() {
  // An end without a begin is ignored, so the depth never drops below zero and a later begin still
  // counts from 0 to 1.
  if (g_modalDepth > 0) --g_modalDepth;
}
int OrvaComEvents::modalDepth() { return g_modalDepth; }

OvStringPreference& OvStringPreference::operator=(const char16_t* value) {
  // Null is stored as an empty string, because a std::u16string must not be assigned from a null
  // pointer.
  m_value = value ? value : u"";
  return *this;
}

namespace {
// Unset and empty differ here: an unset list falls through to the environment, while a set but
// empty one means no folders at all.
std::optional<std::vector<std::u16string>> g_plotters, g_plotStyles;

// The non-empty items of a ';'-separated list.
std::vector<std::u16string> splitFolders(const std::u16string& text) {
  std::vector<std::u16string> list;
  size_t start = 0;
  // The bound includes text.size() so that empty text or a trailing separator ends cleanly. For
  // "a;;b", start goes 0, 2, 3, 5: "a" and "b" are kept and the empty item between them is
  // dropped.
  while (start <= text.size()) {
    size_t end = text.find(u';', start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

std::vector<std::u16string> folders(const std::optional<std::vector<std::u16string>>& set, const char* variable,
                                    const char* beside) {
  if (set) return *set;
  std::vector<std::u16string> list;
  // A variable that exists but is empty gives no folders; the folder beside the program is used
  // only when the variable is not defined.
  if (const char* env = std::getenv(variable)) return splitFolders(win::utf8ToUtf16(env));
  list.push_back(win::windowsPath(win::moduleFolder(nullptr) + "/" + beside));
  return list;
}

bool endsWith(const std::u16string& name, const char16_t* ext) {
  size_t n = std::char_traits<char16_t>::length(ext);
  // The length test comes first, since the pointer would otherwise start before the name. For
  // "A1.PC3" and ".pc3", n is 4 and the comparison starts at index 2, ignoring case.
  return name.size() >= n && CompareStringW(0, NORM_IGNORECASE, name.data() + name.size() - n,
                                            static_cast<int32_t>(n), ext, static_cast<int32_t>(n)) == CSTR_EQUAL;
}

// The files of the folders with the extension: (full Windows-form path, file name), each folder by name.
std::vector<std::pair<std::u16string, std::u16string>> filesOf(const std::vector<std::u16string>& dirs,
                                                               const char16_t* ext) {
  std::vector<std::pair<std::u16string, std::u16string>> all;
  for (const std::u16string& dir : dirs) {
    std::error_code ec;
    std::vector<std::pair<std::u16string, std::u16string>> here;
    // With the error code passed, a folder that cannot be opened gives an end iterator instead of
    // an exception and simply adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(win::hostPath(dir), ec)) {
      if (!entry.is_regular_file(ec)) continue;
      std::u16string name = win::utf8ToUtf16(entry.path().filename().string());
      if (!endsWith(name, ext)) continue;
      std::u16string full = dir;
      // The joined path keeps the folder's own style: "C:\Plot" gets a backslash, "C:/Plot" a
      // slash, and a folder already ending in either gets none.
      if (!full.empty() && full.back() != u'\\' && full.back() != u'/') full += full.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
      here.emplace_back(full + name, name);
    }
    // Sorting stays within one folder, so files of an earlier folder precede those of a later one;
    // searchFolders relies on this for its precedence.
    std::sort(here.begin(), here.end(), [](const auto& a, const auto& b) { return lstrcmpiW(a.second.c_str(), b.second.c_str()) < 0; });
    all.insert(all.end(), here.begin(), here.end());
  }
  return all;
}
}  // namespace

int PlotStyleTools::GetPrinters(OdArray<OdString>& printers) {
  DWORD need = 0, count = 0;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  // This call passes no buffer and serves only to learn the size in bytes; the second call fills
  // it.
  EnumPrintersW(flags, nullptr, 4, nullptr, 0, &need, &count);
  std::vector<uint8_t> buffer(need);
  if (!need || !EnumPrintersW(flags, nullptr, 4, buffer.data(), need, &need, &count)) return 0;
  // The name pointers in these records point into the buffer, so it has to live until the loops
  // below are done.
  auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buffer.data());
  // Local printers first, then the connections, as the spooler lists them.
  int n = 0;
  for (bool network : {false, true})
    for (DWORD i = 0; i < count; ++i)
      if (((info[i].Attributes & PRINTER_ATTRIBUTE_NETWORK) != 0) == network) {
        printers.append(OdString(info[i].pPrinterName));
        ++n;
      }
  return n;
}

// Appends without clearing the array, and returns only the number added. A name present in two
// folders is listed twice.
int PlotStyleTools::getPlotCfgFiles(OdArray<OdString>& files, bool fullPath) {
  auto list = filesOf(folders(g_plotters, "ORVA_PLOTTERS", "Plotters"), u".pc3");
  for (const auto& [full, name] : list) files.append(OdString(fullPath ? full : name));
  return static_cast<int>(list.size());
}

// Gives bare names; SearchPlotStyleTable turns one back into a full path.
int PlotStyleTools::GetPlotStyleTables(OdArray<OdString>& tables, bool colorDependent) {
  auto list = filesOf(folders(g_plotStyles, "ORVA_PLOT_STYLES", "Plot Styles"), colorDependent ? u".ctb" : u".stb");
  for (const auto& entry : list) tables.append(OdString(entry.second));
  return static_cast<int>(list.size());
}

namespace {
// The full path of the file of that name (without regard to case) in the folders.
bool searchFolders(const std::vector<std::u16string>& dirs, const OdString& fileName, OdString& fullPath) {
  if (fileName.isEmpty()) return false;
  // The empty extension leaves the choice to the name comparison. The first match wins, so folder
  // order decides between equal names, and fullPath stays untouched when nothing matches.
  for (const auto& [full, name] : filesOf(dirs, u""))
    if (lstrcmpiW(name.c_str(), fileName.c_str()) == 0) {
      fullPath = OdString(full);
      return true;
    }
  return false;
}
}  // namespace

bool LocalSearch::SearchPlotStyleTable(const OdString& fileName, OdString& fullPath) {
  return searchFolders(folders(g_plotStyles, "ORVA_PLOT_STYLES", "Plot Styles"), fileName, fullPath);
}

bool LocalSearch::SearchPC3File(const OdString& fileName, OdString& fullPath) {
  return searchFolders(folders(g_plotters, "ORVA_PLOTTERS", "Plotters"), fileName, fullPath);
}

// Appends full paths in the order the file system reports them, unsorted, and returns how many
// were added.
int LocalSearch::SearchColorBookFileList(const OdString& pattern, OdArray<OdString>& paths) {
  int n = 0;
  for (std::u16string dir : splitFolders(getMainInternalInterface(nullptr)->colorBookPath())) {
    const char16_t separator = dir.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
    // back() is valid here because splitFolders never returns an empty item.
    if (dir.back() != u'\\' && dir.back() != u'/') dir += separator;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + pattern.c_str()).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      // In a do-while loop, continue jumps to the condition, so the next entry is still fetched.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      paths.append(OdString(dir + data.cFileName));
      ++n;
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  return n;
}

// Joins the folders in the form splitFolders reads: "C:\a" and "D:\b" become "C:\a;D:\b", and no
// folders give an empty string.
OdString LocalSearch::PC3FolderSetting() {
  std::u16string joined;
  for (const std::u16string& folder : folders(g_plotters, "ORVA_PLOTTERS", "Plotters"))
    joined += (joined.empty() ? u"" : u";") + folder;
  return OdString(joined);
}

OdString LocalSearch::PlotStyleFolderSetting() {
  std::u16string joined;
  for (const std::u16string& folder : folders(g_plotStyles, "ORVA_PLOT_STYLES", "Plot Styles"))
    joined += (joined.empty() ? u"" : u";") + folder;
  return OdString(joined);
}

OdString FilePath::GetFirstPath(const OdString& list) {
  std::u16string all(list.c_str());
  const size_t end = all.find(u';');
  // Without a semicolon, end is npos and the whole text is taken. " C:\a ;D:\b" gives "C:\a" after
  // trimming; a blank first item gives an empty result even if later items have text.
  std::u16string first = all.substr(0, end);
  const size_t from = first.find_first_not_of(u" \t");
  if (from == std::u16string::npos) return OdString();
  first = first.substr(from, first.find_last_not_of(u" \t") - from + 1);
  return OdString(first);
}

// Returns false only when the processor stopped the walk. A null processor, an unreachable folder
// or no match all count as a completed walk.
bool FilePath::FindFiles(const OdString& list, const OdString& pattern, AbstractFileProcessor* processor) {
  if (!processor) return true;
  for (std::u16string dir : splitFolders(list.c_str())) {
    const char16_t separator = dir.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
    if (dir.back() != u'\\' && dir.back() != u'/') dir += separator;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + pattern.c_str()).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) continue;
    bool goOn = true;
    do {
      const std::u16string name(data.cFileName);
      // Only the two dot entries are left out; other subfolders reach the processor, which can
      // tell them by the attributes in data.
      if (name == u"." || name == u"..") continue;
      goOn = processor->processFile(OdString(dir), data);
    } while (goOn && FindNextFileW(find, &data));
    // The handle is closed before the early return, so stopping does not leak it.
    FindClose(find);
    if (!goOn) return false;
  }
  return true;
}

bool LocalSearch::CommandRefHelp(HWND window, int32_t topic) {
  using HelpEntry = HWND (*)(HWND, const char16_t*, UINT, DWORD_PTR);
  // Loaded on the first call and kept for the process; a failed load is remembered too and not
  // tried again.
  static HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  if (!control) return false;
  auto entry = reinterpret_cast<HelpEntry>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelpW")));
  if (!entry) return false;
  char16_t program[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
  // A return equal to MAX_PATH means the path was cut off. It is then treated as empty, and the
  // help file is named without a folder.
  std::u16string file(program, n < MAX_PATH ? n : 0);
  const size_t end = file.find_last_of(u"\\/");
  file = (end == std::u16string::npos ? std::u16string() : file.substr(0, end + 1)) + u"orva.chm";
  entry(window, file.c_str(), 15, static_cast<DWORD_PTR>(topic));
  return true;
}

// A list set here overrides the environment and the default from then on, even when it is empty.
void ovhost::setPlotterFolders(std::vector<std::u16string> list) { g_plotters = std::move(list); }
void ovhost::setPlotStyleFolders(std::vector<std::u16string> list) { g_plotStyles = std::move(list); }
