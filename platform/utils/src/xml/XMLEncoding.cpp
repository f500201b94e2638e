/*
 * Turns the bytes of a file into characters and back, in layers. An Encoding takes its input
 * either from a file or from another Encoding, and the layer at the file counts lines and columns.
 * Callers use readChar(), which calls the getChar() of the derived class; that in turn gets its
 * bytes through readByte(). The preprocessor is such a layer on top of a real encoding: it handles
 * lines that begin with '#' and lets through only the text of active parts.
 */
#include "XMLEncoding.h"

#include "XMLChars.h"

#include <cstring>

#include "win/text.h"

namespace {

// Code points are kept within int: what an over-long sequence adds beyond 31 bits is dropped.
constexpr uint64_t kCodePointMask = 0x7FFFFFFF;

// Sixteen levels fill the 32 bits; a shift for a deeper level would go out of range, hence the
// depth checks below.
constexpr int kLevels = 16;  // two bits each in the condition word

}  // namespace

// ---- Encoding ------------------------------------------------------------------------------------------

Encoding::~Encoding()
{
    // An attached Encoding is owned and deleted with this one; an attached file is not closed
    // here.
    if (m_mode == kEncoding) delete m_source;
}

bool Encoding::attachEncoding(Encoding* source)
{
    // Attaching the same source again must not delete it.
    if (m_mode == kEncoding && m_source != source) delete m_source;
    m_source = source;
    m_file = nullptr;
    m_mode = kEncoding;
    return true;
}

bool Encoding::attachFile(FILE* file)
{
    if (m_mode == kEncoding) delete m_source;
    m_source = nullptr;
    m_file = file;
    m_mode = kFile;
    return true;
}

void Encoding::getPosition(int* line, int* column)
{
    // The question goes down the chain to the layer that reads the file, since an upper layer
    // keeps no count of its own.
    if (m_mode == kEncoding && m_source) return m_source->getPosition(line, column);
    if (line) *line = m_line;
    if (column) *column = m_column;
}

// Gives one character back to the next readChar(). There is a single place for it, so a second
// call before that read replaces the first.
void Encoding::ungetChar(int ch)
{
    m_putBack = ch;
    m_hasPutBack = true;
    if (m_mode == kEncoding || ch < 0) return;
    if (ch == '\n') {
        --m_line;
        m_column = 0;
    } else {
        --m_column;
    }
}

// The derived getChar() functions look here first. This place is apart from the one of
// ungetChar(), so both can be filled at once, and it leaves the position alone.
void Encoding::pushBack(int ch)
{
    m_pushBack = ch;
    m_hasPushBack = true;
}

bool Encoding::takePushBack(int& ch)
{
    if (!m_hasPushBack) return false;
    m_hasPushBack = false;
    ch = m_pushBack;
    return true;
}

int Encoding::readChar()
{
    if (m_hasPutBack) {
        m_hasPutBack = false;
        return m_putBack;
    }
    int c = getChar();
    if (m_mode != kEncoding && c >= 0) {
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
    }
    return c;
}

int Encoding::readByte()
{
    if (m_mode == kFile && m_file) return std::fgetc(m_file);
    // With a source below, a "byte" is a whole character that the source has already decoded.
    if (m_mode == kEncoding && m_source) return m_source->readChar();
    return -1;
}

int Encoding::writeByte(int byte)
{
    if (m_mode == kFile && m_file) return std::fputc(byte, m_file) == EOF ? -1 : byte;
    if (m_mode == kEncoding && m_source) return m_source->putChar(byte);
    return -1;
}

// The caller owns the new object. A name that is not known, or an empty one, gives UTF-8, so the
// result is never null.
Encoding* Encoding::byName(const std::u16string& name)
{
    for (const char16_t* two : {u"UCS-2", u"Unicode", u"UTF-16", u"UTF-16LE", u"UTF-16BE"})
        if (win::compareNoCase(name, two) == 0) return new EncUCS2;
    if (win::compareNoCase(name, u"ASCII") == 0) return new EncASCII;
    return new EncUTF8;
}

Encoding* Encoding::detect(FILE* file)
{
    // "<?xm" is UTF-8, as is a file of any other beginning; "<?" in two-byte characters is the form this
    // library writes with a two-byte encoding, so that it reads back what it wrote.
    long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_SET) != 0) return new EncUTF8;
    char head[4] = {};
    size_t n = std::fread(head, 1, 4, file);
    // The encoder will read from where the file stands, so the old position is restored. This also
    // clears the end-of-file mark left by a file shorter than four bytes.
    std::fseek(file, at, SEEK_SET);
    if (n == 4 && std::memcmp(head, "<\0?\0", 4) == 0) return new EncUCS2;
    return new EncUTF8;
}

// ---- the byte encodings --------------------------------------------------------------------------------

int EncASCII::getChar()
{
    int c;
    if (takePushBack(c)) return c;
    return readByte();
}

int EncASCII::putChar(int ch) { return writeByte(ch & 0xFF) < 0 ? -1 : ch; }

