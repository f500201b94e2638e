// The description dialog's selection record, the settings' masks by orientation and the dialog texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "DbBlockTableRecord.h"
#include "HostScript.h"
#include "YlShBarDescription.h"
#include "YlShRefLine.h"
#include "CBubbleCreator.h"
#include "CRowDescCreator.h"
#include "DescDialogData.h"
#include "DescDialogSupport.h"
#include "PvReoBaseExports.h"
#include "RxDynamicLinker.h"
#include "TZDataBarDraw.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "win/text.h"

namespace {

// Each buffer starts full of '#', so a call that writes nothing is told apart from one that writes
// an empty text. With a capacity below 1 no terminator can be expected, so exactly two characters
// are read back. Capacities passed here must stay within the 64 characters of the buffer.
std::u16string converted(const char16_t* source, int32_t capacity) {
  char16_t buffer[64];
  for (char16_t& c : buffer) c = u'#';
  ConvertMaskTextForDialog(buffer, source, capacity);
  return capacity < 1 ? std::u16string(buffer, 2) : std::u16string(buffer);
}

// The capacity counts the terminator. In "a.b" with 4, the doubled stop fills the three usable
// places and the b is dropped. In "ab.c" only one place is left after "ab", so a comma stands in
// for the stop that would need two.
TEST(DialogTexts, ConvertedForTheDialog) {
  const struct {
    const char16_t* source;
    int32_t capacity;
    std::u16string expected;
  } cases[] = {
      {u"%%c12", 20, u"\u007C\u00C612"},
      {u"1.5", 20, u"1..5"},
      {u"ab.c", 4, u"ab,"},  // the stop no longer fits twice, and nothing after it
      {u"a.b", 4, u"a.."},
      {u"a%%c", 3, u"a%"},  // a diameter code that no longer fits is copied as it stands
      {u"abc", 1, u""},
      {u"", 5, u""},
      {u"abc", 0, u"##"},  // nothing written, not even the terminator
  };
  for (const auto& c : cases) EXPECT_EQ(converted(c.source, c.capacity), c.expected) << win::utf16ToUtf8(c.source);
}

TEST(DialogTexts, PartsOfAGivenMask) {
  char16_t upper[400], lower[400];
  // The mask is split at its single backslash (doubled only by C++ escaping), and each part gets
  // the same conversion as above: 1.5 becomes 1..5, and %%c becomes its two-character code.
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 1, OdDbObjectId(), 400, u"&I 1.5\\%%c12"));
  // Without an object the codes stay as they are.
  EXPECT_EQ(std::u16string(upper), u"&I 1..5");
  EXPECT_EQ(std::u16string(lower), u"\u007C\u00C612");
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 1, OdDbObjectId(), 400, u"&N&D1"));
  // Without a backslash the whole mask is the upper text. The lower buffer still held the diameter
  // text of the previous call, so the empty result shows that it is cleared.
  EXPECT_EQ(std::u16string(upper), u"&N&D1");
  EXPECT_EQ(std::u16string(lower), u"");
  // A part far past the old fixed length comes through whole.
  const std::u16string longPart(250, u'x');
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 1, OdDbObjectId(), 400, (longPart + u"\\y").c_str()));
  EXPECT_EQ(std::u16string(upper), longPart);
  EXPECT_EQ(std::u16string(lower), u"y");
  // The capacity passed, not the real array size, is the limit: 5 leaves four characters and the
  // terminator.
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 1, OdDbObjectId(), 5, longPart.c_str()));
  EXPECT_EQ(std::u16string(upper), u"xxxx");
}

