#include <gtest/gtest.h>

#include <memory>

#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "test_support.h"

namespace {
using StoreFn = TZDataStore* (*)();
using LogFn = const char16_t* (*)();

class Units : public BindingFixture {
protected:
    std::unique_ptr<UnitsAndInputs> make(TZDataStore* settings = nullptr)
    {
        return std::unique_ptr<UnitsAndInputs>(api->newUnits(settings));
    }
};
}  // namespace

TEST_F(Units, WithoutTheBasePluginOperationsFallBackAndBindLater)
{
    if (realModuleOnSearchPath("PvReoBase.orx")) GTEST_SKIP() << "PvReoBase.orx is on the search path";
    auto units = make();
    double out = 7, scale = 2;
    EXPECT_EQ(api->unitsGetDistScale(units.get(), &out, &scale, 4.0), UnitsAndInputs::kUnbound);
    EXPECT_EQ(out, 7);
    double value = 1234;
    api->unitsToStorage(units.get(), nullptr, &value);
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(api->unitsValue(units.get(), 0), 1000);
    EXPECT_EQ(api->unitsValue(units.get(), 1), 50);
    EXPECT_EQ(api->unitsValue(units.get(), 2), 1);
    EXPECT_EQ(api->unitsValue(units.get(), 3), 0);
    EXPECT_EQ(units->module, nullptr);

    // The base plug-in appears: the next use binds.
    load("base/PvReoBase.orx");
    EXPECT_EQ(api->unitsGetDistScale(units.get(), &out, &scale, 4.0), 5100);
    EXPECT_EQ(out, 2);
    api->unitsToStorage(units.get(), nullptr, &value);
    EXPECT_DOUBLE_EQ(value, 1.234);
    EXPECT_NE(units->module, nullptr);
}

