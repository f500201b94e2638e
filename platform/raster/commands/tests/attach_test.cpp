// Attaching images from the command line: the arguments, the file choice (command line or file dialog)
// and the checks of a chosen file, over the host with the application loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>

#include "AttachImage.h"
#include "RasterApplicationFixture.h"
#include "image_writers.h"
#include "ui/commdlg.h"
#include "win/msgbox.h"

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

// A chain of result buffers the test owns.
class Args {
public:
    Args& text(const char16_t* value)
    {
        sds_resbuf& rb = add(RTSTR);
        rb.resval.rstring = const_cast<char16_t*>(value);
        return *this;
    }
    Args& real(double value)
    {
        add(RTREAL).resval.rreal = value;
        return *this;
    }
    Args& shortValue(int16_t value)
    {
        add(RTSHORT).resval.rint = value;
        return *this;
    }
    Args& point(double x, double y)
    {
        sds_resbuf& rb = add(RTPOINT);
        rb.resval.rpoint[0] = x, rb.resval.rpoint[1] = y;
        return *this;
    }
    Args& point(double x, double y, double z)
    {
        sds_resbuf& rb = add(RT3DPOINT);
        rb.resval.rpoint[0] = x, rb.resval.rpoint[1] = y, rb.resval.rpoint[2] = z;
        return *this;
    }
    const sds_resbuf* head() const { return items_.empty() ? nullptr : &items_.front(); }

private:
    sds_resbuf& add(int16_t type)
    {
        items_.emplace_back();
        sds_resbuf& rb = items_.back();
        rb.restype = type;
        if (items_.size() > 1) items_[items_.size() - 2].rbnext = &rb;
        return rb;
    }
    std::deque<sds_resbuf> items_;  // stable addresses
};

TEST(AttachArguments, FillTheRecordAsTheArgumentsGo)
{
    struct Expect {
        int32_t pickInsertion, pickSize, pickRotation;
        double size, height, rotation;
    };
    struct Case {
        const char* what;
        Args args;
        int32_t rc;
        Expect expect;
        const char16_t* name;
    } cases[] = {
        {"file only: the engine asks everything", Args().text(u"site.png"), 5100, {1, 1, 1, 1.0, 1.0, 0.0}, nullptr},
        {"file, point, 2.5 and 90: nothing asked",
         Args().text(u"site.png").point(5, 6, 7).real(2.5).real(90), 5100, {0, 0, 0, 2.5, 0.0, kQuarterTurn}, nullptr},
        {"a point settles the rotation too", Args().text(u"site.png").point(5, 6, 7), 5100, {0, 1, 0, 1.0, 1.0, 0.0}, nullptr},
        {"a size of (0, 3) still asks the scale", Args().text(u"site.png").point(0, 3), 5100, {1, 1, 1, 0.0, 3.0, 0.0}, nullptr},
        {"a size of (4, 3)", Args().text(u"site.png").point(4, 3), 5100, {1, 0, 1, 4.0, 3.0, 0.0}, nullptr},
        {"a scale of 0 still asks", Args().text(u"site.png").real(0.0), 5100, {1, 1, 1, 0.0, 0.0, 0.0}, nullptr},
        {"scale then a short rotation and a name",
         Args().text(u"site.png").real(2).shortValue(45).text(u"Plan"), 5100, {1, 0, 0, 2.0, 0.0, kQuarterTurn / 2}, u"Plan"},
        {"the name right after the file", Args().text(u"site.png").text(u"Plan"), 5100, {1, 1, 1, 1.0, 1.0, 0.0}, u"Plan"},
        {"a first argument that is not a file", Args().real(2.5), -5001, {1, 1, 1, 1.0, 1.0, 0.0}, nullptr},
        {"no arguments", Args(), -5001, {1, 1, 1, 1.0, 1.0, 0.0}, nullptr},
    };
    for (const Case& c : cases) {
        RasterNewRequest r;
        std::memset(&r, 0x5A, sizeof r);
        ASSERT_EQ(ParseAttachArguments(r, c.args.head()), c.rc) << c.what;
        EXPECT_EQ(r.pickInsertion, c.expect.pickInsertion) << c.what;
        EXPECT_EQ(r.pickSize, c.expect.pickSize) << c.what;
        EXPECT_EQ(r.pickRotation, c.expect.pickRotation) << c.what;
        EXPECT_DOUBLE_EQ(r.size, c.expect.size) << c.what;
        EXPECT_DOUBLE_EQ(r.height, c.expect.height) << c.what;
        EXPECT_DOUBLE_EQ(r.rotation, c.expect.rotation) << c.what;
        EXPECT_EQ(r.displayFlags, 7) << c.what;
        EXPECT_EQ(r.reserved, 0) << c.what;
        EXPECT_EQ(r.newEntity[0], 0) << c.what;
        EXPECT_EQ(r.imageName ? std::u16string(r.imageName) : std::u16string(), c.name ? c.name : u"") << c.what;
        if (c.rc == 5100) {
            EXPECT_EQ(r.loadPath, c.args.head()->resval.rstring) << c.what;
            EXPECT_EQ(r.storedPath, r.loadPath) << c.what;
        } else {
            EXPECT_EQ(r.loadPath, nullptr) << c.what;
        }
    }
    // The point goes in x, z, y.
    RasterNewRequest r{};
    Args placed = Args().text(u"site.png").point(5, 6, 7);
    ASSERT_EQ(ParseAttachArguments(r, placed.head()), 5100);
    EXPECT_EQ(r.insertionX, 5);
    EXPECT_EQ(r.insertionZ, 7);
    EXPECT_EQ(r.insertionY, 6);
}

