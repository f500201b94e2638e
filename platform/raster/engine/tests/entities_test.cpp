// IMAGE entities and definitions in a drawing of the running host: attaching with and without a given
// placement, the placement's prompts and units, the dictionaries and objects written, the definition
// shared by name, a failed attach leaving no stray reactor, and updating an image from its file.
#include <cmath>
#include <cstring>

#include <cstdlib>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbRasterVariables.h"
#include "HostScript.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "Photo.h"
#include "raster/RasterFunctions.h"
#include "canvas_pixels.h"
#include "raster_fixture.h"
#include "ui/afx.h"
#include "ui/controls.h"
#include "win/registry.h"

using rastertest::RasterTest;

namespace {

// The host is started and stopped around each test, so drawings, dictionaries and INSUNITS do not
// pass from one to the next. The base fixture is set up first and torn down last, so the host runs
// entirely within its lifetime.
class RasterEntities : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        // Set before the host starts, so that the run works with a registry file under the test's
        // own path.
        win::registrySetPath(path("registry.db"));
        ovhost::scriptClear();
        ovhost::Options o;
        o.nologo = true;
        // A fatal failure here keeps the test body from running; gtest still calls TearDown.
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        // Drops the text of the start, so that searches of the output see what the test itself
        // caused.
        ovhost::clearOutput();
    }
    void TearDown() override
    {
        ovhost::stop();
        ovhost::scriptClear();
        RasterTest::TearDown();
    }
    // An RGB PNG of w x h at `dpi` dots per inch (none: no resolution chunk).
    std::u16string picture(const std::string& name, uint32_t w, uint32_t h, double dpi = 0)
    {
        testimg::Samples s = testimg::pattern(w, h, size_t{w} * 3);
        testimg::PngOptions o;
        // PNG stores whole pixels per metre: 200 dpi is 7874.016 and is written as 7874, 96 dpi
        // becomes 3780. Sizes worked out from the file are therefore slightly off the exact dpi
        // value, which is why the tests compare them with a tolerance.
        o.pixelsPerMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
        // EXPECT, since a fatal assertion cannot be used in a function that returns a value; the
        // path is returned even when writing fails.
        EXPECT_TRUE(testimg::writePng(path(name), s, o));
        return wpath(name);
    }
    static void setUnits(int units)
    {
        sds_resbuf v{};
        // INSUNITS is a 16-bit variable, so the buffer has to be marked RTSHORT and the value
        // narrowed to match.
        v.restype = RTSHORT;
        v.resval.rint = static_cast<int16_t>(units);
        sds_setvar(u"INSUNITS", &v);
    }
    static int units()
    {
        sds_resbuf v{};
        sds_getvar(u"INSUNITS", &v);
        return v.resval.rint;
    }
    // The list of an entity or object, or of a dictionary entry.
    static sds_resbuf* entry(const char16_t* dictionary, const char16_t* key)
    {
        sds_name nod{};
        sds_namedobjdict(nod);
        if (!dictionary) return sds_dictsearch(nod, key, 0);
        sds_resbuf* dict = sds_dictsearch(nod, dictionary, 0);
        if (!dict) return nullptr;
        // The first item of the list found is the dictionary's own object name, and the inner
        // search needs it, so the list is released only afterwards.
        sds_resbuf* found = sds_dictsearch(dict->resval.rlname, key, 0);
        sds_relrb(dict);
        return found;
    }
    // nth counts from 0 among items of the same code: group(list, 14, 1) is the second 14. The
    // count goes down only on a matching code, because && skips the right side otherwise. The
    // result points into the list and dies with it; null means there is no such item.
    static sds_resbuf* group(sds_resbuf* list, int code, int nth = 0)
    {
        for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == code && nth-- == 0) return rb;
        return nullptr;
    }
    // A request placing a file without prompts at (1, 2, 0): a scale, or a width and height.
    static RasterNewRequest placed(double size, double height = 0, const char16_t* name = u"")
    {
        RasterNewRequest r{};
        r.insertionX = 1, r.insertionY = 2, r.insertionZ = 0;
        r.size = size, r.height = height;
        r.rotation = 0;
        r.loadPath = u"";
        r.storedPath = nullptr;
        r.imageName = name;
        r.displayFlags = 7;
        return r;
    }
};

