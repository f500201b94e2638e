// The profile database as a user's folder may hold it: any file is opened as the database and its
// families, sizes and names loaded, or it is refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "YlSDocument.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-fuzz-steel-db-" + std::to_string(::getpid()) + ".sqlite");
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    YlSDocument document;
    if (document.loadProfiles(win::utf8ToUtf16(file.string()), 1033)) {
        // Every family's sizes, as the browser lists them when a family opens.
        std::vector<YlSHandle*> pending(document.getRoot()->children().begin(), document.getRoot()->children().end());
        for (size_t n = 0; !pending.empty() && n < 256; ++n) {
            YlSHandle* handle = pending.back();
            pending.pop_back();
            if (auto* profile = dynamic_cast<YlSHandleProfile*>(handle)) profile->loadItems();
            else pending.insert(pending.end(), handle->children().begin(), handle->children().end());
        }
    }
    return 0;
}
