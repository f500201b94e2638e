// The scripted user: parsing the action language and performing actions in modal loops. Each action is
// turned into small steps (a posted mouse or key message, a focus change, a notification), and one step
// runs each time the dialog's queue is empty, so the dialog handles every message of an action before the
// next one arrives.
#include "ui/script.h"
#include "ui/msgwait.h"


#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

#include "ui/commctl.h"
#include "ui/menu.h"
#include "transcript_impl.h"
#include "ui/transcript.h"
#include "window_impl.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "win/process.h"
#include "win/thread.h"
#include "win/timer.h"

namespace ui::script {
namespace {

// The script's place in one running dialog. Frames form a stack with the innermost dialog last,
// and a dialog's frame acts only while it is on top. An action taken from the actions queue is
// expanded into steps, and the next action is not taken until those steps have run.
struct Frame {
    HWND dialog = nullptr;
    UINT templateId = 0;
    std::deque<Action> actions;
    std::deque<std::function<void()>> steps;
    // Armed when the expect action is performed and used up by the next dialog that opens. If it
    // is still set when the frame ends, that is logged as an error.
    std::optional<Action> expect;  // the nested dialog announced by `expect`
    bool began = false;            // an action was done
    bool outOfActions = false;     // cancelled because the actions ran out
};

// One script state for the process, reached through st() without a lock, so the functions here
// assume they are called from one thread.
struct State {
    // Actions no dialog has claimed yet. modalStarted moves them into a frame, either all at once
    // or one expect block at a time.
    std::deque<Action> root;
    // Pushing or erasing a frame can invalidate references to the others, so code that holds a
    // Frame& must not use it after something that may open or end a dialog.
    std::vector<Frame> frames;
    std::vector<std::string> log;
    size_t errors = 0;
};

// Created on first use and not destroyed, so calls made while static objects are torn down still
// find it.
State& st() {
    static State* s = new State;
    return *s;
}

std::string utf8(std::u16string_view t) { return win::utf16ToUtf8(t); }

// Adds one line to the log, for example "dialog 100: error: control 5 not found". Only lines
// flagged as errors raise the count that errorCount() reports; a plain note such as "ended: 1"
// does not.
void note(UINT templateId, const std::string& text, bool error) {
    std::string line = "dialog " + std::to_string(templateId) + ": " + (error ? "error: " : "") + text;
    st().log.push_back(line);
    if (error) ++st().errors;
}

// ---------------------------------------------------------------- parsing
struct Lexer {
    // The lexer works on a view, so the text passed to parse must outlive the parsing.
    std::u16string_view s;
    size_t pos = 0;
    int line = 1;
    // Set by next() on an unterminated string and not cleared. parseBlock looks at it when it
    // reads the first token of the following statement, so the branch for the current action need
    // not test for it.
    std::string error;

    // A token: a word, a number, a quoted string (quoted = true), '{', '}', or an end of statement.
    struct Token {
        std::u16string text;
        bool quoted = false;
        bool end = false;  // ';' or a line end
        bool eof = false;
    };

