// The stores: INI and registry encodings, typed reads and writes, and what counts as missing.
#include <cstring>
#include <vector>

#include "config/ini_store.h"
#include "config_fixture.h"
#include "win/profile.h"

namespace {

class PrfStoreTest : public ConfigWorld {
protected:
    void SetUp() override
    {
        ConfigWorld::SetUp();
        ASSERT_TRUE(store.open(iniFile().c_str(), u"S"));
    }
    void put(const char16_t* key, const char16_t* value)
    {
        ASSERT_TRUE(WritePrivateProfileStringW(u"S", key, value, iniFile().c_str()));
    }
    std::u16string raw(const char16_t* key)
    {
        char16_t buf[4096] = {};
        GetPrivateProfileStringW(u"S", key, u"<missing>", buf, 4096, iniFile().c_str());
        return buf;
    }
    prf_store store;
};

struct IntCase {
    const char16_t* text;
    bool ok;
    int32_t value;
};

TEST_F(PrfStoreTest, IntegerTextMustBeConsumedWhole)
{
    const IntCase cases[] = {
        {u"42", true, 42},       {u"42x", false, 0},    {u"", true, 0},         {u"-7", true, -7},
        {u"$EMPTY$", false, 0},  {u"abc", false, 0},    {u"99999999999", false, 0},  // out of range is not clamped
        {u"2147483647", true, 2147483647},
    };
    for (const auto& c : cases) {
        put(u"k", c.text);
        int32_t v = -99;
        EXPECT_EQ(store.get_int(u"k", &v), c.ok) << win::utf16ToUtf8(c.text);
        EXPECT_EQ(v, c.ok ? c.value : -99) << win::utf16ToUtf8(c.text);
    }
    int32_t v = 5;
    EXPECT_FALSE(store.get_int(u"missing", &v));
    EXPECT_EQ(v, 5);
}

TEST_F(PrfStoreTest, DoubleTextMustBeConsumedWhole)
{
    put(u"d", u"2.5");
    double d = 0;
    EXPECT_TRUE(store.get_double(u"d", &d));
    EXPECT_EQ(d, 2.5);
    put(u"d", u"2,5");
    EXPECT_FALSE(store.get_double(u"d", &d));
    EXPECT_EQ(d, 2.5);
}

TEST_F(PrfStoreTest, BinaryRoundTripUsesUpperCaseHex)
{
    const uint8_t bytes[] = {0x00, 0xFF};
    ASSERT_TRUE(store.set_binary(u"b", bytes, 2));
    EXPECT_EQ(raw(u"b"), u"0000000200FF");
    Released r;
    uint32_t size = 0;
    ASSERT_TRUE(store.get_binary(u"b", &r.block, &size));
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(std::memcmp(r.block, bytes, 2), 0);

    ASSERT_TRUE(store.set_binary(u"e", nullptr, 0));
    Released e;
    EXPECT_TRUE(store.get_binary(u"e", &e.block, &size));
    EXPECT_EQ(size, 0u);
}

TEST_F(PrfStoreTest, BinaryReadRefusesMalformedText)
{
    const struct {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"00000002012C", true},
        {u"00000002012c", true},      // data digits in either case
        {u"0000000a0102030405060708090A", false},  // the count must be upper case
        {u"00009C40", false},          // 40000 bytes is beyond the limit
        {u"0000000301", false},        // shorter than claimed
        {u"00000001010203", false},    // longer than claimed
        {u"000000020G2C", false},
        {u"0000002", false},
        {u"00000000", true},
        {u"$EMPTY$", false},
    };
    for (const auto& c : cases) {
        put(u"b", c.text);
        Released r;
        uint32_t size = 77;
        EXPECT_EQ(store.get_binary(u"b", &r.block, &size), c.ok) << win::utf16ToUtf8(c.text);
        if (!c.ok) {
            EXPECT_EQ(r.block, nullptr);
            EXPECT_EQ(size, 0u);
        }
    }
}

TEST_F(PrfStoreTest, BinaryBeyondTheReadLimitIsNotWritten)
{
    std::vector<uint8_t> big(kIniMaxBinary + 1, 0xAB);
    EXPECT_FALSE(store.set_binary(u"b", big.data(), static_cast<uint32_t>(big.size())));
    EXPECT_EQ(raw(u"b"), u"<missing>");
    big.pop_back();
    ASSERT_TRUE(store.set_binary(u"b", big.data(), static_cast<uint32_t>(big.size())));
    Released r;
    uint32_t size = 0;
    ASSERT_TRUE(store.get_binary(u"b", &r.block, &size));
    EXPECT_EQ(size, kIniMaxBinary);
}

