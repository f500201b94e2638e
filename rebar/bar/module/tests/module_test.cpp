// PvReoBar.orx in the host: start-up loads the base plug-in first, registers the classes present in table
// order and hooks the editor reactor; shutdown reverses both and the module unloads. The marker classes
// are reached by their registered names, as other plug-ins reach them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbProxy.h"
#include "GiSubEntityTraits.h"
#include "HostScript.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "PvReoBarDefinition.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "win/module.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

const std::u16string kBarPath = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx");

// The classes built so far, in table order, with their registration values.
struct ClassValues {
  const char16_t* name;
  const char16_t* dxfName;
};
const ClassValues kBuilt[] = {
    {u"YlTzArrow", u"YLQBARROW"},           {u"YlTzCross", u"YLQBCROSS"},
    {u"YlQbBarHalfCircle", u"YLQBBARHALFCIRCLE"}, {u"YlQbBarRhomboid", u"YLQBBARRHOMBOID"},
    {u"YlQbBarTrapezoid", u"YLQBBARTRAPEZOID"},   {u"YlQbBarPolyline", u"YLQBBARPOLYLINE"},
};

// The names of the modules loaded, in the order their loads completed.
class LoadOrder : public OdRxDLinkerReactor {
public:
  std::vector<std::u16string> loaded;
  void rxAppLoaded(OdRxModule* module) override {
    std::u16string path = module->moduleName().c_str();
    loaded.push_back(path.substr(path.find_last_of(u"/\\") + 1));
  }
};

bool registered(const char16_t* name) {
  return !odrxClassDictionary().isNull() && !odrxClassDictionary()->getAt(OdString(name)).isNull();
}

class BarModule : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orva-bar-module-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ovhost::scriptClear();
  }
  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
    fs::remove_all(dir);
  }

  void startHost(bool withBar) {
    ovhost::Options o;
    o.nologo = true;
    if (withBar) o.modules = {kBarPath};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }

  PvReoBarDefinition* module() {
    OdRxModulePtr m = odrxDynamicLinker()->getModule(OdString(kBarPath));
    return m.isNull() ? nullptr : static_cast<PvReoBarDefinition*>(m.get());
  }

  OdDbDatabase* database() { return curDoc()->database(); }

  OdDbObjectId append(const char16_t* className) {
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(className))).get();
    EXPECT_NE(cls, nullptr);
    OdDbEntityPtr entity = OdDbEntity::cast(cls->create());
    OdDbBlockTableRecordPtr space = database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity.get());
  }

  fs::path dir;
};

TEST_F(BarModule, StartsAfterTheBaseRegistersInTableOrderAndUnloadsCleanly) {
  ovhost::Options o;
  o.nologo = true;
  ASSERT_TRUE(ovhost::start(o));
  OdSmartPtr<LoadOrder> order = OdRxObjectImpl<LoadOrder>::createObject();
  odrxDynamicLinker()->addReactor(order.get());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kBarPath), false).isNull());
  odrxDynamicLinker()->removeReactor(order.get());
  EXPECT_EQ(order->loaded, (std::vector<std::u16string>{u"PvReoBase.orx", u"PvReoBar.orx"}));

  // Registration order is the class dictionary's order of entry.
  std::vector<std::u16string> seen;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    for (const ClassValues& c : kBuilt)
      if (it->getKey() == OdString(c.name)) seen.push_back(c.name);
  ASSERT_EQ(seen.size(), std::size(kBuilt));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], kBuilt[i].name);
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(kBuilt[i].name))).get();
    EXPECT_EQ(cls->dxfName(), OdString(kBuilt[i].dxfName));
    EXPECT_EQ(cls->appName(), OdString(std::u16string(kBuilt[i].name) + u" | Description: MOBREL+ RC"));
    int maintVer = -1;
    EXPECT_EQ(cls->getClassVersion(&maintVer), 31);
    EXPECT_EQ(maintVer, 0);
    EXPECT_EQ(cls->proxyFlags(), 0);
    EXPECT_EQ(cls->myParent(), OdDbEntity::desc());
  }
  for (const char16_t* name : {u"YlRcBarRowReference", u"YlRcBarRowVarReference", u"YlRcBarDefinition", u"YlRcBarDefinitionRing", u"YlRcBarYardDefinitionSpring",
                               u"YlRcBarBaseDefinition", u"YlRcBarItemsDef", u"YlRcBarYardItemsDef"})
    EXPECT_TRUE(registered(name)) << win::utf16ToUtf8(name);
  // The drawing adaptor's traits come after the table: an abstract class that is never saved.
  std::u16string last;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    last = it->getKey().c_str();
  EXPECT_EQ(last, u"YlRcDrawTraits");
  OdRxClass* traits = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcDrawTraits"))).get();
  ASSERT_NE(traits, nullptr);
  EXPECT_EQ(traits->myParent(), OdGiSubEntityTraits::desc());
  EXPECT_TRUE(traits->dxfName().isEmpty());
  EXPECT_TRUE(traits->appName().isEmpty());
  int traitsMaint = -1;
  EXPECT_EQ(traits->getClassVersion(&traitsMaint), 0);
  EXPECT_EQ(traitsMaint, 0);
  EXPECT_EQ(traits->proxyFlags(), 0);
  EXPECT_TRUE(traits->create().isNull());

  // The reactor is held by the module and by the host editor.
  ASSERT_NE(module(), nullptr);
  ASSERT_NE(module()->reactor(), nullptr);
  EXPECT_EQ(module()->reactor()->numRefs(), 2);

  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(OdString(kBarPath)));
  for (const ClassValues& c : kBuilt) EXPECT_FALSE(registered(c.name)) << win::utf16ToUtf8(c.name);
  EXPECT_FALSE(registered(u"YlRcDrawTraits"));
  for (const char16_t* name : {u"YlRcBarDefinition", u"YlRcBarItemsDef", u"YlRcBarYardItemsDef"})
    EXPECT_FALSE(registered(name)) << win::utf16ToUtf8(name);
  EXPECT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
  // The base plug-in stays.
  EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"PvReoBase.orx")).isNull());
}

