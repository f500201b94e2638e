// ShellExecuteW: recorded, never carried out.
#include "win/shell.h"

#include <cstdio>
#include <mutex>

#include "win/text.h"

namespace {

std::mutex g_lock;
std::vector<win::ShellExecuteCall>& calls()
{
    static std::vector<win::ShellExecuteCall> c;
    return c;
}

std::u16string text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

extern "C" HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show)
{
    win::ShellExecuteCall call{text(verb), text(file), text(parameters), text(directory), show};
    std::fprintf(stderr, "ShellExecute verb=\"%s\" file=\"%s\" parameters=\"%s\" show=%d\n",
                 win::utf16ToUtf8(call.verb).c_str(), win::utf16ToUtf8(call.file).c_str(),
                 win::utf16ToUtf8(call.parameters).c_str(), show);
    const bool known = call.verb.empty() || win::compareNoCase(call.verb, u"open") == 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        calls().push_back(std::move(call));
    }
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(known ? 42 : 31));
}

namespace win {

std::vector<ShellExecuteCall> shellExecuteLog()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return calls();
}

void shellExecuteClear()
{
    std::lock_guard<std::mutex> hold(g_lock);
    calls().clear();
}

}  // namespace win
