// The help files the HTML Help stand-in was asked to show while `work` ran, with the help library in bin.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

inline std::vector<std::u16string> HelpShownBy(const std::function<void()>& work)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    if (!control) return {u"no hhctrl.ocx"};
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
    work();
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
    std::vector<std::u16string> files;
    const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
    for (size_t i = 0; i < count; ++i) files.push_back(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(i));
    return files;
}
