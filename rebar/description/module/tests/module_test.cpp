// PvReoDescription.orx loads the base plug-in before its classes, offers its exports by plain name and
// unloads cleanly, with the plug-ins of its circle.
#include <gtest/gtest.h>

#include <string>

#include "OdaKit.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "win/module.h"
#include "win/text.h"

namespace {

bool registered(const char16_t* name) {
  return !odrxClassDictionary().isNull() && !odrxClassDictionary()->getAt(OdString(name)).isNull();
}

TEST(DescriptionModule, LoadsTheBaseFirstAndUnloads) {
  ASSERT_FALSE(ovhost::isRunning());
  odInitialize(nullptr);
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
  HMODULE module = GetModuleHandleW(u"PvReoDescription.orx");
  ASSERT_NE(module, nullptr);
  // Every export others find by its plain name.
  for (const char* name :
       {"SelectByCrossing", "ManualDesc_cmd", "AutoDesc_cmd", "BarDesc_cmd", "ModelessParams", "ItemlessParams",
        "ChangeMasks", "ChangeDescLayer", "GetNumbersForDialog", "AddEntities", "RemoveEntities", "ShowEntities",
        "SuspendRemoving", "ResumeRemoving", "DescriptionExists", "GetLayerColor", "GetMaskFromDescription",
        "SendString", "SemiAutoDesc_cmd", "changeDocDescriptions"})
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  // The empty commands change nothing and say nothing.
  ovhost::clearOutput();
  for (const char* name : {"ManualDesc_cmd", "AutoDesc_cmd", "BarDesc_cmd"})
    reinterpret_cast<void (*)()>(GetProcAddress(module, name))();
  EXPECT_TRUE(ovhost::output().empty());
  for (const char16_t* name : {u"YlShDescription", u"YlShDimension", u"YlShBarRowDimension"})
    EXPECT_TRUE(registered(name)) << win::utf16ToUtf8(name);

  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
  EXPECT_FALSE(registered(u"YlShBarRowDimension"));
  EXPECT_FALSE(registered(u"YlShDimension"));
  EXPECT_EQ(GetModuleHandleW(u"PvReoDescription.orx"), nullptr);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  odUninitialize();
}

}  // namespace
