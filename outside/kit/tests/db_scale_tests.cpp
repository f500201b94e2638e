// Large drawings: the entity list of a block record keeps every entity once and in order through
// appending, erasing, walking, saving and reading, however many there are; lookups by name stay right.
#include <gtest/gtest.h>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "db_test_util.h"

namespace {

constexpr int kCount = 200000;

// Line i runs from (i, 0) to (i, 1): its start tells which one it is.
int numberOf(OdDbObjectIterator* it) {
  OdDbLinePtr line = OdDbLine::cast(it->entity(OdDb::kForRead, true));
  return line.isNull() ? -1 : static_cast<int>(line->startPoint().x);
}

// The numbers of the lines a walk meets, with or without the erased ones.
std::vector<int> walk(OdDbDatabase* db, bool skipErased, bool forward = true) {
  std::vector<int> seen;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(forward, skipErased); !it->done(); it->step(forward, skipErased))
    seen.push_back(numberOf(it));
  return seen;
}

std::vector<int> range(int first, int end, int stride) {
  std::vector<int> v;
  for (int i = first; i < end; i += stride) v.push_back(i);
  return v;
}

TEST(DbScale, TwoHundredThousandEntitiesEraseWalkSaveReopen) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<OdDbObjectId> ids;
  ids.reserve(kCount);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kCount; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      ids.push_back(ms->appendOdDbEntity(line));
    }
  }
  for (int i = 1; i < kCount; i += 2) ids[static_cast<std::size_t>(i)].safeOpenObject(OdDb::kForWrite)->erase();

  const std::vector<int> even = range(0, kCount, 2), all = range(0, kCount, 1);
  std::vector<int> backward(even.rbegin(), even.rend());
  EXPECT_EQ(walk(db, true), even);
  EXPECT_EQ(walk(db, false), all);
  EXPECT_EQ(walk(db, true, false), backward);

  std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size());
  EXPECT_EQ(walk(back, true), even);
  EXPECT_EQ(walk(back, false), all);
  EXPECT_EQ(odDbSaveDrawing(back), image);

  // DXF leaves the erased ones out and keeps the order of the others.
  std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  EXPECT_EQ(walk(fromDxf, false), even);
}

// Appending an entity the record already holds changes nothing, whether it was appended here or read
// from a file; an entity appended during a walk is not met by that walk.
TEST(DbScale, AppendingKeepsOneEntryAndWalksKeepTheirStart) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId first;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      OdDbObjectId id = ms->appendOdDbEntity(line);
      if (i == 0) first = id;
      EXPECT_EQ(ms->appendOdDbEntity(line), id);
    }
    OdDbObjectIteratorPtr it = ms->newIterator();
    std::vector<int> seen;
    for (; !it->done(); it->step()) {
      seen.push_back(numberOf(it));
      OdDbLinePtr more = OdDbLine::createObject();
      more->setStartPoint(OdGePoint3d(10 + seen.back(), 0, 0));
      ms->appendOdDbEntity(more);
    }
    EXPECT_EQ(seen, range(0, 3, 1));
    EXPECT_TRUE(it->seek(first));
    EXPECT_EQ(ms->entityIds().size(), 6u);
  }
  EXPECT_EQ(walk(db, true), (std::vector<int>{0, 1, 2, 10, 11, 12}));

  std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size());
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectIdArray loaded = ms->entityIds();
  for (const OdDbObjectId& id : loaded) {
    OdDbEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(ms->appendOdDbEntity(e), id);
  }
  EXPECT_EQ(ms->entityIds().size(), loaded.size());
}

}  // namespace

