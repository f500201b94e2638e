// Loading the test modules by full path, and telling whether a module name would be found without them.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "binding_api.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

inline std::u16string testModPath(const std::string& relative)
{
    return win::utf8ToUtf16(std::string(BINDING_TEST_MODS) + "/" + relative);
}

// True when a module of that name would be found by a bare-name load without the test stand-ins (a real
// module beside the program or the system library): the "missing module" cases cannot be shown then.
inline bool realModuleOnSearchPath(const char* file)
{
    namespace fs = std::filesystem;
    if (GetModuleHandleW(win::utf8ToUtf16(file).c_str())) return true;
    std::vector<fs::path> folders{win::moduleFolder(nullptr)};
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&win::moduleFolder), &info) && info.dli_fname)
        folders.push_back(fs::path(info.dli_fname).parent_path());  // the system folder
    for (const fs::path& f : folders)
        if (fs::exists(f / file)) return true;
    return false;
}

// Each test gets a fresh module that compiles the library in (so a fresh module cache) and loads the
// stand-ins it asks for; all is freed at the end.
class BindingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::msgBoxClear();
        m_caller = LoadLibraryW(testModPath("BindingCallerA.dll").c_str());
        ASSERT_NE(m_caller, nullptr) << win::moduleLoadError();
        auto get = GetProcAs<BindingTestApiFn>(m_caller, "BindingTestApi");
        ASSERT_NE(get, nullptr);
        api = get();
    }
    void TearDown() override
    {
        if (m_caller) FreeLibrary(m_caller);
        for (HMODULE m : m_loaded) FreeLibrary(m);
        win::msgBoxClear();
    }
    HMODULE load(const std::string& relative)
    {
        HMODULE m = LoadLibraryW(testModPath(relative).c_str());
        EXPECT_NE(m, nullptr) << relative << ": " << win::moduleLoadError();
        if (m) m_loaded.push_back(m);
        return m;
    }
    template <class Fn>
    Fn hook(HMODULE m, const char* name)
    {
        return GetProcAs<Fn>(m, name);
    }
    std::vector<std::u16string> boxTexts() const
    {
        std::vector<std::u16string> out;
        for (const win::MsgBoxRecord& r : win::msgBoxLog()) out.push_back(r.text);
        return out;
    }

    const BindingApi* api = nullptr;

private:
    HMODULE m_caller = nullptr;
    std::vector<HMODULE> m_loaded;
};
