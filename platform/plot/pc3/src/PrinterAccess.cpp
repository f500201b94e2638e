// The opened printer and the node values a printer device gives: bounds, paper name, collation and
// resolution.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DevModeBlock.h"
#include "OvPlotCfg3.h"
#include "OvPrnHelper.h"
#include "PlotCfgItems.h"
#include "SpoolBuffer.h"
#include "ui/gdi.h"
#include "ui/hooks.h"

using pc3items::text;

namespace {
constexpr int kNameChars = 64;

HANDLE openPrinter(const OdString& name)
{
    std::u16string n = text(name);
    HANDLE h = nullptr;
    if (!OpenPrinterW(n.data(), &h, nullptr)) return nullptr;
    return h;
}
}  // namespace

OvPrnRecord::OvPrnRecord(const OdString& printerName, const DEVMODEW*) : m_name(printerName)
{
    m_printer = openPrinter(printerName);
}

OvPrnRecord::~OvPrnRecord()
{
    if (m_printer) ClosePrinter(m_printer);
}

bool OvPrnRecord::getPorts(OdString& ports) const
{
    ports = OdString();
    if (!m_printer) return false;
    DWORD needed = 0;
    GetPrinterW(m_printer, 5, nullptr, 0, &needed);
    if (needed == 0) return false;
    SpoolBuffer buf;
    LPBYTE bytes = buf.bytes(needed);
    if (!GetPrinterW(m_printer, 5, bytes, needed, &needed)) return false;
    auto* info = reinterpret_cast<PRINTER_INFO_5W*>(bytes);
    if (info->pPortName) ports = OdString(info->pPortName);
    return !ports.isEmpty();
}

bool OvPrnRecord::getDriverName(OdString& driver) const
{
    driver = m_printer ? driverOf(m_printer) : OdString();
    return !driver.isEmpty();
}

std::vector<uint8_t> OvPrnRecord::getDefaultDevMode() const
{
    if (!m_printer) return {};
    std::u16string n = text(m_name);
    LONG size = DocumentPropertiesW(nullptr, m_printer, n.data(), nullptr, nullptr, 0);
    if (size <= 0) return {};
    // Room for a whole public part even when the driver states less, so that the block can be read
    // as one.
    std::vector<uint8_t> block(std::max<size_t>(static_cast<size_t>(size), sizeof(DEVMODEW)), 0);
    if (DocumentPropertiesW(nullptr, m_printer, n.data(), reinterpret_cast<DEVMODEW*>(block.data()), nullptr,
                            DM_OUT_BUFFER) != 1)
        return {};
    block.resize(static_cast<size_t>(size));
    return block;
}

void OvPrnRecord::loadPapers(const OdString& printerName)
{
    HANDLE h = openPrinter(printerName);
    if (!h) return;
    DWORD needed = 0;
    GetPrinterW(h, 2, nullptr, 0, &needed);
    SpoolBuffer buf;
    LPBYTE bytes = needed ? buf.bytes(needed) : nullptr;
    if (!m_loaded && bytes && GetPrinterW(h, 2, bytes, needed, &needed)) {
        auto* info = reinterpret_cast<PRINTER_INFO_2W*>(bytes);
        std::u16string device = text(printerName);
        const DEVMODEW* dm = info->pDevMode;
        int32_t papers = DeviceCapabilitiesW(device.c_str(), info->pPortName, DC_PAPERS, nullptr, dm);
        int32_t names = DeviceCapabilitiesW(device.c_str(), info->pPortName, DC_PAPERNAMES, nullptr, dm);
        if (papers >= 0 && names >= 0) {
            // The lists are filled by a second question that a driver may answer with more entries than
            // the first: each is filled through a buffer as large as the larger answer, and keeps only as
            // many entries as it was sized for.
            int32_t papersNow = std::max(papers, DeviceCapabilitiesW(device.c_str(), u"", DC_PAPERS, nullptr, dm));
            int32_t namesNow = std::max(names, DeviceCapabilitiesW(device.c_str(), u"", DC_PAPERNAMES, nullptr, dm));
            std::vector<int16_t> numbers(static_cast<size_t>(papersNow) + 1, 0);
            std::vector<OdChar> nameList((static_cast<size_t>(namesNow) + 1) * kNameChars, 0);
            int32_t gotNumbers =
                DeviceCapabilitiesW(device.c_str(), u"", DC_PAPERS, reinterpret_cast<LPWSTR>(numbers.data()), dm);
            int32_t gotNames = DeviceCapabilitiesW(device.c_str(), u"", DC_PAPERNAMES, nameList.data(), dm);
            numbers.resize(static_cast<size_t>(papers));
            nameList.resize(static_cast<size_t>(names) * kNameChars);
            // Entries the driver did not fill count as absent.
            m_paperCount = std::min(papers, std::max(gotNumbers, 0));
            m_numbers = std::move(numbers);
            m_names = std::move(nameList);
            m_names.resize(static_cast<size_t>(std::min(names, std::max(gotNames, 0))) * kNameChars);
            m_loaded = true;
        }
    }
    ClosePrinter(h);
}

