// Parser of resource statements and the encoders of their payloads (string blocks, dialog templates,
// menu templates in the Windows layouts).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "rc.h"

namespace fs = std::filesystem;

namespace rc {

namespace {

// Turns the token list of a resource script into binary resource records in the layouts that
// Windows loads. A single cursor over the tokens drives a recursive descent: each statement reads
// a name and a type, a method for that type consumes the rest and encodes it through a
// little-endian byte buffer, and the finished record joins the output list. String tables are the
// exception: their texts gather in a map while the script is read and become blocks of 16 once the
// last statement is done. A LANGUAGE statement at script level changes the default for the
// statements after it, so order matters. The first error ends the parse with an exception that
// carries a source position.
constexpr uint16_t kTypeBitmap = 2, kTypeIcon = 3, kTypeMenu = 4, kTypeDialog = 5, kTypeString = 6,
                   kTypeRcdata = 10, kTypeCursor = 1, kTypeVersion = 16, kTypeToolbar = 241,
                   kTypeAccelerator = 9;
constexpr uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsPopup = 0x80000000,
                   kWsBorder = 0x00800000, kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000,
                   kWsTabStop = 0x00010000, kWsGroup = 0x00020000, kDsSetFont = 0x40;
constexpr uint16_t kMfGrayed = 0x1, kMfInactive = 0x2, kMfChecked = 0x8, kMfPopup = 0x10,
                   kMfMenuBarBreak = 0x20, kMfMenuBreak = 0x40, kMfEnd = 0x80, kMfSeparator = 0x800,
                   kMfHelp = 0x4000;
// Bounds the recursion of both menuItems and versionChildren, so deeply nested input ends in an
// error message instead of exhausting the stack.
constexpr int kMaxMenuDepth = 32;
constexpr uint16_t kFVirtKey = 0x01, kFNoInvert = 0x02, kFShift = 0x04, kFControl = 0x08, kFAlt = 0x10,
                   kAccelEnd = 0x80;

// Keywords and resource names are compared and stored in upper case through this. The cast to
// unsigned char is required because toupper is undefined for negative char values, which bytes
// above 0x7F can be.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Folds a to z and leaves other characters alone, so the result does not depend on the locale.
// Used for class names and for the letter after ^ in an accelerator.
std::u16string asciiUpper(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

// Output buffer for the payloads. Numbers go out low byte first whatever the host's byte order:
// u16(0x1234) appends 34 12, and u32 appends its low half before its high half.
struct Bytes {
    std::vector<uint8_t> v;
    void u8(uint8_t x) { v.push_back(x); }
    void u16(uint16_t x)
    {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    }
    void u32(uint32_t x)
    {
        u16(static_cast<uint16_t>(x));
        u16(static_cast<uint16_t>(x >> 16));
    }
    // Writes the UTF-16 units and a zero unit. An empty string therefore becomes two zero bytes,
    // the same bytes that mark an absent menu, class or text in a dialog template.
    void sz(const std::u16string& s)
    {
        for (char16_t c : s) u16(c);
        u16(0);
    }
    // Pads with zeros to a multiple of 4 counted from the start of this buffer. A buffer built
    // separately and appended elsewhere keeps its alignment only if it is appended at a multiple
    // of 4.
    void align4()
    {
        while (v.size() % 4) v.push_back(0);
    }
    void append(const std::vector<uint8_t>& b) { v.insert(v.end(), b.begin(), b.end()); }
};

// A number (0xFFFF then the number), a text, or nothing.
struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::u16string text;
    void write(Bytes& b) const
    {
        if (isOrdinal) {
            b.u16(0xFFFF);
            b.u16(ordinal);
        } else {
            b.sz(text);
        }
    }
};

// One parsed dialog control, held until the whole dialog has been read. The fields left out of a
// statement stay zero, and the encoder writes them as such.
struct Control {
    uint32_t style = 0, exStyle = 0, helpId = 0;
    uint32_t id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal cls;
    NameOrOrdinal text;
};

// Describes a shorthand control statement: the window class atom it stands for, its default style,
// whether a text comes before the id, and whether the size may be omitted (isIcon).
struct ControlKind {
    const char* keyword;
    uint16_t atom;
    uint32_t style;
    bool hasText;
    bool isIcon;
};

// The styles here leave out WS_CHILD and WS_VISIBLE, which control() adds to each row. A row with
// hasText false makes the statement begin with the control id, as in `EDITTEXT id, x, y, cx, cy`.
const ControlKind kControlKinds[] = {
    {"LTEXT", 0x82, 0x0000 | kWsGroup, true, false},
    {"RTEXT", 0x82, 0x0002 | kWsGroup, true, false},
    {"CTEXT", 0x82, 0x0001 | kWsGroup, true, false},
    {"PUSHBUTTON", 0x80, 0x0000 | kWsTabStop, true, false},
    {"DEFPUSHBUTTON", 0x80, 0x0001 | kWsTabStop, true, false},
    {"PUSHBOX", 0x80, 0x000A | kWsTabStop, true, false},
    {"GROUPBOX", 0x80, 0x0007, true, false},
    {"CHECKBOX", 0x80, 0x0002 | kWsTabStop, true, false},
    {"AUTOCHECKBOX", 0x80, 0x0003 | kWsTabStop, true, false},
    {"STATE3", 0x80, 0x0005 | kWsTabStop, true, false},
    {"AUTO3STATE", 0x80, 0x0006 | kWsTabStop, true, false},
    {"RADIOBUTTON", 0x80, 0x0004, true, false},
    {"AUTORADIOBUTTON", 0x80, 0x0009, true, false},
    {"EDITTEXT", 0x81, 0x0000 | kWsBorder | kWsTabStop, false, false},
    {"COMBOBOX", 0x85, 0x0001 | kWsTabStop, false, false},
    {"LISTBOX", 0x83, 0x0001 | kWsBorder, false, false},
    {"SCROLLBAR", 0x84, 0x0000, false, false},
    {"ICON", 0x82, 0x0003, true, true},
};

// Maps a class given by keyword or by quoted name to its atom. Both spellings yield the same
// bytes, 0xFFFF and the atom, instead of the class name as text.
struct PredefinedClass {
    const char* keyword;
    const char16_t* name;
    uint16_t atom;
};

const PredefinedClass kClasses[] = {
    {"BUTTON", u"BUTTON", 0x80}, {"EDIT", u"EDIT", 0x81}, {"STATIC", u"STATIC", 0x82},
    {"LISTBOX", u"LISTBOX", 0x83}, {"SCROLLBAR", u"SCROLLBAR", 0x84}, {"COMBOBOX", u"COMBOBOX", 0x85},
};

const char* const kMemoryFlags[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE",
                                    "IMPURE", "SHARED", "NONSHARED"};

// Checked before a type word can be taken as a type of the script's own. Without this list, `1
// MENUEX` would pass as a custom type named MENUEX.
const char* const kUnsupported[] = {"MENUEX", "MESSAGETABLE", "DLGINIT", "HTML", "FONT", "FONTDIR", "MANIFEST", "DLGINCLUDE",
                                    "TEXTINCLUDE", "DESIGNINFO", "AFX_DIALOG_LAYOUT", "PLUGPLAY", "VXD",
                                    "ANICURSOR", "ANIICON"};

// Words that may not serve as a resource name or as a custom type. This turns a misplaced
// statement word into an error where it would otherwise be read as a name.
const char* const kKeywords[] = {"STRINGTABLE", "LANGUAGE", "DIALOG", "DIALOGEX", "MENU", "ICON", "BITMAP",
                                 "CURSOR", "RCDATA", "BEGIN", "END", "VERSION", "CHARACTERISTICS", "VERSIONINFO",
                                 "BLOCK", "VALUE", "TOOLBAR", "ACCELERATORS"};

// Holds the cursor i_ and the collected results for one script. The tokens, options and file list
// are kept by reference, so they must outlive the parser and the token vector must not change
// while it runs. That also keeps the pointers returned by peek valid after the cursor moves on.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::string& script, const Options& options,
           std::vector<std::string>& files)
        : t_(tokens), script_(script), options_(options), files_(files)
    {
    }