TEST_F(PrfStoreTest, IntegerModesPreferTheirForm)
{
    ASSERT_TRUE(store.set_int(u"t", 12));
    EXPECT_EQ(raw(u"t"), u"12");
    store.set_text_mode(false);
    ASSERT_TRUE(store.set_int(u"b", 0x0A0B0C0D));
    EXPECT_EQ(raw(u"b"), u"000000040D0C0B0A");
    int32_t v = 0;
    EXPECT_TRUE(store.get_int(u"b", &v));
    EXPECT_EQ(v, 0x0A0B0C0D);
    EXPECT_TRUE(store.get_int(u"t", &v));  // binary first, then text
    EXPECT_EQ(v, 12);
    store.set_text_mode(true);
    EXPECT_FALSE(store.get_int(u"b", &v));  // the text is there and is not a number

    // A block of another length is no integer (and its text is no number either).
    put(u"w", u"000000020A0B");
    store.set_text_mode(false);
    EXPECT_FALSE(store.get_int(u"w", &v));
}

TEST_F(PrfStoreTest, DoubleArrays)
{
    const double two[] = {1.5, 2};
    ASSERT_TRUE(store.set_double_array(u"a", two, 2));
    EXPECT_EQ(raw(u"a"), u"1.5;2");
    Released r;
    uint32_t count = 0;
    ASSERT_TRUE(store.get_double_array(u"a", reinterpret_cast<double**>(&r.block), &count));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(static_cast<double*>(r.block)[0], 1.5);
    EXPECT_EQ(static_cast<double*>(r.block)[1], 2.0);

    store.set_text_mode(false);
    const double three[] = {1, -2.25, 3e10};
    ASSERT_TRUE(store.set_double_array(u"b", three, 3));
    EXPECT_EQ(raw(u"b").substr(0, 8), u"00000018");
    Released b;
    ASSERT_TRUE(store.get_double_array(u"b", reinterpret_cast<double**>(&b.block), &count));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::memcmp(b.block, three, sizeof three), 0);
}

TEST_F(PrfStoreTest, IntArrayText)
{
    const struct {
        const char16_t* text;
        bool ok;
        std::vector<int32_t> values;
    } cases[] = {
        {u"1;;2", true, {1, 0, 2}}, {u"1,2", false, {}}, {u"", true, {}},  {u"1;", true, {1}},
        {u"5", true, {5}},          {u"-1;7", true, {-1, 7}}, {u"1;x", false, {}}, {u"1 ;2", false, {}},
    };
    for (const auto& c : cases) {
        put(u"a", c.text);
        Released r;
        uint32_t count = 99;
        ASSERT_EQ(store.get_int_array(u"a", reinterpret_cast<int32_t**>(&r.block), &count), c.ok)
            << win::utf16ToUtf8(c.text);
        if (!c.ok) {
            EXPECT_EQ(count, 0u);
            continue;
        }
        ASSERT_EQ(count, c.values.size()) << win::utf16ToUtf8(c.text);
        ASSERT_NE(r.block, nullptr);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(static_cast<int32_t*>(r.block)[i], c.values[i]);
    }
}

TEST_F(PrfStoreTest, EmptyArrayRoundTripsInTextMode)
{
    ASSERT_TRUE(store.set_int_array(u"a", nullptr, 0));
    Released r;
    uint32_t count = 9;
    ASSERT_TRUE(store.get_int_array(u"a", reinterpret_cast<int32_t**>(&r.block), &count));
    EXPECT_EQ(count, 0u);
}

TEST_F(PrfStoreTest, StringList)
{
    const char16_t* texts[] = {u"a", u"bc"};
    ASSERT_TRUE(store.set_string_list(u"L", texts, 2));
    EXPECT_EQ(raw(u"L_UNICODE"), u"0000000A61000000620063000000");
    EXPECT_EQ(raw(u"L"), u"<missing>");
    Released r;
    uint32_t count = 0;
    ASSERT_TRUE(store.get_string_list(u"L", reinterpret_cast<char16_t***>(&r.block), &count));
    ASSERT_EQ(count, 2u);
    auto** list = static_cast<char16_t**>(r.block);
    EXPECT_EQ(std::u16string(list[0]), u"a");
    EXPECT_EQ(std::u16string(list[1]), u"bc");

    EXPECT_FALSE(store.set_string_list(u"M", texts, 0));
    // A block without the last zero still gives its last text.
    put(u"N_UNICODE", u"00000006610000006200");
    Released n;
    ASSERT_TRUE(store.get_string_list(u"N", reinterpret_cast<char16_t***>(&n.block), &count));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::u16string(static_cast<char16_t**>(n.block)[1]), u"b");
}

