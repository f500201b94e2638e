// Stands in for the translation assistant: records what the text service reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/module.h"
#include "win/text.h"
#include "win/types.h"

#define STUB_API extern "C" __attribute__((visibility("default")))

namespace {
int32_t calls = 0;
std::u16string last;
std::u16string journal;
}

STUB_API void stringTranslated(int32_t code, const char16_t* shown, const char16_t* language, int32_t id,
                               const char16_t* project, int32_t dialogId, HWND window) {
    ++calls;
    journal += u"t " + win::intToText(id) + u" " + project + u";";
    last = std::u16string(u"") + char16_t(u'0' + code % 10) + u"|" + shown + u"|" + language + u"|" +
           char16_t(u'0' + id % 10) + u"|" + project;
}
STUB_API int32_t stubCalls() { return calls; }
STUB_API const char16_t* stubLast() { return last.c_str(); }

// Every call in order, for the translation of windows: "start", "end" and "t <id> <project>".
STUB_API void contextStart(int32_t) { journal += u"start;"; }
STUB_API void contextEnd(int32_t) { journal += u"end;"; }
STUB_API const char16_t* stubJournal() { return journal.c_str(); }
STUB_API void stubClearJournal() { journal.clear(); }

// The assistant's dialog: its calls with their number and window. For runs of Orva.exe, the file that
// ORVA_ASSISTANT_JOURNAL names gets a line when the assistant is loaded and freed and one per dialog ("showDialog 4
// main" when the window is the host's main window).
namespace {
int32_t dialogCalls = 0;
int32_t dialogNumber = 0;
HWND dialogWindow = nullptr;

void journalLine(const std::string& line) {
    const char* path = std::getenv("ORVA_ASSISTANT_JOURNAL");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

HWND hostMainWindow() {
    HMODULE host = GetModuleHandleW(u"libOrvaHost.so");
    if (!host) return nullptr;
    auto get = reinterpret_cast<int32_t (*)(void**)>(reinterpret_cast<void*>(GetProcAddress(host, "sds_getmainhwnd")));
    void* main = nullptr;
    if (get) get(&main);
    return static_cast<HWND>(main);
}
}  // namespace

STUB_API void showDialog(int32_t number, HWND window) {
    ++dialogCalls;
    dialogNumber = number;
    dialogWindow = window;
    const HWND main = hostMainWindow();
    journalLine("showDialog " + std::to_string(number) + (window && window == main ? " main" : " other"));
}
STUB_API int32_t stubDialogCalls() { return dialogCalls; }
STUB_API int32_t stubDialogNumber() { return dialogNumber; }
STUB_API HWND stubDialogWindow() { return dialogWindow; }

STUB_API int32_t OrvaDllMain(void*, uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) journalLine("loaded");
    if (reason == DLL_PROCESS_DETACH) journalLine("freed");
    return 1;
}
