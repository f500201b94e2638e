// The image attach dialog and the details dialog driven by the scripted user, the world files that
// place an image, and the dialog attach from the LISP function, the flow and the export.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <chrono>
#include <map>
#include <thread>

#include "AttachDialog.h"
#include "AttachImage.h"
#include "DetailsDialog.h"
#include "OrvaCommon.h"
#include "RasterApplication.h"
#include "RasterApplicationFixture.h"
#include "RasterEngineBinding.h"
#include "image_writers.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

// Given to 13 decimals, it lies about 7e-15 from pi, far inside the 1e-12 tolerance that the
// rotations below are compared with.
constexpr double kPi = 3.1415926535898;

TEST(WorldFiles, TheValuesPlaceTheImageByItsOuterCorners)
{
    // World files give the centre of the first pixel, while the placement is the lower left outer
    // corner. First case: x is 100.25 less half a pixel of 0.5, so 100; the upper edge is 200.25 +
    // 0.25 = 200.5, and 300 pixels of 0.5 below it gives y = 50.5.
    struct Case {
        const char* what;
        // The six numbers stand in the order of the file's lines: a, d, b, e, c, f. A pixel at
        // column i and row j has its centre at x = a*i + b*j + c, y = d*i + e*j + f.
        WorldFileValues values;
        double w, h;
        WorldFilePlacement placed;
    } cases[] = {
        {"north up, half a unit a pixel", {0.5, 0, 0, -0.5, 100.25, 200.25}, 400, 300, {100, 50.5, 200, 150, 0}},
        {"the bottom edge towards -x", {-1, 0, 0, 1, 0, 0}, 400, 300, {0.5, 299.5, 400, 300, kPi}},
        {"a quarter turn", {0, 1, 1, 0, 0, 0}, 4, 2, {1.5, -0.5, 4, 2, kPi / 2}},
        {"a quarter turn back", {0, -1, -1, 0, 0, 0}, 4, 2, {-1.5, 0.5, 4, 2, -kPi / 2}},
        // Steeper than the diagonal, down and to the left: the third quadrant, not the first.
        {"the bottom edge down and left", {-1, -2, 0, 1, 0, 0}, 2, 1, {0.5, 1.5, std::hypot(2.0, 4.0), 1, std::atan(2.0) - kPi}},
    };
    for (const Case& c : cases) {
        const WorldFilePlacement p = PlaceByWorldFile(c.values, c.w, c.h);
        EXPECT_NEAR(p.x, c.placed.x, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.placed.y, 1e-9) << c.what;
        EXPECT_NEAR(p.width, c.placed.width, 1e-9) << c.what;
        EXPECT_NEAR(p.height, c.placed.height, 1e-9) << c.what;
        // The rotation is the full direction of (a, d), so both signs count. For (-1, -2) it is
        // atan(2) - pi, about -2.03; a plain atan(d / a) would give 1.11 and turn the image to the
        // opposite side.
        EXPECT_NEAR(p.rotation, c.placed.rotation, 1e-12) << c.what;
    }
}

