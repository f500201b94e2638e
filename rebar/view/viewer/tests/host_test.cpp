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

// A drawing 10 km from the origin opens fitted: the viewer's first picture, before any zoom, is the one the
// drawing at the origin gives.
TEST(ViewerHost, ADrawingFarFromTheOriginOpensFitted) {
    const fs::path dir = fs::temp_directory_path() / ("orva-viewer-far-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    road::MakeRoadDrawing(dir);
    if (::testing::Test::HasFatalFailure()) return;
    auto picture = [&](const char* name, const std::string& move) {
        std::ofstream(dir / (std::string(name) + ".scr"))
            << "OPEN\nplace-bar.dwg\n" << move << "!dialog\nsettle\nsnapshot " << name << "\ncancel\n!end\nPvReoViewEx\n\nQUIT\n";
        int status = 0;
        const std::string output = road::RunIn(dir, "PATH='" + std::string(PLACE_ROAD) + "/standins':\"$PATH\" " +
                                                        road::Host(dir) + "/ld PvReoViewEx.orx /b " + name + ".scr",
                                               &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".png"))) << output;
        return output;
    };
    picture("viewer-at-origin", "");
    const std::string far = picture("viewer-far", "MOVE\nALL\n\n0,0\n10000,10000\n");
    EXPECT_EQ(far.find("Unknown command"), std::string::npos) << far;
    std::string error;
    EXPECT_TRUE(gl::comparePng((dir / "viewer-far.png").string(), (dir / "viewer-at-origin.png").string(), 3, &error, 0.01))
        << error;
    // The pictures are not both empty: the origin's shows the road as the repository keeps it.
    EXPECT_TRUE(gl::comparePng((dir / "viewer-at-origin.png").string(),
                               (fs::path(VIEWER_GOLDEN) / "viewer-place-bar.png").string(), 3, &error, 0.002))
        << error;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
