// The image objects as the raster commands reach them: the holder's lists of a drawing made by ezdxf
// (read with DXFIN), the instances of its definitions, the name lists and the image operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "CResBuf.h"
#include "HostScript.h"
#include "ImageObjects.h"
#include "OvHost.h"
#include "RasterEngineBinding.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a freshly started host with a folder and a registry of its own, so nothing set
// in one test is seen by the next.
class ImageObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. A folder left by an
        // earlier process with the same id is removed first.
        dir_ = fs::temp_directory_path() / ("raster-objects-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Set before the host starts, so that the host finds this registry from the beginning.
        win::registrySetPath((dir_ / "registry.db").string());
        ovhost::scriptClear();
        ovhost::Options o;
        o.nologo = true;
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override
    {
        // The host is stopped before its folder, with the registry file in it, is deleted.
        ovhost::stop();
        ovhost::scriptClear();
        fs::remove_all(dir_);
    }
    // The drawing of ezdxf_image_objects.py read with DXFIN; false (test skipped) without ezdxf.
    bool readDrawing()
    {
        // Tries the import with the same interpreter that makes the drawing below. False means
        // that ezdxf is missing; a drawing that cannot be made or read is reported by the EXPECTs
        // instead.
        if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return false;
        const std::string dxf = (dir_ / "objects.dxf").string();
        const std::string make = "/usr/bin/python3 '" RASTER_COMMANDS_SOURCE_DIR "/tests/ezdxf_image_objects.py' '" + dxf + "'";
        EXPECT_EQ(std::system(make.c_str()), 0);
        // The host takes its input from a queue: the command and the file name it asks for are put
        // there first and are carried out by runCommands().
        ovhost::scriptAppend(u"DXFIN\n" + win::utf8ToUtf16(dxf) + u"\n", u"test");
        EXPECT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::output());
        return true;
    }
    // All records of the drawing, which has three images. Call it after readDrawing(), as the
    // empty drawing of a new host has none.
    static std::vector<ImageInstanceRecord> instances()
    {
        std::vector<ImageInstanceRecord> records;
        EXPECT_EQ(CollectImageInstances(records), 3);
        return records;
    }
    // One coordinate of a point item, read anew from the drawing with each call. A missing item
    // gives NAN, which no numeric comparison accepts, so the check fails instead of passing by
    // chance.
    static double item(const int64_t* entity, int code, int index)
    {
        CResBuf list(sds_entget(entity));
        const sds_resbuf* rb = list.Find(code);
        return rb ? rb->resval.rpoint[index] : NAN;
    }
    fs::path dir_;
};

// A plain TEST, without the fixture: splitting runs before any host is started, and the host is
// started and stopped here for the part in between.
TEST(ImageNames, ListsSplitAtCommasAndMatchLetterCaseAside)
{
    struct Split {
        const char16_t* text;
        std::vector<std::u16string> names;
    } splits[] = {
        {u"SITE,DETAIL", {u"SITE", u"DETAIL"}}, {u"A,,B", {u"A", u"B"}}, {u",,,", {}},
        {u"", {}},                              {u" a , b", {u" a ", u" b"}},
    };
    for (const Split& s : splits) {
        // The entry put in beforehand shows that the list is replaced and not appended to. Empty
        // parts are dropped, so "A,,B" gives two names and ",,," none, while blanks around a name
        // are kept.
        std::vector<std::u16string> names{u"left over"};
        EXPECT_EQ(SplitNameList(s.text, names), int32_t(s.names.size())) << win::utf16ToUtf8(s.text);
        EXPECT_EQ(names, s.names) << win::utf16ToUtf8(s.text);
    }
    ovhost::Options o;
    o.nologo = true;
    ASSERT_TRUE(ovhost::start(o));
    struct Match {
        const char16_t *name, *pattern;
        bool match;
    } matches[] = {{u"SITE-PLAN", u"site*", true}, {u"Site", u"SITE", true}, {u"SITE", u"det*", false},
                   {u"DETAIL", u"*", true}};
    for (const Match& m : matches) EXPECT_EQ(MatchImageName(m.name, m.pattern), m.match) << win::utf16ToUtf8(m.pattern);
    // The answer upper-cased, then split; an empty answer is no list.
    ovhost::scriptAppend(u"site,,det*\n\n", u"test");
    std::vector<std::u16string> names;
    // The first line of the input answers this call: "site,,det*" becomes two upper-case names.
    // The empty second line answers the next call, which returns 0.
    EXPECT_EQ(AskNameList(u"Images: ", names), 2);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"SITE", u"DET*"}));
    EXPECT_EQ(AskNameList(u"Images: ", names), 0);
    ovhost::stop();

    // The difference is measured against the size of the values: -2 and -2.0001 are 0.0001 apart,
    // which is 0.00005 of 2 and so within 1e-4. Against zero there is no size to relate to, and
    // the plain difference decides, so 5e-5 passes and 2e-4 does not.
    struct Near {
        double a, b, t;
        bool nearly;
    } nears[] = {{1.00005, 1, 1e-4, true}, {1.0002, 1, 1e-4, false}, {5e-5, 0, 1e-4, true}, {2e-4, 0, 1e-4, false},
                 {-2, -2.0001, 1e-4, true}};
    for (const Near& n : nears) EXPECT_EQ(IsNearlyEqual(n.a, n.b, n.t), n.nearly) << n.a << " " << n.b;
}

