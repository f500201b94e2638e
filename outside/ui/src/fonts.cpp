// The installed fonts: enumeration from fontconfig, tables through FreeType, and the font registry.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ui/gdi.h"
#include "win/registry.h"
#include "win/text.h"

namespace ui::detail {
bool selectedFont(HDC dc, LOGFONTW& font);  // gdi.cpp
}

namespace {

// One face of one font file; index picks it within a collection. Weights are on the scale where
// 400 is regular. Strings are copies, since the fontconfig data they come from is freed once the
// list is built.
struct Face {
    std::u16string family, full, style;
    std::string file;
    int index = 0;
    int weight = 400;
    bool italic = false;
    BYTE pitchAndFamily = VARIABLE_PITCH;
    bool trueType = false;
    std::vector<BYTE> charsets;
};

// The characters that tell a font covers the code page of a character set.
struct CharsetProbe {
    BYTE charset;
    const char16_t* script;
    std::u16string characters;
};
// A face gets a character set when it has every character of the row, so one with Ж and я but no ё
// is not listed as Cyrillic. The order of the rows is also the order in which a face's character
// sets reach the enumeration callback.
const CharsetProbe kProbes[] = {
    {ANSI_CHARSET, u"Western", u"A\u00E9\u00FC\u00DF"},
    {EASTEUROPE_CHARSET, u"Central European", u"\u010D\u0159\u0151\u013E"},
    {RUSSIAN_CHARSET, u"Cyrillic", u"\u0416\u044F\u0451"},
    {GREEK_CHARSET, u"Greek", u"\u03A9\u03B1\u03AC"},
    {TURKISH_CHARSET, u"Turkish", u"\u011F\u0131\u015F"},
    {HEBREW_CHARSET, u"Hebrew", u"\u05D0\u05E9"},
    {ARABIC_CHARSET, u"Arabic", u"\u0627\u0628\u0644"},
    {BALTIC_CHARSET, u"Baltic", u"\u0117\u012F\u0173"},
    {VIETNAMESE_CHARSET, u"Vietnamese", u"\u01A1\u01B0\u0110"},
    {THAI_CHARSET, u"Thai", u"\u0E01\u0E02"},
    {SHIFTJIS_CHARSET, u"Japanese", u"\u3042\u30A2\u65E5"},
    {GB2312_CHARSET, u"CHINESE_GB2312", u"\u4E2D\u6C49"},
    {CHINESEBIG5_CHARSET, u"CHINESE_BIG5", u"\u4E2D\u6F22"},
    {HANGUL_CHARSET, u"Hangul", u"\uAC00\uD55C"},
};

FT_Library freetype()
{
    // Created on first use and shared by the catalogue and GetFontData; it is not released while
    // the process runs.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// Name n of the face's name table in English (Windows platform), empty when it has none.
std::u16string englishName(FT_Face face, FT_UShort id)
{
    // Stops at the first record that matches platform, language, id and encoding; records that
    // cannot be read are skipped.
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.platform_id != TT_PLATFORM_MICROSOFT || name.language_id != 0x0409 || name.name_id != id) continue;
        if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS) continue;
        std::u16string s;
        // Names are stored with the high byte first, so the bytes 0x00 0x41 make "A". An odd byte
        // at the end is ignored.
        for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
            s.push_back(static_cast<char16_t>((name.string[k] << 8) | name.string[k + 1]));
        return s;
    }
    return {};
}

std::u16string fcText(FcPattern* p, const char* object)
{
    // The returned string belongs to the pattern, so it is converted into a copy. A missing
    // property gives an empty string.
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? win::utf8ToUtf16(reinterpret_cast<const char*>(s))
                                                                 : std::u16string();
}

