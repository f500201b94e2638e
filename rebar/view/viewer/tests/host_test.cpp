// The viewer end to end in Orva.exe over the main road's drawing (place-bar.dwg, made here as
// scripts/run.sh makes it), through examples/viewer.scr: PvReoViewEx with Enter takes what the model space
// shows; the dialog waits for
// its loader thread, is fitted and pictured (against the repository's picture) and again after the front
// view, the perspective and drawing mode 2, opens its properties (fog on, lens 50) and exports a 320 x 200
// bitmap through its menu, sends its camera to the drawing and closes, which stores the viewer's settings;
// the drawing is saved and painted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbSymbolTable.h"
#include "drawing_read.h"
#include "gl/record.h"
#include "road_drawing.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

TEST(ViewerHost, TheRoadsDrawingIn3DAndItsCameraBackInTheDrawing) {
    const fs::path dir = fs::temp_directory_path() / ("orva-viewer-host-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    road::MakeRoadDrawing(dir);
    if (::testing::Test::HasFatalFailure()) return;

    int status = 0;
    const std::string output = road::RunIn(dir, "PATH='" + std::string(PLACE_ROAD) + "/standins':\"$PATH\" " + road::Host(dir) + "/ld PvReoViewEx.orx /b '" +
                                         ORVA_SOURCE_DIR + "/examples/viewer.scr'",
                                     &status);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
    EXPECT_NE(output.find("ui: dialog PvReoViewEx.tzr 109 ended"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("failed"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(dir / "viewer.dwg")) << output;

    // The drawing saved after "to drawing" reads back strictly, in the viewer's last view: from the front.
    {
        OdDbDatabasePtr saved = road::ReadRoadStrict(dir / "viewer.dwg");
        ASSERT_FALSE(saved.isNull());
        OdDbSymbolTablePtr table = saved->getViewportTableId().safeOpenObject();
        OdDbViewportTableRecordPtr active =
            OdDbViewportTableRecord::cast(table->getAt(OdString(u"*Active"), OdDb::kForRead));
        ASSERT_FALSE(active.isNull());
        EXPECT_NEAR((active->viewDirection().normal() - OdGeVector3d(0, -1, 0)).length(), 0, 1e-9)
            << active->viewDirection().x << " " << active->viewDirection().y << " " << active->viewDirection().z;
    }

    // The preview of the placed bars and their element as the repository keeps it.
    const fs::path run = dir / "viewer-place-bar.png", golden = fs::path(VIEWER_GOLDEN) / "viewer-place-bar.png";
    ASSERT_TRUE(fs::exists(run)) << output;
    if (!fs::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) fs::copy_file(run, golden);
    std::string error;
    EXPECT_TRUE(gl::comparePng(run.string(), golden.string(), 3, &error, 0.002)) << error;
    // Each button changes the picture.
    std::string previous = text(run);
    for (const char* name : {"viewer-front.png", "viewer-perspective.png", "viewer-mode2.png"}) {
        const std::string now = text(dir / name);
        EXPECT_FALSE(now.empty()) << name;
        EXPECT_TRUE(now != previous) << name << " shows what the picture before it showed";
        previous = now;
    }

    // The menu's export: a 24-bit bitmap of 320 by 200 pixels.
    const std::string bmp = text(dir / "viewer-place-bar.bmp");
    ASSERT_EQ(bmp.size(), 54u + 960u * 200u) << output;
    auto number = [&bmp](size_t at, size_t size) {
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i) v |= uint32_t(uint8_t(bmp[at + i])) << (8 * i);
        return v;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(number(18, 4), 320u);
    EXPECT_EQ(number(22, 4), 200u);
    EXPECT_EQ(number(28, 2), 24u);

    // The properties' OK stored their place and the hardware switch; fog changed the picture.
    for (const char* name : {"viewer-properties.png", "viewer-properties-dialog.png", "viewer-light.png",
                             "viewer-export-dialog.png"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(text(dir / "viewer-properties.png") != text(dir / "viewer-mode2.png"));

    // The close stored the dialog's settings: drawing mode 2, perspective is the view's own.
    win::registrySetPath((dir / "registry.db").string());
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx\\SETTINGS", 0, KEY_READ, &key), ERROR_SUCCESS);
    int32_t mode = -1;
    DWORD size = sizeof mode;
    EXPECT_EQ(RegQueryValueExW(key, u"DRVTYPE", nullptr, nullptr, reinterpret_cast<BYTE*>(&mode), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(mode, 2);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx\\PROPERTIESPOS", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"Width", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\OpenGL", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"UseHardware", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The road's drawing moved 10 km from the origin (6 km along x, 8 km along y; the drawing is in millimetres)
// through examples/viewer.scr, beside the drawing at the origin: the viewer opens fitted to what it shows,
// before any zoom (a picture taken there), and every picture of the example is the one the drawing at the
// origin gives. "To drawing" sends back the same view moved with the drawing, with the window's aspect.
// Both saved drawings read back strictly.
TEST(ViewerHost, TheExampleOverADrawingTenKilometresFromTheOriginShowsItAsAtTheOrigin) {
    const fs::path root = fs::temp_directory_path() / ("orva-viewer-far-" + std::to_string(::getpid()));
    const fs::path origin = root / "origin", far = root / "far";
    fs::remove_all(root);
    fs::create_directories(root);
    road::MakeRoadDrawing(origin);
    if (::testing::Test::HasFatalFailure()) return;
    fs::copy(origin, far, fs::copy_options::recursive);
    int status = 0;
    std::ofstream(far / "move.scr") << "OPEN\nplace-bar.dwg\nMOVE\nALL\n\n0,0\n6000000,8000000\nSAVEAS\nmoved.dwg\nQUIT\n";
    std::string output = road::RunIn(far, road::Host(far) + "/b move.scr", &status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    fs::rename(far / "moved.dwg", far / "place-bar.dwg");

    // The example as it stands, with one picture more: the one the viewer opens with.
    std::string example = text(fs::path(ORVA_SOURCE_DIR) / "examples" / "viewer.scr");
    const size_t first = example.find("settle\n");
    ASSERT_NE(first, std::string::npos);
    example.insert(first + 7, "snapshot viewer-opened\n");
    for (const fs::path& dir : {origin, far}) {
        std::ofstream(dir / "viewer.scr") << example;
        output = road::RunIn(dir, "PATH='" + std::string(PLACE_ROAD) + "/standins':\"$PATH\" " + road::Host(dir) +
                                      "/ld PvReoViewEx.orx /b viewer.scr",
                             &status);
        SCOPED_TRACE(dir.string());
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
        ASSERT_TRUE(fs::exists(dir / "viewer.dwg")) << output;
    }
    std::string error;
    EXPECT_TRUE(gl::comparePng((origin / "viewer-place-bar.png").string(),
                               (fs::path(VIEWER_GOLDEN) / "viewer-place-bar.png").string(), 3, &error, 0.002))
        << error;
    for (const char* name : {"viewer-opened.png", "viewer-place-bar.png", "viewer-front.png", "viewer-perspective.png",
                             "viewer-mode2.png", "viewer-properties.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(gl::comparePng((far / name).string(), (origin / name).string(), 3, &error, 0.002)) << error;
    }
    EXPECT_TRUE(gl::comparePng((origin / "viewer-opened.png").string(), (origin / "viewer-place-bar.png").string(), 3,
                               &error, 0.002))
        << "the viewer opens fitted: " << error;

    // The view each run sent back, in the drawing it saved.
    struct View {
        OdGeVector3d direction;
        OdGePoint3d target;
        OdGePoint2d centre;
        double width = 0, height = 0;
    };
    auto viewOf = [](const fs::path& file) {
        View view;
        OdDbDatabasePtr saved = road::ReadRoadStrict(file);
        EXPECT_FALSE(saved.isNull()) << file;
        if (saved.isNull()) return view;
        OdDbSymbolTablePtr table = saved->getViewportTableId().safeOpenObject();
        OdDbViewportTableRecordPtr active =
            OdDbViewportTableRecord::cast(table->getAt(OdString(u"*Active"), OdDb::kForRead));
        EXPECT_FALSE(active.isNull()) << file;
        if (active.isNull()) return view;
        view = {active->viewDirection(), active->target(), active->centerPoint(), active->width(), active->height()};
        return view;
    };
    const View near = viewOf(origin / "viewer.dwg"), moved = viewOf(far / "viewer.dwg");
    EXPECT_NEAR((moved.direction.normal() - near.direction.normal()).length(), 0, 1e-9);
    // Where the view looks in the world: its target and its centre in the view's plane.
    const OdGeVector3d shift = moved.target - near.target;
    EXPECT_NEAR((shift - OdGeVector3d(6000000, 8000000, 0)).length(), 0, 1e-3)
        << shift.x << " " << shift.y << " " << shift.z;
    EXPECT_NEAR((moved.centre - near.centre).length(), 0, 1e-3);
    EXPECT_NEAR(moved.height, near.height, near.height * 1e-9);
    EXPECT_NEAR(moved.width, near.width, near.width * 1e-9);
    // The viewer's picture is wider than high: the view sent back is too, as the picture shows it.
    ASSERT_GT(near.height, 0);
    EXPECT_GT(near.width / near.height, 1.05);
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
