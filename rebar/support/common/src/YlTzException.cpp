/*
 * Turns a text number and optional source details into the wording of an error box. messageText
 * and captionText hand zeroed buffers to fetchText, which leaves them alone when the library or
 * its export is absent; an empty result then selects a fixed English text. report builds both
 * strings first and shows them in a modal box.
 */
#include "YlTzException.h"

#include "ProcAddress.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {
using TzODBCStringWFn = int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t);

// The text database is only used when some module has loaded it already; it is never loaded here.
void fetchText(int32_t group, int32_t id, char16_t* buffer, int32_t capacity)
{
    // GetModuleHandleW adds no reference, so there is nothing to free afterwards.
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    if (!odbc) return;
    auto fn = GetProcAs<TzODBCStringWFn>(odbc, "tzODBCStringW");
    if (fn) fn(group, id, buffer, capacity, 0, nullptr, 0);
}
}  // namespace

YlTzException::YlTzException(const char16_t* sourceFile, int line, const char16_t* extraText1,
                             const char16_t* extraText2, int textId)
    : m_textId(textId == 0 ? 1001 : textId), m_sourceFile(sourceFile), m_line{},
      m_extraText1(extraText1), m_extraText2(extraText2)
{
    // "-2147483648" would not fit the 10-character field: cut instead of writing past it.
    std::u16string digits = win::intToText(line, 10);
    // -2147483648 is kept as "-21474836"; copy writes no terminator, so it is added below.
    size_t n = digits.size() < 9 ? digits.size() : 9;
    digits.copy(m_line, n);
    m_line[n] = u'\0';
}

YlTzException::~YlTzException() = default;
YlRcException::~YlRcException() = default;

std::u16string YlTzException::messageText() const
{
    char16_t message[100] = {};
    fetchText(12, m_textId, message, 100);
    // Ends the text inside the buffer whatever the export wrote.
    message[99] = u'\0';
    std::u16string text = message[0] ? std::u16string(message) : std::u16string(u"Unknown exception");
    // The details appear only when all three texts are present; one null also drops the line
    // number.
    if (m_sourceFile && m_extraText1 && m_extraText2) {
        text += u"\n\n";
        text += m_sourceFile;
        text += u"\nLine: ";
        text += m_line;
        text += u"\n";
        text += m_extraText1;
        text += u"\n";
        text += m_extraText2;
    }
    return text;
}

std::u16string YlTzException::captionText() const
{
    char16_t caption[100] = {};
    fetchText(12, 1000, caption, 100);
    caption[99] = u'\0';
    return caption[0] ? std::u16string(caption) : std::u16string(u"MOBREL Exception");
}

void YlTzException::report() const
{
    std::u16string text = messageText();
    std::u16string caption = captionText();
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}
