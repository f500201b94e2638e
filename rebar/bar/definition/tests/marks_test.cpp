// Definitions under their marks: admission, the equal-shape search, mark changes and removal.
#include <ctime>
#include <functional>
#include <ostream>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

std::string text(const OdChar* t) { return win::utf16ToUtf8(t ? t : u""); }

// An L-shaped bar of the given leg length under the mark (a U with a second leg back, when asked).
YlRcBarDefinitionPtr bar(const OdChar* mark, const OdChar* steel = u"B500B", double leg = 1.0,
                         double diameter = 0.01, bool u = false) {
  YlRcBarVertexArray a = u ? vertexArray({{0, 0, 0}, {leg, 0, 0}, {leg, 0.5, 0}, {0.5, 0.5, 0}})
                           : vertexArray({{0, 0, 0}, {leg, 0, 0}, {leg, 0.5, 0}});
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, diameter, steel,
                                                    0.01, 0.01, 0.01, mark, 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                              kOdRxObjAttach);
}

YlRcBarDefinitionPtr freeLengthBar(const OdChar* mark, double leg = 1.0) {
  YlRcBarDefinitionPtr d = bar(mark, u"B500B", leg);
  d->setFreeLengthItem(true);
  return d;
}

struct Outputs {
  OdChar mark[20] = {0};
  OdDbObjectId id;
  OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
};

// Appends and lets go of the definition, as a command does once it is filed.
Orva::ErrorStatus append(YlRcBarDefinitionPtr definition, Outputs& out, bool checkMark = false) {
  const Orva::ErrorStatus s = definition->appendToDatabase(out.mark, &out.id, &out.matrix, nullptr, checkMark);
  if (!definition->objectId().isNull()) definition->downgradeOpen();
  return s;
}

void copyMarkInto(OdChar* out, const OdChar* mark) {
  int i = 0;
  for (; mark[i] && i < 19; ++i) out[i] = mark[i];
  out[i] = 0;
}

OdDbObjectId entry(const OdChar* mark) {
  OdDbObjectId id;
  GetBarDefinitionIdByName(mark, id);
  return id;
}

OdArray<int32_t> marks(std::initializer_list<int32_t> list) {
  OdArray<int32_t> a;
  for (int32_t m : list) a.append(m);
  return a;
}

YlRcBarDefinitionPtr openBar(const OdChar* mark, OdDb::OpenMode mode = OdDb::kForWrite) {
  return YlRcBarDefinition::cast(entry(mark).openObject(mode));
}

TEST(BarMarks, AppendStoresOnceAndNamesTheEqualMark) {
  ScratchDrawing drawing;
  struct Case {
    const OdChar* mark;
    const OdChar* steel;
    double leg;
    bool checkMark;
    Orva::ErrorStatus status;
    bool stored;
    const OdChar* named;  // the mark output
  } cases[] = {
      {u"1", u"B500B", 1.0, false, 0, true, u""},
      {u"2", u"B500B", 1.0, false, 31, false, u"1"},  // equal shape and steel: use mark 1
      {u"3", u"B420", 1.0, false, 44, true, u"1"},    // other steel: stored under its own mark
      {u"4", u"B500B", 2.0, false, 0, true, u""},
      {u"4", u"B500B", 3.0, true, 27, false, u""},    // the key is taken
      {u"0", u"B500B", 1.0, true, 0, true, u""},      // a temporary bar is not searched
      {u"12345678901234567890", u"B500B", 5.0, false, 5, false, u""},
      {u"", u"B500B", 5.0, false, 26, false, u""},
  };
  for (const Case& c : cases) {
    Outputs out;
    YlRcBarDefinitionPtr d = bar(c.mark, c.steel, c.leg);
    EXPECT_EQ(append(d, out, c.checkMark), c.status) << text(c.mark);
    EXPECT_EQ(!d->objectId().isNull(), c.stored) << text(c.mark);
    EXPECT_EQ(OdString(out.mark), OdString(c.named)) << text(c.mark);
    if (c.status == 31) {
      EXPECT_EQ(out.id, entry(u"1"));
      EXPECT_EQ(out.matrix, OdGeMatrix3d::kIdentity);
    }
  }
  EXPECT_TRUE(entry(u"2").isNull());
  EXPECT_EQ(YlRcBarItems(drawing.get()).items(), marks({1, 3, 4}));

  // A second temporary bar replaces the first under "0".
  const OdDbObjectId first = entry(u"0");
  Outputs out;
  YlRcBarDefinitionPtr again = bar(u"0", u"B500B", 7.0);
  EXPECT_EQ(append(again, out), 0);
  EXPECT_EQ(entry(u"0"), again->objectId());
  EXPECT_NE(entry(u"0"), first);
}

