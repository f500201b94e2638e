#include "OvPreferenceKey.h"

#include "win/registry.h"

CPreferenceKey::CPreferenceKey(const char16_t* path, bool create) {
  const std::u16string full = ovhost::hostUserKey() + (path && *path ? u"\\" + std::u16string(path) : std::u16string());
  HKEY key = nullptr;
  const LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
                             : RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status == ERROR_SUCCESS) m_key = key;
}

CPreferenceKey::~CPreferenceKey() {
  if (m_key) RegCloseKey(static_cast<HKEY>(m_key));
}

bool CPreferenceKey::getDword(const char16_t* name, uint32_t& value) const {
  if (!m_key) return false;
  DWORD type = 0, size = sizeof(uint32_t);
  uint32_t read = 0;
  if (RegQueryValueExW(static_cast<HKEY>(m_key), name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) != ERROR_SUCCESS ||
      size != sizeof(uint32_t))
    return false;
  value = read;
  return true;
}

bool CPreferenceKey::setDword(const char16_t* name, uint32_t value) {
  return m_key && RegSetValueExW(static_cast<HKEY>(m_key), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof(value)) == ERROR_SUCCESS;
}
