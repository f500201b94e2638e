/*
 * Answers questions about installed TrueType fonts from two sources: GDI enumeration, cached by
 * character set, and the registry's font key, which ties face names to files. getTTF fills the
 * cache, which owns the fonts; fillFontsInfo points m_current at a selection of them for fontInfo.
 * getFontFileName and getGlobalStyleByLocalName use that same selection, so they can replace a
 * list the caller is still walking. Requests for names by file collect in m_requests until
 * resolveLocalNames answers them in one pass over the registry.
 */
#include "TTFInfo.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "NameTable.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/version.h"

namespace {

constexpr size_t kFileName = 260;  // characters of a file name output, terminator included
constexpr size_t kFaceName = 32;   // of a face name output
// Longest part of a registry value name that faceFromEntry parses; the rest is dropped.
constexpr size_t kEntryName = 2048;

const char16_t* fontKey()
{
    OSVERSIONINFOW v{};
    // GetVersionExW fails unless the structure's size is filled in beforehand.
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExW(&v);
    return v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts"
                                                        : u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
}

// Copies text with its terminator when it fits capacity characters; false, nothing written, when not.
bool copyOut(char16_t* out, const std::u16string& text, size_t capacity)
{
    // The + 1 counts the terminator: a face name of 31 characters fits kFaceName, one of 32 does
    // not.
    if (!out || text.size() + 1 > capacity) return false;
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return true;
}

// A string value of the key (its text up to the first terminator).
bool readString(HKEY key, const std::u16string& name, std::u16string& text)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    // size counts bytes, so 10 bytes are 5 characters; the extra one keeps the text terminated
    // when the stored data has no terminator.
    std::u16string data(size / 2 + 1, u'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return false;
    data.resize(win::lengthBounded(data.c_str(), size / 2));
    text = data;
    return true;
}

// The value at index i of the key: its name and its text. False past the last one.
bool enumString(HKEY key, DWORD i, std::u16string& name, std::u16string& text, bool& more)
{
    DWORD nameLength = 0, dataSize = 0;
    more = true;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameLength, &dataSize,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return more = false;
    // The registry reports the longest value name without its terminator, hence the + 1 here and
    // in nLen.
    std::u16string n(nameLength + 1, u'\0');
    std::u16string d(dataSize / 2 + 1, u'\0');
    DWORD nLen = nameLength + 1, dLen = dataSize;
    DWORD type = 0;
    LONG e = RegEnumValueW(key, i, n.data(), &nLen, nullptr, &type, reinterpret_cast<BYTE*>(d.data()), &dLen);
    // The end of the key turns more off and so stops the caller's loop; another error leaves it
    // on, so that the caller passes over this value and goes on.
    if (e == ERROR_NO_MORE_ITEMS) return more = false;
    if (e != ERROR_SUCCESS) return false;
    n.resize(nLen);
    d.resize(win::lengthBounded(d.c_str(), dLen / 2));
    name = n;
    text = d;
    return true;
}

void cutAt(std::u16string& s, std::u16string_view mark)
{
    size_t at = s.find(mark);
    if (at != std::u16string::npos) s.resize(at);
}

// The face name and style a registry entry gives for its font file.
bool faceFromEntry(const std::u16string& valueName, const std::u16string& fileName, std::u16string& face, long& style)
{
    std::u16string copy = valueName.substr(0, kEntryName);
    style = 0;
    cutAt(copy, u" (TrueType)");
    size_t dot = fileName.rfind(u'.');
    if (dot != std::u16string::npos && win::compareNoCaseN(fileName.c_str() + dot, u".ttc", 4) == 0) {
        // A collection's entry joins its faces with " & ": "Cambria & Cambria Math" becomes
        // "Cambria". An entry without that mark is refused.
        size_t amp = copy.find(u" &");
        if (amp == std::u16string::npos) return false;
        copy.resize(amp);  // the first face of the collection
    }
    // Names containing " BT" keep their style words in the face name and get style 0.
    if (copy.find(u" BT") == std::u16string::npos) {
        // The longest mark must come first, as each match replaces the style. "Arial Bold Italic"
        // gives "Arial" and 0x3000000; with " Italic" tested first, " Bold" would then overwrite
        // the italic bit and leave 0x2000000.
        if (size_t at = copy.find(u" Bold Italic"); at != std::u16string::npos) style = 0x3000000, copy.resize(at);
        if (size_t at = copy.find(u" Italic"); at != std::u16string::npos) style = 0x1000000, copy.resize(at);
        if (size_t at = copy.find(u" Bold"); at != std::u16string::npos) style = 0x2000000, copy.resize(at);
    }
    face = copy;
    return true;
}

// GDI marks the vertical variant of a font with a leading '@'.
bool startsWithAt(const char16_t* s) { return s && s[0] == u'@'; }

}  // namespace

