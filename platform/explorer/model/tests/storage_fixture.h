// Drawings made in the test's process for the records storages: the kit started once, helpers that add
// named records, blocks and inserts, and a scratch folder for files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbSymbolTable.h"

class StorageTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, int color = 7);
  // A block record of that name; dynamic gives it the enhanced-block dictionary, trueName the true-name
  // data under app (the exact application name written).
  OdDbObjectId addBlock(OdDbDatabase* db, const char16_t* name, bool dynamic = false,
                        const char16_t* trueName = nullptr, const char16_t* app = u"AcDbDynamicBlockTrueName");
  // An insert of the block in model space.
  OdDbObjectId insert(OdDbDatabase* db, const OdDbObjectId& block);
  // A line in model space on that layer.
  OdDbObjectId line(OdDbDatabase* db, const char16_t* layer);
  OdString path(const char* name) const;
  OdDbDatabasePtr saveAndReopen(OdDbDatabase* db, const char* name) const;

  OdDbDatabasePtr a, b;
  std::filesystem::path dir;
};
