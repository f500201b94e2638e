// PvReoBarTable.orx loads the base plug-in before it registers anything, answers the kit's version, hands
// out one module object, and unloads cleanly.
#include <gtest/gtest.h>

#include <string>

#include "OdaKit.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "win/module.h"
#include "win/text.h"

namespace {

TEST(TableModule, LoadsTheBaseFirstAndUnloads) {
    // Only the kit is started here, by the test itself, so odInitialize must precede the first use
    // of the linker.
    ASSERT_FALSE(ovhost::isRunning());
    odInitialize(nullptr);
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.orx"));
    OdRxModulePtr loaded = odrxDynamicLinker()->loadModule(path, false);
    ASSERT_FALSE(loaded.isNull());
    // The test never loads the base itself; initApp does so when the linker does not list it yet.
    EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());

    // This call adds no reference to the module, so the handle cannot keep it loaded past the
    // unload below.
    HMODULE module = GetModuleHandleW(u"PvReoBarTable.orx");
    ASSERT_NE(module, nullptr);
    auto version = GetProcAs<OdRxGetAPIVersionFunc>(module, "odrxGetAPIVersion");
    ASSERT_NE(version, nullptr);
    OdInt32 v[4] = {};
    version(v[0], v[1], v[2], v[3]);
    EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
    auto create = GetProcAs<OdRxCreateModuleObjectFunc>(module, "odrxCreateModuleObject");
    ASSERT_NE(create, nullptr);
    HMODULE handle = module;
    EXPECT_EQ(create(handle), loaded.get());  // the same object for every caller
    // find gives -1 when the name is missing, so a full path ending in it passes too.
    EXPECT_GE(loaded->moduleName().find(u"PvReoBarTable.orx"), 0);

    // Let go before the unload, since the object's code lives in the module.
    loaded.release();
    ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
    EXPECT_EQ(GetModuleHandleW(u"PvReoBarTable.orx"), nullptr);
    // The base goes last because the table classes derive from its classes.
    odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
    odUninitialize();
}

}  // namespace
