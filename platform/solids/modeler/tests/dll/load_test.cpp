// A caller loads Modeler.dll by name and gets the one modeler object through its export.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Modeler.h"

TEST(ModelerDll, LoadsAndMakesBodies) {
  void* lib = dlopen(ORVA_BIN_DIR "/Modeler.dll", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib) << dlerror();
  // The lookup is by plain name and dlsym returns an untyped pointer, so the cast alone gives the
  // export its signature.
  auto create = reinterpret_cast<IModeler* (*)()>(dlsym(lib, "createModeler"));
  auto createBase = reinterpret_cast<IBaseModeler* (*)()>(dlsym(lib, "createBaseModeler"));
  ASSERT_NE(nullptr, create);
  ASSERT_NE(nullptr, createBase);
  IModeler* m = create();
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(static_cast<IBaseModeler*>(m), createBase());
  EXPECT_TRUE(m->isFullModeler());
  ENTITY* a = nullptr;
  ENTITY* b = nullptr;
  ASSERT_EQ(1, m->createBox(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2), nullptr, 1, a));
  ASSERT_EQ(1, m->createBox(SPAposition(1, 1, 1), OdGePoint3d(3, 3, 3), nullptr, 1, b));
  BODY* u = nullptr;
  ASSERT_EQ(1, m->unite(static_cast<BODY*>(b), static_cast<BODY*>(a), u));
  MdBodyArray bodies;
  bodies.append(u);
  MdMassProperties rec{};
  EXPECT_EQ(1, m->getMassProperties(bodies, OdGeMatrix3d(), rec));
  // Each box has volume 8 and they share the unit cube from (1, 1, 1) to (2, 2, 2): 8 + 8 - 1 =
  // 15.
  EXPECT_NEAR(15, rec.volume, 1e-9);
  ENTITY* e = u;
  // The modeler's code lives in the library, so the body goes first, then the modeler, and only
  // then is the library closed.
  m->deleteEntity(e);
  delete m;
  dlclose(lib);
}
