// System and host services, and the kit's start and stop.
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "../base/KitText.h"
#include "OdaKit.h"
#include "RxInternal.h"
#include "RxObjectImpl.h"
#include "win/module.h"
#include "win/path.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdRxObject)

namespace {

bool statFile(const OdString& fileName, struct stat& st) {
  if (fileName.isEmpty()) return false;
  std::string path = win::hostPath(fileName.str());
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

OdStaticRxObject<OdRxSystemServices> g_defaultSystemServices;
OdStaticRxObject<OdDbHostAppServices> g_defaultHostServices;

struct KitState {
  std::mutex lock;
  int starts = 0;
  OdRxSystemServicesPtr systemServices;
  OdDbHostAppServicesPtr hostServices;
};

KitState& state() {
  static KitState s;
  return s;
}

}  // namespace

// ---- OdRxSystemServices -----------------------------------------------------------------------

bool OdRxSystemServices::accessFile(const OdString& fileName, int accessMode) {
  struct stat st;
  if (!statFile(fileName, st) || S_ISDIR(st.st_mode)) return false;
  std::string path = win::hostPath(fileName.str());
  int mode = 0;
  if (static_cast<unsigned>(accessMode) & Oda::kFileRead) mode |= R_OK;
  if (static_cast<unsigned>(accessMode) & Oda::kFileWrite) mode |= W_OK;
  return ::access(path.c_str(), mode ? mode : F_OK) == 0;
}

OdInt64 OdRxSystemServices::getFileCTime(const OdString& fileName) {
  struct stat st;
  return statFile(fileName, st) ? static_cast<OdInt64>(st.st_ctime) : -1;
}

OdInt64 OdRxSystemServices::getFileMTime(const OdString& fileName) {
  struct stat st;
  return statFile(fileName, st) ? static_cast<OdInt64>(st.st_mtime) : -1;
}

OdInt64 OdRxSystemServices::getFileSize(const OdString& fileName) {
  struct stat st;
  return statFile(fileName, st) && !S_ISDIR(st.st_mode) ? static_cast<OdInt64>(st.st_size) : -1;
}

OdString OdRxSystemServices::formatMessage(unsigned int code, va_list* argList) {
  OdString text = odResultDescription(static_cast<OdResult>(code));
  if (argList) {
    OdString formatted;
    formatted.formatV(text.c_str(), *argList);
    return formatted;
  }
  return text;
}

OdCodePageId OdRxSystemServices::systemCodePage() const { return odWindowsToCodePage(kittext::ansiCodePage()); }

OdString OdRxSystemServices::findModule(const OdString&) { return OdString(); }

OdRxSystemServices* odrxSystemServices() {
  KitState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.systemServices.isNull() ? &g_defaultSystemServices : s.systemServices.get();
}

// ---- OdDbHostAppServices ----------------------------------------------------------------------

OdDbHostAppServices::OdDbHostAppServices() = default;
OdDbHostAppServices::~OdDbHostAppServices() = default;

OdString OdDbHostAppServices::findFile(const OdString& fileName, OdDbBaseDatabase*, FindFileHint) {
  if (fileName.isEmpty()) return OdString();
  struct stat st;
  if (statFile(fileName, st) && !S_ISDIR(st.st_mode)) return fileName;
  // Then the program's folder, by the file name alone.
  std::u16string_view name = fileName.str();
  size_t cut = name.find_last_of(u"\\/");
  if (cut != std::u16string_view::npos) name = name.substr(cut + 1);
  std::string folder = win::moduleFolder(nullptr);
  if (folder.empty()) return OdString();
  OdString candidate(std::u16string_view(win::windowsPath(folder)));
  candidate += u"\\";
  candidate += OdString(name);
  if (statFile(candidate, st) && !S_ISDIR(st.st_mode)) return candidate;
  return OdString();
}

OdString OdDbHostAppServices::getErrorDescription(unsigned int code) {
  return odrxSystemServices()->formatMessage(code);
}

const OdString OdDbHostAppServices::program() { return OdString(u"Orva"); }
const OdString OdDbHostAppServices::product() { return OdString(u"Orva"); }
const OdString OdDbHostAppServices::companyName() { return OdString(u"Orva"); }

OdDbDatabase* OdDbHostAppServices::workingDatabase() const { return m_workingDatabase; }
void OdDbHostAppServices::setWorkingDatabase(OdDbDatabase* database) { m_workingDatabase = database; }

OdDbHostAppServices* oddbHostAppServices() {
  KitState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.hostServices.isNull() ? &g_defaultHostServices : s.hostServices.get();
}

// ---- start and stop ---------------------------------------------------------------------------

void odrxInitialize(OdRxSystemServices* systemServices) {
  KitState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  ++s.starts;
  if (systemServices) s.systemServices = systemServices;
}

void odInitialize(OdRxSystemServices* systemServices, OdDbHostAppServices* hostServices) {
  odrxInitialize(systemServices);
  KitState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  if (hostServices) s.hostServices = hostServices;
}

void odrxUninitialize() {
  KitState& s = state();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.starts == 0) return;
    if (--s.starts > 0) return;
  }
  kitrx::unloadAllModules();
  std::lock_guard<std::mutex> lock(s.lock);
  s.systemServices.release();
  s.hostServices.release();
}

void odUninitialize() { odrxUninitialize(); }

#include "DbPlotSettingsValidator.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidatorPE, OdRxObject)
OdDbPlotSettingsValidatorPE::~OdDbPlotSettingsValidatorPE() = default;
