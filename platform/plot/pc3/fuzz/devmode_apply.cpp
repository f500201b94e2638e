// Printer settings applied to a configuration: a block of any size and fields gives true or false,
// never a crash, and leaves a configuration whose own block is empty or of its stated sizes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OvPlotCfg3.h"
#include "fuzz_input.h"
#include "print/winspool.h"

namespace {
struct Setup {
    Setup()
    {
        std::string d = "/tmp/orva-pc3-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        setenv("TMP", d.c_str(), 1);
        winspool::Printer p;
        p.name = u"Laser A4";
        p.driver = u"LaserDrv";
        p.port = u"LPT1:";
        p.offsetX = 42;
        p.offsetY = 64;
        for (auto [n, name, w, h] : {std::tuple<int16_t, const char16_t*, int, int>{9, u"A4", 2100, 2970},
                                     {8, u"A3", 2970, 4200}, {256, u"Custom", 1000, 1000}}) {
            winspool::Paper paper;
            paper.number = n;
            paper.name = name;
            paper.width = w;
            paper.height = h;
            p.papers.push_back(paper);
        }
        p.privateBytes = {0x0A, 0xB0, 0xFF};
        winspool::setPrinters({p});
        base = OvPlotCfg3::create(u"Laser A4");
        if (base.isNull()) std::abort();
    }
    OdSharedPtr<OvPlotCfg3> base;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    FuzzInput in{data, size};
    const uint8_t mode = in.byte();
    std::string bytes = in.bytes(size);
    // The caller's block: as long as its stated sizes (or a whole public part) say.
    std::vector<uint8_t> block(sizeof(DEVMODEW), 0);
    std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), block.size()));
    DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(block.data());
    if (mode & 1) {
        // Sizes and device of the configuration's own block, so that the fields are looked at.
        dm->dmSize = sizeof(DEVMODEW);
        dm->dmDriverExtra = 3;
    }
    block.resize(std::max<size_t>(block.size(), size_t(dm->dmSize) + dm->dmDriverExtra), 0);
    if (bytes.size() > sizeof(DEVMODEW))
        std::memcpy(block.data() + sizeof(DEVMODEW), bytes.data() + sizeof(DEVMODEW),
                    std::min(bytes.size(), block.size()) - sizeof(DEVMODEW));
    dm = reinterpret_cast<DEVMODEW*>(block.data());

    OvPlotCfg3 cfg(*setup.base);
    bool changed = false;
    cfg.updateFromDevMode(*dm, (mode & 2) ? OdString(u"laser a4") : OdString(u"Other"), changed);
    OdArray<unsigned char> again = cfg.toDevMode();
    int s = 0, e = 0;
    if (!again.isEmpty() && (!cfg.customData() || !cfg.customData()->getInt(s, u"dmSize") ||
                             !cfg.customData()->getInt(e, u"dmDriverExtra") || again.size() != unsigned(s + e)))
        std::abort();
    cfg.setToDefault();
    return 0;
}
