// The row cut's own data: made from the matrices of a row's bars (null for a bar not in the cut), handed
// out and taken in as lists of matrices, filed with its nulls and visibility in place; and the single cut
// that stands for one of its bars.
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"
#include "row_env.h"

namespace {

struct RowCutProbe : YlRcBarRowCut {
  using YlRcBarRowCut::YlRcBarRowCut;
  using YlRcBarRowCut::makeSingleBarCut;
  using YlRcBarRowCut::setMatrixArray;
};
typedef OdSmartPtr<RowCutProbe> RowCutProbePtr;
template <class... A>
RowCutProbePtr newRowCut(A&&... args) {
  return RowCutProbePtr(new RowCutProbe(std::forward<A>(args)...), kOdRxObjAttach);
}

class RowCut : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

const OdGeMatrix3d kAt(double x) { return OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)); }

// The bars' matrices as the cut hands them out: the translation x of each, or -1 for a null entry.
std::vector<double> shifts(const YlRcBarRowCut* cut) {
  OdArray<void*> matrices;
  matrices.append(reinterpret_cast<void*>(1));  // emptied first
  cut->getTransMatrixArray(matrices);
  std::vector<double> out;
  for (void* m : matrices) out.push_back(m ? static_cast<OdGeMatrix3d*>(m)->translation().x : -1.0);
  return out;
}

OdResult readRow(YlRcBarRowCut* cut, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setData(bytes);
  return cut->dwgInFields(filer.get());
}

std::vector<OdUInt8> recordOf(const YlRcBarRowCut* cut) {
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  cut->dwgOutFields(out.get());
  return out->data();
}

TEST_F(RowCut, TheClassIsRegisteredAsARowCut) {
  OdRxClass* cls = YlRcBarRowCut::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->myParent(), YlRcBarCut::desc());
  EXPECT_EQ(std::u16string(cls->appName().c_str()), u"YlRcBarRowCut | Description: MOBREL+ RC");
  EXPECT_EQ(std::u16string(cls->dxfName().c_str()), u"YLRCBARROWCUT");
  EXPECT_EQ(cls->proxyFlags(), 125);
  int maintenance = 0;
  EXPECT_EQ(cls->getClassVersion(&maintenance), 31);
  EXPECT_EQ(maintenance, 1);
}

// Made from the row's matrices: copies, null entries in place, the first the bar cut's; an empty list
// makes a cut without bars whose bar matrix is the identity.
TEST_F(RowCut, MadeFromTheMatricesOfTheRow) {
  OdGeMatrix3d first = kAt(10), third = kAt(30);
  const OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis);
  const OdDbObjectId definition = append(YlRcBarCut::createObject().get()), reference = definition;
  RowCutProbePtr madePtr = newRowCut(definition, reference, OdDbObjectId(), OdArray<void*>{&first, nullptr, &third},
                                     plane, plane, OdGeVector3d::kZAxis, OdDbObjectId());
  RowCutProbe& made = *madePtr;
  first = third = OdGeMatrix3d::kIdentity;  // the caller's own, changed afterwards
  EXPECT_EQ(shifts(&made), (std::vector<double>{10, -1, 30}));
  EXPECT_EQ(made.getBarMatTransForm(), kAt(10));
  EXPECT_EQ(made.getDefId(), definition);
  EXPECT_EQ(made.getRefId(), reference);
  EXPECT_TRUE(made.getBarVisibility()->isEmpty());
  EXPECT_FALSE(made.getClonedFromSum());
  EXPECT_EQ(made.storedVersion(), 1);

  RowCutProbePtr emptyPtr = newRowCut(definition, reference, OdDbObjectId(), OdArray<void*>(), plane, plane,
                                      OdGeVector3d::kZAxis, OdDbObjectId());
  RowCutProbe& empty = *emptyPtr;
  EXPECT_TRUE(shifts(&empty).empty());
  EXPECT_EQ(empty.getBarMatTransForm(), OdGeMatrix3d::kIdentity);
  OdArray<const OdGeMatrix3d*> none;
  empty.getTransMatrixArray(none);
  EXPECT_TRUE(none.isEmpty());

  // Taken in again as copies; the list handed out shares the cut's matrices.
  OdGeMatrix3d second = kAt(20);
  made.setCMatrixArray(OdArray<void*>{nullptr, &second});
  second = OdGeMatrix3d::kIdentity;
  EXPECT_EQ(shifts(&made), (std::vector<double>{-1, 20}));
  OdArray<void*> handed;
  made.getTransMatrixArray(handed);
  OdArray<const OdGeMatrix3d*> shared;
  made.getTransMatrixArray(shared);
  EXPECT_EQ(handed[1], static_cast<const void*>(shared[1]));
  made.setMatrixArray(OdArray<void*>());
  EXPECT_TRUE(shifts(&made).empty());
  made.setClonedFromSum(true);
  EXPECT_TRUE(made.getClonedFromSum());
}

