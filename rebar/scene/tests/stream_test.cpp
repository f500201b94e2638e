// Object streams and their records, the exception and its texts, resource libraries and the shared
// resource folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GLEntity.h"
#include "GLException.h"
#include "GLMaterial.h"
#include "GLStream.h"
#include "record_bytes.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// The doubles and floats of the records below.
const std::string d0 = "0000000000000000", d1 = "000000000000f03f", dm2 = "00000000000000c0", dh = "000000000000e03f",
                  d3 = "0000000000000840", d7 = "0000000000001c40";
// The strings list bytes from the lowest address up, so 1.0f, whose bits are 0x3f800000, reads
// 0000803f. Fractions such as 0.8 are the nearest float, here 0x3f4ccccd.
const std::string f0 = "00000000", f1 = "0000803f", f08 = "cdcc4c3f", f02 = "cdcc4c3e", f01 = "cdcccc3d",
                  f05 = "0000003f";

// A write succeeds only if at least one byte stays free behind it, so four bytes are refused by a
// buffer of four and taken by one of five. A refused write leaves the position where it was.
TEST(Streams, WriteNeedsOneByteMore) {
    uint8_t buffer[8] = {};
    GLOstream four(buffer, 4);
    EXPECT_FALSE(four.write(uint32_t(7)));
    EXPECT_EQ(four.getPosition(), 0u);
    GLOstream five(buffer, 5);
    EXPECT_TRUE(five.write(uint32_t(0x01020304)));
    EXPECT_EQ(five.getPosition(), 4u);
    // The position is 4 of 5 here; even a single byte would use up the spare one and is refused.
    EXPECT_FALSE(five.write(uint8_t(1)));
    EXPECT_EQ(hex({buffer, buffer + 4}), "04030201");

    // Streams made without a buffer refuse every transfer and every move in this block, and the
    // refused read leaves its target at 5.
    GLOstream none;
    GLIstream nothing;
    uint32_t v = 5;
    EXPECT_FALSE(none.write(v));
    EXPECT_FALSE(nothing.read(v));
    EXPECT_FALSE(none.setPosition(1));
    EXPECT_EQ(none.getPosition(), 0u);
    EXPECT_EQ(nothing.getPosition(), 0u);
    EXPECT_EQ(v, 5u);
}

// Reading has no spare byte, unlike writing: the last byte of the data can be read. A value that
// does not fit whole in the rest is refused without touching the target or the position, so the
// two-byte read after the failed one still gets bytes 5 and 6, as 0x0605.
TEST(Streams, ReadStopsAtTheEndOfItsData) {
    const uint8_t data[] = {1, 2, 3, 4, 5, 6};
    GLIstream in(data, sizeof data);
    uint32_t a = 0;
    uint16_t b = 0;
    uint32_t c = 0xAAAAAAAA;
    EXPECT_TRUE(in.read(a));
    EXPECT_FALSE(in.read(c));  // two bytes left
    EXPECT_EQ(c, 0xAAAAAAAAu);
    EXPECT_EQ(in.getPosition(), 4u);
    EXPECT_TRUE(in.read(b));
    EXPECT_EQ(b, 0x0605);
    EXPECT_EQ(in.remaining(), 0u);
    uint8_t last = 9;
    EXPECT_FALSE(in.read(last));
    EXPECT_EQ(last, 9);

    // -0.1 has no exact binary form, so comparing the bytes shows that no digit is lost on the
    // way. The writer gets more than eight bytes because it needs its spare one; the reader
    // manages with exactly eight.
    double x = -0.1, y = 0;
    std::vector<uint8_t> buffer(16);
    GLOstream out(buffer.data(), buffer.size());
    ASSERT_TRUE(out.write(x));
    GLIstream back(buffer.data(), 8);
    ASSERT_TRUE(back.read(y));
    EXPECT_EQ(std::memcmp(&x, &y, 8), 0);
}