    // String blocks are built after the last statement because several STRINGTABLE statements can
    // fill slots of the same block. The result is moved out, so one parser serves one run.
    std::vector<Resource> run()
    {
        while (i_ < t_.size()) statement();
        stringBlocks();
        return std::move(out_);
    }

private:
    // ---- tokens

    const Token* peek(size_t k = 0) const { return i_ + k < t_.size() ? &t_[i_ + k] : nullptr; }

    Pos where() const
    {
        if (i_ < t_.size()) return t_[i_].pos;
        return t_.empty() ? Pos{script_, 0} : t_.back().pos;
    }

    [[noreturn]] void fail(const std::string& m) const { throw Error(where(), m); }

    // Accepts a null token and answers false, so callers can pass peek() at the end of the input
    // without a check of their own.
    static bool isKw(const Token* t, const char* kw) { return t && t->kind == Tok::Ident && upper(t->text) == kw; }

    bool acceptKw(const char* kw)
    {
        if (!isKw(peek(), kw)) return false;
        ++i_;
        return true;
    }

    bool isPunct(const char* p, size_t k = 0) const
    {
        const Token* t = peek(k);
        return t && t->kind == Tok::Punct && t->text == p;
    }

    bool acceptPunct(const char* p)
    {
        if (!isPunct(p)) return false;
        ++i_;
        return true;
    }

    void expectComma()
    {
        if (!acceptPunct(",")) fail("',' expected");
    }

    void expectBegin()
    {
        if (!acceptPunct("{") && !acceptKw("BEGIN")) fail("BEGIN expected");
    }

    // Fails at the end of the input instead of returning false, so a `while (!acceptEnd())` loop
    // cannot run past the last token. The bodies of these loops rely on it: when they start,
    // peek() is not null.
    bool acceptEnd()
    {
        if (i_ >= t_.size()) fail("END expected before the end of the script");
        return acceptPunct("}") || acceptKw("END");
    }

    static bool isKeyword(const std::string& s)
    {
        std::string u = upper(s);
        for (const char* k : kKeywords)
            if (u == k) return true;
        return false;
    }

    // Evaluates an expression at the cursor. evaluate takes i_ and moves it past what it has read,
    // which is why nothing here advances the cursor.
    int64_t number()
    {
        if (!peek()) fail("number expected");
        return evaluate(t_, i_, false).value;
    }

    // The position is taken before the expression is read, so an out-of-range message points at
    // the number and not at the token after it. The bounds are inclusive, and callers rely on them
    // when they narrow the result to a smaller type.
    int64_t numberIn(int64_t lo, int64_t hi, const char* what)
    {
        Pos p = where();
        int64_t v = number();
        if (v < lo || v > hi)
            throw Error(p, std::string(what) + " " + std::to_string(v) + " is out of range " + std::to_string(lo) +
                               ".." + std::to_string(hi));
        return v;
    }

    int16_t coordinate() { return static_cast<int16_t>(numberIn(-32768, 32767, "coordinate")); }

    // Accepts the signed and the unsigned 32-bit ranges and keeps the low 32 bits: -1 and
    // 0xFFFFFFFF give the same value.
    uint32_t value32()
    {
        Pos p = where();
        int64_t v = number();
        if (v < INT32_MIN || v > UINT32_MAX) throw Error(p, "value does not fit in 32 bits");
        return static_cast<uint32_t>(v);
    }

    // One or more adjacent string literals.
    std::u16string text()
    {
        const Token* t = peek();
        if (!t || t->kind != Tok::String) fail("string expected");
        std::u16string s;
        while (peek() && peek()->kind == Tok::String) s += t_[i_++].str;
        return s;
    }

