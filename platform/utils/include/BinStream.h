// Binary streams: values laid down as their little-endian memory images, no alignment and no tags.
// The long forms are 4 bytes wherever long is wider. Texts are a 32-bit byte count and the bytes.
// Extraction that runs short throws the integer 0; callers catch it once for a whole record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvaUtilsApi.h"

class ORVA_UTILS_API CIBinStream {
public:
    virtual ~CIBinStream();
    // Copies up to length bytes into target; the number delivered.
    virtual int read(int length, void* target) = 0;

    CIBinStream& operator>>(bool& value);
    CIBinStream& operator>>(char& value);
    CIBinStream& operator>>(unsigned char& value);
    CIBinStream& operator>>(short& value);
    CIBinStream& operator>>(unsigned short& value);
    CIBinStream& operator>>(int& value);
    CIBinStream& operator>>(unsigned int& value);
    CIBinStream& operator>>(long& value);
    CIBinStream& operator>>(unsigned long& value);
    CIBinStream& operator>>(float& value);
    CIBinStream& operator>>(double& value);
    CIBinStream& operator>>(std::string& value);

protected:
    CIBinStream() = default;

private:
    void take(void* target, int size);
};

class ORVA_UTILS_API COBinStream {
public:
    virtual ~COBinStream();
    // Takes length bytes from source; the number taken.
    virtual int write(int length, const void* source) = 0;

    COBinStream& operator<<(bool value);
    COBinStream& operator<<(char value);
    COBinStream& operator<<(unsigned char value);
    COBinStream& operator<<(short value);
    COBinStream& operator<<(unsigned short value);
    COBinStream& operator<<(int value);
    COBinStream& operator<<(unsigned int value);
    COBinStream& operator<<(long value);
    COBinStream& operator<<(unsigned long value);
    COBinStream& operator<<(float value);
    COBinStream& operator<<(double value);
    // The byte count (0 for a null text), then the bytes.
    COBinStream& operator<<(const char* text);

protected:
    COBinStream() = default;
};

// Reads a caller's buffer, which it does not own.
class ORVA_UTILS_API CIBinStreamImp : public CIBinStream {
public:
    CIBinStreamImp(const char* data, unsigned length);
    void reset(const char* data, unsigned length);
    int read(int length, void* target) override;

protected:
    const char* m_data;
    uint32_t m_length;
    uint32_t m_pos = 0;
};

// Writes into a growing buffer of its own.
class ORVA_UTILS_API COBinStreamImp : public COBinStream {
public:
    COBinStreamImp();
    void reset();
    unsigned pos() const { return m_pos; }
    // The first byte (null before the first write).
    const void* data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    int write(int length, const void* source) override;

protected:
    std::vector<char> m_bytes;
    uint32_t m_pos = 0;
};
