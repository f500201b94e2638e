/*
 * Turns a drawing's name and a wanted size into a bitmap: Load stores the name, GetLocation the
 * size, and Extract hands both to CreateThumbnail. Neither earlier call opens the drawing, so an
 * unreadable one shows only at Extract.
 */
#include "Extractor.h"

#include "OvThumbnail.h"
#include "ui/afx.h"
#include "win/msgbox.h"

namespace {
// What the shell may call but the extractor does not do: said in a box, then not implemented.
HRESULT notImplemented(const char16_t* method) {
  MessageBoxW(nullptr, method, nullptr, MB_OK);
  return E_NOTIMPL;
}
}  // namespace

HRESULT CThumbExtractorExtractor::GetClassID(CLSID*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return notImplemented(u"GetClassID");
}

HRESULT CThumbExtractorExtractor::IsDirty() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return notImplemented(u"IsDirty");
}

HRESULT CThumbExtractorExtractor::Load(LPCOLESTR fileName, DWORD) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!fileName) return E_INVALIDARG;
  size_t n = 0;
  while (n < kNameCapacity && fileName[n]) ++n;
  // A name that does not fit the buffer is refused whole; the name held stays.
  if (n >= kNameCapacity) return E_INVALIDARG;
  // Here n is at most 499, which leaves the last of the 500 places for the terminator.
  std::char_traits<char16_t>::copy(m_szFile, fileName, n);
  m_szFile[n] = u'\0';
  return S_OK;
}

HRESULT CThumbExtractorExtractor::Save(LPCOLESTR, BOOL) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return notImplemented(u"Save");
}

HRESULT CThumbExtractorExtractor::SaveCompleted(LPCOLESTR) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return notImplemented(u"SaveCompleted");
}

HRESULT CThumbExtractorExtractor::GetCurFile(LPOLESTR*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return notImplemented(u"GetCurFile");
}

HRESULT CThumbExtractorExtractor::GetLocation(LPWSTR, DWORD, DWORD*, const SIZE* size, DWORD, DWORD* flags) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Stored before the answer is chosen, so a caller told E_PENDING still gets its size at Extract.
  if (size) m_size = *size;
  return flags && (*flags & IEIFLAG_ASYNC) ? E_PENDING : S_OK;
}

HRESULT CThumbExtractorExtractor::Extract(HBITMAP* bitmap) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_hBitmap = CreateThumbnail(m_size, m_szFile);
  // The handle is null for a missing file though the answer stays S_OK, so callers must test the
  // handle.
  if (bitmap) *bitmap = m_hBitmap;
  return S_OK;
}

HRESULT CThumbExtractorExtractor::GetDateStamp(FILETIME*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return S_OK;
}

// Enters the class in the module's object map, where DllGetClassObject looks it up.
OBJECT_ENTRY_AUTO(CLSID_ThumbExtractorExtractor, CThumbExtractorExtractor)
