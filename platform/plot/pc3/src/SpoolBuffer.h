// Spooler records in buffers of the size the spooler asks for, aligned for the pointers they hold.
#pragma once

#include <cstdint>
#include <vector>

#include "OdString.h"
#include "print/winspool.h"

struct SpoolBuffer {
    std::vector<uint64_t> words;
    LPBYTE bytes(DWORD size)
    {
        words.assign(size / 8 + 2, 0);
        return reinterpret_cast<LPBYTE>(words.data());
    }
};

// The printer's driver name (driver information level 3), empty when it cannot be had.
inline OdString driverOf(HANDLE printer)
{
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
    if (needed == 0) return OdString();
    SpoolBuffer buf;
    LPBYTE bytes = buf.bytes(needed);
    if (!GetPrinterDriverW(printer, nullptr, 3, bytes, needed, &needed)) return OdString();
    auto* info = reinterpret_cast<DRIVER_INFO_3W*>(bytes);
    return info->pName ? OdString(info->pName) : OdString();
}