    // Returns the next token and leaves pos just past it. Callers rely on this when they put a
    // one-character brace back with pos -= 1.
    Token next() {
        for (;;) {
            while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t' || s[pos] == u'\r')) ++pos;
            // A '#' starts a comment only where a token could start; inside a word, as in a#b, it
            // is part of the word. The skip stops before the newline, so that newline still ends
            // the statement in front of the comment.
            if (pos < s.size() && s[pos] == u'#') {
                while (pos < s.size() && s[pos] != u'\n') ++pos;
                continue;
            }
            break;
        }
        Token t;
        if (pos >= s.size()) {
            // The end of the text also counts as the end of a statement, so a last line needs no
            // newline. Code that loops over end tokens must therefore test eof too, or it would
            // never stop.
            t.eof = t.end = true;
            return t;
        }
        char16_t c = s[pos];
        if (c == u'\n' || c == u';') {
            // Counted when the newline is consumed, so after a statement has read its end the line
            // number already belongs to the next line.
            if (c == u'\n') ++line;
            ++pos;
            t.end = true;
            return t;
        }
        if (c == u'{' || c == u'}') {
            ++pos;
            t.text = std::u16string(1, c);
            return t;
        }
        if (c == u'"') {
            ++pos;
            t.quoted = true;
            while (pos < s.size() && s[pos] != u'"') {
                char16_t ch = s[pos++];
                // A backslash takes the next character: n, r and t become control characters, and
                // any other stands for itself, which is how a quote or a backslash is written. A
                // Windows path therefore needs doubled backslashes: "C:\\temp" gives C:\temp,
                // while a single one would turn the t into a tab.
                if (ch == u'\\' && pos < s.size()) {
                    char16_t e = s[pos++];
                    ch = e == u'n' ? u'\n' : e == u'r' ? u'\r' : e == u't' ? u'\t' : e;
                }
                if (ch == u'\n') ++line;
                t.text += ch;
            }
            if (pos >= s.size()) {
                error = "unterminated text";
                t.eof = true;
                return t;
            }
            ++pos;
            return t;
        }
        // A word stops at a brace, a quote or a semicolon without consuming it, so "expect 100{"
        // gives the word 100 and then the brace, with no space needed.
        while (pos < s.size() && s[pos] != u' ' && s[pos] != u'\t' && s[pos] != u'\r' && s[pos] != u'\n' &&
               s[pos] != u';' && s[pos] != u'{' && s[pos] != u'}' && s[pos] != u'"')
            t.text += s[pos++];
        return t;
    }
};

// Parses a whole token as a 32-bit number: "0x10" gives 16 and "10" gives 10. Trailing characters,
// an empty text and values outside the int range are refused, and then *out is left alone.
bool toInt(const std::u16string& t, int* out) {
    if (t.empty()) return false;
    const char16_t* end = nullptr;
    int base = (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) ? 16 : 10;
    int64_t v = win::parseInt64(t.c_str(), &end, base);
    if (!end || *end || end == t.c_str()) return false;
    // Checked on the 64-bit value, before the cast could cut it down to something that looks
    // valid.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// Reads an id as a number from 0 to 0xFFFF or as one of three names in any case. kFocus stands for
// the window with the focus; callers for which that makes no sense refuse it themselves. On
// failure *out may already hold the number that was out of range.
bool controlId(const std::u16string& t, int* out) {
    std::u16string u = win::toLower(t);
    if (u == u"focus") {
        *out = kFocus;
        return true;
    }
    if (u == u"idok") {
        *out = 1;
        return true;
    }
    if (u == u"idcancel") {
        *out = 2;
        return true;
    }
    return toInt(t, out) && *out >= 0 && *out <= 0xFFFF;
}

// Turns a message box button into its result code, so "yes" and "6" both give 6. A number is taken
// as it stands, without being checked against the table.
bool answerCode(const std::u16string& t, int* out) {
    static const std::pair<const char16_t*, int> names[] = {{u"ok", 1},    {u"cancel", 2}, {u"abort", 3},
                                                            {u"retry", 4}, {u"ignore", 5}, {u"yes", 6},
                                                            {u"no", 7},    {u"tryagain", 10}, {u"continue", 11}};
    std::u16string u = win::toLower(t);
    for (auto& [n, v] : names)
        if (u == n) {
            *out = v;
            return true;
        }
    return toInt(t, out);
}

using Tok = Lexer::Token;

// Reads statements into out until the text ends or, when nested, until the closing brace, which it
// consumes. Each statement reads its verb, then its arguments, then its end. It calls itself for
// the block of an expect. On a fault it returns false, and out may hold the statements read before
// it.
bool parseBlock(Lexer& lx, std::vector<Action>& out, bool nested, std::string* error) {
    // A statement's faults are told at the line where it starts, not where its reading stopped.
    int statementLine = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(statementLine ? statementLine : lx.line) + ": " + why;
        return false;
    };
    for (;;) {
        Tok t = lx.next();
        // Zero makes fail() use the lexer's current line, which is right for faults found between
        // statements.
        statementLine = 0;
        if (!lx.error.empty()) return fail(lx.error);
        // Must come before the test for end, because the token at the end of the text has both
        // flags set and would otherwise be skipped for ever.
        if (t.eof) return nested ? fail("missing '}'") : true;
        if (t.end) continue;
        // A quoted "}" is ordinary text, so every test for a brace also looks at the quoted flag.
        if (t.text == u"}" && !t.quoted) return nested ? true : fail("unexpected '}'");
        statementLine = lx.line;
        std::u16string verb = win::toLower(t.text);
        std::vector<Tok> args;
        Tok a;
        Action act;
        // Reads exactly n arguments and fails if the statement ends or a bare brace comes first.
        // On success args has at least n entries, so the branches below may index it without
        // checking its size.
        auto readArgs = [&](size_t n) {
            for (size_t i = 0; i < n; ++i) {
                Tok x = lx.next();
                if (x.end || (!x.quoted && (x.text == u"{" || x.text == u"}"))) return false;
                args.push_back(x);
            }
            return true;
        };
        // Accepts the end of a statement. Inside a block the closing brace may also follow
        // directly, as in "expect 100 { ok }", where it ends both the action and the block. At the
        // top level such a brace is refused.
        auto needEnd = [&]() {
            Tok x = lx.next();
            if (x.text == u"}" && !x.quoted && nested) {
                // `}` closes the block right after a statement; put it back.
                lx.pos -= 1;
                return true;
            }
            return x.end;
        };
        // The rest of the statement, for actions with optional arguments; a closing '}' is put back.
        bool ended = false;
        // Takes everything up to the end of the statement, and the branch then decides by the
        // count which form was used. It sets ended so that the common check at the bottom does not
        // look for a second end. A stray brace at the top level is left for the main loop to
        // report.
        auto rest = [&]() {
            std::vector<Tok> r;
            for (;;) {
                Tok x = lx.next();
                if (!x.quoted && x.text == u"}") {
                    lx.pos -= 1;
                    break;
                }
                if (x.end) break;
                r.push_back(x);
            }
            ended = true;
            return r;
        };
        // Tells a bare number from a quoted one: 12 counts and "12" does not.
        auto number = [&](const Tok& x, int* out) { return !x.quoted && toInt(x.text, out); };
        auto isWord = [&](const Tok& x, std::u16string_view w) { return !x.quoted && win::toLower(x.text) == w; };
        // A point of a client area, as the mouse messages carry it.
        auto clientPoint = [&](const Tok& x, const Tok& y, std::vector<int>* out) {
            // Mouse messages carry each coordinate in a signed 16-bit half of LPARAM, so anything
            // outside -32768 to 32767 could not be sent unchanged.
            int px = 0, py = 0;
            if (!number(x, &px) || !number(y, &py) || px < -32768 || px > 32767 || py < -32768 || py > 32767)
                return false;
            *out = {px, py};
            return true;
        };
        std::string v = utf8(verb);
        // Three forms told apart by their count: "click 5" presses the centre, "click 5 100"
        // presses the toolbar button with command 100, which goes into number, and "click 5 10 20"
        // presses a client point, which goes into values.
        if (verb == u"click") {
            act.kind = Kind::Click;
            std::vector<Tok> r = rest();
            // The window with the focus only at a point (an in-place editor, a drop-down's list).
            if (r.empty() || r.size() > 3 || !controlId(r[0].text, &act.id) || (act.id == kFocus && r.size() != 3) ||
                (r.size() == 2 && (!number(r[1], &act.number) || act.number < 0 || act.number > 0xFFFF)) ||
                (r.size() == 3 && !clientPoint(r[1], r[2], &act.values)))
                return fail("click <id> [<command>|<x> <y>]");
        } else if (verb == u"dblclick") {
            act.kind = Kind::DoubleClick;
            std::vector<Tok> r = rest();
            if ((r.size() != 1 && r.size() != 3) || !controlId(r[0].text, &act.id) || act.id == kFocus ||
                (r.size() == 3 && !clientPoint(r[1], r[2], &act.values)))
                return fail("dblclick <id> [<x> <y>]");
        } else if (verb == u"cursor") {
            act.kind = Kind::Cursor;
            if (!readArgs(2) || !clientPoint(args[0], args[1], &act.values)) return fail("cursor <x> <y>");
        } else if (verb == u"rclick") {
            act.kind = Kind::RightClick;
            std::vector<Tok> r = rest();
            if ((r.size() != 1 && r.size() != 3) || !controlId(r[0].text, &act.id) || act.id == kFocus ||
                (r.size() == 3 && !clientPoint(r[1], r[2], &act.values)))
                return fail("rclick <id> [<x> <y>]");
        } else if (verb == u"drag" || verb == u"mdrag") {
            act.kind = verb == u"drag" ? Kind::Drag : Kind::MiddleDrag;
            // The release point may lie in another control (its client area), with Ctrl held or not.
            const std::string form = v + " <id> <x1> <y1> [<id2>] <x2> <y2> [ctrl]";
            std::vector<Tok> r = rest();
            // The trailing word is removed first, so that the counts below tell the two point
            // forms apart. "drag 10 5 5 20 8 8 ctrl" leaves six tokens: number becomes 20, the
            // control of the release, and values becomes 5 5 8 8.
            if (!r.empty() && !r.back().quoted && isWord(r.back(), u"ctrl")) {
                act.text = u"ctrl";
                r.pop_back();
            }
            if ((r.size() != 5 && r.size() != 6) || !controlId(r[0].text, &act.id) || act.id == kFocus) return fail(form);
            if (r.size() == 6 && (!controlId(r[3].text, &act.number) || act.number == kFocus)) return fail(form);
            for (size_t i = 1; i < r.size(); ++i) {
                // Token 3 is the second control's id in the long form, not a coordinate. Skipping
                // it leaves exactly four values in both forms, which expand and describe index
                // without checking.
                if (r.size() == 6 && i == 3) continue;
                int n = 0;
                if (!number(r[i], &n) || n < -32768 || n > 32767) return fail(form);
                act.values.push_back(n);
            }
        } else if (verb == u"move") {
            act.kind = Kind::Move;
            if (!readArgs(3) || !controlId(args[0].text, &act.id) || act.id == kFocus) return fail("move <id> <x> <y>");
            for (size_t i = 1; i < 3; ++i) {
                int n = 0;
                if (!number(args[i], &n) || n < -32768 || n > 32767) return fail("move <id> <x> <y>");
                act.values.push_back(n);
            }
        } else if (verb == u"hover") {
            act.kind = Kind::Hover;
            if (!readArgs(3) || !controlId(args[0].text, &act.id)) return fail("hover <id> <x> <y>");
            for (size_t i = 1; i < 3; ++i) {
                int n = 0;
                if (!number(args[i], &n) || n < -32768 || n > 32767) return fail("hover <id> <x> <y>");
                act.values.push_back(n);
            }
        } else if (verb == u"wheel") {
            act.kind = Kind::Wheel;
            if (!readArgs(2) || !controlId(args[0].text, &act.id) || !number(args[1], &act.number) ||
                act.number < -32768 || act.number > 32767)
                return fail("wheel <id> <delta>");
        } else if (verb == u"file" || verb == u"folder") {
            act.kind = verb == u"file" ? Kind::File : Kind::Folder;
            if (!readArgs(1)) return fail(v + " \"path\"|cancel");
            // The bare word cancel dismisses the dialog, while a quoted "cancel" is a path with
            // that name.
            if (isWord(args[0], u"cancel")) act.cancel = true;
            else if (args[0].quoted && !args[0].text.empty()) act.text = args[0].text;
            else return fail(v + " \"path\"|cancel");
        } else if (verb == u"color") {
            act.kind = Kind::Color;
            std::vector<Tok> r = rest();
            if (r.size() == 1 && isWord(r[0], u"cancel")) {
                act.cancel = true;
            } else {
                if (r.size() != 3) return fail("color <red> <green> <blue>|cancel");
                for (const Tok& x : r) {
                    int n = 0;
                    if (!number(x, &n) || n < 0 || n > 255) return fail("color <red> <green> <blue>|cancel");
                    act.values.push_back(n);
                }
            }
        } else if (verb == u"font") {
            act.kind = Kind::Font;
            std::vector<Tok> r = rest();
            if (r.size() == 1 && isWord(r[0], u"cancel")) {
                act.cancel = true;
            } else {
                int points = 0;
                if (r.size() < 2 || r.size() > 4 || !r[0].quoted || r[0].text.empty() || !number(r[1], &points) ||
                    points <= 0 || points > 1638)
                    return fail("font \"face\" <points> [bold] [italic]|cancel");
                act.text = r[0].text;
                int bold = 0, italic = 0;
                for (size_t i = 2; i < r.size(); ++i) {
                    if (isWord(r[i], u"bold")) bold = 1;
                    else if (isWord(r[i], u"italic")) italic = 1;
                    else return fail("font \"face\" <points> [bold] [italic]|cancel");
                }
                // The flags are stored as 0 or 1 behind the size, so the words may come in either
                // order: font "face" 12 italic gives 12, 0, 1. commonAnswer reads the three by
                // position.
                act.values = {points, bold, italic};
            }
        } else if (verb == u"cell") {
            act.kind = Kind::ClickCell;
            args = rest();
            if (args.size() < 3 || args.size() > 4 || !controlId(args[0].text, &act.id) ||
                !number(args[1], &act.number) || !number(args[2], &act.column) || act.number < 0 || act.column < 0 ||
                (args.size() == 4 && !isWord(args[3], u"ctrl")))
                return fail("cell <id> <row> <column> [ctrl]");
            // A non-empty text is the sign that Ctrl is held; expand tests only whether it is
            // empty. Drag uses the same convention.
            if (args.size() == 4) act.text = u"ctrl";
        } else if (verb == u"type") {
            act.kind = Kind::Type;
            if (!readArgs(2) || !controlId(args[0].text, &act.id) || !args[1].quoted)
                return fail("type <id> \"text\"");
            act.text = args[1].text;
        } else if (verb == u"key") {
            act.kind = Kind::Key;
            if (!readArgs(2) || !controlId(args[0].text, &act.id)) return fail("key <id> <key>");
            // The key's name is not checked here. An unknown one passes the parser and is logged
            // as an error when the action is performed.
            act.text = args[1].text;
        } else if (verb == u"select") {
            act.kind = Kind::Select;
            // `focus` reaches a control no id finds from the dialog, as an in-place combo box in a list.
            if (!readArgs(2) || !controlId(args[0].text, &act.id)) return fail("select <id> <index|\"text\">");
            // Quotes decide the meaning: select 5 "2" looks for an item whose text is 2, while
            // select 5 2 takes the item at index 2, counted from 0.
            if (args[1].quoted) {
                act.byText = true;
                act.text = args[1].text;
            } else if (!toInt(args[1].text, &act.number) || act.number < 0)
                return fail("select <id> <index|\"text\">");
        } else if (verb == u"check") {
            act.kind = Kind::Check;
            if (!readArgs(2) || !controlId(args[0].text, &act.id) || !toInt(args[1].text, &act.number) ||
                act.number < 0 || act.number > 2)
                return fail("check <id> 0|1");
        } else if (verb == u"tab") {
            act.kind = Kind::Tab;
            if (!readArgs(1) || !toInt(args[0].text, &act.number) || act.number < 0) return fail("tab <index> [<id>]");
            // tab reads its own end because the id is optional. The next token may be the block's
            // brace, the end of the statement, or an id that must itself be followed by an end.
            // That is why the common check at the bottom leaves this kind out.
            Tok x = lx.next();
            if (!x.quoted && x.text == u"}") {
                if (!nested) return fail("unexpected '}'");
                lx.pos -= 1;
            } else if (!x.end) {
                if (!controlId(x.text, &act.id) || act.id == kFocus || !needEnd()) return fail("tab <index> [<id>]");
            }
        } else if (verb == u"spin") {
            act.kind = Kind::Spin;
            std::u16string n;
            // A leading plus is cut off before parsing, so +3 gives 3 and -2 stays -2. The sign
            // becomes the direction of the steps.
            if (!readArgs(2) || !controlId(args[0].text, &act.id) ||
                !toInt(args[1].text[0] == u'+' ? args[1].text.substr(1) : args[1].text, &act.number))
                return fail("spin <id> <steps>");
        } else if (verb == u"scroll") {
            act.kind = Kind::Scroll;
            std::vector<Tok> r = rest();
            static const std::pair<const char16_t*, int> codes[] = {
                {u"lineup", SB_LINEUP},     {u"lineleft", SB_LINELEFT},   {u"linedown", SB_LINEDOWN},
                {u"lineright", SB_LINERIGHT}, {u"pageup", SB_PAGEUP},     {u"pageleft", SB_PAGELEFT},
                {u"pagedown", SB_PAGEDOWN}, {u"pageright", SB_PAGERIGHT}, {u"thumbposition", SB_THUMBPOSITION},
                {u"thumbtrack", SB_THUMBTRACK}, {u"top", SB_TOP},        {u"left", SB_LEFT},
                {u"bottom", SB_BOTTOM},     {u"right", SB_RIGHT},         {u"endscroll", SB_ENDSCROLL}};
            bool known = false;
            if (r.size() >= 2 && !r[1].quoted) {
                for (auto& [name, code] : codes)
                    if (win::toLower(r[1].text) == name) act.number = code, known = true;
                // A code that has no name may be given as a number. It is limited to 16 bits
                // because it travels in the low word of WPARAM, with the position in the high
                // word.
                if (!known && toInt(r[1].text, &act.number) && act.number >= 0 && act.number <= 0xFFFF) known = true;
            }
            int position = 0;
            if (r.size() < 2 || r.size() > 3 || !controlId(r[0].text, &act.id) || act.id == kFocus || !known ||
                (r.size() == 3 && (!number(r[2], &position) || position < -32768 || position > 32767)))
                return fail("scroll <id> <code> [<position>]");
            act.values = {position};
        } else if (verb == u"answer") {
            act.kind = Kind::Answer;
            if (!readArgs(1) || !answerCode(args[0].text, &act.number)) return fail("answer <button>");
        } else if (verb == u"expect") {
            act.kind = Kind::Expect;
            if (!readArgs(1) || !toInt(args[0].text, &act.number) || act.number < 0) return fail("expect <template> {");
            // The brace may stand on a later line, so line ends are skipped. The test for eof is
            // needed because that token also counts as an end and would repeat for ever.
            Tok b = lx.next();
            while (b.end && !b.eof) b = lx.next();
            if (b.text != u"{" || b.quoted) return fail("expect <template> {");
            // The nested call has already written its message with the right line, so the failure
            // is passed up without calling fail() again, which would overwrite it.
            if (!parseBlock(lx, act.nested, true, error)) return false;
            statementLine = 0;
            out.push_back(std::move(act));
            // Skips the check for an end below, as the closing brace has ended the statement;
            // another may follow on the same line.
            continue;
        } else if (verb == u"drop") {
            act.kind = Kind::Drop;
            if (!readArgs(1) || !controlId(args[0].text, &act.id) || act.id == kFocus) return fail("drop <id>");
        } else if (verb == u"menu") {
            // With a snapshot name the pop-up's picture is written as it opens.
            act.kind = Kind::Menu;
            std::vector<Tok> r = rest();
            // The snapshot name must be a bare name: both kinds of slash are refused, so it cannot
            // lead into another directory. The snapshot action below has the same rule.
            if ((r.size() != 1 && r.size() != 3) || !toInt(r[0].text, &act.number) || act.number < 0 || act.number > 0xFFFF ||
                (r.size() == 3 && (r[1].quoted || r[1].text != u"snapshot" || r[2].text.empty() ||
                                   r[2].text.find_first_of(u"/\\") != std::u16string::npos)))
                return fail("menu <command> [snapshot <name>]");
            if (r.size() == 3) act.text = r[2].text;
        } else if (verb == u"command") {
            act.kind = Kind::Command;
            if (!readArgs(1) || !toInt(args[0].text, &act.number) || act.number <= 0 || act.number > 0xFFFF)
                return fail("command <command>");
        } else if (verb == u"ok") {
            act.kind = Kind::Ok;
        } else if (verb == u"cancel") {
            act.kind = Kind::Cancel;
        } else if (verb == u"snapshot") {
            act.kind = Kind::Snapshot;
            if (!readArgs(1) || args[0].text.empty() || args[0].text.find_first_of(u"/\\") != std::u16string::npos)
                return fail("snapshot <name>");
            act.text = args[0].text;
        } else if (verb == u"settle") {
            act.kind = Kind::Settle;
        } else if (verb == u"wait") {
            act.kind = Kind::Wait;
            if (!readArgs(1) || !toInt(args[0].text, &act.number) || act.number < 0) return fail("wait <ms>");
        } else {
            return fail("unknown action \"" + v + "\"");
        }
        // Reports what is left over after the fixed arguments. Branches that used rest() have
        // already consumed their end, and reading another here would swallow the start of the next
        // statement.
        if (act.kind != Kind::Tab && !ended && !needEnd()) return fail("too many arguments to " + v);
        out.push_back(std::move(act));
    }
}

// ---------------------------------------------------------------- performing
HWND findControl(HWND root, int id, bool visibleOnly) {
    // Looks at a child, then inside it if it is a container, then at its next sibling, so the
    // first match in that order wins when an id occurs twice. With visibleOnly the match must pass
    // IsWindowVisible, which also needs all its parents to be shown.
    for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(c) == id && (!visibleOnly || IsWindowVisible(c))) return c;
        // Into child dialogs (pages) and control parents, not into controls such as a combo's edit.
        ui::detail::Window* w = ui::detail::find(c);
        if (w && (w->isDialog || (w->exStyle & WS_EX_CONTROLPARENT)))
            if (HWND f = findControl(c, id, visibleOnly)) return f;
    }
    return nullptr;
}

