// The scheme-at-a-cut dialog on the library's template 129, driven by the scripted user: the two flags of
// the record shown, taken back and written as 4-byte values of "SchemeCutParam", and the segment text
// button ending the dialog with its own code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BarDllApp.h"
#include "DlgIntoCut.h"
#include "SchemeCutParam.h"
#include "TzRegistry.h"
#include "scratch_registry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

class IntoCutDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        ASSERT_TRUE(scratch.open("scheme-into-cut"));
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        scratch.close();
    }
    void open(const SchemeCutParam& cut)
    {
        dialog = std::make_unique<DlgIntoCut>(nullptr);
        dialog->load(cut);
        ASSERT_TRUE(dialog->Create(DlgIntoCut::kTemplate, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    bool checked(int id) const { return dialog->IsDlgButtonChecked(id) == BST_CHECKED; }

    static inline HMODULE s_resources = nullptr;
    CBarDllApp app;
    std::unique_ptr<DlgIntoCut> dialog;
    ScratchRegistry scratch;
    TzRegistry registry{0, u"PvReoReg.dll"};
};

// The record's flags shown (a value other than 0 or 1 as 1), the user's choice stored exactly as 0 or 1 in
// the record and in the registry, the other fields of the record left alone.
TEST_F(IntoCutDialog, FlagsShownAndStored)
{
    const struct {
        int32_t drawDiameter, describeSegments;
        bool firstRadio, box;
    } cases[] = {{0, 1, true, true}, {1, 0, false, false}, {5, -2, false, true}};
    for (const auto& c : cases) {
        SchemeCutParam cut(true);
        cut.drawDiameter = c.drawDiameter;
        cut.describeSegments = c.describeSegments;
        open(cut);
        EXPECT_EQ(checked(1021), c.firstRadio) << c.drawDiameter;
        EXPECT_EQ(checked(1022), !c.firstRadio) << c.drawDiameter;
        EXPECT_EQ(checked(1141), c.box) << c.describeSegments;
        dialog->UpdateData(TRUE);
        cut.gapFactor = 0.9;
        dialog->store(cut, registry);
        EXPECT_EQ(cut.drawDiameter, c.firstRadio ? 0 : 1);
        EXPECT_EQ(cut.describeSegments, c.box ? 1 : 0);
        const SchemeCutParam back;
        EXPECT_EQ(back.drawDiameter, cut.drawDiameter);
        EXPECT_EQ(back.describeSegments, cut.describeSegments);
        EXPECT_EQ(back.gapFactor, 0.4) << "the segment texts are not this dialog's";
        dialog->DestroyWindow();
    }
    // The user's choice: the second radio, the box cleared.
    SchemeCutParam cut(true);
    cut.drawDiameter = 0;
    open(cut);
    run(u"click 1022; check 1141 0");
    dialog->UpdateData(TRUE);
    dialog->store(cut, registry);
    EXPECT_EQ(cut.drawDiameter, 1);
    EXPECT_EQ(cut.describeSegments, 0);
    const SchemeCutParam back;
    EXPECT_EQ(back.drawDiameter, 1);
    EXPECT_EQ(back.describeSegments, 0);
}

// The segment text button ends the dialog with 1018, its choices taken first.
TEST_F(IntoCutDialog, SegmentTextsEndTheDialog)
{
    SchemeCutParam cut(true);
    dialog = std::make_unique<DlgIntoCut>(nullptr);
    dialog->load(cut);
    ASSERT_TRUE(ui::script::load(u"click 1021; check 1141 0; click 1018"));
    EXPECT_EQ(dialog->DoModal(), DlgIntoCut::kSegmentTexts);
    EXPECT_EQ(dialog->drawDiameter, 0);
    EXPECT_EQ(dialog->describeSegments, 0);
}

TEST_F(IntoCutDialog, Snapshot)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    open(SchemeCutParam(true));
    run(u"snapshot scheme_at_cut");
    EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / "scheme_at_cut.png"));
}

}  // namespace