TEST_F(RasterEntities, AnAttachWritesTheImageItsDefinitionReactorAndDictionaries)
{
    const std::u16string file = picture("plan.png", 40, 20, 200);
    setUnits(4);
    // Scale 0.5 with no name given: the definition is then expected under "plan", the file name
    // without its extension.
    RasterNewRequest r = placed(0.5);
    r.storedPath = file.c_str();  // the load path is empty: the stored path is read
    ASSERT_EQ(RasterNew(0, &r), 1) << win::utf16ToUtf8(ovhost::output());
    ASSERT_TRUE(r.newEntity[0] || r.newEntity[1]);

    sds_resbuf* image = sds_entget(r.newEntity);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::u16string(group(image, 0)->resval.rstring), u"IMAGE");
    // Insertion (1, 2, 0), stored x, z, y; 40 pixels at 200 dpi in millimetres at scale 0.5: 2.54 wide.
    EXPECT_NEAR(group(image, 10)->resval.rpoint[0], 1, 1e-9);
    EXPECT_NEAR(group(image, 10)->resval.rpoint[1], 2, 1e-9);
    // Group 11 is the step of one pixel, so it is multiplied by the 40 pixels to get the width;
    // group 12 gives the height from 20 pixels in the same way.
    EXPECT_NEAR(group(image, 11)->resval.rpoint[0] * 40, 40 / 200.0 * 25.4 * 0.5, 1e-3);
    EXPECT_NEAR(group(image, 12)->resval.rpoint[1] * 20, 20 / 200.0 * 25.4 * 0.5, 1e-3);
    EXPECT_EQ(group(image, 13)->resval.rpoint[0], 40);
    EXPECT_EQ(group(image, 13)->resval.rpoint[1], 20);
    // The display settings: the flags from the request, clipping off, then brightness 50, contrast
    // 50 and fade 0, which are the neutral values.
    EXPECT_EQ(group(image, 70)->resval.rint, 7);
    EXPECT_EQ(group(image, 280)->resval.rint, 0);
    EXPECT_EQ(group(image, 281)->resval.rint, 50);
    EXPECT_EQ(group(image, 282)->resval.rint, 50);
    EXPECT_EQ(group(image, 283)->resval.rint, 0);
    EXPECT_EQ(group(image, 71)->resval.rint, 1);
    EXPECT_EQ(group(image, 91)->resval.rlong, 2);
    // The clip boundary is a rectangle given by two corners in pixel coordinates. Pixel centres
    // are at whole numbers, so 40 x 20 pixels reach from -0.5 to 39.5 and 19.5.
    EXPECT_EQ(group(image, 14, 0)->resval.rpoint[0], -0.5);
    EXPECT_EQ(group(image, 14, 1)->resval.rpoint[0], 39.5);
    EXPECT_EQ(group(image, 14, 1)->resval.rpoint[1], 19.5);
    // The reactor is owned by the image and is its reactor.
    ASSERT_NE(group(image, 360), nullptr);
    sds_resbuf* reactor = sds_entget(group(image, 360)->resval.rlname);
    ASSERT_NE(reactor, nullptr);
    EXPECT_EQ(std::u16string(group(reactor, 0)->resval.rstring), u"IMAGEDEF_REACTOR");
    // An sds_name is an array, so == would compare addresses; the names are compared by their
    // bytes.
    EXPECT_EQ(std::memcmp(group(reactor, 330)->resval.rlname, r.newEntity, sizeof(sds_name)), 0);

    // The definition under the file's base name.
    sds_resbuf* def = entry(u"ACAD_IMAGE_DICT", u"plan");
    ASSERT_NE(def, nullptr);
    // The object filed in the dictionary must be the very one the image refers to, not a second
    // definition of the same file.
    EXPECT_EQ(std::memcmp(group(def, -1)->resval.rlname, group(image, 340)->resval.rlname, sizeof(sds_name)), 0);
    EXPECT_EQ(std::u16string(group(def, 1)->resval.rstring), file);
    EXPECT_EQ(group(def, 10)->resval.rpoint[0], 40);
    // The pixel size is kept in millimetres: 25.4 / 200 = 0.127. The scale of 0.5 belongs to the
    // image and does not enter here.
    EXPECT_NEAR(group(def, 11)->resval.rpoint[0], 25.4 / 200, 1e-4);
    // The variables: millimetres (INSUNITS 4) are units 1.
    sds_resbuf* vars = entry(nullptr, u"ACAD_IMAGE_VARS");
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(std::u16string(group(vars, 0)->resval.rstring), u"RASTERVARIABLES");
    EXPECT_EQ(group(vars, 72)->resval.rint, 1);
    EXPECT_EQ(group(vars, 71)->resval.rint, 1);
    // Released at the end, since the group() calls above point into these lists.
    for (sds_resbuf* l : {image, reactor, def, vars}) sds_relrb(l);
}

