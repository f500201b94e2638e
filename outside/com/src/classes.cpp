// Identifiers, class objects and creation, ProgIDs, type-library registration, error information.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "com/com.h"
#include "com/mlang.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

extern "C" {
// Besides its use as an IID, the all-zero value stands for "no class" here: OrvaRegisterProgID
// takes it as a request to forget a ProgID, and CLSIDFromProgID stores it when a lookup fails.
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IExternalConnection = {0x00000019, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IProvideClassInfo = {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A,
                                           {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnectionPoints = {0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnections = {0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IProvideClassInfo2 = {0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
}

namespace com {

// The registry form: braces, dashes and upper-case digits, 38 characters in all, so 40 bytes hold
// it with its terminator. The registry paths below are built from this text, so registering,
// unregistering and lookup must all go through it to meet at the same key.
std::u16string guidText(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return win::utf8ToUtf16(buf);
}

// Accepts exactly the 38-character braced form, in either letter case, with no surrounding blanks.
// `g` is assigned only after the whole text has been read, so a caller's value survives a failure.
bool parseGuid(std::u16string_view t, GUID& g) {
  if (t.size() != 38 || t[0] != u'{' || t[37] != u'}') return false;
  // Reads `digits` hex digits from position `at`, most significant first: "1F" gives 1 * 16 + 15 =
  // 31. The size check above keeps all the offsets used below inside the text.
  auto hex = [&](size_t at, int digits, uint64_t& v) {
    v = 0;
    for (int i = 0; i < digits; ++i) {
      char16_t c = t[at + i];
      int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + uint64_t(d);
    }
    return true;
  };
  if (t[9] != u'-' || t[14] != u'-' || t[19] != u'-' || t[24] != u'-') return false;
  uint64_t a, b, c, d0, d1;
  if (!hex(1, 8, a) || !hex(10, 4, b) || !hex(15, 4, c) || !hex(20, 2, d0) || !hex(22, 2, d1)) return false;
  // The braces leave the last six bytes of Data4 zero; the loop fills them from positions 25 to
  // 36, two digits a byte. For i = 5 it reads positions 35 and 36 into Data4[7].
  GUID r{uint32_t(a), uint16_t(b), uint16_t(c), {uint8_t(d0), uint8_t(d1)}};
  for (int i = 0; i < 6; ++i) {
    uint64_t v;
    if (!hex(25 + size_t(i) * 2, 2, v)) return false;
    r.Data4[2 + i] = uint8_t(v);
  }
  g = r;
  return true;
}

}  // namespace com

namespace {

// A class object registered by this process. The entry owns one reference to `factory`, taken by
// CoRegisterClassObject and given back by CoRevokeClassObject.
struct ClassEntry {
  CLSID clsid;
  IUnknown* factory;
  uint32_t cookie;
};

// The process-wide table of class objects and ProgIDs; `lock` guards all of its fields. The mutex
// is recursive because CoGetClassObject calls a factory's QueryInterface while holding it, and
// that code may come back into these functions on the same thread.
struct Classes {
  std::recursive_mutex lock;
  std::vector<ClassEntry> entries;
  uint32_t nextCookie = 0;
  // Keys pass through win::toUpper on insertion, lookup and removal alike, which makes ProgIDs
  // case-insensitive.
  std::map<std::u16string, CLSID> progIds;  // upper-case
};

// A function-local static is built on first use, so a class object registered during another
// file's static initialization still finds a constructed table.
Classes& classes() {
  static Classes c;
  return c;
}

// The default value of HKCR\<path>: the user's classes over the machine's.
bool classesValue(const std::u16string& path, const char16_t* valueName, std::u16string& out) {
  // A hive where the key is missing, the value is not a string or does not fit the buffer is
  // passed over, so a broken user entry does not hide the machine's.
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, (u"Software\\Classes\\" + path).c_str(), 0, KEY_QUERY_VALUE, &key) != 0) continue;
    char16_t buffer[1024];
    // One character is held back from the size offered, since registry strings need not be stored
    // with a terminator. At most 2046 bytes come back, so the null written at size / 2 lands at
    // index 1023 at the latest.
    DWORD type = 0, size = sizeof buffer - sizeof(char16_t);
    LONG r = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (r != 0 || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
    buffer[size / 2] = 0;
    out = buffer;
    while (!out.empty() && out.back() == 0) out.pop_back();
    return true;
  }
  return false;
}

// Creates the key with any missing parents, then writes one string value; a null `name` means the
// key's default value. Returns the registry's error code, 0 for success, which lets registerLib
// chain its writes.
LONG setValue(HKEY hive, const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY key = nullptr;
  LONG r = RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (r != 0) return r;
  // The byte count of a REG_SZ value includes its terminator: "ab" is stored as 6 bytes.
  r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     DWORD((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return r;
}

// Asking for the subkey at index 0 is enough to tell. A key that cannot be opened counts as having
// none.
bool keyHasSubkeys(HKEY hive, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &key) != 0) return false;
  char16_t name[256];
  DWORD n = 256;
  const bool any = RegEnumKeyExW(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) == 0;
  RegCloseKey(key);
  return any;
}

// Locale subkeys are named in hex without prefix or leading zeros: 1033 becomes "409" and the
// neutral locale "0".
std::u16string hexLcid(LCID lcid) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", unsigned(lcid));
  return win::utf8ToUtf16(buf);
}

// Both halves are hexadecimal, so version 1.10 becomes "1.a". Registration, removal and
// LoadRegTypeLib share this spelling; a change in one place would make the others miss the key.
std::u16string versionText(uint16_t major, uint16_t minor) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x.%x", unsigned(major), unsigned(minor));
  return win::utf8ToUtf16(buf);
}

// Any kind other than SYS_WIN64 is filed under win32.
const char16_t* platformKey(SYSKIND kind) { return kind == SYS_WIN64 ? u"win64" : u"win32"; }

// Writes the TypeLib tree of one library version, then an Interface entry for each dispatch type.
// `r` carries the first registry error: once it is nonzero the remaining writes are skipped and
// the result is TYPE_E_REGISTRYACCESS.
HRESULT registerLib(HKEY hive, ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  if (!lib || !fullPath) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  if (FAILED(lib->GetLibAttr(&attr))) return E_FAIL;
  // The attributes are copied so that the library's own block can be returned at once and no later
  // exit has to release it.
  const TLIBATTR a = *attr;
  lib->ReleaseTLibAttr(attr);
  BSTR doc = nullptr;
  lib->GetDocumentation(-1, nullptr, &doc, nullptr, nullptr);
  const std::u16string libid = com::guidText(a.guid);
  const std::u16string base = u"Software\\Classes\\TypeLib\\" + libid + u"\\" + versionText(a.wMajorVerNum, a.wMinorVerNum);
  LONG r = setValue(hive, base, nullptr, com::text(doc));
  SysFreeString(doc);
  if (r == 0) r = setValue(hive, base + u"\\" + hexLcid(a.lcid) + u"\\" + platformKey(a.syskind), nullptr, fullPath);
  if (r == 0) r = setValue(hive, base + u"\\FLAGS", nullptr, win::utf8ToUtf16(std::to_string(a.wLibFlags)));
  if (r == 0) {
    // Without a help directory the library's own folder is used: "C:\app\x.tlb" gives "C:\app",
    // and a bare file name gives an empty string. An empty but non-null helpDir is written as it
    // is.
    std::u16string dir = helpDir ? std::u16string(helpDir) : std::u16string(fullPath);
    if (!helpDir) {
      size_t slash = dir.find_last_of(u"\\/");
      dir = slash == std::u16string::npos ? std::u16string() : dir.substr(0, slash);
    }
    r = setValue(hive, base + u"\\HELPDIR", nullptr, dir);
  }
  // The interfaces that automation marshals: duals and dispinterfaces.
  for (UINT i = 0; r == 0 && i < lib->GetTypeInfoCount(); ++i) {
    TYPEKIND kind;
    // A type whose kind or description cannot be read is skipped without failing the registration;
    // index -1 below asks for the documentation of the type itself, not of a member.
    if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_DISPATCH) continue;
    ITypeInfo* info = nullptr;
    if (FAILED(lib->GetTypeInfo(i, &info))) continue;
    TYPEATTR* ta = nullptr;
    BSTR name = nullptr;
    info->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    if (SUCCEEDED(info->GetTypeAttr(&ta))) {
      const std::u16string key = u"Software\\Classes\\Interface\\" + com::guidText(ta->guid);
      r = setValue(hive, key, nullptr, com::text(name));
      // This is the system's type-library marshaler. It builds proxies from the interface's
      // description, which it finds through the TypeLib and Version values written next, so the
      // three belong together.
      if (r == 0) r = setValue(hive, key + u"\\ProxyStubClsid32", nullptr, u"{00020424-0000-0000-C000-000000000046}");
      if (r == 0) r = setValue(hive, key + u"\\TypeLib", nullptr, libid);
      if (r == 0) r = setValue(hive, key + u"\\TypeLib", u"Version", versionText(a.wMajorVerNum, a.wMinorVerNum));
      info->ReleaseTypeAttr(ta);
    }
    SysFreeString(name);
    info->Release();
  }
  return r == 0 ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Undoes registerLib for one version, locale and platform, working from the leaf upwards: a parent
// key goes only when nothing else registered still hangs below it. If the platform key cannot be
// opened, nothing is deleted and TYPE_E_REGISTRYACCESS is returned.
HRESULT unregisterLib(HKEY hive, REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, SYSKIND kind) {
  const std::u16string id = com::guidText(libid);
  const std::u16string libKey = u"Software\\Classes\\TypeLib\\" + id;
  const std::u16string base = libKey + u"\\" + versionText(major, minor);
  const std::u16string lcidKey = base + u"\\" + hexLcid(lcid);
  const std::u16string platform = lcidKey + u"\\" + platformKey(kind);
  // The registered file names the interfaces to remove.
  HKEY key = nullptr;
  // The path has to be read before the deletions below, because it is stored in the very key they
  // remove.
  if (RegOpenKeyExW(hive, platform.c_str(), 0, KEY_QUERY_VALUE, &key) != 0) return TYPE_E_REGISTRYACCESS;
  char16_t path[1024];
  DWORD type = 0, size = sizeof path - 2;
  LONG r = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(key);
  if (r == 0) {
    path[size / 2] = 0;
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it again. If the file is gone or
    // unreadable, its Interface keys cannot be found and stay, but the TypeLib keys are still
    // removed.
    if (SUCCEEDED(LoadTypeLibEx(path, REGKIND_NONE, &lib))) {
      for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
        TYPEKIND k;
        ITypeInfo* info = nullptr;
        if (FAILED(lib->GetTypeInfoType(i, &k)) || k != TKIND_DISPATCH || FAILED(lib->GetTypeInfo(i, &info))) continue;
        TYPEATTR* ta = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&ta))) {
          RegDeleteTreeW(hive, (u"Software\\Classes\\Interface\\" + com::guidText(ta->guid)).c_str());
          RegDeleteKeyW(hive, (u"Software\\Classes\\Interface\\" + com::guidText(ta->guid)).c_str());
          info->ReleaseTypeAttr(ta);
        }
        info->Release();
      }
      lib->Release();
    }
  }
  RegDeleteTreeW(hive, platform.c_str());
  RegDeleteKeyW(hive, platform.c_str());
  // The locale key stays while the other platform is registered under it, for example win64 after
  // win32 has been removed.
  if (!keyHasSubkeys(hive, lcidKey)) RegDeleteKeyW(hive, lcidKey.c_str());
  // The version key goes with its last locale (FLAGS and HELPDIR are its own).
  bool otherLocale = false;
  if (RegOpenKeyExW(hive, base.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &key) == 0) {
    // Nothing is deleted inside this loop, since enumeration goes by index and a removal would
    // shift the keys that follow.
    for (DWORD i = 0;; ++i) {
      char16_t name[256];
      DWORD n = 256;
      if (RegEnumKeyExW(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != 0) break;
      // The comparison is on upper-case text because registry key names ignore case.
      std::u16string upper = win::toUpper(name);
      if (upper != u"FLAGS" && upper != u"HELPDIR") otherLocale = true;
    }
    RegCloseKey(key);
  }
  if (!otherLocale) {
    RegDeleteTreeW(hive, base.c_str());
    RegDeleteKeyW(hive, base.c_str());
  }
  // The library's key stays as long as another version is registered below it.
  if (!keyHasSubkeys(hive, libKey)) RegDeleteKeyW(hive, libKey.c_str());
  return S_OK;
}

