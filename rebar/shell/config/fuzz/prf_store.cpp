// Fuzzes what reads config.ini and other INI files: the typed reads of prf_store and ini_config's loading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/ini_config.h"
#include "config/ini_store.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Made once per process on the first input. The registry and both application data folders are
// pointed into it here, before any ini_config is built, so runs keep to the scratch folder.
const std::string& work_folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/ini-config-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        std::string f = made;
        // The exit handler takes no captures, hence a static copy. It is constructed before the
        // handler is registered and so outlives it, whereas `folder` is completed later and is
        // already destroyed when the handler runs.
        static std::string removeAtExit;
        removeAtExit = f;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        OrvaRegistrySetPath((f + "/registry.db").c_str());
        setenv("ORVA_APPDATA", (f + "/appdata").c_str(), 1);
        setenv("ORVA_COMMON_APPDATA", (f + "/common").c_str(), 1);
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = work_folder();
    const std::string file = folder + "/config.ini";
    // Each input overwrites the same config.ini, which the typed reads and ini_config below both
    // load.
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::u16string wideFolder = win::utf8ToUtf16(folder);
    const std::u16string wideFile = win::utf8ToUtf16(file);

    for (const char16_t* section : {u"SETTINGS", u"ORVA_TBPOS", u"S"}) {
        prf_store store;
        store.open(wideFile.c_str(), section);
        store.has_section();
        // Both modes read the same keys: three sections, two modes and four keys give 24 rounds
        // per input.
        for (bool textMode : {true, false}) {
            store.set_text_mode(textMode);
            for (const char16_t* key : {u"a", u"b", u"Version2D", u"TOP_ROW_0"}) {
                int32_t i = 0;
                double d = 0;
                store.get_int(key, &i);
                store.get_double(key, &d);
                int32_t* ints = nullptr;
                double* doubles = nullptr;
                char16_t** list = nullptr;
                void* block = nullptr;
                uint32_t n = 0;
                // An array is released just when its read succeeded.
                if (store.get_int_array(key, &ints, &n)) ini_store::release(ints);
                if (store.get_double_array(key, &doubles, &n)) ini_store::release(doubles);
                if (store.get_string_list(key, &list, &n)) {
                    for (uint32_t k = 0; k < n; ++k) win::length(list[k]);
                    ini_store::release(list);
                }
                if (store.get_binary(key, &block, &n)) ini_store::release(block);
                uint8_t small[16];
                void* into = small;
                // The count goes in as the buffer's capacity, 16 bytes, so it must be set again
                // after the reads above changed it.
                n = sizeof small;
                store.get_binary_into(key, &into, &n);
            }
        }
    }
    // This constructor reports failure through is_loaded instead of throwing, so a malformed file
    // does not end the run.
    ini_config config(wideFolder);
    config.build_host_switches();
    return 0;
}
