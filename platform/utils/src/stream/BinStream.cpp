/*
 * Stores plain values and texts as raw bytes in the machine's own byte order and reads them back.
 * The typed operators fix how many bytes a value takes and go through read() and write(), which
 * the two Imp classes carry out on memory. No type marks are stored, so a reader must ask for the
 * same types in the same order as they were written. A read that comes up short ends in an
 * exception.
 */
#include "BinStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Texts are read in pieces of this size, so a hostile count costs no more memory than the bytes that
// are really there.
constexpr uint32_t kTextPiece = 64 * 1024;
}  // namespace

CIBinStream::~CIBinStream() = default;
COBinStream::~COBinStream() = default;

// Turns a short read into a thrown int 0. What was there is used up: with three bytes left,
// reading an int from a CIBinStreamImp copies the three, moves to the end and then throws.
void CIBinStream::take(void* target, int size)
{
    if (read(size, target) < size) throw 0;
}

CIBinStream& CIBinStream::operator>>(bool& value)
{
    // Read as a byte and then compared, because a bool may hold only 0 or 1 while the stream can
    // hold any byte.
    unsigned char b;
    take(&b, 1);
    value = b != 0;
    return *this;
}
CIBinStream& CIBinStream::operator>>(char& value) { take(&value, 1); return *this; }
CIBinStream& CIBinStream::operator>>(unsigned char& value) { take(&value, 1); return *this; }
CIBinStream& CIBinStream::operator>>(short& value) { take(&value, 2); return *this; }
CIBinStream& CIBinStream::operator>>(unsigned short& value) { take(&value, 2); return *this; }
CIBinStream& CIBinStream::operator>>(int& value) { take(&value, 4); return *this; }
CIBinStream& CIBinStream::operator>>(unsigned int& value) { take(&value, 4); return *this; }
CIBinStream& CIBinStream::operator>>(long& value)
{
    // A long takes four bytes in the stream even where the type is eight bytes wide; the signed
    // step keeps -1 as -1.
    int32_t v;
    take(&v, 4);
    value = v;
    return *this;
}
CIBinStream& CIBinStream::operator>>(unsigned long& value)
{
    uint32_t v;
    take(&v, 4);
    value = v;
    return *this;
}
CIBinStream& CIBinStream::operator>>(float& value) { take(&value, 4); return *this; }
CIBinStream& CIBinStream::operator>>(double& value) { take(&value, 8); return *this; }

CIBinStream& CIBinStream::operator>>(std::string& value)
{
    value.clear();
    int32_t count;
    take(&count, 4);
    if (count < 0) throw 0;
    auto left = static_cast<uint32_t>(count);
    while (left > 0) {
        // A count of 100000 is read as 65536 and then 34464 bytes.
        uint32_t n = std::min(left, kTextPiece);
        size_t at = value.size();
        value.resize(at + n);
        int got = read(static_cast<int>(n), value.data() + at);
        if (got < static_cast<int>(n)) {
            // The bytes that did arrive stay in the text; max() covers a negative result from
            // read().
            value.resize(at + static_cast<size_t>(std::max(got, 0)));
            throw 0;
        }
        left -= n;
    }
    return *this;
}

COBinStream& COBinStream::operator<<(bool value)
{
    unsigned char b = value ? 1 : 0;
    write(1, &b);
    return *this;
}
COBinStream& COBinStream::operator<<(char value) { write(1, &value); return *this; }
COBinStream& COBinStream::operator<<(unsigned char value) { write(1, &value); return *this; }
COBinStream& COBinStream::operator<<(short value) { write(2, &value); return *this; }
COBinStream& COBinStream::operator<<(unsigned short value) { write(2, &value); return *this; }
COBinStream& COBinStream::operator<<(int value) { write(4, &value); return *this; }
COBinStream& COBinStream::operator<<(unsigned int value) { write(4, &value); return *this; }
COBinStream& COBinStream::operator<<(long value)
{
    auto v = static_cast<int32_t>(value);
    write(4, &v);
    return *this;
}
COBinStream& COBinStream::operator<<(unsigned long value)
{
    auto v = static_cast<uint32_t>(value);
    write(4, &v);
    return *this;
}
COBinStream& COBinStream::operator<<(float value) { write(4, &value); return *this; }
COBinStream& COBinStream::operator<<(double value) { write(8, &value); return *this; }

COBinStream& COBinStream::operator<<(const char* text)
{
    // The length goes first, then the bytes without a terminating zero. A null pointer is stored
    // like an empty text, as a zero count alone.
    auto n = static_cast<uint32_t>(text ? std::strlen(text) : 0);
    write(4, &n);
    if (n) write(static_cast<int>(n), text);
    return *this;
}

// Keeps the pointer and makes no copy, so the buffer must outlive the reading.
CIBinStreamImp::CIBinStreamImp(const char* data, unsigned length) : m_data(data), m_length(length) {}

void CIBinStreamImp::reset(const char* data, unsigned length)
{
    m_data = data;
    m_length = length;
    m_pos = 0;
}

// A negative length reads nothing.
int CIBinStreamImp::read(int length, void* target)
{
    if (!m_data || m_pos >= m_length || length <= 0) return 0;
    // The check above keeps m_pos below m_length, so this subtraction cannot wrap.
    uint32_t n = std::min(static_cast<uint32_t>(length), m_length - m_pos);
    std::memcpy(target, m_data + m_pos, n);
    m_pos += n;
    return static_cast<int>(n);
}

COBinStreamImp::COBinStreamImp() = default;

void COBinStreamImp::reset()
{
    m_bytes.clear();
    m_pos = 0;
}

// A negative length writes nothing.
int COBinStreamImp::write(int length, const void* source)
{
    if (length <= 0) return 0;
    size_t end = static_cast<size_t>(m_pos) + static_cast<size_t>(length);
    if (end > UINT32_MAX) return 0;  // the position is 32-bit
    // Grows only past the current end; bytes before it are overwritten in place.
    if (m_bytes.size() < end) m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_pos, source, static_cast<size_t>(length));
    m_pos = static_cast<uint32_t>(end);
    return length;
}
