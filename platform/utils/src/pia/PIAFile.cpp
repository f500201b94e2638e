// The container envelope: the zlib engine, the reader and the writer of PIA files.
#include "PIAFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OdString.h"
#include "PIALegacy.h"
#include "win/file.h"
#include "win/text.h"

namespace {

constexpr size_t kBlock = 4096;
constexpr char kFirstLine[] = "PIAFILEVERSION_2.0,STBVER1,compress";
constexpr char kCodec[] = "pmzlibcodec";

// A new, empty temporary file of the given folder (the temporary folder when none), or an empty name.
std::u16string temporaryName(const std::u16string& folder)
{
    char16_t dir[MAX_PATH] = {};
    if (folder.empty()) {
        DWORD n = GetTempPathW(MAX_PATH, dir);
        if (n == 0 || n >= MAX_PATH) return {};
    } else {
        if (folder.size() >= MAX_PATH) return {};
        std::memcpy(dir, folder.data(), folder.size() * sizeof(char16_t));
    }
    char16_t name[MAX_PATH] = {};
    if (GetTempFileNameW(dir, u"pia", 0, name) == 0) return {};
    return name;
}

long fileLength(FILE* f)
{
    if (!f || std::fseek(f, 0, SEEK_END) != 0) return -1;
    long n = std::ftell(f);
    std::rewind(f);
    return n;
}

// The temporary files are written and read whole: a larger stream buffer saves most system calls.
void largeBuffer(FILE* f)
{
    if (f) std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
}

void closeFile(FILE*& f)
{
    if (f) std::fclose(f);
    f = nullptr;
}

}  // namespace

// ---- ZlibEngine ----------------------------------------------------------------------------------------

ZlibEngine::ZlibEngine() : z_stream{} {}

ZlibEngine::~ZlibEngine() { closeFiles(); }

void ZlibEngine::closeFiles()
{
    closeFile(m_in);
    closeFile(m_out);
}

int ZlibEngine::doInflateInit()
{
    m_inLength = static_cast<int32_t>(fileLength(m_in));
    return inflateInit_(this, "1.2.3", static_cast<int>(sizeof(z_stream)));
}

int ZlibEngine::doDeflateInit(int level)
{
    if (!m_in) return -2;
    m_inLength = static_cast<int32_t>(fileLength(m_in));
    return deflateInit_(this, level, "1.2.3", static_cast<int>(sizeof(z_stream)));
}

void ZlibEngine::onProgress(unsigned) {}
void ZlibEngine::onMessage(const char16_t*) {}

unsigned ZlibEngine::percent() const
{
    if (m_inLength <= 0) return 100;
    if (m_inLength > 10000000) return static_cast<unsigned>(total_in / static_cast<uLong>(m_inLength / 100));
    return static_cast<unsigned>(total_in * 100 / static_cast<uLong>(m_inLength));
}

int ZlibEngine::inflateFile(const char16_t* source, const char16_t* target) { return run(source, target, false); }
int ZlibEngine::deflateFile(const char16_t* source, const char16_t* target) { return run(source, target, true); }

int ZlibEngine::run(const char16_t* source, const char16_t* target, bool compress)
{
    static_cast<z_stream&>(*this) = z_stream{};
    next_out = m_outBuffer;
    avail_out = kBlock;
    m_status = 0;
    m_abort = false;
    closeFiles();
    if (!source || !target) return -2;
    // A missing source would otherwise inflate nothing and answer zlib's buffer error; the target is
    // then left alone.
    m_in = win::openFile(source, u"rb");
    if (!m_in) return -2;
    m_out = win::openFile(target, u"wb");
    if (!m_out) {
        closeFiles();
        return -2;
    }
    largeBuffer(m_in);
    largeBuffer(m_out);
    if (int r = compress ? doDeflateInit(6) : doInflateInit(); r != 0) {
        closeFiles();
        return r;
    }
    auto step = [&](int flush) { return compress ? deflate(this, flush) : inflate(this, flush); };
    // Writes what the last call produced; false on a short write.
    auto drain = [&]() {
        size_t have = kBlock - avail_out;
        bool ok = std::fwrite(m_outBuffer, 1, have, m_out) == have;
        next_out = m_outBuffer;
        avail_out = kBlock;
        return ok;
    };
    while (!m_abort) {
        if (avail_in == 0) {
            size_t n = m_in ? std::fread(m_inBuffer, 1, kBlock, m_in) : 0;
            if (n == 0) break;
            next_in = m_inBuffer;
            avail_in = static_cast<uInt>(n);
        }
        m_status = step(Z_NO_FLUSH);
        if (avail_out != kBlock && !drain()) {
            m_status = -1;
            break;
        }
        if (m_status != Z_OK) break;
        onProgress(percent());
    }
    // An error of the main loop stands; the finish calls would only replace it with a later one.
    while (!m_abort && m_status >= 0) {
        m_status = step(Z_FINISH);
        if (avail_out == kBlock) break;
        if (!drain()) {
            m_status = -1;
            break;
        }
        if (m_status != Z_OK) break;
    }
    onProgress(percent());
    compress ? deflateEnd(this) : inflateEnd(this);
    if (m_abort) {
        onMessage(u"User Abort");
    } else if (m_status == Z_OK || m_status == Z_STREAM_END) {
        onMessage(u"Success");
        m_status = 0;
    } else {
        onMessage(u"Zlib Error");
    }
    if (m_out && std::fclose(m_out) != 0 && m_status == 0 && !m_abort) m_status = -1;
    m_out = nullptr;
    closeFile(m_in);
    return m_abort ? -7 : m_status;
}

