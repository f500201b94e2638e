// The viewer command through the host in the test's process, over the real 3D viewer beside the bridge of
// the module folder (viewer_host.h): what the command selects, how it is read, what it sends the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbCmColor.h"
#include "DbSymbolTable.h"
#include "GlRequests.h"
#include "GLException.h"
#include "OvView.h"
#include "ucs_states.h"
#include "viewer_host.h"
#include "win/msgbox.h"

namespace {

using viewer_host::seen;

class ViewerCommandTest : public viewer_host::ViewerHost {
protected:
    OdDbObjectId layer(const char16_t* name, bool frozen, bool locked, bool off) {
        OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(name);
        record->setIsFrozen(frozen);
        record->setIsLocked(locked);
        record->setIsOff(off);
        return table->add(record.get());
    }
    int16_t echo() {
        sds_resbuf rb{};
        EXPECT_EQ(sds_getvar(u"CMDECHO", &rb), RTNORM);
        return rb.resval.rint;
    }
};

TEST_F(ViewerCommandTest, BeforeAnyCommandNothingIsReadOrLoaded) {
    auto next = bridgeFn<uint8_t (*)(int32_t)>("ReadNextObject");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next(0), 0);
    EXPECT_EQ(GetModuleHandleW(u"PvReoViewEx.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFacetObj.orx").c_str()), nullptr);
}

