// PvReoCutView.orx: start-up loads the base plug-in and registers the bar cut, the cut view and the cut
// line mark under their names, below the reinforcement entity; shutdown takes them back and the module
// unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"

#include "OdaKit.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Gives null both when the class dictionary does not exist and when it holds no such name, so the
// checks after unloading can use it unchanged. The pointer is borrowed from the dictionary's entry
// and holds no reference of its own.
OdRxClass* registered(const char16_t* name) {
  if (odrxClassDictionary().isNull()) return nullptr;
  return OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name)).get()).get();
}

TEST(CutViewModule, RegistersTheCutClassesAndUnloads) {
  // The test starts and ends the kit itself, so no host may be running in this process.
  ASSERT_FALSE(ovhost::isRunning());
  odInitialize(nullptr);
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  // The test never loads this module by name; finding it shows that loading the cut view brought
  // it in.
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
  // A negative maintenance or proxyFlags would skip that check; the four rows below all give real
  // values.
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
    // The version is the return value and the maintenance number comes back through the pointer,
    // so the two are compared apart.
    EXPECT_EQ(cls->getClassVersion(&maintenance), 31);
    if (row.maintenance >= 0) EXPECT_EQ(maintenance, row.maintenance);
    if (row.proxyFlags >= 0) EXPECT_EQ(cls->proxyFlags(), row.proxyFlags);
    ASSERT_NE(cls->myParent(), nullptr);
    // Building a u16string compares the text, not the addresses of two literals. The ring is
    // expected directly under YlRcBarCut, the other three under YlRcEntity.
    EXPECT_EQ(cls->myParent()->name(), OdString(row.name == std::u16string(u"YlRcBarCutRing") ? u"YlRcBarCut" : u"YlRcEntity"));
    EXPECT_EQ(cls->appName(), OdString(std::u16string(row.name) + u" | Description: MOBREL+ RC"));
  }
  // The row cut and the scale label come and go with the others.
  const char16_t* const others[] = {u"YlRcBarRowCut", u"YlRcCutViewScale"};
  for (const char16_t* name : others) {
    EXPECT_NE(registered(name), nullptr) << win::utf16ToUtf8(name);
  }
  // GetModuleHandleW adds no reference, so holding this handle does not keep the module loaded and
  // the null check after unloading stays meaningful.
  HMODULE module = GetModuleHandleW(u"PvReoCutView.orx");
  ASSERT_NE(module, nullptr);
  // Exports are looked up by their Itanium-mangled names, here the static desc() of each class;
  // renaming the class or method changes the string.
  EXPECT_NE(GetProcAddress(module, "_ZN10YlRcBarCut4descEv"), nullptr);
  EXPECT_NE(GetProcAddress(module, "_ZN11YlRcCutView4descEv"), nullptr);

  // One module object, the kit's version.
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(reinterpret_cast<void*>(
      GetProcAddress(module, "odrxCreateModuleObject")));
  ASSERT_NE(create, nullptr);
  HMODULE handle = module;
  OdRxModule* first = create(handle);
  EXPECT_EQ(create(handle), first);
  OdInt32 v[4] = {0, 0, 0, 0};
  reinterpret_cast<OdRxGetAPIVersionFunc>(reinterpret_cast<void*>(GetProcAddress(module, "odrxGetAPIVersion")))(
      v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));

  // A drawing's reactor, attached once; the module's shutdown takes it off again.
  auto call = [&](const char* name) {
    // An ASSERT inside a lambda leaves only the lambda: a missing export is recorded as a failure,
    // but the test goes on.
    auto function = reinterpret_cast<int32_t (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    ASSERT_NE(function, nullptr) << name;
    function();
  };
  auto attached = reinterpret_cast<unsigned (*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "_Z28CutViewAttachedDatabaseCountv")));
  ASSERT_NE(attached, nullptr);
  OdDbDatabasePtr db = OdDbDatabase::create();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  call("PvReoUnloadDwg");  // none yet: nothing
  EXPECT_EQ(attached(), 0u);
  call("PvReoLoadDwg");
  call("PvReoLoadDwg");
  EXPECT_EQ(attached(), 1u);

  // The drawing still has its reactor here, since no PvReoUnloadDwg follows the two loads. From
  // now on create, attached and call point into unmapped code and must not be used.
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(path));
  // A reactor left on the drawing would be called in the freed module now.
  OdDbLinePtr line = OdDbLine::createObject();
  // Appending and erasing a line makes the database notify whatever reactors it still has.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId lineId = space->appendOdDbEntity(line.get());
  line->erase(true);
  line.release();
  space.release();
  EXPECT_TRUE(lineId.isErased());
  // Cleared before the drawing's last reference goes, so the host services are not left pointing
  // at a destroyed database.
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  db.release();
  EXPECT_EQ(registered(u"YlRcBarCut"), nullptr);
  EXPECT_EQ(registered(u"YlRcBarCutRing"), nullptr);
  EXPECT_EQ(registered(u"YlRcCutView"), nullptr);
  EXPECT_EQ(registered(u"YlRcCutViewMark"), nullptr);
  for (const char16_t* name : others) {
    EXPECT_EQ(registered(name), nullptr) << win::utf16ToUtf8(name);
  }
  EXPECT_EQ(GetModuleHandleW(u"PvReoCutView.orx"), nullptr);
  // The base came in as a side effect, so it is unloaded by name before the kit shuts down.
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  odUninitialize();
}

}  // namespace
