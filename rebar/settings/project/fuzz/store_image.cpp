// The reader of the stored defaults ("DATACOMMON") over any bytes: an image is either refused, leaving the
// store as it was, or taken whole, and then the store saves an image that reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BaseApp.h"
#include "TZDataStore.h"

namespace {
std::vector<uint8_t> imageOf(const TZDataStore& store)
{
    TZMemFiler filer;
    store.save(filer);
    return std::vector<uint8_t>(filer.getBuffer(), filer.getBuffer() + filer.getSize());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TZDataStore store;
    const std::vector<uint8_t> before = imageOf(store);
    if (!LoadStoreImage(data, size, store)) {
        if (imageOf(store) != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = imageOf(store);
    TZDataStore again;
    if (!LoadStoreImage(saved.data(), saved.size(), again) || imageOf(again) != saved) std::abort();
    return 0;
}