TEST(BarMarks, ALastSegmentTooShortForItsBendIsRefusedLikeTheFirst) {
  // Bends of radius 0.02 at the corners of a U; a leg of 0.004 holds no bend, at either end.
  ScratchDrawing drawing;
  struct Case {
    const char* what;
    std::initializer_list<V> points;
    Orva::ErrorStatus status;
  };
  const Case cases[] = {
      {"long legs", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, 0},
      {"short first leg", {{0.996, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, 371},
      {"short last leg", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.996, 0.5, 0}}, 371},
      {"last leg rounded away", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1 - 1e-9, 0.5, 0}}, 371},
  };
  int mark = 40;
  for (const Case& c : cases) {
    YlRcBarVertexArray a = vertexArray(c.points);
    for (int i = 1; i + 1 < a.length(); ++i) a.getAt(i)->fillet = 0.02;
    const OdString name = OdString(std::to_string(mark++).c_str());
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                                 0.01, 0.01, name.c_str(), 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                           kOdRxObjAttach);
    Outputs out;
    EXPECT_EQ(append(d, out), c.status) << c.what;
    EXPECT_EQ(d->objectId().isNull(), c.status != 0) << c.what;
  }
}

TEST(BarMarks, EqualFreeLengthMarksUnderOneTextGive361) {
  ScratchDrawing drawing;
  Outputs out;
  ASSERT_EQ(append(freeLengthBar(u"5"), out), 0);
  EXPECT_EQ(append(freeLengthBar(u"5"), out, true), 361);
  EXPECT_EQ(append(freeLengthBar(u"5", 2.0), out, true), 27);
  // A free-length mark is never matched by the plain search.
  EXPECT_EQ(append(bar(u"6"), out), 0);
}

TEST(BarMarks, AnEntryHeldElsewhereIsACandidateOnlyDuringStretch) {
  ScratchDrawing drawing;
  Outputs out;
  ASSERT_EQ(append(bar(u"1"), out), 0);
  OdDbObjectPtr held = entry(u"1").openObject(OdDb::kForRead);
  YlRcBarDefinitionPtr probe = bar(u"2");
  probe->normalizeDefinition(nullptr);
  probe->solveBar(true, false);
  EXPECT_EQ(probe->searchBarShapeInDb(out.mark, &out.id, &out.matrix), 0);
  static Orva::ErrorStatus during = -1;
  static YlRcBarDefinition* probed = nullptr;
  probed = probe.get();
  odedRegCmds()->addCommand(u"MARKS_TEST", u"STRETCH", u"STRETCH", 0, [](OdEdCommandContext*) {
    Outputs found;
    during = probed->searchBarShapeInDb(found.mark, &found.id, &found.matrix);
  });
  EXPECT_TRUE(ovhost::runCommand(u"STRETCH"));
  odedRegCmds()->removeGroup(u"MARKS_TEST");
  EXPECT_EQ(during, 31);
}

