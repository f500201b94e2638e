// PvReoSetView.dll from bin as the other modules bind it: its names, the warning's answers, the visibility
// command's test for an actual element, the answers of the entry points whose dialogs come later, and the
// frame's refusals.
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
                              "SetVisibilityDlg", "Setting3DView", "SettingView"};

class SetViewExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        setActual(nullptr);
    }
    template <class Fn>
    static Fn exported(const char* name)
    {
        Fn fn = GetProcAs<Fn>(library, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static inline HMODULE library = nullptr;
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

// Without an actual element the command says so and opens nothing; with one it opens nothing either until
// the sheet comes. The other entry points answer -1 without a dialog until theirs come; a null direction
// is refused before any dialog could write through it; SettingView does nothing.
TEST_F(SetViewExports, EntryPointsOfThisStage)
{
    exported<VoidFn>("ControlVisibility_cmd")();
    EXPECT_EQ(boxes(), u"There is no current element. (16)|");
    win::msgBoxClear();
    static int formwork = 0;
    setActual(&formwork);
    exported<VoidFn>("ControlVisibility_cmd")();
    EXPECT_EQ(boxes(), u"");
    double direction[3] = {1, 2, 3};
    double vector[3] = {0, 0, 1};
    EXPECT_EQ(exported<SetViewFn>("SetView")(nullptr, -1, vector), -1);
    EXPECT_EQ(exported<SetViewFn>("SetView")(nullptr, 2, nullptr), -1);
    EXPECT_EQ(exported<SetElementFn>("SetElement")(nullptr, 0), -1);
    EXPECT_EQ(exported<SetVisibilityDlgFn>("SetVisibilityDlg")(nullptr), -1);
    EXPECT_EQ(exported<Setting3DViewFn>("Setting3DView")(nullptr, 0, direction), -1);
    EXPECT_EQ(exported<Setting3DViewFn>("Setting3DView")(nullptr, 0, nullptr), -1);
    EXPECT_EQ(direction[0], 1);
    exported<VoidFn>("SettingView")();
    EXPECT_EQ(boxes(), u"");
    EXPECT_TRUE(ui::script::log().empty());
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
        for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "PvReoSetView.dll"})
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