    // Flags, with NOT clearing bits: `WS_CHILD | NOT WS_VISIBLE`.
    uint32_t style(uint32_t value)
    {
        do {
            bool clear = acceptKw("NOT");
            if (!peek()) fail("style expected");
            auto v = static_cast<uint32_t>(evaluate(t_, i_, false, true).value);
            value = clear ? (value & ~v) : (value | v);
        } while (acceptPunct("|"));
        return value;
    }

    // Packs the two numbers into a language id, with the sub-language above the low 10 bits:
    // `LANGUAGE 9, 1` gives (1 << 10) | 9 = 0x0409. The ranges keep the parts from overlapping.
    uint16_t language()
    {
        auto primary = static_cast<uint16_t>(numberIn(0, 0x3FF, "primary language"));
        expectComma();
        auto sub = static_cast<uint16_t>(numberIn(0, 0x3F, "sub-language"));
        return static_cast<uint16_t>((sub << 10) | primary);
    }

    // Skips the flags in whatever order and number they appear and stores nothing. The outer loop
    // starts another pass as long as one matched, because a flag may precede one that stands
    // earlier in the table.
    void memoryFlags()
    {
        for (bool more = true; more;) {
            more = false;
            for (const char* f : kMemoryFlags)
                if (acceptKw(f)) more = true;
        }
    }

    // LANGUAGE, VERSION and CHARACTERISTICS of one resource.
    uint16_t options()
    {
        uint16_t lang = language_;
        for (;;) {
            memoryFlags();
            if (acceptKw("LANGUAGE")) lang = language();
            else if (acceptKw("VERSION") || acceptKw("CHARACTERISTICS")) value32();
            else return lang;
        }
    }

    // ---- statements

    void statement()
    {
        if (acceptKw("LANGUAGE")) {
            language_ = language();
            return;
        }
        if (acceptKw("STRINGTABLE")) {
            stringTable();
            return;
        }
        // Taken before the name is read, so later messages about the resource can point at the
        // start of its statement.
        Pos pos = where();
        ResName name = resourceName("resource name");
        const Token* type = peek();
        if (!type) fail("resource type expected after the name");
        Resource r;
        r.name = name;
        r.pos = pos;
        // The unsupported types are rejected before the cursor moves, so the message points at the
        // type word. Types with their own syntax go to their methods, which complete the record
        // and add it to out_ themselves.
        if (type->kind == Tok::Ident) {
            std::string kw = upper(type->text);
            for (const char* u : kUnsupported)
                if (kw == u) fail(kw + " resources are not supported");
            ++i_;
            if (kw == "DIALOG" || kw == "DIALOGEX") return dialog(std::move(r), kw == "DIALOGEX");
            if (kw == "MENU") return menu(std::move(r));
            if (kw == "TOOLBAR") return toolbar(std::move(r));
            if (kw == "ACCELERATORS") return accelerators(std::move(r));
            if (kw == "VERSIONINFO") return versionInfo(std::move(r));
            if (kw == "ICON" || kw == "BITMAP" || kw == "CURSOR") {
                r.type.id = kw == "ICON" ? kTypeIcon : kw == "BITMAP" ? kTypeBitmap : kTypeCursor;
                r.language = options();
                r.data = fileData();
                out_.push_back(std::move(r));
                return;
            }
            if (kw == "RCDATA") r.type.id = kTypeRcdata;
            else if (isKeyword(kw)) fail("resource type expected, found " + kw);
            else r.type.name = kw;  // a type of the script's own
        } else {
            r.type.id = static_cast<uint16_t>(numberIn(1, 0xFFFF, "resource type"));
        }
        // RCDATA, custom types and numeric types end here. A string right after the options is a
        // file name whose contents become the data; otherwise a BEGIN block is expected.
        r.language = options();
        const Token* t = peek();
        if (t && t->kind == Tok::String) r.data = fileData();
        else r.data = dataBlock();
        out_.push_back(std::move(r));
    }

    // Returns either an upper-case name or an id. Numbers start at 1, so an id of 0 in the result
    // means that the resource goes by name; dialog() tells the two apart that way.
    ResName resourceName(const char* what)
    {
        const Token* t = peek();
        if (!t) fail(std::string(what) + " expected");
        ResName n;
        if (t->kind == Tok::Ident && !isKeyword(t->text)) {
            n.name = upper(t->text);
            // An identifier such as IDR_MAIN, with ID in front and an underscore at index 3, looks
            // like a symbol that should have had a number. It is still accepted as a name, with a
            // warning and no error.
            if (n.name.size() > 3 && n.name.compare(0, 2, "ID") == 0 && n.name[3] == '_')
                std::cerr << t->pos.file << ":" << t->pos.line << ": warning: " << t->text
                          << " is not defined; it names the resource by text\n";
            ++i_;
            return n;
        }
        if (t->kind == Tok::Ident) fail(std::string(what) + " expected, found " + t->text);
        n.id = static_cast<uint16_t>(numberIn(1, 0xFFFF, what));
        return n;
    }

    // Collects texts under (language, id) for stringBlocks. The comma between id and text is
    // optional. The same id may appear once per language, also across separate tables; a repeat is
    // an error that names the place of the first.
    void stringTable()
    {
        uint16_t lang = options();
        expectBegin();
        while (!acceptEnd()) {
            Pos pos = where();
            auto id = static_cast<uint16_t>(numberIn(0, 0xFFFF, "string id"));
            acceptPunct(",");
            std::u16string s = text();
            // The encoded form stores the length in 16 bits, so a longer text could not be
            // represented.
            if (s.size() > 0xFFFF) throw Error(pos, "string longer than 65535 characters");
            auto key = std::make_pair(lang, id);
            auto it = strings_.find(key);
            if (it != strings_.end())
                throw Error(pos, "string " + std::to_string(id) + " repeats (first at " + it->second.second.file + ":" +
                                     std::to_string(it->second.second.line) + ")");
            strings_.emplace(key, std::make_pair(std::move(s), pos));
        }
    }

