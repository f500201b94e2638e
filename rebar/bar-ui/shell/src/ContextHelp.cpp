/*
 * Builds the path of a help topic from a folder named in the environment and opens it with the
 * HTML Help control. ShowHelpTopic joins the two steps and goes on without a topic when none is
 * found.
 */
#include "ContextHelp.h"

#include <string>

#include "ProcAddress.h"
#include "win/resource.h"
#include "win/env.h"
#include "win/module.h"

namespace {
constexpr size_t kPathSize = 260;
}

// The buffer must hold 260 characters. False does not mean an untouched buffer: when only the
// topic text is missing, it receives the help file's path alone.
bool GetHelpTopicPath(int32_t topic, char16_t* buffer)
{
    if (!buffer) return false;
    char16_t value[kPathSize + 1] = {};
    const DWORD length = GetEnvironmentVariableW(u"TZRCHLP", value, kPathSize + 1);
    // Zero means unset or empty, and folder.back() below needs at least one character. A larger
    // value is the size a too long text would need.
    if (length == 0 || length > kPathSize) return false;
    std::u16string folder(value);
    if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    HMODULE library = LoadLibraryW((folder + u"PvReoHelpRes.tzr").c_str());
    if (!library) return false;
    char16_t topicPath[257] = {};
    const int found = LoadStringW(library, static_cast<UINT>(topic), topicPath, 257);
    FreeLibrary(library);
    std::u16string path = folder + u"DOZIZUduziDI.rur";
    if (found > 0) path += u"::/" + std::u16string(topicPath);
    // At most 259 characters pass, which leaves room for the closing zero.
    if (path.size() >= kPathSize) return false;
    path.copy(buffer, path.size());
    buffer[path.size()] = 0;
    return found > 0;
}

void ShowHelpFile(HWND owner, const char16_t* path)
{
    using HtmlHelpFn = HWND (*)(HWND, const char16_t*, UINT, DWORD_PTR);
    static HtmlHelpFn htmlHelp = nullptr;
    // The control stays loaded because the static pointer leads into it. After a failure the
    // pointer is still null, so the next call tries again.
    if (!htmlHelp)
        if (HMODULE control = LoadLibraryW(u"hhctrl.ocx")) htmlHelp = GetProcAs<HtmlHelpFn>(control, "HtmlHelpW");
    if (htmlHelp) htmlHelp(owner, path ? path : u"", 0 /* display topic */, 0);
}

void ShowHelpTopic(HWND owner, int32_t topic)
{
    char16_t path[kPathSize] = {};
    GetHelpTopicPath(topic, path);
    ShowHelpFile(owner, path);
}
