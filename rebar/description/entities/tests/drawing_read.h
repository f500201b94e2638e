// What the description host tests read back from a drawing the host program saved: a file's text, the
// drawing read in strict mode (no warning allowed), and every model-space entity's class and record.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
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

// A test that renews an example in examples/ only when asked (ORVA_WRITE_EXAMPLES) checks otherwise that
// what it made equals the kept drawing, entity by entity, and the kept list: the kept files are what the
// scripts, docs and host tests cite by handle, and must not fall behind their generator unseen.
inline void expectExampleIsCurrent(const std::filesystem::path& made, const std::filesystem::path& kept,
                                   const std::filesystem::path& madeList, const std::filesystem::path& keptList) {
  const std::string renew = " is out of date: renew it with ORVA_WRITE_EXAMPLES=1 and renumber what cites it";
  OdDbDatabasePtr fresh = odDbReadFile(OdString(win::utf8ToUtf16(made.string()).c_str()));
  OdDbDatabasePtr old = odDbReadFile(OdString(win::utf8ToUtf16(kept.string()).c_str()));
  ASSERT_FALSE(fresh.isNull() || old.isNull()) << made << " " << kept;
  const auto now = contents(fresh.get()), was = contents(old.get());
  std::string differ;
  const auto note = [&](OdUInt64 handle) {
    char hex[24];
    std::snprintf(hex, sizeof hex, " %llX", static_cast<unsigned long long>(handle));
    differ += hex;
  };
  for (const auto& [handle, entity] : now) {
    const auto other = was.find(handle);
    if (other == was.end() || other->second != entity) note(handle);
  }
  for (const auto& [handle, entity] : was)
    if (!now.count(handle)) note(handle);
  EXPECT_EQ(differ, "") << kept << renew << " (the handles of the entities that differ)";
  EXPECT_EQ(text(madeList), text(keptList)) << keptList << renew;
}
