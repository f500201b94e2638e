// The text database of bin opened in Czech (language 1029), for the dialogs to take their texts from.
#pragma once

#include <cstdint>
#include <string>

#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

// The library stays loaded only while the texts are open: held after them, a later load by name of a test's
// own stand-in of the same name would be answered with it.
inline HMODULE& CzechTextsModule()
{
    static HMODULE module = nullptr;
    return module;
}

inline void CloseCzechTexts()
{
    HMODULE& texts = CzechTextsModule();
    if (!texts) return;
    if (auto quit = GetProcAs<void (*)()>(texts, "tzODBCExit")) quit();
    FreeLibrary(texts);
    texts = nullptr;
}

// Its closing function, or null when the database's library or its entry points are missing or it does not
// open.
inline void (*OpenCzechTexts())()
{
    HMODULE texts = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
    if (!texts) return nullptr;
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(texts, "tzODBCInitW");
    auto quit = GetProcAs<void (*)()>(texts, "tzODBCExit");
    if (!init || !quit || init((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/").c_str(), 1, 1029, nullptr, -1) != 1) {
        FreeLibrary(texts);
        return nullptr;
    }
    CzechTextsModule() = texts;
    return &CloseCzechTexts;
}
