// The reader of bitmap and icon files (.bmp, a bare DIB, .ico, .png) that pictures of dialogs paint from.
#include <cstddef>
#include <cstdint>

#include "window_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = ui::detail::decodeImage(data, size);
    if (image && image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height))
        __builtin_trap();
    return 0;
}
