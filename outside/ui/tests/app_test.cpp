// Applications of libraries and the per-module state.
#include <gtest/gtest.h>

#include "ui/afx.h"
#include "win/module.h"

namespace {

TEST(Application, FailingInitInstanceFailsTheLoad) {
    EXPECT_EQ(LoadLibraryW(u"UiFailApp.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    HMODULE ok = LoadLibraryW(u"UiTestApp.dll");
    ASSERT_NE(ok, nullptr);
    auto current = reinterpret_cast<int32_t (*)()>(reinterpret_cast<void*>(GetProcAddress(ok, "appIsCurrent")));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current(), 1);
    // Outside the library's scope the program's state is current: the test program has no application.
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_TRUE(FreeLibrary(ok));
}

TEST(Application, ResourceHandleBelongsToTheCurrentModuleState) {
    HMODULE lib = LoadLibraryW(u"UiTestApp.dll");
    ASSERT_NE(lib, nullptr);
    auto inside = reinterpret_cast<void* (*)(void*)>(reinterpret_cast<void*>(GetProcAddress(lib, "resourceInside")));
    ASSERT_NE(inside, nullptr);
    HINSTANCE mine = AfxGetResourceHandle();
    int marker = 0;
    EXPECT_EQ(inside(&marker), &marker);
    EXPECT_EQ(AfxGetResourceHandle(), mine);  // the library's switch did not touch the program's state
    FreeLibrary(lib);
}

TEST(ModuleState, ScopesNestAndRestore) {
    static int a, b;
    AFX_MODULE_STATE first(&a), second(&b);
    auto* h1 = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x1000));
    auto* h2 = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x2000));
    first.m_hCurrentResourceHandle = h1;
    second.m_hCurrentResourceHandle = h2;
    HINSTANCE outer = AfxGetResourceHandle();
    {
        AFX_MANAGE_STATE(&first);
        EXPECT_EQ(AfxGetResourceHandle(), h1);
        {
            AFX_MANAGE_STATE(&second);
            EXPECT_EQ(AfxGetModuleState(), &second);
            EXPECT_EQ(AfxGetResourceHandle(), h2);
        }
        EXPECT_EQ(AfxGetResourceHandle(), h1);
    }
    EXPECT_EQ(AfxGetResourceHandle(), outer);
    // Ending scopes out of order is reported and still leaves the right state behind.
    size_t errors = ui::moduleStateErrors();
    auto* s1 = new AFX_MAINTAIN_STATE2(&first);
    auto* s2 = new AFX_MAINTAIN_STATE2(&second);
    delete s1;
    EXPECT_EQ(ui::moduleStateErrors(), errors + 1);
    EXPECT_EQ(AfxGetModuleState(), &second);
    delete s2;
    EXPECT_EQ(AfxGetResourceHandle(), outer);
}

}  // namespace