// Whether the window and every window that holds it inside the dialog have WS_VISIBLE (the dialog itself
// may not be shown yet, as tests drive dialogs).
bool shownWithin(HWND dialog, HWND h) {
    // Climbs from the control towards the dialog and fails at the first window without WS_VISIBLE.
    // A window that is not a child, such as a pop-up, ends the climb, because what owns it does
    // not hide it in the way a parent would.
    for (HWND w = h; w && w != dialog; w = GetParent(w)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
        if (!(style & WS_VISIBLE)) return false;
        if (!(style & WS_CHILD)) break;
    }
    return true;
}

// The control shown within its dialog: it and every page that holds it have WS_VISIBLE, though the dialog
// itself may not be shown yet (as tests drive dialogs).
HWND findShownControl(HWND root, int id) {
    for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A hidden child is skipped together with everything in it, so a control on a page that is
        // not selected cannot be returned here.
        if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
        if (GetDlgCtrlID(c) == id) return c;
        ui::detail::Window* w = ui::detail::find(c);
        if (w && (w->isDialog || (w->exStyle & WS_EX_CONTROLPARENT)))
            if (HWND f = findShownControl(c, id)) return f;
    }
    return nullptr;
}

// Lower case, so callers must compare with lower-case literals such as "systabcontrol32".
std::u16string className(HWND h) {
    char16_t buf[64];
    GetClassNameW(h, buf, 64);
    return win::toLower(buf);
}

// Turns a key's name into a virtual key code and reports its modifiers; 0 means unknown. Prefixes
// are stripped in any order: "Ctrl+Shift+F4" sets both flags, leaves "f4" and gives VK_F1 + 3,
// which is VK_F4.
UINT keyCode(const std::u16string& name, bool* ctrl, bool* shift) {
    std::u16string n = win::toLower(name);
    *ctrl = *shift = false;
    for (;;) {
        if (n.rfind(u"ctrl+", 0) == 0) {
            *ctrl = true;
            n = n.substr(5);
        } else if (n.rfind(u"shift+", 0) == 0) {
            *shift = true;
            n = n.substr(6);
        } else
            break;
    }
    static const std::pair<const char16_t*, UINT> names[] = {
        {u"enter", VK_RETURN}, {u"return", VK_RETURN}, {u"esc", VK_ESCAPE}, {u"escape", VK_ESCAPE},
        {u"tab", VK_TAB},      {u"delete", VK_DELETE}, {u"del", VK_DELETE}, {u"insert", VK_INSERT},
        {u"ins", VK_INSERT},   {u"back", VK_BACK},     {u"backspace", VK_BACK}, {u"space", VK_SPACE},
        {u"up", VK_UP},        {u"down", VK_DOWN},     {u"left", VK_LEFT},  {u"right", VK_RIGHT},
        {u"home", VK_HOME},    {u"end", VK_END},       {u"pageup", VK_PRIOR}, {u"pagedown", VK_NEXT}};
    for (auto& [k, v] : names)
        if (n == k) return v;
    // The length test lets a plain "f" fall through to the letters. A number outside 1 to 24
    // matches nothing further down and gives 0.
    if (n.size() >= 2 && n[0] == u'f') {
        int f = 0;
        if (toInt(n.substr(1), &f) && f >= 1 && f <= 24) return VK_F1 + f - 1;
    }
    // The virtual key codes of letters and digits equal their upper-case ASCII codes. This comes
    // before the numeric form, so "5" is the digit key with code 0x35, while "13" falls through
    // and is taken as code 13.
    if (n.size() == 1 && ((n[0] >= u'a' && n[0] <= u'z') || (n[0] >= u'0' && n[0] <= u'9')))
        return win::toUpper(n[0]);
    int v = 0;
    if (toInt(n, &v) && v > 0 && v < 256) return static_cast<UINT>(v);
    return 0;
}

// Steps run after they were made, and an earlier one may have closed the window, so its existence
// is checked at the moment of posting.
void post(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (IsWindow(h)) PostMessageW(h, msg, wp, lp);
}

// Mouse press and release at a point of the control's client area, as two steps.
void clickSteps(Frame& f, HWND h, POINT p, WPARAM keys = 0) {
    // The casts keep the low 16 bits, so a negative coordinate survives: -1 is packed as 0xFFFF
    // and reads as -1 again through GET_X_LPARAM.
    LPARAM lp = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    f.steps.push_back([h, lp, keys] { post(h, WM_LBUTTONDOWN, MK_LBUTTON | keys, lp); });
    // The release no longer carries MK_LBUTTON, since the key flags tell what is down after the
    // event. Extra keys such as MK_CONTROL stay set in both halves of the click.
    f.steps.push_back([h, lp, keys] { post(h, WM_LBUTTONUP, keys, lp); });
}

// The cursor on a point of the window's client area; false when the window is gone.
bool putCursor(HWND h, POINT client) {
    if (!IsWindow(h)) return false;
    ClientToScreen(h, &client);
    SetCursorPos(client.x, client.y);
    return true;
}

// A client rectangle starts at 0,0, so halving right and bottom gives the middle.
POINT centre(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    return POINT{rc.right / 2, rc.bottom / 2};
}

