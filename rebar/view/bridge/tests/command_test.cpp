// The viewer command through the host in the test's process: a copy of the bridge in a folder of its own
// with the real faceting plug-in and a viewer double (PvReoViewEx.dll) beside it. The double reads the
// batches while its dialog is open; the test reads what it saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "GlRequests.h"
#include "HostScript.h"
#include "OvHost.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "sds.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

const std::string kFolder = std::string(VIEWEX_MODS) + "/command";

class ViewerCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("orva-viewex-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        ovhost::scriptClear();
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(kFolder + "/PvReoViewEx.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        bridge = GetModuleHandleW(u"PvReoViewEx.orx");
        ASSERT_NE(bridge, nullptr);
        db = oddbHostAppServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        ovhost::stop();
        ovhost::scriptClear();
        std::filesystem::remove_all(dir);
    }
    OdDbObjectId layer(const char16_t* name, bool frozen, bool locked, bool off) {
        OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(name);
        record->setIsFrozen(frozen);
        record->setIsLocked(locked);
        record->setIsOff(off);
        return table->add(record.get());
    }
    void addLines(int n, OdDbObjectId onLayer = OdDbObjectId(), bool invisible = false) {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < n; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setDatabaseDefaults(db);
            line->setStartPoint(OdGePoint3d(0, i, 0));
            line->setEndPoint(OdGePoint3d(10, i, 0));
            if (!onLayer.isNull()) line->setLayer(onLayer);
            if (invisible) line->setVisibility(OdDb::kInvisible);
            space->appendOdDbEntity(line.get());
        }
    }
    int16_t echo() {
        sds_resbuf rb{};
        EXPECT_EQ(sds_getvar(u"CMDECHO", &rb), RTNORM);
        return rb.resval.rint;
    }
    // The double stays loaded over the command (which frees it) when the test holds it too.
    void holdViewer() { ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(kFolder + "/PvReoViewEx.dll").c_str()), nullptr); }
    HMODULE viewer() const { return GetModuleHandleW(u"PvReoViewEx.dll"); }
    int dialogs() const { return viewer() ? GetProcAs<int (*)()>(viewer(), "DoubleDialogs")() : 0; }
    std::vector<int> results() const { return *GetProcAs<const std::vector<int>* (*)()>(viewer(), "DoubleResults")(); }
    const ViewCameraRecord& record() const { return *GetProcAs<const ViewCameraRecord* (*)()>(viewer(), "DoubleRecord")(); }
    template <typename F>
    F bridgeFn(const char* name) const { return GetProcAs<F>(bridge, name); }

    std::filesystem::path dir;
    HMODULE bridge = nullptr;
    OdDbDatabase* db = nullptr;
};

TEST_F(ViewerCommandTest, BeforeAnyCommandNothingIsReadOrLoaded) {
    auto next = bridgeFn<uint8_t (*)(int32_t)>("ReadNextObject");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next(0), 0);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(GetModuleHandleW(win::utf8ToUtf16(kFolder + "/PvReoFacetObj.orx").c_str()), nullptr);
}

// 25 visible lines and one each on a frozen, a locked and an off layer and one invisible: Enter takes the
// 25; the batches are 10, 10, 5, then nothing, and a call after the end starts again with the first ten.
TEST_F(ViewerCommandTest, EnterReadsTheVisibleObjectsInBatches) {
    addLines(25);
    addLines(1, layer(u"FROZEN", true, false, false));
    addLines(1, layer(u"LOCKED", false, true, false));
    addLines(1, layer(u"OFF", false, false, true));
    addLines(1, OdDbObjectId(), true);
    holdViewer();
    const int before = dialogs();
    ovhost::scriptAppend(u"\n", u"test");
    ASSERT_TRUE(ovhost::runCommand(u"PvReoViewEx")) << win::utf16ToUtf8(ovhost::lastFailure());
    ASSERT_EQ(dialogs(), before + 1);
    EXPECT_EQ(results(), (std::vector<int>{1010, 1010, 1005, 0, 1010}));
    EXPECT_EQ(GetProcAs<int (*)()>(viewer(), "DoubleEcho")(), 0);
    EXPECT_EQ(echo(), 1);
    // The list went with the command.
    EXPECT_EQ(bridgeFn<uint8_t (*)(int32_t)>("ReadNextObject")(0), 0);
}

