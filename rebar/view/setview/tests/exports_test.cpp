// PvReoSetView.dll from bin as the other modules bind it, with the host and the real formwork and bar
// plug-ins in the test's process: its names, the warning's answers, the visibility command's test for an
// actual element, the sheet's and the 3D bars view's entry points, and the frame's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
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

// The host's current document made a new drawing for a test, closed again at the end (with nothing of it
// left the actual formwork), so that the other tests see a drawing without elements.
class ScratchDocument {
public:
    ScratchDocument() : m_previous(curDoc())
    {
        if (ovDocManagerPtr()->appContextNewDocument(nullptr) == eOk) m_document = curDoc();
    }
    ~ScratchDocument()
    {
        setActual(false);
        if (m_document) ovDocManagerPtr()->closeDocument(m_document);
        if (m_previous) ovDocManagerPtr()->setCurDocument(m_previous);
    }
    ScratchDocument(const ScratchDocument&) = delete;
    ScratchDocument& operator=(const ScratchDocument&) = delete;
    OdDbDatabase* get() const { return m_document ? m_document->database() : nullptr; }

private:
    OvApDocument* m_document = nullptr;
    OvApDocument* m_previous = nullptr;
};

// An element of two cuts named "Side" (normal along x) and "Front" (normal along -y), both upright (a view
// from above shows both), the side cut its actual one.
struct NamedElement : FormworkElement {
    NamedElement(OdDbDatabase* db, const char16_t* name) : FormworkElement(db, {-1, -1, -1, 0}, 2)
    {
        PvReoDbObjectPointer<YlRcFormwork>(id, OdDb::kForWrite).object()->setName(name);
        const char16_t* names[] = {u"Side", u"Front"};
        for (int i = 0; i < 2; ++i) PvReoDbObjectPointer<YlRcFormworkCut>(cuts[i], OdDb::kForWrite).object()->setName(names[i]);
    }
    bool visible(int i) const
    {
        return PvReoDbObjectPointer<YlRcFormworkCut>(cuts[i], OdDb::kForRead).object()->visibility() == OdDb::kVisible;
    }
};

// The sheet's entry points over the real bar and formwork plug-ins, whose objects the viewer bridge relays
// into the library's own newGLObj: the chosen view made current with the caller's kind, the visibility
// alone, the visibility command on its second tab, the element pick round trip (end code 100) with one
// sheet, and the 3D bars view's direction; each seen in the drawing.
TEST_F(SetViewExports, SheetEntryPoints)
{
    ScratchDocument document;
    ASSERT_NE(document.get(), nullptr);
    NamedElement wall(document.get(), u"Wall"), slab(document.get(), u"Slab");
    GetProcAs<void (*)(OdDbStub*)>(modules().base, "SetActualFormwork")(slab.id);

    // Rows of the view choice: the last cut first; the side cut is selected as the actual one.
    double vector[3] = {0, 0, 1};
    ASSERT_TRUE(ui::script::load(u"expect 129 { select 1023 0; ok }"));
    EXPECT_EQ(exported<SetViewFn>("SetView")(nullptr, 1, vector), 1);
    {
        // Made the loop cut, the front cut is the element's actual cut too.
        PvReoDbObjectPointer<YlRcFormwork> element(slab.id, OdDb::kForRead);
        EXPECT_EQ(element.object()->getActualCutLoop(), slab.cuts[1]);
        EXPECT_EQ(element.object()->getActualCut(), slab.cuts[1]);
        EXPECT_TRUE(element.object()->getActualCutBend().isNull());
    }

    // Rows: Front (now the current cut), Side.
    ASSERT_TRUE(ui::script::load(u"expect 129 { cell 1024 1 1; ok }"));
    EXPECT_EQ(exported<SetVisibilityDlgFn>("SetVisibilityDlg")(nullptr), 1);
    EXPECT_FALSE(slab.visible(0));
    EXPECT_TRUE(slab.visible(1));

    // The hidden cut listed as hidden: the same click shows it again.
    ASSERT_TRUE(ui::script::load(u"expect 129 { cell 1024 1 1; ok }"));
    exported<VoidFn>("ControlVisibility_cmd")();
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    EXPECT_TRUE(slab.visible(0));
    EXPECT_TRUE(slab.visible(1));
    EXPECT_TRUE(wall.visible(0) && wall.visible(1));

    // Three picks of the wall, each answered by the sheet again; OK makes the wall actual.
    ovhost::scriptClear();
    const std::string pick = "#" + win::utf16ToUtf8(wall.id.getHandle().ascii().c_str()) + "\n";
    ovhost::scriptAppend(win::utf8ToUtf16(pick + pick + pick), u"test");
    ASSERT_TRUE(ui::script::load(u"expect 129 { click 1041 } expect 129 { click 1041 } expect 129 { click 1041 } "
                                 u"expect 129 { ok }"));
    EXPECT_EQ(exported<SetElementFn>("SetElement")(nullptr, 0), 1);
    EXPECT_EQ(OdDbObjectId(GetProcAs<OdDbStub* (*)()>(modules().base, "GetActualFormwork")()), wall.id);
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    EXPECT_TRUE(ovhost::scriptExhausted()) << "not every pick was asked for";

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