TEST_F(Units, ReadsTheCurrentSettings)
{
    HMODULE base = load("base/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    TZDataStore* current = GetProcAs<StoreFn>(base, "BaseDouble_Store")();
    auto units = make();
    struct Case {
        double units, scale, dimUnits;
        int32_t dimPrecision;
        double wantDimUnits;
    } cases[] = {{100, 20, 1000, 2, 1000}, {1, 100, 0, 0, 1}, {39.37007874015748, 1, -1, 5, 1}};
    for (const Case& c : cases) {
        current->common.Units = c.units;
        current->common.Scale = c.scale;
        current->common.DimUnits = c.dimUnits;
        current->common.DimPrecision = c.dimPrecision;
        EXPECT_EQ(api->unitsValue(units.get(), 0), c.units);
        EXPECT_EQ(api->unitsValue(units.get(), 1), c.scale);
        EXPECT_EQ(api->unitsValue(units.get(), 2), c.wantDimUnits);
        EXPECT_EQ(api->unitsValue(units.get(), 3), c.dimPrecision);
    }
    current->common.Units = 1000;
    double point[3] = {1, 2, 0.5};
    api->unitsPointFromStorage(units.get(), point);
    EXPECT_EQ(point[0], 1000);
    EXPECT_EQ(point[1], 2000);
    EXPECT_EQ(point[2], 500);
    EXPECT_EQ(std::u16string(GetProcAs<LogFn>(base, "BaseDouble_Log")()),
              u"RozmerProNacteni -1 0;RozmerProNacteni -1 0;RozmerProNacteni -1 0;");
}

TEST_F(Units, HandedSettingsAreUsedAndTheEarlierOnesPutBack)
{
    HMODULE base = load("base/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    TZDataStore* current = GetProcAs<StoreFn>(base, "BaseDouble_Store")();
    auto log = GetProcAs<LogFn>(base, "BaseDouble_Log");
    current->common.Scale = 50;
    {
        auto plain = make();
        EXPECT_EQ(api->unitsValue(plain.get(), 1), 50);
    }
    EXPECT_EQ(std::u16string(log()), u"");  // no record given: SetSettingPtr never called
    TZDataStore dialog;
    dialog.common.Scale = 20;
    {
        auto units = make(&dialog);
        EXPECT_EQ(units->notedSettings, current);
        EXPECT_EQ(api->unitsValue(units.get(), 1), 20);
    }
    EXPECT_EQ(std::u16string(log()), u"SetSettingPtr;SetSettingPtr;");
    EXPECT_EQ(current->common.Scale, 50);
}

TEST_F(Units, BarSpacingAgainstTheDefaults)
{
    HMODULE base = load("base/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    // Drawing units of one per metre: the values are already in metres.
    GetProcAs<StoreFn>(base, "BaseDouble_Store")()->common.Units = 1;
    struct Case {
        double spacing, diameter;
        int want;
    } cases[] = {
        {0.03, 0.012, 0}, {0.0299, 0.012, 1}, {0.4, 0.012, 0}, {0.4001, 0.012, 2}, {0.008, 0.002, 1},
        {0.01, 0.002, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(api->checkBarSpacing(c.spacing, c.diameter), c.want) << c.spacing << " " << c.diameter;

    // In millimetres the same limits hold after the conversion.
    GetProcAs<StoreFn>(base, "BaseDouble_Store")()->common.Units = 1000;
    EXPECT_EQ(api->checkBarSpacing(29.9, 12), 1);
    EXPECT_EQ(api->checkBarSpacing(30, 12), 0);
    EXPECT_EQ(api->checkBarSpacing(400.1, 12), 2);

    // Maximum below minimum: above the maximum wins.
    TZDataStore* store = GetProcAs<StoreFn>(base, "BaseDouble_Store")();
    store->concrete.dataBar.DistBarLenMax = 0.02;
    EXPECT_EQ(api->checkBarSpacing(25, 12), 2);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(Units, BarSpacingWithoutSettingsExportUsesDefaultsAndSaysSo)
{
    load("base_lean/PvReoBase.orx");
    // The conversion is still there (millimetres); the limits are those of a fresh record.
    EXPECT_EQ(api->checkBarSpacing(29.9, 12), 1);
    EXPECT_EQ(api->checkBarSpacing(30, 12), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::u16string>(2, u"Unable to find : getConcreteSettings"));
}

// The exports a module bound are kept for the plug-in's load only: once the cache gave the plug-in back and
// another file of that name was loaded, the next object binds the new one's exports, and an export the new
// one lacks stays unbound instead of pointing into the old one.
TEST_F(Units, KeptExportsGoWithThePluginsLoad)
{
    if (realModuleOnSearchPath("PvReoBase.orx")) GTEST_SKIP() << "PvReoBase.orx is on the search path";
    HMODULE full = LoadLibraryW(testModPath("base/PvReoBase.orx").c_str());
    ASSERT_NE(full, nullptr);
    const FARPROC fullLoad = GetProcAddress(full, "RozmerProNacteni");
    for (int i = 0; i < 2; ++i) {  // the first object binds, the second takes what it bound
        auto units = make();
        api->unitsBindSizes(units.get());
        EXPECT_EQ(units->module, full);
        EXPECT_EQ(reinterpret_cast<FARPROC>(units->RozmerProNacteni), fullLoad);
        EXPECT_EQ(api->unitsSettings(units.get()), GetProcAs<StoreFn>(full, "BaseDouble_Store")());
    }

    ASSERT_EQ(api->getDllArray().release(full), 1u);
    FreeLibrary(full);
    ASSERT_EQ(GetModuleHandleW(u"PvReoBase.orx"), nullptr);
    HMODULE lean = load("base_lean/PvReoBase.orx");
    ASSERT_NE(lean, nullptr);
    ASSERT_NE(GetProcAddress(lean, "RozmerProNacteni"), fullLoad);

    auto units = make();
    api->unitsBindSizes(units.get());
    EXPECT_EQ(units->module, lean);
    ASSERT_EQ(reinterpret_cast<FARPROC>(units->RozmerProNacteni), GetProcAddress(lean, "RozmerProNacteni"));
    EXPECT_EQ(api->unitsSettings(units.get()), nullptr);  // the lean plug-in has no settings export
    EXPECT_EQ(units->GetSettingPtr, nullptr);
    double point[3] = {1, 2, 3};
    api->unitsPointFromStorage(units.get(), point);
    EXPECT_EQ(std::u16string(GetProcAs<LogFn>(lean, "BaseDouble_Log")()),
              u"RozmerProNacteni -1 0;RozmerProNacteni -1 0;RozmerProNacteni -1 0;");
}
