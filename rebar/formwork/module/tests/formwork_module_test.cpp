// PvReoFormwork.orx: start-up loads the base plug-in and registers the owner, the formwork and its cuts,
// the shapes, the 2D cut and the string array, which the module exports; shutdown takes them back and the
// module unloads.
#include <gtest/gtest.h>

#include <string>

#include "OdaKit.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t* const kClasses[] = {u"YlRcOwner",    u"YlRcFormwork", u"YlRcFormworkCut",   u"YlShArc",
                                    u"YlShCircle",   u"YlShEllipse",  u"YlShLine",          u"YlShPoint",
                                    u"YlShPolyline", u"YlRcFormworkCut2d", u"TZStringArray"};

bool registered(const char16_t* name) {
  return !odrxClassDictionary().isNull() && !odrxClassDictionary()->getAt(OdString(name)).isNull();
}

TEST(FormworkModule, RegistersTheShapesAfterTheBaseAndUnloads) {
  // As in the host program, the host library is there before any plug-in (a plug-in loaded first would
  // lend it the type information of host classes and could not unload while the host stays).
  ASSERT_FALSE(ovhost::isRunning());
  odInitialize(nullptr);
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
  for (const char16_t* name : kClasses) EXPECT_TRUE(registered(name)) << win::utf16ToUtf8(name);
  // The classes are the module's exports, for the plug-ins that link against it.
  HMODULE module = GetModuleHandleW(u"PvReoFormwork.orx");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZN7YlShArc4descEv"), nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZN13TZStringArray4descEv"), nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZNK15YlRcFormworkCut15lengthReferenceEv"), nullptr);

  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
  for (const char16_t* name : kClasses) EXPECT_FALSE(registered(name)) << win::utf16ToUtf8(name);
  EXPECT_EQ(GetModuleHandleW(u"PvReoFormwork.orx"), nullptr);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  odUninitialize();
}

}  // namespace