// The family of a font from its IBM class, else from its PANOSE numbers (family kind, serif style).
BYTE familyOf(int familyClass, const FT_Byte* panose, bool fixed)
{
    // Fixed pitch decides before any classification is looked at.
    if (fixed) return FF_MODERN;
    // The class is in the high byte and the subclass in the low one: 0x0803 >> 8 is 8, which gives
    // FF_SWISS.
    switch (familyClass >> 8) {
    case 1: case 2: case 3: case 4: case 5: case 7: return FF_ROMAN;
    case 8: return FF_SWISS;
    case 9: case 12: return FF_DECORATIVE;
    case 10: return FF_SCRIPT;
    default: break;
    }
    // Reached when the class says nothing useful. A text face (first number 2) is split by its
    // serif style: 11 to 13 are sans serif, 2 to 10 have serifs.
    if (!panose) return FF_DONTCARE;
    if (panose[0] == 3) return FF_SCRIPT;
    if (panose[0] == 4 || panose[0] == 5) return FF_DECORATIVE;
    if (panose[0] == 2 && panose[1] >= 11 && panose[1] <= 13) return FF_SWISS;
    if (panose[0] == 2 && panose[1] >= 2 && panose[1] <= 10) return FF_ROMAN;
    return FF_DONTCARE;
}

// Fontconfig supplies the list and the first values; what FreeType reads from the file itself then
// replaces them where present. The result is sorted by family, which EnumFontFamiliesExW depends
// on. When fontconfig does not start, the list is empty.
std::vector<Face> catalogue()
{
    std::vector<Face> faces;
    if (!FcInit()) return faces;
    FcPattern* all = FcPatternCreate();
    // The patterns carry just the properties named here, so one that is read below must also be in
    // this list. The null pointer ends the arguments.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_CHARSET, FC_FAMILY, FC_FULLNAME,
                                            FC_STYLE, FC_SPACING, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    if (!set) return faces;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        int index = 0, spacing = FC_PROPORTIONAL, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        // The high 16 bits number the instance: 0x10000 is skipped, while 2, the third face of a
        // collection, is kept.
        if (index >> 16) continue;  // a named instance of a variable font
        FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        Face f;
        f.file = reinterpret_cast<const char*>(file);
        f.index = index;
        f.trueType = fcText(p, FC_FONTFORMAT) == u"TrueType";
        f.family = fcText(p, FC_FAMILY);
        f.full = fcText(p, FC_FULLNAME);
        f.style = fcText(p, FC_STYLE);
        // Fontconfig has its own weight scale, where regular is 80; this turns it into 400.
        f.weight = static_cast<int>(FcWeightToOpenTypeDouble(weight));
        f.italic = slant != FC_SLANT_ROMAN;
        const bool fixed = spacing >= FC_MONO;
        int familyClass = 0;
        FT_Byte panose[10] = {};
        bool hasPanose = false;
        bool symbol = false;
        FT_Face face = nullptr;
        // A file that FreeType cannot open is not dropped; the face keeps the fontconfig values
        // and goes without PANOSE numbers.
        if (FT_New_Face(freetype(), f.file.c_str(), index, &face) == 0) {
            // Name ids 1, 2 and 4 are family, style and full name. An empty result leaves the
            // fontconfig name in place.
            if (auto s = englishName(face, 1); !s.empty()) f.family = s;
            if (auto s = englishName(face, 2); !s.empty()) f.style = s;
            if (auto s = englishName(face, 4); !s.empty()) f.full = s;
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
                f.weight = os2->usWeightClass;
                familyClass = os2->sFamilyClass;
                // The table belongs to the face and goes away with FT_Done_Face, so the numbers
                // are copied out for use further down.
                std::memcpy(panose, os2->panose, sizeof panose);
                hasPanose = true;
            }
            f.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
            for (int c = 0; c < face->num_charmaps; ++c) symbol |= face->charmaps[c]->encoding == FT_ENCODING_MS_SYMBOL;
            FT_Done_Face(face);
        }
        if (f.family.empty()) continue;
        // Cut to the 31 units that fit lfFaceName with its terminator. Doing it here means that
        // sorting, grouping and lookup use the same name that callers are given.
        f.family.resize(std::min<size_t>(f.family.size(), 31));
        f.pitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | familyOf(familyClass, hasPanose ? panose : nullptr, fixed));
        // A symbol font has its own character set and is not probed for scripts.
        if (symbol) {
            f.charsets.push_back(SYMBOL_CHARSET);
        } else {
            // The set belongs to the pattern and must not be freed here. A face that covers no row
            // keeps an empty list: the enumeration does not report it, yet fontFile can still find
            // it by name.
            FcCharSet* chars = nullptr;
            FcPatternGetCharSet(p, FC_CHARSET, 0, &chars);
            for (const CharsetProbe& probe : kProbes) {
                bool covered = chars != nullptr;
                for (char16_t c : probe.characters) covered = covered && FcCharSetHasChar(chars, c);
                if (covered) f.charsets.push_back(probe.charset);
            }
        }
        faces.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
    // File and index break the remaining ties, so the order does not depend on how fontconfig
    // listed the fonts. Within a family, lighter faces come first and upright before italic.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        if (int c = win::compareNoCase(a.family, b.family)) return c < 0;
        if (a.weight != b.weight) return a.weight < b.weight;
        if (a.italic != b.italic) return !a.italic;
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    return faces;
}