TEST(BarMarks, SetNrItemMovesTheKeyAndTheListEntry) {
  ScratchDrawing drawing;
  Outputs out;
  ASSERT_EQ(append(bar(u"5"), out), 0);
  ASSERT_EQ(append(bar(u"9", u"B500B", 2.0), out), 0);
  ASSERT_EQ(append(bar(u"0", u"B500B", 3.0), out), 0);
  {
    YlRcBarDefinitionPtr d = openBar(u"5");
    const OdDbObjectId id = d->objectId();
    EXPECT_EQ(d->setNrItem(u"9", false), 31);
    EXPECT_EQ(d->setNrItem(u"12345678901234567890", false), 5);
    EXPECT_EQ(d->setNrItem(nullptr, false), 353);
    EXPECT_EQ(OdString(d->getNrItem()), OdString(u"5"));
    EXPECT_EQ(d->setNrItem(u"7", false), 0);
    EXPECT_EQ(OdString(d->getNrItem()), OdString(u"7"));
    EXPECT_EQ(OdString(d->oldNrItem), OdString(u"5"));
    EXPECT_TRUE(entry(u"5").isNull());
    EXPECT_EQ(entry(u"7"), id);
  }
  {
    YlRcBarDefinitionPtr temp = openBar(u"0");
    const OdDbObjectId id = temp->objectId();
    EXPECT_EQ(temp->setTempToItem(u"8"), 0);
    EXPECT_TRUE(entry(u"0").isNull());
    EXPECT_EQ(entry(u"8"), id);
    EXPECT_EQ(OdString(temp->oldNrItem), OdString(u"0"));
  }
  EXPECT_EQ(YlRcBarItems(drawing.get()).items(), marks({7, 8, 9}));
}

TEST(BarMarks, ListChangesWithoutTheDictionary) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  for (int32_t m : {3, 5}) ASSERT_EQ(items.appendItem(m), 0);
  YlRcBarDefinitionPtr d = bar(u"3");
  struct Case {
    const OdChar *from, *to;
    Orva::ErrorStatus status;
  } cases[] = {{u"4", u"6", 360}, {u"3", u"5", 359}, {u"-3", u"6", 5}, {u"3", u"-6", 5}, {u"3", u"6", 0}};
  for (const Case& c : cases) EXPECT_EQ(d->changeItemDefinition(c.from, c.to), c.status) << text(c.from);
  EXPECT_EQ(items.items(), marks({5, 6}));
  EXPECT_EQ(OdString(d->getNrItem()), OdString(u"6"));
  EXPECT_TRUE(entry(u"6").isNull());  // the key is the caller's
  EXPECT_EQ(d->removeItemDefinition(u"40"), 0);
  EXPECT_EQ(d->removeItemDefinition(u"-1"), 5);
  EXPECT_EQ(d->appendItemDefinition(u"-1"), 5);
  EXPECT_EQ(d->appendItemDefinition(u"11.2"), 0);
  EXPECT_EQ(items.items(), marks({5, 6, 11}));
  EXPECT_EQ(d->setNrItemSimple(u"8"), 0);
  EXPECT_EQ(OdString(d->oldNrItem), OdString(u"6"));
  EXPECT_EQ(d->setNrItemSimple(nullptr), 353);
}

TEST(BarMarks, RemoveBarSparesASharedFreeLengthMarkAndUndoBringsTheMarkBack) {
  ScratchDrawing drawing;
  Outputs out;
  YlRcBarDefinitionPtr shared = freeLengthBar(u"4");
  ASSERT_EQ(append(shared, out), 0);
  shared->upgradeOpen();
  shared->appendFormworkCut(drawing.get()->getModelSpaceId());
  shared->appendFormworkCut(drawing.get()->getPaperSpaceId());
  shared->downgradeOpen();
  shared->removeBar(false);
  EXPECT_FALSE(shared->isErased());
  drawing.get()->startUndoRecord();
  shared->removeBar(true);
  EXPECT_TRUE(shared->isErased());
  EXPECT_FALSE(shared->isWriteEnabled());
  EXPECT_EQ(YlRcBarItems(drawing.get()).items(), marks({}));
  shared.release();
  drawing.get()->undo();
  EXPECT_EQ(YlRcBarItems(drawing.get()).items(), marks({4}));
}

