// The spooler calls over the configured printers, and the printer contexts' device capabilities.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "print/winspool.h"

#include "driver_dialog.h"
#include "jobs.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "win/text.h"

namespace winspool {
namespace {

// Case-insensitive comparison that leaves locale at 0 and passes both lengths explicitly, because
// a string_view need not end in a terminator. It serves driver names, paper names and the profile
// section and key alike.
bool sameName(std::u16string_view a, std::u16string_view b) {
    return CompareStringW(0, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()), b.data(),
                          static_cast<int32_t>(b.size())) == CSTR_EQUAL;
}

// Copies into a fixed-size field, cutting the text to capacity - 1 characters so that a terminator
// always fits: a 40-character name in a 32-character field keeps 31. The whole field is zeroed
// first, so no old characters stay behind a shorter name. The capacity must be at least 1, since
// the subtraction is unsigned.
void copyName(WCHAR* dest, size_t capacity, std::u16string_view text) {
    size_t n = std::min(text.size(), capacity - 1);
    std::fill(dest, dest + capacity, u'\0');
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dest);
}

// Reads a fixed-size field that may be filled to its last character without a terminator, so the
// scan stops at the capacity as well as at a null.
std::u16string fixedText(const WCHAR* text, size_t capacity) {
    size_t n = 0;
    while (n < capacity && text[n]) ++n;
    return std::u16string(text, n);
}

// Name-only papers are passed over, so their number is never matched. Null means that the printer
// has no such paper, which mergeDevMode uses to fall back to other ways of choosing one.
const Paper* paperByNumber(const Printer& p, int16_t number) {
    for (const Paper& paper : p.papers)
        if (!paper.nameOnly && paper.number == number) return &paper;
    return nullptr;
}

const Paper* paperByName(const Printer& p, std::u16string_view name) {
    for (const Paper& paper : p.papers)
        if (!paper.nameOnly && sameName(paper.name, name)) return &paper;
    return nullptr;
}

// Prefers the printer's configured default number. If that matches nothing, it takes the first
// paper that has a number of its own and isn't tied to landscape. Null is possible, and
// defaultDevMode then leaves the paper fields zero.
const Paper* defaultPaperOf(const Printer& p) {
    if (const Paper* paper = paperByNumber(p, p.defaultPaper)) return paper;
    for (const Paper& paper : p.papers)
        if (!paper.nameOnly && !paper.landscapeOnly) return &paper;
    return nullptr;
}

// Copies the fixed DEVMODEW off the front of a settings image. Private bytes beyond it are
// ignored, and a shorter image leaves the remaining fields zero. Working on a copy also avoids
// reading a byte vector through a DEVMODEW pointer.
DEVMODEW publicPart(const std::vector<uint8_t>& image) {
    DEVMODEW dm{};
    std::memcpy(&dm, image.data(), std::min(image.size(), sizeof dm));
    return dm;
}

// Keeps number, measures and form name in step, so a paper change should go through here rather
// than set one field alone.
void setPaper(DEVMODEW& dm, const Paper& paper) {
    dm.dmPaperSize = paper.number;
    // The DEVMODEW fields are 16-bit while a paper's measures are 32-bit, so long ones are capped:
    // 40000 becomes 32767 instead of wrapping to a negative number. createContext goes back to the
    // Paper itself to get the uncapped measure.
    dm.dmPaperWidth = static_cast<int16_t>(std::min<int32_t>(paper.width, 32767));
    dm.dmPaperLength = static_cast<int16_t>(std::min<int32_t>(paper.height, 32767));
    copyName(dm.dmFormName, CCHFORMNAME, paper.name);
}

// Handles of open printers.
struct Handles {
    std::mutex mutex;
    // Maps a handle to the printer's name, not to a Printer pointer, so each use of the handle
    // looks the printer up afresh.
    std::map<HANDLE, std::u16string> open;
    // Raised by 8 before each use, so the first handle is 0x7008 and a closed handle's value isn't
    // handed out again by the next open.
    uintptr_t next = 0x7000;
};
// Created on first use and never destroyed, so calls that arrive while the process is shutting
// down still find a live mutex and map.
Handles& handles() {
    static auto* h = new Handles;
    return *h;
}

// Null covers two cases: the handle isn't open, or findPrinter no longer knows the stored name.
// The callers that work by handle alone report both as ERROR_INVALID_HANDLE.
const Printer* printerOf(HANDLE handle) {
    auto& h = handles();
    std::lock_guard lock(h.mutex);
    auto it = h.open.find(handle);
    return it == h.open.end() ? nullptr : findPrinter(it->second);
}

