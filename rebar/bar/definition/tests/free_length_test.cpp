// Free-length marks: sub-item names and counts, free segments and their groups, rebasing, and marks of
// bars whose length varies saved and read back.
#include "DbFile.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "ModelSpaceIterator.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"

namespace {

// A free-length mark with one record per list of per-vertex offsets.
YlRcBarDefinitionPtr freeBar(std::initializer_list<V> points,
                             std::initializer_list<std::initializer_list<OdGeVector3d>> items, double step = 0.01,
                             int32_t closeStatus = -1) {
  YlRcBarDefinitionPtr d = makeBar(points, 0.01, step, closeStatus);
  // This is the stored flag, set directly; setFreeLengthItem(true) would raise just the unstored
  // one, and markFreeSegments then answers 5.
  d->barFreeLengthItem = true;
  for (const auto& offsets : items) {
    // The record is sized from the vertex list, and vertices without a listed offset stay where
    // the base bar has them. So {} gives a sub-item equal to the base bar. A list may be shorter
    // than the vertex list but must not be longer, since the loop below writes by index.
    auto* record = new YlRcDistVector(d->vertices);
    int i = 0;
    for (const OdGeVector3d& v : offsets) record->vectors[i++] = v;
    // The definition takes the record over; nothing here deletes it.
    d->appendDistVec(record);
  }
  return d;
}

std::u16string nameOf(const YlRcBarDefinition& d, int index) {
  // Room for 15 characters and the terminator; the longest name asked for in these tests has three
  // letters.
  OdChar buffer[16];
  d.getSubItemName(index, buffer);
  return std::u16string(buffer);
}

// Letter names count like spreadsheet columns, without a zero digit. Index 701: 701 % 26 = 25
// gives z, then 701 / 26 - 1 = 25 gives z again, so "zz". Index 702: remainder 0 gives a, then 702
// / 26 - 1 = 26, which itself reads "aa", so "aaa".
TEST(FreeLengthNames, RunAsSpreadsheetColumnsAndDelimitersByIndex) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  const struct {
    int index;
    const char16_t* lower;
  } names[] = {{0, u"a"}, {25, u"z"}, {26, u"aa"}, {28, u"ac"}, {51, u"az"}, {52, u"ba"}, {701, u"zz"}, {702, u"aaa"}};
  d->subItemNaming = 1;
  for (const auto& n : names) EXPECT_EQ(nameOf(*d, n.index), n.lower) << n.index;
  d->subItemNaming = 2;
  EXPECT_EQ(nameOf(*d, 701), u"ZZ");
  EXPECT_EQ(nameOf(*d, 702), u"AAA");
  // Numbers start at one while the index starts at zero, so index 9 reads "10".
  d->subItemNaming = 0;
  EXPECT_EQ(nameOf(*d, 0), u"1");
  EXPECT_EQ(nameOf(*d, 9), u"10");
  d->getSubItemName(3, nullptr);  // nothing to write into

  // The position in this string is the delimiter's code: code 3 is the underscore, which the
  // makeFreeLengthItem test below relies on. Codes just outside 0 to 6 give a backslash instead of
  // failing.
  const std::u16string delimiters = u".,-_;/|";
  for (int k = 0; k < 7; ++k) EXPECT_EQ(d->getSubItemDelim(k), delimiters[k]);
  EXPECT_EQ(d->getSubItemDelim(7), u'\\');
  EXPECT_EQ(d->getSubItemDelim(-1), u'\\');
}

TEST(FreeLengthCounts, AnswerMinusOneForPlainMarksAndBadIndices) {
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {1, 0, 0}}, {{}, {}});
  (*d->distVec)[1]->barCount = 4;
  d->subItemDelimiter = 2;
  d->subItemNaming = 1;
  // Both start at 0 so that the later -1 in delimiter is seen to be written by the call and not
  // left over.
  int32_t delimiter = 0, naming = 0;
  EXPECT_EQ(d->getNrFreeItems(delimiter, naming), 2);
  EXPECT_EQ(delimiter, 2);
  EXPECT_EQ(naming, 1);
  EXPECT_EQ(d->getNrSubIncl(1), 4);
  // With two records the valid indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(d->getNrSubIncl(2), -1);
  EXPECT_EQ(d->getNrSubIncl(-1), -1);
  // Cancelling drops the record array altogether, so even index 0, valid a moment ago, now answers
  // -1.
  d->cancelFreeLengthItem();
  EXPECT_EQ(d->getDistVec(), nullptr);
  EXPECT_EQ(d->getNrFreeItems(delimiter, naming), -1);
  EXPECT_EQ(delimiter, -1);
  EXPECT_EQ(d->getNrSubIncl(0), -1);
}