TEST(BarMarks, FreeLengthSearchMatchesSubItemsInEitherOrder) {
  ScratchDrawing drawing;
  auto freeBar = [](const OdChar* mark, std::initializer_list<double> stretches) {
    YlRcBarDefinitionPtr d = freeLengthBar(mark);
    d->barFreeLengthItem = true;
    for (double s : stretches) {
      auto* record = new YlRcDistVector(d->vertices);
      record->vectors[2] = OdGeVector3d(0, s, 0);
      d->appendDistVec(record);
    }
    return d;
  };
  Outputs out;
  ASSERT_EQ(append(freeBar(u"1", {0.1, 0.2}), out), 0);
  bool reversed = true;
  struct Case {
    std::initializer_list<double> stretches;
    Orva::ErrorStatus status;
    bool reversed;
  } cases[] = {{{0.1, 0.2}, 31, false}, {{0.2, 0.1}, 31, true}, {{0.1, 0.3}, 0, false}, {{0.1}, 0, false}};
  for (const Case& c : cases) {
    Outputs found;
    YlRcBarDefinitionPtr probe = freeBar(u"2", c.stretches);
    probe->normalizeDefinition(nullptr);
    probe->solveBar(true, false);
    EXPECT_EQ(probe->searchFreeBarShapeInDb(found.mark, &found.id, &found.matrix, &reversed), c.status);
    EXPECT_EQ(reversed, c.reversed);
    EXPECT_EQ(OdString(found.mark), OdString(u"1"));
  }
  EXPECT_EQ(bar(u"3")->searchFreeBarShapeInDb(nullptr, nullptr, nullptr, &reversed), 5);
}


// What the search answers, and the same worked out by one walk of every entry in the dictionary's order,
// each compared as the search compares it.
struct Answer {
  Orva::ErrorStatus status = 0;
  std::string mark;
  OdDbObjectId id;
  OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  bool operator==(const Answer& o) const {
    return status == o.status && mark == o.mark && id == o.id && matrix == o.matrix;
  }
};

void PrintTo(const Answer& a, std::ostream* os) {
  *os << a.status << " mark \"" << a.mark << "\" " << (a.id.isNull() ? "no id" : "an id") << " translation "
      << a.matrix.translation().x << "," << a.matrix.translation().y << "," << a.matrix.translation().z;
}

Answer searched(YlRcBarDefinition* probe) {
  Outputs out;
  Answer a;
  a.status = probe->searchBarShapeInDb(out.mark, &out.id, &a.matrix);
  a.mark = text(out.mark);
  a.id = out.id;
  return a;
}

Answer walkedThroughAll(YlRcBarDefinition* probe) {
  Answer a;
  OdDbDictionaryPtr named = hostDatabase()->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
  OdDbDictionaryPtr bars = OdDbDictionary::cast(named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead));
  if (bars.isNull()) return a;
  for (OdDbDictionaryIteratorPtr it = bars->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
    OdDbObjectPtr object = it->objectId().openObject(OdDb::kForRead);
    if (object.isNull() || object->numRefs() > 2 || it->objectId() == probe->objectId()) continue;
    const YlRcBarDefinition* entry = YlRcBarDefinition::cast(object).get();
    if (!entry || !probe->isEqualTo(entry, &a.matrix) || entry->isThisBarTemp() || entry->isFreeLengthItem())
      continue;
    a.mark = text(entry->getNrItem());
    if (OdString(entry->getBarMaterial()) == OdString(probe->getBarMaterial())) {
      a.status = 31;
      a.id = it->objectId();
      break;
    }
    a.status = 44;
  }
  return a;
}

YlRcBarDefinitionPtr solvedProbe(const OdChar* steel, double leg, double diameter = 0.01, bool u = false) {
  YlRcBarDefinitionPtr probe = bar(u"99", steel, leg, diameter, u);
  probe->normalizeDefinition(nullptr);
  probe->solveBar(true, false);
  return probe;
}