    // Groups the strings into blocks of 16 consecutive ids per language, with the block number as
    // the resource name. Id 100 goes to block (100 >> 4) + 1 = 7, slot 100 & 15 = 4. A block
    // exists only if at least one of its ids is defined.
    void stringBlocks()
    {
        std::map<std::pair<uint16_t, uint16_t>, std::vector<const std::u16string*>> blocks;  // (language, block)
        std::map<std::pair<uint16_t, uint16_t>, Pos> firstPos;
        for (const auto& [key, value] : strings_) {
            auto bk = std::make_pair(key.first, static_cast<uint16_t>((key.second >> 4) + 1));
            auto& slots = blocks[bk];
            // On the first string of a block, all 16 slots are created as null. The map is walked
            // in ascending key order, so the recorded position belongs to the block's lowest
            // defined id.
            if (slots.empty()) {
                slots.assign(16, nullptr);
                firstPos[bk] = value.second;
            }
            // Points into strings_, which must stay unchanged until the blocks below are written.
            slots[key.second & 15] = &value.first;
        }
        for (const auto& [bk, slots] : blocks) {
            Bytes b;
            for (const std::u16string* s : slots) {
                // Each slot is a length in UTF-16 units followed by the units, without a
                // terminator. An undefined id still writes a zero length, since a string is found
                // by counting slots.
                b.u16(static_cast<uint16_t>(s ? s->size() : 0));
                if (s)
                    for (char16_t c : *s) b.u16(c);
            }
            Resource r;
            r.type.id = kTypeString;
            r.name.id = bk.second;
            r.language = bk.first;
            r.data = std::move(b.v);
            r.pos = firstPos[bk];
            out_.push_back(std::move(r));
        }
    }

    // ---- dialogs

    void dialog(Resource r, bool ex)
    {
        memoryFlags();
        r.type.id = kTypeDialog;
        int16_t x = coordinate();
        expectComma();
        int16_t y = coordinate();
        expectComma();
        int16_t cx = coordinate();
        expectComma();
        int16_t cy = coordinate();
        uint32_t helpId = 0;
        // The help id is part of the DIALOGEX syntax alone. After a plain DIALOG the comma stays
        // unread and makes expectBegin fail.
        if (ex && acceptPunct(",")) helpId = value32();

        uint16_t lang = language_;
        bool gotStyle = false, gotCaption = false, gotFont = false;
        uint32_t dlgStyle = 0, exStyle = 0;
        std::u16string caption, face;
        uint16_t pointSize = 0, weight = 0;
        uint8_t italic = 0, charset = 1;
        NameOrOrdinal menuName, className;
        // The optional statements may come in any order, and the first word that is none of them
        // ends the loop. A repeated STYLE, EXSTYLE or CAPTION replaces the earlier one, since each
        // starts afresh.
        for (;;) {
            memoryFlags();
            if (acceptKw("STYLE")) {
                dlgStyle = style(0);
                gotStyle = true;
            } else if (acceptKw("EXSTYLE")) {
                exStyle = style(0);
            } else if (acceptKw("CAPTION")) {
                caption = text();
                gotCaption = true;
            } else if (acceptKw("FONT")) {
                pointSize = static_cast<uint16_t>(numberIn(0, 0xFFFF, "point size"));
                expectComma();
                face = text();
                gotFont = true;
                // Weight, italic and character set can be left out only from the right, as each is
                // looked for after the one before it. Without them the template gets weight 0,
                // italic 0 and character set 1.
                if (ex && acceptPunct(",")) {
                    weight = static_cast<uint16_t>(numberIn(0, 0xFFFF, "font weight"));
                    if (acceptPunct(",")) {
                        italic = static_cast<uint8_t>(numberIn(0, 0xFF, "italic flag"));
                        if (acceptPunct(",")) charset = static_cast<uint8_t>(numberIn(0, 0xFF, "character set"));
                    }
                }
            } else if (acceptKw("MENU")) {
                ResName m = resourceName("menu name");
                // resourceName does not return id 0 for a number, so zero here selects the text
                // form.
                menuName = m.id ? NameOrOrdinal{true, m.id, {}} : NameOrOrdinal{false, 0, std::u16string(m.name.begin(), m.name.end())};
            } else if (acceptKw("CLASS")) {
                const Token* t = peek();
                if (t && t->kind == Tok::String) className.text = text();
                else className = {true, static_cast<uint16_t>(numberIn(1, 0xFFFF, "class")), {}};
            } else if (acceptKw("LANGUAGE")) {
                lang = language();
            } else if (acceptKw("VERSION") || acceptKw("CHARACTERISTICS")) {
                value32();
            } else {
                break;
            }
        }
        // The default style depends on whether STYLE was written, not on its value: `STYLE 0`
        // stays 0 at this point. A caption or a font then adds its own bit even to an explicit
        // style.
        if (!gotStyle) dlgStyle = kWsPopup | kWsBorder | kWsSysMenu;
        if (gotCaption) dlgStyle |= kWsCaption;
        if (gotFont) dlgStyle |= kDsSetFont;
        else if (dlgStyle & kDsSetFont) fail("DS_SETFONT without a FONT statement");

        expectBegin();
        // The controls are parsed before anything is encoded because their number stands in the
        // header, ahead of their data.
        std::vector<Control> controls;
        while (!acceptEnd()) controls.push_back(control(ex));
        // Keeps the 16-bit count in the header exact.
        if (controls.size() > 0xFFFF) fail("too many controls");

        Bytes b;
        // The extended header opens with version 1 and the marker 0xFFFF, then has the help id,
        // and puts the extended style before the style. The plain header has neither of the first
        // two and puts the style first.
        if (ex) {
            b.u16(1);
            b.u16(0xFFFF);
            b.u32(helpId);
            b.u32(exStyle);
            b.u32(dlgStyle);
        } else {
            b.u32(dlgStyle);
            b.u32(exStyle);
        }
        b.u16(static_cast<uint16_t>(controls.size()));
        for (int16_t v : {x, y, cx, cy}) b.u16(static_cast<uint16_t>(v));
        if (menuName.isOrdinal || !menuName.text.empty()) menuName.write(b);
        else b.u16(0);
        if (className.isOrdinal || !className.text.empty()) className.write(b);
        else b.u16(0);
        b.sz(caption);
        // These fields must be present exactly when DS_SETFONT is set, which the style handling
        // above ensures.
        if (gotFont) {
            b.u16(pointSize);
            if (ex) {
                b.u16(weight);
                b.u8(italic);
                b.u8(charset);
            }
            b.sz(face);
        }
        for (const Control& c : controls) {
            // Each control record starts on a 4-byte boundary. The padding goes in front of a
            // record, so none follows the last one.
            b.align4();
            if (ex) {
                b.u32(c.helpId);
                b.u32(c.exStyle);
                b.u32(c.style);
            } else {
                b.u32(c.style);
                b.u32(c.exStyle);
            }
            for (int16_t v : {c.x, c.y, c.cx, c.cy}) b.u16(static_cast<uint16_t>(v));
            // The id takes 32 bits in the extended format and 16 in the plain one; controlId has
            // already limited the value to match.
            if (ex) b.u32(c.id);
            else b.u16(static_cast<uint16_t>(c.id));
            c.cls.write(b);
            c.text.write(b);
            b.u16(0);  // no creation data
        }
        r.language = lang;
        r.data = std::move(b.v);
        out_.push_back(std::move(r));
    }