TEST_F(PrfStoreTest, LongTextsAreReadWhole)
{
    std::u16string longText(5000, u'x');
    longText += u"end";
    ASSERT_TRUE(store.set_string(u"s", longText.c_str()));
    Released r;
    ASSERT_TRUE(store.get_string(u"s", reinterpret_cast<char16_t**>(&r.block), nullptr));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(r.block)), longText);
    // 1022 and 1023 characters: either side of the first retry.
    for (size_t n : {1022u, 1023u, 1024u}) {
        std::u16string t(n, u'y');
        ASSERT_TRUE(store.set_string(u"s", t.c_str()));
        Released s;
        ASSERT_TRUE(store.get_string(u"s", reinterpret_cast<char16_t**>(&s.block), nullptr));
        EXPECT_EQ(win::length(static_cast<char16_t*>(s.block)), n);
    }
}

TEST_F(PrfStoreTest, BinaryIntoCallersBuffer)
{
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(store.set_binary(u"b", bytes, 3));
    uint8_t buffer[4] = {9, 9, 9, 9};
    void* p = buffer;
    uint32_t size = sizeof buffer;
    ASSERT_TRUE(store.get_binary_into(u"b", &p, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 9);

    uint8_t small[2] = {7, 7};
    p = small;
    size = sizeof small;
    EXPECT_FALSE(store.get_binary_into(u"b", &p, &size));  // refused, nothing written
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(small[0], 7);

    size = 4;
    EXPECT_FALSE(store.get_binary_into(u"b", nullptr, &size));
    p = buffer;
    size = 0;
    EXPECT_FALSE(store.get_binary_into(u"b", &p, &size));
}

TEST_F(PrfStoreTest, ClosedStoreFailsEverything)
{
    prf_store closed;
    EXPECT_FALSE(closed.open(iniFile().c_str(), nullptr));
    EXPECT_FALSE(closed.open(nullptr, u"S"));
    EXPECT_FALSE(closed.is_open());
    put(u"k", u"1");
    int32_t v = 0;
    EXPECT_FALSE(closed.get_int(u"k", &v));
    EXPECT_FALSE(closed.set_int(u"k", 1));
    EXPECT_FALSE(closed.has_section());
    Released r;
    uint32_t size = 0;
    EXPECT_FALSE(closed.get_binary(u"k", &r.block, &size));
    EXPECT_FALSE(closed.set_string(u"k", u"x"));

    EXPECT_TRUE(store.has_section());
    prf_store other;
    ASSERT_TRUE(other.open(iniFile().c_str(), u"Nothing"));
    EXPECT_FALSE(other.has_section());
}

// ---- def_store

TEST_F(ConfigWorld, DefStoreReadsPrimaryThenSecondary)
{
    const std::u16string a = iniFile("a.ini"), b = iniFile("b.ini");
    WritePrivateProfileStringW(u"P", u"both", u"primary", a.c_str());
    WritePrivateProfileStringW(u"Q", u"both", u"secondary", b.c_str());
    WritePrivateProfileStringW(u"Q", u"second", u"only", b.c_str());
    WritePrivateProfileStringW(u"P", u"empty", u"$EMPTY$", a.c_str());
    WritePrivateProfileStringW(u"Q", u"empty", u"fallback", b.c_str());
    def_store store(a.c_str(), u"P", b.c_str(), u"Q");
    auto text = [&](const char16_t* key) {
        Released r;
        if (!store.get_string(key, reinterpret_cast<char16_t**>(&r.block), kIniEmptyMarker)) return std::u16string(u"<none>");
        return std::u16string(static_cast<char16_t*>(r.block));
    };
    EXPECT_EQ(text(u"both"), u"primary");
    EXPECT_EQ(text(u"second"), u"only");
    EXPECT_EQ(text(u"empty"), u"fallback");
    EXPECT_EQ(text(u"none"), u"<none>");

    ASSERT_TRUE(store.set_string(u"new", u"v"));
    char16_t buf[16] = {};
    GetPrivateProfileStringW(u"P", u"new", u"", buf, 16, a.c_str());
    EXPECT_EQ(std::u16string(buf), u"v");

    // Without a primary pair a written value goes where it is read back from.
    def_store secondaryOnly(nullptr, nullptr, b.c_str(), u"Q");
    ASSERT_TRUE(secondaryOnly.set_string(u"w", u"x"));
    Released r;
    ASSERT_TRUE(secondaryOnly.get_string(u"w", reinterpret_cast<char16_t**>(&r.block), kIniEmptyMarker));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(r.block)), u"x");

    // Binary blocks: primary pair first, then the store's own pair.
    ASSERT_TRUE(secondaryOnly.open(a.c_str(), u"Own"));
    const uint8_t one = 5;
    ASSERT_TRUE(secondaryOnly.set_binary(u"bin", &one, 1));
    Released bin;
    uint32_t size = 0;
    ASSERT_TRUE(secondaryOnly.get_binary(u"bin", &bin.block, &size));
    EXPECT_EQ(size, 1u);
    // Opening kept the two pairs.
    Released again;
    EXPECT_TRUE(secondaryOnly.get_string(u"w", reinterpret_cast<char16_t**>(&again.block), kIniEmptyMarker));
}

