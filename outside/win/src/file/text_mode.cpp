// Text-mode streams: the newline translation of the Windows run time over a stream of openFile.
#include <cerrno>
#include <cstdio>
#include <memory>

#include "win/file.h"

namespace {

// Wraps a raw stream in a second one whose callbacks turn CR LF into LF on reading and LF into CR
// LF on writing. The small cookie object carries the raw stream to the callbacks. Closing the text
// stream closes the raw one and frees the cookie.
struct TextStream {
    FILE* raw = nullptr;
};

ssize_t readTranslated(void* cookie, char* buffer, size_t size)
{
    FILE* raw = static_cast<TextStream*>(cookie)->raw;
    size_t n = 0;
    while (n < size) {
        int c = getc_unlocked(raw);
        if (c == EOF) break;
        // A CR is dropped only before an LF. Any other next byte is pushed back, so "\r\r\n" reads
        // as "\r\n".
        if (c == '\r') {
            int next = getc_unlocked(raw);
            if (next == '\n') c = '\n';
            else if (next != EOF) ungetc(next, raw);
        }
        buffer[n++] = static_cast<char>(c);
    }
    if (n == 0 && std::ferror(raw)) return -1;
    return static_cast<ssize_t>(n);
}

ssize_t writeTranslated(void* cookie, const char* buffer, size_t size)
{
    FILE* raw = static_cast<TextStream*>(cookie)->raw;
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] == '\n' && putc_unlocked('\r', raw) == EOF) return i ? static_cast<ssize_t>(i) : -1;
        if (putc_unlocked(buffer[i], raw) == EOF) return i ? static_cast<ssize_t>(i) : -1;
    }
    // Counts the caller's bytes, not the added CRs: "a\n" puts three bytes and returns 2.
    return static_cast<ssize_t>(size);
}

// Positions are those of the file's bytes, as the Windows run time reports them in text mode.
int seekText(void* cookie, off64_t* offset, int whence)
{
    FILE* raw = static_cast<TextStream*>(cookie)->raw;
    if (fseeko64(raw, *offset, whence) != 0) return -1;
    *offset = ftello64(raw);
    return *offset < 0 ? -1 : 0;
}

int closeText(void* cookie)
{
    // Owning the cookie here frees it even when fclose fails.
    std::unique_ptr<TextStream> stream(static_cast<TextStream*>(cookie));
    return std::fclose(stream->raw) == 0 ? 0 : -1;
}

}  // namespace

namespace win {

FILE* openTextFile(std::u16string_view path, std::u16string_view mode)
{
    char base = 0;
    for (char16_t c : mode) {
        // A second base letter falls to the else branch: "rt" gives 'r', but "rw" and "r+" give
        // '?' and are refused.
        if ((c == u'r' || c == u'w' || c == u'a') && !base) base = static_cast<char>(c);
        else if (c != u't' && c != u' ') base = '?';
    }
    if (base != 'r' && base != 'w' && base != 'a') {
        errno = EINVAL;
        return nullptr;
    }
    const char16_t binary[] = {static_cast<char16_t>(base), u'b', 0};
    FILE* raw = openFile(path, binary);
    if (!raw) return nullptr;
    auto stream = std::make_unique<TextStream>();
    stream->raw = raw;
    cookie_io_functions_t io{base == 'r' ? readTranslated : nullptr, base == 'r' ? nullptr : writeTranslated, seekText, closeText};
    FILE* text = fopencookie(stream.get(), base == 'r' ? "r" : base == 'w' ? "w" : "a", io);
    if (!text) {
        std::fclose(raw);
        return nullptr;
    }
    // From here the cookie belongs to the text stream, and closeText frees it.
    stream.release();
    return text;
}

}  // namespace win
