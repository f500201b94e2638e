// The cut line mark's record: every field read and written back as it was, versions 0 to 2 alike, a newer
// one left to a proxy, a damaged one refused without touching the mark; its line from left to right, its
// texts cut to their buffers, the edit record it takes, erasing it with and without its views, copying it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CCutViewData.h"
#include "CutViewCreation.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DwgImageEdit.h"
#include "GiRecorder.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "cut_scene.h"
#include "mark_fixture.h"
#include "row_env.h"
#include "sds.h"

namespace {

// A whole mark record, each field a value of its own, with the given version, cut view and label.
std::vector<OdUInt8> markRecord(OdInt32 version, const OdDbObjectId& cut, const OdString& text) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  YlRcCutViewMark::createObject()->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrSoftPointerId(OdDbObjectId());  // owner
  f->wrSoftPointerId(cut);
  f->wrBool(true);
  for (double x : {1.0, 2.0, 3.0, 4.0}) f->wrPoint3d(OdGePoint3d(x, -x, 0));
  f->wrDouble(0.5);
  f->wrDouble(7.0);
  f->wrString(OdString(u"DASHED"));
  f->wrVector3d(OdGeVector3d(1, 0, 0));
  f->wrHardPointerId(OdDbObjectId());
  f->wrBool(true);
  f->wrInt16(5);
  f->wrDouble(2.5);
  f->wrBool(true);
  f->wrString(text);
  f->wrString(OdString(u"Standard"));
  f->wrVector3d(OdGeVector3d(0, 1, 0));
  f->wrDouble(3.5);
  f->wrDouble(0.8);
  f->wrInt16(2);
  f->wrBool(true);
  f->wrVector3d(OdGeVector3d(0, -40, 0));
  f->wrDouble(1.5);
  return f->data();
}

OdResult readMark(YlRcCutViewMark* mark, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->setData(bytes);
  return mark->dwgInFields(filer.get());
}

std::vector<OdUInt8> written(const YlRcCutViewMark* mark) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  mark->dwgOutFields(filer.get());
  return filer->data();
}

class CutViewMark : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  ScratchDrawing drawing;
};

}  // namespace

TEST_F(CutViewMark, EveryVersionUpToTwoReadsAlikeAndFilesAsTwo) {
  YlRcCutViewMarkPtr probe = YlRcCutViewMark::createObject();
  const OdDbObjectId cut = drawing.get()->addOdDbObject(probe.get());
  const std::vector<OdUInt8> current = markRecord(2, cut, OdString(u"A-A"));
  for (OdInt32 version : {0, 1, 2}) {
    SCOPED_TRACE(version);
    YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
    ASSERT_EQ(readMark(mark.get(), markRecord(version, cut, OdString(u"A-A"))), eOk);
    EXPECT_EQ(mark->getMarkCutId(), cut);
    EXPECT_EQ(written(mark.get()), current);
  }
}

TEST_F(CutViewMark, ANewerOrDamagedRecordLeavesTheMarkAsItWas) {
  YlRcCutViewMarkPtr probe = YlRcCutViewMark::createObject();
  const OdDbObjectId cut = drawing.get()->addOdDbObject(probe.get());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  ASSERT_EQ(readMark(mark.get(), markRecord(2, cut, OdString(u"A-A"))), eOk);
  const std::vector<OdUInt8> before = written(mark.get());
  std::vector<OdUInt8> cutShort = markRecord(2, OdDbObjectId(), OdString(u"B-B"));
  cutShort.resize(cutShort.size() - 6);
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;
    OdResult expected;
  };
  for (const Case& c : {Case{"version 3", markRecord(3, OdDbObjectId(), OdString(u"B-B")), eMakeMeProxy},
                        Case{"version -1, above 2 unsigned", markRecord(-1, OdDbObjectId(), OdString(u"B-B")), eMakeMeProxy},
                        Case{"ends early", cutShort, eDwgObjectImproperlyRead}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readMark(mark.get(), c.bytes), c.expected);
    EXPECT_EQ(mark->getMarkCutId(), cut);
    EXPECT_EQ(written(mark.get()), before);
  }
}

TEST_F(CutViewMark, ALabelLongerThanItsBufferIsCutAtItsEnd) {
  const OdString longText(std::u16string(1500, u'x').c_str());
  const OdString kept(std::u16string(YlRcCutViewMark::kTextCapacity - 1, u'x').c_str());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  ASSERT_EQ(readMark(mark.get(), markRecord(2, OdDbObjectId(), longText)), eOk);
  EXPECT_EQ(written(mark.get()), markRecord(2, OdDbObjectId(), kept));
}

namespace {

// The labels' positions as drawn.
std::vector<OdGePoint3d> labelPositions(const YlRcCutViewMark* mark, OdDbDatabase* db) {
  std::vector<OdGePoint3d> at;
  for (const OdGiRecord& r : drawn(mark, db))
    if (r.kind == OdGiRecord::kText) at.push_back(r.points[0]);
  return at;
}

std::vector<OdGiRecord> labels(const YlRcCutViewMark* mark, OdDbDatabase* db) {
  std::vector<OdGiRecord> found;
  for (const OdGiRecord& r : drawn(mark, db))
    if (r.kind == OdGiRecord::kText) found.push_back(r);
  return found;
}

std::u16string repeated(char16_t c, size_t n) { return std::u16string(n, c); }

}  // namespace

