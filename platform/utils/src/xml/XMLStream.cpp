/*
 * Splits the characters an encoding delivers into XML tokens, and writes escaped text back through
 * the same encoder. nextToken is the way in, and m_inTag steers it: markup sets the flag when a
 * start tag opens, and attribute clears it at '>' or '/', so the calls in between yield
 * attributes. Text, names and values are all collected by readUpTo, which also expands entities.
 * With no encoder set, reading looks like the end of the file and put fails.
 */
#include "XMLStream.h"

#include "XMLChars.h"

namespace {
// Code points above the 16-bit range go into a string as surrogate pairs.
void append(std::u16string& s, int c)
{
    if (c < 0x10000) {
        s.push_back(static_cast<char16_t>(c));
    } else if (c <= 0x10FFFF) {
        // U+1F600 becomes 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
        c -= 0x10000;
        s.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        s.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        s.push_back(u'\xFFFD');
    }
}
}  // namespace

XMLStream::~XMLStream() { delete m_encoder; }

void XMLStream::setEncoder(Encoding* encoder)
{
    // Setting the encoder already in use must not free it.
    if (encoder != m_encoder) delete m_encoder;
    m_encoder = encoder;
}

// Messages are strung together without a separator, and the code stays 1 from then on.
void XMLStream::error(const OrvaXMLString& message)
{
    m_errorText += message;
    m_errorCode = 1;
}

int XMLStream::get() { return m_encoder ? m_encoder->readChar() : -1; }

void XMLStream::unget(int c)
{
    // The end mark -1 is ignored, so callers can put back whatever get returned without testing it
    // first.
    if (c >= 0 && m_encoder) m_encoder->ungetChar(c);
}

void XMLStream::skipSpace()
{
    int c = get();
    while (isXmlSpace(c)) c = get();
    unget(c);
}

bool XMLStream::readUpTo(const char16_t* stops, std::u16string& out)
{
    auto isStop = [stops](int c) {
        if (c == '<') return true;
        for (const char16_t* s = stops; *s; ++s)
            if (c == *s) return true;
        return false;
    };
    for (int c = get(); c >= 0; c = get()) {
        if (isStop(c)) {
            unget(c);
            return true;
        }
        if (c != '&') {
            append(out, c);
            continue;
        }
        // A stop character or the end of input inside a reference is an error, so a bare '&' in "a
        // & b<" fails at the '<'. The replacement goes straight to the output and isn't scanned
        // again; a '<' in it ends nothing.
        std::u16string name;
        for (c = get(); c != ';'; c = get()) {
            if (c < 0) return false;
            if (isStop(c)) {
                unget(c);
                return false;
            }
            append(name, c);
        }
        // An entity the table lacks is dropped.
        if (m_entities) {
            auto it = m_entities->find(OrvaXMLString(name));
            if (it != m_entities->end()) out += it->second.str();
        }
    }
    // Running out of input counts as success, which lets a document end in text. Callers that need
    // a closing character test for it with their own get.
    return true;
}

XMLStream::Token XMLStream::nextToken(OrvaXMLString& text)
{
    text = OrvaXMLString(u"");
    std::u16string s;
    if (m_inTag) return attribute(text);
    int c = get();
    if (c < 0) return kEndOfFile;
    // The character was only looked at; markup and readUpTo both expect to start on it.
    unget(c);
    if (c == '<') return markup(text);
    bool ok = readUpTo(u"", s);
    text = OrvaXMLString(s);
    return ok ? kText : kLexicalError;
}

XMLStream::Token XMLStream::markup(OrvaXMLString& text)
{
    std::u16string s;
    skipSpace();
    get();  // '<'
    int c = get();
    if (c == '!') {
        int d1 = get();
        // -2 says that no second character was read, which keeps -1 for the end of input alone.
        int d2 = d1 == '-' ? get() : -2;
        if (d1 == '-' && d2 == '-') {
            // Counts the unbroken run of dashes before the current character, so "--->" closes a
            // comment as "-->" does, while a single dash before '>' doesn't.
            int dashes = 0;
            for (int x = get(); x >= 0; x = get()) {
                if (x == '>' && dashes >= 2) return kSkipped;
                dashes = x == '-' ? dashes + 1 : 0;
            }
            return kLexicalError;
        }
        // Not a comment: a start tag whose name begins with '!' (the characters tested are gone).
        if (d1 < 0 || d2 == -1) return kLexicalError;
        s.push_back(u'!');
        m_inTag = true;
        if (!readUpTo(u" \t\n/>", s)) return kLexicalError;
        text = OrvaXMLString(s);
        return kStartTag;
    }
    if (c == '/') {
        if (!readUpTo(u">", s) || get() != '>') return kLexicalError;
        text = OrvaXMLString(s);
        return kEndTag;
    }
    if (c == '?') {
        for (int x = get();; x = get()) {
            if (x == '>') return kSkipped;
            if (x < 0 || x == '<') return kLexicalError;
        }
    }
    if (c < 0) return kLexicalError;
    unget(c);
    // From here the following calls of nextToken go to attribute, until the tag closes.
    m_inTag = true;
    if (!readUpTo(u" \t\n/>", s)) return kLexicalError;
    text = OrvaXMLString(s);
    return kStartTag;
}

XMLStream::Token XMLStream::attribute(OrvaXMLString& text)
{
    skipSpace();
    int c = get();
    // Input that ends inside a tag is reported as the end of the file, not as a lexical error.
    if (c < 0) return kEndOfFile;
    if (c == '/') {
        m_inTag = false;
        return get() == '>' ? kEmptyEnd : kLexicalError;
    }
    if (c == '>') {
        m_inTag = false;
        return kTagEnd;
    }
    unget(c);
    skipSpace();
    std::u16string name, value;
    if (!readUpTo(u"=>'\"", name)) return kLexicalError;
    skipSpace();
    if (get() != '=') return kLexicalError;
    skipSpace();
    int quote = get();
    if (quote != '\'' && quote != '"') return kLexicalError;
    // Only the opening kind of quote ends the value, so "it's" in double quotes is kept whole. An
    // unescaped '<' also stops readUpTo, and then the quote test below fails.
    const char16_t stops[] = {static_cast<char16_t>(quote), 0};
    if (!readUpTo(stops, value) || get() != quote) return kLexicalError;
    text = OrvaXMLString(name);
    m_attrValue = OrvaXMLString(value);
    return kAttribute;
}

bool XMLStream::put(const std::u16string& text, int escape)
{
    if (!m_encoder) return false;
    auto putAll = [this](const char16_t* s) {
        for (; *s; ++s)
            if (m_encoder->putChar(*s) < 0) return false;
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        const char16_t* entity = nullptr;
        if (escape) {
            if (c == u'&') entity = u"&amp;";
            else if (c == u'<') entity = u"&lt;";
            else if (c == u'>') entity = u"&gt;";
            else if (escape == 2 && c == u'"') entity = u"&quot;";
            else if (escape == 2 && c == u'\'') entity = u"&apos;";
        }
        if (entity) {
            if (!putAll(entity)) return false;
            continue;
        }
        // Only the UTF-8 encoder gets the joined code point: 0xD83D with 0xDE00 gives 0x1F600.
        // Other encoders receive the two halves one after the other, and an unpaired half goes out
        // unchanged.
        int code = c;
        // A surrogate pair is one character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000 &&
            dynamic_cast<EncUTF8*>(m_encoder))
            code = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (m_encoder->putChar(code) < 0) return false;
    }
    return true;
}
