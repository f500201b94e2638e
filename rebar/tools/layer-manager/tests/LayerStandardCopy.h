// The layer standard for the tests of other folders: a copy of the delivered files (bin/BIN) in a folder of
// the test's own, so that whatever a run writes back stays there, and the real layer manager of bin started
// in a test's process as the loader starts it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "RxDynamicLinker.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

// The copy below runFolder; the answer is the folder TZRCBIN is to name.
inline std::string LayerStandardCopy(const std::filesystem::path& runFolder)
{
    const std::filesystem::path standard = runFolder / "BIN";
    std::filesystem::create_directories(standard);
    for (const char* file : {"BLAYKEY.BDT", "BLAYUSER.BIN"})
        std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / "BIN" / file, standard / file,
                                   std::filesystem::copy_options::overwrite_existing);
    return standard.string();
}

// PvReoLayerManager.orx of bin loaded through the kit's linker in this process (the host running), its
// class registered, over a copy of the standard that TZRCBIN names for the process; its handle. The copy
// goes when the process ends.
inline HMODULE StartLayerManager()
{
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("orva-layer-standard-" + std::to_string(::getpid()));
        ~Folder() { std::filesystem::remove_all(path); }
    };
    static const Folder folder;
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(LayerStandardCopy(folder.path)));
    odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx").c_str()));
    return GetModuleHandleW(u"PvReoLayerManager.orx");
}
