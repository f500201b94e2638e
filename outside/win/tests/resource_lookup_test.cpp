// Resource look-ups in ResTest.tzr (tests/modules/restest.rc): strings and their languages, dialog
// templates, menus, raw resources, and images that are damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/module.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

// The Win32 resource calls and the win:: readers are held to the same module, which the fixture
// loads before each test and frees after it. String look-ups depend on the UI language, a setting
// outside the fixture, so it is saved and put back around each test. Two tests copy the module's
// raw image and cut or patch the data to see that the readers refuse it, and the last test does
// the same with hand-made templates and no module. Where an error code is checked, the last error
// is cleared first, so that a stale code cannot pass.
constexpr UINT IDS_HELLO = 1, IDS_LONG = 2, IDS_EMPTY = 3, IDS_ONLY_ENGLISH = 20, IDS_BIG = 4000;

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the load, because TearDown also runs after the ASSERT below fails and would
        // otherwise set language 0.
        language_ = win::uiLanguage();
        module_ = LoadLibraryW(u"ResTest.tzr");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override
    {
        win::setUiLanguage(language_);
        // The handle is null when the load failed or when a test has freed the module itself.
        if (module_) FreeLibrary(module_);
    }

    // Goes the usual way of find, load and lock, and copies the bytes so that they do not depend
    // on the module. A resource that is not found gives an empty vector, which callers notice by
    // checking the size.
    std::vector<uint8_t> bytes(LPCWSTR name, LPCWSTR type)
    {
        HRSRC r = FindResourceW(module_, name, type);
        if (!r) return {};
        auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(module_, r)));
        return std::vector<uint8_t>(p, p + SizeofResource(module_, r));
    }

    // The module's whole image.
    std::vector<uint8_t> image()
    {
        // The module exports the image and its length as two symbols. The second is the address of
        // a 64-bit variable, so it has to be read through. If either is absent the result is
        // empty, and callers check the size before they use it.
        auto* data = static_cast<const uint8_t*>(win::moduleSymbol(module_, "OrvaResources"));
        auto* size = static_cast<const uint64_t*>(win::moduleSymbol(module_, "OrvaResourcesSize"));
        if (!data || !size) return {};
        return std::vector<uint8_t>(data, data + *size);
    }

    LANGID language_ = 0;
    // Owned by the fixture. A test that frees it must set it to null, or TearDown frees it again.
    HMODULE module_ = nullptr;
};

}  // namespace

TEST_F(Resources, LoadStringCopiesCutsAndHandsOutPointers)
{
    char16_t buf[64];
    // The result counts characters without the terminator.
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, buf, 64), 5);
    EXPECT_EQ(std::u16string(buf), u"Hello");

    // Cut to the buffer, always terminated.
    std::fill(std::begin(buf), std::end(buf), u'#');
    // Room for 3 holds two characters and the terminator, and the result is the 2 copied, not the
    // full length of 5.
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, buf, 3), 2);
    // The explicit lengths make the terminator part of the comparison.
    EXPECT_EQ(std::u16string(buf, 3), std::u16string(u"He\0", 3));
    // Nothing past the given size may be written.
    EXPECT_EQ(buf[3], u'#');
    // Room for 1 holds only the terminator, so 0 does not by itself mean that the string is
    // missing.
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, buf, 1), 0);
    EXPECT_EQ(buf[0], u'\0');

    // Size 0: the buffer receives a pointer to the unterminated string.
    const char16_t* text = nullptr;
    // Id 4000 is slot 0 of block 4000 / 16 + 1 = 251. The returned count is the only length the
    // caller gets, since the text has no terminator.
    EXPECT_EQ(LoadStringW(module_, IDS_BIG, reinterpret_cast<LPWSTR>(&text), 0), 19);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 19), u"Block four thousand");

    EXPECT_EQ(LoadStringW(module_, IDS_LONG, buf, 64), 47);
    EXPECT_EQ(std::u16string(buf), u"Tab\there, quote \"q\", backslash \\ and a new\nline");

    // Present but empty: 0 and an empty buffer.
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(LoadStringW(module_, IDS_EMPTY, buf, 64), 0);
    EXPECT_EQ(buf[0], u'\0');
    // loadString can tell the two cases apart: an empty string when the id is present, no value
    // when it is missing.
    EXPECT_EQ(win::loadString(module_, IDS_EMPTY), std::u16string());
}