// The bar drawing settings with their masks replaced for a test, restored afterwards.
class SettingsMasks : public ::testing::Test {
protected:
  // The settings object is edited in place, so the copy must be taken before the first setter
  // runs. Only the parallel and row parallel masks hold a backslash; the others exercise the case
  // with no lower part.
  void SetUp() override {
    settings = getDataBarDraw();
    ASSERT_NE(settings, nullptr);
    saved.copyFrom(*settings);
    settings->setBarPerpenDescMask(u"perpen");
    settings->setBarParallelDescMask(u"&I\\&N");
    settings->setBarInSpaceDescMask(u"space");
    settings->setBarRowPerpenDescMask(u"row perpen");
    settings->setBarRowParallelDescMask(u"row 2.5\\x");
  }
  // GoogleTest still calls this after a fatal failure in SetUp, so the pointer may be null here.
  void TearDown() override {
    if (settings) settings->copyFrom(saved);
  }
  TZDataBarDraw* settings = nullptr;
  TZDataBarDraw saved;
};

// Types 1 and 4 take the perpendicular mask, 2 and 5 the parallel one, 3 the in-space one. The row
// flag switches 1, 4 and 5 to the row masks but leaves 3 on the same mask. The stop in "row 2.5"
// stays single: this function splits the mask but does not convert it for the dialog.
TEST_F(SettingsMasks, MaskByOrientationAndRow) {
  const struct {
    int32_t type;
    bool row;
    const char16_t* upper;
    const char16_t* lower;  // null: none
  } cases[] = {
      {1, false, u"perpen", nullptr},      {4, false, u"perpen", nullptr},  {2, false, u"&I", u"&N"},
      {5, false, u"&I", u"&N"},            {3, false, u"space", nullptr},   {3, true, u"space", nullptr},
      {1, true, u"row perpen", nullptr},   {4, true, u"row perpen", nullptr}, {5, true, u"row 2.5", u"x"},
  };
  for (const auto& c : cases) {
    char16_t* upper = nullptr;
    // A non-null start value proves that the function itself sets the pointer to null when there
    // is no lower part.
    char16_t* lower = reinterpret_cast<char16_t*>(1);
    // The two flags before the row flag ask for a split at the backslash and for newly allocated
    // texts.
    ASSERT_TRUE(GetDescriptionMaskTexts(c.type, &upper, &lower, true, true, c.row)) << c.type;
    EXPECT_EQ(std::u16string(upper), c.upper) << c.type << c.row;
    if (c.lower)
      EXPECT_EQ(std::u16string(lower ? lower : u"<null>"), c.lower) << c.type << c.row;
    else
      EXPECT_EQ(lower, nullptr) << c.type << c.row;
    // Texts allocated by the call belong to the caller and are released with free, which accepts
    // the null lower pointer too.
    std::free(upper);
    std::free(lower);
  }
  // Unsplit, copied into the caller's buffers; without a backslash the lower buffer is emptied.
  char16_t a[40] = u"old", b[40] = u"old";
  // The function takes addresses of pointers in both modes; without allocation these must already
  // point to the caller's buffers.
  char16_t* pa = a;
  char16_t* pb = b;
  // Unsplit, the mask arrives whole with its backslash in the first buffer, and the second one is
  // not touched.
  ASSERT_TRUE(GetDescriptionMaskTexts(2, &pa, &pb, false, false, false));
  EXPECT_EQ(std::u16string(a), u"&I\\&N");
  EXPECT_EQ(std::u16string(b), u"old");
  ASSERT_TRUE(GetDescriptionMaskTexts(1, &pa, &pb, true, false, false));
  EXPECT_EQ(std::u16string(b), u"");
  // No mask for other codes, nor when the mask is missing: nothing written.
  std::char_traits<char16_t>::copy(a, u"old", 4);
  // Failure looks different in the two modes: the caller's buffers keep their contents, while in
  // allocating mode both pointers become null, so freeing them afterwards does no harm.
  for (int32_t type : {0, 6, -1}) {
    EXPECT_FALSE(GetDescriptionMaskTexts(type, &pa, &pb, true, false, false));
    EXPECT_EQ(std::u16string(a), u"old");
    char16_t* upper = reinterpret_cast<char16_t*>(1);
    char16_t* lower = reinterpret_cast<char16_t*>(1);
    EXPECT_FALSE(GetDescriptionMaskTexts(type, &upper, &lower, true, true, false));
    EXPECT_EQ(upper, nullptr);
    EXPECT_EQ(lower, nullptr);
  }
  // A known type whose mask is null fails in the same way as an unknown type.
  settings->setBarInSpaceDescMask(nullptr);
  EXPECT_FALSE(GetDescriptionMaskTexts(3, &pa, &pb, true, false, false));
  // The dialog texts of a type come from the settings.
  char16_t upper[40], lower[40];
  // A null mask argument makes the function look up the mask by type; here type 5 gives the
  // parallel mask, cut into its two parts.
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 5, OdDbObjectId(), 40, nullptr));
  EXPECT_EQ(std::u16string(upper), u"&I");
  EXPECT_EQ(std::u16string(lower), u"&N");
  // The in-space mask is still null from the step above. Unlike GetDescriptionMaskTexts, this call
  // succeeds and empties both texts.
  ASSERT_TRUE(GetDescriptionDialogTexts(upper, lower, 3, OdDbObjectId(), 40, nullptr));
  EXPECT_EQ(std::u16string(upper), u"");
  EXPECT_EQ(std::u16string(lower), u"");
}