// ---- fonts and their sets ------------------------------------------------------------------------------

const std::vector<std::u16string>& CLogFontEx::getData(HDC dc)
{
    if (!m_namesRead) initData(dc);
    return m_englishNames;
}

void CLogFontEx::initData(HDC dc)
{
    // Set before the work, so a font that cannot be created or has no English name is not tried
    // again; getData then keeps answering an empty list.
    m_namesRead = true;
    HFONT font = CreateFontIndirectW(&elfLogFont);
    if (!font) return;
    HDC use = dc ? dc : GetDC(nullptr);
    HGDIOBJ old = SelectObject(use, font);
    constexpr DWORD kName = 0x656D616E;  // 'name', its first letter in the low byte
    // Without a buffer GetFontData only reports the size of the table; it reads from the font
    // selected into the device context.
    DWORD size = GetFontData(use, kName, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0) {
        std::vector<uint8_t> table(size);
        if (GetFontData(use, kName, 0, table.data(), size) == size)
            // Through the ANSI code page and back, as the names are kept there.
            for (const std::u16string& name : fonts::englishFamilyNames(table.data(), table.size()))
                m_englishNames.push_back(win::narrowToWide(win::wideToNarrow(name)));
    }
    // The old font goes back first, because a font still selected into a device context must not
    // be deleted.
    SelectObject(use, old);
    DeleteObject(font);
    if (!dc) ReleaseDC(nullptr, use);
}

CTTFInfoSet::~CTTFInfoSet() = default;

// The order must agree with the comparison in findFirst. It also puts fonts of one face next to
// each other, on which fillFontsInfo relies.
void CTTFInfoSet::sort()
{
    std::stable_sort(m_fonts.begin(), m_fonts.end(), [](const CLogFontEx* a, const CLogFontEx* b) {
        return win::compareNoCase(a->elfLogFont.lfFaceName, b->elfLogFont.lfFaceName) < 0;
    });
}

int CTTFInfoSet::findFirst(const char16_t* faceName) const
{
    if (!faceName) return -1;
    auto it = std::lower_bound(m_fonts.begin(), m_fonts.end(), faceName, [](const CLogFontEx* f, const char16_t* name) {
        return win::compareNoCase(f->elfLogFont.lfFaceName, name) < 0;
    });
    // The search stops at the first name not below the wanted one, which may be a later name, so
    // equality is tested separately.
    if (it == m_fonts.end() || win::compareNoCase((*it)->elfLogFont.lfFaceName, faceName) != 0) return -1;
    return static_cast<int>(it - m_fonts.begin());
}

// Frees the copies made in enumProc; pointers to them in m_current are only borrowed.
CTTFInfoSetEx::~CTTFInfoSetEx()
{
    for (CLogFontEx* f : m_fonts) delete f;
}

// ---- the getter ----------------------------------------------------------------------------------------

CTTFInfoGetter CTTFInfoGetter::s_theGetter;

CTTFInfoGetter::CTTFInfoGetter() { m_current.m_fonts.reserve(10); }

CTTFInfoGetter::~CTTFInfoGetter()
{
    delete m_requests;
    // A null entry stands for a character set without TrueType fonts, and deleting it does
    // nothing.
    if (m_sets)
        for (auto& [charSet, set] : *m_sets) delete set;
    delete m_sets;
}

CTTFInfoGetter& CTTFInfoGetter::get() { return s_theGetter; }

// Weight 700, no italic, pitch 0x22 and character set 204 (0xCC) give 0xCC22 | 0x2000000 =
// 0x200CC22.
long CTTFInfoGetter::styleNumByFontParams(long weight, unsigned char italic, unsigned char pitchAndFamily, unsigned char charSet)
{
    long style = charSet * 256L + pitchAndFamily;
    if (italic) style |= 0x1000000;
    if (weight > 500) style |= 0x2000000;
    return style;
}

// The weight does not survive the round trip: 600 is packed as bold and comes back as 700, while
// 500 comes back as 400.
void CTTFInfoGetter::fontParamsByStyleNum(long& weight, unsigned char& italic, unsigned char& pitchAndFamily,
                                          unsigned char& charSet, long style)
{
    weight = (style & 0x2000000) ? 700 : 400;
    italic = (style & 0x1000000) ? 255 : 0;
    pitchAndFamily = static_cast<unsigned char>(style & 0xFF);
    charSet = charSetByStyleNum(style);
}

int CTTFInfoGetter::makeFontFileName(const char16_t* name, char16_t* out)
{
    std::u16string file = std::u16string(name ? name : u"") + u".ttf";
    std::memcpy(out, file.c_str(), (file.size() + 1) * sizeof(char16_t));
    return 1;
}