// Lookups by name stay right through adding, renaming, erasing, undo and moving entries, whatever the
// size of the table or dictionary (names compare without regard to case).
TEST(DbScale, NameLookupsFollowEveryChange) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  constexpr int kNames = 3000;
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  nod->setAt(OdString(u"ORVA_SCALE"), dict);
  std::vector<OdDbObjectId> layerIds, entryIds;
  for (int i = 0; i < kNames; ++i) {
    OdString name;
    name.format(u"Layer %d", i);
    OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
    r->setName(name);
    layerIds.push_back(layers->add(r));
    entryIds.push_back(dict->setAt(name, OdDbXrecord::createObject()));
  }
  EXPECT_EQ(layers->getAt(OdString(u"LAYER 1234")), layerIds[1234]);
  EXPECT_EQ(dict->getAt(OdString(u"layer 2999")), entryIds[2999]);
  EXPECT_TRUE(layers->getAt(OdString(u"Layer 3000")).isNull());

  db->startUndoRecord();
  {
    OdDbLayerTableRecordPtr r = layerIds[10].safeOpenObject(OdDb::kForWrite);
    r->setName(OdString(u"Renamed"));
  }
  EXPECT_TRUE(layers->getAt(OdString(u"Layer 10")).isNull());
  EXPECT_EQ(layers->getAt(OdString(u"renamed")), layerIds[10]);
  layerIds[20].safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_TRUE(layers->getAt(OdString(u"Layer 20")).isNull());
  EXPECT_EQ(layers->getAt(OdString(u"Layer 20"), true), layerIds[20]);
  OdDbLayerTableRecordPtr again = OdDbLayerTableRecord::createObject();
  again->setName(OdString(u"layer 20"));
  OdDbObjectId againId = layers->add(again);
  EXPECT_EQ(layers->getAt(OdString(u"Layer 20")), againId);
  layers.release();
  db->undo();
  layers = db->getLayerTableId().safeOpenObject();
  EXPECT_EQ(layers->getAt(OdString(u"Layer 10")), layerIds[10]);
  EXPECT_TRUE(layers->getAt(OdString(u"Renamed")).isNull());
  EXPECT_EQ(layers->getAt(OdString(u"Layer 20")), layerIds[20]);

  EXPECT_TRUE(dict->setName(OdString(u"Layer 5"), OdString(u"Five")));
  EXPECT_EQ(dict->getAt(OdString(u"FIVE")), entryIds[5]);
  EXPECT_TRUE(dict->getAt(OdString(u"Layer 5")).isNull());
  EXPECT_EQ(dict->remove(OdString(u"Layer 6")), eOk);
  EXPECT_TRUE(dict->getAt(OdString(u"Layer 6")).isNull());
  EXPECT_EQ(dict->getAt(OdString(u"Layer 7")), entryIds[7]);
  OdDbObjectPtr moved = entryIds[8].safeOpenObject(OdDb::kForWrite);
  dict->setAt(OdString(u"Eight"), moved);  // the same object under another name moves
  EXPECT_TRUE(dict->getAt(OdString(u"Layer 8")).isNull());
  EXPECT_EQ(dict->nameAt(entryIds[8]), OdString(u"Eight"));
  EXPECT_EQ(dict->numEntries(), static_cast<OdUInt32>(kNames - 1));
}

namespace {
OdDbObjectId appendLine(OdDbDatabase* db, int number) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(number, 0, 0));
  return ms->appendOdDbEntity(line);
}

OdDbObjectIdArray modelSpaceIds(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  return ms->entityIds();
}
}  // namespace

// The undo recorder keeps a large block's entity list without filing it: undo and redo still give back
// exactly the list (and the erased flags) each command found, and a walk started earlier keeps its start.
TEST(DbScale, UndoAndRedoGiveBackTheEntityListOfALargeBlock) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  constexpr int kBase = 20000;
  for (int i = 0; i < kBase; ++i) appendLine(db, i);
  db->clearUndo();
  const OdDbObjectIdArray base = modelSpaceIds(db);

  db->startUndoRecord();  // command 1: two lines
  appendLine(db, kBase);
  appendLine(db, kBase + 1);
  const OdDbObjectIdArray afterFirst = modelSpaceIds(db);
  OdDbObjectIteratorPtr walk;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    walk = ms->newIterator();
  }
  db->startUndoRecord();  // command 2: an erase and a line
  base[5].safeOpenObject(OdDb::kForWrite)->erase();
  OdDbObjectId third = appendLine(db, kBase + 2);
  const OdDbObjectIdArray afterSecond = modelSpaceIds(db);
  db->startUndoRecord();  // command 3: an erase only
  afterFirst[kBase].safeOpenObject(OdDb::kForWrite)->erase();

  db->undo();
  EXPECT_FALSE(afterFirst[kBase].isErased());
  EXPECT_EQ(modelSpaceIds(db), afterSecond);
  db->undo();
  EXPECT_EQ(modelSpaceIds(db), afterFirst);
  EXPECT_FALSE(base[5].isErased());
  EXPECT_TRUE(third.isErased());
  db->redo();
  EXPECT_EQ(modelSpaceIds(db), afterSecond);
  EXPECT_TRUE(base[5].isErased());
  EXPECT_FALSE(third.isErased());
  db->undo();
  db->undo();
  EXPECT_EQ(modelSpaceIds(db), base);
  db->redo();
  db->redo();
  EXPECT_EQ(modelSpaceIds(db), afterSecond);
  db->redo();
  EXPECT_TRUE(afterFirst[kBase].isErased());

  int walked = 0;
  for (; !walk->done(); walk->step(true, false)) ++walked;
  EXPECT_EQ(walked, kBase + 2);

  // A new command after an undo starts from the list the undo gave back.
  db->undo();
  db->undo();
  db->startUndoRecord();
  OdDbObjectId other = appendLine(db, -1);
  OdDbObjectIdArray expected = afterFirst;
  expected.push_back(other);
  EXPECT_EQ(modelSpaceIds(db), expected);
  EXPECT_FALSE(db->hasRedo());
  std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size());
  EXPECT_EQ(modelSpaceIds(back).size(), expected.size());
  db->undo();
  EXPECT_EQ(modelSpaceIds(db), afterFirst);
}

