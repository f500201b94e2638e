// The operations the placing dialogs share, in the test's own process over the bar dialog tests' bar
// plug-in (every mark a 12 mm bar, a settable current cut) and the catalogue tests' base plug-in
// (two decimals for lengths) and text database.
#include <gtest/gtest.h>

#include <string>

#include "InsertApp.h"
#include "ProcAddress.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class SharedOps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll"), nullptr);
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    void SetUp() override
    {
        combo.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent,
                                     nullptr, nullptr, nullptr));
        setCut(1, u"B-B");
    }
    void TearDown() override { ::DestroyWindow(combo.Detach()); }
    void addCut(const char16_t* name, int32_t group) { combo.SetItemData(combo.AddString(name), DWORD_PTR(group)); }
    static void setCut(uint8_t answer, const char16_t* name)
    {
        GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(answer, name);
    }
    // How many cuts were made current, and the last one (" (other)" unless kind -1 with flag 1).
    static int madeCurrent(std::u16string* last = nullptr)
    {
        char16_t name[100] = {};
        const int count = GetProcAs<int32_t (*)(char16_t*)>(plugin, "ViewCb_MadeCurrent")(name);
        if (last) *last = name;
        return count;
    }
    static inline HMODULE plugin = nullptr;
    static inline HWND parent = nullptr;
    CComboBox combo;
};

TEST_F(SharedOps, CoverAndAxisKeepHalfADiameterApart)
{
    const struct {
        const char16_t* axis;
        const char16_t* cover;
        uint8_t fromAxis;
        uint8_t clamp;
        const char16_t* axisAfter;
        const char16_t* coverAfter;
    } cases[] = {
        {u"12", u"", 1, 0, u"12.00", u"7.00"},
        {u"", u"-8", 0, 1, u"0.00", u"-5.00"},
        {u"", u"-8", 0, 0, u"-3.00", u"-8.00"},
        {u"-3", u"", 1, 1, u"0.00", u"-5.00"},
        {u"-3", u"", 1, 0, u"-3.00", u"-8.00"},
        {u"abc", u"99", 1, 0, u"0.00", u"-5.00"},
    };
    for (const auto& c : cases) {
        CString axis(c.axis), cover(c.cover);
        CInsertApp::syncCoverAndAxis(axis, cover, c.fromAxis, 10, c.clamp);
        EXPECT_EQ(std::u16string(axis.GetString()), c.axisAfter) << win::utf16ToUtf8(c.axis) << int(c.clamp);
        EXPECT_EQ(std::u16string(cover.GetString()), c.coverAfter) << win::utf16ToUtf8(c.cover) << int(c.clamp);
    }
}

TEST_F(SharedOps, ComboItemByData)
{
    int32_t index = 42;
    EXPECT_FALSE(CInsertApp::findComboItemByData(3, &index, combo));
    EXPECT_EQ(index, 42);
    addCut(u"A-A", 3);
    addCut(u"B-B", 7);
    addCut(u"C-C", 7);
    EXPECT_TRUE(CInsertApp::findComboItemByData(7, &index, combo));
    EXPECT_EQ(index, 1);
    index = 42;
    EXPECT_TRUE(CInsertApp::findComboItemByData(9, &index, combo));
    EXPECT_EQ(index, 42);
}

TEST_F(SharedOps, SwitchToCut)
{
    addCut(u"A-A", 3);
    addCut(u"B-B", 7);
    std::u16string last;

    int32_t data = 5;
    CInsertApp::switchToCut(-1, &data, combo);
    EXPECT_EQ(data, 0);
    EXPECT_EQ(madeCurrent(), 0);

    // The cut that is current already: no view changes, the data is still taken.
    data = 0;
    CInsertApp::switchToCut(1, &data, combo);
    EXPECT_EQ(data, 7);
    EXPECT_EQ(madeCurrent(), 0);

    CInsertApp::switchToCut(0, &data, combo);
    EXPECT_EQ(data, 3);
    EXPECT_EQ(madeCurrent(&last), 1);
    EXPECT_EQ(last, u"A-A");

    // While the dialog sets up, the listed cut is only brought forward and the data stays unchosen.
    setCut(1, u"B-B");
    data = -1;
    CInsertApp::switchToCut(0, &data, combo);
    EXPECT_EQ(data, -1);
    EXPECT_EQ(madeCurrent(&last), 1);
    EXPECT_EQ(last, u"A-A (other)");
}

TEST_F(SharedOps, BarInfoLineChecksItsFormat)
{
    CInsertApp app;
    CString text(u"before");
    app.barInfoFormat = u"Mark %s: %c%s mm";
    app.formatBarInfo(4, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"Mark 4: \u00c612.0 mm");
    // A translation whose conversions do not take the three values is shown as it stands.
    for (const char16_t* format : {u"Mark %d: %c%s", u"Mark %s %s", u"%s%c%s%s"}) {
        EXPECT_EQ(FormatBarInfoLine(format, 4, 12.0), format) << win::utf16ToUtf8(format);
    }
    // A mark without a diameter leaves the text.
    text = u"before";
    app.formatBarInfo(0, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"before");
}

TEST_F(SharedOps, VariableSpacingStore)
{
    CInsertApp app;
    const double distances[] = {100, 150, 200};
    const int32_t counts[] = {2, 3, 0};
    app.setVarDistances(3, distances, counts);
    int32_t count = 0;
    double* d = nullptr;
    int32_t* c = nullptr;
    app.getVarDistances(&count, &d, &c);
    ASSERT_EQ(count, 3);
    EXPECT_NE(d, distances);
    EXPECT_EQ(d[2], 200);
    EXPECT_EQ(c[1], 3);

    // The store's own arrays handed back are copied before the old ones go.
    app.setVarDistances(2, d, c);
    app.getVarDistances(&count, &d, &c);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(d[0], 100);
    EXPECT_EQ(d[1], 150);
    EXPECT_EQ(c[0], 2);

    for (int32_t empty : {0, -4}) {
        app.setVarDistances(3, distances, counts);
        app.setVarDistances(empty, distances, counts);
        app.getVarDistances(&count, &d, &c);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(c, nullptr);
    }
}

TEST_F(SharedOps, PickDistanceWithoutInputWritesTheDefaultBack)
{
    // The base plug-in of these tests has no distance input: the text's own value comes back formatted.
    UnitsAndInputs units;
    CString text(u"12.5abc");
    double value = 0;
    CInsertApp::pickDistance(units, text, &value, 5298, 6, 1.0);
    EXPECT_EQ(std::u16string(text.GetString()), u"12.50");
    EXPECT_EQ(value, 12.5);
}

}  // namespace
