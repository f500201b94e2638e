// An inserted drawing brings the definitions of its bars along under marks free in the receiving
// drawing; copies within a drawing and blocks written out bring none.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DefinitionFactory.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcBarBaseDefinition.h"
#include "definition_env.h"
#include "yard_rings.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Looks the dictionary up by name among the named objects. The result may be null, so
// definitions() tests it before iterating.
OdDbDictionaryPtr definitionDictionary(OdDbDatabase* db, bool yard) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  return OdDbDictionary::cast(
      named->getAt(yard ? YlRcBarDefinition::m_barYardDefDictName : YlRcBarDefinition::m_barDefDictName,
                   OdDb::kForRead));
}

// The definitions of a dictionary by name.
std::map<std::u16string, OdDbObjectId> definitions(OdDbDatabase* db, bool yard) {
  std::map<std::u16string, OdDbObjectId> out;
  OdDbDictionaryPtr dict = definitionDictionary(db, yard);
  if (dict.isNull()) return out;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    // Entries that are not bar definitions are left out, so counts taken from this map count
    // definitions alone.
    if (YlRcBarDefinition::cast(it->getObject()).isNull()) continue;
    out[it->name().c_str()] = it->objectId();
  }
  return out;
}

OdDbObjectId placeBar(OdDbDatabase* db, const OdDbObjectId& definitionId, double x) {
  // kOdRxObjAttach makes the smart pointer take over the reference that new created; without it
  // the count would be one too high and the bar would leak.
  YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, OdDbObjectId(), definitionId, YlRcCoverArray(),
                                               1.0),
                          kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(bar.get());
}

// A drawing with definitions 1 and 2 and a yard definition 3 on 2: two bars of 1, one of 3.
fs::path writeSourceDrawing() {
  OdDbDatabasePtr source = OdDbDatabase::create();
  OdDbDatabase* previous = hostDatabase();
  // The source is the working database while its definitions are built. The old one is put back
  // before the local pointer to the source goes away, or the host would be left with a dangling
  // database.
  oddbHostAppServices()->setWorkingDatabase(source.get());
  const OdDbObjectId one = yardrings::fileIn(source.get(), makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1", false);
  const OdDbObjectId two =
      yardrings::fileIn(source.get(), makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}).get(), u"2", false);
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                                          0.0, 0.0, 0.0, u"3", 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  // No bar of definition 2 is placed, so it can reach the receiving drawing just as the base of
  // this yard definition.
  yard->setBaseId(two);
  const OdDbObjectId three = yardrings::fileIn(source.get(), yard.get(), u"3", true);
  placeBar(source.get(), one, 0);
  placeBar(source.get(), one, 1);
  placeBar(source.get(), three, 2);
  oddbHostAppServices()->setWorkingDatabase(previous);
  // The process id keeps test processes running side by side from writing the same file.
  const fs::path file = fs::temp_directory_path() / ("orva-bar-merge-" + std::to_string(::getpid()) + ".dwg");
  odDbWriteFile(source.get(), OdString(win::utf8ToUtf16(file.string())));
  return file;
}

}  // namespace