TEST(FreeLengthRecords, CopiesSkipMissingRecordsAndRemovalKeepsTheArray) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // These records live on the stack, so the definition must copy them and may not keep or delete
  // the pointers it is given.
  YlRcDistVector first(d->vertices), third(d->vertices);
  third.vectors[2] = OdGeVector3d(0, 0.5, 0);
  third.barCount = 3;
  YlRcDistVector empty;
  OdArray<YlRcDistVector*> source;
  source.append(&first);
  source.append(nullptr);
  source.append(&third);
  source.append(&empty);
  d->createDistVecArray(&source);
  ASSERT_NE(d->getDistVec(), nullptr);
  // Of the four entries the null one and the one built without vertices are dropped. The rest
  // close up, so the third source record is found at index 1 and source indices do not carry over.
  ASSERT_EQ(d->getDistVec()->size(), 2u);
  EXPECT_EQ((*d->getDistVec())[1]->barCount, 3);
  EXPECT_EQ((*d->getDistVec())[1]->vectors[2], OdGeVector3d(0, 0.5, 0));
  d->removeAllSubItem();
  ASSERT_NE(d->getDistVec(), nullptr);
  // Two different empty states: removing the sub-items leaves an empty array, while creating from
  // an empty list leaves no array. Callers of getDistVec have to expect both.
  EXPECT_TRUE(d->getDistVec()->isEmpty());
  OdArray<YlRcDistVector*> none;
  d->createDistVecArray(&none);
  EXPECT_EQ(d->getDistVec(), nullptr);
}

// isFreeSeg goes by the sub-items' offsets, getNrFreeSeg by the freeSegment flags of the vertices;
// neither sets the other. Segment i runs from vertex i to vertex i + 1, so four vertices have
// segments 0 to 2 and index 3 is out of range.
TEST(FreeSegments, DisplacedSegmentsAreFreeAndFlagsAreCounted) {
  // The translated tail of an open bar: both of the last segment's vertices move alike.
  YlRcBarDefinitionPtr d =
      freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, {{}, {{}, {}, {0.2, 0, 0}, {0.2, 0, 0}}});
  EXPECT_FALSE(d->isFreeSeg(0));
  // Segment 1 changes its length, because vertex 1 stays and vertex 2 moves by 0.2. Segment 2 is
  // merely carried along and still counts as free.
  EXPECT_TRUE(d->isFreeSeg(1));
  EXPECT_TRUE(d->isFreeSeg(2));
  EXPECT_FALSE(d->isFreeSeg(3));
  EXPECT_EQ(d->getNrFreeSeg(), 0);
  d->vertices->getAt(2)->freeSegment = true;
  EXPECT_EQ(d->getNrFreeSeg(), 1);
}

TEST(FreeSegments, ClosedBarTakesFreeFlagsOnlyWhenItStaysClosed) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 0.01, 0.01, 0);
  YlRcBarVertexArray flags = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  for (int i = 0; i < flags.length(); ++i) flags.getAt(i)->axisPoint = flags.getAt(i)->point;
  // One free vertex: its shift runs on to the closing vertex.
  flags.getAt(1)->freeSegment = true;
  EXPECT_EQ(d->setFreeSegments(flags), 12);
  // A refused set of flags leaves the definition as it was: the one flag asked for has not been
  // taken over.
  EXPECT_EQ(d->getNrFreeSeg(), 0);
  // A second free vertex takes the shift up.
  flags.getAt(3)->freeSegment = true;
  EXPECT_EQ(d->setFreeSegments(flags), 0);
  EXPECT_TRUE(d->vertices->getAt(1)->freeSegment);
  EXPECT_TRUE(d->vertices->getAt(3)->freeSegment);
  // An array whose length does not match the bar is refused with a code of its own, 5 and not 12.
  EXPECT_EQ(d->setFreeSegments(YlRcBarVertexArray()), 5);
}

