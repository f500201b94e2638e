#include "PreviewLoader.h"

#include <string>

#include "win/module.h"
#include "win/registry.h"

namespace {

constexpr char16_t kHostProgram[] = u"orva.exe";
constexpr char16_t kExtractorFile[] = u"ThumbExtractor.dll";
constexpr char16_t kProductKey[] = u"SOFTWARE\\Pelvare\\Vardaplan\\";

// The number a subkey's name reads as: its leading decimal digits (with a sign), 0 when it has none.
long numberOf(const char16_t* text) {
  const char16_t* p = text;
  while (*p == u' ' || *p == u'\t') ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  long n = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    n = n * 10 + (*p - u'0');
    if (n > 0x7FFFFFFFL) return 0;
  }
  return negative ? -n : n;
}

// folder + file into a path of the loader's capacity; false (and nothing) when it would not fit.
bool joinPath(std::u16string_view folder, std::u16string_view file, std::u16string& path) {
  if (folder.size() + file.size() >= CPreviewLoader::kPathCapacity) return false;
  path.assign(folder);
  path += file;
  return true;
}

// The installation folder of the newest version the machine records: the subkey with the largest number
// above 0 (the first one on ties), its "InstallDir" followed by the extractor's file name.
bool extractorFromRegistry(std::u16string& path) {
  HKEY product = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &product) != 0) return false;
  std::u16string best;
  long bestNumber = 0;
  for (DWORD i = 0;; ++i) {
    char16_t name[CPreviewLoader::kSubkeyCapacity] = {};
    DWORD length = CPreviewLoader::kSubkeyCapacity;
    if (RegEnumKeyExW(product, i, name, &length, nullptr, nullptr, nullptr, nullptr) != 0) break;
    const long number = numberOf(name);
    if (number > bestNumber) {
      bestNumber = number;
      best = name;
    }
  }
  RegCloseKey(product);
  if (best.empty()) return false;  // no version the machine records
  HKEY version = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kProductKey) + best).c_str(), 0, KEY_READ, &version) != 0)
    return false;
  char16_t dir[CPreviewLoader::kPathCapacity] = {};
  DWORD type = 0, size = sizeof dir - sizeof(char16_t);
  const LONG e = RegQueryValueExW(version, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(dir), &size);
  RegCloseKey(version);
  if (e != 0 || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  return joinPath(dir, kExtractorFile, path);
}

}  // namespace

void CPreviewLoader::FinalRelease() {
  if (m_extractor) m_extractor->Release();
  m_extractor = nullptr;
}

void CPreviewLoader::bindExtractor() {
  if (m_extractor) return;
  try {
    std::u16string path;
    char16_t program[kProgramCapacity] = {};
    const DWORD n = GetModuleFileNameW(nullptr, program, kProgramCapacity);
    const std::u16string_view programPath(program, n < kProgramCapacity ? n : 0);
    const size_t at = programPath.find(kHostProgram);
    if (at != std::u16string_view::npos) {
      // Inside the host: the extractor lies beside the program. A path that only contains the name is
      // another program's, and there is no extractor then.
      if (at + (sizeof kHostProgram / sizeof(char16_t) - 1) == programPath.size())
        joinPath(programPath.substr(0, at), kExtractorFile, path);
    } else {
      extractorFromRegistry(path);
    }
    if (path.empty()) return;
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) return;  // kept loaded once loaded
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    if (!get) return;
    IClassFactory* factory = nullptr;
    if (FAILED(get(CLSID_ThumbExtractorExtractor, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
      return;
    IExtractImage* extractor = nullptr;
    if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IExtractImage, reinterpret_cast<void**>(&extractor))))
      m_extractor = extractor;
    factory->Release();
  } catch (...) {
    // Unbound: the next call tries again.
  }
}

HRESULT CPreviewLoader::Load(LPCOLESTR fileName, DWORD mode) {
  try {
    bindExtractor();
    if (!m_extractor) return E_FAIL;
    IPersistFile* file = nullptr;
    HRESULT hr = m_extractor->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(hr)) return hr;
    hr = file->Load(fileName, mode);
    file->Release();
    return hr;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CPreviewLoader::GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority, const SIZE* size,
                                    DWORD colorDepth, DWORD* flags) {
  try {
    bindExtractor();
    if (!m_extractor) return E_FAIL;
    return m_extractor->GetLocation(pathBuffer, bufferSize, priority, size, colorDepth, flags);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CPreviewLoader::Extract(HBITMAP* bitmap) {
  try {
    bindExtractor();
    if (!m_extractor) {
      if (bitmap) *bitmap = nullptr;
      return E_FAIL;
    }
    return m_extractor->Extract(bitmap);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CPreviewLoader::GetClassID(CLSID*) { return E_NOTIMPL; }
HRESULT CPreviewLoader::IsDirty() { return E_NOTIMPL; }
HRESULT CPreviewLoader::Save(LPCOLESTR, BOOL) { return E_NOTIMPL; }
HRESULT CPreviewLoader::SaveCompleted(LPCOLESTR) { return E_NOTIMPL; }
HRESULT CPreviewLoader::GetCurFile(LPOLESTR*) { return E_NOTIMPL; }

OBJECT_ENTRY_AUTO(CLSID_PreviewLoader, CPreviewLoader)
