#include <cstdio>
#include <string>
#include <vector>

#include "win/text.h"
#include "win/types.h"

namespace {

struct HelpCall {
    HWND owner;
    std::u16string file;
    UINT command;
    DWORD_PTR data;
};

std::vector<HelpCall>& calls()
{
    static std::vector<HelpCall> log;
    return log;
}

}  // namespace

#define HHCTRL_API extern "C" __attribute__((visibility("default")))

// No help window exists: the call is recorded and answers no window.
HHCTRL_API HWND HtmlHelpW(HWND owner, const char16_t* file, UINT command, DWORD_PTR data)
{
    calls().push_back({owner, file ? file : u"", command, data});
    std::fprintf(stderr, "HtmlHelpW %u %s\n", command, win::utf16ToUtf8(calls().back().file).c_str());
    return nullptr;
}

// The wide-character entry by its number, 15.
HHCTRL_API HWND OrvaOrdinal15(HWND owner, const char16_t* file, UINT command, DWORD_PTR data)
{
    return HtmlHelpW(owner, file, command, data);
}

// The recorded calls, oldest first: their count, and the file and command of one (null, 0 past the end).
HHCTRL_API size_t HtmlHelp_Count() { return calls().size(); }
HHCTRL_API const char16_t* HtmlHelp_File(size_t index)
{
    return index < calls().size() ? calls()[index].file.c_str() : nullptr;
}
HHCTRL_API UINT HtmlHelp_Command(size_t index) { return index < calls().size() ? calls()[index].command : 0; }
HHCTRL_API DWORD_PTR HtmlHelp_Data(size_t index) { return index < calls().size() ? calls()[index].data : 0; }
HHCTRL_API void HtmlHelp_Clear() { calls().clear(); }
