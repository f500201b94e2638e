#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "DllArray.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
bool targetLoaded() { return GetModuleHandleW(u"CacheTarget.dll") != nullptr; }
fs::path targetFile() { return fs::path(win::moduleFolder(nullptr)) / "CacheTarget.dll"; }
}  // namespace

TEST(ModuleCache, NamesDifferingInCaseShareOneEntry)
{
    ASSERT_FALSE(targetLoaded());
    {
        DllArray cache;
        HINSTANCE a = cache.getDll(u"CacheTarget.dll");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(cache.getDll(u"CACHETARGET.DLL"), a);
        EXPECT_EQ(cache.getDll(u"cachetarget.dll"), a);
        ASSERT_EQ(cache.size(), 1u);
        EXPECT_EQ(std::u16string(cache.entry(0).name), u"CacheTarget.dll");  // the first spelling
        EXPECT_TRUE(targetLoaded());
    }
    // One load, so one free unloads it.
    EXPECT_FALSE(targetLoaded());
}

TEST(ModuleCache, FailedLoadIsRetriedInTheSameEntry)
{
    fs::path dir = fs::temp_directory_path() / ("dllarray-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path late = dir / "Late.dll";
    std::u16string name = win::utf8ToUtf16(late.string());
    {
        DllArray cache;
        EXPECT_EQ(cache.getDll(name.c_str()), nullptr);
        EXPECT_EQ(cache.getDll(name.c_str()), nullptr);
        ASSERT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.entry(0).handle, nullptr);

        fs::copy_file(targetFile(), late);
        HINSTANCE h = cache.getDll(name.c_str());
        EXPECT_NE(h, nullptr);
        ASSERT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.entry(0).handle, h);
    }
    EXPECT_EQ(GetModuleHandleW(u"Late.dll"), nullptr);
    fs::remove_all(dir);
}

TEST(ModuleCache, BareNameAndFullPathAreTwoEntriesAndTwoLoads)
{
    std::u16string full = win::utf8ToUtf16(targetFile().string());
    {
        DllArray cache;
        HINSTANCE bare = cache.getDll(u"CacheTarget.dll");
        HINSTANCE path = cache.getDll(full.c_str());
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(path, bare);  // the same file, loaded twice
        EXPECT_EQ(cache.size(), 2u);
    }
    EXPECT_FALSE(targetLoaded());
}

TEST(ModuleCache, DestructionFreesEachSuccessfulLoadOnce)
{
    { DllArray empty; }  // frees nothing

    HMODULE own = LoadLibraryW(u"CacheTarget.dll");
    ASSERT_NE(own, nullptr);
    {
        DllArray cache;
        EXPECT_NE(cache.getDll(u"CacheTarget.dll"), nullptr);
        EXPECT_EQ(cache.getDll(u"NoSuchModule.dll"), nullptr);
        EXPECT_EQ(cache.getDll(nullptr), nullptr);
        EXPECT_EQ(cache.size(), 2u);
    }
    // The cache gave back only its own reference.
    EXPECT_TRUE(targetLoaded());
    FreeLibrary(own);
    EXPECT_FALSE(targetLoaded());
}

TEST(ModuleCache, AReleasedModuleIsFreedOnceAndLoadedAgainOnRequest)
{
    HMODULE own = LoadLibraryW(u"CacheTarget.dll");
    ASSERT_NE(own, nullptr);
    {
        DllArray cache;
        HINSTANCE h = cache.getDll(u"CacheTarget.dll");
        ASSERT_EQ(h, own);
        EXPECT_EQ(cache.release(h), 1u);
        EXPECT_EQ(cache.entry(0).handle, nullptr);
        EXPECT_EQ(cache.release(h), 0u);
        EXPECT_EQ(cache.release(nullptr), 0u);
        FreeLibrary(own);
        EXPECT_FALSE(targetLoaded());
        own = cache.getDll(u"CACHETARGET.DLL");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(LoadLibraryW(u"CacheTarget.dll"), own);
    }
    // The destruction gave back the second load only.
    EXPECT_TRUE(targetLoaded());
    FreeLibrary(own);
    EXPECT_FALSE(targetLoaded());
}

