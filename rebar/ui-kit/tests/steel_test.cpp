// The steel grade and diameter lists over the built PvReoCommon.dll with fixture tables, and bars picked
// through a bar plug-in that answers picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "SteelObject.h"
#include "controls_fixture.h"
#include "kit_fixture.h"
#include "ui/afx.h"
#include "win/env.h"

namespace {

const char kCsnSteel[] =
    "# CSN steel grades\n10 216 | E | 210 | 6,8,10\n10 425 | V | 360 | 6,8,10,12,14\n"
    "10 505 | R | 490 | 8,10,12,16,20\nB500B | B | 500 | 10,12,16,20,25\n";
const char kEuroSteel[] = "B500A | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\nB500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 10,12\n";

class SteelLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        kit::baseFn<void (*)(double)>("BaseKit_SetUnits")(1000.0);
        saved_.copyFrom(kit::concrete());
        kit::concrete().Standard = 0;
        static HMODULE bar = LoadLibraryW(kit::modPath("bar_pick/PvReoBar.orx").c_str());
        ASSERT_NE(bar, nullptr) << win::moduleLoadError();
        pick_ = GetProcAs<void (*)(uint8_t, double, const char16_t*)>(bar, "BarKit_SetPick");
        dir_ = kit::tempDir() / ("steel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        kit::fs::create_directories(dir_);
        std::ofstream(dir_ / "CSNTMSDS.DAT", std::ios::binary) << kCsnSteel;
        std::ofstream(dir_ / "EUROSFMB.DAT", std::ios::binary) << kEuroSteel;
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir_.string()));
        parent_ = CreateWindowExW(0, u"Static", u"owner", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            combos_[i].Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent_,
                                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(i + 1)), nullptr, nullptr));
        steel_.setSteelCombos(&grade_, &combos_[0], &second_, &combos_[1]);
        steel_.setDiameterCombo(&diameter_, &combos_[2]);
        win::msgBoxClear();
    }
    void TearDown() override
    {
        for (auto& c : combos_) c.Detach();
        DestroyWindow(parent_);
        win::setEnv(u"TZRCDAT", std::nullopt);
        kit::concrete().copyFrom(saved_);
        win::msgBoxClear();
    }
    std::u16string items(int which) const
    {
        std::u16string all;
        for (int i = 0; i < combos_[which].GetCount(); ++i) {
            CString text;
            combos_[which].GetLBText(i, text);
            all += std::u16string(static_cast<const char16_t*>(text)) + u";";
        }
        return all;
    }

    TZDataConcrete saved_;
    kit::fs::path dir_;
    HWND parent_ = nullptr;
    CComboBox combos_[3];
    int32_t grade_ = -1, second_ = -1, diameter_ = -1;
    CSteelObject steel_;
    void (*pick_)(uint8_t, double, const char16_t*) = nullptr;
};

TEST_F(SteelLists, FillingByDesignCode)
{
    // CSN with a preset grade 3: no default is asked for; both lists follow; the diameters of grade 3.
    grade_ = 3;
    ASSERT_TRUE(steel_.fillCombos());
    EXPECT_EQ(items(0), u"10 216;10 425;10 505;B500B;");
    EXPECT_EQ(second_, 3);
    EXPECT_EQ(items(2), u"10.0;12.0;16.0;20.0;25.0;");
    EXPECT_EQ(diameter_, 0);
    CString first, second;
    combos_[1].SetCurSel(3);
    steel_.getSteelClasses(first, second);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(first)), u"B500B");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(second)), u"B");

    // Eurocode: the second list is disabled and its text empty, even with a selection there.
    kit::concrete().Standard = 1;
    for (auto& c : combos_) c.ResetContent();  // the lists of a fresh dialog
    grade_ = -1, second_ = 0, diameter_ = -1;
    ASSERT_TRUE(steel_.fillCombos());
    EXPECT_FALSE(combos_[1].IsWindowEnabled());
    EXPECT_EQ(grade_, 0) << "no default grade in the settings: the first";
    steel_.getSteelClasses(first, second);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(first)), u"B500A");
    EXPECT_TRUE(second.IsEmpty());
    char16_t a[kSteelTextCapacity], b[kSteelTextCapacity];
    steel_.getSteelClasses(a, b);
    EXPECT_EQ(std::u16string(b), u"");

    // BS has no steel table: text 5742 and false.
    kit::concrete().Standard = 3;
    EXPECT_FALSE(steel_.fillCombos());
    ASSERT_FALSE(kit::boxes().empty());
    EXPECT_EQ(kit::boxes().back().text, u"No steel grades.");
    EXPECT_EQ(kit::boxes().back().type & 0xF0u, 48u);
}

