// Resource images and the payloads in them, as read at run time: the image directory, string blocks,
// dialog templates and menu templates. The input is also tried as a bare dialog and menu template.
#include <cstddef>
#include <cstdint>

#include "win/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto items = win::readResourceImage(data, size)) {
        for (const win::ResourceItem& item : *items) {
            switch (item.type.number) {
            case 4: (void)win::parseMenuTemplate(item.data, item.size); break;
            case 5: (void)win::parseDialogTemplate(item.data, item.size); break;
            case 6: (void)win::parseStringBlock(item.data, item.size); break;
            default: break;
            }
        }
    }
    (void)win::parseDialogTemplate(data, size);
    (void)win::parseMenuTemplate(data, size);
    (void)win::parseStringBlock(data, size);
    return 0;
}
