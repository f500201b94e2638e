// The row dimension's registration and record: a strict round trip, the versions it reads, the widths
// its fields are filed in, and counts that cannot be.
#include <cmath>
#include <string>
#include <vector>

#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// The dimension with its filed members in reach.
struct OpenDimension : YlShBarRowDimension {
  using YlShBarRowDimension::dimFirstAndLast;
  using YlShBarRowDimension::dimFirstAndLastDist;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::markSize;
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
  EXPECT_EQ(makeDimension()->dwgInFields(head.get()), eDwgObjectImproperlyRead);
}

// The fields of a record from `from` on, as their types, copied into `to` when given (all but the last
// `dropped`).
std::vector<OdDbMemoryFiler::FieldType> copyFields(OdDbMemoryFiler* from, OdDbMemoryFiler* to = nullptr,
                                                   unsigned dropped = 0) {
  std::vector<OdDbMemoryFiler::FieldType> types;
  const OdUInt64 start = from->tell();
  while (!from->atEnd()) {
    types.push_back(from->nextFieldType());
    switch (types.back()) {
      case OdDbMemoryFiler::kBool: from->rdBool(); break;
      case OdDbMemoryFiler::kInt16: from->rdInt16(); break;
      case OdDbMemoryFiler::kInt32: from->rdInt32(); break;
      case OdDbMemoryFiler::kDouble: from->rdDouble(); break;
      case OdDbMemoryFiler::kString: from->rdString(); break;
      case OdDbMemoryFiler::kHardPointerId: from->rdHardPointerId(); break;
      case OdDbMemoryFiler::kSoftPointerId: from->rdSoftPointerId(); break;
      case OdDbMemoryFiler::kPoint3d: from->rdPoint3d(); break;
      case OdDbMemoryFiler::kVector3d: from->rdVector3d(); break;
      default: ADD_FAILURE() << "field type " << int(types.back()); return types;
    }
  }
  if (to) {
    from->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    for (unsigned i = 0; i + dropped < types.size(); ++i) {
      switch (types[i]) {
        case OdDbMemoryFiler::kBool: to->wrBool(from->rdBool()); break;
        case OdDbMemoryFiler::kInt16: to->wrInt16(from->rdInt16()); break;
        case OdDbMemoryFiler::kInt32: to->wrInt32(from->rdInt32()); break;
        case OdDbMemoryFiler::kDouble: to->wrDouble(from->rdDouble()); break;
        case OdDbMemoryFiler::kString: to->wrString(from->rdString()); break;
        case OdDbMemoryFiler::kHardPointerId: to->wrHardPointerId(from->rdHardPointerId()); break;
        case OdDbMemoryFiler::kSoftPointerId: to->wrSoftPointerId(from->rdSoftPointerId()); break;
        case OdDbMemoryFiler::kPoint3d: to->wrPoint3d(from->rdPoint3d()); break;
        case OdDbMemoryFiler::kVector3d: to->wrVector3d(from->rdVector3d()); break;
        default: break;
      }
    }
  }
  return types;
}

// The record of `d` as an older version writes it: the version patched, the fields it lacks left off.
OdDbMemoryFilerPtr olderRecord(const OpenDimension& d, OdInt32 version, unsigned dropped) {
  OdDbMemoryFilerPtr whole = newFiler(), out = newFiler();
  d.dwgOutFields(whole.get());
  d.YlShEntity::dwgOutFields(out.get());
  whole->seek(static_cast<OdInt64>(out->length()), OdDb::kSeekFromStart);
  whole->rdInt32();
  whole->rdInt32();
  out->wrInt32(31);
  out->wrInt32(version);
  copyFields(whole.get(), out.get(), dropped);
  out->seek(0, OdDb::kSeekFromStart);
  return out;
}

