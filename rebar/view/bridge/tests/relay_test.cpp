// ReadObjects and ReadViewDir of the bridge from the module folder, relaying through the real faceting
// plug-in to a recording factory loaded by full path first (so the bridge's load by name finds it). Each
// test gives back what it loaded, so that the next one's loads by name find its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GLException.h"
#include "Ge/GeVector3d.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "relay_probe.h"
#include "win/msgbox.h"

namespace {

using namespace relay;
using Lines = std::vector<std::string>;
using ReadViewDirFn = void (*)(const double*, const double*, double*, double*, double*);

// A test calls loadRecorder before loadBridge when it wants to see the requests, then adds probes
// and calls run. Tests that expect no dialog library to be loaded leave the recorder out.
class RelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::msgBoxClear();
        db = OdDbDatabase::create();
    }
    void TearDown() override
    {
        // A test that frees the bridge itself must set the handle to null, otherwise it would be
        // released a second time here. The recorder goes after the bridge that calls into it.
        if (bridge) FreeLibrary(bridge);
        if (recorder) FreeLibrary(recorder);
        // The kit's linker keeps the faceting plug-in the bridge loaded.
        if (OdRxDynamicLinker* linker = odrxDynamicLinker()) linker->unloadModule(OdString(u"PvReoFacetObj.orx"));
    }
    void loadRecorder()
    {
        recorder = loadBy(std::string(VIEWEX_MODS) + "/PvReoInsert.dll");
        ASSERT_NE(recorder, nullptr) << win::moduleLoadError();
        // The function lives in the recorder library, so it can be called only until TearDown
        // frees that library.
        requests = GetProcAs<const Lines* (*)()>(recorder, "RecordedRequests");
    }
    // The default is the bridge of the module folder; another path lets a test load a copy with
    // different neighbours.
    void loadBridge(const std::string& path = std::string(ORVA_BIN_DIR) + "/PvReoViewEx.orx")
    {
        bridge = loadBy(path);
        ASSERT_NE(bridge, nullptr) << win::moduleLoadError();
        read = GetProcAs<ReadObjectsFn>(bridge, "ReadObjects");
        ASSERT_NE(read, nullptr);
    }
    OdDbObjectId add(std::function<void(OdGiWorldDraw*)> draw, OdUInt16 colour = 1)
    {
        return addProbe(db, std::move(draw), colour);
    }
    // Sends one segment per colour, so {5, 7} makes two requests from a single object and shows
    // whether a colour holds for the object or for the primitive.
    static void colours(OdGiWorldDraw* wd, std::initializer_list<OdUInt16> list)
    {
        for (OdUInt16 c : list) {
            wd->subEntityTraits().setColor(c);
            wd->geometry().polyline(2, kSegment);
        }
    }
    // Null lists are passed on as they are and stand for no labels, codes or extras. Type 1 is the
    // one whose library the recorder replaces, so its requests can be read back.
    void run(const OdDbObjectIdArray& ids, const OdArray<const char16_t*>* labels, const OdArray<int32_t>* codes,
             const OdArray<int32_t>* extras, int32_t type = 1)
    {
        read(&ids, labels, codes, extras, x, y, z, type);
    }

    OdDbDatabasePtr db;
    HMODULE recorder = nullptr, bridge = nullptr;
    const Lines* (*requests)() = nullptr;
    ReadObjectsFn read = nullptr;
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
};