// The fixed hex strings pin the stored format itself; a round trip alone would still pass if write
// and read changed together.
TEST(Streams, RecordsGoldenAndRoundTrip) {
    GLVector v(1, -2, 0.5);
    EXPECT_EQ(hex(written(v)), d1 + dm2 + dh);

    GLMatrix m;
    // The sixteen doubles are stored with the translation in the last four, 3, 0, 7 and 1. The
    // twelve before them are those of the identity, held in id.
    m.setTranslation(3, 0, 7);
    std::string id = d1 + d0 + d0 + d0 + d0 + d1 + d0 + d0 + d0 + d0 + d1 + d0;
    EXPECT_EQ(hex(written(m)), id + d3 + d0 + d7 + d1);

    // The growth step 10 comes first, then the count 3, then the values with their low byte first.
    // The 16 given to the constructor is not stored, which is why the array read back below has a
    // capacity of 3.
    GLUIntArray ints(16, 10);
    for (uint32_t x : {1u, 0x01020304u, 0xFFFFFFFFu}) ints.add(x);
    EXPECT_EQ(hex(written(ints)), "0a000000" "03000000" "01000000" "04030201" "ffffffff");

    // Here the count comes before the growth step, the reverse of the integer array's record, so
    // the two headers cannot share one reader.
    GLVector run[] = {{1, 0, 3}};
    GLVectorArray vectors(run, 1);
    EXPECT_EQ(hex(written(vectors)), "01000000" "0a000000" + d1 + d0 + d3);

    // Seventeen floats and one flag byte make 17 * 4 + 1 = 69 bytes. The flag is 00 without a
    // texture and 01 with one.
    GLMaterial material;
    const std::string materialHex = f08 + f08 + f08 + f1 + f02 + f02 + f02 + f1 + f01 + f01 + f01 + f1 + f0 + f0 + f0 + f1 + f0;
    EXPECT_EQ(hex(written(material)), materialHex + "00");
    EXPECT_EQ(written(material).size(), 69u);
    float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    GLMaterial textured(half, half, half, half, 0.5f, new GLTexture);
    std::string halves;
    for (int i = 0; i < 17; ++i) halves += f05;
    EXPECT_EQ(hex(written(textured)), halves + "01");  // the texture's record is empty

    GLOmniLight light(2);
    light.setFixedInScene(true);
    // Starts as true so that the check below fails if the helper does not store a result.
    bool lightResult = true;
    EXPECT_EQ(hex(written(light, &lightResult)), "02000000" "01");
    EXPECT_FALSE(lightResult);

    GLName name(7);
    EXPECT_EQ(hex(written(name)), "07000000");
    // A push record is the bare matrix record with no mark of its own, and a pop record has no
    // bytes, so neither tells a reader what kind of object it belongs to.
    GLPushMatrix push(m);
    EXPECT_EQ(written(push), written(m));
    GLPopMatrix pop;
    EXPECT_TRUE(written(pop).empty());

    // Each record read back into a default object writes the same bytes again.
    auto back = [](auto& fresh, const std::vector<uint8_t>& bytes) {
        // The position must end exactly behind the record; a reader that stopped short or ran over
        // would put the next record of a longer stream out of step. The result of read is not
        // looked at: position and rewritten bytes decide.
        GLIstream in(bytes.data(), bytes.size());
        fresh.read(in);
        EXPECT_EQ(in.getPosition(), bytes.size());
        return written(fresh);
    };
    { GLVector x; EXPECT_EQ(back(x, written(v)), written(v)); EXPECT_EQ(x, v); }
    { GLMatrix x; EXPECT_EQ(back(x, written(m)), written(m)); EXPECT_EQ(x, m); }
    { GLUIntArray x; EXPECT_EQ(back(x, written(ints)), written(ints)); EXPECT_EQ(x.getCapacity(), 3u); }
    { GLVectorArray x; EXPECT_EQ(back(x, written(vectors)), written(vectors)); }
    { GLMaterial x; EXPECT_EQ(back(x, written(textured)), written(textured)); EXPECT_TRUE(x.texture); }
    { GLOmniLight x; light.setFixedInScene(false); EXPECT_EQ(back(x, written(light)), written(light)); EXPECT_FALSE(x.isFixedInScene()); }
    { GLName x; EXPECT_EQ(back(x, written(name)), written(name)); EXPECT_EQ(x.getNumber(), 7); }
    { GLPushMatrix x; EXPECT_EQ(back(x, written(push)), written(push)); }
}