// Records with their strings (and settings) behind them in one caller's buffer, as the spooler lays
// them out: the records first, then the settings images (8-aligned), then the strings.
class Layout {
public:
    // Space for all records is set aside up front, because the images and strings start right
    // behind them. Two 24-byte records, for instance, put the first image at byte 48.
    Layout(size_t recordSize, size_t count) : m_records(recordSize * count) {}
    // Reserves a string; answers its offset from the strings' start.
    size_t text(const std::u16string& s) {
        // This offset counts characters, whereas image() answers bytes; each fits the pointer type
        // that place() hands back. After "ab" at 0, the next string starts at 3, which is byte 6
        // of the string area.
        size_t at = m_strings.size();
        m_strings.insert(m_strings.end(), s.begin(), s.end());
        m_strings.push_back(u'\0');
        return at;
    }
    size_t multiText(const std::vector<std::u16string>& list) {
        size_t at = m_strings.size();
        for (const auto& s : list) {
            m_strings.insert(m_strings.end(), s.begin(), s.end());
            m_strings.push_back(u'\0');
        }
        m_strings.push_back(u'\0');
        return at;
    }
    // Each image is padded to a multiple of 8, so the next one starts aligned relative to the
    // first: 230 bytes take up 232. The padding counts towards size().
    size_t image(const std::vector<uint8_t>& bytes) {
        size_t at = m_images.size();
        m_images.insert(m_images.end(), bytes.begin(), bytes.end());
        while (m_images.size() % 8) m_images.push_back(0);
        return at;
    }
    // Must stay in agreement with place(): records, then image bytes, then two bytes for each
    // string character.
    DWORD size() const { return static_cast<DWORD>(m_records + m_images.size() + m_strings.size() * 2); }
    // Copies images and strings into the buffer; answers the addresses' bases.
    void place(LPBYTE buffer, WCHAR*& strings, uint8_t*& images) const {
        images = buffer + m_records;
        if (!m_images.empty()) std::memcpy(images, m_images.data(), m_images.size());
        strings = reinterpret_cast<WCHAR*>(images + m_images.size());
        if (!m_strings.empty()) std::memcpy(strings, m_strings.data(), m_strings.size() * 2);
    }

private:
    size_t m_records;
    std::vector<uint8_t> m_images;
    std::u16string m_strings;
};

// Reports the needed size whether or not the buffer fits, so a caller can ask with a null buffer,
// allocate and call again. True means that the last error is set and nothing has been written.
bool tooSmall(const Layout& layout, LPBYTE buffer, DWORD size, LPDWORD needed) {
    if (needed) *needed = layout.size();
    if (buffer && size >= layout.size()) return false;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return true;
}

DWORD attributesOf(const Printer& p) {
    DWORD a = p.network ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL;
    if (p.shared) a |= PRINTER_ATTRIBUTE_SHARED;
    if (p.isDefault) a |= PRINTER_ATTRIBUTE_DEFAULT;
    return a;
}

