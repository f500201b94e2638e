// PvReoCutView.orx: start-up loads the base plug-in and registers the bar cut, the cut view and the cut
// line mark under their names, below the reinforcement entity; shutdown takes them back and the module
// unloads.
#include <gtest/gtest.h>

#include <string>

#include "OdaKit.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "win/module.h"
#include "win/text.h"

namespace {

OdRxClass* registered(const char16_t* name) {
  if (odrxClassDictionary().isNull()) return nullptr;
  return OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name)).get()).get();
}

TEST(CutViewModule, RegistersTheCutClassesAndUnloads) {
  ASSERT_FALSE(ovhost::isRunning());
  odInitialize(nullptr);
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
  struct Row {
    const char16_t* name;
    const char16_t* dxf;
    int maintenance;
    int proxyFlags;
  };
  for (Row row : {Row{u"YlRcBarCut", u"YlRcBarCut", 6, 125}, Row{u"YlRcBarCutRing", u"YLRCBARCUTRING", 0, 125},
                  Row{u"YlRcCutView", u"YlRcCutView", 6, 125}, Row{u"YlRcCutViewMark", u"YLRCCUTVIEWMARK", 2, 125}}) {
    SCOPED_TRACE(win::utf16ToUtf8(row.name));
    OdRxClass* cls = registered(row.name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->dxfName(), OdString(row.dxf));
    int maintenance = 0;
    EXPECT_EQ(cls->getClassVersion(&maintenance), 31);
    if (row.maintenance >= 0) EXPECT_EQ(maintenance, row.maintenance);
    if (row.proxyFlags >= 0) EXPECT_EQ(cls->proxyFlags(), row.proxyFlags);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_EQ(cls->myParent()->name(), OdString(row.name == std::u16string(u"YlRcBarCutRing") ? u"YlRcBarCut" : u"YlRcEntity"));
    EXPECT_EQ(cls->appName(), OdString(std::u16string(row.name) + u" | Description: MOBREL+ RC"));
  }
  HMODULE module = GetModuleHandleW(u"PvReoCutView.orx");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZN10YlRcBarCut4descEv"), nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZN11YlRcCutView4descEv"), nullptr);

  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
  EXPECT_EQ(registered(u"YlRcBarCut"), nullptr);
  EXPECT_EQ(registered(u"YlRcBarCutRing"), nullptr);
  EXPECT_EQ(registered(u"YlRcCutView"), nullptr);
  EXPECT_EQ(registered(u"YlRcCutViewMark"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"PvReoCutView.orx"), nullptr);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  odUninitialize();
}

}  // namespace