TEST_F(Resources, MissingStringsLeaveTheBufferAlone)
{
    // The errors separate three causes: a module without such a string, a module without resources
    // (null means the program itself), and a handle that is no module.
    struct Case {
        HMODULE module;
        UINT id;
        DWORD error;
    } cases[] = {
        {module_, 999, ERROR_RESOURCE_NAME_NOT_FOUND},   // no such block
        {module_, 70000, ERROR_RESOURCE_NAME_NOT_FOUND}, // beyond the string ids
        {nullptr, IDS_HELLO, ERROR_RESOURCE_DATA_NOT_FOUND},  // the program has no resources
        {reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000)), IDS_HELLO, ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        char16_t buf[8];
        std::fill(std::begin(buf), std::end(buf), u'#');
        SetLastError(0);
        EXPECT_EQ(LoadStringW(c.module, c.id, buf, 8), 0) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
        // A missing string leaves the buffer as it was, while a present but empty one writes a
        // terminator.
        EXPECT_EQ(buf[0], u'#');
        EXPECT_FALSE(win::loadString(c.module, c.id).has_value());
    }
    // A null buffer is refused when the size is not 0.
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, nullptr, 8), 0);
}

TEST_F(Resources, LanguagesFallBackStringByString)
{
    // The low 10 bits of a LANGID are the primary language: 0x0807 and 0x0C07 both give 0x07, the
    // same as 0x0407, and so find the German text.
    struct Case {
        LANGID ui;
        UINT id;
        const char16_t* text;
    } cases[] = {
        {0x0409, IDS_HELLO, u"Hello"},
        {0x0405, IDS_HELLO, u"Dobr\u00fd den"},
        {0x0407, IDS_HELLO, u"Guten Tag"},
        {0x0807, IDS_HELLO, u"Guten Tag"},  // Swiss German: the primary language
        {0x0C07, IDS_HELLO, u"Guten Tag"},
        {0x040C, IDS_HELLO, u"Hello"},      // French: none, so English
        {0x0809, IDS_HELLO, u"Hello"},      // British English: the primary language
        {0x0405, IDS_LONG, u"Tab\there, quote \"q\", backslash \\ and a new\nline"},  // Czech block lacks it
        {0x0405, IDS_ONLY_ENGLISH, u"Only in English"},  // no Czech block at all
    };
    for (const Case& c : cases) {
        win::setUiLanguage(c.ui);
        char16_t buf[64] = {};
        LoadStringW(module_, c.id, buf, 64);
        EXPECT_EQ(std::u16string(buf), c.text) << std::hex << c.ui << " " << c.id;
        // The setting is changed to English before the language is passed as an argument, which
        // proves that the argument decides.
        win::setUiLanguage(0x0409);
        EXPECT_EQ(win::loadString(module_, c.id, c.ui), std::u16string(c.text)) << std::hex << c.ui;
    }
    // Setting 0 brings back the default, which reads as 0x0409.
    win::setUiLanguage(0);
    EXPECT_EQ(win::uiLanguage(), 0x0409);

    // One block, asked for in Czech: the Czech block, read as the caller reads it.
    HRSRC block = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(IDS_HELLO / 16 + 1), 0x0405);
    ASSERT_NE(block, nullptr);
    auto strings = win::parseStringBlock(LockResource(LoadResource(module_, block)), SizeofResource(module_, block));
    ASSERT_TRUE(strings.has_value());
    // Ids below 16 lie in block 1 and are their own slot numbers.
    EXPECT_EQ((*strings)[IDS_HELLO], u"Dobr\u00fd den");
    // A block read directly has no fallback: the slot is empty here, though LoadStringW gave the
    // English text for the same id and language.
    EXPECT_EQ((*strings)[IDS_LONG], u"");
}