// Writes records of one level for the printers into the buffer (which the caller checked).
template <class Fill>
BOOL writeRecords(const std::vector<const Printer*>& list, size_t recordSize, Fill fill, LPBYTE buffer, DWORD size,
                  LPDWORD needed) {
    // Two passes over the same calls: the first lays the strings out, the second writes the records.
    Layout layout(recordSize, list.size());
    // One list per printer, holding string and image offsets mixed in call order. At level 2 entry
    // 0 is the settings image in bytes and entry 1 onwards are strings in characters.
    std::vector<std::vector<size_t>> offsets(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        fill(*list[i], nullptr, [&](const std::u16string& s) { offsets[i].push_back(layout.text(s)); return nullptr; },
             [&](const std::vector<uint8_t>& bytes) { offsets[i].push_back(layout.image(bytes)); return nullptr; });
    if (tooSmall(layout, buffer, size, needed)) return FALSE;
    WCHAR* strings = nullptr;
    uint8_t* images = nullptr;
    layout.place(buffer, strings, images);
    for (size_t i = 0; i < list.size(); ++i) {
        // A single counter serves both lambdas, since both kinds of offset share one list. The
        // content passed in this time is ignored; place() has already copied what the first pass
        // gathered.
        size_t k = 0;
        fill(*list[i], buffer + i * recordSize,
             [&](const std::u16string&) { return strings + offsets[i][k++]; },
             [&](const std::vector<uint8_t>&) { return reinterpret_cast<DEVMODEW*>(images + offsets[i][k++]); });
    }
    return TRUE;
}

// The fill step for writeRecords, used in both its passes, so the sequence of text and image calls
// may not depend on whether record is null. Any level other than 1, 2 or 4 is treated as 5, which
// relies on callers having refused unknown levels beforehand.
template <class Text, class Image>
void fillLevel(DWORD level, const Printer& p, LPBYTE record, Text text, Image image) {
    if (level == 1) {
        auto* r = reinterpret_cast<PRINTER_INFO_1W*>(record);
        LPWSTR description = text(p.name + u"," + p.driver + u"," + p.location);
        LPWSTR name = text(p.name);
        LPWSTR comment = text(p.comment);
        if (r) *r = PRINTER_INFO_1W{PRINTER_ENUM_ICON8, description, name, comment};
    } else if (level == 2) {
        auto* r = reinterpret_cast<PRINTER_INFO_2W*>(record);
        // Built in a local so that the calls run in the measuring pass too, when there is no
        // record to write to. Fields not named below stay zero.
        PRINTER_INFO_2W v{};
        v.pDevMode = image(defaultDevMode(p));
        v.pServerName = text(p.server);
        v.pPrinterName = text(p.name);
        v.pShareName = text(p.share);
        v.pPortName = text(p.port);
        v.pDriverName = text(p.driver);
        v.pComment = text(p.comment);
        v.pLocation = text(p.location);
        v.pSepFile = text(u"");
        v.pPrintProcessor = text(u"winprint");
        v.pDatatype = text(u"RAW");
        v.pParameters = text(u"");
        v.Attributes = attributesOf(p);
        v.Priority = v.DefaultPriority = 1;
        if (r) *r = v;
    } else if (level == 4) {
        auto* r = reinterpret_cast<PRINTER_INFO_4W*>(record);
        LPWSTR name = text(p.name);
        LPWSTR server = text(p.server);
        if (r) *r = PRINTER_INFO_4W{name, server, attributesOf(p)};
    } else {
        auto* r = reinterpret_cast<PRINTER_INFO_5W*>(record);
        LPWSTR name = text(p.name);
        LPWSTR port = text(p.port);
        if (r) *r = PRINTER_INFO_5W{name, port, attributesOf(p), 15000, 45000};
    }
}

// Zero marks a level without a record type; EnumPrintersW uses that as its test for a valid level.
size_t recordSize(DWORD level) {
    switch (level) {
    case 1: return sizeof(PRINTER_INFO_1W);
    case 2: return sizeof(PRINTER_INFO_2W);
    case 4: return sizeof(PRINTER_INFO_4W);
    case 5: return sizeof(PRINTER_INFO_5W);
    default: return 0;
    }
}

// Binds the level into the fill callback. The level must be one that recordSize knows, as a size
// of 0 would reserve no room for the records that fillLevel writes.
BOOL printerRecords(const std::vector<const Printer*>& list, DWORD level, LPBYTE buffer, DWORD size,
                    LPDWORD needed) {
    return writeRecords(list, recordSize(level),
                        [level](const Printer& p, LPBYTE record, auto text, auto image) {
                            fillLevel(level, p, record, text, image);
                        },
                        buffer, size, needed);
}

// The papers a driver offers with these settings: the landscape-only ones in landscape only.
std::vector<const Paper*> offered(const Printer& p, const DEVMODEW* settings, bool withNameOnly) {
    bool landscape = p.defaultOrientation == DMORIENT_LANDSCAPE;
    if (settings && (settings->dmFields & DM_ORIENTATION)) landscape = settings->dmOrientation == DMORIENT_LANDSCAPE;
    std::vector<const Paper*> list;
    for (const Paper& paper : p.papers)
        if ((!paper.landscapeOnly || landscape) && (withNameOnly || !paper.nameOnly)) list.push_back(&paper);
    return list;
}

// Printer contexts: what GetDeviceCaps answers for each.
struct Caps {
    // All but dpi are in pixels. Width and height span the whole sheet, and the offsets are the
    // unprintable margin at the left and top. One dpi serves both axes.
    int dpi, width, height, offsetX, offsetY;
    std::u16string output, port;  // what a print job writes, and where without a file of its own
    int32_t paperWidth, paperHeight;  // tenths of a millimetre, as the page lies
};
struct Contexts {
    std::mutex mutex;
    std::map<HDC, Caps> caps;
};
Contexts& contexts() {
    static auto* c = new Contexts;
    return *c;
}

}  // namespace

