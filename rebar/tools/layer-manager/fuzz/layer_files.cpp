// The readers of the key-word and user files, and the manager reading both files and comparing itself
// with the key-word file (which takes missing key words and their users from the files). The input is
// both files at once: a damaged file is refused whole and leaves the manager as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LayerFiles.h"
#include "OdaKit.h"
#include "YlRcLayerManager.h"
#include "win/env.h"
#include "win/text.h"

namespace {

std::filesystem::path g_folder;

void writeFile(const char* name, std::string_view bytes)
{
    std::ofstream(g_folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!g_folder.empty()) return 0;
    odInitialize(nullptr);
    g_folder = std::filesystem::temp_directory_path() / ("orva-layer-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(g_folder.string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<LayerFiles::KeyWordEntry> keyWords;
    std::vector<LayerFiles::UserSet> sets;
    LayerFiles::readKeyWordFile(bytes, keyWords);
    LayerFiles::readUserFile(bytes, sets);

    // The same bytes as both files of the data folder; a short manager compares itself with them.
    writeFile("BLAYKEY.BDT", bytes);
    writeFile("BLAYUSER.BIN", bytes.substr(bytes.size() / 2));
    YlRcLayerManagerPtr manager(new YlRcLayerManager, kOdRxObjAttach);
    const bool readKeys = manager->readBDT(u"BLAYKEY.BDT");
    const bool readUsers = manager->readBIN(u"BLAYUSER.BIN");
    if (!readKeys && manager->keyWords()) std::abort();  // refused: nothing taken
    if (!readUsers && manager->userSets()) std::abort();
    manager->setNrKeyWord(static_cast<uint16_t>(size % 4));
    manager->compareBDT();
    return 0;
}
