// Modules by name: search order, names without regard to case, reference counts, own exports, the
// attach hook. The modules are the small ones of tests/modules, built beside this program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

std::string programFolder()
{
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

// As the system's code builds it: the folder it was given, a backslash and the file name.
std::u16string windowsForm(const std::string& linuxPath) { return win::windowsPath(linuxPath); }

// Whether the dynamic loader still has the file mapped (asked without loading it).
bool mapped(const std::string& file)
{
    void* h = dlopen((programFolder() + "/" + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

template <typename F>
F proc(HMODULE h, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

using TestObserver = void (*)(uint32_t reason, int32_t attachCount);
std::vector<std::pair<uint32_t, int32_t>> g_events;
void recordEvent(uint32_t reason, int32_t attachCount) { g_events.emplace_back(reason, attachCount); }

// Sets an environment variable or the current folder for one test and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class ScopedFolder {
public:
    explicit ScopedFolder(const std::string& folder)
    {
        char buf[PATH_MAX + 1];
        if (getcwd(buf, sizeof buf)) old_ = buf;
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~ScopedFolder() { EXPECT_EQ(chdir(old_.c_str()), 0); }

private:
    std::string old_;
};

}  // namespace

TEST(ModuleLoad, SpellingsOfOneModuleShareOneHandle)
{
    const std::u16string full = windowsForm(programFolder()) + u"\\MODALPHA.dll";
    const std::u16string spellings[] = {u"ModAlpha.dll", u"MODALPHA.DLL", u"modalpha", u"ModAlpha.Dll", full};
    std::vector<HMODULE> handles;
    for (const std::u16string& s : spellings) {
        HMODULE h = LoadLibraryW(s.c_str());
        ASSERT_NE(h, nullptr) << win::utf16ToUtf8(s);
        handles.push_back(h);
    }
    for (HMODULE h : handles) EXPECT_EQ(h, handles.front());
    EXPECT_EQ(proc<int32_t (*)()>(handles.front(), "alphaValue")(), 42);
    for (HMODULE h : handles) EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(mapped("ModAlpha.dll"));
}

TEST(ModuleLoad, NamesThatFindNothing)
{
    struct Case {
        const char16_t* name;
        DWORD error;
    } cases[] = {
        {u"NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
        {u"ModAlpha.", ERROR_MOD_NOT_FOUND},   // trailing dot: the file "ModAlpha", without extension
        {u"ModDelta", ERROR_MOD_NOT_FOUND},    // ".dll" is added, and ModDelta has ".orx"
        {u"\\no\\such\\folder\\ModAlpha.dll", ERROR_MOD_NOT_FOUND},
        {u"", ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name), nullptr) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(GetLastError(), c.error) << win::utf16ToUtf8(c.name);
        SetLastError(0);
        EXPECT_EQ(GetModuleHandleW(c.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HMODULE delta = LoadLibraryW(u"moddelta.ORX");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(delta, "deltaValue")(), 4);
    EXPECT_TRUE(FreeLibrary(delta));
}

TEST(ModuleLoad, ExportsAreTheModulesOwn)
{
    HMODULE beta = LoadLibraryW(u"ModBeta.dll");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(beta, "betaValue")(), 8);

    // gammaOnly is reachable through ModBeta's dependency, but it is not ModBeta's export.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(beta, "gammaOnly"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(beta, "noSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(beta, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1))), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    // The dependency is in the process, so it is found by name without a load of its own.
    HMODULE gamma = GetModuleHandleW(u"modgamma.dll");
    ASSERT_NE(gamma, nullptr);
    EXPECT_NE(gamma, beta);
    EXPECT_EQ(proc<int32_t (*)()>(gamma, "gammaOnly")(), 7);

    EXPECT_TRUE(FreeLibrary(beta));
    EXPECT_FALSE(mapped("ModBeta.dll"));
    EXPECT_FALSE(mapped("ModGamma.dll"));
}

TEST(ModuleLoad, ReferencesAreCountedAndTheLastFreeUnloads)
{
    HMODULE first = LoadLibraryW(u"ModAlpha.dll");
    ASSERT_NE(first, nullptr);
    auto counter = proc<int32_t (*)()>(first, "alphaCounter");
    EXPECT_EQ(counter(), 1);
    HMODULE second = LoadLibraryW((windowsForm(programFolder()) + u"\\ModAlpha.dll").c_str());
    EXPECT_EQ(second, first);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(mapped("ModAlpha.dll"));
    EXPECT_EQ(counter(), 2);  // same load, same state
    EXPECT_EQ(GetModuleHandleW(u"ModAlpha.dll"), first);
    EXPECT_EQ(GetModuleHandleA("modalpha.dll"), first);
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleW(nullptr));

    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(mapped("ModAlpha.dll"));
    EXPECT_EQ(GetModuleHandleW(u"ModAlpha.dll"), nullptr);

    HMODULE again = LoadLibraryW(u"ModAlpha.dll");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(again, "alphaCounter")(), 1);  // a fresh copy of the module
    EXPECT_TRUE(FreeLibrary(again));

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000))));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