TEST_F(RelayTest, CodesColourWholeObjectsAndTheAxesComeFirst)
{
    loadRecorder();
    loadBridge();
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) { colours(wd, {5, 7}); }));
    ids.append(add([](OdGiWorldDraw* wd) { colours(wd, {5, 7}); }));
    OdArray<int32_t> codes;
    codes.append(3);
    codes.append(0);
    // Code 3 replaces both colours of the first object. Code 0 of the second is no override, yet
    // both of its lines carry 5, the first colour it set, and 7 never appears.
    run(ids, nullptr, &codes, nullptr);
    EXPECT_EQ(*requests(), (Lines{"-2 (1,0,0) (0,1,0) (0,0,1)", "1 (0,0,0) (1,0,0) 3", "1 (0,0,0) (1,0,0) 3",
                                  "1 (0,0,0) (1,0,0) 5", "1 (0,0,0) (1,0,0) 5"}));
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(RelayTest, EveryKindPassesOnWithoutItsGroup)
{
    loadRecorder();
    loadBridge();
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) {
        // The same four corners serve each call: the first three make the triangle, all four the
        // quadrilateral, the 2 by 2 mesh and the shell.
        const OdGePoint3d p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        const OdGeVector3d n[4] = {OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis};
        OdGiVertexData normals;
        normals.setNormals(n);
        wd->geometry().polygon(3, p);
        wd->geometry().polygon(4, p);
        wd->geometry().mesh(2, 2, p, nullptr, nullptr, &normals);
        // Each face is its corner count followed by that many indices, so two triangles take 2 *
        // (1 + 3) = 8 entries. The shell's line "4 8 4 6" is kind 4, 8 entries, 4 vertices and
        // colour 6.
        const OdInt32 faces[] = {3, 0, 1, 2, 3, 1, 3, 2};
        wd->geometry().shell(4, p, 8, faces, nullptr, nullptr, &normals);
    }, 6));
    run(ids, nullptr, nullptr, nullptr);
    // Colour 6 is the entity's own, as the probe sets none while drawing. The axes are sent once
    // per call, not once per primitive.
    EXPECT_EQ(*requests(), (Lines{"-2 (1,0,0) (0,1,0) (0,0,1)", "2 (0,0,0) (1,0,0) (0,1,0) 6 15",
                                  "3 (0,0,0) (1,0,0) (0,1,0) (1,1,0) 6 15", "6 2 2 6", "4 8 4 6"}));
}

TEST_F(RelayTest, LabelsAnnounceEachObjectThatOpens)
{
    loadRecorder();
    loadBridge();
    OdDbObjectIdArray ids;
    for (OdUInt16 colour : {2, 4, 6}) ids.append(add([](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }, colour));
    // Erasing the middle object checks that the lists are indexed by the position of the id and
    // not by the count of opened objects: C must keep extra 10 and not inherit the 9 of B.
    ids[1].openObject(OdDb::kForWrite)->erase();
    OdArray<const char16_t*> labels;
    for (const char16_t* label : {u"A", u"B", u"C"}) labels.append(label);
    OdArray<int32_t> extras;
    for (int32_t extra : {8, 9, 10}) extras.append(extra);
    run(ids, &labels, nullptr, &extras);
    // With no code list the announcement carries code 0, as in "-1 A 0 8" for label A, code 0 and
    // extra 8.
    EXPECT_EQ(*requests(), (Lines{"-2 (1,0,0) (0,1,0) (0,0,1)", "-1 A 0 8", "1 (0,0,0) (1,0,0) 2", "-1 C 0 10",
                                  "1 (0,0,0) (1,0,0) 6"}));

    // Not one label per id: no object is announced. Lists shorter than the ids: code 0, extra -1.
    OdArray<const char16_t*> none;
    OdArray<int32_t> shortCodes, shortExtras;
    shortCodes.append(9);
    shortExtras.append(1);
    // Two labels now face three ids, the second way for the counts to differ after the empty list.
    labels.removeLast();
    // The recorder keeps adding to one list, so it is emptied here to leave just the two runs that
    // follow.
    GetProcAs<void (*)()>(recorder, "ClearRequests")();
    // Code 9 reaches the first object alone. The third lies beyond the end of the list and keeps
    // its own colour 6, while the erased second sends nothing.
    run(ids, &none, &shortCodes, &shortExtras);
    run(ids, &labels, nullptr, nullptr);
    EXPECT_EQ(*requests(), (Lines{"-2 (1,0,0) (0,1,0) (0,0,1)", "1 (0,0,0) (1,0,0) 9", "1 (0,0,0) (1,0,0) 6",
                                  "-2 (1,0,0) (0,1,0) (0,0,1)", "1 (0,0,0) (1,0,0) 2", "1 (0,0,0) (1,0,0) 6"}));
    EXPECT_TRUE(win::msgBoxLog().empty());
}

