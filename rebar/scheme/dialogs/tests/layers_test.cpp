// The layer fields of the scheme settings matched against the layers of their key words, over the
// description dialog tests' layer manager (layers per key word as the test sets them).
#include <gtest/gtest.h>

#include <string>

#include "ProcAddress.h"
#include "SchemeLayers.h"
#include "SchemeRecords.h"
#include "TZConcreteLayer.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// A layer whose name ends the field becomes the field in upper case (the first that does); a field shorter
// than a name is compared whole; no match empties the field; a key word the manager refuses keeps it.
TEST(SchemeKeyWordLayers, EditedFieldsMatchedByTheirEnd)
{
    HMODULE manager = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_LAYERS).c_str());
    ASSERT_NE(manager, nullptr) << win::moduleLoadError();
    auto set = GetProcAs<void (*)(int32_t, const char16_t*)>(manager, "DescLayers_Set");
    GetProcAs<void (*)()>(manager, "DescLayers_Reset")();
    set(8, u"BARPOSITION|pos_a|a");
    set(7, u"NUMBARPOS");
    set(11, u"DESCRIPTION|desc_user");
    set(5, u"BARSCHEMA");
    const struct {
        const char16_t *bubble, *number, *description, *scheme;
    } cases[] = {
        {u"XREF|Pos_A", u"num", u"Desc_User", u"barschema"},
        {u"POS_A", u"BARPOS", u"other", u""},
    };
    const struct {
        const char16_t *bubble, *number, *description, *scheme;
    } shown[] = {
        {u"POS_A", u"", u"DESC_USER", u"BARSCHEMA"},
        {u"POS_A", u"", u"", u""},
    };
    TZConcreteLayer layers;
    ASSERT_NE(layers.module, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        SchemeSettings settings;
        CopySchemeText(settings.PosLayer, cases[i].bubble);
        CopySchemeText(settings.NumLayer, cases[i].number);
        CopySchemeText(settings.DescLayer, cases[i].description);
        CopySchemeText(settings.SchemeLayer, cases[i].scheme);
        MatchKeyWordLayers(layers, settings);
        EXPECT_EQ(std::u16string(settings.PosLayer), shown[i].bubble);
        EXPECT_EQ(std::u16string(settings.NumLayer), shown[i].number);
        EXPECT_EQ(std::u16string(settings.DescLayer), shown[i].description);
        EXPECT_EQ(std::u16string(settings.SchemeLayer), shown[i].scheme);
    }
    // The first layer that ends the field wins; a refused key word keeps its field.
    set(8, u"a|pos_a");
    GetProcAs<void (*)(int32_t)>(manager, "DescLayers_Refuse")(11);
    SchemeSettings settings;
    CopySchemeText(settings.PosLayer, u"POS_A");
    CopySchemeText(settings.DescLayer, u"kept");
    MatchKeyWordLayers(layers, settings);
    EXPECT_EQ(std::u16string(settings.PosLayer), u"A");
    EXPECT_EQ(std::u16string(settings.DescLayer), u"kept");
    GetProcAs<void (*)()>(manager, "DescLayers_Reset")();
}

}  // namespace
