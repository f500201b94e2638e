// The text database of bin opened in Czech (language 1029), for the dialogs to take their texts from.
#pragma once

#include <cstdint>
#include <string>

#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

// Its closing function, or null when the database's library or its entry points are missing or it does not
// open.
inline void (*OpenCzechTexts())()
{
    HMODULE texts = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
    if (!texts) return nullptr;
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(texts, "tzODBCInitW");
    auto quit = GetProcAs<void (*)()>(texts, "tzODBCExit");
    if (!init || !quit || init((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/").c_str(), 1, 1029, nullptr, -1) != 1)
        return nullptr;
    return quit;
}
