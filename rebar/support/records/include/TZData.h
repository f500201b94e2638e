// Settings records: the base class, the byte filers and the narrow/wide conversions of their text form.
//
// A record writes itself as a flat little-endian image (no tag, no length, no checksum): per class level
// Int32 1, Int32 layout version, then the fields in declaration order. Texts are Int32 n (bytes of the
// ANSI text with its zero byte; 0 for no text) and the n bytes. The image is stored in drawings and in the
// registry, so its layout must never change.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "win/types.h"

static_assert(std::endian::native == std::endian::little, "the record image is little-endian");

class TZFiler;

class TZData {
public:
    TZData() = default;
    TZData(const TZData&) = delete;
    TZData& operator=(const TZData&) = delete;
    virtual ~TZData();

    virtual bool save(TZFiler& filer) const = 0;
    virtual bool load(TZFiler& filer) = 0;
    virtual const char16_t* className() const = 0;
    // Null when count * 2 bytes cannot be had.
    virtual char16_t* allocText(size_t count);
    // Releases what allocText or TZFiler::readWideString gave; null is ignored.
    virtual void freeText(char16_t* text);

protected:
    // The setter of every text member: the copy is made before the old text goes, so a record may be
    // given its own text (or a part of it).
    void assignText(char16_t*& member, const char16_t* text);
    void releaseText(char16_t*& member);
    // Deep copy: source saves into a memory filer, target loads from it; a failed save leaves target.
    static void copyThroughFiler(TZData& target, const TZData& source);
};

class TZFiler {
public:
    TZFiler() = default;
    TZFiler(const TZFiler&) = delete;
    TZFiler& operator=(const TZFiler&) = delete;
    virtual ~TZFiler();

    // Both return false when not all len bytes were moved; the failure also sticks (failed()).
    virtual bool write(const void* source, uint32_t len) = 0;
    virtual bool read(void* dest, uint32_t len) = 0;

    // mode 0: to offset; 1: forward by offset; 2: back by offset. A position below 0 (or past Int32)
    // is refused and leaves the position.
    bool seek(int32_t mode, int32_t offset);
    int32_t tell() const { return m_position; }

    bool writeWideString(const char16_t* text);
    // A count of 0 leaves *dest unchanged. A negative count, or one the filer cannot supply, is refused
    // (false, *dest unchanged). On success *dest is a new text for TZData::freeText, or null when the
    // bytes cannot be converted.
    bool readWideString(char16_t** dest);

    bool writeValue(int32_t value) { return write(&value, sizeof value); }
    bool writeValue(uint32_t value) { return write(&value, sizeof value); }
    bool writeValue(double value) { return write(&value, sizeof value); }
    bool writeValue(uint8_t value) { return write(&value, sizeof value); }
    bool writeValue(bool value) { return writeValue(static_cast<uint8_t>(value ? 1 : 0)); }
    bool readValue(int32_t& value) { return read(&value, sizeof value); }
    bool readValue(uint32_t& value) { return read(&value, sizeof value); }
    bool readValue(double& value) { return read(&value, sizeof value); }
    bool readValue(uint8_t& value) { return read(&value, sizeof value); }
    // Any non-zero byte reads as true (a bool may only hold 0 or 1).
    bool readValue(bool& value);

    // Sticky report of a short read, a refused text or a failed write, so a caller that loaded a record
    // from an outside image can tell the image was bad.
    bool failed() const { return m_failed; }
    void clearError() { m_failed = false; }

protected:
    void setFailed() { m_failed = true; }

    int32_t m_position = 0;

private:
    bool m_failed = false;
};

class TZMemFiler : public TZFiler {
public:
    TZMemFiler() = default;
    ~TZMemFiler() override;

    // Grows the buffer as needed; a gap left by a forward seek is zero-filled. The size becomes the new
    // position (a write after a backward seek ends the data there).
    bool write(const void* source, uint32_t len) override;
    // Copies what lies below the size and zero-fills the rest of dest (false then). Without a buffer
    // nothing is copied and the position stays.
    bool read(void* dest, uint32_t len) override;

    // Starts over with n zero bytes for an outside image to be copied in (getBuffer). False when the
    // memory cannot be had; the filer is then empty.
    bool allocBuffer(uint32_t n);
    uint8_t* getBuffer() const { return m_buffer; }
    int32_t getSize() const { return m_size; }
    uint32_t getCapacity() const { return m_capacity; }

protected:
    bool grow(uint32_t needed);

private:
    int32_t m_growStep = 20;
    uint32_t m_capacity = 0;
    int32_t m_size = 0;
    uint8_t* m_buffer = nullptr;
};

// Code page 0 is the process's ANSI code page. Both first set dest to the empty text (when destSize > 0)
// and return null when a pointer is null or the conversion fails (dest too small included).
char16_t* NarrowToWide(char16_t* dest, const char* source, int32_t destChars, UINT codePage);
// No flags: best-fit characters, else the code page's default character.
char* WideToNarrow(char* dest, const char16_t* source, int32_t destBytes, UINT codePage);
