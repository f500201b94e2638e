// PvReoCommon.dll over fixture tables in a TZRCDAT folder of the test's own, bound by name as callers do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "PvReoCommon.h"
#include "UnitsAndInputs.h"
#include "kit_fixture.h"
#include "ui/afx.h"
#include "win/env.h"

namespace {

// Defined before kTables, whose CSNBSA.DAT text is built from it: namespace-scope objects of one
// file are initialised in the order of their definitions.
const std::string kName50(50, 'G');  // a grade name that fills a record's whole field

// The tables of every design code; each test may replace one.
const std::pair<const char*, std::string> kTables[] = {
    {"CSNBRS.DAT", "# CSN concrete classes\nB20\n\nB30\n"},
    {"CSNTMSDS.DAT",
     "# CSN steel grades\n10 216 | E | 210 | 6,8,10\n\n10 505 | R | 490 | 8,10,12,\nB500A | 10 505 | 500 | 12\n"
     "B500B | 10 505\nB500C | X | 500 | 8,10,12\n"},
    {"CSNBSA.DAT", "10 505 | B20 | PU | 40\n | | PK | 50\n | B30 | PK | 35\n" + kName50 + " | B20 | PU | 77\n"},
    {"CSNSRS.DAT",
     "# group\nA\n10 216 | 1 | 2 | 3 | 4\n# the same heading again\nA\n10 216 | 9 | 9 | 9 | 9\n# group\nB\n"
     "10 505 | 5 | 6 | 7 | 8\n"},
    {"EUROSFMB.DAT", "B500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\n"},
    {"EUROBFC.DAT", "C20/25 | 20 | 25 | 2.2 | 1.5\nC25/30 | 25 | 30 | 2.6 | 1.8\n"},
    {"DINTMSDS.DAT", "BSt 500 S | IV S | 500 | 6,8,10 | 550\n"},
    {"DINBSAB.DAT", "alpha | 0.7\nbeta | 1.0\n\nB25 | 12 | 40 | 60\n | 14 | 45 | 65\nB35 | 12 | 30 | 50\n"},
    {"DINBSAM.DAT", "alpha | 0.7\nB25 | 12 | 40 | 60\n"},  // no blank line: all of it is section 1
    {"NENTMSDS.DAT", "FeB 500 | 435 | 500 | 8,10\nFeB 400 | 348 | 400 | 10,12\n"},
    {"NENBFC.DAT", "B25\nB35\n"},
};

// The callback carries no context argument, so the names it receives are gathered here. SetUp
// empties it, and a test that lists twice has to clear it in between.
std::u16string g_classes;
// The closing ';' makes a nameless class visible: a blank table line adds a lone ";", as in
// "B20;;B30;".
void collectClass(const char16_t* name) { g_classes += std::u16string(name) + u";"; }

// Each test gets the DLL loaded afresh, a folder of tables named after the test, and real combo
// and list boxes for the exports to fill. The design code is chosen through the Standard field of
// the shared concrete settings, which are saved in SetUp and put back in TearDown, so the tests do
// not influence one another.
class DesignCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        // Drawing units per metre: 1000 means a millimetre drawing. TearDown does not restore it;
        // a test that changes the unit relies on the next SetUp to set it again.
        kit::baseFn<void (*)(double)>("BaseKit_SetUnits")(1000.0);
        saved_.copyFrom(kit::concrete());
        module_ = LoadLibraryW(u"PvReoCommon.dll");
        ASSERT_NE(module_, nullptr) << win::moduleLoadError();
        dir_ = kit::tempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        kit::fs::create_directories(dir_);
        // Written anew before every test, so a table that a test has removed or replaced is back
        // even when the folder survives from an earlier run.
        for (const auto& [name, text] : kTables) write(name, text);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir_.string()));
        // The title is part of an expectation: LayerSets finds "owner" at the end of each
        // DeleteUser log entry.
        parent_ = CreateWindowExW(0, u"Static", u"owner", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        // Neither combo box nor the list box has a sort style, so entries stay in the order they
        // were added and the expected strings can follow the order of the table rows.
        combo_.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent_,
                                      reinterpret_cast<HMENU>(1), nullptr, nullptr));
        labels_.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent_,
                                       reinterpret_cast<HMENU>(2), nullptr, nullptr));
        list_.Attach(CreateWindowExW(0, u"ListBox", u"", WS_CHILD, 0, 0, 100, 100, parent_, reinterpret_cast<HMENU>(3),
                                     nullptr, nullptr));
        win::msgBoxClear();
        g_classes.clear();
    }
    void TearDown() override
    {
        // The wrappers let go of their windows first. DestroyWindow on the parent destroys the
        // children too, and the wrappers' destructors must not act on those handles afterwards.
        combo_.Detach();
        labels_.Detach();
        list_.Detach();
        DestroyWindow(parent_);
        win::setEnv(u"TZRCDAT", std::nullopt);
        kit::concrete().copyFrom(saved_);
        // TearDown also runs after a failed ASSERT in SetUp, when module_ may still be null.
        if (module_) FreeLibrary(module_);
        win::msgBoxClear();
    }
    // Binary mode keeps the line ends as written in kTables. The temporary stream is closed at the
    // end of the statement, so the table is complete on disk before the DLL is called.
    void write(const char* name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
    void standard(int32_t code) { kit::concrete().Standard = code; }
    template <class Fn>
    Fn fn(const char* name)
    {
        Fn f = GetProcAs<Fn>(module_, name);
        // EXPECT rather than ASSERT, because the fatal form works only in functions returning
        // void. Callers pass the type of the header's declaration, so the name is bound at run
        // time but the signature comes from the header.
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    static std::u16string entries(HWND box, bool list = false)
    {
        std::u16string all;
        const int count = static_cast<int>(SendMessageW(box, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT and LB_GETTEXT take no buffer length, so the buffer must hold the
            // longest entry with its terminator; the longest name put into a box here has 200
            // characters.
            char16_t text[300] = {};
            SendMessageW(box, list ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            all += std::u16string(text) + u";";
        }
        return all;
    }
    std::u16string combo() const { return entries(combo_.m_hWnd); }
    void fillCombo(std::initializer_list<const char16_t*> items)
    {
        SendMessageW(combo_.m_hWnd, CB_RESETCONTENT, 0, 0);
        for (const char16_t* t : items) SendMessageW(combo_.m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    // Fills a record field the way the DLL's structures hold text: zero padded, and without a
    // terminator once the text takes all 50 characters. The array reference keeps the size, so
    // sizeof gives the whole 100 bytes and not that of a pointer.
    static void put(char16_t (&field)[50], const char16_t* text)
    {
        std::memset(field, 0, sizeof field);
        std::memcpy(field, text, std::min<size_t>(win::length(text), 50) * sizeof(char16_t));
    }

    HMODULE module_ = nullptr;
    kit::fs::path dir_;
    TZDataConcrete saved_;
    HWND parent_ = nullptr;
    CComboBox combo_, labels_;
    CListBox list_;
};

}  // namespace

TEST_F(DesignCodes, SteelListsOfTheCurrentCode)
{
    auto fillSteel = fn<decltype(&FillComboSteel)>("FillComboSteel");
    auto fillDiameter = fn<decltype(&FillComboDiameter)>("FillComboDiameter");
    auto fillAll = fn<decltype(&FillComboAllDiameter)>("FillComboAllDiameter");
    auto fillList = fn<decltype(&FillListBoxDiameter)>("FillListBoxDiameter");
    auto classIndex = fn<decltype(&GetClassIndex)>("GetClassIndex");

    standard(0);
    EXPECT_TRUE(fillSteel(&combo_, &labels_));
    // A blank line is a grade without a name; "10 505" after the last '|' is the word "10".
    EXPECT_EQ(combo(), u"10 216;;10 505;B500A;B500B;B500C;");
    EXPECT_EQ(entries(labels_.m_hWnd), u"E;;R;10 505;10;X;");
    // Filled again, the lists hold each grade once.
    EXPECT_TRUE(fillSteel(&combo_, &labels_));
    EXPECT_EQ(combo(), u"10 216;;10 505;B500A;B500B;B500C;");
    EXPECT_EQ(entries(labels_.m_hWnd), u"E;;R;10 505;10;X;");
    EXPECT_EQ(classIndex(u"10 505"), 2);
    EXPECT_EQ(classIndex(u"10 5"), -1);

    // The position is a row of the steel table, not an entry of the box. Row 1 is the blank line
    // and row 4, "B500B | 10 505", ends before the diameter field; both count as found and give
    // the single entry "0.0".
    struct Case {
        int32_t position;
        bool filled;
        const char16_t* entries;
    } cases[] = {
        {2, true, u"8.0;10.0;12.0;"},  // "8,10,12,": the closing comma adds no diameter
        {1, true, u"0.0;"},
        {4, true, u"0.0;"},
        {-1, false, u"x;"},
        {9, false, u"x;"},
    };
    for (const Case& c : cases) {
        fillCombo({u"x"});
        // Real positions start from an empty box, so only what the call adds is compared. For -1
        // the "x" stays in and must survive the refused call.
        if (c.position >= 0) SendMessageW(combo_.m_hWnd, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(fillDiameter(&combo_, c.position) != 0, c.filled) << c.position;
        // Position 9 has an emptied box and no such row, so nothing is expected there in place of
        // the "x;" of its case.
        EXPECT_EQ(combo(), c.position >= 0 && !c.filled ? u"" : c.entries) << c.position;
    }

    EXPECT_TRUE(fillList(&list_, u"10 216"));
    EXPECT_EQ(entries(list_.m_hWnd, true), u"6.0;8.0;10.0;");
    EXPECT_FALSE(fillList(&list_, u"none"));

    standard(4);  // grades "8,10" and "10,12": each diameter once, in order of first appearance
    fillCombo({});
    EXPECT_TRUE(fillAll(&combo_));
    EXPECT_EQ(combo(), u"8.0;10.0;12.0;");

    standard(1);  // no labels under the Eurocode: the previous code's grades and labels go
    fillCombo({u"x"});
    SendMessageW(labels_.m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"E"));
    EXPECT_TRUE(fillSteel(&combo_, &labels_));
    EXPECT_EQ(combo(), u"B500B;");
    EXPECT_EQ(entries(labels_.m_hWnd), u"");

    standard(3);  // BS has no tables
    EXPECT_FALSE(fillSteel(&combo_, &labels_));
    EXPECT_EQ(classIndex(u"B500B"), -1);
    standard(0);
    win::setEnv(u"TZRCDAT", std::nullopt);
    // Without the table folder this list just answers false. The check below confirms that no
    // message appears, unlike for the anchorage lookups and the class list.
    EXPECT_FALSE(fillAll(&combo_));
    EXPECT_TRUE(kit::boxes().empty());
}

TEST_F(DesignCodes, DiameterChoice)
{
    auto sel = fn<decltype(&SelClassSteel)>("SelClassSteel");
    standard(0);
    // index and diameter go in and come out. Row 5 is B500C with 8, 10 and 12: a wanted 11 moves
    // up to 12 at index 2, while 7.96 is written with one decimal as "8.0" and so finds index 0
    // and returns 8.
    struct Case {
        int32_t position, index;
        double diameter;
        int32_t wantIndex;
        double wantDiameter;
        const char16_t* entries;
    } cases[] = {
        {5, -1, 0, -1, 0, u"8.0;10.0;12.0;"},  // nothing chosen yet
        {5, 0, 11, 2, 12, u"8.0;10.0;12.0;"},  // the first entry above
        {5, 0, 14, 2, 12, u"8.0;10.0;12.0;"},  // none above: the last
        {5, 0, 10, 1, 10, u"8.0;10.0;12.0;"},
        {5, 0, 7.96, 0, 8, u"8.0;10.0;12.0;"}, // "8.0" found by its text
        {9, 0, 11, 0, 11, u""},                // a grade that is not there
    };
    for (const Case& c : cases) {
        // The "old" entry must be gone after each call, also for row 9, where the box ends up
        // empty while index and diameter keep the values passed in.
        fillCombo({u"old"});
        int32_t index = c.index;
        double diameter = c.diameter;
        sel(c.position, &combo_, &index, &diameter);
        EXPECT_EQ(index, c.wantIndex) << c.diameter;
        EXPECT_EQ(diameter, c.wantDiameter) << c.diameter;
        EXPECT_EQ(combo(), c.entries) << c.diameter;
    }
}

TEST_F(DesignCodes, IndexesAndDefaults)
{
    auto diameterIndex = fn<decltype(&GetDiameterIndex)>("GetDiameterIndex");
    auto defaultClass = fn<decltype(&GetDefaultClass)>("GetDefaultClass");
    standard(0);
    UnitsAndInputs units;
    EXPECT_EQ(diameterIndex(&units, 10, u"10 216"), 2);  // millimetres in a millimetre drawing
    EXPECT_EQ(diameterIndex(&units, 12, u"10 505"), 2);
    // In a millimetre drawing 0.01 means a hundredth of a millimetre, which no row lists. With one
    // unit per metre, set next, the same 0.01 is 10 mm, the third of 6, 8, 10.
    EXPECT_EQ(diameterIndex(&units, 0.01, u"10 216"), -1);
    kit::baseFn<void (*)(double)>("BaseKit_SetUnits")(1.0);
    EXPECT_EQ(diameterIndex(&units, 0.01, u"10 216"), 2);  // compared after the drawing's conversion
    EXPECT_EQ(diameterIndex(&units, 0.01, u"none"), -1);

    fillCombo({u"B500A", u"B500B"});
    // The lower-case spelling finds "B500B" at index 1, which the fallback to the first entry
    // could not give, so the comparison ignores case. "B500" is only the beginning of a name and
    // falls back to 0.
    kit::concrete().dataBar.setSteelClassCSN(u"b500b");
    kit::concrete().dataBar.setSteelClassEUR(u"B500");
    struct Case {
        int32_t standard;
        int32_t index;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {4, -1}};
    // A grade the list lacks gives its first; NEN keeps its grade elsewhere.
    kit::concrete().dataBar.setSteelClassDIN(u"Z");
    for (const Case& c : cases) {
        standard(c.standard);
        // B500A stands at index 0, so if NEN took its grade from the BS setting the answer would
        // be 0 instead of the expected -1.
        kit::concrete().dataBar.setSteelClassBS(u"B500A");
        // No case expects 99, so an index the call left unwritten would show up.
        int32_t index = 99;
        defaultClass(&index, &combo_);
        EXPECT_EQ(index, c.index) << c.standard;
    }
}

TEST_F(DesignCodes, ConcreteClassesAndStrengths)
{
    auto classes = fn<decltype(&GetConcreteClasses)>("GetConcreteClasses");
    auto strength = fn<decltype(&GetCsnStrength)>("GetCsnStrength");
    standard(0);
    EXPECT_TRUE(classes(collectClass));
    EXPECT_EQ(g_classes, u"B20;;B30;");
    g_classes.clear();
    standard(3);
    EXPECT_TRUE(classes(collectClass));
    // BS answers true without a single name: having no classes to list is not a failure there.
    EXPECT_EQ(g_classes, u"");
    standard(2);  // no DINBFC.DAT: told to the user, answered false, nothing thrown
    EXPECT_FALSE(classes(collectClass));
    EXPECT_EQ(kit::boxes().size(), 1u);
    // Cleared so that the count at the end of the test covers only the strength queries. It also
    // shows that an unknown group or another design code answers false without a message.
    win::msgBoxClear();

    standard(0);
    CurDiameterData record{};
    put(record.steelGrade, u"10 216");
    // Rows belong to the heading above them. "A" occurs twice, and its first "10 216" row gives 1,
    // 2, 3, 4; the 9s of the second group must not appear.
    put(record.groupText, u"A");
    EXPECT_TRUE(strength(&record));
    EXPECT_EQ(record.strengths[0], 1);  // the first of two groups with the same heading
    EXPECT_EQ(record.strengths[3], 4);
    put(record.steelGrade, u"10 505");
    put(record.groupText, u"B");
    EXPECT_TRUE(strength(&record));
    EXPECT_EQ(record.strengths[2], 7);
    put(record.groupText, u"C");
    EXPECT_FALSE(strength(&record));
    standard(1);
    EXPECT_FALSE(strength(&record));

    standard(0);
    win::setEnv(u"TZRCDAT", std::nullopt);
    EXPECT_FALSE(strength(&record));
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"The environment variable TZRCDAT is not set.");
}

TEST_F(DesignCodes, AnchorageValues)
{
    auto csn = fn<decltype(&GetCsnAnchor)>("GetCsnAnchor");
    auto din = fn<decltype(&GetDinAnchor)>("GetDinAnchor");
    auto fyk = fn<decltype(&GetDinFyk)>("GetDinFyk");
    auto nen = fn<decltype(&GetNenFsrepFs)>("GetNenFsrepFs");

    // An empty field in the table repeats the one above. Bond 3 reads " | | PK | 50" as grade 10
    // 505, class B20 and gets 50, while bond 0 takes the PU row and gets 40. An unknown class such
    // as B40 fails and leaves anchorValue as it was.
    struct CsnCase {
        const char16_t* grade;
        const char16_t* cls;
        int32_t bond;
        bool found;
        double value;
    } csnCases[] = {
        {u"10 505", u"B20", 3, true, 50}, {u"10 505", u"B20", 0, true, 40},
        {u"10 505", u"B20", 4, true, 40},  // "B" is missing: the class's first row
        {u"10 505", u"B30", 2, true, 35},  {u"10 505", u"B40", 0, false, -1},
    };
    standard(0);
    for (const CsnCase& c : csnCases) {
        AnchorLengthData r{};
        put(r.steelGrade, c.grade);
        put(r.concreteClass, c.cls);
        r.bondCondition = c.bond;
        // No table holds -1, so it marks a value the call did not write.
        r.anchorValue = -1;
        EXPECT_EQ(csn(&r) != 0, c.found) << win::utf16ToUtf8(c.cls) << " " << c.bond;
        EXPECT_EQ(r.anchorValue, c.value) << win::utf16ToUtf8(c.cls) << " " << c.bond;
    }
    {
        // A grade name of all 50 characters, without a terminator, is read within its field.
        AnchorLengthData r{};
        for (int i = 0; i < 50; ++i) r.steelGrade[i] = u'G';
        put(r.concreteClass, u"B20");
        EXPECT_TRUE(csn(&r));
        // 77 stands only in the row of the 50-character grade, so the field was compared at its
        // full length and nothing behind it was read as part of the name.
        EXPECT_EQ(r.anchorValue, 77);
    }

    // Groups start after the first blank line, so the alpha and beta rows are not searched. For
    // B25 and 12 mm the row "12 | 40 | 60" gives 40 for column 0 and 60 for column 1. The 14 mm
    // row leaves its class empty and still belongs to B25. Diameters must be equal exactly:
    // 12.000001 finds nothing.
    struct DinCase {
        int32_t mesh;
        double diameter;
        int32_t column;
        bool found;
        double value;
    } dinCases[] = {
        {0, 12.0, 0, true, 40},      {0, 12.0, 1, true, 60}, {0, 14.0, 1, true, 65},
        {0, 12.000001, 0, false, -1}, {0, 12.0, 2, true, -1},  // another column writes nothing
        {0x100, 12.0, 0, true, 40},   // only the low byte selects the mesh table
        {1, 12.0, 0, false, -1},      // a table without a blank line has no groups
    };
    standard(2);
    for (const DinCase& c : dinCases) {
        AnchorLengthData r{};
        put(r.concreteClass, u"B25");
        r.diameter = c.diameter;
        r.dinColumn = c.column;
        r.anchorValue = -1;
        EXPECT_EQ(din(c.mesh, &r) != 0, c.found) << c.mesh << " " << c.diameter << " " << c.column;
        EXPECT_EQ(r.anchorValue, c.value) << c.mesh << " " << c.diameter << " " << c.column;
    }
    double value = 0;
    EXPECT_TRUE(fyk(u"BSt 500 S", &value));
    // The last field of the row, not the 500 in the third.
    EXPECT_EQ(value, 550);
    EXPECT_FALSE(fyk(u"BSt 420", &value));
    double fsrep = 0, fs = 0;
    // Still under DIN, so the NEN query is refused although the grade is in the NEN table; it
    // succeeds once the code is switched.
    EXPECT_FALSE(nen(u"FeB 500", &fsrep, &fs));
    standard(4);
    EXPECT_TRUE(nen(u"FeB 500", &fsrep, &fs));
    EXPECT_EQ(fsrep, 435);
    EXPECT_EQ(fs, 500);

    // A missing anchorage table is told to the user and answered false instead of thrown.
    standard(2);
    kit::fs::remove(dir_ / "DINBSAB.DAT");
    AnchorLengthData r{};
    EXPECT_FALSE(din(0, &r));
    // One message for the whole test: the lookups above that found no row, or were asked under
    // another code, answered false silently.
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"DINBSAB.DAT was not found.");
}

TEST_F(DesignCodes, EuroAnchorWritesSteelValuesBeforeTheConcreteLookup)
{
    auto euro = fn<decltype(&GetEuroAnchor)>("GetEuroAnchor");
    standard(1);
    // The steel row is looked up first and its values 3 and 500 are written at once. An unknown
    // concrete class therefore answers false with those two already changed, while an unknown
    // steel grade leaves all outputs at -1. Callers have to go by the answer, not by the outputs.
    struct Case {
        const char16_t* steel;
        const char16_t* concrete;
        bool found;
        int32_t integer;
        double steelValue, c1, c3;
    } cases[] = {
        {u"B500B", u"C25/30", true, 3, 500, 25, 2.6},
        {u"B500B", u"C99/99", false, 3, 500, -1, -1},
        {u"B420", u"C25/30", false, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t integer = -1;
        double s = -1, c1 = -1, c3 = -1;
        EXPECT_EQ(euro(c.steel, c.concrete, &integer, &s, &c1, &c3) != 0, c.found) << win::utf16ToUtf8(c.concrete);
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(s, c.steelValue);
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(c3, c.c3);
    }
    kit::fs::remove(dir_ / "EUROBFC.DAT");
    int32_t integer = -1;
    double s = -1, c1 = -1, c3 = -1;
    EXPECT_FALSE(euro(u"B500B", u"C25/30", &integer, &s, &c1, &c3));
    // The steel values are written even when the concrete table cannot be opened, just as for an
    // unknown class.
    EXPECT_EQ(s, 500);
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"EUROBFC.DAT was not found.");
    standard(0);
    EXPECT_FALSE(euro(u"B500B", u"C25/30", &integer, &s, &c1, &c3));
}

// A missing anchorage table, or no table folder at all, is named to the user: once, whichever code reads it.
// The list of concrete classes the same (the edit sheets fill their class box from it).
TEST_F(DesignCodes, MissingAnchorageTableIsNamed)
{
    auto csn = fn<decltype(&GetCsnAnchor)>("GetCsnAnchor");
    auto euro = fn<decltype(&GetEuroAnchor)>("GetEuroAnchor");
    auto din = fn<decltype(&GetDinAnchor)>("GetDinAnchor");
    auto classes = fn<decltype(&GetConcreteClasses)>("GetConcreteClasses");
    // Each case removes one table and names the query that needs it. mesh picks between the two
    // DIN tables, and classList asks for the class names instead of an anchorage value.
    const struct {
        int32_t standard;
        const char* removed;
        int32_t mesh;
        const char16_t* message;
        bool classList = false;
    } cases[] = {
        {0, "CSNBSA.DAT", 0, u"CSNBSA.DAT was not found."},
        {1, "EUROBFC.DAT", 0, u"EUROBFC.DAT was not found."},
        {2, "DINBSAM.DAT", 1, u"DINBSAM.DAT was not found."},
        {0, "CSNBRS.DAT", 0, u"CSNBRS.DAT was not found.", true},
        {1, "EUROBFC.DAT", 0, u"EUROBFC.DAT was not found.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Every pass deletes a file, so the full set is written again first; otherwise a later
        // case could fail because of an earlier one's table.
        for (const auto& [name, text] : kTables) write(name, text);
        kit::fs::remove(dir_ / c.removed);
        standard(c.standard);
        win::msgBoxClear();
        AnchorLengthData r{};
        put(r.steelGrade, c.standard == 0 ? u"10 505" : u"B500B");
        put(r.concreteClass, c.standard == 0 ? u"B20" : u"B25");
        int32_t integer = -1;
        double v = -1, c1 = -1, c3 = -1;
        // classList is tested first because its cases share the codes 0 and 1 with the anchorage
        // cases. A null callback is enough, as no name is expected without the table.
        const bool answered = c.classList       ? classes(nullptr) != 0
                              : c.standard == 0 ? csn(&r) != 0
                              : c.standard == 1 ? euro(u"B500B", u"C25/30", &integer, &v, &c1, &c3) != 0
                                                : din(c.mesh, &r) != 0;
        EXPECT_FALSE(answered);
        ASSERT_EQ(kit::boxes().size(), 1u);
        EXPECT_EQ(kit::boxes()[0].text, c.message);
        EXPECT_EQ(kit::boxes()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    }
    // The tables' folder itself unset: its variable is named.
    for (const auto& [name, text] : kTables) write(name, text);
    // All tables are back in place by now, so only the unset variable can cause the failure.
    win::setEnv(u"TZRCDAT", std::nullopt);
    standard(0);
    win::msgBoxClear();
    AnchorLengthData r{};
    put(r.steelGrade, u"10 505");
    put(r.concreteClass, u"B20");
    EXPECT_FALSE(csn(&r));
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"The environment variable TZRCDAT is not set.");
}

// The delivered tables (build/bin/DAT) answer each standard's queries.
TEST_F(DesignCodes, DeliveredTablesAnswerTheQueries)
{
    // Takes the place of the fixture's folder for this test. TearDown unsets the variable in any
    // case, so nothing has to be restored here.
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/DAT"));
    auto classes = fn<decltype(&GetConcreteClasses)>("GetConcreteClasses");
    auto csn = fn<decltype(&GetCsnAnchor)>("GetCsnAnchor");
    auto strength = fn<decltype(&GetCsnStrength)>("GetCsnStrength");
    auto euro = fn<decltype(&GetEuroAnchor)>("GetEuroAnchor");
    auto din = fn<decltype(&GetDinAnchor)>("GetDinAnchor");
    auto fyk = fn<decltype(&GetDinFyk)>("GetDinFyk");
    auto nen = fn<decltype(&GetNenFsrepFs)>("GetNenFsrepFs");
    auto classIndex = fn<decltype(&GetClassIndex)>("GetClassIndex");

    // Only the first name and the number of names are fixed. The names are counted by their ';',
    // so a blank line in a delivered table would count too.
    struct Classes {
        int32_t standard;
        const char16_t* first;
        size_t count;
    } lists[] = {{0, u"B10;", 12}, {1, u"C12/15;", 14}, {2, u"B15;", 5}, {3, u"", 0}, {4, u"B15;", 6}};
    for (const Classes& l : lists) {
        standard(l.standard);
        g_classes.clear();
        EXPECT_TRUE(classes(collectClass)) << l.standard;
        EXPECT_EQ(g_classes.substr(0, win::length(l.first)), l.first) << l.standard;
        EXPECT_EQ(static_cast<size_t>(std::count(g_classes.begin(), g_classes.end(), u';')), l.count) << l.standard;
    }

    standard(0);
    EXPECT_EQ(classIndex(u"10 505"), 2);  // the settings' default CSN grade
    // Only the first element spells out std::pair; the list's element type is deduced from it and
    // the other braces are converted to it.
    for (auto [bond, multiple] : {std::pair{0, 25.0}, {1, 25.0}, {4, 35.0}}) {
        AnchorLengthData r{};
        put(r.steelGrade, u"10 505");
        put(r.concreteClass, u"B30");
        r.bondCondition = bond;
        EXPECT_TRUE(csn(&r)) << bond;
        EXPECT_EQ(r.anchorValue, multiple) << bond;
    }
    CurDiameterData bend{};
    put(bend.steelGrade, u"10 216");
    put(bend.groupText, u"B20");
    EXPECT_TRUE(strength(&bend));
    EXPECT_EQ(bend.strengths[2], 190);  // a plain bar: at most 240 MPa
    EXPECT_EQ(bend.strengths[3], 210);

    standard(1);
    int32_t highBond = 0;
    double fy = 0, fck = 0, fctk = 0;
    EXPECT_TRUE(euro(u"B500B", u"C25/30", &highBond, &fy, &fck, &fctk));
    EXPECT_EQ(highBond, 1);
    EXPECT_EQ(fy, 500);
    EXPECT_EQ(fck, 25);
    EXPECT_EQ(fctk, 1.8);

    standard(2);
    // The delivered DIN values are lengths, not multiples of the diameter: 480 is 40 times 12,
    // 1120 is 40 times 28, 180 is 40 times 4.5, and zone 1 doubles 480 to 960.
    struct Din {
        int32_t mesh;
        double diameter;
        int32_t zone;
        double length;
    } dins[] = {{0, 12, 0, 480}, {0, 12, 1, 960}, {0, 28, 0, 1120}, {1, 4.5, 0, 180}};
    for (const Din& d : dins) {
        AnchorLengthData r{};
        put(r.concreteClass, u"B25");
        r.diameter = d.diameter;
        r.dinColumn = d.zone;
        EXPECT_TRUE(din(d.mesh, &r)) << d.diameter;
        EXPECT_EQ(r.anchorValue, d.length) << d.diameter;
    }
    double beta = 0;
    EXPECT_TRUE(fyk(u"BSt 420 S", &beta));
    EXPECT_EQ(beta, 420);

    standard(4);
    double rep = 0, fs = 0;
    EXPECT_TRUE(nen(u"FeB 400", &rep, &fs));
    EXPECT_EQ(rep, 400);
    EXPECT_EQ(fs, 348);
    EXPECT_TRUE(kit::boxes().empty());
}

TEST_F(DesignCodes, LayerSets)
{
    auto fill = fn<decltype(&FillComboLayer)>("FillComboLayer");
    auto setAct = fn<decltype(&SetActComboLayer)>("SetActComboLayer");
    auto remove = fn<decltype(&DeleteComboLayer)>("DeleteComboLayer");
    auto check = fn<decltype(&CheckLayerName)>("CheckLayerName");
    auto dialog = fn<decltype(&LayerDlg)>("LayerDlg");

    // Without the layer manager: told once per call, failure values.
    EXPECT_EQ(dialog(2, 1, 2), -1);
    EXPECT_EQ(check(nullptr, u"name"), 0);
    EXPECT_FALSE(fill(&combo_, 2));
    ASSERT_EQ(kit::boxes().size(), 3u);
    EXPECT_EQ(kit::boxes()[0].text, u"PvReoLayerManager.orx was not found.");

    // Has to come after the three calls above, which need the module not to be loaded yet.
    HMODULE layer = LoadLibraryW(kit::modPath("layer/PvReoLayerManager.orx").c_str());
    ASSERT_NE(layer, nullptr) << win::moduleLoadError();
    auto log = GetProcAs<const char16_t* (*)()>(layer, "LayerKit_Log");
    auto reset = GetProcAs<void (*)(int32_t, uint8_t)>(layer, "LayerKit_Reset");

    // Reset sets what the module answers next and empties its log, so each log check sees only the
    // calls made since. A second argument of 0 makes SetActualUser fail.
    reset(1, 1);
    EXPECT_TRUE(fill(&combo_, 2));
    EXPECT_EQ(combo(), u"Set A;Set B2;");
    EXPECT_TRUE(setAct(1, &combo_, 3));
    EXPECT_EQ(combo(), u"Set A;Set B;");
    // Setting the active set refills the box afterwards from the same group, hence the second
    // GetKeyWordLayers with 1 and the change from "Set B2" to "Set B".
    EXPECT_EQ(std::u16string(log()), u"GetKeyWordLayers 2;SetActualUser 1 3;GetKeyWordLayers 1;");
    reset(1, 0);
    EXPECT_FALSE(setAct(1, &combo_, 3));
    EXPECT_EQ(combo(), u"Set A;Set B;");

    const std::u16string longName(200, u'L');
    // Answers 0 and 1 take the entry out of the box and 2 succeeds but leaves it. Anything else,
    // here -1 and 3, fails and leaves the box alone.
    struct Case {
        int32_t answer;
        bool result;
        const char16_t* left;
    } cases[] = {{2, true, u"Set A;x;"}, {1, true, u"x;"}, {0, true, u"x;"}, {-1, false, u"Set A;x;"}, {3, false, u"Set A;x;"}};
    for (const Case& c : cases) {
        fillCombo({u"Set A", u"x"});
        reset(c.answer, 1);
        EXPECT_EQ(remove(2, &combo_, 0) != 0, c.result) << c.answer;
        EXPECT_EQ(combo(), c.left) << c.answer;
        EXPECT_EQ(std::u16string(log()), u"DeleteUser Set A 0 2 owner;");
    }
    // The answer is the delete message's: removing the last entry answers false.
    fillCombo({u"Set A"});
    reset(1, 1);
    // CB_DELETESTRING returns how many entries remain: 1 in the cases above, where "x" was left,
    // but 0 here, which reads as false although the set was deleted.
    EXPECT_FALSE(remove(2, &combo_, 0));
    EXPECT_EQ(combo(), u"");
    fillCombo({longName.c_str(), u"x"});
    reset(1, 1);
    EXPECT_TRUE(remove(2, &combo_, 0));  // a name longer than 104 characters is passed whole
    EXPECT_EQ(std::u16string(log()), u"DeleteUser " + longName + u" 0 2 owner;");

    EXPECT_EQ(check(parent_, u"a*b"), 0);
    EXPECT_EQ(check(parent_, u"beams"), 1);
    reset(1, 1);
    EXPECT_EQ(dialog(3, 7, 8), 1);
    EXPECT_EQ(std::u16string(log()), u"ParamsGroup 3 7 8;");
    // Still the three messages from before the module was loaded: a refused name such as "a*b"
    // adds none.
    EXPECT_EQ(kit::boxes().size(), 3u);
    FreeLibrary(layer);
}
