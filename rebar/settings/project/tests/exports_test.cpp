// PvReoBase.dll from bin as its callers bind it: the nine names, the unit and code texts, the unit factors,
// the stored defaults that Dialog writes back without a sheet, the old-format notice that returns, and the
// parameter names dialog of the drawing that stores nothing when cancelled.
#include <gtest/gtest.h>

#include <string>

#include "BaseApp.h"
#include "BaseExports.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "project_fixture.h"
#include "ui/script.h"

namespace {

using namespace project_test;

class BaseExports : public ScratchTest {
protected:
    static void SetUpTestSuite()
    {
        loadModules(false);
        library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBase.dll").c_str());
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
    }
    template <class Fn>
    static Fn fn(const char* name)
    {
        Fn f = GetProcAs<Fn>(library, name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    static inline HMODULE library = nullptr;
};

TEST_F(BaseExports, NamesAndFactors)
{
    for (const char* name : {"Dialog", "DialogRCD", "GetDrawUnits", "GetTextUnits", "GetDimUnits", "GetConcStandard",
                             "GetFromRol", "NameParemetersDlg", "NameParemetersDlgEx"})
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    auto factor = fn<BaseExport::GetFromRol>("GetFromRol");
    EXPECT_EQ(factor(0), 1.0);
    EXPECT_EQ(factor(1), 100.0);
    EXPECT_EQ(factor(2), 1000.0);
    EXPECT_EQ(factor(3), 39.37007874015748);
    EXPECT_EQ(factor(4), -1.0);
    EXPECT_EQ(factor(-1), -1.0);
}

// Abbreviations 20 + unit index, names 80 + code; a null buffer, a capacity below 1 or no store: 0 and
// nothing written.
TEST_F(BaseExports, UnitAndCodeTexts)
{
    TZDataStore store;
    store.common.Units = 100;
    store.common.TextUnits = 39.37007874015748;
    store.common.DimUnits = -1;
    store.concrete.Standard = 4;
    const struct {
        const char* name;
        const char16_t* text;
    } cases[] = {{"GetDrawUnits", u"cm"}, {"GetTextUnits", u"in"}, {"GetDimUnits", u"m"}, {"GetConcStandard", u"NEN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto get = fn<BaseExport::UnitText>(c.name);
        char16_t buffer[20] = u"untouched";
        EXPECT_EQ(get(buffer, 20, &store), static_cast<intptr_t>(std::u16string(c.text).size()));
        EXPECT_EQ(std::u16string(buffer), c.text);
        char16_t guard[4] = u"abc";
        EXPECT_EQ(get(guard, 0, &store), 0);
        EXPECT_EQ(get(guard, -5, &store), 0);
        EXPECT_EQ(get(nullptr, 20, &store), 0);
        EXPECT_EQ(get(guard, 4, nullptr), 0);
        EXPECT_EQ(std::u16string(guard), u"abc");
    }
    store.common.Units = 10;  // no unit of the table: its own value, a text the database lacks
    char16_t buffer[20] = u"";
    fn<BaseExport::UnitText>("GetDrawUnits")(buffer, 20, &store);
    EXPECT_EQ(std::u16string(buffer), u"");
}

// Without an initial store no sheet is shown: the stored defaults are the result and are written back.
TEST_F(BaseExports, DialogWithoutInitialStoreWritesBackTheDefaults)
{
    TZDataStore stored;
    stored.common.Scale = 25;
    ASSERT_TRUE(WriteStoredDefaults(stored));
    ui::script::clear();
    TZDataStore result;
    fn<BaseExport::Dialog>("Dialog")(1, &result, nullptr);
    EXPECT_EQ(result.common.Scale, 25.0);
    EXPECT_TRUE(ui::script::log().empty()) << "no dialog ran";
    TZDataStore again;
    ASSERT_TRUE(ReadStoredDefaults(again));
    EXPECT_EQ(again.common.Scale, 25.0);
}

// The notice is shown and the call returns to the reader that asked for it.
TEST_F(BaseExports, OldFormatNoticeReturns)
{
    EXPECT_NO_THROW(fn<BaseExport::DialogRCD>("DialogRCD")());
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"An object of an old format.");
    EXPECT_EQ(win::msgBoxLog()[0].caption, u"MOBREL");
}

// The names dialog of the drawing: Cancel stores nothing, OK stores the names typed over the drawing's own
// (a name not typed keeps the drawing's).
TEST_F(BaseExports, NameParametersOfTheDrawing)
{
    const auto userText = [](int index) {
        TZDataDocumentation record;
        drawingDocumentation(record);
        const char16_t* text = record.getUserText(index);
        return std::u16string(text ? text : u"(none)");
    };
    {
        TZDataDocumentation record;
        drawingDocumentation(record);
        record.setUserText(2, u"Drawing");
        record.setUserText(3, u"Kept");
        setDrawingDocumentation(record);
    }
    auto names = fn<BaseExport::NameParemetersDlgEx>("NameParemetersDlgEx");
    ASSERT_TRUE(ui::script::load(u"type 1212 \"Sheet\"; cancel"));
    EXPECT_EQ(names(nullptr), 2);
    EXPECT_EQ(userText(2), u"Drawing");
    ASSERT_TRUE(ui::script::load(u"type 1212 \"Sheet\"; ok"));
    EXPECT_EQ(names(nullptr), 1);
    EXPECT_EQ(userText(2), u"Sheet");
    EXPECT_EQ(userText(3), u"Kept") << "the dialog showed the drawing's names";
    EXPECT_EQ(fn<BaseExport::NameParemetersDlg>("NameParemetersDlg")(nullptr, nullptr), -1);
    ui::script::clear();
}

}  // namespace