// Probes about every entry: equal within the tolerances, just beyond them, in each steel; the answers
// must be those of the walk through all, and some of them must find an equal shape.
int expectAnswersOfTheWholeWalk(const char* phase) {
  int equal = 0;
  for (double leg : {1.0, 1.0 + 4e-11, 1.0 + 9e-11, 1.0 - 9e-11, 1.0 + 1e-9, 2.0, 3.0, 4.0, 6.0})
    for (const OdChar* steel : {u"B500B", u"B420", u"B550"})
      for (double diameter : {0.01, 0.01 + 5e-11, 0.01 + 2e-10})
        for (bool u : {false, true}) {
          YlRcBarDefinitionPtr probe = solvedProbe(steel, leg, diameter, u);
          const Answer expected = walkedThroughAll(probe.get());
          EXPECT_EQ(searched(probe.get()), expected)
              << phase << ": leg " << leg << " " << text(steel) << " diameter " << diameter << " u " << u;
          equal += expected.status != 0;
        }
  return equal;
}

TEST(BarMarks, TheEqualShapeSearchAnswersAsAWalkThroughEveryMark) {
  ScratchDrawing drawing;
  Outputs out;
  struct Filed {
    const OdChar* mark;
    const OdChar* steel;
    double leg, diameter;
    bool u;
    Orva::ErrorStatus status;
  } filed[] = {
      {u"1", u"B500B", 1.0, 0.01, false, 0},
      {u"2", u"B420", 1.0 + 6e-11, 0.01, false, 44},  // equal within the tolerance, another steel
      {u"3", u"B500B", 1.0, 0.01 + 2e-10, false, 0},  // the diameter beyond it
      {u"4", u"B500B", 1.0, 0.01, true, 0},           // another vertex count
      {u"5", u"B500B", 1.0 + 1e-9, 0.01, false, 0},   // the length beyond it
      {u"6", u"B500B", 2.0, 0.01, false, 0},          // erased below
      {u"0", u"B500B", 3.0, 0.01, false, 0},          // temporary: compared, never the answer
      {u"10", u"B550", 4.0, 0.01, false, 0},
  };
  for (const Filed& f : filed)
    ASSERT_EQ(append(bar(f.mark, f.steel, f.leg, f.diameter, f.u), out), f.status) << text(f.mark);
  YlRcBarDefinitionPtr freeLength = freeLengthBar(u"7", 6.0);
  ASSERT_EQ(append(freeLength, out), 0);
  openBar(u"6")->erase();
  EXPECT_GT(expectAnswersOfTheWholeWalk("filed"), 0);

  // Lengths about the places where a coarser rounding of the length would change: every pair within the
  // tolerance is found equal wherever it falls.
  for (int k = 0; k < 200; ++k) {
    const std::u16string mark = win::format(u"%d", 100 + k);
    ASSERT_EQ(append(bar(mark.c_str(), u"B420", 1.25 + k * 0.0137), out), 0);
  }
  int equal = 0;
  for (int k = 0; k < 200; ++k)
    for (double offset : {-1.2e-10, -9e-11, -5e-11, -2e-11, 0.0, 2e-11, 5e-11, 9e-11, 1.2e-10}) {
      YlRcBarDefinitionPtr probe = solvedProbe(u"B420", 1.25 + k * 0.0137 + offset);
      const Answer expected = walkedThroughAll(probe.get());
      ASSERT_EQ(searched(probe.get()), expected) << k << " " << offset;
      equal += expected.status == 31;
    }
  EXPECT_GT(equal, 200);

  // Changed in place while open for write, without telling (mark 3 to the diameter of mark 1, mark 10's
  // legs to mark 1's length), and those changes undone and redone.
  drawing.get()->startUndoRecord();
  {
    YlRcBarDefinitionPtr d = openBar(u"3");
    d->barDiameter = 0.01;
    d->solveBar(true, false);
  }
  {
    YlRcBarDefinitionPtr d = openBar(u"10");
    d->vertices->getAt(1)->point.x = 1.0;
    d->vertices->getAt(2)->point.x = 1.0;
    d->solveBar(true, false);
  }
  {
    Outputs more;
    ASSERT_EQ(append(bar(u"11", u"B420", 6.0), more), 0);
  }
  openBar(u"1")->erase();
  expectAnswersOfTheWholeWalk("changed");
  const auto markFound = [](const OdChar* steel, double leg) {
    YlRcBarDefinitionPtr probe = solvedProbe(steel, leg);
    return searched(probe.get()).mark;
  };
  EXPECT_EQ(markFound(u"B500B", 1.0), "3");
  EXPECT_EQ(markFound(u"B550", 1.0), "10");
  EXPECT_EQ(markFound(u"B420", 6.0), "11");
  drawing.get()->undo();
  expectAnswersOfTheWholeWalk("undone");
  EXPECT_EQ(markFound(u"B500B", 1.0), "1");
  EXPECT_EQ(markFound(u"B550", 4.0), "10");
  EXPECT_EQ(markFound(u"B420", 6.0), "");
  drawing.get()->redo();
  expectAnswersOfTheWholeWalk("redone");
  EXPECT_EQ(markFound(u"B550", 1.0), "10");

  // Read back from its file, as the next session opens it.
  std::vector<OdString> warnings;
  OdDbDatabasePtr read = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(read.isNull());
  oddbHostAppServices()->setWorkingDatabase(read.get());
  expectAnswersOfTheWholeWalk("read back");
  oddbHostAppServices()->setWorkingDatabase(drawing.get());
}