// The line runs from left to right in the plane of the drawing: a second point strictly between 90 and 270
// degrees from the first swaps the two; at 90 and 270 degrees they stay. Both z become 0.
TEST_F(CutViewMark, TheLongConstructorRunsTheLineFromLeftToRight) {
  const struct {
    double degrees;
    bool swapped;
  } cases[] = {{0, false}, {45, false}, {90, false}, {90.5, true}, {180, true}, {269.5, true}, {270, false}, {300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const double a = c.degrees * M_PI / 180.0;
    // Exactly vertical where the angle says so.
    const double dx = c.degrees == 90 || c.degrees == 270 ? 0.0 : 100.0 * std::cos(a);
    MarkShape shape;
    shape.from = OdGePoint3d(10, 20, 5);
    shape.to = OdGePoint3d(10 + dx, 20 + 100.0 * std::sin(a), -3);
    YlRcCutViewMarkPtr mark = newMark(shape);
    OdGePoint3d first, second;
    mark->getLinePoints(first, second);
    const OdGePoint3d start(10, 20, 0), end(shape.to.x, shape.to.y, 0);
    EXPECT_EQ(first, c.swapped ? end : start);
    EXPECT_EQ(second, c.swapped ? start : end);
  }
  // What the constructor takes as given, and what it starts with.
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  shape.symbol = TZMark::kTriangleShaft;
  shape.angle = TZMark::kTextVertical;
  YlRcCutViewMarkPtr mark(new YlRcCutViewMark(shape.from, shape.to, 12.0, 0.7, false, shape.depth, u"DASHED",
                                              shape.symbol, 5.0, u"B", u"ISO", 3.5, 0.8, shape.angle, u"CUT",
                                              OdDbObjectId()),
                          kOdRxObjAttach);
  bool symbol = true, text = true;
  EXPECT_FALSE(mark->getVisibility(&symbol, &text));
  EXPECT_FALSE(symbol);
  EXPECT_FALSE(text);
  EXPECT_DOUBLE_EQ(mark->getLineLength(), 12.0);
  EXPECT_DOUBLE_EQ(mark->getLineThickness(), 0.7);
  EXPECT_FALSE(mark->isLineCont());
  EXPECT_EQ(OdString(mark->getLineType()), OdString(u"DASHED"));
  EXPECT_EQ(mark->getMarkSymbol(), TZMark::kTriangleShaft);
  EXPECT_DOUBLE_EQ(mark->getSymbolLength(), 5.0);
  EXPECT_EQ(OdString(mark->getTextStyle()), OdString(u"ISO"));
  EXPECT_DOUBLE_EQ(mark->getTextHeight(), 3.5);
  EXPECT_DOUBLE_EQ(mark->getTextWidth(), 0.8);
  EXPECT_EQ(mark->getTextAngle(), TZMark::kTextVertical);
  EXPECT_FALSE(mark->getMarkNoTransformBy());
  EXPECT_TRUE(mark->getMarkOwnerId().isNull());
  EXPECT_TRUE(mark->getMarkCutId().isNull());
  // The layer standard is not there: the mark keeps the layer it had.
  EXPECT_TRUE(mark->layerId().isNull());
  EXPECT_NE(mark->setMarkLayer(u"CUT", true), eOk);
}

// getVisibility writes through the pointers it is given only; setText keeps the labels where they are;
// the edit record's mark fields are taken and the labels placed afresh.
TEST_F(CutViewMark, VisibilityTextAndTheEditRecord) {
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  YlRcCutViewMarkPtr mark = newMark(shape);
  mark->setVisibility(true, false, true);
  EXPECT_TRUE(mark->getVisibility(nullptr, nullptr));
  bool text = false;
  EXPECT_TRUE(mark->getVisibility(nullptr, &text));
  EXPECT_TRUE(text);
  mark->setVisibility(true, true, true);

  const std::vector<OdGePoint3d> placed = labelPositions(mark.get(), drawing.get());
  mark->setText(u"ABCDEF");
  std::vector<OdGiRecord> after = labels(mark.get(), drawing.get());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].text, OdString(u"ABCDEF"));
  EXPECT_EQ(after[0].points[0], placed[0]);
  EXPECT_EQ(after[1].points[0], placed[1]);

  CCutViewData data;
  data.markVisible = true;
  data.markVisible2 = false;
  data.markVisible3 = true;
  data.markLineContinuous = false;
  data.markLineThickness = 0.35;
  data.markLineLength = 15.0;
  data.markSymbol = TZMark::kHalfArrow;
  data.markSymbolLength = 8.0;
  data.markTextAngle = TZMark::kTextVertical;
  data.markTextHeight = 5.0;
  data.markTextWidth = 0.9;
  // Texts that fill their buffers to the end are taken as far as the buffer goes.
  for (char16_t& c : data.markLineType) c = u'L';
  for (char16_t& c : data.markTextStyle) c = u'S';
  mark->setCutViewEditData(&data);
  bool symbol = true;
  EXPECT_TRUE(mark->getVisibility(&symbol, &text));
  EXPECT_FALSE(symbol);
  EXPECT_TRUE(text);
  EXPECT_FALSE(mark->isLineCont());
  EXPECT_DOUBLE_EQ(mark->getLineThickness(), 0.35);
  EXPECT_DOUBLE_EQ(mark->getLineLength(), 15.0);
  EXPECT_EQ(mark->getMarkSymbol(), TZMark::kHalfArrow);
  EXPECT_DOUBLE_EQ(mark->getSymbolLength(), 8.0);
  EXPECT_EQ(mark->getTextAngle(), TZMark::kTextVertical);
  EXPECT_DOUBLE_EQ(mark->getTextHeight(), 5.0);
  EXPECT_DOUBLE_EQ(mark->getTextWidth(), 0.9);
  EXPECT_EQ(std::u16string(mark->getLineType()), repeated(u'L', CCutViewData::kTextLength));
  EXPECT_EQ(std::u16string(mark->getTextStyle()), repeated(u'S', CCutViewData::kTextLength));
  // Placed as a new mark of those values is; the text stays.
  MarkShape same = shape;
  same.symbol = TZMark::kHalfArrow;
  same.symbolLength = 8.0;
  same.angle = TZMark::kTextVertical;
  same.textHeight = 5.0;
  same.text = u"ABCDEF";
  after = labels(mark.get(), drawing.get());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].text, OdString(u"ABCDEF"));
  EXPECT_NE(after[0].points[0], placed[0]);
  // The style record the record names is missing: the new mark measures with the same default font.
  YlRcCutViewMarkPtr fresh = newMark(same);
  const std::vector<OdGePoint3d> expected = labelPositions(fresh.get(), drawing.get());
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_TRUE(after[0].points[0].isEqualTo(expected[0]));
  EXPECT_TRUE(after[1].points[0].isEqualTo(expected[1]));

  // A label longer than the buffer is cut at its end.
  const std::u16string longText = repeated(u'x', 1500);
  mark->setText(longText.c_str());
  after = labels(mark.get(), drawing.get());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0].text.getLength(), YlRcCutViewMark::kTextCapacity - 1);
}

