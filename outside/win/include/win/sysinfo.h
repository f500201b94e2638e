// What the system tells of the machine: page size, processors and the allocation granularity that file
// views start on.
#pragma once

#include "win/types.h"

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

extern "C" {
// The allocation granularity is 64 KiB, as on Windows.
ORVA_WIN_API void GetSystemInfo(LPSYSTEM_INFO info);
}