TEST(Streams, MaterialFlagOtherThanOneMeansNoTexture) {
    // 136 hex digits are 68 zero bytes, the seventeen floats, followed by a flag of 2.
    auto bytes = unhex(std::string(136, '0') + "02");
    GLMaterial m;
    // The texture is set beforehand to show that reading clears the pointer, and does not merely
    // leave it null. In the same way the fourth diffuse value is 1 by default, so finding 0 proves
    // that the floats were read.
    m.texture = new GLTexture;
    GLIstream in(bytes.data(), bytes.size());
    EXPECT_TRUE(m.read(in));
    EXPECT_EQ(m.texture, nullptr);
    EXPECT_EQ(m.diffuse[3], 0.0f);
}

TEST(Streams, PushMatrixNeedsRoomForAllOfIt) {
    GLPushMatrix push;
    // The matrix takes 16 * 8 = 128 bytes, and the spare byte makes 129 the smallest buffer that
    // will do. The position still ends at 128.
    std::vector<uint8_t> buffer(129);
    GLOstream tight(buffer.data(), 128);
    EXPECT_FALSE(push.write(tight));
    GLOstream enough(buffer.data(), 129);
    EXPECT_TRUE(push.write(enough));
    EXPECT_EQ(enough.getPosition(), 128u);
}

TEST(Streams, CountsBeyondTheDataAreRefused) {
    // A count of a million values with two bytes behind it.
    auto bytes = unhex("0a000000" "40420f00" "0102");
    // A refused record must leave the array as it was, so it holds a value beforehand. The stream
    // also goes back to the start of the record, although the step and the count could be read.
    GLUIntArray ints;
    ints.add(42);
    GLIstream in(bytes.data(), bytes.size());
    EXPECT_FALSE(ints.read(in));
    EXPECT_EQ(ints.getCount(), 1u);
    EXPECT_EQ(*ints.at(0), 42u);
    EXPECT_EQ(in.getPosition(), 0u);

    // Two vectors need 48 bytes and 24 follow the header.
    auto vbytes = unhex("02000000" "0a000000" + d1 + d1 + d1);  // two vectors announced, one there
    GLVectorArray vectors;
    GLIstream vin(vbytes.data(), vbytes.size());
    EXPECT_FALSE(vectors.read(vin));
    EXPECT_EQ(vectors.getCount(), 0u);
    // All bits set is -1 as a signed count and 4294967295 as an unsigned one; it has to be refused
    // either way.
    auto negative = unhex("ffffffff" "0a000000");
    GLIstream nin(negative.data(), negative.size());
    EXPECT_FALSE(vectors.read(nin));

    // A growth step below 1 in a record becomes 1.
    auto zeroStep = unhex("00000000" "01000000" "05000000");
    GLUIntArray z;
    GLIstream zin(zeroStep.data(), zeroStep.size());
    ASSERT_TRUE(z.read(zin));
    // The record holds a step of 0 and one value. With the step raised to 1, adding a second value
    // takes the capacity from 1 to 2.
    EXPECT_EQ(z.getGrowBy(), 1);
    z.add(6);
    EXPECT_EQ(z.getCapacity(), 2u);
}

TEST(Exception, TextsFromTheResourceLibrary) {
    win::msgBoxClear();
    // Caption, message and layout are looked up in the library by the number 1003; the three
    // strings and the 5 are the caller's and go into the layout.
    GLException e(1003, u"first", u"second", u"third", 5);
    EXPECT_EQ(std::u16string(e.getCaption()), u"OpenGL scene error");
    EXPECT_EQ(std::u16string(e.getMessage()), u"An index lies beyond the end of an array of the scene.");
    EXPECT_EQ(e.text(), u"An index lies beyond the end of an array of the scene.\n\nfirst\nsecond\nthird\n\nCode: 5");
    e.showMessage(nullptr, MB_ICONWARNING);
    auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, u"OpenGL scene error");
    EXPECT_EQ(log[0].type, MB_ICONWARNING);

    // A string the library lacks.
    GLException unknown(4711);
    EXPECT_EQ(std::u16string(unknown.getMessage()), u"Error 4711.");

    // Number 0 has neither caption nor layout. The text then falls back to a fixed sentence and
    // the bare number, without the word Code.
    GLException none(0);
    EXPECT_EQ(none.getCaption(), nullptr);
    EXPECT_EQ(none.getFormat(), nullptr);
    EXPECT_EQ(none.text(), u"Error is not specified.\n\n0");
    none.showMessage(nullptr, MB_OK);
    EXPECT_EQ(win::msgBoxLog().back().caption, u"Error");  // the system's default title

    // Assigning an exception without texts over one that has them must clear the old caption, not
    // keep it.
    GLException copy = e;
    copy = none;
    EXPECT_EQ(copy.getCaption(), nullptr);
    EXPECT_EQ(copy.getId(), 0);
}