// The edit record's defaults, as the dialogs and the formwork plug-in expect them.
TEST(CutViewData, Defaults) {
  const CCutViewData d;
  EXPECT_EQ(d.mainWindow, nullptr);
  const struct {
    const char* field;
    double value, expected;
  } numbers[] = {
      {"insertPoints", double(d.insertPoints), 0}, {"dragStart", d.dragStart, 0}, {"scale", d.scale, 1.0},
      {"barDrawNotPerPar", double(d.barDrawNotPerPar), 0}, {"barDrawSwitch", double(d.barDrawSwitch), 0},
      {"descFormat", double(d.descFormat), 0}, {"markLineThickness", d.markLineThickness, 0},
      {"markLineLength", d.markLineLength, 0}, {"markSymbol", double(d.markSymbol), 0},
      {"markSymbolLength", d.markSymbolLength, 0}, {"markTextAngle", double(d.markTextAngle), 0},
      {"textHeight", d.textHeight, 0.25}, {"markTextHeight", d.markTextHeight, 0.25},
      {"textWidthFactor", d.textWidthFactor, 1.0}, {"markTextWidth", d.markTextWidth, 1.0},
      {"barDrawDiameter", double(d.barDrawDiameter), 0}, {"barDrawChoice1", double(d.barDrawChoice1), 0},
      {"barDrawChoice2", double(d.barDrawChoice2), 0}, {"barDrawType", double(d.barDrawType), 0},
  };
  for (const auto& n : numbers) EXPECT_EQ(n.value, n.expected) << n.field;
  const struct {
    const char* field;
    bool value;
  } flags[] = {{"showScale", d.showScale}, {"showName", d.showName}, {"markVisible", d.markVisible},
               {"markLineContinuous", d.markLineContinuous}, {"markVisible2", d.markVisible2},
               {"markVisible3", d.markVisible3}, {"showElement", d.showElement}};
  for (const auto& f : flags) EXPECT_FALSE(f.value) << f.field;
  for (bool same : d.sameValue) EXPECT_TRUE(same);
  const struct {
    const char* field;
    const char16_t* value;
    const char16_t* expected;
  } texts[] = {{"scaleText", d.scaleText, u""}, {"cutName", d.cutName, u""}, {"description", d.description, u""},
               {"descriptionLayer", d.descriptionLayer, u""}, {"markLineType", d.markLineType, u""},
               {"markLayer", d.markLayer, u""}, {"textStyle", d.textStyle, u"STANDARD"},
               {"markTextStyle", d.markTextStyle, u"STANDARD"}, {"descriptionName", d.descriptionName, u""},
               {"elementName", d.elementName, u""}, {"elementCount", d.elementCount, u""}};
  for (const auto& t : texts) EXPECT_EQ(std::u16string(t.value), std::u16string(t.expected)) << t.field;
  EXPECT_EQ(d.cutPlane.normal(), OdGeVector3d::kZAxis);
  EXPECT_EQ(d.depthVector, OdGeVector3d());
  EXPECT_EQ(d.cutStart, OdGePoint3d());
  EXPECT_TRUE(d.formworkId.isNull() && d.formworkCutId.isNull() && d.sourceCutViewId.isNull());
  // A copy is field by field.
  CCutViewData copy = d;
  copy.scale = 2.0;
  copy.sameValue[32] = false;
  CCutViewData again(copy);
  EXPECT_EQ(again.scale, 2.0);
  EXPECT_FALSE(again.sameValue[32]);
  EXPECT_EQ(std::u16string(again.markTextStyle), u"STANDARD");
}

namespace {

// A mark between two views of the host's drawing, each listing it.
struct LinkedMark {
  OdDbObjectId owner, cut, mark, other;

  explicit LinkedMark(TZMark::TextAngle angle = TZMark::kTextHorizontal) {
    OdDbDatabase* db = hostDatabase();
    owner = appendToModel(db, YlRcCutView::createObject().get());
    cut = appendToModel(db, YlRcCutView::createObject().get());
    other = appendToModel(db, YlRcCutView::createObject().get());
    MarkShape shape;
    shape.to = OdGePoint3d(100, 0, 0);
    shape.angle = angle;
    YlRcCutViewMarkPtr made = newMark(shape);
    mark = appendToModel(db, made.get());
    made->setMarkOwnerId(owner);
    made->setMarkCutId(cut);
    YlRcCutView::cast(owner.safeOpenObject(OdDb::kForWrite))->appendCutLine(mark);
    YlRcCutView::cast(cut.safeOpenObject(OdDb::kForWrite))->appendOwnerLine(mark);
  }
  OdArray<OdDbObjectId> cutLines() const {
    OdArray<OdDbObjectId> ids;
    YlRcCutView::cast(owner.openObject(OdDb::kForRead, true))->getCutLineIds(ids);
    return ids;
  }
  OdDbObjectId ownerMark() const { return YlRcCutView::cast(cut.openObject(OdDb::kForRead, true))->getCutOwnerMark(); }
  OdResult erase(bool erasing) const {
    return YlRcCutViewMark::cast(mark.safeOpenObject(OdDb::kForWrite, true))->erase(erasing);
  }
};

// The ids as the pick-first selection.
void select(const OdDbObjectIdArray& ids) {
  sds_name set = {0, 0};
  for (const OdDbObjectId& id : ids) {
    sds_name entity;
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    ASSERT_EQ(sds_ssadd(entity, set[0] ? set : nullptr, set), RTNORM);
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

}  // namespace

// Alone (neither view selected) the mark is not erased: 5. With one of its views selected it goes, and
// both views let it go; brought back, both list it again. The owner erasing its marks passes the guard.
TEST_F(CutViewMark, ErasedOnlyWithOneOfItsViews) {
  for (int selected = 0; selected < 2; ++selected) {
    SCOPED_TRACE(selected ? "the cut view selected" : "the owner selected");
    const LinkedMark m;
    select({m.other, m.mark});
    EXPECT_EQ(m.erase(true), eInvalidInput);
    EXPECT_FALSE(m.mark.isErased());
    EXPECT_EQ(m.cutLines(), OdArray<OdDbObjectId>({m.mark}));

    select({selected ? m.cut : m.owner, m.mark});
    ASSERT_EQ(m.erase(true), eOk);
    EXPECT_TRUE(m.mark.isErased());
    EXPECT_TRUE(m.cutLines().isEmpty());
    EXPECT_TRUE(m.ownerMark().isNull());

    ASSERT_EQ(m.erase(false), eOk);
    EXPECT_FALSE(m.mark.isErased());
    EXPECT_EQ(m.cutLines(), OdArray<OdDbObjectId>({m.mark}));
    EXPECT_EQ(m.ownerMark(), m.mark);
  }
  const LinkedMark m;
  select({m.other});
  {
    YlRcCutViewMarkPtr mark = YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite));
    mark->pushEraseCheck();
    EXPECT_EQ(mark->erase(true), eOk);
    mark->popEraseCheck();
  }
  EXPECT_TRUE(m.mark.isErased());
  EXPECT_TRUE(m.cutLines().isEmpty());
  // A mark that names no views is erased as any entity.
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  YlRcCutViewMarkPtr loose = newMark(shape);
  appendToModel(hostDatabase(), loose.get());
  EXPECT_EQ(loose->erase(true), eOk);
  sds_sssetfirst(nullptr, nullptr);
}