// ---- reg_store

class RegStoreTest : public ConfigWorld {
protected:
    void SetUp() override
    {
        ConfigWorld::SetUp();
        ASSERT_TRUE(store.open(HKEY_CURRENT_USER, u"Software\\Test", true, 0));
    }
    reg_store store;
};

TEST_F(RegStoreTest, IntegerByMode)
{
    store.set_text_mode(false);
    ASSERT_TRUE(store.set_int(u"n", 7));
    int32_t raw = 0;
    reg_store reader;
    ASSERT_TRUE(reader.open(HKEY_CURRENT_USER, u"Software\\Test", false, KEY_WOW64_64KEY));
    reader.set_text_mode(false);
    EXPECT_TRUE(reader.get_int(u"n", &raw));
    EXPECT_EQ(raw, 7);
    // In text mode a DWORD is missing: only REG_SZ text or a 4-byte REG_BINARY count.
    reader.set_text_mode(true);
    int32_t v = -1;
    EXPECT_FALSE(reader.get_int(u"n", &v));
    EXPECT_EQ(v, -1);
    ASSERT_TRUE(store.set_string(u"s", u"12"));
    EXPECT_TRUE(reader.get_int(u"s", &v));
    EXPECT_EQ(v, 12);
    const int32_t four = 44;
    ASSERT_TRUE(store.set_binary(u"b", &four, 4));
    EXPECT_TRUE(reader.get_int(u"b", &v));
    EXPECT_EQ(v, 44);

    store.set_text_mode(true);
    ASSERT_TRUE(store.set_int(u"t", 9));
    Released r;
    ASSERT_TRUE(reader.get_string(u"t", reinterpret_cast<char16_t**>(&r.block), nullptr));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(r.block)), u"9");
}

TEST_F(RegStoreTest, TextsByType)
{
    ASSERT_TRUE(store.set_string(u"sz", u"plain"));
    const char16_t expand[] = u"%TEMP%\\x";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExW(key, u"ex", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
    // Stored without its terminator.
    RegSetValueExW(key, u"cut", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"abc"), 6);
    const DWORD dword = 3;
    RegSetValueExW(key, u"dw", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4);
    std::u16string longText(3000, u'z');
    RegSetValueExW(key, u"long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.c_str()),
                   static_cast<DWORD>((longText.size() + 1) * 2));
    RegCloseKey(key);

    const struct {
        const char16_t* name;
        bool ok;
        std::u16string text;
    } cases[] = {
        {u"sz", true, u"plain"}, {u"ex", true, expand},  {u"cut", true, u"abc"},
        {u"dw", false, u""},     {u"long", true, longText}, {u"none", false, u""},
    };
    for (const auto& c : cases) {
        Released r;
        ASSERT_EQ(store.get_string(c.name, reinterpret_cast<char16_t**>(&r.block), nullptr), c.ok)
            << win::utf16ToUtf8(c.name);
        if (c.ok) {
            EXPECT_EQ(std::u16string(static_cast<char16_t*>(r.block)), c.text);
        }
    }
    Released b;
    uint32_t size = 0;
    EXPECT_FALSE(store.get_binary(u"sz", &b.block, &size));
    EXPECT_FALSE(store.set_string(u"x", nullptr));
}

TEST_F(RegStoreTest, StringListAndClosedStore)
{
    const char16_t* texts[] = {u"a", u"bc"};
    ASSERT_TRUE(store.set_string_list(u"L", texts, 2));
    Released raw;
    uint32_t size = 0;
    ASSERT_TRUE(store.get_binary(u"L_UNICODE", &raw.block, &size));
    EXPECT_EQ(size, 10u);

    reg_store closed;
    EXPECT_FALSE(closed.open(HKEY_LOCAL_MACHINE, u"Software\\Nowhere", false, 0));
    int32_t v = 0;
    EXPECT_FALSE(closed.get_int(u"n", &v));
    EXPECT_FALSE(closed.set_int(u"n", 1));
    EXPECT_FALSE(closed.set_binary(u"n", &v, 4));
}

}  // namespace