// The reference leads to the cached font itself, so it outlasts a later change of the current
// list, though the index may then mean another font.
const ENUMLOGFONTEXW& CTTFInfoGetter::fontInfo(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_current.m_fonts.size()) throw std::out_of_range("invalid vector<T> subscript");
    return *m_current.m_fonts[static_cast<size_t>(index)];
}

// GDI hands over an ENUMLOGFONTEXW behind the LOGFONTW pointer, hence the cast. param is the set
// being filled by getTTF, and returning 1 keeps the enumeration going.
int CTTFInfoGetter::enumProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM param)
{
    if (fontType & TRUETYPE_FONTTYPE)
        reinterpret_cast<CTTFInfoSetEx*>(param)->m_fonts.push_back(new CLogFontEx(*reinterpret_cast<const ENUMLOGFONTEXW*>(font)));
    return 1;
}

// Each character set is enumerated once per process; a set without TrueType fonts is kept as none.
const CTTFInfoSet* CTTFInfoGetter::getTTF(unsigned char charSet, HDC dc)
{
    if (!m_sets) m_sets = new std::map<unsigned char, CTTFInfoSetEx*>;
    if (auto it = m_sets->find(charSet); it != m_sets->end()) return it->second;
    LOGFONTW font{};
    font.lfCharSet = charSet;
    HDC use = dc ? dc : GetDC(nullptr);
    auto* set = new CTTFInfoSetEx;
    EnumFontFamiliesExW(use, &font, &enumProc, reinterpret_cast<LPARAM>(set), 0);
    if (!dc) ReleaseDC(nullptr, use);
    if (set->m_fonts.empty()) {
        delete set;
        set = nullptr;
    } else {
        // Sorted before it enters the cache, since findFirst does a binary search.
        set->sort();
    }
    (*m_sets)[charSet] = set;
    return set;
}

// The old list is cleared before the set is tested, so a result of 0 always leaves an empty list.
// Only a null faceName selects all fonts; an empty one is looked up like another name.
int CTTFInfoGetter::fillFontsInfo(const char16_t* faceName, unsigned char charSet, HDC dc)
{
    const CTTFInfoSet* set = getTTF(charSet, dc);
    m_current.m_fonts.clear();
    if (!set) return 0;
    if (!faceName) {
        m_current.m_fonts = set->m_fonts;
    } else if (int i = set->findFirst(faceName); i >= 0) {
        for (size_t k = static_cast<size_t>(i);
             k < set->m_fonts.size() && win::compareNoCase(set->m_fonts[k]->elfLogFont.lfFaceName, faceName) == 0; ++k)
            m_current.m_fonts.push_back(set->m_fonts[k]);
    }
    return fontCount();
}

int CTTFInfoGetter::getFontFileName(char16_t* fileOut, char16_t* faceName, long style, HDC dc)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fontKey(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    const bool vertical = startsWithAt(faceName);
    // The '@' is left out of the registry and font lookups and put back in front of the file name
    // at the end.
    std::u16string face = faceName ? faceName + (vertical ? 1 : 0) : u"";
    std::u16string file;
    bool found = readString(key, face + u" (TrueType)", file);
    if (!found) {
        // With no entry under the face name, the full name of the first matching font is tried,
        // looking in the style's character set and then in DEFAULT_CHARSET. This replaces the
        // current list.
        if (!fillFontsInfo(face.c_str(), charSetByStyleNum(style), dc) && !fillFontsInfo(face.c_str(), DEFAULT_CHARSET, dc)) {
            RegCloseKey(key);
            return 0;
        }
        found = readString(key, std::u16string(m_current.m_fonts.front()->elfFullName) + u" (TrueType)", file);
    }
    RegCloseKey(key);
    if (!found) return 0;
    return copyOut(fileOut, (vertical ? u"@" : u"") + file, kFileName) ? 1 : 0;
}

int CTTFInfoGetter::getLocalNameByStyle(unsigned char charSet, const char16_t* englishName, char16_t* localOut, HDC dc)
{
    // Enumeration runs on the screen's device context; dc serves only to read the name tables.
    const CTTFInfoSet* set = getTTF(charSet, nullptr);
    if (!set || !englishName) return 0;
    const bool vertical = startsWithAt(englishName);
    const char16_t* english = englishName + (vertical ? 1 : 0);
    for (CLogFontEx* font : set->m_fonts)
        for (const std::u16string& name : font->getData(dc))
            if (win::compareNoCase(name, english) == 0 && startsWithAt(font->elfLogFont.lfFaceName) == vertical)
                return copyOut(localOut, font->elfLogFont.lfFaceName, kFaceName) ? 1 : 0;
    return 0;
}

