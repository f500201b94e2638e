// The row dimension's registration and record: a strict round trip, the versions it reads, the widths
// its fields are filed in, and counts that cannot be.
#include <string>
#include <vector>

#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// The dimension with its filed members in reach.
struct OpenDimension : YlShBarRowDimension {
  using YlShBarRowDimension::dimFirstAndLast;
  using YlShBarRowDimension::extLinesAlways;
  using YlShBarRowDimension::isStraightArc;
  using YlShBarRowDimension::outerMark;
  using YlShBarRowDimension::subDimAnchors;
  using YlShBarRowDimension::textColor;
  using YlShBarRowDimension::textVecs;
};

OdSmartPtr<OpenDimension> makeDimension() {
  return OdSmartPtr<OpenDimension>(new OpenDimension(), kOdRxObjAttach);
}

OdDbObjectId fakeId(std::uintptr_t n) { return OdDbObjectId(reinterpret_cast<OdDbStub*>(n)); }

OdDbMemoryFilerPtr newFiler() {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  return f;
}

class RowDimension : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
    loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull();
    if (loadedHere) {
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
    }
  }
  static void TearDownTestSuite() {
    if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  }
  static bool loadedHere;
};
bool RowDimension::loadedHere = false;

TEST_F(RowDimension, Registration) {
  OdRxClass* row = YlShBarRowDimension::desc();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name(), OdString(u"YlShBarRowDimension"));
  EXPECT_EQ(row->dxfName(), OdString(u"YlShBarROWDIMENSION"));
  EXPECT_EQ(row->myParent(), YlShDimension::desc());
  EXPECT_EQ(YlShDimension::desc()->myParent(), YlShEntity::desc());
  EXPECT_TRUE(YlShDimension::desc()->create().isNull());
  EXPECT_FALSE(YlShBarRowDimension::cast(row->create()).isNull());
}

TEST_F(RowDimension, ListsAppendAndFind) {
  auto d = makeDimension();
  d->appendDescId(fakeId(8), 0);
  d->appendDescId(fakeId(16), 1);
  d->setSchemeIds(OdDbObjectIdArray({fakeId(24)}));
  OdDbObjectIdArray ids({fakeId(32)});
  d->getDescObjects(ids);  // appended, the array kept
  d->getSchemeIdArray(ids);
  EXPECT_EQ(ids, OdDbObjectIdArray({fakeId(32), fakeId(8), fakeId(16), fakeId(24)}));
  d->getDescIdArray(ids);  // a copy
  EXPECT_EQ(ids, OdDbObjectIdArray({fakeId(8), fakeId(16)}));
  EXPECT_TRUE(d->isDescIn(fakeId(16)));
  EXPECT_FALSE(d->isDescIn(fakeId(24)));
}

TEST_F(RowDimension, StrictRoundTripAndFiledWidths) {
  auto d = makeDimension();
  d->appendDescId(OdDbObjectId(), 3);
  d->outerMark = -1;    // an Int16 read back with its sign
  d->textColor = 300;   // an Int32 in the file
  d->textVecs.append(OdGeVector3d(1, 2, 3));
  d->subDimAnchors.append({4, true, true});  // the neighbour side is not filed
  d->isStraightArc = true;
  OdDbMemoryFilerPtr f = newFiler();
  d->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  auto back = makeDimension();
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_TRUE(f->atEnd());
  EXPECT_EQ(back->outerMark, -1);
  EXPECT_EQ(back->textColor, 300);
  ASSERT_EQ(back->subDimAnchors.length(), 1u);
  EXPECT_EQ(back->subDimAnchors[0].barIndex, 4);
  EXPECT_TRUE(back->subDimAnchors[0].atBar);
  EXPECT_FALSE(back->subDimAnchors[0].withPrevious);
  OdDbMemoryFilerPtr again = newFiler();
  back->dwgOutFields(again.get());
  EXPECT_EQ(again->data(), f->data());
}

// The record of `d` with its class version replaced.
OdDbMemoryFilerPtr withVersion(const OpenDimension& d, OdInt32 version) {
  OdDbMemoryFilerPtr whole = newFiler(), head = newFiler(), patched = newFiler();
  d.dwgOutFields(whole.get());
  d.YlShEntity::dwgOutFields(head.get());
  d.YlShEntity::dwgOutFields(patched.get());
  for (OdInt32 v : {31, 12}) head->wrInt32(v);
  for (OdInt32 v : {31, version}) patched->wrInt32(v);
  std::vector<OdUInt8> bytes = patched->data();
  bytes.insert(bytes.end(), whole->data().begin() + static_cast<long>(head->length()), whole->data().end());
  patched->setData(bytes);
  return patched;
}

TEST_F(RowDimension, VersionsAndBrokenCounts) {
  auto source = makeDimension();
  source->isStraightArc = true;
  source->extLinesAlways = true;
  source->dimFirstAndLast = true;
  for (OdInt32 version : {8, 13}) {
    SCOPED_TRACE(version);
    auto d = makeDimension();
    d->textColor = 7;
    EXPECT_EQ(d->dwgInFields(withVersion(*source, version).get()), eMakeMeProxy);
    EXPECT_EQ(d->textColor, 7);
  }
  // Version 9 has neither the first-and-last flags nor the straight-arc flag nor the extension flag.
  auto old = makeDimension();
  old->isStraightArc = true;
  ASSERT_EQ(old->dwgInFields(withVersion(*source, 9).get()), eOk);
  EXPECT_FALSE(old->isStraightArc);
  EXPECT_FALSE(old->extLinesAlways);
  EXPECT_FALSE(old->dimFirstAndLast);

  // A count beyond the data: the first list (the bars) claims a million ids.
  OdDbMemoryFilerPtr whole = newFiler(), head = newFiler();
  source->dwgOutFields(whole.get());
  source->YlShEntity::dwgOutFields(head.get());
  head->wrInt32(31);
  head->wrInt32(12);
  head->wrInt16(0);
  head->wrInt16(0);
  head->wrDouble(0.0);
  head->wrInt32(0);
  head->wrInt32(0);
  head->wrBool(false);
  head->wrBool(false);
  head->wrInt32(0);
  head->wrBool(false);
  head->wrInt32(1000000);
  head->seek(0, OdDb::kSeekFromStart);
  EXPECT_EQ(makeDimension()->dwgInFields(head.get()), eInvalidInput);
}

}  // namespace