TEST_F(SettingsMasks, RowCreatorTakesTheRowMaskCut) {
  EXPECT_EQ(CRowDescCreator::running(), nullptr);
  {
    // The inner block bounds the creator's life: running() gives its address while it exists and
    // null before and after.
    CRowDescCreator creator;
    EXPECT_EQ(CRowDescCreator::running(), &creator);
    const struct {
      std::u16string mask;
      std::u16string upper, lower;
    } cases[] = {
        {u"row perpen", u"row perpen", u""},
        {u"&N\\&D1\\x", u"&N", u"&D1\\x"},
        // Each part holds 99 characters: a longer one is cut, never run past the buffer.
        {std::u16string(150, u'u') + u"\\" + std::u16string(120, u'l'), std::u16string(99, u'u'),
         std::u16string(99, u'l')},
    };
    // One creator serves all cases, so each load must replace what the previous one left. Only the
    // first backslash splits: "&N\&D1\x" keeps its second one inside the lower part.
    for (const auto& c : cases) {
      settings->setBarRowPerpenDescMask(c.mask.c_str());
      creator.loadRowMask();
      EXPECT_EQ(std::u16string(creator.upperMask), c.upper);
      EXPECT_EQ(std::u16string(creator.lowerMask), c.lower);
    }
    // The masks hold 99 characters each from the last case, so a null setting must actively empty
    // both.
    settings->setBarRowPerpenDescMask(nullptr);
    creator.loadRowMask();
    EXPECT_EQ(creator.upperMask[0], 0);
    EXPECT_EQ(creator.lowerMask[0], 0);
  }
  EXPECT_EQ(CRowDescCreator::running(), nullptr);
}