    // Reads the first operand of a control: a quoted text, a bare word taken as a resource name in
    // upper case, or a number written as an ordinal.
    NameOrOrdinal controlText()
    {
        const Token* t = peek();
        if (!t) fail("control text expected");
        if (t->kind == Tok::String) return {false, 0, text()};
        if (t->kind == Tok::Ident) {
            // An icon named by text.
            ++i_;
            std::string u = upper(t->text);
            return {false, 0, std::u16string(u.begin(), u.end())};
        }
        return {true, static_cast<uint16_t>(numberIn(0, 0xFFFF, "resource number")), {}};
    }

    // Lets -1 be written for controls without an id of their own: it becomes 0xFFFF in a DIALOG
    // and 0xFFFFFFFF in a DIALOGEX.
    uint32_t controlId(bool ex)
    {
        if (ex) return static_cast<uint32_t>(numberIn(INT32_MIN, UINT32_MAX, "control id"));
        return static_cast<uint16_t>(numberIn(-32768, 0xFFFF, "control id"));
    }

    // A quoted name is compared without regard to ASCII case, so "button" becomes atom 0x80. Other
    // quoted names are kept as written, for classes the program registers; an empty one is refused
    // because it would read as no class.
    NameOrOrdinal controlClass()
    {
        const Token* t = peek();
        if (t && t->kind == Tok::String) {
            std::u16string name = text();
            for (const PredefinedClass& p : kClasses)
                if (asciiUpper(name) == p.name) return {true, p.atom, {}};
            if (name.empty()) fail("empty class name");
            return {false, 0, name};
        }
        if (t && t->kind == Tok::Ident) {
            for (const PredefinedClass& p : kClasses)
                if (acceptKw(p.keyword)) return {true, p.atom, {}};
        }
        fail("control class expected");
    }

    // The optional tail: style, extended style, help id.
    // typeMask: the bits of a style that name the control's type (a combo box's simple, drop-down or
    // drop-down list); a type given in the statement replaces the default type rather than adding to it.
    void tail(Control& c, uint32_t defaultStyle, uint32_t typeMask = 0)
    {
        c.style = defaultStyle;
        if (!acceptPunct(",")) return;
        // The style is read twice from the same tokens: first on top of 0, to learn which bits the
        // statement itself gives, then on top of the defaults, so that NOT can clear those.
        size_t start = i_;
        uint32_t given = style(0);
        i_ = start;
        c.style = style(defaultStyle);
        // For a combo box the default type is 1 and the mask is 3. With a given type of 2, plain
        // combining yields 1 | 2 = 3, a different type; replacing the masked bits yields 2. A
        // style without type bits leaves the default alone.
        if (given & typeMask) c.style = (c.style & ~typeMask) | (given & typeMask);
        if (!acceptPunct(",")) return;
        c.exStyle = style(0);
        if (!acceptPunct(",")) return;
        c.helpId = value32();
    }

    // Reads either the general CONTROL form, which spells out class and style, or a shorthand
    // looked up in kControlKinds. CONTROL puts the style before the coordinates; the shorthands
    // put it after them, as part of the optional tail.
    Control control(bool ex)
    {
        const Token* t = peek();
        if (!t || t->kind != Tok::Ident) fail("control statement expected");
        std::string kw = upper(t->text);
        ++i_;
        Control c;
        if (kw == "CONTROL") {
            c.text = controlText();
            expectComma();
            c.id = controlId(ex);
            expectComma();
            c.cls = controlClass();
            expectComma();
            // The given style is applied over WS_CHILD | WS_VISIBLE, so these two hold unless the
            // statement clears them with NOT.
            c.style = style(kWsChild | kWsVisible);
            expectComma();
            c.x = coordinate();
            expectComma();
            c.y = coordinate();
            expectComma();
            c.cx = coordinate();
            expectComma();
            c.cy = coordinate();
            if (acceptPunct(",")) {
                c.exStyle = style(0);
                if (acceptPunct(",")) c.helpId = value32();
            }
            return c;
        }
        for (const ControlKind& k : kControlKinds) {
            if (kw != k.keyword) continue;
            c.cls = {true, k.atom, {}};
            if (k.hasText) {
                c.text = controlText();
                expectComma();
            }
            c.id = controlId(ex);
            expectComma();
            c.x = coordinate();
            expectComma();
            c.y = coordinate();
            // An ICON may stop after x and y; its size then stays 0 by 0. Once a width is given,
            // the height is required, and the style tail can follow only after both.
            if (k.isIcon) {
                if (acceptPunct(",")) {
                    c.cx = coordinate();
                    expectComma();
                    c.cy = coordinate();
                    tail(c, k.style | kWsChild | kWsVisible);
                } else {
                    c.style = k.style | kWsChild | kWsVisible;
                }
            } else {
                expectComma();
                c.cx = coordinate();
                expectComma();
                c.cy = coordinate();
                // 0x85 is the combo box atom. It is the one kind whose type bits replace the
                // default; the others combine theirs with it.
                tail(c, k.style | kWsChild | kWsVisible, k.atom == 0x85 ? 0x0003u : 0u);
            }
            return c;
        }
        throw Error(t->pos, "unknown control statement " + t->text);
    }