// After an equal shape of another steel the walk goes on, and its last comparison leaves the matrix: the
// equal one's when nothing comparable follows it, the identity when something does. What follows changes
// as marks are filed, renamed, erased and held open.
TEST(BarMarks, TheSearchAfterAnEqualShapeOfAnotherSteelLeavesTheWalksMatrix) {
  ScratchDrawing drawing;
  Outputs out;
  ASSERT_EQ(append(bar(u"5", u"B420"), out), 0);
  ASSERT_EQ(append(bar(u"3", u"B500B", 2.0), out), 0);
  // The same L walked from its other end, started at the origin: an equal shape whose matrix is no
  // identity.
  auto probe = [] {
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {0, -0.5, 0}, {-1, -0.5, 0}});
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                                 0.01, 0.01, u"99", 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                           kOdRxObjAttach);
    d->normalizeDefinition(nullptr);
    d->solveBar(true, false);
    return d;
  };
  const auto expectTheWalk = [&](const char* phase, bool identity) {
    YlRcBarDefinitionPtr p = probe();
    const Answer expected = walkedThroughAll(p.get());
    EXPECT_EQ(searched(p.get()), expected) << phase;
    EXPECT_EQ(expected.status, 44) << phase;
    EXPECT_EQ(expected.matrix == OdGeMatrix3d::kIdentity, identity) << phase;
  };
  expectTheWalk("the equal mark last", false);
  ASSERT_EQ(append(bar(u"7", u"B500B", 3.0), out), 0);
  expectTheWalk("a mark after it", true);
  {
    YlRcBarDefinitionPtr seven = openBar(u"7");
    ASSERT_EQ(seven->setNrItem(u"4", false), 0);
  }
  expectTheWalk("that mark renamed to come before", false);
  {
    YlRcBarDefinitionPtr three = openBar(u"3");
    ASSERT_EQ(three->setNrItem(u"8", false), 0);
  }
  expectTheWalk("the first renamed to come after", true);
  {
    // Held open elsewhere beyond the limit, it is not compared.
    YlRcBarDefinitionPtr held = openBar(u"8", OdDb::kForRead);
    YlRcBarDefinitionPtr again = openBar(u"8", OdDb::kForRead);
    expectTheWalk("the one after held open", false);
  }
  openBar(u"8")->erase();
  expectTheWalk("the one after erased", false);
  drawing.get()->startUndoRecord();
  openBar(u"4")->erase();
  ASSERT_EQ(append(bar(u"6", u"B500B", 2.0), out), 0);
  expectTheWalk("another filed after", true);
  drawing.get()->undo();
  expectTheWalk("that undone", false);
}