TEST_F(RowDimension, OlderVersionsReadWithTheirGates) {
  auto source = makeDimension();
  source->dimFirstAndLast = true;
  source->dimFirstAndLastDist = true;
  source->isStraightArc = true;
  source->extLinesAlways = true;
  source->markSize = 2.5;
  struct Case {
    OdInt32 version;
    unsigned dropped;  // what that version lacks at the end
    bool firstAndLast, straightArc, always;
  } cases[] = {{11, 1, true, true, false}, {10, 2, true, false, false}, {9, 4, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    auto d = makeDimension();  // the settings' values: all false here
    d->isStraightArc = true;   // cleared below version 11
    OdDbMemoryFilerPtr f = olderRecord(*source, c.version, c.dropped);
    ASSERT_EQ(d->dwgInFields(f.get()), eOk);
    EXPECT_TRUE(f->atEnd());
    EXPECT_DOUBLE_EQ(d->markSize, 2.5);
    EXPECT_EQ(d->dimFirstAndLast, c.firstAndLast);
    EXPECT_EQ(d->dimFirstAndLastDist, c.firstAndLast);
    EXPECT_EQ(d->isStraightArc, c.straightArc);
    EXPECT_EQ(d->extLinesAlways, c.always);
  }
}

TEST_F(RowDimension, GoldenTypedStream) {
  auto d = makeDimension();
  d->insertPoints.append(OdGePoint3d(1, 2, 0));
  d->subDimAnchors.append({3, false, false});
  OdDbMemoryFilerPtr whole = newFiler(), head = newFiler();
  d->dwgOutFields(whole.get());
  d->YlShEntity::dwgOutFields(head.get());
  whole->seek(static_cast<OdInt64>(head->length()), OdDb::kSeekFromStart);
  using F = OdDbMemoryFiler;
  const std::vector<F::FieldType> golden = {
      F::kInt32, F::kInt32,                                                     // 31, 12
      F::kInt16, F::kInt16, F::kDouble, F::kInt32, F::kInt32, F::kBool, F::kBool,  // marks .. dimDirection
      F::kInt32, F::kBool, F::kInt32,                                           // ratedDist, dimAllBars, no bars
      F::kBool, F::kBool, F::kInt32, F::kInt32,                                 // isARow .. lastDescribedBar
      F::kInt32, F::kInt32, F::kInt32,                                          // descIds, schemeIds, descOrder
      F::kInt32, F::kInt32, F::kVector3d, F::kInt32,                            // the mask parts' block
      F::kInt32, F::kPoint3d, F::kBool, F::kBool,                               // insertPoints, reserved flags
      F::kInt32, F::kVector3d, F::kDouble, F::kVector3d, F::kInt32, F::kVector3d,  // .. reservedVec
      F::kInt32, F::kInt32, F::kHardPointerId, F::kVector3d, F::kVector3d,      // texts .. bounces
      F::kInt32, F::kInt32, F::kInt32, F::kDouble, F::kDouble, F::kBool, F::kBool,  // .. suppressLast
      F::kDouble, F::kDouble, F::kBool, F::kDouble, F::kDouble, F::kDouble, F::kDouble,  // .. minBounce
      F::kInt32, F::kInt32, F::kInt32, F::kInt32, F::kInt32,                    // soft schemes, colours
      F::kInt32, F::kInt32, F::kInt32,                                          // one anchor
      F::kBool, F::kBool, F::kBool, F::kBool, F::kBool,
  };
  EXPECT_EQ(copyFields(whole.get()), golden);
}

// The record of `source` up to its last `dropped` fields, for a test to end as it likes.
OdDbMemoryFilerPtr recordWithout(const OpenDimension& source, unsigned dropped) {
  OdDbMemoryFilerPtr whole = newFiler(), out = newFiler();
  source.dwgOutFields(whole.get());
  source.YlShEntity::dwgOutFields(out.get());
  whole->seek(static_cast<OdInt64>(out->length()), OdDb::kSeekFromStart);
  copyFields(whole.get(), out.get(), dropped);
  return out;
}

TEST_F(RowDimension, BrokenCountsLeaveTheDimension) {
  auto source = makeDimension();
  source->subDimAnchors.append({1, true, false});
  source->markSize = 9.0;
  // The anchors' list is the last but five fields: its count, two Int32, then the five flags.
  for (OdInt32 count : {-1, 1000000}) {
    SCOPED_TRACE(count);
    OdDbMemoryFilerPtr f = recordWithout(*source, 8);
    f->wrInt32(count);
    f->wrInt32(1);
    f->wrInt32(1);
    for (int i = 0; i < 5; ++i) f->wrBool(true);
    f->seek(0, OdDb::kSeekFromStart);
    auto d = makeDimension();
    d->markSize = 4.0;
    EXPECT_EQ(d->dwgInFields(f.get()), eDwgObjectImproperlyRead);
    EXPECT_DOUBLE_EQ(d->markSize, 4.0);  // read before the count, yet not taken
    EXPECT_TRUE(d->subDimAnchors.isEmpty());
  }
  // A record cut short: the read fails and nothing is taken either.
  OdDbMemoryFilerPtr f = recordWithout(*source, 3);
  f->seek(0, OdDb::kSeekFromStart);
  auto d = makeDimension();
  const double before = d->markSize;  // the settings' size
  EXPECT_NE(d->dwgInFields(f.get()), eOk);
  EXPECT_DOUBLE_EQ(d->markSize, before);
}

TEST_F(RowDimension, ColoursWidenAndBadVectorsAreTamed) {
  auto source = makeDimension();
  source->extLineRatio = INFINITY;
  // The four colours, the empty anchor list and the five flags end the record.
  OdDbMemoryFilerPtr f = recordWithout(*source, 10);
  for (OdInt32 colour : {65537, 7, 7, 7, 0}) f->wrInt32(colour);
  for (int i = 0; i < 5; ++i) f->wrBool(false);
  f->seek(0, OdDb::kSeekFromStart);
  auto d = makeDimension();
  ASSERT_EQ(d->dwgInFields(f.get()), eOk);
  EXPECT_EQ(d->textColor, 1);
  EXPECT_EQ(d->extLineRatio, 0.0);
  EXPECT_NEAR(d->extLineVec.length(), 1.0, 1e-12);
}

}  // namespace
