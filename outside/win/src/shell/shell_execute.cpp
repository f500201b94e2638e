// ShellExecuteW: recorded, never carried out. ShellExecuteExW starts programs.
#include "win/shell.h"

#include "win/module.h"
#include "win/path.h"
#include "win/process.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include "win/text.h"

namespace {

// Starts programs on request and keeps a log of the shell calls it does not carry out.
// ShellExecuteExW runs a program when the verb is empty or "open": it finds the file, builds a
// command line and calls CreateProcessW. Other verbs go on to ShellExecuteW, which prints the
// call, appends it to the log and answers with a made-up result code. The log is shared by all
// threads, so g_lock is held around each use of calls(), including the copy and the clearing
// offered in namespace win.
std::mutex g_lock;
std::vector<win::ShellExecuteCall>& calls()
{
    static std::vector<win::ShellExecuteCall> c;
    return c;
}

std::u16string text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

bool isFile(const std::u16string& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's full path where the shell looks first; otherwise the name as given, for the process
// layer's own search.
std::u16string findProgram(std::u16string name)
{
    // A dot counts as an extension only in the last path component. "tool" and "a.b\tool" both
    // gain ".exe", while "tool.cmd" stays. With no separator, npos + 1 wraps to 0, so the second
    // test is false.
    if (name.find_last_of(u'.') == std::u16string::npos || name.find_last_of(u'.') < name.find_last_of(u"\\/") + 1)
        name += u".exe";
    if (name.find_first_of(u"\\/") != std::u16string::npos) return name;
    Dl_info info{};
    std::string system;
    // dladdr on this function's own address names the binary that contains it; cutting at the last
    // slash leaves its folder, or nothing if there is no slash.
    if (::dladdr(reinterpret_cast<void*>(&findProgram), &info) != 0 && info.dli_fname) {
        system = info.dli_fname;
        system.resize(system.find_last_of('/') == std::string::npos ? 0 : system.find_last_of('/'));
    }
    for (const std::string& folder : {win::moduleFolder(nullptr), system}) {
        if (folder.empty()) continue;
        const std::u16string path = win::windowsPath(folder) + u"\\" + name;
        if (isFile(path)) return path;
    }
    return name;
}

}  // namespace

extern "C" HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show)
{
    win::ShellExecuteCall call{text(verb), text(file), text(parameters), text(directory), show};
    std::fprintf(stderr, "ShellExecute verb=\"%s\" file=\"%s\" parameters=\"%s\" show=%d\n",
                 win::utf16ToUtf8(call.verb).c_str(), win::utf16ToUtf8(call.file).c_str(),
                 win::utf16ToUtf8(call.parameters).c_str(), show);
    // Decided before call is moved into the log, since its verb must not be read after that.
    const bool known = call.verb.empty() || win::compareNoCase(call.verb, u"open") == 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        calls().push_back(std::move(call));
    }
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(known ? 42 : 31));
}

extern "C" BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW) || !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared first, so a caller sees a null handle on failure and when it did not ask for the
    // process.
    info->hProcess = nullptr;
    const std::u16string verb = text(info->lpVerb);
    if (!verb.empty() && win::compareNoCase(verb, u"open") != 0) {
        // The verb here is neither empty nor "open", so ShellExecuteW returns 31 and the test
        // against 32 gives FALSE.
        info->hInstApp = ShellExecuteW(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters,
                                       info->lpDirectory, info->nShow);
        return reinterpret_cast<intptr_t>(info->hInstApp) > 32;
    }
    // Only the program is quoted; the parameters follow a space exactly as given, because they may
    // hold several arguments.
    std::u16string commandLine = win::quoteArgument(findProgram(info->lpFile));
    if (info->lpParameters && *info->lpParameters) commandLine += u' ' + text(info->lpParameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, info->lpDirectory, &startup,
                        &process)) {
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_FNF));
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // The thread handle is of no use to the caller. The process handle passes to the caller with
    // SEE_MASK_NOCLOSEPROCESS, who must then close it.
    CloseHandle(process.hThread);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = process.hProcess;
    else CloseHandle(process.hProcess);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(42));
    return TRUE;
}

namespace win {

std::vector<ShellExecuteCall> shellExecuteLog()
{
    // The returned copy is made before the guard is released, so callers get a snapshot that later
    // calls do not change.
    std::lock_guard<std::mutex> hold(g_lock);
    return calls();
}

void shellExecuteClear()
{
    std::lock_guard<std::mutex> hold(g_lock);
    calls().clear();
}

}  // namespace win
