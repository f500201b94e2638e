// The built-in multi-language service: a fixed table of the scripts of the ANSI code pages.
#include "com/mlang.h"

#include <atomic>
#include <cstring>
#include <string>

const CLSID CLSID_CMultiLanguage = {0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
const IID IID_IMultiLanguage2 = {0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};
const IID IID_IEnumScript = {0xAE5F1430, 0x388B, 0x11D2, {0x83, 0x80, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0xA1}};

namespace {

struct Script {
  SCRIPT_ID id;
  UINT codePage;
  const char16_t* description;
};
const Script kScripts[] = {
    {1, 1252, u"Western European"}, {2, 1250, u"Central European"}, {3, 1251, u"Cyrillic"},
    {4, 1253, u"Greek"},            {5, 1254, u"Turkish"},          {6, 1255, u"Hebrew"},
    {7, 1256, u"Arabic"},           {8, 1257, u"Baltic"},           {9, 1258, u"Vietnamese"},
    {10, 874, u"Thai"},             {11, 932, u"Japanese"},         {12, 936, u"Chinese (Simplified)"},
    {13, 949, u"Korean"},           {14, 950, u"Chinese (Traditional)"},
};
constexpr ULONG kScriptCount = sizeof(kScripts) / sizeof(kScripts[0]);

void copyText(WCHAR* target, size_t capacity, const char16_t* text) {
  const std::u16string t(text);
  const size_t n = std::min(t.size(), capacity - 1);
  std::memcpy(target, t.data(), n * sizeof(char16_t));
  target[n] = 0;
}

// Reference counting of the service's objects, which delete themselves.
template <class Interface>
class Counted : public Interface {
public:
  virtual ~Counted() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_count;
    if (!left) delete this;
    return left;
  }

protected:
  HRESULT answer(REFIID riid, const IID& own, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != own) return E_NOINTERFACE;
    *ppv = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

private:
  std::atomic<ULONG> m_count{1};
};

class EnumScript final : public Counted<IEnumScript> {
public:
  explicit EnumScript(ULONG at = 0) : m_at(at) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return answer(riid, IID_IEnumScript, ppv); }
  HRESULT STDMETHODCALLTYPE Clone(IEnumScript** copy) override {
    if (!copy) return E_POINTER;
    *copy = new EnumScript(m_at);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, SCRIPTINFO* scripts, ULONG* fetched) override {
    if (!scripts && count) return E_POINTER;
    ULONG n = 0;
    for (; n < count && m_at < kScriptCount; ++n, ++m_at) {
      SCRIPTINFO& info = scripts[n];
      info = SCRIPTINFO{};
      info.ScriptId = kScripts[m_at].id;
      info.uiCodePage = kScripts[m_at].codePage;
      copyText(info.wszDescription, 48, kScripts[m_at].description);
      copyText(info.wszFixedWidthFont, 32, u"Courier New");
      copyText(info.wszProportionalFont, 32, u"Arial");
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_at = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    m_at = std::min(kScriptCount, m_at + count);
    return m_at < kScriptCount ? S_OK : S_FALSE;
  }

private:
  ULONG m_at;
};

class MultiLanguage final : public Counted<IMultiLanguage2> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return answer(riid, IID_IMultiLanguage2, ppv); }
  HRESULT STDMETHODCALLTYPE EnumScripts(DWORD, uint16_t, IEnumScript** scripts) override {
    if (!scripts) return E_POINTER;
    *scripts = new EnumScript;
    return S_OK;
  }
};

class Factory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* service = new MultiLanguage;
    const HRESULT hr = service->QueryInterface(riid, ppv);
    service->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IClassFactory* com::multiLanguageFactory() {
  static Factory factory;
  return &factory;
}
