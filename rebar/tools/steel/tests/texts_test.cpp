// The plug-in's texts through the loaded text library (the test double of PvReoODBC.dll): the layer
// descriptions, the view names and the table names the plug-in gives.
#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "ProcAddress.h"
#include "SteelShared.h"
#include "YlSDocument.h"
#include "win/module.h"
#include "win/text.h"

namespace {

TEST(SteelTexts, ComeFromGroup27OfTheLoadedLibrary)
{
    HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
    ASSERT_NE(odbc, nullptr) << win::moduleLoadError();
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    ASSERT_NE(setText, nullptr);
    setText(27, 322, u"Sections");
    setText(27, 329, u"Front, other side");
    setText(26, 322, u"another group");

    OdString text;
    EXPECT_EQ(std::u16string(LoadSteelText(text, 322)), u"Sections");
    EXPECT_EQ(std::u16string(text.c_str()), u"Sections");

    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbLayerTableRecordPtr layer = GetOrCreateProfileLayer(db.get(), kLayerSections).safeOpenObject();
    EXPECT_EQ(std::u16string(layer->description().c_str()), u"Sections");

    YlSDocument document;
    EXPECT_EQ(document.findViewHandleByKey(2, true)->name, u"Front, other side");
    EXPECT_EQ(document.findViewHandleByKey(0, false)->name, u"");
}

}  // namespace