TEST(WorldFiles, TheFileBesideTheImageAndItsSixLines)
{
    struct Name {
        const char16_t* image;
        const char* world;
    } names[] = {
        {u"C:\\maps\\image.jpg", "C:\\maps\\image.tfw"},
        {u"/tmp/maps/image.PNG", "/tmp/maps/image.tfw"},
        // Without an extension of its own the image keeps its name: not a folder's dot, not ".tfw" alone.
        {u"/tmp/maps.v2/image", "/tmp/maps.v2/image.tfw"},
        {u"C:\\maps.v2\\image", "C:\\maps.v2\\image.tfw"},
        {u"image", "image.tfw"},
    };
    // Both separators count as the end of a folder, so the dot in "maps.v2" is not taken for the
    // start of an extension. An extension is replaced whatever its case, here by a lower case
    // ".tfw".
    for (const Name& n : names) EXPECT_EQ(utf8(WorldFilePathOf(n.image)), n.world);

    struct Text {
        const char* what;
        std::string text;
        WorldFileValues read;
    } texts[] = {
        {"six lines with CR LF", "0.5\r\n0\r\n0\r\n-0.5\r\n100.25\r\n200.25\r\n", {0.5, 0, 0, -0.5, 100.25, 200.25}},
        {"three lines: the rest keep their defaults", "2\n0.1\n0.2\n", {2, 0.1, 0.2, 1, 0, 0}},
        {"a line that is no number stops the reading", "3\nabc\n4\n", {3, 0, 0, 1, 0, 0}},
        {"empty", "", {}},
    };
    // Not const, because fmemopen takes a writable buffer even for reading.
    for (Text& t : texts) {
        FILE* file = fmemopen(t.text.data(), t.text.size(), "r");
        // fmemopen may refuse a buffer of size 0, so the empty file is read from /dev/null.
        if (t.text.empty()) file = std::fopen("/dev/null", "r");
        ASSERT_NE(file, nullptr) << t.what;
        const WorldFileValues v = ReadWorldFileValues(file);
        std::fclose(file);
        // Compared exactly: a decimal read from text and the same literal in the code give the
        // same double. The "abc" case shows that the 4 after the bad line is not used, and that e
        // keeps its default of 1 when it is not read.
        EXPECT_EQ((std::vector<double>{v.a, v.d, v.b, v.e, v.c, v.f}),
                  (std::vector<double>{t.read.a, t.read.d, t.read.b, t.read.e, t.read.c, t.read.f}))
            << t.what;
    }
}

TEST(ImageDetailsTexts, KindsFormatsAndNames)
{
    EXPECT_EQ(utf8(ColorKindText(0)), "Unknown");
    EXPECT_EQ(utf8(ColorKindText(6)), "RGB");
    EXPECT_EQ(utf8(ColorKindText(9)), "CMYK");
    // A number outside the table gives an empty text, on both sides of the range, and not
    // "Unknown", which belongs to 0.
    EXPECT_EQ(utf8(ColorKindText(10)), "");
    EXPECT_EQ(utf8(ColorKindText(-1)), "");
    EXPECT_EQ(utf8(FileFormatText(0)), "undefined");
    EXPECT_EQ(utf8(FileFormatText(6)), "JPEG");
    EXPECT_EQ(utf8(FileFormatText(10)), "WMF");
    EXPECT_EQ(utf8(FileFormatText(11)), "");
    // The name is the file name without folder and extension, in upper case. The next check has a
    // dot in a folder, which must not cut the name.
    EXPECT_EQ(utf8(ImageNameOfFile(u"c:\\data\\Site Plan.tif")), "SITE PLAN");
    EXPECT_EQ(utf8(ImageNameOfFile(u"/tmp/a.b/plan")), "PLAN");
    // The 300 letters are cut to 255 characters.
    EXPECT_EQ(ImageNameOfFile(u"c:\\" + std::u16string(300, u'n') + u".png").size(), 255u);
}

