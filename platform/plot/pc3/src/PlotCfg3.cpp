// The configuration as a whole: the file's top-level blocks, the custom section and the printer found
// again by its driver.
#include <cstdint>
#include <vector>

#include "OvPlotCfg3.h"
#include "PlotCfgItems.h"
#include "SpoolBuffer.h"
#include "print/winspool.h"

using pc3items::text;

OvPlotCfg3::OvPlotCfg3() = default;

OvPlotCfg3::OvPlotCfg3(const OvPlotCfg3& other)
    : meta(other.meta), media(other.media), io(other.io), res_color_mem(other.res_color_mem),
      m_custom(other.m_custom ? std::make_unique<OvCustomNode>(*other.m_custom) : nullptr), m_fields(other.m_fields),
      m_ditherType(other.m_ditherType), m_duplex(other.m_duplex)
{
}

OvPlotCfg3& OvPlotCfg3::operator=(const OvPlotCfg3& other)
{
    if (this != &other) {
        OvPlotCfg3 copy(other);
        meta = copy.meta;
        media = copy.media;
        io = copy.io;
        res_color_mem = copy.res_color_mem;
        m_custom = std::move(copy.m_custom);
        m_fields = copy.m_fields;
        m_ditherType = copy.m_ditherType;
        m_duplex = copy.m_duplex;
    }
    return *this;
}

OvPlotCfg3::~OvPlotCfg3() = default;

OdSharedPtr<OvPlotCfg3> OvPlotCfg3::read(const OdString& path, bool& printerChanged)
{
    CPIAParser parser;
    if (!parser.read(path.c_str())) return OdSharedPtr<OvPlotCfg3>();
    OdSharedPtr<OvPlotCfg3> cfg(new OvPlotCfg3);
    bool changed = false;
    if (!cfg->init(parser, changed)) return OdSharedPtr<OvPlotCfg3>();
    printerChanged = changed;
    return cfg;
}

bool OvPlotCfg3::init(CPIAParser& parser, bool& printerChanged)
{
    const CPBlock* root = parser.root();
    if (!root) return false;
    auto block = [root](const char16_t* label) {
        return static_cast<const CPBlock*>(root->find(label, CPItem::eBlock));
    };
    // Filled into a copy so that a failing node leaves this configuration as it was.
    OvPlotCfg3 cfg;
    const CPBlock* b = block(u"meta");
    if (!b || !cfg.meta.init(*b)) return false;
    b = block(u"media");
    if (!b || !cfg.media.init(*b)) return false;
    b = block(u"io");
    if (!b || !cfg.io.init(*b)) return false;
    b = block(u"res_color_mem");
    if (!b || !cfg.res_color_mem.init(*b)) return false;
    // Malformed custom data is dropped; the configuration reads without it.
    if ((b = block(u"custom"))) {
        auto custom = std::make_unique<OvCustomNode>();
        if (custom->init(*b)) cfg.m_custom = std::move(custom);
    }
    *this = cfg;
    printerChanged = resolvePrinterByDriver();
    return true;
}

bool OvPlotCfg3::write(const OdString& path) const
{
    if (path.isEmpty()) return false;
    CPBlock root(u"");
    if (!writeToBlock(root)) return false;
    CPIAOutput out;
    return out.write(&root, path.c_str());
}

bool OvPlotCfg3::writeToBlock(CPBlock& root) const
{
    pc3items::Writer w(root);
    w.node(u"meta", meta);
    if (!w.ok) return false;
    w.node(u"media", media);
    if (!w.ok) return false;
    w.node(u"io", io);
    if (!w.ok) return false;
    w.node(u"res_color_mem", res_color_mem);
    if (!w.ok) return false;
    if (m_custom) w.node(u"custom", *m_custom);
    return w.ok;
}


bool OvPlotCfg3::resolvePrinterByDriver()
{
    HANDLE printer = nullptr;
    std::u16string device = text(meta.win_device_name);
    if (OpenPrinterW(device.data(), &printer, nullptr) && printer) {
        OdString driver = driverOf(printer);
        ClosePrinter(printer);
        if (!driver.isEmpty() && driver.iCompare(meta.win_driver_name.c_str()) == 0) return false;
    }
    for (DWORD flags : {DWORD(PRINTER_ENUM_LOCAL), DWORD(PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_SHARED | PRINTER_ENUM_NETWORK)}) {
        DWORD needed = 0, count = 0;
        if (EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &count) || needed == 0) continue;
        SpoolBuffer buf;
        LPBYTE bytes = buf.bytes(needed);
        if (!EnumPrintersW(flags, nullptr, 2, bytes, needed, &needed, &count)) continue;
        auto* infos = reinterpret_cast<PRINTER_INFO_2W*>(bytes);
        for (DWORD i = 0; i < count; ++i) {
            if (infos[i].pDriverName && infos[i].pPrinterName &&
                OdString(infos[i].pDriverName).iCompare(meta.win_driver_name.c_str()) == 0) {
                meta.win_device_name = OdString(infos[i].pPrinterName);
                return true;
            }
        }
    }
    return false;
}
