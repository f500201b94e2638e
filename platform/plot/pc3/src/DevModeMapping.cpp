// The configuration to and from Windows printer settings (a DEVMODEW and the driver's private bytes),
// a new configuration for an installed printer, and its driver's defaults.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "DevModeBlock.h"
#include "OvPlotCfg3.h"
#include "OvPrnHelper.h"
#include "PlotCfgItems.h"
#include "ui/gdi.h"
#include "ui/hooks.h"

using pc3items::text;
using namespace devmode;

namespace {
const OdChar kDmSize[] = u"dmSize";
const OdChar kDmDriverExtra[] = u"dmDriverExtra";
const OdChar kDmFields[] = u"dmFields";
const OdChar kDmSpecVersion[] = u"dmSpecVersion";
const OdChar kMediaTypeEntry[] = u"dmMediaType";
const OdChar kDmDefaultSource[] = u"dmDefaultSource";
const OdChar kDmTTOption[] = u"dmTTOption";

// A name into a fixed field: at most 31 characters and a terminating zero.
void putName(WCHAR (&field)[32], const OdString& name)
{
    // Clearing the whole field first supplies the terminating zero: at most indexes 0 to 30 are
    // filled, so index 31 stays 0 even for a longer name, which is cut.
    std::memset(field, 0, sizeof field);
    const int n = std::min(name.getLength(), 31);
    for (int i = 0; i < n; ++i) field[i] = name.c_str()[i];
}

// The count stops at 32 as well as at a zero, so a field filled to its end without a terminator is
// not read past.
OdString nameOf(const WCHAR (&field)[32])
{
    int n = 0;
    while (n < 32 && field[n]) ++n;
    return OdString(field, n);
}

// "User" and a decimal number (any case, more than four characters): the number of a user paper.
bool userPaper(const OdString& name, int& number)
{
    // "User300" passes and gives 300; "User" alone is too short, and "Userabc" fails below because
    // no digits follow.
    if (name.getLength() <= 4 || OdString(name.c_str(), 4).iCompare(u"User") != 0) return false;
    std::string rest;
    for (int i = 4; i < name.getLength(); ++i) rest += name.c_str()[i] < 128 ? char(name.c_str()[i]) : '?';
    // As "%d" reads it: blanks, a sign and digits; a number beyond the int range is cut to it.
    const char* begin = rest.c_str();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(begin, &end, 10);
    if (end == begin) return false;
    number = static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
    return true;
}

// The driver's default block, whole, in a buffer that holds at least a full public part; null when the
// driver gives none or states more than it gave.
const DEVMODEW* defaultBlock(const OvPrnRecord& printer, std::vector<uint8_t>& room)
{
    std::vector<uint8_t> defaults = printer.getDefaultDevMode();
    // The two size fields lie before dmFields, so fewer bytes than this could not even state how
    // long the block is.
    if (defaults.size() < offsetof(DEVMODEW, dmFields)) return nullptr;
    // The result points into `room`, so the caller has to keep the vector alive and unchanged
    // while it uses the block. Zeros fill what a short block leaves of the public part.
    room.assign(std::max(defaults.size(), sizeof(DEVMODEW)), 0);
    std::memcpy(room.data(), defaults.data(), defaults.size());
    const auto* block = reinterpret_cast<const DEVMODEW*>(room.data());
    // The sum is taken as size_t and compared with the bytes really received. This lets
    // fromDevMode read dmDriverExtra bytes behind dmSize without leaving the buffer.
    if (size_t(block->dmSize) + block->dmDriverExtra > defaults.size()) return nullptr;
    return block;
}

// High digit first, always two per byte: 0x4F becomes "4F", which toDevMode turns back into 4 * 16
// + 15 = 79.
std::string hexOf(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
}  // namespace

// Builds the block in a zeroed DEVMODEW: first the custom entries, then the values that have
// nodes, which add their own dmFields bits. Then the covered public fields and the decoded private
// bytes go into an array of size + extra bytes. An empty array means refusal, and fromDevMode
// relies on that as its check that the configuration is usable.
OdArray<unsigned char> OvPlotCfg3::toDevMode() const
{
    OdArray<unsigned char> none;
    const OvCustomNode* custom = m_custom.get();
    if (!custom || meta.win_device_name.isEmpty()) return none;
    // getInt returns true even for text that does not parse and leaves the variable alone, so -1
    // survives and is refused by the range check below.
    int extra = -1, size = -1;
    if (!custom->getInt(extra, kDmDriverExtra) || !custom->getInt(size, kDmSize)) return none;
    // The sizes come from the file: a block larger than its 16-bit size fields can state is refused
    // rather than allocated.
    if (extra < 0 || size < 0 || extra > kMaxPart || size > kMaxPart) return none;
    OdString priv;
    // Two digits are needed for each private byte: 4 bytes take exactly 8 characters. The decoding
    // loop at the end indexes the text on the strength of this check. With no private bytes the
    // entry may be missing.
    if (extra > 0 && (!custom->getPrivateData(priv) || priv.getLength() != 2 * extra)) return none;
    OvPrnRecord printer(meta.win_device_name);
    if (!printer.isOpen()) return none;

    DEVMODEW dm;
    std::memset(&dm, 0, sizeof dm);
    dm.dmSize = static_cast<WORD>(size);
    dm.dmDriverExtra = static_cast<WORD>(extra);
    int v = 0;
    if (custom->getInt(v, kDmFields)) dm.dmFields = static_cast<DWORD>(v);
    // `v` is reset before each read so that an entry with unreadable text gives 0 and not the
    // value of the entry before it.
    if (custom->getInt(v = 0, kDmSpecVersion)) dm.dmSpecVersion = static_cast<WORD>(v);
    if (custom->getInt(v = 0, kMediaTypeEntry)) dm.dmMediaType = static_cast<DWORD>(v);
    if (custom->getInt(v = 0, kDmDefaultSource)) dm.dmDefaultSource = static_cast<int16_t>(v);
    if (custom->getInt(v = 0, kDmTTOption)) dm.dmTTOption = static_cast<int16_t>(v);
    putName(dm.dmDeviceName, meta.win_device_name);
    dm.dmDriverVersion = static_cast<WORD>(meta.dm_driver_version & 0xFFFF);
    dm.dmOrientation = static_cast<int16_t>(media.dm_orientation);
    dm.dmCopies = static_cast<int16_t>(media.number_of_copies);
    // The node values overwrite the fields whatever the stored dmFields said, so their bits are
    // added to the stored ones.
    dm.dmFields |= DM_ORIENTATION | DM_COPIES;
    dm.dmScale = 100;
    // A scale of 100 is filled in without setting its bit; only another scale is announced to the
    // driver.
    if (media.size.dm_scale != 100) {
        dm.dmScale = static_cast<int16_t>(media.size.dm_scale);
        dm.dmFields |= DM_SCALE;
    }
    if (media.destination) {
        dm.dmCollate = static_cast<int16_t>(media.destination->collating_type);
        dm.dmFields |= DM_COLLATE;
    }
    dm.dmColor = static_cast<int16_t>(res_color_mem.dm_color);
    dm.dmFields |= DM_COLOR;
    if (res_color_mem.icm_method != 0) {
        dm.dmICMMethod = static_cast<DWORD>(res_color_mem.icm_method);
        dm.dmFields |= kDmIcmMethod;
    }
    if (res_color_mem.icm_intent != 0) {
        dm.dmICMIntent = static_cast<DWORD>(res_color_mem.icm_intent);
        dm.dmFields |= kDmIcmIntent;
    }
    res_color_mem.resolution.get(dm);
    // Dither type and duplex mode are known only from settings applied in this session. Each is
    // written when those settings flagged it or its value is no longer the initial 1.
    if ((m_fields & kDmDitherType) || m_ditherType != 1) {
        dm.dmFields |= kDmDitherType;
        dm.dmDitherType = static_cast<DWORD>(m_ditherType);
    }
    if ((m_fields & DM_DUPLEX) || m_duplex != 1) {
        dm.dmFields |= DM_DUPLEX;
        dm.dmDuplex = m_duplex;
    }
    const int index = printer.findPaperByName(media.size.name.c_str());
    // m_fields is 0 until settings have been applied, and then both the form name and the paper
    // number are given. Afterwards only the kinds that the last settings used are written.
    const bool formsWanted = m_fields == 0 || (m_fields & DM_FORMNAME);
    const bool sizeWanted = m_fields == 0 || (m_fields & DM_PAPERSIZE);
    int user = 0;
    if (index >= 0) {
        if (formsWanted) {
            dm.dmFields |= DM_FORMNAME;
            putName(dm.dmFormName, printer.paperName(index));
        }
        if (sizeWanted) {
            dm.dmFields |= DM_PAPERSIZE;
            dm.dmPaperSize = printer.paperNumber(index);
        }
    } else if (userPaper(media.size.name, user) && sizeWanted) {
        const OvMediaBoundsNode& b = media.size.media_description.media_bounds;
        dm.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        dm.dmPaperSize = static_cast<int16_t>(user);
        // DEVMODE lengths are tenths of a millimetre, and the size is rounded to whole millimetres
        // first: 215.9 becomes 216 and then 2160. A side of 3300 mm would be 33000 and is cut to
        // 32767.
        dm.dmPaperLength = toShort(10 * std::floor(b.ury + 0.5));
        dm.dmPaperWidth = toShort(10 * std::floor(b.urx + 0.5));
    }

    OdArray<unsigned char> block;
    // The array starts as zeros, so bytes of the stated size that no whole field covers stay 0.
    block.resize(static_cast<unsigned>(size + extra), 0);
    storePublicPart(dm, block.asArrayPtr(), static_cast<size_t>(size));
    const std::u16string hex = text(priv);
    for (int i = 0; i < extra; ++i)
        block[static_cast<unsigned>(size + i)] = static_cast<unsigned char>(
            OvCustomNode::hexDigitValue(hex[2 * size_t(i)]) * 16 + OvCustomNode::hexDigitValue(hex[2 * size_t(i) + 1]));
    return block;
}

bool OvPlotCfg3::updateFromDevMode(const DEVMODEW& dm, const OdString& deviceName, bool& changed)
{
    return fromDevMode(dm, deviceName, false, changed);
}

// Shared by create, updateFromDevMode and setToDefault. It first checks that the block fits this
// configuration, then takes over private bytes, paper, bounds, numbers and node values, noting in
// `changed` whether a stored value differed. `given` stays in use beside the copy `dm` because the
// private bytes lie behind it.
bool OvPlotCfg3::fromDevMode(const DEVMODEW& given, const OdString& deviceName, bool create, bool& changed)
{
    changed = false;
    // Only the fields the block's stated size covers count; the others read as 0.
    const DEVMODEW dm = loadPublicPart(given);
    // The bytes themselves are not used. A non-empty result proves that the custom section exists,
    // which the dereference below needs, that the stored sizes are in range and that the printer
    // can be opened.
    OdArray<unsigned char> current = toDevMode();
    if (current.isEmpty()) return false;
    OvCustomNode& custom = *m_custom;
    int size = -1, extra = -1;
    custom.getInt(size, kDmSize);
    custom.getInt(extra, kDmDriverExtra);
    // Private bytes mean something only to the driver that laid them out, so settings with other
    // sizes or of another device are refused. The device name is compared without regard to case.
    if (size != given.dmSize || extra != given.dmDriverExtra || meta.win_device_name.iCompare(deviceName.c_str()) != 0)
        return false;
    if (!custom.setInt(given.dmDriverExtra, kDmDriverExtra, false) || !custom.setInt(given.dmSize, kDmSize, false))
        return false;
    if (given.dmDriverExtra > 0) {
        OdString old;
        if (!custom.getPrivateData(old) || old.getLength() != 2 * given.dmDriverExtra) return false;
        // The private bytes begin at the stated dmSize, which may differ from sizeof(DEVMODEW).
        const auto* bytes = reinterpret_cast<const uint8_t*>(&given) + given.dmSize;
        OdString now(hexOf(bytes, given.dmDriverExtra).c_str());
        changed = now != old;
        custom.setPrivateData(now, false);
    }
    OvPrnRecord printer(meta.win_device_name, &given);
    if (!printer.isOpen()) return false;
    if (create) {
        OdString port;
        if (printer.getPorts(port)) io.plot_to_file = port.iCompare(u"FILE") == 0 || port.iCompare(u"FILE:") == 0;
        meta.canonical_family_name = meta.canonical_model_name = u"System";
        meta.localized_family_name = meta.localized_model_name = u"System";
    }
    // A printer context on the spooler: on this system the driver argument of a printer context is
    // "WINSPOOL"; the settings choose paper and orientation.
    std::u16string device = text(meta.win_device_name);
    HDC dc = CreateDCW(u"WINSPOOL", device.c_str(), nullptr, &given);

    OdString paper;
    // A paper number takes precedence over a form name. Numbers from 256 up are user sizes: 300
    // gives "User300", the form userPaper reads back. A smaller number has to be in the printer's
    // list, or the settings are refused.
    if (dm.dmFields & DM_PAPERSIZE) {
        if (dm.dmPaperSize >= 256) {
            paper = OdString(std::u16string_view(u"User" + text(OdString(std::to_string(dm.dmPaperSize).c_str()))));
        } else {
            const int index = printer.findPaperByNumber(dm.dmPaperSize);
            if (index < 0) {
                // The context is already open here, so this early return has to release it.
                if (dc) DeleteDC(dc);
                return false;
            }
            paper = printer.paperName(index);
        }
    } else if (dm.dmFields & DM_FORMNAME) {
        OdString form = nameOf(dm.dmFormName);
        if (printer.findPaperByName(form.c_str()) >= 0) paper = form;
    }
    if (media.size.setName(paper.c_str())) changed = true;
    // Bounds the device measures change only when the values do: a printer without margins measures a
    // bound of 0, which reads as empty every time. Without a device, empty bounds still want measuring.
    if (dc) {
        if (media.setBounds(dc)) changed = true;
    } else if (media.emptyBounds()) {
        changed = true;
    }

    // Only while a configuration is being made may entries be added; later calls rewrite those
    // that exist.
    auto storeNumber = [&](const OdChar* name, int value) {
        int old = 0;
        const bool had = custom.getInt(old, name);
        if (create) custom.setInt(value, name, true);
        else {
            if (!had || old != value) changed = true;
            custom.setInt(value, name, false);
        }
    };
    // Settings that flag no field leave the stored mask in place.
    if (dm.dmFields != 0) storeNumber(kDmFields, static_cast<int>(dm.dmFields));
    // The four values without fields of their own travel as they are; the stored fields stay as taken.
    storeNumber(kDmSpecVersion, dm.dmSpecVersion);
    storeNumber(kMediaTypeEntry, static_cast<int>(dm.dmMediaType));
    storeNumber(kDmDefaultSource, dm.dmDefaultSource);
    storeNumber(kDmTTOption, dm.dmTTOption);

    auto store = [&changed](int& field, int value) {
        if (field != value) changed = true;
        field = value;
    };
    store(meta.dm_driver_version, dm.dmDriverVersion);
    const int oldOrientation = media.dm_orientation;
    store(media.dm_orientation, dm.dmOrientation);
    if (oldOrientation != media.dm_orientation) media.swapBounds();
    store(media.number_of_copies, dm.dmCopies);
    store(media.size.dm_scale, dm.dmScale);
    if (!media.destination) {
        OvDestinationNode d;
        d.name = u"Default";
        media.destination = d;
        changed = true;
    }
    // A nonzero dmCollate counts as collating, and the name follows the type.
    if (media.destination->setCollating(dm.dmCollate != 0)) changed = true;
    store(res_color_mem.dm_color, dm.dmColor);
    // Only an unset value is filled in for a colour printer; a stored true or false is kept.
    if (dm.dmColor == kDmColorColor && !res_color_mem.lines_overwrite) res_color_mem.lines_overwrite = true;
    store(res_color_mem.icm_method, static_cast<int>(dm.dmICMMethod));
    store(res_color_mem.icm_intent, static_cast<int>(dm.dmICMIntent));
    // A quality given as a code is resolved through the context, so the context must still be open
    // here.
    if (res_color_mem.resolution.set(dm, dc)) changed = true;
    if (dc) {
        const int bits = GetDeviceCaps(dc, kBitsPixel);
        // A depth of 24 gives 16777216 colours, and 32 gives INT_MAX. A device that reports 0
        // leaves depth and count alone.
        if (bits > 0 && bits != res_color_mem.color_depth) {
            res_color_mem.color_depth = bits;
            res_color_mem.num_colors = colorsOfDepth(bits);
            changed = true;
        }
        DeleteDC(dc);
    }
    // Without dithering every colour is a pure one. This comes after the depth step because it
    // copies the count set there.
    if (!(dm.dmFields & kDmDitherType) || dm.dmDitherType == kDmDitherNone)
        res_color_mem.num_undithered_colors = res_color_mem.num_colors;
    OdString driver;
    if (printer.getDriverName(driver) && driver != meta.win_driver_name) {
        meta.win_driver_name = driver;
        changed = true;
    }
    // Compared before the members are overwritten, since these two have no entry in the file that
    // could show the difference.
    if (m_ditherType != static_cast<int32_t>(dm.dmDitherType) || m_duplex != dm.dmDuplex) changed = true;
    m_ditherType = static_cast<int32_t>(dm.dmDitherType);
    m_duplex = dm.dmDuplex;
    // Remembered for the next toDevMode, which decides by these bits whether to write form name,
    // paper number, dither type and duplex mode.
    m_fields = dm.dmFields;
    return true;
}

// Makes a skeleton just complete enough for fromDevMode, whose first step is to build a block from
// the configuration itself. Device name, both sizes and private data of the right length therefore
// have to be in place before that call, which then fills in the real values.
OdSharedPtr<OvPlotCfg3> OvPlotCfg3::create(const OdString& printerName)
{
    OdSharedPtr<OvPlotCfg3> none;
    OvPrnRecord printer(printerName);
    if (!printer.isOpen()) return none;
    std::vector<uint8_t> room;
    const DEVMODEW* defaults = defaultBlock(printer, room);
    if (!defaults) return none;
    const DEVMODEW& given = *defaults;
    const DEVMODEW dm = loadPublicPart(given);

    OdSharedPtr<OvPlotCfg3> cfg(new OvPlotCfg3);
    cfg->meta.win_device_name = printerName;
    cfg->meta.short_net_name = printerName;
    cfg->meta.friendly_net_name = printerName;
    cfg->meta.driver_pathname = u"gdiplot7.hdi";
    cfg->meta.driver_version = u"not specified";
    cfg->meta.driver_tag_line = u"Windows System Driver from Autodesk";
    cfg->meta.toolkit_version = 1;
    cfg->meta.driver_type = 1;
    auto custom = std::make_unique<OvCustomNode>();
    custom->setInt(given.dmSize, kDmSize, true);
    custom->setInt(given.dmDriverExtra, kDmDriverExtra, true);
    // Placeholder digits of the required length: 3 private bytes give six '0' characters.
    // fromDevMode replaces them with the driver's bytes.
    if (given.dmDriverExtra > 0) custom->setPrivateData(OdString(u'0', 2 * given.dmDriverExtra), true);
    // A first name only; fromDevMode sets the paper again, and there the number goes before the
    // form name.
    if (dm.dmFields & DM_FORMNAME) {
        cfg->media.size.name = nameOf(dm.dmFormName);
    } else if ((dm.dmFields & DM_PAPERSIZE) && dm.dmPaperSize >= 0) {
        const int index = printer.findPaperByNumber(dm.dmPaperSize);
        cfg->media.size.name = index >= 0 ? printer.paperName(index)
                                          : OdString(std::u16string_view(
                                                u"User" + text(OdString(std::to_string(dm.dmPaperSize).c_str()))));
    }
    custom->setInt(static_cast<int>(dm.dmFields), kDmFields, true);
    custom->setInt(dm.dmSpecVersion, kDmSpecVersion, true);
    custom->setInt(static_cast<int>(dm.dmMediaType), kMediaTypeEntry, true);
    custom->setInt(dm.dmDefaultSource, kDmDefaultSource, true);
    custom->setInt(dm.dmTTOption, kDmTTOption, true);
    cfg->m_custom = std::move(custom);
    bool changed = false;
    // `create` lets missing number entries be added and sets the port and the family and model
    // names. If the settings are refused, the half-made configuration is dropped and null
    // returned.
    if (!cfg->fromDevMode(given, printerName, true, changed)) return none;
    return cfg;
}

// The defaults pass through the same checks as any other settings, so a driver whose default block
// now has other sizes than the stored ones changes nothing here. False means either failure or
// that the defaults were already in force.
bool OvPlotCfg3::setToDefault()
{
    OvPrnRecord printer(meta.win_device_name);
    if (!printer.isOpen()) return false;
    std::vector<uint8_t> room;
    const DEVMODEW* defaults = defaultBlock(printer, room);
    if (!defaults) return false;
    bool changed = false;
    return fromDevMode(*defaults, meta.win_device_name, false, changed) && changed;
}
