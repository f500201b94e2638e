// The system's error texts and the Unicode text test.
#include <cstring>

#include "win/systext.h"
#include "win/text.h"

namespace {

// The texts of the error numbers the system's own code reports.
const char16_t* systemText(DWORD id)
{
    // An id that is not listed gives null, which FormatMessageW reports as a message not found.
    switch (id) {
    case 0: return u"The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return u"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return u"The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return u"Access is denied.";
    case ERROR_INVALID_HANDLE: return u"The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return u"Not enough memory resources are available to process this command.";
    case ERROR_BAD_FORMAT: return u"An attempt was made to load a program with an incorrect format.";
    case ERROR_INVALID_DATA: return u"The data is invalid.";
    case ERROR_INVALID_PARAMETER: return u"The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER: return u"The data area passed to a system call is too small.";
    case ERROR_BAD_EXE_FORMAT: return u"The program is not a valid application.";
    default: return nullptr;
    }
}

}  // namespace

// Writes the text with a line break and terminator, and returns the units written without the
// terminator. On failure it returns 0, sets the last error and leaves the buffer untouched.
extern "C" DWORD FormatMessageW(DWORD flags, const void*, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*)
{
    const char16_t* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? systemText(messageId) : nullptr;
    if (!text) {
        SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
        return 0;
    }
    const std::u16string line = std::u16string(text) + u"\r\n";
    // `size` counts UTF-16 units and must leave room for the terminator. "Access is denied." has
    // 17 units, 19 with the line break, so a size of 19 fails and 20 is enough.
    if (!buffer || size <= line.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, line.c_str(), (line.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(line.size());
}

extern "C" BOOL IsTextUnicode(const void* buffer, int size, int* tests)
{
    // `tests` goes both ways: on entry the tests wanted, on return those that passed. Null asks
    // for all of them.
    const int asked = tests ? *tests : ~0;
    int passed = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (bytes && size >= 2) {
        if ((asked & IS_TEXT_UNICODE_SIGNATURE) && bytes[0] == 0xFF && bytes[1] == 0xFE)
            passed |= IS_TEXT_UNICODE_SIGNATURE;
        if ((asked & IS_TEXT_UNICODE_REVERSE_SIGNATURE) && bytes[0] == 0xFE && bytes[1] == 0xFF)
            passed |= IS_TEXT_UNICODE_REVERSE_SIGNATURE;
        // Pairs bytes as low, then high, which needs an even size.
        if ((asked & IS_TEXT_UNICODE_STATISTICS) && size % 2 == 0) {
            int narrow = 0;
            bool zero = false;
            const int chars = size / 2;
            for (int i = 0; i < chars; ++i) {
                const unsigned low = bytes[2 * i];
                const unsigned high = bytes[2 * i + 1];
                if (low == 0 && high == 0) zero = true;
                if (high == 0) ++narrow;
            }
            // More than half of the units must have a zero high byte, and none may be U+0000. The
            // bytes 48 00 69 00 give 2 of 2 and pass; exactly half does not.
            if (!zero && narrow * 2 > chars) passed |= IS_TEXT_UNICODE_STATISTICS;
        }
    }
    if (tests) *tests = passed;
    // A reversed signature is reported through `tests` but makes the result false, even if the
    // statistics passed.
    return (passed & ~IS_TEXT_UNICODE_REVERSE_SIGNATURE) != 0 && !(passed & IS_TEXT_UNICODE_REVERSE_SIGNATURE);
}