TEST_F(ImageObjects, InstancesComeByDefinitionAndTheirReactors)
{
    std::vector<ImageInstanceRecord> records{{u"stale", {1, 2}}};
    // A drawing without image dictionary has none, and that is no error.
    EXPECT_EQ(CollectImageInstances(records), 0);
    // Comes after the check on the empty drawing, so that part runs on machines without ezdxf too.
    if (!readDrawing()) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    records = instances();
    ASSERT_EQ(records.size(), 3u);
    // Two images of "Site" next to each other, one of "Detail"; each a different image entity.
    std::vector<std::u16string> names;
    for (const ImageInstanceRecord& r : records) {
        names.push_back(r.name);
        EXPECT_TRUE(IsObjectOfType(r.entity, u"image")) << win::utf16ToUtf8(r.name);
    }
    // Either definition may come first, but the two instances of Site have to be neighbours.
    EXPECT_TRUE(names == (std::vector<std::u16string>{u"Detail", u"Site", u"Site"}) ||
                names == (std::vector<std::u16string>{u"Site", u"Site", u"Detail"}));
    // Points to the first of the two Site records, index 0 or 1. Because they are neighbours,
    // site[1] is the other one in both orders.
    const ImageInstanceRecord* site = names[0] == u"Site" ? &records[0] : &records[1];
    EXPECT_NE(site[0].entity[0], site[1].entity[0]);

    char16_t path[64];
    ASSERT_EQ(GetImageFilePath(site[0].entity, path, 64), 5100);
    EXPECT_EQ(std::u16string(path), u"C:\\plans\\site.png");
    ASSERT_EQ(GetImageFilePath(site[0].entity, path, 6), 5100);  // cut to the buffer
    EXPECT_EQ(std::u16string(path), u"C:\\pl");
    sds_name nod{};
    ASSERT_EQ(sds_namedobjdict(nod), RTNORM);
    char16_t found[260] = {};
    // "DETAIL" finds the entry "Detail": letter case does not count here, unlike in a plain
    // comparison of the names.
    EXPECT_TRUE(FindImageByName(nod, u"DETAIL", found));
    EXPECT_EQ(std::u16string(found), u"C:\\plans\\detail.png");
    EXPECT_FALSE(FindImageByName(nod, u"Plan", nullptr));
}