TEST_F(Resources, DialogTemplateWithItsControls)
{
    std::optional<win::DialogTemplate> t = win::findDialogTemplate(module_, 102);
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(t->extended);
    // STYLE as written, with WS_CAPTION for the caption.
    EXPECT_EQ(t->style, 0x80C800C0u);
    EXPECT_EQ(t->exStyle, 0x00010000u);
    EXPECT_EQ(t->caption, u"Options");
    EXPECT_EQ((std::vector<int>{t->x, t->y, t->cx, t->cy}), (std::vector<int>{10, 20, 240, 120}));
    ASSERT_TRUE(t->hasFont);
    EXPECT_EQ(t->font.pointSize, 8);
    EXPECT_EQ(t->font.weight, 400);
    EXPECT_EQ(t->font.italic, 0);
    EXPECT_EQ(t->font.charset, 1);
    EXPECT_EQ(t->font.face, u"MS Shell Dlg");
    // A default ResourceId means that the template names no menu.
    EXPECT_EQ(t->menu, win::ResourceId{});

    // A text is either characters or the number of a resource, so textResource is 0 except for the
    // icon control, whose text is empty and whose number is 128. An id of -1 reads as 0xFFFFFFFF
    // in the extended form.
    struct Want {
        uint32_t id;
        const char16_t* cls;
        const char16_t* text;
        uint16_t textResource;
        uint32_t style;
        uint32_t exStyle;
        int x, y, cx, cy;
    } want[] = {
        {0xFFFFFFFF, u"Static", u"&Name:", 0, 0x50020000, 0, 7, 9, 40, 8},
        {1001, u"Edit", u"", 0, 0x50810080, 0, 50, 7, 120, 14},
        {1002, u"ComboBox", u"", 0, 0x50210003, 0, 50, 25, 120, 80},
        {1003, u"Button", u"&Round", 0, 0x50010003, 0, 7, 45, 80, 10},
        {0xFFFFFFFF, u"Button", u"Units", 0, 0x50000007, 0, 7, 60, 100, 40},
        {1004, u"Button", u"mm", 0, 0x50030009, 0, 12, 72, 40, 10},
        {1005, u"SysListView32", u"", 0, 0x50810005, 0, 120, 45, 110, 50},
        {1006, u"msctls_trackbar32", u"", 0, 0x50010001, 0x00020000, 120, 100, 60, 12},
        {0xFFFFFFFF, u"Static", u"", 128, 0x50000003, 0, 200, 7, 21, 20},
        {1, u"Button", u"OK", 0, 0x50010001, 0, 130, 100, 50, 14},
        {2, u"Button", u"Cancel", 0, 0x50000000, 0, 183, 100, 50, 14},
    };
    // ASSERT, since the loop indexes the controls by the length of the table.
    ASSERT_EQ(t->controls.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        const win::DialogControl& c = t->controls[k];
        const Want& w = want[k];
        // Adds the index of the control to each failure message in this round.
        SCOPED_TRACE(k);
        EXPECT_EQ(c.id, w.id);
        EXPECT_EQ(c.className, w.cls);
        EXPECT_EQ(c.text, w.text);
        EXPECT_EQ(c.textResource, w.textResource);
        EXPECT_EQ(c.style, w.style);
        EXPECT_EQ(c.exStyle, w.exStyle);
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{w.x, w.y, w.cx, w.cy}));
    }

    // The classic form: default style plus caption and font, 16-bit control ids.
    std::optional<win::DialogTemplate> classic = win::findDialogTemplate(module_, u"#103");
    // The name "#103" stands for the number 103.
    ASSERT_TRUE(classic.has_value());
    EXPECT_FALSE(classic->extended);
    EXPECT_EQ(classic->style, 0x80C80040u);
    EXPECT_EQ(classic->font.face, u"MS Sans Serif");
    ASSERT_EQ(classic->controls.size(), 2u);
    // The classic form has room for 16 bits only, so an id of -1 reads as 0xFFFF and is not
    // widened to 0xFFFFFFFF.
    EXPECT_EQ(classic->controls[0].id, 0xFFFFu);
    EXPECT_EQ(classic->controls[0].style, 0x50020001u);
    EXPECT_EQ(classic->controls[1].text, u"Close");

    SetLastError(0);
    EXPECT_FALSE(win::findDialogTemplate(module_, 999).has_value());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // The type is spelled out because a bare 0 is also a null pointer constant, and the call takes
    // a string as well as a number.
    EXPECT_FALSE(win::findDialogTemplate(module_, UINT{0}).has_value());
    // One more than 16 bits can hold; cut to 16 bits it would turn into 0.
    EXPECT_FALSE(win::findDialogTemplate(module_, 0x10000).has_value());
}