TEST(DefinitionMerge, InsertBringsDefinitionsUnderFreeMarks) {
  const fs::path file = writeSourceDrawing();
  OdDbDatabase* db = hostDatabase();
  // Mark 1 is taken in the receiving drawing.
  {
    // This bar has three vertices and the incoming definition 1 has two, so different bars compete
    // for one mark. If mark 1 is in use already, its definition stays as it is.
    YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    int32_t mark = 0;
    if (!YlRcBarItems(db).isItem(1)) {
      ASSERT_EQ(CreateBarDefinition(1, &mark, &v, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                    0.01, 0.01, 0, -1, true, false, u"21", -1.0, -1.0, 0, nullptr, nullptr, nullptr,
                                    nullptr, true, false, false),
                1);
    }
  }
  // Snapshots by name: what the insert adds is found later as the names missing here. The drawing
  // may already hold definitions, so absolute counts would say nothing.
  const auto before = definitions(db, false), yardBefore = definitions(db, true);
  int32_t last = 0;
  // Read before the insert, because the copies take marks themselves. With 5 as the last mark, the
  // copy of definition 1 is looked for under 6.
  ASSERT_EQ(YlRcBarItems(db).getLastItem(last), 0);

  ovhost::scriptClear();
  ovhost::scriptAppend(u"INSERT\n" + win::utf8ToUtf16(file.string()) + u"\n10,5\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  fs::remove(file);

  // Two copies (the bars of 1 share one), each keyed by its own mark, that mark in the mark list: 1
  // under the first free mark, 2 under its own when free.
  std::map<std::u16string, OdDbObjectId> added;
  for (const auto& [name, id] : definitions(db, false))
    if (!before.count(name)) added[name] = id;
  ASSERT_EQ(added.size(), 2u);
  YlRcBarItems items(db);
  for (const auto& [name, id] : added) {
    YlRcBarDefinitionPtr copy = YlRcBarDefinition::cast(id.openObject());
    // The dictionary key, the item text and the number in the mark list have to agree for each
    // copy.
    EXPECT_EQ(std::u16string(copy->getNrItem()), name);
    EXPECT_TRUE(items.isItem(copy->getNrItemInt()));
    EXPECT_GT(copy->getNrItemInt(), 1);
  }
  const std::u16string firstFree = win::utf8ToUtf16(std::to_string(last + 1));
  ASSERT_TRUE(added.count(firstFree));
  // Two vertices identify the copy of source definition 1; source definition 2 has three.
  EXPECT_EQ(YlRcBarDefinition::cast(added[firstFree].openObject())->getVertNr(), 2);

  // The yard copy follows its base's copy and points at it.
  std::map<std::u16string, OdDbObjectId> yardAdded;
  for (const auto& [name, id] : definitions(db, true))
    if (!yardBefore.count(name)) yardAdded[name] = id;
  ASSERT_EQ(yardAdded.size(), 1u);
  YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(yardAdded.begin()->second.openObject());
  ASSERT_FALSE(yard.isNull());
  bool baseFound = false;
  for (const auto& [name, id] : added)
    if (yard->getBaseId() == id) {
      baseFound = true;
      // New handles rise, so a smaller one shows that the base was copied before the yard
      // definition that refers to it.
      EXPECT_LT(id.getHandle(), yard->objectId().getHandle());
    }
  EXPECT_TRUE(baseFound);

  // A copy within the drawing and a block written out copy none.
  OdDbObjectIdArray bars;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcBarReference::cast(it->objectId().openObject()).isNull()) bars.append(it->objectId());
  // Closes model space, which was open for reading, before the clone writes its copies into it.
  space.release();
  // Without bars the checks that follow would pass on empty input.
  ASSERT_FALSE(bars.isEmpty());
  const auto afterInsert = definitions(db, false);
  OdDbIdMappingPtr copyMap = OdDbIdMapping::createObject(OdDb::kDcCopy);
  db->deepCloneObjects(bars, db->getModelSpaceId(), *copyMap);
  // The maps compare both names and object ids, so a definition replaced under its old name would
  // show as well.
  EXPECT_EQ(definitions(db, false), afterInsert);
  OdDbDatabasePtr written = db->wblock(bars, OdGePoint3d());
  ASSERT_FALSE(written.isNull());
  EXPECT_TRUE(definitions(written.get(), false).empty());
  EXPECT_EQ(definitions(db, false), afterInsert);
}

// A yard ring's record files no base: inserted from a drawing, the ring brings along the base that lists
// it there, and its copy is listed by that base's copy. Without it the ring came alone, under no mark.
TEST(DefinitionMerge, AnInsertedYardRingBringsTheBaseListingIt) {
  const fs::path file = fs::temp_directory_path() / ("orva-ring-merge-" + std::to_string(::getpid()) + ".dwg");
  {
    // The source drawing ends with this block, before the insert, so the definitions can come from
    // the file alone.
    OdDbDatabasePtr source = OdDbDatabase::create();
    OdDbDatabase* previous = hostDatabase();
    oddbHostAppServices()->setWorkingDatabase(source.get());
    // Base 7 is filed but no bar of it is placed; the one bar is the ring's, so the base arrives
    // through the ring or not at all.
    const OdDbObjectId base = yardrings::fileBase(source.get(), u"7");
    placeBar(source.get(), yardrings::fileRing(source.get(), u"1", base), 4000);
    oddbHostAppServices()->setWorkingDatabase(previous);
    odDbWriteFile(source.get(), OdString(win::utf8ToUtf16(file.string())));
  }
  OdDbDatabase* db = hostDatabase();
  const auto before = definitions(db, false), yardBefore = definitions(db, true);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"INSERT\n" + win::utf8ToUtf16(file.string()) + u"\n4000,2500\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  fs::remove(file);

  std::vector<OdDbObjectId> bases, rings;
  // Narrowed to base definitions, so a new definition of another kind is not counted.
  for (const auto& [name, id] : definitions(db, false))
    if (!before.count(name) && !YlRcBarBaseDefinition::cast(id.openObject()).isNull()) bases.push_back(id);
  for (const auto& [name, id] : definitions(db, true))
    if (!yardBefore.count(name)) rings.push_back(id);
  ASSERT_EQ(bases.size(), 1u);
  ASSERT_EQ(rings.size(), 1u);
  YlRcBarYardDefinitionPtr ring = YlRcBarYardDefinition::cast(rings[0].openObject());
  ASSERT_FALSE(ring.isNull());
  // Asks for the resolved base, because the plain base id is not what links a ring to the
  // definition listing it.
  EXPECT_EQ(ring->resolvedBaseId(), bases[0]);
  // The ring was filed under 1 and its base under 7, yet the ring's copy reports whatever mark its
  // base's copy received.
  EXPECT_EQ(ring->getNrItemInt(), YlRcBarDefinition::cast(bases[0].openObject())->getNrItemInt());
}
