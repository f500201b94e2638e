/*
 * Gives the settings records their owned texts and the byte stream they are stored in and copied
 * through. A record's save and load call the typed and text methods of TZFiler, which end in read
 * and write; TZMemFiler implements these over one growing heap buffer. Texts are UTF-16 in memory
 * and counted ANSI bytes in the stream. Text buffers come from malloc and go back through free, so
 * a text made by readWideString can later be released by releaseText.
 */
#include "TZData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "win/text.h"

// ---- TZData

TZData::~TZData() = default;

// The count includes the terminator, and the buffer is not filled. A count of 0 still gets one
// character, because malloc(0) may return null and null here means failure.
char16_t* TZData::allocText(size_t count)
{
    // Keeps the byte size below from wrapping to a small number.
    if (count > std::numeric_limits<size_t>::max() / sizeof(char16_t))
        return nullptr;
    return static_cast<char16_t*>(std::malloc(count ? count * sizeof(char16_t) : sizeof(char16_t)));
}

void TZData::freeText(char16_t* text)
{
    std::free(text);
}

void TZData::releaseText(char16_t*& member)
{
    if (member) {
        freeText(member);
        member = nullptr;
    }
}

// A null text, or a failed allocation, leaves member null.
void TZData::assignText(char16_t*& member, const char16_t* text)
{
    char16_t* copy = nullptr;
    if (text) {
        // The copy is made before the old text is released, so text may point into member itself.
        const size_t len = win::length(text);
        copy = allocText(len + 1);
        if (copy)
            std::memcpy(copy, text, (len + 1) * sizeof(char16_t));
    }
    releaseText(member);
    member = copy;
}

// Copies by saving source into memory and loading target from it, so a field is carried over only
// if both save and load handle it. If saving fails, target keeps what it had.
void TZData::copyThroughFiler(TZData& target, const TZData& source)
{
    if (&target == &source)
        return;
    TZMemFiler filer;
    if (source.save(filer) && !filer.failed()) {
        // Saving leaves the position at the end of the data; loading has to start at byte 0.
        filer.seek(0, 0);
        target.load(filer);
    }
}

// ---- TZFiler

TZFiler::~TZFiler() = default;

// Mode 0 counts from the start, 1 forward from the position and 2 back from it: at position 10,
// seek(2, 4) gives 6. The sum is taken in 64 bits so that it cannot wrap; a target outside 0 to
// the int32_t maximum returns false and leaves the position alone. The size of the data is not
// checked here.
bool TZFiler::seek(int32_t mode, int32_t offset)
{
    int64_t to;
    switch (mode) {
    case 0: to = offset; break;
    case 1: to = int64_t(m_position) + offset; break;
    case 2: to = int64_t(m_position) - offset; break;
    default: return false;
    }
    if (to < 0 || to > std::numeric_limits<int32_t>::max())
        return false;
    m_position = static_cast<int32_t>(to);
    return true;
}

bool TZFiler::readValue(bool& value)
{
    uint8_t b = 0;
    const bool ok = read(&b, 1);
    value = b != 0;
    return ok;
}

// Stores an int32_t count and then that many bytes, the zero byte included: u"S220" gives 5 and
// five bytes. Null gives a count of 0 and no bytes, an empty text a count of 1, so the two stay
// distinct when read back. A text that cannot be converted is stored as an empty one.
bool TZFiler::writeWideString(const char16_t* text)
{
    if (!text)
        return writeValue(int32_t(0));
    // Sized by the converted length: a character may take more than two bytes in some code pages.
    const int32_t needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow;
    if (needed > 0) {
        narrow.assign(size_t(needed), '\0');
        if (!WideToNarrow(narrow.data(), text, needed, CP_ACP))
            narrow.assign(1, '\0');
    } else {
        narrow.assign(1, '\0');
    }
    const int32_t n = int32_t(std::strlen(narrow.c_str())) + 1;
    if (!writeValue(n))
        return false;
    return write(narrow.data(), uint32_t(n));
}

// Overwrites *dest without freeing it, and leaves it untouched for a count of 0 or a failed read.
// The caller must therefore release the old text and set it to null first, as the load methods do.
bool TZFiler::readWideString(char16_t** dest)
{
    int32_t n = 0;
    if (!readValue(n))
        return false;
    if (n == 0)
        return true;
    if (n < 0) {
        setFailed();
        return false;
    }
    // Read in steps so that a hostile count costs no more memory than the data really there.
    constexpr uint32_t kStep = 64 * 1024;
    std::string bytes;
    uint32_t got = 0;
    while (got < uint32_t(n)) {
        const uint32_t step = std::min(kStep, uint32_t(n) - got);
        bytes.resize(size_t(got) + step);
        if (!read(bytes.data() + got, step))
            return false;  // short: the filer has marked itself failed
        got += step;
    }
    // The text ends at its first zero byte, or at the count when it has none.
    const size_t textLen = std::min(bytes.size(), std::strlen(bytes.c_str()));
    char16_t* result = nullptr;
    if (textLen == 0) {
        result = static_cast<char16_t*>(std::malloc(sizeof(char16_t)));
        if (result)
            result[0] = 0;
    } else {
        const int32_t wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int32_t(textLen), nullptr, 0);
        if (wide > 0) {
            result = static_cast<char16_t*>(std::malloc((size_t(wide) + 1) * sizeof(char16_t)));
            if (result) {
                if (MultiByteToWideChar(CP_ACP, 0, bytes.data(), int32_t(textLen), result, wide) == wide) {
                    result[wide] = 0;
                } else {
                    std::free(result);
                    result = nullptr;
                }
            }
        }
    }
    *dest = result;
    // A text that could not be converted or allocated gives null but still counts as read: its
    // bytes are consumed, so the next value is read from the right place.
    return true;
}

