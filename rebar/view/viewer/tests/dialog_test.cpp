// The viewer dialog from bin's PvReoViewEx.dll, opened by the viewer command over the lines of the drawing
// (viewer_host.h): the loader thread's batches and repaints, the placeholder of an empty reading, the close
// in two passes while the thread reads, the settings the close stores, the camera sent back to the drawing,
// the wheel over any control and the density command during a reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DbSymbolTable.h"
#include "OvView.h"
#include "viewer_host.h"

namespace {

using viewer_host::seen;

const char16_t* kSettings = u"Software\\Yldon\\PvReoViewEx\\SETTINGS";

class ViewerDialog : public viewer_host::ViewerHost {
protected:
    void putNumber(const char16_t* name, int32_t v) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(key);
    }
    // -1 when missing.
    int64_t number(const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
        int32_t v = 0;
        DWORD size = sizeof v, type = 0;
        const bool found = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found ? v : -1;
    }
    // The drawing's current view, which the command hands to the viewer.
    void setView(bool perspective, double height, double width, const OdGePoint3d& target,
                 const OdGeVector3d& direction, const OdGePoint2d& centre = OdGePoint2d()) {
        OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
        view->setCenterPoint(centre);
        view->setPerspectiveEnabled(perspective);
        view->setLensLength(50);
        view->setHeight(height);
        view->setWidth(width);
        view->setTarget(target);
        view->setViewDirection(direction);
        ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
    }
};

TEST_F(ViewerDialog, ReadsEveryBatchAndRepaintsAfterEveryFiftiethAndTheLast) {
    addLines(1200);
    ASSERT_TRUE(run(u"\n", u"settle; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    ASSERT_EQ(seen().viewRequests.size(), 3u);
    const LPARAM batches[] = {50, 100, 121};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen().viewRequests[i].second, batches[i]) << "120 batches of ten and the call that ends";
        EXPECT_EQ(seen().viewRequests[i].first, i < 2 ? 2u : 6u) << "clipping and centring, the end told, no placeholder";
    }
    EXPECT_FALSE(viewerLoaded()) << "the finished reading let the viewer go";
    EXPECT_EQ(number(u"DENSITY"), 4) << "the close stores the settings";
    EXPECT_EQ(number(u"DRVTYPE"), 3);
}

TEST_F(ViewerDialog, NothingToReadShowsThePlaceholderFitted) {
    ASSERT_TRUE(run(u"\n", u"settle; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    ASSERT_EQ(seen().viewRequests.size(), 1u);
    EXPECT_EQ(seen().viewRequests[0].first, 7u) << "placeholder fitted, then clipped and centred, at the end";
    EXPECT_EQ(seen().viewRequests[0].second, 1) << "the first call already answered the end";
}

// 20,000 lines: the close comes long before the end. The stopped reading is ended by the viewer, so the
// bridge lets the viewer go with the command (it holds the viewer while a reading runs).
TEST_F(ViewerDialog, CloseDuringTheReadingStopsTheThreadFirst) {
    addLines(20000);
    ASSERT_TRUE(run(u"\n", u"snapshot viewer_reading; cancel; settle"));
    EXPECT_TRUE(viewerShown()) << log();
    EXPECT_LT(batchesRead(), 2001) << "the reading did not come to its end";
    EXPECT_FALSE(viewerLoaded()) << "the stopped reading was ended";
    EXPECT_EQ(number(u"DENSITY"), 4) << "the second pass stores the settings";
}

TEST_F(ViewerDialog, StoredSettingsComeBackAsTheDialogKeepsThem) {
    struct Case {
        const char* what;
        int32_t readFromAcad, backColor, degradation;
        int64_t storedBackColor, storedDegradation;
    } cases[] = {
        {"own background kept", 0, 0x123456, 0, 0x123456, 0},
        {"drawing's background not stored", 1, 0x123456, 5, 0x123456, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putNumber(u"READFROMACAD", c.readFromAcad);
        putNumber(u"BACKCOLOR", c.backColor);
        putNumber(u"DEGRADATION", c.degradation);
        ASSERT_TRUE(run(u"\n", u"settle; cancel"));
        EXPECT_EQ(number(u"BACKCOLOR"), c.storedBackColor);
        EXPECT_EQ(number(u"DEGRADATION"), c.storedDegradation);
        EXPECT_EQ(number(u"READFROMACAD"), c.readFromAcad);
        ui::script::clear();
    }
}

// The host keeps no perspective or lens in a saved view, so the viewer starts parallel, its camera on the
// view's centre (3, 4, 0); its 3D layer is empty (lines go to the 2D layer), so clipping takes the view's
// box (20) and puts the eye 40 away. Switched to perspective, that camera goes back to the drawing: the
// target, the eye 40 along the direction, the view as the window shows it (20 across its short side, its
// wider aspect along the other), not a square.
TEST_F(ViewerDialog, ThePerspectiveCameraGoesBackToTheDrawing) {
    addLines(20);
    setView(false, 20, 30, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGePoint2d(3, 4));
    ASSERT_TRUE(run(u"\n", u"settle; check 1024 1; settle; click 1011; cancel"));
    const ovhost::ViewState back = ovhost::currentViewState();
    EXPECT_TRUE(back.perspective);
    EXPECT_EQ(back.target, OdGePoint3d(3, 4, 0));
    EXPECT_NEAR(back.direction.length(), 40.0, 1e-9);
    EXPECT_DOUBLE_EQ(back.height, 20.0);
    EXPECT_GT(back.width, back.height + 1.0) << "the window's aspect, not a square";
    EXPECT_TRUE(back.direction.isCodirectionalTo(OdGeVector3d::kZAxis));
}

TEST_F(ViewerDialog, TheWheelOverAnyControlZoomsTheView) {
    addLines(20);
    setView(false, 20, 20, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));
    ASSERT_TRUE(run(u"\n", u"settle; wheel 1002 120; click 1011; cancel"));
    // A notch forward: the parallel view shrinks by 60 / screen height.
    const double expected = 20.0 * (1.0 - 60.0 / GetSystemMetrics(SM_CYSCREEN));
    const ovhost::ViewState back = ovhost::currentViewState();
    EXPECT_NEAR(back.height, expected, 1e-9);
    EXPECT_GT(back.width, back.height + 1.0);
}

// Fine density (40010) while 20,000 lines are read: the running thread is stopped and waited for, the
// dialog stays open, and the new thread reads everything again from the first object (a reading that went
// on where the stopped one ended would need fewer batches).
TEST_F(ViewerDialog, ADensityCommandDuringTheReadingStopsItAndReadsAgain) {
    addLines(20000);
    ASSERT_TRUE(run(u"\n", u"snapshot viewer_reading; menu 40010; rclick 1001; settle; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    ASSERT_FALSE(seen().viewRequests.empty());
    EXPECT_EQ(batchesRead(), 2001) << "the second reading from the first object to the end";
    EXPECT_EQ(std::count_if(seen().viewRequests.begin(), seen().viewRequests.end(),
                            [](const auto& r) { return r.second == 2001; }),
              1)
        << "the first reading was stopped before its end";
    EXPECT_FALSE(viewerLoaded());
    EXPECT_EQ(number(u"DENSITY"), 8);
}

}  // namespace