// Copies the values out under the lock, so the caller holds nothing that a later deletion could
// pull away. False means the context isn't one made by createContext, or it has been deleted; info
// is then untouched.
bool contextInfo(HDC dc, ContextInfo& info) {
    auto& c = contexts();
    std::lock_guard lock(c.mutex);
    auto it = c.caps.find(dc);
    if (it == c.caps.end()) return false;
    const Caps& k = it->second;
    info = ContextInfo{k.dpi, k.width, k.height, k.offsetX, k.offsetY, k.output, k.port, k.paperWidth, k.paperHeight};
    return true;
}

namespace {

// Hook for device capability queries. False leaves value alone and says the context isn't a
// printer's; for a printer context an index not handled here still answers true, with 0.
bool deviceCaps(HDC dc, int index, int* value) {
    auto& c = contexts();
    std::lock_guard lock(c.mutex);
    auto it = c.caps.find(dc);
    if (it == c.caps.end()) return false;
    const Caps& k = it->second;
    // Pixels to whole millimetres, rounded to nearest: 4763 pixels at 600 dpi are 4763 * 25.4 /
    // 600 = 201.6, so 202.
    auto mm = [&](int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / k.dpi)); };
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: *value = k.dpi; break;
    case PHYSICALWIDTH: *value = k.width; break;
    case PHYSICALHEIGHT: *value = k.height; break;
    case PHYSICALOFFSETX: *value = k.offsetX; break;
    case PHYSICALOFFSETY: *value = k.offsetY; break;
    // The margin is taken off both sides, as the right and bottom ones are assumed equal to the
    // left and top. A width of 4961 with an offset of 99 leaves 4763.
    case HORZRES: *value = k.width - 2 * k.offsetX; break;
    case VERTRES: *value = k.height - 2 * k.offsetY; break;
    case HORZSIZE: *value = mm(k.width - 2 * k.offsetX); break;
    case VERTSIZE: *value = mm(k.height - 2 * k.offsetY); break;
    default: *value = 0;
    }
    return true;
}

void contextDeleted(HDC dc) {
    {
        // The inner block releases the mutex before endJobOf runs. std::mutex can't be locked
        // twice by one thread, so a call from there back into contextInfo would otherwise hang. By
        // then the entry is gone, and contextInfo answers false for this context.
        auto& c = contexts();
        std::lock_guard lock(c.mutex);
        c.caps.erase(dc);
    }
    endJobOf(dc);
}

// Runs when the binary is loaded, ahead of main, so the hooks are in place before ordinary code
// makes a context. It depends on no global object of this file being constructed, since contexts()
// builds its state on first use.
[[gnu::constructor]] void installHooks() { ui::setDeviceContextHooks(deviceCaps, contextDeleted); }

// The size of a settings image the caller hands in: its public part and private bytes, as it states.
size_t statedSize(const DEVMODEW* dm) {
    WORD size = 0, extra = 0;
    std::memcpy(&size, reinterpret_cast<const uint8_t*>(dm) + offsetof(DEVMODEW, dmSize), 2);
    std::memcpy(&extra, reinterpret_cast<const uint8_t*>(dm) + offsetof(DEVMODEW, dmDriverExtra), 2);
    return size_t(size) + extra;
}

