// The host started once per test program with the real base plug-in from the module folder (and, with
// SETVIEW_HOST_PLUGINS, the formwork and bar plug-ins): message boxes, colours, concrete settings and the
// actual formwork are those of the host's working drawing. The run's
// registry is a file of its own, removed at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OvHost.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

class SetViewHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("ORVA_REGISTRY")) {
            registry = (fs::temp_directory_path() / ("setview-host-" + std::to_string(::getpid()) + ".db")).string();
            ::setenv("ORVA_REGISTRY", registry.c_str(), 1);
        }
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBase.orx")};
#ifdef SETVIEW_HOST_PLUGINS
        // The formwork plug-in first, as the loader does: the bar plug-in works in its cuts.
        for (const char* plugin : {"/PvReoFormwork.orx", "/PvReoBar.orx"})
            o.modules.push_back(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + plugin));
#endif
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override
    {
        ovhost::stop();
        if (!registry.empty())
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registry + suffix);
    }

private:
    std::string registry;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SetViewHostEnvironment);

}  // namespace