// Until the preview's thread has hidden the indicator (at most 10 s).
bool waitForPreview(HWND dialog)
{
    // 2000 rounds of 5 ms make the 10 s. No messages are handled while this loop sleeps, so the
    // preview's thread must be able to hide the indicator without help from the dialog's thread.
    for (int i = 0; i < 2000 && ::IsWindowVisible(::GetDlgItem(dialog, 1048)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked again because the loop also ends when its time is up; false then means that the
    // indicator is still shown.
    return !::IsWindowVisible(::GetDlgItem(dialog, 1048));
}

// The details dialog that keeps a picture of itself once its preview is drawn.
class ProbedDetails : public CDetailsDlg {
public:
    void OnOK() override
    {
        // The wait and the picture come before the base handler, which may end the dialog; the
        // picture needs its window alive and its preview finished.
        drawn = waitForPreview(m_hWnd);
        ui::renderWindowPng(m_hWnd, snapshot);
        CDetailsDlg::OnOK();
    }
    // Starts false, so a dialog that ended without OK fails the test's check.
    bool drawn = false;
    std::string snapshot;
};

// The attach dialog that notes, as OK is pressed, what the user sees.
class ProbedInsert : public CRasterInsert {
public:
    void OnOK() override
    {
        // Counted before the base handler decides, so an OK that is refused counts too. Tests use
        // this to tell a refused OK from one that was not pressed at all.
        ++oks;
        busyShown = !waitForPreview(m_hWnd);
        // An empty path, the default, means that no picture is wanted.
        if (!snapshot.empty()) ui::renderWindowPng(m_hWnd, snapshot);
        // The texts are read before the base handler runs, so they are what the controls showed at
        // the press. A second press would overwrite them.
        for (int id : {1027, 1031, 1033, 1035, 1037, 1039, 1049, 1051, 1055, 1078}) {
            char16_t text[600] = {};
            ::GetDlgItemTextW(m_hWnd, id, text, 600);
            texts[id] = utf8(text);
        }
        for (int id : {1031, 1037, 1051, 1053, 1055}) enabled[id] = ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE;
        CRasterInsert::OnOK();
    }
    int oks = 0;
    // Starts true, the failing value, so the check cannot pass unless OK was pressed and the
    // preview was waited for.
    bool busyShown = true;
    std::string snapshot;  // a picture of the dialog as OK is pressed
    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
};

class AttachDialogs : public RasterApplication {
protected:
    void SetUp() override
    {
        RasterApplication::SetUp();
        // GTEST_SKIP in the base class leaves only that function, so without this return the
        // set-up would go on with a host that is not there.
        if (IsSkipped()) return;
        ASSERT_TRUE(LoadRasterResources());
        ASSERT_EQ(BindRasterEngine(), 5100);
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b");
        fs::create_directories(dir_ / "p" / "img");
        // Three files share the name photo.png in different folders, for the clashes of image
        // names. All are 400 x 300, with 1200 = 400 * 3 bytes a row, so the sizes expected in the
        // tests follow from these numbers.
        for (const char* name : {"plan.png", "a/photo.png", "b/photo.png", "photo.png", "p/img/a.png", "world.png"})
            ASSERT_TRUE(testimg::writePng((dir_ / name).string(), testimg::pattern(400, 300, 1200), testimg::PngOptions()));
        ASSERT_TRUE(testimg::writeJpeg((dir_ / "world.jpg").string(), testimg::pattern(400, 300, 1200), 3, 90));
        ASSERT_TRUE(testimg::writeBytes((dir_ / "broken.png").string(), {'n', 'o'}));
        // The same values as the first placement case above: the image lands at (100, 50.5) and is
        // 200 x 150. The file serves both world.jpg and world.png.
        const std::string tfw = "0.5\n0\n0\n-0.5\n100.25\n200.25\n";
        ASSERT_TRUE(testimg::writeBytes((dir_ / "world.tfw").string(), std::vector<uint8_t>(tfw.begin(), tfw.end())));
        snapshots_ = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "raster";
        fs::create_directories(snapshots_);
        setenv("ORVA_UI_SNAPSHOTS", snapshots_.string().c_str(), 1);
        // These choices outlive a dialog, so each test starts from the same ones. The first asks
        // for the insertion point on screen, the fourth for the use of a world file.
        OrvaSharedGlobals::SetImageParameters(1, 0, 0, 1, 1);
        ui::script::clear();
        ui::transcript::clear();
        ui::commonDialogClear();
        ui::popupClear();
        win::msgBoxClear();
    }
    void TearDown() override
    {
        // The variable belongs to the whole process and would otherwise reach the tests that
        // follow. This function also runs after a skipped set-up, so it relies on nothing done
        // there.
        unsetenv("ORVA_UI_SNAPSHOTS");
        ui::script::clear();
        ui::commonDialogClear();
        ui::popupClear();
        win::msgBoxClear();
        RasterApplication::TearDown();
    }
    std::u16string file(const char* name) const { return win::utf8ToUtf16((dir_ / name).string()); }
    INT_PTR runInsert(ProbedInsert& dialog, const char* name, const char16_t* script)
    {
        // The path and the script must be in place before DoModal, which returns once the dialog
        // has ended.
        dialog.m_imagePath = file(name);
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // give one.
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        HINSTANCE previous = AfxGetResourceHandle();
        // MFC looks for the dialog's template in the module of the current resource handle. The
        // handle is shared state, so the previous one is put back after the dialog.
        AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
        const INT_PTR result = dialog.DoModal();
        AfxSetResourceHandle(previous);
        return result;
    }
    std::string transcript() const
    {
        std::string all;
        for (const std::string& line : ui::transcript::lines()) all += line + "\n";
        return all;
    }
    // The texts of the message boxes since the log was last cleared, oldest first. Tests compare
    // the whole list, so an unexpected box fails them too.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const win::MsgBoxRecord& box : win::msgBoxLog()) texts.push_back(utf8(box.text));
        return texts;
    }
    fs::path snapshots_;
};

TEST_F(AttachDialogs, AnImageWithoutWorldFileOpensWithItsPixelSizeAndThePreviewDrawn)
{
    ProbedInsert dialog;
    EXPECT_EQ(dialog.m_useWorldFile, 1) << "the remembered choice";
    dialog.snapshot = (snapshots_ / "raster_attach_dialog.png").string();
    ASSERT_EQ(runInsert(dialog, "plan.png", u"ok"), IDOK) << transcript();
    EXPECT_EQ(dialog.m_width, 400);
    EXPECT_EQ(dialog.m_height, 300);
    EXPECT_EQ(dialog.m_pixelWidth, 400);
    EXPECT_EQ((std::vector<double>{dialog.m_x, dialog.m_y, dialog.m_z}), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(dialog.m_rotation, 0);
    // The dialog started with 1 from the host and dropped it, as plan.png has no .tfw. The 0 also
    // goes back to the host as the fourth choice below.
    EXPECT_EQ(dialog.m_useWorldFile, 0) << "no world file beside the image";
    EXPECT_EQ(utf8(dialog.m_imageName.GetString()), "plan");
    EXPECT_EQ(utf8(dialog.m_storedPath.GetString()), (dir_ / "plan.png").string());
    EXPECT_EQ(dialog.m_displayFlags, 7);
    EXPECT_EQ(dialog.texts[1037], "400.0000");
    EXPECT_EQ(dialog.texts[1055], "0.00") << "AUPREC decimals";
    EXPECT_EQ(dialog.texts[1027], (dir_ / "plan.png").string());
    EXPECT_FALSE(dialog.enabled[1031]) << "the point is picked on screen";
    EXPECT_TRUE(dialog.enabled[1037]);
    EXPECT_FALSE(dialog.enabled[1051]);
    EXPECT_FALSE(dialog.busyShown) << "the thread has drawn the preview";
    EXPECT_TRUE(fs::exists(snapshots_ / "raster_attach_dialog.png"));
    // The choices go back to the host in their order.
    int choices[5] = {};
    OrvaSharedGlobals::GetImageParameters(choices[0], choices[1], choices[2], choices[3], choices[4]);
    EXPECT_EQ((std::vector<int>(choices, choices + 5)), (std::vector<int>{1, 0, 0, 0, 1}));

    // Transparency and clipping come from their check boxes; the other display bits stay.
    ProbedInsert flags;
    ASSERT_EQ(runInsert(flags, "plan.png", u"check 2009 1; check 2010 0; ok"), IDOK);
    // From 7 = 1 + 2 + 4, checking 2009 adds 8 and unchecking 2010 takes away 4: 1 + 2 + 8 = 11.
    EXPECT_EQ(flags.m_displayFlags, 11);
    // Cancel: nothing goes back to the host.
    OrvaSharedGlobals::SetImageParameters(0, 1, 1, 0, 0);
    ProbedInsert cancelled;
    EXPECT_EQ(runInsert(cancelled, "plan.png", u"check 1029 1; cancel"), IDCANCEL);
    OrvaSharedGlobals::GetImageParameters(choices[0], choices[1], choices[2], choices[3], choices[4]);
    EXPECT_EQ((std::vector<int>(choices, choices + 5)), (std::vector<int>{0, 1, 1, 0, 0}));
}

TEST_F(AttachDialogs, AWorldFileBesideTheImagePlacesIt)
{
    // image.tfw for JPEG and PNG files alike.
    for (const char* name : {"world.jpg", "world.png"}) {
        ProbedInsert dialog;
        ASSERT_EQ(runInsert(dialog, name, u"ok"), IDOK) << name << transcript();
        EXPECT_NEAR(dialog.m_x, 100, 1e-9) << name;
        EXPECT_NEAR(dialog.m_y, 50.5, 1e-9) << name;
        EXPECT_EQ(dialog.m_z, 0) << name;
        EXPECT_NEAR(dialog.m_width, 200, 1e-9) << name;
        EXPECT_NEAR(dialog.m_height, 150, 1e-9) << name;
        EXPECT_EQ(dialog.m_rotation, 0) << name;
        EXPECT_EQ(dialog.m_useWorldFile, 1) << name;
        // The host's choice was to pick the point on screen; the world file overrides it, which is
        // why the box 1031 is enabled here and disabled in the test before.
        EXPECT_EQ(dialog.m_pointOnScreen, 0) << name;
        EXPECT_EQ(dialog.m_sizeOnScreen, 0) << name;
        EXPECT_EQ(utf8(dialog.m_worldFile.GetString()), (dir_ / "world.tfw").string()) << name;
        EXPECT_TRUE(dialog.enabled[1031] && dialog.enabled[1051] && dialog.enabled[1053]) << name;
        EXPECT_EQ(dialog.texts[1031], "100.0000") << name;
    }
    // A world file turning the image half round: the rotation shown, and kept when the box is checked
    // again later.
    const std::string turned = "-1\n0\n0\n1\n0\n0\n";
    ASSERT_TRUE(testimg::writeBytes((dir_ / "plan.tfw").string(), std::vector<uint8_t>(turned.begin(), turned.end())));
    ProbedInsert half;
    // Unchecking and checking again takes the values a second time. The first pixel axis is (-1,
    // 0), so the rotation is pi, shown as 180.00 degrees but held in radians.
    ASSERT_EQ(runInsert(half, "plan.png", u"check 1047 0; check 1047 1; ok"), IDOK) << transcript();
    EXPECT_NEAR(half.m_rotation, kPi, 1e-12);
    EXPECT_EQ(half.texts[1055], "180.00");
    EXPECT_EQ(half.m_useWorldFile, 1);

    // Unchecked: the world file is forgotten and the typed values stay.
    ProbedInsert off;
    // The box is unchecked first and the x typed afterwards, so the 3 is what the dialog holds
    // when OK is pressed.
    ASSERT_EQ(runInsert(off, "world.png", u"check 1047 0; type 1031 \"3\"; ok"), IDOK);
    EXPECT_EQ(off.m_useWorldFile, 0);
    EXPECT_EQ(off.m_worldFile.GetLength(), 0);
    EXPECT_EQ(off.m_x, 3);
    EXPECT_FALSE(off.enabled[1051]);

    // A world file named that cannot be read: said on the command line, nothing changes.
    ovhost::clearOutput();
    ProbedInsert missing;
    const std::u16string script = u"type 1051 \"" + file("nosuch.tfw") + u"\"; type 1031 \"4\"; ok";
    ASSERT_EQ(runInsert(missing, "world.png", script.c_str()), IDOK);
    EXPECT_NE(utf8(ovhost::output()).find("The world file cannot be read."), std::string::npos) << utf8(ovhost::output());
    EXPECT_EQ(missing.m_x, 4);
    // Still 400 * 0.5 from world.tfw, which was read when the dialog opened; the failed file left
    // the width alone.
    EXPECT_NEAR(missing.m_width, 200, 1e-9);
}

TEST_F(AttachDialogs, NamesTakenByOtherFilesGetANumberAndTheSameFileKeepsItsName)
{
    // These two calls put the names photo and photo_1 into the drawing, each tied to its own file.
    // The dialogs below do not attach anything, so one case does not change the names met by the
    // next.
    ASSERT_EQ(run(u"(c:-imageattach \"" + file("a/photo.png") + u"\" (0 0 0) 1.0 0 \"photo\")\n"), 0);
    ASSERT_EQ(run(u"(c:-imageattach \"" + file("b/photo.png") + u"\" (0 0 0) 1.0 0 \"photo_1\")\n"), 0);
    struct Case {
        const char* file;
        // The number is added to the last name tried: photo is taken, then photo_1, and the next
        // try is photo_1_2, not photo_2.
        const char* name;
    } cases[] = {{"photo.png", "photo_1_2"}, {"a/photo.png", "photo"}, {"b/photo.png", "photo_1"}, {"plan.png", "plan"}};
    for (const Case& c : cases) {
        ProbedInsert dialog;
        ASSERT_EQ(runInsert(dialog, c.file, u"ok"), IDOK) << c.file;
        EXPECT_EQ(utf8(dialog.m_imageName.GetString()), c.name) << c.file;
    }
    // A name of another file typed in: OK says so and does not close.
    ProbedInsert taken;
    // "Photo" clashes with "photo", so case does not count. The refused OK leaves the dialog open,
    // and the cancel in the script is what ends it.
    EXPECT_EQ(runInsert(taken, "photo.png", u"type 1078 \"Photo\"; ok; cancel"), IDCANCEL);
    EXPECT_EQ(taken.oks, 1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"An image of that name refers to another file. Choose another name."}));
    // So does a rotation that is no angle.
    win::msgBoxClear();
    ProbedInsert angle;
    EXPECT_EQ(runInsert(angle, "plan.png", u"type 1055 \"north\"; ok; cancel"), IDCANCEL);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"The rotation angle is not valid."}));
    // Files the engine cannot read close the dialog as cancelled.
    win::msgBoxClear();
    ProbedInsert broken;
    EXPECT_EQ(runInsert(broken, "broken.png", u"ok"), IDCANCEL);
    // The dialog ended before the script's ok reached it, so the one box comes from opening the
    // file.
    EXPECT_EQ(broken.oks, 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(AttachDialogs, TheAspectLinkAndThePathMenu)
{
    struct Case {
        const char* what;
        const char16_t* script;
        double width, height;
    } cases[] = {
        {"the height follows the width", u"type 1037 \"200\"; ok", 200, 150},
        {"the width follows the height", u"type 1039 \"60\"; ok", 80, 60},
        {"after an empty and a zero width the link still works",
         u"type 1037 \"\"; type 1037 \"0\"; type 1037 \"100\"; ok", 100, 75},
        {"without the aspect kept", u"check 1058 0; type 1037 \"200\"; ok", 200, 300},
    };
    for (const Case& c : cases) {
        // In the zero case the ratio has to survive a width of 0: 100 still gives 75, which a
        // ratio taken from the current sizes could not.
        ProbedInsert dialog;
        ASSERT_EQ(runInsert(dialog, "plan.png", c.script), IDOK) << c.what;
        EXPECT_NEAR(dialog.m_width, c.width, 1e-9) << c.what;
        EXPECT_NEAR(dialog.m_height, c.height, 1e-9) << c.what;
    }

    // The drawing read from the DXF file is named: the path from its folder; then saved elsewhere.
    ProbedInsert besideDxf;
    // The menu's answer comes before the click in the script, because the click opens the menu and
    // the answer must be waiting by then.
    ASSERT_EQ(runInsert(besideDxf, "p/img/a.png", u"menu 32771; click 1060; ok"), IDOK);
    EXPECT_EQ(utf8(besideDxf.m_storedPath.GetString()), ".\\p\\img\\a.png");
    ASSERT_EQ(ui::popupLog().size(), 1u);
    // Saving into p moves the folder that relative paths start from, so the same image changes
    // from .\p\img\a.png to .\img\a.png.
    ASSERT_EQ(run(u"SAVEAS\n" + file("p/drawing.dwg") + u"\n"), 0) << utf8(ovhost::output());
    struct Path {
        const char16_t* script;
        std::string stored;
    } paths[] = {
        {u"menu 32771; click 1060; ok", ".\\img\\a.png"},
        {u"menu 32772; click 1060; ok", "a.png"},
        {u"menu 32772; click 1060; menu 32773; click 1060; ok", (dir_ / "p/img/a.png").string()},
        {u"menu 0; click 1060; ok", (dir_ / "p/img/a.png").string()},
    };
    for (const Path& p : paths) {
        ProbedInsert dialog;
        ASSERT_EQ(runInsert(dialog, "p/img/a.png", p.script), IDOK) << p.stored;
        EXPECT_EQ(utf8(dialog.m_storedPath.GetString()), p.stored);
        // The path held by the dialog and the one shown to the user must agree.
        EXPECT_EQ(dialog.texts[1049], p.stored);
    }

    // A new drawing has no name yet: no relative path.
    ASSERT_EQ(run(u"NEW\n"), 0) << utf8(ovhost::output());
    ProbedInsert unnamed;
    ASSERT_EQ(runInsert(unnamed, "p/img/a.png", u"menu 32771; click 1060; ok"), IDOK);
    EXPECT_EQ(utf8(unnamed.m_storedPath.GetString()), (dir_ / "p/img/a.png").string());
    // The log was last cleared in the set-up, so this also shows that the earlier path choices
    // raised no box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("no name"), std::string::npos) << boxes()[0];
}

TEST_F(AttachDialogs, TheDialogAttachGivesTheEngineWhatTheDialogHolds)
{
    OrvaSharedGlobals::SetImageParameters(0, 0, 0, 0, 1);
    // A file passed in goes to the dialog unchecked; the typed placement needs no prompts.
    ASSERT_TRUE(ui::script::load(u"type 1031 \"7\"; type 1033 \"8\"; type 1037 \"200\"; type 1055 \"90\"; ok"));
    const std::u16string plan = file("plan.png");
    EXPECT_EQ(AttachImageWithDialog(plan.c_str()), 5100) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 1u);
    const auto image = attached().front();
    EXPECT_EQ(point(image, 10), (std::vector<double>{7, 8, 0}));
    const std::vector<double> u = point(image, 11);
    EXPECT_NEAR(u[0], 0, 1e-9);
    // Group 11 is the vector of one pixel along the image's width: 200 / 400 = 0.5, turned by 90
    // degrees onto y. Times 400 pixels it gives the width back.
    EXPECT_NEAR(u[1] * 400, 200, 1e-9) << "a quarter turn, 200 wide";

    // Cancelled: 5000 and nothing attached.
    ASSERT_TRUE(ui::script::load(u"cancel"));
    EXPECT_EQ(AttachImageWithDialog(plan.c_str()), 5000);
    EXPECT_EQ(attached().size(), 1u);

    // No file given: it is chosen and checked first (here in the file dialog); none usable: -5002.
    ui::CommonAnswer a;
    a.kind = ui::CommonKind::File;
    a.text = file("plan.png");
    ui::pushCommonAnswer(a);
    ASSERT_TRUE(ui::script::load(u"ok"));
    EXPECT_EQ(AttachImageWithDialog(nullptr), 5100);
    EXPECT_EQ(attached().size(), 2u);
    // No answer is queued any more, so the file choice counts as cancelled.
    EXPECT_EQ(AttachImageWithDialog(u""), -5002);

    // "c:imageattach" with the file, its point asked by the engine: 5100 whatever the flow gave.
    OrvaSharedGlobals::SetImageParameters(1, 0, 0, 0, 1);
    ASSERT_TRUE(ui::script::load(u"ok"));
    ovhost::clearOutput();
    EXPECT_EQ(run(u"(c:imageattach \"" + plan + u"\")\n20,30\n"), 0) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 3u);
    EXPECT_NE(utf8(ovhost::output()).find("Specify insertion point"), std::string::npos) << utf8(ovhost::output());
    // Under a script the file is asked on the command line; the dialog's Cancel ends the call well.
    ASSERT_TRUE(ui::script::load(u"cancel"));
    EXPECT_EQ(run(u"(c:imageattach)\n" + plan + u"\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(attached().size(), 3u);

    // The export: the file dialog, then the attach dialog.
    auto insert = reinterpret_cast<int32_t (*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"MirenRasterSDS.dll"), "RasterInsert")));
    ASSERT_NE(insert, nullptr);
    OrvaSharedGlobals::SetImageParameters(0, 0, 0, 0, 1);
    ui::pushCommonAnswer(a);
    ASSERT_TRUE(ui::script::load(u"ok"));
    EXPECT_EQ(insert(), 5100);
    EXPECT_EQ(attached().size(), 4u);
    // The manager's export answers 5100 too, although the manager is not there yet.
    auto manager = reinterpret_cast<int32_t (*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"MirenRasterSDS.dll"), "RasterDialog")));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager(), 5100);
}