// The layout is filled with four strings and then one integer, so it must ask for exactly these in
// this order. Flags, widths, precisions and %% take no argument and are allowed; %*s would take
// one more and shift the rest, and %n writes through its argument.
TEST(Exception, LayoutMustTakeFourTextsAndANumber) {
    struct Case {
        const char16_t* layout;
        bool ok;
    } cases[] = {
        {u"%s %s %s %s %d", true},        {u"%s\n%-10s%5.2s %s %i", true}, {u"100%% %s%s%s%s %d", true},
        {u"%s %s %s %d", false},          {u"%s %s %s %s %s", false},       {u"%d %s %s %s %s", false},
        {u"%s %s %s %s %d %d", false},    {u"%s %s %*s %s %d", false},      {u"%s %s %s %s %n", false},
        {u"%s %s %s %s %f", false},       {u"%s %s %s %s %", false},        {u"%S %s %s %s %d", false},
        {u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMessageLayout(c.layout), c.ok) << win::utf16ToUtf8(c.layout);
}

// Without "GLOBJECT.GLR" anywhere on the search path. The test runs itself from a folder that holds only
// the program and its libraries.
TEST(Exception, MissingResourceLibrary) {
    // The variable tells the two runs apart: unset, this is the outer run, which prepares the
    // folder and starts the copy; set, it is the inner run and holds the path of the marker file.
    if (!std::getenv("SCENE_TEST_ALONE")) {
        fs::path dir = fs::temp_directory_path() / ("scene-alone-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path self = fs::read_symlink("/proc/self/exe");
        fs::copy_file(self, dir / self.filename(), fs::copy_options::overwrite_existing);
        for (const char* lib : {"libOrvaWin.so", "libOrvaUi.so", "libOrvaGl.so"})
            fs::copy_file(fs::path(ORVA_BIN_DIR) / lib, dir / lib, fs::copy_options::overwrite_existing);
        // An exit code of 0 is not enough, since a filter that matches no test can also end with
        // 0. The marker proves that the inner run got to its end.
        fs::path marker = dir / "ran";
        std::string command = "cd '" + dir.string() + "' && SCENE_TEST_ALONE='" + marker.string() + "' ORVA_REGISTRY='" + (dir / "r.db").string() +
                              "' './" + self.filename().string() +
                              "' --gtest_filter=Exception.MissingResourceLibrary >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        bool ran = fs::exists(marker);
        fs::remove_all(dir);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(ran);
        return;
    }
    // If the library can be loaded after all, the checks below would say nothing about its
    // absence, so the inner run stops here.
    ASSERT_EQ(LoadLibraryW(u"GLOBJECT.GLR"), nullptr);
    // The two null texts leave no empty lines behind: the third follows the message directly.
    GLException e(1003, nullptr, nullptr, u"third", 2);
    EXPECT_EQ(std::u16string(e.getMessage()), u"*** I cannot find resource file \"GLOBJECT.GLR\". ***");
    EXPECT_EQ(e.getCaption(), nullptr);
    EXPECT_EQ(e.text(), u"*** I cannot find resource file \"GLOBJECT.GLR\". ***\nthird\n2");
    GLMatLib lib;
    EXPECT_THROW(lib.loadFromResource(), GLException);
    EXPECT_EQ(lib.getCount(), 0u);
    // Written last and only without failures, as this is what the outer run looks for.
    if (!HasFailure()) std::ofstream(std::getenv("SCENE_TEST_ALONE")) << "ok\n";
}

// Each test works on a registry file in a temporary folder, so the settings it makes do not reach
// other tests. The process number in the name keeps parallel runs apart.
class SharedFolder : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scene-shared-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
    }
    void TearDown() override {
        // The registry lets go of its file before the folder is deleted.
        win::registrySetPath("");
        fs::remove_all(dir);
    }
    void setCommonFiles(const std::u16string& value, bool terminated = true) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion", &key), ERROR_SUCCESS);
        // The size is in bytes, two for each UTF-16 unit. For the nine units of D:\\Shared that is
        // 20 with the terminator and 18 without, and the reader has to cope with both.
        DWORD bytes = static_cast<DWORD>((value.size() + (terminated ? 1 : 0)) * 2);
        RegSetValueExW(key, u"CommonFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        RegCloseKey(key);
    }
};

