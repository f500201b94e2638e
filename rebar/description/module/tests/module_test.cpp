// PvReoDescription.orx loads the base plug-in before its classes and unloads cleanly, with the plug-ins
// of its circle.
#include <gtest/gtest.h>

#include <string>

#include "OdaKit.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "win/module.h"
#include "win/text.h"

namespace {

TEST(DescriptionModule, LoadsTheBaseFirstAndUnloads) {
  ASSERT_FALSE(ovhost::isRunning());
  odInitialize(nullptr);
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
  HMODULE module = GetModuleHandleW(u"PvReoDescription.orx");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "SelectByCrossing"), nullptr);

  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
  EXPECT_EQ(GetModuleHandleW(u"PvReoDescription.orx"), nullptr);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  odUninitialize();
}

}  // namespace
