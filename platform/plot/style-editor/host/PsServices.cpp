#include "PsServices.h"

#include <algorithm>
#include <vector>

#include "OdError.h"
#include "OrvaCommon.h"
#include "win/env.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/version.h"

namespace {

constexpr unsigned kFirstUnknownMessage = 845;

bool contains(const std::u16string& s, const std::u16string& part) { return s.find(part) != std::u16string::npos; }

// Removes every occurrence; answers how many there were.
int removeAll(std::u16string& s, const std::u16string& part, const std::u16string& with = u"") {
  int n = 0;
  for (size_t at = s.find(part); at != std::u16string::npos; at = s.find(part, at + with.size())) {
    s.replace(at, part.size(), with);
    ++n;
  }
  return n;
}

std::u16string withoutBlanks(std::u16string s) {
  s.erase(std::remove(s.begin(), s.end(), u' '), s.end());
  return s;
}

bool readString(HKEY key, const char16_t* name, std::u16string& out) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, 0);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  out.assign(buffer.data());
  return true;
}

std::string utf8(const OdString& s) { return win::utf16ToUtf8(s.c_str()); }

}  // namespace

// ---------------------------------------------------------------- system services

PsSystemServices::PsSystemServices() : m_codePage(codePageOf(GetACP())) {}

OdCodePageId PsSystemServices::codePageOf(unsigned int windowsCodePage) {
  static constexpr std::pair<unsigned, OdCodePageId> kTable[] = {
      {874, CP_ANSI_874},   {932, CP_ANSI_932},   {936, CP_ANSI_936},   {949, CP_ANSI_949},   {950, CP_ANSI_950},
      {1200, CP_UNICODE_1200}, {1250, CP_ANSI_1250}, {1251, CP_ANSI_1251}, {1252, CP_ANSI_1252},
      {1253, CP_ANSI_1253}, {1254, CP_ANSI_1254}, {1255, CP_ANSI_1255}, {1256, CP_ANSI_1256}, {1257, CP_ANSI_1257}};
  for (const auto& [windows, id] : kTable)
    if (windows == windowsCodePage) return id;
  return CP_UNDEFINED;
}

const std::u16string& PsSystemServices::programFolder() {
  static const std::u16string folder = [] {
    char16_t path[1024] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    const std::u16string full(path, n);
    const size_t at = full.find(u"PlotStyleHost.exe");
    return at == std::u16string::npos ? std::u16string() : full.substr(0, at);
  }();
  return folder;
}

OdStreamBufPtr PsSystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                            Oda::FileShareMode shareMode,
                                            Oda::FileCreationDisposition creationDisposition) {
  if (fileName.isEmpty()) throw OdError(static_cast<OdResult>(51));
  return OdRxSystemServices::createFile(fileName, accessMode, shareMode, creationDisposition);
}

bool PsSystemServices::accessFile(const OdString& fileName, int accessMode) {
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool ok = OdRxSystemServices::accessFile(fileName, accessMode);
  SetErrorMode(before);
  return ok;
}

OdString PsSystemServices::formatMessage(unsigned int code, va_list* argList) {
  if (code < kFirstUnknownMessage) return OdRxSystemServices::formatMessage(code, argList);
  OdString text;
  text.format(u"Unknown message (code: %d)", static_cast<int>(code));
  return text;
}

OdString PsSystemServices::findModule(const OdString& moduleFileName) {
  GlobalSearch::ModuleSearch search;
  search.AddSpecificPath(programFolder().c_str());
  if (!search.FindModule(moduleFileName.c_str())) return OdString();
  return OdString(search.getResult().c_str());
}

// ---------------------------------------------------------------- host services

void PsHostAppServices::print(const std::string& line) {
  if (m_outputOff || !m_out) return;
  std::fputs(line.c_str(), m_out);
  std::fflush(m_out);
}

void PsHostAppServices::start(const OdString& displayString) {
  print(utf8(m_prefix) + "------- Started " + utf8(displayString) + "\n");
}