// The mark erased with its owner view, then that step taken back and brought forward again by whatever runs
// the undo: the views come back as the step left them, each listing the mark once, and the redo erases the
// mark although neither view is selected then.
TEST_F(CutViewMark, AnUndoOrRedoOfItsErasureKeepsTheViewsListsWhoeverRunsIt) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  ASSERT_EQ(db, hostDatabase());
  auto undoAs = [db](const char16_t* command) {
    return [db, command] { EXPECT_TRUE(runAsCommand(command, [db] { db->undo(); })); };
  };
  auto redoAs = [db](const char16_t* command) {
    return [db, command] { EXPECT_TRUE(runAsCommand(command, [db] { db->redo(); })); };
  };
  const struct {
    const char* name;
    bool inTransaction;  // the erase inside a transaction, taken back by its abort
    std::function<void()> undo, redo;
  } ways[] = {
      {"U, then REDO", false, undoAs(u"U"), redoAs(u"REDO")},
      {"U, then a redo in a plug-in's command", false, undoAs(u"U"), redoAs(u"YLRCPLUGINSTEP")},
      {"an undo in a plug-in's command", false, undoAs(u"YLRCPLUGINSTEP"), nullptr},
      {"an undo and a redo with no command running", false, [db] { db->undo(); }, [db] { db->redo(); }},
      {"UNDO 1 sent by a running command", false,
       [] {
         EXPECT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [] {
           EXPECT_EQ(sds_command(RTSTR, u"_.UNDO", RTSTR, u"1", RTNONE), RTNORM);
         }));
       },
       nullptr},
      {"a transaction's abort", true, [db] { db->abortTransaction(); }, nullptr},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const LinkedMark m;
    EXPECT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] {
      select({m.owner, m.mark});
      if (way.inTransaction) db->startTransaction();
      EXPECT_EQ(m.erase(true), eOk);
    }));
    ASSERT_TRUE(m.mark.isErased());
    ASSERT_TRUE(m.cutLines().isEmpty());
    way.undo();
    EXPECT_FALSE(m.mark.isErased());
    EXPECT_EQ(m.cutLines(), OdArray<OdDbObjectId>({m.mark}));
    EXPECT_EQ(m.ownerMark(), m.mark);
    if (!way.redo) continue;
    select({m.other});
    way.redo();
    EXPECT_TRUE(m.mark.isErased());
    EXPECT_TRUE(m.cutLines().isEmpty());
    EXPECT_TRUE(m.ownerMark().isNull());
  }
  sds_sssetfirst(nullptr, nullptr);
}

// The mark erased with its owner view, then taken back by each route there is besides U (a plug-in's undo
// in its command, with none or under a modeless lock of its own, UNDO 1 sent by a command, a plug-in's redo
// of the step before; a transaction aborted in a command or a modeless operation after U): REDO then gives
// the erase back exactly as after U, the mark and its three views filed as the erase left them, and U takes
// it back to the bytes before it. (What the routes bring up to date at their end drops no redo.)
TEST_F(CutViewMark, ARedoAfterAnUndoByAnyRouteGivesTheEraseBackExactly) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  ASSERT_EQ(db, hostDatabase());
  auto inCommand = [](const char16_t* command, std::function<void()> step) {
    EXPECT_TRUE(runAsCommand(command, std::move(step)));
  };
  auto modeless = [](const std::function<void()>& step) {
    OvApDocManager* documents = ovDocManagerPtr();
    OvApDocument* current = documents->curDocument();
    ASSERT_EQ(documents->lockDocument(current, OvApDocument::kWrite, u"#YLRCPLUGINSTEP"), eOk);
    step();
    EXPECT_EQ(documents->unlockDocument(current), eOk);
  };
  const auto u = [] { EXPECT_TRUE(ovhost::runCommand(u"U")); };
  auto abortedErase = [db](const OdDbObjectId& id) {
    db->startTransaction();
    EXPECT_EQ(id.safeOpenObject(OdDb::kForWrite)->erase(), eOk);
    db->abortTransaction();
  };
  const struct {
    const char* name;
    std::function<void(const LinkedMark&)> undo;
  } routes[] = {
      {"U", [&](const LinkedMark&) { u(); }},
      {"an undo in a plug-in's command", [&](const LinkedMark&) { inCommand(u"YLRCPLUGINSTEP", [db] { db->undo(); }); }},
      {"an undo with no command running", [db](const LinkedMark&) { db->undo(); }},
      {"an undo under a plug-in's modeless lock", [&](const LinkedMark&) { modeless([db] { db->undo(); }); }},
      {"UNDO 1 sent by a running command",
       [&](const LinkedMark&) {
         inCommand(u"YLRCPLUGINSTEP", [] { EXPECT_EQ(sds_command(RTSTR, u"_.UNDO", RTSTR, u"1", RTNONE), RTNORM); });
       }},
      {"U twice, then a redo of the step before in a plug-in's command",
       [&](const LinkedMark&) {
         u();
         u();
         inCommand(u"YLRCPLUGINSTEP", [db] { db->redo(); });
       }},
      {"U, then a command aborting a transaction that erased the other view",
       [&](const LinkedMark& m) {
         u();
         inCommand(u"YLRCPLUGINSTEP", [&] { abortedErase(m.other); });
       }},
      {"U, then a modeless operation aborting a transaction that erased the other view",
       [&](const LinkedMark& m) {
         u();
         modeless([&] { abortedErase(m.other); });
       }},
  };
  auto filed = [](const OdDbObjectId& id) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    id.safeOpenObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
    return std::make_pair(id.isErased(), filer->data());
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.name);
    std::optional<LinkedMark> made;
    inCommand(u"YLRCPLUGINSTEP", [&] { made.emplace(); });
    ASSERT_TRUE(made);
    const LinkedMark& m = *made;
    const OdDbObjectId ids[] = {m.mark, m.owner, m.cut, m.other};
    auto states = [&] {
      std::vector<std::pair<bool, std::vector<OdUInt8>>> all;
      for (const OdDbObjectId& id : ids) all.push_back(filed(id));
      return all;
    };
    const auto before = states();
    inCommand(u"YLRCPLUGINSTEP", [&] {
      select({m.owner, m.mark});
      EXPECT_EQ(m.erase(true), eOk);
    });
    ASSERT_TRUE(m.mark.isErased());
    const auto erased = states();
    route.undo(m);
    EXPECT_FALSE(m.mark.isErased());
    EXPECT_EQ(m.cutLines(), OdArray<OdDbObjectId>({m.mark}));
    EXPECT_EQ(states(), before);
    EXPECT_TRUE(db->hasRedo());
    if (!db->hasRedo()) continue;
    select({m.other});
    EXPECT_TRUE(ovhost::runCommand(u"REDO"));
    EXPECT_EQ(states(), erased);
    EXPECT_TRUE(m.cutLines().isEmpty());
    u();
    EXPECT_EQ(states(), before);
  }
  sds_sssetfirst(nullptr, nullptr);
}