// A second load by name of a module already loaded takes one more reference and runs no hook again,
// with an attach hook, without one, and for a dependency the loader brought in.
TEST(ModuleLoad, ALoadedModuleLoadedAgainByNameCountsOneMore)
{
    for (const char16_t* name : {u"ModAlpha.dll", u"ModBeta.dll"}) {
        SCOPED_TRACE(win::utf16ToUtf8(name));
        const std::string file = win::utf16ToUtf8(name);
        HMODULE first = LoadLibraryW(name);
        ASSERT_NE(first, nullptr);
        HMODULE again = LoadLibraryW(name);
        EXPECT_EQ(again, first);
        EXPECT_EQ(LoadLibraryW(win::toUpper(name).c_str()), first);
        EXPECT_TRUE(FreeLibrary(again));
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_TRUE(mapped(file));
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_FALSE(mapped(file));
    }
    g_events.clear();
    HMODULE alpha = LoadLibraryW(u"ModAlpha.dll");
    proc<void (*)(TestObserver)>(alpha, "alphaSetObserver")(recordEvent);
    EXPECT_EQ(LoadLibraryW(u"modalpha"), alpha);
    EXPECT_EQ(proc<int32_t (*)()>(alpha, "alphaAttachCount")(), 1);
    EXPECT_TRUE(FreeLibrary(alpha));
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(FreeLibrary(alpha));
    EXPECT_EQ(g_events.size(), 1u);

    HMODULE beta = LoadLibraryW(u"ModBeta.dll");
    HMODULE gamma = LoadLibraryW(u"ModGamma.dll");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(LoadLibraryW(u"ModGamma.dll"), gamma);
    EXPECT_TRUE(FreeLibrary(gamma));
    EXPECT_TRUE(FreeLibrary(gamma));
    EXPECT_TRUE(mapped("ModGamma.dll"));  // its dependant holds it
    EXPECT_TRUE(FreeLibrary(beta));
    EXPECT_FALSE(mapped("ModGamma.dll"));
}

TEST(ModuleLoad, GetModuleHandleNeverLoadsNorCounts)
{
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(u"ModAlpha.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(mapped("ModAlpha.dll"));

    HMODULE h = LoadLibraryW(u"ModAlpha.dll");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetModuleHandleW(u"MODALPHA"), h);
    EXPECT_EQ(GetModuleHandleW((windowsForm(programFolder()) + u"\\modalpha.dll").c_str()), h);
    EXPECT_TRUE(FreeLibrary(h));  // the one reference of the load
    EXPECT_FALSE(mapped("ModAlpha.dll"));
}

TEST(ModuleLoad, AttachAndDetachHooks)
{
    g_events.clear();
    HMODULE h = LoadLibraryW(u"ModAlpha.dll");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(h, "alphaAttachCount")(), 1);
    proc<void (*)(TestObserver)>(h, "alphaSetObserver")(recordEvent);
    HMODULE again = LoadLibraryW(u"ModAlpha.dll");  // attached once, whatever the count
    EXPECT_EQ(proc<int32_t (*)()>(h, "alphaAttachCount")(), 1);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(FreeLibrary(h));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].first, static_cast<uint32_t>(DLL_PROCESS_DETACH));
}