// Filed and read back with its null entries and visibility exactly; the level's version is always 1;
// counts the data cannot hold are refused and leave the row part as it was.
TEST_F(RowCut, RecordKeepsTheNullEntriesAndTheVisibility) {
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setTransMatrixArray({kAt(0), kAt(1), kAt(2), kAt(3)}, {false, true, false, true});
  const OdArray<OdInt32> visibility{1, 0, 0, 7};
  cut->setBarVisibility(&visibility);
  const std::vector<OdUInt8> record = recordOf(cut.get());

  YlRcBarRowCutPtr back = YlRcBarRowCut::createObject();
  ASSERT_EQ(readRow(back.get(), record), eOk);
  EXPECT_EQ(shifts(back.get()), (std::vector<double>{-1, 1, -1, 3}));
  EXPECT_EQ(*back->getBarVisibility(), visibility);
  EXPECT_EQ(recordOf(back.get()), record);

  // A record whose row level carries another version is read, and written back with 1.
  OdDbMemoryFilerPtr other = OdDbMemoryFiler::createObject();
  YlRcBarCut::createObject()->YlRcBarCut::dwgOutFields(other.get());
  other->wrInt32(31);
  other->wrInt32(5);
  other->wrInt32(1);
  other->wrInt32(0);
  other->wrInt32(0);
  YlRcBarRowCutPtr newer = YlRcBarRowCut::createObject();
  ASSERT_EQ(readRow(newer.get(), other->data()), eOk);
  EXPECT_EQ(newer->storedVersion(), 5);
  EXPECT_EQ(shifts(newer.get()), (std::vector<double>{-1}));
  OdDbMemoryFilerPtr written = OdDbMemoryFiler::createObject();
  newer->dwgOutFields(written.get());
  written->rewind();
  YlRcBarCut::createObject()->YlRcBarCut::dwgInFields(written.get());
  EXPECT_EQ(written->rdInt32(), 31);
  EXPECT_EQ(written->rdInt32(), 1);

  // A record that ends after the bar cut's part: no bars, all shown.
  OdDbMemoryFilerPtr older = OdDbMemoryFiler::createObject();
  YlRcBarCut::createObject()->YlRcBarCut::dwgOutFields(older.get());
  YlRcBarRowCutPtr plain = YlRcBarRowCut::createObject();
  ASSERT_EQ(readRow(plain.get(), older->data()), eOk);
  EXPECT_TRUE(shifts(plain.get()).empty());
  EXPECT_TRUE(plain->getBarVisibility()->isEmpty());

  const struct {
    const char* what;
    OdInt32 bars, states;
  } damaged[] = {{"a negative bar count", -1, 0},
                 {"a bar count beyond the data", 0x7fffffff, 0},
                 {"a negative visibility count", 0, -3},
                 {"a visibility count beyond the data", 0, 0x7fffffff}};
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    YlRcBarCut::createObject()->YlRcBarCut::dwgOutFields(f.get());
    f->wrInt32(31);
    f->wrInt32(1);
    f->wrInt32(d.bars);
    if (d.bars == 0) f->wrInt32(d.states);
    YlRcBarRowCutPtr kept = YlRcBarRowCut::createObject();
    kept->setTransMatrixArray({kAt(4)}, {true});
    kept->setBarVisibility(&visibility);
    EXPECT_EQ(readRow(kept.get(), f->data()), eDwgObjectImproperlyRead);
    EXPECT_EQ(shifts(kept.get()), (std::vector<double>{4}));
    EXPECT_EQ(*kept->getBarVisibility(), visibility);
  }
}

