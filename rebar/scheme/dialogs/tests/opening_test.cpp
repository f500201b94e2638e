// The opening dialog of a stirrup's scheme on the library's template 128, driven by the scripted user:
// what it shows of a record, which controls each end's switches enable, what OK stores, and the live
// records each change sends to the scheme.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BarDllApp.h"
#include "DlgOpening.h"
#include "UnitsAndInputs.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<SumOpenParam> g_live;
const OdDbObjectId* g_liveScheme = nullptr;
void RecordLive(const OdDbObjectId* scheme, const SumOpenParam* record)
{
    g_liveScheme = scheme;
    g_live.push_back(*record);
}

SumOpenParam Record(bool opened, int32_t start, double startDegrees, int32_t end, double endDegrees)
{
    SumOpenParam r;
    r.opened = opened;
    r.startCount = start;
    r.proposedStartCount = 3;
    r.startAbsolute = true;
    r.startAngle = startDegrees / 180.0 * kPi;
    r.endCount = end;
    r.proposedEndCount = 5;
    r.endAbsolute = true;
    r.endAngle = endDegrees / 180.0 * kPi;
    return r;
}

class OpeningDialog : public ::testing::Test {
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
        g_live.clear();
        g_liveScheme = nullptr;
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
    }
    void open(const SumOpenParam& record)
    {
        dialog = std::make_unique<DlgOpening>(&units, scheme);
        dialog->liveUpdate = RecordLive;
        dialog->load(record);
        ASSERT_TRUE(dialog->Create(DlgOpening::kTemplate, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }
    int checked(int id) const { return static_cast<int>(dialog->IsDlgButtonChecked(id)); }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    // Which of an end's radios, edits and labels are enabled, in the order of the template's ids.
    std::string enabling(bool start) const
    {
        const int first = start ? DlgOpening::kStartFirst : DlgOpening::kEndFirst;
        const int edit = start ? DlgOpening::kStartFirstEdit : DlgOpening::kEndFirstEdit;
        const int label = start ? DlgOpening::kStartFirstLabel : DlgOpening::kEndFirstLabel;
        std::string shown;
        for (int id : {first, first + 1, edit, edit + 1, label, label + 1}) shown += enabled(id) ? '1' : '0';
        return shown;
    }

    static inline HMODULE s_resources = nullptr;
    CBarDllApp app;
    UnitsAndInputs units;
    OdDbObjectId scheme{reinterpret_cast<OdDbStub*>(0x5150)};
    std::unique_ptr<DlgOpening> dialog;
};

// What a record opens with: ends on only when the record is opened and their index is set, the stored
// angle always in the first edit on the first radio, whatever mode was stored.
TEST_F(OpeningDialog, LoadedFromTheRecord)
{
    const struct {
        SumOpenParam record;
        int startOn, endOn;
        const char16_t *startAngle, *endAngle;
        const char* startEnabling;
        const char* endEnabling;
    } cases[] = {
        {Record(false, 2, 30, 4, 60), 0, 0, u"0.0000", u"0.0000", "000000", "000000"},
        {Record(true, 2, 45, 0, 60), 1, 0, u"45.0000", u"0.0000", "111010", "000000"},
        {Record(true, 0, 45, 4, 12.5), 0, 1, u"0.0000", u"12.5000", "000000", "111010"},
        {Record(true, 1, 90, 1, 180), 1, 1, u"90.0000", u"180.0000", "111010", "111010"},
    };
    for (const auto& c : cases) {
        open(c.record);
        SCOPED_TRACE(win::utf16ToUtf8(c.startAngle) + " / " + win::utf16ToUtf8(c.endAngle));
        EXPECT_EQ(checked(DlgOpening::kStartOn), c.startOn);
        EXPECT_EQ(checked(DlgOpening::kEndOn), c.endOn);
        EXPECT_EQ(checked(DlgOpening::kStartFirst), 1);
        EXPECT_EQ(checked(DlgOpening::kEndFirst), 1);
        EXPECT_EQ(text(DlgOpening::kStartFirstEdit), c.startAngle);
        EXPECT_EQ(text(DlgOpening::kEndFirstEdit), c.endAngle);
        EXPECT_EQ(text(DlgOpening::kStartSecondEdit), u"0.0000");
        EXPECT_EQ(enabling(true), c.startEnabling);
        EXPECT_EQ(enabling(false), c.endEnabling);
        dialog->DestroyWindow();
    }
    EXPECT_TRUE(g_live.empty()) << "loading is no change";
}

// OK without a change stores the first mode, the offered index and the angle back; a stored second mode
// becomes the first.
TEST_F(OpeningDialog, UnchangedStoresTheFirstMode)
{
    SumOpenParam record = Record(true, 2, 30, 4, 60);
    open(record);
    dialog->store(record);
    EXPECT_TRUE(record.opened);
    EXPECT_EQ(record.startCount, 3) << "the index the command offers";
    EXPECT_EQ(record.endCount, 5);
    EXPECT_FALSE(record.startAbsolute);
    EXPECT_FALSE(record.endAbsolute);
    EXPECT_NEAR(record.startAngle, kPi / 6, 1e-12);
    EXPECT_NEAR(record.endAngle, kPi / 3, 1e-12);
}

// 45 degrees typed at the start: each character a live record of the scheme with the offered index, the
// offered fields themselves left 0; the control texts that are not numbers count as 0.
TEST_F(OpeningDialog, TypedAngleUpdatesLive)
{
    open(Record(false, 0, 0, 0, 0));
    run(u"click 1124");
    EXPECT_EQ(enabling(true), "111010");
    ASSERT_EQ(g_live.size(), 1u);
    EXPECT_TRUE(g_liveScheme && *g_liveScheme == scheme);
    run(u"type 1127 \"45\"");
    ASSERT_GE(g_live.size(), 3u);
    const SumOpenParam& last = g_live.back();
    EXPECT_TRUE(last.opened);
    EXPECT_EQ(last.startCount, 3);
    EXPECT_EQ(last.proposedStartCount, 0);
    EXPECT_EQ(last.proposedEndCount, 0);
    EXPECT_EQ(last.endCount, 0);
    EXPECT_FALSE(last.startAbsolute);
    EXPECT_NEAR(last.startAngle, kPi / 4, 1e-12);
    run(u"type 1127 \"-1x\"");
    EXPECT_EQ(text(DlgOpening::kStartFirstEdit), u"1") << "digits, the point and backspace only";
    dialog->SetDlgItemText(DlgOpening::kStartFirstEdit, u"");
    EXPECT_EQ(g_live.back().startAngle, 0.0);
}

// The second radio moves the angle to the second edit and stores mode 1 from it; an end switched off
// stores index 0 and leaves its mode and angle in the record as they were.
TEST_F(OpeningDialog, ModesAndEndsSwitched)
{
    SumOpenParam record = Record(true, 2, 30, 4, 60);
    open(record);
    run(u"click 1131");
    EXPECT_EQ(enabling(false), "110101");
    run(u"type 1133 \"22.5\"; click 1124");
    EXPECT_EQ(enabling(true), "000000");
    EXPECT_FALSE(g_live.back().startCount);
    EXPECT_TRUE(g_live.back().endAbsolute);
    dialog->store(record);
    EXPECT_TRUE(record.opened);
    EXPECT_EQ(record.startCount, 0);
    EXPECT_TRUE(record.startAbsolute) << "the end that is off keeps its mode";
    EXPECT_NEAR(record.startAngle, kPi / 6, 1e-12);
    EXPECT_EQ(record.endCount, 5);
    EXPECT_TRUE(record.endAbsolute);
    EXPECT_NEAR(record.endAngle, kPi / 8, 1e-12);
    run(u"click 1129");
    dialog->store(record);
    EXPECT_FALSE(record.opened) << "no end open";
    EXPECT_EQ(record.endCount, 0);
}

TEST_F(OpeningDialog, Snapshot)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    open(Record(true, 2, 45, 0, 0));
    run(u"snapshot scheme_opening");
    EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / "scheme_opening.png"));
}

}  // namespace
