// TrueType font information for the whole process: fonts by face name, English family name or file, and
// style numbers that pack weight, slant, character set and pitch.
//
// Style number: bits 0-7 pitch and family, 8-15 character set, 24 italic, 25 bold (weight above 500).
// Output buffers are the caller's: a file name takes at most 260 characters, a face name 32, each with
// its terminator; a longer answer gives 0 and writes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "OrvaUtilsApi.h"
#include "ui/gdi.h"

// An enumerated font with its English family names, read from its name table on first use.
class ORVA_UTILS_API CLogFontEx : public ENUMLOGFONTEXW {
public:
    explicit CLogFontEx(const ENUMLOGFONTEXW& font) : ENUMLOGFONTEXW(font) {}
    CLogFontEx(const CLogFontEx&) = default;
    CLogFontEx& operator=(const CLogFontEx&) = default;

    // With the device context given, or the screen's.
    const std::vector<std::u16string>& getData(HDC dc);

protected:
    void initData(HDC dc);

    std::vector<std::u16string> m_englishNames;
    bool m_namesRead = false;
};

// Fonts it does not own.
class ORVA_UTILS_API CTTFInfoSet {
public:
    CTTFInfoSet() = default;
    virtual ~CTTFInfoSet();
    // Stable, by face name without regard to case.
    void sort();
    // The first font of that face name (binary search of a sorted list), or -1.
    int findFirst(const char16_t* faceName) const;

    std::vector<CLogFontEx*> m_fonts;
};

// Fonts it owns.
class ORVA_UTILS_API CTTFInfoSetEx : public CTTFInfoSet {
public:
    CTTFInfoSetEx() = default;
    CTTFInfoSetEx(const CTTFInfoSetEx&) = delete;
    CTTFInfoSetEx& operator=(const CTTFInfoSetEx&) = delete;
    ~CTTFInfoSetEx() override;
};

class ORVA_UTILS_API CTTFInfoGetter {
public:
    static CTTFInfoGetter& get();
    ~CTTFInfoGetter();
    CTTFInfoGetter(const CTTFInfoGetter&) = delete;
    CTTFInfoGetter& operator=(const CTTFInfoGetter&) = delete;

    // The current list: the fonts of that face (all fonts without one) in the character set.
    int fillFontsInfo(const char16_t* faceName, unsigned char charSet, HDC dc);
    int fontCount() const { return static_cast<int>(m_current.m_fonts.size()); }
    // Throws std::out_of_range for an index outside the current list.
    const ENUMLOGFONTEXW& fontInfo(int index) const;

    // The font file of a face from the font registry (a leading '@' kept): 1, else 0.
    int getFontFileName(char16_t* fileOut, char16_t* faceName, long style, HDC dc);
    // 1 with the English family name, 2 with the local name itself (no English one), 0 for no font.
    int getGlobalStyleByLocalName(char16_t* localName, long& style, char16_t* englishOut);
    int getLocalNameByGlobalName(const char16_t*, long, char16_t*) { return 0; }

    static long styleNumByFontParams(long weight, unsigned char italic, unsigned char pitchAndFamily, unsigned char charSet);
    static void fontParamsByStyleNum(long& weight, unsigned char& italic, unsigned char& pitchAndFamily,
                                     unsigned char& charSet, long style);
    static unsigned char charSetByStyleNum(long style) { return static_cast<unsigned char>((style >> 8) & 0xFF); }
    static int makeFontFileName(const char16_t* name, char16_t* out);

    // Requests for the face names of font files, answered together by resolveLocalNames: the slot gets a
    // new char16_t array (the caller's to delete[]). fileName is put into upper case in place.
    void addNameByFile(char16_t* fileName, char16_t** slot);
    void resolveLocalNames();
    bool isResolveLocalNames() const { return m_resolve; }
    void setResolveLocalNames(bool flag);

    static CTTFInfoGetter s_theGetter;

protected:
    CTTFInfoGetter();
    int getLocalNameByStyle(unsigned char charSet, const char16_t* englishName, char16_t* localOut, HDC dc);
    const CTTFInfoSet* getTTF(unsigned char charSet, HDC dc);
    static int enumProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM param);

    CTTFInfoSet m_current;
    bool m_resolve = false;
    std::multimap<std::u16string, char16_t**>* m_requests = nullptr;
    std::map<unsigned char, CTTFInfoSetEx*>* m_sets = nullptr;
};

// The face name and style of a font file from the font registry: 1, else 0.
ORVA_UTILS_API int getTTFontNameByFile(char16_t* nameOut, char16_t* fileName, long* style);
// The character set of the ANSI code page.
ORVA_UTILS_API unsigned char GetSystemCharSet();