// The search for an equal shape puts an index of its own on the drawing. Unloaded with the drawing still
// open, the plug-in takes it off again: the drawing's next change and its close call no code of it. The
// bar dictionary stays empty, so that the drawing holds nothing else of the plug-in's.
TEST_F(BarModule, AnUnloadTakesTheShapeIndexOffTheOpenDrawing) {
  startHost(true);
  {
    OdDbDictionaryPtr named = database()->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    named->setAt(OdString(u"YLRC_BAR_DICT"), OdDbDictionary::createObject());
  }
  {
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcBarDefinition"))).get();
    ASSERT_NE(cls, nullptr);
    OdRxObjectPtr made = cls->create();
    ASSERT_FALSE(made.isNull());
    OdChar mark[20] = {0};
    EXPECT_EQ(static_cast<YlRcBarDefinition*>(made.get())->searchBarShapeInDb(mark, nullptr, nullptr), 0);
  }
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(OdString(kBarPath)));
  ASSERT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr);

  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 0));
  OdDbBlockTableRecordPtr space = database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  EXPECT_FALSE(space->appendOdDbEntity(line.get()).isNull());
  space.release();
  line.release();
  EXPECT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
}

// A drawing that holds objects of the plug-in keeps it loaded: the unload is refused, an erased object
// keeps it as well (undo may bring it back), and the drawing is still drawn, saved and closed by the
// plug-in's code. Once the drawing is closed the unload goes through.
TEST_F(BarModule, AnUnloadIsRefusedWhileADrawingHoldsThePluginsObjects) {
  const std::u16string saved = win::utf8ToUtf16((dir / "held.dwg").string());
  startHost(true);
  const OdDbObjectId arrow = append(u"YlTzArrow");
  const OdDbObjectId cross = append(u"YlTzCross");
  for (int erased = 0; erased < 2; ++erased) {
    SCOPED_TRACE(erased ? "the drawing holds an erased object" : "the drawing holds two objects");
    EXPECT_FALSE(odrxDynamicLinker()->unloadModule(OdString(kBarPath)));
    EXPECT_EQ(odrxDynamicLinker()->loadCount(OdString(kBarPath)), 1u);
    EXPECT_NE(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
    EXPECT_TRUE(registered(u"YlTzArrow"));
    EXPECT_NE(module()->reactor(), nullptr);  // not stopped
    if (!erased) {
      cross.safeOpenObject(OdDb::kForWrite)->erase();
      arrow.safeOpenObject(OdDb::kForWrite)->erase();
    }
  }
  ovhost::scriptAppend(u"PNGOUT\n" + win::utf8ToUtf16((dir / "held.png").string()) + u"\n200\n100\n");
  EXPECT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::output());
  EXPECT_TRUE(fs::exists(dir / "held.png"));
  odDbWriteFile(database(), OdString(saved));
  EXPECT_TRUE(fs::exists(dir / "held.dwg"));
  EXPECT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString(kBarPath)));
  EXPECT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
  EXPECT_FALSE(registered(u"YlTzArrow"));
}