// Row cuts in a scratch drawing whose bars carry item numbers.
class Selection : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : {"PvReoDescription.orx", "PvReoCutView.orx", "PvReoBar.orx"}) {
      const OdString module(win::utf8ToUtf16(name).c_str());
      // A module that is already loaded is left alone, so the suite can follow others in the same
      // process.
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false)
                       .isNull());
    }
  }
  // A row cut of a bar marked `item`, its bars placed by the matrices (a null one unplaced).
  OdDbObjectId cut(const char16_t* item, std::initializer_list<const OdGeMatrix3d*> bars = {}) {
    YlRcBarRowCutPtr c = YlRcBarRowCut::createObject();
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    // The two arrays run in parallel. An unplaced bar still takes an identity matrix and a false
    // flag, so later bars keep their index: with {m, m, null, m} the last one is bar 3.
    for (const OdGeMatrix3d* m : bars) {
      placements.append(m ? *m : OdGeMatrix3d());
      inCut.append(m != nullptr);
    }
    // With no bars given the cut keeps the state it was created with.
    if (bars.size()) c->setTransMatrixArray(placements, inCut);
    return append(c.get(), item);
  }
  // A single bar cut of a bar marked `item`.
  OdDbObjectId single(const char16_t* item) { return append(YlRcBarCut::createObject().get(), item); }
  OdDbObjectId append(YlRcBarCut* c, const char16_t* item) {
    // The growing last argument, 0.011 for the first bar and 0.012 for the second, makes each bar
    // differ, so the item mark set below is meant for this bar's definition alone.
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01 + 0.001 * ++made);
    OdDbObjectId def;
    EXPECT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), def), 0);
    // The definition is open for writing only during this statement; the temporary pointer closes
    // it before the reference is built.
    YlRcBarDefinition::cast(def.openObject(OdDb::kForWrite))->setNrItemSimple(item);
    // Attaching hands the new object's initial reference count to the smart pointer, which then
    // releases it.
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), def, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The bar reference must enter model space first, because the cut stores the id that this step
    // yields.
    c->setRefId(space->appendOdDbEntity(OdDbEntity::cast(r).get()));
    return space->appendOdDbEntity(c);
  }
  static std::vector<int32_t> list(const OdArray<int32_t>& a) { return std::vector<int32_t>(a.begin(), a.end()); }
  ScratchDrawing drawing;
  int made = 0;
};

TEST_F(Selection, RemovingAndRestoringKeepTheCounts) {
  // Categories are numbered from 1 but their arrays from 0, so category 2 is index 1. Item numbers
  // and their counts are parallel arrays, as are the removed ids and the categories they came
  // from.
  DescriptionSelection s;
  const OdDbObjectId a = cut(u"7"), b = cut(u"7"), c = cut(u"7"), d = cut(u"9"), e = cut(u"9");
  for (const OdDbObjectId& id : {a, b, c, d}) s.addToCategory(2, id, id == d ? 9 : 7);
  s.addToCategory(4, e, 9);
  s.addToCategory(7, e, 9);  // no such category
  EXPECT_EQ(list(s.categoryItemNumbers[1]), (std::vector<int32_t>{7, 9}));
  EXPECT_EQ(list(s.categoryItemCounts[1]), (std::vector<int32_t>{3, 1}));
  // The six flags stand for categories 1 to 6: four cuts in category 2 and one in category 4. The
  // attempt with category 7 added nothing.
  EXPECT_EQ(s.countObjects(true, true, true, true, true, true), 5);
  EXPECT_EQ(s.countObjects(false, true, false, false, false, false), 4);
  // Categories 2 and 4 share number 9: counted once.
  EXPECT_EQ(s.countItemNumbers(false, true, false, true, false, false), 2);
  EXPECT_EQ(s.countItemNumbers(false, false, false, true, false, false), 1);
  EXPECT_EQ(s.countItemNumbers(true, false, true, false, true, true), 0);

  // One of three cuts of item 7, then the only cut of item 9.
  ASSERT_TRUE(s.remove(b));
  EXPECT_EQ(list(s.categoryItemCounts[1]), (std::vector<int32_t>{2, 1}));
  ASSERT_TRUE(s.remove(d));
  // When a count falls to zero, the number and its count both go, which keeps the two arrays
  // aligned.
  EXPECT_EQ(list(s.categoryItemNumbers[1]), (std::vector<int32_t>{7}));
  EXPECT_EQ(list(s.categoryItemCounts[1]), (std::vector<int32_t>{2}));
  EXPECT_EQ(s.removedIds.size(), 2u);
  EXPECT_EQ(list(s.removedCategories), (std::vector<int32_t>{2, 2}));
  EXPECT_FALSE(s.remove(b));  // held by no category any more
  EXPECT_FALSE(s.remove(OdDbObjectId()));

  // Restored at the end of its category's lists.
  ASSERT_TRUE(s.restore(b));
  EXPECT_EQ(s.categoryIds[1].size(), 3u);
  EXPECT_EQ(s.categoryIds[1].last(), b);
  EXPECT_EQ(list(s.categoryItemCounts[1]), (std::vector<int32_t>{3}));
  EXPECT_FALSE(s.restore(b));  // no longer removed
  EXPECT_EQ(list(s.removedCategories), (std::vector<int32_t>{2}));

  // A remembered category outside 1 to 6 changes nothing.
  s.removedCategories[0] = 9;
  EXPECT_FALSE(s.restore(d));
  EXPECT_EQ(s.removedIds.size(), 1u);
  EXPECT_EQ(s.countObjects(true, true, true, true, true, true), 4);
  s.removedCategories[0] = 2;
  ASSERT_TRUE(s.restore(d));
  EXPECT_EQ(list(s.categoryItemNumbers[1]), (std::vector<int32_t>{7, 9}));

  OdDbObjectIdArray ids;
  ids.append(e);
  // Ids are appended after what the array already holds, category by category, without looking for
  // repeats: e, then four from category 2, then e again from category 4, six in all.
  AppendSelectedIdArrays(s, ids, true, true, false, true, false, false);
  ASSERT_EQ(ids.size(), 6u);
  EXPECT_EQ(ids[0], e);
  EXPECT_EQ(ids[1], a);
  EXPECT_EQ(ids[5], e);
}