// Starts from the printer's defaults, merges the caller's settings over them and turns the outcome
// into pixel measures. A null or empty driver name counts as the spooler; another name answers
// null without setting an error. A missing or unknown device sets ERROR_INVALID_PARAMETER.
HDC createContext(LPCWSTR driver, LPCWSTR device, const DEVMODEW* settings) {
    if (driver && *driver && !sameName(driver, u"WINSPOOL")) return nullptr;
    const Printer* p = device ? findPrinter(device) : nullptr;
    if (!p) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<uint8_t> image = defaultDevMode(*p);
    if (settings) mergeDevMode(*p, image, reinterpret_cast<const uint8_t*>(settings), statedSize(settings));
    DEVMODEW dm = publicPart(image);
    int32_t w = dm.dmPaperWidth, h = dm.dmPaperLength;
    // A listed paper supplies its own 32-bit measures, as those in dm may have been capped at
    // 32767. A user-defined size has its real measures in dm, so it is left out even if the
    // printer lists a paper under that number.
    if (const Paper* paper = paperByNumber(*p, dm.dmPaperSize); paper && dm.dmPaperSize != DMPAPER_USER) {
        w = paper->width;
        h = paper->height;
    }
    // Tenths of a millimetre to pixels, with 254 tenths to the inch: a width of 2100 at 600 dpi
    // gives 4960.6, rounded to 4961.
    auto px = [&](int32_t tenths) { return static_cast<int>(std::lround(tenths / 254.0 * p->dpi)); };
    Caps caps{p->dpi, px(w), px(h), px(p->offsetX), px(p->offsetY), p->output, p->port, w, h};
    // Papers are described upright and turned only here, so the DEVMODEW keeps the upright
    // measures. Pixels, tenths and margins must swap together: a 4961 by 7016 page becomes 7016 by
    // 4961, and its left margin becomes the top one.
    if (dm.dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(caps.width, caps.height);
        std::swap(caps.paperWidth, caps.paperHeight);
        std::swap(caps.offsetX, caps.offsetY);
    }
    // The handle is a plain memory context; what makes it a printer context is its entry in the
    // map, which deviceCaps, contextInfo and contextDeleted look up. Assigning through the index
    // replaces any entry left under a reused handle value.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    auto& c = contexts();
    std::lock_guard lock(c.mutex);
    c.caps[dc] = caps;
    return dc;
}

}  // namespace

// Builds the full settings image: the public DEVMODEW followed directly by the driver's private
// bytes. Its length is therefore what DocumentPropertiesW reports as the size to allocate, and
// dmDriverExtra must match the bytes appended.
std::vector<uint8_t> defaultDevMode(const Printer& p) {
    DEVMODEW dm{};
    copyName(dm.dmDeviceName, CCHDEVICENAME, p.name);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 1;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = static_cast<WORD>(p.privateBytes.size());
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY |
                  DM_YRESOLUTION | DM_FORMNAME;
    dm.dmOrientation = p.defaultOrientation;
    if (const Paper* paper = defaultPaperOf(p)) setPaper(dm, *paper);
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmPrintQuality = static_cast<int16_t>(p.dpi);
    dm.dmYResolution = static_cast<int16_t>(p.dpi);
    dm.dmColor = 2;
    dm.dmDuplex = 1;
    std::vector<uint8_t> image(sizeof dm + p.privateBytes.size());
    std::memcpy(image.data(), &dm, sizeof dm);
    if (!p.privateBytes.empty()) std::memcpy(image.data() + sizeof dm, p.privateBytes.data(), p.privateBytes.size());
    return image;
}