// A table answers whether it holds a record by its id, passing over erased ones; listing a record again
// keeps one entry.
TEST(DbScale, TablesKnowTheirRecordsById) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
  r->setName(OdString(u"Walls"));
  OdDbObjectId walls = layers->add(r);
  r.release();
  EXPECT_TRUE(layers->has(walls));
  EXPECT_TRUE(layers->has(db->getLayerZeroId()));
  EXPECT_FALSE(layers->has(db->getModelSpaceId()));
  EXPECT_FALSE(layers->has(OdDbObjectId()));
  const unsigned count = layers->recordIds().size();
  layers->appendRecordId(walls);
  EXPECT_EQ(layers->recordIds().size(), count);
  walls.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_FALSE(layers->has(walls));
}

// A dictionary's lookups follow renames, replacements, removals and moves made in any order, as a plain
// list of its entries says (the indexes are kept up to date in place, not made again).
TEST(DbScale, DictionaryLookupsFollowMixedChanges) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  nod->setAt(OdString(u"ORVA_MIXED"), dict);
  std::vector<std::pair<std::string, OdDbObjectId>> model;  // the live entries in order
  auto key = [](int n) { return "Mark " + std::to_string(n); };
  auto at = [&](const std::string& name) {
    for (size_t i = 0; i < model.size(); ++i)
      if (model[i].first == name) return int(i);
    return -1;
  };
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 400; };
  for (int step = 0; step < 4000; ++step) {
    const std::string a = key(int(next())), b = key(int(next()));
    const int ia = at(a), ib = at(b);
    switch (next() % 5) {
      case 0: {  // set: a new entry, or a replacement of the one there
        OdDbObjectId id = dict->setAt(OdString(a.c_str()), OdDbXrecord::createObject());
        if (ia >= 0) model[size_t(ia)].second = id;
        else model.emplace_back(a, id);
        break;
      }
      case 1:  // rename onto a free name (a taken one is refused)
        EXPECT_EQ(dict->setName(OdString(a.c_str()), OdString(b.c_str())), ia >= 0 && (ib < 0 || ib == ia));
        if (ia >= 0 && (ib < 0 || ib == ia)) model[size_t(ia)].first = b;
        break;
      case 2:  // remove
        EXPECT_EQ(dict->remove(OdString(a.c_str())), ia >= 0 ? eOk : eKeyNotFound);
        if (ia >= 0) model.erase(model.begin() + ia);
        break;
      case 3:  // the same object set under a free name moves to the end
        if (ia >= 0 && ib < 0) {
          OdDbObjectPtr o = model[size_t(ia)].second.safeOpenObject(OdDb::kForWrite);
          dict->setAt(OdString(b.c_str()), o);
          model.emplace_back(b, model[size_t(ia)].second);
          model.erase(model.begin() + ia);
        }
        break;
      default: {  // look up both ways
        EXPECT_EQ(dict->getAt(OdString(a.c_str())), ia >= 0 ? model[size_t(ia)].second : OdDbObjectId()) << step;
        if (ia >= 0) EXPECT_EQ(narrow(dict->nameAt(model[size_t(ia)].second)), model[size_t(ia)].first) << step;
      }
    }
  }
  std::vector<std::pair<std::string, OdDbObjectId>> listed;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    listed.emplace_back(narrow(it->name()), it->objectId());
  EXPECT_EQ(listed, model);
  for (const auto& [name, id] : model) EXPECT_EQ(dict->getAt(OdString(name.c_str())), id) << name;
}

