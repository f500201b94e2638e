#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TZDataConcrete.h"
#include "test_support.h"

namespace {
using LogFn = const char16_t* (*)();
using SetStandardFn = void (*)(int32_t);
using SetTextFn = void (*)(int32_t, int32_t, const char16_t*);

// The callback type carries no context argument, so the names have to land at file level. Tests
// share this vector and collect only appends, so a test that reads it clears it first.
std::vector<std::u16string> g_names;
void collect(const char16_t* name) { g_names.emplace_back(name); }

class CallFunctions : public BindingFixture {
protected:
    void requireMissing(const char* file)
    {
        if (realModuleOnSearchPath(file)) GTEST_SKIP() << file << " is on the search path";
    }
};
}  // namespace

TEST_F(CallFunctions, WithoutAnyModuleEveryMemberGivesItsFallbackSilently)
{
    requireMissing("PvReoBase.orx");
    requireMissing("PvReoFormwork.orx");
    requireMissing("PvReoModule.orx");
    requireMissing("PvReoConcrete.dll");
    requireMissing("PvReoODBC.dll");

    // Filled beforehand so that a write by a failing call would show: the text must survive the -1
    // below.
    char16_t buffer[20] = u"untouched";
    EXPECT_EQ(api->callTzODBCStringW(13, 5000, buffer, 20, 0, nullptr, 0), -1);
    EXPECT_EQ(std::u16string(buffer), u"untouched");
    EXPECT_EQ(api->callMsgBox(u"text", 16), 0);
    EXPECT_EQ(api->callMsgBoxEx(nullptr, u"text", 16), 0);
    EXPECT_EQ(api->callMsgBoxById(5, 0), 0);
    EXPECT_TRUE(api->callGetActualFormwork().isNull());
    EXPECT_EQ(api->callGetActualElementName(), nullptr);
    // The start value differs from 0, so both a reset and a colour picked by mistake would be
    // noticed after the call.
    int32_t colour = 3;
    EXPECT_EQ(api->callColorDlg(&colour, 1), 0);
    EXPECT_EQ(colour, 3);
    EXPECT_EQ(api->callGetRGBColor(1, 7), 0);
    EXPECT_EQ(api->callGetLineType(&collect), 0);
    EXPECT_EQ(api->callGetLineWidth(nullptr), 0);
    // Here the fallback is a usable width, 0.8, where the neighbouring numeric members fall back
    // to 0.
    EXPECT_DOUBLE_EQ(api->callGetTextStyleWidthFactor(u"Standard"), 0.8);
    EXPECT_EQ(api->callLineTypeDlg(buffer), 0);
    EXPECT_EQ(api->callTextStyleDlg(buffer), 0);
    EXPECT_EQ(api->callGetConcreteClass(), nullptr);
    EXPECT_EQ(api->callGetConcreteStandard(), 0);
    EXPECT_EQ(api->callGetConcStandard(buffer, 20), 0);
    EXPECT_EQ(api->callGetDataConcrete(), nullptr);
    EXPECT_EQ(api->callGetDataBar(), nullptr);
    EXPECT_EQ(api->callGetDataFormworkDraw(), nullptr);
    EXPECT_EQ(api->callGetLogoDWGName(buffer, 20), 0);
    EXPECT_EQ(api->callIsValidLineTypeName(u"X"), 0);
    EXPECT_EQ(api->callIsValidTextStyleName(u"X"), 0);
    EXPECT_EQ(api->callIsMobrelEntityDrawed(), 0);
    EXPECT_EQ(api->callIsConcreteEntityDrawed(), 0);
    EXPECT_DOUBLE_EQ(api->callReadMaxLength(0.012), 0.0);
    EXPECT_FALSE(api->getSizeTextScale());
    // Both start as 0, so finding white afterwards proves that the call writes the outputs even
    // though it returns 0.
    int32_t first = 0, second = 0;
    EXPECT_EQ(api->callGetAcadBackColorsRGB_Arx(&first, &second), 0);
    EXPECT_EQ(first, 0xFFFFFF);
    EXPECT_EQ(second, 0xFFFFFF);

    // The members that report do so through the base plug-in's MsgBox, which is missing too.
    TZDataConcrete record;
    // A marker value: the getter must leave the record as it is when there is nothing to read
    // from.
    record.Standard = 4;
    api->callGetConcreteSettings(record);
    EXPECT_EQ(record.Standard, 4);
    api->callSetConcreteSettings(record);
    api->callSetActualElementByName(u"Wall");
    api->callSetActualElementById(OdDbObjectId());
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(CallFunctions, MissingFormworkPluginIsNamedByTheReportingMembers)
{
    requireMissing("PvReoFormwork.orx");
    // Without the base plug-in these members would stay silent, as the test before this one shows;
    // with it the missing formwork plug-in can be reported.
    load("base/PvReoBase.orx");
    api->callGetActualElementName();
    api->callGetElementNames(&collect);
    api->callGetWorkoutElementStr(nullptr);
    api->callSetActualElementByName(u"Wall");
    api->callSetActualElementById(OdDbObjectId());
    // The silent member shows nothing and leaves the first colour white.
    int32_t colour = 0;
    EXPECT_EQ(api->callGetAcadBackColorsRGB_Arx(&colour, nullptr), 0);
    EXPECT_EQ(colour, 0xFFFFFF);
    // One box for each of the five calls above. The colour call adds none, so a sixth entry would
    // mean that it had started to report.
    std::vector<std::u16string> want(5, u"Unable to find : PvReoFormwork.orx");
    EXPECT_EQ(boxTexts(), want);
    for (const win::MsgBoxRecord& r : win::msgBoxLog()) EXPECT_EQ(r.type, 16u);
}

TEST_F(CallFunctions, MissingExportIsNamedOncePerCall)
{
    // The lean build has MsgBox but no getConcreteSettings or getDataConcrete, so the module is
    // found and just the lookup of the export fails.
    HMODULE base = load("base_lean/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    TZDataConcrete record;
    record.Standard = 2;
    api->callGetConcreteSettings(record);
    EXPECT_EQ(record.Standard, 2);
    api->callGetConcreteSettings(record);
    // The text names the export, not the module. Two calls give two entries, so the failure is
    // reported again rather than only the first time.
    std::vector<std::u16string> want(2, u"Unable to find : getConcreteSettings");
    EXPECT_EQ(boxTexts(), want);
    // Silent members just give their fallback.
    win::msgBoxClear();
    EXPECT_EQ(api->callGetDataConcrete(), nullptr);
    EXPECT_EQ(api->callGetTextStyleName(&collect), 0);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(CallFunctions, PresentModulesAreCalledWithTheArguments)
{
    HMODULE base = load("base/PvReoBase.orx");
    load("formwork/PvReoFormwork.orx");
    load("module/PvReoModule.orx");
    load("concrete/PvReoConcrete.dll");
    ASSERT_NE(base, nullptr);
    auto log = hook<LogFn>(base, "BaseDouble_Log");
    hook<SetStandardFn>(base, "BaseDouble_SetStandard")(3);

    TZDataConcrete record;
    api->callGetConcreteSettings(record);
    EXPECT_EQ(record.Standard, 3);
    EXPECT_DOUBLE_EQ(record.dataBar.DistBarLenMin, 0.01);
    // The record now holds the 3 copied out above, which is why the log shows "setConcreteSettings
    // 3".
    api->callSetConcreteSettings(record);
    EXPECT_EQ(api->callGetConcreteStandard(), 3);
    EXPECT_EQ(std::u16string(api->callGetConcreteClass()), u"C25/30");
    // The address is a marker that is compared and not followed; no object lies behind it.
    EXPECT_EQ(api->callGetActualFormwork().stub(), reinterpret_cast<OdDbStub*>(0x1234));

    int32_t colour = 0;
    EXPECT_EQ(api->callColorDlg(&colour, 0x101), 1);  // only the low byte is passed
    EXPECT_EQ(colour, 5);
    struct RgbCase {
        int32_t index, second, want;
    } rgb[] = {{3, 9, 30}, {0, 9, 9}, {256, 8, 8}};
    for (const RgbCase& c : rgb) EXPECT_EQ(api->callGetRGBColor(c.index, c.second), c.want);
    EXPECT_DOUBLE_EQ(api->callGetTextStyleWidthFactor(u"narrow"), 0.7);
    g_names.clear();
    EXPECT_EQ(api->callGetLineType(&collect), 2);
    EXPECT_EQ(g_names, (std::vector<std::u16string>{u"DASHED", u"CONTINUOUS"}));
    EXPECT_EQ(api->callIsValidLineTypeName(u"dashed"), 1);
    EXPECT_EQ(api->callGetLineWidth(nullptr), 0);  // the base plug-in has no such export
    EXPECT_NE(api->callGetDataConcrete(), nullptr);
    EXPECT_TRUE(api->getSizeTextScale());
    // Equal addresses mean that both getters point into the same settings, not at copies. The
    // extra callGetDataConcrete here also adds an entry to the log below.
    EXPECT_EQ(reinterpret_cast<void*>(api->callGetDataBar()), reinterpret_cast<void*>(&api->callGetDataConcrete()->dataBar));

    EXPECT_EQ(std::u16string(api->callGetActualElementName()), u"Wall 1");
    g_names.clear();
    api->callGetElementNames(&collect);
    EXPECT_EQ(g_names.size(), 2u);
    int32_t first = 0, second = 0;
    EXPECT_EQ(api->callGetAcadBackColorsRGB_Arx(&first, &second), 1);
    EXPECT_EQ(first, 0x102030);
    EXPECT_EQ(second, 0xFFFFFF);  // the export fills only the first

    EXPECT_EQ(api->callIsMobrelEntityDrawed(), 1);
    EXPECT_EQ(api->callIsConcreteEntityDrawed(), 0);  // export missing: silent 0
    // The drawing's standard is passed, not a fixed one.
    EXPECT_DOUBLE_EQ(api->callReadMaxLength(0.012), 300.012);

    // The whole log is compared, so the order and number of calls above matter: adding or moving
    // one changes this text. Only exports that write a note appear. The last getConcreteStandard
    // comes from callReadMaxLength, which asks for the standard itself.
    EXPECT_EQ(std::u16string(log()),
              u"getConcreteSettings;setConcreteSettings 3;getConcreteStandard;ColorDlg 1;getDataConcrete;"
              u"getDataConcrete;getDataConcrete;getConcreteStandard;");
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(CallFunctions, StandardSuffix)
{
    HMODULE base = load("base/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    auto setStandard = hook<SetStandardFn>(base, "BaseDouble_SetStandard");
    // Standards 0 to 4 each have a suffix; 7 and -1 lie outside on either side and must give the
    // bare text.
    struct Case {
        int32_t standard;
        const char16_t* want;
    } cases[] = {{0, u"TableCSN"}, {1, u"TableEUR"}, {2, u"TableDIN"}, {3, u"TableBS"}, {4, u"TableNEN"},
                 {7, u"Table"}, {-1, u"Table"}};
    for (const Case& c : cases) {
        // Changed between calls in one loaded module, so a suffix remembered from the previous
        // case would fail the next one.
        setStandard(c.standard);
        char16_t out[40];
        api->appendStandardSuffix(u"Table", out, 40);
        EXPECT_EQ(std::u16string(out), std::u16string(c.want)) << c.standard;
    }
    // A short output is cut, never overrun.
    setStandard(1);
    // Six units hold "Table" and its terminator exactly; "TableEUR" would need nine, so the suffix
    // is dropped entirely.
    char16_t small[6] = {};
    api->appendStandardSuffix(u"Table", small, 6);
    EXPECT_EQ(std::u16string(small), u"Table");
}

TEST_F(CallFunctions, MessagesGoThroughTheBasePluginAndTheTextDatabase)
{
    HMODULE base = load("base/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    // Queued before the call, because the box takes its answer at the moment it is shown.
    win::msgBoxPushAnswer(IDYES);
    EXPECT_EQ(api->callMsgBox(u"Go on?", MB_YESNO), IDYES);
    // Without the text database the box by id is empty.
    if (!realModuleOnSearchPath("PvReoODBC.dll")) {
        api->callMsgBoxById(5174, MB_YESNO);
        // Loaded only after the first box by id, so the second call must look for the module again
        // and not rely on the earlier failure.
        HMODULE odbc = load("odbc/PvReoODBC.dll");
        hook<SetTextFn>(odbc, "OdbcDouble_SetText")(13, 5174, u"Spacing too small. Go on?");
        api->callMsgBoxById(5174, MB_YESNO | MB_ICONQUESTION);
        auto log = win::msgBoxLog();
        // One box from callMsgBox and two by id. Entry 1 was shown before the text was set, entry
        // 2 after it.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[1].text, u"");
        EXPECT_EQ(log[2].text, u"Spacing too small. Go on?");
        EXPECT_EQ(log[2].type, MB_YESNO | MB_ICONQUESTION);
        char16_t text[8];
        // Eight units leave room for seven characters and the terminator, so the text is cut after
        // "Spacing" and 7 is the length written.
        EXPECT_EQ(api->callTzODBCStringW(13, 5174, text, 8, 0, nullptr, 0), 7);
        EXPECT_EQ(std::u16string(text), u"Spacing");
    }
}