// Lays a caller's settings over existing ones, field by field. A field is taken if its dmFields
// bit is set, the image reaches that far and the value is acceptable; otherwise the old value
// stays. settings keeps its length throughout. An image that ends before dmOrientation doesn't
// hold all of dmFields and is ignored.
void mergeDevMode(const Printer& p, std::vector<uint8_t>& settings, const uint8_t* image, size_t size) {
    if (!image || settings.size() < sizeof(DEVMODEW) || size < offsetof(DEVMODEW, dmOrientation)) return;
    DEVMODEW in{};
    WORD statedSize = 0, statedExtra = 0;
    std::memcpy(&statedSize, image + offsetof(DEVMODEW, dmSize), 2);
    std::memcpy(&statedExtra, image + offsetof(DEVMODEW, dmDriverExtra), 2);
    // Only what both the image and its own header cover is read.
    size_t covered = std::min({size, size_t(statedSize), sizeof in});
    // Whatever lies past the covered part stays zero in the copy. A header stating dmSize 0 thus
    // yields empty dmFields, and no public field is taken.
    std::memcpy(&in, image, covered);
    // The whole field must lie inside the covered part. With 78 bytes covered, dmOrientation at 76
    // is accepted, while dmPaperSize at 78 would need 80 and is refused despite its bit.
    auto has = [&](DWORD bit, size_t offset, size_t width) {
        return (in.dmFields & bit) && offset + width <= covered;
    };
    DEVMODEW dm = publicPart(settings);
    if (has(DM_ORIENTATION, offsetof(DEVMODEW, dmOrientation), 2) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        dm.dmOrientation = in.dmOrientation;
    // Records whether the paper number settled the matter. If it is absent, or unknown to this
    // printer, the form name below gets its turn; a usable number wins over a form name that
    // disagrees.
    bool paperSet = false;
    if (has(DM_PAPERSIZE, offsetof(DEVMODEW, dmPaperSize), 2)) {
        if (const Paper* paper = paperByNumber(p, in.dmPaperSize)) {
            setPaper(dm, *paper);
            paperSet = true;
        } else if (in.dmPaperSize == DMPAPER_USER) {
            dm.dmPaperSize = DMPAPER_USER;
            // The old form name belongs to the paper being replaced, so it is cleared. Length and
            // width keep their former values until the next step overrides them.
            std::fill(std::begin(dm.dmFormName), std::end(dm.dmFormName), u'\0');
            paperSet = true;
        }
    }
    // Tests the merged number, not the incoming one, so settings that already had a user size can
    // get new measures from an image without DM_PAPERSIZE. For listed papers the caller's measures
    // are ignored, as setPaper has supplied them.
    if (dm.dmPaperSize == DMPAPER_USER) {
        if (has(DM_PAPERLENGTH, offsetof(DEVMODEW, dmPaperLength), 2) && in.dmPaperLength > 0)
            dm.dmPaperLength = in.dmPaperLength;
        if (has(DM_PAPERWIDTH, offsetof(DEVMODEW, dmPaperWidth), 2) && in.dmPaperWidth > 0)
            dm.dmPaperWidth = in.dmPaperWidth;
    }
    if (!paperSet && has(DM_FORMNAME, offsetof(DEVMODEW, dmFormName), sizeof in.dmFormName))
        if (const Paper* paper = paperByName(p, fixedText(in.dmFormName, CCHFORMNAME))) setPaper(dm, *paper);
    if (has(DM_SCALE, offsetof(DEVMODEW, dmScale), 2) && in.dmScale > 0) dm.dmScale = in.dmScale;
    if (has(DM_COPIES, offsetof(DEVMODEW, dmCopies), 2) && in.dmCopies > 0) dm.dmCopies = in.dmCopies;
    if (has(DM_COLOR, offsetof(DEVMODEW, dmColor), 2) && (in.dmColor == 1 || in.dmColor == 2)) dm.dmColor = in.dmColor;
    if (has(DM_DUPLEX, offsetof(DEVMODEW, dmDuplex), 2) && in.dmDuplex >= 1 && in.dmDuplex <= 3)
        dm.dmDuplex = in.dmDuplex;
    if (has(DM_COLLATE, offsetof(DEVMODEW, dmCollate), 2) && (in.dmCollate == 0 || in.dmCollate == 1))
        dm.dmCollate = in.dmCollate;
    std::memcpy(settings.data(), &dm, sizeof dm);
    // The private bytes are the driver's own: taken only from an image of the same device and layout.
    size_t extra = settings.size() - sizeof dm;
    if (extra && statedExtra == extra && statedSize == sizeof dm && size_t(statedSize) + statedExtra <= size &&
        fixedText(in.dmDeviceName, CCHDEVICENAME) == fixedText(dm.dmDeviceName, CCHDEVICENAME))
        std::memcpy(settings.data() + sizeof dm, image + statedSize, extra);
}

}  // namespace winspool

using namespace winspool;

extern "C" {

// Stores the name of the printer found rather than the text passed in, so later lookups use the
// configured form. The output handle is written only on success.
BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW*) {
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Printer* p = printerName ? findPrinter(printerName) : nullptr;
    if (!p) {
        SetLastError(1801);  // ERROR_INVALID_PRINTER_NAME
        return FALSE;
    }
    auto& h = handles();
    std::lock_guard lock(h.mutex);
    HANDLE handle = reinterpret_cast<HANDLE>(h.next += 8);
    h.open[handle] = p->name;
    *printer = handle;
    return TRUE;
}