TEST_F(SharedFolder, PathFromTheSetting) {
    EXPECT_FALSE(GetSharedFilePath(u"GLOBJECT.GLR"));  // no setting
    setCommonFiles(u"C:\\Program Files\\Common Files");
    EXPECT_EQ(GetSharedFilePath(u"GLOBJECT.GLR"), u"C:\\Program Files\\Common Files\\Yldon Shared\\GLOBJECT.GLR");
    EXPECT_FALSE(GetSharedFilePath(nullptr));
    setCommonFiles(u"D:\\Shared", false);  // stored without its terminator
    EXPECT_EQ(GetSharedFilePath(u"A.GLR"), u"D:\\Shared\\Yldon Shared\\A.GLR");
    // 260 characters at most.
    std::u16string folder = u"C:\\" + std::u16string(240, u'f');
    // The folder has 243 characters and the shared part with its two backslashes 14. The name a
    // makes 258, which fits; abcd makes 261, which does not.
    setCommonFiles(folder);
    EXPECT_EQ(GetSharedFilePath(u"a")->size(), 258u);
    EXPECT_FALSE(GetSharedFilePath(u"abcd"));
}

TEST_F(SharedFolder, ResourceLibraryScopes) {
    EXPECT_THROW(GLResourceSupp(), GLException);
    try {
        GLResourceSupp none(static_cast<HMODULE>(nullptr), true);
        FAIL();
    } catch (const GLException& e) {
        EXPECT_EQ(e.getId(), 1005);
    }
    // The second constructor argument decides whether the library also becomes the current
    // resource module. With false the handle stays as it was; with true it changes and is put back
    // when the scope ends.
    HINSTANCE before = GLResourceSupp::getResourceHandle();
    {
        GLResourceSupp quiet(u"GLOBJECT.GLR", false);
        EXPECT_EQ(GLResourceSupp::getResourceHandle(), before);
        EXPECT_TRUE(GetModuleHandleW(u"GLOBJECT.GLR"));
        DWORD size = 0;
        EXPECT_TRUE(quiet.findResource(107, u"Binary", &size));
        // 12 + 16 * 145 is 2332 bytes, a lower bound, so a larger resource passes too.
        EXPECT_GE(size, 12u + 16 * 145);
        EXPECT_FALSE(quiet.findResource(108, u"Binary"));
    }
    EXPECT_FALSE(GetModuleHandleW(u"GLOBJECT.GLR"));  // freed with its scope
    {
        GLResourceSupp loud(u"GLOBJECT.GLR", true);
        EXPECT_EQ(GLResourceSupp::getResourceHandle(), loud.getModule());
    }
    EXPECT_EQ(GLResourceSupp::getResourceHandle(), before);
    EXPECT_THROW(GLResourceSupp(u"NOSUCH.GLR", false), GLException);

    // The shared folder is the last place looked in.
    fs::create_directories(dir / "Yldon Shared");
    // The copy gets a name of its own, so finding it shows that the shared folder was searched and
    // not the place where GLOBJECT.GLR was found before.
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "GLOBJECT.GLR", dir / "Yldon Shared" / "SHARED.GLR");
    setCommonFiles(win::utf8ToUtf16(dir.string()));
    GLResourceSupp shared(u"SHARED.GLR", false);
    EXPECT_TRUE(shared.findResource(107, u"Binary"));
}

}  // namespace
