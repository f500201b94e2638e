// Registry values of the kind a fuzz input chooses, stored through the rebar's registry class, for the
// targets that check how stored settings are read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "TzRegistry.h"
#include "fuzz_input.h"
#include "win/text.h"

enum class FuzzValueKind { none, dword, text, binary };

struct FuzzStoredValue {
    FuzzValueKind kind = FuzzValueKind::none;
    uint32_t dword = 0;
    std::string bytes;  // a binary value's bytes
    std::u16string text;  // a text value (stored with its terminating zero)
};

// One value: none, 32 bits, a UTF-16 text (short, or long enough to overflow a dialog's room) or a block
// of fewer than `blockLimit` bytes.
inline FuzzStoredValue storeFuzzValue(TzRegistry& registry, FuzzInput& in, const char16_t* name, size_t blockLimit)
{
    FuzzStoredValue s;
    s.kind = static_cast<FuzzValueKind>(in.byte() % 4);
    if (s.kind == FuzzValueKind::dword) {
        const std::string b = in.bytes(4);
        std::memcpy(&s.dword, b.data(), b.size());
        registry.SetTzDword(name, &s.dword);
    } else if (s.kind == FuzzValueKind::text) {
        const std::string b = in.bytes(in.byte() % 2 ? in.byte() : 2 * in.byte() + 300);
        std::u16string text;
        for (size_t i = 0; i + 1 < b.size(); i += 2) text += char16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8 | 0x20);
        registry.SetTzString(name, text.c_str());
        s.text = text;
    } else if (s.kind == FuzzValueKind::binary) {
        s.bytes = in.bytes(in.byte() % blockLimit);
        registry.SetTzBin(name, s.bytes.data(), static_cast<uint32_t>(s.bytes.size()));
    }
    return s;
}

// Up to 15 values, each under a name of the table, as a 32-bit number, a block or a UTF-8 text of fewer
// than `lengthLimit` bytes; the open key of `registry` receives them.
template <size_t N>
void storeFuzzValues(TzRegistry& registry, FuzzInput& in, const char16_t* const (&names)[N], size_t lengthLimit)
{
    for (int n = in.byte() % 16; n > 0 && !in.done(); --n) {
        const char16_t* name = names[in.byte() % N];
        const uint8_t type = in.byte() % 3;
        const std::string bytes = in.bytes(in.byte() % lengthLimit);
        if (type == 0) {
            uint32_t value = 0;
            for (size_t i = 0; i < bytes.size() && i < 4; ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
            registry.SetTzDword(name, &value);
        } else if (type == 1) {
            registry.SetTzBin(name, bytes.data(), uint32_t(bytes.size()));
        } else {
            registry.SetTzString(name, win::utf8ToUtf16(bytes).c_str());
        }
    }
}
