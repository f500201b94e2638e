// What the back-end tests share: a back-end library bound as the bar table binds it, and small file helpers.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Excel.h"
#include "win/module.h"
#include "win/process.h"
#include "win/text.h"

// A back-end library loaded by file name with its factory pair looked up by name; freed at the end.
struct BackEndLibrary {
    HMODULE module = nullptr;
    ExcelCreateFun create = nullptr;
    ExcelDeleteFun destroy = nullptr;

    BackEndLibrary(const std::filesystem::path& path, const char* createName, const char* deleteName)
    {
        module = LoadLibraryW(win::utf8ToUtf16(path.string()).c_str());
        if (!module) return;
        create = reinterpret_cast<ExcelCreateFun>(reinterpret_cast<void*>(GetProcAddress(module, createName)));
        destroy = reinterpret_cast<ExcelDeleteFun>(reinterpret_cast<void*>(GetProcAddress(module, deleteName)));
    }
    ~BackEndLibrary()
    {
        if (module) FreeLibrary(module);
    }
    BackEndLibrary(const BackEndLibrary&) = delete;
    BackEndLibrary& operator=(const BackEndLibrary&) = delete;
};

// A new folder under /tmp; empty when none can be made.
inline std::filesystem::path makeTempFolder(const char* stem)
{
    std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Whether the file appears within the time (the bridge writes its workbook after the pipe has closed).
inline bool waitForFile(const std::filesystem::path& p, int seconds = 20)
{
    for (int i = 0; i < seconds * 1000; ++i) {
        if (std::filesystem::exists(p)) return true;
        Sleep(1);
    }
    return false;
}

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
