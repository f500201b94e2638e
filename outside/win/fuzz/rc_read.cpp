// Resource images and the payloads in them, as read at run time: the image directory, string blocks,
// dialog templates, menu templates and accelerator tables. The input is also tried as a bare dialog
// template, menu template and accelerator table.
#include <cstddef>
#include <cstdint>

#include "win/accelerators.h"
#include "win/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto items = win::readResourceImage(data, size)) {
        for (const win::ResourceItem& item : *items) {
            switch (item.type.number) {
            case 4: (void)win::parseMenuTemplate(item.data, item.size); break;
            case 5: (void)win::parseDialogTemplate(item.data, item.size); break;
            case 6: (void)win::parseStringBlock(item.data, item.size); break;
            case 9: (void)win::parseAcceleratorTable(item.data, item.size); break;
            default: break;
            }
        }
    }
    (void)win::parseDialogTemplate(data, size);
    (void)win::parseMenuTemplate(data, size);
    (void)win::parseStringBlock(data, size);
    (void)win::parseAcceleratorTable(data, size);
    return 0;
}