int EncUTF8::getChar()
{
    int c;
    if (takePushBack(c)) return c;
    int lead = readByte();
    // Plain ASCII, and also the -1 for the end of input, pass through unchanged.
    if (lead < 0x80) return lead;
    uint64_t accumulator = 0;
    int mask = 0x40, shift = 0;
    // Each set bit after the top one in the lead byte calls for one more byte. For E2 82 AC two
    // are read: the accumulator becomes 0x02, then 0xAC, and the loop stops at mask 0x10. The lead
    // adds 2 << 12, giving 0x20AC.
    do {
        int b = readByte();
        if (b < 0) return -1;
        shift += 6;
        mask >>= 1;
        accumulator = (accumulator << 6) | static_cast<uint64_t>(b & 0x3F);
    } while (lead & mask);
    uint64_t high = shift < 64 ? static_cast<uint64_t>(lead & (mask - 1)) << shift : 0;
    return static_cast<int>((accumulator | high) & kCodePointMask);
}

int EncUTF8::putChar(int ch)
{
    auto c = static_cast<uint32_t>(ch);
    if (c < 0x80) return writeByte(static_cast<int>(c)) < 0 ? -1 : ch;
    int count;
    uint32_t lead;
    // The lead byte shows the length and carries the top bits. 0x20AC takes three bytes: 0xE0 | 2
    // gives E2, then 82 and AC follow with six bits each.
    if (c <= 0x7FF) count = 2, lead = 0xC0;
    else if (c <= 0xFFFF) count = 3, lead = 0xE0;
    else if (c <= 0x1FFFFF) count = 4, lead = 0xF0;
    else if (c <= 0x3FFFFFF) count = 5, lead = 0xF8;
    else count = 6, lead = 0xFC;
    int result = writeByte(static_cast<int>((lead | (c >> (6 * (count - 1)))) & 0xFF));
    for (int i = count - 2; i >= 0; --i) result = writeByte(static_cast<int>(0x80 | ((c >> (6 * i)) & 0x3F)));
    return result < 0 ? -1 : ch;
}

int EncUCS2::getChar()
{
    int c;
    if (takePushBack(c)) return c;
    // The low byte comes first: 41 04 gives 0x0441. A single byte left at the end counts as the
    // end of input.
    int low = readByte();
    if (low < 0) return -1;
    int high = readByte();
    if (high < 0) return -1;
    return low + high * 256;
}

int EncUCS2::putChar(int ch)
{
    writeByte(ch & 0xFF);
    return writeByte((ch >> 8) & 0xFF) < 0 ? -1 : ch;
}

// ---- the preprocessor ----------------------------------------------------------------------------------

EncodingPreProc::EncodingPreProc(Encoding* source, Macros* macros) : m_macros(macros) { attachEncoding(source); }

// Writing passes straight through; directives matter only when reading.
int EncodingPreProc::putChar(int ch) { return m_source ? m_source->putChar(ch) : -1; }

// State 2 means that only blanks have been seen on the line so far, 1 that the last character was
// the first other one, and 0 that the line is past it. Giving back that first character must
// restore 2, so that it counts as the first again.
void EncodingPreProc::pushBack(int ch)
{
    Encoding::pushBack(ch);
    if (m_lineState == 1) m_lineState = 2;
}

// Reads without regard to conditions or line state, which the directive code needs in order to see
// the whole line.
int EncodingPreProc::raw()
{
    int c;
    if (takePushBack(c)) return c;
    return m_source ? m_source->readChar() : -1;
}

bool EncodingPreProc::innermostActive() const
{
    if (m_depth == 0) return true;
    if (m_depth > kLevels) return false;  // beyond the condition word: inactive until its endif
    // The low bit says that the condition held, the high bit that an else was met. So 1 is a true
    // part and 2 the else of a false one, both active; 0 and 3 are skipped.
    uint32_t bits = (m_conditions >> (2 * (m_depth - 1))) & 3;
    return bits == 1 || bits == 2;
}

int EncodingPreProc::getChar()
{
    for (;;) {
        int c = raw();
        if (c == '\n') m_lineState = 2;
        else if (m_lineState == 1) m_lineState = 0;
        else if (m_lineState == 2 && c >= 0 && !isXmlSpace(c)) m_lineState = 1;
        if (c < 0) {
            if (m_depth > 0) {
                OrvaXMLString text;
                text.format(u"%i levels are not closed", static_cast<int>(m_depth));
                m_diagnostics += text.str();
            }
            return -1;
        }
        // This comes before the activity test, or the else and endif of a skipped part would never
        // be noticed.
        if (m_lineState == 1 && c == '#') {
            directive();
            continue;
        }
        if (innermostActive()) return c;
    }
}

