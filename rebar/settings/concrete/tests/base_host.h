// The host started in the test's process with the base plug-in of bin, as the loader starts it: the
// drawing's settings are those of the host's current drawing. A test program adds the environment once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "OvHost.h"
#include "ProcAddress.h"
#include "TZDataStore.h"
#include "win/module.h"
#include "win/text.h"

namespace settings_test {

class BaseHost : public ::testing::Environment {
public:
    void SetUp() override
    {
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBase.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};

// The current drawing's settings as the base plug-in keeps them; null without the plug-in.
inline TZDataStore* drawingSettings()
{
    HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
    auto get = base ? GetProcAs<TZDataStore* (*)()>(base, "GetSettingPtr") : nullptr;
    return get ? get() : nullptr;
}

}  // namespace settings_test
