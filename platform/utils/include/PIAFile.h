// The PIA container of plot files: a fixed 60-byte head and a zlib stream of the container text.
//
// ZlibEngine compresses or decompresses one file into another in 4096-byte blocks; CPIAFileIn
// decompresses a container into memory, never more than the text length its head declares (at most
// kMaxTextLength), and hands out its lines; CPIAFileOut collects lines
// in a temporary text file and writes the container. Results: 0 success, -2 a file or temporary name
// cannot be made, opened, read or written, -7 aborted, -1 a short write, any other value zlib's result.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "OrvaUtilsApi.h"

// The head of a container file, little-endian.
struct PIAFileHead {
    char firstLine[35];   // "PIAFILEVERSION_2.0,STBVER1,compress"
    char lineEnd[2];      // CR LF
    char codec[11];       // "pmzlibcodec"
    uint32_t checksum;    // Adler-32 from 0 over textLength, bodyLength and the body
    uint32_t textLength;  // bytes of the text
    uint32_t bodyLength;  // bytes of the compressed body
};
static_assert(sizeof(PIAFileHead) == 60);
static_assert(offsetof(PIAFileHead, checksum) == 48);
static_assert(offsetof(PIAFileHead, textLength) == 52);
static_assert(offsetof(PIAFileHead, bodyLength) == 56);

// A zlib stream with the two files of one run; the zlib calls take the engine itself as their stream.
class ORVA_UTILS_API ZlibEngine : public z_stream {
public:
    ZlibEngine();

    // Compress (level 6) or decompress the source file into the target file (Windows-form names).
    int inflateFile(const char16_t* source, const char16_t* target);
    int deflateFile(const char16_t* source, const char16_t* target);

    virtual int doInflateInit();
    virtual int doDeflateInit(int level);
    virtual void onProgress(unsigned percent);
    virtual void onMessage(const char16_t* text);

protected:
    ~ZlibEngine();
    void closeFiles();

    bool m_abort = false;   // set by a progress hook to stop the run
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
    int32_t m_inLength = 0;  // bytes the run is to consume, for progress
    int32_t m_status = 0;    // the last zlib result, or -1 after a short write
    unsigned char m_inBuffer[4096];
    unsigned char m_outBuffer[4096];

private:
    int run(const char16_t* source, const char16_t* target, bool compress);
    unsigned percent() const;
};

class ORVA_UTILS_API CPIAFileIn : public ZlibEngine {
public:
    CPIAFileIn();
    virtual ~CPIAFileIn();
    CPIAFileIn(const CPIAFileIn&) = delete;
    CPIAFileIn& operator=(const CPIAFileIn&) = delete;

    // The most text a container may declare: plot configurations and style tables are far smaller, so a
    // larger claim is a damaged or hostile file, refused as Z_DATA_ERROR before anything is inflated.
    static constexpr uint32_t kMaxTextLength = 64u << 20;

    // Reads the container's text; a text longer than its head declares is refused as Z_DATA_ERROR.
    int startRead(const char16_t* fileName);
    // The next line without its line end (valid until the next call), or null at the end.
    const char16_t* readString();
    void clear();

protected:
    char16_t m_line[512];
    std::string m_text;  // the inflated text m_out reads

private:
    int inflateText(FILE* in, uint32_t declared);
    int renameLegacyColours();
};

class ORVA_UTILS_API CPIAFileOut : public ZlibEngine {
public:
    CPIAFileOut();
    ~CPIAFileOut();
    CPIAFileOut(const CPIAFileOut&) = delete;
    CPIAFileOut& operator=(const CPIAFileOut&) = delete;

    int startWrite();
    int writeString(const char16_t* text, bool newLine);
    int endWrite(const char16_t* fileName);
    void clear();

protected:
    PIAFileHead header(const unsigned char* body, size_t length) const;

    std::u16string m_tempName;
    int32_t m_error = 0;        // sticky: once set, further writes do nothing
    uint32_t m_textLength = 0;  // these two are one 8-byte block of the checksum
    uint32_t m_bodyLength = 0;
};