TEST_F(SteelLists, SelectingGradesAndDiameters)
{
    ASSERT_TRUE(steel_.fillCombos());
    ASSERT_TRUE(steel_.selectSteelClass(2));
    EXPECT_EQ(items(2), u"8.0;10.0;12.0;16.0;20.0;");
    struct Case {
        double mm;
        bool found;
        int32_t index;
    };
    for (const Case& c : {Case{12, true, 2}, Case{13, false, 0}, Case{20, true, 4}}) {
        diameter_ = 3;
        EXPECT_EQ(steel_.selectDiameter(c.mm), c.found) << c.mm;
        EXPECT_EQ(diameter_, c.index) << c.mm;
    }
    EXPECT_TRUE(steel_.selectSteelClassByName(u"10 216"));
    EXPECT_EQ(grade_, 0);
    EXPECT_EQ(second_, 0);
    EXPECT_FALSE(steel_.selectSteelClassByName(u"no such grade"));
    EXPECT_EQ(grade_, -1);

    // The user picked grade 2 in the first list while 11 mm was chosen: the next larger diameter.
    combos_[2].ResetContent();
    combos_[2].AddString(u"11.0");
    diameter_ = 0;
    grade_ = 2;
    steel_.onSteelChanged(1);
    EXPECT_EQ(second_, 2);
    EXPECT_EQ(combos_[1].GetCurSel(), 2);
    EXPECT_EQ(steel_.getDiameterMm(), 12.0);
    EXPECT_DOUBLE_EQ(steel_.getDiameterStorage(), 0.012);
    EXPECT_DOUBLE_EQ(steel_.getDiameter(), 12.0) << "a drawing in millimetres";
    // And back from the second list.
    second_ = 1;
    steel_.onSteelChanged(0);
    EXPECT_EQ(grade_, 1);
    EXPECT_EQ(combos_[0].GetCurSel(), 1);
}

TEST_F(SteelLists, GradeTextsFitTheCallersBuffers)
{
    const std::string longName(60, 'G');
    std::ofstream(dir_ / "CSNTMSDS.DAT", std::ios::binary) << longName << " | " << longName << " | 1 | 8,10\n";
    ASSERT_TRUE(steel_.fillCombos());
    char16_t first[kSteelTextCapacity + 4], second[kSteelTextCapacity + 4];
    for (auto& c : first) c = u'#';
    for (auto& c : second) c = u'#';
    steel_.getSteelClasses(first, second);
    EXPECT_EQ(std::u16string(first), std::u16string(kSteelTextCapacity - 1, u'G'));
    EXPECT_EQ(std::u16string(second), std::u16string(kSteelTextCapacity - 1, u'G'));
    EXPECT_EQ(first[kSteelTextCapacity], u'#') << "nothing written past the 50 characters";
    EXPECT_EQ(second[kSteelTextCapacity], u'#');
}

