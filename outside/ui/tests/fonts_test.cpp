// The installed fonts: families by character set, font tables and the font registry of the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/gdi.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Owns copies of the strings, so the rows stay usable after the enumeration that produced them has
// returned.
struct Seen {
    std::u16string face, full, script;
    BYTE charset;
    DWORD type;
    LONG weight;
};

// Callback for EnumFontFamiliesExW. The LPARAM carries the address of the caller's vector, and the
// cast works because elfLogFont is the first member of ENUMLOGFONTEXW. Returning nonzero keeps the
// enumeration going; 0 would stop it after the first row.
int collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param)
{
    const auto* e = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    reinterpret_cast<std::vector<Seen>*>(param)->push_back(
        {e->elfLogFont.lfFaceName, e->elfFullName, e->elfScript, e->elfLogFont.lfCharSet, type, e->elfLogFont.lfWeight});
    return 1;
}

std::vector<Seen> enumerate(const char16_t* face, BYTE charset)
{
    LOGFONTW lf{};
    lf.lfCharSet = charset;
    // The + 1 takes the terminator along and the * 2 turns UTF-16 units into bytes. lfFaceName
    // holds 32 units, so a face may have at most 31 characters. With a null face the zeroed name
    // stays empty, which asks for all families.
    if (face) std::memcpy(lf.lfFaceName, face, (std::char_traits<char16_t>::length(face) + 1) * 2);
    std::vector<Seen> seen;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, collect, reinterpret_cast<LPARAM>(&seen), 0);
    ReleaseDC(nullptr, dc);
    return seen;
}

bool has(const std::vector<Seen>& seen, const std::u16string& face, BYTE charset)
{
    for (const Seen& s : seen)
        if (s.face == face && s.charset == charset) return true;
    return false;
}

}  // namespace

TEST(Fonts, FamiliesByCharacterSet)
{
    // The count is compared with an earlier reading, as other tests in the same process may
    // already have enumerated.
    size_t before = ui::fontEnumerations();
    std::vector<Seen> western = enumerate(nullptr, ANSI_CHARSET);
    EXPECT_EQ(ui::fontEnumerations(), before + 1);
    ASSERT_TRUE(has(western, u"DejaVu Sans", ANSI_CHARSET)) << "fonts-dejavu-core";
    for (const Seen& s : western) EXPECT_EQ(s.charset, ANSI_CHARSET);
    size_t families = 0;
    for (const Seen& s : western) families += s.face == u"DejaVu Sans";
    EXPECT_EQ(families, 1u);  // one entry per family

    // DEFAULT_CHARSET reports a family once for each character set it supports, so rows are told
    // apart by face and charset together.
    std::vector<Seen> all = enumerate(nullptr, DEFAULT_CHARSET);
    EXPECT_TRUE(has(all, u"DejaVu Sans", EASTEUROPE_CHARSET));
    EXPECT_TRUE(has(all, u"DejaVu Sans", RUSSIAN_CHARSET));
    for (const Seen& s : all)
        if (s.face == u"DejaVu Sans" && s.charset == EASTEUROPE_CHARSET) {
            EXPECT_EQ(s.script, u"Central European");
            EXPECT_EQ(s.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
            EXPECT_EQ(s.full, u"DejaVu Sans");
            EXPECT_EQ(s.weight, 400);
        }

    // With a face name, each style of the family.
    std::vector<Seen> styles = enumerate(u"dejavu sans", ANSI_CHARSET);
    bool bold = false;
    for (const Seen& s : styles) {
        EXPECT_EQ(s.face, u"DejaVu Sans");
        // Name and weight must match in the same row. The lower-case request also shows that the
        // face lookup ignores case.
        bold |= s.full == u"DejaVu Sans Bold" && s.weight == 700;
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(enumerate(u"No Such Face", DEFAULT_CHARSET).empty());
}

TEST(Fonts, TablesOfTheSelectedFont)
{
    LOGFONTW lf{};
    // 11 characters and the terminator, 2 bytes each, make 24 bytes.
    std::memcpy(lf.lfFaceName, u"DejaVu Sans", 24);
    lf.lfWeight = 400;
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // The first letter sits in the lowest byte: 0x6E is 'n', 0x65 is 'e'.
    constexpr DWORD kName = 0x656D616E;  // 'name'
    // A null buffer asks for the size only. GDI_ERROR is the largest DWORD, so it must be ruled
    // out before the size is compared or allocated.
    DWORD size = GetFontData(dc, kName, 0, nullptr, 0);
    ASSERT_NE(size, GDI_ERROR);
    ASSERT_GT(size, 6u);
    std::vector<unsigned char> table(size);
    EXPECT_EQ(GetFontData(dc, kName, 0, table.data(), size), size);
    EXPECT_EQ(table[0], 0);  // format 0 or 1, big-endian
    std::vector<unsigned char> tail(4);
    // Only 4 bytes remain at this offset, so a request for 100 must be cut to 4, which is also all
    // that tail can hold.
    EXPECT_EQ(GetFontData(dc, kName, size - 4, tail.data(), 100), 4u);
    EXPECT_EQ(std::memcmp(tail.data(), table.data() + size - 4, 4), 0);
    EXPECT_EQ(GetFontData(dc, kName, size + 1, tail.data(), 4), GDI_ERROR);
    EXPECT_EQ(GetFontData(dc, 0x78787878, 0, nullptr, 0), GDI_ERROR);  // 'xxxx'
    // Table 0 stands for the whole font file, which must be larger than one of its tables.
    DWORD whole = GetFontData(dc, 0, 0, nullptr, 0);
    EXPECT_GT(whole, size);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(GetFontData(nullptr, kName, 0, nullptr, 0), GDI_ERROR);
}

TEST(Fonts, TheFontRegistryIsFilledWhenMissing)
{
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orva-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    win::registrySetPath(std::string(pattern) + "/registry.db");
    HKEY key = nullptr;
    // Opens without creating, so success on a new database means the key was filled in.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char16_t data[MAX_PATH] = {};
    // Goes in as the buffer's capacity in bytes, not characters, and comes back as the size of the
    // data.
    DWORD bytes = sizeof data;
    EXPECT_EQ(RegQueryValueExW(key, u"DejaVu Sans (TrueType)", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(data), u"DejaVuSans.ttf");
    RegCloseKey(key);

    // A key of the test's own stays as it was written.
    win::registrySetPath(std::string(pattern) + "/own.db");
    // The key now exists, without values, before it is first opened for reading; the count below
    // must still be 0.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // Starts at a value other than 0, so a query that writes nothing fails the check.
    DWORD values = 99;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(values, 0u);
    RegCloseKey(key);
    win::registrySetPath("");
    std::filesystem::remove_all(pattern);
}
