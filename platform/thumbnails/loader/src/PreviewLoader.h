// The loader's class: binds the extractor of the installation on first use and forwards to it.
#pragma once

#include "ThumbLoader.h"
#include "win/shellthumb.h"

inline constexpr const CLSID& CLSID_PreviewLoader = ORVA_AUTOMATION::CLSID_PreviewLoader;
// The extractor's class, created from the library the loader finds.
inline constexpr CLSID CLSID_ThumbExtractorExtractor = {0x22C88570, 0x8419, 0x4CD6,
                                                        {0xB3, 0x7A, 0x53, 0x50, 0xD8, 0x47, 0xAA, 0xF0}};

class CPreviewLoader : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                       public ATL::CComCoClass<CPreviewLoader, &CLSID_PreviewLoader>,
                       public ATL::IDispatchImpl<ORVA_AUTOMATION::IPreviewLoader>,
                       public IPersistFile,
                       public IExtractImage {
public:
  // The search's fixed sizes: the path built, the program's path, a subkey's name.
  static constexpr size_t kPathCapacity = 1000;
  static constexpr size_t kProgramCapacity = 520;
  static constexpr size_t kSubkeyCapacity = 100;

  DECLARE_REGISTRY_RESOURCEID(102)

  BEGIN_COM_MAP(CPreviewLoader)
    COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IPreviewLoader)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IPersistFile)
    COM_INTERFACE_ENTRY_IID(IID_IPersist, IPersistFile)
    COM_INTERFACE_ENTRY(IExtractImage)
  END_COM_MAP()

  void FinalRelease();

  // IPersist, IPersistFile
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
  HRESULT STDMETHODCALLTYPE IsDirty() override;
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD mode) override;
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR fileName) override;
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) override;
  // IExtractImage
  HRESULT STDMETHODCALLTYPE GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority, const SIZE* size,
                                        DWORD colorDepth, DWORD* flags) override;
  HRESULT STDMETHODCALLTYPE Extract(HBITMAP* bitmap) override;

private:
  void bindExtractor();
  IExtractImage* m_extractor = nullptr;
};