TEST_F(SteelLists, BarsPickedInTheDrawing)
{
    ASSERT_TRUE(steel_.fillCombos());
    // A 16 mm bar of B500B; the given grade 10 216 does not list 16: the bar's own grade is kept.
    pick_(1, 16.0, u"B500B");
    double mm = 0;
    char16_t barGrade[257] = {};
    ASSERT_TRUE(steel_.getBarDiameterMm(u"10 216", &mm, barGrade));
    EXPECT_DOUBLE_EQ(mm, 16.0);
    EXPECT_EQ(std::u16string(barGrade), u"B500B");
    // The given grade lists it: the bar's grade text is emptied.
    ASSERT_TRUE(steel_.getBarDiameterMm(u"10 505", &mm, barGrade));
    EXPECT_EQ(std::u16string(barGrade), u"");
    // Neither grade lists 14 mm.
    pick_(1, 14.0, u"B500B");
    EXPECT_FALSE(steel_.getBarDiameterMm(u"10 216", &mm, barGrade));

    int32_t diameterIndex = -1, gradeIndex = -1;
    pick_(1, 16.0, u"B500B");
    ASSERT_TRUE(steel_.findBarDiameter(u"10 216", &diameterIndex, &gradeIndex));
    EXPECT_EQ(gradeIndex, 3);
    EXPECT_EQ(diameterIndex, 2);
    ASSERT_TRUE(steel_.findBarDiameter(u"10 505", &diameterIndex, &gradeIndex));
    EXPECT_EQ(diameterIndex, 3);

    char16_t grade[100] = {};
    ASSERT_TRUE(steel_.getBarSteel(grade, &gradeIndex));
    EXPECT_EQ(std::u16string(grade), u"B500B");
    EXPECT_EQ(gradeIndex, 3);
    pick_(1, 16.0, u"unknown");
    EXPECT_FALSE(steel_.getBarSteel(grade, &gradeIndex));

    // The user cancels the pick: false, no message.
    pick_(0, 0, nullptr);
    EXPECT_FALSE(steel_.getBarDiameterMm(u"10 216", &mm, barGrade));
    EXPECT_FALSE(steel_.findBarDiameter(u"10 216", &diameterIndex, &gradeIndex));
    EXPECT_TRUE(kit::boxes().empty());
}

// The steel lists of a bar dialog (template 401, its lists open) over the delivered tables.
class SteelDialog : public CDialog {
public:
    SteelDialog() : CDialog(401u) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int i = 0; i < 3; ++i) lists[i].SubclassDlgItem(1011 + i, this);
        steel.setSteelCombos(&grade, &lists[0], &second, &lists[1]);
        steel.setDiameterCombo(&diameter, &lists[2]);
        filled = steel.fillCombos();
        lists[0].SetCurSel(grade);
        if (lists[1].IsWindowEnabled()) lists[1].SetCurSel(second);
        lists[2].SetCurSel(diameter);
        for (int i = 0; i < 3; ++i) {
            for (int n = 0; n < lists[i].GetCount(); ++n) {
                CString text;
                lists[i].GetLBText(n, text);
                items[i] += std::u16string(static_cast<const char16_t*>(text)) + u";";
            }
        }
        return TRUE;
    }

    CComboBox lists[3];
    CSteelObject steel;
    int32_t grade = -1, second = -1, diameter = -1;
    bool filled = false;
    std::u16string items[3];
};

TEST_F(SteelLists, DeliveredTablesInTheBarDialogsLists)
{
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/DAT"));
    kit::fs::create_directories(UIKIT_SNAPSHOTS);
    ::setenv("ORVA_UI_SNAPSHOTS", UIKIT_SNAPSHOTS, 1);
    struct Case {
        int32_t standard;
        const char* picture;
        std::u16string grades, marks, diameters;
        int32_t grade;  // the settings' default grade where the table has it, else the first
    } cases[] = {
        {0, "delivered_csn_steel", u"10 216;10 425;10 505;B500A;B500B;", u"E;V;R;A;B;",
         u"6.0;8.0;10.0;12.0;14.0;16.0;18.0;20.0;22.0;25.0;28.0;32.0;", 2},
        {1, "delivered_eurocode_steel", u"B500A;B500B;B500C;", u"", u"6.0;8.0;10.0;12.0;14.0;16.0;20.0;25.0;28.0;32.0;40.0;",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        kit::concrete().Standard = c.standard;
        SteelDialog dialog;
        kit::controlsResources();
        ui::script::clear();
        std::string error;
        ASSERT_TRUE(ui::script::load(win::utf8ToUtf16(std::string("snapshot ") + c.picture + "\nok\n"), &error)) << error;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.filled);
        EXPECT_EQ(dialog.items[0], c.grades);
        EXPECT_EQ(dialog.items[1], c.marks);
        EXPECT_EQ(dialog.items[2], c.diameters);
        EXPECT_EQ(dialog.grade, c.grade);
        EXPECT_TRUE(kit::fs::exists(kit::fs::path(UIKIT_SNAPSHOTS) / (std::string(c.picture) + ".png")));
    }
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(kit::boxes().empty());
}

}  // namespace