// ---- CPIAFileIn ----------------------------------------------------------------------------------------

CPIAFileIn::CPIAFileIn() { m_line[0] = 0; }

CPIAFileIn::~CPIAFileIn() { clear(); }

void CPIAFileIn::clear()
{
    closeFiles();
    m_text.clear();
    m_text.shrink_to_fit();
}

// The body after the head, inflated into m_text: never more than the head declares.
int CPIAFileIn::inflateText(FILE* in, uint32_t declared)
{
    static_cast<z_stream&>(*this) = z_stream{};
    int status = inflateInit_(this, "1.2.3", static_cast<int>(sizeof(z_stream)));
    if (status != Z_OK) return status;
    for (;;) {
        if (avail_in == 0) {
            const size_t n = std::fread(m_inBuffer, 1, kBlock, in);
            if (n == 0) break;
            next_in = m_inBuffer;
            avail_in = static_cast<uInt>(n);
        }
        next_out = m_outBuffer;
        avail_out = kBlock;
        status = inflate(this, Z_NO_FLUSH);
        const size_t have = kBlock - avail_out;
        if (have > declared - std::min<size_t>(declared, m_text.size())) {
            status = Z_DATA_ERROR;  // more text than the head declares: damaged, or a bomb
            break;
        }
        m_text.append(reinterpret_cast<const char*>(m_outBuffer), have);
        if (status != Z_OK) break;
    }
    inflateEnd(this);
    // Input that ends before the stream does is zlib's buffer error, as it always was.
    if (status == Z_OK) status = Z_BUF_ERROR;
    return status == Z_STREAM_END ? 0 : status;
}

int CPIAFileIn::startRead(const char16_t* fileName)
{
    clear();
    if (!fileName) return -2;
    FILE* in = win::openFile(fileName, u"rb");
    if (!in) return -2;
    PIAFileHead head{};
    const bool whole = std::fread(&head, 1, sizeof head, in) == sizeof head;
    int r = !whole ? Z_BUF_ERROR : head.textLength > kMaxTextLength ? Z_DATA_ERROR : inflateText(in, head.textLength);
    std::fclose(in);
    std::u16string name(fileName);
    if (r == 0 && name.size() >= 4 && win::compareNoCase(std::u16string_view(name).substr(name.size() - 4), u".ctb") == 0)
        r = renameLegacyColours();
    // The text is read from memory: nothing of it goes to disk. An empty one has no lines to read.
    if (r == 0 && !m_text.empty() && !(m_out = fmemopen(m_text.data(), m_text.size(), "rb"))) r = -2;
    if (r != 0) clear();
    return r;
}

// Old plot-style tables call their colours "Colore_": such a text is rewritten with "Color_" in place,
// token by token, keeping every line and blank as it stands.
int CPIAFileIn::renameLegacyColours()
{
    if (m_text.empty()) return 0;
    FILE* text = fmemopen(m_text.data(), m_text.size(), "rb");
    if (!text) return -2;
    if (!pia::containsLegacyColour(text)) {
        std::fclose(text);
        return 0;
    }
    char* renamed = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&renamed, &length);
    if (!out) {
        std::fclose(text);
        return -2;
    }
    std::rewind(text);
    bool ok = pia::renameLegacyColours(text, out);
    std::fclose(text);
    if (std::fclose(out) != 0) ok = false;
    if (ok) m_text.assign(renamed, length);
    std::free(renamed);
    return ok ? 0 : -2;
}

