#include <gtest/gtest.h>

#include "HostApiLink.h"
#include "test_support.h"

namespace {
class HostApi : public BindingFixture {};

int32_t filter(void*) { return 0; }
}  // namespace

TEST_F(HostApi, WithoutTheBasePluginEverythingIsNull)
{
    if (realModuleOnSearchPath("PvReoBase.orx")) GTEST_SKIP() << "PvReoBase.orx is on the search path";
    HostApiLink link;
    EXPECT_EQ(link.module, nullptr);
    EXPECT_EQ(link.RegisterFilterMsg, nullptr);
    EXPECT_EQ(link.GetAcadFrame, nullptr);
    EXPECT_EQ(link.SetCurrentColors, nullptr);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(HostApi, MissingExportLeavesOnlyItsMemberNull)
{
    HMODULE base = load("base_lean/PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    {
        HostApiLink link;
        EXPECT_EQ(link.module, base);
        EXPECT_EQ(link.SetCurrentColors, nullptr);
        // The pointers have different signatures, so they are cast to one type to be checked in a
        // single loop. SetCurrentColors is left out because it is the one expected to be null.
        void* const members[] = {
            reinterpret_cast<void*>(link.RegisterFilterMsg), reinterpret_cast<void*>(link.RemoveFilterMsg),
            reinterpret_cast<void*>(link.RegisterWatchMsg), reinterpret_cast<void*>(link.RemoveWatchMsg),
            reinterpret_cast<void*>(link.GetAcadWinApp), reinterpret_cast<void*>(link.GetAcadDoc),
            reinterpret_cast<void*>(link.GetAcadDwgView), reinterpret_cast<void*>(link.GetAcadFrame),
            reinterpret_cast<void*>(link.GetAcadTextCmdLine), reinterpret_cast<void*>(link.GetAcadResourceInstance),
            reinterpret_cast<void*>(link.CoordFromPixelToWorld), reinterpret_cast<void*>(link.CoordFromPixelToWorld1),
            reinterpret_cast<void*>(link.CoordFromWorldToPixel), reinterpret_cast<void*>(link.GetWinNum),
            reinterpret_cast<void*>(link.SetStatusBarProgressMeter),
            reinterpret_cast<void*>(link.SetStatusBarProgressMeterPos),
            reinterpret_cast<void*>(link.RestoreStatusBar), reinterpret_cast<void*>(link.GetCurrentColors),
        };
        for (void* m : members) EXPECT_NE(m, nullptr);
        EXPECT_EQ(link.GetAcadFrame(), reinterpret_cast<HWND>(0x4321));
        EXPECT_EQ(link.RegisterFilterMsg(&filter), 1);
        // Both start as 1, so white in the second entry must have been written by the call.
        uint32_t colours[2] = {1, 1};
        EXPECT_EQ(link.GetCurrentColors(colours), 1);
        EXPECT_EQ(colours[1], 0xFFFFFFu);
        EXPECT_TRUE(win::msgBoxLog().empty());
    }
    // The object's own reference is gone; the test's load still holds the module.
    EXPECT_NE(GetModuleHandleW(u"PvReoBase.orx"), nullptr);
}