// ---- TZMemFiler

TZMemFiler::~TZMemFiler()
{
    std::free(m_buffer);
}

// With a step of 100, a capacity of 1000 grows to 1500, or to 4000 when needed is 4000. If realloc
// fails, the old buffer stays valid and owned.
bool TZMemFiler::grow(uint32_t needed)
{
    // At least the step; a long buffer by half of itself, so a record written in small pieces costs time
    // linear in its size.
    uint32_t newCapacity = m_capacity + std::max(uint32_t(m_growStep), m_capacity / 2);
    if (newCapacity < m_capacity)  // wrapped
        newCapacity = std::numeric_limits<uint32_t>::max();
    newCapacity = std::max(needed, newCapacity);
    void* p = m_buffer ? std::realloc(m_buffer, newCapacity) : std::malloc(newCapacity);
    if (!p)
        return false;
    m_buffer = static_cast<uint8_t*>(p);
    m_capacity = newCapacity;
    return true;
}

bool TZMemFiler::write(const void* source, uint32_t len)
{
    const uint64_t end = uint64_t(m_position) + len;
    if (end > uint64_t(std::numeric_limits<int32_t>::max())) {
        setFailed();
        return false;
    }
    if (!m_buffer || end > m_capacity) {
        if (!grow(uint32_t(end))) {
            setFailed();
            return false;
        }
    }
    // A forward seek past the data leaves a gap: it holds zeros, not what was there before.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, size_t(m_position - m_size));
    if (len)
        std::memcpy(m_buffer + m_position, source, len);
    m_position = int32_t(end);
    // The data ends where the latest write ended: with 100 bytes held, 4 bytes written at position
    // 10 leave a size of 14.
    m_size = m_position;
    return true;
}

// A short read still fills dest and advances by the full len: with 10 bytes held, reading 4 at
// position 8 copies 2, zeroes 2, moves to 12 and marks the filer failed.
bool TZMemFiler::read(void* dest, uint32_t len)
{
    if (!m_buffer) {
        if (len)
            setFailed();
        return len == 0;
    }
    uint32_t avail = 0;
    if (m_position < m_size)
        avail = std::min(len, uint32_t(m_size - m_position));
    if (avail)
        std::memcpy(dest, m_buffer + m_position, avail);
    if (avail < len)
        std::memset(static_cast<uint8_t*>(dest) + avail, 0, len - avail);
    const uint64_t end = uint64_t(m_position) + len;
    m_position = int32_t(std::min<uint64_t>(end, uint64_t(std::numeric_limits<int32_t>::max())));
    if (avail < len) {
        setFailed();
        return false;
    }
    return true;
}

// Starts over with n zero bytes that already count as data, at position 0. The old buffer goes
// first, so a failure leaves the filer empty.
bool TZMemFiler::allocBuffer(uint32_t n)
{
    std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
    if (n > uint32_t(std::numeric_limits<int32_t>::max()))
        return false;
    m_buffer = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
    if (!m_buffer)
        return false;
    m_capacity = n;
    m_size = int32_t(n);
    return true;
}

// ---- conversions

char16_t* NarrowToWide(char16_t* dest, const char* source, int32_t destChars, UINT codePage)
{
    if (!dest || !source)
        return nullptr;
    if (destChars > 0)
        dest[0] = 0;
    // The length -1 converts through the terminator, so destChars must count it: "abc" needs 4. A
    // result of 0 means failure, for example a dest that is too small.
    if (MultiByteToWideChar(codePage, 0, source, -1, dest, destChars) == 0) {
        if (destChars > 0)
            dest[0] = 0;  // no half-converted text is left behind
        return nullptr;
    }
    return dest;
}

char* WideToNarrow(char* dest, const char16_t* source, int32_t destBytes, UINT codePage)
{
    if (!dest || !source)
        return nullptr;
    if (destBytes > 0)
        dest[0] = 0;
    // destBytes counts bytes, and a character may take several, so writeWideString measures the
    // text before it calls this.
    if (WideCharToMultiByte(codePage, 0, source, -1, dest, destBytes, nullptr, nullptr) == 0) {
        if (destBytes > 0)
            dest[0] = 0;
        return nullptr;
    }
    return dest;
}