// Giving back the places of removed entries moves the lookups with the entries: a name that folds like an
// erased entry's finds the live one, every id its name, through each give-back; the undo of the removals
// brings every entry back in its place, owned by the dictionary, and the redo takes them out again.
TEST(DbScale, GivenBackPlacesKeepTheLookupsAndUndoBringsTheEntriesBackInPlace) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId dictId;
  std::vector<std::pair<std::string, OdDbObjectId>> model;  // the live entries in order
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    dictId = nod->setAt(OdString(u"ORVA_GIVEN_BACK"), dict);
    for (int i = 0; i < 100; ++i) {
      const std::string name = "E" + std::to_string(i);
      model.emplace_back(name, dict->setAt(OdString(name.c_str()), OdDbXrecord::createObject()));
    }
    // E3's object erased keeps its entry; E5 renamed "e3" then shares its folded name, listed after it.
    model[3].second.safeOpenObject(OdDb::kForWrite)->erase();
    ASSERT_TRUE(dict->setName(OdString(u"E5"), OdString(u"e3")));
    model[5].first = "e3";
    model.erase(model.begin() + 3);
  }
  const auto before = model;
  auto listed = [&](OdDbDictionary* dict) {
    std::vector<std::pair<std::string, OdDbObjectId>> out;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictCollated); !it->done(); it->next())
      out.emplace_back(narrow(it->name()), it->objectId());
    return out;
  };
  db->clearUndo();
  db->startUndoRecord();
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(listed(dict), model);
    // Every third entry, then the rest but the last four: give-backs at 50, 25 and 12 entries left.
    std::vector<std::string> order;
    for (size_t i = 0; i < model.size(); i += 3) order.push_back(model[i].first);
    for (size_t i = 0; i + 4 < model.size(); ++i)
      if (i % 3 != 0 && model[i].first != "e3") order.push_back(model[i].first);
    for (const std::string& name : order) {
      SCOPED_TRACE(name);
      const auto at = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == name; });
      ASSERT_NE(at, model.end());
      const OdDbObjectId id = at->second;
      ASSERT_EQ(dict->remove(OdString(name.c_str())), eOk);
      model.erase(at);
      EXPECT_FALSE(dict->has(id));
      EXPECT_EQ(dict->getAt(OdString(name.c_str())), OdDbObjectId());
      ASSERT_EQ(dict->numEntries(), model.size());
      for (const auto& [n, i] : model) {
        ASSERT_EQ(dict->getAt(OdString(n.c_str())), i) << n;
        ASSERT_EQ(narrow(dict->nameAt(i)), n);
      }
      ASSERT_EQ(dict->getAt(OdString(u"E3")), before[4].second);  // the live "e3", not the erased E3
    }
    EXPECT_EQ(listed(dict), model);
  }
  db->undo();
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject();
    EXPECT_EQ(listed(dict), before);
    for (const auto& [n, i] : before) {
      EXPECT_EQ(dict->getAt(OdString(n.c_str())), i) << n;
      EXPECT_EQ(i.safeOpenObject()->ownerId(), dictId) << n;
    }
  }
  db->redo();
  OdDbDictionaryPtr dict = dictId.safeOpenObject();
  EXPECT_EQ(listed(dict), model);
  EXPECT_EQ(dict->getAt(OdString(u"E3")), before[4].second);
}

// Removed entries leave their places behind until enough have gone: the drawing file, the iteration and
// the lookups hold only the live entries, in their order, whether the places were given back or not.
TEST(DbScale, RemovedEntriesLeaveNoTraceInTheFileOrTheLookups) {
  for (int removed : {0, 5, 26, 40}) {
    SCOPED_TRACE(removed);
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    {
      OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
      nod->setAt(OdString(u"ORVA_HOLES"), dict);
    }
    std::vector<std::string> kept;
    for (int i = 0; i < 40; ++i) dict->setAt(OdString(("E" + std::to_string(i)).c_str()), OdDbXrecord::createObject());
    // Every other entry first, then from the end: places in the middle and at both ends.
    std::vector<int> order;
    for (int i = 1; i < 40; i += 2) order.push_back(i);
    for (int i = 38; i >= 0; i -= 2) order.push_back(i);
    std::vector<bool> gone(40, false);
    for (int k = 0; k < removed; ++k) {
      ASSERT_EQ(dict->remove(OdString(("E" + std::to_string(order[size_t(k)])).c_str())), eOk);
      gone[size_t(order[size_t(k)])] = true;
    }
    for (int i = 0; i < 40; ++i)
      if (!gone[size_t(i)]) kept.push_back("E" + std::to_string(i));
    const OdDbObjectId later = dict->setAt(OdString(u"LATER"), OdDbXrecord::createObject());
    kept.push_back("LATER");
    EXPECT_EQ(dict->numEntries(), kept.size());
    EXPECT_EQ(dict->getAt(OdString(u"LATER")), later);
    EXPECT_EQ(narrow(dict->nameAt(later)), "LATER");
    dict.release();

    const std::vector<OdUInt8> file = odDbSaveDrawing(db);
    OdDbDatabasePtr back = odDbLoadDrawing(file.data(), file.size(), {true, nullptr});
    ASSERT_FALSE(back.isNull());
    OdDbDictionaryPtr nod = back->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr read = nod->getAt(OdString(u"ORVA_HOLES"), OdDb::kForRead);
    ASSERT_FALSE(read.isNull());
    std::vector<std::string> listed;
    for (OdDbDictionaryIteratorPtr it = read->newIterator(OdRx::kDictCollated); !it->done(); it->next())
      listed.push_back(narrow(it->name()));
    EXPECT_EQ(listed, kept);
  }
}