TEST_F(ImageObjects, FlagsDisplayAndErasingChangeTheImage)
{
    if (!readDrawing()) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    ImageInstanceRecord image = instances()[0];
    int16_t flags = 0;
    ASSERT_EQ(GetImageFlags(image.entity, flags), 5100);
    // The flags as the drawing brought them: the first case hides the image and has to leave the
    // transparency bit 8 as it was.
    const int16_t start = flags;
    // The cases build on each other and have to stay in this order: transparency is switched on
    // while the image is hidden, and showing it again must not lose it.
    struct Case {
        const char* what;
        int32_t (*change)(const int64_t*);
        bool shown, transparent;
    } cases[] = {
        {"hidden", [](const int64_t* e) { return SetImageShown(e, false); }, false, (start & 8) != 0},
        {"transparent", [](const int64_t* e) { return SetImageTransparency(e, 8); }, false, true},
        {"shown again", [](const int64_t* e) { return SetImageShown(e, true); }, true, true},
        {"opaque", [](const int64_t* e) { return SetImageTransparency(e, 0); }, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.change(image.entity), 5100) << c.what;
        EXPECT_EQ(IsImageShown(image.entity), c.shown) << c.what;
        ASSERT_EQ(GetImageFlags(image.entity, flags), 5100);
        EXPECT_EQ((flags & 8) != 0, c.transparent) << c.what;
    }
    // Display bits under a mask, and the three adjustments.
    ASSERT_EQ(SetImageDisplay(image.entity, 8, 8, 60, 40, 10), 5100);
    CResBuf list(sds_entget(image.entity));
    // 9 is bit 8, set by the call above, together with bit 1 for shown. Bit 1 lies outside the
    // mask 8 and so has to survive the call.
    EXPECT_EQ(list.Find(70)->resval.rint & 9, 9);
    EXPECT_EQ(list.Find(281)->resval.rint, 60);
    EXPECT_EQ(list.Find(282)->resval.rint, 40);
    EXPECT_EQ(list.Find(283)->resval.rint, 10);

    // EraseImage() sets the name it is given to zero, so it gets a copy. The original name is
    // still needed to ask for the erased image below.
    int64_t erased[2] = {image.entity[0], image.entity[1]};
    EXPECT_EQ(EraseImage(erased), RTNORM);
    EXPECT_EQ(erased[0], 0);
    EXPECT_EQ(erased[1], 0);
    EXPECT_EQ(GetImageFlags(image.entity, flags), -5001);
    EXPECT_FALSE(IsObjectOfType(image.entity, u"IMAGE"));
}

TEST_F(ImageObjects, SizeAndRotationKeepOrTurnTheDirections)
{
    if (!readDrawing()) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    const ImageInstanceRecord image = instances()[0];
    // Writes one edge vector of the image directly, item 11 for u or 12 for v. It brings the image
    // into positions that SetImageSizeAndRotation() does not produce by itself.
    auto setEdge = [&](int code, const double* p) {
        CResBuf list(sds_entget(image.entity));
        std::copy(p, p + 3, list.Find(code)->resval.rpoint);
        ASSERT_EQ(list.WriteBack(0), RTNORM);
    };
    struct Case {
        const char* what;
        double width, height, rotation;
        double u[3], v[3];
        const double* vBefore;  // null: the edge as the case before left it
    };
    const double mirrored[3] = {4, 0, 0}, upright[3] = {0, 0, 4};  // to the edge u has then
    // The edges are per pixel: width 80 gives u the length 2, so the image is 40 pixels wide, and
    // height 40 gives v the length 2 on 20 pixels. In the third case 80 / 40 = 2 and 80 / 20 = 4.
    // Each case starts from the edges the one before left, so the order counts.
    const Case cases[] = {
        {"the same direction: scaled", 80, 40, 0, {2, 0, 0}, {0, 2, 0}, nullptr},
        {"a quarter turn", 40, 20, M_PI / 2, {0, 1, 0}, {-1, 0, 0}, nullptr},
        {"the same turn: scaled along it", 80, 80, M_PI / 2, {0, 2, 0}, {-4, 0, 0}, nullptr},
        {"a mirrored image turned stays mirrored", 40, 20, M_PI, {-1, 0, 0}, {0, 1, 0}, mirrored},
        {"an upright image turned stays upright", 40, 20, 0, {1, 0, 0}, {0, 0, 1}, upright},
    };
    for (const Case& c : cases) {
        // Replaces v before the call where a case asks for it. For the mirrored case u is still
        // (0, 2, 0), and v = (4, 0, 0) lies to its right instead of its left.
        if (c.vBefore) setEdge(12, c.vBefore);
        ASSERT_EQ(SetImageSizeAndRotation(image.entity, c.width, c.height, c.rotation), 5100) << c.what;
        for (int i = 0; i < 3; ++i) {
            // A small tolerance, since the sine and cosine of M_PI and M_PI / 2 do not come out as
            // exact zeros.
            EXPECT_NEAR(item(image.entity, 11, i), c.u[i], 1e-9) << c.what << " u " << i;
            EXPECT_NEAR(item(image.entity, 12, i), c.v[i], 1e-9) << c.what << " v " << i;
        }
    }
}

