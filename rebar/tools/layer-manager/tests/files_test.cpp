// The layer standard's byte formats and generators, without a drawing: number fields, records, the two
// files as golden bytes from small sources, and the readers and writers refusing what the format cannot
// hold or a damaged image, with their targets unchanged.
#include <gtest/gtest.h>

#include <string>

#include "LayerFiles.h"

using namespace LayerFiles;

namespace {

// N counts the literal's closing NUL, so N - 1 keeps exactly the bytes spelled out, embedded NULs
// included. bytes("5\0\0") has N = 4 and gives three bytes, where a plain const char* conversion
// would stop after the "5".
template <size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// Images hold NULs and high bytes, so they are compared as hex to keep a mismatch readable. The
// loop variable must be unsigned: as a negative char, 0xc9 would index before the digits.
std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

TEST(LayerFiles, NumberFieldsAreThreeBytesPaddedWithNul)
{
    struct Case {
        uint32_t value;
        std::string field;
    } cases[] = {{17, bytes("17\0")}, {5, bytes("5\0\0")}, {120, "120"}, {0, bytes("0\0\0")}, {999, "999"}};
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(appendNumber(out, c.value));
        EXPECT_EQ(out, c.field) << c.value;
        Reader reader(out);
        // No three-digit field can yield 12345, so a reader that returns true without storing a
        // value is caught.
        uint32_t back = 12345;
        ASSERT_TRUE(reader.number(back));
        EXPECT_EQ(back, c.value);
    }
    // 1000 needs a fourth digit and 255 characters are one over the record limit. A refused append
    // must leave what the string already held.
    std::string out = "x";
    EXPECT_FALSE(appendNumber(out, 1000));
    EXPECT_FALSE(appendRecord(out, std::string(255, 'a')));
    EXPECT_EQ(out, "x");
}

TEST(LayerFiles, GeneratorsMakeTheGoldenFilesAndCountWhatTheyWrote)
{
    std::string keys;
    // The empty line makes no record and the "\r" is dropped, so the count is 2 and the second
    // length is 19, not 20.
    ASSERT_TRUE(generateKeyWordFile("BAR;Bars;BAR_\n\nTITLE;Titles;TITLE_\r\n", keys));
    EXPECT_EQ(hex(keys), hex(std::string("#BETON_LAYER_DEFINITION") + bytes("2\0\0") + bytes("13\0") +
                             "BAR;Bars;BAR_" + bytes("19\0") + "TITLE;Titles;TITLE_"));
    std::string users;
    // A header's first character is always written as '['; a block may hold no user.
    ASSERT_TRUE(generateUserFile("[BAR]\n2\nMAIN;1;CONTINUOUS\nSTIRRUPS;3;HIDDEN\n\nxTITLE]\n0\n", users));
    // There is no signature here: first the number of blocks, then for each block its header
    // record, its user count and its user records. The length 17 fits both "MAIN;1;CONTINUOUS" and
    // "STIRRUPS;3;HIDDEN"; the second block ends with its zero count.
    EXPECT_EQ(hex(users), hex(bytes("2\0\0") + bytes("5\0\0") + "[BAR]" + bytes("2\0\0") + bytes("17\0") +
                              "MAIN;1;CONTINUOUS" + bytes("17\0") + "STIRRUPS;3;HIDDEN" + bytes("7\0\0") + "[TITLE]" +
                              bytes("0\0\0")));
    // Five key words are counted as five.
    ASSERT_TRUE(generateKeyWordFile("A;a;A_\nB;b;B_\nC;c;C_\nD;d;D_\nE;e;E_\n", keys));
    Reader reader(keys);
    uint32_t count = 0;
    // The signature is 23 bytes long and the count follows it directly, so the skip has to come
    // first.
    ASSERT_TRUE(reader.skip(23) && reader.number(count));
    EXPECT_EQ(count, 5u);

    std::vector<KeyWordEntry> k;
    ASSERT_TRUE(readKeyWordFile(keys, k));
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[4].group, u"E_");
    std::vector<UserSet> sets;
    ASSERT_TRUE(readUserFile(users, sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].keyWord, u"BAR");
    ASSERT_EQ(sets[0].users.size(), 2u);
    EXPECT_EQ(sets[0].users[1].name, u"STIRRUPS");
    EXPECT_EQ(sets[0].users[1].colour, 3);
    EXPECT_EQ(sets[0].users[1].linetype, u"HIDDEN");
    EXPECT_EQ(sets[1].keyWord, u"TITLE");
    EXPECT_TRUE(sets[1].users.empty());
}