TEST_F(RasterEntities, OneFileTwiceUnderOneNameSharesItsDefinition)
{
    const std::u16string file = picture("twice.png", 8, 4, 96);
    // One character longer than the 259 that the key keeps, so both attaches have to cut the name
    // in the same way to find one definition.
    std::u16string longName(260, u'n');
    RasterNewRequest a = placed(1, 0, longName.c_str()), b = a;
    a.storedPath = b.storedPath = file.c_str();
    ASSERT_EQ(RasterNew(0, &a), 1);
    ASSERT_EQ(RasterNew(0, &b), 1);
    EXPECT_NE(std::memcmp(a.newEntity, b.newEntity, sizeof(sds_name)), 0);
    sds_resbuf* first = sds_entget(a.newEntity);
    sds_resbuf* second = sds_entget(b.newEntity);
    EXPECT_EQ(std::memcmp(group(first, 340)->resval.rlname, group(second, 340)->resval.rlname, sizeof(sds_name)), 0);
    // Sharing stops at the definition: each image has a reactor of its own.
    EXPECT_NE(std::memcmp(group(first, 360)->resval.rlname, group(second, 360)->resval.rlname, sizeof(sds_name)), 0);
    // The key is the name cut to 259 characters.
    sds_resbuf* cut = entry(u"ACAD_IMAGE_DICT", longName.substr(0, 259).c_str());
    EXPECT_NE(cut, nullptr);
    // The uncut name must not be filed as well, or there would be two entries for one definition.
    EXPECT_EQ(entry(u"ACAD_IMAGE_DICT", longName.c_str()), nullptr);
    for (sds_resbuf* l : {first, second, cut}) sds_relrb(l);
}

TEST_F(RasterEntities, AFailedAttachLeavesNoReactorAndAnUnreadableFileIsRefused)
{
    // The request starts zeroed, so the check of newEntity below shows that a refused file leaves
    // no entity name behind.
    RasterNewRequest missing = placed(1);
    const std::u16string gone = wpath("gone.png");
    missing.storedPath = gone.c_str();
    EXPECT_EQ(RasterNew(0, &missing), 0);
    EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("Can not attach"), std::string::npos);
    EXPECT_FALSE(missing.newEntity[0] || missing.newEntity[1]);

    // A definition the image cannot take: the reactor made for it goes again.
    const std::u16string file = picture("bad.png", 8, 4, 96);
    RasterNewRequest bad = placed(1);
    bad.storedPath = file.c_str();
    bad.displayFlags = 7;
    // The file is readable, so the attach gets as far as making the reactor and the definition and
    // fails at the image. This reaches the clean-up that a missing file does not.
    bad.insertionX = NAN;  // the image refuses a placement that is not finite
    EXPECT_EQ(RasterNew(0, &bad), 0);
    sds_resbuf* def = entry(u"ACAD_IMAGE_DICT", u"bad");
    ASSERT_NE(def, nullptr);  // the definition stays for other images
    // Group 102 opens the list of reactors attached to an object, so its absence means that none
    // is registered on the definition.
    EXPECT_EQ(group(def, 102), nullptr);  // and no reactor of it is left
    // The reactor was made just before the definition: its handle is the one before, and it is gone.
    const unsigned long handle = std::stoul(win::utf16ToUtf8(group(def, 5)->resval.rstring), nullptr, 16);
    const std::u16string before = win::utf8ToUtf16(([&] {
        char text[20];
        std::snprintf(text, sizeof text, "%lX", handle - 1);
        return std::string(text);
    })());
    sds_name reactor{};
    // Either outcome passes: the handle is not found or has no list, or it belongs to an object
    // that is not a reactor.
    if (sds_handent(before.c_str(), reactor) == RTNORM) {
        sds_resbuf* list = sds_entget(reactor);
        if (list) {
            EXPECT_NE(std::u16string(group(list, 0)->resval.rstring), u"IMAGEDEF_REACTOR");
            sds_relrb(list);
        }
    }
    sds_relrb(def);
}