TEST_F(Selection, OrientationOfRowCuts) {
  const OdGeMatrix3d flat, shifted = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0));
  // Rotation about X tips a bar's plane, by 90 degrees here and by 45 in `tilted`, while a
  // translation only moves it. The codes match the types of the mask test: 5 parallel, 4
  // perpendicular, 3 for mixed, slanted or no placed bars.
  const OdGeMatrix3d lying = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kXAxis);
  // The right-hand factor acts first, so the bar is turned and then moved by 2 along X.
  const OdGeMatrix3d lyingAway = OdGeMatrix3d::translation(OdGeVector3d(2, 0, 0)) * lying;
  const OdGeMatrix3d tilted = OdGeMatrix3d::rotation(OdaPI2 / 2, OdGeVector3d::kXAxis);
  const struct {
    std::initializer_list<const OdGeMatrix3d*> bars;
    int32_t code;
  } cases[] = {
      {{&flat, &shifted}, 5},
      {{nullptr, &lying, &lyingAway}, 4},  // every placed bar perpendicular; the unplaced one is skipped
      {{&flat, &lying}, 3},                // a later bar pointing another way
      {{&tilted, &flat}, 3},
      {{}, 3},
  };
  for (const auto& c : cases) {
    const OdDbObjectId id = cut(u"1", c.bars);
    // Reset for each case, so a code left from the previous one cannot pass.
    int32_t code = 0;
    EXPECT_TRUE(GetRowCutOrientation(code, YlRcBarCut::cast(id.openObject()).get()));
    EXPECT_EQ(code, c.code) << c.bars.size();
  }
}

TEST_F(Selection, ItemNumberOfACut) {
  const OdGeMatrix3d flat;
  // A mark reading 0 is reported by status 8, yet the number is still written, replacing the -1 it
  // started with. Callers have to look at the status to tell it from a usable number.
  for (const auto& [mark, number, status] : {std::tuple{u"27", 27, 0}, std::tuple{u"0", 0, 8}}) {
    OdDbObjectPtr c = cut(mark, {&flat}).openObject();
    int32_t read = -1;
    EXPECT_EQ(GetItemNumber(c.get(), read), status);
    EXPECT_EQ(read, number);
  }
}

