// Drawings saved with the view's first record (an Int16 version 1 to 3: bar cuts, then formwork and its cut,
// then the view's coordinate system) read as written, in strict mode too, and file the current record from
// then on; a first record of a later version, or a current one of a later version, is left to a proxy.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DwgImageEdit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "cut_tilts.h"
#include "row_env.h"

namespace {

class CutViewRecord : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

// The first record after the entity part, as its writer filed it.
void writeFirstRecord(OdDbDwgFiler* f, OdInt16 version, const std::vector<OdDbObjectId>& cuts,
                      const OdDbObjectId& formwork, const OdDbObjectId& formworkCut) {
  f->wrInt16(version);
  f->wrInt32(static_cast<OdInt32>(cuts.size()));
  for (const OdDbObjectId& id : cuts) f->wrSoftPointerId(id);
  if (version < 2) return;
  f->wrSoftPointerId(formwork);
  f->wrSoftPointerId(formworkCut);
  if (version < 3) return;
  f->wrPoint3d(OdGePoint3d(1, 2, 3));
  for (const OdGeVector3d& axis : {OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis}) f->wrVector3d(axis);
}

OdResult readStrictly(YlRcCutView* view, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->setData(bytes);
  return view->dwgInFields(filer.get());
}

TEST_F(CutViewRecord, TheFirstRecordReadsAsWrittenAndFilesTheCurrentOne) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get()), b = append(YlRcBarCut::createObject().get());
  const OdDbObjectId formwork = append(YlRcBarCut::createObject().get()), formworkCut = append(YlRcBarCut::createObject().get());
  struct Case {
    OdInt16 version;
    OdResult result;
    bool framed;  // the record holds the formwork and its cut
    bool placed;  // and the view's coordinate system
  } cases[] = {
      {1, eOk, false, false}, {2, eOk, true, false}, {3, eOk, true, true},
      {4, eMakeMeProxy, false, false}, {0, eDwgObjectImproperlyRead, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    YlRcCutView::createObject()->YlRcEntity::dwgOutFields(f.get());
    writeFirstRecord(f.get(), c.version, {a, b, a}, formwork, formworkCut);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setScaleFactor(20.0);
    ASSERT_EQ(readStrictly(view.get(), f->data()), c.result);
    OdArray<OdDbObjectId> cuts;
    view->getBarCutsId(cuts);
    OdDbObjectId framedBy;
    view->getFormworkId(framedBy);
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    view->getCoordSystem(origin, x, y, z);
    EXPECT_EQ(view->getScaleFactor(), 20.0);  // not in the first record: as it was
    if (c.result != eOk) {
      EXPECT_TRUE(cuts.isEmpty());
      continue;
    }
    EXPECT_EQ(cuts, OdArray<OdDbObjectId>({a, b}));
    EXPECT_EQ(framedBy, c.framed ? formwork : OdDbObjectId());
    EXPECT_EQ(view->getFormworkCutId(), c.framed ? formworkCut : OdDbObjectId());
    EXPECT_EQ(origin, c.placed ? OdGePoint3d(1, 2, 3) : OdGePoint3d());
    if (c.placed) EXPECT_EQ(x, OdGeVector3d::kYAxis);
    // Written again it is the current record, which reads back strictly to the same view.
    OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
    view->dwgOutFields(again.get());
    YlRcCutViewPtr back = YlRcCutView::createObject();
    ASSERT_EQ(readStrictly(back.get(), again->data()), eOk);
    OdDbMemoryFilerPtr third = OdDbMemoryFiler::createObject();
    back->dwgOutFields(third.get());
    EXPECT_EQ(third->data(), again->data());
  }
}

// A drawing holding a view with the first record opens whole, strictly, and nothing is kept as stored.
TEST_F(CutViewRecord, ADrawingWithTheFirstRecordOpens) {
  const OdDbObjectId cut = append(YlRcBarCut::createObject().get()), formwork = append(YlRcBarCut::createObject().get());
  const OdDbObjectId viewId = append(YlRcCutView::createObject().get());
  std::vector<std::uint8_t> image = odDbSaveDrawing(drawing.get());
  OdDbMemoryFilerPtr first = OdDbMemoryFiler::createObject();
  first->setFilerType(OdDb::kFileFiler);
  first->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  first->setDatabase(drawing.get());
  YlRcCutViewPtr(YlRcCutView::cast(viewId.openObject()))->YlRcEntity::dwgOutFields(first.get());
  writeFirstRecord(first.get(), 3, {cut}, formwork, OdDbObjectId());
  ASSERT_TRUE(EditObjectStream(image, viewId.getHandle().value(),
                               [&](std::vector<std::uint8_t>& stream) { stream = first->data(); }));
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdDbHandle> kept;
  strict.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_TRUE(kept.empty());
  YlRcCutViewPtr view = YlRcCutView::cast(back->getOdDbObjectId(viewId.getHandle()).openObject());
  ASSERT_FALSE(view.isNull());
  OdArray<OdDbObjectId> cuts;
  view->getBarCutsId(cuts);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].getHandle(), cut.getHandle());
  OdDbObjectId framedBy;
  view->getFormworkId(framedBy);
  EXPECT_EQ(framedBy.getHandle(), formwork.getHandle());
}

