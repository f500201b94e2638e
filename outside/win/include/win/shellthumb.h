// The shell's thumbnail interfaces, as a thumbnail extension implements them and the shell (here the tool
// shellthumb.exe) calls them. Header only, over the COM and window stand-ins: include it where both are
// linked.
#pragma once

#include "com/atl.h"
#include "com/com.h"
#include "ui/menu.h"
#include "ui/user.h"
#include "win/file.h"

// The cast makes the value a negative HRESULT, so FAILED() is true for it; code that treats
// pending work differently from an error has to compare with E_PENDING first.
#define E_PENDING (static_cast<HRESULT>(0x8000000Au))

// GetLocation's flags.
#define IEIFLAG_ASYNC 0x0001u
// Each flag is a separate bit, so they combine with |: ASYNC with ASPECT is 0x0005.
#define IEIFLAG_CACHE 0x0002u
#define IEIFLAG_ASPECT 0x0004u
#define IEIFLAG_OFFLINE 0x0008u

// QueryInterface matches all 16 bytes, and this one differs from IID_IPersistFile only in the
// first field.
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IExtractImage = {0xBB2E617C, 0x0920, 0x11D1, {0x9A, 0x0B, 0x00, 0xC0, 0x4F, 0xC2, 0xD6, 0xC1}};
inline constexpr IID IID_IExtractImage2 = {0x953BB1EE, 0x93B4, 0x11D1, {0x98, 0xA3, 0x00, 0xC0, 0x4F, 0xB6, 0x87, 0xDA}};

struct IPersist : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) = 0;

protected:
  ~IPersist() = default;
};

// Declaration order is the binary contract: after the three IUnknown slots and GetClassID, IsDirty
// is slot 4 counted from 0 and GetCurFile slot 8. Reordering or inserting a method breaks
// separately built callers.
struct IPersistFile : IPersist {
  virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
  virtual HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR fileName) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) = 0;

protected:
  ~IPersistFile() = default;
};

struct IExtractImage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority,
                                                const SIZE* size, DWORD colorDepth, DWORD* flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Extract(HBITMAP* bitmap) = 0;

protected:
  // Protected, so delete through an interface pointer does not compile; holders let go with
  // Release.
  ~IExtractImage() = default;
};

// Extends the table of IExtractImage, so GetDateStamp follows Extract as slot 5.
struct IExtractImage2 : IExtractImage {
  virtual HRESULT STDMETHODCALLTYPE GetDateStamp(FILETIME* dateStamp) = 0;

protected:
  ~IExtractImage2() = default;
};

namespace com {
ORVA_COM_UUID(IPersist, IID_IPersist);
ORVA_COM_UUID(IPersistFile, IID_IPersistFile);
ORVA_COM_UUID(IExtractImage, IID_IExtractImage);
ORVA_COM_UUID(IExtractImage2, IID_IExtractImage2);
}  // namespace com