int CTTFInfoGetter::getGlobalStyleByLocalName(char16_t* localName, long& style, char16_t* englishOut)
{
    const bool vertical = startsWithAt(localName);
    std::u16string local = localName ? localName + (vertical ? 1 : 0) : u"";
    HDC screen = GetDC(nullptr);
    if (!fillFontsInfo(local.c_str(), GetSystemCharSet(), screen)) fillFontsInfo(local.c_str(), DEFAULT_CHARSET, screen);
    auto styleOf = [](const LOGFONTW& lf) {
        return styleNumByFontParams(lf.lfWeight, lf.lfItalic, lf.lfPitchAndFamily, lf.lfCharSet);
    };
    int result = 0;
    bool named = false;
    for (CLogFontEx* font : m_current.m_fonts) {
        const auto& names = font->getData(screen);
        if (names.empty()) continue;
        named = true;
        // The first font with an English name decides. If that name is too long, the result stays
        // 0, style is untouched and the fallback below is not tried.
        if (copyOut(englishOut, (vertical ? u"@" : u"") + names.front(), kFaceName)) {
            style = styleOf(font->elfLogFont);
            result = 1;
        }
        break;
    }
    if (!named && !m_current.m_fonts.empty()) {
        const CLogFontEx* first = m_current.m_fonts.front();
        if (copyOut(englishOut, first->elfLogFont.lfFaceName, kFaceName)) {
            style = styleOf(first->elfLogFont);
            result = 2;
        }
    }
    // The selection was only a work list here, so fontCount() is 0 after this call.
    m_current.m_fonts.clear();
    ReleaseDC(nullptr, screen);
    return result;
}

void CTTFInfoGetter::addNameByFile(char16_t* fileName, char16_t** slot)
{
    if (!fileName) return;
    if (!m_requests) m_requests = new std::multimap<std::u16string, char16_t**>;
    // resolveLocalNames looks files up in upper case, so the keys must be in upper case too.
    for (char16_t* p = fileName; *p; ++p) *p = win::toUpper(*p);
    // Several requests may name the same file. The slot's address is kept, so it must stay valid
    // until the requests are resolved or dropped.
    m_requests->emplace(fileName, slot);
}

// Either value drops the pending requests without answering them.
void CTTFInfoGetter::setResolveLocalNames(bool flag)
{
    m_resolve = flag;
    if (flag) {
        if (m_requests) m_requests->clear();
    } else {
        delete m_requests;
        m_requests = nullptr;
    }
}

void CTTFInfoGetter::resolveLocalNames()
{
    if (!m_requests) return;
    // Slots that already hold a name are left out, as a second answer would overwrite the pointer
    // and leak the first array.
    for (auto it = m_requests->begin(); it != m_requests->end();)
        it = (it->second && *it->second) ? m_requests->erase(it) : std::next(it);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fontKey(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        std::u16string name, file;
        bool more = true;
        // Stops early once each request has its answer.
        for (DWORD i = 0; more && !m_requests->empty(); ++i) {
            if (!enumString(key, i, name, file, more)) continue;
            auto [first, last] = m_requests->equal_range(win::toUpper(file));
            for (auto it = first; it != last;) {
                std::u16string face;
                long style = 0;
                if (it->second && faceFromEntry(name, file, face, style)) {
                    auto* copy = new char16_t[face.size() + 1];
                    std::memcpy(copy, face.c_str(), (face.size() + 1) * sizeof(char16_t));
                    *it->second = copy;
                    // erase returns the next element, and last stays valid because it lies outside
                    // the erased range.
                    it = m_requests->erase(it);
                } else {
                    ++it;
                }
            }
        }
        RegCloseKey(key);
    }
    // Requests without a match are dropped here and their slots stay as they were.
    m_resolve = false;
    delete m_requests;
    m_requests = nullptr;
}

// ---- the free functions --------------------------------------------------------------------------------

int getTTFontNameByFile(char16_t* nameOut, char16_t* fileName, long* style)
{
    HKEY key = nullptr;
    if (!fileName || RegOpenKeyExW(HKEY_LOCAL_MACHINE, fontKey(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    int result = 0;
    std::u16string name, file;
    bool more = true;
    for (DWORD i = 0; more; ++i) {
        if (!enumString(key, i, name, file, more) || win::compareNoCase(file, fileName) != 0) continue;
        // Once the file matches, style is 0 even if no name can be given.
        if (style) *style = 0;
        std::u16string face;
        long s = 0;
        // An entry that yields no face is passed over, and a later one for the same file may still
        // answer.
        if (!faceFromEntry(name, file, face, s)) continue;
        if (copyOut(nameOut, face, kFaceName)) {
            if (style) *style = s;
            result = 1;
        }
        // The first usable entry ends the search, even when its name was too long for nameOut.
        break;
    }
    RegCloseKey(key);
    return result;
}

// Code page 1251, for example, gives character set 204; pages not listed, 1252 among them, give 0,
// which is ANSI_CHARSET.
unsigned char GetSystemCharSet()
{
    switch (GetACP()) {
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    default: return 0;
    }
}