TEST_F(ViewerCommandTest, AWindowSelectionReadsItsObjects) {
    addLines(12);
    holdViewer();
    const int before = dialogs();
    ovhost::scriptAppend(u"W -1,-1 11,4.5\n\n", u"test");
    ASSERT_TRUE(ovhost::runCommand(u"PvReoViewEx"));
    ASSERT_EQ(dialogs(), before + 1);
    EXPECT_EQ(results(), (std::vector<int>{1005, 0, 1005}));
}

// An object erased while the viewer is open no longer opens: it is skipped, the others are read (a batch
// takes ten of the list, sent or not).
OdDbObjectId g_erased;
TEST_F(ViewerCommandTest, AnObjectThatNoLongerOpensIsSkipped) {
    addLines(12);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
    g_erased = space->entityIds()[2];
    space.release();
    holdViewer();
    GetProcAs<void (*)(void (*)())>(viewer(), "DoubleBeforeReading")([] {
        g_erased.safeOpenObject(OdDb::kForWrite)->erase();
    });
    ovhost::scriptAppend(u"\n", u"test");
    ASSERT_TRUE(ovhost::runCommand(u"PvReoViewEx"));
    GetProcAs<void (*)(void (*)())>(viewer(), "DoubleBeforeReading")(nullptr);
    EXPECT_EQ(results(), (std::vector<int>{1009, 1002, 0, 1009}));
}

TEST_F(ViewerCommandTest, EscapeOpensNoViewerAndEchoComesBack) {
    addLines(3);
    holdViewer();
    const int shown = dialogs();
    for (int16_t before : {1, 0}) {
        SCOPED_TRACE(before);
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = before;
        ASSERT_EQ(sds_setvar(u"CMDECHO", &rb), RTNORM);
        ovhost::scriptAppend(u"^C\n", u"test");
        ovhost::runCommand(u"PvReoViewEx");
        EXPECT_EQ(dialogs(), shown);
        EXPECT_EQ(echo(), before);
    }
}

TEST_F(ViewerCommandTest, TheViewerGetsTheCurrentView) {
    addLines(1);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setCenterPoint(OdGePoint2d(4, 5));
    view->setHeight(20);
    view->setWidth(30);
    view->setTarget(OdGePoint3d(1, 2, 3));
    view->setViewDirection(OdGeVector3d(0, 0, 2));
    ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
    holdViewer();
    const int before = dialogs();
    ovhost::scriptAppend(u"\n", u"test");
    ASSERT_TRUE(ovhost::runCommand(u"PvReoViewEx"));
    ASSERT_EQ(dialogs(), before + 1);
    const ViewCameraRecord& r = record();
    EXPECT_EQ(r.viewDirection[2], 2.0);
    EXPECT_EQ(r.target[0], 1.0);
    EXPECT_EQ(r.target[2], 3.0);
    EXPECT_EQ(r.viewCentre[0], 4.0);
    EXPECT_EQ(r.viewCentre[1], 5.0);
    EXPECT_EQ(r.height, 20.0);
    EXPECT_EQ(r.zAxis[2], 1.0);  // the axes of the unit direction
    EXPECT_EQ(r.xAxis[0], 1.0);
    EXPECT_EQ(r.perspective, 0);
    // The temporary view is gone again.
    OdDbSymbolTablePtr table = db->getViewTableId().safeOpenObject(OdDb::kForRead);
    EXPECT_TRUE(table->getAt(OdString(u"TZVIEWTMP")).isNull());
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cvport + 10 * c.tilemode);
        db->setTILEMODE(c.tilemode);
        setPort(c.cvport);
        int32_t colour = -1;
        EXPECT_EQ(background(&colour), 1);
        EXPECT_EQ(colour, c.colour);
    }
}

}  // namespace