// The faceting plug-in stays loaded (the kit's dynamic linker holds it) but no longer relays: with the
// bridge gone as well, a later faceting must not call into it.
TEST_F(RelayTest, TheRelayIsTakenOutBeforeTheLibrariesAreFreed)
{
    loadRecorder();
    loadBridge();
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }));
    run(ids, nullptr, nullptr, nullptr);
    // One line for the axes and one for the segment, which proves that the relay worked before it
    // is taken away.
    ASSERT_EQ(requests()->size(), 2u);
    FreeLibrary(bridge);
    bridge = nullptr;
    // A null handle shows that this was the last reference and that the bridge is really unloaded;
    // otherwise the call below would prove nothing.
    EXPECT_EQ(GetModuleHandleW(u"PvReoViewEx.orx"), nullptr);
    HMODULE facet = GetModuleHandleW(u"PvReoFacetObj.orx");
    ASSERT_NE(facet, nullptr);
    OdDbEntityPtr entity = ids[0].openObject();
    // Facets the same entity through the plug-in directly. A relay still in place would add a
    // third line or jump into the unloaded bridge.
    GetProcAs<void (*)(const OdDbEntity*)>(facet, "ReadGLObject")(entity.get());
    EXPECT_EQ(requests()->size(), 2u);
}

// The cut view's dialog library exports no factory. The relay target a former call bound is not used.
TEST_F(RelayTest, ALibraryWithoutTheFactoryShowsTheMessage)
{
    loadRecorder();
    loadBridge();
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }));
    // This first call succeeds and binds the recorder's factory, so that the failing call after it
    // has an old target it could wrongly reuse.
    run(ids, nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(requests()->size(), 2u);
    GetProcAs<void (*)()>(recorder, "ClearRequests")();
    run(ids, nullptr, nullptr, nullptr, 3);
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot find any function (ReadObjects)");
    EXPECT_EQ(boxes[0].caption, u"PvReoViewEx.orx");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(boxes[0].owner, nullptr);
    // Not even the axes line was sent, so the missing factory is noticed before the first request.
    EXPECT_TRUE(requests()->empty());
}

// The dialog library that does not load is told in missing_library_test.cpp, from a folder without any.
TEST_F(RelayTest, TypesOutsideTheTableLoadNothing)
{
    loadBridge();
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }));
    // The edit dialogs of the module folder take type 5 without a message.
    run(ids, nullptr, nullptr, nullptr, 5);
    EXPECT_TRUE(win::msgBoxLog().empty());

    // One value past each end of the valid types. The message log is not cleared in between, so
    // the check after both calls covers them together.
    run(ids, nullptr, nullptr, nullptr, 6);
    run(ids, nullptr, nullptr, nullptr, -1);
    EXPECT_TRUE(win::msgBoxLog().empty());
    // The recorder is not loaded in this test, so a handle here could only come from the bridge
    // having loaded the library itself.
    EXPECT_EQ(GetModuleHandleW(u"PvReoInsert.dll"), nullptr);
}

TEST_F(RelayTest, WithoutTheFacetingPlugInNothingElseIsLoaded)
{
    // This copy of the bridge lies in a folder of its own, where its load of the faceting plug-in
    // fails.
    loadBridge(std::string(VIEWEX_MODS) + "/alone/PvReoViewEx.orx");
    OdDbObjectIdArray ids;
    ids.append(add([](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }));
    run(ids, nullptr, nullptr, nullptr, 1);
    const auto boxes = win::msgBoxLog();
    // Exactly one message: the call ends at the first library that fails and does not go on to
    // report the next.
    ASSERT_EQ(boxes.size(), 1u);
    // The expected text is fetched by number through the same class, so the test does not depend
    // on the wording.
    EXPECT_EQ(boxes[0].text, GLException(1007).text());
    EXPECT_EQ(GetModuleHandleW(u"PvReoInsert.dll"), nullptr) << "the dialog library comes after the faceting";
}

TEST_F(RelayTest, ViewDirectionAxes)
{
    loadBridge();
    auto readViewDir = GetProcAs<ReadViewDirFn>(bridge, "ReadViewDir");
    ASSERT_NE(readViewDir, nullptr);
    // Each case is a view direction and the right-handed axes expected for it; z is the direction
    // itself. Looking along (1,0,0) gives x (0,1,0) and y (0,0,1), whose cross product is (1,0,0)
    // again.
    struct Case {
        double dir[3], x[3], y[3], z[3];
    } cases[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    for (const Case& c : cases) {
        // The twist is deliberately not zero: the expected axes are the untwisted ones, and a
        // rotation by 0.3 would miss them by far more than 1e-12.
        double ax[3], ay[3], az[3], twist = 0.3;
        readViewDir(c.dir, &twist, ax, ay, az);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ax[i], c.x[i], 1e-12) << i;
            EXPECT_NEAR(ay[i], c.y[i], 1e-12) << i;
            EXPECT_NEAR(az[i], c.z[i], 1e-12) << i;
        }
    }
}

}  // namespace