// erase answers how many entries it removed, so a second close of the same handle is reported as
// invalid.
BOOL ClosePrinter(HANDLE printer) {
    auto& h = handles();
    std::lock_guard lock(h.mutex);
    if (!h.open.erase(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    const Printer* p = printerOf(printer);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Levels 1 and 4 are refused here, although fillLevel can build them for EnumPrintersW.
    if (level != 2 && level != 5) {
        SetLastError(124);  // ERROR_INVALID_LEVEL
        return FALSE;
    }
    return printerRecords({p}, level, buffer, size, needed);
}

BOOL GetPrinterDriverW(HANDLE printer, LPWSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    const Printer* p = printerOf(printer);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 3) {
        SetLastError(124);
        return FALSE;
    }
    // Uses the same two-pass writer as the printer records, with a list of one, so the text calls
    // below must keep their order in both passes.
    return writeRecords(
        {p}, sizeof(DRIVER_INFO_3W),
        [](const Printer& p, LPBYTE record, auto text, auto) {
            DRIVER_INFO_3W v{};
            v.cVersion = 3;
            v.pName = text(p.driver);
            v.pEnvironment = text(u"Windows x64");
            v.pDriverPath = text(p.driverFile);
            v.pDataFile = text(u"");
            v.pConfigFile = text(p.configFile);
            v.pHelpFile = text(u"");
            // Builds one string with embedded nulls: files a and b give a, null, b, null, and
            // text() adds the last null. That works because text() copies by length and doesn't
            // stop at the first null.
            std::u16string list;
            for (const auto& f : p.dependentFiles) list += f + u'\0';
            v.pDependentFiles = text(list);  // the terminator added ends the list
            v.pMonitorName = text(u"");
            v.pDefaultDataType = text(u"RAW");
            if (record) std::memcpy(record, &v, sizeof v);
        },
        buffer, size, needed);
}

BOOL EnumPrintersW(DWORD flags, LPWSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    if (returned) *returned = 0;
    if (!recordSize(level)) {
        SetLastError(124);
        return FALSE;
    }
    std::vector<const Printer*> list;
    for (const Printer& p : printers()) {
        bool take = false;
        // The default flag overrides the others and takes at most one printer, even if several are
        // marked as default. Otherwise each flag group adds its own kind, and a printer matching
        // several is still listed once.
        if (flags & PRINTER_ENUM_DEFAULT) take = p.isDefault && list.empty();
        else
            take = ((flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) && !p.network) ||
                   ((flags & (PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NETWORK)) && p.network) ||
                   ((flags & PRINTER_ENUM_SHARED) && p.shared);
        if (take) list.push_back(&p);
    }
    if (!printerRecords(list, level, buffer, size, needed)) return FALSE;
    // Set after the records are written; the zero stored at the start stands for failures,
    // including a buffer that is too small.
    if (returned) *returned = static_cast<DWORD>(list.size());
    return TRUE;
}

BOOL EnumFormsW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    if (returned) *returned = 0;
    const Printer* p = printerOf(printer);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 1) {
        SetLastError(124);
        return FALSE;
    }
    // Does by hand what writeRecords does for printers, since the records here come from one
    // printer's forms: gather strings, check the size, place them, then write records from the
    // saved offsets.
    Layout layout(sizeof(FORM_INFO_1W), p->forms.size());
    std::vector<size_t> offsets;
    for (const auto& f : p->forms) offsets.push_back(layout.text(f));
    if (tooSmall(layout, buffer, size, needed)) return FALSE;
    WCHAR* strings = nullptr;
    uint8_t* images = nullptr;
    layout.place(buffer, strings, images);
    for (size_t i = 0; i < p->forms.size(); ++i) {
        // The forms list holds names alone, so measures come from the paper of the same name. A
        // form without one is still listed, with zero size. Tenths of a millimetre times 100 give
        // thousandths: 2100 becomes 210000.
        const Paper* paper = paperByName(*p, p->forms[i]);
        LONG w = paper ? paper->width * 100 : 0, h = paper ? paper->height * 100 : 0;
        FORM_INFO_1W v{FORM_BUILTIN, strings + offsets[i], SIZEL{w, h}, RECTL{0, 0, w, h}};
        std::memcpy(buffer + i * sizeof v, &v, sizeof v);
    }
    if (returned) *returned = static_cast<DWORD>(p->forms.size());
    return TRUE;
}

LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, PDEVMODEW output, PDEVMODEW input, DWORD mode) {
    // An open handle takes precedence; the device name is tried when the handle is null or no
    // longer leads to a printer.
    const Printer* p = printer ? printerOf(printer) : nullptr;
    if (!p && deviceName) p = findPrinter(deviceName);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    std::vector<uint8_t> settings = defaultDevMode(*p);
    // Without DM_OUT_BUFFER the call just answers the bytes needed, private part included. The
    // final copy writes that many into output and has no size to check against, so the caller must
    // have allocated them.
    if (mode == 0 || !(mode & DM_OUT_BUFFER)) return static_cast<LONG>(settings.size());
    if (!output) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if ((mode & DM_IN_BUFFER) && input)
        mergeDevMode(*p, settings, reinterpret_cast<const uint8_t*>(input), statedSize(input));
    if (mode & DM_IN_PROMPT) {
        DEVMODEW dm = publicPart(settings);
        if (promptDriverSettings(window, *p, dm) != 1) return 2;  // IDCANCEL: the output is not written
        // The dialog may have changed only the paper number, so measures and form name are filled
        // in again from that paper. A number that isn't listed, such as a user size, keeps what
        // the dialog left.
        if (const Paper* paper = paperByNumber(*p, dm.dmPaperSize)) setPaper(dm, *paper);
        std::memcpy(settings.data(), &dm, std::min(settings.size(), sizeof dm));
    }
    std::memcpy(output, settings.data(), settings.size());
    return 1;  // IDOK
}

