// What the edit sheets show of a record that the current lists do not hold: a description's layer the
// layer manager does not list, an element's concrete class the standard does not list. The sheets of the
// library from bin are driven by the scripted user over the same modules as the other sheet tests; OK
// without a choice must give the record back as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DescEditRecord.h"
#include "FormworkEditData.h"
#include "ProcAddress.h"
#include "TZDataIteming.h"
#include "TzRegistry.h"
#include "edit_ui_support.h"
#include "sheets_env.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

using editui::loadBy;
using editui::put;

class KeptValues : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("edit_kept_" + std::to_string(::getpid()));
        editui::prepareSheets(dir);
        if (HasFatalFailure()) return;
        GetProcAs<void (*)(double, int32_t)>(GetModuleHandleW(u"PvReoBase.orx"), "SettingsBase_SetUnits")(1000, 2);
        layers = GetModuleHandleW(u"PvReoLayerManager.orx");
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(GetModuleHandleW(u"PvReoODBC.dll"),
                                                                          "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5156, u"no page"}, {5157, u"no sheet"}, {6013, u"various"}})
            set(13, id, text);
        GetProcAs<void (*)(const char16_t*)>(GetModuleHandleW(u"PvReoFormwork.orx"), "FormworkPlugin_SetNames")(
            u"F1;F2");
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoEdit.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        GetProcAs<void (*)()>(layers, "DescLayers_Reset")();
        for (const auto& [keyWord, names] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {8, u"M1|M2|R1"}, {7, u"D1|D2"}, {11, u"N1|N2"}})
            GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set")(keyWord, names);
    }
    static int32_t bubbles(const std::u16string& script, DescEditRecord& record, size_t refused = 0)
    {
        record.mainWindow = parent;
        TZDataItemingBar bar;
        TZDataItemingNet net;
        return editui::runScript(script, [&] {
            return GetProcAs<int32_t (*)(DescEditRecord*, TZDataItemingBar*, TZDataItemingNet*, int32_t)>(
                library, "BubleDlg")(&record, &bar, &net, 1);
        }, refused);
    }
    static int32_t formworkEdit(const std::u16string& script, FormworkEditData& record)
    {
        record.owner = parent;
        return editui::runScript(
            script, [&] { return GetProcAs<int32_t (*)(FormworkEditData*)>(library, "FormworkEdit")(&record); });
    }
    static std::vector<std::u16string> layersOf(const DescEditRecord& r)
    {
        return {r.layers[0], r.layers[1], r.layers[2], r.layers[3]};
    }

    static inline fs::path dir;
    static inline HMODULE library = nullptr, layers = nullptr;
    static inline HWND parent = nullptr;
};

}  // namespace

// Descriptions on layers of users the layer manager does not list (made by hand, or by another standard):
// each slot shows the record's own user, and what the user leaves alone goes back as it was. Choosing the
// own user again in 1201 or 1204 asks the layer manager for nothing (this one would refuse to make a set
// current), Delete on it removes nothing; a listed user chosen in another slot is still taken.
TEST_F(KeptValues, BubbleSheetKeepsLayersTheManagerDoesNotList)
{
    const struct {
        const char16_t* script;
        std::vector<std::u16string> layers;
    } cases[] = {
        {u"ok", {u"A", u"B", u"C", u"D"}},
        {u"tab 1; select 1199 \"M2\"; ok", {u"M2", u"B", u"C", u"D"}},
        {u"tab 1; select 1201 \"C\"; select 1204 \"D\"; ok", {u"A", u"B", u"C", u"D"}},
        {u"tab 1; drop 1201; key focus delete; drop 1204; key focus delete; ok", {u"A", u"B", u"C", u"D"}},
        // The layer dialog of 1197 confirmed: the sheet reopens with the own users still there.
        {u"expect 152 { tab 1; click 1197 }\nexpect 152 { ok }", {u"A", u"M1", u"C", u"D"}},
        {u"expect 152 { tab 1; click 1198 }\nexpect 152 { ok }", {u"A", u"B", u"D1", u"D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.script));
        DescEditRecord record{};
        put(record.layers[0], u"A");
        put(record.layers[1], u"B");
        put(record.layers[2], u"C");
        put(record.layers[3], u"D");
        EXPECT_EQ(bubbles(c.script, record), 1);
        EXPECT_EQ(layersOf(record), c.layers);
    }
}

// A layer list the layer manager leaves empty shows the record's layer, which OK keeps.
TEST_F(KeptValues, BubbleSheetKeepsALayerOfAnEmptyList)
{
    GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set")(11, u"");
    DescEditRecord record{};
    put(record.layers[0], u"M1");
    put(record.layers[1], u"R1");
    put(record.layers[2], u"D2");
    put(record.layers[3], u"N9");
    EXPECT_EQ(bubbles(u"ok", record), 1);
    EXPECT_EQ(layersOf(record), (std::vector<std::u16string>{u"M1", u"R1", u"D2", u"N9"}));
}

// An element of a class the current standard does not list: OK keeps that class, also after the sheet
// reopened from a step; a listed class chosen is written.
TEST_F(KeptValues, FormworkSheetKeepsAClassTheStandardDoesNotList)
{
    const struct {
        const char16_t* concreteClass;
        const char16_t* script;
        const char16_t* written;
    } cases[] = {
        {u"B20", u"ok", u"B20"},
        {u"B20", u"expect 146 { tab 1; click 1051 }\nexpect 146 { ok }", u"B20"},
        {u"B20", u"tab 0; select 1146 \"C30/37\"; ok", u"C30/37"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.script) + " " + win::utf16ToUtf8(c.concreteClass));
        FormworkEditData record;
        put(record.elementName, u"F1");
        put(record.concreteClass, c.concreteClass);
        put(record.linetype, u"Continuous");
        record.count = 1;
        EXPECT_EQ(formworkEdit(c.script, record), 1);
        EXPECT_EQ(std::u16string(record.concreteClass), c.written);
        EXPECT_EQ(std::u16string(record.elementName), u"F1");
    }
}
