// The radius and diameter mask dialog on the library's template 118, driven by the scripted user over the
// catalogue tests' text database: the mask's preview (a table of masks), the code lines and the caption of
// each mode, a double-clicked code appended, a typed mask previewed at once, and what OK hands back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BarDllApp.h"
#include "DiameterDlg.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE g_odbc = nullptr;

class DiameterDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
        g_odbc = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_ODBC).c_str());
        ASSERT_NE(g_odbc, nullptr) << win::moduleLoadError();
    }
    // The stand-in text database goes with the suite: a later one's real database is found by name.
    static void TearDownTestSuite()
    {
        if (g_odbc) FreeLibrary(g_odbc);
        g_odbc = nullptr;
    }
    void SetUp() override
    {
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        auto set = reinterpret_cast<void (*)(int32_t, int32_t, const char16_t*)>(
            reinterpret_cast<void*>(GetProcAddress(g_odbc, "OdbcDouble_SetText")));
        ASSERT_NE(set, nullptr);
        set(13, 5631, u"bending radius");
        set(13, 5955, u"radius of the bar axis, whole millimetres");
        set(13, 5947, u"Codes of the radius mask:");
        set(13, 5949, u"mandrel diameter");
        set(13, 5948, u"Codes of the diameter mask:");
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
    }
    void open(const std::u16string& mask, int mode)
    {
        dialog = std::make_unique<DiameterDlg>(mask, mode, nullptr);
        ASSERT_TRUE(dialog->Create(DiameterDlg::kTemplate, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    std::u16string caption() const
    {
        CString value;
        dialog->GetWindowText(value);
        return value.GetString();
    }
    std::u16string line(int at) const
    {
        CString value;
        static_cast<CListBox*>(dialog->GetDlgItem(DiameterDlg::kCodeList))->GetText(at, value);
        return value.GetString();
    }
    int lineCount() const { return static_cast<CListBox*>(dialog->GetDlgItem(DiameterDlg::kCodeList))->GetCount(); }

    static inline HMODULE s_resources = nullptr;
    CBarDllApp app;
    std::unique_ptr<DiameterDlg> dialog;
};

// Only the mode's own codes, in their exact case, give way to their samples; any other "&" stays.
TEST(DiameterMaskPreview, Codes)
{
    const struct {
        const char16_t* mask;
        int mode;
        const char16_t* preview;
    } cases[] = {
        {u"", DiameterDlg::kRadius, u""},
        {u"R=&R1 mm", DiameterDlg::kRadius, u"R=250 mm"},
        {u"&R1&R2&R3&R4&R5", DiameterDlg::kRadius, u"2500.250122525"},
        {u"&D1&D2&D3&D4&D5", DiameterDlg::kDiameter, u"2500.250122525"},
        {u"&R6&R2", DiameterDlg::kRadius, u"&R60.250"},
        {u"&r1 &d1", DiameterDlg::kRadius, u"&r1 &d1"},
        {u"&d1", DiameterDlg::kDiameter, u"&d1"},
        {u"&D3/&R3", DiameterDlg::kDiameter, u"12/&R3"},
        {u"&D3/&R3", DiameterDlg::kRadius, u"&D3/12"},
        {u"x&R", DiameterDlg::kRadius, u"x&R"},
        {u"&", DiameterDlg::kRadius, u"&"},
        {u"&&R1&", DiameterDlg::kRadius, u"&250&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiameterDlg::Preview(c.mask, c.mode), c.preview) << win::utf16ToUtf8(c.mask) << " mode " << c.mode;
}

// The radius mode: its caption, five lines of code and text (a text the database lacks leaves the code),
// the initial mask previewed; a code line double-clicked twice appends the code twice, and OK hands back
// the mask as shown.
TEST_F(DiameterDialog, RadiusCodesAppended)
{
    open(u"R=&R1 ", DiameterDlg::kRadius);
    EXPECT_EQ(caption(), u"Codes of the radius mask:");
    ASSERT_EQ(lineCount(), 5);
    EXPECT_EQ(line(0), u"&R1    bending radius");
    EXPECT_EQ(line(2), u"&R3    ");
    EXPECT_EQ(line(4), u"&R5    radius of the bar axis, whole millimetres");
    EXPECT_EQ(text(DiameterDlg::kMaskEdit), u"R=&R1 ");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"R=250 ");
    run(u"dblclick 1085 20 24; dblclick 1085 20 24");
    EXPECT_EQ(text(DiameterDlg::kMaskEdit), u"R=&R1 &R2&R2");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"R=250 0.2500.250");
    dialog->UpdateData(TRUE);
    EXPECT_EQ(dialog->mask, u"R=&R1 &R2&R2");
}

// The diameter mode: its own caption and codes; what is typed is previewed at once, lower case left as
// typed, and an emptied mask previews empty and is handed back empty.
TEST_F(DiameterDialog, DiameterMaskTyped)
{
    open(u"", DiameterDlg::kDiameter);
    EXPECT_EQ(caption(), u"Codes of the diameter mask:");
    EXPECT_EQ(line(0), u"&D1    mandrel diameter");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"");
    run(u"type 1087 \"d=&D3 &d3\"");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"d=12 &d3");
    run(u"dblclick 1085 20 72");
    EXPECT_EQ(text(DiameterDlg::kMaskEdit), u"d=&D3 &d3&D5");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"d=12 &d325");
    run(u"type 1087 \"\"");
    EXPECT_EQ(text(DiameterDlg::kPreview), u"");
    dialog->UpdateData(TRUE);
    EXPECT_EQ(dialog->mask, u"");
}

TEST_F(DiameterDialog, Snapshots)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    open(u"R=&R1", DiameterDlg::kRadius);
    run(u"snapshot scheme_radius_mask");
    dialog->DestroyWindow();
    open(u"d=&D1 (&D3)", DiameterDlg::kDiameter);
    run(u"snapshot scheme_diameter_mask");
    for (const char* name : {"scheme_radius_mask.png", "scheme_diameter_mask.png"})
        EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / name)) << name;
}

}  // namespace