// The first check of an action on a control. It logs the reason when the control is missing or
// disabled, and a false result makes expand return without steps, so the script goes on with its
// next action.
bool usable(Frame& f, HWND h, int id) {
    if (!h) {
        note(f.templateId, "control " + std::to_string(id) + " not found", true);
        return false;
    }
    if (!IsWindowEnabled(h)) {
        note(f.templateId, "control " + std::to_string(id) + " is disabled", true);
        return false;
    }
    return true;
}

// Whether the user could reach the control with the mouse or the keyboard: it and each window that holds
// it inside the dialog (a page) shown and enabled. A dialog never shown (as tests drive them) may not have
// shown its pages either: there only the control itself counts. Says why not, and answers false, as an
// error of the action.
bool reachable(Frame& f, HWND h, int id, const char* what) {
    // The focus is wherever the program put it, so no check of its visibility is made for it.
    if (id == kFocus) return true;
    const bool dialogShown = IsWindowVisible(f.dialog) != FALSE;
    // The control itself is examined in any case, but the windows around it only once the dialog
    // is visible. The walk stops before the dialog, so the dialog's own style is not tested.
    for (HWND w = h; w && w != f.dialog && (w == h || dialogShown); w = GetParent(w)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
        if (!(style & WS_VISIBLE)) {
            note(f.templateId, "control " + std::to_string(id) + " is hidden" + (w == h ? "" : " (it lies on a page that is not shown)") +
                                   ": " + what, true);
            return false;
        }
        if (style & WS_DISABLED) {
            note(f.templateId, "control " + std::to_string(id) + " is disabled" +
                                   (w == h ? "" : " (it lies on a disabled page)") + ": " + what, true);
            return false;
        }
        // A window that is not a child has an owner and not a containing page, so nothing above it
        // can hide it.
        if (!(style & WS_CHILD)) break;
    }
    return true;
}

// Three searches, from strict to loose: truly visible, marked visible inside a dialog not yet
// shown, and any at all. When two pages use the same id, the one on the shown page wins. The last
// search still finds a hidden control, so that reachable can report it as hidden and not as
// missing.
HWND target(Frame& f, int id) {
    if (id == kFocus) return GetFocus();
    HWND h = findControl(f.dialog, id, true);
    if (!h) h = findShownControl(f.dialog, id);
    return h ? h : findControl(f.dialog, id, false);
}

// The focus is tested when the step runs, since the step before it may have moved it. Setting it
// only when it differs avoids needless focus notifications.
void focusStep(Frame& f, HWND h) {
    f.steps.push_back([h] {
        if (IsWindow(h) && GetFocus() != h) SetFocus(h);
    });
}

void tabSteps(Frame& f, HWND tab, int index) {
    int n = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    // The index counts from 0, so with three tabs 2 is the last and 3 is refused.
    if (index >= n) {
        note(f.templateId, "tab " + std::to_string(index) + " does not exist", true);
        return;
    }
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // Clicks the middle of the tab's header: a tab from x 50 to 90 is pressed at x 70. The
    // rectangle is read when the action is expanded, not when the click is posted.
    clickSteps(f, tab, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// Translates a parsed action into the answer for a common dialog. Any kind other than file, color
// or font comes out as a folder, so callers must ask isCommonAnswer first.
ui::CommonAnswer commonAnswer(const Action& a) {
    ui::CommonAnswer c;
    c.kind = a.kind == Kind::File ? ui::CommonKind::File : a.kind == Kind::Color ? ui::CommonKind::Color
             : a.kind == Kind::Font ? ui::CommonKind::Font : ui::CommonKind::Folder;
    c.cancel = a.cancel;
    c.text = a.text;
    // The count is tested because a cancelled answer has no values; the color or font fields then
    // keep their defaults.
    if (a.kind == Kind::Color && a.values.size() == 3) c.color = RGB(a.values[0], a.values[1], a.values[2]);
    if (a.kind == Kind::Font && a.values.size() == 3) {
        c.points = a.values[0];
        c.bold = a.values[1] != 0;
        c.italic = a.values[2] != 0;
    }
    return c;
}

bool isCommonAnswer(Kind k) { return k == Kind::File || k == Kind::Color || k == Kind::Font || k == Kind::Folder; }

// The item of a tree view with the text (without regard to case), depth first; null when there is none.
HTREEITEM findTreeItem(HWND tree, HTREEITEM from, const std::u16string& text) {
    // Compares an item, then searches its children, then goes on to its next sibling. Children are
    // searched whether or not the parent is expanded, so the result may not be on screen yet;
    // treeSelectSteps opens the way to it.
    for (HTREEITEM i = from; i; i = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(i)))) {
        char16_t buf[260] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = i;
        it.pszText = buf;
        it.cchTextMax = 260;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        if (win::compareNoCase(buf, text.c_str()) == 0) return i;
        HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(i)));
        if (HTREEITEM found = findTreeItem(tree, child, text)) return found;
    }
    return nullptr;
}

// Clicks a tree item's label; its collapsed parents are first opened with clicks on their buttons, as the
// user would, each when it is reached (the rows move as the tree opens).
void treeSelectSteps(Frame& f, HWND tree, HTREEITEM item) {
    // The ancestors, outermost first. For an item in B inside A the walk meets B and then A, and
    // inserting at the front gives A, B, the order in which they must be opened.
    std::vector<HTREEITEM> chain;
    for (HTREEITEM p = item; (p = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(p))));)
        chain.insert(chain.begin(), p);
    auto rectOf = [tree](HTREEITEM i, RECT* r, BOOL textOnly) {
        // TVM_GETITEMRECT takes the item's handle in the first bytes of the same RECT that
        // receives the result, so the handle has to be written again before each call. The result
        // is false for an item that is not shown.
        std::memcpy(static_cast<void*>(r), &i, sizeof i);
        return SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(r)) != 0;
    };
    focusStep(f, tree);
    for (HTREEITEM p : chain)
        f.steps.push_back([tree, p, rectOf] {
            // A click on the button of an open parent would close it, so a parent that is already
            // expanded is left alone. The state is asked for as the step runs, as the program may
            // have opened the item meanwhile.
            if (!IsWindow(tree) || (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(p), TVIS_EXPANDED) & TVIS_EXPANDED)) return;
            RECT r{};
            if (!rectOf(p, &r, TRUE)) return;
            int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
            // The button lies half an indent left of the label, and further left when the tree has
            // icons. With the label at 60, an indent of 20 and icons 16 wide, x is 60 - 10 - 19 =
            // 31.
            int x = r.left - indent / 2;
            HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
            int cx = 0, cy = 0;
            if (images && ImageList_GetIconSize(images, &cx, &cy)) x -= cx + 3;
            int y = (r.top + r.bottom) / 2;
            if (x < 0) {
                // No button (a top item without lines at the root): a double click on the label opens it.
                LPARAM lp = MAKELPARAM(static_cast<WORD>(r.left + 2), static_cast<WORD>(y));
                // A full click followed by a double click, the order a mouse gives. All four
                // messages are posted in one step.
                PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, lp);
                PostMessageW(tree, WM_LBUTTONUP, 0, lp);
                PostMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
                PostMessageW(tree, WM_LBUTTONUP, 0, lp);
                return;
            }
            LPARAM lp = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
            PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, lp);
            PostMessageW(tree, WM_LBUTTONUP, 0, lp);
        });
    // Runs after the parents' steps, because the item's rectangle exists only once they are open
    // and its row has moved with them. The id and the template are captured by value, as the frame
    // may not be at the same address by then.
    f.steps.push_back([tree, item, rectOf, templateId = f.templateId, id = GetDlgCtrlID(tree)] {
        RECT r{};
        if (!IsWindow(tree)) return;
        if (!rectOf(item, &r, TRUE)) {
            // A parent refused to open.
            note(templateId, "the item of tree " + std::to_string(id) + " is not shown", true);
            return;
        }
        LPARAM lp = MAKELPARAM(static_cast<WORD>(r.left + 2), static_cast<WORD>((r.top + r.bottom) / 2));
        PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        PostMessageW(tree, WM_LBUTTONUP, 0, lp);
    });
}