TEST(LayerFiles, GeneratorsRefuseWhatTheFormatCannotHold)
{
    const std::string longLine(255, 'x');
    const char* const sources[][2] = {
        {"key word over 254", nullptr},
        {"user count over 999", "[BAR]\n1000\n"},
        {"block short of its users", "[BAR]\n3\nMAIN;1;CONTINUOUS\n"},
        {"header without count", "[BAR]\n"},
    };
    // One target serves all the refusals below, so a partial result left by any generator shows.
    // The first call has a valid BAR line before the bad one, which catches output built directly
    // in the target.
    std::string out = "kept";
    EXPECT_FALSE(generateKeyWordFile("BAR;Bars;BAR_\n" + longLine + "\n", out));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(generateUserFile("[BAR]\n1\n" + longLine + "\n", out));
    EXPECT_EQ(out, "kept");
    for (const auto& source : sources) {
        // The row without a source is passed over; over-long lines are tried by the direct calls
        // above.
        if (!source[1]) continue;
        EXPECT_FALSE(generateUserFile(source[1], out)) << source[0];
        EXPECT_EQ(out, "kept") << source[0];
    }
    // A field over 254 bytes, or more than 999 key words, is refused before anything is written.
    std::vector<KeyWordEntry> keyWords = {{u"BAR", std::u16string(250, u'p'), u"BAR_"}};
    // Each field alone fits, but the joined record does not: 3 + 1 + 250 + 1 + 4 = 259 bytes.
    EXPECT_FALSE(writeKeyWordFile(keyWords, out));
    EXPECT_FALSE(writeKeyWordFile(std::vector<KeyWordEntry>(1000, {u"A", u"a", u"A_"}), out));
    // The user count within a block is a three-digit field too, so 1000 users in a single set are
    // refused just like 1000 key words.
    std::vector<UserSet> sets = {{u"BAR", std::vector<UserEntry>(1000, {u"U", 1, u"CONTINUOUS"})}};
    EXPECT_FALSE(writeUserFile(sets, out));
    EXPECT_EQ(out, "kept");
}

TEST(LayerFiles, ReadersRefuseADamagedImageAndKeepTheirTarget)
{
    std::string keys, users;
    ASSERT_TRUE(generateKeyWordFile("BAR;Bars;BAR_\nTITLE;Titles;TITLE_\n", keys));
    ASSERT_TRUE(generateUserFile("[BAR]\n1\nMAIN;1;CONTINUOUS\n", users));
    // Each row damages both images in the same way. In the third, only the first digit of the
    // count changes, so 9 entries are claimed where 2 key words or 1 block follow. In the last,
    // the long records have all their bytes, so it is the length limit that must refuse them and
    // not the end of the data.
    struct Case {
        const char* name;
        std::string keyImage;
        std::string userImage;
    } cases[] = {
        {"truncated in a record", keys.substr(0, keys.size() - 3), users.substr(0, users.size() - 3)},
        {"shorter than its header", keys.substr(0, 20), users.substr(0, 2)},
        {"a count past the end", std::string("#BETON_LAYER_DEFINITION") + "9" + keys.substr(24),
         "9" + users.substr(1)},
        {"a record over 254", std::string("#BETON_LAYER_DEFINITION") + bytes("1\0\0") + "999" + std::string(999, 'a'),
         bytes("1\0\0") + "300" + std::string(300, 'a') + bytes("0\0\0")},
    };
    for (const Case& c : cases) {
        // The targets start with an entry that no image contains. In the truncated key word image
        // the BAR record is still whole, so a reader filling its target as it goes would be found
        // out here.
        std::vector<KeyWordEntry> k = {{u"KEEP", u"kept", u"K_"}};
        std::vector<UserSet> u = {{u"KEEP", {}}};
        EXPECT_FALSE(readKeyWordFile(c.keyImage, k)) << c.name;
        EXPECT_FALSE(readUserFile(c.userImage, u)) << c.name;
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ(k[0].keyWord, u"KEEP") << c.name;
        ASSERT_EQ(u.size(), 1u);
        EXPECT_EQ(u[0].keyWord, u"KEEP") << c.name;
    }
}

TEST(LayerFiles, FieldsSkipEmptyOnesAndRoundTripWhatHasNoSeparator)
{
    // Empty fields are dropped, not kept as blanks, so later ones move forward: B is the second
    // field here, not the third. Fields beyond the third are still returned.
    EXPECT_EQ(splitFields(u"A;;B;C;D"), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(splitFields(u";;"), std::vector<std::u16string>{});
    EXPECT_EQ(keyWordOfHeader(u"[BAR]"), u"BAR");
    EXPECT_EQ(keyWordOfHeader(u"BAR]"), u"BAR");
    EXPECT_EQ(keyWordOfHeader(u""), u"");
    UserEntry user;
    // A record without fields has no name to give and is refused.
    EXPECT_FALSE(parseUserRecord(u"", user));
    // Fields after the linetype are ignored, and the colour is not cut to a byte: 300 stays 300.
    ASSERT_TRUE(parseUserRecord(u"P1;300;DASHED;more", user));
    EXPECT_EQ(user.name, u"P1");
    EXPECT_EQ(user.colour, 300);
    EXPECT_EQ(user.linetype, u"DASHED");

    // Written and read back: whole when every field is non-empty and free of ';'; an empty national prompt
    // lets the group take its place.
    const std::vector<KeyWordEntry> written = {{u"BAR", u"Bars", u"BAR_"}, {u"TITLE", u"", u"TITLE_"}};
    std::string image;
    ASSERT_TRUE(writeKeyWordFile(written, image));
    std::vector<KeyWordEntry> back;
    ASSERT_TRUE(readKeyWordFile(image, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].natPrompt, u"Bars");
    // The record is written as "TITLE;;TITLE_" and splits into two fields, so the second becomes
    // the prompt and nothing is left for the group.
    EXPECT_EQ(back[1].natPrompt, u"TITLE_");
    EXPECT_EQ(back[1].group, u"");
    // Text goes out in the ANSI code page, one byte a character, '?' for what the page lacks.
    ASSERT_TRUE(writeKeyWordFile({{u"\u00c9T\u4e00", u"p", u"G_"}}, image));
    // The hex escape ends at "T", which is no hex digit, so the pattern starts with the single
    // byte c9. The search covers the whole std::string and is not stopped by the NUL padding
    // before the record.
    EXPECT_NE(image.find("\xc9T?;p;G_"), std::string::npos) << hex(image);
}
