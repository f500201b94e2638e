// Builds expected record images independently of the records' own code.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "TZData.h"

using Bytes = std::vector<uint8_t>;

// Lays out a record image byte by byte, so that a test can compare it with what a record saves
// through TZMemFiler. The builder's calls chain and append to b, while imageOf and loadImage move
// images out of and into a record, and the hex helpers make them readable.
struct ImageBuilder {
    Bytes b;
    ImageBuilder& i32(int32_t v) { return raw(&v, 4); }
    ImageBuilder& i16(int16_t v) { return raw(&v, 2); }
    ImageBuilder& f64(double v) { return raw(&v, 8); }
    ImageBuilder& u8(uint8_t v) { return raw(&v, 1); }
    ImageBuilder& header(int32_t version) { return i32(1).i32(version); }
    // Filer text form of a text already in ANSI bytes.
    ImageBuilder& text(std::string_view ansi) { i32(int32_t(ansi.size() + 1)); raw(ansi.data(), ansi.size()); return u8(0); }
    // A null text is a zero length with no bytes after it, 4 bytes in all; an empty text has
    // length 1 and its terminator, 5 bytes.
    ImageBuilder& noText() { return i32(0); }
    ImageBuilder& raw(const void* p, size_t n)
    {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
    ImageBuilder& append(const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
};

inline Bytes imageOf(const TZData& record)
{
    TZMemFiler f;
    record.save(f);
    const uint8_t* p = f.getBuffer();
    return p ? Bytes(p, p + f.getSize()) : Bytes();
}

// Pass keep to ask the filer afterwards for its status and position.
inline void loadImage(TZData& record, const Bytes& image, TZMemFiler* keep = nullptr)
{
    TZMemFiler local;
    TZMemFiler& f = keep ? *keep : local;
    f.allocBuffer(uint32_t(image.size()));
    if (!image.empty())
        std::memcpy(f.getBuffer(), image.data(), image.size());
    record.load(f);
}

// Characters other than hex digits are skipped, so "01 0a" gives two bytes; an unpaired last digit
// is dropped.
inline Bytes fromHex(std::string_view hex)
{
    Bytes out;
    int hi = -1;
    for (char c : hex) {
        int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        if (hi < 0) hi = v; else { out.push_back(uint8_t(hi * 16 + v)); hi = -1; }
    }
    return out;
}

inline std::string toHex(const Bytes& b)
{
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}
