// The kit started with the DGN modules loaded from the deliverables' folder, once per test.
#pragma once

#include <gtest/gtest.h>

#include "DgElements.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"

class DgnKitTest : public ::testing::Test {
protected:
  void SetUp() override {
    odInitialize(nullptr);
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/AcDgnLS.tx"), false).isNull());
    services = OdRxObjectImpl<OdDgHostAppServices>::createObject();
    services->setQuiet(true);
    db = services->createDatabase(true);
  }
  void TearDown() override {
    db.release();
    services.release();
    odUninitialize();
  }

  OdDgModelPtr model() const { return OdDgModel::cast(db->getDefaultModelId().safeOpenObject(OdDg::kForWrite).get()); }

  // A level of that name with its own colour, added to the level table.
  OdDgElementId addLevel(const OdString& name, OdUInt32 color = 0, OdUInt32 weight = 0, OdInt32 style = 0) {
    OdDgLevelTableRecordPtr level = OdDgLevelTableRecord::createObject();
    level->setName(name);
    level->setElementColorIndex(color);
    level->setElementLineWeight(weight);
    level->setElementLineStyleEntryId(style);
    return db->getLevelTable(OdDg::kForWrite)->add(level.get());
  }

  OdDgHostAppServicesPtr services;
  OdDgDatabasePtr db;
};