// Performs one action in one of three ways: it queues an answer for a box that opens later, logs
// an error, or fills f.steps. It is called when the frame's steps are empty. Most checks are made
// here, against the dialog's state before the action's first step.
void expand(Frame& f, const Action& a) {
    if (isCommonAnswer(a.kind)) {
        // Queued at once and not as a step, so the answer is in place before a following action
        // opens the common dialog. For the same reason a script writes answers before the click
        // that needs them.
        ui::pushCommonAnswer(commonAnswer(a));
        return;
    }
    switch (a.kind) {
    case Kind::Answer: win::msgBoxPushAnswer(a.number); return;
    case Kind::Menu: ui::menuPushAnswer(static_cast<UINT>(a.number), utf8(a.text)); return;
    case Kind::Command: {
        // The item is looked for in the menu bar and its drop-down menus, as the user opens them.
        HWND d = f.dialog;
        const UINT id = static_cast<UINT>(a.number);
        HMENU bar = GetMenu(d);
        // GetMenuState gives -1 for a command that is not in the menu, and a dialog without a menu
        // bar is treated the same way. This must be tested first, as -1 has every flag bit set and
        // would read as disabled.
        const UINT state = bar ? GetMenuState(bar, id, MF_BYCOMMAND) : static_cast<UINT>(-1);
        if (state == static_cast<UINT>(-1)) {
            note(f.templateId, "the menu bar has no command " + std::to_string(id), true);
            return;
        }
        if (state & (MF_GRAYED | MF_DISABLED)) {
            note(f.templateId, "menu command " + std::to_string(id) + " is disabled", true);
            return;
        }
        f.steps.push_back([d, id] { post(d, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        return;
    }
    case Kind::Cursor: {
        // Only the position: what asks GetCursorPos (a timer's hover test) sees it; no message is sent.
        HWND d = f.dialog;
        POINT p{a.values[0], a.values[1]};
        f.steps.push_back([d, p] { putCursor(d, p); });
        return;
    }
    case Kind::Wait:
        // With a clock that runs by itself there is nothing to advance, so the action is refused
        // and the script goes on without waiting.
        if (!win::clockIsManual()) {
            note(f.templateId, "wait needs the manual timer clock", true);
            return;
        }
        f.steps.push_back([ms = a.number] { win::clockAdvance(static_cast<DWORD>(ms)); });
        return;
    case Kind::Settle: {
        // One step that puts itself back while anything is still to come: the loop that runs the steps
        // handles the queue and the due timers before each step.
        auto step = std::make_shared<std::function<void()>>();
        // The function refers to itself weakly; a shared pointer inside it would keep it alive for
        // ever. The queued step holds the shared one, and the loop running that step keeps it
        // until the call returns, so lock() below succeeds.
        std::weak_ptr<std::function<void()>> self = step;
        // Set once when the action is expanded, so the 20 seconds cover all repetitions together.
        const ULONGLONG deadline = GetTickCount64() + 20000;
        HWND d = f.dialog;
        UINT t = f.templateId;
        *step = [self, deadline, d, t] {
            MSG m;
            // As the system paints when the queue is empty: what was invalidated in the dialog is painted.
            std::vector<HWND> windows{d};
            // The list is made before anything is painted, because painting runs the program's
            // code, which may create or destroy windows during an enumeration.
            EnumChildWindows(
                d, [](HWND h, LPARAM all) { reinterpret_cast<std::vector<HWND>*>(all)->push_back(h); return TRUE; },
                reinterpret_cast<LPARAM>(&windows));
            bool painted = false;
            for (HWND h : windows) {
                ui::detail::Window* w = ui::detail::find(h);
                // UpdateWindow stands first in the expression so that it is called for every
                // pending window; the other way round, the first painted one would stop the rest
                // from being painted.
                if (w && w->updatePending && IsWindowVisible(h)) painted = UpdateWindow(h) || painted;
            }
            // Painting counts as work because it can cause more of it. The message is only peeked
            // at and stays in the queue for the loop to dispatch.
            const bool busy = painted || PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) ||
                              win::msUntilNextTimer() == 0 || win::runningCreatedThreads() > 0;
            if (!busy) return;
            if (GetTickCount64() >= deadline) {
                note(t, "settle: still busy after 20 s", true);
                return;
            }
            // With an empty queue what remains is a worker thread or a timer, so a short sleep
            // yields to it. When a message is waiting, the step returns at once to let it be
            // handled.
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) Sleep(2);
            auto again = self.lock();
            State& s = st();
            // The frame is looked up again by its dialog, since frames may have moved in memory or
            // gone since the step was made. If the dialog's frame no longer exists, settling
            // simply ends.
            for (size_t i = s.frames.size(); again && i-- > 0;)
                if (s.frames[i].dialog == d) {
                    s.frames[i].steps.push_front([again] { (*again)(); });
                    return;
                }
        };
        f.steps.push_back([step] { (*step)(); });
        return;
    }
    case Kind::Snapshot: {
        HWND d = f.dialog;
        UINT t = f.templateId;
        std::string name = utf8(a.text);
        // Taken as a step, so the messages of the earlier actions have been handled and the
        // picture shows their effect.
        f.steps.push_back([d, t, name] {
            std::string error;
            if (!ui::transcript::snapshot(d, name, &error)) note(t, "snapshot " + name + " not written: " + error, true);
        });
        return;
    }
    case Kind::Expect:
        // Only one dialog can be awaited at a time. A second expect reports the first as an error
        // and replaces it.
        if (f.expect) note(f.templateId, "expected dialog " + std::to_string(f.expect->number) + " never opened", true);
        f.expect = a;
        return;
    case Kind::Ok:
    case Kind::Cancel: {
        int id = a.kind == Kind::Ok ? IDOK : IDCANCEL;
        HWND b = findControl(f.dialog, id, false);
        // The button must be a direct child of the dialog; one with the same id on a page inside
        // it does not count, and the command is sent to the dialog instead.
        if (b && GetParent(b) == f.dialog) {
            if (!IsWindowEnabled(b)) {
                note(f.templateId, std::string(id == IDOK ? "OK" : "Cancel") + " is disabled", true);
                return;
            }
            clickSteps(f, b, centre(b));
        } else {
            // No such button: the keyboard's Enter or Esc.
            HWND d = f.dialog;
            f.steps.push_back([d, id] {
                post(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            });
        }
        return;
    }
    default: break;
    }

    if (a.kind == Kind::Tab && a.id == 0) {
        // The dialog's tab control, when none is named.
        std::vector<HWND> todo{f.dialog};
        HWND tab = nullptr;
        while (!todo.empty() && !tab) {
            HWND p = todo.front();
            todo.erase(todo.begin());
            for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (className(c) == u"systabcontrol32" && (IsWindowVisible(c) || shownWithin(f.dialog, c))) {
                    tab = c;
                    break;
                }
                todo.push_back(c);
            }
        }
        if (!tab) note(f.templateId, "no tab control", true);
        else if (usable(f, tab, GetDlgCtrlID(tab))) tabSteps(f, tab, a.number);
        // An unnamed tab is complete here, since target() below would look for a control with id
        // 0.
        return;
    }
    // `hover 0 ...` points at the dialog itself.
    HWND h = a.kind == Kind::Hover && a.id == 0 ? f.dialog : target(f, a.id);
    if (!usable(f, h, a.id)) return;
    // What the user does with the mouse buttons or the keyboard reaches only a control they can see and
    // use (a key has its own words, below).
    switch (a.kind) {
    // Kinds not listed, such as drag, move, hover, wheel and scroll, have passed only the usable()
    // check. Key tests reachability in its own branch, after the key's name has been checked.
    case Kind::Click:
    case Kind::DoubleClick:
    case Kind::RightClick:
    case Kind::ClickCell:
    case Kind::Check:
    case Kind::Drop:
    case Kind::Tab:
    case Kind::Spin:
    case Kind::Select:
        if (!reachable(f, h, a.id, "no click reaches it")) return;
        break;
    case Kind::Type:
        if (!reachable(f, h, a.id, "no text reaches it")) return;
        break;
    default: break;
    }
    std::u16string cls = className(h);
    switch (a.kind) {
    case Kind::Click:
        // A number of 0 or more means that a command was given. Plain clicks and clicks at a point
        // keep the negative default and go on to the end of this case.
        if (a.number >= 0) {
            // A toolbar's button by its command.
            if (cls != u"toolbarwindow32") {
                note(f.templateId, "control " + std::to_string(a.id) + " is no toolbar", true);
                return;
            }
            // Gives -1 when the toolbar has no button with the command, which starts the search
            // through the other toolbars.
            auto index = SendMessageW(h, TB_COMMANDTOINDEX, static_cast<WPARAM>(a.number), 0);
            if (index < 0) {
                // Toolbars of one frame may share their id (the framework's): the shown one with the button.
                std::vector<HWND> todo{f.dialog};
                // Looks through all descendants for a visible toolbar with the same id. On success
                // both h and index change together, so the checks and the click below apply to the
                // toolbar that was found.
                while (!todo.empty() && index < 0) {
                    HWND p = todo.back();
                    todo.pop_back();
                    for (HWND c = GetWindow(p, GW_CHILD); c && index < 0; c = GetWindow(c, GW_HWNDNEXT)) {
                        if (c != h && GetDlgCtrlID(c) == a.id && className(c) == u"toolbarwindow32" && IsWindowVisible(c)) {
                            const auto at = SendMessageW(c, TB_COMMANDTOINDEX, static_cast<WPARAM>(a.number), 0);
                            if (at >= 0) {
                                h = c;
                                index = at;
                            }
                        }
                        todo.push_back(c);
                    }
                }
            }
            RECT r{};
            if (index < 0 || !SendMessageW(h, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) ||
                SendMessageW(h, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(a.number), 0) > 0) {
                note(f.templateId, "toolbar " + std::to_string(a.id) + " shows no button " + std::to_string(a.number), true);
                return;
            }
            // An error comes back as a negative value, so it counts as disabled and does not slip
            // through as true.
            if (SendMessageW(h, TB_ISBUTTONENABLED, static_cast<WPARAM>(a.number), 0) <= 0) {
                note(f.templateId, "button " + std::to_string(a.number) + " of toolbar " + std::to_string(a.id) + " is disabled", true);
                return;
            }
            clickSteps(f, h, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            return;
        }
        clickSteps(f, h, a.values.empty() ? centre(h) : POINT{a.values[0], a.values[1]});
        return;
    case Kind::DoubleClick: {
        // As the mouse gives it: the second press arrives as the double click.
        POINT p = a.values.empty() ? centre(h) : POINT{a.values[0], a.values[1]};
        // The first click adds a press and a release, and the two steps below add the double click
        // and its release, so the control sees four messages in all.
        clickSteps(f, h, p);
        LPARAM lp = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
        f.steps.push_back([h, lp] { post(h, WM_LBUTTONDBLCLK, MK_LBUTTON, lp); });
        f.steps.push_back([h, lp] { post(h, WM_LBUTTONUP, 0, lp); });
        return;
    }
    case Kind::RightClick: {
        POINT p = a.values.empty() ? centre(h) : POINT{a.values[0], a.values[1]};
        LPARAM lp = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
        f.steps.push_back([h, lp] { post(h, WM_RBUTTONDOWN, MK_RBUTTON, lp); });
        f.steps.push_back([h, lp] { post(h, WM_RBUTTONUP, 0, lp); });
        return;
    }
    case Kind::Drag:
    case Kind::MiddleDrag: {
        auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
        std::vector<int> v = a.values;
        // -1 means that no second control was named, and the release point is then already in the
        // pressed control's coordinates.
        if (a.number != -1) {
            // The release point of another control, as a point of the pressed one.
            HWND other = target(f, a.number);
            if (!other) {
                note(f.templateId, "control " + std::to_string(a.number) + " not found", true);
                return;
            }
            POINT end{v[2], v[3]};
            MapWindowPoints(other, h, &end, 1);
            v[2] = end.x;
            v[3] = end.y;
        }
        // The pointer goes through the midpoint, so the control gets two moves before the release:
        // from 10,10 to 50,30 it passes 30,20. Controls that start dragging on the first move then
        // still see one at the target.
        LPARAM from = at(v[0], v[1]), mid = at((v[0] + v[2]) / 2, (v[1] + v[3]) / 2), to = at(v[2], v[3]);
        const bool middle = a.kind == Kind::MiddleDrag, ctrl = !a.text.empty();
        const UINT down = middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN, up = middle ? WM_MBUTTONUP : WM_LBUTTONUP;
        // held is sent with the moves, when the button is still down; keys alone goes with the
        // release.
        const WPARAM button = middle ? MK_MBUTTON : MK_LBUTTON, keys = ctrl ? MK_CONTROL : 0, held = button | keys;
        // Ctrl goes down once the button is: the press chooses as a plain press does, the drop sees Ctrl.
        f.steps.push_back([h, from, down, button] { post(h, down, button, from); });
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYDOWN, VK_CONTROL, 1); });
        // Moves go to the window that holds the capture, as the mouse's do.
        auto move = [h](LPARAM lp) {
            HWND c = GetCapture();
            HWND to = c ? c : h;
            if (to != h) {
                POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                MapWindowPoints(h, to, &p, 1);
                lp = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
            }
            return std::make_pair(to, lp);
        };
        for (LPARAM lp : {mid, to})
            f.steps.push_back([move, lp, held] {
                auto [w, l] = move(lp);
                post(w, WM_MOUSEMOVE, held, l);
            });
        // The release follows the capture as the moves do; sent to h alone, it could miss a window
        // that took over the drag.
        f.steps.push_back([move, to, up, keys] {
            auto [w, l] = move(to);
            post(w, up, keys, l);
        });
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYUP, VK_CONTROL, 0xC0000001); });
        return;
    }
    case Kind::Move: {
        // To the window that holds the capture, as the mouse's moves go.
        POINT p{a.values[0], a.values[1]};
        // No button flag is sent, so this is a plain pointer move. Unlike hover, it leaves the
        // real cursor position as it was.
        f.steps.push_back([h, p] {
            HWND c = GetCapture();
            HWND to = c ? c : h;
            POINT q = p;
            if (to != h) MapWindowPoints(h, to, &q, 1);
            post(to, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(q.x), static_cast<WORD>(q.y)));
        });
        return;
    }
    case Kind::Hover: {
        POINT p{a.values[0], a.values[1]};
        // Moves the cursor first, so a handler that asks GetCursorPos agrees with the message. The
        // message is sent and not posted, so it has been handled when the step returns.
        f.steps.push_back([h, p] {
            if (putCursor(h, p))
                SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        });
        return;
    }
    case Kind::Wheel: {
        POINT p = centre(h);
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages.
        ClientToScreen(h, &p);
        int delta = a.number;
        f.steps.push_back([h, p, delta] {
            // The delta goes into the high word as a signed 16-bit value: -120 is packed as
            // 0xFF88.
            post(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        });
        return;
    }
    case Kind::ClickCell: {
        if (cls != u"syslistview32") {
            note(f.templateId, "control " + std::to_string(a.id) + " is no list view", true);
            return;
        }
        RECT r{LVIR_BOUNDS, a.column, 0, 0};
        // LVM_GETSUBITEMRECT reads its input from the RECT it fills: the column from top and the
        // wanted part from left. These two assignments decide the request, whatever the
        // initializer put there.
        r.top = a.column;
        r.left = LVIR_LABEL;
        if (!SendMessageW(h, LVM_GETSUBITEMRECT, a.number, reinterpret_cast<LPARAM>(&r))) {
            note(f.templateId, "list " + std::to_string(a.id) + " has no cell " + std::to_string(a.number) + "," +
                                   std::to_string(a.column), true);
            return;
        }
        // With Ctrl held down across the click, as GetKeyState and the click's key flags report it.
        bool ctrl = !a.text.empty();
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYDOWN, VK_CONTROL, 1); });
        clickSteps(f, h, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, ctrl ? MK_CONTROL : 0);
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYUP, VK_CONTROL, 0xC0000001); });
        return;
    }
    case Kind::Type: {
        HWND edit = h;
        if (cls == u"combobox") {
            // A combo box's text belongs to its edit child, so the typing goes there. A drop-down
            // list has no such child and can only be used with select.
            edit = GetDlgItem(h, kComboEditId);
            if (!edit) {
                note(f.templateId, "combo box " + std::to_string(a.id) + " has no edit field", true);
                return;
            }
        }
        // Asks the control itself whether it takes characters or has a selectable text, which also
        // covers classes that are not plain edits.
        if (!(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & (DLGC_HASSETSEL | DLGC_WANTCHARS))) {
            note(f.templateId, "control " + std::to_string(a.id) + " takes no typed text", true);
            return;
        }
        focusStep(f, edit);
        // Selecting everything makes the first character replace the old text, so type sets the
        // whole content and does not append. For "ab" the steps are focus, select all, a, b.
        f.steps.push_back([edit] {
            if (IsWindow(edit)) SendMessageW(edit, EM_SETSEL, 0, -1);
        });
        // An empty text sends no characters that could replace the selection, so a backspace
        // deletes it.
        if (a.text.empty()) f.steps.push_back([edit] { post(edit, WM_CHAR, VK_BACK, 1); });
        for (char16_t c : a.text) f.steps.push_back([edit, c] { post(edit, WM_CHAR, c, 1); });
        return;
    }
    case Kind::Key: {
        bool ctrl = false, shift = false;
        UINT vk = keyCode(a.text, &ctrl, &shift);
        if (!vk) {
            note(f.templateId, "unknown key \"" + utf8(a.text) + "\"", true);
            return;
        }
        // No keyboard reaches a control its program has hidden, or one on a page not shown: a key sent there
        // would be logged as pressed though nobody could press it. (A dialog not shown yet, as tests make
        // them, keeps its keys.)
        if (!reachable(f, h, a.id, "no key reaches it")) return;
        // With kFocus, h is already the focused window and needs no step.
        if (a.id != kFocus) focusStep(f, h);
        // Modifiers go down before the key and come up after it in reverse order, so the key's own
        // messages arrive while they are held.
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYDOWN, VK_CONTROL, 1); });
        if (shift) f.steps.push_back([h] { post(h, WM_KEYDOWN, VK_SHIFT, 1); });
        f.steps.push_back([h, vk] { post(h, WM_KEYDOWN, vk, 1); });
        // Characters of Ctrl with a letter, as the keyboard makes them (Ctrl+C is 3).
        if (ctrl && vk >= 'A' && vk <= 'Z') f.steps.push_back([h, vk] { post(h, WM_CHAR, vk - 'A' + 1, 1); });
        // Backspace edits the text through WM_CHAR, as in the type action, so the key-down message
        // alone would not be enough.
        if (!ctrl && vk == VK_BACK) f.steps.push_back([h] { post(h, WM_CHAR, VK_BACK, 1); });
        f.steps.push_back([h, vk] { post(h, WM_KEYUP, vk, 0xC0000001); });
        if (shift) f.steps.push_back([h] { post(h, WM_KEYUP, VK_SHIFT, 0xC0000001); });
        if (ctrl) f.steps.push_back([h] { post(h, WM_KEYUP, VK_CONTROL, 0xC0000001); });
        return;
    }
    case Kind::Check: {
        if (cls != u"button") {
            note(f.templateId, "control " + std::to_string(a.id) + " is no button", true);
            return;
        }
        LRESULT now = SendMessageW(h, BM_GETCHECK, 0, 0);
        // A click is sent only when the state differs, so "check 5 1" on a box already checked
        // does nothing and raises no notification in the program.
        if (now != a.number) {
            focusStep(f, h);
            clickSteps(f, h, centre(h));
        }
        return;
    }
    case Kind::Tab:
        if (cls != u"systabcontrol32") note(f.templateId, "control " + std::to_string(a.id) + " is no tab control", true);
        else tabSteps(f, h, a.number);
        return;
    case Kind::Drop:
        if (cls != u"combobox") {
            note(f.templateId, "control " + std::to_string(a.id) + " is no combo box", true);
            return;
        }
        // A click on an open combo box would close its list again.
        if (SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0)) return;  // already open
        focusStep(f, h);
        clickSteps(f, h, POINT{2, 2});  // the combo's own click drops the list
        return;
    case Kind::Scroll: {
        // A slider tells its parent the same way (a line step, the thumb dragged to a position).
        const bool slider = cls == u"msctls_trackbar32";
        if (cls != u"scrollbar" && !slider) {
            note(f.templateId, "control " + std::to_string(a.id) + " is no scroll bar", true);
            return;
        }
        const int code = a.number, position = a.values.empty() ? 0 : a.values[0];
        // Tells the parent what the bar would have told it, with the bar's handle in LPARAM. The
        // bar's own position is not set here; moving the thumb is left to the program's handler.
        f.steps.push_back([h, code, position, slider] {
            if (!IsWindow(h)) return;
            // The orientation bit depends on the class, and the parent gets WM_VSCROLL or
            // WM_HSCROLL accordingly.
            const bool vertical = (GetWindowLongW(h, GWL_STYLE) & (slider ? TBS_VERT : SBS_VERT)) != 0;
            SendMessageW(GetParent(h), vertical ? WM_VSCROLL : WM_HSCROLL,
                         MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), reinterpret_cast<LPARAM>(h));
        });
        return;
    }
    case Kind::Spin: {
        if (cls != u"msctls_updown32") {
            note(f.templateId, "control " + std::to_string(a.id) + " is no up-down control", true);
            return;
        }
        int n = a.number;
        // One step for each unit, so the dialog handles every change before the next: -2 gives two
        // steps of -1, and 0 gives none.
        for (int i = 0; i < std::abs(n); ++i)
            f.steps.push_back([h, n] {
                if (IsWindow(h)) ui::detail::upDownStep(h, n > 0 ? 1 : -1);
            });
        return;
    }
    case Kind::Select: {
        int index = a.number;
        auto missing = [&] {
            note(f.templateId, "control " + std::to_string(a.id) + " has no item " +
                                   (a.byText ? "\"" + utf8(a.text) + "\"" : std::to_string(a.number)), true);
        };
        if (cls == u"combobox") {
            // Starting at -1 searches the whole list. No match gives a negative index, which the
            // range check below turns into the missing-item error.
            if (a.byText) index = static_cast<int>(SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                 reinterpret_cast<LPARAM>(a.text.c_str())));
            if (index < 0 || index >= SendMessageW(h, CB_GETCOUNT, 0, 0)) return missing();
            focusStep(f, h);
            // Drops the list, chooses, closes it and then reports the change, all in one step.
            // Setting the selection by message does not notify the parent, so the notifications
            // are sent by hand. The window is tested again along the way because a handler may
            // have destroyed it.
            f.steps.push_back([h, index] {
                if (!IsWindow(h)) return;
                SendMessageW(h, CB_SHOWDROPDOWN, TRUE, 0);
                if (!IsWindow(h)) return;
                SendMessageW(h, CB_SETCURSEL, index, 0);
                ui::detail::notifyParent(h, CBN_SELENDOK);
                if (!IsWindow(h)) return;
                SendMessageW(h, CB_SHOWDROPDOWN, FALSE, 0);
                if (IsWindow(h)) ui::detail::notifyParent(h, CBN_SELCHANGE);
            });
        } else if (cls == u"listbox") {
            if (a.byText) index = static_cast<int>(SendMessageW(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                 reinterpret_cast<LPARAM>(a.text.c_str())));
            if (index < 0 || index >= SendMessageW(h, LB_GETCOUNT, 0, 0)) return missing();
            focusStep(f, h);
            // In the middle of the row, clear of a check list's boxes.
            RECT client{};
            GetClientRect(h, &client);
            // The y position assumes rows 16 high and counts from the first visible one: item 5
            // with item 2 at the top gives (5 - 2) * 16 + 8 = 56, the middle of the fourth row.
            clickSteps(f, h, POINT{std::max<LONG>(2, client.right / 2),
                                   static_cast<LONG>((index - SendMessageW(h, LB_GETTOPINDEX, 0, 0)) * 16 + 8)});
        } else if (cls == u"syslistview32") {
            int n = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
            if (a.byText) {
                // Takes the first row whose first column matches without regard to case. If none
                // does, index stays -1 and is reported as missing.
                index = -1;
                for (int i = 0; i < n && index < 0; ++i) {
                    char16_t buf[260];
                    LVITEMW it{};
                    it.pszText = buf;
                    it.cchTextMax = 260;
                    SendMessageW(h, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&it));
                    if (win::compareNoCase(buf, a.text.c_str()) == 0) index = i;
                }
            }
            if (index < 0 || index >= n) return missing();
            RECT r{};
            // LVM_GETITEMRECT reads the wanted part from left and then overwrites the RECT with
            // the result.
            r.left = LVIR_BOUNDS;
            SendMessageW(h, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
            clickSteps(f, h, POINT{r.left + 2, (r.top + r.bottom) / 2});
        } else if (cls == u"systreeview32") {
            HTREEITEM item = nullptr;
            HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            if (a.byText) {
                item = findTreeItem(h, first, a.text);
            } else {
                // The index counts the rows shown.
                item = first;
                // Children of collapsed items are passed over, so the same index can mean another
                // item after a branch has been opened. Running past the last row gives null, which
                // is reported as missing.
                for (int i = 0; i < index && item; ++i)
                    item = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
            }
            if (!item) return missing();
            treeSelectSteps(f, h, item);
        } else if (cls == u"systabcontrol32") {
            tabSteps(f, h, index);
        } else if (cls == u"msctls_trackbar32") {
            // A slider has positions and no texts, so a quoted argument cannot match.
            if (a.byText) return missing();
            f.steps.push_back([h, index] {
                if (IsWindow(h)) ui::detail::trackBarMove(h, index);
            });
        } else {
            note(f.templateId, "control " + std::to_string(a.id) + " has no items to select", true);
        }
        return;
    }
    default: return;
    }
}