// Error information of the thread: one object that is both the creator and the information.
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
  // IUnknown is answered through the IErrorInfo base whichever interface is asked, as COM identity
  // requires one IUnknown pointer per object. The casts matter: the two bases lie at different
  // addresses within the object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) *ppv = static_cast<IErrorInfo*>(this);
    else if (riid == IID_ICreateErrorInfo) *ppv = static_cast<ICreateErrorInfo*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG r = --m_ref;
    if (!r) delete this;
    return r;
  }
  HRESULT STDMETHODCALLTYPE GetGUID(GUID* g) override { return g ? (*g = m_guid, S_OK) : E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* s) override { return give(m_source, s); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* s) override { return give(m_description, s); }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* s) override { return give(m_helpFile, s); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(uint32_t* c) override { return c ? (*c = m_context, S_OK) : E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE SetGUID(REFGUID g) override { return m_guid = g, S_OK; }
  // A null string is stored as empty, here and in the other text setters, because assigning a null
  // pointer to a std::u16string is undefined.
  HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR s) override { return m_source = s ? s : u"", S_OK; }
  HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR s) override { return m_description = s ? s : u"", S_OK; }
  HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR s) override { return m_helpFile = s ? s : u"", S_OK; }
  HRESULT STDMETHODCALLTYPE SetHelpContext(uint32_t c) override { return m_context = c, S_OK; }

