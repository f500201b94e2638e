// What the automation tests hold their COM values in: a counted pointer, a string and a variant that free
// themselves.
#pragma once

#include <string>

#include "com/com.h"

template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  operator T*() const { return p; }
};

struct Bstr {
  BSTR b = nullptr;
  explicit Bstr(const char16_t* s = nullptr) : b(s ? SysAllocString(s) : nullptr) {}
  explicit Bstr(const std::u16string& s) : b(SysAllocStringLen(s.data(), UINT(s.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b); }
  BSTR* operator&() { return &b; }
  operator BSTR() const { return b; }
  std::u16string str() const { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }
};

struct Var {
  VARIANT v;
  Var() { VariantInit(&v); }
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  ~Var() { VariantClear(&v); }
};
