// Readers of the resource payloads that have Windows layouts: dialog templates (DLGTEMPLATE and
// DLGTEMPLATEEX), menu templates and string-table blocks. Every read is bounded by the size given.
#include <bit>
#include <cstring>

#include "win/resource.h"

static_assert(std::endian::native == std::endian::little, "resource payloads are read in place");

namespace {

constexpr uint32_t kDsSetFont = 0x40;
constexpr int kMaxMenuDepth = 32;

// A read that doesn't fit clears ok_ for good; from then on reads return 0 or something empty, so
// a parser can read a run of fields and test ok() once after it. Null data counts as size 0.
class Reader {
public:
    Reader(const void* data, size_t size) : p_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }

    bool need(size_t n)
    {
        // pos_ never exceeds size_, so the subtraction cannot wrap; adding n to pos_ instead could
        // overflow.
        if (!ok_ || n > size_ - pos_) ok_ = false;
        return ok_;
    }
    uint8_t u8()
    {
        if (!need(1)) return 0;
        return p_[pos_++];
    }
    uint16_t u16()
    {
        if (!need(2)) return 0;
        uint16_t v;
        std::memcpy(&v, p_ + pos_, 2);
        pos_ += 2;
        return v;
    }
    uint32_t u32()
    {
        if (!need(4)) return 0;
        uint32_t v;
        std::memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    void skip(size_t n)
    {
        if (need(n)) pos_ += n;
    }
    void align4()
    {
        // Alignment counts from the start of the template, not from its address: position 6 skips
        // 2 bytes, position 8 none.
        size_t pad = (4 - (pos_ & 3)) & 3;
        // The last item may end the template without its padding.
        if (pad > size_ - pos_) pad = size_ - pos_;
        pos_ += pad;
    }
    // A zero-terminated UTF-16 text.
    std::u16string sz()
    {
        std::u16string s;
        for (;;) {
            char16_t c = u16();
            // A failed u16() also returns 0, so a text that runs off the end stops here and leaves
            // ok_ false.
            if (!ok_ || c == 0) break;
            s.push_back(c);
        }
        return s;
    }
    // A text, or 0xFFFF and a number, or 0 for nothing.
    win::ResourceId szOrOrd()
    {
        win::ResourceId id;
        if (!need(2)) return id;
        uint16_t first;
        // The first word is only peeked at: unless it is 0xFFFF it is already the first unit of
        // the text, or its terminator, and sz() must read it again.
        std::memcpy(&first, p_ + pos_, 2);
        if (first == 0xFFFF) {
            pos_ += 2;
            id.number = u16();
        } else {
            id.name = sz();
        }
        return id;
    }
    std::vector<uint8_t> bytes(size_t n)
    {
        std::vector<uint8_t> v;
        if (!need(n)) return v;
        v.assign(p_ + pos_, p_ + pos_ + n);
        pos_ += n;
        return v;
    }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::u16string predefinedClass(uint16_t atom)
{
    switch (atom) {
    case 0x80: return u"Button";
    case 0x81: return u"Edit";
    case 0x82: return u"Static";
    case 0x83: return u"ListBox";
    case 0x84: return u"ScrollBar";
    case 0x85: return u"ComboBox";
    default: break;
    }
    // An atom of a class registered at run time: kept as its number.
    std::u16string s = u"#";
    std::string digits = std::to_string(atom);
    s.append(digits.begin(), digits.end());
    return s;
}

// A popup has no id word, and its subitems follow directly after its text, ahead of its siblings.
// Each level ends with the item flagged kMenuEnd; on a popup that flag closes the level the popup
// is in, so it is tested only after the subitems are read.
bool readMenuLevel(Reader& r, std::vector<win::MenuItem>& items, int depth)
{
    for (;;) {
        win::MenuItem item;
        uint16_t flags = r.u16();
        if (!(flags & win::kMenuPopup)) item.id = r.u16();
        item.text = r.sz();
        // Tested before the flags are used: past the end they read as 0, without kMenuEnd, and the
        // loop would not stop.
        if (!r.ok()) return false;
        item.flags = static_cast<uint16_t>(flags & ~win::kMenuEnd);
        if (flags & win::kMenuPopup) {
            // The top level has depth 1, so input nested more than 32 levels fails instead of
            // using up the stack.
            if (depth >= kMaxMenuDepth) return false;
            if (!readMenuLevel(r, item.items, depth + 1)) return false;
        }
        items.push_back(std::move(item));
        if (flags & win::kMenuEnd) return true;
    }
}

}  // namespace

namespace win {

std::optional<DialogTemplate> parseDialogTemplate(const void* data, size_t size)
{
    if (!data) return std::nullopt;
    Reader r(data, size);
    DialogTemplate t;
    uint16_t w0 = 0, w1 = 0;
    if (size >= 4) {
        std::memcpy(&w0, data, 2);
        std::memcpy(&w1, static_cast<const uint8_t*>(data) + 2, 2);
    }
    // An extended template opens with the words 1 and 0xFFFF, where a classic one has its style;
    // style and extended style also come in the opposite order.
    t.extended = w0 == 1 && w1 == 0xFFFF;
    if (t.extended) {
        r.skip(4);
        t.helpId = r.u32();
        t.exStyle = r.u32();
        t.style = r.u32();
    } else {
        t.style = r.u32();
        t.exStyle = r.u32();
    }
    uint16_t count = r.u16();
    t.x = r.i16();
    t.y = r.i16();
    t.cx = r.i16();
    t.cy = r.i16();
    t.menu = r.szOrOrd();
    t.windowClass = r.szOrOrd();
    t.caption = r.sz();
    if (t.style & kDsSetFont) {
        t.hasFont = true;
        t.font.pointSize = r.u16();
        if (t.extended) {
            t.font.weight = r.u16();
            t.font.italic = r.u8();
            t.font.charset = r.u8();
        }
        t.font.face = r.sz();
    }
    if (!r.ok()) return std::nullopt;
    for (uint16_t i = 0; i < count; ++i) {
        // Padding is skipped ahead of a control, so none is needed after the last one.
        r.align4();
        DialogControl c;
        if (t.extended) {
            c.helpId = r.u32();
            c.exStyle = r.u32();
            c.style = r.u32();
        } else {
            c.style = r.u32();
            c.exStyle = r.u32();
        }
        c.x = r.i16();
        c.y = r.i16();
        c.cx = r.i16();
        c.cy = r.i16();
        c.id = t.extended ? r.u32() : r.u16();
        ResourceId cls = r.szOrOrd();
        c.className = cls.number ? predefinedClass(cls.number) : cls.name;
        ResourceId text = r.szOrOrd();
        c.textResource = text.number;
        c.text = text.name;
        uint16_t extra = r.u16();
        if (t.extended) {
            c.creationData = r.bytes(extra);
        } else if (extra != 0) {
            // The classic count includes its own word.
            if (extra < 2) return std::nullopt;
            // A count of 6 leaves 4 bytes of data; 1 is refused above because the subtraction
            // would wrap.
            c.creationData = r.bytes(extra - 2u);
        }
        if (!r.ok()) return std::nullopt;
        t.controls.push_back(std::move(c));
    }
    return t;
}

std::optional<MenuTemplate> parseMenuTemplate(const void* data, size_t size)
{
    if (!data) return std::nullopt;
    Reader r(data, size);
    uint16_t version = r.u16();
    uint16_t offset = r.u16();
    if (!r.ok() || version != 0) return std::nullopt;
    // The header's second word is the number of bytes between the header and the first item.
    r.skip(offset);
    MenuTemplate m;
    if (!readMenuLevel(r, m.items, 1)) return std::nullopt;
    return m;
}

std::optional<std::vector<std::u16string>> parseStringBlock(const void* data, size_t size)
{
    if (!data) return std::nullopt;
    Reader r(data, size);
    std::vector<std::u16string> out(16);
    for (std::u16string& s : out) {
        uint16_t n = r.u16();
        // Checked before resize, so a length word can't make the string larger than the data left.
        // All 16 strings must be present, whereas stringInBlock() accepts a block that ends after
        // the wanted one.
        if (!r.need(size_t{n} * 2)) return std::nullopt;
        s.resize(n);
        for (char16_t& c : s) c = r.u16();
    }
    if (!r.ok()) return std::nullopt;
    return out;
}

}  // namespace win