private:
  // Hands out a fresh BSTR that the caller frees with SysFreeString; later changes to the object
  // do not reach it.
  static HRESULT give(const std::u16string& t, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocStringLen(t.data(), UINT(t.size()));
    return S_OK;
  }
  // Private, so the object cannot be put on the stack or deleted directly; its life ends in
  // Release.
  ~ErrorInfo() = default;
  // Starts at 0, not 1: the QueryInterface call in CreateErrorInfo takes the first reference.
  ULONG m_ref = 0;
  GUID m_guid{};
  std::u16string m_source, m_description, m_helpFile;
  uint32_t m_context = 0;
};

// Owns one reference while not null. Being per thread, it needs no lock, and an error set on one
// thread is not seen on another.
thread_local IErrorInfo* t_errorInfo = nullptr;

}  // namespace

extern "C" {

// No apartment state is kept: initialization succeeds however often it is called, and the
// functions here do not check for it.
HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, uint32_t) { return S_OK; }
void CoUninitialize() {}
// A request for 0 bytes becomes 1, since malloc(0) may return null and callers would take that for
// lack of memory.
void* CoTaskMemAlloc(size_t size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(void* p) { std::free(p); }

// `size` counts characters, not bytes: 38 for the text and one for the terminator. The result is
// that same count of 39, or 0 with nothing written when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
  if (!buffer || size < 39) return 0;
  std::u16string t = com::guidText(guid);
  for (size_t i = 0; i < t.size(); ++i) buffer[i] = t[i];
  buffer[t.size()] = 0;
  return 39;
}

