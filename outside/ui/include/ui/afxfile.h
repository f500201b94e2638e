// The framework's file object, for reading a file's status: opened for reading (sharing is accepted, not
// enforced), its length and last modification time, closed with the object.
#pragma once

#include <cstdint>
#include <ctime>

#include "win/file.h"

struct CFileStatus {
  int64_t m_size = 0;
  // Seconds since 1 January 1970 (UTC), as the run time's 64-bit time.
  int64_t m_mtime = 0;
};

class CFile {
public:
  enum OpenFlags : unsigned { modeRead = 0x0000, shareDenyNone = 0x0040 };

  CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile() { Close(); }

  BOOL Open(const char16_t* fileName, unsigned flags) {
    Close();
    if (!fileName || !*fileName || (flags & 3u) != modeRead) return FALSE;
    m_handle = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) m_handle = nullptr;
    return m_handle != nullptr;
  }
  BOOL GetStatus(CFileStatus& status) const {
    LARGE_INTEGER size{};
    FILETIME written{};
    if (!m_handle || !GetFileSizeEx(m_handle, &size) || !GetFileTime(m_handle, nullptr, nullptr, &written)) return FALSE;
    status.m_size = size.QuadPart;
    // 100-nanosecond ticks since 1601 to seconds since 1970.
    const uint64_t ticks = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    status.m_mtime = int64_t(ticks / 10000000u) - 11644473600LL;
    return TRUE;
  }
  void Close() {
    if (m_handle) CloseHandle(m_handle);
    m_handle = nullptr;
  }

private:
  HANDLE m_handle = nullptr;
};