TEST_F(Selection, RequireCutsInTheDrawing) {
  // The user is told, with the error icon, only when there are none.
  auto shown = [](bool barCuts, bool rowCuts, int32_t expected) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RequireCutsInDrawing(barCuts, rowCuts), expected);
    return testing::internal::GetCapturedStderr();
  };
  // The message is the text database's.
  ASSERT_TRUE(LoadTextDatabase());
  EXPECT_NE(shown(true, true, 0).find("type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"The drawing holds no bar cuts "
                                      "to describe.\""),
            std::string::npos);
  cut(u"1");
  EXPECT_EQ(shown(false, true, 1), "");
  // A row cut is not a bar cut.
  EXPECT_EQ(RequireCutsInDrawing(true, false), 0);
  EXPECT_EQ(RequireCutsInDrawing(false, true), 1);
  EXPECT_EQ(ModelSpaceHasCuts(true, true), 1);
  single(u"2");
  EXPECT_EQ(RequireCutsInDrawing(true, false), 1);
  int32_t code = 0;
  // A single cut whose bar lies in the drawing's plane.
  OdDbObjectPtr c = single(u"3").openObject();
  EXPECT_TRUE(GetRowCutOrientation(code, YlRcBarCut::cast(c).get()));
  // A single cut in the plane gives 2 where a row cut gives 5; both types lead to the parallel
  // mask when the row flag is off.
  EXPECT_EQ(code, 2);
}

TEST_F(Selection, BuilderTakesEachBarOnce) {
  const OdGeMatrix3d at0, at1 = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)),
                          at2 = OdGeMatrix3d::translation(OdGeVector3d(2, 0, 0));
  const OdDbObjectId row = cut(u"4", {&at0, &at1, nullptr, &at2}), other = single(u"5");
  // The creator holds parallel arrays of object ids, bar indexes and attach points. A bar is known
  // by its id and index together, and a repeat keeps the point of the first pick.
  CBubbleCreator b;
  OdGePoint3d p;
  int32_t bar = 0;
  EXPECT_FALSE(b.firstAttach(p, bar));
  EXPECT_FALSE(b.collectAttachPoints(OdDbObjectIdArray(), OdArray<int32_t>()));
  b.add(row, OdGePoint3d(0.5, 0, 0), 0);
  b.add(row, OdGePoint3d(9, 9, 0), 0);  // the same bar picked twice
  ASSERT_EQ(b.objectIds.size(), 1u);
  ASSERT_TRUE(b.firstAttach(p, bar));
  EXPECT_EQ(p, OdGePoint3d(0.5, 0, 0));
  EXPECT_EQ(bar, 0);

  // Bar 0 is held, bar 2 is unplaced and bar 9 does not exist: only bar 3 and the other cut join.
  OdDbObjectIdArray ids;
  OdArray<int32_t> bars;
  for (const auto& [id, index] : {std::pair{row, 0}, std::pair{row, 2}, std::pair{row, 9}, std::pair{row, 3},
                                  std::pair{other, 0}, std::pair{OdDbObjectId(), 1}}) {
    ids.append(id);
    bars.append(index);
  }
  ASSERT_TRUE(b.collectAttachPoints(ids, bars));
  ASSERT_EQ(b.objectIds.size(), 3u);
  EXPECT_EQ(b.barIndexes[1], 3);
  // Bar 3 is placed by at2, so the point 0.5 along bar 0 reappears 2 further along X.
  EXPECT_NEAR(b.attachPoints[1].x - b.attachPoints[0].x, 2.0, 1e-9);
  EXPECT_EQ(b.objectIds[2], other);
  // A single cut has no row to index, so the 0 passed in is stored as -1.
  EXPECT_EQ(b.barIndexes[2], -1);
  EXPECT_NEAR(b.attachPoints[2].y, 0.0, 1e-9) << "snapped to the single cut's outline";
  // `other` is already held with index -1, so of the two pairs only one raises the count from 3 to
  // 4.
  EXPECT_TRUE(b.addAll(other, {OdGePoint3d(), OdGePoint3d(1, 0, 0)}, {-1, 5}));
  EXPECT_EQ(b.objectIds.size(), 4u);
}