// The flags and context are ignored. Cookies start at 1, so 0 can serve a caller as "not
// registered". A class may be registered more than once; the earliest entry still present answers
// lookups.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, uint32_t, uint32_t, uint32_t* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  Classes& c = classes();
  std::lock_guard<std::recursive_mutex> guard(c.lock);
  factory->AddRef();
  *cookie = ++c.nextCookie;
  c.entries.push_back({clsid, factory, *cookie});
  return S_OK;
}

// The reference is released after the lock is dropped, because the last Release may run the
// factory's destructor, which is foreign code. An unknown or already revoked cookie gives
// E_INVALIDARG.
HRESULT CoRevokeClassObject(uint32_t cookie) {
  Classes& c = classes();
  IUnknown* factory = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(c.lock);
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
      if (it->cookie == cookie) {
        factory = it->factory;
        c.entries.erase(it);
        break;
      }
  }
  if (!factory) return E_INVALIDARG;
  factory->Release();
  return S_OK;
}

// Looks in three places, in this order: class objects registered by the process, the built-in
// multi-language class, then the in-process server named in the registry. `context` matters only
// for the last; without CLSCTX_INPROC_SERVER the search ends before the registry.
HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, void*, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  {
    Classes& c = classes();
    std::lock_guard<std::recursive_mutex> guard(c.lock);
    for (const auto& e : c.entries)
      if (e.clsid == clsid) return e.factory->QueryInterface(riid, ppv);
  }
  // The system's own classes need no registry entry.
  if (clsid == CLSID_CMultiLanguage) return com::multiLanguageFactory()->QueryInterface(riid, ppv);
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::u16string server;
  if (!classesValue(u"CLSID\\" + com::guidText(clsid) + u"\\InprocServer32", nullptr, server) || server.empty())
    return REGDB_E_CLASSNOTREG;
  // The server stays loaded for the process's life, as without CoFreeUnusedLibraries.
  HMODULE module = LoadLibraryW(server.c_str());
  if (!module) return CO_E_DLLNOTFOUND;
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  // A library without the entry point is no COM server, so the load just made is undone.
  if (!get) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  return get(clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, ppv);
  // The factory was needed for this one call; the new object lives on its own references.
  factory->Release();
  return hr;
}

