// Mark and element queries, the temporary definition, a definition made from points and the mark pick.
#include <algorithm>
#include <string>

#include "BarDefinitionQueries.h"
#include "BarPlacingCallbacks.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DefinitionFactory.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcKeywordArray.h"
#include "MarkTransforms.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// A plain bar of the shape number stored under the mark (0: the temporary definition); its mark.
int32_t storeBar(int32_t mark, int32_t typeShape, bool freeLength = false, double length = 1.0) {
  YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {length, 0, 0}, {length, 0.5, 0}});
  int32_t settled = 0;
  EXPECT_GE(CreateBarDefinition(mark, &settled, &v, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                0.01, 0.01, 0.01, typeShape, -1, true, false, u"21", -1.0, -1.0, 0, nullptr, nullptr,
                                nullptr, nullptr, true, freeLength, false),
            1);
  return settled;
}

OdDbObjectId definitionOf(int32_t mark) {
  OdDbObjectId id;
  GetBarDefinitionIdByNumber(mark, id);
  return id;
}

}  // namespace

TEST(DefinitionQueries, TemporaryDefinitionGoesOnce) {
  ScratchDrawing drawing;
  EXPECT_FALSE(DeleteTempDefinition());
  EXPECT_EQ(IsItemDef(0), 0);
  storeBar(0, 0);
  EXPECT_EQ(IsItemDef(0), 1);
  EXPECT_TRUE(DeleteTempDefinition());
  EXPECT_EQ(IsItemDef(0), 0);
  EXPECT_FALSE(DeleteTempDefinition());
}

TEST(DefinitionQueries, MarksShapesAndFreeLengths) {
  ScratchDrawing drawing;
  struct Case {
    int32_t shape;
    bool spatial;
  } cases[] = {{36, false}, {37, true}, {58, true}, {59, false}};
  int32_t mark = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(storeBar(mark, c.shape, mark == 2, 1.0 + mark), mark);
    EXPECT_EQ(IsItemDef(mark), 1);
    EXPECT_EQ(MarkHasShapeType37To58(mark), c.spatial) << c.shape;
    EXPECT_EQ(IsSpatialShapeDefinition(definitionOf(mark)), c.spatial) << c.shape;
    EXPECT_EQ(MarkIsFreeLengthItem(mark), mark == 2);
    ++mark;
  }
  EXPECT_EQ(IsItemDef(mark), 0);
  EXPECT_FALSE(MarkHasShapeType37To58(mark));
  EXPECT_FALSE(MarkIsFreeLengthItem(mark));
  EXPECT_FALSE(IsSpatialShapeDefinition(OdDbObjectId()));
}

TEST(DefinitionQueries, CountElementCuts) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId element = space->appendOdDbEntity(YlRcFormwork::createObject().get());
  space.release();
  EXPECT_EQ(CountElementCuts(element), 0);
  EXPECT_EQ(CountElementCuts(hostDatabase()->getLayerZeroId()), 1);  // not an element
  OdDbObjectId gone = element;
  OdDbEntityPtr(element.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_EQ(CountElementCuts(gone), 1);
}

// A bar under the first free mark, with the coordinate system recorded for that mark.
TEST(DefinitionQueries, DefinitionFromPoints) {
  ScratchDrawing drawing;
  const OdGePoint3dArray points = {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 1, 0)};
  const OdArray<OdGeVector3d> directions = {OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d::kXAxis};
  int32_t free = 0;
  ASSERT_TRUE(FirstFreeItem(&free));
  OdDbObjectId id;
  OdGeMatrix3d transform = OdGeMatrix3d::scaling(7.0);
  EXPECT_EQ(CreateDefinitionFromPoints(&id, points, directions, 0.05, 0.01, u"B500B", u"x", transform), &id);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(id, definitionOf(free));
  EXPECT_EQ(IsItemDef(free), 1);
  OdGeMatrix3d stored;
  ASSERT_TRUE(GetStoredMarkTransform(free, stored));
  EXPECT_EQ(transform, stored);
  EXPECT_FALSE(GetStoredMarkTransform(free + 100, stored));
}

namespace {

OdDbObjectId appendEntity(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId placeMark(int32_t mark) {
  YlRcBarReferencePtr reference = YlRcBarReference::createObject();
  reference->setBarDefinitionIdNoNotify(definitionOf(mark));
  return appendEntity(reference.get());
}

std::u16string pickOf(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }

}  // namespace

// Picks answered by scripts: bars and their cuts give the mark, other objects and free-length marks ask
// again, spatial marks are written but refused with flag 1, and a paired text longer than the dialog's
// buffer is cut at 99 characters.
TEST(PickBarMark, MarksOfBarsAndCuts) {
  ASSERT_TRUE(LoadTextDatabase());
  // The bar cut's class is registered by its plug-in.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  // In the host's own drawing, where picks look; marks clear of the other tests'.
  const int32_t shapes[] = {0, 0, 26, 40, 25};
  for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(storeBar(101 + i, shapes[i], i == 1, 1.0 + i), 101 + i);
  const std::u16string longSuffix(150, u'x');
  YlRcBarDefinitionPtr(definitionOf(105).safeOpenObject(OdDb::kForWrite))->setName((u"P;3,4" + longSuffix).c_str());
  const OdDbObjectId bar1 = placeMark(101), free = placeMark(102), pair = placeMark(103),
                     spatial = placeMark(104), paired = placeMark(105);
  YlRcBarCutPtr cut(new YlRcBarCut(), kOdRxObjAttach);
  cut->setRefId(bar1);
  const OdDbObjectId cutOfBar1 = appendEntity(cut.get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId other = appendEntity(line.get());

  struct Case {
    std::u16string answers;
    uint32_t flags;
    int result;
    std::u16string mark;  // what the buffer holds afterwards
    bool refused = false;  // text 5375 printed
  } cases[] = {
      {pickOf(bar1), 0, 1, u"101"},
      {pickOf(cutOfBar1), 0, 1, u"101"},
      {pickOf(other) + pickOf(pair), 0, 1, u"103,103"},
      {pickOf(free) + pickOf(bar1), 0, 1, u"101", true},
      {pickOf(spatial), 0x101, 0, u"104"},  // only the low byte counts
      {pickOf(spatial), 0x100, 1, u"104"},
      {u"#FFFFFF\n" + pickOf(bar1), 0, 1, u"101"},  // a miss asks again
      {u"\n", 0, 0, u"kept"},
      {u"<ESC>\n", 0, 0, u"kept"},
      {pickOf(paired), 0, 1, u"3,4" + longSuffix.substr(0, 96)},
  };
  OdString refusal;
  GetTextById(refusal, 5375);
  refusal = OdString(u"\n-> ") + refusal;
  for (const Case& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answers);
    ovhost::clearOutput();
    char16_t buffer[120];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    std::copy_n(u"kept", 5, buffer);
    EXPECT_EQ(SelectBar(buffer, c.flags), c.result) << win::utf16ToUtf8(c.answers);
    EXPECT_EQ(std::u16string(buffer), c.mark);
    EXPECT_EQ(buffer[kMarkTextCapacity], u'#');  // nothing written past the dialog's buffer
    EXPECT_EQ(ovhost::output().find(refusal.c_str()) != std::u16string::npos, c.refused);
  }
  // The host's drawing is shared with the later picks: what this case drew goes again.
  for (const OdDbObjectId& id : {cutOfBar1, other, bar1, free, pair, spatial, paired})
    OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
}