// Segments share a group number when their lengths agree in each sub-item; 0 means the length does
// not vary. In the first case segment 1 measures 1, 1.1 and 1.2. Segment 3 has its start raised by
// 0.1 and 0.2 and its end by 0.2 and 0.4, so it measures the same. In the second case its last
// length is 2.5 - 1.2 = 1.3, which opens group 2. Segments 0 and 2 keep length 1 throughout.
TEST(FreeSegments, VaryingSegmentsAreGroupedByTheirLengths) {
  ScratchDrawing drawing;
  const std::initializer_list<V> bar = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
  const struct {
    double last1, last2;  // the last vertex's rise in sub-items 1 and 2; the middle ones rise 0.1 and 0.2
    double step;
    std::vector<int32_t> marks;
  } cases[] = {
      {0.2, 0.4, 0.01, {0, 1, 0, 1}},  // segments 1 and 3 vary alike
      {0.2, 0.5, 0.01, {0, 1, 0, 2}},  // segment 3 differs from segment 1 in sub-item 2
      {0.2, 0.4, 0.0, {1, 2, 3, 4}},   // no rounding step: every segment varies on its own
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr d = freeBar(bar,
                                     {{},
                                      {{}, {}, {0, 0.1, 0}, {0, 0.1, 0}, {0, c.last1, 0}},
                                      {{}, {}, {0, 0.2, 0}, {0, 0.2, 0}, {0, c.last2, 0}}},
                                     c.step);
    OdArray<int32_t> marks;
    ASSERT_EQ(d->markFreeSegments(marks), 0);
    EXPECT_EQ(std::vector<int32_t>(marks.begin(), marks.end()), c.marks) << c.last2 << " " << c.step;
  }
  // Sub-items of one length: nothing varies.
  YlRcBarDefinitionPtr same = freeBar(bar, {{}, {{0.3, 0, 0}, {0.3, 0, 0}, {0.3, 0, 0}, {0.3, 0, 0}, {0.3, 0, 0}}});
  // Each vertex of the second sub-item moves by the same 0.3, which shifts the bar without
  // changing a segment.
  OdArray<int32_t> marks;
  ASSERT_EQ(same->markFreeSegments(marks), 0);
  EXPECT_EQ(std::vector<int32_t>(marks.begin(), marks.end()), std::vector<int32_t>(4, 0));
}

TEST(FreeSegments, MarksThatCannotBeSplitAnswerFiveWithEveryGroupZero) {
  ScratchDrawing drawing;
  // Flagged by the unstored flag only, and a record shorter than the vertex list: no sub-item copy.
  YlRcBarDefinitionPtr unstored = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{}, {{}, {}, {0, 1, 0}}});
  // Clearing the stored flag first leaves the mark flagged by the unstored one alone.
  unstored->barFreeLengthItem = false;
  unstored->setFreeLengthItem(true);
  YlRcBarDefinitionPtr shortRecord = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{}, {}});
  (*shortRecord->distVec)[1]->vectors.resize(1);
  for (YlRcBarDefinition* d : {unstored.get(), shortRecord.get()}) {
    OdArray<int32_t> marks;
    EXPECT_EQ(d->markFreeSegments(marks), 5);
    // Even on failure the list has one entry per segment, two for three vertices, so a caller may
    // index it without looking at the result.
    EXPECT_EQ(std::vector<int32_t>(marks.begin(), marks.end()), std::vector<int32_t>(2, 0));
  }
  OdArray<int32_t> marks;
  // A plain mark is no error: it answers 0, again with one entry for its single segment.
  EXPECT_EQ(makeBar({{0, 0, 0}, {1, 0, 0}})->markFreeSegments(marks), 0);
  EXPECT_EQ(marks.size(), 1u);
}