    // ---- menus

    void menu(Resource r)
    {
        r.type.id = kTypeMenu;
        r.language = options();
        expectBegin();
        Bytes b;
        b.u16(0);  // version
        b.u16(0);  // header size
        b.append(menuItems(1));
        r.data = std::move(b.v);
        out_.push_back(std::move(r));
    }

    // The framework's toolbar record: version 1, the image width and height, the count, then each button's
    // command (0 for a separator).
    void toolbar(Resource r)
    {
        r.type.id = kTypeToolbar;
        const uint16_t width = static_cast<uint16_t>(numberIn(1, 0xFFFF, "image width"));
        expectComma();
        const uint16_t height = static_cast<uint16_t>(numberIn(1, 0xFFFF, "image height"));
        r.language = options();
        expectBegin();
        std::vector<uint16_t> commands;
        while (!acceptEnd()) {
            // A separator is stored as command 0. Button commands start at 1, so the two cannot be
            // confused in the output.
            if (acceptKw("SEPARATOR")) commands.push_back(0);
            else if (acceptKw("BUTTON")) commands.push_back(static_cast<uint16_t>(numberIn(1, 0xFFFF, "command id")));
            else fail("BUTTON or SEPARATOR expected");
            // Checked after each addition, so the count fits the 16-bit field written below.
            if (commands.size() > 0xFFFF) fail("too many toolbar buttons");
        }
        Bytes b;
        b.u16(1);
        b.u16(width);
        b.u16(height);
        b.u16(static_cast<uint16_t>(commands.size()));
        for (uint16_t c : commands) b.u16(c);
        r.data = std::move(b.v);
        out_.push_back(std::move(r));
    }

    // ---- accelerator tables

    // `key, command [, ASCII|VIRTKEY] [, NOINVERT] [, ALT] [, SHIFT] [, CONTROL]`, the key a character
    // ("a", "^C" for Ctrl+C) or a number; written as ACCELTABLEENTRY (flags, key, command, padding), the
    // last with 0x80 in its flags.
    void accelerators(Resource r)
    {
        r.type.id = kTypeAccelerator;
        r.language = options();
        expectBegin();
        Bytes b;
        size_t count = 0;
        while (!acceptEnd()) {
            Pos pos = where();
            uint16_t key = 0;
            bool control = false, character = false;
            // peek() needs no null check here because acceptEnd has already failed if the tokens
            // ran out.
            if (peek()->kind == Tok::String) {
                std::u16string s = text();
                if (s.size() == 2 && s[0] == u'^') {
                    // Control characters are numbered from the letter's place in the alphabet:
                    // "^C" and "^c" both give 'C' - 'A' + 1 = 3.
                    const char16_t c = asciiUpper(s.substr(1))[0];
                    if (c < u'A' || c > u'Z') throw Error(pos, "a control character is ^A to ^Z");
                    key = static_cast<uint16_t>(c - u'A' + 1);
                    control = true;
                } else if (s.size() == 1) {
                    key = s[0];
                    character = true;
                } else {
                    throw Error(pos, "an accelerator's key is one character or ^ and a letter");
                }
            } else {
                key = static_cast<uint16_t>(numberIn(0, 0xFFFF, "key"));
            }
            expectComma();
            const auto command = static_cast<uint16_t>(numberIn(0, 0xFFFF, "command id"));
            uint16_t flags = 0;
            bool typed = false;
            // Options may come in any order. ASCII and VIRTKEY exclude each other, so typed allows
            // one of them in total; ASCII sets no flag, being the same as giving neither.
            while (acceptPunct(",")) {
                const Pos option = where();
                if (acceptKw("VIRTKEY") || acceptKw("ASCII")) {
                    if (typed) throw Error(option, "ASCII or VIRTKEY given twice");
                    typed = true;
                    // acceptKw has already moved past the word, so it is read back from the token
                    // before the cursor to tell which of the two it was.
                    if (upper(t_[i_ - 1].text) == "VIRTKEY") flags |= kFVirtKey;
                } else if (acceptKw("NOINVERT")) flags |= kFNoInvert;
                else if (acceptKw("ALT")) flags |= kFAlt;
                else if (acceptKw("SHIFT")) flags |= kFShift;
                else if (acceptKw("CONTROL")) flags |= kFControl;
                else fail("ASCII, VIRTKEY, NOINVERT, ALT, SHIFT or CONTROL expected");
            }
            if ((flags & kFVirtKey) && control) throw Error(pos, "^ is a character: not with VIRTKEY");
            // A virtual key of a letter is its upper-case code; a lower-case one would never be pressed.
            if ((flags & kFVirtKey) && character && key >= u'a' && key <= u'z')
                throw Error(pos, "a VIRTKEY letter is written in upper case");
            // ALT alone is allowed with a character key; SHIFT and CONTROL need a virtual key.
            if (!(flags & kFVirtKey) && (flags & (kFShift | kFControl)))
                throw Error(pos, "SHIFT or CONTROL without VIRTKEY");
            if (++count > 0xFFFF) throw Error(pos, "too many accelerators");
            b.u16(flags);
            b.u16(key);
            b.u16(command);
            b.u16(0);
        }
        // Must come before the end mark is set: with no entries, the index below would wrap
        // around.
        if (!count) throw Error(r.pos, "empty accelerator table");
        // Entries are 8 bytes long with the flags first, so size - 8 is the low byte of the last
        // entry's flags. With three entries that is byte 16 of 24.
        b.v[b.v.size() - 8] |= kAccelEnd;
        r.data = std::move(b.v);
        out_.push_back(std::move(r));
    }

