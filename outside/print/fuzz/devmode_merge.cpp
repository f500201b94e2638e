// Any bytes as a foreign settings image merged into a printer's own, through DocumentPropertiesW's merge and
// the paper queries that read the result.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/winspool.h"
#include "ui/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        winspool::Printer p;
        p.name = u"Fuzz";
        p.privateBytes = {1, 2, 3, 4};
        p.papers = {{9, u"A4", 2100, 2970}, {1, u"Letter", 2159, 2794}, {300, u"Wide", 9000, 6000, true}};
        winspool::setPrinters({p});
        return true;
    }();
    (void)ready;
    const winspool::Printer& p = winspool::printers().front();
    std::vector<uint8_t> settings = winspool::defaultDevMode(p);
    winspool::mergeDevMode(p, settings, data, size);
    DeviceCapabilitiesW(u"Fuzz", nullptr, DC_PAPERS, nullptr, reinterpret_cast<DEVMODEW*>(settings.data()));
    HDC dc = CreateICW(u"WINSPOOL", u"Fuzz", nullptr, reinterpret_cast<DEVMODEW*>(settings.data()));
    if (dc) DeleteDC(dc);
    return 0;
}