// A mark copied alone gives no copy; copied with its cut view, both are copied, the mark showing the copied
// view's name.
TEST_F(CutViewMark, CopiedOnlyWithItsCutView) {
  const LinkedMark m;
  OdDbDatabase* db = hostDatabase();
  struct Case {
    const char* what;
    OdDbObjectIdArray copied;
    bool markCopied;
  } cases[] = {{"the mark alone", {m.mark}, false}, {"the mark and its cut view", {m.mark, m.cut}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select(c.copied);
    OdDbIdMapping map;
    db->deepCloneObjects(c.copied, db->getModelSpaceId(), map);
    OdDbIdPair markPair(m.mark), viewPair(m.cut);
    const bool markMapped = map.compute(markPair) && markPair.isCloned() && !markPair.value().isNull();
    EXPECT_EQ(markMapped, c.markCopied);
    if (c.copied.size() > 1) {
      ASSERT_TRUE(map.compute(viewPair));
      EXPECT_FALSE(viewPair.value().isNull());
      // The copied view, named anew, has its copied mark show that name already: its draw, which sets the
      // mark's text, changes nothing (it would be a step of the command that draws).
      OdDbMemoryFilerPtr before = OdDbMemoryFiler::createObject(), after = OdDbMemoryFiler::createObject();
      markPair.value().safeOpenObject()->dwgOutFields(before.get());
      OdGiRecorder recorder;
      recorder.draw(OdDbEntity::cast(viewPair.value().safeOpenObject()).get());
      markPair.value().safeOpenObject()->dwgOutFields(after.get());
      EXPECT_EQ(after->data(), before->data());
    }
  }
  sds_sssetfirst(nullptr, nullptr);
}

namespace {

// Counts the opens for write of one object.
struct Writes : OdDbDatabaseReactor {
  OdDbObjectId watched;
  int count = 0;
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override {
    if (object->objectId() == watched) ++count;
  }
};

void drawUnseen(const OdDbObjectId& id) {
  OdGiRecorder recorder;
  recorder.draw(OdDbEntity::cast(id.safeOpenObject()).get());
}

}  // namespace

// A view's own mark shows the view's name: the edit that renames the view labels it, and so does the end of
// any command that changed a view whose mark reads otherwise (a drawing filed so), each in its own step. The
// mark is written only then (written again with the same label, a turned one was solved anew and moved by a
// rounding), and a draw writes nothing.
TEST_F(CutViewMark, AViewsMarkTakesItsNameInTheStepThatChangesTheViewNotAtDraw) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  ASSERT_EQ(db, hostDatabase());
  OdSmartPtr<Writes> writes = OdRxObjectImpl<Writes>::createObject();
  db->addReactor(writes.get());
  const auto label = [](const LinkedMark& m) { return OdString(YlRcCutViewMark::cast(m.mark.safeOpenObject())->getText()); };
  const struct {
    const char* what;
    const char16_t* renamed;  // the name the edit gives; null: the command changes the view otherwise
  } cases[] = {{"renamed", u"B"}, {"changed otherwise", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<LinkedMark> made;
    ASSERT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] {
      made.emplace();
      YlRcCutView::cast(made->cut.safeOpenObject(OdDb::kForWrite))->setCutName(new OdChar[2]{u'A', 0});
    }));
    const LinkedMark& m = *made;
    const OdString name(YlRcCutView::cast(m.cut.safeOpenObject())->getCutName());
    EXPECT_EQ(label(m), name) << "the view made did not label its mark";
    // Another label, as a drawing may file it.
    YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->setText(u"X");
    writes->watched = m.mark;
    writes->count = 0;
    drawUnseen(m.cut);
    EXPECT_EQ(writes->count, 0) << "the draw wrote the mark";
    EXPECT_EQ(label(m), OdString(u"X"));
    ASSERT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] {
      YlRcCutViewPtr view = YlRcCutView::cast(m.cut.safeOpenObject(OdDb::kForWrite));
      if (!c.renamed) return view->assertWriteEnabled();
      CCutViewData data, edited;
      SetEditedCutViewData(&edited);
      view->getCutViewEditData(&data);
      std::u16string(c.renamed).copy(data.cutName, std::size(data.cutName) - 1);
      data.cutName[std::u16string(c.renamed).size()] = u'\0';
      view->setCutViewEditData(&data, true);
      SetEditedCutViewData(nullptr);
    }));
    EXPECT_EQ(label(m), c.renamed ? OdString(c.renamed) : name);
    writes->count = 0;
    drawUnseen(m.cut);
    EXPECT_EQ(writes->count, 0);
    EXPECT_TRUE(ovhost::runCommand(u"U"));
    EXPECT_EQ(label(m), OdString(u"X")) << "U left the label";
  }
  db->removeReactor(writes.get());
}