TEST_F(BarModule, SecondStartUpFailsOnTheFirstClassAndShutdownsUndoOnlyWhatWasDone) {
  startHost(true);
  PvReoBarDefinition* bar = module();
  ASSERT_NE(bar, nullptr);
  try {
    bar->initApp();
    ADD_FAILURE() << "a second start-up registered again";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  EXPECT_TRUE(registered(u"YlTzArrow"));
  bar->uninitApp();
  EXPECT_FALSE(registered(u"YlTzArrow"));
  EXPECT_FALSE(registered(u"YlRcDrawTraits"));
  EXPECT_EQ(bar->reactor(), nullptr);
  // Nothing is left to undo: a second shutdown unregisters nothing and throws nothing.
  EXPECT_NO_THROW(bar->uninitApp());
  bar->initApp();
  EXPECT_TRUE(registered(u"YlQbBarPolyline"));
  ovhost::stop();
  EXPECT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
}

TEST_F(BarModule, EntryPointsAndModuleObject) {
  startHost(true);
  HMODULE bar = GetModuleHandleW(u"PvReoBar.orx");
  ASSERT_NE(bar, nullptr);
  for (const char* name : {"ChangeCover", "GetDataLevel2", "GetSegments", "GetSegments2", "SetDataLevel1",
                           "SetDataLevel2", "SetPositionAdjust", "SettingCover", "RFBinding", "AdjustBars",
                           "SettingView"})
    EXPECT_NE(GetProcAddress(bar, name), nullptr) << name;
  // The row spacing dialog calls it with one of its records, which stays as it was.
  unsigned char record[64];
  for (int i = 0; i < 64; ++i) record[i] = static_cast<unsigned char>(i * 7);
  GetProcAs<void (*)(void*)>(bar, "SettingCover")(record);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(record[i], static_cast<unsigned char>(i * 7));

  OdInt32 v[4] = {0, 0, 0, 0};
  GetProcAs<OdRxGetAPIVersionFunc>(bar, "odrxGetAPIVersion")(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
  // The kit's call made the module object; later calls answer it and leave the caller's handle alone.
  HMODULE handle = reinterpret_cast<HMODULE>(0x1234);
  auto create = GetProcAs<OdRxCreateModuleObjectFunc>(bar, "odrxCreateModuleObject");
  EXPECT_EQ(create(handle), static_cast<OdRxModule*>(module()));
  EXPECT_EQ(handle, reinterpret_cast<HMODULE>(0x1234));
  EXPECT_EQ(module()->moduleName(), OdString(kBarPath));
}

// A command object loads and frees the dialog libraries; the plug-in keeps them loaded after the first, so
// that the next object finds them mapped, and its unload gives them back.
TEST_F(BarModule, DialogLibrariesStayLoadedBetweenCommandObjectsUntilTheUnload) {
  const char16_t* const kDialogs[] = {u"PvReoBar.dll", u"PvReoInsert.dll", u"PvReoBarEdit.dll"};
  // The UI framework first, as the host program links it: loaded under a dialog library, it would bind to
  // that library's copies of its classes' type data, and the library could never unload.
  HMODULE ui = LoadLibraryW(u"libOrvaUi.so");
  ASSERT_NE(ui, nullptr);
  startHost(false);
  for (const char16_t* name : kDialogs) ASSERT_EQ(GetModuleHandleW(name), nullptr) << win::utf16ToUtf8(name);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kBarPath), false).isNull());
  // The wall generator's export makes one command object; without a wall record it lays nothing.
  using CreateWallBarsFunction = int32_t (*)(const void*, void*, const OdDbObjectIdArray*, OdDbObjectId, double,
                                             int32_t);
  auto createWallBars = GetProcAs<CreateWallBarsFunction>(GetModuleHandleW(u"PvReoBar.orx"), "CreateWallBars");
  ASSERT_NE(createWallBars, nullptr);
  const OdDbObjectIdArray none;
  EXPECT_EQ(createWallBars(nullptr, nullptr, &none, OdDbObjectId(), 0.0, 0), 0);
  std::vector<HMODULE> first;
  for (const char16_t* name : kDialogs) {
    first.push_back(GetModuleHandleW(name));
    EXPECT_NE(first.back(), nullptr) << win::utf16ToUtf8(name);
  }
  EXPECT_EQ(createWallBars(nullptr, nullptr, &none, OdDbObjectId(), 0.0, 0), 0);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(GetModuleHandleW(kDialogs[i]), first[i]);
  // One reference each: a load and a free of our own leave them where they were.
  for (const char16_t* name : kDialogs) EXPECT_TRUE(FreeLibrary(LoadLibraryW(name)));

  // The unload message gives them back, and again after a later command object took them anew.
  module()->uninitApp();
  for (const char16_t* name : kDialogs) EXPECT_EQ(GetModuleHandleW(name), nullptr) << win::utf16ToUtf8(name);
  module()->initApp();
  EXPECT_EQ(createWallBars(nullptr, nullptr, &none, OdDbObjectId(), 0.0, 0), 0);
  for (const char16_t* name : kDialogs) EXPECT_NE(GetModuleHandleW(name), nullptr) << win::utf16ToUtf8(name);
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(OdString(kBarPath)));
  EXPECT_EQ(GetModuleHandleW(u"PvReoBar.orx"), nullptr);
  for (const char16_t* name : kDialogs) EXPECT_EQ(GetModuleHandleW(name), nullptr) << win::utf16ToUtf8(name);
  FreeLibrary(ui);
}