TEST(FreeLengthRebase, FirstSubItemBecomesTheBaseAtTheOrigin) {
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{}, {{}, {}, {0, 0.5, 0}}});
  // Filled with a value that cannot be the answer, so the zero expected below must have been
  // written by the call.
  OdGeVector3d offset(9, 9, 9);
  d->normalizeBarDistVec(offset);
  EXPECT_EQ(offset, OdGeVector3d());
  EXPECT_EQ(d->vertices->getAt(2)->point, OdGePoint3d(1, 1, 0));
  // The base is moved off the origin and sub-item 0 gets an offset of its own, so the next call
  // has both to undo. The last vertex becomes (6, 1) + (0, 0.25) - (5, 0) = (1, 1.25). Sub-item 1
  // drops from 0.5 to 0.25 and so still ends at height 1.5 relative to the bar's start. The
  // returned offset is the move that was applied.
  for (int i = 0; i < 3; ++i) d->vertices->getAt(i)->point += OdGeVector3d(5, 0, 0);
  (*d->distVec)[0]->vectors[2] = OdGeVector3d(0, 0.25, 0);
  d->normalizeBarDistVec(offset);
  EXPECT_EQ(offset, OdGeVector3d(-5, 0, 0));
  EXPECT_EQ(d->vertices->getAt(0)->point, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(d->vertices->getAt(2)->point, OdGePoint3d(1, 1.25, 0));
  EXPECT_EQ((*d->distVec)[0]->vectors[2], OdGeVector3d());
  EXPECT_EQ((*d->distVec)[1]->vectors[2], OdGeVector3d(0, 0.25, 0));
}

TEST(FreeLengthRebase, WholeMarkLengthIsTheMeanOfItsPlacedBars) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->setFreeLengthItem(true);
  EXPECT_EQ(d->getLength(true, true, false, 0), -1.0);  // no sub-items
  d->appendDistVec(new YlRcDistVector(d->vertices));
  // With no bars to average the answer is 0, distinct from the -1 for a mark without sub-items.
  EXPECT_EQ(d->getLength(true, true, false, 0), 0.0);  // no bars placed in rows
}

TEST(FreeLengthRebase, MeanLengthCountsTheBarsOfRowsInTheMarksCuts) {
  ScratchDrawing drawing;
  // Sub-item 0 is one unit long, sub-item 1 two units.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->barFreeLengthItem = true;
  d->appendDistVec(new YlRcDistVector(d->vertices));
  auto* longer = new YlRcDistVector(d->vertices);
  longer->vectors[1] = OdGeVector3d(1, 0, 0);
  d->appendDistVec(longer);
  // Rows refer to their mark by object id, so the definition must be in the drawing before a row
  // can name it.
  const OdDbObjectId definitionId = drawing.get()->addOdDbObject(d.get());
  OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
  const OdDbObjectId cutId = drawing.get()->addOdDbObject(cut.get());
  // A row counts through the cut: it is stored in the drawing, listed in the cut, and the cut is
  // in turn listed in the mark.
  auto addRow = [&](OdDbObjectId definition, OdArray<int> indices) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = definition;
    row->setIndDefArray(indices);
    const OdDbObjectId id = drawing.get()->addOdDbObject(row.get());
    EXPECT_EQ(cut->appendBarReference(id), 0);
  };
  // Bars of lengths 1, 2 and 2 count, a mean of 5 / 3. Going on past the -1 to the last 0 would
  // give 6 / 4, and counting the other mark's row as well 8 / 6.
  addRow(definitionId, OdArray<int>({0, 1, 1, -1, 0}));  // the list ends at the first index without a sub-item
  addRow(OdDbObjectId(), OdArray<int>({0, 0}));          // a row of another mark
  d->appendFormworkCut(cutId);
  // The cut is still open for write from being added; it goes down to read before getLength has to
  // reach its rows through the id.
  cut->downgradeOpen();
  EXPECT_NEAR(d->getLength(true, false, false, 0), (1.0 + 2.0 + 2.0) / 3.0, 1e-9);
}

TEST(FreeLengthMark, TurnsTheMarkOrACopyIntoAFreeLengthMark) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  OdDbObjectId copyId;
  // Without a name the mark itself is converted and no copy is made, so copyId stays null.
  EXPECT_EQ(d->makeFreeLengthItem(3, 1, nullptr, &copyId, false), 0);
  EXPECT_TRUE(d->barFreeLengthItem);
  EXPECT_TRUE(copyId.isNull());
  EXPECT_EQ(d->getSubItemDelim(d->subItemDelimiter), u'_');
  // A mark that is already free-length is refused with 365.
  EXPECT_EQ(d->makeFreeLengthItem(0, 0, nullptr, &copyId, false), 365);

  // With a name a copy is stored under it; without keep the copy is the plain shape.
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  // Here 118 does not mean that nothing happened: the copy exists under the new name and the mark
  // itself has been converted.
  ASSERT_EQ(plain->makeFreeLengthItem(0, 1, u"7", &copyId, false), 118);
  ASSERT_FALSE(copyId.isNull());
  YlRcBarDefinitionPtr copy = YlRcBarDefinition::cast(copyId.openObject(OdDb::kForRead));
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(OdString(copy->getNrItem()), OdString(u"7"));
  EXPECT_FALSE(copy->isFreeLengthItem());
  EXPECT_TRUE(plain->barFreeLengthItem);
}