// Built once, on the first call, and then unchanged, so pointers to its elements stay valid. Fonts
// installed later are not seen by the running process.
const std::vector<Face>& faces()
{
    static const std::vector<Face> all = catalogue();
    return all;
}

const char16_t* scriptOf(BYTE charset)
{
    // Symbol has no row in kProbes because it is recognised by its character map, not by probing.
    if (charset == SYMBOL_CHARSET) return u"Symbol";
    for (const CharsetProbe& p : kProbes)
        if (p.charset == charset) return p.script;
    return u"";
}

// N comes from the array itself. Longer text is cut to N - 1 units and the terminator is always
// written. The byte copy relies on WCHAR being as wide as char16_t.
template <size_t N>
void copyName(WCHAR (&out)[N], const std::u16string& text)
{
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

// Fills both structures from scratch for one face in one character set. The height of 16 is
// nominal and the same for every face; no glyph is measured.
void describe(const Face& f, BYTE charset, ENUMLOGFONTEXW& e, NEWTEXTMETRICEXW& m)
{
    e = ENUMLOGFONTEXW{};
    LOGFONTW& lf = e.elfLogFont;
    lf.lfHeight = 16;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic ? 255 : 0;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = 3;   // stroke
    lf.lfClipPrecision = 2;  // stroke
    lf.lfQuality = 1;        // draft
    lf.lfPitchAndFamily = f.pitchAndFamily;
    copyName(lf.lfFaceName, f.family);
    copyName(e.elfFullName, f.full.empty() ? f.family : f.full);
    copyName(e.elfStyle, f.style);
    copyName(e.elfScript, scriptOf(charset));
    m = NEWTEXTMETRICEXW{};
    m.ntmTm.tm.tmHeight = 16;
    m.ntmTm.tm.tmWeight = f.weight;
    m.ntmTm.tm.tmItalic = lf.lfItalic;
    m.ntmTm.tm.tmCharSet = charset;
    // In a text metric the lowest bit means variable pitch, the reverse of what FIXED_PITCH says
    // in a LOGFONTW. A TrueType roman face of variable pitch gives 0x10 | 0x04 | 0x01 = 0x15, a
    // fixed modern one 0x30 | 0x04 = 0x34.
    m.ntmTm.tm.tmPitchAndFamily = static_cast<BYTE>((f.pitchAndFamily & 0xF0) | (f.trueType ? 0x04 : 0) |
                                                    ((f.pitchAndFamily & FIXED_PITCH) ? 0 : 0x01));
    m.ntmTm.ntmSizeEM = 2048;
}

// The face that stands for a family: the one nearest to regular.
const Face* regularOf(const std::vector<const Face*>& family)
{
    const Face* best = nullptr;
    int bestScore = 0;
    for (const Face* f : family) {
        // The italic penalty outweighs usual weight distances, so an upright bold (300) beats a
        // regular italic (1000). On a tie the earlier face stays, which is the lighter one in
        // catalogue order.
        int score = std::abs(f->weight - 400) + (f->italic ? 1000 : 0);
        if (!best || score < bestScore) best = f, bestScore = score;
    }
    return best;
}

// Atomic because enumerations may run on several threads. Calls turned away for a null argument
// are not counted.
std::atomic<size_t> g_enumerations{0};

// The installed font the selected font names, or its substitute.
bool fontFile(const LOGFONTW& lf, std::string& file, int& index)
{
    std::u16string face(lf.lfFaceName);
    // A leading @ asks for the vertical variant of a font, which lives in the same file under the
    // plain name.
    if (!face.empty() && face[0] == u'@') face.erase(0, 1);
    const bool italic = lf.lfItalic != 0;
    // A weight of 0 means that the caller does not care, so it is taken as regular.
    const int weight = lf.lfWeight ? static_cast<int>(lf.lfWeight) : 400;
    const Face* best = nullptr;
    int bestScore = 0;
    for (const Face& f : faces()) {
        if (win::compareNoCase(f.family, face) != 0) continue;
        // Asked for 700 italic, a family with 400 italic (300) and 700 upright (1000) yields the
        // 400 italic.
        int score = std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
        if (!best || score < bestScore) best = &f, bestScore = score;
    }
    if (best) {
        file = best->file;
        index = best->index;
        return true;
    }
    // Reached when no installed family has the name; fontconfig then chooses a substitute. On
    // failure file and index are left as they were.
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    std::string family = win::utf16ToUtf8(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must precede FcFontMatch, which expects a pattern already completed by
    // the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to the match and is copied before that is destroyed.
            file = reinterpret_cast<const char*>(path);
            index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = true;
        }
        FcPatternDestroy(match);
    }
    return found;
}