// Settings are merged over the defaults first, so the orientation asked for decides whether
// landscape-only papers count. A null output yields the count alone; otherwise output must have
// room for that many entries, as no size is passed.
int32_t DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, LPWSTR output, const DEVMODEW* settings) {
    const Printer* p = device ? findPrinter(device) : nullptr;
    if (!p) return -1;
    std::vector<uint8_t> image = defaultDevMode(*p);
    if (settings) mergeDevMode(*p, image, reinterpret_cast<const uint8_t*>(settings), statedSize(settings));
    DEVMODEW dm = publicPart(image);
    switch (capability) {
    case DC_PAPERNAMES: {
        // Name-only papers are included here but not for DC_PAPERS or DC_PAPERSIZE, so this count
        // can be larger than theirs.
        auto list = offered(*p, &dm, true);
        if (output)
            for (size_t i = 0; i < list.size(); ++i) copyName(output + i * 64, 64, u"");
        if (output)
            for (size_t i = 0; i < list.size(); ++i) {
                // A name may use all 64 characters of its slot, in which case no terminator
                // follows; copyName would have stopped at 63. Shorter names end in the zeros that
                // were filled in before.
                size_t n = std::min<size_t>(list[i]->name.size(), 64);
                std::copy(list[i]->name.begin(), list[i]->name.begin() + static_cast<std::ptrdiff_t>(n), output + i * 64);
            }
        return static_cast<int32_t>(list.size());
    }
    case DC_PAPERS: {
        auto list = offered(*p, &dm, false);
        if (output)
            for (size_t i = 0; i < list.size(); ++i) {
                // Entries are two-byte numbers packed from the start of output, so the address is
                // worked out in bytes. DC_PAPERSIZE does the same with a POINT per paper, in the
                // same order.
                WORD n = static_cast<WORD>(list[i]->number);
                std::memcpy(reinterpret_cast<uint8_t*>(output) + i * 2, &n, 2);
            }
        return static_cast<int32_t>(list.size());
    }
    case DC_PAPERSIZE: {
        auto list = offered(*p, &dm, false);
        if (output)
            for (size_t i = 0; i < list.size(); ++i) {
                POINT pt{list[i]->width, list[i]->height};
                std::memcpy(reinterpret_cast<uint8_t*>(output) + i * sizeof pt, &pt, sizeof pt);
            }
        return static_cast<int32_t>(list.size());
    }
    case DC_ORIENTATION: return p->landscapeTurn;
    default: return -1;
    }
}

BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const Printer& p : printers()) {
        if (!p.isDefault) continue;
        // Counted in characters, with the terminator: a 7-character name needs 8. The count is
        // stored both on success and when the buffer is too small, so the caller can allocate and
        // retry.
        DWORD need = static_cast<DWORD>(p.name.size() + 1);
        if (!buffer || *size < need) {
            *size = need;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::copy(p.name.begin(), p.name.end(), buffer);
        buffer[p.name.size()] = u'\0';
        *size = need;
        return TRUE;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

// Answers one entry from the printer list, "device" under "windows", as name, driver and port
// joined by commas. Other keys, and a system with no default printer, get the caller's default
// text, or nothing if that is null.
DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultText, LPWSTR buffer, DWORD size) {
    std::u16string value = defaultText ? defaultText : u"";
    if (section && key && sameName(section, u"windows") && sameName(key, u"device"))
        for (const Printer& p : printers())
            if (p.isDefault) {
                value = p.name + u"," + p.driver + u"," + p.port;
                break;
            }
    if (!buffer || size == 0) return 0;
    // Text that doesn't fit is cut and still terminated, and the result leaves the terminator out:
    // 20 characters into a buffer of 10 store 9 and return 9.
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = u'\0';
    return static_cast<DWORD>(n);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* settings) {
    return createContext(driver, device, settings);
}

// An information context is made exactly like a full one, so it reports the same capabilities and
// is tracked and deleted the same way.
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* settings) {
    return createContext(driver, device, settings);
}
}