// An action as the script wrote it, for the UI log.
std::string describe(const Action& a) {
    auto id = [&] { return a.id == kFocus ? std::string("focus") : std::to_string(a.id); };
    auto q = [&](const std::u16string& t) { return "\"" + utf8(t) + "\""; };
    auto values = [&] {
        std::string s;
        for (int v : a.values) s += " " + std::to_string(v);
        return s;
    };
    switch (a.kind) {
    case Kind::Click: return "click " + id() + (a.number >= 0 ? " " + std::to_string(a.number) : "") + values();
    case Kind::ClickCell:
        return "cell " + id() + " " + std::to_string(a.number) + " " + std::to_string(a.column) +
               (a.text.empty() ? "" : " ctrl");
    case Kind::Type: return "type " + id() + " " + q(a.text);
    case Kind::Key: return "key " + id() + " " + utf8(a.text);
    case Kind::Select: return "select " + id() + " " + (a.byText ? q(a.text) : std::to_string(a.number));
    case Kind::Check: return "check " + id() + " " + std::to_string(a.number);
    case Kind::Tab: return "tab " + std::to_string(a.number) + (a.id ? " " + id() : "");
    case Kind::Spin: return "spin " + id() + " " + std::to_string(a.number);
    case Kind::Scroll: return "scroll " + id() + " " + std::to_string(a.number) + values();
    case Kind::Answer: return "answer " + std::to_string(a.number);
    case Kind::Expect: return "expect " + std::to_string(a.number);
    case Kind::Ok: return "ok";
    case Kind::Cancel: return "cancel";
    case Kind::Wait: return "wait " + std::to_string(a.number);
    case Kind::Settle: return "settle";
    case Kind::Menu: return "menu " + std::to_string(a.number) + (a.text.empty() ? "" : " snapshot " + utf8(a.text));
    case Kind::Command: return "command " + std::to_string(a.number);
    case Kind::Drop: return "drop " + id();
    case Kind::RightClick: return "rclick " + id() + values();
    case Kind::DoubleClick: return "dblclick " + id() + values();
    case Kind::Cursor: return "cursor" + values();
    case Kind::Drag:
    case Kind::MiddleDrag: {
        // Keeps the script's order, with the second control's id between the two points. It reads
        // four values unchecked, so a drag built by hand and passed to push() must have all four.
        std::string v = " " + std::to_string(a.values[0]) + " " + std::to_string(a.values[1]) +
                        (a.number != -1 ? " " + std::to_string(a.number) : "") + " " + std::to_string(a.values[2]) +
                        " " + std::to_string(a.values[3]);
        return (a.kind == Kind::Drag ? "drag " : "mdrag ") + id() + v + (a.text.empty() ? "" : " ctrl");
    }
    case Kind::Wheel: return "wheel " + id() + " " + std::to_string(a.number);
    case Kind::Hover: return "hover " + id() + values();
    case Kind::Move: return "move " + id() + values();
    case Kind::File: return a.cancel ? "file cancel" : "file " + q(a.text);
    case Kind::Color: return a.cancel ? "color cancel" : "color" + values();
    case Kind::Font: return a.cancel ? "font cancel" : "font " + q(a.text) + values();
    case Kind::Folder: return a.cancel ? "folder cancel" : "folder " + q(a.text);
    case Kind::Snapshot: return "snapshot " + q(a.text);
    }
    return "?";
}

}  // namespace