// The font registry of the system from the installed TrueType files, written in one transaction.
void fillFontRegistry()
{
    // The registry has one value per file, so the faces of a collection are gathered under their
    // path. The map's order makes the output the same on every run.
    std::map<std::string, std::vector<const Face*>> byFile;
    for (const Face& f : faces())
        if (f.trueType) byFile[f.file].push_back(&f);
    // Backslashes and quotes need a backslash before them in registry text, so a\b is written as
    // "a\\b".
    auto quoted = [](const std::u16string& text) {
        std::string out = "\"";
        for (char c : win::utf16ToUtf8(text)) {
            if (c == '\\' || c == '"') out.push_back('\\');
            out.push_back(c);
        }
        return out + "\"";
    };
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n";
    std::map<std::u16string, bool> written;
    for (auto& [file, inFile] : byFile) {
        // Faces arrive in family order; the joined name needs them in the order they have in the
        // file. Two faces A and B give "A & B (TrueType)".
        std::sort(inFile.begin(), inFile.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        std::u16string name;
        for (const Face* f : inFile) {
            if (!name.empty()) name += u" & ";
            name += f->full.empty() ? f->family : f->full;
        }
        name += u" (TrueType)";
        // Just the file name is stored. Without a slash, npos + 1 wraps to 0 and the whole string
        // is taken.
        std::u16string data = win::utf8ToUtf16(file.substr(file.find_last_of('/') + 1));
        // Names are compared in upper case, so of two files differing in folder or case the first
        // path in map order wins.
        if (written[win::toUpper(data)]) continue;  // one entry per file name, as in one folder
        written[win::toUpper(data)] = true;
        reg += quoted(name) + "=" + quoted(data) + "\r\n";
    }
    win::regImportBytes(reg.data(), reg.size());
}

// Ties the filler to the lifetime of a static object: set when the program's statics are
// constructed, removed when they are destroyed. Constructing it does not read any font.
struct FontRegistration {
    FontRegistration()
    {
        win::registerKeyFiller(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", &fillFontRegistry);
    }
    ~FontRegistration()
    {
        win::registerKeyFiller(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", nullptr);
    }
} g_fontRegistration;

}  // namespace

namespace ui {
size_t fontEnumerations() { return g_enumerations.load(); }
}  // namespace ui

extern "C" {

// An empty face name reports each family once, through its face nearest to regular; a given name
// reports all faces of that family. Either way there is one callback per character set. Returns
// the last callback's value, 0 when a callback stopped the enumeration, and 1 when nothing
// matched.
int EnumFontFamiliesExW(HDC, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD)
{
    if (!font || !proc) return 0;
    ++g_enumerations;
    // The length is bounded to the 32 units of the field, so the name need not be terminated.
    const std::u16string wanted(font->lfFaceName, win::lengthBounded(font->lfFaceName, 32));
    const BYTE charset = font->lfCharSet;
    int last = 1;
    const auto& all = faces();
    // Takes a run of neighbours with equal names as one family, which works because the catalogue
    // is sorted by the same comparison.
    for (size_t i = 0; i < all.size();) {
        // One family: the faces with its name.
        size_t j = i;
        std::vector<const Face*> family;
        while (j < all.size() && win::compareNoCase(all[j].family, all[i].family) == 0) family.push_back(&all[j++]);
        i = j;
        if (!wanted.empty() && win::compareNoCase(family.front()->family, wanted) != 0) continue;
        std::vector<const Face*> listed = wanted.empty() ? std::vector<const Face*>{regularOf(family)} : family;
        for (const Face* f : listed)
            for (BYTE cs : f->charsets) {
                // DEFAULT_CHARSET asks for every character set; another value keeps just its own.
                if (charset != DEFAULT_CHARSET && cs != charset) continue;
                ENUMLOGFONTEXW e;
                NEWTEXTMETRICEXW m;
                describe(*f, cs, e, m);
                // The callback gets pointers to the first members, which it may cast to the larger
                // structures around them. They are locals, so it must copy what it wants to keep.
                last = proc(&e.elfLogFont, &m.ntmTm.tm, f->trueType ? TRUETYPE_FONTTYPE : 0, param);
                if (!last) return 0;
            }
    }
    return last;
}

// Reads bytes of a font table, or their number, from the file behind the selected font. The tag
// has to be turned round for FreeType: "head" arrives as 0x64616568 and is looked up as
// 0x68656164. A tag of 0 stands for the whole file.
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size)
{
    LOGFONTW lf{};
    std::string file;
    int index = 0;
    if (!ui::detail::selectedFont(dc, lf) || !fontFile(lf, file, index)) return GDI_ERROR;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return GDI_ERROR;
    // The tag's first letter is its low byte here, its high byte for FreeType.
    const FT_ULong tag = ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
    FT_ULong length = 0;
    DWORD result = GDI_ERROR;
    // With no buffer and a length of 0, FreeType reports the size of the table. An offset beyond
    // the end leaves the result at GDI_ERROR.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && offset <= length) {
        const FT_ULong available = length - offset;
        // Without a buffer or a size, the call asks how many bytes remain from the offset.
        if (!buffer || size == 0) {
            result = static_cast<DWORD>(available);
        } else {
            // Never reads past the table: 10 bytes asked at offset 50 of a 54-byte table return 4.
            FT_ULong n = std::min<FT_ULong>(size, available);
            // At the very end n is 0, and the load is skipped because FreeType would take a length
            // of 0 as a question for the table's size.
            if (n == 0 || FT_Load_Sfnt_Table(face, tag, static_cast<FT_Long>(offset), static_cast<FT_Byte*>(buffer), &n) == 0)
                result = static_cast<DWORD>(n);
        }
    }
    FT_Done_Face(face);
    return result;
}

}  // extern "C"