TEST_F(ImageObjects, TheImageVariablesAreMadeWhenMissing)
{
    sds_name nod{};
    ASSERT_EQ(sds_namedobjdict(nod), RTNORM);
    // A new drawing has none: the first read makes them, frame 1.
    ASSERT_EQ(CResBuf(sds_dictsearch(nod, u"ACAD_IMAGE_VARS", 0)).Head(), nullptr);
    // A read with a side effect: it creates ACAD_IMAGE_VARS, which the check just above found
    // missing.
    EXPECT_EQ(GetImageFrameSetting(), 1);
    CResBuf made(sds_dictsearch(nod, u"ACAD_IMAGE_VARS", 0));
    ASSERT_NE(made.Head(), nullptr);
    EXPECT_EQ(made.Find(71)->resval.rint, 1);
    // Both are set to 0 before either is read back, so a call that reset the other's value would
    // be noticed.
    ASSERT_EQ(SetImageFrameSetting(0), 5100);
    ASSERT_EQ(SetImageQualitySetting(0), 5100);
    EXPECT_EQ(GetImageFrameSetting(), 0);
    EXPECT_EQ(GetImageQualitySetting(), 0);
    ASSERT_EQ(SetImageQualitySetting(1), 5100);
    EXPECT_EQ(GetImageQualitySetting(), 1);
}