// The single cut of one bar of a row: a cut of that bar's shape, placed by its matrix, drawn like the row
// cut; none when the definition does not open.
TEST_F(RowCut, TheSingleCutOfOneBar) {
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
  const OdDbObjectId rowId = append(row.get());
  OdGeMatrix3d bars[4];
  for (int i = 0; i < 4; ++i) ASSERT_EQ(row->getMatrix(i, bars[i]), 0);
  row.release();
  OdGeMatrix3d view = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 100));
  const OdGePlane across(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis);
  RowCutProbePtr cutPtr = newRowCut(definition, rowId, OdDbObjectId(),
                                    OdArray<void*>{&bars[0], nullptr, &bars[2], &bars[3]}, across, across,
                                    OdGeVector3d::kXAxis, OdDbObjectId());
  RowCutProbe& cut = *cutPtr;
  cut.setCutMatrix(view);
  cut.setDrawingParams(1, 0, 0, 0);
  const OdDbObjectId viewId = append(YlRcBarCut::createObject().get());
  cut.setCutViewId(viewId);
  YlRcBarCutPtr single = cut.makeSingleBarCut(2);
  ASSERT_FALSE(single.isNull());
  EXPECT_FALSE(YlRcBarRowCut::cast(single).get());
  EXPECT_TRUE(single->objectId().isNull());
  EXPECT_EQ(single->getRefId(), rowId);
  EXPECT_EQ(single->getCutViewId(), viewId);
  EXPECT_EQ(single->getCutMatrix(), view);
  EXPECT_EQ(single->getBarMatTransForm(), bars[2]);
  OdInt32 params[4];
  single->getDrawingParams(params[0], params[1], params[2], params[3]);
  EXPECT_EQ(params[0], 1);

  RowCutProbePtr orphan = newRowCut(OdDbObjectId(), rowId, OdDbObjectId(), OdArray<void*>{&bars[0]}, OdGePlane(),
                                    OdGePlane(), OdGeVector3d::kXAxis, OdDbObjectId());
  EXPECT_TRUE(orphan->makeSingleBarCut(0).isNull());
}

// Read from a record, a row cut in a tilted plane far off leaves pieces that file its planes as it does:
// read back, each piece is in the very planes the row cut was read in.
TEST_F(RowCut, PiecesOfATiltedRowCutReadBackInItsPlanes) {
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
  const OdDbObjectId rowId = append(row.get());
  OdGeMatrix3d bars[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(row->getMatrix(i, bars[i]), 0);
  row.release();
  for (const OdGeVector3d& normal : {OdGeVector3d(0.3, -0.7, 0.2), OdGeVector3d(1, 2, 3), OdGeVector3d(-0.41, 0.13, 0.9),
                                       OdGeVector3d(1e-3, 1, 0.3), OdGeVector3d(0.6, 0.6, -0.2)}) {
    SCOPED_TRACE(normal.x);
    const OdGePoint3d at(2.5e6, 1.25e6, -3e5);
    RowCutProbePtr made = newRowCut(definition, rowId, OdDbObjectId(), OdArray<void*>{&bars[0], &bars[1], &bars[2]},
                                    OdGePlane(at, normal), OdGePlane(at - normal * 400.0, normal), -normal,
                                    OdDbObjectId());
    const YlRcBarRowCutPtr read = YlRcBarRowCut::createObject();
    ASSERT_EQ(readRow(read.get(), recordOf(made.get())), eOk);
    append(read.get());
    const auto same = [](const OdGePlane& a, const OdGePlane& b) {
      const OdGeVector3d n = a.normal(), m = b.normal();
      return a.pointOnPlane() == b.pointOnPlane() && n.x == m.x && n.y == m.y && n.z == m.z;
    };
    for (const OdArray<int>& counts : {OdArray<int>(), OdArray<int>(OdIntArray({2, 1}))}) {
      OdArray<OdDbObjectId> pieces;
      ASSERT_EQ(read->explode(pieces, counts), eOk);
      ASSERT_FALSE(pieces.isEmpty());
      for (const OdDbObjectId& id : pieces) {
        ASSERT_FALSE(id.isNull());
        YlRcBarCutPtr piece = YlRcBarCut::cast(id.openObject());
        OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
        piece->dwgOutFields(out.get());
        const YlRcBarCutPtr back = YlRcBarRowCut::cast(piece).isNull() ? YlRcBarCut::createObject()
                                                                         : YlRcBarCutPtr(YlRcBarRowCut::createObject());
        OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
        in->setData(out->data());
        ASSERT_EQ(back->dwgInFields(in.get()), eOk);
        EXPECT_TRUE(same(back->getCutPlane(), read->getCutPlane()));
        EXPECT_TRUE(same(back->getDepthPlane(), read->getDepthPlane()));
      }
    }
  }
}

}  // namespace