// ProgIDs registered in the process win over the registry. On failure the CLSID is cleared to
// IID_NULL, not left as it was.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  {
    Classes& c = classes();
    std::lock_guard<std::recursive_mutex> guard(c.lock);
    auto it = c.progIds.find(win::toUpper(progId));
    if (it != c.progIds.end()) {
      *clsid = it->second;
      return S_OK;
    }
  }
  std::u16string value;
  if (classesValue(std::u16string(progId) + u"\\CLSID", nullptr, value) && com::parseGuid(value, *clsid)) return S_OK;
  *clsid = IID_NULL;
  return CO_E_CLASSSTRING;
}

// Affects this process alone and writes nothing to the registry. Registering a ProgID again
// replaces its class; IID_NULL removes it, and removing an unknown one also succeeds.
HRESULT OrvaRegisterProgID(LPCOLESTR progId, REFCLSID clsid) {
  if (!progId || !*progId) return E_INVALIDARG;
  Classes& c = classes();
  std::lock_guard<std::recursive_mutex> guard(c.lock);
  if (clsid == IID_NULL) c.progIds.erase(win::toUpper(progId));
  else c.progIds[win::toUpper(progId)] = clsid;
  return S_OK;
}

// Text that is not a braced GUID is tried as a ProgID, so malformed GUID text ends with the ProgID
// lookup's error and a cleared CLSID.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  if (com::parseGuid(text, *clsid)) return S_OK;
  return CLSIDFromProgID(text, clsid);
}

// Interfaces have no ProgIDs, so there is no second lookup, and on failure `iid` keeps its value.
HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!text || !iid) return E_INVALIDARG;
  return com::parseGuid(text, *iid) ? S_OK : E_INVALIDARG;
}

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  return registerLib(HKEY_LOCAL_MACHINE, lib, fullPath, helpDir);
}

HRESULT RegisterTypeLibForUser(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  return registerLib(HKEY_CURRENT_USER, lib, fullPath, helpDir);
}

HRESULT UnRegisterTypeLib(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, SYSKIND kind) {
  return unregisterLib(HKEY_LOCAL_MACHINE, libid, major, minor, lcid, kind);
}

HRESULT UnRegisterTypeLibForUser(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, SYSKIND kind) {
  return unregisterLib(HKEY_CURRENT_USER, libid, major, minor, lcid, kind);
}

// The version must match exactly. The requested locale is tried before the neutral one, and win32
// before win64 within each: for 1033 the order is 409\win32, 409\win64, 0\win32, 0\win64. The
// first path found decides; if that file fails to load, its error is returned and the search does
// not go on.
HRESULT LoadRegTypeLib(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = nullptr;
  std::u16string path;
  const std::u16string base = u"TypeLib\\" + com::guidText(libid) + u"\\" + versionText(major, minor) + u"\\";
  for (LCID l : {lcid, LCID(0)})
    for (const char16_t* p : {u"win32", u"win64"})
      if (classesValue(base + hexLcid(l) + u"\\" + p, nullptr, path)) return LoadTypeLib(path.c_str(), lib);
  return TYPE_E_LIBNOTREGISTERED;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
  // The new reference is taken before the old one is dropped, so passing the object already held
  // cannot destroy it in between. A null `info` clears the thread's error.
  if (info) info->AddRef();
  com::release(t_errorInfo);
  t_errorInfo = info;
  return S_OK;
}

// Moves the thread's reference to the caller, hence no AddRef. Reading empties the slot: a second
// call gives null and S_FALSE until another error is set.
HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = t_errorInfo;
  t_errorInfo = nullptr;
  return *info ? S_OK : S_FALSE;
}

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  auto* e = new (std::nothrow) ErrorInfo;
  if (!e) return E_OUTOFMEMORY;
  return e->QueryInterface(IID_ICreateErrorInfo, reinterpret_cast<void**>(info));
}

}  // extern "C"