    // Reads item options with or without commas between them and returns their flags combined.
    uint16_t itemOptions()
    {
        uint16_t flags = 0;
        for (;;) {
            size_t save = i_;
            acceptPunct(",");
            if (acceptKw("CHECKED")) flags |= kMfChecked;
            else if (acceptKw("GRAYED")) flags |= kMfGrayed;
            else if (acceptKw("INACTIVE")) flags |= kMfInactive;
            else if (acceptKw("MENUBARBREAK")) flags |= kMfMenuBarBreak;
            else if (acceptKw("MENUBREAK")) flags |= kMfMenuBreak;
            else if (acceptKw("HELP")) flags |= kMfHelp;
            else {
                // A comma may have been consumed before the word turned out not to be an option.
                // Going back to the saved cursor leaves it in place, so the caller reports the
                // stray comma.
                i_ = save;
                return flags;
            }
        }
    }

    // Parses items up to the matching END and returns their encoding. A popup calls it again for
    // its own list. The items are kept until END is reached, because the last one carries a mark
    // and it is not known earlier which one that is.
    std::vector<uint8_t> menuItems(int depth)
    {
        struct Item {
            uint16_t flags = 0;
            uint16_t id = 0;
            std::u16string text;
            std::vector<uint8_t> children;
        };
        std::vector<Item> items;
        Pos begin = where();
        while (!acceptEnd()) {
            Item item;
            if (acceptKw("MENUITEM")) {
                if (acceptKw("SEPARATOR")) {
                    item.flags = kMfSeparator;
                } else {
                    item.text = text();
                    expectComma();
                    item.id = static_cast<uint16_t>(numberIn(0, 0xFFFF, "command id"));
                    item.flags = itemOptions();
                }
            } else if (acceptKw("POPUP")) {
                item.text = text();
                item.flags = static_cast<uint16_t>(itemOptions() | kMfPopup);
                // The top level counts as depth 1, so a popup found at depth 32 is refused before
                // another call is made.
                if (depth >= kMaxMenuDepth) fail("menu nested deeper than 32 levels");
                expectBegin();
                item.children = menuItems(depth + 1);
            } else {
                fail("MENUITEM or POPUP expected");
            }
            items.push_back(std::move(item));
        }
        // With no items there would be none to carry the end mark that closes the list.
        if (items.empty()) throw Error(begin, "empty menu");
        Bytes b;
        for (size_t k = 0; k < items.size(); ++k) {
            const Item& it = items[k];
            // Every level marks its own last item, and that is how a reader finds the end of a
            // nested list. For a last item that is a popup, the mark sits on the popup, ahead of
            // its children.
            uint16_t flags = static_cast<uint16_t>(it.flags | (k + 1 == items.size() ? kMfEnd : 0));
            b.u16(flags);
            // A popup has no id field: its text follows the flags directly, and then its children.
            // Writing an id here would shift the rest of the menu.
            if (!(flags & kMfPopup)) b.u16(it.id);
            b.sz(it.text);
            b.append(it.children);
        }
        return std::move(b.v);
    }

    // ---- version information

    // The fixed part (VS_FIXEDFILEINFO) from the statements before BEGIN, then the blocks and values, each
    // node a length, a value length, a type (1 text, 0 binary), its key and value, aligned to 4 bytes.
    void versionInfo(Resource r)
    {
        r.type.id = kTypeVersion;
        r.language = language_;
        // The signature and structure version are preset; the other eleven values start at zero
        // and keep it unless a statement sets them.
        uint32_t fixed[13] = {0xFEEF04BD, 0x00010000};
        for (;;) {
            // Packs up to four 16-bit parts into two values starting at index at. `1,2,3,4` gives
            // 0x00010002 and 0x00030004; with `1,2` the missing parts count as 0. A comma after
            // the fourth part is not consumed.
            auto version = [&](int at) {
                uint32_t part[4] = {};
                for (int k = 0; k < 4; ++k) {
                    part[k] = static_cast<uint32_t>(numberIn(0, 0xFFFF, "version part"));
                    if (k < 3 && !acceptPunct(",")) break;
                }
                fixed[at] = (part[0] << 16) | part[1];
                fixed[at + 1] = (part[2] << 16) | part[3];
            };
            if (acceptKw("FILEVERSION")) version(2);
            else if (acceptKw("PRODUCTVERSION")) version(4);
            else if (acceptKw("FILEFLAGSMASK")) fixed[6] = value32();
            else if (acceptKw("FILEFLAGS")) fixed[7] = value32();
            else if (acceptKw("FILEOS")) fixed[8] = value32();
            else if (acceptKw("FILETYPE")) fixed[9] = value32();
            else if (acceptKw("FILESUBTYPE")) fixed[10] = value32();
            else if (acceptKw("LANGUAGE")) r.language = language();
            else break;
        }
        Bytes value;
        for (uint32_t v : fixed) value.u32(v);
        expectBegin();
        std::vector<uint8_t> children = versionChildren(1);
        try {
            r.data = versionNode(u"VS_VERSION_INFO", value.v, false, children);
        } catch (const std::runtime_error& e) {
            throw Error(r.pos, e.what());
        }
        out_.push_back(std::move(r));
    }

