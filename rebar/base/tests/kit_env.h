// The kit started once per test program, with PvReoBase.orx loaded through the dynamic linker and the
// test classes registered below its classes.
#pragma once

#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "test_classes.h"

class BaseKitEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    odInitialize(nullptr);
    module = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    ASSERT_FALSE(module.isNull());
    registerTestClasses(true);
  }
  void TearDown() override {
    registerTestClasses(false);
    module.release();
    odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  }
  OdRxModulePtr module;
};

// A fresh strict memory filer, ids kept as ids.
inline OdDbMemoryFilerPtr newFiler(OdDb::FilerType type = OdDb::kFileFiler) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setFilerType(type);
  return f;
}

// Rewinds a written filer for reading (same data, position 0).
inline void rewind(OdDbMemoryFiler* f) {
  std::vector<OdUInt8> data = f->data();
  f->setData(data);
}