TEST_F(RasterEntities, ThePlacementAsksForTheSizeInTheDrawingsUnits)
{
    // At 200 dpi 2000 pixels are 10 inches, or 254 mm, and 1000 pixels are 127 mm. Without units
    // the default width is 1. Without a resolution the answer is the width itself, 7, and the
    // height follows from the pixel ratio. Scale 2 doubles 254 to 508, and switching to metres
    // turns 254 into 0.254.
    struct Case {
        const char* what;
        int insunits;
        double xres, yres;
        const char16_t* answers;
        int32_t rc;
        double width, height;  // world size of the image placed
        int insunitsAfter;
    } cases[] = {
        {"millimetres, the default", 4, 200, 200, u"\n", 5100, 254, 127, 4},
        {"unitless, the default", 0, 200, 200, u"\n", 5100, 1, 0.5, 0},
        {"no resolution: the width asked", 4, 0, 0, u"7\n", 5100, 7, 3.5, 4},
        {"a zero scale is asked again", 4, 200, 200, u"0\n2\n", 5100, 508, 254, 4},
        {"a unit keyword, then metres", 4, 200, 200, u"Unit\nMeter\n\n", 5100, 0.254, 0.127, 6},
        {"cancelled (the script ends: Escape)", 4, 200, 200, u"", -5001, 0, 0, 4},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the unit keyword changes the drawing's variable for
        // good: that case ends with INSUNITS at 6.
        setUnits(c.insunits);
        // Clears answers that an earlier case did not use up; they would otherwise be read by the
        // prompts of this one.
        ovhost::scriptClear();
        ovhost::scriptAppend(c.answers);
        ovhost::clearOutput();
        PlacementParams p;
        // Only the size is asked for. The insertion point comes from p.insertion, so the scripted
        // answers start at the size prompt.
        p.pickInsertion = 0, p.pickSize = 1, p.pickRotation = 0;
        p.insertion[0] = 10;
        p.pixelWidth = 2000, p.pixelHeight = 1000;
        p.xResolution = c.xres, p.yResolution = c.yres;
        sds_point p0{}, p1{}, p2{}, p3{0.5, 0, 0};
        EXPECT_EQ(PlaceImageInteractively(p, p0, p1, p2, p3), c.rc) << c.what;
        // Checked before the cancelled case leaves the loop, so that cancelling is also shown to
        // leave the units alone.
        EXPECT_EQ(units(), c.insunitsAfter) << c.what;
        if (c.rc != 5100) continue;
        // p0 to p1 is the bottom edge and p0 to p3 the left one, while p2 stands above p1. The
        // tolerance grows with the size, because 0.254 and 508 are checked by the same line.
        EXPECT_NEAR(p1[0] - p0[0], c.width, 1e-3 * c.width) << c.what;
        EXPECT_NEAR(p3[1] - p0[1], c.height, 1e-3 * c.height) << c.what;
        EXPECT_NEAR(p2[0], p1[0], 1e-9) << c.what;
        EXPECT_EQ(p0[0], 10) << c.what;
        // The case is recognised by the word in its label; rewording the label would silently drop
        // this check.
        if (std::string(c.what).find("zero") != std::string::npos) {
            EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("must not be zero"), std::string::npos);
        }
    }
}