// Returns the whole script or nothing: one fault anywhere gives nullopt and a message with its
// line. The error pointer may be null.
std::optional<std::vector<Action>> parse(std::u16string_view text, std::string* error) {
    Lexer lx;
    lx.s = text;
    std::vector<Action> out;
    if (!parseBlock(lx, out, false, error)) return std::nullopt;
    return out;
}

bool load(std::u16string_view text, std::string* error) {
    auto actions = parse(text, error);
    if (!actions) return false;
    // Reached only after the whole text has been parsed, so a script with a fault adds nothing to
    // the queue. A good one goes behind what is already there.
    for (auto& a : *actions) st().root.push_back(std::move(a));
    return true;
}

// Skips the parser and its checks, so the caller must fill in the fields the kind needs; expand
// indexes values without testing its size for cursor, move, hover and drag.
void push(const Action& action) { st().root.push_back(action); }
// Counts what no dialog has claimed yet. An expect with its whole block is one entry, and actions
// already handed to a running dialog are not included.
size_t pendingCount() { return st().root.size(); }

void clear() {
    State& s = st();
    s.root.clear();
    s.log.clear();
    s.errors = 0;
    // The frames themselves stay, because their dialogs are still running and modalEnded will look
    // for them. They are only emptied, so they neither act further nor report leftovers.
    for (auto& f : s.frames) {
        f.actions.clear();
        f.steps.clear();
        f.expect.reset();
    }
}

namespace {
DWORD g_patience = 0;
ActionSource g_source;
}
// Once a source is set, fetchBlock asks it and no longer looks at the script file. An empty
// function brings the file back.
void setActionSource(ActionSource source) { g_source = std::move(source); }
void setPatience(DWORD ms) { g_patience = ms; }
DWORD patience() { return g_patience; }

std::vector<std::string> log() { return st().log; }
size_t errorCount() { return st().errors; }

}  // namespace ui::script

