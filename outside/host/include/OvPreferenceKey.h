// A key of the host's settings (under its user key in HKEY_CURRENT_USER), for plug-ins that keep
// preferences of their own there.
#pragma once

#include <cstdint>
#include <string>

#include "OvHost.h"

class ORVA_HOST_API CPreferenceKey {
public:
  // Opens hostUserKey()\path; with `create`, makes it when missing.
  CPreferenceKey(const char16_t* path, bool create);
  ~CPreferenceKey();
  CPreferenceKey(const CPreferenceKey&) = delete;
  CPreferenceKey& operator=(const CPreferenceKey&) = delete;

  bool isOpen() const { return m_key != nullptr; }
  // A 32-bit value: read only when it holds exactly four bytes.
  bool getDword(const char16_t* name, uint32_t& value) const;
  bool setDword(const char16_t* name, uint32_t value);
  // The open key (an HKEY), for values of other kinds; null when not open.
  void* handle() const { return m_key; }

private:
  void* m_key = nullptr;
};