// A view filed without a name (the oldest records carry none) leaves its mark's label as filed when a command
// changes it: that label may be all there is of the section's name.
TEST_F(CutViewMark, AViewWithoutANameLeavesItsMarksLabel) {
  ScratchDocument document;
  ASSERT_EQ(document.get(), hostDatabase());
  std::optional<LinkedMark> made;
  ASSERT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] { made.emplace(); }));
  const LinkedMark& m = *made;
  ASSERT_EQ(YlRcCutView::cast(m.cut.safeOpenObject())->getCutName(), nullptr);
  YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->setText(u"2");
  ASSERT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] { YlRcCutView::cast(m.cut.safeOpenObject(OdDb::kForWrite))->assertWriteEnabled(); }));
  EXPECT_EQ(OdString(YlRcCutViewMark::cast(m.mark.safeOpenObject())->getText()), OdString(u"2"));
}

// A mark turned or mirrored by a command has its label direction solved again in that command's step: along
// the line it reads from left to right (never upside down), across it it keeps to the drawing's X or Y. The
// view's draw then writes nothing, and U gives the mark back as it was.
TEST_F(CutViewMark, ATurnedMarkSolvesItsLabelDirectionInTheCommandsStep) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  ASSERT_EQ(db, hostDatabase());
  const double degree = M_PI / 180.0;
  const struct {
    const char* what;
    OdGeMatrix3d matrix;
  } turns[] = {
      {"turned 37 degrees", OdGeMatrix3d::rotation(37 * degree, OdGeVector3d::kZAxis, OdGePoint3d(20, 5, 0))},
      {"turned 170 degrees", OdGeMatrix3d::rotation(170 * degree, OdGeVector3d::kZAxis)},
      {"turned 250 degrees", OdGeMatrix3d::rotation(250 * degree, OdGeVector3d::kZAxis)},
      {"mirrored in the Y axis", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))},
  };
  const struct {
    const char* what;
    TZMark::TextAngle angle;
  } angles[] = {{"along the line", TZMark::kTextAlongLine},
                {"horizontal", TZMark::kTextHorizontal},
                {"vertical", TZMark::kTextVertical}};
  auto filed = [](const OdDbObjectId& id) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    id.safeOpenObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  OdSmartPtr<Writes> writes = OdRxObjectImpl<Writes>::createObject();
  db->addReactor(writes.get());
  for (const auto& a : angles) {
    for (const auto& t : turns) {
      SCOPED_TRACE(std::string(a.what) + ", " + t.what);
      std::optional<LinkedMark> made;
      ASSERT_TRUE(runAsCommand(u"YLRCPLUGINSTEP", [&] {
        made.emplace(a.angle);
        const OdString name(YlRcCutView::cast(made->cut.safeOpenObject())->getCutName());
        YlRcCutViewMark::cast(made->mark.safeOpenObject(OdDb::kForWrite))->setText(name.c_str());
      }));
      const LinkedMark& m = *made;
      const std::vector<OdUInt8> before = filed(m.mark);
      ASSERT_TRUE(runAsCommand(u"ROTATE", [&] {
        YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->transformBy(t.matrix);
      }));
      OdGePoint3d first, second;
      YlRcCutViewMark::cast(m.mark.safeOpenObject())->getLinePoints(first, second);
      OdGeVector3d expected = a.angle == TZMark::kTextHorizontal ? OdGeVector3d::kXAxis
                              : a.angle == TZMark::kTextVertical ? OdGeVector3d::kYAxis
                                                                 : (second - first).normal();
      if (expected.x < 0) expected.negate();
      const std::vector<OdGiRecord> shown = labels(YlRcCutViewMark::cast(m.mark.safeOpenObject()).get(), db);
      ASSERT_EQ(shown.size(), 2u);
      for (const OdGiRecord& label : shown)
        EXPECT_TRUE(label.startVector.normal().isEqualTo(expected, OdGeTol(1e-9)))
            << label.startVector.x << "," << label.startVector.y;
      writes->watched = m.mark;
      writes->count = 0;
      drawUnseen(m.cut);
      EXPECT_EQ(writes->count, 0);
      EXPECT_TRUE(ovhost::runCommand(u"U"));
      EXPECT_EQ(filed(m.mark), before);
    }
  }
  db->removeReactor(writes.get());
}

// The line type follows its setters: a name is kept and bound to the drawing's record, an id taken as it is.
TEST_F(CutViewMark, TheLineTypeFollowsItsSetters) {
  const OdDbObjectId dashed = lineTypeNamed(drawing.get(), u"DASHED");
  const OdDbObjectId center = lineTypeNamed(drawing.get(), u"CENTER");
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  YlRcCutViewMarkPtr mark = newMark(shape);
  appendToModel(drawing.get(), mark.get());
  auto lineDrawnWith = [&]() {
    for (const OdGiRecord& r : drawn(mark.get(), drawing.get()))
      if (r.depth == 1) return OdDbObjectId(r.traits.lineType);
    return OdDbObjectId();
  };
  mark->setLinetype(OdString(u"DASHED"));
  EXPECT_EQ(OdString(mark->getLineType()), OdString(u"DASHED"));
  EXPECT_EQ(mark->linetypeId(), dashed);
  EXPECT_EQ(lineDrawnWith(), dashed);
  mark->setLinetype(center);
  EXPECT_EQ(lineDrawnWith(), center);
  EXPECT_EQ(OdString(mark->getLineType()), OdString(u"DASHED"));
}