void PsHostAppServices::stop() { print(utf8(m_prefix) + "------- Stopped\n"); }

void PsHostAppServices::setLimit(int max) {
  m_max = max;
  m_count = 0;
  m_printed = 0;
  print(utf8(m_prefix) + win::formatNarrow("Meter Limit: %d\n", max));
}

void PsHostAppServices::meterProgress() {
  ++m_count;
  if (m_max <= 0) return;
  const double now = 100.0 * m_count / m_max;
  const double last = 100.0 * m_printed / m_max;
  if (now - last > 0.7) {
    print(utf8(m_prefix) + win::formatNarrow("Progress: %2.2lf%%\n", now));
    m_printed = m_count;
  }
}

bool PsHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  const bool nt = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  const std::u16string prefix = std::u16string(u"Software\\Microsoft\\Windows") + (nt ? u" nt" : u"") +
                                u"\\CurrentVersion\\";
  std::u16string face(description.typeface().c_str());

  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (prefix + u"FontSubstitutes\\").c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    const std::u16string name =
        win::utf8ToUtf16(win::formatNarrow("%s,%d", win::utf16ToUtf8(face).c_str(), description.charSet()));
    std::u16string substitute;
    if (readString(key, name.c_str(), substitute)) {
      const size_t comma = substitute.find(u',');
      face = comma != std::u16string::npos && comma > 0 ? substitute.substr(0, comma) : substitute;
    }
    RegCloseKey(key);
  }

  std::u16string answer;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (prefix + u"Fonts\\").c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    std::u16string wanted = face;
    const int faceBT = removeAll(wanted, u" BT", u" ");
    wanted = withoutBlanks(wanted);
    std::vector<char16_t> name(20), data(20);
    for (DWORD index = 0;; ++index) {
      DWORD nameLength = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size() * sizeof(char16_t));
      DWORD type = 0;
      LONG r = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                             reinterpret_cast<LPBYTE>(data.data()), &dataSize);
      while (r == ERROR_MORE_DATA) {
        // The name buffer grows by 20 characters while too small; the data to what it needs.
        name.resize(name.size() + 20);
        data.resize(std::max<size_t>(data.size(), dataSize / sizeof(char16_t) + 1));
        nameLength = static_cast<DWORD>(name.size());
        dataSize = static_cast<DWORD>(data.size() * sizeof(char16_t));
        r = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()),
                          &dataSize);
      }
      if (r != ERROR_SUCCESS) break;
      std::u16string value(name.data(), nameLength);
      if (!contains(value, u"(TrueType)")) continue;
      removeAll(value, u"(TrueType)");
      if (removeAll(value, u" BT") != faceBT) continue;
      bool bold = false;
      if (faceBT > 0) {
        removeAll(value, u" Extra Bold ", u" XBd ");
      } else {
        bold = contains(value, u" Bold ") && !contains(value, u" Extra Bold ");
        removeAll(value, u" Bold ", u" ");
      }
      const bool italic = removeAll(value, u" Italic ", u" ") > 0;
      value = withoutBlanks(value);
      const std::u16string file(data.data(), std::min<size_t>(data.size(), dataSize / sizeof(char16_t)));
      const std::u16string fileText(file.c_str());
      if (value == wanted) {
        answer = fileText;
        if (bold == description.isBold() && italic == description.isItalic()) break;
      } else if (contains(value, wanted + u"&") || contains(value, u"&" + wanted)) {
        answer = fileText;
        break;
      }
    }
    RegCloseKey(key);
  }
  if (!answer.empty() && answer.find(u'\\') == std::u16string::npos) {
    char16_t windows[260] = {};
    const UINT n = GetWindowsDirectoryW(windows, 260);
    answer = std::u16string(windows, n < 260 ? n : 0) + u"\\fonts\\" + answer;
  }
  fileName = OdString(answer.c_str());
  return !answer.empty();
}