// Splits a directive line into tokens. The newline is pushed back each time, so no call runs on
// into the next line, and repeated calls there keep returning kNewline.
EncodingPreProc::Token EncodingPreProc::token(std::u16string& text)
{
    text.clear();
    auto isWordChar = [](int c) {
        return c > 0 && !isXmlSpace(c) && c != '(' && c != ')' && c != '<' && c != '>' && c != '=' && c != '!' &&
               c != '|' && c != '&';
    };
    for (;;) {
        int c = raw();
        if (c < 0) return kEnd;
        if (c == '\n') {
            pushBack(c);
            return kNewline;
        }
        if (isXmlSpace(c)) {
            while (c >= 0 && c != '\n' && isXmlSpace(c)) {
                text.push_back(static_cast<char16_t>(c));
                c = raw();
            }
            if (c >= 0) pushBack(c);
            return kBlank;
        }
        text.push_back(static_cast<char16_t>(c));
        switch (c) {
        case '!': return kNot;
        case '(': return kOpen;
        case ')': return kClose;
        case '=': return kEqual;
        case '<': return kLess;
        case '>': return kGreater;
        case '|':
        case '&': {
            int next = raw();
            if (next == c) {
                text.push_back(static_cast<char16_t>(c));
                return c == '|' ? kOr : kAnd;
            }
            // A single one is dropped; what follows it starts the next token.
            text.clear();
            if (next >= 0) pushBack(next);
            continue;
        }
        default: break;
        }
        if (c == 0) return kWord;  // a lone zero is a word of its own
        for (c = raw(); isWordChar(c); c = raw()) text.push_back(static_cast<char16_t>(c));
        if (c >= 0) pushBack(c);
        // The index becomes the Token value, so this order must match the first eight values of
        // the enum.
        static const char16_t* const keywords[] = {u"if", u"ifndef", u"ifdef", u"define", u"defined", u"else", u"endif", u"undef"};
        for (int k = 0; k < 8; ++k)
            if (text == keywords[k]) return static_cast<Token>(k);
        return kWord;
    }
}

// A macro name, after at most one run of blanks.
bool EncodingPreProc::name(std::u16string& text)
{
    Token t = token(text);
    if (t == kBlank) t = token(text);
    // A keyword has a token of its own, so it is refused as a macro name.
    if (t == kWord) return true;
    diagnose(kWord, t);
    return false;
}

// Only adds to the collected messages; reading goes on afterwards.
void EncodingPreProc::diagnose(int expected, int got)
{
    int line = 0, column = 0;
    getPosition(&line, &column);
    OrvaXMLString text;
    text.format(u"Unexpected preprocessor token, string %i near or at position %i. Expected token %i, on input %i. ",
                line, column, expected, got);
    m_diagnostics += text.str();
}

void EncodingPreProc::directive()
{
    std::u16string text;
    // The keyword must follow the '#' at once: a blank there gives kBlank, which is only reported.
    Token t = token(text);
    switch (t) {
    case kIfdef:
    case kIfndef: {
        std::u16string macro;
        if (!name(macro)) break;
        bool known = m_macros && m_macros->count(OrvaXMLString(macro));
        bool condition = t == kIfdef ? known : !known;
        if (m_depth < kLevels) {
            // Clears both bits of the new level first. At depth 0 a true condition leaves 01, a
            // false one 00.
            m_conditions &= ~(3u << (2 * m_depth));
            if (condition) m_conditions |= 1u << (2 * m_depth);
        }
        // Deeper levels are still counted, so that their endifs pair up; the check keeps the count
        // from wrapping to 0.
        if (m_depth < UINT32_MAX) ++m_depth;
        break;
    }
    case kDefine: {
        std::u16string macro, value;
        if (!name(macro)) break;
        Token v = token(value);
        // The blank after the name is not part of the value, and the rest of the line is taken as
        // it stands: "#define A 5" stores "5", "#define A" an empty text. For "#define A(x)" the
        // bracket is already in value, which becomes "(x)".
        if (v == kBlank || v == kNewline || v == kEnd) value.clear();
        for (int c = raw(); c >= 0; c = raw()) {
            if (c == '\n') {
                pushBack(c);
                break;
            }
            value.push_back(static_cast<char16_t>(c));
        }
        if (m_macros) (*m_macros)[OrvaXMLString(macro)] = OrvaXMLString(value);
        break;
    }
    case kElse:
        // An else without an open level, or of a level beyond the condition word, changes nothing.
        if (m_depth > 0 && m_depth <= kLevels) m_conditions |= 1u << (2 * m_depth - 1);
        break;
    case kEndif:
        if (m_depth == 0) break;
        --m_depth;
        // After the decrement m_depth is the index of the closed level, whose two bits are
        // cleared.
        if (m_depth < kLevels) m_conditions &= ~(3u << (2 * m_depth));
        break;
    case kUndef: {
        std::u16string macro;
        if (name(macro) && m_macros) m_macros->erase(OrvaXMLString(macro));
        break;
    }
    case kEnd: diagnose(20, t); break;
    default: diagnose(21, t); break;
    }
    // The rest of the line goes; its newline is read as an ordinary character.
    for (int c = raw(); c >= 0; c = raw()) {
        if (c == '\n') {
            pushBack(c);
            break;
        }
    }
}