// 20 visible lines and one each on a frozen, a locked and an off layer and one invisible: Enter takes the
// 20, read in two batches of ten and a call that answers the end (any of the other four would need a
// third batch). A density command reads them again from the first object, in as many batches. CMDECHO is 0
// while the viewer is open.
TEST_F(ViewerCommandTest, EnterReadsTheVisibleObjectsInBatches) {
    addLines(20);
    addLines(1, layer(u"FROZEN", true, false, false));
    addLines(1, layer(u"LOCKED", false, true, false));
    addLines(1, layer(u"OFF", false, false, true));
    addLines(1, OdDbObjectId(), true);
    ASSERT_TRUE(run(u"\n", u"settle; menu 40010; rclick 1001; settle; cancel")) << win::utf16ToUtf8(ovhost::lastFailure());
    EXPECT_TRUE(viewerShown()) << log();
    ASSERT_EQ(seen().viewRequests.size(), 2u);
    for (const auto& [what, batches] : seen().viewRequests) {
        EXPECT_EQ(what, 6u) << "clipping and centring at the end, no placeholder";
        EXPECT_EQ(batches, 3) << "10, 10, then the end";
    }
    EXPECT_EQ(seen().echoes, (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(echo(), 1);
    EXPECT_FALSE(viewerLoaded()) << "the reading's end let the viewer go with the command";
    // The list went with the command.
    EXPECT_EQ(bridgeFn<uint8_t (*)(int32_t)>("ReadNextObject")(0), 0);
}

TEST_F(ViewerCommandTest, AWindowSelectionReadsItsObjects) {
    addLines(12);
    ASSERT_TRUE(run(u"W -1,-1 11,4.5\n\n", u"settle; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    EXPECT_EQ(batchesRead(), 2) << "the five lines in one batch, then the end (all twelve would need two)";
    ASSERT_FALSE(seen().viewRequests.empty());
    EXPECT_EQ(seen().viewRequests.back().first, 6u);
}

// An object erased while the viewer is open no longer opens: it is skipped, the others are read (a batch
// takes ten of the list, sent or not: nine, then two, then the end). A reading that failed on it would end
// at the first batch and show the placeholder.
TEST_F(ViewerCommandTest, AnObjectThatNoLongerOpensIsSkipped) {
    addLines(12);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
    const OdDbObjectId erased = space->entityIds()[2];
    space.release();
    seen().beforeReading = [erased] { erased.safeOpenObject(OdDb::kForWrite)->erase(); };
    ASSERT_TRUE(run(u"\n", u"settle; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    EXPECT_FALSE(seen().beforeReading) << "the object was erased before the first batch";
    EXPECT_TRUE(erased.isErased());
    ASSERT_EQ(seen().viewRequests.size(), 1u);
    EXPECT_EQ(seen().viewRequests[0], (std::pair<WPARAM, LPARAM>{6, 3}));
}

TEST_F(ViewerCommandTest, EscapeOpensNoViewerAndEchoComesBack) {
    addLines(3);
    for (int16_t before : {1, 0}) {
        SCOPED_TRACE(before);
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = before;
        ASSERT_EQ(sds_setvar(u"CMDECHO", &rb), RTNORM);
        ui::script::clear();
        ovhost::scriptAppend(u"^C\n", u"test");
        ovhost::runCommand(u"PvReoViewEx");
        EXPECT_FALSE(viewerShown()) << log();
        EXPECT_TRUE(seen().viewRequests.empty());
        EXPECT_EQ(GetModuleHandleW(u"PvReoViewEx.dll"), nullptr);
        EXPECT_EQ(echo(), before);
    }
}

// The viewer starts with the drawing's current view: sent straight back (1011), the drawing gets that
// view again, as a square of the smaller side. The line read goes to the 2D layer, which the viewer does
// not show at first: its empty 3D layer must not put the camera at an infinite distance.
TEST_F(ViewerCommandTest, TheViewerGetsTheCurrentView) {
    addLines(1);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setCenterPoint(OdGePoint2d(4, 5));
    view->setHeight(20);
    view->setWidth(30);
    view->setTarget(OdGePoint3d(1, 2, 3));
    view->setViewDirection(OdGeVector3d(0, 0, 2));
    ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
    ASSERT_TRUE(run(u"\n", u"settle; click 1011; cancel"));
    EXPECT_TRUE(viewerShown()) << log();
    const ovhost::ViewState s = ovhost::currentViewState();
    EXPECT_FALSE(s.perspective);
    EXPECT_TRUE(s.direction.isCodirectionalTo(OdGeVector3d::kZAxis)) << s.direction.x << " " << s.direction.y << " " << s.direction.z;
    EXPECT_NEAR(s.center.x, 4.0, 1e-9);
    EXPECT_NEAR(s.center.y, 5.0, 1e-9);
    // The height across the viewer window's short side, its width by the window's wider aspect.
    EXPECT_NEAR(s.height, 20.0, 1e-9);
    EXPECT_GT(s.width, 21.0);
    // The temporary view is gone again.
    OdDbSymbolTablePtr table = db->getViewTableId().safeOpenObject(OdDb::kForRead);
    EXPECT_TRUE(table->getAt(OdString(u"TZVIEWTMP")).isNull());
}

// The view is read in the world system; the user's UCS comes back whole. A plug-in's working drawing other than
// the document's changes nothing: the view is read where VIEW saved it (none left behind), and the viewer
// starts with it (sent straight back, the drawing gets the same view).
TEST_F(ViewerCommandTest, TheCommandGivesBackTheWholeUcs) {
    addLines(3);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setCenterPoint(OdGePoint2d(2e6, 2e6));
    view->setHeight(20);
    view->setWidth(30);
    view->setViewDirection(OdGeVector3d::kZAxis);
    ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
    OdDbDatabasePtr side = OdDbDatabase::create();
    for (bool sideWorking : {false, true}) {
        for (const ucsstates::Case& c : ucsstates::kCases) {
            SCOPED_TRACE(std::string(c.name) + (sideWorking ? ", another working drawing" : ""));
            ui::script::clear();
            seen() = viewer_host::Seen{};
            const ucsstates::Found found = ucsstates::Enter(c.kind);
            if (sideWorking) oddbHostAppServices()->setWorkingDatabase(side.get());
            const bool ran = run(u"\n", u"settle; click 1011; cancel");
            oddbHostAppServices()->setWorkingDatabase(db);
            ASSERT_TRUE(ran) << win::utf16ToUtf8(ovhost::lastFailure());
            EXPECT_TRUE(viewerShown()) << log();
            ucsstates::ExpectGivenBack(found, c.name);
            const ovhost::ViewState s = ovhost::currentViewState();
            EXPECT_NEAR(s.center.x, 2e6, 1e-6);
            EXPECT_NEAR(s.center.y, 2e6, 1e-6);
            EXPECT_NEAR(s.height, 20.0, 1e-9);
            OdDbSymbolTablePtr table = db->getViewTableId().safeOpenObject(OdDb::kForRead);
            EXPECT_TRUE(table->getAt(OdString(u"TZVIEWTMP")).isNull());
        }
    }
}

TEST_F(ViewerCommandTest, CameraToTheDrawing) {
    auto setCamera = bridgeFn<void (*)(const ViewCameraRecord*)>("SetCameraToAcad");
    ASSERT_NE(setCamera, nullptr);
    struct Case { uint8_t perspective; OdGePoint3d target; OdGePoint2d centre; } cases[] = {
        {0, OdGePoint3d(0, 0, 0), OdGePoint2d(7, 8)},
        {1, OdGePoint3d(1, 2, 3), OdGePoint2d(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.perspective));
        ViewCameraRecord r{};
        r.perspective = c.perspective;
        r.target[0] = 1, r.target[1] = 2, r.target[2] = 3;
        r.centrePoint[0] = 7, r.centrePoint[1] = 8;
        r.viewDirection[0] = 1, r.viewDirection[1] = 1, r.viewDirection[2] = 1;
        r.width = 40, r.height = 25, r.lensLength = 50;
        setCamera(&r);
        const ovhost::ViewState s = ovhost::currentViewState();
        EXPECT_EQ(s.perspective, c.perspective == 1);
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.center, c.centre);
        EXPECT_EQ(s.direction, OdGeVector3d(1, 1, 1));
        EXPECT_EQ(s.width, 40.0);
        EXPECT_EQ(s.height, 25.0);
    }
}

TEST_F(ViewerCommandTest, BackgroundOfTheSpaceShown) {
    auto background = bridgeFn<uint8_t (*)(int32_t*)>("GetAcadBackground");
    ASSERT_NE(background, nullptr);
    auto setColour = [](const char16_t* name, OdUInt8 r, OdUInt8 g, OdUInt8 b) {
        sds_resbuf rb{};
        rb.restype = RTLONG;
        rb.resval.rlong = int32_t(OdCmEntityColor(r, g, b).color());
        ASSERT_EQ(sds_setvar(name, &rb), RTNORM);
    };
    auto setPort = [](int16_t n) {
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = n;
        sds_setvar(u"CVPORT", &rb);
    };
    setColour(u"BKGCOLOR", 255, 0, 0);
    setColour(u"PSPACEPCOLOR", 0, 16, 32);
    struct Case { bool tilemode; int16_t cvport; int32_t colour; } cases[] = {
        {true, 2, 255},
        {true, 1, 255},  // model space whatever CVPORT says
        {false, 2, 255},  // a model-space viewport of a layout
        {false, 1, 16 << 8 | 32 << 16},
    };
    // The document's space counts, whatever drawing a plug-in made the working one.
    OdDbDatabasePtr side = OdDbDatabase::create();
    side->setTILEMODE(true);
    for (bool sideWorking : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.cvport + 10 * c.tilemode + 100 * sideWorking);
            db->setTILEMODE(c.tilemode);
            setPort(c.cvport);
            if (sideWorking) oddbHostAppServices()->setWorkingDatabase(side.get());
            int32_t colour = -1;
            EXPECT_EQ(background(&colour), 1);
            oddbHostAppServices()->setWorkingDatabase(db);
            EXPECT_EQ(colour, c.colour);
        }
    }
}

// A bridge whose folder holds the viewer but not the faceting plug-in: the viewer opens, its reading names
// the missing plug-in once (the scene graph's message, as ReadObjects names it) and reads nothing.
class ViewerWithoutFaceting : public viewer_host::ViewerHost {
protected:
    std::string bridgeFile() const override { return std::string(VIEWEX_MODS) + "/viewer-alone/PvReoViewEx.orx"; }
};

TEST_F(ViewerWithoutFaceting, TheReadingNamesTheMissingPlugIn) {
    ASSERT_NE(GetModuleHandleW(win::utf8ToUtf16(bridgeFile()).c_str()), nullptr) << "the copy is the bridge loaded";
    addLines(3);
    win::msgBoxClear();
    ASSERT_TRUE(run(u"\n", u"settle; cancel")) << win::utf16ToUtf8(ovhost::lastFailure());
    EXPECT_TRUE(viewerShown()) << log();
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << log();
    EXPECT_EQ(boxes[0].text, GLException(1007).text());
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(batchesRead(), 1) << "one call, which answered the end";
    EXPECT_FALSE(viewerLoaded());
    // The reading ended with the command: a later call reads nothing and shows nothing more.
    EXPECT_EQ(bridgeFn<uint8_t (*)(int32_t)>("ReadNextObject")(0), 0);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
}

}  // namespace