TEST_F(Resources, MenuTree)
{
    std::optional<win::MenuTemplate> m = win::findMenu(module_, 200);
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(m->items.size(), 2u);
    const win::MenuItem& file = m->items[0];
    EXPECT_TRUE(file.isPopup());
    EXPECT_EQ(file.text, u"&File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].text, u"&Open...\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 40001);
    EXPECT_EQ(file.items[0].flags, 0);
    EXPECT_TRUE(file.items[1].isSeparator());
    const win::MenuItem& recent = file.items[2];
    EXPECT_TRUE(recent.isPopup());
    ASSERT_EQ(recent.items.size(), 1u);
    EXPECT_EQ(recent.items[0].id, 40002);
    // This is the only item of its pop-up and so the last, yet its flags are exactly the grayed
    // bit: the parser does not pass on the end mark of the stored form.
    EXPECT_EQ(recent.items[0].flags, win::kMenuGrayed);
    EXPECT_EQ(file.items[3].text, u"E&xit");
    EXPECT_FALSE(file.items[3].isSeparator());

    const win::MenuItem& view = m->items[1];
    // The last pop-up of the menu also comes without the end mark.
    EXPECT_EQ(view.flags, win::kMenuPopup | win::kMenuHelp);
    ASSERT_EQ(view.items.size(), 1u);
    EXPECT_EQ(view.items[0].flags, win::kMenuChecked);
    EXPECT_EQ(view.items[0].id, 40010);

    EXPECT_FALSE(win::findMenu(module_, 201).has_value());
}

