// The registry editor's command line:
//   regedit [/s] file.reg ...          import the files
//   regedit [/s] /i file.reg ...       the same
//   regedit [/s] /e file.reg [key]     export the key (every hive without one)
// /s (silent) is accepted; nothing is ever asked. Exit code 0 on success, 1 on any failure (reason on stderr).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "win/registry.h"
#include "win/text.h"

namespace {

int usage()
{
    std::fputs("usage: regedit [/s] [/i] file.reg ...\n"
               "       regedit [/s] /e file.reg [key]\n"
               "The registry file is $ORVA_REGISTRY, else the user's default.\n",
               stderr);
    return 1;
}

// Only these short switches are switches: a Linux path also starts with '/'.
char option(const std::string& arg)
{
    if (arg.size() != 2 || (arg[0] != '/' && arg[0] != '-')) return 0;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
    return c && std::strchr("seih?", c) ? c : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool exportMode = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        switch (option(arg)) {
        case 's':
        case 'i': break;
        case 'e': exportMode = true; break;
        case 'h':
        case '?': usage(); return 0;
        default: files.push_back(arg);
        }
    }
    if (files.empty()) return usage();
    if (exportMode) {
        if (files.size() > 2) return usage();
        std::u16string key = files.size() == 2 ? win::utf8ToUtf16(files[1]) : std::u16string();
        std::string error;
        if (win::regExportFile(win::utf8ToUtf16(files[0]), key, &error) != ERROR_SUCCESS) {
            std::fprintf(stderr, "regedit: cannot export to %s: %s\n", files[0].c_str(), error.c_str());
            return 1;
        }
        return 0;
    }
    int status = 0;
    for (const std::string& file : files) {
        std::string error;
        if (win::regImportFile(win::utf8ToUtf16(file), &error) != ERROR_SUCCESS) {
            std::fprintf(stderr, "regedit: cannot import %s: %s\n", file.c_str(), error.c_str());
            status = 1;
        }
    }
    return status;
}