// The free-length search looks only at free-length marks, in the walk's order: without a find it gives
// back the mark of the last of them.
TEST(BarMarks, AFreeLengthSearchWithoutAFindGivesTheLastFreeLengthMark) {
  ScratchDrawing drawing;
  Outputs out;
  for (const OdChar* mark : {u"1", u"3"}) ASSERT_EQ(append(freeLengthBar(mark, 2.0), out), 0);
  ASSERT_EQ(append(bar(u"2", u"B500B", 3.0), out), 0);
  ASSERT_EQ(append(bar(u"9", u"B500B", 5.0), out), 0);
  const auto lastGiven = [] {
    Outputs found;
    copyMarkInto(found.mark, u"none");
    YlRcBarDefinitionPtr probe = freeLengthBar(u"0", 4.0);
    bool reversed = false;
    EXPECT_EQ(probe->searchFreeBarShapeInDb(found.mark, &found.id, &found.matrix, &reversed), 0);
    return text(found.mark);
  };
  EXPECT_EQ(lastGiven(), "3");
  {
    YlRcBarDefinitionPtr one = openBar(u"1");
    ASSERT_EQ(one->setNrItem(u"5", false), 0);
  }
  EXPECT_EQ(lastGiven(), "5");
  openBar(u"5")->erase();
  EXPECT_EQ(lastGiven(), "3");
  openBar(u"3")->erase();
  EXPECT_EQ(lastGiven(), "none");
}

// The processor time of this thread for the run.
double processorTime(const std::function<void()>& run) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  const double start = now();
  run();
  return now() - start;
}

// Filing a mark searches those filed for an equal shape; walking them all made a drawing of n marks cost
// n squared (2,000 marks: 4.9 s, 8,000: 86 s). So did filing each shape a second time in another steel,
// whose search went on to learn whether the walk would compare any entry after the equal one, and the
// search of a free-length mark among plain ones. Four times the marks cost about four times as much, held
// under ten; the least of a few runs each, as a busy machine may slow any one run.
TEST(BarMarks, FilingManyMarksCostsInProportion) {
  struct Kind {
    const char* name;
    std::function<void(int32_t k)> file;
  } kinds[] = {
      {"plain marks",
       [](int32_t k) {
         Outputs out;
         ASSERT_EQ(append(bar(win::format(u"%d", k).c_str(), u"B500B", 1.0 + k * 0.0005), out), 0) << k;
       }},
      {"each shape again in another steel",
       [](int32_t k) {
         Outputs out;
         ASSERT_EQ(append(bar(win::format(u"%d", 2 * k).c_str(), u"B500B", 1.0 + k * 0.0005), out), 0) << k;
         ASSERT_EQ(append(bar(win::format(u"%d", 2 * k + 1).c_str(), u"B420", 1.0 + k * 0.0005), out), 44) << k;
         EXPECT_EQ(text(out.mark), win::utf16ToUtf8(win::format(u"%d", 2 * k))) << k;
       }},
      {"a free-length search after each plain mark",
       [](int32_t k) {
         Outputs out;
         ASSERT_EQ(append(bar(win::format(u"%d", k).c_str(), u"B500B", 1.0 + k * 0.0005), out), 0) << k;
         YlRcBarDefinitionPtr probe = freeLengthBar(u"0", 1.0 + k * 0.0005);
         bool reversed = false;
         ASSERT_EQ(probe->searchFreeBarShapeInDb(out.mark, &out.id, &out.matrix, &reversed), 0) << k;
       }},
  };
  for (const Kind& kind : kinds) {
    auto fileMarks = [&](int32_t count, int runs) {
      double best = 1e9;
      for (int run = 0; run < runs; ++run) {
        ScratchDrawing drawing;
        best = std::min(best, processorTime([&] {
          for (int32_t k = 1; k <= count && !::testing::Test::HasFatalFailure(); ++k) kind.file(k);
        }));
      }
      return best;
    };
    constexpr int32_t kFew = 2000, kMany = 4 * kFew;
    const double few = fileMarks(kFew, 3);
    const double many = fileMarks(kMany, 2);
    EXPECT_LT(many, 10 * few + 0.05) << kind.name << ": " << few << " s for " << kFew << " marks, " << many
                                     << " s for " << kMany;
  }
}

}  // namespace