TEST_F(RasterEntities, UpdatingFromTheFileRewritesTheImageAndItsDefinition)
{
    // The two files differ in pixels and in resolution, so a value left over from the first shows
    // in the checks of size and pixel size.
    const std::u16string first = picture("first.png", 8, 4, 96), second = picture("second.png", 30, 10, 300);
    RasterNewRequest r = placed(1);
    r.storedPath = first.c_str();
    ASSERT_EQ(RasterNew(0, &r), 1);
    RasterFrameRequest update{};
    update.path = second.c_str();
    // The entity name is an array and cannot be assigned, so it is copied by its bytes.
    std::memcpy(update.entity, r.newEntity, sizeof update.entity);
    ASSERT_EQ(RasterEntgetModified(&update), 1);
    // Read after the update, as a list is a copy of the entity at the time of the call and does
    // not follow later changes.
    sds_resbuf* image = sds_entget(r.newEntity);
    EXPECT_EQ(group(image, 13)->resval.rpoint[0], 30);
    EXPECT_EQ(group(image, 13)->resval.rpoint[1], 10);
    sds_resbuf* def = sds_entget(group(image, 340)->resval.rlname);
    EXPECT_EQ(std::u16string(group(def, 1)->resval.rstring), second);
    EXPECT_EQ(group(def, 10)->resval.rpoint[0], 30);
    EXPECT_NEAR(group(def, 11)->resval.rpoint[0], 25.4 / 300, 1e-4);
    EXPECT_NEAR(group(def, 11)->resval.rpoint[1], 25.4 / 300, 1e-4);

    // A file that is not found changes nothing.
    const std::u16string gone = wpath("gone.png");
    update.path = gone.c_str();
    // The failed call must leave the definition with the path of the second file; it is read
    // afresh below, since the list in def dates from before the call.
    EXPECT_EQ(RasterEntgetModified(&update), 0);
    sds_resbuf* after = sds_entget(group(image, 340)->resval.rlname);
    EXPECT_EQ(std::u16string(group(after, 1)->resval.rstring), second);
    for (sds_resbuf* l : {image, def, after}) sds_relrb(l);
}

// What a drawing keeps of an attached image, read back from the database.
std::string describe(OdDbDatabase* db)
{
    std::string out;
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr images = OdDbDictionary::cast(nod->getAt(OdString(u"ACAD_IMAGE_DICT")).openObject());
    OdDbRasterVariablesPtr vars = OdDbRasterVariables::cast(nod->getAt(OdString(u"ACAD_IMAGE_VARS")).openObject());
    if (images.isNull() || vars.isNull()) return "no dictionaries";
    out += "vars units " + std::to_string(vars->userScale()) + ";";
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(images->getAt(OdString(u"kept")).openObject());
    if (def.isNull()) return out + " no definition";
    out += " def " + std::to_string(int(def->size().x)) + "x" + std::to_string(int(def->size().y)) + ", " +
           std::to_string(def->getPersistentReactors().size()) + " reactor;";
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    // Entities of other kinds are passed over. Each image adds its own part to the text, so one
    // that was lost or doubled on the way changes the result.
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbRasterImagePtr img = OdDbRasterImage::cast(it->entity());
        if (img.isNull()) continue;
        OdDbObjectPtr reactor = img->reactorId().openObject();
        // The reactor is tested for null before its owner is asked for. An owner other than the
        // image gives "stray", which tells a wrong link from a missing reactor.
        out += " image " + std::to_string(int(img->imageSize(true).x)) + ", its definition " +
               (img->imageDefId() == def->objectId() ? "kept" : "other") + ", reactor " +
               (reactor.isNull() ? "none" : reactor->ownerId() == img->objectId() ? "owned" : "stray") + ";";
    }
    return out;
}

