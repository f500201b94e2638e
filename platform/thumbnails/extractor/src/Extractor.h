// The extractor's one class: the shell hands it a drawing's name and the size it wants, and gets the host
// core's picture of the drawing.
#pragma once

#include "ThumbExtractor.h"
#include "win/shellthumb.h"

inline constexpr const CLSID& CLSID_ThumbExtractorExtractor = ORVA_AUTOMATION::CLSID_Extractor;

class CThumbExtractorExtractor : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                 public ATL::CComCoClass<CThumbExtractorExtractor, &CLSID_ThumbExtractorExtractor>,
                                 public IPersistFile,
                                 public IExtractImage2 {
public:
  // The name buffer: at most this many characters with the terminator.
  static constexpr size_t kNameCapacity = 500;

  DECLARE_REGISTRY_RESOURCEID(101)

  BEGIN_COM_MAP(CThumbExtractorExtractor)
    COM_INTERFACE_ENTRY(IPersistFile)
    COM_INTERFACE_ENTRY_IID(IID_IPersist, IPersistFile)
    COM_INTERFACE_ENTRY(IExtractImage)
    COM_INTERFACE_ENTRY(IExtractImage2)
  END_COM_MAP()

  // IPersist, IPersistFile
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
  HRESULT STDMETHODCALLTYPE IsDirty() override;
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD mode) override;
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR fileName) override;
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) override;
  // IExtractImage, IExtractImage2
  HRESULT STDMETHODCALLTYPE GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority, const SIZE* size,
                                        DWORD colorDepth, DWORD* flags) override;
  HRESULT STDMETHODCALLTYPE Extract(HBITMAP* bitmap) override;
  HRESULT STDMETHODCALLTYPE GetDateStamp(FILETIME* dateStamp) override;

private:
  SIZE m_size{};
  HBITMAP m_hBitmap = nullptr;  // the shell owns what it was handed
  char16_t m_szFile[kNameCapacity] = {};
};