namespace {

// Where the class version lies in a mark's stream: after the entity's part and the level marker 31.
size_t versionAt(const std::vector<std::uint8_t>& stream) {
  const std::vector<StreamField> fields = StreamFields(stream);
  auto int32At = [&](size_t i) {
    std::int32_t v = 0;
    std::memcpy(&v, &stream[fields[i].value], 4);
    return v;
  };
  // The entity's part ends in 31, 1001, 31, 1; then 31 and the version.
  for (size_t i = 0; i + 5 < fields.size(); ++i)
    if (int32At(i) == 31 && int32At(i + 1) == 1001 && int32At(i + 2) == 31 && int32At(i + 3) == 1 &&
        int32At(i + 4) == 31)
      return fields[i + 5].value;
  return 0;
}

}  // namespace

// A drawing with a mark of class version 3: the mark is kept as stored (result 1 to the kit) and saved
// back unchanged; the rest of the drawing opens.
TEST_F(CutViewMark, ANewerMarkInADrawingIsKeptAndSavedBackUnchanged) {
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  const OdDbObjectId id = appendToModel(drawing.get(), newMark(shape).get());
  const OdDbObjectId view = appendToModel(drawing.get(), YlRcCutView::createObject().get());
  std::vector<std::uint8_t> image = odDbSaveDrawing(drawing.get());
  ASSERT_TRUE(EditObjectStream(image, id.getHandle().value(), [](std::vector<std::uint8_t>& stream) {
    const size_t at = versionAt(stream);
    ASSERT_NE(at, 0u);
    ASSERT_EQ(stream[at], 2);
    stream[at] = 3;
  }));
  const std::vector<std::uint8_t> stored = ObjectStream(image, id.getHandle().value());
  OdDbFileReadOptions options;
  std::vector<OdDbHandle> kept;
  options.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), options);
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], id.getHandle());
  EXPECT_TRUE(YlRcCutViewMark::cast(back->getOdDbObjectId(id.getHandle()).openObject()).isNull());
  EXPECT_FALSE(YlRcCutView::cast(back->getOdDbObjectId(view.getHandle()).openObject()).isNull());
  const std::vector<std::uint8_t> again = odDbSaveDrawing(back.get());
  EXPECT_EQ(ObjectStream(again, id.getHandle().value()), stored);
}

// One record as its typed stream after the entity's part: each field its type tag, then its value.
TEST_F(CutViewMark, TheTypedStreamOfARecord) {
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  shape.symbol = TZMark::kFilledTriangle;
  shape.angle = TZMark::kTextAlongLine;
  shape.continuous = false;
  YlRcCutViewMarkPtr mark = newMark(shape);
  // Ids as the handles of the drawing: its "CONTINUOUS" line type.
  auto filer = [&]() {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setDatabase(drawing.get());
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    return f;
  };
  OdDbMemoryFilerPtr head = filer();
  mark->YlRcEntity::dwgOutFields(head.get());
  OdDbMemoryFilerPtr f = filer();
  mark->dwgOutFields(f.get());
  const std::vector<OdUInt8>& all = f->data();
  ASSERT_GT(all.size(), head->data().size());
  std::string hex;
  for (size_t i = head->data().size(); i < all.size(); ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", all[i]);
    hex += b;
  }
  const char* const golden =
#include "cut_view_mark_record.golden"
      ;
  EXPECT_EQ(hex, golden);
}

namespace {

OdGePlane cutPlaneOf(const OdDbObjectId& view) { return YlRcCutView::cast(view.openObject())->getCutPlane(); }

void moveMark(const OdDbObjectId& mark, const OdGeVector3d& by) {
  ASSERT_TRUE(runAsCommand(u"MOVE", [&] {
    YlRcCutViewMark::cast(mark.safeOpenObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(by));
  }));
}

}  // namespace

// MOVE of the mark alone moves its view's cut plane with it when the mark closes; moved together with the
// view, or with its owner view gone, the view keeps its cut; a mark set to ignore its next move stays.
TEST_F(CutViewMark, AMoveOfTheMarkAloneMovesItsViewsCut) {
  const LinkedMark m;
  const OdGePoint3d origin = cutPlaneOf(m.cut).pointOnPlane();
  const OdGeVector3d by(0, 30, 0);
  select({m.mark});
  moveMark(m.mark, by);
  EXPECT_NEAR(cutPlaneOf(m.cut).distanceTo(origin + by), 0.0, 1e-9);
  OdGePoint3d first, second;
  YlRcCutViewMark::cast(m.mark.openObject())->getLinePoints(first, second);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(0, 30, 0)));

  select({m.mark, m.cut});
  moveMark(m.mark, by);
  EXPECT_NEAR(cutPlaneOf(m.cut).distanceTo(origin + by), 0.0, 1e-9);

  YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->setMarkNoTransformBy(true);
  select({m.mark});
  moveMark(m.mark, by);
  YlRcCutViewMark::cast(m.mark.openObject())->getLinePoints(first, second);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(0, 60, 0)));
  EXPECT_NEAR(cutPlaneOf(m.cut).distanceTo(origin + by), 0.0, 1e-9);

  // Without its owner view the mark moves, the view's cut does not (no default plane, no zero depth).
  YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->setMarkOwnerId(OdDbObjectId());
  const OdGeVector3d depth = YlRcCutView::cast(m.cut.openObject())->getCutDepthView();
  moveMark(m.mark, by);
  EXPECT_NEAR(cutPlaneOf(m.cut).distanceTo(origin + by), 0.0, 1e-9);
  EXPECT_EQ(YlRcCutView::cast(m.cut.openObject())->getCutDepthView(), depth);
  sds_sssetfirst(nullptr, nullptr);
}

