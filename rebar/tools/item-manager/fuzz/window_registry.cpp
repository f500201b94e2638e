// The registry images the item manager window reads: the window's rectangle, the lists' column widths and
// the filter's two threshold diameters.
// Whatever the stored bytes, a decoded value is in range and a refused one leaves its output as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ItemManagerDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RECT rect{-1, -1, -1, -1};
    if (itemdlg::DecodePlacement(data, size, rect)) {
        if (rect.right <= rect.left || rect.bottom <= rect.top) std::abort();
        for (LONG c : {rect.left, rect.top, rect.right, rect.bottom})
            if (c < -itemdlg::kMaxCoordinate || c > itemdlg::kMaxCoordinate) std::abort();
    } else if (rect.left != -1 || rect.right != -1) {
        std::abort();
    }
    int32_t width = -7;
    if (itemdlg::DecodeColumnWidth(data, size, width)) {
        if (width < 0 || width > itemdlg::kMaxColumnWidth) std::abort();
    } else if (width != -7) {
        std::abort();
    }
    double diameter = -7;
    if (itemdlg::DecodeDiameter(data, size, diameter)) {
        if (!(diameter >= -1e6 && diameter <= 1e6)) std::abort();
    } else if (diameter != -7) {
        std::abort();
    }
    return 0;
}