TEST(FreeLengthMark, SubItemsRoundTripThroughAStrictlyReadDrawing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    // The inner block closes the definition and the item list before the drawing is saved.
    YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{}, {{}, {}, {0, 0.5, 0}}});
    d->setNrItemSimple(u"4");
    d->subItemDelimiter = 5;
    d->subItemNaming = 2;
    (*d->distVec)[1]->barCount = 6;
    d->vertices->getAt(2)->freeSegment = true;
    d->solveBar(true, false);
    YlRcBarItems items(db.get());
    OdDbObjectId id;
    ASSERT_EQ(items.mergeDef(d.get(), id), 0);
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(db.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  OdDbObjectId id;
  // The read drawing has ids of its own, so the mark is looked up again by its number.
  ASSERT_EQ(GetBarDefinitionIdInDatabase(u"4", id, back.get()), 0);
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
  ASSERT_FALSE(d.isNull());
  int32_t delimiter = 0, naming = 0;
  ASSERT_EQ(d->getNrFreeItems(delimiter, naming), 2);
  EXPECT_EQ(delimiter, 5);
  EXPECT_EQ(naming, 2);
  EXPECT_EQ(d->getNrSubIncl(1), 6);
  EXPECT_EQ((*d->getDistVec())[1]->vectors[2], OdGeVector3d(0, 0.5, 0));
  EXPECT_TRUE(d->vertices->getAt(2)->freeSegment);
  EXPECT_TRUE(d->isFreeSeg(1));
  // Naming 2 is upper case and index 1 the second letter, so the naming style has survived along
  // with the records.
  EXPECT_EQ(nameOf(*d, 1), u"B");
  // Let go before its drawing is saved again.
  d.release();
  OdDbDatabasePtr third = saveAndReadStrictly(back.get(), warnings);
  ASSERT_FALSE(third.isNull());
  // Reading and saving once more must reproduce the same bytes: whatever the first save wrote is
  // read back without loss or drift.
  EXPECT_EQ(odDbSaveDrawing(third.get()), odDbSaveDrawing(back.get()));
}

TEST(DescriptionValues, MarkSteelDiameterAndLength) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  // Solved first, as the length text is taken from the bar's geometry.
  d->solveBar(true, false);
  char16_t buffer[64] = u"untouched";
  char16_t* text = buffer;
  EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(1), text), 0);
  EXPECT_EQ(std::u16string(buffer), u"1");
  EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(7), text), 0);
  EXPECT_EQ(std::u16string(buffer), u"0.010000");
  EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(8), text), 0);
  EXPECT_EQ(std::u16string(buffer), u"1.000000");
  std::u16string before(buffer);
  // Codes without a value answer 5 and leave the buffer alone, so it still holds the length text
  // written last.
  for (int code : {2, 3, 4, 9, 0, -1, 12}) {
    EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(code), text), 5) << code;
    EXPECT_EQ(std::u16string(buffer), before);
  }
}

TEST(DescriptionValues, ALongTextStopsAtTheCallersBuffer) {
  // The caller's buffer holds Mobrel::kDescTextSize characters; what lies behind it stays untouched.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->solveBar(true, false);
  // Must stay longer than Mobrel::kDescTextSize, or nothing would be cut off.
  const std::u16string name(400, u'S');
  d->setBarMaterialNamePrivate(name.c_str(), nullptr, nullptr, nullptr);
  ASSERT_EQ(std::u16string(d->getBarMaterialName()), name);
  // Eight guard characters follow the part the call may write to; a write past the limit would
  // change one of them. The terminator takes the last permitted place, which leaves kDescTextSize
  // - 1 characters of text.
  std::vector<char16_t> buffer(Mobrel::kDescTextSize + 8, u'#');
  char16_t* text = buffer.data();
  EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(6), text), 0);
  EXPECT_EQ(std::u16string(buffer.data()), name.substr(0, Mobrel::kDescTextSize - 1));
  for (size_t i = Mobrel::kDescTextSize; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'#') << i;
  // Without a buffer nothing is written, and nothing is made for the caller.
  char16_t* none = nullptr;
  for (int code : {1, 6, 7, 8}) {
    // A null buffer is still answered with 0, so the result alone does not tell that text was
    // written.
    EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(code), none), 0) << code;
    EXPECT_EQ(none, nullptr) << code;
  }
}