TEST(ModuleLoad, RefusedAttachLeavesNothingLoaded)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"ModFailInit.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_FALSE(mapped("ModFailInit.dll"));
    EXPECT_EQ(GetModuleHandleW(u"ModFailInit.dll"), nullptr);
    // As data, the hook is not run and the module loads.
    HMODULE data = LoadLibraryExW(u"ModFailInit.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(FreeLibrary(data));
    EXPECT_FALSE(mapped("ModFailInit.dll"));
}

TEST(ModuleLoad, DataFileLoadRunsNoHookUntilALoadForCode)
{
    HMODULE data = LoadLibraryExW(u"ModAlpha.dll", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(data, "alphaAttachCount")(), 0);
    HMODULE code = LoadLibraryExW(u"ModAlpha.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    EXPECT_EQ(code, data);
    EXPECT_EQ(proc<int32_t (*)()>(code, "alphaAttachCount")(), 1);
    EXPECT_TRUE(FreeLibrary(code));
    EXPECT_TRUE(FreeLibrary(data));
    EXPECT_FALSE(mapped("ModAlpha.dll"));

    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(u"ModAlpha.dll", nullptr, 0x10000000u), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    int dummy = 0;
    EXPECT_EQ(LoadLibraryExW(u"ModAlpha.dll", &dummy, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ModuleSearch, ProgramFolderComesBeforePathAndPathTakesBothSeparators)
{
    const std::string pathDir = programFolder() + "/pathdir";
    // Windows form with ';', a drive-less backslash path and an empty entry; and the Linux form.
    const std::string paths[] = {"C:\\nowhere;;" + win::utf16ToUtf8(windowsForm(pathDir)) + "\\", "/nowhere:" + pathDir};
    for (const std::string& path : paths) {
        ScopedEnv env("PATH", path);
        HMODULE twin = LoadLibraryW(u"ModTwin.dll");
        ASSERT_NE(twin, nullptr) << path;
        EXPECT_EQ(proc<int32_t (*)()>(twin, "twinPlace")(), 1);
        HMODULE only = LoadLibraryW(u"MODPATHONLY");
        ASSERT_NE(only, nullptr) << path;
        EXPECT_EQ(proc<int32_t (*)()>(only, "pathOnlyValue")(), 9);
        EXPECT_TRUE(FreeLibrary(only));
        EXPECT_TRUE(FreeLibrary(twin));
    }
    ScopedEnv env("PATH", "/nowhere");
    EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
}

TEST(ModuleSearch, CurrentFolderIsSearchedAndALoadedNameWins)
{
    ScopedEnv env("PATH", "/nowhere");
    {
        ScopedFolder here(programFolder() + "/pathdir");
        HMODULE only = LoadLibraryW(u"ModPathOnly.dll");
        ASSERT_NE(only, nullptr);
        EXPECT_TRUE(FreeLibrary(only));
    }
    // The second ModTwin.dll, loaded by path, is the one a bare name finds from then on.
    HMODULE second = LoadLibraryW((windowsForm(programFolder()) + u"\\pathdir\\ModTwin.dll").c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(second, "twinPlace")(), 2);
    HMODULE byName = LoadLibraryW(u"ModTwin.dll");
    EXPECT_EQ(byName, second);
    EXPECT_TRUE(FreeLibrary(byName));
    EXPECT_TRUE(FreeLibrary(second));
}

// A bare name answered by a loaded module keeps that answer only while no module comes or goes: once the
// module is gone and another of that name is in, the name finds the other.
TEST(ModuleSearch, ALoadedNameFollowsTheModulesThatComeAndGo)
{
    const auto place = [](HMODULE h) { return proc<int32_t (*)()>(h, "twinPlace")(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HMODULE first = LoadLibraryW(u"ModTwin.dll");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(place(first), 1);
        HMODULE again = LoadLibraryW(u"ModTwin.dll");
        EXPECT_EQ(again, first);
        EXPECT_TRUE(FreeLibrary(again));
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_FALSE(mapped("ModTwin.dll"));

        HMODULE other = LoadLibraryW((windowsForm(programFolder()) + u"\\pathdir\\ModTwin.dll").c_str());
        ASSERT_NE(other, nullptr);
        HMODULE byName = LoadLibraryW(u"ModTwin.dll");
        EXPECT_EQ(byName, other);
        EXPECT_EQ(place(byName), 2);
        EXPECT_TRUE(FreeLibrary(byName));
        EXPECT_TRUE(FreeLibrary(other));
    }
}

TEST(ModuleInfo, FileNamesAndTheirBufferRules)
{
    HMODULE h = LoadLibraryW(u"modalpha");
    ASSERT_NE(h, nullptr);
    const std::u16string want = win::windowsPath(programFolder() + "/ModAlpha.dll");
    char16_t buf[PATH_MAX];
    SetLastError(0);
    DWORD n = GetModuleFileNameW(h, buf, PATH_MAX);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(n, want.size());
    EXPECT_EQ(std::u16string(buf, n), want);
    EXPECT_EQ(win::moduleFolder(h), programFolder());

    struct Case {
        DWORD size;
        DWORD result;
        DWORD error;
    } cases[] = {
        {static_cast<DWORD>(want.size() + 1), static_cast<DWORD>(want.size()), ERROR_SUCCESS},
        {static_cast<DWORD>(want.size()), static_cast<DWORD>(want.size()), ERROR_INSUFFICIENT_BUFFER},
        {5, 5, ERROR_INSUFFICIENT_BUFFER},
        {1, 1, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        std::u16string b(c.size + 1, u'#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(h, b.data(), c.size), c.result) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
        size_t kept = std::min<size_t>(want.size(), c.size - 1);
        EXPECT_EQ(b.substr(0, kept), want.substr(0, kept));
        EXPECT_EQ(b[kept], u'\0');
        EXPECT_EQ(b[c.size], u'#');  // nothing past the buffer
    }
    EXPECT_TRUE(FreeLibrary(h));

    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(h, buf, PATH_MAX), 0u);  // no longer loaded
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(win::moduleFolder(h), "");
}

TEST(ModuleInfo, TheProgramAndModulesTheLoaderBroughtIn)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    char16_t buf[PATH_MAX];
    DWORD n = GetModuleFileNameW(nullptr, buf, PATH_MAX);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(GetModuleFileNameW(program, buf, PATH_MAX), n);
    EXPECT_EQ(win::moduleFolder(nullptr), programFolder());
    EXPECT_EQ(GetProcAddress(program, "alphaValue"), nullptr);
    // The program by its own name ("win_tests." as it has no extension): its handle, nothing loaded.
    std::string self = win::utf16ToUtf8(std::u16string(buf, n));
    std::u16string selfName = win::utf8ToUtf16(self.substr(self.find_last_of("/\\") + 1)) + u".";
    EXPECT_EQ(LoadLibraryW(selfName.c_str()), program);
    EXPECT_TRUE(FreeLibrary(program));

    // libOrvaWin.so came with the program: found by name, in any case, and "loaded" to the same handle.
    HMODULE system = GetModuleHandleW(u"LIBORVAWIN.SO");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, program);
    HMODULE loaded = LoadLibraryW(u"libOrvaWin.so");
    EXPECT_EQ(loaded, system);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(loaded, "LoadLibraryW")), reinterpret_cast<void*>(&LoadLibraryW));
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_EQ(GetModuleHandleW(u"libOrvaWin.so"), system);
    EXPECT_EQ(win::moduleSymbol(system, "GetProcAddress"), reinterpret_cast<void*>(&GetProcAddress));
}

TEST(ModuleLoad, ThreadsLoadingAndFreeingTogether)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int k = 0; k < 40; ++k) {
                HMODULE h = LoadLibraryW(k % 2 ? u"ModAlpha.dll" : u"MODALPHA");
                if (!h || proc<int32_t (*)()>(h, "alphaValue")() != 42 || !FreeLibrary(h)) ++failures;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(mapped("ModAlpha.dll"));
}

