// .reg files: the export and import text of the registry editor.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../ini/encoding.h"
#include "store.h"
#include "win/file.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace win {

using namespace win::reg;

namespace {

// Export writes this as the first line, and the parser compares the first non-blank line with it
// exactly, case included, after trimming blanks.
constexpr char16_t kHeader5[] = u"Windows Registry Editor Version 5.00";
// Accepted on import, where it switches the parser to ANSI texts in hex data. Export does not
// write it.
constexpr char16_t kHeader4[] = u"REGEDIT4";
// A .reg file larger than this is refused before it is read.
constexpr uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// The error pointer may be null when a caller wants just the status code, so messages go through
// here instead of being assigned directly.
void setError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

// The format works line by line and quoting has no escape for a line break, so a name holding one
// could not be read back.
bool hasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

// Widens byte by byte, which is right for ASCII only. The callers pass literals and number
// formats.
void appendAscii(std::u16string& out, const char* s)
{
    while (*s) out.push_back(static_cast<char16_t>(*s++));
}

// The reverse of Parser::quoted: a\b"c becomes "a\\b\"c". Line breaks pass through unescaped, so
// callers must rule them out first.
void appendQuoted(std::u16string& out, std::u16string_view s)
{
    out.push_back(u'"');
    for (char16_t c : s) {
        if (c == u'\\' || c == u'"') out.push_back(u'\\');
        out.push_back(c);
    }
    out.push_back(u'"');
}

// A REG_SZ that reads back exactly from its quoted form: whole characters, one terminator at the end,
// no other zero and no line break.
bool plainString(const std::vector<uint8_t>& data, std::u16string& s)
{
    // Without two bytes there is no room for a terminator, and an odd size ends in half a
    // character. Such data is exported as hex instead.
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    // Characters before the terminator. The bytes 41 00 00 00 give n = 1 and the text "A"; a lone
    // terminator gives n = 0 and an empty text, which is still plain.
    size_t n = data.size() / 2 - 1;
    if (data[2 * n] != 0 || data[2 * n + 1] != 0) return false;
    s.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Stored texts are UTF-16 with the low byte first. When a later character fails the test,
        // s is left partly filled, so it counts only if the result is true.
        s[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (s[i] == 0 || s[i] == u'\r' || s[i] == u'\n') return false;
    }
    return true;
}

// Hex bytes wrapped as the registry editor wraps them: a line is cut after a comma past column 76 and
// goes on two blanks in.
void appendHex(std::u16string& out, size_t lineStart, const std::vector<uint8_t>& data)
{
    static const char16_t digits[] = u"0123456789abcdef";
    // The value name and the hex prefix already stand on this line and count towards its width, so
    // a long name leaves room for fewer bytes.
    size_t col = out.size() - lineStart;
    for (size_t i = 0; i < data.size(); ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
        col += 2;
        // The last byte gets no comma and so no line cut, which keeps the value from ending in a
        // backslash that would swallow the next line. Empty data adds nothing after the prefix.
        if (i + 1 < data.size()) {
            out.push_back(u',');
            ++col;
            // After "a"=hex: the column is 8 and each byte adds 3, so the first line is cut at 77,
            // after 23 bytes. A continuation line starts at 2 and is cut after 25.
            if (col > 76) {
                out += u"\\\r\n  ";
                col = 2;
            }
        }
    }
}

// Picks the most readable form that loses nothing: quoted text, then dword, then hex with the
// type. The type alone does not decide, since stored data may not fit its type.
void appendValue(std::u16string& out, const Value& v)
{
    size_t lineStart = out.size();
    if (v.name.empty())
        out.push_back(u'@');
    else
        appendQuoted(out, v.name);
    out.push_back(u'=');
    std::u16string s;
    char buf[32];
    if (v.type == REG_SZ && plainString(v.data, s)) {
        appendQuoted(out, s);
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        // The bytes are stored low byte first, so 01 00 00 00 is written as dword:00000001. The
        // top byte is cast before the shift because a value of 0x80 or more would not fit a signed
        // int.
        uint32_t d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<uint32_t>(v.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        appendAscii(out, buf);
    } else {
        // Plain hex: stands for REG_BINARY. Other types carry their number in hexadecimal, so a
        // REG_SZ that is not plain becomes hex(1): and a REG_DWORD of the wrong size hex(4):.
        if (v.type == REG_BINARY)
            appendAscii(out, "hex:");
        else {
            std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
            appendAscii(out, buf);
        }
        appendHex(out, lineStart, v.data);
    }
    out += u"\r\n";
}

// Appends the key and its whole subtree to text. The caller holds the store mutex. On a bad name
// the sections written so far stay in text, so the caller must heed the status.
LONG exportTree(int64_t hive, std::u16string_view path, std::u16string& text, std::string* error)
{
    Store& store = Store::instance();
    int64_t top = 0;
    std::vector<Node> nodes;
    {
        // The key lookup and the snapshot share one transaction, which ends with this block. The
        // text is then built from the copied nodes without it.
        Transaction t(store, false);
        if (t.status() != ERROR_SUCCESS) {
            setError(error, store.lastMessage());
            return t.status();
        }
        LONG e = store.walk(hive, path, false, top, nullptr);
        // A malformed path is reported like a missing key, so callers have a single status to
        // check for "no such key".
        if (e == ERROR_FILE_NOT_FOUND || e == kErrorBadPathname) {
            setError(error, "the key " + utf16ToUtf8(hiveName(hive)) + (path.empty() ? "" : "\\") +
                                utf16ToUtf8(path) + " does not exist");
            return ERROR_FILE_NOT_FOUND;
        }
        if (e == ERROR_SUCCESS) e = store.snapshot(top, nodes);
        if (e != ERROR_SUCCESS) {
            setError(error, store.lastMessage());
            return e;
        }
    }
    // The top key keeps the caller's spelling of its path (callers look for it in the file); every key
    // below it has its stored name.
    std::vector<std::u16string> full(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // Names are checked before the section of their key is written. Line breaks in value data
        // need no such check, because plainString sends those texts to hex.
        if (hasLineBreak(n.name)) {
            setError(error, "the key name \"" + utf16ToUtf8(n.name) + "\" holds a line break");
            return ERROR_INVALID_DATA;
        }
        for (const Value& v : n.values) {
            if (hasLineBreak(v.name)) {
                setError(error, "the value name \"" + utf16ToUtf8(v.name) + "\" holds a line break");
                return ERROR_INVALID_DATA;
            }
        }
        if (n.parent < 0) {
            full[i] = hiveName(hive);
            size_t pos = 0;
            while (pos < path.size()) {
                size_t end = path.find(u'\\', pos);
                if (end == std::u16string_view::npos) end = path.size();
                if (end > pos) {
                    full[i] += u'\\';
                    full[i] += path.substr(pos, end - pos);
                }
                pos = end + 1;
            }
        } else {
            // Reads the parent's finished path, so the snapshot must list each parent before its
            // children.
            full[i] = full[static_cast<size_t>(n.parent)] + u'\\' + n.name;
        }
        text += u'[';
        text += full[i];
        text += u"]\r\n";
        // The default value comes first, as the registry editor writes it (readers expect "@=" right
        // after the key line).
        for (const Value& v : n.values)
            if (v.name.empty()) appendValue(text, v);
        for (const Value& v : n.values)
            if (!v.name.empty()) appendValue(text, v);
        // A blank line closes the section of each key.
        text += u"\r\n";
    }
    return ERROR_SUCCESS;
}

// ---- import ----

enum class OpKind { CreateKey, DeleteKey, SetValue, DeleteValue };

// One step of an import, in file order. Value steps carry no key of their own: they apply to the
// key opened by the last CreateKey before them, so the list must not be reordered.
struct Op {
    explicit Op(OpKind k) : kind(k) {}
    // Not fixed at construction: the parser turns CreateKey into DeleteKey at a leading minus, and
    // SetValue into DeleteValue when the data is a minus.
    OpKind kind;
    int64_t hive = 0;
    std::u16string path;  // keys
    // Empty for the default value, whether the file writes it as @ or as "".
    std::u16string name;  // values
    DWORD type = 0;
    // The bytes as they will be stored: texts in UTF-16 and numbers low byte first.
    std::vector<uint8_t> data;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimLeft(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::u16string_view trimRight(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Returns -1 for anything that is not a hexadecimal digit. Callers must test for that before
// shifting the result into a number.
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Folds ASCII letters only, which is enough for the keywords of the format. DWORD:1 matches the
// prefix dword: here.
bool startsCaseless(std::u16string_view s, std::u16string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = s[i], b = prefix[i];
        if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// Turns the text into a list of steps without touching the store, so a syntax error anywhere in
// the file is found before anything is written. The lines are views into text_, so that string
// must not change or move after split().
class Parser {
public:
    explicit Parser(std::u16string text) : text_(std::move(text)) { split(); }

    // Stops at the first error and returns false. The steps gathered until then stay in ops and
    // must not be applied.
    bool run(std::vector<Op>& ops, std::string& error)
    {
        size_t i = 0;
        while (i < lines_.size() && trimRight(trimLeft(lines_[i])).empty()) ++i;
        if (i == lines_.size()) return fail(error, 0, "the file is empty");
        std::u16string_view head = trimRight(trimLeft(lines_[i]));
        if (head == kHeader5) {
            ansi_ = false;
        } else if (head == kHeader4) {
            ansi_ = true;
        } else {
            return fail(error, i + 1,
                        "not a registry file: the first line must be \"Windows Registry Editor Version 5.00\"");
        }
        bool haveKey = false, keyDeleted = false;
        // data() also advances i, past the continuation lines of a hex value. That is why lineNo
        // is taken first: an error in such a value names the line where it starts.
        for (++i; i < lines_.size(); ++i) {
            std::u16string_view line = trimLeft(lines_[i]);
            // A semicolon starts a comment only at the front of a line. After a key or a value it
            // counts as stray text and is an error.
            if (trimRight(line).empty() || line.front() == u';') continue;
            size_t lineNo = i + 1;
            if (line.front() == u'[') {
                line = trimRight(line);
                // The last bracket closes the key, since a key name may hold one itself:
                // [HKEY_CURRENT_USER\a]b] names the key a]b.
                size_t close = line.rfind(u']');
                if (close == std::u16string_view::npos) return fail(error, lineNo, "a key line has no closing ]");
                if (!trimRight(line.substr(close + 1)).empty()) return fail(error, lineNo, "text after the key name");
                std::u16string_view inner = line.substr(1, close - 1);
                Op op(OpKind::CreateKey);
                if (!inner.empty() && inner.front() == u'-') {
                    op.kind = OpKind::DeleteKey;
                    inner.remove_prefix(1);
                }
                std::string why;
                if (!keyPath(inner, op.hive, op.path, why)) return fail(error, lineNo, why);
                // An empty path means the line names just the root, as in [-HKEY_CURRENT_USER].
                if (op.kind == OpKind::DeleteKey && op.path.empty())
                    return fail(error, lineNo, "a root key cannot be deleted");
                haveKey = true;
                // Set anew by each key line, so a later [key] line ends the skipping of values.
                keyDeleted = op.kind == OpKind::DeleteKey;
                ops.push_back(std::move(op));
                continue;
            }
            if (line.front() != u'"' && line.front() != u'@')
                return fail(error, lineNo, "expected a key in [ ] or a value");
            if (!haveKey) return fail(error, lineNo, "a value before the first key");
            Op op(OpKind::SetValue);
            // Ends just behind the name: 1 for @, else the place after the closing quote, which
            // quoted() sets.
            size_t pos = 0;
            if (line.front() == u'@') {
                pos = 1;
            } else if (!quoted(line, pos, op.name)) {
                return fail(error, lineNo, "a value name has no closing quote");
            }
            if (op.name.size() > kMaxValueName) return fail(error, lineNo, "the value name is too long");
            std::u16string_view rest = trimLeft(line.substr(pos));
            if (rest.empty() || rest.front() != u'=') return fail(error, lineNo, "expected = after the value name");
            rest = trimLeft(rest.substr(1));
            std::string why;
            // Called even below a deleted key: the data is still checked, and its continuation
            // lines are consumed instead of being read as new lines.
            if (!data(rest, i, op, why)) return fail(error, lineNo, why);
            // Values below a key that the file deletes are ignored, as the registry editor does.
            if (!keyDeleted) ops.push_back(std::move(op));
        }
        return true;
    }

private:
    // CR, LF and CR LF each end one line. Blank lines are kept so that index plus one is the line
    // number shown in errors. A break at the very end adds no empty line.
    void split()
    {
        size_t start = 0;
        std::u16string_view all(text_);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == u'\r' || all[i] == u'\n') {
                lines_.push_back(all.substr(start, i - start));
                // Skips the LF of a CR LF pair, which would otherwise count as a second, empty
                // line.
                if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
                start = i + 1;
            }
        }
        if (start < all.size()) lines_.push_back(all.substr(start));
    }

    // Always returns false, so a caller can set the message and leave in one statement.
    static bool fail(std::string& error, size_t line, const std::string& why)
    {
        error = line ? "line " + std::to_string(line) + ": " + why : why;
        return false;
    }

    static bool keyPath(std::u16string_view full, int64_t& hive, std::u16string& path, std::string& why)
    {
        size_t slash = full.find(u'\\');
        // Without a backslash, slash is npos and the substring is the whole text, so a bare root
        // key needs no case of its own.
        std::u16string_view root = full.substr(0, slash);
        hive = hiveByName(root);
        if (!hive) {
            why = "unknown root key \"" + utf16ToUtf8(root) + "\"";
            return false;
        }
        path.clear();
        if (slash == std::u16string_view::npos) return true;
        std::u16string_view rest = full.substr(slash + 1);
        // One trailing backslash is forgiven. With two, the second leaves an empty last part,
        // which the loop below refuses.
        if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
        size_t pos = 0;
        while (pos <= rest.size() && !rest.empty()) {
            size_t end = rest.find(u'\\', pos);
            if (end == std::u16string_view::npos) end = rest.size();
            std::u16string_view part = rest.substr(pos, end - pos);
            if (part.empty()) {
                why = "an empty key name in the path";
                return false;
            }
            if (part.size() > kMaxKeyName) {
                why = "a key name longer than 255 characters";
                return false;
            }
            pos = end + 1;
        }
        path.assign(rest);
        return true;
    }

    // A quoted text starting at s[pos]; pos ends after the closing quote.
    static bool quoted(std::u16string_view s, size_t& pos, std::u16string& out)
    {
        out.clear();
        for (size_t i = pos + 1; i < s.size(); ++i) {
            char16_t c = s[i];
            if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) {
                out.push_back(s[++i]);
            } else if (c == u'"') {
                pos = i + 1;
                return true;
            } else {
                out.push_back(c);
            }
        }
        return false;
    }

    // Reads what follows the equals sign into op, choosing the form by its first characters. Only
    // the hex form can move lineIndex, which is the loop counter of run().
    bool data(std::u16string_view rest, size_t& lineIndex, Op& op, std::string& why)
    {
        if (!rest.empty() && rest.front() == u'-') {
            if (!trimRight(rest.substr(1)).empty()) {
                why = "text after -";
                return false;
            }
            op.kind = OpKind::DeleteValue;
            return true;
        }
        if (!rest.empty() && rest.front() == u'"') {
            size_t pos = 0;
            std::u16string s;
            if (!quoted(rest, pos, s)) {
                why = "a text value has no closing quote";
                return false;
            }
            if (!trimRight(rest.substr(pos)).empty()) {
                why = "text after the closing quote";
                return false;
            }
            op.type = REG_SZ;
            op.data.reserve(s.size() * 2 + 2);
            // Stores each character low byte first and adds the terminator the file does not show:
            // "A" becomes 41 00 00 00. This is the layout plainString expects on export.
            for (char16_t c : s) {
                op.data.push_back(static_cast<uint8_t>(c & 0xFF));
                op.data.push_back(static_cast<uint8_t>(c >> 8));
            }
            op.data.push_back(0);
            op.data.push_back(0);
            return true;
        }
        if (startsCaseless(rest, u"dword:")) {
            std::u16string_view digits = trimRight(rest.substr(6));
            // Eight digits fill 32 bits, so the limit keeps the shift below from pushing digits
            // out at the top.
            if (digits.empty() || digits.size() > 8) {
                why = "a dword needs 1 to 8 hexadecimal digits";
                return false;
            }
            uint32_t v = 0;
            for (char16_t c : digits) {
                int d = hexDigit(c);
                if (d < 0) {
                    why = "a dword needs 1 to 8 hexadecimal digits";
                    return false;
                }
                v = (v << 4) | static_cast<uint32_t>(d);
            }
            op.type = REG_DWORD;
            // Low byte first, as appendValue reads it: dword:1f is stored as 1f 00 00 00.
            op.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                       static_cast<uint8_t>(v >> 24)};
            return true;
        }
        if (!startsCaseless(rest, u"hex")) {
            why = "unknown value data (expected \"text\", dword:, hex: or -)";
            return false;
        }
        rest.remove_prefix(3);
        // The type when no number in parentheses follows.
        op.type = REG_BINARY;
        if (!rest.empty() && rest.front() == u'(') {
            size_t close = rest.find(u')');
            // The position of the bracket is the digit count plus one: (2) gives 2, an empty ()
            // gives 1, and eight digits give 9.
            if (close == std::u16string_view::npos || close == 1 || close > 9) {
                why = "a value type in hex( ) needs 1 to 8 hexadecimal digits";
                return false;
            }
            uint32_t t = 0;
            for (char16_t c : rest.substr(1, close - 1)) {
                int d = hexDigit(c);
                if (d < 0) {
                    why = "a value type in hex( ) needs 1 to 8 hexadecimal digits";
                    return false;
                }
                t = (t << 4) | static_cast<uint32_t>(d);
            }
            op.type = t;
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != u':') {
            why = "expected : after hex";
            return false;
        }
        rest.remove_prefix(1);
        // Gather the continuation lines: a line ending in a backslash goes on in the next one.
        std::u16string bytes(trimRight(rest));
        // The joined text needs its own string, since the pieces lie on separate lines. A
        // backslash on the last line of the file is dropped and the data ends there.
        while (!bytes.empty() && bytes.back() == u'\\') {
            bytes.pop_back();
            if (lineIndex + 1 >= lines_.size()) break;
            // Moves the caller's line counter too, so run() goes on after the last line used here.
            ++lineIndex;
            bytes += trimRight(trimLeft(lines_[lineIndex]));
        }
        std::u16string_view all(bytes);
        size_t pos = 0;
        while (pos < all.size()) {
            size_t comma = all.find(u',', pos);
            if (comma == std::u16string_view::npos) comma = all.size();
            std::u16string_view tok = trimRight(trimLeft(all.substr(pos, comma - pos)));
            bool last = comma == all.size();
            // A comma at the very end already stops the loop; this covers one followed by blanks.
            // A lone comma stays an error because no byte came before it, while hex: with nothing
            // after it gives empty data.
            if (tok.empty() && last && !op.data.empty()) break;  // a trailing comma
            int hi = tok.size() >= 1 ? hexDigit(tok[0]) : -1;
            // A single digit is a whole byte, so a means 0a. The 0 here just keeps the missing
            // second digit from failing the test below.
            int lo = tok.size() == 2 ? hexDigit(tok[1]) : 0;
            if (tok.empty() || tok.size() > 2 || hi < 0 || lo < 0) {
                why = "bad hex byte \"" + utf16ToUtf8(tok) + "\"";
                return false;
            }
            op.data.push_back(static_cast<uint8_t>(tok.size() == 2 ? (hi << 4) | lo : hi));
            pos = comma + 1;
        }
        // REGEDIT4 files keep the texts in hex as bytes of the ANSI code page.
        if (ansi_ && (op.type == REG_SZ || op.type == REG_EXPAND_SZ || op.type == REG_MULTI_SZ)) {
            std::u16string wide = text8::ansiToUtf16(std::string_view(reinterpret_cast<const char*>(op.data.data()),
                                                                      op.data.size()));
            op.data.clear();
            for (char16_t c : wide) {
                op.data.push_back(static_cast<uint8_t>(c & 0xFF));
                op.data.push_back(static_cast<uint8_t>(c >> 8));
            }
        }
        return true;
    }

    std::u16string text_;
    // Set from the header line before any value is read.
    bool ansi_ = false;
    std::vector<std::u16string_view> lines_;
};

// Runs all steps in one transaction and reaches the commit only if each of them succeeded. The
// caller holds the store mutex.
LONG applyOps(const std::vector<Op>& ops, std::string* error)
{
    Store& store = Store::instance();
    Transaction t(store, true);
    if (t.status() != ERROR_SUCCESS) {
        setError(error, store.lastMessage());
        return t.status();
    }
    // The key that value steps write to. It carries over from one step to the next.
    int64_t current = 0;
    for (const Op& op : ops) {
        LONG e = ERROR_SUCCESS;
        switch (op.kind) {
        case OpKind::CreateKey: e = store.walk(op.hive, op.path, true, current, nullptr); break;
        case OpKind::DeleteKey: {
            int64_t key = 0;
            e = store.walk(op.hive, op.path, false, key, nullptr);
            // A key that is already absent is what the file asks for, so a failed lookup of that
            // kind counts as success. The same holds for a missing value below.
            if (e == ERROR_SUCCESS)
                e = store.deleteTree(key, false);
            else if (e == ERROR_FILE_NOT_FOUND)
                e = ERROR_SUCCESS;
            // No key is open after a deletion. The parser drops values below a deleted key, so no
            // value step meets this zero.
            current = 0;
            break;
        }
        case OpKind::SetValue:
            e = store.setValue(current, op.name, op.type, op.data.data(), static_cast<uint32_t>(op.data.size()));
            break;
        case OpKind::DeleteValue:
            e = store.deleteValue(current, op.name);
            if (e == ERROR_FILE_NOT_FOUND) e = ERROR_SUCCESS;
            break;
        }
        if (e != ERROR_SUCCESS) {
            setError(error, "cannot write to the registry: " + store.lastMessage());
            return e;
        }
    }
    LONG e = t.commit();
    if (e != ERROR_SUCCESS) setError(error, "cannot write to the registry: " + store.lastMessage());
    return e;
}

// The path returned is a view into keyPath and lives only as long as that text. Extra backslashes
// after the root are skipped; the parts themselves are not checked here.
bool splitKeyPath(std::u16string_view keyPath, int64_t& hive, std::u16string_view& path, std::string* error)
{
    size_t slash = keyPath.find(u'\\');
    hive = hiveByName(keyPath.substr(0, slash));
    if (!hive) {
        setError(error, "unknown root key \"" + utf16ToUtf8(keyPath.substr(0, slash)) + "\"");
        return false;
    }
    path = slash == std::u16string_view::npos ? std::u16string_view() : keyPath.substr(slash + 1);
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    return true;
}

}  // namespace

// Replaces the contents of text. An empty keyPath exports four root keys one after the other under
// a single header, all under one hold of the mutex.
LONG regExportText(std::u16string_view keyPath, std::u16string& text, std::string* error)
{
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    text = kHeader5;
    text += u"\r\n\r\n";
    if (keyPath.empty()) {
        for (int64_t hive : {kLocalMachine, kClassesRoot, kCurrentUser, kUsers})
            if (LONG e = exportTree(hive, u"", text, error); e != ERROR_SUCCESS) return e;
        return ERROR_SUCCESS;
    }
    int64_t hive = 0;
    std::u16string_view path;
    if (!splitKeyPath(keyPath, hive, path, error)) return ERROR_FILE_NOT_FOUND;
    return exportTree(hive, path, text, error);
}

LONG regExportFile(std::u16string_view fileName, std::u16string_view keyPath, std::string* error)
{
    std::u16string text;
    // The whole text is built before the file is touched, so a failed export leaves an existing
    // file as it was.
    if (LONG e = regExportText(keyPath, text, error); e != ERROR_SUCCESS) return e;
    std::string bytes;
    text8::encode(text, text8::Encoding::Utf16LeBom, bytes);
    std::string file = hostPath(fileName);
    // Replaced whole or not at all: a failed write keeps the old export.
    if (!win::replaceHostFileAtomically(file, bytes)) {
        setError(error, "cannot write the file " + file);
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

// With apply false this is a pure syntax check: it returns before the store is opened or locked.
LONG regImportBytes(const void* data, size_t size, std::string* error, bool apply)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes && size) return ERROR_INVALID_PARAMETER;
    text8::Encoding encoding;
    bool exact = true;
    std::u16string text = text8::decode(bytes, size, encoding, exact);
    // Half a character at the end is an error only for UTF-16. A text with the UTF-8 mark goes on
    // to the parser even when decoding was not exact.
    if (!exact && encoding != text8::Encoding::Utf8Bom) {
        setError(error, "the UTF-16 text ends in half a character");
        return ERROR_BAD_FORMAT;
    }
    // Without a mark, UTF-8 when it is valid UTF-8, else the ANSI code page.
    if (encoding == text8::Encoding::Ansi &&
        text8::validUtf8(std::string_view(reinterpret_cast<const char*>(bytes), size)))
        text = utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), size));
    std::vector<Op> ops;
    std::string why;
    Parser parser(std::move(text));
    if (!parser.run(ops, why)) {
        setError(error, why);
        return ERROR_BAD_FORMAT;
    }
    if (!apply) return ERROR_SUCCESS;
    Store& store = Store::instance();
    // Locked only after parsing, so reading a large file does not hold up other users of the
    // store.
    std::lock_guard lock(store.mutex());
    return applyOps(ops, error);
}

LONG regImportFile(std::u16string_view fileName, std::string* error)
{
    std::string file = hostPath(fileName);
    // Binary mode keeps the bytes unchanged, which UTF-16 text and the measured length depend on.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        setError(error, "cannot open the file " + file);
        return ERROR_FILE_NOT_FOUND;
    }
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1 and is refused here too, before the length is used to size the
    // buffer.
    if (length < 0 || static_cast<uintmax_t>(length) > kMaxFileBytes) {
        setError(error, "the file " + file + " is too large for a registry file");
        return ERROR_BAD_FORMAT;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!in.read(bytes.data(), length)) {
        setError(error, "cannot read the file " + file);
        return ERROR_CANTREAD;
    }
    return regImportBytes(bytes.data(), bytes.size(), error, true);
}

}  // namespace win