TEST(ModelSpaceWalk, VisitsLiveEntitiesAndIsInvalidWithoutADrawing) {
  ScratchDrawing drawing;
  OdDbObjectId ids[2];
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().openObject(OdDb::kForWrite);
    for (OdDbObjectId& id : ids) id = space->appendOdDbEntity(OdDbLine::createObject());
  }
  // The temporary pointer closes the line at the end of the statement, before the walk begins.
  ids[0].openObject(OdDb::kForWrite)->erase();
  std::vector<OdDbObjectId> seen;
  {
    // The walker takes no drawing as an argument; it walks the model space of the working
    // database, which is why clearing that below makes it invalid.
    ModelSpaceIterator walker;
    EXPECT_TRUE(walker.valid);
    for (; !walker.done(); walker.step()) {
      OdDbObjectId id;
      ASSERT_EQ(walker.getObjectId(id, false), 0);
      seen.push_back(id);
    }
    OdDbObjectId id;
    // Past the end the id cannot be fetched and the answer is 16, the same as for a walker without
    // a drawing.
    EXPECT_EQ(walker.getObjectId(id, true), 16);
  }
  EXPECT_EQ(seen, std::vector<OdDbObjectId>{ids[1]});

  OdDbDatabase* previous = oddbHostAppServices()->workingDatabase();
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  {
    ModelSpaceIterator walker;
    OdDbObjectId id;
    EXPECT_FALSE(walker.valid);
    EXPECT_TRUE(walker.done());
    EXPECT_EQ(walker.getObjectId(id, false), 16);
  }
  // The working database is shared by the whole process, so it is put back for whatever runs next.
  oddbHostAppServices()->setWorkingDatabase(previous);
}

// Restarting the walk and opening the entity at the walker: one that cannot be opened gives a null entity,
// and the walker still moves on when asked; at the end and after release the pointer is left alone.
TEST(ModelSpaceWalk, RestartsAndOpensEntities) {
  ScratchDrawing drawing;
  OdDbObjectId ids[3];
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().openObject(OdDb::kForWrite);
    for (OdDbObjectId& id : ids) id = space->appendOdDbEntity(OdDbLine::createObject());
  }
  ModelSpaceIterator walker;
  OdDbEntityPtr entity;
  std::vector<OdDbObjectId> seen;
  while (!walker.done()) {
    // The last argument makes the walker step on after opening, so this loop needs no step() and
    // would not end without it.
    ASSERT_EQ(walker.getEntity(entity, 0, false, true), 0);
    seen.push_back(entity->objectId());
  }
  EXPECT_EQ(seen, (std::vector<OdDbObjectId>{ids[0], ids[1], ids[2]}));
  EXPECT_EQ(walker.getEntity(entity, 0, false, true), 16);
  EXPECT_EQ(entity->objectId(), ids[2]);  // untouched
  walker.start();
  ids[0].openObject(OdDb::kForWrite)->erase();  // erased under the walker: not opened without openErased
  // The result is 0 although nothing was opened, so callers must test the entity as well. The step
  // was still taken, which is why the next call finds the second line.
  ASSERT_EQ(walker.getEntity(entity, 0, false, true), 0);
  EXPECT_TRUE(entity.isNull());
  ASSERT_EQ(walker.getEntity(entity, 0, false, false), 0);
  EXPECT_EQ(entity->objectId(), ids[1]);
  ASSERT_EQ(walker.getEntity(entity, 0, false, false), 0);
  EXPECT_EQ(entity->objectId(), ids[1]);  // without the step the walker stays
  walker.release();
  // Starting again does not revive a released walker: it answers 16 as at the end.
  walker.start();
  EXPECT_EQ(walker.getEntity(entity, 0, false, true), 16);
  EXPECT_EQ(entity->objectId(), ids[1]);
}

}  // namespace
