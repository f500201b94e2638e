// Definitions under their marks: admission, the equal-shape search, mark changes and removal.
#include "DbDictionary.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

std::string text(const OdChar* t) { return win::utf16ToUtf8(t ? t : u""); }

// An L-shaped bar of the given leg length under the mark.
YlRcBarDefinitionPtr bar(const OdChar* mark, const OdChar* steel = u"B500B", double leg = 1.0) {
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {leg, 0, 0}, {leg, 0.5, 0}});
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, steel,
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

}  // namespace
