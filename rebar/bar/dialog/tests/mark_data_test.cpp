// The bar dialog's per-mark data, its numbering with free runs, and the pairs of bars sharing a stirrup.
#include <string>
#include <vector>

#include "BarDialogExports.h"
#include "DefinitionFactory.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

OdDbObjectId storeBar(OdDbDatabase* db, int32_t mark, const char16_t* name = nullptr,
                      std::initializer_list<V> points = {{0, 0, 0}, {1, 0, 0}}) {
  YlRcBarDefinitionPtr d = makeBar(points);
  d->setNrItemSimple(win::format(u"%d", mark).c_str());
  if (name) d->setName(name);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(d.get(), id), 0);
  return id;
}

std::vector<std::u16string> listed;
void collect(const char16_t* text) { listed.emplace_back(text); }

}  // namespace

TEST(BarMarkData, PerMarkDataRoundTripsAndIsBounded) {
  ScratchDrawing drawing;
  storeBar(drawing.get(), 4);
  const double at[3] = {1.5, -2, 3};
  SetBarInsertPoint(4, at);
  SetBarCut(4, u"A-A");
  SetBarPlane(4, u"P1");
  double back[3] = {0, 0, 0};
  GetBarInsertPoint(4, back);
  EXPECT_EQ(std::vector<double>(back, back + 3), std::vector<double>(at, at + 3));
  char16_t cut[100] = u"old", plane[100] = u"old";
  char16_t* cutPtr = cut;
  char16_t* planePtr = plane;
  GetBarCut(4, &cutPtr);
  GetBarPlane(4, &planePtr);
  EXPECT_EQ(std::u16string(cut), u"A-A");
  EXPECT_EQ(std::u16string(plane), u"P1");
  double diameter = 0;
  EXPECT_TRUE(GetBarDiameter(4, &diameter));
  EXPECT_DOUBLE_EQ(diameter, 0.01);

  // A name longer than the caller's 100 characters: 99 and the terminator, the guard after it untouched.
  const std::u16string longName(150, u'x');
  SetBarCut(4, longName.c_str());
  SetBarPlane(4, longName.c_str());
  for (auto get : {&GetBarCut, &GetBarPlane}) {
    char16_t buffer[101];
    buffer[100] = u'#';
    char16_t* p = buffer;
    get(4, &p);
    EXPECT_EQ(std::u16string(buffer), longName.substr(0, 99));
    EXPECT_EQ(buffer[100], u'#');
  }

  // A mark without a definition: outputs untouched.
  double untouched[3] = {7, 7, 7};
  GetBarInsertPoint(5, untouched);
  EXPECT_EQ(untouched[0], 7);
  GetBarCut(5, &cutPtr);
  EXPECT_EQ(std::u16string(cut), u"A-A");
  diameter = -1;
  EXPECT_FALSE(GetBarDiameter(5, &diameter));
  EXPECT_EQ(diameter, -1);
}

TEST(BarMarkData, PerMarkDataSurvivesStrictReading) {
  ScratchDrawing drawing;
  storeBar(drawing.get(), 8);
  const double at[3] = {0.25, 0.5, 0.75};
  SetBarInsertPoint(8, at);
  SetBarCut(8, u"Cut B");
  SetBarPlane(8, u"Plane 2");
  std::vector<OdString> warnings;
  OdDbDatabasePtr reread = saveAndReadStrictly(drawing.get(), warnings);
  EXPECT_TRUE(warnings.empty());
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdInDatabase(u"8", id, reread.get()), 0);
  YlRcBarDefinitionPtr d = id.safeOpenObject();
  EXPECT_EQ(d->getBarInsertPoint(), OdGePoint3d(0.25, 0.5, 0.75));
  EXPECT_EQ(std::u16string(d->getBarViewCut()), u"Cut B");
  EXPECT_EQ(std::u16string(d->getBarViewPlane()), u"Plane 2");
}

TEST(BarMarkData, GeometryHelpers) {
  OdGePoint3d m;
  EXPECT_EQ(MidPoint(m, OdGePoint3d(0, 2, -4), OdGePoint3d(2, 4, 4)), OdGePoint3d(1, 3, 0));
  OdGeVector2d v;
  const double values[2] = {3, -1};
  EXPECT_EQ(ArrayToVector2d(v, values), OdGeVector2d(3, -1));
}