    // Builds one node with all its children inside. The first word is reserved as zero and filled
    // in at the end, when the total size is known; padding after the node is not counted.
    // Alignment is relative to the node's start, so the caller has to place it at a multiple of 4.
    static std::vector<uint8_t> versionNode(const std::u16string& key, const std::vector<uint8_t>& value, bool text,
                                            const std::vector<uint8_t>& children)
    {
        Bytes b;
        b.u16(0);
        // The value length counts UTF-16 units for text and bytes for binary data. The text "ab"
        // with its terminator is 6 bytes and is recorded as 3; two 16-bit numbers are recorded as
        // 4.
        b.u16(static_cast<uint16_t>(text ? value.size() / 2 : value.size()));
        b.u16(text ? 1 : 0);
        b.sz(key);
        b.align4();
        b.append(value);
        if (!children.empty()) {
            b.align4();
            b.append(children);
        }
        // The length field has 16 bits. The check also covers the value length written earlier,
        // since the value is part of the node.
        if (b.v.size() > 0xFFFF) throw std::runtime_error("version block larger than 64 KiB");
        b.v[0] = static_cast<uint8_t>(b.v.size());
        b.v[1] = static_cast<uint8_t>(b.v.size() >> 8);
        return std::move(b.v);
    }

    // BLOCK "key" BEGIN ... END and VALUE "key", data... up to the END of the enclosing block.
    std::vector<uint8_t> versionChildren(int depth)
    {
        Bytes all;
        while (!acceptEnd()) {
            Pos pos = where();
            std::vector<uint8_t> node;
            if (acceptKw("BLOCK")) {
                std::u16string key = text();
                if (depth >= kMaxMenuDepth) fail("version blocks nested deeper than 32 levels");
                expectBegin();
                node = versionNode(key, {}, true, versionChildren(depth + 1));
            } else if (acceptKw("VALUE")) {
                std::u16string key = text();
                // Texts (with their terminator) make a text value; numbers, 16 bits or 32 with L, a binary one.
                Bytes data;
                bool isText = false;
                // A comma starts a new item, while strings without one between them are joined by
                // text(). So `"a", "b"` stores two terminated texts and `"a" "b"` stores one.
                while (acceptPunct(",")) {
                    const Token* t = peek();
                    if (t && t->kind == Tok::String) {
                        data.sz(text());
                        isText = true;
                    } else {
                        ExprResult e = evaluate(t_, i_, false);
                        if (e.isLong) data.u32(static_cast<uint32_t>(e.value));
                        else data.u16(static_cast<uint16_t>(e.value));
                    }
                }
                // versionNode has no source position, so its error is raised again with the
                // position of this VALUE.
                try {
                    node = versionNode(key, data.v, isText, {});
                } catch (const std::runtime_error& e) {
                    throw Error(pos, e.what());
                }
            } else {
                fail("BLOCK or VALUE expected");
            }
            // Pads before adding a node, so each starts on a 4-byte boundary and the last one gets
            // no padding behind it.
            all.align4();
            all.append(node);
        }
        return std::move(all.v);
    }

    // ---- data

    std::vector<uint8_t> fileData()
    {
        const Token* t = peek();
        if (!t || t->kind != Tok::String) fail("file name expected");
        Pos pos = t->pos;
        std::string name = utf16ToUtf8(text());
        std::vector<std::string> dirs = {fs::path(pos.file).parent_path().string(),
                                         fs::path(script_).parent_path().string()};
        for (const std::string& d : options_.includeDirs) dirs.push_back(d);
        for (const std::string& d : dirs) {
            // An absolute name ignores the search folder. An empty folder, which is what a bare
            // file name has as its parent, means the name is used relative to the current
            // directory.
            fs::path p = fs::path(name).is_absolute() || d.empty() ? fs::path(name) : fs::path(d) / name;
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            std::ifstream in(p, std::ios::binary);
            if (!in) throw Error(pos, "cannot read '" + p.string() + "'");
            std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Records the file as a normalized absolute path in the caller's list. This happens
            // after reading, so names tried without success do not appear there.
            files_.push_back(fs::absolute(p).lexically_normal().string());
            return data;
        }
        throw Error(pos, "cannot find '" + name + "'");
    }

    // BEGIN numbers and strings END: a number is 16 bits (32 with an L suffix), a string its UTF-8 bytes,
    // an L"string" its UTF-16 units; no terminators are added.
    std::vector<uint8_t> dataBlock()
    {
        expectBegin();
        Bytes b;
        while (!acceptEnd()) {
            const Token* t = peek();
            // Strings are taken one token at a time and not through text(), because joining them
            // would lose which ones were wide: `"A" L"A"` gives 41, then 41 00.
            if (t->kind == Tok::String) {
                if (t->wide) {
                    for (char16_t c : t->str) b.u16(c);
                } else {
                    for (char c : utf16ToUtf8(t->str)) b.u8(static_cast<uint8_t>(c));
                }
                ++i_;
            } else {
                Pos p = where();
                ExprResult r = evaluate(t_, i_, false);
                if (r.isLong) {
                    b.u32(static_cast<uint32_t>(r.value));
                } else {
                    // A 16-bit item may be signed or unsigned: -1 and 0xFFFF both become FF FF.
                    // Larger numbers are refused and not cut off.
                    if (r.value < -32768 || r.value > 0xFFFF)
                        throw Error(p, "value does not fit in 16 bits (write it with an L suffix)");
                    b.u16(static_cast<uint16_t>(r.value));
                }
            }
            // Commas between items are optional, and one before END is accepted too.
            acceptPunct(",");
        }
        return std::move(b.v);
    }

    const std::vector<Token>& t_;
    std::string script_;
    const Options& options_;
    std::vector<std::string>& files_;
    size_t i_ = 0;
    // The language for resources that name none, until a script-level LANGUAGE replaces it.
    uint16_t language_ = 0x0409;
    // Keyed by (language, id), with the text and the position it was read at. The sorted order
    // makes the string blocks come out the same way however the tables are arranged in the script.
    std::map<std::pair<uint16_t, uint16_t>, std::pair<std::u16string, Pos>> strings_;
    std::vector<Resource> out_;
};

}  // namespace

// Parses one script with a parser of its own, so no state carries over between calls. Resources
// come back in script order with the string blocks at the end, and the path of each file loaded is
// appended to files. After an exception, files may already hold the paths read up to that point.
std::vector<Resource> parse(const std::vector<Token>& tokens, const std::string& script, const Options& options,
                            std::vector<std::string>& files)
{
    return Parser(tokens, script, options, files).run();
}

}  // namespace rc