namespace ui::detail {
using namespace ui::script;

namespace {
// ORVA_UI_SCRIPT: the `!dialog` ... `!end` blocks of a file, oldest first, for a program that set no source
// of its own. Other lines of the file (a host script's) are passed over.
bool takeFileBlock(std::vector<std::u16string>& lines) {
    static auto* blocks = new std::deque<std::vector<std::u16string>>;
    static auto* readFrom = new std::string;
    const char* path = std::getenv("ORVA_UI_SCRIPT");
    if (!path || !*path) return false;
    if (*readFrom != path) {
        // Read once; a program that names another file starts over with its blocks.
        *readFrom = path;
        blocks->clear();
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            ui::transcript::note(std::string("ORVA_UI_SCRIPT: cannot read ") + path);
            return false;
        }
        std::string raw;
        // Null while outside a block, which makes the loop ignore the line. The pointer stays
        // valid as blocks are added, because appending to a deque does not move its elements.
        std::vector<std::u16string>* block = nullptr;
        while (std::getline(in, raw)) {
            // Removes a UTF-8 byte order mark, which would otherwise keep the first line from
            // matching a marker.
            if (raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
            std::u16string line = win::utf8ToUtf16(raw);
            // Trims both ends, including the carriage return that binary reading leaves on lines
            // ending in CR LF. A blank line gives npos and becomes empty.
            size_t a = line.find_first_not_of(u" \t\r"), b = line.find_last_not_of(u" \t\r");
            line = a == std::u16string::npos ? std::u16string() : line.substr(a, b - a + 1);
            std::u16string lower = win::toLower(line);
            if (!block && lower == u"!dialog") {
                block = &blocks->emplace_back();
            } else if (block && lower == u"!end") {
                block = nullptr;
            } else if (block && !line.empty() && line[0] != u';') {
                // Blank lines and lines starting with a semicolon are dropped here, while lines
                // starting with # are kept and skipped later by the lexer.
                block->push_back(line);
            }
        }
    }
    if (blocks->empty()) return false;
    lines = std::move(blocks->front());
    blocks->pop_front();
    return true;
}

// Fills the empty queue from the source, for a dialog that opens at the top level.
void fetchBlock(UINT templateId) {
    std::vector<std::u16string> lines;
    if (g_source ? !g_source(lines) : !takeFileBlock(lines)) return;
    std::u16string text;
    // Each entry becomes one line, so the line in an error message counts the lines of this block
    // and not those of the file it came from.
    for (const auto& l : lines) text += l + u"\n";
    std::string error;
    // A refused block leaves the queue empty, so the dialog starts without actions and the error
    // is in the log.
    if (!load(text, &error)) note(templateId, "script block refused: " + error, true);
}
}  // namespace

// Makes the frame for a dialog and decides which actions are its own: the block of the outer
// dialog's expect, a leading expect in the queue that names it, or else the whole queue. A dialog
// that opens unannounced inside another gets no actions and is logged as an error.
void modalStarted(HWND modal) {
    dialogOpened(modal, true);
    State& s = st();
    Frame f;
    f.dialog = modal;
    f.templateId = ui::dialogTemplateId(modal);
    // Only for a dialog at the top level with nothing queued; a nested one must get its actions
    // from the dialog that opened it.
    if (s.frames.empty() && s.root.empty()) fetchBlock(f.templateId);
    if (!s.frames.empty()) {
        Frame& outer = s.frames.back();
        if (!outer.expect && !outer.actions.empty() && outer.actions.front().kind == Kind::Expect &&
            static_cast<UINT>(outer.actions.front().number) == f.templateId) {
            // Opened by the dialog itself before its user's first action (a message it posted itself): the
            // block expecting it is its own.
            outer.expect = outer.actions.front();
            outer.actions.erase(outer.actions.begin());
        }
        if (!outer.expect) {
            note(f.templateId, "opened without an expect in dialog " + std::to_string(outer.templateId), true);
        } else if (static_cast<UINT>(outer.expect->number) != f.templateId) {
            note(f.templateId, "opened where dialog " + std::to_string(outer.expect->number) + " was expected", true);
            // The wrong dialog uses up the expectation, so it is not reported a second time when
            // the outer dialog ends.
            outer.expect.reset();
        } else {
            f.actions.assign(outer.expect->nested.begin(), outer.expect->nested.end());
            outer.expect.reset();
        }
    } else if (!s.root.empty() && s.root.front().kind == Kind::Expect &&
               static_cast<UINT>(s.root.front().number) == f.templateId) {
        // A script of several dialogs in turn: this one's block.
        Action e = s.root.front();
        s.root.pop_front();
        f.actions.assign(e.nested.begin(), e.nested.end());
    } else {
        // The first action names no matching dialog, so everything queued belongs to this one,
        // including any expects, which then announce dialogs it opens itself.
        f.actions.assign(s.root.begin(), s.root.end());
        s.root.clear();
    }
    // Last, because growing the vector can move the frames and leave the reference to the outer
    // one dangling.
    s.frames.push_back(std::move(f));
}

void modalEnded(HWND modal, INT_PTR result) {
    State& s = st();
    // Searches from the innermost frame outwards and does nothing for a window without one, so a
    // call for an unknown dialog is harmless.
    for (size_t i = s.frames.size(); i-- > 0;) {
        if (s.frames[i].dialog != modal) continue;
        Frame& f = s.frames[i];
        if (f.expect) note(f.templateId, "expected dialog " + std::to_string(f.expect->number) + " never opened", true);
        if (!f.actions.empty())
            note(f.templateId, std::to_string(f.actions.size()) + " actions left unused", true);
        note(f.templateId, "ended: " + std::to_string(result), false);
        // Must come before the erase, since f refers to the element being removed.
        dialogEnded(modal, result, f.outOfActions);
        s.frames.erase(s.frames.begin() + static_cast<long>(i));
        return;
    }
}

// Serves a common dialog opened with no scripted dialog around it, when no frame exists to expand
// the action. If the front of the queue is another kind of answer or another action, it stays
// there and the result is false.
bool takeLeadingCommonAnswer(ui::CommonKind kind, ui::CommonAnswer* out) {
    State& s = st();
    if (!s.frames.empty() || s.root.empty() || !isCommonAnswer(s.root.front().kind)) return false;
    ui::CommonAnswer c = commonAnswer(s.root.front());
    if (c.kind != kind) return false;
    s.root.pop_front();
    *out = c;
    return true;
}

// Does one step for a modal loop. True means something was done and its messages should be handled
// before the next call. False means that the dialog is not the innermost one or that its actions
// have run out.
bool runNextAction(HWND modal) {
    State& s = st();
    if (s.frames.empty() || s.frames.back().dialog != modal) return false;
    for (;;) {
        Frame& f = s.frames.back();
        if (!f.steps.empty()) {
            // Moved out and removed before it is called, because the step may open a dialog, which
            // pushes a frame and can invalidate f, or may put new steps into this queue.
            auto step = std::move(f.steps.front());
            f.steps.pop_front();
            step();
            return true;
        }
        if (f.actions.empty()) {
            note(f.templateId, "no actions left, cancelled", false);
            // Tells modalEnded that the dialog was closed for lack of actions and not by one of
            // them.
            f.outOfActions = true;
            return false;
        }
        Action a = std::move(f.actions.front());
        f.actions.pop_front();
        dialogAction(modal, describe(a), !f.began);
        f.began = true;
        // For "answer yes; click 5" one call goes through here twice: the answer adds no steps and
        // the loop goes on, the click adds two, and the press runs before the call returns. The
        // release waits for the next call.
        expand(f, a);
        // An action without steps (answer, expect, a refused one) lets the next action follow at once.
        if (s.frames.empty() || s.frames.back().dialog != modal) return true;
        if (s.frames.back().steps.empty()) continue;
    }
}

}  // namespace ui::detail

namespace ui::script {

namespace {
void runActions(HWND window, const std::vector<Action>& actions, const MessageFilter& filter);
}

// Runs a script on a window to its end before returning. False means that the window is gone or
// the text has a fault; actions that fail along the way are found in the log, and the result is
// still true.
bool runOnWindow(HWND window, std::u16string_view text, std::string* error, const MessageFilter& filter) {
    if (!IsWindow(window)) {
        if (error) *error = "no such window";
        return false;
    }
    auto actions = parse(text, error);
    if (!actions) return false;
    runActions(window, *actions, filter);
    return true;
}

// Lets the queued script act on a window that has no modal loop of its own. It declines while any
// frame exists, so a wait inside a running action does not start a second script. True means that
// actions were run.
bool modelessTurn(HWND window) {
    if (!IsWindow(window)) return false;
    State& s = st();
    if (!s.frames.empty()) return false;
    if (s.root.empty()) ui::detail::fetchBlock(ui::dialogTemplateId(window));
    if (s.root.empty()) return false;
    std::vector<Action> actions(s.root.begin(), s.root.end());
    // Emptied before running, so a dialog opened by these actions cannot take them a second time
    // from the queue.
    s.root.clear();
    runActions(window, actions, {});
    return true;
}

namespace {
void runActions(HWND window, const std::vector<Action>& actions, const MessageFilter& filter) {
    State& s = st();
    {
        // The scope ends the life of the moved-from frame; from here on the one in s.frames is
        // used.
        Frame f;
        f.dialog = window;
        f.templateId = ui::dialogTemplateId(window);
        f.actions.assign(actions.begin(), actions.end());
        s.frames.push_back(std::move(f));
    }
    // Everything queued is handled before the next step, as the host's loop would.
    auto pump = [&filter] {
        MSG m;
        size_t flood = 0;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Taking WM_QUIT out of the queue would hide it from the program's own loop, so it
                // is posted again and the script stops.
                PostQuitMessage(static_cast<int>(m.wParam));
                return false;
            }
            // Stops a window that keeps posting to itself from holding the script here for ever.
            if (++flood > 100000) return false;
            // The caller's filter comes first; a message it takes is neither pre-translated nor
            // dispatched.
            if (filter && filter(&m)) continue;
            // As a program of the class framework pre-translates what its loop takes.
            if (ui::detail::preTranslate(nullptr, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        return true;
    };
    // Copied, because it is needed after the loop, when references into the frames may no longer
    // hold.
    const UINT templateId = s.frames.back().templateId;
    while (pump()) {
        // A due timer may post messages, so the queue is emptied again before the next step.
        if (win::runDueTimers() > 0) continue;
        // An earlier step may have destroyed the window or changed the stack of frames, and the
        // remaining actions then have nothing to act on.
        if (!IsWindow(window) || s.frames.empty() || s.frames.back().dialog != window) break;
        Frame& f = s.frames.back();
        if (!f.steps.empty()) {
            // Taken out before the call for the same reason as in runNextAction: a modal dialog
            // opened by the step pushes its own frame.
            auto step = std::move(f.steps.front());
            f.steps.pop_front();
            step();
            continue;
        }
        if (f.actions.empty()) break;
        Action a = std::move(f.actions.front());
        f.actions.pop_front();
        ui::detail::dialogAction(window, describe(a), !f.began);
        f.began = true;
        expand(f, a);
    }
    // The frame is found by its window and not assumed to be the last. Removing it here is what
    // lets modelessTurn run again.
    for (size_t i = s.frames.size(); i-- > 0;) {
        if (s.frames[i].dialog != window) continue;
        if (s.frames[i].expect)
            note(templateId, "expected dialog " + std::to_string(s.frames[i].expect->number) + " never opened", true);
        s.frames.erase(s.frames.begin() + static_cast<long>(i));
        break;
    }
}
}  // namespace

}  // namespace ui::script

// Returns TRUE when the caller should look at its queue again and FALSE when nothing more can
// come. Messages have priority, then due timers, then real waiting for the next timer, and the
// scripted user last.
extern "C" BOOL WaitMessage() {
    for (;;) {
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
        if (win::runDueTimers() > 0) continue;
        const DWORD wait = win::msUntilNextTimer();
        // With the manual clock time does not pass by itself, so waiting for a timer would not
        // end; control goes on to the script, whose wait action can advance the clock.
        if (wait != INFINITE && !win::clockIsManual()) {
            win::waitForNextTimer(wait);
            continue;
        }
        // Nothing else can arrive: the scripted user acts on the active window, or has nothing to do.
        HWND active = GetActiveWindow();
        // The script's turn has run its own message loop, so the queue may be empty when TRUE is
        // returned. FALSE also covers the case in which no window is active.
        if (!active || !ui::script::modelessTurn(active)) return FALSE;
        return TRUE;
    }
}
