#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TZDataStore.h"
#include "test_support.h"

namespace {
using SetTextFn = void (*)(int32_t, int32_t, const char16_t*);

std::vector<uint8_t> imageOf(const TZData& record)
{
    TZMemFiler filer;
    EXPECT_TRUE(record.save(filer));
    return std::vector<uint8_t>(filer.getBuffer(), filer.getBuffer() + filer.getSize());
}

bool loadImage(TZData& record, const std::vector<uint8_t>& image)
{
    TZMemFiler filer;
    filer.write(image.data(), static_cast<uint32_t>(image.size()));
    filer.seek(0, 0);
    return record.load(filer);
}

void putInt(std::vector<uint8_t>& image, int32_t v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    image.insert(image.end(), b, b + 4);
}

// A text in the filer's text form: Int32 byte count with the zero byte, then the ANSI bytes; 0 for none.
void putText(std::vector<uint8_t>& image, const char* text)
{
    if (!text) return putInt(image, 0);
    putInt(image, static_cast<int32_t>(std::strlen(text) + 1));
    image.insert(image.end(), text, text + std::strlen(text) + 1);
}

std::u16string str(const char16_t* s) { return s ? s : u"(null)"; }

class Store : public BindingFixture {};
}  // namespace

TEST_F(Store, CommonImageIsFiftySevenFixedBytes)
{
    TZDataCommon common;
    std::vector<uint8_t> want = {1, 0, 0, 0, 1, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0x40, 0x8f, 0x40,  // Units 1000
                                 0, 0, 0, 0, 0, 0, 0x49, 0x40,     // Scale 50
                                 0, 0, 0, 0, 0, 0x40, 0x8f, 0x40,  // DimUnits 1000
                                 0, 0, 0, 0, 0, 0x40, 0x8f, 0x40,  // TextUnits 1000
                                 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1};
    EXPECT_EQ(imageOf(common), want);

    TZDataCommon changed;
    changed.Units = 39.37007874015748;
    changed.DimUnits = -1;
    changed.AnglePrecision = 2;
    changed.commonFlag = false;
    TZDataCommon copy;
    copy.copyFrom(changed);
    EXPECT_EQ(imageOf(copy), imageOf(changed));
}

TEST_F(Store, RoundTripOfAFreshStore)
{
    TZDataStore source;
    source.common.Scale = 25;
    source.concrete.Standard = 3;
    source.documentation.setLogoDwgName(u"C:\\Logos\\Firm.dwg");
    source.documentation.setUserValue(5, u"Value five");
    std::vector<uint8_t> image = imageOf(source);
    ASSERT_GE(image.size(), 16u);
    const uint8_t head[] = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image.data(), head, sizeof head), 0);

    TZDataStore target;
    EXPECT_TRUE(loadImage(target, image));
    EXPECT_EQ(imageOf(target), image);
    EXPECT_EQ(target.common.Scale, 25);
    EXPECT_EQ(target.concrete.Standard, 3);
    EXPECT_EQ(str(target.documentation.getLogoDwgName()), u"C:\\Logos\\Firm.dwg");
    EXPECT_EQ(str(target.documentation.getUserValue(5)), u"Value five");
    EXPECT_EQ(target.documentation.getUserValue(6), nullptr);

    TZDataStore copy;
    copy.copyFrom(source);
    copy.copyFrom(copy);
    EXPECT_EQ(imageOf(copy), image);
}

TEST_F(Store, VersionOneStoreLeavesTheDocumentation)
{
    TZDataStore source;
    source.common.Units = 100;
    std::vector<uint8_t> image;
    putInt(image, 1);
    putInt(image, 1);
    std::vector<uint8_t> common = imageOf(source.common), concrete = imageOf(source.concrete);
    image.insert(image.end(), common.begin(), common.end());
    image.insert(image.end(), concrete.begin(), concrete.end());

    TZDataStore target;
    target.documentation.setUserValue(3, u"kept");
    EXPECT_TRUE(loadImage(target, image));
    EXPECT_EQ(target.common.Units, 100);
    EXPECT_EQ(str(target.documentation.getUserValue(3)), u"kept");
}