int OvPrnRecord::findPaperByName(const OdChar* name)
{
    loadPapers(m_name);
    if (!name) return -1;
    const int both = std::min<int>(m_paperCount, static_cast<int>(m_names.size() / kNameChars));
    for (int i = 0; i < both; ++i)
        if (paperName(i).iCompare(name) == 0) return i;
    return -1;
}

int OvPrnRecord::findPaperByNumber(int16_t number)
{
    loadPapers(m_name);
    for (int i = 0; i < m_paperCount; ++i)
        if (m_numbers[static_cast<size_t>(i)] == number) return i;
    return -1;
}

OdString OvPrnRecord::paperName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_names.size() / kNameChars) return OdString();
    const OdChar* entry = m_names.data() + static_cast<size_t>(index) * kNameChars;
    return OdString(entry, static_cast<int>(std::find(entry, entry + kNameChars, u'\0') - entry));
}

int16_t OvPrnRecord::paperNumber(int index) const
{
    return index >= 0 && index < m_paperCount ? m_numbers[static_cast<size_t>(index)] : int16_t(0);
}

OvPrnHelper::OvPrnHelper(const OdChar* printerName)
    : m_record(std::make_unique<OvPrnRecord>(OdString(printerName ? printerName : u"")))
{
}

OvPrnHelper::~OvPrnHelper() = default;

bool OvPrnHelper::isValid() const { return m_record->isOpen(); }

bool OvPrnHelper::getPorts(OdString& ports) const { return m_record->getPorts(ports); }

OdSharedPtr<OvPlotCfg3> OvPrnHelper::getNewPlotCfg3Ptr() const { return OdSharedPtr<OvPlotCfg3>(new OvPlotCfg3); }

// Node values from a printer device.

bool OvMediaNode::setBounds(HDC dc)
{
    if (!dc) return false;
    return setBounds(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, PHYSICALOFFSETX),
                     GetDeviceCaps(dc, PHYSICALOFFSETY), GetDeviceCaps(dc, PHYSICALWIDTH),
                     GetDeviceCaps(dc, PHYSICALHEIGHT));
}

bool OvMediaNode::setBounds(int pixelsX, int pixelsY, int offsetX, int offsetY, int width, int height)
{
    if (pixelsX <= 0 || pixelsY <= 0) return false;  // not a printer's answer
    const double mmX = 25.4 / pixelsX, mmY = 25.4 / pixelsY;
    const double llx = offsetX * mmX, lly = offsetY * mmY;
    const double urx = (width - 2.0 * offsetX) * mmX, ury = (height - 2.0 * offsetY) * mmY;
    const double paperX = width * mmX, paperY = height * mmY;
    bool changed = false;
    auto set = [&changed](double& field, double value) {
        if (field != value) changed = true;
        field = value;
    };
    OvMediaDescriptionNode& d = size.media_description;
    set(actual_printable_bounds_llx, llx);
    set(actual_printable_bounds_lly, lly);
    set(actual_printable_bounds_urx, urx);
    set(actual_printable_bounds_ury, ury);
    set(d.printable_bounds_llx, llx);
    set(d.printable_bounds_lly, lly);
    set(d.printable_bounds_urx, urx);
    set(d.printable_bounds_ury, ury);
    d.printable_area = (ury - lly) * (urx - llx);
    set(d.media_bounds.urx, paperX);
    set(d.media_bounds.ury, paperY);
    return changed;
}

