// What the description host tests read back from a drawing the host program saved: a file's text, the
// drawing read in strict mode (no warning allowed), and every model-space entity's class and record.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "win/text.h"

inline std::string text(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline OdDbDatabasePtr readStrict(const std::filesystem::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  EXPECT_TRUE(warnings.empty()) << file;
  return db;
}

// Class name and record of every entity of the model space, by handle.
inline std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> contents(OdDbDatabase* db) {
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> all;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    object->dwgOutFields(f.get());
    all[static_cast<OdUInt64>(it->objectId().getHandle())] = {object->isA()->name(), f->data()};
  }
  return all;
}
