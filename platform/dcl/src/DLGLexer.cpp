/*
 * Turns the characters of one DCL source into tokens, handed out one at a time by next(). Bytes
 * come from a DclInput through peek(), which holds a single byte of look-ahead; take() adds that
 * byte to the token text and consume() drops it. The mode is kept between turns of the loop in
 * next(), so opening a comment or a string just sets the mode and goes round again. Words are
 * found in a table where the position of a word fixes its token number, and tokenName() takes most
 * of its names from the same table.
 */
#include "DLGLexer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "DclText.h"
#include "Errors.h"
#include "Parser.h"

namespace {

// The words of tokens 10 to 88 in their order.
const char* const kWords[] = {
    "boxed_column", "boxed_radio_column", "boxed_radio_row", "boxed_row", "button", "column", "concatenation",
    "cluster", "dialog", "edit_box", "errtile", "image", "image_button", "list_box", "ok_cancel_help_errtile",
    "ok_cancel", "ok_only", "ok_cancel_help", "ok_cancel_help_info", "paragraph", "popup_list", "row",
    "radio_cluster", "radio_row", "radio_column", "radio_button", "slider", "spacer", "spacer_0", "spacer_1",
    "toggle", "text", "text_part", "tile",
    "action", "alignment", "allow_accept", "aspect_ratio", "big_increment", "children_alignment",
    "children_fixed_height", "children_fixed_width", "color", "edit_limit", "edit_width", "fixed_height",
    "fixed_width", "height", "is_bold", "is_cancel", "is_default", "is_enabled", "is_tab_stop", "initial_focus",
    "key", "label", "layout", "list", "mnemonic", "min_value", "max_value", "multiple_select", "password_char",
    "small_increment", "tabs", "value", "width", "fixed_width_font", "tab_truncate",
    "true", "false", "none", "left", "right", "top", "bottom", "centered", "horizontal", "vertical"};
// A word's number is 10 plus its index: cluster stands at index 7 and is token 17, true stands at
// index 69 and is token 79. Inserting or moving a word shifts the numbers behind it, so the ranges
// and constants in dcltok have to move along. This check catches a changed count but not a changed
// order.
static_assert(sizeof(kWords) / sizeof(kWords[0]) == 79, "tokens 10 to 88");

const std::unordered_map<std::string_view, int32_t>& keywords()
{
    // Built on the first call and not freed, so the returned reference stays good until the
    // process ends. The string_view keys point at string literals, which live just as long.
    static const auto* map = [] {
        auto* m = new std::unordered_map<std::string_view, int32_t>;
        for (int32_t i = 0; i < 79; ++i) m->emplace(kWords[i], 10 + i);
        // This word lies outside the run 10 to 88, so the loop cannot supply it.
        m->emplace("include", dcltok::Include);
        return m;
    }();
    return *map;
}

// Plain ASCII tests that do not depend on the locale. EOF and bytes from 128 up fail all three, so
// loops built on them stop at the end of input, and an accented letter cannot start a name.
bool identStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool identChar(int c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace dcltok {
bool isContainerWord(int32_t k) { return k == Cluster || k == Dialog || k == RadioCluster || k == TileWord; }
// The four container words lie inside the range 10 to 43 and are taken out here: 34 words less 4
// leaves 30.
bool isTileWord(int32_t k) { return k >= FirstTileWord && k <= LastTileWord && !isContainerWord(k); }
bool isAttributeWord(int32_t k) { return k >= FirstAttributeWord && k <= LastAttributeWord; }
bool isValueWord(int32_t k) { return k >= FirstValueWord && k <= LastValueWord; }
}  // namespace dcltok

const char* tokenName(int32_t kind)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(dcltok::Count);
        n[0] = "Invalid";
        n[1] = "@";
        n[2] = "WHITE_SPACE";
        n[5] = "C_COMMENT";
        n[7] = "INTLIT";
        n[8] = "REAL_LIT";
        for (int32_t i = 0; i < 79; ++i) {
            std::string w = kWords[i];
            for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
            n[size_t(10 + i)] = w;
        }
        // Has to follow the loop, which has just filled 79 to 81 with TRUE, FALSE and NONE.
        // Numbers that get no name keep an empty string.
        n[79] = "TRUVAL";
        n[80] = "FALSEVAL";
        n[81] = "NONEVAL";
        n[89] = "COLON";
        n[90] = "SEMI";
        n[91] = "EQUALS";
        n[92] = "LCURLY";
        n[93] = "RCURLY";
        n[94] = "ATRATEOF";
        n[95] = "INCLUDE";
        n[96] = "IDENT";
        n[116] = "BADSTRING";
        n[117] = "STRING_LITERAL";
        n[119] = "ATTRIBUTES";
        n[120] = "TILES";
        n[121] = "ATTRIB_VALUES";
        n[122] = "BASE_BLOCKS";
        return n;
    }();
    return kind >= 0 && kind < dcltok::Count ? names[size_t(kind)].c_str() : "";
}