std::vector<OdUInt8> fileAs(const YlRcCutView* view, OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  view->dwgOutFields(f.get());
  return f->data();
}

YlRcCutViewPtr readAs(const std::vector<OdUInt8>& bytes, OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  f->setStrict(true);
  f->setData(bytes);
  YlRcCutViewPtr read = YlRcCutView::createObject();
  return read->dwgInFields(f.get()) == eOk ? read : YlRcCutViewPtr();
}

// Views whose cut plane is turned out of the axes and lies far off, the depth plane behind it.
std::vector<std::pair<const char*, YlRcCutViewPtr>> tiltedViews() {
  std::vector<std::pair<const char*, YlRcCutViewPtr>> views;
  for (const CutTilt& c : farTilts()) {
    OdGePlane cut(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
    cut.transformBy(c.tilt);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setCutPlane(cut);
    view->setCutDepthPlane(OdGePlane(cut.pointOnPlane() - cut.normal() * 250.0, cut.normal()));
    views.emplace_back(c.what, view);
  }
  return views;
}

const OdDb::FilerType kViewFilers[] = {OdDb::kFileFiler, OdDb::kUndoFiler, OdDb::kCopyFiler};

// A view in planes turned out of the axes, far off, files the bytes it was read from, trip after trip: its
// planes file the normals they were read with.
TEST_F(CutViewRecord, ATiltedViewFilesTheBytesItWasReadFrom) {
  for (const auto& [what, view] : tiltedViews()) {
    SCOPED_TRACE(what);
    for (OdDb::FilerType type : kViewFilers) {
      SCOPED_TRACE(type);
      const std::vector<OdUInt8> first = fileAs(view.get(), type);
      YlRcCutViewPtr current = view;
      for (int trip = 1; trip <= 3; ++trip) {
        YlRcCutViewPtr read = readAs(fileAs(current.get(), type), type);
        ASSERT_FALSE(read.isNull());
        EXPECT_TRUE(fileAs(read.get(), type) == first) << "trip " << trip;
        current = read;
      }
    }
  }
}

// A view read, then turned by far less than the tolerance of a vector's equality, files the normals its
// planes answer now, as a view never read files them: the turn is not lost to the normals read.
TEST_F(CutViewRecord, AViewTurnedAHairFilesItsNewNormals) {
  for (const auto& [what, view] : tiltedViews()) {
    SCOPED_TRACE(what);
    for (OdDb::FilerType type : kViewFilers) {
      SCOPED_TRACE(type);
      YlRcCutViewPtr read = readAs(fileAs(view.get(), type), type);
      ASSERT_FALSE(read.isNull());
      OdGePlane cut = read->getCutPlane(), depth = read->getCutDepthPlane();
      const OdGeVector3d before = cut.normal();
      const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1e-13, before.perpVector(), cut.pointOnPlane());
      read->transformCutAndDepth(turn);
      cut.transformBy(turn);
      depth.transformBy(turn);
      const OdGeVector3d after = cut.normal();
      ASSERT_TRUE(after.isEqualTo(before));
      ASSERT_FALSE(after.x == before.x && after.y == before.y && after.z == before.z);
      YlRcCutViewPtr unread = YlRcCutView::createObject();
      unread->setCutPlane(cut);
      unread->setCutDepthPlane(depth);
      EXPECT_TRUE(fileAs(read.get(), type) == fileAs(unread.get(), type));
    }
  }
}

// A current record of a later version than this code files is left to a proxy.
TEST_F(CutViewRecord, ALaterCurrentRecordIsLeftToAProxy) {
  YlRcCutViewPtr fresh = YlRcCutView::createObject();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  fresh->dwgOutFields(f.get());
  std::vector<OdUInt8> bytes = f->data();
  // The version follows the entity part and the level marker.
  OdDbMemoryFilerPtr head = OdDbMemoryFiler::createObject();
  YlRcCutView::createObject()->YlRcEntity::dwgOutFields(head.get());
  const size_t version = head->data().size() + 5 + 1;  // the marker's tag and value, the version's tag
  ASSERT_LT(version + 4, bytes.size());
  ASSERT_EQ(bytes[version], 6);
  bytes[version] = 7;
  YlRcCutViewPtr view = YlRcCutView::createObject();
  EXPECT_EQ(readStrictly(view.get(), bytes), eMakeMeProxy);
}

}  // namespace