TEST(BarNumbering, FreeRuns) {
  struct Case {
    std::vector<int32_t> marks;
    int32_t nextMark;
    bool hasRun;
    int32_t start, end;
    bool more;
  } cases[] = {
      {{1, 2, 5, 6, 9, 10}, 11, true, 3, 4, true},
      {{3, 4}, 5, true, 1, 2, false},
      {{1, 2, 3}, 4, false, 0, 0, false},
      {{}, 1, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    for (int32_t mark : c.marks) storeBar(drawing.get(), mark);
    int32_t next = 0;
    EXPECT_TRUE(FirstFreeItem(&next));
    EXPECT_EQ(next, c.nextMark);
    int32_t start = 0, end = 0;
    bool more = !c.more;
    EXPECT_EQ(FirstSpace(&start, &end, &more), c.hasRun) << c.nextMark;
    if (!c.hasRun) continue;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(more, c.more);
  }

  ScratchDrawing drawing;
  for (int32_t mark : {1, 2, 5, 6, 9, 10}) storeBar(drawing.get(), mark);
  int32_t start = 0, end = 0;
  bool more = false;
  ASSERT_TRUE(FirstSpace(&start, &end, &more));
  ASSERT_TRUE(NextSpace(&start, &end, &more));
  EXPECT_EQ(std::vector<int32_t>({start, end, more}), std::vector<int32_t>({7, 8, 0}));
  ASSERT_TRUE(PrevSpace(&start, &end, &more));
  EXPECT_EQ(std::vector<int32_t>({start, end, more}), std::vector<int32_t>({3, 4, 0}));
  for (int32_t mark : {0, -3, 1}) EXPECT_FALSE(IsFreeNumber(mark)) << mark;
  EXPECT_TRUE(IsFreeNumber(3));
}

TEST(BarNumbering, ListsMarksWithTheirPairs) {
  ScratchDrawing drawing;
  EXPECT_TRUE(GetBarNumbers(&collect, false));  // no marks: no call
  EXPECT_TRUE(listed.empty());
  storeBar(drawing.get(), 3);
  storeBar(drawing.get(), 12, u"TT2;12,13");
  storeBar(drawing.get(), 13, u"TT2;12,13");
  storeBar(drawing.get(), 20, u"TT3");
  listed.clear();
  EXPECT_TRUE(GetBarNumbers(&collect, false));
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"3", u"12", u"12,13", u"13", u"20", u"20,20"}));

  int32_t partner = 0;
  EXPECT_FALSE(IsDoubleItem(13, &partner));  // a pair is told at its first bar
  EXPECT_FALSE(IsDoubleItem(14, &partner));
  EXPECT_TRUE(IsDoubleItem(12, &partner));
  EXPECT_EQ(partner, 13);
}

TEST(BarPairs, PairedBarMatrix) {
  ScratchDrawing drawing;
  storeBar(drawing.get(), 1, u"TT2;1,2", {{0, 0, 0}, {0, 0.2, 0}, {0.3, 0.2, 0}});
  storeBar(drawing.get(), 2, u"TT2;1,2", {{0, 0, 0}, {0, 0.2, 0}});
  storeBar(drawing.get(), 3, u"tt3", {{0, 0, 0}, {0.4, 0, 0}, {0.4, 0.2, 0}, {0, 0.2, 0}});
  storeBar(drawing.get(), 4, u"TT4", {{0, 0, 0}, {0.4, 0, 0}});  // too few vertices for its code
  storeBar(drawing.get(), 5);
  // Offsets come in display units (millimetres here).
  struct Case {
    int32_t first, second;
    bool ok;
    OdGeVector3d offset;
  } cases[] = {
      {1, 2, true, {0, 200, 0}}, {3, 3, true, {0, 100, 0}}, {4, 4, false, {}}, {1, 3, false, {}},
      {5, 5, false, {}},
  };
  for (const Case& c : cases) {
    OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9));
    EXPECT_EQ(GetPairedBarMatrix(c.first, c.second, &m), c.ok) << c.first << " " << c.second;
    EXPECT_TRUE(m.translation().isEqualTo(c.offset)) << c.first << " " << c.second;
  }
  // Unknown mark: the matrix is left as it was.
  OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9));
  EXPECT_FALSE(GetPairedBarMatrix(40, 40, &m));
  EXPECT_EQ(m.translation(), OdGeVector3d(9, 9, 9));
}

TEST(BarPairs, StoredTransformsKeepTheLastFive) {
  for (int32_t mark = 901; mark <= 906; ++mark)
    StoredMarkTransforms.push(OdGeMatrix3d::translation(OdGeVector3d(mark, 0, 0)), mark);
  OdGeMatrix3d m;
  EXPECT_FALSE(FindStoredMarkTransform(StoredMarkTransforms, 901, &m));
  for (int32_t mark = 902; mark <= 906; ++mark) {
    ASSERT_TRUE(FindStoredMarkTransform(StoredMarkTransforms, mark, &m));
    EXPECT_EQ(m.translation().x, mark);
  }
}
