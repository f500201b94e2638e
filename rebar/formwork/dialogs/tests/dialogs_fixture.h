// What the dialog library's tests load first, by full path, so that the bare names find them: a base
// plug-in for the message boxes, a text database, the bar plug-in's test double (the cuts), the formwork
// plug-in's test double (the 18 bound names) and then the library itself from bin.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <unistd.h>

#include "ProcAddress.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace formwork_dialogs_test {

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Modules {
    HMODULE base = nullptr, odbc = nullptr, bar = nullptr, plugin = nullptr, library = nullptr;
};

inline Modules& modules()
{
    static Modules m;
    return m;
}

inline void setText(int32_t group, int32_t id, const char16_t* text)
{
    GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(modules().odbc, "OdbcDouble_SetText")(group, id, text);
}

// The process's own registry file, removed with SQLite's companions when the program ends.
struct ProcessRegistry {
    explicit ProcessRegistry(std::string p) : path(std::move(p)) { ::setenv("ORVA_REGISTRY", path.c_str(), 1); }
    ~ProcessRegistry()
    {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
    }
    const std::string path;
};

// Everything but the library; `pluginFolder` holds the formwork plug-in's double.
inline void loadHelpers(const std::string& pluginFolder)
{
    Modules& m = modules();
    if (!std::getenv("ORVA_REGISTRY")) {
        static const ProcessRegistry registry((std::filesystem::temp_directory_path() /
                                               ("formwork-dialogs-" + std::to_string(::getpid()) + ".db"))
                                                  .string());
    }
    if (!m.base) m.base = loadBy(FORMWORK_TEST_BASE);
    ASSERT_NE(m.base, nullptr) << win::moduleLoadError();
    if (!m.odbc) m.odbc = loadBy(FORMWORK_TEST_ODBC);
    ASSERT_NE(m.odbc, nullptr) << win::moduleLoadError();
    if (!m.bar) m.bar = loadBy(FORMWORK_TEST_BAR);
    ASSERT_NE(m.bar, nullptr) << win::moduleLoadError();
    if (!m.plugin) m.plugin = loadBy(pluginFolder + "/PvReoFormwork.orx");
    ASSERT_NE(m.plugin, nullptr) << win::moduleLoadError();
    const struct {
        int32_t id;
        const char16_t* text;
    } texts[] = {{5101, u"Question"},
                 {5102, u"%s was not found."},
                 {5104, u"Formwork %s: outline"},
                 {5107, u"Draw the plan."},
                 {5108, u"Draw the front view."},
                 {5109, u"Draw the side view."},
                 {5141, u"Layer %s does not exist. Create it?"},
                 {5144, u"Finish the command before the %s."},
                 {5191, u"Draw the formwork."},
                 {5192, u"Plan of %s"},
                 {5193, u"Front view of %s"},
                 {5194, u"Side view of %s"},
                 {5728, u"plan"},
                 {5729, u"front view"},
                 {5730, u"side view"},
                 {5731, u"formwork"}};
    for (const auto& t : texts) setText(13, t.id, t.text);
}

// The message boxes shown so far as "text (icon)|".
inline std::u16string boxes()
{
    std::u16string texts;
    for (const auto& box : win::msgBoxLog())
        texts += box.text + u" (" + win::intToText(static_cast<int>(box.type & MB_ICONMASK)) + u")|";
    return texts;
}

}  // namespace formwork_dialogs_test