TEST_F(RasterEntities, TheObjectsRoundTripThroughDrawingFilesAndEzdxf)
{
    const std::u16string file = picture("kept.png", 12, 6, 96);
    RasterNewRequest r = placed(1);
    r.storedPath = file.c_str();
    ASSERT_EQ(RasterNew(0, &r), 1);
    OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
    ASSERT_NE(db, nullptr);
    const std::string want = describe(db);
    // Pins the text itself first; otherwise two drawings that both lack the dictionaries would
    // compare as equal.
    EXPECT_EQ(want, "vars units 1; def 12x6, 1 reactor; image 12, its definition kept, reactor owned;");

    OdDbFileReadOptions strict;
    strict.strict = true;
    const std::string dwg = path("kept.dwg"), dxf = path("kept.dxf");
    odDbWriteFile(db, OdString(win::utf8ToUtf16(dwg).c_str()), OdDb::kDwg);
    // The database read is a temporary that lives to the end of the statement, and describe
    // returns a string of its own, so no pointer is kept beyond it.
    EXPECT_EQ(describe(odDbReadFile(OdString(win::utf8ToUtf16(dwg).c_str()), strict).get()), want);
    const std::string text = odDbSaveDxf(db);
    // The temporary stream closes the file at the end of the statement, so it is complete before
    // Python opens it. Binary mode writes the text byte for byte.
    std::ofstream(dxf, std::ios::binary) << text;
    EXPECT_EQ(describe(odDbLoadDxf(text.data(), text.size(), strict).get()), want);

    // Comes after the checks in C++, so without ezdxf the test is reported as skipped, but the
    // round trips above have already run.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
    const std::string report = path("ezdxf.txt");
    // A reader independent of this library follows the handles from the image to its definition
    // and reactor. The shell takes the script in double quotes, so the strings in it use single
    // quotes and the paths must contain none.
    const std::string py =
        "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + dxf + "'); "
        "i = d.modelspace().query('IMAGE')[0]; defs = d.rootdict['ACAD_IMAGE_DICT']; "
        "vars = d.rootdict['ACAD_IMAGE_VARS']; db = d.entitydb; "
        "print(db[i.dxf.image_def_handle].dxftype(), defs['kept'].dxftype(), vars.dxftype(), "
        "db[i.dxf.image_def_reactor_handle].dxftype(), int(i.dxf.image_size.x), i.dxf.brightness)\" > '" +
        report + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0);
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "IMAGEDEF IMAGEDEF RASTERVARIABLES IMAGEDEF_REACTOR 12 50");
}

