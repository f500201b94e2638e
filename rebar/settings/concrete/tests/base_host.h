// The host started in the test's process with the base plug-in of bin, as the loader starts it: the
// drawing's settings are those of the host's current drawing. A test program adds the environment once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DbCmColor.h"
#include "OdError.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "TZDataStore.h"
#include "sds.h"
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

// The formwork plug-in of bin, which answers the drawing's background, loaded as the loader loads it (it
// stays). Without it the settings pictures find it by name in bin anyway, when it can load.
inline void loadFormwork()
{
    const std::u16string path = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx");
    try {
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(path.c_str()), false).isNull());
    } catch (const OdError& e) {
        FAIL() << win::utf16ToUtf8(e.description().c_str()) << " " << win::moduleLoadError();
    }
}

// The drawing's background from now on (red in the low byte), set in the host as a user sets it.
inline void setBackground(uint32_t colour)
{
    sds_resbuf value{};
    value.restype = RTLONG;
    value.resval.rlong =
        static_cast<int32_t>(OdCmEntityColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).color());
    ASSERT_EQ(sds_setvar(u"BKGCOLOR", &value), RTNORM);
}

}  // namespace settings_test
