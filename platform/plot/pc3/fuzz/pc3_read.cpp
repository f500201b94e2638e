// Reading a plotter configuration: any file gives a configuration or none, never a crash; a
// configuration read writes again, and what it wrote reads back and writes the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OvPlotCfg3.h"
#include "print/winspool.h"
#include "win/text.h"

namespace {
const std::string& folder()
{
    static const std::string dir = [] {
        std::string d = "/tmp/orva-pc3-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        setenv("TMP", d.c_str(), 1);
        // The printer of the seeds, so that their settings blocks are built too.
        winspool::Printer p;
        p.name = u"Laser 1";
        p.driver = u"LaserDrv";
        winspool::Paper a4;
        a4.number = 9;
        a4.name = u"A4";
        a4.width = 2100;
        a4.height = 2970;
        p.papers = {a4};
        winspool::setPrinters({p});
        return d;
    }();
    return dir;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

OdString wide(const std::string& path) { return OdString(std::u16string_view(win::utf8ToUtf16(path))); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = folder() + "/in.pc3", once = folder() + "/once.pc3", twice = folder() + "/twice.pc3";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    bool changed = false;
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::read(wide(in), changed);
    if (!cfg.isNull()) {
        // A block is empty or of the sizes the file states.
        OdArray<unsigned char> block = cfg->toDevMode();
        int s = 0, e = 0;
        if (!block.isEmpty() && (!cfg->customData() || !cfg->customData()->getInt(s, u"dmSize") ||
                                 !cfg->customData()->getInt(e, u"dmDriverExtra") || block.size() != unsigned(s + e)))
            std::abort();
    }
    if (!cfg.isNull() && cfg->write(wide(once))) {
        OdSharedPtr<OvPlotCfg3> again = OvPlotCfg3::read(wide(once), changed);
        if (again.isNull()) std::abort();
        // Decimals settle after one pass through single precision; the text is then stable.
        if (!again->write(wide(twice))) std::abort();
        OdSharedPtr<OvPlotCfg3> third = OvPlotCfg3::read(wide(twice), changed);
        if (third.isNull() || !third->write(wide(once)) || bytesOf(once) != bytesOf(twice)) std::abort();
    }
    return 0;
}