bool OvMediaNode::emptyBounds() const
{
    const OvMediaDescriptionNode& d = size.media_description;
    for (double v : {actual_printable_bounds_llx, actual_printable_bounds_lly, actual_printable_bounds_urx,
                     actual_printable_bounds_ury, d.printable_bounds_llx, d.printable_bounds_lly, d.printable_bounds_urx,
                     d.printable_bounds_ury, d.media_bounds.urx, d.media_bounds.ury})
        if (v < 0.0001) return true;
    return d.printable_area < 1e-8;
}

void OvMediaNode::swapBounds()
{
    OvMediaDescriptionNode& d = size.media_description;
    std::swap(actual_printable_bounds_llx, actual_printable_bounds_lly);
    std::swap(actual_printable_bounds_urx, actual_printable_bounds_ury);
    std::swap(d.printable_bounds_llx, d.printable_bounds_lly);
    std::swap(d.printable_bounds_urx, d.printable_bounds_ury);
    std::swap(d.media_bounds.urx, d.media_bounds.ury);
}

bool OvSizeNode::setName(const OdChar* newName)
{
    if (!newName) return false;
    OdString n(newName);
    bool changed = n != name;
    name = n;
    return changed;
}

bool OvDestinationNode::setCollating(bool collate)
{
    const int type = collate ? 1 : 0;
    bool changed = collating_type != type;
    collating_type = type;
    collating_name = cCollatingName[type];
    return changed;
}

namespace {
const struct {
    int16_t code;
    const char16_t* name;
} kQualities[] = {{-4, u"DMRES_HIGH"}, {-3, u"DMRES_MEDIUM"}, {-2, u"DMRES_LOW"}, {-1, u"DMRES_DRAFT"}};
}  // namespace

bool OvResolutionNode::set(const DEVMODEW& dm, HDC dc)
{
    const char16_t* quality = nullptr;
    for (const auto& q : kQualities)
        if (q.code == dm.dmPrintQuality) quality = q.name;
    OvResolutionNode n(*this);
    double x = dm.dmPrintQuality;
    if (quality) {
        if (!dc) return false;
        x = GetDeviceCaps(dc, LOGPIXELSX);
    }
    n.phys_resolution_x = n.addr_resolution_x = n.effective_resolution_x = x;
    n.phys_resolution_y = n.addr_resolution_y = n.effective_resolution_y = dm.dmYResolution;

    std::u16string old = text(name), suffix;
    if (old.empty()) suffix = u"_None";
    else if (size_t at = old.rfind(u'_'); at != std::u16string::npos) suffix = old.substr(at);
    // A code's own "_" is no suffix: a code applied to a name of a code keeps what followed that code.
    if (quality)
        for (const auto& q : kQualities) {
            const std::u16string_view code(q.name);
            if (old.size() >= code.size() && OdString(std::u16string_view(old).substr(0, code.size())).iCompare(q.name) == 0)
                suffix = old.substr(code.size());
        }
    std::u16string newName;
    if (quality) {
        newName = quality;
    } else {
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", static_cast<int>(n.phys_resolution_x),
                      static_cast<int>(n.phys_resolution_y));
        newName.assign(size, size + std::char_traits<char>::length(size));
    }
    n.name = OdString(std::u16string_view(newName + suffix));
    const bool changed = n.name != name || n.phys_resolution_x != phys_resolution_x ||
                         n.phys_resolution_y != phys_resolution_y || n.addr_resolution_x != addr_resolution_x ||
                         n.addr_resolution_y != addr_resolution_y || n.effective_resolution_x != effective_resolution_x ||
                         n.effective_resolution_y != effective_resolution_y;
    *this = n;
    return changed;
}

void OvResolutionNode::get(DEVMODEW& dm) const
{
    std::u16string n = text(name);
    for (const auto& q : kQualities) {
        std::u16string_view code(q.name);
        if (n.size() >= code.size() && OdString(std::u16string_view(n).substr(0, code.size())).iCompare(q.name) == 0) {
            dm.dmPrintQuality = q.code;
            dm.dmFields |= DM_PRINTQUALITY;
            return;
        }
    }
    if (phys_resolution_x != 0) {
        dm.dmPrintQuality = devmode::toShort(phys_resolution_x);
        dm.dmFields |= DM_PRINTQUALITY;
    }
    if (phys_resolution_y != 0) {
        dm.dmYResolution = devmode::toShort(phys_resolution_y);
        dm.dmFields |= DM_YRESOLUTION;
    }
}
