// The DCL lexer: one file's characters into the tokens the grammar reads, one character of look-ahead,
// never re-reading input. The first character sequence that is no token ends the read with a message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class Parser;

// Token kinds; the grammar's messages show the names of tokenName.
namespace dcltok {
constexpr int32_t Invalid = 0, Eof = 1, WhiteSpace = 2, CComment = 5, IntLit = 7, RealLit = 8;
constexpr int32_t FirstTileWord = 10, LastTileWord = 43, FirstAttributeWord = 44, LastAttributeWord = 78;
constexpr int32_t FirstValueWord = 79, LastValueWord = 88;
constexpr int32_t Cluster = 17, Dialog = 18, RadioCluster = 32, TileWord = 43;
constexpr int32_t Colon = 89, Semi = 90, Equals = 91, LCurly = 92, RCurly = 93, AtRateOf = 94, Include = 95;
constexpr int32_t Ident = 96, BadString = 116, StringLiteral = 117;
constexpr int32_t Count = 123;

bool isContainerWord(int32_t kind);
bool isTileWord(int32_t kind);  // the 30 tile words other than the container words
bool isAttributeWord(int32_t kind);
bool isValueWord(int32_t kind);
}  // namespace dcltok

// The table of token names the grammar's messages use.
const char* tokenName(int32_t kind);

struct DclToken {
    int32_t kind = dcltok::Invalid;
    std::string text;
    int32_t line = 0;
};

// Characters of one file as a text-mode read gives them: a CR before a LF is dropped.
class DclInput {
public:
    virtual ~DclInput() = default;
    // The next byte (0-255) or EOF.
    virtual int get() = 0;
};

class FileInput : public DclInput {
public:
    explicit FileInput(FILE* file) : m_file(file) {}
    int get() override { return std::fgetc(m_file); }

private:
    FILE* m_file;
};

class MemoryInput : public DclInput {
public:
    MemoryInput(const char* data, size_t size) : m_data(data), m_size(size) {}
    int get() override;

private:
    const char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

class DLGLexer {
public:
    enum Mode { START, COMMENT, STRING };

    // `parser` (may be null) has its load-failed flag set by a lexical error. A UTF-8 byte-order mark at
    // the start of the input is passed over.
    DLGLexer(DclInput& input, std::string fileName, Parser* parser);

    // The next token; token 1 again on every call after the end of input. A lexical error writes its line
    // to stderr, shows its message and raises the engine exception code 4.
    DclToken next();
    int32_t line() const { return m_line; }
    const std::string& fileName() const { return m_fileName; }
    Mode mode() const { return m_mode; }

private:
    int peek();
    void take(int c);
    void consume();
    DclToken hand(int32_t kind);
    [[noreturn]] void lexicalError();

    DclInput& m_input;
    std::string m_fileName;
    Parser* m_parser;
    Mode m_mode = START;
    int32_t m_line = 1;
    int m_ahead = 0;
    bool m_haveAhead = false;
    std::string m_text;
    std::string m_replay;  // bytes read at the start that were no byte-order mark, handed out first

};
