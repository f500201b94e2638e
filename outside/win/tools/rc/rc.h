// orva-rc: compiles a resource script into one resource image (see win/resource.h and docs/resources.md).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Pos {
    std::string file;
    int line = 0;
};

struct Error : std::runtime_error {
    Pos pos;
    Error(const Pos& p, const std::string& message) : std::runtime_error(message), pos(p) {}
};

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text;        // identifier or punctuation
    int64_t value = 0;       // number
    bool isLong = false;     // number written with an L suffix
    std::u16string str;      // string, decoded
    bool wide = false;       // L"..."
    bool parenFollows = false;  // identifier directly followed by '(' (a function-like #define)
    Pos pos;
    int depth = 0;           // macro expansion depth
};

struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
};

using Macros = std::map<std::string, Macro>;

struct Options {
    std::vector<std::string> includeDirs;
};

// Window, dialog and control styles, control ids and class names that resource scripts name.
void addBuiltinSymbols(Macros& macros);

// Runs the preprocessor over the script: #include, #define, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif,
// macro expansion. Files with a C/C++ header extension contribute their directives only. Every file read
// is added to `files`.
std::vector<Token> preprocess(const std::string& script, const Options& options, Macros& macros,
                              std::vector<std::string>& files);

// A resource number, or (id 0) a name in upper case.
struct ResName {
    uint16_t id = 0;
    std::string name;
};

struct Resource {
    ResName type;
    ResName name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
    Pos pos;
};

// Parses the preprocessed script into resources; data files named by the script are read (and added to
// `files`), string tables become string blocks.
std::vector<Resource> parse(const std::vector<Token>& tokens, const std::string& script, const Options& options,
                            std::vector<std::string>& files);

// The resource image: sorted by type, name and language; a repeated (type, name, language) is an error.
std::vector<uint8_t> buildImage(std::vector<Resource> resources);

// Integer expression over tokens[i...], C precedence, 32-bit; stops at the first token that cannot
// continue it. Identifiers left after macro expansion are errors unless `unknownIsZero` (#if). With
// `belowOr` a '|' ends the expression (style lists, where NOT may follow a '|').
struct ExprResult {
    int64_t value = 0;
    bool isLong = false;
};
ExprResult evaluate(const std::vector<Token>& tokens, size_t& i, bool unknownIsZero, bool belowOr = false);

// UTF-16 from UTF-8; false on ill-formed input.
bool utf8ToUtf16(const std::string& in, std::u16string& out);
std::string utf16ToUtf8(const std::u16string& in);

}  // namespace rc