TEST_F(AttachDialogs, TheDetailsOfAFileAndOfAnImageInTheDrawing)
{
    // A 24-bit JPEG of 150000 bytes at 96 dpi.
    const std::string jpeg = (dir_ / "site.jpg").string();
    ASSERT_TRUE(testimg::writeJpeg(jpeg, testimg::pattern(100, 75, 300), 3, 90, 96));
    // The file must be smaller than the target size, or resize_file would cut into the picture.
    // Growing it adds zero bytes after the JPEG's end, and 150000 / 1024 = 146.5 is shown as 146
    // KB.
    ASSERT_LT(fs::file_size(jpeg), 150000u);
    fs::resize_file(jpeg, 150000);
    ASSERT_TRUE(ui::script::load(u"ok"));
    // Without a name the dialog shows one made from the file, SITE, and without an entity its size
    // in the drawing reads "Not attached".
    imageDetails(win::utf8ToUtf16(jpeg), nullptr, nullptr, nullptr);
    const std::string shown = transcript();
    for (const char* line :
         {"dialog MirenRasterRes.dll 2008", "edit 2003 \"SITE\"", "edit 2019 \"24 bpp\"", "edit 2015 \"RGB\"",
          "edit 2018 \"JPEG\"", "edit 2014 \"146 KB\"", "edit 2020 \"96.00x96.00\"", "edit 2016 \"100x75\"",
          "edit 2017 \"Not attached\"", "ended: IDOK"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    // The dialog itself, with its preview drawn by the thread.
    ProbedDetails details;
    details.m_path = file("plan.png").c_str();
    details.snapshot = (snapshots_ / "raster_details_dialog.png").string();
    ASSERT_TRUE(ui::script::load(u"ok"));
    HINSTANCE previous = AfxGetResourceHandle();
    // DoModal is called directly here, so the test itself has to point MFC at the module with the
    // template.
    AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    EXPECT_EQ(details.DoModal(), IDOK);
    AfxSetResourceHandle(previous);
    EXPECT_TRUE(details.drawn);
    EXPECT_TRUE(fs::exists(snapshots_ / "raster_details_dialog.png"));

    // An image 400 x 300 pixels of half a unit each, LUPREC 2; the name given.
    ASSERT_EQ(run(u"(c:-imageattach \"" + file("plan.png") + u"\" (0 0 0) (200 150) 0)\n"), 0) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 1u);
    sds_resbuf precision{};
    precision.restype = RTSHORT;
    precision.resval.rint = 2;
    ASSERT_EQ(sds_setvar(u"LUPREC", &precision), RTNORM);
    // The first dialogs' lines would otherwise still be in the transcript and could satisfy the
    // searches below.
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"ok"));
    imageDetails(file("plan.png"), u"Plan A", attached().front().data(), nullptr);
    EXPECT_NE(transcript().find("edit 2017 \"200.00 x 150.00\""), std::string::npos) << transcript();
    EXPECT_NE(transcript().find("edit 2003 \"Plan A\""), std::string::npos) << transcript();

    // No pixel vectors (the definition): no dialog. An unreadable file: text 87, no dialog.
    CResBuf list(sds_entget(attached().front().data()));
    // Group 340 of an image entity refers to its definition, an entity without the vectors of
    // groups 11 and 12.
    const sds_resbuf* definition = list.Find(340);
    ASSERT_NE(definition, nullptr);
    ui::transcript::clear();
    // Should a dialog open after all, this ok ends it, so the test fails on its check and does not
    // hang.
    ASSERT_TRUE(ui::script::load(u"ok"));
    imageDetails(file("plan.png"), nullptr, definition->resval.rlname, nullptr);
    // 2008 is the number of the dialog's template, which the transcript notes when the dialog
    // opens.
    EXPECT_EQ(transcript().find("2008"), std::string::npos) << transcript();
    imageDetails(file("nosuch.png"), nullptr, nullptr, nullptr);
    EXPECT_EQ(transcript().find("2008"), std::string::npos) << transcript();
    // One box for two calls: the definition is passed over silently, and the unreadable file is
    // the one reported.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"The image file cannot be read."}));
    // No dialog opened to use up the ok loaded above, so it is dropped here.
    ui::script::clear();
}

}  // namespace
