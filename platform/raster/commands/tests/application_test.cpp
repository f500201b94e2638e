// MirenRasterSDS.dll as the host runs it: loaded with /ld, driven through its LISP functions over a
// drawing made by ezdxf (three images of 40 x 20 pixels, one unit each, at (0, 0), (100, 0) and (0, 100)).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CResBuf.h"
#include "HostScript.h"
#include "OvEd.h"
#include "RasterApplicationFixture.h"
#include "ImageClip.h"
#include "ImageObjects.h"
#include "OvHost.h"
#include "OvRxModule.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "sds_app.h"
#include "win/registry.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using Vertices = std::vector<std::vector<double>>;
const Vertices kWhole = {{-0.5, -0.5}, {39.5, 19.5}};

TEST_F(RasterApplication, TheHostLoadsItAndItsRepliesFollowTheHandlersResults)
{
    ASSERT_EQ(ovhost::sdsApplications().size(), 1u);
    int32_t funcode = -1;
    EXPECT_TRUE(ovhost::lispFunctionDefined(u"C:IMAGECLIP", &funcode));
    EXPECT_EQ(funcode, 4);
    struct Case {
        const char* what;
        std::u16string script;
        int failures;
        const char* printed;
    } cases[] = {
        {"function code 7: no handler runs", u"(c:nosuchrow)\n", 1, "Received nonexistent function code."},
        {"a cancelled selection (-5002)", u"(c:imageclip)\n\x1b\n", 1, nullptr},
        {"the image manager, cancelled by its user", u"(c:image)\n", 0, nullptr},
        {"the transparency switch with Enter", u"(c:transparency " + handles_[0] + u")\n\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        ovhost::clearOutput();
        EXPECT_EQ(run(c.script), c.failures) << c.what << "\n" << utf8(ovhost::output());
        if (c.printed) {
            EXPECT_NE(utf8(ovhost::output()).find(c.printed), std::string::npos) << c.what;
        }
    }
}

TEST_F(RasterApplication, DispatchAndRepliesOutsideTheTable)
{
    // The test links the commands' code too: the table's edges without a host call.
    for (int32_t code : {7, -1, 100}) {
        ovhost::clearOutput();
        EXPECT_EQ(DispatchLispCall(code, nullptr), -5001) << code;
        EXPECT_NE(utf8(ovhost::output()).find("Received nonexistent function code."), std::string::npos) << code;
    }
    struct Reply {
        int32_t result, reply;
    } replies[] = {{5100, 1}, {5000, 3}, {-5002, 3}, {-5001, 3}, {-5005, 3}};
    for (const Reply& r : replies) EXPECT_EQ(ReplyFor(r.result), r.reply) << r.result;
    EXPECT_EQ(RunRasterOperation(4711, nullptr), 5100);
    EXPECT_EQ(RunRasterOperation(1003, nullptr), -5001);
    EXPECT_EQ(LispFunctionName(6), std::u16string(u"c:transparency"));
}

TEST_F(RasterApplication, TheImageManagerNeedsADrawingWindow)
{
    // With a drawing open the check passes: the manager opens (and, with no user actions, is cancelled).
    EXPECT_EQ(run(u"(c:image)\n"), 0);
    EXPECT_EQ(utf8(ovhost::output()).find("needs a drawing window"), std::string::npos) << utf8(ovhost::output());
    // With the drawings closed there is no drawing window (WNDLMDI 0) and no view.
    ASSERT_EQ(run(u"CLOSE\nCLOSE\n"), 0) << utf8(ovhost::output());
    sds_resbuf windows{};
    ASSERT_EQ(sds_getvar(u"WNDLMDI", &windows), RTNORM);
    EXPECT_EQ(windows.resval.rint, 0);
    EXPECT_EQ(sds_getviewhwnd(), nullptr);
    ovhost::clearOutput();
    EXPECT_EQ(run(u"(c:image)\n"), 1);
    EXPECT_NE(utf8(ovhost::output()).find("needs a drawing window"), std::string::npos) << utf8(ovhost::output());
}

TEST_F(RasterApplication, ImageclipSwitchesDeletesAndReplacesTheBoundary)
{
    // A whole-image boundary goes straight to the kind prompt on New: two corners make the rectangle,
    // the heights of the corners exchanged.
    ASSERT_EQ(vertices(0), kWhole);
    ovhost::clearOutput();
    ASSERT_EQ(run(clip(0) + u"New\nRectangular\n10,5\n30,15\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(utf8(ovhost::output()).find("Delete old boundary"), std::string::npos);
    const Vertices rectangle = {{9.5, 4.5}, {29.5, 14.5}};
    EXPECT_EQ(vertices(0), rectangle);
    EXPECT_EQ(kind(0), 1);
    EXPECT_EQ(clipState(0), 1);
    EXPECT_TRUE(flags(0) & 4);

    // Off keeps the vertices and the state, only bit 4 goes; On brings the same boundary back.
    ASSERT_EQ(run(clip(0) + u"Off\n"), 0) << utf8(ovhost::output());
    EXPECT_FALSE(flags(0) & 4);
    EXPECT_EQ(vertices(0), rectangle);
    EXPECT_EQ(clipState(0), 1);
    ASSERT_EQ(run(clip(0) + u"On\n"), 0) << utf8(ovhost::output());
    EXPECT_TRUE(flags(0) & 4);
    EXPECT_EQ(vertices(0), rectangle);

    // Enter at the option prompt and at the delete question is New and yes; corners picked top right
    // to bottom left describe the same rectangle, their vertices the other way round.
    ovhost::clearOutput();
    ASSERT_EQ(run(clip(0) + u"\n\n\n30,15\n10,5\n"), 0) << utf8(ovhost::output());
    EXPECT_NE(utf8(ovhost::output()).find("Delete old boundary"), std::string::npos);
    EXPECT_EQ(vertices(0), (Vertices{{29.5, 14.5}, {9.5, 4.5}}));

    // No at the delete question changes nothing.
    ASSERT_EQ(run(clip(0) + u"New\nNo\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(vertices(0), (Vertices{{29.5, 14.5}, {9.5, 4.5}}));

    // A polygon of five vertices, then Delete: exactly two vertex items, the whole image.
    ASSERT_EQ(run(clip(0) + u"New\nYes\nPolygonal\n5,5\n20,2\n35,5\n35,15\n\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(kind(0), 2);
    EXPECT_EQ(vertices(0).size(), 5u);
    EXPECT_EQ(items(0, 91), (Vertices{{5}}));
    ASSERT_EQ(run(clip(0) + u"Delete\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(vertices(0), kWhole);
    EXPECT_EQ(kind(0), 1);
    EXPECT_EQ(clipState(0), 1);

    // Delete while the boundary is not in use: 280 written 0, the reset makes it 1, bit 4 stays clear.
    ASSERT_EQ(run(clip(0) + u"Off\n"), 0);
    ASSERT_EQ(run(clip(0) + u"Delete\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(clipState(0), 1);
    EXPECT_FALSE(flags(0) & 4);
    EXPECT_EQ(vertices(0), kWhole);

    // Cancel at the option prompt ends without changes and answers the host with an error.
    EXPECT_EQ(run(clip(0) + u"\x1b\n"), 1);
    EXPECT_EQ(vertices(0), kWhole);
}

// The corners are picked in the current user system; the boundary is the same part of the image
// whichever system they were picked in.
TEST_F(RasterApplication, ImageclipCornersPickedInATurnedUserSystem)
{
    struct Case {
        const char* what;
        OdGeMatrix3d ucs;
    } cases[] = {
        {"moved", OdGeMatrix3d::translation(OdGeVector3d(100, 50, 0))},
        {"turned a quarter", OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kZAxis)},
        {"turned and moved", OdGeMatrix3d::translation(OdGeVector3d(-7, 3, 0)) *
                                 OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis)},
    };
    const Vertices rectangle = {{9.5, 4.5}, {29.5, 14.5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ovedSetCurrentUCS(c.ucs)) << c.what;
        const OdGeMatrix3d toUser = c.ucs.inverse();
        std::u16string picks;
        for (const OdGePoint3d& world : {OdGePoint3d(10, 5, 0), OdGePoint3d(30, 15, 0)}) {
            const OdGePoint3d p = toUser * world;
            picks += win::utf8ToUtf16(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "\n");
        }
        ASSERT_EQ(run(clip(0) + u"New\nRectangular\n" + picks), 0) << utf8(ovhost::output());
        const Vertices got = vertices(0);
        ASSERT_EQ(got.size(), 2u) << c.what;
        for (size_t i = 0; i < 2; ++i)
            for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(got[i][k], rectangle[i][k], 1e-6) << c.what;
        ASSERT_EQ(run(clip(0) + u"Delete\n"), 0);
    }
    ovedSetCurrentUCS(OdGeMatrix3d());
}

TEST_F(RasterApplication, ImageclipOfSeveralSelectedImagesClipsTheFirst)
{
    ASSERT_EQ(run(u"(c:imageclip)\n" + handles_[0] + u" " + handles_[1] + u" " + handles_[2] +
                  u"\n\nNew\nRectangular\n10,5\n30,15\n"),
              0)
        << utf8(ovhost::output());
    EXPECT_EQ(vertices(0), (Vertices{{9.5, 4.5}, {29.5, 14.5}}));
    EXPECT_EQ(vertices(1), kWhole);
    EXPECT_EQ(vertices(2), kWhole);
    // The other two are unhighlighted; the first is highlighted for the input and unhighlighted at the end.
    std::vector<std::pair<std::u16string, int32_t>> redraws;
    for (const ovhost::EntityRedraw& r : ovhost::entityRedraws()) redraws.push_back({u"#" + r.handle, r.mode});
    const auto has = [&](const std::u16string& handle, int32_t mode) {
        return std::find(redraws.begin(), redraws.end(), std::make_pair(handle, mode)) != redraws.end();
    };
    EXPECT_TRUE(has(handles_[1], 4));
    EXPECT_TRUE(has(handles_[2], 4));
    EXPECT_TRUE(has(handles_[0], 3));
    ASSERT_FALSE(redraws.empty());
    EXPECT_EQ(redraws.back(), std::make_pair(handles_[0], 4));
    EXPECT_FALSE(has(handles_[1], 3));
}

TEST_F(RasterApplication, PolygonInputTakesUndoEnterAndManyPoints)
{
    // Enter after two points asks again; Undo after the first point asks the first point again.
    ovhost::clearOutput();
    ASSERT_EQ(run(clip(0) + u"New\nPolygonal\n5,5\nUndo\n6,6\n20,2\n\n35,15\nClose\n"), 0) << utf8(ovhost::output());
    const std::string out = utf8(ovhost::output());
    EXPECT_NE(out.find("Point or option keyword required."), std::string::npos) << out;
    // The first point is asked twice: at the start and after Undo.
    size_t firstPrompts = 0;
    for (size_t at = out.find("Specify first point"); at != std::string::npos; at = out.find("Specify first point", at + 1))
        ++firstPrompts;
    EXPECT_EQ(firstPrompts, 2u);
    // Three points and the first again; y counted from the top.
    EXPECT_EQ(vertices(0), (Vertices{{5.5, 13.5}, {19.5, 17.5}, {34.5, 4.5}, {5.5, 13.5}}));

    // 150 points: the room of the vertex list doubles once on the way.
    std::u16string points;
    for (int i = 0; i < 150; ++i) points += win::utf8ToUtf16(std::to_string(i % 40) + "," + std::to_string(i % 20)) + u"\n";
    ASSERT_EQ(run(clip(0) + u"New\nYes\nPolygonal\n" + points + u"\n"), 0) << utf8(ovhost::output()).substr(0, 2000);
    EXPECT_EQ(vertices(0).size(), 151u);
    EXPECT_EQ(items(0, 91), (Vertices{{151}}));
    EXPECT_EQ(vertices(0).front(), vertices(0).back());
    EXPECT_GT(ovhost::temporaryVectors(), 0);
}

TEST_F(RasterApplication, TheBoundaryInputRestoresTheVariablesAlsoWhenCancelled)
{
    auto setShort = [](const char16_t* name, int16_t value) {
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        return sds_setvar(name, &rb);
    };
    auto getShort = [](const char16_t* name) {
        sds_resbuf rb{};
        sds_getvar(name, &rb);
        return int(rb.resval.rint);
    };
    ASSERT_EQ(setShort(u"CMDECHO", 1), RTNORM);
    ASSERT_EQ(setShort(u"OSMODE", 35), RTNORM);
    ASSERT_EQ(setShort(u"UCSICON", 3), RTNORM);
    struct Case {
        const char* what;
        std::u16string answers;
    } cases[] = {
        {"cancel at the opposite corner", u"New\nRectangular\n10,5\n\x1b\n"},
        {"cancel at the first polygon point", u"New\nPolygonal\n\x1b\n"},
        {"a finished rectangle", u"New\nYes\nRectangular\n10,5\n30,15\n"},
    };
    for (const Case& c : cases) {
        run(clip(0) + c.answers);
        EXPECT_EQ(getShort(u"CMDECHO"), 1) << c.what;
        EXPECT_EQ(getShort(u"OSMODE"), 35) << c.what;
        EXPECT_EQ(getShort(u"UCSICON"), 3) << c.what;
    }
    // The cancelled inputs left the whole image the reset made; the last one its rectangle.
    EXPECT_EQ(vertices(0), (Vertices{{9.5, 4.5}, {29.5, 14.5}}));
}

TEST_F(RasterApplication, TransparencyFollowsTheAnswerAndKeepsTheOtherFlags)
{
    const int others = flags(0) & ~8;
    struct Case {
        std::u16string answer;
        bool on;
    } cases[] = {{u"", true}, {u"0", false}, {u"1", true}, {u"1On", true}, {u"0Off", false}, {u"0Off", false}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(u"(c:transparency " + handles_[0] + u")\n" + c.answer + u"\n"), 0) << utf8(ovhost::output());
        EXPECT_EQ((flags(0) & 8) != 0, c.on) << utf8(c.answer);
        EXPECT_EQ(flags(0) & ~8, others) << utf8(c.answer);
    }
    // A selection: every image of it, in order.
    ASSERT_EQ(run(u"(c:transparency)\n" + handles_[1] + u" " + handles_[2] + u"\n\n1\n"), 0) << utf8(ovhost::output());
    EXPECT_TRUE(flags(1) & 8);
    EXPECT_TRUE(flags(2) & 8);
    EXPECT_FALSE(flags(0) & 8);
    // Cancel at the prompt changes nothing and fails the call.
    EXPECT_EQ(run(u"(c:transparency " + handles_[0] + u")\n\x1b\n"), 1);
    EXPECT_FALSE(flags(0) & 8);
}

TEST_F(RasterApplication, AfterTheQuitRequestCallsStillWork)
{
    ASSERT_EQ(ovhost::sdsRequest(ovhost::sdsApplications().at(0), SDS_RQQUIT), 1);
    ASSERT_EQ(run(clip(2) + u"New\nRectangular\n10,105\n30,115\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(vertices(2), (Vertices{{9.5, 4.5}, {29.5, 14.5}}));
    ASSERT_EQ(run(clip(2) + u"Off\n"), 0) << utf8(ovhost::output());
    EXPECT_FALSE(flags(2) & 4);
}

// The module copied into a folder of its own: no engine beside it.
class RasterApplicationWithoutEngine : public RasterApplication {
protected:
    std::string modulePath() override
    {
        const fs::path alone = fs::temp_directory_path() / ("raster-alone-" + std::to_string(::getpid()));
        fs::create_directories(alone);
        fs::copy_file(ORVA_BIN_DIR "/MirenRasterSDS.dll", alone / "MirenRasterSDS.dll",
                      fs::copy_options::overwrite_existing);
        alone_ = alone;
        return (alone / "MirenRasterSDS.dll").string();
    }
    void TearDown() override
    {
        RasterApplication::TearDown();
        if (!alone_.empty()) fs::remove_all(alone_);
    }
    fs::path alone_;
};

TEST_F(RasterApplicationWithoutEngine, EngineOperationsFailWhileTheInformationDialogStillShows)
{
    ForgetRasterEngine();
    // An engine an earlier host's module bound stays loaded in this process after that module went (the
    // module never frees it, so each earlier test's module holds a reference): let it go, so that this
    // module's missing engine is what the dialog sees.
    for (int i = 0; i < 10000; ++i)
        if (HMODULE leftOver = GetModuleHandleW(u"MirenRaster.dll")) FreeLibrary(leftOver);
        else break;
    ASSERT_EQ(GetModuleHandleW(u"MirenRaster.dll"), nullptr);
    for (int32_t code : {1004, 1008, 1010}) EXPECT_EQ(RunRasterOperation(code, nullptr), -5001) << code;
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"ok"));
    ASSERT_EQ(run(u"(c:imageabout)\n"), 0) << utf8(ovhost::output());
    std::string dialog;
    for (const std::string& line : ui::transcript::lines()) dialog += line + "\n";
    EXPECT_NE(dialog.find("dialog MirenRasterRes.dll 110"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("ended: IDOK"), std::string::npos) << dialog;
    // Without an engine its block shows the command module's values again.
    const size_t first = dialog.find("Description: Miren raster image commands");
    ASSERT_NE(first, std::string::npos) << dialog;
    EXPECT_NE(dialog.find("Description: Miren raster image commands", first + 1), std::string::npos) << dialog;
    EXPECT_EQ(dialog.find("Miren raster image engine"), std::string::npos) << dialog;
    // IMAGECLIP needs no engine.
    ASSERT_EQ(run(clip(0) + u"On\n"), 0) << utf8(ovhost::output());
    EXPECT_TRUE(flags(0) & 4);
    // -IMAGE skips its listing and IMAGE shows no manager: neither prints anything of its own.
    ovhost::clearOutput();
    ui::transcript::clear();
    EXPECT_EQ(run(u"-IMAGE\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(run(u"IMAGE\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(utf8(ovhost::output()).find("image option"), std::string::npos) << utf8(ovhost::output());
    for (const std::string& line : ui::transcript::lines()) EXPECT_EQ(line.find("129"), std::string::npos) << line;
}

TEST(ImageClipGeometry, PixelPositionsAndClipVertices)
{
    ImageFrame flat;
    flat.u[0] = 1, flat.v[1] = 1, flat.width = 40, flat.height = 20;
    ImageFrame vertical;  // in the x-z plane: no y components
    vertical.u[0] = 2, vertical.v[2] = 2, vertical.width = 40, vertical.height = 20;
    ImageFrame sideways;  // in the y-z plane: no x components
    sideways.u[1] = -2, sideways.v[2] = 2, sideways.width = 40, sideways.height = 20;
    ImageFrame edgeOn;  // no extent in any plane of two axes
    edgeOn.u[1] = 1, edgeOn.v[1] = 1, edgeOn.width = 40, edgeOn.height = 20;
    const double origin[3] = {10, 10, 10};
    struct Case {
        const char* what;
        const ImageFrame& frame;
        double point[3];
        double u, v;
    } cases[] = {
        {"inside", flat, {20, 15, 10}, 10, 5},
        {"left of and below the image: clamped", flat, {0, 0, 10}, 0, 0},
        {"beyond the far corner: clamped", flat, {100, 100, 10}, 40, 20},
        {"a vertical image through x and z", vertical, {30, 99, 30}, 10, 10},
        {"a vertical image through y and z", sideways, {99, -10, 30}, 10, 10},
        {"an image seen edge on", edgeOn, {30, 30, 30}, 0, 0},
    };
    for (const Case& c : cases) {
        double u = -1, v = -1;
        PixelPosition(c.frame, c.point, origin, u, v);
        EXPECT_DOUBLE_EQ(u, c.u) << c.what;
        EXPECT_DOUBLE_EQ(v, c.v) << c.what;
    }
    const ClipVertex top = ClipVertexOf(flat, 10, 5);
    EXPECT_DOUBLE_EQ(top.x, 9.5);
    EXPECT_DOUBLE_EQ(top.y, 14.5);
}

}  // namespace
