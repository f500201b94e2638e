// Bounded registry reads and buffer copies shared by the library's functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/types.h"

namespace profiles {

// Reads a text value (REG_SZ or REG_EXPAND_SZ) of at most maxChars characters, terminator included;
// stored data without a terminator is taken up to its end. `out` changes only on success.
bool readText(HKEY key, const char16_t* name, size_t maxChars, std::u16string& out);
bool readNumber(HKEY key, const char16_t* name, uint32_t& out);
bool writeText(HKEY key, const char16_t* name, std::u16string_view text, uint32_t type = 1);
bool writeNumber(HKEY key, const char16_t* name, uint32_t value);

// Copies the text with its terminator; false when the buffer is null, the size not positive or the
// text does not fit (the buffer is then left as it was).
bool copyOut(std::u16string_view text, char16_t* buffer, int32_t size);

// The folder of the program, with a trailing backslash, in Windows form.
std::u16string programFolder();

// An opened or created key, closed on destruction.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key();
    bool create(HKEY parent, const char16_t* path);
    bool open(HKEY parent, const char16_t* path, uint32_t access);
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

private:
    HKEY key_ = nullptr;
};

}  // namespace profiles