int MemoryInput::get()
{
    while (m_at < m_size) {
        const unsigned char c = static_cast<unsigned char>(m_data[m_at++]);
        // The bytes a, CR, LF, b come out as a, LF, b. A CR before anything else, or as the last
        // byte, is handed out.
        if (c == '\r' && m_at < m_size && m_data[m_at] == '\n') continue;
        return c;
    }
    return EOF;
}

DLGLexer::DLGLexer(DclInput& input, std::string fileName, Parser* parser)
    : m_input(input), m_fileName(std::move(fileName)), m_parser(parser)
{
    // Editors on the other platform start a UTF-8 file with EF BB BF; anywhere else those bytes stay an error.
    static constexpr unsigned char Mark[] = {0xEF, 0xBB, 0xBF};
    // Reads at most three bytes and stops at the first one that differs from the mark, keeping
    // that byte too. A file starting with the letter d leaves just the d in m_replay.
    for (unsigned char m : Mark) {
        const int c = m_input.get();
        if (c == EOF) break;
        m_replay += char(c);
        if (c != m) break;
    }
    // A third byte is read only when the first two matched, so looking at the third is enough.
    // Bytes that were no mark are reversed because peek() takes them from the back, which gives
    // them out in their file order.
    if (m_replay.size() == 3 && static_cast<unsigned char>(m_replay[2]) == Mark[2]) m_replay.clear();
    std::reverse(m_replay.begin(), m_replay.end());
}

int DLGLexer::peek()
{
    if (!m_haveAhead) {
        if (!m_replay.empty()) {
            // Goes through unsigned char so that a byte 0xFF reads as 255 and is not mistaken for
            // EOF.
            m_ahead = static_cast<unsigned char>(m_replay.back());
            m_replay.pop_back();
        } else {
            m_ahead = m_input.get();
        }
        m_haveAhead = true;
    }
    return m_ahead;
}

void DLGLexer::consume() { m_haveAhead = false; }

void DLGLexer::take(int c)
{
    m_text += char(c);
    consume();
}

// The line is the one reached when the token is complete. For a BadString the line break has been
// counted already, so the number is one past the line the string stands on.
DclToken DLGLexer::hand(int32_t kind)
{
    DclToken t;
    t.kind = kind;
    t.text = m_text;
    t.line = m_line;
    return t;
}

// The message quotes m_text, so callers take() the offending characters first. The parser's flag
// is set before the message and the raise because control does not come back from here; next()
// relies on that and has no return after its calls.
void DLGLexer::lexicalError()
{
    const std::string what = dcl::loadString(17);
    const std::string line = std::to_string(m_line);
    std::fprintf(stderr, "%s near line %d (text was '%s')\n", what.c_str(), m_line, m_text.c_str());
    const std::string message = dcl::formatString(19, {m_fileName}) + dcl::formatString(18, {line, what, m_text});
    if (m_parser) m_parser->setLoadFailed();
    ErrorMessage().ShowSyntaxMessage(message);
    CExceptionManager::Raise(4);
}