TEST_F(RasterEntities, ImageEntitiesDrawThroughTheirListsAndTakeTheFilesSize)
{
    // 48 is the length of a row in bytes, 16 pixels of three.
    testimg::Samples samples = testimg::pattern(16, 8, 48);
    testimg::PngOptions o;
    o.pixelsPerMetre = 3780;
    ASSERT_TRUE(testimg::writePng(path("drawn.png"), samples, o));
    const std::u16string file = wpath("drawn.png");
    RasterNewRequest r = placed(1);
    r.storedPath = file.c_str();
    ASSERT_EQ(RasterNew(0, &r), 1);
    sds_resbuf* list = sds_entget(r.newEntity);
    // Points into the list and is used for the view below, so the list is released only at the end
    // of the test.
    const double* p0 = group(list, 10)->resval.rpoint;
    const double pixel = group(list, 11)->resval.rpoint[0];

    // A view that puts the image's outer lower-left corner at device (10, 90), 4 device pixels a pixel.
    const sds_point origin{0, 0, 0}, unit{1, 0, 0};
    double ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_EQ(sds_unlimit_ucs2pix_double(origin, &ax, &ay), RTNORM);
    ASSERT_EQ(sds_unlimit_ucs2pix_double(unit, &bx, &by), RTNORM);
    // Two points one unit apart give the device pixels per drawing unit. k then magnifies the view
    // until one image pixel, pixel units wide, covers 4 device pixels.
    const double perUnit = bx - ax, k = 4 / (perUnit * pixel);
    RasterDrawRequest request{};
    request.view[0] = request.view[4] = request.view[8] = k;
    // Solves ax + perUnit * (k * x + t) = 10 for the shift t. The next line has the opposite sign
    // because device y grows downwards: ay - perUnit * (k * y + t) = 90.
    request.translation[0] = (10 - ax) / perUnit - k * p0[0];
    request.translation[1] = -(90 - ay) / perUnit - k * p0[1];
    std::memcpy(request.entity, r.newEntity, sizeof request.entity);
    request.image = RasterAlloc(file.c_str(), 0);
    ASSERT_NE(request.image, nullptr);
    sds_setcfg(u"MirenHighQualityInterpolationMode", u"5");  // nearest neighbour: whole pixels

    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    HDC screen = GetDC(window.GetSafeHwnd());
    HDC memory = CreateCompatibleDC(screen);
    // Taken from the window's context, since one made from the memory context would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ReleaseDC(window.GetSafeHwnd(), screen);
    request.dc = memory;
    EXPECT_EQ(RasterDraw(&request), 5100);
    std::vector<uint32_t> p = uitest::canvasPixels(window.GetSafeHwnd(), memory, 100, 100);
    ASSERT_EQ(p.size(), 10000u);
    // Device pixel (42, 74): image pixel 8, row 3 from the bottom, row 4 from the top.
    const uint8_t* rgb = samples.row(4) + 3 * 8;
    // The 16 x 8 image covers x 10 to 73 and y 58 to 89. (42 - 10) / 4 = 8 is the column and (74 -
    // 58) / 4 = 4 the row from the top.
    EXPECT_EQ(p[74 * 100 + 42], (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2]);
    EXPECT_EQ(p[74 * 100 + 8], 0u);   // left of the image
    EXPECT_EQ(p[50 * 100 + 42], 0u);  // above it

    // An entity of another size is given the file's and not drawn now.
    const RECT all{0, 0, 100, 100};
    // Wipes the first drawing, so that a black pixel afterwards proves that nothing was drawn.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The entity now claims 10 pixels across while the file has 16. The draw still returns 5100
    // but corrects the entity instead of drawing, so it has to be read anew to see the 16.
    group(list, 13)->resval.rpoint[0] = 10;
    ASSERT_EQ(sds_entmod(list), RTNORM);
    EXPECT_EQ(RasterDraw(&request), 5100);
    p = uitest::canvasPixels(window.GetSafeHwnd(), memory, 100, 100);
    EXPECT_EQ(p[74 * 100 + 42], 0u);
    sds_resbuf* again = sds_entget(r.newEntity);
    EXPECT_EQ(group(again, 13)->resval.rpoint[0], 16);

    // The clip area in the request's colour: clipping on, a rectangle of the left half.
    group(again, 280)->resval.rint = 1;
    // Moving the right edge from 15.5 to 7.5 leaves 8 of the 16 columns, or device x 10 to 41. Of
    // the points checked below, 20 is inside and 60 outside.
    group(again, 14, 1)->resval.rpoint[0] = 7.5;
    ASSERT_EQ(sds_entmod(again), RTNORM);
    // The canvas is still black from the wipe above, as the draw in between left it alone, so the
    // fill can be judged without another one.
    request.clipArea = 1;
    request.drawMode = 2;
    request.colour = 0x0000FF;
    EXPECT_EQ(RasterDraw(&request), 5100);
    p = uitest::canvasPixels(window.GetSafeHwnd(), memory, 100, 100);
    EXPECT_EQ(p[74 * 100 + 20], 0xFF0000u);
    EXPECT_EQ(p[74 * 100 + 60], 0u);

    // The setting outlives this test's objects and would change how later draws interpolate.
    sds_setcfg(u"MirenHighQualityInterpolationMode", u"");
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    window.DestroyWindow();
    RasterFree(request.image);
    sds_relrb(list);
    sds_relrb(again);
}

TEST(RasterEntityValues, UnitsAndPixelSizes)
{
    // The two numberings differ, so the table is written out pair by pair. Values outside it on
    // either side, -1 and 21, give 1, the same as no units at all.
    struct Case {
        int insunits;
        int16_t units;
    } cases[] = {{0, 1}, {1, 5}, {2, 6}, {3, 8}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 9}, {9, 10}, {10, 7}, {11, 11},
                 {20, 20}, {21, 1}, {-1, 1}};
    for (const Case& c : cases) EXPECT_EQ(RasterUnitsOf(c.insunits), c.units) << c.insunits;
    // Millimetres per pixel from dots per inch: 25.4 / 254 = 0.1. A resolution of zero, or so
    // close to it as -0.00009, gives 1 / 180 instead of a division by next to nothing; 0.0002 just
    // has to give a finite size.
    EXPECT_DOUBLE_EQ(PixelSizeOf(254), 0.1);
    EXPECT_DOUBLE_EQ(PixelSizeOf(0), 1.0 / 180);
    EXPECT_DOUBLE_EQ(PixelSizeOf(-0.00009), 1.0 / 180);
    EXPECT_TRUE(std::isfinite(PixelSizeOf(0.0002)));
}

}  // namespace