// A drawing with a cross and an arrow: the classes with the module, proxies without it, and saved back
// from the proxies it is the same drawing.
TEST_F(BarModule, MarkersSurviveADrawingWithoutTheModule) {
  const std::u16string original = win::utf8ToUtf16((dir / "markers.dwg").string());
  const std::u16string resaved = win::utf8ToUtf16((dir / "resaved.dwg").string());
  startHost(true);
  const OdDbHandle cross = append(u"YlTzCross").getHandle();
  const OdDbHandle arrow = append(u"YlTzArrow").getHandle();
  odDbWriteFile(database(), OdString(original));
  ovhost::stop();

  startHost(false);
  ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(original.c_str()), eOk);
  for (const OdDbHandle& h : {cross, arrow}) {
    OdDbObjectPtr object = database()->getOdDbObjectId(h).openObject();
    ASSERT_FALSE(object.isNull());
    EXPECT_TRUE(object->isAProxy());
  }
  odDbWriteFile(database(), OdString(resaved));
  ovhost::stop();

  startHost(true);
  for (const std::u16string& file : {original, resaved}) {
    ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(file.c_str()), eOk);
    EXPECT_EQ(database()->getOdDbObjectId(cross).openObject()->isA()->name(), OdString(u"YlTzCross"));
    EXPECT_EQ(database()->getOdDbObjectId(arrow).openObject()->isA()->name(), OdString(u"YlTzArrow"));
  }
  std::ifstream a(dir / "markers.dwg", std::ios::binary), b(dir / "resaved.dwg", std::ios::binary);
  const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytesA, bytesB);
}

TEST(BarProgram, LoadsInTheHostProgramAndUnloads) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-program-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "CIRCLE\n0,0\n5\nSAVEAS\n" << (dir / "out.dwg").string() << "\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoBar.orx /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(fs::exists(dir / "out.dwg")) << output;
  fs::remove_all(dir);
}

// As a user meets it: the plug-in loaded through the object model, a drawing of bars opened, the unload
// asked for while it is open. The unload is refused with a message (its line fails), the drawing is drawn,
// saved and closed by the plug-in's code, and after the close the unload goes through.
TEST(BarProgram, AnUnloadWithTheDrawingOpenIsRefusedAndTheDrawingKept) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-unload-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bar = std::string(ORVA_BIN_DIR) + "/PvReoBar.orx";
  std::ofstream(dir / "run.scr") << "!auto\nApp.LoadSDS(\"" << bar << "\")\n!end\nOPEN\n"
                                 << ORVA_SOURCE_DIR << "/examples/bar-schemes.dwg\n"
                                 << "!auto\nApp.UnloadSDS(\"" << bar << "\")\n!end\nPNGOUT\n"
                                 << (dir / "out.png").string() << "\n200\n100\nSAVEAS\n"
                                 << (dir / "out.dwg").string() << "\nCLOSE\n!auto\nApp.UnloadSDS(\"" << bar
                                 << "\")\n!end\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  // One failed line, the refused unload; no crash.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find("PvReoBar.orx is in use by a drawing and stays loaded."), std::string::npos) << output;
  EXPECT_NE(output.find("run.scr:7:"), std::string::npos) << output;  // the first unload, the one failure
  EXPECT_EQ(output.find("run.scr:", output.find("run.scr:7:") + 1), std::string::npos) << output;
  EXPECT_GT(fs::file_size(dir / "out.png"), 0u) << output;
  EXPECT_GT(fs::file_size(dir / "out.dwg"), 0u) << output;
  fs::remove_all(dir);
}

}  // namespace