// A bare name that was not found is remembered, but a module that arrives later is found: a file put
// into a search folder, a search path that changes, a module loaded by path, a folder of the path made
// later.
TEST(ModuleSearch, ANameNotFoundIsFoundOnceItArrives)
{
    const std::string late = programFolder() + "/late-" + std::to_string(::getpid());
    const std::string only = programFolder() + "/pathdir/ModPathOnly.dll";
    std::filesystem::remove_all(late);
    ASSERT_TRUE(std::filesystem::create_directory(late));
    // Folder times older than the file clock's tick, so that the misses below are kept.
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(80)); };
    settle();
    ScopedEnv env("PATH", late);
    for (int i = 0; i < 2; ++i) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    std::filesystem::copy_file(only, late + "/modpathonly.DLL");
    HMODULE arrived = LoadLibraryW(u"ModPathOnly.dll");
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(proc<int32_t (*)()>(arrived, "pathOnlyValue")(), 9);
    EXPECT_TRUE(FreeLibrary(arrived));

    std::filesystem::remove(late + "/modpathonly.DLL");
    settle();
    EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
    {
        ScopedEnv other("PATH", programFolder() + "/pathdir");
        HMODULE onPath = LoadLibraryW(u"ModPathOnly.dll");
        ASSERT_NE(onPath, nullptr);
        EXPECT_TRUE(FreeLibrary(onPath));
    }
    EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
    HMODULE byPath = LoadLibraryW(windowsForm(only).c_str());
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), byPath);
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_FALSE(mapped("pathdir/ModPathOnly.dll"));

    // A folder of the path that does not exist yet: made later, with the module in it.
    {
        ScopedEnv missing("PATH", late + "/not/yet");
        settle();
        EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        std::filesystem::create_directories(late + "/not/yet");
        std::filesystem::copy_file(only, late + "/not/yet/ModPathOnly.dll");
        HMODULE made = LoadLibraryW(u"ModPathOnly.dll");
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(FreeLibrary(made));
    }
    // A path that names a folder twice and two missing folders under it: each checked once, none
    // forgotten.
    {
        ScopedEnv repeated("PATH", late + ":" + late + "/one/a:" + late + ":" + late + "/one/b");
        settle();
        EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        std::filesystem::create_directories(late + "/one/b");
        settle();
        EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        settle();
        EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        std::filesystem::copy_file(only, late + "/one/b/ModPathOnly.dll");
        HMODULE made = LoadLibraryW(u"ModPathOnly.dll");
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(FreeLibrary(made));
    }
    std::filesystem::remove_all(late);
}

// A remembered miss is checked again only when a watched folder changed: a folder above a search folder
// counts too, so moving a folder of the path away and making another under its name is seen.
TEST(ModuleSearch, AMissSeesAFolderOfThePathReplaced)
{
    const std::string late = programFolder() + "/replaced-" + std::to_string(::getpid());
    const std::string only = programFolder() + "/pathdir/ModPathOnly.dll";
    std::filesystem::remove_all(late);
    ASSERT_TRUE(std::filesystem::create_directories(late + "/x/bin"));
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(80)); };
    {
        ScopedEnv env("PATH", late + "/x/bin");
        settle();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(LoadLibraryW(u"ModPathOnly.dll"), nullptr);
        std::filesystem::rename(late + "/x", late + "/gone");
        ASSERT_TRUE(std::filesystem::create_directories(late + "/x/bin"));
        std::filesystem::copy_file(only, late + "/x/bin/ModPathOnly.dll");
        HMODULE arrived = LoadLibraryW(u"ModPathOnly.dll");
        ASSERT_NE(arrived, nullptr);
        EXPECT_TRUE(FreeLibrary(arrived));
    }
    std::filesystem::remove_all(late);
}
