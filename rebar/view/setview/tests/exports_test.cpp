// PvReoSetView.dll from bin as the other modules bind it: its names, the warning's answers, the visibility
// command's test for an actual element, the sheet's and the 3D bars view's entry points, and the frame's
// refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "setview_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace setview_test;

using ElementWarningFn = int32_t (*)(HWND, uint8_t);
using SetViewFn = int32_t (*)(HWND, int32_t, double*);
using SetElementFn = int32_t (*)(HWND, int32_t);
using SetVisibilityDlgFn = int32_t (*)(HWND);
using Setting3DViewFn = int64_t (*)(HWND, uint8_t, double*);
using VoidFn = void (*)();

const char* const kNames[] = {"ControlVisibility_cmd", "ElementWarning", "SetElement", "SetView",
                              "SetVisibilityDlg", "Setting3DView", "SettingView", "newGLObj"};

class SetViewExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        // Before the base plug-in looks for the formwork plug-in by name (with no actual formwork it asks
        // that plug-in for one): the bare names then find these.
        bar = loadBy(std::string(SETVIEW_MODS) + "/bar/PvReoBar.orx");
        ASSERT_NE(bar, nullptr) << win::moduleLoadError();
        formwork = loadBy(std::string(SETVIEW_MODS) + "/formwork/PvReoFormwork.orx");
        ASSERT_NE(formwork, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        setActual(false);
    }
    template <class Fn>
    static Fn exported(const char* name)
    {
        Fn fn = GetProcAs<Fn>(library, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static inline HMODULE library = nullptr, bar = nullptr, formwork = nullptr;
};

TEST_F(SetViewExports, EveryName)
{
    for (const char* name : kNames) EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
}

// 28 only when the dialog ended with it; the flag only offers the button.
TEST_F(SetViewExports, ElementWarningAnswers)
{
    auto warning = exported<ElementWarningFn>("ElementWarning");
    const struct {
        uint8_t flag;
        const char16_t* actions;
        int32_t result;
    } cases[] = {
        {1, u"expect 166 { click 1050 }", 28}, {1, u"expect 166 { ok }", 1}, {0, u"expect 166 { ok }", 1},
        {1, u"expect 166 { cancel }", 2},      {0, u"expect 166 { cancel }", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        ASSERT_TRUE(ui::script::load(c.actions));
        EXPECT_EQ(warning(nullptr, c.flag), c.result);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        EXPECT_EQ(ui::script::pendingCount(), 0u) << "the dialog did not run";
        ui::script::clear();
    }
    EXPECT_EQ(boxes(), u"");
}

// Without an actual element the visibility command says so and opens nothing; a null direction is refused
// before any dialog could write through it; SettingView does nothing.
TEST_F(SetViewExports, RefusalsBeforeAnyDialog)
{
    exported<VoidFn>("ControlVisibility_cmd")();
    EXPECT_EQ(boxes(), u"There is no current element. (16)|");
    win::msgBoxClear();
    EXPECT_EQ(exported<Setting3DViewFn>("Setting3DView")(nullptr, 0, nullptr), -1);
    exported<VoidFn>("SettingView")();
    EXPECT_EQ(boxes(), u"");
    EXPECT_TRUE(ui::script::log().empty());
}

// The sheet's entry points over the folder's bar and formwork plug-ins, whose objects come back through the
// library's own newGLObj: the chosen view made current with the caller's kind, the visibility alone, the
// visibility command on its second tab, the element pick round trip (end code 100) with one sheet, and the
// 3D bars view's direction.
TEST_F(SetViewExports, SheetEntryPoints)
{
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(formwork, nullptr);
    using Factory = void (*)(int32_t, ...);
    const auto factory = GetProcAs<Factory>(library, "newGLObj");
    ASSERT_NE(factory, nullptr);
    GetProcAs<void (*)()>(bar, "SetViewBar_Reset")();
    GetProcAs<void (*)(Factory)>(bar, "SetViewBar_SetFactory")(factory);
    GetProcAs<void (*)()>(formwork, "SetViewFormwork_Reset")();
    GetProcAs<void (*)(Factory)>(formwork, "SetViewFormwork_SetFactory")(factory);
    for (const char16_t* cut : {u"Plan", u"Front"})
        GetProcAs<void (*)(const char16_t*, int32_t, uint8_t)>(bar, "SetViewBar_AddCut")(cut, 0, 1);
    GetProcAs<void (*)(const char16_t*)>(bar, "SetViewBar_SetCurrent")(u"Plan");
    auto barLog = [&] { return std::u16string(GetProcAs<const char16_t* (*)()>(bar, "SetViewBar_Log")()); };
    auto formworkLog = [&] { return std::u16string(GetProcAs<const char16_t* (*)()>(formwork, "SetViewFormwork_Log")()); };
    setActual(true);

    double vector[3] = {0, 0, 1};
    ASSERT_TRUE(ui::script::load(u"expect 129 { select 1023 0; ok }"));
    EXPECT_EQ(exported<SetViewFn>("SetView")(nullptr, 1, vector), 1);
    EXPECT_EQ(barLog(), u"SetCurrentView 1 Front|");

    GetProcAs<void (*)()>(bar, "SetViewBar_Reset")();
    for (const char16_t* cut : {u"Plan", u"Front"})
        GetProcAs<void (*)(const char16_t*, int32_t, uint8_t)>(bar, "SetViewBar_AddCut")(cut, 0, 1);
    GetProcAs<void (*)(const char16_t*)>(bar, "SetViewBar_SetCurrent")(u"Plan");
    ASSERT_TRUE(ui::script::load(u"expect 129 { cell 1024 0 1; ok }"));
    EXPECT_EQ(exported<SetVisibilityDlgFn>("SetVisibilityDlg")(nullptr), 1);
    EXPECT_EQ(barLog(), u"SetVisibleCut Front 0|");

    ASSERT_TRUE(ui::script::load(u"expect 129 { cell 1024 0 1; ok }"));
    exported<VoidFn>("ControlVisibility_cmd")();
    // The plug-in double keeps its cuts as they were set: the same cut is hidden again.
    EXPECT_EQ(barLog(), u"SetVisibleCut Front 0|SetVisibleCut Front 0|");
    EXPECT_EQ(ui::script::pendingCount(), 0u);

    for (const char16_t* element : {u"Wall", u"Slab"})
        GetProcAs<void (*)(const char16_t*, uint8_t, uint8_t, double, const char16_t*)>(formwork, "SetViewFormwork_Add")(
            element, 1, 0, 1, u"C20/25");
    GetProcAs<void (*)(const char16_t*)>(formwork, "SetViewFormwork_SetActual")(u"Slab");
    GetProcAs<void (*)(int32_t)>(formwork, "SetViewFormwork_SetPick")(0);
    ASSERT_TRUE(ui::script::load(u"expect 129 { click 1041 } expect 129 { click 1041 } expect 129 { click 1041 } "
                                 u"expect 129 { ok }"));
    EXPECT_EQ(exported<SetElementFn>("SetElement")(nullptr, 0), 1);
    EXPECT_EQ(formworkLog(), u"Load 1|Pick|Load 0|Pick|Load 0|Pick|Load 0|Actual Wall|");
    EXPECT_EQ(ui::script::pendingCount(), 0u);

    double direction[3] = {9, 9, 9};
    ASSERT_TRUE(ui::script::load(u"expect 167 { click 1011; ok }"));
    EXPECT_EQ(exported<Setting3DViewFn>("Setting3DView")(nullptr, 1, direction), 1);
    EXPECT_GT(direction[0], 0);
    EXPECT_LT(direction[1], 0);
    EXPECT_GT(direction[2], 0);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    EXPECT_EQ(boxes(), u"");
}

// Without PvReoSetView.tzr anywhere on the search path the warning shows text 5102 with the file name and
// answers -1, and the visibility command still tells a missing element without looking for it. The test
// runs itself from a folder that holds only the program, the libraries it needs and PvReoSetView.dll.
TEST(SetViewExportsAlone, ResourceLibraryMissing)
{
    const char* alone = std::getenv("SETVIEW_TEST_ALONE");
    if (!alone) {
        const fs::path dir = fs::temp_directory_path() / ("setview-alone-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::copy_file(self, dir / self.filename());
        for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "libOrvaGl.so", "PvReoSetView.dll"})
            fs::copy_file(fs::path(ORVA_BIN_DIR) / file, dir / file);
        const fs::path marker = dir / "ran";
        const std::string command = "cd '" + dir.string() + "' && PATH=/usr/bin:/bin SETVIEW_TEST_ALONE='" +
                                    marker.string() + "' ORVA_REGISTRY='" + (dir / "r.db").string() + "' './" +
                                    self.filename().string() +
                                    "' --gtest_filter=SetViewExportsAlone.ResourceLibraryMissing > out.txt 2>&1";
        const int rc = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rc, 0) << output;
        EXPECT_TRUE(fs::exists(marker)) << output;
        fs::remove_all(dir);
        return;
    }
    loadModules(false);
    ASSERT_EQ(LoadLibraryW(u"PvReoSetView.tzr"), nullptr);
    HMODULE library = LoadLibraryW(u"PvReoSetView.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    win::msgBoxClear();
    ASSERT_TRUE(ui::script::load(u"expect 166 { ok }"));
    EXPECT_EQ(GetProcAs<ElementWarningFn>(library, "ElementWarning")(nullptr, 1), -1);
    EXPECT_EQ(boxes(), u"PvReoSetView.tzr was not found. (16)|");
    win::msgBoxClear();
    GetProcAs<VoidFn>(library, "ControlVisibility_cmd")();
    EXPECT_EQ(boxes(), u"There is no current element. (16)|");
    ui::script::clear();
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

}  // namespace
