// The system's multi-language service: the scripts it knows, each with its code page and description.
// The class is built into the COM layer (CoCreateInstance of CLSID_CMultiLanguage answers it without a
// registry entry). Of the service only the script enumeration is here.
#pragma once

#include "com/com.h"

using SCRIPT_ID = uint8_t;

struct SCRIPTINFO {
  SCRIPT_ID ScriptId;
  UINT uiCodePage;
  WCHAR wszDescription[48];
  WCHAR wszFixedWidthFont[32];
  WCHAR wszProportionalFont[32];
};

// Which scripts EnumScripts lists; every script of the service is a user and system script.
#define SCRIPTCONTF_SCRIPT_USER 0x00010000u
#define SCRIPTCONTF_SCRIPT_HIDE 0x00020000u
#define SCRIPTCONTF_SCRIPT_SYSTEM 0x00040000u

struct IEnumScript : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumScript** copy) = 0;
  // Up to `count` scripts from the current one; S_FALSE when fewer were left.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, SCRIPTINFO* scripts, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;

protected:
  ~IEnumScript() = default;
};

struct IMultiLanguage2 : IUnknown {
  // The scripts of the flags, their descriptions in the language (0: the user's).
  virtual HRESULT STDMETHODCALLTYPE EnumScripts(DWORD flags, uint16_t language, IEnumScript** scripts) = 0;

protected:
  ~IMultiLanguage2() = default;
};

ORVA_COM_API extern const CLSID CLSID_CMultiLanguage;
ORVA_COM_API extern const IID IID_IMultiLanguage2;
ORVA_COM_API extern const IID IID_IEnumScript;

namespace com {
// The factory of the built-in multi-language class (not counted).
IClassFactory* multiLanguageFactory();
}  // namespace com
