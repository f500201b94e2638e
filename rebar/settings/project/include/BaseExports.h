// The nine exports of PvReoBase.dll as their callers bind them by name.
#pragma once

#include <cstdint>

#include "win/types.h"

class TZDataDocumentation;
class TZDataStore;

namespace BaseExport {
using Dialog = void (*)(int32_t mode, TZDataStore* result, const TZDataStore* initial);
using DialogRCD = void (*)();
// The abbreviation or name into the buffer; what tzODBCStringW answers, 0 with nothing written without the
// text database, a buffer, a capacity of at least 1 or a store. The store is only read; the type is the one
// its callers bind (the base plug-in, the store's documentation refresh).
using UnitText = intptr_t (*)(char16_t* buffer, int32_t capacity, TZDataStore* store);
using GetFromRol = double (*)(int32_t index);
using NameParemetersDlg = int32_t (*)(TZDataDocumentation* record, HWND parent);
using NameParemetersDlgEx = int32_t (*)(HWND parent);
}  // namespace BaseExport