// An export is looked up once while the module is held, and its address goes with the module: once given
// back and unloaded, the old address is not handed out again, and a new load is looked up afresh.
TEST(ModuleCache, ExportsAreKeptWhileTheModuleIsHeld)
{
    using Answer = int (*)();
    {
        DllArray cache;
        HINSTANCE h = cache.getDll(u"CacheTarget.dll");
        ASSERT_NE(h, nullptr);
        const FARPROC first = cache.getProc(h, "CacheTargetAnswer");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, GetProcAddress(h, "CacheTargetAnswer"));
        EXPECT_EQ(cache.getProc(h, std::string("CacheTargetAnswer").c_str()), first);
        EXPECT_EQ(reinterpret_cast<Answer>(first)(), 42);
        EXPECT_EQ(cache.getProc(h, "NoSuchExport"), nullptr);
        EXPECT_EQ(cache.getProc(h, nullptr), nullptr);

        EXPECT_EQ(cache.release(h), 1u);
        ASSERT_FALSE(targetLoaded());
        EXPECT_EQ(cache.getProc(h, "CacheTargetAnswer"), nullptr);

        HINSTANCE again = cache.getDll(u"CacheTarget.dll");
        ASSERT_NE(again, nullptr);
        const FARPROC second = cache.getProc(again, "CacheTargetAnswer");
        EXPECT_EQ(second, GetProcAddress(again, "CacheTargetAnswer"));
        EXPECT_EQ(reinterpret_cast<Answer>(second)(), 42);
    }
    EXPECT_FALSE(targetLoaded());
}

TEST(ModuleCache, EachModuleHasItsOwnCache)
{
    HMODULE a = LoadLibraryW(testModPath("BindingCallerA.dll").c_str());
    HMODULE b = LoadLibraryW(testModPath("BindingCallerB.dll").c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    auto apiA = GetProcAs<BindingTestApiFn>(a, "BindingTestApi")();
    auto apiB = GetProcAs<BindingTestApiFn>(b, "BindingTestApi")();
    ASSERT_NE(&apiA->getDllArray(), &apiB->getDllArray());
    ASSERT_NE(&apiA->getDllArray(), &GetDllArray());

    HINSTANCE fromA = apiA->getDllHandle(u"CacheTarget.dll");
    ASSERT_NE(fromA, nullptr);
    EXPECT_EQ(apiA->getDllArray().size(), 1u);
    EXPECT_EQ(apiB->getDllArray().size(), 0u);
    EXPECT_EQ(apiB->getDllHandle(u"cachetarget.dll"), fromA);
    EXPECT_EQ(apiB->getDllArray().size(), 1u);
    EXPECT_EQ(GetDllArray().size(), 0u);

    // Unloading A frees A's load only; B still holds its own.
    FreeLibrary(a);
    EXPECT_EQ(GetModuleHandleW(u"BindingCallerA.dll"), nullptr);
    EXPECT_TRUE(targetLoaded());
    FreeLibrary(b);
    EXPECT_FALSE(targetLoaded());
}

// A module that asks its own cache for itself holds no reference on itself: it still unloads when its
// last outside holder frees it, and giving the entry back frees nothing.
TEST(ModuleCache, AModuleAskingForItselfStillUnloads)
{
    HMODULE a = LoadLibraryW(testModPath("BindingCallerA.dll").c_str());
    ASSERT_NE(a, nullptr);
    auto api = GetProcAs<BindingTestApiFn>(a, "BindingTestApi")();
    EXPECT_EQ(api->getDllHandle(u"BindingCallerA.dll"), a);
    EXPECT_EQ(api->getDllHandle(u"bindingcallera.dll"), a);
    EXPECT_EQ(api->getDllArray().release(a), 1u);
    ASSERT_EQ(GetModuleHandleW(u"BindingCallerA.dll"), a);
    EXPECT_EQ(api->getDllHandle(u"BindingCallerA.dll"), a);
    FreeLibrary(a);
    EXPECT_EQ(GetModuleHandleW(u"BindingCallerA.dll"), nullptr);
}