TEST_F(Selection, BuilderPlacesTheDescriptionOnce) {
  const OdGeMatrix3d at0, at2 = OdGeMatrix3d::translation(OdGeVector3d(2, 0, 0));
  // Bars 0 and 1 stand on the same spot: the second is a repeat.
  const OdDbObjectId row = cut(u"6", {&at0, &at0, &at2}), zero = cut(u"0", {&at0});
  // Zeroing gives every field not set here a defined value.
  DescDialogData params{};
  params.withoutRefLine = 1;
  const struct {
    const char16_t* mask;
    const char16_t* upper;
    const char16_t* lower;
  } masks[] = {{u"&N\\&D1", u"&N", u"&D1"}, {u"&N&D1", u"&N&D1", u""}};
  for (const auto& m : masks) {
    // The terminator must be copied too: the second mask is one character shorter, and without it
    // the last 1 of the first mask would remain, giving "&N&D11".
    std::char_traits<char16_t>::copy(params.mask, m.mask, std::char_traits<char16_t>::length(m.mask) + 1);
    // A fresh creator for each mask, because one that has placed its description refuses to place
    // another, as the end of the loop checks.
    CBubbleCreator b;
    b.add(row, OdGePoint3d(0.5, 0, 0), 0);
    b.add(row, OdGePoint3d(0.5, 0, 0), 1);
    b.add(row, OdGePoint3d(2.5, 0, 0), 2);
    // The drag reads its points from this script, so it must be queued before createDescription,
    // and leftovers of an earlier pass are cleared first.
    ovhost::scriptClear();
    ovhost::scriptAppend(u"drag 3,3\n4,4\n\n");
    OdDbObjectId id;
    ASSERT_TRUE(b.createDescription(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), params, &id,
                                    false));
    OdDbObjectId got;
    ASSERT_TRUE(b.getDescriptionId(got));
    EXPECT_EQ(got, id);
    EXPECT_EQ(list(b.barIndexes), (std::vector<int32_t>{0, 2}));
    OdDbObjectPtr placed = id.openObject();
    const YlShBarDescription* d = YlShBarDescription::cast(placed).get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->getSuppressFlag());
    OdString upper, lower;
    d->getMasks(upper, lower);
    EXPECT_EQ(upper, OdString(m.upper));
    EXPECT_EQ(lower, OdString(m.lower));
    EXPECT_EQ(d->refLineNode(0)->length(), 2);
    OdDbObjectPtr c = row.openObject();
    const OdArray<OdDbObjectId>* listed = YlRcBarCut::cast(c)->getDescIdArr();
    ASSERT_NE(listed, nullptr);
    // Searched rather than compared whole: in the second pass the same row cut has already been
    // given a description by the first.
    EXPECT_NE(std::find(listed->begin(), listed->end(), id), listed->end());
    EXPECT_FALSE(b.createDescription(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), params, &id,
                                     false));
  }
  // Escape in the drag, and an item mark reading 0: nothing placed.
  CBubbleCreator cancelled;
  cancelled.add(row, OdGePoint3d(), 0);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"^C\n");
  EXPECT_FALSE(cancelled.createDescription(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), params,
                                           nullptr, false));
  EXPECT_TRUE(cancelled.descriptionId.isNull());
  // Starting from a valid id shows that a failed getDescriptionId leaves its argument alone.
  OdDbObjectId untouched = row;
  EXPECT_FALSE(cancelled.getDescriptionId(untouched));
  EXPECT_EQ(untouched, row);
  EXPECT_FALSE(cancelled.done);
  CBubbleCreator unmarked;
  // This cut is marked "0", the mark for which GetItemNumber returns a non-zero status.
  unmarked.add(zero, OdGePoint3d(), 0);
  EXPECT_FALSE(unmarked.createDescription(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), params,
                                          nullptr, false));
}

}  // namespace
