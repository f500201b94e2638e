// The settings file's reader over arbitrary bytes, with a profile database behind the choice and history.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "YlSDocument.h"
#include "win/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-fuzz-steel-" + std::to_string(::getpid()) + ".DAT");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    YlSDocument document;
    auto* profile = new YlSHandleProfile;
    profile->tableName = u"EXT_IPE";
    document.getRoot()->addProfile(profile);
    document.readSettings(win::windowsPath(file.string()));
    return 0;
}