const char16_t* CPIAFileIn::readString()
{
    if (!m_out) return nullptr;
    // One line of at most 511 bytes, read as a text-mode stream does: a CR before a LF is dropped.
    char bytes[512];
    size_t n = 0;
    int c = 0;
    while (n < 511) {
        c = getc_unlocked(m_out);
        if (c == EOF) break;
        if (c == '\r') {
            int next = getc_unlocked(m_out);
            if (next == '\n') c = '\n';
            else if (next != EOF) ungetc(next, m_out);
        }
        bytes[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return nullptr;
    bytes[n] = 0;
    size_t len = 0;
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80 && bytes[i] != 0;
    if (ascii) {
        for (; len < n; ++len) m_line[len] = static_cast<char16_t>(bytes[len]);
    } else {
        OdString wide(bytes, CP_ANSI_CURRENT);
        len = std::min<size_t>(static_cast<size_t>(wide.getLength()), 511);
        std::memcpy(m_line, wide.c_str(), len * sizeof(char16_t));
    }
    m_line[len] = 0;
    if (len > 0 && m_line[len - 1] == u'\n') m_line[len - 1] = 0;
    return m_line;
}

// ---- CPIAFileOut ---------------------------------------------------------------------------------------

CPIAFileOut::CPIAFileOut() = default;

CPIAFileOut::~CPIAFileOut() { clear(); }

void CPIAFileOut::clear()
{
    m_error = 0;
    closeFiles();
    if (!m_tempName.empty()) DeleteFileW(m_tempName.c_str());
    m_tempName.clear();
    m_textLength = 0;
    m_bodyLength = 0;
}

int CPIAFileOut::startWrite()
{
    clear();
    m_tempName = temporaryName({});
    if (m_tempName.empty()) return m_error = -2;
    m_out = win::openFile(m_tempName, u"wb");
    if (!m_out) {
        clear();
        m_error = -2;
    }
    largeBuffer(m_out);
    return m_error;
}

int CPIAFileOut::writeString(const char16_t* text, bool newLine)
{
    if (m_error) return m_error;
    if (!text) return 0;
    if (!m_out) return m_error = -2;
    // ASCII is the same in every ANSI code page: a line of it goes out as it is, with its line feed.
    char line[1024];
    size_t n = 0;
    while (n < sizeof line - 1 && text[n] && text[n] < 0x80) line[n] = static_cast<char>(text[n]), ++n;
    bool ok;
    if (!text[n]) {
        if (newLine) line[n++] = '\n';
        ok = fwrite_unlocked(line, 1, n, m_out) == n;
    } else {
        OdAnsiString bytes{OdString(text)};
        n = static_cast<size_t>(bytes.getLength());
        ok = std::fwrite(bytes.c_str(), 1, n, m_out) == n && (!newLine || std::fputc('\n', m_out) != EOF);
    }
    if (!ok) m_error = -2;
    return m_error;
}

PIAFileHead CPIAFileOut::header(const unsigned char* body, size_t length) const
{
    PIAFileHead head{};
    std::memcpy(head.firstLine, kFirstLine, sizeof head.firstLine);
    head.lineEnd[0] = '\r';
    head.lineEnd[1] = '\n';
    std::memcpy(head.codec, kCodec, sizeof head.codec);
    head.textLength = m_textLength;
    head.bodyLength = m_bodyLength;
    uLong sum = adler32(0, reinterpret_cast<const Bytef*>(&m_textLength), 8);
    head.checksum = static_cast<uint32_t>(adler32(sum, body, static_cast<uInt>(length)));
    return head;
}

int CPIAFileOut::endWrite(const char16_t* fileName)
{
    if (!fileName) return m_error = -2;
    if (m_error) return m_error;
    if (!m_out) return m_error = -2;
    if (std::fclose(m_out) != 0) {
        m_out = nullptr;
        return m_error = -2;
    }
    m_out = nullptr;
    m_in = win::openFile(m_tempName, u"rb");
    long textLength = fileLength(m_in);
    closeFile(m_in);
    if (textLength < 0) return m_error = -2;
    m_textLength = static_cast<uint32_t>(textLength);

    std::u16string compressed = temporaryName({});
    if (compressed.empty()) return m_error = -2;
    m_error = deflateFile(m_tempName.c_str(), compressed.c_str());
    DeleteFileW(m_tempName.c_str());
    m_tempName = compressed;
    if (m_error) return m_error;

    m_in = win::openFile(m_tempName, u"rb");
    long bodyLength = fileLength(m_in);
    if (bodyLength < 0) return m_error = -2;
    m_bodyLength = static_cast<uint32_t>(bodyLength);
    std::vector<unsigned char> body(static_cast<size_t>(bodyLength));
    if (std::fread(body.data(), 1, body.size(), m_in) != body.size()) return m_error = -2;

    // The container replaces the destination only once it is whole, so a failure leaves the user's old
    // file as it was.
    closeFile(m_in);
    const PIAFileHead head = header(body.data(), body.size());
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
    bytes.append(reinterpret_cast<const char*>(body.data()), body.size());
    if (!win::replaceFileAtomically(fileName, bytes)) return m_error = -2;
    clear();
    return 0;
}