TEST_F(Resources, RawResourcesByNumberAndByTypeName)
{
    std::vector<uint8_t> icon = bytes(MAKEINTRESOURCEW(128), RT_ICON);
    ASSERT_EQ(icon.size(), 70u);  // the file as it stands
    // The header of an icon file: reserved 0, type 1 for icons, one image.
    EXPECT_EQ((std::vector<uint8_t>(icon.begin(), icon.begin() + 6)), (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));

    // A type of the script's own, named without regard to case.
    for (const char16_t* type : {u"Binary", u"BINARY", u"binary"}) {
        std::vector<uint8_t> lib = bytes(MAKEINTRESOURCEW(107), type);
        ASSERT_EQ(lib.size(), 44u);
        int32_t count;
        // Copied with memcpy because the data is plain bytes, and reading an int32_t through a
        // cast pointer would break the aliasing rules.
        std::memcpy(&count, lib.data(), 4);
        EXPECT_EQ(count, 2);
    }
    EXPECT_EQ(bytes(u"#107", u"Binary").size(), 44u);

    // Two 16-bit numbers, then 0x12345678 with its low byte first, then "abc" with its terminator.
    EXPECT_EQ(bytes(MAKEINTRESOURCEW(300), RT_RCDATA),
              (std::vector<uint8_t>{1, 0, 2, 0, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c', 0}));

    // The type is judged before the name: 128 exists as an icon, but asked for as a bitmap the
    // error names the type, while 129 under RT_ICON misses only the name.
    struct Case {
        HMODULE module;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {module_, MAKEINTRESOURCEW(128), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {module_, MAKEINTRESOURCEW(129), RT_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
        {module_, u"NOSUCH", u"Binary", ERROR_RESOURCE_NAME_NOT_FOUND},
        {module_, MAKEINTRESOURCEW(107), u"Other", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {nullptr, MAKEINTRESOURCEW(128), RT_ICON, ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // A found resource belongs to its module.
    HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(128), RT_ICON);
    ASSERT_NE(r, nullptr);
    HMODULE other = LoadLibraryW(u"ModAlpha.dll");
    ASSERT_NE(other, nullptr);
    // A handle from one module is refused when it is passed with another, by LoadResource and by
    // SizeofResource alike.
    EXPECT_EQ(LoadResource(other, r), nullptr);
    EXPECT_EQ(SizeofResource(other, r), 0u);
    EXPECT_TRUE(FreeLibrary(other));
    // A handle must match exactly; one byte past a good one is refused.
    EXPECT_EQ(LoadResource(module_, reinterpret_cast<HRSRC>(reinterpret_cast<uint8_t*>(r) + 1)), nullptr);
    // False is the good result here, as FreeResource returns zero on success.
    EXPECT_FALSE(FreeResource(LoadResource(module_, r)));
}

// What was found in a module is not kept past its unloading: the freed handle reads as the loader has it,
// and the module loaded again reads afresh.
TEST_F(Resources, AFreedModuleIsLookedUpAfresh)
{
    char16_t buf[64];
    // Reads once before the module is freed, so that anything kept from the first look-up would
    // show afterwards.
    ASSERT_EQ(LoadStringW(module_, IDS_HELLO, buf, 64), 5);
    HMODULE freed = module_;
    // TearDown must not free this handle a second time if an assertion below ends the test.
    module_ = nullptr;
    ASSERT_TRUE(FreeLibrary(freed));
    // Freeing drops one reference, and whether the module then leaves memory is up to the loader.
    // The test accepts either outcome but wants both look-ups to agree with it.
    const bool stillMapped = win::moduleSymbol(freed, "OrvaResources") != nullptr;
    EXPECT_EQ(LoadStringW(freed, IDS_HELLO, buf, 64) == 5, stillMapped);
    EXPECT_EQ(FindResourceW(freed, MAKEINTRESOURCEW(128), RT_ICON) != nullptr, stillMapped);

    module_ = LoadLibraryW(u"ResTest.tzr");
    ASSERT_NE(module_, nullptr);
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, buf, 64), 5);
    EXPECT_EQ(std::u16string(buf), u"Hello");
    // Loads a module with a damaged image beside the good one: the bad one must not answer with
    // the other's strings, nor spoil them for the last check.
    HMODULE bad = LoadLibraryW(u"ModBadRes.tzr");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(LoadStringW(bad, IDS_HELLO, buf, 64), 0);
    EXPECT_TRUE(FreeLibrary(bad));
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, buf, 64), 5);
}

TEST_F(Resources, DataFileLoadReadsResources)
{
    HMODULE data = LoadLibraryExW(u"RESTEST.TZR", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The name in other case and the data-file flag still give the handle that the fixture holds.
    ASSERT_EQ(data, module_);
    EXPECT_EQ(win::loadString(data, IDS_HELLO, 0x0407), std::u16string(u"Guten Tag"));
    // Gives back only the reference taken here; the fixture's own is freed in TearDown.
    EXPECT_TRUE(FreeLibrary(data));
}

TEST_F(Resources, ImageReadsWholeAndRefusesEveryCutOfIt)
{
    std::vector<uint8_t> img = image();
    ASSERT_GE(img.size(), 32u);
    std::string error;
    auto items = win::readResourceImage(img.data(), img.size(), &error);
    ASSERT_TRUE(items.has_value()) << error;
    // 5 string blocks (English 1 and 2 and 251, Czech 1, German 1), 2 dialogs, 1 menu, icon, binary, data.
    EXPECT_EQ(items->size(), 11u);
    // The header records the size of the image, so each shorter length has to be refused, from 0
    // up to one byte less than the whole.
    for (size_t n = 0; n < img.size(); ++n)
        EXPECT_FALSE(win::readResourceImage(img.data(), n).has_value()) << n;
    EXPECT_FALSE(win::readResourceImage(nullptr, 100).has_value());

    // Payload parsers: every cut of the dialog and the menu is refused too.
    for (const win::ResourceItem& item : *items) {
        // Types 4 and 5 are menus and dialogs. The other payloads are not covered by this loop.
        if (item.type.number != 4 && item.type.number != 5) continue;
        for (size_t n = 0; n < item.size; ++n) {
            if (item.type.number == 5) EXPECT_FALSE(win::parseDialogTemplate(item.data, n).has_value()) << n;
            else EXPECT_FALSE(win::parseMenuTemplate(item.data, n).has_value()) << n;
        }
    }
}

TEST_F(Resources, DamagedImagesAreRefused)
{
    const std::vector<uint8_t> good = image();
    // The header of 32 bytes and the first entry of 20 make 52, just enough for the last patch, 4
    // bytes at offset 48.
    ASSERT_GE(good.size(), 52u);
    // Each patch replaces one 32-bit word. Offset 4 holds two 16-bit fields, so 0x00200002 is
    // version 2 with the right header size of 32, and 0x00100001 is version 1 with a size of 16.
    // Offsets from 32 on fall in the first entry. The values near the top of the range would wrap
    // round if an offset and a size were added in 32 bits.
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
    } damages[] = {
        {"magic", 0, 0x5345524Fu + 1},
        {"version", 4, 0x00200002u},
        {"header size", 4, 0x00100001u},
        {"image size", 8, 0xFFFFFFFFu},
        {"entry count", 12, 0x10000000u},
        {"entry offset", 16, 0xFFFFFFF0u},
        {"name pool", 20, 0xFFFFFFF0u},
        {"first type", 32, 0},
        {"first name", 36, 0x10000u},
        {"named type beyond the pool", 32, 0x80000000u | 0x7FFF0000u},
        {"data offset", 44, 0xFFFFFFF0u},
        {"data size", 48, 0x7FFFFFFFu},
    };
    for (const Damage& d : damages) {
        // Starts from a fresh copy, so each refusal is due to a single damaged word.
        std::vector<uint8_t> img = good;
        std::memcpy(img.data() + d.offset, &d.value, 4);
        std::string error;
        EXPECT_FALSE(win::readResourceImage(img.data(), img.size(), &error).has_value()) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }

    // A module whose image is cut short reads as a module without resources.
    HMODULE bad = LoadLibraryW(u"ModBadRes.tzr");
    ASSERT_NE(bad, nullptr);
    SetLastError(0);
    EXPECT_EQ(FindResourceW(bad, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    // Only the first element is '#', which is enough to see whether the call wrote a terminator.
    char16_t buf[8] = {u'#'};
    EXPECT_EQ(LoadStringW(bad, 0, buf, 8), 0);
    EXPECT_EQ(buf[0], u'#');
    EXPECT_TRUE(FreeLibrary(bad));
}

TEST(ResourceTemplates, HostileTemplatesAreRefused)
{
    // A menu whose pop-ups never end, nested past the limit.
    std::vector<uint8_t> deep = {0, 0, 0, 0};
    // Each round adds a pop-up named "a" in 6 bytes, without the end mark, so every one opens a
    // level inside the one before.
    for (int k = 0; k < 40; ++k) deep.insert(deep.end(), {0x10, 0, 'a', 0, 0, 0});
    EXPECT_FALSE(win::parseMenuTemplate(deep.data(), deep.size()).has_value());
    // A menu of a later version.
    const uint8_t menuEx[] = {1, 0, 4, 0, 0, 0, 0, 0};
    EXPECT_FALSE(win::parseMenuTemplate(menuEx, sizeof menuEx).has_value());
    // A dialog that claims 65535 controls and holds none.
    uint8_t dialog[26] = {0};
    // Bytes 8 and 9 are the control count, after the style and the extended style of 4 bytes each.
    dialog[8] = 0xFF;
    dialog[9] = 0xFF;
    EXPECT_FALSE(win::parseDialogTemplate(dialog, sizeof dialog).has_value());
    dialog[8] = dialog[9] = 0;
    // The same bytes with a count of 0 are accepted, which shows that the count alone caused the
    // refusal. An empty dialog needs 18 + 6 = 24 bytes, so the two left over do no harm.
    EXPECT_TRUE(win::parseDialogTemplate(dialog, sizeof dialog).has_value());
    // A string block whose count runs past its end.
    const uint8_t block[] = {5, 0, 'a', 0};
    // The first string claims 5 characters, and only one follows.
    EXPECT_FALSE(win::parseStringBlock(block, sizeof block).has_value());
}