// At the end of input EOF stays in the look-ahead and the mode is left alone. That is why later
// calls keep giving Eof, also inside an unclosed comment or string.
DclToken DLGLexer::next()
{
    for (;;) {
        m_text.clear();
        int c = peek();
        if (m_mode == COMMENT) {
            if (c == EOF) return hand(dcltok::Eof);
            consume();
            if (c == '\n' || c == '\r') {
                ++m_line;
            } else if (c == '*') {
                if (peek() == '/') {
                    consume();
                    m_mode = START;
                }
            } else {
                while ((c = peek()) != EOF && c != '*' && c != '\n' && c != '\r') consume();
            }
            continue;
        }
        if (m_mode == STRING) {
            for (;;) {
                c = peek();
                if (c == EOF) return hand(dcltok::Eof);
                consume();
                if (c == '"') {
                    // A doubled quote stands for one quote and does not close the string: "a""b"
                    // gives a"b.
                    if (peek() == '"') {
                        consume();
                        m_text += '"';
                        continue;
                    }
                    m_mode = START;
                    return hand(dcltok::StringLiteral);
                }
                if (c == '\n') {
                    // A string cannot run past the end of its line. Going back to START lets the
                    // next call read the following line as ordinary tokens.
                    ++m_line;
                    m_mode = START;
                    return hand(dcltok::BadString);
                }
                char add = char(c);
                if (c == '\\') {
                    switch (peek()) {
                    case '"': add = '"'; break;
                    case '\'': add = '\''; break;
                    case '?': add = '?'; break;
                    case '\\': add = '\\'; break;
                    case 'a': add = 7; break;
                    case 'b': add = 8; break;
                    case 'n': add = ','; break;
                    case 'r': add = 13; break;
                    case 't': add = 9; break;
                    case 'u': add = 31; break;
                    case 'v': add = 11; break;
                    default: add = 0; break;
                    }
                    // A known escape uses up its second character. The value 0 marks an unknown
                    // one, so no escape in the switch may itself produce 0.
                    if (add != 0) {
                        consume();
                    } else {
                        add = '\\';  // the next character is read in its own right
                    }
                }
                m_text += add;
            }
        }
        // START
        if (c == EOF) return hand(dcltok::Eof);
        if (c == ' ' || c == '\t' || c == '\r' || c == 0) {
            consume();
            continue;
        }
        if (c == '\n') {
            consume();
            ++m_line;
            continue;
        }
        if (c == '/') {
            take(c);
            const int d = peek();
            if (d == '*') {
                consume();
                m_mode = COMMENT;
                continue;
            }
            if (d == '/') {
                consume();
                for (int e; (e = peek()) != EOF;) {
                    consume();
                    if (e == '\n') break;
                }
                ++m_line;
                continue;
            }
            lexicalError();
        }
        if (c == '+' || c == '-' || digit(c)) {
            take(c);
            // A sign needs a digit right behind it, and so does a point: -3.5 is a RealLit and 12
            // an IntLit, while a lone +, 12. and .5 end in lexicalError(). The sign is part of the
            // token's text.
            if (!digit(c) && !digit(peek())) lexicalError();
            while (digit(peek())) take(peek());
            if (peek() != '.') return hand(dcltok::IntLit);
            take('.');
            if (!digit(peek())) lexicalError();
            while (digit(peek())) take(peek());
            return hand(dcltok::RealLit);
        }
        if (c == '"') {
            consume();
            m_mode = STRING;
            continue;
        }
        if (identStart(c)) {
            // The whole word decides keyword or name, also beyond the buffer.
            std::string word;
            while (identChar(peek())) {
                word += char(peek());
                take(peek());
            }
            // Letter case counts, so dialog is a keyword and Dialog an Ident. spacer_10 is an
            // Ident as well, although it begins with the keyword spacer_1.
            auto it = keywords().find(word);
            return hand(it == keywords().end() ? dcltok::Ident : it->second);
        }
        // Taken before the switch so that the error message can quote the character.
        take(c);
        switch (c) {
        case ':': return hand(dcltok::Colon);
        case ';': return hand(dcltok::Semi);
        case '=': return hand(dcltok::Equals);
        case '{': return hand(dcltok::LCurly);
        case '}': return hand(dcltok::RCurly);
        case '@': return hand(dcltok::AtRateOf);
        default: lexicalError();
        }
    }
}