TEST_F(Store, DocumentationImages)
{
    // Version 1: only the logo name; default names, no values.
    std::vector<uint8_t> v1;
    putInt(v1, 1);
    putInt(v1, 1);
    putText(v1, "Old.dwg");
    TZDataDocumentation doc;
    doc.setUserValue(0, u"stale");
    doc.setUserText(0, u"stale");
    EXPECT_TRUE(loadImage(doc, v1));
    EXPECT_EQ(str(doc.getLogoDwgName()), u"Old.dwg");
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(str(doc.getUserText(i)), u"") << i;  // no text database: empty names
        EXPECT_EQ(doc.getUserValue(i), nullptr) << i;
    }

    // Version 2 with a null fourth name: all names become the defaults, values are read on.
    std::vector<uint8_t> v2;
    putInt(v2, 1);
    putInt(v2, 2);
    putText(v2, "Logo.Dwg");
    for (int i = 0; i < 21; ++i) putText(v2, i == 3 ? nullptr : "Name");
    for (int i = 0; i < 21; ++i) putText(v2, i == 7 ? "Seven" : nullptr);
    EXPECT_TRUE(loadImage(doc, v2));
    EXPECT_EQ(str(doc.getUserText(0)), u"");
    EXPECT_EQ(str(doc.getUserText(3)), u"");
    EXPECT_EQ(str(doc.getUserValue(7)), u"Seven");
    EXPECT_EQ(doc.getUserValue(8), nullptr);
}

TEST_F(Store, DocumentationIndexBounds)
{
    TZDataDocumentation doc;
    EXPECT_EQ(doc.getUserText(21), nullptr);
    EXPECT_EQ(doc.getUserValue(-1), nullptr);
    EXPECT_FALSE(doc.setUserValue(21, u"x"));
    EXPECT_FALSE(doc.setUserText(-1, u"x"));
    EXPECT_TRUE(doc.setUserValue(20, u"x"));
    EXPECT_TRUE(doc.setUserValue(20, doc.getUserValue(20)));  // its own text
    EXPECT_EQ(str(doc.getUserValue(20)), u"x");
    EXPECT_TRUE(doc.setUserValue(20, nullptr));
    EXPECT_EQ(doc.getUserValue(20), nullptr);
    EXPECT_EQ(str(doc.getLogoDwgName()), u"Logo.Dwg");
}

TEST_F(Store, DefaultNamesComeFromTheTextDatabase)
{
    HMODULE odbc = load("odbc/PvReoODBC.dll");
    ASSERT_NE(odbc, nullptr);
    auto set = GetProcAs<SetTextFn>(odbc, "OdbcDouble_SetText");
    set(12, 2011, u"Elements");
    set(12, 2031, std::u16string(400, u'n').c_str());
    TZDataDocumentation doc;
    EXPECT_EQ(str(doc.getUserText(0)), u"Elements");
    EXPECT_EQ(str(doc.getUserText(1)), u"");
    EXPECT_EQ(str(doc.getUserText(20)), std::u16string(299, u'n'));
}

TEST_F(Store, ScaleText)
{
    struct Case {
        double scale;
        const char16_t* want;
    } cases[] = {{50, u"1:50"}, {100.25, u"1:100.25"}, {12.5, u"1:12.50"}, {1000, u"1:1000"}, {0.5, u"1:0.50"},
                 {0, u"1:0"}};
    for (const Case& c : cases) {
        char16_t buffer[260];
        FormatScaleText(c.scale, buffer, 260);
        EXPECT_EQ(std::u16string(buffer), std::u16string(c.want)) << c.scale;
    }
}

TEST_F(Store, RefreshedDocumentationValues)
{
    TZDataStore store;
    store.common.Scale = 12.5;
    store.documentation.setUserValue(0, u"old");
    TZDataDocumentation target;
    if (!realModuleOnSearchPath("PvReoBase.orx") && !realModuleOnSearchPath("PvReoBase.dll")) {
        // Missing modules give empty values, not the scale text of the step before.
        api->refreshDocumentation(&store, &target);
        EXPECT_EQ(str(target.getUserValue(0)), u"...");
        EXPECT_EQ(str(target.getUserValue(13)), u"1:12.50");
        EXPECT_EQ(str(target.getUserValue(14)), u"");
        EXPECT_EQ(str(target.getUserValue(20)), u"");
    }
    load("base/PvReoBase.orx");
    load("dialogs/PvReoBase.dll");
    store.common.Scale = 50;
    api->refreshDocumentation(&store, nullptr);
    EXPECT_EQ(str(store.documentation.getUserValue(0)), u"...");
    EXPECT_EQ(str(store.documentation.getUserValue(13)), u"1:50");
    EXPECT_EQ(str(store.documentation.getUserValue(14)), u"mm");
    EXPECT_EQ(str(store.documentation.getUserValue(20)), u"Plan.dwg");
    TZDataDocumentation other;
    other.setUserValue(2, u"two");
    store.setDocumentation(other);
    EXPECT_EQ(str(store.documentation.getUserValue(2)), u"two");
    EXPECT_EQ(store.documentation.getUserValue(13), nullptr);
}
