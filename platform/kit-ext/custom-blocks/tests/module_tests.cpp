// The module's start and stop, in process and through the kit's dynamic linker.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "DbAssoc2dConstraintGroup.h"
#include "PvCustomBlocksModule.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"

namespace {

// Checks what the module adds to process-wide registries when it starts and takes away when it
// stops: run-time classes, a field evaluator loader, an extension on constraint groups and a
// reactor on new databases. The first test creates the module object by hand and compares
// addresses of its members; the second loads it by path and sees it from outside, through the
// registries and one exported function. Both count on finding the module not yet started, so each
// ends by stopping it.
const char16_t* const kClasses[] = {u"PvObjPropFieldEvaluator", u"PvObjProp162FieldEvaluator", u"PvExprFieldEvaluator",
                                    u"PvTextFieldEvaluator", u"PvFieldEvaluatorLoader", u"PvAssocActionPE"};

int registeredClasses() {
  int n = 0;
  for (const char16_t* name : kClasses) n += odrxClassDictionary()->getAt(OdString(name)).isNull() ? 0 : 1;
  return n;
}

// Compares addresses, so a loader of the same class that belongs to another module object does not
// count.
bool engineKnows(OdFdFieldEvaluatorLoader* loader) {
  for (int i = 0; i < oddbGetFieldEngine()->evaluatorLoaderCount(); ++i)
    if (oddbGetFieldEngine()->getEvaluatorLoader(i) == loader) return true;
  return false;
}

// Gives 0 when nothing is thrown; an exception other than OdError passes through to the test.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

TEST(CustomBlocksModule, StartsAndStopsInOrder) {
  auto* module = new OdRxWin32Module<PvCustomBlocks_Module>(nullptr);
  OdDbDatabasePtr before = OdDbDatabase::create();
  module->initApp();
  EXPECT_EQ(registeredClasses(), 6);
  EXPECT_TRUE(engineKnows(&module->loader));
  EXPECT_EQ(oddbGetFieldEngine()->getEvaluator(OdString(u"AcExpr")), &module->loader.expr);
  EXPECT_EQ(OdDbAssoc2dConstraintGroup::desc()->getX(AssocActionPE::desc()).get(), &module->actionPE);
  // Refers to a map inside the module object: it can still be read after uninitApp, but not after
  // deleteModule.
  auto& pending = module->editorReactor.transactionReactor.databaseReactor.pendingNetworks;
  OdDbDatabasePtr after = OdDbDatabase::create();
  EXPECT_TRUE(pending.count(after.get()));
  EXPECT_FALSE(pending.count(before.get())) << "made before the start";
  EXPECT_EQ(errorOf([&] { module->initApp(); }), eExtendedError) << "registered twice";

  module->uninitApp();
  EXPECT_EQ(registeredClasses(), 0);
  EXPECT_FALSE(engineKnows(&module->loader));
  EXPECT_TRUE(OdDbAssoc2dConstraintGroup::desc()->getX(AssocActionPE::desc()).isNull());
  OdDbDatabasePtr later = OdDbDatabase::create();
  EXPECT_FALSE(pending.count(later.get())) << "no reactor on new databases";
  EXPECT_EQ(errorOf([&] { module->uninitApp(); }), eNotInitializedYet) << "stopped twice";
  // This database was given an entry in the map, so it is released while the module object still
  // exists.
  after = nullptr;
  module->deleteModule();
}

TEST(CustomBlocksModule, LoadsThroughTheDynamicLinker) {
  const OdString path(ORVA_BIN_DIR u"/PvCustomBlocks.tx");
  OdRxModulePtr module = odrxDynamicLinker()->loadModule(path, false);
  ASSERT_FALSE(module.isNull());
  EXPECT_EQ(registeredClasses(), 6);
  EXPECT_FALSE(oddbGetFieldEngine()->getEvaluator(OdString(u"_text")) == nullptr);
  // RTLD_NOLOAD gives a handle only when the library is already in the process, which shows that
  // the linker loaded this very file. The handle counts as a reference, so dlclose has to come
  // before the unload below.
  void* handle = dlopen(ORVA_BIN_DIR "/PvCustomBlocks.tx", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(dlsym(handle, "odrxGetAPIVersion"));
  ASSERT_NE(version, nullptr);
  OdInt32 v[4] = {};
  version(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 8);
  EXPECT_EQ(v[2], 6752);
  EXPECT_EQ(v[3], 0);
  dlclose(handle);
  module = nullptr;
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(path));
  EXPECT_EQ(registeredClasses(), 0);
  EXPECT_EQ(oddbGetFieldEngine()->getEvaluator(OdString(u"_text")), nullptr);
}

}  // namespace