// Moved under the complete copy (which places the copies of the views itself), the mark keeps no move
// for later: a write after the command, closing the mark again, neither touches its view nor moves its
// cut (a view cut again after the copy makes new bar cuts of the bars in its depth).
TEST_F(CutViewMark, AMoveUnderTheCompleteCopyIsNotCarriedOverLater) {
  const LinkedMark m;
  const OdGePoint3d origin = cutPlaneOf(m.cut).pointOnPlane();
  select({m.mark});
  ASSERT_TRUE(runAsCommand(u"YlRcCopyAll", [&] {
    YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation({0, 30, 0}));
  }));
  struct Modified : OdDbDatabaseReactor {
    OdDbObjectId watched;
    int times = 0;
    void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
      if (object->objectId() == watched) ++times;
    }
  };
  OdStaticRxObject<Modified> view;
  view.watched = m.cut;
  hostDatabase()->addReactor(&view);
  const bool ran = runAsCommand(u"REGEN", [&] { YlRcCutViewMark::cast(m.mark.safeOpenObject(OdDb::kForWrite)); });
  hostDatabase()->removeReactor(&view);
  ASSERT_TRUE(ran);
  EXPECT_EQ(view.times, 0);
  EXPECT_NEAR(cutPlaneOf(m.cut).distanceTo(origin), 0.0, 1e-9);
  sds_sssetfirst(nullptr, nullptr);
}

// Grips of a mark from (0,0) to (100,0) with strokes of 10 and depth (0,50): a continuous line with hidden
// text has four (first point, middle, second point, depth); its fourth changes the depth. With strokes and
// text, the first point dragged 4 along the line shortens it by 4, the second point comes 4 nearer and the
// inner stroke ends stay. A stretch over one stroke moves that stroke alone. End and middle snaps.
TEST_F(CutViewMark, GripsStretchAndSnaps) {
  MarkShape shape;
  shape.to = OdGePoint3d(100, 0, 0);
  const LinkedMark linked;
  const OdGeVector3d depthBefore = YlRcCutView::cast(linked.cut.openObject())->getCutDepthView();
  OdGePoint3dArray grips;
  {
    YlRcCutViewMarkPtr plain = YlRcCutViewMark::cast(linked.mark.safeOpenObject(OdDb::kForWrite));
    plain->setVisibility(true, true, false);
    ASSERT_EQ(plain->getGripPoints(grips), eOk);
    ASSERT_EQ(grips.size(), 4u);
    EXPECT_TRUE(grips[1].isEqualTo(OdGePoint3d(50, 0, 0)));
    EXPECT_TRUE(grips[3].isEqualTo(OdGePoint3d(50, 50, 0)));
    EXPECT_EQ(plain->moveGripPointsAt(OdIntArray({3}), OdGeVector3d(7, 20, 0)), eOk);
    grips.clear();
    plain->getGripPoints(grips);
    EXPECT_TRUE(grips[3].isEqualTo(OdGePoint3d(50, 70, 0))) << grips[3].x << "," << grips[3].y;
  }
  // Closed, the mark carries the depth change over to its view.
  EXPECT_TRUE(YlRcCutView::cast(linked.cut.openObject())->getCutDepthView().isEqualTo(depthBefore + OdGeVector3d(0, 20, 0)));

  shape.continuous = false;
  YlRcCutViewMarkPtr strokes = newMark(shape);
  grips.clear();
  strokes->getGripPoints(grips);
  ASSERT_EQ(grips.size(), 10u);
  const OdGePoint3d innerFirst = grips[3], innerSecond = grips[5];
  EXPECT_TRUE(innerFirst.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_EQ(strokes->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(4, 3, 0)), eOk);
  OdGePoint3d first, second;
  strokes->getLinePoints(first, second);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(4, 0, 0)));
  EXPECT_TRUE(second.isEqualTo(OdGePoint3d(96, 0, 0)));
  EXPECT_DOUBLE_EQ(strokes->getLineLength(), 6.0);
  grips.clear();
  strokes->getGripPoints(grips);
  EXPECT_TRUE(grips[3].isEqualTo(innerFirst));
  EXPECT_TRUE(grips[5].isEqualTo(innerSecond));

  YlRcCutViewMarkPtr stretched = newMark(shape);
  EXPECT_EQ(stretched->moveStretchPointsAt(OdIntArray({1, 3}), OdGeVector3d(-5, 8, 0)), eOk);
  stretched->getLinePoints(first, second);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(-5, 0, 0)));
  EXPECT_TRUE(second.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_DOUBLE_EQ(stretched->getLineLength(), 10.0);

  struct Snap {
    OdDb::OsnapMode mode;
    OdGePoint3d pick, expected;
  } snaps[] = {{OdDb::kOsModeEnd, {2, 1, 0}, {0, 0, 0}},   {OdDb::kOsModeEnd, {12, 1, 0}, {10, 0, 0}},
               {OdDb::kOsModeEnd, {85, 1, 0}, {90, 0, 0}}, {OdDb::kOsModeEnd, {50, 1, 0}, {100, 0, 0}},
               {OdDb::kOsModeMid, {30, 0, 0}, {5, 0, 0}},  {OdDb::kOsModeMid, {70, 0, 0}, {95, 0, 0}}};
  YlRcCutViewMarkPtr snapped = newMark(shape);
  for (const Snap& s : snaps) {
    OdGePoint3dArray points;
    OdIntArray geometry;
    snapped->getOsnapPoints(s.mode, 0, s.pick, s.pick, OdGeMatrix3d::kIdentity, points, geometry);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].isEqualTo(s.expected)) << s.pick.x << " -> " << points[0].x;
  }
  OdGePoint3dArray none;
  OdIntArray geometry;
  snapped->getOsnapPoints(OdDb::kOsModeCen, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d::kIdentity, none, geometry);
  EXPECT_TRUE(none.isEmpty());
}

// A view moved takes the cut lines drawn in it along; the view made from such a line keeps its cut.
TEST_F(CutViewMark, TheMarksOfAMovedViewGoWithIt) {
  const LinkedMark m;
  const OdGePlane plane = cutPlaneOf(m.cut);
  YlRcCutView::cast(m.owner.safeOpenObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0)));
  OdGePoint3d first, second;
  YlRcCutViewMark::cast(m.mark.openObject())->getLinePoints(first, second);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(0, 10, 0)));
  EXPECT_TRUE(second.isEqualTo(OdGePoint3d(100, 10, 0)));
  EXPECT_TRUE(cutPlaneOf(m.cut).pointOnPlane().isEqualTo(plane.pointOnPlane()));
}