TEST(AttachArguments, SupportedExtensionsAndTheDialogHook)
{
    for (const char16_t* known : {u"JpEg", u"png", u"TIFF", u"ECW", u"ntf", u"wmz"})
        EXPECT_TRUE(IsSupportedImageExtension(known)) << win::utf16ToUtf8(known);
    for (const char16_t* other : {u"PCX", u"", u"JPEG ", u"tif.bak", u"PN"})
        EXPECT_FALSE(IsSupportedImageExtension(other)) << win::utf16ToUtf8(other);

    // The dialog asks for its hook; at WM_INITDIALOG the frame around it loses its help button, other
    // messages and other windows are left alone.
    CRasterFileDialog dialog(u"Images|*.png|", 0x881006, nullptr);
    EXPECT_EQ(dialog.m_ofn.Flags, 0x881006u | OFN_ENABLEHOOK);
    EXPECT_EQ(dialog.m_ofn.lpfnHook, &RasterFileDialogHook);
    HWND frame = CreateWindowExW(WS_EX_CONTEXTHELP | WS_EX_TOOLWINDOW, u"STATIC", u"frame", WS_POPUP, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND inner = CreateWindowExW(WS_EX_CONTEXTHELP, u"STATIC", u"inner", WS_CHILD, 0, 0, 50, 50, frame, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(frame && inner);
    RasterFileDialogHook(inner, WM_SIZE, 0, 0);
    EXPECT_TRUE(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_EQ(RasterFileDialogHook(inner, WM_INITDIALOG, 0, 0), 0u);
    EXPECT_FALSE(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_TRUE(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongPtrW(inner, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    // A dialog without a parent window: nothing to change.
    EXPECT_EQ(RasterFileDialogHook(frame, WM_INITDIALOG, 0, 0), 0u);
    DestroyWindow(frame);
}

class AttachFlows : public RasterApplication {
protected:
    void SetUp() override
    {
        RasterApplication::SetUp();
        if (IsSkipped()) return;
        // Not named like the fixture's images, whose definitions the engine would take.
        png_ = (dir_ / "plan.png").string();
        ASSERT_TRUE(testimg::writePng(png_, testimg::pattern(32, 16, 32 * 3), testimg::PngOptions()));
        ASSERT_TRUE(testimg::writeJpeg((dir_ / "photo.JpEg").string(), testimg::pattern(24, 12, 24 * 3), 3, 90));
        ASSERT_TRUE(testimg::writeBytes((dir_ / "broken.png").string(), {'n', 'o', 't', ' ', 'p', 'n', 'g'}));
        // Files the dialog offers for what their names are: the dialog takes only files that exist.
        for (const char* name : {"plan.pcx", "plan", "plan.png   "})
            ASSERT_TRUE(testimg::writeBytes((dir_ / name).string(), {'x'}));
        ui::commonDialogClear();
        win::msgBoxClear();
        setFiledia(1);
    }
    void TearDown() override
    {
        ui::commonDialogClear();
        win::msgBoxClear();
        RasterApplication::TearDown();
    }
    static void setFiledia(int16_t value)
    {
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(sds_setvar(u"FILEDIA", &rb), RTNORM);
    }
    static void answerFile(const std::u16string& path)
    {
        ui::CommonAnswer a;
        a.kind = ui::CommonKind::File;
        a.text = path;
        ui::pushCommonAnswer(a);
    }
    std::u16string file(const char* name) const { return win::utf8ToUtf16((dir_ / name).string()); }
    std::string png_;
};

TEST_F(AttachFlows, TheArgumentsAttachWithoutPromptsOrLeaveThePromptsToTheEngine)
{
    // Scale 2.5 and a quarter turn at (5, 5, 0): nothing is asked.
    const std::u16string site = win::utf8ToUtf16(png_);
    ASSERT_EQ(run(u"(c:-imageattach \"" + site + u"\" (5 5 0) 2.5 90)\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(utf8(ovhost::output()).find("Specify"), std::string::npos) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 1u);
    const auto turned = attached().front();
    EXPECT_EQ(point(turned, 10), (std::vector<double>{5, 5, 0}));
    const std::vector<double> u = point(turned, 11);
    EXPECT_NEAR(u[0], 0, 1e-9);
    EXPECT_GT(u[1], 0);

    // The same file with the scale 1.0 asks the point and the rotation, not the scale ...
    ovhost::clearOutput();
    ASSERT_EQ(run(u"(c:-imageattach \"" + site + u"\" 1.0)\n20,30\n0\n"), 0) << utf8(ovhost::output());
    EXPECT_NE(utf8(ovhost::output()).find("Specify insertion point"), std::string::npos);
    EXPECT_NE(utf8(ovhost::output()).find("Specify rotation"), std::string::npos);
    EXPECT_EQ(utf8(ovhost::output()).find("Specify scale"), std::string::npos);
    ASSERT_EQ(attached().size(), 2u) << utf8(ovhost::output());
    std::vector<int64_t> plain;
    for (const auto& a : attached())
        if (a != turned) plain = a;
    EXPECT_EQ(point(plain, 10), (std::vector<double>{20, 30, 0}));
    EXPECT_NEAR(point(plain, 11)[1], 0, 1e-9);

    // The same placement with the scale 1.0: a pixel 2.5 times smaller than the turned one's.
    ASSERT_EQ(run(u"(c:-imageattach \"" + site + u"\" (5 5 0) 1.0)\n"), 0) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 3u);
    std::vector<double> v;
    for (const auto& a : attached())
        if (a != turned && a != plain) v = point(a, 11);
    EXPECT_NEAR(std::hypot(u[0], u[1]) / std::hypot(v[0], v[1]), 2.5, 1e-9);

    // A size of (0, 3) asks the scale.
    ovhost::clearOutput();
    run(u"(c:-imageattach \"" + site + u"\" (1 1 0) (0 3))\n1\n");
    EXPECT_NE(utf8(ovhost::output()).find("Specify scale"), std::string::npos) << utf8(ovhost::output());
    EXPECT_EQ(attached().size(), 4u);
}

TEST_F(AttachFlows, AFirstArgumentThatIsNoFileOpensTheFileChoice)
{
    // A script runs: the file is asked on the command line although FILEDIA is 1; a name that is not
    // found is asked again; then the engine asks the placement.
    ovhost::clearOutput();
    ASSERT_EQ(run(u"(c:-imageattach 5)\n" + file("nosuch.png") + u"\n" + win::utf8ToUtf16(png_) + u"\n7,8\n1\n0\n"), 0)
        << utf8(ovhost::output());
    const std::string out = utf8(ovhost::output());
    EXPECT_NE(out.find("Image file name"), std::string::npos) << out;
    EXPECT_NE(out.find("The image file was not found."), std::string::npos) << out;
    EXPECT_TRUE(ui::commonDialogLog().empty());
    ASSERT_EQ(attached().size(), 1u);
    EXPECT_EQ(point(attached().front(), 10), (std::vector<double>{7, 8, 0}));
    char16_t path[260] = {};
    ASSERT_EQ(GetImageFilePath(attached().front().data(), path, 260), 5100);
    EXPECT_EQ(utf8(path), png_);

    // "~" at the prompt opens the dialog anyway; cancelling it attaches nothing and fails the call.
    EXPECT_EQ(run(u"(c:-imageattach)\n~\n"), 1);
    ASSERT_EQ(ui::commonDialogLog().size(), 1u);
    EXPECT_EQ(utf8(ui::commonDialogLog()[0].title), "Select Image File");
    EXPECT_EQ(attached().size(), 1u);
}

TEST_F(AttachFlows, TheFileChoiceAsksInTheDialogOrOnTheCommandLine)
{
    // Nothing queued and FILEDIA 1: the dialog, with its title, gives the file.
    answerFile(file("plan.png"));
    std::u16string chosen;
    ASSERT_EQ(ChooseImageFile(chosen, nullptr), 1);
    EXPECT_EQ(utf8(chosen), png_);
    ASSERT_EQ(ui::commonDialogLog().size(), 1u);
    EXPECT_TRUE(ui::commonDialogLog()[0].ok);
    // A cancelled dialog chooses nothing.
    EXPECT_EQ(ChooseImageFile(chosen, nullptr), 0);
    // FILEDIA 0: the command line, also with nothing queued (the prompt is then cancelled).
    setFiledia(0);
    ui::commonDialogClear();
    ovhost::clearOutput();
    EXPECT_EQ(ChooseImageFile(chosen, nullptr), 0);
    EXPECT_NE(utf8(ovhost::output()).find("Image file name"), std::string::npos) << utf8(ovhost::output());
    EXPECT_TRUE(ui::commonDialogLog().empty());
}

TEST_F(AttachFlows, AChosenFileIsCheckedBeforeItIsAttached)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> answers;  // of the file dialog, in turn; none left: cancelled
        int32_t rc;
        std::string chosen;
        std::vector<std::string> boxes;
    } cases[] = {
        {"JPEG in mixed case", {file("photo.JpEg")}, 5100, "photo.JpEg", {}},
        {"trailing blanks are trimmed", {file("plan.png   ")}, 5100, "plan.png", {}},
        {"PCX is refused", {file("plan.pcx")}, -5002, "", {"Vardaplan does not support this file format."}},
        {"no extension", {file("plan")}, -5002, "", {}},
        {"a cancelled choice", {}, -5002, "", {}},
        {"a file without a picture is warned of and chosen again",
         {file("broken.png"), file("plan.png")}, 5100, "plan.png", {"The image file holds no picture (its size is 0)."}},
    };
    for (const Case& c : cases) {
        for (const std::u16string& a : c.answers) answerFile(a);
        win::msgBoxClear();
        std::u16string chosen;
        EXPECT_EQ(ChooseAttachableFile(chosen), c.rc) << c.what;
        if (c.rc == 5100) {
            EXPECT_EQ(utf8(chosen), (dir_ / c.chosen).string()) << c.what;
        }
        std::vector<std::string> boxes;
        for (const win::MsgBoxRecord& box : win::msgBoxLog()) boxes.push_back(utf8(box.text));
        EXPECT_EQ(boxes, c.boxes) << c.what;
        // The unreadable file's warning has the warning icon; the refused format's box has none.
        for (const win::MsgBoxRecord& box : win::msgBoxLog()) {
            EXPECT_EQ(box.type & MB_ICONMASK, c.rc == 5100 ? MB_ICONWARNING : 0u) << c.what;
        }
        ui::commonDialogClear();
    }
}

}  // namespace
