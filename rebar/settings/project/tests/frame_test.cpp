// The frame of the library: unit indexes and factors, the shortened scale text, and the stored defaults
// of new drawings ("MOBRELUNITS"), read back strictly.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BaseApp.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "project_fixture.h"

namespace {

using namespace project_test;

TEST(ProjectFrame, UnitIndexesAndFactors)
{
    const struct {
        double factor;
        int index;
    } indexes[] = {{1, 0},          {100, 1},       {1000, 2},          {39.37007874015748, 3}, {-1, 4},
                   {1000.0000005, 2}, {1000.00001, 1000}, {10, 10}, {99.9999995, 1}, {0.5, 0}, {-1.0000001, 4}};
    for (const auto& c : indexes) EXPECT_EQ(UnitIndex(c.factor), c.index) << c.factor;
    const struct {
        int index;
        double factor;
    } factors[] = {{0, 1}, {1, 100}, {2, 1000}, {3, 39.37007874015748}, {4, -1}, {-1, -1}, {7, -1}};
    for (const auto& c : factors) EXPECT_EQ(UnitFactor(c.index), c.factor) << c.index;
}

TEST(ProjectFrame, ShortScaleText)
{
    EXPECT_EQ(ShortScaleText(50), u"50");
    EXPECT_EQ(ShortScaleText(12.5), u"12.5");
    EXPECT_EQ(ShortScaleText(2.25), u"2.25");
    EXPECT_EQ(ShortScaleText(1), u"1");
    EXPECT_EQ(ShortScaleText(100), u"100");
    EXPECT_EQ(ShortScaleText(0.00004), u"0");
}

class StoredDefaults : public ScratchTest {
protected:
    static void SetUpTestSuite() { loadModules(false); }
    // LENDATA and DATACOMMON as raw values; a null image writes no DATACOMMON.
    static void store(uint32_t length, const std::vector<uint8_t>* image)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"MOBRELUNITS", nullptr));
        registry.SetTzBin(u"LENDATA", &length, sizeof length);
        if (image) registry.SetTzBin(u"DATACOMMON", image->data(), static_cast<uint32_t>(image->size()));
        registry.CloseTzKey();
    }
    static std::vector<uint8_t> imageOf(const TZDataStore& s)
    {
        TZMemFiler filer;
        s.save(filer);
        return std::vector<uint8_t>(filer.getBuffer(), filer.getBuffer() + filer.getSize());
    }
};

// What is written reads back as the same store.
TEST_F(StoredDefaults, RoundTrip)
{
    TZDataStore written;
    written.common.Units = 100;
    written.common.Scale = 25;
    written.concrete.setConcreteClass(u"C30/37");
    written.documentation.setUserValue(3, u"North");
    ASSERT_TRUE(WriteStoredDefaults(written));
    TZDataStore read;
    ASSERT_TRUE(ReadStoredDefaults(read));
    EXPECT_EQ(imageOf(read), imageOf(written));
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"MOBRELUNITS", nullptr));
    uint32_t length = 0;
    ASSERT_TRUE(ReadExactBin(registry, u"LENDATA", &length, sizeof length));
    EXPECT_EQ(length, imageOf(written).size());
    registry.CloseTzKey();
}

// Only an image of exactly LENDATA bytes that reads as one whole store is taken; else the defaults stay.
TEST_F(StoredDefaults, RefusesWhatIsNotOneWholeImage)
{
    TZDataStore changed;
    changed.common.Units = 100;
    const std::vector<uint8_t> good = imageOf(changed);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 3), longer = good, foreign(good.size(), 0x41),
        tail = good;
    longer.push_back(0);
    tail.push_back(7);
    std::vector<uint8_t> version = good;
    version[4] = 9;
    const struct {
        const char* name;
        uint32_t length;
        const std::vector<uint8_t>* image;
        bool loaded;
    } cases[] = {
        {"exact", static_cast<uint32_t>(good.size()), &good, true},
        {"no image", static_cast<uint32_t>(good.size()), nullptr, false},
        {"length 0", 0, &good, false},
        {"image shorter than the length", static_cast<uint32_t>(good.size()), &shorter, false},
        {"image longer than the length", static_cast<uint32_t>(good.size()), &longer, false},
        {"a length claiming 4 GB", 0xFFFFFFF0u, &good, false},
        {"foreign bytes", static_cast<uint32_t>(foreign.size()), &foreign, false},
        {"bytes after the store", static_cast<uint32_t>(tail.size()), &tail, false},
        {"unknown version", static_cast<uint32_t>(version.size()), &version, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::registrySetPath((dir / (std::string(c.name) + ".db")).string());
        store(c.length, c.image);
        TZDataStore read;
        EXPECT_EQ(ReadStoredDefaults(read), c.loaded);
        EXPECT_EQ(read.common.Units, c.loaded ? 100.0 : 1000.0);
    }
}

}  // namespace
