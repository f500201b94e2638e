// Text encodings of the XML library and its conditional preprocessor (inside OrvaUtils.dll only).
//
// An encoding turns the bytes of a run-time stream, or the characters of another encoding, into code
// points and back, keeps a line and column, and has two push-back slots: the scanner's (ungetChar) and
// the preprocessor's (pushBack).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "OrvaXML.h"

class Encoding {
public:
    Encoding() = default;
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    // -1 on failure.
    virtual int putChar(int ch) = 0;
    virtual bool attachEncoding(Encoding* source);
    virtual bool attachFile(FILE* file);
    virtual void getPosition(int* line, int* column);
    virtual ~Encoding();
    virtual void ungetChar(int ch);
    // The next code point, -1 at the end.
    virtual int getChar() = 0;
    virtual void pushBack(int ch);

    // The scanner's read: the put-back character, else getChar with the position counted.
    int readChar();

    // By name ("ASCII", "UTF-8", "UCS-2", "Unicode", "UTF-16", "UTF-16LE", "UTF-16BE", without regard to
    // case); any other name is UTF-8.
    static Encoding* byName(const std::u16string& name);
    // From the first four bytes of the file ("<?xm" is UTF-8; so is everything else).
    static Encoding* detect(FILE* file);

protected:
    int readByte();
    int writeByte(int byte);
    // The pushed-back character, when there is one.
    bool takePushBack(int& ch);

    enum Mode : int32_t { kNone = 0, kFile = 1, kEncoding = 2 };
    int32_t m_mode = kNone;
    FILE* m_file = nullptr;
    Encoding* m_source = nullptr;  // owned
    int32_t m_line = 1;
    int32_t m_column = 1;
    int m_putBack = 0;
    bool m_hasPutBack = false;
    bool m_hasPushBack = false;
    int m_pushBack = 0;
};

class EncASCII : public Encoding {
public:
    int putChar(int ch) override;
    int getChar() override;
};

class EncUTF8 : public Encoding {
public:
    int putChar(int ch) override;
    int getChar() override;
};

// Two bytes per character, low byte first; no byte-order mark.
class EncUCS2 : public Encoding {
public:
    int putChar(int ch) override;
    int getChar() override;
};

// Lines beginning with '#' define and test macros; the text of inactive conditional blocks is dropped.
class EncodingPreProc : public Encoding {
public:
    using Macros = std::map<OrvaXMLString, OrvaXMLString>;
    EncodingPreProc(Encoding* source, Macros* macros);

    int putChar(int ch) override;
    int getChar() override;
    void pushBack(int ch) override;

    // The diagnostics of faulty directives, for tracing (they reach neither caller nor document).
    const std::u16string& diagnostics() const { return m_diagnostics; }

private:
    enum Token {
        kIf, kIfndef, kIfdef, kDefine, kDefined, kElse, kEndif, kUndef, kBlank, kNot, kOpen, kClose, kOr, kAnd,
        kEqual, kLess, kGreater, kNewline, kEnd, kWord
    };
    int raw();
    Token token(std::u16string& text);
    bool name(std::u16string& text);
    void directive();
    void diagnose(int expected, int got);
    bool innermostActive() const;

    uint32_t m_conditions = 0;  // two bits per level: condition true, else seen
    uint32_t m_depth = 0;
    int32_t m_lineState = 2;    // 2 line start (blanks only so far), 1 first non-blank, 0 further on
    Macros* m_macros;
    std::u16string m_diagnostics;
};