// Takes one definition through loading, a change of its path text, and new files measured by an
// engine. The parts share the definition and have to run in this order.
TEST_F(ImageObjects, DefinitionsLoadAndTakeNewFiles)
{
    if (!readDrawing()) GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    const std::vector<ImageInstanceRecord> records = instances();
    int64_t definition[2] = {0, 0};
    {
        // The image's item 340 gives the name of its definition, on which the load operations
        // work.
        CResBuf image(sds_entget(records[0].entity));
        ASSERT_EQ(image.GetValue(340, definition, true), 5100);
    }
    // With a readable file the definition loads, unloads and reloads.
    const fs::path picture = dir_ / "grey.png";
    fs::copy_file(ORVA_SOURCE_DIR "/outside/ui/fuzz/corpus/gdiplus_png/grey1.png", picture);
    {
        CResBuf list(sds_entget(definition));
        ASSERT_TRUE(list.Find(1));
        SetItemString(list.Find(1), win::utf8ToUtf16(picture.string()));
        ASSERT_EQ(list.WriteBack(0), 5100);
    }
    // Reload is tried on an unloaded definition and on a loaded one; it has to end loaded both
    // times.
    struct Step {
        int32_t (*operation)(const int64_t*);
        int16_t loaded;
    } steps[] = {{LoadImageDefinition, 1}, {UnloadImageDefinition, 0}, {ReloadImageDefinition, 1},
                 {ReloadImageDefinition, 1}, {UnloadImageDefinition, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.operation(definition), 5100);
        EXPECT_EQ(IsImageDefinitionLoaded(definition), s.loaded);
    }
    EXPECT_EQ(LoadImageDefinition(records[0].entity), -5001) << "an image is no definition";

    // A shorter text keeps its buffer; a longer one gets a new one.
    sds_resbuf* text = sds_buildlist(RTSTR, u"site.png", 0);
    // Kept to see whether the buffer is reused. It is not compared again after the longer text,
    // which gets a buffer of its own.
    char16_t* const buffer = text->resval.rstring;
    EXPECT_EQ(SetItemString(text, u"a.png"), 5100);
    EXPECT_EQ(text->resval.rstring, buffer);
    EXPECT_EQ(std::u16string(text->resval.rstring), u"a.png");
    EXPECT_EQ(SetItemString(text, u"C:\\a much longer path\\site.png"), 5100);
    EXPECT_EQ(std::u16string(text->resval.rstring), u"C:\\a much longer path\\site.png");
    sds_relrb(text);
    EXPECT_EQ(SetItemString(nullptr, u"x"), -5001);

    // The test engine beside a stand-in of the module gives 64 x 32 pixels at the name's resolution.
    const fs::path folder = dir_ / "engine";
    fs::create_directories(folder);
    // The same test library under two names, once as the module and once as the engine beside it.
    fs::copy_file(fs::path(RASTER_COMMANDS_TEST_DIR) / "FakeRasterEngine.dll", folder / "MirenRasterSDS.dll");
    fs::copy_file(fs::path(RASTER_COMMANDS_TEST_DIR) / "FakeRasterEngine.dll", folder / "MirenRaster.dll");
    HMODULE module = LoadLibraryW(win::utf8ToUtf16((folder / "MirenRasterSDS.dll").string()).c_str());
    ASSERT_NE(module, nullptr);
    // Called after the module is loaded and before the first change of path, so that the engine is
    // looked for again instead of using what was found earlier.
    ForgetRasterEngine();
    // Each row expects what the last successful one left: the missing file and the file that is no
    // image return -5001 and change neither path nor sizes, and an empty path reports success
    // without a change. A resolution of 254 dots per inch gives 25.4 / 254 = 0.1 millimetres per
    // pixel.
    struct Case {
        const char16_t* path;
        int32_t result;
        const char16_t* file;
        double millimetres;
    } cases[] = {
        {u"C:\\plans\\site-dpi254.png", 5100, u"C:\\plans\\site-dpi254.png", 0.1},
        {u"C:\\plans\\no resolution.png", 5100, u"C:\\plans\\no resolution.png", 1.0 / 180},
        {u"C:\\plans\\missing.png", -5001, u"C:\\plans\\no resolution.png", 1.0 / 180},
        {u"C:\\plans\\notimage.png", -5001, u"C:\\plans\\no resolution.png", 1.0 / 180},
        {u"", 5100, u"C:\\plans\\no resolution.png", 1.0 / 180},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeDefinitionPath(definition, c.path), c.result) << win::utf16ToUtf8(c.path);
        char16_t file[260] = {};
        ASSERT_EQ(GetImageFilePath(definition, file, 260), 5100);
        EXPECT_EQ(std::u16string(file), c.file);
        EXPECT_DOUBLE_EQ(item(definition, 11, 0), c.millimetres) << win::utf16ToUtf8(c.path);
        EXPECT_DOUBLE_EQ(item(definition, 11, 1), c.millimetres) << win::utf16ToUtf8(c.path);
        EXPECT_DOUBLE_EQ(item(definition, 10, 0), 64) << win::utf16ToUtf8(c.path);
        EXPECT_DOUBLE_EQ(item(definition, 10, 1), 32) << win::utf16ToUtf8(c.path);
    }
    // An image goes to the engine with its name and the new path.
    EXPECT_EQ(ChangeDefinitionPath(records[1].entity, u"C:\\plans\\other.png"), 5100);
    // GetModuleHandleW() finds a library only if it is loaded already, so this also shows that the
    // engine came from this folder.
    HMODULE engine = GetModuleHandleW(win::utf8ToUtf16((folder / "MirenRaster.dll").string()).c_str());
    ASSERT_NE(engine, nullptr);
    auto lastPath =
        reinterpret_cast<const char16_t* (*)()>(reinterpret_cast<void*>(GetProcAddress(engine, "FakeEngineLastPath")));
    auto lastEntity =
        reinterpret_cast<const int64_t* (*)()>(reinterpret_cast<void*>(GetProcAddress(engine, "FakeEngineLastEntity")));
    ASSERT_NE(lastPath, nullptr);
    EXPECT_EQ(std::u16string(lastPath()), u"C:\\plans\\other.png");
    // Both halves of the name are compared: the engine has to be given the image that was passed
    // in, not its definition.
    EXPECT_EQ(lastEntity()[0], records[1].entity[0]);
    EXPECT_EQ(lastEntity()[1], records[1].entity[1]);
    // What was bound to the engine is dropped while the module is still loaded; FreeLibrary()
    // comes after it.
    ForgetRasterEngine();
    FreeLibrary(module);
}

}  // namespace
