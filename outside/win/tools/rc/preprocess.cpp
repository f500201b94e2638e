// Lexer and preprocessor of resource scripts.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "rc.h"

namespace fs = std::filesystem;

namespace rc {

// Turns a resource script and the files it includes into one flat list of tokens with macros
// expanded, and evaluates the integer expressions in such lists. Source lexes one file on demand.
// Preprocessor keeps a stack of sources, reads from the top one, acts on lines that start with '#'
// and sends the other tokens of active branches through macro expansion to the output. Conditions
// go through evaluate(), which moves the caller's index past what it read. The macro table and the
// file list belong to the caller and are changed in place. Syntax errors are thrown as Error with
// a position, while malformed UTF-8 makes the decoder return false.
bool utf8ToUtf16(const std::string& in, std::u16string& out)
{
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        auto c = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return false;
        // A sequence cut off by the end of the input is malformed. This test also keeps the loop
        // below inside the string.
        if (i + len > in.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each length, indexed by the length. It rejects overlong
        // forms: C0 80 decodes to 0, which is below 0x80. Surrogate values and anything above
        // 0x10FFFF are refused too.
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // The remaining 20 bits are split into two halves of 10. U+1F600 becomes 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return true;
}

// Joins surrogate pairs and writes each code point in one to four bytes. It cannot fail: an
// unpaired surrogate is written like any other unit in the three-byte form.
std::string utf16ToUtf8(const std::u16string& in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // The bounds test must come before in[i + 1] is read. When a pair matches, the ++i in the
        // next line consumes its low half, so the loop does not see it again.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[++i] - 0xDC00);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// ASCII only, so a byte of a multi-byte UTF-8 character never starts or continues an identifier.
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
// Returns -1 for a non-digit, including the '\0' that peek() gives past the end, so digit loops
// stop there by themselves.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lexer over the text of one file, with room for one token pushed back. With headerOnly set,
// characters outside the script's syntax become punctuation instead of errors, because the
// contents of such a file are dropped anyway.
class Source {
public:
    Source(std::string path, std::string text, bool headerOnly)
        : path_(std::move(path)), text_(std::move(text)), headerOnly_(headerOnly)
    {
    }

    const std::string& path() const { return path_; }
    bool headerOnly() const { return headerOnly_; }

    // The next token; `bol` tells whether it starts its line, `logical` is its line with continuations
    // joined. False at the end of the file.
    bool next(Token& t, bool& bol, int& logical)
    {
        // A pushed-back token comes with the line data it was first read with. The current
        // counters may already be past it.
        if (hasPending_) {
            hasPending_ = false;
            t = pending_;
            bol = pendingBol_;
            logical = pendingLogical_;
            return true;
        }
        skipSpace();
        if (i_ >= text_.size()) return false;
        // Must be read after skipSpace(), which sets the flag at each newline it passes. The flag
        // starts out true, so the first token of a file also begins a line.
        bol = atBol_;
        atBol_ = false;
        logical = logical_;
        t = Token{};
        t.pos = {path_, line_};
        lex(t);
        return true;
    }

    // There is a single slot, so a second call before the next next() would overwrite the first
    // token.
    void pushBack(const Token& t, bool bol, int logical)
    {
        hasPending_ = true;
        pending_ = t;
        pendingBol_ = bol;
        pendingLogical_ = logical;
    }

private:
    // No token spans a line break, so line_ is still the line where the current token began.
    [[noreturn]] void fail(const std::string& m) const { throw Error({path_, line_}, m); }

    // Skips blanks, comments and joined lines while keeping two counts. line_ counts physical
    // lines for messages, logical_ counts lines as directives see them. Only a newline outside
    // comments and continuations advances both.
    void skipSpace()
    {
        while (i_ < text_.size()) {
            char c = text_[i_];
            if (c == '\n') {
                ++i_;
                ++line_;
                ++logical_;
                atBol_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
            } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
                // A continuation is two characters, or three with a carriage return. logical_ and
                // atBol_ stay as they are, so a #define carried over to the next line is still
                // read as one directive.
                i_ += peek(1) == '\n' ? 2 : 3;
                ++line_;
            } else if (c == '/' && peek(1) == '/') {
                while (i_ < text_.size() && text_[i_] != '\n') ++i_;
            } else if (c == '/' && peek(1) == '*') {
                int startLine = line_;
                i_ += 2;
                while (i_ < text_.size() && !(text_[i_] == '*' && peek(1) == '/')) {
                    // Newlines inside a block comment do not end the logical line, so a directive
                    // may go on after the comment.
                    if (text_[i_] == '\n') ++line_;
                    ++i_;
                }
                // Reported at the line where the comment opened, since line_ has by now reached
                // the end of the file.
                if (i_ >= text_.size()) throw Error({path_, startLine}, "unterminated comment");
                i_ += 2;
            } else {
                break;
            }
        }
    }

    // Gives '\0' past the end, so callers can look ahead without testing bounds.
    char peek(size_t k) const { return i_ + k < text_.size() ? text_[i_ + k] : '\0'; }

    // Reads one token at i_, which next() has checked to be inside the text and not blank. It
    // leaves t.pos alone, as next() has already set it.
    void lex(Token& t)
    {
        char c = text_[i_];
        // Must come before the identifier test, which would otherwise take the L as a name of its
        // own.
        if (c == 'L' && peek(1) == '"') {
            ++i_;
            lexString(t);
            t.wide = true;
            return;
        }
        if (isIdentStart(c)) {
            size_t s = i_;
            while (i_ < text_.size() && isIdentChar(text_[i_])) ++i_;
            t.kind = Tok::Ident;
            t.text = text_.substr(s, i_ - s);
            // Only a '(' directly after the name counts. This is how "#define F(x)" is told from
            // "#define F (x)", whose body is "(x)".
            t.parenFollows = i_ < text_.size() && text_[i_] == '(';
            return;
        }
        if (c >= '0' && c <= '9') {
            lexNumber(t);
            return;
        }
        if (c == '"') {
            lexString(t);
            return;
        }
        static const char* const two[] = {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="};
        // Pairs are tried before single characters, or "<<" would come out as two '<' tokens.
        for (const char* p : two) {
            if (c == p[0] && peek(1) == p[1]) {
                t.kind = Tok::Punct;
                t.text = p;
                i_ += 2;
                return;
            }
        }
        if (std::string("(),|&^+-*/%~!{}<>=#.;:?").find(c) != std::string::npos) {
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++i_;
            return;
        }
        if (headerOnly_) {
            // Only the directives of a header count; what else it holds needs no meaning.
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++i_;
            return;
        }
        fail(std::string("unexpected character '") + c + "'");
    }

    // Reads a decimal, octal or hexadecimal number, then any run of L and U suffixes. Of these
    // only L is recorded. The value is kept unsigned, so it ranges from 0 to 4294967295.
    void lexNumber(Token& t)
    {
        uint64_t v = 0;
        size_t s = i_;
        if (text_[i_] == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            i_ += 2;
            if (hexValue(peek(0)) < 0) fail("bad hexadecimal number");
            while (hexValue(peek(0)) >= 0) {
                v = v * 16 + static_cast<uint64_t>(hexValue(text_[i_++]));
                // Tested after each digit, so v is at most 32 bits wide before the next
                // multiplication and cannot overflow its 64 bits however many digits follow.
                if (v > 0xFFFFFFFFull) fail("number does not fit in 32 bits");
            }
        } else {
            // A leading zero selects octal: 010 gives 8, and 08 is an error. A plain 0 takes this
            // path as well and gives 0.
            bool octal = text_[i_] == '0';
            while (peek(0) >= '0' && peek(0) <= '9') {
                int d = text_[i_++] - '0';
                if (octal && d > 7) fail("bad octal number");
                v = v * (octal ? 8 : 10) + static_cast<uint64_t>(d);
                if (v > 0xFFFFFFFFull) fail("number does not fit in 32 bits");
            }
        }
        while (peek(0) == 'l' || peek(0) == 'L' || peek(0) == 'u' || peek(0) == 'U') {
            if (peek(0) == 'l' || peek(0) == 'L') t.isLong = true;
            ++i_;
        }
        // A letter, digit or underscore stuck to the number, as in 12ab, is an error rather than
        // the start of a new token.
        if (isIdentChar(peek(0))) fail("bad number '" + text_.substr(s, i_ - s + 1) + "'");
        t.kind = Tok::Number;
        t.value = static_cast<int64_t>(v);
    }

    // Builds the UTF-16 value from two kinds of input. Plain characters gather in run as UTF-8 and
    // are decoded together, while escapes append finished UTF-16 units to out.
    void lexString(Token& t)
    {
        ++i_;  // opening quote
        std::u16string out;
        std::string run;  // raw UTF-8 not yet decoded
        // Decodes the gathered bytes and appends them. It has to work on whole runs, because one
        // character may take several bytes and a single byte cannot be decoded alone.
        auto flush = [&] {
            std::u16string part;
            if (!utf8ToUtf16(run, part)) fail("string is not valid UTF-8");
            out += part;
            run.clear();
        };
        for (;;) {
            // A string must close on its own line. A backslash before the line break does not
            // help, as it ends up as an unknown escape.
            if (i_ >= text_.size() || text_[i_] == '\n') fail("unterminated string");
            char c = text_[i_];
            if (c == '"') {
                if (peek(1) == '"') {  // "" stands for one quote
                    run.push_back('"');
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            if (c != '\\') {
                run.push_back(c);
                ++i_;
                continue;
            }
            // Text before the escape has to reach out first, or the escaped character would land
            // ahead of it.
            flush();
            char e = peek(1);
            i_ += 2;
            switch (e) {
            case 'n': out.push_back(u'\n'); break;
            case 't': out.push_back(u'\t'); break;
            case 'r': out.push_back(u'\r'); break;
            case '\\': out.push_back(u'\\'); break;
            case '"': out.push_back(u'"'); break;
            case '\'': out.push_back(u'\''); break;
            case 'x': {
                unsigned v = 0;
                int n = 0;
                // Takes at most four digits, so the value fits one UTF-16 unit. "\x00415" gives
                // 'A' followed by a plain '5'.
                while (n < 4 && hexValue(peek(0)) >= 0) {
                    v = v * 16 + static_cast<unsigned>(hexValue(text_[i_++]));
                    ++n;
                }
                if (n == 0) fail("\\x without hexadecimal digits");
                out.push_back(static_cast<char16_t>(v));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // One to three octal digits, the first already in e. "\101" runs through 1 and
                    // 8 to 65, which is 'A'.
                    unsigned v = static_cast<unsigned>(e - '0');
                    for (int n = 1; n < 3 && peek(0) >= '0' && peek(0) <= '7'; ++n)
                        v = v * 8 + static_cast<unsigned>(text_[i_++] - '0');
                    out.push_back(static_cast<char16_t>(v));
                    break;
                }
                fail(std::string("unknown escape \\") + e);
            }
        }
        flush();
        t.kind = Tok::String;
        t.str = std::move(out);
    }

    std::string path_;
    std::string text_;
    bool headerOnly_;
    size_t i_ = 0;
    int line_ = 1;
    // Falls behind line_ after continuations and multi-line comments, so the two must not be used
    // for each other.
    int logical_ = 1;
    bool atBol_ = true;
    bool hasPending_ = false;
    Token pending_;
    bool pendingBol_ = false;
    int pendingLogical_ = 0;
};

// Decides by extension, in any case, whether only the directives of a file count. C and C++
// sources are treated like headers: their macros are kept and their other tokens dropped.
bool isHeaderName(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".hxx" || ext == ".c" || ext == ".cpp";
}

// Platform headers a script may include out of habit; their symbols are built in.
bool isPlatformHeader(std::string name)
{
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const known[] = {"windows.h", "winres.h", "winresrc.h", "afxres.h", "commctrl.h",
                                        "winuser.h", "winuser.rh", "commctrl.rh", "dlgs.h", "richedit.h"};
    for (const char* k : known)
        if (name == k) return true;
    return false;
}

// Holds the state of one run: the stack of open files, the open conditionals and the tokens
// produced so far.
class Preprocessor {
public:
    Preprocessor(const Options& options, Macros& macros, std::vector<std::string>& files)
        : options_(options), macros_(macros), files_(files)
    {
    }

    std::vector<Token> run(const std::string& script)
    {
        // Kept for the quoted includes of nested files, which are also looked up beside the main
        // script.
        mainDir_ = fs::path(script).parent_path().string();
        open(script, Pos{"<command line>", 0});
        while (!sources_.empty()) {
            // The reference survives an #include handled further down. The stack may reallocate,
            // but it holds pointers and the Source objects themselves do not move.
            Source& src = *sources_.back();
            Token t;
            bool bol;
            int logical;
            if (!src.next(t, bol, logical)) {
                // Conditionals must close in the file that opened them. The ones above the base
                // belong to this file, and the error points at the innermost #if left open.
                if (conds_.size() > condBase_.back()) throw Error(conds_.back().pos, "#if without #endif");
                sources_.pop_back();
                condBase_.pop_back();
                continue;
            }
            if (bol && t.kind == Tok::Punct && t.text == "#") {
                // Handled even in an inactive branch, because the #else or #endif that ends the
                // branch has to be noticed.
                directive(src, t, logical);
                continue;
            }
            if (!active() || src.headerOnly()) continue;
            emit(t, out_);
        }
        // out_ is a member, so it is copied unless moved explicitly. The object is left without
        // its tokens and serves one run.
        return std::move(out_);
    }

private:
    // State of one open #if chain. At most one branch of a chain becomes active, and none does
    // when the code around it is inactive.
    struct Cond {
        bool active;       // this branch is being read
        bool taken;        // some branch of this #if was taken
        // Keeps every #elif and #else of a chain inside a skipped block inactive, although taken
        // is false there.
        bool parentActive;
        bool sawElse;
        Pos pos;
    };

    bool active() const { return conds_.empty() || conds_.back().active; }

    // Reads the whole file and puts it on top of the stack, so run() continues with its first
    // token and returns to the including file once it ends. A file included twice is listed twice
    // in files_.
    void open(const std::string& path, const Pos& from)
    {
        // Also stops a header that includes itself without a guard.
        if (sources_.size() >= 32) throw Error(from, "#include nested too deeply");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Error(from, "cannot read '" + path + "'");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // Drops a UTF-8 byte order mark, whose first byte the lexer would reject as an unexpected
        // character in a script.
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        files_.push_back(fs::absolute(path).lexically_normal().string());
        sources_.push_back(std::make_unique<Source>(path, std::move(text), isHeaderName(path)));
        // Must be pushed and popped together with sources_. It records how many conditionals were
        // open when the file began.
        condBase_.push_back(conds_.size());
    }

    // The rest of the directive's line.
    std::vector<Token> lineTokens(Source& src, int logical)
    {
        std::vector<Token> v;
        Token t;
        bool bol;
        int l;
        while (src.next(t, bol, l)) {
            if (l != logical) {
                // The first token of the next line has been read by now. It goes back with its bol
                // flag, so a '#' there is still taken as a directive.
                src.pushBack(t, bol, l);
                break;
            }
            v.push_back(t);
        }
        return v;
    }

    // Expands macros recursively and appends the result. Bodies are stored unexpanded, so a name
    // in a body gets the meaning it has at the place of use.
    void emit(const Token& t, std::vector<Token>& out)
    {
        if (t.kind == Tok::Ident) {
            auto m = macros_.find(t.text);
            if (m != macros_.end()) {
                if (m->second.functionLike) throw Error(t.pos, "function-like macro '" + t.text + "' is not supported");
                // Depth grows by one per nested expansion. With A defined as B and B as A it
                // climbs to 32 and ends here instead of recursing without end.
                if (t.depth >= 32) throw Error(t.pos, "macro '" + t.text + "' expands into itself");
                for (Token b : m->second.body) {
                    // Works on a copy, so the stored body stays unchanged. Errors then point at
                    // the use of the macro, not at its definition.
                    b.pos = t.pos;
                    b.depth = t.depth + 1;
                    emit(b, out);
                }
                return;
            }
        }
        out.push_back(t);
    }

    void directive(Source& src, const Token& hash, int logical)
    {
        // The line is read in full before anything acts on it, since an #include puts another file
        // on top of this one.
        std::vector<Token> line = lineTokens(src, logical);
        if (line.empty()) return;  // a lone '#'
        const Token& name = line[0];
        if (name.kind != Tok::Ident) {
            if (!active()) return;
            throw Error(hash.pos, "bad preprocessor directive");
        }
        const std::string& d = name.text;
        if (d == "if" || d == "ifdef" || d == "ifndef") {
            bool parent = active();
            bool value = false;
            // Inside a skipped block the condition is not evaluated, so a malformed one there is
            // no error. The chain is pushed all the same, to pair with its #endif.
            if (parent) value = d == "if" ? condition(line, 1, hash.pos) : definedTest(line, d == "ifdef", hash.pos);
            conds_.push_back({parent && value, value, parent, false, hash.pos});
            return;
        }
        if (d == "elif") {
            // Comparing with the base of this file keeps an included file from continuing or
            // closing an #if of the file that includes it.
            if (conds_.size() <= condBase_.back()) throw Error(hash.pos, "#elif without #if");
            Cond& c = conds_.back();
            if (c.sawElse) throw Error(hash.pos, "#elif after #else");
            // The order matters: once a branch was taken, later conditions are not evaluated at
            // all.
            bool value = c.parentActive && !c.taken && condition(line, 1, hash.pos);
            c.active = value;
            c.taken = c.taken || value;
            return;
        }
        if (d == "else") {
            if (conds_.size() <= condBase_.back()) throw Error(hash.pos, "#else without #if");
            Cond& c = conds_.back();
            if (c.sawElse) throw Error(hash.pos, "#else after #else");
            c.sawElse = true;
            c.active = c.parentActive && !c.taken;
            c.taken = true;
            return;
        }
        if (d == "endif") {
            if (conds_.size() <= condBase_.back()) throw Error(hash.pos, "#endif without #if");
            conds_.pop_back();
            return;
        }
        // Everything above keeps track of nesting and must run in skipped blocks too. The
        // directives below take effect only in active code.
        if (!active()) return;
        if (d == "define") {
            if (line.size() < 2 || line[1].kind != Tok::Ident) throw Error(hash.pos, "#define without a name");
            Macro m;
            m.functionLike = line[1].parenFollows;
            // A function-like macro is stored without its body. #ifdef and defined() see it, and
            // only a use of it is an error. A later definition of the same name replaces the
            // earlier one.
            if (!m.functionLike) m.body.assign(line.begin() + 2, line.end());
            macros_[line[1].text] = std::move(m);
        } else if (d == "undef") {
            if (line.size() < 2 || line[1].kind != Tok::Ident) throw Error(hash.pos, "#undef without a name");
            macros_.erase(line[1].text);
        } else if (d == "include") {
            include(src, line, hash.pos);
        } else if (d == "error") {
            std::string text;
            for (size_t k = 1; k < line.size(); ++k) text += (k > 1 ? " " : "") + describe(line[k]);
            throw Error(hash.pos, "#error " + text);
        } else if (d == "pragma" || d == "line") {
            // code_page and the like: the script is UTF-8 whatever it says.
        } else {
            throw Error(hash.pos, "unknown directive #" + d);
        }
    }

    static std::string describe(const Token& t)
    {
        switch (t.kind) {
        case Tok::Number: return std::to_string(t.value);
        case Tok::String: return "\"" + utf16ToUtf8(t.str) + "\"";
        default: return t.text;
        }
    }

    bool definedTest(const std::vector<Token>& line, bool wantDefined, const Pos& pos)
    {
        if (line.size() < 2 || line[1].kind != Tok::Ident) throw Error(pos, "#" + line[0].text + " without a name");
        return (macros_.count(line[1].text) != 0) == wantDefined;
    }

    // Replaces defined(X) and defined X by 1 or 0, expands the rest and evaluates the result,
    // which must use up all tokens.
    bool condition(const std::vector<Token>& line, size_t from, const Pos& pos)
    {
        std::vector<Token> replaced;
        for (size_t k = from; k < line.size(); ++k) {
            // Handled before expansion, as emit() would replace the tested name by its body.
            if (line[k].kind == Tok::Ident && line[k].text == "defined") {
                size_t n = k + 1;
                bool paren = n < line.size() && line[n].kind == Tok::Punct && line[n].text == "(";
                if (paren) ++n;
                if (n >= line.size() || line[n].kind != Tok::Ident) throw Error(pos, "defined without a name");
                Token v;
                v.kind = Tok::Number;
                v.value = macros_.count(line[n].text) ? 1 : 0;
                v.pos = line[k].pos;
                replaced.push_back(v);
                k = n;
                if (paren) {
                    if (k + 1 >= line.size() || line[k + 1].text != ")") throw Error(pos, "defined( without )");
                    ++k;
                }
                continue;
            }
            emit(line[k], replaced);
        }
        if (replaced.empty()) throw Error(pos, "#if without a condition");
        size_t i = 0;
        // Names still left after expansion count as 0 here.
        ExprResult r = evaluate(replaced, i, true);
        if (i != replaced.size()) throw Error(pos, "junk after the #if condition");
        return r.value != 0;
    }

    void include(Source& src, const std::vector<Token>& line, const Pos& pos)
    {
        std::string name;
        bool angle = false;
        if (line.size() == 2 && line[1].kind == Tok::String) {
            name = utf16ToUtf8(line[1].str);
        } else if (line.size() >= 3 && line[1].text == "<" && line.back().text == ">") {
            // The lexer has already split the name into tokens, so it is joined again: sys / a . h
            // becomes "sys/a.h". Blanks between the tokens are lost.
            angle = true;
            for (size_t k = 2; k + 1 < line.size(); ++k)
                name += line[k].kind == Tok::Number ? std::to_string(line[k].value) : line[k].text;
        } else {
            throw Error(pos, "#include needs \"file\" or <file>");
        }
        std::vector<std::string> dirs;
        if (!angle) {
            // The first match wins: the directory of the including file, then that of the main
            // script, then the configured ones. The angle form uses only the last group.
            dirs.push_back(fs::path(src.path()).parent_path().string());
            dirs.push_back(mainDir_);
        }
        for (const std::string& d : options_.includeDirs) dirs.push_back(d);
        for (const std::string& d : dirs) {
            fs::path p = d.empty() ? fs::path(name) : fs::path(d) / name;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                open(p.string(), pos);
                return;
            }
        }
        // Asked only after the search failed, so a real file of that name takes precedence.
        if (isPlatformHeader(name)) return;
        throw Error(pos, "cannot find include file '" + name + "'");
    }

    const Options& options_;
    Macros& macros_;
    std::vector<std::string>& files_;
    std::string mainDir_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::vector<size_t> condBase_;
    std::vector<Cond> conds_;
    std::vector<Token> out_;
};

// Precedence climbing over C's binary operators.
class Evaluator {
public:
    Evaluator(const std::vector<Token>& t, size_t& i, bool unknownIsZero) : t_(t), i_(i), unknownIsZero_(unknownIsZero) {}

    // A minimum of 4 stops ahead of '|', '||' and '&&' and leaves them to the caller, while '^'
    // and tighter operators are still read. Parentheses start again at 0, so "(1 | 2)" is read
    // whole either way.
    ExprResult run(bool belowOr) { return binary(belowOr ? 4 : 0); }

private:
    // Higher numbers bind tighter. The -1 for any other punctuation ends the expression without an
    // error.
    static int precedence(const std::string& op)
    {
        static const std::pair<const char*, int> table[] = {
            {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7}, {">", 7},
            {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
        for (const auto& [o, p] : table)
            if (op == o) return p;
        return -1;
    }

    const Token* peek() const { return i_ < t_.size() ? &t_[i_] : nullptr; }

    // At the end of the list the position of the last token is used, so a message still has a
    // place to point to.
    Pos where() const { return i_ < t_.size() ? t_[i_].pos : (t_.empty() ? Pos{} : t_.back().pos); }

    ExprResult binary(int minPrec)
    {
        ExprResult left = unary();
        for (;;) {
            const Token* t = peek();
            if (!t || t->kind != Tok::Punct) return left;
            int p = precedence(t->text);
            if (p < 0 || p < minPrec) return left;
            std::string op = t->text;
            Pos at = t->pos;
            ++i_;
            // The p + 1 makes operators group to the left. In 8 - 3 - 2 the right side stops after
            // 3, giving 5, and the loop then subtracts 2 to get 3.
            ExprResult right = binary(p + 1);
            left = apply(op, left, right, at);
        }
    }

    static ExprResult apply(const std::string& op, ExprResult a, ExprResult b, const Pos& at)
    {
        int64_t x = a.value, y = b.value, r = 0;
        if (op == "||") r = x || y;
        else if (op == "&&") r = x && y;
        else if (op == "|") r = x | y;
        else if (op == "^") r = x ^ y;
        else if (op == "&") r = x & y;
        else if (op == "==") r = x == y;
        else if (op == "!=") r = x != y;
        else if (op == "<") r = x < y;
        else if (op == ">") r = x > y;
        else if (op == "<=") r = x <= y;
        else if (op == ">=") r = x >= y;
        else if (op == "<<") r = (y < 0 || y > 63) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(x) << y);
        else if (op == ">>") r = (y < 0 || y > 63) ? 0 : x >> y;
        else if (op == "+") r = x + y;
        else if (op == "-") r = x - y;
        else if (op == "*") r = x * y;
        else if (op == "/" || op == "%") {
            // Covers both / and %, whose result is undefined for a zero divisor.
            if (y == 0) throw Error(at, "division by zero");
            r = op == "/" ? x / y : x % y;
        }
        // Keep to 32 bits, as the compiler of the values does.
        r = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(r)));
        return {r, a.isLong || b.isLong};
    }

    // Reads prefix operators, a parenthesised expression, a number or a name. Prefix operators
    // recurse, so they bind tighter than any binary one and may be stacked, as in -~1, which gives
    // 2.
    ExprResult unary()
    {
        const Token* t = peek();
        if (!t) throw Error(where(), "expression expected");
        if (t->kind == Tok::Punct) {
            const std::string op = t->text;
            if (op == "-" || op == "~" || op == "!" || op == "+") {
                ++i_;
                ExprResult v = unary();
                // Negating as unsigned avoids signed overflow: -2147483648 stays itself.
                if (op == "-") v.value = static_cast<int64_t>(static_cast<int32_t>(0u - static_cast<uint32_t>(v.value)));
                else if (op == "~") v.value = static_cast<int64_t>(static_cast<int32_t>(~static_cast<uint32_t>(v.value)));
                else if (op == "!") v.value = !v.value;
                return v;
            }
            if (op == "(") {
                ++i_;
                ExprResult v = binary(0);
                const Token* c = peek();
                if (!c || c->kind != Tok::Punct || c->text != ")") throw Error(where(), "')' expected");
                ++i_;
                return v;
            }
        }
        if (t->kind == Tok::Number) {
            ++i_;
            // A literal is passed on as lexed, so 0x80000000 alone is 2147483648 and turns
            // negative only once an operator is applied.
            return {t->value, t->isLong};
        }
        if (t->kind == Tok::Ident && unknownIsZero_) {
            ++i_;
            return {0, false};
        }
        if (t->kind == Tok::Ident) throw Error(t->pos, "'" + t->text + "' is not defined");
        throw Error(t->pos, "number expected");
    }

    const std::vector<Token>& t_;
    // Refers to the caller's index. After a run it stands on the first token that was not used,
    // and the caller decides whether leftovers are an error.
    size_t& i_;
    bool unknownIsZero_;
};

}  // namespace

ExprResult evaluate(const std::vector<Token>& tokens, size_t& i, bool unknownIsZero, bool belowOr)
{
    return Evaluator(tokens, i, unknownIsZero).run(belowOr);
}

std::vector<Token> preprocess(const std::string& script, const Options& options, Macros& macros,
                              std::vector<std::string>& files)
{
    return Preprocessor(options, macros, files).run(script);
}

}  // namespace rc
